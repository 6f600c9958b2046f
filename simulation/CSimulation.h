#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanRandom.h"
#include "foundation/UnitConversion.h"
#include "model/CDesignSimulation.h"
#include "simulation/CSimulationDroppedItem.h"
#include "simulation/SimulationDefinition.h"
#include "simulation/SimulationOutputFiles.h"
#include "simulation/SimulationRunContext.h"
#include "simulation/SimulationStage.h"
#include "simulation/StageChoice.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class CBodyTube;
class CFlightEngine;
class CRocket;
class LocationDataServer;
class QzanElementSpecTable;
class WindModel;

// One flight simulation of a design: its launch definition (settings, loadouts per stage,
// recovery and staging events), its results and the items dropped in flight, persisted as the
// 176 elements of its table inside a "SimulationResults" element of the design file; and what a
// run needs while it lasts: the five stage blocks, the output files, the flight engine.
//
// The simulation owns the events, loadouts and dropped items of its lists, its output files, its
// flight engine and, while a run lasts, the run's copies of the loadouts.
class CSimulation : public QObject, public QzanElementTableOf<CSimulation>, public CDesignSimulation
{
    Q_OBJECT
public:
    static const char *const kXmlName; // "SimulationResults"
    static const QzanElementSpecTable &specTable();
    static constexpr int StageBlockCount = 5;
    // The block of the upper stage flying alone.
    static constexpr int UpperStageBlock = 2;
    // FinalState of a simulation that has not flown.
    static constexpr int32_t NotFlown = 5;
    // FinalState of a rocket that did not leave its launch guide.
    static constexpr int32_t NeverLeftTheGuide = 3;
    // FinalState of a flight whose rocket was still in the air when its time ran out.
    static constexpr int32_t EndedAtTimeLimit = 8;
    // The flight's time limit (s), whatever MaxSimTim holds.
    static constexpr double FlightTimeLimitS = 3600;
    // DeploymentType of a stage block without a deployment.
    static constexpr int32_t NoDeployment = 32;

    // The element defaults, then the application's default launch definition.
    CSimulation();
    ~CSimulation() override;

    CSimulation(const CSimulation &) = delete;
    CSimulation &operator=(const CSimulation &) = delete;

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;
    // The two staging events, the recovery events, the loadouts of stages 1 to 3 and the dropped
    // items, each list as a group also when empty; the first failing write ends it and is returned.
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // Every element to the default of the table; the lists' objects deleted, the staging events
    // reset. The run's references and the definition's own settings (continued flight, distance
    // between thermals) are untouched.
    virtual void resetToDefaults(int unused = 0);
    // Every element but TimeIndex into target, or into a new simulation, with copies of the listed
    // objects; the copy gets an identity (GUID) of its own. Returns the target.
    virtual CSimulation *clone(CSimulation *target = nullptr) const;
    // Every element equal (reals within 0.000001) and the listed objects pairwise equal; TimeIndex
    // and the identity (GUID) take no part.
    virtual bool isEqual(const CSimulation &other) const;

    // The design document's view: writeXml, writeXmlB, clone, isEqual and CSimulation_ParseState.
    int32_t writeSimulation(QzanXmlFile &file) const override;
    int32_t writeSimulationB(QzanXmlStream &stream) const override;
    std::unique_ptr<CDesignSimulation> cloneSimulation() const override;
    bool isEqualSimulation(const CDesignSimulation &other) const override;
    std::unique_ptr<QzanXml_ParseState_Base> createParseState(const QString &elementName,
                                                              QzanXml_ParseManager_Base *manager) override;
    void countBoundedElements(DesignBounds::Counts &counts) const override;

    // RecommendedDelay from the optimal delay x: always one of the delays of the sustainer's first
    // motor, the longest not above x, else the shortest; CEngineSet::Plugged for a plugged one.
    // kNoRecommendedDelay without a sustainer loadout or a motor of delays.
    void computeRecommendedDelay(double optimalDelayS);
    static constexpr double kNoRecommendedDelay = -1;
    // Whether RecommendedDelay holds one: a flight found an optimal delay, and the motor has delays.
    bool hasRecommendedDelay() const;
    // Copies the application's default launch settings over this simulation's; returns them.
    SimulationDefinition &applyDefaultLaunchDefinition();

    SimulationDefinition &definition() { return m_definition; }
    const SimulationDefinition &definition() const { return m_definition; }

    // The loadouts of a stage index: 0 stage 1, 1 stage 2, any other stage 3.
    CEngineSetList &stageEngineSets(int stageIndex) { return m_definition.engineSetsOfStage(stageIndex); }
    // Deletes the loadouts held and takes over the given ones.
    void setStage1Engines(const CEngineSetList &loadouts);
    void setStage2Engines(const CEngineSetList &loadouts);
    void setStage3Engines(const CEngineSetList &loadouts);
    CEngineSetList &stage1Engines() { return m_definition.stage1Engines; }
    CEngineSetList &stage2Engines() { return m_definition.stage2Engines; }
    CEngineSetList &stage3Engines() { return m_definition.stage3Engines; }
    // Deletes the events held and takes over the given ones.
    void setSimulationEvents(const CSimulationEventList &events);
    CSimulationEventList &simulationEvents() { return m_definition.simulationEvents; }
    const CSimulationEventList &simulationEvents() const { return m_definition.simulationEvents; }
    // Deletes the items held and takes over the given ones.
    void setDropItems(const CSimulationDroppedItemList &items);
    CSimulationDroppedItemList &dropItems() { return m_dropItems; }
    const CSimulationDroppedItemList &dropItems() const { return m_dropItems; }
    CSimulationEvent &booster1Staging() { return m_definition.booster1Staging; }
    void setBooster1Staging(const CSimulationEvent &event) { m_definition.booster1Staging = event; }
    CSimulationEvent &booster2Staging() { return m_definition.booster2Staging; }
    void setBooster2Staging(const CSimulationEvent &event) { m_definition.booster2Staging = event; }

    // Results of a run.
    enum RunResult : int {
        RunSucceeded = 0,
        MotorNotFound = 1,
        OutputFilesFailed = 2,
        NumericOverflow = 3,
        MountNotFound = 4,
        StoppedByUser = 5,
        WindModelFailed = 6,
        InvalidCdOverride = 7,
        LocationServerFailed = 8,
        NoFlightEngine = 9,
        StageNeverSeparates = 10,
        RefusedParts = 11,
        RefusedLaunchConditions = 12,
    };

    // The run: matches its recovery events to the design's devices, prepares the stage blocks,
    // motors, wind model and sample file, and lets the flight engine fly Nsims + 1 flights from the
    // lowest stage that has a motor.
    // Returns a RunResult; errorText gives the message of a failure. Nothing flies on a failure.
    virtual int run(const SimulationRunContext &context);
    // RefusedLaunchConditions, naming them for errorText, when a launch condition of the definition
    // is outside its range; else RunSucceeded.
    int checkLaunchConditions();
    // The preparation of a run: stage blocks, events, motors, wind model and sample file; 0 or the
    // result of the first failing step.
    virtual int prepare(const SimulationRunContext &context);
    // Clears what a run leaves: dropped items (released pods go back into the design), the run's
    // loadout copies, the stage lists, the open sample files and the wind model.
    virtual void finishRun();
    // A booster below the sustainer that flies but has no separation item (no motor of its own
    // outside a detachable pod, or only plugged ones) would carry the motors of the stages above it
    // to the ground unlit: StageNeverSeparates, with the stage's name as the error detail; else 0.
    int checkBoostersSeparate();
    void setRunContext(const SimulationRunContext &context) { m_runContext = context; }
    const SimulationRunContext &runContext() const { return m_runContext; }

    // The message of a result code, the code 2 text followed by the error detail; false, text
    // unchanged, for a code without one.
    virtual bool errorText(int code, QString &text) const;
    virtual void clearErrorDetail() { m_errorDetail.clear(); }
    // Keeps text unless it is empty.
    virtual void setErrorDetail(const QString &text);
    QString errorDetail() const { return m_errorDetail; }

    // The flight engine, made by the engine library's factory on first need and kept; null when
    // no factory is set.
    CFlightEngine *ensureSixDofController();
    CFlightEngine *flightEngine() const { return m_engine.get(); }

    // Called back by the flight engine.

    // The start of a series: FinalState 5, flags cleared, maxima and landing values 0, the per-block
    // results to "no deployment" (DeploymentType 32, StageEjectTime -1).
    virtual void resetResults();
    // A detachable pod leaves the rocket: the simulation takes the item into DropItems, marks the
    // pod removed until the run finishes, flies it on its own from this moment (flyReleasedPod)
    // and computes the stage blocks again without it. -1 when the run's rocket has no part of the
    // item's serial number (the blocks then stay as they were).
    virtual int releasePod(CSimulationDroppedItem *item);
    // The pod's flight, a simulation of its own that continues this flight: it flies copies of
    // the pod's contents with the motors of its mounts (ignition and ejection at once) and the
    // recovery events of its devices, and its nominal sample file holds this flight's records up
    // to the release followed by its own. Called by releasePod only.
    void flyReleasedPod(CRocketPart &pod);
    // The rockets and simulations of the pods released in every run, in release order; kept until
    // the simulation is destroyed.
    const std::vector<std::unique_ptr<CRocket>> &podRockets() const { return m_podRockets; }
    const std::vector<std::unique_ptr<CSimulation>> &podSimulations() const { return m_podSimulations; }
    // The first recovery event to deploy (of the upper stage only when asked), bound to its device
    // when it was not; null when none deployed.
    virtual CSimulationEvent *firstDeployedEvent(bool sustainerOnly);
    // Mass (kg) of block's stack t seconds after the block's ignition; the CG (m from the stack's
    // front) is written when the mass is above 0.
    virtual double stageMassTerm(int block, double t, double *cg);
    // Moment of inertia (kg m^2) of block's stack about a transverse axis through the point x metres
    // along the body axis, t seconds after the block's ignition.
    virtual double longitudinalMomentOfInertia(int block, double t, double x);
    // Moment of inertia (kg m^2) of block's stack about the body axis.
    virtual double radialMomentOfInertia(int block, double t);

    // The stage blocks: 0 stage 1, 1 stage 2, 2 the upper stage, 3 and 4 the dropped boosters;
    // -1 the block CurStage, any other index the upper stage.
    SimulationStage &stageBlock(int block);
    const SimulationStage &stageBlock(int block) const;
    // Whether each of the blocks 0 to 2 has motor loadouts to fly (StageChoice).
    StageChoice::MotorsByBlock blocksWithLoadouts() const;

    // The drag model of a stage block's stack, in feet, square feet and feet per second (the
    // velocity of dragCoefficient in m/s). Every friction, body, base, fin and lug term reads the
    // block CurStage and the air of the location data server.

    // The component build-up: body, base, fins and lugs written out, their sum returned; the
    // velocity raised to MinCdVelocity, the friction terms at no more than the speed of sound. The
    // fins term holds the square edges' pressure drag at the raised velocity's Mach number.
    // 0, after a log line, without air or reference area; never a value that is not finite.
    virtual double totalDragCoefficient(int block, double velocity, double angle, double *body, double *base,
                                        double *fins, double *lugs);
    // The build-up when the design's CalculateCD is set, else its fixed coefficient of the block
    // with the Mach factor.
    virtual double dragCoefficient(int block, double velocityMs, double angle);
    virtual double roughSurfaceFriction(double length, double roughness);
    virtual double transitionalFriction(double reynolds);
    virtual double laminarFriction(double velocity, double length);
    virtual double finFriction(double velocity, double chord, double thickness, double roughness);
    virtual double lengthForReynoldsNumber(double reynolds, double velocity);
    // The angle of the fin, lug, tube-fin and ring-tail terms is not used.
    virtual double finDrag(double velocity, FinCdData *fins, double angle);
    virtual double launchLugDrag(double velocity, LaunchLugCdData *lug, double angle);
    virtual double reynoldsNumberAt(double velocity, double length);
    virtual double admissibleRoughness(double velocity);
    virtual double surfaceRoughness(int finishCode);
    virtual double bodyDrag(double velocity, double angle);
    // From the body term (with its angle part, before the Mach factor); the others are not used.
    virtual double baseDrag(double bodyTerm, double velocity, double angle);
    // Fin sets, tube fin sets and ring tails.
    virtual double allFinsDrag(double velocity, double angle);
    virtual double launchLugsDrag(double velocity, double angle);
    virtual double skinFriction(double velocity, double length, double roughness);
    virtual double tubeFinDrag(double velocity, TubeFinCdData *tubes, double angle);
    virtual double ringTailDrag(double velocity, RingTailCdData *ringTail, double angle);
    // The compressibility factor of the block's stack at the velocity (ft/s).
    double machDragFactor(int block, double velocity, bool baseTerm) const;
    // The pressure drag of the current block's square fin edges at the velocity (ft/s), against the
    // reference area; it carries its own Mach dependence and takes no compressibility factor.
    double squareFinEdgesDrag(double velocity) const;

    // Stage preparation.

    // Names the output files (when not named yet) and creates the nominal sample file holding no
    // samples; 2 with the error detail when the output folder does not take it.
    virtual int openSampleFile();
    // The rocket's recovery events copied into SimulationEvents (first built by the rocket when it
    // has none), each reset to undeployed.
    virtual void collectSimulationEvents();
    // Clears the block's event kinds and collects the events whose device flies with the block.
    virtual void collectStageEvents(int block);
    // The block whose flight carries the event's device: 2 the upper stage, 4 stage 2 (it falls
    // with dropped booster 2), 3 stage 1; -1 without a run rocket or device.
    virtual int eventStageBlock(const CSimulationEvent &event) const;
    // Loaded and burnt-out motor masses (kg) of the loadouts, those in released pods left out.
    virtual void stageMotorMasses(const CEngineSetList &loadouts, double &loadedKg, double &burntKg) const;
    // The CG of the block's structure with its burnt-out motors, positions less offset (m); the
    // total mass (kg). The CG stays as it is for a total of 0.
    virtual double stageCGWithMotors(int block, double &cg, double offset) const;
    virtual int stageMotorCount(int block) const;
    virtual CEngineSet *stageMotor(int index, int block) const;
    // The latest end of burn (ignition delay + burn time) of the loadouts; 0 for none.
    virtual double latestBurnoutTime(const CEngineSetList &loadouts) const;
    // The block's separation item and its pod-release items; true when a separation is due.
    virtual bool createStagingItems(const CEngineSetList &loadouts, int block);
    // The upper stage's ejection delays and times (only for block 2 with sustainer set).
    virtual void buildEjectionSchedule(int block, bool sustainer);
    // Empties the drag data of every block.
    virtual void clearStageLists();
    // The drag data of the blocks present.
    virtual void buildStageDragData();
    // The drag data of one block from the run's rocket: the stack's reference values, then the
    // drag records of its stage lists, lowest stage first.
    virtual void buildStageAeroData(int block);
    // A drag record for each fin set, custom fin set, launch lug, tube fin set and ring tail of
    // the list, looking into the attached parts of every other part; removed parts are left out.
    virtual void collectDragParts(int block, const QList<CRocketPart *> &parts);
    // The external components and all parts of the own stage of blocks 0-2; the rocket's parts
    // then recompute their mass properties with their radii of gyration.
    virtual void collectStageParts();
    // Creates the wind model; 0, or 6 when it cannot build its data.
    virtual int createWindModel();
    // Creates the location data server for the launch site; false (after a message) when there is
    // none of the definition's name.
    virtual bool createLocationDataServer();
    // Mass0, CG0, the moments of inertia, CP0, CNA0 and SM0 of the stack of block CurStage.
    virtual void computeLaunchValues();
    // CP (m) and CNa of the block's stack at a velocity (m/s) and angle of attack (rad).
    virtual void stageCPAndCNa(int block, double velocityMs, double angleRad, double &cp, double &cna);
    // A flight time by code: 0 -1, 1 time, 2 free flight, 3 max. velocity, 4 max. acceleration,
    // 5 burnout, 6 apogee, 7 the upper stage's deployment; any other code 0.
    virtual double eventTime(int code, double time) const;

    // Motor loadouts and mounts.

    // Appends a copy of the loadout to the stage's list (0 stage 1, 1 stage 2, other the upper).
    virtual bool addEngineSet(int stageIndex, const CEngineSet &loadout);
    // Appends "[...] " per stage with loadouts, the loadouts' descriptions joined by ", ".
    // Returns the number of loadouts written.
    virtual int engineSetsText(QString &text, bool withManufacturer) const;
    // EngineDiameters: the diameter (mm) of each loadout's motor in the application's motor
    // collection, stage 1's loadouts first, joined by ", "; "?" for a motor not found there.
    void updateEngineDiameters();
    // EngineManufacturers: each loadout's motor manufacturer in the same order, joined by ", ".
    void updateEngineManufacturers();
    // Every loadout takes its motor from the run's motor collection and is placed in its mount, a
    // lost mount replaced by a free mount of the motor's diameter in its stage; 0, 1 (motor not in
    // the collection) or 4 (no mount).
    virtual int resolveMotorMounts();
    // The motor-mount tubes of a stage index's part list; another index leaves the list alone.
    void stageMotorMounts(int stageIndex, CRocketPartList &mounts) const;
    // With random conditions on, seeds the generator and draws misfires and ignition delays for
    // the run's loadouts. 0.
    virtual int setUpRandomConditions();
    // A new seed for a run: with random conditions the seed source's or the clock's, else the
    // program generator's next draws.
    uint32_t freshRunSeed() const;
    virtual int applyRandomMotorFailures();
    // The seed of every run's random conditions: the clock's seconds, or what the source gives
    // (an empty source goes back to the clock).
    static void setRandomSeedSource(std::function<uint32_t()> source);
    // While set, the random conditions take CompRandSeed again, so that a flight flown anew to
    // restore its data repeats the stored one.
    void setReplayRandomConditions(bool on) { m_replayRandomConditions = on; }

    // Output files.

    // Closes the sample files, dropping their buffers; with remove also deletes them.
    virtual void releaseDataFiles(bool remove);
    // For a simulation joining a document: deletes its landing-point databases and reports.
    virtual void resetOutputFiles();
    // Names the output files from the design name, GUID and pod flag when they are not named.
    virtual bool buildOutputFileNames();
    SimulationOutputFiles &outputFiles() { return m_outputFiles; }
    const SimulationSample *allSamples(int &countOut, int maxSamples, int flags);
    const SimulationSample *samplesBetween(double t0, double t1, int maxSamples, int flags);

    // The design that holds the simulation (not owned); events bind their devices through it.
    void setDesignRocket(CRocket *rocket) { m_designRocket = rocket; }
    CRocket *designRocket() const { return m_designRocket; }

    // The launch site's atmosphere of the last run; the simulation takes ownership of a server set.
    void setLocationDataServer(LocationDataServer *server);
    LocationDataServer *locationDataServer() const { return m_locationDataServer.get(); }
    // The wind of the run in progress; null outside a run.
    WindModel *windModel() const { return m_windModel.get(); }
    // The nominal run's sample file has been written completely.
    bool hasNominalSampleData() const { return m_hasNominalSampleData; }
    void setHasNominalSampleData(bool complete) { m_hasNominalSampleData = complete; }

    // Settings of the launch definition that convert units; the others are fields of definition().
    double launchStartRollRate(int angleUnit) const; // stored degrees per second
    void setLaunchStartRollRate(double rate, int angleUnit);
    double launchGuideLen(int lengthUnit) const;
    void setLaunchGuideLen(double length, int lengthUnit);
    double launchAngle(int angleUnit) const;
    void setLaunchAngle(double angle, int angleUnit);
    double launchGuideAzimuth(int angleUnit) const; // stored degrees
    void setLaunchGuideAzimuth(double angle, int angleUnit);
    double launchGuideElevation(int angleUnit) const; // stored degrees
    void setLaunchGuideElevation(double angle, int angleUnit);
    double finCantUncertainty(int angleUnit) const;
    void setFinCantUncertainty(double angle, int angleUnit);
    double windDirectionUncertainty(int angleUnit) const; // stored degrees
    void setWindDirectionUncertainty(double angle, int angleUnit);

    // Results and bookkeeping.
    double maxAltitude() const { return m_own.maxAltitudeM; }
    void setMaxAltitude(double metres) { m_own.maxAltitudeM = metres; }
    double maxVelocity() const { return m_own.maxVelocityMs; }
    void setMaxVelocity(double ms) { m_own.maxVelocityMs = ms; }
    double maxAcceleration() const { return m_own.maxAccelerationMs2; }
    void setMaxAcceleration(double ms2) { m_own.maxAccelerationMs2 = ms2; }
    double timeToApogee() const { return m_own.timeToApogeeS; }
    void setTimeToApogee(double seconds) { m_own.timeToApogeeS = seconds; }
    double optimalDelay() const { return m_own.optimalDelayS; }
    void setOptimalDelay(double seconds) { m_own.optimalDelayS = seconds; }
    double recommendedDelay() const { return m_own.recommendedDelayS; }
    void setRecommendedDelay(double seconds) { m_own.recommendedDelayS = seconds; }
    int32_t multiDelayCount() const { return m_own.multiDelayCount; }
    void setMultiDelayCount(int32_t count) { m_own.multiDelayCount = count; }
    void setVelocityAtDeplyment(const QVector<double> &ms) { m_own.velocityAtDeployment = ms; }
    QVector<double> &velocityAtDeplyment() { return m_own.velocityAtDeployment; }
    void setAltitudeAtDeployment(const QVector<double> &metres) { m_own.altitudeAtDeployment = metres; }
    QVector<double> &altitudeAtDeployment() { return m_own.altitudeAtDeployment; }
    void setDelayTime(const QVector<double> &seconds) { m_own.delayTime = seconds; }
    QVector<double> &delayTime() { return m_own.delayTime; }
    void setEjectTime(const QVector<double> &seconds) { m_own.ejectTime = seconds; }
    QVector<double> &ejectTime() { return m_own.ejectTime; }
    int32_t finalState() const { return m_own.finalState; }
    void setFinalState(int32_t state) { m_own.finalState = state; }
    double timeToBurnout() const { return m_own.timeToBurnoutS; }
    void setTimeToBurnout(double seconds) { m_own.timeToBurnoutS = seconds; }
    double timeToLanding() const { return m_own.timeToLandingS; }
    void setTimeToLanding(double seconds) { m_own.timeToLandingS = seconds; }
    double timeToEject() const { return m_own.timeToEjectS; }
    void setTimeToEject(double seconds) { m_own.timeToEjectS = seconds; }
    double minLaunchGuideLen(int lengthUnit) const;
    void setMinLaunchGuideLen(double length, int lengthUnit);
    double maxVertVelocity() const { return m_own.maxVertVelocityMs; }
    void setMaxVertVelocity(double ms) { m_own.maxVertVelocityMs = ms; }
    double maxHorzVelocity() const { return m_own.maxHorzVelocityMs; }
    void setMaxHorzVelocity(double ms) { m_own.maxHorzVelocityMs = ms; }
    double maxVertAcceleration() const { return m_own.maxVertAccelerationMs2; }
    void setMaxVertAcceleration(double ms2) { m_own.maxVertAccelerationMs2 = ms2; }
    double maxHorzAcceleration() const { return m_own.maxHorzAccelerationMs2; }
    void setMaxHorzAcceleration(double ms2) { m_own.maxHorzAccelerationMs2 = ms2; }
    double maxRange() const { return m_own.maxRangeM; }
    void setMaxRange(double metres) { m_own.maxRangeM = metres; }
    int32_t compStateMask() const { return m_own.compStateMask; }
    void setCompStateMask(int32_t mask) { m_own.compStateMask = mask; }
    // CompStateMask bits of the random launch conditions: a motor misfires; in every stage that has
    // motors, every motor misfires.
    static constexpr int32_t SomeMotorMisfires = 1;
    static constexpr int32_t EveryMotorMisfires = 2;
    bool everyMotorMisfires() const { return (m_own.compStateMask & EveryMotorMisfires) != 0; }
    QString simulationName() const { return m_own.simulationName; }
    void setSimulationName(const QString &name) { m_own.simulationName = name; }
    int32_t weatherCocking() const { return m_own.weatherCocking; }
    void setWeatherCocking(int32_t verdict) { m_own.weatherCocking = verdict; }
    int32_t velocityGuideSafe() const { return m_own.velocityGuideSafe; }
    void setVelocityGuideSafe(int32_t verdict) { m_own.velocityGuideSafe = verdict; }
    int32_t staticMarginSafe() const { return m_own.staticMarginSafe; }
    void setStaticMarginSafe(int32_t verdict) { m_own.staticMarginSafe = verdict; }
    int32_t velocityDeploySafe() const { return m_own.velocityDeploySafe; }
    void setVelocityDeploySafe(int32_t verdict) { m_own.velocityDeploySafe = verdict; }
    QString engineManufacturers() const { return m_own.engineManufacturers; }
    QString engineDiameters() const { return m_own.engineDiameters; }
    bool recommendedMotor() const { return m_own.recommendedMotor; }
    void setRecommendedMotor(bool recommended) { m_own.recommendedMotor = recommended; }
    bool ninetyDegDanger() const { return m_own.ninetyDegDanger; }
    void setNinetyDegDanger(bool danger) { m_own.ninetyDegDanger = danger; }
    int32_t recommendedMotorChecked() const { return m_own.recommendedMotorChecked; }
    void setRecommendedMotorChecked(int32_t value) { m_own.recommendedMotorChecked = value; }
    bool trueIndex() const { return m_own.trueIndex != 0; }
    void setTrueIndex(bool on) { m_own.trueIndex = on ? 1 : 0; }
    double velocityAtLaunchGuideEnd() const { return m_own.velocityAtLaunchGuideEndMs; }
    void setVelocityAtLaunchGuideEnd(double ms) { m_own.velocityAtLaunchGuideEndMs = ms; }
    double thrustToWeightRatioAtLaunchGuideEnd() const { return m_own.thrustToWeightRatioAtLaunchGuideEnd; }
    void setThrustToWeightRatioAtLaunchGuideEnd(double ratio) { m_own.thrustToWeightRatioAtLaunchGuideEnd = ratio; }
    QString comments() const { return m_own.comments; }
    void setComments(const QString &text) { m_own.comments = text; }
    double timeToWindShear() const { return m_own.timeToWindShearS; }
    void setTimeToWindShear(double seconds) { m_own.timeToWindShearS = seconds; }
    double timeToFreeFlight() const { return m_own.timeToFreeFlightS; }
    void setTimeToFreeFlight(double seconds) { m_own.timeToFreeFlightS = seconds; }
    double timeToMaxVelocity() const { return m_own.timeToMaxVelocityS; }
    void setTimeToMaxVelocity(double seconds) { m_own.timeToMaxVelocityS = seconds; }
    double timeToMaxAcceleration() const { return m_own.timeToMaxAccelerationS; }
    void setTimeToMaxAcceleration(double seconds) { m_own.timeToMaxAccelerationS = seconds; }
    double executionTime() const { return m_own.executionTimeS; }
    void setExecutionTime(double seconds) { m_own.executionTimeS = seconds; }
    double rangeAtLanding() const { return m_own.rangeAtLandingM; }
    void setRangeAtLanding(double metres) { m_own.rangeAtLandingM = metres; }
    double directionAtLanding(int angleUnit) const;
    void setDirectionAtLanding(double angle, int angleUnit);
    double velocityAtLanding() const { return m_own.velocityAtLandingMs; }
    void setVelocityAtLanding(double ms) { m_own.velocityAtLandingMs = ms; }
    double xVelocityAtLanding() const { return m_own.xVelocityAtLandingMs; }
    void setXVelocityAtLanding(double ms) { m_own.xVelocityAtLandingMs = ms; }
    double yVelocityAtLanding() const { return m_own.yVelocityAtLandingMs; }
    void setYVelocityAtLanding(double ms) { m_own.yVelocityAtLandingMs = ms; }
    double zVelocityAtLanding() const { return m_own.zVelocityAtLandingMs; }
    void setZVelocityAtLanding(double ms) { m_own.zVelocityAtLandingMs = ms; }
    // Per stage block: 0 stage 1, 1 stage 2, 2 upper stage, 3 and 4 the dropped boosters.
    double *stageSeparationTime() { return m_own.stageSeparationTimeS; }
    double *stageEjectTime() { return m_own.stageEjectTimeS; }
    double *timeToDeployment() { return m_own.timeToDeploymentS; }
    int32_t *deploymentType() { return m_own.deploymentType; }
    double mass0(int massUnit) const;
    void setMass0(double mass, int massUnit);
    double cg0(int lengthUnit) const;
    void setCG0(double length, int lengthUnit);
    double lateralMOI0() const { return m_own.lateralMOI0; }
    void setLateralMOI0(double moment) { m_own.lateralMOI0 = moment; }
    double radialMOI0() const { return m_own.radialMOI0; }
    void setRadialMOI0(double moment) { m_own.radialMOI0 = moment; }
    double cp0(int lengthUnit) const;
    void setCP0(double length, int lengthUnit);
    double cna0() const { return m_own.cna0; }
    void setCNA0(double slope) { m_own.cna0 = slope; }
    // Calibres.
    double sm0() const { return m_own.sm0; }
    void setSM0(double calibres) { m_own.sm0 = calibres; }
    // The identity that names the simulation's output files. Read from a file (element "GUID") it is
    // taken only as a braced GUID; any other text gets a new identity and is kept as refusedGuid.
    QString guid() const { return m_own.guid; }
    void setGuid(const QString &guid) { m_own.guid = guid; }
    // The stored identity the last read refused; empty when it took the stored one.
    QString refusedGuid() const { return m_refusedGuid; }
    bool offLaunchGuide() const { return m_own.offLaunchGuide; }
    void setOffLaunchGuide(bool off) { m_own.offLaunchGuide = off; }
    double maxDragForce() const { return m_own.maxDragForce; }
    void setMaxDragForce(double force) { m_own.maxDragForce = force; }
    double altitudeAtApogee() const { return m_own.altitudeAtApogee; }
    void setAltitudeAtApogee(double altitude) { m_own.altitudeAtApogee = altitude; }
    double apogeeValue2() const { return m_own.apogeeValue2; }
    void setApogeeValue2(double altitude) { m_own.apogeeValue2 = altitude; }
    double apogeeValue3() const { return m_own.apogeeValue3; }
    void setApogeeValue3(double altitude) { m_own.apogeeValue3 = altitude; }
    // Of a flight that ended at its time limit (EndedAtTimeLimit): the rocket's altitude above the
    // landing zone then (m); NaN when not known. Never saved: a design read from its file knows none.
    double altitudeAtTimeLimit() const { return m_own.altitudeAtTimeLimitM; }
    void setAltitudeAtTimeLimit(double metres) { m_own.altitudeAtTimeLimitM = metres; }
    int32_t timeIndex() const { return m_own.timeIndex; }
    void setTimeIndex(int32_t index) { m_own.timeIndex = index; }
    int32_t initialStage() const { return m_own.initialStage; }
    void setInitialStage(int32_t stage) { m_own.initialStage = stage; }
    // The stage block of the lowest stage still attached; 0 means all three stages.
    int32_t curStage() const { return m_own.curStage; }
    void setCurStage(int32_t block) { m_own.curStage = block; }
    QString impactDataFileName() const { return m_own.impactDataFileName; }
    void setImpactDataFileName(const QString &name) { m_own.impactDataFileName = name; }
    bool generateSpriteData() const { return m_own.generateSpriteData; }
    void setGenerateSpriteData(bool on) { m_own.generateSpriteData = on; }
    bool haveSpriteFile() const { return m_own.haveSpriteFile; }
    void setHaveSpriteFile(bool on) { m_own.haveSpriteFile = on; }
    QString spriteFileName() const { return m_own.spriteFileName; }
    void setSpriteFileName(const QString &name) { m_own.spriteFileName = name; }
    int32_t fileVersion() const { return m_own.fileVersion; }
    void setFileVersion(int32_t version) { m_own.fileVersion = version; }
    bool isNew() const { return m_own.isNew; }
    void setIsNew(bool isNew) { m_own.isNew = isNew; }
    int32_t compRandSeed() const { return m_own.compRandSeed; }
    void setCompRandSeed(int32_t seed) { m_own.compRandSeed = seed; }
    bool simDataConverted() const { return m_own.simDataConverted; }
    void setSimDataConverted(bool on) { m_own.simDataConverted = on; }
    bool haveFinalBurnout() const { return m_own.haveFinalBurnout; }
    void setHaveFinalBurnout(bool on) { m_own.haveFinalBurnout = on; }
    bool haveLiftoff() const { return m_own.haveLiftoff; }
    void setHaveLiftoff(bool on) { m_own.haveLiftoff = on; }
    bool ejection() const { return m_own.ejection; }
    void setEjection(bool on) { m_own.ejection = on; }
    bool havePrang() const { return m_own.havePrang; }
    void setHavePrang(bool on) { m_own.havePrang = on; }
    bool reachedApogee() const { return m_own.reachedApogee; }
    void setReachedApogee(bool on) { m_own.reachedApogee = on; }
    bool haveLanded() const { return m_own.haveLanded; }
    void setHaveLanded(bool on) { m_own.haveLanded = on; }
    // Feet per second.
    double minCdVelocity() const { return m_own.minCdVelocityFtS; }
    void setMinCdVelocity(double ftS) { m_own.minCdVelocityFtS = ftS; }
    bool userAbort() const { return m_own.userAbort; }
    void setUserAbort(bool abort) { m_own.userAbort = abort; }

public slots:
    // Asks the running flight to stop: sets UserAbort and the flight engine's cancel flag.
    void cancelSimulation();

signals:
    // Declared for callers that connect to the simulation; a run reports through the engine's.
    void simProgress(int nState);
    void simProgressCounters(double dTime, double dVelocity, double dAltitude, double dRange);

private:
    friend ElementTable;

    // The elements that are members of the simulation itself, at the defaults of the table.
    struct OwnValues
    {
        double maxAltitudeM = 0;
        double maxVelocityMs = 0;
        double maxAccelerationMs2 = 0;
        double timeToApogeeS = 0;
        double optimalDelayS = 0;
        int32_t multiDelayCount = 0;
        QVector<double> velocityAtDeployment;
        QVector<double> altitudeAtDeployment;
        QVector<double> delayTime;
        QVector<double> ejectTime;
        int32_t finalState = NotFlown;
        double timeToBurnoutS = 0;
        double timeToLandingS = 0;
        double timeToEjectS = 0;
        double minLaunchGuideLenMm = 0;
        double maxVertVelocityMs = 0;
        double maxHorzVelocityMs = 0;
        double maxVertAccelerationMs2 = 0;
        double maxHorzAccelerationMs2 = 0;
        double maxRangeM = 0;
        int32_t compStateMask = 0;
        QString simulationName;
        double velocityAtLaunchGuideEndMs = 0;
        QString comments;
        double timeToWindShearS = 0;
        double timeToFreeFlightS = 0;
        double timeToMaxVelocityS = 0;
        double timeToMaxAccelerationS = 0;
        double executionTimeS = 0;
        double rangeAtLandingM = 0;
        double directionAtLandingRad = 0;
        double velocityAtLandingMs = 0;
        double xVelocityAtLandingMs = 0;
        double yVelocityAtLandingMs = 0;
        double zVelocityAtLandingMs = 0;
        double stageSeparationTimeS[StageBlockCount] = {};
        double stageEjectTimeS[StageBlockCount] = {};
        double timeToDeploymentS[StageBlockCount] = {};
        int32_t deploymentType[StageBlockCount] = {NoDeployment, NoDeployment, NoDeployment, NoDeployment,
                                                   NoDeployment};
        double mass0G = 0;
        double cg0Mm = 0;
        double lateralMOI0 = 0;
        double radialMOI0 = 0;
        double cp0Mm = 0;
        double cna0 = 0;
        double sm0 = 0;
        QString guid;
        bool offLaunchGuide = false;
        double maxDragForce = 0;
        double altitudeAtApogee = 0;
        double apogeeValue2 = 0;
        double apogeeValue3 = 0;
        double altitudeAtTimeLimitM = std::numeric_limits<double>::quiet_NaN();
        int32_t timeIndex = 0;
        int32_t initialStage = 0;
        int32_t curStage = 0;
        QString impactDataFileName;
        bool generateSpriteData = false;
        bool haveSpriteFile = false;
        QString spriteFileName;
        int32_t fileVersion = 0;
        bool isNew = false;
        int32_t compRandSeed = 0;
        bool simDataConverted = false;
        bool haveFinalBurnout = false;
        bool haveLiftoff = false;
        bool ejection = false;
        bool havePrang = false;
        bool reachedApogee = false;
        bool haveLanded = false;
        double minCdVelocityFtS = 0;
        bool userAbort = false;
        int32_t weatherCocking = 0;
        double recommendedDelayS = 0;
        bool recommendedMotor = false;
        int32_t recommendedMotorChecked = 0;
        int32_t trueIndex = 0;
        bool ninetyDegDanger = false;
        int32_t velocityGuideSafe = 0;
        int32_t staticMarginSafe = 0;
        int32_t velocityDeploySafe = 0;
        QString engineManufacturers;
        QString engineDiameters;
        double thrustToWeightRatioAtLaunchGuideEnd = 0;
    };

    // A fixed array of reals or integers behind an element; size 0 for other elements.
    struct FixedArray
    {
        double *reals = nullptr;
        int32_t *integers = nullptr;
        int size = 0;
    };

    QzanElementMember ownMember(int index) const;
    // The double list behind an element, or null.
    QVector<double> *doubleList(int index) const;
    FixedArray fixedArray(int index) const;
    template <typename Writer> int32_t writeGroups(Writer &writer) const;
    // The definition's elements at the defaults of the simulation record.
    void resetDefinitionElements();
    void deleteListedObjects();
    // Blocks 0 and 3 fly the first list, 1 and 4 the second, 2 the third.
    void pointBlocksAtLoadouts(CEngineSetList &stage1, CEngineSetList &stage2, CEngineSetList &stage3);
    // Deletes the dropped items of the blocks and of DropItems (the released pods go back into the
    // rocket, when given) and the run's loadout copies; the blocks fly the definition's loadouts
    // again.
    void deleteRunObjects(CRocket *rocket);
    // Closes the nominal sample file opened by the preparation; false, with the error detail, when
    // the file could not be completed.
    bool closeSampleFile();
    // DeploymentType 32, TimeToDeployment 0, StageEjectTime -1 and StageSeparationTime 0 for
    // every block.
    void resetStageResults();
    // The speed of sound (m/s) at the location data server's height; 0 without a server.
    double speedOfSoundMs() const;
    // The drag data of the block CurStage.
    const StageDragData &currentDragData() const;
    // The reference values of a stack block (0-2) or of a dropped booster (3, 4) from the rocket.
    void buildStackReferences(int block, StageDragData &data) const;
    void buildBoosterReferences(int block, StageDragData &data) const;
    // The design's CalculatedStageLen (ft) of the stack that holds the part.
    double stackLengthOfPart(const CRocketPart *part) const;
    // Appends a line feed and the wind model's own error text, when there is a wind model.
    void appendWindModelError(QString &text) const;
    // The block an index names, as stageBlock takes it.
    int blockIndex(int block) const;
    // The loadout's mount lies in an external pod that has left the rocket.
    bool inReleasedPod(const CEngineSet &loadout) const;
    // Replaces the run's loadouts with copies of the definition's, without random conditions.
    void copyRunLoadouts();
    // Fill a stack block (0-2: the stages from the block's own up) and a dropped booster's block
    // (3, 4: one stage alone, positions from its own front).
    void prepareStackBlock(int block);
    void prepareBoosterBlock(int block);
    // What a pod release computes again: a stack block's motor and structure masses, CG, CP, CNa
    // and lateral area; a dropped booster's block but its burnout time and events.
    void fillStackMassAndAerodynamics(int block);
    void fillBoosterBlock(int block);
    // motorMass and burntMotorMass of every block from its loadouts (a booster's from its stage's).
    void fillStageMotorMasses();
    void computeSeparatedMasses();
    // The pod release's steps: the blocks again, the pod's rocket and loadouts, the parent's records.
    void recomputeBlocksWithoutReleasedPods();
    CEngineSet podLoadout(const CBodyTube &mount) const;
    std::unique_ptr<CRocket> createPodRocket(const CRocketPart &pod) const;
    // The flight of the body that lets a pod go, up to the release: the nominal sample file holds it
    // while the body carries the sustainer, its stage sample file from its separation on.
    std::vector<SimulationSample> parentRecordsOfReleasedPod();
    // The loadout's motor placed in the mount: its CG station (m from the rocket's nose).
    static void placeMotor(CEngineSet &loadout, const CRocketPart &mount);
    // Mass (kg) and CG (m) of the n-stage stack without any motor.
    void stackStructure(int stages, double &massKg, double &cgM) const;
    bool listedObjectsEqual(const CSimulation &other) const;
    void copyListedObjectsInto(CSimulation &target) const;

    OwnValues m_own;
    SimulationDefinition m_definition;
    CSimulationDroppedItemList m_dropItems;
    std::unique_ptr<LocationDataServer> m_locationDataServer;
    // The drag model has logged that it cannot compute since the drag data was last built.
    bool m_dragRefusalLogged = false;
    bool m_hasNominalSampleData = false;

    SimulationStage m_stages[StageBlockCount];
    bool m_replayRandomConditions = false;
    SimulationRunContext m_runContext;
    // The loadouts a run flies, per stage index: copies of the definition's, owned while the run
    // lasts, so that its random conditions never reach the design.
    CEngineSetList m_runEngineSets[3];
    SimulationOutputFiles m_outputFiles;
    // The nominal sample file is open for writing, opened by the preparation.
    bool m_sampleFileOpen = false;
    std::unique_ptr<CFlightEngine> m_engine;
    std::unique_ptr<WindModel> m_windModel;
    CRocket *m_designRocket = nullptr;
    // Owned; the simulations, which refer to the rockets, go first.
    std::vector<std::unique_ptr<CRocket>> m_podRockets;
    std::vector<std::unique_ptr<CSimulation>> m_podSimulations;
    QzanRandom m_random;
    QString m_errorDetail;
    QString m_refusedGuid;
    // What the last run's series tells of its failed flights; empty when none failed.
    QString m_failedFlightsText;
};

// A new simulation flying the motors loaded in the rocket's mounts, with the rocket's recovery
// events; null, after a warning, when no mount holds a motor. The caller owns it.
CSimulation *createSimulationForRocket(CRocket &rocket);
