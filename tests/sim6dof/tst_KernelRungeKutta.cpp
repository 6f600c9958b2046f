#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelGravity.h"
#include "sim6dof/KernelIntegrator.h"
#include "sim6dof/KernelRungeKutta.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

// The fourth-order step against closed forms: its order, the implicit roll damping and the
// crossings found inside a step.
namespace {

constexpr double kGravityMs2 = 9.81;

// A coast straight up under constant gravity and quadratic drag, dv/dt = −g − g·v²/v_t²:
// x(t) = (v_t²/g)·ln[cos(atan(v₀/v_t) − g·t/v_t) / cos(atan(v₀/v_t))] until the top.
struct DragCoast
{
    double startSpeedMs = 100;
    double terminalSpeedMs = 50;

    double heightAt(double t) const
    {
        const double vt = terminalSpeedMs;
        const double phase = std::atan(startSpeedMs / vt);
        return vt * vt / kGravityMs2 * std::log(std::cos(phase - kGravityMs2 * t / vt) / std::cos(phase));
    }

    MotionRates ratesOn(const MotionState &s) const
    {
        MotionRates rates;
        const double v = s.velocityMs.z;
        rates.accelerationMs2.z = -kGravityMs2 - kGravityMs2 * v * std::fabs(v) / (terminalSpeedMs * terminalSpeedMs);
        return rates;
    }

    // The height after flying to timeS in steps of timeS/steps.
    double flown(double timeS, int steps) const
    {
        MotionState s;
        s.axisDirection = {0, 0, 1};
        s.lateralAxis = {1, 0, 0};
        s.normalAxis = {0, 1, 0};
        s.velocityMs.z = startSpeedMs;
        s.massKg = 1;
        const double h = timeS / steps;
        const auto rates = [this](const MotionState &stage, double) { return ratesOn(stage); };
        for (int i = 0; i < steps; ++i)
            s = rungeKuttaStep(s, ratesOn(s), h, rates);
        return s.positionM.z;
    }
};

// A body in vacuum that holds no force: only its own rotation moves it.
FlightBody freeTop(double rollInertia, double transverseInertia)
{
    FlightBody body = uprightBody(35, -106, 1000);
    body.state.airDensityKgM3 = 0;
    body.state.airPressurePa = 0;
    body.inertiaXXKgM2 = rollInertia;
    body.inertiaYYKgM2 = transverseInertia;
    body.inertiaZZKgM2 = transverseInertia;
    return body;
}

// Body rates of the torque-free axisymmetric top: p stays, (q, r) turn at λ = p₀(I_t − I_x)/I_t.
Vector3 topRatesAt(const Vector3 &start, double rollInertia, double transverseInertia, double t)
{
    const double lambda = start.x * (transverseInertia - rollInertia) / transverseInertia;
    return {start.x, start.y * std::cos(lambda * t) + start.z * std::sin(lambda * t),
            start.z * std::cos(lambda * t) - start.y * std::sin(lambda * t)};
}

Vector3 bodyRates(const FlightBodyState &s)
{
    const Vector3 &w = s.angularVelocityRadS;
    return {vectorDot(w, s.axisDirection), vectorDot(w, s.lateralAxis), vectorDot(w, s.normalAxis)};
}

// The largest difference of the top's body rates from the closed form after timeS in fixed steps.
double topError(double timeS, int steps)
{
    const double rollInertia = 0.01;
    const double transverseInertia = 0.1;
    const Vector3 start{10, 1, 0.5};
    FlightBody body = freeTop(rollInertia, transverseInertia);
    FlightBodyState &s = body.state;
    s.angularVelocityRadS = s.axisDirection * start.x + s.lateralAxis * start.y + s.normalAxis * start.z;
    for (int i = 0; i < steps; ++i)
        if (!integrateStep(body, LaunchConditions(), timeS / steps))
            return HUGE_VAL;
    return vectorLength(bodyRates(s) - topRatesAt(start, rollInertia, transverseInertia, timeS));
}

// A body on the z axis whose roll is forced at M/I and damped at λ per rad/s of roll, flown n steps
// of h from a roll of startRadS.
MotionState forcedDampedRoll(double forcingRadS2, double dampingPerS, double startRadS, double h, int n)
{
    const auto ratesOn = [&](const MotionState &s) {
        MotionRates rates;
        const double roll = vectorDot(s.angularVelocityRadS, s.axisDirection);
        rates.angularAccelerationRadS2 = s.axisDirection * (forcingRadS2 - dampingPerS * roll);
        rates.rollDampingPerS = dampingPerS;
        return rates;
    };
    MotionState s;
    s.axisDirection = {0, 0, 1};
    s.lateralAxis = {1, 0, 0};
    s.normalAxis = {0, 1, 0};
    s.angularVelocityRadS = {0, 0, startRadS};
    for (int i = 0; i < n; ++i)
        s = rungeKuttaStep(s, ratesOn(s), h, [&](const MotionState &stage, double) { return ratesOn(stage); });
    return s;
}

} // namespace

class TestKernelRungeKutta : public QObject
{
    Q_OBJECT
private slots:
    // Halving the step divides the error of a fourth-order method by 2⁴.
    void theDragCoastConvergesToFourthOrder()
    {
        const DragCoast coast;
        const double timeS = 5; // the top comes at 5.64 s
        const double expectedM = coast.heightAt(timeS);
        const double coarse = std::fabs(coast.flown(timeS, 25) - expectedM);
        const double fine = std::fabs(coast.flown(timeS, 50) - expectedM);
        QVERIFY2(coarse > 1e-9, qPrintable(QString::number(coarse)));
        const double ratio = coarse / fine;
        QVERIFY2(std::fabs(ratio - 16) < 4, qPrintable(QStringLiteral("error %1 m, then %2 m: ratio %3")
                                                          .arg(coarse)
                                                          .arg(fine)
                                                          .arg(ratio)));
        QVERIFY_ABSOLUTE(coast.flown(timeS, 500), expectedM, 1e-6);
    }

    // Without drag the path is a parabola, which the method follows exactly at any step.
    void aDragFreeCoastIsExact()
    {
        DragCoast vacuum;
        vacuum.terminalSpeedMs = HUGE_VAL;
        MotionState s;
        s.axisDirection = {0, 0, 1};
        s.lateralAxis = {1, 0, 0};
        s.normalAxis = {0, 1, 0};
        s.velocityMs = {3, 0, 100};
        const auto rates = [&vacuum](const MotionState &stage, double) { return vacuum.ratesOn(stage); };
        for (int i = 0; i < 4; ++i)
            s = rungeKuttaStep(s, vacuum.ratesOn(s), 2.5, rates);
        QVERIFY_ABSOLUTE(s.positionM.z, 100 * 10 - kGravityMs2 * 100 / 2, 1e-9);
        QVERIFY_ABSOLUTE(s.velocityMs.z, 100 - kGravityMs2 * 10, 1e-12);
        QVERIFY_ABSOLUTE(s.positionM.x, 30, 1e-12);
    }

    void theTorqueFreeTopFollowsTheClosedForm()
    {
        const double rateRadS = vectorLength(Vector3{10, 1, 0.5});
        const double error = topError(30, 30000);
        QVERIFY2(error < 1e-4 * rateRadS, qPrintable(QStringLiteral("%1 rad/s off after 30 s").arg(error)));
    }

    void theTopConvergesToFourthOrder()
    {
        const double coarse = topError(3, 150);
        const double fine = topError(3, 300);
        QVERIFY2(coarse > 1e-9, qPrintable(QString::number(coarse)));
        const double ratio = coarse / fine;
        QVERIFY2(std::fabs(ratio - 16) < 4, qPrintable(QStringLiteral("error %1 rad/s, then %2 rad/s: ratio %3")
                                                          .arg(coarse)
                                                          .arg(fine)
                                                          .arg(ratio)));
    }

    // Roll forced at M and damped at λ per rad/s settles at p = M/(I·λ). With the damping taken
    // implicitly a step of 10/λ, far past the explicit limit of 2.8/λ, still settles there, and a
    // body spinning at the equilibrium stays at it exactly.
    void theImplicitRollDampingKeepsTheSpinEquilibrium_data()
    {
        QTest::addColumn<double>("startRadS");
        QTest::newRow("at rest") << 0.0;
        QTest::newRow("at the equilibrium") << 20.0;
        QTest::newRow("spinning faster") << 60.0;
    }
    void theImplicitRollDampingKeepsTheSpinEquilibrium()
    {
        QFETCH(double, startRadS);
        const double dampingPerS = 50;
        const double forcingRadS2 = 1000; // M/I
        const double h = 10 / dampingPerS;
        const MotionState s = forcedDampedRoll(forcingRadS2, dampingPerS, startRadS, h, 40);
        QVERIFY_ABSOLUTE(s.angularVelocityRadS.z, forcingRadS2 / dampingPerS, 1e-6);
        QVERIFY(vectorLength(s.axisDirection - Vector3{0, 0, 1}) < 1e-12);
    }

    // A roll forced at M from rest and damped at λ follows p(t) = (M/(I·λ))·(1 − e^(−λ·t)). Steps
    // the method follows on their own (h·λ up to 1) fly it at the method's fourth order: the error
    // falls sixteenfold as the step halves. The roll turns the thrust of a motor off the axis, so its
    // error is the flight's error for a stack that carries one.
    void aRollTheStepFollowsIsFlownAtTheMethodsOrder_data()
    {
        QTest::addColumn<double>("stepTimesDamping");
        QTest::newRow("h·λ = 1") << 1.0;
        QTest::newRow("h·λ = 0.4") << 0.4;
        QTest::newRow("h·λ = 0.1") << 0.1;
    }
    void aRollTheStepFollowsIsFlownAtTheMethodsOrder()
    {
        QFETCH(double, stepTimesDamping);
        const double dampingPerS = 50;
        const double forcingRadS2 = 1000; // M/I
        const double timeS = 0.04;        // two time constants
        const auto errorWithStep = [&](double h) {
            const double rollRadS =
                forcedDampedRoll(forcingRadS2, dampingPerS, 0, h, int(std::lround(timeS / h))).angularVelocityRadS.z;
            const double exactRadS = forcingRadS2 / dampingPerS * (1 - std::exp(-dampingPerS * timeS));
            return std::fabs(rollRadS - exactRadS) / exactRadS;
        };
        const double h = stepTimesDamping / dampingPerS;
        const double coarse = errorWithStep(h);
        const double fine = errorWithStep(h / 2);
        QVERIFY2(coarse < 0.01 * std::pow(stepTimesDamping, 4), qPrintable(QString::number(coarse)));
        QVERIFY2(fine < coarse / 12, qPrintable(QStringLiteral("%1 then %2").arg(coarse).arg(fine)));
    }

    // A body dropped 10 m above the ground in a single 2 s step meets it at sqrt(2·10/g), at g·t:
    // the cubic through the step's ends holds the parabola exactly.
    void theGroundIsMetInsideTheStep()
    {
        FlightBody body = freeTop(0.01, 0.1);
        LaunchConditions conditions;
        conditions.landingAltitudeM = 990;
        // Along the local vertical, so that the height falls as the distance flown.
        const double g = kGravityMs2;
        body.state.gravityForceN = vectorNormalised(localUp(body.state.positionM)) * (-g * body.state.massKg);
        const StepResult step = advanceBody(body, conditions, kFlying, 2.0);
        QCOMPARE(step.outcome, StepOutcome::Landed);
        const double expectedS = std::sqrt(2 * 10 / g);
        QVERIFY_ABSOLUTE(step.touchdownFraction * 2.0, expectedS, 1e-9);
        QVERIFY_RELATIVE(vectorLength(step.touchdownVelocityMs), g * expectedS, 1e-9);
        QVERIFY_ABSOLUTE(altitudeOf(body.state.positionM), 990.0, 1e-6);
    }

    void hermiteSpanFindsThePeakAndTheLevel()
    {
        // z = 20·t − 5·t² over 3 s: the top at 2 s (fraction 2/3), back at 15 m at 1 s and 3 s.
        const HermiteSpan path{0, 15, 20, -10, 3};
        QVERIFY_ABSOLUTE(path.fractionOfPeak(), 2.0 / 3, 1e-12);
        QVERIFY_ABSOLUTE(path.valueAt(2.0 / 3), 20.0, 1e-12);
        const HermiteSpan down{20, 0, 0, -20, 2}; // z = 20 − 5·t²
        QVERIFY_ABSOLUTE(down.fractionWhereFallsTo(15) * 2, 1.0, 1e-12);
        QCOMPARE(down.fractionWhereFallsTo(25), 0.0);
        QCOMPARE(down.fractionWhereFallsTo(-5), -1.0);
        QCOMPARE(down.fractionOfPeak(), -1.0);
    }
};

ORVEX_TEST(TestKernelRungeKutta)
#include "tst_KernelRungeKutta.moc"
