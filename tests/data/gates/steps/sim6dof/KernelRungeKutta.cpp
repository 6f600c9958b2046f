namespace rungekutta {
Slope slopeOf(const MotionState &s, const MotionRates &rates, double rollFactor) { return {}; }
} // namespace rungekutta
