#include "sim6dof/KernelStepLength.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelMoments.h"
#include "sim6dof/KernelWind.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Steps in units of 1/ω of the weathercock oscillation, of 1/λ of the pitch damping and of 1/λ of
// the drag (the step under a recovery device, the parts of any step): well inside the method's
// stability limits (2.8 for both).
constexpr double kPitchOscillationStep = 1.2;
constexpr double kPitchDampingStep = 1.5;
constexpr double kDescentDampingStep = 2.0;
// The turn of a body in one step (rad).
constexpr double kTurnPerStepRad = 0.05;
// Steps in units of 1/λ of the roll damping: the roll the step follows on its own, at the method's
// order; the Runge-Kutta step damps the roll implicitly only past it (its kExplicitRollDamping).
constexpr double kRollDampingStep = 1.5;
// The error a step may leave in the roll rate, as a share of the roll.
constexpr double kRollShareTolerance = 2e-3;
// How fast the step follows the error estimate.
constexpr double kLargestStepGrowth = 2.0;
constexpr double kSmallestStepShrink = 0.2;
// Transverse moments of inertia this close count as equal.
constexpr double kEqualInertia = 1e-9;

// The probing rotation moves a point one body length from the centre of gravity at this fraction of
// the airspeed: small enough for the fin and body forces to grow linearly with it.
constexpr double kProbeSpeedFraction = 0.01;

// How fast the drag takes out a velocity relative to the air: λ = ρ·A·Cd·|v_air|/m, from the drag
// force the body has (2·|D|/(m·|v_air|)); 0 at rest in the air.
double dragDampingPerS(const FlightBody &body, const Airflow &flow)
{
    const double airspeedMs = flow.airspeedMs;
    if (!(airspeedMs > 0) || !(body.state.massKg > 0))
        return 0;
    return 2 * vectorLength(body.state.dragForceN) / (body.state.massKg * airspeedMs);
}

// The drag's acceleration per square of the airspeed (1/m), ½·ρ·Cd·A/m, from the coefficient of
// the body's last drag evaluation: the coefficient holds at speeds the body does not have yet.
double dragPerSpeedSquaredPerM(const FlightBody &body)
{
    const FlightBodyState &s = body.state;
    if (!(s.massKg > 0))
        return 0;
    return std::max(0.0, 0.5 * s.airDensityKgM3 * s.lastDragCoefficient * body.referenceAreaM2 / s.massKg);
}

// The acceleration that the weight and the thrust give the body (m/s²).
double pullMs2(const FlightBody &body)
{
    const FlightBodyState &s = body.state;
    if (!(s.massKg > 0))
        return 0;
    Vector3 forceN = s.gravityForceN;
    for (int i = 0; i < body.motorCount; ++i)
        forceN += body.motors[i].thrustN;
    return vectorLength(forceN) / s.massKg;
}

// The longest part h over which a rate growing with the airspeed, perMs·v (1/s per m/s), stays
// within one per part: perMs·h·v(h) <= 1, the airspeed v(h) = min(v0 + h·a, capMs) at most.
double partOfGrowingRateS(double perMs, double v0Ms, double pullMs2, double capMs)
{
    if (!(perMs > 0))
        return std::numeric_limits<double>::infinity();
    // While the speed may still grow: perMs·a·h² + perMs·v0·h − 1 = 0.
    const double growingS =
        2 / (perMs * v0Ms + std::sqrt(perMs * perMs * v0Ms * v0Ms + 4 * perMs * std::max(pullMs2, 0.0)));
    // Once it has reached its cap.
    const double cappedS = capMs > 0 ? 1 / (perMs * capMs) : std::numeric_limits<double>::infinity();
    return std::max(growingS, cappedS);
}

// The longest step over which a rate that grows as the airspeed, ratePerMs·v (1/s per m/s), stays
// within stepsOfRate per step, at the highest airspeed the step can reach: the weight and the thrust
// raise it, up to the speed at which the drag balances them unless it starts above it.
double stepOfGrowingRateS(const FlightBody &body, double airspeedMs, double ratePerMs, double stepsOfRate)
{
    const double pull = pullMs2(body);
    const double dragPerM = dragPerSpeedSquaredPerM(body);
    const double capMs = dragPerM > 0 ? std::max(airspeedMs, std::sqrt(pull / dragPerM))
                                      : std::numeric_limits<double>::infinity();
    return partOfGrowingRateS(ratePerMs / stepsOfRate, airspeedMs, pull, capMs);
}

// How much the airspeed may grow from airspeedMs (m/s) under the pull of the weight and the thrust
// (pullMs2): up to the speed at which the drag balances them, nothing for a body already faster;
// without drag, without end.
double airspeedGainMs(const FlightBody &body, double airspeedMs, double pullMs2)
{
    const double dragPerM = dragPerSpeedSquaredPerM(body);
    return dragPerM > 0 ? std::max(0.0, std::sqrt(pullMs2 / dragPerM) - airspeedMs)
                        : std::numeric_limits<double>::infinity();
}

// The roll's tolerance (rad/s): the rates' own, and a share of the roll the body has about its axis
// (a unit vector).
double rollToleranceOf(const FlightBodyState &s, const Vector3 &axis, const StepTolerance &tolerance)
{
    const double rollRadS = vectorDot(s.angularVelocityRadS, axis);
    return tolerance.rateRadS + kRollShareTolerance * std::fabs(rollRadS);
}

// The longest step whose roll stays within its tolerance. The damping λ holds the roll behind the
// spin it is driven toward by |ṗ|/λ; a step past kRollDampingStep/λ, damped implicitly, lags by
// ½·(h·λ − kRollDampingStep) times that more. λ is the damping the step meets at most: the damping
// now, grown by the airspeed the step can add to it (across the top of the arc it rises from next
// to nothing within a step).
// axis: the body's (a unit vector); rollToleranceRadS: the roll's tolerance.
double rollStepS(const FlightBody &body, double airspeedMs, const RotationRates &rotation, const MotionRates &now,
                 const Vector3 &axis, double rollToleranceRadS)
{
    const double rollRadS2 = std::fabs(vectorDot(now.angularAccelerationRadS2, axis));
    if (!(rollRadS2 > 0))
        return std::numeric_limits<double>::infinity();
    const double nowPerS = rotation.rollDampingPerS;
    const double perMs = rotation.rollDampingPerMs;
    // h·λ(h) = c, the lag's margin included.
    const double c = kRollDampingStep + 2 * rollToleranceRadS * nowPerS / rollRadS2;
    // λ(h) = λ + perMs·pull·h while the airspeed grows, λ + perMs·gain once it has grown.
    const double pull = pullMs2(body);
    const double growth = perMs * pull;
    const double discriminant = nowPerS * nowPerS + 4 * growth * c;
    const double growingS = discriminant > 0 ? 2 * c / (nowPerS + std::sqrt(discriminant))
                                             : std::numeric_limits<double>::infinity();
    const double grownPerS = perMs > 0 ? nowPerS + perMs * airspeedGainMs(body, airspeedMs, pull) : nowPerS;
    const double grownS = grownPerS > 0 ? c / grownPerS : std::numeric_limits<double>::infinity();
    return std::max(growingS, grownS);
}

// axis: the body's (a unit vector).
double turningRateRadS(const FlightBody &body, const Vector3 &axis)
{
    const Vector3 &omega = body.state.angularVelocityRadS;
    const double transverseKgM2 = std::max(body.inertiaYYKgM2, body.inertiaZZKgM2);
    if (std::fabs(body.inertiaYYKgM2 - body.inertiaZZKgM2) > kEqualInertia * transverseKgM2)
        return vectorLength(omega);
    return vectorLength(omega - axis * vectorDot(omega, axis));
}

} // namespace

PartLength errorBound(const MotionRates &lastStage, const MotionRates &now, const Vector3 &axisDirection,
                      double lastStepS, const StepTolerance &tolerance)
{
    const double velocityErrorMs = lastStepS / 6 * vectorLength(now.accelerationMs2 - lastStage.accelerationMs2);
    const Vector3 change = now.angularAccelerationRadS2 - lastStage.angularAccelerationRadS2;
    const Vector3 axis = vectorNormalised(axisDirection);
    const double rateErrorRadS = lastStepS / 6 * vectorLength(change - axis * vectorDot(change, axis));
    const double velocityRatio = velocityErrorMs / tolerance.velocityMs;
    const double rateRatio = rateErrorRadS / tolerance.rateRadS;
    const double ratio = std::max(velocityRatio, rateRatio);
    PartLength bound;
    bound.limit = rateRatio > velocityRatio ? PartLimit::Rotation : PartLimit::Drag;
    if (!(ratio > 0))
        return bound;
    bound.seconds =
        lastStepS * std::min(kLargestStepGrowth, std::max(kSmallestStepShrink, 0.9 * std::pow(ratio, -0.25)));
    return bound;
}

namespace {

// The longest step after one of lastStepS that the error of its roll about the axis (a unit vector)
// allows, as errorBound bounds the pitch and yaw: the roll's own tolerance, rollToleranceRadS, grows
// with the roll, of which it is a fixed share.
double rollErrorBoundS(const MotionRates &lastStage, const MotionRates &now, const Vector3 &axis,
                       double rollToleranceRadS, double lastStepS)
{
    const double errorRadS =
        lastStepS / 6 * std::fabs(vectorDot(now.angularAccelerationRadS2 - lastStage.angularAccelerationRadS2, axis));
    const double ratio = errorRadS / rollToleranceRadS;
    if (!(ratio > 0))
        return std::numeric_limits<double>::infinity();
    return lastStepS * std::min(kLargestStepGrowth, std::max(kSmallestStepShrink, 0.9 * std::pow(ratio, -0.25)));
}

// The rotations the rates are probed with and the damping moment of each, from one evaluation of the
// damping for all of them: the fins' geometry and their forces in the flow without rotation are formed
// once.
class DampingProbes
{
public:
    // The probe of omegaRadS (rad/s, earth-fixed).
    int add(const Vector3 &omegaRadS)
    {
        Q_ASSERT(m_count < kMostProbes);
        m_omegasRadS[m_count] = omegaRadS;
        return m_count++;
    }
    void evaluate(const FlightBody &body, const Airflow &flow)
    {
        if (m_count > 0)
            dampingMomentsAt(body, flow, m_omegasRadS, m_momentsNm, m_count);
    }
    const Vector3 &momentNm(int probe) const { return m_momentsNm[probe]; }

private:
    // The body's own rotation, two rolls about the axis either side of its roll and of none, and
    // one about each transverse axis.
    static constexpr int kMostProbes = 7;
    Vector3 m_omegasRadS[kMostProbes];
    Vector3 m_momentsNm[kMostProbes];
    int m_count = 0;
};

// A roll probed probeRadS either side of a rate about the axis: its probes, and how fast the damping
// moment about the axis falls between them per rad/s, over the roll's moment of inertia (1/s).
struct RollProbe
{
    int faster = -1;
    int slower = -1;
    double probeRadS = 0;

    RollProbe() = default;
    RollProbe(DampingProbes &probes, const Vector3 &axis, double rollRadS, double probeRadS)
        : faster(probes.add(axis * (rollRadS + probeRadS)))
        , slower(probes.add(axis * (rollRadS - probeRadS)))
        , probeRadS(probeRadS)
    {
    }
    // The same rolls as another probe's, probed probeRadS either side.
    RollProbe(const RollProbe &same, double probeRadS)
        : faster(same.faster)
        , slower(same.slower)
        , probeRadS(probeRadS)
    {
    }
    bool probed() const { return faster >= 0; }
    // Probed either side of rollRadS, its rolls are those of slowRadS either side of none.
    bool aboutNoRoll(double rollRadS, double slowRadS) const
    {
        return probed() && rollRadS + probeRadS == slowRadS && rollRadS - probeRadS == -slowRadS;
    }
    double dampingPerS(const FlightBody &body, const DampingProbes &probes, const Vector3 &axis) const
    {
        if (!probed())
            return 0;
        const double slopeNmPerRadS =
            vectorDot(probes.momentNm(faster) - probes.momentNm(slower), axis) / (2 * probeRadS);
        return std::max(0.0, -slopeNmPerRadS / body.inertiaXXKgM2);
    }
};

// The probes of a body's rotation rates, under no recovery device: its spin, a slow roll and a slow
// rotation about its lateral and normal axes. The probing rotation of a slow one moves a point one
// body length from the centre of gravity at a fraction of the airspeed.
struct RotationProbes
{
    DampingProbes probes;
    Vector3 axis;
    // The damping of the spin the body has: how fast the damping moment of a spin about its axis
    // falls at the present roll rate. A fin's damping grows as the square of the speed at which it
    // meets the air, so a spin in still air is damped far faster than a slow rotation shows. None
    // for a body that neither moves through the air nor rolls.
    RollProbe spin;
    // The damping of a roll slow against the airspeed, which grows as the airspeed: the spin's probes
    // where the body does not roll. None at rest in the air and for a body without length.
    RollProbe slowRoll;
    // The damping of a slow rotation about the lateral and normal axes (the same conditions).
    bool pitchProbed = false;
    int pitch[2] = {-1, -1};
    double slowRadS = 0;
    // The rotation the body has, whose damping moment the body takes.
    int own = -1;

    RotationProbes(const FlightBody &body, const Airflow &flow)
        : axis(vectorNormalised(body.state.axisDirection))
    {
        const FlightBodyState &s = body.state;
        own = probes.add(s.angularVelocityRadS);
        const double leverM = body.bodyLengthCal * body.referenceDiameterM;
        const double airspeedMs = flow.airspeedMs;
        const bool moving = leverM > 0 && airspeedMs > 0;
        slowRadS = leverM > 0 ? kProbeSpeedFraction * airspeedMs / leverM : 0;
        if (body.inertiaXXKgM2 > 0) {
            const double rollRadS = vectorDot(s.angularVelocityRadS, axis);
            const double probeRadS = std::max(kProbeSpeedFraction * std::fabs(rollRadS), slowRadS);
            if (probeRadS > 0)
                spin = RollProbe(probes, axis, rollRadS, probeRadS);
            if (moving)
                slowRoll = spin.aboutNoRoll(rollRadS, slowRadS) ? RollProbe(spin, slowRadS)
                                                                 : RollProbe(probes, axis, 0, slowRadS);
        }
        if (moving) {
            pitchProbed = true;
            pitch[0] = probes.add(s.lateralAxis * slowRadS);
            pitch[1] = probes.add(s.normalAxis * slowRadS);
        }
        probes.evaluate(body, flow);
    }
    // The damping (1/s) of the slow rotation about the larger of the two: the damping moment about the
    // axis over its moment of inertia.
    double pitchDampingPerS(const FlightBody &body) const
    {
        const double inertiaKgM2[2] = {body.inertiaYYKgM2, body.inertiaZZKgM2};
        const Vector3 axes[2] = {body.state.lateralAxis, body.state.normalAxis};
        double perS[2];
        for (int i = 0; i < 2; ++i)
            perS[i] = inertiaKgM2[i] > 0
                          ? std::fabs(vectorDot(probes.momentNm(pitch[i]), axes[i])) / (inertiaKgM2[i] * slowRadS)
                          : 0;
        return std::max(perS[0], perS[1]);
    }
};

} // namespace

RotationRates rotationRatesOf(const FlightBody &body, const Airflow &flow, int flightState)
{
    RotationRates rates;
    if (body.state.recoveryDeployed)
        return rates;
    const RotationProbes probed(body, flow);
    rates.ownDampingFormed = true;
    rates.ownDampingNm = probed.probes.momentNm(probed.own);
    rates.rollDampingPerS = probed.spin.dampingPerS(body, probed.probes, probed.axis);
    if (probed.slowRoll.probed())
        rates.rollDampingPerMs = probed.slowRoll.dampingPerS(body, probed.probes, probed.axis) / flow.airspeedMs;
    if (!probed.pitchProbed)
        return rates;
    rates.pitchDampingPerS = probed.pitchDampingPerS(body);
    const double pitchInertiaKgM2 = std::min(body.inertiaYYKgM2, body.inertiaZZKgM2);
    if (pitchInertiaKgM2 > 0)
        rates.pitchFrequencyRadS =
            std::sqrt(std::fabs(restoringMomentPerRad(body, flow, flightState)) / pitchInertiaKgM2);
    return rates;
}

double stepBoundS(const FlightBody &body, const Airflow &flow, const RotationRates &rotation, const MotionRates &now,
                  double lastStepS, const StepTolerance &tolerance)
{
    double boundS = std::numeric_limits<double>::infinity();
    const Vector3 axis = vectorNormalised(body.state.axisDirection);
    const double rollToleranceRadS = rollToleranceOf(body.state, axis, tolerance);
    const double turningRadS = turningRateRadS(body, axis);
    if (turningRadS > 0)
        boundS = kTurnPerStepRad / turningRadS;
    if (body.state.recoveryDeployed) {
        boundS = std::min(boundS, dragStepBoundS(body, flow));
    } else {
        if (rotation.pitchFrequencyRadS > 0)
            boundS = std::min(boundS, kPitchOscillationStep / rotation.pitchFrequencyRadS);
        if (rotation.pitchDampingPerS > 0)
            boundS = std::min(boundS, kPitchDampingStep / rotation.pitchDampingPerS);
        boundS = std::min(boundS, rollStepS(body, flow.airspeedMs, rotation, now, axis, rollToleranceRadS));
    }
    if (lastStepS > 0) {
        const MotionRates lastStage = lastStageRates(body.state);
        boundS = std::min(boundS, errorBound(lastStage, now, body.state.axisDirection, lastStepS, tolerance).seconds);
        boundS = std::min(boundS, rollErrorBoundS(lastStage, now, axis, rollToleranceRadS, lastStepS));
        // No error at all (a body at rest, or at the top of its climb where nothing has changed
        // yet) says nothing of a longer step: it grows as fast as the error lets it.
        boundS = std::min(boundS, lastStepS * kLargestStepGrowth);
    }
    return boundS;
}

double rollDampingOverStepPerS(const FlightBody &body, double airspeedMs, const RotationRates &rotation, double hS)
{
    if (!(rotation.rollDampingPerMs > 0))
        return rotation.rollDampingPerS;
    const double pull = pullMs2(body);
    const double gainMs = std::min(pull * hS, airspeedGainMs(body, airspeedMs, pull));
    return rotation.rollDampingPerS + rotation.rollDampingPerMs * gainMs;
}

double dragStepBoundS(const FlightBody &body, const Airflow &flow)
{
    const double dampingPerS = dragDampingPerS(body, flow);
    return dampingPerS > 0 ? kDescentDampingStep / dampingPerS : std::numeric_limits<double>::infinity();
}

double adaptiveStepS(double sinceEventS, double boundS)
{
    const double rampS = std::min(StepLength::firstAfterEventS + sinceEventS, StepLength::maximumS);
    return std::max(std::min(rampS, boundS), StepLength::minimumS);
}

PartLength fixedStepPartLength(const FlightBody &body, const Airflow &flow, const RotationRates &rotation)
{
    const double v0Ms = flow.airspeedMs;
    PartLength part;
    // The drag takes out the speed at λ = 2·(½·ρ·Cd·A/m)·v.
    part.seconds = stepOfGrowingRateS(body, v0Ms, 2 * dragPerSpeedSquaredPerM(body), kDescentDampingStep);
    // The weathercock frequency and the pitch damping grow as the airspeed.
    if (!body.state.recoveryDeployed && v0Ms > 0) {
        const double rotationPerMs = std::max(rotation.pitchFrequencyRadS / kPitchOscillationStep,
                                              rotation.pitchDampingPerS / kPitchDampingStep)
                                     / v0Ms;
        const double rotationS = stepOfGrowingRateS(body, v0Ms, rotationPerMs, 1);
        if (rotationS < part.seconds)
            part = {rotationS, PartLimit::Rotation};
    }
    const double turningRadS = turningRateRadS(body, vectorNormalised(body.state.axisDirection));
    if (turningRadS > 0 && kTurnPerStepRad / turningRadS < part.seconds)
        part = {kTurnPerStepRad / turningRadS, PartLimit::Rotation};
    return part;
}

MotionRates lastStageRates(const FlightBodyState &s)
{
    MotionRates rates;
    rates.accelerationMs2 = s.accelerationMs2;
    rates.angularAccelerationRadS2 = s.angularAccelerationRadS2;
    return rates;
}

PartLength DragParts::longestPart(const FlightBody &body, const Airflow &flow, bool) const
{
    return {dragStepBoundS(body, flow), PartLimit::Drag};
}

PartLength FixedStepParts::longestPart(const FlightBody &body, const Airflow &flow, bool first) const
{
    const RotationRates rotation = first ? m_atStart : rotationRatesOf(body, flow, m_flightState);
    PartLength part = fixedStepPartLength(body, flow, rotation);
    part.seconds = std::min(part.seconds, StepLength::maximumS);
    if (first && m_firstPart.seconds < part.seconds)
        part = m_firstPart;
    part.rollDampingPerS = rotation.rollDampingPerS;
    return part;
}

PartLength FixedStepParts::afterPart(const MotionRates &lastStage, const MotionRates &now, const Vector3 &axisDirection,
                                     double partS) const
{
    PartLength bound = errorBound(lastStage, now, axisDirection, partS, m_tolerance);
    bound.seconds = std::max(bound.seconds, StepLength::minimumS);
    return bound;
}

int FixedStepParts::partsOfMostLength(double dtS) const
{
    return int(std::min(std::ceil(dtS / StepLength::maximumS), double(std::numeric_limits<int>::max() / 2)));
}
