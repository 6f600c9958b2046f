#pragma once

// The layered atmosphere of the U.S. Standard Atmosphere 1976 up to 84.852 km of geopotential
// height, anchored at a launch site: the lowest layer passes through the site's temperature and
// pressure at the site's height, and every layer above keeps the standard's gradient with
// temperature and pressure continuous at its base. Without site data the anchor is the standard's
// sea level, and the profile is the standard itself.
namespace LayeredAtmosphere {

// Top of the layers, km of geopotential height.
constexpr double kTopKm = 84.852;
// Molar mass of air (kg/kmol), the universal gas constant (J/(kmol·K)), standard gravity (m/s²)
// and the earth radius of the geopotential height (km).
constexpr double kMolarMass = 28.9644;
constexpr double kGasConstant = 8314.32;
constexpr double kStandardGravity = 9.80665;
constexpr double kEarthRadiusKm = 6356.766;
constexpr double kSeaLevelTemperatureK = 288.15;
constexpr double kSeaLevelPressurePa = 101325;

// A point the profile passes through.
struct Anchor
{
    double geopotentialKm = 0;
    double temperatureK = kSeaLevelTemperatureK;
    double pressurePa = kSeaLevelPressurePa;
};

struct Air
{
    double temperatureK = 0;
    double pressurePa = 0;
    double densityKgM3 = 0;
};

// Geopotential height (km) of a height above sea level (m).
double geopotentialKm(double altitudeM);
// Height above sea level (m) of a geopotential height (km).
double altitudeM(double geopotentialKm);

// Temperature of moist air that gives dry air's density: the temperature (°C) raised by the water
// vapour of the relative humidity at the pressure (hPa). The temperature itself (in K) when the
// humidity is not above 0 or the vapour cannot be computed.
double virtualTemperatureK(double temperatureC, double humidityPercent, double pressureHpa);

// The anchor of a site at a height above sea level (m) with its temperature (°C), pressure (Pa) and
// relative humidity (%). A pressure not above 0 means no site data: the standard's sea level.
Anchor siteAnchor(double siteAltitudeM, double temperatureC, double pressurePa, double humidityPercent);

// The air at a geopotential height (km) of the profile through the anchor; false above kTopKm, or
// where the profile would fall to absolute zero or the anchor holds no air.
bool airAt(const Anchor &anchor, double geopotentialKm, Air &air);

} // namespace LayeredAtmosphere
