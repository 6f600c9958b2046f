#pragma once

#include "simulation/CSimulationAeroServer.h"

#include <QList>

#include <cmath>

// A coefficient server with closed-form answers: CN = k · sin 2α · (1 + Mach), XN = xn + Mach
// calibres, fixed CGs (mm) and reference length (mm), and drag terms that are simple functions of
// the velocity. It records the stage and condition requests; the margins are the server's own.
// Like the real server, a design attached puts it at the full stack of stageCount stages.
class AnalyticAeroServer : public CSimulationAeroServer
{
public:
    void setRocket(CRocket *) override { combination = stageCount - 1; }
    void setStage(int combo) override
    {
        stageRequests << combo;
        if (combo >= 0 && combo < stageCount)
            combination = combo;
    }
    int stage() const override { return combination; }
    void setConditions(double mach, double angle) override
    {
        currentMach = mach;
        currentAngle = angle;
        machRequests << mach;
    }
    double speedOfSound() const override { return soundMs; }
    double normalForceSlope() const override { return k * std::sin(2 * currentAngle) * (1 + currentMach); }
    double centerOfPressure(int) const override { return xnCalibres + currentMach; }
    double cgAtLaunch(int) const override { return cgLaunchMm; }
    double cgAtBurnout(int) const override { return cgBurnoutMm; }
    double refLength() const override { return referenceMm; }
    // Drag terms of the velocity (m/s) the server stands at.
    void recalculate() override {}
    double bodyDragTerm() const override { return 0.3 + velocity() / 10000; }
    double lugDragTerm() const override { return 0.02; }
    double finDragTerm() const override { return 0.1 + velocity() / 20000; }
    double baseDragTerm() const override { return 0.12; }
    double currentDragCoefficient() const override
    {
        return bodyDragTerm() + lugDragTerm() + finDragTerm() + baseDragTerm();
    }
    void fillNormalForceTable(int, CPolynomialData *, bool) override {}
    void fillCenterOfPressureTable(int, CPolynomialData *) override {}

    int stageCount = 1;
    int combination = 0;
    double k = 1.5;
    double xnCalibres = 6.0;
    double cgLaunchMm = 250;
    double cgBurnoutMm = 230;
    double referenceMm = 50;
    double soundMs = 340;
    double currentMach = 0;
    double currentAngle = 0;
    QList<int> stageRequests;
    QList<double> machRequests;
};
