/*
 * Checks the geometry that turns path data into integer polylines and measures them: rounding,
 * flattening of lines, arcs and curves, angles, distances along a polyline, and url references.
 * Paths go in as "d" text through flatten(), which parses and then calls flattenPath. The result
 * holds the points, their count, the start index of each subpath and the index of each vertex.
 * Curved segments are compared with independent reference curves built here, within a tolerance
 * that allows for rounding to whole coordinates.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "svg/QzanPathData.h"
#include "svg/QzanPathGeometry.h"

#include <QPointF>
#include <QTest>

#include <cmath>
#include <complex>
#include <limits>

using namespace QzanPathGeometry;

namespace {

const double kPi = 3.14159265358979323846;

QzanPathPoints flatten(const QString &d)
{
    QzanPathData data;
    // A wrong test text aborts the run. QVERIFY cannot be used here, as it returns without a value
    // from the function that contains it.
    if (data.parse(d) != 0)
        qFatal("bad path data in a test: %s", qPrintable(d));
    QzanPathPoints points;
    flattenPath(data, points);
    return points;
}

QVector<QPoint> firstPoints(const QzanPathPoints &points)
{
    // Only the first count entries belong to the path, so the vector is cut there before it is
    // compared.
    return points.points.mid(0, points.count);
}

// The difference of two directions in degrees, folded into -180..180.
double angleDifference(double a, double b)
{
    // fmod keeps the sign of its first argument and stays within one full turn, so a single
    // correction either way is enough: -170 against 170 gives -340 and then 20.
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

// An elliptical arc sampled by its own construction: the ellipse is turned and squeezed into a circle,
// where the two candidate centres lie on the bisector of the chord; the centre whose arc in the sweep
// direction has the requested size is taken, and the samples are mapped back.
QVector<QPointF> referenceArc(QPointF p0, QPointF p1, double rx, double ry, double degrees, bool large, bool sweep,
                              int n)
{
    using Complex = std::complex<double>;
    // Dividing by this unit number undoes the rotation of the ellipse, and multiplying by it
    // restores it.
    const Complex turn = std::polar(1.0, degrees * kPi / 180);
    const auto toCircle = [&](QPointF p) {
        const Complex z = Complex(p.x(), p.y()) / turn;
        // Scaling y by rx / ry makes the unrotated ellipse a circle of radius rx. fromCircle
        // applies the inverse steps in reverse order.
        return Complex(z.real(), z.imag() * rx / ry);
    };
    const auto fromCircle = [&](Complex z) {
        const Complex w = Complex(z.real(), z.imag() * ry / rx) * turn;
        return QPointF(w.real(), w.imag());
    };
    const Complex a = toCircle(p0);
    const Complex b = toCircle(p1);
    const double half = std::abs(b - a) / 2;
    // Radii too small to span the chord grow until they just do. For a chord of 40 and a radius of
    // 5, r becomes 20.
    const double r = std::max(rx, half);
    const Complex middle = (a + b) / 2.0;
    // The unit chord turned by a quarter. The end points must differ, or this divides by zero.
    const Complex normal = (b - a) / std::abs(b - a) * Complex(0, 1);
    // Pythagoras gives the distance from the chord to the centre. The max guards the root against
    // a slightly negative value when r equals half the chord.
    const double offset = std::sqrt(std::max(0.0, r * r - half * half));
    for (const double side : {1.0, -1.0}) {
        const Complex centre = middle + side * offset * normal;
        const double start = std::arg(a - centre);
        // Both angles lie within -pi..pi, so their difference is above -2 pi. Adding 4 pi makes it
        // positive before fmod folds it into one turn.
        double positive = std::fmod(std::arg(b - centre) - start + 4 * kPi, 2 * kPi);
        // Going the other way round covers the rest of the circle.
        const double extent = sweep ? positive : 2 * kPi - positive;
        // With the centre on the chord both candidates coincide and the extent is about pi, where
        // rounding could make the size test reject both. The first is then taken without the test.
        if (offset > 1e-9 && (extent > kPi) != large)
            continue;
        const double signedExtent = sweep ? extent : -extent;
        QVector<QPointF> samples;
        for (int i = 0; i < n; ++i) {
            // Samples are spaced 1 / n apart and the last is moved to the exact end, so for n = 4
            // they lie at 0, 0.25, 0.5 and 1.
            const double t = i == n - 1 ? 1.0 : double(i) / n;
            samples.append(fromCircle(centre + std::polar(r, start + t * signedExtent)));
        }
        return samples;
    }
    // An empty result, when neither centre fits, is caught by the size check in the arc test.
    return {};
}

// The smallest distance from p to a densely sampled curve.
template <typename Curve> double distanceToCurve(const QPointF &p, Curve curve)
{
    // The curve is called with a parameter from 0 to 1. Sampling can only overstate the true
    // distance, so a coarse step might fail a good point but not pass a bad one.
    double best = 1e300;
    for (int i = 0; i <= 4000; ++i) {
        const QPointF q = curve(i / 4000.0);
        best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
    }
    return best;
}

} // namespace

class TestQzanPathGeometry : public QObject
{
    Q_OBJECT
private slots:
    void roundingHalvesUp_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("2.5") << 2.5 << 3;
        // Halves go towards positive infinity, not away from zero: floor(-2.5 + 0.5) is -2, and
        // -0.5 becomes 0.
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.49") << 2.49 << 2;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-0.51") << -0.51 << -1;
        QTest::newRow("-3") << -3.0 << -3;
        // Held within 2^30 - 1, so that two coordinates add and subtract within int.
        QTest::newRow("beyond the drawable range") << 1e12 << (1 << 30) - 1;
        QTest::newRow("below the drawable range") << -1e12 << -(1 << 30) + 1;
        QTest::newRow("largest drawable") << 1073741823.0 << 1073741823;
        // A value that is not a number has a defined result here, since converting it to int
        // directly would be undefined.
        QTest::newRow("not a number") << std::nan("") << 0;
    }

    void roundingHalvesUp()
    {
        QFETCH(double, x);
        QFETCH(int, expected);
        QCOMPARE(roundToInt(x), expected);
    }

    void boxesStayWithinTheDrawableRange_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QRect>("expected");
        const int limit = (1 << 30) - 1;
        // Width and height are rounded by themselves, not derived from rounded edges: the right
        // edge at 40.6 would round to 41, but the box spans 10 + 30 = 40.
        QTest::newRow("ordinary box, each value rounded") << QRectF(10.4, 20.6, 30.2, 5.5) << QRect(10, 21, 30, 6);
        // Both edges are held at the limits, and the width between them, 2147483646, still fits an
        // int.
        QTest::newRow("larger than the range on every side")
            << QRectF(-1e10, -1e10, 2e10, 2e10) << QRect(-limit, -limit, 2 * limit, 2 * limit);
        // The far edge at 3e9 is pulled back to the limit and the width shrinks to match, leaving
        // 73741823.
        QTest::newRow("far edge beyond the range")
            << QRectF(1e9, 0, 2e9, 100) << QRect(1000000000, 0, limit - 1000000000, 100);
        // Both edges on each axis are held at the same limit, so the size becomes zero and not
        // negative.
        QTest::newRow("starting beyond the range") << QRectF(3e9, -3e9, 1e9, 1e9) << QRect(limit, -limit, 0, 0);
    }
    void boxesStayWithinTheDrawableRange()
    {
        QFETCH(QRectF, box);
        QFETCH(QRect, expected);
        QCOMPARE(QzanPathGeometry::roundedBox(box.x(), box.y(), box.width(), box.height()), expected);
    }

    void linesAndMoves_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QVector<QPoint>>("points");
        QTest::addColumn<QVector<int>>("subpathStarts");
        QTest::addColumn<QVector<int>>("vertexIndices");
        // Close adds the start point again as a vertex. The last entry of subpathStarts is the
        // total count, so subpath i runs from entry i up to entry i + 1.
        QTest::newRow("closed") << "M 10 10 L 20 10 Z" << QVector<QPoint>{{10, 10}, {20, 10}, {10, 10}}
                                << QVector<int>{0, 3} << QVector<int>{0, 1, 2};
        // Each further pair is relative to the point before it: (10, 10) plus (20, 0) is (30, 10),
        // and plus (0, 20) is (30, 30).
        QTest::newRow("relative move pairs are linetos")
            << "m 10 10 20 0 0 20" << QVector<QPoint>{{10, 10}, {30, 10}, {30, 30}} << QVector<int>{0, 3}
            << QVector<int>{0, 1, 2};
        // The relative steps start from the current point: 11 - 4 is 7, and 7 + 2.5 is 9.5, which
        // rounds to 10.
        QTest::newRow("horizontal and vertical")
            << "M 1 2 H 11 V 7 h -4 v 2.5" << QVector<QPoint>{{1, 2}, {11, 2}, {11, 7}, {7, 7}, {7, 10}}
            << QVector<int>{0, 5} << QVector<int>{0, 1, 2, 3, 4};
        QTest::newRow("two subpaths") << "M 0 0 L 10 0 M 20 0 l 5 5"
                                      << QVector<QPoint>{{0, 0}, {10, 0}, {20, 0}, {25, 5}} << QVector<int>{0, 2, 4}
                                      << QVector<int>{0, 1, 2, 3};
        // After the close the current point is (10, 10), so the line ends at (10, 20). It adds no
        // new subpath start.
        QTest::newRow("relative after close starts at the subpath start")
            << "M 10 10 l 10 0 z l 0 10" << QVector<QPoint>{{10, 10}, {20, 10}, {10, 10}, {10, 20}}
            << QVector<int>{0, 4} << QVector<int>{0, 1, 2, 3};
        QTest::newRow("coordinates round half up")
            << "M 2.5 -2.5 L -0.5 0.5" << QVector<QPoint>{{3, -2}, {0, 1}} << QVector<int>{0, 2} << QVector<int>{0, 1};
    }

    void linesAndMoves()
    {
        QFETCH(QString, d);
        QFETCH(QVector<QPoint>, points);
        QFETCH(QVector<int>, subpathStarts);
        QFETCH(QVector<int>, vertexIndices);
        const QzanPathPoints flat = flatten(d);
        QCOMPARE(flat.count, points.size());
        QCOMPARE(firstPoints(flat), points);
        QCOMPARE(flat.subpathStarts, subpathStarts);
        QCOMPARE(flat.vertexIndices, vertexIndices);
    }

    void arcsFollowTheEndpointConstruction_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<double>("rx");
        QTest::addColumn<double>("ry");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("sweep");
        const QPointF a(10, 30);
        const QPointF b(40, 10);
        // Four rows share end points and radius and differ only in the flags. Half the chord is
        // about 18, less than 25, so there are two distinct centres and four different arcs.
        QTest::newRow("small, counter") << "M 10 30 A 25 25 0 0 0 40 10" << a << b << 25.0 << 25.0 << 0.0 << false
                                        << false;
        QTest::newRow("small, sweep") << "M 10 30 A 25 25 0 0 1 40 10" << a << b << 25.0 << 25.0 << 0.0 << false
                                      << true;
        QTest::newRow("large, counter") << "M 10 30 A 25 25 0 1 0 40 10" << a << b << 25.0 << 25.0 << 0.0 << true
                                        << false;
        QTest::newRow("large, sweep") << "M 10 30 A 25 25 0 1 1 40 10" << a << b << 25.0 << 25.0 << 0.0 << true
                                      << true;
        QTest::newRow("turned ellipse") << "M 10 30 A 40 20 30 1 1 40 10" << a << b << 40.0 << 20.0 << 30.0 << true
                                        << true;
        // Half the chord is 20, so a radius of 5 cannot reach and is scaled up to 20.
        QTest::newRow("radii too small grow to a half circle")
            << "M 0 0 A 5 5 0 0 1 40 0" << QPointF(0, 0) << QPointF(40, 0) << 5.0 << 5.0 << 0.0 << false << true;
        // The end point is an offset from the start: 10 + 30 is 40 and 30 - 20 is 10, the same arc
        // as the large sweeping one.
        QTest::newRow("relative") << "M 10 30 a 25 25 0 1 1 30 -20" << a << b << 25.0 << 25.0 << 0.0 << true
                                  << true;
    }

    void arcsFollowTheEndpointConstruction()
    {
        QFETCH(QString, d);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(double, rx);
        QFETCH(double, ry);
        QFETCH(double, rotation);
        QFETCH(bool, large);
        QFETCH(bool, sweep);
        const QzanPathPoints flat = flatten(d);
        // The move gives one point and the arc ArcPoints more. The first of those repeats the
        // start, and the last, at index ArcPoints, is the end and the only new vertex.
        QCOMPARE(flat.count, 1 + ArcPoints);
        QCOMPARE(flat.vertexIndices, (QVector<int>{0, ArcPoints}));
        QCOMPARE(flat.points[1], flat.points[0]);
        QCOMPARE(flat.points[ArcPoints], end.toPoint());
        const QVector<QPointF> expected = referenceArc(start, end, rx, ry, rotation, large, sweep, ArcPoints);
        QCOMPARE(expected.size(), ArcPoints);
        for (int i = 0; i < ArcPoints; ++i) {
            const QPointF got = flat.points[1 + i];
            // Rounding both coordinates can shift a point by up to about 0.71, so the limit of 1
            // leaves little room for a wrong angle.
            if (std::hypot(got.x() - expected[i].x(), got.y() - expected[i].y()) > 1.0)
                QFAIL(qPrintable(QString("point %1 is (%2, %3), expected (%4, %5)")
                                     .arg(i)
                                     .arg(got.x())
                                     .arg(got.y())
                                     .arg(expected[i].x())
                                     .arg(expected[i].y())));
        }
    }

    void degenerateArcsAreLines()
    {
        QVector<QPoint> points;
        // A zero radius gives a straight line with the requested number of points, spaced evenly
        // from end to end: 30 over three steps is 10 each.
        QVERIFY(arcToPoints(points, 0, 0, 0, 10, 0, false, true, 30, 0, 4));
        QCOMPARE(points, (QVector<QPoint>{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
        // Equal end points give no arc whatever the radii, but the requested three points are
        // still delivered. The same vector is passed again, so the old points have to be replaced.
        QVERIFY(arcToPoints(points, 5, 5, 10, 10, 0, true, true, 5, 5, 3));
        QCOMPARE(points, (QVector<QPoint>{{5, 5}, {5, 5}, {5, 5}}));
    }

    void curvesAreFlattened_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QPointF>("p0");
        QTest::addColumn<QPointF>("c1");
        QTest::addColumn<QPointF>("c2");
        QTest::addColumn<QPointF>("p1");
        // A quadratic curve is the cubic with the controls at 1/3 and 2/3 of the way to its control point.
        QTest::newRow("cubic") << "M 0 0 C 10 10 20 10 30 0" << QPointF(0, 0) << QPointF(10, 10)
                               << QPointF(20, 10) << QPointF(30, 0);
        QTest::newRow("relative cubic") << "M 5 5 c 10 10 20 10 30 0" << QPointF(5, 5) << QPointF(15, 15)
                                        << QPointF(25, 15) << QPointF(35, 5);
        // The equivalent cubic has c1 = 2/3 * (30, 30) = (20, 20) and c2 = (60, 0) + 2/3 * (-30,
        // 30) = (40, 20).
        QTest::newRow("quadratic") << "M 0 0 Q 30 30 60 0" << QPointF(0, 0) << QPointF(20, 20) << QPointF(40, 20)
                                   << QPointF(60, 0);
    }

    void curvesAreFlattened()
    {
        QFETCH(QString, d);
        QFETCH(QPointF, p0);
        QFETCH(QPointF, c1);
        QFETCH(QPointF, c2);
        QFETCH(QPointF, p1);
        const auto bezier = [&](double t) {
            const double u = 1 - t;
            return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
        };
        const QzanPathPoints flat = flatten(d);
        // Shows that the curve was really divided, as a plain line between the ends would give two
        // points.
        QVERIFY(flat.count > 10);
        QCOMPARE(flat.points[flat.count - 1], p1.toPoint());
        // Points inside the curve are not vertices; only its two ends are.
        QCOMPARE(flat.vertexIndices, (QVector<int>{0, flat.count - 1}));
        for (int i = 0; i < flat.count; ++i)
            QVERIFY2(distanceToCurve(flat.points[i], bezier) <= 0.75, qPrintable(QString::number(i)));
        // Points that round to the same place must be merged, unlike in an arc, which repeats its
        // start.
        for (int i = 1; i < flat.count; ++i)
            QVERIFY(flat.points[i] != flat.points[i - 1]);
        // The middle of the curve is among the points.
        QVERIFY(firstPoints(flat).contains(QPoint(roundToInt(bezier(0.5).x()), roundToInt(bezier(0.5).y()))));
    }

    void smoothCurvesReflectTheLastControl_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QPoint>("middleOfSecond");
        // S: the first control mirrors (10, 10) in (10, 0): the middle of the second curve is
        // (10 + 3 * 10 + 3 * 20 + 20) / 8, (0 - 30 - 30 + 0) / 8 = (15, -7.5).
        QTest::newRow("S after C") << "M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0" << QPoint(15, -7);
        // Without a curve before it, S starts with its control at the current point.
        QTest::newRow("S alone") << "M 0 0 L 10 0 S 20 -8 20 0" << QPoint(15, -3);
        // T: the control mirrors (10, 10) in (20, 0) to (30, -10): middle (20 + 60 + 40) / 4, -20 / 4.
        QTest::newRow("T after Q") << "M 0 0 Q 10 10 20 0 T 40 0" << QPoint(30, -5);
    }

    void smoothCurvesReflectTheLastControl()
    {
        QFETCH(QString, d);
        QFETCH(QPoint, middleOfSecond);
        const QzanPathPoints flat = flatten(d);
        // The whole path is searched, but the parts before the second curve do not reach these
        // points, so a match comes from the second curve.
        QVERIFY2(firstPoints(flat).contains(middleOfSecond), qPrintable(d));
    }

    void aPathEndingInACurveKeepsItsEnd()
    {
        const QzanPathPoints flat = flatten("M 0 0 C 10 10 20 10 30 0 L 40 0");
        QCOMPARE(flat.points[flat.count - 1], QPoint(40, 0));
        // The end of the curve appears just before the end of the line, so it was neither dropped
        // when the line followed nor written twice.
        QCOMPARE(flat.points[flat.count - 2], QPoint(30, 0));
        QCOMPARE(flat.vertexIndices.size(), 3);
        QCOMPARE(flat.vertexIndices[1], flat.count - 2);
    }

    void lineAngles_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        // The y axis points down, so going up is -90 degrees and going down is 90.
        QTest::newRow("up") << QPoint(0, 0) << QPoint(0, -5);
        QTest::newRow("down") << QPoint(0, 0) << QPoint(0, 5);
        QTest::newRow("left") << QPoint(5, 0) << QPoint(0, 0);
        QTest::newRow("right") << QPoint(0, 0) << QPoint(5, 0);
        QTest::newRow("down right") << QPoint(0, 0) << QPoint(3, 4);
        QTest::newRow("up left") << QPoint(0, 0) << QPoint(-3, -4);
        QTest::newRow("down left") << QPoint(1, 1) << QPoint(-2, 5);
    }

    void lineAngles()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        const double expected = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / kPi;
        const double got = lineAngleDegrees(a, b);
        // Adding the folded difference to the expected value lets angles a full turn apart match,
        // such as 180 and -180 for the line to the left.
        QVERIFY_ABSOLUTE(expected + angleDifference(got, expected), expected, 1e-9, QString::number(got));
    }

    void exactLineAngles()
    {
        QCOMPARE(lineAngle(0, 0, 0, -5), -kPi / 2);
        // Here the result is in radians and no folding is applied, so a line to the left must give
        // pi and not -pi.
        QCOMPARE(lineAngle(5, 0, 0, 0), kPi);
    }

    void bisectors_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<QPoint>("c");
        QTest::addColumn<double>("expected");
        QTest::newRow("straight on") << QPoint(0, 0) << QPoint(10, 0) << QPoint(20, 0) << 0.0;
        QTest::newRow("quarter turn") << QPoint(0, 0) << QPoint(10, 0) << QPoint(10, 10) << 45.0;
        // Up through a sharp tip: in at 84 degrees left of up, out at 84 degrees right of it.
        QTest::newRow("across straight up") << QPoint(0, 100) << QPoint(10, 0) << QPoint(0, -100) << -90.0;
        // In at 170 degrees, out at -170: the bisector points left.
        QTest::newRow("across left") << QPoint(98, -17) << QPoint(0, 0) << QPoint(-98, -17) << 180.0;
    }

    void bisectors()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(QPoint, c);
        QFETCH(double, expected);
        const double got = bisectorAngleDegrees(a, b, c);
        QVERIFY_ABSOLUTE(expected + angleDifference(got, expected), expected, 0.5, QString::number(got));
    }

    void distancesAlongAPolyline()
    {
        const QVector<QPoint> points{{0, 0}, {30, 40}, {30, 50}};
        QVector<double> distances;
        // The distances are running totals, 50 for the 3-4-5 triangle and then 10 more. They have
        // to be computed before pointAtDistance can use them.
        QVERIFY(computePathDistances(points, 3, distances));
        QCOMPARE(distances, (QVector<double>{0, 50, 60}));
        QVector<double> single;
        // A single point has no length to measure, and the call reports this by returning false.
        QVERIFY(!computePathDistances(points, 1, single));

        double x = 0, y = 0, angle = 0;
        // 25 is half of the first segment of 50, hence (15, 20). The angle is the direction of
        // that segment in radians.
        QVERIFY(pointAtDistance(points, distances, 3, 25, x, y, angle));
        QCOMPARE(x, 15.0);
        QCOMPARE(y, 20.0);
        QVERIFY_ABSOLUTE(angle, std::atan2(40, 30), 1e-12);
        // 55 lies 5 into the second segment, which runs straight down from (30, 40).
        QVERIFY(pointAtDistance(points, distances, 3, 55, x, y, angle));
        QCOMPARE(x, 30.0);
        QCOMPARE(y, 45.0);
        QCOMPARE(angle, kPi / 2);
        // The total length itself is already out of range, as is a negative distance. A caller
        // that wants the end point has to take it from the points.
        QVERIFY(!pointAtDistance(points, distances, 3, 60, x, y, angle));
        QVERIFY(!pointAtDistance(points, distances, 3, -1, x, y, angle));
        QVERIFY(!pointAtDistance(points, distances, 1, 0, x, y, angle));
    }

    void urlReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::newRow("url with hash and blanks") << "  url(#grad1) " << "grad1";
        QTest::newRow("url without hash") << "url(grad1)" << "grad1";
        QTest::newRow("hash") << "#m" << "m";
        QTest::newRow("bare") << "m" << "m";
        // A missing closing bracket is tolerated, and the rest of the text is taken as the id.
        QTest::newRow("unclosed") << "url(#a" << "a";
        QTest::newRow("empty") << "" << "";
    }

    void urlReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        // The reference is reduced to its id in place, so the caller's string is overwritten.
        parseUrlReference(text);
        QCOMPARE(text, id);
    }
};

// The class uses Q_OBJECT inside a .cpp, so the moc output has to be included after its
// definition, or its meta-object code would be missing at link time.
ORVEX_TEST(TestQzanPathGeometry)
#include "tst_QzanPathGeometry.moc"
