#pragma once

#include "foundation/widgets/QzanTable.h"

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
};
