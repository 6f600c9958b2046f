#pragma once

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelRungeKutta.h"
#include "sim6dof/KernelStepLength.h"
#include "sim6dof/KernelWind.h"

// The integration step of a body: the accelerations from the summed forces and moments, the
// fourth-order Runge–Kutta step of the whole state with the burn of propellant over it, and the
// ground contact found within the step. flightState carries the bits of FlightStateBit.

struct BodyAccelerations
{
    Vector3 linearMs2;
    Vector3 angularRadS2;
};

// Angular acceleration (rad/s², earth-fixed) that a moment produces on the body, from Euler's
// equation solved in body axes with the body's inertia tensor; the axes are made orthonormal first
// (the inner states of a step carry axes that drifted). Zero for a body without a usable inertia.
Vector3 angularAccelerationFrom(const FlightBody &body, const Vector3 &momentNm);

// Accelerations from totalForce and totalMoment on the body's present state, flow being the air's
// flow over it (airflowAt); no turning under a recovery device. The body's mass must be above zero.
// dampingNm: the damping moment of the body's rotation where it is known already (totalMoment).
BodyAccelerations computeAccelerations(const FlightBody &body, const Airflow &flow,
                                       const Vector3 *dampingNm = nullptr);

// The rates the step integrates on the body's present force fields: the accelerations above, the
// mass flow of the motors that still hold propellant, and rollDampingPerS as given.
MotionRates motionRatesOf(const FlightBody &body, const Airflow &flow, double rollDampingPerS,
                          const Vector3 *dampingNm = nullptr);

// What the step evaluates at its inner stages: the body's force fields (and its motors' thrust and
// mass flow) for the state just set into it, offsetS after the start of the step; returns the flow
// of the air over the body that it evaluated them in.
class StageForces
{
public:
    virtual ~StageForces() = default;
    virtual Airflow evaluate(FlightBody &body, const LaunchConditions &conditions, double offsetS) const = 0;
    // The flow over the body as the step finds it, which its start rates were taken in.
    virtual Airflow startFlow(const FlightBody &body, const LaunchConditions &conditions) const
    {
        return airflowAt(body, conditions);
    }
};

// The forces as written in the body stay over the step (the moments follow the state).
class HeldForces : public StageForces
{
public:
    Airflow evaluate(FlightBody &body, const LaunchConditions &conditions, double) const override
    {
        return airflowAt(body, conditions);
    }
};

MotionState motionOf(const FlightBodyState &state);

// Removes propellant burnt over durationS at the motors' present flow; never more than a motor holds.
void burnPropellant(FlightBody &body, double durationS);

// Why a step could not be flown.
enum class StepFailure {
    None,
    NoMass,               // the body has no mass to fly with, or ran out of it in the step
    DragOutpacesStep,     // the drag would need the step in more than kMostStepParts parts
    RotationOutpacesStep, // the pitch and yaw would need the step in more than kMostStepParts parts
    EnergyGained,         // the step gave the body energy its forces cannot, or numbers no longer finite
};

// A step is flown in no more parts than this, beyond those its parts of the longest length fill
// (StepParts::partsOfMostLength).
constexpr int kMostStepParts = 1000;

// Looks at each part of a step that is flown in parts for an event within it (a top of the body's
// track, a criterion of its triggers that passes, the ground): the body then ends the step where the
// event lies on a single part, as on an adaptive step of that part's length.
class PartWatch
{
public:
    virtual ~PartWatch() = default;
    // Whether an event lies within the part of length hS that the body (now at the part's end,
    // its forces those of the part's last stage) flew from partStart.
    virtual bool eventWithin(FlightBody &body, const FlightBodyState &partStart, double hS) const = 0;
};

// One step of dtS (> 0) without ground test, the forces at the start already written in the body:
// the propellant burnt over it by Simpson's rule on the flows of the stages. A step longer than its
// parts may be (parts: the drag at the body's airspeed unless given) is flown in parts within it,
// each from the forces on the state it starts from. Each part may raise the body's kinetic energy
// by no more than its forces can: the work of its weight and of the forces that add energy (the
// thrust, the air where the wind pushes the body along), by the step's own quadrature of their
// power at the stages; the drag only takes energy out. False, and nothing changed, when dtS is not
// positive, the mass is not above zero, the step ran out of mass, a time scale needs more than
// kMostStepParts parts or a part gained energy it cannot have; failure then says why.
// startRates: the rates on the start state when the caller has them (they carry the roll damping λ
// of the step); else they are evaluated here, without roll damping.
// watch: when given, a step flown in parts ends early at the first part that holds an event: at
// that part's start, or at its end when it is the first part; flownS receives the length flown
// (dtS when nothing ended it early), lastPartS the length of the last part flown.
bool integrateStep(FlightBody &body, const LaunchConditions &conditions, double dtS,
                   const StageForces &forces = HeldForces(), const MotionRates *startRates = nullptr,
                   StepFailure *failure = nullptr, const StepParts &parts = DragParts(),
                   const PartWatch *watch = nullptr, double *flownS = nullptr, double *lastPartS = nullptr);

// A step that could not be flown ends the flight in error.
enum class StepOutcome {
    Flying,
    Landed,               // reached the ground in this step: landed set, velocity and rates zeroed
    MassExhausted,        // the body has no mass left to fly with
    DragOutpacesStep,     // the step is far too long for the drag on the body
    RotationOutpacesStep, // the step is far too long for the pitch and yaw of the body
    EnergyGained,         // the step gave the body energy that the forces on it cannot give
};

struct StepResult
{
    StepOutcome outcome = StepOutcome::Flying;
    Vector3 touchdownVelocityMs;  // the velocity at the ground, before it was zeroed
    double touchdownFraction = 0; // where in the step the body met the ground (0 … 1)
    bool touchdownAtTop = false;  // it met the ground's level at its top, turning down short of the ground
    double flownS = 0;            // the length of step flown: shorter than asked where a watched part ended it
    double lastPartS = 0;         // the length of its last part
};

// The body starts below the ground (groundM, the landing zone's altitude) by a millimetre or more
// and climbs: it passes up through the ground (a zone above the pad) rather than landing on it.
bool climbsFromBelowGround(const FlightBodyState &s, double groundM);

// Where a body that flew a span of hS from start to end, ending below the ground (groundM), comes
// down to it, on the cubic through the heights and vertical speeds of the ends: the first point
// below it on the way down; for a body that climbed from below it (climbsFromBelowGround), after the
// top of its climb, or at that top when it turns down short of the ground (a zone it never
// reaches), then atTop is set. -1 when it does not come down in the span (it is still climbing).
double groundFractionOfSpan(const FlightBodyState &start, const FlightBodyState &end, double hS, double groundM,
                            bool *atTop = nullptr);

// The step, then the ground test: the ground counts for a body that was carried down or has
// separated, or once the rocket has lifted off and cleared the guide, and then only for a body
// coming down to it (climbsFromBelowGround). A body that starts the step below the ground lands
// where it is; one that comes down to the ground in the step lands there (groundFractionOfSpan): at
// the crossing, or at the top of a climb that turned down below it. With a watch the step may end
// early (integrateStep); the ground test is then on the length flown.
StepResult advanceBody(FlightBody &body, const LaunchConditions &conditions, int flightState, double dtS,
                       const StageForces &forces = HeldForces(), const MotionRates *startRates = nullptr,
                       const StepParts &parts = DragParts(), const PartWatch *watch = nullptr);

// The body at rest: no velocity, acceleration, jerk, angular velocity, angular acceleration or
// angular jerk.
void zeroRates(FlightBodyState &s);

// The roll angle kept within one turn, keeping its sign: 370 becomes 10, −370 becomes −10.
double wrapRollAngle(double rollAngleDeg);
