#pragma once

class CPolynomialData;
class CRocket;

// The aerodynamic coefficients of a design for one stage combination and flight condition.
// Until the drag model exists it reads nothing of the design, fills no table and answers every
// coefficient with 0.
class CSimulationAeroServer
{
public:
    CSimulationAeroServer();
    virtual ~CSimulationAeroServer();

    CSimulationAeroServer(const CSimulationAeroServer &) = delete;
    CSimulationAeroServer &operator=(const CSimulationAeroServer &) = delete;

    // The design is not owned and must outlive the server.
    void setRocket(CRocket *rocket);
    // 0 the sustainer alone, 1 two stages, 2 three stages.
    virtual void setStage(int combo);
    void fillNormalForceTable(int combo, CPolynomialData *table, bool recalculateDesign);
    void fillCenterOfPressureTable(int combo, CPolynomialData *table);
    // The condition value and the angle of attack (rad).
    void setConditions(double mach, double angle);

    // Normal-force slope at the current condition: 0.
    virtual double normalForceSlope() const;
    // Centre of pressure at the current condition, in calibres: 0.
    virtual double centerOfPressure(int units) const;
};
