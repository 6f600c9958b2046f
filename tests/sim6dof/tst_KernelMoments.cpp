#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelAerodynamics.h"
#include "sim6dof/KernelIntegrator.h"
#include "sim6dof/KernelMoments.h"
#include "sim6dof/KernelStepLength.h"
#include "sim6dof/KernelWind.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

namespace {

constexpr double kLat = 35;
constexpr double kLon = -106;

// An upright body climbing at 100 m/s with four straight fins 6 calibers behind its centre of
// gravity, each with a normal-force slope of 2 per radian.
FlightBody finnedBody()
{
    FlightBody body = uprightBody(kLat, kLon, 1000);
    body.state.velocityMs = body.state.axisDirection * 100;
    FinSet &fins = body.finSets[0];
    fins.finCount = 4;
    fins.stationCal = 18;
    fins.radialStationCal = 1.5;
    fins.rollRadiusCal = 1.5;
    fins.areaRatio = 2;
    setConstantTable(fins.finTable, 0, 2);
    return body;
}

// The damping moment of the body's own rotation.
Vector3 dampingMoment(const FlightBody &body, const LaunchConditions &conditions)
{
    Vector3 moment;
    dampingMomentsAt(body, airflowAt(body, conditions), &body.state.angularVelocityRadS, &moment, 1);
    return moment;
}

void verifyZero(const Vector3 &v, double tolerance)
{
    QVERIFY2(vectorLength(v) <= tolerance, qPrintable(QString::number(vectorLength(v))));
}

} // namespace

class TestKernelMoments : public QObject
{
    Q_OBJECT
private slots:
    void noNormalForceMomentWithTheCentreOfPressureAtTheCentreOfGravity()
    {
        const LocalFrame f = localFrame(kLat, kLon);
        FlightBody body = uprightBody(kLat, kLon, 1000);
        setConstantTable(body.normalForceTable, 0, 10);
        setConstantTable(body.centerOfPressureTable, 12); // the centre of gravity
        body.state.velocityMs = (f.up * std::cos(0.1) + f.east * std::sin(0.1)) * 80;
        LaunchConditions conditions;
        computeNormalForce(body, airflowAt(body, conditions), kFlying);
        QVERIFY(vectorLength(body.state.normalForceN) > 1);
        verifyZero(totalMoment(body, airflowAt(body, conditions)), 1e-12);
    }

    void centreOfPressureBehindTurnsTheNoseIntoTheWind()
    {
        const LocalFrame f = localFrame(kLat, kLon);
        FlightBody body = uprightBody(kLat, kLon, 1000);
        setConstantTable(body.normalForceTable, 0, 10);
        setConstantTable(body.centerOfPressureTable, 15);
        body.state.velocityMs = (f.up * std::cos(0.1) + f.east * std::sin(0.1)) * 80;
        LaunchConditions conditions;
        computeNormalForce(body, airflowAt(body, conditions), kFlying);
        const Vector3 moment = totalMoment(body, airflowAt(body, conditions));
        // arm 3 calibers, the force across the axis: |M| = |N|·arm.
        QVERIFY_RELATIVE(vectorLength(moment), vectorLength(body.state.normalForceN) * 3 * 0.05, 1e-12);
        // The axis turns by ω × axis: toward the velocity's eastward cross component.
        QVERIFY(vectorDot(vectorCross(moment, body.state.axisDirection), f.east) > 0);
    }

    void noFinDampingWithoutRotation()
    {
        FlightBody body = finnedBody();
        LaunchConditions windy;
        setConstantWind(windy, 90, 7); // an angle of attack on every fin
        QVERIFY(isZero(dampingMoment(body, windy)));
    }

    void pitchDampingOpposesTheRotation()
    {
        FlightBody body = finnedBody();
        const double q = 0.1;
        body.state.angularVelocityRadS = body.state.lateralAxis * q;
        LaunchConditions calm;
        const Vector3 total = dampingMoment(body, calm);
        FlightBody bare = body;
        bare.finSets[0].finCount = 0;
        const Vector3 bodyOnly = dampingMoment(bare, calm);
        const Vector3 fins = total - bodyOnly;

        // Two of the four fins see the plunge of the tail, qL, at the flight speed V; the fin
        // table's coefficient is given on the reference area.
        const double rho = 1.225;
        const double V = 100;
        const double L = 6 * 0.05;
        const double alpha = std::atan2(q * L, V);
        const double finMoment = 2 * (2 * alpha) * 0.5 * rho * (V * V + q * L * q * L) * body.referenceAreaM2 * L;
        QVERIFY_RELATIVE(vectorDot(fins, body.state.lateralAxis), -finMoment, 1e-6);
        QVERIFY(vectorLength(fins - body.state.lateralAxis * vectorDot(fins, body.state.lateralAxis))
                < 1e-9 * finMoment);

        // The body's cross flow, at half its length ahead of the centre of gravity.
        const double l = 0.05 * 20 / 2;
        const double crossFlow = 0.05 * 0.05 * 0.5 * rho * (q * l) * (q * l) * 20;
        QVERIFY_RELATIVE(vectorDot(bodyOnly, body.state.lateralAxis), -crossFlow * l, 1e-9);
    }

    // A step's rates at its start take the damping of the body's own rotation from the probes of its
    // rotation rates: a pitch of q turns the body back at the fins' and the body's damping moment
    // over its pitch inertia (closed forms as above).
    void theStartRatesTurnTheBodyBackByItsOwnDamping()
    {
        FlightBody body = finnedBody();
        const double q = 0.1;
        body.state.angularVelocityRadS = body.state.lateralAxis * q;
        const Airflow flow = airflowAt(body, LaunchConditions());
        const RotationRates rotation = rotationRatesOf(body, flow, kFlying);
        const MotionRates rates = motionRatesOf(body, flow, rotation.rollDampingPerS, rotation.ownDamping());

        const double rho = 1.225;
        const double V = 100;
        const double L = 6 * 0.05;
        const double alpha = std::atan2(q * L, V);
        const double finMoment = 2 * (2 * alpha) * 0.5 * rho * (V * V + q * L * q * L) * body.referenceAreaM2 * L;
        const double l = 0.05 * 20 / 2;
        const double crossFlowMoment = 0.05 * 0.05 * 0.5 * rho * (q * l) * (q * l) * 20 * l;
        QVERIFY_RELATIVE(vectorDot(rates.angularAccelerationRadS2, body.state.lateralAxis),
                         -(finMoment + crossFlowMoment) / body.inertiaYYKgM2, 1e-6);
        // The moment evaluated without the probes' damping, as a step's later stages take it.
        QVERIFY_RELATIVE(vectorDot(totalMoment(body, flow), body.state.lateralAxis), -(finMoment + crossFlowMoment),
                         1e-6);
    }

    // The damping of a slow roll is probed about no roll whatever the body's own roll: a body rolling
    // fast has the slow roll's damping of the same body not rolling.
    void theSlowRollsDampingIsThatOfABodyNotRolling()
    {
        FlightBody still = finnedBody();
        FlightBody rolling = finnedBody();
        rolling.state.angularVelocityRadS = rolling.state.axisDirection * 20;
        const LaunchConditions calm;
        const double stillPerMs = rotationRatesOf(still, airflowAt(still, calm), kFlying).rollDampingPerMs;
        QVERIFY(stillPerMs > 0);
        QVERIFY_RELATIVE(rotationRatesOf(rolling, airflowAt(rolling, calm), kFlying).rollDampingPerMs, stillPerMs,
                         1e-12);
    }

    void rollDampingOpposesTheRoll()
    {
        FlightBody body = finnedBody();
        body.state.angularVelocityRadS = body.state.axisDirection * 20;
        LaunchConditions calm;
        const Vector3 moment = dampingMoment(body, calm);
        QVERIFY(vectorDot(moment, body.state.axisDirection) < 0);
    }

    void cantForcing_data()
    {
        QTest::addColumn<double>("cantDeg");
        QTest::addColumn<double>("expectedN");
        const double q = 0.5 * 1.225 * 100 * 100;
        const double area = M_PI * 0.05 * 0.05 / 4;
        const double c = 2 * 2 * M_PI / 180 - 0.00012 * std::pow(2 * M_PI / 180, 2);
        QTest::newRow("straight fins") << 0.0 << 0.0;
        QTest::newRow("+2 degrees") << 2.0 << c * q * area * 4;
        QTest::newRow("-2 degrees") << -2.0 << -c * q * area * 4;
    }
    void cantForcing()
    {
        QFETCH(double, cantDeg);
        QFETCH(double, expectedN);
        FlightBody body = finnedBody();
        setConstantTable(body.finSets[0].finTable, 0, 2, -0.00012);
        body.finSets[0].cantAngleDeg = cantDeg;
        LaunchConditions calm;
        computeCantForcing(body, airflowAt(body, calm));
        const Vector3 force = body.finSets[0].cantForceN;
        QVERIFY_ABSOLUTE(vectorDot(force, body.state.axisDirection), expectedN, 1e-9);
        QVERIFY_ABSOLUTE(vectorLength(force), std::fabs(expectedN), 1e-9);
        const Vector3 moment = totalMoment(body, airflowAt(body, calm));
        QVERIFY_ABSOLUTE(vectorDot(moment, body.state.axisDirection), expectedN * 1.5 * 0.05, 1e-9);
    }

    void canted2IsTheMirrorOfCantedMinus2()
    {
        FlightBody plus = finnedBody();
        plus.finSets[0].cantAngleDeg = 2;
        FlightBody minus = finnedBody();
        minus.finSets[0].cantAngleDeg = -2;
        LaunchConditions calm;
        computeCantForcing(plus, airflowAt(plus, calm));
        computeCantForcing(minus, airflowAt(minus, calm));
        QVERIFY(vectorLength(plus.finSets[0].cantForceN) > 0);
        QVERIFY(isZero(plus.finSets[0].cantForceN + minus.finSets[0].cantForceN));
    }

    void noMomentsUnderTheRecoveryDevice()
    {
        FlightBody body = finnedBody();
        body.finSets[0].cantAngleDeg = 3;
        body.state.angularVelocityRadS = body.state.lateralAxis * 2;
        body.state.normalForceN = body.state.lateralAxis * 5;
        setConstantTable(body.centerOfPressureTable, 16);
        LaunchConditions calm;
        computeCantForcing(body, airflowAt(body, calm));
        QVERIFY(!isZero(body.finSets[0].cantForceN));
        body.state.recoveryDeployed = true;
        computeCantForcing(body, airflowAt(body, calm));
        QVERIFY(isZero(body.finSets[0].cantForceN));
        QVERIFY(isZero(totalMoment(body, airflowAt(body, calm))));
    }

    void thrustMoments()
    {
        FlightBody body = uprightBody();
        const FlightBodyState &s = body.state;
        FlightMotor onAxis;
        onAxis.thrustPointM = s.positionM - s.axisDirection * 0.4;
        onAxis.thrustN = s.axisDirection * 30;
        body.addMotor(onAxis);
        LaunchConditions calm;
        // Zero but for the rounding of earth-sized coordinates.
        verifyZero(totalMoment(body, airflowAt(body, calm)), 1e-7);

        FlightMotor offAxis;
        offAxis.thrustPointM = s.positionM - s.axisDirection * 0.4 + s.lateralAxis * 0.01;
        offAxis.thrustN = s.axisDirection * 30;
        body.addMotor(offAxis);
        // r × F = (0.01 lateral) × (30 axis) = −0.3 normal.
        const Vector3 moment = totalMoment(body, airflowAt(body, calm));
        QVERIFY_ABSOLUTE(vectorDot(moment, s.normalAxis), -0.3, 1e-6);
        verifyZero(moment - s.normalAxis * vectorDot(moment, s.normalAxis), 1e-6);
    }
};

ORVEX_TEST(TestKernelMoments)
#include "tst_KernelMoments.moc"
