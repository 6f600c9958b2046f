#include "common/TestMain.h"
#include "components/ComponentClasses.h"
#include "simulation/SimulationClasses.h"

// The settings read and write designs' simulations, which hold components.
ORVEX_TEST_SETUP(registerComponentClasses)
ORVEX_TEST_SETUP(registerSimulationClasses)
