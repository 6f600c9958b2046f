#include "common/TestMain.h"
#include "components/ComponentClasses.h"
#include "simulation/SimulationClasses.h"

// The designs these tests build and read hold components and simulations.
ORVEX_TEST_SETUP(registerComponentClasses)
ORVEX_TEST_SETUP(registerSimulationClasses)
