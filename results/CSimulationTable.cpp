#include "results/CSimulationTable.h"

#include "simulation/CSimulation.h"

CSimulationTable::CSimulationTable(QWidget *page)
    : QzanTable(page)
    , m_pageName(page ? page->objectName() : QString())
{
    setSettingsSection(m_pageName == QLatin1String("recommended_motors") ? QStringLiteral("CSimulationTableRec")
                                                                          : QStringLiteral("CSimulationTable"));
}

void CSimulationTable::handleRefresh(int)
{
}

CSimulation *CSimulationTable::simulationAtRow(int row) const
{
    const QTableWidgetItem *cell = columnCount() > 0 ? item(row, columnCount() - 1) : nullptr;
    if (!cell || !m_simulations)
        return nullptr;
    bool ok = false;
    const int index = cell->text().toInt(&ok);
    if (!ok || index < 0 || index >= m_simulations->size())
        return nullptr;
    return dynamic_cast<CSimulation *>(m_simulations->at(index));
}

int CSimulationTable::selectedSimulations(QList<CSimulation *> &out) const
{
    out.clear();
    for (const QTableWidgetItem *selected : selectedItems()) {
        CSimulation *simulation = simulationAtRow(selected->row());
        if (simulation && !out.contains(simulation))
            out.append(simulation);
    }
    return out.size();
}
