#include "sim6dof/KernelWind.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"

#include <cmath>
#include <limits>

namespace {

// The last wind built on this thread: the forces, the moments and the step choice of one time step
// each ask for the wind at the same position.
struct LastWind
{
    Vector3 positionM{std::numeric_limits<double>::quiet_NaN(), 0, 0};
    double directionDeg = 0;
    double speedMs = 0;
    Vector3 windMs;
};

Vector3 buildWind(const Vector3 &positionM, double directionDeg, double speedMs)
{
    const Vector3 up = vectorNormalised(localUp(positionM));
    const Vector3 east = vectorNormalised(vectorCross({0, 0, 1}, positionM));
    const Vector3 north = vectorCross(up, east);
    // Clockwise from north seen from above.
    const double directionRad = directionDeg * KernelConst::degToRad;
    const Vector3 heading = north * std::cos(directionRad) + east * std::sin(directionRad);
    return vectorScaledTo(heading, -speedMs);
}

} // namespace

Vector3 windAt(const Vector3 &positionM, const LaunchConditions &conditions)
{
    const double heightM = altitudeOf(positionM);
    const double directionDeg = lookupLinear(conditions.windDirectionTable, heightM);
    const double speedMs = lookupLinear(conditions.windSpeedTable, heightM);
    if (speedMs == 0)
        return {};
    thread_local LastWind last;
    if (positionM.x != last.positionM.x || positionM.y != last.positionM.y || positionM.z != last.positionM.z
        || directionDeg != last.directionDeg || speedMs != last.speedMs) {
        last.windMs = buildWind(positionM, directionDeg, speedMs);
        last.positionM = positionM;
        last.directionDeg = directionDeg;
        last.speedMs = speedMs;
    }
    return last.windMs;
}

double foldedAngle(double angleOfAttackDeg)
{
    return angleOfAttackDeg <= 90 ? angleOfAttackDeg : 180 - angleOfAttackDeg;
}

Airflow airflowAt(const FlightBody &body, const LaunchConditions &conditions)
{
    const FlightBodyState &s = body.state;
    Airflow flow;
    flow.airVelocityMs = s.velocityMs - windAt(s.positionM, conditions);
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
