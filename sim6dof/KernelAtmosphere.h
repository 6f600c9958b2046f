#pragma once

struct FlightBody;
struct LaunchConditions;

// The flight engine's layered atmosphere: 30 layers of geopotential height from −2 km to beyond
// 631 km, entered at the body's geodetic height plus the density-altitude offset of the site.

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

// The air at a height (m) in the table, offset already added.
AtmosphereSample atmosphereAt(double heightM);

// The model's sea-level-referenced density (kg/m³) at a height (m), the curve the offset is fitted on.
double modelDensity(double heightM);

// Height shift (m) that makes the density at the site match its measured barometer and
// temperature. Computed again whenever barometer, temperature or site altitude differ from the
// last call; one per flight engine.
class DensityAltitude
{
public:
    double offsetM(const LaunchConditions &conditions);

private:
    bool m_valid = false;
    double m_barometerMmHg = 0;
    double m_temperatureC = 0;
    double m_landingAltitudeM = 0;
    double m_offsetM = 0;
};

// Writes the body's air temperature, pressure, density and speed of sound.
void updateAtmosphere(FlightBody &body, double densityAltitudeOffsetM);
