#pragma once

#include "model/CRocketPart.h"

class CEngineSet;
class CRocket;

// Walks the motor loadouts of the motor mounts of one stage, in depth-first order.
class CMotorMountCursor
{
public:
    // The loadout of the stage's first motor mount; null when the stage has none.
    CEngineSet *firstEngineSet(const CRocket &rocket, int stageNumber);
    // The loadout of the next mount; null after the last.
    CEngineSet *nextEngineSet();

private:
    CEngineSet *engineSetAt(int index) const;

    // The stage's motor mounts, not owned.
    CRocketPartList m_mounts;
    int m_cursor = 0;
};
