#pragma once

#include "model/CCoefficientServer.h"
#include "simulation/CSimulation.h"

#include <QObject>
#include <QVector>

// The aerodynamic coefficients of a design for one stage combination and one flight condition:
// the drag coefficient with its build-up terms from the drag model of its own simulation, and the
// normal-force slope and centre of pressure from the design's coefficient tables. It also samples
// them over a fixed Mach grid into coefficient tables.
//
// Construct, setRocket, then any number of stage and condition changes, fills and reads. The
// design is not owned and must outlive the server. Without a design, or without a reference area,
// every coefficient is 0 (after a log line); nothing that is not finite leaves the server.
class CSimulationAeroServer : public QObject, public CCoefficientServer
{
    Q_OBJECT

public:
    // Rows of every filled table.
    static constexpr int GridSize = 19;

    CSimulationAeroServer();
    ~CSimulationAeroServer() override;

    CSimulationAeroServer(const CSimulationAeroServer &) = delete;
    CSimulationAeroServer &operator=(const CSimulationAeroServer &) = delete;

    // The drag, then the normal force and centre of pressure at the current stage combination,
    // velocity and angle.
    virtual void recalculate();
    // Compute the drag by the build-up whatever the design asks.
    virtual void setDragBreakdown(bool on);
    // 0 the sustainer alone, 1 two stages, 2 three stages; a combination the design does not have
    // changes nothing. Recalculates.
    void setStage(int combo) override;
    // The terms of the last build-up; 0 when the design's fixed coefficient was used.
    virtual double bodyDragTerm() const;
    virtual double lugDragTerm() const;
    virtual double finDragTerm() const;
    virtual double baseDragTerm() const;
    // 0 body, 1 lugs, 2 fins, 3 base, 4 the drag coefficient; any other 0.
    virtual double dragTerm(int which) const;
    virtual double currentDragCoefficient() const;
    // m/s, at the launch site.
    virtual double speedOfSound() const;
    // The parts of the last table evaluation; the centres converted as lengths from mm.
    virtual double normalForcePart1() const;
    virtual double pressureCenterPart1(int units) const;
    virtual double normalForcePart2() const;
    virtual double pressureCenterPart2(int units) const;
    double normalForceSlope() const override;
    // Calibres, converted as a length from mm to the unit.
    double centerOfPressure(int units) const override;
    // The normal-force slope and centre of pressure from two tables at the current Mach number and
    // angle (folded to at most 90 degrees). Where the normal force vanishes (at 0 and 180 degrees)
    // the centre is its limit there, from the slopes of the normal force; a table that gives no
    // normal force at any angle gives the centre 0.
    virtual void evaluateCoefficientTables(const CPolynomialData *normalForceTable,
                                           const CPolynomialData *pressureCenterTable);
    // evaluateCoefficientTables with the design's tables of the current combination.
    virtual void evaluateStageCoefficientTables();
    // The flying stack's length, converted from feet.
    virtual double currentStackLength(int units) const;
    // The design's CG of the current combination, converted from mm.
    virtual double stackCG(int units) const;
    // The CG of the current combination at launch (stackCG) and with its motors burnt out, converted
    // from mm.
    virtual double cgAtLaunch(int units) const;
    virtual double cgAtBurnout(int units) const;
    // XN − CG / reference length in calibres at the current condition; 0 without a reference length.
    virtual double staticMarginAtLaunch() const;
    virtual double staticMarginAtBurnout() const;

    // Attaches the design: the launch site's air, the stage blocks' drag data, the design's full
    // stack, velocity 0. No recalculation follows.
    void setRocket(CRocket *rocket) override;
    // The same in the air of the given launch site instead of the default one: a flight's tables
    // are built in the air that flight flies in.
    void setRocket(CRocket *rocket, const SimulationDefinition &launchSite);
    // m/s; recalculates when it changes.
    void setVelocity(double velocityMs);
    // Recalculates when the velocity (Mach × the speed of sound) or the angle (rad) changes.
    void setConditions(double mach, double angle) override;
    // m/s; -1,000,000 before any condition.
    double velocity() const { return m_velocity; }
    double mach() const { return m_mach; }
    double angle() const { return m_angle; }
    virtual int stage() const { return m_stageCombo; }
    // The design's static-margin reference length (mm).
    virtual double refLength() const { return m_refLength; }
    void clearStageData();

    // Each fill first selects the combination, then writes one row per Mach number of the grid
    // and zeros in rows 19 to 24. X is the Mach number.
    // A the drag coefficient, B and C 2.0.
    void fillDragTable(int combo, CPolynomialData *table);
    // A the base-drag term; B and C unchanged.
    void fillBaseDragTable(int combo, CPolynomialData *table);
    // B the design's own-method CNa of the combination; A and C 0. With recalculateDesign the
    // design is recalculated first.
    void fillNormalForceTable(int combo, CPolynomialData *table, bool recalculateDesign) override;
    // A the own-method CP and B its way to the cut-out CP (the side profile's centroid) over π/2,
    // both in calibres rounded to 0.001: A + B·α is the CP at the angle of attack α (rad), the
    // cut-out CP at 90 degrees. B is negative when the own-method CP lies behind the cut-out CP; C 0.
    void fillCenterOfPressureTable(int combo, CPolynomialData *table) override;

    const QVector<double> &machGrid() const { return m_machGrid; }
    CSimulation &simulation() { return m_simulation; }

private:
    // Velocity and Mach number; recalculates when the velocity changes.
    void moveTo(double velocityMs);
    // The drag coefficient and its terms at the current condition.
    void computeDrag();
    // Writes the grid's rows through row(i, mach) and zeros below, and puts the grid's rows in use;
    // recalculates at each Mach number.
    template <typename Row> void fillTable(CPolynomialData *table, const Row &row);
    // A fill of one value (a, b, c) at every Mach number: the rows are written at once, then the
    // server moves to the last grid point as fillTable leaves it.
    void fillTableOfConstants(CPolynomialData *table, double a, double b, double c);
    // Zeros the rows below the grid and puts the grid's rows in use.
    void endTable(CPolynomialData *table);
    // False, after a log line, without a design.
    bool hasRocket(const char *operation) const;
    // The launch site of the simulation taken: its air, the stage blocks, the design's full stack.
    void attach(CRocket *rocket);

    CSimulation m_simulation;
    CRocket *m_rocket = nullptr;
    double m_speedOfSound = 0;
    double m_velocity = -1000000;
    double m_angle = 0;
    double m_mach = 0;
    double m_bodyTerm = 0;
    double m_baseTerm = 0;
    double m_finsTerm = 0;
    double m_lugsTerm = 0;
    double m_cd = 0;
    double m_normalForcePart2 = 0;
    double m_pressureCenterPart2 = 0;
    double m_normalForcePart1 = 0;
    double m_pressureCenterPart1 = 0;
    double m_normalForceSlope = 0;
    double m_centerOfPressure = 0;
    double m_refLength = 0;
    int m_stageCombo = 0;
    QVector<double> m_machGrid;
    bool m_forceBuildUp = false;
};
