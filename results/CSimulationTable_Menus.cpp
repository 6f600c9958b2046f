// CSimulationTable: the cell and header menus, moved columns and the recommended-only switch.

#include "results/CSimulationTable.h"

#include "appstate/COrvexGlobal.h"
#include "results/CColumnOrganizerController.h"
#include "simulation/CSimListColumn.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

namespace {

// Includes 0x10 and 0x20, so handleRefresh is asked for new columns and new rows at once.
constexpr int kRefreshAll = 0x0FFFFFFF;

// Builds the menu of the entries, each action carrying its code.
void fillMenu(QMenu &menu, const QList<CSimulationTable::MenuEntry> &entries)
{
    // The code travels in the action's data. A separator gets none, so its data reads as 0 and
    // matches no operation code.
    for (const CSimulationTable::MenuEntry &entry : entries) {
        if (entry.text.isEmpty())
            menu.addSeparator();
        else
            menu.addAction(entry.text)->setData(entry.code);
    }
}

} // namespace

QList<CSimulationTable::MenuEntry> CSimulationTable::contextMenuEntries() const
{
    QList<MenuEntry> entries;
    if (!isRecommendedPage())
        entries << MenuEntry{tr("Edit ..."), 1};
    // The codes, not the positions, identify the commands: entries can be reordered, but a number
    // must keep matching what the receiver of contextMenuSelection expects. Exporting sends 10
    // from the recommended page and 9 from the other.
    entries << MenuEntry{tr("Load engines"), 2} << MenuEntry{tr("Plot graph ..."), 3}
            << MenuEntry{tr("Display details ..."), 4} << MenuEntry{tr("3D Flight profile ..."), 5}
            << MenuEntry{tr("Predict optimal mass ..."), 6} << MenuEntry{QString(), 0}
            << MenuEntry{tr("Delete ..."), 7} << MenuEntry{QString(), 0} << MenuEntry{tr("Rerun ..."), 8}
            << MenuEntry{tr("Export Table ..."), isRecommendedPage() ? 10 : 9}
            << MenuEntry{tr("Organize Columns ..."), 11};
    return entries;
}

QList<CSimulationTable::MenuEntry> CSimulationTable::headerMenuEntries() const
{
    QList<MenuEntry> entries{{tr("Organize Columns ..."), OrganizeColumns}};
    if (isRecommendedPage())
        entries << MenuEntry{tr("Show Only Recommended Motors"), ShowOnlyRecommended};
    return entries;
}

void CSimulationTable::displayContextMenu(const QPoint &pos)
{
    // The menu needs a current cell, so an empty table or one without a current cell shows none.
    if (rowCount() < 1 || currentRow() < 0 || currentColumn() < 0)
        return;
    QMenu menu(this);
    fillMenu(menu, contextMenuEntries());
    if (const QAction *chosen = menu.exec(mapToGlobal(pos)))
        emit contextMenuSelection(chosen->data().toInt());
}

bool CSimulationTable::eventFilter(QObject *watched, QEvent *event)
{
    // Only the header's context-menu event is taken; returning true for it below keeps the header
    // from handling it again.
    if (watched != horizontalHeader() || event->type() != QEvent::ContextMenu)
        return false;
    runHeaderMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
}

void CSimulationTable::runHeaderMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    fillMenu(menu, headerMenuEntries());
    for (QAction *action : menu.actions()) {
        if (action->data().toInt() != ShowOnlyRecommended)
            continue;
        action->setCheckable(true);
        action->setChecked(theOrvexGlobal && theOrvexGlobal->hideRecommended);
        // hideRecMotorsChange does nothing unless this pointer is set. The action belongs to the
        // local menu, so the pointer is cleared below before the menu is destroyed.
        m_recommendedOnlyAction = action;
    }
    const QAction *chosen = menu.exec(globalPos);
    // 0 stands for a dismissed menu and equals neither header code.
    const int code = chosen ? chosen->data().toInt() : 0;
    if (code == ShowOnlyRecommended)
        hideRecMotorsChange();
    m_recommendedOnlyAction = nullptr;
    if (code == OrganizeColumns) {
        const CColumnOrganizerController organizer(this, this);
    }
}

void CSimulationTable::hideRecMotorsChange()
{
    if (!m_recommendedOnlyAction || !theOrvexGlobal)
        return;
    theOrvexGlobal->hideRecommended = !theOrvexGlobal->hideRecommended;
    m_recommendedOnlyAction->setChecked(theOrvexGlobal->hideRecommended);
    handleRefresh(kRefreshAll);
}

QString *CSimulationTable::displayList() const
{
    if (!theOrvexGlobal)
        return nullptr;
    return isRecommendedPage() ? &theOrvexGlobal->recMotorsDisplayList : &theOrvexGlobal->simDisplayList;
}

void CSimulationTable::saveHeaders(int, int oldVisualIndex, int newVisualIndex)
{
    QString *list = displayList();
    if (!list)
        return;
    // The display list holds full-list indexes, so both visual positions are translated first.
    // With columns 4, 7, 9 and the list "4|7|9", dragging position 0 to 2 gives moved 4 and target
    // 9, and the list becomes "7|9|4". A position outside the shown columns gives -1.
    const int moved = m_shownColumns.value(oldVisualIndex, -1);
    const int target = m_shownColumns.value(newVisualIndex, -1);
    QStringList entries = list->split(QLatin1Char('|'));
    const int from = entries.indexOf(QString::number(moved));
    const int to = entries.indexOf(QString::number(target));
    if (from >= 0 && to >= 0) {
        entries.move(from, to);
        *list = entries.join(QLatin1Char('|'));
    }
    // Also runs when no entry moved, so the table is rebuilt from the stored list either way. The
    // list must be written before this.
    m_columns->applyDisplayList();
    handleRefresh(kRefreshAll);
}
