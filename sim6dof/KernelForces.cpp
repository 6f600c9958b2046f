/*
 * Adds up force vectors already stored in the body; it computes none, so they must be current.
 */
#include "sim6dof/KernelForces.h"

#include "sim6dof/KernelFlightBody.h"

Vector3 totalForce(const FlightBody &body)
{
    const FlightBodyState &s = body.state;
    Vector3 sum = s.gravityForceN + s.appliedNormalForceN + s.dragForceN;
    for (int i = 0; i < body.motorCount; ++i)
        sum += body.motors[i].thrustN;
    return sum;
}
