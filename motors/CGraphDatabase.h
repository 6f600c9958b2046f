#pragma once

#include "motors/COXDatabase.h"

// The saved graph definitions of the simulation plots: a name, the variable, colour and line style
// of the X axis and four Y axes, and the plotted stretch of the flight.
class CGraphDatabase : public COXDatabase
{
public:
    CGraphDatabase();
    ~CGraphDatabase() override;

    // Creates the file with the column titles as its header line.
    bool create() override;
};
