// Fin sets: each fin's planform projected for its roll and cant angles, or the edge-on strip with
// its section and tab, in the side and top views; the fins' cross-sections in the base view.

#include "render2d/CRender.h"

#include "components/CFinSet.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/PolygonGeometry.h"
#include "svg/QzanPlayerBase.h"
#include "svg/QzanPath.h"

#include <QPointF>
#include <QVector>

#include <cmath>
#include <vector>

namespace {

// Draws fin sets in millimetres for the side, top and base views. For the side and top views
// drawFinSetSide collects what the fins share, and drawFinView projects the outline at each fin's
// angle, tracing it or, when little of its area is left, handing over to drawFinEdgeOn for a
// strip. drawFinSetBase draws a thin section for each fin, or the projected planform at larger
// cant. Both entry points give each fin its own path, flatten it before closing it, and keep the
// paths in m_partOutlines, where the click tests look for them.
constexpr double kDegree = 0.017453293;
// A projected planform smaller than this (mm²) is seen edge-on.
constexpr double kEdgeOnAreaMm2 = 15;
// Rounded ends are drawn in 12 degree steps.
constexpr int kArcSteps = 14;
constexpr double kArcStepDegrees = 12;
// A cant angle of at least this many degrees shows the canted planform in the base view.
constexpr double kBaseViewCantLimitDegrees = 5;
// A tab this close to the root chord is the whole root.
constexpr double kFullRootToleranceMm = 0.1;

// The values are compared directly with the numbers shapeCode returns, so they can't be renumbered
// here alone; the same holds for FinEdge and tipShapeCode.
enum FinShape { Trapezoid = 0, Elliptical = 1, FreeForm = 2 };
enum FinEdge { Square = 0, Rounded = 1, Airfoil = 2 };

// The airfoil section: 5 % thick, thickest at 35 % of the chord, from the leading edge over the
// upper surface to the trailing edge and back over the lower one.
struct SectionPoint
{
    // Both coordinates are fractions of the chord, with x counted from the leading edge.
    double x;
    double y;
};
const SectionPoint kAirfoil[] = {
    {0, 0},           {0.003, 0.003},   {0.006, 0.0045},  {0.009, 0.0055},  {0.0125, 0.0065}, {0.025, 0.0085},
    {0.05, 0.0115},   {0.075, 0.014},   {0.1, 0.016},     {0.2, 0.0215},    {0.3, 0.0245},    {0.35, 0.025},
    {0.4, 0.0245},    {0.5, 0.0235},    {0.6, 0.0205},    {0.7, 0.0165},    {0.8, 0.0115},    {1.0, 0},
    {0.8, -0.0115},   {0.7, -0.0165},   {0.6, -0.0205},   {0.5, -0.0235},   {0.4, -0.0245},   {0.35, -0.025},
    {0.3, -0.0245},   {0.2, -0.0215},   {0.1, -0.016},    {0.075, -0.014},  {0.05, -0.0115},  {0.025, -0.0085},
    {0.0125, -0.0065}, {0.009, -0.0055}, {0.006, -0.0045}, {0.003, -0.003},  {0, 0},
};
constexpr double kAirfoilThickness = 0.05;
// This and the next constant repeat the table's peak, y = 0.025 at x = 0.35; the scaling in
// drawFinEdgeOn is right only while they agree with it.
constexpr double kAirfoilHalfThickness = 0.025;
constexpr double kAirfoilThickest = 0.35;

QPointF rotated(QPointF point, QPointF centre, double angle)
{
    if (angle == 0)
        return point;
    // rotatePoint works in place on an x, y pair, hence the copy.
    double xy[2] = {point.x(), point.y()};
    rotatePoint(xy, centre.x(), centre.y(), angle);
    return {xy[0], xy[1]};
}

// Turned by -90 degrees about the origin.
QPointF quarterTurnBack(double x, double y)
{
    return {y, -x};
}

} // namespace

// What every fin of a set shares in the side and top views.
struct CRender::FinSetView
{
    const CFinSet *fins = nullptr;
    QVector<QPointF> outline;
    // The index of the root leading edge, whose x with that of point 0 gives the root chord.
    int leadingEdge = -1;
    double cantDegrees = 0;
    // The axial position the cant turns about, in the outline's own x.
    double pivot = 0;
    double h = 0;
    // Added to every y that is drawn, after the projection.
    double v = 0;
};

// Takes the set's own index when it lies within 1 to count - 1, otherwise a fixed one by shape.
// The fixed index isn't held against count, so callers must check the result before they index the
// outline with it.
int CRender::rootLeadingEdgeIndex(const CFinSet &fins, int count)
{
    const int known = fins.rootLeadingEdgeIndex();
    if (known >= 1 && known < count)
        return known;
    return fins.shapeCode() == Elliptical ? 36 : 3;
}

void CRender::drawFinSetSide(CRocketPart *part)
{
    const auto *fins = dynamic_cast<const CFinSet *>(part);
    if (!fins)
        return;
    FinSetView view;
    view.fins = fins;
    fins->outlineWithTab(view.outline, LengthUnit::Millimeter);
    view.leadingEdge = rootLeadingEdgeIndex(*fins, view.outline.size());
    view.cantDegrees = fins->cantAngle(AngleUnit::Degree);
    view.pivot = fins->cantPivotPoint();
    partOffset(part, view.h, view.v);
    // The top view looks from a quarter turn further round: a fin at 90 degrees is edge-on from
    // the side, but gets angle 0 here and shows its full planform from the top.
    const double firstAngle = fins->radialAngle(AngleUnit::Degree) - (m_topView ? 90 : 0);
    const int count = fins->finCount();

    QList<QzanPath *> paths;
    for (int i = 0; i < count; ++i) {
        if (!drawFinView(view, firstAngle + i * 360.0 / count))
            continue;
        // A sketch can get here without a path, and then there is nothing to keep. The flattened
        // points are what the click tests read back through cachedPoints.
        if (m_currentPath) {
            QzanPlayerBase::flattenIntoCache(*m_currentPath);
            paths.append(m_currentPath);
        }
        pathClose();
    }
    if (m_partGroup)
        m_partOutlines.insert(part, paths);
}

bool CRender::drawFinView(const FinSetView &view, double angleDegrees)
{
    const int n = view.outline.size();
    // False tells the caller to skip the fin, including its pathClose.
    if (n == 0 || (!newPartPath() && !m_sketch))
        return false;
    const CFinSet &fins = *view.fins;
    const double a = angleDegrees * kDegree;
    const double c = view.cantDegrees * kDegree;
    const double pivot = view.cantDegrees != 0 ? view.pivot : 0;

    QVector<QPointF> projected(n);
    std::vector<double> flat(2 * std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // d is the distance behind the pivot. Cant shortens it by cos(c) and swings it sideways by
        // sin(c), of which the view shows the share sin(a). At a = 90 and a cant of 5 degrees, a
        // point 100 mm behind the pivot lands 99.6 mm behind it and 8.7 mm off in y.
        const double d = view.outline[i].x() - pivot;
        projected[i] = QPointF(pivot + std::cos(c) * d, -std::cos(a) * view.outline[i].y() + std::sin(a) * std::sin(c) * d);
        flat[2 * i] = projected[i].x();
        flat[2 * i + 1] = projected[i].y();
    }

    // An airfoil fin whose tab has the root's full length and no offset is treated as having no
    // tab.
    const bool withTab = fins.tabDepth() * fins.tabLength() > 0
        && !(fins.rootChord() == fins.tabLength() && fins.tipShapeCode() == Airfoil && fins.tabOffset() == 0);
    const int k = withTab ? n - 5 : (fins.shapeCode() == Trapezoid ? 3 : n - 4);
    // An outline too short for its slope or its root chord is drawn as its planform.
    const int le = view.leadingEdge;
    // An elliptical outline needs 37 points because its fallback leading edge is index 36.
    const bool readable = k >= 1 && k <= n - 1 && le >= 1 && le <= n - 1
        && (fins.shapeCode() != Elliptical || n >= 37) && view.outline[le].x() != view.outline[0].x();
    // Without cant the area shrinks with |cos a|: a planform of 2000 mm² falls below 15 mm² only
    // within about 0.4 degrees of edge-on.
    if (!readable || polygonArea(flat.data(), n) >= kEdgeOnAreaMm2) {
        pathMoveTo(projected[0].x(), projected[0].y() + view.v);
        for (int i = 1; i < n; ++i)
            pathLineTo(projected[i].x(), projected[i].y() + view.v);
        pathLineTo(projected[0].x(), projected[0].y() + view.v);
        return true;
    }
    const double run = projected[k].x() - projected[k - 1].x();
    const double slope = run != 0 ? (projected[k].y() - projected[k - 1].y()) / run : 0;
    // At a = 90 every projected y is sin(c) * d and every x offset cos(c) * d, so the slope is
    // tan(c) and the arc tangent gives back the cant angle.
    drawFinEdgeOn(view, withTab, std::atan(slope), pivot);
    return true;
}

// The fin seen (nearly) edge-on: a strip of its thickness along its axial extent, turned by theta
// about the pivot, with its section's ends and its tab.
void CRender::drawFinEdgeOn(const FinSetView &view, bool withTab, double theta, double pivot)
{
    const CFinSet &fins = *view.fins;
    const QVector<QPointF> &outline = view.outline;
    double minX = outline[0].x();
    double maxX = minX;
    for (const QPointF &point : outline) {
        minX = std::min(minX, point.x());
        maxX = std::max(maxX, point.x());
    }
    const double v = view.v;
    const double t = fins.thickness() / 2;
    // Rounded ends pull the strip in by half the thickness, and the arcs fill it out again: for a
    // fin from 0 to 60 that is 3 thick, the straight part runs from 1.5 to 58.5.
    const double r = fins.tipShapeCode() == Rounded ? t : 0;
    const double e = fins.shapeCode() == FreeForm ? maxX - r : outline[0].x() - r;
    const QPointF centre(pivot, 0);
    const QPointF p1 = rotated({minX + r, v - t}, centre, theta);
    const QPointF p2 = rotated({e, v - t}, centre, theta);
    const QPointF p3 = rotated({e, v + t}, centre, theta);
    const QPointF p4 = rotated({minX + r, v + t}, centre, theta);
    const double tabStart = fins.tabOffset();
    const double tabEnd = tabStart + fins.tabLength();
    const QPointF t1 = rotated({tabStart, v - t}, centre, theta);
    const QPointF t2 = rotated({tabEnd, v - t}, centre, theta);
    const QPointF t3 = rotated({tabEnd, v + t}, centre, theta);
    const QPointF t4 = rotated({tabStart, v + t}, centre, theta);
    const double chord = std::abs(outline[0].x() - outline[view.leadingEdge].x());

    if (fins.tipShapeCode() == Airfoil) {
        // Moves the thickest point to locMaxThick while both ends stay put, since f is 1 at the
        // peak and 0 at the ends. For 0.5 the shift is 0.15 / 0.35 = 0.43, which takes the peak
        // from 0.35 to 0.35 * 1.43 = 0.5.
        const double shift = (fins.locMaxThick() - kAirfoilThickest) / kAirfoilThickest;
        bool first = true;
        for (const SectionPoint &point : kAirfoil) {
            const float f = std::abs(float(point.y)) / float(kAirfoilHalfThickness);
            const double x = point.x * (1 + f * shift) * chord;
            // The peak of 0.025 becomes half the fin's thickness: 0.025 * 3 / 0.05 = 1.5.
            const double y = point.y * fins.thickness() / kAirfoilThickness + v;
            const QPointF placed = rotated({x, y}, centre, theta);
            if (first)
                pathMoveTo(placed.x(), placed.y());
            first = false;
            pathLineTo(placed.x(), placed.y());
        }
    } else {
        const bool rounded = fins.tipShapeCode() == Rounded;
        pathMoveTo(p1.x(), p1.y());
        pathLineTo(p2.x(), p2.y());
        for (int j = 1; rounded && j <= kArcSteps; ++j) {
            const double phi = j * kArcStepDegrees * kDegree;
            // Before the turn by theta this is p2 moved by sin(phi) * t in x and (1 - cos(phi)) *
            // t in y, a half circle bulging to the rear. The steps end at 168 degrees, and the
            // line to p3 covers the rest.
            const QPointF point = rotated(quarterTurnBack(-p2.y() - (1 - std::cos(phi)) * t, std::sin(phi) * t + p2.x()),
                                          p2, theta);
            pathLineTo(point.x(), point.y());
        }
        pathLineTo(p3.x(), p3.y());
        pathLineTo(p4.x(), p4.y());
        for (int j = 1; rounded && j <= kArcSteps; ++j) {
            const double phi = j * kArcStepDegrees * kDegree;
            // The same half circle at the front, from p4 back towards p1 and bulging to smaller x.
            const QPointF point = rotated(quarterTurnBack((1 - std::cos(phi)) * t - p4.y(), p4.x() - std::sin(phi) * t),
                                          p4, theta);
            pathLineTo(point.x(), point.y());
        }
        pathLineTo(p1.x(), p1.y());
    }

    // A tab along the whole root would only retrace the strip, so its rectangle is left out.
    const bool fullRootTab = tabStart == 0 && std::abs(fins.tabLength() - chord) < kFullRootToleranceMm;
    if (withTab && !fullRootTab) {
        pathMoveTo(t1.x(), t1.y());
        pathLineTo(t2.x(), t2.y());
        pathLineTo(t3.x(), t3.y());
        pathLineTo(t4.x(), t4.y());
        pathLineTo(t1.x(), t1.y());
    }
}

void CRender::drawFinSetBase(CRocketPart *part)
{
    // Ring tails are passed in here too by drawRingTailBase; whatever the cast refuses draws no
    // fins.
    const auto *fins = dynamic_cast<const CFinSet *>(part);
    if (!fins)
        return;
    QVector<QPointF> outline;
    const int n = fins->outlineWithTab(outline, LengthUnit::Millimeter);
    const int count = fins->finCount();
    const int le = rootLeadingEdgeIndex(*fins, n);
    // The section reads the first points up to the root leading edge and divides by the chord.
    const bool readable = n >= 3 && le >= 2 && le < n && outline[le].x() != outline[0].x();
    if (count <= 0 || !readable)
        return;
    const double t = fins->thickness() / 2;
    // Tip chord over root chord, read from the points next to the two root ends: 30 over 60 gives
    // 0.5.
    const double taper = std::abs(outline[1].x() - outline[le - 1].x()) / std::abs(outline[le].x() - outline[0].x());
    double minY = outline[0].y();
    double maxY = minY;
    for (const QPointF &point : outline) {
        minY = std::min(minY, point.y());
        maxY = std::max(maxY, point.y());
    }
    double tipT = t;
    // An airfoil fin thins towards its tip: with t = 1.5, a taper of 0.5 leaves 0.75 on a
    // trapezoid, and other shapes keep a tenth, 0.15.
    if (fins->tipShapeCode() == Airfoil && !fins->useConstThickness())
        tipT = fins->shapeCode() == Trapezoid ? taper * t : 0.1 * t;
    const double cantDegrees = fins->cantAngle(AngleUnit::Degree);
    const bool section = -kBaseViewCantLimitDegrees < cantDegrees && cantDegrees < kBaseViewCantLimitDegrees;
    const double tabDepth = fins->tabDepth();
    // The outline's lowest point includes the tab, so the root lies tabDepth above it; the section
    // draws the tab separately.
    const double rootY = tabDepth > 0 && section ? minY + tabDepth : minY;
    const bool roundedTip = fins->shapeCode() != Trapezoid && fins->tipShapeCode() == Rounded;
    // Stops short by the radius of the round tip, so that the arc's top comes to maxY.
    const double tipY = roundedTip ? maxY - t : maxY;
    const double c = cantDegrees * kDegree;
    const double pivot = fins->cantPivotPoint();
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    const double firstAngle = fins->radialAngle(AngleUnit::Radian);
    const double step = 2 * M_PI / count;

    QList<QzanPath *> paths;
    for (int i = 0; i < count; ++i) {
        const double a = firstAngle + i * step;
        if (!newPartPath() && !m_sketch)
            continue;
        QVector<QPointF> points;
        if (section) {
            points << QPointF(t, rootY) << QPointF(tipT, tipY);
            for (int j = 1; roundedTip && j <= kArcSteps; ++j) {
                const double phi = j * kArcStepDegrees * kDegree;
                points << QPointF(t * std::cos(phi), t * std::sin(phi) + tipY);
            }
            // The section returns to its first corner, from which the tab continues as one
            // unbroken line: down, across and back up to the root.
            points << QPointF(-tipT, tipY) << QPointF(-t, rootY) << QPointF(t, rootY);
            if (tabDepth > 0)
                points << QPointF(t, rootY - tabDepth) << QPointF(-t, rootY - tabDepth) << QPointF(-t, rootY);
            // Sections are built pointing along positive y. The added half turn makes a fin at
            // angle 0 point to negative y, as in the side view.
            for (QPointF &point : points)
                point = rotated(point, {0, 0}, a + M_PI) + QPointF(h, v);
        } else {
            const double b = a - M_PI / 2;
            for (const QPointF &point : outline) {
                // The sideways swing from cant, across the fin's direction: at 10 degrees, a point
                // 50 mm behind the pivot moves by 8.7 mm. With b a quarter turn behind a, a fin at
                // angle 0 again points to negative y.
                const double z = -std::sin(c) * (point.x() - pivot);
                points << QPointF(std::cos(b) * point.y() - std::sin(b) * z + h, std::sin(b) * point.y() + std::cos(b) * z + v);
            }
            points << points.first();
        }
        pathMoveTo(points[0].x(), points[0].y());
        for (int j = 1; j < points.size(); ++j)
            pathLineTo(points[j].x(), points[j].y());
        if (m_currentPath) {
            QzanPlayerBase::flattenIntoCache(*m_currentPath);
            paths.append(m_currentPath);
        }
        pathClose();
    }
    if (m_partGroup)
        m_partOutlines.insert(part, paths);
}
