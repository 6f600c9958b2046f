/*
 * Alternates between the plot selection and the plot window until the user is done. The outcome of
 * the selection is read from the shared curve style table once the dialog has closed with 1, not
 * from the dialog itself.
 */
#include "results/SimulationPlotCommand.h"

#include "appstate/GraphCurveStyle.h"
#include "foundation/QzanPromptService.h"
#include "results/CSimulationPlotSelectController.h"
#include "results/CSimulationPlotter.h"
#include "simulation/SimulationVariables.h"

#include <QCoreApplication>

bool graphSelectionIsPlottable()
{
    const auto &styles = graphCurveStyles();
    const int count = std::min(simulationVariableCount(), kGraphCurveStyleCount);
    int shown = 0;
    bool xAxis = false;
    for (int i = 0; i < count; ++i) {
        const GraphCurveStyle &record = styles[size_t(i)];
        if (record.shown) {
            ++shown;
            xAxis = xAxis || record.xAxis;
        }
    }
    // The X variable is counted as shown too, so two means X and one Y.
    return xAxis && shown >= 2;
}

void runSimulationPlotCommand(CSimulationPlotSelectHost &host, QWidget *parent, CSimulation *simulation)
{
    for (;;) {
        CSimulationPlotSelectController selection(host);
        if (selection.exec(parent) != 1)
            return;
        if (!graphSelectionIsPlottable()) {
            QzanPromptService::current()->message(
                parent, QzanPromptService::Warning, QCoreApplication::translate("CSimulationPlotter", "Orvex graph"),
                QCoreApplication::translate("CSimulationPlotter", "Please choose a variable for the X axis and at "
                                                                  "least one for a Y axis."));
            continue;
        }
        CSimulationPlotter plotter(parent);
        // A plot that fails ends the command just as a plain close does; Preferences alone starts
        // another round.
        if (!plotter.plotSimulation(simulation) || !plotter.preferencesRequested())
            return;
    }
}
