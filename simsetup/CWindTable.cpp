/*
 * Edits a definition's wind table in place through one line edit and one binder per cell.
 * setDefinition builds the grid on its first call, then points each binder at its array element,
 * shows the value and hands the binder to the caller's list. Typed text reaches the definition
 * through the binders' GUI_to_Value, which refuses numbers outside the column's range. Adding and
 * removing entries changes the arrays or their count directly, so row enabling has to follow the
 * count, and cells must be shown again when values move.
 */
#include "simsetup/CWindTable.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanPromptService.h"
#include "foundation/UnitKind.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/UITableEditValue.h"
#include "simulation/SimulationDefinition.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <limits>

namespace {

constexpr int kColumns = 3;

// Falls back to metres while the application globals do not exist. This picks the shown unit only;
// altitudes are stored in metres either way.
int altitudeUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->altitudeUnit : LengthUnit::Meter;
}

int windSpeedUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->windSpeedUnit : VelocityUnit::MeterPerSecond;
}

// The values a column takes, as shown (directions in degrees, speeds in any unit), and the refusal
// of one outside them.
struct CellRange
{
    double lowest;
    double highest;
    const char *refusal;
};

constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// Indexed by column in the order windValue uses: altitude, direction, speed. A null refusal turns
// the check off. The limits themselves are accepted, so 0 and 360 degrees pass and 361 is refused.
const CellRange kCellRanges[kColumns] = {
    {-kUnbounded, kUnbounded, nullptr},
    {0, 360, QT_TRANSLATE_NOOP("CWindTable", "A wind direction lies between 0 and 360 degrees.")},
    {0, kUnbounded, QT_TRANSLATE_NOOP("CWindTable", "A wind speed cannot be negative.")},
};

// A cell's binder that refuses a number outside its column's range: the user is told and the cell
// shows the stored value again, which stays as it was.
class WindCellValue : public UITableEditValue
{
public:
    WindCellValue(QLineEdit *edit, const CellRange &range)
        : UITableEditValue(edit, nullptr, edit, edit)
        , m_edit(edit)
        , m_range(range)
    {
    }

    bool GUI_to_Value() override
    {
        double shown = 0;
        // Compares the number as displayed, before any unit conversion. That works for speed
        // because its only finite limit, 0, is the same in every speed unit. Text that does not
        // parse as a number skips this check and goes to the base class.
        if (m_range.refusal && m_edit && !isReadOnly() && parseNumberText(m_edit->text(), shown)
            && (shown < m_range.lowest || shown > m_range.highest)) {
            // The stored value returns to the cell before the message opens, so a read of the cell
            // meanwhile does not meet the refused number. Typing 400 over a stored direction of 90
            // shows 90 again.
            Value_to_GUI();
            QzanPromptService::current()->message(m_edit->window(), QzanPromptService::Warning,
                                                  QCoreApplication::translate("CWindTable", "Orvex"),
                                                  QCoreApplication::translate("CWindTable", m_range.refusal));
            return false;
        }
        return UITableEditValue::GUI_to_Value();
    }

private:
    QPointer<QLineEdit> m_edit;
    CellRange m_range;
};

// Gives the address of the element behind a cell. The row is not checked, and a col other than 0
// or 1 means speed. The address points into the given table, which must outlive the binding.
double *windValue(WindTable &table, int row, int col)
{
    switch (col) {
    case 0: return &table.altitudeM[row];
    case 1: return &table.directionDeg[row];
    default: return &table.speedMs[row];
    }
}

} // namespace

CWindTable::CWindTable(QWidget *parent, const char *name)
    : QzanTable(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSettingsSection(QStringLiteral("CWindTable"));
    if (theOrvexGlobal && theOrvexGlobal->settings())
        restoreSettings(theOrvexGlobal->settings());
    setColumnCount(kColumns);
    setHeaderTexts();
    // Tab goes from cell to cell of the open rows and then on out of the table.
    setTabKeyNavigation(false);
    // Every cell is a field of its own that Tab reaches; the grid is no stop between them.
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QTableWidget::cellChanged, this, qOverload<int, int>(&CWindTable::trackChanges));
}

void CWindTable::setHeaderTexts()
{
    QString altitude;
    QString degrees;
    QString speed;
    lengthUnitName(altitude, altitudeUnit(), false);
    angleUnitName(degrees, AngleUnit::Degree, true);
    velocityUnitName(speed, windSpeedUnit(), false);
    m_headerLabels = QStringList{tr("Altitude ASL\n%1").arg(altitude), tr("Direction\n%1").arg(degrees),
                                 tr("Velocity\n%1").arg(speed)};
    setHorizontalHeaderLabels(m_headerLabels);
}

// A null definition leaves the earlier binding as it is. The headers are set again because the
// chosen units may have changed since construction. Each call appends the binders without clearing
// the list.
void CWindTable::setDefinition(SimulationDefinition *definition, UIDataMapList &binders)
{
    if (!definition)
        return;
    m_definition = definition;
    setHeaderTexts();
    if (m_cellBinders.isEmpty())
        buildCells();
    // Per column: the kind of quantity, the unit it is stored in and the unit it is shown in.
    const int units[kColumns][3] = {{UnitKind::Distance, LengthUnit::Meter, altitudeUnit()},
                                    {UnitKind::Angle, AngleUnit::Degree, AngleUnit::Degree},
                                    {UnitKind::Velocity, VelocityUnit::MeterPerSecond, windSpeedUnit()}};
    for (int row = 0; row < RowCount; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            // Same row-major order in which buildCells appended them: row 2, column 1 is binder 2
            // * 3 + 1 = 7.
            UITableEditValue *binder = m_cellBinders[row * kColumns + col];
            binder->bindDouble(windValue(definition->windTable, row, col));
            binder->setUnitKind(units[col][0], units[col][1], units[col][2]);
            binder->Value_to_GUI();
            binders.append(binder);
        }
    }
    updateRowStates();
}

// Must run only once: a second run would append another set of binders and replace the edits that
// the first set serves.
void CWindTable::buildCells()
{
    setRowCount(RowCount);
    for (int row = 0; row < RowCount; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            auto *edit = new QLineEdit(this);
            // eventFilter reads these two properties back to find the cell an edit belongs to.
            edit->setProperty("row", row);
            edit->setProperty("col", col);
            edit->setFrame(false);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->installEventFilter(this);
            auto *binder = new WindCellValue(edit, kCellRanges[col]);
            binder->setIntegerDisplay(true);
            binder->setBlankWhenReadOnly(true);
            setCellWidget(row, col, edit);
            m_cellBinders.append(binder);
        }
    }
    // Row 0 is open also while the table is empty: what is typed there is its first entry.
    for (int col = 0; col < kColumns; ++col)
        connect(qobject_cast<QLineEdit *>(cellWidget(0, col)), &QLineEdit::textEdited, this, [this] {
            // textEdited comes from typing, not from setText, so showing values never creates an
            // entry. The definition is looked up at each edit, so a later setDefinition needs no
            // new connection.
            if (m_definition && m_definition->windTable.count() == 0)
                m_definition->windTable.setCount(1);
        });
}

// With no entries row 0 alone is open; with 3 entries rows 0 to 2 are.
void CWindTable::updateRowStates()
{
    const int count = m_definition ? m_definition->windTable.count() : 0;
    for (int row = 0; row < RowCount; ++row)
        setRowEnabled(row, row == 0 || row < count);
}

void CWindTable::setRowEnabled(int row, bool enabled)
{
    for (int col = 0; col < kColumns; ++col)
        if (QWidget *cell = cellWidget(row, col))
            cell->setEnabled(enabled);
}

void CWindTable::showValues()
{
    for (UITableEditValue *binder : qAsConst(m_cellBinders))
        binder->Value_to_GUI();
}

// Does nothing once RowCount entries are in use. The new row's index is the old count: with 2
// entries the count becomes 3 and row 2 opens. The row's values are not reset here.
void CWindTable::appendNewWindEntry()
{
    if (!m_definition || m_definition->windTable.count() >= RowCount)
        return;
    WindTable &table = m_definition->windTable;
    table.setCount(table.count() + 1);
    const int row = table.count() - 1;
    setRowEnabled(row, true);
    setCurrentCell(row, 0);
}

// Acts only when the current cell lies in an entry in use.
void CWindTable::removeCurrentWindEntry()
{
    if (!m_definition)
        return;
    WindTable &table = m_definition->windTable;
    const int row = currentRow();
    if (table.count() <= 0 || row < 0 || row >= table.count())
        return;
    // Edits not yet taken by their cells move with the entries.
    for (UITableEditValue *binder : qAsConst(m_cellBinders))
        binder->GUI_to_Value();
    // -1 stands for no usable column: the last-entry branch then selects column 0, the other
    // leaves the current cell alone.
    const int col = currentColumn() >= 0 && currentColumn() < kColumns ? currentColumn() : -1;
    const int last = table.count() - 1;
    // Nothing has to move for the last entry: it is zeroed and the count drops. If it was the only
    // one, row 0 stays open for a new first entry.
    if (row == last) {
        table.altitudeM[row] = table.speedMs[row] = table.directionDeg[row] = 0;
        table.setCount(last);
        setRowEnabled(row, row == 0);
        if (row >= 1)
            setCurrentCell(row - 1, qMax(col, 0));
    } else {
        // Removing row 0 of 3 moves entries 1 and 2 to rows 0 and 1, closes row 2 and sets the
        // count to 2. The current cell then holds the entry that followed the removed one.
        moveEntriesUp(row);
        setRowEnabled(last, last == 0);
        table.setCount(last);
        if (col >= 0)
            setCurrentCell(row, col);
    }
    // Binders stay tied to their array slots, so the cells show the old contents until they are
    // refreshed.
    showValues();
}

// Goes from row towards the end so that each slot is read before it is overwritten. It shifts the
// whole array, not just the entries in use, and zeroes the final slot.
void CWindTable::moveEntriesUp(int row)
{
    WindTable &table = m_definition->windTable;
    constexpr int last = WindTable::MaxRows - 1;
    for (int k = row; k < last; ++k) {
        table.altitudeM[k] = table.altitudeM[k + 1];
        table.speedMs[k] = table.speedMs[k + 1];
        table.directionDeg[k] = table.directionDeg[k + 1];
    }
    table.altitudeM[last] = table.speedMs[last] = table.directionDeg[last] = 0;
}

bool CWindTable::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        // Keeps the current cell in step with the focused field; removeCurrentWindEntry takes the
        // row to remove from it.
        setCurrentCell(edit->property("row").toInt(), edit->property("col").toInt());
        // After a click has placed the cursor, so that typing replaces the shown value.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter takes the cell's value and stays in the table; the dialog never sees it.
            const int index = edit->property("row").toInt() * kColumns + edit->property("col").toInt();
            if (index >= 0 && index < m_cellBinders.size())
                m_cellBinders[index]->GUI_to_Value();
            edit->selectAll();
            return true;
        }
    }
    return QzanTable::eventFilter(watched, event);
}

void CWindTable::keyPressEvent(QKeyEvent *event)
{
    // Enter on the table itself goes into the current cell; it never closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Without a current cell there is no cell widget, and Enter is simply swallowed, as it is
        // for a disabled cell.
        if (QWidget *cell = cellWidget(currentRow(), currentColumn()); cell && cell->isEnabled())
            cell->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QzanTable::keyPressEvent(event);
}

void CWindTable::cellClicked(int, int, int, const QPoint &) {}

void CWindTable::cellDoubleClicked(int, int, int, const QPoint &) {}

void CWindTable::trackChanges(int, int) {}

void CWindTable::rowClicked(int) {}
