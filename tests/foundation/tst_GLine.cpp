/*
 * Checks a line that refers to two points by address: its cached length, slope and angles, its end
 * lookup and its distance to a point. Moving a point shows at once in calls that measure, but
 * reaches the cached fields only after an update with the matching flag. The distance test is
 * driven by rows: Qt Test calls the _data method first, then runs the test once per row.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/GLine.h"
#include "foundation/GPoint.h"

#include <QTest>

#include <cmath>

class TestGLine : public QObject
{
    Q_OBJECT
private slots:
    void cachedValues()
    {
        GPoint a(1, 1);
        GPoint b(4, 5);
        // The ends differ by 3 in x and 4 in y, so the length is 5, the angle is 53.13 degrees and
        // the angle from the vertical is 36.87.
        GLine line(&a, &b);
        QCOMPARE(line.m_length, 5.0);
        QCOMPARE(line.m_slope, 4.0 / 3.0);
        QVERIFY_ABSOLUTE(line.angle, std::atan2(4.0, 3.0) * 180 / M_PI, 1e-5);
        QVERIFY_ABSOLUTE(line.angleFromVertical, std::atan2(3.0, 4.0) * 180 / M_PI, 1e-5);
        QVERIFY(!line.selected);
        QCOMPARE(line.colour, QColor(Qt::black));

        // The cache follows the points only through update; length() always measures.
        b.setPosition(1, 9);
        QCOMPARE(line.length(), 8.0);
        QCOMPARE(line.m_length, 5.0);
        line.update(GLine::UpdateLength);
        QCOMPARE(line.m_length, 8.0);
        // Only the length was asked for, so the angle still belongs to the old end at (4, 5).
        QVERIFY_ABSOLUTE(line.angle, 53.13, 0.01);
        line.update(GLine::UpdateLength | GLine::UpdateAngle);
        QVERIFY_ABSOLUTE(line.angle, 90.0, 1e-5);
        QVERIFY_ABSOLUTE(line.angleFromVertical, 0.0, 1e-5);
    }

    void zeroLength()
    {
        // Coinciding ends have no direction, yet the angle must come out as 0 and not as NaN.
        GPoint a(2, 2);
        GPoint b(2, 2);
        GLine line(&a, &b);
        QCOMPARE(line.m_length, 0.0);
        QCOMPARE(line.angle, 0.0);
    }

    void ends()
    {
        GPoint a(0, 0);
        GPoint b(2, 4);
        GPoint c(9, 9);
        GLine line(&a, &b);
        QCOMPARE(line.otherEnd(&a), &b);
        QCOMPARE(line.otherEnd(&b), &a);
        QCOMPARE(line.otherEnd(&c), nullptr);
        QVERIFY(line.hasPoint(&b));
        QVERIFY(!line.hasPoint(&c));
        double mx;
        double my;
        line.midpoint(mx, my);
        QCOMPARE(mx, 1.0);
        QCOMPARE(my, 2.0);
        double x1, y1, x2, y2;
        line.endPoints(x1, y1, x2, y2);
        QCOMPARE(QVector<double>({x1, y1, x2, y2}), QVector<double>({0, 0, 2, 4}));
    }

    // Expected values by vector projection of P onto the segment.
    void distanceTo_data()
    {
        QTest::addColumn<QVector<double>>("segment");
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("py");
        QTest::newRow("vertical, foot inside") << QVector<double>{0, 0, 0, 10} << 3.0 << 5.0;
        QTest::newRow("vertical, foot beyond the end") << QVector<double>{0, 0, 0, 10} << 3.0 << 15.0;
        QTest::newRow("vertical, point on the y axis") << QVector<double>{5, 0, 5, 10} << 0.0 << 5.0;
        QTest::newRow("horizontal") << QVector<double>{0, 0, 10, 0} << 4.0 << 3.0;
        QTest::newRow("horizontal, point on the x axis") << QVector<double>{0, 2, 10, 2} << 4.0 << 0.0;
        // Here t = (1*4 + 3*2) / 20 = 0.5, so the foot is (2, 1) and the distance is the square
        // root of 5.
        QTest::newRow("slanted") << QVector<double>{0, 0, 4, 2} << 1.0 << 3.0;
        QTest::newRow("slanted, point on the y axis") << QVector<double>{-10, -10, 10, 10} << 0.0 << 4.0;
        QTest::newRow("slanted, foot beyond the end") << QVector<double>{0, 0, 4, 2} << 9.0 << 1.0;
    }
    void distanceTo()
    {
        QFETCH(QVector<double>, segment);
        QFETCH(double, px);
        QFETCH(double, py);
        const double dx = segment[2] - segment[0];
        const double dy = segment[3] - segment[1];
        // Position of the foot along the segment, 0 at the first end and 1 at the second. A row
        // needs two distinct ends, since equal ones would divide zero by zero.
        const double t = ((px - segment[0]) * dx + (py - segment[1]) * dy) / (dx * dx + dy * dy);
        const double footX = segment[0] + t * dx;
        const double footY = segment[1] + t * dy;
        const double expected = std::hypot(px - footX, py - footY);

        GPoint a(segment[0], segment[1]);
        GPoint b(segment[2], segment[3]);
        GLine line(&a, &b);
        double distance = -1;
        // The result tells whether the foot lies on the segment, while the distance is measured to
        // the endless line either way. In the row with P at (3, 15) and a segment ending at (0,
        // 10), t is 1.5: the result is false and the distance is still 3.
        QCOMPARE(line.distanceTo(GPoint(px, py), distance), t >= 0 && t <= 1);
        QVERIFY_ABSOLUTE(distance, expected, 1e-9);
    }
};

ORVEX_TEST(TestGLine)
#include "tst_GLine.moc"
