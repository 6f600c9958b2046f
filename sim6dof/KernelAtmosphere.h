#pragma once

#include "foundation/LayeredAtmosphere.h"

struct FlightBody;
struct LaunchConditions;

// The flight engine's atmosphere: up to 84.852 km of geopotential height the layers of the 1976
// standard anchored at the launch site (LayeredAtmosphere, the same air the drag tables are built
// in), then the standard's isothermal layer up to 88.74 km, and above that the engine's own table
// of upper layers up to beyond 631 km.

struct AtmosphereSample
{
    double temperatureK = 0;
    double pressurePa = 0;
    double densityKgM3 = 0;
    double speedOfSoundMs = 0;
};

namespace AtmosphereConst {
constexpr double gasConstantJKgK = 287.05376255;
constexpr double pascalPerMmHg = 133.322;
constexpr double geopotentialRadiusM = 6371008.7;
} // namespace AtmosphereConst

// The profile through the site's barometer (the pressure at the launch altitude), temperature and
// humidity; the standard atmosphere without a barometer (0 or less), or when the site's values give
// no air up to the top of the layers.
LayeredAtmosphere::Anchor siteAtmosphere(const LaunchConditions &conditions);

// The air at a height above sea level (m) of the profile through the anchor.
AtmosphereSample atmosphereAt(const LayeredAtmosphere::Anchor &site, double heightM);

// Writes the body's air temperature, pressure, density and speed of sound.
void updateAtmosphere(FlightBody &body, const LayeredAtmosphere::Anchor &site);
