// An Euler step put together by hand from the state's slopes, around integrateStep.
MotionState eulerStep(const MotionState &s, const MotionRates &rates, double h)
{
    return rungekutta::advanced(s, rungekutta::slopeOf(s, rates, 1), h);
}
