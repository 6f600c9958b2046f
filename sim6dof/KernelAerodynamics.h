#pragma once

struct Airflow;
struct FlightBody;

// Aerodynamic coefficients, normal force and drag of a body in flight, each for the flow of the air
// over the body in its present state (airflowAt). flightState carries the bits of FlightStateBit.

struct AeroCoefficients
{
    double normalForceCoefficient = 0;
    double centerOfPressureCal = 0;            // offset included
    double centerOfPressureAtZeroAlphaCal = 0; // without the offset
};

// At a Mach number and angle of attack (rad); angle 0 until the guide is cleared.
AeroCoefficients aeroCoefficients(const FlightBody &body, double mach, double angleRad, int flightState);

// Writes normalForceN (across the axis, against the cross-flow; none under a recovery device) and
// the last coefficients.
void computeNormalForce(FlightBody &body, const Airflow &flow, int flightState);
// Writes appliedNormalForceN: the normal force acts on the path once the body is off the guide, in
// still air as in wind.
void gateNormalForce(FlightBody &body, int flightState);
// Writes dragForceN and lastDragCoefficient: none before lift-off, descent drag under a recovery
// device, otherwise axial drag against the air-relative velocity.
void computeDrag(FlightBody &body, const Airflow &flow, int flightState);

// Drag of a body without its recovery device, against the air-relative velocity.
void computeAscentDrag(FlightBody &body, const Airflow &flow);
