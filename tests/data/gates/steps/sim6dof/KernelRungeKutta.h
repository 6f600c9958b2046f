// The Runge-Kutta step and its building blocks, as the gate allows them.
namespace rungekutta {
Slope slopeOf(const MotionState &s, const MotionRates &rates, double rollFactor);
MotionState advanced(const MotionState &s, const Slope &slope, double h);
} // namespace rungekutta

template <typename Evaluate>
MotionState rungeKuttaStep(const MotionState &start, const MotionRates &startRates, double hS, Evaluate &&evaluate)
{
    using namespace rungekutta;
    Slope k[4];
    k[0] = slopeOf(start, startRates, 1);
    k[1] = slopeOf(advanced(start, k[0], hS / 2), evaluate(hS / 2), 1);
    k[2] = slopeOf(advanced(start, k[1], hS / 2), evaluate(hS / 2), 1);
    k[3] = slopeOf(advanced(start, k[2], hS), evaluate(hS), 1);
    return combined(start, k, hS);
}
