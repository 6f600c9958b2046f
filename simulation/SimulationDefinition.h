#pragma once

#include "model/CSimulationEvent.h"
#include "simulation/StageChoice.h"

#include <QList>
#include <QString>

#include <cstdint>

class CEngineSet;
class CRocket;

// Motor loadouts of one stage; the holder says who owns them.
using CEngineSetList = QList<CEngineSet *>;

// Wind speed and direction by altitude: up to 25 rows, of which count are in use.
class WindTable
{
public:
    static constexpr int MaxRows = 25;

    WindTable();

    // No rows in use, every cell 0.
    void clear();
    // The count and all rows of the other table.
    WindTable &copyFrom(const WindTable &other);

    int32_t count() const { return m_count; }
    // Rows in use, limited to 0..MaxRows.
    void setCount(int32_t count);
    // The count's storage, for the element address of the simulation record.
    int32_t *countAddress() { return &m_count; }

    // "count|alt|speed|dir|alt|speed|dir..." of the rows in use; replaces text.
    void toString(QString &text) const;
    // Reads such a text; an empty text, or one whose fields after the count do not come in threes,
    // changes nothing. The count read is limited to 0..MaxRows.
    void fromString(const QString &text);

    double altitudeM[MaxRows];
    double speedMs[MaxRows];
    double directionDeg[MaxRows];

private:
    int32_t m_count = 0;
};

// The eighteen uncertainties of the perturbed runs.
class UncertaintySet
{
public:
    enum Index : int {
        Mass,
        MOI,
        CG,
        Cd,
        Cna,
        CP,
        FinCantRad,
        TotImpulse,
        Propellant,
        ThrustAxisRad,
        WindDirectionDeg,
        WindVelocityMs,
        LaunchGuideAzimuthDeg,
        LaunchGuideElevationDeg,
        Ignition,
        CATO,
        Deployment,
        RecoveryDevice,
        Count
    };

    UncertaintySet();

    // Appends "v0|v1|...|v17".
    void toString(QString &text) const;
    // An empty text sets every value to 0; otherwise the fields in order, reading stopping after
    // the first that is no number (which gives 0); values without a field keep theirs.
    void fromString(const QString &text);

    double values[Count];
};

// The launch and run settings of a simulation. The simulation record persists the fields under
// its element names; the application keeps a default one that every new simulation copies.
//
// The four lists hold objects owned by the simulation that holds the definition: the definition
// deletes none of them, and copySettingsFrom leaves them alone.
class SimulationDefinition
{
public:
    // Bits of calculationFlags.
    enum CalculationFlag : int32_t {
        RecordSamples = 1,
        EndAtApogee = 2,
        EndAtFirstDeployment = 4,
        NoDeployment = 8,
    };

    // Integration schemes of simulationType.
    enum SimulationTypeCode : int32_t { RungeKutta4 = 1, ExplicitEuler = 4 };

    SimulationDefinition();
    ~SimulationDefinition();

    // Every setting of the other definition, the staging events by value; not the four lists and
    // not the run flag. Returns this definition.
    SimulationDefinition &copySettingsFrom(const SimulationDefinition &other);

    // Appends "alt|landing alt|humidity|temperature|barometer|latitude|longitude|", the
    // coordinates with 15 decimals.
    void launchSiteToString(QString &text) const;
    // Reads such a text; an empty text changes nothing, reading stops after the first field that is
    // no number (which gives 0).
    void launchSiteFromString(const QString &text);

    // The loadouts of a stage index: 0 stage 1, 1 stage 2, any other stage 3.
    CEngineSetList &engineSetsOfStage(int stageIndex);
    const CEngineSetList &engineSetsOfStage(int stageIndex) const;
    // Whether each stage index 0 to 2 has a loadout that holds a motor.
    StageChoice::MotorsByBlock stagesWithMotors() const;

    // Loads the loadouts of the mount with this serial number, or every loadout after unloading
    // every mount for a negative one, stage 3 first; true when one was loaded.
    bool loadEnginesIntoRocket(CRocket &rocket, int32_t mountSerialNo) const;
    // The first loadout of the stage gets the ejection delay and is loaded into its mount; false,
    // changing nothing, when the stage has no loadout.
    bool setStageDelay(CRocket &rocket, int stageIndex, int32_t delayS);

    // Brings the loadouts in line with the design and the application's motor collection: every
    // motor looked up, every loadout's mount refreshed or replaced by a free mount of the motor's
    // diameter in its stage, then updateMountEngineSets. message gets one paragraph per finding;
    // true when nothing was missing, lost or added. onlyAdded (when given) tells whether every
    // finding was a loadout added for a new mount, a note, where a motor missing or a mount lost is
    // a fault.
    bool reconcileEngineSets(CRocket &rocket, QString &message, bool *onlyAdded = nullptr);
    // Removes (and deletes) the loadouts without a mount and adds one, copied from the mount's own
    // loadout, for every motor mount of each stage that has none; returns the number added.
    int updateMountEngineSets(CRocket &rocket);
    // A booster of a design of this many stages whose staging record tests nothing (every test
    // "stage now", as a new record has) would drop at ignition: it gets the separation test
    // instead, and leaves when its longest ejection delay has run out. True when one was changed.
    bool completeStagingRecords(int stageCount);

    int32_t calculationFlags = RecordSamples;
    int32_t simulationType = ExplicitEuler;
    bool calcResolution = false;
    double samplesPerSecond = 1000;
    double samplesPerSecondDescent = 1;
    int32_t nsims = 10;
    double launchStartVelocityMs = 0;
    double launchLandingAltitudeM = 0;
    double launchStartRollRateDegS = 0;
    double cnaMultiplier = 1;
    double cdMultiplier = 1;
    double cpOffset = 0;
    double launchGuideLenMm = 914.4;
    double launchGuideAzimuthDeg = 0;
    double launchGuideElevationDeg = 0;
    // 0 fixed to earth, 1 drifts with the wind.
    int32_t launchGuideType = 0;
    int32_t launchWindDirection = 0;
    double launchWindSpeedMs = 0;
    int32_t launchDirection = 0;
    double launchAngleRad = 0;
    double launchBarometerMmHg = 0;
    double launchLatitudeDeg = 0;
    double launchLongitudeDeg = 0;
    double launchHumidityPercent = 0;
    double launchTemperatureC = 0;
    double launchAltitudeM = 0;
    double windStartAltitudeM = 0;
    int32_t launchWindPreset = 0;
    double launchWindLowSpeedMs = 0;
    double launchWindHighSpeedMs = 0;
    int32_t launchWindTurbulencePreset = 0;
    double launchWindFrequency = 0;
    double launchWindDeltaFrequency = 0;
    WindTable windTable;
    int32_t launchCloudCoverPreset = 0;
    // Fractions.
    double launchCCLow = 0;
    double launchCCHigh = 0;
    double launchThermalDiaM = 0;
    double launchThermalHeightM = 0;
    int32_t launchThermalSpeedPreset = 0;
    double launchThermalSpeedMs = 0;
    int32_t launchThermalPosPreset = 0;
    double launchThermalPosM = 0;
    bool launchMultipleThermals = false;
    int32_t launchMaxThermals = 0;
    // A setting of its own; no element of the simulation record.
    double launchInterThermalDistanceM = 0;
    bool launchUseRandomConditions = false;
    // The probabilities below are fractions (0.02 is 2 %).
    int32_t launchLossPreset = 0;
    double launchLossPercent = 0;
    double launchSiteDiaM = 0;
    double launchDriftRangeToLossM = 0;
    int32_t launchPayloadDamagePreset = 0;
    double launchPayloadDamagePercent = 0;
    int32_t launchEngineMisfirePreset = 0;
    double launchEngineMisfirePercent = 0;
    bool launchVariableIgnitionDelay = false;
    double launchVariableIgnitionDelaySec = 0;
    int32_t launchRecDeviceFailurePreset = 0;
    double launchRecDeviceFailurePercent = 0;
    int32_t launchAirframeFailurePreset = 0;
    double launchAirframeFailurePercent = 0;
    int32_t launchTrackLossPreset = 0;
    double launchTrackLossPercent = 0;
    QString locationDataServerName;
    QString locationDataServerDisplayName;
    UncertaintySet uncertainties;
    CSimulationEventList simulationEvents;
    CEngineSetList stage3Engines;
    CEngineSetList stage2Engines;
    CSimulationEvent booster2Staging;
    CEngineSetList stage1Engines;
    CSimulationEvent booster1Staging;
    double maxSimTimS = 3600;
    bool saveSimAsText = false;
    bool outputAtMaxRes = false;
    // A pod flight continued from its parent's flight; only while a run lasts.
    bool continuedFlight = false;

private:
    // Copies whole definitions only inside copySettingsFrom, which keeps the lists.
    SimulationDefinition(const SimulationDefinition &) = default;
    SimulationDefinition &operator=(const SimulationDefinition &) = default;
};
