#pragma once

#include "simulation/SimulationDefinition.h"

// The spreads the flight benchmark flies its perturbed series with: a few percent on the rocket and
// the motor, a tenth of a calibre on its balance, a few degrees and metres per second on the day.
inline UncertaintySet benchmarkSpreads()
{
    const struct
    {
        UncertaintySet::Index index;
        double value;
    } spreads[] = {{UncertaintySet::Mass, 3},
                   {UncertaintySet::CG, 0.1},
                   {UncertaintySet::Cd, 5},
                   {UncertaintySet::CP, 0.1},
                   {UncertaintySet::TotImpulse, 4},
                   {UncertaintySet::WindDirectionDeg, 10},
                   {UncertaintySet::WindVelocityMs, 1},
                   {UncertaintySet::LaunchGuideAzimuthDeg, 2},
                   {UncertaintySet::LaunchGuideElevationDeg, 2}};
    UncertaintySet set;
    for (const auto &spread : spreads)
        set.values[spread.index] = spread.value;
    return set;
}
