#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelGravity.h"
#include "sim6dof/KernelIntegrator.h"
#include "sim6dof/KernelLinearSolver.h"
#include "sim6dof/KernelStepLength.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

namespace {

constexpr double kBodyLatDeg = 35;
constexpr double kBodyLonDeg = -106;

// A body in vacuum: no air, so no aerodynamic force or moment.
FlightBody bodyInVacuum()
{
    FlightBody body = uprightBody(kBodyLatDeg, kBodyLonDeg, 1000);
    body.state.airDensityKgM3 = 0;
    body.state.airPressurePa = 0;
    return body;
}

bool isFinite(const Vector3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A body hanging under a canopy of drag area cdAM2 in air of a constant density, pulled down by a
// constant weight: the forces at each stage of a step follow its velocity.
class CanopyForces : public StageForces
{
public:
    CanopyForces(double cdAM2, double gravityMs2)
        : m_cdAM2(cdAM2)
        , m_gravityMs2(gravityMs2)
    {
    }
    Airflow evaluate(FlightBody &body, const LaunchConditions &conditions, double) const override
    {
        FlightBodyState &s = body.state;
        s.gravityForceN = vectorNormalised(localUp(s.positionM)) * (-m_gravityMs2 * s.massKg);
        s.dragForceN = s.velocityMs * (-0.5 * s.airDensityKgM3 * m_cdAM2 * vectorLength(s.velocityMs));
        return airflowAt(body, conditions);
    }

private:
    double m_cdAM2;
    double m_gravityMs2;
};

} // namespace

class TestKernelIntegrator : public QObject
{
    Q_OBJECT
private slots:
    void constantForceMatchesTheClosedForm()
    {
        FlightBody body = bodyInVacuum();
        body.state.massKg = 2;
        const Vector3 force{3, -4, 12};
        const Vector3 a = force / 2;
        body.state.gravityForceN = force;
        body.state.accelerationMs2 = a; // as the previous evaluation left it
        const Vector3 x0 = body.state.positionM;
        const Vector3 v0{10, 20, -5};
        body.state.velocityMs = v0;
        const double dt = 0.01;
        for (int i = 1; i <= 200; ++i) {
            QVERIFY(integrateStep(body, LaunchConditions(), dt));
            const double t = i * dt;
            const Vector3 v = v0 + a * t;
            const Vector3 x = x0 + v0 * t + a * (t * t / 2);
            QVERIFY(vectorLength(body.state.velocityMs - v) < 1e-10);
            QVERIFY(vectorLength(body.state.positionM - x) < 1e-6);
            QVERIFY(vectorLength(body.state.jerkMs3) < 1e-9);
        }
    }

    void verticalCoastPeaksAtTheClosedForm()
    {
        FlightBody body = bodyInVacuum();
        const Vector3 up = vectorNormalised(localUp(body.state.positionM));
        body.state.velocityMs = up * 100;
        const double startHeight = altitudeOf(body.state.positionM);
        const double r = vectorLength(body.state.positionM);
        const double g = 3.986004418e14 / (r * r);
        LaunchConditions conditions;
        conditions.landingAltitudeM = 0;
        double apogee = startHeight;
        for (int i = 0; i < 3000 && vectorDot(body.state.velocityMs, up) > 0; ++i) {
            computeGravityForce(body);
            QCOMPARE(advanceBody(body, conditions, kFlying, 0.01).outcome, StepOutcome::Flying);
            apogee = std::max(apogee, altitudeOf(body.state.positionM));
        }
        QVERIFY_RELATIVE(apogee - startHeight, 100 * 100 / (2 * g), 1e-3);
    }

    void torqueFreeRotationKeepsItsRateAndMomentum()
    {
        FlightBody body = bodyInVacuum();
        body.inertiaXXKgM2 = 0.01;
        body.inertiaYYKgM2 = 0.1;
        body.inertiaZZKgM2 = 0.1;
        body.state.angularVelocityRadS = body.state.axisDirection * 10 + body.state.lateralAxis * 1;
        const double rate = vectorLength(body.state.angularVelocityRadS);
        const Vector3 momentum = angularMomentum(body);
        for (int i = 0; i < 1000; ++i)
            QVERIFY(integrateStep(body, LaunchConditions(), 0.001));
        // Fourth order: at dt = 1 ms the rate and the momentum, turning at about 9 rad/s in body
        // axes, keep far better than a part in a million over this second.
        QVERIFY_RELATIVE(vectorLength(body.state.angularVelocityRadS), rate, 1e-8);
        QVERIFY(vectorLength(angularMomentum(body) - momentum) < 1e-8 * vectorLength(momentum));
        // The axis has moved: the body precessed.
        QVERIFY(vectorAngle(body.state.axisDirection, vectorNormalised(localUp(body.state.positionM))) > 0.01);
    }

    void pureRollKeepsTheAxis()
    {
        FlightBody body = bodyInVacuum();
        const Vector3 axis = body.state.axisDirection;
        const Vector3 lateral = body.state.lateralAxis;
        body.state.angularVelocityRadS = axis * 5;
        for (int i = 0; i < 100; ++i)
            QVERIFY(integrateStep(body, LaunchConditions(), 0.01));
        QVERIFY(vectorAngle(body.state.axisDirection, axis) < 1e-12);
        // The axes turn to fourth order: (ω·dt)⁵/120 of phase per step at most, 3e-7 rad here.
        QVERIFY(vectorAngle(body.state.lateralAxis, rotateAboutAxis(lateral, axis, 5.0)) < 1e-6);
        QVERIFY_ABSOLUTE(body.state.rollAngleDeg, 5.0 * 180 / M_PI, 1e-6);
        QVERIFY_ABSOLUTE(vectorDot(body.state.normalAxis, vectorCross(body.state.axisDirection, body.state.lateralAxis)),
                         1, 1e-12);
    }

    void noRotationKeepsTheAttitudeExactly()
    {
        FlightBody body = bodyInVacuum();
        const FlightBodyState before = body.state;
        QVERIFY(integrateStep(body, LaunchConditions(), 0.05));
        QCOMPARE(body.state.axisDirection.x, before.axisDirection.x);
        QCOMPARE(body.state.axisDirection.y, before.axisDirection.y);
        QCOMPARE(body.state.axisDirection.z, before.axisDirection.z);
        QCOMPARE(body.state.lateralAxis.x, before.lateralAxis.x);
        QCOMPARE(body.state.lateralAxis.z, before.lateralAxis.z);
        QCOMPARE(body.state.rollAngleDeg, 0.0);
    }

    // A constant moment about a principal axis turns the body from rest by α·t²/2.
    void constantAngularAccelerationTurnsByTheClosedForm()
    {
        FlightBody body = bodyInVacuum();
        const Vector3 axis0 = body.state.axisDirection;
        const Vector3 lateral = body.state.lateralAxis;
        // A motor whose fields stay as written: 10 N at 0.01 m off the axis, pitching about lateral.
        FlightMotor motor;
        motor.thrustPointM = body.state.positionM + body.state.normalAxis * 0.01;
        motor.thrustN = -axis0 * 10;
        body.addMotor(motor);
        const double alpha = 10 * 0.01 / body.inertiaYYKgM2; // rad/s²
        body.state.angularAccelerationRadS2 = lateral * -alpha;
        const double dt = 0.01;
        for (int i = 1; i <= 100; ++i) {
            QVERIFY(integrateStep(body, LaunchConditions(), dt));
            const double t = i * dt;
            // Within the rounding of the lever arm between earth-sized coordinates; turning by
            // dt·ω̄ + dt²/2·ᾱ instead would lead by α·t·dt/2, 5e-3 rad at the end.
            QVERIFY_RELATIVE(vectorAngle(body.state.axisDirection, axis0), alpha * t * t / 2, 1e-6);
        }
    }

    void rollAngleStaysWithinOneTurn_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("expected");
        QTest::newRow("350 + 20") << 370.0 << 10.0;
        QTest::newRow("-350 - 20") << -370.0 << -10.0;
        QTest::newRow("720") << 720.0 << 0.0;
        QTest::newRow("360 stays") << 360.0 << 360.0;
        QTest::newRow("-400") << -400.0 << -40.0;
        QTest::newRow("-720") << -720.0 << 0.0;
        QTest::newRow("within a turn") << -123.0 << -123.0;
    }
    void rollAngleStaysWithinOneTurn()
    {
        QFETCH(double, angle);
        QFETCH(double, expected);
        QCOMPARE(wrapRollAngle(angle), expected);
    }

    void burnNeverTakesMoreThanTheRemainingPropellant()
    {
        FlightBody body = bodyInVacuum();
        body.state.massKg = 1.5;
        FlightMotor motor;
        motor.massFlowRateKgS = 2;
        motor.propellantMassKg = 0.3;
        body.addMotor(motor);
        FlightMotor other;
        other.massFlowRateKgS = 0.1;
        other.propellantMassKg = 1;
        body.addMotor(other);
        burnPropellant(body, 1);
        QCOMPARE(body.motors[0].propellantMassKg, 0.0);
        QVERIFY_ABSOLUTE(body.motors[1].propellantMassKg, 0.9, 1e-15);
        QVERIFY_ABSOLUTE(body.state.massKg, 1.1, 1e-15);
    }

    void aRocketOnThePadIsNotLanded()
    {
        FlightBody body = uprightBody(kBodyLatDeg, kBodyLonDeg, 1000);
        LaunchConditions conditions;
        conditions.landingAltitudeM = 1000;
        computeGravityForce(body);
        for (int flags : {0, int(FlightStateBit::LiftedOff)}) {
            FlightBody copy = body;
            QCOMPARE(advanceBody(copy, conditions, flags, 0.01).outcome, StepOutcome::Flying);
            QVERIFY(!copy.state.landed);
        }
        // Off the guide the ground counts: a body sinking from ground level lands within the
        // first millisecond (its height is ground level to the rounding of the coordinates).
        const StepResult off = advanceBody(body, conditions, kFlying, 0.01);
        QCOMPARE(off.outcome, StepOutcome::Landed);
        QVERIFY(off.touchdownFraction * 0.01 < 1e-3);
        // Below the ground on the guide: not yet counted.
        FlightBody sunk = uprightBody(kBodyLatDeg, kBodyLonDeg, 999);
        QCOMPARE(advanceBody(sunk, conditions, FlightStateBit::LiftedOff, 0.01).outcome, StepOutcome::Flying);
    }

    void landing_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("separated");
        QTest::addColumn<bool>("carriedDown");
        QTest::newRow("off the guide") << kFlying << false << false;
        QTest::newRow("a dropped booster, whatever the flags") << 0 << true << false;
        QTest::newRow("carried down") << 0 << false << true;
    }
    void landing()
    {
        QFETCH(int, flags);
        QFETCH(bool, separated);
        QFETCH(bool, carriedDown);
        FlightBody body = uprightBody(kBodyLatDeg, kBodyLonDeg, 999.5);
        body.state.separated = separated;
        body.state.carriedDown = carriedDown;
        const Vector3 falling = body.state.axisDirection * -12;
        body.state.velocityMs = falling;
        body.state.angularVelocityRadS = body.state.lateralAxis;
        LaunchConditions conditions;
        conditions.landingAltitudeM = 1000;
        computeGravityForce(body);
        const StepResult result = advanceBody(body, conditions, flags, 0.01);
        QCOMPARE(result.outcome, StepOutcome::Landed);
        QVERIFY(body.state.landed);
        QVERIFY(vectorLength(result.touchdownVelocityMs - falling) < 0.2);
        QVERIFY(isZero(body.state.velocityMs));
        QVERIFY(isZero(body.state.accelerationMs2));
        QVERIFY(isZero(body.state.jerkMs3));
        QVERIFY(isZero(body.state.angularVelocityRadS));
        QVERIFY(isZero(body.state.angularAccelerationRadS2));
        QVERIFY(isZero(body.state.angularJerkRadS3));
    }

    void aBodyWithoutMassEndsTheFlightInsteadOfGoingNaN()
    {
        FlightBody body = bodyInVacuum();
        body.state.massKg = 0;
        computeGravityForce(body);
        const FlightBodyState before = body.state;
        QCOMPARE(advanceBody(body, LaunchConditions(), kFlying, 0.01).outcome, StepOutcome::MassExhausted);
        QCOMPARE(body.state.positionM.x, before.positionM.x);
        QVERIFY(isFinite(body.state.velocityMs));

        FlightBody burning = bodyInVacuum();
        burning.state.massKg = 0.2; // less than its propellant: inconsistent inputs
        FlightMotor motor;
        motor.massFlowRateKgS = 100;
        motor.propellantMassKg = 0.5;
        burning.addMotor(motor);
        StepOutcome outcome = StepOutcome::Flying;
        for (int i = 0; i < 10 && outcome == StepOutcome::Flying; ++i)
            outcome = advanceBody(burning, LaunchConditions(), kFlying, 0.01).outcome;
        QCOMPARE(outcome, StepOutcome::MassExhausted);
        QVERIFY(isFinite(burning.state.positionM));
        QVERIFY(isFinite(burning.state.velocityMs));
    }

    // A canopy of 10 m² opening at 80 m/s on the way down takes the speed out in about a
    // millisecond: a step of 10 ms or 1 ms is flown in parts that follow it, along the closed form
    // v(t) = v_t·coth(g·t/v_t + arcoth(v0/v_t)) of the fall under quadratic drag.
    void aStepLongerThanTheDragAllowsIsFlownInParts_data()
    {
        QTest::addColumn<double>("stepS");
        QTest::newRow("10 ms") << 0.01;
        QTest::newRow("1 ms") << 0.001;
    }
    void aStepLongerThanTheDragAllowsIsFlownInParts()
    {
        QFETCH(double, stepS);
        constexpr double g = 9.8;
        constexpr double cdAM2 = 10;
        constexpr double v0 = 80;
        FlightBody body = uprightBody();
        body.state.massKg = 0.1;
        body.state.recoveryDeployed = true;
        const Vector3 up = vectorNormalised(localUp(body.state.positionM));
        body.state.velocityMs = up * -v0;
        const CanopyForces forces(cdAM2, g);
        const LaunchConditions still;
        forces.evaluate(body, still, 0);
        const double terminalMs = std::sqrt(2 * body.state.massKg * g / (body.state.airDensityKgM3 * cdAM2));
        QVERIFY(dragStepBoundS(body, airflowAt(body, still)) < stepS / 4);
        // The parts are as long as the method's stability allows: a few per cent off in the
        // first milliseconds, the terminal velocity once the speed has settled.
        const int steps = int(std::lround(0.2 / stepS));
        for (int i = 1; i <= steps; ++i) {
            QVERIFY(integrateStep(body, still, stepS, forces));
            forces.evaluate(body, still, 0);
            const double t = i * stepS;
            const double expectedMs = terminalMs / std::tanh(g * t / terminalMs + std::atanh(terminalMs / v0));
            const double fallingMs = -vectorDot(body.state.velocityMs, up);
            const QString told =
                QStringLiteral("%1 m/s at %2 s, %3 m/s expected").arg(fallingMs).arg(t).arg(expectedMs);
            QVERIFY2(std::fabs(fallingMs - expectedMs) < (i < steps ? 0.03 : 1e-3) * expectedMs, qPrintable(told));
        }
    }

    // A body with next to no mass under a canopy would need the step in more parts than it is ever
    // flown in: the step is not flown, and says why.
    void aStepTheDragCannotBeFlownInFailsAndSaysWhy()
    {
        FlightBody body = uprightBody();
        body.state.massKg = 1e-9;
        body.state.recoveryDeployed = true;
        body.state.velocityMs = vectorNormalised(localUp(body.state.positionM)) * -5.0;
        const CanopyForces forces(10, 9.8);
        const LaunchConditions still;
        forces.evaluate(body, still, 0);
        const FlightBodyState before = body.state;
        StepFailure failure = StepFailure::None;
        QVERIFY(!integrateStep(body, still, 0.01, forces, nullptr, &failure));
        QCOMPARE(failure, StepFailure::DragOutpacesStep);
        QVERIFY(vectorLength(body.state.positionM - before.positionM) == 0);
        QVERIFY(vectorLength(body.state.velocityMs - before.velocityMs) == 0);
        QCOMPARE(advanceBody(body, still, kFlying, 0.01, forces).outcome, StepOutcome::DragOutpacesStep);
    }

    void perturbationFactorsStayPositive()
    {
        QCOMPARE(perturbationFactor(0.1), 1.1);
        QCOMPARE(perturbationFactor(-0.5), 0.5);
        QCOMPARE(perturbationFactor(-0.99), 0.05);
        QCOMPARE(perturbationFactor(-3), 0.05);
    }

    void momentAboutABodyAxisOfATiltedBody()
    {
        FlightBody body = bodyInVacuum();
        FlightBodyState &s = body.state;
        const Vector3 tilt = vectorNormalised({0.3, -0.2, 0.9});
        s.axisDirection = rotateAboutAxis(s.axisDirection, tilt, 0.7);
        s.lateralAxis = rotateAboutAxis(s.lateralAxis, tilt, 0.7);
        s.normalAxis = rotateAboutAxis(s.normalAxis, tilt, 0.7);
        body.inertiaXXKgM2 = 0.002;
        body.inertiaYYKgM2 = 0.2;
        body.inertiaZZKgM2 = 0.4;
        const Vector3 roll = angularAccelerationFrom(body, s.axisDirection * 0.01);
        QVERIFY(vectorLength(roll - s.axisDirection * 5) < 1e-9);
        const Vector3 yaw = angularAccelerationFrom(body, s.normalAxis * 0.2);
        QVERIFY(vectorLength(yaw - s.normalAxis * 0.5) < 1e-9);
        const Vector3 both = angularAccelerationFrom(body, s.lateralAxis * 0.2 + s.normalAxis * 0.2);
        QVERIFY(vectorLength(both - s.lateralAxis * 1 - s.normalAxis * 0.5) < 1e-9);
    }

    void noInertiaGivesNoAngularAcceleration()
    {
        FlightBody body = bodyInVacuum();
        body.inertiaXXKgM2 = 0;
        body.inertiaYYKgM2 = 0;
        body.inertiaZZKgM2 = 0;
        QVERIFY(isZero(angularAccelerationFrom(body, {1, 2, 3})));
    }
};

ORVEX_TEST(TestKernelIntegrator)
#include "tst_KernelIntegrator.moc"
