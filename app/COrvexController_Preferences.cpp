// COrvexController: the preferences dialog, and the program around it as the dialog sees it.

#include "app/COrvexController.h"

#include "app/HelpPages.h"
#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/ApplicationSettingsController.h"
#include "mainwindow/ApplicationSettingsHost.h"
#include "mainwindow/OrvexMainWindow.h"
#include "mainwindow/SimListColumnSet.h"
#include "render2d/CRender.h"
#include "results/CSimulationTable.h"
#include "view3d/RktRender3D.h"

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int kRefreshAll = 0x0FFFFFFF;

// The design, the column set of the simulation table the user worked in last, the help pages and
// the restart, for one run of the preferences.
class PreferencesHost : public ApplicationSettingsHost
{
public:
    // The table is taken now: while the dialog runs, the focus is in the dialog.
    explicit PreferencesHost(COrvexController &controller)
        : m_controller(controller)
        , m_recommendedMotors(controller.currentSimulationTable() == controller.mainWindow()->recommended_motors_list)
    {
    }

    CRocket *rocket() override { return m_controller.rocket(); }

    SimulationColumnSet *simulationColumns() override
    {
        if (!m_columns)
            m_columns = std::make_unique<SimListColumnSet>(m_recommendedMotors);
        return m_columns.get();
    }

    void showHelpPage(const QString &page) override { m_controller.showHelpPage(page); }

    void restartProgram() override
    {
        QzanPlatformServices::current()->exitEventLoop(0);
        const QString program = QCoreApplication::arguments().value(0);
        if (!startThisProgramAgain())
            QzanPromptService::current()->message(
                nullptr, QzanPromptService::Warning, QCoreApplication::translate("COrvexController", "Orvex"),
                QCoreApplication::translate("COrvexController", "Orvex could not be started again (%1). "
                                                                "Please start it yourself.")
                    .arg(program));
    }

private:
    COrvexController &m_controller;
    bool m_recommendedMotors;
    std::unique_ptr<SimListColumnSet> m_columns;
};

} // namespace

void COrvexController::showApplicationSettings()
{
    if (!m_mainWindow)
        return;
    // The tables' column widths and sort go into the settings before the dialog edits their columns.
    if (QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr) {
        for (CSimulationTable *table : {m_mainWindow->simulation_list, m_mainWindow->recommended_motors_list})
            table->saveSettings(settings);
    }
    PreferencesHost host(*this);
    ApplicationSettingsController preferences(host);
    if (preferences.exec(m_mainWindow.get()) != 1 || !theOrvexGlobal)
        return;
    m_render2D->setOptions(theOrvexGlobal->renderOptions);
    m_render2D->setUnits(theOrvexGlobal->lengthUnit, theOrvexGlobal->massUnit);
    m_view3D->setDisplayOptions(theOrvexGlobal->render3DOptions);
    m_view3D->refreshDisplayAttributes();
    theOrvexGlobal->reopenMaterialsDatabase();
    emit refresh(kRefreshAll);
}
