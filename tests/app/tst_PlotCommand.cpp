/*
 * Flies a simulation, runs the plot command on it and follows the chain of modal windows that
 * opens: the selection, the plot and the selection again. Each window is opened by a click made
 * inside the one before, so the three drivers are set up first and their callbacks run nested.
 * They append the window names to one list, whose order is checked at the end. The curve styles
 * are a table shared by the whole program, which the test sets to a known state.
 */
#include "SimulationFixture.h"
#include "appstate/GraphCurveStyle.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "results/AmbrixPlot.h"
#include "results/CSimulationPlotDialog.h"
#include "results/CSimulationPlotSelectDlg.h"
#include "simulation/SimulationVariables.h"

#include <qwt_plot_curve.h>

#include <QtTest>

namespace {

// Finds the action by its object name, which has to exist in the window. For a command that opens
// a modal dialog, the call returns after the dialog has closed.
void trigger(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QString::fromLatin1(action))->trigger();
}

// Puts each entry back to a default-made style, so no curve chosen earlier shows in the plot.
void resetCurveStyles()
{
    // By reference, so the shared entries themselves are changed and not copies.
    for (GraphCurveStyle &style : graphCurveStyles())
        style = GraphCurveStyle();
}

} // namespace

// Simulation > Plot graph ... on a flown simulation: the selection, the plot of the flight, and the
// selection again after Preferences.
class TestPlotCommand : public QObject
{
    Q_OBJECT
private slots:
    void thePlotCommandShowsTheSelectionThenThePlotOfTheFlight_data()
    {
        // Both rows expect the same windows and the same curve; only the way to the command
        // differs.
        QTest::addColumn<bool>("contextMenu");
        QTest::newRow("menu") << false;
        QTest::newRow("context menu") << true;
    }
    void thePlotCommandShowsTheSelectionThenThePlotOfTheFlight()
    {
        QFETCH(bool, contextMenu);
        SimulationFixture f;
        // The variable table and the curves a graph shows come with the start-up.
        f.controller->startupProcess();
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("D6 on a calm day"));
        QVERIFY(simulation);
        // The run command works on the selected simulations, so the selection comes first.
        f.table().selectSimulation(simulation);
        trigger(f.window(), "simulationRerun_selected_simulationsAction");
        // A simulation that has not flown would leave nothing to plot.
        QVERIFY(simulation->finalState() != CSimulation::NotFlown);
        f.table().selectSimulation(simulation);

        resetCurveStyles();
        // Entry 0 is the horizontal axis and entry 6 the curve drawn over it; the same 6 names the
        // variable when the apogee is converted below.
        graphCurveStyles()[0].shown = true;
        graphCurveStyles()[0].xAxis = true;
        graphCurveStyles()[6].shown = true; // altitude above ground
        QStringList seen;
        int points = 0;
        double highest = 0;
        // The selection, the plot window and, from its preferences, the selection again.
        ModalDriver selection = ModalDriver::on<CSimulationPlotSelectDlg>([&](CSimulationPlotSelectDlg &dialog) {
            seen << dialog.objectName();
            dialog.plotGraph->click();
        });
        ModalDriver window = ModalDriver::on<CSimulationPlotDialog>([&](CSimulationPlotDialog &dialog) {
            seen << dialog.objectName();
            AmbrixPlot *plot = dialog.qwtPlot0;
            // The highest value is taken over every curve found, starting from 0, while the point
            // count is that of the last curve.
            for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
                const auto *curve = static_cast<QwtPlotCurve *>(item);
                points = int(curve->dataSize());
                for (size_t i = 0; i < curve->dataSize(); ++i)
                    highest = std::max(highest, curve->sample(int(i)).y());
            }
            dialog.preferencesButton->click();
        });
        // This driver takes a dialog of whatever type, and its name goes into the list, so a wrong
        // window shows up in the comparison. Rejecting it lets the windows below it finish.
        ModalDriver selectionAgain([&](QDialog &dialog) {
            seen << dialog.objectName();
            dialog.reject();
        });
        if (contextMenu)
            f.controller->simContextMenuSelection(3);
        else
            trigger(f.window(), "simulationPlot_graphAction");
        // Compares order and number at once: a window that is missing, extra or out of turn fails
        // here.
        QCOMPARE(seen, (QStringList{"CSimulationPlotSelectDlg_gui", "CSimulationPlotDialog_gui",
                                    "CSimulationPlotSelectDlg_gui"}));
        QVERIFY(points > 10);
        // The curve reaches the flight's highest point, in the display unit of altitudes.
        const double apogee = simulationVariableToDisplay(6, simulation->maxAltitude(), currentSimulationDisplayUnits());
        // The samples need not hit the exact top, so 2 % is allowed: for an apogee of 300 the
        // curve's maximum must lie less than 6 away.
        QVERIFY2(std::abs(highest - apogee) < 0.02 * apogee, qPrintable(QStringLiteral("%1 %2").arg(highest).arg(apogee)));
        QVERIFY(!f.prompts.texts(QStringLiteral("message")).contains(
            QStringLiteral("This command is not available in this version of Orvex.")));
        resetCurveStyles();
    }
};

ORVEX_TEST(TestPlotCommand)
#include "tst_PlotCommand.moc"
