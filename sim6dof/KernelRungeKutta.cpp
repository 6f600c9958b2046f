/*
 * Supplies the arithmetic behind the Runge–Kutta step template and the interpolation inside a
 * finished step. Within a step, rates become a slope, the slope moves the start state to the next
 * stage, and the four slopes are finally blended into the end state. Afterwards, a cubic through
 * the end values and rates gives positions, velocities and the fractions at which a value reaches
 * a level or peaks. Those searches probe the span in equal parts and then bisect the first part
 * that shows a crossing. Nothing is kept between calls.
 */
#include "sim6dof/KernelRungeKutta.h"

#include <cmath>

namespace rungekutta {

Slope slopeOf(const MotionState &s, const MotionRates &rates, double rollFactor)
{
    Slope k;
    k.position = s.velocityMs;
    k.velocity = rates.accelerationMs2;
    k.axis = vectorCross(s.angularVelocityRadS, s.axisDirection);
    k.lateral = vectorCross(s.angularVelocityRadS, s.lateralAxis);
    k.normal = vectorCross(s.angularVelocityRadS, s.normalAxis);
    // Stage states come from advanced with axes that are no longer unit length, so the axis is
    // normalised before anything is projected on it.
    const Vector3 axis = vectorNormalised(s.axisDirection);
    const double rollRadS2 = vectorDot(rates.angularAccelerationRadS2, axis);
    // Only the part along the axis is scaled; pitch and yaw pass unchanged. With h·λ = 3.5 the
    // factor is 1 / (1 + 0.5·2) = 0.5, so a roll acceleration of 10 rad/s² enters the slope as 5.
    k.angularVelocity = rates.angularAccelerationRadS2 - axis * (rollRadS2 * (1 - rollFactor));
    k.mass = rates.massRateKgS;
    k.rollDeg = vectorDot(s.angularVelocityRadS, axis) * KernelConst::radToDeg;
    return k;
}

MotionState advanced(const MotionState &s, const Slope &slope, double h)
{
    MotionState next;
    next.positionM = s.positionM + slope.position * h;
    next.velocityMs = s.velocityMs + slope.velocity * h;
    next.axisDirection = s.axisDirection + slope.axis * h;
    next.lateralAxis = s.lateralAxis + slope.lateral * h;
    next.normalAxis = s.normalAxis + slope.normal * h;
    next.angularVelocityRadS = s.angularVelocityRadS + slope.angularVelocity * h;
    next.massKg = s.massKg + slope.mass * h;
    next.rollAngleDeg = s.rollAngleDeg + slope.rollDeg * h;
    return next;
}

MotionState combined(const MotionState &s, const Slope (&k)[4], double h)
{
    Slope mean;
    // The weights sum to 1, so four equal slopes give the same result as one plain advance by h.
    const double weights[4] = {1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
    for (int i = 0; i < 4; ++i) {
        const double w = weights[i];
        mean.position += k[i].position * w;
        mean.velocity += k[i].velocity * w;
        mean.axis += k[i].axis * w;
        mean.lateral += k[i].lateral * w;
        mean.normal += k[i].normal * w;
        mean.angularVelocity += k[i].angularVelocity * w;
        mean.mass += k[i].mass * w;
        mean.rollDeg += k[i].rollDeg * w;
    }
    MotionState next = advanced(s, mean, h);
    // Back to a right-handed orthonormal set, the axis direction kept.
    next.axisDirection = vectorNormalised(next.axisDirection);
    // The axis must already be unit length here, or the projection would not remove exactly the
    // lateral axis's component along it.
    next.lateralAxis = vectorNormalised(next.lateralAxis
                                        - next.axisDirection * vectorDot(next.lateralAxis, next.axisDirection));
    // The integrated normal axis is discarded: the cross product of two perpendicular unit vectors
    // is already unit length and fixes the handedness.
    next.normalAxis = vectorCross(next.axisDirection, next.lateralAxis);
    return next;
}

} // namespace rungekutta

namespace {

// Bisection of a sign change of f between two fractions, f(low) and f(high) of opposite signs
// (f(low) > 0).
template <typename F>
double bisect(F &&f, double low, double high)
{
    // A first bracket of 1/16 falls below 1e-13 after 40 halvings; the count of 60 only caps the
    // loop.
    for (int i = 0; i < 60 && high - low > 1e-13; ++i) {
        const double middle = (low + high) / 2;
        (f(middle) > 0 ? low : high) = middle;
    }
    // The upper end is where f was found not positive, so the returned fraction lies at or just
    // past the crossing, not before it.
    return high;
}

// The first fraction from fromFraction on at which f is no longer positive, f(fromFraction) > 0; -1
// when f stays positive. The cubic and its derivative change sign at most three times: sixteen
// probes find the first.
template <typename F>
double firstNonPositive(F &&f, double fromFraction = 0)
{
    constexpr int probes = 16;
    double previous = fromFraction;
    for (int i = 1; i <= probes; ++i) {
        // The probes divide what remains of the step: from 0.5 they are 1/32 apart, and the last
        // falls on 1.
        const double fraction = fromFraction + (1 - fromFraction) * i / probes;
        if (!(f(fraction) > 0))
            return bisect(f, previous, fraction);
        previous = fraction;
    }
    return -1;
}

} // namespace

double HermiteSpan::fractionWhereFallsTo(double level, double fromFraction) const
{
    // Returning here secures the positive start value that the search requires.
    if (!(valueAt(fromFraction) > level))
        return fromFraction;
    return firstNonPositive([this, level](double t) { return valueAt(t) - level; }, fromFraction);
}

double HermiteSpan::fractionOfPeak() const
{
    // A step that starts level or falling has no peak to find. With equal end values, rates of 10
    // and −10 and hS = 1, the rate is 10 − 20t and the peak is at 0.5.
    if (!(startRate > 0))
        return -1;
    return firstNonPositive([this](double t) { return rateAt(t); });
}

Vector3 hermitePoint(const Vector3 &startM, const Vector3 &endM, const Vector3 &startVelocityMs,
                     const Vector3 &endVelocityMs, double hS, double fraction)
{
    // Each coordinate is interpolated on its own; fractions 0 and 1 reproduce the two end points.
    const auto along = [&](double a, double b, double va, double vb) {
        return HermiteSpan{a, b, va, vb, hS}.valueAt(fraction);
    };
    return {along(startM.x, endM.x, startVelocityMs.x, endVelocityMs.x),
            along(startM.y, endM.y, startVelocityMs.y, endVelocityMs.y),
            along(startM.z, endM.z, startVelocityMs.z, endVelocityMs.z)};
}

Vector3 hermiteVelocity(const Vector3 &startM, const Vector3 &endM, const Vector3 &startVelocityMs,
                        const Vector3 &endVelocityMs, double hS, double fraction)
{
    // The rate divides by hS, so the step length must not be zero. Fractions 0 and 1 return the
    // given start and end velocities.
    const auto along = [&](double a, double b, double va, double vb) {
        return HermiteSpan{a, b, va, vb, hS}.rateAt(fraction);
    };
    return {along(startM.x, endM.x, startVelocityMs.x, endVelocityMs.x),
            along(startM.y, endM.y, startVelocityMs.y, endVelocityMs.y),
            along(startM.z, endM.z, startVelocityMs.z, endVelocityMs.z)};
}
