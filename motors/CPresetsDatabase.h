#pragma once

#include "motors/COXDatabase.h"

// Named presets of launch sites, wind tables or uncertainty sets: field 0 the preset's name,
// field 1 its "|"-separated text.
class CPresetsDatabase : public COXDatabase
{
public:
    CPresetsDatabase();
    ~CPresetsDatabase() override;
};
