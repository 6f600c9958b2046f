#pragma once

#include "model/CBodyTube.h"
#include "motors/CEngineSet.h"

#include <cstdint>
#include <vector>

class CRocket;
class SimulationDefinition;

// The loadout of every motor-mount tube of a design and its kept copy, exactly as they are, so that
// a cancelled set-up leaves the design as it was.
class MountLoadoutSnapshot
{
public:
    void take(CRocket &rocket);
    // Puts the loadouts back into the tubes (found by serial number) and lets the rocket recalculate.
    void restore(CRocket &rocket) const;
    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        int32_t serialNo;
        CBodyTube::MotorLoadout motors;
    };
    std::vector<Entry> m_entries;
};

// Copies of the three loadout lists of a simulation definition, to put back the same way.
class SimulationLoadouts
{
public:
    explicit SimulationLoadouts(const SimulationDefinition &definition);
    // Replaces the definition's loadouts by the copies.
    void restore(SimulationDefinition &definition) const;

private:
    std::vector<CEngineSet> m_stages[3];
};
