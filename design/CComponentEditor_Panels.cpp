// CComponentEditor: the pages every editor form shares (identity, finish, mass override, colours,
// texture, material, location reference), the binding of numeric elements by object name, and the
// small change handlers.

#include "design/CComponentEditor.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"
#include "foundation/QzanTexture.h"
#include "foundation/ShownText.h"
#include "foundation/UnitKind.h"
#include "foundation/widgets/StyledButton.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "foundation/widgets/WholeText.h"
#include "model/CRocketPart.h"
#include "view3d/PartTexture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDial>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// Looks the text up under the fixed context "CComponentEditor", so a free function of this
// namespace shares the editor's translations. Text without a translation comes back unchanged,
// which is how QCoreApplication::translate behaves.
QString translated(const char *text)
{
    return QCoreApplication::translate("CComponentEditor", text);
}

// The member behind a named element of the part; null when the part has no such element.
template <class T> T *elementOf(CRocketPart *part, const char *name)
{
    // A null part and an unknown name both end as index -1, so callers test a single null pointer.
    // The cast is unchecked: T must be the type the part really stores under that name, for
    // example int32_t for "FinishCode" but double for "Opacity".
    const int index = part ? part->elementIndex(QByteArray(name)) : -1;
    return index >= 0 ? static_cast<T *>(part->elementAddress(index)) : nullptr;
}

// Sets the tool tip and the What's This page independently of each other. A null widget is
// accepted, so callers can hand over the result of find directly. A null toolTip or heading skips
// just that half, and page is read only together with heading.
void giveHelp(QWidget *widget, const char *toolTip, const char *heading, const char *page)
{
    if (!widget)
        return;
    if (toolTip)
        widget->setToolTip(shownText(translated(toolTip), TextKind::Written, ShownLength::Line));
    // Both texts go through one arg call, which replaces %1 and %2 in a single pass; a percent
    // sign and digit inside the heading is therefore not taken for the second place holder.
    if (heading)
        widget->setWhatsThis(
            shownText(QStringLiteral("<b>%1</b><p>%2</p>").arg(translated(heading), translated(page)),
                      TextKind::Document, ShownLength::MessageDocument));
}

// Takes a pointer to member so that one helper serves the length, mass, acceleration, force and
// velocity settings. The fallback is used only while there is no global object.
int userUnit(int32_t COrvexGlobal::*unit, int fallback)
{
    return theOrvexGlobal ? theOrvexGlobal->*unit : fallback;
}

// One row of the identity page. The element name does double duty: it finds the value in the part
// and also names the binder. The special handling in mapPartID compares against it too, so
// renaming an element here means changing those comparisons.
struct IdentityField
{
    const char *edit;
    const char *element;
    const char *toolTip;
    const char *heading;
    const char *page;
    // The Group row uses null, so a form without a group field causes no warning.
    const char *missing; // null: skipped silently
};

const IdentityField kIdentityFields[] = {
    {"compNameEdit", "Name", "Component name", "Component name",
     "The name identifies the component in the component tree and in the parts list.", "compNameEdit not found!"},
    {"compGroupEdit", "Group", "Group association", "Group association",
     "The group name identifies related components; it is used only to find external pods that behave alike "
     "in simulations.",
     nullptr},
    {"compPartMfgEdit", "PartMfg", "Manufacturer name", "Manufacturer",
     "Manufacturer, part number and description together locate the component in the database files. Commas "
     "are taken out of them because of the data file format.",
     "compPartMfgEdit not found!"},
    {"compPartNoEdit", "PartNo", "Manufacturers part number.", "Part number",
     "Manufacturer, part number and description together locate the component in the database files. Commas "
     "are taken out of them because of the data file format.",
     "compPartNoEdit not found!"},
    {"compPartDescEdit", "PartDesc", "Manufacturers part description", "Part description",
     "Manufacturer, part number and description together locate the component in the database files. Commas "
     "are taken out of them because of the data file format.",
     "compPartDescEdit not found!"},
};

// Shared by three tables, so button is the object name of a colour button, a line edit or a check
// box depending on the table. The widget and value types are fixed by the loop in mapColorData
// that walks the table, and a row put in the wrong table would be looked up as the wrong type.
struct ColorButtonField
{
    const char *button;
    const char *element;
    const char *toolTip;
    const char *heading;
    const char *page;
    const char *missing;
};

const ColorButtonField kColorButtons[] = {
    {"compColorBtn", "Color", "Change the 2D color.", "2D Color", "The colour used in all 2-D views.",
     "compColorBtn - Not found!"},
    {"compDiffuseColorBtn", "DiffuseColor", "Change the diffuse color.", "Diffuse color",
     "The base colour the surface reflects.", "compDiffuseBtn - Not found!"},
    {"compAmbientColorBtn", "AbientColor", "Change the ambient color.", "Ambient color",
     "The colour shown without light; it can highlight parts.", "compAmbientColorBtn - Not found!"},
    {"compSpecularColorBtn", "SpecularColor", "Change the specular color.", "Specular color",
     "The colour of the highlights.", "compSpecularColorBtn - Not found!"},
};

const char *const kIntensityPage = "The value controls the brightness in the 3-D view and lies between 0.0 (off) "
                                   "and 1.0 (full brightness); 0.5 is half.";

const ColorButtonField kIntensityEdits[] = {
    {"compDiffuseEdit", "Diffuse", "The intensity of the Diffuse color.", "Diffuse intensity", kIntensityPage,
     "compDiffuseEdit - Not found!"},
    {"compAmbientEdit", "Ambient", "The intensity of the Ambient color.", "Ambient  intensity", kIntensityPage,
     "compAmbientEdit - Not found!"},
    {"compSpecularEdit", "Specular", "Specular intensity.", "Specular intensity", kIntensityPage,
     "compSpecularEdit - Not found!"},
    {"compSpecularPowerEdit", "SpecularPower", "Surface reflectance.", "Specular power",
     "A value between 0 (dull) and 100 (highly polished) sets the shininess; in the simple colour model the "
     "finish sets it.",
     "compSpecularPower - Not found!"},
};

const ColorButtonField kColorModelChecks[] = {
    {"compSimpleColorModel", "SimpleColorModel", "Use the default color model.", "Use a simple color model.",
     "Orvex handles most colour and surface settings; only the diffuse colour needs setting, the rest follows "
     "the finish.",
     "compSimpleColorModel - Not found!"},
    {"compUseSingleColor", "UseSingleColor", "Use a single color for all 3D colors.",
     "Use a single color for 3D colors.", "The diffuse colour is used for all 3-D colours.",
     "compUseSingleColor - Not found!"},
};

// One edit and slider working on the same number of the texture. The axis picks the array index
// and the two flags pick the array. Index 2 has no row here, because mapTextureData deals with it
// apart from the pairs.
struct TexturePair
{
    const char *edit;
    const char *slider;
    const char *binder;
    int axis;          // 0 R, 1 S
    bool position;     // position, else origin or scale
    // Looked at only when position is false; with both flags false the row means the origin.
    bool scale;
    const char *editTip;
    const char *editHeading;
    const char *sliderTip;
    const char *sliderHeading;
};

// A null tip and heading, as in the two scale rows, leave the edit without help while its slider
// still gets some.
const TexturePair kTexturePairs[] = {
    {"compTextureOriginXEdit", "compTextureOriginXSlider", "OriginX", 0, false, false, "Texture map R origin.",
     "Texture map R origin.", "Texture map R origin.", "Texture map R origin."},
    {"compTextureOriginYEdit", "compTextureOriginYSlider", "OriginY", 1, false, false, "Texture map S origin.",
     "Texture map S origin.", "Texture map S origin.", "Texture map S origin."},
    {"compTexturePositionXEdit", "compTexturePositionXSlider", "PositionX", 0, true, false,
     "Texture map R position", "Texture map R position", "Texture map R position", "Texture map R position."},
    {"compTexturePositionYEdit", "compTexturePositionYSlider", "PositionY", 1, true, false,
     "Texture map S position", "Texture map S position", "Texture map S position", "Texture map S position."},
    {"compTextureScaleXEdit", "compTextureScaleXSlider", "ScaleX", 0, false, true, nullptr, nullptr,
     "Texture map S scale", "Texture map S scale."},
    {"compTextureScaleYEdit", "compTextureScaleYSlider", "ScaleY", 1, false, true, nullptr, nullptr,
     "Texture map R scale", "Texture map R scale."},
};

struct TextureCheck
{
    const char *box;
    const char *binder;
    // A pointer to member, so the table can be constant and is applied to the texture of whichever
    // part is being edited. These flags are int32_t, unlike the bool elements bound to the other
    // check boxes.
    int32_t QzanTexture::*flag;
    const char *toolTip;
    const char *heading;
    const char *page;
};

const TextureCheck kTextureChecks[] = {
    {"compTexturePreventSeam", "PreventSeam", &QzanTexture::preventseam, "Prevent seams", "Prevent seams.",
     "Splits cylindrical surfaces in half along their length and textures each half on its own (mainly for "
     "cylinders)."},
    {"compTextureRepeat", "Repeat", &QzanTexture::repeat, "Repeat or tile the image.", "Repeat pattern.",
     "Tiles the image; the tile size follows from the image and component sizes and the X and Y scale."},
    {"compTextureFlipR", "FlipR", &QzanTexture::flipr, "Horizontal texture map flip.", "Rotate around the R axis.",
     "Turns the image about its horizontal axis, which need not match the component's axes."},
    {"compTextureFlipS", "FlipS", &QzanTexture::flips, "Vertical texture map flip.", "Rotate around the S axis.",
     "Turns the image about its vertical axis, which need not match the component's axes."},
};

// The material combo: a "Custom" material shows as the empty entry and stays "Custom" until the user
// chooses another.
class MaterialComboValue : public UIComboBoxValue
{
public:
    using UIComboBoxValue::UIComboBoxValue;

    // The base class loads first and the correction for "Custom" follows, since the other order
    // would let the base class choose the entry again. The result is the base class's own.
    bool Value_to_GUI() override
    {
        const bool shown = UIComboBoxValue::Value_to_GUI();
        auto *box = static_cast<QComboBox *>(widget());
        // Entry 0 is the blank one that fillMaterialList adds first. An empty combo has no entry 0
        // to select, hence the count test.
        if (box && isCustom() && box->count() > 0) {
            // Selecting the entry from code would otherwise send the combo's change signals and
            // could pass for a choice by the user.
            const QSignalBlocker quiet(box);
            WholeText::setItemText(*box, 0, QString(), ShownLength::Line);
            box->setCurrentIndex(0);
        }
        return shown;
    }

    // With "Custom" stored and the blank entry showing, this reports success and writes nothing,
    // so the part keeps "Custom". Once the user picks a named material the text is no longer empty
    // and the base class stores it as usual.
    bool GUI_to_Value() override
    {
        auto *box = static_cast<QComboBox *>(widget());
        if (box && box->currentText().isEmpty() && isCustom())
            return true;
        return UIComboBoxValue::GUI_to_Value();
    }

    bool isCustom() const { return m_material && *m_material == QLatin1String("Custom"); }

    // Points at the part's own string and is not a copy, so isCustom follows the value as it
    // changes. It has to be set before the binder first loads; while it is null, isCustom is false
    // and the class acts like its base.
    QString *m_material = nullptr;
};

} // namespace

// Binds one numeric element to widgets found by name. Prefix "comp" and key "KnownMass" lead to
// compKnownMassLabel, compKnownMassEdit, compKnownMassUnits and compKnownMassSlider. The element's
// type in the part, not the caller, decides the kind of unit. False means nothing was bound; fine
// matters for lengths only.
bool CComponentEditor::mapValueWithUnits(const QString &prefix, const QString &key, double min, double max,
                                         bool fine)
{
    // The key goes to the part without the prefix. A null part gives -1 as well, so m_part can be
    // used without a test once the check below has passed.
    const int index = m_part ? m_part->elementIndex(key.toLatin1()) : -1;
    if (index < 0) {
        reportWarning("mapValueWithUnits",
                      QStringLiteral("Unknown xml element name \"%1\"").arg(key).toLatin1().constData());
        return false;
    }
    auto *label = find<QLabel>(prefix + key + QLatin1String("Label"));
    auto *edit = find<QLineEdit>(prefix + key + QLatin1String("Edit"));
    auto *units = find<QComboBox>(prefix + key + QLatin1String("Units"));
    QWidget *slider = find<QSlider>(prefix + key + QLatin1String("Slider"));
    // A form may offer a dial in place of the slider. Both are held as QWidget, so the binder is
    // given either one through the same argument.
    if (!slider)
        slider = find<QDial>(prefix + key + QLatin1String("Dial"));
    const int type = m_part->elementType(index);
    // The cast comes before the type is known to be a number, which is harmless because value is
    // used only in the cases below, and the default case leaves without touching it.
    auto *value = static_cast<double *>(m_part->elementAddress(index));
    auto *binder = new UIValueWithUnits(this, key + QLatin1String("Value"));
    binder->setWidgets(label, edit, units, slider);
    switch (type) {
    case QzanValueType::Length:
        binder->setDisplayUnits(userUnit(&COrvexGlobal::lengthUnit, 0));
        fine ? binder->bindFineLength(value, min, max, nullptr) : binder->bindLength(value, min, max, nullptr);
        break;
    case QzanValueType::Mass:
        binder->setDisplayUnits(userUnit(&COrvexGlobal::massUnit, 2));
        binder->bindMass(value, min, max, nullptr);
        break;
    case QzanValueType::Angle:
        // Angles do not follow a user setting: the display unit is fixed at 0, and wrap-around is
        // switched on for this type alone.
        binder->setWrapAround(true);
        binder->setDisplayUnits(0);
        binder->bindAngle(value, min, max, nullptr);
        break;
    case QzanValueType::Acceleration:
        binder->setDisplayUnits(userUnit(&COrvexGlobal::accelerationUnit, 0));
        binder->bindAcceleration(value, min, max, nullptr);
        break;
    case QzanValueType::Force:
        binder->setDisplayUnits(userUnit(&COrvexGlobal::forceUnit, 0));
        binder->bindForce(value, min, max, nullptr);
        break;
    case QzanValueType::Velocity:
        binder->setDisplayUnits(userUnit(&COrvexGlobal::velocityUnit, 0));
        binder->bindVelocity(value, min, max, nullptr);
        break;
    default:
        reportWarning("mapValueWithUnits", "Unsupported data Type_Xxxx data type.");
        // The binder has not been registered with addBinder yet, so it is deleted here and must
        // not be used by the caller.
        delete binder;
        return false;
    }
    // A location's range is its parent's length, a slider's span only: a part may lie beyond it.
    binder->setRefusesOutsideRange(key != QLatin1String("Xb"));
    // Registration comes after the widgets, unit, value and range are set, so a half-configured
    // binder never joins the editor's list.
    addBinder(binder, &CComponentEditor::componentChanged);
    m_heldBack.nameElement(binder, key);
    return true;
}

// Binds each identity field that both the form and the part have. A missing one is passed over and
// the rest still go ahead, so the result is true in any case and does not show that every field
// was found.
bool CComponentEditor::mapPartID()
{
    for (const IdentityField &row : kIdentityFields) {
        auto *edit = find<QLineEdit>(row.edit);
        auto *value = elementOf<QString>(m_part, row.element);
        if (!edit || !value) {
            if (row.missing)
                reportWarning("mapPartID", row.missing);
            continue;
        }
        giveHelp(edit, row.toolTip, row.heading, row.page);
        UIDataMapBase *binder = addBinder(new UIEditValue(this, QLatin1String(row.element), edit, value),
                                          &CComponentEditor::componentChanged);
        const QByteArray element(row.element);
        // The name gets nameChanged on top of componentChanged. The manufacturer, part number and
        // description binders are kept in members instead, so that other editor code can reach
        // them after this loop.
        if (element == "Name")
            connect(binder, &UIDataMapBase::valueChanged, this, &CComponentEditor::nameChanged);
        else if (element == "PartMfg")
            m_partMfgBinder = binder;
        else if (element == "PartNo")
            m_partNoBinder = binder;
        else if (element == "PartDesc")
            m_partDescBinder = binder;
    }
    return true;
}

bool CComponentEditor::mapFinshCode()
{
    auto *combo = find<QComboBox>("compFinishCodeCombo");
    auto *value = elementOf<int32_t>(m_part, "FinishCode");
    if (!combo || !value) {
        reportWarning("mapFinshCode", "compFinishCodeCombo not found!");
        return true;
    }
    auto *binder = new UIComboBoxValue(this, QStringLiteral("FinishCode"), combo, value);
    // The position in this array is the number stored in FinishCode: Polished is 0, Gloss 1, Matt
    // 2 and Unfinished 3. Reordering the list would give stored parts another finish, and a new
    // entry also needs the loop limit raised.
    const char *const finishes[] = {"Polished", "Gloss", "Matt", "Unfinished"};
    for (int code = 0; code < 4; ++code)
        binder->addIntItem(translated(finishes[code]), code);
    addBinder(binder, &CComponentEditor::decorationChanged);
    return true;
}

bool CComponentEditor::mapMassData()
{
    auto *check = find<QCheckBox>("compUseKnownCGCheck");
    auto *useKnown = elementOf<bool>(m_part, "UseKnownCG");
    if (check && useKnown) {
        giveHelp(check, "Enable mass override for this component.", "Enable mass override",
                 "Orvex calculates the mass and CG of every component from its materials and dimensions. The "
                 "override replaces them with the values below, typically for manufactured parts.");
        UIDataMapBase *binder = addBinder(new UICheckBoxValue(this, QStringLiteral("UseKnownCG"), check, useKnown),
                                          &CComponentEditor::componentChanged);
        // The extra connection switches the override notice on or off as soon as the box changes,
        // besides the normal component update.
        connect(binder, &UIDataMapBase::valueChanged, this, &CComponentEditor::setUIFeedback);
    } else {
        reportWarning("mapMassData", "compUseKnownCGCheck check box not found.");
    }
    // True means the CalcMass binder was the last one added, which is why it can be taken from the
    // end of m_binders. Adding another binder between the call and that line would store the wrong
    // one.
    if (mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("CalcMass"), 0, 1000000, false))
        m_calcMassBinder = m_binders.last();
    if (mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("KnownMass"), 0, 1000000, false))
        giveHelp(find<QLineEdit>("compKnownMassEdit"), "Override mass.", "Mass", "The measured mass of the component.");
    if (mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("KnownCG"), 0, 1000000, false))
        giveHelp(find<QLineEdit>("compKnownCGEdit"), "Override CG", "CG",
                 "The measured CG, measured from the front of the component.");
    return true;
}

// Binds the colour buttons, intensities, colour model boxes and opacity. Each table row is handled
// alone: a missing widget or element is reported and the next row is tried. Opacity comes last
// because its check ends the method.
bool CComponentEditor::mapColorData()
{
    m_colorPage = find<QWidget>("color");
    for (const ColorButtonField &row : kColorButtons) {
        auto *button = find<StyledButton>(row.button);
        auto *value = elementOf<QzanColor>(m_part, row.element);
        if (!button || !value) {
            reportWarning("mapColorData", row.missing);
            continue;
        }
        giveHelp(button, row.toolTip, row.heading, row.page);
        addBinder(new UIStyleButton(this, QLatin1String(row.element), button, value),
                  &CComponentEditor::decorationChanged);
    }
    for (const ColorButtonField &row : kIntensityEdits) {
        auto *edit = find<QLineEdit>(row.button);
        auto *value = elementOf<double>(m_part, row.element);
        if (!edit || !value) {
            reportWarning("mapColorData", row.missing);
            continue;
        }
        giveHelp(edit, row.toolTip, row.heading, row.page);
        addBinder(new UIEditValue(this, QLatin1String(row.element), edit, value), &CComponentEditor::decorationChanged);
    }
    for (const ColorButtonField &row : kColorModelChecks) {
        auto *check = find<QCheckBox>(row.button);
        auto *value = elementOf<bool>(m_part, row.element);
        if (!check || !value) {
            reportWarning("mapColorData", row.missing);
            continue;
        }
        giveHelp(check, row.toolTip, row.heading, row.page);
        UIDataMapBase *binder = addBinder(new UICheckBoxValue(this, QLatin1String(row.element), check, value),
                                          &CComponentEditor::decorationChanged);
        // These two boxes decide which other colour controls may be used, so setUIFeedback has to
        // run again after each change.
        connect(binder, &UIDataMapBase::valueChanged, this, &CComponentEditor::setUIFeedback);
    }

    auto *label = find<QLabel>("compOpacityLabel");
    auto *edit = find<QLineEdit>("compOpacityEdit");
    auto *slider = find<QSlider>("compOpacitySlider");
    auto *opacity = elementOf<double>(m_part, "Opacity");
    if (!edit || !opacity) {
        reportWarning("mapColorData", "compOpacity - Not found!");
        return true;
    }
    auto *typed = new UIEditValue(this, QStringLiteral("Opacity"), edit, opacity);
    typed->acceptOpacities();
    // The slider binder needs both the label and the slider. A form that lacks either still gets
    // the typed binder on its own, so opacity can be entered as text.
    if (label && slider) {
        giveHelp(edit, "Opacity setting.", "Opacity",
                 "The degree to which light passes through the component: 1.0 is opaque, 0.0 fully transparent.");
        giveHelp(slider, "Opacity setting control.", "Opacity control", "Slide right for a more opaque component.");
        auto *levels = new UIValueWithUnits(this, QStringLiteral("OpacityLevel"));
        levels->setWidgets(label, edit, nullptr, slider);
        // Bound to the same double as the typed binder, so the slider and the text are two ways
        // into one value.
        levels->bindPlainValue(opacity);
        // Both binders write the field, in one form: neither takes the other's text for a typed one.
        levels->setDecimals(typed->decimals());
        addBinder(levels, &CComponentEditor::decorationChanged);
    }
    addBinder(typed, &CComponentEditor::decorationChanged);
    return true;
}

// Binds the texture page straight to the fields inside the part's QzanTexture, so the binders hold
// addresses into that object, which must outlive them. A part without a Texture element ends the
// method early with true, and nothing below is bound.
bool CComponentEditor::mapTextureData()
{
    m_texturePage = find<QWidget>("texture");
    auto *texture = elementOf<QzanTexture>(m_part, "Texture");
    if (!texture)
        return true;
    if (auto *fileEdit = find<QLineEdit>("compTextureFileEdit")) {
        // Kept in a member because textureBrowse changes the file behind the field's back and then
        // has to refresh it.
        m_textureFileBinder = addBinder(new UIEditValue(this, QStringLiteral("TextureFile"), fileEdit,
                                                        texture->fileAddress()),
                                        &CComponentEditor::componentChanged);
        // The lambda captures the texture's address. Passing this as the context object ends the
        // connection when the editor is destroyed.
        connect(m_textureFileBinder, &UIDataMapBase::valueChanged, this, [texture] { texture->detectImageType(); });
    } else {
        reportWarning("mapTextureData", "compTextureFileEdit not found!");
    }
    if (auto *browse = find<QPushButton>("compTextureBrowse"))
        connect(browse, &QPushButton::clicked, this, &CComponentEditor::textureBrowse);
    else
        reportWarning("mapTextureData", "compTextureBrowse not found!");

    for (const TexturePair &row : kTexturePairs) {
        auto *edit = find<QLineEdit>(row.edit);
        auto *slider = find<QSlider>(row.slider);
        if (!edit || !slider) {
            // A form may leave a pair out; half of the origin pair is a fault of the form.
            if ((edit || slider) && QByteArray(row.binder) == "OriginX")
                reportWarning("mapTextureData", "compTextureoriginXEdit not found!");
            continue;
        }
        // Position is tested first, then scale, and origin is what remains. The ScaleY row, with
        // axis 1, position false and scale true, gives &texture->scale[1]; OriginX, with axis 0
        // and both flags false, gives &texture->origin[0].
        double *value = row.position ? &texture->position[row.axis]
                                     : row.scale ? &texture->scale[row.axis] : &texture->origin[row.axis];
        giveHelp(edit, row.editTip, row.editHeading,
                 row.position ? "An optional adjustment of the map along this axis."
                              : "The centre of the map along this axis: 0.5 is the centre, 0.0 and 1.0 the edges.");
        giveHelp(slider, row.sliderTip, row.sliderHeading, "Slide right to change the value along this axis.");
        auto *binder = new UIValueWithUnits(this, QLatin1String(row.binder));
        binder->setWidgets(nullptr, edit, nullptr, slider);
        binder->bindPlainValue(value);
        addBinder(binder, &CComponentEditor::decorationChanged);
    }

    auto *rotate = find<QLineEdit>("compTextureImgRotate");
    auto *rotateSlider = find<QSlider>("compTextureImgRotateSlider");
    if (rotate && rotateSlider) {
        auto *binder = new UIValueWithUnits(this, QStringLiteral("Rotate"));
        binder->setWidgets(nullptr, rotate, nullptr, rotateSlider);
        binder->bindDoubleRange(UnitKind::Angle, &texture->rotate, 0, 0, 360, nullptr);
        addBinder(binder, &CComponentEditor::decorationChanged);
    }

    for (const TextureCheck &row : kTextureChecks) {
        if (auto *check = find<QCheckBox>(row.box)) {
            giveHelp(check, row.toolTip, row.heading, row.page);
            addBinder(new UICheckBoxValue(this, QLatin1String(row.binder), check, &(texture->*row.flag)),
                      &CComponentEditor::decorationChanged);
        }
    }
    auto *hidden = find<QCheckBox>("compHidden");
    auto *removed = elementOf<bool>(m_part, "Removed");
    // Ticking the box sets Removed, so a checked box means hidden. It reports through
    // componentChanged, while the texture boxes above use decorationChanged.
    if (hidden && removed) {
        giveHelp(hidden, "show/hide", "It will decide Object is shown or hidden",
                 "A hidden component is not drawn.");
        addBinder(new UICheckBoxValue(this, QStringLiteral("show/hide"), hidden, removed),
                  &CComponentEditor::componentChanged);
    }

    if (auto *zLabel = find<QLabel>("compTextureZLabel"))
        zLabel->hide();
    // The third component of each array is not offered to the user. Its edit is hidden but still
    // bound, so the value goes through the same load and store as the visible ones.
    const struct
    {
        const char *edit;
        const char *binder;
        double *value;
    } zValues[] = {{"compTextureOriginZEdit", "OriginZ", &texture->origin[2]},
                   {"compTexturePositionZEdit", "PositionZ", &texture->position[2]},
                   {"compTextureScaleZEdit", "ScaleZ", &texture->scale[2]}};
    for (const auto &row : zValues) {
        if (auto *edit = find<QLineEdit>(row.edit)) {
            edit->hide();
            addBinder(new UIEditValue(this, QLatin1String(row.binder), edit, row.value),
                      &CComponentEditor::decorationChanged);
        }
    }
    return true;
}

bool CComponentEditor::mapMaterial()
{
    auto *combo = find<QComboBox>("compMaterialCombo");
    auto *material = elementOf<QString>(m_part, "Material");
    if (!combo || !material)
        return true;
    // A "Custom" material shows as the empty entry; nothing is written until the user chooses.
    auto *binder = new MaterialComboValue(this, QStringLiteral("Material"), combo, material);
    // Set before addBinder, so the "Custom" test already works if registering the binder leads to
    // a first load.
    binder->m_material = material;
    addBinder(binder, &CComponentEditor::handleMaterialChange);
    fillMaterialCombo(binder, m_part->partsDatabaseKind(), false);
    // A material the database does not list stays selectable, so that OK keeps it.
    if (!material->isEmpty() && *material != QLatin1String("Custom") && WholeText::findText(*combo, *material) < 0)
        binder->addIntItem(*material, -1);
    return true;
}

bool CComponentEditor::fillMaterialCombo(UIComboBoxValue *binder, int kind, bool withNew)
{
    return fillMaterialList(binder, kind, withNew, false);
}

bool CComponentEditor::fillMaterialNames(UIComboBoxValue *binder, int kind)
{
    return fillMaterialList(binder, kind, false, true);
}

// Rebuilds the list with a blank entry first, which MaterialComboValue relies on. With byName the
// entries carry the name itself, otherwise the database record number. Scanned records are above
// 0, which leaves -1 free for the blank entry and 0 for "*New*".
bool CComponentEditor::fillMaterialList(UIComboBoxValue *binder, int kind, bool withNew, bool byName)
{
    if (!binder)
        return false;
    binder->clearItems();
    byName ? binder->addStringItem(QString(), QString()) : binder->addIntItem(QString(), -1);
    if (withNew)
        binder->addIntItem(translated("*New*"), 0);
    if (!theOrvexGlobal)
        return true;
    CMaterialDatabase &materials = theOrvexGlobal->materialDatabase;
    // A database without a file name, or one that does not open, is not an error here: the combo
    // keeps its blank entry, and "*New*" if asked for, and the result is still true.
    if (!materials.hasFileName() || !materials.open(true))
        return true;
    QString name;
    // The scan ends at the first record number that is not positive. The continue below still
    // reaches nextMatch, so one record with an unreadable name is left out without stopping the
    // list.
    for (int record = materials.beginScan(kind, false); record > 0; record = materials.nextMatch()) {
        if (!materials.fieldText(CMaterialDatabase::NameField, name))
            continue;
        byName ? binder->addStringItem(name, name) : binder->addIntItem(name, record);
    }
    materials.close();
    return true;
}

bool CComponentEditor::mapLocationMode()
{
    // The mode the part had when the form was set up, kept apart from the bound mode that the
    // combo changes.
    m_openingLocationMode = m_part ? m_part->locationMode() : 0;
    auto *combo = find<QComboBox>("compLocationModeCombo");
    if (!combo)
        return true;
    // The combo writes to m_boundLocationMode and not to the part. Changing the part's mode
    // directly would skip the conversion of its location, which handleLocationModeChanges asks
    // for.
    auto *binder = new UIComboBoxValue(this, QStringLiteral("LocationMode"), combo, &m_boundLocationMode);
    binder->addIntItem(translated("From the front of the owning part."), LocationMode::FromParentFront);
    binder->addIntItem(translated("From the base of the owning part."), LocationMode::FromParentBase);
    binder->addIntItem(translated("From the nose tip."), LocationMode::FromNoseTip);
    addBinder(binder, &CComponentEditor::handleLocationModeChanges);
    return true;
}

// The order matters. Values still in the form are stored first, so the part converts the location
// as currently entered; the mode is then changed with the position kept; and loadValues shows the
// converted number. Loading before storing would lose what was typed.
void CComponentEditor::handleLocationModeChanges()
{
    storeValues();
    if (m_part)
        m_part->setLocationModeKeepingPosition(m_boundLocationMode, true);
    loadValues();
    componentChanged();
}

void CComponentEditor::handleMaterialChange()
{
    // The order of the tests matters: lookUpMaterial runs whenever there is a part, and the
    // knownDimType test only decides whether the form is loaded again. Put the other way round,
    // parts with KnownDimType::None would not be looked up at all.
    if (m_part && m_part->lookUpMaterial() && m_part->knownDimType() != KnownDimType::None)
        loadValues();
    componentChanged();
}

// Handler for finish, colour, opacity and most texture settings. Fields that go beyond appearance,
// such as mass and name, are connected to componentChanged instead.
void CComponentEditor::decorationChanged()
{
    forceRefresh(3);
}

void CComponentEditor::massChanged()
{
    forceRefresh(0x0FFFFFFF);
}

void CComponentEditor::nameChanged()
{
    emit refreshName();
}

// Brings the notice and the enabled state of the colour controls into line with the part. It reads
// the part and not the check boxes, so a changed box must have been stored before this runs.
// Controls a form does not have are passed over.
void CComponentEditor::setUIFeedback()
{
    if (!m_part)
        return;
    // With the override off the text is set to empty, which clears an earlier notice.
    if (auto *notice = find<QLabel>("massOverrideNotice"))
        notice->setText(shownText(m_part->useKnownCG() ? translated("NOTE: Mass override is ON.") : QString(),
                                  TextKind::Written, ShownLength::Line));
    else
        reportWarning("setUIFeedback", "massOverrideNotice not found!");
    const bool simple = m_part->simpleColorModel();
    // Ambient and specular colours can be chosen only with both options off. If the simple model
    // is off and the single colour is on, those two buttons are disabled while the intensity edits
    // stay usable. With the simple model on, the edits and the single colour box are disabled too.
    const bool ownColors = !simple && !m_part->useSingleColor();
    for (const char *name : {"compAmbientColorBtn", "compSpecularColorBtn"}) {
        if (auto *button = find<StyledButton>(name))
            button->setEnabled(ownColors);
    }
    for (const char *name : {"compDiffuseEdit", "compAmbientEdit", "compSpecularEdit", "compSpecularPowerEdit"}) {
        if (auto *edit = find<QLineEdit>(name))
            edit->setEnabled(!simple);
    }
    if (auto *single = find<QCheckBox>("compUseSingleColor"))
        single->setEnabled(!simple);
}

// Lets the user pick an image, starting in the folder used last. Cancelling gives an empty path
// and leaves the part, the field and the remembered folder as they were.
void CComponentEditor::textureBrowse()
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    QString folder;
    if (settings) {
        // The resolved data folder is only the default, for when no LastTexturePath has been
        // saved. Without settings the folder stays empty and the dialog gets no starting place.
        QString dataFolder = QStringLiteral("./");
        theOrvexGlobal->resolveDataPath(dataFolder);
        settings->getString(QStringLiteral("UI"), QStringLiteral("LastTexturePath"), dataFolder, folder);
    }
    const QString path = QzanPromptService::current()->openFileName(
        nullptr, translated("Select a texture file."), folder,
        translated("Image files(*.png *.PNG *.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)"));
    auto *texture = elementOf<QzanTexture>(m_part, "Texture");
    if (path.isEmpty() || !texture)
        return;
    texture->setFile(path);
    // The file was set directly in the texture, so the field still shows the old name until it is
    // refreshed. The pointer is null when the form has no file edit.
    if (m_textureFileBinder)
        m_textureFileBinder->Value_to_GUI();
    // Keeps the folder without the closing slash: for "/art/wood.png" the last slash is at 4, so
    // "/art" is saved. A path without a slash leaves the earlier folder in place.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && settings)
        settings->setString(QStringLiteral("UI"), QStringLiteral("LastTexturePath"), path.left(slash));
    componentChanged();
    tellWhereTheTextureIsLookedFor(path);
}

// Speaks up only when the file that will be drawn is not the one just chosen. With "wood.png"
// picked from a folder that is not searched, the user learns either that nothing is drawn or that
// another "wood.png" is used in its place.
void CComponentEditor::tellWhereTheTextureIsLookedFor(const QString &chosen) const
{
    // Only the chosen file's name is kept: a file of that name is looked for in the texture folders.
    const QStringList looked = m_part ? m_part->textureCandidates() : QStringList();
    QString found;
    // The empty test must stay first: a null part gives an empty list, so m_part is not used after
    // it. Canonical paths are compared so that links and ".." do not make one file look like two.
    if (looked.isEmpty()
        || (m_part->findTextureFile(found)
            && QFileInfo(found).canonicalFilePath() == QFileInfo(chosen).canonicalFilePath()))
        return;
    // An empty found means no file of that name turned up, and the text lists where it was looked
    // for. Otherwise it names the file that takes precedence over the chosen one.
    const QString text = found.isEmpty()
                             ? translated("The texture %1 is not drawn: %2.")
                                   .arg(chosen, PartTexture::notInTextureFoldersText(looked))
                             : translated("The texture drawn is %1, the first file of that name beside the design "
                                          "or in the folders \"textures\" and \"media\"; %2 is not read.")
                                   .arg(found, chosen);
    QzanPromptService::current()->message(m_dialog, QzanPromptService::Information, translated("Orvex"), text);
}
