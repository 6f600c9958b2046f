/*
 * Owns the camera dialog and links its fields to a camera record through a list of binders.
 * bindValues fills the list once; after that updateDialog carries the record's values to the
 * widgets and readDialog carries them back. A separate flag decides whether the advanced pages
 * show, and setUIFeedback applies it to the window. The dialog is held by a QPointer, so the
 * methods that use it after hide has deleted it find null.
 */
#include "view3d/CameraController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitKind.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "view3d/CameraDlg.h"
#include "view3d/CameraViewState.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr double kLengthMaximumMm = 1000000;
constexpr double kAngleLimitDegrees = 180;

} // namespace

CameraController::CameraController(QWidget *dialogParent, const char *name, bool modal)
    : m_dialog(new CameraDlg(dialogParent, name, modal))
{
    // reject only hides the dialog, which can then be shown again, whereas hide() of this class
    // deletes it.
    connect(m_dialog->closeButton, &QPushButton::clicked, m_dialog.data(), &QDialog::reject);
    connect(m_dialog->advancedMode, &QPushButton::clicked, this, &CameraController::toggleAdvancedMode);
}

CameraController::~CameraController()
{
    // The pointer is already null if hide or the dialog's parent has deleted the dialog, and
    // deleting null does nothing.
    delete m_dialog.data();
}

void CameraController::resetAdvancedMode()
{
    m_advanced = false;
    setUIFeedback();
}

void CameraController::toggleAdvancedMode()
{
    m_advanced = !m_advanced;
    setUIFeedback();
}

void CameraController::setUIFeedback()
{
    if (!m_dialog)
        return;
    m_dialog->extensionTab->setVisible(m_advanced);
    m_dialog->adjustSize();
    // A size of 0 by 0 is raised to the window's minimum, so the window shrinks when the pages
    // have been hidden.
    m_dialog->resize(0, 0);
    m_dialog->updateGeometry();
    m_dialog->advancedMode->setText(m_advanced ? tr("Advanced <<") : tr("Advanced >>"));
}

void CameraController::updateDialog()
{
    valueToGuiAll(m_binders);
}

bool CameraController::readDialog()
{
    guiToValueAll(m_binders);
    return !refusesTypedTexts(m_dialog, m_dialog ? m_dialog->windowTitle() : QString(), m_binders);
}

void CameraController::bindValues(CameraViewState &state)
{
    // The binders are given addresses inside the first record. A later call with another record
    // does not move them, so the first one must stay in place for as long as the fields are read
    // or refreshed.
    if (!m_binders.isEmpty() || !m_dialog)
        return;
    // Read once, at binding: a later change of the user's length unit does not reach these fields
    // through this method.
    const int lengthUnit = theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch;
    const char *const axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        const QString axis = QLatin1String(axes[i]);
        // For i = 0 the field is positionX, and createBinder looks up positionXLabel,
        // positionXEdit and positionXUnits. These names must match the form's object names.
        bindLength(qPrintable("position" + axis), "position" + axis, &state.position[i], lengthUnit);
    }
    for (int i = 0; i < 3; ++i) {
        const QString axis = QLatin1String(axes[i]);
        bindLength(qPrintable("focalpoint" + axis), "focalpoint" + axis, &state.focalPoint[i], lengthUnit);
    }
    // A direction and a factor: plain numbers, whatever the user's length unit.
    for (int i = 0; i < 3; ++i)
        bindPlain("viewup", QStringLiteral("viewup") + QLatin1String(axes[i]), &state.viewUp[i]);
    bindAngle("roll", QStringLiteral("roll"), &state.roll);
    bindLength("distance", QStringLiteral("distance"), &state.distance, lengthUnit);
    bindPlain("dDolly", QStringLiteral("relDolly"), &state.dollyStep);
    bindAngle("dRoll", QStringLiteral("relRoll"), &state.rollStep);
    bindAngle("dAzimuth", QStringLiteral("relAzimuth"), &state.azimuthStep);
    bindAngle("dElevation", QStringLiteral("relElevation"), &state.elevationStep);
}

UIValueWithUnits *CameraController::createBinder(const char *name, const QString &field)
{
    // The binder is a child of this controller and is deleted with it.
    auto *binder = new UIValueWithUnits(this, QString::fromLatin1(name));
    binder->setObjectName(QString::fromLatin1(name));
    binder->setWidgets(m_dialog->findChild<QWidget *>(field + QLatin1String("Label")),
                       m_dialog->findChild<QLineEdit *>(field + QLatin1String("Edit")),
                       m_dialog->findChild<QComboBox *>(field + QLatin1String("Units")), nullptr);
    m_binders << binder;
    return binder;
}

void CameraController::bindLength(const char *name, const QString &field, double *mm, int lengthUnit)
{
    UIValueWithUnits *binder = createBinder(name, field);
    binder->setDisplayUnits(lengthUnit);
    binder->bindLength(mm, 0, kLengthMaximumMm, nullptr);
}

void CameraController::bindAngle(const char *name, const QString &field, double *degrees)
{
    // The record holds degrees and the field shows degrees, with limits of -180 and 180.
    UIValueWithUnits *binder = createBinder(name, field);
    binder->setDisplayUnits(AngleUnit::Degree);
    binder->bindDoubleRange(UnitKind::Angle, degrees, AngleUnit::Degree, -kAngleLimitDegrees, kAngleLimitDegrees,
                            nullptr);
}

void CameraController::bindPlain(const char *name, const QString &field, double *value)
{
    createBinder(name, field)->bindPlainValue(value);
    // A plain number has no unit to choose.
    if (auto *units = m_dialog->findChild<QComboBox *>(field + QLatin1String("Units")))
        units->hide();
}

void CameraController::show()
{
    if (m_dialog)
        m_dialog->show();
}

void CameraController::hide()
{
    if (!m_dialog)
        return;
    m_dialog->hide();
    delete m_dialog.data();
}

int CameraController::exec()
{
    // Once the dialog is deleted, the caller gets the same answer as for a cancel.
    return m_dialog ? m_dialog->exec() : QDialog::Rejected;
}

CameraDlg *CameraController::dialog() const
{
    return m_dialog;
}
