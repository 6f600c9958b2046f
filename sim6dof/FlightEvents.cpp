/*
 * Decides when a body stages or opens a recovery device, and changes the bodies when it happens. A
 * trigger advances through its criteria in order: each is measured from the body's state or the
 * flight clock, and the position reached is kept in the trigger itself between steps. Apogee
 * criteria read bits of the flight state instead, and which bit counts depends on the stage index
 * and on whether the body has separated. Separation and deployment then rewrite mass, tables and
 * attitude in place, so the `separated`, `deployed` and start-time fields they set steer the
 * evaluations that follow.
 */
#include "sim6dof/FlightEvents.h"

#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/KernelWind.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Each relative kind and the absolute kind it becomes: a table, since the C library's upper case
// follows the language setting (under Turkish it leaves 'i' as it is).
struct RelativeKind
{
    char relative;
    char absolute;
};

constexpr RelativeKind kRelativeKinds[] = {{'a', 'A'}, {'e', 'E'}, {'g', 'G'}, {'m', 'M'}, {'p', 'P'},
                                           {'q', 'Q'}, {'t', 'T'}, {'i', 'I'}, {'s', 'S'}};

// The absolute kind of a relative kind; 0 for any other kind.
char absoluteKindOf(char kind)
{
    for (const RelativeKind &entry : kRelativeKinds) {
        if (entry.relative == kind)
            return entry.absolute;
    }
    return 0;
}

struct CriterionValue
{
    bool available = true; // false: the value does not exist yet (I before activity, S before separation)
    double value = 0;
};

// context.conditions must be set for every kind, time kinds included, because the reference is
// bound before the switch. Kinds without a case, 'X' among them, measure 0 and so pass or fail on
// the sign of their threshold.
CriterionValue criterionValue(char kind, const StageBody &stage, const TriggerContext &context)
{
    const FlightBody &body = stage.body;
    const LaunchConditions &conditions = *context.conditions;
    switch (kind) {
    case 'A':
        return {true, altitudeOf(body.state.positionM) - conditions.landingAltitudeM};
    case 'E':
        return {true, axisElevationOffset(body)};
    case 'G':
        return {true, flightPathOffset(body)};
    case 'M':
        return {true, machNumber(body, conditions)};
    case 'P':
        return {true, body.state.airPressurePa};
    case 'Q':
        return {true, airflowAt(body, conditions).dynamicPressurePa};
    case 'T':
        return {true, context.flightTimeS};
    case 'I':
        // Marking the value unavailable before activity also holds back a relative 'i': it stays
        // relative until the body starts, and its threshold then counts from there.
        return {stage.active, context.flightTimeS - stage.startTimeS};
    case 'S':
        return {body.state.separated, context.flightTimeS - stage.separationTimeS};
    default:
        return {true, 0};
    }
}

// A time criterion's moment that a step's time meets within the rounding of the flight clock (its
// sums of steps) is met at that step.
constexpr double kClockRoundingS = 1e-9;

// Lists absolute kinds only, since criterionPasses has already rewritten a relative kind when it
// asks.
bool isTimeKind(char kind)
{
    return kind == 'T' || kind == 'I' || kind == 'S';
}

bool compare(double value, char comparison, double threshold, TriggerMode mode)
{
    switch (comparison) {
    case '>':
        return value > threshold;
    case '<':
        return value < threshold;
    default:
        return mode == TriggerMode::Staging;
    }
}

// Tests the criterion being waited for; a relative criterion first becomes absolute.
bool criterionPasses(const StageBody &stage, EventTrigger &trigger, const TriggerContext &context, TriggerMode mode)
{
    const int i = trigger.index;
    char &kind = trigger.kinds[i];
    if (const char absolute = absoluteKindOf(kind)) {
        const CriterionValue start = criterionValue(absolute, stage, context);
        if (!start.available)
            return false;
        // Rewriting threshold and kind together makes this happen once. A 't' with threshold 5
        // first tested at 12 s becomes a 'T' with threshold 17; later steps compare against 17 and
        // add nothing.
        trigger.thresholds[i] += start.value;
        kind = absolute;
    }
    switch (kind) {
    case '+':
        return true;
    case '-':
        return false;
    case 'Z':
        return mode == TriggerMode::Recovery ? recoveryApogeeReachedFor(stage, context)
                                             : apogeeReachedFor(stage, context.flightState);
    default:
        break;
    }
    const CriterionValue measured = criterionValue(kind, stage, context);
    if (!measured.available)
        return false;
    // "Later than" a moment: at the moment itself on the step that meets it.
    if (isTimeKind(kind) && trigger.comparisons[i] == '>')
        return measured.value >= trigger.thresholds[i] - kClockRoundingS;
    return compare(measured.value, trigger.comparisons[i], trigger.thresholds[i], mode);
}

Vector3 unit(const Vector3 &v)
{
    return vectorNormalised(v);
}

} // namespace

bool evaluateTrigger(const StageBody &body, EventTrigger &trigger, const TriggerContext &context, TriggerMode mode)
{
    // A failed criterion leaves the index where it is, so the next step resumes there and criteria
    // already passed are not tested again. After the third the index stays at 3, and every later
    // call returns true at once; a negative index never fires.
    while (trigger.index >= 0 && trigger.index < EventTrigger::CriterionCount) {
        if (!criterionPasses(body, trigger, context, mode))
            return false;
        ++trigger.index;
    }
    return trigger.index >= EventTrigger::CriterionCount;
}

bool waitsForTime(const EventTrigger &trigger)
{
    static constexpr char timeKinds[] = "TtIi";
    const int i = trigger.index;
    // strchr also matches the terminating zero of its string, so a kind of '\0' has to be excluded
    // first or it would count as a time.
    return i >= 0 && i < EventTrigger::CriterionCount && trigger.kinds[i] != '\0'
           && std::strchr(timeKinds, trigger.kinds[i]) != nullptr;
}

bool stateCriterionMargin(const StageBody &body, const EventTrigger &trigger, const TriggerContext &context,
                          double &margin)
{
    const int i = trigger.index;
    if (i < 0 || i >= EventTrigger::CriterionCount)
        return false;
    // Relative kinds give no margin until evaluateTrigger has tested them once and made their
    // thresholds absolute.
    switch (trigger.kinds[i]) {
    case 'A':
    case 'E':
    case 'G':
    case 'M':
    case 'P':
    case 'Q':
        break;
    default:
        return false;
    }
    const char comparison = trigger.comparisons[i];
    if (comparison != '>' && comparison != '<')
        return false;
    const double value = criterionValue(trigger.kinds[i], body, context).value;
    // With 'A', '<' and 300 m, a body at 320 m has a margin of -20 and one at 290 m has +10. A
    // margin of exactly 0 has not passed, as compare is strict.
    margin = comparison == '>' ? value - trigger.thresholds[i] : trigger.thresholds[i] - value;
    return true;
}

bool carriesSustainer(const StageBody &body)
{
    return !body.body.state.separated;
}

// A stage-1 body is on the second stage's track even while it still carries the sustainer; only
// stage 0 changes track on separating.
ApogeeTrack apogeeTrackOf(const StageBody &body)
{
    if (body.stageIndex == 1)
        return ApogeeTrack::SecondStage;
    if (body.stageIndex == 0 && body.body.state.separated)
        return ApogeeTrack::FirstStage;
    return ApogeeTrack::Sustainer;
}

int apogeeBit(ApogeeTrack track)
{
    switch (track) {
    case ApogeeTrack::FirstStage:
        return FlightFlag::FirstStageApogee;
    case ApogeeTrack::SecondStage:
        return FlightFlag::SecondStageApogee;
    case ApogeeTrack::Sustainer:
        break;
    }
    return FlightFlag::SustainerApogee;
}

bool apogeeReachedFor(const StageBody &body, int flightState)
{
    const bool separated = body.body.state.separated;
    const int stage = body.stageIndex;
    // A lower stage that is still joined waits for the sustainer's apogee; once separated, this
    // bit no longer counts for it and its own track's bit does.
    if ((flightState & FlightFlag::SustainerApogee) && (((stage == 0 || stage == 1) && !separated) || stage == 2))
        return true;
    if ((flightState & FlightFlag::SecondStageApogee) && ((stage == 0 && !separated) || (stage == 1 && separated)))
        return true;
    return (flightState & FlightFlag::FirstStageApogee) && stage == 0 && separated;
}

bool recoveryApogeeReachedFor(const StageBody &body, const TriggerContext &context)
{
    if (apogeeReachedFor(body, context.flightState))
        return true;
    // The flight's apogee bit alone is not enough: while staging may still come, a joined stack
    // keeps waiting for the track bits above.
    return (context.flightState & FlightFlag::Apogee) && !body.body.state.separated
           && body.stageIndex != kSustainerStage && stagingNeverComes(body, context);
}

bool stagingNeverComes(const StageBody &body, const TriggerContext &context)
{
    if (body.body.state.separated)
        return false;
    const EventTrigger &trigger = body.stagingTrigger;
    // Criteria pass strictly in turn, so a single blocked one among those remaining blocks the
    // whole trigger. Those already passed are skipped, and a fired trigger leaves nothing to check
    // and returns false.
    for (int i = std::max(trigger.index, 0); i < EventTrigger::CriterionCount; ++i) {
        const char kind = trigger.kinds[i];
        const double threshold = trigger.thresholds[i];
        const bool later = trigger.comparisons[i] == '>';
        switch (kind) {
        case '-':
        case 'S':
        case 's':
            return true;
        case 'Z':
            if (body.stageIndex == 1 && !(context.flightState & FlightFlag::SustainerApogee))
                return true;
            break;
        case 'T':
        case 'I':
        case 't':
        case 'i': {
            // The flight time at which the criterion would pass: thresholds of a relative kind count
            // from now at the earliest, the body's time from its start.
            const double fromS = kind == 'T' ? 0 : kind == 'I' ? body.startTimeS : context.flightTimeS;
            // With a limit of 600 s, an 'I' threshold of 560 on a body started at 40 s gives 600
            // and counts as never. A 't' of 30 not yet tested at 580 s gives 610, likewise. The
            // default infinite limit rules out no finite threshold.
            if (later && fromS + threshold >= context.flightTimeLimitS)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

// Mass, the separated flag and the recovery flag are left out, so the receiving body keeps its
// own. separateBodies depends on this when it subtracts the upper body's mass from the stack's.
void copyMotion(FlightBodyState &to, const FlightBodyState &from)
{
    to.positionM = from.positionM;
    to.velocityMs = from.velocityMs;
    to.accelerationMs2 = from.accelerationMs2;
    to.jerkMs3 = from.jerkMs3;
    to.axisDirection = from.axisDirection;
    to.lateralAxis = from.lateralAxis;
    to.normalAxis = from.normalAxis;
    to.angularVelocityRadS = from.angularVelocityRadS;
    to.angularAccelerationRadS2 = from.angularAccelerationRadS2;
    to.angularJerkRadS3 = from.angularJerkRadS3;
    to.airDensityKgM3 = from.airDensityKgM3;
    to.airPressurePa = from.airPressurePa;
    to.airTemperatureK = from.airTemperatureK;
    to.speedOfSoundMs = from.speedOfSoundMs;
    to.rollAngleDeg = from.rollAngleDeg;
}

// The order matters: the gap between the centres of gravity is taken while the lower body still
// has the stack's mass, length and tables, and the spent stage's mass and length must be final
// before its tables and inertias are derived from them.
void separateBodies(StageBody &lower, StageBody &upper, double flightTimeS)
{
    FlightBody &a = lower.body;
    FlightBody &b = upper.body;
    FlightBodyState &to = b.state;
    copyMotion(to, a.state);

    // The upper body's centre of gravity lies forward of the stack's.
    const double cgGapM = centerOfGravityNow(a) * a.referenceDiameterM - centerOfGravityNow(b) * b.referenceDiameterM;
    // Each centre of gravity is in calibers of its own body, hence the two diameters: 12 cal at
    // 0.1 m less 8 cal at 0.075 m moves the upper body 0.6 m forward along the axis.
    to.positionM += to.axisDirection * cgGapM;

    FlightBodyState &spent = a.state;
    spent.massKg -= to.massKg;
    const double d = a.referenceDiameterM;
    // Lengths are subtracted in metres and returned to calibers of the lower body: 20 cal at 0.1 m
    // less 16 cal at 0.075 m leaves 0.8 m, or 8 cal. A zero diameter would divide by zero, so the
    // length then stays as it was.
    if (d > 0)
        a.bodyLengthCal = (d * a.bodyLengthCal - b.bodyLengthCal * b.referenceDiameterM) / d;

    a.cgTable.clear();
    a.cgTable.appendPoint(spent.massKg, a.bodyLengthCal / 2);
    a.cgTable.appendPoint(spent.massKg, a.bodyLengthCal / 2);

    // A solid cylinder of the spent stage's diameter and length.
    const double radiusM = d / 2;
    const double lengthM = d * a.bodyLengthCal;
    a.inertiaXXKgM2 = spent.massKg * 0.5 * radiusM * radiusM;
    // Half of the axial inertia is the cylinder's m r²/4 term. For 4 kg, a radius of 0.05 m and a
    // length of 0.8 m, the axial value is 0.005 and the transverse one about 0.216 kg m².
    a.inertiaYYKgM2 = spent.massKg * lengthM * lengthM / 12 + 0.5 * a.inertiaXXKgM2;
    a.inertiaZZKgM2 = a.inertiaYYKgM2;
    a.inertiaXYKgM2 = 0;
    a.inertiaXZKgM2 = 0;
    a.inertiaYZKgM2 = 0;

    // A tumbling tube.
    static const double kTumbleDrag[][2] = {{0, 0.8}, {0.9, 0.8}, {1.1, 1.3}, {1.5, 0.9}, {2.5, 1.3}, {100, 1.3}};
    a.dragTable.clear();
    for (const auto &row : kTumbleDrag)
        a.dragTable.appendPoint(row[0], row[1], 2, 2);
    // One caliber beyond the centre of gravity set above at mid-length: an 8 cal stage has them at
    // 5 and 4. The same value at each Mach number keeps the distance constant.
    const double tumbleCp = a.bodyLengthCal / 2 + 1;
    a.centerOfPressureTable.clear();
    for (double mach : {0.0, 1.0, 100.0})
        a.centerOfPressureTable.appendPoint(mach, tumbleCp, tumbleCp, 0);
    for (FinSet &set : a.finSets)
        set.stationCal = a.bodyLengthCal;

    // The upper stage's motors are timed on the flight clock, so their ignition can only be fixed
    // now that the separation time is known.
    for (int i = 0; i < b.motorCount; ++i)
        b.motors[i].ignitionTimeS = flightTimeS;

    spent.separated = true;
    lower.separationTimeS = flightTimeS;
    upper.active = true;
    upper.startTimeS = flightTimeS;
}

// The device must be an element of stage.recoveryDevices: it is marked deployed first so that the
// sum over that array includes it.
void deployRecoveryDevice(StageBody &stage, RecoveryDevice &device, double flightTimeS, double airspeedMs)
{
    device.deployed = true;
    device.deployTimeS = flightTimeS;
    device.deployVelocityMs = airspeedMs;

    FlightBody &body = stage.body;
    FlightBodyState &s = body.state;
    body.dragMultiplier = 1;
    s.recoveryDeployed = true;
    body.centerOfPressureOffsetCal = 0;

    // The deployed devices pull together: their drag areas add up.
    double dragAreaM2 = 0;
    for (const RecoveryDevice &deployed : stage.recoveryDevices)
        if (deployed.deployed)
            dragAreaM2 += deployed.dragCoefficient * QzanConst::pi * deployed.diameterM * deployed.diameterM / 4;
    // The coefficient is referred to the body's reference area. A 1 m canopy with a drag
    // coefficient of 0.8 on a 0.1 m body gives 80, and a second equal one raises it to 160.
    const double c = body.referenceAreaM2 > 0 ? dragAreaM2 / body.referenceAreaM2 : 0;

    static const double kCanopyRows[][2] = {{0.1, 1}, {0.9, 1}, {1, 2}, {2, 2}};
    // The tables are rebuilt from the full sum at each deployment, so a later device replaces the
    // earlier canopy rows instead of adding to them.
    body.dragTable.clear();
    body.normalForceTable.clear();
    for (const auto &row : kCanopyRows) {
        body.dragTable.appendPoint(row[0], row[1] * c, 0, 0);
        body.normalForceTable.appendPoint(row[0], row[1] * c, 0, 0);
    }
    body.normalForceMultiplier = 1;
    body.centerOfPressureTable.clear();
    for (double mach : {0.0, 0.1, 100.0})
        body.centerOfPressureTable.appendPoint(mach, body.bodyLengthCal, body.bodyLengthCal, 0);
    for (FinSet &set : body.finSets) {
        set.stationCal = 2 * body.bodyLengthCal;
        set.cantAngleDeg = 0;
        set.areaRatio *= 5;
    }

    // Hanging under the canopy: the axis along the local vertical.
    s.axisDirection = unit(localUp(s.positionM));
    // The cross product of the z axis with the horizontal part of the position points east. At a
    // position on the x axis, up is +x and east +y, which makes the lateral axis +z and the normal
    // axis -y.
    const Vector3 east = unit(vectorCross({0, 0, 1}, {s.positionM.x, s.positionM.y, 0}));
    s.lateralAxis = unit(vectorCross(s.axisDirection, east));
    s.normalAxis = unit(vectorCross(s.axisDirection, s.lateralAxis));
    // Rotation and the jerks restart from zero, but velocity and acceleration are kept: the body
    // goes on with its motion and the new drag slows it.
    vectorZero(s.angularVelocityRadS);
    vectorZero(s.jerkMs3);
    vectorZero(s.angularAccelerationRadS2);
    vectorZero(s.angularJerkRadS3);
}

// deployRecoveryDevice does not make this test itself. An empty slot, with its default zeros,
// fails it.
bool opensADevice(const RecoveryDevice &device)
{
    return device.dragCoefficient > 0 && device.diameterM > 0;
}

const RecoveryDevice *firstDeployedDevice(const StageBody &stage)
{
    const RecoveryDevice *first = nullptr;
    // The strict comparison lets the lower slot win when two devices deployed at the same time.
    // The result points into the stage, so it lasts only as long as that body does.
    for (const RecoveryDevice &device : stage.recoveryDevices)
        if (device.deployed && (!first || device.deployTimeS < first->deployTimeS))
            first = &device;
    return first;
}
