#include "app/COrvexController.h"
#include "common/TestMain.h"
#include "components/ComponentClasses.h"
#include "simulation/SimulationClasses.h"

// The drawings are made of designs that hold components; the main window's designs hold simulations.
ORVEX_TEST_SETUP(registerComponentClasses)
ORVEX_TEST_SETUP(registerSimulationClasses)

namespace {
// The main window's tests open their designs at once: no start-up runs later in their middle.
void holdTheDelayedStartup()
{
    COrvexController::setDelayedStartup(false);
}
} // namespace

ORVEX_TEST_SETUP(holdTheDelayedStartup)
