#pragma once

#include <QPointF>
#include <QVector>

// The path that replaces the corner C between its neighbours A and B by a circular arc of the given
// radius tangent to CA and CB: the tangent point on CA, segments - 1 points on the arc, the tangent
// point on CB. False, with path untouched, for a radius that is not positive, fewer than two
// segments, an edge of zero length, or neighbours in line with the corner.
bool chamferCorner(const QPointF &corner, const QPointF &a, const QPointF &b, double radius, int segments,
                   QVector<QPointF> *path);
