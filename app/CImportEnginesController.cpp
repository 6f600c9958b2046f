#include "app/CImportEnginesController.h"

CImportEnginesController::CImportEnginesController() : CImportFilesController(EngineFiles)
{
}
