#pragma once

#include "motors/COXDatabase.h"

// The landing pattern of one stage: one record per run with the landing point and the run's
// perturbations; the perturbation fields are empty for the nominal run.
class CSplashPatternDatabase : public COXDatabase
{
public:
    enum Field : int {
        LongitudeField = 0,
        LatitudeField = 1,
        DistanceField = 2,
        HeadingField = 3,
        MassErrorField = 4,
        IxyErrorField = 5,
        IyyErrorField = 6,
        IxxErrorField = 7,
        CgOffsetField = 8,
        CaErrorField = 9,
        CnErrorField = 10,
        CpOffsetField = 11,
        EnginesField = 12,
        FinsField = 13,
        RecoveryField = 14,
    };

    // A run's landing point: longitude and latitude (degrees), distance from the launch point (m)
    // and heading from it (degrees).
    struct LandingPoint
    {
        double longitudeDeg = 0;
        double latitudeDeg = 0;
        double distanceM = 0;
        double headingDeg = 0;
    };

    // The landing point of the record the database read last (split into fields); false when the
    // run has none: a body that did not come down leaves the four fields empty.
    static bool landingPointOf(const COXDatabase &database, LandingPoint &point);

    CSplashPatternDatabase();
    ~CSplashPatternDatabase() override;

    // Creates the file with the column titles as its header line.
    bool create() override;
};
