#include "results/CImpactPlotData.h"

#include "foundation/PlaneGeometry.h"
#include "foundation/UnitConversion.h"
#include "motors/COXDatabase.h"

namespace {

constexpr int kRelativeToNominal = 1000;

} // namespace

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
    for (int record = firstRecord; record < end; ++record) {
        double values[4] = {};
        const bool read = record > 0 && database->ReadRecord(record, true);
        for (int field = 0; read && field < 4; ++field)
            database->fieldDouble(field, values[field]);
        m_points.append(read ? landingPointToPlot(frame, values[0], values[1], values[2], values[3]) : QPointF());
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

SeriesData *CImpactPlotData::copy() const
{
    auto *twin = new CImpactPlotData;
    twin->m_firstRecord = m_firstRecord;
    twin->m_points = m_points;
    return twin;
}
