/*
 * Keeps a series' tag and reports an empty bounding rectangle.
 */
#include "results/SeriesData.h"

SeriesData::SeriesData(int tag)
    : m_tag(tag)
{
}

SeriesData::~SeriesData() = default;

QRectF SeriesData::boundingRect() const
{
    return QRectF(0, 0, 0, 0);
}
