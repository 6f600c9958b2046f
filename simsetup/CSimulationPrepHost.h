#pragma once

#include <QString>

class CRocket;
class QWidget;

// What the simulation set-up needs of the application: served by the main controller, replaced by
// a recording double in tests.
class CSimulationPrepHost
{
public:
    virtual ~CSimulationPrepHost() = default;

    // The parent of the set-up dialog.
    virtual QWidget *mainWindow() = 0;
    // The open design; null without one.
    virtual CRocket *rocket() = 0;
    // Lets the application recalculate and redraw what the mask names.
    virtual void forceRefresh(int mask) = 0;
    virtual void showHelpPage(const QString &topic) = 0;
};
