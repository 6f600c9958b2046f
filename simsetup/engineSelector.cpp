/*
 * Runs the motor selection dialog directly on the caller's loadout. chooseEngine builds a dialog
 * for each run, binds its fields to the loadout and the global filters, runs it modally, then
 * accepts or restores the values and drops the binders. Table signals lead to newEngineSelected,
 * which writes the motor into the loadout and rebuilds the delay list, while the recorded choice
 * lets the selection survive a refilled table. The slots share the pointers to the current dialog
 * and loadout, which are null between runs. The custom delay dialog is kept from run to run.
 */
#include "simsetup/engineSelector.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanNumberText.h"
#include "foundation/widgets/NumberEntry.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CBodyTube.h"
#include "motors/CEngineSet.h"
#include "simsetup/CEngineTable.h"
#include "simsetup/CSimulationDelayDlg.h"
#include "simsetup/LoadoutDelay.h"
#include "simsetup/engineSelectionDlg.h"

#include <QEvent>
#include <QLineEdit>
#include <QWhatsThis>

#include <cmath>

namespace {

const QString kGeometryName = QStringLiteral("engineSelectionDlg");
// Upper bound of the overhang in millimetres: 24 inches at 25.4 mm each.
constexpr double kMaxOverhangMm = 609.6;

// A filter entry: the text is only marked for translation here and goes through tr() when
// bindFilters adds it, so it follows the language in use then.
struct NamedValue
{
    const char *text;
    int value;
};

const NamedValue kTypeFilterItems[] = {
    {QT_TRANSLATE_NOOP("engineSelector", "All"), 0},
    {QT_TRANSLATE_NOOP("engineSelector", "Unspecified"), 1},
    {QT_TRANSLATE_NOOP("engineSelector", "Single use"), 2},
    {QT_TRANSLATE_NOOP("engineSelector", "Reloadable"), 3},
    {QT_TRANSLATE_NOOP("engineSelector", "Hybrid"), 4},
};

const NamedValue kDiameterFilterItems[] = {
    {QT_TRANSLATE_NOOP("engineSelector", "Show only engines that match the mount diameter."), 0},
    {QT_TRANSLATE_NOOP("engineSelector", "Show only engines that match the mount diameter or are smaller."), 1},
    {QT_TRANSLATE_NOOP("engineSelector", "Show all engines."), 2},
};

// The custom delay dialog stands over the run's dialog while the run lasts and is the chooser's
// own again afterwards.
class DelayDialogHome
{
public:
    DelayDialogHome(QDialog *delayDialog, QWidget *runDialog)
        : m_delayDialog(delayDialog)
    {
        // The flags are passed again because setParent without them clears the window flags and
        // would embed the dialog in the run's dialog as a plain child.
        m_delayDialog->setParent(runDialog, m_delayDialog->windowFlags());
    }
    // A widget deletes its children, so without this step the run's dialog would delete an object
    // that the chooser's unique_ptr also owns.
    ~DelayDialogHome() { m_delayDialog->setParent(nullptr, m_delayDialog->windowFlags()); }
    DelayDialogHome(const DelayDialogHome &) = delete;
    DelayDialogHome &operator=(const DelayDialogHome &) = delete;

private:
    QDialog *m_delayDialog;
};

// Gives a typed pointer into the loadout itself, so a binder edits the loadout in place. The cast
// is unchecked: T must be the element's real type, and the loadout must outlive the binder.
template<class T>
T *loadoutMember(CEngineSet *loadout, int element)
{
    return static_cast<T *>(loadout->elementAddress(element));
}

} // namespace

engineSelector::engineSelector()
    : QWidget(nullptr)
    , m_delayDialog(std::make_unique<CSimulationDelayDlg>(nullptr, "simDelayDlg", true))
{
    connect(m_delayDialog->cancelCustomDelay, &QPushButton::clicked, m_delayDialog.get(), &QDialog::reject);
    // This button does not accept the dialog directly: useCustomDelay does so only once it has a
    // delay, so a refused entry leaves the dialog open.
    connect(m_delayDialog->useCustomDelay, &QPushButton::clicked, this, &engineSelector::useCustomDelay);
}

engineSelector::~engineSelector() = default;

bool engineSelector::selectForMount(QWidget *parent, CBodyTube *mount)
{
    if (!mount)
        return false;
    CEngineSet *loadout = mount->engineSet();
    // Copied before the description and diameter are written, since chooseEngine makes its own
    // copy later and its restore would keep those two.
    const CEngineSet before(*loadout);
    loadout->setMountDescription(mount->mountDescription());
    loadout->setEngineDiameter(mount->motorDia());
    const bool accepted = chooseEngine(parent, loadout, false);
    // The tube is handed a separate copy because the edited loadout is the one the tube itself
    // gave out.
    if (accepted)
        mount->applyLoadout(CEngineSet(*loadout));
    else
        before.clone(loadout);
    return accepted;
}

bool engineSelector::chooseEngine(QWidget *parent, CEngineSet *loadout, bool multiple)
{
    // A second run is refused while one is open, because the dialog, loadout and binder pointers
    // can serve only one.
    if (!loadout || m_dialog)
        return false;
    // Cancel puts back the whole loadout as it is now.
    const CEngineSet before(*loadout);
    // Makes the first newEngineSelected keep the loadout's delay instead of reading the delay box,
    // which has not been filled yet.
    m_engineChosen = false;
    m_multiple = multiple;
    m_loadout = loadout;
    m_chosenMfg.clear();
    m_chosenCode.clear();
    m_customDelayPending = false;
    auto dialog = std::make_unique<engineSelectionDlg>(parent, "engineSelectorDlg", true);
    m_dialog = dialog.get();
    m_dialog->installEventFilter(this);
    // Declared after the dialog's unique_ptr, so it is destroyed first and takes the delay dialog
    // back before its temporary parent is deleted.
    const DelayDialogHome delayDialogHome(m_delayDialog.get(), m_dialog);

    connectDialog();
    bindCopyFlags(multiple);
    bindFilters();
    bindLoadout();
    restoreDialogGeometry();
    CEngineTable *table = m_dialog->table;
    table->setEngineDatabase(theOrvexGlobal ? theOrvexGlobal->engineDatabase() : nullptr);
    // The database and the mount diameter are set before refresh, and the motor is preselected
    // after it, when the table has rows to select.
    table->setMountDiameter(loadout->engineDiameterIn(LengthUnit::Millimeter));
    table->refresh();
    preselectEngine(loadout->engineManufacturer(), loadout->engineCode());
    // Called directly so that the delay list is built even when the loadout's motor is not in the
    // table. The binders show their values afterwards, and those values become the ones to
    // restore.
    newEngineSelected();
    valueToGuiAll(m_binders);
    saveOriginalValuesAll(m_binders);
    m_dialog->engselMotorMountEdit->setText(loadout->mountDescription());

    const int result = multiple ? runMultiple() : runSingle();
    captureGeometry();
    saveDialogSettings();
    if (result == QDialog::Accepted) {
        // A delay typed without Return has not reached the loadout yet. The modified flag is
        // cleared whenever newEngineSelected fills the box, so a text set by the program is not
        // taken here.
        if (m_dialog->engselDelayCombo->lineEdit()->isModified())
            applyDelayText(m_dialog->engselDelayCombo->currentText());
        takeIgnitionDelay();
    } else {
        // The binders also cover the filter settings, which the loadout copy does not hold. The
        // copy goes in last and so decides every value of the loadout, the motor included.
        restoreOriginalValuesAll(m_binders);
        before.clone(loadout);
    }
    m_dialog->removeEventFilter(this);
    // The binders go while the dialog and its widgets still exist. The single binder pointers and
    // the unit list only refer to members of this list, so they are cleared, not deleted.
    qDeleteAll(m_binders);
    m_binders.clear();
    m_unitBinders.clear();
    m_delayBinder = nullptr;
    m_mfgBinder = nullptr;
    m_dialog = nullptr;
    m_loadout = nullptr;
    // Sent after the run's pointers are cleared, so a receiver finds dialog() null and the loadout
    // complete.
    if (result == QDialog::Accepted)
        emit updateEngines(loadout);
    return result == QDialog::Accepted;
}

void engineSelector::connectDialog()
{
    engineSelectionDlg *d = m_dialog;
    connect(d->cancelButton, &QPushButton::clicked, d, &QDialog::reject);
    connect(d->table, &CEngineTable::engineSelected, this, &engineSelector::newEngineSelected);
    connect(d->table, &CEngineTable::tableContentChanged, this, &engineSelector::updateMfgFilter);
    connect(d->table, &QTableWidget::itemSelectionChanged, this, &engineSelector::refreshOkButton);
    // A motor reached by the keys is chosen as a click chooses it; Return then takes it through OK.
    connect(d->table, &QzanTable::rowReachedByKeys, this,
            [this](int row) { recordClicked(m_dialog->table->item(row, CEngineTable::CodeColumn)); });
    connect(d->engselDelayCombo, QOverload<int>::of(&QComboBox::activated), this, &engineSelector::delayActivated);
    // Without this the combo box would add each typed text to its list on Return. The text goes
    // through applyDelayText instead.
    d->engselDelayCombo->setInsertPolicy(QComboBox::NoInsert);
    connect(d->engselDelayCombo->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { applyDelayText(m_dialog->engselDelayCombo->currentText()); });
    connect(d->whatsThisBtn, &QToolButton::clicked, this, &engineSelector::whatsThis);
}

void engineSelector::bindCopyFlags(bool multiple)
{
    // The flags, boxes and names are matched by position, so the three arrays must keep the same
    // order. With one mount all flags are true and no box is bound; with several they start false
    // on each run and follow the boxes.
    bool *flags[] = {&m_updateEngine, &m_updateDelay, &m_updateIgnitionDelay, &m_updateOverhang, &m_updateAxis1,
                     &m_updateAxis2};
    for (bool *flag : flags)
        *flag = !multiple;
    if (!multiple)
        return;
    engineSelectionDlg *d = m_dialog;
    QCheckBox *boxes[] = {d->tableCheck, d->engselDelayCheck, d->engselIDelayCheck, d->engselOverhangCheck,
                          d->engselRotateXAboutYCheck, d->engselRotateEAboutXCheck};
    const char *names[] = {"update_engine", "update_delay", "update_idelay", "update_oh", "update_rxy",
                           "update_rex"};
    for (int index = 0; index < int(std::size(boxes)); ++index)
        keep(new UICheckBoxValue(this, QString::fromLatin1(names[index]), boxes[index], flags[index]));
}

void engineSelector::bindFilters()
{
    // Without the global object there is nowhere to keep the filters, so none is bound and
    // m_mfgBinder stays null, which updateMfgFilter checks.
    if (!theOrvexGlobal)
        return;
    COrvexGlobal &global = *theOrvexGlobal;
    engineSelectionDlg *d = m_dialog;
    CEngineTable *table = d->table;
    // The binders write straight into the global settings, and each change refreshes the table. An
    // accepted filter therefore carries over to the next run.
    m_mfgBinder = keep(new UIComboBoxValue(this, QStringLiteral("MfgFilter"), d->engselMfgFilterCombo,
                                           &global.engineMfgFilter));
    connect(m_mfgBinder, &UIDataMapBase::valueChanged, table, &CEngineTable::refresh);
    // Fills the list of makers from the table, and needs m_mfgBinder to be set first.
    updateMfgFilter();
    auto *exact = keep(new UICheckBoxValue(this, QStringLiteral("exact"), d->engselEngineMfgFilterExact,
                                           &global.engineMfgFilterExact));
    connect(exact, &UIDataMapBase::valueChanged, table, &CEngineTable::refresh);
    auto *type = keep(new UIComboBoxValue(this, QStringLiteral("TypeFilter"), d->engselEngineTypeFilterCombo,
                                          &global.engineTypeFilter));
    for (const NamedValue &item : kTypeFilterItems)
        type->addIntItem(tr(item.text), item.value);
    connect(type, &UIDataMapBase::valueChanged, table, &CEngineTable::refresh);
    auto *diameter = keep(new UIComboBoxValue(this, QStringLiteral("DiaFilter"), d->engselDiaFilterCombo,
                                              &global.engineDiameterFilter));
    for (const NamedValue &item : kDiameterFilterItems)
        diameter->addIntItem(tr(item.text), item.value);
    diameter->Value_to_GUI();
    connect(diameter, &UIDataMapBase::valueChanged, table, &CEngineTable::refresh);
    auto *search = keep(new UIEditValue(this, QStringLiteral("SearchEngine"), d->engselSearchEngineEdit,
                                        &global.engineSearchCode));
    // The list follows the code as it is typed.
    connect(d->engselSearchEngineEdit, &QLineEdit::textChanged, search, &UIEditValue::editValueChanged);
    connect(search, &UIDataMapBase::valueChanged, table, &CEngineTable::refresh);
}

void engineSelector::bindLoadout()
{
    engineSelectionDlg *d = m_dialog;
    CEngineSet *loadout = m_loadout;
    // The unit is held in a member because the binder gets its address; changing it here does not
    // write to the global length unit.
    m_overhangUnit = theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch;
    auto *overhang = keep(new UIValueWithUnits(this, QStringLiteral("overhang")));
    m_unitBinders = {overhang};
    overhang->setWidgets(d->engselOverhangLabel, d->engselOverhangEdit, d->engselOverhangUnits, nullptr);
    overhang->bindLength(loadoutMember<double>(loadout, CEngineSet::EngineOverhang), 0, kMaxOverhangMm,
                         &m_overhangUnit);
    keep(new UIEditValue(this, QStringLiteral("idelay"), d->engselIDelayEdit,
                         loadoutMember<double>(loadout, CEngineSet::IgnitionDelay)));
    // Only the binding is made here. The entries depend on the motor, so newEngineSelected adds
    // them.
    m_delayBinder = keep(new UIComboBoxValue(this, QStringLiteral("delay"), d->engselDelayCombo,
                                             loadoutMember<double>(loadout, CEngineSet::EjectionDelay)));
    // The chooser applies the delay entries itself: "Custom" is no delay.
    disconnect(d->engselDelayCombo, QOverload<int>::of(&QComboBox::activated), m_delayBinder,
               &UIComboBoxValue::selectionChanged);
    m_axis1Unit = AngleUnit::Degree;
    m_axis2Unit = AngleUnit::Degree;
    auto *axis1 = keep(new UIValueWithUnits(this, QStringLiteral("rotXY")));
    axis1->setWidgets(d->engselRotateXAboutYLabel, d->engselRotateXAboutYEdit, d->engselRotateXAboutYUnits, nullptr);
    // The limits are in radians: this angle runs from 0 to 90 degrees, the second one from -90 to
    // 90 degrees. Both are shown in degrees at the start of each run.
    axis1->bindAngle(loadoutMember<double>(loadout, CEngineSet::RotateXaboutY), 0, M_PI / 2, &m_axis1Unit);
    auto *axis2 = keep(new UIValueWithUnits(this, QStringLiteral("rotex")));
    m_unitBinders << axis1 << axis2;
    axis2->setWidgets(d->engselRotateEAboutXLabel, d->engselRotateEAboutXEdit, d->engselRotateEAboutXUnits, nullptr);
    axis2->bindAngle(loadoutMember<double>(loadout, CEngineSet::RotateEngineAxisAboutX), -M_PI / 2, M_PI / 2,
                     &m_axis2Unit);
}

void engineSelector::restoreDialogGeometry()
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    if (!settings)
        return;
    m_dialog->table->restoreSettings(settings);
    m_dialog->table->applyRestoredSort();
    QPoint position;
    QSize size;
    // With no stored geometry the dialog keeps its default place and size.
    if (settings->getWindowGeometry(kGeometryName, position, size)) {
        m_dialog->move(position);
        m_dialog->resize(size);
    }
}

// Keeps the place and size in members, which saveDialogSettings writes; it must therefore run
// before the settings are saved.
void engineSelector::captureGeometry()
{
    if (!m_dialog)
        return;
    m_position = m_dialog->pos();
    m_size = m_dialog->size();
}

void engineSelector::saveDialogSettings()
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    if (!settings || !m_dialog)
        return;
    m_dialog->table->saveSettings(settings);
    settings->setWindowGeometry(kGeometryName, m_position, m_size);
}

// Selects the loadout's motor in the table and records it as the choice. An empty code or a motor
// the table does not show returns false and leaves the choice empty.
bool engineSelector::preselectEngine(const QString &mfg, const QString &code)
{
    if (code.isEmpty() || !m_dialog->table->selectMotor(mfg, code))
        return false;
    m_chosenMfg = mfg;
    m_chosenCode = code;
    m_dialog->okButton->setEnabled(true);
    return true;
}

// Takes the table's motor into the loadout and rebuilds the delay list around the current delay.
// It runs on each table selection, once at the start of a run and again after a custom delay.
void engineSelector::newEngineSelected()
{
    if (!m_dialog || !m_loadout)
        return;
    using namespace LoadoutDelay;
    const CEngine &engine = m_dialog->table->selectedEngine();
    // A loadout whose motor the list does not show keeps it.
    if (!engine.code().isEmpty()) {
        m_loadout->setEngineManufacturer(engine.manufacturer());
        m_loadout->setEngineCode(engine.code());
    }
    // The box is read before the list is cleared, so a delay typed for the previous motor is
    // carried to the new one. Text that is no delay leaves the loadout's value alone.
    if (m_engineChosen)
        applyDelayText(m_dialog->engselDelayCombo->currentText());
    const double delay = m_loadout->ejectionDelay();

    m_delayBinder->clear();
    // "Plugged" must stay at index 0 and "Custom" at index 1, because delayActivated and delayDlg
    // recognise "Custom" by its index.
    m_delayBinder->addDoubleItem(tr("Plugged"), Plugged);
    m_delayBinder->addDoubleItem(tr("Custom"), Custom);
    bool listed = false;
    for (int32_t seconds : engine.delays()) {
        if (seconds >= 1000)
            continue;
        m_delayBinder->addDoubleItem(QString::number(seconds), double(seconds));
        listed = listed || same(delay, seconds);
    }
    double value = delay;
    // A delay that is not set becomes plugged as well: -1 is below 0, so -2 is stored.
    if (delay < 0)
        value = Plugged;
    else if (!listed) {
        // Compared with the motor of the previous call, so the last names are updated only at the
        // end. With delays 5 and 10 and a stored 7, the list gains "7" on the first call or for
        // the same motor; for a different motor 7 stays the value but gets no entry.
        const bool sameMotor = m_loadout->engineManufacturer() == m_lastMfg && m_loadout->engineCode() == m_lastCode;
        if (!m_engineChosen || sameMotor)
            m_delayBinder->addDoubleItem(text(delay), delay);
    }
    m_loadout->setEjectionDelay(value);
    // When the binder finds no entry for the value, the box shows it as text.
    if (!m_delayBinder->Value_to_GUI())
        m_dialog->engselDelayCombo->setEditText(text(value));
    m_dialog->engselDelayCombo->lineEdit()->setModified(false);

    m_customDelayPending = false;
    m_engineChosen = true;
    m_lastMfg = m_loadout->engineManufacturer();
    m_lastCode = m_loadout->engineCode();
}

// Used for entries picked from the list, for Return, for a change of motor and on acceptance, so a
// delay is read the same way on each path.
bool engineSelector::applyDelayText(const QString &text)
{
    double seconds = 0;
    if (!m_loadout || !LoadoutDelay::parse(text, seconds)) {
        // No delay: the previous one stays and is shown again.
        if (m_delayBinder && !m_delayBinder->Value_to_GUI() && m_loadout)
            m_dialog->engselDelayCombo->setEditText(LoadoutDelay::text(m_loadout->ejectionDelay()));
        return false;
    }
    m_loadout->setEjectionDelay(seconds);
    return true;
}

void engineSelector::delayActivated(int index)
{
    // "Custom" opens its own dialog, since its text is no delay; any other entry is applied as if
    // typed.
    if (index == 1) {
        delayDlg(index);
        return;
    }
    applyDelayText(m_dialog->engselDelayCombo->itemText(index));
}

void engineSelector::delayDlg(int index)
{
    if (index != 1 || !m_dialog)
        return;
    // Only a cancel needs work here: on acceptance useCustomDelay has already stored the delay and
    // rebuilt the list before exec returns.
    if (m_delayDialog->exec() != QDialog::Accepted && m_delayBinder) {
        // Cancelled: the delay stays as it was, and the box shows it again.
        if (!m_delayBinder->Value_to_GUI())
            m_dialog->engselDelayCombo->setEditText(LoadoutDelay::text(m_loadout->ejectionDelay()));
    }
}

void engineSelector::useCustomDelay()
{
    if (!m_loadout) {
        m_delayDialog->reject();
        return;
    }
    double seconds = 0;
    // When no delay can be taken the dialog stays open and the loadout is unchanged.
    if (!m_delayDialog->takeDelay(seconds))
        return;
    m_loadout->setEjectionDelay(seconds);
    m_delayDialog->accept();
    // Makes newEngineSelected keep the delay just stored instead of the box's text, and list it.
    // For a motor with delays 5 and 10, a custom 7.5 gives Plugged, Custom, 5, 10, 7.5.
    m_engineChosen = false;
    m_customDelayPending = true;
    newEngineSelected();
}

// Reads the field once more on acceptance, and ignores a negative number or a text that is not
// one. With several mounts this happens only if the ignition delay's copy box is ticked.
void engineSelector::takeIgnitionDelay()
{
    if (!m_updateIgnitionDelay)
        return;
    double seconds = 0;
    if (parseNumberText(m_dialog->engselIDelayEdit->text(), seconds) && seconds >= 0)
        m_loadout->setIgnitionDelay(seconds);
}

// Refills the list of makers when the table's content changes, then selects the recorded motor
// again and brings the OK button in line with the selection.
void engineSelector::updateMfgFilter()
{
    if (!m_mfgBinder)
        return;
    m_mfgBinder->clear();
    for (const QString &name : m_dialog->table->manufacturerNames())
        m_mfgBinder->addStringItem(name, name);
    m_mfgBinder->Value_to_GUI();
    // The chosen motor stays selected while the list still shows it.
    if (!m_chosenCode.isEmpty())
        m_dialog->table->selectMotor(m_chosenMfg, m_chosenCode);
    refreshOkButton();
}

void engineSelector::refreshOkButton()
{
    if (m_dialog)
        m_dialog->okButton->setEnabled(m_dialog->table->selectionModel()->hasSelection());
}

// With one mount there is nothing to copy to, so the check boxes are hidden. A double click takes
// the motor at once: recordSelected emits selectionMade, which accepts the dialog.
int engineSelector::runSingle()
{
    engineSelectionDlg *d = m_dialog;
    for (QWidget *box : {static_cast<QWidget *>(d->tableCheck), static_cast<QWidget *>(d->engselDelayCheck),
                         static_cast<QWidget *>(d->engselIDelayCheck), static_cast<QWidget *>(d->engselOverhangCheck),
                         static_cast<QWidget *>(d->engselRotateXAboutYCheck),
                         static_cast<QWidget *>(d->engselRotateEAboutXCheck)})
        box->hide();
    refreshOkButton();
    connect(d->table, &QTableWidget::itemDoubleClicked, this, &engineSelector::recordSelected);
    connect(this, &engineSelector::selectionMade, d, &QDialog::accept);
    connect(d, &engineSelectionDlg::selectionMade, d, &QDialog::accept);
    connect(d->table, &QTableWidget::itemClicked, this, &engineSelector::recordClicked);
    connect(d->okButton, &QPushButton::clicked, this, &engineSelector::okClicked);
    connect(d->cancelButton, &QPushButton::clicked, this, &engineSelector::cancelClicked);
    const int result = d->exec();
    // The chooser outlives the dialog, so its own signal is released from this run's dialog here.
    disconnect(this, &engineSelector::selectionMade, d, &QDialog::accept);
    return result;
}

// The check boxes stay visible, and a double click is not connected, so the user can still set the
// copy flags before pressing OK.
int engineSelector::runMultiple()
{
    engineSelectionDlg *d = m_dialog;
    refreshOkButton();
    connect(d, &engineSelectionDlg::selectionMade, d, &QDialog::accept);
    connect(d->table, &QTableWidget::itemClicked, this, &engineSelector::recordClicked);
    connect(d->okButton, &QPushButton::clicked, this, &engineSelector::okClicked);
    connect(d->cancelButton, &QPushButton::clicked, this, &engineSelector::cancelClicked);
    return d->exec();
}

// Records the motor of the row as the choice; updateMfgFilter uses it to find the motor again
// after a filter change. A null item, as from a row without a code cell, is ignored.
void engineSelector::recordClicked(QTableWidgetItem *tableItem)
{
    if (!m_dialog || !tableItem)
        return;
    m_chosenMfg = m_dialog->table->manufacturerAt(tableItem->row());
    m_chosenCode = m_dialog->table->codeAt(tableItem->row());
    refreshOkButton();
}

void engineSelector::recordSelected(QTableWidgetItem *tableItem)
{
    if (!m_dialog || !tableItem)
        return;
    const int row = tableItem->row();
    m_chosenMfg = m_dialog->table->manufacturerAt(row);
    m_chosenCode = m_dialog->table->codeAt(row);
    // If the loadout does not hold this motor yet, the row is passed to the table's click handling
    // before the dialog can be accepted.
    if (m_loadout && (m_loadout->engineCode() != m_chosenCode || m_loadout->engineManufacturer() != m_chosenMfg))
        m_dialog->table->engineClicked(row, CEngineTable::CodeColumn);
    if (refusesTypedText())
        return;
    captureGeometry();
    emit selectionMade();
}

void engineSelector::okClicked()
{
    if (refusesTypedText())
        return;
    captureGeometry();
    m_dialog->accept();
}

// The check both OK and a double click must pass. It collects the refusals of all the fields
// first, so that one message covers them, and returns true if the dialog must stay open.
bool engineSelector::refusesTypedText()
{
    // The fields with units take their texts; the ignition delay is taken on acceptance.
    guiToValueAll(m_unitBinders);
    QStringList refusals = textRefusals(m_unitBinders);
    QWidget *first = firstRefusedField(m_unitBinders);
    QLineEdit *delay = m_dialog->engselIDelayEdit;
    // A disabled ignition delay field is not checked, so its text cannot block OK. A refused field
    // with units comes before this one as the first field.
    if (delay->isEnabled() && !isNumberText(delay->text(), false)) {
        refusals << notANumberRefusal(nameOfField(delay, labelOf(delay), delay->objectName()), delay->text());
        markRefusedField(delay, refusals.last());
        first = first ? first : delay;
    }
    return refuseEntries(m_dialog, m_dialog->windowTitle(), refusals, first);
}

// Stores the place, size and table settings on a cancel; the values are restored by chooseEngine
// once exec returns.
void engineSelector::cancelClicked()
{
    captureGeometry();
    saveDialogSettings();
}

void engineSelector::whatsThis()
{
    QWhatsThis::enterWhatsThisMode();
}

bool engineSelector::eventFilter(QObject *watched, QEvent *event)
{
    // The window's close button does not press Cancel, so its close event is handled here. The
    // event is then passed on, so the dialog still closes.
    if (watched == m_dialog && event->type() == QEvent::Close)
        cancelClicked();
    return QWidget::eventFilter(watched, event);
}
