#pragma once

#include "foundation/widgets/QzanTable.h"
#include "model/CDesignSimulation.h"

#include <QList>

class CSimulation;

// A table of simulations with one row per simulation and the result columns the user chose: the
// main window's simulation list and recommended-motor list. It keeps its sort and column widths in
// the settings section "CSimulationTable", or "CSimulationTableRec" on the recommended-motors page.
// Its rows and columns come with the simulation list columns; until then it stays empty.
class CSimulationTable : public QzanTable
{
    Q_OBJECT
public:
    // The page is the tab page the table sits on; its object name decides the settings section.
    explicit CSimulationTable(QWidget *page = nullptr);

    QString pageName() const { return m_pageName; }

    // The document's simulations, which the hidden last column ("CSimulation index") indexes; not
    // owned.
    void setSimulationList(const CSimulationList *simulations) { m_simulations = simulations; }
    // The simulation of a row through its hidden cell; null when there is none.
    CSimulation *simulationAtRow(int row) const;
    // Empties out, then appends the simulation of each selected item's row once, in the order of
    // the selection; the number appended.
    virtual int selectedSimulations(QList<CSimulation *> &out) const;

public slots:
    // 0x10 rebuilds the columns and rows, 0x20 refreshes the rows.
    void handleRefresh(int nMask);

signals:
    // The list index of a double-clicked simulation.
    void doubleClickSimIndex(int ndx);
    // The operation chosen in the context menu.
    void contextMenuSelection(int opCode);

private:
    QString m_pageName;
    const CSimulationList *m_simulations = nullptr;
};
