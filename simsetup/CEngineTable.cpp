/*
 * Lists the motors that pass the user's filters and turns a click, or a row reached by the keys,
 * into a loaded motor. A refresh runs the filter, fills one row per match and sorts. Since sorting
 * moves the rows, a motor is afterwards found by the manufacturer and code kept in its own cells,
 * not by its place in m_engines. The motor looked up in the database is left in m_selectedEngine,
 * and engineSelected tells listeners that it is there.
 */
#include "simsetup/CEngineTable.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitDisplaySpec.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/WholeText.h"
#include "motors/CEngineDatabase.h"

#include <QHeaderView>

#include <iterator>

namespace {

// The record's own manufacturer, kept in the manufacturer cell beside the name its alias shows.
constexpr int kRecordManufacturerRole = Qt::UserRole;

// Right-aligned to the width, so that the text order of non-negative numbers is their order.
QString paddedNumber(double value, int decimals, int width)
{
    // The cells are sorted as text: unpadded, 10.25 would come before 9.50, while leading spaces
    // to a common width put 9.50 first. A longer text is not cut, so the order holds only for
    // numbers that fit the width.
    return QStringLiteral("%1").arg(QString::number(value, 'f', decimals), width);
}

int lengthUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch;
}

int forceUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->forceUnit : ForceUnit::Newton;
}

} // namespace

CEngineTable::CEngineTable(QWidget *parent, const char *name)
    : QzanTable(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSettingsSection(QStringLiteral("CEngineTable"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    connect(this, &QTableWidget::cellClicked, this, &CEngineTable::engineClicked);
    // A motor reached by the keys is taken as a click takes it.
    connect(this, &QzanTable::rowReachedByKeys, this, [this](int row) { engineClicked(row, CodeColumn); });
    // This creates the columns, so it comes before the stored settings and the stored sort are
    // applied.
    refresh();
    if (theOrvexGlobal)
        restoreSettings(theOrvexGlobal->settings());
    applyRestoredSort();
}

void CEngineTable::applyFilter()
{
    // Emptied before the early return, so that no motors of an earlier filter run remain.
    m_engines.clear();
    if (!theOrvexGlobal)
        return;
    const COrvexGlobal &global = *theOrvexGlobal;
    // The database and the criteria are handed over on each call, so a changed filter takes effect
    // at the next refresh.
    m_filter.setCollection(global.engineDatabase());
    m_filter.setDiameter(m_mountDiameterMm, global.engineDiameterFilter, true);
    m_filter.setType(global.engineTypeFilter, true);
    m_filter.setManufacturer(global.engineMfgFilter, global.engineMfgFilterExact, true);
    m_filter.setCodeText(global.engineSearchCode, true);
    m_engines = m_filter.matches();
}

void CEngineTable::buildColumns()
{
    if (m_columnsBuilt)
        return;
    m_columnsBuilt = true;
    setColumnCount(ColumnCount);
    QString lengthName;
    QString forceShort;
    QString forceLong;
    lengthUnitName(lengthName, lengthUnit(), false);
    forceUnitName(forceShort, forceUnit(), false);
    forceUnitName(forceLong, forceUnit(), true);
    // A label's place in the array is its column number, so the array must follow the order of the
    // columns.
    const QString labels[ColumnCount] = {
        tr("Mfg.\nname"),
        tr("Engine\ncode"),
        tr("Diameter\nmm"),
        tr("Length\n") + lengthName,
        tr("Burn\nSec."),
        tr("%1\n%2-Sec.").arg(tr("Total impulse"), forceShort),
        tr("%1\n%2").arg(tr("Average thrust"), forceLong),
    };
    for (int column = 0; column < ColumnCount; ++column)
        setHeaderLabel(column, labels[column]);
}

void CEngineTable::fillRow(int row, const CEngine &engine)
{
    const int length = lengthUnit();
    const int force = forceUnit();
    const int mmDecimals = UnitDisplayTables::length.decimals(LengthUnit::Millimeter, 2);
    const int lengthDecimals = UnitDisplayTables::length.decimals(length, 2);
    const int forceDecimals = UnitDisplayTables::force.decimals(force, 3);
    const QString manufacturer = engine.manufacturer();
    // A manufacturer without an alias is shown under its own name.
    const QString shownManufacturer =
        theOrvexGlobal ? theOrvexGlobal->manufacturerAliases.value(manufacturer, manufacturer) : manufacturer;

    // A row shows the names of the motor's file kept to a line's bound and holds them whole.
    auto *mfgItem = new QTableWidgetItem;
    WholeText::show(*mfgItem, shownManufacturer, ShownLength::Line);
    // manufacturerAt reads this name back for the database lookup, where the alias on show would
    // not do.
    mfgItem->setData(kRecordManufacturerRole, manufacturer);
    setItem(row, MfgColumn, mfgItem);
    auto *codeItem = new QTableWidgetItem;
    WholeText::show(*codeItem, engine.code(), ShownLength::Line);
    setItem(row, CodeColumn, codeItem);
    const QString numbers[] = {
        paddedNumber(engine.diameterIn(LengthUnit::Millimeter), mmDecimals, 12),
        paddedNumber(engine.lengthIn(length), lengthDecimals, 12),
        paddedNumber(engine.burnTime(), 2, 12),
        paddedNumber(engine.totalImpulseIn(force), forceDecimals, 15),
        paddedNumber(engine.averageThrustIn(force), forceDecimals, 15),
    };
    // The first number lands in DiameterColumn and the fifth four columns further on, so the array
    // must keep the column order too.
    for (int index = 0; index < int(std::size(numbers)); ++index) {
        auto *number = new QTableWidgetItem(numbers[index]);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, DiameterColumn + index, number);
    }
}

void CEngineTable::refresh()
{
    // With sorting on, setting a cell of the sort column could move the row at once, and its
    // remaining cells would land in another motor's row.
    setSortingEnabled(false);
    applyFilter();
    buildColumns();
    clearContents();
    setRowCount(m_engines.size());
    for (int row = 0; row < m_engines.size(); ++row)
        fillRow(row, *m_engines[row]);
    // Without stored widths the columns first fit their texts; later the user's widths stay.
    if (!m_columnsSized && rowCount() > 0 && restoredWidths().isEmpty()) {
        // An empty list does not count as sized, so the first refresh that finds motors does the
        // fitting.
        resizeColumnsToContents();
        m_columnsSized = true;
    }
    horizontalHeader()->setSectionsMovable(true);
    setSortingEnabled(true);
    if (sortColumn() >= 0)
        sortItems(sortColumn(), isAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    emit tableContentChanged();
}

QString CEngineTable::manufacturerAt(int row) const
{
    const QTableWidgetItem *cell = item(row, MfgColumn);
    return cell ? cell->data(kRecordManufacturerRole).toString() : QString();
}

QString CEngineTable::codeAt(int row) const
{
    return WholeText::of(item(row, CodeColumn));
}

bool CEngineTable::loadEngine(int row)
{
    const QString manufacturer = manufacturerAt(row);
    const QString code = codeAt(row);
    if (m_database && !code.isEmpty() && m_database->findEngine(code, manufacturer, m_selectedEngine))
        return true;
    // A failed lookup empties the selection, so the motor of an earlier click cannot pass for the
    // one in this row.
    m_selectedEngine = CEngine();
    return false;
}

void CEngineTable::engineClicked(int row, int)
{
    if (loadEngine(row))
        emit engineSelected();
}

// Runs through all rows without stopping, so the last of several matches ends up current. The
// result says that a row matched, not that its motor could be loaded. It calls loadEngine rather
// than engineClicked, which would also emit engineSelected.
bool CEngineTable::selectMotor(const QString &mfg, const QString &code)
{
    bool found = false;
    for (int row = 0; row < rowCount(); ++row) {
        // The maker as the file names it, or as its alias shows it.
        const QString maker = manufacturerAt(row);
        const bool sameMaker =
            maker == mfg || (theOrvexGlobal && theOrvexGlobal->manufacturerAliases.value(maker, maker) == mfg);
        if (!sameMaker || codeAt(row) != code)
            continue;
        found = true;
        loadEngine(row);
        setCurrentCell(row, CodeColumn);
    }
    return found;
}
