/*
 * Gives the temperature, pressure, density and speed of sound of the air at a height.
 * siteAtmosphere() turns the launch conditions into the anchor of a profile, atmosphereAt()
 * evaluates that profile and remembers its last answer per thread, and updateAtmosphere() copies
 * the result into a body's state. Low heights use the layered profile through the site, continued
 * at constant temperature above its top. From 88.74 km the fixed table below takes over, and the
 * site no longer has an influence.
 */
#include "sim6dof/KernelAtmosphere.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// None marks the end of the table: the pressure, and with it the density, is zero from there on.
enum class Law { Isothermal, Upper, None };

struct Layer
{
    double baseKm;       // geopotential height of the layer's base
    double gradientKKm;  // temperature gradient
    double baseK;
    double basePa;
    Law law;
    double upperGradient; // the second gradient of the upper layers' pressure exponent
};

// The upper layers, above the standard's isothermal layer that ends at 88.74 km.
const Layer kLayers[] = {
    {88.74, 3.0506, 180.65, 0.16435, Law::Upper, 3.059},
    {90.143, 3.8458, 184.93, 0.126524, Law::Upper, 3.7975},
    {104.919, 9.76151, 241.76, 0.011357, Law::Upper, 9.528},
    {119.626, 18.98487, 385.32, 0.0021351, Law::Upper, 19.92},
    {134.263, 17.91116, 663.21, 0.00084135, Law::Upper, 19.276},
    {148.832, 11.03006, 924.15, 0.00046729, Law::Upper, 12.092},
    {163.333, 5.98543, 1084.09, 0.00029766, Law::Upper, 6.62},
    {177.766, 4.16491, 1170.48, 0.00020039, Law::Upper, 4.683},
    {192.132, 3.13921, 1230.32, 0.00013929, Law::Upper, 3.58},
    {206.431, 2.99767, 1275.21, 9.895e-05, Law::Upper, 3.48},
    {220.665, 2.03125, 1317.87, 7.164e-05, Law::Upper, 2.4},
    {234.832, 1.82398, 1346.65, 5.268e-05, Law::Upper, 2.196},
    {248.934, 1.69389, 1372.37, 3.9247e-05, Law::Upper, 2.078},
    {262.972, 1.57048, 1396.15, 2.9591e-05, Law::Upper, 1.961},
    {276.945, 1.2665, 1418.09, 2.2551e-05, Law::Upper, 1.615},
    {290.854, 0.71787, 1435.71, 1.7368e-05, Law::Upper, 0.942},
    {318.482, 0.58848, 1455.54, 1.056e-05, Law::Upper, 0.802},
    {345.86, 0.51807, 1471.65, 6.6072e-06, Law::Upper, 0.7355},
    {372.99, 0.05372, 1485.71, 4.2488e-06, Law::Upper, 0.07915},
    {399.877, 0.4823, 1487.15, 2.7933e-06, Law::Upper, 0.733},
    {426.523, 0, 1500, 1.8705e-06, Law::Isothermal, 0},
    {631.407, 0, 1500, 0, Law::None, 0},
};
// The rows must stay in ascending order of baseKm, because the search in upperAtmosphereAt() stops
// at the first base above the height.
constexpr int kLayerCount = int(std::size(kLayers));
static_assert(kLayerCount == 22, "the table has 22 upper layers");

constexpr double kGravityKmScaled = 9806.65; // 9.80665 m/s² per metre, times 1000 per km
constexpr double kSpeedOfSoundFactor = 20.0468268704; // sqrt(1.4 · gas constant)
// g₀ M₀ / R* of the standard's layers, K per km.
constexpr double kHydrostaticKPerKm = LayeredAtmosphere::kStandardGravity * LayeredAtmosphere::kMolarMass
                                      / LayeredAtmosphere::kGasConstant * 1000;

// deltaKm is the height above the layer's base, and temperatureK the temperature at that height,
// which just the isothermal law uses.
double layerPressure(const Layer &layer, double deltaKm, double temperatureK)
{
    using AtmosphereConst::gasConstantJKgK;
    switch (layer.law) {
    case Law::Isothermal:
        return layer.basePa * std::exp(-9.80665 * 1000 * deltaKm / (gasConstantJKgK * temperatureK));
    case Law::Upper:
        // The ratio uses the temperature gradient, the exponent the second one. In the first row,
        // 1 km above the base, the ratio is about 1.0169 and the exponent about -11.17, so the
        // pressure falls from 0.16435 to about 0.136 Pa.
        return layer.basePa
               * std::pow(1 + layer.gradientKKm * deltaKm / layer.baseK,
                          -kGravityKmScaled / (layer.upperGradient * gasConstantJKgK));
    case Law::None:
        break;
    }
    return 0;
}

AtmosphereSample withSpeedOfSound(double temperatureK, double pressurePa, double densityKgM3)
{
    AtmosphereSample air;
    air.temperatureK = temperatureK;
    // Pressure and density are kept from going negative; the temperature is not limited, and must
    // not be negative for the square root below.
    air.pressurePa = std::max(0.0, pressurePa);
    air.densityKgM3 = std::max(0.0, densityKgM3);
    // At 288.15 K this gives about 340.3 m/s.
    air.speedOfSoundMs = std::sqrt(temperatureK) * kSpeedOfSoundFactor;
    return air;
}

// The engine's table above 88.74 km, entered at its own geopotential height.
AtmosphereSample upperAtmosphereAt(double geopotentialKm)
{
    // Finds the last row whose base is not above the height. For 100 km that is the row at 90.143,
    // since the next starts at 104.919: 9.857 km above its base the temperature is 184.93 + 3.8458
    // · 9.857, about 222.8 K.
    int index = 0;
    while (index + 1 < kLayerCount && geopotentialKm >= kLayers[index + 1].baseKm)
        ++index;
    const Layer &layer = kLayers[index];
    const double deltaKm = geopotentialKm - layer.baseKm;
    const double temperatureK = layer.baseK + layer.gradientKKm * deltaKm;
    const double pressurePa = layerPressure(layer, deltaKm, temperatureK);
    return withSpeedOfSound(temperatureK, pressurePa, pressurePa / AtmosphereConst::gasConstantJKgK / temperatureK);
}

} // namespace

LayeredAtmosphere::Anchor siteAtmosphere(const LaunchConditions &conditions)
{
    const LayeredAtmosphere::Anchor standard;
    // Written as a negated comparison so that a NaN reading, like zero or a negative one, selects
    // the standard profile.
    if (!(conditions.barometerMmHg > 0))
        return standard;
    const LayeredAtmosphere::Anchor site =
        LayeredAtmosphere::siteAnchor(conditions.launchAltitudeM, conditions.temperatureC,
                                      conditions.barometerMmHg * AtmosphereConst::pascalPerMmHg,
                                      conditions.humidityPercent);
    // The site's profile is tried at its top before it is accepted. If it yields no air there, the
    // standard replaces it for all heights, rather than a flight losing its air on the way up.
    LayeredAtmosphere::Air top;
    return LayeredAtmosphere::airAt(site, LayeredAtmosphere::kTopKm, top) ? site : standard;
}

namespace {

// The air at a height of the profile through the site, as atmosphereAt gives it.
AtmosphereSample airOfProfileAt(const LayeredAtmosphere::Anchor &site, double heightM)
{
    const double radius = AtmosphereConst::geopotentialRadiusM;
    // Geopotential height is lower than geometric height, as gravity weakens upwards: 90 km
    // becomes about 88.7 km. The choice of table rests on this value, while the layered profile
    // below uses its own conversion.
    const double tableKm = heightM * radius / (heightM + radius) / 1000;
    if (tableKm >= kLayers[0].baseKm)
        return upperAtmosphereAt(tableKm);
    const double standardKm = LayeredAtmosphere::geopotentialKm(heightM);
    LayeredAtmosphere::Air air;
    // The height is held at the profile's top, and the step below adds what lies above it. Without
    // a result from the profile, a default sample is returned.
    if (!LayeredAtmosphere::airAt(site, std::min(standardKm, LayeredAtmosphere::kTopKm), air))
        return AtmosphereSample();
    using namespace LayeredAtmosphere;
    if (standardKm > kTopKm) {
        // The standard's isothermal layer above its top.
        air.pressurePa *= std::exp(-kHydrostaticKPerKm * (standardKm - kTopKm) / air.temperatureK);
        // The pressure has just changed at constant temperature, so the density has to be derived
        // again from the gas law.
        air.densityKgM3 = air.pressurePa * kMolarMass / (kGasConstant * air.temperatureK);
    }
    return withSpeedOfSound(air.temperatureK, air.pressurePa, air.densityKgM3);
}

// The air last asked for on this thread with its site and height: a step asks again for the air at
// its end as the next one starts there.
struct AirAtHeight
{
    LayeredAtmosphere::Anchor site;
    // NaN equals no height, so the first request on a thread is computed.
    double heightM = std::numeric_limits<double>::quiet_NaN();
    AtmosphereSample air;

    bool holds(const LayeredAtmosphere::Anchor &otherSite, double otherHeightM) const
    {
        // Exact comparison is intended: a stored answer is used just for identical input, so the
        // memory saves time without altering results.
        return heightM == otherHeightM && site.geopotentialKm == otherSite.geopotentialKm
               && site.temperatureK == otherSite.temperatureK && site.pressurePa == otherSite.pressurePa;
    }
};

} // namespace

AtmosphereSample atmosphereAt(const LayeredAtmosphere::Anchor &site, double heightM)
{
    // One entry per thread needs no lock when flights run in parallel. Bodies at different heights
    // that ask in turn replace each other's entry and are computed anew.
    thread_local AirAtHeight last;
    if (!last.holds(site, heightM)) {
        last.air = airOfProfileAt(site, heightM);
        last.site = site;
        last.heightM = heightM;
    }
    return last.air;
}

void updateAtmosphere(FlightBody &body, const LayeredAtmosphere::Anchor &site)
{
    // The state holds copies, so this has to run again once positionM has changed and before the
    // air values are used.
    const AtmosphereSample air = atmosphereAt(site, altitudeOf(body.state.positionM));
    body.state.airTemperatureK = air.temperatureK;
    body.state.airPressurePa = air.pressurePa;
    body.state.airDensityKgM3 = air.densityKgM3;
    body.state.speedOfSoundMs = air.speedOfSoundMs;
}
