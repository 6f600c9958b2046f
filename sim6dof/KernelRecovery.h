#pragma once

struct Airflow;
struct FlightBody;

// Drag of a body descending under its recovery device: against the air-relative velocity, with the
// device's coefficients (bound into the body's drag table at deployment) at angle 0. Writes
// dragForceN and lastDragCoefficient.
void computeDescentDrag(FlightBody &body, const Airflow &flow);
