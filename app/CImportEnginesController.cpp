#include "app/CImportEnginesController.h"

#include "motors/CEngineDatabase.h"

#include <QCoreApplication>

CImportEnginesController::CImportEnginesController() : CImportFilesController(EngineFiles)
{
}

QString CImportEnginesController::rejectionReason(const QString &path) const
{
    CEngineDatabase motors;
    motors.setFileName(path);
    const bool loaded = motors.load(false);
    if (!motors.lastError().isEmpty())
        return motors.lastError();
    if (!loaded || motors.engineCount() == 0)
        return QCoreApplication::translate("CImportFilesController", "The file holds no engine.");
    return QString();
}
