#pragma once

#include "sim6dof/KernelVector.h"

struct Airflow;
struct FlightBody;

// Moments about a body's centre of gravity (N·m, earth-fixed): the normal force at the centre of
// pressure, off-axis thrust, fin and body damping, and the roll forcing of canted fins. Each takes
// the flow of the air over the body in its present state (airflowAt). flightState carries the bits
// of FlightStateBit.

// Writes each fin set's cantForceN; zero under a recovery device.
void computeCantForcing(FlightBody &body, const Airflow &flow);
// The moment of the fins and the body against a rotation of the body, for count angular velocities
// at once (momentsNm[k] for omegasRadS[k], rad/s, earth-fixed), sharing the work that does not
// depend on the rotation.
void dampingMomentsAt(const FlightBody &body, const Airflow &flow, const Vector3 *omegasRadS, Vector3 *momentsNm,
                      int count);
// How fast the normal force turns the body back into the air-relative velocity: the growth of its
// moment with the angle of attack (N·m per rad; negative for a body that turns away).
double restoringMomentPerRad(const FlightBody &body, const Airflow &flow, int flightState);
// The sum the step turns the body with; zero under a recovery device. The normal force acts at the
// centre of pressure found with it (computeNormalForce). dampingNm: the damping moment of the body's
// rotation where it is known already (dampingMomentsAt); evaluated here when null.
Vector3 totalMoment(const FlightBody &body, const Airflow &flow, const Vector3 *dampingNm = nullptr);
