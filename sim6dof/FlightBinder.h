#pragma once

#include "sim6dof/FlightInputs.h"

#include <QList>

#include <vector>

class CEngineSet;
class CRocket;
class CSimulation;
class CSimulationEvent;
class SimulationDefinition;
class UncertaintySet;
struct SimulationStage;

// The binding step: copies what the flights need out of a prepared simulation (its definition,
// its stage blocks, its mass properties and events) and its run rocket into plain records, once
// per binding. The launch conditions, uncertainties and run settings come from the definition
// alone; every body from the stage block of its stage.

void bindRunSettings(const SimulationDefinition &definition, FlightRunSettings &settings);
// Angles in degrees, lengths in metres. A negative guide azimuth gets 360 added; a wind table of
// one row is a constant wind at every altitude.
void bindLaunchConditions(const SimulationDefinition &definition, LaunchConditions &conditions);
void bindUncertainties(const UncertaintySet &uncertainties, LaunchUncertainties &spreads);
// The trigger of an event: each test's kind, comparison and threshold, a separation test becoming
// "the body has been active longer than separationTimeS".
void bindEventTrigger(const CSimulationEvent &event, double separationTimeS, EventTrigger &trigger);

// Centre of gravity over mass from mass samples (kg, calibers) in any order: up to 24 points
// evenly over the sampled masses, or one point when every sample has the same mass.
void bindCenterOfGravityTable(std::vector<std::pair<double, double>> samples, GridTable1 &table);

class FlightBinder
{
public:
    // The simulation's run context must name the rocket it prepared.
    explicit FlightBinder(CSimulation &simulation);

    // Fills the binding of a simulation whose stage blocks are prepared: the bodies of the stages
    // CurStage to 2. The motors' thrust curves go into curves (reserved once: the motors point at
    // them), each body's design loadouts into loadouts.
    void bind(FlightBinding &binding, std::vector<ThrustCurve> &curves,
              QList<CEngineSet *> (&loadouts)[kMaxFlightBodies]);

private:
    void bindBody(int stageIndex, StageBody &stage, std::vector<ThrustCurve> &curves, QList<CEngineSet *> &loadouts);
    void bindMotors(const SimulationStage &block, FlightBody &body, std::vector<ThrustCurve> &curves,
                    QList<CEngineSet *> &loadouts);
    void bindMassProperties(int stageIndex, FlightBody &body);
    void bindCoefficientTables(int stageIndex, FlightBody &body);
    void bindFinSets(int stageIndex, FlightBody &body);
    void bindRecoveryDevices(int stageIndex, StageBody &stage);
    void bindPodDrops(const SimulationStage &block, StageBody &stage);

    CSimulation &m_simulation;
    CRocket *m_rocket;
};
