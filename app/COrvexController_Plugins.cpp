// COrvexController: the script plug-ins' menu entries and their reports.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"

#include "app/CMenuPlugin.h"
#include "app/CPluginController.h"
#include "appstate/OrvexConstants.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/OrvexMainWindow.h"
#include "results/CSimulationTable.h"
#include "results/CTextReportController.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMenu>

namespace {

// Where a plug-in's entry goes: the first row whose menu and sub-menu fit (a null sub-menu fits any).
struct PluginMenuRule
{
    // The rows refer to strings held elsewhere and copy none, so those strings must live as long
    // as the table.
    const QString &menu;
    const QString *subMenu;
    const char *objectName;
};

// Its address is not null, so a row that points here fits only plug-ins with an empty sub-menu,
// whereas a null pointer fits any sub-menu.
const QString kNoSubMenu;

// For example, a File plug-in with the MenuExport sub-menu stops at the third row and gets
// menuExport; with an empty sub-menu it passes that row and gets fileMenu; with any other sub-menu
// it fits no row.
const PluginMenuRule kPluginMenus[] = {
    {OrvexText::MenuRocket, nullptr, "menuRocket"},
    {OrvexText::MenuSimulation, nullptr, "menuSimulation"},
    {OrvexText::MenuFile, &OrvexText::MenuExport, "menuExport"},
    {OrvexText::MenuFile, &kNoSubMenu, "fileMenu"},
    {OrvexText::MenuHelp, nullptr, "menuHelp"},
};

// The menus whose chosen entries reach menuPluginSelected.
const char *const kPluginMenuNames[] = {"menuRocket", "menuSimulation", "menuExport", "fileMenu", "menuHelp"};

} // namespace

// Does its work once: an existing plug-in controller ends the call, which also keeps the menus
// from being connected twice and the entries from being added twice.
void COrvexController::loadPluginMenus()
{
    if (m_pluginController || !m_mainWindow)
        return;
    m_pluginController = std::make_unique<CPluginController>();
    m_pluginController->setMainController(this);
    m_pluginController->loadPlugins();
    const QList<CMenuPlugin *> plugins = m_pluginController->plugins();
    if (plugins.isEmpty())
        return;
    for (const char *name : kPluginMenuNames) {
        // The signal comes for every entry of the menu, the program's own included, so the slot
        // has to sort out those that are not plug-ins.
        if (auto *menu = m_mainWindow->findChild<QMenu *>(QLatin1String(name)))
            connect(menu, &QMenu::triggered, this, &COrvexController::menuPluginSelected);
    }
    for (CMenuPlugin *plugin : plugins)
        plugin->addToMenu(pluginMenu(*plugin));
}

// Gives null when no row fits, and also when the main window has no menu of the row's object name;
// the result goes to addToMenu either way.
QMenu *COrvexController::pluginMenu(const CMenuPlugin &plugin) const
{
    for (const PluginMenuRule &rule : kPluginMenus) {
        if (plugin.menu() == rule.menu && (!rule.subMenu || plugin.subMenu() == *rule.subMenu))
            return m_mainWindow->findChild<QMenu *>(QLatin1String(rule.objectName));
    }
    return nullptr;
}

void COrvexController::menuPluginSelected(QAction *pAction)
{
    // A plug-in's entry carries its identifier as a string in the action's data; entries with
    // other data or none are ignored.
    if (!pAction || !m_pluginController || pAction->data().type() != QVariant::String)
        return;
    CMenuPlugin *plugin = m_pluginController->findPlugin(pAction->data().toString());
    if (!plugin || !plugin->isReport())
        return;
    qDebug("MenuPlugin triggered UUID:%s %s", qPrintable(plugin->uuid()), qPrintable(plugin->shortTitle()));

    // Nothing of an earlier run is kept: the simulations and parts it named may be gone.
    m_pluginController->clearRunState();
    if (plugin->menu() == OrvexText::MenuSimulation) {
        CSimulationTable *table = currentSimulationTable();
        // Without a current table the count is 0, which leads to the prompt to select a
        // simulation. The selection belongs to the plug-in controller, which runPluginReport later
        // hands to the plug-in.
        const int count = table ? table->selectedSimulations(m_pluginController->selectedSimulations()) : 0;
        // With three simulations selected, a SourceSingle plug-in is refused and one with another
        // source runs; with one selected, both run.
        if (count > 1 && plugin->sourceSelect() == OrvexText::SourceSingle) {
            QzanPromptService::current()->message(
                nullptr, QzanPromptService::Warning, translated("Orvex"),
                translated("You can only generate this report for one simulation at a time."));
            return;
        }
        if (count == 0) {
            QzanPromptService::current()->message(
                nullptr, QzanPromptService::Warning, translated("Orvex"),
                translated("Please select the simulation that you wish to report on.\n"
                           "Click on the Flight simulations tab, and then on a simulation."));
            return;
        }
        runPluginReport(*plugin);
    } else if (plugin->menu() == OrvexText::MenuRocket) {
        // A rocket report needs no simulation, so it runs without looking at the selection.
        runPluginReport(*plugin);
    }
}

void COrvexController::runPluginReport(CMenuPlugin &plugin)
{
    CTextReportController viewer(m_mainWindow.get(), "CTRPT", true);
    viewer.dialog->setWindowTitle(translated("Orvex - %1").arg(plugin.shortTitle()));
    QString text;
    // The error line is added behind whatever text the plug-in had already produced, and the
    // viewer opens with both.
    if (!plugin.runReport(m_pluginController.get(), text))
        text += translated("Error creating report content:");
    // The plug-in's declared format decides how the text is shown, the error line included; any
    // format but HTML is shown as plain text.
    if (plugin.reportFormat() == OrvexText::FormatHTML)
        viewer.setReportHtml(text);
    else
        viewer.setReportText(text);
    viewer.exec();
}
