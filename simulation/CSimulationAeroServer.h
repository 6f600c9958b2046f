#pragma once

#include "model/CCoefficientServer.h"

// The aerodynamic coefficients of a design for one stage combination and flight condition.
// Until the drag model exists it reads nothing of the design, fills no table and answers every
// coefficient with 0.
class CSimulationAeroServer : public CCoefficientServer
{
public:
    CSimulationAeroServer();
    ~CSimulationAeroServer() override;

    CSimulationAeroServer(const CSimulationAeroServer &) = delete;
    CSimulationAeroServer &operator=(const CSimulationAeroServer &) = delete;

    void setRocket(CRocket *rocket) override;
    void setStage(int combo) override;
    void fillNormalForceTable(int combo, CPolynomialData *table, bool recalculateDesign) override;
    void fillCenterOfPressureTable(int combo, CPolynomialData *table) override;
    void setConditions(double mach, double angle) override;
    // 0.
    double normalForceSlope() const override;
    // 0.
    double centerOfPressure(int units) const override;
};
