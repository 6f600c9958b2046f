// COrvexController: the simulation commands, the runs with their progress window and the flight
// replay in the outside visualiser.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"
#include "app/CFileCopier.h"
#include "app/ResolvedPaths.h"
#include "app/RunProgressRelay.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "appstate/OrvexRefresh.h"
#include "design/CMotorMountSelectorController.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "foundation/UnitNames.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/COrvexDoc.h"
#include "model/DesignBounds.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "motors/MotorFileFormats.h"
#include "motors/MotorTextReader.h"
#include "reports/CLandingReportController.h"
#include "reports/visualizerDataExporter.h"
#include "results/CColumnOrganizerController.h"
#include "results/CSimulationDetails.h"
#include "results/CSimulationPlotSelectHost.h"
#include "results/CSimulationTable.h"
#include "results/CTextReportController.h"
#include "results/OptimalMassSimulationController.h"
#include "results/SimulationPlotCommand.h"
#include "simsetup/C6DOFPrepController.h"
#include "simsetup/MountLoadoutSnapshot.h"
#include "simsetup/CSimulationProgressController.h"
#include "simsetup/csimulationprogressdlg.h"
#include "simulation/CFlightEngine.h"
#include "simulation/SimulationDisplayUnits.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefinition.h"
#include "view3d/RktRender3D.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Prepares, flies, shows, exports and deletes simulations of the design. The commands pick a
// simulation through oneSelected or the table and bring the flight itself to runSimulations, which
// takes the motors out of the design, flies the list in order and puts them back. During a run
// m_progress, m_runningSimulation and m_abortRequested connect the loop with the progress window
// and its Cancel button; engine events reach the window directly or, from another thread, through
// a RunProgressRelay. Plots, exports and analyses first call ensureSimulationData, which flies a
// simulation again when its sample file is gone. New simulations are owned here until the document
// takes them.
void warn(const char *text, QzanPromptService::Severity severity = QzanPromptService::Warning)
{
    QzanPromptService::current()->message(nullptr, severity, translated("Orvex"), translated(text));
}

// Whether the design may take the simulation: when it would then pass a bound of the design file, a
// message names the bound.
bool admitsSimulation(const COrvexDoc &document, const CSimulation &simulation)
{
    // The returned text names the bound and is set into the sentence below, so it has to read as
    // the object of "would then hold". An empty text means the simulation fits.
    const QString problem = DesignBounds::simulationsProblem(document, {&simulation});
    if (problem.isEmpty())
        return true;
    QzanPromptService::current()->message(
        nullptr, QzanPromptService::Warning, translated("Orvex"),
        translated("The simulation is not added: the design would then hold %1.").arg(problem));
    return false;
}

// The leading line break puts the hint under the refusal text that oneSelected joins it to.
const char *const kSelectHint = "\nClick on the Flight simulations tab, and then on a simulation.";

// Whether a run flew, or flew until the user stopped it: a run refused before it flew (its message
// says why) has nothing to show in a table.
bool flewOrStopped(int result)
{
    return result == CSimulation::RunSucceeded || result == CSimulation::StoppedByUser;
}

// The refusal texts of a command that works on one simulation.
struct OneSimulationTexts
{
    const char *tooMany;
    const char *none;
    // Warning is the default; a set that names a severity, as the one for loading engines does,
    // overrides it.
    QzanPromptService::Severity severity = QzanPromptService::Warning;
};

const OneSimulationTexts kEditTexts{"You can only edit one simulation at a time.",
                                    "Please select the simulation that you wish to edit."};
const OneSimulationTexts kLoadEnginesTexts{"You can only load the engines from one simulation at a time.",
                                           "Please select the simulation from which you want to load engines.",
                                           QzanPromptService::Information};
const OneSimulationTexts kDetailsTexts{"You can only view details for one simulation at a time.",
                                       "Please select the simulation that you wish to view."};
const OneSimulationTexts kGraphTexts{"You can only graph one simulation at a time.",
                                     "Please select the simulation that you wish to graph."};
const OneSimulationTexts kOptimalMassTexts{
    "You can only perform optimal mass prediction on one simulation at a time.",
    "Please select the simulation for optimal mass prediction."};
const OneSimulationTexts kFlightProfileTexts{"You can only view the flight profile of one simulation at a time.",
                                             "Please select the simulation that you wish to view."};

// The status line of a flight state.
struct FlightStateText
{
    // The states are powers of two but are compared for equality, so a combined value such as 6 (2
    // and 4) finds no text.
    int state;
    const char *text;
};
const FlightStateText kFlightStateTexts[] = {
    {1, "Ignition of first engine(s)"}, {2, "Liftoff"}, {4, "Cleared launch guide"}, {8, "Apogee reached"},
    {16, "Descent started"},           {32, "Landed"},  {64, "Crash"},
};

// Seconds of the flights of the uncertainty series flown so far.
double accumulatedRunTimeS = 0;

bool sampleFilesExist(CSimulation &simulation)
{
    // Both tests are needed: a simulation can still carry the name of a file that is no longer on
    // disk.
    const SIM_DATA_File &samples = simulation.outputFiles().nominalSamples;
    return samples.isNamed() && QFileInfo::exists(samples.fileName());
}

// Brings the simulation's loadouts in line with the design; true when nothing had to change. What
// changed is told in a box: a loadout added for a new mount is a note, a motor missing or a mount
// lost a fault.
bool reconcileLoadouts(CSimulation &simulation, CRocket &design, const char *title)
{
    QString message;
    bool onlyAdded = false;
    if (simulation.definition().reconcileEngineSets(design, message, &onlyAdded))
        return true;
    // The two callers stop after this box, so the user sees the changed loadouts and gives the
    // command again.
    QzanPromptService::current()->message(nullptr, onlyAdded ? QzanPromptService::Information : QzanPromptService::Critical,
                                          translated(title), message);
    return false;
}

} // namespace

// --- Selection

namespace {

// The selected simulations of the table; with texts, null after the refusal unless exactly one.
CSimulation *oneSelected(CSimulationTable *table, const OneSimulationTexts &texts, int *count = nullptr)
{
    QList<CSimulation *> selected;
    const int n = table ? table->selectedSimulations(selected) : 0;
    // The count is handed out before the refusals, so a caller gets it even when the result is
    // null.
    if (count)
        *count = n;
    if (n > 1) {
        warn(texts.tooMany, texts.severity);
        return nullptr;
    }
    if (n == 0) {
        // This text is put together from two translated pieces, so it cannot go through warn,
        // which translates a single one.
        QzanPromptService::current()->message(nullptr, texts.severity, translated("Orvex"),
                                              translated(texts.none) + translated(kSelectHint));
        return nullptr;
    }
    return selected.first();
}

} // namespace

QList<CSimulation *> COrvexController::designSimulations() const
{
    QList<CSimulation *> simulations;
    if (!m_document)
        return simulations;
    // Entries of another kind are left out, so an index into this list can differ from the index
    // in the document.
    for (CDesignSimulation *entry : m_document->simulations())
        if (auto *simulation = dynamic_cast<CSimulation *>(entry))
            simulations.append(simulation);
    return simulations;
}

void COrvexController::loadLastLoadout()
{
    const QList<CSimulation *> simulations = designSimulations();
    // Without a document the list is empty, so m_document is not touched. Otherwise the simulation
    // added last gives the design its motors.
    if (!simulations.isEmpty())
        simulations.last()->definition().loadEnginesIntoRocket(m_document->rocket(), -1);
}

void COrvexController::showSimulations(const QList<CSimulation *> &simulations)
{
    if (!m_mainWindow)
        return;
    if (m_mainWindow->mainTabForm->currentWidget() != m_mainWindow->simulations)
        m_mainWindow->mainTabForm->setCurrentWidget(m_mainWindow->simulations);
    CSimulationTable *table = m_mainWindow->simulation_list;
    // The old selection is cleared first, so afterwards the given simulations are the selected
    // ones. Commands that go on to read the selection rely on this.
    table->clearSelection();
    // A simulation can be selected once the table has its row. Callers that have just added one
    // therefore refresh and let events run before they come here.
    for (CSimulation *simulation : simulations)
        if (simulation)
            table->selectSimulation(simulation);
}

void COrvexController::showRecommendedMotors(const QList<CSimulation *> &simulations)
{
    if (!m_mainWindow)
        return;
    if (m_mainWindow->mainTabForm->currentWidget() != m_mainWindow->recommended_motors)
        m_mainWindow->mainTabForm->setCurrentWidget(m_mainWindow->recommended_motors);
    CSimulationTable *table = m_mainWindow->recommended_motors_list;
    table->clearSelection();
    // Null entries are skipped, as in showSimulations; an empty list leaves the table with nothing
    // selected.
    for (CSimulation *simulation : simulations)
        if (simulation)
            table->selectSimulation(simulation);
}

// --- Checks

bool COrvexController::motorsLoadedCheck()
{
    if (!theOrvexGlobal)
        return false;
    // The test is a lambda because it is asked twice, and the database it looks at can be created
    // or reloaded in between.
    const auto motorsLoaded = [] {
        const CEngineDatabase *motors = theOrvexGlobal->engineDatabase();
        return motors && !motors->engines().isEmpty();
    };
    // A missing collection is no collection of motors: it is offered the same remedies.
    if (motorsLoaded())
        return true;
    const int choice = QzanPromptService::current()->choice(
        m_mainWindow.get(), translated("Orvex"),
        translated("Warning: No engine data was loaded from disk.\nEngine data is required in order to run "
                   "simulations.\n\nClick Restore defaults to restore the default engines.\nClick "
                   "Manual selection to specify your own engine data files.\n\n"),
        {translated("Restore defaults"), translated("Manual selection"), translated("Cancel")}, 0, 2);
    // 0 restores the defaults and 1 lets the user choose files. Cancel and other answers leave the
    // file list and the folder as they are.
    if (choice != 0 && choice != 1)
        return false;
    // Both settings are reset before either remedy runs: restoreDefaultEngines copies into
    // engineFilePath. The user folder is joined without a separator, so it has to end with one.
    theOrvexGlobal->engineFileList.clear();
    theOrvexGlobal->engineFilePath = theOrvexGlobal->userDataFolder + QStringLiteral("Data");
    // A missing collection is created empty first, so the reload has something to fill.
    if (!theOrvexGlobal->engineDatabase())
        theOrvexGlobal->setEngineDatabase(std::make_unique<CEngineDatabase>());
    if (choice == 0) {
        restoreDefaultEngines();
        theOrvexGlobal->reloadEngines();
    } else {
        fileReloadEngines();
    }
    // The remedies report no result of their own, so the collection is looked at again. A restore
    // that brought no motors still stops the run.
    return motorsLoaded();
}

void COrvexController::restoreDefaultEngines()
{
    const QDir installed(resolvedRootPath(QStringLiteral("./data")));
    const QString folder = theOrvexGlobal->engineFilePath;
    makeFolder(folder);
    CFileCopier copier(m_mainWindow.get());
    int copied = 0;
    // A file counts unless the copier reports Failed. With five files and one failure the count is
    // 4. The names are sorted, so the files are handled in the same order at each restore.
    for (const QString &name : installed.entryList(MotorFileFormats::namePatterns(), QDir::Files, QDir::Name))
        copied += copier.copyFile(installed.filePath(name), folder, kMaxMotorFileBytes) != CFileCopier::Failed ? 1 : 0;
    // No processed path means the installation had nothing to copy. If files were found but
    // failed, the second text is used and reads "0 engine file(s) restored".
    QString text = copier.processedPaths().isEmpty()
        ? translated("No engine files were restored: the installation holds none in\n%1").arg(installed.path())
        : translated("%1 engine file(s) restored to\n%2").arg(copied).arg(folder);
    if (copier.hasError())
        text += QStringLiteral("\n\n") + copier.errorText();
    // A count of zero is told as a warning even when the copier has no error, since the user is
    // still without motors.
    const bool failed = copier.hasError() || copied == 0;
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          failed ? QzanPromptService::Warning : QzanPromptService::Information,
                                          translated("Orvex"), text);
}

bool COrvexController::motorMountsCheck()
{
    CRocket *current = rocket();
    if (!current)
        return false;
    if (current->everyStageHasMotorMount())
        return true;
    // Stage numbers of the part lists: 1 the upper stage, 2 and 3 the boosters.
    const auto bodyTubeCount = [current](int stageNumber) {
        // The list is filled anew for one stage, so the lambda returns that stage's body tubes and
        // not a running total.
        CRocketPartList tubes;
        current->collectStagePartsToList(stageNumber, tubes, PartSelection::BodyTubes, true);
        return tubes.size();
    };
    // One stage without a body tube is enough to stop here, because the mount selector would have
    // nothing to offer for it.
    bool tubesMissing = bodyTubeCount(1) == 0;
    for (int stageNumber = 2; stageNumber <= current->stageCount(); ++stageNumber)
        tubesMissing = tubesMissing || bodyTubeCount(stageNumber) == 0;
    if (tubesMissing) {
        CRocketPartList upperStage;
        current->collectStagePartsToList(1, upperStage, PartSelection::All, true);
        // Parts in the upper stage mean there is a design that lacks tubes; an empty upper stage
        // is told as no design at all.
        if (!upperStage.isEmpty())
            QzanPromptService::current()->message(
                m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex motor mounts"),
                translated("In order to run simulations, at least one body tube in each\nrocket stage needs to be "
                           "designated as a motor mount.\n\nYour current design contains no body tubes.\n"));
        else
            QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
                                                  translated("No rocket design has been loaded or created."));
        return false;
    }
    const auto answer = QzanPromptService::current()->question(
        m_mainWindow.get(), translated("Orvex motor mounts"),
        translated("In order to run simulations, at least one body tube in each\nrocket stage needs to be designated "
                   "as a motor mount.\n\nThis is normally accomplished on the body tube and\ninside tube editor "
                   "screens.\n\nYou can select the motor mount tubes now if you wish.\nDo you want to designate "
                   "motor mount tubes now ?"),
        QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::Yes);
    if (answer != QzanPromptService::Yes)
        return false;
    CMotorMountSelectorController selector;
    connect(&selector, &CMotorMountSelectorController::helpRequested, this, &COrvexController::showHelpPage);
    // Accepting the selector is not enough, since it could be closed with a stage still without a
    // mount. The design is therefore asked again before the check passes.
    return selector.exec(m_mainWindow.get(), current) == QDialog::Accepted && current->everyStageHasMotorMount();
}

// --- Runs

QString COrvexController::durationText(double seconds)
{
    // An estimate: whole seconds, rounded.
    const qint64 total = std::llround(std::max(0.0, seconds));
    // 3725.4 seconds are rounded to 3725 and read 01:02:05: 3725 / 3600 is 1, 62 % 60 is 2 and
    // 3725 % 60 is 5. Negative values read 00:00:00. The hours do not wrap at 24, and 100 or more
    // take three digits.
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600, 2, 10, QLatin1Char('0'))
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

// Flies the list in order and returns the result of the last simulation flown, so an earlier
// failure is told by its message box and not by the return value. A failure does not end the list,
// but an abort does. An empty list gives 0 before the motors are checked.
int COrvexController::runSimulations(const QList<CSimulation *> &simulations, QWidget *parent, const QString &title)
{
    if (simulations.isEmpty() || !m_document)
        return 0;
    if (!motorsLoadedCheck())
        return CSimulation::MotorNotFound;
    // This object is declared before the progress window and lasts until the function returns, so
    // it also covers putting the motors back at the end.
    LongOperation busy(*this, translated("a simulation run"));
    CRocket &design = m_document->rocket();

    QString partsWithoutMaterial;
    for (int stage = 1; stage <= design.stageCount(); ++stage) {
        CRocketPartList parts;
        design.collectStagePartsToList(stage, parts, PartSelection::All, true);
        for (const CRocketPart *part : qAsConst(parts)) {
            // Mass objects, pods and sub-assemblies are exempt from the material check. A missing
            // material is told once for the whole design and does not stop the run.
            const bool needsMaterial =
                !(part->partType() & (PartType::MassObject | PartType::ExternalPod | PartType::SubAssembly));
            if (needsMaterial && part->material().isEmpty())
                partsWithoutMaterial += part->name() + QLatin1Char('\n');
        }
    }
    if (!partsWithoutMaterial.isEmpty())
        QzanPromptService::current()->message(
            nullptr, QzanPromptService::Warning, QString(),
            translated("Attention! The following parts do not have materials listed. This can return unexpected "
                       "results. \n\n")
                + partsWithoutMaterial);

    auto progress = std::make_unique<CSimulationProgressController>(
        parent ? parent : static_cast<QWidget *>(m_mainWindow.get()), "simprogress");
    // m_progress is a borrowed pointer for the progress methods, which test it for null. The
    // window belongs to the local unique_ptr, so the pointer must be cleared before this function
    // ends.
    m_progress = progress.get();
    csimulationprogressdlg *dialog = progress->dialog();
    if (!title.isEmpty())
        dialog->setWindowTitle(title);
    dialog->setModal(true);
    progress->setSimCountMax(simulations.size());
    progress->setSimCount(1);
    QString unitName;
    progress->setVelocityUnits(velocityUnitName(unitName, theOrvexGlobal ? theOrvexGlobal->velocityUnit : 0, true));
    // Heights and distances of a flight are in the user's altitude unit, not the design's.
    const int distanceUnit = theOrvexGlobal ? theOrvexGlobal->altitudeUnit : LengthUnit::Foot;
    progress->setAltitudeUnits(lengthUnitName(unitName, distanceUnit, true));
    progress->setRangeUnits(lengthUnitName(unitName, distanceUnit, true));
    connect(progress.get(), &CSimulationProgressController::abortRequested, this,
            &COrvexController::abortSimulationRequested);
    // The window is closed by the signal emitted after the loop, not by a direct call. The
    // connection goes away with the dialog.
    connect(this, &COrvexController::simulationsComplete, dialog, &QDialog::reject);
    progress->show();
    // Cleared before the loop, since an abort left from an earlier run would end this one before
    // its first flight.
    m_abortRequested = false;
    // The relay is declared after the window and so is destroyed before it. Its connections to the
    // controller end with it.
    RunProgressRelay relay;
    connect(&relay, &RunProgressRelay::stateReached, this, &COrvexController::simProgress);
    connect(&relay, &RunProgressRelay::countersChanged, this, &COrvexController::showCounters);
    connect(&relay, &RunProgressRelay::runsCompleted, this, &COrvexController::showRunsCompleted);

    int result = 0;
    int number = 1;
    for (CSimulation *simulation : simulations) {
        if (m_abortRequested)
            break;
        // The design's own motors are taken out before a flight, and the recalculation follows so
        // that the data agree with the parts. The flag has to be set before RecalculateData is
        // called. One restore after the loop answers these steps.
        design.updateParts(UpdateStep::UnloadMotors);
        design.setRecalculate(true);
        design.RecalculateData();
        // Set before the flight, because abortSimulationRequested finds the simulation to stop
        // through this pointer. The next line clears a stop mark left from an earlier run.
        m_runningSimulation = simulation;
        simulation->setUserAbort(false);
        // Without an engine at this point there is nothing to watch, and the simulation still
        // runs.
        if (CFlightEngine *engine = simulation->ensureSixDofController())
            watchEngineProgress(engine, &relay);
        relay.restartClock();
        simulation->releaseDataFiles(true);
        if (m_progress)
            m_progress->setUncertaintyRunMax(simulation->definition().nsims);
        // No estimate until the first flight has ended.
        showRunsCompleted(0, 0);
        const SimulationRunContext context{simulation, &design, theOrvexGlobal ? theOrvexGlobal->engineDatabase() : nullptr};
        result = simulation->run(context);
        // What the relay still keeps from another thread is passed on before the engine is
        // detached, so the window shows the last values of the flight.
        relay.flush();
        if (CFlightEngine *engine = simulation->flightEngine()) {
            // Undoes watchEngineProgress. The engine can outlive the relay, and a simulation
            // listed twice would otherwise have its events delivered twice.
            engine->setEventsFlowWhileFlying(false);
            disconnect(engine, nullptr, &relay, nullptr);
        }
        if (result != 0) {
            // The general text stands in case errorText leaves it unchanged.
            QString text = translated("The simulation failed (error %1).").arg(result);
            simulation->errorText(result, text);
            // A run the user stopped is no failure. The next simulation does not wait for the box.
            const QzanPromptService::Severity severity =
                result == CSimulation::StoppedByUser ? QzanPromptService::Information : QzanPromptService::Critical;
            // The box is shown 100 ms later from the event loop, so text and severity are captured
            // by value: the locals of this pass are gone by then.
            QTimer::singleShot(100, [text, severity] {
                QzanPromptService::current()->message(nullptr, severity, translated("Orvex"), text);
            });
        }
        if (CSimulationTable *table = currentSimulationTable())
            table->updateSimulationRow(simulation);
        // The counter shows the simulation about to fly and is capped at the size of the list.
        // With three simulations it reads 1 at the start, then 2, 3 and 3.
        if (m_progress)
            m_progress->setSimCount(std::min(++number, int(simulations.size())));
    }

    // Cleared before the signal closes the window, so a late progress call finds null and returns.
    m_progress = nullptr;
    emit simulationsComplete();
    // An abort or a failed flight also arrives here, so the design gets its motors back on those
    // paths too. The recalculation follows for the same reason as before a flight.
    design.updateParts(UpdateStep::RestoreMotors);
    design.setRecalculate(true);
    design.RecalculateData();
    m_runningSimulation = nullptr;
    return result;
}

int COrvexController::runSimulation(CSimulation *simulation, bool generateSprite, QWidget *parent)
{
    if (!simulation)
        return 0;
    // The flag is raised for this run and lowered after it whatever the result. Without the
    // request it is left as the simulation had it.
    if (generateSprite)
        simulation->setGenerateSpriteData(true);
    const int result = runSimulations({simulation}, parent, QString());
    if (generateSprite)
        simulation->setGenerateSpriteData(false);
    return result;
}

namespace {

// The figures of a flown simulation its table shows first.
struct StoredResults
{
    bool flown = false;
    // In order: maximum altitude, maximum velocity, time to apogee, range at landing.
    // ensureSimulationData reads the altitude as element 0, so the order matters.
    double values[4] = {};
};

StoredResults storedResults(const CSimulation &simulation)
{
    // Stored results (a read design keeps no lift-off flag) or a final state tell a flown one.
    return {simulation.maxAltitude() > 0 || simulation.finalState() != CSimulation::NotFlown,
            {simulation.maxAltitude(), simulation.maxVelocity(), simulation.timeToApogee(),
             simulation.rangeAtLanding()}};
}

bool sameResults(const StoredResults &a, const StoredResults &b)
{
    // The tolerance is relative above 1 and absolute below: for an altitude of 2000 the values may
    // differ by 0.000002, for 0.5 by 0.000000001. The flown flag is not compared; the caller looks
    // at it first.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a.values[i] - b.values[i]) > 1e-9 * std::max(1.0, std::fabs(a.values[i])))
            return false;
    return true;
}

QString altitudeText(double altitudeM)
{
    QString text;
    // The value comes in metres and is shown in the user's altitude unit, or in metres without the
    // global object.
    formatLength(text, altitudeM, LengthUnit::Meter, theOrvexGlobal ? theOrvexGlobal->altitudeUnit : LengthUnit::Meter,
                 QString(), true);
    return text;
}

} // namespace

bool COrvexController::ensureSimulationData(CSimulation *simulation)
{
    if (!simulation)
        return false;
    // The other simulations of the design give up their data files even when this one still has
    // its own. Asking for several in turn, as printing does, therefore does not pile up their
    // data.
    for (CSimulation *other : designSimulations())
        if (other != simulation)
            other->releaseDataFiles(false);
    if (sampleFilesExist(*simulation))
        return true;
    // Flown again to restore its data, with the random conditions it was flown with.
    const StoredResults stored = storedResults(*simulation);
    // The flag holds for this one run and is lowered before the result is looked at, so a failed
    // flight does not leave it set.
    simulation->setReplayRandomConditions(true);
    const int result = runSimulations({simulation}, nullptr, QString());
    simulation->setReplayRandomConditions(false);
    // A stop by the user counts as failure here too: the data of a broken-off flight are released,
    // and the caller gets false.
    if (result != 0) {
        simulation->releaseDataFiles(false);
        return false;
    }
    // A simulation that had not flown has no earlier figures, so there is no change to report.
    // Differing results are told, but the data are still usable and the answer is true.
    if (stored.flown && !sameResults(stored, storedResults(*simulation)))
        QzanPromptService::current()->message(
            m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
            translated("The flight data of the simulation \"%1\" were no longer at hand, so it was flown again, "
                       "and its results changed: maximum altitude %2 before, %3 now.\nThe design, its motor data "
                       "or the settings changed since it was flown; the table shows the new results.")
                .arg(simulation->simulationName(), altitudeText(stored.values[0]),
                     altitudeText(simulation->maxAltitude())));
    return true;
}

void COrvexController::abortSimulationRequested()
{
    // Set before the running simulation is looked at, so the loop in runSimulations stops before
    // the next one even when no flight can be cancelled now.
    m_abortRequested = true;
    if (!m_runningSimulation)
        return;
    // A simulation with an engine is stopped through the engine; without one the stop is marked on
    // the simulation itself.
    if (CFlightEngine *engine = m_runningSimulation->flightEngine())
        engine->setCancelled(true);
    else
        m_runningSimulation->setUserAbort(true);
}

void COrvexController::watchEngineProgress(CFlightEngine *engine, RunProgressRelay *relay)
{
    // True when the event arrives on the controller's own thread. Then the window is updated at
    // once; otherwise the relay keeps the values, since widgets may be touched from the GUI thread
    // alone.
    const auto here = [this] { return QThread::currentThread() == thread(); };
    // A direct connection runs the lambda on the thread that emits, which is what lets it test
    // where it is. The relay is the context object, so the connection ends with the relay at the
    // latest.
    connect(engine, &CFlightEngine::simProgress, relay,
            [=](int state) { here() ? simProgress(state) : relay->keepState(state); }, Qt::DirectConnection);
    connect(engine, &CFlightEngine::simProgressCounters, relay,
            [=](double timeS, double velocityMs, double altitudeM, double rangeM) {
                if (here())
                    simProgressCounters(timeS, velocityMs, altitudeM, rangeM);
                else
                    relay->keepCounters(timeS, velocityMs, altitudeM, rangeM);
            },
            Qt::DirectConnection);
    connect(engine, &CFlightEngine::simProgressRunsCompleted, relay,
            [=](int n) { here() ? simProgreessRunNumber(n) : relay->keepRunsCompleted(n); }, Qt::DirectConnection);
    // Switched on after the three connections are made, so events do not flow before there is a
    // receiver. runSimulations switches it off after the flight.
    engine->setEventsFlowWhileFlying(true);
}

void COrvexController::simProgress(int nState)
{
    if (!m_progress)
        return;
    // A state without a row in the table leaves this empty, and the status line is then cleared.
    QString status;
    for (const FlightStateText &entry : kFlightStateTexts)
        if (entry.state == nState)
            status = translated(entry.text);
    m_progress->setStatus(status);
}

void COrvexController::simProgressCounters(double dTime, double dVelocity, double dAltitude, double dRange)
{
    if (!m_progress)
        return;
    // Lets Cancel be pressed while the flight goes on.
    QCoreApplication::processEvents();
    // showCounters tests m_progress once more, which is needed because the events just handled may
    // have changed it. The relay calls showCounters directly, without this pass through the event
    // loop.
    showCounters(dTime, dVelocity, dAltitude, dRange);
}

void COrvexController::showCounters(double dTime, double dVelocity, double dAltitude, double dRange)
{
    if (!m_progress)
        return;
    const int velocityUnit = theOrvexGlobal ? theOrvexGlobal->velocityUnit : VelocityUnit::MeterPerSecond;
    const int distanceUnit = theOrvexGlobal ? theOrvexGlobal->altitudeUnit : LengthUnit::Meter;
    const QStringList texts = counterTexts(dTime, dVelocity, dAltitude, dRange, velocityUnit, distanceUnit);
    // The order is that of counterTexts: time, velocity, altitude, range.
    m_progress->setValues(texts[0], texts[1], texts[2], texts[3]);
}

QStringList COrvexController::counterTexts(double timeS, double velocityMs, double altitudeM, double rangeM,
                                           int velocityUnit, int distanceUnit)
{
    // A value a hair below zero reads 0.00, not -0.00.
    const auto flightValue = [](double value) {
        QString text;
        formatNumber(text, value, kFlightValueDecimals, false);
        return text;
    };
    // The inputs are seconds, metres per second and metres. The time is not converted and gets
    // four decimals, so 3.5 reads 3.5000; the other three are converted to the user's units first.
    return {QString::number(timeS, 'f', 4),
            flightValue(convertVelocity(velocityMs, VelocityUnit::MeterPerSecond, velocityUnit, -1)),
            flightValue(convertLength(altitudeM, LengthUnit::Meter, distanceUnit, -1)),
            flightValue(convertLength(rangeM, LengthUnit::Meter, distanceUnit, -1))};
}

void COrvexController::simProgreessRunNumber(int n)
{
    if (!m_progress)
        return;
    if (n <= 0) {
        m_progress->setUncertaintyCount(n);
        m_progress->setEstimatedTime(QStringLiteral("..."));
        return;
    }
    const double flightS = m_runningSimulation ? m_runningSimulation->executionTime() : 0;
    // The first flight starts the sum afresh, since accumulatedRunTimeS still holds the total of
    // the series before. Flights of 2 s and 3 s give 2 at n = 1 and 5 at n = 2.
    showRunsCompleted(n, n == 1 ? flightS : accumulatedRunTimeS + flightS);
}

void COrvexController::showRunsCompleted(int n, double accumulatedS)
{
    if (!m_progress)
        return;
    // No finished flight means no mean time to estimate from. The return also keeps the division
    // by n below from meeting zero.
    if (n <= 0) {
        m_progress->setUncertaintyCount(n);
        m_progress->setEstimatedTime(QStringLiteral("..."));
        return;
    }
    accumulatedRunTimeS = accumulatedS;
    // The mean time of the flights so far, times the flights left. With 10 runs, 4 done and 8 s
    // used this is 6 * 8 / 4 = 12, shown as 00:00:12. If n passes the maximum, durationText turns
    // the negative value into zero.
    const double remainingS = (m_progress->uncertaintyRunMax() - n) * accumulatedRunTimeS / n;
    m_progress->setUncertaintyCount(n);
    m_progress->setEstimatedTime(durationText(remainingS));
}

// --- Commands

void COrvexController::prepareNewSimulation()
{
    // The order matters: a busy program is refused before the motor and mount checks, which may
    // open dialogs of their own.
    if (refuseWhileBusy() || !motorsLoadedCheck() || !motorMountsCheck() || !theOrvexGlobal || !m_prepController)
        return;
    CRocket &design = m_document->rocket();
    // The default launch conditions get a loadout per motor mount for this preparation and edit the
    // design's own recovery events.
    SimulationDefinition *conditions = theOrvexGlobal->launchConditions();
    // The sets are held by pointer, so they are deleted first and the list is cleared after, or it
    // would keep dangling pointers. Stages count from 0 here, while the part lists count from 1.
    for (int stage = 0; stage < 3; ++stage) {
        qDeleteAll(conditions->engineSetsOfStage(stage));
        conditions->engineSetsOfStage(stage).clear();
    }
    conditions->updateMountEngineSets(design);
    design.reconcileDesignEvents();
    conditions->simulationEvents = design.simulationEventList();
    const int result = m_prepController->exec(conditions, theOrvexGlobal->comments);
    // Emptied without deleting, because the events are the design's. This and the loop below run
    // before the result is tested, so a cancelled dialog also leaves the shared conditions without
    // borrowed events or loadouts.
    conditions->simulationEvents.clear();
    for (int stage = 0; stage < 3; ++stage) {
        qDeleteAll(conditions->engineSetsOfStage(stage));
        conditions->engineSetsOfStage(stage).clear();
    }
    if (result != 1)
        return;
    theOrvexGlobal->comments = m_prepController->comments;
    // The dialog was accepted without asking for a flight: the comments are kept and no simulation
    // is made.
    if (!m_prepController->flightProfileRequested && !m_prepController->launchRequested)
        return;
    // The unique_ptr owns the simulation until the document takes it through release, so a refusal
    // on the way destroys it.
    std::unique_ptr<CSimulation> simulation(createSimulationForRocket(design));
    if (!simulation || !admitsSimulation(*m_document, *simulation))
        return;
    simulation->setComments(m_prepController->comments);
    CSimulation *added = simulation.get();
    if (m_prepController->flightProfileRequested) {
        // For the flight profile the simulation is added before it has flown, because
        // simulationFlightProfile works on the row selected in the table. ensureSimulationData
        // then flies it.
        m_document->addSimulation(simulation.release());
        forceRefresh(OX::Refresh_SimData);
        QCoreApplication::processEvents();
        showSimulations({added});
        simulationFlightProfile();
        return;
    }
    qDebug() << "prepareNewSimulation - Running the new simulation";
    // For a launch the order is the reverse: it flies first and is added afterwards, so a run
    // refused before the flight leaves no row in the table.
    if (!flewOrStopped(runSimulations({added}, nullptr, QString())))
        return;
    m_document->addSimulation(simulation.release());
    qDebug() << "prepareNewSimulation - Calling forceRefresh( OX::Refresh_SimData )";
    forceRefresh(OX::Refresh_SimData);
    QCoreApplication::processEvents();
    showSimulations({added});
}

void COrvexController::editSelectedSimulation()
{
    if (refuseWhileBusy() || !m_prepController)
        return;
    CSimulation *simulation = oneSelected(currentSimulationTable(), kEditTexts);
    if (!simulation || !motorsLoadedCheck() || !motorMountsCheck())
        return;
    CRocket &design = m_document->rocket();
    // Cancel leaves the design's mounts and the simulation's loadouts as they were before the set-up.
    MountLoadoutSnapshot mounts;
    // Both copies are taken before reconcileLoadouts, which can already change the loadouts.
    mounts.take(design);
    const SimulationLoadouts loadouts(simulation->definition());
    if (!reconcileLoadouts(*simulation, design, "Orvex - simulation preparation")) {
        qDebug() << "Called return - Orvex - simulation preparation ";
        return;
    }
    // The design gets the simulation's motors before the dialog opens, and the refresh shows them
    // in the views.
    simulation->definition().loadEnginesIntoRocket(design, -1);
    forceRefresh(OX::Refresh_RocketChanged);
    m_prepController->editingExisting = true;
    const int result = m_prepController->exec(&simulation->definition(), simulation->comments());
    // Lowered right after the dialog, because prepareNewSimulation uses the same controller for a
    // new simulation.
    m_prepController->editingExisting = false;
    if (result != 1) {
        // The loadouts and the mounts are put back before the refresh, so the views show the
        // earlier state again.
        loadouts.restore(simulation->definition());
        mounts.restore(design);
        forceRefresh(OX::Refresh_RocketChanged);
        return;
    }
    simulation->setComments(m_prepController->comments);
    QString name;
    simulation->engineSetsText(name, false);
    // The simulation is named after its motors, so the name follows a changed loadout. A motor
    // text such as C6-Plugged becomes C6-P.
    simulation->setSimulationName(name.replace(QStringLiteral("Plugged"), QStringLiteral("P")));
    forceRefresh(OX::Refresh_SimData);
    if (m_prepController->flightProfileRequested) {
        // The data belong to the old set-up. They are released so that ensureSimulationData,
        // called by the flight profile, flies the simulation with the new one.
        simulation->releaseDataFiles(true);
        showSimulations({simulation});
        simulationFlightProfile();
    } else if (m_prepController->launchRequested) {
        // The simulation is already in the document, so the result is not needed to decide whether
        // to add it, unlike for a new one.
        runSimulations({simulation}, nullptr, QString());
        forceRefresh(OX::Refresh_SimData);
        showSimulations({simulation});
    }
}

void COrvexController::loadSelectedSimulationEngines()
{
    if (refuseWhileBusy())
        return;
    CSimulation *simulation = oneSelected(currentSimulationTable(), kLoadEnginesTexts);
    if (!simulation || !motorsLoadedCheck())
        return;
    CRocket &design = m_document->rocket();
    // When the loadouts had to be changed the command stops here, and the design keeps its present
    // motors.
    if (!reconcileLoadouts(*simulation, design, "Orvex - load simulation engines")) {
        qDebug() << "Called return - Orvex - load simulation engines ";
        return;
    }
    simulation->definition().loadEnginesIntoRocket(design, -1);
    forceRefresh(OX::Refresh_RocketChanged);
}

void COrvexController::runSelectedSimulation()
{
    if (refuseWhileBusy())
        return;
    QList<CSimulation *> selected;
    CSimulationTable *table = currentSimulationTable();
    // An empty selection ends the command without a message. Several selected simulations are
    // flown in one run with a shared progress window.
    if (table && table->selectedSimulations(selected) > 0)
        runSimulations(selected, nullptr, QString());
}

void COrvexController::runAllSimulations()
{
    if (refuseWhileBusy())
        return;
    runSimulations(designSimulations(), nullptr, QString());
}

void COrvexController::simulationLaunch()
{
    if (refuseWhileBusy() || !m_document)
        return;
    // Launches without the preparation dialog. As in prepareNewSimulation, the simulation stays
    // owned here until it has flown, and a refused one is destroyed.
    std::unique_ptr<CSimulation> simulation(createSimulationForRocket(m_document->rocket()));
    if (!simulation || !admitsSimulation(*m_document, *simulation))
        return;
    if (!flewOrStopped(runSimulations({simulation.get()}, nullptr, QString())))
        return;
    // Taken before release, which leaves the unique_ptr empty; showSimulations still needs the
    // pointer.
    CSimulation *added = simulation.get();
    m_document->addSimulation(simulation.release());
    forceRefresh(OX::Refresh_SimData);
    QCoreApplication::processEvents();
    showSimulations({added});
}

void COrvexController::simulationDeleteSelected()
{
    if (refuseWhileBusy() || !m_document)
        return;
    QList<CSimulation *> selected;
    CSimulationTable *table = currentSimulationTable();
    const int n = table ? table->selectedSimulations(selected) : 0;
    // The question is asked when something is selected and the option is on. No and Cancel both
    // leave the list as it is.
    if (n > 0 && theOrvexGlobal && theOrvexGlobal->option(OrvexOption::PromptOnDelete)) {
        const auto answer = QzanPromptService::current()->question(
            nullptr, translated("Orvex - Confirm delete"),
            n == 1 ? translated("Do you wish to delete the selected simulation?")
                   : translated("Do you wish to delete the selected simulations?"),
            QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel, QzanPromptService::Yes);
        if (answer != QzanPromptService::Yes)
            return;
    }
    CSimulationList kept;
    // An entry of another kind casts to null, which is not among the selected, so it is kept.
    for (CDesignSimulation *entry : m_document->simulations())
        if (!selected.contains(dynamic_cast<CSimulation *>(entry)))
            kept.append(entry);
    m_document->setSimulations(kept);
    forceRefresh(OX::Refresh_SimData);
}

void COrvexController::showSimulationDetails(CSimulation *simulation)
{
    CSimulationDetails details;
    details.setSimulation(simulation);
    QString text;
    // The text is complete before the viewer opens. The report is built without
    // ensureSimulationData, so opening the details does not start a flight.
    details.generateReport(rocket(), &text);
    CTextReportController viewer(m_mainWindow.get(), "CTRPT", true);
    viewer.setReportHtml(text);
    viewer.exec();
}

void COrvexController::simulationDetailsReport()
{
    if (CSimulation *simulation = oneSelected(currentSimulationTable(), kDetailsTexts))
        showSimulationDetails(simulation);
}

void COrvexController::simDoubleClick(int simIndex)
{
    const QList<CSimulation *> simulations = designSimulations();
    // The index counts the list of designSimulations. An index outside it, such as -1, is ignored.
    if (simIndex >= 0 && simIndex < simulations.size())
        showSimulationDetails(simulations.at(simIndex));
}

namespace {

// The help pages for one run of the plot command.
class PlotSelectHost : public CSimulationPlotSelectHost
{
public:
    explicit PlotSelectHost(COrvexController &controller)
        : m_controller(controller)
    {
    }
    void showHelpPage(const QString &page) override { m_controller.showHelpPage(page); }

private:
    // Held by reference, so the host must not outlive the controller; it is a local of
    // simulationPlotSelect.
    COrvexController &m_controller;
};

} // namespace

void COrvexController::simulationPlotSelect()
{
    CSimulation *simulation = oneSelected(currentSimulationTable(), kGraphTexts);
    // Fetching the data can mean a whole flight with its progress window, so it is done before the
    // plot dialog opens. A failed or stopped flight ends the command.
    if (!simulation || !ensureSimulationData(simulation))
        return;
    // A simulation that already has its rocket keeps it; otherwise it is given the current design.
    // The landing plot, the mass search and the export do the same.
    if (!simulation->designRocket())
        simulation->setDesignRocket(rocket());
    PlotSelectHost host(*this);
    runSimulationPlotCommand(host, m_mainWindow.get(), simulation);
}

void COrvexController::simulationPlotLandingSelect()
{
    CSimulation *simulation = oneSelected(currentSimulationTable(), kGraphTexts);
    if (!simulation || !ensureSimulationData(simulation))
        return;
    if (!simulation->designRocket())
        simulation->setDesignRocket(rocket());
    CLandingReportController chooser;
    // Asked for after the data are at hand and the rocket is set, since the dialog works on this
    // one simulation.
    chooser.exec(m_mainWindow.get(), simulation);
}

void COrvexController::simulationOptimalMass()
{
    CSimulation *simulation = oneSelected(currentSimulationTable(), kOptimalMassTexts);
    if (!simulation || !ensureSimulationData(simulation))
        return;
    if (!simulation->designRocket())
        simulation->setDesignRocket(rocket());
    OptimalMassSimulationController search;
    search.setSimulation(simulation);
    // The simulation is set before the dialog is created, and the dialog is created before it is
    // run.
    search.createDialog(m_mainWindow.get());
    search.exec();
}

QString COrvexController::exportFlightData(CSimulation &simulation)
{
    if (!simulation.designRocket())
        simulation.setDesignRocket(rocket());
    visualizerDataExporter exporter;
    exporter.setExportFlag(true);
    QJsonObject json;
    // A failure is told here with the exporter's own text, and the empty path tells the caller to
    // stop without a second message.
    if (!exporter.buildFlightData(json, &simulation, rocket(), m_view3D.get())) {
        QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
                                              exporter.errorText());
        return QString();
    }
    return exporter.jsonFilePath();
}

QString COrvexController::visualiserProgram() const
{
    // Where the installation lies, never the folder the program was started from: a program planted
    // there would run.
    QString root = theOrvexGlobal ? theOrvexGlobal->installRoot : QString();
    // A missing global object leaves the root empty, which also counts as relative, so both cases
    // fall back to the folder derived from the running program.
    if (QDir::isRelativePath(root))
        root = installRootOf(QCoreApplication::applicationDirPath());
    return QDir(root).filePath(QStringLiteral("visualizer/Skytrace.exe"));
}

void COrvexController::simulationFlightProfile()
{
    if (refuseWhileBusy())
        return;
    clearPartSelection();
    if (m_designFileName.isEmpty()) {
        QzanPromptService::current()->message(
            m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
            translated("You must save your design file before running the\nflight profile."));
        fileSave();
        // Still no name after the save command means the design was not saved, so the profile is
        // not run.
        if (m_designFileName.isEmpty())
            return;
    }
    QList<CSimulation *> selected;
    CSimulationTable *table = currentSimulationTable();
    const int n = table ? table->selectedSimulations(selected) : 0;
    if (n == 0) {
        // Called for its refusal message alone: with nothing selected it tells the user what to
        // select and returns null.
        oneSelected(table, kFlightProfileTexts);
        return;
    }
    if (n > 1) {
        // After this message the code goes on below and shows the first of the selected
        // simulations: with three selected, that one ends up selected alone.
        warn(kFlightProfileTexts.tooMany);
    } else {
        CSimulation *simulation = selected.first();
        simulation->setGenerateSpriteData(true);
        if (!ensureSimulationData(simulation)) {
            // Falls through to showing the simulation.
        } else if (sampleFilesExist(*simulation)) {
            const QString dataFile = exportFlightData(*simulation);
            if (dataFile.isEmpty())
                return;
            // The simulation may just have been flown again, so the table is brought up to date
            // before the visualiser starts.
            forceRefresh(OX::Refresh_SimData);
            QCoreApplication::processEvents();
            const QString program = visualiserProgram();
            const QStringList arguments{QStringLiteral("-jsonData"), dataFile,
                                        QStringLiteral("--enable-webgl-software-rendering")};
            // Tested before the start so that a missing program and one that fails to start get
            // different messages.
            if (!QFileInfo::exists(program)) {
                QzanPromptService::current()->message(
                    m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
                    translated("The flight visualiser Skytrace is not installed:\n%1").arg(program));
                return;
            }
            if (QzanPlatformServices::current()->execute(program, arguments) == -2)
                QzanPromptService::current()->message(
                    m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
                    translated("The flight visualiser Skytrace could not be started:\n%1").arg(program));
            return;
        } else {
            return;
        }
    }
    forceRefresh(OX::Refresh_SimData);
    // The simulation is shown on the tab the user came from: the design's simulations, or
    // otherwise the recommended motors.
    if (m_mainWindow && m_mainWindow->mainTabForm->currentWidget() == m_mainWindow->simulations)
        showSimulations({selected.first()});
    else
        showRecommendedMotors({selected.first()});
}

void COrvexController::exportSimulationTable(CSimulationTable *table)
{
    QString text;
    table->exportCsv(text);
}

void COrvexController::simContextMenuSelection(int opCode)
{
    // Codes 1 to 8 act on the current table's selection, while 9 and 10 name the table they
    // export. A code without a case does nothing.
    switch (opCode) {
    case 1: editSelectedSimulation(); break;
    case 2: loadSelectedSimulationEngines(); break;
    case 3: simulationPlotSelect(); break;
    case 4: simulationDetailsReport(); break;
    case 5: simulationFlightProfile(); break;
    case 6: simulationOptimalMass(); break;
    case 7: simulationDeleteSelected(); break;
    case 8: runSelectedSimulation(); break;
    case 9: exportSimulationTable(m_mainWindow->simulation_list); break;
    case 10: exportSimulationTable(m_mainWindow->recommended_motors_list); break;
    case 11: {
        const CColumnOrganizerController organizer(m_mainWindow->simulation_list, m_mainWindow.get());
        break;
    }
    default: break;
    }
}

// Qualifying a design has no steps of its own.
void COrvexController::qualifyRocketDesign()
{
}
