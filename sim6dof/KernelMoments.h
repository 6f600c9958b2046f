#pragma once

#include "sim6dof/KernelVector.h"

struct FlightBody;
struct LaunchConditions;

// Moments about a body's centre of gravity (N·m, earth-fixed): the normal force at the centre of
// pressure, off-axis thrust, fin and body damping, and the roll forcing of canted fins.
// flightState carries the bits of FlightStateBit.

// Centre of pressure (calibers) at the present Mach number and folded angle of attack.
double centerOfPressureNow(const FlightBody &body, const LaunchConditions &conditions, int flightState);
// Writes each fin set's cantForceN; zero under a recovery device.
void computeCantForcing(FlightBody &body, const LaunchConditions &conditions);
// The moment of the fins and the body against the body's rotation.
Vector3 dampingMoment(const FlightBody &body, const LaunchConditions &conditions);
// The same moment for another angular velocity (rad/s, earth-fixed) of the body.
Vector3 dampingMomentAt(const FlightBody &body, const LaunchConditions &conditions, const Vector3 &omegaRadS);
// The same for count angular velocities at once (momentsNm[k] for omegasRadS[k]), sharing the work
// that does not depend on the rotation.
void dampingMomentsAt(const FlightBody &body, const LaunchConditions &conditions, const Vector3 *omegasRadS,
                      Vector3 *momentsNm, int count);
// How fast the normal force turns the body back into the air-relative velocity: the growth of its
// moment with the angle of attack (N·m per rad; negative for a body that turns away).
double restoringMomentPerRad(const FlightBody &body, const LaunchConditions &conditions, int flightState);
// The sum the step turns the body with; zero under a recovery device.
Vector3 totalMoment(const FlightBody &body, const LaunchConditions &conditions, int flightState);
