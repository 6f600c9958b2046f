#include "common/TestMain.h"
#include "sim6dof/FlightOutputRecorder.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QSet>
#include <QTest>

#include <cmath>

using namespace designflight;

// A stack whose motors do not lift it stays on its pad, in every stage layout, whichever of its
// motors fail and at either step: a stage that separates on the pad rests where it stood on the stack
// below it, the flight is recorded as resting (no speed, every body where it stood), and no time
// step or energy is named as its cause. A stage that still lights flies off from there.
namespace {

enum class Layout { OneStage, TwoStages, ThreeStages, Pod, AirStart };

struct LayoutDesign
{
    QString design;
    QList<MountLoadout> loadouts;
    std::function<void(CRocket &)> alter;
};

LayoutDesign layoutDesign(Layout layout)
{
    switch (layout) {
    case Layout::OneStage:
        return {QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}}, {}};
    case Layout::TwoStages:
        return {exampleDesign("two_stage.rkt"), {{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5}}, {}};
    case Layout::ThreeStages:
        return {QStringLiteral("three_stage_pod_ring_tail.rkt"),
                {{"Bottom mount", "OX-D6", 0}, {"Middle mount", "OX-C5", 0}, {"Sustainer mount", "OX-C5", 4}},
                [](CRocket &rocket) { addMountInside(rocket, QStringLiteral("Middle tube"), QStringLiteral("Middle mount")); }};
    case Layout::Pod:
        return {QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}, {"Pod tube", "OX-C5", 3}},
                addPod};
    case Layout::AirStart:
        break;
    }
    // The sustainer lights a second after it has left the booster.
    return {exampleDesign("two_stage.rkt"), {{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5, 1}}, {}};
}

const char *layoutName(Layout layout)
{
    switch (layout) {
    case Layout::OneStage:
        return "one stage";
    case Layout::TwoStages:
        return "two stages";
    case Layout::ThreeStages:
        return "three stages";
    case Layout::Pod:
        return "a pod";
    case Layout::AirStart:
        break;
    }
    return "an air start";
}

// Fails the motors of the mounts named in the perturbed flights, and keeps each flight's bodies as
// they ended.
class FailingMotorsRecorder : public RecordingRecorder
{
public:
    void perturbBody(ox6dof_Controller &engine, int, StageBody &stage) override
    {
        if (engine.runIndex() == 0)
            return;
        FlightBody &body = stage.body;
        for (int i = 0; i < body.motorCount; ++i)
            if (failingMounts.contains(body.motors[i].mountSerialNo))
                body.motors[i].curve = nullptr;
    }
    int recordFlight(ox6dof_Controller &engine) override
    {
        Ends ends;
        for (int k = 0; k < engine.bodyCount(); ++k)
            ends.bodies[k] = engine.body(k);
        ends.flightState = engine.flightState();
        ends.conditions = engine.binding().conditions;
        bodiesAtEnd.append(ends);
        return RecordingRecorder::recordFlight(engine);
    }

    struct Ends
    {
        StageBody bodies[kMaxFlightBodies];
        int flightState = 0;
        LaunchConditions conditions;
    };
    QSet<int> failingMounts;
    QVector<Ends> bodiesAtEnd;
};

int mountSerial(CRocket &rocket, const char *name)
{
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        if (CBodyTube *tube = tubeNamed(*list, QLatin1String(name)))
            return tube->serialNo();
    return -1;
}

const CEngine *motorOf(const DesignFlight &flight, const char *code)
{
    const CEngine *motor = nullptr;
    for (const CEngine *entry : flight.design.engineDatabase()->engines())
        motor = entry->code() == QLatin1String(code) ? entry : motor;
    return motor;
}

// Motors lit together, as a point mass flown straight up a guide from a pad feels them: their summed
// thrust, and the propellant flowing at each one's thrust over its Isp·g0.
struct LitMotors
{
    QVector<MotorCurve> curves;
    QVector<double> flowPerN;

    void add(const CEngine &motor)
    {
        QVector<double> timeS;
        QVector<double> thrustN;
        for (int i = 0; i < motor.points().size(); ++i) {
            double t = 0;
            double f = 0;
            if (motor.pointTimeThrust(i, t, f)) {
                timeS.append(t);
                thrustN.append(f);
            }
        }
        curves.append(MotorCurve{timeS, thrustN, 0});
        flowPerN.append(1 / (motor.specificImpulse() * kStandardGravity));
    }
    double thrustN(double t) const
    {
        double sum = 0;
        for (const MotorCurve &curve : curves)
            sum += curve.thrustAt(t);
        return sum;
    }
    double flowKgS(double t) const
    {
        double sum = 0;
        for (int i = 0; i < curves.size(); ++i)
            sum += curves[i].thrustAt(t) * flowPerN[i];
        return sum;
    }
};

// A point mass of massKg lifted straight up from a pad by the motors, on a guide that carries no drag
// for its first centimetre, by fourth-order Runge-Kutta on a step of 0.1 ms: the weight m·g0 along
// the guide, the drag Cd·q·A above it. done(before, after) ends the flight at the step that meets it
// and gives the answer, taken between the two states; 0 when no step within 10 s meets it.
template <typename Done>
double flyUpTheGuide(const LitMotors &motors, double massKg, double cd, double areaM2, double airDensityKgM3,
                     const Done &done)
{
    const auto rates = [&](double t, const VerticalState &x) {
        const double thrust = motors.thrustN(t);
        const double drag = x.heightM >= 0.01 ? cd * 0.5 * airDensityKgM3 * x.speedMs * std::fabs(x.speedMs) * areaM2 : 0;
        double a = (thrust - drag) / x.massKg - kStandardGravity;
        if (x.heightM <= 0 && x.speedMs <= 0)
            a = std::max(a, 0.0);
        return VerticalState{x.speedMs, a, -motors.flowKgS(t)};
    };
    const double dt = 1e-4;
    VerticalState x{0, 0, massKg};
    for (int i = 0; i < 100000; ++i) {
        const VerticalState next = rungeKuttaStep(rates, i * dt, x, dt);
        double answer = 0;
        if (done(x, next, answer))
            return answer;
        x = next;
    }
    return 0;
}

// The speed (m/s) at which the point mass comes back down onto the pad: 0 when the thrust never
// lifts it or it does not come back.
double speedBackOnThePadMs(const CEngine &motor, double massKg, double cd, double areaM2, double airDensityKgM3)
{
    LitMotors motors;
    motors.add(motor);
    bool risen = false;
    return flyUpTheGuide(motors, massKg, cd, areaM2, airDensityKgM3,
                         [&risen](const VerticalState &x, const VerticalState &next, double &speedMs) {
                             risen = risen || next.heightM > 0.01;
                             if (!risen || next.heightM > 0)
                                 return false;
                             const double f = x.heightM / (x.heightM - next.heightM);
                             speedMs = std::fabs(x.speedMs + f * (next.speedMs - x.speedMs));
                             return true;
                         });
}

// The speed (m/s) at which the point mass reaches the end of a guide of guideM.
double speedAtTheGuideEndMs(const LitMotors &motors, double massKg, double cd, double areaM2, double airDensityKgM3,
                            double guideM)
{
    return flyUpTheGuide(motors, massKg, cd, areaM2, airDensityKgM3,
                         [guideM](const VerticalState &x, const VerticalState &next, double &speedMs) {
                             if (next.heightM < guideM)
                                 return false;
                             const double f = (guideM - x.heightM) / (next.heightM - x.heightM);
                             speedMs = x.speedMs + f * (next.speedMs - x.speedMs);
                             return true;
                         });
}

} // namespace

class TestRestOnThePad : public QObject
{
    Q_OBJECT

private slots:
    void aStackThatNeverLiftsOffRestsOnItsPad_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("failing"); // a bit for each loadout of the layout whose motor fails
        QTest::addColumn<double>("samplesPerSecond");
        for (Layout layout : {Layout::OneStage, Layout::TwoStages, Layout::ThreeStages, Layout::Pod, Layout::AirStart}) {
            const int motors = layoutDesign(layout).loadouts.size();
            for (int failing = 1; failing < 1 << motors; ++failing) {
                QString names;
                for (int i = 0; i < motors; ++i)
                    if (failing & (1 << i))
                        names += (names.isEmpty() ? "" : " and ") + QLatin1String(layoutDesign(layout).loadouts[i].mount);
                for (double rate : {0.0, 20.0})
                    QTest::addRow("%s, %s failing, %s", layoutName(layout), qPrintable(names),
                                  rate > 0 ? "20 samples/s" : "adaptive")
                        << int(layout) << failing << rate;
            }
        }
    }

    void aStackThatNeverLiftsOffRestsOnItsPad()
    {
        QFETCH(int, layout);
        QFETCH(int, failing);
        QFETCH(double, samplesPerSecond);
        const LayoutDesign d = layoutDesign(Layout(layout));
        DesignFlight flight(d.design, d.loadouts, d.alter);
        QVERIFY(flight.loaded);
        auto owned = std::make_unique<FailingMotorsRecorder>();
        FailingMotorsRecorder &recorder = *owned;
        CRocket &rocket = flight.document.rocket();
        for (int i = 0; i < d.loadouts.size(); ++i)
            if (failing & (1 << i))
                recorder.failingMounts.insert(mountSerial(rocket, d.loadouts[i].mount));
        // A stage that still lights leaves the pad, on the stack or from the top of a stack that
        // rests there once it separates.
        const bool aMotorWorks = failing != (1 << d.loadouts.size()) - 1;
        flight.engine->setRecorder(std::move(owned));
        SimulationDefinition &definition = flight.simulation->definition();
        definition.nsims = 1;
        setSamplesPerSecond(definition, samplesPerSecond);

        const int result = flight.run();
        QVERIFY2(result == 0 && flight.engine->failedFlightCount() == 0, qPrintable(flight.resultText(result)));
        QCOMPARE(recorder.flights.size(), 2);
        const RecordingRecorder::Flight &failed = recorder.flights[1];
        const FailingMotorsRecorder::Ends &ends = recorder.bodiesAtEnd[1];
        if (aMotorWorks) {
            // It flew.
            QVERIFY(failed.results.maxVelocityMs > 10);
            // A stage whose motor failed with every motor below it separates on the pad and stays
            // there: it comes to rest as it separates, where it stood on the stack, while the stages
            // above it fly.
            for (int k = 0; k < flight.engine->bodyCount() - 1 && (failing & (1 << k)); ++k) {
                const StageBody &spent = ends.bodies[k];
                QVERIFY(spent.body.state.separated && spent.body.state.landed);
                QCOMPARE(spent.touchdownTimeS, spent.separationTimeS);
                QCOMPARE(vectorLength(spent.body.state.velocityMs), 0.0);
                QVERIFY(altitudeOf(spent.body.state.positionM) >= ends.conditions.launchAltitudeM - 1e-6);
                const LandingPoint &standing = failed.landings[k];
                QVERIFY(standing.landed);
                QVERIFY2(standing.distanceM < 1e-3, qPrintable(QStringLiteral("stage %1 %2 m from the pad")
                                                                   .arg(k)
                                                                   .arg(standing.distanceM)));
            }
            return;
        }
        // At rest where it stood: not lifted off, no speed, every body at or above the pad, and the
        // stack and every stage it carries stand at the launch site.
        QVERIFY2(!(ends.flightState & FlightFlag::LiftedOff), qPrintable(QString::number(ends.flightState)));
        QCOMPARE(failed.results.maxVelocityMs, 0.0);
        QCOMPARE(failed.results.maxAccelerationMs2, 0.0);
        QVERIFY(!failed.results.rocketLanded);
        const double padM = ends.conditions.launchAltitudeM;
        for (int k = 0; k < flight.engine->bodyCount(); ++k) {
            const FlightBodyState &s = ends.bodies[k].body.state;
            QVERIFY2(vectorLength(s.velocityMs) == 0.0,
                     qPrintable(QStringLiteral("body %1 at %2 m/s").arg(k).arg(vectorLength(s.velocityMs))));
            QVERIFY2(altitudeOf(s.positionM) >= padM - 1e-6,
                     qPrintable(QStringLiteral("body %1 %2 m below the pad").arg(k).arg(padM - altitudeOf(s.positionM))));
            const LandingPoint &standing = failed.landings[k];
            QVERIFY(standing.landed);
            QVERIFY2(standing.distanceM < 1e-3, qPrintable(QString::number(standing.distanceM)));
        }
    }

    // The nominal flight of a stack whose every motor misfires is recorded as the rest it is.
    void aNominalFlightWhoseMotorsAllMisfireNeverMoved_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("samplesPerSecond");
        for (Layout layout : {Layout::OneStage, Layout::TwoStages, Layout::ThreeStages, Layout::Pod, Layout::AirStart})
            for (double rate : {0.0, 20.0})
                QTest::addRow("%s, %s", layoutName(layout), rate > 0 ? "20 samples/s" : "adaptive")
                    << int(layout) << rate;
    }
    void aNominalFlightWhoseMotorsAllMisfireNeverMoved()
    {
        QFETCH(int, layout);
        QFETCH(double, samplesPerSecond);
        const LayoutDesign d = layoutDesign(Layout(layout));
        DesignFlight flight(d.design, d.loadouts, d.alter);
        QVERIFY(flight.loaded);
        SimulationDefinition &definition = flight.simulation->definition();
        definition.launchUseRandomConditions = true;
        definition.launchEngineMisfirePercent = 1;
        setSamplesPerSecond(definition, samplesPerSecond);
        const int result = flight.run();
        QVERIFY2(result == 0 && flight.engine->failedFlightCount() == 0, qPrintable(flight.resultText(result)));
        const CSimulation &s = *flight.simulation;
        QCOMPARE(s.finalState(), int(FlightFinalState::NeverMoved));
        QVERIFY(!s.haveLiftoff());
        QVERIFY(!s.offLaunchGuide());
        QCOMPARE(s.maxVelocity(), 0.0);
        QCOMPARE(s.maxAcceleration(), 0.0);
        QCOMPARE(s.maxAltitude(), 0.0);
        for (int k = 0; k < flight.engine->bodyCount(); ++k) {
            QVERIFY(flight.recorder->flights[0].landings[k].landed);
            QVERIFY(flight.recorder->flights[0].landings[k].distanceM < 1e-3);
        }
        for (const Step &sample : flight.recorder->steps) {
            QCOMPARE(sample.speedMs, 0.0);
            QVERIFY2(sample.altitudeM > -1e-6, qPrintable(QString::number(sample.altitudeM)));
        }
    }

    void aClusterOnPartOfItsMotorsIsFlownAndRecorded_data()
    {
        QTest::addColumn<int>("lit");
        QTest::addColumn<double>("samplesPerSecond");
        for (int lit = 1; lit <= 3; ++lit)
            for (double rate : {0.0, 20.0})
                QTest::addRow("%d of four lit, %s", lit, rate > 0 ? "20 samples/s" : "adaptive") << lit << rate;
    }

    // The outboard motors lit in the perturbed flight, the others failing: one A4R lifts the rocket
    // up its guide and lets it settle back, at the speed a point mass flown on the motor comes back
    // down at, and it rests on the pad; two or three fly it off the guide and it comes down.
    void aClusterOnPartOfItsMotorsIsFlownAndRecorded()
    {
        QFETCH(int, lit);
        QFETCH(double, samplesPerSecond);
        ClusterFlight flight;
        QVERIFY(flight.loaded);
        auto owned = std::make_unique<FailingMotorsRecorder>();
        FailingMotorsRecorder &recorder = *owned;
        for (int i = lit; i < 4; ++i)
            recorder.failingMounts.insert(mountSerial(flight.document.rocket(), kClusterMounts[i]));
        flight.engine->setRecorder(std::move(owned));
        SimulationDefinition &definition = flight.simulation->definition();
        definition.nsims = 1;
        setSamplesPerSecond(definition, samplesPerSecond);

        const int result = flight.run();
        QVERIFY2(result == 0 && flight.engine->failedFlightCount() == 0, qPrintable(flight.resultText(result)));
        QCOMPARE(recorder.flights.size(), 2);
        const RecordingRecorder::Flight &partial = recorder.flights[1];
        const FailingMotorsRecorder::Ends &ends = recorder.bodiesAtEnd[1];
        QVERIFY(ends.flightState & FlightFlag::LiftedOff);
        if (lit > 1) {
            QVERIFY(ends.flightState & FlightFlag::GuideCleared);
            QVERIFY(partial.results.rocketLanded);
            QVERIFY(partial.results.apogeeAltitudeM > 1);
            return;
        }
        QVERIFY(!(ends.flightState & FlightFlag::GuideCleared));
        const FlightBody &body = ends.bodies[0].body;
        QCOMPARE(vectorLength(body.state.velocityMs), 0.0);
        QVERIFY(partial.landings[0].landed && partial.landings[0].distanceM < 1e-3);
        const CEngine *motor = motorOf(flight, "TW-A4R");
        QVERIFY(motor);
        const double expectedMs = speedBackOnThePadMs(*motor, flight.simulation->stageBlock(2).liftoffMass, 0.6,
                                                      body.referenceAreaM2, body.state.airDensityKgM3);
        QVERIFY(expectedMs > 1);
        QVERIFY2(std::fabs(partial.results.maxVelocityMs - expectedMs) < 0.01 * expectedMs,
                 qPrintable(QStringLiteral("back on the pad at %1 m/s, %2 m/s expected")
                                .arg(partial.results.maxVelocityMs)
                                .arg(expectedMs)));
    }

    void aClusterThatHoppedIsGuidedWhenItsOtherMotorsLight_data()
    {
        QTest::addColumn<double>("samplesPerSecond");
        QTest::newRow("adaptive") << 0.0;
        QTest::newRow("20 samples/s") << 20.0;
    }

    // On a 10 m guide, one A4R lit at once lifts the cluster a little and lets it settle back onto
    // the pad; the other three motors light 100 s later. Resting on its pad again, the rocket is
    // held by its guide from there: it climbs the whole guide, leaves it at the speed a point mass
    // lifted by the three from the pad has at its end (the first A4R's propellant burnt), and comes
    // down by its pad in the still air.
    void aClusterThatHoppedIsGuidedWhenItsOtherMotorsLight()
    {
        QFETCH(double, samplesPerSecond);
        constexpr double laterS = 100;
        ClusterFlight flight(laterS);
        QVERIFY(flight.loaded);
        SimulationDefinition &definition = flight.simulation->definition();
        definition.launchGuideLenMm = 10000;
        setSamplesPerSecond(definition, samplesPerSecond);
        const int result = flight.run();
        QVERIFY2(result == 0, qPrintable(flight.resultText(result)));
        const CSimulation &s = *flight.simulation;

        const CEngine *small = motorOf(flight, "TW-A4R");
        const CEngine *central = motorOf(flight, "TW-C6R");
        QVERIFY(small && central);
        LitMotors later;
        later.add(*small);
        later.add(*small);
        later.add(*central);
        LitMotors hop;
        hop.add(*small);
        const double hopBurntKg = std::min(hop.curves[0].totalImpulseNs() * hop.flowPerN[0],
                                           small->propellantMassIn(MassUnit::Kilogram));
        const FlightBody &body = flight.engine->body(0).body;
        const double expectedMs =
            speedAtTheGuideEndMs(later, s.stageBlock(2).liftoffMass - hopBurntKg, 0.6, body.referenceAreaM2,
                                 body.state.airDensityKgM3, 10);
        QVERIFY(expectedMs > 10);
        QVERIFY(s.offLaunchGuide());
        QVERIFY2(s.timeToFreeFlight() > laterS, qPrintable(QString::number(s.timeToFreeFlight())));
        QVERIFY2(std::fabs(s.velocityAtLaunchGuideEnd() - expectedMs) < 0.01 * expectedMs,
                 qPrintable(QStringLiteral("off the guide at %1 m/s, %2 m/s expected")
                                .arg(s.velocityAtLaunchGuideEnd())
                                .arg(expectedMs)));
        QVERIFY(s.altitudeAtApogee() > 20);
        QVERIFY2(s.rangeAtLanding() < 5, qPrintable(QStringLiteral("landed %1 m away").arg(s.rangeAtLanding())));
    }

    // A quarter of the ignitions failing over 500 perturbed flights on one thread: every flight,
    // on whichever motors light, is flown and recorded.
    void aClusterWithAQuarterOfItsIgnitionsFailingFliesEveryRun()
    {
        ClusterFlight flight;
        QVERIFY(flight.loaded);
        flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        flight.engine->setFlightThreads(1);
        SimulationDefinition &definition = flight.simulation->definition();
        definition.nsims = 500;
        definition.uncertainties.values[UncertaintySet::Ignition] = 25;
        flight.simulation->setCompRandSeed(1);
        flight.simulation->setReplayRandomConditions(true);
        const int result = flight.run();
        QVERIFY2(result == 0 && flight.engine->failedFlightCount() == 0, qPrintable(flight.resultText(result)));
        QCOMPARE(flight.engine->seriesThreads(), 1);
    }
};

ORVEX_TEST(TestRestOnThePad)
#include "tst_RestOnThePad.moc"
