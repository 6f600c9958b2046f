/*
 * Handles the motor mount of a tube for the editor that holds it. The binders point straight at
 * the tube's own values, and the dialog's widgets are found by object name each time they are
 * needed. Ticking the mount box fits the motor diameter to the tube, and showMountWidgets then
 * decides what is visible. The loadout is kept apart from the bound values and goes back through
 * restoreLoadout.
 */
#include "design/CTubeMount.h"

#include "design/CComponentEditor.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CBodyTube.h"
#include "motors/CEngineSet.h"
#include "simsetup/engineSelector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDialog>
#include <QPushButton>

namespace {

constexpr double kMaxMotorDiameterMm = 120;

// Gives null without a dialog or when no child has this name and type, so callers that use the
// widget directly test it first.
template <class T> T *child(QDialog *dialog, const char *name)
{
    return dialog ? dialog->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

CTubeMount::CTubeMount(CComponentEditor &editor, CBodyTube *tube)
    : m_editor(editor)
    , m_tube(tube)
{
}

CTubeMount::~CTubeMount() = default;

UICheckBoxValue *CTubeMount::bindMountBox()
{
    // The element's address is cast without a check, so "IsMotorMount" has to stay a bool in the
    // tube, just as "MotorDia" below has to stay a double.
    auto *value = m_tube ? static_cast<bool *>(m_tube->elementAddress(m_tube->elementIndex("IsMotorMount"))) : nullptr;
    auto *binder = new UICheckBoxValue(&m_editor, QStringLiteral("IsMotorMount"),
                                       child<QCheckBox>(m_editor.dialog(), "bodyIsMotorMount"), value);
    m_editor.appendBinder(binder);
    return binder;
}

UIValueWithUnits *CTubeMount::bindMotorDiameter()
{
    QDialog *dialog = m_editor.dialog();
    m_diameterBinder = new UIValueWithUnits(&m_editor, QStringLiteral("MountDia"));
    m_diameterBinder->setWidgets(child<QLabel>(dialog, "bodyMotorDiaLabel"), child<QLineEdit>(dialog, "bodyMotorDiaEdit"),
                                 child<QComboBox>(dialog, "bodyMotorDiaUnits"), nullptr);
    m_diameterBinder->setDisplayUnits(LengthUnit::Millimeter);
    auto *value = m_tube ? static_cast<double *>(m_tube->elementAddress(m_tube->elementIndex("MotorDia"))) : nullptr;
    m_diameterBinder->bindLength(value, 0, kMaxMotorDiameterMm, nullptr);
    m_editor.appendBinder(m_diameterBinder);
    if (auto *edit = child<QLineEdit>(dialog, "bodyMotorDiaEdit"))
        edit->setEnabled(false);
    return m_diameterBinder;
}

void CTubeMount::showMountWidgets()
{
    QDialog *dialog = m_editor.dialog();
    const bool mount = m_tube && m_tube->isMotorMount();
    for (const char *name : {"bodyMotorDiaLabel", "bodyMotorDiaEdit", "bodyMotorDiaUnits", "bodyLoadEngine",
                             "bodyUnloadEngine"}) {
        if (auto *widget = child<QWidget>(dialog, name))
            widget->setVisible(mount);
    }
    if (auto *unload = child<QPushButton>(dialog, "bodyUnloadEngine"))
        unload->setEnabled(m_tube && m_tube->hasMotor());
}

void CTubeMount::mountStatusChanged()
{
    if (!m_tube || !m_tube->isMotorMount())
        return;
    // The form is stored first so that the fit works with the sizes now in it. Stored after the
    // fit, the old motor diameter in the form would replace the new one.
    m_editor.storeValues();
    m_tube->setMotorDia(m_tube->fittingMotorDiameter());
    m_editor.loadValues();
}

bool CTubeMount::loadEngine(QWidget *parent)
{
    engineSelector chooser;
    // Without a tube the test stops early and no selection is started.
    return m_tube && chooser.selectForMount(parent, m_tube);
}

bool CTubeMount::unloadEngine()
{
    // An empty mount has nothing to put aside: the cached loadout stays.
    if (!m_tube || !m_tube->hasMotor())
        return false;
    m_tube->unloadMotor(false);
    return true;
}

void CTubeMount::showChangedDiameter()
{
    // The remembered diameter starts at 0, so a mount with any other diameter is shown on the
    // first call. An exact comparison is enough, as the remembered number is a plain copy of an
    // earlier motorDia().
    if (!m_tube || !m_tube->isMotorMount() || m_tube->motorDia() == m_lastMotorDiameter)
        return;
    m_lastMotorDiameter = m_tube->motorDia();
    if (m_diameterBinder)
        m_diameterBinder->Value_to_GUI();
}

void CTubeMount::keepLoadout()
{
    if (m_tube)
        m_keptMotors.emplace(m_tube->motorLoadout());
}

void CTubeMount::restoreLoadout()
{
    // The kept loadout isn't used up, so it can be put back more than once. If none was kept, the
    // tube stays as it is.
    if (m_tube && m_keptMotors)
        m_tube->restoreMotorLoadout(*m_keptMotors);
}
