// The part walk and the outlines of the parts in the side and top views.

#include "render2d/CRender.h"

#include "components/CExternalPod.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CRingTail.h"
#include "components/CStreamer.h"
#include "components/CTransition.h"
#include "components/CTubeFinSet.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPath.h"
#include "svg/QzanText.h"
#include "svg/QzanTspan.h"

#include <QPointF>
#include <QVector>

#include <cmath>

namespace {

// Profiles of curved noses and transitions are polylines of this many steps.
constexpr int kProfileSteps = 100;
// Width and half height of the cross marking a selected pod (mm).
constexpr double kPodMarkMm = 5;
constexpr double kPodCircleMm = 10;

// The kinds whose outline is one path of their own, registered for picking.
constexpr int32_t kOutlinedKinds = PartType::NoseCone | PartType::BodyTube | PartType::Transition
    | PartType::LaunchLug | PartType::Ring | PartType::Parachute | PartType::Streamer | PartType::MassObject
    | PartType::TubeFinSet | PartType::RingTail;

} // namespace

// Walks the tree depth first, each part ahead of the parts attached to it. A selected part is not
// drawn during the walk; it is only appended to m_deferredParts, in walk order.
void CRender::drawPartList(const CRocketPartList &parts)
{
    // The loop runs over its own copy of the list, so a change to the caller's list while parts
    // are being drawn does not disturb the iteration.
    const CRocketPartList walk = parts;
    for (CRocketPart *part : walk) {
        if (!drawsPart(part)) {
            // A preview past its bound leaves the part out, not those it holds.
        } else if (isPartSelected(part)) {
            m_deferredParts.append(part);
        } else {
            drawPart(part);
        }
        // Standing after all three cases, this also descends from parts that were left out or
        // deferred. Moved into the drawing branch, it would lose everything attached to a selected
        // part.
        if (!part->attachedParts().isEmpty())
            drawPartList(part->attachedParts());
    }
}

// Starts the path, lets the function for the kind fill it, then registers the result. The type is
// first tested as a bit in kOutlinedKinds and then compared whole in the switch, so a new outlined
// kind needs an entry in both places.
void CRender::drawPartSideOrTop(CRocketPart *part)
{
    const int32_t type = part->partType();
    if (type & kOutlinedKinds) {
        // The path has to exist before the switch, because the functions below append to
        // m_currentPath and mostly do not start a path themselves.
        newPartPath();
        switch (type) {
        case PartType::NoseCone: drawNoseConeSide(part); break;
        case PartType::BodyTube: drawBodyTubeSide(part); break;
        case PartType::Transition: drawTransitionSide(part); break;
        case PartType::LaunchLug: drawLaunchLugSide(part); break;
        case PartType::Ring: drawRingSide(part); break;
        case PartType::Parachute: drawParachuteSide(part); break;
        case PartType::Streamer: drawStreamerSide(part); break;
        case PartType::MassObject: drawMassObjectSide(part); break;
        case PartType::TubeFinSet: drawTubeFinsSide(part); break;
        case PartType::RingTail: drawRingTailSide(part); break;
        default: break;
        }
        registerTubeOrPartOutline(part);
    } else if (type == PartType::FinSet || type == PartType::CustomFinSet) {
        // Fin sets get neither a new path nor a registration here; both are left to
        // drawFinSetSide.
        drawFinSetSide(part);
    } else if (type == PartType::ExternalPod) {
        // An external pod has no outline in these views. Its path stays empty unless the pod is
        // selected, and then receives the cross mark.
        newPartPath();
        if (isPartSelected(part))
            drawPodSide(part);
    }
}

// The path drawn last is the part's outline; a body tube has registered its own outline first and
// adds its motor and region paths, a ring tail's last fin and ring replace the fins.
void CRender::registerTubeOrPartOutline(CRocketPart *part)
{
    if (part->partType() == PartType::BodyTube)
        return;
    // Earlier registrations of the part are dropped first, so what remains is the one path that is
    // current now.
    m_partOutlines.remove(part);
    registerOutline(part, m_currentPath);
}

// Draws the base line, the shoulder, the base extension and finally the profile into one path.
// With the tip at x = 0, a nose of length 100, extension 10 and shoulder 30 has its base at 110
// and its shoulder from 110 to 140. The order matters, since drawCurvedNose continues from the
// last point left here.
void CRender::drawNoseConeSide(CRocketPart *part)
{
    const auto *nose = static_cast<const CNoseCone *>(part);
    const double r = nose->baseDia() / 2;
    const double L = nose->len();
    const double SL = nose->shoulderLen();
    const double sr = nose->shoulderOD() / 2;
    const double BE = nose->baseExtensionLen();
    double h = 0;
    double v = 0;
    partOffset(part, h, v);

    pathMoveTo(L + BE, v - r);
    pathLineTo(L + BE, v + r);
    if (SL != 0) {
        // The last line returns to the first corner, which closes the shoulder rectangle and
        // leaves the pen on the base line.
        pathMoveTo(L + BE, v - sr);
        pathLineTo(L + BE + SL, v - sr);
        pathLineTo(L + BE + SL, v + sr);
        pathLineTo(L + BE, v + sr);
        pathLineTo(L + BE, v - sr);
    }
    // These two lines bridge the straight stretch between the end of the profile at L and the base
    // at L + BE.
    if (BE != 0) {
        pathMoveTo(L, v - r);
        pathLineTo(L + BE, v - r);
        pathMoveTo(L, v + r);
        pathLineTo(L + BE, v + r);
    }
    // A length of 0 has to stay out of drawCurvedNose: its step would be 0 too, and its loops
    // would never end.
    if (L > 0) {
        if (nose->shapeCode() == 0)
            drawConicalNose(part);
        else
            drawCurvedNose(part);
    }
}

void CRender::drawConicalNose(CRocketPart *part)
{
    const auto *nose = static_cast<const CNoseCone *>(part);
    const double r = nose->baseDia() / 2;
    const double L = nose->len();
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    // Tip, one base corner, the other, and back to the tip: the triangle brings its own move, so
    // it does not depend on where the pen was.
    pathMoveTo(0, v);
    pathLineTo(L, v - r);
    pathLineTo(L, v + r);
    pathLineTo(0, v);
}

// Down the upper side from the base to the tip, then back along the lower side to one step beyond
// the base, where the radius is the base radius.
void CRender::drawCurvedNose(CRocketPart *part)
{
    const auto *nose = static_cast<const CNoseCone *>(part);
    const double D = nose->baseDia();
    const double L = nose->len();
    const double step = L / kProfileSteps;
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    // No move precedes this loop. The first line starts where drawNoseConeSide stopped, either on
    // the base line or at the end of the extension's edge, and so retraces a stroke already drawn.
    // A move added there to another spot would show as a stray line.
    for (double x = L; x >= 0; x -= step)
        pathLineTo(x, v + nose->profileRadius(D, L, x));
    // Starting at exactly 0 puts the tip on the path even if rounding made the loop above stop
    // just short of it.
    for (double x = 0; x <= L + step; x += step)
        pathLineTo(x, v - nose->profileRadius(D, L, x));
}

// Draws the tube, then its motor, then the overlays. The x values count from the tube's front end,
// and partOffset supplies only the height v of the axis here.
void CRender::drawBodyTubeSide(CRocketPart *part)
{
    auto *tube = static_cast<CBodyTube *>(part);
    const double r = tube->od() / 2;
    const double len = tube->len();
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    pathMoveTo(0, v - r);
    pathLineTo(len, v - r);
    pathLineTo(len, v + r);
    pathLineTo(0, v + r);
    pathLineTo(0, v - r);
    // Registered now because the motor below starts a new path; after that m_currentPath is no
    // longer the tube's outline.
    registerOutline(part, m_currentPath);

    // The motor set is dereferenced only once the tube is known to be a mount with a motor.
    if (tube->isMotorMount() && tube->hasMotor()) {
        const CEngineSet &loadout = *tube->engineSet();
        const double s = loadout.engineOffsetMm();
        const double d = loadout.engine().diameterIn(LengthUnit::Millimeter);
        const double m = loadout.engine().lengthIn(LengthUnit::Millimeter);
        newPartPath();
        setPathFill(m_options.rgbEngine);
        // The rectangle runs from the motor's offset over its length: offset 250 and length 70
        // give x from 250 to 320, centred on the tube's axis.
        pathRectangle(s, v - d / 2, s + m, v + d / 2);
        // The motor's path is registered under the tube, so both outlines belong to the same part.
        registerOutline(part, m_currentPath);
    }
    drawBodyTubeOverlays(part);
}

// Draws the two end lines, the profile on both sides of the axis and the shoulders. The front end
// lies at x = 0, so a front shoulder takes negative x values and a rear one starts at L.
void CRender::drawTransitionSide(CRocketPart *part)
{
    const auto *transition = static_cast<const CTransition *>(part);
    const double rf = transition->frontDia() / 2;
    const double rr = transition->rearDia() / 2;
    const double L = transition->len();
    double h = 0;
    double v = 0;
    partOffset(part, h, v);

    pathMoveTo(0, v - rf);
    pathLineTo(0, v + rf);
    pathMoveTo(L, v - rr);
    pathLineTo(L, v + rr);
    // With no length there is no profile to step along, and only the end lines and shoulders are
    // drawn.
    if (L != 0) {
        const double step = L / kProfileSteps;
        const auto R = [transition](double x) { return transition->radiusAt(x, LengthUnit::Millimeter); };
        // The same radii serve both sides; the sign mirrors them about the axis at v.
        for (const double side : {-1.0, 1.0}) {
            pathMoveTo(0, v + side * R(0));
            // The loop stops before L and the end point is added separately, so the profile meets
            // the rear end exactly however the steps round. For L = 50 the step is 0.5.
            for (double x = step; x < L; x += step)
                pathLineTo(x, v + side * R(x));
            pathLineTo(L, v + side * R(L));
        }
    }
    const double FSL = transition->frontShoulderLen();
    if (FSL > 0) {
        const double fsr = transition->frontShoulderDia() / 2;
        pathMoveTo(-FSL, v - fsr);
        pathLineTo(0, v - fsr);
        pathLineTo(0, v + fsr);
        pathLineTo(-FSL, v + fsr);
        pathLineTo(-FSL, v - fsr);
    }
    const double RSL = transition->rearShoulderLen();
    if (RSL > 0) {
        const double rsr = transition->rearShoulderDia() / 2;
        pathMoveTo(L, v - rsr);
        pathLineTo(L + RSL, v - rsr);
        pathLineTo(L + RSL, v + rsr);
        pathLineTo(L, v + rsr);
        pathLineTo(L, v - rsr);
    }
}

// An open rectangle from the part's front: the outline of rings, lugs and tubes.
void CRender::drawTubeOutline(double len, double diameter, double v)
{
    // Five points for four edges: the last line goes back to the start. Each call opens its own
    // subpath, so several tubes can share one path.
    pathMoveTo(0, v - diameter / 2);
    pathLineTo(len, v - diameter / 2);
    pathLineTo(len, v + diameter / 2);
    pathLineTo(0, v + diameter / 2);
    pathLineTo(0, v - diameter / 2);
}

void CRender::drawLaunchLugSide(CRocketPart *part)
{
    const auto *lug = static_cast<const CLaunchLug *>(part);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    drawTubeOutline(lug->len(), lug->od(), v);
}

void CRender::drawRingSide(CRocketPart *part)
{
    const auto *ring = static_cast<const CRing *>(part);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    drawTubeOutline(ring->len(), ring->od(), v);
}

// The circle is sized by what holds the mass: half the shoulder diameter in a nose cone, half the
// inner diameter in a body tube. With another holder, or without a rocket, the size stays 0.
void CRender::drawMassObjectSide(CRocketPart *part)
{
    double d = 0;
    if (m_rocket) {
        const CRocketPart *holder = m_rocket->parentOf(part, true);
        if (const auto *nose = dynamic_cast<const CNoseCone *>(holder))
            d = nose->shoulderOD();
        else if (const auto *tube = dynamic_cast<const CBodyTube *>(holder))
            d = tube->id();
    }
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    addCircle(0, v, d / 2, false);
    registerLastElement(part);
    // Both corners are the same point, so the label is centred on the circle.
    addLabel(0, v, 0, v, QStringLiteral("M"));
}

void CRender::drawParachuteSide(CRocketPart *part)
{
    const auto *chute = static_cast<const CParachute *>(part);
    // The packed length is drawn as a sixth of the canopy's diameter: a 600 mm parachute takes up
    // 100 mm along the axis.
    const double L = chute->dia() / 6;
    const double w = chute->packedDiameter(LengthUnit::Millimeter);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    pathRectangle(0, v - w / 2, L, v + w / 2);
    addLabel(0, v - w / 2, L, v + w / 2, QStringLiteral(" P "));
}

void CRender::drawStreamerSide(CRocketPart *part)
{
    const auto *streamer = static_cast<const CStreamer *>(part);
    const double w = streamer->packedDiameter(LengthUnit::Millimeter);
    // The strip's width is its length along the axis, and the packed diameter its height across
    // it.
    const double width = streamer->width();
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    pathRectangle(0, v - w / 2, width, v + w / 2);
    addLabel(0, v - w / 2, width, v + w / 2, QStringLiteral("(S)"));
}

void CRender::drawTubeFinsSide(CRocketPart *part)
{
    const auto *fins = static_cast<const CTubeFinSet *>(part);
    // A set holds no more tubes than the drawing takes (CTubeFinSet::MaxTubeCount).
    QVector<QPointF> centres;
    // The centres come with their count, and every tube is added to the same path, so the whole
    // set is registered as one outline.
    const int count = fins->tubeCentres(centres, LengthUnit::Millimeter);
    for (int i = 0; i < count; ++i) {
        // The centre's vertical position, turned by -90 degrees in the top view.
        const double v = m_topView ? -centres[i].x() : centres[i].y();
        drawTubeOutline(fins->len(), fins->od(), v);
    }
}

void CRender::drawRingTailSide(CRocketPart *part)
{
    // The fins come first and leave their last path current; the ring outline below is appended to
    // it.
    drawFinSetSide(part);
    const auto *tail = static_cast<const CRingTail *>(part);
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    drawTubeOutline(tail->len(), tail->od(), v);
}

void CRender::drawPodSide(CRocketPart *part)
{
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    addCircle(0, v, kPodCircleMm, false);
    // Two strokes through the pod's axis point, each reaching 5 mm to either side.
    pathMoveTo(0, v + kPodMarkMm);
    pathLineTo(0, v - kPodMarkMm);
    pathMoveTo(kPodMarkMm, v);
    pathLineTo(-kPodMarkMm, v);
    pathClose();
}

// Marker and label size for the current view. Where the rocket gives none, or no rocket is set, it
// is an eighth of the diameter extent: 80 mm gives a size of 10 and a half of 5.
void CRender::markerSize(double &size, double &half) const
{
    size = 0;
    if (m_rocket)
        size = m_baseView ? m_rocket->baseMarkerHeight() : m_rocket->sideMarkerHeight();
    if (size <= 0)
        size = m_diameterExtent * 0.125;
    half = size / 2;
}

// --- Texts

void CRender::addLabel(double x1, double y1, double x2, double y2, const QString &text)
{
    double size = 0;
    double half = 0;
    markerSize(size, half);
    const double fontSize = toDrawingLength(size);
    // The text sits at the middle of the two corners, which may be given in either order.
    const double x = (toDrawingX(x1) + toDrawingX(x2)) / 2;
    const double y = (toDrawingY(y1) + toDrawingY(y2)) / 2;
    if (m_sketch) {
        // With a sketch set, the text is recorded there and no SVG element is made. The letters T,
        // S and s tell apart the entries of the three text functions.
        m_sketch->add(quint64('T'));
        m_sketch->add(fontSize);
        m_sketch->add(text);
        // Centred on its position; no glyph is wider than the font's size.
        m_sketch->reach(x, y, std::abs(fontSize) * text.size() / 2, std::abs(fontSize));
        return;
    }
    if (!m_partGroup)
        return;
    // The text element stays current after the call, so a following addTextSpan would append to
    // this label unless m_currentText is reset.
    m_currentText = m_partGroup->createText();
    m_currentText->setTextAnchor(1);
    // The letters are filled with the group's stroke colour and so match the part's outline.
    m_currentText->setFill(m_partGroup->getStroke());
    m_currentText->setFontSize(fontSize);
    m_currentText->addPosition(x, y);
    m_currentText->appendText(text);
}

// Appends a positioned span to the current text element, creating that element first if there is
// none. Callers that want separate texts must set or clear m_currentText between calls.
void CRender::addTextSpan(double x, double y, const QString &text)
{
    if (m_sketch) {
        m_sketch->add(quint64('S'));
        m_sketch->add(text);
        m_sketch->point(toDrawingX(x), toDrawingY(y));
        return;
    }
    if (!m_currentText) {
        if (!m_partGroup)
            return;
        m_currentText = m_partGroup->createText();
    }
    QzanTspan *span = m_currentText->appendTspan();
    span->getX().push_back(std::make_unique<QzanCoordinate>(toDrawingX(x)));
    span->getY().push_back(std::make_unique<QzanCoordinate>(toDrawingY(y)));
    span->setContent(text);
}

void CRender::addCentredTextSpan(double x, double y, const QString &text)
{
    if (m_sketch) {
        m_sketch->add(quint64('s'));
        m_sketch->add(text);
        m_sketch->point(toDrawingX(x), toDrawingY(y));
        return;
    }
    // Unlike addTextSpan, this one does not create a text element; without a current one the span
    // is dropped.
    if (!m_currentText)
        return;
    QzanTspan *span = m_currentText->appendTspan();
    span->getX().push_back(std::make_unique<QzanCoordinate>(toDrawingX(x)));
    span->getY().push_back(std::make_unique<QzanCoordinate>(toDrawingY(y)));
    // The anchor is set on the span itself, so centred and left-aligned spans can share one text
    // element.
    span->setTextAnchor(1);
    span->setContent(text);
}

