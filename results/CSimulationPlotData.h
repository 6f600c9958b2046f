#pragma once

#include "results/SeriesData.h"

struct SimulationSample;

// One curve of a simulation plot: a view of two channels of the simulation's sample records. The
// records are not owned and must outlive the view; the plot manager copies the points.
class CSimulationPlotData : public SeriesData
{
public:
    CSimulationPlotData(const SimulationSample *samples, int count, int xChannel, int yChannel);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    SeriesData *copy() const override;

    double x(int i) const;
    double y(int i) const;

private:
    const SimulationSample *m_samples;
    int m_count;
    int m_xChannel;
    int m_yChannel;
};
