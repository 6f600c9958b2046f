#include "common/TestMain.h"
#include "components/ComponentClasses.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/SimulationClasses.h"

namespace {
void registerEngine()
{
    registerFlightEngine();
}
} // namespace

// The designs these tests fly hold components and simulations, flown by this library's engine.
ORVEX_TEST_SETUP(registerComponentClasses)
ORVEX_TEST_SETUP(registerSimulationClasses)
ORVEX_TEST_SETUP(registerEngine)
