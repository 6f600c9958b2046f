#pragma once

#include "sim6dof/KernelVector.h"

struct FlightBody;
struct LaunchConditions;

// The WGS 84 ellipsoid and the earth model of the flight engine: geodetic and earth-fixed
// coordinates, the local vertical and the angles against it, gravity, and distance and bearing on
// the ellipsoid.

namespace Wgs84 {
constexpr double semiMajorAxisM = 6378137.0;
constexpr double inverseSemiMajorSquared = 2.458172257647332e-14;
constexpr double eccentricitySquared = 0.00669437999014133;
constexpr double eccentricityFourth = eccentricitySquared * eccentricitySquared;
constexpr double flattening = 0.0033528106647474805;
constexpr double oneMinusFlattening = 0.9966471893352525;
constexpr double semiMinorAxisM = 6356752.314245179;
constexpr double axesSquaredDifferenceM2 = 272331606107.5547;
constexpr double semiMinorSquaredM2 = 40408299984661.445;
// The local vertical uses its own axis ratio 0.9966471871018135: e'² = 1 − k².
constexpr double verticalEccentricitySquared = 0.006694384442042622;
constexpr double gravitationalParameterM3S2 = 3.986004418e14;
constexpr double earthRotationRadS = 7.292115e-5;
} // namespace Wgs84

struct GeodeticPosition
{
    double longitudeDeg = 0;
    double latitudeDeg = 0;
    double heightM = 0;
};

// Vermeille's closed form; the last position's result is kept, so asking again costs a comparison.
GeodeticPosition cartesianToGeodetic(const Vector3 &positionM);
double altitudeOf(const Vector3 &positionM);
double latitudeOf(const Vector3 &positionM);
double longitudeOf(const Vector3 &positionM);

// From the point where the local normal meets the polar axis to the position; not normalised.
Vector3 localUp(const Vector3 &positionM);
// Central gravity, m/s², toward the earth's centre.
Vector3 gravityAcceleration(const Vector3 &positionM);
// Velocity of an earth-fixed point at the position, seen from a non-rotating frame.
Vector3 earthRotationVelocity(const Vector3 &positionM);

// The distance from a site to a point measured in the site's horizontal plane (m): what the
// point's east and north offsets from the site add up to.
double horizontalDistanceM(const Vector3 &siteM, const Vector3 &pointM);
// The same with the site's local vertical (a unit vector) given.
double horizontalDistanceM(const Vector3 &siteM, const Vector3 &siteUp, const Vector3 &pointM);

// Compass directions (degrees, 0 north, 90 east) of the body axis and of the velocity; 0 when vertical.
double axisAzimuth(const FlightBody &body);
double velocityAzimuth(const FlightBody &body);
// Angle to the local vertical minus 90 (degrees): −90 straight up, 0 horizontal, +90 straight down.
double axisElevationOffset(const FlightBody &body);
// The same for the velocity, or for the axis while the speed is 0.01 m/s or less.
double flightPathOffset(const FlightBody &body);

struct GeodesicResult
{
    double forwardAzimuthDeg = 0; // at point 1, toward point 2
    double backAzimuthDeg = 0;    // at point 2, back toward point 1
    double distanceM = 0;
};

// The conversions that keep their last result, for the very same input asked again. One per flight
// engine.
class GeodesyState
{
public:
    GeodesyState();

    Vector3 geodeticToCartesian(double longitudeDeg, double latitudeDeg, double heightM);
    Vector3 positionFromGeodetic(double latitudeDeg, double longitudeDeg, double heightM)
    {
        return geodeticToCartesian(longitudeDeg, latitudeDeg, heightM);
    }
    // Vincenty's inverse formula. siteHeightM only keys the cache.
    GeodesicResult inverseGeodesic(double siteHeightM, double latitude1Deg, double longitude1Deg,
                                   double latitude2Deg, double longitude2Deg);

    // Ground distance (m) and forward azimuth (deg, within [0, 360): due north is 0, never 360) from the
    // launch site to the body.
    double rangeFromSite(const FlightBody &body, const LaunchConditions &conditions);
    double bearingFromSite(const FlightBody &body, const LaunchConditions &conditions);

private:
    GeodesicResult solveInverse(double latitude1Deg, double longitude1Deg, double latitude2Deg,
                                double longitude2Deg) const;
    GeodesicResult siteToBody(const FlightBody &body, const LaunchConditions &conditions);

    double m_lastGeodeticInput[3];
    Vector3 m_lastCartesian;
    double m_lastInverseInput[5];
    GeodesicResult m_lastInverse;
};
