#pragma once

#include "results/SeriesData.h"

#include <array>

// One curve of the stability chart: a value at every whole degree of angle of attack, 0 to 180.
class CStabilityAnalysisData : public SeriesData
{
public:
    static constexpr int PointCount = 181;

    size_t size() const override;
    QPointF sample(size_t i) const override;
    SeriesData *copy() const override;

    double x(int i) const { return angles[size_t(i)]; }
    double y(int i) const { return values[size_t(i)]; }

    std::array<double, PointCount> angles{}; // degrees
    std::array<double, PointCount> values{};
};
