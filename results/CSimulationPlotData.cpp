/*
 * Presents two slots of each simulation sample as the x and y of a curve's points, reading the
 * records in place.
 */
#include "results/CSimulationPlotData.h"

#include "simulation/SimulationSample.h"

// A null array counts as empty, whatever count is given.
CSimulationPlotData::CSimulationPlotData(const SimulationSample *samples, int count, int xChannel, int yChannel)
    : m_samples(samples)
    , m_count(samples ? count : 0)
    , m_xChannel(xChannel)
    , m_yChannel(yChannel)
{
}

size_t CSimulationPlotData::size() const
{
    return m_count > 0 ? size_t(m_count) : 0;
}

// The index is not checked; callers stay below size().
QPointF CSimulationPlotData::sample(size_t i) const
{
    return QPointF(x(int(i)), y(int(i)));
}

// The copy shares the same records.
SeriesData *CSimulationPlotData::copy() const
{
    return new CSimulationPlotData(m_samples, m_count, m_xChannel, m_yChannel);
}

double CSimulationPlotData::x(int i) const
{
    return m_samples[i].slot[m_xChannel];
}

double CSimulationPlotData::y(int i) const
{
    return m_samples[i].slot[m_yChannel];
}
