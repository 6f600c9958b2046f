// The same Euler step with the building blocks called without their namespace's name.
using namespace rungekutta;

MotionState eulerStep(const MotionState &s, const MotionRates &rates, double h)
{
    const auto slope = slopeOf(s, rates, 1);
    return advanced(s, slope, h);
}
