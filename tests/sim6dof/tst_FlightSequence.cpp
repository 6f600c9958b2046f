/*
 * Flies rockets of at most one body through ox6dof_Controller and checks the order of events, the
 * end of each flight and the numbers left behind. A test builds a FlightBinding from the helpers,
 * adjusts it, hands it to a Flight and calls engine.run with a number of flights. The outcome is
 * then read from three places: the run's return code, the summary in flight.simulation, and the
 * flights and steps kept by flight.recorder. Signal spies and cancel handlers must be connected
 * before run, since the signals are emitted while it works. One test compares the engine with a
 * separate Runge-Kutta integration written here.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelAtmosphere.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"
#include "tests/sim6dof/FlightFixtures.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace flightfixture;

namespace {

// Structure and loaded motor together give 0.08 + 0.036 = 0.116 kg at lift-off, a weight of about
// 1.14 N that the thrust has to exceed before the rocket moves.
constexpr double kStructureKg = 0.08;
constexpr double kLoadedMotorKg = 0.036;
constexpr double kPointMassCd = 0.5;

// The flight of a point mass straight up its guide and back, integrated by the classic fourth-order
// Runge-Kutta scheme: thrust along the path, drag Cd·q·A against the motion (once it has moved
// 1 cm) in the engine's standard atmosphere, central gravity (off the guide) or standard gravity
// along the guide, on the pad until the thrust beats the weight, mass flowing at thrust / (Isp·g0).
struct PointMassClimb
{
    double burnoutTimeS = 0;
    double burnoutVelocityMs = 0;
    // Height above the start of the climb, not above sea level. The site altitude enters the
    // integration through the air density and the distance to the earth's centre.
    double apogeeM = 0;
};

// Distance from the earth's centre to the launch site, the r0 of the central gravity in
// integratePointMass. The longitude cancels out of the norm, because x² + y² is ((n + h)·cos φ)²
// whatever lambda is.
double siteRadiusM()
{
    // WGS 84 geodetic to earth-centred coordinates.
    const double a = 6378137.0;
    const double e2 = 0.00669437999014133;
    const double phi = kLatitudeDeg * M_PI / 180;
    const double lambda = kLongitudeDeg * M_PI / 180;
    // Radius of curvature in the prime vertical. It equals a at the equator and grows towards the
    // poles; the factor 1 - e2 in z accounts for the flattening.
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    const double x = (n + kSiteAltitudeM) * std::cos(phi) * std::cos(lambda);
    const double y = (n + kSiteAltitudeM) * std::cos(phi) * std::sin(lambda);
    const double z = (n * (1 - e2) + kSiteAltitudeM) * std::sin(phi);
    return std::sqrt(x * x + y * y + z * z);
}

// Steps the state until the speed turns negative after burnout, which is the loop's sole exit. The
// motor must therefore be able to lift massKg: a mass that never leaves the pad keeps v at 0, and
// the loop would not end.
PointMassClimb integratePointMass(const MotorCurve &motor, double massKg, double cd, double guideM)
{
    const double gm = 3.986004418e14;
    const double r0 = siteRadiusM();
    const double area = circleArea(kDiameterM);
    const double isp = motor.specificImpulseS();
    struct State
    {
        // Path length from the start in m, speed in m/s and mass in kg. The same struct also
        // carries their time derivatives, so rates returns a State and advance can combine the
        // two.
        double s, v, m;
    };
    const auto rates = [&](double t, const State &x) {
        // The guide counts for at most 5 s: a rocket that is still below guideM after that gets
        // central gravity and drag as if it had left.
        const bool onGuide = x.s < guideM && t <= 5;
        const bool resting = onGuide && x.s < 0.01;
        const double g = onGuide ? kStandardGravity : gm / ((r0 + x.s) * (r0 + x.s));
        const double rho = atmosphereAt(LayeredAtmosphere::Anchor(), kSiteAltitudeM + x.s).densityKgM3;
        // v·|v| keeps the sign of the motion, unlike v². At -20 m/s the product is -400, so the
        // drag turns negative and pushes upwards against the fall.
        const double drag = resting ? 0 : cd * 0.5 * rho * x.v * std::fabs(x.v) * area;
        const double thrust = motor.thrustAt(t);
        const double acceleration = (thrust - drag) / x.m - g;
        // Standing at the start with thrust below the weight, the acceleration would be negative
        // and the mass would sink through the pad. Clamping it at 0 holds it there until the
        // thrust is large enough; once s or v is positive the clamp no longer applies.
        const bool onPad = x.s <= 0 && x.v <= 0;
        return State{x.v, onPad ? std::max(acceleration, 0.0) : acceleration, -thrust / (isp * kStandardGravity)};
    };
    const auto advance = [](const State &x, const State &k, double h) {
        return State{x.s + h * k.s, x.v + h * k.v, x.m + h * k.m};
    };
    PointMassClimb result;
    result.burnoutTimeS = motor.burnTimeS();
    State x{0, 0, massKg};
    const double dt = 1e-4;
    // The time is computed as i·dt, not summed up, so rounding errors do not pile up over the many
    // thousands of steps.
    for (int i = 0;; ++i) {
        const double t = i * dt;
        // Picks the step nearest to burnout, at most half a step away. With a burn time of 2.00003
        // s, step 20000 at t = 2.0 matches (0.00003 < 0.00005) and step 20001 does not. The speed
        // is taken before the step is integrated, as x still belongs to t.
        if (std::fabs(t - motor.burnTimeS()) < dt / 2)
            result.burnoutVelocityMs = x.v;
        const State k1 = rates(t, x);
        const State k2 = rates(t + dt / 2, advance(x, k1, dt / 2));
        const State k3 = rates(t + dt / 2, advance(x, k2, dt / 2));
        const State k4 = rates(t + dt, advance(x, k3, dt));
        const State next{x.s + dt / 6 * (k1.s + 2 * k2.s + 2 * k3.s + k4.s),
                         x.v + dt / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v),
                         x.m + dt / 6 * (k1.m + 2 * k2.m + 2 * k3.m + k4.m)};
        // A negative speed counts as the apogee only after burnout. The top lies between x and
        // next; as the speed changes by only about 0.001 m/s in one step there, taking the higher
        // of the two is far more exact than the 0.5 % the test allows.
        if (t > motor.burnTimeS() && next.v < 0) {
            result.apogeeM = std::max(x.s, next.s);
            return result;
        }
        x = next;
    }
}

// The tolerance scales with the expected value, so an expected 0 accepts nothing but an exact 0. A
// NaN fails too, as its comparison is false.
bool within(double actual, double expected, double relative)
{
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

// A rocket of the E motor with a constant drag coefficient from the still-day guide.
FlightBinding pointMassBinding(const ThrustCurve &curve)
{
    // Starts from the still-day fixture and replaces its first body. The body is handed the
    // address of the curve, so callers keep the curve in a local declared before the Flight, which
    // then outlives it.
    FlightBinding binding = stillDayBinding();
    binding.bodies[0] = pointMassBody(kStructureKg + kLoadedMotorKg, kPointMassCd, &curve, motorE());
    binding.bodyCount = 1;
    return binding;
}

// Takes the first argument of each recorded emission as an int, in the order of emission. The
// spied signal must have at least one argument that converts to int.
QList<int> states(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toInt());
    return values;
}


// A stable rocket of the E motor (CN = 10 per radian of the angle of attack, the centre of pressure
// 4 calibers behind the centre of gravity), launched from a guide leaning elevationDeg from the
// vertical into a wind of windMs from the west; without a recovery device, at the adaptive step.
FlightBinding leaningBinding(const ThrustCurve &curve, double elevationDeg, double windMs)
{
    FlightBinding binding = pointMassBinding(curve);
    binding.settings.sampleIntervalS = 0;
    binding.conditions.guideElevationDeg = elevationDeg;
    // At 0 the still-day conditions stay untouched, so calm air is really the case without wind
    // and not a constant wind of no speed.
    if (windMs > 0)
        kernelfixture::setConstantWind(binding.conditions, 270, windMs);
    FlightBody &body = binding.bodies[0].body;
    // Equal values at both ends make the table constant between them: the normal force coefficient
    // slope stays 10 and the centre of pressure below stays at 12 for the whole range from 0 to 3.
    body.normalForceTable.appendPoint(0, 0, 10, 0);
    body.normalForceTable.appendPoint(3, 0, 10, 0);
    body.centerOfPressureTable.appendPoint(0, 12, 0, 0);
    body.centerOfPressureTable.appendPoint(3, 12, 0, 0);
    return binding;
}

// The highest altitude and the distance of the landing from the site; 0, 0 for a flight that
// failed or did not land.
struct Landing
{
    double apogeeM = 0;
    double rangeM = 0;
};

// A failure comes back as zeros, not as a test failure. Callers must therefore check that an
// apogee is well above 0, or two failed flights would agree with each other perfectly.
Landing flyToLanding(const FlightBinding &binding)
{
    Flight flight(binding);
    if (flight.engine.run(1) != 0 || !flight.recorder->flights[0].landings[0].landed)
        return {};
    return {flight.simulation.maxAltitude(), flight.simulation.rangeAtLanding()};
}

} // namespace

// Qt Test calls the private slots one after the other. A slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row and reads its values with QFETCH.
class TestFlightSequence : public QObject
{
    Q_OBJECT

private slots:
    void pointMassAgreesWithAnIndependentIntegration()
    {
        const MotorCurve motor = motorE();
        const ThrustCurve curve = motor.curve();
        FlightBinding binding = pointMassBinding(curve);
        binding.settings.outputAtMaxRes = true;
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);

        const PointMassClimb expected = integratePointMass(motor, kStructureKg + kLoadedMotorKg, kPointMassCd, 1);
        const CSimulation &s = flight.simulation;
        QVERIFY2(within(s.timeToBurnout(), expected.burnoutTimeS, 0.005), qPrintable(QString::number(s.timeToBurnout())));
        // Stays at -1 if no recorded step lies within 0.5 ms of burnout, and the comparison below
        // then fails, since the expected speed is positive. If several steps match, the last one
        // wins.
        double burnoutSpeedMs = -1;
        for (const Step &step : qAsConst(flight.recorder->steps))
            if (std::fabs(step.timeS - expected.burnoutTimeS) < 0.0005)
                burnoutSpeedMs = step.speedMs;
        QVERIFY2(within(burnoutSpeedMs, expected.burnoutVelocityMs, 0.005),
                 qPrintable(QStringLiteral("%1 vs %2").arg(burnoutSpeedMs).arg(expected.burnoutVelocityMs)));
        QVERIFY2(within(s.altitudeAtApogee(), expected.apogeeM, 0.005),
                 qPrintable(QStringLiteral("%1 vs %2").arg(s.altitudeAtApogee()).arg(expected.apogeeM)));
        QVERIFY(within(s.maxAltitude(), expected.apogeeM, 0.005));
        QVERIFY(s.reachedApogee());
        QCOMPARE(s.finalState(), int(FlightFinalState::Prang));
        // Straight up: the acceleration is vertical (the geodetic vertical is 0.19 degrees off the
        // radius here), whatever the axes of the earth-fixed frame.
        QVERIFY(within(s.maxVertAcceleration(), s.maxAcceleration(), 0.001));
        // A vertical vector seen 0.19 degrees askew has a horizontal share of sin 0.19° = 0.0033,
        // below the 0.005 allowed. The vertical part loses only about 0.000006 of its size, well
        // inside the 0.001 above.
        QVERIFY(s.maxHorzAcceleration() < 0.005 * s.maxAcceleration());
        QVERIFY(within(s.maxVertVelocity(), s.maxVelocity(), 0.001));
        QVERIFY(s.maxHorzVelocity() < 0.005 * s.maxVelocity());
    }

    void outputFailuresAreReportedAndFlightsGoOn()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = pointMassBinding(curve);
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        Flight flight(binding);
        // The recorder answers with a failure for the samples. The run must return that code, yet
        // still fly all three flights, and the sample data must not be marked as complete.
        flight.recorder->sampleResult = ox6dof_Controller::OutputFilesFailed;
        QCOMPARE(flight.engine.run(3), int(ox6dof_Controller::OutputFilesFailed));
        QCOMPARE(flight.recorder->flights.size(), 3);
        QVERIFY(!flight.simulation.hasNominalSampleData());
        QVERIFY(!flight.simulation.outputFiles().nominalSamples.flightDataComplete());
    }

    void theSampleFileIsCompleteAfterACompleteNominalFlight_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("complete") << false;
        QTest::newRow("cancelled") << true;
    }
    void theSampleFileIsCompleteAfterACompleteNominalFlight()
    {
        QFETCH(bool, cancel);
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = pointMassBinding(curve);
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        Flight flight(binding);
        ox6dof_Controller &engine = flight.engine;
        // The progress counters come about every two seconds from 0, so the second one triggers
        // the cancel in mid-flight. A cancelled run still returns 0 and still makes its one final
        // write; just the marks of completeness tell the two rows apart.
        if (cancel)
            connect(&engine, &CFlightEngine::simProgressCounters, this, [&engine](double timeS) {
                if (timeS >= 2)
                    engine.setCancelled(true);
            });
        QCOMPARE(engine.run(1), 0);
        QCOMPARE(flight.recorder->finalWrites, 1);
        QCOMPARE(flight.simulation.hasNominalSampleData(), !cancel);
        QCOMPARE(flight.simulation.outputFiles().nominalSamples.flightDataComplete(), !cancel);
    }

    void aBodyOutOfMassEndsItsFlightWithAnError()
    {
        // A pod heavier than the rocket leaves it: nothing is left to fly.
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = pointMassBinding(curve);
        // The index takes the next free slot and raises the count in the same expression; a drop
        // written without raising podDropCount would lie outside the counted entries.
        PodDrop &drop = binding.bodies[0].podDrops[binding.bodies[0].podDropCount++];
        drop.podSerial = 5;
        drop.scheduledBodyTimeS = 0.5;
        // Taking 1 kg from a rocket of at most 0.116 kg leaves a negative mass. Each flight must
        // end within 20 ms of the drop at 0.5 s, and the error of the first must not keep the
        // second from being flown.
        drop.massKg = 1;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(2), int(ox6dof_Controller::NumericFailure));
        QCOMPARE(flight.recorder->flights.size(), 2);
        for (const RecordingRecorder::Flight &f : qAsConst(flight.recorder->flights)) {
            QVERIFY(f.endTimeS > 0.5 && f.endTimeS < 0.52);
            QVERIFY(!f.landings[0].landed);
        }
    }

    void signalsOfANominalFlight()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = pointMassBinding(curve);
        addApogeeParachute(binding.bodies[0], 0, 0.6, 11);
        Flight flight(binding);
        QSignalSpy progress(&flight.engine, &CFlightEngine::simProgress);
        QSignalSpy counters(&flight.engine, &CFlightEngine::simProgressCounters);
        QSignalSpy completed(&flight.engine, &CFlightEngine::simProgressRunsCompleted);
        QCOMPARE(flight.engine.run(1), 0);

        // Each flight opens with 0; then come lift-off and guide exit as 2 and 4, the apogee as 8
        // and the landing as 32. The completed signal carries the index of the flight, counted
        // from 0.
        QCOMPARE(states(progress), (QList<int>{0, 2, 4, 8, 32}));
        QCOMPARE(states(completed), QList<int>{0});
        // Every two whole seconds of flight time, from 0 to the landing.
        QVERIFY(counters.size() > 3);
        for (int i = 0; i < counters.size(); ++i) {
            const double t = counters.at(i).at(0).toDouble();
            // Emission i belongs to second 2·i, so the third one (i = 2) must fall between 4.00
            // and 4.01 s. A skipped or doubled emission shifts the rest and fails here.
            QCOMPARE(std::floor(t), 2.0 * i);
            QVERIFY(t - std::floor(t) < 0.01);
        }
        const double landingS = flight.simulation.timeToLanding();
        QVERIFY(counters.last().at(0).toDouble() <= landingS);
        // Another counter would be due two seconds after the last one, at most 0.01 s late. A
        // larger gap before the landing means that the counters stopped early.
        QVERIFY(landingS - counters.last().at(0).toDouble() < 2.01);
        QVERIFY(flight.simulation.haveLiftoff());
        QVERIFY(flight.simulation.offLaunchGuide());
        // Straight up, the canopy opens at a standstill.
        QCOMPARE(flight.simulation.finalState(), int(FlightFinalState::DeployedAtStandstill));
    }

    void guideAndApogeeSignalsOfEveryFlight()
    {
        // Lift-off and guide exit are the nominal flight's; apogee and landing come in every flight.
        const ThrustCurve curve = motorE().curve();
        Flight flight(pointMassBinding(curve));
        QSignalSpy progress(&flight.engine, &CFlightEngine::simProgress);
        QCOMPARE(flight.engine.run(3), 0);
        // Five signals for the nominal flight and three for each of the other two: 2 and 4 are
        // absent after the first flight.
        QCOMPARE(states(progress), (QList<int>{0, 2, 4, 8, 32, 0, 8, 32, 0, 8, 32}));
        QCOMPARE(flight.recorder->flights.size(), 3);
    }

    void cancelDuringTheFourthFlightEndsTheSeriesAfterIt()
    {
        const ThrustCurve curve = motorE().curve();
        Flight flight(pointMassBinding(curve));
        QSignalSpy completed(&flight.engine, &CFlightEngine::simProgressRunsCompleted);
        QSignalSpy progress(&flight.engine, &CFlightEngine::simProgress);
        ox6dof_Controller &engine = flight.engine;
        connect(&engine, &CFlightEngine::simProgressCounters, this, [&engine](double timeS) {
            // runIndex counts from 0, so 3 is the fourth flight. Without this condition the first
            // flight would already cancel the series at its two-second counter.
            if (engine.runIndex() == 3 && timeS >= 2)
                engine.setCancelled(true);
        });
        QCOMPARE(engine.run(10), 0);

        // The cancelled flight is reported as completed as well, hence index 3 in the list. Four
        // zeros in the progress signals show that a fifth flight never started.
        QCOMPARE(states(completed), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(states(progress).count(0), 4);
        QVERIFY(engine.isCancelled());
        const QVector<RecordingRecorder::Flight> &flights = flight.recorder->flights;
        QCOMPARE(flights.size(), 4);
        // The fourth flight stopped at the end of the step of the cancel, in the air: its landing
        // point is missing, not the third flight's again.
        QVERIFY(flights[3].endTimeS < 2.01);
        QVERIFY(!flights[3].landings[0].landed);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(flights[i].landings[0].landed);
            QVERIFY(flights[i].endTimeS > 10);
        }
        QCOMPARE(flight.recorder->seriesEnded, 1);
    }

    void noFlightsFlyNothing()
    {
        const ThrustCurve curve = motorE().curve();
        Flight flight(pointMassBinding(curve));
        QSignalSpy progress(&flight.engine, &CFlightEngine::simProgress);
        QSignalSpy completed(&flight.engine, &CFlightEngine::simProgressRunsCompleted);
        QCOMPARE(flight.engine.run(0), 0);
        QCOMPARE(progress.size(), 0);
        QCOMPARE(completed.size(), 0);
        // Even an empty series is opened and closed once at the recorder, so begin and end stay
        // paired, while no progress is signalled.
        QCOMPARE(flight.recorder->seriesBegun, 1);
        QCOMPARE(flight.recorder->seriesEnded, 1);
        QCOMPARE(flight.simulation.finalState(), FlightSummary::NotFlown);
    }

    void aSecondSeriesRepeatsTheFirst()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = pointMassBinding(curve);
        addApogeeParachute(binding.bodies[0], 0, 0.6, 11);
        Flight flight(binding);
        QCOMPARE(flight.engine.run(2), 0);
        const double apogeeM = flight.simulation.altitudeAtApogee();
        const double landingS = flight.simulation.timeToLanding();
        const double rangeM = flight.simulation.rangeAtLanding();
        // The same Flight object runs again, so anything left over from the first series would
        // show up here. QCOMPARE on doubles allows a relative difference of about 1e-12.
        QCOMPARE(flight.engine.run(2), 0);
        QCOMPARE(flight.simulation.altitudeAtApogee(), apogeeM);
        QCOMPARE(flight.simulation.timeToLanding(), landingS);
        QCOMPARE(flight.simulation.rangeAtLanding(), rangeM);
        // The recorder keeps the flights of both series in one list: 0 and 1 from the first, 2 and
        // 3 from the second. Index 3 is thus the last flight of the second series, compared with
        // the nominal flight of the first.
        QCOMPARE(flight.recorder->flights[3].results.apogeeAltitudeM, flight.recorder->flights[0].results.apogeeAltitudeM);
    }

    void everyFlightTracksItsLandingAndMaxima()
    {
        const ThrustCurve curve = motorE().curve();
        Flight flight(pointMassBinding(curve));
        QCOMPARE(flight.engine.run(2), 0);
        for (const RecordingRecorder::Flight &f : qAsConst(flight.recorder->flights)) {
            QVERIFY(f.results.landingVelocityMs > 10);
            QVERIFY(f.results.maxVelocityMs > 50);
            QVERIFY(f.results.maxAccelerationMs2 > 50);
            QVERIFY(f.results.apogeeAltitudeM > 100);
        }
        // The summary in the simulation holds the landing of the nominal flight, the first in the
        // list, even after a second one has flown.
        QCOMPARE(flight.recorder->flights[0].results.landingVelocityMs, flight.simulation.velocityAtLanding());
    }

    void withoutBodiesAFlightEndsAtOnce()
    {
        FlightBinding binding = stillDayBinding();
        binding.bodyCount = 0;
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        Flight flight(binding);
        QSignalSpy completed(&flight.engine, &CFlightEngine::simProgressRunsCompleted);
        QCOMPARE(flight.engine.run(2), 0);
        // Both flights are reported as completed although there is nothing to fly, while the final
        // write happens once for the whole series and not once per flight.
        QCOMPARE(completed.size(), 2);
        QCOMPARE(flight.recorder->finalWrites, 1);
        QVERIFY(flight.recorder->steps.isEmpty());
        QCOMPARE(flight.simulation.finalState(), FlightSummary::NotFlown);
        QCOMPARE(flight.simulation.maxAltitude(), 0.0);
    }

    // Without a motor to lift it the rocket rests on the pad from the start: its flight ends there
    // and then, not at the time limit.
    void aRocketThatNeverMovesEndsOnThePadAtOnce()
    {
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = 0;
        // The null curve leaves the body without thrust; the 0.1 kg stay on the pad.
        binding.bodies[0] = pointMassBody(0.1, kPointMassCd, nullptr, motorE());
        binding.bodyCount = 1;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        // Against 0.0 the fuzzy comparison of QCOMPARE has no margin, so the flight must end at
        // exactly 0 s, before the first step has advanced the time.
        QCOMPARE(flight.recorder->flights[0].endTimeS, 0.0);
        QCOMPARE(flight.simulation.finalState(), int(FlightFinalState::NeverMoved));
        QVERIFY(!flight.simulation.haveLiftoff());
    }

    void stopConditions_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("end");
        // The second column picks the group of checks in the test below. A text other than apogee,
        // deployment or prang ends up in the canopy checks, so a new kind of ending needs its own
        // branch there.
        QTest::newRow("end at the sustainer's apogee") << int(FlightCalculation::EndAtApogee) << "apogee";
        QTest::newRow("end at the sustainer's deployment") << int(FlightCalculation::EndAtSustainerDeployment)
                                                           << "deployment";
        QTest::newRow("no deployment") << int(FlightCalculation::NoDeployment) << "prang";
        QTest::newRow("no deployment of the last body") << int(FlightCalculation::NoLastBodyDeployment) << "prang";
        QTest::newRow("deployment") << 0 << "canopy";
    }
    void stopConditions()
    {
        QFETCH(int, flags);
        QFETCH(QString, end);
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = pointMassBinding(curve);
        // Each row gets the same parachute, so the differences between the endings come from the
        // flags alone. With NoDeployment it is on board but the rocket still has to hit the ground
        // as a prang.
        addApogeeParachute(binding.bodies[0], 0, 0.6, 11);
        binding.settings.calculationFlags = flags;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;
        const double endS = flight.recorder->flights[0].endTimeS;
        if (end == QLatin1String("apogee") || end == QLatin1String("deployment")) {
            QVERIFY(s.reachedApogee());
            // The flight has to stop within 2.5 ms after the apogee, for the deployment row too,
            // because this parachute is released at the apogee.
            QVERIFY2(endS - s.timeToApogee() < 0.0025, qPrintable(QString::number(endS - s.timeToApogee())));
            QVERIFY(!flight.recorder->flights[0].landings[0].landed);
        } else if (end == QLatin1String("prang")) {
            QCOMPARE(s.finalState(), int(FlightFinalState::Prang));
            QVERIFY(flight.recorder->flights[0].landings[0].landed);
        } else {
            QCOMPARE(s.finalState(), int(FlightFinalState::DeployedAtStandstill));
            QVERIFY(flight.recorder->flights[0].results.landingVelocityMs < 15);
        }
    }

    // Off the guide the normal force acts on the path in still air as in the lightest breeze: a
    // flight does not jump when the wind falls to zero.
    void stillAirFliesAsTheLightestBreeze_data()
    {
        QTest::addColumn<double>("elevationDeg");
        QTest::newRow("45 degrees from the vertical") << 45.0;
        QTest::newRow("80 degrees from the vertical") << 80.0;
    }
    void stillAirFliesAsTheLightestBreeze()
    {
        QFETCH(double, elevationDeg);
        const ThrustCurve curve = motorE().curve();
        const Landing calm = flyToLanding(leaningBinding(curve, elevationDeg, 0));
        const Landing breeze = flyToLanding(leaningBinding(curve, elevationDeg, 0.001));
        // The breeze flight is checked first because flyToLanding returns zeros on failure. The
        // apogee limit is as low as 1 m since a guide leaning 80 degrees points almost at the
        // horizon.
        QVERIFY(breeze.apogeeM > 1 && breeze.rangeM > 10);
        QVERIFY_RELATIVE(calm.apogeeM, breeze.apogeeM, 0.001);
        QVERIFY_RELATIVE(calm.rangeM, breeze.rangeM, 0.001);
    }

    // Straight up in still air the rocket meets the air head on: it climbs as one without any normal
    // force and comes down under its parachute on the pad (at a fixed step, which does not follow
    // the normal force's slope).
    void aVerticalFlightInStillAirFeelsNoNormalForce()
    {
        const ThrustCurve curve = motorE().curve();
        FlightBinding with = leaningBinding(curve, 0, 0);
        with.settings.sampleIntervalS = 0.01;
        addApogeeParachute(with.bodies[0], 0, 0.6, 11);
        // The copy is taken after the step and the parachute are set, so the two bindings differ
        // in the normal force table and nothing else. Later changes to one of them would break the
        // comparison.
        FlightBinding without = with;
        without.bodies[0].body.normalForceTable.clear();
        const Landing withForce = flyToLanding(with);
        const Landing withoutForce = flyToLanding(without);
        QVERIFY(withForce.apogeeM > 100);
        QVERIFY_RELATIVE(withForce.apogeeM, withoutForce.apogeeM, 1e-9);
        // The range is compared absolutely, as a relative tolerance means nothing around 0. A
        // failed flight would pass here with its range of 0; the apogee checks above rule that
        // out.
        QVERIFY_ABSOLUTE(withForce.rangeM, 0, 0.01);
        QVERIFY_ABSOLUTE(withoutForce.rangeM, 0, 0.01);
    }

    void aDeviceThatOpensNothingLeavesTheBodyItsDrag_data()
    {
        QTest::addColumn<double>("dragCoefficient");
        QTest::addColumn<double>("diameterM");
        QTest::newRow("an event whose part is missing") << 0.0 << 0.0;
        // In both rows the drag area is zero: 0.75 times the area of a circle of diameter 0 is as
        // little as no coefficient at all.
        QTest::newRow("a canopy of no size") << 0.75 << 0.0;
    }

    // The event fires at the apogee and nothing opens: the rocket falls with its own drag, as one
    // without any recovery device does, not without drag.
    void aDeviceThatOpensNothingLeavesTheBodyItsDrag()
    {
        QFETCH(double, dragCoefficient);
        QFETCH(double, diameterM);
        const ThrustCurve curve = motorE().curve();
        FlightBinding binding = pointMassBinding(curve);
        binding.settings.sampleIntervalS = 0.005;
        Flight bare(binding);
        // The bare flight has to run before the parachute is added to the same binding, as it is
        // the reference for the landing speed.
        QCOMPARE(bare.engine.run(1), 0);
        addApogeeParachute(binding.bodies[0], 0, diameterM, 6);
        // Set after addApogeeParachute so that the row's coefficient replaces the one the helper
        // may have chosen.
        binding.bodies[0].recoveryDevices[0].dragCoefficient = dragCoefficient;
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);

        const CSimulation &s = flight.simulation;
        QVERIFY(s.reachedApogee());
        QCOMPARE(s.finalState(), int(FlightFinalState::Prang));
        for (const Step &step : qAsConst(flight.recorder->steps))
            QCOMPARE(step.devicesDeployed, 0);
        // Falling from the apogee without drag it would hit at √(2·g·h); its drag holds it back.
        const double dragFreeMs = std::sqrt(2 * kStandardGravity * s.altitudeAtApogee());
        // From an apogee of 100 m, for example, a fall without drag would end at √(2·9.80665·100)
        // = 44.3 m/s, and the limit would be 35.4 m/s.
        QVERIFY2(s.velocityAtLanding() < 0.8 * dragFreeMs,
                 qPrintable(QStringLiteral("%1 m/s, %2 m/s without drag").arg(s.velocityAtLanding()).arg(dragFreeMs)));
        QVERIFY(std::fabs(s.velocityAtLanding() - bare.simulation.velocityAtLanding()) < 1e-6);
    }
};

// The class with Q_OBJECT is defined in this source file, so the code generated by moc is included
// below, where the definition is already visible.
ORVEX_TEST(TestFlightSequence)
#include "tst_FlightSequence.moc"
