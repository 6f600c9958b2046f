#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTest>

#include <cmath>

using namespace designflight;

namespace {

constexpr double kSustainerMassKg = 0.09;
constexpr double kBodyCd = 0.5;

// Where a point mass flown straight up from the pad (StraightUp) has climbed a height: the time
// since ignition and its speed there.
struct Climb
{
    double timeS = -1;
    double speedMs = 0;
};

Climb climbTo(const MotorCurve &motor, double massKg, double cd, double heightM)
{
    const StraightUp rates{motor, cd};
    const double dt = 1e-5;
    VerticalState x{0, 0, massKg};
    for (int i = 0; i < 10000000; ++i) {
        const VerticalState next = rungeKuttaStep(rates, i * dt, x, dt);
        if (next.heightM >= heightM) {
            const double f = (heightM - x.heightM) / (next.heightM - x.heightM);
            return {(i + f) * dt, x.speedMs + f * (next.speedMs - x.speedMs)};
        }
        x = next;
    }
    return {};
}

// The time since ignition at which the motor's thrust first lifts the weight off the pad.
double liftingS(const MotorCurve &motor, double massKg)
{
    const double weightN = massKg * centralGravityMs2(0);
    double below = 0;
    double above = motor.timeS.first();
    for (int i = 0; i < 60; ++i) {
        const double middle = (below + above) / 2;
        (motor.thrustAt(middle) > weightN ? above : below) = middle;
    }
    return above;
}

} // namespace

class TestLateIgnition : public QObject
{
    Q_OBJECT

private slots:
    void aMotorLitLateLeavesTheGuideAsOneLitAtOnce_data()
    {
        QTest::addColumn<double>("delayS");
        QTest::addColumn<double>("stepS");
        for (const double delayS : {0.0, 4.5, 5.5, 8.0}) {
            QTest::addRow("lit at %g s, adaptive step", delayS) << delayS << 0.0;
            QTest::addRow("lit at %g s, 20 samples/s", delayS) << delayS << 0.05;
        }
    }

    // The rocket waits on the pad for its motor, then climbs its whole guide: the guide's time limit
    // runs from its first movement, not from the start of the flight.
    void aMotorLitLateLeavesTheGuideAsOneLitAtOnce()
    {
        QFETCH(double, delayS);
        QFETCH(double, stepS);
        const ThrustCurve curve = motorD().curve();
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = stepS;
        binding.bodies[0] = pointMassBody(kSustainerMassKg, kBodyCd, &curve, motorD());
        binding.bodies[0].body.motors[0].ignitionDelayS = delayS;
        binding.bodyCount = 1;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;

        const Climb guideEnd = climbTo(motorD(), kSustainerMassKg, kBodyCd, binding.conditions.guideLengthM);
        QVERIFY(guideEnd.speedMs > 10);
        QVERIFY(s.offLaunchGuide());
        QVERIFY_RELATIVE(s.velocityAtLaunchGuideEnd(), guideEnd.speedMs, 1e-3);
        QVERIFY_ABSOLUTE(s.timeToFreeFlight(), delayS + guideEnd.timeS, 0.002);
        const Top top = straightUpTop(motorD(), kSustainerMassKg, kBodyCd);
        QVERIFY_ABSOLUTE(s.timeToApogee(), delayS + top.timeS, 0.005);
        QVERIFY_RELATIVE(s.altitudeAtApogee(), top.heightM, 5e-4);
    }

    void aGuideTooLongToClimbLetsGoFiveSecondsAfterTheFirstMovement_data()
    {
        QTest::addColumn<double>("delayS");
        QTest::addColumn<double>("stepS");
        for (const double delayS : {0.0, 5.5, 8.0}) {
            QTest::addRow("lit at %g s, adaptive step", delayS) << delayS << 0.0;
            QTest::addRow("lit at %g s, 20 samples/s", delayS) << delayS << 0.05;
            QTest::addRow("lit at %g s, 3 samples/s", delayS) << delayS << 1.0 / 3;
        }
    }

    // A guide longer than the rocket climbs in 5 s lets go of it 5 s after it first moves, however
    // long it waited on the pad for its motor.
    void aGuideTooLongToClimbLetsGoFiveSecondsAfterTheFirstMovement()
    {
        QFETCH(double, delayS);
        QFETCH(double, stepS);
        const ThrustCurve curve = motorD().curve();
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = stepS;
        binding.conditions.guideLengthM = 400;
        binding.bodies[0] = pointMassBody(kSustainerMassKg, kBodyCd, &curve, motorD());
        binding.bodies[0].body.motors[0].ignitionDelayS = delayS;
        binding.bodyCount = 1;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;

        const double movingS = liftingS(motorD(), kSustainerMassKg);
        const double climbedM = flyStraightUp(motorD(), kSustainerMassKg, kBodyCd, movingS + 5).heightM;
        QVERIFY(climbedM < binding.conditions.guideLengthM);
        QVERIFY(s.offLaunchGuide());
        // Within the adaptive step that finds the first movement.
        QVERIFY_ABSOLUTE(s.timeToFreeFlight(), delayS + movingS + 5, 0.003);
    }

    void aSustainerLitOnThePadAfterAFailedBoosterClimbsItsGuide_data()
    {
        QTest::addColumn<double>("stepS");
        QTest::newRow("adaptive step") << 0.0;
        QTest::newRow("20 samples/s") << 0.05;
    }

    // The booster's motor fails; the stack separates on the pad at 8 s and the sustainer climbs its
    // guide on its own motor as it would from the pad.
    void aSustainerLitOnThePadAfterAFailedBoosterClimbsItsGuide()
    {
        QFETCH(double, stepS);
        constexpr double stagingS = 8;
        const ThrustCurve sustainer = motorD().curve();
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = stepS;
        binding.bodies[0] = pointMassBody(0.2, kBodyCd, nullptr, motorE(), 1);
        setTrigger(binding.bodies[0].stagingTrigger, "T++", ">  ", stagingS);
        binding.bodies[1] = pointMassBody(kSustainerMassKg, kBodyCd, &sustainer, motorD(), kSustainerStage);
        binding.bodyCount = 2;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;

        const Climb guideEnd = climbTo(motorD(), kSustainerMassKg, kBodyCd, binding.conditions.guideLengthM);
        QVERIFY(s.offLaunchGuide());
        QVERIFY_RELATIVE(s.velocityAtLaunchGuideEnd(), guideEnd.speedMs, 1e-3);
        QVERIFY_ABSOLUTE(s.timeToFreeFlight(), stagingS + guideEnd.timeS, 0.002);
        const Top top = straightUpTop(motorD(), kSustainerMassKg, kBodyCd);
        QVERIFY_ABSOLUTE(s.timeToApogee(), stagingS + top.timeS, 0.005);
        QVERIFY_RELATIVE(s.altitudeAtApogee(), top.heightM, 5e-4);
    }

    void aDesignLitLateInAWindFliesAsOneLitAtOnce_data()
    {
        QTest::addColumn<double>("samplesPerSecond");
        QTest::newRow("adaptive step") << 0.0;
        QTest::newRow("20 samples/s") << 20.0;
    }

    // In an 8 m/s wind the one-stage design on OX-D6 lit at once or 4.5, 5.5 or 8 s late leaves its
    // guide at one speed and lands as far downwind.
    void aDesignLitLateInAWindFliesAsOneLitAtOnce()
    {
        QFETCH(double, samplesPerSecond);
        double guideSpeedMs[4] = {};
        double rangeM[4] = {};
        const double delays[4] = {0, 4.5, 5.5, 8};
        for (int i = 0; i < 4; ++i) {
            DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5, delays[i]}});
            QVERIFY(flight.loaded);
            SimulationDefinition &d = flight.simulation->definition();
            setSamplesPerSecond(d, samplesPerSecond);
            d.windTable.speedMs[0] = 8;
            QCOMPARE(flight.run(), 0);
            const CSimulation &s = *flight.simulation;
            QVERIFY(s.offLaunchGuide());
            QVERIFY(s.timeToFreeFlight() > delays[i]);
            guideSpeedMs[i] = s.velocityAtLaunchGuideEnd();
            rangeM[i] = s.rangeAtLanding();
        }
        QVERIFY(guideSpeedMs[0] > 10);
        QVERIFY(rangeM[0] > 100);
        for (int i = 1; i < 4; ++i) {
            const QString which = QStringLiteral("lit %1 s late").arg(delays[i]);
            QVERIFY_RELATIVE(guideSpeedMs[i], guideSpeedMs[0], 1e-3, which);
            QVERIFY_RELATIVE(rangeM[i], rangeM[0], 5e-3, which);
        }
    }
};

ORVEX_TEST(TestLateIgnition)
#include "tst_LateIgnition.moc"
