#pragma once

class CSimulation;
class CSimulationPlotSelectHost;
class QWidget;

// The plot command: the plot selection, then the plot window, and the selection again whenever
// the user leaves the plot with Preferences; ends on OK or Cancel. A selection without an X
// variable and at least one Y variable is refused with a warning and shown again.
void runSimulationPlotCommand(CSimulationPlotSelectHost &host, QWidget *parent, CSimulation *simulation);

// The curve style table marks an X variable and at least two shown variables.
bool graphSelectionIsPlottable();
