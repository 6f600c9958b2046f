/*
 * Checks the rounding of a corner by an arc of equal chords. The fillet rows work out tangent
 * points, centre and chord length on their own from the angle between the edges and compare the
 * returned path with them; the refused rows expect false and an untouched path. The points run
 * from the edge towards a to the edge towards b, so swapping a and b reverses the path.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/ChamferGeometry.h"

#include <QTest>

#include <cmath>

namespace {

// Needs a vector of non-zero length. The fillet rows keep to that, and their edges are never
// opposite, so ua + ub below is not zero either.
QPointF unit(const QPointF &v)
{
    return v / std::hypot(v.x(), v.y());
}

double length(const QPointF &v)
{
    return std::hypot(v.x(), v.y());
}

} // namespace

class TestChamferGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Checked against the textbook fillet: tangent points at r / tan(half angle) from the corner,
    // the centre at r / sin(half angle) along the bisector, equal chords along the arc.
    void fillet_data()
    {
        QTest::addColumn<QPointF>("corner");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("segments");
        // By hand: the half angle is 45 degrees, so the tangent distance is 10 / tan 45 = 10, the
        // ends are (50, 40) and (40, 50), and the centre is (40, 40).
        QTest::newRow("right angle") << QPointF(50, 50) << QPointF(50, 0) << QPointF(0, 50) << 10.0 << 4;
        QTest::newRow("right angle, other turn") << QPointF(50, 50) << QPointF(0, 50) << QPointF(50, 0) << 10.0
                                                 << 2;
        QTest::newRow("60 degrees, unequal edges")
            << QPointF(0, 0) << QPointF(40, 0) << QPointF(10, 10 * std::sqrt(3.0)) << 3.0 << 6;
        QTest::newRow("120 degrees") << QPointF(5, -2) << QPointF(-25, -2)
                                     << QPointF(5 + 30 * std::cos(M_PI / 3), -2 + 30 * std::sin(M_PI / 3)) << 7.5
                                     << 3;
        // Seen from the centre, the arc goes from a positive to a negative angle, where a plain
        // difference of angles could take the long way round.
        QTest::newRow("arc across angle zero") << QPointF(10, 0) << QPointF(0, 5) << QPointF(0, -5) << 1.0 << 8;
        // The half angle has the tangent 0.05, so a radius of only 0.5 sets the ends 10 back along
        // the edges.
        QTest::newRow("sharp corner") << QPointF(0, 0) << QPointF(100, 5) << QPointF(100, -5) << 0.5 << 5;
    }
    void fillet()
    {
        QFETCH(QPointF, corner);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, radius);
        QFETCH(int, segments);

        const QPointF ua = unit(a - corner);
        const QPointF ub = unit(b - corner);
        const double cornerAngle = std::acos(QPointF::dotProduct(ua, ub));
        const double half = cornerAngle / 2;
        const double tangentDistance = radius / std::tan(half);
        const QPointF t1 = corner + tangentDistance * ua;
        const QPointF t2 = corner + tangentDistance * ub;
        const QPointF centre = corner + radius / std::sin(half) * unit(ua + ub);
        // The radii meet the edges at right angles, so the arc turns by 180 degrees less the
        // corner angle.
        const double arcAngle = M_PI - cornerAngle;
        // A chord over the angle t has the length 2 r sin(t / 2): 90 degrees in 4 segments with r
        // = 10 gives 20 sin 11.25 = 3.90.
        const double chord = 2 * radius * std::sin(arcAngle / (2 * segments));

        QVector<QPointF> path;
        QVERIFY(chamferCorner(corner, a, b, radius, segments, &path));
        QCOMPARE(path.size(), segments + 1);
        QVERIFY_ABSOLUTE(path.first().x(), t1.x(), 1e-9);
        QVERIFY_ABSOLUTE(path.first().y(), t1.y(), 1e-9);
        QVERIFY_ABSOLUTE(path.last().x(), t2.x(), 1e-9);
        QVERIFY_ABSOLUTE(path.last().y(), t2.y(), 1e-9);
        for (int i = 0; i < path.size(); ++i) {
            QVERIFY_ABSOLUTE(length(path[i] - centre), radius, 1e-9);
            if (i > 0)
                QVERIFY_ABSOLUTE(length(path[i] - path[i - 1]), chord, 1e-9);
        }
    }

    void refused_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("segments");
        // The corner is (0, 0).
        QTest::newRow("one segment") << QPointF(10, 0) << QPointF(0, 10) << 1.0 << 1;
        QTest::newRow("zero radius") << QPointF(10, 0) << QPointF(0, 10) << 0.0 << 4;
        QTest::newRow("negative radius") << QPointF(10, 0) << QPointF(0, 10) << -1.0 << 4;
        QTest::newRow("edge of zero length") << QPointF(0, 0) << QPointF(0, 10) << 1.0 << 4;
        QTest::newRow("straight through") << QPointF(-10, 0) << QPointF(10, 0) << 1.0 << 4;
        // Both edges point the same way: the angle is 0, and r / tan(0) has no finite value.
        QTest::newRow("folded back") << QPointF(10, 0) << QPointF(20, 0) << 1.0 << 4;
    }
    void refused()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, radius);
        QFETCH(int, segments);
        // A marker point, so that a refused call which clears the path or appends to it is
        // noticed.
        QVector<QPointF> path{QPointF(7, 7)};
        QVERIFY(!chamferCorner(QPointF(0, 0), a, b, radius, segments, &path));
        QCOMPARE(path, QVector<QPointF>{QPointF(7, 7)});
    }
};

ORVEX_TEST(TestChamferGeometry)
#include "tst_ChamferGeometry.moc"
