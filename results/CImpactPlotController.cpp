/*
 * Plots the landing points of a simulation's runs for one stage at a time, together with the
 * launch point and the landing point of the nominal run. showPlot builds the curves from the
 * stage's database before it creates the modal dialog, so a stage without landing data opens no
 * window. While the dialog is open, the stage buttons come back through showPlot, which then only
 * refills the plot. m_stageIndex selects the database, and m_frame carries the axis mode and
 * nominal position with which the points are converted to plot coordinates.
 */
#include "results/CImpactPlotController.h"

#include "appstate/COrvexGlobal.h"
#include "appwidgets/OrvexImages.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "model/CRocket.h"
#include "motors/CSplashPatternDatabase.h"
#include "results/AmbrixPlot.h"
#include "results/AmbrixPlotInteraction.h"
#include "results/CImpactPlotDlg.h"
#include "results/CImpactPlotSelectDlg.h"
#include "results/CTextReportController.h"
#include "simulation/CSimulation.h"
#include "svg/QzanPrintedFile.h"

#include <qwt_plot_curve.h>

#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

const char *const kGeometryKey = "ImpactPlotDialog";
// A plot style below 0 means axes in degrees. From 0 to 999 it is a length unit, with distances
// from the launch point; from 1000 on they count from the nominal landing point and the remainder
// is the unit, so 1002 means unit 2.
constexpr int kRelativeToNominal = 1000;
// The least ground distance an axis shows, and the length of a degree of latitude (mean sphere).
constexpr double kMinimumSpanM = 500;
constexpr double kMetresPerDegree = 111194.93;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
// Stage databases (1..3, 0 none) by stage count and stage index; index 0 is the sustainer.
constexpr int kStageDatabases[3][3] = {{1, 1, 1}, {2, 1, 0}, {3, 2, 1}};
const char *const kStageIcons[] = {":/images/camera_stages_1.png", ":/images/camera_stages_2.png",
                                   ":/images/camera_stages_3.png"};

// How one stage is drawn. Colour and symbol are pointers to members of PlotOptions, so each build
// reads the options as they are at that moment.
struct StageStyle
{
    const char *title;
    QzanColor PlotOptions::*colour;
    int32_t PlotOptions::*symbol;
};

const StageStyle kStageStyles[] = {{"Stage 1", &PlotOptions::rgbStage1, &PlotOptions::styleStage1},
                                   {"Stage 2", &PlotOptions::rgbStage2, &PlotOptions::styleStage2},
                                   {"Stage 3", &PlotOptions::rgbStage3, &PlotOptions::styleStage3}};

PlotOptions &plotOptions()
{
    // Static, so that the returned reference stays valid when there is no application object.
    static PlotOptions fallback;
    return theOrvexGlobal ? theOrvexGlobal->plotOptions : fallback;
}

QzanConfigFile *settings()
{
    return theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
}

QColor qColor(const QzanColor &colour)
{
    QColor converted;
    colour.toQColor(converted);
    return converted;
}

} // namespace

CImpactPlotController::CImpactPlotController(QWidget *parent)
    : m_parentWidget(parent)
{
}

CImpactPlotController::~CImpactPlotController()
{
    qDeleteAll(m_binders);
    delete m_styleDialog;
    delete m_picker;
    delete m_dialog;
}

CImpactPlotDlg *CImpactPlotController::dialog() const
{
    return m_dialog;
}

CImpactPlotSelectDlg *CImpactPlotController::styleDialog() const
{
    return m_styleDialog;
}

// Finds the database for m_stageIndex, or null when the design has no such stage. In a two-stage
// design index 0 gives database 2, thus splashPattern[1], index 1 gives splashPattern[0], and
// index 2 gives null. A simulation without a design rocket counts as single-stage.
COXDatabase *CImpactPlotController::stageDatabase()
{
    if (!m_simulation)
        return nullptr;
    const CRocket *rocket = m_simulation->designRocket();
    const int stages = rocket ? rocket->stageCount() : 1;
    if (stages < 1 || stages > 3 || m_stageIndex < 0 || m_stageIndex > 2)
        return nullptr;
    const int database = kStageDatabases[stages - 1][m_stageIndex];
    if (database == 0)
        return nullptr;
    CSplashPatternDatabase &pattern = m_simulation->outputFiles().splashPattern[database - 1];
    if (!pattern.hasFileName())
        m_simulation->buildOutputFileNames();
    return &pattern;
}

bool CImpactPlotController::showPlot(CSimulation *simulation)
{
    m_simulation = simulation;
    if (!buildPlot())
        return false;
    // With the dialog already open, this call comes from inside its event loop, so it must not
    // create or run a second one.
    if (m_dialog) {
        attachPlot();
        return true;
    }
    createDialog();
    // The attachPlot call in buildPlot did nothing, as there was no dialog then; the curves reach
    // the plot here.
    attachPlot();
    m_dialog->exec();
    if (settings())
        settings()->setWindowGeometry(QLatin1String(kGeometryKey), m_dialog->pos(), m_dialog->size());
    // The picker filters the canvas's events, so it goes before the plot does.
    delete m_picker;
    // The manager outlives the dialog, so it lets go of the plot before the dialog is deleted.
    m_manager.attachToPlot(nullptr);
    delete m_dialog;
    return true;
}

void CImpactPlotController::createDialog()
{
    initOrvexImages();
    m_dialog = new CImpactPlotDlg(m_parentWidget, "impactplotdialog", false);
    QRadioButton *buttons[] = {m_dialog->stage1Button, m_dialog->stage2Button, m_dialog->stage3Button};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setIcon(resourceIcon(kStageIcons[i]));
        // Button ids run from 1 to 3, one above the stage index; stageCountChanged takes the 1 off
        // again.
        m_stageButtons.addButton(buttons[i], i + 1);
        connect(buttons[i], &QRadioButton::clicked, this, &CImpactPlotController::stageClicked);
    }
    // Checking a button from code emits neither clicked nor idPressed, so this does not start
    // another build.
    buttons[qBound(0, m_stageIndex, 2)]->setChecked(true);
    connect(&m_stageButtons, &QButtonGroup::idPressed, this, &CImpactPlotController::stageCountChanged);
    connect(m_dialog->preferencesButton, &QPushButton::clicked, this, &CImpactPlotController::preferences);
    connect(m_dialog->printButton, &QPushButton::clicked, this, qOverload<>(&CImpactPlotController::print));
    connect(m_dialog->buttonOk, &QPushButton::clicked, this, &CImpactPlotController::okClicked);
    connect(this, &CImpactPlotController::closeDialog, m_dialog.data(), &QDialog::accept);
    QPoint position;
    QSize size;
    if (settings() && settings()->getWindowGeometry(QLatin1String(kGeometryKey), position, size) && size.isValid()) {
        m_dialog->move(position);
        m_dialog->resize(size);
    }
    const CRocket *rocket = m_simulation->designRocket();
    const int stages = rocket ? rocket->stageCount() : 1;
    m_dialog->stage2Button->setEnabled(stages >= 2);
    m_dialog->stage3Button->setEnabled(stages >= 3);
}

// Leaves the plot as it was when the stage has no landing data.
bool CImpactPlotController::buildPlot()
{
    COXDatabase *stage = stageDatabase();
    if (!stage)
        return false;
    // The header is open only while the stage database is being opened, and it is closed again
    // whether or not that succeeds.
    COXDatabase &header = m_simulation->outputFiles().splashHeader;
    if (!header.open(true))
        return false;
    const bool opened = stage->open(true);
    header.close();
    if (!opened)
        return false;
    // The nominal run is record 1; without it there is nothing to plot.
    if (stage->recordCount() < 2 || !stage->ReadRecord(1, true)) {
        // The stage database is open from here on, so each way out of the method has to close it.
        stage->close();
        return false;
    }
    // This is the first change to the curves. The checks above must stay ahead of it, or a stage
    // without data would wipe the plot on show.
    m_manager.clearCurves();
    // A nominal run that did not come down has no point: the plane is measured from the launch point.
    CSplashPatternDatabase::LandingPoint nominal;
    const bool nominalLanded = CSplashPatternDatabase::landingPointOf(*stage, nominal);
    m_nominal[0] = nominal.longitudeDeg;
    m_nominal[1] = nominal.latitudeDeg;
    m_nominal[2] = nominal.distanceM;
    m_nominal[3] = nominal.headingDeg;

    const PlotOptions &options = plotOptions();
    // A size of 0 or below draws at the manager's default size.
    const QSize markerSize =
        options.markerSize > 0 ? QSize(options.markerSize, options.markerSize) : PlotCurveSpec().symbolSize;
    // The frame must be complete before a point is converted, since landingPointToPlot and the
    // curve data below both take it. The nominal point's distance and heading are turned into x
    // and y in metres here.
    m_frame.mode = options.plotStyle;
    polarToPoint(m_nominal[2], landingHeadingAngle(m_nominal[3]), &m_frame.nominalXM, &m_frame.nominalYM);

    QString unitName;
    if (m_frame.mode < 0) {
        m_manager.setXAxisTitle(tr("Longitude (degrees)"));
        m_manager.setLeftAxisTitle(0, tr("Latitude (degrees)"));
    } else {
        lengthUnitName(unitName, m_frame.mode % kRelativeToNominal, true);
        const QString distance = (m_frame.mode < kRelativeToNominal ? tr("Distance from launch point in %1")
                                                                    : tr("Distance from nominal landing point in %1"))
                                     .arg(unitName);
        m_manager.setXAxisTitle(distance);
        m_manager.setLeftAxisTitle(0, tr("Distance north in %1").arg(unitName));
    }

    const SimulationDefinition &definition = m_simulation->definition();
    const LandingPlotFrame &frame = m_frame;
    const QPointF nominalAt = landingPointToPlot(frame, m_nominal[0], m_nominal[1], m_nominal[2], m_nominal[3]);
    // Curves 1 and 2 hold one point each and curve 0 the perturbed runs. When the nominal run did
    // not land, curve 1 is set up all the same, but with no database and no point.
    addPointCurve(1, nominalLanded ? CImpactPlotData(nominalAt.x(), nominalAt.y()) : CImpactPlotData(nullptr, 0, 0, frame),
                  tr("Nominal landing Point"), options.rgbStageEnd, options.styleStageEnd, markerSize);
    const QPointF launchAt = landingPointToPlot(frame, definition.launchLongitudeDeg, definition.launchLatitudeDeg, 0, 0);
    addPointCurve(2, CImpactPlotData(launchAt.x(), launchAt.y()), tr("Launch Point"), options.rgbStageStart,
                  options.styleStageStart, markerSize);

    const StageStyle &style = kStageStyles[m_stageIndex];
    m_manager.setCurveTitle(0, 0, tr(style.title));
    m_manager.setCurveColor(0, 0, qColor(options.*style.colour));
    m_manager.setCurvePenStyle(0, 0, 0);
    m_manager.setCurveSymbol(0, 0, options.*style.symbol, markerSize);
    // The perturbed runs; the nominal run is drawn as the nominal landing point.
    const CImpactPlotData points(stage, 2, 0, frame);
    m_manager.setCurveData(0, 0, &points);
    // Entry i is the database record behind point i of curve 0. Runs left out shift the points
    // against the records, so this list has to be rebuilt together with the curve.
    m_pointRecords.clear();
    for (size_t i = 0; i < points.size(); ++i)
        m_pointRecords.append(points.recordOf(i));
    // The runs without a landing point are counted in the title.
    const int leftOut = points.runsLeftOut() + (nominalLanded ? 0 : 1);
    m_manager.setTitle(leftOut == 0 ? tr("Landing data")
                                    : tr("Landing data (without a landing point: %1)").arg(leftOut));
    // Closed only now, after the points have been read and handed to the manager.
    stage->close();
    attachPlot();
    return true;
}

void CImpactPlotController::addPointCurve(int curve, const CImpactPlotData &data, const QString &title,
                                          const QzanColor &colour, int symbol, const QSize &markerSize)
{
    m_manager.setCurveTitle(0, curve, title);
    m_manager.setCurveColor(0, curve, qColor(colour));
    m_manager.setCurvePenStyle(0, curve, 0);
    m_manager.setCurveSymbol(0, curve, symbol, markerSize);
    m_manager.setCurveData(0, curve, &data);
}

void CImpactPlotController::attachPlot()
{
    if (!m_dialog)
        return;
    m_manager.attachToPlot(m_dialog->qwtPlot0);
    // This needs the curves attached, as it reads their points from the plot, and it must precede
    // the replot for its scales to show.
    keepMinimumSpan();
    m_dialog->qwtPlot0->replot();
    // One picker serves the dialog for its whole life; refilling the plot for another stage keeps
    // it.
    if (!m_picker) {
        m_picker = new AmbrixCanvasPicker(m_dialog->qwtPlot0);
        connect(m_picker.data(), &AmbrixCanvasPicker::pointSelected, this, &CImpactPlotController::displayPointInfo);
    }
}

// Widens an axis whose points lie closer together than 500 m. With distances in metres and points
// from 0 to 80, the middle is 40 and the axis runs from -210 to 290. An axis with enough spread
// keeps the scale it has.
void CImpactPlotController::keepMinimumSpan()
{
    AmbrixPlot *plot = m_dialog->qwtPlot0;
    double low[2] = {0, 0};
    double high[2] = {0, 0};
    bool any = false;
    for (const QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        // The cast holds because itemList was asked for items of the curve type only.
        const auto *curve = static_cast<const QwtPlotCurve *>(item);
        for (size_t i = 0; i < curve->dataSize(); ++i) {
            const QPointF point = curve->sample(i);
            const double value[2] = {point.x(), point.y()};
            for (int axis = 0; axis < 2; ++axis) {
                low[axis] = any ? std::min(low[axis], value[axis]) : value[axis];
                high[axis] = any ? std::max(high[axis], value[axis]) : value[axis];
            }
            // Set only after both axes have taken the first point; set any earlier, the second
            // axis would be compared with its starting 0.
            any = true;
        }
    }
    if (!any)
        return;
    // Spans in the plot's coordinates: degrees of longitude and latitude, or the distance unit.
    double span[2];
    if (m_frame.mode < 0) {
        span[1] = kMinimumSpanM / kMetresPerDegree;
        // A degree of longitude shrinks with the cosine of the latitude. At 45 degrees the 500 m
        // are about 0.0045 degrees of latitude but 0.0064 of longitude. Close to a pole the cosine
        // nears 0, and the full circle is used instead of dividing by it.
        const double parallel = std::cos((low[1] + high[1]) / 2 * kRadiansPerDegree);
        span[0] = parallel > 1e-3 ? span[1] / parallel : 360;
    } else {
        span[0] = span[1] = convertLength(kMinimumSpanM, LengthUnit::Meter, m_frame.mode % kRelativeToNominal, -1);
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (high[axis] - low[axis] >= span[axis])
            continue;
        const double middle = (low[axis] + high[axis]) / 2;
        if (axis == 0)
            plot->setAxisScale(QwtPlot::xBottom, middle - span[0] / 2, middle + span[0] / 2);
        else
            plot->setLeftAxisScale(0, middle - span[1] / 2, middle + span[1] / 2);
    }
}

void CImpactPlotController::displayPointInfo(int ndx, int nCurrentList)
{
    QString html;
    pointDetails(ndx, nCurrentList, html);
    CTextReportController viewer(m_dialog, "lpointrpt", true);
    viewer.dialog->setObjectName(QStringLiteral("lpointrpt"));
    viewer.dialog->setWindowTitle(tr("Orvex - landing point details"));
    viewer.setReportHtml(html);
    viewer.exec();
}

void CImpactPlotController::stageClicked()
{
    // The digit in the sending button's object name selects the stage; a name without 1, 2 or 3
    // selects index 1.
    const QString name = sender() ? sender()->objectName() : QString();
    if (name.contains(QLatin1Char('1')))
        showStage(0);
    else if (name.contains(QLatin1Char('2')))
        showStage(1);
    else if (name.contains(QLatin1Char('3')))
        showStage(2);
    else
        showStage(1);
}

void CImpactPlotController::stageCountChanged(int n)
{
    showStage(n - 1);
}

// A stage without landing data keeps the plot and the button of the stage it shows.
void CImpactPlotController::showStage(int index)
{
    const int shown = m_stageIndex;
    // stageDatabase reads the index, so it has to change before showPlot runs and be put back if
    // that fails. With no dialog open the new index stays even after a failure.
    m_stageIndex = index;
    if (showPlot(m_simulation) || !m_dialog)
        return;
    m_stageIndex = shown;
    if (QAbstractButton *button = m_stageButtons.button(shown + 1))
        button->setChecked(true);
}

void CImpactPlotController::okClicked()
{
    // The signal is connected to the dialog's accept, which returns control to showPlot, where the
    // geometry is stored and the dialog deleted.
    emit closeDialog();
}

void CImpactPlotController::print()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setCreator(QStringLiteral("Orvex"));
    printer.setDocName(m_documentTitle);
    QzanPromptService *prompts = QzanPromptService::current();
    // Cancelling the setup is no failure, so it ends without a message.
    if (!prompts->printSetup(m_dialog, &printer, tr("Print")))
        return;
    QString error;
    // The drawing is passed in as a function, so it runs inside printThroughCommit; a false result
    // is reported together with the text left in error.
    if (!printThroughCommit(printer, [&] { return m_manager.printTo(&printer); }, &error))
        prompts->message(m_dialog, QzanPromptService::Warning, tr("Orvex"),
                         printFailureText(tr("The landing-point plot could not be printed."), error));
}

void CImpactPlotController::print(QPrinter *printer)
{
    // For a caller that brings its own printer, so no setup is shown. A null printer is passed
    // over silently, and only a failed print gives a warning.
    if (printer && !m_manager.printTo(printer))
        QzanPromptService::current()->message(m_dialog, QzanPromptService::Warning, tr("Orvex"),
                                              tr("The landing-point plot could not be printed."));
}
