#pragma once

#include "foundation/widgets/QzanTable.h"

#include <QList>

#include <functional>
#include <memory>

class CSimListColumn;
class CSimulation;

// A table of simulations with one row per simulation and the result columns the user chose: the
// main window's simulation list and recommended-motor list. It keeps its sort and column widths in
// the settings section "CSimulationTable", or "CSimulationTableRec" on the recommended-motors page.
// Rows point at simulations the table does not own; the source names them anew on a refresh.
class CSimulationTable : public QzanTable
{
    Q_OBJECT
public:
    // The simulations the table shows on a refresh.
    using Source = std::function<QList<CSimulation *>()>;

    // The page is the tab page the table sits on; its object name decides the settings section.
    explicit CSimulationTable(QWidget *page = nullptr);
    ~CSimulationTable() override;

    QString pageName() const { return m_pageName; }
    void setSource(Source source) { m_source = std::move(source); }
    CSimListColumn &columns();

    // Shows one row per simulation of the list, in its order.
    virtual void loadSimulations(const QList<CSimulation *> &simulations);
    // Empties the list, then appends the simulation of each selected row in selection order,
    // each once; returns the count.
    virtual int selectedSimulations(QList<CSimulation *> &simulations) const;
    // The simulations of every row, top to bottom.
    virtual QList<CSimulation *> allSimulations() const;
    // Writes the simulation's cells again; nothing when it has no row.
    virtual void updateSimulationRow(CSimulation *simulation);
    // Selects the simulation's row alone.
    virtual void selectSimulation(CSimulation *simulation);
    // The row of a simulation; -1 when it has none.
    int rowOf(const CSimulation *simulation) const;

public slots:
    // 0x10 rebuilds the columns and rows, 0x20 refreshes the rows.
    void handleRefresh(int nMask);

signals:
    // The list index of a double-clicked simulation.
    void doubleClickSimIndex(int ndx);
    // The operation chosen in the context menu.
    void contextMenuSelection(int opCode);

private:
    void buildHeaders();
    void fillRow(int row, CSimulation *simulation, int listIndex);
    CSimulation *simulationOfRow(int row) const;

    QString m_pageName;
    Source m_source;
    std::unique_ptr<CSimListColumn> m_columns;
};
