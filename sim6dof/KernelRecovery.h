#pragma once

struct Airflow;
struct FlightBody;

// Drag of a body descending under its recovery device, with the device's coefficients (bound into
// the body's drag table at deployment) at angle 0: against the air-relative velocity, its vertical
// part from the vertical airspeed alone. Writes dragForceN and lastDragCoefficient.
void computeDescentDrag(FlightBody &body, const Airflow &flow);
