/*
 * Shows a simulation definition's motor loadouts as a table, one row each, with the sustainer on
 * top, and lets the user edit them in place. The cells are bound straight to the fields of the
 * loadouts, which stay the definition's and must outlive the rows. An edit reaches valueChanged,
 * which compares the loadout with the copy last shown and announces only a real change. The
 * ejection delay takes its own way through trackChanges, since its text may be refused. Code that
 * changes a loadout itself calls updateDelays and then refreshRow, so that the cells and the copy
 * follow.
 */
#include "simsetup/CEngineSetTable.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/RegularFile.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/NumberEntry.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocket.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "simsetup/CSimulationDelayDlg.h"
#include "simsetup/LoadoutDelay.h"
#include "simulation/SimulationDefinition.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

// Given to each binder as its object name; binderAt and updateDelays find a cell's binder by it.
const QString kBinderName = QStringLiteral("UI");
// 609.6 mm is 24 inches.
constexpr double kMaxOverhangMm = 609.6;
constexpr int kStageIconSize = 100;
// Pixels a cell's text field gets at least, by column.
const int kSmallestCellWidths[] = {0, 0, 120, 90, 80, 70, 70, 70, 70};

// The stages in row order, with their pictures.
struct StageRows
{
    int stage;
    const char *icon;
};
// Rows are built and looked up in this order, and fillRow finds the picture at index 3 - stage, so
// the entries must stay in descending order. The sustainer is stage 3 here.
const StageRows kStageRows[] = {
    {3, ":/images/sustainer.png"},
    {2, ":/images/booster2.png"},
    {1, ":/images/booster1.png"},
};

// The order is that of the table's columns. The texts are only marked for translation here and are
// translated in buildColumns, where the %1 of the overhang becomes the unit's name.
const char *const kHeaders[] = {
    QT_TRANSLATE_NOOP("CEngineSetTable", "Stage"),
    QT_TRANSLATE_NOOP("CEngineSetTable", "Name"),
    QT_TRANSLATE_NOOP("CEngineSetTable", "Engine\nMfg."),
    QT_TRANSLATE_NOOP("CEngineSetTable", "Engine\ncode"),
    QT_TRANSLATE_NOOP("CEngineSetTable", "Ejection\ndelay Sec."),
    QT_TRANSLATE_NOOP("CEngineSetTable", "Ignition\ndelay Sec."),
    QT_TRANSLATE_NOOP("CEngineSetTable", "Overhang\n%1"),
    QT_TRANSLATE_NOOP("CEngineSetTable", "Axis error 1\nDeg."),
    QT_TRANSLATE_NOOP("CEngineSetTable", "Axis error 2\nDeg."),
};

// Stages count from 1 and the definition's lists from 0: stage 3 reads index 2.
const CEngineSetList &stageList(const SimulationDefinition &definition, int stage)
{
    return definition.engineSetsOfStage(stage - 1);
}

// The cast is unchecked, so T must be the element's real type: QString for the maker and the code,
// double for the delays, the overhang and the axis errors. The address points into the loadout and
// is good only as long as the loadout lives.
template<class T>
T *loadoutMember(CEngineSet *loadout, int element)
{
    return static_cast<T *>(loadout->elementAddress(element));
}

// valueChanged reads these properties back to learn which cell an edit came from.
void setCell(QWidget *widget, int row, int column)
{
    widget->setProperty("row", row);
    widget->setProperty("col", column);
}

int lengthUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch;
}

} // namespace

CEngineSetTable::CEngineSetTable(QWidget *parent, const char *name)
    : QzanTable(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSettingsSection(QStringLiteral("CEngineSetTable"));
    buildColumns();
    m_delayDialog = new CSimulationDelayDlg(this, "simDelayDlg", true);
    connect(m_delayDialog->cancelCustomDelay, &QPushButton::clicked, m_delayDialog, &QDialog::reject);
    // Goes through useCustomDelay instead of straight to accept, so the dialog closes only with a
    // delay it could take.
    connect(m_delayDialog->useCustomDelay, &QPushButton::clicked, this, &CEngineSetTable::useCustomDelay);
    connect(this, &QTableWidget::itemClicked, this, &CEngineSetTable::cellClicked);
    connect(this, &QTableWidget::itemDoubleClicked, this, &CEngineSetTable::cellDoubleClicked);
    // There are two trackChanges methods; this picks the one for table items.
    connect(this, &QTableWidget::itemChanged, this,
            QOverload<QTableWidgetItem *>::of(&CEngineSetTable::trackChanges));
    connect(this, &QTableWidget::itemSelectionChanged, this, &CEngineSetTable::gatherSelections);
    connect(&m_chooser, &engineSelector::updateEngines, this, &CEngineSetTable::updateEngines);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The items themselves are not edited; input goes through the widgets placed in the cells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Comes after buildColumns, so that stored widths meet existing columns.
    if (theOrvexGlobal)
        restoreSettings(theOrvexGlobal->settings());
}

CEngineSetTable::~CEngineSetTable()
{
    if (theOrvexGlobal)
        saveSettings(theOrvexGlobal->settings());
    // The cells go quiet first: closing the window takes the focus out of them, and by then nothing
    // may write into the loadouts or call back into this table.
    for (QWidget *cell : findChildren<QWidget *>())
        cell->removeEventFilter(this);
    // Deleted here, while the cells they write to still exist; the cells themselves go later with
    // the base class.
    qDeleteAll(findChildren<UIDataMapBase *>());
}

void CEngineSetTable::buildColumns()
{
    setColumnCount(ColumnCount);
    QString unitName;
    lengthUnitName(unitName, lengthUnit(), true);
    for (int column = 0; column < ColumnCount; ++column) {
        const QString text = tr(kHeaders[column]);
        setHeaderLabel(column, column == OverhangColumn ? text.arg(unitName) : text);
    }
}

// Rebuilds the whole table for a definition, which is borrowed. The binders made for the cells are
// appended to the caller's list, apart from those of the delay boxes. A null definition leaves the
// table as it is.
void CEngineSetTable::setDefinition(SimulationDefinition *definition, UIDataMapList &binders)
{
    if (!definition)
        return;
    m_definition = definition;
    // These maps are keyed by cells and loadouts of the old rows, so they are emptied before those
    // rows go.
    m_editRows.clear();
    m_delayBoxRows.clear();
    m_shownLoadouts.clear();
    m_rowLabels.clear();
    // Dropping to no rows first destroys the old cells with their binders, instead of reusing them
    // for other loadouts.
    setRowCount(0);
    setRowCount(definition->stage3Engines.size() + definition->stage2Engines.size()
                + definition->stage1Engines.size());
    setIconSize(QSize(kStageIconSize, kStageIconSize));
    int row = 0;
    // The same walk as in engineSetAtRow; the two must agree, or a cell would edit one loadout and
    // report another.
    for (const StageRows &stage : kStageRows) {
        for (CEngineSet *loadout : stageList(*definition, stage.stage))
            fillRow(row++, stage.stage, loadout, binders);
    }
    setSelectionBehavior(QAbstractItemView::SelectRows);
    resizeRowsToContents();
    // Without stored widths the columns fit their headers, the stage and name columns their items.
    if (restoredWidths().isEmpty()) {
        for (int column = 0; column < ColumnCount; ++column) {
            const int items = column <= NameColumn ? sizeHintForColumn(column) : 0;
            // The widest of the three wins: a code column whose header needs 60 pixels still gets
            // 90.
            setColumnWidth(column, std::max({horizontalHeader()->sectionSizeHint(column), items,
                                             kSmallestCellWidths[column]}));
        }
    }
}

void CEngineSetTable::fillRow(int row, int stage, CEngineSet *loadout, UIDataMapList &binders)
{
    // Stage 3 gives index 0, stage 1 index 2.
    setItem(row, StageColumn, new QTableWidgetItem(resourceIcon(kStageRows[3 - stage].icon), QString()));
    // Without a rocket, or when no part has the serial number, the row is still made and its name
    // reads "Unknown".
    const CRocketPart *mount = m_rocket ? m_rocket->findBySerialNo(loadout->mountSerialNo()) : nullptr;
    setItem(row, NameColumn, new QTableWidgetItem(mount ? mount->name() : tr("Unknown")));
    m_rowLabels.append(QStringLiteral("%1 mm").arg(loadout->engineDiameterIn(LengthUnit::Millimeter)));
    setVerticalHeaderLabels(m_rowLabels);

    // The name is what binderAt searches for; the final call shows the loadout's present value in
    // the new cell.
    auto attach = [&](UIDataMapBase *binder, bool reacts) {
        binder->setObjectName(kBinderName);
        binders.append(binder);
        if (reacts)
            connect(binder, &UIDataMapBase::valueChanged, this, &CEngineSetTable::valueChanged);
        binder->Value_to_GUI();
    };
    QLineEdit *mfg = placeEdit(row, MfgColumn);
    attach(new UIEditValue(mfg, kBinderName, mfg, loadoutMember<QString>(loadout, CEngineSet::EngineMfg)), true);
    QLineEdit *code = placeEdit(row, CodeColumn);
    attach(new UIEditValue(code, kBinderName, code, loadoutMember<QString>(loadout, CEngineSet::EngineCode)), true);
    placeDelayBox(row, loadout);
    QLineEdit *ignition = placeEdit(row, IgnitionColumn);
    auto *ignitionBinder =
        new UIEditValue(ignition, kBinderName, ignition, loadoutMember<double>(loadout, CEngineSet::IgnitionDelay));
    // No negative ignition delay can be typed.
    if (auto *validator = qobject_cast<QDoubleValidator *>(ignitionBinder->validator()))
        validator->setBottom(0);
    attach(ignitionBinder, true);

    // Limits are in the unit the loadout stores, millimetres or radians, whatever unit is
    // displayed. The axis errors thus run from 0 to 90 degrees and from -90 to 90 degrees.
    struct ValueCell
    {
        int column;
        int element;
        double minimum;
        double maximum;
        bool length;
    };
    const ValueCell cells[] = {
        {OverhangColumn, CEngineSet::EngineOverhang, 0, kMaxOverhangMm, true},
        {Axis1Column, CEngineSet::RotateXaboutY, 0, M_PI / 2, false},
        {Axis2Column, CEngineSet::RotateEngineAxisAboutX, -M_PI / 2, M_PI / 2, false},
    };
    for (const ValueCell &cell : cells) {
        QLineEdit *edit = placeEdit(row, cell.column);
        auto *binder = new UIValueWithUnits(edit, kBinderName);
        binder->setWidgets(nullptr, edit, nullptr, nullptr);
        double *value = loadoutMember<double>(loadout, cell.element);
        if (cell.length) {
            binder->setDisplayUnits(lengthUnit());
            binder->bindLength(value, cell.minimum, cell.maximum, nullptr);
        } else {
            binder->setDisplayUnits(AngleUnit::Degree);
            binder->bindAngle(value, cell.minimum, cell.maximum, nullptr);
        }
        attach(binder, true);
    }
    // Needs the delay box in place. refreshRow then records the first shown copy, so leaving an
    // untouched cell announces nothing.
    updateDelays(row);
    refreshRow(row);
}

// The table owns the edit once it is set as the cell's widget.
QLineEdit *CEngineSetTable::placeEdit(int row, int column)
{
    auto *edit = new QLineEdit;
    setCell(edit, row, column);
    edit->installEventFilter(this);
    setCellWidget(row, column, edit);
    m_editRows.insert(edit, row);
    return edit;
}

void CEngineSetTable::placeDelayBox(int row, CEngineSet *loadout)
{
    auto *box = new QComboBox;
    box->setEditable(true);
    // A typed delay must not become an item by itself; updateDelays adds it once it has been
    // accepted.
    box->setInsertPolicy(QComboBox::NoInsert);
    auto *edit = new QLineEdit;
    box->setLineEdit(edit);
    setCell(box, row, DelayColumn);
    // The box and its inner field both carry the position, since either can be the widget an event
    // arrives at.
    setCell(edit, row, DelayColumn);
    box->installEventFilter(this);
    edit->installEventFilter(this);
    setCellWidget(row, DelayColumn, box);
    m_delayBoxRows.insert(box, row);
    // This binder is not put into the caller's list, so a sweep over that list cannot write an
    // unchecked text into the delay.
    auto *binder = new UIComboBoxValue(box, kBinderName, box, loadoutMember<double>(loadout, CEngineSet::EjectionDelay));
    binder->setObjectName(kBinderName);
    // The table applies the box itself: "Custom" is no delay, and a typed text is checked first.
    disconnect(box, QOverload<int>::of(&QComboBox::activated), binder, &UIComboBoxValue::selectionChanged);
    connect(box, QOverload<int>::of(&QComboBox::activated), this, &CEngineSetTable::delayBoxChanged);
}

QComboBox *CEngineSetTable::delayBox(int row) const
{
    return qobject_cast<QComboBox *>(cellWidget(row, DelayColumn));
}

// Null for a cell without a widget, such as the stage and the name.
UIDataMapBase *CEngineSetTable::binderAt(int row, int column) const
{
    QWidget *cell = cellWidget(row, column);
    return cell ? cell->findChild<UIDataMapBase *>(kBinderName, Qt::FindDirectChildrenOnly) : nullptr;
}

// Takes each stage's size off the row until it falls inside a list. With 1, 2 and 1 loadouts, row
// 2 becomes 1 after the sustainer and names the second loadout of stage 2. Null outside the table
// or before a definition is set.
CEngineSet *CEngineSetTable::engineSetAtRow(int row) const
{
    if (!m_definition || row < 0 || row >= rowCount())
        return nullptr;
    for (const StageRows &stage : kStageRows) {
        const CEngineSetList &list = stageList(*m_definition, stage.stage);
        if (row < list.size())
            return list[row];
        row -= list.size();
    }
    return nullptr;
}

// Compares addresses, not contents, since two mounts may carry equal loadouts. The -1 for a
// loadout not shown is harmless to updateDelays and refreshRow, which ignore it.
int CEngineSetTable::rowOfEngineSet(const CEngineSet *set) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (engineSetAtRow(row) == set)
            return row;
    }
    return -1;
}

void CEngineSetTable::refreshRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    for (int column : {MfgColumn, CodeColumn, DelayColumn, IgnitionColumn, OverhangColumn, Axis1Column, Axis2Column}) {
        if (UIDataMapBase *binder = binderAt(row, column))
            binder->Value_to_GUI();
    }
    // A long maker's name then shows its beginning, not its end.
    if (auto *mfg = qobject_cast<QLineEdit *>(cellWidget(row, MfgColumn)))
        mfg->setCursorPosition(0);
    // Records what is now shown, so that a change made by code is not announced later as an edit.
    takeChange(engineSetAtRow(row));
}

// Returns true when the loadout differs from the copy last shown, and replaces that copy. The
// first call for a loadout finds no copy and also returns true.
bool CEngineSetTable::takeChange(const CEngineSet *loadout)
{
    if (!loadout)
        return false;
    std::shared_ptr<CEngineSet> &shown = m_shownLoadouts[loadout];
    if (shown && shown->equals(*loadout))
        return false;
    shown.reset(loadout->clone());
    return true;
}

// Refills the delay box from the motor's own delays and selects the loadout's. "Custom" and
// "Plugged" must stay items 0 and 1, because the selection below and trackChanges rely on these
// positions.
void CEngineSetTable::updateDelays(int row)
{
    CEngineSet *loadout = engineSetAtRow(row);
    QComboBox *box = delayBox(row);
    auto *binder = box ? box->findChild<UIComboBoxValue *>(kBinderName, Qt::FindDirectChildrenOnly) : nullptr;
    if (!loadout || !binder)
        return;
    using namespace LoadoutDelay;
    const double delay = loadout->ejectionDelay();
    binder->clear();
    binder->addDoubleItem(tr("Custom"), Custom);
    binder->addDoubleItem(tr("Plugged"), Plugged);
    bool missing = true;
    int match = -1;
    CEngineDatabase *motors = theOrvexGlobal ? theOrvexGlobal->engineDatabase() : nullptr;
    CEngine motor;
    if (!loadout->engineCode().isEmpty() && motors
        && motors->findEngine(loadout->engineCode(), loadout->engineManufacturer(), motor)) {
        for (int32_t seconds : motor.delays()) {
            if (seconds >= 1000)
                continue;
            binder->addDoubleItem(QString::number(seconds), double(seconds));
            if (same(delay, seconds)) {
                match = box->count() - 1;
                // A match found for a real delay, 0 or more, means that no extra item is needed.
                missing = delay < 0;
            }
        }
    }
    // A delay the motor does not offer gets its own item: with 4, 6 and 8 on the list, a delay of
    // 7 is appended and selected as the last one.
    if (!loadout->engineCode().isEmpty() && missing && delay >= 0)
        binder->addDoubleItem(text(delay), delay);
    // Without an engine code the box holds just its two fixed items, so the last item is "Plugged"
    // too and each branch ends there.
    if (same(delay, Plugged))
        box->setCurrentIndex(1);
    else if (missing && delay >= 0)
        box->setCurrentIndex(box->count() - 1);
    else if (match != -1)
        box->setCurrentIndex(match);
    else
        box->setCurrentIndex(1);
    // Text placed by code must not count as typed by the user.
    box->lineEdit()->setModified(false);
}

void CEngineSetTable::delayBoxChanged()
{
    auto *box = qobject_cast<QComboBox *>(sender());
    if (box && m_delayBoxRows.contains(box))
        trackChanges(box, m_delayBoxRows.value(box));
}

void CEngineSetTable::trackChanges(QComboBox *pItemBox, int row)
{
    CEngineSet *loadout = engineSetAtRow(row);
    if (!loadout || !pItemBox)
        return;
    const QString text = pItemBox->currentText();
    const double before = loadout->ejectionDelay();
    bool applied = true;
    // Both tests are needed: a number typed while "Custom" is the current item leaves the index at
    // 0 but is still a typed delay.
    if (text == pItemBox->itemText(0) && pItemBox->currentIndex() == 0) {
        // The dialog's result comes back in this member, filled by useCustomDelay before the
        // dialog is accepted.
        m_customDelay = before;
        // Cancel leaves the delay as it was.
        if (m_delayDialog->exec() == QDialog::Accepted)
            loadout->setEjectionDelay(m_customDelay);
    } else {
        double seconds = 0;
        applied = LoadoutDelay::parse(text, seconds);
        if (applied)
            loadout->setEjectionDelay(seconds);
    }
    // Also takes the mark off again once a good delay follows a refused one.
    markDelay(row, !applied);
    // A text that is no delay stays as typed, marked, and the delay as it was, for OK to refuse.
    if (!applied)
        return;
    // Runs after a cancelled dialog too, and so turns the box from "Custom" back to the delay in
    // force.
    updateDelays(row);
    refreshRow(row);
    if (applied && !LoadoutDelay::same(before, loadout->ejectionDelay()))
        emit engineSetChanged(loadout->mountSerialNo());
}

void CEngineSetTable::markDelay(int row, bool marked)
{
    QComboBox *box = delayBox(row);
    if (!box)
        return;
    markRefusedField(box->lineEdit(), marked ? tr("Not an ejection delay: the previous delay stays.") : QString());
    // The field fills only part of the box, so the box repeats the reason.
    box->setToolTip(box->lineEdit()->toolTip());
}

bool CEngineSetTable::isDelayMarked(int row) const
{
    QComboBox *box = delayBox(row);
    return box && isMarkedRefused(box->lineEdit());
}

// Gives one refusal for each marked row. firstField is set only while it is still null, so a field
// found by an earlier check keeps its place.
QStringList CEngineSetTable::delayRefusals(QWidget **firstField) const
{
    QStringList refusals;
    for (int row = 0; row < rowCount(); ++row) {
        if (!isDelayMarked(row))
            continue;
        QLineEdit *edit = delayBox(row)->lineEdit();
        refusals.append(notANumberRefusal(nameOfField(edit, nullptr, QString()), edit->text()));
        if (firstField && !*firstField)
            *firstField = edit;
    }
    return refusals;
}

void CEngineSetTable::trackChanges(QTableWidgetItem *tableItem)
{
    // Stage and name have no cell widget, so setting their items in fillRow ends here.
    if (tableItem && cellWidget(tableItem->row(), tableItem->column()))
        refreshRow(tableItem->row());
}

void CEngineSetTable::useCustomDelay()
{
    if (m_delayDialog->takeDelay(m_customDelay))
        m_delayDialog->accept();
}

void CEngineSetTable::cellClicked(QTableWidgetItem *tableItem)
{
    if (!tableItem)
        return;
    if (CEngineSet *loadout = engineSetAtRow(tableItem->row()))
        emit engineSetSelected(loadout->mountSerialNo());
}

void CEngineSetTable::cellDoubleClicked(QTableWidgetItem *tableItem)
{
    if (tableItem)
        selectEngine(tableItem->row());
}

void CEngineSetTable::selectEngine()
{
    selectEngine(currentRow());
}

void CEngineSetTable::selectEngine(int row)
{
    CEngineSet *loadout = engineSetAtRow(row);
    // A second double click while the chooser is open does nothing.
    if (!loadout || m_chooser.dialog())
        return;
    // The choice is offered for several loadouts only if the row opened is one of them; otherwise
    // the selection is left alone.
    const bool multiple = m_selected.size() > 1 && m_selected.contains(loadout);
    if (!m_chooser.chooseEngine(window(), loadout, multiple)) {
        updateDelays(row);
        refreshRow(row);
    }
}

// The current row's loadout comes first. A selected row yields an item for each of its filled
// columns, so repeats are dropped.
void CEngineSetTable::gatherSelections()
{
    m_selected.clear();
    CEngineSet *current = engineSetAtRow(currentRow());
    if (current)
        m_selected.append(current);
    for (QTableWidgetItem *selected : selectedItems()) {
        CEngineSet *loadout = engineSetAtRow(selected->row());
        if (loadout && !m_selected.contains(loadout))
            m_selected.append(loadout);
    }
    emit engineSetsSelected();
}

// Announces nothing; its callers do, once for the table or once for each mount.
void CEngineSetTable::unloadRow(int row)
{
    CEngineSet *loadout = engineSetAtRow(row);
    if (!loadout)
        return;
    loadout->unload();
    updateDelays(row);
    refreshRow(row);
}

void CEngineSetTable::unloadAll()
{
    for (int row = 0; row < rowCount(); ++row)
        unloadRow(row);
    // -1 stands for the whole table, where other calls give a mount's serial number.
    emit engineSetChanged(-1);
}

void CEngineSetTable::unloadSelected()
{
    // A copy, because a receiver of the signal may change the selection and with it m_selected.
    const QList<CEngineSet *> selected = m_selected;
    for (CEngineSet *loadout : selected) {
        unloadRow(rowOfEngineSet(loadout));
        emit engineSetChanged(loadout->mountSerialNo());
    }
}

// Copies the current row's motor, overhang and delays to the mounts of the same diameter, to
// within 1e-6 mm: a 29 mm row leaves a 38 mm one alone. The axis errors stay each mount's own. One
// signal covers all the rows, and none is sent if no row took the motor.
void CEngineSetTable::loadAllWithCurrent()
{
    const CEngineSet *source = engineSetAtRow(currentRow());
    if (!source)
        return;
    const double diameter = source->engineDiameterIn(LengthUnit::Millimeter);
    bool changed = false;
    for (int row = 0; row < rowCount(); ++row) {
        CEngineSet *target = engineSetAtRow(row);
        if (!target || target == source
            || std::abs(target->engineDiameterIn(LengthUnit::Millimeter) - diameter) > 1e-6)
            continue;
        target->setEngineManufacturer(source->engineManufacturer());
        target->setEngineCode(source->engineCode());
        target->setOverhang(source->overhangIn(LengthUnit::Millimeter));
        target->setEjectionDelay(source->ejectionDelay());
        target->setIgnitionDelay(source->ignitionDelay());
        updateDelays(row);
        refreshRow(row);
        changed = true;
    }
    if (changed)
        emit engineSetChanged(-1);
}

void CEngineSetTable::updateEngines(CEngineSet *pES)
{
    if (!pES)
        return;
    QList<CEngineSet *> targets = m_selected;
    // The selection may have moved since the chooser opened; without the edited loadout in it,
    // only that loadout is updated.
    if (!m_chooser.wasMultiple() || !targets.contains(pES))
        targets = {pES};
    for (CEngineSet *target : targets) {
        // pES already holds the choice. The others take only the parts the chooser says to copy,
        // and keep the rest.
        if (target != pES) {
            if (m_chooser.copiesEngine()) {
                target->setEngineManufacturer(pES->engineManufacturer());
                target->setEngineCode(pES->engineCode());
            }
            if (m_chooser.copiesDelay())
                target->setEjectionDelay(pES->ejectionDelay());
            if (m_chooser.copiesIgnitionDelay())
                target->setIgnitionDelay(pES->ignitionDelay());
            if (m_chooser.copiesOverhang())
                target->setOverhang(pES->overhangIn(LengthUnit::Millimeter));
            if (m_chooser.copiesAxis2())
                target->setRotateEngineAxisAboutX(pES->rotateEngineAxisAboutXIn(AngleUnit::Radian));
            if (m_chooser.copiesAxis1())
                target->setRotateXaboutY(pES->rotateXaboutYIn(AngleUnit::Radian));
        }
        const int row = rowOfEngineSet(target);
        updateDelays(row);
        refreshRow(row);
        emit engineSetChanged(target->mountSerialNo());
    }
}

void CEngineSetTable::valueChanged()
{
    auto *binder = qobject_cast<UIDataMapBase *>(sender());
    QWidget *cell = binder ? binder->parentWidget() : nullptr;
    if (!cell)
        return;
    const int row = cell->property("row").toInt();
    const int column = cell->property("col").toInt();
    // The loadout is looked up by position at each edit, so the row properties must match the
    // present rows.
    CEngineSet *loadout = engineSetAtRow(row);
    if (!loadout)
        return;
    // Leaving a cell without a change announces nothing.
    if (!takeChange(loadout))
        return;
    // The maker and the code decide which delays the box offers, so it is refilled before the
    // change is announced.
    if (column == MfgColumn || column == CodeColumn)
        updateDelays(row);
    emit engineSetChanged(loadout->mountSerialNo());
}
