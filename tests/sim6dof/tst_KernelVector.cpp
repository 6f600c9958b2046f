/*
 * Checks the kernel's vector angle, axis rotation and cross product against known values. The
 * angle and rotation tests are table-driven: Qt Test runs each test once per row of the matching
 * `_data` slot. Rotations are compared with a separate formula in this file, so a mistake in the
 * kernel's own form does not cancel out, while a zero axis, which that formula cannot take, has
 * its own test.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelVector.h"

#include <QTest>

#include <cmath>

// QTest columns and QFETCH carry values through QVariant, which needs Vector3 known as a metatype.
Q_DECLARE_METATYPE(Vector3)

namespace {

// Rodrigues' rotation formula, written out apart from the kernel's quaternion form.
Vector3 rodrigues(const Vector3 &v, const Vector3 &axis, double angle)
{
    // The axis may have any length but zero, which would divide by zero below.
    const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const Vector3 k{axis.x / length, axis.y / length, axis.z / length};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double kv = k.x * v.x + k.y * v.y + k.z * v.z;
    const Vector3 kxv{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    // Turning (1, 0, 0) about z by 90 degrees: kv is 0 and kxv is (0, 1, 0), so the result is (0,
    // 1, 0) to rounding.
    return {v.x * c + kxv.x * s + k.x * kv * (1 - c), v.y * c + kxv.y * s + k.y * kv * (1 - c),
            v.z * c + kxv.z * s + k.z * kv * (1 - c)};
}

} // namespace

class TestKernelVector : public QObject
{
    Q_OBJECT
private slots:
    void angleBetween_data()
    {
        QTest::addColumn<Vector3>("a");
        QTest::addColumn<Vector3>("b");
        QTest::addColumn<double>("expected");
        // A zero vector has no direction; the expected angle is 0, not NaN.
        QTest::newRow("zero and any") << Vector3{0, 0, 0} << Vector3{1, 2, 3} << 0.0;
        QTest::newRow("any and zero") << Vector3{1, 2, 3} << Vector3{0, 0, 0} << 0.0;
        QTest::newRow("opposite") << Vector3{1, 2, 3} << Vector3{-2, -4, -6} << 3.1415926535898;
        // b is 5000 times a, so the lengths must drop out of the result.
        QTest::newRow("parallel") << Vector3{1e-3, 2e-3, 3e-3} << Vector3{5, 10, 15} << 0.0;
        QTest::newRow("right angle") << Vector3{1, 0, 0} << Vector3{0, 7, 0} << M_PI / 2;
        QTest::newRow("45 degrees") << Vector3{1, 0, 0} << Vector3{1, 1, 0} << M_PI / 4;
    }
    void angleBetween()
    {
        QFETCH(Vector3, a);
        QFETCH(Vector3, b);
        QFETCH(double, expected);
        QVERIFY_ABSOLUTE(vectorAngle(a, b), expected, 1e-12);
    }

    void oppositeVectorsGiveTheTruncatedPiExactly()
    {
        QCOMPARE(vectorAngle({0, 0, 2}, {0, 0, -5}), 3.1415926535898);
    }

    void rotationMatchesRodrigues_data()
    {
        QTest::addColumn<Vector3>("v");
        QTest::addColumn<Vector3>("axis");
        QTest::addColumn<double>("angle");
        QTest::newRow("x about z by 90") << Vector3{1, 0, 0} << Vector3{0, 0, 1} << M_PI / 2;
        QTest::newRow("oblique, small angle") << Vector3{3, -1, 2} << Vector3{1, 1, 1} << 0.01;
        // Past 180 degrees the sine is negative, and so is the cosine of the half angle, 100
        // degrees, that a quaternion uses.
        QTest::newRow("oblique, 200 degrees") << Vector3{3, -1, 2} << Vector3{-2, 0.5, 4} << 200 * M_PI / 180;
        QTest::newRow("negative angle") << Vector3{0.2, 5, -1} << Vector3{0, 3, 1} << -2.5;
        QTest::newRow("axis along v") << Vector3{0, 0, 4} << Vector3{0, 0, 1} << 1.0;
        QTest::newRow("earth-sized vector") << Vector3{6378137, 10, -5} << Vector3{0.3, 0.4, 0.5} << 0.7;
    }
    void rotationMatchesRodrigues()
    {
        QFETCH(Vector3, v);
        QFETCH(Vector3, axis);
        QFETCH(double, angle);
        const Vector3 turned = rotateAboutAxis(v, axis, angle);
        const Vector3 expected = rodrigues(v, axis, angle);
        const double scale = vectorLength(v);
        // The tolerance grows with the vector, about 6.4e-6 for the earth-sized row. A bound
        // relative to each component would fail where one is nearly zero.
        QVERIFY_ABSOLUTE(turned.x, expected.x, 1e-12 * scale);
        QVERIFY_ABSOLUTE(turned.y, expected.y, 1e-12 * scale);
        QVERIFY_ABSOLUTE(turned.z, expected.z, 1e-12 * scale);
        // A rotation keeps length, a check that does not depend on rodrigues.
        QVERIFY_RELATIVE(vectorLength(turned), scale, 1e-14);
    }

    void rotationAboutAZeroAxisLeavesTheVector()
    {
        const Vector3 v{1.5, -2, 3};
        const Vector3 turned = rotateAboutAxis(v, {0, 0, 0}, 1.2);
        QCOMPARE(turned.x, v.x);
        QCOMPARE(turned.y, v.y);
        QCOMPARE(turned.z, v.z);
        QVERIFY(isZero(rotateAboutAxis({0, 0, 0}, {1, 0, 0}, 1.2)));
    }

    void crossProductIsRightHanded()
    {
        // Swapped operands or a left-handed product would give z = -1.
        const Vector3 z = vectorCross({1, 0, 0}, {0, 1, 0});
        QCOMPARE(z.x, 0.0);
        QCOMPARE(z.y, 0.0);
        QCOMPARE(z.z, 1.0);
    }
};

ORVEX_TEST(TestKernelVector)
#include "tst_KernelVector.moc"
