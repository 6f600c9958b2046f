/*
 * Shows one catalogue file in a table, as a read-only summary or an editable grid, and writes the
 * edited grid back to the file. The path of the attached database picks a layout, and its entries
 * become columns that tie a record field to a cell kind. Columns must exist before fillRows runs,
 * as it walks them for each record. The editable form also keeps the raw records in m_records, and
 * cells carry their record number, so rows find their stored record after sorting or deleting.
 * saveAll checks the rows, builds the new file in memory and replaces the old one only if its
 * stamp is as expected.
 */
#include "dbtools/COXDatabaseTable.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/COXDatabaseLayouts.h"
#include "dbtools/DatabaseFileCheck.h"
#include "foundation/FileCommit.h"
#include "foundation/KeywordNames.h"
#include "foundation/MessageText.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/WholeText.h"
#include "motors/CGraphDatabase.h"
#include "motors/CMaterialDatabase.h"
#include "motors/COXDatabase.h"
#include "motors/COXDatabaseColumn.h"
#include "motors/CPresetsDatabase.h"
#include "simulation/SimulationVariables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include <unistd.h>

using namespace COXDatabaseLayouts;

namespace {

// Both the starting width of the first column and the upper limit fitColumns sets for the others.
const int kFirstColumnWidth = 250;
// The field handed to dimensionUnits to learn the unit a summary's stored lengths are in.
const int kDimensionUnitsField = 3;
// Item data role for the cell's record number less one: the record after the header is held as 0.
// rowRecord reads it back, and its callers add 1 to get an index into m_records.
const int kUserRecord = Qt::UserRole;

const char kDeleteOne[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "Do you wish to delete the selected row?");
const char kDeleteMany[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "Do you wish to delete the %1 selected rows?");
const char kTitle[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "Orvex database");
const char kWriteFailure[] =
    QT_TRANSLATE_NOOP("COXDatabaseTable", "Database write failure on: %1\nCannot write temp database file:\n\"%2\"\nError: %3.\n");
const char kChangedFile[] = QT_TRANSLATE_NOOP(
    "COXDatabaseTable", "The database file:\n\"%1\"\nwas changed since this editor opened it, by another window or "
                        "program.\n\nReload: show the file as it is now; the edits made here are dropped.\n"
                        "Overwrite: write this table over it; the other changes are lost.\n"
                        "Cancel: go on editing; nothing is written.");
const char kReload[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "Reload");
const char kOverwrite[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "Overwrite");
const char kGoOnEditing[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "Cancel");
const char kUnreadable[] = QT_TRANSLATE_NOOP(
    "COXDatabaseTable", "The database file:\n\"%1\"\ncannot be read: %2.\nIt is not shown and stays as it is.");
const char kTooLarge[] = QT_TRANSLATE_NOOP(
    "COXDatabaseTable", "The database file:\n\"%1\"\nis not shown: %2.\nIt stays as it is.");
const char kUnreadableRecords[] = QT_TRANSLATE_NOOP(
    "COXDatabaseTable", "The database file:\n\"%1\"\nholds records that cannot be edited here; they are shown in grey "
                        "and saved as they are:\n%2");
const char kUnreadableRecord[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "record %1: %2");
const char kLine[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "line %1");
const char kRow[] = QT_TRANSLATE_NOOP("COXDatabaseTable", "row %1");
const char kNotSaved[] = QT_TRANSLATE_NOOP(
    "COXDatabaseTable", "The table is not saved: %1.\nCorrect the row, or delete it, and press OK again.");
const char kTooLargeToSave[] = QT_TRANSLATE_NOOP(
    "COXDatabaseTable", "The table is not saved: written, the database file would be too large: %1.\nDelete rows, "
                        "or shorten their texts, and press OK again.");
const char *const kFixedDimensionNames[] = {
    QT_TRANSLATE_NOOP("COXDatabaseTable", "None"),
    QT_TRANSLATE_NOOP("COXDatabaseTable", "Thickness"),
    QT_TRANSLATE_NOOP("COXDatabaseTable", "Diameter"),
};

// Short names of the length units in the order the grid offers them.
const int kOfferedLengthUnits[] = {LengthUnit::Inch, LengthUnit::Foot, LengthUnit::Mile, LengthUnit::Millimeter,
                                   LengthUnit::Centimeter, LengthUnit::Meter, LengthUnit::Kilometer};
const int kNoseShapeCount = 8;
const int kMassUnitCount = 4;

QString tableText(const char *text)
{
    return QCoreApplication::translate("COXDatabaseTable", text);
}

// With null units the codes run from 0 to count - 1, so a name's position in the list is its code.
// With an array, as for the lengths, the position is only the order of the array and must not be
// taken for a code.
QStringList unitNames(UnitNameFunction name, const int *units, int count, bool longName)
{
    QStringList names;
    QString text;
    for (int i = 0; i < count; ++i)
        names << name(text, units ? units[i] : i, longName);
    return names;
}

// The keyword lists: name function, number of names, parser and the code the parser falls back to.
struct Keyword
{
    int kind;
    UnitNameFunction name;
    int count;
    int (*parse)(const QString &);
    int fallback;
};

// The names are listed for codes 0 to count - 1, and editableCellText and selectChoice use a code
// directly as a position in that list. A count that is too small would leave the last codes
// without an entry in the combo box.
const Keyword kKeywords[] = {
    {ShapeKind, noseShapeName, kNoseShapeCount, parseNoseShape, 0},
    {ConstructionKind, solidHollowName, 2, parseSolidHollow, SolidHollow::Solid},
    {PlanShapeKind, finShapeName, 2, parseFinShape, FinShape::Trapezoid},
    {TipShapeKind, finEdgeName, 4, parseFinEdge, FinEdge::Unspecified},
    {SweepModeKind, measureTypeName, 2, parseMeasureType, MeasureType::Distance},
    {MassObjectKind, massObjectTypeName, 2, parseMassObjectType, MassObjectType::General},
};

// Null marks a kind without a keyword list, such as materials, density units or fixed dimensions.
// Callers then leave the text as it is or report no code.
const Keyword *keywordOf(int kind)
{
    for (const Keyword &keyword : kKeywords) {
        if (keyword.kind == kind)
            return &keyword;
    }
    return nullptr;
}

// The keyword's code of a text; -1 when the parser only fell back to its default.
int keywordCode(const Keyword &keyword, const QString &text)
{
    const int code = keyword.parse(text);
    if (code != keyword.fallback)
        return code;
    // The fallback code is ambiguous: the text may name it, or the parser may not have known the
    // text. It counts only if the text is the code's number or one of its two names. For nose
    // shapes, with fallback 0, "0" is accepted while an unknown word gives -1.
    QString longName;
    QString shortName;
    keyword.name(longName, code, true);
    keyword.name(shortName, code, false);
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if ((isNumber && number == code) || text.compare(longName, Qt::CaseInsensitive) == 0
        || text.compare(shortName, Qt::CaseInsensitive) == 0)
        return code;
    return -1;
}

// Gives -1 for a text that is no integer or lies outside 0 to count - 1. With a count of 8, "7"
// gives 7, while "8", "-1", "2.0" and an empty text give -1.
int integerBelow(const QString &text, int count)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber && number >= 0 && number < count ? number : -1;
}

int indexIgnoringCase(const QComboBox &combo, const QString &text)
{
    return WholeText::findText(combo, text, Qt::CaseInsensitive);
}

// A cell text read the way a database flag is read: "Y"/"y" or an integer other than 0.
bool readsAsYes(const QString &text)
{
    if (text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return true;
    // toInt gives 0 for a text that is no integer, so "N", an empty text and even "Yes" read as
    // not set; only the single letter is taken as a word.
    return text.toInt() != 0;
}

// Brings the written data to disk before the file may replace the catalogue. flush comes first
// because fsync sees only what has left QFile's own buffer, and both need the file still open. The
// error is looked at again after close, which can fail too.
bool closeTempFile(QFile &file, QString &reason)
{
    if (file.flush() && file.error() == QFileDevice::NoError && ::fsync(file.handle()) == 0) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    // After a failed flush or sync the reason is read before the close below, since closing may
    // clear the file's error.
    reason = failedWriteReason(file);
    file.close();
    return false;
}

} // namespace

COXDatabaseTable::COXDatabaseTable(QWidget *parent) : QzanTable(parent)
{
}

// The column objects are held by plain pointers and belong to this table. The attached databases
// are not deleted here.
COXDatabaseTable::~COXDatabaseTable()
{
    qDeleteAll(m_columns);
}

// Null when no database is attached. readOnlyCellText and nameUnreadableRecords use the result
// untested, because fillRows, which calls them, has already returned in that case.
COXDatabase *COXDatabaseTable::attachedDatabase() const
{
    if (m_partsDatabase)
        return m_partsDatabase;
    if (m_materialDatabase)
        return m_materialDatabase;
    if (m_graphDatabase)
        return m_graphDatabase;
    return m_presetsDatabase;
}

// The kind of a catalogue is decided by its path: it must equal, character for character, the path
// the settings give for that kind. A null key matches nothing, so a layout without a key is not
// picked by this test.
bool COXDatabaseTable::isDatabaseOf(const char *settingKey) const
{
    const COXDatabase *database = attachedDatabase();
    if (!database || !settingKey || !theOrvexGlobal)
        return false;
    const QString path = theOrvexGlobal->dataFilePath(theOrvexGlobal->databaseName(QLatin1String(settingKey)));
    return database->fileName() == path;
}

// Not a plain getter: it also makes the name the table's settings section. With no database
// attached, the name comes back empty and is set like that.
void COXDatabaseTable::settingsName(QString &name)
{
    name.clear();
    if (const COXDatabase *database = attachedDatabase())
        database->fileTitle(name);
    setSettingsSection(name);
}

// The list is emptied along with the objects; pointers left in it would be deleted a second time
// by the destructor.
void COXDatabaseTable::clearColumns()
{
    qDeleteAll(m_columns);
    m_columns.clear();
}

// Appends, so the head layout followed by a kind's layout makes one run of columns. The choices
// are fetched here, once per column, so whatever filters them must be set before the call.
void COXDatabaseTable::addColumns(const Layout &layout)
{
    for (std::size_t i = 0; i < layout.count; ++i) {
        const ColumnSpec &spec = layout.columns[i];
        m_columns.append(new COXDatabaseColumn(spec.field, tableText(spec.title), spec.cellKind, spec.valueType,
                                               spec.valueKind, choicesOf(spec.valueKind, spec.sideChoices), false));
    }
}

// Sets up the read-only form. A parts catalogue whose path matches no summary layout shows the
// head columns alone, and a presets catalogue of unknown kind gets a column with an empty title.
void COXDatabaseTable::buildColumns()
{
    m_editable = false;
    if (m_partsDatabase) {
        addColumns(summaryHeadColumns());
        std::size_t count = 0;
        const Layout *layouts = summaryLayouts(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (isDatabaseOf(layouts[i].settingKey)) {
                addColumns(layouts[i]);
                break;
            }
        }
    } else if (m_graphDatabase) {
        addColumns(graphLayout());
    } else if (!m_materialDatabase && m_presetsDatabase) {
        std::size_t count = 0;
        const PresetsKind *kinds = presetsKinds(count);
        QString title;
        for (std::size_t i = 0; i < count; ++i) {
            if (isDatabaseOf(kinds[i].settingKey)) {
                title = tableText(kinds[i].title);
                break;
            }
        }
        m_columns.append(new COXDatabaseColumn(0, title, COXDatabaseColumn::TextCell, TextValue, NoKind, {}, false));
    }
    // The header goes first: it sets the column count that the cells of fillRows need, and the
    // widths that fitColumns and fillWidth start from.
    setUpHeader();
    fillRows();
}

// Sets up the editable form. m_editable is set before the rest because setUpHeader and fillRows
// branch on it. If the path matches no known kind, the head columns are shown, m_settingKey stays
// empty, and fillRows then skips its check of the records' values.
void COXDatabaseTable::buildEditableColumns()
{
    m_editable = true;
    m_settingKey.clear();
    clearColumns();
    if (isDatabaseOf(materialLayout().settingKey)) {
        addColumns(materialLayout());
        m_settingKey = QLatin1String(materialLayout().settingKey);
        m_newFileHeader = materialLayout().header;
    } else {
        std::size_t count = 0;
        const Layout *layouts = partsLayouts(count);
        const Layout *kind = nullptr;
        for (std::size_t i = 0; i < count && !kind; ++i) {
            if (isDatabaseOf(layouts[i].settingKey))
                kind = &layouts[i];
        }
        if (kind) {
            // Must be set before addColumns, since materialChoices filters by this flag while the
            // columns are made. Set later, the combo boxes would offer materials picked by the
            // earlier flag.
            m_materialUseField = kind->materialUseField;
            m_settingKey = QLatin1String(kind->settingKey);
        }
        addColumns(partsHeadColumns());
        if (kind)
            addColumns(*kind);
        m_newFileHeader = kind ? kind->header : partsHeadColumns().header;
    }
    setUpHeader();
    fillRows();
}

void COXDatabaseTable::setUpHeader()
{
    setColumnCount(m_columns.size());
    QString unit;
    if (!m_editable)
        lengthUnitName(unit, theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch, false);
    for (int i = 0; i < m_columns.size(); ++i) {
        QString label = m_columns.at(i)->title;
        // A summary converts its lengths to the one unit named here on a second header line. The
        // editable grid shows the numbers as stored, which may differ in unit from row to row, so
        // its headers name none.
        if (!m_editable && m_columns.at(i)->secondParameter == LengthKind)
            label += QLatin1Char('\n') + unit;
        setHeaderLabel(i, label);
    }
    if (!m_columns.isEmpty())
        setColumnWidth(0, kFirstColumnWidth);
    const QList<int> widths = restoredWidths();
    // The saved list may be shorter or longer than the present layout, hence both bounds. A
    // negative width means none is saved; fitColumns makes the same test and sizes just those
    // columns itself.
    for (int i = 0; i < widths.size() && i < m_columns.size(); ++i) {
        if (widths.at(i) >= 0)
            setColumnWidth(i, widths.at(i));
    }
    horizontalHeader()->show();
    verticalHeader()->show();
}

// Reads the attached file anew and replaces the cells, m_records and the edit state. quiet holds
// back only the list of unreadable records, not the messages of openShownFile. If the file cannot
// be shown, m_records stays empty and m_unreadable is set, and saveAll refuses on either.
void COXDatabaseTable::fillRows(bool quiet)
{
    COXDatabase *database = attachedDatabase();
    if (!database)
        return;
    // With sorting on, setting a cell in the sorted column would move its row at once, and the
    // remaining cells of the record would land in another row.
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    m_edited = false;
    m_unreadable = false;
    m_unreadableRecords.clear();
    m_records.clear();
    // The version before the reading: a change while it reads shows at the save.
    if (m_editable)
        m_version = QzanFileStamp::of(database->fileName(), COXDatabase::MostBytes);
    database->close();
    database->forgetIndex();
    if (!openShownFile(*database)) {
        m_unreadable = true;
        return;
    }
    // The count includes the header, so 5 records give 4 rows. A file with only a header, or with
    // nothing, gives 0 rather than -1.
    const int records = database->recordCount();
    setRowCount(qMax(records - 1, 0));
    if (m_editable)
        setSelectionMode(QAbstractItemView::MultiSelection);
    QString field;
    QStringList unreadable;
    // A file that is not there, or is empty, is written with the header of its kind.
    if (m_editable) {
        // m_records is indexed by record number with the header at 0. The loop below must
        // therefore add an entry for each record, unreadable ones included, or the numbers held in
        // the cells would point at the wrong bytes.
        m_records.reserve(records);
        m_records << (database->ReadRecord(0, false) ? database->recordBytes() : m_newFileHeader);
    }
    const QStringList header = database->fieldsOf(m_records.value(0));
    for (int record = 1; record < records; ++record) {
        database->ReadRecord(record, true);
        if (m_editable)
            m_records << database->recordBytes();
        const QString recordProblem = m_editable && !m_settingKey.isEmpty()
            ? DatabaseFileCheck::unreadableValue(database->recordFields(), m_settingKey,
                                                 {tableText(kLine).arg(record + 1), header})
            : QString();
        if (!recordProblem.isEmpty()) {
            m_unreadableRecords.insert(record);
            unreadable << tableText(kUnreadableRecord).arg(record).arg(recordProblem);
        }
        for (int column = 0; column < m_columns.size(); ++column) {
            const COXDatabaseColumn &spec = *m_columns.at(column);
            field.clear();
            database->fieldText(spec.fieldNumber, field);
            const QString text = m_editable ? editableCellText(spec, field) : readOnlyCellText(spec, field);
            QTableWidgetItem *cell = plainCell(text, record - 1);
            if (!recordProblem.isEmpty()) {
                cell->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
                cell->setToolTip(shownText(recordProblem, TextKind::Written, ShownLength::Line));
            }
            setItem(record - 1, column, cell);
        }
    }
    if (!unreadable.isEmpty() && !quiet)
        nameUnreadableRecords(unreadable);
    // From here on a row's position no longer tells its record; only the number stored in its
    // cells does.
    setSortingEnabled(true);
    applyRestoredSort();
    // The order matters: fillWidth measures the other columns to find the room left for the last
    // one, so they need their final widths first.
    fitColumns();
    fillWidth();
}

// The tests run in order of cost, each only while no problem is found: file size, opening, record
// count, then the lines themselves. On true the database is left open for fillRows to read; on a
// refusal after opening it is closed again.
bool COXDatabaseTable::openShownFile(COXDatabase &database)
{
    // A catalogue too large is not read whole: its rows would take hundreds of times its size.
    QString problem = COXDatabase::sizeProblem(QFileInfo(database.fileName()).size(), 0);
    // A file that cannot be opened has been named by the database.
    if (problem.isEmpty() && !database.open(true))
        return false;
    // The number of records is known only once the file is open. The header is not counted, and
    // the size is passed as 0 because it has been tested above.
    if (problem.isEmpty())
        problem = COXDatabase::sizeProblem(0, database.recordCount() - 1);
    const char *text = kTooLarge;
    if (problem.isEmpty()) {
        problem = DatabaseFileCheck::unreadableLine(database);
        text = kUnreadable;
    }
    if (problem.isEmpty())
        return true;
    database.close();
    QzanPromptService::current()->message(this, QzanPromptService::Warning, tableText(kTitle),
                                          tableText(text).arg(database.fileName(), problem));
    return false;
}

// Called once per filling with the whole list, so a file with many such records brings up one
// message instead of one for each.
void COXDatabaseTable::nameUnreadableRecords(QStringList records)
{
    NamedList named;
    for (const QString &record : qAsConst(records))
        named.add(record);
    QzanPromptService::current()->message(this, QzanPromptService::Warning, tableText(kTitle),
                                          tableText(kUnreadableRecords).arg(attachedDatabase()->fileName(), named.text()));
}

void COXDatabaseTable::resizeEvent(QResizeEvent *event)
{
    QzanTable::resizeEvent(event);
    fillWidth();
}

// Widens the last column of a summary to the edge of the view and never narrows it. In a view of
// 800 with 600 taken by the others, a last column of 150 becomes 200, while one of 250 stays and
// the table scrolls.
void COXDatabaseTable::fillWidth()
{
    if (m_editable || m_columns.isEmpty())
        return;
    const int last = m_columns.size() - 1;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += columnWidth(column);
    const int room = viewport()->width() - others;
    if (room > columnWidth(last))
        setColumnWidth(last, room);
}

// Column 0 is left out, as setUpHeader has given it its width. The others fit their contents up to
// the limit: 90 stays 90, 400 becomes 250. Widths the user has saved are not touched.
void COXDatabaseTable::fitColumns()
{
    const QList<int> widths = restoredWidths();
    for (int column = 1; column < m_columns.size(); ++column) {
        if (column < widths.size() && widths.at(column) >= 0)
            continue;
        resizeColumnToContents(column);
        setColumnWidth(column, qMin(columnWidth(column), kFirstColumnWidth));
    }
}

QTableWidgetItem *COXDatabaseTable::plainCell(const QString &text, int record) const
{
    // A cell shows a text of the file kept to a line's bound and holds it whole.
    auto *item = new QTableWidgetItem;
    WholeText::show(*item, text, ShownLength::Line);
    item->setData(kUserRecord, record);
    // Qt's own in-place editing is switched off, because edits go through the widgets of
    // makeEditor, which commitEdits and cellValue know how to read.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Besides the field it is given, this reads others of the database's current record, so it must be
// called while the database stands on the record being shown.
QString COXDatabaseTable::readOnlyCellText(const COXDatabaseColumn &column, const QString &field) const
{
    if (column.secondParameter == LengthKind) {
        bool isNumber = false;
        const double value = field.toDouble(&isNumber);
        int unit = -1;
        // A length without a readable number or unit shows a question mark, since a bare number
        // could be taken for one in the header's unit.
        if (!isNumber || !attachedDatabase()->dimensionUnits(kDimensionUnitsField, unit))
            return QStringLiteral("?");
        const int shownUnit = theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch;
        return QStringLiteral("%1").arg(convertLength(value, unit, shownUnit, -1), 8, 'f', 3);
    }
    if (column.secondParameter == NoKind && m_graphDatabase && isGraphVariableField(column.fieldNumber)) {
        // The index starts at -1, so a field that yields no number, like one past the list of
        // variables, shows an empty cell.
        int index = -1;
        attachedDatabase()->fieldInt(column.fieldNumber, index);
        if (index >= 0 && index < simulationVariableCount())
            return simulationVariable(index).longName;
        return QString();
    }
    return field;
}

QString COXDatabaseTable::editableCellText(const COXDatabaseColumn &column, const QString &field) const
{
    if (column.cellKind != COXDatabaseColumn::ChoiceCell)
        return field;
    // A stored code is shown by its name; a field that already holds a name, or a number outside
    // the list, is shown as written. rowFields calls this again at the save to tell whether a cell
    // still shows what was stored.
    const int code = integerBelow(field, column.choices.size());
    if (code < 0)
        return field;
    QString name;
    switch (column.secondParameter) {
    case LengthKind:
        return lengthUnitName(name, code, false);
    case MassKind:
        return massUnitName(name, code, false);
    case ShapeKind:
        return noseShapeName(name, code, false);
    default:
        if (keywordOf(column.secondParameter))
            return column.choices.at(code);
        return field;
    }
}

QStringList COXDatabaseTable::choicesOf(int valueKind, bool sideChoices) const
{
    if (sideChoices) {
        QStringList sides{QStringLiteral("0")};
        // The list has 23 entries, "0" and "3" to "24", so an entry's position is not its value:
        // "5" stands at index 3.
        for (int n = 3; n <= 24; ++n)
            sides << QString::number(n);
        return sides;
    }
    switch (valueKind) {
    case LengthKind:
        return unitNames(lengthUnitName, kOfferedLengthUnits, int(std::size(kOfferedLengthUnits)), false);
    case MassKind:
        return unitNames(massUnitName, nullptr, kMassUnitCount, false);
    // Three lists run together as one: volume densities at 0 to 2, linear ones at 3 to 5, surface
    // ones at 6 and 7.
    case DensityUnitKind:
        return unitNames(densityUnitName, nullptr, 3, false) + unitNames(linearDensityUnitName, nullptr, 3, false)
            + unitNames(surfaceDensityUnitName, nullptr, 2, false);
    case FixedDimensionKind: {
        QStringList names;
        for (const char *name : kFixedDimensionNames)
            names << tableText(name);
        return names;
    }
    case MaterialKind:
        return materialChoices();
    default:
        // Shapes are listed by their short names, the other keywords by their long ones.
        // editableCellText and selectChoice use the same forms; a different form here would keep
        // them from finding the entry by its text.
        if (const Keyword *keyword = keywordOf(valueKind))
            return unitNames(keyword->name, nullptr, keyword->count, valueKind != ShapeKind);
        return {};
    }
}

// Gives an empty list if the material catalogue has no name or cannot be opened; makeEditor then
// still offers the record's own material. The scan ends at the first number that is not positive,
// and the shared database is closed again afterwards.
QStringList COXDatabaseTable::materialChoices() const
{
    QStringList names;
    if (!theOrvexGlobal)
        return names;
    CMaterialDatabase &materials = theOrvexGlobal->materialDatabase;
    if (!materials.hasFileName() || !materials.open(true))
        return names;
    QString name;
    for (int n = materials.beginScan(m_materialUseField, false); n > 0; n = materials.nextMatch()) {
        if (materials.fieldText(CMaterialDatabase::NameField, name))
            names << name;
    }
    materials.close();
    return names;
}

// A number within the list is taken as the code itself, any other text is parsed as a name. A
// choice stored as a code and the same choice picked by name thus give equal codes, which
// sameChoice relies on.
int COXDatabaseTable::choiceCode(const COXDatabaseColumn &column, const QString &text) const
{
    const int code = integerBelow(text, column.choices.size());
    if (code >= 0)
        return code;
    switch (column.secondParameter) {
    case LengthKind:
        return parseLengthUnit(text.toUtf8());
    case MassKind:
        return parseMassUnit(text.toUtf8());
    default:
        if (const Keyword *keyword = keywordOf(column.secondParameter))
            return keywordCode(*keyword, text);
        return -1;
    }
}

bool COXDatabaseTable::selectChoice(QComboBox &combo, const COXDatabaseColumn &column, const QString &text) const
{
    const int code = choiceCode(column, text);
    if (code < 0) {
        combo.setCurrentIndex(indexIgnoringCase(combo, text));
        return false;
    }
    QString name;
    switch (column.secondParameter) {
    case LengthKind:
        // Lengths are found by name because the grid offers them in an order of its own, where the
        // index is not the code.
        combo.setCurrentIndex(indexIgnoringCase(combo, lengthUnitName(name, code, false)));
        break;
    case MassKind:
        combo.setCurrentIndex(indexIgnoringCase(combo, massUnitName(name, code, false)));
        break;
    case ShapeKind:
        combo.setCurrentIndex(indexIgnoringCase(combo, noseShapeName(name, code, false)));
        break;
    default:
        // Keyword lists are in code order, so the code is the index. For kinds without such a list
        // the selection that makeEditor made by text is left alone.
        if (keywordOf(column.secondParameter))
            combo.setCurrentIndex(code < combo.count() ? code : -1);
        break;
    }
    return true;
}

// Gives null for cell kinds that have no editor, and the cell then stays plain. The widget has no
// parent yet; setCellWidget hands it to the table. A new row gets neutral values: 0 for numbers,
// no choice, an unticked box.
QWidget *COXDatabaseTable::makeEditor(const COXDatabaseColumn &column, const QString &text, bool forNewRow) const
{
    switch (column.cellKind) {
    case COXDatabaseColumn::NumberCell: {
        const bool number = column.firstParameter == RealValue || column.firstParameter == IntegerValue
            || column.firstParameter == 4;
        auto *edit = new QLineEdit;
        WholeText::show(*edit, forNewRow ? (number ? QStringLiteral("0") : QString()) : text, ShownLength::Line);
        edit->setCursorPosition(0);
        return edit;
    }
    case COXDatabaseColumn::ChoiceCell: {
        auto *combo = new QComboBox;
        for (const QString &choice : column.choices)
            WholeText::addItem(*combo, choice, ShownLength::Line);
        // Qt selects the first entry when one is added to an empty combo box. Without this line a
        // new row would claim that choice though nobody made it.
        combo->setCurrentIndex(-1);
        if (!forNewRow) {
            // A material the list does not offer (not for this kind, or in no catalogue) stays the record's.
            if (column.secondParameter == MaterialKind && !text.isEmpty() && indexIgnoringCase(*combo, text) < 0)
                WholeText::addItem(*combo, text, ShownLength::Line);
            // The text is tried first because selectChoice leaves some kinds as they are. For a
            // number of sides, "5" reads as code 5 but stands at index 3, so only the text finds
            // the right entry.
            combo->setCurrentIndex(indexIgnoringCase(*combo, text));
            selectChoice(*combo, column, text);
        }
        return combo;
    }
    case COXDatabaseColumn::FlagCell: {
        auto *box = new QCheckBox;
        box->setChecked(!forNewRow && readsAsYes(text));
        return box;
    }
    default:
        return nullptr;
    }
}

// An added row has editors but no items in the columns that are edited, and that is how rowRecord
// and rowEdited know it. It is not put into m_rowsBeingEdited, so commitEdits passes it by and its
// editors stay until the table is filled again.
bool COXDatabaseTable::addRow()
{
    clearSelection();
    const int row = rowCount();
    insertRow(row);
    makeRowEditors(row);
    selectRow(row);
    m_edited = true;
    return true;
}

void COXDatabaseTable::makeRowEditors(int row)
{
    for (int column = 0; column < m_columns.size(); ++column) {
        if (QWidget *editor = makeEditor(*m_columns.at(column), QString(), true))
            setCellWidget(row, column, editor);
    }
}

QList<int> COXDatabaseTable::selectedRowNumbers() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

// Removes rows from the table only; the file changes when saveAll writes the rows that are left.
// m_records is not touched, so the record numbers of the remaining rows stay valid. The result is
// true even when the user declines.
bool COXDatabaseTable::deleteSelectedRows()
{
    QList<int> rows = selectedRowNumbers();
    const QString question =
        rows.size() == 1 ? tableText(kDeleteOne) : tableText(kDeleteMany).arg(rows.size());
    const QzanPromptService::Button answer = QzanPromptService::current()->question(
        this, tableText(kTitle), question,
        QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel, QzanPromptService::No);
    if (answer != QzanPromptService::Yes)
        return true;
    const bool many = rows.size() > 1;
    if (many)
        setUpdatesEnabled(false);
    // Rows are removed from the bottom up so that the numbers still to come keep their meaning.
    // With rows 2 and 5 selected, removing 2 first would move row 5 to 4, and the next removal
    // would hit the former row 6.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        removeRow(row);
    m_edited = m_edited || !rows.isEmpty();
    if (many)
        setUpdatesEnabled(true);
    viewport()->update();
    return true;
}

bool COXDatabaseTable::editSelectedRows()
{
    const QList<int> rows = selectedRowNumbers();
    for (int row : rows) {
        if (rowHasEditors(row))
            continue; // a new row, or one being edited, keeps its editors
        if (m_unreadableRecords.contains(rowRecord(row) + 1))
            continue; // shown as stored, saved as stored
        // A persistent index follows its row when others are deleted or sorted, and turns invalid
        // when the row itself goes; commitEdits and hasEdits skip invalid ones.
        m_rowsBeingEdited << QPersistentModelIndex(model()->index(row, 0));
        for (int column = 0; column < m_columns.size(); ++column) {
            const QTableWidgetItem *cell = item(row, column);
            // The editor lies over the item, which keeps the text from before the edit. rowEdited
            // compares the two, so the item must not be changed while the row is being edited.
            if (QWidget *editor = makeEditor(*m_columns.at(column), WholeText::of(cell), false))
                setCellWidget(row, column, editor);
        }
    }
    return !rows.isEmpty();
}

bool COXDatabaseTable::commitEdits()
{
    for (const QPersistentModelIndex &index : qAsConst(m_rowsBeingEdited)) {
        if (!index.isValid())
            continue;
        const int row = index.row();
        const int record = rowRecord(row);
        // Must come before the loop: once the editors are gone and the items replaced, nothing is
        // left to compare.
        m_edited = m_edited || rowEdited(row);
        for (int column = 0; column < m_columns.size(); ++column) {
            const QString value = cellValue(row, column);
            removeCellWidget(row, column);
            setItem(row, column, plainCell(value, record));
        }
    }
    m_rowsBeingEdited.clear();
    clearSelection();
    return true;
}

bool COXDatabaseTable::rowEdited(int row) const
{
    for (int column = 0; column < m_columns.size(); ++column) {
        const QTableWidgetItem *cell = item(row, column);
        // An editor without an item below it belongs to an added row, which counts as edited even
        // if nothing was typed.
        if (cellWidget(row, column) && (!cell || cellValue(row, column) != WholeText::of(cell)))
            return true;
    }
    return false;
}

// m_edited remembers added and deleted rows and committed changes; rows whose editors are still
// open are compared here. Opening editors and changing nothing is therefore no edit.
bool COXDatabaseTable::hasEdits() const
{
    if (m_edited)
        return true;
    for (const QPersistentModelIndex &index : m_rowsBeingEdited) {
        if (index.isValid() && rowEdited(index.row()))
            return true;
    }
    return false;
}

bool COXDatabaseTable::rowHasEditors(int row) const
{
    for (int column = 0; column < m_columns.size(); ++column) {
        if (cellWidget(row, column))
            return true;
    }
    return false;
}

// Takes the number from the first cell that has an item. -1 stands for an added row; with the 1
// its callers add, it becomes 0, the header's place, which no data row can have.
int COXDatabaseTable::rowRecord(int row) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (const QTableWidgetItem *cell = item(row, column))
            return cell->data(kUserRecord).toInt();
    }
    return -1;
}

// An open editor wins over the item below it, so rows can be checked and saved without
// commitEdits. Texts come through WholeText because a cell or editor may show only a shortened
// form.
QString COXDatabaseTable::cellValue(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    const QString text = WholeText::of(cell);
    QWidget *editor = cellWidget(row, column);
    switch (m_columns.at(column)->cellKind) {
    case COXDatabaseColumn::NumberCell:
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            return WholeText::of(*edit);
        return text;
    case COXDatabaseColumn::ChoiceCell:
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            return WholeText::currentText(*combo);
        return text;
    case COXDatabaseColumn::FlagCell:
        if (auto *box = qobject_cast<QCheckBox *>(editor)) {
            if (flagsAsLetters(row, column))
                return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
            return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        }
        return text;
    default:
        return text;
    }
}

bool COXDatabaseTable::flagsAsLetters(int row, int column) const
{
    // The cell's own text; a new row follows the first row of the column that has one.
    const QTableWidgetItem *cell = item(row, column);
    QString text = cell ? cell->text().trimmed() : QString();
    for (int other = 0; text.isEmpty() && other < rowCount(); ++other) {
        if (const QTableWidgetItem *filled = item(other, column))
            text = filled->text().trimmed();
    }
    // In a column filled with "Y" and "N" a ticked box of a new row gives "Y"; in one with "1" and
    // "0", or with no filled cell, it gives "1". The catalogue keeps the notation it has.
    return !text.isEmpty() && text.front().isLetter();
}

bool COXDatabaseTable::sameChoice(const COXDatabaseColumn &column, const QString &value, const QString &stored) const
{
    if (column.cellKind != COXDatabaseColumn::ChoiceCell)
        return false;
    const int code = choiceCode(column, value);
    // The test for a negative code keeps two unknown texts, both -1, from passing as the same
    // choice.
    return code >= 0 && code == choiceCode(column, stored);
}

QStringList COXDatabaseTable::rowFields(int row, const QStringList &stored) const
{
    // Starting from the stored fields carries along those that no column shows. For a new row the
    // list is empty and grows as the columns are written.
    QStringList fields = stored;
    for (int column = 0; column < m_columns.size(); ++column) {
        const COXDatabaseColumn &spec = *m_columns.at(column);
        const int field = spec.fieldNumber;
        const QString value = cellValue(row, column);
        // A value as the grid showed the stored text, or the same choice, keeps that text: a code
        // stays a code, a unit's name its spelling.
        if (field < stored.size() && (value == editableCellText(spec, stored.at(field)) || sameChoice(spec, value, stored.at(field))))
            continue;
        // A stored record shorter than the layout is not lengthened by empty fields.
        if (!stored.isEmpty() && field >= fields.size() && value.isEmpty())
            continue;
        // Fills the gap up to the column's field: writing field 5 into a list of 3 makes it 6
        // long, with fields 3 and 4 empty.
        while (fields.size() <= field)
            fields << QString();
        fields[field] = COXDatabase::storedFieldText(value);
    }
    return fields;
}

// An empty list means that the row has no stored record; writtenFields, rowBytes and rowProblem
// take it as the sign of a new row.
QStringList COXDatabaseTable::storedRecord(const COXDatabase &database, int row) const
{
    const int record = rowRecord(row) + 1;
    return record >= 1 && record < m_records.size() ? database.fieldsOf(m_records.at(record)) : QStringList();
}

QStringList COXDatabaseTable::writtenFields(const COXDatabase &database, int row, const QStringList &stored) const
{
    QStringList fields = rowFields(row, stored);
    // A new record has as many fields as its header.
    if (stored.isEmpty()) {
        const int headerFields = database.fieldsOf(m_records.value(0)).size();
        while (fields.size() < headerFields)
            fields << QString();
    }
    return fields;
}

QByteArray COXDatabaseTable::rowBytes(const COXDatabase &database, int row) const
{
    const QStringList stored = storedRecord(database, row);
    const QStringList fields = writtenFields(database, row, stored);
    // A row whose fields are unchanged gives back its original bytes, so an edit elsewhere in the
    // table does not rewrite it in another form. Only changed and new rows are joined and encoded
    // anew.
    if (!stored.isEmpty() && fields == stored)
        return m_records.at(rowRecord(row) + 1);
    return database.encodedText(fields.join(QLatin1Char(',')));
}

// Returns the first problem found in table order, or an empty text. The row number in it is the
// one on screen, counted from 1, so after sorting it is not the record number.
QString COXDatabaseTable::rowsProblem(COXDatabase &database)
{
    // The columns as the grid names them, the others as the file's header does.
    QStringList names = database.fieldsOf(m_records.value(0));
    for (const COXDatabaseColumn *column : qAsConst(m_columns)) {
        while (names.size() <= column->fieldNumber)
            names << QString();
        names[column->fieldNumber] = QString(column->title).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    // The material names are gathered once for the whole table. They stay null for the material
    // catalogue itself, and rowProblem then leaves out the check of materials.
    std::unique_ptr<DatabaseFileCheck::MaterialNames> materials;
    if (theOrvexGlobal && m_settingKey != QLatin1String(materialLayout().settingKey)) {
        materials = std::make_unique<DatabaseFileCheck::MaterialNames>(theOrvexGlobal->materialDatabase);
        theOrvexGlobal->materialDatabase.close();
    }
    for (int row = 0; row < rowCount(); ++row) {
        const QString problem = rowProblem(database, row, {tableText(kRow).arg(row + 1), names}, materials.get());
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString COXDatabaseTable::rowProblem(const COXDatabase &database, int row, const DatabaseFileCheck::RecordPlace &place,
                                     const DatabaseFileCheck::MaterialNames *materials) const
{
    const QStringList stored = storedRecord(database, row);
    const QStringList fields = writtenFields(database, row, stored);
    // An unchanged row passes unchecked: an old record that breaks a rule does not keep the user
    // from saving edits to other rows.
    if (!stored.isEmpty() && fields == stored)
        return QString();
    // Numbers as typed: a decimal comma is refused, not read.
    QStringList typed;
    for (int column = 0; column < m_columns.size(); ++column) {
        const int field = m_columns.at(column)->fieldNumber;
        while (typed.size() <= field)
            typed << QString();
        typed[field] = cellValue(row, column);
    }
    QString problem = DatabaseFileCheck::unreadableValue(typed, m_settingKey, place);
    if (problem.isEmpty())
        problem = DatabaseFileCheck::recordProblem(fields, m_settingKey, place, stored.isEmpty());
    if (!problem.isEmpty() || !materials)
        return problem;
    // A material the row was given; one it kept is its record's.
    QStringList given = fields;
    // Fields equal to the stored ones are blanked: with "a,b,c" stored and "a,x,c" to be written,
    // only "x" is left to check.
    for (int field = 0; field < given.size() && field < stored.size(); ++field) {
        if (given.at(field) == stored.at(field))
            given[field].clear();
    }
    return DatabaseFileCheck::materialProblem(given, m_settingKey, place, *materials);
}

// True means the file holds what the table shows, which includes the case of no edits, where
// nothing is written. After false the table usually stays open to be corrected, except where the
// user chose to reload. Without records from an editable filling there is no header to write, so
// the save is refused.
bool COXDatabaseTable::saveAll()
{
    COXDatabase *database = attachedDatabase();
    if (!database || m_unreadable || m_records.isEmpty())
        return false;
    if (!hasEdits())
        return true;
    // Rows added or changed are checked as a delivered record is, before anything is written.
    const QString problem = rowsProblem(*database);
    if (!problem.isEmpty()) {
        QzanPromptService::current()->message(this, QzanPromptService::Warning, tableText(kTitle),
                                              tableText(kNotSaved).arg(problem));
        return false;
    }
    // Rows are written in the order they stand on screen, so a sorted table is saved sorted. The
    // header kept in record 0 goes first.
    QByteArray lines = m_records.first() + '\n';
    for (int row = 0; row < rowCount(); ++row)
        lines += rowBytes(*database, row) + '\n';
    // The file as it would be written stays within a catalogue's bounds, which the grid reads it by.
    const QString tooLarge = COXDatabase::sizeProblem(lines.size(), rowCount());
    if (!tooLarge.isEmpty()) {
        QzanPromptService::current()->message(this, QzanPromptService::Warning, tableText(kTitle),
                                              tableText(kTooLargeToSave).arg(tooLarge));
        return false;
    }

    // The file is replaced only as the version the user knows of: the one the grid was filled from,
    // or the one the user chose to overwrite.
    const QString path = database->fileName();
    QzanFileStamp expected = m_version;
    for (;;) {
        QzanFileStamp now;
        {
            // The lock covers the comparison and the writing together, so no one who takes the
            // same lock can change the file between them. It ends with this block and is not held
            // while the user answers the question below.
            CatalogueLock lock(path);
            now = QzanFileStamp::of(path, COXDatabase::MostBytes);
            if (now == expected)
                return writeLines(*database, lines);
        }
        const int answer = QzanPromptService::current()->choice(
            this, tableText(kTitle), tableText(kChangedFile).arg(path),
            {tableText(kReload), tableText(kOverwrite), tableText(kGoOnEditing)}, 2, 2);
        // A reload counts as not saved, because the edits were dropped and the user has yet to see
        // the new content.
        if (answer == 0)
            reload(false);
        if (answer != 1)
            return false;
        // Overwriting is agreed only for the version found just now. If the file changes again
        // while the question is open, the next pass finds another stamp and asks once more.
        expected = now;
    }
}

// Called with the lock held. The new content goes whole into a temporary file, and the catalogue
// is not replaced until that file is written, synced and closed. A failure before then removes the
// temporary file and leaves the table and its edits as they were.
bool COXDatabaseTable::writeLines(COXDatabase &database, const QByteArray &lines)
{
    database.close();
    QString backupName;
    QString tempName;
    QFile temp;
    if (!database.openTempFile(backupName, tempName, temp))
        return false;
    QString reason;
    if (!writeWhole(temp, lines, &reason) || !closeTempFile(temp, reason)) {
        temp.close();
        QFile::remove(tempName);
        database.showMessage(tableText(kWriteFailure).arg(database.fileName(), tempName, reason));
        return false;
    }
    if (!database.replaceWithTemp(backupName, tempName))
        return false;
    // The grid now shows the file as written.
    reload(true);
    return true;
}

// The rows go first: fillRows sets items but does not remove editors, so old ones would stay over
// the new cells. If the file can no longer be shown, the table is left empty instead of holding
// outdated rows.
void COXDatabaseTable::reload(bool quiet)
{
    setRowCount(0);
    m_rowsBeingEdited.clear();
    fillRows(quiet);
}
