/*
 * Shows the staging and deployment events of a simulation definition as an editable table, in a
 * simplified or a full presentation. An event takes four rows, three for its tests and one thin
 * separator, and m_rows runs parallel to them, so a row number leads to the event and test behind
 * it. kKinds ties a test code to its texts, value and units, and a row's choices, value field and
 * units cell draw on it. A choice is written straight into the event, after which the value field
 * is bound to the member that the new kind uses.
 */
#include "simsetup/CSimulationEventTable.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/RegularFile.h"
#include "foundation/ShownText.h"
#include "foundation/UnitKind.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/UITableEditValue.h"
#include "simulation/SimulationDefinition.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>

#include <initializer_list>

namespace {

using Field = CSimulationEvent::TestValueField;

// Where a kind's value lives and how it is shown.
enum class Value { Unchanged, Scratch, Time, Altitude, Degrees, Pressure, Mach, Q, TimeZero };
enum class Units { Blank, CalculatedSec, Sec, Calculated, Altitude, Degrees, Pressure, Empty };

struct KindRow
{
    int code;
    const char *simplifiedText; // null: not offered in the simplified presentation
    const char *fullText;       // null: not offered in the full presentation (by this text)
    Value value;
    Units units;
    bool editable;
};

// Marks a text for the translation tools and leaves the literal as it is. The function tr below
// translates it at run time under the same context name, so the two names must agree.
#define EVENT_TEXT(text) QT_TRANSLATE_NOOP("CSimulationEventTable", text)

// kindChosen stores these codes in the events as test types, so an existing code must keep its
// meaning. The trailing blanks are part of the translation keys; a trimmed text would no longer
// find its translation.
const KindRow kKinds[] = {
    {0, EVENT_TEXT("No event"), nullptr, Value::Unchanged, Units::Blank, false},
    {1, EVENT_TEXT("Deploy at Max. ejection delay."), EVENT_TEXT("Max ejection delay   "), Value::Scratch,
     Units::CalculatedSec, false},
    {2, EVENT_TEXT("Deploy at Time after ignition."), nullptr, Value::Time, Units::Sec, true},
    {3, EVENT_TEXT("Deploy at Time after apogee."), nullptr, Value::Time, Units::Sec, true},
    {4, EVENT_TEXT("Deploy at apogee."), EVENT_TEXT("Apogee"), Value::Scratch, Units::Calculated, false},
    {5, EVENT_TEXT("Deploy at Altitude."), nullptr, Value::Altitude, Units::Altitude, true},
    {10, nullptr, EVENT_TEXT("Altitude                   "), Value::Altitude, Units::Altitude, true},
    {11, nullptr, EVENT_TEXT("delta Altitude AGL         "), Value::Altitude, Units::Altitude, true},
    {12, nullptr, EVENT_TEXT("Elevation angle            "), Value::Degrees, Units::Degrees, true},
    {13, nullptr, EVENT_TEXT("delta Elevation angle      "), Value::Degrees, Units::Degrees, true},
    {14, nullptr, EVENT_TEXT("Gamma                      "), Value::Degrees, Units::Degrees, true},
    {15, nullptr, EVENT_TEXT("delta Gamma                "), Value::Degrees, Units::Degrees, true},
    {16, nullptr, EVENT_TEXT("Mach                       "), Value::Mach, Units::Empty, true},
    {17, nullptr, EVENT_TEXT("delta Mach                 "), Value::Mach, Units::Empty, true},
    {18, nullptr, EVENT_TEXT("Pressure                   "), Value::Pressure, Units::Pressure, true},
    {19, nullptr, EVENT_TEXT("delta Pressure             "), Value::Pressure, Units::Pressure, true},
    {20, nullptr, EVENT_TEXT("Q                          "), Value::Q, Units::Pressure, true},
    {21, nullptr, EVENT_TEXT("delta Q                    "), Value::Q, Units::Pressure, true},
    {22, nullptr, EVENT_TEXT("Time                       "), Value::Time, Units::Sec, true},
    {23, nullptr, EVENT_TEXT("delta Time                 "), Value::Time, Units::Sec, true},
    {24, EVENT_TEXT("Deploy at Time after stage separation."), EVENT_TEXT("Time relative to stage separation  "),
     Value::Time, Units::Sec, true},
    {25, nullptr, EVENT_TEXT("delta Time relative to stage separation  "), Value::Time, Units::Sec, true},
    {26, nullptr, nullptr, Value::Time, Units::Sec, true},
    {27, nullptr, nullptr, Value::Time, Units::Sec, true},
    {28, EVENT_TEXT("Dummy Deploy now"), EVENT_TEXT("Deploy now           "), Value::Scratch, Units::Blank, false},
    {29, nullptr, EVENT_TEXT("Never deploy         "), Value::Scratch, Units::Blank, false},
    {30, EVENT_TEXT("Deploy at stage separation"), nullptr, Value::TimeZero, Units::Sec, false},
};

// The full presentation's texts for code 4 on a booster, indexed by stage: 0 for Booster 1, 1 for
// Booster 2, 2 for other names.
const char *const kBoosterApogee[] = {EVENT_TEXT("Booster 1 Apogee"), EVENT_TEXT("Booster 2 Apogee"),
                                      EVENT_TEXT("Booster Apogee")};

QString tr(const char *text)
{
    return QCoreApplication::translate("CSimulationEventTable", text);
}

// Null for a code that the table does not hold, which can happen with a type read from a record.
const KindRow *kindRow(int code)
{
    for (const KindRow &row : kKinds)
        if (row.code == code)
            return &row;
    return nullptr;
}

bool isStageName(const QString &name, const char *text)
{
    return name == tr(text);
}

bool isBoosterName(const QString &name)
{
    return isStageName(name, "Booster 1") || isStageName(name, "Booster 2") || isStageName(name, "Booster");
}

int altitudeUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->altitudeUnit : LengthUnit::Meter;
}

int pressureUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->barometerUnit : PressureUnit::MillimeterHg;
}

QString unitsText(int code)
{
    const KindRow *row = kindRow(code);
    QString name;
    // An unknown code is treated as Blank and gives a single space; only the two Mach kinds give
    // an empty text.
    switch (row ? row->units : Units::Blank) {
    case Units::CalculatedSec: return tr("Calculated Sec.");
    case Units::Sec: return tr("Sec.");
    case Units::Calculated: return tr("Calculated");
    case Units::Altitude: return lengthUnitName(name, altitudeUnit(), true);
    case Units::Degrees: return angleUnitName(name, AngleUnit::Degree, true);
    case Units::Pressure: return pressureUnitName(name, pressureUnit(), true);
    case Units::Empty: return QString();
    case Units::Blank: break;
    }
    return QStringLiteral(" ");
}

void addItem(QComboBox *box, const char *text, int code)
{
    box->addItem(tr(text), code);
}

QTableWidgetItem *centredItem(const char *icon)
{
    auto *item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    item->setIcon(resourceIcon(icon));
    return item;
}

} // namespace

CSimulationEventTable::CSimulationEventTable(QWidget *parent, const char *name)
    : QzanTable(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSettingsSection(QStringLiteral("CSimulationEventTable"));
    setColumnCount(ColumnCount);
    m_headerLabels = QStringList{tr("Stage"), tr("Location"),   tr("Device"), tr("Test criteria description"),
                                 tr("Test"),  tr("Value"),      tr("Test Units"), tr("Add"), tr("Remove")};
    setHorizontalHeaderLabels(m_headerLabels);
    if (theOrvexGlobal && theOrvexGlobal->settings())
        restoreSettings(theOrvexGlobal->settings());
    verticalHeader()->hide();
}

void CSimulationEventTable::restoreSettings(QzanConfigFile *settings)
{
    if (!settings)
        return;
    for (int col = 0; col < ColumnCount; ++col) {
        int width = -1;
        settings->getInt(settingsSection(), QStringLiteral("Col%1Width").arg(col), -1, width);
        // -1 is both the default and the start value and means that no width is stored; the column
        // then keeps the width it has.
        if (width >= 0)
            setColumnWidth(col, width);
    }
}

void CSimulationEventTable::saveSettings(QzanConfigFile *settings)
{
    if (!settings)
        return;
    for (int col = 0; col < ColumnCount; ++col)
        settings->setInt(settingsSection(), QStringLiteral("Col%1Width").arg(col), columnWidth(col));
}

// Null for a row out of range and also for a separator, whose entry has no record.
CSimulationEvent *CSimulationEventTable::recordAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].record : nullptr;
}

int CSimulationEventTable::testIndexAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].test : -1;
}

void CSimulationEventTable::setDefinition(SimulationDefinition *definition, UIDataMapList &binders)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    m_definition = definition;
    if (!definition)
        return;
    m_simplified = theOrvexGlobal ? theOrvexGlobal->useSimplifiedFlightEvents : true;
    // setDefinition can run again for another definition; the unique connection keeps a click from
    // being handled twice.
    connect(this, &QTableWidget::cellClicked, this, &CSimulationEventTable::clicked, Qt::UniqueConnection);
    clearContents();
    // buildRecord appends entries in step with the table rows, so the list must start empty. A
    // leftover entry would shift the later rows onto wrong records.
    m_rows.clear();
    // The flag marks a staging record. Staging records come first, and one that names no stage is
    // left out.
    QList<QPair<CSimulationEvent *, bool>> records;
    for (CSimulationEvent *staging : {&definition->booster1Staging, &definition->booster2Staging})
        if (!staging->stageRef().isEmpty())
            records.append({staging, true});
    for (CSimulationEvent *event : qAsConst(definition->simulationEvents))
        records.append({event, false});
    // Two records give rows 0 to 3 and 4 to 7, with the separators in rows 3 and 7.
    setRowCount(4 * records.size());
    setIconSize(QSize(100, 100));
    int row = 0;
    for (const auto &record : qAsConst(records)) {
        buildRecord(record.first, record.second, row, binders);
        row += 4;
    }
    showColumns();
    resizeColumnsToContents();
    // Rows tall enough for the stage pictures; separators stay thin.
    for (int r = 0; r < rowCount(); ++r)
        if (m_rows[r].record)
            resizeRowToContents(r);
}

void CSimulationEventTable::buildRecord(CSimulationEvent *record, bool staging, int row, UIDataMapList &binders)
{
    const QString stage = record->stageRef();
    // A stage that is neither Sustainer nor Booster 1 gets the booster 2 picture.
    const char *icon = isStageName(stage, "Sustainer")   ? ":/images/sustainer.png"
                       : isStageName(stage, "Booster 1") ? ":/images/booster1.png"
                                                         : ":/images/booster2.png";
    QTableWidgetItem *stageItem = centredItem(icon);
    stageItem->setText(stage);
    setItem(row, StageCol, stageItem);
    if (record->inPod())
        setItem(row, LocationCol, centredItem(":/images/pod_marker.png"));
    setItem(row, DeviceCol, new QTableWidgetItem(shownText(record->partDesc(), TextKind::Plain, ShownLength::Line)));
    for (int test = 0; test < CSimulationEvent::TestCount; ++test) {
        setItem(row + test, AddCol, centredItem(":/images/AddButton.png"));
        setItem(row + test, RemoveCol, centredItem(":/images/DelButton.png"));
        buildTestRow(record, staging, test, row + test, binders);
    }
    const int separator = row + 3;
    for (int col = 0; col < ColumnCount; ++col)
        setItem(separator, col, new QTableWidgetItem(QString()));
    setRowHeight(separator, 4);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    // The empty entry keeps m_rows in step with the table, and its null record makes the click and
    // choice handlers ignore the separator.
    m_rows.append(RowEntry());
    setRowHidden(separator, m_simplified && separator > 2);
}

void CSimulationEventTable::buildTestRow(CSimulationEvent *record, bool staging, int test, int row,
                                         UIDataMapList &binders)
{
    RowEntry entry;
    entry.record = record;
    entry.test = test;
    entry.staging = staging;
    entry.kind = new QComboBox(this);
    // The trackChanges6DOF without arguments learns its row from this property of the sender.
    entry.kind->setProperty("row", row);
    fillKindCombo(entry);
    setCellWidget(row, KindCol, entry.kind);
    // activated is emitted for a user's choice only, so filling the box or setting its index from
    // code writes nothing to the record.
    connect(entry.kind, qOverload<int>(&QComboBox::activated), this, [this, row]() { kindChosen(row); });

    entry.condition = new QComboBox(this);
    entry.condition->setProperty("row", row);
    entry.condition->addItem(tr(">"), 1);
    entry.condition->addItem(tr("<"), 2);
    // Any stored condition other than 2 is shown as ">". The record keeps its own value until a
    // choice of kind or condition stores what the box shows.
    const int condition = record->testCondition(test) == 2 ? 2 : 1;
    entry.condition->setCurrentIndex(entry.condition->findData(condition));
    setCellWidget(row, ConditionCol, entry.condition);
    connect(entry.condition, qOverload<int>(&QComboBox::activated), this, [this, row]() { conditionChosen(row); });

    entry.valueEdit = new QLineEdit(this);
    entry.valueEdit->setFrame(false);
    entry.value = new UITableEditValue(this, &m_scratchValue, entry.valueEdit, entry.valueEdit);
    binders.append(entry.value);
    setCellWidget(row, ValueCol, entry.valueEdit);
    // shownKind also sets entry.valueTest, which bindValue reads, so this call has to come first.
    const int kind = shownKind(entry, entry.valueTest);
    bindValue(entry, kind);
    setItem(row, UnitsCol, new QTableWidgetItem(unitsText(kind)));

    const uint32_t stored = record->testType(test);
    // A later test that is empty or set to deploy now stays hidden until the Add button of the row
    // above reveals it.
    const bool unused = test > 0 && (stored == EventTest::DeployNow || stored == 0);
    const bool stageName = isStageName(record->stageRef(), "Sustainer");
    // The simplified presentation shows only the first test of an event, and a staging record only
    // when its stage is the Sustainer.
    setRowHidden(row, unused || (m_simplified && (test > 0 || (!stageName && staging))));
    m_rows.append(entry);
}

// The choices depend on the presentation, the test's index, the stage, the pod and whether the
// record is a staging one. Each item carries its code as data, and readers use that code, so the
// order and wording of the items can differ between rows.
void CSimulationEventTable::fillKindCombo(RowEntry &entry)
{
    QComboBox *box = entry.kind;
    box->clear();
    const CSimulationEvent *record = entry.record;
    const bool sustainerLike = isStageName(record->stageRef(), "Sustainer") || record->inPod();
    auto addCodes = [box](std::initializer_list<int> codes, bool simplified) {
        for (int code : codes) {
            // Used without a null check: a code listed below must be in kKinds and have a text for
            // the presentation asked for.
            const KindRow *row = kindRow(code);
            addItem(box, simplified ? row->simplifiedText : row->fullText, row->code);
        }
    };
    if (m_simplified) {
        if (entry.test > 0)
            addCodes({28}, true);
        else if (entry.staging)
            addCodes({1}, true);
        else if (sustainerLike)
            addCodes({0, 1, 2, 3, 4, 5}, true);
        else
            addCodes({0, 30, 24, 5}, true);
    } else {
        addCodes({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, false);
        if (entry.staging) {
            addCodes({1}, false);
            // For a staging record codes 28 and 29 mean stage now and never stage, so they get
            // their own texts instead of the deploy texts in kKinds.
            addItem(box, "Stage now            ", 28);
            addItem(box, "Never stage          ", 29);
        } else {
            if (sustainerLike) {
                addCodes({1, 4}, false);
            } else {
                const QString stage = record->stageRef();
                const int apogee = isStageName(stage, "Booster 1") ? 0 : isStageName(stage, "Booster 2") ? 1 : 2;
                addItem(box, kBoosterApogee[apogee], 4);
                addCodes({24, 25}, false);
            }
            addCodes({28, 29}, false);
        }
    }
    // shownKind writes to its second argument; a local copy keeps the entry's own valueTest
    // unchanged while the list is filled.
    int valueTest = entry.test;
    const int kind = shownKind(entry, valueTest);
    int index = box->findData(kind);
    if (index < 0) {
        // A kind this presentation does not offer stays visible as what it is.
        const KindRow *row = kindRow(kind);
        // In the full presentation a stored 2 is added as "Deploy at Time after ignition.", its
        // simplified text, while 26, which has no text at all, is added as "Test kind 26".
        const char *text = row ? (row->fullText ? row->fullText : row->simplifiedText) : nullptr;
        box->addItem(text ? tr(text).trimmed() : tr("Test kind %1").arg(kind), kind);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    box->setEditable(false);
}

// Translates the stored tests into the code the row shows and reports in valueTest which test
// holds the value. The full presentation shows the stored code, with 0 as 28. The simplified one
// has a single row for an event, so it reads certain pairs of tests 0 and 1 as one kind.
int CSimulationEventTable::shownKind(const RowEntry &entry, int &valueTest) const
{
    const CSimulationEvent *record = entry.record;
    const int test = entry.test;
    valueTest = test;
    const int stored = int(record->testType(test));
    if (!m_simplified)
        return stored == 0 ? 28 : stored;
    if (test > 0)
        return stored;
    const int second = int(record->testType(1));
    // A type with all bits set becomes -1 through the cast and counts as unset, like 0. A staging
    // record then shows 28, another event shows 0.
    if (stored == 0 || stored == -1)
        return entry.staging ? 28 : 0;
    const QString stage = record->stageRef();
    if (isStageName(stage, "Sustainer")) {
        // Apogee in test 0 followed by delta Time (23) reads as kind 3, time after apogee;
        // followed by Altitude (10) it reads as kind 5. The number to show is then the one in test
        // 1.
        if (stored == 4 && (second == 23 || second == 10)) {
            valueTest = 1;
            return second == 23 ? 3 : 5;
        }
        if (stored == 22)
            return 2;
    } else if (isBoosterName(stage) && stored == 24) {
        if (second == 10) {
            valueTest = 1;
            return 5;
        }
        // A first test of 24 with 2.5 seconds stays kind 24; with exactly 0 seconds it is shown as
        // kind 30, deploy at stage separation.
        if (second == 28)
            return record->testValueTime(0) == 0 ? 30 : 24;
    }
    return stored;
}

// Points the value field at the member of the record that the kind uses, sets its units and fills
// it. The binder is given the member's address, so the record must outlive the binding.
// entry.valueTest must be right beforehand, as it picks the test whose value is bound.
void CSimulationEventTable::bindValue(RowEntry &entry, int kind)
{
    const KindRow *row = kindRow(kind);
    const Value value = row ? row->value : Value::Scratch;
    // Kind 0 leaves the binding, the shown value and the enabled state alone; in a new row the
    // field is then still bound to the scratch value.
    if (value == Value::Unchanged)
        return;
    CSimulationEvent *record = entry.record;
    const int i = entry.valueTest;
    UITableEditValue *binder = entry.value;
    // Rows whose kind has no value of its own share this one number, so it is set back to 0 before
    // it is shown.
    m_scratchValue = 0;
    switch (value) {
    case Value::Time:
    case Value::TimeZero:
        binder->bindDouble(record->testValueAddress(Field::Time, i));
        binder->setUnitKind(UnitKind::None, 0, 0);
        break;
    case Value::Altitude:
        binder->bindDouble(record->testValueAddress(Field::Altitude, i));
        binder->setUnitKind(UnitKind::Distance, LengthUnit::Meter, altitudeUnit());
        break;
    case Value::Degrees:
        binder->bindDouble(record->testValueAddress(Field::Degrees, i));
        // The stored unit comes first, then the unit shown: 1.5708 radians in the record appear as
        // about 90 degrees.
        binder->setUnitKind(UnitKind::Angle, AngleUnit::Radian, AngleUnit::Degree);
        break;
    case Value::Pressure:
    case Value::Q:
        binder->bindDouble(record->testValueAddress(value == Value::Q ? Field::Q : Field::Pressure, i));
        binder->setUnitKind(UnitKind::Pressure, PressureUnit::MillimeterHg, pressureUnit());
        break;
    case Value::Mach:
        binder->bindDouble(record->testValueAddress(Field::Mach, i));
        binder->setUnitKind(UnitKind::None, 0, 0);
        break;
    default:
        binder->bindDouble(&m_scratchValue);
        binder->setUnitKind(UnitKind::None, 0, 0);
        break;
    }
    binder->Value_to_GUI();
    // Kinds 1, 4, 28, 29 and 30 leave nothing to type, and neither does a code missing from
    // kKinds.
    entry.valueEdit->setEnabled(row && row->editable);
}

void CSimulationEventTable::showColumns()
{
    for (int col : {int(ConditionCol), int(AddCol), int(RemoveCol)})
        setColumnHidden(col, m_simplified);
}

void CSimulationEventTable::trackChanges6DOF(int, int)
{
    showColumns();
}

void CSimulationEventTable::trackChanges6DOF()
{
    // sender() is null when the slot is called directly instead of by a signal; nothing happens
    // then.
    const QVariant row = sender() ? sender()->property("row") : QVariant();
    if (row.isValid())
        kindChosen(row.toInt());
}

// Brings the record in line with the choice before the field is bound again, because bindValue
// shows what the record holds at that moment.
void CSimulationEventTable::kindChosen(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].record)
        return;
    RowEntry &entry = m_rows[row];
    CSimulationEvent *record = entry.record;
    const int i = entry.test;
    const int kind = entry.kind->currentData().toInt();
    const int previousValueTest = entry.valueTest;
    record->setTestType(i, uint32_t(kind));
    record->setTestCondition(i, uint32_t(entry.condition->currentData().toInt()));
    if (m_simplified && i == 0) {
        // One plain rule: the value moves into test 0 and the other tests are cleared.
        if (previousValueTest == 1) {
            // If the row showed 300 m from test 1 behind an apogee test, that altitude moves to
            // test 0; otherwise the field would jump to test 0's older altitude. Time and altitude
            // are enough, since the pairs that shownKind reads from test 1 use one of these.
            record->setTestValueTime(0, record->testValueTime(1));
            record->setTestValueAltitude(0, record->testValueAltitude(1));
        }
        // A stale second test would make shownKind read the new choice as a pair: choosing 4 with
        // an old 23 behind it would come back as 3.
        for (int other = 1; other < CSimulationEvent::TestCount; ++other)
            record->setTestType(other, EventTest::DeployNow);
        record->setType(EventTest::DeployNow);
    }
    entry.valueTest = i;
    // Kind 30 stands for a time of 0, the same value by which shownKind tells it from 24.
    if (kind == 30)
        record->setTestValueTime(i, 0);
    bindValue(entry, kind);
    setItem(row, UnitsCol, new QTableWidgetItem(unitsText(kind)));
    showColumns();
}

void CSimulationEventTable::conditionChosen(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].record)
        return;
    RowEntry &entry = m_rows[row];
    entry.record->setTestCondition(entry.test, uint32_t(entry.condition->currentData().toInt()));
}

void CSimulationEventTable::clicked(int row, int col)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].record)
        return;
    const int test = m_rows[row].test;
    // Test 2 is the last, so it has no next row to reveal. Revealing a row writes nothing to the
    // record; that happens when a kind or condition is chosen.
    if (col == AddCol && (test == 0 || test == 1)) {
        setRowHidden(row + 1, false);
        setCurrentCell(row + 1, KindCol);
    } else if (col == RemoveCol && (test == 1 || test == 2)) {
        removeTest(row);
        // Test 2 goes together with test 1, so no test is left behind a gap. In the second record,
        // Remove on row 5 clears rows 5 and 6 and makes row 4 current.
        if (test == 1)
            removeTest(row + 1);
        setCurrentCell(row - 1, RemoveCol);
    }
}

void CSimulationEventTable::removeTest(int row)
{
    // The row is not checked here: clicked has verified it, and passes row + 1 only from test 1,
    // whose next row is test 2.
    RowEntry &entry = m_rows[row];
    entry.record->setTestType(entry.test, EventTest::DeployNow);
    entry.record->setTestCondition(entry.test, EventCondition::None);
    setRowHidden(row, true);
    // The list selects its item from the record's type, so the type has to be written before this
    // call.
    fillKindCombo(entry);
    // The box has no item for None, so it goes back to ">", its first item; the record keeps None.
    entry.condition->setCurrentIndex(0);
    entry.valueTest = entry.test;
    bindValue(entry, EventTest::DeployNow);
    setItem(row, UnitsCol, new QTableWidgetItem(unitsText(EventTest::DeployNow)));
}
