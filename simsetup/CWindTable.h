#pragma once

#include "foundation/widgets/QzanTable.h"

// The wind-by-altitude table of the set-up dialog.
class CWindTable : public QzanTable
{
    Q_OBJECT
public:
    // The name becomes the object name.
    explicit CWindTable(QWidget *parent = nullptr, const char *name = nullptr);
};
