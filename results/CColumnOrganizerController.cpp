/*
 * Translates between a table's stored column choice, a text of column indices joined by '|', and a
 * list of check-box rows the user can drag. The constructor connects the list, fills it from the
 * stored text and then blocks in the dialog's event loop. While the loop runs, a check or a drop
 * rewrites the stored text from the rows and refreshes the table, so there is nothing left to
 * apply on closing.
 */
#include "results/CColumnOrganizerController.h"

#include "appstate/COrvexGlobal.h"
#include "results/CSimulationTable.h"
#include "simulation/CSimListColumn.h"

#include <QSignalBlocker>

namespace {

constexpr int kRefreshAll = 0x0FFFFFFF;

} // namespace

ccolumnorganizerdlg::ccolumnorganizerdlg(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
}

CColumnOrganizerController::CColumnOrganizerController(CSimulationTable *table, QWidget *parent)
    : m_table(table)
    , m_pageName(table->pageName())
    , m_dialog(new ccolumnorganizerdlg(parent))
{
    m_dialog->listWidget->setDragDropMode(QAbstractItemView::InternalMove);
    connect(m_dialog->listWidget, &QListWidget::itemChanged, this, &CColumnOrganizerController::updateList);
    connect(m_dialog->listWidget, &AmbrixListWidget::itemDropped, this, &CColumnOrganizerController::updateList);
    fillList();
    m_dialog->exec();
}

CColumnOrganizerController::~CColumnOrganizerController()
{
    delete m_dialog;
}

// Points at the stored text itself, so updateList changes the application's setting by writing
// through it.
QString *CColumnOrganizerController::displayList() const
{
    if (!theOrvexGlobal)
        return nullptr;
    return m_pageName == QLatin1String(CSimulationTable::RecommendedPage) ? &theOrvexGlobal->recMotorsDisplayList
                                                                          : &theOrvexGlobal->simDisplayList;
}

void CColumnOrganizerController::fillList()
{
    QListWidget *list = m_dialog->listWidget;
    // Filling changes no display list.
    const QSignalBlocker blocker(list);
    const CSimListColumn &columns = m_table->columns();
    // After this loop row i is column i, which lets the stored indices serve as row numbers below.
    for (int i = 0; i < columns.columnCount(); ++i) {
        auto *entry = new QListWidgetItem(columns.column(i)->longHeader, list);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    // The shown columns go to the top, checked, in display order: taken from the last entry of
    // the display list to the first, each put on top. A text that is no number names row 0. The
    // entries are kept as the list holds them in column order, before any moves.
    QList<QListWidgetItem *> shownEntries;
    // With "3|0|5" the entries are collected as 5, 0, 3; putting each on top in turn leaves 3, 0,
    // 5 from the top down.
    const QStringList entries = displayList() ? displayList()->split(QLatin1Char('|')) : QStringList();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const int row = it->toInt();
        if (row >= 0 && row < list->count())
            shownEntries << list->item(row);
    }
    for (QListWidgetItem *entry : qAsConst(shownEntries)) {
        // The row is looked up anew each time, since earlier moves shift the rows. takeItem hands
        // the entry out of the list and insertItem gives it back.
        list->takeItem(list->row(entry));
        entry->setCheckState(Qt::Checked);
        list->insertItem(0, entry);
    }
}

void CColumnOrganizerController::updateList()
{
    m_pageName = m_table->pageName();
    QString *target = displayList();
    if (!target)
        return;
    const QListWidget *list = m_dialog->listWidget;
    const CSimListColumn &columns = m_table->columns();
    QStringList indices;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *entry = list->item(row);
        if (entry->checkState() != Qt::Checked)
            continue;
        // Rows no longer stand in column order, so the index is found again by the header text.
        for (int i = 0; i < columns.columnCount(); ++i)
            if (columns.column(i)->longHeader == entry->text())
                indices << QString::number(i);
    }
    *target = indices.join(QLatin1Char('|'));
    m_table->handleRefresh(kRefreshAll);
}
