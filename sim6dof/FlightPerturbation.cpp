/*
 * Draws random changes and applies them in place to a body or to the launch conditions, returning
 * what was drawn as numbers and joined texts. prepare reserves the thrust curves first;
 * perturbBody then draws for mass properties and coefficients, fin sets, motors and recovery
 * devices, and changes the mass last. All draws come from one generator, so their order and number
 * are part of the result: an added, dropped or moved draw changes every later value for the same
 * seed. Motors end up pointing at curves held in m_curves, so this object must outlive the flight.
 */
#include "sim6dof/FlightPerturbation.h"

#include "components/CFinSet.h"
#include "foundation/QzanRandom.h"
#include "sim6dof/FlightEvents.h"
#include "sim6dof/KernelThrust.h"

#include <algorithm>
#include <cmath>

namespace {

// Pairs of draws the polar method tries before it gives up; each pair falls inside the unit circle
// with a probability of pi/4.
constexpr int kGaussianAttempts = 64;
constexpr double kDegreesToRadians = 0.017453292519943334;
// Half a turn is enough for the tilt's direction, because the tilt itself may be negative and so
// covers the opposite side.
constexpr double kHalfTurnRad = 3.1415926535898;
// A catastrophic failure: the motor's total impulse times this, per second, for 2 ms.
constexpr double kSpikeThrustPerImpulse = 250;
constexpr double kSpikeTimesS[] = {0.001, 0.002, 0.003};
constexpr int kSpikePoints = 3;

// Numbers of the log texts: six significant digits, never "-0".
QString logNumber(double value)
{
    // For example 0.0123456789 becomes "0.0123457".
    return QString::number(value + 0.0, 'g', 6);
}

void appendEntry(QString &text, const QString &entry, QLatin1Char separator)
{
    // The separator goes in front of every entry but the first, so a text never starts or ends
    // with one of its own.
    if (!text.isEmpty())
        text += separator;
    text += entry;
}

QString joined(std::initializer_list<QString> values)
{
    QString text;
    for (const QString &value : values)
        appendEntry(text, value, QLatin1Char('|'));
    return text;
}

// Trapezoids from an implied first point of zero thrust at time zero. Points (0.1 s, 100 N) and
// (1.1 s, 100 N) give 5 + 100 = 105 N s. An empty curve gives 0.
double curveImpulseNs(const ThrustCurve &curve)
{
    double impulseNs = 0;
    double t0 = 0;
    double f0 = 0;
    const int count = int(std::min(curve.timeS.size(), curve.thrustN.size()));
    for (int i = 0; i < count; ++i) {
        impulseNs += (curve.thrustN[i] + f0) / 2 * (curve.timeS[i] - t0);
        t0 = curve.timeS[i];
        f0 = curve.thrustN[i];
    }
    return impulseNs;
}

// Fills target in place (its room was reserved, so nothing is allocated).
void fillScaledCurve(ThrustCurve &target, const ThrustCurve &source, double factor)
{
    // Should the two lists differ in length, points without a partner are dropped.
    const int count = int(std::min(source.timeS.size(), source.thrustN.size()));
    target.timeS.resize(count);
    target.thrustN.resize(count);
    double *times = target.timeS.data();
    double *thrusts = target.thrustN.data();
    for (int i = 0; i < count; ++i) {
        times[i] = source.timeS[i];
        thrusts[i] = source.thrustN[i] * factor;
    }
}

void fillSpike(ThrustCurve &target, double peakN)
{
    target.timeS.resize(kSpikePoints);
    target.thrustN.resize(kSpikePoints);
    const double thrusts[kSpikePoints] = {peakN, peakN, 0};
    for (int i = 0; i < kSpikePoints; ++i) {
        target.timeS.data()[i] = kSpikeTimesS[i];
        target.thrustN.data()[i] = thrusts[i];
    }
}

// The thrust line tilted by tiltRad toward the side turnRad gives: the mount's own axis turned about
// y by the tilt, then about x by the turn, in the mount's axes (a canted mount stays canted).
void tiltThrustLine(FlightMotor &motor, double tiltRad, double turnRad)
{
    // The tilt must come first: turning the untilted axis about itself would change nothing.
    const Vector3 tilted = rotateAboutAxis(rotateAboutAxis({1, 0, 0}, {0, 1, 0}, tiltRad), {1, 0, 0}, turnRad);
    const Vector3 direction = inMountAxes(motor, tilted);
    motor.thrustAxial = direction.x;
    motor.thrustLateral = direction.y;
    motor.thrustNormal = direction.z;
}

} // namespace

// Callers test the draw with "<" against a percentage over 100, so a percentage of 0 never
// triggers a failure.
double uniformDraw(QzanRandom &random)
{
    return random.next() / double(QzanRandom::maxValue);
}

// A rejected pair costs two more draws, so the number of draws used varies from call to call. All
// 64 pairs missing has a chance of about 1e-43.
double gaussianDraw(QzanRandom &random)
{
    for (int attempt = 0; attempt < kGaussianAttempts; ++attempt) {
        const double u = 2.0 * random.next() / QzanRandom::maxValue - 1;
        const double v = 2.0 * random.next() / QzanRandom::maxValue - 1;
        const double s = u * u + v * v;
        // s = 0 would divide by zero, and s of 1 or more lies outside the circle. For u = 0.6 and
        // v = 0, s is 0.36 and the result about 1.43. The second normal value the method could
        // give is not used.
        if (s > 0 && s < 1)
            return u * std::sqrt(-2 * std::log(s) / s);
    }
    return 0;
}

// m_curves gets its full size here and is not resized afterwards, so pointers to its elements stay
// valid.
FlightPerturbation::FlightPerturbation(QzanRandom &random)
    : m_random(random)
    , m_curves(size_t(kMaxFlightBodies) * kMaxMotorsPerBody)
{
}

void FlightPerturbation::prepare(const StageBody *bodies, int bodyCount)
{
    for (int k = 0; k < std::min(bodyCount, kMaxFlightBodies); ++k) {
        const FlightBody &body = bodies[k].body;
        for (int i = 0; i < body.motorCount; ++i) {
            const int points = body.motors[i].curve ? int(body.motors[i].curve->timeS.size()) : 0;
            ThrustCurve &curve = replacementCurve(k, i);
            // Room for the longer of the bound curve and the spike, as either may be written into
            // this slot.
            curve.timeS.reserve(std::max(points, kSpikePoints));
            curve.thrustN.reserve(std::max(points, kSpikePoints));
        }
    }
}

ThrustCurve &FlightPerturbation::replacementCurve(int k, int motor)
{
    // Each body owns a run of kMaxMotorsPerBody neighbouring slots, with its motors in order
    // inside it.
    return m_curves[size_t(k) * kMaxMotorsPerBody + size_t(motor)];
}

BodyPerturbation FlightPerturbation::perturbBody(int k, StageBody &stage, const LaunchUncertainties &spreads,
                                                 double carriedMassKg)
{
    BodyPerturbation log;
    double g[7];
    // All seven are drawn whatever the spreads, so setting one spread to zero does not shift the
    // draws of the others.
    for (double &value : g)
        value = gaussianDraw(m_random);
    // A draw of 1.5 with a spread of 2 percent gives 0.03, a change of three hundredths.
    log.massChange = g[0] * spreads.massPercent / 100;
    log.inertiaXXChange = g[1] * spreads.moiPercent / 100;
    log.inertiaYYChange = g[2] * spreads.moiPercent / 100;
    log.cgChangeCal = g[3] * spreads.cgCal;
    log.dragChange = g[4] * spreads.cdPercent / 100;
    log.normalForceChange = g[5] * spreads.cnaPercent / 100;
    log.cpChangeCal = g[6] * spreads.cpCal;

    FlightBody &body = stage.body;
    body.inertiaXXKgM2 *= perturbationFactor(log.inertiaXXChange);
    body.inertiaYYKgM2 *= perturbationFactor(log.inertiaYYChange);
    // Uses the YY change again, so a body with equal transverse inertias keeps them equal.
    body.inertiaZZKgM2 *= perturbationFactor(log.inertiaYYChange);
    gaussianDraw(m_random); // drawn and not used, so that the sequence stays as it was

    // The row with the infinite grid value is still shifted before the loop ends.
    for (int row = 0; row < kGridRows; ++row) {
        body.cgTable.values[0][row] += log.cgChangeCal;
        if (std::isinf(body.cgTable.grid[row]))
            break;
    }
    body.dragMultiplier *= perturbationFactor(log.dragChange);
    body.normalForceMultiplier *= perturbationFactor(log.normalForceChange);
    // Here the loop stops before the infinite row, which keeps its value.
    for (int row = 0; row < kGridRows && !std::isinf(body.centerOfPressureTable.grid[row]); ++row)
        body.centerOfPressureTable.values[0][row] += log.cpChangeCal;

    perturbFinSets(body, spreads, log);
    perturbMotors(k, body, spreads, log);
    perturbRecoveryDevices(stage, spreads, log);
    // Once the propellant the motors may burn is drawn.
    perturbOwnMass(stage, log.massChange, carriedMassKg);
    return log;
}

// Works on the stage alone and adds the carried mass back untouched. Take a 30 kg body carrying 10
// kg, with 8 kg of propellant and 2 kg of pods: of its own 20 kg, 10 kg must stay. A draw that
// leaves 8 kg is raised to those 10 kg plus the minimum factor times the other 10 kg.
void FlightPerturbation::perturbOwnMass(StageBody &stage, double massChange, double carriedMassKg)
{
    FlightBody &body = stage.body;
    const double ownKg = body.state.massKg - carriedMassKg;
    double keptKg = 0;
    for (int i = 0; i < body.motorCount; ++i)
        keptKg += body.motors[i].propellantMassKg;
    for (int i = 0; i < stage.podDropCount; ++i)
        keptKg += stage.podDrops[i].massKg;
    // When propellant and pods outweigh the stage the rest is zero, and the least mass becomes the
    // stage's own mass.
    const double restKg = std::max(0.0, ownKg - keptKg);
    // A stage lighter than what it must keep is never drawn lighter still.
    const double leastKg = std::min(ownKg, keptKg + kMinimumPerturbationFactor * restKg);
    body.state.massKg = carriedMassKg + std::max(ownKg * perturbationFactor(massChange), leastKg);
}

void FlightPerturbation::perturbFinSets(FlightBody &body, const LaunchUncertainties &spreads, BodyPerturbation &log)
{
    for (FinSet &set : body.finSets) {
        // An empty slot uses no draw and leaves no entry in the text.
        if (set.finCount == 0)
            continue;
        // A drawn cant stays short of standing the fins across the flow, as the fin's own rule does.
        const double mostDeg = CFinSet::MostCantRad / kDegreesToRadians;
        const double drawnDeg = set.cantAngleDeg + gaussianDraw(m_random) * spreads.finCantDeg;
        // The change is taken after clamping, so the log holds what is flown: with a limit of M
        // degrees, a set at 10 degrees drawn past it logs M - 10.
        const double cantChangeDeg = std::clamp(drawnDeg, -mostDeg, mostDeg) - set.cantAngleDeg;
        set.cantAngleDeg += cantChangeDeg;
        appendEntry(log.finText, joined({QString::number(set.serialNo), logNumber(cantChangeDeg)}), QLatin1Char('|'));
    }
}

void FlightPerturbation::perturbMotors(int k, FlightBody &body, const LaunchUncertainties &spreads,
                                       BodyPerturbation &log)
{
    // Once one motor of this body has drawn a catastrophic failure, the later ones can no longer
    // do so.
    bool catastrophe = false;
    for (int i = 0; i < body.motorCount; ++i) {
        FlightMotor &motor = body.motors[i];
        // This motor's draws are all made before any outcome is acted on, so a failed ignition
        // does not shift those of the next motor.
        const bool ignitionFails = uniformDraw(m_random) < spreads.ignitionPercent / 100;
        const double impulseChange = gaussianDraw(m_random) * spreads.totalImpulsePercent / 100;
        const double propellantChange = gaussianDraw(m_random) * spreads.propellantPercent / 100;
        const double tiltRad = gaussianDraw(m_random) * spreads.thrustAxisDeg * kDegreesToRadians;
        // The turn is drawn only when there is a tilt spread, so switching that spread on or off
        // shifts every later draw.
        const double turnRad = spreads.thrustAxisDeg != 0 ? uniformDraw(m_random) * kHalfTurnRad : 0;
        const double r2 = uniformDraw(m_random);
        const bool fails = !catastrophe && r2 < spreads.catoPercent / 100;
        catastrophe = catastrophe || fails;
        // Logged before the ignition test, so a motor that stays unlit still has its entry and the
        // texts keep one entry per motor.
        appendEntry(log.motorText,
                    joined({QString::number(motor.mountSerialNo), QString::number(ignitionFails ? 1 : 0),
                            QString::number(fails ? 1 : 0), logNumber(impulseChange), logNumber(propellantChange),
                            logNumber(tiltRad), logNumber(turnRad)}),
                    QLatin1Char('/'));
        if (ignitionFails) {
            // Without a curve there is nothing to scale. The motor also keeps its bound propellant
            // mass and thrust line, although the logged changes may not be zero.
            motor.curve = nullptr;
            continue;
        }
        const double impulseFactor = perturbationFactor(impulseChange);
        if (motor.curve) {
            ThrustCurve &own = replacementCurve(k, i);
            if (fails) {
                // The stated total impulse is preferred; without one it is integrated from the
                // curve, which must happen before the pointer moves to the replacement.
                const double impulseNs = motor.totalImpulseNs > 0 ? motor.totalImpulseNs : curveImpulseNs(*motor.curve);
                // A 40 N s motor with an impulse factor of 1 peaks at 250 * 40 = 10000 N.
                fillSpike(own, kSpikeThrustPerImpulse * impulseNs * impulseFactor);
            } else {
                fillScaledCurve(own, *motor.curve, impulseFactor);
            }
            motor.curve = &own;
            // The cursor belonged to the old curve; the new one may have fewer points, three for a
            // spike.
            motor.curveCursor = 0;
        }
        // Must precede perturbOwnMass, which counts this propellant as mass the stage has to keep.
        motor.propellantMassKg *= perturbationFactor(propellantChange);
        tiltThrustLine(motor, tiltRad, turnRad);
    }
}

void FlightPerturbation::perturbRecoveryDevices(StageBody &stage, const LaunchUncertainties &spreads,
                                                BodyPerturbation &log)
{
    for (RecoveryDevice &device : stage.recoveryDevices) {
        // A slot with serial -1 is passed over without using a draw.
        if (device.partSerial == -1)
            continue;
        const bool triggerFails = uniformDraw(m_random) < spreads.recoveryDevicePercent / 100;
        if (triggerFails)
            device.trigger.kinds[0] = 'X';
        // Drawn even when the trigger has already failed, so each device uses exactly two draws.
        const bool openingFails = uniformDraw(m_random) < spreads.deploymentPercent / 100;
        // A device that opens nothing cannot open badly either.
        if (openingFails && opensADevice(device)) {
            // A badly opened device is flown as a body of the stage's own diameter with a drag
            // coefficient of 1.
            device.diameterM = stage.stageDiameterM;
            device.dragCoefficient = 1.0;
        }
        // The opening failure is logged as drawn, even when it was not applied. Device 12 with a
        // good trigger and a failed opening gives "12|0|1".
        appendEntry(log.recoveryText,
                    joined({QString::number(device.partSerial), QString::number(triggerFails ? 1 : 0),
                            QString::number(openingFails ? 1 : 0)}),
                    QLatin1Char('|'));
    }
}

ConditionsPerturbation FlightPerturbation::perturbConditions(LaunchConditions &conditions,
                                                             const LaunchUncertainties &spreads)
{
    ConditionsPerturbation log;
    log.azimuthChangeDeg = gaussianDraw(m_random) * spreads.guideAzimuthDeg;
    log.elevationChangeDeg = gaussianDraw(m_random) * spreads.guideElevationDeg;
    conditions.guideAzimuthDeg += log.azimuthChangeDeg;
    conditions.guideElevationDeg += log.elevationChangeDeg;
    // The direction table's grid ends the loop for the speed table too, so both must have their
    // rows at the same places.
    for (int row = 0; row < kGridRows && !std::isinf(conditions.windDirectionTable.grid[row]); ++row) {
        const double directionChangeDeg = gaussianDraw(m_random) * spreads.windDirectionDeg;
        // A wind does not blow backwards: a speed drawn below zero is still air. The change logged is
        // the one flown.
        double &speedMs = conditions.windSpeedTable.values[0][row];
        // The change can take away no more than the speed there is: at 3 m/s a draw of -5 becomes
        // -3 and leaves still air. Direction is drawn before speed in every row, an order that a
        // repeated seed relies on.
        const double speedChangeMs = std::max(gaussianDraw(m_random) * spreads.windVelocityMs, -std::max(speedMs, 0.0));
        conditions.windDirectionTable.values[0][row] += directionChangeDeg;
        speedMs += speedChangeMs;
        appendEntry(log.windText, joined({logNumber(speedChangeMs), logNumber(directionChangeDeg)}), QLatin1Char('|'));
    }
    return log;
}
