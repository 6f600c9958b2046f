#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelForces.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/FlightRecorder.h"
#include "sim6dof/LaunchGuide.h"
#include "simulation/CSimulation.h"
#include "tests/sim6dof/FlightFixtures.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace flightfixture;

namespace {

constexpr double kDeg = M_PI / 180;

LaunchConditions site(double elevationDeg, double azimuthDeg)
{
    LaunchConditions conditions;
    conditions.latitudeDeg = kLatitudeDeg;
    conditions.longitudeDeg = kLongitudeDeg;
    conditions.launchAltitudeM = kSiteAltitudeM;
    conditions.landingAltitudeM = kSiteAltitudeM;
    conditions.guideElevationDeg = elevationDeg;
    conditions.guideAzimuthDeg = azimuthDeg;
    conditions.guideLengthM = 1;
    return conditions;
}

double angleBetween(const Vector3 &a, const Vector3 &b)
{
    const double c = vectorDot(a, b) / (vectorLength(a) * vectorLength(b));
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

// Whether the guide had been cleared and the normal force on the path, at every step of the
// nominal flight.
class GuideRecorder : public FlightRecorder
{
public:
    struct Sample
    {
        bool cleared;
        double appliedNormalForceN;
    };
    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &, bool final, bool) override
    {
        if (!final)
            samples.append({(engine.flightState() & FlightFlag::GuideCleared) != 0,
                            vectorLength(engine.body(0).body.state.appliedNormalForceN)});
        return 0;
    }
    QVector<Sample> samples;
};


// The climb of a point mass up a vertical guide of guideM on the motor, by the classical
// fourth-order Runge-Kutta method at a fine step: thrust less the standard weight and, once it has
// risen 1 cm, the drag Cd·q·A in the standard atmosphere lapsed to the site; mass flowing at
// thrust / (Isp·g0). The pad stops it where it started: there it takes no downward acceleration,
// and a fall back onto it ends at rest.
struct GuideClimb
{
    double topM = 0;
    bool cleared = false;
    double clearedAtS = 0;
    double speedAtClearingMs = 0;
    double backOnPadAtS = -1;
    double speedBackOnPadMs = 0;
};

GuideClimb climbTheGuide(const MotorCurve &motor, double massKg, double cd, double guideM)
{
    const double isp = motor.specificImpulseS();
    const double area = circleArea(kDiameterM);
    struct State
    {
        double s, v, m;
    };
    const auto rates = [&](double t, const State &x) {
        const double drag =
            x.s >= 0.01 ? cd * 0.5 * standardDensityKgM3(kSiteAltitudeM + x.s) * x.v * std::fabs(x.v) * area : 0;
        double a = (motor.thrustAt(t) - drag) / x.m - kStandardGravity;
        if (x.s <= 0 && x.v <= 0)
            a = std::max(a, 0.0);
        return State{x.v, a, -motor.thrustAt(t) / (isp * kStandardGravity)};
    };
    const auto advance = [](const State &x, const State &k, double h) {
        return State{x.s + h * k.s, x.v + h * k.v, x.m + h * k.m};
    };
    GuideClimb climb;
    State x{0, 0, massKg};
    const double dt = 1e-5;
    for (int i = 0; i * dt < motor.burnTimeS() + 5; ++i) {
        const double t = i * dt;
        const State k1 = rates(t, x);
        const State k2 = rates(t + dt / 2, advance(x, k1, dt / 2));
        const State k3 = rates(t + dt / 2, advance(x, k2, dt / 2));
        const State k4 = rates(t + dt, advance(x, k3, dt));
        State next{x.s + dt / 6 * (k1.s + 2 * k2.s + 2 * k3.s + k4.s),
                   x.v + dt / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v),
                   x.m + dt / 6 * (k1.m + 2 * k2.m + 2 * k3.m + k4.m)};
        if (next.s < 0) {
            // Back on the pad, somewhere in this step.
            if (climb.backOnPadAtS < 0) {
                const double f = x.s / (x.s - next.s);
                climb.backOnPadAtS = t + dt * f;
                climb.speedBackOnPadMs = std::fabs(x.v + f * (next.v - x.v));
            }
            next.s = 0;
            next.v = 0;
        }
        x = next;
        climb.topM = std::max(climb.topM, x.s);
        if (x.s >= guideM) {
            climb.cleared = true;
            climb.clearedAtS = t + dt;
            climb.speedAtClearingMs = x.v;
            break;
        }
    }
    return climb;
}

} // namespace

class TestLaunchGuide : public QObject
{
    Q_OBJECT

private slots:
    void guideLeansAwayFromTheRadius_data()
    {
        QTest::addColumn<double>("elevationDeg");
        QTest::addColumn<double>("azimuthDeg");
        QTest::addColumn<double>("northward");
        QTest::addColumn<double>("eastward");
        QTest::newRow("upright") << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("10 degrees toward north") << 10.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("10 degrees toward east") << 10.0 << 90.0 << 0.0 << 1.0;
        QTest::newRow("20 degrees toward south-west") << 20.0 << 225.0 << -M_SQRT1_2 << -M_SQRT1_2;
    }
    void guideLeansAwayFromTheRadius()
    {
        QFETCH(double, elevationDeg);
        QFETCH(double, azimuthDeg);
        QFETCH(double, northward);
        QFETCH(double, eastward);
        GeodesyState geodesy;
        const GuideGeometry guide = guideGeometry(geodesy, site(elevationDeg, azimuthDeg), 0);
        const Vector3 radius = vectorNormalised(guide.baseM);
        // East is the textbook one; north completes it at right angles to the radius.
        const Vector3 east = kernelfixture::localFrame(kLatitudeDeg, kLongitudeDeg).east;
        const Vector3 north = vectorCross(radius, east);
        QVERIFY(std::fabs(vectorLength(guide.direction) - 1) < 1e-12);
        QVERIFY(std::fabs(angleBetween(guide.direction, radius) - elevationDeg * kDeg) < 1e-9);
        const double lean = std::sin(elevationDeg * kDeg);
        QVERIFY(std::fabs(vectorDot(guide.direction, north) - lean * northward) < 1e-9);
        QVERIFY(std::fabs(vectorDot(guide.direction, east) - lean * eastward) < 1e-9);
        QVERIFY(vectorLength(guide.baseM - kernelfixture::positionAt(kLatitudeDeg, kLongitudeDeg, kSiteAltitudeM)) < 1e-6);
    }

    void aDriftingGuideMovesWithTheWindAtItsBase()
    {
        LaunchConditions conditions = site(0, 0);
        conditions.guideType = 1;
        kernelfixture::setConstantWind(conditions, 270, 4); // from the west, toward the east
        GeodesyState geodesy;
        const GuideGeometry atStart = guideGeometry(geodesy, conditions, 0);
        const GuideGeometry later = guideGeometry(geodesy, conditions, 2.5);
        const Vector3 east = kernelfixture::localFrame(kLatitudeDeg, kLongitudeDeg).east;
        const Vector3 moved = later.baseM - atStart.baseM;
        QVERIFY(std::fabs(vectorDot(moved, east) - 10) < 1e-6);
        QVERIFY(vectorLength(moved) < 10 + 1e-6);

        FlightBody body;
        placeOnGuide(body, atStart, conditions, 0);
        QVERIFY(std::fabs(vectorDot(body.state.velocityMs, east) - 4) < 1e-9);
    }

    void placementPointsTheBodyUpTheGuide()
    {
        LaunchConditions conditions = site(5, 30);
        conditions.startVelocityMs = 2;
        GeodesyState geodesy;
        const GuideGeometry guide = guideGeometry(geodesy, conditions, 0);
        FlightBody body;
        body.state.accelerationMs2 = {1, 2, 3};
        placeOnGuide(body, guide, conditions, 360);
        const FlightBodyState &s = body.state;
        QCOMPARE(s.positionM.x, guide.baseM.x);
        QVERIFY(angleBetween(s.axisDirection, guide.direction) < 1e-12);
        QVERIFY(std::fabs(vectorDot(s.lateralAxis, s.axisDirection)) < 1e-12);
        QVERIFY(vectorLength(vectorCross(s.axisDirection, s.lateralAxis) - s.normalAxis) < 1e-12);
        QVERIFY(vectorLength(s.velocityMs - guide.direction * 2) < 1e-12);
        // One turn a second about the axis.
        QVERIFY(vectorLength(s.angularVelocityRadS - guide.direction * (2 * M_PI)) < 1e-6);
        QVERIFY(isZero(s.accelerationMs2));
    }

    void guidedForces()
    {
        LaunchConditions conditions = site(30, 0);
        GeodesyState geodesy;
        const GuideGeometry guide = guideGeometry(geodesy, conditions, 0);
        FlightBody body;
        placeOnGuide(body, guide, conditions, 0);
        body.state.massKg = 0.5;
        body.state.dragForceN = {1, 1, 1};
        body.state.normalForceN = {2, 0, 0};
        FlightMotor tilted;
        tilted.thrustN = rotateAboutAxis(guide.direction * 10, body.state.lateralAxis, 60 * kDeg);
        body.addMotor(tilted);
        FlightMotor straight;
        straight.thrustN = guide.direction * 4;
        body.addMotor(straight);

        // The weight's part along a guide 30 degrees from the vertical, from the first step; no drag
        // before the rocket has moved a centimetre.
        const Vector3 weight = guide.direction * (-0.5 * kStandardGravity * std::cos(30 * kDeg));
        double alignedN = applyGuidedForces(body, guide, conditions, 0.005);
        QVERIFY(std::fabs(alignedN - (10 * 0.5 + 4)) < 1e-9);
        QVERIFY(vectorLength(body.state.gravityForceN - weight) < 1e-9);
        QVERIFY(isZero(body.state.dragForceN));
        QVERIFY(isZero(body.state.normalForceN));
        QVERIFY(vectorLength(body.motors[0].thrustN - guide.direction * 9) < 1e-9);
        QVERIFY(isZero(body.motors[1].thrustN));
        QVERIFY(vectorLength(body.motors[0].thrustPointM - body.state.positionM) == 0);

        body.motors[0].thrustN = guide.direction * 3;
        alignedN = applyGuidedForces(body, guide, conditions, 0.5);
        QCOMPARE(alignedN, 3.0);
        QVERIFY(vectorLength(body.state.gravityForceN - weight) < 1e-9);
    }

    void thePadCarriesTheWeightTheThrustDoesNotLift_data()
    {
        QTest::addColumn<double>("thrustN");
        QTest::addColumn<double>("travelledM");
        QTest::addColumn<double>("alongGuideN");
        const double weightN = 0.5 * kStandardGravity * std::cos(30 * kDeg); // 4.25 N
        QTest::newRow("no thrust on the pad") << 0.0 << 0.0 << 0.0;
        QTest::newRow("less than the weight on the pad") << 3.0 << 0.0 << 0.0;
        QTest::newRow("more than the weight on the pad") << 6.0 << 0.0 << 6.0 - weightN;
        QTest::newRow("less than the weight once moved") << 3.0 << 0.001 << 3.0 - weightN;
        QTest::newRow("less than the weight below the start") << 3.0 << -0.001 << 0.0;
    }
    void thePadCarriesTheWeightTheThrustDoesNotLift()
    {
        QFETCH(double, thrustN);
        QFETCH(double, travelledM);
        QFETCH(double, alongGuideN);
        LaunchConditions conditions = site(30, 0);
        GeodesyState geodesy;
        const GuideGeometry guide = guideGeometry(geodesy, conditions, 0);
        FlightBody body;
        placeOnGuide(body, guide, conditions, 0);
        body.state.massKg = 0.5;
        FlightMotor motor;
        motor.thrustN = guide.direction * thrustN;
        body.addMotor(motor);
        applyGuidedForces(body, guide, conditions, travelledM);
        const Vector3 net = body.state.gravityForceN + body.motors[0].thrustN + body.state.dragForceN;
        QVERIFY2(vectorLength(net - guide.direction * alongGuideN) < 1e-9,
                 qPrintable(QString::number(vectorDot(net, guide.direction))));
    }

    // The pad holds a rocket at rest exactly: no force at all is left to move it, however the guide
    // leans and whatever the rounding has moved it by (within the guide's tolerance), so that no
    // stage of a step lifts it off the pad or drops it through.
    void thePadHoldsARestingRocketExactly_data()
    {
        QTest::addColumn<double>("elevationDeg");
        QTest::addColumn<double>("azimuthDeg");
        QTest::addColumn<double>("massKg");
        QTest::addColumn<double>("thrustN");
        QTest::addColumn<double>("travelledM");
        for (const double travelM : {0.0, 1e-12, 5e-7}) {
            QTest::addRow("upright, a small rocket lighting, %g m up", travelM) << 0.0 << 90.0 << 0.0649642389 << 0.015073193
                                                                               << travelM;
            QTest::addRow("leaning 1.3 deg, %g m up", travelM) << 1.3 << 91.7 << 0.0649642389 << 0.30146386 << travelM;
            QTest::addRow("leaning 30 deg, %g m up", travelM) << 30.0 << 217.0 << 0.4 << 2.0 << travelM;
            QTest::addRow("no thrust, %g m up", travelM) << 4.0 << 10.0 << 0.1 << 0.0 << travelM;
        }
    }
    void thePadHoldsARestingRocketExactly()
    {
        QFETCH(double, elevationDeg);
        QFETCH(double, azimuthDeg);
        QFETCH(double, massKg);
        QFETCH(double, thrustN);
        QFETCH(double, travelledM);
        const LaunchConditions conditions = site(elevationDeg, azimuthDeg);
        GeodesyState geodesy;
        const GuideGeometry guide = guideGeometry(geodesy, conditions, 0);
        FlightBody body;
        placeOnGuide(body, guide, conditions, 0);
        body.state.massKg = massKg;
        FlightMotor motor;
        motor.thrustN = body.state.axisDirection * thrustN;
        body.addMotor(motor);
        applyGuidedForces(body, guide, conditions, travelledM);
        const Vector3 net = totalForce(body);
        QVERIFY2(net.x == 0 && net.y == 0 && net.z == 0,
                 qPrintable(QStringLiteral("%1 %2 %3 N").arg(net.x).arg(net.y).arg(net.z)));
    }

    void thePadStopsARocketComingBackToItsStart_data()
    {
        QTest::addColumn<double>("travelM");
        QTest::addColumn<double>("speedMs"); // along the guide
        QTest::addColumn<bool>("stopped");
        QTest::newRow("falling below the start") << -0.002 << -3.0 << true;
        QTest::newRow("falling onto the start") << 0.0 << -3.0 << true;
        QTest::newRow("resting at the start") << 0.0 << 0.0 << true;
        QTest::newRow("leaving the start") << 0.0 << 2.0 << false;
        QTest::newRow("falling, still above the start") << 0.002 << -3.0 << false;
        // What the rounding of the earth-fixed coordinates leaves of a rocket at rest.
        QTest::newRow("resting, creeping up by a rounding") << 0.0 << 5.1e-16 << true;
        QTest::newRow("resting a rounding above the start") << 1e-9 << 0.0 << true;
        QTest::newRow("leaving the start slowly") << 0.0 << 1e-4 << false;
    }
    void thePadStopsARocketComingBackToItsStart()
    {
        QFETCH(double, travelM);
        QFETCH(double, speedMs);
        QFETCH(bool, stopped);
        const LaunchConditions conditions = site(10, 45);
        GeodesyState geodesy;
        const GuideGeometry guide = guideGeometry(geodesy, conditions, 0);
        FlightBody body;
        placeOnGuide(body, guide, conditions, 0);
        body.state.positionM = guide.baseM + guide.direction * travelM;
        body.state.velocityMs = guide.direction * speedMs;
        body.state.accelerationMs2 = guide.direction * -2.0;
        const FlightBodyState before = body.state;
        QCOMPARE(stopOnPad(body, guide, conditions), stopped);
        if (stopped) {
            QVERIFY(vectorLength(body.state.positionM - guide.baseM) == 0);
            QVERIFY(isZero(body.state.velocityMs));
            QVERIFY(isZero(body.state.accelerationMs2));
        } else {
            QVERIFY(vectorLength(body.state.positionM - before.positionM) == 0);
            QVERIFY(vectorLength(body.state.velocityMs - before.velocityMs) == 0);
        }
    }

    void theGuideHoldsUntilItsEndOrFiveSeconds_data()
    {
        QTest::addColumn<double>("travelledM");
        QTest::addColumn<double>("lengthM");
        QTest::addColumn<double>("timeS");
        QTest::addColumn<bool>("held");
        QTest::newRow("on the guide") << 0.5 << 1.0 << 1.0 << true;
        QTest::newRow("at its end") << 1.0 << 1.0 << 1.0 << false;
        QTest::newRow("after 5 s") << 0.5 << 1.0 << 5.01 << false;
        QTest::newRow("resting after 5 s") << 0.0 << 1.0 << 100.0 << true;
        QTest::newRow("below the start after 5 s") << -0.001 << 1.0 << 100.0 << true;
        QTest::newRow("resting on a guide of no length") << 0.0 << 0.0 << 0.0 << true;
        QTest::newRow("below 1 cm on a guide of no length") << 0.005 << 0.0 << 0.0 << true;
        QTest::newRow("1 cm up a guide of no length") << 0.01 << 0.0 << 0.0 << false;
    }
    void theGuideHoldsUntilItsEndOrFiveSeconds()
    {
        QFETCH(double, travelledM);
        QFETCH(double, lengthM);
        QFETCH(double, timeS);
        QFETCH(bool, held);
        QCOMPARE(isHeldByGuide(travelledM, lengthM, timeS), held);
    }

    // In a crosswind the step that starts off the guide already feels the normal force: the guide
    // is left before the forces of that step are computed.
    void theFirstFreeStepFeelsTheNormalForce()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = stillDayBinding();
        kernelfixture::setConstantWind(binding.conditions, 270, 5);
        binding.settings.outputAtMaxRes = true;
        binding.settings.calculationFlags = FlightCalculation::RecordSamples | FlightCalculation::EndAtApogee;
        binding.bodies[0] = pointMassBody(0.116, 0.5, &curve, motorE());
        FlightBody &body = binding.bodies[0].body;
        body.normalForceTable.appendPoint(0, 0, 10, 0);
        body.normalForceTable.appendPoint(3, 0, 10, 0);
        body.centerOfPressureTable.appendPoint(0, 12, 0, 0);
        body.centerOfPressureTable.appendPoint(3, 12, 0, 0);
        binding.bodyCount = 1;
        CSimulation simulation;
        ox6dof_Controller engine;
        auto owned = std::make_unique<GuideRecorder>();
        const GuideRecorder &recorder = *owned;
        engine.setRecorder(std::move(owned));
        engine.bind(&simulation, binding);
        QCOMPARE(engine.run(1), 0);
        int first = 0;
        while (first < recorder.samples.size() && !recorder.samples[first].cleared)
            ++first;
        QVERIFY(first > 0 && first < recorder.samples.size());
        QCOMPARE(recorder.samples[first - 1].appliedNormalForceN, 0.0);
        QVERIFY2(recorder.samples[first].appliedNormalForceN > 0.01,
                 qPrintable(QString::number(recorder.samples[first].appliedNormalForceN)));
    }

    // On a motor of a short thrust peak, a rocket heavier than the thrust that follows the peak
    // rises on the peak and comes back: the pad stops it where it started. It leaves the guide only
    // when it has climbed all of it; one that never does ends as a rocket that did not lift off.
    void aRocketThatCannotClimbItsGuideFallsBackOntoThePad_data()
    {
        QTest::addColumn<double>("massKg");
        QTest::newRow("light: clears the guide at once") << 0.116;
        QTest::newRow("1.2 kg: clears the guide slowly") << 1.2;
        QTest::newRow("1.5 kg: rises half the guide") << 1.5;
        QTest::newRow("1.6 kg: rises a third of it") << 1.6;
        QTest::newRow("1.8 kg: rises a few centimetres") << 1.8;
        QTest::newRow("2.0 kg: rises a few millimetres") << 2.0;
        QTest::newRow("2.2 kg: heavier than the peak") << 2.2;
    }
    void aRocketThatCannotClimbItsGuideFallsBackOntoThePad()
    {
        QFETCH(double, massKg);
        const MotorCurve motor = motorE();
        const ThrustCurve curve = motor.curve();
        constexpr double cd = 0.5;
        const GuideClimb expected = climbTheGuide(motor, massKg, cd, 1);
        FlightBinding binding = stillDayBinding(); // steps of 1 ms
        binding.settings.outputAtMaxRes = true;
        binding.bodies[0] = pointMassBody(massKg, cd, &curve, motor);
        binding.bodyCount = 1;
        // The ejection charge fires 0.75 s after burnout, in the air or on the pad, and ends the run.
        addApogeeParachute(binding.bodies[0], 0, 0.3, 5);
        setTrigger(binding.bodies[0].recoveryDevices[0].trigger, "T++", ">  ", motor.burnTimeS() + 0.75);
        binding.settings.calculationFlags =
            FlightCalculation::RecordSamples | FlightCalculation::EndAtSustainerDeployment;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;

        double lowestM = 0;
        double highestM = 0;
        double backOnPadAtS = -1;
        for (const Step &step : qAsConst(flight.recorder->steps)) {
            lowestM = std::min(lowestM, step.altitudeM);
            highestM = std::max(highestM, step.altitudeM);
            if (backOnPadAtS < 0 && highestM > 1e-4 && std::fabs(step.altitudeM) < 1e-6)
                backOnPadAtS = step.timeS;
        }
        QVERIFY2(lowestM > -1e-6, qPrintable(QString::number(lowestM)));
        QVERIFY_ABSOLUTE(s.timeToBurnout(), motor.burnTimeS(), 1e-6);
        if (expected.cleared) {
            QVERIFY(s.offLaunchGuide());
            QVERIFY_RELATIVE(s.timeToFreeFlight(), expected.clearedAtS, 0.002);
            QVERIFY_RELATIVE(s.velocityAtLaunchGuideEnd(), expected.speedAtClearingMs, 0.002);
            QVERIFY(s.finalState() != int(FlightFinalState::NeverMoved));
            return;
        }
        QCOMPARE(s.finalState(), int(FlightFinalState::NeverMoved));
        QVERIFY(!s.offLaunchGuide());
        QCOMPARE(s.velocityAtLaunchGuideEnd(), 0.0);
        QCOMPARE(s.timeToFreeFlight(), 0.0);
        QVERIFY_ABSOLUTE(s.maxAltitude(), expected.topM, 0.001 * expected.topM + 1e-6);
        if (expected.backOnPadAtS >= 0)
            QVERIFY_ABSOLUTE(backOnPadAtS, expected.backOnPadAtS, 0.002);
        // It stands at the launch site.
        const LandingPoint &standing = flight.recorder->flights[0].landings[0];
        QVERIFY(standing.landed);
        QVERIFY2(standing.distanceM < 1e-3, qPrintable(QString::number(standing.distanceM)));
    }

    void aRocketSlidingBackDownItsGuideMeetsNoDragOnItsLastCentimetre_data()
    {
        QTest::addColumn<double>("stepS");
        QTest::newRow("adaptive step") << 0.0;
        QTest::newRow("20 samples/s") << 0.05;
    }

    // A light, draggy rocket on a motor that barely beats its weight climbs some metres up a 10 m
    // guide and falls back once the motor stops; the guide carries no drag on its first centimetre,
    // on the way down as on the way up. It meets the pad faster than it climbed, at the speed of
    // the point mass that the same guide carries (about 0.1 % faster than with the drag to the pad).
    void aRocketSlidingBackDownItsGuideMeetsNoDragOnItsLastCentimetre()
    {
        QFETCH(double, stepS);
        const MotorCurve motor{{0.05, 2.0, 2.05}, {0.6, 0.6, 0.0}, 0.002};
        const ThrustCurve curve = motor.curve();
        constexpr double massKg = 0.05;
        constexpr double cd = 8;
        constexpr double guideM = 10;
        const GuideClimb expected = climbTheGuide(motor, massKg, cd, guideM);
        QVERIFY(!expected.cleared);
        QVERIFY(expected.topM > 1 && expected.speedBackOnPadMs > 5);
        FlightBinding binding = stillDayBinding();
        binding.conditions.guideLengthM = guideM;
        binding.settings.sampleIntervalS = stepS;
        binding.bodies[0] = pointMassBody(massKg, cd, &curve, motor);
        binding.bodyCount = 1;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;
        QVERIFY(!s.offLaunchGuide());
        QVERIFY_ABSOLUTE(s.maxAltitude(), expected.topM, 1e-3 * expected.topM);
        // Faster than it ever climbed: its highest speed is the one it comes back with.
        QVERIFY2(std::fabs(s.maxVelocity() - expected.speedBackOnPadMs) < 6e-4 * expected.speedBackOnPadMs,
                 qPrintable(QStringLiteral("back on the pad at %1 m/s, %2 m/s expected")
                                .arg(s.maxVelocity(), 0, 'f', 5)
                                .arg(expected.speedBackOnPadMs, 0, 'f', 5)));
    }

    // A run that stays on the guide reports no departure, whatever an earlier run of the simulation
    // left there.
    void aRunThatStaysOnTheGuideShowsNoDeparture()
    {
        const MotorCurve motor = motorE();
        const ThrustCurve curve = motor.curve();
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = 0;
        binding.bodies[0] = pointMassBody(0.116, 0.5, &curve, motor);
        binding.bodyCount = 1;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        QVERIFY(flight.simulation.velocityAtLaunchGuideEnd() > 10);
        QVERIFY(flight.simulation.timeToFreeFlight() > 0);

        binding.bodies[0] = pointMassBody(1.6, 0.5, &curve, motor);
        flight.engine.bind(&flight.simulation, binding);
        QCOMPARE(flight.engine.run(1), 0);
        QCOMPARE(flight.simulation.finalState(), int(FlightFinalState::NeverMoved));
        QVERIFY(!flight.simulation.offLaunchGuide());
        QCOMPARE(flight.simulation.velocityAtLaunchGuideEnd(), 0.0);
        QCOMPARE(flight.simulation.timeToFreeFlight(), 0.0);
    }

    void leavingTheGuide_data()
    {
        QTest::addColumn<double>("guideM");
        QTest::addColumn<double>("safeMs");
        QTest::addColumn<int>("verdict");
        QTest::newRow("fast enough") << 1.0 << 10.0 << 1;
        QTest::newRow("too slow") << 1.0 << 100.0 << -1;
        QTest::newRow("no guide") << 0.0 << 0.01 << 1;
        QTest::newRow("longer than five seconds from its first movement") << 5000.0 << 10.0 << 1;
    }
    void leavingTheGuide()
    {
        QFETCH(double, guideM);
        QFETCH(double, safeMs);
        QFETCH(int, verdict);
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = stillDayBinding();
        binding.conditions.guideLengthM = guideM;
        binding.settings.minimumStableVelocityMs = safeMs;
        binding.bodies[0] = pointMassBody(0.116, 0.5, &curve, motorE());
        binding.bodyCount = 1;
        CSimulation simulation;
        ox6dof_Controller engine;
        engine.bind(&simulation, binding);
        QSignalSpy progress(&engine, &CFlightEngine::simProgress);
        QCOMPARE(engine.run(1), 0);

        QVERIFY(simulation.offLaunchGuide());
        QCOMPARE(simulation.velocityGuideSafe(), verdict);
        const double freeS = simulation.timeToFreeFlight();
        if (guideM > 100) {
            // Five seconds after it first moved: when the thrust, rising linearly to its first point,
            // first outweighs the rocket along the guide.
            const MotorCurve motor = motorE();
            const double liftOffS = 0.116 * kStandardGravity / motor.thrustN[0] * motor.timeS[0];
            QVERIFY_ABSOLUTE(freeS, liftOffS + 5, 0.002);
        } else if (guideM == 0) {
            // It leaves the pad once it has risen a centimetre.
            QVERIFY(freeS > 0 && freeS < 0.1);
            QVERIFY(simulation.reachedApogee());
        } else {
            // The thrust-to-weight ratio of the last guided step, over 9.80621 m/s² per kilogram.
            const double expected = motorE().thrustAt(freeS - 0.001) / (0.116 * 9.80621);
            QVERIFY(std::fabs(simulation.thrustToWeightRatioAtLaunchGuideEnd() / expected - 1) < 0.02);
            QVERIFY(std::fabs(simulation.velocityAtLaunchGuideEnd() - 16.3) < 0.5);
        }
        QCOMPARE(progress.at(1).at(0).toInt(), 2);
        QCOMPARE(progress.at(2).at(0).toInt(), 4);
        QVERIFY(simulation.minLaunchGuideLen(LengthUnit::Meter) >= 0);
    }
};

ORVEX_TEST(TestLaunchGuide)
#include "tst_LaunchGuide.moc"
