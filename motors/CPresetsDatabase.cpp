/*
 * Adds no behaviour of its own to the base database.
 */
#include "motors/CPresetsDatabase.h"

CPresetsDatabase::CPresetsDatabase() = default;

CPresetsDatabase::~CPresetsDatabase() = default;
