#pragma once

#include <qwt_series_data.h>

#include <QPointF>
#include <QRectF>

// The points of one plot curve; each plot's data classes derive from it. The manager copies a
// series when it is handed over, so a series may be a light view over data owned elsewhere.
class SeriesData : public QwtSeriesData<QPointF>
{
public:
    SeriesData() = default;
    explicit SeriesData(int tag);
    ~SeriesData() override;

    size_t size() const override = 0;
    QPointF sample(size_t i) const override = 0;
    // Empty: the curves take their bounds from the copied points.
    QRectF boundingRect() const override;
    // A new series with the same contents, owned by the caller.
    virtual SeriesData *copy() const = 0;

    int tag() const { return m_tag; }

private:
    int m_tag = 0;
};
