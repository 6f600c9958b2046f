#include "common/NumericCheck.h"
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

// A body with three fins spinning at rest in still air. Each fin meets the air edge-on at the speed
// p·r of its centre of pressure; with a fin coefficient C that holds at every angle its force is
// C·½ρ·(p·r)²·A_f, so the spin follows dp/dt = −k·p·|p| with k = N·C·½ρ·A_f·r³/I_xx: it decays as
// p0/(1 + k·p0·t), and the damping of the spin it has, the fall of dp/dt per rad/s, is 2·k·|p|.
struct SpinInStillAir
{
    static constexpr int fins = 3;
    static constexpr double coefficient = 3;
    static constexpr double finAreaM2 = 0.003;
    static constexpr double radiusM = 0.06;
    // Some 6 per second of damping at 600 degrees a second, as a small rocket's near its top.
    static constexpr double inertiaXXKgM2 = 1.25e-5;

    static FlightBody body(double rollDegS)
    {
        FlightBody body = uprightBody();
        body.inertiaXXKgM2 = inertiaXXKgM2;
        FinSet &set = body.finSets[0];
        set.finCount = fins;
        set.stationCal = 18;
        set.radialStationCal = radiusM / body.referenceDiameterM;
        set.rollRadiusCal = radiusM / body.referenceDiameterM;
        // The fin table's coefficient is given on the reference area.
        setConstantTable(set.finTable, coefficient * finAreaM2 / body.referenceAreaM2);
        body.state.angularVelocityRadS = body.state.axisDirection * (rollDegS * M_PI / 180);
        return body;
    }
    static double k(const FlightBody &body)
    {
        return fins * coefficient * 0.5 * body.state.airDensityKgM3 * finAreaM2 * std::pow(radiusM, 3)
               / inertiaXXKgM2;
    }
    static double rollRadS(const FlightBody &body)
    {
        return vectorDot(body.state.angularVelocityRadS, body.state.axisDirection);
    }
};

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

    void theRollIsDampedAtTheRateOfItsSpin_data()
    {
        QTest::addColumn<double>("rollDegS");
        QTest::newRow("600 degrees a second") << 600.0;
        QTest::newRow("600 degrees a second the other way") << -600.0;
        QTest::newRow("3600 degrees a second") << 3600.0;
    }

    // At rest in still air the damping a step takes for the roll is that of the spin: 2·k·|p|, not
    // the nothing a slow rotation feels where the air does not move.
    void theRollIsDampedAtTheRateOfItsSpin()
    {
        QFETCH(double, rollDegS);
        const FlightBody body = SpinInStillAir::body(rollDegS);
        const RotationRates rotation = rotationRatesOf(body, airflowAt(body, LaunchConditions()), kFlying);
        const double expectedPerS = 2 * SpinInStillAir::k(body) * std::fabs(rollDegS * M_PI / 180);
        QVERIFY2(std::fabs(rotation.rollDampingPerS - expectedPerS) < 1e-6 * expectedPerS,
                 qPrintable(QStringLiteral("%1 /s, %2 /s expected").arg(rotation.rollDampingPerS).arg(expectedPerS)));
    }

    void aSpinInStillAirDecaysAtEveryStep_data()
    {
        QTest::addColumn<double>("stepS");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("adaptive step") << 0.0 << 0.01;
        QTest::newRow("fixed step of 0.1 s") << 0.1 << 0.01;
        QTest::newRow("fixed step of 0.7 s") << 0.7 << 0.02;
        // Six times 1/λ at the start: the step takes the damping implicitly, slower than the spin's
        // own in the first steps.
        QTest::newRow("fixed step of 1 s") << 1.0 << 0.3;
    }

    // 600 degrees a second at rest in still air, flown for 5 s: every step only slows the spin,
    // which ends within the tolerance of the closed form's p0/(1 + k·p0·t).
    void aSpinInStillAirDecaysAtEveryStep()
    {
        QFETCH(double, stepS);
        QFETCH(double, tolerance);
        constexpr double durationS = 5;
        FlightBody body = SpinInStillAir::body(600);
        const double startRadS = SpinInStillAir::rollRadS(body);
        const LaunchConditions still;
        double previousRadS = startRadS;
        if (stepS == 0) {
            QVERIFY(flyWithTheEnginesSteps(body, still, durationS) > 0);
        } else {
            for (double timeS = 0; timeS < durationS - 1e-9; timeS += stepS) {
                const Airflow flow = airflowAt(body, still);
                const RotationRates rotation = rotationRatesOf(body, flow, kFlying);
                const MotionRates rates = motionRatesOf(body, flow, rotation.rollDampingPerS);
                body.state.accelerationMs2 = rates.accelerationMs2;
                body.state.angularAccelerationRadS2 = rates.angularAccelerationRadS2;
                QVERIFY(integrateStep(body, still, stepS, HeldForces(), &rates, nullptr,
                                      FixedStepParts(kFlying, rotation)));
                const double rollRadS = SpinInStillAir::rollRadS(body);
                QVERIFY2(rollRadS > 0 && rollRadS <= previousRadS,
                         qPrintable(QStringLiteral("%1 rad/s after %2 rad/s at %3 s")
                                        .arg(rollRadS)
                                        .arg(previousRadS)
                                        .arg(timeS + stepS)));
                previousRadS = rollRadS;
            }
        }
        const double expectedRadS = startRadS / (1 + SpinInStillAir::k(body) * startRadS * durationS);
        const double rollRadS = SpinInStillAir::rollRadS(body);
        QVERIFY2(std::fabs(rollRadS - expectedRadS) < tolerance * expectedRadS,
                 qPrintable(QStringLiteral("%1 rad/s, %2 rad/s expected").arg(rollRadS).arg(expectedRadS)));
    }
    // The roll damping a step meets grows with the airspeed the weight can add over the step: g·h,
    // and no more than up to the speed at which the drag balances the weight.
    void theRollDampingOfAStepGrowsWithTheSpeedItCanGain_data()
    {
        QTest::addColumn<double>("airspeedMs");
        QTest::addColumn<double>("stepS");
        QTest::newRow("a short step, far below the drag's speed") << 10.0 << 0.01;
        QTest::newRow("a long step, up to the drag's speed") << 120.0 << 2.0;
        QTest::newRow("faster than the drag's speed") << 150.0 << 0.5;
    }
    void theRollDampingOfAStepGrowsWithTheSpeedItCanGain()
    {
        QFETCH(double, airspeedMs);
        QFETCH(double, stepS);
        FlightBody body = uprightBody();
        const double gMs2 = 9.80665;
        body.state.gravityForceN = body.state.axisDirection * (-gMs2 * body.state.massKg);
        body.state.lastDragCoefficient = 0.5;
        RotationRates rotation;
        rotation.rollDampingPerS = 3;
        rotation.rollDampingPerMs = 0.2;
        // The drag balances the weight at v = √(g·m / (½·ρ·Cd·A)).
        const double balanceMs = std::sqrt(gMs2 * body.state.massKg
                                           / (0.5 * body.state.airDensityKgM3 * 0.5 * body.referenceAreaM2));
        const double gainMs = std::min(gMs2 * stepS, std::max(0.0, balanceMs - airspeedMs));
        QVERIFY_RELATIVE(rollDampingOverStepPerS(body, airspeedMs, rotation, stepS), 3 + 0.2 * gainMs, 1e-12);
    }
};

ORVEX_TEST(TestKernelStepLength)
#include "tst_KernelStepLength.moc"
