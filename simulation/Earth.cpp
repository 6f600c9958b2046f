/*
 * Computes the air at a height above the launch site and stores it in the members inherited from
 * LocationDataServer. Each call rebuilds the profile from the site's values, finds temperature,
 * pressure and density in it, then derives viscosity and the speed of sound in metric and English
 * units. Readers see the state of the last computeAtHeight call, so it must run before they read.
 */
#include "simulation/Earth.h"

#include "foundation/LayeredAtmosphere.h"

#include <cmath>

namespace {

constexpr double kHeatCapacityRatio = 1.4;
constexpr double kSutherlandBeta = 1.458e-06;   // kg/(m·s·K^0.5)
constexpr double kSutherlandS = 110.4;          // K
constexpr double kSutherlandBetaImperial = 2.26968e-08;
constexpr double kSutherlandSRankine = 198.72;
constexpr double kSlugFt3PerKgM3 = 0.001940319648;
constexpr double kFeetPerMeter = 3.2808399;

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
    return LayeredAtmosphere::virtualTemperatureK(temperatureC, humidityPercent, pressureHpa);
}

void Earth::computeAtHeight(double heightM)
{
    m_altitudeM = m_siteAltitudeM + heightM;
    const double altitudeKm = m_altitudeM * 0.001;
    // An altitude at or below the earth's centre ends here, with only m_altitudeM changed.
    if (altitudeKm / LayeredAtmosphere::kEarthRadiusKm + 1 <= 0)
        return;
    m_geopotentialAltitudeKm = LayeredAtmosphere::geopotentialKm(m_altitudeM);
    // Gravity is the standard constant at every height and latitude.
    m_gravityMs2 = LayeredAtmosphere::kStandardGravity;
    const LayeredAtmosphere::Anchor anchor =
        LayeredAtmosphere::siteAnchor(m_siteAltitudeM, m_siteTemperatureC, m_sitePressurePa, m_humidityPercent);
    m_baseTemperatureK = anchor.temperatureK;

    LayeredAtmosphere::Air air;
    if (!LayeredAtmosphere::airAt(anchor, m_geopotentialAltitudeKm, air))
        return; // above the layers, or no air: the previous state stays
    const double temperatureK = air.temperatureK;
    m_temperatureK = temperatureK;
    m_pressurePa = air.pressurePa;
    m_densityKgM3 = air.densityKgM3;
    m_densitySlugFt3 = m_densityKgM3 * kSlugFt3PerKgM3;
    m_dynamicViscosityPaS = kSutherlandBeta * std::pow(temperatureK, 1.5) / (temperatureK + kSutherlandS);
    // Kelvin to Rankine by way of Celsius and Fahrenheit: 288.15 K becomes 14.99 × 1.8 + 32 +
    // 459.69 = 518.67.
    const double rankine = (temperatureK - 273.16) * 1.8 + 32 + 459.69;
    m_dynamicViscosityLbSFt2 = kSutherlandBetaImperial * std::pow(rankine, 1.5) / (rankine + kSutherlandSRankine);
    // Without density this is 0, which makes DragBuildUp::Air::isUsable false instead of dividing
    // by zero.
    m_kinematicViscosityFt2S = m_densitySlugFt3 > 0 ? m_dynamicViscosityLbSFt2 / m_densitySlugFt3 : 0;
    m_speedOfSoundMs = std::sqrt(kHeatCapacityRatio * LayeredAtmosphere::kGasConstant / LayeredAtmosphere::kMolarMass
                                 * temperatureK);
    m_speedOfSoundFtS = m_speedOfSoundMs * kFeetPerMeter;
}
