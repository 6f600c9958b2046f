/*
 * Adapts the column object of one table to the interface the preferences use, translating between
 * column numbers and entry pointers. Being displayed is recorded twice, as a mark on the entry and
 * as a place in the displayed list, and applying the display text brings the two back in step.
 */
#include "mainwindow/SimListColumnSet.h"

#include "appstate/COrvexGlobal.h"

SimListColumnSet::SimListColumnSet(bool recommendedMotors)
{
    m_columns.build(recommendedMotors);
    m_columns.applyDisplayList();
}

int SimListColumnSet::columnCount() const
{
    return m_columns.columnCount();
}

QString SimListColumnSet::columnName(int column) const
{
    const SimListColumnEntry *entry = m_columns.column(column);
    if (!entry)
        return QString();
    const bool longNames = theOrvexGlobal && theOrvexGlobal->useLongColumnNames;
    return longNames ? entry->longHeader : entry->shortHeader;
}

bool SimListColumnSet::isDisplayed(int column) const
{
    const SimListColumnEntry *entry = m_columns.column(column);
    return entry && entry->shown;
}

// Clears the mark only; the entry keeps its place in the displayed list until the display text is
// applied.
void SimListColumnSet::clearDisplayed(int column)
{
    for (SimListColumnEntry *entry : m_columns.displayedColumns()) {
        if (entry == m_columns.column(column))
            entry->shown = false;
    }
}

QList<int> SimListColumnSet::displayedColumns() const
{
    QList<int> columns;
    for (const SimListColumnEntry *entry : m_columns.displayedColumns()) {
        // The number is found by comparing pointers with the full list: displayed entries that
        // stand at 4 and 1 there give 4, 1.
        for (int i = 0; i < m_columns.columnCount(); ++i) {
            if (m_columns.column(i) == entry) {
                columns.append(i);
                break;
            }
        }
    }
    return columns;
}

int SimListColumnSet::indexOf(const QString &name) const
{
    return m_columns.indexOf(name);
}

QString *SimListColumnSet::displayList()
{
    if (!theOrvexGlobal)
        return nullptr;
    return m_columns.mode() ? &theOrvexGlobal->recMotorsDisplayList : &theOrvexGlobal->simDisplayList;
}

void SimListColumnSet::applyDisplayList()
{
    // The marks go first, while the old list still reaches its entries; after the rebuild a
    // dropped column could not be found through it.
    for (SimListColumnEntry *entry : m_columns.displayedColumns())
        entry->shown = false;
    m_columns.applyDisplayList();
}
