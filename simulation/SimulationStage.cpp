/*
 * Finds a block's separation time, resets a block before reuse and gives access to its motor
 * loadouts even while none are set.
 */
#include "simulation/SimulationStage.h"

#include <algorithm>

double SimulationStage::separationTime() const
{
    const auto separation = std::find_if(droppedItems.cbegin(), droppedItems.cend(), [](const auto *item) {
        return item->itemType() != CSimulationDroppedItem::PodRelease;
    });
    return separation == droppedItems.cend() ? NoSeparation : (*separation)->stageTimeToEject();
}

void SimulationStage::reset()
{
    // Starting from a default block means that a field added to the struct is cleared by reset
    // unless it is also copied back here.
    SimulationStage cleared;
    cleared.engineSets = engineSets;
    cleared.dragData = dragData;
    cleared.externalParts = externalParts;
    cleared.stageParts = stageParts;
    cleared.events = events;
    cleared.droppedItems = droppedItems;
    cleared.stateSample = stateSample;
    cleared.sampleCount = sampleCount;
    cleared.stepCount = stepCount;
    cleared.sampleFileOpen = sampleFileOpen;
    *this = cleared;
}

const CEngineSetList &SimulationStage::motors() const
{
    // Static, so the returned reference outlives the call.
    static const CEngineSetList none;
    return engineSets ? *engineSets : none;
}
