#pragma once

#include <QPointF>
#include <QVector>

#include <cmath>

// Area and centroid of a closed polygon by the shoelace formula, as an independent reference for the
// program's plane figures.
inline double shoelace(const QVector<QPointF> &points, QPointF *centroid = nullptr)
{
    double twiceArea = 0;
    double cx = 0;
    double cy = 0;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF &a = points[i];
        const QPointF &b = points[(i + 1) % points.size()];
        const double cross = a.x() * b.y() - b.x() * a.y();
        twiceArea += cross;
        cx += (a.x() + b.x()) * cross;
        cy += (a.y() + b.y()) * cross;
    }
    if (centroid)
        *centroid = QPointF(cx / (3 * twiceArea), cy / (3 * twiceArea));
    return std::fabs(twiceArea) / 2;
}
