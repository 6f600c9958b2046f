/*
 * Overwrites the body's weight force using its current position and mass.
 */
#include "sim6dof/KernelGravity.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"

void computeGravityForce(FlightBody &body)
{
    body.state.gravityForceN = gravityAcceleration(body.state.positionM) * body.state.massKg;
}
