#pragma once

#include "sim6dof/FlightInputs.h"

#include <limits>

// The discrete events of a flight on the bodies themselves: trigger evaluation, the apogee tracks,
// the separation of a stage and the change of a body that deploys a recovery device. What an
// event writes into the simulation is the controller's.

// What a trigger criterion is measured against at one step.
struct TriggerContext
{
    double flightTimeS = 0;
    int flightState = 0; // FlightFlag bits
    const LaunchConditions *conditions = nullptr;
    // The flight ends once its clock passes this: a time criterion beyond it never passes.
    double flightTimeLimitS = std::numeric_limits<double>::infinity();
};

enum class TriggerMode { Staging, Recovery };

// Tests the trigger's criteria from the one being waited for: a criterion that passes hands over
// to the next in the same step, and the trigger fires when the third has passed. A comparison
// means the same in both modes; without a comparison a staging criterion passes and a recovery
// criterion waits forever. A relative (lower-case) criterion is turned into its absolute form the
// first time it is tested.
bool evaluateTrigger(const StageBody &body, EventTrigger &trigger, const TriggerContext &context, TriggerMode mode);

// The criterion the trigger waits for passes with time alone: a flight time or a time since the body
// became active (either kind, relative or not).
bool waitsForTime(const EventTrigger &trigger);

// How far the criterion the trigger waits for has passed (above 0) or is still from passing (0 or
// below), in its own unit: the value beyond its threshold in the direction of its comparison. Only
// for a criterion on the body's state (altitude, elevation, flight path, Mach number, pressure,
// dynamic pressure) with a comparison; false for any other criterion.
bool stateCriterionMargin(const StageBody &body, const EventTrigger &trigger, const TriggerContext &context,
                          double &margin);

// The body that carries the sustainer, whose top is the flight's apogee: the stack until the
// sustainer leaves it, then the sustainer; any body that has not separated from the rocket.
bool carriesSustainer(const StageBody &body);

// The body's staging trigger waits for a criterion that cannot pass while the body flies on as it
// is: none at all, a time since its separation, a flight or body time past the flight's end, or
// the sustainer's apogee that no body still to fly can reach (a stage-1 stack, whose sustainer flies
// only once it has separated). The body then stays a stack with the sustainer aboard to the ground.
bool stagingNeverComes(const StageBody &body, const TriggerContext &context);

// The three apogee tracks that the apogee criterion of a trigger waits for: the sustainer's (the
// unseparated stack of the first stage and the sustainer), the separated first stage's and the
// second stage's (any body of stage index 1).
enum class ApogeeTrack { Sustainer = 0, FirstStage = 1, SecondStage = 2 };
constexpr int kApogeeTrackCount = 3;

ApogeeTrack apogeeTrackOf(const StageBody &body);
// The FlightFlag bit that marks the track's apogee.
int apogeeBit(ApogeeTrack track);
// The 'Z' criterion: the apogee that counts for the body has been reached.
bool apogeeReachedFor(const StageBody &body, int flightState);
// The 'Z' criterion of a recovery device: that apogee, or, for a stack that never separates, the
// top of the stack, which is the flight's apogee (the body that carries the sustainer).
bool recoveryApogeeReachedFor(const StageBody &body, const TriggerContext &context);

// The motion, attitude and air of one body given to another: position, velocity, acceleration,
// jerk, the three axes, the angular rates, the air around it and the roll angle.
void copyMotion(FlightBodyState &to, const FlightBodyState &from);

// The upper body leaves the lower one at the flight time: it takes the lower body's motion, air
// and attitude, moved forward by the distance between the two centres of gravity, and becomes
// active; the lower body becomes the spent stage, a tumbling tube of its own length and mass.
void separateBodies(StageBody &lower, StageBody &upper, double flightTimeS);

// The body hangs under its deployed recovery devices: drag tables from the sum of their drag
// areas, no fin effect, the axis along the local vertical, no rotation. airspeedMs is the
// deploying device's airspeed.
void deployRecoveryDevice(StageBody &stage, RecoveryDevice &device, double flightTimeS, double airspeedMs);

// The device opens something that drags: an event whose part is missing, or a canopy of no size,
// deploys nothing, and the body keeps its own drag.
bool opensADevice(const RecoveryDevice &device);

// Of the body's deployed devices, the one that deployed first; null when none has.
const RecoveryDevice *firstDeployedDevice(const StageBody &stage);
