/*
 * Checks how the flight engine handles staging, recovery devices, landings and pod releases. Two
 * tests call separateBodies and deployRecoveryDevice directly on hand-made bodies and read the
 * changed state and tables. The others bind a still-day rocket to an engine, run it, and compare
 * the simulation's results with the recorder's samples, its landing records and the simProgress
 * signals. Where two flights are run, index 0 is the nominal one and index 1 a perturbed one.
 * Recorders belong to their engine, so the tests read them only while that engine lives.
 */
#include "common/TestMain.h"
#include "sim6dof/FlightEvents.h"
#include "sim6dof/KernelGeodesy.h"
#include "simulation/CSimulation.h"
#include "tests/sim6dof/FlightFixtures.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace flightfixture;

namespace {

// The length and centre of gravity are in calibers, multiples of kDiameterM. The table is cleared
// first so that its single point alone sets the centre of gravity.
StageBody stageBody(int stageIndex, double massKg, double lengthCal, double cgCal)
{
    StageBody stage;
    stage.stageIndex = stageIndex;
    stage.body = kernelfixture::uprightBody(kLatitudeDeg, kLongitudeDeg, 1500);
    FlightBody &body = stage.body;
    body.state.massKg = massKg;
    body.referenceDiameterM = kDiameterM;
    body.referenceAreaM2 = circleArea(kDiameterM);
    body.bodyLengthCal = lengthCal;
    body.cgTable.clear();
    body.cgTable.appendPoint(0, cgCal);
    return stage;
}

// The tolerance is absolute while |b| is at most 1 and relative to b above that: at the default, b
// = 0.11 allows 1e-12 and b = 15 allows 1.5e-11. The expected value therefore belongs in b. A NaN
// compares false and fails the check.
bool nearly(double a, double b, double tolerance = 1e-12)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// The landing times of the bodies of a flight, in landing order.
struct Landings
{
    QVector<double> timesS;
};

// Two stages bound by hand: a stack of the second stage with its E motor and the sustainer with its
// D motor, staging 1.8 s after lift-off.
struct TwoStages
{
    // Members are initialised in the order of their declaration, and the binding is built from
    // both curves, so the curves must stay above it.
    ThrustCurve booster = motorE().curve();
    ThrustCurve sustainer = motorD().curve();
    FlightBinding binding = twoStageBinding(booster, sustainer);

    // An interval of 0 selects the adaptive step; a test that wants a fixed one overwrites it
    // before binding.
    TwoStages() { binding.settings.sampleIntervalS = 0; }
};

// A simulation that keeps what the engine hands over when a pod leaves, and flies the pod on from
// there with an engine of its own.
class PodSimulation : public CSimulation
{
public:
    // The engine calls this in the middle of its run. The pod's whole flight runs inside the call,
    // so the parent still stands at the moment of release while the pod takes over its state.
    int releasePod(CSimulationDroppedItem *item) override
    {
        ++releases;
        parentTimeS = parent->flightTime();
        parentPositionM = parent->body(parent->currentBody()).body.state.positionM;
        // Read before the parent gives up the pod's mass; the test subtracts the pod's 0.02 kg
        // from it to predict the next sample.
        massBeforeKg = parent->body(parent->currentBody()).body.state.massKg;
        dropItems().append(item);
        // A later flight's release is counted and its item kept, but no second pod is flown:
        // podStates and podRecorder describe one flight only.
        if (releases > 1)
            return 0;
        // The continuation is marked twice, here on the pod's simulation and below in the settings
        // of its binding.
        podSimulation.definition().continuedFlight = true;
        podEngine.continueFlightFrom(*parent);
        FlightBinding binding = stillDayBinding();
        binding.settings.continuedFlight = true;
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        binding.settings.outputAtMaxRes = true;
        // Without a thrust curve the pod flies unpowered. Its 0.02 kg matches the massKg of the
        // pod drop in the test.
        binding.bodies[0] = pointMassBody(0.02, 1.0, nullptr, motorE());
        binding.bodyCount = 1;
        auto recorder = std::make_unique<RecordingRecorder>();
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty; it
        // stays usable through podEngine, the new owner.
        podRecorder = recorder.get();
        podEngine.setRecorder(std::move(recorder));
        podEngine.bind(&podSimulation, binding);
        // The spy is local and dies with this call, so the states are copied to podStates for the
        // test to read afterwards.
        QSignalSpy progress(&podEngine, &CFlightEngine::simProgress);
        podEngine.run(1);
        for (const QList<QVariant> &arguments : progress)
            podStates.append(arguments.at(0).toInt());
        return 0;
    }

    // Must be set before the parent engine runs, as releasePod dereferences it without a check.
    ox6dof_Controller *parent = nullptr;
    int releases = 0;
    double parentTimeS = 0;
    Vector3 parentPositionM;
    double massBeforeKg = 0;
    CSimulation podSimulation;
    ox6dof_Controller podEngine;
    RecordingRecorder *podRecorder = nullptr;
    QList<int> podStates;
};

} // namespace

class TestFlightEvents : public QObject
{
    Q_OBJECT

    static QVector<double> landingTimes(ox6dof_Controller &engine, int flights)
    {
        // Collects the engine's clock at each landing signal. The times of all the flights run go
        // into one list, each counted on its own flight's clock, so a later flight's entries can
        // be smaller than those before them.
        QVector<double> times;
        QMetaObject::Connection connection =
            connect(&engine, &CFlightEngine::simProgress, &engine, [&engine, &times](int state) {
                // State 32 is signalled once for each body that comes down, not once per flight.
                if (state == 32)
                    times.append(engine.flightTime());
            });
        engine.run(flights);
        // The lambda holds a reference to the local list, so the connection must not outlive this
        // function.
        disconnect(connection);
        return times;
    }

private slots:
    void separationMakesTheSpentStageATumblingTube()
    {
        // The stack's figures include the upper stage. Taking 0.09 kg and 15 calibers from 0.2 kg
        // and 25 calibers leaves a spent tube of 0.11 kg and 10 calibers, with its centre of
        // gravity at the middle, 5.
        StageBody stack = stageBody(1, 0.2, 25, 12);
        // Speed, spin and roll are all nonzero, so that an upper stage that failed to take them
        // over would show.
        stack.body.state.velocityMs = stack.body.state.axisDirection * 80;
        stack.body.state.angularVelocityRadS = {0.1, 0.2, 0.3};
        stack.body.state.rollAngleDeg = 33;
        stack.body.finSets[0].finCount = 4;
        StageBody upper = stageBody(kSustainerStage, 0.09, 15, 6);
        FlightMotor motor;
        upper.body.addMotor(motor);
        // Kept from before the separation, because the upper stage's place is reckoned from the
        // centre of gravity of the whole stack.
        const Vector3 stackPositionM = stack.body.state.positionM;

        separateBodies(stack, upper, 2.5);

        const FlightBodyState &u = upper.body.state;
        // The upper body's centre of gravity lies (12 - 6) calibers forward of the stack's.
        QVERIFY(vectorLength(u.positionM - (stackPositionM + u.axisDirection * (6 * kDiameterM))) < 1e-9);
        // Compared with exactly zero: both bodies must leave with the same velocity and spin,
        // without rounding between them.
        QVERIFY(vectorLength(u.velocityMs - stack.body.state.velocityMs) == 0);
        QVERIFY(vectorLength(u.angularVelocityRadS - stack.body.state.angularVelocityRadS) == 0);
        QCOMPARE(u.rollAngleDeg, 33.0);
        QVERIFY(upper.active);
        QCOMPARE(upper.startTimeS, 2.5);
        QCOMPARE(upper.body.motors[0].ignitionTimeS, 2.5);

        const FlightBody &spent = stack.body;
        QVERIFY(spent.state.separated);
        QCOMPARE(stack.separationTimeS, 2.5);
        QVERIFY(nearly(spent.state.massKg, 0.11));
        QVERIFY(nearly(spent.bodyLengthCal, 10));
        QVERIFY(nearly(centerOfGravityNow(spent), 5));
        // A solid cylinder: m r²/2 about its axis, m (L²/12 + r²/4) across it.
        const double r = kDiameterM / 2;
        const double length = 10 * kDiameterM;
        QVERIFY(nearly(spent.inertiaXXKgM2, 0.11 * r * r / 2));
        QVERIFY(nearly(spent.inertiaYYKgM2, 0.11 * (length * length / 12 + r * r / 4)));
        QCOMPARE(spent.inertiaZZKgM2, spent.inertiaYYKgM2);
        // End-on the tube's drag coefficient is 0.8 at 0.5 and 1.1 at 1.3; turned 90 degrees it
        // gains 2.0, giving 2.8.
        QCOMPARE(lookupSinePower(spent.dragTable, 0.5, 0), 0.8);
        QVERIFY(nearly(lookupSinePower(spent.dragTable, 1.3, 0), 1.1));
        QVERIFY(nearly(lookupSinePower(spent.dragTable, 0.5, 90), 2.8));
        // The centre of pressure lies one caliber behind the centre of gravity at 5, and the fins
        // sit at the tail end, 10.
        QVERIFY(nearly(lookupQuadratic(spent.centerOfPressureTable, 0.7, 0), 6));
        QCOMPARE(spent.finSets[0].stationCal, 10.0);
    }

    void deployedDevicesAddTheirDragAreas()
    {
        StageBody stage = stageBody(kSustainerStage, 0.1, 15, 6);
        // The multiplier, offset, spin, tilt and fin cant start away from their neutral values, so
        // the checks after the deployment prove that each was reset.
        stage.body.dragMultiplier = 1.3;
        stage.body.centerOfPressureOffsetCal = 0.5;
        stage.body.state.angularVelocityRadS = {1, 1, 1};
        stage.body.state.axisDirection = vectorNormalised({1, 0.3, 0.2});
        stage.body.finSets[0].finCount = 3;
        stage.body.finSets[0].areaRatio = 0.4;
        stage.body.finSets[0].cantAngleDeg = 2;
        RecoveryDevice &drogue = stage.recoveryDevices[0];
        drogue.dragCoefficient = 0.8;
        drogue.diameterM = 0.5;
        RecoveryDevice &main = stage.recoveryDevices[1];
        main.dragCoefficient = 1.5;
        main.diameterM = 1.0;
        const double area = stage.body.referenceAreaM2;
        // Drag coefficient times canopy area, pi d²/4: about 0.157 m² for the drogue and 1.178 m²
        // for the main. The body's tables refer to its own reference area, hence the division by
        // area in the checks.
        const double drogueArea = 0.8 * M_PI * 0.25 / 4;
        const double mainArea = 1.5 * M_PI * 1.0 / 4;

        deployRecoveryDevice(stage, drogue, 12, 30);
        const FlightBody &body = stage.body;
        QVERIFY(body.state.recoveryDeployed);
        QCOMPARE(body.dragMultiplier, 1.0);
        QCOMPARE(body.centerOfPressureOffsetCal, 0.0);
        QVERIFY(nearly(lookupSinePower(body.dragTable, 0.5, 0), drogueArea / area));
        // At 1.5 the canopy's coefficient is twice that at 0.5.
        QVERIFY(nearly(lookupSinePower(body.dragTable, 1.5, 0), 2 * drogueArea / area));
        QVERIFY(nearly(lookupQuadratic(body.normalForceTable, 0.5, 0), drogueArea / area));
        // The centre of pressure moves to the body's end at 15 calibers, and the fins to twice
        // that length, 30.
        QVERIFY(nearly(lookupQuadratic(body.centerOfPressureTable, 0.5, 0), 15));
        QCOMPARE(body.finSets[0].stationCal, 30.0);
        QCOMPARE(body.finSets[0].cantAngleDeg, 0.0);
        QVERIFY(nearly(body.finSets[0].areaRatio, 2.0));
        const Vector3 up = kernelfixture::localFrame(kLatitudeDeg, kLongitudeDeg).up;
        // The body started tilted; under the canopy its axis points along the local vertical, with
        // the lateral axis square to it.
        QVERIFY(vectorLength(body.state.axisDirection - up) < 1e-6);
        QVERIFY(std::fabs(vectorDot(body.state.lateralAxis, up)) < 1e-6);
        QVERIFY(isZero(body.state.angularVelocityRadS));
        QVERIFY(drogue.deployed);
        QCOMPARE(drogue.deployTimeS, 12.0);
        QCOMPARE(drogue.deployVelocityMs, 30.0);

        // The main canopy opens later: both pull together.
        deployRecoveryDevice(stage, main, 20, 8);
        QVERIFY(nearly(lookupSinePower(body.dragTable, 0.5, 0), (drogueArea + mainArea) / area));
        // The drogue has both the lower slot and the earlier deployment time, so this holds
        // whichever of the two decides.
        QCOMPARE(firstDeployedDevice(stage), &drogue);
    }

    void twoStagesSeparateAndTheSpentStageLandsOnItsOwn()
    {
        TwoStages rocket;
        addApogeeParachute(rocket.binding.bodies[1], 0, 0.6, 21);
        Flight flight(rocket.binding);
        const CSimulation &simulation = flight.simulation;
        const QVector<double> landed = landingTimes(flight.engine, 1);

        const RecordingRecorder::Flight &nominal = flight.recorder->flights[0];
        QVERIFY(nominal.landings[0].landed);
        QVERIFY(nominal.landings[1].landed);
        QCOMPARE(landed.size(), 2);
        // The tumbling spent stage comes down first; the flight ends with the sustainer's landing.
        QVERIFY(landed[0] < landed[1]);
        // The run ends on a step, which may lie up to 0.1 s after the landing time itself.
        QVERIFY(nominal.endTimeS >= simulation.timeToLanding());
        QVERIFY(nominal.endTimeS - simulation.timeToLanding() <= 0.1);
        QVERIFY(std::fabs(simulation.timeToLanding() - landed[1]) < 1e-9);
        // Each kept its own apogee track: the spent second stage and the sustainer.
        QVERIFY(simulation.apogeeValue3() > 50);
        QVERIFY(simulation.altitudeAtApogee() > simulation.apogeeValue3());
        // The canopy opened at the apogee, at most one step after it.
        QVERIFY(simulation.finalState() == FlightFinalState::DeployedAfterApogee
                || simulation.finalState() == FlightFinalState::DeployedAtStandstill);
    }

    void theNominalFlightEndsWithTheSustainerAPerturbedOneWithTheLastBody()
    {
        TwoStages rocket;
        // The canopy goes on the spent stage, not the sustainer, to make the lower body land last.
        addApogeeParachute(rocket.binding.bodies[0], 0, 1.5, 12);
        Flight flight(rocket.binding);
        const CSimulation &simulation = flight.simulation;
        const RecordingRecorder &recorder = *flight.recorder;
        const QVector<double> landed = landingTimes(flight.engine, 2);

        // Nominal: the sustainer comes down ballistically while the spent stage still hangs under
        // its canopy.
        const RecordingRecorder::Flight &nominal = recorder.flights[0];
        QVERIFY(nominal.landings[1].landed);
        QVERIFY(!nominal.landings[0].landed);
        QCOMPARE(simulation.finalState(), int(FlightFinalState::Prang));
        // Perturbed: the flight goes on until the spent stage is down too.
        const RecordingRecorder::Flight &perturbed = recorder.flights[1];
        QVERIFY(perturbed.landings[0].landed);
        QVERIFY(perturbed.landings[1].landed);
        // One landing from the nominal flight, then two from the perturbed one: landed[1] is its
        // sustainer and landed[2] its spent stage.
        QCOMPARE(landed.size(), 3);
        QVERIFY(landed[2] > landed[1]);
        QVERIFY(perturbed.endTimeS > nominal.endTimeS + 10);
    }

    void aStackThatLandsBeforeStagingCarriesItsUpperStageDown()
    {
        TwoStages rocket;
        // A blank trigger never fires, so the stages stay together to the ground.
        setTrigger(rocket.binding.bodies[0].stagingTrigger, "---", "   ", 0);
        Flight flight(rocket.binding);
        QCOMPARE(flight.engine.run(2), 0);
        for (const RecordingRecorder::Flight &each : qAsConst(flight.recorder->flights)) {
            QVERIFY(each.landings[0].landed);
            QVERIFY(each.landings[1].landed);
            // Equal without tolerance: the upper stage's landing is the stack's own, not one flown
            // separately.
            QCOMPARE(each.landings[1].latitudeDeg, each.landings[0].latitudeDeg);
            QCOMPARE(each.landings[1].distanceM, each.landings[0].distanceM);
            QVERIFY(each.endTimeS < 60);
        }
    }

    // The sustainer, the second body once the stages separate, made so draggy that its drag damps
    // its speed within a step: its adaptive steps are cut to its drag as those of the first body
    // are, and its climb and fall agree with the same flight on a 1 ms fixed step within 1e-4.
    void aDraggyUpperStageFliesAsAFineStepFliesIt_data()
    {
        QTest::addColumn<double>("dragCoefficient");
        QTest::newRow("Cd 60") << 60.0;
        QTest::newRow("Cd 100") << 100.0;
    }
    void aDraggyUpperStageFliesAsAFineStepFliesIt()
    {
        QFETCH(double, dragCoefficient);
        double topM[2] = {};
        double landedS[2] = {};
        // Index 0 is the adaptive step and index 1 the 1 ms reference, in topM and landedS as
        // well.
        const double stepsS[2] = {0, 0.001};
        for (int i = 0; i < 2; ++i) {
            TwoStages rocket;
            rocket.binding.settings.sampleIntervalS = stepsS[i];
            rocket.binding.settings.calculationFlags = FlightCalculation::RecordSamples;
            rocket.binding.settings.outputAtMaxRes = true;
            rocket.binding.bodies[1].body.dragTable.clear();
            // A single point after the clear makes the drag coefficient the same throughout the
            // flight.
            rocket.binding.bodies[1].body.dragTable.appendPoint(0, dragCoefficient, 0, 0);
            Flight flight(rocket.binding);
            QCOMPARE(flight.engine.run(1), 0);
            QVERIFY(flight.recorder->flights[0].landings[1].landed);
            // The recorder's samples are the sustainer's once it has left the spent stage.
            for (const Step &step : qAsConst(flight.recorder->steps))
                topM[i] = std::max(topM[i], step.altitudeM);
            // The nominal flight ends with the sustainer's landing, so its last sample gives the
            // landing time.
            landedS[i] = flight.recorder->steps.last().timeS;
        }
        // The tolerance is relative here: a top of 20 m may differ by 2 mm.
        QVERIFY2(nearly(topM[0], topM[1], 1e-4), qPrintable(QStringLiteral("%1 m, %2 m").arg(topM[0]).arg(topM[1])));
        QVERIFY2(nearly(landedS[0], landedS[1], 1e-4),
                 qPrintable(QStringLiteral("%1 s, %2 s").arg(landedS[0]).arg(landedS[1])));
    }

    void aPodLeavesAndFliesOnFromWhereItLeft()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = stillDayBinding();
        binding.bodies[0] = pointMassBody(0.14, 0.5, &curve, motorE());
        // The increment picks the free slot and counts it in one step; a drop filled in without
        // raising podDropCount would not be counted.
        PodDrop &drop = binding.bodies[0].podDrops[binding.bodies[0].podDropCount++];
        drop.podSerial = 77;
        drop.scheduledBodyTimeS = 1.0;
        drop.massKg = 0.02;
        binding.bodyCount = 1;
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        binding.settings.outputAtMaxRes = true;

        PodSimulation simulation;
        ox6dof_Controller engine;
        simulation.parent = &engine;
        auto owned = std::make_unique<RecordingRecorder>();
        // The reference is bound before the move and stays valid, since the move hands over
        // ownership and leaves the recorder in place.
        RecordingRecorder &recorder = *owned;
        engine.setRecorder(std::move(owned));
        engine.bind(&simulation, binding);
        QCOMPARE(engine.run(2), 0);

        // Every flight releases it; only the nominal one closes its output files for the pod.
        QCOMPARE(simulation.releases, 2);
        QCOMPARE(recorder.dropWrites, 1);
        QCOMPARE(simulation.dropItems().size(), 2);
        const CSimulationDroppedItem *item = simulation.dropItems().first();
        QCOMPARE(item->itemType(), CSimulationDroppedItem::PodRelease);
        QCOMPARE(item->partSerialNo(), 77);
        QCOMPARE(item->stageTimeToEject(), 1.0);
        // The release comes on the first step at or after the scheduled 1.0 s, so it may be about
        // one millisecond late, never early.
        QVERIFY(item->dropTime() >= 1.0 && item->dropTime() < 1.0011);
        // The rocket flies on without the pod's mass.
        double massAfterKg = 0;
        // The zero test keeps only the first nominal sample after the release. The motor is still
        // burning then, and the 1e-4 kg tolerance covers the propellant used in between.
        for (const Step &step : qAsConst(recorder.steps))
            if (step.runIndex == 0 && step.timeS > simulation.parentTimeS && massAfterKg == 0)
                massAfterKg = step.massKg;
        QVERIFY(std::fabs(simulation.massBeforeKg - 0.02 - massAfterKg) < 1e-4);

        // The pod's flight starts where and when the rocket left it, past the guide and the apogee.
        QVERIFY(!simulation.podStates.contains(2));
        QVERIFY(!simulation.podStates.contains(4));
        QVERIFY(!simulation.podStates.contains(8));
        QCOMPARE(simulation.podStates.last(), 32);
        QVERIFY(!simulation.podSimulation.haveLiftoff());
        QVERIFY(!simulation.podSimulation.offLaunchGuide());
        const Step &podStart = simulation.podRecorder->steps.first();
        // The times must match exactly: the pod takes over the parent's clock instead of starting
        // from zero.
        QCOMPARE(podStart.timeS, simulation.parentTimeS);
        QVERIFY(vectorLength(podStart.positionM - simulation.parentPositionM) < 1e-9);
        QVERIFY(simulation.podRecorder->flights[0].landings[0].landed);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included after it.
ORVEX_TEST(TestFlightEvents)
#include "tst_FlightEvents.moc"
