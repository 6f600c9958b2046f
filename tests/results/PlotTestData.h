/*
 * Supplies in-memory curves to plot and PNG paths in a folder beside the running executable,
 * created on demand.
 */
#pragma once

#include "results/SeriesData.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QVector>

// Points of a test curve.
class PointsData : public SeriesData
{
public:
    explicit PointsData(QVector<QPointF> points)
        : m_points(std::move(points))
    {
    }
    size_t size() const override { return size_t(m_points.size()); }
    // Requires i < size(); at() does not clamp.
    QPointF sample(size_t i) const override { return m_points.at(int(i)); }
    SeriesData *copy() const override { return new PointsData(m_points); }

private:
    QVector<QPointF> m_points;
};

// n points (k, offset + scale * k²) for k = 0..n-1.
inline PointsData parabola(int n, double scale, double offset = 0.0)
{
    QVector<QPointF> points;
    // For example, parabola(3, 2.0, 1.0) gives (0, 1), (1, 3), (2, 9); n of zero or less gives an
    // empty curve.
    for (int k = 0; k < n; ++k)
        points.append(QPointF(k, offset + scale * k * k));
    return PointsData(points);
}

inline QString plotScreenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // Both markers are filled in one pass, so a "%2" within the folder path stays untouched.
    return QStringLiteral("%1/%2.png").arg(folder, name);
}
