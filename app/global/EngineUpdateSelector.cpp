/*
 * Defines the selector's destructor out of line, in this one place.
 */
#include "app/global/EngineUpdateSelector.h"

EngineUpdateSelector::~EngineUpdateSelector() = default;
