#include "sim6dof/KernelIntegrator.h"

#include "sim6dof/KernelForces.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/KernelLinearSolver.h"
#include "sim6dof/KernelMoments.h"
#include "sim6dof/KernelStepLength.h"

#include <algorithm>
#include <cmath>

namespace {

// A step longer than the drag allows by no more than this fraction is flown whole: the rounding of
// a step chosen at that very bound.
constexpr double kPartMargin = 1e-9;

double ceilToMillimetres(double metres)
{
    return std::ceil(metres * 1000) / 1000;
}

bool hasMass(const FlightBodyState &s)
{
    return s.massKg > 0 && std::isfinite(s.massKg);
}

bool isFinite(const Vector3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 product(const Matrix3 &m, const Vector3 &v)
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

void setMotion(FlightBodyState &s, const MotionState &m)
{
    s.positionM = m.positionM;
    s.velocityMs = m.velocityMs;
    s.axisDirection = m.axisDirection;
    s.lateralAxis = m.lateralAxis;
    s.normalAxis = m.normalAxis;
    s.angularVelocityRadS = m.angularVelocityRadS;
    s.massKg = m.massKg;
}

double verticalSpeed(const Vector3 &positionM, const Vector3 &velocityMs)
{
    return vectorDot(velocityMs, vectorNormalised(localUp(positionM)));
}

// The mass flows of the motors at the three times of Simpson's rule over a step.
struct StepFlows
{
    double startKgS[kMaxMotorsPerBody] = {};
    double middleKgS[kMaxMotorsPerBody] = {};
    double endKgS[kMaxMotorsPerBody] = {};
};

void readFlows(const FlightBody &body, double (&flowsKgS)[kMaxMotorsPerBody])
{
    for (int i = 0; i < body.motorCount; ++i)
        flowsKgS[i] = body.motors[i].massFlowRateKgS;
}

// What the forces on the body do at a stage of a step, per kilogram: the power of its weight and its
// size, the power of the others where they add energy (the thrust, and the air where the wind pushes
// the body along), and the thrust's acceleration.
struct StagePowers
{
    double weightWKg = 0;
    double weightSizeWKg = 0;
    double gainingWKg = 0;
    double thrustMs2 = 0;

    StagePowers &add(const StagePowers &other, double weight)
    {
        weightWKg += weight * other.weightWKg;
        weightSizeWKg += weight * other.weightSizeWKg;
        gainingWKg += weight * other.gainingWKg;
        thrustMs2 += weight * other.thrustMs2;
        return *this;
    }
};

StagePowers stagePowersOf(const FlightBody &body)
{
    const FlightBodyState &s = body.state;
    StagePowers powers;
    if (!(s.massKg > 0))
        return powers;
    Vector3 thrustN;
    for (int i = 0; i < body.motorCount; ++i)
        thrustN += body.motors[i].thrustN;
    powers.weightWKg = vectorDot(s.gravityForceN, s.velocityMs) / s.massKg;
    powers.weightSizeWKg = std::fabs(powers.weightWKg);
    powers.gainingWKg = std::max(0.0, vectorDot(totalForce(body) - s.gravityForceN, s.velocityMs)) / s.massKg;
    powers.thrustMs2 = vectorLength(thrustN) / s.massKg;
    return powers;
}

// A part's kinetic energy may exceed what the quadrature of those powers gives by its truncation:
// by a tenth of the gaining work as the thrust rises past the weight, by a few hundredths of the
// weight's work where the wind pushes a falling body along in a part as long as its drag allows,
// far less elsewhere, and by the square of the speed the thrust gives in the part where the
// stages' speeds miss the thrust's start (a rocket that leaves the pad within the part). Well within
// these margins, with a fraction of the kinetic energy and a trace for the rounding. The weight's
// margin is of the work it does up and down the part, not of their sum, which vanishes at a top.
constexpr double kGainingWorkMargin = 1;
constexpr double kWeightWorkMargin = 0.2;
constexpr double kKineticMargin = 1e-4;
constexpr double kEnergyNoiseJKg = 1e-6;

// The part's gain of kinetic energy (J/kg) is one its forces can give.
bool gainIsPossible(const Vector3 &startVelocityMs, const Vector3 &endVelocityMs, const StagePowers &weighted,
                    double hS)
{
    const double startJKg = 0.5 * vectorDot(startVelocityMs, startVelocityMs);
    const double endJKg = 0.5 * vectorDot(endVelocityMs, endVelocityMs);
    const double thrustKickMs = hS / 6 * weighted.thrustMs2;
    const double possibleJKg = hS / 6
                                   * (weighted.weightWKg + weighted.weightSizeWKg * kWeightWorkMargin
                                      + weighted.gainingWKg * (1 + kGainingWorkMargin))
                               + 0.5 * thrustKickMs * thrustKickMs + std::max(startJKg, endJKg) * kKineticMargin
                               + kEnergyNoiseJKg;
    return endJKg - startJKg <= possibleJKg;
}

// Burns each motor's propellant by Simpson's rule over the step; the mass the body lost.
double burnOverStep(FlightBody &body, const StepFlows &flows, double dtS)
{
    double burntKg = 0;
    for (int i = 0; i < body.motorCount; ++i) {
        FlightMotor &motor = body.motors[i];
        const double flowKg = dtS / 6 * (flows.startKgS[i] + 4 * flows.middleKgS[i] + flows.endKgS[i]);
        const double burnKg = std::min(std::max(flowKg, 0.0), motor.propellantMassKg);
        motor.propellantMassKg -= burnKg;
        burntKg += burnKg;
    }
    return burntKg;
}

StepOutcome outcomeOf(StepFailure failure)
{
    switch (failure) {
    case StepFailure::None:
        return StepOutcome::Flying;
    case StepFailure::NoMass:
        return StepOutcome::MassExhausted;
    case StepFailure::DragOutpacesStep:
        return StepOutcome::DragOutpacesStep;
    case StepFailure::RotationOutpacesStep:
        return StepOutcome::RotationOutpacesStep;
    case StepFailure::EnergyGained:
        break;
    }
    return StepOutcome::EnergyGained;
}

} // namespace

void zeroRates(FlightBodyState &s)
{
    vectorZero(s.velocityMs);
    vectorZero(s.accelerationMs2);
    vectorZero(s.jerkMs3);
    vectorZero(s.angularVelocityRadS);
    vectorZero(s.angularAccelerationRadS2);
    vectorZero(s.angularJerkRadS3);
}

double wrapRollAngle(double rollAngleDeg)
{
    if (rollAngleDeg > 360)
        return rollAngleDeg - std::trunc(rollAngleDeg / 360) * 360;
    if (rollAngleDeg < 360)
        return rollAngleDeg + std::fabs(std::trunc(rollAngleDeg / 360) * 360);
    return rollAngleDeg;
}

Vector3 angularAccelerationFrom(const FlightBody &body, const Vector3 &momentNm)
{
    const Matrix3 inertia = {{body.inertiaXXKgM2, body.inertiaXYKgM2, body.inertiaXZKgM2},
                             {body.inertiaXYKgM2, body.inertiaYYKgM2, body.inertiaYZKgM2},
                             {body.inertiaXZKgM2, body.inertiaYZKgM2, body.inertiaZZKgM2}};
    const BodyAxes axes(body.state);
    const Vector3 omega = axes.in(body.state.angularVelocityRadS);
    // Euler's equation in body axes: I·ω̇ = M − ω × (I·ω).
    const Vector3 rhs = axes.in(momentNm) - vectorCross(omega, product(inertia, omega));
    // Principal axes (the products of inertia zero, as bound): the tensor inverts moment by moment.
    if (body.inertiaXYKgM2 == 0 && body.inertiaXZKgM2 == 0 && body.inertiaYZKgM2 == 0) {
        const double moments[3] = {body.inertiaXXKgM2, body.inertiaYYKgM2, body.inertiaZZKgM2};
        for (double m : moments)
            if (m == 0 || !std::isfinite(m))
                return {};
        return axes.from({rhs.x / moments[0], rhs.y / moments[1], rhs.z / moments[2]});
    }
    Matrix3 inverse;
    if (!invertMatrix3(inertia, inverse))
        return {};
    return axes.from(product(inverse, rhs));
}

BodyAccelerations computeAccelerations(const FlightBody &body, const Airflow &flow, const Vector3 *dampingNm)
{
    BodyAccelerations next;
    next.linearMs2 = totalForce(body) / body.state.massKg;
    if (!body.state.recoveryDeployed)
        next.angularRadS2 = angularAccelerationFrom(body, totalMoment(body, flow, dampingNm));
    return next;
}

MotionRates motionRatesOf(const FlightBody &body, const Airflow &flow, double rollDampingPerS,
                          const Vector3 *dampingNm)
{
    MotionRates rates;
    rates.rollDampingPerS = rollDampingPerS;
    for (int i = 0; i < body.motorCount; ++i)
        if (body.motors[i].propellantMassKg > 0)
            rates.massRateKgS -= body.motors[i].massFlowRateKgS;
    if (!hasMass(body.state))
        return rates;
    const BodyAccelerations a = computeAccelerations(body, flow, dampingNm);
    rates.accelerationMs2 = a.linearMs2;
    rates.angularAccelerationRadS2 = a.angularRadS2;
    return rates;
}

MotionState motionOf(const FlightBodyState &s)
{
    MotionState m;
    m.positionM = s.positionM;
    m.velocityMs = s.velocityMs;
    m.axisDirection = s.axisDirection;
    m.lateralAxis = s.lateralAxis;
    m.normalAxis = s.normalAxis;
    m.angularVelocityRadS = s.angularVelocityRadS;
    m.massKg = s.massKg;
    m.rollAngleDeg = s.rollAngleDeg;
    return m;
}

void burnPropellant(FlightBody &body, double durationS)
{
    double burntKg = 0;
    for (int i = 0; i < body.motorCount; ++i) {
        FlightMotor &motor = body.motors[i];
        const double burnKg = std::min(motor.massFlowRateKgS * durationS, motor.propellantMassKg);
        motor.propellantMassKg -= burnKg;
        burntKg += burnKg;
    }
    body.state.massKg -= burntKg;
}

bool integrateStep(FlightBody &body, const LaunchConditions &conditions, double dtS, const StageForces &forces,
                   const MotionRates *givenStartRates, StepFailure *failure, const StepParts &parts,
                   const PartWatch *watch, double *flownS, double *lastPartS)
{
    StepFailure unused;
    StepFailure &why = failure ? *failure : unused;
    why = StepFailure::NoMass;
    double flownUnused = 0;
    double &flown = flownS ? *flownS : flownUnused;
    flown = 0;
    if (!(dtS > 0) || !std::isfinite(dtS) || !hasMass(body.state))
        return false;
    const FlightBodyState start = body.state;
    double startPropellantKg[kMaxMotorsPerBody];
    for (int i = 0; i < body.motorCount; ++i)
        startPropellantKg[i] = body.motors[i].propellantMassKg;
    const auto fail = [&](StepFailure cause) {
        body.state = start;
        for (int i = 0; i < body.motorCount; ++i)
            body.motors[i].propellantMassKg = startPropellantKg[i];
        why = cause;
        return false;
    };
    // The part in hand's start, to end the step there when the part holds an event.
    FlightBodyState partStart;
    double partStartPropellantKg[kMaxMotorsPerBody];

    Airflow flow = forces.startFlow(body, conditions);
    const MotionRates startRates = givenStartRates ? *givenStartRates : motionRatesOf(body, flow, 0);
    const double rollDampingPerS = startRates.rollDampingPerS;
    MotionRates partRates = startRates;
    MotionRates endRates;
    FlightBodyState &s = body.state;
    // The step in parts no longer than its time scales allow, each a Runge–Kutta step from the
    // rates on the state it starts from: one part unless the body changes faster than the step.
    int partsFlown = 0;
    const int mostParts = kMostStepParts + parts.partsOfMostLength(dtS);
    double doneS = 0;
    double partS = 0;
    // What the error of the part before allows.
    PartLength errorAllows;
    for (; doneS < dtS; ++partsFlown) {
        PartLength bound = parts.longestPart(body, flow, partsFlown == 0);
        if (errorAllows.seconds < bound.seconds) {
            bound.seconds = errorAllows.seconds;
            bound.limit = errorAllows.limit;
        }
        if (bound.rollDampingPerS >= 0)
            partRates.rollDampingPerS = bound.rollDampingPerS;
        if (partsFlown == mostParts)
            return fail(bound.limit == PartLimit::Rotation ? StepFailure::RotationOutpacesStep
                                                           : StepFailure::DragOutpacesStep);
        const double leftS = dtS - doneS;
        const double boundS = bound.seconds;
        const bool whole = !(leftS > boundS * (1 + kPartMargin));
        const double hS = whole ? leftS : leftS / std::ceil(leftS / boundS);
        const bool watched = watch && !(partsFlown == 0 && whole);
        if (watched) {
            partStart = s;
            for (int i = 0; i < body.motorCount; ++i)
                partStartPropellantKg[i] = body.motors[i].propellantMassKg;
        }
        const double partStartMassKg = s.massKg;
        const Vector3 partStartVelocityMs = s.velocityMs;
        // The powers at the part's start and at its three later stages, Runge–Kutta weighted.
        StagePowers powers = stagePowersOf(body);
        StepFlows flows;
        readFlows(body, flows.startKgS);
        const auto evaluate = [&](const MotionState &stage, double offsetS) {
            setMotion(s, stage);
            const Airflow stageFlow = forces.evaluate(body, conditions, doneS + offsetS);
            readFlows(body, offsetS < hS ? flows.middleKgS : flows.endKgS);
            powers.add(stagePowersOf(body), offsetS < hS ? 2 : 1);
            return motionRatesOf(body, stageFlow, rollDampingPerS);
        };
        const MotionState end = rungeKuttaStep(motionOf(s), partRates, hS, evaluate, &endRates);
        setMotion(s, end);
        s.rollAngleDeg = end.rollAngleDeg;
        s.massKg = partStartMassKg - burnOverStep(body, flows, hS);
        if (!hasMass(s))
            return fail(StepFailure::NoMass);
        if (!isFinite(s.positionM) || !isFinite(s.velocityMs) || !isFinite(s.angularVelocityRadS)
            || !gainIsPossible(partStartVelocityMs, s.velocityMs, powers, hS))
            return fail(StepFailure::EnergyGained);
        if (watched && watch->eventWithin(body, partStart, hS)) {
            if (partsFlown > 0) {
                // The step ends where the part began: the next one starts with the event in its first part.
                s = partStart;
                for (int i = 0; i < body.motorCount; ++i)
                    body.motors[i].propellantMassKg = partStartPropellantKg[i];
                endRates = partRates;
            } else {
                doneS = hS;
                partS = hS;
            }
            break;
        }
        doneS = whole ? dtS : doneS + hS;
        partS = hS;
        if (doneS < dtS) {
            flow = forces.evaluate(body, conditions, doneS);
            partRates = motionRatesOf(body, flow, rollDampingPerS);
            errorAllows = parts.afterPart(endRates, partRates, s.axisDirection, hS);
        }
    }
    flown = std::min(doneS, dtS);
    if (lastPartS)
        *lastPartS = partS;
    s.accelerationMs2 = endRates.accelerationMs2;
    s.angularAccelerationRadS2 = endRates.angularAccelerationRadS2;
    s.jerkMs3 = (endRates.accelerationMs2 - startRates.accelerationMs2) / flown;
    s.angularJerkRadS3 = (endRates.angularAccelerationRadS2 - startRates.angularAccelerationRadS2) / flown;
    s.rollAngleDeg = wrapRollAngle(s.rollAngleDeg);
    why = StepFailure::None;
    return true;
}

bool climbsFromBelowGround(const FlightBodyState &s, double groundM)
{
    return ceilToMillimetres(groundM) > ceilToMillimetres(altitudeOf(s.positionM))
           && verticalSpeed(s.positionM, s.velocityMs) > 0;
}

double groundFractionOfSpan(const FlightBodyState &start, const FlightBodyState &end, double hS, double groundM,
                            bool *atTop)
{
    if (atTop)
        *atTop = false;
    const HermiteSpan height{altitudeOf(start.positionM), altitudeOf(end.positionM),
                             verticalSpeed(start.positionM, start.velocityMs), verticalSpeed(end.positionM, end.velocityMs),
                             hS};
    if (!climbsFromBelowGround(start, groundM)) {
        const double fraction = height.fractionWhereFallsTo(groundM);
        return fraction < 0 ? 1 : fraction;
    }
    const double top = height.fractionOfPeak();
    if (top < 0)
        return -1;
    if (height.valueAt(top) < groundM) {
        if (atTop)
            *atTop = true;
        return top;
    }
    const double fraction = height.fractionWhereFallsTo(groundM, top);
    return fraction < 0 ? 1 : fraction;
}

StepResult advanceBody(FlightBody &body, const LaunchConditions &conditions, int flightState, double dtS,
                       const StageForces &forces, const MotionRates *startRates, const StepParts &parts,
                       const PartWatch *watch)
{
    StepResult result;
    FlightBodyState &s = body.state;
    const FlightBodyState start = s;
    const double groundM = conditions.landingAltitudeM;
    const double startHeightM = altitudeOf(start.positionM);
    const bool groundCounts =
        s.carriedDown || s.separated
        || ((flightState & FlightStateBit::LiftedOff) && (flightState & FlightStateBit::GuideCleared));
    const auto land = [&](const Vector3 &velocityMs, double fraction, bool atTop) {
        s.landed = true;
        result.outcome = StepOutcome::Landed;
        result.touchdownVelocityMs = velocityMs;
        result.touchdownFraction = fraction;
        result.touchdownAtTop = atTop;
        zeroRates(s);
        return result;
    };
    // The ground is met coming down: a body that climbs from below it passes through.
    const bool climbsThrough = climbsFromBelowGround(start, groundM);
    if (groundCounts && !climbsThrough && ceilToMillimetres(groundM) > ceilToMillimetres(startHeightM))
        return land(s.velocityMs, 0, false);

    StepFailure failure = StepFailure::None;
    double flownS = 0;
    double lastPartS = 0;
    if (!integrateStep(body, conditions, dtS, forces, startRates, &failure, parts, watch, &flownS, &lastPartS)) {
        // A step of no length flies nothing and fails nothing.
        if (dtS != 0 || failure != StepFailure::NoMass)
            result.outcome = outcomeOf(failure);
        return result;
    }
    result.flownS = flownS;
    result.lastPartS = lastPartS;
    if (!groundCounts || !(altitudeOf(s.positionM) < groundM))
        return result;
    bool atTop = false;
    const double fraction = groundFractionOfSpan(start, s, flownS, groundM, &atTop);
    if (fraction < 0)
        return result;
    const Vector3 endM = s.positionM;
    const Vector3 endVelocityMs = s.velocityMs;
    s.positionM = hermitePoint(start.positionM, endM, start.velocityMs, endVelocityMs, flownS, fraction);
    return land(hermiteVelocity(start.positionM, endM, start.velocityMs, endVelocityMs, flownS, fraction), fraction,
                atTop);
}
