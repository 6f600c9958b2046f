/*
 * Checks the forces on a flying body one at a time, mostly against values worked out beside the
 * call: wind, drag, normal force, weight, thrust and their sum. Tests that compute drag or normal
 * force build a body and launch conditions, set the velocity, take the airflow from airflowAt and
 * hand it to the compute function, which leaves force and coefficient in the body's state. The
 * flight state passed with it decides whether drag acts and at which angle the normal force is
 * read. The normal force reaches the sum only through gateNormalForce, which fills the applied
 * force that totalForce adds to weight, drag and thrust.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelAerodynamics.h"
#include "sim6dof/KernelForces.h"
#include "sim6dof/KernelGravity.h"
#include "sim6dof/KernelThrust.h"
#include "sim6dof/KernelWind.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

namespace {

constexpr double kLat = 35;
constexpr double kLon = -106;

// The tolerance is absolute and applies to each component, so components expected to be zero can
// be checked too. Callers with large forces scale it by the expected magnitude; a tolerance of 0
// asks for exact equality.
void verifyVector(const Vector3 &actual, const Vector3 &expected, double tolerance)
{
    QVERIFY_ABSOLUTE(actual.x, expected.x, tolerance);
    QVERIFY_ABSOLUTE(actual.y, expected.y, tolerance);
    QVERIFY_ABSOLUTE(actual.z, expected.z, tolerance);
}

// Conditions of a launch from the site the bodies of these tests stand at: its compass gives the
// wind its directions.
LaunchConditions uprightSiteConditions()
{
    LaunchConditions conditions;
    conditions.latitudeDeg = kLat;
    conditions.longitudeDeg = kLon;
    return conditions;
}

// The dot product of v with itself is already the squared speed, so no root is needed. The
// velocity passed must be relative to the air, not to the ground.
double dynamicPressure(double density, const Vector3 &v)
{
    return 0.5 * density * vectorDot(v, v);
}

} // namespace

// QtTest calls a slot that has a _data partner once for each row of its table. The class holds no
// members: every test builds its own bodies and conditions, so the order of the tests does not
// matter.
class TestKernelForces : public QObject
{
    Q_OBJECT
private slots:
    void windBlowsAwayFromWhereItComesFrom_data()
    {
        QTest::addColumn<double>("fromDeg");
        QTest::addColumn<double>("eastMs");
        QTest::addColumn<double>("northMs");
        QTest::newRow("from the east blows west") << 90.0 << -5.0 << 0.0;
        QTest::newRow("from the north blows south") << 0.0 << 0.0 << -5.0;
        QTest::newRow("from the south blows north") << 180.0 << 0.0 << 5.0;
        QTest::newRow("from the west blows east") << 270.0 << 5.0 << 0.0;
        // A wind from bearing b blows at -sin b toward the east and -cos b toward the north. At 45
        // degrees and 5 m/s that is about -3.54 m/s in both.
        QTest::newRow("from the north-east") << 45.0 << -5 / std::sqrt(2.0) << -5 / std::sqrt(2.0);
    }
    void windBlowsAwayFromWhereItComesFrom()
    {
        QFETCH(double, fromDeg);
        QFETCH(double, eastMs);
        QFETCH(double, northMs);
        LaunchConditions conditions = uprightSiteConditions();
        setConstantWind(conditions, fromDeg, 5);
        const LocalFrame f = localFrame(kLat, kLon);
        const Vector3 wind = windAt(positionAt(kLat, kLon, 1000), conditions);
        verifyVector(wind, f.east * eastMs + f.north * northMs, 1e-6);
    }

    // The wind blows as the compass of the launch site says, wherever the body is: toward the north
    // pole from a site beside it, it crosses the pole and blows on, away from it, on the far side.
    void windKeepsItsDirectionAcrossThePole_data()
    {
        // Has to fill the columns siteLatitudeDeg and fromDeg, which the test fetches by these
        // names. The expectations hold only if fromDeg makes the wind blow toward the pole next to
        // the site.
        addSitesBesideThePoles();
    }
    void windKeepsItsDirectionAcrossThePole()
    {
        QFETCH(double, siteLatitudeDeg);
        QFETCH(double, fromDeg);
        const double siteLongitudeDeg = 20;
        LaunchConditions conditions = uprightSiteConditions();
        conditions.latitudeDeg = siteLatitudeDeg;
        conditions.longitudeDeg = siteLongitudeDeg;
        setConstantWind(conditions, fromDeg, 10);
        const double pole = siteLatitudeDeg > 0 ? 90 : -90;
        // Toward the pole at the site and on the near side; at the pole along the site's meridian;
        // away from it on the far side.
        const LocalFrame site = localFrame(siteLatitudeDeg, siteLongitudeDeg);
        // North leads to the north pole but away from the south pole, so the sign turns for a
        // southern site.
        const Vector3 towardPole = siteLatitudeDeg > 0 ? site.north : site.north * -1.0;
        verifyVector(windAt(positionAt(siteLatitudeDeg, siteLongitudeDeg, 500), conditions), towardPole * 10, 1e-6);
        // Halfway between the site and its pole in either hemisphere: a site at 89 would give 90 -
        // 0.5 = 89.5, one at -89 would give -90 + 0.5 = -89.5.
        const double nearDeg = pole - (pole - siteLatitudeDeg) / 2;
        const LocalFrame near = localFrame(nearDeg, siteLongitudeDeg);
        verifyVector(windAt(positionAt(nearDeg, siteLongitudeDeg, 500), conditions),
                     (siteLatitudeDeg > 0 ? near.north : near.north * -1.0) * 10, 1e-6);
        // At a pole, east and north depend on the longitude one picks, so the expected direction
        // is written in earth-fixed axes instead: level, and pointing away from the site's
        // meridian. For 20 degrees it is about (-0.940, -0.342, 0), the same at both poles.
        const Vector3 acrossPole{-std::cos(siteLongitudeDeg * M_PI / 180), -std::sin(siteLongitudeDeg * M_PI / 180), 0};
        verifyVector(windAt(positionAt(pole, siteLongitudeDeg, 500), conditions), acrossPole * 10, 1e-6);
        // The opposite meridian, 20 + 180 = 200 degrees, at the same latitude. Local north here
        // leads back to the north pole, so a wind that has crossed it blows against north, and the
        // signs are the reverse of those on the near side.
        const LocalFrame far = localFrame(nearDeg, siteLongitudeDeg + 180);
        verifyVector(windAt(positionAt(nearDeg, siteLongitudeDeg + 180, 500), conditions),
                     (siteLatitudeDeg > 0 ? far.north * -1.0 : far.north) * 10, 1e-6);
    }

    // Winds of one direction asked for at launch sites in turn each blow on their own site's compass.
    void windOfOneDirectionBlowsOnTheCompassOfEachSite()
    {
        // The first site comes again after the second, so a wind direction kept from the site
        // before would show on the way there and on the way back.
        const double sites[][2] = {{kLat, kLon}, {-33, 151}, {kLat, kLon}};
        for (const auto &site : sites) {
            LaunchConditions conditions = uprightSiteConditions();
            conditions.latitudeDeg = site[0];
            conditions.longitudeDeg = site[1];
            setConstantWind(conditions, 270, 5);
            const LocalFrame f = localFrame(site[0], site[1]);
            verifyVector(windAt(positionAt(site[0], site[1], 1000), conditions), f.east * 5.0, 1e-6);
        }
    }

    void windFollowsTheTableOverHeight()
    {
        LaunchConditions conditions = uprightSiteConditions();
        conditions.windDirectionTable.appendPoint(1000, 90);
        conditions.windDirectionTable.appendPoint(3000, 90);
        conditions.windSpeedTable.appendPoint(1000, 2);
        conditions.windSpeedTable.appendPoint(3000, 10);
        const LocalFrame f = localFrame(kLat, kLon);
        // 2000 m is midway between the two points, so the speed is 2 + (10 - 2) · 1000 / 2000 = 6
        // m/s. It is negative because a wind from 90 degrees blows west.
        verifyVector(windAt(positionAt(kLat, kLon, 2000), conditions), f.east * -6.0, 1e-6);
        // Above its last point the table holds the last speed of 10 m/s; carrying the slope on
        // would give 18.
        verifyVector(windAt(positionAt(kLat, kLon, 5000), conditions), f.east * -10.0, 1e-6);
    }

    // A perturbed flight changes the tables of the same conditions in place and starts from the
    // same position: the wind there follows the new table.
    void windAtOnePositionFollowsATableChangedInPlace()
    {
        LaunchConditions conditions = uprightSiteConditions();
        setConstantWind(conditions, 90, 5);
        const LocalFrame f = localFrame(kLat, kLon);
        const Vector3 position = positionAt(kLat, kLon, 1000);
        verifyVector(windAt(position, conditions), f.east * -5.0, 1e-6);
        // The conditions object and the position stay the same, so only the table's contents show
        // that the wind found before no longer holds. Both entries get the same value to keep the
        // speed constant over height.
        conditions.windSpeedTable.values[0][0] = 8;
        conditions.windSpeedTable.values[0][1] = 8;
        verifyVector(windAt(position, conditions), f.east * -8.0, 1e-6);
        // The speed stays at 8 m/s here, so a change of the direction table alone must be noticed
        // as well.
        conditions.windDirectionTable.values[0][0] = 0;
        conditions.windDirectionTable.values[0][1] = 0;
        verifyVector(windAt(position, conditions), f.north * -8.0, 1e-6);
    }

    void emptyWindTablesGiveNoWind()
    {
        LaunchConditions conditions = uprightSiteConditions();
        QVERIFY(isZero(windAt(positionAt(kLat, kLon, 1000), conditions)));
    }

    void dragOpposesTheAirRelativeVelocity()
    {
        const LocalFrame f = localFrame(kLat, kLon);
        FlightBody body = uprightBody(kLat, kLon, 1000);
        setConstantTable(body.dragTable, 0.5);
        body.state.axisDirection = f.east;
        body.state.velocityMs = f.east * 50;
        LaunchConditions conditions = uprightSiteConditions();
        setConstantWind(conditions, 0, 10); // blows south
        computeDrag(body, airflowAt(body, conditions), kFlying);
        // The air-relative velocity is the velocity less the wind, so 10 m/s of wind toward the
        // south becomes 10 m/s toward the north. Drag must oppose this vector and not the axis,
        // which points due east. The squared speed is 2500 + 100 = 2600, the dynamic pressure
        // 1592.5 Pa and the force 796.25 N per square metre of reference area.
        const Vector3 air = f.east * 50 + f.north * 10;
        const double magnitude = 0.5 * dynamicPressure(1.225, air) * body.referenceAreaM2;
        verifyVector(body.state.dragForceN, vectorNormalised(air) * -magnitude, 1e-9);
        QCOMPARE(body.state.lastDragCoefficient, 0.5);
    }

    void dragGrowsWithTheAngleOfAttack()
    {
        const LocalFrame f = localFrame(kLat, kLon);
        FlightBody body = uprightBody(kLat, kLon, 1000);
        setConstantTable(body.dragTable, 0.5, 2, 2); // Cd = 0.5 + 2·sin²α
        body.state.velocityMs = (f.up * std::cos(0.2) + f.east * std::sin(0.2)) * 80;
        LaunchConditions conditions = uprightSiteConditions();
        computeDrag(body, airflowAt(body, conditions), kFlying);
        // The angle is turned into degrees and back with the rounded factor 0.017453293, which is
        // about 3 parts in 10^8 above pi/180; the tolerance of 1e-7 leaves room for that. With sin
        // 0.2 = 0.1987 the coefficient comes to about 0.579.
        const double s = std::sin(0.2 * 180 / M_PI * 0.017453293);
        QVERIFY_RELATIVE(body.state.lastDragCoefficient, 0.5 + 2 * s * s, 1e-7);
    }

    void noDragBeforeLiftOffOrAtRest()
    {
        FlightBody body = uprightBody();
        setConstantTable(body.dragTable, 0.5);
        body.state.velocityMs = body.state.axisDirection * 30;
        LaunchConditions conditions = uprightSiteConditions();
        // Flight state 0 has no bit set, so a body already moving at 30 m/s still gets no drag.
        computeDrag(body, airflowAt(body, conditions), 0);
        QVERIFY(isZero(body.state.dragForceN));
        body.state.velocityMs = Vector3();
        // Without any airflow there is no direction for drag to oppose; the force must be zero and
        // not the outcome of a division by zero length.
        computeDrag(body, airflowAt(body, conditions), kFlying);
        QVERIFY(isZero(body.state.dragForceN));
    }

    void descentDragAlongTheVertical_data()
    {
        QTest::addColumn<double>("verticalMs");
        QTest::addColumn<double>("sign");
        QTest::newRow("falling: drag points up") << -8.0 << 1.0;
        QTest::newRow("rising: drag points down") << 8.0 << -1.0;
    }
    void descentDragAlongTheVertical()
    {
        QFETCH(double, verticalMs);
        QFETCH(double, sign);
        const LocalFrame f = localFrame(kLat, kLon);
        FlightBody body = uprightBody(kLat, kLon, 1000);
        body.state.recoveryDeployed = true;
        setConstantTable(body.dragTable, 1.5, 3, 2); // the angle term must not enter
        body.state.velocityMs = f.up * verticalMs;
        LaunchConditions conditions = uprightSiteConditions();
        computeDrag(body, airflowAt(body, conditions), kFlying);
        // Both rows move at 8 m/s, hence 64 for the squared speed, and give 58.8 N per square
        // metre of reference area; only the direction differs.
        const double magnitude = 1.5 * 0.5 * 1.225 * 64 * body.referenceAreaM2;
        verifyVector(body.state.dragForceN, f.up * (sign * magnitude), 1e-6 * magnitude);
        QCOMPARE(body.state.lastDragCoefficient, 1.5);
    }

    void descentDragAgainstTheAirflow_data()
    {
        // Wind 5 m/s from the west (blowing east); velocities over the ground in east, north, up.
        QTest::addColumn<double>("eastMs");
        QTest::addColumn<double>("northMs");
        QTest::addColumn<double>("upMs");
        QTest::newRow("drifting with the wind: drag straight up") << 5.0 << 0.0 << -8.0;
        // Relative to the air the body moves 5 m/s west, so the whole force points east and
        // nothing acts along the vertical.
        QTest::newRow("held still: drag downwind") << 0.0 << 0.0 << 0.0;
        QTest::newRow("falling straight down through the wind") << 0.0 << 0.0 << -8.0;
        QTest::newRow("faster than the wind, rising") << 9.0 << -2.0 << 3.0;
        QTest::newRow("sinking at 3 m/s, the wind 10 m/s past") << -5.0 << 0.0 << -3.0;
    }
    // Against the air-relative velocity v_air = v − wind: across the vertical ½·ρ·|v_air|·Cd·A
    // times its horizontal part, along the vertical ½·ρ·Cd·A·w·|w| of its vertical part w alone, so
    // that a sideways airflow does not slow the sink.
    void descentDragAgainstTheAirflow()
    {
        QFETCH(double, eastMs);
        QFETCH(double, northMs);
        QFETCH(double, upMs);
        const LocalFrame f = localFrame(kLat, kLon);
        FlightBody body = uprightBody(kLat, kLon, 1000);
        body.state.recoveryDeployed = true;
        // The angle term would show here: held still in the wind, the upright body meets the air
        // at 90 degrees, where this table gives 1.5 + 3 = 4.5. Under the device the coefficient
        // must stay 1.5.
        setConstantTable(body.dragTable, 1.5, 3, 2);
        body.state.velocityMs = f.east * eastMs + f.north * northMs + f.up * upMs;
        LaunchConditions conditions = uprightSiteConditions();
        setConstantWind(conditions, 270, 5);
        computeDrag(body, airflowAt(body, conditions), kFlying);
        const Vector3 horizontal = f.east * (eastMs - 5) + f.north * northMs;
        const double airspeedMs = std::sqrt(vectorDot(horizontal, horizontal) + upMs * upMs);
        const double k = 0.5 * 1.225 * 1.5 * body.referenceAreaM2;
        // For the row sinking at 3 m/s with the wind 10 m/s past, the airspeed is √109 = 10.44
        // m/s. The horizontal part is k · 10.44 · 10 = 104.4 k and the vertical part k · 3 · 3 = 9
        // k. Drag straight against the airflow would give 31.3 k upward instead. The fabs keeps
        // the sign of the vertical speed, which a plain square would lose.
        const Vector3 expected = horizontal * (-k * airspeedMs) + f.up * (-k * upMs * std::fabs(upMs));
        verifyVector(body.state.dragForceN, expected, 1e-9 + 1e-6 * vectorLength(expected));
        QCOMPARE(body.state.lastDragCoefficient, 1.5);
    }

    void noNormalForceUnderTheDevice()
    {
        const LocalFrame f = localFrame(kLat, kLon);
        FlightBody body = uprightBody(kLat, kLon, 1000);
        body.state.recoveryDeployed = true;
        setConstantTable(body.normalForceTable, 2.0);
        setConstantTable(body.centerOfPressureTable, 14);
        // The small sideways speed gives the airflow a part across the axis, so a zero force is
        // not just the result of a purely axial flow.
        body.state.velocityMs = f.up * -6 + f.east * 0.01;
        LaunchConditions conditions = uprightSiteConditions();
        computeNormalForce(body, airflowAt(body, conditions), kFlying);
        QVERIFY(isZero(body.state.normalForceN));
    }

    void baseDragReductionUsesTheNozzlesThatThrust()
    {
        FlightBody body = uprightBody();
        setConstantTable(body.dragTable, 0.5);
        body.baseDragTable.appendPoint(0, 0.2);
        FlightMotor thrusting;
        thrusting.nozzleExitAreaM2 = 1e-4;
        // Only this motor is given a thrust vector. The spent one has the larger nozzle, so
        // counting it too would take 0.1176 N off the drag instead of 0.0196 N.
        thrusting.thrustN = body.state.axisDirection * 1;
        FlightMotor spent;
        spent.nozzleExitAreaM2 = 5e-4;
        body.addMotor(thrusting);
        body.addMotor(spent);
        body.state.velocityMs = body.state.axisDirection * 40;
        LaunchConditions conditions = uprightSiteConditions();
        computeDrag(body, airflowAt(body, conditions), kFlying);
        const double q = 0.5 * 1.225 * 1600;
        // The base drag coefficient is relieved in proportion to the thrusting nozzle's share of
        // the reference area. The reference area cancels out in that term, which leaves 0.2 · 980
        // Pa · 1e-4 m².
        const double expected = (0.5 - 0.2 * 1e-4 / body.referenceAreaM2) * q * body.referenceAreaM2;
        QVERIFY_RELATIVE(vectorLength(body.state.dragForceN), expected, 1e-12);
    }

    void normalForce_data()
    {
        QTest::addColumn<double>("c0");
        QTest::addColumn<double>("c1");
        QTest::addColumn<int>("flightState");
        QTest::addColumn<double>("expectedCn");
        const double alpha = 5 * M_PI / 180;
        QTest::newRow("linear in the angle") << 0.0 << 10.0 << kFlying << 10 * alpha;
        // At 5 degrees the table alone would give 1000 · 0.0873 = 87.3; the cap holds it at 25.46.
        // 80/pi is 4 · 20/pi: a plate 20 diameters long and one wide, measured against a circle of
        // one diameter.
        QTest::newRow("capped at a flat plate of the body's length") << 0.0 << 1000.0 << kFlying << 80 / 3.1415926535898;
        QTest::newRow("negative gives none") << -1.0 << 0.0 << kFlying << 0.0;
        // The body still flies at 5 degrees to the air, which would give 0.3 + 0.87 = 1.17. With
        // lift-off alone in the flight state the table is read at angle 0 and only the constant
        // part remains.
        QTest::newRow("on the guide: at angle 0") << 0.3 << 10.0 << int(FlightStateBit::LiftedOff) << 0.3;
    }
    void normalForce()
    {
        QFETCH(double, c0);
        QFETCH(double, c1);
        QFETCH(int, flightState);
        QFETCH(double, expectedCn);
        const LocalFrame f = localFrame(kLat, kLon);
        FlightBody body = uprightBody(kLat, kLon, 1000);
        setConstantTable(body.normalForceTable, c0, c1);
        setConstantTable(body.centerOfPressureTable, 14);
        const double alpha = 5 * M_PI / 180;
        body.state.velocityMs = (f.up * std::cos(alpha) + f.east * std::sin(alpha)) * 60;
        LaunchConditions conditions = uprightSiteConditions();
        computeNormalForce(body, airflowAt(body, conditions), flightState);
        const double magnitude = expectedCn * 0.5 * 1.225 * 3600 * body.referenceAreaM2;
        // Across the axis, against the air's cross-flow: the body moves east, the force points west.
        verifyVector(body.state.normalForceN, f.east * -magnitude, 1e-9 + 1e-6 * magnitude);
        QVERIFY_ABSOLUTE(body.state.lastNormalForceCoefficient, expectedCn, 1e-9);
        QCOMPARE(body.state.lastCenterOfPressureCal, 14.0);
    }

    // Off the guide the normal force acts on the path whatever the wind, in still air too.
    void normalForceActsOnThePathOnceOffTheGuide()
    {
        FlightBody body = uprightBody();
        body.state.normalForceN = {1, 2, 3};
        body.state.appliedNormalForceN = {4, 5, 6};
        // The applied force starts at a nonzero value to show that on the guide it is cleared, not
        // merely left as it was. The computed normalForceN survives, since the second call copies
        // it.
        gateNormalForce(body, FlightStateBit::LiftedOff);
        QVERIFY(isZero(body.state.appliedNormalForceN));
        gateNormalForce(body, kFlying);
        verifyVector(body.state.appliedNormalForceN, {1, 2, 3}, 0);
    }

    void weightPointsToTheEarthsCentre()
    {
        FlightBody body = uprightBody(kLat, kLon, 1000);
        body.state.massKg = 2.5;
        computeGravityForce(body);
        const Vector3 p = body.state.positionM;
        const double r = vectorLength(p);
        // p is the full position vector and not a unit vector, so the divisor is r cubed; the
        // magnitude is still 2.5 · 3.986004418e14 / r².
        verifyVector(body.state.gravityForceN, p * (-2.5 * 3.986004418e14 / (r * r * r)), 1e-12);
    }

    void thrustOfAMotor()
    {
        ThrustCurve curve;
        curve.timeS = {0.1, 1.0, 1.1};
        curve.thrustN = {10, 10, 0};
        FlightBody body = uprightBody();
        body.state.airPressurePa = 90000;
        FlightMotor motor;
        // The motor holds a pointer to the curve, so the curve must outlive every computeThrust
        // call on the body.
        motor.curve = &curve;
        motor.ignitionTimeS = 0.2;
        motor.ignitionDelayS = 0.1;
        motor.specificImpulseS = 100;
        motor.nozzleExitAreaM2 = 1e-4;
        motor.lateralOffsetM = 0.01;
        motor.normalOffsetM = -0.02;
        body.addMotor(motor);
        computeThrust(body, 0.5);
        const FlightMotor &m = body.motors[0];
        // The curve holds for sea-level pressure; thinner air adds the pressure difference over
        // the nozzle exit, here 11325 Pa · 1e-4 m² = 1.1325 N. The mass flow checked below comes
        // from the curve's 10 N alone, without this addition.
        const double pressureThrust = (101325 - 90000) * 1e-4;
        QVERIFY_ABSOLUTE(m.thrustMagnitudeN, 10 + pressureThrust, 1e-12);
        QVERIFY_ABSOLUTE(m.massFlowRateKgS, 10 / 100.0 / 9.80665, 1e-15);
        const FlightBodyState &s = body.state;
        // The thrust acts at the tail, (20 - 12) · 0.05 = 0.4 m behind the body's position along
        // the axis, and is then shifted by the motor's two offsets.
        const Vector3 tail = s.positionM - s.axisDirection * ((20 - 12) * 0.05);
        verifyVector(m.thrustPointM, tail + s.lateralAxis * 0.01 - s.normalAxis * 0.02, 1e-9);
        verifyVector(m.thrustN, s.axisDirection * (10 + pressureThrust), 1e-12);
    }

    void motorWithoutThrustGivesNoPressureThrustNorFlow()
    {
        ThrustCurve curve;
        curve.timeS = {0.5, 1.0};
        curve.thrustN = {5, 0};
        FlightBody body = uprightBody();
        body.state.airPressurePa = 50000;
        FlightMotor motor;
        motor.curve = &curve;
        motor.ignitionTimeS = 3;
        motor.specificImpulseS = 80;
        motor.nozzleExitAreaM2 = 1e-4;
        body.addMotor(motor);
        FlightMotor misfire = motor;
        misfire.curve = nullptr;
        body.addMotor(misfire);
        // The times fall before ignition, at the moment of ignition and 1.5 s after it, when the
        // curve has ended at 1.0 s. Unless it is tied to burning, the pressure term would add
        // (101325 - 50000) · 1e-4 = 5.13 N in each case.
        for (double t : {0.0, 3.0, 4.5}) {
            computeThrust(body, t);
            for (int i = 0; i < 2; ++i) {
                QCOMPARE(body.motors[i].thrustMagnitudeN, 0.0);
                QCOMPARE(body.motors[i].massFlowRateKgS, 0.0);
                QVERIFY(isZero(body.motors[i].thrustN));
            }
        }
    }

    void thrustCurveLookupMovesForward()
    {
        ThrustCurve curve;
        // The time 0.2 stands twice to make a step: the thrust climbs to 30 N and drops to 20 N at
        // once.
        curve.timeS = {0.05, 0.2, 0.2, 0.9, 1.3};
        curve.thrustN = {12, 30, 20, 15, 0};
        // The same curve read by straight interpolation over (0, 0) and the points.
        auto expected = [&curve](double t) {
            double t0 = 0;
            double f0 = 0;
            for (int i = 0; i < curve.timeS.size(); ++i) {
                // The strict comparison passes over both points at 0.2 when t reaches it, so the
                // value after the step applies and the zero-length interval is never divided by.
                // At t = 0.1 the result is 12 + 18 · 0.05 / 0.15 = 18 N.
                if (t < curve.timeS[i])
                    return f0 + (curve.thrustN[i] - f0) * (t - t0) / (curve.timeS[i] - t0);
                t0 = curve.timeS[i];
                f0 = curve.thrustN[i];
            }
            return 0.0;
        };
        int cursor = 0;
        int lastCursor = 0;
        for (double t = -0.05; t < 1.5; t += 0.01) {
            QVERIFY_ABSOLUTE(thrustAt(curve, t, cursor), t > 0 ? expected(t) : 0.0, 1e-12);
            // The cursor is carried from call to call and may only advance while time does, so
            // that a flight need not search the curve from its start at each step.
            QVERIFY(cursor >= lastCursor);
            lastCursor = cursor;
        }
        // A later flight starts the clock again.
        QVERIFY_ABSOLUTE(thrustAt(curve, 0.1, cursor), expected(0.1), 1e-12);
    }

    void totalForceSumsEveryForce()
    {
        FlightBody body = uprightBody();
        body.state.gravityForceN = {1, 2, 3};
        body.state.appliedNormalForceN = {10, 0, 0};
        body.state.normalForceN = {1000, 0, 0}; // acts through the moments only
        body.state.dragForceN = {0, -5, 0};
        FlightMotor a;
        a.thrustN = {0, 0, 7};
        FlightMotor b;
        b.thrustN = {0.5, 0, 0};
        body.addMotor(a);
        body.addMotor(b);
        // By component: 1 + 10 + 0.5 = 11.5, 2 - 5 = -3 and 3 + 7 = 10. Adding the unapplied
        // normal force would raise the first to 1011.5.
        verifyVector(totalForce(body), {11.5, -3, 10}, 0);
    }

    void aBodyCarriesABoundedNumberOfMotors()
    {
        FlightBody body;
        for (int i = 0; i < kMaxMotorsPerBody; ++i)
            QVERIFY(body.addMotor(FlightMotor()));
        // A full body refuses the next motor by returning false and leaves its count unchanged, so
        // callers have to look at the result.
        QVERIFY(!body.addMotor(FlightMotor()));
        QCOMPARE(body.motorCount, kMaxMotorsPerBody);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
ORVEX_TEST(TestKernelForces)
#include "tst_KernelForces.moc"
