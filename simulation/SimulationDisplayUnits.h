#pragma once

#include "foundation/UnitConversion.h"

#include <cstdint>

// Decimals of the velocities, altitudes and distances of flights shown in the user's units, whatever
// the unit: those of the simulation table's cells.
constexpr int kFlightValueDecimals = 2;

// The display units (unit codes of UnitConversion) into which flight data are shown: the keys of the
// settings section "Units" that the sample files and the variable labels use, with their defaults.
struct SimulationDisplayUnits
{
    int32_t length = LengthUnit::Inch;                // "ULength"
    int32_t altitude = LengthUnit::Foot;              // "UAltitude"
    int32_t velocity = VelocityUnit::MilePerHour;     // "UVelocity"
    int32_t windSpeed = VelocityUnit::MilePerHour;    // "UWindSpeed"
    int32_t acceleration = LengthUnit::Gee;           // "UAcceleration"
    int32_t mass = MassUnit::Gram;                    // "UMass"
    int32_t force = ForceUnit::Newton;                // "UForce"
};

// Where the simulation model reads the user's current display units. The application-wide object
// implements it and installs itself; until then the defaults above hold.
class SimulationDisplayUnitsSource
{
public:
    virtual ~SimulationDisplayUnitsSource();
    virtual SimulationDisplayUnits simulationDisplayUnits() const = 0;

    // Makes source current (null: the defaults) and returns the one it replaces. Not owned.
    static const SimulationDisplayUnitsSource *install(const SimulationDisplayUnitsSource *source);
};

// The display units of the installed source, or the defaults.
SimulationDisplayUnits currentSimulationDisplayUnits();
