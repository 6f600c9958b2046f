#pragma once

#include "results/SeriesData.h"

#include <QVector>

class COXDatabase;

// How landing points are placed on the plot: mode -1 longitude and latitude; a length unit code u
// for distances from the launch point; u + 1000 for distances from the nominal landing point, whose
// plane position (m) the frame carries.
struct LandingPlotFrame
{
    int mode = -1;
    double nominalXM = 0;
    double nominalYM = 0;
};

// The plane angle (radians, counter-clockwise from east) of a heading in degrees clockwise from north.
double landingHeadingAngle(double headingDeg);

// A landing point (degrees, metres from the launch point, heading in degrees) in the frame's
// coordinates.
QPointF landingPointToPlot(const LandingPlotFrame &frame, double longitudeDeg, double latitudeDeg, double distanceM,
                           double headingDeg);

// The landing points of one stage database, or one fixed point. The points are read when the series
// is built, so the database may be closed afterwards. A run without a landing point (a body that did
// not come down, a record that cannot be read) has no point: it is left out and counted.
class CImpactPlotData : public SeriesData
{
public:
    static constexpr int Tag = 1;

    // Records firstRecord up to the last record (or up to countOverride - 1 when it is above 0);
    // no database: no points.
    CImpactPlotData(COXDatabase *database, int firstRecord, int countOverride, const LandingPlotFrame &frame);
    // A single fixed point.
    CImpactPlotData(double x, double y);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    SeriesData *copy() const override;

    double x(int i) const { return sample(size_t(i)).x(); }
    double y(int i) const { return sample(size_t(i)).y(); }
    int firstRecord() const { return m_firstRecord; }
    // The database record of point i; -1 for a fixed point or past the points.
    int recordOf(size_t i) const;
    // The runs of the records read that have no landing point.
    int runsLeftOut() const { return m_runsLeftOut; }

private:
    CImpactPlotData() = default;

    int m_firstRecord = 0;
    QVector<QPointF> m_points;
    QVector<int> m_records;
    int m_runsLeftOut = 0;
};
