#include "simulation/CSimulationAeroServer.h"

CSimulationAeroServer::CSimulationAeroServer() = default;

CSimulationAeroServer::~CSimulationAeroServer() = default;

void CSimulationAeroServer::setRocket(CRocket *rocket)
{
    m_rocket = rocket;
}

void CSimulationAeroServer::setStage(int combo)
{
    m_stageCombo = combo;
}

void CSimulationAeroServer::fillNormalForceTable(int combo, CPolynomialData *, bool)
{
    setStage(combo);
}

void CSimulationAeroServer::fillCenterOfPressureTable(int combo, CPolynomialData *)
{
    setStage(combo);
}

void CSimulationAeroServer::setConditions(double mach, double angle)
{
    m_mach = mach;
    m_angle = angle;
}

double CSimulationAeroServer::normalForceSlope() const
{
    return 0;
}

double CSimulationAeroServer::centerOfPressure(int) const
{
    return 0;
}
