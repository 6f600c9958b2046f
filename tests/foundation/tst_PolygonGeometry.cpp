/*
 * Checks polygon helpers for area, centroid, radius of gyration, clean-up and scaling. Polygons
 * are flat arrays of x, y pairs, passed with the number of points and not of values. The expected
 * section values come from greenSection, which sums over the edges; closed forms and hand sums
 * back it up, so that a mistake shared by helper and reference would still show. The same outline
 * is also tried clockwise and moved, since neither may change the size-related results.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/PolygonGeometry.h"

#include <QTest>
#include <QVector>

#include <cmath>

namespace {

struct SectionReference
{
    // Without sign, whichever way round the points run.
    double area;
    double cx;
    double cy;
    // Taken about the centroid, so moving the polygon does not change it.
    double polarGyration;
};

// Area, centroid and polar radius of gyration of a simple polygon by Green's theorem.
SectionReference greenSection(const QVector<double> &p)
{
    const int n = p.size() / 2;
    double a = 0, sx = 0, sy = 0, ixx = 0, iyy = 0;
    for (int i = 0; i < n; ++i) {
        // The last point joins back to the first, so the input must not repeat its first point to
        // close the outline.
        const int j = (i + 1) % n;
        const double x0 = p[2 * i], y0 = p[2 * i + 1], x1 = p[2 * j], y1 = p[2 * j + 1];
        // Twice the signed area of the triangle formed by the origin and this edge: positive for
        // counterclockwise points, negative for clockwise ones.
        const double cross = x0 * y1 - x1 * y0;
        a += cross / 2;
        sx += (x0 + x1) * cross / 6;
        sy += (y0 + y1) * cross / 6;
        ixx += (y0 * y0 + y0 * y1 + y1 * y1) * cross / 12;
        iyy += (x0 * x0 + x0 * x1 + x1 * x1) * cross / 12;
    }
    // For clockwise points both the sums and the area are negative, so the sign cancels in these
    // quotients. The area must not be zero.
    const double cx = sx / a;
    const double cy = sy / a;
    // The parallel axis theorem moves the moment from the origin to the centroid. For the 3 x 2
    // rectangle at the origin it is 26 / 6 - 1.5 * 1.5 - 1 = 13 / 12.
    const double polar = (ixx + iyy) / a - cx * cx - cy * cy;
    return {std::fabs(a), cx, cy, std::sqrt(polar)};
}

// Turns the order of the points round but keeps x before y within each; reversing the flat array
// would swap the coordinates.
QVector<double> reversed(const QVector<double> &p)
{
    QVector<double> r;
    for (int i = p.size() / 2 - 1; i >= 0; --i)
        r << p[2 * i] << p[2 * i + 1];
    return r;
}

QVector<double> lShape()
{
    // Counterclockwise, with the inward corner at (1, 1), where a method that only suits convex
    // outlines would go wrong.
    return {0, 0, 4, 0, 4, 1, 1, 1, 1, 3, 0, 3};
}

QVector<double> regularHexagon(double radius)
{
    QVector<double> p;
    for (int i = 0; i < 6; ++i)
        p << radius * std::cos(i * M_PI / 3) << radius * std::sin(i * M_PI / 3);
    return p;
}

} // namespace

class TestPolygonGeometry : public QObject
{
    Q_OBJECT
private slots:
    void areaAndCentroid_data()
    {
        QTest::addColumn<QVector<double>>("points");
        QTest::newRow("L-shape") << lShape();
        QTest::newRow("L-shape clockwise") << reversed(lShape());
        QTest::newRow("hexagon") << regularHexagon(2);
        // At (0, 0) the edges run towards (1, -1) and (-1, 2); their dot product is -3, hence the
        // obtuse angle.
        QTest::newRow("quadrilateral obtuse at the first point") << QVector<double>{0, 0, 1, -1, 2, 0, -1, 2};
    }
    void areaAndCentroid()
    {
        QFETCH(QVector<double>, points);
        const SectionReference reference = greenSection(points);
        const int count = points.size() / 2;
        QVERIFY_RELATIVE(polygonArea(points.constData(), count), reference.area, 1e-12);
        double centroid[2];
        double area;
        // The x of the centroid is both returned and written to the array.
        const double x = polygonCentroid(points.constData(), count, centroid, &area);
        QCOMPARE(x, centroid[0]);
        // Absolute tolerances, because the hexagon's centroid is at 0, where a relative error
        // means nothing.
        QVERIFY_ABSOLUTE(centroid[0], reference.cx, 1e-12);
        QVERIFY_ABSOLUTE(centroid[1], reference.cy, 1e-12);
        QVERIFY_RELATIVE(area, reference.area, 1e-12);
    }

    void lShapeByHand()
    {
        // Rectangles 4 x 1 at (2, 0.5) and 1 x 2 at (0.5, 2).
        const QVector<double> points = lShape();
        double centroid[2];
        double area;
        polygonCentroid(points.constData(), 6, centroid, &area);
        QCOMPARE(area, 6.0);
        // Weighted by area: (4 * 2 + 2 * 0.5) / 6 = 1.5, and for y (4 * 0.5 + 2 * 2) / 6 = 1.
        QCOMPARE(centroid[0], 1.5);
        QCOMPARE(centroid[1], 1.0);
    }

    void tooFewPoints()
    {
        const double points[] = {1, 1, 2, 3};
        // Filled with 9 so that the zeros below must have been written by the call.
        double centroid[2] = {9, 9};
        double area = 9;
        QCOMPARE(polygonCentroid(points, 2, centroid, &area), 0.0);
        QCOMPARE(centroid[1], 0.0);
        QCOMPARE(area, 0.0);
    }

    void sectionProperties_data()
    {
        QTest::addColumn<QVector<double>>("points");
        QTest::newRow("rectangle") << QVector<double>{0, 0, 3, 0, 3, 2, 0, 2};
        QTest::newRow("L-shape") << lShape();
        // The L-shape shifted by (10, -5).
        QTest::newRow("L-shape moved") << QVector<double>{10, -5, 14, -5, 14, -4, 11, -4, 11, -2, 10, -2};
        QTest::newRow("L-shape clockwise") << reversed(lShape());
        QTest::newRow("hexagon") << regularHexagon(2);
        QTest::newRow("quadrilateral obtuse at the first point") << QVector<double>{0, 0, 1, -1, 2, 0, -1, 2};
        QTest::newRow("fin outline") << QVector<double>{0, 0, 60, 0, 75, 40, 45, 40};
    }
    void sectionProperties()
    {
        QFETCH(QVector<double>, points);
        QVERIFY_RELATIVE(polygonSectionProperties(points.constData(), points.size() / 2),
                         greenSection(points).polarGyration, 1e-9);
    }

    void sectionPropertiesOfNoArea()
    {
        // Three points on one line enclose nothing; the result must be 0 and not a division by
        // zero area.
        const double line[] = {0, 0, 1, 1, 2, 2};
        QCOMPARE(polygonSectionProperties(line, 3), 0.0);
    }

    void hexagonClosedForm()
    {
        // Regular n-gon of circumradius R: k^2 = R^2 (1 + 2 cos^2(pi/n)) / 6.
        const QVector<double> points = regularHexagon(2);
        // With R = 2 and n = 6, cos^2(pi/6) is 0.75, so the bracket is 2.5.
        QVERIFY_RELATIVE(polygonSectionProperties(points.constData(), 6), std::sqrt(4 * 2.5 / 6), 1e-9);
    }

    void trianglePolarGyration_data()
    {
        QTest::addColumn<QVector<double>>("triangle");
        QTest::newRow("acute") << QVector<double>{0, 0, 4, 0, 1, 3};
        QTest::newRow("right angle at B") << QVector<double>{0, 0, 4, 0, 4, 3};
        QTest::newRow("obtuse at A") << QVector<double>{0, 0, 1, 0, -1, 1};
        QTest::newRow("obtuse at B") << QVector<double>{0, 0, 1, 0, 2, 1};
        QTest::newRow("obtuse at C") << QVector<double>{0, 0, 4, 0, 2, 0.5};
        // These points run clockwise and the angle at the first one is obtuse as well.
        QTest::newRow("slanted base") << QVector<double>{1, 2, 5, -1, -3, 4};
    }
    void trianglePolarGyration()
    {
        QFETCH(QVector<double>, triangle);
        const double k = ::trianglePolarGyration(triangle[0], triangle[1], triangle[2], triangle[3], triangle[4],
                                                 triangle[5]);
        QVERIFY_RELATIVE(k, greenSection(triangle).polarGyration, 1e-9);
    }

    void triangleObtuseAtTheFirstVertex()
    {
        // Sides 1, sqrt(5) and sqrt(2): k^2 = (1 + 5 + 2) / 36.
        QVERIFY_RELATIVE(::trianglePolarGyration(0, 0, 1, 0, -1, 1), std::sqrt(8.0 / 36), 1e-12);
    }

    void removeDuplicatePoints_data()
    {
        QTest::addColumn<QVector<double>>("points");
        QTest::addColumn<QVector<double>>("kept");
        QTest::newRow("repeat and closing point") << QVector<double>{0, 0, 0, 0, 1, 0, 1, 1, 0, 0}
                                                  << QVector<double>{0, 0, 1, 0, 1, 1};
        // The point (0.0009, 0.0009) is 0.00127 from the origin, beyond the tolerance as a
        // straight distance, yet it must go. Each coordinate on its own differs by less than
        // 0.001.
        QTest::newRow("runs within tolerance") << QVector<double>{0, 0, 0.0005, 0, 0.0009, 0.0009, 2, 0, 2, 0.0001, 2, 2}
                                               << QVector<double>{0, 0, 2, 0, 2, 2};
        // A gap equal to the tolerance keeps both points, so the comparison is strict.
        QTest::newRow("exactly the tolerance apart") << QVector<double>{0, 0, 0.001, 0, 5, 5}
                                                     << QVector<double>{0, 0, 0.001, 0, 5, 5};
        QTest::newRow("single point stays") << QVector<double>{3, 4} << QVector<double>{3, 4};
        // The rule that drops a closing point must not remove the last one left.
        QTest::newRow("all one point") << QVector<double>{3, 4, 3, 4, 3, 4} << QVector<double>{3, 4};
    }
    void removeDuplicatePoints()
    {
        QFETCH(QVector<double>, points);
        QFETCH(QVector<double>, kept);
        const int count = ::removeDuplicatePoints(points.data(), points.size() / 2, 0.001);
        QCOMPARE(count, kept.size() / 2);
        // The kept points are moved to the front of the same array; values past the returned count
        // carry no meaning and are not compared.
        QCOMPARE(points.mid(0, 2 * count), kept);
    }

    void boundingBox()
    {
        double minX = 9, maxX = 9, minY = 9, maxY = 9;
        // A null array counts as empty whatever the count says, and zeros replace the preset
        // nines.
        pointsBoundingBox(nullptr, 3, &minX, &maxX, &minY, &maxY);
        QCOMPARE(minX + maxX + minY + maxY, 0.0);
        const double points[] = {1, -2, -3, 4, 5, 0};
        pointsBoundingBox(points, 3, &minX, &maxX, &minY, &maxY);
        QCOMPARE(minX, -3.0);
        QCOMPARE(maxX, 5.0);
        QCOMPARE(minY, -2.0);
        QCOMPARE(maxY, 4.0);
    }

    void scalePoints_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("flipY");
        QTest::addColumn<QVector<double>>("expected");
        // Points (1, 1), (3, 2), (2, 4).
        QTest::newRow("scale") << 2.0 << false << QVector<double>{0, 0, 4, 2, 2, 6};
        // The lower left corner (1, 1) first moves to the origin. Doubling gives the heights 0, 2
        // and 6, and the flip subtracts them from 6.
        QTest::newRow("scale and flip") << 2.0 << true << QVector<double>{0, 6, 4, 4, 2, 0};
        QTest::newRow("factor 0 only moves") << 0.0 << false << QVector<double>{0, 0, 2, 1, 1, 3};
    }
    void scalePoints()
    {
        QFETCH(double, factor);
        QFETCH(bool, flipY);
        QFETCH(QVector<double>, expected);
        QVector<double> points{1, 1, 3, 2, 2, 4};
        ::scalePoints(points.data(), 3, factor, flipY);
        QCOMPARE(points, expected);
        ::scalePoints(nullptr, 3, factor, flipY); // nothing to do
    }

    void regularPolygons()
    {
        // Hexagon of circumradius 1: 3 sqrt(3) / 2; square: 2 R^2.
        QVERIFY_RELATIVE(regularPolygonArea(2, 6), 1.5 * std::sqrt(3.0), 1e-12);
        QVERIFY_RELATIVE(regularPolygonArea(2, 4), 2.0, 1e-12);
        // The first argument is the diameter of the circumscribed circle. At 100000 sides the area
        // falls short of pi by a share of about 6.6e-10, just inside the tolerance.
        QVERIFY_RELATIVE(regularPolygonArea(2, 100000), M_PI, 1e-9);
        QVERIFY_RELATIVE(regularPrismVolume(2, 4, 10), 20.0, 1e-12);
        // No sides would mean dividing the full turn by zero.
        QCOMPARE(regularPolygonArea(2, 0), 0.0);
    }
};

ORVEX_TEST(TestPolygonGeometry)
#include "tst_PolygonGeometry.moc"
