#pragma once

struct FlightBody;

// Writes the body's weight from central gravity at its position and its present mass.
void computeGravityForce(FlightBody &body);
