/*
 * Fills the two column lists of the preferences dialog and moves the selected columns between
 * them. Both moves follow one path: they edit the settings text of column numbers, let the column
 * set rebuild its displayed list from it, then refill both lists from the set. The lists are
 * therefore only a view of the set, and the number kept with an entry leads from a row back to its
 * column.
 */
#include "mainwindow/ApplicationSettingsController.h"

#include "mainwindow/ApplicationSettingsHost.h"
#include "mainwindow/applicationSettingsDlg.h"

#include <QListWidget>

namespace {

// A list entry of the column: its name on one line (a header's line break and unit join it), the
// column number kept with it.
void addColumnItem(QListWidget *list, const SimulationColumnSet &columns, int column)
{
    auto *item = new QListWidgetItem(columns.columnName(column).simplified(), list);
    item->setData(Qt::UserRole, column);
}

// Gives -1 for an entry without a number: toInt returns 0 on failure, which would pass for column
// 0.
int columnOf(const QListWidgetItem *item)
{
    bool ok = false;
    const int column = item->data(Qt::UserRole).toInt(&ok);
    return ok ? column : -1;
}

} // namespace

void ApplicationSettingsController::refreshSimColumnsInfo()
{
    if (!m_dialog)
        return;
    QListWidget *available = m_dialog->summaryAvailableList;
    QListWidget *displayed = m_dialog->summaryDisplayList;
    // Both lists are emptied before the column set is checked, so without a simulation table they
    // show nothing instead of stale entries.
    available->clear();
    displayed->clear();
    SimulationColumnSet *columns = m_host.simulationColumns();
    if (!columns)
        return;
    for (int column = 0; column < columns->columnCount(); ++column) {
        if (!columns->isDisplayed(column))
            addColumnItem(available, *columns, column);
    }
    for (int column : columns->displayedColumns())
        addColumnItem(displayed, *columns, column);
}

void ApplicationSettingsController::addColumns()
{
    SimulationColumnSet *columns = m_host.simulationColumns();
    if (!m_dialog || !columns)
        return;
    QListWidget *available = m_dialog->summaryAvailableList;
    QString &list = *displayListText();
    int added = 0;
    for (int row = 0; row < available->count(); ++row) {
        const QListWidgetItem *item = available->item(row);
        if (!item->isSelected())
            continue;
        const int column = columnOf(item);
        if (column < 0)
            continue;
        // An empty list gets no leading separator: an empty part would read as column 0.
        if (!list.isEmpty())
            list += QLatin1Char('|');
        // New columns go to the end in row order: with "3|5" and columns 0 and 7 selected, the
        // text becomes "3|5|0|7".
        list += QString::number(column);
        ++added;
    }
    if (added == 0)
        return;
    columns->applyDisplayList();
    refreshSimColumnsInfo();
}

void ApplicationSettingsController::removeColumns()
{
    SimulationColumnSet *columns = m_host.simulationColumns();
    if (!m_dialog || !columns)
        return;
    QListWidget *displayed = m_dialog->summaryDisplayList;
    // Collects the unselected rows in display order: rows 3, 5, 0 with 5 selected leave "3|0".
    QStringList kept;
    int removed = 0;
    for (int row = 0; row < displayed->count(); ++row) {
        const QListWidgetItem *item = displayed->item(row);
        const int column = columnOf(item);
        if (column < 0)
            continue;
        if (item->isSelected()) {
            columns->clearDisplayed(column);
            ++removed;
        } else {
            kept.append(QString::number(column));
        }
    }
    if (removed == 0)
        return;
    *displayListText() = kept.join(QLatin1Char('|'));
    columns->applyDisplayList();
    refreshSimColumnsInfo();
}
