#pragma once

#include "motors/COXDatabase.h"

// The saved graph definitions of the simulation plots ("GRAPHS.CSV"): field 0 the graph's name.
class CGraphDatabase : public COXDatabase
{
public:
    CGraphDatabase();
    ~CGraphDatabase() override;
};
