#pragma once

#include "sim6dof/FlightInputs.h"
#include "sim6dof/FlightRecorder.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"

#include <QFile>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <memory>

// Rockets bound by hand for the controller's tests: plain bodies with a known drag law and motor,
// flown from a vertical guide at a fixed site.
namespace flightfixture {

constexpr double kLatitudeDeg = 35;
constexpr double kLongitudeDeg = -106;
constexpr double kSiteAltitudeM = 1000;
constexpr double kDiameterM = 0.041;
constexpr double kStandardGravity = 9.80665;

inline double circleArea(double diameterM)
{
    return M_PI * diameterM * diameterM / 4;
}

// Air density (kg/m³) of the standard atmosphere's lowest layer, sea-level standard air lapsed at
// 6.5 K/km, at a geometric altitude.
inline double standardDensityKgM3(double altitudeM)
{
    const double h = 6356766 * altitudeM / (6356766 + altitudeM);
    const double t = 288.15 - 0.0065 * h;
    return 101325 * std::pow(t / 288.15, kStandardGravity / (287.05287 * 0.0065)) / (287.05287 * t);
}

// The test site's distance (m) from the earth's centre: on the WGS 84 ellipsoid at its latitude, at
// its altitude.
inline double siteRadiusM()
{
    constexpr double a = 6378137.0;
    constexpr double b = 6356752.314245;
    const double c = std::cos(kLatitudeDeg * M_PI / 180);
    const double s = std::sin(kLatitudeDeg * M_PI / 180);
    return std::sqrt((std::pow(a * a * c, 2) + std::pow(b * b * s, 2)) / (std::pow(a * c, 2) + std::pow(b * s, 2)))
           + kSiteAltitudeM;
}

// The central attraction (m/s²) at a height above the test site.
inline double centralGravityMs2(double heightM)
{
    constexpr double gm = 3.986004418e14;
    const double r = siteRadiusM() + heightM;
    return gm / (r * r);
}

// A point mass moving along the vertical: its height (m), vertical speed (m/s) and mass (kg), or the
// rates of these.
struct VerticalState
{
    double heightM;
    double speedMs;
    double massKg;
};

// One classical fourth-order Runge-Kutta step of dt from the time t; rates(t, state) gives the rates.
template <typename Rates>
VerticalState rungeKuttaStep(const Rates &rates, double t, const VerticalState &x, double dt)
{
    const auto advance = [&x](const VerticalState &k, double h) {
        return VerticalState{x.heightM + h * k.heightM, x.speedMs + h * k.speedMs, x.massKg + h * k.massKg};
    };
    const VerticalState k1 = rates(t, x);
    const VerticalState k2 = rates(t + dt / 2, advance(k1, dt / 2));
    const VerticalState k3 = rates(t + dt / 2, advance(k2, dt / 2));
    const VerticalState k4 = rates(t + dt, advance(k3, dt));
    return {x.heightM + dt / 6 * (k1.heightM + 2 * k2.heightM + 2 * k3.heightM + k4.heightM),
            x.speedMs + dt / 6 * (k1.speedMs + 2 * k2.speedMs + 2 * k3.speedMs + k4.speedMs),
            x.massKg + dt / 6 * (k1.massKg + 2 * k2.massKg + 2 * k3.massKg + k4.massKg)};
}

// A motor's curve (s, N), rising from 0 at ignition to the first point.
struct MotorCurve
{
    QVector<double> timeS;
    QVector<double> thrustN;
    double propellantKg = 0;

    // The total impulse by the trapezoid rule from the origin.
    double totalImpulseNs() const
    {
        double impulse = 0;
        double t0 = 0;
        double f0 = 0;
        for (int i = 0; i < timeS.size(); ++i) {
            impulse += (thrustN[i] + f0) / 2 * (timeS[i] - t0);
            t0 = timeS[i];
            f0 = thrustN[i];
        }
        return impulse;
    }
    double burnTimeS() const { return timeS.isEmpty() ? 0 : timeS.last(); }
    double specificImpulseS() const { return totalImpulseNs() / (propellantKg * kStandardGravity); }
    // Thrust at a time since ignition, straight lines from the origin, 0 after the last point.
    double thrustAt(double t) const
    {
        if (t <= 0)
            return 0;
        double t0 = 0;
        double f0 = 0;
        for (int i = 0; i < timeS.size(); ++i) {
            if (t <= timeS[i])
                return f0 + (thrustN[i] - f0) * (t - t0) / (timeS[i] - t0);
            t0 = timeS[i];
            f0 = thrustN[i];
        }
        return 0;
    }
    ThrustCurve curve() const { return ThrustCurve{timeS, thrustN}; }
};

// A 24 mm motor of 20 N·s (class E).
inline MotorCurve motorE()
{
    return {{0.05, 0.30, 0.80, 1.60, 1.75}, {15.0, 21.0, 9.0, 8.6, 0.0}, 0.012};
}

// An 18 mm motor of 12 N·s (class D).
inline MotorCurve motorD()
{
    return {{0.05, 0.25, 0.60, 1.80, 2.00}, {10.0, 14.8, 5.0, 4.6, 0.0}, 0.0108};
}

// A point mass flown straight up from the pad on a motor, by fourth-order Runge-Kutta on a fine
// step: thrust less the central attraction and, once it has risen 1 cm, the drag Cd·q·A (A of
// kDiameterM) in the standard atmosphere; mass flowing at thrust / (Isp·g0); the pad holds it until
// the thrust lifts it. The rates of its height, vertical speed and mass at a time.
struct StraightUp
{
    MotorCurve motor;
    double cd = 0;

    VerticalState operator()(double t, const VerticalState &x) const
    {
        const double drag = x.heightM >= 0.01 ? cd * 0.5 * standardDensityKgM3(kSiteAltitudeM + x.heightM) * x.speedMs
                                                    * std::fabs(x.speedMs) * circleArea(kDiameterM)
                                              : 0;
        double a = (motor.thrustAt(t) - drag) / x.massKg - centralGravityMs2(x.heightM);
        if (x.heightM <= 0 && x.speedMs <= 0)
            a = std::max(a, 0.0);
        const double flowKgS = x.massKg > 0 && motor.propellantKg > 0
                                   ? motor.thrustAt(t) / (motor.specificImpulseS() * kStandardGravity)
                                   : 0;
        return VerticalState{x.speedMs, a, -flowKgS};
    }
};

// The state of that flight at a time: its height, vertical speed and mass.
inline VerticalState flyStraightUp(const MotorCurve &motor, double massKg, double cd, double untilS)
{
    const StraightUp rates{motor, cd};
    VerticalState x{0, 0, massKg};
    const double dt = 1e-4;
    const int steps = int(std::lround(untilS / dt));
    for (int i = 0; i < steps; ++i)
        x = rungeKuttaStep(rates, i * dt, x, dt);
    return x;
}

// Where and when a point mass flown straight up from the pad (StraightUp) tops out.
struct Top
{
    double timeS = 0;
    double heightM = 0;
};

inline Top straightUpTop(const MotorCurve &motor, double massKg, double cd)
{
    const StraightUp rates{motor, cd};
    const double dt = 1e-4;
    VerticalState x{0, 0, massKg};
    for (int i = 0; i < 1000000; ++i) {
        const VerticalState next = rungeKuttaStep(rates, i * dt, x, dt);
        if (x.speedMs > 0 && next.speedMs <= 0) {
            // The cubic through both ends peaks where the speed, linear over the step, is zero.
            const double f = x.speedMs / (x.speedMs - next.speedMs);
            return {(i + f) * dt, x.heightM + x.speedMs * f * dt / 2};
        }
        x = next;
    }
    return {};
}

// A body of the rocket: mass (kg, motor loaded), a constant drag coefficient, its length and a
// centre of gravity that stays put; no normal force, no fins.
inline StageBody pointMassBody(double massKg, double cd, const ThrustCurve *curve, const MotorCurve &motor,
                               int stageIndex = kSustainerStage)
{
    StageBody stage;
    stage.stageIndex = stageIndex;
    stage.stageDiameterM = kDiameterM;
    stage.burnTimeS = motor.burnTimeS();
    FlightBody &body = stage.body;
    body.state.massKg = massKg;
    body.referenceDiameterM = kDiameterM;
    body.referenceAreaM2 = circleArea(kDiameterM);
    body.bodyLengthCal = 15;
    body.inertiaXXKgM2 = 0.0001;
    body.inertiaYYKgM2 = 0.02;
    body.inertiaZZKgM2 = 0.02;
    body.cgTable.appendPoint(0, 8);
    body.dragTable.appendPoint(0, cd, 0, 0);
    body.dragMultiplier = 1;
    body.normalForceMultiplier = 1;
    if (curve) {
        FlightMotor flying;
        flying.curve = curve;
        flying.specificImpulseS = motor.specificImpulseS();
        flying.propellantMassKg = motor.propellantKg;
        body.addMotor(flying);
    }
    return stage;
}

// A still day at the site, guide upright and 1 m long, no atmosphere offset.
inline FlightBinding stillDayBinding()
{
    FlightBinding binding;
    LaunchConditions &c = binding.conditions;
    c.latitudeDeg = kLatitudeDeg;
    c.longitudeDeg = kLongitudeDeg;
    c.launchAltitudeM = kSiteAltitudeM;
    c.landingAltitudeM = kSiteAltitudeM;
    c.guideLengthM = 1;
    c.barometerMmHg = 0;
    binding.settings.sampleIntervalS = 0.001;
    binding.settings.calculationFlags = 0;
    return binding;
}

inline void setTrigger(EventTrigger &trigger, const char *kinds, const char *comparisons, double t0, double t1 = 0,
                       double t2 = 0)
{
    const double thresholds[3] = {t0, t1, t2};
    for (int i = 0; i < EventTrigger::CriterionCount; ++i)
        trigger.setCriterion(i, kinds[i], comparisons[i], thresholds[i]);
}

// Two stages: the second stage's E motor lifts the stack, which separates 1.8 s after lift-off; the
// sustainer flies on with its D motor.
inline FlightBinding twoStageBinding(const ThrustCurve &booster, const ThrustCurve &sustainer)
{
    FlightBinding binding = stillDayBinding();
    binding.bodies[0] = pointMassBody(0.2, 0.5, &booster, motorE(), 1);
    binding.bodies[0].body.bodyLengthCal = 25;
    binding.bodies[0].body.cgTable.clear();
    binding.bodies[0].body.cgTable.appendPoint(0, 12);
    setTrigger(binding.bodies[0].stagingTrigger, "T++", ">  ", 1.8);
    binding.bodies[1] = pointMassBody(0.09, 0.5, &sustainer, motorD(), kSustainerStage);
    binding.bodies[1].body.cgTable.clear();
    binding.bodies[1].body.cgTable.appendPoint(0, 6);
    binding.bodyCount = 2;
    return binding;
}

// A parachute of the given diameter that opens at the apogee of the body's track.
inline void addApogeeParachute(StageBody &stage, int slot, double diameterM, int serial)
{
    RecoveryDevice &device = stage.recoveryDevices[slot];
    device.partSerial = serial;
    device.partType = 0x80;
    device.dragCoefficient = 0.8;
    device.diameterM = diameterM;
    setTrigger(device.trigger, "Z++", "   ", 0);
}

// A single-stage rocket of 116 g on an E motor (its mount the part of mountSerial), flown with a
// fixed step in a light westerly breeze; with a parachute (of the part of parachuteSerial) that opens
// at the apogee.
inline FlightBinding singleStageInBreeze(const ThrustCurve &curve, bool parachute, double stepS, int mountSerial,
                                         int parachuteSerial)
{
    FlightBinding binding = stillDayBinding();
    binding.bodies[0] = pointMassBody(0.116, 0.5, &curve, motorE());
    binding.bodies[0].body.motors[0].mountSerialNo = mountSerial;
    binding.bodies[0].body.motors[0].totalImpulseNs = motorE().totalImpulseNs();
    binding.bodies[0].recoveryDevices[0].partSerial = -1;
    binding.bodies[0].recoveryDevices[1].partSerial = -1;
    if (parachute)
        addApogeeParachute(binding.bodies[0], 0, 0.6, parachuteSerial);
    binding.bodyCount = 1;
    binding.settings.sampleIntervalS = stepS;
    binding.settings.calculationFlags = FlightCalculation::RecordSamples;
    binding.conditions.windDirectionTable.appendPoint(0, 270);
    binding.conditions.windSpeedTable.appendPoint(0, 3);
    return binding;
}

// A rocket on motor E whose canopy of 0.6 m (Cd 0.8) opens 11 s after lift-off, some 3 s after its
// apogee: the canopy's drag meets the full speed of the fall. The flight ends at the opening.
struct LateCanopy
{
    static constexpr double massKg = 0.116;
    static constexpr double cd = 0.5;
    static constexpr double openS = 11;
    static constexpr double canopyM = 0.6;
    static constexpr double canopyCd = 0.8;

    // Flown at a fixed step of stepS (0 the adaptive step), every step sampled.
    static FlightBinding binding(const ThrustCurve &curve, double stepS)
    {
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = stepS;
        binding.settings.outputAtMaxRes = true;
        binding.settings.calculationFlags =
            FlightCalculation::RecordSamples | FlightCalculation::EndAtSustainerDeployment;
        binding.bodies[0] = pointMassBody(massKg, cd, &curve, motorE());
        binding.bodyCount = 1;
        addApogeeParachute(binding.bodies[0], 0, canopyM, 5);
        binding.bodies[0].recoveryDevices[0].dragCoefficient = canopyCd;
        setTrigger(binding.bodies[0].recoveryDevices[0].trigger, "T++", ">  ", openS);
        return binding;
    }

    // The acceleration at the opening: the canopy's drag at the speed of the fall, less the weight.
    static double openingAccelerationMs2()
    {
        const VerticalState falling = flyStraightUp(motorE(), massKg, cd, openS);
        const double dragN = 0.5 * standardDensityKgM3(kSiteAltitudeM + falling.heightM) * falling.speedMs
                             * falling.speedMs * canopyCd * circleArea(canopyM);
        return dragN / falling.massKg - centralGravityMs2(falling.heightM);
    }
};

// One sample per output step and the records of each flight, as the output files would see them.
struct Step
{
    int runIndex;
    double timeS;
    double speedMs;
    double altitudeM;
    double massKg;
    Vector3 positionM;
    double pressurePa;
    int devicesDeployed;
    double accelerationMs2;
};

// The sample of the rocket itself, the first body in flight that is no spent stage (the stack, then
// the stage that carries the sustainer on); false when there is none.
inline bool rocketStep(const ox6dof_Controller &engine, const LaunchConditions &conditions, Step &step)
{
    for (int k = 0; k < engine.bodyCount(); ++k) {
        const StageBody &stage = engine.body(k);
        if (!stage.active || stage.body.state.separated)
            continue;
        const FlightBodyState &s = stage.body.state;
        int deployed = 0;
        for (const RecoveryDevice &device : stage.recoveryDevices)
            deployed += device.deployed ? 1 : 0;
        step = {engine.runIndex(), engine.flightTime(), vectorLength(s.velocityMs),
                altitudeOf(s.positionM) - conditions.landingAltitudeM, s.massKg, s.positionM, s.airPressurePa,
                deployed, vectorLength(s.accelerationMs2)};
        return true;
    }
    return false;
}

// The records of a comma-separated landing-point database: line 0 the titles.
inline QVector<QStringList> databaseLines(const QString &path)
{
    QVector<QStringList> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines.append(line.split(QLatin1Char(',')));
    return lines;
}

class RecordingRecorder : public FlightRecorder
{
public:
    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override;
    int recordFlight(ox6dof_Controller &engine) override
    {
        Flight flight;
        flight.results = engine.flightResults();
        for (int k = 0; k < kMaxFlightBodies; ++k)
            flight.landings[k] = engine.landingPoint(k);
        flight.endTimeS = engine.flightTime();
        for (int k = 0; k < engine.bodyCount(); ++k)
            flight.steps = std::max(flight.steps, engine.body(k).stepCount);
        flights.append(flight);
        return flightResult;
    }
    int beginSeries(ox6dof_Controller &) override
    {
        ++seriesBegun;
        return 0;
    }
    int endSeries(ox6dof_Controller &) override
    {
        ++seriesEnded;
        return 0;
    }

    struct Flight
    {
        FlightResults results;
        LandingPoint landings[kMaxFlightBodies];
        double endTimeS = 0;
        int64_t steps = 0; // of the body that flew the most
    };

    QVector<Step> steps;
    QVector<Flight> flights;
    int finalWrites = 0;
    int dropWrites = 0;
    int seriesBegun = 0;
    int seriesEnded = 0;
    int sampleResult = 0;
    int flightResult = 0;
};

// A simulation flown by an engine on a hand-made binding, with a recorder of every output step.
struct Flight
{
    explicit Flight(const FlightBinding &binding)
    {
        auto owned = std::make_unique<RecordingRecorder>();
        recorder = owned.get();
        engine.setRecorder(std::move(owned));
        engine.bind(&simulation, binding);
    }

    CSimulation simulation;
    ox6dof_Controller engine;
    RecordingRecorder *recorder = nullptr;
};

inline int RecordingRecorder::writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final,
                                           bool drop)
{
    if (drop) {
        ++dropWrites;
        return sampleResult;
    }
    if (final)
        ++finalWrites;
    Step step;
    if (rocketStep(engine, conditions, step))
        steps.append(step);
    return sampleResult;
}

} // namespace flightfixture
