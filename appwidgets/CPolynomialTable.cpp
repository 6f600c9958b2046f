/*
 * Edits a polynomial record in place through a grid of line edits. Binding creates one edit and
 * one binder per cell, each binder holding the address of a number in the record; a change signal
 * then makes trackChanges write the edit back. Adding or removing a row changes the record first
 * and then refreshes the edits from it. The record's count decides which rows are enabled, and the
 * table does not own the record, which must outlive the binding.
 */
#include "appwidgets/CPolynomialTable.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/widgets/UIEditValue.h"
#include "model/CPolynomialData.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

// Binder key of each column: X (Mach), A, B, C.
const char *const kColumnKeys[CPolynomialTable::MaxColumns] = {"dX", "dA", "dB", "dC"};
// A plain number: no unit conversion and no unit name.
constexpr int kPlainNumberKind = 24;
constexpr int kShownDecimals = 3;
const char *const kRowProperty = "row";
const char *const kColumnProperty = "col";

} // namespace

CPolynomialTable::CPolynomialTable(QWidget *parent)
    : QzanTable(parent)
{
    m_headerLabels << tr("Mach") << tr("A") << tr("B") << tr("C");
    setSettingsSection(QStringLiteral("CPolynomialTable"));
    if (theOrvexGlobal)
        restoreSettings(theOrvexGlobal->settings());
}

void CPolynomialTable::prepareGrid()
{
    // Only the first binding sizes the grid, so a record bound later keeps the column count chosen
    // for the first.
    if (rowCount() != 0)
        return;
    setRowCount(MaxRows);
    const int columns = m_data->useXYOnly() ? 2 : MaxColumns;
    setColumnCount(columns);
    setHorizontalHeaderLabels(m_headerLabels.mid(0, columns));
}

int CPolynomialTable::usedRows() const
{
    // A count of 25 gives 24, a negative count or a missing record gives 0, so the result is a
    // valid row limit.
    return m_data ? std::clamp<int>(m_data->count(), 0, MaxRows) : 0;
}

void CPolynomialTable::setPolynomialData(CPolynomialData *data, UIDataMapList &binders)
{
    if (!data)
        return;
    // Must precede prepareGrid, which asks the record how many columns to show.
    m_data = data;
    prepareGrid();
    const int columns = std::min(columnCount(), int(MaxColumns));
    for (int row = 0; row < MaxRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // This address stays in the binder, so the record's column storage must not move while
            // the table is bound.
            double *number = &data->columnValues(column)[row];
            auto *edit = new QLineEdit(QString::number(*number, 'g', 6), this);
            // Together with the two properties below, this lets eventFilter tell which cell
            // received the focus.
            edit->installEventFilter(this);
            edit->setProperty(kRowProperty, row);
            edit->setProperty(kColumnProperty, column);
            auto *binder = new UIEditValue(this, QLatin1String(kColumnKeys[column]), edit, number);
            binder->setUnitKind(kPlainNumberKind, 0, 0);
            binder->setDecimals(kShownDecimals);
            binder->setBlankWhenReadOnly(true);
            binders.append(binder);
            m_binders[row][column] = binder;
            setCellWidget(row, column, edit);
            connect(binder, &UIDataMapBase::valueChanged, this, &CPolynomialTable::trackChanges);
        }
    }
    for (int row = usedRows(); row < MaxRows; ++row)
        setRowEnabled(row, false);
}

void CPolynomialTable::setRowEnabled(int row, bool enabled)
{
    for (int column = 0; column < columnCount(); ++column) {
        if (QWidget *cell = cellWidget(row, column))
            cell->setEnabled(enabled);
    }
}

void CPolynomialTable::showRow(int row)
{
    // Unbound cells, such as B and C in a two-column table, hold null pointers and are skipped.
    for (const QPointer<UIEditValue> &binder : m_binders[row]) {
        if (binder)
            binder->Value_to_GUI();
    }
}

void CPolynomialTable::refreshRowStates()
{
    const int used = usedRows();
    for (int row = 0; row < MaxRows; ++row) {
        setRowEnabled(row, row < used);
        if (row < used)
            showRow(row);
    }
}

void CPolynomialTable::trackChanges()
{
    // Works only as a slot: in a direct call there is no sender and nothing is written.
    if (auto *binder = qobject_cast<UIDataMapBase *>(sender()))
        binder->GUI_to_Value();
}

bool CPolynomialTable::eventFilter(QObject *watched, QEvent *event)
{
    // Focus goes to the embedded edit, not the table, so the current cell is set here;
    // removeCurrentRow relies on it.
    if (event->type() == QEvent::FocusIn) {
        const QVariant row = watched->property(kRowProperty);
        const QVariant column = watched->property(kColumnProperty);
        if (row.isValid() && column.isValid())
            setCurrentCell(row.toInt(), column.toInt());
    }
    return QzanTable::eventFilter(watched, event);
}

void CPolynomialTable::appendNewRow()
{
    if (!m_data)
        return;
    // The count is also the index of the first free row: with 5 in use, row 5 is enabled and the
    // count becomes 6. At 24 only the refresh runs.
    const int used = usedRows();
    if (used < MaxRows) {
        m_data->setCount(used + 1);
        setRowEnabled(used, true);
        setCurrentCell(used, 0);
    }
    refreshRowStates();
}

void CPolynomialTable::removeCurrentRow()
{
    const int used = usedRows();
    const int row = currentRow();
    // A row that is not in use has nothing to remove; taking it would drop the last row in use.
    if (!m_data || used == 0 || row < 0 || row >= rowCount() || rowCount() == 0 || row >= used)
        return;
    const int column = currentColumn();
    const int keptColumn = column >= 0 && column <= 2 ? column : -1;
    QCoreApplication::processEvents();

    // The last row in use has nothing below to move up, so it is cleared and the count lowered;
    // the row above, if there is one, becomes current.
    if (row == used - 1) {
        m_data->setRow(row, 0, 0, 0, 0);
        m_data->setCount(used - 1);
        refreshRowStates();
        setRowEnabled(row, false);
        if (row > 0)
            setCurrentCell(row - 1, std::max(keptColumn, 0));
        return;
    }

    // Each step copies the next row up and clears its source. Removing row 1 of 4 moves row 2 to 1
    // and row 3 to 2, leaving row 3 zero. The last source is row 23, so the 25th row stays
    // untouched.
    for (int k = row; k < MaxRows - 1; ++k) {
        double x = 0, a = 0, b = 0, c = 0;
        m_data->row(k + 1, x, a, b, c);
        m_data->setRow(k, x, a, b, c);
        m_data->setRow(k + 1, 0, 0, 0, 0);
        refreshRowStates();
    }
    setRowEnabled(used - 1, false);
    m_data->setCount(used - 1);
    // Shows all rows, because the vacated one now lies beyond the count and refreshRowStates would
    // skip it.
    for (int k = 0; k < MaxRows; ++k)
        showRow(k);
    if (keptColumn >= 0)
        setCurrentCell(row, keptColumn);
}
