// COrvexController: design qualification and update check commands.

#include "app/COrvexController.h"

// Qualifying a design has no steps of its own.
void COrvexController::qualifyRocketDesign()
{
}

void COrvexController::helpCheckForUpdates()
{
    runUpdateCheck(QString(), false);
}
