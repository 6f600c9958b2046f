#include "sim6dof/KernelStepLength.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelMoments.h"
#include "sim6dof/KernelWind.h"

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

double turningRateRadS(const FlightBody &body)
{
    const FlightBodyState &s = body.state;
    const Vector3 &omega = s.angularVelocityRadS;
    const double transverseKgM2 = std::max(body.inertiaYYKgM2, body.inertiaZZKgM2);
    if (std::fabs(body.inertiaYYKgM2 - body.inertiaZZKgM2) > kEqualInertia * transverseKgM2)
        return vectorLength(omega);
    const Vector3 axis = vectorNormalised(s.axisDirection);
    return vectorLength(omega - axis * vectorDot(omega, axis));
}

// The longest next step that the error of the last one allows.
double errorBoundS(const FlightBodyState &s, const MotionRates &now, double lastStepS, const StepTolerance &tolerance)
{
    const double velocityErrorMs = lastStepS / 6 * vectorLength(now.accelerationMs2 - s.accelerationMs2);
    const Vector3 change = now.angularAccelerationRadS2 - s.angularAccelerationRadS2;
    const Vector3 axis = vectorNormalised(s.axisDirection);
    const double rateErrorRadS = lastStepS / 6 * vectorLength(change - axis * vectorDot(change, axis));
    const double ratio = std::max(velocityErrorMs / tolerance.velocityMs, rateErrorRadS / tolerance.rateRadS);
    if (!(ratio > 0))
        return std::numeric_limits<double>::infinity();
    return lastStepS * std::min(kLargestStepGrowth, std::max(kSmallestStepShrink, 0.9 * std::pow(ratio, -0.25)));
}

// The damping (1/s) of a slow rotation about each of the first count of the body's axes (roll,
// lateral, normal): the damping moment of a probing rotation about the axis over the moment of
// inertia. False, and nothing written, at rest in the air, under a recovery device or for a body
// without length.
bool probedDampingPerS(const FlightBody &body, const Airflow &flow, int count, double (&perS)[3])
{
    const FlightBodyState &s = body.state;
    const double leverM = body.bodyLengthCal * body.referenceDiameterM;
    const double airspeedMs = flow.airspeedMs;
    if (s.recoveryDeployed || !(leverM > 0) || !(airspeedMs > 0))
        return false;
    const double inertiaKgM2[3] = {body.inertiaXXKgM2, body.inertiaYYKgM2, body.inertiaZZKgM2};
    const Vector3 axes[3] = {s.axisDirection, s.lateralAxis, s.normalAxis};
    const double probeRadS = kProbeSpeedFraction * airspeedMs / leverM;
    Vector3 probes[3];
    for (int i = 0; i < count; ++i)
        probes[i] = axes[i] * probeRadS;
    Vector3 moments[3];
    dampingMomentsAt(body, flow, probes, moments, count);
    for (int i = 0; i < count; ++i)
        perS[i] = inertiaKgM2[i] > 0 ? std::fabs(vectorDot(moments[i], axes[i])) / (inertiaKgM2[i] * probeRadS) : 0;
    return true;
}

} // namespace

RotationRates rotationRatesOf(const FlightBody &body, const Airflow &flow, int flightState)
{
    RotationRates rates;
    double perS[3] = {0, 0, 0};
    if (!probedDampingPerS(body, flow, 3, perS))
        return rates;
    rates.rollDampingPerS = perS[0];
    rates.pitchDampingPerS = std::max(perS[1], perS[2]);
    const double pitchInertiaKgM2 = std::min(body.inertiaYYKgM2, body.inertiaZZKgM2);
    if (pitchInertiaKgM2 > 0)
        rates.pitchFrequencyRadS =
            std::sqrt(std::fabs(restoringMomentPerRad(body, flow, flightState)) / pitchInertiaKgM2);
    return rates;
}

double rollDampingPerS(const FlightBody &body, const Airflow &flow)
{
    double perS[3] = {0, 0, 0};
    probedDampingPerS(body, flow, 1, perS);
    return perS[0];
}

double stepBoundS(const FlightBody &body, const Airflow &flow, const RotationRates &rotation, const MotionRates &now,
                  double lastStepS, const StepTolerance &tolerance)
{
    double boundS = std::numeric_limits<double>::infinity();
    const double turningRadS = turningRateRadS(body);
    if (turningRadS > 0)
        boundS = kTurnPerStepRad / turningRadS;
    if (body.state.recoveryDeployed) {
        boundS = std::min(boundS, dragStepBoundS(body, flow));
    } else {
        if (rotation.pitchFrequencyRadS > 0)
            boundS = std::min(boundS, kPitchOscillationStep / rotation.pitchFrequencyRadS);
        if (rotation.pitchDampingPerS > 0)
            boundS = std::min(boundS, kPitchDampingStep / rotation.pitchDampingPerS);
    }
    if (lastStepS > 0)
        boundS = std::min(boundS, errorBoundS(body.state, now, lastStepS, tolerance));
    return boundS;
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
