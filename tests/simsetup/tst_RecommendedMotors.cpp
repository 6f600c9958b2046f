/*
 * Runs motor searches through the set-up and recommended-motors dialogs against a test host that
 * records each run instead of flying it, and checks which motors are tried, under which conditions
 * and what stays in the design. A search makes two runs: the first holds all candidates, the
 * second those whose results passed the tests, flown with their recommended delay. Tests plant
 * first-pass results through the host's onRun hook, then compare the recorded runs with the
 * design. Mount sizes that must hold during a search are often set inside the dialog callback,
 * after the set-up has loaded its loadouts.
 */
#include "PrepControllerFixture.h"
#include "common/ShapedText.h"
#include "simsetup/C6DOFPrepController.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simsetup/CSimulationRecDlg.h"
#include "simulation/SimulationDefinition.h"

#include <QComboBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Flight results a test-double run gives a candidate: weathercocking verdict, speed at the end of
// the guide (m/s), true index, static margin at launch, optimal and recommended delays (s).
struct Results
{
    // The tests fill this struct by position, so the order of the members matters as much as their
    // defaults. A motor missing from a lookup table gets these defaults, with a guide speed of 20
    // m/s, well above the 13.4112 m/s bound tested below.
    int weatherCocking = 1;
    double guideExitMs = 20;
    bool trueIndex = false;
    double sm0 = 1;
    double optimalS = 6;
    double recommendedS = 5;
};

void fill(CSimulation &simulation, const Results &results)
{
    simulation.setWeatherCocking(results.weatherCocking);
    simulation.setVelocityAtLaunchGuideEnd(results.guideExitMs);
    simulation.setTrueIndex(results.trueIndex);
    simulation.setSM0(results.sm0);
    simulation.setOptimalDelay(results.optimalS);
    simulation.setRecommendedDelay(results.recommendedS);
}

QString motorOf(const CSimulation &simulation)
{
    // Gives an empty code when the stage holds no engine set, so a missing motor shows up as a
    // failed comparison rather than a call to first() on an empty list.
    const CEngineSetList &sustainer = simulation.definition().engineSetsOfStage(2);
    return sustainer.isEmpty() ? QString() : sustainer.first()->engineCode();
}

QStringList motorsOf(const QList<CSimulation *> &simulations)
{
    QStringList codes;
    for (const CSimulation *simulation : simulations)
        codes << motorOf(*simulation);
    return codes;
}

QList<CSimulation *> recommended(COrvexDoc &document)
{
    QList<CSimulation *> found;
    // Entries of another kind fail the cast and are skipped. The document's order is kept, so the
    // result can be compared directly with the list of a run.
    for (CDesignSimulation *entry : document.simulations())
        if (auto *simulation = dynamic_cast<CSimulation *>(entry); simulation && simulation->recommendedMotor())
            found << simulation;
    return found;
}

// Runs a search from the set-up dialog: the dialog's choices, then the button.
int search(C6DOFPrepController &controller, PrepDesign &design, bool recommendedValues,
           const std::function<void(CSimulationRecDlg &)> &choose = {})
{
    // The driver must exist before exec blocks; its callback then works the dialogs from inside
    // the modal loop. Controller is captured by reference and must outlive the call, while choose
    // is copied.
    ModalDriver driver([&controller, recommendedValues, choose](QDialog &) {
        CSimulationRecDlg &dialog = *controller.recommendationDialog();
        if (choose)
            choose(dialog);
        (recommendedValues ? dialog.useRecButton : dialog.useOwnButton)->click();
        // If the set-up dialog is still open after the search, it is rejected so that exec can
        // return. Callers tell the two outcomes apart by the result: 1 after a completed search, 0
        // after a rejection.
        if (controller.setUpDialog() && controller.setUpDialog()->isVisible())
            controller.setUpDialog()->reject();
    });
    return controller.exec(&design.simulation.definition(), QString());
}

} // namespace

class TestRecommendedMotors : public QObject
{
    Q_OBJECT
private slots:
    void candidatesFitTheSustainerMount_data()
    {
        QTest::addColumn<double>("motorDiaMm");
        QTest::addColumn<double>("idMm");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("flown");
        // The 24 mm motors do not count as an exact fit for 24.1 mm, so nothing is flown. The
        // search still completes: both runs are recorded, with empty lists.
        QTest::newRow("24.1 mm mount, exact diameters") << 24.1 << 24.1 << false << "All" << 0 << QStringList();
        // The same mount with smaller motors allowed takes the 24 mm ones as well as thinner ones.
        // The listed order is checked too, not just the set.
        QTest::newRow("24.1 mm inside, smaller too") << 24.1 << 24.1 << true << "All" << 0
                                                     << QStringList{"C6R", "D12R", "A10R", "T2", "E30N", "H40N"};
        QTest::newRow("24 mm mount") << 24.0 << 24.1 << false << "All" << 0 << QStringList{"D12R", "E30N", "H40N"};
        QTest::newRow("one maker") << 24.0 << 24.1 << false << "Lindel" << 0 << QStringList{"E30N", "H40N"};
        QTest::newRow("reloadable") << 24.0 << 24.1 << false << "All" << 3 << QStringList{"E30N"};
    }

    void candidatesFitTheSustainerMount()
    {
        QFETCH(double, motorDiaMm);
        QFETCH(double, idMm);
        QFETCH(bool, smaller);
        QFETCH(QString, maker);
        QFETCH(int, type);
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        CBodyTube *mount = design.mounts(1).first();
        C6DOFPrepController controller(design.host.get());
        QStringList types;
        double searchedDiameter = 0;
        const int result = search(controller, design, false, [&](CSimulationRecDlg &dialog) {
            // The mount is changed here, with the set-up already open, so the search sees exactly
            // these sizes. The diameter is read back afterwards to prove that setting the inside
            // diameter did not alter it.
            mount->setID(idMm);
            mount->setMotorDia(motorDiaMm);
            searchedDiameter = mount->motorDia();
            for (int i = 0; i < dialog.comboBoxType->count(); ++i)
                types << QStringLiteral("%1=%2").arg(dialog.comboBoxType->itemText(i)).arg(dialog.comboBoxType->itemData(i).toInt());
            // The type is chosen by its stored number rather than by its place in the list, so the
            // row's 3 means Reloadable wherever that entry stands.
            dialog.smallDiaCheckBox->setChecked(smaller);
            dialog.comboBoxManu->setCurrentText(maker);
            dialog.comboBoxType->setCurrentIndex(dialog.comboBoxType->findData(type));
        });
        QCOMPARE(result, 1);
        QCOMPARE(searchedDiameter, motorDiaMm);
        QCOMPARE(types, QStringList({"All=0", "Unspecified=1", "Single use=2", "Reloadable=3", "Hybrid=4"}));
        QCOMPARE(design.host->runs.size(), 2);
        QCOMPARE(design.host->runs[0].title, QString("(1/2) Recommended Intial Run"));
        QCOMPARE(design.host->runs[1].title, QString("(2/2) Checking Deploy Velocities."));
        // The progress window stands over the recommended-motor dialog.
        QCOMPARE(design.host->runs[0].parentName, QString("simRecDlg"));
        // The first run holds each candidate tried. The design must then hold the same number of
        // recommended simulations, none lost and none left over.
        QTEST(motorsOf(design.host->runs[0].simulations), "flown");
        QCOMPARE(recommended(design.document).size(), design.host->runs[0].simulations.size());
    }

    // A maker of a motor file longer than a line is listed cut, saying so, and laid out no further;
    // the search takes the maker chosen by its whole name.
    void aMakerOfALongNameIsSearchedWhole()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        CBodyTube *mount = design.mounts(1).first();
        // 7 characters and 20,000 more make 20,007, the number the shortened entry must name. The
        // beginning matches the existing maker Lindel, so a search by a shortened or partial name
        // could pick up the wrong motors.
        const QString maker = QStringLiteral("Lindel ") + QString(20000, QLatin1Char('K'));
        CEngine motor;
        motor.setManufacturer(maker);
        motor.setCode(QStringLiteral("E31N"));
        motor.setDiameter(24);
        motor.setLength(95);
        motor.setBurnTime(1.2);
        motor.setTotalImpulse(36);
        motor.setAverageThrust(30);
        motor.setDelays({4, 7});
        motor.setTypeValue(CEngine_type::Reloadable);
        // Added before the controller exists, so the maker is in the database when the dialog
        // fills its list.
        QVERIFY(design.motors.global->engineDatabase()->addEngineCopy(motor));
        C6DOFPrepController controller(design.host.get());
        QString shown;
        // Declared ahead of the search, so that text laid out while the dialog is filled and drawn
        // falls within its lifetime.
        const shaped::Count shaped(400000);
        const int result = search(controller, design, false, [&](CSimulationRecDlg &dialog) {
            mount->setID(24.1);
            mount->setMotorDia(24);
            QComboBox &makers = *dialog.comboBoxManu;
            for (int entry = 0; entry < makers.count(); ++entry) {
                // The K after the space tells the long maker from plain "Lindel", which is in the
                // list too.
                if (makers.itemText(entry).startsWith(QStringLiteral("Lindel K")))
                    makers.setCurrentIndex(entry);
            }
            shown = makers.currentText();
            // Drawing the dialog makes Qt lay out the chosen entry, so the length check below
            // covers painting as well as filling the list.
            dialog.grab();
        });
        QVERIFY2(shaped.longest() <= 1100, qPrintable(QString::number(shaped.longest())));
        QVERIFY2(shown.endsWith(QStringLiteral("(cut: the whole text holds %1 characters)").arg(maker.size())),
                 qPrintable(shown.right(60)));
        QCOMPARE(result, 1);
        // E30N has the same diameter and type but belongs to plain Lindel. Its absence shows that
        // the whole name was compared, not the text on show.
        QCOMPARE(motorsOf(design.host->runs[0].simulations), QStringList{"E31N"});
    }

    void secondPassTakesTheSafeFlights()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        CBodyTube *mount = design.mounts(1).first();
        mount->setMotorDia(24);
        // Flags of 9 on the simulation being set up differ from what either pass uses. Candidates
        // fly with 3 and then 1, and the last check requires that the 9 is still there afterwards.
        design.simulation.definition().calculationFlags = 1 | 8;
        // D12R leaves the guide at 13.4 m/s, E30N at 44 ft/s; H40N has SM0 -0.01.
        const QHash<QString, Results> table{
            {"D12R", {1, 13.4, false, 1, 6.9, 5.8}},
            {"E30N", {1, 13.4112, false, 0, 6.9, 5.8}},
            {"H40N", {1, 30, false, -0.01, 6.9, 5.8}},
        };
        QList<int> firstFlags;
        QList<int> secondFlags;
        QList<double> secondDelays;
        design.host->onRun = [&](CSimulation &simulation) {
            // The run is already recorded when its simulations reach this hook, so the title of
            // the last run tells which pass is under way.
            const bool second = design.host->runs.last().title.startsWith("(2/2)");
            (second ? secondFlags : firstFlags) << simulation.definition().calculationFlags;
            // The first pass only plants results, as the choice for the second depends on them.
            // The second only reads the delay each motor is flown with.
            if (second)
                secondDelays << simulation.definition().engineSetsOfStage(2).first()->ejectionDelay();
            else
                fill(simulation, table.value(motorOf(simulation)));
        };
        C6DOFPrepController controller(design.host.get());
        search(controller, design, false);
        QCOMPARE(motorsOf(design.host->runs[0].simulations), QStringList({"D12R", "E30N", "H40N"}));
        QCOMPARE(firstFlags, QList<int>({3, 3, 3}));
        // The second pass works on the simulations of the first rather than on copies: E30N, with
        // 5.8 s recommended, now carries a 5 s delay in the first run's list, and the motors left
        // out keep -2.
        for (const CSimulation *candidate : design.host->runs[0].simulations)
            QCOMPARE(candidate->definition().engineSetsOfStage(2).first()->ejectionDelay(),
                     motorOf(*candidate) == "E30N" ? 5.0 : -2.0);
        QCOMPARE(motorsOf(design.host->runs[1].simulations), QStringList{"E30N"});
        QCOMPARE(secondFlags, QList<int>{1});
        QCOMPARE(secondDelays, QList<double>{5.0});
        QCOMPARE(design.simulation.definition().calculationFlags, 1 | 8);
    }

    void theOtherSafetyTests_data()
    {
        // The last column says whether the motor goes on to the second pass. Rows that fail differ
        // from the first row in one value each, so a failure points to a single test.
        QTest::addColumn<int>("weatherCocking");
        QTest::addColumn<bool>("trueIndex");
        QTest::addColumn<double>("sm0");
        QTest::addColumn<double>("optimalS");
        QTest::addColumn<double>("recommendedS");
        QTest::addColumn<bool>("again");
        QTest::newRow("all hold") << 1 << false << 0.0 << 6.0 << 5.0 << true;
        QTest::newRow("weathercocks") << 2 << false << 0.0 << 6.0 << 5.0 << false;
        QTest::newRow("true index") << 1 << true << 0.0 << 6.0 << 5.0 << false;
        // The page shows the delay, so the deploy velocity is checked with it, whatever the optimum.
        QTest::newRow("the delay equals the optimum") << 1 << false << 0.0 << 5.0 << 5.0 << true;
        QTest::newRow("the shortest delay beyond the optimum") << 1 << false << 0.0 << 2.5 << 3.0 << true;
        // Two negative delays are told apart: -2 is a plugged motor, which flies the second pass
        // with that same value, and -1 means that nothing can be recommended, so the motor is left
        // out.
        QTest::newRow("a plugged delay") << 1 << false << 0.0 << 6.0 << -2.0 << true;
        QTest::newRow("no delay to recommend") << 1 << false << 0.0 << 6.0 << -1.0 << false;
    }

    void theOtherSafetyTests()
    {
        QFETCH(int, weatherCocking);
        QFETCH(bool, trueIndex);
        QFETCH(double, sm0);
        QFETCH(double, optimalS);
        QFETCH(double, recommendedS);
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        // A diameter of 18 mm leaves C6R as the one candidate, so the second run is either that
        // motor or empty.
        design.mounts(1).first()->setMotorDia(18);
        // The same results are planted in both passes. That does no harm, since the choice has
        // been made by the time the second one runs.
        design.host->onRun = [&](CSimulation &simulation) {
            fill(simulation, {weatherCocking, 20, trueIndex, sm0, optimalS, recommendedS});
        };
        C6DOFPrepController controller(design.host.get());
        search(controller, design, false);
        QCOMPARE(motorsOf(design.host->runs[0].simulations), QStringList{"C6R"});
        // The second run is recorded even when nothing passed, so its list can be read in either
        // case.
        QTEST(!design.host->runs[1].simulations.isEmpty(), "again");
        // Flown with the delay the page shows.
        const CSimulation &candidate = *design.host->runs[0].simulations.first();
        if (!design.host->runs[1].simulations.isEmpty())
            QCOMPARE(candidate.definition().engineSetsOfStage(2).first()->ejectionDelay(), recommendedS);
    }

    // The conditions the dialog's text announces, computed from their definitions.
    void recommendedConditions_data()
    {
        // The slider counts whole feet or whole metres, depending on the length unit in use. A
        // setting of 6 gives 6 x 304.8 = 1828.8 mm with inches, and 2 gives 2000 mm with
        // centimetres.
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<int>("guide");
        QTest::addColumn<double>("guideMm");
        QTest::newRow("6 ft") << int(LengthUnit::Inch) << 6 << 6 * 304.8;
        QTest::newRow("2 m") << int(LengthUnit::Centimeter) << 2 << 2000.0;
    }

    void recommendedConditions()
    {
        QFETCH(int, lengthUnit);
        QFETCH(int, guide);
        QFETCH(double, guideMm);
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.mounts(1).first()->setMotorDia(18);
        design.motors.global->lengthUnit = lengthUnit;
        C6DOFPrepController controller(design.host.get());
        search(controller, design, true, [&](CSimulationRecDlg &dialog) { dialog.launchGuideSlider->setValue(guide); });
        QCOMPARE(design.host->runs[0].simulations.size(), 1);
        const SimulationDefinition &d = design.host->runs[0].simulations.first()->definition();
        // 700 ft is 213.36 m, for the launch site and the landing site alike. The 59 Deg. F of the
        // dialog's text is (59 - 32) x 5 / 9 = 15 Deg. C.
        QCOMPARE(d.launchAltitudeM, 700 * 0.3048);
        QCOMPARE(d.launchLandingAltitudeM, 700 * 0.3048);
        QCOMPARE(d.launchTemperatureC, 15.0);
        QCOMPARE(d.launchBarometerMmHg, 759.813);
        QVERIFY(qAbs(d.launchGuideLenMm - guideMm) < 1e-9);
        // A constant wind is a table of one row starting at altitude 0; 8 mph comes to 8 x 0.44704
        // = 3.57632 m/s.
        QCOMPARE(d.windTable.count(), 1);
        QCOMPARE(d.windTable.altitudeM[0], 0.0);
        QCOMPARE(d.windTable.directionDeg[0], 270.0);
        QCOMPARE(d.windTable.speedMs[0], 8 * 0.44704);
        QCOMPARE(d.nsims, 0);
        for (const CSimulationEvent *event : d.simulationEvents)
            QCOMPARE(event->testType(0), 1u);
    }

    void myValuesKeepTheDefaults()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.mounts(1).first()->setMotorDia(18);
        // Points at the shared defaults themselves, so the changes below are what the search
        // finds. The values are far from the recommended 213.36 m and 15 Deg. C, and three wind
        // rows stand against one, so a mix-up of the two buttons would show.
        SimulationDefinition *defaults = design.motors.global->launchConditions();
        defaults->launchAltitudeM = 1234;
        defaults->launchTemperatureC = 31;
        defaults->windTable.setCount(3);
        C6DOFPrepController controller(design.host.get());
        search(controller, design, false);
        const SimulationDefinition &d = design.host->runs[0].simulations.first()->definition();
        QCOMPARE(d.launchAltitudeM, 1234.0);
        QCOMPARE(d.launchTemperatureC, 31.0);
        QCOMPARE(d.windTable.count(), 3);
        QCOMPARE(d.calculationFlags, 3);
        // No results are planted here, and the candidate still has the -2 s delay of the first
        // pass.
        QCOMPARE(d.engineSetsOfStage(2).first()->ejectionDelay(), -2.0);
    }

    // The candidates would fly the default launch conditions: one outside its range is named and
    // nothing flies, with either choice of conditions (the recommended ones leave the site's place).
    void aDefaultOutsideItsRangeFliesNothing_data()
    {
        QTest::addColumn<bool>("recommendedValues");
        QTest::newRow("my values") << false;
        QTest::newRow("recommended conditions") << true;
    }

    void aDefaultOutsideItsRangeFliesNothing()
    {
        QFETCH(bool, recommendedValues);
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.mounts(1).first()->setMotorDia(18);
        // The recommended conditions replace altitude, weather and guide length but not the
        // longitude, so 400 is found with either button.
        design.motors.global->launchConditions()->launchLongitudeDeg = 400;
        C6DOFPrepController controller(design.host.get());
        bool stillOpen = false;
        ModalDriver driver([&](QDialog &) {
            // The inner driver must be in place before the button is clicked, as the click opens a
            // second modal dialog and returns once that one is closed.
            ModalDriver searchDialog = ModalDriver::on<CSimulationRecDlg>([&](CSimulationRecDlg &dialog) {
                (recommendedValues ? dialog.useRecButton : dialog.useOwnButton)->click();
                // Noted straight after the click: a refused search must leave the dialog open for
                // another try. The test then rejects it, and the set-up after it, to unwind both
                // modal loops.
                stillOpen = dialog.isVisible();
                dialog.reject();
            });
            controller.setUpDialog()->recommendMotorButton->click();
            controller.setUpDialog()->reject();
        });
        QCOMPARE(controller.exec(&design.simulation.definition(), QString()), 0);
        QVERIFY(stillOpen);
        // Not even an empty run was started, unlike a search that finds no motor, which records
        // two.
        QVERIFY(design.host->runs.isEmpty());
        QVERIFY(recommended(design.document).isEmpty());
        QCOMPARE(design.prompts.texts("message"),
                 QStringList{"The launch conditions the motors would fly with hold values outside their ranges; mend "
                             "them in the set-up of a new simulation:\n\nLongitude: 400 Deg. is outside its range, "
                             "-180 to 180 Deg."});
    }

    // Two searches: only the second one's candidates stay; the ordinary simulation and the design's
    // loadouts and events are as before.
    void aSecondSearchReplacesTheFirst()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        CBodyTube *mount = design.mounts(1).first();
        mount->setMotorDia(24);
        auto *ordinary = new CSimulation;
        design.document.addSimulation(ordinary);
        // Copies rather than pointers, because the search may change the mount's loadouts in place
        // and a pointer would then compare an object with itself.
        std::unique_ptr<CEngineSet> loadoutBefore;
        std::unique_ptr<CEngineSet> cachedBefore;
        QList<CSimulationEvent> eventsBefore;
        C6DOFPrepController controller(design.host.get());
        // The design as each search finds it, with the set-up's loadouts loaded.
        const auto keepDesign = [&] {
            mount->setMotorDia(24);
            loadoutBefore = std::make_unique<CEngineSet>(*mount->engineSet());
            cachedBefore = std::make_unique<CEngineSet>(*mount->cachedEngineSet());
            // The snapshot is taken in both searches and the second replaces the first, so the
            // events must be emptied or they would add up.
            eventsBefore.clear();
            for (const CSimulationEvent *event : design.rocket().simulationEventList())
                eventsBefore << *event;
        };
        search(controller, design, true, [&](CSimulationRecDlg &) { keepDesign(); });
        // Used before the second search starts. These pointers should not be followed afterwards,
        // when the candidates they name have been replaced.
        const QList<CSimulation *> first = recommended(design.document);
        QCOMPARE(first.size(), 3);
        search(controller, design, false, [&](CSimulationRecDlg &dialog) {
            keepDesign();
            dialog.comboBoxManu->setCurrentText("Lindel");
        });
        const QList<CSimulation *> second = recommended(design.document);
        QCOMPARE(motorsOf(second), QStringList({"E30N", "H40N"}));
        // Runs 0 and 1 belong to the first search, so index 2 is the first pass of the second one.
        QCOMPARE(second, design.host->runs[2].simulations);
        QVERIFY(design.document.simulations().contains(ordinary));
        // The ordinary simulation and two new candidates; had the three of the first search
        // stayed, there would be six.
        QCOMPARE(design.document.simulations().size(), 3);
        QVERIFY(mount->engineSet()->equals(*loadoutBefore));
        QVERIFY(mount->cachedEngineSet()->equals(*cachedBefore));
        QCOMPARE(design.rocket().simulationEventList().size(), eventsBefore.size());
        // Compared by position, so a changed order of events fails as well as a changed event.
        for (int i = 0; i < eventsBefore.size(); ++i)
            QVERIFY(design.rocket().simulationEventList()[i]->equals(eventsBefore[i]));
    }

    // The candidates stop at the design file's bound of simulations: of the three motors that fit,
    // two take the design to 1,000 simulations; the third is not tried, and the message names the
    // bound.
    void candidatesStopAtTheSimulationBound()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        // Counts up from whatever the design already holds, so the total is 998 in any case and
        // leaves room for exactly two more.
        for (int n = design.document.simulations().size(); n < 998; ++n)
            design.document.addSimulation(new CSimulation);
        C6DOFPrepController controller(design.host.get());
        search(controller, design, false, [&](CSimulationRecDlg &) { design.mounts(1).first()->setMotorDia(24); });
        // Candidates are taken in their usual order until the design is full, so H40N, the last of
        // the three, is the one left out. Those already added still fly.
        QCOMPARE(motorsOf(design.host->runs[0].simulations), QStringList({"D12R", "E30N"}));
        QCOMPARE(design.document.simulations().size(), 1000);
        QCOMPARE(design.prompts.texts("message"),
                 QStringList{"No more motors are tried: with another simulation the design would hold 1001 "
                             "simulations, more than the 1000 a design file may hold."});
    }
};

ORVEX_TEST(TestRecommendedMotors)
#include "tst_RecommendedMotors.moc"
