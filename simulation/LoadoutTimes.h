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

// Whether the loadout's motor ejects: a motor held and not plugged. An emptied mount ejects nothing,
// whatever delay it kept.
inline bool ejectsCharge(const CEngineSet &loadout)
{
    return loadout.hasEngine() && loadout.ejectionDelay() != CEngineSet::Plugged;
}

// The ejection delay after burnout: "every delay" counts as the longest one; none for a motor that
// ejects nothing.
inline double ejectionDelayOf(const CEngineSet &loadout)
{
    if (!ejectsCharge(loadout))
        return 0;
    const double delay = loadout.ejectionDelay();
    return delay == CEngineSet::EveryDelay ? longestDelayOf(loadout.engine()) : delay;
}
