/*
 * Turns one simulation's samples into a plot and shows it in a modal window or leaves it ready for
 * printing. Both ways go through start, which collects the shown records of the shared style table
 * into m_shown and lets buildPlot fill m_manager with title, axes, curves and event markers.
 * plotSimulation then attaches the manager to the window's plot and blocks until the user leaves,
 * while preparePlot stops before any window. The OK and Preferences buttons store the window's
 * geometry before closePlotScreen ends the dialog.
 */
#include "results/CSimulationPlotter.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/GraphCurveStyle.h"
#include "appwidgets/OrvexImages.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "model/CRocket.h"
#include "results/CSimulationPlotData.h"
#include "results/CSimulationPlotDialog.h"
#include "results/PlotEventMarker.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationVariables.h"
#include "svg/QzanPrintedFile.h"

#include <qwt_plot_marker.h>
#include <qwt_text.h>

#include <QPrinter>

namespace {

constexpr int kPlotSampleLimit = 1500;
// Passed as the end time when the end code is 0, so late that no flight reaches it.
constexpr double kEndOfData = 1e12;
constexpr int kCanvasRoom = 450; // pixels of canvas width beyond the plot's own minimum
const char kGeometryKey[] = "SimPlotDialog";

// Sample flags: the main file converted into display units, or a dropped booster's file.
constexpr int kMainSamples = 2;
// Both booster values keep the 2 of kMainSamples and add one bit for their file, giving 6 and 10.
constexpr int kFirstBooster = 2 + 4;
constexpr int kSecondBooster = 2 + 8;

struct DataSourceRow
{
    int dataSource;
    int stageCount;
    int flags;
    const char *caption;
};

// With dataSource 2 a two-stage rocket gets kFirstBooster and a three-stage one kSecondBooster. A
// pair without a row leaves the main samples and an empty caption.
const DataSourceRow kDataSources[] = {
    {2, 2, kFirstBooster, "Booster data"},
    {2, 3, kSecondBooster, "Second booster data"},
    {1, 3, kFirstBooster, "First booster data"},
};

struct EventMarker
{
    const char *label;
    bool PlotOptions::*shown;
    QzanColor PlotOptions::*color;
    int alignment;
    double (CSimulation::*time)() const;
};

// buildPlot names the same three show flags in its test for wanted markers, so a new row here
// needs its flag added there too.
const EventMarker kEventMarkers[] = {
    {"Apogee", &PlotOptions::showApogeeMarker, &PlotOptions::apogeeColor, Qt::AlignLeft | Qt::AlignTop,
     &CSimulation::timeToApogee},
    {"Burnout", &PlotOptions::showBurnoutMarker, &PlotOptions::burnoutColor,
     Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter, &CSimulation::timeToBurnout},
    {"Recovery device deployment", &PlotOptions::showEjectionMarker, &PlotOptions::ejectionColor,
     Qt::AlignLeft | Qt::AlignBottom, &CSimulation::timeToEject},
};

PlotOptions &plotOptions()
{
    static PlotOptions defaults;
    return theOrvexGlobal ? theOrvexGlobal->plotOptions : defaults;
}

QColor qColor(const QzanColor &color)
{
    QColor converted;
    color.toQColor(converted);
    return converted;
}

// Start code 0 is time 0 and end code 0 the end of the data; the other codes are flight events.
double stretchTime(const CSimulation &simulation, int code, double value, double whenZero)
{
    return code == 0 ? whenZero : simulation.eventTime(code, value);
}

} // namespace

CSimulationPlotter::CSimulationPlotter(QObject *parent)
    : QObject(parent)
    , m_parentWidget(qobject_cast<QWidget *>(parent))
{
}

CSimulationPlotter::~CSimulationPlotter()
{
    // The parent widget may have deleted the window already; the QPointer is then null and the
    // delete does nothing.
    delete m_window;
}

CSimulationPlotDialog *CSimulationPlotter::plotWindow() const
{
    return m_window;
}

bool CSimulationPlotter::start(CSimulation *simulation)
{
    m_simulation = simulation;
    fillGraphCurveUnitTexts(currentSimulationDisplayUnits());
    m_manager.clearCurves();
    // The order matters: the unit texts must be there for the axis titles, and m_shown must be
    // filled before buildPlot reads it. Two records are the least a plot can do with, one for X
    // and one for Y.
    return simulation && collectShownStyles() >= 2 && buildPlot();
}

bool CSimulationPlotter::plotSimulation(CSimulation *simulation)
{
    if (!start(simulation))
        return false;
    // A window exists only while exec below runs, so this is a call from inside the modal loop:
    // the rebuilt plot goes to the open window and no second loop starts.
    if (m_window) {
        m_manager.attachToPlot(m_window->qwtPlot0);
        return true;
    }
    initOrvexImages();
    m_window = new CSimulationPlotDialog(m_parentWidget);
    connect(m_window->printButton, &QPushButton::clicked, this, qOverload<>(&CSimulationPlotter::print));
    connect(m_window->preferencesButton, &QPushButton::clicked, this, &CSimulationPlotter::preferences);
    connect(m_window->okButton, &QPushButton::clicked, this, &CSimulationPlotter::okOnPlotScreen);
    connect(this, &CSimulationPlotter::closePlotScreen, m_window.data(), &QDialog::accept);
    m_manager.attachToPlot(m_window->qwtPlot0);
    QPoint position;
    QSize size;
    // A stored geometry wins. Otherwise, with a window of 600x400 and a size hint of 300x420, the
    // larger of each side of 600x400 and 750x420 is taken, giving 750x420.
    if (theOrvexGlobal && theOrvexGlobal->settings()
        && theOrvexGlobal->settings()->getWindowGeometry(QLatin1String(kGeometryKey), position, size)) {
        m_window->move(position);
        m_window->resize(size);
    } else {
        // Room for every axis and the legend next to a canvas of a useful size.
        m_window->resize(m_window->size().expandedTo(m_window->sizeHint() + QSize(kCanvasRoom, 0)));
    }
    m_window->exec();
    delete m_window;
    return true;
}

bool CSimulationPlotter::preparePlot(CSimulation *simulation)
{
    return start(simulation);
}

int CSimulationPlotter::collectShownStyles()
{
    m_shown.clear();
    auto &styles = graphCurveStyles();
    const int count = std::min(simulationVariableCount(), kGraphCurveStyleCount);
    for (int i = 0; i < count; ++i) {
        GraphCurveStyle &record = styles[size_t(i)];
        if (record.shown) {
            // The index becomes the record's channel, by which buildPlot finds names and samples.
            // m_shown points into the style table, so it holds no copies.
            record.channel = i;
            m_shown.append(&record);
        }
    }
    return m_shown.size();
}

QString CSimulationPlotter::axisTitleText(const GraphCurveStyle &record) const
{
    const QString name = simulationVariable(record.channel).longName;
    return record.unitText.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, record.unitText);
}

bool CSimulationPlotter::buildPlot()
{
    PlotOptions &options = plotOptions();
    bool markersWanted = options.showXMarkers != 0;
    const CRocket *rocket = m_simulation->designRocket();
    const int stageCount = rocket ? rocket->stageCount() : 1;

    int flags = kMainSamples;
    m_caption.clear();
    for (const DataSourceRow &row : kDataSources)
        if (row.dataSource == options.dataSource && row.stageCount == stageCount) {
            flags = row.flags;
            m_caption = tr(row.caption);
        }
    const QString rocketName = rocket ? rocket->name() : QString();
    m_manager.setTitle(m_caption.isEmpty() ? rocketName : QStringLiteral("%1 - %2").arg(rocketName, m_caption));
    m_manager.setLegendPosition(options.plotLegendPos);

    const double t0 = stretchTime(*m_simulation, options.graphStartAtCode, options.graphStartAtValue, 0.0);
    const double t1 = stretchTime(*m_simulation, options.graphEndAtCode, options.graphEndAtValue, kEndOfData);
    const SimulationSample *samples = m_simulation->samplesBetween(t0, t1, kPlotSampleLimit, flags);
    if (!samples)
        return false;
    // Count and samples must come from the same flags, since both go into each curve's data.
    const int sampleCount = m_simulation->outputFiles().sampleFile(flags).count();

    // If several records are marked xAxis the last one wins, and the curve loop skips the others
    // too.
    const GraphCurveStyle *xRecord = nullptr;
    for (const GraphCurveStyle *record : qAsConst(m_shown))
        if (record->xAxis)
            xRecord = record;
    if (!xRecord)
        return false;
    const int xChannel = xRecord->channel;
    // Markers are placed at flight times, so they are drawn only when the X axis shows channel 0.
    // The second test leaves markersWanted true just when at least one of the three events is
    // switched on.
    if (xChannel != 0)
        markersWanted = false;
    else if (markersWanted && !options.showApogeeMarker && !options.showBurnoutMarker)
        markersWanted = options.showEjectionMarker;
    m_manager.setXAxisTitle(axisTitleText(*xRecord));

    // Counts Y curves only, so the numbers have no gaps: with X second among three shown records,
    // the first and third become curves 0 and 1.
    int curve = 0;
    for (GraphCurveStyle *record : qAsConst(m_shown)) {
        if (record->xAxis)
            continue;
        // The new style is written to the shared style table through m_shown, so it outlasts this
        // plot.
        if (!options.useLineMarkers && record->lineStyle == 0)
            record->lineStyle = 1;
        m_manager.setCurveTitle(curve, axisTitleText(*record));
        m_manager.setCurveColor(curve, qColor(record->color));
        m_manager.setCurvePenStyle(curve, record->lineStyle);
        if (options.useLineMarkers)
            m_manager.setCurveSymbol(curve, record->symbol, QSize(record->symbolSize, record->symbolSize));
        else
            m_manager.setCurveSymbol(curve, -1, QSize());
        const CSimulationPlotData data(samples, sampleCount, xChannel, record->channel);
        m_manager.setCurveData(curve, &data);
        ++curve;
    }
    if (markersWanted)
        addEventMarkers();
    return true;
}

void CSimulationPlotter::addEventMarkers()
{
    const PlotOptions &options = plotOptions();
    for (const EventMarker &event : kEventMarkers) {
        if (!(options.*event.shown))
            continue;
        auto *marker = new PlotEventMarker;
        marker->setLabel(QwtText(shownText(tr(event.label), TextKind::Written, ShownLength::Line)));
        marker->setLabelAlignment(Qt::Alignment(event.alignment));
        marker->setLineStyle(QwtPlotMarker::VLine);
        // A vertical line runs over the whole canvas height, so only the x value, the event's
        // time, places it.
        marker->setValue((m_simulation->*event.time)(), 0.0);
        marker->setLinePen(QPen(qColor(options.*event.color)));
        m_manager.addMarker(marker);
    }
}

void CSimulationPlotter::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QzanPromptService *prompts = QzanPromptService::current();
    if (!prompts->printSetup(m_window, &printer, tr("Print")))
        return;
    QString error;
    if (!printThroughCommit(printer, [&] { return m_manager.printTo(&printer); }, &error))
        prompts->message(m_window, QzanPromptService::Warning, tr("Orvex"),
                         printFailureText(tr("The plot could not be printed."), error));
}

void CSimulationPlotter::print(QPrinter *printer)
{
    if (printer && !m_manager.printTo(printer))
        QzanPromptService::current()->message(m_window, QzanPromptService::Warning, tr("Orvex"),
                                              tr("The plot could not be printed."));
}

void CSimulationPlotter::preferences()
{
    // Set before closing, so that the flag is there when exec returns and preferencesRequested is
    // asked.
    m_preferences = true;
    okOnPlotScreen();
}

void CSimulationPlotter::okOnPlotScreen()
{
    // Stored while the window still exists: the signal ends exec, and plotSimulation then deletes
    // the window.
    storeGeometry();
    emit closePlotScreen();
}

void CSimulationPlotter::cancelOnPlotScreen()
{
    okOnPlotScreen();
}

void CSimulationPlotter::storeGeometry()
{
    if (m_window && theOrvexGlobal && theOrvexGlobal->settings())
        theOrvexGlobal->settings()->setWindowGeometry(QLatin1String(kGeometryKey), m_window->pos(), m_window->size());
}
