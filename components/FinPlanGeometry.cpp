/*
 * Solves line crossings with cross products and hands polygons to polygonCentroid as a flat
 * coordinate array.
 */
#include "components/FinPlanGeometry.h"

#include "foundation/PolygonGeometry.h"

namespace FinPlanGeometry {

bool crossingOfLines(const QPointF &a1, const QPointF &a2, const QPointF &b1, const QPointF &b2, QPointF &crossing)
{
    const QPointF a = a2 - a1;
    const QPointF b = b2 - b1;
    const double denominator = a.x() * b.y() - a.y() * b.x();
    // Zero for parallel lines and also when either pair of points coincides; crossing then keeps
    // its old value.
    if (denominator == 0)
        return false;
    const QPointF d = b1 - a1;
    // For (0,0)-(2,0) and (1,-1)-(1,3) the denominator is 8 and t is 4 / 8 = 0.5, so the crossing
    // is (1, 0).
    const double t = (d.x() * b.y() - d.y() * b.x()) / denominator;
    crossing = a1 + t * a;
    return true;
}

std::vector<double> flatPoints(const QVector<QPointF> &points)
{
    std::vector<double> flat;
    flat.reserve(2 * points.size());
    for (const QPointF &point : points) {
        flat.push_back(point.x());
        flat.push_back(point.y());
    }
    return flat;
}

double polygonAreaAndCentroid(const QVector<QPointF> &points, QPointF &centroid)
{
    const std::vector<double> flat = flatPoints(points);
    double xy[2] = {0, 0};
    double area = 0;
    polygonCentroid(flat.data(), points.size(), xy, &area);
    centroid = QPointF(xy[0], xy[1]);
    return area;
}

} // namespace FinPlanGeometry
