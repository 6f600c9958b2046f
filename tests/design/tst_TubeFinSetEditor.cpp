/*
 * Tests the tube fin set editor by opening it on a real part, working its fields and buttons, and
 * comparing both the part and the shown text with the expected result. addTubeFins puts a tube fin
 * set on the fixture's airframe, and the fixture then opens the controller on that part.
 * tubesThatFit works out the expected limit from the geometry alone, so the limit tests do not
 * rest on the controller's own answer. A slot ending in _data fills the table of the slot it is
 * named after, which runs once for each row.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/widgets/NumberEntry.h"
#include "components/CTubeFinSet.h"
#include "design/CTubeFinSetController.h"
#include "editors/CTubeFinEditor.h"

#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Must stay equal to the diameter of the airframe the fixture builds, or the limits expected here
// and those of the editor drift apart.
constexpr double kBodyOd = 41.6; // the fixture's airframe

// The tubes that fit around the body: each takes the whole degrees of the angle its width covers,
// seen from the rocket axis with the tube touching the body; at most 128.
int tubesThatFit(double tubeOd)
{
    // For a 10 mm tube the sine is 5 / 25.8, the tube covers about 22.3 degrees, and 360 / 22
    // gives 16 tubes. For a 20.8 mm tube it is 10.4 / 31.2, about 38.9 degrees, and 360 / 38 gives
    // 9.
    const double tubeRadius = tubeOd / 2;
    const double covered = 2 * std::asin(tubeRadius / (kBodyOd / 2 + tubeRadius)) * 180 / M_PI;
    // Dropping the fraction of the angle can allow one tube more than the exact angle would: 60.9
    // degrees counts as 60 and gives 6, not 5. The cap of 128 matters only from 2 whole degrees
    // down, as 360 / 3 is still 120.
    return std::min(360 / static_cast<int>(covered), 128);
}

CTubeFinSet *addTubeFins(EditorFixture &f, int count, double od)
{
    auto *tubes = static_cast<CTubeFinSet *>(addPart(f.document.rocket(), f.airframe->attachedParts(),
                                                     PartType::TubeFinSet, "Tubes"));
    tubes->setOD(od);
    // The wall is half of 1 mm on each side, so od has to be greater than 1.
    tubes->setID(od - 1);
    tubes->setLen(60);
    tubes->setTubeCount(count);
    tubes->setRecalculate(true);
    // Comes last, so that the mass is worked out from the sizes and the count set above.
    tubes->calculateMass(false);
    return tubes;
}

} // namespace

class TestTubeFinSetEditor : public QObject
{
    Q_OBJECT
private slots:
    void bindingLogsNoWarning()
    {
        EditorFixture f;
        CTubeFinSet *tubes = addTubeFins(f, 3, 10);
        // Created before the editor opens, so that warnings logged while the fields are bound are
        // caught.
        EditorWarnings log;
        auto *editor = f.open<CTubeFinSetController>(tubes);
        QCOMPARE(log.warnings, QStringList());
        QCOMPARE(editor->dialog()->objectName(), QString("CTubeFinEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_Tubefinset"));
        // Lets the event loop run for a moment, so that pending layout and paint events are
        // handled before the picture is taken.
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CTubeFinEditor_gui")));
    }

    // A wider tube lowers the limit; a count above it drops to it, one at or below it stays.
    void outsideDiameterCapsTheCount_data()
    {
        QTest::addColumn<double>("od");
        QTest::addColumn<int>("count");
        // The limits are 6 for 41.6 mm, 9 for 20.8 mm and 16 for 10 mm. A count of 12 therefore
        // drops to 6 and to 9 in the first two rows and stays 12 in the third, while 4 stays below
        // the limit of 6.
        QTest::newRow("as wide as the body") << kBodyOd << 12;
        QTest::newRow("half as wide") << kBodyOd / 2 << 12;
        QTest::newRow("narrow, count fits") << 10.0 << 12;
        QTest::newRow("wide, count fits") << kBodyOd << 4;
    }
    void outsideDiameterCapsTheCount()
    {
        QFETCH(double, od);
        QFETCH(int, count);
        EditorFixture f;
        // The tubes start at 5 mm, a diameter no row uses, so the typed value is a change in every
        // row.
        CTubeFinSet *tubes = addTubeFins(f, count, 5);
        f.open<CTubeFinSetController>(tubes);
        type(f.widget<QLineEdit>("tubefinODEdit"), QString::number(od));
        const int most = tubesThatFit(od);
        QCOMPARE(tubes->maxTubesAllowed(), most);
        QCOMPARE(tubes->tubeCount(), std::min(count, most));
        QCOMPARE(f.widget<QLineEdit>("tubefinTubeCountEdit")->text().toInt(), std::min(count, most));
    }

    // Checks the helper itself against a known case: equal circles around an equal circle. The
    // sine is 20.8 / 41.6, so each tube covers 60 degrees. Should rounding leave the angle just
    // below 60, 360 / 59 still gives 6.
    void tubesAsWideAsTheBodyMakeSix()
    {
        QCOMPARE(tubesThatFit(kBodyOd), 6);
    }

    void maximizeSetsTheLimit()
    {
        EditorFixture f;
        CTubeFinSet *tubes = addTubeFins(f, 3, 10);
        f.open<CTubeFinSetController>(tubes);
        QTest::mouseClick(f.widget<QToolButton>("tubefinMaximizeTubeCount"), Qt::LeftButton);
        QCOMPARE(tubes->tubeCount(), tubesThatFit(10));
        QCOMPARE(f.widget<QLineEdit>("tubefinTubeCountEdit")->text().toInt(), tubesThatFit(10));
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    // Without a known limit neither the button nor the check changes the count.
    void unknownLimitChangesNothing()
    {
        EditorFixture f;
        CTubeFinSet *tubes = addTubeFins(f, 3, 10);
        auto *editor = f.open<CTubeFinSetController>(tubes);
        // A limit of 0 stands for an unknown one. It is set after opening, so that nothing done
        // while opening can replace it.
        tubes->setMaxTubesAllowed(0);
        QTest::mouseClick(f.widget<QToolButton>("tubefinMaximizeTubeCount"), Qt::LeftButton);
        static_cast<CTubeFinSetController *>(editor)->checkForMaxTubeCount();
        QCOMPARE(tubes->tubeCount(), 3);
        QCOMPARE(f.host.refreshes, QList<int>{});
    }

    // The chosen tube's diameters and material; a length of 0 becomes twice the outside diameter.
    void chosenTubeGivesTheTubes_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("expectedLength");
        QTest::newRow("no length") << 0.0 << 2 * 25.4;
        QTest::newRow("length kept") << 60.0 << 60.0;
    }
    void chosenTubeGivesTheTubes()
    {
        QFETCH(double, length);
        QFETCH(double, expectedLength);
        EditorFixture f;
        // The catalogue is written before the editor opens and the chooser is asked for, so the
        // record to pick is there.
        writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        CTubeFinSet *tubes = addTubeFins(f, 3, 10);
        tubes->setLen(length);
        f.open<CTubeFinSetController>(tubes);
        // The driver has to exist before the click, because a modal dialog runs its own event loop
        // and the click does not return until it closes.
        ModalDriver chooser = pickRecordWhenAsked("Bravo Rockets");
        QTest::mouseClick(f.widget<QToolButton>("tubefinChooseATube"), Qt::LeftButton);
        QVERIFY(qAbs(tubes->od() - 25.4) < 1e-6);
        QVERIFY(qAbs(tubes->id() - 24.1) < 1e-6);
        QVERIFY(qAbs(tubes->len() - expectedLength) < 1e-6);
        QCOMPARE(tubes->material(), QString("Kraft paper"));
        QCOMPARE(tubes->density(), 700.0);
        QCOMPARE(f.widget<QLineEdit>("tubefinODEdit")->text().toDouble(), 25.4);
    }

    // A tube whose material no catalogue holds is not taken, and its material is named: the tubes keep
    // their sizes, material and density.
    void aTubeOfAMaterialNoCatalogueHoldsIsNotTaken()
    {
        EditorFixture f;
        writeFile(f.global->dataFilePath("BTDATA.CSV"),
                  QByteArray(kTubes).replace("Bravo body,mm,24.1,25.4,457,Kraft paper", "Bravo body,mm,24.1,25.4,457,Unobtainium"));
        CTubeFinSet *tubes = addTubeFins(f, 3, 10);
        const QString material = tubes->material();
        const double density = tubes->density();
        f.open<CTubeFinSetController>(tubes);
        ScriptedPrompts prompts;
        ModalDriver chooser = pickRecordWhenAsked("Bravo Rockets");
        QTest::mouseClick(f.widget<QToolButton>("tubefinChooseATube"), Qt::LeftButton);
        // QCOMPARE leaves the test on a mismatch, so first() below is not reached with an empty
        // list.
        QCOMPARE(prompts.texts("message").size(), 1);
        QVERIFY2(prompts.texts("message").first().contains("\"Unobtainium\", which no material catalogue holds"),
                 qPrintable(prompts.texts("message").first()));
        QCOMPARE(tubes->od(), 10.0);
        QCOMPARE(tubes->material(), material);
        QCOMPARE(tubes->density(), density);
    }

    void massOfOneTube_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("perTube");
        // 12.5 / 3 is shown with six significant digits, hence 4.16667.
        QTest::newRow("thirds") << "12.5" << 3 << "4.16667";
        QTest::newRow("whole") << "12" << 4 << "3";
        // A count of 0 read from a file divides nothing.
        QTest::newRow("no tubes") << "12" << 0 << "";
    }
    void massOfOneTube()
    {
        QFETCH(QString, total);
        QFETCH(int, count);
        QFETCH(QString, perTube);
        EditorFixture f;
        CTubeFinSet *tubes = addTubeFins(f, count, 10);
        f.open<CTubeFinSetController>(tubes);
        // setText emits textChanged but not editingFinished, so the mass per tube has to follow
        // the text of the total and not wait for the field to be left.
        f.widget<QLineEdit>("compCalcMassEdit")->setText(total);
        QCOMPARE(f.widget<QLineEdit>("compCalcMassFinEdit")->text(), perTube);
    }

    // Only whole numbers from 1 to the most a tube fin set holds are tube counts: another text stays
    // in the field, marked with the reason, and the count before stays.
    void tubeCountRefusesOtherInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "0";
        // 0 and 129 lie just outside the two ends of the accepted range.
        QTest::newRow("129") << "129";
        QTest::newRow("letter") << "x";
        QTest::newRow("negative") << "-1";
    }
    void tubeCountRefusesOtherInput()
    {
        QFETCH(QString, text);
        EditorFixture f;
        CTubeFinSet *tubes = addTubeFins(f, 3, 10);
        f.open<CTubeFinSetController>(tubes);
        auto *edit = f.widget<QLineEdit>("tubefinTubeCountEdit");
        edit->setText(text);
        // setText does not emit editingFinished, so the signal that stands for leaving the field
        // is sent by hand.
        emit edit->editingFinished();
        QCOMPARE(tubes->tubeCount(), 3);
        QCOMPARE(edit->text(), text);
        QVERIFY(isMarkedRefused(edit));
        QCOMPARE(edit->toolTip(), QStringLiteral("The number of tubes must be a whole number from 1 to 128."));
        QCOMPARE(f.prompts.texts("message"), QStringList{});
        // The refused text is still in the count field, yet the division uses the count the part
        // kept: 9 / 3 is 3.
        f.widget<QLineEdit>("compCalcMassEdit")->setText("9");
        QCOMPARE(f.widget<QLineEdit>("compCalcMassFinEdit")->text(), QString("3"));
    }

    // A typed count is written when the edit is left, without the limit.
    void typedCountIsWritten()
    {
        EditorFixture f;
        CTubeFinSet *tubes = addTubeFins(f, 3, 10);
        f.open<CTubeFinSetController>(tubes);
        type(f.widget<QLineEdit>("tubefinTubeCountEdit"), "5");
        QCOMPARE(tubes->tubeCount(), 5);
        QCOMPARE(f.prompts.texts("message"), QStringList{});
    }
};

// The test class is declared with Q_OBJECT in a source file, so the moc output has to be included
// after the class.
ORVEX_TEST(TestTubeFinSetEditor)
#include "tst_TubeFinSetEditor.moc"
