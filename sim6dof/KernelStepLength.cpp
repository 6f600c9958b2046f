#include "sim6dof/KernelStepLength.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelMoments.h"
#include "sim6dof/KernelWind.h"

#include <algorithm>
#include <cmath>

namespace {

// The probing rotation moves a point one body length from the centre of gravity at this fraction of
// the airspeed: small enough for the fin and body forces to grow linearly with it.
constexpr double kProbeSpeedFraction = 0.01;

} // namespace

RotationRates rotationRatesOf(const FlightBody &body, const LaunchConditions &conditions, int flightState)
{
    RotationRates rates;
    const FlightBodyState &s = body.state;
    const double leverM = body.bodyLengthCal * body.referenceDiameterM;
    const double airspeedMs = airflowAt(body, conditions).airspeedMs;
    if (s.recoveryDeployed || !(leverM > 0) || !(airspeedMs > 0))
        return rates;
    const double inertiaKgM2[3] = {body.inertiaXXKgM2, body.inertiaYYKgM2, body.inertiaZZKgM2};
    const Vector3 axes[3] = {s.axisDirection, s.lateralAxis, s.normalAxis};
    const double probeRadS = kProbeSpeedFraction * airspeedMs / leverM;
    const Vector3 probes[3] = {axes[0] * probeRadS, axes[1] * probeRadS, axes[2] * probeRadS};
    Vector3 moments[3];
    dampingMomentsAt(body, conditions, probes, moments, 3);
    double perS[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (inertiaKgM2[i] > 0)
            perS[i] = std::fabs(vectorDot(moments[i], axes[i])) / (inertiaKgM2[i] * probeRadS);
    rates.rollDampingPerS = perS[0];
    rates.pitchDampingPerS = std::max(perS[1], perS[2]);
    const double pitchInertiaKgM2 = std::min(body.inertiaYYKgM2, body.inertiaZZKgM2);
    if (pitchInertiaKgM2 > 0)
        rates.pitchFrequencyRadS =
            std::sqrt(std::fabs(restoringMomentPerRad(body, conditions, flightState)) / pitchInertiaKgM2);
    return rates;
}

double dragDampingPerS(const FlightBody &body, const LaunchConditions &conditions)
{
    const double airspeedMs = airflowAt(body, conditions).airspeedMs;
    if (!(airspeedMs > 0) || !(body.state.massKg > 0))
        return 0;
    return 2 * vectorLength(body.state.dragForceN) / (body.state.massKg * airspeedMs);
}
