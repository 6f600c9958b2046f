#include "sim6dof/KernelWind.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"

#include <cmath>
#include <limits>

namespace {

// The local north and east of a launch site (unit vectors, earth-fixed), and the heading of the
// direction last asked for on it.
struct SiteCompass
{
    double latitudeDeg = std::numeric_limits<double>::quiet_NaN();
    double longitudeDeg = std::numeric_limits<double>::quiet_NaN();
    Vector3 north;
    Vector3 east;
    double directionRad = std::numeric_limits<double>::quiet_NaN();
    Vector3 heading;

    // Clockwise from the site's north seen from above (a wind of one direction at every height asks
    // for the same one throughout a flight).
    const Vector3 &headingOf(double towardRad)
    {
        if (towardRad != directionRad) {
            directionRad = towardRad;
            heading = north * std::cos(towardRad) + east * std::sin(towardRad);
        }
        return heading;
    }
};

// The compass of the last site asked for on this thread: every wind of a flight is taken on it.
SiteCompass &siteCompass(const LaunchConditions &conditions)
{
    thread_local SiteCompass last;
    if (conditions.latitudeDeg != last.latitudeDeg || conditions.longitudeDeg != last.longitudeDeg) {
        last.directionRad = std::numeric_limits<double>::quiet_NaN();
        const double latitudeRad = conditions.latitudeDeg * KernelConst::degToRad;
        const double longitudeRad = conditions.longitudeDeg * KernelConst::degToRad;
        last.latitudeDeg = conditions.latitudeDeg;
        last.longitudeDeg = conditions.longitudeDeg;
        last.east = {-std::sin(longitudeRad), std::cos(longitudeRad), 0};
        last.north = {-std::sin(latitudeRad) * last.east.y, std::sin(latitudeRad) * last.east.x,
                      std::cos(latitudeRad)};
    }
    return last;
}

} // namespace

Vector3 windAt(const Vector3 &positionM, const LaunchConditions &conditions)
{
    const double heightM = altitudeOf(positionM);
    const double speedMs = lookupLinear(conditions.windSpeedTable, heightM);
    if (speedMs == 0)
        return {};
    const double directionRad = lookupLinear(conditions.windDirectionTable, heightM) * KernelConst::degToRad;
    // On the compass of the launch site, which keeps its directions wherever the body flies, across
    // a pole too: clockwise from the site's north seen from above.
    const Vector3 heading = siteCompass(conditions).headingOf(directionRad);
    // Level where the body is; the wind blows toward the side opposite its direction.
    const Vector3 up = vectorNormalised(localUp(positionM));
    return vectorScaledTo(heading - up * vectorDot(heading, up), -speedMs);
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
