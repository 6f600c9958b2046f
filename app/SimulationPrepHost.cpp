/*
 * Passes each request of the simulation set-up straight on to the main controller. Nothing is
 * cached, so every answer reflects the controller's window and document at the moment of the call.
 */
#include "app/SimulationPrepHost.h"

#include "app/COrvexController.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/COrvexDoc.h"

SimulationPrepHost::SimulationPrepHost(COrvexController &controller)
    : m_controller(controller)
{
}

QWidget *SimulationPrepHost::mainWindow()
{
    return m_controller.mainWindow();
}

CRocket *SimulationPrepHost::rocket()
{
    // Without a document there is no rocket to refer to, so callers must be ready for null.
    return m_controller.document() ? &m_controller.document()->rocket() : nullptr;
}

void SimulationPrepHost::forceRefresh(int mask)
{
    m_controller.forceRefresh(mask);
}

void SimulationPrepHost::showHelpPage(const QString &topic)
{
    m_controller.showHelpPage(topic);
}

COrvexDoc *SimulationPrepHost::document()
{
    return m_controller.document();
}

int SimulationPrepHost::runSimulations(const QList<CSimulation *> &simulations, QWidget *parent, const QString &title)
{
    return m_controller.runSimulations(simulations, parent, title);
}

void SimulationPrepHost::showRecommendedMotors(const QList<CSimulation *> &simulations)
{
    m_controller.showRecommendedMotors(simulations);
}
