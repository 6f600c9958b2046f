/*
 * Lists the document's simulations in one of two tables, the ordinary one or the one for
 * recommended motors. A refresh comes in through handleRefresh: bit 0x10 of its mask rebuilds
 * changed columns, bit 0x20 the rows. The user can sort the rows, so a hidden last column carries
 * each simulation's index in the document list, and the lookups go through it rather than through
 * the row number. Those indexes hold only until the list changes, after which the rows need a
 * refresh. Column widths are kept by full column number, apart from the displayed order, and are
 * exchanged with the settings file.
 */
#include "results/CSimulationTable.h"

#include "appstate/COrvexGlobal.h"
#include "appwidgets/OrvexImages.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/RegularFile.h"
#include "foundation/ShownText.h"
#include "results/CSimulationDetails.h"
#include "simulation/CSimListColumn.h"
#include "simulation/CSimulation.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

// The pictures of the final-state codes 0 to 8.
const char *const kFinalStatePictures[] = {
    ":/images/SimDeployBefore.png", ":/images/SimDeployAt.png", ":/images/SimDeployAfter.png",
    ":/images/SimNoLiftoff.png",    ":/images/SimPrang.png",    ":/images/SimUnknown.png",
    ":/images/SimDQ.png",           ":/images/SimEndApogee.png", ":/images/SimTimeLimit.png",
};
// The final-state code indexes the array directly, so the pictures must stay in the order of the
// codes.
static_assert(sizeof kFinalStatePictures / sizeof *kFinalStatePictures == CSimulation::EndedAtTimeLimit + 1,
              "a picture for every final state");
constexpr int kFinalStateCount = int(sizeof kFinalStatePictures / sizeof *kFinalStatePictures);

const QString kFinalStateKey = QStringLiteral("FinalState");
const QString kRowNumberKey = QStringLiteral("*SIMNUMBER");
const QString kVerdictKey = QStringLiteral("RecommendedMotorChecked");
const QString kMotorsKey = QStringLiteral("SimulationName");
const QString kNotRecommended = QStringLiteral("Not Recommended");

QzanConfigFile *settingsFile()
{
    return theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
}

// The number is the column's place among all columns, not among the displayed ones, so a width
// stays with its column when the display changes.
QString widthKey(int column)
{
    return QStringLiteral("Col%1Width").arg(column);
}

// "[TW-C6R-5]" shows as "[TW-C6R]": each motor loses its ejection (and ignition) delay; a motor code that
// holds a dash itself ("OX-D6-5") keeps it.
QString withoutDelay(const QString &motors)
{
    // In "[OX-D6-5]" the dash before D6 is followed by a letter and stays, while "-5" stands right
    // before the bracket and goes. In "[TW-C6R-5-2]" both numbers go at once as "-5-2". The
    // lookahead leaves the bracket or comma in place.
    static const QRegularExpression delay(
        QStringLiteral("-(\\d+(\\.\\d+)?|\\*|Plugged)(-\\d+(\\.\\d+)?)?(?=[\\],])"));
    QString shown = motors;
    return shown.remove(delay);
}

} // namespace

const char *const CSimulationTable::RecommendedPage = "recommended_motors";
const char *const CSimulationTable::IndexColumnLabel = "CSimulation index";
bool CSimulationTable::s_refreshing = false;

CSimulationTable::CSimulationTable(QWidget *page)
    : QzanTable(page)
    , m_pageName(page ? page->objectName() : QString())
    , m_columns(std::make_unique<CSimListColumn>())
{
    initOrvexImages();
    // Built first because the width list takes its size from the column count. restoreSettings
    // then fills that list from the section set just before it, so these steps can't change
    // places.
    m_columns->build(isRecommendedPage());
    m_columnWidths.fill(-1, m_columns->columnCount());
    setSettingsSection(isRecommendedPage() ? QStringLiteral("CSimulationTableRec")
                                           : QStringLiteral("CSimulationTable"));
    restoreSettings(settingsFile());
    setIconSize(QSize(32, 25));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Sorting is on once rows are shown: header-sized columns leave room for the sort mark.
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->installEventFilter(this);
    connect(this, &QTableWidget::cellDoubleClicked, this, &CSimulationTable::handleDoubleClick);
    connect(this, &QWidget::customContextMenuRequested, this, &CSimulationTable::displayContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, &CSimulationTable::displayContextMenu);
    // After the header has finished the move: the refresh rebuilds its sections.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &CSimulationTable::saveHeaders,
            Qt::QueuedConnection);
}

CSimulationTable::~CSimulationTable() = default;

QList<CSimulation *> CSimulationTable::documentSimulations() const
{
    return m_source ? m_source() : QList<CSimulation *>();
}

bool CSimulationTable::belongsHere(const CSimulation &simulation) const
{
    return simulation.recommendedMotor() == isRecommendedPage();
}

QString CSimulationTable::cellText(const SimListColumnEntry &column, CSimulation &simulation) const
{
    if (column.key == kVerdictKey && !isRecommendedPage())
        return QString();
    QString text;
    column.valueText(simulation, text, nullptr);
    if (column.key == kMotorsKey && isRecommendedPage())
        text = withoutDelay(text);
    // Names of simulations and motors as their files give them.
    return shownText(text, TextKind::Plain, ShownLength::Line);
}

// --- Refresh

void CSimulationTable::handleRefresh(int nMask, bool)
{
    handleRefresh(nMask);
}

void CSimulationTable::handleRefresh(int nMask)
{
    // Both tables share the flag: the refresh processes events, and a refresh asked for meanwhile
    // is dropped.
    if (s_refreshing)
        return;
    s_refreshing = true;
    // The simulations selected before: rebuilt columns take the rows with them.
    QList<CSimulation *> selected;
    selectedSimulations(selected);
    if (nMask & 0x10) {
        // Widths must be read while m_shownColumns still matches the table's columns, before
        // rebuildColumns replaces both.
        keepColumnWidths();
        bool changed = false;
        m_columns->refresh(&changed);
        if (changed)
            rebuildColumns();
    }
    if (nMask & 0x20)
        rebuildRows(selected);
    s_refreshing = false;
    setHorizontalHeaderLabels(m_headerLabels);
    horizontalHeader()->setSectionsMovable(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Turning sorting on sorts the rows at once, so from here a row number says nothing about the
    // order in which rebuildRows filled them.
    setSortingEnabled(true);
    restoreSettings(settingsFile());
}

void CSimulationTable::rebuildColumns()
{
    const SimListColumnList &shown = m_columns->displayedColumns();
    const bool longNames = theOrvexGlobal ? theOrvexGlobal->useLongColumnNames : true;
    QStringList labels;
    QVector<int> shownColumns;
    for (const SimListColumnEntry *column : shown) {
        QString label;
        column->headerText(label, longNames, true);
        labels << label;
        int full = m_columns->columnCount() - 1;
        while (full >= 0 && m_columns->column(full) != column)
            --full;
        shownColumns << full;
    }
    // The extra column is hidden below and takes the document index in fillRow, so the displayed
    // columns end before columnCount() - 1.
    labels << QLatin1String(IndexColumnLabel);
    // The same columns under the same headers: the table keeps its columns and rows.
    if (labels == m_headerLabels && shownColumns == m_shownColumns && columnCount() == labels.size())
        return;
    m_headerLabels = labels;
    m_shownColumns = shownColumns;
    setColumnCount(0);
    setColumnCount(shown.size() + 1);
    horizontalHeader()->setVisible(true);
    setRowCount(0);
    setHorizontalHeaderLabels(m_headerLabels);
    // The rows are gone at this point, so a column without a kept width is sized from its header
    // alone.
    for (int i = 0; i < shown.size(); ++i)
        applyColumnWidth(i, m_headerLabels.at(i));
    setColumnHidden(shown.size(), true);
    QCoreApplication::processEvents();
}

// Goes through all columns, not just the displayed ones, so rebuildRows can hide simulations even
// when the verdict column is not shown.
QString CSimulationTable::verdictOf(CSimulation &simulation) const
{
    QString verdict;
    for (int i = 0; i < m_columns->columnCount(); ++i)
        if (m_columns->column(i)->key == kVerdictKey)
            m_columns->column(i)->valueText(simulation, verdict, nullptr);
    return verdict;
}

void CSimulationTable::rebuildRows(const QList<CSimulation *> &selected)
{
    // Sorting must be off while rows are filled: otherwise an item set in the sort column could
    // move its row, and the next cells would land in another simulation's row.
    setSortingEnabled(false);
    const QList<CSimulation *> simulations = documentSimulations();
    CRocket *rocket = m_rocketSource ? m_rocketSource() : nullptr;
    const bool hideNotRecommended = isRecommendedPage() && theOrvexGlobal && theOrvexGlobal->hideRecommended;
    m_simulationCount = simulations.size();
    setRowCount(0);
    setRowCount(int(std::count_if(simulations.begin(), simulations.end(),
                                  [this](const CSimulation *s) { return belongsHere(*s); })));
    int row = 0;
    for (int i = 0; i < simulations.size(); ++i) {
        CSimulation &simulation = *simulations.at(i);
        // Set ahead of the test, so the simulations of the other table get the rocket too.
        simulation.setDesignRocket(rocket);
        if (!belongsHere(simulation))
            continue;
        if (hideNotRecommended && verdictOf(simulation) == kNotRecommended) {
            // Drops the last, still unfilled row. With five counted and the second one hidden,
            // rows 0 to 4 shrink to 0 to 3, and the third simulation goes into row 1.
            setRowCount(rowCount() - 1);
            continue;
        }
        fillRow(row++, i, simulation);
    }
    // The selection stays on the simulations that are still shown.
    for (CSimulation *simulation : selected) {
        // The pointer is only compared with the current list, so one that has left the document is
        // not followed and simply finds no row.
        const int shownRow = rowOfSimulation(simulation);
        if (shownRow >= 0)
            selectionModel()->select(model()->index(shownRow, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QCoreApplication::processEvents();
}

// The label has no parent here; setCellWidget in fillRow hands it to the table, which then owns
// it.
QLabel *CSimulationTable::finalStateLabel(const CSimulation &simulation) const
{
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    showFinalState(*label, simulation);
    return label;
}

void CSimulationTable::showFinalState(QLabel &label, const CSimulation &simulation)
{
    const int code = simulation.finalState();
    // A code outside the array clears the label, which matters when updateSimulationRow reuses one
    // that already has a picture.
    if (code >= 0 && code < kFinalStateCount)
        label.setPixmap(resourcePixmap(kFinalStatePictures[code]));
    else
        label.clear();
    label.setToolTip(shownText(code == CSimulation::EndedAtTimeLimit
                                   ? CSimulationDetails::timeLimitItems(simulation).join(QLatin1Char('\n'))
                                   : QString(), TextKind::Written, ShownLength::Line));
}

void CSimulationTable::fillRow(int row, int listIndex, CSimulation &simulation)
{
    const SimListColumnList &shown = m_columns->displayedColumns();
    for (int j = 0; j < shown.size() && j < columnCount() - 1; ++j) {
        const SimListColumnEntry &column = *shown.at(j);
        if (column.key == kFinalStateKey) {
            setCellWidget(row, j, finalStateLabel(simulation));
        } else if (column.key == kRowNumberKey) {
            auto *number = new QTableWidgetItem;
            // Stored as an int, so sorting compares numbers; as text, 10 would come before 2.
            number->setData(Qt::DisplayRole, row);
            setItem(row, j, number);
        } else {
            setItem(row, j, new QTableWidgetItem(cellText(column, simulation)));
        }
    }
    // This is the place in the document list, not the row: a simulation at index 7 may well be
    // shown in row 2.
    setItem(row, columnCount() - 1, new QTableWidgetItem(QString::number(listIndex)));
    setRowHeight(row, RowHeight);
}

void CSimulationTable::updateSimulationRow(CSimulation *simulation)
{
    const int row = rowOfSimulation(simulation);
    if (row < 0)
        return;
    // Sorting stays off while cells change, or the row could move and the rest of the loop would
    // write to another one. Turning it back on sorts again with the new values.
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    const SimListColumnList &shown = m_columns->displayedColumns();
    for (int j = 0; j < shown.size() && j < columnCount() - 1; ++j) {
        const SimListColumnEntry &column = *shown.at(j);
        if (column.key == kFinalStateKey) {
            if (auto *label = qobject_cast<QLabel *>(cellWidget(row, j)))
                showFinalState(*label, *simulation);
        } else if (column.key != kRowNumberKey) {
            if (QTableWidgetItem *cell = item(row, j))
                cell->setText(cellText(column, *simulation));
        }
    }
    setSortingEnabled(sorting);
}

// --- Lookups

CSimulation *CSimulationTable::simulationAtRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const QTableWidgetItem *cell = item(row, columnCount() - 1);
    // A missing cell, text that is no number or an index past the end of the current list gives
    // null, so callers must check the result.
    bool isNumber = false;
    const int index = cell ? cell->text().toInt(&isNumber) : -1;
    const QList<CSimulation *> simulations = documentSimulations();
    return isNumber && index >= 0 && index < simulations.size() ? simulations.at(index) : nullptr;
}

int CSimulationTable::rowOfSimulation(const CSimulation *simulation) const
{
    const int index = documentSimulations().indexOf(const_cast<CSimulation *>(simulation));
    if (index < 0)
        return -1;
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *cell = item(row, columnCount() - 1);
        bool isNumber = false;
        // toInt gives 0 for text that is no number, so isNumber is needed to keep such a cell from
        // matching index 0.
        if (cell && cell->text().toInt(&isNumber) == index && isNumber)
            return row;
    }
    return -1;
}

// Counts from 0 in document order over the simulations this table shows, whatever the sorting:
// with A, B and C in the list and B not shown, A is 0 and C is 1.
int CSimulationTable::simulationNumber(const CSimulation *simulation) const
{
    int number = 0;
    for (const CSimulation *shown : documentSimulations()) {
        if (rowOfSimulation(shown) < 0)
            continue;
        if (shown == simulation)
            return number;
        ++number;
    }
    return -1;
}

// Follows the rows from top to bottom, so the result has the displayed order, not the document's.
int CSimulationTable::allSimulations(QList<CSimulation *> &simulations) const
{
    simulations.clear();
    for (int row = 0; row < rowCount(); ++row)
        if (CSimulation *simulation = simulationAtRow(row))
            simulations.append(simulation);
    return simulations.size();
}

int CSimulationTable::selectedSimulations(QList<CSimulation *> &simulations) const
{
    simulations.clear();
    // A selected row yields an index for each of its cells, so the contains test is what keeps a
    // simulation from being listed several times.
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        CSimulation *simulation = simulationAtRow(index.row());
        if (simulation && !simulations.contains(simulation))
            simulations.append(simulation);
    }
    return simulations.size();
}

void CSimulationTable::selectSimulation(CSimulation *simulation)
{
    const int row = rowOfSimulation(simulation);
    // Cleared even when the simulation has no row here, so asking for one that is not shown leaves
    // nothing selected.
    clearSelection();
    if (row >= 0) {
        selectRow(row);
        setCurrentCell(row, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The signal carries the document index from the hidden column, not the clicked row, which changes
// with the sorting.
void CSimulationTable::handleDoubleClick(int row, int)
{
    const QTableWidgetItem *cell = item(row, columnCount() - 1);
    bool isNumber = false;
    const int index = cell ? cell->text().toInt(&isNumber) : -1;
    if (isNumber)
        emit doubleClickSimIndex(index);
}

// --- Settings and columns

void CSimulationTable::columnClicked(int col)
{
    // Turns the displayed position into the full column number that saveSettings writes as
    // SortCol.
    if (col >= 0 && col < m_shownColumns.size())
        m_sortFullColumn = m_shownColumns.at(col);
}

void CSimulationTable::keepColumnWidths()
{
    for (int i = 0; i < m_shownColumns.size(); ++i) {
        const int full = m_shownColumns.at(i);
        // A hidden column reports width 0; skipping it keeps the width it had before.
        if (full >= 0 && full < m_columnWidths.size() && columnWidth(i) > 0)
            m_columnWidths[full] = columnWidth(i);
    }
}

void CSimulationTable::applyColumnWidth(int column, const QString &)
{
    const int full = m_shownColumns.value(column, -1);
    const int width = full >= 0 ? m_columnWidths.value(full, -1) : -1;
    if (width > 0)
        setColumnWidth(column, width);
    else
        resizeColumnToContents(column);
}

void CSimulationTable::restoreSettings(QzanConfigFile *settings)
{
    if (!settings)
        return;
    for (int i = 0; i < m_columnWidths.size(); ++i)
        settings->getInt(settingsSection(), widthKey(i), -1, m_columnWidths[i]);
    setHorizontalHeaderLabels(m_headerLabels);
}

void CSimulationTable::saveSettings(QzanConfigFile *settings)
{
    if (!settings)
        return;
    settings->setString(settingsSection(), QStringLiteral("SortCol"), QString::number(m_sortFullColumn));
    settings->setBool(settingsSection(), QStringLiteral("Asc"), true);
    // Picks up widths the user has dragged since the last refresh, before the list is written.
    keepColumnWidths();
    for (int i = 0; i < m_columnWidths.size(); ++i)
        settings->setInt(settingsSection(), widthKey(i), m_columnWidths.at(i));
    setHorizontalHeaderLabels(m_headerLabels);
}
