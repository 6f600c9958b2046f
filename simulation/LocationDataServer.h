#pragma once

#include "simulation/oxsitesLocation.h"

// The air at and above a launch site. Loaded with the site conditions, asked to compute the state
// of the air at a height above the site, then read: density, pressure, temperature, speed of sound
// and viscosities of the last computation, in SI and in imperial units. This base computes
// nothing; Earth does.
class LocationDataServer : public oxsitesLocation
{
public:
    LocationDataServer();
    ~LocationDataServer() override;

    // Called by the factory on every new server.
    virtual void initializeServer();
    // The site conditions; the barometer in mm Hg, the temperature in °C, both taken at sea level.
    virtual void setSiteConditions(double latitudeDeg, double siteAltitudeM, double temperatureC, double pressureMmHg,
                                   double humidityPercent);
    virtual void setLatitude(double latitudeDeg);
    virtual void setHumidity(double humidityPercent);
    virtual void setTemperature(double temperatureC);
    // Pascals, unlike the barometer of setSiteConditions.
    virtual void setPressure(double pressurePa);
    // The state of the air at this height above the site.
    virtual void computeAtHeight(double heightM);

    virtual double geopotentialAltitude() const { return m_geopotentialAltitudeKm; } // km
    virtual double density() const { return m_densityKgM3; }                            // kg/m³
    virtual double pressure() const { return m_pressurePa; }                            // Pa
    virtual double dynamicViscosity() const { return m_dynamicViscosityPaS; }           // Pa·s
    virtual double speedOfSound() const { return m_speedOfSoundMs; }                     // m/s
    virtual double gravity() const { return m_gravityMs2; }                              // m/s²
    virtual double temperature() const { return m_temperatureK; }                       // K
    virtual double densityImperial() const { return m_densitySlugFt3; }                  // slug/ft³
    virtual double speedOfSoundImperial() const { return m_speedOfSoundFtS; }            // ft/s
    virtual double dynamicViscosityImperial() const { return m_dynamicViscosityLbSFt2; } // lb·s/ft²
    virtual double kinematicViscosityImperial() const { return m_kinematicViscosityFt2S; } // ft²/s

    double siteAltitude() const { return m_siteAltitudeM; }
    double siteTemperature() const { return m_siteTemperatureC; }
    double siteTemperatureK() const { return m_siteTemperatureK; }
    double sitePressure() const { return m_sitePressurePa; }
    double sitePressureHpa() const { return m_sitePressureHpa; }
    double humidity() const { return m_humidityPercent; }
    double latitude() const { return m_latitudeDeg; }
    double latitudeRad() const { return m_latitudeRad; }
    // Above sea level, of the last computation.
    double altitude() const { return m_altitudeM; }
    // Temperature at the bottom of the lowest layer in the last computation.
    double baseTemperature() const { return m_baseTemperatureK; }

protected:
    double m_siteAltitudeM = 0;
    double m_siteTemperatureC = 0;
    double m_sitePressurePa = 0;
    double m_humidityPercent = 0;
    double m_latitudeDeg = 0;
    double m_siteTemperatureK = 0;
    double m_latitudeRad = 0;
    double m_sitePressureHpa = 0;
    double m_altitudeM = 0;
    double m_geopotentialAltitudeKm = 0;
    double m_gravityMs2 = 0;
    double m_temperatureK = 0;
    double m_baseTemperatureK = 0;
    double m_densityKgM3 = 0;
    double m_densitySlugFt3 = 0;
    double m_speedOfSoundMs = 0;
    double m_speedOfSoundFtS = 0;
    double m_dynamicViscosityPaS = 0;
    double m_dynamicViscosityLbSFt2 = 0;
    double m_kinematicViscosityFt2S = 0;
    double m_pressurePa = 0;
};
