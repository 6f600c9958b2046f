#pragma once

#include "sim6dof/KernelFlightBody.h"

// The integration step of a body: the burn of propellant around it, the accelerations from the
// summed forces and moments, the multistep update of the state, and the ground test.
// flightState carries the bits of FlightStateBit.

struct BodyAccelerations
{
    Vector3 linearMs2;
    Vector3 angularRadS2;
};

// The integrator alone: the state after dtS (> 0) from the start state, whose acceleration fields
// hold the previous evaluation, and the accelerations evaluated on the start state.
//   v₁ = v₀ + dt·ā + dt²/2·j̄        ω₁ = ω₀ + dt·ᾱ + dt²/2·k̄
//   x₁ = x₀ + dt·v₀ + dt²/2·ā + dt³/6·j̄
//   attitude turned by θ = dt·ω₀ + dt²/2·ᾱ + dt³/6·k̄
// with ā, j̄, ᾱ, k̄ the means of the previous and the new acceleration and jerk.
FlightBodyState integrateState(const FlightBodyState &start, const BodyAccelerations &next, double dtS);

// Angular acceleration (rad/s², earth-fixed) that a moment produces on the body, from Euler's
// equation with the body's inertia tensor turned into earth-fixed axes; zero for a body without
// a usable inertia.
Vector3 angularAccelerationFrom(const FlightBody &body, const Vector3 &momentNm);

// Accelerations from totalForce and totalMoment on the body's present state; no turning under a
// recovery device. The body's mass must be above zero.
BodyAccelerations computeAccelerations(const FlightBody &body, const LaunchConditions &conditions, int flightState);

// The longest step with which the update above follows the body's rotation at its present flight
// condition: a rotation the air damps at the rate λ decays step by step only while λ·dt stays below
// about 1.5, and an oscillation of ω rad/s that the air does not damp grows by about (ω·dt)²/2 per
// step. +infinity when nothing turns the body (at rest in the air, under a recovery device).
double stableTimeStepS(const FlightBody &body, const LaunchConditions &conditions, int flightState);

// Removes propellant burnt over durationS; never more than a motor holds.
void burnPropellant(FlightBody &body, double durationS);

// One step without burn and ground test. False, and nothing changed, when dtS is 0 or the mass is
// not above zero.
bool integrateStep(FlightBody &body, const LaunchConditions &conditions, int flightState, double dtS);

enum class StepOutcome {
    Flying,
    Landed,        // reached the ground in this step: landed set, velocity and rates zeroed
    MassExhausted, // the body has no mass left to fly with: the flight must end in error
};

struct StepResult
{
    StepOutcome outcome = StepOutcome::Flying;
    Vector3 touchdownVelocityMs; // the velocity at the ground, before it was zeroed
};

// Half the burn, the step, the other half, then the ground test: the ground counts for a body
// that was carried down or has separated, or once the rocket has lifted off and cleared the guide.
StepResult advanceBody(FlightBody &body, const LaunchConditions &conditions, int flightState, double dtS);

// The roll angle kept within one turn, keeping its sign: 370 becomes 10, −370 becomes −10.
double wrapRollAngle(double rollAngleDeg);
