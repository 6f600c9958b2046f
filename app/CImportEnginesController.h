#pragma once

#include "app/CImportFilesController.h"

// The import of motor files of every format read from "DataImport" into the "Data" folder, where the
// motor collection finds them. A file the motor reader cannot read, or that holds no motor, is not
// copied.
class CImportEnginesController : public CImportFilesController
{
public:
    CImportEnginesController();

protected:
    QString rejectionReason(const QString &path) const override;
};
