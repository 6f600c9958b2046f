#include "sim6dof/KernelRecovery.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/KernelWind.h"

#include <cmath>

void computeDescentDrag(FlightBody &body, const Airflow &flow)
{
    FlightBodyState &s = body.state;
    const double cd0 = lookupSinePower(body.dragTable, flow.machNumber, 0) * body.dragMultiplier;
    s.lastDragCoefficient = cd0;
    // Against the air-relative velocity, part by part: across the vertical as the whole airspeed
    // drags it, so that the body comes to drift with the air; along the vertical from the vertical
    // airspeed alone, so that air flowing past sideways does not slow the sink.
    const double dragPerSpeedSquaredNs2M2 = cd0 * s.airDensityKgM3 * 0.5 * body.referenceAreaM2;
    const Vector3 up = vectorNormalised(localUp(s.positionM));
    const double verticalMs = vectorDot(flow.airVelocityMs, up);
    const Vector3 horizontalMs = flow.airVelocityMs - up * verticalMs;
    s.dragForceN = horizontalMs * (-dragPerSpeedSquaredNs2M2 * flow.airspeedMs)
                   + up * (-dragPerSpeedSquaredNs2M2 * verticalMs * std::fabs(verticalMs));
}
