#include "simsetup/CSimulationEventTable.h"

CSimulationEventTable::CSimulationEventTable(QWidget *parent, const char *name)
    : QzanTable(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}
