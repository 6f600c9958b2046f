/*
 * Tests the survey that groups a design's tubes by size and shows the scale a replacement tube
 * would give. The modal run is replaced by a script, which works the dialog's lists while it is
 * shown and copies out what it sees, so most checks can wait until exec has returned. The fixture
 * builds a design whose parts form exactly three groups. One test compares sizes directly through
 * CScaleByBodyData; the rest go through the survey and read the lists, the size groups or the
 * rocket.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "components/CRingTail.h"
#include "design/CScaleByBodyController.h"
#include "design/CScaleByBodyData.h"
#include "design/CScaleByBodyDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// A survey whose modal run is the test's script with the dialog shown.
class ScriptedSurvey : public CScaleByBodyController
{
public:
    // Set by a test before exec; when left empty, the dialog is just shown and closed.
    std::function<void(CScaleByBodyDlg &)> script;

protected:
    int runDialog() override
    {
        // show() returns at once, unlike a modal run, so the script can work the dialog from the
        // same call. The result of 0 makes exec report false, which the tests check.
        dialog()->show();
        if (script)
            script(*dialog());
        dialog()->close();
        return 0;
    }
};

// The tubes made here share manufacturer and part number whatever their OD, and that shared id is
// what puts them in one group.
CBodyTube *catalogueTube(CRocket &rocket, CRocketPartList &list, const QString &name, double od)
{
    CBodyTube *tube = addTube(rocket, list, name);
    tube->setPartMfg(QStringLiteral("Foxglove Tubes"));
    tube->setPartNo(QStringLiteral("FT-60"));
    tube->setOD(od);
    tube->setID(58);
    return tube;
}

// The fixture's design (a custom airframe of OD 41.6 mm holding an inside tube of OD 24.8 / ID 24 mm
// without manufacturer) with a ring tail of the inside tube's size and two catalogue tubes whose
// recorded ODs differ slightly.
struct SurveyFixture : EditorFixture
{
    CRingTail *ring = nullptr;

    SurveyFixture()
    {
        writeFile(global->dataFilePath(QStringLiteral("BTDATA.CSV")), kTubes);
        CRocket &rocket = document.rocket();
        mount->setOD(24.8);
        // Without a manufacturer the inside tube has no catalogue id, so it is grouped by its
        // diameters.
        mount->setPartMfg(QString());
        ring = static_cast<CRingTail *>(addPart(rocket, airframe->attachedParts(), PartType::RingTail,
                                                QStringLiteral("Tail ring")));
        // Same OD and ID as the inside tube, so the ring tail joins its group although it is
        // another kind of part.
        ring->setOD(24.8);
        ring->setID(24);
        catalogueTube(rocket, rocket.stage3Parts(), QStringLiteral("Payload"), 60);
        // 60.05 is more than 0.01 away from 60, so only the catalogue id can bring these two
        // together.
        catalogueTube(rocket, rocket.stage3Parts(), QStringLiteral("Payload coupler"), 60.05);
    }

    QStringList listed(QListWidget *list) const
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
};

void clickRow(QListWidget *list, int row)
{
    list->setCurrentRow(row);
    // Setting the current row does not emit itemClicked, so the signal is sent by hand to have the
    // usage list filled.
    emit list->itemClicked(list->item(row));
}

} // namespace

class TestScaleByBodyTubes : public QObject
{
    Q_OBJECT

private slots:
    // Sizes group by catalogue id, or without one by ID and OD within 0.01 mm.
    void sameSize_data()
    {
        QTest::addColumn<QString>("mfgA");
        QTest::addColumn<QString>("mfgB");
        QTest::addColumn<double>("odB");
        QTest::addColumn<double>("idB");
        QTest::addColumn<bool>("same");
        // The shared id wins although the ODs are 0.5 apart and the IDs 10.
        QTest::newRow("one catalogue id, ODs apart") << "Foxglove Tubes" << "Foxglove Tubes" << 30.5 << 20.0 << true;
        // Both differences from 30 are 0.009, just inside the limit; the OD of the next row is
        // 0.011 away, just outside.
        QTest::newRow("no id, within 0.01") << "" << "" << 30.009 << 29.991 << true;
        QTest::newRow("no id, OD 0.01 apart") << "" << "" << 30.011 << 30.0 << false;
        // A custom tube has no catalogue id even with a part number set, so this pair is compared
        // by its diameters.
        QTest::newRow("custom and catalogue, same size") << "Custom" << "Foxglove Tubes" << 30.0 << 30.0 << true;
        QTest::newRow("custom and catalogue, other ID") << "Custom" << "Foxglove Tubes" << 30.0 << 29.0 << false;
    }
    void sameSize()
    {
        QFETCH(QString, mfgA);
        QFETCH(QString, mfgB);
        QFETCH(double, odB);
        QFETCH(double, idB);
        QFETCH(bool, same);
        CBodyTube a;
        a.setPartMfg(mfgA);
        a.setPartNo(QStringLiteral("FT-30"));
        a.setOD(30);
        a.setID(30);
        CBodyTube b;
        b.setPartMfg(mfgB);
        // Both tubes carry the same part number in every row, so the manufacturer decides whether
        // an id is shared.
        b.setPartNo(QStringLiteral("FT-30"));
        b.setOD(odB);
        b.setID(idB);
        QCOMPARE(CScaleByBodyData(&a).sameSize(CScaleByBodyData(&b)), same);
        // The answer must not depend on which of the two is asked.
        QCOMPARE(CScaleByBodyData(&b).sameSize(CScaleByBodyData(&a)), same);
    }

    void groupsListTheSizesAndTheirParts()
    {
        SurveyFixture f;
        ScriptedSurvey survey;
        QStringList sizes;
        QStringList insideUsage;
        QStringList catalogueUsage;
        // Runs inside exec and fills the lists through references, because the dialog's lists are
        // to be read while it is shown.
        survey.script = [&](CScaleByBodyDlg &dlg) {
            sizes = f.listed(dlg.tubeList);
            clickRow(dlg.tubeList, 1);
            insideUsage = f.listed(dlg.usageList);
            clickRow(dlg.tubeList, 2);
            catalogueUsage = f.listed(dlg.usageList);
            QVERIFY(dlg.grab().save(screenshotPath(QStringLiteral("CScaleByBodyDlg"))));
        };
        QVERIFY(!survey.exec(nullptr, &f.document.rocket()));
        // Five parts give three entries. The last shows the 60 of the first catalogue tube; the
        // one of 60.05 gets no entry of its own.
        QCOMPARE(sizes, QStringList({QStringLiteral("Custom  OD: 41.6\n"),
                                     QStringLiteral("Unknown manufacturer OD: 24.8\n"),
                                     QStringLiteral("Foxglove Tubes FT-60 OD: 60\n")}));
        QCOMPARE(insideUsage,
                 QStringList({QStringLiteral("Inside tube - Name: Mount"), QStringLiteral("Ring tail - Name: Tail ring")}));
        QCOMPARE(catalogueUsage,
                 QStringList({QStringLiteral("Body tube - Name: Payload"), QStringLiteral("Body tube - Name: Payload coupler")}));
    }

    // The window is named after the command that opens it, Rocket > Scale > By body tubes.
    void theWindowIsTitledByItsCommand()
    {
        SurveyFixture f;
        ScriptedSurvey survey;
        QString title;
        // The title is copied out while the dialog is open and compared after exec has returned.
        survey.script = [&title](CScaleByBodyDlg &dlg) { title = dlg.windowTitle(); };
        survey.exec(nullptr, &f.document.rocket());
        QCOMPARE(title, QStringLiteral("Scale by body tubes"));
    }

    void aReplacementShowsItsScale()
    {
        SurveyFixture f;
        ScriptedSurvey survey;
        QString shown;
        survey.script = [&](CScaleByBodyDlg &dlg) {
            dlg.tubeList->setCurrentRow(1);
            // In place before the double click, which opens the modal chooser and comes back only
            // after it has closed.
            ModalDriver chooser = pickRecordWhenAsked(QStringLiteral("Echo Tubes"));
            emit dlg.tubeList->itemDoubleClicked(dlg.tubeList->item(1));
            // Read while the dialog still shows the list; the second line of the text holds the
            // replacement.
            shown = dlg.tubeList->item(1)->text();
            QVERIFY(dlg.grab().save(screenshotPath(QStringLiteral("CScaleByBodyDlg-replacement"))));
        };
        survey.exec(nullptr, &f.document.rocket());
        // The scale is the new OD over the old: 41.6 / 24.8 = 1.677419, which the default six
        // digits turn into 1.67742.
        const QString scale = QString::number(41.6 / 24.8, 'g');
        QCOMPARE(scale, QStringLiteral("1.67742"));
        QCOMPARE(shown, QStringLiteral("Unknown manufacturer OD: 24.8\n   Replace with: Echo Tubes ET-41 OD: 41.6, Scale: ") +
                            scale);
        // Choosing a replacement changes the survey's text and not the part.
        QCOMPARE(f.mount->od(), 24.8);
    }

    void cancelledChoiceKeepsTheSize()
    {
        SurveyFixture f;
        ScriptedSurvey survey;
        survey.script = [&](CScaleByBodyDlg &dlg) {
            dlg.tubeList->setCurrentRow(0);
            ModalDriver chooser = cancelWhenAsked();
            emit dlg.tubeList->itemDoubleClicked(dlg.tubeList->item(0));
        };
        survey.exec(nullptr, &f.document.rocket());
        // The first group belongs to row 0, the airframe. An empty manufacturer and a scale of 0
        // are how a size without a replacement looks.
        QVERIFY(survey.sizeGroups().front()->newMfg.isEmpty());
        QCOMPARE(survey.sizeGroups().front()->scale, 0.0);
    }

    // Only a Close button: the survey applies nothing, so the design stays as it was.
    void closingLeavesTheDesignUnchanged()
    {
        SurveyFixture f;
        // Copied before the survey runs, so that the whole rocket can be compared afterwards, not
        // just the tube that was given a replacement.
        std::unique_ptr<CRocket> before(f.document.rocket().clone());
        ScriptedSurvey survey;
        QList<QDialogButtonBox::StandardButton> buttons;
        survey.script = [&](CScaleByBodyDlg &dlg) {
            // Collects the standard role of the buttons, so that an extra one such as OK or Apply
            // would show in the comparison below.
            for (QAbstractButton *button : dlg.buttonBox->buttons())
                buttons << dlg.buttonBox->standardButton(button);
            dlg.tubeList->setCurrentRow(1);
            // A replacement is chosen first, so the survey has something it could have applied
            // when it closes.
            ModalDriver chooser = pickRecordWhenAsked(QStringLiteral("Echo Tubes"));
            emit dlg.tubeList->itemDoubleClicked(dlg.tubeList->item(1));
            dlg.buttonBox->button(QDialogButtonBox::Close)->click();
            // The Close button itself must hide the dialog, before runDialog closes it at the end
            // of the script.
            QVERIFY(!dlg.isVisible());
        };
        QVERIFY(!survey.exec(nullptr, &f.document.rocket()));
        QCOMPARE(buttons, QList<QDialogButtonBox::StandardButton>{QDialogButtonBox::Close});
        QVERIFY(f.document.rocket().isEqual(*before));
    }
};

ORVEX_TEST(TestScaleByBodyTubes)
#include "tst_ScaleByBodyTubes.moc"
