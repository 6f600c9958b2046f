/*
 * Checks the plane geometry helpers against values worked out by hand or by a second formula. A
 * slot with a _data partner runs once per row of that table, and QFETCH picks up the row's columns
 * by name and type. Where a slot shares its name with the free function it tests, the call needs
 * the leading :: to get past the member. Results come back through arrays or pointers owned by the
 * caller, some of them preset so that a missing or unwanted write shows.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"

#include <QTest>

#include <cmath>

namespace {

// A finite filler for outputs: it passes the isfinite check, yet still shows whether a helper
// wrote anything.
const double kUntouched = -777;

// Foot of the perpendicular from P onto line AB by vector projection.
void projectOntoLine(double ax, double ay, double bx, double by, double px, double py, double *foot)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    // t is the position of the foot along AB, 0 at A and 1 at B. It is not clamped, so the foot
    // may lie outside the segment: A (1, 0), B (1, 4), P (3, 5) give 20 / 16 = 1.25 and the foot
    // (1, 5). A and B must differ, or this divides 0 by 0.
    const double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    foot[0] = ax + t * dx;
    foot[1] = ay + t * dy;
}

} // namespace

class TestPlaneGeometry : public QObject
{
    Q_OBJECT
private slots:
    void distancesAndSlopes()
    {
        QCOMPARE(pointDistance(1, 1, 4, 5), 5.0);
        double mid[2];
        midpoint(-2, 4, 6, 0, mid);
        QCOMPARE(mid[0], 2.0);
        QCOMPARE(mid[1], 2.0);
        // A vertical line has no finite slope, so 1e12 is the agreed answer.
        QCOMPARE(lineSlope(3, 0, 3, 5), 1e12);
        QCOMPARE(lineSlope(0, 2, 5, 2), 0.0);
        QCOMPARE(lineSlope(0, 0, 2, 1), 0.5);
        QVERIFY(pointInSegmentBox(0, 0, 2, 1, 2, 1)); // inclusive
        // The corners come in reverse order here, so the box must not depend on which end is given
        // first.
        QVERIFY(pointInSegmentBox(2, 1, 0, 0, 1, 0.5));
        QVERIFY(!pointInSegmentBox(0, 0, 2, 1, 2.001, 1));
    }

    void intersectLines_data()
    {
        // Two points of the first line as x, y pairs, then two of the second.
        QTest::addColumn<QVector<double>>("line");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("crossing diagonals") << QVector<double>{0, 0, 1, 1, 0, 2, 2, 0} << true << 1.0 << 1.0;
        QTest::newRow("first vertical") << QVector<double>{2, -1, 2, 5, 0, 0, 4, 2} << true << 2.0 << 1.0;
        QTest::newRow("second vertical") << QVector<double>{0, 0, 4, 2, 2, -1, 2, 5} << true << 2.0 << 1.0;
        // The exact crossing is at x = 2 + 1e-7 * 2 / 6, about 3.3e-8 away from 2 and so outside
        // the 1e-9 tolerance. The row passes only if such a steep line is treated as truly
        // vertical.
        QTest::newRow("vertical within 1e-7") << QVector<double>{2, -1, 2.0000001, 5, 0, 0, 4, 2} << true << 2.0 << 1.0;
        QTest::newRow("horizontal and slanted") << QVector<double>{-5, 3, 5, 3, 0, 0, 1, 1} << true << 3.0 << 3.0;
        // The crossing is written although the answer is false: touching at a shared end point
        // does not count.
        QTest::newRow("meeting at a shared end point") << QVector<double>{0, 0, 1, 1, 1, 1, 2, 0} << false << 1.0 << 1.0;
        // Parallel lines have no crossing, so this row and the next two expect the output to stay
        // as it was.
        QTest::newRow("two vertical") << QVector<double>{1, 0, 1, 1, 2, 0, 2, 1} << false << kUntouched << kUntouched;
        QTest::newRow("two horizontal") << QVector<double>{0, 1, 1, 1, 0, 2, 1, 2} << false << kUntouched << kUntouched;
        QTest::newRow("parallel slanted") << QVector<double>{0, 0, 1, 1, 0, 1, 1, 2} << false << kUntouched << kUntouched;
    }
    void intersectLines()
    {
        QFETCH(QVector<double>, line);
        QFETCH(bool, expected);
        QFETCH(double, x);
        QFETCH(double, y);
        double point[2] = {kUntouched, kUntouched};
        QCOMPARE(::intersectLines(line[0], line[1], line[2], line[3], line[4], line[5], line[6], line[7], point),
                 expected);
        QVERIFY(std::isfinite(point[0]) && std::isfinite(point[1]));
        QVERIFY_ABSOLUTE(point[0], x, 1e-9);
        QVERIFY_ABSOLUTE(point[1], y, 1e-9);
    }

    void segmentIntersection()
    {
        double point[2];
        QVERIFY(::segmentIntersection(0, 0, 2, 2, 0, 2, 2, 0, point));
        QCOMPARE(point[0], 1.0);
        // The lines cross at (3, 3), beyond the first segment.
        QVERIFY(!::segmentIntersection(0, 0, 2, 2, 0, 6, 6, 0, point));
        // Parallel segments, where no crossing exists to be held against the ends.
        QVERIFY(!::segmentIntersection(0, 0, 1, 1, 0, 1, 1, 2, point));
    }

    void perpendicularFoot_data()
    {
        QTest::addColumn<QVector<double>>("input"); // A, B, P
        QTest::newRow("slanted") << QVector<double>{1, 2, 4, -3, 5, 5};
        QTest::newRow("diagonal") << QVector<double>{0, 0, 2, 2, 0, 2};
        QTest::newRow("vertical") << QVector<double>{1, 0, 1, 4, 3, 5};
        // The foot (4, 1) is B itself, with t = 1 and a distance of 3.
        QTest::newRow("horizontal") << QVector<double>{0, 1, 4, 1, 4, -2};
        QTest::newRow("point beyond the segment") << QVector<double>{0, 0, 1, 3, 10, -1};
    }
    void perpendicularFoot()
    {
        QFETCH(QVector<double>, input);
        double expected[2];
        projectOntoLine(input[0], input[1], input[2], input[3], input[4], input[5], expected);
        double foot[2];
        const double distance = ::perpendicularFoot(input[0], input[1], input[2], input[3], input[4], input[5], foot);
        QVERIFY_ABSOLUTE(foot[0], expected[0], 1e-9);
        QVERIFY_ABSOLUTE(foot[1], expected[1], 1e-9);
        // Measured to the reference foot, so a wrong foot and a distance that matches it cannot
        // hide each other.
        QVERIFY_ABSOLUTE(distance, std::hypot(input[4] - expected[0], input[5] - expected[1]), 1e-9);
    }

    void perpendicularFootOfAPointOnTheLine()
    {
        double foot[2];
        // P is A itself, so the distance must come out as 0 and not as NaN.
        QCOMPARE(::perpendicularFoot(0, 0, 2, 2, 0, 0, foot), 0.0);
        QCOMPARE(foot[0], 0.0);
    }

    // The point is input and output at once: it gives the direction from the origin and is then
    // replaced. For (4, 5) the offset from (1, 1) is (3, 4) with length 5; stretched to 10 it is
    // (6, 8), which lands on (7, 9).
    void pointAtDistance_data()
    {
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("py");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // Origin (1, 1), distance 10.
        QTest::newRow("quadrant 0") << 4.0 << 5.0 << 7.0 << 9.0;
        QTest::newRow("quadrant 1") << -2.0 << 5.0 << -5.0 << 9.0;
        QTest::newRow("quadrant 2") << -2.0 << -3.0 << -5.0 << -7.0;
        QTest::newRow("quadrant 3") << 4.0 << -3.0 << 7.0 << -7.0;
        QTest::newRow("along -x") << -1.0 << 1.0 << -9.0 << 1.0;
        // A zero offset has no direction to keep, so +x is the agreed fallback.
        QTest::newRow("on the origin goes along +x") << 1.0 << 1.0 << 11.0 << 1.0;
    }
    void pointAtDistance()
    {
        QFETCH(double, px);
        QFETCH(double, py);
        QFETCH(double, x);
        QFETCH(double, y);
        double point[2] = {px, py};
        ::pointAtDistance(1, 1, point, 10);
        QVERIFY_ABSOLUTE(point[0], x, 1e-9);
        QVERIFY_ABSOLUTE(point[1], y, 1e-9);
    }

    // A boundary angle belongs to the quadrant below it. Negative angles count back from a full
    // turn: -1 is the same as 2 pi - 1 = 5.28, which is past 3 pi / 2 and so in quadrant 3.
    void angleQuadrant_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("quadrant");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("pi/2 inclusive") << QzanConst::halfPi << 0;
        QTest::newRow("2") << 2.0 << 1;
        QTest::newRow("pi inclusive") << QzanConst::pi << 1;
        QTest::newRow("3.5") << 3.5 << 2;
        QTest::newRow("5") << 5.0 << 3;
        QTest::newRow("-1") << -1.0 << 3;
        QTest::newRow("-2") << -2.0 << 2;
        QTest::newRow("-3.5") << -3.5 << 1;
        QTest::newRow("-5") << -5.0 << 0;
    }
    void angleQuadrant()
    {
        QFETCH(double, angle);
        QFETCH(int, quadrant);
        QCOMPARE(::angleQuadrant(angle), quadrant);
    }

    void polarOffset_data()
    {
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<double>("xSign");
        QTest::addColumn<double>("ySign");
        QTest::newRow("0") << 0 << 1.0 << 1.0;
        QTest::newRow("1") << 1 << -1.0 << 1.0;
        QTest::newRow("2") << 2 << -1.0 << -1.0;
        QTest::newRow("3") << 3 << 1.0 << -1.0;
        // A number outside 0 to 3 gets the signs of quadrant 0.
        QTest::newRow("other") << 7 << 1.0 << 1.0;
    }
    void polarOffset()
    {
        QFETCH(int, quadrant);
        QFETCH(double, xSign);
        QFETCH(double, ySign);
        double point[2];
        // The angle's own signs do not matter, only the quadrant's.
        ::polarOffset(2, -M_PI / 6 - M_PI, quadrant, point);
        // The cosine and sine of this angle are -0.866 and 0.5, so radius 2 gives the sizes
        // sqrt(3) and 1, and the quadrant alone supplies the signs.
        QVERIFY_ABSOLUTE(point[0], xSign * std::sqrt(3.0), 1e-12);
        QVERIFY_ABSOLUTE(point[1], ySign * 1.0, 1e-12);
    }

    void polarToPoint()
    {
        // Preset so that radius 0 has to write both outputs.
        double x = kUntouched;
        double y = kUntouched;
        ::polarToPoint(0, 1.2, &x, &y);
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
        ::polarToPoint(1, 0, &x, &y);
        QCOMPARE(x, 1.0);
        QCOMPARE(y, 0.0);
        // cos and sin rounded to 5 decimals: 0.5 and 0.86603.
        ::polarToPoint(2, M_PI / 3, &x, &y);
        QCOMPARE(x, 1.0);
        QCOMPARE(y, 1.73206);
        ::polarToPoint(1, 0.1, &x, &y);
        ::polarToPoint(3, M_PI / 3, &x, &y);
        // The call at 0.1 comes in between so that a result still tied to an earlier angle would
        // show.
        QCOMPARE(x, 1.5);
        QCOMPARE(y, 3 * 0.86603);
    }

    void pointToPolar_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("fullTurn");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("angle");
        QTest::newRow("-x full turn") << -1.0 << 0.0 << true << 1.0 << QzanConst::pi;
        // Without the full turn, -x cannot be told from +x, and the angle is 0 instead of pi.
        QTest::newRow("-x half turn") << -1.0 << 0.0 << false << 1.0 << 0.0;
        QTest::newRow("-y full turn") << 0.0 << -2.0 << true << 2.0 << 3 * M_PI / 2;
        QTest::newRow("-y half turn") << 0.0 << -2.0 << false << 2.0 << -M_PI / 2;
        QTest::newRow("third quadrant") << -1.0 << -1.0 << true << M_SQRT2 << 5 * M_PI / 4;
        QTest::newRow("second quadrant half turn") << -1.0 << 1.0 << false << M_SQRT2 << M_PI / 4;
        // The origin has no angle; 0 is the agreed answer.
        QTest::newRow("origin") << 0.0 << 0.0 << true << 0.0 << 0.0;
    }
    void pointToPolar()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, fullTurn);
        QFETCH(double, r);
        QFETCH(double, angle);
        double gotR;
        double gotAngle;
        ::pointToPolar(x, y, &gotR, &gotAngle, fullTurn);
        QVERIFY_ABSOLUTE(gotR, r, 1e-12);
        QVERIFY_ABSOLUTE(gotAngle, angle, 1e-12);
    }

    void rotatePoint_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("quarter turn") << M_PI / 2;
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("-2") << -2.0;
        QTest::newRow("full turn") << 2 * M_PI;
    }
    void rotatePoint()
    {
        QFETCH(double, angle);
        const double cx = 1;
        const double cy = -2;
        const double dx = 3;
        const double dy = 4;
        double point[2] = {cx + dx, cy + dy};
        ::rotatePoint(point, cx, cy, angle);
        // Rotation matrix; the helper rounds cos and sin to 5 decimals.
        QVERIFY_ABSOLUTE(point[0], cx + dx * std::cos(angle) - dy * std::sin(angle), 5e-5);
        // Rounding puts cos and sin off by at most 5e-6 each, so the offsets 3 and 4 add up to an
        // error of at most 3.5e-5. Larger offsets would need a wider tolerance.
        QVERIFY_ABSOLUTE(point[1], cy + dx * std::sin(angle) + dy * std::cos(angle), 5e-5);
    }

    void rotateTheCentre()
    {
        // The offset from the centre is zero, so the rounded cos and sin have nothing to act on.
        double point[2] = {2, 3};
        ::rotatePoint(point, 2, 3, 1.0);
        QCOMPARE(point[0], 2.0);
        QCOMPARE(point[1], 3.0);
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp and not in
// a header.
ORVEX_TEST(TestPlaneGeometry)
#include "tst_PlaneGeometry.moc"
