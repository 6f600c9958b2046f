#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace designflight;

// How a flight's apogee, peaks and end are told: the sustainer's apogee among stages that peak later,
// a rocket that stays on its guide, the peak at a canopy's opening.
namespace {

// The samples of the rocket (as RecordingRecorder keeps them) and, apart, those of the spent stages.
class StagedRecorder : public RecordingRecorder
{
public:
    struct SpentSample
    {
        int body;
        double timeS;
        double altitudeM;
    };

    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override
    {
        const int result = RecordingRecorder::writeSamples(engine, conditions, final, drop);
        if (drop)
            return result;
        for (int k = 0; k < engine.bodyCount(); ++k) {
            const StageBody &stage = engine.body(k);
            if (stage.active && stage.body.state.separated)
                spent.append({k, engine.flightTime(),
                              altitudeOf(stage.body.state.positionM) - conditions.landingAltitudeM});
        }
        return result;
    }

    QVector<SpentSample> spent;
};

// What a staged flight told of its apogee, and where the samples put the tops of its bodies.
struct StagedFlight
{
    bool flown = false;
    Step sustainerTop{}; // the rocket's highest sample once the sustainer flies alone
    double spentTopS = -1;              // the time of the highest sample of a spent stage
    double timeToApogeeS = 0;
    double optimalDelayS = 0;
    double timeToBurnoutS = 0;
    double altitudeAtApogeeM = 0;
    double expectedBurnoutS = 0; // the sustainer's burnout, from its ignition and its motor's curve
};

void readApogees(StagedFlight &flight, const StagedRecorder &recorder, const CSimulation &s, double sustainerFromS)
{
    for (const Step &step : recorder.steps)
        if (step.runIndex == 0 && step.timeS >= sustainerFromS
            && (!flight.flown || step.altitudeM > flight.sustainerTop.altitudeM)) {
            flight.sustainerTop = step;
            flight.flown = true;
        }
    double spentTopM = -1;
    for (const StagedRecorder::SpentSample &sample : recorder.spent)
        if (sample.altitudeM > spentTopM) {
            spentTopM = sample.altitudeM;
            flight.spentTopS = sample.timeS;
        }
    flight.timeToApogeeS = s.timeToApogee();
    flight.optimalDelayS = s.optimalDelay();
    flight.timeToBurnoutS = s.timeToBurnout();
    flight.altitudeAtApogeeM = s.altitudeAtApogee();
}

// A heavy booster on a motor of 60 N lifts a light stage of much drag, alone (the sustainer, its
// own motor of 0.1 s lit as the booster leaves at 1.6 s) or on a heavy middle stage without a motor
// that leaves 0.2 s later (the sustainer's motor then lights 3 s after that, an air start once it
// is falling, too weak to lift it again). Either way the sustainer soon stops, while the heavy
// stage below it coasts on high above it.
MotorCurve heavyLift()
{
    return {{0.05, 1.5, 1.55}, {60.0, 60.0, 0.0}, 0.08};
}
MotorCurve puff()
{
    return {{0.05, 0.1}, {2.0, 0.0}, 0.0005};
}
constexpr double kBoosterSeparationS = 1.6;
constexpr double kMiddleSeparationS = 1.8;
constexpr double kAirStartS = 3.0;

struct StagedBinding
{
    explicit StagedBinding(bool middleStage)
    {
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = 0.005;
        binding.settings.outputAtMaxRes = true;
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        StageBody *bodies = binding.bodies;
        int k = 0;
        if (middleStage) {
            bodies[k] = pointMassBody(1.3, 0.5, &boosterCurve, heavyLift(), 0);
            setTrigger(bodies[k++].stagingTrigger, "T++", ">  ", kBoosterSeparationS);
            bodies[k] = pointMassBody(0.85, 0.5, nullptr, MotorCurve(), 1);
            setTrigger(bodies[k++].stagingTrigger, "T++", ">  ", kMiddleSeparationS);
        } else {
            bodies[k] = pointMassBody(1.05, 0.5, &boosterCurve, heavyLift(), 1);
            setTrigger(bodies[k++].stagingTrigger, "T++", ">  ", kBoosterSeparationS);
        }
        bodies[k] = pointMassBody(0.05, 2.0, &sustainerCurve, puff(), kSustainerStage);
        if (middleStage) {
            bodies[k].body.motors[0].ignitionDelayS = kAirStartS;
            bodies[k].burnTimeS += kAirStartS;
        }
        binding.bodyCount = k + 1;
        // Each lower body is the stack above it too: its centre of gravity lies further back.
        for (int i = 0; i < binding.bodyCount; ++i) {
            bodies[i].body.bodyLengthCal = 10 * (binding.bodyCount - i) + 5;
            bodies[i].body.cgTable.clear();
            bodies[i].body.cgTable.appendPoint(0, bodies[i].body.bodyLengthCal / 2);
        }
        sustainerBurnoutS = (middleStage ? kMiddleSeparationS + kAirStartS : kBoosterSeparationS) + puff().burnTimeS();
        sustainerAloneFromS = middleStage ? kMiddleSeparationS : kBoosterSeparationS;
        engine.setRecorder(std::unique_ptr<StagedRecorder>(recorder));
        engine.bind(&simulation, binding);
    }

    const ThrustCurve boosterCurve = heavyLift().curve();
    const ThrustCurve sustainerCurve = puff().curve();
    StagedRecorder *recorder = new StagedRecorder; // owned by the engine
    CSimulation simulation;
    ox6dof_Controller engine;
    double sustainerBurnoutS = 0; // from its ignition and its motor's curve
    double sustainerAloneFromS = 0;
};

StagedFlight flyStaged(bool middleStage)
{
    StagedFlight flight;
    StagedBinding staged(middleStage);
    if (staged.engine.run(1) != 0)
        return flight;
    flight.expectedBurnoutS = staged.sustainerBurnoutS;
    readApogees(flight, *staged.recorder, staged.simulation, staged.sustainerAloneFromS);
    return flight;
}

// The samples the output schedule asks for from the start of a flight to its end, on a clock of
// 1 ms, and the final record: every 0.1 s in the first second, every 0.2 s up to 10 s, every 0.5 s
// up to 100 s and at each new whole second.
int scheduledSamples(double endS)
{
    constexpr double tickS = 0.001;
    constexpr double slack = 1e-9;
    int count = 0;
    double lastS = -1;
    for (int i = 0; i * tickS < endS - slack; ++i) {
        const double t = i * tickS;
        const double sinceS = t - lastS;
        if (std::floor(t) != std::floor(lastS) || (t < 100 && sinceS >= 0.5 - slack)
            || (t < 10 && sinceS >= 0.2 - slack) || (t < 1 && sinceS >= 0.1 - slack)) {
            ++count;
            lastS = t;
        }
    }
    return count + 1;
}

void addBallast(CRocket &rocket, double massG)
{
    CBodyTube *body = tubeNamed(rocket.stage3Parts(), QStringLiteral("Body tube"));
    auto *ballast = new CMassObject;
    ballast->setName(QStringLiteral("Ballast"));
    ballast->setKnownMass(massG);
    body->attachedParts().append(ballast);
    rocket.assignSerialNumbers(ballast);
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::Recalculate);
}

// A guide leaning fromVerticalDeg toward azimuthDeg.
struct GuideLean
{
    double fromVerticalDeg = 0;
    double azimuthDeg = 0;
};

// A rocket on the pad: hand-bound on a 1 ms step (stepS; 0 the adaptive step) or the one-stage
// design, with a parachute whose charge fires chargeS after the motor's burnout (before it, when
// negative).
struct PadFlight
{
    PadFlight(const QString &kind, double massKg, double chargeS, const GuideLean &lean = {}, double stepS = 0.001)
    {
        if (kind == QLatin1String("design")) {
            design = std::make_unique<DesignFlight>(QStringLiteral("single_stage_three_fins.rkt"),
                                                    QList<MountLoadout>{{"Motor mount", "OX-E11", chargeS}},
                                                    [massKg](CRocket &rocket) { addBallast(rocket, massKg * 1000); });
            engine = design->engine;
            recorder = design->recorder;
            simulation = design->simulation.get();
            if (simulation) {
                simulation->definition().launchGuideElevationDeg = lean.fromVerticalDeg;
                simulation->definition().launchGuideAzimuthDeg = lean.azimuthDeg;
            }
            return;
        }
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = stepS;
        binding.conditions.guideElevationDeg = lean.fromVerticalDeg;
        binding.conditions.guideAzimuthDeg = lean.azimuthDeg;
        binding.bodies[0] = pointMassBody(massKg, 0.5, kind == QLatin1String("misfire") ? nullptr : &curve, motorE());
        binding.bodyCount = 1;
        addApogeeParachute(binding.bodies[0], 0, 0.3, 5);
        setTrigger(binding.bodies[0].recoveryDevices[0].trigger, "T++", ">  ", motorE().burnTimeS() + chargeS);
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        bound = std::make_unique<Flight>(binding);
        engine = &bound->engine;
        recorder = bound->recorder;
        simulation = &bound->simulation;
    }
    bool ready() const { return engine && recorder && simulation; }
    int run() { return design ? design->run() : engine->run(1); }

    const ThrustCurve curve = motorE().curve();
    std::unique_ptr<DesignFlight> design;
    std::unique_ptr<Flight> bound;
    ox6dof_Controller *engine = nullptr;
    RecordingRecorder *recorder = nullptr;
    CSimulation *simulation = nullptr;
};

} // namespace

class TestFlightEnds : public QObject
{
    Q_OBJECT
private slots:
    // A spent stage that peaks after the sustainer sets only its own apogee: the flight's time to
    // apogee is the sustainer's (the time of its highest sample), and the optimal delay runs from the
    // sustainer's burnout to it.
    void theApogeeIsTheSustainersWhenASpentStagePeaksLater_data()
    {
        QTest::addColumn<bool>("middleStage");
        QTest::newRow("air start after separation") << true;
        QTest::newRow("a heavy coasting booster") << false;
    }
    void theApogeeIsTheSustainersWhenASpentStagePeaksLater()
    {
        QFETCH(bool, middleStage);
        const StagedFlight flight = flyStaged(middleStage);
        QVERIFY(flight.flown);
        const Step &top = flight.sustainerTop;
        QVERIFY2(flight.spentTopS > top.timeS + 0.5,
                 qPrintable(QStringLiteral("sustainer %1 s, spent stage %2 s").arg(top.timeS).arg(flight.spentTopS)));
        QVERIFY_ABSOLUTE(flight.timeToApogeeS, top.timeS, 1e-6);
        QVERIFY_RELATIVE(flight.altitudeAtApogeeM, top.altitudeM, 1e-6);
        QVERIFY_ABSOLUTE(flight.timeToBurnoutS, flight.expectedBurnoutS, 1e-6);
        // The air start burns out once the sustainer has passed its top.
        QCOMPARE(flight.expectedBurnoutS > top.timeS, middleStage);
        QVERIFY_ABSOLUTE(flight.optimalDelayS, std::fabs(top.timeS - flight.expectedBurnoutS), 1e-6);
    }

    // A rocket that cannot climb its guide rests on the pad once its motor has burnt out: the flight
    // ends there with its burnout noted, nothing deployed, the samples of the output schedule up to
    // then and no departure, apogee or landing.
    void aRocketThatDoesNotLeaveItsGuideEndsOnThePad_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("massKg");
        QTest::addColumn<double>("chargeS");
        QTest::newRow("2.0 kg: rises a few millimetres and falls back") << "bound" << 2.0 << 0.75;
        QTest::newRow("2.2 kg: heavier than the thrust peak") << "bound" << 2.2 << 0.75;
        QTest::newRow("2.2 kg, its charge fires within the burn") << "bound" << 2.2 << -1.25;
        QTest::newRow("a motor that does not fire") << "misfire" << 0.116 << 0.75;
        QTest::newRow("the one-stage design with 1.8 kg of ballast") << "design" << 1.8 << 0.75;
    }
    void aRocketThatDoesNotLeaveItsGuideEndsOnThePad()
    {
        QFETCH(QString, kind);
        QFETCH(double, massKg);
        QFETCH(double, chargeS);
        PadFlight flight(kind, massKg, chargeS);
        QVERIFY(flight.ready());
        QSignalSpy progress(flight.engine, &CFlightEngine::simProgress);
        QCOMPARE(flight.run(), 0);
        const CSimulation &s = *flight.simulation;
        QCOMPARE(s.finalState(), int(FlightFinalState::NeverMoved));
        QVERIFY(!s.offLaunchGuide());
        QVERIFY(!s.reachedApogee());

        // It ends as the motor burns out (at once without one), the step after at the latest.
        const bool fires = kind != QLatin1String("misfire");
        const double burnoutS = fires ? motorE().burnTimeS() : 0;
        const double endS = flight.recorder->flights[0].endTimeS;
        QVERIFY2(endS >= burnoutS && endS <= burnoutS + 0.1, qPrintable(QString::number(endS)));
        if (fires)
            QVERIFY_ABSOLUTE(s.timeToBurnout(), burnoutS, 1e-6);

        const QVector<Step> &samples = flight.recorder->steps;
        // A sample at each output step and the final one, at the end; the adaptive step of the
        // design may stride over some output times as it rests.
        const int expected = scheduledSamples(endS);
        const QString counted = QStringLiteral("%1 samples, %2 scheduled").arg(samples.size()).arg(expected);
        if (kind == QLatin1String("design"))
            QVERIFY2(samples.size() > 1 && samples.size() <= expected, qPrintable(counted));
        else
            QVERIFY2(samples.size() == expected, qPrintable(counted));
        QCOMPARE(samples.last().timeS, endS);
        for (const Step &sample : samples) {
            QVERIFY(sample.timeS <= endS);
            QVERIFY2(sample.altitudeM > -1e-6, qPrintable(QString::number(sample.altitudeM)));
            QCOMPARE(sample.devicesDeployed, 0);
        }
        QCOMPARE(s.timeToEject(), 0.0);
        for (const CSimulationEvent *event : s.simulationEvents())
            QVERIFY(!event->hasDeployed());
        for (const QList<QVariant> &signal : qAsConst(progress)) {
            const int state = signal.at(0).toInt();
            QVERIFY2(state == 0 || state == 2, qPrintable(QString::number(state)));
        }
        QVERIFY(flight.recorder->flights[0].landings[0].landed);
        QVERIFY(flight.recorder->flights[0].landings[0].distanceM < 1e-3);
    }

    // Whichever way its guide leans, a rocket too heavy for its motor rests on the pad once the motor
    // has burnt out: the rounding of the guide's direction leaves no creep that keeps it flying.
    void aRocketOnALeaningGuideEndsOnThePadAtBurnout_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("massKg");
        QTest::addColumn<double>("fromVerticalDeg");
        QTest::addColumn<double>("azimuthDeg");
        const struct
        {
            double fromVerticalDeg;
            double azimuthDeg;
        } leans[] = {{0, 0},  {0, 100},  {0.5, 45}, {0.5, -170}, {2, 90},
                     {2, -135}, {10, 140}, {10, -60}, {30, 90},    {30, -120}};
        for (const auto &lean : leans) {
            const QString name =
                QStringLiteral("2.2 kg, %1 degrees toward %2").arg(lean.fromVerticalDeg).arg(lean.azimuthDeg);
            QTest::newRow(qPrintable(name)) << "bound" << 2.2 << lean.fromVerticalDeg << lean.azimuthDeg;
        }
        QTest::newRow("the design with 1.6 kg of ballast, 2 degrees toward 90") << "design" << 1.6 << 2.0 << 90.0;
        QTest::newRow("the design with 1.6 kg of ballast, 10 degrees toward 140") << "design" << 1.6 << 10.0 << 140.0;
    }
    void aRocketOnALeaningGuideEndsOnThePadAtBurnout()
    {
        QFETCH(QString, kind);
        QFETCH(double, massKg);
        QFETCH(double, fromVerticalDeg);
        QFETCH(double, azimuthDeg);
        PadFlight flight(kind, massKg, 0.75, {fromVerticalDeg, azimuthDeg}, 0);
        QVERIFY(flight.ready());
        QCOMPARE(flight.run(), 0);
        const CSimulation &s = *flight.simulation;
        QCOMPARE(s.finalState(), int(FlightFinalState::NeverMoved));
        QVERIFY(!s.offLaunchGuide());
        QVERIFY(!s.reachedApogee());
        // OX-E11 of the motor file burns as motor E does.
        const double burnoutS = motorE().burnTimeS();
        const RecordingRecorder::Flight &nominal = flight.recorder->flights[0];
        QVERIFY2(nominal.endTimeS >= burnoutS && nominal.endTimeS <= burnoutS + 0.1,
                 qPrintable(QString::number(nominal.endTimeS)));
        QVERIFY(nominal.landings[0].landed);
        QVERIFY(nominal.landings[0].distanceM < 1e-3);
    }

    // A two-stage stack too heavy for its booster's motor rests on the pad once the motor has burnt
    // out, but its staging at 3 s is still to come: the flight waits for it, and the sustainer leaves
    // the pad on its own motor and climbs as it would from the pad at that time.
    void aStackOnThePadWaitsForItsStagingByTime()
    {
        constexpr double stagingS = 3;
        constexpr double sustainerKg = 0.09;
        constexpr double cd = 0.5;
        const ThrustCurve booster = motorE().curve();
        const ThrustCurve sustainer = motorD().curve();
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = 0;
        binding.bodies[0] = pointMassBody(2.2, cd, &booster, motorE(), 1);
        setTrigger(binding.bodies[0].stagingTrigger, "T++", ">  ", stagingS);
        binding.bodies[1] = pointMassBody(sustainerKg, cd, &sustainer, motorD(), kSustainerStage);
        binding.bodyCount = 2;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;
        QVERIFY(s.offLaunchGuide());
        QVERIFY(s.reachedApogee());
        QVERIFY_ABSOLUTE(s.timeToBurnout(), stagingS + motorD().burnTimeS(), 1e-6);
        // Both bodies' centres of gravity lie 8 calibers back: the sustainer starts at the pad.
        const Top top = straightUpTop(motorD(), sustainerKg, cd);
        QVERIFY(top.heightM > 100);
        QVERIFY_ABSOLUTE(s.timeToApogee(), stagingS + top.timeS, 0.001);
        QVERIFY_RELATIVE(s.altitudeAtApogee(), top.heightM, 5e-4);
    }

    // The highest acceleration of a flight is that of its highest sample, at the sample's time: at a
    // canopy opening on the way down, at the opening, where the canopy's drag meets the full speed of
    // the fall.
    void thePeakAccelerationAtACanopysOpeningIsItsSamples_data()
    {
        QTest::addColumn<double>("stepS");
        QTest::newRow("a fixed step of 5 ms") << 0.005;
        QTest::newRow("the adaptive step") << 0.0;
    }
    void thePeakAccelerationAtACanopysOpeningIsItsSamples()
    {
        QFETCH(double, stepS);
        const ThrustCurve curve = motorE().curve();
        Flight flight(LateCanopy::binding(curve, stepS));
        QCOMPARE(flight.engine.run(1), 0);

        const Step *hardest = nullptr;
        for (const Step &step : qAsConst(flight.recorder->steps))
            hardest = !hardest || step.accelerationMs2 > hardest->accelerationMs2 ? &step : hardest;
        QVERIFY(hardest);
        const CSimulation &s = flight.simulation;
        QVERIFY_RELATIVE(s.maxAcceleration(), hardest->accelerationMs2, 1e-9);
        QVERIFY_ABSOLUTE(s.timeToMaxAcceleration(), hardest->timeS, 1e-9);
        QVERIFY_ABSOLUTE(s.timeToMaxAcceleration(), LateCanopy::openS, 1e-6);

        // The canopy's drag at the speed of the fall, less the weight.
        QVERIFY(flyStraightUp(motorE(), LateCanopy::massKg, LateCanopy::cd, LateCanopy::openS).speedMs < -20);
        QVERIFY_RELATIVE(s.maxAcceleration(), LateCanopy::openingAccelerationMs2(), 0.002);
    }
};

ORVEX_TEST(TestFlightEnds)
#include "tst_FlightEnds.moc"
