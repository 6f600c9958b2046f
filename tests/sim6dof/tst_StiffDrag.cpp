#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace flightfixture;

// A canopy that opens at speed takes the speed out in far less than a fixed step of 10 ms or 1 ms:
// the step is flown in parts no longer than the drag's time scale, so the flight comes down where and
// when the physics says, never flung off to a height no rocket reaches.
namespace {

constexpr double kBurnS = 0.6;
constexpr double kCd = 0.5;
constexpr double kCanopyCd = 0.8; // as addApogeeParachute sets it

// A motor that drives the rocket to about 80 m/s in 0.6 s, some 25 m up, whatever its mass.
MotorCurve kick(double massKg)
{
    const double thrustN = massKg * 145 + 1;
    return {{0.02, kBurnS - 0.02, kBurnS}, {thrustN, thrustN, 0.0}, 0.05 * massKg};
}

// The rocket's top and the time it lands, flown straight up on its motor with a canopy of canopyM
// opening at burnout: before it, the rates of StraightUp; after it, the weight against the canopy's
// drag ½·ρ·Cd·A·v·|v| alone, stepped by fourth-order Runge-Kutta at a step well within the drag's
// time scale m/(ρ·Cd·A·|v|).
struct Descent
{
    double apogeeM = 0;
    double landingS = 0;
};

Descent referenceDescent(double massKg, double canopyM)
{
    const MotorCurve motor = kick(massKg);
    const double dragAreaM2 = kCanopyCd * circleArea(canopyM);
    const StraightUp climb{motor, kCd};
    const auto underCanopy = [&](double, const VerticalState &x) {
        const double rho = standardDensityKgM3(kSiteAltitudeM + x.heightM);
        const double dragN = 0.5 * rho * dragAreaM2 * x.speedMs * std::fabs(x.speedMs);
        const double a = -centralGravityMs2(x.heightM) - dragN / x.massKg;
        return VerticalState{x.speedMs, a, 0};
    };
    VerticalState x{0, 0, massKg};
    double t = 0;
    const double climbStepS = 1e-4;
    while (t < kBurnS - 1e-12) {
        const double h = std::min(climbStepS, kBurnS - t);
        x = rungeKuttaStep(climb, t, x, h);
        t += h;
    }
    Descent descent;
    while (x.heightM > 0) {
        const double rho = standardDensityKgM3(kSiteAltitudeM + x.heightM);
        const double dampingPerS = rho * dragAreaM2 * std::fabs(x.speedMs) / x.massKg;
        const double h = std::min(1e-3, 0.2 / std::max(dampingPerS, 1e-9));
        const VerticalState next = rungeKuttaStep(underCanopy, t, x, h);
        descent.apogeeM = std::max(descent.apogeeM, next.heightM);
        if (next.heightM <= 0)
            return {descent.apogeeM, t + h * x.heightM / (x.heightM - next.heightM)};
        x = next;
        t += h;
    }
    return descent;
}

struct FlownDescent
{
    int result = -1;
    int failedFlights = 0;
    FailedFlight failure;
    double apogeeM = 0;
    double landingS = 0;
};

// The same rocket hand-bound: a point mass with its canopy opening at burnout, flown at a fixed
// step of stepS (0 the adaptive step).
FlownDescent flyDescent(double massKg, double canopyM, double stepS)
{
    const MotorCurve motor = kick(massKg);
    const ThrustCurve curve = motor.curve();
    FlightBinding binding = stillDayBinding();
    binding.settings.sampleIntervalS = stepS;
    binding.bodies[0] = pointMassBody(massKg, kCd, &curve, motor);
    binding.bodyCount = 1;
    addApogeeParachute(binding.bodies[0], 0, canopyM, 5);
    setTrigger(binding.bodies[0].recoveryDevices[0].trigger, "T++", ">  ", kBurnS);
    Flight flight(binding);
    FlownDescent flown;
    flown.result = flight.engine.run(1);
    flown.failedFlights = flight.engine.failedFlightCount();
    if (flown.failedFlights > 0)
        flown.failure = flight.engine.failedFlights().first();
    flown.apogeeM = flight.simulation.maxAltitude();
    flown.landingS = flight.simulation.timeToLanding();
    return flown;
}

} // namespace

class TestStiffDrag : public QObject
{
    Q_OBJECT
private slots:
    void aCanopyOpeningAtSpeedComesDownAsThePhysicsSays_data()
    {
        QTest::addColumn<double>("samplesPerSecond");
        QTest::addColumn<double>("canopyM");
        QTest::addColumn<double>("massKg");
        QTest::newRow("100 samples/s, 1.2 m canopy, 82 g") << 100.0 << 1.2 << 0.082;
        QTest::newRow("100 samples/s, 10 m canopy, 82 g") << 100.0 << 10.0 << 0.082;
        QTest::newRow("100 samples/s, 30 m canopy, 1 kg") << 100.0 << 30.0 << 1.0;
        QTest::newRow("1,000 samples/s, 10 m canopy, 82 g") << 1000.0 << 10.0 << 0.082;
        QTest::newRow("1,000 samples/s, 30 m canopy, 1 kg") << 1000.0 << 30.0 << 1.0;
    }
    void aCanopyOpeningAtSpeedComesDownAsThePhysicsSays()
    {
        QFETCH(double, samplesPerSecond);
        QFETCH(double, canopyM);
        QFETCH(double, massKg);
        const Descent reference = referenceDescent(massKg, canopyM);
        QVERIFY2(reference.apogeeM > 20 && reference.landingS > 10,
                 qPrintable(QStringLiteral("%1 m, %2 s").arg(reference.apogeeM).arg(reference.landingS)));
        const FlownDescent adaptive = flyDescent(massKg, canopyM, 0);
        const FlownDescent fixed = flyDescent(massKg, canopyM, 1 / samplesPerSecond);
        for (const FlownDescent *flown : {&adaptive, &fixed}) {
            const QString told = QStringLiteral("%1: top %2 m, landing at %3 s; reference %4 m, %5 s")
                                     .arg(flown == &fixed ? "fixed step" : "adaptive step")
                                     .arg(flown->apogeeM)
                                     .arg(flown->landingS)
                                     .arg(reference.apogeeM)
                                     .arg(reference.landingS);
            QCOMPARE(flown->result, 0);
            QCOMPARE(flown->failedFlights, 0);
            QVERIFY2(std::fabs(flown->apogeeM - reference.apogeeM) < 0.002 * reference.apogeeM, qPrintable(told));
            QVERIFY2(std::fabs(flown->landingS - reference.landingS) < 0.002 * reference.landingS, qPrintable(told));
        }
        // And the fixed step flies as the adaptive one does.
        QVERIFY_RELATIVE(fixed.apogeeM, adaptive.apogeeM, 0.02);
        QVERIFY_RELATIVE(fixed.landingS, adaptive.landingS, 0.02);
    }

    // A step of 10 s under a canopy of 30 m on 10 g: the drag settles the fall a thousand times over
    // within each step, more than a step is ever cut into. The flight ends as a numeric failure that
    // says so; it neither lands nor reaches a height it could not.
    void aStepFarTooLongForTheDragEndsTheFlightAsANamedFailure()
    {
        const FlownDescent flown = flyDescent(0.01, 30, 10);
        QCOMPARE(flown.result, int(ox6dof_Controller::NumericFailure));
        QCOMPARE(flown.failedFlights, 1);
        QCOMPARE(flown.failure.cause, FailedFlight::StepTooLongForDrag);
        QCOMPARE(flown.failure.runIndex, 0);
        QCOMPARE(flown.failure.stageIndex, int(kSustainerStage));
        QCOMPARE(flown.landingS, 0.0);
        // No higher than a coast without any drag from the burnout.
        const VerticalState burnout = flyStraightUp(kick(0.01), 0.01, kCd, kBurnS);
        QVERIFY(flown.apogeeM < burnout.heightM + burnout.speedMs * burnout.speedMs / (2 * centralGravityMs2(0)));
    }
};

ORVEX_TEST(TestStiffDrag)
#include "tst_StiffDrag.moc"
