// CFinSet: the planform polygon, the outline whose root follows the body profile under the fin,
// the tab polygon, the automatic tab depth and the template page.

#include "components/CFinSet.h"

#include "components/CNoseCone.h"
#include "components/CTransition.h"
#include "components/FinPlanGeometry.h"
#include "foundation/KeywordNames.h"
#include "foundation/NumericHelpers.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

using FinPlanGeometry::crossingOfLines;

namespace {

constexpr int kMm = LengthUnit::Millimeter;

// The elliptical planform: a point every 5 degrees from 0 to 180, the degree as written.
constexpr int kEllipseStepDegrees = 5;
constexpr int kEllipseLastDegree = 180;
constexpr double kDegree = 0.017453293;

// The body profile under a fin: the spacing of its points along a nose cone or transition, and
// how far it reaches behind its last point (mm).
constexpr double kProfileStepMm = 0.25;
constexpr double kProfileRunOutMm = 1000;
// Where the trailing edge meets a profile segment is compared at this many decimals of a mm.
constexpr int kCrossingDecimals = 3;

const char *const kPlanGroupId = "FinPlanPoints";
const char *const kPlanPathId = "Plan points";

// x lies in the x range of the segment a-b, ends included.
bool spansX(const QPointF &a, const QPointF &b, double x)
{
    return std::min(a.x(), b.x()) <= x && x <= std::max(a.x(), b.x());
}

// The point of the segment a-b at x, which the segment spans.
QPointF pointAtX(const QPointF &a, const QPointF &b, double x)
{
    if (a.x() == b.x())
        return a;
    return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
}

// The stations of a part (mm) relative to the given front.
void relativeExtent(const CRocket &rocket, const CRocketPart *part, double origin, double &front, double &rear)
{
    rocket.partExtent(part, front, rear, kMm);
    front -= origin;
    rear -= origin;
}

// The length over which a nose cone or transition has a profile of its own (mm); 0 for others.
// A transition's profile needs its equivalent nose.
double profileLength(CRocketPart *part)
{
    if (const auto *nose = dynamic_cast<const CNoseCone *>(part))
        return nose->len() + nose->baseExtensionLen();
    if (auto *transition = dynamic_cast<CTransition *>(part)) {
        transition->findEquivalentNose();
        return transition->len();
    }
    return 0;
}

bool isBodyPart(const CRocketPart *part)
{
    return part
        && (part->partType() == PartType::NoseCone || part->partType() == PartType::BodyTube
            || part->partType() == PartType::Transition);
}

} // namespace

double CFinSet::bodyRadius(int unit) const
{
    return rocket() ? rocket()->bodyRadiusAtPart(this, unit) : 0;
}

bool CFinSet::hasTab() const
{
    return m_tabLength > 0 && m_tabDepth > 0;
}

void CFinSet::updateMidChordLen()
{
    if (m_shapeCode == FinShape::Elliptical) {
        m_midChordLen = m_semiSpan;
        return;
    }
    m_midChordLen = std::sqrt(square(m_semiSpan) + square(m_tipChord / 2 + m_sweepDistance - m_rootChord / 2));
}

void CFinSet::buildPlanform(QVector<QPointF> &points, int unit) const
{
    const double R = bodyRadius(unit);
    const double Cr = rootChord(unit);
    const double Ct = tipChord(unit);
    const double S = semiSpan(unit);
    const double Xs = sweepDistance(unit);
    if (m_shapeCode != FinShape::Trapezoid) {
        const double e = Cr / 2;
        for (int degree = 0; degree <= kEllipseLastDegree; degree += kEllipseStepDegrees) {
            const double a = degree * kDegree;
            points.append(QPointF(e * roundedCos(a) + e, R + S * roundedSin(a)));
        }
        return;
    }
    points.append(QPointF(Cr, R));
    if (Ct != 0)
        points.append(QPointF(Xs + Ct, R + S));
    points.append(QPointF(Xs, R + S));
    points.append(QPointF(0, R));
}

void CFinSet::trailingEdgeLine(QPointF &tipPoint, QPointF &rootPoint, int unit) const
{
    const double R = bodyRadius(unit);
    tipPoint = QPointF(sweepDistance(unit) + tipChord(unit), R + semiSpan(unit));
    rootPoint = QPointF(rootChord(unit), R);
}

bool CFinSet::appendOutlinePoint(double x, double y)
{
    if (m_outline.size() >= MaxOutlinePoints)
        return false;
    m_outline.append(QPointF(x, y));
    return true;
}

QVector<QPointF> CFinSet::bodyProfile()
{
    QVector<QPointF> profile;
    CRocket *owner = rocket();
    if (!owner)
        return profile;
    // Stations are not saved: a design just read knows them only once the rocket places its parts.
    owner->placeBodyAround(this);
    CRocketPart *part = owner->partUnderFront(this);
    if (!isBodyPart(part))
        return profile;
    double finFront = 0;
    double finRear = 0;
    owner->partExtent(this, finFront, finRear, kMm);
    const auto add = [&profile](double x, double y) {
        if (profile.size() < MaxOutlinePoints)
            profile.append(QPointF(x, y));
    };
    for (int index = 0; part; part = owner->siblingOf(part, true), ++index) {
        double front = 0;
        double rear = 0;
        relativeExtent(*owner, part, finFront, front, rear);
        // A part that begins behind the fin's rear end is not under the fin.
        if (front > finRear - finFront)
            break;
        if (const auto *tube = dynamic_cast<const CBodyTube *>(part)) {
            if (index == 0)
                add(front, tube->od() / 2);
            add(rear, tube->od() / 2);
            continue;
        }
        const double length = profileLength(part);
        for (double x = index == 0 ? 0 : kProfileStepMm; x < length; x += kProfileStepMm)
            add(front + x, part->radiusAt(x, kMm));
    }
    if (!profile.isEmpty())
        profile.append(profile.last() + QPointF(kProfileRunOutMm, 0));
    return profile;
}

void CFinSet::followBodyProfile(const QVector<QPointF> &profile)
{
    QPointF tip;
    QPointF root;
    trailingEdgeLine(tip, root, kMm);
    for (int k = 0; k + 1 < profile.size(); ++k) {
        const QPointF &start = profile[k];
        const QPointF &end = profile[k + 1];
        if (end.x() < 0)
            continue;
        QPointF crossing;
        if (crossingOfLines(tip, root, start, end, crossing)) {
            const double x = roundToDecimals(crossing.x(), kCrossingDecimals);
            const bool lastSegment = k + 2 == profile.size();
            if (lastSegment
                || (roundToDecimals(start.x(), kCrossingDecimals) <= x
                    && x <= roundToDecimals(end.x(), kCrossingDecimals))) {
                m_outline[0] = crossing;
                return;
            }
        }
        appendOutlinePoint(end.x(), end.y());
    }
}

int CFinSet::buildOutline()
{
    m_outline.clear();
    const QVector<QPointF> profile = bodyProfile();
    QVector<QPointF> planform;
    buildPlanform(planform, kMm);
    for (const QPointF &point : planform)
        appendOutlinePoint(point.x(), point.y());
    m_rootLeadingEdgeIndex = m_outline.size() - 1;
    if (!m_outline.isEmpty())
        followBodyProfile(profile);
    buildTabOutline();
    return m_outline.size();
}

int CFinSet::buildTabOutline()
{
    m_tabOutline.clear();
    if (!hasTab() || m_outline.isEmpty())
        return 0;
    const double O = m_tabOffset;
    const double L = m_tabLength;
    const double D = m_tabDepth;
    // The root of the fin from front to rear, reaching past the tab at both ends.
    QVector<QPointF> root;
    const QPointF &leadingEdge = m_outline[m_rootLeadingEdgeIndex];
    if (O < 0)
        root.append(QPointF(leadingEdge.x() + 2 * O, leadingEdge.y()));
    root += m_outline.mid(m_rootLeadingEdgeIndex);
    root.append(m_outline[0]);
    if (O + L > m_outline[0].x())
        root.append(QPointF(2 * (O + L), m_outline[0].y()));

    const double R = bodyRadius(kMm);
    m_tabOutline.append(QPointF(O, R - D));
    m_tabOutline.append(QPointF(O + L, R - D));
    int segment = root.size() - 2;
    while (segment >= 0 && !spansX(root[segment], root[segment + 1], O + L))
        --segment;
    if (segment < 0)
        return m_tabOutline.size();
    m_tabOutline.append(pointAtX(root[segment], root[segment + 1], O + L));
    for (; segment >= 0; --segment) {
        if (spansX(root[segment], root[segment + 1], O)) {
            m_tabOutline.append(pointAtX(root[segment], root[segment + 1], O));
            break;
        }
        m_tabOutline.append(root[segment]);
    }
    return m_tabOutline.size();
}

int CFinSet::outlineWithTab(QVector<QPointF> &points, int unit) const
{
    points.clear();
    // A tab that found no root above it has no top edge to join the outline with.
    if (hasTab() && m_tabOutline.size() >= 3) {
        const double tabFront = m_tabOutline[0].x();
        const double tabRear = m_tabOutline[1].x();
        int i = 0;
        for (; i <= m_rootLeadingEdgeIndex; ++i)
            points.append(m_outline[i]);
        for (; i < m_outline.size() && m_outline[i].x() < tabFront; ++i)
            points.append(m_outline[i]);
        points << m_tabOutline.last() << m_tabOutline[0] << m_tabOutline[1] << m_tabOutline[2];
        for (; i < m_outline.size(); ++i) {
            if (m_outline[i].x() > tabRear)
                points.append(m_outline[i]);
        }
    } else {
        points = m_outline;
    }
    for (QPointF &point : points)
        point = QPointF(fromMm(point.x(), unit), fromMm(point.y(), unit));
    return points.size();
}

bool CFinSet::computeAutoTabDepth(double &depthMm) const
{
    CRocket *owner = rocket();
    if (!owner)
        return false;
    double finFront = 0;
    double finRear = 0;
    owner->partExtent(this, finFront, finRear, kMm);
    const double tabFront = finFront + m_tabOffset;
    const double tabRear = tabFront + m_tabLength;
    double largestOD = 0;
    bool found = false;
    // Inner tubes only: a tube attached to another part whose extent overlaps the tab.
    const std::function<void(const CRocketPartList &, bool)> visit = [&](const CRocketPartList &parts, bool attached) {
        for (const CRocketPart *part : parts) {
            const auto *tube = dynamic_cast<const CBodyTube *>(part);
            if (attached && tube) {
                double front = 0;
                double rear = 0;
                owner->partExtent(tube, front, rear, kMm);
                const bool before = front <= tabFront && rear <= tabFront;
                const bool behind = front >= tabRear && rear >= tabRear;
                if (!before && !behind) {
                    largestOD = std::max(largestOD, tube->od());
                    found = true;
                }
            }
            visit(part->attachedParts(), true);
        }
    };
    for (int stage = std::min(owner->stageCount(), 3); stage >= 1; --stage)
        visit(owner->stagePartsByNumber(stage), false);
    if (!found)
        return false;
    depthMm = bodyRadius(kMm) - largestOD / 2;
    return true;
}

bool CFinSet::applyAutoTabDepth()
{
    double depthMm = 0;
    if (!computeAutoTabDepth(depthMm))
        return false;
    m_tabDepth = depthMm;
    return true;
}

double CFinSet::axialExtent(int unit) const
{
    if (m_shapeCode == FinShape::Trapezoid)
        return std::max(rootChord(unit), sweepDistance(unit) + tipChord(unit));
    return rootChord(unit);
}

int CFinSet::appendShapeName(QString &text) const
{
    switch (m_shapeCode) {
    case FinShape::Trapezoid:
        text += tr("trapezoidal");
        break;
    case FinShape::Elliptical:
        text += tr("elliptical");
        break;
    default:
        text += tr("Undefined shape ?");
        break;
    }
    return text.size();
}

int CFinSet::appendTipShapeName(QString &text) const
{
    static const char *const kEdgeNames[] = {QT_TRANSLATE_NOOP("CFinSet", "square"),
                                             QT_TRANSLATE_NOOP("CFinSet", "rounded"),
                                             QT_TRANSLATE_NOOP("CFinSet", "airfoil")};
    const bool known = m_tipShapeCode >= 0 && m_tipShapeCode < static_cast<int>(std::size(kEdgeNames));
    text += known ? tr(kEdgeNames[m_tipShapeCode]) : tr("Undefined Tip Shape?");
    return text.size();
}

std::unique_ptr<QzanSvg> CFinSet::createTemplateSvg()
{
    std::unique_ptr<QzanSvg> page = CRocketPart::createTemplateSvg();
    if (!page)
        return page;
    QVector<QPointF> outline;
    outlineWithTab(outline, oxTemplateUnits());
    std::vector<double> points = FinPlanGeometry::flatPoints(outline);
    QzanGroup *group = fitTemplatePage(*page, points, QLatin1String(kPlanGroupId));
    QzanPath *path = group->createNamedPath(QLatin1String(kPlanPathId));
    if (points.empty())
        return page;
    path->moveTo(points[0], points[1], true);
    for (std::size_t i = 2; i + 1 < points.size(); i += 2)
        path->lineTo(points[i], points[i + 1], true);
    path->closePath();
    return page;
}
