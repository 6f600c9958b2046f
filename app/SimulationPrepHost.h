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

private:
    COrvexController &m_controller;
};
