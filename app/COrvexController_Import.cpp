// COrvexController: the File menu's imports of motor and database files and the reload of the motors.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"

#include "app/CImportEnginesController.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "dbtools/CEngineDatabaseSelectorController.h"
#include "dbtools/COXDatabaseImportController.h"
#include "dbtools/COXDbMerger.h"
#include "mainwindow/OrvexMainWindow.h"
#include "motors/CEngineDatabase.h"

// Brings motor files and database records into the program and makes it take up changed motors.
// Importing motor files leads on to the reload when at least one file came in, and the reload can
// also be started by itself. The reload lets the user choose in a selector dialog, reads the
// motors again, reports files that could not be read and then refreshes. The database merge is a
// separate path that takes its folders from theOrvexGlobal and ends with a report of the results.
void COrvexController::fileImportEngineFiles()
{
    if (refuseWhileBusy()
        || refusedWhileEditing(m_designController.get(), m_mainWindow.get(), QzanPromptService::Warning,
                               "You cannot import engine files while a component is being edited.\nPlease close "
                               "the component editor and then try again."))
        return;
    CImportEnginesController import;
    if (import.importFiles(m_mainWindow.get()) > 0)
        fileReloadEngines();
}

void COrvexController::fileReloadEngines()
{
    // The tests run left to right, so a busy program is refused before the editing test is made.
    // They are repeated here because the reload is also entered without an import before it.
    if (refuseWhileBusy()
        || refusedWhileEditing(m_designController.get(), m_mainWindow.get(), QzanPromptService::Information,
                               "You cannot reload the engine database while a component is being edited.\nPlease "
                               "close the component editor and then try again."))
        return;
    CEngineDatabaseSelectorController selector;
    // Only a result of 1 goes on; with any other the motors stay loaded as they are and no refresh
    // is sent.
    if (selector.execDialog(m_mainWindow.get()) != 1)
        return;
    if (theOrvexGlobal) {
        theOrvexGlobal->reloadEngines();
        // This has to follow reloadEngines, because it reads the list of failed files from the
        // engine database.
        reportUnreadMotorFiles();
    }
    forceRefresh(OX::Refresh_All);
}

// Uses theOrvexGlobal without a test, so a caller must have made sure that it exists, as the
// reload does. Without an engine database or failed files it returns with no message.
void COrvexController::reportUnreadMotorFiles()
{
    const CEngineDatabase *motors = theOrvexGlobal->engineDatabase();
    if (!motors || motors->failedFiles().isEmpty())
        return;
    // A file that is no motor file does not stay selected, nor is it selected again at the next reload.
    theOrvexGlobal->unselectEngineFiles(motors->failedFiles());
    QzanPromptService::current()->message(
        m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
        translated("These engine files could not be read and are no longer selected:\n\n") + motors->lastError());
}

void COrvexController::fileImportDatabaseFiles()
{
    if (!theOrvexGlobal)
        return;
    QString filter;
    // These are the dialog's starting values: no manufacturer filter, and new records only. Both
    // variables go on to the merger once the dialog is accepted.
    bool onlyNewMaterials = true;
    COXDatabaseImportController import;
    if (!import.execDialog(m_mainWindow.get(), theOrvexGlobal->mergeFromPath, theOrvexGlobal->mergeToPath, filter,
                           onlyNewMaterials))
        return;
    COXDbMerger merger(m_mainWindow.get());
    // Folders, filter and record choice are all set before mergeImportFiles, which does the work
    // with them.
    merger.setFolders(theOrvexGlobal->mergeFromPath, theOrvexGlobal->mergeToPath);
    merger.setManufacturerFilter(filter, false);
    merger.setOnlyNewRecords(onlyNewMaterials);
    merger.mergeImportFiles(false);
    QzanPromptService::current()->document(m_mainWindow.get(), QzanPromptService::Information,
                                           translated("Orvex database merge"), merger.mergeResultsHtml());
}
