/*
 * Edits one light through a modal form whose binders point straight into the light's members. run
 * builds the dialog and the binders, saves the original values, loads the widgets and then blocks
 * in exec. OK goes through saveChanges, which writes the widgets' values to the light and closes
 * unless a typed text is refused; any other ending restores the saved values. The order of save,
 * load and exec matters, because the light itself is the working copy. Ticking a use-parent box
 * runs useParentValueChanged, which enables or disables the value widgets from the light's flags.
 */
#include "view3d/QzanLightEditController.h"

#include "foundation/UnitConversion.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightDialogs.h"

namespace {

// Millimetres, the unit the light stores, so the limit is one kilometre whatever unit the box
// shows.
constexpr double kLengthMaximumMm = 1000000;

// The binders' constructors take a name but do not apply it.
template <typename Binder>
Binder *named(Binder *binder, const char *name)
{
    binder->setObjectName(QLatin1String(name));
    // Handing back the concrete type lets the call wrap a new expression and still reach members
    // such as addIntItem or setWidgets.
    return binder;
}
// Radians, slightly above pi: 180 degrees converts to about 3.14159265, which still fits under the
// limit.
constexpr double kConeAngleMaximum = 3.14159274;

// A combo box bound to a keyword attribute of the light (type, positional) through its value code.
class KeywordComboValue : public UIComboBoxValue
{
public:
    // The base receives the address of m_code before m_code is initialised, so nothing may read
    // through that pointer until this constructor has finished.
    KeywordComboValue(QWidget *parent, const QString &name, QComboBox *box, QzanBaseEnumAttribute *attribute)
        : UIComboBoxValue(parent, name, box, &m_code), m_attribute(attribute), m_code(attribute->enumValue())
    {
    }
    bool Value_to_GUI() override
    {
        // The attribute may have changed since the last sync, so its code is fetched before the
        // base shows it.
        m_code = m_attribute->enumValue();
        return UIComboBoxValue::Value_to_GUI();
    }
    bool GUI_to_Value() override
    {
        // Here the order is reversed: the base first puts the chosen code into m_code, then the
        // attribute takes it, whatever the base returned.
        const bool taken = UIComboBoxValue::GUI_to_Value();
        m_attribute->setEnumValue(m_code);
        return taken;
    }
    void saveOriginalValue() override
    {
        // Without this the base would save an outdated m_code, and a later restore would bring
        // back the wrong keyword.
        m_code = m_attribute->enumValue();
        UIComboBoxValue::saveOriginalValue();
    }
    void restoreOriginalValue() override
    {
        UIComboBoxValue::restoreOriginalValue();
        m_attribute->setEnumValue(m_code);
    }

private:
    QzanBaseEnumAttribute *m_attribute;
    // Integer copy of the attribute's value for the base class to work on; the overrides above
    // keep the two in step.
    int m_code;
};

// The use-parent boxes, the flags they set and the value widgets those flags disable.
struct UseParentRow
{
    const char *box;
    bool (QzanLight::*flag)() const;
    const char *valueWidget;
};
// Box and widget names must match the object names in the form, since they are looked up as text.
// Name and control point have no row because a light has no use-parent flag for them.
const UseParentRow kUseParentRows[] = {
    {"useParentSwitchCheck", &QzanLight::useParentSwitch, "switchCheck"},
    {"useParentFxCheck", &QzanLight::useParentFx, "fxEdit"},
    {"useParentFyCheck", &QzanLight::useParentFy, "fyEdit"},
    {"useParentFzCheck", &QzanLight::useParentFz, "fzEdit"},
    {"useParentPxCheck", &QzanLight::useParentPx, "pxEdit"},
    {"useParentPyCheck", &QzanLight::useParentPy, "pyEdit"},
    {"useParentPzCheck", &QzanLight::useParentPz, "pzEdit"},
    {"useParentConeAngleCheck", &QzanLight::useParentConeAngle, "coneAngleEdit"},
    {"useParentColorCheck", &QzanLight::useParentColor, "colorButton"},
    {"useParentIntensityCheck", &QzanLight::useParentIntensity, "intensityEdit"},
    {"useParentPositionalCheck", &QzanLight::useParentPositional, "positionalCombo"},
    {"useParentLightTypeCheck", &QzanLight::useParentType, "typeCombo"},
};

} // namespace

// A null light returns 0, the same as Cancel, before any member changes.
int QzanLightEditController::run(QWidget *parent, QzanLight *light)
{
    if (!light)
        return 0;
    m_dialog = new QzanLightEditDlg(parent, "ledlg", true);
    // The buttons lead to the controller's slots and not to accept or reject, so saveChanges can
    // keep the dialog open; the two close signals end it.
    connect(m_dialog->buttonOk, &QPushButton::clicked, this, &QzanLightEditController::saveChanges);
    connect(m_dialog->buttonCancel, &QPushButton::clicked, this, &QzanLightEditController::discardChanges);
    connect(this, &QzanLightEditController::closeAccept, m_dialog.data(), &QDialog::accept);
    connect(this, &QzanLightEditController::closeReject, m_dialog.data(), &QDialog::reject);
    m_light = light;
    const bool topLevel = !light->parentLight();
    createBinders();
    // Saved before the widgets are loaded or touched, so a restore gives the light as it was on
    // entry.
    saveOriginalValuesAll(m_binders);
    valueToGuiAll(m_binders);
    if (topLevel) {
        // A top-level light has nothing to inherit from. The lookup result is used directly, so
        // each box named in the table has to exist in the form.
        for (const UseParentRow &row : kUseParentRows)
            m_dialog->findChild<QWidget *>(QLatin1String(row.box))->hide();
    }
    // Sets the starting enabled state, which must not depend on a box happening to report a change
    // while loading.
    useParentValueChanged();
    const int result = m_dialog->exec();
    // Escape and the window's close button end like Cancel.
    if (result != QDialog::Accepted)
        restoreOriginalValuesAll(m_binders);
    // Deleting the dialog clears the QPointer, so dialog() gives null again and
    // useParentValueChanged returns early.
    delete m_dialog.data();
    return result;
}

void QzanLightEditController::createBinders()
{
    // Binders of an earlier run point into that run's light and dialog, so they go before new ones
    // are made.
    qDeleteAll(m_binders);
    m_binders.clear();
    QzanLight &light = *m_light;
    Ui_QzanLightEditDlg_gui &form = *m_dialog;
    // elementAddress returns void *, so the compiler cannot check the casts below: each must name
    // the type of the member behind its element index.
    const auto address = [&light](int element) { return light.elementAddress(element); };
    m_binders << named(new UICheckBoxValue(this, QString(), form.controlPointCheck,
                                           static_cast<bool *>(address(QzanLight::ElementControlPoint))),
                       "ctlpt");
    m_binders << named(new UIEditValue(this, QString(), form.nameEdit,
                                       static_cast<QString *>(address(QzanLight::ElementName))),
                       "name");
    m_binders << named(new UICheckBoxValue(this, QString(), form.switchCheck,
                                           static_cast<bool *>(address(QzanLight::ElementSwitch))),
                       "sw");
    addFlagBinder("swp", "useParentSwitchCheck", QzanLight::ElementUseParentSwitch);
    addLengthBinder("fx", "fx", QzanLight::ElementFx);
    addFlagBinder("fxp", "useParentFxCheck", QzanLight::ElementUseParentFx);
    addLengthBinder("fy", "fy", QzanLight::ElementFy);
    addFlagBinder("fyp", "useParentFyCheck", QzanLight::ElementUseParentFy);
    addLengthBinder("fz", "fz", QzanLight::ElementFz);
    addFlagBinder("fzp", "useParentFzCheck", QzanLight::ElementUseParentFz);
    addLengthBinder("px", "px", QzanLight::ElementPx);
    addFlagBinder("pxp", "useParentPxCheck", QzanLight::ElementUseParentPx);
    addLengthBinder("py", "py", QzanLight::ElementPy);
    addFlagBinder("pyp", "useParentPyCheck", QzanLight::ElementUseParentPy);
    addLengthBinder("pz", "pz", QzanLight::ElementPz);
    addFlagBinder("pzp", "useParentPzCheck", QzanLight::ElementUseParentPz);

    auto *type = named(new KeywordComboValue(this, QString(), form.typeCombo,
                                             static_cast<QzanBaseEnumAttribute *>(address(QzanLight::ElementType))),
                       "type");
    // Items carry the keyword's code, not their position: the first entry, index 0, stands for
    // Camera, which is 2. Entries can be reordered without changing what is stored.
    type->addIntItem(tr("Camera tracking"), QzanLight_type::Camera);
    type->addIntItem(tr("Camera mounted"), QzanLight_type::Head);
    type->addIntItem(tr("Scene"), QzanLight_type::Scene);
    m_binders << type;
    addFlagBinder("typep", "useParentLightTypeCheck", QzanLight::ElementUseParentType);
    auto *positional = named(new KeywordComboValue(this, QString(), form.positionalCombo,
                                                   static_cast<QzanBaseEnumAttribute *>(
                                                       address(QzanLight::ElementPositional))),
                             "pos");
    positional->addIntItem(tr("Use spot light effects."), QzanLight_positional::On);
    positional->addIntItem(tr("Use area lighting effects."), QzanLight_positional::Off);
    m_binders << positional;
    addFlagBinder("posp", "useParentPositionalCheck", QzanLight::ElementUseParentPositional);

    auto *cone = named(new UIValueWithUnits(this, QString()), "ca");
    cone->setWidgets(form.coneAngleLabel, form.coneAngleEdit, form.coneAngleUnits, nullptr);
    cone->setWrapAround(true);
    // Affects the display; the bound member stays in radians, so the default of 0.52 appears as
    // about 29.8 degrees.
    cone->setDisplayUnits(AngleUnit::Degree);
    cone->bindAngle(static_cast<double *>(address(QzanLight::ElementConeAngle)), 0, kConeAngleMaximum, nullptr);
    m_binders << cone;
    addFlagBinder("cp", "useParentConeAngleCheck", QzanLight::ElementUseParentConeAngle);
    m_binders << named(new UIStyleButton(this, QString(), form.colorButton,
                                         static_cast<QzanColor *>(address(QzanLight::ElementColor))),
                       "rgb");
    addFlagBinder("rgpp", "useParentColorCheck", QzanLight::ElementUseParentColor);
    m_binders << named(new UIEditValue(this, QString(), form.intensityEdit,
                                       static_cast<double *>(address(QzanLight::ElementIntensity))),
                       "inten");
    addFlagBinder("intenp", "useParentIntensityCheck", QzanLight::ElementUseParentIntensity);
}

void QzanLightEditController::addFlagBinder(const char *name, const char *box, int element)
{
    auto *binder = named(new UICheckBoxValue(this, QString(), m_dialog->findChild<QCheckBox *>(QLatin1String(box)),
                                             static_cast<bool *>(m_light->elementAddress(element))),
                         name);
    // The slot reads the flag from the light and not from the box, so it relies on the binder
    // having stored the new state by then.
    connect(binder, &UIDataMapBase::valueChanged, this, &QzanLightEditController::useParentValueChanged);
    m_binders << binder;
}

void QzanLightEditController::addLengthBinder(const char *name, const char *field, int element)
{
    auto *binder = named(new UIValueWithUnits(this, QString()), name);
    const QString prefix = QLatin1String(field);
    // The field name is a prefix: "fx" finds fxLabel, fxEdit and fxUnits, so a new length needs
    // three widgets named this way.
    binder->setWidgets(m_dialog->findChild<QWidget *>(prefix + QLatin1String("Label")),
                       m_dialog->findChild<QLineEdit *>(prefix + QLatin1String("Edit")),
                       m_dialog->findChild<QComboBox *>(prefix + QLatin1String("Units")), nullptr);
    // The light keeps millimetres, so a stored 25.4 is shown as 1 inch.
    binder->setDisplayUnits(LengthUnit::Inch);
    binder->bindLength(static_cast<double *>(m_light->elementAddress(element)), 0, kLengthMaximumMm, nullptr);
    m_binders << binder;
}

void QzanLightEditController::saveChanges()
{
    guiToValueAll(m_binders);
    // Values are already in the light here. After a refusal the dialog stays open, and a later
    // Cancel still works because the originals from run are not saved anew.
    if (refusesTypedTexts(m_dialog, m_dialog ? m_dialog->windowTitle() : QString(), m_binders))
        return;
    emit closeAccept();
}

void QzanLightEditController::discardChanges()
{
    // On Cancel the restore happens here and again in run, which handles every result other than
    // Accepted alike.
    restoreOriginalValuesAll(m_binders);
    emit closeReject();
}

void QzanLightEditController::useParentValueChanged()
{
    if (!m_dialog || !m_light)
        return;
    // All rows are refreshed, so the slot need not know which box changed. With useParentFx set,
    // for example, fxEdit is disabled while its text stays.
    for (const UseParentRow &row : kUseParentRows) {
        if (QWidget *value = m_dialog->findChild<QWidget *>(QLatin1String(row.valueWidget)))
            value->setEnabled(!(m_light->*row.flag)());
    }
}

QzanLightEditDlg *QzanLightEditController::dialog() const
{
    // Null outside run, since the dialog lives for one run.
    return m_dialog;
}
