#include "sim6dof/LaunchGuide.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/KernelWind.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A rocket that has not moved this far feels no drag on the guide.
constexpr double kGuideRestM = 0.01;
// The guide holds a rocket no longer than this after it last rested on its pad.
constexpr double kGuideTimeLimitS = 5.0;

// The velocity of a point fixed to the guide: the wind at its base for a guide that drifts with it.
Vector3 guideVelocity(const GuideGeometry &guide, const LaunchConditions &conditions)
{
    return conditions.guideType > 0 ? windAt(guide.baseM, conditions) : Vector3();
}

} // namespace

GuideGeometry guideGeometry(GeodesyState &geodesy, const LaunchConditions &conditions, double flightTimeS)
{
    GuideGeometry guide;
    guide.baseM = geodesy.positionFromGeodetic(conditions.latitudeDeg, conditions.longitudeDeg,
                                               conditions.launchAltitudeM);
    if (conditions.guideType > 0)
        guide.baseM += windAt(guide.baseM, conditions) * flightTimeS;
    const Vector3 &base = guide.baseM;
    const Vector3 east = vectorNormalised(vectorCross({0, 0, 1}, {base.x, base.y, 0}));
    const Vector3 north = vectorNormalised(vectorCross(base, east));
    // North turned up about east: by 90 degrees for a vertical guide.
    Vector3 direction = rotateAboutAxis(north, east, (90 - conditions.guideElevationDeg) * KernelConst::degToRad);
    if (conditions.guideAzimuthDeg != 0)
        direction = rotateAboutAxis(direction, base, -conditions.guideAzimuthDeg * KernelConst::degToRad);
    guide.direction = vectorNormalised(direction);
    return guide;
}

void placeOnGuide(FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions,
                  double startRollRateDegS)
{
    FlightBodyState &s = body.state;
    s.positionM = guide.baseM;
    s.axisDirection = vectorNormalised(guide.direction);
    s.lateralAxis = vectorNormalised(vectorCross(s.positionM, s.axisDirection));
    s.normalAxis = vectorNormalised(vectorCross(s.axisDirection, s.lateralAxis));
    s.velocityMs = s.axisDirection * conditions.startVelocityMs;
    if (conditions.guideType != 0)
        s.velocityMs += windAt(s.positionM, conditions);
    s.angularVelocityRadS = s.axisDirection * (startRollRateDegS * UnitConstant::degreesToRadians);
    vectorZero(s.accelerationMs2);
    vectorZero(s.jerkMs3);
    vectorZero(s.angularAccelerationRadS2);
    vectorZero(s.angularJerkRadS3);
}

double travelAlongGuideM(const GuideGeometry &guide, const Vector3 &positionM)
{
    return vectorDot(positionM - guide.baseM, guide.direction);
}

bool isHeldByGuide(double travelledM, double guideLengthM, double sinceLastRestS)
{
    return travelledM <= 0
           || (travelledM < std::max(guideLengthM, kGuideRestM) && sinceLastRestS <= kGuideTimeLimitS);
}

bool isOnPad(const FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions)
{
    const FlightBodyState &s = body.state;
    return travelAlongGuideM(guide, s.positionM) <= kGuideToleranceM
           && vectorDot(s.velocityMs - guideVelocity(guide, conditions), guide.direction) <= kGuideToleranceM;
}

bool stopOnPad(FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions)
{
    if (!isOnPad(body, guide, conditions))
        return false;
    FlightBodyState &s = body.state;
    s.positionM = guide.baseM;
    s.velocityMs = guideVelocity(guide, conditions);
    vectorZero(s.accelerationMs2);
    vectorZero(s.jerkMs3);
    return true;
}

double nextGuideChangeM(double travelledM, double guideLengthM)
{
    return travelledM < kGuideRestM ? kGuideRestM : std::max(guideLengthM, kGuideRestM);
}

double lastGuideChangeM(double travelledM)
{
    return travelledM > kGuideRestM ? kGuideRestM : 0;
}

double timeToTravelS(double distanceM, double speedMs, double accelerationMs2)
{
    // distance = v·t + a·t²/2, taken in the form that keeps its digits for a small a.
    const double discriminant = speedMs * speedMs + 2 * accelerationMs2 * distanceM;
    if (!(distanceM > 0) || discriminant < 0 || speedMs + std::sqrt(discriminant) <= 0)
        return std::numeric_limits<double>::infinity();
    return 2 * distanceM / (speedMs + std::sqrt(discriminant));
}

double guideTimeLimitS()
{
    return kGuideTimeLimitS;
}

double applyGuidedForces(FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions,
                         double travelledM)
{
    return applyGuidedForces(body, guide, conditions, travelledM, travelledM);
}

double applyGuidedForces(FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions,
                         double travelledM, double dragTravelM)
{
    FlightBodyState &s = body.state;
    vectorZero(s.normalForceN);
    vectorZero(s.appliedNormalForceN);
    if (dragTravelM < kGuideRestM)
        vectorZero(s.dragForceN);

    Vector3 total;
    for (int i = 0; i < body.motorCount; ++i) {
        FlightMotor &motor = body.motors[i];
        total += motor.thrustN;
        motor.thrustPointM = s.positionM;
        vectorZero(motor.thrustN);
    }
    const double alignedN =
        body.motorCount > 0 ? vectorLength(total) * std::cos(vectorAngle(total, s.axisDirection)) : 0;
    if (body.motorCount > 0)
        body.motors[0].thrustN = s.axisDirection * alignedN;

    // The weight's component along the guide: negative, down the guide.
    const double alongGuideN =
        -s.massKg * UnitConstant::standardGravity * std::cos(conditions.guideElevationDeg * KernelConst::degToRad);
    s.gravityForceN = guide.direction * alongGuideN;
    // Resting at its start, to the guide's tolerance, the rocket stands on the pad, which carries the
    // weight the thrust does not lift: the two cancel exactly, so that no rounding of the forces
    // moves a held rocket, nor lifts it off the pad within a step.
    if (travelledM <= kGuideToleranceM && alignedN + alongGuideN < 0)
        s.gravityForceN = body.motorCount > 0 ? -body.motors[0].thrustN : Vector3();
    return std::fabs(alignedN);
}
