/*
 * Lets the simulation set-up reach the window, the document, simulation runs and help through
 * virtual calls, without depending on the controller class.
 */
#pragma once

#include "simsetup/CSimulationPrepHost.h"

class COrvexController;

// The main controller's services to the simulation set-up.
class SimulationPrepHost : public CSimulationPrepHost
{
public:
    explicit SimulationPrepHost(COrvexController &controller);

    QWidget *mainWindow() override;
    CRocket *rocket() override;
    void forceRefresh(int mask) override;
    void showHelpPage(const QString &topic) override;
    COrvexDoc *document() override;
    int runSimulations(const QList<CSimulation *> &simulations, QWidget *parent, const QString &title) override;
    void showRecommendedMotors(const QList<CSimulation *> &simulations) override;

private:
    // Not owned: the controller must outlive this object.
    COrvexController &m_controller;
};
