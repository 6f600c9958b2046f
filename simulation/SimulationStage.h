#pragma once

#include "model/CRocketPart.h"
#include "simulation/CSimulationDroppedItem.h"
#include "simulation/SimulationDefinition.h"
#include "simulation/SimulationSample.h"
#include "simulation/StageDragData.h"

#include <QVector>

// What the flight engine flies for one stage block, filled by CSimulation::prepare. Block 0 is
// stage 1 flying with all three stages, block 1 stage 2 with stages 2 and 3, block 2 the upper
// stage alone, blocks 3 and 4 the dropped boosters (stage 1 and stage 2 alone after separation,
// carrying their burnt-out motors only). Metres, kilograms, square metres and seconds; positions
// from the stack's front (the rocket's nose for blocks 0-2, the booster's own front for 3 and 4).
//
// A block is copyable: a copy takes every field by value and shares what the lists refer to. The
// block owns nothing: the loadouts belong to the simulation's run, the parts to the rocket, the
// events and the dropped items to the simulation (which deletes the items when a run finishes).
struct SimulationStage
{
    // Flight time of the block's separation: the StageTimeToEject of the first dropped item that
    // is no pod release; 1e12 when there is none.
    double separationTime() const;
    // Zeroes every number and flag, empties the ejection schedule; keeps the loadouts, the drag
    // data, the part, event and dropped-item lists, the state sample and the sample counters.
    void reset();
    // The block's loadouts; an empty list while none are set.
    const CEngineSetList &motors() const;

    static constexpr double NoSeparation = 1e12;

    // Latest end of burn of the block's motors (ignition delay + burn time).
    double burnoutTime = 0;
    // Stack mass at lift-off: stackMotorMass + structureMass.
    double liftoffMass = 0;
    // Dropped boosters: station of the booster's first component; 0 for blocks 0-2.
    double frontStation = 0;
    // Frontal area of the largest diameter of the stack.
    double referenceArea = 0;
    double stackLength = 0;
    // Blocks 0-2: diameter of the upper stage's first nose cone, body tube or transition; dropped
    // boosters: the booster's largest diameter.
    double frontDiameter = 0;
    // The design's static-margin reference diameter.
    double referenceDiameter = 0;
    // Loaded mass of the block's own motors.
    double motorMass = 0;
    // Loaded mass of all motors of the stack (dropped boosters: their burnt-out motors).
    double stackMotorMass = 0;
    // Mass and CG of the stack without motors (a dropped booster's CG with its burnt-out motors).
    double structureMass = 0;
    double structureCG = 0;
    // The block's motor loadouts (not owned).
    CEngineSetList *engineSets = nullptr;
    // 1 for block 1 after preparation.
    int stagingFlag = 0;
    // Upper stage: 1 when the ejection schedule holds the single ejection at the separation time.
    int singleEjection = 0;
    // Normal-force slope and centre of pressure of the stack by the design's simulation CP method.
    double cna = 0;
    double cp = 0;
    // Centre and size of the lateral (side) area.
    double cutoutCP = 0;
    double cutoutArea = 0;
    // Flight state of the flight engine; preparation clears it.
    bool inFlight = false;
    double flightStartTime = 0;
    bool separated = false;
    bool landed = false;
    bool carriedDown = false;
    double separationFlightTime = 0;
    bool recoveryDeployed = false;
    // Mass that falls away at separation: the stage's structure with its burnt-out motors (upper
    // stage: its burnt-out mass).
    double separatedMass = 0;
    double landingTime = 0;
    double apogeeTime = 0;
    // Burnt-out mass of the block's own motors.
    double burntMotorMass = 0;
    // Kinds of the block's events; collectStageEvents clears them.
    bool eventKinds[5] = {};
    // Upper stage: ejection delays after burnout and the matching flight times.
    QVector<double> ejectionDelays;
    QVector<double> ejectionTimes;
    // Preparation made a separation item for this block.
    bool hasSeparationItem = false;
    bool reachedApogee = false;
    bool outputClosed = false;
    StageDragData dragData;
    // The external components and all parts of the block's own stage, attached parts included
    // (blocks 0-2 only).
    CRocketPartList externalParts;
    CRocketPartList stageParts;
    // Recovery events whose device flies with this block.
    CSimulationEventList events;
    // Separation and pod-release items.
    CSimulationDroppedItemList droppedItems;
    // One sample record kept for the flight engine.
    SimulationSample stateSample = {};
    int sampleCount = 0;
    int stepCount = 0;
    bool sampleFileOpen = false;
};
