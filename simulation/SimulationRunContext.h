#pragma once

class CEngineDatabase;
class CRocket;
class CSimulation;

// What a run of a simulation works with, filled by the caller and kept by the simulation while it
// runs: the simulation itself, the design's rocket to fly and the application's motor collection
// from which the loadouts take their motors. Nothing here is owned; a new context holds nulls.
struct SimulationRunContext
{
    CSimulation *simulation = nullptr;
    CRocket *rocket = nullptr;
    CEngineDatabase *motorCollection = nullptr;
};
