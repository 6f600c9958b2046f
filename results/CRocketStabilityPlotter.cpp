/*
 * Runs a modal window that shows how a rocket's stability changes with angle of attack, velocity
 * and stage combination. The exec method prepares the aero server, the drawing and the plot style,
 * builds the controls and then draws both pages. After that, a new velocity or stage tab first
 * updates the server and then passes through recalculateData, which rebuilds the curves and the
 * radial view. The server holds the current stage and flight conditions that the plot methods
 * read, so these must be set before any value is taken from it.
 */
#include "results/CRocketStabilityPlotter.h"

#include "appstate/COrvexGlobal.h"
#include "appwidgets/OrvexImages.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/StyledButton.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocket.h"
#include "render2d/CRender.h"
#include "results/AmbrixPlot.h"
#include "results/CRocketStabilityDialog.h"
#include "results/CStabilityAnalysisData.h"
#include "simulation/CSimulationAeroServer.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanPrintedFile.h"
#include "svg/widgets/QzanView.h"

#include <qwt_scale_engine.h>

#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kStabilityGraph = 0x400;
constexpr uint32_t kStabilityGraphGrid = 0x800;
// The nStyle value that selects CN with XN and the CGs; other values draw the static margins.
constexpr int kCentreOfPressureStyle = 2;
constexpr double kRadiansPerDegree = 0.017453293;
constexpr double kOpeningMach = 0.2; // the velocity control opens at 0.2 × the speed of sound
constexpr double kMaximumMach = 7.0;
// The axis of the calibre curves: its margin above and below them, a share of their span and at
// least half a calibre.
constexpr int kCalibreAxisSet = 1;
constexpr double kCalibreAxisMarginShare = 0.1;
constexpr double kLeastCalibreAxisMargin = 0.5;

const char *const kStageIcons[] = {":/images/camera_stages_1.png", ":/images/camera_stages_2.png",
                                   ":/images/camera_stages_3.png"};

QColor qColor(const QzanColor &color)
{
    QColor converted;
    color.toQColor(converted);
    return converted;
}

// Angle of attack of whole degree theta, folded at 90 degrees, in radians.
double foldedAngle(int theta)
{
    // Theta 120 gives 60 degrees, about 1.047 rad: past 90 the conditions run back through those
    // already used, while the plotted x value stays 120.
    return (theta > 90 ? 180 - theta : theta) * kRadiansPerDegree;
}

struct LineStyleItem
{
    const char *text;
    int value;
};

// The texts are translation keys, passed through tr() when a combo box is filled; the numbers are
// what the style fields store.
const LineStyleItem kLineStyles[] = {{"Solid", 1}, {"Dashed", 2}, {"Dots", 3}, {"Dash dot", 4}, {"Dash dot dot", 5}};

} // namespace

CRocketStabilityPlotter::CRocketStabilityPlotter(QWidget *parent)
    : m_parentWidget(parent)
    , m_drawing(std::make_unique<CRender>())
{
}

CRocketStabilityPlotter::~CRocketStabilityPlotter()
{
    // After a finished exec both are already gone: the QPointer is null, which delete accepts, and
    // the binder list is empty.
    delete m_dialog;
    qDeleteAll(m_binders);
}

CRocketStabilityDialog *CRocketStabilityPlotter::dialog() const
{
    return m_dialog;
}

// An override must return an object made with new, because exec gives it to a unique_ptr. It is
// called once per plotter, as later runs keep the server.
CSimulationAeroServer *CRocketStabilityPlotter::createAeroServer()
{
    return new CSimulationAeroServer;
}

bool CRocketStabilityPlotter::exec(CRocket *rocket)
{
    // A call made while the window is open returns at once, leaving the running analysis and its
    // design as they are.
    if (m_dialog)
        return true;
    m_rocket = rocket;
    if (!m_server)
        m_server.reset(createAeroServer());
    m_drawing->setRocket(rocket);
    m_drawing->setBaseView(true, true);
    m_server->setRocket(rocket);
    // Needs both m_rocket and m_server, so it cannot move above their setup.
    refillDesignTables();
    // Set before the load and again after it, so the window opens with the stability graph and its
    // grid whatever the load brings in. Being an assignment, it also clears the other item bits.
    m_style.RadialPlotOptions.baseViewItems = kStabilityGraph | kStabilityGraphGrid;
    m_style.load();
    m_style.RadialPlotOptions.baseViewItems = kStabilityGraph | kStabilityGraphGrid;

    initOrvexImages();
    m_dialog = new CRocketStabilityDialog(m_parentWidget);
    // Passes the page rather than the index, because currentStageChanged identifies a combination
    // by its widget.
    connect(m_dialog->stagesTabWidget, &QTabWidget::currentChanged, this,
            [this](int index) { currentStageChanged(m_dialog->stagesTabWidget->widget(index)); });
    // The velocity must be in place before selectStage draws for the first time, since mach()
    // divides it by the speed of sound.
    setUpVelocity();
    connect(m_dialog->buttonOk, &QPushButton::clicked, m_dialog.data(), &QDialog::accept);
    connect(m_dialog->printButton, &QPushButton::clicked, this, &CRocketStabilityPlotter::print);
    connect(m_dialog->styleButton, &QPushButton::clicked, this, &CRocketStabilityPlotter::changeStyle);
    setUpStageTabs();
    // Draws both pages.
    selectStage(m_server->stage());
    m_dialog->exec();
    // Deleting the dialog sets the QPointer to null, which is what the window checks in the
    // drawing methods test and what lets exec run again.
    delete m_dialog;
    qDeleteAll(m_binders);
    // Without this the destructor would delete the same binders a second time.
    m_binders.clear();
    // Reached however the window was closed, so style changes accepted in the style dialog are
    // saved in each case.
    m_style.save();
    return true;
}

// The design's own normal-force and centre-of-pressure tables of every combination it has.
void CRocketStabilityPlotter::refillDesignTables()
{
    if (!m_rocket || !m_rocket->proCalculateCN())
        return;
    m_rocket->setRecalculate(true);
    // Pointers to the CRocket accessors of one combination, so that one loop can serve all three.
    struct Tables
    {
        CPolynomialData &(CRocket::*normalForce)();
        CPolynomialData &(CRocket::*pressureCenter)();
    };
    // The row number is the combination number given to the server: 0 is stage 3 alone, 1 adds
    // stage 2, and 2 adds stage 1.
    const Tables tables[] = {
        {&CRocket::cna3, &CRocket::cp3}, {&CRocket::cna32, &CRocket::cp32}, {&CRocket::cna321, &CRocket::cp321}};
    // Stops at the design's stage count: a two-stage rocket fills rows 0 and 1 and leaves the
    // third pair alone.
    for (int combination = 0; combination < 3 && combination < m_rocket->stageCount(); ++combination) {
        m_server->fillNormalForceTable(combination, &(m_rocket->*tables[combination].normalForce)(), true);
        m_server->fillCenterOfPressureTable(combination, &(m_rocket->*tables[combination].pressureCenter)());
    }
}

void CRocketStabilityPlotter::setUpVelocity()
{
    // With a speed of sound of 340 m/s the control opens at 68 m/s and its range ends at 2380 m/s.
    m_velocity = kOpeningMach * m_server->speedOfSound();
    m_velocityUnit = theOrvexGlobal ? theOrvexGlobal->velocityUnit : 0;
    m_server->setVelocity(m_velocity);
    auto *binder = new UIValueWithUnits(this, QStringLiteral("velocity"));
    binder->setWidgets(m_dialog->velocityLabel, m_dialog->velocityEdit, m_dialog->velocityUnits,
                       m_dialog->velocitySlider);
    // The binder gets the addresses of the two members, so they must outlive it; exec deletes the
    // binders while the plotter still exists.
    binder->bindVelocity(&m_velocity, 0.0, kMaximumMach * m_server->speedOfSound(), &m_velocityUnit);
    m_binders.append(binder);
    connect(binder, &UIDataMapBase::valueChanged, this, &CRocketStabilityPlotter::velocityChanged);
    connect(binder, &UIValueWithUnits::unitsChanged, this, &CRocketStabilityPlotter::velocityUnitsChanged);
    valueToGuiAll(m_binders);
}

// The window opens on the design's full stack, where the server stands.
void CRocketStabilityPlotter::setUpStageTabs()
{
    QTabWidget *tabs = m_dialog->stagesTabWidget;
    // The tab signal is already connected at this point. Unblocked, inserting and selecting tabs
    // could trigger redraws during setup; exec draws once afterwards through selectStage.
    const QSignalBlocker quiet(tabs);
    QWidget *pages[] = {m_dialog->stagesTab3, m_dialog->stagesTab32, m_dialog->stagesTab321};
    // The insertion order makes the tab index equal to the combination number, which
    // setCurrentIndex relies on when given the server's stage.
    for (int i = 0; i < 3; ++i)
        tabs->insertTab(i, pages[i], resourceIcon(kStageIcons[i]), QString());
    tabs->setCurrentIndex(m_server->stage());
    // Without a rocket only the first tab stays enabled. With two stages, tabs 0 and 1 are enabled
    // and tab 2 is not.
    const int stages = m_rocket ? m_rocket->stageCount() : 1;
    for (int i = 1; i < 3; ++i)
        tabs->setTabEnabled(i, i < stages);
}

void CRocketStabilityPlotter::drawRadialPage()
{
    if (!m_dialog)
        return;
    m_drawing->setOptions(m_style.RadialPlotOptions);
    QzanView *view = m_dialog->baseView;
    // The drawing starts on a new document, so the previous stage or velocity does not remain
    // beneath it.
    view->newDocument();
    m_drawing->renderBaseView(false, view->document());
    view->redraw();
}

double CRocketStabilityPlotter::mach() const
{
    const double speedOfSound = m_server->speedOfSound();
    // A speed of sound of zero gives Mach 0 instead of a division by zero.
    return speedOfSound > 0 ? m_velocity / speedOfSound : 0;
}

QString CRocketStabilityPlotter::chartTitle(const char *subtitle) const
{
    // Both texts go into a single arg() call, so a design name that contains %2 is not taken for a
    // placeholder.
    return QStringLiteral("%1\n%2").arg(m_rocket ? m_rocket->name() : QString(), tr(subtitle));
}

bool CRocketStabilityPlotter::plotStability()
{
    // The two plot kinds fill curve set 1 differently, three curves against two. Without the
    // clear, the CG at burnout would remain after a change to static margins.
    m_manager.clearCurves();
    const bool plotted = m_style.nStyle == kCentreOfPressureStyle ? plotCenterOfPressure() : plotStaticMargin();
    if (m_dialog) {
        // The curves are attached and the axis range is fixed before the replot, so the chart is
        // drawn with the final scale. Without a window the curves are still built in the manager.
        m_manager.attachToPlot(m_dialog->stabilityChart);
        holdCalibreAxis();
        m_dialog->stabilityChart->replot();
    }
    return plotted;
}

// XN with the CGs, or the two margins, are calibres on one axis, whose range holds them all with a
// margin: a constant curve stays off the frame, and rounding noise does not fill the axis.
void CRocketStabilityPlotter::holdCalibreAxis()
{
    // Starts out invalid, and uniting with an invalid interval yields the other one, so the first
    // curve sets the range and the later ones widen it.
    QwtInterval values;
    for (const PlotCurveSpec &entry : m_manager.curveSet(kCalibreAxisSet).curves) {
        if (entry.curve && entry.curve->dataSize() > 0) {
            // Qwt puts the smallest y value at the top of a curve's bounding rectangle, so top and
            // bottom are already in ascending order.
            const QRectF bounds = entry.curve->boundingRect();
            values |= QwtInterval(bounds.top(), bounds.bottom());
        }
    }
    if (!values.isValid())
        return;
    // Values from 2 to 3 have a tenth of 0.1, so the half calibre applies and the range is 1.5 to
    // 3.5. Values from 0 to 10 get a margin of 1, giving -1 to 11.
    const double margin = std::max(kCalibreAxisMarginShare * values.width(), kLeastCalibreAxisMargin);
    double lower = values.minValue() - margin;
    double upper = values.maxValue() + margin;
    double step = 0;
    AmbrixPlot *chart = m_dialog->stabilityChart;
    // Takes the limits by reference and moves them outward to whole tick steps; the step itself is
    // not used further.
    QwtLinearScaleEngine().autoScale(chart->axisMaxMajor(QwtPlot::yLeft), lower, upper, step);
    chart->setLeftAxisScale(kCalibreAxisSet, lower, upper);
}

bool CRocketStabilityPlotter::plotStaticMargin()
{
    if (m_rocket)
        m_rocket->computeFullCPTables();
    m_manager.setTitle(chartTitle("CN and Static margin Vs. Angle of attack"));
    CStabilityAnalysisData normalForce;
    CStabilityAnalysisData launch;
    CStabilityAnalysisData burnout;
    for (int theta = 0; theta < CStabilityAnalysisData::PointCount; ++theta) {
        // The three readings below belong to the conditions set here, so this call has to come
        // first in each round.
        m_server->setConditions(mach(), foldedAngle(theta));
        for (CStabilityAnalysisData *series : {&normalForce, &launch, &burnout})
            series->angles[size_t(theta)] = theta;
        normalForce.values[size_t(theta)] = m_server->normalForceSlope();
        launch.values[size_t(theta)] = m_server->staticMarginAtLaunch();
        burnout.values[size_t(theta)] = m_server->staticMarginAtBurnout();
    }
    m_manager.setXAxisTitle(QStringLiteral("Angle of attack Deg."));
    m_manager.setCurveTitle(0, QStringLiteral("CN"));
    m_manager.setCurveColor(0, qColor(m_style.rgbCN));
    m_manager.setCurveData(0, &normalForce);
    // Both margins go into set 1, the one holdCalibreAxis scales; CN stays apart in set 0.
    m_manager.setCurveTitle(1, 0, QStringLiteral("Static margin launch (Calibers)"));
    m_manager.setCurveColor(1, 0, qColor(m_style.rgbLaunch));
    m_manager.setCurveData(1, 0, &launch);
    m_manager.setCurveTitle(1, 1, QStringLiteral("Static margin burnout (Calibers)"));
    m_manager.setCurveColor(1, 1, qColor(m_style.rgbBurnout));
    m_manager.setCurveData(1, 1, &burnout);
    return true;
}

bool CRocketStabilityPlotter::plotCenterOfPressure()
{
    if (m_rocket)
        m_rocket->computeFullCPTables();
    m_manager.setTitle(chartTitle("CN and CP Vs. Angle of attack"));
    // The CGs are read once, at zero angle, and repeated for each point, so they plot as
    // horizontal lines. Without a positive reference length both are 0.
    m_server->setConditions(mach(), 0.0);
    const double reference = m_server->refLength();
    const double cgLaunch = reference > 0 ? m_server->cgAtLaunch(LengthUnit::Millimeter) / reference : 0;
    const double cgBurnout = reference > 0 ? m_server->cgAtBurnout(LengthUnit::Millimeter) / reference : 0;
    CStabilityAnalysisData normalForce;
    CStabilityAnalysisData pressureCentre;
    CStabilityAnalysisData launch;
    CStabilityAnalysisData burnout;
    for (int theta = 0; theta < CStabilityAnalysisData::PointCount; ++theta) {
        m_server->setConditions(mach(), foldedAngle(theta));
        for (CStabilityAnalysisData *series : {&normalForce, &pressureCentre, &launch, &burnout})
            series->angles[size_t(theta)] = theta;
        normalForce.values[size_t(theta)] = m_server->normalForceSlope();
        pressureCentre.values[size_t(theta)] = m_server->centerOfPressure(LengthUnit::Millimeter);
        launch.values[size_t(theta)] = cgLaunch;
        burnout.values[size_t(theta)] = cgBurnout;
    }
    m_manager.setXAxisTitle(QStringLiteral("Angle of attack Deg."));
    m_manager.setCurveTitle(0, QStringLiteral("CN"));
    m_manager.setCurveColor(0, qColor(m_style.rgbCN));
    m_manager.setCurveData(0, &normalForce);
    m_manager.setCurveTitle(1, 0, QStringLiteral("XN"));
    m_manager.setCurveColor(1, 0, qColor(m_style.rgbStable));
    m_manager.setCurveData(1, 0, &pressureCentre);
    m_manager.setCurveTitle(1, 1, tr("CG at launch"));
    m_manager.setCurveColor(1, 1, qColor(m_style.rgbLaunch));
    m_manager.setCurveData(1, 1, &launch);
    m_manager.setCurveTitle(1, 2, tr("CG at burnout"));
    m_manager.setCurveColor(1, 2, qColor(m_style.rgbBurnout));
    m_manager.setCurveData(1, 2, &burnout);
    return true;
}

void CRocketStabilityPlotter::velocityChanged()
{
    // The server takes the new velocity before the redraw, so that it and mach() work from the
    // same value.
    m_server->setVelocity(m_velocity);
    recalculateData();
}

void CRocketStabilityPlotter::velocityUnitsChanged()
{
    recalculateData();
}

void CRocketStabilityPlotter::recalculateData()
{
    plotStability();
    drawRadialPage();
    if (m_dialog)
        m_dialog->stabilityChart->replot();
}

// A widget other than the first two pages, null included, selects the three-stage combination.
void CRocketStabilityPlotter::currentStageChanged(QWidget *stagesWidget)
{
    if (!m_dialog)
        return;
    if (stagesWidget == m_dialog->stagesTab3)
        stages1();
    else if (stagesWidget == m_dialog->stagesTab32)
        stages2();
    else
        stages3();
}

void CRocketStabilityPlotter::selectStage(int combination)
{
    m_server->setStage(combination);
    // The server counts combinations from 0 and the drawing from 1, so combination 1 becomes
    // selection 2. Reading the stage back from the server keeps the drawing on the stage the
    // server reports.
    m_drawing->setStageSelection(m_server->stage() + 1);
    recalculateData();
}

void CRocketStabilityPlotter::stages1()
{
    selectStage(0);
}

void CRocketStabilityPlotter::stages2()
{
    selectStage(1);
}

void CRocketStabilityPlotter::stages3()
{
    selectStage(2);
}

void CRocketStabilityPlotter::print()
{
    if (!m_dialog)
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setDocName(tr("Orvex stability plot"));
    QzanPromptService *prompts = QzanPromptService::current();
    // Declining the setup ends the command without a message, unlike a failure while printing.
    if (!prompts->printSetup(m_dialog, &printer, tr("Print")))
        return;
    // Tab 1 prints the curves through the plot manager; otherwise the radial view's document is
    // played to the printer. A null document or a result of zero or less counts as failure and
    // leads to the warning below.
    const auto paint = [&] {
        if (m_dialog->plotTabWidget->currentIndex() == 1)
            return m_manager.printTo(&printer);
        QzanSvg *document = m_dialog->baseView->document();
        QzanPainterPlayer player;
        return document && player.print(&printer, document, 0, DrawingPaintBound) > 0;
    };
    QString error;
    if (!printThroughCommit(printer, paint, &error))
        prompts->message(m_dialog, QzanPromptService::Warning, tr("Orvex"),
                         printFailureText(tr("The stability plot could not be printed."), error));
}

void CRocketStabilityPlotter::fillLineStyleItems(UIComboBoxValue *binder)
{
    for (const LineStyleItem &entry : kLineStyles)
        binder->addIntItem(tr(entry.text), entry.value);
}
