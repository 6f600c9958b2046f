/*
 * Binds a pod's flags, location and radial values to its form, locks the radial fields that are
 * calculated automatically, and turns the carried parts along with the pod. buildDialog has to run
 * first, since it creates the form and the binders. The last radial angle is kept between edits,
 * so that radialAngleChanged can pass on just the difference. The angles of the carried parts are
 * collected when the original values are saved and written back one by one on restore.
 */
#include "design/CExternalPodController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CExternalPod.h"
#include "editors/CExternalPodEditor.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "model/CRocketPart.h"

namespace {

constexpr double kMaxRadialDistanceMm = 24 * 25.4;
constexpr double kPodMaxLengthMm = 60 * 25.4;
constexpr double kPodMinRadialAngle = -3.1414182070700005; // just short of -180 degrees
constexpr double kPodMaxRadialAngle = 3.14159274;

bool isFinSet(const CRocketPart *part)
{
    return part && (part->partType() == PartType::FinSet || part->partType() == PartType::CustomFinSet);
}

// Goes depth first through the parts and whatever is attached to them. The pod itself is not in
// the list it is given, so its own angle is not recorded here.
void collectAngles(const CRocketPartList &parts, QHash<CRocketPart *, double> &angles)
{
    for (CRocketPart *part : parts) {
        angles.insert(part, part->radialAngle());
        collectAngles(part->attachedParts(), angles);
    }
}

} // namespace

CExternalPodController::CExternalPodController(CExternalPod *pod)
    : CComponentEditor(pod, QStringLiteral("CExternalPod"))
    , m_pod(pod)
    , m_previousRadialAngle(pod ? pod->radialAngle() : 0)
{
    setHelpTopic("Design_ExternalPod");
}

CExternalPodController::~CExternalPodController()
{
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CExternalPodController::buildDialog(QWidget *parent)
{
    m_form = new CExternalPodEditor(parent, "CExternalPod", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    bindFlags();
    const double length = parentLengthMm(false, kPodMaxLengthMm);
    const QString comp = QStringLiteral("comp");
    mapValueWithUnits(comp, QStringLiteral("Xb"), -length, length, false);
    mapValueWithUnits(comp, QStringLiteral("RadialLoc"), 0, kMaxRadialDistanceMm, false);
    if (mapValueWithUnits(comp, QStringLiteral("RadialAngle"), kPodMinRadialAngle, kPodMaxRadialAngle, false))
        connect(binders().last(), &UIDataMapBase::valueChanged, this, &CExternalPodController::radialAngleChanged);
    handleRefresh(OX::Refresh_All);
    return true;
}

void CExternalPodController::bindFlags()
{
    // Detachable gets no slot here, while the two automatic flags run setUIFeedback so that the
    // radial fields lock or unlock as soon as a box is clicked.
    appendBinder(new UICheckBoxValue(this, QStringLiteral("detachable"), m_form->extpodDetachableCheck,
                                     element<bool>("Detachable")));
    addBinder(new UICheckBoxValue(this, QStringLiteral("autocalcrd"), m_form->extpodAutoCalcRadialDistanceCheck,
                                  element<bool>("AutoCalcRadialDistance")),
              &CComponentEditor::setUIFeedback);
    addBinder(new UICheckBoxValue(this, QStringLiteral("autocalcra"), m_form->extPodAutoCalcRadialAngleCheck,
                                  element<bool>("AutoCalcRadialAngle")),
              &CComponentEditor::setUIFeedback);
    addBinder(new UICheckBoxValue(this, QStringLiteral("ejected"), m_form->extpodEjectedCheck, element<bool>("Removed")),
              &CComponentEditor::componentChanged);
}

void CExternalPodController::saveOriginalValues()
{
    CComponentEditor::saveOriginalValues();
    m_openingAngles.clear();
    if (m_pod)
        collectAngles(m_pod->attachedParts(), m_openingAngles);
}

void CExternalPodController::restoreOriginalValues()
{
    CComponentEditor::restoreOriginalValues();
    for (auto angle = m_openingAngles.cbegin(); angle != m_openingAngles.cend(); ++angle)
        angle.key()->setRadialAngle(angle.value());
    // Read after the base class has restored its values, so that the next turn is measured from
    // the pod's present angle and not from a cancelled one.
    if (m_pod)
        m_previousRadialAngle = m_pod->radialAngle();
}

void CExternalPodController::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    if (!m_form || !m_pod)
        return;
    const bool autoDistance = m_pod->autoCalcRadialDistance();
    m_form->compRadialLocEdit->setEnabled(!autoDistance);
    m_form->compRadialLocSlider->setEnabled(!autoDistance);
    // Only a fin set gives the pod its angle.
    const CRocketPart *parent = m_pod->parentPart(false);
    // Under a parent that is not a fin set the angle stays editable even with the flag set;
    // without a parent the flag alone decides.
    const bool autoAngle = m_pod->autoCalcRadialAngle() && (!parent || isFinSet(parent));
    m_form->compRadialAngleEdit->setEnabled(!autoAngle);
    m_form->compRadialAngleDial->setEnabled(!autoAngle);
}

void CExternalPodController::radialAngleChanged()
{
    if (!m_pod)
        return;
    // The part must hold the edited angle before it is read back. Going from 0.5 to 0.8 rad turns
    // the contents by 0.3; measuring from the opening angle would add earlier turns again.
    storeValues();
    const double angle = m_pod->radialAngle();
    const double change = angle - m_previousRadialAngle;
    m_previousRadialAngle = angle;
    if (m_pod->rotateContents(change))
        componentChanged();
}
