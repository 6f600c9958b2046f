// The parts seen along the rocket's axis: circles of their diameters, drilled holes, tube fins,
// the motor disc and a selected pod's mark.

#include "render2d/CRender.h"

#include "components/CExternalPod.h"
#include "components/CLaunchLug.h"
#include "components/CNoseCone.h"
#include "components/CRing.h"
#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "svg/QzanGroup.h"

#include <QPointF>
#include <QVector>

namespace {

// The mark of a selected pod without contents (mm).
constexpr double kEmptyPodDiameterMm = 30;

} // namespace

// Sends a part to the drawer for its type in the view along the axis; a type without a case here
// leaves no mark. Drawers with a single centre ask partOffset for it and put their circles there
// in millimetres, while fins and the pod's cross go through the path calls. registerLastElement
// takes the element added last, so its place among the addCircle calls chooses the circle that
// stands for the part.
void CRender::drawPartBase(CRocketPart *part)
{
    switch (part->partType()) {
    case PartType::NoseCone: drawNoseConeBase(part); break;
    case PartType::BodyTube: drawBodyTubeBase(part); break;
    case PartType::Transition: drawTransitionBase(part); break;
    case PartType::FinSet:
    case PartType::CustomFinSet: drawFinSetBase(part); break;
    case PartType::LaunchLug: drawLaunchLugBase(part); break;
    case PartType::Ring: drawRingBase(part); break;
    case PartType::TubeFinSet: drawTubeFinsBase(part); break;
    case PartType::RingTail:
        newPartPath();
        drawRingTailBase(part);
        break;
    case PartType::ExternalPod:
        // drawPodBase opens no path itself and relies on this call for the lines of its cross.
        newPartPath();
        if (isPartSelected(part))
            drawPodBase(part);
        break;
    default: break;
    }
}

void CRender::drawNoseConeBase(CRocketPart *part)
{
    const auto *nose = static_cast<const CNoseCone *>(part);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    addCircle(h, v, nose->baseDia(), false);
    if (nose->shoulderLen() > 0 && nose->shoulderOD() > 0)
        addCircle(h, v, nose->shoulderOD(), false);
    registerLastElement(part);
}

void CRender::drawBodyTubeBase(CRocketPart *part)
{
    auto *tube = static_cast<CBodyTube *>(part);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    // The motor disc goes in before the tube's circles, so that their lines are painted over its
    // fill.
    if (tube->isMotorMount() && tube->hasMotor())
        addFilledCircle(h, v, tube->engineSet()->engine().diameterIn(LengthUnit::Millimeter), m_options.rgbEngine);
    addCircle(h, v, tube->od(), false);
    // Registered before the bore is added; one line later the inner circle would stand for the
    // tube.
    registerLastElement(part);
    addCircle(h, v, tube->id(), false);
    drawBodyTubeOverlays(part);
}

void CRender::drawTransitionBase(CRocketPart *)
{
}

void CRender::drawLaunchLugBase(CRocketPart *part)
{
    const auto *lug = static_cast<const CLaunchLug *>(part);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    addCircle(h, v, lug->od(), false);
    registerLastElement(part);
    addCircle(h, v, lug->id(), false);
}

void CRender::drawRingBase(CRocketPart *part)
{
    auto *ring = static_cast<CRing *>(part);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    addCircle(h, v, ring->od(), false);
    registerLastElement(part);
    // Rings other than centering rings show at most a bore, and an id of 0 means a solid disc
    // without one. They return here, so the hole search below is for centering rings.
    if (ring->usageCode() != RingUsage::CenteringRing) {
        if (ring->id() > 0)
            addCircle(h, v, ring->id(), false);
        return;
    }
    if (m_rocket && m_rocket->externalPodOf(part, false)) {
        addCircle(h, v, ring->id(), false);
        return;
    }
    // The holes' centres are found in the rocket's cross-section.
    DrilledHole hole;
    // Both calls fill the same hole, which is drawn before the next one overwrites it. Its x and y
    // are used as they come, without h and v.
    for (bool found = ring->firstHole(hole, LengthUnit::Millimeter); found; found = ring->nextHole(hole, LengthUnit::Millimeter))
        addCircle(hole.x, hole.y, hole.diameter, false);
}

void CRender::drawTubeFinsBase(CRocketPart *part)
{
    const auto *fins = static_cast<const CTubeFinSet *>(part);
    // A set holds no more tubes than the drawing takes (CTubeFinSet::MaxTubeCount).
    QVector<QPointF> centres;
    const int count = fins->tubeCentres(centres, LengthUnit::Millimeter);
    QList<QzanSvgBase *> outer;
    for (int i = 0; i < count; ++i) {
        // Only the outer circles are collected, and a null result is left out, because pickAt
        // dereferences every entry of the list.
        if (QzanSvgBase *circle = addCircle(centres[i].x(), centres[i].y(), fins->od(), false))
            outer.append(circle);
        addCircle(centres[i].x(), centres[i].y(), fins->id(), false);
    }
    if (m_partGroup)
        m_partCircles.insert(part, outer);
}

void CRender::drawRingTailBase(CRocketPart *part)
{
    // The fins register their own outlines in m_partOutlines; the ring's circles follow at the
    // part's offset.
    drawFinSetBase(part);
    const auto *tail = static_cast<const CRingTail *>(part);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    addCircle(h, v, tail->od(), false);
    registerLastElement(part);
    addCircle(h, v, tail->id(), false);
}

void CRender::drawPodBase(CRocketPart *part)
{
    const auto *pod = static_cast<const CExternalPod *>(part);
    double d = pod->maxContentDiameter(LengthUnit::Millimeter);
    if (d == 0)
        d = kEmptyPodDiameterMm;
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    addCircle(h, v, d, false);
    // Two crossing diameters: with d = 30 at the origin they run from (0, 15) to (0, -15) and from
    // (15, 0) to (-15, 0).
    pathMoveTo(h, v + d / 2);
    pathLineTo(h, v - d / 2);
    pathMoveTo(h + d / 2, v);
    pathLineTo(h - d / 2, v);
}
