#pragma once

#include "foundation/widgets/QzanTable.h"

// The motor loadout table of the set-up dialog: one row per motor mount of the design.
class CEngineSetTable : public QzanTable
{
    Q_OBJECT
public:
    // The name becomes the object name.
    explicit CEngineSetTable(QWidget *parent = nullptr, const char *name = nullptr);
};
