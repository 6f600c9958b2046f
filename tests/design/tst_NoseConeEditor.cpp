/*
 * Exercises the nose cone editor on the fixture's own nose: shape, construction, shoulder, tube
 * choice, mass override and Cancel. shapedNose gives the nose known sizes before the controller
 * opens, and the numbers expected later come from there. The cases then type, choose or click in
 * named widgets and compare three things: the part, the state of the fields, and the refreshes or
 * prompts the fixture recorded. Refused input is expected to stay in its field while the part
 * keeps its last accepted value, and OK is where the refusal is reported.
 */
#include "EditorActions.h"
#include "ElementComparison.h"
#include "EditorFixture.h"
#include "common/EventWaits.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"
#include "design/CNoseConeController.h"
#include "editors/CNoseConeEditor.h"
#include "foundation/QzanPromptService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include <cmath>

namespace {

// The fixture's nose, given sizes and a shoulder.
CNoseCone *shapedNose(EditorFixture &f)
{
    // The cast is unchecked, so the fixture has to keep the nose as the first part of this stage.
    auto *nose = static_cast<CNoseCone *>(f.document.rocket().stage3Parts().first());
    nose->setBaseDia(41.6);
    nose->setLen(120);
    nose->setShoulderOD(40);
    nose->setShoulderLen(35);
    // Shape 1 is the tangent ogive, the shape whose shortest length is tested further down.
    nose->setShapeCode(1);
    // Solid, so a change to Hollow is a real one.
    nose->setConstructionType(0);
    return nose;
}

} // namespace

class TestNoseConeEditor : public QObject
{
    Q_OBJECT
private slots:
    void opensOnItsFormWithAPicture()
    {
        EditorFixture f;
        CNoseCone *nose = shapedNose(f);
        auto *editor = f.open<CNoseConeController>(nose);
        QCOMPARE(editor->dialog()->objectName(), QString("CNoseConeEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_NoseCone"));
        QCOMPARE(editor->className(), QString("NoseCone"));
        // Compared as numbers, so the count of decimals in the field does not matter.
        QCOMPARE(f.widget<QLineEdit>("noseBaseDiaEdit")->text().toDouble(), 41.6);
        QCOMPARE(f.widget<QLineEdit>("noseShoulderLenEdit")->text().toDouble(), 35.0);
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CNoseConeEditor_gui")));
    }

    // The secant ogive of a file is not offered and stays until a shape is chosen; the series take a parameter.
    void secantOgiveIsKeptUntilAShapeIsChosen()
    {
        EditorFixture f;
        CNoseCone *nose = shapedNose(f);
        // Set before opening, since the editor fills its widgets from the part when it opens.
        nose->setShapeCode(7);
        auto *editor = f.open<CNoseConeController>(nose);
        auto *combo = f.widget<QComboBox>("noseShapeCodeCombo");
        QCOMPARE(combo->count(), 7);
        // findText() gives -1 for a missing entry: the box has no line for the shape the part has.
        QCOMPARE(combo->findText("Secant ogive"), -1);
        QVERIFY(!f.widget<QLineEdit>("noseShapeParameterEdit")->isEnabled());
        type(f.widget<QLineEdit>("noseLenEdit"), "150");
        // Storing the other fields must not write a shape from the box, which cannot show code 7.
        editor->storeValues();
        QCOMPARE(nose->shapeCode(), 7);
        QCOMPARE(nose->len(), 150.0);
        // The text has to match the entry letter for letter, spelling included.
        choose(combo, "Sears-Haack (Von Karmen)");
        QCOMPARE(nose->shapeCode(), 6);
        QVERIFY(f.widget<QLineEdit>("noseShapeParameterEdit")->isEnabled());
        QVERIFY(f.widget<QSlider>("noseShapeParameterSlider")->isEnabled());
        QVERIFY(f.host.refreshes.contains(0x41));
        choose(combo, "Elliptical");
        QCOMPARE(nose->shapeCode(), 3);
        // Going from a series to the ellipse has to disable the parameter again, not just leave it
        // as it was on opening.
        QVERIFY(!f.widget<QLineEdit>("noseShapeParameterEdit")->isEnabled());
    }

    void constructionSwapsWallAndCore_data()
    {
        QTest::addColumn<QString>("construction");
        QTest::addColumn<int>("type");
        QTest::newRow("hollow") << "Hollow" << 1;
        QTest::newRow("solid") << "Solid" << 0;
    }
    void constructionSwapsWallAndCore()
    {
        QFETCH(QString, construction);
        QFETCH(int, type);
        EditorFixture f;
        CNoseCone *nose = shapedNose(f);
        // Starts from the other construction: for the row with type 1 the nose is first made 0, so
        // choosing Hollow changes something.
        nose->setConstructionType(1 - type);
        f.open<CNoseConeController>(nose);
        choose(f.widget<QComboBox>("noseConstructionTypeCombo"), construction);
        QCOMPARE(nose->constructionType(), type);
        QVERIFY(f.host.refreshes.contains(0x41));
        const bool hollow = type == 1;
        // A hollow nose has a wall and a solid one a core, so the two groups of fields are enabled
        // in turn, units boxes included.
        QCOMPARE(f.widget<QLineEdit>("noseWallThicknessEdit")->isEnabled(), hollow);
        QCOMPARE(f.widget<QComboBox>("noseWallThicknessUnits")->isEnabled(), hollow);
        for (const char *name : {"noseCoreDiaEdit", "noseCoreLenEdit"})
            QCOMPARE(f.widget<QLineEdit>(name)->isEnabled(), !hollow);
        for (const char *name : {"noseCoreDiaUnits", "noseCoreLenUnits"})
            QCOMPARE(f.widget<QComboBox>(name)->isEnabled(), !hollow);
    }

    // A tube of OD 41.6 and ID 40.5 mm: the base of its OD, a shoulder of its ID and 1.5 ID long.
    void compatibleTubeGivesBaseAndShoulder()
    {
        EditorFixture f;
        // The tube file has to be there before the chooser reads it.
        writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        CNoseCone *nose = shapedNose(f);
        // shapedNose already gives the base 41.6, the tube's OD; 30 makes sure the value found
        // later came from the tube.
        nose->setBaseDia(30);
        f.open<CNoseConeController>(nose);
        // setText() does not finish the edit, so 130 is still pending when the button is clicked.
        // The check of the length below shows that choosing a tube takes pending text in and does
        // not overwrite it with the old 120.
        f.widget<QLineEdit>("noseLenEdit")->setText("130");
        // Made before the click and kept alive through it: the chooser is modal, so the click does
        // not return until something has answered it.
        ModalDriver chooser = pickRecordWhenAsked("Echo Tubes");
        QTest::mouseClick(f.widget<QPushButton>("noseChooseBodyTube"), Qt::LeftButton);
        QVERIFY(qAbs(nose->baseDia() - 41.6) < 1e-9);
        QVERIFY(qAbs(nose->shoulderOD() - 40.5) < 1e-9);
        // 1.5 x 40.5 = 60.75 mm.
        QVERIFY(qAbs(nose->shoulderLen() - 60.75) < 1e-9);
        QCOMPARE(nose->len(), 130.0);
        QCOMPARE(f.widget<QLineEdit>("noseShoulderLenEdit")->text().toDouble(), 60.75);
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    void cancelledTubeChoiceKeepsTheSizes()
    {
        EditorFixture f;
        writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        CNoseCone *nose = shapedNose(f);
        f.open<CNoseConeController>(nose);
        ModalDriver chooser = cancelWhenAsked();
        QTest::mouseClick(f.widget<QPushButton>("noseChooseBodyTube"), Qt::LeftButton);
        QCOMPARE(nose->baseDia(), 41.6);
        QCOMPARE(nose->shoulderOD(), 40.0);
        QCOMPARE(nose->shoulderLen(), 35.0);
        // Compared with an empty list, so a refresh of whatever kind would fail the case.
        QCOMPARE(f.host.refreshes, QList<int>{});
    }

    void clearingTheShoulderZeroesIt()
    {
        EditorFixture f;
        CNoseCone *nose = shapedNose(f);
        f.open<CNoseConeController>(nose);
        QTest::mouseClick(f.widget<QPushButton>("noseClearShoulder"), Qt::LeftButton);
        QCOMPARE(nose->shoulderOD(), 0.0);
        QCOMPARE(nose->shoulderLen(), 0.0);
        QCOMPARE(nose->baseDia(), 41.6);
        QCOMPARE(f.widget<QLineEdit>("noseShoulderODEdit")->text().toDouble(), 0.0);
        // One refresh for the two sizes cleared, not one for each.
        QCOMPARE(f.host.refreshes, QList<int>{0x41});
    }

    // A negative mass override stays in its field but out of the design, whether the override is
    // switched on before or after it is typed: the nose keeps the last accepted override (0 g when
    // none was typed), which the rocket's total shows. OK refuses it; 5 g is taken in.
    void aRefusedMassOverrideStaysOutOfTheDesign_data()
    {
        QTest::addColumn<bool>("overrideFirst");
        QTest::addColumn<QString>("accepted"); // typed before -5; empty: nothing
        QTest::addColumn<double>("keptG");
        QTest::newRow("override, then -5") << true << QString() << 0.0;
        QTest::newRow("-5, then override") << false << QString() << 0.0;
        QTest::newRow("override, 7, then -5") << true << QString("7") << 7.0;
    }
    void aRefusedMassOverrideStaysOutOfTheDesign()
    {
        QFETCH(bool, overrideFirst);
        QFETCH(QString, accepted);
        QFETCH(double, keptG);
        EditorFixture f;
        CNoseCone *nose = shapedNose(f);
        CRocket &rocket = f.document.rocket();
        // Works the total out afresh at each call; without the flag and the recalculation it could
        // return a figure from before the last edit.
        const auto rocketGrams = [&rocket] {
            rocket.setRecalculate(true);
            rocket.RecalculateData();
            return rocket.calculatedMass(1, MassUnit::Gram);
        };
        // The nose needs a mass of its own above zero, or an override of 0 g could not be told
        // from no override.
        nose->changeMaterial(QStringLiteral("Balsa"), true);
        nose->setRecalculate(true);
        nose->calculateMass(false);
        const double noseG = nose->mass(MassUnit::Gram);
        // The rest of the rocket. Later totals must be this plus the override in force: plus 7 in
        // the third row while -5 stands in the field, plus 5 at the end.
        const double withoutNoseG = rocketGrams() - noseG;
        QVERIFY(noseG > 0 && withoutNoseG > 0);
        f.open<CNoseConeController>(nose);
        auto *check = f.widget<QCheckBox>("compUseKnownCGCheck");
        auto *massEdit = f.widget<QLineEdit>("compKnownMassEdit");
        // The box is clicked either before or after the typing, because both orders have to end in
        // the same state.
        if (overrideFirst)
            check->click();
        if (!accepted.isEmpty())
            type(massEdit, accepted);
        type(massEdit, "-5");
        if (!overrideFirst)
            check->click();
        QVERIFY(nose->useKnownCG());
        // The field and the part differ on purpose here: the text is what was typed, the part
        // holds what was accepted.
        QCOMPARE(massEdit->text(), QStringLiteral("-5"));
        QCOMPARE(nose->knownMass(MassUnit::Gram), keptG);
        QCOMPARE(nose->mass(MassUnit::Gram), keptG);
        QVERIFY2(std::abs(rocketGrams() - (withoutNoseG + keptG)) < 1e-9, qPrintable(QString::number(rocketGrams())));

        QTest::mouseClick(f.widget<QPushButton>("okButton"), Qt::LeftButton);
        // The prompt may come through the event loop after the click has returned, so the check
        // waits for it up to the time limit.
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.calls().size(), 1, orvextest::kEventWaitMs);
        QVERIFY2(f.prompts.calls().first().text.contains("The mass override must be greater than zero."),
                 qPrintable(f.prompts.calls().first().text));
        QCOMPARE(nose->knownMass(MassUnit::Gram), keptG);

        // The refused OK left the editor open, so a valid value can follow without opening it
        // again.
        type(massEdit, "5");
        QCOMPARE(nose->knownMass(MassUnit::Gram), 5.0);
        QVERIFY2(std::abs(rocketGrams() - (withoutNoseG + 5.0)) < 1e-9, qPrintable(QString::number(rocketGrams())));
    }

    // A tangent ogive shorter than its radius makes no point: its circle's centre lies behind the
    // base, so r(0) = R - L^2/R (19.97 mm wide of 20.8 at L/D 0.1). Typed, the length stays out of
    // the design and OK names it; as long as its radius, the ogive is a half sphere and is taken.
    void anOgiveShorterThanItsRadiusIsRefused_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("refused");
        const double radius = 41.6 / 2;
        // The radius is 20.8 mm, so the rows type 4.16, 20.79 and 20.8; the last one tests that
        // the limit itself is allowed.
        QTest::newRow("L/D 0.1") << QString::number(41.6 * 0.1) << true;
        QTest::newRow("just short of the radius") << QString::number(radius - 0.01) << true;
        QTest::newRow("the radius") << QString::number(radius) << false;
    }
    void anOgiveShorterThanItsRadiusIsRefused()
    {
        QFETCH(QString, length);
        QFETCH(bool, refused);
        EditorFixture f;
        CNoseCone *nose = shapedNose(f);
        nose->setShoulderLen(0);
        nose->setShoulderOD(0);
        nose->changeMaterial(QStringLiteral("Balsa"), true);
        auto *editor = f.open<CNoseConeController>(nose);
        // Connected before OK, as the save is signalled during that call.
        QSignalSpy saved(editor, &CComponentEditor::changesSaved);
        type(f.widget<QLineEdit>("noseLenEdit"), length);
        // 120 is the length from shapedNose, kept when the typed one is refused.
        QCOMPARE(nose->len(), refused ? 120.0 : length.toDouble());
        editor->okButtonClicked();
        // The whole text is compared, so a second error, from the shoulder for instance, would
        // fail the case; that is why the shoulder is zeroed above.
        QCOMPARE(f.prompts.texts("message").join('\n'),
                 refused ? QString("Errors detected:\nA tangent ogive must be at least as long as its radius.\n")
                         : QString());
        QCOMPARE(saved.count(), refused ? 0 : 1);
    }

    // Edits, then Cancel without saving: every element as before opening.
    void cancelRestoresTheNose()
    {
        EditorFixture f;
        CNoseCone *nose = shapedNose(f);
        nose->setRecalculate(true);
        nose->calculateMass(false);
        // Taken after the mass has been worked out, so that derived values are part of the
        // comparison.
        const QStringList before = elementTexts(*nose);
        auto *editor = f.open<CNoseConeController>(nose);
        type(f.widget<QLineEdit>("noseLenEdit"), "90");
        choose(f.widget<QComboBox>("noseShapeCodeCombo"), "Power series");
        choose(f.widget<QComboBox>("noseConstructionTypeCombo"), "Hollow");
        QTest::mouseClick(f.widget<QPushButton>("noseClearShoulder"), Qt::LeftButton);
        // Without this check a nose the edits never reached would pass as restored.
        QVERIFY(elementTexts(*nose) != before);
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        // Done again as before the snapshot, since both sides have to hold freshly computed
        // values.
        nose->setRecalculate(true);
        nose->calculateMass(false);
        // The text of the difference is printed on failure and so names what was not restored.
        const QString difference = elementDifference(*nose, before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

ORVEX_TEST(TestNoseConeEditor)
#include "tst_NoseConeEditor.moc"
