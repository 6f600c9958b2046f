/*
 * Compares the nose cone's profile, volume, mass, centre of gravity, gyration radii, centre of
 * pressure and side area with independent references. The references are closed formulas for
 * simple solids, or numerical integration over the profiles in noseref where no simple formula is
 * at hand. Noses are set up in millimetres through makeNose(), and mass properties have to be
 * refreshed with recalculate() before they are read. Tolerances follow the method under test:
 * tight for closed forms, wider where the nose is cut into slices. Other tests cover degenerate
 * input and edits made after a first weighing.
 */
#include "common/NoseProfiles.h"
#include "common/NumericCheck.h"
#include "common/RevolutionIntegral.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"

#include <QTest>

#include <cmath>

namespace {

// Short names for the units passed to the queries; results come back in the unit asked for.
constexpr int kMm = LengthUnit::Millimeter;
constexpr int kM = LengthUnit::Meter;

// Sets the outer shape alone, so extension, shoulder, core, wall and density keep their defaults
// until a test sets them. The pointer returned is the address of the argument and passes on no
// ownership.
CNoseCone *makeNose(CNoseCone &nose, int shape, double parameter, double lenMm, double diaMm)
{
    nose.setShapeCode(shape);
    nose.setShapeParameter(parameter);
    nose.setLen(lenMm);
    nose.setBaseDia(diaMm);
    return &nose;
}

// Recomputes the nose's mass properties, with the radii of gyration.
void recalculate(CNoseCone &nose)
{
    // The flag has to be set first: calculateMass() leaves the old values alone without it and
    // clears it when done.
    nose.setRecalculate(true);
    nose.calculateMass(true);
}

// The eight shapes with a parameter that suits each; the secant ogive's radius in mm.
void addShapeRows()
{
    // The meaning of the parameter changes with the shape: an exponent for the power series, K for
    // the parabolic series, a radius in millimetres for the secant ogive. Shapes 0 to 3 are given
    // 0.
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("parameter");
    QTest::newRow("conical") << 0 << 0.0;
    QTest::newRow("tangent ogive") << 1 << 0.0;
    QTest::newRow("parabolic") << 2 << 0.0;
    QTest::newRow("elliptical") << 3 << 0.0;
    QTest::newRow("power series 1/2") << 4 << 0.5;
    QTest::newRow("power series 3/4") << 4 << 0.75;
    QTest::newRow("parabolic series 1/2") << 5 << 0.5;
    QTest::newRow("parabolic series 1") << 5 << 1.0;
    QTest::newRow("von Karman") << 6 << 0.0;
    QTest::newRow("LV-Haack") << 6 << 1.0 / 3.0;
    QTest::newRow("secant ogive") << 7 << 150.0;
}

} // namespace

class TestNoseConeGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the rows through the _data suffix. A test renamed without its data slot would
    // leave QFETCH without columns.
    void profilesFollowThePublishedEquations_data() { addShapeRows(); }
    void profilesFollowThePublishedEquations()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        const double L = 120;
        const double D = 40;
        CNoseCone nose;
        makeNose(nose, shape, parameter, L, D);
        // The stations include both ends and points close to them, where a wrong limit or a steep
        // profile shows first.
        for (double x : {0.0, 0.3, 12.0, 30.0, 60.0, 90.0, 119.9, 120.0}) {
            const double expected = x == 0 ? 0 : noseref::profile(shape, D / 2, L, parameter, x);
            // The tolerance is absolute because the expected radius is 0 at the tip, where a
            // relative one would have no scale.
            QVERIFY_ABSOLUTE(nose.profileRadius(D, L, x), expected, 1e-9);
            QVERIFY_ABSOLUTE(nose.radiusAt(x, kMm), expected, 1e-9);
            // The same profile in another unit.
            QVERIFY_ABSOLUTE(nose.radiusAt(x / 25.4, LengthUnit::Inch), expected / 25.4, 1e-7);
        }
        // Every shape reaches the base radius at the base (the parabolic series as K < 2).
        QVERIFY_ABSOLUTE(nose.profileRadius(D, L, L), D / 2, 1e-9);
        // Outside the nose the radius is held: behind the base it stays at D / 2, ahead of the tip
        // it is 0. A zero length or diameter gives 0 as well and must not end in a division by
        // zero.
        QCOMPARE(nose.profileRadius(D, L, L + 5), D / 2);
        QCOMPARE(nose.profileRadius(D, L, -1), 0.0);
        QCOMPARE(nose.profileRadius(0, L, 10), 0.0);
        QCOMPARE(nose.profileRadius(D, 0, 10), 0.0);
    }

    void unknownShapesAndUnreachableParametersGiveNoRadius_data()
    {
        // A shape code the program does not know gives no lift; a known shape keeps Barrowman's 2,
        // its CP at L - V/A with no volume: at the base, 100 mm behind the tip.
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("parameter");
        QTest::addColumn<double>("xn");
        QTest::addColumn<double>("cna");
        QTest::newRow("shape code 9") << 9 << 0.0 << 0.0 << 0.0;
        QTest::newRow("shape code -1") << -1 << 0.0 << 0.0 << 0.0;
        QTest::newRow("secant ogive without radius") << 7 << 0.0 << 100.0 << 2.0;
        // The circle cannot pass through tip and base when its radius is below half the chord.
        QTest::newRow("secant ogive radius too small") << 7 << 10.0 << 100.0 << 2.0;
        // K = 2 divides by zero; the radius is not a number.
        QTest::newRow("parabolic series K = 2") << 5 << 2.0 << 100.0 << 2.0;
    }
    void unknownShapesAndUnreachableParametersGiveNoRadius()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        QFETCH(double, xn);
        QFETCH(double, cna);
        CNoseCone nose;
        // With a base radius of 20 and a length of 100 mm the chord from tip to base edge is √(20²
        // + 100²) = 102.0 mm. A secant ogive needs a radius of at least 51.0, so the row with 10
        // has no circle.
        makeNose(nose, shape, parameter, 100, 40);
        nose.setDensity(1000);
        for (double x : {0.0, 50.0, 99.0})
            QCOMPARE(nose.profileRadius(40, 100, x), 0.0);
        // No profile, no shoulder: nothing weighs, and a part without mass has its CG at 0.
        recalculate(nose);
        QCOMPARE(nose.calcMass(), 0.0);
        QCOMPARE(nose.calcCG(), 0.0);
        QCOMPARE(nose.wettedSurface(), 0.0);
        QCOMPARE(nose.transverseGyrationRadius(), 0.0);
        QCOMPARE(nose.axialGyrationRadius(), 0.0);
        // The starting values are ones no row expects, so a call that leaves its outputs untouched
        // fails. The area and centroid below start at -1 for the same reason.
        double partXN = -1;
        double partCNa = -1;
        nose.barrowmanCP(partXN, partCNa, kMm);
        QCOMPARE(partXN, xn);
        QCOMPARE(partCNa, cna);
        // No side profile either.
        double centroid = -1;
        double area = -1;
        nose.lateralArea(centroid, area, kMm);
        QCOMPARE(area, 0.0);
        QCOMPARE(centroid, 0.0);
    }

    void volumesAgreeWithNumericalIntegration_data() { addShapeRows(); }
    void volumesAgreeWithNumericalIntegration()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        // Closed forms for shapes 0-3; 1000 frustum slices for the others.
        const double tolerance = shape <= 3 ? 1e-6 : 1e-3;
        const double L = 150;
        const double D = 50;
        CNoseCone nose;
        makeNose(nose, shape, parameter, L, D);
        // With 200000 slices the reference is far finer than the 1000 slices of the nose, so the
        // tolerance is left to the error of the code under test.
        const auto reference = revolution::solid(
            [&](double x) { return noseref::profile(shape, D / 2, L, parameter, x); }, L, 200000);
        QVERIFY_RELATIVE(nose.solidVolume(D, L), reference.volume, tolerance);
        // The secant ogive's radius is a length: the volume in cm³ is the volume in mm³ / 1000.
        QVERIFY_RELATIVE(nose.solidVolume(D / 10, L / 10, LengthUnit::Centimeter), reference.volume / 1000, tolerance);
    }

    void ogiveVolumeAtSeveralSlenderness_data()
    {
        QTest::addColumn<double>("lengthOverDia");
        QTest::newRow("L/D 1") << 1.0;
        QTest::newRow("L/D 3") << 3.0;
        QTest::newRow("L/D 8") << 8.0;
    }
    void ogiveVolumeAtSeveralSlenderness()
    {
        QFETCH(double, lengthOverDia);
        // Diameter and length are in metres here and are turned into millimetres for the setters.
        // The volume is then asked for in metres and compared in cubic metres.
        const double D = 0.04;
        const double L = lengthOverDia * D;
        CNoseCone nose;
        makeNose(nose, 1, 0, L * 1000, D * 1000);
        const auto reference = revolution::solid([&](double x) { return noseref::tangentOgive(D / 2, L, x); }, L);
        QVERIFY_RELATIVE(nose.solidVolume(D, L, kM), reference.volume, 1e-6);
    }

    void solidConeMassAndCentre()
    {
        CNoseCone nose;
        makeNose(nose, 0, 0, 100, 40);
        nose.setDensity(1000);
        recalculate(nose);
        // The cone holds 4.18879e-5 m³. At 1000 kg/m³ this is 0.0418879 kg, and the second factor
        // of 1000 turns it into the 41.89 g that calcMass() gives.
        const double volumeM3 = M_PI * 0.02 * 0.02 * 0.1 / 3;
        QVERIFY_RELATIVE(nose.calcMass(), volumeM3 * 1000 * 1000, 1e-9);
        // The centroid of a solid cone lies three quarters of the way from tip to base, 75 of 100
        // mm.
        QVERIFY_RELATIVE(nose.calcCG(), 75.0, 1e-9);
        // Side surface of the cone: π R s with the slant s; the last slice's side is not counted.
        QVERIFY_RELATIVE(nose.wettedSurface(), M_PI * 0.02 * std::hypot(0.02, 0.1), 3e-3);
        QCOMPARE(nose.paintedSurface(), nose.wettedSurface());
        // Radii of gyration of a solid cone: axial √(3R²/10), transverse √(3R²/20 + 3L²/80).
        QVERIFY_RELATIVE(nose.axialGyrationRadius(), std::sqrt(0.3) * 0.02, 0.01);
        QVERIFY_RELATIVE(nose.transverseGyrationRadius(), std::sqrt(3 * 0.0004 / 20 + 3 * 0.01 / 80), 0.01);
        // The weighing has cleared the flag, so another call would do nothing until it is set
        // again.
        QVERIFY(!nose.recalculate());
    }

    void massIsComputedOnlyWhileRecalculateIsSet()
    {
        CNoseCone nose;
        makeNose(nose, 0, 0, 100, 40);
        nose.setDensity(1000);
        // The mass is a marker. A cone of this size weighs about 41.9 g, so a value of 5
        // afterwards proves that nothing was computed.
        nose.setCalcMass(5);
        nose.calculateMass(false);
        QCOMPARE(nose.calcMass(), 5.0);
    }

    void piecesOfTheNose_data()
    {
        QTest::addColumn<int>("construction");
        QTest::addColumn<double>("wall");
        QTest::addColumn<double>("extension");
        QTest::addColumn<double>("shoulderOD");
        QTest::addColumn<double>("shoulderLen");
        QTest::addColumn<double>("coreDia");
        QTest::addColumn<double>("coreLen");
        QTest::newRow("solid with extension and shoulder") << 0 << 0.0 << 10.0 << 38.0 << 30.0 << 0.0 << 0.0;
        QTest::newRow("solid with a core") << 0 << 0.0 << 10.0 << 38.0 << 30.0 << 8.0 << 50.0;
        QTest::newRow("a core longer than nose and shoulder") << 0 << 0.0 << 0.0 << 38.0 << 30.0 << 8.0 << 200.0;
        // A solid nose has to ignore its wall thickness; the expected pieces for this row do not
        // use it.
        QTest::newRow("solid with a stray wall thickness") << 0 << 2.0 << 10.0 << 38.0 << 30.0 << 0.0 << 0.0;
        // The reverse case: the core is set but plays no part in a hollow nose.
        QTest::newRow("hollow") << 1 << 2.0 << 10.0 << 38.0 << 30.0 << 8.0 << 50.0;
        // With no wall the outer and inner solids cancel exactly, so the expected volume is a true
        // 0 and the test takes its early exit.
        QTest::newRow("hollow without a wall") << 1 << 0.0 << 10.0 << 38.0 << 30.0 << 0.0 << 0.0;
    }
    void piecesOfTheNose()
    {
        QFETCH(int, construction);
        QFETCH(double, wall);
        QFETCH(double, extension);
        QFETCH(double, shoulderOD);
        QFETCH(double, shoulderLen);
        QFETCH(double, coreDia);
        QFETCH(double, coreLen);
        const double L = 100;
        const double D = 40;
        CNoseCone nose;
        makeNose(nose, 0, 0, L, D);
        nose.setConstructionType(construction);
        nose.setWallThickness(wall);
        nose.setBaseExtensionLen(extension);
        nose.setShoulderOD(shoulderOD);
        nose.setShoulderLen(shoulderLen);
        nose.setCoreDia(coreDia);
        nose.setCoreLen(coreLen);
        nose.setDensity(1000);
        recalculate(nose);

        // Volumes (mm³) and centroids (mm from the tip) of the pieces, from the usual solids; at
        // 1000 kg/m³ a cubic millimetre weighs a milligram.
        double volume = 0;
        double moment = 0;
        // Adds a solid with its centroid; a negative volume takes material away. Afterwards moment
        // / volume is the centre of gravity of the whole.
        const auto piece = [&](double v, double c) {
            volume += v;
            moment += v * c;
        };
        const auto disk = [](double d, double l) { return M_PI * d * d / 4 * l; };
        const bool hollow = construction != 0;
        const double R = D / 2;
        if (!hollow) {
            piece(M_PI * R * R * L / 3, 0.75 * L);
        } else if (wall > 0) {
            // A conical shell whose wall is measured across the surface: the inner cone is the outer
            // one moved back along the axis by wall / sin(half angle).
            const double shift = wall * std::hypot(R, L) / R;
            // With a wall of 2, R = 20 and L = 100 the shift is 2 × 101.98 / 20 = 10.20 mm, which
            // leaves an inner cone 89.80 mm long. Its base radius shrinks in the same ratio as its
            // length, hence the squared lengths in its volume.
            const double innerLen = L - shift;
            piece(M_PI * R * R * L / 3, 0.75 * L);
            piece(-M_PI * R * R * innerLen * innerLen / (L * L) * innerLen / 3, shift + 0.75 * innerLen);
        }
        if (hollow) {
            piece(disk(D, extension) - disk(D - 2 * wall, extension), L + extension / 2);
            // The shoulder is a tube closed at its rear by a disk as thick as the wall. A 30 mm
            // shoulder with a 2 mm wall splits into 28 mm of tube and 2 mm of disk, so the end is
            // not counted twice.
            const double tube = shoulderLen - wall;
            piece(disk(shoulderOD, tube) - disk(shoulderOD - 2 * wall, tube), L + extension + tube / 2);
            piece(disk(shoulderOD, wall), L + extension + shoulderLen - wall / 2);
        } else {
            piece(disk(D, extension), L + extension / 2);
            piece(disk(shoulderOD, shoulderLen), L + extension + shoulderLen / 2);
            // The core is bored from the rear end of the shoulder forwards. For a length of 50 in
            // the second row its centroid is at 100 + 10 + 30 - 25 = 115 mm.
            piece(-disk(coreDia, coreLen), L + extension + shoulderLen - coreLen / 2);
        }
        QVERIFY_RELATIVE(nose.calcMass(), volume * 1e-3, 2e-3);
        // Without volume there is no centroid to compare with: moment / volume would be 0 / 0.
        if (volume == 0) {
            QCOMPARE(nose.calcCG(), 0.0);
            QCOMPARE(nose.transverseGyrationRadius(), 0.0);
            return;
        }
        QVERIFY_RELATIVE(nose.calcCG(), moment / volume, 2e-3);
        QVERIFY(std::isfinite(nose.transverseGyrationRadius()));
        QVERIFY(std::isfinite(nose.axialGyrationRadius()));
    }

    void anEditedNoseWeighsAsANewOne_data()
    {
        // Each dimension of a solid von Karman nose with extension, shoulder and core, written
        // through its element (as the design editor and the reader do) to a new value.
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("value");
        QTest::newRow("Len") << QByteArray("Len") << QStringLiteral("130");
        QTest::newRow("BaseDia") << QByteArray("BaseDia") << QStringLiteral("44");
        QTest::newRow("ShapeCode") << QByteArray("ShapeCode") << QStringLiteral("0");
        QTest::newRow("ShapeParameter") << QByteArray("ShapeParameter") << QStringLiteral("0.5");
        // The nose already has a wall of 2 mm, which starts to count once this edit makes it
        // hollow.
        QTest::newRow("ConstructionType") << QByteArray("ConstructionType") << QStringLiteral("1");
        QTest::newRow("ShoulderLen") << QByteArray("ShoulderLen") << QStringLiteral("25");
        QTest::newRow("ShoulderOD") << QByteArray("ShoulderOD") << QStringLiteral("36");
        QTest::newRow("BaseExtensionLen") << QByteArray("BaseExtensionLen") << QStringLiteral("4");
        QTest::newRow("CoreDia") << QByteArray("CoreDia") << QStringLiteral("10");
        QTest::newRow("CoreLen") << QByteArray("CoreLen") << QStringLiteral("12");
        QTest::newRow("WallThickness of a hollow nose") << QByteArray("WallThickness") << QStringLiteral("3");
    }
    void anEditedNoseWeighsAsANewOne()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, value);
        // The nose is hollow only for the WallThickness row, because a solid one ignores its wall
        // and the edit would change nothing.
        const auto build = [&element](CNoseCone &nose) {
            makeNose(nose, 6, 0, 120, 40);
            nose.setBaseExtensionLen(10);
            nose.setShoulderOD(38);
            nose.setShoulderLen(30);
            nose.setCoreDia(8);
            nose.setCoreLen(20);
            nose.setWallThickness(2);
            nose.setConstructionType(element == "WallThickness" ? 1 : 0);
            nose.setDensity(1000);
        };
        // Weighed before the edit, then again after it.
        CNoseCone edited;
        build(edited);
        recalculate(edited);
        const double massBefore = edited.calcMass();
        const double transverseBefore = edited.transverseGyrationRadius();
        // Any result from zero upwards counts as an accepted write.
        QVERIFY(edited.setElementTextByName(element, value) >= 0);
        // The flag is set by hand again, so the test is not about the flag but about values kept
        // from the first weighing: whatever depends on the edited dimension has to be worked out
        // anew.
        recalculate(edited);
        // Weighed once, with the edit made before.
        CNoseCone made;
        build(made);
        QVERIFY(made.setElementTextByName(element, value) >= 0);
        recalculate(made);
        // Guards the test itself. If the edit had no effect, the comparisons below would hold even
        // with stale values.
        QVERIFY(made.calcMass() != massBefore || made.transverseGyrationRadius() != transverseBefore);
        QCOMPARE(edited.calcMass(), made.calcMass());
        QCOMPARE(edited.calcCG(), made.calcCG());
        QCOMPARE(edited.wettedSurface(), made.wettedSurface());
        QCOMPARE(edited.transverseGyrationRadius(), made.transverseGyrationRadius());
        QCOMPARE(edited.axialGyrationRadius(), made.axialGyrationRadius());
    }

    void radiiOfGyrationAskedForAfterAWeighingWithoutThem()
    {
        CNoseCone nose;
        makeNose(nose, 1, 0, 100, 40);
        nose.setDensity(1000);
        nose.setRecalculate(true);
        // Mass is computed but the gyration radii are left out and stay at 0. The next weighing,
        // with the same dimensions, must not take the finished mass as a reason to skip them.
        nose.calculateMass(false);
        QCOMPARE(nose.transverseGyrationRadius(), 0.0);
        recalculate(nose);
        CNoseCone made;
        makeNose(made, 1, 0, 100, 40);
        made.setDensity(1000);
        recalculate(made);
        QVERIFY(made.transverseGyrationRadius() > 0);
        QCOMPARE(nose.transverseGyrationRadius(), made.transverseGyrationRadius());
        QCOMPARE(nose.axialGyrationRadius(), made.axialGyrationRadius());
    }

    void gyrationOfANoseWithShoulderIsTakenAboutItsOwnCentre()
    {
        // A cone of R 20 and L 100 with a 40 mm shoulder cylinder of diameter 38 behind it.
        CNoseCone nose;
        makeNose(nose, 0, 0, 100, 40);
        nose.setShoulderOD(38);
        nose.setShoulderLen(40);
        nose.setDensity(1000);
        recalculate(nose);
        const double R = 0.02;
        const double L = 0.1;
        const double r = 0.019;
        const double l = 0.04;
        const double coneV = M_PI * R * R * L / 3;
        const double cylV = M_PI * r * r * l;
        const double coneC = 0.75 * L;
        const double cylC = L + l / 2;
        // The centre is the volume-weighted mean of both centroids, 75 and 120 mm, about 98.4 mm
        // from the tip. One density for both pieces lets volumes stand in for masses.
        const double cg = (coneV * coneC + cylV * cylC) / (coneV + cylV);
        QVERIFY_RELATIVE(nose.calcCG(kM), cg, 1e-9);
        // Each piece brings its own squared radius of gyration plus the squared distance from its
        // centroid to the common centre, by the parallel axis theorem. Leaving out the distances
        // would make the result too small.
        const double transverse = coneV * (3 * R * R / 20 + 3 * L * L / 80 + std::pow(cg - coneC, 2))
            + cylV * ((3 * r * r + l * l) / 12 + std::pow(cg - cylC, 2));
        // The axial sum needs no such distances, since both pieces share the axis of the nose.
        const double axial = coneV * 0.3 * R * R + cylV * r * r / 2;
        QVERIFY_RELATIVE(nose.transverseGyrationRadius(), std::sqrt(transverse / (coneV + cylV)), 0.01);
        QVERIFY_RELATIVE(nose.axialGyrationRadius(), std::sqrt(axial / (coneV + cylV)), 0.01);
    }

    void aNoseOfZeroSizeHasNoMassCentreOrGyration()
    {
        CNoseCone nose;
        nose.setDensity(1000);
        recalculate(nose);
        QCOMPARE(nose.calcMass(), 0.0);
        QCOMPARE(nose.calcCG(), 0.0);
        QCOMPARE(nose.transverseGyrationRadius(), 0.0);
        QCOMPARE(nose.axialGyrationRadius(), 0.0);
        double centroid = 1;
        double area = 1;
        nose.lateralArea(centroid, area, kMm);
        QCOMPARE(centroid, 0.0);
        QCOMPARE(area, 0.0);
        double xn = 1;
        double cna = 1;
        nose.barrowmanCP(xn, cna, kMm);
        // The base area is 0 too, so L - V/A can't be evaluated and the centre of pressure is
        // expected at 0. The lift slope stays at 2, as the default shape is a known one.
        QCOMPARE(xn, 0.0);
        QCOMPARE(cna, 2.0);
    }

    void barrowmanCentreOfPressure_data() { addShapeRows(); }
    void barrowmanCentreOfPressure()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        const double L = 150;
        const double D = 50;
        // A station other than 0 shows that the centre of pressure is measured from the rocket's
        // origin and not from the nose's own tip.
        const double station = 30;
        CNoseCone nose;
        makeNose(nose, shape, parameter, L, D);
        nose.setStation(station);
        double xn = 0;
        double cna = 0;
        nose.barrowmanCP(xn, cna, kMm);
        double expected = 0;
        if (shape == 0) {
            // The factor is the rounded 0.666, not 2/3. For L = 150 that is 99.9 instead of 100
            // mm, and the tolerance of 1e-6 tells them apart.
            expected = 0.666 * L;
        } else if (shape == 2) {
            expected = 0.5 * L;
        } else {
            // The volume rule: XN = L − V / A_base.
            const auto body = revolution::solid(
                [&](double x) { return noseref::profile(shape, D / 2, L, parameter, x); }, L, 200000);
            // For the elliptical nose the volume is two thirds of the base area times L, so XN =
            // 150 - 100 = 50 mm, or 80 mm with the station.
            expected = L - body.volume / (M_PI * D * D / 4);
        }
        // Closed-form volumes for shapes 0-3, 1000 frustum slices for the others.
        const double tolerance = shape <= 3 ? 1e-6 : 1e-3;
        QCOMPARE(cna, 2.0);
        QVERIFY_RELATIVE(xn, station + expected, tolerance);
        QCOMPARE(nose.barrowmanCNa(), 2.0);
        // The stored value is in metres whatever unit the call asked for, hence the division by
        // 1000. The call above has to come first, as it fills the value in.
        QVERIFY_RELATIVE(nose.barrowmanXN(), (station + expected) / 1000, tolerance);

        // The own method reports the Barrowman values.
        double ownXn = 0;
        double ownCna = 0;
        nose.orvexCP(ownXn, ownCna, 0.7, LengthUnit::Centimeter);
        QVERIFY_RELATIVE(ownXn, (station + expected) / 10, tolerance);
        QCOMPARE(ownCna, 2.0);
        QVERIFY_RELATIVE(nose.orvexXN(), (station + expected) / 1000, tolerance);
        QCOMPARE(nose.orvexCNa(), 2.0);
    }

    void tangentOgiveCentreOfPressureMatchesThePublishedValue()
    {
        // Barrowman's tangent ogive at L/D 8: XN = 0.466 L.
        CNoseCone nose;
        makeNose(nose, 1, 0, 320, 40);
        double xn = 0;
        double cna = 0;
        nose.barrowmanCP(xn, cna, kMm);
        // The nose has no station set, so xn / 320 is the fraction of the length directly. The
        // tolerance matches a published value given to three decimals.
        QVERIFY_ABSOLUTE(xn / 320, 0.466, 0.001);
        QCOMPARE(cna, 2.0);
    }

    void sideProfileArea_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("lenMm");
        QTest::addColumn<double>("diaMm");
        QTest::addColumn<double>("extensionMm");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("centroid");
        QTest::addColumn<double>("tolerance");
        // Triangle D L / 2 with its centroid at 2L/3.
        QTest::newRow("cone") << 0 << 100.0 << 40.0 << 0.0 << 2000.0 << 200.0 / 3 << 1e-9;
        // Triangle plus the extension's rectangle E D at L + E/2.
        QTest::newRow("cone with extension")
            << 0 << 100.0 << 40.0 << 20.0 << 2800.0 << (2000.0 * 200 / 3 + 800.0 * 110) / 2800 << 1e-9;
        // Half disc πR²/2 with its centroid 4R/(3π) ahead of the base: 0.5756 R from the tip.
        QTest::newRow("hemisphere") << 3 << 20.0 << 40.0 << 0.0 << M_PI * 200 << 20 * (1 - 4 / (3 * M_PI)) << 1e-9;
        // A polygon of about nine steps along an ogive: 2∫r dx and its centroid.
        QTest::newRow("ogive") << 1 << 180.0 << 40.0 << 0.0 << -1.0 << -1.0 << 0.03;
    }
    void sideProfileArea()
    {
        QFETCH(int, shape);
        QFETCH(double, lenMm);
        QFETCH(double, diaMm);
        QFETCH(double, extensionMm);
        QFETCH(double, area);
        QFETCH(double, centroid);
        QFETCH(double, tolerance);
        // A negative area marks a row without a closed formula. Its area and centroid are then
        // integrated here from the reference profile.
        if (area < 0) {
            double integral = 0;
            double moment = 0;
            const int n = 100000;
            for (int i = 0; i < n; ++i) {
                // Each strip is taken at its middle, which keeps the error of the sum small and
                // avoids both the tip and the base.
                const double x = (i + 0.5) * lenMm / n;
                const double strip = 2 * noseref::profile(shape, diaMm / 2, lenMm, 0, x) * lenMm / n;
                integral += strip;
                moment += strip * x;
            }
            area = integral;
            centroid = moment / integral;
        }
        CNoseCone nose;
        makeNose(nose, shape, 0, lenMm, diaMm);
        // The extension counts towards the side area: 40 × 20 = 800 mm² at 110 mm moves the cone's
        // centroid from 66.7 to 79.05 mm.
        nose.setBaseExtensionLen(extensionMm);
        // The shoulder must not count. At 50 mm long and as wide as the base it would add 2000 mm²
        // to the first row and double its area.
        nose.setShoulderOD(diaMm);
        nose.setShoulderLen(50);
        double actualCentroid = 0;
        double actualArea = 0;
        nose.lateralArea(actualCentroid, actualArea, kMm);
        QVERIFY_RELATIVE(actualArea, area, tolerance);
        QVERIFY_RELATIVE(actualCentroid, centroid, tolerance);
    }

    void aVeryShortNoseHasNoCutoutStep()
    {
        CNoseCone nose;
        makeNose(nose, 1, 0, 4, 10);
        // The extension would bring 10 × 5 = 50 mm² by itself, yet for so short a nose the whole
        // side area is expected to be 0.
        nose.setBaseExtensionLen(5);
        double centroid = 1;
        double area = 1;
        nose.lateralArea(centroid, area, kMm);
        QCOMPARE(area, 0.0);
        QCOMPARE(centroid, 0.0);
    }

    void secantOgiveRadiusIsALengthInMillimetres()
    {
        // The same nose in millimetres and in metres: the ogive radius (150 mm) is converted.
        CNoseCone nose;
        makeNose(nose, 7, 150, 120, 40);
        nose.setDensity(1000);
        recalculate(nose);
        // If the radius stayed at 150 while the other lengths became 0.12 and 0.02 m, the arc
        // would be all but straight and the nose would weigh about as much as a cone. The
        // reference works in millimetres throughout, so its volume times 1e-3 is the mass in
        // grams.
        const auto body = revolution::solid([](double x) { return noseref::secantOgive(20, 120, 150, x); }, 120);
        QVERIFY_RELATIVE(nose.calcMass(), body.volume * 1e-3, 1e-3);
        QVERIFY_RELATIVE(nose.calcCG(), body.cg, 1e-3);
    }
};

ORVEX_TEST(TestNoseConeGeometry)
#include "tst_NoseConeGeometry.moc"
