#pragma once

#include "model/CDesignSettings.h"

// The one application-wide object: the settings the design model reads (CDesignSettings) and the
// records of the subsystems above it. Reached through theOrvexGlobal, which the constructor sets
// and the destructor clears.
class COrvexGlobal : public CDesignSettings
{
public:
    COrvexGlobal();
    ~COrvexGlobal() override;
};

extern COrvexGlobal *theOrvexGlobal;
