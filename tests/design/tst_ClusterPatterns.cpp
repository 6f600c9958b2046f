/*
 * Checks the positions, radii, widths and names that ClusterPatternServer gives to a cluster of
 * tubes against values worked out here from circle geometry. A test gives the server a tube,
 * chooses a pattern or a custom ring and perhaps a rotation, and calls computePositions(); after a
 * change it calls that again before it reads positions or radii. Lengths are in millimetres, the
 * rotation goes in as degrees, and angles come back in radians. The last tests apply the positions
 * to tubes one after another and build a preview without changing the design.
 */
#include "DesignBuilder.h"
#include "common/TestMain.h"
#include "components/CTransition.h"
#include "design/ClusterPatternServer.h"

#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kDiameterMm = 24;
constexpr double kPi = 3.14159265358979323846;

struct Point
{
    double x;
    double y;
};

// The touching ring radius: D / (2 sin(pi / n)).
double ringRadius(int n)
{
    // Neighbours on a ring stand 2 r sin(pi / n) apart, and they touch when that equals the
    // diameter. For n = 4: 24 / (2 * 0.7071) = 16.971; for n = 6 the sine is 0.5 and the radius is
    // 24. n must be at least 2.
    return kDiameterMm / (2 * std::sin(kPi / n));
}

// The first tube lies on the x axis and the others follow counter-clockwise. The order matters,
// since the results are compared index by index.
std::vector<Point> ring(int n, double radius)
{
    std::vector<Point> points;
    for (int i = 0; i < n; ++i)
        points.push_back({radius * std::cos(2 * kPi * i / n), radius * std::sin(2 * kPi * i / n)});
    return points;
}

// The centre tube has index 0, and the others stand one diameter away, so that they touch it. Both
// angles are in radians.
std::vector<Point> aroundCentre(int n, double start, double step)
{
    std::vector<Point> points{{0, 0}};
    for (int i = 0; i < n; ++i)
        points.push_back({kDiameterMm * std::cos(start + i * step), kDiameterMm * std::sin(start + i * step)});
    return points;
}

// The expected layout of a pattern and its overall width, written from the geometry.
std::vector<Point> layout(int pattern, double &width)
{
    const double d = kDiameterMm;
    switch (pattern) {
    case 0:
        // The width runs from outer edge to outer edge: the centres are at -12 and 12, the edges
        // at -24 and 24, so it is 48. Three in a row, or tubes around a centre one, make 72.
        width = 2 * d;
        return {{0, -d / 2}, {0, d / 2}};
    case 2:
        width = 3 * d;
        return {{0, -d}, {0, 0}, {0, d}};
    case 4:
        width = 3 * d;
        return aroundCentre(4, kPi / 4, kPi / 2);
    case 6:
        width = 3 * d;
        // Five tubes around a centre do not touch each other: their centres are 2 * 24 * sin(36
        // deg) = 28.2 mm apart.
        return aroundCentre(5, 0, 2 * kPi / 5);
    case 9:
        // The test asks for a custom ring of radius 5, which is too small for four tubes, so the
        // touching radius of 16.971 is expected instead.
        width = d + 2 * ringRadius(4);
        return ring(4, ringRadius(4));
    default: {
        const int n = pattern / 2 + 3; // 1: 3, 3: 4, 5: 5, 7: 6 tubes
        // The ring's diameter plus half a tube on either side: 24 + 2 * 13.856 = 51.713 for three
        // tubes.
        width = d + 2 * ringRadius(n);
        return ring(n, ringRadius(n));
    }
    }
}

double wrapped(double angle)
{
    // fmod() keeps the sign of its first argument, so -pi/2 stays negative and needs a full turn
    // added: 3 pi/2, or 4.712.
    angle = std::fmod(angle, 2 * kPi);
    return angle < 0 ? angle + 2 * kPi : angle;
}

double angleBetween(double a, double b)
{
    // Takes the shorter way round the circle: 0.1 and 6.2 differ by 6.1 as numbers but by only
    // 0.18 as directions.
    const double difference = std::fabs(wrapped(a) - wrapped(b));
    return std::min(difference, 2 * kPi - difference);
}

// A body tube of the inner diameter holding an inside tube of OD 24 mm.
struct TubeInTube
{
    // The rocket's part lists hold both tubes, and the two pointers only refer to them, so they
    // are good as long as this object lives.
    CRocket rocket;
    CBodyTube *outer;
    CBodyTube *inner;

    explicit TubeInTube(double outerId)
    {
        outer = addTube(rocket, rocket.stage3Parts(), QStringLiteral("Airframe"));
        // The outer diameter goes in first, so that the inner one is already below it when it is
        // set.
        outer->setOD(outerId + 1);
        outer->setID(outerId);
        inner = addTube(rocket, outer->attachedParts(), QStringLiteral("Motor tube"), true);
        inner->setOD(kDiameterMm);
        inner->setID(kDiameterMm - 1);
    }
};

} // namespace

class TestClusterPatterns : public QObject
{
    Q_OBJECT

private slots:
    void positions_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<double>("rotation");
        for (int pattern : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
            for (double rotation : {0.0, 90.0})
                QTest::addRow("pattern %d, %g deg", pattern, rotation) << pattern << rotation;
        }
    }
    void positions()
    {
        QFETCH(int, pattern);
        QFETCH(double, rotation);
        TubeInTube design(100);
        ClusterPatternServer server;
        server.setTube(design.inner);
        if (pattern == 9)
            QVERIFY(server.setCustomRing(4, 5));
        else
            server.setPattern(pattern);
        server.setRotation(rotation);
        server.computePositions();
        double width = 0;
        const std::vector<Point> expected = layout(pattern, width);
        // Compared before the loop, which indexes the expected points by the server's count; a
        // failing QCOMPARE leaves the test function at once.
        QCOMPARE(server.count(), int(expected.size()));
        QVERIFY2(std::fabs(server.clusterWidth() - width) < 1e-4, qPrintable(QString::number(server.clusterWidth())));
        for (int i = 0; i < server.count(); ++i) {
            const double radius = std::hypot(expected[size_t(i)].x, expected[size_t(i)].y);
            QVERIFY2(std::fabs(server.radialLoc(i) - radius) < 1e-3,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(i).arg(server.radialLoc(i)).arg(radius)));
            QVERIFY(server.radialAngle(i) >= 0 && server.radialAngle(i) < 2 * kPi);
            // The centre tube has no direction, so its angle must be 0 at either rotation. The
            // exact comparison works because the layouts give that point as literal zeros.
            if (radius == 0) {
                QCOMPARE(server.radialAngle(i), 0.0);
                continue;
            }
            // atan2() answers from -pi to pi and the rotation is added on top, while the server
            // answers from 0 up to 2 pi, so the two are compared as directions.
            const double angle = std::atan2(expected[size_t(i)].y, expected[size_t(i)].x) + rotation * kPi / 180;
            QVERIFY2(angleBetween(server.radialAngle(i), angle) < 1e-4,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(i).arg(server.radialAngle(i)).arg(wrapped(angle))));
        }
    }

    void twoTubesAtBothRotations()
    {
        TubeInTube design(100);
        ClusterPatternServer server;
        server.setTube(design.inner);
        server.setPattern(0);
        server.computePositions();
        QVERIFY(std::fabs(server.radialLoc(0) - 12) < 1e-6 && std::fabs(server.radialLoc(1) - 12) < 1e-6);
        // The first tube is at (0, -12), whose direction -pi/2 is given as 3 pi/2 = 4.712389; the
        // second is at pi/2.
        QVERIFY(std::fabs(server.radialAngle(0) - 4.712389) < 1e-5);
        QVERIFY(std::fabs(server.radialAngle(1) - 1.570796) < 1e-5);
        server.setRotation(90);
        server.computePositions();
        // 3 pi/2 plus a quarter turn is a full turn and must come back as 0. A result just short
        // of 2 pi would fail here.
        QVERIFY2(server.radialAngle(0) < 1e-5, qPrintable(QString::number(server.radialAngle(0))));
        QVERIFY(std::fabs(server.radialAngle(1) - kPi) < 1e-5);
    }

    void ringRadiiAndWidth()
    {
        TubeInTube design(100);
        ClusterPatternServer server;
        server.setTube(design.inner);
        const struct
        {
            int pattern;
            double radius;
        } rings[] = {{1, 13.856}, {3, 16.971}, {5, 20.416}, {7, 24.000}};
        // These are the touching radii for 3, 4, 5 and 6 tubes, written as plain numbers so that
        // the check does not lean on ringRadius().
        for (const auto &row : rings) {
            server.setPattern(row.pattern);
            server.computePositions();
            QVERIFY2(std::fabs(server.minRadius() - row.radius) < 5e-4, qPrintable(QString::number(server.minRadius())));
        }
        server.setPattern(1);
        server.computePositions();
        QVERIFY(std::fabs(server.clusterWidth() - 51.713) < 5e-4);
    }

    void fitWarning_data()
    {
        QTest::addColumn<double>("outerId");
        QTest::addColumn<bool>("fits");
        // Three touching tubes of 24 mm are 51.713 wide, so the two rows lie just below and just
        // above the limit.
        QTest::newRow("ID 51.7") << 51.7 << false;
        QTest::newRow("ID 51.8") << 51.8 << true;
    }
    void fitWarning()
    {
        QFETCH(double, outerId);
        QFETCH(bool, fits);
        TubeInTube design(outerId);
        ClusterPatternServer server;
        server.setTube(design.inner);
        QCOMPARE(server.limitDiameter(), outerId);
        server.setPattern(1);
        server.computePositions();
        QCOMPARE(server.fits(), fits);
    }

    void limitOfATransitionIsItsSmallerDiameter()
    {
        CRocket rocket;
        auto *transition = static_cast<CTransition *>(
            addPart(rocket, rocket.stage3Parts(), PartType::Transition, QStringLiteral("Boat tail")));
        transition->setFrontDia(60);
        transition->setRearDia(45);
        CBodyTube *inner = addTube(rocket, transition->attachedParts(), QStringLiteral("Motor tube"), true);
        ClusterPatternServer server;
        server.setTube(inner);
        QCOMPARE(server.limitDiameter(), 45.0);
        // A tube placed directly in a stage has no part around it, and its limit is 0.
        CBodyTube *alone = addTube(rocket, rocket.stage3Parts(), QStringLiteral("Alone"));
        server.setTube(alone);
        QCOMPARE(server.limitDiameter(), 0.0);
    }

    // The custom ring takes 2 to 128 tubes; any other count leaves the ring as it was.
    void customCountsOutsideTheTableAreRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("129") << 129;
        QTest::newRow("-3") << -3;
    }
    void customCountsOutsideTheTableAreRefused()
    {
        QFETCH(int, count);
        TubeInTube design(100);
        ClusterPatternServer server;
        server.setTube(design.inner);
        // A valid ring comes first, so that a refused call has something to leave alone. Its
        // radius 0 is raised to the touching one, 20.416 for five tubes.
        QVERIFY(server.setCustomRing(5, 0));
        QVERIFY(!server.setCustomRing(count, 30));
        server.computePositions();
        QCOMPARE(server.count(), 5);
        // A count of 0 taken into the formula would make the angle infinite and the radius NaN.
        QVERIFY(std::isfinite(server.minRadius()));
        QVERIFY(std::fabs(server.minRadius() - ringRadius(5)) < 1e-4);
        // The upper end is accepted even though 128 touching tubes need a radius of about 489 mm
        // in a tube of 100 mm: room is not a reason to refuse a count.
        QVERIFY(server.setCustomRing(128, 0));
        server.computePositions();
        QCOMPARE(server.count(), 128);
    }

    void customRadiusIsRaisedToTheTouchingOne()
    {
        TubeInTube design(100);
        ClusterPatternServer server;
        server.setTube(design.inner);
        server.setCustomRing(4, 5);
        server.computePositions();
        QVERIFY(std::fabs(server.customRadius() - ringRadius(4)) < 1e-4);
        // The largest radius leaves the tube inside the outer one: half of 100 less half of 24 is
        // 38. The 30 set next lies between 16.971 and 38 and is kept as it is.
        QVERIFY(std::fabs(server.maxRadius() - (50 - 12)) < 1e-9);
        server.setCustomRing(4, 30);
        server.computePositions();
        QCOMPARE(server.customRadius(), 30.0);
        QVERIFY(std::fabs(server.radialLoc(2) - 30) < 1e-3);
    }

    void namesAreNumberedFromOne()
    {
        TubeInTube design(100);
        ClusterPatternServer server;
        server.setTube(design.inner);
        server.setPattern(3);
        server.computePositions();
        server.setPrefix(QStringLiteral("pod"));
        server.setNumberNames(true);
        // A tube outside the design will do, as a position is written to whichever tube is passed
        // in. The same one takes positions 2, 3 and 4 in turn.
        CBodyTube second;
        QVERIFY(server.applyFirstPosition(design.inner));
        QVERIFY(server.applyNextPosition(&second));
        QCOMPARE(design.inner->name(), QStringLiteral("pod 1"));
        QCOMPARE(second.name(), QStringLiteral("pod 2"));
        QVERIFY(std::fabs(second.radialLoc() - ringRadius(4)) < 1e-3);
        QVERIFY(server.applyNextPosition(&second));
        QVERIFY(server.applyNextPosition(&second));
        // Pattern 3 has four positions, so a fifth call answers false and leaves the last name in
        // place.
        QVERIFY(!server.applyNextPosition(&second));
        QCOMPARE(second.name(), QStringLiteral("pod 4"));
    }

    // The preview is a copy: the design keeps its parts.
    void previewLeavesTheDesignAlone()
    {
        TubeInTube design(100);
        // Cloned before the server sees the tube, so that a change made by any later step shows in
        // the final comparison.
        std::unique_ptr<CRocket> before(design.rocket.clone());
        ClusterPatternServer server;
        server.setTube(design.inner);
        server.setPattern(7);
        server.computePositions();
        QVERIFY(server.buildPreview());
        QVERIFY(server.previewRocket() && server.previewRocket() != &design.rocket);
        // The airframe of the preview holds the six tubes of pattern 7, while the design's own
        // still has one.
        QCOMPARE(server.previewRocket()->stage3Parts().first()->attachedParts().size(), 6);
        QVERIFY(design.rocket.isEqual(*before));
    }
};

ORVEX_TEST(TestClusterPatterns)
#include "tst_ClusterPatterns.moc"
