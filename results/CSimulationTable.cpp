#include "results/CSimulationTable.h"

#include "simulation/CSimListColumn.h"
#include "simulation/CSimulation.h"

#include <QTableWidgetItem>

namespace {

// The row's simulation, kept in the first cell.
constexpr int SimulationRole = Qt::UserRole + 1;
// Its position in the list the table was loaded from.
constexpr int ListIndexRole = Qt::UserRole + 2;

} // namespace

CSimulationTable::CSimulationTable(QWidget *page)
    : QzanTable(page)
    , m_pageName(page ? page->objectName() : QString())
{
    setSettingsSection(m_pageName == QLatin1String("recommended_motors") ? QStringLiteral("CSimulationTableRec")
                                                                          : QStringLiteral("CSimulationTable"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (const QTableWidgetItem *cell = item(row, 0))
            emit doubleClickSimIndex(cell->data(ListIndexRole).toInt());
    });
}

CSimulationTable::~CSimulationTable() = default;

CSimListColumn &CSimulationTable::columns()
{
    if (!m_columns) {
        m_columns = std::make_unique<CSimListColumn>();
        m_columns->build(m_pageName == QLatin1String("recommended_motors"));
    }
    return *m_columns;
}

void CSimulationTable::buildHeaders()
{
    bool changed = false;
    const SimListColumnList &shown = columns().refresh(&changed);
    setColumnCount(0);
    setColumnCount(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        QString header;
        shown.at(i)->headerText(header, true, true);
        setHeaderLabel(i, header);
    }
}

void CSimulationTable::fillRow(int row, CSimulation *simulation, int listIndex)
{
    const SimListColumnList &shown = columns().displayedColumns();
    for (int column = 0; column < shown.size(); ++column) {
        QString text;
        shown.at(column)->valueText(*simulation, text, nullptr);
        auto *cell = new QTableWidgetItem(text);
        setItem(row, column, cell);
    }
    if (shown.isEmpty())
        return;
    item(row, 0)->setData(SimulationRole, QVariant::fromValue(static_cast<void *>(simulation)));
    item(row, 0)->setData(ListIndexRole, listIndex);
}

CSimulation *CSimulationTable::simulationOfRow(int row) const
{
    const QTableWidgetItem *cell = item(row, 0);
    return cell ? static_cast<CSimulation *>(cell->data(SimulationRole).value<void *>()) : nullptr;
}

int CSimulationTable::rowOf(const CSimulation *simulation) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (simulation && simulationOfRow(row) == simulation)
            return row;
    return -1;
}

void CSimulationTable::loadSimulations(const QList<CSimulation *> &simulations)
{
    QList<CSimulation *> selected;
    selectedSimulations(selected);
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    clearContents();
    buildHeaders();
    setRowCount(simulations.size());
    for (int row = 0; row < simulations.size(); ++row)
        fillRow(row, simulations.at(row), row);
    setSortingEnabled(sorting);
    // The selection stays on the simulations that are still shown.
    for (CSimulation *simulation : qAsConst(selected)) {
        const int row = rowOf(simulation);
        if (row >= 0)
            selectionModel()->select(model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

int CSimulationTable::selectedSimulations(QList<CSimulation *> &simulations) const
{
    simulations.clear();
    for (const QTableWidgetItem *cell : selectedItems()) {
        CSimulation *simulation = simulationOfRow(cell->row());
        if (simulation && !simulations.contains(simulation))
            simulations.append(simulation);
    }
    return simulations.size();
}

QList<CSimulation *> CSimulationTable::allSimulations() const
{
    QList<CSimulation *> simulations;
    for (int row = 0; row < rowCount(); ++row)
        if (CSimulation *simulation = simulationOfRow(row))
            simulations.append(simulation);
    return simulations;
}

void CSimulationTable::updateSimulationRow(CSimulation *simulation)
{
    const int row = rowOf(simulation);
    if (row < 0)
        return;
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    const QTableWidgetItem *first = item(row, 0);
    fillRow(row, simulation, first ? first->data(ListIndexRole).toInt() : row);
    setSortingEnabled(sorting);
}

void CSimulationTable::selectSimulation(CSimulation *simulation)
{
    const int row = rowOf(simulation);
    clearSelection();
    if (row >= 0) {
        selectRow(row);
        setCurrentCell(row, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void CSimulationTable::handleRefresh(int nMask)
{
    if (!(nMask & 0x30) || !m_source)
        return;
    loadSimulations(m_source());
}
