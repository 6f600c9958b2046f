#pragma once

#include "foundation/FlightStepBounds.h"
#include "sim6dof/KernelRungeKutta.h"

#include <limits>

struct Airflow;
struct FlightBody;
struct FlightBodyState;

// The rule that chooses the length of the adaptive time step, as the engine flies it: a short ramp
// after every event, then the longest step that the body's rotation, its weathercock oscillation,
// the damping of its rotation or of its fall, and the error of its last step allow; and the rules
// that cut a step into parts where a time scale of the body is shorter than it.
// flightState carries the bits of FlightStateBit.

// The error a step may leave in the velocity and in the pitch and yaw rates.
struct StepTolerance
{
    double velocityMs = 2e-4;
    double rateRadS = 2e-3;
};

// What the choice of the step length reads of a body's present flight condition.
struct RotationRates
{
    double pitchFrequencyRadS = 0; // of the weathercock oscillation (or the divergence of an unstable body)
    double pitchDampingPerS = 0;   // how fast the air damps a pitch or yaw rotation
    double rollDampingPerS = 0;    // how fast the air damps the roll the body has, at its roll rate
    double rollDampingPerMs = 0;   // how fast it damps a slow roll, per m/s of airspeed
    // The damping moment of the rotation the body has (N·m, earth-fixed), evaluated with the probes
    // (not under a recovery device, where the body takes no moment).
    bool ownDampingFormed = false;
    Vector3 ownDampingNm;

    const Vector3 *ownDamping() const { return ownDampingFormed ? &ownDampingNm : nullptr; }
};

// All zero under a recovery device; at rest in the air only a spin is damped. flow: the air's flow
// over the body.
RotationRates rotationRatesOf(const FlightBody &body, const Airflow &flow, int flightState);

// The longest step the body allows now (s), +infinity when nothing bounds it:
// - a fraction of a radian of turning per step whatever the moments: the turning of its axis, and
//   its roll too when its inertia differs about its two transverse axes (the roll of a body of
//   equal transverse inertia only turns its fins about the axis, and the implicit roll damping
//   keeps it);
// - in the air its weathercock oscillation and the damping of its pitch; under a recovery device
//   the damping of its fall by the drag (from the drag force it has);
// - in the air the damping of its roll, as it grows with the airspeed over the step, wherever the
//   roll moves more than its tolerance within the damping's time (the implicit roll damping would
//   hold it back);
// - when lastStepS > 0 and the body's state holds the end of that step, its error: the difference
//   between the rates the body ended the step with (its state's accelerations, evaluated at the
//   step's last stage) and the rates now on the same state is h/6 times that of the step's third-
//   order companion, in the velocity, the pitch and yaw rates and the roll rate (this one within a
//   share of the roll); no more than twice that step, whatever the error.
// now: the rates on the present state.
double stepBoundS(const FlightBody &body, const Airflow &flow, const RotationRates &rotation, const MotionRates &now,
                  double lastStepS, const StepTolerance &tolerance);

// The roll damping (1/s) a step of hS from the body's present state meets at most: the damping it
// has now, grown by the airspeed the weight and the thrust can add over the step.
double rollDampingOverStepPerS(const FlightBody &body, double airspeedMs, const RotationRates &rotation, double hS);

// The longest step the drag allows (s): a fraction of the time scale m/(ρ·Cd·A·|v_air|) in which it
// takes out the body's speed through the air, from the drag force it has; +infinity at rest in the
// air. A canopy opening at speed makes it far shorter than any fixed step.
double dragStepBoundS(const FlightBody &body, const Airflow &flow);

// The adaptive step sinceEventS after the last event: the ramp, within boundS and the bounds above.
double adaptiveStepS(double sinceEventS, double boundS);

// The time scale that bounds a part of a step.
enum class PartLimit {
    Drag,     // the drag taking out the speed through the air
    Rotation, // the pitch and yaw: the weathercock oscillation, its damping, the turning of the axis
};

struct PartLength
{
    double seconds = std::numeric_limits<double>::infinity();
    PartLimit limit = PartLimit::Drag;
    // The damping of the roll (1/s) on the part's start, which the part takes implicitly; negative:
    // the step's own.
    double rollDampingPerS = -1;
};

// The longest part of a fixed step that the body allows from its present state (the forces on it
// just evaluated, flow the air's flow over it, rotation its rates there): each time scale that
// grows with the airspeed (the drag's, the weathercock oscillation's and the damping of the pitch
// and yaw, as the adaptive step bounds them) judged at the highest airspeed the part can reach, not
// at the one it starts from. The speed through the air grows by no more than the weight and the
// thrust give it, and beyond the speed at which the drag balances them only when it starts above
// it; a canopy opening at the top of the arc, where the body hardly moves, is so judged at the
// speed of its fall. Under a recovery device only the drag bounds it; the turn of the axis is
// bounded as in the adaptive step.
PartLength fixedStepPartLength(const FlightBody &body, const Airflow &flow, const RotationRates &rotation);

// The longest step or part after one of lastStepS that its error allows, as stepBoundS bounds the
// adaptive step: the rates of that step's last stage against those now on the state it ended in,
// whose axis is given; +infinity when there is no error at all. Its limit names what the error is
// mostly in: the pitch and yaw rates (Rotation) or the velocity (Drag).
PartLength errorBound(const MotionRates &lastStage, const MotionRates &now, const Vector3 &axisDirection,
                      double lastStepS, const StepTolerance &tolerance);
// The rates of the last stage of the step that ended in the state: its accelerations.
MotionRates lastStageRates(const FlightBodyState &s);

// How long each part of a step may be: from the state a part starts from, the forces on it just
// evaluated (flow: the air's flow over it); first for the part that starts the step.
class StepParts
{
public:
    virtual ~StepParts() = default;
    virtual PartLength longestPart(const FlightBody &body, const Airflow &flow, bool first) const = 0;
    // Parts a step of dtS may take beyond kMostStepParts: those its longest parts fill.
    virtual int partsOfMostLength(double dtS) const = 0;
    // The longest part after one of partS by the error it left (errorBound). Unbounded by default.
    virtual PartLength afterPart(const MotionRates &, const MotionRates &, const Vector3 &, double) const { return {}; }
};

// The drag at the airspeed the body has (dragStepBoundS): the parts of an adaptive step, whose
// length the rest of the body's time scales have already bounded.
class DragParts : public StepParts
{
public:
    PartLength longestPart(const FlightBody &body, const Airflow &flow, bool first) const override;
    int partsOfMostLength(double) const override { return 0; }
};

// The parts of a fixed step (fixedStepPartLength), no longer than the longest adaptive step and, as
// the adaptive step, than the error of the part before allows (errorBound with the tolerance; never
// below the shortest step): the rotation rates at the step's start are given, each later part probes
// its own and damps its roll at its own rate. firstPart bounds the step's first part: by the error of
// the last part of the step before, or to the first step after an event.
class FixedStepParts : public StepParts
{
public:
    FixedStepParts(int flightState, const RotationRates &atStart, const PartLength &firstPart = PartLength(),
                   const StepTolerance &tolerance = StepTolerance())
        : m_flightState(flightState)
        , m_atStart(atStart)
        , m_firstPart(firstPart)
        , m_tolerance(tolerance)
    {
    }
    PartLength longestPart(const FlightBody &body, const Airflow &flow, bool first) const override;
    int partsOfMostLength(double dtS) const override;
    PartLength afterPart(const MotionRates &lastStage, const MotionRates &now, const Vector3 &axisDirection,
                         double partS) const override;

private:
    int m_flightState;
    RotationRates m_atStart;
    PartLength m_firstPart;
    StepTolerance m_tolerance;
};
