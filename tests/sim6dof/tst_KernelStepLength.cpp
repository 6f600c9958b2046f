#include "common/TestMain.h"
#include "sim6dof/KernelIntegrator.h"
#include "sim6dof/KernelStepLength.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

// The rule of the adaptive step, flown on bodies whose motion is known in closed form.
namespace {

// Rotational energy from the principal moments along the body axes.
double rotationalEnergy(const FlightBody &body)
{
    const FlightBodyState &s = body.state;
    const Vector3 &w = s.angularVelocityRadS;
    const double p = vectorDot(w, s.axisDirection);
    const double q = vectorDot(w, s.lateralAxis);
    const double r = vectorDot(w, s.normalAxis);
    return 0.5 * (body.inertiaXXKgM2 * p * p + body.inertiaYYKgM2 * q * q + body.inertiaZZKgM2 * r * r);
}

// Flies the body for durationS as the engine chooses its steps: the rates on the state at the
// start of each step, the bound they give with the error of the last step, the ramp from the start.
// The number of steps taken.
int flyWithTheEnginesSteps(FlightBody &body, const LaunchConditions &conditions, double durationS)
{
    double timeS = 0;
    double lastStepS = 0;
    int steps = 0;
    while (timeS < durationS) {
        const Airflow flow = airflowAt(body, conditions);
        const RotationRates rotation = rotationRatesOf(body, flow, kFlying);
        const MotionRates rates = motionRatesOf(body, flow, rotation.rollDampingPerS);
        const double boundS = stepBoundS(body, flow, rotation, rates, lastStepS, StepTolerance());
        body.state.accelerationMs2 = rates.accelerationMs2;
        body.state.angularAccelerationRadS2 = rates.angularAccelerationRadS2;
        const double stepS = std::min(adaptiveStepS(timeS, boundS), durationS - timeS);
        if (!integrateStep(body, conditions, stepS, HeldForces(), &rates))
            return -1;
        timeS += stepS;
        lastStepS = stepS;
        ++steps;
    }
    return steps;
}

} // namespace

class TestKernelStepLength : public QObject
{
    Q_OBJECT
private slots:
    void aTumblingBodyKeepsItsMomentumAndEnergy_data()
    {
        QTest::addColumn<double>("inertiaYY");
        QTest::addColumn<double>("inertiaZZ");
        // Rates (rad/s) about the axis, the lateral and the normal axis.
        QTest::addColumn<double>("roll");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("yaw");
        // A brick of three unequal moments, turning about all three axes.
        QTest::newRow("brick") << 0.05 << 0.07 << 1.0 << 2.0 << 3.0;
        // A tube tumbling end over end while it rolls.
        QTest::newRow("rolling tube") << 0.1 << 0.1 << 4.0 << 0.5 << 1.5;
    }

    // Torque-free in vacuum for 30 s: angular momentum (earth-fixed) and rotational energy stay
    // within a millionth.
    void aTumblingBodyKeepsItsMomentumAndEnergy()
    {
        QFETCH(double, inertiaYY);
        QFETCH(double, inertiaZZ);
        QFETCH(double, roll);
        QFETCH(double, pitch);
        QFETCH(double, yaw);
        FlightBody body = uprightBody();
        body.state.airDensityKgM3 = 0;
        body.state.airPressurePa = 0;
        body.inertiaXXKgM2 = 0.02;
        body.inertiaYYKgM2 = inertiaYY;
        body.inertiaZZKgM2 = inertiaZZ;
        FlightBodyState &s = body.state;
        s.angularVelocityRadS = s.axisDirection * roll + s.lateralAxis * pitch + s.normalAxis * yaw;
        const Vector3 momentum = angularMomentum(body);
        const double energy = rotationalEnergy(body);

        const int steps = flyWithTheEnginesSteps(body, LaunchConditions(), 30);
        QVERIFY(steps > 0);
        const double momentumError = vectorLength(angularMomentum(body) - momentum) / vectorLength(momentum);
        const double energyError = std::fabs(rotationalEnergy(body) - energy) / energy;
        qDebug("%d steps: momentum %.2e, energy %.2e", steps, momentumError, energyError);
        QVERIFY2(momentumError < 1e-6, qPrintable(QString::number(momentumError)));
        QVERIFY2(energyError < 1e-6, qPrintable(QString::number(energyError)));
    }
};

ORVEX_TEST(TestKernelStepLength)
#include "tst_KernelStepLength.moc"
