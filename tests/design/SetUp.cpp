/*
 * Registers the component and simulation classes as test set-up steps.
 */
#include "common/TestMain.h"
#include "components/ComponentClasses.h"
#include "simulation/SimulationClasses.h"

ORVEX_TEST_SETUP(registerComponentClasses)
ORVEX_TEST_SETUP(registerSimulationClasses)
