/*
 * Lets one aerodynamic server feed both a chart, which sweeps it over velocity once per curve, and
 * a breakdown panel, which reads the drag terms at the velocity set in the dialog. Both move or
 * read the same server, so a plot ends by setting it back to m_velocity before the panel is
 * filled. exec checks the design, builds the dialog, selects the opening stage combination and
 * blocks until the dialog closes. After that a tab change redraws chart and panel, a velocity
 * change the panel alone and a unit change the chart alone.
 */
#include "results/CDragAnalysisController.h"

#include "appstate/COrvexGlobal.h"
#include "appwidgets/OrvexImages.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocket.h"
#include "results/AmbrixPlot.h"
#include "results/CDragAnalysisData.h"
#include "results/CDragAnalysisDlg.h"
#include "simulation/CSimulationAeroServer.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// Times the server's speed of sound this gives the upper limit of both the chart and the velocity
// control: at 340 m/s it is 2380 m/s.
constexpr double kMaximumMach = 7.0;
constexpr int kSamples = 200;
const char kGeometryKey[] = "CdAnalysisDialog";

struct DragCurve
{
    const char *title;
    int term; // of CSimulationAeroServer::dragTerm
};

// The position in the table is the curve's number in the plot manager. A design with fixed drag
// gets the shorter table, with the total and the base term only.
const DragCurve kBuildUpCurves[] = {{"Cd", 4}, {"Nose/Body", 0}, {"Base", 3}, {"Fins", 2}, {"Lugs", 1}};
const DragCurve kFixedCurves[] = {{"Cd", 4}, {"Base", 3}};

// Indexed by the server's stage number, 0 to 2.
const char *const kConfigurationNames[] = {"Sustainer", "Sustainer plus one booster", "Sustainer plus two boosters"};

QzanConfigFile *settings()
{
    return theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
}

} // namespace

CDragAnalysisController::CDragAnalysisController() = default;

CDragAnalysisController::~CDragAnalysisController()
{
    // When exec has run to its end the dialog pointer is null and the binder list empty, so both
    // lines then do nothing.
    delete m_dialog;
    qDeleteAll(m_binders);
}

CDragAnalysisDlg *CDragAnalysisController::dialog() const
{
    return m_dialog;
}

// The caller takes ownership. exec calls this only while it holds no server, so a later exec on
// the same controller reuses the first one.
CSimulationAeroServer *CDragAnalysisController::createAeroServer()
{
    return new CSimulationAeroServer;
}

// Computed drag needs the design's diameter and length; fixed drag an override above 0 per stage.
bool CDragAnalysisController::checkDragData(CRocket *rocket) const
{
    QString problem;
    if (!rocket) {
        problem = tr("Parameter error: Missing CRocket parameter.");
    } else if (rocket->calculateCD()) {
        if (!(rocket->maxDiaWithoutFins() > 0 && rocket->calculatedStageLength(1) > 0))
            problem = tr("There is no rocket design loaded.\nCd analysis cannot be run.");
    } else {
        // The order follows the stage count: one stage needs fixedCd3 alone, two need fixedCd3 and
        // fixedCd2, and three need all of them. A count outside 1 to 3 is treated as incomplete.
        const double overrides[] = {rocket->fixedCd3(), rocket->fixedCd2(), rocket->fixedCd()};
        const int stages = rocket->stageCount();
        bool complete = stages >= 1 && stages <= 3;
        for (int i = 0; complete && i < stages; ++i)
            complete = overrides[i] > 0;
        if (!complete)
            problem = tr("One or more Cd override values are zero.\nCd analysis cannot be run.");
    }
    if (problem.isEmpty())
        return true;
    QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, tr("Orvex"), problem);
    return false;
}

void CDragAnalysisController::exec(QWidget *parent, CRocket *rocket)
{
    if (!checkDragData(rocket))
        return;
    m_rocket = rocket;
    initOrvexImages();
    m_dialog = new CDragAnalysisDlg(parent);
    if (!m_server)
        m_server.reset(createAeroServer());
    // The rocket is set on each run, as the server may be left from an earlier one. It must come
    // before setUpVelocity, which takes the control's range from the server's speed of sound.
    m_server->setRocket(rocket);
    // The signal carries a tab number, but currentStageChanged compares pages, so the number is
    // turned into the page here.
    connect(m_dialog->stagesTabWidget, &QTabWidget::currentChanged, this,
            [this](int index) { currentStageChanged(m_dialog->stagesTabWidget->widget(index)); });
    connect(m_dialog->buttonOk, &QPushButton::clicked, this, &CDragAnalysisController::okClicked);
    connect(this, &CDragAnalysisController::endDialog, m_dialog.data(), &QDialog::accept);
    setUpVelocity();
    QPoint position;
    QSize size;
    if (settings() && settings()->getWindowGeometry(QLatin1String(kGeometryKey), position, size)) {
        m_dialog->move(position);
        m_dialog->resize(size);
    }
    m_server->setVelocity(m_velocity);
    // The window opens on the design's full stack, where the server stands.
    const int opening = m_server->stage();
    {
        // Without the blocker, setting the tab could already run selectStage through the
        // connection above; the call after this block does that work once.
        const QSignalBlocker quiet(m_dialog->stagesTabWidget);
        m_dialog->stagesTabWidget->setCurrentIndex(opening);
        const int stages = rocket->stageCount();
        // Tab 0 stays enabled whatever the design: with two stages tab 1 is enabled and tab 2 is
        // not.
        for (int i = 1; i < 3; ++i)
            m_dialog->stagesTabWidget->setTabEnabled(i, i < stages);
    }
    selectStage(opening);
    m_dialog->exec();
    delete m_dialog;
    qDeleteAll(m_binders);
    m_binders.clear();
}

void CDragAnalysisController::setUpVelocity()
{
    m_velocity = 0.0;
    m_velocityUnit = theOrvexGlobal ? theOrvexGlobal->velocityUnit : 0;
    auto *binder = new UIValueWithUnits(this, QStringLiteral("velocity"));
    binder->setWidgets(m_dialog->velocityLabel, m_dialog->velocityEdit, m_dialog->velocityUnits,
                       m_dialog->velocitySlider);
    // The binder gets the addresses of m_velocity and m_velocityUnit, and the slots connected
    // below read the new values from those members. Both must therefore outlive the binder.
    binder->bindVelocity(&m_velocity, 0.0, kMaximumMach * m_server->speedOfSound(), &m_velocityUnit);
    m_binders.append(binder);
    connect(binder, &UIDataMapBase::valueChanged, this, &CDragAnalysisController::velocityChanged);
    connect(binder, &UIValueWithUnits::unitsChanged, this, &CDragAnalysisController::velocityUnitsChanged);
    valueToGuiAll(m_binders);
}

void CDragAnalysisController::plotDrag()
{
    m_manager.clearCurves();
    // Keeps the index inside the table of three names whatever stage the server reports.
    const int configuration = qBound(0, m_server->stage(), 2);
    m_manager.setTitle(QStringLiteral("%1 - %2").arg(m_rocket ? m_rocket->name() : QString(),
                                                     tr(kConfigurationNames[configuration])));
    QString unitName;
    m_manager.setXAxisTitle(tr("Velocity (%1)").arg(velocityUnitName(unitName, m_velocityUnit, false)));
    const bool buildUp = m_rocket && m_rocket->proCalculateCD();
    const DragCurve *curves = buildUp ? kBuildUpCurves : kFixedCurves;
    const int count = buildUp ? int(std::size(kBuildUpCurves)) : int(std::size(kFixedCurves));
    // The sweep is laid out in m/s; the display unit only affects the x values that the curve data
    // returns.
    const double highestMs = kMaximumMach * m_server->speedOfSound();
    for (int j = 0; j < count; ++j) {
        const CDragAnalysisData data(m_server.get(), 0.0, highestMs, kSamples, curves[j].term, m_velocityUnit);
        m_manager.setCurveTitle(0, j, QObject::tr(curves[j].title));
        m_manager.setCurveData(0, j, &data);
    }
    if (m_dialog) {
        m_manager.attachToPlot(m_dialog->cdChart);
        m_dialog->cdChart->replot();
    }
    // Sampling moved the server; the breakdown reads it at the control's velocity.
    m_server->setVelocity(m_velocity);
}

void CDragAnalysisController::recalculateData()
{
    if (!m_dialog)
        return;
    const double body = m_server->bodyDragTerm();
    const double base = m_server->baseDragTerm();
    const double fins = m_server->finDragTerm();
    const double lugs = m_server->lugDragTerm();
    const double total = m_server->currentDragCoefficient();
    CDragAnalysisDlg *form = m_dialog;
    form->predictedCdEdit->setText(QStringLiteral("%1").arg(total, 5, 'g', 3));
    showDragTerm(total, body, form->nose_body_cd, form->nose_body_Percent, form->nose_body_Progress);
    showDragTerm(total, base, form->base_cd, form->base_Percent, form->base_Progress);
    showDragTerm(total, fins, form->fins_cd, form->fins_Percent, form->fins_Progress);
    showDragTerm(total, lugs, form->lugs_cd, form->lugs_Percent, form->lugs_Progress);
}

// The share is the term in percent of the total: a term of 0.2 in a total of 0.5 fills the bar to
// 40. A total of 0 gives a share of 0 instead of a division by zero.
void CDragAnalysisController::showDragTerm(double total, double term, QLabel *value, QLabel *percent,
                                           QProgressBar *bar)
{
    const double share = total != 0 ? term / total * 100 : 0;
    value->setText(shownText(QStringLiteral("%1").arg(term, 5, 'g', 4), TextKind::Written, ShownLength::Line));
    percent->setText(shownText(QStringLiteral("%1%").arg(share, 5, 'g', 2), TextKind::Written, ShownLength::Line));
    bar->setMaximum(100);
    bar->setValue(boundedInt(share));
    bar->setTextVisible(false);
}

void CDragAnalysisController::velocityChanged()
{
    // The server has to move before the panel reads its terms. The chart is left alone, since its
    // curves do not depend on the control's velocity.
    m_server->setVelocity(m_velocity);
    recalculateData();
}

void CDragAnalysisController::velocityUnitsChanged()
{
    // A new unit changes the x values and the axis title, but no drag coefficient, so the panel
    // needs no refresh.
    plotDrag();
}

void CDragAnalysisController::currentStageChanged(QWidget *stagesWidget)
{
    if (!m_dialog)
        return;
    // The page decides, not its number: stagesTab3 stands for combination 0 and stagesTab32 for 1,
    // while a page that is neither counts as combination 2.
    if (stagesWidget == m_dialog->stagesTab3)
        stages1();
    else if (stagesWidget == m_dialog->stagesTab32)
        stages2();
    else
        stages3();
}

void CDragAnalysisController::selectStage(int combination)
{
    // The stage comes first because the chart and the panel both read it from the server. The
    // panel comes last because plotDrag leaves the server at the control's velocity.
    m_server->setStage(combination);
    plotDrag();
    recalculateData();
}

void CDragAnalysisController::stages1()
{
    selectStage(0);
}

void CDragAnalysisController::stages2()
{
    selectStage(1);
}

void CDragAnalysisController::stages3()
{
    selectStage(2);
}

void CDragAnalysisController::okClicked()
{
    // The geometry is read while the dialog still exists; endDialog is connected to accept, which
    // ends the event loop in exec, and exec then deletes the dialog.
    if (m_dialog && settings())
        settings()->setWindowGeometry(QLatin1String(kGeometryKey), m_dialog->pos(), m_dialog->size());
    m_server->clearStageData();
    emit endDialog();
}
