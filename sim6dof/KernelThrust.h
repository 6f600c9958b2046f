#pragma once

#include "sim6dof/KernelVector.h"

struct FlightBody;
struct FlightMotor;
struct ThrustCurve;

// Thrust of the body's motors: magnitude, mass flow, point of action and vector.

// Standard sea-level pressure that the pressure thrust is measured against.
constexpr double kNozzleReferencePressurePa = 101325;

// Thrust (N) of a curve at a time since the motor fired. cursor is the curve segment of the last
// look-up: it only moves forward while the time grows, so a flight reads each curve once through.
double thrustAt(const ThrustCurve &curve, double timeSinceFiringS, int &cursor);

// Writes each motor's mass flow, thrust magnitude, thrust point and thrust vector at a flight time.
void computeThrust(FlightBody &body, double flightTimeS);

// The flight time at which the motor burns out, the last point of its curve; 0 for a motor without
// a curve, which gives no thrust.
double motorBurnoutTimeS(const FlightMotor &motor);
// The flight time at which the last of the body's motors burns out; 0 when none gives thrust.
double motorsBurnoutTimeS(const FlightBody &body);
// Every motor of the body has burnt out by the flight time.
bool motorsBurntOut(const FlightBody &body, double flightTimeS);

// Sets the mount's turns (rad) and the thrust direction they give: the axis turned about y by
// aboutYRad, then about x by aboutXRad.
void setMountTurns(FlightMotor &motor, double aboutYRad, double aboutXRad);
// A direction given in the mount's own axes (1, 0, 0 along its thrust line) in body axes.
Vector3 inMountAxes(const FlightMotor &motor, const Vector3 &direction);
