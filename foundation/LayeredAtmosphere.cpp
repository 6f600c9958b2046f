/*
 * Computes temperature, pressure and density at a height by carrying a known state from an anchor
 * through the layers between. siteAnchor builds the anchor from launch-site readings, and airAt
 * then steps from one layer base to the next, up or down, with moveWithin. Heights inside the
 * profile are geopotential kilometres, so altitudes in metres must go through geopotentialKm
 * first.
 */
#include "foundation/LayeredAtmosphere.h"

#include <cmath>
#include <iterator>

namespace LayeredAtmosphere {
namespace {

// Base (km of geopotential height) and temperature gradient (K/km) of each layer; the lowest layer
// reaches down without end, and a boundary belongs to the layer below it.
struct Layer
{
    double baseKm;
    double gradientKPerKm;
};

// Bases must ascend, as layerIndex stops at the first one not passed. From 288.15 K at 0 km the
// gradients give 216.65 K at 11 and 20 km, then 228.65 K at 32 km.
constexpr Layer kLayers[] = {{0, -6.5}, {11, 0}, {20, 1}, {32, 2.8}, {47, 0}, {51, -2.8}, {71, -2}};
constexpr int kLayerCount = static_cast<int>(std::size(kLayers));

// g₀ M₀ / R*, K per km.
constexpr double kHydrostaticKPerKm = kStandardGravity * kMolarMass / kGasConstant * 1000;

// 11 km gives 0 and 11.5 km gives 1; heights below 0 also give 0.
int layerIndex(double geopotentialKm)
{
    int index = 0;
    while (index + 1 < kLayerCount && geopotentialKm > kLayers[index + 1].baseKm)
        ++index;
    return index;
}

// Moves the state (height, temperature, pressure) within one layer to the height.
void moveWithin(const Layer &layer, double toKm, double &heightKm, double &temperatureK, double &pressurePa)
{
    const double rise = toKm - heightKm;
    // The power law divides by the gradient, so a constant-temperature layer needs the exponential
    // form.
    if (layer.gradientKPerKm == 0) {
        pressurePa *= std::exp(-kHydrostaticKPerKm * rise / temperatureK);
    } else {
        const double top = temperatureK + layer.gradientKPerKm * rise;
        // Needs the old temperature, so it runs before the assignment below. From 288.15 K and
        // 101325 Pa, a rise of 11 km gives 216.65 K and about 22632 Pa.
        pressurePa *= std::pow(temperatureK / top, kHydrostaticKPerKm / layer.gradientKPerKm);
        temperatureK = top;
    }
    heightKm = toKm;
}

} // namespace

double geopotentialKm(double altitudeM)
{
    const double altitudeKm = altitudeM * 0.001;
    // Gravity weakens with height, so 10000 m gives about 9.984 km.
    return altitudeKm * kEarthRadiusKm / (kEarthRadiusKm + altitudeKm);
}

double altitudeM(double geopotentialKm)
{
    return 1000 * geopotentialKm * kEarthRadiusKm / (kEarthRadiusKm - geopotentialKm);
}

double virtualTemperatureK(double temperatureC, double humidityPercent, double pressureHpa)
{
    const double temperatureK = temperatureC + 273.15;
    const double dewBase = temperatureC + 237.7;
    if (!(humidityPercent > 0) || dewBase <= 0 || pressureHpa <= 0)
        return temperatureK;
    // At 20 °C, 50 % and 1013.25 hPa the vapour pressure is about 11.67 hPa, which raises 293.15 K
    // to about 294.43 K.
    const double vapourHpa = 6.11 * std::pow(10.0, 7.5 * temperatureC / dewBase) * humidityPercent / 100;
    const double dryFraction = 1 - 0.378 * vapourHpa / pressureHpa;
    return dryFraction > 0 ? temperatureK / dryFraction : temperatureK;
}

Anchor siteAnchor(double siteAltitudeM, double temperatureC, double pressurePa, double humidityPercent)
{
    Anchor anchor;
    // The negated test also catches NaN; the other site values are then ignored and the defaults
    // stay.
    if (!(pressurePa > 0))
        return anchor;
    anchor.geopotentialKm = geopotentialKm(siteAltitudeM);
    anchor.temperatureK = virtualTemperatureK(temperatureC, humidityPercent, pressurePa / 100);
    anchor.pressurePa = pressurePa;
    return anchor;
}

bool airAt(const Anchor &anchor, double geopotentialKm, Air &air)
{
    // Written so that a NaN height, temperature or pressure fails too.
    if (!(geopotentialKm <= kTopKm) || !(anchor.temperatureK > 0) || !(anchor.pressurePa > 0))
        return false;
    double heightKm = anchor.geopotentialKm;
    double temperatureK = anchor.temperatureK;
    double pressurePa = anchor.pressurePa;
    int index = layerIndex(heightKm);
    const int target = layerIndex(geopotentialKm);
    // Layer by layer over the bases between the anchor and the height, up or down.
    for (; index < target; ++index)
        moveWithin(kLayers[index], kLayers[index + 1].baseKm, heightKm, temperatureK, pressurePa);
    // Going down, each layer is left at its own base: from 12 km to 5 km the state moves to 11 km
    // in layer 1, then to 5 km in layer 0.
    for (; index > target; --index)
        moveWithin(kLayers[index], kLayers[index].baseKm, heightKm, temperatureK, pressurePa);
    if (temperatureK > 0)
        moveWithin(kLayers[index], geopotentialKm, heightKm, temperatureK, pressurePa);
    // A temperature below zero on the way makes pow() return NaN, which stays in the pressure even
    // if a higher layer warms the air again. On failure air is left unchanged.
    if (!(temperatureK > 0) || !std::isfinite(pressurePa))
        return false;
    air.temperatureK = temperatureK;
    air.pressurePa = pressurePa;
    air.densityKgM3 = pressurePa * kMolarMass / (kGasConstant * temperatureK);
    return true;
}

} // namespace LayeredAtmosphere
