// CSimulation: the launch site's atmosphere and the wind model of a run.

#include "simulation/CSimulation.h"

int CSimulation::createWindModel()
{
    return RunSucceeded;
}

void CSimulation::deleteWindModel() {}

void CSimulation::appendWindModelError(QString &) const {}

bool CSimulation::createLocationDataServer()
{
    return true;
}

double CSimulation::speedOfSoundMs() const
{
    return 0;
}
