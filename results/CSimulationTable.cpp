#include "results/CSimulationTable.h"

CSimulationTable::CSimulationTable(QWidget *parent)
    : QzanTable(parent)
{
}
