/*
 * Runs the modal dialog in which a simulation is prepared for flight, editing the simulation's
 * definition and the rocket's loadouts live while the dialog is open. exec first copies the
 * definition and the rocket's loadouts, then creates the dialogs, binds the fields to values
 * through the binders, and waits in the dialog's own event loop. The buttons' slots read the
 * fields back, check them and emit done(1), which closes the dialog. With any other result exec
 * puts the copies back. The dialogs, binders and copies last for one exec only, so slots that may
 * run outside it test the dialog pointer first.
 */
#include "simsetup/C6DOFPrepController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/NumberEntry.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simsetup/CEngineSetTable.h"
#include "simsetup/CSimulationEventTable.h"
#include "simsetup/CSimulationPrepHost.h"
#include "simsetup/CSimulationRecDlg.h"
#include "simsetup/CWindTable.h"
#include "simulation/LaunchConditionRanges.h"
#include "simulation/SimulationDefinition.h"
#include "simulation/StageChoice.h"
#include "svg/widgets/QzanView.h"

#include <QComboBox>
#include <QDebug>
#include <QLCDNumber>
#include <QLineEdit>
#include <QWhatsThis>

#include <cmath>
#include <vector>

namespace {

// Handed to the host's forceRefresh after the rocket's loadouts have changed: when the dialog
// opens, when one mount's loadout is edited, and when a cancelled dialog has put the old ones
// back.
constexpr int kRefreshLoadout = 0x41;

// Indexed by the tab page, so the order here must follow the order of the pages in the dialog's
// tab widget.
const char *const kHelpTopics[] = {"dofSim_EngineLoadout",    "dofSim_RecoveryDeviceSetup", "dofSim_StartingState",
                                   "dofSim_Controls",         "dofSim_LaunchConditions",    "dofSim_WindTable",
                                   "dofSim_Uncertainties"};
// The topic of the dialog as a whole, when no page is current.
const char kOverviewHelpTopic[] = "dofSim_PropertiesOverview";

// The quantities of the recommended conditions: the text shown, its value, the unit it is in and the
// user's unit to show it in.
struct ConditionText
{
    // Must match the words in the recommendation dialog's restrictions text character for
    // character: fillRecommendationDialog searches for it there, and a text that is not found is
    // left as it stands.
    const char *text;
    double value;
    UnitConvertFunction convert;
    UnitNameFunction unitName;
    int fromUnit;
    // A pointer to the member rather than its value, so that the user's unit is read each time the
    // dialog is filled and not once at program start.
    int32_t COrvexGlobal::*userUnit;
};

// The pressure flown is 101,300 Pa, whatever the rounded "1 Bar" says.
const ConditionText kConditionTexts[] = {
    {"700 ft", 700, convertLength, lengthUnitName, LengthUnit::Foot, &COrvexGlobal::altitudeUnit},
    {"8 mph", 8, convertVelocity, velocityUnitName, VelocityUnit::MilePerHour, &COrvexGlobal::velocityUnit},
    {"1 Bar", 101300, convertPressure, pressureUnitName, PressureUnit::Pascal, &COrvexGlobal::barometerUnit},
    {"59 Deg. F", 59, convertTemperature, temperatureUnitName, TemperatureUnit::Fahrenheit,
     &COrvexGlobal::temperatureUnit},
};

// The loadouts of the motor-mount tubes of the rocket's stages, boosters first.
QList<CBodyTube *> motorMounts(CRocket &rocket)
{
    // Stages count from 1 here, so a three-stage rocket is walked 3, 2, 1. Mounts that are not
    // body tubes are left out, since the callers need the tube's own engine set.
    QList<CBodyTube *> tubes;
    const int stages = rocket.stageCount();
    for (int stage = stages; stage >= 1; --stage) {
        CRocketPartList mounts;
        rocket.motorMountsOfStage(stage, mounts);
        for (CRocketPart *part : qAsConst(mounts))
            if (auto *tube = dynamic_cast<CBodyTube *>(part))
                tubes.append(tube);
    }
    return tubes;
}

} // namespace

// What exec puts back when the dialog is not accepted: the settings, the staging records, and item
// copies of the events and of the three loadout lists.
struct C6DOFPrepController::DefinitionCopy
{
    // Holds copies by value, so later edits through the definition's pointers do not reach them.
    // The loadout lists are indexed 0 to 2, unlike the rocket's stages, which count from 1.
    SimulationDefinition settings;
    QList<CSimulationEvent> events;
    std::vector<CEngineSet> loadouts[3];

    explicit DefinitionCopy(const SimulationDefinition &definition)
    {
        settings.copySettingsFrom(definition);
        for (const CSimulationEvent *event : definition.simulationEvents)
            events.append(*event);
        for (int stage = 0; stage < 3; ++stage)
            for (const CEngineSet *loadout : definition.engineSetsOfStage(stage))
                loadouts[stage].emplace_back(*loadout);
    }

    // Writes the saved values into the definition's existing events and loadouts instead of
    // replacing the objects, so pointers to them stay valid. Both list lengths bound each loop, so
    // an index never runs past the shorter list.
    void restore(SimulationDefinition &definition) const
    {
        definition.copySettingsFrom(settings);
        for (int i = 0; i < events.size() && i < definition.simulationEvents.size(); ++i)
            *definition.simulationEvents[i] = events[i];
        for (int stage = 0; stage < 3; ++stage) {
            const CEngineSetList &list = definition.engineSetsOfStage(stage);
            for (int i = 0; i < int(loadouts[stage].size()) && i < list.size(); ++i)
                list[i]->copyFrom(loadouts[stage][i]);
        }
    }
};

C6DOFPrepController::C6DOFPrepController(CSimulationPrepHost *host)
    : m_host(host)
{
}

// Defined here, where DefinitionCopy is a complete type, because the owning pointer m_original
// needs that to delete it. exec clears both lists after deleting their items, so nothing is
// deleted twice.
C6DOFPrepController::~C6DOFPrepController()
{
    qDeleteAll(engineSetSnapshot);
    qDeleteAll(binders);
}

CRocket *C6DOFPrepController::rocket() const
{
    return m_host ? m_host->rocket() : nullptr;
}

// Searches the binders one by one for their bindingKey property and gives null when none carries
// the key. It finds nothing before bind has filled the list or after exec has emptied it.
UIDataMapBase *C6DOFPrepController::binder(const QString &key) const
{
    for (UIDataMapBase *item : binders)
        if (item->property("bindingKey").toString() == key)
            return item;
    return nullptr;
}

// Any page outside the table, including the -1 that showHelp passes without a dialog and that a
// tab widget gives without a current page, gets the topic of the whole dialog.
QString C6DOFPrepController::helpTopic(int page)
{
    if (page >= 0 && page < int(std::size(kHelpTopics)))
        return QLatin1String(kHelpTopics[page]);
    return QLatin1String(kOverviewHelpTopic);
}

// Returns 1 when the dialog was accepted. A missing definition or rocket gives 0, the same as a
// cancelled dialog, and then nothing has been created or changed.
int C6DOFPrepController::exec(SimulationDefinition *definitionToEdit, const QString &commentsText)
{
    includeSmallerDiameters = false;
    definition = definitionToEdit;
    CRocket *design = rocket();
    if (!definition || !design)
        return 0;
    // Taken before anything can write into the definition, since this copy is what a cancel goes
    // back to.
    m_original = std::make_unique<DefinitionCopy>(*definition);
    createDialogs();
    computeDefaultGuideLength();
    launchRequested = false;
    flightProfileRequested = false;
    comments = commentsText;
    // Must come before loadEnginesIntoRocket below, which overwrites the loadouts in the rocket;
    // taken later, the snapshot would hold the definition's loadouts and a cancel could not bring
    // the rocket's own back.
    takeSnapshot();
    connectDialogs();
    prepareRearViews();
    bind();
    // The order matters: bind creates the binders, their original values are saved while still
    // unedited, and only then are the fields filled.
    saveOriginalValuesAll(binders);
    showValues();
    // Connected after the fields have been filled, so that showing the stored values does not
    // count as an edit and enable OK.
    if (editingExisting)
        offerOkOnEdits();
    definition->loadEnginesIntoRocket(*design, -1);
    m_host->forceRefresh(kRefreshLoadout);
    drawRearViews();
    showStageChoice();
    if (dialog->engineSetTable->rowCount() > 0) {
        dialog->engineSetTable->selectRow(0);
        dialog->engineSetTable->setCurrentCell(0, 0);
    }
    fillRecommendationDialog();
    design->everyStageHasMotorMount();
    // A motor is recommended only for a rocket with exactly one motor mount in stage 1 and none in
    // stage 2.
    if (design->motorMountCount(1) != 1 || design->motorMountCount(2) != 0)
        dialog->recommendMotorButton->setEnabled(false);

    const int result = dialog->exec();
    // Undoes in the reverse direction of the editing: first the bound values, then the definition,
    // then the rocket's loadouts. The host is refreshed last, when the rocket is whole again.
    if (result != 1) {
        restoreOriginalValuesAll(binders);
        m_original->restore(*definition);
        design->RecalculateData();
        restoreSnapshot();
        m_host->forceRefresh(kRefreshLoadout);
    }
    qDeleteAll(binders);
    binders.clear();
    delete dialog;
    dialog = nullptr;
    // The recommendation dialog is a child of the main one and was deleted with it, so only the
    // pointer is cleared.
    recommendDialog = nullptr;
    qDeleteAll(engineSetSnapshot);
    engineSetSnapshot.clear();
    m_exactLoadouts.clear();
    m_original.reset();
    return result;
}

void C6DOFPrepController::createDialogs()
{
    dialog = new C6DOFPrepDlg(m_host->mainWindow());
    dialog->setObjectName(QStringLiteral("simPrepDlg"));
    dialog->setModal(true);
    // For an existing simulation OK stays disabled until offerOkOnEdits sees a change; the launch
    // and flight profile buttons are not held back by this.
    if (editingExisting)
        dialog->okButton->setEnabled(false);
    recommendDialog = new CSimulationRecDlg(dialog);
    recommendDialog->setObjectName(QStringLiteral("simRecDlg"));
    recommendDialog->setModal(true);
}

// Each connection has the OK button as its context, so it ends when the dialog is deleted. That
// matters for the preset controllers, which are members and outlive the dialog; without it their
// connections would pile up and call into a deleted button.
void C6DOFPrepController::offerOkOnEdits()
{
    QPushButton *ok = dialog->okButton;
    const auto offer = [ok] { ok->setEnabled(true); };
    for (UIDataMapBase *binder : qAsConst(binders))
        connect(binder, &UIDataMapBase::valueChanged, ok, offer);
    // textEdited, activated and clicked fire on the user's action and not when the program sets a
    // field, so these connections do not mistake a refill for an edit.
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, ok, offer);
    for (QComboBox *box : dialog->findChildren<QComboBox *>())
        connect(box, qOverload<int>(&QComboBox::activated), ok, offer);
    // Plain push buttons are left out, since pressing one such as Help changes no value; the two
    // wind entry buttons, which do change the table, are connected by name below.
    for (QAbstractButton *box : dialog->findChildren<QAbstractButton *>())
        if (box->isCheckable())
            connect(box, &QAbstractButton::clicked, ok, offer);
    connect(dialog->engineSetTable, &CEngineSetTable::engineSetChanged, ok, offer);
    for (CPresetsDatabaseController *presets : {&launchSitePresets, &windTablePresets, &uncertaintyPresets})
        connect(presets, &CPresetsDatabaseController::newPresetsLoaded, ok, offer);
    for (QAbstractButton *entry : {dialog->addWindEntryButton, dialog->removeWindEntryButton})
        connect(entry, &QAbstractButton::clicked, ok, offer);
}

// The rocket's length in metres or feet, whole, at least 1 m or 3 ft.
void C6DOFPrepController::computeDefaultGuideLength()
{
    // The length is in millimetres and is cut, not rounded. A 2750 mm rocket gives 2 in metres and
    // 9 in feet (9.02 cut); a 600 mm one gives 0 m or 1 ft, which the last line raises to 1 m or 3
    // ft.
    const double lengthMm = std::trunc(rocket()->maxLenWithFins());
    const int userUnit = theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Millimeter;
    m_guideInMetres = userUnit == LengthUnit::Millimeter || userUnit == LengthUnit::Meter
                      || userUnit == LengthUnit::Kilometer || userUnit == LengthUnit::Centimeter;
    const int unit = m_guideInMetres ? LengthUnit::Meter : LengthUnit::Foot;
    const int length = int(std::trunc(convertLength(lengthMm, LengthUnit::Millimeter, unit, -1)));
    m_defaultGuideLength = qMax(length, m_guideInMetres ? 1 : 3);
}

void C6DOFPrepController::connectDialogs()
{
    connect(dialog->whatsThisButton, &QAbstractButton::clicked, this, &C6DOFPrepController::whatsThis);
    connect(dialog->helpButton, &QAbstractButton::clicked, this, &C6DOFPrepController::showHelp);
    connect(recommendDialog->cancelRecButton, &QAbstractButton::clicked, recommendDialog, &QDialog::reject);
    connect(recommendDialog->useOwnButton, &QAbstractButton::clicked, this, &C6DOFPrepController::recommendMotorDefault);
    connect(recommendDialog->useRecButton, &QAbstractButton::clicked, this, &C6DOFPrepController::recommendMotorCustom);
    connect(recommendDialog->launchGuideSlider, &QAbstractSlider::valueChanged, this,
            &C6DOFPrepController::launchSliderChange);
    connect(recommendDialog->smallDiaCheckBox, &QCheckBox::stateChanged, this, &C6DOFPrepController::smallDiaUse);
    connect(dialog->tabWidget, &QTabWidget::tabBarClicked, this, &C6DOFPrepController::tabBarCheck);
    connect(dialog->recommendMotorButton, &QAbstractButton::clicked, recommendDialog, &QDialog::exec);
    // One done signal closes both dialogs: the recommendation dialog is rejected, in case it is
    // open on top, and the main dialog ends with the signal's number, which exec then gets as its
    // result.
    connect(this, &C6DOFPrepController::done, recommendDialog, &QDialog::reject);
    connect(dialog->okButton, &QAbstractButton::clicked, this, &C6DOFPrepController::okClicked);
    connect(dialog->cancelButton, &QAbstractButton::clicked, dialog, &QDialog::reject);
    connect(dialog->launchButton, &QAbstractButton::clicked, this, &C6DOFPrepController::launchClicked);
    connect(dialog->flightProfileButton, &QAbstractButton::clicked, this, &C6DOFPrepController::flightProfileClicked);
    connect(this, &C6DOFPrepController::done, dialog, &QDialog::done);
}

void C6DOFPrepController::takeSnapshot()
{
    // The list owns its copies, so those of an earlier snapshot are deleted before new ones are
    // added.
    qDeleteAll(engineSetSnapshot);
    engineSetSnapshot.clear();
    m_exactLoadouts.take(*rocket());
    for (CBodyTube *tube : motorMounts(*rocket())) {
        // A mount that never had a loadout applied does not know its own serial number yet.
        auto *copy = new CEngineSet(*tube->engineSet());
        copy->setMountSerialNo(tube->serialNo());
        engineSetSnapshot.append(copy);
    }
}

// Mounts are found again by serial number, and a copy whose mount is no longer a body tube of the
// rocket is skipped. The exact loadouts go back last, so that applyEngineSet cannot overwrite
// them.
void C6DOFPrepController::restoreSnapshot()
{
    CRocket *design = rocket();
    for (const CEngineSet *loadout : qAsConst(engineSetSnapshot))
        if (dynamic_cast<CBodyTube *>(design->findBySerialNo(loadout->mountSerialNo())))
            design->applyEngineSet(*loadout);
    m_exactLoadouts.restore(*design);
}

void C6DOFPrepController::fillRecommendationDialog()
{
    QString html = recommendDialog->restrictionsText->toHtml();
    for (const ConditionText &entry : kConditionTexts) {
        const int userUnit = theOrvexGlobal ? theOrvexGlobal->*entry.userUnit : entry.fromUnit;
        // For a user with kilometres per hour, "8 mph" becomes 12.8748 followed by the unit's
        // name: 8 × 1.609344 = 12.874752, shown with six significant digits.
        const double value = entry.convert(entry.value, entry.fromUnit, userUnit, -1);
        QString unitName;
        entry.unitName(unitName, userUnit, false);
        const int at = html.indexOf(QLatin1String(entry.text));
        if (at >= 0)
            html.replace(at, int(qstrlen(entry.text)), QString::number(value, 'g', 6) + QLatin1Char(' ') + unitName);
    }
    recommendDialog->restrictionsText->setHtml(shownText(html, TextKind::Document, ShownLength::Document));
    // The minimum is set before the value, so the slider cannot go below the default guide length
    // for this rocket.
    recommendDialog->launchGuideSlider->setMinimum(m_defaultGuideLength);
    recommendDialog->launchGuideSlider->setValue(m_defaultGuideLength);
    QString unitName;
    lengthUnitName(unitName, m_guideInMetres ? LengthUnit::Meter : LengthUnit::Foot, false);
    recommendDialog->LCDLabel->setText(shownText(unitName, TextKind::Written, ShownLength::Line));
    recommendDialog->launchGuideLCDNumber->setPalette(QPalette(Qt::red));
    // Set directly as well, because the slider reports only changes: had it already stood at this
    // value, launchSliderChange would not run and the number would stay blank or old.
    recommendDialog->launchGuideLCDNumber->display(m_defaultGuideLength);
    const char *const types[] = {QT_TR_NOOP("All"), QT_TR_NOOP("Unspecified"), QT_TR_NOOP("Single use"),
                                 QT_TR_NOOP("Reloadable"), QT_TR_NOOP("Hybrid")};
    // The item's data is its index in the list, so the chosen type can be read without depending
    // on the translated text.
    for (int i = 0; i < int(std::size(types)); ++i)
        recommendDialog->comboBoxType->addItem(tr(types[i]), i);
    fillManufacturers();
}

// --- Rear views

void C6DOFPrepController::prepareRearViews()
{
    CRenderOptions options = theOrvexGlobal ? theOrvexGlobal->renderOptions : CRenderOptions();
    options.sideViewItems = CRenderOptions::LowestStageOnly | CRenderOptions::Icon;
    options.baseViewItems = CRenderOptions::LowestStageOnly | CRenderOptions::Icon;
    previewRender.setRocket(rocket());
    previewRender.setOptions(options);
    const int stages = rocket()->stageCount();
    QzanView *const views[] = {dialog->viewStages1, dialog->viewStages2, dialog->viewStages3};
    for (int i = 0; i < 3; ++i) {
        // Only the first three stages have a view. A view is drawn when it reports its size,
        // because the drawing is fitted to it; the views of stages the rocket lacks are hidden.
        if (i < stages) {
            views[i]->newDocument();
            views[i]->setInteractive(false);
            connect(views[i], &QzanView::lastSize, this, [this, i] { drawRearView(i + 1); });
        } else {
            views[i]->hide();
        }
    }
}

void C6DOFPrepController::drawRearViews()
{
    if (!dialog)
        return;
    for (int selection = qMin(rocket()->stageCount(), 3); selection >= 1; --selection)
        drawRearView(selection);
}

// The selection counts from 1 while the arrays count from 0. One renderer serves all three views,
// so the stage selection and icon must be set anew before each drawing.
void C6DOFPrepController::drawRearView(int selection)
{
    if (!dialog)
        return;
    QzanView *const views[] = {dialog->viewStages1, dialog->viewStages2, dialog->viewStages3};
    const char *const icons[] = {":/images/camera_stages_1.png", ":/images/camera_stages_2.png",
                                 ":/images/camera_stages_3.png"};
    QzanView *view = views[selection - 1];
    previewRender.setStageSelection(selection);
    previewRender.setIcon(QLatin1String(icons[selection - 1]), QzanLength(0), QzanLength(0), QzanLength(17),
                          QzanLength(17));
    previewRender.fitToView(view);
    previewRender.renderBaseView(false, view->document());
    view->redraw();
}

// --- Leaving the dialog

void C6DOFPrepController::saveTableSettings()
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    dialog->engineSetTable->saveSettings(settings);
    dialog->simulationEventTable->saveSettings(settings);
}

// Needs valid values but not a flyable rocket: preRunCheck is skipped, so a simulation without
// motors can still be kept.
void C6DOFPrepController::okClicked()
{
    if (!dialog)
        return;
    if (!takeValues())
        return;
    saveTableSettings();
    emit done(1);
}

// Shared by the two buttons that lead to a flight. When it returns false the dialog stays open,
// and the table settings are saved only once every check has passed.
bool C6DOFPrepController::takeValuesForRun()
{
    if (!dialog)
        return false;
    if (!takeValues() || !preRunCheck())
        return false;
    saveTableSettings();
    return true;
}

void C6DOFPrepController::launchClicked()
{
    if (!takeValuesForRun())
        return;
    // Set before done is emitted, so that it already stands when exec returns to its caller; exec
    // clears it at the start of the next run.
    launchRequested = true;
    emit done(1);
}

void C6DOFPrepController::flightProfileClicked()
{
    if (!takeValuesForRun())
        return;
    flightProfileRequested = true;
    emit done(1);
}

// A run needs a motor, and every booster stage with motors needs one that separates (delay 0 or more).
bool C6DOFPrepController::preRunCheck()
{
    int loaded = 0;
    bool boosterBlocked = false;
    CRocket *design = rocket();
    // Checks the loadouts in the rocket, not those in the definition, so it relies on
    // engineSetChanged having loaded every edit into the rocket.
    for (int stage = 3; stage >= 1; --stage) {
        CRocketPartList mounts;
        design->motorMountsOfStage(stage, mounts);
        int stageLoaded = 0;
        int separating = 0;
        for (CRocketPart *part : qAsConst(mounts)) {
            auto *tube = dynamic_cast<CBodyTube *>(part);
            if (!tube || !tube->engineSet()->hasEngine())
                continue;
            ++stageLoaded;
            if (tube->engineSet()->ejectionDelay() >= 0)
                ++separating;
        }
        loaded += stageLoaded;
        // One separating motor is enough for a stage. A booster with two motors and delays of -1
        // and 0 counts two loaded and one separating and passes; with -1 on both it is blocked.
        // Stage 1 has nothing to drop, so its delays are not tested.
        if (stage >= 2 && stageLoaded > 0 && separating == 0)
            boosterBlocked = true;
    }
    if (loaded == 0) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, tr("Simulation"),
                                              tr("You must select one or more engines before a simulation can be run."));
        return false;
    }
    if (boosterBlocked) {
        QzanPromptService::current()->message(
            dialog, QzanPromptService::Warning, tr("Simulation"),
            tr("You have no ejection delays specified for the booster engines,\nthis will prevent staging during the "
               "flight simulation.\nPlease specify ejection delays on the booster engines."));
        return false;
    }
    return true;
}

// Writes the fields into the bound values first, because the range check reads the definition. The
// ranges are tested only when no text was refused, so the user meets one message at a time.
bool C6DOFPrepController::takeValues()
{
    guiToValueAll(binders);
    // The delay boxes keep their own refused texts, out of the binders.
    QWidget *first = firstRefusedField(binders);
    const QStringList refusals = textRefusals(binders) + dialog->engineSetTable->delayRefusals(&first);
    return !refuseEntries(dialog, tr("Simulation"), refusals, first) && launchConditionsHold();
}

// Out-of-range values are already in the definition at this point; a false result only keeps the
// dialog open, and a cancel takes them out again through exec's copies.
bool C6DOFPrepController::launchConditionsHold()
{
    const std::vector<LaunchConditionRefusal> refusals = launchConditionRefusals(*definition);
    if (refusals.empty())
        return true;
    QzanPromptService::current()->message(
        dialog, QzanPromptService::Warning, tr("Simulation"),
        tr("These values are outside their ranges; the simulation is kept and flown only when they are mended:\n\n%1")
            .arg(refusalText(refusals)));
    // The first of them, on its page.
    if (QLineEdit *edit = fieldEdit(QLatin1String(refusals.front().range->key))) {
        // The page is brought to the front before the field takes the focus, since a field on a
        // hidden page could not show it. Text is selected so that typing replaces the refused
        // value.
        for (int page = 0; page < dialog->tabWidget->count(); ++page)
            if (dialog->tabWidget->widget(page)->isAncestorOf(edit))
                dialog->tabWidget->setCurrentIndex(page);
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

// The refused values as their fields show them.
QString C6DOFPrepController::refusalText(const std::vector<LaunchConditionRefusal> &refusals) const
{
    return launchConditionRefusalText(refusals, [this](const LaunchConditionRange &range) {
        RefusalDisplay display;
        // A key without a binder, or with one that has no units, leaves the display at its
        // defaults.
        if (const auto *field = qobject_cast<const UIValueWithUnits *>(binder(QLatin1String(range.key)))) {
            display.unit = field->displayUnit();
            display.shownValue = field->displayValue();
        }
        return display;
    });
}

// Only warns: the preset's values stay in the definition and the fields. launchConditionsHold
// makes the same test again on leaving, so OK and the launch buttons refuse them until they are
// changed.
void C6DOFPrepController::nameRefusedPresetValues()
{
    const std::vector<LaunchConditionRefusal> refusals = launchConditionRefusals(*definition);
    if (refusals.empty())
        return;
    QzanPromptService::current()->message(
        dialog, QzanPromptService::Warning, tr("Simulation"),
        tr("The preset holds values outside their ranges; the simulation is kept and flown only when they are "
           "mended:\n\n%1")
            .arg(refusalText(refusals)));
}

// --- Loadout slots

void C6DOFPrepController::engineSetChanged(int nMountSerialNo)
{
    // Loads only the changed mount into the rocket. The views and the stage text are redrawn after
    // that, because both are taken from the new loadouts.
    if (!definition || !rocket())
        return;
    definition->loadEnginesIntoRocket(*rocket(), nMountSerialNo);
    m_host->forceRefresh(kRefreshLoadout);
    drawRearViews();
    showStageChoice();
}

void C6DOFPrepController::showStageChoice()
{
    if (!dialog || !definition || !rocket())
        return;
    const QString text = StageChoice::padText(rocket()->stageCount(), definition->stagesWithMotors());
    dialog->stageChoiceLabel->setText(shownText(text, TextKind::Written, ShownLength::Line));
    // With no text to show the label is hidden, so it takes no room in the layout.
    dialog->stageChoiceLabel->setVisible(!text.isEmpty());
}

void C6DOFPrepController::engineSetSelected(int nMountSerialNo)
{
    // An unknown serial number leaves the earlier selection as it is, whereas engineSetsSelected
    // clears the selection first and so shows nothing selected for an empty list.
    if (CRocketPart *part = rocket() ? rocket()->findBySerialNo(nMountSerialNo) : nullptr) {
        previewRender.clearSelection();
        previewRender.selectPart(part);
        drawRearViews();
    }
}

void C6DOFPrepController::engineSetsSelected()
{
    if (!dialog)
        return;
    previewRender.clearSelection();
    qDebug().noquote() << "\nengineSetsSelected:";
    CRocketPartList parts;
    for (const CEngineSet *loadout : dialog->engineSetTable->selectedEngineSets()) {
        if (CRocketPart *part = rocket()->findBySerialNo(loadout->mountSerialNo())) {
            qDebug().noquote() << QStringLiteral("   Appenging: S/N %1 %2").arg(part->serialNo()).arg(part->name());
            parts.append(part);
        }
    }
    previewRender.addPartsToSelection(parts, false);
    drawRearViews();
}

// --- Other slots

void C6DOFPrepController::tabBarCheck(int) {}

void C6DOFPrepController::showHelp()
{
    const int page = dialog ? dialog->tabWidget->currentIndex() : -1;
    m_host->showHelpPage(helpTopic(page));
}

void C6DOFPrepController::whatsThis()
{
    QWhatsThis::enterWhatsThisMode();
}

void C6DOFPrepController::launchSliderChange(int value)
{
    if (recommendDialog)
        recommendDialog->launchGuideLCDNumber->display(value);
}

void C6DOFPrepController::smallDiaUse(int Val)
{
    // A partially checked box counts as unchecked.
    includeSmallerDiameters = Val == Qt::Checked;
}

void C6DOFPrepController::showValues()
{
    valueToGuiAll(binders);
}

void C6DOFPrepController::GUI_to_Value()
{
    guiToValueAll(binders);
}

void C6DOFPrepController::newLaunchSiteLoaded()
{
    showValues();
    nameRefusedPresetValues();
}

void C6DOFPrepController::newWindTableLoaded()
{
    // The rows are brought up to date with the loaded table before the values are shown in them.
    if (dialog)
        dialog->windTable->updateRowStates();
    showValues();
}

void C6DOFPrepController::newUncertaintySetLoaded()
{
    showValues();
    nameRefusedPresetValues();
}

void C6DOFPrepController::presetsRemoved()
{
    showValues();
}
