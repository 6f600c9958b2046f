#include "sim6dof/KernelWind.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"

#include <cmath>

Vector3 windAt(const Vector3 &positionM, const LaunchConditions &conditions)
{
    const double heightM = altitudeOf(positionM);
    const double speedMs = lookupLinear(conditions.windSpeedTable, heightM);
    if (speedMs == 0)
        return {};
    const double directionRad = lookupLinear(conditions.windDirectionTable, heightM) * KernelConst::degToRad;
    const Vector3 up = vectorNormalised(localUp(positionM));
    const Vector3 east = vectorNormalised(vectorCross({0, 0, 1}, positionM));
    const Vector3 north = vectorCross(up, east);
    // Clockwise from north seen from above; the wind blows toward the opposite side.
    const Vector3 heading = north * std::cos(directionRad) + east * std::sin(directionRad);
    return vectorScaledTo(heading, -speedMs);
}

double foldedAngle(double angleOfAttackDeg)
{
    return angleOfAttackDeg <= 90 ? angleOfAttackDeg : 180 - angleOfAttackDeg;
}

Airflow airflowAt(const FlightBody &body, const LaunchConditions &conditions)
{
    const FlightBodyState &s = body.state;
    Airflow flow;
    flow.windMs = windAt(s.positionM, conditions);
    flow.airVelocityMs = s.velocityMs - flow.windMs;
    flow.airspeedMs = vectorLength(flow.airVelocityMs);
    flow.machNumber = s.speedOfSoundMs > 0 ? flow.airspeedMs / s.speedOfSoundMs : 0;
    flow.angleOfAttackDeg = vectorAngle(flow.airVelocityMs, s.axisDirection) * KernelConst::radToDeg;
    flow.foldedAngleDeg = foldedAngle(flow.angleOfAttackDeg);
    flow.dynamicPressurePa = s.airDensityKgM3 * 0.5 * flow.airspeedMs * flow.airspeedMs;
    return flow;
}

double machNumber(const FlightBody &body, const LaunchConditions &conditions)
{
    return airflowAt(body, conditions).machNumber;
}

double angleOfAttack(const FlightBody &body, const LaunchConditions &conditions)
{
    return airflowAt(body, conditions).angleOfAttackDeg;
}
