/*
 * Takes a snapshot of one stage's motor mounts and hands out their loadouts one by one;
 * firstEngineSet must run first, as it fills the list that nextEngineSet walks.
 */
#include "model/CMotorMountCursor.h"

#include "model/CBodyTube.h"
#include "model/CRocket.h"

CEngineSet *CMotorMountCursor::firstEngineSet(const CRocket &rocket, int stageNumber)
{
    rocket.collectStagePartsToList(stageNumber, m_mounts, PartSelection::MotorMounts, true);
    m_cursor = 0;
    if (m_mounts.isEmpty())
        return nullptr;
    m_cursor = 1;
    return engineSetAt(0);
}

CEngineSet *CMotorMountCursor::nextEngineSet()
{
    if (m_cursor >= m_mounts.size())
        return nullptr;
    return engineSetAt(m_cursor++);
}

CEngineSet *CMotorMountCursor::engineSetAt(int index) const
{
    // value() gives null for an index outside the list, and the cast passes that null on.
    auto *mount = dynamic_cast<CBodyTube *>(m_mounts.value(index));
    return mount ? mount->engineSet() : nullptr;
}
