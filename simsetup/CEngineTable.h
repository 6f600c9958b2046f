#pragma once

#include "foundation/widgets/QzanTable.h"

// The motor list of the motor chooser.
class CEngineTable : public QzanTable
{
    Q_OBJECT
public:
    // The name becomes the object name.
    explicit CEngineTable(QWidget *parent = nullptr, const char *name = nullptr);
};
