/*
 * Carries motor loadouts by value across a set-up that may be cancelled. Tubes are remembered by
 * serial number, not by pointer, while a definition's three lists are rebuilt from fresh copies.
 */
#include "simsetup/MountLoadoutSnapshot.h"

#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "simulation/SimulationDefinition.h"

void MountLoadoutSnapshot::take(CRocket &rocket)
{
    m_entries.clear();
    for (int stage = rocket.stageCount(); stage >= 1; --stage) {
        CRocketPartList mounts;
        rocket.motorMountsOfStage(stage, mounts);
        for (CRocketPart *part : qAsConst(mounts))
            if (auto *tube = dynamic_cast<CBodyTube *>(part))
                m_entries.push_back({tube->serialNo(), tube->motorLoadout()});
    }
}

void MountLoadoutSnapshot::restore(CRocket &rocket) const
{
    for (const Entry &entry : m_entries) {
        auto *tube = dynamic_cast<CBodyTube *>(rocket.findBySerialNo(entry.serialNo));
        // A tube no longer in the design, or a part of another type, is skipped.
        if (tube)
            tube->restoreMotorLoadout(entry.motors);
    }
    // The recalculation comes once, after the last tube has its loadout.
    rocket.setRecalculate(true);
    rocket.RecalculateData();
}

SimulationLoadouts::SimulationLoadouts(const SimulationDefinition &definition)
{
    for (int stage = 0; stage < 3; ++stage)
        for (const CEngineSet *loadout : definition.engineSetsOfStage(stage))
            m_stages[stage].push_back(*loadout);
}

void SimulationLoadouts::restore(SimulationDefinition &definition) const
{
    for (int stage = 0; stage < 3; ++stage) {
        CEngineSetList &list = definition.engineSetsOfStage(stage);
        // The list owns its loadouts, so pointers taken from it before are invalid afterwards.
        qDeleteAll(list);
        list.clear();
        for (const CEngineSet &loadout : m_stages[stage])
            list.append(new CEngineSet(loadout));
    }
}
