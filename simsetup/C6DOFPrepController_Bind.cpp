/*
 * Connects the widgets of the set-up dialog to a simulation definition. Static tables pair a
 * binding key with widget names and with a function that finds the value inside the definition,
 * and bind() walks them to create one binder per field, adding each to the shared list binders.
 * That list is what later moves texts into values, as readKMLFile does before it overwrites some
 * of them. Binders hold plain addresses inside the definition and the preset controllers, so these
 * must stay in place as long as the binders are in use. The dialog, the definition and the rocket
 * have to be set before bind() runs.
 */
#include "simsetup/C6DOFPrepController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"
#include "foundation/UnitKind.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocket.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simsetup/CEngineSetTable.h"
#include "simsetup/CSimulationEventTable.h"
#include "simsetup/CWindTable.h"
#include "simulation/CKMLReader.h"
#include "simulation/LaunchConditionRanges.h"
#include "simulation/SimulationDefinition.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using ValueOf = double *(*)(SimulationDefinition &);

// Where a field's display unit comes from.
enum class Display { Degrees, Velocity, Length, Altitude, Temperature, Pressure, WindSpeed };

// A value kept in a stored unit and shown with a units box in the user's unit.
struct UnitRow
{
    // Serves three purposes: it becomes the binder's bindingKey property, it finds the range
    // through launchConditionRange, and fieldEdit searches for it. A changed key must therefore
    // change in all of these places.
    const char *key;
    const char *label;
    // This and the other widget names are object names looked up at run time, so a widget renamed
    // in the dialog still compiles but is no longer found.
    const char *edit;
    const char *units;
    const char *dial; // null: none
    ValueOf value;    // the quantity, stored unit and range are those of the launch condition of the key
    Display display;
    bool wrapAround;
    int decimals; // -1: the unit's own
};

// A number typed and stored as it is.
struct PlainRow
{
    // Not looked up in the launch condition ranges when the row is bound, unlike the key of a
    // UnitRow.
    const char *key;
    const char *edit;
    ValueOf value;
};

// Gives the address of the array element, not a copy, so a binder writes straight into the
// definition. The index must be one of the UncertaintySet positions, as nothing checks it here.
double *uncertainty(SimulationDefinition &d, int index)
{
    return &d.uncertainties.values[index];
}

// A lambda without captures converts to the plain function pointer ValueOf, so the tables can be
// constant while the definition is supplied only at binding time. The expression must name a
// double inside d, because its address is returned as double *; a field of another type does not
// compile.
#define VALUE(expression) [](SimulationDefinition &d) -> double * { return &(expression); }
// The argument is pasted behind UncertaintySet::, so the rows give the bare name, such as Mass for
// UncertaintySet::Mass.
#define UNCERTAINTY(index) [](SimulationDefinition &d) { return uncertainty(d, UncertaintySet::index); }

// In the order the binders are made: the launch conditions, then the uncertainties.
const UnitRow kUnitRows[] = {
    {"LaunchStartVelocity", "launchStartVelocityLabel", "launchStartVelocityEdit", "launchStartVelocityUnits", nullptr,
     VALUE(d.launchStartVelocityMs), Display::Velocity, false, -1},
    {"LaunchStartRoll", "launchStartRollRateLabel", "launchStartRollRateEdit", "launchStartRollRateUnits", nullptr,
     VALUE(d.launchStartRollRateDegS), Display::Degrees, false, -1},
    {"LaunchGuideLen", "launchGuideLengthLabel", "launchGuideLengthEdit", "launchGuideLengthUnits", nullptr,
     VALUE(d.launchGuideLenMm), Display::Length, false, -1},
    {"LaunchEl", "launchGuideElevationLabel", "launchGuideElevationEdit", "launchGuideElevationUnits",
     "launchGuideElevationDial", VALUE(d.launchGuideElevationDeg), Display::Degrees, true, -1},
    {"LaunchAz", "launchGuideAzimuthLabel", "launchGuideAzimuthEdit", "launchGuideAzimuthUnits",
     "launchGuideAzimuthDial", VALUE(d.launchGuideAzimuthDeg), Display::Degrees, true, -1},
    {"LaunchAltitude", "launchAltitudeLabel", "launchAltitudeEdit", "launchAltitudeUnits", nullptr,
     VALUE(d.launchAltitudeM), Display::Altitude, false, -1},
    {"LaunchLandingAlt", "launchLandingAltitudeLabel", "launchLandingAltitudeEdit", "launchLandingAltitudeUnits",
     nullptr, VALUE(d.launchLandingAltitudeM), Display::Altitude, false, -1},
    {"LaunchTemp", "launchTemperatureLabel", "launchTemperatureEdit", "launchTemperatureUnits", nullptr,
     VALUE(d.launchTemperatureC), Display::Temperature, false, -1},
    {"LaunchBarometer", "launchBarometerLabel", "launchBarometerEdit", "launchBarometerUnits", nullptr,
     VALUE(d.launchBarometerMmHg), Display::Pressure, false, -1},
    {"LaunchLatitude", "launchLatitudeLabel", "launchLatitudeEdit", "launchLatitudeUnits", nullptr,
     VALUE(d.launchLatitudeDeg), Display::Degrees, false, 6},
    {"LaunchLongitude", "launchLongitudeLabel", "launchLongitudeEdit", "launchLongitudeUnits", nullptr,
     VALUE(d.launchLongitudeDeg), Display::Degrees, false, 6},
    {"uncfc", "fincantUncLabel", "fincantUncEdit", "fincantUncUnits", nullptr, UNCERTAINTY(FinCantRad),
     Display::Degrees, true, -1},
    {"unta", "thrustaxisUncLabel", "thrustaxisUncEdit", "thrustaxisUncUnits", nullptr, UNCERTAINTY(ThrustAxisRad),
     Display::Degrees, true, -1},
    {"uncwv", "windvelocityUncLabel", "windvelocityUncEdit", "windvelocityUncUnits", nullptr,
     UNCERTAINTY(WindVelocityMs), Display::WindSpeed, false, -1},
    {"unwd", "winddirectionUncLabel", "winddirectionUncEdit", "winddirectionUncUnits", nullptr,
     UNCERTAINTY(WindDirectionDeg), Display::Degrees, true, -1},
    {"unraile", "railazimuthUncLabel", "railazimuthUncEdit", "railazimuthUncUnits", nullptr,
     UNCERTAINTY(LaunchGuideAzimuthDeg), Display::Degrees, true, -1},
    {"unraila", "railelevationUncLabel", "railelevationUncEdit", "railelevationUncUnits", nullptr,
     UNCERTAINTY(LaunchGuideElevationDeg), Display::Degrees, true, -1},
};
// Splits kUnitRows for bind(): rows 0 to 10 are launch conditions, and row 11, uncfc, is the first
// uncertainty. Adding a launch row means raising this number and checking the literal row ranges
// in bind(), which count positions as well.
constexpr int kLaunchUnitRows = 11; // the rows before the uncertainties

// bind() picks these rows by position: 0 is bound ahead of the calculation flags, 1 to 3 after the
// output check boxes, and 4, the humidity, between the landing altitude and the temperature.
// Reordering the rows changes which field is bound at each point.
const PlainRow kLaunchPlainRows[] = {
    {"SamplesPerSecond", "simSamplesPerSecondEdit", VALUE(d.samplesPerSecond)},
    {"CNaMul", "cnaMultiplierEdit", VALUE(d.cnaMultiplier)},
    {"CdMul", "cdMultiplierEdit", VALUE(d.cdMultiplier)},
    {"CPOff", "cpOffsetEdit", VALUE(d.cpOffset)},
    {"LaunchRH", "launchHumidityEdit", VALUE(d.launchHumidityPercent)},
};

// The count of perturbed runs, a whole number.
constexpr char kRunsKey[] = "NS";

// Bound as a whole by one loop in bind(), so rows can be added without adjusting any index.
// fieldEdit does not search this table.
const PlainRow kUncertaintyPlainRows[] = {
    {"uncmass", "massUncEdit", UNCERTAINTY(Mass)},
    {"uncmoi", "moiUncEdit", UNCERTAINTY(MOI)},
    {"unccg", "cgUncEdit", UNCERTAINTY(CG)},
    {"uncca", "caUncEdit", UNCERTAINTY(Cd)},
    {"unccn", "cnaUncEdit", UNCERTAINTY(Cna)},
    {"unccp", "cpUncEdit", UNCERTAINTY(CP)},
    {"uncti", "totalimpulseUncEdit", UNCERTAINTY(TotImpulse)},
    {"uncpr", "propellantUncEdit", UNCERTAINTY(Propellant)},
    {"unci", "ignitionUncEdit", UNCERTAINTY(Ignition)},
    {"uncc", "catoUncEdit", UNCERTAINTY(CATO)},
    {"uncd", "deploymentUncEdit", UNCERTAINTY(Deployment)},
    {"uncrd", "recoverydeviceUncEdit", UNCERTAINTY(RecoveryDevice)},
};

// Picks the unit a field starts out with, from the user's settings or, when there is no global
// object, from a fixed metric default. Angles are in degrees whatever the settings say. This is
// only the shown unit; the stored one comes from the condition's range, so a value kept in radians
// can still be shown in degrees.
int displayUnit(Display display)
{
    const COrvexGlobal *global = theOrvexGlobal;
    switch (display) {
    case Display::Degrees: return AngleUnit::Degree;
    case Display::Velocity: return global ? global->velocityUnit : VelocityUnit::MeterPerSecond;
    case Display::Length: return global ? global->lengthUnit : LengthUnit::Millimeter;
    case Display::Altitude: return global ? global->altitudeUnit : LengthUnit::Meter;
    case Display::Temperature: return global ? global->temperatureUnit : TemperatureUnit::Celsius;
    case Display::Pressure: return global ? global->barometerUnit : PressureUnit::MillimeterHg;
    case Display::WindSpeed: return global ? global->windSpeedUnit : VelocityUnit::MeterPerSecond;
    }
    // Reached only by a value that is none of the enumerators, since each of them returns inside
    // the switch.
    return 0;
}

// Searches the dialog's whole widget tree by object name and type. The result is null for a null
// name, which is how a row without a dial passes none, and also when no widget of that type bears
// the name.
template<class Widget>
Widget *child(QWidget *dialog, const char *name)
{
    return name ? dialog->findChild<Widget *>(QLatin1String(name)) : nullptr;
}

} // namespace

// Fills the binder list in a fixed order: staging, general settings, launch conditions, launch
// site, wind, then uncertainties. The calls with row numbers take half-open ranges, so consecutive
// calls such as (0, 3) and (3, 7) meet without binding a row twice or skipping one.
void C6DOFPrepController::bind()
{
    CEngineSetTable *loadouts = dialog->engineSetTable;
    loadouts->setRocket(rocket());
    loadouts->setDefinition(definition, binders);
    // selectEngine has several overloads; qOverload<>() chooses the one without parameters, and
    // the checked state that clicked carries is dropped.
    connect(dialog->engineChoose, &QAbstractButton::clicked, loadouts, qOverload<>(&CEngineSetTable::selectEngine));
    connect(dialog->engineClearAll, &QAbstractButton::clicked, loadouts, &CEngineSetTable::unloadAll);
    connect(dialog->engineLoadAll, &QAbstractButton::clicked, loadouts, &CEngineSetTable::loadAllWithCurrent);
    connect(dialog->engineClear, &QAbstractButton::clicked, loadouts, &CEngineSetTable::unloadSelected);
    connect(loadouts, &CEngineSetTable::engineSetChanged, this, &C6DOFPrepController::engineSetChanged);
    connect(loadouts, &CEngineSetTable::engineSetsSelected, this, &C6DOFPrepController::engineSetsSelected);

    // Runs before the event table receives the definition, so the booster names are already in the
    // staging entries by then.
    setStagingLabels();
    dialog->simulationEventTable->setDefinition(definition, binders);

    // Tags a binder with its key and appends it, so the order of the calls below is the order of
    // the list. The bind helpers do the same for the rows they handle.
    auto keep = [this](UIDataMapBase *binder, const char *key) {
        binder->setProperty("bindingKey", QLatin1String(key));
        binders.append(binder);
    };
    // Bound to the controller's own comments text, not to a field of the definition.
    keep(new UIEditValue(this, QString(), dialog->simulationCommentsEdit, &comments), "comments");
    keep(new UICheckBoxValue(this, QString(), dialog->simCalcResolution, &definition->calcResolution), "CalcResolution");
    bindPlainValues(0, 1);
    auto *flags = new UIComboBoxValue(this, QString(), dialog->calcFlagsCombo, &definition->calculationFlags, true);
    // The texts are paired with the numbers 0, 2 and 4, not with their positions 0, 1 and 2, so a
    // new entry needs a number of its own.
    flags->addItem(tr("End the simulation when the rocket reaches the ground."), 0);
    flags->addItem(tr("End the simulation when the rocket reaches apogee."), 2);
    flags->addItem(tr("End the simulation when the first recovery device is deployed."), 4);
    keep(flags, "CalcFlags");
    keep(new UICheckBoxValue(this, QString(), dialog->outputSimDataAsCSVCheck, &definition->saveSimAsText), "csvout");
    keep(new UICheckBoxValue(this, QString(), dialog->outputAtMaxResolutionCheck, &definition->outputAtMaxRes),
         "maxresout");
    bindPlainValues(1, 4);
    // Rows 0 to 2: start velocity, roll rate and guide length. The guide type follows by hand
    // because it is a choice from a list and fits neither table.
    bindValuesWithUnits(0, 3);
    auto *guideType = new UIComboBoxValue(this, QString(), dialog->launchGuideTypeCombo, &definition->launchGuideType);
    guideType->addItem(tr("Fixed to earth"), 0);
    guideType->addItem(tr("Drifts with the wind"), 1);
    keep(guideType, "LaunchGuideType");
    // Rows 3 to 6: elevation, azimuth, launch altitude and landing altitude.
    bindValuesWithUnits(3, 7);
    bindPlainValues(4, 5);
    // Rows 7 to 10: temperature, barometer, latitude and longitude.
    bindValuesWithUnits(7, kLaunchUnitRows);

    bindPresets(launchSitePresets, "LaunchSiteDatabase", QStringLiteral("LaunchSiteName"),
                "chooseLaunchSitePresetButton", "saveLaunchSitePresetButton", "removeLaunchSitePresetButton");
    connect(dialog->readKMLButton, &QAbstractButton::clicked, this, &C6DOFPrepController::readKMLFile);
    connect(&launchSitePresets, &CPresetsDatabaseController::newPresetsLoaded, this,
            &C6DOFPrepController::newLaunchSiteLoaded);

    dialog->windTable->setDefinition(definition, binders);
    connect(dialog->addWindEntryButton, &QAbstractButton::clicked, dialog->windTable, &CWindTable::appendNewWindEntry);
    connect(dialog->removeWindEntryButton, &QAbstractButton::clicked, dialog->windTable,
            &CWindTable::removeCurrentWindEntry);
    bindPresets(windTablePresets, "WindDatabase", QStringLiteral("WindTableName"), "chooseWindPresetButton",
                "saveWindPresetButton", "removeWindPresetButton");
    connect(&windTablePresets, &CPresetsDatabaseController::newPresetsLoaded, this,
            &C6DOFPrepController::newWindTableLoaded);

    // Bound by itself because the count is a whole number, while the rows of the plain tables
    // deliver the address of a double.
    auto *runs = new UIEditValue(this, QString(), dialog->numberOfSimulationsEdit, &definition->nsims);
    keep(runs, kRunsKey);
    for (const PlainRow &row : kUncertaintyPlainRows) {
        auto *binder = new UIEditValue(this, QString(), child<QLineEdit>(dialog, row.edit), row.value(*definition));
        keep(binder, row.key);
    }
    // The remaining rows, 11 to 16, are the uncertainties that have a units box.
    bindValuesWithUnits(kLaunchUnitRows, int(std::size(kUnitRows)));
    bindPresets(uncertaintyPresets, "UncertaintyDatabase", QStringLiteral("UncertaintySetName"),
                "chooseUncPresetButton", "saveUncPresetButton", "removeUncPresetButton");
    connect(&uncertaintyPresets, &CPresetsDatabaseController::newPresetsLoaded, this,
            &C6DOFPrepController::newUncertaintySetLoaded);
}

// Searches the tables instead of the binders, since a binder is not asked for its widget. Both
// launch conditions and uncertainties with units are found, as they share kUnitRows; the plain
// uncertainties, the comments and the preset names give null, as does any call while no dialog
// exists.
QLineEdit *C6DOFPrepController::fieldEdit(const QString &key) const
{
    if (!dialog)
        return nullptr;
    for (const UnitRow &row : kUnitRows)
        if (key == QLatin1String(row.key))
            return child<QLineEdit>(dialog, row.edit);
    for (const PlainRow &row : kLaunchPlainRows)
        if (key == QLatin1String(row.key))
            return child<QLineEdit>(dialog, row.edit);
    if (key == QLatin1String(kRunsKey))
        return dialog->numberOfSimulationsEdit;
    return nullptr;
}

// Binds the rows from first up to but not including last, so (1, 4) takes rows 1, 2 and 3. The
// caller must keep last within the table.
void C6DOFPrepController::bindPlainValues(int first, int last)
{
    for (int i = first; i < last; ++i) {
        const PlainRow &row = kLaunchPlainRows[i];
        auto *binder = new UIEditValue(this, QString(), child<QLineEdit>(dialog, row.edit), row.value(*definition));
        binder->setProperty("bindingKey", QLatin1String(row.key));
        binders.append(binder);
    }
}

// Binds rows first to last - 1 of kUnitRows, joining what the row says about widgets and display
// with the quantity, stored unit and limits from the launch condition ranges. Keeping the limits
// there means they are not repeated in the table.
void C6DOFPrepController::bindValuesWithUnits(int first, int last)
{
    for (int i = first; i < last; ++i) {
        const UnitRow &row = kUnitRows[i];
        auto *binder = new UIValueWithUnits(this, QString());
        binder->setProperty("bindingKey", QLatin1String(row.key));
        binder->setWidgets(child<QWidget>(dialog, row.label), child<QLineEdit>(dialog, row.edit),
                           child<QComboBox>(dialog, row.units), child<QWidget>(dialog, row.dial));
        binder->setDisplayUnits(displayUnit(row.display));
        // The result is dereferenced at once, so every key in kUnitRows, the uncertainties
        // included, needs an entry that launchConditionRange can find.
        const LaunchConditionRange &range = *launchConditionRange(QLatin1String(row.key));
        binder->bindDoubleRange(range.kind, row.value(*definition), range.storedUnit, range.minimum, range.maximum,
                                nullptr);
        binder->setWrapAround(row.wrapAround);
        // Only latitude and longitude set this, to 6. A millionth of a degree of latitude is about
        // 0.11 m on the ground, so a launch site keeps its position when shown and read back.
        if (row.decimals >= 0)
            binder->setDecimals(row.decimals);
        binders.append(binder);
    }
}

// Sets up one of the three preset groups: its kind, the field with the preset's name, and the
// choose, save and remove buttons. The newPresetsLoaded signal is left to bind(), because each
// group has its own slot for it.
void C6DOFPrepController::bindPresets(CPresetsDatabaseController &presets, const char *settingKey,
                                      const QString &key, const char *chooseButton, const char *saveButton,
                                      const char *removeButton)
{
    presets.setPresetKind(dialog, QLatin1String(settingKey), definition);
    // Any key other than the two named here falls through to the uncertainty field, so a fourth
    // kind of preset would need its own case.
    QLineEdit *nameEdit = key == QLatin1String("LaunchSiteName") ? dialog->launchSitePresetEdit
                          : key == QLatin1String("WindTableName") ? dialog->windPresetEdit
                                                                  : dialog->uncPresetEdit;
    // The binder keeps the address of the controller's own name, so a name written through
    // presets.name(), as readKMLFile does, is the one this field shows when refreshed.
    auto *binder = new UIEditValue(this, QString(), nameEdit, &presets.name());
    binder->setProperty("bindingKey", key);
    binders.append(binder);
    connect(child<QAbstractButton>(dialog, chooseButton), &QAbstractButton::clicked, &presets,
            &CPresetsDatabaseController::choosePresetData);
    connect(child<QAbstractButton>(dialog, saveButton), &QAbstractButton::clicked, &presets,
            &CPresetsDatabaseController::savePresetData);
    connect(child<QAbstractButton>(dialog, removeButton), &QAbstractButton::clicked, &presets,
            &CPresetsDatabaseController::removePresetData);
    connect(&presets, &CPresetsDatabaseController::GUI_to_Value, this, &C6DOFPrepController::GUI_to_Value);
    connect(&presets, &CPresetsDatabaseController::presetsRemoved, this, &C6DOFPrepController::presetsRemoved);
}

// Names the staging entries by the number of stages. With three stages they are "Booster 1" and
// "Booster 2"; with two, only the second entry is used and is called plain "Booster"; with any
// other count both are blank. Blank texts are written too, which clears labels left from a rocket
// with more stages.
void C6DOFPrepController::setStagingLabels()
{
    const int stages = rocket()->stageCount();
    const QString booster1 = stages == 3 ? tr("Booster 1") : QString();
    const QString booster2 = stages == 3 ? tr("Booster 2") : stages == 2 ? tr("Booster") : QString();
    const QString staging = tr("Staging");
    definition->booster1Staging.setStageRef(booster1);
    // The description follows the stage name: an entry without a stage gets no "Staging" text
    // either.
    definition->booster1Staging.setPartDesc(booster1.isEmpty() ? QString() : staging);
    definition->booster2Staging.setStageRef(booster2);
    definition->booster2Staging.setPartDesc(booster2.isEmpty() ? QString() : staging);
}

// Takes a launch site from a KML placemark chosen by the user. Cancelling or a failed read leaves
// the definition and the fields untouched, because nothing is written until the reader has
// succeeded.
void C6DOFPrepController::readKMLFile()
{
    if (!dialog)
        return;
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    QString folder;
    if (settings)
        settings->getString(QStringLiteral("UI"), QStringLiteral("LastKMLOpenPath"), QString(), folder);
    // Used the first time, when no folder has been remembered, or when there are no settings to
    // ask.
    if (folder.isEmpty())
        folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("./"));
    const QString path = QzanPromptService::current()->openFileName(
        dialog, tr("Select a KML file to open."), folder, QStringLiteral("KML files(*.kml *.KML)"));
    // An empty path means that no file was chosen.
    if (path.isEmpty())
        return;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Remembers the folder even if reading the file then fails. For "/home/a/site.kml" it stores
    // "/home/a"; for a file directly under "/" it stores an empty text, so the next call starts in
    // the application's folder again.
    if (slash >= 0 && settings)
        settings->setString(QStringLiteral("UI"), QStringLiteral("LastKMLOpenPath"), path.left(slash));
    CKMLReader reader;
    // Any result other than 0 is a failure, and the reader's errorText holds the message for the
    // user.
    if (reader.readPlacemarks(path) != 0) {
        QzanPromptService::current()->message(dialog, QzanPromptService::Warning, tr("Orvex KML import"),
                                              reader.errorText);
        return;
    }
    // Values typed but not yet taken stay the user's where the file gives nothing.
    guiToValueAll(binders);
    // These assignments must come after the fields have been taken: in the other order, the old
    // texts still in the fields would overwrite the values from the file.
    launchSitePresets.name() = reader.name;
    definition->launchLatitudeDeg = reader.latitude;
    definition->launchLongitudeDeg = reader.longitude;
    // Only an "absolute" altitude is measured from sea level, as the definition needs; KML's other
    // modes are relative to the ground or ignore the altitude. The single height is used for both
    // launch and landing, which assumes level ground until the user edits it.
    if (reader.hasAltitude && reader.altitudeMode == QLatin1String("absolute")) {
        definition->launchAltitudeM = reader.altitude;
        definition->launchLandingAltitudeM = reader.altitude;
    } else {
        QzanPromptService::current()->message(
            dialog, QzanPromptService::Information, tr("Orvex KML import"),
            tr("The placemark gives no altitude above sea level, so the launch and landing altitudes "
               "were left as they were."));
    }
    // Brings the new values into the fields; without it they would keep the old texts, and the
    // next time the fields are taken those would replace the imported site.
    showValues();
}
