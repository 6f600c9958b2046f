#include "sim6dof/ox6dof_Controller.h"

#include "foundation/ProcessorCount.h"
#include "foundation/StopWatch.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "sim6dof/FlightBinder.h"
#include "sim6dof/FlightRecorder.h"
#include "sim6dof/KernelAerodynamics.h"
#include "sim6dof/KernelGravity.h"
#include "sim6dof/KernelIntegrator.h"
#include "sim6dof/KernelMoments.h"
#include "sim6dof/KernelStepLength.h"
#include "sim6dof/KernelThrust.h"
#include "sim6dof/KernelWind.h"
#include "sim6dof/RunHandOff.h"
#include "simulation/CSimulation.h"
#include "simulation/CSimulationDroppedItem.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

namespace {

// A flight that has not ended stops here.
constexpr double kFlightTimeLimitS = CSimulation::FlightTimeLimitS;
// Scheduled moments are stepped to this much past them; a step flown again up to an event is
// flown only when it shortens by more than the margin, and not to less than kMinEventStepS.
constexpr double kEventTimeMarginS = 1e-9;
constexpr double kEventFractionMargin = 1e-6;
constexpr double kMinEventStepS = 1e-7;
// A step flown again to where a trigger's criterion passes ends this close past it (s), found in at
// most this many trials.
constexpr double kCrossingToleranceS = 1e-6;
constexpr int kCrossingIterations = 40;
// The step up to the end of the guide aims this far past it.
constexpr double kGuideOvershootM = kGuideToleranceM;
// A series flies on another thread for each this many perturbed flights, up to one per core.
constexpr int kFlightsPerThread = 4;
// A body whose upward speed is no more than this at the end of a step flown up to its peak is at it.
constexpr double kApogeeSpeedMs = 1e-3;
// A later top of the body that carries the sustainer is flown up to when it rises this far (m) above
// the apogee: beyond what is left of the climb at a top just flown up to.
constexpr double kHigherTopM = 1e-6;
// The weight of a kilogram in the thrust-to-weight ratio off the guide.
constexpr double kGuideWeightPerKg = 9.80621;
// 50 mph: a recovery device opening faster than this may be damaged.
constexpr double kSafeDeploymentVelocityMs = 22.352;

} // namespace

ox6dof_Controller::ox6dof_Controller(QObject *parent)
    : CFlightEngine(parent)
{
    clearBinding();
}

ox6dof_Controller::~ox6dof_Controller() = default;

void ox6dof_Controller::clearBinding()
{
    m_binding = FlightBinding();
    for (StageBody &stage : m_bodies)
        stage = StageBody();
    m_bodyCount = 0;
    m_thrustCurves.clear();
}

void ox6dof_Controller::clearFlightState()
{
    m_runIndex = 0;
    m_flightTimeS = 0;
    m_flightState = 0;
    m_currentBody = 0;
    m_deployedCount = 0;
    // No height yet: the first one taken is no top, whatever the ground (a zone above the pad).
    for (double &altitudeM : m_trackAltitudeM)
        altitudeM = -std::numeric_limits<double>::infinity();
    m_apogeeBodyAltitudeM = -std::numeric_limits<double>::infinity();
    m_results = FlightResults();
    for (LandingPoint &landing : m_landings)
        landing = LandingPoint();
}

void ox6dof_Controller::reset()
{
    m_simulation = nullptr;
    m_rocket = nullptr;
    m_cancelled = false;
    m_hasContinuation = false;
    clearBinding();
    clearFlightState();
}

void ox6dof_Controller::setCancelled(bool cancelled)
{
    m_cancelled = cancelled;
}

bool ox6dof_Controller::isCancelled() const
{
    return m_cancelled;
}

int ox6dof_Controller::bodyCount() const
{
    return m_bodyCount;
}

int ox6dof_Controller::currentBody() const
{
    return m_currentBody;
}

void ox6dof_Controller::setRecorder(std::unique_ptr<FlightRecorder> recorder)
{
    m_recorder = std::move(recorder);
}

GuideGeometry ox6dof_Controller::guideAt(const LaunchConditions &conditions)
{
    return guideAt(conditions, m_flightTimeS);
}

GuideGeometry ox6dof_Controller::guideAt(const LaunchConditions &conditions, double flightTimeS)
{
    return guideGeometry(m_geodesy, conditions, flightTimeS);
}

GuideGeometry ox6dof_Controller::guideOf(const StageBody &stage, double flightTimeS)
{
    GuideGeometry guide = guideAt(m_pass.conditions, flightTimeS);
    guide.baseM += guide.direction * stage.guideRestM;
    return guide;
}

int ox6dof_Controller::guidedBody() const
{
    if (m_flightState & FlightFlag::GuideCleared)
        return -1;
    for (int k = 0; k < m_bodyCount; ++k) {
        const StageBody &stage = m_bodies[k];
        if (stage.active && !stage.body.state.separated && !stage.body.state.landed)
            return k;
    }
    return -1;
}

TriggerContext ox6dof_Controller::triggerContext() const
{
    TriggerContext context;
    context.flightTimeS = m_flightTimeS;
    context.flightState = m_flightState;
    context.conditions = &m_pass.conditions;
    context.flightTimeLimitS = kFlightTimeLimitS;
    return context;
}

void ox6dof_Controller::noteResult(int code)
{
    if (m_runResult == Success)
        m_runResult = code;
}

QVector<FailedFlight> ox6dof_Controller::failedFlights() const
{
    const int kept = std::min(m_failedFlightCount, int(maxFailedFlights));
    return QVector<FailedFlight>(m_failedFlights, m_failedFlights + kept);
}

// The flight ends: a body has run out of mass, or its step could not follow its motion.
void ox6dof_Controller::failFlight(const StageBody &stage, FailedFlight::Cause cause)
{
    m_pass.keepFlying = false;
    noteResult(NumericFailure);
    if (m_pass.failed)
        return;
    m_pass.failed = true;
    m_pass.failure = {m_runIndex, stage.stageIndex, stage.body.state.separated, cause};
}

void ox6dof_Controller::countFailedFlight(const FailedFlight &failure)
{
    if (m_failedFlightCount < maxFailedFlights)
        m_failedFlights[m_failedFlightCount] = failure;
    ++m_failedFlightCount;
}

// Binding and continuation

void ox6dof_Controller::setSimulation(CSimulation *simulation)
{
    m_simulation = simulation;
    m_rocket = simulation ? simulation->runContext().rocket : nullptr;
    if (!simulation) {
        clearBinding();
        return;
    }
    qDebug() << (simulation->definition().saveSimAsText ? "Output: text and binary" : "Output: binary only");
    // Bound in place: the binding step fills every record of it and bind() takes the bodies from it.
    QList<CEngineSet *> loadouts[kMaxFlightBodies];
    FlightBinder(*simulation).bind(m_binding, m_thrustCurves, loadouts);
    bind(simulation, m_binding);
}

void ox6dof_Controller::bind(CSimulation *simulation, const FlightBinding &binding)
{
    m_simulation = simulation;
    if (&binding != &m_binding)
        m_binding = binding;
    // A continued flight flies on in its parent's flight: at its site, over its ground, in its air.
    if (isContinued() && m_hasContinuation)
        m_binding.conditions = m_continuationConditions;
    m_bodyCount = std::max(0, std::min(binding.bodyCount, kMaxFlightBodies));
    m_continuationBurnoutS = -1;
    const LaunchConditions &conditions = m_binding.conditions;
    const GuideGeometry guide = guideGeometry(m_geodesy, conditions, 0);
    const LayeredAtmosphere::Anchor siteAir = siteAtmosphere(conditions);
    for (int k = 0; k < kMaxFlightBodies; ++k) {
        StageBody &stage = m_bodies[k];
        stage = m_binding.bodies[k];
        placeOnGuide(stage.body, guide, conditions, m_binding.settings.startRollRateDegS);
        stage.body.state.rollAngleDeg = m_binding.settings.initialRollAngleDeg;
        if (k == 0 && isContinued() && m_hasContinuation) {
            copyMotion(stage.body.state, m_continuationState);
            m_continuationBurnoutS = parentBurnoutS(stage.body);
        }
        updateAtmosphere(stage.body, siteAir);
    }
}

void ox6dof_Controller::continueFlightFrom(const CFlightEngine &parent)
{
    const auto *engine = qobject_cast<const ox6dof_Controller *>(&parent);
    if (!engine || engine->m_bodyCount == 0)
        return;
    const int k = std::max(0, std::min(engine->m_currentBody, engine->m_bodyCount - 1));
    m_continuationState = engine->m_bodies[k].body.state;
    const FlightBody &parentBody = engine->m_bodies[k].body;
    m_continuationMotorCount = parentBody.motorCount;
    for (int i = 0; i < parentBody.motorCount; ++i)
        m_continuationMotors[i] = {parentBody.motors[i].mountSerialNo, motorBurnoutTimeS(parentBody.motors[i])};
    m_continuationTimeS = engine->m_flightTimeS;
    m_continuationConditions = engine->m_pass.conditions;
    // The last altitude the parent took of the body that lets this one go.
    const StageBody &carrier = engine->m_bodies[k];
    m_continuationAltitudeM = carriesSustainer(carrier) ? engine->m_apogeeBodyAltitudeM
                                                        : engine->m_trackAltitudeM[int(apogeeTrackOf(carrier))];
    m_hasContinuation = true;
    if (isContinued()) {
        copyMotion(m_bodies[0].body.state, m_continuationState);
        m_binding.conditions = m_continuationConditions;
    }
}

// The motors of a continued flight burnt in the parent's mounts of the same serial numbers: the last
// of them burnt out when the parent's clock says; -1 when one of them did not fly in the parent.
double ox6dof_Controller::parentBurnoutS(const FlightBody &body) const
{
    double burnoutS = body.motorCount > 0 ? 0 : -1;
    for (int i = 0; i < body.motorCount && burnoutS >= 0; ++i) {
        const ContinuationMotor *parent = nullptr;
        for (int j = 0; j < m_continuationMotorCount && !parent; ++j)
            if (m_continuationMotors[j].mountSerialNo == body.motors[i].mountSerialNo)
                parent = &m_continuationMotors[j];
        burnoutS = parent ? std::max(burnoutS, parent->burnoutAtS) : -1;
    }
    return burnoutS;
}

// The series

int ox6dof_Controller::run(int count)
{
    m_runResult = Success;
    if (m_simulation) {
        m_summary.loadFrom(*m_simulation);
        if (!isContinued()) {
            m_summary.resetForSeries();
            m_summary.storeInto(*m_simulation);
        }
    }
    if (m_recorder)
        noteResult(m_recorder->beginSeries(*this));
    for (int k = 0; k < kMaxFlightBodies; ++k) {
        m_savedBodies[k] = m_bodies[k];
        m_landings[k] = LandingPoint();
    }
    m_cancelled = false;
    m_runIndex = 0;
    m_seriesThreads = 1;
    m_failedFlightCount = 0;
    const auto flights = [this, count] {
        flyOnThisThread(std::min(count, 1));
        if (m_cancelled || m_runIndex >= count)
            return;
        const int threads = flightThreadsFor(count);
        if (threads > 1 && flyInParallel(count, threads))
            m_seriesThreads = threads;
        else
            flyOnThisThread(count);
    };
    if (m_eventsFlowWhileFlying && !dropsPods())
        flyOnWorkerThread(flights);
    else
        flights();
    if (m_recorder)
        noteResult(m_recorder->endSeries(*this));
    return m_runResult;
}

void ox6dof_Controller::flyOnThisThread(int count)
{
    for (; m_runIndex < count; ++m_runIndex) {
        StopWatch watch;
        watch.start();
        flyFlight();
        if (m_pass.failed)
            countFailedFlight(m_pass.failure);
        if (m_recorder)
            noteResult(m_recorder->recordFlight(*this));
        for (int k = 0; k < kMaxFlightBodies; ++k)
            m_bodies[k] = m_savedBodies[k];
        watch.restart();
        finishFlight(watch.elapsedSeconds());
        // A series kept on the caller's thread (it drops pods) lets the caller's events through
        // between its flights.
        if (m_eventsFlowWhileFlying && !m_awayFromModel)
            QCoreApplication::processEvents();
        if (m_cancelled) {
            ++m_runIndex;
            break;
        }
    }
}

// The run crosses threads here. The worker flies the series from this engine's own records and
// writes only them, its recorder, the simulation's sample and landing-point files; it reads the
// simulation's file names, name and run count and the design's file name, which the commands
// refused during a run keep as they are. Every write into the simulation or the design
// waits in writeIntoModel. The caller's thread waits in a local event loop and touches none of these
// until the worker has ended, so no model object is touched by two threads; the waiting writes and
// what a flight's end writes into the simulation are stored here afterwards.
void ox6dof_Controller::flyOnWorkerThread(const std::function<void()> &flights)
{
    m_awayFromModel = true;
    runWhileEventsFlow(flights);
    m_awayFromModel = false;
    for (const std::function<void()> &write : std::exchange(m_modelWrites, {}))
        write();
    finishFlight(m_lastExecutionTimeS, false);
}

void ox6dof_Controller::writeIntoModel(std::function<void()> write)
{
    if (m_awayFromModel)
        m_modelWrites.push_back(std::move(write));
    else
        write();
}

void ox6dof_Controller::finishFlight(double executionTimeS, bool announce)
{
    m_summary.haveLanded = false;
    m_summary.havePrang = false;
    m_lastExecutionTimeS = executionTimeS;
    if (m_simulation && !m_awayFromModel) {
        m_simulation->setHaveLanded(false);
        m_simulation->setHavePrang(false);
        m_simulation->setExecutionTime(executionTimeS);
    }
    if (announce)
        emit simProgressRunsCompleted(m_runIndex);
}

bool ox6dof_Controller::dropsPods() const
{
    for (int k = 0; k < m_bodyCount; ++k)
        if (m_bodies[k].podDropCount > 0)
            return true;
    return false;
}

int ox6dof_Controller::flightThreadsFor(int count) const
{
    if (!m_recorder || count < 3 || isContinued() || dropsPods())
        return 1;
    // A thread is worth its set-up from a few flights on.
    const int threads = m_flightThreads > 0 ? m_flightThreads : usableProcessorCount();
    return std::max(1, std::min(threads, (count - 1) / kFlightsPerThread));
}

// The perturbed flights on several threads, each thread with an engine of its own that flies from
// a copy of the bound records and perturbs and records through a twin of the recorder; the records
// are written here, in flight order, once every flight has come down. Across the threads: the
// engines, their bodies and their twins each belong to one thread; the simulation and the rocket
// are touched by none of them (a perturbed flight writes nothing into the simulation, and a flight
// that drops pods, which flies them through the simulation, keeps the series on this thread); the
// thrust curves and the cancel flag are only read. False, and nothing flown, when the recorder has
// no twins.
bool ox6dof_Controller::flyInParallel(int count, int threads)
{
    std::vector<std::unique_ptr<ox6dof_Controller>> engines;
    for (int w = 0; w < threads; ++w) {
        auto engine = std::make_unique<ox6dof_Controller>();
        engine->m_recorder = m_recorder->twinForThread(*this);
        if (!engine->m_recorder)
            return false;
        engine->m_simulation = m_simulation;
        engine->m_rocket = m_rocket;
        engine->m_binding = m_binding;
        engine->m_bodyCount = m_bodyCount;
        for (int k = 0; k < kMaxFlightBodies; ++k)
            engine->m_bodies[k] = engine->m_savedBodies[k] = m_savedBodies[k];
        engines.push_back(std::move(engine));
    }
    std::vector<int> flownBy(size_t(count), -1);
    std::vector<double> secondsOf(size_t(count), 0);
    std::vector<FailedFlight> failureOf(static_cast<size_t>(count));
    std::vector<char> failed(size_t(count), 0);
    std::atomic<int> next{1};
    constexpr int idle = std::numeric_limits<int>::max();
    const std::unique_ptr<std::atomic<int>[]> flying(new std::atomic<int>[size_t(threads)]);
    const std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[size_t(count)]);
    for (int w = 0; w < threads; ++w)
        flying[w] = idle;
    for (int i = 0; i < count; ++i)
        done[i] = false;
    const auto lowestFlying = [&]() {
        int lowest = idle;
        for (int w = 0; w < threads; ++w)
            lowest = std::min(lowest, flying[w].load());
        return lowest;
    };
    // This thread's engine shows its counters while it flies the lowest-numbered flight still in
    // the air, and after each of its flights the flights completed in order are announced.
    int announced = 0;
    connect(engines[0].get(), &CFlightEngine::simProgressCounters, this,
            [&](double timeS, double speedMs, double altitudeM, double rangeM) {
                if (flying[0] == lowestFlying())
                    emit simProgressCounters(timeS, speedMs, altitudeM, rangeM);
            },
            Qt::DirectConnection);
    const auto fly = [&](int w) {
        ox6dof_Controller &engine = *engines[size_t(w)];
        for (int i = next++; i < count && !m_cancelled; i = next++) {
            StopWatch watch;
            watch.start();
            flying[w] = i;
            engine.m_runIndex = i;
            engine.flyFlight();
            failed[size_t(i)] = engine.m_pass.failed;
            failureOf[size_t(i)] = engine.m_pass.failure;
            engine.noteResult(engine.m_recorder->recordFlight(engine));
            for (int k = 0; k < kMaxFlightBodies; ++k)
                engine.m_bodies[k] = engine.m_savedBodies[k];
            watch.restart();
            secondsOf[size_t(i)] = watch.elapsedSeconds();
            flownBy[size_t(i)] = w;
            flying[w] = idle;
            done[i] = true;
            while (w == 0 && announced + 1 < count && done[announced + 1])
                emit simProgressRunsCompleted(++announced);
        }
    };
    std::vector<std::thread> pool;
    for (int w = 1; w < threads; ++w)
        pool.emplace_back(fly, w);
    fly(0);
    for (std::thread &thread : pool)
        thread.join();

    for (m_runIndex = 1; m_runIndex < count && flownBy[size_t(m_runIndex)] >= 0; ++m_runIndex) {
        ox6dof_Controller &engine = *engines[size_t(flownBy[size_t(m_runIndex)])];
        noteResult(m_recorder->takeFlightFrom(*engine.m_recorder, *this, m_runIndex));
        if (failed[size_t(m_runIndex)])
            countFailedFlight(failureOf[size_t(m_runIndex)]);
        // The last flight's results and landings stay readable, as after a series on one thread.
        if (m_runIndex == count - 1 || flownBy[size_t(m_runIndex + 1)] < 0) {
            m_results = engine.m_results;
            m_flightSteps = engine.m_flightSteps;
            for (int k = 0; k < kMaxFlightBodies; ++k)
                m_landings[k] = engine.m_landings[k];
        }
        finishFlight(secondsOf[size_t(m_runIndex)], m_runIndex > announced);
    }
    for (const auto &engine : engines)
        noteResult(engine->m_runResult);
    return true;
}

// One flight

void ox6dof_Controller::flyFlight()
{
    if (!m_simulation)
        return;
    startFlight();
    m_flightSteps = 0;
    for (;;) {
        ++m_flightSteps;
        stepBodies();
        // A rocket at rest on the pad with its motors spent stays there: its flight ends now.
        if (restsOnPad())
            break;
        // The maxima take the instant the step's sample is written, after its events.
        if (isNominal() && m_bodyCount > 0)
            updateSummaryMaxima(false);
        reportCounters();
        writeSamplesIfDue();
        chooseTimeStep();
        advanceBodies();
        bool allLanded = true;
        for (int k = 0; k < m_bodyCount; ++k)
            allLanded = allLanded && m_bodies[k].body.state.landed;
        m_flightTimeS = m_pass.stepEndTimeS >= 0 ? m_pass.stepEndTimeS : m_flightTimeS + m_pass.dtS;
        const bool apogeeStop = (m_flightState & FlightFlag::Apogee)
                                && (m_binding.settings.calculationFlags & FlightCalculation::EndAtApogee);
        m_pass.keepFlying = m_pass.keepFlying && !m_summary.haveLanded && !m_summary.havePrang && !allLanded
                            && !apogeeStop;
        // A flight that ends with a landing ends at the touchdown, not at the end of its step.
        if (!m_pass.keepFlying && m_pass.landedAtS >= 0)
            m_flightTimeS = m_pass.landedAtS;
        if (m_pass.keepFlying && m_flightTimeS > kFlightTimeLimitS) {
            m_pass.keepFlying = false;
            endAtTimeLimit();
        }
        if (isNominal() && m_bodyCount > 0)
            updateSummaryMaxima(true);
        if (m_cancelled || !m_pass.keepFlying)
            break;
    }
    if (!(m_flightState & FlightFlag::GuideCleared))
        restOnPad();
    if (isNominal())
        finishNominalFlight();
}

void ox6dof_Controller::startFlight()
{
    const bool continued = isContinued();
    m_flightTimeS = continued && m_hasContinuation ? m_continuationTimeS : 0;
    for (LandingPoint &landing : m_landings)
        landing = LandingPoint();
    m_pass = FlightPass();
    m_pass.conditions = m_binding.conditions;
    if (m_runIndex > 0 && m_recorder) {
        for (int k = 0; k < m_bodyCount; ++k)
            m_recorder->perturbBody(*this, k, m_bodies[k]);
        m_recorder->perturbConditions(*this, m_pass.conditions);
    }
    m_pass.siteAir = siteAtmosphere(m_pass.conditions);
    m_pass.siteM = m_geodesy.positionFromGeodetic(m_pass.conditions.latitudeDeg, m_pass.conditions.longitudeDeg,
                                                  m_pass.conditions.landingAltitudeM);
    m_pass.siteUp = vectorNormalised(localUp(m_pass.siteM));

    m_deployedCount = 0;
    m_results = FlightResults();
    // No height yet: the first one taken is no top, whatever the ground (a zone above the pad).
    for (double &altitudeM : m_trackAltitudeM)
        altitudeM = -std::numeric_limits<double>::infinity();
    m_apogeeBodyAltitudeM = -std::numeric_limits<double>::infinity();
    if (continued) {
        // The parent has flown the guide and passed its apogee.
        m_flightState =
            FlightFlag::LiftedOff | FlightFlag::GuideCleared | FlightFlag::SustainerApogee | FlightFlag::Apogee;
        m_trackAltitudeM[int(ApogeeTrack::Sustainer)] = m_continuationAltitudeM;
        m_apogeeBodyAltitudeM = m_continuationAltitudeM;
    } else {
        m_flightState = 0;
    }

    StageBody &first = m_bodies[0];
    if (!continued) {
        placeOnGuide(first.body, guideAt(m_pass.conditions), m_pass.conditions, m_binding.settings.startRollRateDegS);
    }
    updateAtmosphere(first.body, m_pass.siteAir);
    first.active = true;
    first.startTimeS = m_flightTimeS;
    if (isNominal() && (m_binding.settings.calculationFlags & FlightCalculation::RecordSamples))
        markSampleDataComplete(false);
    emit simProgress(0);
}

void ox6dof_Controller::stepBodies()
{
    m_pass.stepBoundS = std::numeric_limits<double>::infinity();
    for (int k = 0; k < m_bodyCount; ++k) {
        StageBody &stage = m_bodies[k];
        if (!stage.active || stage.body.state.landed)
            continue;
        m_currentBody = k;
        dropPod(k);
        testBurnout(stage);
        if (testApogee(stage))
            emit simProgress(8);
        trackFlightMaxima(stage);
        if (!stage.body.state.separated && k < m_bodyCount - 1) {
            TriggerContext context = triggerContext();
            if (evaluateTrigger(stage, stage.stagingTrigger, context, TriggerMode::Staging))
                separate(k);
        }
        for (RecoveryDevice &device : stage.recoveryDevices)
            if (recoveryArmed(k, device)
                && evaluateTrigger(stage, device.trigger, triggerContext(), TriggerMode::Recovery))
                deploy(stage, device);
        updateGuide(stage);
        computeForces(k);
        // And again after the step's events: the instant a sample would hold.
        trackFlightMaxima(stage);
        ++stage.stepCount;
    }
}

void ox6dof_Controller::dropPod(int k)
{
    StageBody &stage = m_bodies[k];
    const double bodyTimeS = m_flightTimeS - stage.startTimeS;
    PodDrop *due = nullptr;
    for (int i = 0; i < stage.podDropCount && !due; ++i)
        if (!stage.podDrops[i].dropped && stage.podDrops[i].scheduledBodyTimeS <= bodyTimeS)
            due = &stage.podDrops[i];
    if (!due)
        return;
    due->dropped = true;

    auto *item = new CSimulationDroppedItem;
    item->setItemType(CSimulationDroppedItem::PodRelease);
    item->setPartSerialNo(due->podSerial);
    item->setStageTimeToEject(due->scheduledBodyTimeS);
    item->setDropTime(m_flightTimeS);
    // The pod's flight reads what this flight has written so far.
    if (isNominal() && m_recorder && (m_binding.settings.calculationFlags & FlightCalculation::RecordSamples))
        noteResult(m_recorder->writeSamples(*this, m_pass.conditions, true, true));
    // The simulation flies the pod on and keeps the item among its dropped items.
    m_simulation->releasePod(item);
    if (!m_simulation->dropItems().contains(item))
        m_simulation->dropItems().append(item);
    // The pod flew from copies of its parts: the design's mounts hold what they held.
    stage.body.state.massKg -= due->massKg;
    m_pass.forcesChangedAtS = m_flightTimeS;
}

void ox6dof_Controller::testBurnout(StageBody &stage)
{
    if (!isNominal() || m_summary.haveFinalBurnout || stage.stageIndex != kSustainerStage)
        return;
    const FlightBody &body = stage.body;
    // A released pod (a continued flight) burnt its motors while it flew with its parent: at their
    // burnout there, on the flight's clock.
    if (isContinued() && m_continuationBurnoutS >= 0) {
        if (m_continuationBurnoutS <= m_flightTimeS) {
            m_summary.timeToBurnoutS = m_continuationBurnoutS;
            m_summary.haveFinalBurnout = true;
        }
        return;
    }
    const bool fromIgnition = body.motorCount > 0 && !isContinued();
    const double burningS = fromIgnition ? m_flightTimeS - body.motors[0].ignitionTimeS : m_flightTimeS;
    if (burningS >= stage.burnTimeS) {
        m_summary.timeToBurnoutS = m_flightTimeS;
        m_summary.haveFinalBurnout = true;
    }
}

bool ox6dof_Controller::testApogee(StageBody &stage)
{
    const int guided = FlightFlag::LiftedOff | FlightFlag::GuideCleared;
    if ((m_flightState & guided) != guided)
        return false;
    const double heightM = altitudeOf(stage.body.state.positionM) - m_pass.conditions.landingAltitudeM;
    const int k = int(&stage - m_bodies);
    const bool atTop = m_pass.atApogee[k];
    m_pass.atApogee[k] = false;
    if (carriesSustainer(stage))
        testFlightApogee(stage, heightM, atTop);
    return testTrackApogee(stage, heightM, atTop);
}

// The first top of the body's track, which the apogee criterion of a trigger waits for; a spent
// stage's keeps its height. True for that first top.
bool ox6dof_Controller::testTrackApogee(const StageBody &stage, double heightM, bool atTop)
{
    const ApogeeTrack track = apogeeTrackOf(stage);
    const int bit = apogeeBit(track);
    double &previousM = m_trackAltitudeM[int(track)];
    const bool first = !(m_flightState & bit) && (previousM > heightM || atTop);
    previousM = heightM;
    if (!first)
        return false;
    m_flightState |= bit;
    if (isNominal() && track != ApogeeTrack::Sustainer)
        m_summary.apogeeAltitudeM[int(track)] = heightM;
    return true;
}

// The flight's apogee is the top of the body that carries the sustainer, in every stage layout: a
// later top replaces it when it is as high (a sustainer lit again as it falls), a lower one does not
// (a sustainer that leaves the stack after the stack's top).
void ox6dof_Controller::testFlightApogee(const StageBody &stage, double heightM, bool atTop)
{
    const bool top = (m_apogeeBodyAltitudeM > heightM || atTop)
                     && (!(m_flightState & FlightFlag::Apogee) || heightM >= m_results.apogeeAltitudeM);
    m_apogeeBodyAltitudeM = heightM;
    if (!top)
        return;
    m_flightState |= FlightFlag::Apogee;
    m_results.apogeeAltitudeM = heightM;
    m_results.timeToApogeeS = m_flightTimeS;
    if (!isNominal())
        return;
    const double rangeM = m_geodesy.rangeFromSite(stage.body, m_pass.conditions);
    m_summary.apogeeAltitudeM[int(ApogeeTrack::Sustainer)] = heightM;
    m_summary.reachedApogee = true;
    m_summary.timeToApogeeS = m_flightTimeS;
    // More than about 20 degrees off the vertical over the site.
    m_summary.weatherCocking = rangeM * 2.7474 > heightM ? 2 : 1;
}

bool ox6dof_Controller::topCounts(const StageBody &stage, double altitudeM) const
{
    if (!(m_flightState & apogeeBit(apogeeTrackOf(stage))))
        return true;
    return carriesSustainer(stage)
           && (!(m_flightState & FlightFlag::Apogee)
               || altitudeM - m_pass.conditions.landingAltitudeM > m_results.apogeeAltitudeM + kHigherTopM);
}

void ox6dof_Controller::trackFlightMaxima(const StageBody &stage)
{
    // Maxima count from lift-off: on the pad the rocket rests.
    if (stage.body.state.separated || !(m_flightState & FlightFlag::LiftedOff))
        return;
    const FlightBodyState &s = stage.body.state;
    m_results.maxAccelerationMs2 = std::max(m_results.maxAccelerationMs2, vectorLength(s.accelerationMs2));
    m_results.maxVelocityMs = std::max(m_results.maxVelocityMs, vectorLength(s.velocityMs));
}

void ox6dof_Controller::separate(int k)
{
    StageBody &lower = m_bodies[k];
    StageBody &upper = m_bodies[k + 1];
    const bool onGuide = !(m_flightState & FlightFlag::GuideCleared);
    const GuideGeometry guide = guideOf(lower, m_flightTimeS);
    const bool spentOnPad = onGuide && isOnPad(lower.body, guide, m_pass.conditions)
                            && motorsBurntOut(lower.body, m_flightTimeS);
    separateBodies(lower, upper, m_flightTimeS);
    m_pass.forcesChangedAtS = m_flightTimeS;
    if (onGuide) {
        // The stage stood on the stack: on the guide, it rests where it stood while the stack rests.
        upper.guideRestM =
            lower.guideRestM + vectorDot(upper.body.state.positionM - lower.body.state.positionM, guide.direction);
    }
    if (spentOnPad) {
        // A stage spent on the pad stays there.
        FlightBodyState &s = lower.body.state;
        s.landed = true;
        zeroRates(s);
        lower.touchdownTimeS = m_flightTimeS;
        LandingPoint &standing = m_landings[k];
        standing.landed = true;
        standing.latitudeDeg = latitudeOf(s.positionM);
        standing.longitudeDeg = longitudeOf(s.positionM);
        standing.distanceM = m_geodesy.rangeFromSite(lower.body, m_pass.conditions);
        standing.bearingDeg = m_geodesy.bearingFromSite(lower.body, m_pass.conditions);
    }
    m_pass.lastOutputTimeS = -1;
    m_pass.lastEventTimeS = m_flightTimeS;
}

bool ox6dof_Controller::recoveryArmed(int k, const RecoveryDevice &device) const
{
    const int flags = m_binding.settings.calculationFlags;
    if (flags & FlightCalculation::NoDeployment)
        return false;
    if ((flags & FlightCalculation::NoLastBodyDeployment) && k + 1 == m_bodyCount)
        return false;
    // Nothing deploys on the pad or on the guide.
    if (!(m_flightState & FlightFlag::GuideCleared))
        return false;
    return !device.deployed && opensADevice(device);
}

void ox6dof_Controller::deploy(StageBody &stage, RecoveryDevice &device)
{
    const FlightBodyState &s = stage.body.state;
    const double airspeedMs = vectorLength(s.velocityMs - windAt(s.positionM, m_pass.conditions));
    deployRecoveryDevice(stage, device, m_flightTimeS, airspeedMs);
    if (++m_deployedCount >= m_bodyCount)
        m_flightState |= FlightFlag::AllDeployed;
    markEventsDeployed(device, airspeedMs, stage);

    m_pass.lastOutputTimeS = -1;
    m_pass.lastEventTimeS = m_flightTimeS;
    m_pass.forcesChangedAtS = m_flightTimeS;
    if (stage.stageIndex == kSustainerStage
        && (m_binding.settings.calculationFlags & FlightCalculation::EndAtSustainerDeployment))
        m_pass.keepFlying = false;
    if (isNominal()) {
        int deployed = 0;
        for (const RecoveryDevice &other : stage.recoveryDevices)
            deployed += other.deployed ? 1 : 0;
        if (deployed == 1)
            m_summary.timeToEjectS = m_flightTimeS;
    }
}

void ox6dof_Controller::markEventsDeployed(const RecoveryDevice &device, double airspeedMs, const StageBody &stage)
{
    if (!isNominal())
        return;
    const double altitudeM = altitudeOf(stage.body.state.positionM) - m_pass.conditions.landingAltitudeM;
    const double rangeM = m_geodesy.rangeFromSite(stage.body, m_pass.conditions);
    const int serial = device.partSerial;
    const int type = device.partType;
    const double timeS = m_flightTimeS;
    writeIntoModel([=] {
        for (CSimulationEvent *event : qAsConst(m_simulation->simulationEvents())) {
            if (event->partSerialNo() != serial)
                continue;
            event->markDeployed(timeS, airspeedMs, altitudeM, rangeM);
            if (type != 0)
                event->setDeviceId(type);
        }
    });
}

// The forces and rates at the start of the step: the first stage of the step, and what the step
// length is chosen from.
void ox6dof_Controller::computeForces(int k)
{
    StageBody &stage = m_bodies[k];
    FlightBody &body = stage.body;
    double guidedThrustN = -1;
    const Airflow flow = computeForcesAt(stage, m_flightTimeS, &guidedThrustN);
    m_pass.startFlow[k] = flow;
    if (guidedThrustN >= 0 && isNominal() && !m_summary.offLaunchGuide)
        m_summary.thrustToWeightRatioAtLaunchGuideEnd = guidedThrustN / (body.state.massKg * kGuideWeightPerKg);

    // A fixed step is cut into parts by the rates of the body; the adaptive one is chosen from them.
    if (m_binding.settings.sampleIntervalS > 0) {
        m_pass.startRotation[k] = rotationRatesOf(body, flow, m_flightState);
        m_pass.startRates[k] = motionRatesOf(body, flow, m_pass.startRotation[k].rollDampingPerS,
                                             m_pass.startRotation[k].ownDamping());
        m_pass.firstPart[k] = firstPartOf(k);
    } else {
        const RotationRates rotation = rotationRatesOf(body, flow, m_flightState);
        m_pass.startRotation[k] = rotation;
        m_pass.startRates[k] = motionRatesOf(body, flow, rotation.rollDampingPerS, rotation.ownDamping());
        // A step right after an event changed the forces gives no error estimate.
        const bool estimated = m_pass.advancedLastStep[k] && m_pass.lastEventTimeS < m_flightTimeS;
        m_pass.stepBoundS =
            std::min(m_pass.stepBoundS, stepBoundS(body, flow, rotation, m_pass.startRates[k],
                                                   estimated ? m_pass.dtS : 0, m_binding.settings.stepTolerance));
    }
    const MotionRates &rates = m_pass.startRates[k];
    body.state.accelerationMs2 = rates.accelerationMs2;
    body.state.angularAccelerationRadS2 = rates.angularAccelerationRadS2;
}

// The first part of body k's fixed step is as long as the error of the last part of its step before
// allows, as the adaptive step is chosen; after a change of the forces, which leaves no estimate of
// it, the part is that of the first step after an event.
PartLength ox6dof_Controller::firstPartOf(int k) const
{
    const FlightBodyState &s = m_bodies[k].body.state;
    if (!m_pass.advancedLastStep[k] || !(m_pass.forcesChangedAtS < m_flightTimeS))
        return {StepLength::firstAfterEventS, PartLimit::Drag};
    PartLength part = errorBound(lastStageRates(s), m_pass.startRates[k], s.axisDirection, m_pass.lastPartS[k],
                                 m_binding.settings.stepTolerance);
    part.seconds = std::max(part.seconds, StepLength::minimumS);
    return part;
}

Airflow ox6dof_Controller::computeForcesAt(StageBody &stage, double flightTimeS, double *guidedThrustN,
                                           double dragTravelM)
{
    FlightBody &body = stage.body;
    const LaunchConditions &conditions = m_pass.conditions;
    updateAtmosphere(body, m_pass.siteAir);
    const Airflow flow = airflowAt(body, conditions);
    computeGravityForce(body);
    computeThrust(body, flightTimeS);
    computeNormalForce(body, flow, m_flightState);
    gateNormalForce(body, m_flightState);
    computeCantForcing(body, flow);
    computeDrag(body, flow, m_flightState);
    if (body.state.separated || (m_flightState & FlightFlag::GuideCleared))
        return flow;
    const GuideGeometry guide = guideOf(stage, flightTimeS);
    const double travelledM = travelAlongGuideM(guide, body.state.positionM);
    const double thrustN = applyGuidedForces(body, guide, conditions, travelledM,
                                             std::isnan(dragTravelM) ? travelledM : dragTravelM);
    if (guidedThrustN)
        *guidedThrustN = thrustN;
    return flow;
}

// Lift-off and the end of the guide, before the forces of the step are computed.
void ox6dof_Controller::updateGuide(StageBody &stage)
{
    FlightBody &body = stage.body;
    if (body.state.separated || (m_flightState & FlightFlag::GuideCleared))
        return;
    const LaunchConditions &conditions = m_pass.conditions;
    const GuideGeometry guide = guideOf(stage, m_flightTimeS);
    stopOnPad(body, guide, conditions);
    const double travelledM = travelAlongGuideM(guide, body.state.positionM);
    if (travelledM > 0) {
        if (isNominal() && !m_summary.haveLiftoff) {
            m_summary.haveLiftoff = true;
            emit simProgress(2);
        }
        m_flightState |= FlightFlag::LiftedOff;
    } else {
        // Resting on its pad: the guide's time counts from here, after a hop too.
        m_pass.restedUntilS = m_flightTimeS;
    }
    if (isHeldByGuide(travelledM, conditions.guideLengthM, m_flightTimeS - m_pass.restedUntilS))
        return;
    if (!(m_flightState & FlightFlag::LiftedOff))
        return;
    if (isNominal() && !m_summary.offLaunchGuide) {
        const double speedMs = vectorLength(body.state.velocityMs);
        const double safeMs = m_binding.settings.minimumStableVelocityMs;
        m_summary.offLaunchGuide = true;
        m_summary.velocityAtLaunchGuideEndMs = speedMs;
        m_summary.timeToFreeFlightS = m_flightTimeS;
        qDebug().nospace() << "m_fVelocityOffGuideSafe " << speedMs << " >= " << safeMs;
        m_summary.velocityGuideSafe = speedMs >= safeMs ? 1 : -1;
        emit simProgress(4);
    }
    m_flightState |= FlightFlag::GuideCleared;
    m_pass.forcesChangedAtS = m_flightTimeS;
}

void ox6dof_Controller::reportCounters()
{
    for (int k = 0; k < m_bodyCount; ++k) {
        const StageBody &stage = m_bodies[k];
        if (!stage.active || stage.body.state.separated)
            continue;
        const double wholeS = std::floor(m_flightTimeS);
        if (wholeS - m_pass.lastCounterTimeS >= 2) {
            const FlightBody &body = stage.body;
            emit simProgressCounters(m_flightTimeS, vectorLength(body.state.velocityMs),
                                     altitudeOf(body.state.positionM) - m_pass.conditions.landingAltitudeM,
                                     m_geodesy.rangeFromSite(body, m_pass.conditions));
            m_pass.lastCounterTimeS = wholeS;
        }
        return;
    }
}

void ox6dof_Controller::writeSamplesIfDue()
{
    if (!isNominal())
        return;
    const double t = m_flightTimeS;
    const double sinceS = t - m_pass.lastOutputTimeS;
    const bool due = m_binding.settings.outputAtMaxRes || std::floor(t) != std::floor(m_pass.lastOutputTimeS)
                     || (t < 100 && sinceS >= 0.5) || (t < 10 && sinceS >= 0.2) || (t < 1 && sinceS >= 0.1);
    if (!due)
        return;
    if (m_recorder && (m_binding.settings.calculationFlags & FlightCalculation::RecordSamples))
        noteResult(m_recorder->writeSamples(*this, m_pass.conditions, false, false));
    m_pass.lastOutputTimeS = t;
}

void ox6dof_Controller::chooseTimeStep()
{
    m_pass.stepEndTimeS = -1;
    bool flying = false;
    for (int k = 0; k < m_bodyCount; ++k)
        flying = flying || (m_bodies[k].active && !m_bodies[k].body.state.landed);
    if (!flying)
        return;
    double dtS = m_binding.settings.sampleIntervalS > 0
                     ? m_binding.settings.sampleIntervalS
                     : adaptiveStepS(m_flightTimeS - m_pass.lastEventTimeS, m_pass.stepBoundS);
    const double guideS = guideChangeStepS();
    if (guideS < dtS)
        dtS = guideS;
    const double scheduledS = nextScheduledTimeS();
    if (scheduledS - m_flightTimeS <= dtS) {
        dtS = scheduledS - m_flightTimeS;
        m_pass.stepEndTimeS = scheduledS;
    }
    if (m_binding.settings.sampleIntervalS > 0) {
        const double liftOffS = liftOffWithinS(dtS);
        if (liftOffS < dtS) {
            dtS = liftOffS;
            m_pass.stepEndTimeS = m_flightTimeS + liftOffS;
        }
    }
    m_pass.dtS = dtS;
}

// The thrust along the guide less the weight along it (N) of a body at rest at a flight time.
double ox6dof_Controller::liftN(const StageBody &stage, double flightTimeS) const
{
    FlightBody body = stage.body;
    computeThrust(body, flightTimeS);
    Vector3 thrustN;
    for (int i = 0; i < body.motorCount; ++i)
        thrustN += body.motors[i].thrustN;
    const double weightN = body.state.massKg * UnitConstant::standardGravity
                           * std::cos(m_pass.conditions.guideElevationDeg * KernelConst::degToRad);
    return vectorDot(thrustN, vectorNormalised(body.state.axisDirection)) - weightN;
}

// How far into a step of dtS (s) the thrust lifts the rocket resting on its pad: the force on it
// turns at once from held to free there, which no part of a step that holds the moment follows.
// The thrust changes linearly within a step (each point of a curve ends one); dtS when the rocket
// is not resting or the thrust does not lift it within the step.
double ox6dof_Controller::liftOffWithinS(double dtS)
{
    const int k = guidedBody();
    if (k < 0 || !(dtS > 0))
        return dtS;
    const StageBody &stage = m_bodies[k];
    if (!isOnPad(stage.body, guideOf(stage, m_flightTimeS), m_pass.conditions))
        return dtS;
    const double nowN = liftN(stage, m_flightTimeS);
    const double endN = liftN(stage, m_flightTimeS + dtS);
    if (nowN > 0 || !(endN > 0))
        return dtS;
    return std::min(dtS, dtS * -nowN / (endN - nowN) + kEventTimeMarginS);
}

// The step that ends where the guide's hold on the rocket changes, from the travel, speed and
// acceleration along it: ahead, its first centimetre and its end; behind, for a rocket that comes
// back down the guide, the first centimetre and the pad, which stops it (a rocket that rises on
// part of its thrust and settles back). +infinity off the guide.
double ox6dof_Controller::guideChangeStepS()
{
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    const int k = guidedBody();
    if (k < 0)
        return unbounded;
    const StageBody &stage = m_bodies[k];
    const FlightBodyState &s = stage.body.state;
    const GuideGeometry guide = guideOf(stage, m_flightTimeS);
    const double travelledM = travelAlongGuideM(guide, s.positionM);
    const double speedMs = vectorDot(s.velocityMs, guide.direction);
    const double accelerationMs2 = vectorDot(s.accelerationMs2, guide.direction);
    const double aheadM = nextGuideChangeM(travelledM, m_pass.conditions.guideLengthM) + kGuideOvershootM - travelledM;
    const double behindM = travelledM - lastGuideChangeM(travelledM) + kGuideOvershootM;
    const double stepS = std::min(timeToTravelS(aheadM, speedMs, accelerationMs2),
                                  timeToTravelS(behindM, -speedMs, -accelerationMs2));
    return stepS < unbounded ? std::max(stepS, StepLength::minimumS) : unbounded;
}

// The next flight time at which something is due: a point of a thrust curve, the burnout, a part
// drop, a time criterion of a staging or recovery trigger, the guide's time limit once the rocket
// has moved. Each lies a hair past its moment, so that the criteria that compare "later than" pass
// there.
double ox6dof_Controller::nextScheduledTimeS() const
{
    const double nowS = m_flightTimeS;
    double nextS = std::numeric_limits<double>::infinity();
    const auto consider = [&nextS, nowS](double atS) {
        atS += kEventTimeMarginS;
        if (atS > nowS + kEventTimeMarginS && atS < nextS)
            nextS = atS;
    };
    const auto considerTrigger = [&consider](const StageBody &stage, const EventTrigger &trigger) {
        const int i = trigger.index;
        if (i < 0 || i >= EventTrigger::CriterionCount || trigger.comparisons[i] != '>')
            return;
        const double threshold = trigger.thresholds[i];
        switch (trigger.kinds[i]) {
        case 'T':
            consider(threshold);
            break;
        case 'I':
            consider(stage.startTimeS + threshold);
            break;
        case 'S':
            if (stage.body.state.separated)
                consider(stage.separationTimeS + threshold);
            break;
        default:
            break;
        }
    };
    for (int k = 0; k < m_bodyCount; ++k) {
        const StageBody &stage = m_bodies[k];
        const FlightBody &body = stage.body;
        if (!stage.active || body.state.landed)
            continue;
        for (int i = 0; i < body.motorCount; ++i) {
            const FlightMotor &motor = body.motors[i];
            const double firedS = motor.ignitionTimeS + motor.ignitionDelayS;
            consider(firedS);
            if (motor.curve)
                for (double pointS : motor.curve->timeS)
                    consider(firedS + pointS);
        }
        if (stage.stageIndex == kSustainerStage && body.motorCount > 0 && !isContinued())
            consider(body.motors[0].ignitionTimeS + stage.burnTimeS);
        for (int i = 0; i < stage.podDropCount; ++i)
            if (!stage.podDrops[i].dropped)
                consider(stage.startTimeS + stage.podDrops[i].scheduledBodyTimeS);
        if (!body.state.separated && k < m_bodyCount - 1)
            considerTrigger(stage, stage.stagingTrigger);
        for (const RecoveryDevice &device : stage.recoveryDevices)
            if (!device.deployed && opensADevice(device))
                considerTrigger(stage, device.trigger);
    }
    if ((m_flightState & FlightFlag::LiftedOff) && !(m_flightState & FlightFlag::GuideCleared))
        consider(m_pass.restedUntilS + guideTimeLimitS());
    consider(kFlightTimeLimitS);
    return nextS;
}

// The forces at the inner stages of a body's step, through the same kernel calls as at its start.
// A step on the guide holds whether the drag acts as at its start: the step that ends at the first
// centimetre takes no drag from its last stage there.
class ox6dof_Controller::StageEvaluation : public StageForces
{
public:
    StageEvaluation(ox6dof_Controller &engine, StageBody &stage, double dragTravelM, const Airflow &startFlow)
        : m_engine(engine)
        , m_stage(stage)
        , m_dragTravelM(dragTravelM)
        , m_startFlow(startFlow)
    {
    }
    Airflow evaluate(FlightBody &, const LaunchConditions &, double offsetS) const override
    {
        return m_engine.computeForcesAt(m_stage, m_engine.m_flightTimeS + offsetS, nullptr, m_dragTravelM);
    }
    Airflow startFlow(const FlightBody &, const LaunchConditions &) const override { return m_startFlow; }

private:
    ox6dof_Controller &m_engine;
    StageBody &m_stage;
    double m_dragTravelM;
    Airflow m_startFlow;
};

// The events within the parts of a body's fixed step.
class ox6dof_Controller::PartEvents : public PartWatch
{
public:
    PartEvents(ox6dof_Controller &engine, int k)
        : m_engine(engine)
        , m_k(k)
    {
    }
    bool eventWithin(FlightBody &body, const FlightBodyState &partStart, double hS) const override
    {
        return m_engine.partHoldsEvent(m_k, body, partStart, hS);
    }

private:
    ox6dof_Controller &m_engine;
    int m_k;
};

void ox6dof_Controller::flyStep(StepResult (&results)[kMaxFlightBodies])
{
    const bool fixed = m_binding.settings.sampleIntervalS > 0;
    for (int k = 0; k < m_bodyCount; ++k) {
        StageBody &stage = m_bodies[k];
        results[k] = StepResult();
        m_pass.advancedLastStep[k] = false;
        // A body that is not active carries no forces: it stays as bound until it separates.
        if (!stage.active || stage.body.state.landed)
            continue;
        m_currentBody = k;
        const bool guided = !stage.body.state.separated && !(m_flightState & FlightFlag::GuideCleared);
        const double dragTravelM = guided
                                       ? travelAlongGuideM(guideOf(stage, m_flightTimeS), stage.body.state.positionM)
                                       : std::numeric_limits<double>::quiet_NaN();
        const StageEvaluation forces(*this, stage, dragTravelM, m_pass.startFlow[k]);
        const FixedStepParts fixedParts(m_flightState, m_pass.startRotation[k], m_pass.firstPart[k],
                                        m_binding.settings.stepTolerance);
        const DragParts adaptiveParts;
        const StepParts &parts = fixed ? static_cast<const StepParts &>(fixedParts) : adaptiveParts;
        const PartEvents watch(*this, k);
        // The adaptive step damps its roll at the most the step can meet: it grows with the airspeed.
        MotionRates startRates = m_pass.startRates[k];
        if (!fixed)
            startRates.rollDampingPerS = rollDampingOverStepPerS(stage.body, m_pass.startFlow[k].airspeedMs,
                                                                 m_pass.startRotation[k], m_pass.dtS);
        results[k] = advanceBody(stage.body, m_pass.conditions, m_flightState, m_pass.dtS, forces, &startRates, parts,
                                 fixed && m_pass.watchParts ? &watch : nullptr);
        m_pass.advancedLastStep[k] = results[k].outcome == StepOutcome::Flying;
        m_pass.lastPartS[k] = results[k].lastPartS;
        // The air at the end of the step, where its triggers are tested.
        updateAtmosphere(stage.body, m_pass.siteAir);
    }
}

// The first point of the step at which a body reaches a top that counts (the first of its track, or
// one that may be the flight's apogee), the end of the guide, or the top or foot of a climb up the
// guide that falls back (0 … 1), found on the cubic through the start and end of the step; 1 when
// none does.
double ox6dof_Controller::eventFractionOfStep(const BodyCheckpoint (&start)[kMaxFlightBodies])
{
    double fraction = 1;
    for (int k = 0; k < m_bodyCount; ++k) {
        const StageBody &stage = m_bodies[k];
        const FlightBodyState &s0 = start[k].state;
        const FlightBodyState &s1 = stage.body.state;
        if (!stage.active || s1.landed || s0.landed)
            continue;
        fraction = std::min(fraction, eventFractionOfSpan(k, s0, start[k].vertical, s1, m_pass.dtS));
    }
    return fraction;
}

ox6dof_Controller::Vertical ox6dof_Controller::Vertical::at(const Vector3 &positionM)
{
    return {altitudeOf(positionM), vectorNormalised(localUp(positionM))};
}

double ox6dof_Controller::eventFractionOfSpan(int k, const FlightBodyState &s0, const Vertical &vertical0,
                                              const FlightBodyState &s1, double hS)
{
    double fraction = 1;
    const StageBody &stage = m_bodies[k];
    const int guided = FlightFlag::LiftedOff | FlightFlag::GuideCleared;
    if ((m_flightState & guided) == guided) {
        const Vector3 up1 = vectorNormalised(localUp(s1.positionM));
        const HermiteSpan height{vertical0.altitudeM, altitudeOf(s1.positionM), vectorDot(s0.velocityMs, vertical0.up),
                                 vectorDot(s1.velocityMs, up1), hS};
        const double peak = height.fractionOfPeak();
        if (peak > 0 && peak < fraction && topCounts(stage, height.valueAt(peak)))
            fraction = peak;
    }
    if (!s1.separated && !(m_flightState & FlightFlag::GuideCleared)) {
        const GuideGeometry guide = guideOf(stage, m_flightTimeS);
        const double travelledM = travelAlongGuideM(guide, s0.positionM);
        const HermiteSpan travel{travelledM, travelAlongGuideM(guide, s1.positionM),
                                 vectorDot(s0.velocityMs, guide.direction), vectorDot(s1.velocityMs, guide.direction),
                                 hS};
        const double endM = nextGuideChangeM(travelledM, m_pass.conditions.guideLengthM) + kGuideOvershootM;
        const HermiteSpan back{-travel.startValue, -travel.endValue, -travel.startRate, -travel.endRate, hS};
        const double reached = back.fractionWhereFallsTo(-endM);
        if (reached > 0 && reached < fraction)
            fraction = reached;
        // The top of a climb that falls back, and the pad, which stops the fall.
        const double top = travel.fractionOfPeak();
        if (top > 0 && top < fraction)
            fraction = top;
        const double fallen = travel.fractionWhereFallsTo(-kGuideOvershootM);
        if (fallen > 0 && fallen < fraction)
            fraction = fallen;
    }
    return fraction;
}

bool ox6dof_Controller::partHoldsEvent(int k, FlightBody &body, const FlightBodyState &partStart, double hS)
{
    const FlightBodyState &s = body.state;
    if (eventFractionOfSpan(k, partStart, Vertical::at(partStart.positionM), s, hS) < 1 - kEventFractionMargin)
        return true;
    const int guided = FlightFlag::LiftedOff | FlightFlag::GuideCleared;
    const bool groundCounts = s.carriedDown || s.separated || (m_flightState & guided) == guided;
    const double groundM = m_pass.conditions.landingAltitudeM;
    if (groundCounts && altitudeOf(s.positionM) < groundM && groundFractionOfSpan(partStart, s, hS, groundM) >= 0)
        return true;
    // The criteria on the air read the air at the part's end.
    updateAtmosphere(body, m_pass.siteAir);
    const StageBody &stage = m_bodies[k];
    const TriggerContext context = triggerContext();
    const auto passes = [&](const EventTrigger &trigger) {
        double margin = 0;
        return stateCriterionMargin(stage, trigger, context, margin) && margin > 0;
    };
    if (!s.separated && k < m_bodyCount - 1 && passes(stage.stagingTrigger))
        return true;
    for (const RecoveryDevice &device : stage.recoveryDevices)
        if (recoveryArmed(k, device) && passes(device.trigger))
            return true;
    return false;
}

// The state criteria that the triggers of the flying bodies wait for and that pass at the end of the
// step (a body that landed in it is left out); their number.
int ox6dof_Controller::criteriaPassedInStep(WatchedCriterion (&passed)[kWatchedCriteria])
{
    int count = 0;
    const TriggerContext context = triggerContext();
    const auto watch = [&](const StageBody &stage, const EventTrigger &trigger) {
        double margin = 0;
        if (count < kWatchedCriteria && stateCriterionMargin(stage, trigger, context, margin) && margin > 0)
            passed[count++] = {&stage, &trigger};
    };
    for (int k = 0; k < m_bodyCount; ++k) {
        const StageBody &stage = m_bodies[k];
        if (!stage.active || stage.body.state.landed || m_stepStart[k].state.landed)
            continue;
        if (!stage.body.state.separated && k < m_bodyCount - 1)
            watch(stage, stage.stagingTrigger);
        for (const RecoveryDevice &device : stage.recoveryDevices)
            if (recoveryArmed(k, device))
                watch(stage, device.trigger);
    }
    return count;
}

// The largest margin of the criteria on the bodies' present states: above 0 once any has passed.
double ox6dof_Controller::largestMargin(const WatchedCriterion *criteria, int count)
{
    const TriggerContext context = triggerContext();
    double largest = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        double margin = 0;
        if (stateCriterionMargin(*criteria[i].stage, *criteria[i].trigger, context, margin))
            largest = std::max(largest, margin);
    }
    return largest;
}

// A step in which a state criterion of a staging or recovery trigger passes is flown again to where
// the first of them passes, found by regula falsi (Illinois) on the step's length, each trial flown
// from the step's start; the step ends just past it. False when no criterion passed in the step.
bool ox6dof_Controller::flyToTriggerCrossing(StepResult (&results)[kMaxFlightBodies])
{
    WatchedCriterion passed[kWatchedCriteria];
    const int count = criteriaPassedInStep(passed);
    if (count == 0)
        return false;
    const double fullS = m_pass.dtS;
    double passS = fullS;
    double passMargin = largestMargin(passed, count);
    double waitS = 0;
    double waitMargin = 0;
    {
        // The margins at the start, on the start's states.
        FlightBodyState ends[kMaxFlightBodies];
        for (int k = 0; k < m_bodyCount; ++k) {
            ends[k] = m_bodies[k].body.state;
            m_bodies[k].body.state = m_stepStart[k].state;
        }
        waitMargin = std::min(largestMargin(passed, count), 0.0);
        for (int k = 0; k < m_bodyCount; ++k)
            m_bodies[k].body.state = ends[k];
    }
    int sameSide = 0;
    for (int i = 0; i < kCrossingIterations && passS - waitS > kCrossingToleranceS; ++i) {
        double trialS = waitS + (passS - waitS) * waitMargin / (waitMargin - passMargin);
        // Within the bracket, off its ends.
        const double edgeS = 0.01 * (passS - waitS);
        trialS = std::min(std::max(trialS, waitS + edgeS), passS - edgeS);
        flyStepAgain(trialS, results);
        const double margin = largestMargin(passed, count);
        if (margin > 0) {
            passS = trialS;
            passMargin = margin;
            waitMargin *= sameSide > 0 ? 0.5 : 1;
            sameSide = std::max(sameSide, 0) + 1;
        } else {
            waitS = trialS;
            waitMargin = margin;
            passMargin *= sameSide < 0 ? 0.5 : 1;
            sameSide = std::min(sameSide, 0) - 1;
        }
    }
    passS = std::max(passS, std::min(kMinEventStepS, fullS));
    if (m_pass.dtS != passS)
        flyStepAgain(passS, results);
    return passS < fullS;
}

void ox6dof_Controller::saveStepStart()
{
    for (int k = 0; k < m_bodyCount; ++k) {
        const FlightBody &body = m_bodies[k].body;
        BodyCheckpoint &start = m_stepStart[k];
        start.state = body.state;
        std::copy(body.motors, body.motors + body.motorCount, start.motors);
        start.vertical = Vertical::at(body.state.positionM);
        start.verticalSpeedMs = vectorDot(body.state.velocityMs, start.vertical.up);
    }
}

// Flies the step again from its start, dtS long.
void ox6dof_Controller::flyStepAgain(double dtS, StepResult (&results)[kMaxFlightBodies])
{
    for (int k = 0; k < m_bodyCount; ++k) {
        FlightBody &body = m_bodies[k].body;
        body.state = m_stepStart[k].state;
        std::copy(m_stepStart[k].motors, m_stepStart[k].motors + body.motorCount, body.motors);
    }
    m_pass.dtS = dtS;
    m_pass.stepEndTimeS = -1;
    flyStep(results);
}

// A step that passes the top of a track, the end of the guide or the pad is flown again up to it; so
// is one in which a state criterion of a trigger passes.
void ox6dof_Controller::flyUpToEvents(StepResult (&results)[kMaxFlightBodies])
{
    const double fraction = eventFractionOfStep(m_stepStart);
    bool shortened = fraction < 1 - kEventFractionMargin && fraction * m_pass.dtS > kMinEventStepS;
    if (shortened)
        flyStepAgain(m_pass.dtS * fraction, results);
    shortened = flyToTriggerCrossing(results) || shortened;
    if (!shortened)
        return;
    const int guided = FlightFlag::LiftedOff | FlightFlag::GuideCleared;
    for (int k = 0; k < m_bodyCount; ++k) {
        const FlightBodyState &s = m_bodies[k].body.state;
        m_pass.atApogee[k] = (m_flightState & guided) == guided && m_bodies[k].active && !s.landed
                             && m_stepStart[k].verticalSpeedMs > 0
                             && vectorDot(s.velocityMs, vectorNormalised(localUp(s.positionM))) <= kApogeeSpeedMs;
    }
}

// A fixed step whose parts hold an event ends where a body's first such part begins, or at that
// part's end when it is the body's first: the event then lies on one part of the step, where it is
// found as on an adaptive step. Every body is flown again to the shortest such end.
void ox6dof_Controller::flyToFirstPartEvent(StepResult (&results)[kMaxFlightBodies])
{
    constexpr int kMostCuts = 8;
    for (int i = 0; i < kMostCuts; ++i) {
        double shortestS = m_pass.dtS;
        for (const StepResult &result : results)
            if (result.flownS > 0)
                shortestS = std::min(shortestS, result.flownS);
        if (!(shortestS < m_pass.dtS))
            return;
        flyStepAgain(shortestS, results);
    }
}

void ox6dof_Controller::advanceBodies()
{
    m_pass.landedAtS = -1;
    saveStepStart();
    StepResult results[kMaxFlightBodies];
    m_pass.watchParts = true;
    flyStep(results);
    // A step that could not be flown ends the flight where the step began.
    const auto allFlown = [&results] {
        bool flown = true;
        for (const StepResult &result : results)
            flown = flown && (result.outcome == StepOutcome::Flying || result.outcome == StepOutcome::Landed);
        return flown;
    };
    if (allFlown())
        flyToFirstPartEvent(results);
    m_pass.watchParts = false;
    if (allFlown())
        flyUpToEvents(results);

    for (int k = 0; k < m_bodyCount; ++k) {
        StageBody &stage = m_bodies[k];
        FlightBodyState &s = stage.body.state;
        if (k >= 1 && !stage.active && !s.landed) {
            const StageBody &carrier = m_bodies[k - 1];
            if (carrier.body.state.landed && !carrier.body.state.separated) {
                // The stack came down with this stage aboard: it lands where the stack did.
                s.carriedDown = true;
                stage.touchdownTimeS = carrier.touchdownTimeS;
                s.positionM = carrier.body.state.positionM;
                s.landed = true;
                m_landings[k] = m_landings[k - 1];
                emit simProgress(32);
                continue;
            }
        }
        switch (results[k].outcome) {
        case StepOutcome::Flying:
            break;
        case StepOutcome::Landed:
            m_currentBody = k;
            land(k, results[k].touchdownVelocityMs, m_flightTimeS + results[k].touchdownFraction * m_pass.dtS,
                 results[k].touchdownAtTop);
            break;
        case StepOutcome::MassExhausted:
            failFlight(stage, FailedFlight::RanOutOfMass);
            break;
        case StepOutcome::DragOutpacesStep:
            failFlight(stage, FailedFlight::StepTooLongForDrag);
            break;
        case StepOutcome::RotationOutpacesStep:
            failFlight(stage, FailedFlight::StepTooLongForRotation);
            break;
        case StepOutcome::EnergyGained:
            failFlight(stage, FailedFlight::GainedEnergy);
            break;
        }
    }
}

void ox6dof_Controller::land(int k, const Vector3 &touchdownVelocityMs, double timeS, bool atTop)
{
    StageBody &stage = m_bodies[k];
    const FlightBody &body = stage.body;
    const LaunchConditions &conditions = m_pass.conditions;
    stage.touchdownTimeS = timeS;
    LandingPoint &landing = m_landings[k];
    landing.landed = true;
    landing.latitudeDeg = latitudeOf(body.state.positionM);
    landing.longitudeDeg = longitudeOf(body.state.positionM);
    landing.distanceM = m_geodesy.rangeFromSite(body, conditions);
    landing.bearingDeg = m_geodesy.bearingFromSite(body, conditions);
    if (!body.state.separated) {
        const double speedMs = vectorLength(touchdownVelocityMs);
        m_results.rocketLanded = true;
        m_results.landingVelocityMs = speedMs;
        // The step zeroed the rates it landed with: the touchdown counts among the maxima as it was.
        m_results.maxVelocityMs = std::max(m_results.maxVelocityMs, speedMs);
        if (isNominal()) {
            noteTouchdownMaxima(body.state.positionM, touchdownVelocityMs, timeS);
            m_summary.rangeAtLandingM = landing.distanceM;
            m_summary.directionAtLandingRad = landing.bearingDeg * UnitConstant::degreesToRadians;
            m_summary.velocityAtLandingMs = speedMs;
            m_summary.xVelocityAtLandingMs = touchdownVelocityMs.x;
            m_summary.yVelocityAtLandingMs = touchdownVelocityMs.y;
            m_summary.zVelocityAtLandingMs = touchdownVelocityMs.z;
            m_summary.timeToLandingS = timeS;
            m_summary.haveLanded = body.state.recoveryDeployed;
            m_summary.havePrang = !body.state.recoveryDeployed;
        }
    }
    // The signal reads the clock at the touchdown; a body that turned down short of its zone ends
    // its flight at its top, which is its apogee.
    const double stepStartS = m_flightTimeS;
    m_flightTimeS = timeS;
    if (atTop) {
        m_pass.atApogee[k] = true;
        if (testApogee(stage))
            emit simProgress(8);
    }
    emit simProgress(32);
    m_flightTimeS = stepStartS;
    m_pass.landedAtS = std::max(m_pass.landedAtS, timeS);
}

// A rocket that has not left the guide comes to rest on the pad for good once every lit motor has
// burnt out and no separation waits for a time still to come (one that waits for the rocket to
// climb never comes): it stays there, set down on the pad.
bool ox6dof_Controller::restsOnPad()
{
    if (m_bodyCount == 0 || (m_flightState & FlightFlag::GuideCleared) || isContinued())
        return false;
    for (int k = 0; k < m_bodyCount; ++k) {
        const StageBody &stage = m_bodies[k];
        if (!stage.active || stage.body.state.landed)
            continue;
        // A spent stage still falls.
        if (stage.body.state.separated || !motorsBurntOut(stage.body, m_flightTimeS))
            return false;
        if (k < m_bodyCount - 1 && waitsForTime(stage.stagingTrigger))
            return false;
    }
    for (int k = 0; k < m_bodyCount; ++k) {
        StageBody &stage = m_bodies[k];
        if (stage.active && !stage.body.state.landed
            && !stopOnPad(stage.body, guideOf(stage, m_flightTimeS), m_pass.conditions))
            return false;
    }
    return true;
}

// The flight's time has run out with the rocket in the air: it has no landing, only its height then.
void ox6dof_Controller::endAtTimeLimit()
{
    if (!isNominal())
        return;
    for (int k = 0; k < m_bodyCount; ++k) {
        const FlightBodyState &s = m_bodies[k].body.state;
        if (!m_bodies[k].active || s.separated || s.landed)
            continue;
        m_summary.endedAtTimeLimit = true;
        m_summary.altitudeAtTimeLimitM = altitudeOf(s.positionM) - m_pass.conditions.landingAltitudeM;
        return;
    }
}

// A rocket that never left the guide stands at the launch site with every stage it carries.
void ox6dof_Controller::restOnPad()
{
    if (m_bodyCount == 0)
        return;
    const FlightBody &pad = m_bodies[0].body;
    LandingPoint standing;
    standing.landed = true;
    standing.latitudeDeg = latitudeOf(pad.state.positionM);
    standing.longitudeDeg = longitudeOf(pad.state.positionM);
    standing.distanceM = m_geodesy.rangeFromSite(pad, m_pass.conditions);
    standing.bearingDeg = m_geodesy.bearingFromSite(pad, m_pass.conditions);
    for (int k = 0; k < m_bodyCount; ++k)
        m_landings[k] = standing;
}

void ox6dof_Controller::updateSummaryMaxima(bool afterStep)
{
    if (!(m_flightState & FlightFlag::LiftedOff))
        return;
    // The rocket itself: the first body that is no spent stage and has not landed, as the main
    // sample file records it.
    int k = 0;
    while (k < m_bodyCount - 1 && (m_bodies[k].body.state.landed || m_bodies[k].body.state.separated))
        ++k;
    const FlightBody &body = m_bodies[k].body;
    const FlightBodyState &s = body.state;
    const LaunchConditions &conditions = m_pass.conditions;
    FlightSummary &m = m_summary;

    const Vector3 up = vectorNormalised(localUp(s.positionM));
    const double verticalAccelerationMs2 = vectorDot(s.accelerationMs2, up);
    const double horizontalAccelerationMs2 = vectorLength(s.accelerationMs2 - up * verticalAccelerationMs2);
    const double speedMs = vectorLength(s.velocityMs);
    // |cos γ|·v and |sin γ|·v of the flight-path angle γ: the horizontal and vertical speeds.
    const double verticalSpeedMs = vectorDot(s.velocityMs, up);
    const double horizontalSpeedMs = vectorLength(s.velocityMs - up * verticalSpeedMs);

    const double accelerationMs2 = vectorLength(s.accelerationMs2);
    if (accelerationMs2 > m.maxAccelerationMs2) {
        m.maxAccelerationMs2 = accelerationMs2;
        m.timeToMaxAccelerationS = m_flightTimeS;
    }
    m.maxHorzAccelerationMs2 = std::max(m.maxHorzAccelerationMs2, horizontalAccelerationMs2);
    m.maxVertAccelerationMs2 = std::max(m.maxVertAccelerationMs2, verticalAccelerationMs2);
    if (speedMs > m.maxVelocityMs) {
        m.maxVelocityMs = speedMs;
        m.timeToMaxVelocityS = m_flightTimeS;
    }
    m.maxHorzVelocityMs = std::max(m.maxHorzVelocityMs, horizontalSpeedMs);
    m.maxVertVelocityMs = std::max(m.maxVertVelocityMs, std::fabs(verticalSpeedMs));
    // Above the landing zone, below it where the rocket never reaches it: the first height after
    // lift-off counts whatever the value the series started from.
    const double heightM = altitudeOf(s.positionM) - conditions.landingAltitudeM;
    m.maxAltitudeM = m_pass.altitudeTaken || isContinued() ? std::max(m.maxAltitudeM, heightM) : heightM;
    m_pass.altitudeTaken = true;
    // The reported ranges come from the geodesic; the largest one is watched on the site's plane.
    m.maxRangeM = std::max(m.maxRangeM, horizontalDistanceM(m_pass.siteM, m_pass.siteUp, s.positionM));
    m.maxDragForceN = std::max(m.maxDragForceN, vectorLength(s.dragForceN));

    // How much guide the rocket needs to reach the safe speed (a continued flight has no guide).
    if (m.minLaunchGuideLenM < 0 && !isContinued() && speedMs >= m_binding.settings.minimumStableVelocityMs)
        m.minLaunchGuideLenM =
            vectorLength(whereSpeedReached(k, m_binding.settings.minimumStableVelocityMs, afterStep)
                         - guideAt(conditions).baseM);
}

void ox6dof_Controller::noteTouchdownMaxima(const Vector3 &positionM, const Vector3 &velocityMs, double timeS)
{
    FlightSummary &m = m_summary;
    const Vector3 up = vectorNormalised(localUp(positionM));
    const double speedMs = vectorLength(velocityMs);
    const double verticalSpeedMs = vectorDot(velocityMs, up);
    if (speedMs > m.maxVelocityMs) {
        m.maxVelocityMs = speedMs;
        m.timeToMaxVelocityS = timeS;
    }
    m.maxHorzVelocityMs = std::max(m.maxHorzVelocityMs, vectorLength(velocityMs - up * verticalSpeedMs));
    m.maxVertVelocityMs = std::max(m.maxVertVelocityMs, std::fabs(verticalSpeedMs));
}

// Where body k, now at or above speedMs, reached it: within the step just flown when it started that
// step slower, found on the cubics through the step's ends (its speed with the rates its accelerations
// give it, its path with its velocities), as the top and the touchdown are; else where it is.
Vector3 ox6dof_Controller::whereSpeedReached(int k, double speedMs, bool afterStep) const
{
    const FlightBodyState &end = m_bodies[k].body.state;
    const FlightBodyState &start = m_stepStart[k].state;
    const double startSpeedMs = vectorLength(start.velocityMs);
    const double stepS = m_pass.dtS;
    if (!afterStep || start.landed || !(startSpeedMs < speedMs) || !(stepS > 0))
        return end.positionM;
    const auto speedRate = [](const FlightBodyState &s) {
        const double v = vectorLength(s.velocityMs);
        return v > 0 ? vectorDot(s.accelerationMs2, s.velocityMs) / v : vectorLength(s.accelerationMs2);
    };
    // The speed taken negative: the first fraction at which it falls to −speedMs.
    const HermiteSpan slower{-startSpeedMs, -vectorLength(end.velocityMs), -speedRate(start), -speedRate(end), stepS};
    double fraction = slower.fractionWhereFallsTo(-speedMs);
    if (fraction < 0)
        fraction = 1;
    return hermitePoint(start.positionM, end.positionM, start.velocityMs, end.velocityMs, stepS, fraction);
}

void ox6dof_Controller::finishNominalFlight()
{
    FlightSummary &m = m_summary;
    if (m_bodyCount > 0) {
        const StageBody &last = m_bodies[m_bodyCount - 1];
        if (const RecoveryDevice *device = firstDeployedDevice(last))
            m.velocityDeploySafe = device->deployVelocityMs < kSafeDeploymentVelocityMs ? 1 : 2;
    }
    // From the sustainer's burnout to its apogee, whichever came first (an air start may light the
    // sustainer past its apogee).
    if (m.reachedApogee)
        m.optimalDelayS = std::fabs(m.timeToApogeeS - m.timeToBurnoutS);
    m.ninetyDegDanger = m.weatherCocking == 1 && m.velocityGuideSafe == 1 && !m.trueIndex && m.staticMarginCal >= 0
                        && m.velocityDeploySafe == 1;
    if (m_bodyCount > 0)
        setFinalState(m_bodies[m_bodyCount - 1]);
    writeIntoModel([this, m] {
        m.storeInto(*m_simulation);
        // From the optimal delay this flight has just stored.
        if (m.reachedApogee)
            m_simulation->computeRecommendedDelay(m.optimalDelayS);
    });

    if (m_recorder && (m_binding.settings.calculationFlags & FlightCalculation::RecordSamples)) {
        const int code = m_recorder->writeSamples(*this, m_pass.conditions, true, false);
        noteResult(code);
        markSampleDataComplete(code == Success && !m_cancelled && m_runResult == Success);
    }
}

void ox6dof_Controller::markSampleDataComplete(bool complete)
{
    writeIntoModel([this, complete] {
        m_simulation->setHasNominalSampleData(complete);
        m_simulation->outputFiles().nominalSamples.setFlightDataComplete(complete);
    });
}

void ox6dof_Controller::setFinalState(const StageBody &last)
{
    FlightSummary &m = m_summary;
    if (!(m_flightState & FlightFlag::GuideCleared)) {
        m.finalState = FlightFinalState::NeverMoved;
        return;
    }
    if (m.endedAtTimeLimit) {
        m.finalState = FlightFinalState::TimeLimit;
        return;
    }
    if (m.havePrang) {
        m.finalState = FlightFinalState::Prang;
        return;
    }
    if (!last.body.state.recoveryDeployed)
        return;
    if (!(m_flightState & FlightFlag::Apogee)) {
        m.finalState = FlightFinalState::DeployedBeforeApogee;
        return;
    }
    if (const RecoveryDevice *device = firstDeployedDevice(last)) {
        m.finalState = device->deployTimeS < m.timeToApogeeS ? FlightFinalState::DeployedBeforeApogee
                                                               : FlightFinalState::DeployedAfterApogee;
        if (device->deployVelocityMs < 1.0)
            m.finalState = FlightFinalState::DeployedAtStandstill;
    }
}
