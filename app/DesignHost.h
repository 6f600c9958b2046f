#pragma once

#include "design/CRocketDesignHost.h"

class COrvexController;

// The main controller as the design pages and the component editors see it.
class DesignHost : public CRocketDesignHost
{
public:
    explicit DesignHost(COrvexController &controller);

    void forceRefresh(int nMask) override;
    void showHelpPage(const QString &topic) override;
    QWidget *mainWindow() override;
    void leave3DViewForEditor() override;
    void restore3DViewAfterEditor() override;
    QObject *refreshSource() override;
    void editLighting() override;
    void partDeleted() override;
    void designCommandStarted() override;
    void designCommandEnded() override;

private:
    COrvexController &m_controller;
};
