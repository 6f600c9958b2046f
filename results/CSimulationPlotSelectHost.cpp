/*
 * Runs the select dialog on the graph database and returns a record number.
 */
#include "results/CSimulationPlotSelectHost.h"

#include "dbtools/OXDatabaseSelectController.h"
#include "motors/CGraphDatabase.h"

CSimulationPlotSelectHost::~CSimulationPlotSelectHost() = default;

int CSimulationPlotSelectHost::chooseGraph(QWidget *parent, CGraphDatabase *database)
{
    OXDatabaseSelectController chooser(parent, "ChooseGraph");
    chooser.hideOption();
    chooser.dialog()->table->setGraphDatabase(database);
    chooser.dialog()->table->buildColumns();
    // Selection 0 is record 1, which leaves 0 for no pick.
    return chooser.execDialog() == 1 ? chooser.selection() + 1 : 0;
}
