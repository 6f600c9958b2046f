/*
 * Checks the drag formulas of DragBuildUp one at a time, from Reynolds number and skin friction
 * through body, base and fin drag to ring tails and launch lugs. Expected values come from
 * textbook laws written out again here, from tables, or from a numerical integral, so the code is
 * not measured against itself. The friction tests share unitAir, whose round numbers let the flow
 * regime be worked out by hand. Tolerances are tight where both sides use the same constants and
 * looser where the constants are rounded differently.
 */
#include "common/TestMain.h"
#include "common/NumericCheck.h"
#include "foundation/NumericHelpers.h"
#include "simulation/DragBuildUp.h"
#include "simulation/StageDragData.h"

#include <QTest>

#include <cmath>

using namespace DragBuildUp;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Air in which a run of L feet at v ft/s has the Reynolds number v L 10^6 and whose admissible
// roughness is 10^-4 / v ft: ρ 1, μ = ν 10^-6.
Air unitAir()
{
    Air air;
    air.densitySlugFt3 = 1;
    air.viscositySlugFtS = 1e-6;
    // Has to stay equal to viscosity over density, 1e-6 / 1, or formulas using one viscosity would
    // disagree with those using the other.
    air.kinematicViscosityFt2S = 1e-6;
    air.speedOfSoundFtS = 1116.45;
    return air;
}

// The textbook flat-plate laws.
double blasius(double reynolds)
{
    return 1.328 / std::sqrt(reynolds);
}

double schlichtingTurbulent(double reynolds)
{
    // At Re 100,000 the root is 3.46 · 5 - 5.6 = 11.7 and the friction 1 / 136.89 = 0.0073.
    const double root = 3.46 * std::log10(reynolds) - 5.6;
    return 1 / (root * root);
}

double roughPlate(double roughness, double length)
{
    // Depends on the ratio of roughness to length alone, not on speed. Ten times the roughness
    // gives 10^0.2, about 1.58 times the friction.
    return 0.032 * std::pow(roughness / length, 0.2);
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. The names and
// types in QFETCH must match the columns added there.
class TestDragBuildUp : public QObject
{
    Q_OBJECT
private slots:
    void reynoldsNumberIsDensityVelocityLengthOverViscosity()
    {
        // Sea-level standard air: 0.0023769 slug/ft³, 3.7372e-7 lb·s/ft².
        Air air;
        air.densitySlugFt3 = 0.0023769;
        air.viscositySlugFtS = 3.7372e-7;
        // 0.0023769 · 200 / 3.7372e-7 is about 1.272 million.
        QVERIFY_RELATIVE(reynoldsNumberAt(air, 100, 2), 0.0023769 * 200 / 3.7372e-7, 1e-15);
        // The run over which that number is reached is the length again.
        QVERIFY_RELATIVE(lengthForReynoldsNumber(air, reynoldsNumberAt(air, 100, 2), 100), 2.0, 1e-14);
        // No run or no velocity: 0.001, never 0.
        QCOMPARE(reynoldsNumberAt(air, 0, 2), 0.001);
        // The small floor keeps later divisions by the Reynolds number finite. The inverse has no
        // such floor: without velocity no length reaches the number, so it gives infinity.
        QCOMPARE(reynoldsNumberAt(air, 100, 0), 0.001);
        QVERIFY(std::isinf(lengthForReynoldsNumber(air, 1e5, 0)));
    }

    void admissibleRoughnessIsAHundredViscousLengths()
    {
        const Air air = unitAir();
        // 100 · 1e-6 / 50 = 2e-6 ft. At rest the quotient has no value, and a million feet stands
        // in for it, so that any real finish counts as smooth.
        QVERIFY_RELATIVE(admissibleRoughness(air, 50), 100 * 1e-6 / 50, 1e-15);
        QCOMPARE(admissibleRoughness(air, 0), 1000000.0);
    }

    void roughnessOfTheFinishes_data()
    {
        QTest::addColumn<int>("finish");
        QTest::addColumn<double>("inches");
        QTest::newRow("polished") << 0 << 0.0001;
        QTest::newRow("gloss paint") << 1 << 0.0005;
        QTest::newRow("matt") << 2 << 0.001;
        QTest::newRow("unfinished") << 3 << 0.008;
        // A finish code outside the list falls back to the roughest value, the one for unfinished
        // surfaces.
        QTest::newRow("unknown") << -1 << 0.008;
    }
    void roughnessOfTheFinishes()
    {
        QFETCH(int, finish);
        QFETCH(double, inches);
        // The table is in inches and the result in feet: polished, 0.0001 / 12, is the 8.333e-6 ft
        // used in the body friction test.
        QVERIFY_RELATIVE(surfaceRoughness(finish), inches / 12, 1e-15);
    }

    void flatPlateFrictionAtChosenReynoldsNumbers_data()
    {
        QTest::addColumn<double>("reynolds");
        QTest::newRow("1e4") << 1e4;
        QTest::newRow("1e5") << 1e5;
        QTest::newRow("1e6") << 1e6;
        QTest::newRow("1e7") << 1e7;
        QTest::newRow("5e7") << 5e7;
    }
    void flatPlateFrictionAtChosenReynoldsNumbers()
    {
        QFETCH(double, reynolds);
        const Air air = unitAir();
        // Undoes Re = v L 10^6 at 100 ft/s: Re 1e4 needs 0.0001 ft and Re 5e7 needs 0.5 ft.
        const double lengthFt = reynolds / 1e6 / 100;
        // 1.33 in place of Blasius' 1.328; 1.5024 ln in place of 3.46 log10 (3.4594).
        QVERIFY_RELATIVE(laminarFriction(air, 100, lengthFt), blasius(reynolds), 2e-3);
        QVERIFY_RELATIVE(turbulentFriction(reynolds), schlichtingTurbulent(reynolds), 1e-3);
        for (double roughness : {1e-5, 1e-4, 1e-3})
            QVERIFY_RELATIVE(roughSurfaceFriction(lengthFt, roughness), roughPlate(roughness, lengthFt), 1e-12);
    }

    void transitionalFrictionMeetsTheLaminarOneAtTransition()
    {
        // -310 / Re takes off the turbulent friction of the laminar run before Re 100,000.
        const double lost = 1e5 * (schlichtingTurbulent(1e5) - blasius(1e5));
        // 0.007305 - 0.004200 = 0.003106, and times 100,000 that is 310.6, which the formula
        // rounds to 310.
        QVERIFY_ABSOLUTE(lost, 310.0, 2.0);
        QVERIFY_RELATIVE(transitionalFriction(1e5), blasius(1e5), 1e-2);
        // At Re 3 million the deduction is still about 3 % of the turbulent friction, so a
        // tolerance of 0.1 % would show it missing.
        QVERIFY_RELATIVE(transitionalFriction(3e6), schlichtingTurbulent(3e6) - 310 / 3e6, 1e-3);
    }

    void skinFrictionOfTheBody()
    {
        const Air air = unitAir();
        // 1.5 ft at 200 ft/s: Re 3e8 · 1.5 / 1.5 = 3e8; against a diameter of 0.15 ft.
        const double reynolds = 200 * 1.5 * 1e6;
        // The 10 is length over diameter, 1.5 / 0.15. The term comes to about 6.5e-6, or 0.37 % of
        // the smooth friction, so leaving it out would exceed the tolerance below.
        const double correction = 0.0016 * 10 / std::pow(reynolds, 0.4);
        // Smooth below 100 ν / v = 5e-7 ft.
        QVERIFY_RELATIVE(skinFriction(air, 200, 1.5, 4e-7, 0.15), schlichtingTurbulent(reynolds) + correction, 1e-3);
        // This roughness lies above the limit of 5e-7 ft, so the rough-plate law takes over; the
        // length-to-diameter correction is added in both cases.
        QVERIFY_RELATIVE(skinFriction(air, 200, 1.5, 8.333e-6, 0.15), roughPlate(8.333e-6, 1.5) + correction, 1e-12);
    }

    void finFrictionOfOneChord()
    {
        const Air air = unitAir();
        // Thickness over chord. Roughness 1e-9 ft keeps the fin smooth at both speeds, where the
        // limits are 2.5e-4 and 5e-5 ft; 1e-3 ft is above the limit.
        const double tau = 0.05;
        const double chord = 0.2;
        const double thickness = tau * chord;
        // Hoerner's thickness factor of a turbulent fin: 1 + 2τ + 60τ⁴ = 1.100375 at τ 0.05.
        const double factor = 1.100375;
        // Laminar: 0.2 ft at 0.4 ft/s is Re 80,000.
        const double laminar = 2 * blasius(80000) * (1 + tau) + tau * tau;
        QVERIFY_RELATIVE(finFriction(air, 0.4, chord, thickness, 1e-9), laminar, 2e-3);
        // Transitional: at 2 ft/s (Re 400,000) the first 0.05 ft are laminar.
        const double transition = 1e5 / 2 / 1e6;
        // The laminar part takes its coefficient at the Reynolds number of the whole chord,
        // 400,000, and not at the 100,000 where the laminar run ends.
        const double laminarRun = 2 * 1.33 / std::sqrt(400000) * (1 + tau) + tau * tau;
        const double turbulent = 2 * (schlichtingTurbulent(400000) - 310.0 / 400000) * factor;
        // Weighted by length: 0.15 ft of the 0.2 ft chord count as turbulent and 0.05 ft as
        // laminar, three quarters to one quarter.
        const double expected = (turbulent * (chord - transition) + transition * laminarRun) / chord;
        QVERIFY_RELATIVE(finFriction(air, 2, chord, thickness, 1e-9), expected, 1e-3);
        // Rough: both faces of a rough plate.
        QVERIFY_RELATIVE(finFriction(air, 2, chord, thickness, 1e-3), 2 * roughPlate(1e-3, chord) * factor, 1e-12);
        // A fin without chord returns 0 before the thickness ratio and the weighting can divide by
        // it.
        QCOMPARE(finFriction(air, 2, 0, thickness, 1e-9), 0.0);
    }

    void machFactor_data()
    {
        QTest::addColumn<double>("mach");
        QTest::addColumn<bool>("conical");
        QTest::addColumn<bool>("baseTerm");
        QTest::addColumn<double>("factor");
        QTest::newRow("0.5") << 0.5 << false << false << 1.0;
        // Up to Mach 0.9 the factor is 1, whatever the two flags say.
        QTest::newRow("0.9 conical") << 0.9 << true << true << 1.0;
        QTest::newRow("1.0 conical") << 1.0 << true << false << 1.355;
        QTest::newRow("1.0") << 1.0 << false << false << 1 + 4.88 * std::pow(0.1, 1.1);
        QTest::newRow("1.2") << 1.2 << false << false << 1 + 4.88 * std::pow(0.3, 1.1);
        // The conical exponential counts from Mach 1.05, hence 0.95 at Mach 2; the other one
        // counts from 1.2, hence 1.8 at Mach 3.
        QTest::newRow("2.0 conical") << 2.0 << true << false << 1.27 + 0.53 * std::exp(-5.2 * 0.95);
        QTest::newRow("3.0 conical") << 3.0 << true << false << 1.27 + 0.53 * std::exp(-5.2 * 1.95);
        QTest::newRow("3.0 conical base") << 3.0 << true << true << 2 / (0.391 * 9);
        QTest::newRow("3.0") << 3.0 << false << false << 2 + 0.3 * std::exp(-5.75 * 1.8);
        QTest::newRow("3.0 base") << 3.0 << false << true << 2 / (0.25 * 9);
        // The base formula would give 2 / (0.25 · 4) = 2 here and the exponential gives 2.0030, so
        // the row shows that the base formula takes over only above Mach 2.
        QTest::newRow("2.0 base keeps the exponential") << 2.0 << false << true << 2 + 0.3 * std::exp(-5.75 * 0.8);
    }
    void machFactor()
    {
        QFETCH(double, mach);
        QFETCH(bool, conical);
        QFETCH(bool, baseTerm);
        QFETCH(double, factor);
        QVERIFY_RELATIVE(machDragFactor(mach, conical, baseTerm), factor, 1e-12);
    }

    void machFactorIsNearlyContinuous()
    {
        // Where the pieces meet they differ by less than 0.2 %.
        QVERIFY_RELATIVE(machDragFactor(1.05 - 1e-9, true, false), machDragFactor(1.05, true, false), 2e-3);
        // At Mach 1.2 the power law gives 1 + 4.88 · 0.3^1.1 = 2.298 and the exponential 2.3, a
        // step of about 0.1 %.
        QVERIFY_RELATIVE(machDragFactor(1.2, false, false), machDragFactor(1.2 + 1e-9, false, false), 2e-3);
    }

    void bodyFormFactorAndCrossFlow()
    {
        // L/D = 10: Hoerner's form factor 1 + 1.5 (0.1)^1.5 + 7 (0.1)³ = 1.054434.
        const double cf = 0.004;
        const double wetted = 2.5;
        const double area = 0.02;
        // Comes to about 0.538: form factor times friction, the factor 1.02, and the wetted area
        // over the reference area, 2.5 / 0.02 = 125.
        const double atZero = 1.054434 * cf * 1.02 * wetted / area;
        QVERIFY_RELATIVE(bodyDrag(cf, 0.15, 1.5, wetted, area, 0), atZero, 1e-6);
        // The cross flow adds 1.1 |sin α|³ and nothing else: no step between 0 and a tiny angle.
        QVERIFY_RELATIVE(bodyDrag(cf, 0.15, 1.5, wetted, area, 1e-9), bodyDrag(cf, 0.15, 1.5, wetted, area, 0), 1e-12);
        // The cube of a negative sine would take drag off; the absolute value makes -0.3 cost the
        // same as 0.3, here 1.1 · 0.0258 = 0.028.
        QVERIFY_RELATIVE(bodyDrag(cf, 0.15, 1.5, wetted, area, -0.3), atZero + 1.1 * std::pow(std::sin(0.3), 3), 1e-6);
        // No length, or no diameter and no reference area, gives 0 instead of a division by zero.
        QCOMPARE(bodyDrag(cf, 0.15, 0, wetted, area, 0), 0.0);
        QCOMPARE(bodyDrag(cf, 0, 1.5, wetted, 0, 0), 0.0);
    }

    // The base drag falls as the body drag grows. With a base of 0.1 on a diameter of 0.15 and a
    // body term of 0.36 it is 0.029 · 0.2963 / 0.6 = 0.0143.
    void baseDragFromTheBodyTerm()
    {
        // Hoerner: 0.029 (db/d)³ / √Cb.
        QVERIFY_RELATIVE(baseDrag(0.1, 0.15, 0.36), 0.029 * std::pow(2.0 / 3, 3) / 0.6, 1e-12);
        // The body term stands under a root in the denominator, so a zero there has to be caught,
        // as does a zero diameter.
        QCOMPARE(baseDrag(0.1, 0.15, 0), 0.0);
        QCOMPARE(baseDrag(0.1, 0, 0.36), 0.0);
    }

    void finEdges_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("coefficient");
        // Square edges have their own term on their frontal area.
        QTest::newRow("square") << 0 << 0.0;
        // Negative, because rounded and airfoiled edges take drag off. The rounded case comes to
        // -0.002 · 0.0025 · 0.36 = -1.8e-6.
        QTest::newRow("rounded") << 1 << -0.002;
        QTest::newRow("airfoil") << 2 << -0.0015;
        QTest::newRow("unknown") << 3 << 0.0;
    }
    void finEdges()
    {
        QFETCH(int, edge);
        QFETCH(double, coefficient);
        // t / c̄ = 0.05, Ct / c̄ = 0.6.
        QVERIFY_ABSOLUTE(finEdgeDrag(edge, 0.01, 0.2, 0.12), coefficient * 0.0025 * 0.36, 1e-15);
        QCOMPARE(finEdgeDrag(edge, 0.01, 0, 0.12), 0.0);
    }

    void squareEdgesOnTheirFrontalArea_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("thicknessMm");
        QTest::addColumn<double>("spanMm");
        QTest::addColumn<double>("sweepDeg");
        QTest::addColumn<double>("mach");
        // The five loops make 2 · 2 · 2 · 2 · 3 = 48 rows, named by their values so that a failure
        // shows its geometry.
        for (int count : {3, 4}) {
            for (double thickness : {1.6, 3.2}) {
                for (double span : {50.0, 120.0}) {
                    for (double sweep : {0.0, 45.0}) {
                        for (double mach : {0.1, 0.3, 0.6}) {
                            QTest::addRow("N%d t%g S%g sweep%g M%g", count, thickness, span, sweep, mach)
                                << count << thickness << span << sweep << mach;
                        }
                    }
                }
            }
        }
    }
    void squareEdgesOnTheirFrontalArea()
    {
        QFETCH(int, count);
        QFETCH(double, thicknessMm);
        QFETCH(double, spanMm);
        QFETCH(double, sweepDeg);
        QFETCH(double, mach);
        const double mmPerFt = 304.8;
        // The expected value is worked out in square millimetres and the call gets feet; the
        // coefficient is a ratio of areas, so the units cancel as long as both areas use the same
        // one.
        const double refAreaMm2 = kPi * 56.6 * 56.6 / 4;
        FinCdData fins;
        fins.edgeShape = 0;
        fins.finCount = count;
        fins.thicknessFt = thicknessMm / mmPerFt;
        fins.semiSpanFt = spanMm / mmPerFt;
        fins.rootChordFt = 100 / mmPerFt;
        fins.tipChordFt = 50 / mmPerFt;
        fins.averageChordFt = 75 / mmPerFt;
        fins.leadingEdgeSweepRad = sweepDeg * kPi / 180;

        // Stagnation over static pressure from the stagnation temperature, γ = 1.4.
        const double gamma = 1.4;
        const double temperatureRatio = 1 + (gamma - 1) / 2 * mach * mach;
        const double pressureRatio = std::pow(temperatureRatio, gamma / (gamma - 1));
        // Dynamic pressure is γ/2 · M² times the static pressure. At Mach 0.6 the pressure ratio
        // is 1.2755, so this gives 0.2755 / 0.252 = 1.093.
        const double q0OverQ = (pressureRatio - 1) / (gamma / 2 * mach * mach);
        const double cosine = std::cos(sweepDeg * kPi / 180);
        // The leading edge feels only the flow normal to it, hence cos² of the sweep; the 0.12 +
        // 0.13 M² of the trailing edge does not change with sweep. Unswept at Mach 0.6 the sum is
        // about 1.096.
        const double perFrontalArea = 0.85 * q0OverQ * cosine * cosine + 0.12 + 0.13 * mach * mach;
        // Three unswept fins of 1.6 by 50 mm have 240 mm² of frontal area, which at Mach 0.6 gives
        // 240 · 1.096 / 2516 = 0.105.
        const double expected = count * thicknessMm * spanMm * perFrontalArea / refAreaMm2;
        QVERIFY_RELATIVE(squareFinEdgesDrag(mach, fins, refAreaMm2 / (mmPerFt * mmPerFt)), expected, 0.005);

        // Rounded and airfoiled fins keep the planform term and have no frontal-area term.
        for (int edge : {1, 2}) {
            fins.edgeShape = edge;
            QCOMPARE(squareFinEdgesDrag(mach, fins, 1.0), 0.0);
        }
    }

    void bluntEdgesBeyondTheSpeedOfSound_data()
    {
        QTest::addColumn<double>("mach");
        QTest::addColumn<double>("pitotRatio");
        QTest::addColumn<double>("trailing");
        // Total pressure behind a normal shock over the static pressure before it (NACA 1135 tables).
        QTest::newRow("1.0") << 1.0 << 1.8929 << 0.25;
        // Still the subsonic formula, 0.4125, since the vacuum limit at this speed is 0.635. At
        // Mach 2 the formula would give 0.64 and the limit of 0.357 applies.
        QTest::newRow("1.5") << 1.5 << 3.4133 << 0.12 + 0.13 * 2.25;
        QTest::newRow("2.0") << 2.0 << 5.6404 << 1 / (0.7 * 4);
        QTest::newRow("3.0") << 3.0 << 12.061 << 1 / (0.7 * 9);
    }
    void bluntEdgesBeyondTheSpeedOfSound()
    {
        QFETCH(double, mach);
        QFETCH(double, pitotRatio);
        QFETCH(double, trailing);
        // Turns the tabulated ratio into a pressure coefficient: at Mach 2 it is 4.6404 / 2.8 =
        // 1.657.
        const double q0OverQ = (pitotRatio - 1) / (0.7 * mach * mach);
        QVERIFY_RELATIVE(stagnationPressureRatio(mach), q0OverQ, 2e-4);
        // The trailing edge's base drag stops at a vacuum behind it, -Cp = 2 / (γ M²).
        QVERIFY_RELATIVE(bluntEdgeDrag(mach, 0), 0.85 * q0OverQ + trailing, 2e-4);
        // Near rest the pressure ratio exceeds 1 by only 7e-9, so the subtraction leaves about
        // eight good digits; the tolerance allows for that.
        QVERIFY_RELATIVE(stagnationPressureRatio(1e-4), 1.0, 1e-7);
    }

    void sweepOfAnEllipticalLeadingEdge_data()
    {
        QTest::addColumn<double>("rootChord");
        QTest::addColumn<double>("span");
        QTest::newRow("tall") << 0.5 << 2.0;
        // Half the chord equals the span here, and the mean of cos² is exactly 2/3, a sweep of
        // about 35.3°. The next row must land beside it without a jump.
        QTest::newRow("circle") << 2.0 << 1.0;
        QTest::newRow("near circle") << 2.0001 << 1.0;
        QTest::newRow("stubby") << 4.0 << 0.5;
    }
    void sweepOfAnEllipticalLeadingEdge()
    {
        QFETCH(double, rootChord);
        QFETCH(double, span);
        // The mean of cos² of the edge x = c/2 (1 - √(1 - (y/S)²)) over the span, by the midpoint rule.
        const int steps = 200000;
        double sum = 0;
        for (int i = 0; i < steps; ++i) {
            // Midpoints stop half a step short of the tip, where the root becomes 0 and the slope
            // infinite.
            const double y = (i + 0.5) / steps * span;
            const double slope = rootChord / 2 * y / (span * span) / std::sqrt(1 - y * y / (span * span));
            // cos² = 1 / (1 + tan²), with the slope of the edge as the tangent.
            sum += 1 / (1 + slope * slope);
        }
        const double cosine = std::cos(ellipticalLeadingEdgeSweep(rootChord, span));
        QVERIFY_RELATIVE(cosine * cosine, sum / steps, 1e-5);
        QCOMPARE(ellipticalLeadingEdgeSweep(rootChord, 0), 0.0);
    }

    void finCant_data()
    {
        QTest::addColumn<double>("cant");
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("drag");
        // The program's π/4, the angle from which the linear branch holds.
        const double quarter = QzanConst::quarterPi;
        QTest::newRow("none") << 0.0 << 0.5 << 0.0;
        // The branches do not meet: at π/4 the linear one gives 0.827 and the quadratic one 1.17.
        // The rows on and just below the angle therefore fix which side it belongs to.
        QTest::newRow("pi/4 is linear") << quarter << 0.5 << 1.17 * std::sin(quarter);
        QTest::newRow("below pi/4 is quadratic") << quarter - 1e-6 << 0.5 << 2 * 1.17 * std::pow(std::sin(quarter - 1e-6), 2);
        QTest::newRow("negative") << -0.1 << 0.5 << 2 * 1.17 * std::pow(std::sin(0.1), 2);
        // With this short span the factor is 2 · (1 - 0.25) = 1.5 instead of 1.17.
        QTest::newRow("stubby fins") << 0.1 << 0.05 << 2 * (2 * (1 - 0.25)) * std::pow(std::sin(0.1), 2);
        // Angles past a right angle are folded back, so π/2 + 0.1 costs the same as 0.1.
        QTest::newRow("beyond pi/2") << M_PI / 2 + 0.1 << 0.5 << 2 * 1.17 * std::pow(std::sin(0.1), 2);
    }
    void finCant()
    {
        QFETCH(double, cant);
        QFETCH(double, span);
        QFETCH(double, drag);
        // An absolute tolerance, because the uncanted row expects 0.
        QVERIFY_ABSOLUTE(finCantDrag(cant, span, 1.0), drag, 1e-9);
    }

    void tubeFins()
    {
        // Comes to about 0.678. The constant 0.101637 does not shrink with the tube, so without a
        // separate case six tubes of no length would still add 0.61.
        QVERIFY_RELATIVE(tubeFinDrag(6, 0.2, 1.5), 6 * (0.64142 * std::pow(0.2 / 1.5, 2) + 0.101637), 1e-15);
        // Tubes of no length, or a stack of no length, add nothing.
        QCOMPARE(tubeFinDrag(6, 0, 1.5), 0.0);
        QCOMPARE(tubeFinDrag(6, 0.2, 0), 0.0);
    }

    void ringTail_data()
    {
        QTest::addColumn<double>("diameterRatio");
        QTest::addColumn<double>("perLength");
        QTest::addColumn<double>("base");
        QTest::newRow("at a row") << 4.08 << 4.95452 << 1.709692;
        // The ratio 2.0 lies 1 / 1.93 of the way between two rows, so both columns are
        // interpolated by that fraction, to about 3.89 and 1.076. Below the first row its values
        // are held, and at 10 both drop to 0.
        QTest::newRow("between rows") << 2.0 << 3.0 + (4.717786 - 3.0) / 1.93 << 1.0 + 0.146967 / 1.93;
        QTest::newRow("below the first row") << 0.5 << 3.0 << 1.0;
        QTest::newRow("at 10") << 10.0 << 0.0 << 0.0;
    }
    void ringTail()
    {
        QFETCH(double, diameterRatio);
        QFETCH(double, perLength);
        QFETCH(double, base);
        const double lengthRatio = 0.1;
        // The ring alone, without supports: at ratio 4.08 it is 0.1 · 4.95452 + 1.709692 = 2.205.
        const double ring = lengthRatio * perLength + base;
        QVERIFY_RELATIVE(ringTailDrag(diameterRatio, lengthRatio, 3, 0.1, 0.15, 0.01, 1, 0.02),
                         ring + 3 * (0.1 * 0.15 / 0.02) * 0.5 * 0.01 / 0.15, 1e-9);
        // The fins' drag is linear in their number.
        const double three = ringTailDrag(diameterRatio, lengthRatio, 3, 0.1, 0.15, 0.01, 0, 0.02) - ring;
        const double six = ringTailDrag(diameterRatio, lengthRatio, 6, 0.1, 0.15, 0.01, 0, 0.02) - ring;
        QVERIFY_RELATIVE(three, 3 * (0.1 * 0.15 / 0.02) * 0.875 * 0.01 / 0.15, 1e-9);
        QVERIFY_RELATIVE(six, 2 * three, 1e-9);
        QVERIFY_RELATIVE(ringTailDrag(diameterRatio, lengthRatio, 3, 0.1, 0.15, 0.01, 2, 0.02) - ring,
                         3 * (0.1 * 0.15 / 0.02) * 0.01, 1e-9);
    }

    void launchLug()
    {
        const Air air = unitAir();
        // Smooth: 0.1 ft at 200 ft/s is Re 2e7.
        const double friction = schlichtingTurbulent(2e7) + 0.0016 * (0.1 / 0.15) / std::pow(2e7, 0.4);
        // The frontal term, 1.2 · 1e-4, makes up about 92 % of the result of 0.0065; friction on
        // the wetted area gives the rest.
        QVERIFY_RELATIVE(launchLugDrag(air, 200, 0.1, 0.004, 1e-4, 1e-7, 0.15, 0.02),
                         (0.004 * friction + 1.2 * 1e-4) / 0.02, 1e-3);
        // A zero reference area returns 0 instead of dividing by it.
        QCOMPARE(launchLugDrag(air, 200, 0.1, 0.004, 1e-4, 1e-7, 0.15, 0), 0.0);
    }
};

ORVEX_TEST(TestDragBuildUp)
#include "tst_DragBuildUp.moc"
