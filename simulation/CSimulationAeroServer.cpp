#include "simulation/CSimulationAeroServer.h"

CSimulationAeroServer::CSimulationAeroServer() = default;

CSimulationAeroServer::~CSimulationAeroServer() = default;

void CSimulationAeroServer::setRocket(CRocket *) {}

void CSimulationAeroServer::setStage(int) {}

void CSimulationAeroServer::fillNormalForceTable(int, CPolynomialData *, bool) {}

void CSimulationAeroServer::fillCenterOfPressureTable(int, CPolynomialData *) {}

void CSimulationAeroServer::fillDragTable(int, CPolynomialData *) {}

void CSimulationAeroServer::fillBaseDragTable(int, CPolynomialData *) {}

void CSimulationAeroServer::setConditions(double, double) {}

double CSimulationAeroServer::normalForceSlope() const
{
    return 0;
}

double CSimulationAeroServer::centerOfPressure(int) const
{
    return 0;
}
