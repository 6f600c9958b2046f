#include "simulation/Earth.h"

#include <cmath>

namespace {

constexpr double kEarthRadiusKm = 6356.766;
constexpr double kStandardGravity = 9.80665;   // m/s²
constexpr double kMolarMass = 28.9644;         // kg/kmol
constexpr double kGasConstant = 8314.32;       // J/(kmol·K)
constexpr double kHeatCapacityRatio = 1.4;
constexpr double kSutherlandBeta = 1.458e-06;   // kg/(m·s·K^0.5)
constexpr double kSutherlandS = 110.4;          // K
constexpr double kSutherlandBetaImperial = 2.26968e-08;
constexpr double kSutherlandSRankine = 198.72;
constexpr double kSlugFt3PerKgM3 = 0.001940319648;
constexpr double kFeetPerMeter = 3.2808399;

// One layer of the atmosphere: from baseKm to topKm the temperature changes by lapseKPerKm from
// baseTemperatureK, and the pressure at its base is pressureRatio times the sea-level pressure.
struct AtmosphereLayer
{
    double topKm;
    double baseKm;
    double baseTemperatureK; // 0: the site's (or virtual) temperature
    double lapseKPerKm;
    double pressureRatio;
};

const AtmosphereLayer kLayers[] = {
    {11, 0, 0, -6.5, 1},
    {20, 11, 216.65, 0, 0.22336},
    {32, 20, 216.65, 1, 0.054032},
    {47, 32, 228.65, 2.8, 0.0085666},
    {51, 47, 270.65, 0, 0.0010945},
    {71, 51, 270.65, -2.8, 0.00066063},
    {Earth::kTopKm, 71, 214.65, -2, 3.9046e-05},
};

// The layer whose top is the first at or above H: a boundary belongs to the lower layer, and every
// H below the first top (negative ones too) to the first layer. Null above the last top.
const AtmosphereLayer *layerAt(double geopotentialKm)
{
    for (const AtmosphereLayer &layer : kLayers) {
        if (geopotentialKm <= layer.topKm)
            return &layer;
    }
    return nullptr;
}

} // namespace

Earth::Earth()
{
    setKey("earth");
    setName(tr("Earth"));
    setDescription(tr("Standard earth conditions."));
    m_siteAltitudeM = 0;
    setTemperature(15);
    setPressure(101324.762863023);
    setHumidity(0);
    setLatitude(0);
}

Earth::~Earth() = default;

double Earth::virtualTemperature(double temperatureC, double humidityPercent, double pressureHpa)
{
    const double temperatureK = temperatureC + 273.15;
    const double dewBase = temperatureC + 237.7;
    if (humidityPercent == 0 || dewBase <= 0 || pressureHpa <= 0)
        return temperatureK;
    const double vapourHpa = 6.11 * std::pow(10.0, 7.5 * temperatureC / dewBase) * humidityPercent / 100;
    const double dryFraction = 1 - 0.378 * vapourHpa / pressureHpa;
    return dryFraction > 0 ? temperatureK / dryFraction : temperatureK;
}

void Earth::computeAtHeight(double heightM)
{
    m_altitudeM = m_siteAltitudeM + heightM;
    const double altitudeKm = m_altitudeM * 0.001;
    const double radiusFactor = altitudeKm / kEarthRadiusKm + 1;
    if (radiusFactor <= 0)
        return;
    m_geopotentialAltitudeKm = altitudeKm / radiusFactor;
    m_gravityMs2 = kStandardGravity;
    const double geopotentialKm = m_geopotentialAltitudeKm;

    m_baseTemperatureK = geopotentialKm <= kLayers[0].topKm
                             ? virtualTemperature(m_siteTemperatureC, m_humidityPercent, m_sitePressureHpa)
                             : m_siteTemperatureK;

    const AtmosphereLayer *layer = layerAt(geopotentialKm);
    if (!layer)
        return;
    const double baseK = layer->baseTemperatureK > 0 ? layer->baseTemperatureK : m_baseTemperatureK;
    const double temperatureK = baseK + layer->lapseKPerKm * (geopotentialKm - layer->baseKm);
    if (!(baseK > 0 && temperatureK > 0))
        return; // no air below absolute zero: the previous state stays
    const double exponent = m_gravityMs2 * kMolarMass / (kGasConstant * 0.001); // K/km
    const double basePressurePa = m_sitePressurePa * layer->pressureRatio;
    const double pressurePa = layer->lapseKPerKm == 0
                                  ? basePressurePa * std::exp((geopotentialKm - layer->baseKm) * exponent / -baseK)
                                  : basePressurePa * std::pow(baseK / temperatureK, exponent / layer->lapseKPerKm);

    m_temperatureK = temperatureK;
    m_pressurePa = pressurePa;
    m_densityKgM3 = pressurePa * kMolarMass / (temperatureK * kGasConstant);
    m_densitySlugFt3 = m_densityKgM3 * kSlugFt3PerKgM3;
    m_dynamicViscosityPaS = kSutherlandBeta * std::pow(temperatureK, 1.5) / (temperatureK + kSutherlandS);
    const double rankine = (temperatureK - 273.16) * 1.8 + 32 + 459.69;
    m_dynamicViscosityLbSFt2 = kSutherlandBetaImperial * std::pow(rankine, 1.5) / (rankine + kSutherlandSRankine);
    m_kinematicViscosityFt2S = m_densitySlugFt3 > 0 ? m_dynamicViscosityLbSFt2 / m_densitySlugFt3 : 0;
    m_speedOfSoundMs = std::sqrt(kHeatCapacityRatio * kGasConstant / kMolarMass * temperatureK);
    m_speedOfSoundFtS = m_speedOfSoundMs * kFeetPerMeter;
}
