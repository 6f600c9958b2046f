/*
 * Runs the search for the sustainer mass that gives the highest flight, from the dialog's fields
 * to the finished plot. createDialog() ties each field to a global setting or a member through a
 * binder, and exec() shows the dialog. Start moves the fields into the settings, builds a search
 * and waits for it in a local event loop, so Stop and Cancel still work during a run. The results
 * come back into members in grams and metres, and the search is kept when a plot may be drawn from
 * it. setSimulation() and createDialog() come before exec().
 */
#include "results/OptimalMassSimulationController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/NumberEntry.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocket.h"
#include "results/AmbrixPlot.h"
#include "results/CSimulationPlotData.h"
#include "results/OptimalMassSimulationDialog.h"
#include "results/OptimalMassSimulationPlotDialog.h"
#include "results/QwtPlotManager.h"
#include "simulation/OptimalMassSimulation.h"
#include "simulation/SimulationRunContext.h"
#include "svg/QzanPrintedFile.h"

#include <qwt_plot_marker.h>

#include <QEventLoop>
#include <QPrinter>

#include <cmath>

namespace {

// The settings key under which plotGraph() keeps the plot window's position and size between uses.
const char *const kPlotGeometryKey = "OptMassPlotDialog";
// The upper limit for the mass fields and the altitude field alike; the lower one is 0.
constexpr double kMaximumValue = 1000000;
constexpr double kGraphMargin = 0.25; // the graph sweep reaches 25 % beyond the masses it shows
constexpr int kGraphSteps = 20;
constexpr double kAxisMargin = 0.1; // of the shown mass range on either side
constexpr int kStepSlot = 2; // the increment's place among the mass fields

// Settings and members hold grams while the search takes and returns kilograms, so masses pass
// through this pair on the way in and out.
double kilograms(double grams)
{
    return convertMass(grams, MassUnit::Gram, MassUnit::Kilogram, -1);
}

double grams(double kilograms)
{
    return convertMass(kilograms, MassUnit::Kilogram, MassUnit::Gram, -1);
}

QColor qColor(const QzanColor &colour)
{
    QColor converted;
    colour.toQColor(converted);
    return converted;
}

// Null without the global object; callers test the result before each use.
QzanConfigFile *settings()
{
    return theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
}

} // namespace

OptimalMassSimulationController::OptimalMassSimulationController() = default;

// The dialogs are held by QPointer, so one that its parent has already destroyed reads as null
// here and is not deleted twice.
OptimalMassSimulationController::~OptimalMassSimulationController()
{
    delete m_plotDialog;
    delete m_dialog;
    qDeleteAll(m_binders);
}

OptimalMassSimulationDialog *OptimalMassSimulationController::dialog() const
{
    return m_dialog;
}

OptimalMassSimulationPlotDialog *OptimalMassSimulationController::plotDialog() const
{
    return m_plotDialog;
}

// The caller owns the new search. Being virtual, this lets a subclass supply another kind of
// search for the run.
OptimalMassSimulation *OptimalMassSimulationController::createSearch(CSimulation &simulation)
{
    return new OptimalMassSimulation(simulation);
}

// A null simulation, or one without a design rocket, leaves the current mass at 0.
void OptimalMassSimulationController::setSimulation(CSimulation *simulation)
{
    m_simulation = simulation;
    m_currentMassG = 0;
    const CRocket *rocket = simulation ? simulation->designRocket() : nullptr;
    if (!rocket)
        return;
    // The sustainer alone, less its motors.
    double cgMm = 0;
    double wholeG = 0;
    double motorsG = 0;
    // Both weighings take the burnt-out state, so the spent motors cancel out: 500 g in all with
    // 120 g of motors gives 380 g. The centre of gravity is required by the call and not used.
    rocket->massAndCG(1, cgMm, wholeG, MassFlag::BurntOut);
    rocket->massAndCG(1, cgMm, motorsG, MassFlag::BurntOut | MassFlag::MotorsOnly);
    m_currentMassG = std::max(0.0, wholeG - motorsG);
}

// Does nothing when a dialog already exists, so the binders are never made twice for one dialog.
void OptimalMassSimulationController::createDialog(QWidget *parent)
{
    if (!theOrvexGlobal || m_dialog)
        return;
    m_dialog = new OptimalMassSimulationDialog(parent, "omsim", true);
    // What the mode and a run show and hide keeps its room: the buttons stay under the pointer.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_dialog->manualEntryGroup, m_dialog->simulationCountLabel,
                                                            m_dialog->simulationCountEdit}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    // The binders must exist before their values are shown, and the originals are saved last so
    // that exec() has something to restore.
    connectDialog();
    valueToGuiAll(m_binders);
    // Cancel without a run leaves the settings as they were.
    saveOriginalValuesAll(m_binders);
    setUIFeedback();
}

int OptimalMassSimulationController::exec()
{
    if (!m_dialog)
        return 0;
    // Blocks until the dialog closes; a whole run, started from its button, takes place inside
    // this call.
    const int result = m_dialog->exec();
    if (!m_started)
        restoreOriginalValuesAll(m_binders);
    // An increment the sweep refused is not kept.
    if (!incrementRefusal().isEmpty())
        theOrvexGlobal->optmassStep_mass = m_keptStepG;
    // The dialog goes only after the increment was checked, because incrementRefusal() reads its
    // fields and returns an empty text without it. The search and the results outlive the dialog.
    delete m_dialog;
    qDeleteAll(m_binders);
    m_binders.clear();
    return result;
}

// The index picks the field's own slot in m_massUnits, which has five: start, end, increment,
// current and optimal mass. The slot's address goes to the binder, so it must stay valid as long
// as the binder does. The bound value itself is in grams, whatever unit is displayed.
void OptimalMassSimulationController::bindMassValue(int index, const QString &name, QWidget *label, QLineEdit *edit,
                                                    QComboBox *units, double *valueG)
{
    auto *binder = new UIValueWithUnits(this, name);
    // The slot is filled before the binder is given it; each field starts in the global mass unit.
    m_massUnits[index] = theOrvexGlobal->massUnit;
    binder->setDisplayUnits(m_massUnits[index]);
    binder->setWidgets(label, edit, units, nullptr);
    binder->bindMass(valueG, 0, kMaximumValue, &m_massUnits[index]);
    m_binders << binder;
}

// Builds the binders in m_binders, through which the fields are later filled, read, saved and
// restored as one list. It is called once for each dialog.
void OptimalMassSimulationController::connectDialog()
{
    OptimalMassSimulationDialog &d = *m_dialog;
    // reject() is virtual, so this signal reaches the dialog's own version, which refuses to close
    // while a run is marked as in progress.
    connect(this, &OptimalMassSimulationController::closeDialog, m_dialog.data(), &QDialog::reject);
    connect(d.startSimulations, &QPushButton::clicked, this, &OptimalMassSimulationController::startSimulationClicked);
    connect(d.stopSimulations, &QPushButton::clicked, this, &OptimalMassSimulationController::stopSimulationsClicked);
    connect(d.buttonCancel, &QPushButton::clicked, this, &OptimalMassSimulationController::cancelClicked);
    connect(d.plotGraphBtn, &QPushButton::clicked, this, &OptimalMassSimulationController::plotGraph);

    COrvexGlobal &global = *theOrvexGlobal;
    auto *autoCalc = new UICheckBoxValue(this, QStringLiteral("autoCalc"), d.autoCalcMode, &global.optmassAutoCalc);
    // Switching the mode shows or hides the manual entry group at once.
    connect(autoCalc, &UIDataMapBase::valueChanged, this, &OptimalMassSimulationController::setUIFeedback);
    auto *genPlot =
        new UICheckBoxValue(this, QStringLiteral("genPlot"), d.optmassGenGraphData, &global.optmassGenGraphData);
    connect(genPlot, &UIDataMapBase::valueChanged, this, &OptimalMassSimulationController::setUIFeedback);
    m_binders << autoCalc << genPlot;
    bindMassValue(0, QStringLiteral("startMass"), d.startingMassLabel, d.startingMassEdit, d.startingMassUnits,
                  &global.optmassStart_mass);
    bindMassValue(1, QStringLiteral("endMass"), d.endingMassLabel, d.endingMassEdit, d.endingMassUnits,
                  &global.optmassEnd_mass);
    d.massIncrementEdit->setText(QStringLiteral("0.005"));
    bindMassValue(2, QStringLiteral("stepMass"), d.massIncrementLabel, d.massIncrementEdit, d.massIncrementUnits,
                  &global.optmassStep_mass);
    // The fallback that exec() writes back if the field is left with an increment the sweep
    // refuses.
    m_keptStepG = global.optmassStep_mass;
    // After the binder has taken the text, which clears the field's mark.
    connect(d.massIncrementEdit, &QLineEdit::editingFinished, this, &OptimalMassSimulationController::incrValCheck);

    // The buttons work on the global plot colours directly; plotGraph() reads the same fields when
    // it draws.
    PlotOptions &colours = global.plotOptions;
    m_binders << new UIStyleButton(this, QStringLiteral("altColor"), d.rgbAltitude, &colours.altitudeColor)
              << new UIStyleButton(this, QStringLiteral("rgbCoast"), d.rgbCoastTime, &colours.coastTimeColor)
              << new UIStyleButton(this, QStringLiteral("rgbCur"), d.rgbCurrentMass, &colours.currentMassColor)
              << new UIStyleButton(this, QStringLiteral("rgbOptM"), d.rgbOptimalMass, &colours.optimalMassColor)
              << new UIStyleButton(this, QStringLiteral("rgbOptC"), d.rgbOptimalCoastMass,
                                   &colours.optimalCoastMassColor);
    // The coast-time colours stay bound, but their controls are hidden: plotGraph() draws an
    // altitude curve and two mass markers, nothing of coast time.
    for (QWidget *hidden : {static_cast<QWidget *>(d.coastTimeColorLabel), static_cast<QWidget *>(d.rgbCoastTime),
                            static_cast<QWidget *>(d.rgbOptimalCoastMass),
                            static_cast<QWidget *>(d.optimalCoastColorLabel)})
        hidden->hide();

    // The current mass, the peak altitude and the optimal mass are bound to members instead of
    // settings; takeResults() refreshes them on screen after a run.
    bindMassValue(3, QStringLiteral("curMass"), d.currentMassLabel, d.currentMassEdit, d.currentMassUnits,
                  &m_currentMassG);
    auto *peak = new UIValueWithUnits(this, QStringLiteral("peakA"));
    m_altitudeUnit = global.altitudeUnit;
    peak->setDisplayUnits(m_altitudeUnit);
    peak->setWidgets(d.peakAltitudeLabel, d.peakAltitudeEdit, d.peakAltitudeUnits, nullptr);
    peak->bindDistance(&m_peakAltitudeM, 0, kMaximumValue, &m_altitudeUnit);
    m_binders << peak;
    bindMassValue(4, QStringLiteral("optM"), d.optimalMassLabel, d.optimalMassEdit, d.optimalMassUnits, &m_optimalMassG);
}

// Derives the state of the buttons and groups from m_running, m_search and the mode, so it must be
// called after a change to one of them. The plot button follows the search, not the run: it is
// enabled as long as there is a search to take samples from.
void OptimalMassSimulationController::setUIFeedback()
{
    if (!m_dialog)
        return;
    OptimalMassSimulationDialog &d = *m_dialog;
    d.startSimulations->setEnabled(!m_running);
    d.stopSimulations->setEnabled(m_running);
    d.simulationCountLabel->setVisible(m_running);
    d.simulationCountEdit->setVisible(m_running);
    d.plotGraphBtn->setEnabled(m_search != nullptr);
    d.manualEntryGroup->setVisible(!theOrvexGlobal->optmassAutoCalc);
}

// Carries out a whole run and returns only when it is over. Entries are checked first, then the
// search is built, flown and read, and a close asked for meanwhile is carried out last.
void OptimalMassSimulationController::startSimulationClicked()
{
    // Events are handled while a run waits, so a second start can arrive during the first;
    // m_running turns it away.
    if (!m_simulation || m_running || !m_dialog)
        return;
    // The fields go into the settings before the checks, because incrementRefusal() judges the
    // stored values and not the typed text.
    guiToValueAll(m_binders);
    if (refusesTypedTexts(m_dialog, m_dialog->windowTitle(), m_binders))
        return;
    // The automatic search makes no use of the typed increment, so a bad one stops only a manual
    // sweep.
    const QString refusedIncrement = theOrvexGlobal->optmassAutoCalc ? QString() : incrementRefusal();
    if (!refusedIncrement.isEmpty()) {
        markRefusedField(m_dialog->massIncrementEdit, refusedIncrement);
        refuseEntries(m_dialog, m_dialog->windowTitle(), {refusedIncrement}, m_dialog->massIncrementEdit);
        return;
    }
    // In automatic mode the increment may still be a refused one; then the last good value stays
    // as the fallback.
    if (incrementRefusal().isEmpty())
        m_keptStepG = theOrvexGlobal->optmassStep_mass;
    // Set before the search is built, so that the buttons already show a run. Stop clears it
    // again, which is how the code below learns of a stop.
    m_running = true;
    m_started = true;
    // From here Esc and the title bar only leave a request, which is read after the run.
    m_dialog->setRunInProgress(true);
    setUIFeedback();

    // A new search for each run; the previous one goes here, together with the samples it held.
    // The signals are connected before it starts, so the count misses no flight.
    m_search.reset(createSearch(*m_simulation));
    m_search->setIsNew(true);
    connect(m_search.get(), &OptimalMassSimulation::simulationStarted, this,
            &OptimalMassSimulationController::simulationStarted);
    connect(m_search.get(), &OptimalMassSimulation::simulationCompleted, this,
            &OptimalMassSimulationController::simulationCompleted);
    connect(m_search.get(), &OptimalMassSimulation::simulationTerminated, this,
            &OptimalMassSimulationController::simulationTerminated);

    // Copied once, so that the branch here and the clean-up after the run decide alike even if a
    // check box changes the settings while events are handled.
    const bool automatic = theOrvexGlobal->optmassAutoCalc;
    const bool graphData = theOrvexGlobal->optmassGenGraphData;
    if (automatic) {
        m_search->run({m_search.get(), m_simulation->designRocket(), theOrvexGlobal->engineDatabase()});
        waitForSearch();
        // Stop ends the whole run, the graph sweep included.
        if (graphData && m_running)
            runGraphSweep();
    } else {
        // The manual sweep takes its limits and increment as stored, in grams; runSweep() converts
        // them.
        runSweep(theOrvexGlobal->optmassStart_mass, theOrvexGlobal->optmassEnd_mass, theOrvexGlobal->optmassStep_mass);
    }
    // Also done after a stop: the fields then show the best the search has at that point. It must
    // come before the search may be dropped below.
    takeResults();
    m_running = false;
    // An automatic run without graph data has nothing to plot, so its search is dropped and the
    // plot button goes grey.
    if (automatic && !graphData)
        m_search.reset();
    // Tested again because events ran during the wait and the dialog is only held by a QPointer.
    if (m_dialog) {
        // Must come before closeDialog() is emitted, or reject() would only note the request once
        // more and the dialog would stay open.
        m_dialog->setRunInProgress(false);
        // A close request has two sources: the Cancel button sets the member here, Esc and the
        // title bar set the dialog's own flag.
        m_closeRequested = m_closeRequested || m_dialog->closeRequested();
    }
    setUIFeedback();
    if (m_closeRequested)
        emit closeDialog();
}

// Serves both the manual sweep and the graph sweep. It needs an existing search and returns when
// the flights have ended.
void OptimalMassSimulationController::runSweep(double lowG, double highG, double stepG)
{
    m_search->runMassSweep({m_search.get(), m_simulation->designRocket(),
                            theOrvexGlobal->engineDatabase()},
                           kilograms(lowG), kilograms(highG), kilograms(stepG));
    waitForSearch();
}

// A search that flies on after its call returns ends with simulationTerminated.
void OptimalMassSimulationController::waitForSearch()
{
    if (!m_search->isRunning())
        return;
    // The local loop keeps the window alive, so the flight count is updated and Stop and Cancel
    // are answered.
    QEventLoop loop;
    connect(m_search.get(), &OptimalMassSimulation::simulationTerminated, &loop, &QEventLoop::quit);
    // Asked again once the signal is connected: had the search ended before that, nothing would be
    // left to quit the loop.
    if (m_search->isRunning())
        loop.exec();
}

// Needs a search. Masses turn from kilograms to grams here; the altitude is stored as it comes.
void OptimalMassSimulationController::takeResults()
{
    m_optimalMassG = grams(m_search->bestMass());
    m_peakAltitudeM = m_search->bestAltitude();
    valueToGuiAll(m_binders);
}

// A sweep of 20 steps around the optimum, reaching the current mass too, for the plot.
void OptimalMassSimulationController::runGraphSweep()
{
    // The range below is built around this run's optimum, so that has to be fetched first.
    takeResults();
    // An optimum of 400 g gives 300 to 500 g, in steps of 10 g. A current mass of 380 g changes
    // nothing; one of 200 g moves the low end to 150 g, and one of 600 g moves the high end to 750
    // g.
    double lowG = m_optimalMassG * (1 - kGraphMargin);
    double highG = m_optimalMassG * (1 + kGraphMargin);
    if (m_currentMassG < lowG)
        lowG = m_currentMassG * (1 - kGraphMargin);
    else if (m_currentMassG > highG)
        highG = m_currentMassG * (1 + kGraphMargin);
    lowG = std::max(lowG, 0.0);
    const double stepG = (highG - lowG) / kGraphSteps;
    // With both the optimum and the current mass at 0 the range is empty, and no sweep is flown.
    if (highG <= lowG || stepG <= 0)
        return;
    m_search->releaseDataFiles(true);
    runSweep(lowG, highG, stepG);
}

// Clearing m_running keeps startSimulationClicked() from going on to the graph sweep. That method
// is still waiting for the search and does the rest of the clean-up itself.
void OptimalMassSimulationController::stopSimulationsClicked()
{
    m_running = false;
    if (m_search)
        m_search->stopSearch();
    setUIFeedback();
}

void OptimalMassSimulationController::cancelClicked()
{
    // After Stop m_running is already false while the search may still be flying, so the search is
    // asked too. The request is carried out at the end of startSimulationClicked().
    if (m_running || (m_search && m_search->isRunning()))
        m_closeRequested = true;
    else
        emit closeDialog();
}

// The count starts again from 0 each time the search reports a start.
void OptimalMassSimulationController::simulationStarted()
{
    m_completedFlights = 0;
    if (m_dialog)
        m_dialog->simulationCountEdit->setText(QString::number(m_completedFlights));
}

void OptimalMassSimulationController::simulationCompleted()
{
    ++m_completedFlights;
    if (m_dialog)
        m_dialog->simulationCountEdit->setText(QString::number(m_completedFlights));
}

// Nothing to do here: waitForSearch() listens to the same signal with its own loop, and the run is
// finished after that wait returns.
void OptimalMassSimulationController::simulationTerminated()
{
}

void OptimalMassSimulationController::incrValCheck()
{
    // A number the sweep refuses stays as typed, marked; Start names it.
    double typed = 0;
    // Text that is not a number is left to the check at Start; the parsed value serves only this
    // test, as the verdict comes from the stored increment.
    if (!m_dialog || !parseNumberText(m_dialog->massIncrementEdit->text(), typed))
        return;
    const QString refusal = incrementRefusal();
    if (!refusal.isEmpty())
        markRefusedField(m_dialog->massIncrementEdit, refusal);
}

// The verdict rests on the stored values in grams, while the message quotes the fields as typed,
// each with its own unit. Without a dialog there is nothing to quote and the result is empty.
QString OptimalMassSimulationController::incrementRefusal() const
{
    if (!m_dialog || !theOrvexGlobal)
        return QString();
    const COrvexGlobal &global = *theOrvexGlobal;
    const OptimalMassSimulationDialog &d = *m_dialog;
    const QString field = nameOfField(d.massIncrementEdit, d.massIncrementLabel, QStringLiteral("Mass increment"));
    const QString typed = d.massIncrementEdit->text().trimmed();
    // Written as a negated comparison so that a value that is not a number is refused as well.
    if (!(global.optmassStep_mass > 0))
        return tr("%1: %2 is not more than 0.").arg(field, typed);
    // The search's own count is used, so that this check and the sweep agree on the limit.
    const double flights = OptimalMassSimulation::sweepFlights(
        kilograms(global.optmassStart_mass), kilograms(global.optmassEnd_mass), kilograms(global.optmassStep_mass));
    if (flights <= OptimalMassSimulation::MostSweepFlights)
        return QString();
    // The field's text followed by the name of its display unit.
    const auto shown = [](const QLineEdit *edit, int unit) {
        QString name;
        return QStringLiteral("%1 %2").arg(edit->text().trimmed(), massUnitName(name, unit, false));
    };
    // The least increment, in the increment's unit, rounded up to three significant digits.
    const int unit = m_massUnits[kStepSlot];
    // The span divided by the largest number of flights; a start below 0 counts as 0.
    const double leastG = (global.optmassEnd_mass - std::max(global.optmassStart_mass, 0.0))
                          / OptimalMassSimulation::MostSweepFlights;
    const double least = convertMass(leastG, MassUnit::Gram, unit, -1);
    // Scales the value so that three digits stand before the point: 0.01234 has the exponent -2,
    // so the scale is 10000, and 123.4 is rounded up to 124 and shown as 0.0124.
    const double scale = std::pow(10.0, 2 - std::floor(std::log10(least)));
    QString unitName;
    // Rounding goes up because a smaller increment would be refused again. The factor just under 1
    // absorbs floating-point noise, so that 125.00000000000001 stays 125 and does not become 126.
    return tr("%1: %2 makes a sweep of more than %3 flights, from %4 to %5; the increment must be %6 %7 or more.")
        .arg(field, shown(d.massIncrementEdit, unit))
        .arg(OptimalMassSimulation::MostSweepFlights)
        .arg(shown(d.startingMassEdit, m_massUnits[0]), shown(d.endingMassEdit, m_massUnits[1]),
             formatNumberText(std::ceil(least * scale * (1 - 1e-12)) / scale), massUnitName(unitName, unit, false));
}

// Drops the search and its samples; plotGraph() then does nothing until another run has left a
// search.
void OptimalMassSimulationController::ClearPreviousSimulation()
{
    m_search.reset();
}

// Shows the plot modally. The plot manager and the plot dialog exist only during this call, which
// is why printGraph() checks for the manager.
void OptimalMassSimulationController::plotGraph()
{
    if (!m_search || !m_dialog || !theOrvexGlobal)
        return;
    int count = 0;
    const int maxSamples = theOrvexGlobal->maxPlotSampleCount;
    const SimulationSample *samples = m_search->allSamples(count, maxSamples, 0);
    if (!samples || count <= 0)
        return;
    m_plotManager = std::make_unique<QwtPlotManager>();
    m_plotDialog = new OptimalMassSimulationPlotDialog(m_dialog);
    connect(m_plotDialog->printGraph, &QPushButton::clicked, this, &OptimalMassSimulationController::printGraph);
    connect(m_plotDialog->buttonOk, &QPushButton::clicked, m_plotDialog.data(), &QDialog::accept);

    const int massUnit = theOrvexGlobal->massUnit;
    const int altitudeUnit = theOrvexGlobal->altitudeUnit;
    const CRocket *rocket = m_simulation->designRocket();
    m_plotManager->setTitle(
        QStringLiteral("%1 ( %2 )").arg(rocket ? rocket->name() : QString(), m_simulation->simulationName()));
    QString unitName;
    m_plotManager->setXAxisTitle(tr("Sustainter mass (%1)").arg(massUnitName(unitName, massUnit, false)));
    // Title and colour are set before the data, because the manager builds the curve from them
    // when the data arrives.
    m_plotManager->setCurveTitle(0, QStringLiteral("%1 (%2)\n").arg(tr("Altitude"),
                                                                     lengthUnitName(unitName, altitudeUnit, false)));
    const PlotOptions &colours = theOrvexGlobal->plotOptions;
    m_plotManager->setCurveColor(0, qColor(colours.altitudeColor));
    // A local is enough, since the manager keeps its own copy of the data.
    const CSimulationPlotData data(samples, count, 0, 1);
    m_plotManager->setCurveData(0, &data);
    // The labels sit on opposite sides and at opposite ends of their lines, so they stay apart
    // even when the two masses nearly coincide.
    const struct
    {
        const char *label;
        double massG;
        int alignment;
        QzanColor colour;
    } markers[] = {{"Current mass", m_currentMassG, Qt::AlignLeft | Qt::AlignTop, colours.currentMassColor},
                   {"Optimal mass", m_optimalMassG, Qt::AlignRight | Qt::AlignBottom, colours.optimalMassColor}};
    // The axis has to cover the flown masses and both markers, so the range starts with the data
    // and is then widened by the markers.
    double lowX = data.size() > 0 ? data.x(0) : 0;
    double highX = lowX;
    for (int i = 0; i < int(data.size()); ++i) {
        lowX = std::min(lowX, data.x(i));
        highX = std::max(highX, data.x(i));
    }
    for (const auto &entry : markers) {
        const double x = convertMass(entry.massG, MassUnit::Gram, massUnit, -1);
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
    }
    for (const auto &entry : markers) {
        // Handed over to the manager, and deleted by the plot once it is attached.
        auto *marker = new QwtPlotMarker;
        marker->setLabel(QwtText(shownText(tr(entry.label), TextKind::Written, ShownLength::Line)));
        marker->setLabelAlignment(Qt::Alignment(entry.alignment));
        marker->setLineStyle(QwtPlotMarker::VLine);
        marker->setValue(convertMass(entry.massG, MassUnit::Gram, massUnit, -1), 0.0);
        marker->setLinePen(QPen(qColor(entry.colour)));
        m_plotManager->addMarker(marker);
    }
    // Attaching sets the bottom axis to automatic scaling, so the scale chosen below must be set
    // after it.
    m_plotManager->attachToPlot(m_plotDialog->qwtPlot);
    // Both markers and their labels inside the plot.
    const double margin = (highX - lowX) * kAxisMargin;
    // A range of 300 to 500 has a margin of 20 and is shown from 280 to 520. When all masses are
    // equal there is no margin and the automatic scale stays.
    if (margin > 0) {
        m_plotDialog->qwtPlot->setAxisScale(QwtPlot::xBottom, lowX - margin, highX + margin);
        m_plotDialog->qwtPlot->replot();
    }
    QPoint position;
    QSize size;
    if (settings() && settings()->getWindowGeometry(QLatin1String(kPlotGeometryKey), position, size) && size.isValid()) {
        m_plotDialog->move(position);
        m_plotDialog->resize(size);
    }
    m_plotDialog->exec();
    // The manager goes before the dialog: while a plot is attached it leaves the curves and
    // markers to the plot, which deletes them with the window.
    m_plotManager.reset();
    // Read after the dialog has closed but before it is deleted, so the user's last position and
    // size are kept.
    if (settings())
        settings()->setWindowGeometry(QLatin1String(kPlotGeometryKey), m_plotDialog->pos(), m_plotDialog->size());
    delete m_plotDialog;
}

void OptimalMassSimulationController::printGraph()
{
    if (!m_plotManager)
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setCreator(QStringLiteral("Orvex"));
    QzanPromptService *prompts = QzanPromptService::current();
    QString error;
    // Cancelling the setup ends it here without a message; the warning appears only when printing
    // was tried and failed.
    if (prompts->printSetup(m_plotDialog, &printer, tr("Print"))
        && !printThroughCommit(printer, [&] { return m_plotManager->printTo(&printer); }, &error))
        prompts->message(m_plotDialog, QzanPromptService::Warning, tr("Orvex"),
                         printFailureText(tr("The optimal mass plot could not be printed."), error));
}
