/*
 * Shows the curve points of the working motor in a table, and carries typed values back to the
 * motor. fillThrustDataTables writes each value as text in the display unit and remembers that
 * text; an edit handler compares against it, converts the number to the stored unit, checks it and
 * sets it in the motor. New points are read from a separate one-row table and go through
 * addThrustPoint. The dialog exists from ShowThrustData until requestHideThrustDataDialog, and the
 * methods that need it do nothing while m_thrustDataDialog is null.
 */
#include "tarvel/TarvelController.h"

#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "motors/CEngine.h"
#include "tarvel/EngineDisplayUnits.h"
#include "tarvel/MainScreen.h"
#include "tarvel/ThrustDataDialog.h"

#include <QHeaderView>
#include <QSignalBlocker>

// The thrust data dialog: the working motor's curve points as a table.

namespace {

// The text a cell was given when the table was filled; a cell that still shows it was not edited.
constexpr int kShownTextRole = Qt::UserRole + 1;

// The order is a contract: the headers, the bounds lookup by column, and the column numbers 2 and
// 3 used by the automatic mass and CG handlers depend on it. ColumnCount must stay last.
enum Column : int { TimeColumn = 0, ThrustColumn, MassColumn, CgColumn, ColumnCount };

void setCell(QTableWidget *table, int row, int column, const QString &text, bool editable)
{
    // The table owns the new item. The text is set before the remembered one, so the caller has to
    // block the table's signals, or the cell would look edited in between.
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
    item->setData(kShownTextRole, text);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

// The number a cell holds; false for an empty cell or a text that is no number.
bool cellNumber(const QTableWidgetItem *item, double &value)
{
    // Blanks around the number are ignored. The conversion expects a decimal point whatever the
    // system's language, so "1.5" is read and "1,5" is not. The value is 0 when the result is
    // false.
    bool number = false;
    value = item ? item->text().trimmed().toDouble(&number) : 0;
    return number;
}

} // namespace

double TarvelController::storedCellValue(int column, double value) const
{
    // Turns a number typed in the display unit into the unit of the points. Time is in seconds in
    // both and passes unchanged.
    switch (column) {
    case ThrustColumn:
        return convertForce(value, m_thrustGraphUnit, ForceUnit::Newton, -1);
    case MassColumn:
        return convertMass(value, m_massCurveUnit, MassUnit::Gram, -1);
    case CgColumn:
        return convertLength(value, m_cgCurveUnit, LengthUnit::Millimeter, -1);
    default:
        return value;
    }
}

QString TarvelController::cellUnit(int column) const
{
    // Has to name the unit that storedCellValue converts from, as it accompanies the typed text in
    // the bounds check.
    switch (column) {
    case ThrustColumn:
        return shortUnitName(UnitQuantity::Force, m_thrustGraphUnit);
    case MassColumn:
        return shortUnitName(UnitQuantity::Mass, m_massCurveUnit);
    case CgColumn:
        return shortUnitName(UnitQuantity::Length, m_cgCurveUnit);
    default:
        return QStringLiteral("s");
    }
}

ThrustDataDialog *TarvelController::thrustDataDialog() const
{
    return m_thrustDataDialog;
}

bool TarvelController::ShowThrustData()
{
    // An open dialog is only brought to the front, so its signals are not connected twice.
    if (m_thrustDataDialog) {
        m_thrustDataDialog->show();
        m_thrustDataDialog->raise();
        return true;
    }
    // A window of its own, deleted with the main window at the latest.
    auto *dialog = new ThrustDataDialog(m_mainWindow);
    dialog->setWindowModality(Qt::ApplicationModal);
    // An invalid or zero size means that nothing was stored; the position is then ignored too.
    if (m_thrustDataSize.width() >= 1 && m_thrustDataSize.height() >= 1) {
        dialog->move(m_thrustDataPosition);
        dialog->resize(m_thrustDataSize);
    }
    dialog->show();
    dialog->m_AddDataList->setVerticalHeaderLabels({tr("Add")});
    // Edits arrive on two paths, on leaving a cell and on its change. Both end in
    // thrustDataCellEdited, where the second one finds nothing new.
    connect(dialog->m_DataList, &QTableWidget::currentItemChanged, this, &TarvelController::thrustDataValueChanged);
    connect(dialog->m_DataList, &QTableWidget::itemChanged, this, &TarvelController::thrustDataCellEdited);
    // The row header labelled "Add" serves as the button.
    connect(dialog->m_AddDataList->verticalHeader(), &QHeaderView::sectionClicked, this,
            &TarvelController::thrustDataAdd);
    connect(dialog->m_DeleteDataButton, &QPushButton::clicked, this, &TarvelController::thrustDataDelete);
    connect(dialog->m_HideDialogButton, &QPushButton::clicked, this, &TarvelController::requestHideThrustDataDialog);
    // Must be set before the fill, which returns at once without a dialog.
    m_thrustDataDialog = dialog;
    fillThrustDataTables();
    return true;
}

void TarvelController::fillThrustDataTables()
{
    if (!m_thrustDataDialog || !m_workingEngine)
        return;
    const CEngine &engine = *m_workingEngine;
    const QStringList headers = {
        tr("Time Sec."),
        QStringLiteral("%1 %2").arg(tr("Thrust"), shortUnitName(UnitQuantity::Force, m_thrustGraphUnit)),
        QStringLiteral("%1 %2").arg(tr("Mass"), shortUnitName(UnitQuantity::Mass, m_massCurveUnit)),
        QStringLiteral("%1 %2").arg(tr("CG"), shortUnitName(UnitQuantity::Length, m_cgCurveUnit))};
    QTableWidget *data = m_thrustDataDialog->m_DataList;
    QTableWidget *input = m_thrustDataDialog->m_AddDataList;
    // The table's own texts are no edits.
    const QSignalBlocker filling(data);
    data->setColumnCount(ColumnCount);
    input->setColumnCount(ColumnCount);
    data->setHorizontalHeaderLabels(headers);
    input->setHorizontalHeaderLabels(headers);
    // New items empty the input row on each refill, so typed values have to be read before
    // anything triggers one.
    for (int column = 0; column < ColumnCount; ++column)
        input->setItem(0, column, new QTableWidgetItem);
    // A motor without points shows none, not the rows of the motor before it.
    data->setRowCount(engine.points().size());
    for (int row = 0; row < engine.points().size(); ++row) {
        const CEngineDataPoint *point = engine.points().at(row);
        QString thrust;
        QString mass;
        QString cg;
        formatForce(thrust, point->thrust(), ForceUnit::Newton, m_thrustGraphUnit, QString(), false);
        formatMass(mass, point->mass(), MassUnit::Gram, m_massCurveUnit, QString(), false);
        formatLength(cg, point->cg(), LengthUnit::Millimeter, m_cgCurveUnit, QString(), false);
        // The text is rounded: a time of 1.23456 shows as 1.235. The remembered text is what keeps
        // the rounded value from replacing the exact one when the cell is merely left.
        setCell(data, row, TimeColumn, QString::number(point->time(), 'f', 3), true);
        setCell(data, row, ThrustColumn, thrust, true);
        // An automatic curve is calculated by the motor, so its cells are read only.
        setCell(data, row, MassColumn, mass, !engine.autoCalcMass());
        setCell(data, row, CgColumn, cg, !engine.autoCalcCG());
    }
}

void TarvelController::thrustDataValueChanged(QTableWidgetItem *current, QTableWidgetItem *previous)
{
    // The cell that was left; the first change has none, the hiding of the dialog no new one.
    thrustDataCellEdited(previous ? previous : current);
}

void TarvelController::thrustDataCellEdited(QTableWidgetItem *item)
{
    if (!item || !m_workingEngine)
        return;
    // A cell whose text is still the remembered one was not edited and stops here. This also ends
    // the second report of an edit once the table has been refilled.
    const int row = item->row();
    if (row < 0 || item->text() == item->data(kShownTextRole).toString())
        return;
    double value = 0;
    if (!cellNumber(item, value))
        return;
    const int column = item->column();
    const double stored = storedCellValue(column, value);
    // The bounds are checked in the stored unit, while the typed text and its unit go along as the
    // user entered them. The cell's own row is left out of the time check.
    if (refusedOutOfBounds(MotorBounds::pointElementQuantity(column), stored, item->text(), cellUnit(column))
        || (column == TimeColumn && refusedSharedTime(stored, row, 0))) {
        // Refilling brings back the motor's value in place of the refused text.
        fillThrustDataTables();
        return;
    }
    storeEngineEdits();
    CEngine &engine = *m_workingEngine;
    switch (column) {
    case TimeColumn:
        engine.setPointTime(row, stored);
        break;
    case ThrustColumn:
        engine.setPointThrust(row, stored);
        break;
    case MassColumn:
        engine.setPointMass(row, stored);
        break;
    case CgColumn:
        engine.setPointCG(row, stored);
        break;
    default:
        break;
    }
    refreshPanes();
    syncFileEntry();
}

// The section number is not needed, as the input table has a single row.
void TarvelController::thrustDataAdd(int)
{
    if (!m_thrustDataDialog || !m_workingEngine)
        return;
    QTableWidget *input = m_thrustDataDialog->m_AddDataList;
    bool present[ColumnCount];
    double value[ColumnCount];
    // All cells are read at once because adding the point may refill, and so empty, the row.
    for (int column = 0; column < ColumnCount; ++column)
        present[column] = cellNumber(input->item(0, column), value[column]);
    const CEngine &engine = *m_workingEngine;
    QString error;
    // Only the first thing missing is reported. Mass and CG are required just where the motor does
    // not calculate them.
    if (!present[TimeColumn] || !present[ThrustColumn])
        error = tr("You must specify at leaste Time and Thrust information. New data was not added.");
    else if (!engine.autoCalcMass() && !present[MassColumn])
        error = tr("You must specify a propellant mass value.");
    else if (!engine.autoCalcCG() && !present[CgColumn])
        error = tr("You must specify a CG value.");
    if (!error.isEmpty()) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Critical, tr("Tarvel - Invalid data"),
                                              error);
        return;
    }
    // The mass and CG typed for a curve of the user's own belong to the new point.
    const bool ownMass = !engine.autoCalcMass() && present[MassColumn];
    const bool ownCg = !engine.autoCalcCG() && present[CgColumn];
    // Time and thrust are checked in any case. A mass or CG typed for an automatic curve is
    // ignored, so it cannot hold up the new point.
    for (int column = 0; column < ColumnCount; ++column) {
        const bool taken = column <= ThrustColumn || (column == MassColumn ? ownMass : ownCg);
        if (taken && refusedOutOfBounds(MotorBounds::pointElementQuantity(column), storedCellValue(column, value[column]),
                                        input->item(0, column)->text(), cellUnit(column)))
            return;
    }
    const double time = value[TimeColumn];
    const double thrust = storedCellValue(ThrustColumn, value[ThrustColumn]);
    // The shared-time check and its message come from addThrustPoint, so nothing more is said
    // here.
    if (!addThrustPoint(time, thrust))
        return;
    if (!ownMass && !ownCg)
        return;
    // addThrustPoint reports no index, and the new point may lie anywhere in the curve, so it is
    // found by its time and thrust. The exact comparison works only as long as the motor keeps
    // both numbers as they were passed.
    for (int index = engine.points().size() - 1; index >= 0; --index) {
        const CEngineDataPoint *point = engine.points().at(index);
        if (point->time() != time || point->thrust() != thrust)
            continue;
        if (ownMass)
            m_workingEngine->setPointMass(index, storedCellValue(MassColumn, value[MassColumn]));
        if (ownCg)
            m_workingEngine->setPointCG(index, storedCellValue(CgColumn, value[CgColumn]));
        break;
    }
    // The refresh in addThrustPoint came before the mass and CG were set, so a second one is
    // needed.
    refreshPanes();
    syncFileEntry();
}

void TarvelController::thrustDataDelete()
{
    if (!m_thrustDataDialog)
        return;
    // Without a current cell the row is -1, which deleteThrustPoint refuses.
    deleteThrustPoint(m_thrustDataDialog->m_DataList->currentRow());
}

bool TarvelController::requestHideThrustDataDialog()
{
    if (!m_thrustDataDialog)
        return false;
    ThrustDataDialog *dialog = m_thrustDataDialog;
    // Leaving the current cell commits a value still in its editor.
    dialog->m_DataList->setCurrentItem(nullptr);
    // Cleared only after the commit above, since a refused value refills the table through this
    // member. From here on later fills do nothing.
    m_thrustDataDialog = nullptr;
    // Read before closing, for the next ShowThrustData and for saveSettings.
    m_thrustDataPosition = dialog->pos();
    m_thrustDataSize = dialog->size();
    dialog->close();
    // Deleted once the click that asked for it is over.
    dialog->deleteLater();
    return true;
}
