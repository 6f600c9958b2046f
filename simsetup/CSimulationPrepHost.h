#pragma once

#include <QList>
#include <QString>

class COrvexDoc;
class CRocket;
class CSimulation;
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
    // The open document, whose simulation list holds the candidates of a motor search.
    virtual COrvexDoc *document() = 0;
    // Flies the simulations with the progress window over parent; 0 when all flew.
    virtual int runSimulations(const QList<CSimulation *> &simulations, QWidget *parent, const QString &title) = 0;
    // Brings the recommended-motors page forward with the simulations selected.
    virtual void showRecommendedMotors(const QList<CSimulation *> &simulations) = 0;
};
