/*
 * Checks the search for the sustainer mass that gives the highest apogee, both as a sweep over
 * given masses and as a golden section run. No real flight is computed: the engine double calls
 * SearchFixture::fly, which works out the mass under trial from the stage block and answers with a
 * simple curve whose peak is known. The search reads those answers back, keeps the best masses and
 * writes a record for each whole flight, and the tests compare all of this with the curves.
 * Signals, stops, failed preparation and the untouched source design are covered with the same
 * fixture.
 */
#include "common/FixedUnits.h"
#include "FlightFixture.h"
#include "common/SampleFileBytes.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "motors/CEngineSet.h"
#include "simulation/OptimalMassSimulation.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// The conversion table's factor from metres (and metres per second) to feet (per second).
constexpr double kFeetPerMetre = 3.2808399;

using Curve = std::function<double(double massKg)>;

// Apogee (m) with a single peak at 42 g of sustainer, coast time (s) peaking at 30 g, drag (N).
double peakedApogee(double x)
{
    // At 42 g this gives 300 m, at 52 g 300 - 20000 * 0.0001 = 298 m. The coast curve peaks at
    // another mass, so a search that mixed up the two results would be noticed.
    return 300 - 20000 * (x - 0.042) * (x - 0.042);
}

double peakedCoast(double x)
{
    return 5 - 100 * (x - 0.03) * (x - 0.03);
}

SimulationDisplayUnits gramsAndFeet()
{
    // Units not named here keep their defaults; mass and altitude are the ones these tests
    // convert.
    SimulationDisplayUnits units;
    units.mass = MassUnit::Gram;
    units.altitude = LengthUnit::Foot;
    return units;
}

// A search made from a design's simulation, flown by the engine double: each flight reads the
// sustainer mass the search put into the flying stack and answers with the curves.
struct SearchFixture
{
    explicit SearchFixture(int stages)
        : flight(stages)
    {
        // The golden section test derives its permitted error from this tolerance, so the two have
        // to change together.
        flight.defaults.settings.optmassTolerance = 0.001;
        search = std::make_unique<OptimalMassSimulation>(*flight.simulation);
        // The double belongs to the search and not to the simulation it was copied from. The
        // lambda keeps this fixture's address, so a fixture must not be copied or moved.
        FlightEngineDouble::of(*search)->flights = [this](CSimulation &simulation) { fly(simulation); };
    }

    void fly(CSimulation &simulation)
    {
        // The liftoff mass is structure plus motors plus the mass under trial, so what remains
        // after taking off the first two is that mass. With 0.05 kg under trial x comes out as
        // 0.05 for any number of stages.
        const SimulationStage &stack = simulation.stageBlock(-1);
        const double x = stack.liftoffMass - stack.structureMass - stack.stackMotorMass;
        flown.append(x);
        flags.append(simulation.definition().calculationFlags);
        minCdVelocities.append(simulation.minCdVelocity());
        flyingBlocks.append(simulation.curStage());
        // These setters stand for the results of a flight; the search takes its apogee, coast time
        // and drag from them.
        simulation.setAltitudeAtApogee(apogee(x));
        simulation.setOptimalDelay(coast(x));
        simulation.setMaxDragForce(1 + x);
        // The hook runs while the flight is still under way, so it can read the stage blocks with
        // the trial mass in them.
        if (check)
            check(simulation);
        // The flight has already been added to the list, so stopAt = 3 stops during the third
        // flight. The default of -1 never matches a size.
        if (flown.size() == stopAt)
            search->stopSearch();
    }

    // The search itself is the simulation that flies, but the rocket and the motor database are
    // those of the source. The database pointer is read at each call, so a test may replace it
    // beforehand.
    SimulationRunContext context() { return {search.get(), &flight.rocket, flight.motors.get()}; }
    int sweep(double start, double end, double step) { return search->runMassSweep(context(), start, end, step); }
    int run() { return search->run(context()); }
    samplefile::Contents results() { return samplefile::readFile(search->outputFiles().nominalSamples.fileName()); }

    FlightFixture flight;
    // Declared after flight, so it is destroyed first, while the rocket and simulation it was made
    // from still exist.
    std::unique_ptr<OptimalMassSimulation> search;
    // fly looks the curves up at each call, so a test can exchange them after the fixture is
    // built.
    Curve apogee = peakedApogee;
    Curve coast = peakedCoast;
    std::function<void(CSimulation &)> check;
    int stopAt = -1;
    QVector<double> flown;
    QVector<int> flags;
    QVector<double> minCdVelocities;
    QVector<int> flyingBlocks;
};

} // namespace

class TestOptimalMassSimulation : public QObject
{
    Q_OBJECT
private slots:
    void theSearchFliesFromCopiesOfTheSourcesSettingsAndLoadouts()
    {
        FlightFixture flight(2);
        flight.simulation->definition().nsims = 3;
        flight.simulation->definition().launchGuideLenMm = 1500;
        // The recording flag is set along with another bit to show that the copy drops only the
        // first: RecordSamples | 4 becomes 4.
        flight.simulation->definition().calculationFlags = SimulationDefinition::RecordSamples | 4;
        flight.simulation->setSimulationName(QStringLiteral("Club day"));
        OptimalMassSimulation search(*flight.simulation);
        QCOMPARE(search.definition().nsims, 3);
        QCOMPARE(search.definition().launchGuideLenMm, 1500.0);
        QCOMPARE(search.definition().calculationFlags, 4);
        QCOMPARE(search.simulationName(), QStringLiteral("Club day"));
        for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
            const CEngineSetList &own = search.stageEngineSets(stageIndex);
            const CEngineSetList &source = flight.simulation->stageEngineSets(stageIndex);
            QCOMPARE(own.size(), source.size());
            for (int i = 0; i < own.size(); ++i) {
                // Equal contents at different addresses: the search can alter or delete its
                // loadouts without touching those of the source.
                QVERIFY(own[i] != source[i]);
                QVERIFY(own[i]->equals(*source[i]));
            }
        }
        QVERIFY(!search.isRunning());
        QCOMPARE(search.count(), 0);
        QCOMPARE(search.bestMass(), 0.0);
    }

    void aSweepFliesFromStartTowardsEnd_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("step");
        QTest::addColumn<QVector<double>>("masses");
        // The start is flown before the end is looked at, so an empty or reversed range still
        // gives one flight.
        QTest::newRow("end equal to start flies once") << 0.02 << 0.02 << 0.005 << QVector<double>{0.02};
        QTest::newRow("end below start flies once") << 0.02 << 0.01 << 0.005 << QVector<double>{0.02};
        // The range holds 5.25 steps, so the masses 0 to 5 steps are flown, six in all, the last
        // 0.5 g short of the end.
        QTest::newRow("a step that does not divide the range")
            << 0.0 << 0.0105 << 0.002 << QVector<double>{0, 0.002, 0.004, 0.006, 0.008, 0.010};
        // Here the range is exactly 5 steps. The fifth step would land on the end, so the last
        // mass is 8 g.
        QTest::newRow("the end itself is not flown")
            << 0.0 << 0.01 << 0.002 << QVector<double>{0, 0.002, 0.004, 0.006, 0.008};
        // An empty list tells the test to work out a thousand masses itself, as k times the step.
        QTest::newRow("a thousand small steps") << 0.0 << 0.5 << 0.0005 << QVector<double>();
        // A sweep flies at most a thousand masses, however small its step.
        QTest::newRow("a step of a nanogram ends after a thousand flights") << 0.0 << 0.5 << 1e-12 << QVector<double>();
        // A step of 0 would never reach the end, so it must not lead to more than the first
        // flight.
        QTest::newRow("a step of 0 flies once") << 0.03 << 0.06 << 0.0 << QVector<double>{0.03};
        // The start lies below zero, yet the first mass flown is 0 and the next 2 g, still below
        // the end of 3 g.
        QTest::newRow("no negative mass") << -0.004 << 0.003 << 0.002 << QVector<double>{0, 0.002};
    }

    void aSweepFliesFromStartTowardsEnd()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, step);
        QFETCH(QVector<double>, masses);
        if (masses.isEmpty()) {
            for (int k = 0; k < 1000; ++k)
                masses.append(k * step);
        }
        SearchFixture fixture(1);
        // Records are written in the display units, so these have to be fixed before the sweep
        // starts.
        FixedUnits units(gramsAndFeet());
        QSignalSpy started(fixture.search.get(), &OptimalMassSimulation::simulationStarted);
        QSignalSpy completed(fixture.search.get(), &OptimalMassSimulation::simulationCompleted);
        QSignalSpy terminated(fixture.search.get(), &OptimalMassSimulation::simulationTerminated);
        QCOMPARE(fixture.sweep(start, end, step), 0);

        QCOMPARE(fixture.flown.size(), masses.size());
        // The count the sweep's dialog judges an increment by is the count flown, up to the bound.
        QCOMPARE(std::min(OptimalMassSimulation::sweepFlights(start, end, step), 1000.0), double(masses.size()));
        // The masses are compared with a tolerance because repeated steps such as 0.002 are not
        // exact in binary.
        for (int k = 0; k < masses.size(); ++k)
            QVERIFY2(closeTo(fixture.flown[k], masses[k], 1e-9), qPrintable(QString::number(k)));
        // One start and one end for the whole sweep, but one completed signal for each flight.
        QCOMPARE(started.size(), 1);
        QCOMPARE(completed.size(), masses.size());
        QCOMPARE(terminated.size(), 1);
        QCOMPARE(fixture.search->count(), masses.size());
        QVERIFY(!fixture.search->isRunning());

        const samplefile::Contents records = fixture.results();
        QVERIFY(records.readable);
        QCOMPARE(records.count, masses.size());
        int best = 0;
        int bestCoast = 0;
        for (int k = 0; k < masses.size(); ++k) {
            const double x = masses[k];
            // The slots hold mass, apogee, coast time and drag in that order. For 2 g they are 2,
            // 268 m * 3.2808399 = about 879.27 ft, 4.9216 s and 1.002 N.
            COMPARE_CLOSE(records.records[k][0], x * 1000);
            COMPARE_CLOSE(records.records[k][1], peakedApogee(x) * kFeetPerMetre);
            COMPARE_CLOSE(records.records[k][2], peakedCoast(x));
            COMPARE_CLOSE(records.records[k][3], 1 + x);
            QCOMPARE(records.records[k][4], 0.0);
            // The strict comparison keeps the earlier mass on a tie, which is the rule the search
            // follows too.
            if (peakedApogee(x) > peakedApogee(masses[best]))
                best = k;
            if (peakedCoast(x) > peakedCoast(masses[bestCoast]))
                bestCoast = k;
        }
        // The best values are kept in kilograms and metres, while the records above are in grams
        // and feet.
        COMPARE_CLOSE(fixture.search->bestMass(), masses[best]);
        COMPARE_CLOSE(fixture.search->bestAltitude(), peakedApogee(masses[best]));
        COMPARE_CLOSE(fixture.search->bestCoastMass(), masses[bestCoast]);
        COMPARE_CLOSE(fixture.search->bestCoastTime(), peakedCoast(masses[bestCoast]));
    }

    void everyFlightEndsAtApogeeWithTheSettingsDragVelocity()
    {
        SearchFixture fixture(1);
        // The search already exists at this point, so the velocity has to be read from the
        // settings when flying. 9.144 m/s becomes 30 ft/s.
        fixture.flight.defaults.settings.minCdVelocityMps = 9.144;
        QCOMPARE(fixture.sweep(0, 0.01, 0.005), 0);
        QCOMPARE(fixture.flags, (QVector<int>{10, 10}));
        for (double velocity : fixture.minCdVelocities)
            COMPARE_CLOSE(velocity, 9.144 * kFeetPerMetre);
        // The fixture appends across runs, so the sweep's flags are removed before the search adds
        // its own.
        fixture.flags.clear();
        QCOMPARE(fixture.run(), 0);
        for (int flags : fixture.flags)
            QCOMPARE(flags, 10);
    }

    void equalResultsKeepTheFirstMass()
    {
        SearchFixture fixture(1);
        fixture.apogee = [](double) { return 120.0; };
        fixture.coast = [](double) { return 3.0; };
        // Masses of 10, 20, 30 and 40 g all give the same results, so only the order of flying can
        // decide, and 10 g has to win for both apogee and coast time.
        QCOMPARE(fixture.sweep(0.01, 0.05, 0.01), 0);
        QCOMPARE(fixture.flown.size(), 4);
        QCOMPARE(fixture.search->bestMass(), 0.01);
        QCOMPARE(fixture.search->bestCoastMass(), 0.01);
        QCOMPARE(fixture.search->bestAltitude(), 120.0);
    }

    // The stop cancels the engine: the flight it cut short is left out.
    void aStopDuringASweepLeavesTheCutFlightOutAndEnds()
    {
        SearchFixture fixture(1);
        fixture.stopAt = 3;
        QSignalSpy completed(fixture.search.get(), &OptimalMassSimulation::simulationCompleted);
        QSignalSpy terminated(fixture.search.get(), &OptimalMassSimulation::simulationTerminated);
        // A stop by the user is a normal end here, so the sweep returns 0 and not an error code.
        QCOMPARE(fixture.sweep(0, 0.1, 0.01), 0);
        QCOMPARE(fixture.flown.size(), 3);
        QVERIFY(FlightEngineDouble::of(*fixture.search)->isCancelled());
        // Three flights were begun but the third was cut, so the count, the completed signals and
        // the records in the file all stay at two.
        QCOMPARE(fixture.search->count(), 2);
        QCOMPARE(completed.size(), 2);
        QCOMPARE(fixture.results().count, 2);
        QCOMPARE(terminated.size(), 1);
        // The best of the two whole flights, at 0 and 10 g.
        QCOMPARE(fixture.search->bestMass(), 0.01);
    }

    // A stop in the first flight leaves nothing flown whole.
    void aStopInTheFirstFlightOfASearchFindsNothing()
    {
        SearchFixture fixture(1);
        fixture.stopAt = 1;
        QCOMPARE(fixture.run(), 0);
        QCOMPARE(fixture.flown.size(), 1);
        // With no whole flight the best values keep their initial 0, so a caller has to look at
        // the count to tell this from a real best mass of 0.
        QCOMPARE(fixture.search->count(), 0);
        QCOMPARE(fixture.search->bestMass(), 0.0);
        QCOMPARE(fixture.search->bestAltitude(), 0.0);
        QVERIFY(!fixture.search->isRunning());
    }

    void theSustainerMassStandsInForItsStructureInEveryStack()
    {
        FlightFixture reference(3);
        // The same design is prepared without a search; its blocks give the masses the stacks have
        // with the real sustainer structure.
        QCOMPARE(reference.prepare(), 0);
        double structure[3];
        double motors[3];
        for (int block = 0; block < 3; ++block) {
            structure[block] = reference.block(block).structureMass;
            motors[block] = reference.block(block).stackMotorMass;
        }
        // The sustainer's structure is the design's upper stage without its motor.
        const double sustainerKg =
            reference.rocket.calculatedMass(1, MassUnit::Kilogram) - flightdesigns::kSmall.loadedG / 1000;
        COMPARE_CLOSE(structure[2], sustainerKg);

        SearchFixture fixture(3);
        QVector<double> liftoff[3];
        // The blocks are read during the flight, since that is when the trial mass is part of
        // them.
        fixture.check = [&liftoff](CSimulation &simulation) {
            for (int block = 0; block < 3; ++block)
                liftoff[block].append(simulation.stageBlock(block).liftoffMass);
        };
        // The step is larger than the range, so exactly one flight is made, at 0.05 kg.
        QCOMPARE(fixture.sweep(0.05, 0.06, 0.02), 0);
        COMPARE_CLOSE(fixture.search->startMass(), sustainerKg);
        // Only the sustainer's structure gives way to the trial mass; the structure of the lower
        // stages and all motors stay in the stack.
        COMPARE_CLOSE(liftoff[0].first(), structure[0] - sustainerKg + motors[0] + 0.05);
        COMPARE_CLOSE(liftoff[1].first(), structure[1] - sustainerKg + motors[1] + 0.05);
        // The top block has no other structure, so just its motors and the trial mass are left.
        COMPARE_CLOSE(liftoff[2].first(), motors[2] + 0.05);
        QCOMPARE(fixture.flyingBlocks, (QVector<int>{0}));
    }

    void theSustainerMassSitsAtTheStructuresCentreOfGravity()
    {
        SearchFixture fixture(1);
        double expectedMass = 0;
        double expectedCG = 0;
        double mass = 0;
        double cg = 0;
        fixture.check = [&](CSimulation &simulation) {
            const SimulationStage &upper = simulation.stageBlock(2);
            const double x = 0.07;
            // The trial mass acts at the centre of gravity the structure had. The motors then add
            // their loaded mass times their own station, and the total moment over the total mass
            // is the expected centre.
            double moment = upper.structureCG * x;
            expectedMass = x;
            for (const CEngineSet *loadout : upper.motors()) {
                const double loadedKg = loadout->engine().initialMassIn(MassUnit::Kilogram);
                expectedMass += loadedKg;
                moment += loadout->engineCGStationM() * loadedKg;
            }
            expectedCG = moment / expectedMass;
            mass = simulation.stageMassTerm(2, 0, &cg);
        };
        QCOMPARE(fixture.sweep(0.07, 0.07, 0.01), 0);
        // The expected value starts at 0, so this also fails if the hook never ran and the
        // comparisons below would match zeros.
        QVERIFY(expectedCG > 0.1);
        COMPARE_CLOSE(mass, expectedMass);
        COMPARE_CLOSE(cg, expectedCG);
    }

    void theFlightStartsAtTheLowestStageWithMotors()
    {
        SearchFixture fixture(2);
        // The list holds plain pointers and clear does not free them, so the loadouts are deleted
        // first.
        qDeleteAll(fixture.search->stage2Engines());
        fixture.search->stage2Engines().clear();
        QCOMPARE(fixture.sweep(0.05, 0.05, 0.01), 0);
        // Without motors in the lower stage the flight begins with block 2, the sustainer alone,
        // and not with the whole stack.
        QCOMPARE(fixture.flyingBlocks, (QVector<int>{2}));
        fixture.flyingBlocks.clear();
        QCOMPARE(fixture.run(), 0);
        for (int block : fixture.flyingBlocks)
            QCOMPARE(block, 2);
    }

    void theSearchFindsTheHighestApogee()
    {
        SearchFixture fixture(1);
        FixedUnits units(gramsAndFeet());
        QSignalSpy completed(fixture.search.get(), &OptimalMassSimulation::simulationCompleted);
        QSignalSpy terminated(fixture.search.get(), &OptimalMassSimulation::simulationTerminated);
        QCOMPARE(fixture.run(), 0);

        // With inner points near 42 g the bracket may be 0.001 * 0.084 kg wide at the end. The
        // check allows that and one percent more, about 0.085 g to either side.
        const double found = fixture.search->bestMass();
        // The golden section stops when its bracket is narrower than the tolerance times the sum of
        // its two inner points.
        QVERIFY2(std::fabs(found - 0.042) <= 2 * 0.001 * 0.042 * 1.01, qPrintable(QString::number(found, 'g', 10)));
        // The apogee has to belong to the mass reported, not merely lie close to the peak.
        COMPARE_CLOSE(fixture.search->bestAltitude(), peakedApogee(found));
        for (double x : fixture.flown)
            QVERIFY(x >= 0);
        QCOMPARE(completed.size(), fixture.flown.size());
        QCOMPARE(terminated.size(), 1);

        // Every flight is recorded, to 2 decimals, and counted in the file.
        const samplefile::Contents records = fixture.results();
        QVERIFY(records.readable);
        QCOMPARE(records.count, fixture.flown.size());
        QCOMPARE(fixture.search->count(), fixture.flown.size());
        for (int k = 0; k < records.count; ++k) {
            const double grams = fixture.flown[k] * 1000;
            // Rounding to 2 decimals moves a value by at most half of 0.01; the extra 1e-9 takes
            // up floating-point noise. A mass of 41.9967 g is stored as 42.00, off by 0.0033.
            QVERIFY(std::fabs(records.records[k][0] - grams) <= 0.005 + 1e-9);
            QCOMPARE(records.records[k][0], std::round(records.records[k][0] * 100) / 100);
            QVERIFY(std::fabs(records.records[k][1] - peakedApogee(fixture.flown[k]) * kFeetPerMetre) <= 0.005 + 1e-9);
        }
    }

    void aSearchWhereLighterIsAlwaysHigherSettlesOnNoMassAtAll()
    {
        SearchFixture fixture(1);
        // The apogee only falls with mass, so the best is at the edge, 300 m at 0.
        fixture.apogee = [](double x) { return 300 - 1000 * x; };
        QCOMPARE(fixture.run(), 0);
        QCOMPARE(fixture.search->bestMass(), 0.0);
        COMPARE_CLOSE(fixture.search->bestAltitude(), 300);
        for (double x : fixture.flown)
            QVERIFY2(x >= 0, qPrintable(QString::number(x)));
        // A bracket from 0 to b has inner points that add up to about b, and b is never below
        // 0.001 * b. The relative tolerance alone would not end the search here, so the number of
        // flights is bounded.
        QVERIFY2(fixture.flown.size() < 60, qPrintable(QString::number(fixture.flown.size())));
    }

    void aStopWhileBracketingEndsTheSearch()
    {
        SearchFixture fixture(1);
        // The second flight is the one cut short, which leaves the flight at mass 0 as the only
        // whole one.
        fixture.stopAt = 2;
        QSignalSpy terminated(fixture.search.get(), &OptimalMassSimulation::simulationTerminated);
        QCOMPARE(fixture.run(), 0);
        // The masses 0 and three times the structure; the bracket then turns towards 0, which has flown.
        QCOMPARE(fixture.flown.size(), 2);
        QCOMPARE(fixture.search->bestMass(), 0.0);
        // The curve gives 300 - 20000 * 0.001764 = 264.72 m at mass 0.
        COMPARE_CLOSE(fixture.search->bestAltitude(), peakedApogee(0));
        QCOMPARE(terminated.size(), 1);
        QVERIFY(!fixture.search->isRunning());
    }

    // The stop cuts the sixth flight: the search flies no more and keeps the best of the five before.
    void aStopLaterEndsTheSearchWithItsBestWholeFlight()
    {
        SearchFixture fixture(1);
        fixture.stopAt = 6;
        QCOMPARE(fixture.run(), 0);
        QCOMPARE(fixture.flown.size(), 6);
        QCOMPARE(fixture.search->count(), 5);
        // The search flies mass 0 first, so starting the comparison there adds no mass that was
        // not flown.
        double bestMass = 0;
        for (int i = 0; i < 5; ++i)
            if (peakedApogee(fixture.flown[i]) > peakedApogee(bestMass))
                bestMass = fixture.flown[i];
        // Rules out a best mass that was never moved from its starting value of 0.
        QVERIFY(bestMass > 0);
        COMPARE_CLOSE(fixture.search->bestMass(), bestMass);
        COMPARE_CLOSE(fixture.search->bestAltitude(), peakedApogee(bestMass));
    }

    void aFailingPreparationFliesNothing_data()
    {
        QTest::addColumn<bool>("sweep");
        QTest::newRow("sweep") << true;
        QTest::newRow("search") << false;
    }

    void aFailingPreparationFliesNothing()
    {
        QFETCH(bool, sweep);
        ScriptedPrompts prompts;
        SearchFixture fixture(1);
        // The motor database is replaced by an empty one after the search was made; context()
        // picks it up on the next call, and preparation cannot find the motor.
        fixture.flight.motors = std::make_unique<CEngineDatabase>();
        QSignalSpy started(fixture.search.get(), &OptimalMassSimulation::simulationStarted);
        QSignalSpy terminated(fixture.search.get(), &OptimalMassSimulation::simulationTerminated);
        const int result = sweep ? fixture.sweep(0, 0.1, 0.01) : fixture.run();
        QCOMPARE(result, int(CSimulation::MotorNotFound));
        QVERIFY(fixture.flown.isEmpty());
        // Started and terminated are sent even though nothing flies, so a listener that waits for
        // the end is released.
        QCOMPARE(started.size(), 1);
        QCOMPARE(terminated.size(), 1);
        QVERIFY(!fixture.search->isRunning());
    }

    void aDesignWithoutMotorsFliesNothing()
    {
        SearchFixture fixture(1);
        // The loadouts of the search are removed, not those of the design: the search flies its
        // own copies. The code returned is the same as for a motor the database lacks.
        qDeleteAll(fixture.search->stage3Engines());
        fixture.search->stage3Engines().clear();
        QCOMPARE(fixture.run(), int(CSimulation::MotorNotFound));
        QVERIFY(fixture.flown.isEmpty());
        QCOMPARE(fixture.sweep(0, 0.1, 0.01), int(CSimulation::MotorNotFound));
        QVERIFY(fixture.flown.isEmpty());
    }

    void theDesignAndTheSourceStayAsTheyWere()
    {
        SearchFixture fixture(2);
        const double massBefore = fixture.flight.rocket.calculatedMass(2, MassUnit::Gram);
        const int loadoutsBefore = fixture.flight.simulation->stage3Engines().size();
        QCOMPARE(fixture.run(), 0);
        QCOMPARE(fixture.sweep(0, 0.05, 0.01), 0);
        // Asks the rocket to work its mass out again, so that the comparison does not rest on a
        // value stored before the runs.
        fixture.flight.rocket.setRecalculate(true);
        QCOMPARE(fixture.flight.rocket.calculatedMass(2, MassUnit::Gram), massBefore);
        QCOMPARE(fixture.flight.simulation->stage3Engines().size(), loadoutsBefore);
        // The source simulation was never prepared, so its block still holds 0; a search that
        // wrote into its source would show here.
        QCOMPARE(fixture.flight.simulation->stageBlock(2).liftoffMass, 0.0);
    }

    void resultsReadBackConvertToTheDisplayUnits()
    {
        SearchFixture fixture(1);
        SimulationDisplayUnits si;
        si.mass = MassUnit::Kilogram;
        si.altitude = LengthUnit::Meter;
        FixedUnits units(si);
        // Two masses are flown, 10.1 and 20.1 g, as the next would pass 30 g. The fourth decimal
        // matters: rounded to 3 decimals in kilograms, 0.0101 would come back as 10 g.
        QCOMPARE(fixture.sweep(0.0101, 0.03, 0.01), 0);
        int count = 0;
        // The records are read into memory first, in kilograms and metres, because the conversion
        // below is checked on these loaded samples.
        QVERIFY(fixture.search->allSamples(count, 100, SIM_DATA_File::ReleaseFirst));
        QCOMPARE(count, 2);
        // Changing the units alone leaves the loaded records as they are; convertResultUnits
        // brings them to the new ones. The second becomes 20.1 g and about 952.78 ft.
        units.units = gramsAndFeet();
        fixture.search->convertResultUnits();
        const SimulationSample *records = fixture.search->outputFiles().nominalSamples.records();
        for (int k = 0; k < 2; ++k) {
            const double x = 0.0101 + k * 0.01;
            // Rounded to 3 decimals.
            QVERIFY(std::fabs(records[k].slot[0] - x * 1000) <= 0.001);
            QVERIFY(std::fabs(records[k].slot[1] - peakedApogee(x) * kFeetPerMetre) <= 0.001);
        }
    }
};

ORVEX_TEST(TestOptimalMassSimulation)
#include "tst_OptimalMassSimulation.moc"
