/*
 * Checks the kernel's geodesy against values obtained apart from it: a published geodesic, a
 * numerically integrated meridian arc, tangent-plane estimates and closed forms. The checks go
 * from coordinate conversion through geodesic distances and bearings to ranges from the launch
 * site, then to gravity, Earth rotation and the compass angles of a body. The slots share no
 * objects; those that need a GeodesyState build their own, and one slot checks that its answers do
 * not depend on earlier queries. A slot ending in _data supplies the rows on which Qt Test runs
 * the slot of the same name.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelGeodesy.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

namespace {

// Equatorial radius in metres and squared eccentricity, held here so that expected values do not
// come from the kernel. The polar radius they imply, kA·sqrt(1 − kE2) ≈ 6356752.314 m, agrees with
// the pole in referencePoints.
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.00669437999014133;

// Takes magnitudes, so a southern angle negates the result: -dms(37, 57, 3.7203) is -37.95103,
// while passing -37 as the degrees would give -36.04897.
double dms(double degrees, double minutes, double seconds)
{
    return degrees + minutes / 60 + seconds / 3600;
}

// Meridian arc between two latitudes, by Simpson's rule over the meridian radius of curvature.
double meridianArc(double fromDeg, double toDeg)
{
    // Must stay even: Simpson's rule pairs the intervals, weighting interior points 4, 2, ..., 4
    // and each end 1.
    const int steps = 20000;
    const double a = fromDeg * M_PI / 180;
    const double b = toDeg * M_PI / 180;
    const double h = (b - a) / steps;
    auto radius = [](double phi) {
        const double s = std::sin(phi);
        // Grows from about 6335439 m at the equator to 6399594 m at a pole, which is why an arc
        // cannot be had from one radius.
        return kA * (1 - kE2) / std::pow(1 - kE2 * s * s, 1.5);
    };
    double sum = radius(a) + radius(b);
    for (int i = 1; i < steps; ++i)
        sum += radius(a + i * h) * (i % 2 ? 4 : 2);
    // A southward arc has a negative h; the absolute value lets callers pass the latitudes in
    // either order.
    return std::fabs(sum * h / 3);
}

} // namespace

class TestKernelGeodesy : public QObject
{
    Q_OBJECT
private slots:
    // 300 m east, 400 m north and 50 m up of a site: 500 m away on its horizontal plane.
    void horizontalDistanceLeavesOutTheHeight()
    {
        const LocalFrame frame = localFrame(35, -106);
        const Vector3 site = positionAt(35, -106, 1000);
        const Vector3 point = site + frame.east * 300 + frame.north * 400 + frame.up * 50;
        QVERIFY_ABSOLUTE(horizontalDistanceM(site, point), 500.0, 1e-6);
        // A purely vertical offset must vanish, which a straight-line distance of 80 m would not.
        QVERIFY_ABSOLUTE(horizontalDistanceM(site, site + frame.up * 80), 0.0, 1e-6);
    }

    void geodeticRoundTripOnAGrid()
    {
        GeodesyState geodesy;
        const double heights[] = {-500, 0, 1234.5, 100000};
        // Steps of 7.5 and 15 degrees are exact in binary, so the loop lands exactly on both poles
        // and on the equator. Longitude stops short of 180, the same meridian as -180.
        for (double lat = -90; lat <= 90; lat += 7.5) {
            for (double lon = -180; lon < 180; lon += 15) {
                for (double h : heights) {
                    const GeodeticPosition back =
                        cartesianToGeodetic(geodesy.geodeticToCartesian(lon, lat, h));
                    QVERIFY_ABSOLUTE(back.latitudeDeg, lat, 1e-9);
                    QVERIFY_ABSOLUTE(back.heightM, h, 1e-6);
                    // Longitude has no meaning at a pole, so it is compared elsewhere only. The
                    // remainder drops whole turns: 180 returned for -180 differs by 360, which
                    // counts as 0.
                    if (std::fabs(lat) < 90)
                        QVERIFY_ABSOLUTE(lon + std::remainder(back.longitudeDeg - lon, 360), lon, 1e-9);
                }
            }
        }
    }

    void referencePoints()
    {
        GeodesyState geodesy;
        const Vector3 origin = geodesy.geodeticToCartesian(0, 0, 0);
        QVERIFY_ABSOLUTE(origin.x, 6378137.0, 1e-9);
        QVERIFY_ABSOLUTE(origin.y, 0, 1e-9);
        QVERIFY_ABSOLUTE(origin.z, 0, 1e-9);
        // Latitude comes first in this call, while geodeticToCartesian takes longitude first;
        // swapping them would give a point on the equator.
        const Vector3 pole = geodesy.positionFromGeodetic(90, 0, 0);
        QVERIFY_ABSOLUTE(pole.z, 6356752.3142, 1e-4);
        QVERIFY_ABSOLUTE(std::hypot(pole.x, pole.y), 0, 1e-6);
    }

    void vincentyOnThePublishedExample()
    {
        // Flinders Peak to Buninyong, the example of Vincenty's paper.
        const double lat1 = -dms(37, 57, 3.72030);
        const double lon1 = dms(144, 25, 29.52440);
        const double lat2 = -dms(37, 39, 10.15610);
        const double lon2 = dms(143, 55, 35.38390);
        GeodesyState geodesy;
        const GeodesicResult r = geodesy.inverseGeodesic(0, lat1, lon1, lat2, lon2);
        QVERIFY_ABSOLUTE(r.distanceM, 54972.271, 0.001);
        // The azimuths are published to 0.01 arc second, so the tolerance of 0.005 is half their
        // last digit, about 1.4e-6 degrees.
        const double arcSecond = 1.0 / 3600;
        QVERIFY_ABSOLUTE(r.forwardAzimuthDeg, dms(306, 52, 5.37), 0.005 * arcSecond);
        // The published reverse azimuth: from Buninyong back toward Flinders Peak.
        QVERIFY_ABSOLUTE(r.backAzimuthDeg, dms(127, 10, 25.07), 0.005 * arcSecond);
    }

    // Coincident points have no direction, and Vincenty's formulas divide by the sine of an
    // angular distance that is zero here. The result must be plain zeros; a NaN would fail these
    // comparisons.
    void samePointGivesZero()
    {
        GeodesyState geodesy;
        const GeodesicResult r = geodesy.inverseGeodesic(0, 35.1, -106.2, 35.1, -106.2);
        QCOMPARE(r.distanceM, 0.0);
        QCOMPARE(r.forwardAzimuthDeg, 0.0);
        QCOMPARE(r.backAzimuthDeg, 0.0);
    }

    // A geodesic that starts or ends at a pole runs along a meridian, so the longitudes given must
    // not affect its length. The last row crosses the equator and covers 100 degrees of latitude.
    void rangesFromAndToThePoles_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::newRow("from the north pole") << 90.0 << 0.0 << 89.0 << 30.0;
        QTest::newRow("from the south pole") << -90.0 << 0.0 << -80.0 << -45.0;
        QTest::newRow("to the north pole") << 60.0 << 10.0 << 90.0 << 0.0;
        QTest::newRow("to the pole of the other hemisphere") << 10.0 << 20.0 << -90.0 << 0.0;
    }
    void rangesFromAndToThePoles()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        GeodesyState geodesy;
        const GeodesicResult r = geodesy.inverseGeodesic(0, lat1, lon1, lat2, lon2);
        QVERIFY_ABSOLUTE(r.distanceM, meridianArc(lat1, lat2), 0.001);
    }

    void bearingsAreCompassDirections_data()
    {
        QTest::addColumn<double>("dLatDeg");
        QTest::addColumn<double>("dLonDeg");
        QTest::newRow("due north") << 0.01 << 0.0;
        QTest::newRow("north-east") << 0.01 << 0.012;
        QTest::newRow("south-east") << -0.01 << 0.012;
        QTest::newRow("south-west") << -0.01 << -0.012;
        QTest::newRow("ten degrees west of north") << 0.01 << -0.00216;
    }
    void bearingsAreCompassDirections()
    {
        QFETCH(double, dLatDeg);
        QFETCH(double, dLonDeg);
        const double lat = 35;
        const double lon = -106;
        // On a short line the bearing is the direction on the tangent plane.
        const double phi = lat * M_PI / 180;
        const double w = std::sqrt(1 - kE2 * std::sin(phi) * std::sin(phi));
        // North uses the meridian radius of curvature, east the radius of the parallel. For 0.01
        // degrees north and 0.00216 west this gives about 1109.4 m and -197.2 m.
        const double northM = dLatDeg * M_PI / 180 * kA * (1 - kE2) / (w * w * w);
        const double eastM = dLonDeg * M_PI / 180 * kA / w * std::cos(phi);
        // East goes first so that the angle runs clockwise from north. The offsets above give
        // -10.08, which becomes 349.92 after the wrap.
        double expected = std::atan2(eastM, northM) * 180 / M_PI;
        if (expected < 0)
            expected += 360;
        GeodesyState geodesy;
        const GeodesicResult r = geodesy.inverseGeodesic(0, lat, lon, lat + dLatDeg, lon + dLonDeg);
        QVERIFY_ABSOLUTE(r.forwardAzimuthDeg, expected, 0.01);
        QVERIFY(r.forwardAzimuthDeg >= 0 && r.forwardAzimuthDeg < 360);
        // The tangent plane is a first-order estimate, hence a relative tolerance far looser than
        // those of the exact checks.
        QVERIFY_RELATIVE(r.distanceM, std::hypot(northM, eastM), 1e-4);
    }

    void rangeAndBearingFromTheSite()
    {
        LaunchConditions conditions;
        conditions.latitudeDeg = 35;
        conditions.longitudeDeg = -106;
        FlightBody body = uprightBody(35.01, -106, 1500);
        GeodesyState geodesy;
        QVERIFY_ABSOLUTE(geodesy.bearingFromSite(body, conditions), 0, 1e-6);
        // The range is measured on the ellipsoid: the body's 1500 m of height would lengthen this
        // 1109 m arc by about 0.26 m if it counted.
        QVERIFY_ABSOLUTE(geodesy.rangeFromSite(body, conditions), meridianArc(35, 35.01), 0.001);
    }

    // A bearing from the site lies within [0, 360): one a hair west of due north, which the
    // landing-point records would write as 360.000000, is due north, 0; a bearing of any size
    // keeps its value.
    void bearingsFromTheSiteNeverReach360_data()
    {
        QTest::addColumn<double>("dLatDeg");
        QTest::addColumn<double>("dLonDeg");
        QTest::addColumn<double>("bearingDeg");
        // Compared with <=, so the zero tolerance of the first row demands a bearing of exactly 0,
        // not merely a small one.
        QTest::addColumn<double>("toleranceDeg");
        // 1 km north and a micrometre west: 5e-8 degrees west of north.
        QTest::newRow("a hair west of due north") << 0.01 << -1e-11 << 0.0 << 0.0;
        QTest::newRow("a hair east of due north") << 0.01 << 1e-11 << 0.0 << 1e-6;
        // 1 km north and 2 cm west.
        QTest::newRow("a thousandth of a degree west of north") << 0.01 << -2.12e-7 << 359.999 << 1e-4;
    }
    void bearingsFromTheSiteNeverReach360()
    {
        QFETCH(double, dLatDeg);
        QFETCH(double, dLonDeg);
        QFETCH(double, bearingDeg);
        QFETCH(double, toleranceDeg);
        LaunchConditions conditions;
        conditions.latitudeDeg = 35;
        conditions.longitudeDeg = -106;
        // Doubles near 106 are about 1.4e-14 apart, so an offset of 1e-11 degrees survives the
        // addition.
        const FlightBody body = uprightBody(35 + dLatDeg, -106 + dLonDeg, 1500);
        GeodesyState geodesy;
        const double bearing = geodesy.bearingFromSite(body, conditions);
        QVERIFY2(bearing >= 0 && bearing < 360, qPrintable(QString::number(bearing, 'f', 9)));
        QVERIFY2(std::fabs(bearing - bearingDeg) <= toleranceDeg, qPrintable(QString::number(bearing, 'f', 9)));
    }

    // A distance and a bearing from the site are those of the point asked for, whatever the engine
    // asked before: a point a few micrometres from the last one is measured again, not taken for it
    // (a flight's landing record would depend on the flight the engine flew before it).
    void aRangeDoesNotDependOnThePointAskedBefore()
    {
        LaunchConditions conditions;
        conditions.latitudeDeg = 35;
        conditions.longitudeDeg = -106;
        const FlightBody point = uprightBody(35.01, -106.01, 1000);
        // 5e-11 degrees of longitude is about 4.6 micrometres at this latitude.
        const FlightBody nearby = uprightBody(35.01, -106.01 + 5e-11, 1000);
        GeodesyState fresh;
        const double rangeM = fresh.rangeFromSite(point, conditions);
        const double bearingDeg = fresh.bearingFromSite(point, conditions);
        GeodesyState asked;
        // Shows that the small shift does change the range; without that, the comparison on the
        // next line would prove nothing.
        QVERIFY(asked.rangeFromSite(nearby, conditions) != rangeM);
        QCOMPARE(asked.rangeFromSite(point, conditions), rangeM);
        // Asked only for its effect on the state: the nearby point must again be the last one
        // queried before the bearing is taken.
        asked.rangeFromSite(nearby, conditions);
        QCOMPARE(asked.bearingFromSite(point, conditions), bearingDeg);
    }

    // The pull is that of a point mass, GM/r² toward the centre. A centrifugal term would take
    // about 0.034 m/s² off the 9.7983 expected at the equator.
    void gravityIsCentral()
    {
        const Vector3 equator{6378137.0, 0, 0};
        const Vector3 g = gravityAcceleration(equator);
        QVERIFY_ABSOLUTE(g.x, -3.986004418e14 / (6378137.0 * 6378137.0), 1e-12);
        QVERIFY_ABSOLUTE(g.x, -9.7983, 1e-4);
        QCOMPARE(g.y, 0.0);
        QCOMPARE(g.z, 0.0);
    }

    void earthRotationVelocityPointsEastWithTheDistanceFromTheAxis()
    {
        const Vector3 position = positionAt(60, 30, 0);
        const Vector3 v = earthRotationVelocity(position);
        const LocalFrame frame = localFrame(60, 30);
        const double expectedMs = 7.292115e-5 * std::hypot(position.x, position.y);
        // The speed is the rotation rate times the distance from the axis, about 233 m/s here. The
        // east component equalling the full length leaves nothing for north or up.
        QVERIFY_RELATIVE(vectorLength(v), expectedMs, 1e-12);
        QVERIFY_RELATIVE(vectorDot(v, frame.east), expectedMs, 1e-12);
    }

    void localUpIsTheEllipsoidNormal()
    {
        for (double lat : {-75.0, -20.0, 0.0, 45.0, 89.0}) {
            const LocalFrame frame = localFrame(lat, 123);
            // At 45 degrees the direction from the Earth's centre is about 0.19 degrees off the
            // ellipsoid normal, so a radial up would miss this tolerance widely.
            const Vector3 up = vectorNormalised(localUp(positionAt(lat, 123, 2000)));
            QVERIFY2(vectorAngle(up, frame.up) < 1e-7, qPrintable(QString::number(lat)));
        }
    }

    void compassAnglesOfTheAxis_data()
    {
        // An index into the directions array of the test below; the two must keep the same order.
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("azimuth");
        // Zero on the horizon and negative above it: straight up is -90, and 45 degrees downward
        // is +45.
        QTest::addColumn<double>("elevationOffset");
        QTest::newRow("vertical") << 0 << 0.0 << -90.0;
        QTest::newRow("east") << 1 << 90.0 << 0.0;
        QTest::newRow("west") << 2 << 270.0 << 0.0;
        QTest::newRow("north") << 3 << 0.0 << 0.0;
        QTest::newRow("south, pointing down") << 4 << 180.0 << 45.0;
    }
    void compassAnglesOfTheAxis()
    {
        QFETCH(int, direction);
        QFETCH(double, azimuth);
        QFETCH(double, elevationOffset);
        const LocalFrame f = localFrame(35, -106);
        const Vector3 directions[] = {f.up, f.east, -f.east, f.north, vectorNormalised(-f.north - f.up)};
        FlightBody body = uprightBody(35, -106, 1000);
        body.state.axisDirection = directions[direction];
        QVERIFY_ABSOLUTE(axisAzimuth(body), azimuth, 1e-5);
        QVERIFY_ABSOLUTE(axisElevationOffset(body), elevationOffset, 1e-5);
        // The same angles are expected from the velocity; 3 m/s is well above the speeds at which
        // the path falls back to the axis.
        body.state.velocityMs = directions[direction] * 3;
        QVERIFY_ABSOLUTE(velocityAzimuth(body), azimuth, 1e-5);
        QVERIFY_ABSOLUTE(flightPathOffset(body), elevationOffset, 1e-5);
    }

    void flightPathOfAnAlmostStillBodyFollowsTheAxis()
    {
        const LocalFrame f = localFrame(35, -106);
        FlightBody body = uprightBody(35, -106, 1000);
        // The axis stands upright and the drift is eastward, so the answer tells which was used:
        // -90 for the axis at 0.005 m/s, 0 for the velocity at 0.02 m/s.
        body.state.velocityMs = f.east * 0.005;
        QVERIFY_ABSOLUTE(flightPathOffset(body), -90, 1e-5);
        body.state.velocityMs = f.east * 0.02;
        QVERIFY_ABSOLUTE(flightPathOffset(body), 0, 1e-5);
    }
};

ORVEX_TEST(TestKernelGeodesy)
#include "tst_KernelGeodesy.moc"
