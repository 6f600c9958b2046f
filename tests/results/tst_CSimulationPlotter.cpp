/*
 * Checks the simulation plotter with sample files whose values tell the file, record and channel
 * they came from, so that a curve built from the wrong data cannot match. A test makes a
 * PlotFixture first and a FlownSimulation second, because the latter writes its files into the
 * fixture's folder. It then sets the plot options and the shown variables, and either calls
 * preparePlot and reads the plot manager or opens the real dialogs. ModalDriver objects must stand
 * ready before a dialog opens, since the call that opens it returns only after it has closed.
 */
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/SampleFileBytes.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "PlotFixture.h"
#include "PlotTestData.h"
#include "PlotTexts.h"
#include "model/CRocket.h"
#include "results/AmbrixPlot.h"
#include "results/CSimulationPlotDialog.h"
#include "results/CSimulationPlotSelectDlg.h"
#include "results/CSimulationPlotter.h"
#include "results/PlotEventMarker.h"
#include "results/SeriesData.h"
#include "results/SimulationPlotCommand.h"
#include "simulation/CSimulation.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QtTest>

namespace {

// Twenty records half a second apart run from 0 to 9.5 s, so the event times 2.0, 7.5 and 8.5 set
// below lie inside the sampled flight.
constexpr int kRecords = 20;
constexpr double kDt = 0.5;
// The value slots of the main file and of the two booster files start at these offsets.
constexpr double kMainBase = 0;
// The bases lie further apart than the values of one file reach: the main file ends at 19 · 1000 +
// 67 + 0.25 = 19067.25, far below 100000, so a value belongs to one file only.
constexpr double kBooster1Base = 100000;
constexpr double kBooster2Base = 200000;

// Slot 0 the time k·0.5 s, slot j the value base + k·1000 + j + 0.25.
double expectedValue(double base, int k, int channel)
{
    // Record 3 of the first booster holds 100000 + 3000 + 18 + 0.25 = 103018.25 in slot 18 and the
    // time 1.5 in slot 0. The time carries no base, so it cannot tell the files apart. Quarters
    // and halves are exact in binary, so no rounding blurs the comparison.
    return channel == 0 ? k * kDt : base + k * 1000.0 + channel + 0.25;
}

// Fills slots 0 to 67 of every record by the formula above and reports whether the file could be
// written.
bool writeSamples(const QString &path, double base)
{
    std::vector<samplefile::Record> records;
    for (int k = 0; k < kRecords; ++k) {
        // The empty braces value-initialise the record, so nothing in it is indeterminate before
        // the loop fills the slots.
        samplefile::Record record{};
        for (int j = 0; j < 68; ++j)
            record[size_t(j)] = expectedValue(base, k, j);
        records.push_back(record);
    }
    return samplefile::writeBytes(path, samplefile::fileBytes(kRecords, records));
}

// A flown simulation of a rocket of the given stages: main and booster sample files, event times.
struct FlownSimulation
{
    // Writes all three sample files whatever the number of stages, so that a plotter choosing a
    // booster file for a one-stage rocket would find one and show the wrong values instead of
    // failing for lack of data.
    explicit FlownSimulation(const PlotFixture &f, int stages = 1)
    {
        rocket.setName(QStringLiteral("Kestrel Nine"));
        rocket.setStageCount(stages);
        simulation.setDesignRocket(&rocket);
        const QString folder = f.folder.path() + QLatin1Char('/');
        SimulationOutputFiles &files = simulation.outputFiles();
        // Each output gets two names, but only the .tmp files are written here, so the curves must
        // come from those.
        files.nominalSamples.setNames(folder + QStringLiteral("main.tmp"), folder + QStringLiteral("main.txt"));
        files.stageSamples[0].setNames(folder + QStringLiteral("b1.tmp"), folder + QStringLiteral("b1.txt"));
        files.stageSamples[1].setNames(folder + QStringLiteral("b2.tmp"), folder + QStringLiteral("b2.txt"));
        // QVERIFY leaves only the function it stands in and could not stop a test from within a
        // constructor, so the result is kept for the test to check. The first failure skips the
        // remaining files.
        written = writeSamples(folder + QStringLiteral("main.tmp"), kMainBase)
            && writeSamples(folder + QStringLiteral("b1.tmp"), kBooster1Base)
            && writeSamples(folder + QStringLiteral("b2.tmp"), kBooster2Base);
        // Three different times, set out of chronological order, so that a marker at the wrong
        // event's time shows up in the marker tests.
        simulation.setTimeToApogee(7.5);
        simulation.setTimeToBurnout(2.0);
        simulation.setTimeToEject(8.5);
    }
    // Declared before the simulation, which is given its address: members are destroyed in reverse
    // order, so the rocket outlives the simulation that points to it.
    CRocket rocket;
    CSimulation simulation;
    bool written = false;
};

// Compares the first curve of a set, record by record, with the values written for that base and
// those two channels. A failed check returns from this helper only; it marks the test as failed,
// but the caller goes on.
void compareCurve(const QwtPlotManager &manager, int set, double base, int xChannel, int yChannel)
{
    const SeriesData *data = manager.curveSet(set).curves[0].data.get();
    QVERIFY2(data, qPrintable(QStringLiteral("set %1").arg(set)));
    // The size is checked first because the loop below reads exactly kRecords samples.
    QCOMPARE(int(data->size()), kRecords);
    for (int k = 0; k < kRecords; ++k)
        QCOMPARE(data->sample(size_t(k)), QPointF(expectedValue(base, k, xChannel), expectedValue(base, k, yChannel)));
}

} // namespace

// The simulation plotter: which samples it reads, its curves and markers, the plot window and the
// plot command's loop through the selection.
class TestCSimulationPlotter : public QObject
{
    Q_OBJECT
private slots:
    // With three stages, sources 1 and 2 mean the first and second booster. With two stages the
    // single booster is source 2, and source 1 reads the main file. The other rows, source 3 among
    // them, expect the main file with an empty caption.
    void dataSourceAndStagesChooseTheSamples_data()
    {
        QTest::addColumn<int>("dataSource");
        QTest::addColumn<int>("stages");
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("caption");
        QTest::newRow("2 of two stages") << 2 << 2 << kBooster1Base << "Booster data";
        QTest::newRow("2 of three stages") << 2 << 3 << kBooster2Base << "Second booster data";
        QTest::newRow("1 of three stages") << 1 << 3 << kBooster1Base << "First booster data";
        QTest::newRow("1 of one stage") << 1 << 1 << kMainBase << "";
        QTest::newRow("1 of two stages") << 1 << 2 << kMainBase << "";
        QTest::newRow("2 of one stage") << 2 << 1 << kMainBase << "";
        QTest::newRow("3 of three stages") << 3 << 3 << kMainBase << "";
    }
    // Runs one row of the table above and identifies the file read by the base contained in the Y
    // values.
    void dataSourceAndStagesChooseTheSamples()
    {
        QFETCH(int, dataSource);
        QFETCH(int, stages);
        QFETCH(double, base);
        QFETCH(QString, caption);
        PlotFixture f;
        FlownSimulation flown(f, stages);
        QVERIFY(flown.written);
        // The source must be set before preparePlot, which reads the samples.
        f.global.plotOptions.dataSource = dataSource;
        PlotFixture::show(0, true);
        PlotFixture::show(18);
        CSimulationPlotter plotter(nullptr);
        QVERIFY(plotter.preparePlot(&flown.simulation));
        // The Y values decide here: record 1 of channel 18 is 1018.25 in the main file but
        // 201018.25 in the second booster's, while the times on X are the same in all three.
        compareCurve(plotter.plotManager(), 0, base, 0, 18);
        QCOMPARE(plotter.caption(), caption);
        QVERIFY(plotter.plotManager().title().startsWith(QStringLiteral("Kestrel Nine")));
    }

    // Shows five Y variables against the four curve sets and expects each of the first four in a
    // set of its own, in the order of their numbers.
    void eachShownVariableBecomesACurveOfItsChannel()
    {
        PlotFixture f;
        FlownSimulation flown(f);
        // X is channel 3 rather than the time, so the X values must also come from their own
        // channel: record 2 has X = 2003.25.
        PlotFixture::show(3, true);
        for (int i : {18, 20, 21, 24, 29})
            PlotFixture::show(i);
        CSimulationPlotter plotter(nullptr);
        QVERIFY(plotter.preparePlot(&flown.simulation));
        const QwtPlotManager &manager = plotter.plotManager();
        const int channels[] = {18, 20, 21, 24};
        for (int set = 0; set < 4; ++set)
            compareCurve(manager, set, kMainBase, 3, channels[set]);
        QCOMPARE(manager.curveSet(0).curves[0].title, simulationVariable(18).longName);
        QCOMPARE(manager.xAxisTitle(), QStringLiteral("%1 (%2)").arg(simulationVariable(3).longName,
                                                                     simulationVariableUnitLabel(3, metricDisplayUnits())));
        // Counts the curve slots in use across all sets, so a fifth curve added as a second one to
        // some set would be noticed as well.
        int curves = 0;
        for (int set = 0; set < 4; ++set)
            for (const PlotCurveSpec &curve : manager.curveSet(set).curves)
                curves += curve.curve ? 1 : 0;
        QCOMPARE(curves, 4); // the fifth Y variable has no axis
    }

    // The expected order is apogee, burnout, ejection, not the order of time: 7.5 comes before
    // 2.0. Markers belong to a time axis, so the last row, with channel 3 on X, expects none
    // although every option is on.
    void eventMarkers_data()
    {
        QTest::addColumn<int>("xChannel");
        QTest::addColumn<int>("showXMarkers");
        QTest::addColumn<bool>("apogee");
        QTest::addColumn<bool>("burnout");
        QTest::addColumn<bool>("ejection");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("times");
        QTest::newRow("time, all three") << 0 << 1 << true << true << true
                                         << QStringList{"Apogee", "Burnout", "Recovery device deployment"}
                                         << QList<double>{7.5, 2.0, 8.5};
        QTest::newRow("time, apogee only") << 0 << 1 << true << false << false << QStringList{"Apogee"}
                                           << QList<double>{7.5};
        QTest::newRow("time, ejection only") << 0 << 1 << false << false << true
                                             << QStringList{"Recovery device deployment"} << QList<double>{8.5};
        QTest::newRow("time, none") << 0 << 1 << false << false << false << QStringList() << QList<double>();
        QTest::newRow("time, markers off") << 0 << 0 << true << true << true << QStringList() << QList<double>();
        QTest::newRow("altitude") << 3 << 1 << true << true << true << QStringList() << QList<double>();
    }
    void eventMarkers()
    {
        QFETCH(int, xChannel);
        QFETCH(int, showXMarkers);
        QFETCH(bool, apogee);
        QFETCH(bool, burnout);
        QFETCH(bool, ejection);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, times);
        PlotFixture f;
        FlownSimulation flown(f);
        PlotOptions &options = f.global.plotOptions;
        options.showXMarkers = showXMarkers;
        options.showApogeeMarker = apogee;
        options.showBurnoutMarker = burnout;
        options.showEjectionMarker = ejection;
        // Three different colours, so that the pen check at the end would notice the colour of
        // another event.
        options.apogeeColor.setRgb(0, 0, 255);
        options.burnoutColor.setRgb(255, 0, 0);
        options.ejectionColor.setRgb(0, 128, 255);
        PlotFixture::show(xChannel, true);
        PlotFixture::show(18);
        CSimulationPlotter plotter(nullptr);
        QVERIFY(plotter.preparePlot(&flown.simulation));
        const QList<QwtPlotMarker *> &markers = plotter.plotManager().markers();
        QStringList shownLabels;
        QList<double> shownTimes;
        for (const QwtPlotMarker *marker : markers) {
            shownLabels << marker->label().text();
            shownTimes << marker->xValue();
            // A vertical line is placed by its X value alone, which is why the times above are
            // read from xValue.
            QCOMPARE(marker->lineStyle(), QwtPlotMarker::VLine);
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownTimes, times);
        // The marker must be of the derived class, because that class holds the labelShift logic
        // tested below; a plain QwtPlotMarker would pass the other checks.
        for (const QwtPlotMarker *marker : markers)
            QVERIFY(dynamic_cast<const PlotEventMarker *>(marker));
        // The labels were found equal to the shown ones above, so a marker in the list means
        // labels is not empty and first() may be called. The alignment 33 is Qt::AlignLeft (1)
        // plus Qt::AlignTop (32).
        if (!markers.isEmpty() && labels.first() == QLatin1String("Apogee")) {
            QCOMPARE(markers.first()->linePen().color(), QColor(0, 0, 255));
            QCOMPARE(int(markers.first()->labelAlignment()), 33);
        }
    }

    // An event label without room on its side of the line goes to the other side, whole; with room on
    // neither side it lies over the line against the canvas edge; wider than the canvas it starts at
    // the left edge. A canvas 500 pixels wide, a label 60 wide, spacing 2, a line 1 wide: the label
    // ends 2.5 pixels before the line or starts 2.5 pixels after it.
    void eventLabelsStayInTheCanvas_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("lineX");
        QTest::addColumn<double>("canvasWidth");
        QTest::addColumn<double>("shift");
        // The second value combines AlignRight with AlignHCenter; the rows that use it expect the
        // label to be treated as standing right of the line.
        const int left = Qt::AlignLeft | Qt::AlignTop;
        const int right = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;
        QTest::newRow("left, room") << left << 300.0 << 500.0 << 0.0;
        // Left of the line the label would span -42.5 to 17.5. Moved by its width and twice the
        // gap, 60 + 2 · 2.5 = 65, it spans 22.5 to 82.5.
        QTest::newRow("left, at the left edge") << left << 20.0 << 500.0 << 65.0;
        // The boundary case: the label spans 2.5 to 62.5 and still fits, so it must not move.
        QTest::newRow("left, just room") << left << 65.0 << 500.0 << 0.0;
        QTest::newRow("right, room") << right << 100.0 << 500.0 << 0.0;
        // The mirror image: 482.5 to 542.5 passes the edge at 500, and a shift of -65 brings the
        // label to 417.5 to 477.5.
        QTest::newRow("right, at the right edge") << right << 480.0 << 500.0 << -65.0;
        // On the right it would end at 82.5, beyond 70, so it moves from -42.5 just far enough to
        // start at 0.
        QTest::newRow("left, no room on either side") << left << 20.0 << 70.0 << 42.5;
        // The left side would start at -12.5, so the label is pushed back from 52.5 to 10 and ends
        // exactly at the right edge, 70.
        QTest::newRow("right, no room on either side") << right << 50.0 << 70.0 << -42.5;
        // A label of 60 cannot fit into 50, so the left edge wins: 22.5 - 22.5 = 0 keeps the start
        // of the text readable.
        QTest::newRow("wider than the canvas") << right << 20.0 << 50.0 << -22.5;
    }
    void eventLabelsStayInTheCanvas()
    {
        QFETCH(int, alignment);
        QFETCH(double, lineX);
        QFETCH(double, canvasWidth);
        QFETCH(double, shift);
        // labelShift is a static function of plain numbers, so the geometry is tested without a
        // plot or a font, whose metrics would vary between machines.
        QCOMPARE(PlotEventMarker::labelShift(Qt::Alignment(alignment), lineX, 60, 2, 1, QRectF(0, 0, canvasWidth, 300)),
                 shift);
    }

    // A variable with neither line nor markers would be invisible. Without markers the line style
    // becomes 1, Qt::SolidLine, and the symbol -1, which is QwtSymbol::NoSymbol; with markers the
    // curve keeps no line and shows symbol 2.
    void aCurveWithoutLineOrMarkersIsDrawnSolid_data()
    {
        QTest::addColumn<bool>("useLineMarkers");
        QTest::addColumn<int>("tableStyle");
        QTest::addColumn<int>("penStyle");
        QTest::addColumn<int>("symbol");
        QTest::newRow("no markers") << false << 1 << int(Qt::SolidLine) << -1;
        QTest::newRow("markers") << true << 0 << int(Qt::NoPen) << 2;
    }
    void aCurveWithoutLineOrMarkersIsDrawnSolid()
    {
        QFETCH(bool, useLineMarkers);
        QFETCH(int, tableStyle);
        QFETCH(int, penStyle);
        QFETCH(int, symbol);
        PlotFixture f;
        FlownSimulation flown(f);
        f.global.plotOptions.useLineMarkers = useLineMarkers;
        PlotFixture::show(0, true);
        PlotFixture::show(18, false, 0);
        // The symbol is set in both rows, so the first one also shows that it is ignored while
        // useLineMarkers is off.
        graphCurveStyles()[18].symbol = 2;
        CSimulationPlotter plotter(nullptr);
        QVERIFY(plotter.preparePlot(&flown.simulation));
        // Checks the shared style table and not the curve: preparePlot writes the solid style back
        // into it, so the change outlasts this plot.
        QCOMPARE(graphCurveStyles()[18].lineStyle, tableStyle);
        const QwtPlotCurve *curve = plotter.plotManager().curveSet(0).curves[0].curve;
        QVERIFY(curve);
        QCOMPARE(int(curve->pen().style()), penStyle);
        QCOMPARE(int(curve->symbol()->style()), symbol);
    }

    // The second row shows two variables but passes -1 as X, which equals no shown number, so none
    // of them is made the X variable.
    void fewerThanTwoShownVariablesOrNoXShowNothing_data()
    {
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<int>("xChannel");
        QTest::newRow("one variable") << QList<int>{0} << 0;
        QTest::newRow("no X") << QList<int>{3, 18} << -1;
    }
    void fewerThanTwoShownVariablesOrNoXShowNothing()
    {
        QFETCH(QList<int>, shown);
        QFETCH(int, xChannel);
        PlotFixture f;
        FlownSimulation flown(f);
        for (int i : shown)
            PlotFixture::show(i, i == xChannel);
        CSimulationPlotter plotter(nullptr);
        // No ModalDriver waits here, because the refusal must come before any dialog. It is silent
        // too: the prompts record no call.
        QVERIFY(!plotter.plotSimulation(&flown.simulation));
        QVERIFY(!plotter.plotWindow());
        QVERIFY(f.prompts.calls().isEmpty());
    }

    void preferencesReturnToTheSelectionAndOkEndsTheCommand()
    {
        PlotFixture f;
        FlownSimulation flown(f);
        PlotFixture::show(0, true);
        for (int i : {3, 10, 18, 26})
            PlotFixture::show(i);
        // The drivers' lambdas append to this list by reference, so it is declared before them and
        // outlives them.
        QStringList seen;
        // The selection, the plot window, the selection again from its preferences, the plot window again.
        ModalDriver selection([&](QDialog &dialog) {
            seen << dialog.objectName();
            static_cast<CSimulationPlotSelectDlg &>(dialog).plotGraph->click();
        });
        ModalDriver window([&](QDialog &dialog) {
            seen << dialog.objectName();
            auto &plotWindow = static_cast<CSimulationPlotDialog &>(dialog);
            // Four Y variables are shown, one for each left axis, so every axis scale must be
            // visible.
            for (int i = 0; i < AmbrixPlot::LeftAxisCount; ++i)
                QVERIFY(plotWindow.qwtPlot0->leftAxisWidget(i)->isVisible());
            plotWindow.grab().save(plotScreenshotPath(QStringLiteral("CSimulationPlotDialog")));
            // At its narrowest the labels of the events near the edges move across their lines.
            const QSize size = plotWindow.size();
            // A width of 1 is held at the window's minimum width, which gives the narrowest window
            // without naming its size.
            plotWindow.resize(1, size.height());
            plotWindow.qwtPlot0->replot();
            plotWindow.grab().save(plotScreenshotPath(QStringLiteral("CSimulationPlotDialog-narrow")));
            plotWindow.resize(size);
            // Ends the first plot window and sends the command back to the selection; the next two
            // drivers then take their turns.
            plotWindow.preferencesButton->click();
        });
        ModalDriver selectionAgain([&](QDialog &dialog) {
            seen << dialog.objectName();
            static_cast<CSimulationPlotSelectDlg &>(dialog).plotGraph->click();
        });
        ModalDriver windowAgain([&](QDialog &dialog) {
            seen << dialog.objectName();
            static_cast<CSimulationPlotDialog &>(dialog).okButton->click();
        });
        // Returns only after the fourth dialog was closed with OK, so the list of names is
        // complete on the next line.
        runSimulationPlotCommand(f.host, nullptr, &flown.simulation);
        QCOMPARE(seen, (QStringList{"CSimulationPlotSelectDlg_gui", "CSimulationPlotDialog_gui",
                                    "CSimulationPlotSelectDlg_gui", "CSimulationPlotDialog_gui"}));
        // Both variables only receive the result; the check is that a geometry was stored under
        // this name at all.
        QPoint position;
        QSize size;
        QVERIFY(f.global.settings()->getWindowGeometry(QStringLiteral("SimPlotDialog"), position, size));
    }

    void printInThePlotWindowWritesThePlot()
    {
        REQUIRE_TOOL(pdftotext, "pdftotext");
        PlotFixture f;
        FlownSimulation flown(f);
        PlotFixture::show(0, true);
        PlotFixture::show(18);
        PlotFixture::show(20);
        const QString pdf = f.folder.filePath(QStringLiteral("plot.pdf"));
        // The file name must be queued before the window opens, because the print button asks for
        // it while plotSimulation is still running.
        f.prompts.answer(pdf);
        CSimulationPlotter plotter(nullptr);
        ModalDriver driver([](QDialog &window) {
            auto &plotWindow = static_cast<CSimulationPlotDialog &>(window);
            plotWindow.printButton->click();
            plotWindow.okButton->click();
        });
        QVERIFY(plotter.plotSimulation(&flown.simulation));
        QString text;
        // The last argument, a single dash, makes pdftotext write to its standard output, from
        // where the words reach the variable text.
        QVERIFY(orvextest::runTool(pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")}, text));
        // Looks for the second Y variable, so a page holding only the first curve's texts would
        // not pass.
        QVERIFY2(text.contains(simulationVariable(20).longName), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Kestrel Nine")));
    }

    // The design's name is shown in the plot's title as written, whatever markup it begins with.
    void theDesignNameIsShownAsWritten_data() { plottexts::addNameRows(); }
    void theDesignNameIsShownAsWritten()
    {
        QFETCH(QString, name);
        PlotFixture f;
        FlownSimulation flown(f);
        // Replaces the name given by the FlownSimulation constructor before the command builds the
        // title from it.
        flown.rocket.setName(name);
        PlotFixture::show(0, true);
        PlotFixture::show(18);
        markuptexts::watchedPictureOpened();
        ModalDriver selection([&](QDialog &dialog) { static_cast<CSimulationPlotSelectDlg &>(dialog).plotGraph->click(); });
        ModalDriver window([&](QDialog &dialog) {
            auto &plotWindow = static_cast<CSimulationPlotDialog &>(dialog);
            // The check needs the live window and its plot, so it runs before the OK button closes
            // them.
            plottexts::checkShownAsWritten(plotWindow, *plotWindow.qwtPlot0, name,
                                           plottexts::screenshotName("CSimulationPlotDialog-name"));
            plotWindow.okButton->click();
        });
        runSimulationPlotCommand(f.host, nullptr, &flown.simulation);
    }
};

// The class uses Q_OBJECT inside a source file, so its moc file has to be included after the class
// definition, as below.
ORVEX_TEST(TestCSimulationPlotter)
#include "tst_CSimulationPlotter.moc"
