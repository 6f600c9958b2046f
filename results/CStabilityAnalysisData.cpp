/*
 * Hands out the angle and value arrays as points: index i gives (angle, value).
 */
#include "results/CStabilityAnalysisData.h"

size_t CStabilityAnalysisData::size() const
{
    return PointCount;
}

QPointF CStabilityAnalysisData::sample(size_t i) const
{
    return QPointF(x(int(i)), y(int(i)));
}

SeriesData *CStabilityAnalysisData::copy() const
{
    return new CStabilityAnalysisData(*this);
}
