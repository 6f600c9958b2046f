/*
 * Lists the attached graph paper's points as text and reports key releases as clicks. The paper is
 * read only when fillRows() runs, so later changes to its points need another call.
 */
#include "editors/CGPointTable.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/GraphPaper.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Precision -1 means six digits here: 12.3456789 becomes 12.3457.
QString pointText(double value)
{
    return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

} // namespace

CGPointTable::CGPointTable(QWidget *parent, Qt::WindowFlags)
    : QzanTable(parent)
{
    // The table filters its own events, so eventFilter() sees them before the normal handlers.
    installEventFilter(this);
}

void CGPointTable::setupColumns()
{
    QString unit;
    lengthUnitName(unit, theOrvexGlobal ? theOrvexGlobal->lengthUnit : 1, false);
    m_headerLabels = QStringList{QCoreApplication::translate("CGPointTable", "X (%1)").arg(unit),
                                 QCoreApplication::translate("CGPointTable", "Y (%1)").arg(unit)};
    setColumnCount(2);
    setHorizontalHeaderLabels(m_headerLabels);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
}

// Without a paper the table is emptied. Refilling replaces the items, so item pointers kept from
// before become invalid.
void CGPointTable::fillRows()
{
    const int count = m_paper ? m_paper->points().size() : 0;
    setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const GPoint *point = m_paper->points().at(row);
        setItem(row, 0, new QTableWidgetItem(pointText(point->x)));
        setItem(row, 1, new QTableWidgetItem(pointText(point->y)));
    }
}

bool CGPointTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && currentItem())
        emit pointItemClicked(currentItem());
    return QzanTable::eventFilter(watched, event);
}
