#include "sim6dof/KernelAtmosphere.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"

#include <cmath>
#include <iterator>

namespace {

enum class Law { Power, Isothermal, Upper, None };

struct Layer
{
    double baseKm;       // geopotential height of the layer's base
    double gradientKKm;  // temperature gradient
    double baseK;
    double basePa;
    Law law;
    double upperGradient; // the second gradient of the upper layers' pressure exponent
};

const Layer kLayers[] = {
    {-2, -6.5, 301.15, 127774, Law::Power, 0},
    {11, 0, 216.65, 22632, Law::Isothermal, 0},
    {20, 1, 216.65, 5474.87, Law::Power, 0},
    {32, 2.8, 228.65, 868.014, Law::Power, 0},
    {47, 0, 270.65, 110.906, Law::Isothermal, 0},
    {52, -2, 270.65, 59.002, Law::Power, 0},
    {61, -4, 252.65, 18.208, Law::Power, 0},
    {79, 0, 180.65, 1.03757, Law::Isothermal, 0},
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
constexpr int kLayerCount = int(std::size(kLayers));
static_assert(kLayerCount == 30, "the table has 30 layers");

constexpr double kLowestKm = -2.0006280412209203;
constexpr double kGravityKmScaled = 9806.65; // 9.80665 m/s² per metre, times 1000 per km
constexpr double kSpeedOfSoundFactor = 20.0468268704; // sqrt(1.4 · gas constant)
// Secant steps of the offset search are bounded: the density curve is smooth and monotonic, so
// a handful of steps settle; the bound only guards against absurd inputs.
constexpr int kMaxSecantSteps = 100;

double layerPressure(const Layer &layer, double deltaKm, double temperatureK)
{
    using AtmosphereConst::gasConstantJKgK;
    switch (layer.law) {
    case Law::Power:
        return layer.basePa
               * std::pow(1 + layer.gradientKKm * deltaKm / layer.baseK,
                          -kGravityKmScaled / (layer.gradientKKm * gasConstantJKgK));
    case Law::Isothermal:
        return layer.basePa * std::exp(-9.80665 * 1000 * deltaKm / (gasConstantJKgK * temperatureK));
    case Law::Upper:
        return layer.basePa
               * std::pow(1 + layer.gradientKKm * deltaKm / layer.baseK,
                          -kGravityKmScaled / (layer.upperGradient * gasConstantJKgK));
    case Law::None:
        break;
    }
    return 0;
}

} // namespace

AtmosphereSample atmosphereAt(double heightM)
{
    const double radius = AtmosphereConst::geopotentialRadiusM;
    double geopotentialKm = heightM * radius / (heightM + radius) / 1000;
    int index = 0;
    if (geopotentialKm < -2) {
        geopotentialKm = kLowestKm;
    } else {
        while (index + 1 < kLayerCount && geopotentialKm >= kLayers[index + 1].baseKm)
            ++index;
    }
    const Layer &layer = kLayers[index];
    const double deltaKm = geopotentialKm - layer.baseKm;

    AtmosphereSample air;
    air.temperatureK = layer.baseK + layer.gradientKKm * deltaKm;
    air.pressurePa = std::max(0.0, layerPressure(layer, deltaKm, air.temperatureK));
    air.densityKgM3 = air.pressurePa / AtmosphereConst::gasConstantJKgK / air.temperatureK;
    air.speedOfSoundMs = std::sqrt(air.temperatureK) * kSpeedOfSoundFactor;
    return air;
}

double modelDensity(double h)
{
    return 1
           / (0.816329267409428 + 7.89656837331484e-05 * h + 4.70772116155895e-09 * h * h
              + 1.53644444040785e-13 * h * h * h + 4.51715967589257e-18 * h * h * h * h
              + 1.63058118831337e-21 * h * h * h * h * h);
}

namespace {

// The secant search over 1 m steps for the height whose model density is the target; at least one
// step is taken, and the search ends once the step started within 0.5 % of the target.
double densityHeightM(double targetKgM3)
{
    double h = 0;
    for (int step = 0; step < kMaxSecantSteps; ++step) {
        const double c = modelDensity(h) - targetKgM3;
        h -= c / (modelDensity(h + 1) - targetKgM3 - c);
        if (!(c / targetKgM3 >= 0.005))
            break;
    }
    return h;
}

} // namespace

double DensityAltitude::offsetM(const LaunchConditions &conditions)
{
    if (conditions.barometerMmHg <= 0)
        return 0;
    if (m_valid && conditions.barometerMmHg == m_barometerMmHg
        && conditions.temperatureC == m_temperatureC
        && conditions.landingAltitudeM == m_landingAltitudeM)
        return m_offsetM;

    const double target = conditions.barometerMmHg * AtmosphereConst::pascalPerMmHg
                          / (conditions.temperatureC + 273.15) / AtmosphereConst::gasConstantJKgK;
    // A temperature at or below absolute zero measures nothing: the table is used unshifted.
    const bool measurable = std::isfinite(target) && target > 0;
    m_valid = true;
    m_barometerMmHg = conditions.barometerMmHg;
    m_temperatureC = conditions.temperatureC;
    m_landingAltitudeM = conditions.landingAltitudeM;
    m_offsetM = measurable ? densityHeightM(target) - conditions.landingAltitudeM : 0;
    return m_offsetM;
}

void updateAtmosphere(FlightBody &body, double densityAltitudeOffsetM)
{
    const AtmosphereSample air = atmosphereAt(altitudeOf(body.state.positionM) + densityAltitudeOffsetM);
    body.state.airTemperatureK = air.temperatureK;
    body.state.airPressurePa = air.pressurePa;
    body.state.airDensityKgM3 = air.densityKgM3;
    body.state.speedOfSoundMs = air.speedOfSoundMs;
}
