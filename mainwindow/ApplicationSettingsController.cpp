/*
 * Runs the preferences dialog and decides what becomes of the values changed in it. exec creates
 * the dialog, has bind tie its widgets to the live settings, and shows it; since those settings
 * change while it is open, Cancel has to restore them. User edits and preset buttons put binders
 * into the edited set, and okClicked and saveAllSettings write back just those. The heading
 * switches have no binder and are copied by hand on OK, so the dialog must outlive
 * saveAllSettings.
 */
#include "mainwindow/ApplicationSettingsController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPromptService.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "mainwindow/ApplicationSettingsHost.h"
#include "mainwindow/applicationSettingsDlg.h"

#include <QCloseEvent>
#include <QWhatsThis>

namespace {

// Unit codes of the unit presets, in the order the presets select them.
struct UnitPreset
{
    // Index into m_unitBinders; english and metric are the codes handed to that binder's
    // selectUnits. Velocity, wind speed and descent rate are all bound with bindVelocity and so
    // share one numbering: 0 is ft/s, 1 mph, 2 m/s and 3 km/h.
    ApplicationSettingsController::UnitBinder binder;
    int english;
    int metric;
};

// clang-format off
const UnitPreset kUnitPresets[] = {
    {ApplicationSettingsController::AccelerationUnits, 2, 3}, // ft/s², m/s²
    {ApplicationSettingsController::VelocityUnits,     0, 2}, // ft/s, m/s
    {ApplicationSettingsController::AltitudeUnits,     2, 3}, // ft, m
    {ApplicationSettingsController::MassUnits,         0, 2}, // oz, g
    {ApplicationSettingsController::LengthUnits,       0, 6}, // in, cm
    {ApplicationSettingsController::BarometerUnits,    0, 1}, // bar, mbar
    {ApplicationSettingsController::TemperatureUnits,  0, 1}, // °F, °C
    {ApplicationSettingsController::WindSpeedUnits,    1, 3}, // mph, km/h
    {ApplicationSettingsController::DescentRateUnits,  0, 2}, // ft/s, m/s
};
// clang-format on

enum ResolutionPreset { LowRes, MediumRes, HighRes };

// The mesh resolutions of the 3-D presets.
struct ResolutionRow
{
    // A pointer to member names the field without a dialog, so the table can be constant;
    // useResolution applies it to the running dialog. texts is indexed by ResolutionPreset, so its
    // order must stay low, medium, high.
    QLineEdit *Ui_applicationSettingsDlg_gui::*edit;
    const char *texts[3];
};

const ResolutionRow kResolutionRows[] = {
    {&Ui_applicationSettingsDlg_gui::vtknExtrusionCurveResolutionEdit, {"5", "10", "30"}},
    {&Ui_applicationSettingsDlg_gui::vtknExtrusionFilterResolutionEdit, {"15", "30", "90"}},
    {&Ui_applicationSettingsDlg_gui::vtknRadialResolutionEdit, {"5", "10", "30"}},
    {&Ui_applicationSettingsDlg_gui::vtknCircumferentialResolutionEdit, {"10", "20", "60"}},
};

void setHeadingBit(uint32_t &items, bool shown)
{
    items = shown ? items | CRenderOptions::TextBlock : items & ~uint32_t(CRenderOptions::TextBlock);
}

} // namespace

ApplicationSettingsController::ApplicationSettingsController(ApplicationSettingsHost &host)
    : QWidget(nullptr)
    , m_host(host)
{
}

// Defined here, where applicationSettingsDlg is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
ApplicationSettingsController::~ApplicationSettingsController() = default;

int ApplicationSettingsController::exec(QWidget *parent)
{
    if (!theOrvexGlobal || m_dialog)
        return QDialog::Rejected;
    m_dialog = std::make_unique<applicationSettingsDlg>(parent, "Preferences", true);
    bind();
    const int result = m_dialog->exec();
    // After a factory reset neither branch below may run: writing the widgets or restoring the
    // saved values would overwrite the defaults just read.
    if (m_factoryResetDone) {
        // The defaults read by the reset are the settings now.
        m_binders.clear();
    } else if (result == QDialog::Accepted) {
        saveAllSettings();
    } else {
        restoreAndForget();
        // The restore put back the text of the column list; the column set has to apply it again
        // to match.
        if (SimulationColumnSet *columns = m_host.simulationColumns())
            columns->applyDisplayList();
    }
    m_dialog.reset();
    return result;
}

void ApplicationSettingsController::connectActions()
{
    applicationSettingsDlg *d = m_dialog.get();
    // Cuts the button's connections to the dialog, so that no direct accept can bypass the check
    // in okClicked.
    d->buttonOk->disconnect(d);
    connect(d->buttonOk, &QPushButton::clicked, this, &ApplicationSettingsController::okClicked);
    connect(d->vtkLowResBtn, &QPushButton::clicked, this, &ApplicationSettingsController::useLowRes);
    connect(d->vtkMedResBtn, &QPushButton::clicked, this, &ApplicationSettingsController::useMedRes);
    connect(d->vtkHighResBtn, &QPushButton::clicked, this, &ApplicationSettingsController::useHighRes);
    connect(d->unitsDefaultEnglish, &QPushButton::clicked, this, &ApplicationSettingsController::useDefaultEnglish);
    connect(d->unitsDefaultMetric, &QPushButton::clicked, this, &ApplicationSettingsController::useDefaultMetric);
    connect(d->BrowseForDatabasePathBtn, &QPushButton::clicked, this,
            &ApplicationSettingsController::browseForDatabasePath);
    // toggled also fires when code changes the box, as when bind fills it; the clicked signal used
    // for the update check does not.
    connect(d->AllowDatabasePathOverloadCheck, &QCheckBox::toggled, this,
            &ApplicationSettingsController::allowDatabasePathOverloadToggled);
    connect(d->whatsThisButton, &QToolButton::clicked, this, &ApplicationSettingsController::whatThis);
    connect(d->buttonHelp, &QPushButton::clicked, this, &ApplicationSettingsController::showHelp);
    connect(d->summaryAddColumnsBtn, &QPushButton::clicked, this, &ApplicationSettingsController::addColumns);
    connect(d->summaryRemoveColumnsBtn, &QPushButton::clicked, this, &ApplicationSettingsController::removeColumns);
    connect(d->factoryReset, &QPushButton::clicked, this, &ApplicationSettingsController::factoryReset);
    connect(d->aeu_tcoEnableAutoEngineUpdateCheck, &QCheckBox::clicked, this,
            &ApplicationSettingsController::setUIFeedback);
    connect(d->aeu_tcoForceAutoEngineUpdateButton, &QPushButton::clicked, this,
            &ApplicationSettingsController::forceEngineUpdate);
    connect(d->aeu_tcoResetEngineDatabaseButton, &QPushButton::clicked, this,
            &ApplicationSettingsController::resetEngineDataToDefault);
}

// Marks the binder on its own valueChanged at once, but only notes the line edit: bind connects
// the text signals after filling the fields, or the filling itself would count as an edit.
void ApplicationSettingsController::trackEdits(UIDataMapBase *binder, QLineEdit *edit)
{
    connect(binder, &UIDataMapBase::valueChanged, this, [this, binder] { m_edited.insert(binder); });
    if (edit)
        m_lineEdits.append({edit, binder});
}

UIDataMapList ApplicationSettingsController::editedBinders() const
{
    UIDataMapList edited;
    for (UIDataMapBase *binder : qAsConst(m_binders)) {
        if (m_edited.contains(binder))
            edited.append(binder);
    }
    return edited;
}

void ApplicationSettingsController::okClicked()
{
    if (!m_dialog)
        return;
    const UIDataMapList edited = editedBinders();
    // The typed texts are written first and then checked. When one is refused the dialog stays
    // open, and Cancel can still restore the saved values because the binders are kept.
    guiToValueAll(edited);
    if (refusesTypedTexts(m_dialog.get(), tr("Preferences"), edited))
        return;
    m_dialog->accept();
}

void ApplicationSettingsController::saveAllSettings()
{
    guiToValueAll(editedBinders());
    if (m_dialog && theOrvexGlobal) {
        CRenderOptions &options = theOrvexGlobal->renderOptions;
        setHeadingBit(options.sideViewItems, m_dialog->roSideViewHeadingGroup->isChecked());
        setHeadingBit(options.baseViewItems, m_dialog->roBaseViewHeadingGroup->isChecked());
    }
    qDeleteAll(m_binders);
    m_binders.clear();
    m_edited.clear();
    m_lineEdits.clear();
}

void ApplicationSettingsController::restoreAndForget()
{
    // Takes all binders, not just the edited ones. The lists are then emptied, so a later call,
    // such as the one in exec after discardAllChanges, has nothing left to restore.
    restoreOriginalValuesAll(m_binders);
    m_binders.clear();
    m_edited.clear();
    m_lineEdits.clear();
}

void ApplicationSettingsController::discardAllChanges()
{
    restoreAndForget();
}

// This is the close event of the controller's own widget, not of the dialog, whose closing ends
// exec with a result.
void ApplicationSettingsController::closeEvent(QCloseEvent *event)
{
    event->ignore();
    restoreAndForget();
}

// preset must be 0 to 2, as it indexes texts unchecked: 1 gives 10, 30, 10 and 20 for curve,
// filter, radial and circumferential. A text that differs makes setText emit textChanged, which
// marks the binder as edited and so lets OK write it.
void ApplicationSettingsController::useResolution(int preset)
{
    if (!m_dialog)
        return;
    for (const ResolutionRow &row : kResolutionRows)
        (m_dialog.get()->*row.edit)->setText(QString::fromLatin1(row.texts[preset]));
}

void ApplicationSettingsController::useLowRes()
{
    useResolution(LowRes);
}

void ApplicationSettingsController::useMedRes()
{
    useResolution(MediumRes);
}

void ApplicationSettingsController::useHighRes()
{
    useResolution(HighRes);
}

void ApplicationSettingsController::useUnits(bool metric)
{
    for (const UnitPreset &preset : kUnitPresets) {
        if (UIValueWithUnits *binder = m_unitBinders[preset.binder])
            binder->selectUnits(metric ? preset.metric : preset.english);
    }
}

void ApplicationSettingsController::useDefaultEnglish()
{
    useUnits(false);
}

void ApplicationSettingsController::useDefaultMetric()
{
    useUnits(true);
}

void ApplicationSettingsController::showHelp()
{
    m_host.showHelpPage(QStringLiteral("SettingsOverview"));
}

void ApplicationSettingsController::whatThis()
{
    QWhatsThis::enterWhatsThisMode();
}

void ApplicationSettingsController::browseForDatabasePath()
{
    if (!m_dialog)
        return;
    const QString folder = QzanPromptService::current()->existingDirectory(
        m_dialog.get(), tr("Choose the folder that contains the Orvex database files."),
        m_dialog->DatabasePathEdit->text());
    // Empty means no folder was chosen, and the old path stays. A new text counts as an edit
    // through textChanged.
    if (!folder.isEmpty())
        m_dialog->DatabasePathEdit->setText(folder);
}

void ApplicationSettingsController::setUIFeedback()
{
    if (!m_dialog || !theOrvexGlobal)
        return;
    // Visibility follows the stored settings, not the boxes, so a change must be stored before
    // this runs.
    const bool overload = theOrvexGlobal->option(OrvexOption::AllowDatabasePathOverload);
    for (QWidget *widget : {static_cast<QWidget *>(m_dialog->DatabasePathLabel),
                            static_cast<QWidget *>(m_dialog->DatabasePathEdit),
                            static_cast<QWidget *>(m_dialog->BrowseForDatabasePathBtn)})
        widget->setVisible(overload);
    const bool autoUpdate = theOrvexGlobal->aeu_tcoEnableAutoEngineUpdateCheck;
    for (QWidget *widget : {static_cast<QWidget *>(m_dialog->aeu_tcoCheckingFrequencyComboBox),
                            static_cast<QWidget *>(m_dialog->aeu_tcoAutoEngineUpdateWarningLabel),
                            static_cast<QWidget *>(m_dialog->aeu_tcoCheckingFrequencyLabel),
                            static_cast<QWidget *>(m_dialog->aeu_tcoCertifiedEnginesFilterCheck)})
        widget->setVisible(autoUpdate);
}

// Stores the flag itself: connectActions connects this slot before the binders exist, and Qt calls
// slots in connection order, so setUIFeedback might otherwise see the old option.
void ApplicationSettingsController::allowDatabasePathOverloadToggled(bool f)
{
    if (theOrvexGlobal)
        theOrvexGlobal->setOption(OrvexOption::AllowDatabasePathOverload, f);
    setUIFeedback();
}

// Returns the live text, not a copy, so the SavedText binder can restore it in place. Without a
// column set or its list it falls back on the global text, for which theOrvexGlobal must exist.
QString *ApplicationSettingsController::displayListText() const
{
    SimulationColumnSet *columns = m_host.simulationColumns();
    QString *text = columns ? columns->displayList() : nullptr;
    return text ? text : &theOrvexGlobal->simDisplayList;
}
