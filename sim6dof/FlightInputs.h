#pragma once

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelStepLength.h"

#include <cstdint>
#include <type_traits>

// The records the flight engine flies a simulation from, beyond the physics of KernelFlightBody:
// what each body's events need, the uncertainties of the perturbed flights and the run settings.
// Plain data in SI units, filled once by the binding step (or by hand in the tests); a flight
// copies them and never reads the design or a setting.

// Bits of the engine's flight state: the two of FlightStateBit and the events' own.
namespace FlightFlag {
enum : int {
    LiftedOff = FlightStateBit::LiftedOff,
    GuideCleared = FlightStateBit::GuideCleared,
    SustainerApogee = 0x4,   // apogee of the sustainer track reached
    AllDeployed = 0x8,       // every body has deployed a recovery device
    FirstStageApogee = 0x10, // apogee of the separated first stage reached
    SecondStageApogee = 0x20,
    // The flight's apogee: the body that carries the sustainer (the stack, then the sustainer) has
    // passed its top.
    Apogee = 0x40,
};
}

// Bits of the simulation's CalculationFlags that the flight reads.
namespace FlightCalculation {
enum : int {
    RecordSamples = 0x1,
    EndAtApogee = 0x2,
    EndAtSustainerDeployment = 0x4,
    NoDeployment = 0x8,
    NoLastBodyDeployment = 0x10,
};
}

// Stage indices of the bodies: 0 the first (bottom) stage, 1 the second, 2 the sustainer.
constexpr int kSustainerStage = 2;
constexpr int kMaxFlightBodies = 3;
constexpr int kRecoveryDevicesPerBody = 2;
constexpr int kMaxPodDropsPerBody = kMaxMotorsPerBody;

// When a stage separates or a recovery device deploys: three criteria tested in turn, each a kind
// letter, a comparison ('>' or '<'; anything else is no comparison) and a threshold.
//   A altitude above ground (m)   E axis elevation offset (deg)   G flight-path offset (deg)
//   M Mach number                 P air pressure (Pa)             Q dynamic pressure (Pa)
//   T flight time (s)             I time since the body became active (s)
//   S time since separation (s)   Z the apogee of the body's track has been reached
//   + always passes               - never passes
//   X compares 0 with the threshold (a trigger failed in a perturbed flight)
// A lower-case a, e, g, m, p, q, t, i or s counts from the moment the criterion is first tested.
struct EventTrigger
{
    static constexpr int CriterionCount = 3;

    int index = 0; // the criterion being waited for; 3 once fired
    char kinds[CriterionCount] = {'-', '-', '-'};
    char comparisons[CriterionCount] = {'>', '>', '>'};
    double thresholds[CriterionCount] = {0, 0, 0};

    void setCriterion(int i, char kind, char comparison, double threshold)
    {
        if (i < 0 || i >= CriterionCount)
            return;
        kinds[i] = kind;
        comparisons[i] = comparison;
        thresholds[i] = threshold;
    }
};

// A recovery device of a body: its drag and its trigger, and when it deployed.
struct RecoveryDevice
{
    int partSerial = 0;      // the recovery part; 0 for a slot without a device
    int partType = 0;        // the part's type code (0x80 parachute, 0x100 streamer); 0 when unknown
    double dragCoefficient = 0;
    double diameterM = 0;
    EventTrigger trigger;

    bool deployed = false;
    double deployTimeS = 0;
    double deployVelocityMs = 0; // airspeed at deployment
};

// A detachable pod that leaves the body once its motor has burnt and ejected.
struct PodDrop
{
    int podSerial = 0;
    double scheduledBodyTimeS = 0; // time since the body became active
    double massKg = 0;             // the pod with its parts
    bool dropped = false;
};

// One flying body: its physics and what the events need.
struct StageBody
{
    FlightBody body;

    int stageIndex = kSustainerStage;
    double stageDiameterM = 0; // the stage combination's largest diameter
    double burnTimeS = 0;      // of the stage's motors, from ignition
    EventTrigger stagingTrigger;
    RecoveryDevice recoveryDevices[kRecoveryDevicesPerBody];
    PodDrop podDrops[kMaxPodDropsPerBody];
    int podDropCount = 0;

    // Flight bookkeeping, cleared by the binding.
    bool active = false;
    double startTimeS = 0; // flight time at which it became active
    double separationTimeS = 0;
    double touchdownTimeS = 0; // flight time at which it met the ground
    // How far up the guide (m) the body rests when the stack below it stands on the pad: 0 for the
    // stack, the stack's rest plus the distance between their centres of gravity for a stage that
    // leaves it while the guide holds them.
    double guideRestM = 0;
    int64_t stepCount = 0;
    bool outputClosed = false; // its last sample record has been written
};

// The eighteen spreads of the perturbed flights, in the simulation's units: percent, calibers,
// degrees, the wind table's speed unit, and percent probabilities.
struct LaunchUncertainties
{
    double massPercent = 0;
    double moiPercent = 0;
    double cgCal = 0;
    double cdPercent = 0;
    double cnaPercent = 0;
    double cpCal = 0;
    double finCantDeg = 0;
    double totalImpulsePercent = 0;
    double propellantPercent = 0;
    double thrustAxisDeg = 0;
    double guideAzimuthDeg = 0;
    double guideElevationDeg = 0;
    double windVelocityMs = 0;
    double windDirectionDeg = 0;
    double ignitionPercent = 0;
    double catoPercent = 0;
    double deploymentPercent = 0;
    double recoveryDevicePercent = 0;
};

// What the flight sequence reads of the simulation, copied once by the binding.
struct FlightRunSettings
{
    int calculationFlags = FlightCalculation::RecordSamples;
    bool outputAtMaxRes = false;
    bool textOutput = false;
    bool continuedFlight = false; // a flight that continues another (a released pod)
    double sampleIntervalS = 0;   // fixed step; 0 for the adaptive step
    StepTolerance stepTolerance;  // of the adaptive step
    double minimumStableVelocityMs = 13.411; // the safe speed off the launch guide
    double startRollRateDegS = 0;
    double initialRollAngleDeg = 0;
    // Of the stage the flight starts with: whether the simulation may call the flight safe.
    bool trueIndex = false;
    double staticMarginCal = 0;
};

// Everything a series flies from.
struct FlightBinding
{
    FlightRunSettings settings;
    LaunchConditions conditions;
    LaunchUncertainties uncertainties;
    StageBody bodies[kMaxFlightBodies];
    int bodyCount = 0;
};

static_assert(std::is_trivially_copyable<StageBody>::value, "a body copies as plain data");
static_assert(std::is_trivially_copyable<FlightBinding>::value, "the binding copies as plain data");
