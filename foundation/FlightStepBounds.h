#pragma once

// Bounds of every adaptive step of the flight engine (s). The shortest also bounds the rate of a
// fixed step: a simulation flies at most mostStepsPerSecond steps a second.
namespace StepLength {
constexpr double mostStepsPerSecond = 100000;
constexpr double minimumS = 1 / mostStepsPerSecond;
constexpr double maximumS = 1.0;
// The first step after an event; each next one may be about twice the one before.
constexpr double firstAfterEventS = 0.001;
} // namespace StepLength
