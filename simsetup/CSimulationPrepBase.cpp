/*
 * Gives the set-up controllers a parentless widget base whose exec reports -1, never acceptance.
 */
#include "simsetup/CSimulationPrepBase.h"

CSimulationPrepBase::CSimulationPrepBase()
    : QWidget(nullptr)
{
}

int CSimulationPrepBase::exec(SimulationDefinition *, const QString &)
{
    return -1;
}
