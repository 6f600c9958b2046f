/*
 * Checks the parachute editor against the drag equation: sizes, counts and drag must give a
 * descent rate, and a typed or preset rate must give a diameter. addParachute supplies a part with
 * known sizes and metres per second as unit, and expectedRate works the rate out a second time
 * from the part's current values through RecoveryFormulas. The cases open the controller, act on
 * its widgets and compare part, formula and field. Further cases cover refused input, materials,
 * unit display and Cancel. Units, materials and sizes have to be in place before the editor opens.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "RecoveryFormulas.h"
#include "common/TestMain.h"
#include "foundation/widgets/NumberEntry.h"
#include "components/CParachute.h"
#include "design/CParachuteController.h"
#include "editors/CParachuteEditor.h"

#include <QComboBox>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace RecoveryFormulas;

namespace {

CParachute *addParachute(EditorFixture &f)
{
    // Both units are metres per second, so a typed 5 is 5 m/s and field and part can be compared
    // without conversion.
    f.global->descentRateUnit = VelocityUnit::MeterPerSecond;
    f.global->velocityUnit = VelocityUnit::MeterPerSecond;
    auto *chute = static_cast<CParachute *>(addPart(f.document.rocket(), f.airframe->attachedParts(),
                                                    PartType::Parachute, "Chute"));
    chute->setDia(304.8);
    chute->setSpillHoleDia(0);
    // A side count of 0 stands for a round canopy.
    chute->setSideCount(0);
    chute->setChuteCount(1);
    chute->setDragCoefficient(0.75);
    chute->setShroudLineCount(6);
    chute->setRecalculate(true);
    // Computed here so that a clone taken afterwards already holds the derived values.
    chute->calculateMass(false);
    return chute;
}

// The rate of the parachute's canopies for the mass it carries.
double expectedRate(const CParachute *chute)
{
    // The part holds millimetres and the formula wants metres, so 304.8 becomes 0.3048. The spill
    // hole is taken off as a round area whatever the canopy's shape, and the net area counts once
    // per chute: three chutes give three times the area.
    double areaM2 = canopyAreaM2(chute->dia() / 1000, chute->sideCount());
    areaM2 -= canopyAreaM2(chute->spillHoleDia() / 1000, 0);
    // The carried mass is read from the part, so this is a check of the area, drag and rate, not
    // of the mass.
    return descentRateMs(chute->calcDescentMass(), chute->dragCoefficient(), areaM2 * chute->chuteCount());
}

} // namespace

class TestParachuteEditor : public QObject
{
    Q_OBJECT
private slots:
    void opensWithItsSideCounts()
    {
        EditorFixture f;
        CParachute *chute = addParachute(f);
        auto *editor = f.open<CParachuteController>(chute);
        QCOMPARE(editor->dialog()->objectName(), QString("CParachuteEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_Parachute"));
        auto *sides = f.widget<QComboBox>("chuteSideCountCombo");
        // Round plus 3 to 24 sides makes 1 + 22 = 23 entries. From index 1 on, an entry has two
        // sides more than its index: index 22 is 24 sides.
        QCOMPARE(sides->count(), 23);
        QCOMPARE(sides->itemText(0), QString("Round"));
        QCOMPARE(sides->itemText(1), QString("3 sides"));
        QCOMPARE(sides->itemText(22), QString("24 sides"));
        QCOMPARE(sides->currentText(), QString("Round"));
        // The rate is worked out from this mass, so with zero the rates compared in the other
        // cases would mean nothing.
        QVERIFY(chute->calcDescentMass() > 0);
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CParachuteEditor_gui")));
    }

    // 100 g under a round 304.8 mm canopy of Cd 0.75 comes down at 5.409 m/s.
    void hundredGramsUnderAFootCanopy()
    {
        // No editor is involved: this ties the formula the other cases rely on to a known figure.
        // The tolerance is half a unit in the third decimal.
        QVERIFY(std::fabs(descentRateMs(100, 0.75, canopyAreaM2(0.3048, 0)) - 5.409) < 5e-4);
    }

    // Each size, count or drag change gives the rate of the drag equation.
    void sizeChangesRecomputeTheRate_data()
    {
        QTest::addColumn<int>("sides");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::newRow("round") << 0 << "chuteDiaEdit" << "400";
        QTest::newRow("hexagon") << 6 << "chuteDiaEdit" << "500";
        QTest::newRow("octagon") << 8 << "chuteDragCoefficientEdit" << "0.9";
        QTest::newRow("spill hole") << 0 << "chuteSpillHoleDiaEdit" << "50";
        QTest::newRow("three chutes") << 0 << "chuteChuteCountEdit" << "3";
    }
    void sizeChangesRecomputeTheRate()
    {
        QFETCH(int, sides);
        QFETCH(QString, edit);
        QFETCH(QString, text);
        EditorFixture f;
        CParachute *chute = addParachute(f);
        f.open<CParachuteController>(chute);
        // The side count goes in first, so the edit that follows is computed for the shape of its
        // row.
        choose(f.widget<QComboBox>("chuteSideCountCombo"), sides == 0 ? QString("Round") : QString("%1 sides").arg(sides));
        QCOMPARE(chute->sideCount(), sides);
        type(f.widget<QLineEdit>(qPrintable(edit)), text);
        // expectedRate reads the sizes just edited back from the part, so this holds when the
        // stored rate fits the stored sizes.
        QVERIFY(std::fabs(chute->descentRate() - expectedRate(chute)) < 1e-6);
        // Looser than the check above, because the field shows a rounded number.
        QVERIFY(std::fabs(f.widget<QLineEdit>("chuteDescentRateEdit")->text().toDouble() - chute->descentRate()) < 0.01);
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    // A typed rate gives the canopy that comes down at it.
    void typedRateGivesTheDiameter_data()
    {
        QTest::addColumn<int>("sides");
        QTest::addColumn<double>("spillHole");
        QTest::addColumn<int>("count");
        QTest::newRow("round") << 0 << 0.0 << 1;
        QTest::newRow("hexagon with spill hole") << 6 << 40.0 << 1;
        QTest::newRow("two octagons") << 8 << 0.0 << 2;
    }
    void typedRateGivesTheDiameter()
    {
        QFETCH(int, sides);
        QFETCH(double, spillHole);
        QFETCH(int, count);
        EditorFixture f;
        CParachute *chute = addParachute(f);
        // Set before opening, so that the typed rate is the one edit and the diameter is what the
        // editor solves for.
        chute->setSideCount(sides);
        chute->setSpillHoleDia(spillHole);
        chute->setChuteCount(count);
        f.open<CParachuteController>(chute);
        type(f.widget<QLineEdit>("chuteDescentRateEdit"), "5");
        QCOMPARE(chute->descentRate(), 5.0);
        // The way back: the diameter found is put through the formula and has to return the typed
        // 5 m/s, with the spill hole taken off and the number of chutes counted.
        QVERIFY(std::fabs(expectedRate(chute) - 5.0) < 1e-6);
        QCOMPARE(f.prompts.texts("message"), QStringList{});
    }

    void presetsGiveTheirRates_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("rate");
        // The names grade the rate, not the canopy. At equal mass a lower rate needs more area, as
        // area goes with 1 / rate squared: 3.5 takes (4.5 / 3.5)^2 = 1.65 times that of 4.5 m/s.
        QTest::newRow("low") << "presetLow" << 3.5;
        QTest::newRow("medium") << "presetMed" << 4.0;
        QTest::newRow("high") << "presetHigh" << 4.5;
    }
    void presetsGiveTheirRates()
    {
        QFETCH(QString, button);
        QFETCH(double, rate);
        EditorFixture f;
        CParachute *chute = addParachute(f);
        f.open<CParachuteController>(chute);
        QTest::mouseClick(f.widget<QToolButton>(qPrintable(button)), Qt::LeftButton);
        QCOMPARE(chute->descentRate(), rate);
        QVERIFY(std::fabs(expectedRate(chute) - rate) < 1e-6);
        // The diameter field has to follow the part, though the user touched neither.
        QVERIFY(std::fabs(f.widget<QLineEdit>("chuteDiaEdit")->text().toDouble() - chute->dia()) < 0.01);
    }

    // A rate of 0 gives no canopy: the message, the diameter kept, and the rate that canopy gives.
    void zeroRateKeepsTheDiameter()
    {
        EditorFixture f;
        CParachute *chute = addParachute(f);
        f.open<CParachuteController>(chute);
        type(f.widget<QLineEdit>("chuteDescentRateEdit"), "0");
        QCOMPARE(chute->dia(), 304.8);
        QCOMPARE(f.prompts.texts("message"), QStringList{"The descent rate must be greater than zero."});
        // No finite canopy gives a rate of 0, so an infinite or undefined value must not reach the
        // part.
        QVERIFY(std::isfinite(chute->descentRate()));
        QVERIFY(std::fabs(chute->descentRate() - expectedRate(chute)) < 1e-6);
        // The field goes back to the rate of the kept canopy; the typed 0 does not stay.
        QVERIFY(f.widget<QLineEdit>("chuteDescentRateEdit")->text().toDouble() > 0);
    }

    // The count of chutes is a whole number of 1 or more, that of shroud lines of 0 or more; another
    // text stays in its field, marked, and the count before stays.
    void countsRefuseOtherInput_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no chute") << "chuteChuteCountEdit" << "0" << false;
        QTest::newRow("negative chutes") << "chuteChuteCountEdit" << "-1" << false;
        QTest::newRow("letter chutes") << "chuteChuteCountEdit" << "x" << false;
        QTest::newRow("no text") << "chuteChuteCountEdit" << "" << false;
        QTest::newRow("two chutes") << "chuteChuteCountEdit" << "2" << true;
        // Zero is where the two counts differ: a parachute without shroud lines is accepted, a
        // count of no chutes is not.
        QTest::newRow("no shroud line") << "chuteShroudLineCountEdit" << "0" << true;
        QTest::newRow("negative shroud lines") << "chuteShroudLineCountEdit" << "-1" << false;
        QTest::newRow("fraction of shroud lines") << "chuteShroudLineCountEdit" << "2.5" << false;
    }
    void countsRefuseOtherInput()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        EditorFixture f;
        CParachute *chute = addParachute(f);
        f.open<CParachuteController>(chute);
        auto *countEdit = f.widget<QLineEdit>(qPrintable(edit));
        countEdit->setText(text);
        // setText() does not send this signal, so the test sends it. That way a text like x
        // reaches the editor even if typing it would be held back.
        emit countEdit->editingFinished();
        const int value = edit == "chuteChuteCountEdit" ? chute->chuteCount() : chute->shroudLineCount();
        // The counts set in addParachute: 1 chute and 6 shroud lines.
        const int before = edit == "chuteChuteCountEdit" ? 1 : 6;
        QCOMPARE(value, accepted ? text.toInt() : before);
        QCOMPARE(isMarkedRefused(countEdit), !accepted);
        QCOMPARE(countEdit->text(), text);
        // A count of 0 chutes would mean no canopy area and a division by zero in the rate.
        QVERIFY(std::isfinite(chute->descentRate()));
    }

    // A shroud line material the materials file does not know changes nothing.
    void unknownShroudMaterialChangesNothing()
    {
        EditorFixture f;
        CParachute *chute = addParachute(f);
        chute->setShroudLineMaterial(QStringLiteral("Twine"));
        chute->setShroudLineMassPerMM(0.05);
        f.open<CParachuteController>(chute);
        auto *combo = f.widget<QComboBox>("chuteShroudLineMaterialCombo");
        // A material the file lacks is still shown by its name.
        QCOMPARE(combo->currentText(), QString("Twine"));
        // The handler is called directly, with the selection unchanged, to see what it does with
        // the unknown name. The cast holds because the editor was opened as this type just above.
        static_cast<CParachuteController *>(f.editor.get())->shroudLineMaterialChanged();
        QCOMPARE(chute->shroudLineMaterial(), QString("Twine"));
        QCOMPARE(chute->shroudLineMassPerMM(), 0.05);
        QVERIFY(!f.host.refreshes.contains(0x41));
    }

    // A canopy material sold by area fixes the thickness: the edit is disabled; one by volume enables it.
    void thicknessFollowsTheDensityType()
    {
        EditorFixture f;
        QFile materials(f.global->dataFilePath(f.global->databaseName(QStringLiteral("MaterialsDatabase"))));
        // WriteOnly empties the file, which is why the usual materials are written again along
        // with the two new ones.
        QVERIFY(materials.open(QIODevice::WriteOnly));
        materials.write(kEditorMaterials
                        + "Sail cloth,kg/m3,1100,,,,Y,N,N,N,N,N,Y,N,N,N,N,N,N,N,,,,,,,,None,mm,0\n"
                          "Ripstop,g/cm2,0.004,,,,Y,N,N,N,N,N,Y,N,N,N,N,N,N,N,,,,,,,,None,mm,0\n");
        // Closing flushes the text to disk, where the reopening on the next line has to find it.
        materials.close();
        f.global->reopenMaterialsDatabase();
        CParachute *chute = addParachute(f);
        f.open<CParachuteController>(chute);
        auto *thickness = f.widget<QLineEdit>("chuteThicknessEdit");
        // Ripstop is given in g/cm2, a density by area, and Sail cloth in kg/m3, by volume, which
        // is density type 0. Taking Ripstop first makes the later enabling a real change.
        choose(f.widget<QComboBox>("compMaterialCombo"), "Ripstop");
        QVERIFY(chute->densityType() != 0);
        QVERIFY(!thickness->isEnabled());
        choose(f.widget<QComboBox>("compMaterialCombo"), "Sail cloth");
        QCOMPARE(chute->densityType(), 0);
        QVERIFY(thickness->isEnabled());
    }

    // The descent rate's unit box shows the stored rate in every unit chosen (1 ft/s = 0.3048 m/s,
    // 1 mph = 0.44704 m/s, 1 km/h = 1/3.6 m/s) and, back in km/h, the number it showed first.
    void unitBoxShowsTheStoredRate()
    {
        EditorFixture f;
        CParachute *chute = addParachute(f);
        // After addParachute, which sets metres per second, and before opening, so that the first
        // text is in km/h.
        f.global->velocityUnit = VelocityUnit::KilometerPerHour;
        f.open<CParachuteController>(chute);
        const double rate = chute->descentRate();
        auto *units = f.widget<QComboBox>("chuteDescentRateUnits");
        auto *edit = f.widget<QLineEdit>("chuteDescentRateEdit");
        const QString first = edit->text();
        // Indexed by the unit constants, as is the units box, so the order here has to follow
        // their values.
        const double metresPerSecond[] = {0.3048, 0.44704, 1, 1 / 3.6};
        // Feet per second and miles per hour come round twice: a conversion made from the rounded
        // text and not from the stored rate would drift.
        for (int unit : {VelocityUnit::FootPerSecond, VelocityUnit::MilePerHour, VelocityUnit::MeterPerSecond,
                         VelocityUnit::KilometerPerHour, VelocityUnit::FootPerSecond, VelocityUnit::MilePerHour}) {
            choose(units, units->itemText(unit));
            // Half a unit in the fourth decimal, plus a little for floating point. A stored 5 m/s,
            // for example, would read 5 / 0.3048 = 16.4042 ft/s.
            QVERIFY2(std::abs(edit->text().toDouble() - rate / metresPerSecond[unit]) <= 0.5e-4 + 1e-9,
                     qPrintable(edit->text() + QLatin1Char(' ') + units->itemText(unit)));
        }
        choose(units, units->itemText(VelocityUnit::KilometerPerHour));
        QCOMPARE(edit->text(), first);
        // Changing the unit changes the display and leaves the stored rate alone.
        QCOMPARE(chute->descentRate(), rate);
        QVERIFY(f.editor->dialog()->grab().save(screenshotPath("CParachuteEditor_gui_rate_units")));
    }

    // The rate computed on opening is undone by Cancel with the rest.
    void openAndCancelLeavesThePart()
    {
        EditorFixture f;
        CParachute *chute = addParachute(f);
        // 9.5 and 12 are set by hand so that they differ from what opening works out; the clone
        // taken next holds them.
        chute->setDescentRate(9.5);
        chute->setCalcDescentMass(12);
        std::unique_ptr<CRocketPart> before(chute->clone());
        auto *editor = f.open<CParachuteController>(chute);
        // Shows that opening did overwrite the rate, so that the comparison after Cancel has
        // something to prove.
        QVERIFY(chute->descentRate() != 9.5);
        editor->cancelButtonClicked();
        // A recalculation on opening is no edit by the user, so no question may come up.
        QCOMPARE(f.prompts.texts("question"), QStringList{});
        QVERIFY(chute->isEqual(*before));
    }

    void cancelAfterEditsRestoresThePart()
    {
        EditorFixture f;
        CParachute *chute = addParachute(f);
        std::unique_ptr<CRocketPart> before(chute->clone());
        auto *editor = f.open<CParachuteController>(chute);
        QTest::mouseClick(f.widget<QToolButton>("presetHigh"), Qt::LeftButton);
        choose(f.widget<QComboBox>("chuteSideCountCombo"), "7 sides");
        // The preset has to have changed the diameter, or the restoring below would prove nothing.
        QVERIFY(chute->dia() != 304.8);
        // Prepared before Cancel, which asks about the edits while it runs.
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        // The design window recomputes a discarded part's mass, which sizes the packed canopy.
        chute->setRecalculate(true);
        chute->calculateMass(false);
        QVERIFY(chute->isEqual(*before));
    }
};

ORVEX_TEST(TestParachuteEditor)
#include "tst_ParachuteEditor.moc"
