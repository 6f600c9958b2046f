#include "foundation/ChamferGeometry.h"

#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"

#include <cmath>

namespace {

// Corners closer than this to straight or to folded back (as sine of the half angle) have no arc.
const double kMinimumAngleSine = 1e-9;

QPointF towards(const QPointF &from, const QPointF &to, double distance)
{
    double point[2] = {to.x(), to.y()};
    pointAtDistance(from.x(), from.y(), point, distance);
    return {point[0], point[1]};
}

double distance(const QPointF &p, const QPointF &q)
{
    return pointDistance(p.x(), p.y(), q.x(), q.y());
}

double angleAbout(const QPointF &centre, const QPointF &point)
{
    double r;
    double angle;
    pointToPolar(point.x() - centre.x(), point.y() - centre.y(), &r, &angle, true);
    return angle;
}

} // namespace

bool chamferCorner(const QPointF &corner, const QPointF &a, const QPointF &b, double radius, int segments,
                   QVector<QPointF> *path)
{
    const double edgeA = distance(corner, a);
    const double edgeB = distance(corner, b);
    if (radius <= 0 || segments <= 1 || edgeA == 0 || edgeB == 0)
        return false;

    // A moved to the length of CB makes CAB isosceles; its apex half angle is h.
    const QPointF nearA = towards(corner, a, edgeB);
    const QPointF mid = (nearA + b) / 2;
    const double sineHalf = distance(nearA, mid) / edgeB;
    if (!(sineHalf > kMinimumAngleSine && sineHalf < 1 - kMinimumAngleSine))
        return false;
    const double half = std::asin(sineHalf);

    const double centreDistance = radius / std::sin(half);
    const QPointF centre = towards(corner, mid, centreDistance);
    const double tangentDistance = std::cos(half) * centreDistance;
    const QPointF tangentA = towards(corner, nearA, tangentDistance);
    const QPointF tangentB = towards(corner, b, tangentDistance);

    // The arc runs the shorter way round from the tangent point on CA to the one on CB.
    double from = angleAbout(centre, tangentA);
    double to = angleAbout(centre, tangentB);
    if (std::fabs(from - to) >= QzanConst::twoPi - std::fabs(from - to)) {
        if (from < to)
            from += QzanConst::twoPi;
        else
            to += QzanConst::twoPi;
    }
    const double step = (to - from) / segments;

    path->clear();
    path->append(tangentA);
    for (int i = 1; i < segments; ++i) {
        const double angle = from + i * step;
        path->append(centre + radius * QPointF(std::cos(angle), std::sin(angle)));
    }
    path->append(tangentB);
    return true;
}
