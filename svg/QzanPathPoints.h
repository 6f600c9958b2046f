#pragma once

#include <QPoint>
#include <QVector>

#include <cstdint>

// A path flattened into integer points (user units, rounded): the first count points are valid,
// subpathStarts holds the first point of each subpath followed by count, and vertexIndices the point
// that ends each path segment.
struct QzanPathPoints
{
    QVector<QPoint> points;
    int32_t count = 0;
    QVector<int32_t> subpathStarts;
    QVector<int32_t> vertexIndices;

    void clear()
    {
        points.clear();
        count = 0;
        subpathStarts.clear();
        vertexIndices.clear();
    }
};
