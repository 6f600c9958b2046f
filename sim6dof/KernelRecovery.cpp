#include "sim6dof/KernelRecovery.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/KernelWind.h"

#include <cmath>

void computeDescentDrag(FlightBody &body, const Airflow &flow)
{
    FlightBodyState &s = body.state;
    const Vector3 up = localUp(s.positionM);
    const double pathOffsetDeg = flightPathOffset(body);
    const double verticalAirspeedMs = std::fabs(std::sin(pathOffsetDeg * UnitConstant::degreesToRadians) * flow.airspeedMs);
    const double mach = s.speedOfSoundMs > 0 ? verticalAirspeedMs / s.speedOfSoundMs : 0;
    const double cd0 = lookupSinePower(body.dragTable, mach, 0) * body.dragMultiplier;
    s.lastDragCoefficient = cd0;
    const double magnitudeN =
        cd0 * s.airDensityKgM3 * 0.5 * verticalAirspeedMs * verticalAirspeedMs * body.referenceAreaM2;
    // Rising (path above the horizontal): the drag points down.
    s.dragForceN = vectorScaledTo(up, pathOffsetDeg < 0 ? -magnitudeN : magnitudeN);
}
