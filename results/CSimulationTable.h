#pragma once

#include "foundation/widgets/QzanTable.h"

// A table of simulations with one row per simulation and the result columns the user chose: the
// main window's simulation list and recommended-motor list.
class CSimulationTable : public QzanTable
{
    Q_OBJECT
public:
    explicit CSimulationTable(QWidget *parent = nullptr);
};
