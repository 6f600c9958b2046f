#pragma once

#include "simulation/SimulationDisplayUnits.h"

// Display units of a test's choosing, current from construction to destruction; a test may
// change them on the way.
class FixedUnits : public SimulationDisplayUnitsSource
{
public:
    explicit FixedUnits(const SimulationDisplayUnits &units)
        : units(units)
        , m_previous(install(this))
    {
    }
    ~FixedUnits() override { install(m_previous); }
    FixedUnits(const FixedUnits &) = delete;
    FixedUnits &operator=(const FixedUnits &) = delete;
    SimulationDisplayUnits simulationDisplayUnits() const override { return units; }

    SimulationDisplayUnits units;

private:
    const SimulationDisplayUnitsSource *m_previous;
};

// Millimetres for lengths, metres for altitude and acceleration, metres per second, grams, newtons.
inline SimulationDisplayUnits metricDisplayUnits()
{
    SimulationDisplayUnits units;
    units.length = LengthUnit::Millimeter;
    units.altitude = LengthUnit::Meter;
    units.velocity = VelocityUnit::MeterPerSecond;
    units.acceleration = LengthUnit::Meter;
    units.mass = MassUnit::Gram;
    units.force = ForceUnit::Newton;
    return units;
}
