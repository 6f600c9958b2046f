/*
 * Defines the virtual destructor, through which an implementation is destroyed by its base
 * pointer.
 */
#include "appstate/EngineUpdateSelector.h"

EngineUpdateSelector::~EngineUpdateSelector() = default;
