/*
 * Checks the drag terms that CSimulationAeroServer gives for the single-stage reference design
 * against a second calculation written out here. recompute() takes a Mach number, forms the air
 * speed and Reynolds numbers from it, and returns body, base, fin and lug coefficients on the
 * body's cross-section, which the first test compares term by term. Further tests hold the server
 * to closed formulas, to its own results at other conditions and to the design's drag settings.
 * The tests share one document opened in initTestCase(); the one that alters its rocket switches
 * the build-up on again at its end.
 */
#include "ReferenceDesignFiles.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "model/ReferenceDesigns.h"
#include "simulation/CSimulationAeroServer.h"

#include <QTest>

#include <cmath>

using namespace referencedesigns;

namespace {

// The drag build-up of the one-stage reference design (a conical nose, a tube, three square-edged
// trapezoidal fins and a launch lug, every surface polished) recomputed from its sizes in the
// standard sea-level atmosphere, with unit conversions of its own.
struct Recomputed
{
    double body = 0;
    double base = 0;
    double fins = 0;
    double lugs = 0;
    // Set when the transition length lies between the tip and root chords. It tells a test which
    // fin branch ran and has no part in total().
    bool finSplit = false;
    double total() const { return body + base + fins + lugs; }
};

constexpr double kMmPerFt = 304.8;

double ft(double mm)
{
    return mm / kMmPerFt;
}

// Areas take the square of the length factor: 92903.04 mm² make 1 ft². An area passed through ft()
// would come out 304.8 times too large.
double ft2(double mm2)
{
    return mm2 / (kMmPerFt * kMmPerFt);
}

double circle(double diameter)
{
    return kPi * diameter * diameter / 4;
}

// The standard atmosphere at sea level: 1.225 kg/m³, Sutherland's viscosity at 288.15 K,
// 340.294 m/s; in slug/ft³ (515.378818 kg/m³), lb·s/ft² (47.880259 Pa·s) and ft/s.
struct SeaLevelAir
{
    double density = 1.225 / 515.378818;
    double viscosity = 1.458e-6 * std::pow(288.15, 1.5) / (288.15 + 110.4) / 47.880259;
    // Members are initialised in the order they are declared, so this must stay below density and
    // viscosity. It comes to about 1.57e-4 ft²/s.
    double kinematic = viscosity / density;
    double speedOfSound = 340.294 / 0.3048;
};

// Friction coefficient of a smooth turbulent surface: at a Reynolds number of 1e6 the root is
// 15.16 and the result 0.00435. The root passes through zero near 42, so the argument must stay
// far above that.
double turbulent(double reynolds)
{
    const double root = 1.5024 * std::log(reynolds) - 5.6;
    return 1 / (root * root);
}

// Total over static pressure at the nose of a blunt face, γ = 1.4: isentropic below Mach 1,
// Rayleigh's pitot formula behind a normal shock above.
double stagnationOverStatic(double mach)
{
    const double m2 = mach * mach;
    // Both branches give 1.2^3.5 = 1.893 at Mach 1, so the curve has no step there.
    if (mach <= 1)
        return std::pow(1 + 0.2 * m2, 3.5);
    return std::pow(1.2 * m2, 3.5) * std::pow(2.4 / (2.8 * m2 - 0.4), 2.5);
}

// The square edges of the fins: the blunt-face drag on their frontal area N t S, against the
// body's cross-section; the trailing edge's base drag no more than a vacuum behind it.
double bluntFinEdges(double mach)
{
    using namespace single;
    const double m2 = mach * mach;
    // With γ = 1.4 the dynamic pressure is 0.7 M² times the static one, which turns the pressure
    // rise into a coefficient: (1.893 - 1) / 0.7 = 1.276 at Mach 1. The Mach number must be above
    // zero.
    const double q0OverQ = (stagnationOverStatic(mach) - 1) / (0.7 * m2);
    // kFins.sweep is a length, not an angle. A sweep as long as the span gives 45°, and the
    // squared cosine then halves the leading-edge drag.
    const double sweep = std::atan(kFins.sweep / kFins.span);
    const double leading = 0.85 * q0OverQ * std::pow(std::cos(sweep), 2);
    // The vacuum limit takes over near Mach 1.7: at Mach 2.5 the first expression gives 0.93 and
    // the limit 0.23.
    const double trailing = std::min(0.12 + 0.13 * m2, 1 / (0.7 * m2));
    return kFins.count * kFins.thickness * kFins.span * (leading + trailing) / circle(kBody.od);
}

// Friction is worked out first, without compressibility; the Mach factor then scales the body,
// base, lug and fin friction terms. The drag of the fin edges is added unscaled, since
// bluntFinEdges() depends on the Mach number by itself.
Recomputed recompute(double mach)
{
    using namespace single;
    const SeaLevelAir air;
    // About 8.3e-6 ft. At the speed of sound, the highest v used, 100 ν / v is 1.41e-5 ft, so the
    // assertion below holds and no roughness term is needed in the friction.
    const double roughness = 0.0001 / 12;
    const double D = ft(kBody.od);
    const double L = ft(kNose.len + kBody.len);
    const double reference = ft2(circle(kBody.od));
    // The nose's slices leave out the last thousandth of its length.
    const double noseSide = kPi * 0.999 * kNose.dia / 2 * std::hypot(0.999 * kNose.dia / 2, 0.999 * kNose.len);
    const double wetted = ft2(noseSide + kPi * kBody.od * kBody.len);

    // Two speeds are kept apart: velocity has a floor but no ceiling and feeds the fin edges,
    // while v also stops at the speed of sound and feeds the Reynolds numbers. The floor keeps
    // both above zero at Mach 0.
    const double velocity = std::max(mach * air.speedOfSound, 43.0);
    const double v = std::min(velocity, air.speedOfSound);
    // Smooth everywhere: the roughness stays below 100 ν / v.
    Q_ASSERT(roughness <= 100 * air.kinematic / v);
    const auto reynolds = [&](double length) { return v * length / air.kinematic; };
    // D stays the body diameter even when the lug's length is passed in.
    const auto skin = [&](double length) {
        const double re = reynolds(length);
        return turbulent(re) + 0.0016 * (length / D) / std::pow(re, 0.4);
    };
    // Distance behind a leading edge at which the Reynolds number reaches 1e5. It depends on the
    // speed but not on the chord, and shrinks as 1 / v.
    const double transition = 1e5 * air.kinematic / v;
    const double t = ft(kFins.thickness);
    // The factors of 2 count both faces, so the result goes with the area of one face. A chord
    // longer than the transition gets the mean of both regimes weighted by length; at a Reynolds
    // number of exactly 1e5 the turbulent length is zero and the two returns meet.
    const auto finFriction = [&](double chord) {
        const double tau = t / chord;
        const double re = reynolds(chord);
        const double laminar = 2 * 1.33 / std::sqrt(re) * (1 + tau) + tau * tau;
        if (re <= 1e5)
            return laminar;
        const double turbulentPart = 2 * (turbulent(re) - 310 / re) * (1 + 2 * tau + 60 * std::pow(tau, 4));
        return (turbulentPart * (chord - transition) + transition * laminar) / chord;
    };

    // The factor is 1 up to Mach 0.9, 1.089 at 0.95 and 1.355 at 1. The parabola reaches 1.799 at
    // 1.05, where the exponential starts from 1.80 and then sinks towards 1.27.
    double factor = 1;
    if (mach > 0.9)
        factor = mach < 1.05 ? 1 + 35.5 * (mach - 0.9) * (mach - 0.9) : 1.27 + 0.53 * std::exp(-5.2 * (mach - 1.05));

    Recomputed out;
    const double ratio = D / L;
    const double cb = (1 + 1.5 * std::pow(ratio, 1.5) + 7 * std::pow(ratio, 3)) * skin(L) * 1.02 * wetted / reference;
    out.body = cb * factor;
    // cb is taken before the Mach factor, so the factor enters the base term once and not again
    // under the root.
    out.base = 0.029 / std::sqrt(cb) * factor;

    const double root = ft(kFins.root);
    const double tip = ft(kFins.tip);
    const double span = ft(kFins.span);
    const double mean = (root + tip) / 2;
    double friction = finFriction(mean);
    out.finSplit = tip <= transition && transition <= root;
    if (out.finSplit) {
        // The chord shrinks evenly from root to tip, so this is the distance from the root at
        // which it equals the transition length. The panel inside it is part turbulent, the one
        // outside wholly laminar, and their coefficients are averaged by area.
        const double split = (root - transition) * span / (root - tip);
        const double innerArea = split * (root + transition) / 2;
        const double outerArea = (span - split) * (transition + tip) / 2;
        friction = (finFriction((root + transition) / 2) * innerArea + finFriction((transition + tip) / 2) * outerArea)
            / (innerArea + outerArea);
    }
    // The first product carries the root chord inwards to the body's axis, half a diameter deep,
    // so friction is charged on more than the exposed trapezoid.
    const double planform = ft2(0.5 * kBody.od * kFins.root + (kFins.root + kFins.tip) / 2 * kFins.span);
    out.fins = friction * kFins.count * planform / reference * factor + bluntFinEdges(velocity / air.speedOfSound);

    // Inner and outer walls plus one ring-shaped end; the same ring serves as the frontal area
    // below.
    const double lugWetted = ft2(kPi * kLug.len * (kLug.od + kLug.id) + circle(kLug.od) - circle(kLug.id));
    const double lugFront = ft2(circle(kLug.od) - circle(kLug.id));
    out.lugs = (lugWetted * skin(ft(kLug.len)) + 1.2 * lugFront) / reference * factor;
    return out;
}

} // namespace

class TestReferenceDesignDrag : public QObject
{
    Q_OBJECT

    std::unique_ptr<SeaLevelDefaults> m_defaults;
    // Declared after m_defaults and therefore destroyed before it, the order cleanupTestCase()
    // also keeps.
    std::unique_ptr<COrvexDoc> m_document;

private slots:
    void initTestCase()
    {
        // The defaults are in place before the design is read. If the check of the document fails
        // here, QtTest runs none of the tests, so they can use the pointer unchecked.
        m_defaults = std::make_unique<SeaLevelDefaults>();
        m_document = openReferenceDesign(QStringLiteral("single_stage_three_fins.rkt"));
        QVERIFY(m_document);
    }

    void cleanupTestCase()
    {
        m_document.reset();
        m_defaults.reset();
    }

    // The rows reach the split fin (0.1), the unsplit one (0.5), the parabola of the Mach factor
    // (0.95) and its exponential (1.5). They stay below Mach 2, beyond which the base term follows
    // another law than recompute() has.
    void buildUpAtSeaLevel_data()
    {
        QTest::addColumn<double>("mach");
        QTest::newRow("0.1") << 0.1;
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("0.95") << 0.95;
        QTest::newRow("1.5") << 1.5;
    }
    void buildUpAtSeaLevel()
    {
        QFETCH(double, mach);
        const Recomputed expected = recompute(mach);
        CSimulationAeroServer server;
        server.setRocket(&m_document->rocket());
        server.setConditions(mach, 0);
        // The atmospheres agree to a few parts in a million (the barometer of 760 mm Hg, the
        // viscosity law in its two unit forms).
        QVERIFY_RELATIVE(server.bodyDragTerm(), expected.body, 2e-5);
        QVERIFY_RELATIVE(server.baseDragTerm(), expected.base, 2e-5);
        QVERIFY_RELATIVE(server.finDragTerm(), expected.fins, 2e-5);
        QVERIFY_RELATIVE(server.lugDragTerm(), expected.lugs, 2e-5);
        QVERIFY_RELATIVE(server.currentDragCoefficient(), expected.total(), 2e-5);
        QCOMPARE(server.dragTerm(4), server.currentDragCoefficient());
        // A plausibility band for the recomputation itself, since the comparisons above would also
        // pass if both sides shared an error.
        if (mach < 1)
            QVERIFY2(expected.total() > 0.3 && expected.total() < 0.8, qPrintable(QString::number(expected.total())));
    }

    void finsSplitWhereTheFlowTurnsTurbulent()
    {
        // At Mach 0.1 the flow turns turbulent 43 mm behind the leading edge, between the tip and
        // root chords; at Mach 0.5 before the tip.
        QVERIFY(recompute(0.1).finSplit);
        QVERIFY(!recompute(0.5).finSplit);
    }

    void slowFlightIsRaisedToTheLeastVelocity()
    {
        CSimulationAeroServer server;
        server.setRocket(&m_document->rocket());
        // 13.1064 m/s is 43 ft/s.
        server.setVelocity(13.1064);
        const double atLeast = server.currentDragCoefficient();
        server.setVelocity(1);
        QVERIFY_RELATIVE(server.currentDragCoefficient(), atLeast, 1e-12);
        server.setVelocity(0);
        QVERIFY_RELATIVE(server.currentDragCoefficient(), atLeast, 1e-12);
    }

    void supersonicFrictionStaysAtTheSpeedOfSound()
    {
        CSimulationAeroServer server;
        server.setRocket(&m_document->rocket());
        server.setConditions(1.0, 0);
        // 1.355 is the Mach factor at Mach 1, 1 + 35.5 * 0.1². Dividing it out leaves plain
        // friction, which must come back unchanged at Mach 2.5.
        const double bodyAtSound = server.bodyDragTerm() / 1.355;
        // The blunt fin edges take no Mach factor.
        const double finsAtSound = (server.finDragTerm() - bluntFinEdges(1.0)) / 1.355;
        server.setConditions(2.5, 0);
        // 1.45 is 2.5 - 1.05, which brings the factor down to about 1.2703.
        const double factor = 1.27 + 0.53 * std::exp(-5.2 * 1.45);
        QVERIFY_RELATIVE(server.bodyDragTerm() / factor, bodyAtSound, 1e-12);
        QVERIFY_RELATIVE((server.finDragTerm() - bluntFinEdges(2.5)) / factor, finsAtSound, 1e-9);
        // Above Mach 2 the base of a conical-nosed body falls off as 2 / (0.391 M²).
        const double cb = bodyAtSound;
        QVERIFY_RELATIVE(server.baseDragTerm(), 0.029 / std::sqrt(cb) * 2 / (0.391 * 6.25), 1e-12);
    }

    void angleAddsCrossFlowWithoutAStep()
    {
        CSimulationAeroServer server;
        server.setRocket(&m_document->rocket());
        server.setConditions(0.5, 0);
        const double body = server.bodyDragTerm();
        // The cross-flow term is of the order of 1e-27 here, so a visible change would mean a jump
        // between two formulas.
        server.setConditions(0.5, 1e-9);
        QVERIFY_RELATIVE(server.bodyDragTerm(), body, 1e-12);
        // The added term is 1.1 sin³(0.3), about 0.0284. At Mach 0.5 the Mach factor is 1, so the
        // base term can be checked from the body term directly.
        server.setConditions(0.5, 0.3);
        QVERIFY_RELATIVE(server.bodyDragTerm(), body + 1.1 * std::pow(std::sin(0.3), 3), 1e-12);
        // The base term follows the larger body term.
        QVERIFY_RELATIVE(server.baseDragTerm(), 0.029 / std::sqrt(server.bodyDragTerm()), 1e-12);
    }

    void fixedCoefficientOfTheDesign()
    {
        CRocket &rocket = m_document->rocket();
        CSimulationAeroServer server;
        server.setRocket(&rocket);
        server.setConditions(0.5, 0.2);
        const double buildUp = server.currentDragCoefficient();
        const double body = server.bodyDragTerm();

        rocket.setProCalculateCD(false);
        rocket.setCalculateCD(false);
        rocket.setFixedCd(0.62);
        server.setConditions(0.5, 0);
        QCOMPARE(server.currentDragCoefficient(), 0.62);
        QCOMPARE(server.bodyDragTerm(), 0.0);
        // The fixed coefficient still takes the Mach factor: 0.62 becomes 0.8401 at Mach 1.
        server.setConditions(1.0, 0);
        QVERIFY_RELATIVE(server.currentDragCoefficient(), 0.62 * 1.355, 1e-12);

        // CalculateCD asks for the build-up, but the terms are not kept.
        rocket.setCalculateCD(true);
        server.setConditions(0.5, 0.2);
        QVERIFY_RELATIVE(server.currentDragCoefficient(), buildUp, 1e-12);
        QCOMPARE(server.finDragTerm(), 0.0);

        // The breakdown fills the terms whatever the design asks.
        rocket.setCalculateCD(false);
        server.setDragBreakdown(true);
        // The preceding call already had Mach 0.5 and angle 0.2, so the detour through 0.6 makes
        // the return a real change of conditions.
        server.setConditions(0.6, 0.2);
        server.setConditions(0.5, 0.2);
        QVERIFY_RELATIVE(server.currentDragCoefficient(), buildUp, 1e-12);
        QVERIFY_RELATIVE(server.bodyDragTerm(), body, 1e-12);

        // The rocket belongs to the shared document, and the table test below needs the build-up
        // and its terms.
        rocket.setProCalculateCD(true);
        rocket.setCalculateCD(true);
    }

    void dragTablesOverTheMachGrid()
    {
        CSimulationAeroServer server;
        server.setRocket(&m_document->rocket());
        CPolynomialData drag;
        CPolynomialData base;
        // Recognisable values, so that the checks can tell which columns the base table fill
        // leaves alone (7 and 8) and which rows it clears.
        for (int row = 0; row < CPolynomialData::RowCount; ++row)
            base.setRow(row, 1, 1, 7, 8);
        server.fillDragTable(0, &drag);
        server.fillBaseDragTable(0, &base);
        QCOMPARE(drag.count(), 19);
        QCOMPARE(base.count(), 19);
        CSimulationAeroServer single;
        single.setRocket(&m_document->rocket());
        for (int row = 0; row < CPolynomialData::RowCount; ++row) {
            double x = -1;
            double a = -1;
            double b = -1;
            double c = -1;
            drag.row(row, x, a, b, c);
            // Rows past the 19 grid points must be zero, including those of base that were filled
            // with 1, 1, 7 and 8 beforehand.
            if (row >= 19) {
                QCOMPARE(x + a + b + c, 0.0);
                base.row(row, x, a, b, c);
                QCOMPARE(x + a + b + c, 0.0);
                continue;
            }
            single.setConditions(x, 0);
            QCOMPARE(x, server.machGrid()[row]);
            QVERIFY_RELATIVE(a, single.currentDragCoefficient(), 1e-12);
            QCOMPARE(b, 2.0);
            QCOMPARE(c, 2.0);
            base.row(row, x, a, b, c);
            QCOMPARE(x, server.machGrid()[row]);
            QVERIFY_RELATIVE(a, single.baseDragTerm(), 1e-12);
            QCOMPARE(b, 7.0);
            QCOMPARE(c, 8.0);
        }
    }

    void stackLengthAndCentreOfGravity()
    {
        using namespace single;
        CSimulationAeroServer server;
        server.setRocket(&m_document->rocket());
        QVERIFY_RELATIVE(server.currentStackLength(LengthUnit::Millimeter), kNose.len + kBody.len, 1e-8);
        QCOMPARE(server.stackCG(LengthUnit::Millimeter), m_document->rocket().calculatedCG(1));
    }

    void designWithoutABodyHasNoDrag()
    {
        // Declared before the server so that it outlives the pointer handed over below.
        CRocket empty;
        CSimulationAeroServer server;
        // Has to be announced before the call that warns; QtTest fails the test if the message
        // does not arrive.
        QTest::ignoreMessage(QtWarningMsg, "Drag model: no air or no reference area; the drag coefficient is 0.");
        server.setRocket(&empty);
        server.setConditions(0.5, 0.1);
        server.setConditions(0.6, 0.1);
        QCOMPARE(server.currentDragCoefficient(), 0.0);
        QCOMPARE(server.baseDragTerm(), 0.0);
    }
};

ORVEX_TEST(TestReferenceDesignDrag)
#include "tst_ReferenceDesignDrag.moc"
