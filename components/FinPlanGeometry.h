#pragma once

#include <QPointF>
#include <QVector>

#include <vector>

// Plane geometry of fin planforms on points (x, y).
namespace FinPlanGeometry {

// Where the infinite lines through a1, a2 and through b1, b2 cross; false for parallel lines.
// A crossing at one of the given points counts (a fin's trailing edge ending exactly on a corner
// of the body profile), which intersectLines refuses.
bool crossingOfLines(const QPointF &a1, const QPointF &a2, const QPointF &b1, const QPointF &b2, QPointF &crossing);

// The points as consecutive x, y, for the polygon helpers of PolygonGeometry.h.
std::vector<double> flatPoints(const QVector<QPointF> &points);

// Area and centroid of the closed polygon (fan triangulation from its first point); 0 and (0, 0)
// for fewer than 3 points.
double polygonAreaAndCentroid(const QVector<QPointF> &points, QPointF &centroid);

} // namespace FinPlanGeometry
