/*
 * Turns earth-fixed positions into height, latitude, longitude and local vertical, and derives
 * compass angles, gravity and distances on the ellipsoid. Height, vertical and geodetic queries go
 * through solutionAt, which solves a position once and keeps two solutions per thread. The compass
 * and elevation angles build on localUp, while siteToBody feeds a body's geodetic coordinates into
 * the inverse geodesic. GeodesyState has separate last-result caches that its methods write
 * without locking, so one object must not be used by two threads at once.
 */
#include "sim6dof/KernelGeodesy.h"

#include "foundation/NumericHelpers.h"
#include "sim6dof/KernelFlightBody.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kGeodesicTolerance = 1e-10;
// The finest a bearing is written with (the landing-point records): one that would read 360 there is
// due north, 0.
constexpr int kWrittenBearingDecimals = 6;
// Iterations in which |λ| passes pi that end the Vincenty loop (nearly antipodal points).
constexpr int kMaxOverPiIterations = 52;
// Bound on all iterations, for points where λ converges slowly without passing pi.
constexpr int kMaxIterations = 500;

// A horizontal part shorter than this share of the direction counts as none: the direction is
// vertical to within the rounding of the local vertical.
constexpr double kVerticalTolerance = 1e-8;

// Projects the direction on the local horizontal plane and measures it against north and east.
// Neither the direction nor the vertical has to be a unit vector.
double compassAzimuth(const Vector3 &positionM, const Vector3 &direction)
{
    const Vector3 up = localUp(positionM);
    const Vector3 east = vectorCross({0, 0, 1}, {positionM.x, positionM.y, 0});
    // North in the local horizontal plane, so that both references lie in the plane the
    // direction is projected on.
    const Vector3 north = vectorCross(up, east);
    // This double product is the horizontal part of the direction times the squared length of up,
    // which is why the test below scales its limit by that square. A zero direction also passes
    // the test and gives 0.
    const Vector3 horizontal = vectorCross(vectorCross(up, direction), up);
    if (vectorLength(horizontal) <= kVerticalTolerance * vectorDot(up, up) * vectorLength(direction))
        return 0;
    const double a = vectorAngle(north, horizontal) * KernelConst::radToDeg;
    const double e = vectorAngle(east, horizontal) * KernelConst::radToDeg;
    // The angle to north alone cannot tell east from west, so the angle to east picks the half
    // circle: due east has a = 90, e = 0 and gives 90; due west has a = 90, e = 180 and gives 270.
    return e < 90 ? a : 360 - a;
}

double angleToVerticalOffset(const Vector3 &positionM, const Vector3 &direction)
{
    return vectorAngle(direction, localUp(positionM)) * KernelConst::radToDeg - 90;
}

// Brings an arc tangent's result from ±180 degrees to a bearing from 0 up to but not including
// 360; -90 becomes 270.
double azimuthDegrees(double azimuthRad)
{
    double degrees = azimuthRad / KernelConst::degToRad;
    // Rounding noise just below zero, such as -1e-12, would otherwise be turned into almost 360
    // for a line that runs due north.
    if (std::fabs(degrees) < kGeodesicTolerance)
        degrees = 0;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

// Vermeille's closed form up to the height and the point's distance from the polar axis along its
// normal; the latitude and longitude (two arc tangents) only when first asked for.
struct GeodeticSolution
{
    // NaN equals nothing, so an unused slot can never match a position in solutionAt.
    Vector3 positionM{std::numeric_limits<double>::quiet_NaN(), 0, 0};
    double horizontalM = 0; // from the polar axis
    double d = 0;           // the normal's foot from the polar axis, scaled
    double dz = 0;          // sqrt(d² + z²): z / dz is the sine of the latitude
    double heightM = 0;
    bool geodeticFormed = false;
    GeodeticPosition geodeticPosition;

    // Needs a point far enough from the earth's centre for r to be positive, since s divides by
    // its cube. On the equator at the surface q and s are 0, t is 1 and k comes out as 1 - e²,
    // which makes the height 0.
    void solve(const Vector3 &p)
    {
        using namespace Wgs84;
        positionM = p;
        // The angles still held belong to the previous position; without this reset geodetic()
        // would return them for the new one.
        geodeticFormed = false;
        const double xy2 = p.x * p.x + p.y * p.y;
        horizontalM = std::sqrt(xy2);
        const double pp = xy2 * inverseSemiMajorSquared;
        const double q = (1 - eccentricitySquared) * p.z * p.z * inverseSemiMajorSquared;
        const double r = (pp + q - eccentricityFourth) * 0.16666666666666666;
        const double s = eccentricityFourth * pp * q / (4 * r * r * r);
        const double t = std::cbrt(1 + s + std::sqrt(s * (s + 2)));
        const double u = r * (1 + t + 1 / t);
        const double v = std::sqrt(u * u + eccentricityFourth * q);
        const double w = eccentricitySquared * (u + v - q) / (2 * v);
        const double k = std::sqrt(u + v + w * w) - w;
        d = k * horizontalM / (k + eccentricitySquared);
        dz = std::sqrt(d * d + p.z * p.z);
        heightM = (k + eccentricitySquared - 1) / k * dz;
    }
    // Gives the sine without any arc tangent, so localUp stays cheap. The test covers the earth's
    // centre, where dz is 0 and the ratio has no value.
    double sineOfLatitude() const { return dz > 0 ? positionM.z / dz : 0; }
    const GeodeticPosition &geodetic()
    {
        if (!geodeticFormed) {
            geodeticFormed = true;
            // Half-angle form: a point on the positive y axis has y equal to horizontalM and x =
            // 0, so the arc tangent is 45 degrees and the longitude 90. On the polar axis both
            // arguments are 0 and the longitude becomes 0.
            geodeticPosition.longitudeDeg =
                2 * std::atan2(positionM.y, horizontalM + positionM.x) * KernelConst::radToDeg;
            geodeticPosition.latitudeDeg = 2 * std::atan2(positionM.z, d + dz) * KernelConst::radToDeg;
            geodeticPosition.heightM = heightM;
        }
        return geodeticPosition;
    }
};

// The last two positions solved on this thread. A time step asks for the height and local vertical
// of one position many times (atmosphere, wind, apogee, maxima), and of the step's start and end
// in turn.
GeodeticSolution &solutionAt(const Vector3 &positionM)
{
    // One pair per thread, so the look-up needs no lock. The returned reference points into this
    // pair and a later miss can overwrite it; callers take what they need at once.
    thread_local GeodeticSolution last[2];
    thread_local int newer = 0;
    for (int i : {newer, 1 - newer}) {
        const Vector3 &p = last[i].positionM;
        // Exact comparison on purpose: a nearby position must get its own solution, or results
        // would depend on earlier queries.
        if (positionM.x == p.x && positionM.y == p.y && positionM.z == p.z)
            return last[i];
    }
    // A miss replaces the slot that was solved longer ago. A hit leaves the order alone, so the
    // age counts from solving, not from last use.
    newer = 1 - newer;
    last[newer].solve(positionM);
    return last[newer];
}

} // namespace

GeodeticPosition cartesianToGeodetic(const Vector3 &positionM)
{
    return solutionAt(positionM).geodetic();
}

double altitudeOf(const Vector3 &positionM)
{
    // Reads the height straight from the solution and so never triggers the two arc tangents.
    return solutionAt(positionM).heightM;
}

double latitudeOf(const Vector3 &positionM)
{
    // Forms latitude and longitude together; asking for the longitude of the same position next
    // finds both in the kept solution.
    return cartesianToGeodetic(positionM).latitudeDeg;
}

double longitudeOf(const Vector3 &positionM)
{
    return cartesianToGeodetic(positionM).longitudeDeg;
}

// The normal meets the polar axis at -radius · e'² · sine. On the equator that is the centre, and
// the result is the position itself; at the north pole it lies about 42,841 m south of the centre.
// The length is thus roughly the earth's radius plus the height.
Vector3 localUp(const Vector3 &positionM)
{
    const double sine = solutionAt(positionM).sineOfLatitude();
    const double radius =
        Wgs84::semiMajorAxisM / std::sqrt(1 - Wgs84::verticalEccentricitySquared * sine * sine);
    return positionM - Vector3{0, 0, -radius * Wgs84::verticalEccentricitySquared * sine};
}

double horizontalDistanceM(const Vector3 &siteM, const Vector3 &pointM)
{
    // The other overload takes a component along the vertical, which is right only for a unit
    // vector, so localUp is normalised here.
    return horizontalDistanceM(siteM, vectorNormalised(localUp(siteM)), pointM);
}

double horizontalDistanceM(const Vector3 &siteM, const Vector3 &siteUp, const Vector3 &pointM)
{
    const Vector3 offset = pointM - siteM;
    // Removing the part along the vertical leaves the horizontal offset: 3 km east, 4 km north and
    // 10 km up give 5 km. The plane is flat, so this is not the distance along the curved ground.
    return vectorLength(offset - siteUp * vectorDot(offset, siteUp));
}

Vector3 gravityAcceleration(const Vector3 &positionM)
{
    const double r = vectorLength(positionM);
    if (r == 0)
        return {};
    // Dividing by r³ both normalises the position and applies the inverse square; at r = 6378137 m
    // the result is about 9.798 m/s². It is pure attraction, without any centrifugal part.
    return positionM * (-Wgs84::gravitationalParameterM3S2 / (r * r * r));
}

Vector3 earthRotationVelocity(const Vector3 &positionM)
{
    // Points east and grows with the distance from the polar axis: about 465 m/s on the equator, 0
    // at the poles.
    return vectorCross({0, 0, Wgs84::earthRotationRadS}, positionM);
}

double axisAzimuth(const FlightBody &body)
{
    return compassAzimuth(body.state.positionM, body.state.axisDirection);
}

double velocityAzimuth(const FlightBody &body)
{
    // The velocity is relative to the earth-fixed frame, so this is the course over the ground; a
    // body at rest gives 0.
    return compassAzimuth(body.state.positionM, body.state.velocityMs);
}

double axisElevationOffset(const FlightBody &body)
{
    return angleToVerticalOffset(body.state.positionM, body.state.axisDirection);
}

double flightPathOffset(const FlightBody &body)
{
    const FlightBodyState &s = body.state;
    // A velocity near zero has no meaningful direction, so a body standing still reports the angle
    // of its axis instead.
    const bool moving = vectorLength(s.velocityMs) > 0.01;
    return angleToVerticalOffset(s.positionM, moving ? s.velocityMs : s.axisDirection);
}

GeodesyState::GeodesyState()
{
    // NaN compares unequal even to itself, so the first call of each conversion computes its
    // result, even for inputs that are all 0.
    const double never = std::numeric_limits<double>::quiet_NaN();
    for (double &input : m_lastGeodeticInput)
        input = never;
    for (double &input : m_lastInverseInput)
        input = never;
}

Vector3 GeodesyState::geodeticToCartesian(double longitudeDeg, double latitudeDeg, double heightM)
{
    if (longitudeDeg == m_lastGeodeticInput[0] && latitudeDeg == m_lastGeodeticInput[1]
        && heightM == m_lastGeodeticInput[2])
        return m_lastCartesian;
    const double lambda = longitudeDeg * KernelConst::degToRad;
    const double phi = latitudeDeg * KernelConst::degToRad;
    const double sinPhi = std::sin(phi);
    // Radius of curvature from the polar axis to the surface along the normal. On the equator it
    // is the semi-major axis; at the poles, n · (1 - e²) below gives the semi-minor axis.
    const double n = Wgs84::semiMajorAxisM / std::sqrt(1 - Wgs84::eccentricitySquared * sinPhi * sinPhi);
    m_lastCartesian = {(n + heightM) * std::cos(phi) * std::cos(lambda),
                       (n + heightM) * std::cos(phi) * std::sin(lambda),
                       (n + heightM - n * Wgs84::eccentricitySquared) * sinPhi};
    m_lastGeodeticInput[0] = longitudeDeg;
    m_lastGeodeticInput[1] = latitudeDeg;
    m_lastGeodeticInput[2] = heightM;
    return m_lastCartesian;
}

GeodesicResult GeodesyState::inverseGeodesic(double siteHeightM, double latitude1Deg,
                                             double longitude1Deg, double latitude2Deg,
                                             double longitude2Deg)
{
    const double input[5] = {siteHeightM, latitude1Deg, longitude1Deg, latitude2Deg, longitude2Deg};
    // Only the very same points: a result must not depend on what was asked before.
    bool cached = true;
    // All five inputs must match exactly. The site height takes part here but never reaches the
    // solution, so a change in it alone merely causes a new computation.
    for (int i = 0; i < 5; ++i)
        cached = cached && input[i] == m_lastInverseInput[i];
    if (cached)
        return m_lastInverse;

    GeodesicResult result;
    // Coinciding points have no bearing; they get distance 0 and azimuths 0 without entering the
    // iteration.
    const bool samePoint = std::fabs(latitude1Deg - latitude2Deg) < kGeodesicTolerance
                           && std::fabs(longitude1Deg - longitude2Deg) < kGeodesicTolerance;
    const bool antipodal =
        std::fabs(std::fabs(longitude2Deg - longitude1Deg) - 180) < kGeodesicTolerance
        && std::fabs(latitude1Deg + latitude2Deg) < kGeodesicTolerance;
    if (samePoint) {
        result = GeodesicResult();
    } else if (antipodal) {
        // Nearly antipodal points defeat the iteration: go through (latitude 1, longitude 2).
        const GeodesicResult first = solveInverse(latitude1Deg, longitude1Deg, latitude1Deg, longitude2Deg);
        // From latitude 30 the first leg spans 120 degrees over the pole, and this one 60 degrees
        // along the second meridian, together the half turn between antipodal points.
        const GeodesicResult second = solveInverse(latitude2Deg, longitude2Deg, latitude1Deg, longitude2Deg);
        result.distanceM = first.distanceM + second.distanceM;
        result.forwardAzimuthDeg = second.forwardAzimuthDeg;
        result.backAzimuthDeg = second.forwardAzimuthDeg;
    } else {
        result = solveInverse(latitude1Deg, longitude1Deg, latitude2Deg, longitude2Deg);
    }
    for (int i = 0; i < 5; ++i)
        m_lastInverseInput[i] = input[i];
    m_lastInverse = result;
    return result;
}

// Iterates λ, the longitude difference on the auxiliary sphere, then turns the arc σ into metres
// by a series. It touches no cache, so inverseGeodesic can call it twice for one result.
GeodesicResult GeodesyState::solveInverse(double latitude1Deg, double longitude1Deg,
                                          double latitude2Deg, double longitude2Deg) const
{
    using namespace Wgs84;
    const double f = flattening;
    // Reduced latitudes from their sine and cosine, so that a pole needs no special case.
    const double phi1 = latitude1Deg * KernelConst::degToRad;
    const double phi2 = latitude2Deg * KernelConst::degToRad;
    const double u1 = std::atan2(oneMinusFlattening * std::sin(phi1), std::cos(phi1));
    const double u2 = std::atan2(oneMinusFlattening * std::sin(phi2), std::cos(phi2));
    const double sinU1 = std::sin(u1);
    const double cosU1 = std::cos(u1);
    const double sinU2 = std::sin(u2);
    const double cosU2 = std::cos(u2);
    const double bigL = (longitude2Deg - longitude1Deg) * KernelConst::degToRad;

    double lambda = bigL;
    double sinLambda = 0;
    double cosLambda = 0;
    double sinSigma = 0;
    double cosSigma = 0;
    double sigma = 0;
    double cosSqAlpha = 0;
    double cos2SigmaM = 0;
    int overPi = 0;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const double a = cosU2 * sinLambda;
        const double b = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(a * a + b * b);
        // Here the two points coincide on the sphere; leaving now avoids the division by sinSigma
        // and yields a zero result.
        if (sinSigma == 0)
            return {};
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // Along the equator cosSqAlpha is 0 and the quotient would be 0/0. With either point on
        // the equator the subtracted term vanishes anyway, so cosSigma stands in.
        cos2SigmaM = (sinU1 == 0 || sinU2 == 0 || cosSqAlpha == 0)
                         ? cosSigma
                         : cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha;
        const double c = f / 16 * cosSqAlpha * (4 + f * (4 - 3 * cosSqAlpha));
        const double previous = lambda;
        lambda = bigL
                 + (1 - c) * f * sinAlpha
                       * (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)));
        // Near antipodal points λ can run past pi and fail to settle; the count ends the loop, and
        // the values of the last pass are used as they are.
        if (std::fabs(lambda) > QzanConst::pi && ++overPi >= kMaxOverPiIterations)
            break;
        if (std::fabs(lambda - previous) <= kGeodesicTolerance)
            break;
    }

    // For a line along the equator uSq is 0, bigA is 1 and the correction is 0, so the distance is
    // semiMinorAxisM · σ. One degree of longitude gives σ = L / (1 - f) and about 111,319.5 m.
    const double uSq = cosSqAlpha * axesSquaredDifferenceM2 / semiMinorSquaredM2;
    const double bigA = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double bigB = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma =
        bigB * sinSigma
        * (cos2SigmaM
           + bigB / 4
                 * (cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)
                    - bigB / 6 * cos2SigmaM * (4 * sinSigma * sinSigma - 3) * (4 * cos2SigmaM * cos2SigmaM - 3)));

    GeodesicResult result;
    result.distanceM = semiMinorAxisM * bigA * (sigma - deltaSigma);
    result.forwardAzimuthDeg =
        azimuthDegrees(std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda));
    // The bearing at point 2 looking back to point 1, not the onward course. For a short line east
    // along the equator the forward azimuth is 90, and here the arc tangent gives -90, which
    // becomes 270.
    result.backAzimuthDeg =
        azimuthDegrees(std::atan2(-cosU1 * sinLambda, sinU1 * cosU2 - cosU1 * sinU2 * cosLambda));
    return result;
}

// Measures to the point on the ellipsoid below the body; its height is dropped. Latitude comes
// before longitude in this call.
GeodesicResult GeodesyState::siteToBody(const FlightBody &body, const LaunchConditions &conditions)
{
    const GeodeticPosition point = cartesianToGeodetic(body.state.positionM);
    return inverseGeodesic(conditions.landingAltitudeM, conditions.latitudeDeg, conditions.longitudeDeg,
                           point.latitudeDeg, point.longitudeDeg);
}

// Range and bearing asked in turn for an unmoved body share one geodesic solution through the
// cache of inverseGeodesic.
double GeodesyState::rangeFromSite(const FlightBody &body, const LaunchConditions &conditions)
{
    return siteToBody(body, conditions).distanceM;
}

double GeodesyState::bearingFromSite(const FlightBody &body, const LaunchConditions &conditions)
{
    // An azimuth of 359.9999999 is below 360 but would read 360.000000 with six decimals, hence
    // the pass through bearingWithinCircle.
    return bearingWithinCircle(siteToBody(body, conditions).forwardAzimuthDeg, kWrittenBearingDecimals);
}
