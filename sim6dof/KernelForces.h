#pragma once

#include "sim6dof/KernelVector.h"

struct FlightBody;

// The one place where the forces on a body are summed: weight, the normal force acting on the
// path, drag and every motor's thrust (N, earth-fixed).
Vector3 totalForce(const FlightBody &body);
