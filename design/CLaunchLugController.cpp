/*
 * Builds the launch lug form and binds sizes under the prefix "lug" and position under "comp". The
 * base editor must know the form before its own buildDialog runs, and the refresh comes last, once
 * every binder exists.
 */
#include "design/CLaunchLugController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CLaunchLug.h"
#include "editors/CLaunchLugEditor.h"

namespace {

constexpr double kLugMaxDiameterMm = 12 * 25.4;
constexpr double kMaxInnerDiameterMm = 12.8 * 25.4;
constexpr double kLugMaxLengthMm = 60 * 25.4;
// Radians: about -179.99 degrees, so the range covers the full turn without offering both ends as
// separate angles.
constexpr double kLugMinRadialAngle = -3.1414182070700005; // just short of -180 degrees
constexpr double kLugMaxRadialAngle = 3.14159274;

} // namespace

CLaunchLugController::CLaunchLugController(CLaunchLug *lug)
    : CComponentEditor(lug, QStringLiteral("CLaunchLug"))
{
    setHelpTopic("Design_LaunchLug");
}

CLaunchLugController::~CLaunchLugController()
{
    // Views are released before the form is deleted, not after.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CLaunchLugController::buildDialog(QWidget *parent)
{
    m_form = new CLaunchLugEditor(parent, "CLaunchLug", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    const QString lug = QStringLiteral("lug");
    mapValueWithUnits(lug, QStringLiteral("OD"), 0, kLugMaxDiameterMm, false);
    mapValueWithUnits(lug, QStringLiteral("ID"), 0, kMaxInnerDiameterMm, false);
    mapValueWithUnits(lug, QStringLiteral("Len"), 0, kLugMaxLengthMm, false);
    const QString comp = QStringLiteral("comp");
    // The upper limit comes from the parent's length, with 1524 mm passed along for parentLengthMm
    // to use.
    mapValueWithUnits(comp, QStringLiteral("Xb"), 0, parentLengthMm(false, kLugMaxLengthMm), false);
    mapValueWithUnits(comp, QStringLiteral("RadialAngle"), kLugMinRadialAngle, kLugMaxRadialAngle, false);
    handleRefresh(OX::Refresh_All);
    return true;
}
