// COrvexController: the commands whose dialogs and tools come with later parts of the program.
// Until then each tells the user that it is not available.

#include "app/COrvexController.h"

void COrvexController::fileExport2DModel()
{
    commandNotAvailable();
}

void COrvexController::fileExport2DModelRealScale()
{
    commandNotAvailable();
}

void COrvexController::fileExport2DImage()
{
    commandNotAvailable();
}

void COrvexController::fileExport3DModel()
{
    commandNotAvailable();
}

void COrvexController::fileExport3DImage()
{
    commandNotAvailable();
}

void COrvexController::fileExportSimulationData()
{
    commandNotAvailable();
}

void COrvexController::fileImportDatabaseFiles()
{
    commandNotAvailable();
}

void COrvexController::fileImportEngineFiles()
{
    commandNotAvailable();
}

void COrvexController::filePrint()
{
    commandNotAvailable();
}

void COrvexController::filePrinterSetup()
{
    commandNotAvailable();
}

void COrvexController::fileReloadEngines()
{
    commandNotAvailable();
}

void COrvexController::editCopy()
{
    commandNotAvailable();
}

void COrvexController::editCut()
{
    commandNotAvailable();
}

void COrvexController::editPaste()
{
    commandNotAvailable();
}

void COrvexController::editLighting()
{
    commandNotAvailable();
}

void COrvexController::prepareNewSimulation()
{
    commandNotAvailable();
}

void COrvexController::editSelectedSimulation()
{
    commandNotAvailable();
}

void COrvexController::loadSelectedSimulationEngines()
{
    commandNotAvailable();
}

void COrvexController::runSelectedSimulation()
{
    commandNotAvailable();
}

void COrvexController::runAllSimulations()
{
    commandNotAvailable();
}

void COrvexController::simulationPlotSelect()
{
    commandNotAvailable();
}

void COrvexController::simulationPlotLandingSelect()
{
    commandNotAvailable();
}

void COrvexController::simulationFlightProfile()
{
    commandNotAvailable();
}

void COrvexController::simulationDetailsReport()
{
    commandNotAvailable();
}

void COrvexController::simulationOptimalMass()
{
    commandNotAvailable();
}

void COrvexController::simulationLaunch()
{
    commandNotAvailable();
}

void COrvexController::simulationDeleteSelected()
{
    commandNotAvailable();
}

void COrvexController::rocketPartsListReport()
{
    commandNotAvailable();
}

void COrvexController::ejectionChargeCalculatorDlg()
{
    commandNotAvailable();
}

void COrvexController::rocketStabilityPlot()
{
    commandNotAvailable();
}

void COrvexController::rocketMaterialsEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketBodyTubeDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketNoseConeDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketTransitionDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketTubeFinDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketFinDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketRingTailDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketStreamersDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketParachuteDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketEngineBlockDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketBulkheadDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketCenteringRingDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketSleevesDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketTubeCouplerDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketLaunchLugDBEdit()
{
    commandNotAvailable();
}

void COrvexController::rocketCDAnalysis()
{
    commandNotAvailable();
}

void COrvexController::rocketUnloadEngines()
{
    commandNotAvailable();
}

void COrvexController::rocketReloadEngines()
{
    commandNotAvailable();
}

void COrvexController::rocketScaleByScaleFactor()
{
    commandNotAvailable();
}

void COrvexController::rocketScaleByBodyTubes()
{
    commandNotAvailable();
}

void COrvexController::rocketGuideSettings()
{
    commandNotAvailable();
}

void COrvexController::tutorialVideos()
{
    commandNotAvailable();
}

void COrvexController::helpAbout()
{
    commandNotAvailable();
}

void COrvexController::helpContents()
{
    commandNotAvailable();
}

void COrvexController::helpIndex()
{
    commandNotAvailable();
}

void COrvexController::simDoubleClick(int)
{
    commandNotAvailable();
}

void COrvexController::simContextMenuSelection(int)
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
