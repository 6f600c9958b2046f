#include "sim6dof/KernelRecovery.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelWind.h"

void computeDescentDrag(FlightBody &body, const Airflow &flow)
{
    FlightBodyState &s = body.state;
    const double cd0 = lookupSinePower(body.dragTable, flow.machNumber, 0) * body.dragMultiplier;
    s.lastDragCoefficient = cd0;
    // Against the air-relative velocity: in a steady wind the device sinks at its calm terminal
    // velocity and drifts with the air.
    const double magnitudeN = cd0 * flow.dynamicPressurePa * body.referenceAreaM2;
    s.dragForceN = vectorScaledTo(flow.airVelocityMs, -magnitudeN);
}
