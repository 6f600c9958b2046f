#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace flightfixture;

namespace {

constexpr double kMassKg = 1.0;
constexpr double kCd = 0.5;

// A motor whose thrust spikes to 70 N in its first 5 ms, while the rocket has moved no more than a
// few millimetres, then burns at 30 N.
MotorCurve spikingMotor()
{
    return {{0.005, 0.01, 1.5, 1.55}, {70.0, 30.0, 30.0, 0.0}, 0.05};
}

// The largest acceleration after lift-off of a point mass flown straight up a vertical guide by
// fourth-order Runge-Kutta: (thrust − drag − weight) / mass, the pad holding the rocket until its
// thrust beats its weight, mass flowing at thrust / (Isp g0), drag Cd·q·A in sea-level-standard air
// lapsed to the site (the standard atmosphere, no barometer).
double peakAccelerationAfterLiftOff(const MotorCurve &motor)
{
    const double isp = motor.specificImpulseS();
    const double area = circleArea(kDiameterM);
    const auto acceleration = [&](double t, const VerticalState &x) {
        const double drag =
            kCd * 0.5 * standardDensityKgM3(kSiteAltitudeM + x.heightM) * x.speedMs * std::fabs(x.speedMs) * area;
        const double a = (motor.thrustAt(t) - drag) / x.massKg - kStandardGravity;
        return x.heightM <= 0 && x.speedMs <= 0 ? std::max(a, 0.0) : a;
    };
    const auto rates = [&](double t, const VerticalState &x) {
        return VerticalState{x.speedMs, acceleration(t, x), -motor.thrustAt(t) / (isp * kStandardGravity)};
    };
    VerticalState x{0, 0, kMassKg};
    double peak = 0;
    const double dt = 1e-5;
    for (int i = 0; i * dt < motor.burnTimeS() + 0.1; ++i) {
        const double t = i * dt;
        if (x.heightM > 0)
            peak = std::max(peak, std::fabs(acceleration(t, x)));
        x = rungeKuttaStep(rates, t, x, dt);
    }
    return peak;
}

FlightBinding bindingFor(const ThrustCurve &curve, const MotorCurve &motor)
{
    FlightBinding binding = stillDayBinding();
    binding.bodies[0] = pointMassBody(kMassKg, kCd, &curve, motor);
    binding.bodyCount = 1;
    binding.settings.outputAtMaxRes = true;
    binding.settings.calculationFlags = FlightCalculation::RecordSamples;
    return binding;
}

// How far (m) up a vertical guide a point mass flown straight up from the pad (StraightUp) has
// travelled when its speed reaches speedMs: the crossing placed within the fine step by the straight
// line through its ends; -1 when it never does.
double travelToSpeedM(const MotorCurve &motor, double massKg, double cd, double speedMs)
{
    const StraightUp rates{motor, cd};
    const double dt = 1e-5;
    VerticalState x{0, 0, massKg};
    for (int i = 0; i < 1000000; ++i) {
        const VerticalState next = rungeKuttaStep(rates, i * dt, x, dt);
        if (next.speedMs >= speedMs) {
            const double f = (speedMs - x.speedMs) / (next.speedMs - x.speedMs);
            return x.heightM + f * (next.heightM - x.heightM);
        }
        x = next;
    }
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(flightfixture::MotorCurve)

class TestFlightMaxima : public QObject
{
    Q_OBJECT
private slots:
    void anUnbrakedTouchdownCountsAmongTheMaxima_data()
    {
        QTest::addColumn<double>("guideFromVerticalDeg");
        QTest::addColumn<double>("stepS");
        for (const double angleDeg : {0.0, 89.0}) {
            QTest::addRow("guide %g degrees from the vertical, adaptive step", angleDeg) << angleDeg << 0.0;
            QTest::addRow("guide %g degrees from the vertical, 20 samples/s", angleDeg) << angleDeg << 0.05;
        }
    }

    // Without drag and without a canopy a rocket meets the ground faster than it flew anywhere
    // else: it falls from above the pad, where it came to its top, or from where its motor left it.
    // Its highest speed is its touchdown speed, in the simulation and in every flight of a series.
    void anUnbrakedTouchdownCountsAmongTheMaxima()
    {
        QFETCH(double, guideFromVerticalDeg);
        QFETCH(double, stepS);
        const MotorCurve motor = motorE();
        const ThrustCurve curve = motor.curve();
        FlightBinding binding = stillDayBinding();
        binding.bodies[0] = pointMassBody(0.116, 0, &curve, motor);
        binding.bodyCount = 1;
        binding.conditions.guideElevationDeg = guideFromVerticalDeg;
        binding.settings.sampleIntervalS = stepS;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(2), 0);
        const CSimulation &s = flight.simulation;
        QCOMPARE(s.finalState(), int(FlightFinalState::Prang));
        QVERIFY(s.velocityAtLanding() > 20);
        QVERIFY2(s.maxVelocity() >= s.velocityAtLanding(),
                 qPrintable(QStringLiteral("%1 m/s at most, %2 m/s at the touchdown")
                                .arg(s.maxVelocity())
                                .arg(s.velocityAtLanding())));
        QVERIFY_RELATIVE(s.maxVelocity(), s.velocityAtLanding(), 1e-9);
        QVERIFY_RELATIVE(s.timeToMaxVelocity(), s.timeToLanding(), 1e-9);
        QCOMPARE(flight.recorder->flights.size(), 2);
        for (const RecordingRecorder::Flight &each : qAsConst(flight.recorder->flights)) {
            QVERIFY(each.results.rocketLanded);
            QVERIFY2(each.results.maxVelocityMs >= each.results.landingVelocityMs,
                     qPrintable(QStringLiteral("%1 m/s at most, %2 m/s at the touchdown")
                                    .arg(each.results.maxVelocityMs)
                                    .arg(each.results.landingVelocityMs)));
        }
    }

    void theMaximumAccelerationCountsTheWeightFromLiftOff()
    {
        const MotorCurve motor = spikingMotor();
        const ThrustCurve curve = motor.curve();
        Flight flight(bindingFor(curve, motor));
        QCOMPARE(flight.engine.run(2), 0);
        const double expected = peakAccelerationAfterLiftOff(motor);
        // About 60 m/s²: the spike less the weight; the thrust alone would give 70.
        QVERIFY(expected > 59 && expected < 61);
        QVERIFY_RELATIVE(flight.simulation.maxAcceleration(), expected, 0.01);
        QCOMPARE(flight.recorder->flights.size(), 2);
        for (const RecordingRecorder::Flight &each : qAsConst(flight.recorder->flights))
            QVERIFY_RELATIVE(each.results.maxAccelerationMs2, expected, 0.01);
    }

    void theRocketRestsUntilItsThrustBeatsItsWeight()
    {
        // 20 N after a second: the thrust passes the weight of 9.81 N at 0.49 s.
        const MotorCurve motor{{1.0, 1.5, 1.55}, {20.0, 20.0, 0.0}, 0.03};
        const ThrustCurve curve = motor.curve();
        Flight flight(bindingFor(curve, motor));
        QCOMPARE(flight.engine.run(1), 0);
        bool sawRest = false;
        bool sawClimb = false;
        for (const Step &step : qAsConst(flight.recorder->steps)) {
            if (step.timeS > 0.05 && step.timeS < 0.48) {
                QVERIFY(std::fabs(step.altitudeM) < 1e-6);
                sawRest = true;
            }
            if (step.timeS > 0.6 && step.timeS < 0.7) {
                QVERIFY(step.altitudeM > 0);
                sawClimb = true;
            }
        }
        QVERIFY(sawRest && sawClimb);
        // Nothing of the rest on the pad counts among the maxima.
        QVERIFY_RELATIVE(flight.simulation.maxAcceleration(), peakAccelerationAfterLiftOff(motor), 0.01);
    }

    // The flight notes when it reaches its highest speed and its highest acceleration: at the
    // samples that hold them, every step of the climb being sampled.
    void theTimesOfThePeaksAreThoseOfTheSamples_data()
    {
        QTest::addColumn<MotorCurve>("motor");
        QTest::addColumn<double>("massKg");
        QTest::newRow("a thrust peak at 0.3 s") << motorE() << 0.116;
        QTest::newRow("a spike in the first 5 ms") << spikingMotor() << kMassKg;
    }
    void theTimesOfThePeaksAreThoseOfTheSamples()
    {
        QFETCH(MotorCurve, motor);
        QFETCH(double, massKg);
        const ThrustCurve curve = motor.curve();
        FlightBinding binding = bindingFor(curve, motor);
        binding.bodies[0] = pointMassBody(massKg, kCd, &curve, motor);
        binding.settings.calculationFlags |= FlightCalculation::EndAtApogee;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const Step *fastest = nullptr;
        const Step *hardest = nullptr;
        for (const Step &step : qAsConst(flight.recorder->steps)) {
            if (step.altitudeM <= 0)
                continue; // resting on the pad
            fastest = !fastest || step.speedMs > fastest->speedMs ? &step : fastest;
            hardest = !hardest || step.accelerationMs2 > hardest->accelerationMs2 ? &step : hardest;
        }
        QVERIFY(fastest && hardest);
        const CSimulation &s = flight.simulation;
        // The sample of a step is written as the step starts, from the state the step before ended in.
        const double stepS = binding.settings.sampleIntervalS;
        QVERIFY_ABSOLUTE(s.timeToMaxVelocity(), fastest->timeS, stepS + 1e-9);
        QVERIFY_ABSOLUTE(s.timeToMaxAcceleration(), hardest->timeS, stepS + 1e-9);
        QVERIFY_RELATIVE(s.maxVelocity(), fastest->speedMs, 0.001);
        // On the climb the speed peaks as the burn ends, the acceleration within it.
        QVERIFY(s.timeToMaxVelocity() > motor.burnTimeS() - 0.2 && s.timeToMaxVelocity() < motor.burnTimeS() + 0.01);
        QVERIFY(s.timeToMaxAcceleration() < s.timeToMaxVelocity());
    }

    // Once the booster has separated, the table's maxima are those of the rocket flying on, the
    // sustainer, as the main sample file records it: its motor speeds it up beyond the stack's speed
    // at separation, while the spent booster only slows down.
    void theMaximaOfAStagedFlightFollowTheSustainer()
    {
        const ThrustCurve booster = motorE().curve();
        const ThrustCurve sustainer = motorD().curve();
        FlightBinding binding = twoStageBinding(booster, sustainer);
        binding.settings.outputAtMaxRes = true;
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const Step *fastest = nullptr;
        const Step *highest = nullptr;
        for (const Step &step : qAsConst(flight.recorder->steps)) {
            fastest = !fastest || step.speedMs > fastest->speedMs ? &step : fastest;
            highest = !highest || step.altitudeM > highest->altitudeM ? &step : highest;
        }
        QVERIFY(fastest && highest);
        // Separation at 1.8 s; the sustainer's D motor then speeds it up beyond the stack's speed.
        QVERIFY2(fastest->timeS > 1.9, qPrintable(QString::number(fastest->timeS)));
        QVERIFY_RELATIVE(flight.simulation.maxVelocity(), fastest->speedMs, 0.01);
        QVERIFY_RELATIVE(flight.simulation.maxAltitude(), highest->altitudeM, 0.01);
    }

    void theGuideToTheStableSpeedEndsWithinItsStep_data()
    {
        QTest::addColumn<double>("stepS");
        QTest::newRow("adaptive step") << 0.0;
        QTest::newRow("20 samples/s") << 0.05;
        QTest::newRow("10,000 samples/s") << 1e-4;
    }

    // The guide the rocket needs to reach the safe speed is the travel at which its speed reaches
    // it, within the step that crosses it: that of a point mass flown on its own, within 1 %.
    void theGuideToTheStableSpeedEndsWithinItsStep()
    {
        QFETCH(double, stepS);
        const MotorCurve motor = motorD();
        const ThrustCurve curve = motor.curve();
        FlightBinding binding = stillDayBinding();
        binding.bodies[0] = pointMassBody(0.09, kCd, &curve, motor);
        binding.bodyCount = 1;
        binding.settings.sampleIntervalS = stepS;
        binding.settings.calculationFlags = FlightCalculation::EndAtApogee;
        const double safeMs = binding.settings.minimumStableVelocityMs;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const double expectedM = travelToSpeedM(motor, 0.09, kCd, safeMs);
        QVERIFY(expectedM > 0.1);
        QVERIFY_RELATIVE(flight.simulation.minLaunchGuideLen(LengthUnit::Meter), expectedM, 0.01);
    }
};

ORVEX_TEST(TestFlightMaxima)
#include "tst_FlightMaxima.moc"
