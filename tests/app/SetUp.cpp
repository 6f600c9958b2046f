/*
 * Hands the test program three set-up steps: registering component classes, registering simulation
 * classes and switching off the delayed start-up.
 */
#include "app/COrvexController.h"
#include "common/TestMain.h"
#include "components/ComponentClasses.h"
#include "simulation/SimulationClasses.h"

ORVEX_TEST_SETUP(registerComponentClasses)
ORVEX_TEST_SETUP(registerSimulationClasses)

namespace {
// The tests run the start-up themselves.
void holdTheDelayedStartup()
{
    COrvexController::setDelayedStartup(false);
}
} // namespace

ORVEX_TEST_SETUP(holdTheDelayedStartup)
