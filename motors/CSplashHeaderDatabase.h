#pragma once

#include "motors/COXDatabase.h"

// The run-series header of a simulation's landing-point tables: one record when the perturbed runs start.
class CSplashHeaderDatabase : public COXDatabase
{
public:
    enum Field : int {
        LocalDateField = 0,
        UtcField = 1,
        EngineLoadoutField = 2,
        RunCountField = 3,
        DesignFileField = 4,
    };

    CSplashHeaderDatabase();
    ~CSplashHeaderDatabase() override;

    // Creates the file with the column titles as its header line.
    bool create() override;
};
