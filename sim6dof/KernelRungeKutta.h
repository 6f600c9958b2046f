#pragma once

#include "sim6dof/KernelVector.h"

#include <algorithm>

// The classical fourth-order Runge–Kutta step of a rigid body's motion, free of any force model:
// the caller gives the accelerations at the start and a function that evaluates them at any
// intermediate state. The attitude is carried as the three body axes (earth-fixed unit vectors),
// each turning as ω × axis, and put back to an orthonormal set after the step. The roll damping
// the step cannot follow is taken implicitly: past h·λ = 1.5 the roll part of every stage's
// angular acceleration is divided by 1 + ½·(h·λ − 1.5), which keeps every spin equilibrium and lets
// the step grow past 2.8/λ; a roll the step follows keeps the method's fourth order.

struct MotionState
{
    Vector3 positionM;
    Vector3 velocityMs;
    Vector3 axisDirection;
    Vector3 lateralAxis;
    Vector3 normalAxis;
    Vector3 angularVelocityRadS;
    double massKg = 0;
    double rollAngleDeg = 0; // accumulated, not wrapped
};

struct MotionRates
{
    Vector3 accelerationMs2;
    Vector3 angularAccelerationRadS2;
    double massRateKgS = 0; // negative while propellant burns
    double rollDampingPerS = 0; // λ of the roll: the roll acceleration falls by λ per rad/s of roll
};

namespace rungekutta {

struct Slope
{
    Vector3 position;
    Vector3 velocity;
    Vector3 axis;
    Vector3 lateral;
    Vector3 normal;
    Vector3 angularVelocity;
    double mass = 0;
    double rollDeg = 0;
};

// The share of the roll acceleration a step of hS takes at the roll damping λ: 1 while h·λ is
// within kExplicitRollDamping, 1/(1 + ½·(h·λ − kExplicitRollDamping)) past it.
constexpr double kExplicitRollDamping = 1.5;
inline double rollFactorOf(double hS, double rollDampingPerS)
{
    return 1 / (1 + 0.5 * std::max(0.0, hS * rollDampingPerS - kExplicitRollDamping));
}

// The derivative of the state for the rates evaluated on it; rollFactor from rollFactorOf.
Slope slopeOf(const MotionState &s, const MotionRates &rates, double rollFactor);
// s + h·slope, the axes as they come (not renormalised).
MotionState advanced(const MotionState &s, const Slope &slope, double h);
// s + h/6·(k1 + 2·k2 + 2·k3 + k4), the axes made orthonormal again.
MotionState combined(const MotionState &s, const Slope (&k)[4], double h);

} // namespace rungekutta

// One step of length hS (> 0) from start, whose rates are startRates. evaluate(state, offsetS)
// returns the rates on an intermediate state at offsetS after the start (hS/2 twice, then hS);
// the rates on the end state, evaluated last, are written to endRates when given.
template <typename Evaluate>
MotionState rungeKuttaStep(const MotionState &start, const MotionRates &startRates, double hS, Evaluate &&evaluate,
                           MotionRates *endRates = nullptr)
{
    using namespace rungekutta;
    const double rollFactor = rollFactorOf(hS, startRates.rollDampingPerS);
    Slope k[4];
    k[0] = slopeOf(start, startRates, rollFactor);
    const MotionState s2 = advanced(start, k[0], hS / 2);
    k[1] = slopeOf(s2, evaluate(s2, hS / 2), rollFactor);
    const MotionState s3 = advanced(start, k[1], hS / 2);
    k[2] = slopeOf(s3, evaluate(s3, hS / 2), rollFactor);
    const MotionState s4 = advanced(start, k[2], hS);
    const MotionRates last = evaluate(s4, hS);
    k[3] = slopeOf(s4, last, rollFactor);
    if (endRates)
        *endRates = last;
    return combined(start, k, hS);
}

// Cubic Hermite interpolation over a step of length hS between two values and their rates.
struct HermiteSpan
{
    double startValue = 0;
    double endValue = 0;
    double startRate = 0; // per second
    double endRate = 0;
    double hS = 0;

    double valueAt(double t) const
    {
        const double t2 = t * t;
        const double t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * startValue + (t3 - 2 * t2 + t) * hS * startRate + (3 * t2 - 2 * t3) * endValue
               + (t3 - t2) * hS * endRate;
    }
    double rateAt(double t) const
    {
        const double t2 = t * t;
        return ((6 * t2 - 6 * t) * (startValue - endValue)) / hS + (3 * t2 - 4 * t + 1) * startRate
               + (3 * t2 - 2 * t) * endRate;
    }
    // The first fraction in [fromFraction, 1] where the value comes down to level: fromFraction when
    // it is at or below it there, -1 when it stays above.
    double fractionWhereFallsTo(double level, double fromFraction = 0) const;
    // The first fraction in (0, 1] where a positive rate has come down to zero; -1 when it does not.
    double fractionOfPeak() const;
};

// A point of a path between two positions and their velocities, at a fraction of the step.
Vector3 hermitePoint(const Vector3 &startM, const Vector3 &endM, const Vector3 &startVelocityMs,
                     const Vector3 &endVelocityMs, double hS, double fraction);
// The velocity on that path.
Vector3 hermiteVelocity(const Vector3 &startM, const Vector3 &endM, const Vector3 &startVelocityMs,
                        const Vector3 &endVelocityMs, double hS, double fraction);
