/*
 * Defines the records' destructors and clears drag data by assigning defaults.
 */
#include "simulation/StageDragData.h"

FinCdData::~FinCdData() = default;

LaunchLugCdData::~LaunchLugCdData() = default;

void StageDragData::clear()
{
    *this = StageDragData();
}
