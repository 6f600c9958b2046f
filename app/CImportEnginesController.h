#pragma once

#include "app/CImportFilesController.h"

// The import of motor files (".eng", ".oxe") from "DataImport" into the "Data" folder, where the
// motor collection finds them.
class CImportEnginesController : public CImportFilesController
{
public:
    CImportEnginesController();
};
