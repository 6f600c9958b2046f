/*
 * Turns the landing records of a stage database into plot points. The constructor reads the
 * records once, passes each landing through landingPointToPlot and keeps point and record number
 * side by side, so that a picked point can be traced back to its run. After that the series works
 * from its own lists and no longer needs the database.
 */
#include "results/CImpactPlotData.h"

#include "foundation/PlaneGeometry.h"
#include "foundation/UnitConversion.h"
#include "motors/CSplashPatternDatabase.h"

#include <algorithm>

namespace {

constexpr int kRelativeToNominal = 1000;

} // namespace

// Heading 0 gives 5π/2 (north) and 90 gives 2π (east); the result is not reduced to one turn.
double landingHeadingAngle(double headingDeg)
{
    return 6.2831853071796 - headingDeg * 0.017453293 + 1.5707963267949;
}

QPointF landingPointToPlot(const LandingPlotFrame &frame, double longitudeDeg, double latitudeDeg, double distanceM,
                           double headingDeg)
{
    if (frame.mode < 0)
        return {longitudeDeg, latitudeDeg};
    double xM = 0;
    double yM = 0;
    polarToPoint(distanceM, landingHeadingAngle(headingDeg), &xM, &yM);
    int unit = frame.mode;
    // Mode 1002 shifts the origin to the nominal landing point and converts to unit 2.
    if (frame.mode >= kRelativeToNominal) {
        xM -= frame.nominalXM;
        yM -= frame.nominalYM;
        unit -= kRelativeToNominal;
    }
    return {convertLength(xM, LengthUnit::Meter, unit, -1), convertLength(yM, LengthUnit::Meter, unit, -1)};
}

CImpactPlotData::CImpactPlotData(COXDatabase *database, int firstRecord, int countOverride,
                                 const LandingPlotFrame &frame)
    : SeriesData(Tag)
    , m_firstRecord(firstRecord)
{
    if (!database)
        return;
    const int end = countOverride > 0 ? countOverride : database->recordCount();
    // Record 0 is skipped even when firstRecord is 0, and end is exclusive.
    for (int record = std::max(firstRecord, 1); record < end; ++record) {
        CSplashPatternDatabase::LandingPoint point;
        if (!database->ReadRecord(record, true) || !CSplashPatternDatabase::landingPointOf(*database, point)) {
            ++m_runsLeftOut;
            continue;
        }
        m_points.append(landingPointToPlot(frame, point.longitudeDeg, point.latitudeDeg, point.distanceM,
                                           point.headingDeg));
        // Appended together with the point, so both lists share their indexes.
        m_records.append(record);
    }
}

CImpactPlotData::CImpactPlotData(double x, double y)
    : SeriesData(Tag)
{
    m_points.append(QPointF(x, y));
}

size_t CImpactPlotData::size() const
{
    return size_t(m_points.size());
}

QPointF CImpactPlotData::sample(size_t i) const
{
    return i < size_t(m_points.size()) ? m_points.at(int(i)) : QPointF();
}

int CImpactPlotData::recordOf(size_t i) const
{
    return i < size_t(m_records.size()) ? m_records.at(int(i)) : -1;
}

SeriesData *CImpactPlotData::copy() const
{
    auto *twin = new CImpactPlotData;
    twin->m_firstRecord = m_firstRecord;
    twin->m_points = m_points;
    twin->m_records = m_records;
    twin->m_runsLeftOut = m_runsLeftOut;
    return twin;
}
