/*
 * Keeps the launch-site conditions that a derived server computes its air from. setSiteConditions
 * passes its values through the virtual setters, so an override of one also sees them, and each
 * setter refreshes a value together with its converted twin.
 */
#include "simulation/LocationDataServer.h"

namespace {

constexpr double kPascalsPerMmHg = 133.322;
constexpr double kKelvinOffset = 273.15;
constexpr double kRadiansPerDegree = 0.017453292522222223;
constexpr double kHectopascalsPerPascal = 0.01;

} // namespace

LocationDataServer::LocationDataServer() = default;

LocationDataServer::~LocationDataServer() = default;

void LocationDataServer::initializeServer()
{
}

void LocationDataServer::setSiteConditions(double latitudeDeg, double siteAltitudeM, double temperatureC,
                                           double pressureMmHg, double humidityPercent)
{
    m_siteAltitudeM = siteAltitudeM;
    setLatitude(latitudeDeg);
    setTemperature(temperatureC);
    // setPressure expects pascals: 760 mm Hg becomes 760 × 133.322 = 101324.72 Pa, which it also
    // keeps as 1013.2472 hPa.
    setPressure(pressureMmHg * kPascalsPerMmHg);
    setHumidity(humidityPercent);
}

void LocationDataServer::setLatitude(double latitudeDeg)
{
    m_latitudeDeg = latitudeDeg;
    m_latitudeRad = latitudeDeg * kRadiansPerDegree;
}

void LocationDataServer::setHumidity(double humidityPercent)
{
    m_humidityPercent = humidityPercent;
}

void LocationDataServer::setTemperature(double temperatureC)
{
    m_siteTemperatureC = temperatureC;
    m_siteTemperatureK = temperatureC + kKelvinOffset;
}

void LocationDataServer::setPressure(double pressurePa)
{
    m_sitePressurePa = pressurePa;
    m_sitePressureHpa = pressurePa * kHectopascalsPerPascal;
}

// Leaves the computed air at its initial zeros, so density() is 0 unless a derived class overrides
// this.
void LocationDataServer::computeAtHeight(double)
{
}
