#include "results/CSimulationTable.h"

CSimulationTable::CSimulationTable(QWidget *page)
    : QzanTable(page)
    , m_pageName(page ? page->objectName() : QString())
{
    setSettingsSection(m_pageName == QLatin1String("recommended_motors") ? QStringLiteral("CSimulationTableRec")
                                                                          : QStringLiteral("CSimulationTable"));
}

void CSimulationTable::handleRefresh(int)
{
}
