#pragma once

#include "motors/COXDatabase.h"

// The per-run launch-site table of a simulation's landing points: one record per run, nominal run
// first; the perturbation fields are empty for the nominal run.
class CSplashPatternSiteDatabase : public COXDatabase
{
public:
    enum Field : int {
        ApogeeField = 0,
        TimeToApogeeField = 1,
        LandingVelocityField = 2,
        MaxVelocityField = 3,
        MaxAccelerationField = 4,
        AzimuthErrorField = 5,
        ElevationErrorField = 6,
        WindErrorField = 7,
    };

    CSplashPatternSiteDatabase();
    ~CSplashPatternSiteDatabase() override;

    // Creates the file with the column titles as its header line.
    bool create() override;
};
