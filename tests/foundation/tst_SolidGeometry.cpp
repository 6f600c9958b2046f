#include "common/NumericCheck.h"
#include "common/RevolutionIntegral.h"
#include "common/TestMain.h"
#include "foundation/SolidGeometry.h"

#include <QTest>

#include <cmath>

namespace {

// The 0.707 and 0.289 gyration literals stand for 1/sqrt(2) and 1/sqrt(12) to about 1e-3.
const double kGyrationLiteralTolerance = 1.2e-3;

double sq(double v)
{
    return v * v;
}

// Frustum with radius b at x = 0 and a at x = L, as the helpers measure it.
revolution::Properties frustumReference(double a, double b, double L)
{
    return revolution::solid([=](double x) { return b + (a - b) * x / L; }, L);
}

} // namespace

class TestSolidGeometry : public QObject
{
    Q_OBJECT
private slots:
    void cylinderAndTube()
    {
        const double R = 20, r = 18, L = 100;
        QVERIFY_RELATIVE(circleArea(2 * R), M_PI * R * R, 1e-12);
        QVERIFY_RELATIVE(cylinderVolume(2 * R, L), M_PI * R * R * L, 1e-12);
        QCOMPARE(cylinderCG(2 * R, L), L / 2);
        QVERIFY_RELATIVE(sq(cylinderAxialGyration(2 * R)), R * R / 2, 2 * kGyrationLiteralTolerance);
        QVERIFY_RELATIVE(sq(cylinderTransverseGyration(2 * R, L)), (3 * R * R + L * L) / 12,
                         2 * kGyrationLiteralTolerance);
        QVERIFY_RELATIVE(tubeVolume(2 * R, 2 * r, L), M_PI * (R * R - r * r) * L, 1e-12);
        QCOMPARE(tubeCG(2 * R, 2 * r, L), L / 2);
        QVERIFY_RELATIVE(sq(tubeAxialGyration(2 * R, 2 * r)), (R * R + r * r) / 2, 2 * kGyrationLiteralTolerance);
        QVERIFY_RELATIVE(sq(tubeTransverseGyration(2 * R, 2 * r, L)), (R * R + r * r) / 4 + L * L / 12,
                         2 * kGyrationLiteralTolerance);
        QVERIFY_RELATIVE(tubeLateralArea(2 * R, 2 * r, L), 2 * M_PI * R * L, 1e-12);
        QVERIFY_RELATIVE(tubeSurfaceArea(2 * R, 2 * r, L), 2 * M_PI * (R + r) * L + M_PI * (R * R - r * r), 1e-12);
    }

    void frustum_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("L");
        QTest::newRow("widening") << 10.0 << 20.0 << 50.0;
        QTest::newRow("narrowing") << 20.0 << 10.0 << 50.0;
        QTest::newRow("cone, tip at the b end") << 15.0 << 0.0 << 40.0;
        QTest::newRow("cone, tip at the a end") << 0.0 << 15.0 << 40.0;
        QTest::newRow("cylinder") << 12.0 << 12.0 << 30.0;
        QTest::newRow("nearly a cylinder") << 12.0 << 12.000001 << 30.0;
    }
    void frustum()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, L);
        const revolution::Properties reference = frustumReference(a, b, L);
        QVERIFY_RELATIVE(frustumVolume(a, b, L), reference.volume, 1e-9);
        QVERIFY_RELATIVE(frustumCG(a, b, L), reference.cg, 1e-9);
        QVERIFY_RELATIVE(sq(frustumGyration(a, b, L)), reference.axialK2, 1e-8);
        QVERIFY_RELATIVE(sq(frustumMassProperties(a, b, L)), reference.transverseK2, 1e-8);
    }

    void frustumPublishedValues()
    {
        // A cone's centre of gravity lies 3L/4 from its tip.
        QCOMPARE(frustumCG(20, 0, 100), 75.0);
        // Equal radii: the cylinder's R^2/2 and R^2/4 + L^2/12, not 0/0.
        QVERIFY_RELATIVE(frustumGyration(12, 12, 30), 12 / std::sqrt(2.0), 1e-12);
        QVERIFY_RELATIVE(frustumMassProperties(12, 12, 30), std::sqrt(144.0 / 4 + 900.0 / 12), 1e-12);
        QVERIFY_ABSOLUTE(frustumMassProperties(10, 20, 50), 15.87499, 1e-5);
    }

    void frustumWithoutRadii()
    {
        QCOMPARE(frustumVolume(0, 0, 10), 0.0);
        QCOMPARE(frustumCG(0, 0, 10), 5.0);
        QCOMPARE(frustumGyration(0, 0, 10), 0.0);
        QCOMPARE(frustumMassProperties(0, 0, 10), 0.0);
        QCOMPARE(trapezoidCentroid(0, 0, 10), 5.0);
        QVERIFY_RELATIVE(trapezoidGyration(0, 0, 12), std::sqrt(12.0), 1e-12);
        QCOMPARE(trapezoidPlanGyration(0, 0, 10), 0.0);
    }

    void frustumLateralArea()
    {
        // Cone: pi R s with slant s; frustum: pi (a + b) s.
        QVERIFY_RELATIVE(::frustumLateralArea(0, 3, 4), M_PI * 3 * 5, 1e-12);
        QVERIFY_RELATIVE(::frustumLateralArea(10, 20, 50), M_PI * 30 * std::hypot(10.0, 50.0), 1e-12);
    }

    void hollowFrustum_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("wall");
        QTest::newRow("widening") << 10.0 << 20.0 << 50.0 << 1.0;
        QTest::newRow("narrowing") << 20.0 << 10.0 << 50.0 << 0.5;
        QTest::newRow("steep") << 5.0 << 30.0 << 10.0 << 0.8;
    }
    void hollowFrustum()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, L);
        QFETCH(double, wall);
        // A wall t measured across the side offsets the radii by w = t sqrt(1 + slope^2); the shell is then
        // pi L w (a + b) - pi L w^2, and pi L w (a + b) is the lateral area (by the slant) times t.
        const double w = wall * std::sqrt(1 + sq((b - a) / L));
        const double lateralTimesWall = M_PI * (a + b) * std::hypot(b - a, L) * wall;
        QVERIFY_RELATIVE(hollowFrustumVolume(a, b, L, wall) + M_PI * L * w * w, lateralTimesWall, 1e-12);
    }

    void hollowFrustumEdges()
    {
        // Equal radii: the inner surface is nudged by 0.01, so the shell is close to a tube.
        QVERIFY_RELATIVE(hollowFrustumVolume(20, 20, 100, 1), M_PI * (400 - 361) * 100, 6e-3);
        // A wall thicker than the radii leaves a solid.
        QVERIFY_RELATIVE(hollowFrustumVolume(3, 4, 10, 50), frustumVolume(3, 4, 10), 1e-12);
    }

    void thinShell_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("h");
        QTest::newRow("widening") << 10.0 << 20.0 << 50.0;
        QTest::newRow("narrowing") << 20.0 << 10.0 << 50.0;
        QTest::newRow("cylinder") << 12.0 << 12.0 << 30.0;
        QTest::newRow("cone") << 15.0 << 0.0 << 40.0;
    }
    void thinShell()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, h);
        const revolution::Properties reference
            = revolution::shell([=](double x) { return b + (a - b) * x / h; }, h);
        QVERIFY_RELATIVE(trapezoidCentroid(a, b, h), reference.cg, 1e-9);
        QVERIFY_RELATIVE(sq(trapezoidGyration(a, b, h)), reference.transverseK2, 1e-8);
        QVERIFY_RELATIVE(sq(diagonalAt45(a, b)), reference.axialK2, 1e-9);
    }

    void planTrapezoid_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("h");
        QTest::newRow("rectangle") << 10.0 << 10.0 << 6.0;
        QTest::newRow("trapezoid") << 30.0 << 10.0 << 20.0;
        QTest::newRow("triangle") << 8.0 << 0.0 << 9.0;
    }
    void planTrapezoid()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, h);
        // Strips parallel to the sides, of width a at y = 0 to b at y = h.
        const int strips = 100000;
        const double dy = h / strips;
        double area = 0, sy = 0, syy = 0;
        for (int i = 0; i < strips; ++i) {
            const double y = (i + 0.5) * dy;
            const double dA = (a + (b - a) * y / h) * dy;
            area += dA;
            sy += y * dA;
            syy += y * y * dA;
        }
        const double cy = sy / area;
        QVERIFY_RELATIVE(trapezoidPlanGyration(a, b, h), std::sqrt(syy / area - cy * cy), 1e-8);
    }

    void smallFormulas()
    {
        QCOMPARE(halfRatio(10, 4, 2), 2.5);
        QVERIFY_RELATIVE(diagonalAt45(3, 4), 5 / std::sqrt(2.0), 1e-12);
        QCOMPARE(pointMassInertia(2, 3, 4), 50.0);
    }
};

ORVEX_TEST(TestSolidGeometry)
#include "tst_SolidGeometry.moc"
