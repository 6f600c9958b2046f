/*
 * Builds the inside tube form and binds its fields to the tube's values. The form is created and
 * handed to the base editor first, the bindings follow, and one full refresh ends the build. Later
 * changes go through componentChanged to the shared tube code.
 */
#include "design/CInsideTubeController.h"

#include "appstate/OrvexRefresh.h"
#include "editors/CInsideTubeEditor.h"
#include "foundation/UnitConversion.h"
#include "model/CBodyTube.h"

namespace {

constexpr double kMaxDiameterMm = 24 * 25.4;
constexpr double kMaxLengthMm = 60 * 25.4;
constexpr int kTubeChanged = 0x49;
constexpr double kMinRadialAngle = -3.1414182070700005; // just short of -180 degrees
constexpr double kMaxRadialAngle = 3.14159274;

} // namespace

CInsideTubeController::CInsideTubeController(CBodyTube *tube)
    : CTubeEditor(tube, QStringLiteral("CInsideTube"))
{
    setHelpTopic("Design_InsideTube");
}

CInsideTubeController::~CInsideTubeController()
{
    // The views go while the form still exists; the pointer is cleared before the base destructors
    // run.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CInsideTubeController::buildDialog(QWidget *parent)
{
    m_form = new CInsideTubeEditor(parent, "CInsideTube", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    bindTubeSizes();
    // The location runs from 0 to the parent's length in mm; a tube without a parent gets 60 *
    // 25.4 = 1524 mm.
    const CRocketPart *parentPart = m_tube ? m_tube->parentPart(false) : nullptr;
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("Xb"), 0,
                      parentPart ? parentPart->axialLength(LengthUnit::Millimeter) : kMaxLengthMm, false);
    bindMount(m_form->bodyLoadEngine, m_form->bodyUnloadEngine);
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("RadialLoc"), 0, kMaxDiameterMm, false);
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("RadialAngle"), kMinRadialAngle, kMaxRadialAngle, false);
    handleRefresh(OX::Refresh_All);
    return true;
}

void CInsideTubeController::componentChanged()
{
    tubeChanged(kTubeChanged);
}
