#pragma once

#include "simulation/LocationDataServer.h"

#include <QCoreApplication>

// The earth atmosphere of the layers of the U.S. Standard Atmosphere 1976 up to 84.852 km
// geopotential altitude (LayeredAtmosphere), anchored at the site: its temperature (raised to the
// virtual temperature when the humidity is above 0) and its pressure hold at the site's altitude.
// A site pressure of 0 means no barometer: the standard atmosphere itself.
class Earth : public LocationDataServer
{
    Q_DECLARE_TR_FUNCTIONS(Earth)

public:
    // Key "earth"; 15 °C and 1013.24762863023 hPa at sea level, dry air, latitude 0.
    Earth();
    ~Earth() override;

    // Above LayeredAtmosphere::kTopKm only altitude, geopotential altitude, gravity and base temperature (the site's
    // temperature, or virtual temperature, of the profile) change.
    void computeAtHeight(double heightM) override;

    // Temperature of moist air that gives dry air's density: the site temperature raised by the
    // water vapour of the relative humidity. The temperature itself when it cannot be computed.
    static double virtualTemperature(double temperatureC, double humidityPercent, double pressureHpa);
};
