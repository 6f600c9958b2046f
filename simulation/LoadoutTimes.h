#pragma once

#include "motors/CEngineSet.h"

#include <algorithm>

// Times of a loadout in one run, in seconds on the flight clock of its stage.

// Ignition: the ignition delay and the run's jitter.
inline double ignitionTimeOf(const CEngineSet &loadout)
{
    return loadout.ignitionDelay() + loadout.ignitionJitter();
}

// End of burn.
inline double burnoutTimeOf(const CEngineSet &loadout)
{
    return ignitionTimeOf(loadout) + loadout.engine().burnTime();
}

// The motor's longest ejection delay; 0 without delays.
inline double longestDelayOf(const CEngine &motor)
{
    const QVector<int32_t> &delays = motor.delays();
    return delays.isEmpty() ? 0 : *std::max_element(delays.cbegin(), delays.cend());
}

// The ejection delay after burnout: "every delay" counts as the longest one, a plugged motor as none.
inline double ejectionDelayOf(const CEngineSet &loadout)
{
    const double delay = loadout.ejectionDelay();
    if (delay == CEngineSet::EveryDelay)
        return longestDelayOf(loadout.engine());
    return delay == CEngineSet::Plugged ? 0 : delay;
}
