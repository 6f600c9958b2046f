#pragma once

#include <memory>

class CPolynomialData;
class CRocket;

// The aerodynamic coefficients of a design for one stage combination and flight condition, as the
// rocket's own CP method asks them. The library that computes them sets the factory once at
// start-up; without one the rocket gets no server and takes every coefficient as 0.
class CCoefficientServer
{
public:
    using Factory = std::unique_ptr<CCoefficientServer> (*)();

    virtual ~CCoefficientServer();

    // The design is not owned and must outlive the server.
    virtual void setRocket(CRocket *rocket) = 0;
    // 0 the sustainer alone, 1 two stages, 2 three stages.
    virtual void setStage(int combo) = 0;
    virtual void fillNormalForceTable(int combo, CPolynomialData *table, bool recalculateDesign) = 0;
    virtual void fillCenterOfPressureTable(int combo, CPolynomialData *table) = 0;
    // The condition value and the angle of attack (rad).
    virtual void setConditions(double mach, double angle) = 0;
    // Normal-force slope at the current condition.
    virtual double normalForceSlope() const = 0;
    // Centre of pressure at the current condition, in calibres.
    virtual double centerOfPressure(int units) const = 0;

    // A new server from the factory; null without one.
    static std::unique_ptr<CCoefficientServer> create();
    // Null removes the factory.
    static void setFactory(Factory factory);
};
