// COrvexController: the preferences, design qualification and update check commands.

#include "app/COrvexController.h"

void COrvexController::showApplicationSettings()
{
    commandNotAvailable();
}

// Qualifying a design has no steps of its own.
void COrvexController::qualifyRocketDesign()
{
}

void COrvexController::helpCheckForUpdates()
{
    runUpdateCheck(QString(), false);
}
