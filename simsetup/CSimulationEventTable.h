#pragma once

#include "foundation/widgets/QzanTable.h"

// The recovery event table of the set-up dialog: one row per recovery device.
class CSimulationEventTable : public QzanTable
{
    Q_OBJECT
public:
    // The name becomes the object name.
    explicit CSimulationEventTable(QWidget *parent = nullptr, const char *name = nullptr);
};
