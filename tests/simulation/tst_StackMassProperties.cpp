/*
 * Builds small rockets of one to three stages and checks the mass, balance point and moments of
 * inertia the simulation gives for each block against sums over lists of mass points. Blocks 0 to
 * 2 are stacks that run from that stage index up to the sustainer at 2, while blocks 3 and 4 are
 * the dropped boosters of stages 0 and 1. A flight has to be prepared before its blocks are read,
 * and the tests ignite motors by hand where the burn matters. Reference masses are in kilograms
 * and stations in metres, so motor data in grams is divided by 1000.
 */
#include "FlightFixture.h"
#include "StackReference.h"
#include "common/TestMain.h"
#include "motors/CEngineSet.h"

#include <QTest>

using namespace stackreference;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Outer diameter of the body in metres, the same for stacks and dropped boosters, so one value
// serves both the front diameter and the reference area checks.
constexpr double kBodyODM = 0.0416;

// The stack of block b as the check sees it: its parts and its motors at their masses.
QList<Point> stackAt(FlightFixture &flight, int block, const QList<double> &motorKg)
{
    // Entry 0 of motorKg belongs to the block's lowest stage, not to stage 0: for block 1, stage 2
    // reads entry 1. A list that is too short gives a motor of 0 kg, because QList::value()
    // returns a default value outside the range.
    QList<Point> points = structure(flight.rocket, block);
    for (int stageIndex = block; stageIndex <= 2; ++stageIndex)
        points.append(motorPoint(flight.rocket, stageIndex, motorKg.value(stageIndex - block)));
    return points;
}

QList<double> loadedMotors(int block)
{
    // One mass for each stage from the block up to the sustainer, in the order stackAt() reads
    // them: three entries for block 0, one for block 2.
    QList<double> kg;
    for (int stageIndex = block; stageIndex <= 2; ++stageIndex)
        kg.append(motorOf(stageIndex).loadedG / 1000);
    return kg;
}

void igniteMotors(SimulationStage &block)
{
    // Reaches the motors of this one block, so a stack whose upper motors must also be lit needs a
    // call for each block. The tests call it after prepare().
    for (CEngineSet *loadout : block.motors())
        loadout->engine().ignite();
}

} // namespace

class TestStackMassProperties : public QObject
{
    Q_OBJECT
private slots:
    void stackBlocksHoldTheStacksMassAndBalance_data()
    {
        // With the sustainer fixed at index 2, the lowest block of a design is 3 minus its number
        // of stages: 2 for one stage, 1 for two and 0 for three.
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("block");
        QTest::newRow("one stage") << 1 << 2;
        QTest::newRow("two stages, both") << 2 << 1;
        QTest::newRow("two stages, sustainer") << 2 << 2;
        QTest::newRow("three stages, all") << 3 << 0;
        QTest::newRow("three stages, upper two") << 3 << 1;
        QTest::newRow("three stages, sustainer") << 3 << 2;
    }

    void stackBlocksHoldTheStacksMassAndBalance()
    {
        QFETCH(int, stages);
        QFETCH(int, block);
        FlightFixture flight(stages);
        // A failed QCOMPARE leaves the test function, so no block is read after a preparation that
        // did not return 0.
        QCOMPARE(flight.prepare(), 0);
        const SimulationStage &stage = flight.block(block);

        const QList<Point> parts = structure(flight.rocket, block);
        COMPARE_CLOSE(stage.structureMass, mass(parts));
        COMPARE_CLOSE(stage.structureCG, cg(parts));
        // motorMass and burntMotorMass cover the block's own lowest stage, whereas stackMotorMass
        // sums the motors of each stage the block carries. The two sums agree only where the block
        // is the sustainer alone.
        COMPARE_CLOSE(stage.motorMass, motorOf(block).loadedG / 1000);
        double stackMotorsKg = 0;
        for (double kg : loadedMotors(block))
            stackMotorsKg += kg;
        COMPARE_CLOSE(stage.stackMotorMass, stackMotorsKg);
        COMPARE_CLOSE(stage.burntMotorMass, (motorOf(block).loadedG - motorOf(block).propellantG) / 1000);

        const QList<Point> stack = stackAt(flight, block, loadedMotors(block));
        COMPARE_CLOSE(stage.liftoffMass, mass(stack));
        double cgM = 0;
        // Nothing has been ignited and the time is 0, so the mass term has to equal the lift-off
        // mass with full motors.
        COMPARE_CLOSE(flight.simulation->stageMassTerm(block, 0, &cgM), mass(stack));
        COMPARE_CLOSE(cgM, cg(stack));

        COMPARE_CLOSE(stage.referenceArea, kPi * kBodyODM * kBodyODM / 4);
        COMPARE_CLOSE(stage.frontDiameter, kBodyODM);
        // Body lengths by stage index. The 0.100 m at the front counts once whatever the block, so
        // block 1 is 0.100 + 0.250 + 0.300 = 0.650 m long and block 0 is 0.850 m.
        const double bodiesM[] = {0.200, 0.250, 0.300};
        double lengthM = 0.100;
        for (int stageIndex = block; stageIndex <= 2; ++stageIndex)
            lengthM += bodiesM[stageIndex];
        COMPARE_CLOSE(stage.stackLength, lengthM);
        QCOMPARE(stage.frontStation, 0.0);
    }

    void massTermFollowsTheBurnAfterTheIgnitionDelay_data()
    {
        // burningFor is the time since ignition, never below 0: with a delay of 0.5 s, t = 1.3
        // gives 0.8 and t = 0.3 gives 0.
        QTest::addColumn<double>("ignitionDelay");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("burningFor");
        QTest::newRow("at ignition") << 0.0 << 0.0 << 0.0;
        QTest::newRow("half way") << 0.0 << 1.0 << 1.0;
        QTest::newRow("burnt out") << 0.0 << 5.0 << 5.0;
        QTest::newRow("before a delayed ignition") << 0.5 << 0.3 << 0.0;
        QTest::newRow("after a delayed ignition") << 0.5 << 1.3 << 0.8;
    }

    void massTermFollowsTheBurnAfterTheIgnitionDelay()
    {
        QFETCH(double, ignitionDelay);
        QFETCH(double, t);
        QFETCH(double, burningFor);
        FlightFixture flight(2);
        // The delay is set before prepare(), so the prepared block already reflects it.
        flight.simulation->stage2Engines().first()->setIgnitionDelay(ignitionDelay);
        QCOMPARE(flight.prepare(), 0);
        igniteMotors(flight.block(1));

        // The sustainer's motor stays loaded while the block's own burns.
        const QList<Point> stack =
            stackAt(flight, 1, {burningMotorKg(motorOf(1), burningFor), motorOf(2).loadedG / 1000});
        double cgM = 0;
        COMPARE_CLOSE(flight.simulation->stageMassTerm(1, t, &cgM), mass(stack));
        COMPARE_CLOSE(cgM, cg(stack));
    }

    void aMotorThatMisfiresKeepsItsPropellant()
    {
        FlightFixture flight(1);
        QCOMPARE(flight.prepare(), 0);
        CEngineSet &flown = *flight.block(2).motors().first();
        flown.engine().ignite();
        // The motor is ignited and then marked as a misfire, so at 1.0 s its mass would have
        // dropped if the mark were ignored. The expected stack therefore uses the loaded mass.
        flown.setMisfires(true);
        const QList<Point> stack = stackAt(flight, 2, loadedMotors(2));
        double cgM = 0;
        COMPARE_CLOSE(flight.simulation->stageMassTerm(2, 1.0, &cgM), mass(stack));
        COMPARE_CLOSE(cgM, cg(stack));
    }

    void momentsOfInertiaSumTheStackByTheParallelAxisTheorem_data()
    {
        // curStage is the stage in flight, t the time handed to the simulation, and x the station
        // in metres about which the longitudinal moment is taken.
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("curStage");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("x");
        QTest::newRow("one stage at lift-off, about 0.25 m") << 1 << 2 << 2 << 0.0 << 0.25;
        QTest::newRow("one stage burning, about the nose") << 1 << 2 << 2 << 0.8 << 0.0;
        QTest::newRow("two stages burning") << 2 << 1 << 1 << 1.2 << 0.4;
        QTest::newRow("two stages, sustainer alone") << 2 << 2 << 2 << 0.4 << 0.3;
        QTest::newRow("three stages burning") << 3 << 0 << 0 << 1.0 << 0.5;
        // A block above the current stage counts every motor at its mass at time 0.
        QTest::newRow("three stages, a block above the current") << 3 << 1 << 0 << 1.0 << 0.5;
    }

    void momentsOfInertiaSumTheStackByTheParallelAxisTheorem()
    {
        QFETCH(int, stages);
        QFETCH(int, block);
        QFETCH(int, curStage);
        QFETCH(double, t);
        QFETCH(double, x);
        FlightFixture flight(stages);
        QCOMPARE(flight.prepare(), 0);
        flight.simulation->setCurStage(curStage);
        // Motors of the upper stages are lit too, so the result shows that the current stage, not
        // the ignition state, decides which motor loses mass.
        for (int b = block; b <= 2; ++b)
            igniteMotors(flight.block(b));

        QList<double> motorKg;
        // Only the motor of the current stage is taken at time t. For block 0 with curStage 0 and
        // t = 1.0, motor 0 has burnt for 1 s and motors 1 and 2 stand at time 0; for block 1 with
        // curStage 0, both of its motors stand at time 0.
        for (int stageIndex = block; stageIndex <= 2; ++stageIndex)
            motorKg.append(burningMotorKg(motorOf(stageIndex), stageIndex == curStage ? t : 0));
        const QList<Point> stack = stackAt(flight, block, motorKg);
        COMPARE_CLOSE(flight.simulation->longitudinalMomentOfInertia(block, t, x), transverseInertia(stack, x));
        COMPARE_CLOSE(flight.simulation->radialMomentOfInertia(block, t), axialInertia(stack));
    }

    void motorsCountAsSolidCylinders()
    {
        // An 18 x 70 mm motor of 24 g about its own CG: m (3 r^2 + L^2) / 12 and m r^2 / 2.
        FlightFixture flight(1);
        QCOMPARE(flight.prepare(), 0);
        const QList<Point> parts = structure(flight.rocket, 2);
        // Taking the moment about the motor's own station makes its parallel-axis term vanish, so
        // only its moment about its own centre is added to the parts: 0.024 * (0.000243 + 0.0049)
        // / 12, about 1.03e-5 kg m².
        const double motorX = motorStation(flight.rocket, 2);
        const double motorTransverse = 0.024 * (3 * 0.009 * 0.009 + 0.07 * 0.07) / 12;
        const double motorAxial = 0.024 * 0.009 * 0.009 / 2;
        COMPARE_CLOSE(flight.simulation->longitudinalMomentOfInertia(2, 0, motorX),
                      transverseInertia(parts, motorX) + motorTransverse);
        COMPARE_CLOSE(flight.simulation->radialMomentOfInertia(2, 0), axialInertia(parts) + motorAxial);
    }

    void droppedBoostersCarryTheirBurntOutMotorsFromTheirOwnFront_data()
    {
        // Each front is the length ahead of the booster: 0.100 + 0.300 = 0.400 m for stage 1, and
        // 0.250 m more, 0.650 m, for stage 0.
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("stageIndex");
        QTest::addColumn<double>("frontM");
        QTest::addColumn<double>("lengthM");
        QTest::newRow("booster 1") << 3 << 0 << 0.650 << 0.200;
        QTest::newRow("booster 2") << 4 << 1 << 0.400 << 0.250;
    }

    void droppedBoostersCarryTheirBurntOutMotorsFromTheirOwnFront()
    {
        QFETCH(int, block);
        QFETCH(int, stageIndex);
        QFETCH(double, frontM);
        QFETCH(double, lengthM);
        FlightFixture flight(3);
        QCOMPARE(flight.prepare(), 0);
        const SimulationStage &booster = flight.block(block);

        QList<Point> parts;
        addParts(flight.rocket.stagePartsByIndex(stageIndex), parts);
        const flightdesigns::Motor &motor = motorOf(stageIndex);
        const double burntKg = (motor.loadedG - motor.propellantG) / 1000;
        // Two lists are kept because structureMass leaves the motor out, while liftoffMass and
        // structureCG include it burnt out.
        QList<Point> withMotor = parts;
        withMotor.append(motorPoint(flight.rocket, stageIndex, burntKg));

        COMPARE_CLOSE(booster.frontStation, frontM);
        COMPARE_CLOSE(booster.structureMass, mass(parts));
        COMPARE_CLOSE(booster.stackMotorMass, burntKg);
        COMPARE_CLOSE(booster.liftoffMass, mass(withMotor));
        // The reference points are measured from the rocket's nose, so frontM is taken off to
        // count from the booster's own front.
        COMPARE_CLOSE(booster.structureCG, cg(withMotor) - frontM);
        COMPARE_CLOSE(booster.stackLength, lengthM);
        COMPARE_CLOSE(booster.frontDiameter, kBodyODM);
        COMPARE_CLOSE(booster.referenceArea, kPi * kBodyODM * kBodyODM / 4);
        QCOMPARE(booster.separationTime(), SimulationStage::NoSeparation);

        // The motors of the stage's stack block are lit, yet the booster's mass must not change
        // with time: 0, 1 and 10 s all give the burnt-out motor.
        igniteMotors(flight.block(stageIndex));
        for (double t : {0.0, 1.0, 10.0}) {
            double cgM = 0;
            COMPARE_CLOSE(flight.simulation->stageMassTerm(block, t, &cgM), mass(withMotor));
            COMPARE_CLOSE(cgM, cg(withMotor) - frontM);
        }
        // Its part list is empty: the moments come from the burnt-out motor alone.
        QVERIFY(booster.stageParts.isEmpty());
        const QList<Point> motorOnly = {motorPoint(flight.rocket, stageIndex, burntKg)};
        // Here the motor's point keeps its station from the nose, with no frontM taken off, so 0.5
        // is a station on the whole rocket.
        COMPARE_CLOSE(flight.simulation->longitudinalMomentOfInertia(block, 1, 0.5), transverseInertia(motorOnly, 0.5));
        COMPARE_CLOSE(flight.simulation->radialMomentOfInertia(block, 1), axialInertia(motorOnly));
    }

    void anEmptyStackLeavesTheCentreOfGravityAsItWas()
    {
        CSimulation simulation;
        // An arbitrary value that is not 0, so any write to it would show. Callers get a mass of 0
        // with the balance point untouched, and have to look at the mass before they use the
        // balance point.
        double cgM = 1.25;
        QCOMPARE(simulation.stageMassTerm(2, 0, &cgM), 0.0);
        QCOMPARE(cgM, 1.25);
        QCOMPARE(simulation.longitudinalMomentOfInertia(2, 0, 0.3), 0.0);
        QCOMPARE(simulation.radialMomentOfInertia(2, 0), 0.0);
    }
};

// The generated moc source comes after the class because Q_OBJECT stands in a source file here,
// and that source needs the full class definition.
ORVEX_TEST(TestStackMassProperties)
#include "tst_StackMassProperties.moc"
