/*
 * Checks the nose shape functions for radius, volume and shell volume against references computed
 * another way: the profiles in noseref, a numeric integral of those profiles, and closed formulas.
 * Two helpers turn a shape number into the function for that shape, so that one table of rows
 * serves both the profile and the volume test. Lengths share one unit, and the shape functions
 * take the diameter D where the reference profile takes the radius.
 */
#include "common/NoseProfiles.h"
#include "common/NumericCheck.h"
#include "common/RevolutionIntegral.h"
#include "common/TestMain.h"
#include "foundation/NoseShapeProfiles.h"
#include "foundation/SolidGeometry.h"

#include <QTest>

#include <cmath>

namespace {

// The 1000-slice volumes agree with the exact integral to about 1e-6.
const double kSlicedVolumeTolerance = 2e-6;

// The radius at x, measured from the tip at 0 to the base at L. The first four shapes ignore p;
// for the others it is the parameter of the series, or the radius of the arc for the secant ogive.
// An unknown shape gives -1, which no profile has as a radius.
double radiusAt(int shape, double D, double L, double p, double x)
{
    switch (shape) {
    case NoseShape::Conical:
        return halfRatio(D, L, x);
    case NoseShape::Ogive:
        return ogiveRadiusAt(D, L, x);
    case NoseShape::Parabolic:
        return parabolaRadiusAt(D, L, x);
    case NoseShape::Elliptical:
        return ellipticalRadiusAt(D, L, x);
    case NoseShape::PowerSeries:
        return powerSeriesRadiusAt(D, L, p, x);
    case NoseShape::ParabolicSeries:
        return parabolicSeriesRadiusAt(D, L, p, x);
    case NoseShape::SearsHaack:
        return haackRadiusAt(D, L, p, x);
    case NoseShape::SecantOgive:
        return secantOgiveRadiusAt(D, L, p, x);
    }
    return -1;
}

// Pairs each shape with its volume function as radiusAt does with its profile. A shape added to
// one switch belongs in the other too, or its shared rows compare -1 with a real volume and fail.
double volumeOf(int shape, double D, double L, double p)
{
    switch (shape) {
    case NoseShape::Conical:
        return coneVolume(D, L);
    case NoseShape::Ogive:
        return ogiveVolume(D, L);
    case NoseShape::Parabolic:
        return paraboloidVolume(D, L);
    case NoseShape::Elliptical:
        return halfEllipsoidVolume(D, L);
    case NoseShape::PowerSeries:
        return powerSeriesVolume(D, L, p);
    case NoseShape::ParabolicSeries:
        return parabolicSeriesVolume(D, L, p);
    case NoseShape::SearsHaack:
        return haackSeriesVolume(D, L, p);
    case NoseShape::SecantOgive:
        return secantOgiveVolume(D, L, p);
    }
    return -1;
}

// Rests on the order of the NoseShape values: PowerSeries and every value above it count as sliced
// and get the wider tolerance. A shape with an exact formula placed after PowerSeries would be
// tested too loosely.
bool isSliced(int shape)
{
    return shape >= NoseShape::PowerSeries;
}

// Rows shared by the profile and volume tests: shape, parameter, D, L.
void addShapeRows()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("L");
    QTest::newRow("conical") << int(NoseShape::Conical) << 0.0 << 40.0 << 120.0;
    QTest::newRow("ogive") << int(NoseShape::Ogive) << 0.0 << 40.0 << 120.0;
    QTest::newRow("blunt ogive") << int(NoseShape::Ogive) << 0.0 << 66.0 << 45.0;
    QTest::newRow("parabolic") << int(NoseShape::Parabolic) << 0.0 << 40.0 << 100.0;
    QTest::newRow("elliptical") << int(NoseShape::Elliptical) << 0.0 << 40.0 << 60.0;
    QTest::newRow("power 1/2") << int(NoseShape::PowerSeries) << 0.5 << 40.0 << 120.0;
    QTest::newRow("power 3/4") << int(NoseShape::PowerSeries) << 0.75 << 40.0 << 120.0;
    QTest::newRow("parabolic series 0") << int(NoseShape::ParabolicSeries) << 0.0 << 40.0 << 120.0;
    QTest::newRow("parabolic series 1/2") << int(NoseShape::ParabolicSeries) << 0.5 << 40.0 << 120.0;
    QTest::newRow("parabolic series 1") << int(NoseShape::ParabolicSeries) << 1.0 << 40.0 << 120.0;
    QTest::newRow("von Karman") << int(NoseShape::SearsHaack) << 0.0 << 40.0 << 120.0;
    QTest::newRow("LV-Haack") << int(NoseShape::SearsHaack) << 1.0 / 3 << 40.0 << 120.0;
    // The arc that meets the base without a kink has the radius (20 * 20 + 120 * 120) / (2 * 20) =
    // 370. At 600 the profile is flatter than that and still widening at the base; at 200, in the
    // next row, it grows wider than the base before it gets there.
    QTest::newRow("secant ogive, large radius") << int(NoseShape::SecantOgive) << 600.0 << 40.0 << 120.0;
    QTest::newRow("secant ogive, bulging") << int(NoseShape::SecantOgive) << 200.0 << 40.0 << 120.0;
}

} // namespace

class TestNoseShapeProfiles : public QObject
{
    Q_OBJECT
private slots:
    void profiles_data() { addShapeRows(); }
    void profiles()
    {
        QFETCH(int, shape);
        QFETCH(double, p);
        QFETCH(double, D);
        QFETCH(double, L);
        // Both ends are among the 21 points, so the limits of the formulas at x = 0 and x = L are
        // tried as well. The tolerance grows with D: 4e-8 for a diameter of 40.
        for (int i = 0; i <= 20; ++i) {
            const double x = L * i / 20;
            QVERIFY_ABSOLUTE(radiusAt(shape, D, L, p, x), noseref::profile(shape, D / 2, L, p, x), 1e-9 * D);
        }
        // Tip and base are also held to plain numbers, apart from the reference. This needs rows
        // whose profile starts in a point, so a power of 0, a cylinder, cannot join the shared
        // rows.
        QVERIFY_ABSOLUTE(radiusAt(shape, D, L, p, 0), 0.0, 1e-9 * D);
        QVERIFY_ABSOLUTE(radiusAt(shape, D, L, p, L), D / 2, 1e-9 * D);
    }

    void volumes_data() { addShapeRows(); }
    void volumes()
    {
        QFETCH(int, shape);
        QFETCH(double, p);
        QFETCH(double, D);
        QFETCH(double, L);
        // Integrates the reference profile, not radiusAt, so an error in the tested profile cannot
        // hide the same error in the volume.
        const double integral
            = revolution::solid([&](double x) { return noseref::profile(shape, D / 2, L, p, x); }, L).volume;
        QVERIFY_RELATIVE(volumeOf(shape, D, L, p), integral, isSliced(shape) ? kSlicedVolumeTolerance : 1e-8);
    }

    void volumeClosedForms_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("fraction"); // of pi R^2 L
        QTest::newRow("cone") << int(NoseShape::Conical) << 0.0 << 1.0 / 3;
        QTest::newRow("paraboloid") << int(NoseShape::Parabolic) << 0.0 << 0.5;
        QTest::newRow("half ellipsoid") << int(NoseShape::Elliptical) << 0.0 << 2.0 / 3;
        // A radius of R (x/L)^p gives the fraction 1 / (2p + 1), hence 1/3, 1/2 and 1 for the
        // powers 1, 1/2 and 0.
        QTest::newRow("power 1 is a cone") << int(NoseShape::PowerSeries) << 1.0 << 1.0 / 3;
        QTest::newRow("power 1/2 is a paraboloid") << int(NoseShape::PowerSeries) << 0.5 << 0.5;
        QTest::newRow("power 0 is a cylinder") << int(NoseShape::PowerSeries) << 0.0 << 1.0;
        // With s = x/L the radius is R (2s - s^2); its square, 4s^2 - 4s^3 + s^4, integrates to
        // 4/3 - 1 + 1/5.
        QTest::newRow("parabolic series 1") << int(NoseShape::ParabolicSeries) << 1.0 << 4.0 / 3 - 1 + 0.2;
        QTest::newRow("von Karman, 1/2") << int(NoseShape::SearsHaack) << 0.0 << 0.5;
        // The Haack fraction is 1/2 + 3C/16 for the parameter C: 1/2 + 1/16 = 9/16 for C = 1/3.
        QTest::newRow("LV-Haack, 9/16") << int(NoseShape::SearsHaack) << 1.0 / 3 << 9.0 / 16;
    }
    void volumeClosedForms()
    {
        QFETCH(int, shape);
        QFETCH(double, p);
        QFETCH(double, fraction);
        const double R = 20;
        const double L = 120;
        QVERIFY_RELATIVE(volumeOf(shape, 2 * R, L, p), fraction * M_PI * R * R * L,
                         isSliced(shape) ? kSlicedVolumeTolerance : 1e-12);
    }

    void slicedConeIsExactForEveryLength_data()
    {
        QTest::addColumn<double>("L");
        // Lengths whose L/1000 steps add up to just below L, and others.
        QTest::newRow("100") << 100.0;
        QTest::newRow("10") << 10.0;
        QTest::newRow("7") << 7.0;
        QTest::newRow("80") << 80.0;
        QTest::newRow("120") << 120.0;
        QTest::newRow("0.3") << 0.3;
    }
    void slicedConeIsExactForEveryLength()
    {
        // One slice of L/1000 too many at the base would add about 0.3 % to the cone, far above
        // the 1e-12 allowed.
        QFETCH(double, L);
        // Frustum slices of a straight profile sum to the cone exactly: no slice may count twice.
        QVERIFY_RELATIVE(powerSeriesVolume(40, L, 1), M_PI * 400 * L / 3, 1e-12);
    }

    void shellVolumes_data()
    {
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("wall");
        QTest::newRow("120, 1") << 120.0 << 1.0;
        QTest::newRow("100, 2") << 100.0 << 2.0;
        QTest::newRow("300, 0.5") << 300.0 << 0.5;
    }
    void shellVolumes()
    {
        QFETCH(double, L);
        QFETCH(double, wall);
        const double R = 20;
        // Hollow cone: inner radius r(x) - w, w = t sqrt(1 + (R/L)^2), empty ahead of x0 = w L / R.
        const double w = wall * std::sqrt(1 + (R / L) * (R / L));
        // The wall is measured square to the surface, so along the radius it is a little thicker.
        // For L = 120 and a wall of 1, w is about 1.014 and the hollow begins about 6.08 behind
        // the tip.
        const double x0 = w * L / R;
        // The whole cone less the hollow, which is a cone of the same slope and of length L - x0.
        const double expected = M_PI * R * R * L / 3 - M_PI * (R / L) * (R / L) * std::pow(L - x0, 3) / 3;
        QVERIFY_RELATIVE(powerSeriesShellVolume(2 * R, L, 1, wall), expected, 1e-8);
    }

    void shellOfConstantRadius()
    {
        // Every slice keeps its radius: the solid is an exact cylinder, and only the inner surface is
        // nudged, leaving nearly the tube.
        QVERIFY_RELATIVE(powerSeriesVolume(40, 100, 0), M_PI * 400 * 100, 1e-12);
        // A wall of 1 leaves an inner radius of 19, and 19 * 19 = 361. The tolerance is wider than
        // for the solid because of the nudged inner surface.
        QVERIFY_RELATIVE(powerSeriesShellVolume(40, 100, 0, 1), M_PI * (400 - 361) * 100, 1e-4);
    }

    void shellsWithoutWallAreSolids()
    {
        QCOMPARE(parabolicSeriesShellVolume(40, 120, 0.5, 0), parabolicSeriesVolume(40, 120, 0.5));
        QCOMPARE(haackSeriesShellVolume(40, 120, 0, 0), haackSeriesVolume(40, 120, 0));
        QCOMPARE(secantOgiveShellVolume(40, 120, 600, 0), secantOgiveVolume(40, 120, 600));
    }

    // QCOMPARE lets a double differ only in proportion to the smaller value, so an expected 0.0
    // has to be met exactly, and a NaN from a division by zero fails.
    void degenerateInputs()
    {
        QCOMPARE(ellipticalRadiusAt(40, 60, 0), 0.0);
        QCOMPARE(secantOgiveRadiusAt(40, 0, 200, 0), 0.0);
        QCOMPARE(secantOgiveRadiusAt(40, 120, 0, 60), 0.0);
        // A circle too small to reach from tip to base (radius below half the chord) has no profile.
        QCOMPARE(secantOgiveRadiusAt(40, 120, 50, 60), 0.0);
        // Half the chord is sqrt(20 * 20 + 120 * 120) / 2, about 60.8, so a radius of 50 cannot
        // span it; the volume has to give 0 as the profile does.
        QCOMPARE(secantOgiveVolume(40, 120, 50), 0.0);
        QCOMPARE(haackSeriesVolume(40, 0, 0), 0.0);
        QCOMPARE(ogiveVolume(0, 120), 0.0);
        QCOMPARE(ogiveVolume(40, 0), 0.0);
        QCOMPARE(powerSeriesShellVolume(0, 120, 0.5, 1), 0.0);
    }
};

ORVEX_TEST(TestNoseShapeProfiles)
#include "tst_NoseShapeProfiles.moc"
