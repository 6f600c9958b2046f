#pragma once

#include "DisplayListColumns.h"
#include "appstate/COrvexGlobal.h"
#include "common/ModalDriver.h"
#include "common/ScriptedPrompts.h"
#include "mainwindow/ApplicationSettingsController.h"
#include "mainwindow/ApplicationSettingsHost.h"
#include "mainwindow/applicationSettingsDlg.h"
#include "model/CRocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// An application-wide object that records the forced motor updates instead of running them.
class RecordingGlobal : public COrvexGlobal
{
public:
    void autoEngineUpdate() override { forcedUpdates.append(forceEngineUpdate); }

    QList<bool> forcedUpdates;
};

// The program around the preferences: a design, a column set over the settings' display list, and
// records of the help pages and restarts asked for.
class FakeSettingsHost : public ApplicationSettingsHost
{
public:
    CRocket *rocket() override { return &design; }
    SimulationColumnSet *simulationColumns() override { return columns.get(); }
    void showHelpPage(const QString &page) override { helpPages.append(page); }
    void restartProgram() override { ++restarts; }

    CRocket design;
    std::unique_ptr<DisplayListColumns> columns;
    QStringList helpPages;
    int restarts = 0;
};

// Columns "Column 0" ... "Column 28", second names "C0" ... "C28".
inline QVector<DisplayListColumns::Column> testColumns()
{
    QVector<DisplayListColumns::Column> columns;
    for (int i = 0; i < 29; ++i)
        columns.append({QStringLiteral("Column %1").arg(i), QStringLiteral("C%1").arg(i)});
    return columns;
}

// A global with every default of a first start, its user data folder and install root in a fresh
// folder, a host with the simulation list's columns, and scripted prompts.
struct PreferencesFixture
{
    QTemporaryDir folder{QDir::tempPath() + "/orvex-preferences-XXXXXX"};
    std::unique_ptr<RecordingGlobal> global = std::make_unique<RecordingGlobal>();
    FakeSettingsHost host;
    ScriptedPrompts prompts;

    PreferencesFixture()
    {
        global->userDataFolder = folder.path() + "/user/";
        global->installRoot = folder.path() + "/install/";
        QDir().mkpath(global->userDataFolder);
        global->setSettingsFile("OrvexSettings.dat");
        global->readSettings();
        host.columns = std::make_unique<DisplayListColumns>(testColumns(), &global->simDisplayList);
    }

    QString settingsPath() const { return global->userDataFolder + "OrvexSettings.dat"; }

    // Runs the dialog of a new controller; act works in the shown dialog and ends it (the dialog is
    // cancelled when act leaves it open). The dialog's result.
    int run(const std::function<void(ApplicationSettingsController &, applicationSettingsDlg &)> &act)
    {
        ApplicationSettingsController controller(host);
        ModalDriver driver([&](QDialog &) { act(controller, *controller.dialog()); });
        return controller.exec(nullptr);
    }
};
