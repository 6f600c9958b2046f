#pragma once

#include "sim6dof/FlightEvents.h"
#include "sim6dof/FlightInputs.h"
#include "sim6dof/FlightSummary.h"
#include "sim6dof/KernelAtmosphere.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/KernelIntegrator.h"
#include "sim6dof/LaunchGuide.h"
#include "simulation/CFlightEngine.h"

#include <QList>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class CRocket;
class CSimulation;
class FlightRecorder;

// FinalState of the simulation after the nominal flight.
namespace FlightFinalState {
enum : int {
    DeployedBeforeApogee = 0, // the last body's first device opened before the apogee (or without one)
    DeployedAtStandstill = 1, // it opened at less than 1 m/s
    DeployedAfterApogee = 2,
    NeverMoved = 3, // it never left the launch guide
    Prang = 4, // the rocket came down without a deployed recovery device
    // The rocket was still in the air when the flight's time ran out.
    TimeLimit = FlightSummary::EndedAtTimeLimit,
};
}

// Results of one flight that its landing-point records carry.
struct FlightResults
{
    double apogeeAltitudeM = 0; // of the body that carries the sustainer, above ground
    double timeToApogeeS = 0;   // of that apogee
    double maxAccelerationMs2 = 0;
    double maxVelocityMs = 0;
    bool rocketLanded = false;  // the rocket (no spent stage) came down
    double landingVelocityMs = 0;
};

// Where a body came down in one flight, or stands on the pad when the rocket never left the guide;
// landed stays false for a body that did not come down.
struct LandingPoint
{
    bool landed = false;
    double latitudeDeg = 0;
    double longitudeDeg = 0;
    double distanceM = 0;
    double bearingDeg = 0;
};

// The six-degree-of-freedom flight engine: flies a series of flights of a bound simulation, flight 0
// nominal and the later ones perturbed, with every body of the rocket (the stack and the stages
// that separate from it), and reports progress through its signals. It flies on the caller's thread,
// or on a worker while the caller's events flow, from its own bound inputs, the perturbed flights
// on all cores; the simulation receives the nominal flight's results.
class ox6dof_Controller : public CFlightEngine
{
    Q_OBJECT

public:
    // Run result codes of run.
    enum RunResult { Success = 0, OutputFilesFailed = 2, NumericFailure = 3 };

    explicit ox6dof_Controller(QObject *parent = nullptr);
    ~ox6dof_Controller() override;

    // Keeps the simulation and binds every input from it and its rocket.
    void setSimulation(CSimulation *simulation) override;
    // Flies count flights; 0, or OutputFilesFailed when the recorder failed, or NumericFailure when
    // a body ran out of mass in a flight or its time step could not follow its motion (far too long
    // for its drag or its rotation, or it gained energy that its thrust and weight cannot give),
    // which ends that flight (failedFlights names it) while the series flies on. A cancel ends the
    // series after the current flight.
    int run(int count) override;
    // Forgets the binding; the saved inputs of the last series stay until the next one.
    void reset() override;
    void setCancelled(bool cancelled) override;
    bool isCancelled() const override;
    QVector<FailedFlight> failedFlights() const override;
    int failedFlightCount() const override { return m_failedFlightCount; }
    int bodyCount() const override;
    int currentBody() const override;
    // This engine's next flight continues the parent's: the parent's current body becomes body 0,
    // in flight, with the parent's clock, last altitude and apogee passed, in the conditions of the
    // parent's flight (its site, ground, air and wind, as perturbed for that flight). The simulation
    // bound for it marks a continued flight.
    void continueFlightFrom(const CFlightEngine &parent) override;

    // Binds inputs filled elsewhere (by the binding step, or by hand) for the simulation, which
    // receives the results. The thrust curves the motors point at must outlive the binding.
    void bind(CSimulation *simulation, const FlightBinding &binding);

    // Threads the perturbed flights of a series fly on: 0 (the default) for every processor the
    // process may run on, 1 for the series' own thread; never more than one for every four
    // perturbed flights. A recorder without twins, a continued flight or a pod drop keeps the series
    // on its own thread.
    void setFlightThreads(int threads) { m_flightThreads = threads; }
    // The threads the last series flew on.
    int seriesThreads() const { return m_seriesThreads; }
    // The flights fly on a worker thread while the caller's thread runs a local event loop (its
    // windows draw and answer); progress signals then come from the worker. A series whose bodies
    // drop pods stays on the caller's thread.
    void setEventsFlowWhileFlying(bool flowing) override { m_eventsFlowWhileFlying = flowing; }
    // Writes into the simulation or its design: at once, or, while the flights fly on a worker,
    // on the caller's thread once they have ended, in the order asked.
    void writeIntoModel(std::function<void()> write);

    // The perturbations and output files of the series; owned. None: no output.
    void setRecorder(std::unique_ptr<FlightRecorder> recorder);
    FlightRecorder *recorder() const { return m_recorder.get(); }

    // What a recorder and the tests read while a series flies.
    CSimulation *simulation() const { return m_simulation; }
    CRocket *rocket() const { return m_rocket; }
    const FlightBinding &binding() const { return m_binding; }
    int runIndex() const { return m_runIndex; }
    double flightTime() const { return m_flightTimeS; }
    // Time steps of the flight in hand, or of the last one flown.
    int flightSteps() const { return m_flightSteps; }
    int flightState() const { return m_flightState; }
    StageBody &body(int k) { return m_bodies[k]; }
    const StageBody &body(int k) const { return m_bodies[k]; }
    const FlightResults &flightResults() const { return m_results; }
    const LandingPoint &landingPoint(int k) const { return m_landings[k]; }
    const FlightSummary &summary() const { return m_summary; }
    GeodesyState &geodesy() { return m_geodesy; }
    // The guide's base point and direction for the conditions at the present flight time.
    GuideGeometry guideAt(const LaunchConditions &conditions);
    GuideGeometry guideAt(const LaunchConditions &conditions, double flightTimeS);
    // The guide as it holds the body in the flight in hand: its start where the body rests.
    GuideGeometry guideOf(const StageBody &stage, double flightTimeS);

private:
    // The values of one flight.
    struct FlightPass
    {
        LaunchConditions conditions;
        LayeredAtmosphere::Anchor siteAir;
        double lastOutputTimeS = -1;
        double dtS = 0.1;
        double lastCounterTimeS = -4;
        double lastEventTimeS = 0;
        bool keepFlying = true;
        // The last flight time at which the rocket rested at the guide's start: the guide's time
        // limit runs from there.
        double restedUntilS = 0;
        // The flight time the step in hand ends at when an event set it; -1 for none.
        double stepEndTimeS = -1;
        // The launch site at the landing altitude, earth-fixed, and its local vertical.
        Vector3 siteM;
        Vector3 siteUp;
        // The latest touchdown in the step in hand; -1 for none.
        double landedAtS = -1;
        // The longest step the motion of the bodies and the error of their last step allow.
        double stepBoundS = std::numeric_limits<double>::infinity();
        // The rates of each body on its state at the start of the step, and its rotation there (of a
        // fixed step).
        MotionRates startRates[kMaxFlightBodies];
        // The flow of the air over each body at the step's start, which its start rates were taken in.
        Airflow startFlow[kMaxFlightBodies];
        RotationRates startRotation[kMaxFlightBodies];
        // Of a fixed step: the longest first part of each body's step, the last part of its step
        // before, and the flight time at which the forces last changed at once (an event, a pod's
        // release, the end of the guide).
        PartLength firstPart[kMaxFlightBodies];
        double lastPartS[kMaxFlightBodies] = {};
        double forcesChangedAtS = 0;
        bool advancedLastStep[kMaxFlightBodies] = {};
        // The nominal flight's highest altitude has taken its first height.
        bool altitudeTaken = false;
        // The body ended the last step at the top of its track.
        bool atApogee[kMaxFlightBodies] = {};
        // The parts of a fixed step are watched for events (while the step's length is found).
        bool watchParts = false;
        // A body's step could not be flown: the flight failed.
        bool failed = false;
        FailedFlight failure;
    };

    // The height (m) of a position and its local vertical (a unit vector).
    struct Vertical
    {
        double altitudeM = 0;
        Vector3 up;

        static Vertical at(const Vector3 &positionM);
    };
    // What a body keeps when a step is flown again shorter.
    struct BodyCheckpoint
    {
        FlightBodyState state;
        FlightMotor motors[kMaxMotorsPerBody];
        Vertical vertical;          // of the state's position
        double verticalSpeedMs = 0; // along the local vertical
    };
    class StageEvaluation;
    class PartEvents;
    // A state criterion that a body's trigger waits for.
    struct WatchedCriterion
    {
        const StageBody *stage = nullptr;
        const EventTrigger *trigger = nullptr;
    };
    // A staging trigger and two recovery devices per body.
    static constexpr int kWatchedCriteria = kMaxFlightBodies * (1 + kRecoveryDevicesPerBody);

    void clearFlightState();
    void clearBinding();
    void noteResult(int code);
    void failFlight(const StageBody &stage, FailedFlight::Cause cause);
    void countFailedFlight(const FailedFlight &failure);
    bool isNominal() const { return m_runIndex == 0; }
    bool isContinued() const { return m_binding.settings.continuedFlight; }

    void flyFlight();
    void flyOnThisThread(int count);
    void flyOnWorkerThread(const std::function<void()> &flights);
    void finishFlight(double executionTimeS, bool announce = true);
    bool dropsPods() const;
    int flightThreadsFor(int count) const;
    bool flyInParallel(int count, int threads);
    void startFlight();
    void stepBodies();
    double parentBurnoutS(const FlightBody &body) const;
    void dropPod(int k);
    void testBurnout(StageBody &stage);
    bool testApogee(StageBody &stage);
    bool testTrackApogee(const StageBody &stage, double heightM, bool atTop);
    void testFlightApogee(const StageBody &stage, double heightM, bool atTop);
    // A top of the body within the step that the step is flown up to.
    bool topCounts(const StageBody &stage, double altitudeM) const;
    void trackFlightMaxima(const StageBody &stage);
    void separate(int k);
    // The body the guide holds: the stack, or the stage that left it on the guide; -1 for none.
    int guidedBody() const;
    void deploy(StageBody &stage, RecoveryDevice &device);
    void markEventsDeployed(const RecoveryDevice &device, double airspeedMs, const StageBody &stage);
    void computeForces(int k);
    PartLength firstPartOf(int k) const;
    // The forces on the body at a flight time of the step, and the flow of the air over it they were
    // formed in; the guided thrust (N) while the guide holds the body, else -1.
    // dragTravelM: the travel along the guide that decides whether the drag acts there, when not the
    // body's own (NaN).
    Airflow computeForcesAt(StageBody &stage, double flightTimeS, double *guidedThrustN = nullptr,
                            double dragTravelM = std::numeric_limits<double>::quiet_NaN());
    void updateGuide(StageBody &stage);
    void reportCounters();
    void writeSamplesIfDue();
    void chooseTimeStep();
    double nextScheduledTimeS() const;
    double liftN(const StageBody &stage, double flightTimeS) const;
    double liftOffWithinS(double dtS);
    double guideChangeStepS();
    void advanceBodies();
    void flyStep(StepResult (&results)[kMaxFlightBodies]);
    void flyUpToEvents(StepResult (&results)[kMaxFlightBodies]);
    double eventFractionOfStep(const BodyCheckpoint (&start)[kMaxFlightBodies]);
    // The first point (0 … 1) of a span of hS from s0 (its vertical given) to s1 of body k at which it
    // reaches an event of eventFractionOfStep; 1 when it reaches none.
    double eventFractionOfSpan(int k, const FlightBodyState &s0, const Vertical &vertical0, const FlightBodyState &s1,
                               double hS);
    // A part of a fixed step of body k from partStart to its present state holds an event: one of
    // eventFractionOfSpan, a state criterion of its triggers that passes, or the ground.
    bool partHoldsEvent(int k, FlightBody &body, const FlightBodyState &partStart, double hS);
    void flyToFirstPartEvent(StepResult (&results)[kMaxFlightBodies]);
    void saveStepStart();
    void flyStepAgain(double dtS, StepResult (&results)[kMaxFlightBodies]);
    int criteriaPassedInStep(WatchedCriterion (&passed)[kWatchedCriteria]);
    double largestMargin(const WatchedCriterion *criteria, int count);
    bool flyToTriggerCrossing(StepResult (&results)[kMaxFlightBodies]);
    // atTop: it came down to its zone's level at the top of its climb, below the zone.
    void land(int k, const Vector3 &touchdownVelocityMs, double timeS, bool atTop);
    bool restsOnPad();
    void endAtTimeLimit();
    void restOnPad();
    // afterStep: the bodies have just flown a step from m_stepStart.
    void updateSummaryMaxima(bool afterStep);
    // The speeds of the rocket as it met the ground, at the touchdown's time.
    void noteTouchdownMaxima(const Vector3 &positionM, const Vector3 &velocityMs, double timeS);
    Vector3 whereSpeedReached(int k, double speedMs, bool afterStep) const;
    void finishNominalFlight();
    void setFinalState(const StageBody &last);
    // The nominal flight's sample file holds a whole flight, or not.
    void markSampleDataComplete(bool complete);
    // The device may still deploy: a device with a drag area, not yet deployed, and the run's flags
    // allow it for body k.
    bool recoveryArmed(int k, const RecoveryDevice &device) const;
    TriggerContext triggerContext() const;

    CSimulation *m_simulation = nullptr;
    CRocket *m_rocket = nullptr; // the simulation's, not owned
    FlightBinding m_binding;     // the bound inputs
    StageBody m_bodies[kMaxFlightBodies];
    StageBody m_savedBodies[kMaxFlightBodies];
    int m_bodyCount = 0;
    // What the binding step made for the motors to point at; lives until the next binding.
    std::vector<ThrustCurve> m_thrustCurves;

    int m_runIndex = 0;
    int m_flightSteps = 0;
    std::atomic<bool> m_cancelled{false}; // read by the threads of a series' perturbed flights
    int m_flightThreads = 0;
    int m_seriesThreads = 1;
    bool m_eventsFlowWhileFlying = false;
    bool m_awayFromModel = false; // the flights fly on a worker: their writes into the model wait
    std::vector<std::function<void()>> m_modelWrites;
    double m_lastExecutionTimeS = 0;
    double m_flightTimeS = 0;
    int m_flightState = 0;
    int m_currentBody = 0;
    int m_deployedCount = 0;
    double m_trackAltitudeM[3] = {0, 0, 0};
    // The last altitude of the body that carries the sustainer.
    double m_apogeeBodyAltitudeM = 0;
    FlightResults m_results;
    LandingPoint m_landings[kMaxFlightBodies];
    FlightSummary m_summary;
    FlightPass m_pass;
    // The bodies at the start of the step in hand.
    BodyCheckpoint m_stepStart[kMaxFlightBodies];
    int m_runResult = Success;
    // The first failed flights of the series and their count.
    FailedFlight m_failedFlights[maxFailedFlights];
    int m_failedFlightCount = 0;

    GeodesyState m_geodesy;
    std::unique_ptr<FlightRecorder> m_recorder;

    // A continued flight's start: the parent's body, clock and the conditions of its flight.
    bool m_hasContinuation = false;
    FlightBodyState m_continuationState;
    double m_continuationTimeS = 0;
    LaunchConditions m_continuationConditions;
    double m_continuationAltitudeM = 0;
    // The parent's motors: their mounts and when they burnt out; when body 0's motors burnt out
    // there, -1 when not known.
    struct ContinuationMotor
    {
        int mountSerialNo = 0;
        double burnoutAtS = 0;
    };
    ContinuationMotor m_continuationMotors[kMaxMotorsPerBody];
    int m_continuationMotorCount = 0;
    double m_continuationBurnoutS = -1;
};
