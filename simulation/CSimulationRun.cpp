// CSimulation: the run, its result codes, the work after it and what the flight engine calls back.

#include "simulation/CSimulation.h"

#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "simulation/CFlightEngine.h"
#include "simulation/DesignChecks.h"
#include "simulation/LaunchConditionRanges.h"
#include "simulation/LocationDataServer.h"
#include "simulation/SimulationDefaults.h"
#include "simulation/WindModel.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

// Messages of the run results 1 to 9, by code.
const char *const kResultTexts[] = {
    nullptr,
    QT_TRANSLATE_NOOP("CSimulation", "Unable to locate the engine associated with this simulation. Please create a "
                                     "new simulation based on the current rocket design."),
    QT_TRANSLATE_NOOP("CSimulation", "Unable to create simulation output files.\nError details:\n"),
    QT_TRANSLATE_NOOP("CSimulation", "A numeric overflow was detected. The simulation has been halted. Please check "
                                     "you input data for errors."),
    QT_TRANSLATE_NOOP("CSimulation", "Unable to locate the motor mount associated with this simulation. Please "
                                     "create a new simulation based on the current rocket design."),
    QT_TRANSLATE_NOOP("CSimulation", "Simulation stopped at your request."),
    QT_TRANSLATE_NOOP("CSimulation", "Unable to allocate data for the specified Wind Model."),
    QT_TRANSLATE_NOOP("CSimulation", "You have specified Cd override for this design with invalid Cd values. You must "
                                     "specify valid Cd data in order to run the simulation."),
    QT_TRANSLATE_NOOP("CSimulation", "Unable to create the launch location and atmosphere for this simulation."),
    QT_TRANSLATE_NOOP("CSimulation", "No flight engine is available to fly this simulation."),
    QT_TRANSLATE_NOOP("CSimulation", "The simulation cannot fly every stage: nothing separates %1 from the stage "
                                     "above it, so the stages above would never ignite.\nLoad a motor with an "
                                     "ejection delay into a motor mount of %1 itself: a plugged motor, or one "
                                     "inside a detachable pod, does not separate a stage."),
    QT_TRANSLATE_NOOP("CSimulation", "The design has parts whose values their editors refuse; a simulation can be run "
                                     "when they are mended:\n"),
    QT_TRANSLATE_NOOP("CSimulation", "Launch conditions of this simulation are outside their ranges; it can be run when "
                                     "they are mended in its set-up:\n"),
};

// The divisor of the normal-force slope by Mach number: 1 below Mach 0.42, sqrt(1 - M^2) up to
// Mach 0.8, 0.6 from there on.
double compressibilityDivisor(double mach)
{
    // At Mach 0.8 the root is sqrt(1 - 0.64) = 0.6, so the cap joins the curve without a step. At
    // Mach 0.42 the divisor drops from 1 to about 0.91.
    constexpr double kIncompressibleBelow = 0.42;
    constexpr double kCappedFrom = 0.8;
    constexpr double kCappedDivisor = 0.6;
    if (mach < kIncompressibleBelow)
        return 1;
    if (mach < kCappedFrom) {
        const double root = std::sqrt(1 - mach * mach);
        return root == 0 ? 1 : root;
    }
    return kCappedDivisor;
}

QString runText(const char *text)
{
    // The context must match the one in the QT_TRANSLATE_NOOP marks of the texts above, or the
    // translation is not found.
    return QCoreApplication::translate("CSimulation", text);
}

// Why a flight failed, by FailedFlight::Cause: the run, then the body.
const char *const kFailureCauses[] = {
    QT_TRANSLATE_NOOP("CSimulation", "%1: %2 ran out of mass."),
    QT_TRANSLATE_NOOP("CSimulation", "%1: %2 was slowed by its drag faster than the time step could follow."),
    QT_TRANSLATE_NOOP("CSimulation", "%1: %2 turned faster than the time step could follow."),
    QT_TRANSLATE_NOOP("CSimulation", "%1: %2 gained more speed than its motor and its weight could give it: the "
                                     "time step was too long for its motion."),
};

// The body of a failed flight as the user knows it.
QString failedBodyName(const FailedFlight &failure, int stageCount)
{
    const QString stage = StageChoice::stageName(failure.stageIndex, stageCount);
    // Only a separated body or one with stage index 2 or higher is named by its stage; otherwise
    // the text speaks of the rocket as a whole.
    if (failure.separated)
        return runText("%1, dropped at its separation,").arg(stage);
    return failure.stageIndex >= 2 ? stage : runText("the rocket");
}

// How many flights of the series failed, and which, with why; the other flights were flown.
QString failedFlightsText(const CFlightEngine &engine, int flights, int stageCount)
{
    QString text = runText("A numeric overflow was detected in %1 of the %2 runs of the series. The other "
                              "runs were flown and recorded.")
                       .arg(engine.failedFlightCount())
                       .arg(flights);
    const QVector<FailedFlight> failed = engine.failedFlights();
    for (const FailedFlight &failure : failed) {
        // Run index 0 is the nominal flight; the later ones are numbered from 1.
        const QString run = failure.runIndex == 0 ? runText("The nominal run")
                                                  : runText("Run %1").arg(failure.runIndex);
        // Both values go in through one arg call, so a percent sign followed by a digit in the
        // first is not taken for a place marker of the second.
        text += QLatin1Char('\n')
                + runText(kFailureCauses[failure.cause]).arg(run, failedBodyName(failure, stageCount));
    }
    // The engine may count more failures than it lists: with 25 counted and 20 listed, this line
    // reports 5 more.
    if (engine.failedFlightCount() > failed.size())
        text += QLatin1Char('\n') + runText("%1 more runs failed.").arg(engine.failedFlightCount() - failed.size());
    return text + QLatin1Char('\n') + runText("Please check you input data for errors.");
}

// A user drag table of the rocket for n stages has rows: the override check of a run.
bool cdOverrideIsValid(CRocket &rocket)
{
    // A calculated drag coefficient needs no user table, so the tables are checked only when the
    // override is in use.
    if (rocket.proCalculateCD())
        return true;
    const int stages = rocket.stageCount();
    // Each further stage needs one more table: two stages need cd3 and cd32, three stages also
    // cd321.
    return rocket.cd3().count() > 0 && (stages < 2 || rocket.cd32().count() > 0)
        && (stages < 3 || rocket.cd321().count() > 0);
}

} // namespace

// Works in three phases. Checks that refuse the run return at once, before any flight object is
// made. Then prepare and the later steps go ahead only while the result is still RunSucceeded.
// Last, the sample file is closed and finishRun clears up, whatever the result. The order of the
// checks decides which problem the user hears of first.
int CSimulation::run(const SimulationRunContext &context)
{
    pointBlocksAtLoadouts(m_definition.stage1Engines, m_definition.stage2Engines, m_definition.stage3Engines);
    // The output file names are built from this identifier, so it must exist before
    // buildOutputFileNames is called.
    if (m_own.guid.isEmpty())
        m_own.guid = QUuid::createUuid().toString();
    // Must come before the checks below, which dereference the rocket.
    if (!context.rocket)
        return MotorNotFound;
    if (!cdOverrideIsValid(*context.rocket))
        return InvalidCdOverride;
    const QString refused = refusedPartsText(*context.rocket);
    if (!refused.isEmpty()) {
        // errorText appends this detail to the message for the returned code.
        m_errorDetail = refused;
        return RefusedParts;
    }
    if (checkLaunchConditions() != RunSucceeded)
        return RefusedLaunchConditions;
    m_definition.completeStagingRecords(context.rocket->stageCount());
    CFlightEngine *engine = ensureSixDofController();
    if (!engine)
        return NoFlightEngine;
    // Both stop marks are cleared together, as cancelSimulation sets both; one left from an
    // earlier run would turn this run's success into StoppedByUser.
    engine->setCancelled(false);
    m_own.userAbort = false;
    // Otherwise errorText could show an earlier series' failures for a new overflow.
    m_failedFlightsText.clear();
    m_hasNominalSampleData = false;

    // The simulation flies its own recovery events, matched to the design's devices as they are
    // now; one without events takes the design's (prepare).
    if (!m_definition.simulationEvents.isEmpty())
        context.rocket->reconcileRecoveryEvents(m_definition.simulationEvents);
    int result = prepare(context);
    // The nominal flight was flown to its end, whatever became of the later ones.
    bool nominalFlown = true;

    m_own.curStage = StageChoice::firstFlyingBlock(context.rocket->stageCount(), blocksWithLoadouts());
    // A stack without any motor would fly a dropped booster's block.
    if (result == RunSucceeded && m_own.curStage > 2)
        result = MotorNotFound;
    if (result == RunSucceeded)
        result = checkBoostersSeparate();

    if (result == RunSucceeded) {
        // The setting is kept in metres per second, while the run's field takes feet per second.
        m_own.minCdVelocityFtS = convertVelocity(SimulationDefaults::currentSettings().minCdVelocityMps,
                                                 VelocityUnit::MeterPerSecond, VelocityUnit::FootPerSecond, -1);
        if (!createLocationDataServer()) {
            result = LocationServerFailed;
        } else {
            m_locationDataServer->computeAtHeight(0);
            engine->setSimulation(this);
            computeLaunchValues();
            // A pod flies once in each run that releases it.
            const int flights = m_definition.continuedFlight ? 1 : m_definition.nsims + 1;
            // One nominal flight plus nsims varied ones: with nsims at 10 the engine flies 11,
            // numbered 0 to 10.
            result = engine->run(flights);
            if (engine->failedFlightCount() > 0) {
                m_failedFlightsText = failedFlightsText(*engine, flights, context.rocket->stageCount());
                // Looks at the first listed failure only, so it relies on the engine listing
                // failures in flight order: a first index of 3 means that flight 0 went through.
                nominalFlown = engine->failedFlights().first().runIndex > 0;
            }
            // A run cancelled through its engine is one the user stopped.
            m_own.userAbort = m_own.userAbort || engine->isCancelled();
            // A stop by the user replaces only a success; a real error keeps its own code.
            if (result == RunSucceeded && m_own.userAbort)
                result = StoppedByUser;
        }
    }
    // Closed here and not left to finishRun, which ignores the outcome; a failed close has to turn
    // a successful run into OutputFilesFailed.
    const bool sampleFileClosed = closeSampleFile();
    finishRun();
    if (result == RunSucceeded && !sampleFileClosed)
        result = OutputFilesFailed;
    // An overflow in a later flight does not spoil the nominal samples. If run 4 of a series fails
    // but run 0 was flown and its file closed, the data stays usable although the result is
    // NumericOverflow.
    m_hasNominalSampleData =
        result == RunSucceeded || (result == NumericOverflow && nominalFlown && sampleFileClosed);
    // Can only lower the mark: data already known to be incomplete stays so after a successful
    // run.
    m_outputFiles.nominalSamples.setFlightDataComplete(m_outputFiles.nominalSamples.flightDataComplete()
                                                       && m_hasNominalSampleData);
    return result;
}

int CSimulation::checkLaunchConditions()
{
    const QString refused = launchConditionRefusalText(m_definition);
    if (refused.isEmpty())
        return RunSucceeded;
    m_errorDetail = refused;
    return RefusedLaunchConditions;
}

// Walks up from the first flying block and demands a separation item wherever a block above
// carries motors. With motors in blocks 0 and 2 and a start at 0, both block 0 and the empty block
// 1 need one; with motors in the starting block alone, none is needed.
int CSimulation::checkBoostersSeparate()
{
    const int stageCount = m_runContext.rocket ? m_runContext.rocket->stageCount() : 1;
    for (int block = std::max(0, m_own.curStage); block < UpperStageBlock; ++block) {
        bool motorsAbove = false;
        for (int above = block + 1; above <= UpperStageBlock; ++above)
            motorsAbove = motorsAbove || !m_stages[above].motors().isEmpty();
        if (motorsAbove && !m_stages[block].hasSeparationItem) {
            // The stage name that errorText puts into the message at its place markers.
            m_errorDetail = StageChoice::stageName(block, stageCount);
            return StageNeverSeparates;
        }
    }
    return RunSucceeded;
}

// True also when no file is open, so it can be called repeatedly.
bool CSimulation::closeSampleFile()
{
    if (!m_sampleFileOpen)
        return true;
    // Cleared before closing, so a close that fails is not tried a second time by finishRun.
    m_sampleFileOpen = false;
    QString error;
    if (m_outputFiles.nominalSamples.closeWrite(error))
        return true;
    setErrorDetail(error);
    return false;
}

// Undoes what the run set up. The dropped items go while the run context's rocket is still at
// hand, since released pods are put back through it.
void CSimulation::finishRun()
{
    closeSampleFile();
    deleteRunObjects(m_runContext.rocket);
    m_outputFiles.stageSamples[0].closeRemove(false);
    m_outputFiles.stageSamples[1].closeRemove(false);
    clearStageLists();
    for (SimulationStage &block : m_stages) {
        block.externalParts.clear();
        block.stageParts.clear();
        block.events.clear();
    }
    m_windModel.reset();
}

// Puts released pods back on the design, then deletes the dropped items and the run's engine sets.
// Without a rocket the objects are still deleted, but no pod is restored.
void CSimulation::deleteRunObjects(CRocket *rocket)
{
    bool podsBack = false;
    const auto deleteItems = [rocket, &podsBack](CSimulationDroppedItemList &items) {
        for (CSimulationDroppedItem *item : items) {
            if (item->itemType() != CSimulationDroppedItem::PodRelease || !rocket)
                continue;
            CRocketPart *pod = rocket->findBySerialNo(item->partSerialNo());
            // The item knows its pod only by serial number, so the part may be gone from the
            // design; one that is not marked as removed needs no recalculation.
            if (pod && pod->removed()) {
                pod->setRemoved(false);
                podsBack = true;
            }
        }
        qDeleteAll(items);
        items.clear();
    };
    for (SimulationStage &block : m_stages)
        deleteItems(block.droppedItems);
    deleteItems(m_dropItems);
    // The design's totals as they were before its pods left.
    if (podsBack) {
        // Done once, after all pods are back. The rocket is not null here, because the flag is set
        // only where a pod was found in it.
        rocket->setRecalculate(true);
        rocket->RecalculateData();
    }
    // Points the blocks back at the definition's loadouts before the run's own sets are deleted,
    // so no block is left reading an emptied run list.
    pointBlocksAtLoadouts(m_definition.stage1Engines, m_definition.stage2Engines, m_definition.stage3Engines);
    for (CEngineSetList &loadouts : m_runEngineSets) {
        qDeleteAll(loadouts);
        loadouts.clear();
    }
}

StageChoice::MotorsByBlock CSimulation::blocksWithLoadouts() const
{
    return {!m_stages[0].motors().isEmpty(), !m_stages[1].motors().isEmpty(), !m_stages[2].motors().isEmpty()};
}

// Blocks 3 and 4 share the loadouts of blocks 0 and 1. Only addresses are kept, so the three lists
// must outlive their use by the blocks.
void CSimulation::pointBlocksAtLoadouts(CEngineSetList &stage1, CEngineSetList &stage2, CEngineSetList &stage3)
{
    m_stages[0].engineSets = &stage1;
    m_stages[3].engineSets = &stage1;
    m_stages[1].engineSets = &stage2;
    m_stages[4].engineSets = &stage2;
    m_stages[2].engineSets = &stage3;
}

// Codes outside the failures return false and leave the text untouched; the range check also keeps
// the null first entry of the table from being translated.
bool CSimulation::errorText(int code, QString &text) const
{
    if (code <= RunSucceeded || code > RefusedLaunchConditions)
        return false;
    text = QCoreApplication::translate("CSimulation", kResultTexts[code]);
    // A failed flight ends only itself: the series says which failed.
    if (code == NumericOverflow && !m_failedFlightsText.isEmpty())
        text = m_failedFlightsText;
    // These messages end in a line break, so the detail starts on a line of its own.
    if (code == OutputFilesFailed || code == RefusedParts || code == RefusedLaunchConditions)
        text += m_errorDetail;
    // The message has the marker %1 twice, and a single arg call fills both.
    if (code == StageNeverSeparates)
        text = text.arg(m_errorDetail);
    if (code == WindModelFailed)
        appendWindModelError(text);
    return true;
}

// An empty text is ignored, so a reason recorded earlier is not lost.
void CSimulation::setErrorDetail(const QString &text)
{
    if (!text.isEmpty())
        m_errorDetail = text;
}

// Creates the engine on first use and keeps it for later runs. A null result is not remembered:
// the next call tries again.
CFlightEngine *CSimulation::ensureSixDofController()
{
    if (!m_engine)
        m_engine.reset(CFlightEngine::create());
    return m_engine.get();
}

// Sets the mark on both sides: the engine's stops the flights, while the simulation's own also
// holds when there is no engine yet.
void CSimulation::cancelSimulation()
{
    m_own.userAbort = true;
    if (m_engine)
        m_engine->setCancelled(true);
}

void CSimulation::resetResults()
{
    m_own.finalState = NotFlown;
    for (bool *flag : {&m_own.haveFinalBurnout, &m_own.haveLiftoff, &m_own.ejection, &m_own.havePrang,
                       &m_own.reachedApogee, &m_own.haveLanded, &m_own.offLaunchGuide})
        *flag = false;
    // Negative as a mark for "not determined", since 0 would be a valid length.
    m_own.minLaunchGuideLenMm = -1;
    for (double *value :
         {&m_own.maxAltitudeM, &m_own.maxVelocityMs, &m_own.maxAccelerationMs2, &m_own.maxVertVelocityMs,
          &m_own.maxHorzVelocityMs, &m_own.maxVertAccelerationMs2, &m_own.maxHorzAccelerationMs2, &m_own.maxRangeM,
          &m_own.maxDragForce, &m_own.altitudeAtApogee, &m_own.apogeeValue2, &m_own.apogeeValue3,
          &m_own.timeToLandingS, &m_own.rangeAtLandingM, &m_own.velocityAtLandingMs, &m_own.xVelocityAtLandingMs,
          &m_own.yVelocityAtLandingMs})
        *value = 0;
    // Not a number, so that an altitude of 0 stays distinguishable. It compares unequal even to
    // itself and has to be tested with std::isnan.
    m_own.altitudeAtTimeLimitM = std::numeric_limits<double>::quiet_NaN();
    resetStageResults();
}

void CSimulation::resetStageResults()
{
    std::fill(std::begin(m_own.deploymentType), std::end(m_own.deploymentType), NoDeployment);
    std::fill(std::begin(m_own.timeToDeploymentS), std::end(m_own.timeToDeploymentS), 0.0);
    // An ejection at time 0 is possible, so -1 stands for none.
    std::fill(std::begin(m_own.stageEjectTimeS), std::end(m_own.stageEjectTimeS), -1.0);
    std::fill(std::begin(m_own.stageSeparationTimeS), std::end(m_own.stageSeparationTimeS), 0.0);
}

// Scans all deployed events for the smallest deployment time; the strict comparison keeps the
// earlier one in the list on a tie. Null when no event qualifies.
CSimulationEvent *CSimulation::firstDeployedEvent(bool sustainerOnly)
{
    CRocket *rocket = m_designRocket ? m_designRocket : m_runContext.rocket;
    CSimulationEvent *first = nullptr;
    double bestTime = 1e27;
    for (CSimulationEvent *event : m_definition.simulationEvents) {
        if (!event->hasDeployed())
            continue;
        // Ties an event without a stage index to its part by serial number, before the sustainer
        // test below, so that test sees the linked event.
        if (event->stageIndex() < 0 && rocket) {
            if (const CRocketPart *part = rocket->findBySerialNo(event->partSerialNo()))
                event->setPart(part);
        }
        if (sustainerOnly && !event->isSustainerEvent())
            continue;
        if (event->deployedAtTime() < bestTime) {
            bestTime = event->deployedAtTime();
            first = event;
        }
    }
    return first;
}

// Maps -1 to the current stage and falls back to block 2 for any index outside the array, the
// current stage included; the result can therefore index m_stages directly.
int CSimulation::blockIndex(int block) const
{
    if (block == -1)
        block = m_own.curStage;
    return block >= 0 && block < StageBlockCount ? block : 2;
}

SimulationStage &CSimulation::stageBlock(int block)
{
    return m_stages[blockIndex(block)];
}

const SimulationStage &CSimulation::stageBlock(int block) const
{
    // Reuses the lookup above, which changes nothing; the result is handed out as const again.
    return const_cast<CSimulation *>(this)->stageBlock(block);
}

// Fills the values at time 0 for the first flying block. The centre of gravity comes out of the
// mass calculation and feeds the longitudinal moment of inertia, so the mass has to be computed
// first.
void CSimulation::computeLaunchValues()
{
    const int block = std::clamp<int>(m_own.curStage, 0, 2);
    double cgM = 0;
    const double massKg = stageMassTerm(block, 0, &cgM);
    setMass0(massKg, MassUnit::Kilogram);
    setCG0(cgM, LengthUnit::Meter);
    m_own.lateralMOI0 = longitudinalMomentOfInertia(block, 0, cgM);
    m_own.radialMOI0 = radialMomentOfInertia(block, 0);
    double cpM = 0;
    double cna = 0;
    // At zero speed and zero angle this yields the block's plain centre of pressure and an
    // uncorrected slope.
    stageCPAndCNa(block, 0, 0, cpM, cna);
    setCP0(cpM, LengthUnit::Meter);
    m_own.cna0 = cna;
    const double referenceMm =
        convertLength(m_stages[block].referenceDiameter, LengthUnit::Meter, LengthUnit::Millimeter, -1);
    // The static margin in body diameters: a centre of pressure at 900 mm, a centre of gravity at
    // 800 mm and a 50 mm reference give 2. It reads the millimetre fields, so setCG0 and setCP0
    // must have run. Without a reference diameter it is 0.
    m_own.sm0 = referenceMm == 0 ? 0 : (m_own.cp0Mm - m_own.cg0Mm) / referenceMm;
}

void CSimulation::stageCPAndCNa(int block, double velocityMs, double angleRad, double &cp, double &cna)
{
    const SimulationStage &stage = stageBlock(block);
    // Slides from the normal centre of pressure towards the cutout one with the sine of the angle:
    // with 0.9 m and 0.5 m, an angle of 30 degrees gives 0.7 m. The absolute value makes both
    // directions count alike.
    cp = stage.cp + std::fabs(std::sin(angleRad)) * (stage.cutoutCP - stage.cp);
    const double speedOfSound = speedOfSoundMs();
    const double mach = speedOfSound > 0 ? velocityMs / speedOfSound : 0;
    // At Mach 0.6 the divisor is 0.8, so a slope of 10 becomes 12.5. An unknown speed of sound
    // counts as Mach 0 and leaves the slope as it is.
    cna = stage.cna / compressibilityDivisor(mach);
}

// Code 0 yields -1, code 1 hands back the caller's own time, 2 to 7 read recorded flight times,
// and other codes give 0. The deployment time is that of block 2.
double CSimulation::eventTime(int code, double time) const
{
    switch (code) {
    case 0:
        return -1;
    case 1:
        return time;
    case 2:
        return m_own.timeToFreeFlightS;
    case 3:
        return m_own.timeToMaxVelocityS;
    case 4:
        return m_own.timeToMaxAccelerationS;
    case 5:
        return m_own.timeToBurnoutS;
    case 6:
        return m_own.timeToApogeeS;
    case 7:
        return m_own.timeToDeploymentS[2];
    default:
        return 0;
    }
}

void CSimulation::releaseDataFiles(bool remove)
{
    // An open sample file is closed before its removal; the outcome of the close does not matter
    // for a file about to go.
    if (remove && m_sampleFileOpen)
        closeSampleFile();
    m_outputFiles.releaseDataFiles(remove);
}

// The names have to be known before the landing files can be removed, so they are built first if
// the splash header has none.
void CSimulation::resetOutputFiles()
{
    if (!m_outputFiles.splashHeader.hasFileName())
        buildOutputFileNames();
    m_outputFiles.removeLandingFiles();
}

bool CSimulation::buildOutputFileNames()
{
    // Names once given are kept, so later calls do not move the output to other files.
    if (m_outputFiles.nominalSamples.isNamed())
        return true;
    // The run's rocket takes precedence over the design's; with neither, the names are built from
    // an empty design name.
    const QString design = m_runContext.rocket ? m_runContext.rocket->fileName()
        : m_designRocket                       ? m_designRocket->fileName()
                                               : QString();
    QString outside;
    // Fails when a name would lead out of the output folder; the offending name comes back in
    // outside for the error detail.
    if (!m_outputFiles.buildNames(SimulationDefaults::outputFolder(), design, m_own.guid,
                                  m_definition.continuedFlight, &outside)) {
        setErrorDetail(QCoreApplication::translate("CSimulation", "The output file %1 would not lie directly in the "
                                                                  "output folder %2.")
                           .arg(outside, SimulationDefaults::outputFolder()));
        return false;
    }
    m_own.spriteFileName.clear();
    return true;
}

const SimulationSample *CSimulation::allSamples(int &countOut, int maxSamples, int flags)
{
    return m_outputFiles.allSamples(countOut, maxSamples, flags);
}

const SimulationSample *CSimulation::samplesBetween(double t0, double t1, int maxSamples, int flags)
{
    return m_outputFiles.samplesBetween(t0, t1, maxSamples, flags);
}
