#pragma once

#include "app/COrvexController.h"
#include "appstate/COrvexGlobal.h"
#include "common/RecordingPlatform.h"
#include "common/ScriptedPrompts.h"
#include "BuiltProgram.h"
#include "common/TestMain.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/COrvexDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>

// A controller whose update check answers what the test sets, counting the checks.
class ScriptedUpdateController : public COrvexController
{
public:
    using COrvexController::UpdateCheck;
    using COrvexController::autoUpdateCheck;
    using COrvexController::autoDatabaseUpdate;

    UpdateCheck nextUpdateCheck = UpdateCheck::NotChecked;
    QString nextInstaller;
    int updateChecks = 0;
    bool realUpdateCheck = false; // the program's own check instead of the scripted one

protected:
    UpdateCheck checkForUpdates(QString &installerPath, QString &failure) override
    {
        ++updateChecks;
        if (realUpdateCheck)
            return COrvexController::checkForUpdates(installerPath, failure);
        installerPath = nextInstaller;
        return nextUpdateCheck;
    }
};

// The application-wide object with the test's folders, scripted prompts, recorded platform services
// and an initialised controller; the fixtures of a test executable share its settings file.
struct ControllerFixture
{
    ControllerFixture() { startGlobal(); }

    void startGlobal()
    {
        global = std::make_unique<COrvexGlobal>();
        global->resolvePaths();
#ifdef ORVEX_PROGRAM
        // The built program's folder, with the installation's data beside it.
        global->installRoot = builtProgramFolder();
#endif
        QDir().mkpath(global->userDataFolder);
    }
    QString settingsPath() const { return global->userDataFolder + QStringLiteral("OrvexSettings.dat"); }
    void removeSettings() { QFile::remove(settingsPath()); }

    ScriptedUpdateController &start()
    {
        controller = std::make_unique<ScriptedUpdateController>();
        controller->initialise();
        switchOffStartUpUpdates();
        return *controller;
    }
    // The start-up database merge and motor update have tests of their own; elsewhere they would ask
    // their first-start questions. The update check gets an address (the default names no server), so
    // that the scripted check runs.
    void switchOffStartUpUpdates()
    {
        global->enableAutoDatabaseUpdate = false;
        global->aeu_tcoEnableAutoEngineUpdateCheck = false;
        global->updateDownloadURL = QStringLiteral("127.0.0.1:9");
    }

    OrvexMainWindow &window() { return *controller->mainWindow(); }
    CRocket &rocket() { return *controller->rocket(); }

    static QString design(const QString &name)
    {
        return QFileInfo(QStringLiteral(ORVEX_TEST_DATA "/designs/") + name).absoluteFilePath();
    }

    ScriptedPrompts prompts;
    RecordingPlatform platform;
    std::unique_ptr<COrvexGlobal> global;
    std::unique_ptr<ScriptedUpdateController> controller;

    ~ControllerFixture()
    {
        controller.reset();
        global.reset();
    }
};
