/*
 * Computes a curve's points on demand by moving a shared aerodynamic server to each velocity and
 * reading it there. Both coordinates set the velocity themselves, so they can be asked for in any
 * order, and the server stays at the last one sampled. Copies hold the same server pointer, so the
 * server must outlive them.
 */
#include "results/CDragAnalysisData.h"

#include "foundation/UnitConversion.h"
#include "simulation/CSimulationAeroServer.h"

CDragAnalysisData::CDragAnalysisData(CSimulationAeroServer *server, double lowestMs, double highestMs, int count,
                                     int term, int velocityUnit)
    : m_server(server)
    , m_lowestMs(lowestMs)
    , m_highestMs(highestMs)
    , m_count(count)
    , m_term(term)
    , m_velocityUnit(velocityUnit)
{
}

size_t CDragAnalysisData::size() const
{
    return m_count > 0 ? size_t(m_count) : 0;
}

QPointF CDragAnalysisData::sample(size_t i) const
{
    return QPointF(x(int(i)), y(int(i)));
}

SeriesData *CDragAnalysisData::copy() const
{
    return new CDragAnalysisData(*this);
}

double CDragAnalysisData::velocityAt(int i) const
{
    // From 0 to 2380 m/s with 200 points the step is 11.9, and the last point, i = 199, lies at
    // 2368.1.
    return m_lowestMs + (m_highestMs - m_lowestMs) / m_count * i;
}

double CDragAnalysisData::x(int i) const
{
    m_server->setVelocity(velocityAt(i));
    // Mach numbers in the server's own air, so that the chart ends at Mach 7.
    const double speedOfSound = m_server->speedOfSound();
    if (m_velocityUnit == VelocityUnit::Mach && speedOfSound > 0)
        return m_server->velocity() / speedOfSound;
    return convertVelocity(m_server->velocity(), VelocityUnit::MeterPerSecond, m_velocityUnit, -1);
}

double CDragAnalysisData::y(int i) const
{
    m_server->setVelocity(velocityAt(i));
    return m_server->dragTerm(m_term);
}
