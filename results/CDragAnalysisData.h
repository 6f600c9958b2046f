#pragma once

#include "results/SeriesData.h"

class CSimulationAeroServer;

// One curve of the drag chart, sampled from the coefficient server when its points are asked for:
// n velocities from the lowest up to one step short of the highest, x in the display unit.
class CDragAnalysisData : public SeriesData
{
public:
    // Term: 0 nose and body, 1 launch lugs, 2 fins, 3 base, 4 the total Cd.
    CDragAnalysisData(CSimulationAeroServer *server, double lowestMs, double highestMs, int count, int term,
                      int velocityUnit);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    SeriesData *copy() const override;

    // Each moves the server to velocity i.
    double x(int i) const;
    double y(int i) const;

private:
    double velocityAt(int i) const;

    CSimulationAeroServer *m_server;
    double m_lowestMs;
    double m_highestMs;
    int m_count;
    int m_term;
    int m_velocityUnit;
};
