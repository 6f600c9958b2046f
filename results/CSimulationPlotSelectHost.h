#pragma once

#include <QString>

class CGraphDatabase;
class QWidget;

// What the plot selection asks of the program around it; the main controller serves it, tests
// replace it.
class CSimulationPlotSelectHost
{
public:
    virtual ~CSimulationPlotSelectHost();

    virtual void showHelpPage(const QString &page) = 0;
    // Lets the user pick a saved graph in the database's select dialog; its record number, or 0
    // when none was picked.
    virtual int chooseGraph(QWidget *parent, CGraphDatabase *database);
};
