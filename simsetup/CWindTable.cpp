#include "simsetup/CWindTable.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/UnitKind.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/UITableEditValue.h"
#include "simulation/SimulationDefinition.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>

namespace {

constexpr int kColumns = 3;

int altitudeUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->altitudeUnit : LengthUnit::Meter;
}

int windSpeedUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->windSpeedUnit : VelocityUnit::MeterPerSecond;
}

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

void CWindTable::setDefinition(SimulationDefinition *definition, UIDataMapList &binders)
{
    if (!definition)
        return;
    m_definition = definition;
    setHeaderTexts();
    if (m_cellBinders.isEmpty())
        buildCells();
    const int units[kColumns][3] = {{UnitKind::Distance, LengthUnit::Meter, altitudeUnit()},
                                    {UnitKind::Angle, AngleUnit::Degree, AngleUnit::Degree},
                                    {UnitKind::Velocity, VelocityUnit::MeterPerSecond, windSpeedUnit()}};
    for (int row = 0; row < RowCount; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            UITableEditValue *binder = m_cellBinders[row * kColumns + col];
            binder->bindDouble(windValue(definition->windTable, row, col));
            binder->setUnitKind(units[col][0], units[col][1], units[col][2]);
            binder->Value_to_GUI();
            binders.append(binder);
        }
    }
    updateRowStates();
}

void CWindTable::buildCells()
{
    setRowCount(RowCount);
    for (int row = 0; row < RowCount; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            auto *edit = new QLineEdit(this);
            edit->setProperty("row", row);
            edit->setProperty("col", col);
            edit->setFrame(false);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->installEventFilter(this);
            auto *binder = new UITableEditValue(this, nullptr, edit, edit);
            binder->setIntegerDisplay(true);
            binder->setBlankWhenReadOnly(true);
            setCellWidget(row, col, edit);
            m_cellBinders.append(binder);
        }
    }
}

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
    const int col = currentColumn() >= 0 && currentColumn() < kColumns ? currentColumn() : -1;
    const int last = table.count() - 1;
    if (row == last) {
        table.altitudeM[row] = table.speedMs[row] = table.directionDeg[row] = 0;
        table.setCount(last);
        setRowEnabled(row, row == 0);
        if (row >= 1)
            setCurrentCell(row - 1, qMax(col, 0));
    } else {
        moveEntriesUp(row);
        setRowEnabled(last, last == 0);
        table.setCount(last);
        if (col >= 0)
            setCurrentCell(row, col);
    }
    showValues();
}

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
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            setCurrentCell(edit->property("row").toInt(), edit->property("col").toInt());
            edit->selectAll();
        }
    }
    return QzanTable::eventFilter(watched, event);
}

void CWindTable::cellClicked(int, int, int, const QPoint &) {}

void CWindTable::cellDoubleClicked(int, int, int, const QPoint &) {}

void CWindTable::trackChanges(int, int) {}

void CWindTable::rowClicked(int) {}
