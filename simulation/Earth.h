#pragma once

#include "simulation/LocationDataServer.h"

#include <QCoreApplication>

// The standard earth atmosphere (U.S. Standard Atmosphere 1976 up to 84.852 km geopotential
// altitude). The site's temperature and pressure are the sea-level values of the lowest layer,
// raised to the virtual temperature when the humidity is not 0; the upper layers keep the
// standard's temperatures and its pressure ratios, scaled by the site pressure.
class Earth : public LocationDataServer
{
    Q_DECLARE_TR_FUNCTIONS(Earth)

public:
    // Top of the layers, km geopotential altitude.
    static constexpr double kTopKm = 84.852;

    // Key "earth"; 15 °C and 1013.24762863023 hPa at sea level, dry air, latitude 0.
    Earth();
    ~Earth() override;

    // Above kTopKm only altitude, geopotential altitude, gravity and base temperature change.
    void computeAtHeight(double heightM) override;

    // Temperature of moist air that gives dry air's density: the site temperature raised by the
    // water vapour of the relative humidity. The temperature itself when it cannot be computed.
    static double virtualTemperature(double temperatureC, double humidityPercent, double pressureHpa);
};
