/*
 * Ties the widgets of the preferences dialog to their settings from one constant table. bind
 * creates the binder of each row through createBinder, which asks the row for the address of its
 * value, looks up the widget by object name and makes the binder type that the row's kind calls
 * for. Addresses travel as untyped pointers, so the kind alone decides how the memory is read.
 * Once every binder exists, bind saves the original values, fills the widgets and only then starts
 * watching typed text, an order that Cancel and the edit tracking both depend on.
 */
#include "mainwindow/ApplicationSettingsController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "mainwindow/ApplicationSettingsHost.h"
#include "mainwindow/applicationSettingsDlg.h"
#include "model/CRocket.h"
#include "simulation/SimulationDisplayUnits.h"
#include "view3d/MeshResolution.h"

// The binding table's types; used by this file only.
namespace settingsbinding {

// Where the bound values of one run live.
struct BoundValues
{
    COrvexGlobal &global;
    // May be null, in which case the stability row yields a null address.
    CRocket *rocket;
    QString *displayList;
};

using Address = void *(*)(BoundValues &);
using UnitBinding = bool (UIValueWithUnits::*)(double *, double, double, int *);

// The kind also fixes the type createBinder casts the row's address to, and nothing checks the
// match: CheckBool reads a bool, CheckBit and Units an int, SvgLength a QzanCoordinate,
// EditOpacity a double. A row whose setting has another type compiles and then reads or writes the
// wrong memory.
enum class Binding {
    StabilityMethod, // combo of the design's CPSimFlags with the two method entries
    Velocity,        // value with units shown first in the user's velocity unit
    CheckBool,
    CheckBit,
    SavedText,       // no widget: keeps a copy of the column list for Cancel
    Units,           // units combo writing a display-unit setting
    SvgLength,
    StyleColor,
    StyleFont,
    EditDouble,
    EditOpacity,     // edit of a double from 0 to 1
    EditInt,
    EditResolution,  // edit of a mesh resolution of the kind given as the row's mask
    EditText,
    Frequency,       // combo whose entry index is the value
};

// Values with units take any value up to this.
constexpr double kValueMaximum = 1000000;

// Returns a reference, so that taking a member's address in the table gives the live setting and
// not that of a copy.
CRenderOptions &render(BoundValues &v)
{
    return v.global.renderOptions;
}

CRender3DOptions &render3D(BoundValues &v)
{
    return v.global.render3DOptions;
}

// The item masks of the side and base views.
void *sideItems(BoundValues &v)
{
    // A plain function fits Address as well as a VALUE lambda does; eight rows share this one. The
    // word is unsigned, and CheckBit binds it as an int.
    return &v.global.renderOptions.sideViewItems;
}

void *baseItems(BoundValues &v)
{
    return &v.global.renderOptions.baseViewItems;
}

} // namespace settingsbinding

using namespace settingsbinding;

// One binder of the dialog. The widget is the object name of the bound widget, or for a value with
// units the prefix of its label, edit and units box.
struct SettingsBinderRow
{
    Binding binding;
    const char *widget;
    const char *binderName;
    // Called when the binder is created, not when the table is set up, since the settings object
    // and the design are known only then.
    Address address;
    int mask = 0; // the bit of a CheckBit row; the MeshResolution::Kind of an EditResolution row
    // Set in Units rows alone: the bind method of the quantity whose unit is chosen. Velocity,
    // descent rate and wind speed all use bindVelocity.
    UnitBinding bindUnits = nullptr;
    // Slot in m_unitBinders for the unit presets. Only the Units case reads it, so -1 elsewhere
    // never becomes an index.
    int unitBinder = -1;
};

// The lambda captures nothing and so converts to the plain function pointer Address. Turning the
// result into void * drops its type, which the row's kind has to supply again.
#define VALUE(expression) [](BoundValues &v) -> void * { return (expression); }

// clang-format off
static const SettingsBinderRow kBinderRows[] = {
    {Binding::StabilityMethod, "rocket_cpsim_combo", "CPSim",
     VALUE(v.rocket ? v.rocket->elementAddress(RocketElement::CPSimFlags) : nullptr)},
    {Binding::Velocity, "simMinCdVelcoity", "MinCdVelocity", VALUE(&v.global.minCdVelocity_mps)},
    {Binding::Velocity, "simMinStableVelocity", "MinStableVelocity", VALUE(&v.global.minStableVelocity)},
    {Binding::CheckBool, "simUseSimplifiedFlightEventsCheckBox", "UseSimplifiedFlightEvents",
     VALUE(&v.global.useSimplifiedFlightEvents)},
    {Binding::CheckBool, "summaryUseLongColumnNamesCheck", "LongNames", VALUE(&v.global.useLongColumnNames)},
    {Binding::SavedText, nullptr, "SimDisplayList", VALUE(v.displayList)},
    {Binding::Units, "unitsUAcceleration", "UAcceleration", VALUE(&v.global.accelerationUnit), 0,
     &UIValueWithUnits::bindAcceleration, ApplicationSettingsController::AccelerationUnits},
    {Binding::Units, "unitsUAltitude", "UAltitude", VALUE(&v.global.altitudeUnit), 0,
     &UIValueWithUnits::bindDistance, ApplicationSettingsController::AltitudeUnits},
    {Binding::Units, "unitsUBarometer", "UBarometer", VALUE(&v.global.barometerUnit), 0,
     &UIValueWithUnits::bindPressure, ApplicationSettingsController::BarometerUnits},
    {Binding::Units, "unitsUDescentRate", "UDescentRate", VALUE(&v.global.descentRateUnit), 0,
     &UIValueWithUnits::bindVelocity, ApplicationSettingsController::DescentRateUnits},
    {Binding::Units, "unitsULength", "ULength", VALUE(&v.global.lengthUnit), 0,
     &UIValueWithUnits::bindLength, ApplicationSettingsController::LengthUnits},
    {Binding::Units, "unitsUMass", "UMass", VALUE(&v.global.massUnit), 0,
     &UIValueWithUnits::bindMass, ApplicationSettingsController::MassUnits},
    {Binding::Units, "unitsUTemperature", "UTemperature", VALUE(&v.global.temperatureUnit), 0,
     &UIValueWithUnits::bindTemperature, ApplicationSettingsController::TemperatureUnits},
    {Binding::Units, "unitsUVelocity", "UVelocity", VALUE(&v.global.velocityUnit), 0,
     &UIValueWithUnits::bindVelocity, ApplicationSettingsController::VelocityUnits},
    {Binding::Units, "unitsUWindSpeed", "UWindSpeed", VALUE(&v.global.windSpeedUnit), 0,
     &UIValueWithUnits::bindVelocity, ApplicationSettingsController::WindSpeedUnits},
    {Binding::CheckBool, "unitShowingMassInCompTree", "ShowMassesInCompTree", VALUE(&v.global.showMassesInCompTree)},
    {Binding::CheckBool, "enable2DSelect", "Enable2D", VALUE(v.global.optionRef(OrvexOption::Enable2DSelect))},
    {Binding::CheckBit, "roSideRenderTitle", "RenderTitle", sideItems, CRenderOptions::Title},
    {Binding::CheckBit, "roSideRenderDimensions", "RenderDimensions", sideItems, CRenderOptions::Dimensions},
    {Binding::CheckBit, "roSideRenderMass", "RenderMass", sideItems, CRenderOptions::Mass},
    {Binding::CheckBit, "roSideRenderLoadout", "RenderLoadout", sideItems, CRenderOptions::Loadout},
    {Binding::CheckBit, "roSideRenderStabilityData", "RenderStabilityData", sideItems, CRenderOptions::StabilityData},
    {Binding::CheckBit, "roBaseRenderTitle", "RenderTitle", baseItems, CRenderOptions::Title},
    {Binding::CheckBit, "roBaseRenderDimensions", "RenderDimensions", baseItems, CRenderOptions::Dimensions},
    {Binding::CheckBit, "roBaseRenderMass", "RenderMass", baseItems, CRenderOptions::Mass},
    {Binding::CheckBit, "roBaseRenderLoadout", "RenderLoadout", baseItems, CRenderOptions::Loadout},
    {Binding::CheckBit, "roBaseRenderStabilityData", "RenderStabilityData", baseItems, CRenderOptions::StabilityData},
    {Binding::CheckBit, "roRenderCGMarker", "RenderCGMarker", sideItems, CRenderOptions::CGMarker},
    {Binding::CheckBit, "roRenderCP90Marker", "RengerCP90Marker", sideItems, CRenderOptions::CP90Marker},
    {Binding::CheckBit, "roRenderCPMarker", "RenderCPMarker", sideItems, CRenderOptions::CPMarker},
    {Binding::CheckBit, "roRenderSGraph", "RenderSGraph", baseItems, CRenderOptions::StabilityGraph},
    {Binding::CheckBit, "roRenderSGraphGrid", "RenderSGraphGrid", baseItems, CRenderOptions::StabilityGraphGrid},
    {Binding::CheckBool, "roenableAntiAlias", "RenderAntiAlias", VALUE(&render(v).enableAntiAlias)},
    {Binding::CheckBool, "roUseDefaultPen", "UseDefaultPen", VALUE(&render(v).useDefaultPen)},
    {Binding::SvgLength, "roPenWidth", "roPenWidth", VALUE(&render(v).penWidth)},
    {Binding::StyleColor, "rorgbBackgroundBtn", "", VALUE(&render(v).rgbBackground)},
    {Binding::StyleColor, "rorgbHighlightBtn", "", VALUE(&render(v).rgbHighlight)},
    {Binding::StyleColor, "rorgbNormalTextBtn", "", VALUE(&render(v).rgbNormalText)},
    {Binding::StyleColor, "rorgbDrawingBtn", "", VALUE(&render(v).rgbDrawing)},
    {Binding::StyleColor, "rorgbBarrowmanBtn", "", VALUE(&render(v).rgbBarrowman)},
    {Binding::StyleColor, "rorgbOrvexBtn", "", VALUE(&render(v).rgbOrvex)},
    {Binding::StyleColor, "rorgbCutoutBtn", "", VALUE(&render(v).rgbCutout)},
    {Binding::StyleFont, "roRenderTextFontBtn", "", VALUE(&render(v).renderTextFont)},
    {Binding::StyleFont, "roDimensionTextFontBtn", "", VALUE(&render(v).dimensionTextFont)},
    {Binding::StyleColor, "rorgbSGraphCGBtn", "", VALUE(&render(v).rgbSGraphCG)},
    {Binding::StyleColor, "rorgbEngineBtn", "", VALUE(&render(v).rgbEngine)},
    {Binding::StyleColor, "rorgbSGraphGridBtn", "", VALUE(&render(v).rgbSGraphGrid)},
    {Binding::StyleColor, "rorgbSGraphXNStableBtn", "", VALUE(&render(v).rgbSGraphXNStable)},
    {Binding::StyleColor, "rorgbSGraphXNUnstableBtn", "", VALUE(&render(v).rgbSGraphXNUnstable)},
    {Binding::EditOpacity, "roSGraphGridOpacityEdit", "", VALUE(&render(v).sGraphGridOpacity)},
    {Binding::EditOpacity, "roSGraphOpacityEdit", "", VALUE(&render(v).sGraphOpacity)},
    {Binding::CheckBool, "vtkfRenderInternals", "", VALUE(&render3D(v).renderInternals)},
    {Binding::EditResolution, "vtknExtrusionCurveResolutionEdit", "", VALUE(&render3D(v).extrusionCurveResolution),
     MeshResolution::Curve},
    {Binding::EditResolution, "vtknExtrusionFilterResolutionEdit", "", VALUE(&render3D(v).extrusionFilterResolution),
     MeshResolution::Filter},
    {Binding::EditResolution, "vtknRadialResolutionEdit", "", VALUE(&render3D(v).radialResolution),
     MeshResolution::Radial},
    {Binding::EditResolution, "vtknCircumferentialResolutionEdit", "", VALUE(&render3D(v).circumferentialResolution),
     MeshResolution::Circumferential},
    {Binding::StyleColor, "vtkrgbBackgroundBtn", "", VALUE(&render3D(v).rgbBackground)},
    {Binding::StyleColor, "vtkrgbEngineColorBtn", "", VALUE(&render3D(v).rgbEngineColor)},
    {Binding::CheckBool, "vtkfUseLODActors", "", VALUE(&render3D(v).useLODActors)},
    {Binding::CheckBool, "vtkfEnableTexture", "", VALUE(v.global.optionRef(OrvexOption::EnableTexture))},
    {Binding::CheckBool, "vtkfAutoAdjustCamera", "", VALUE(&render3D(v).autoAdjustCamera)},
    {Binding::CheckBool, "enable3DSelect", "", VALUE(v.global.optionRef(OrvexOption::Enable3DSelect))},
    {Binding::EditInt, "mruLimitEdit", "", VALUE(&v.global.mruLimit)},
    {Binding::CheckBool, "PromptOnDeleteCheck", "", VALUE(v.global.optionRef(OrvexOption::PromptOnDelete))},
    {Binding::CheckBool, "AllowDatabaseImportsCheck", "", VALUE(v.global.optionRef(OrvexOption::AllowDatabaseImports))},
    {Binding::CheckBool, "AllowDatabasePathOverloadCheck", "",
     VALUE(v.global.optionRef(OrvexOption::AllowDatabasePathOverload))},
    {Binding::CheckBool, "AllowTemplateExportCheck", "", VALUE(v.global.optionRef(OrvexOption::AllowTemplateExport))},
    {Binding::EditText, "DatabasePathEdit", "", VALUE(&v.global.databasePath)},
    {Binding::CheckBool, "aeu_tcoEnableAutoEngineUpdateCheck", "autoEngineUpdateCheck",
     VALUE(&v.global.aeu_tcoEnableAutoEngineUpdateCheck)},
    {Binding::CheckBool, "aeu_tcoCertifiedEnginesFilterCheck", "autoEngineUpdateCheck",
     VALUE(&v.global.aeu_tcoCertifiedEnginesFilterCheck)},
    {Binding::Frequency, "aeu_tcoCheckingFrequencyComboBox", "", VALUE(&v.global.aeu_tcoAutoEngineUpdateFrequency)},
    {Binding::CheckBool, "EnableAutoDatabaseUpdateCheck", "", VALUE(&v.global.enableAutoDatabaseUpdate)},
};
// clang-format on

#undef VALUE

namespace {

// findChild searches the dialog at every depth and matches the type as well as the name, so a name
// the dialog does not have, or a wrong T, gives null.
template<class T>
T *widgetNamed(QWidget *dialog, const QString &name)
{
    return dialog->findChild<T *>(name);
}

} // namespace

void ApplicationSettingsController::bind()
{
    connectActions();
    for (const SettingsBinderRow &row : kBinderRows) {
        UIDataMapBase *binder = createBinder(row);
        m_binders.append(binder);
        // This kind has no widget for valueToGuiAll to fill, so the column display is refreshed
        // here, as soon as the list's binder exists.
        if (row.binding == Binding::SavedText)
            refreshSimColumnsInfo();
    }
    // Saved before the widgets are filled, so that nothing the filling sets off, such as the
    // toggled slot of the database path box, can get into the values Cancel restores.
    saveOriginalValuesAll(m_binders);
    valueToGuiAll(m_binders);
    // From now on a changed text is the user's (or a preset's) edit.
    for (const auto &[edit, binder] : qAsConst(m_lineEdits)) {
        // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
        UIDataMapBase *edited = binder;
        // textChanged also reports texts set by code, which textEdited would not; that is how the
        // resolution presets and the folder browser get their values written on OK.
        connect(edit, &QLineEdit::textChanged, this, [this, edited] { m_edited.insert(edited); });
    }
    const CRenderOptions &render = theOrvexGlobal->renderOptions;
    // The heading switches have no row in the table: they are set from the TextBlock bit here and
    // copied back by saveAllSettings. Cancel skips that copy and so leaves the bit as it was.
    m_dialog->roSideViewHeadingGroup->setChecked(render.sideViewItems & CRenderOptions::TextBlock);
    m_dialog->roBaseViewHeadingGroup->setChecked(render.baseViewItems & CRenderOptions::TextBlock);
    setUIFeedback();
}

// Makes one binder as a Qt child of the controller. theOrvexGlobal and m_dialog must be set, which
// exec sees to before calling bind.
UIDataMapBase *ApplicationSettingsController::createBinder(const SettingsBinderRow &row)
{
    BoundValues values{*theOrvexGlobal, m_host.rocket(), displayListText()};
    void *value = row.address(values);
    const QString name = QString::fromLatin1(row.binderName);
    // A SavedText row names no widget; the empty name it gets here is not looked up.
    const QString widget = row.widget ? QString::fromLatin1(row.widget) : QString();
    applicationSettingsDlg *dialog = m_dialog.get();
    UIDataMapBase *binder = nullptr;
    // Stays null for kinds without a line edit; trackEdits then follows only the binder's
    // valueChanged.
    QLineEdit *edit = nullptr;
    switch (row.binding) {
    case Binding::StabilityMethod: {
        auto *combo =
            new UIComboBoxValue(this, name, widgetNamed<QComboBox>(dialog, widget), static_cast<int *>(value));
        // Each entry carries its CPMethod number, so the stored value does not depend on the order
        // of the entries, unlike Frequency below.
        combo->addIntItem(tr("Use the orvex stability equations in simulations."), CPMethod::Orvex);
        combo->addIntItem(tr("Use the Barrowman stability equations in simulations."), CPMethod::Barrowman);
        binder = combo;
        break;
    }
    case Binding::Velocity:
    case Binding::SvgLength: {
        auto *units = new UIValueWithUnits(this, name);
        // The parts are found by suffix: simMinStableVelocity leads to simMinStableVelocityEdit
        // here and to its Label and Units widgets below. The edit goes into the outer variable so
        // that trackEdits gets it.
        edit = widgetNamed<QLineEdit>(dialog, widget + QLatin1String("Edit"));
        if (row.binding == Binding::Velocity)
            units->setDisplayUnits(theOrvexGlobal->velocityUnit);
        units->setWidgets(widgetNamed<QLabel>(dialog, widget + QLatin1String("Label")), edit,
                          widgetNamed<QComboBox>(dialog, widget + QLatin1String("Units")), nullptr);
        if (row.binding == Binding::Velocity) {
            // Shown converted from metres per second: with the digits of a flight's velocities, not
            // the conversion's last digits (13.411 m/s is 30.00 MPH, not 29.9996).
            units->setDecimals(kFlightValueDecimals);
            // Binds the range 0 to 1000000. The null last argument is where a Units row passes its
            // setting, so no preference is handed over for a unit picked in this box.
            units->bindVelocity(static_cast<double *>(value), 0, kValueMaximum, nullptr);
        } else {
            units->bindSvgLength(static_cast<QzanCoordinate *>(value));
        }
        binder = units;
        break;
    }
    case Binding::Units: {
        auto *units = new UIValueWithUnits(this, name);
        // The mirror case of a velocity field: no edit and no value, only a box whose choice goes
        // to the int setting. Its suffix is Combo, so unitsUMass leads to unitsUMassCombo.
        units->setWidgets(widgetNamed<QLabel>(dialog, widget + QLatin1String("Label")), nullptr,
                          widgetNamed<QComboBox>(dialog, widget + QLatin1String("Combo")), nullptr);
        (units->*row.bindUnits)(nullptr, 0, kValueMaximum, static_cast<int *>(value));
        // The slot lets useUnits reach the binder by quantity. A Units row must name one: the
        // default -1 would write outside the array.
        m_unitBinders[row.unitBinder] = units;
        binder = units;
        break;
    }
    case Binding::CheckBool:
        binder = new UICheckBoxValue(this, name, widgetNamed<QAbstractButton>(dialog, widget),
                                     static_cast<bool *>(value));
        break;
    case Binding::CheckBit:
        // Many of these binders share one word, each with its own mask. Title and Dimensions of
        // the side view both point at sideViewItems, so a binder must change its own bit and leave
        // the others, among them the TextBlock bit of the heading.
        binder = new UICheckBoxValue(this, name, widgetNamed<QAbstractButton>(dialog, widget),
                                     static_cast<int *>(value), row.mask);
        break;
    case Binding::SavedText:
        // The base class is enough here: the list is changed by the column buttons, and this
        // binder just holds the text for saving and restoring.
        binder = new UIDataMapBase(this, name, static_cast<QString *>(value));
        break;
    // Colour and font buttons share one binder class; the pointer type picks the constructor, so
    // the cast decides which of the two is edited.
    case Binding::StyleColor:
        binder = new UIStyleButton(this, name, widgetNamed<StyledButton>(dialog, widget),
                                   static_cast<QzanColor *>(value));
        break;
    case Binding::StyleFont:
        binder = new UIStyleButton(this, name, widgetNamed<StyledButton>(dialog, widget),
                                   static_cast<QzanFontSpec *>(value));
        break;
    case Binding::EditDouble:
    case Binding::EditOpacity: {
        edit = widgetNamed<QLineEdit>(dialog, widget);
        auto *number = new UIEditValue(this, name, edit, static_cast<double *>(value));
        if (row.binding == Binding::EditOpacity)
            number->acceptOpacities();
        binder = number;
        break;
    }
    case Binding::EditInt:
        edit = widgetNamed<QLineEdit>(dialog, widget);
        binder = new UIEditValue(this, name, edit, static_cast<int *>(value));
        break;
    case Binding::EditResolution:
        edit = widgetNamed<QLineEdit>(dialog, widget);
        // mask is read as the kind of resolution, not as a bit. The row's binder name is not
        // passed on, so giving one would have no effect.
        binder = bindMeshResolution(this, edit, static_cast<int32_t *>(value), MeshResolution::Kind(row.mask));
        break;
    case Binding::EditText:
        edit = widgetNamed<QLineEdit>(dialog, widget);
        binder = new UIEditValue(this, name, edit, static_cast<QString *>(value));
        break;
    case Binding::Frequency: {
        QComboBox *combo = widgetNamed<QComboBox>(dialog, widget);
        binder = new UIComboBoxValue(this, name, combo, static_cast<int *>(value));
        // Uses combo directly, so the dialog must hold a box of that name. The index is the value
        // itself: 0 selects the first entry and 2 the third.
        combo->setCurrentIndex(*static_cast<int *>(value));
        break;
    }
    }
    // Every kind ends here, including the one without a widget, so that OK can find all edited
    // binders through m_edited.
    trackEdits(binder, edit);
    return binder;
}
