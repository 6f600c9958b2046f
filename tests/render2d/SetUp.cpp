#include "common/TestMain.h"
#include "components/ComponentClasses.h"
#include "simulation/SimulationClasses.h"

// The drawings are made of designs that hold components and simulations.
ORVEX_TEST_SETUP(registerComponentClasses)
ORVEX_TEST_SETUP(registerSimulationClasses)
