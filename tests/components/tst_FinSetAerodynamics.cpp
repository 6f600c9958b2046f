#include "FinDesign.h"
#include "common/BarrowmanReference.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "foundation/NumericHelpers.h"

#include <QTest>

#include <cmath>

using namespace findesign;

namespace {

// Barrowman's fin equations for N trapezoidal fins of root chord Cr, tip chord Ct, span S and
// sweep Xs (leading edge) on a body of radius R, against the reference diameter d; the fin's
// centre of pressure from its root leading edge.
struct Barrowman
{
    double cna;
    double xf;

    Barrowman(int N, double Cr, double Ct, double S, double Xs, double R, double d, double interferenceShare = 1)
    {
        const barrowman::Trapezoid fin{Cr, Ct, S, Xs};
        cna = barrowman::interference(R, S, interferenceShare)
            * barrowman::finsCNa(N, fin, barrowman::midChordLength(fin), d);
        xf = barrowman::finXN(fin);
    }
};

// A 50 mm tube of 600 mm carrying the fins at 500 mm: reference diameter 50 mm, body radius 25 mm.
CFinSet *finsAt500(CRocket &rocket, CFinSet *fins)
{
    CBodyTube *body = tube(50, 600);
    rocket.stage3Parts() << body;
    fins->setXb(500);
    body->attachedParts() << fins;
    settle(rocket);
    return fins;
}

} // namespace

class TestFinSetAerodynamics : public QObject
{
    Q_OBJECT
private slots:
    void barrowmanTrapezoidalFins_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("interferenceShare");
        QTest::newRow("four fins") << 4 << 1.0;
        QTest::newRow("three fins") << 3 << 1.0;
        // Six fins halve the interference of the body.
        QTest::newRow("six fins") << 6 << 0.5;
        QTest::newRow("seven fins") << 7 << 1.0;
        QTest::newRow("no fins") << 0 << 1.0;
    }
    void barrowmanTrapezoidalFins()
    {
        QFETCH(int, count);
        QFETCH(double, interferenceShare);
        CRocket rocket;
        CFinSet *fins = finsAt500(rocket, trapezoidFins(count, 100, 50, 75, 50, 3));
        double xn = 0;
        double cna = 0;
        fins->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        const Barrowman expected(count, 100, 50, 75, 50, 25, 50, interferenceShare);
        QVERIFY_RELATIVE(cna, expected.cna, 1e-12);
        QVERIFY_RELATIVE(xn, 500 + expected.xf, 1e-12);
        if (count == 4) {
            // The worked example: CNa 18.345 at 541.67 mm.
            QVERIFY_ABSOLUTE(cna, 18.345, 5e-4);
            QVERIFY_ABSOLUTE(xn, 541.667, 5e-4);
        }
        QCOMPARE(fins->barrowmanCNa(), cna);
        QVERIFY_RELATIVE(fins->barrowmanXN(), xn / 1000, 1e-12);
        // In another unit the position scales and the slope stays (the unit table's inch is
        // 25.4 mm to 7 digits).
        double xnInches = 0;
        double cnaInches = 0;
        fins->barrowmanCP(xnInches, cnaInches, LengthUnit::Inch);
        QVERIFY_RELATIVE(xnInches, xn / 25.4, 1e-7);
        QVERIFY_RELATIVE(cnaInches, cna, 1e-12);
    }

    void barrowmanEllipticalFins_data()
    {
        QTest::addColumn<double>("sweep");
        QTest::newRow("unswept") << 0.0;
        QTest::newRow("swept") << 40.0;
    }
    void barrowmanEllipticalFins()
    {
        QFETCH(double, sweep);
        CRocket rocket;
        CFinSet *fins = trapezoidFins(4, 80, 0, 60, sweep, 3);
        fins->setShapeCode(1);
        finsAt500(rocket, fins);
        double xn = 0;
        double cna = 0;
        fins->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        // The quarter chord of an ellipse's mean aerodynamic chord lies 0.2878 root chords behind
        // the leading edge, whatever the sweep.
        QVERIFY_ABSOLUTE(xn - 500, 0.2878 * 80, 0.001 * 80);
        // Barrowman's slope with the mid-chord line as long as the span and Cr + Ct replaced by the
        // ellipse's mean chord times two, pi Cr / 2.
        const double finsAlone = 4 * 4 * std::pow(60.0 / 50, 2)
            / (1 + std::sqrt(1 + std::pow(2 * 60 / (M_PI * 80 / 2), 2)));
        QVERIFY_RELATIVE(cna, (1 + 25.0 / 85) * finsAlone, 1e-3);
    }

    void barrowmanWithoutSizesGivesNothing_data()
    {
        QTest::addColumn<double>("rootChord");
        QTest::addColumn<double>("tubeOD");
        QTest::newRow("no root chord") << 0.0 << 50.0;
        QTest::newRow("no reference diameter") << 100.0 << 0.0;
    }
    void barrowmanWithoutSizesGivesNothing()
    {
        QFETCH(double, rootChord);
        QFETCH(double, tubeOD);
        CRocket rocket;
        CBodyTube *body = tube(tubeOD, 600);
        rocket.stage3Parts() << body;
        CFinSet *fins = trapezoidFins(4, rootChord, 50, 75, 50, 3, 500);
        body->attachedParts() << fins;
        settle(rocket);
        fins->setBarrowmanCNa(9);
        fins->setBarrowmanXN(9);
        double xn = 1;
        double cna = 1;
        fins->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        QCOMPARE(xn, 0.0);
        QCOMPARE(cna, 0.0);
        QCOMPARE(fins->barrowmanCNa(), 0.0);
        QCOMPARE(fins->barrowmanXN(), 0.0);
    }

    void ownMethodSlope_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("three fins") << 3;
        QTest::newRow("four fins") << 4;
        // Six fins and more halve the interference term.
        QTest::newRow("six fins") << 6;
        QTest::newRow("seven fins") << 7;
    }
    void ownMethodSlope()
    {
        QFETCH(int, count);
        CRocket rocket;
        CFinSet *fins = finsAt500(rocket, trapezoidFins(count, 100, 50, 75, 50, 3));
        double xn = 0;
        double cna = 0;
        fins->orvexCP(xn, cna, QzanConst::halfPi, LengthUnit::Millimeter);
        const double oneFin = barrowman::ownMethodFinCNa(count, {100, 50, 75, 50}, 25, 50);
        QVERIFY_RELATIVE(fins->orvexCNaPerFin(), oneFin, 1e-12);
        double weights = 0;
        for (int i = 0; i < count; ++i)
            weights += std::fabs(std::sin(QzanConst::halfPi - i * 2 * M_PI / count));
        QVERIFY_RELATIVE(cna, weights * oneFin, 1e-9);
        // The fin set's position is Barrowman's.
        QVERIFY_RELATIVE(xn, 500 + Barrowman(count, 100, 50, 75, 50, 25, 50).xf, 1e-12);
        QVERIFY_RELATIVE(fins->orvexXN(), xn / 1000, 1e-12);
        QCOMPARE(fins->orvexCNa(), cna);
        QCOMPARE(fins->taperRatio(), 0.5);
        // The centre of one fin's area from the axis: R + s (Cr + 2 Ct) / (3 (Cr + Ct)).
        QVERIFY_RELATIVE(fins->orvexRadialXNPerFin(), 25 + 75 * 200 / 450.0, 1e-12);
    }

    void ownMethodWeighsEachFinByItsRollAngle_data()
    {
        QTest::addColumn<double>("rollAngle");
        QTest::addColumn<double>("weights");
        // Fins at 0, 90, 180 and 270 degrees.
        QTest::newRow("plane through the second fin") << QzanConst::halfPi << 2.0;
        QTest::newRow("plane through the first fin") << 0.0 << 2.0;
        QTest::newRow("between the fins") << QzanConst::quarterPi << 4 * std::sqrt(0.5);
    }
    void ownMethodWeighsEachFinByItsRollAngle()
    {
        QFETCH(double, rollAngle);
        QFETCH(double, weights);
        CRocket rocket;
        CFinSet *fins = finsAt500(rocket, trapezoidFins(4, 100, 50, 75, 50, 3));
        double xn = 0;
        double cna = 0;
        fins->orvexCP(xn, cna, rollAngle, LengthUnit::Millimeter);
        QVERIFY_RELATIVE(cna, weights * fins->orvexCNaPerFin(), 1e-6);
        // The set turned by a quarter turn gives the same.
        fins->setRadialAngle(QzanConst::halfPi);
        double turned = 0;
        fins->orvexCP(xn, turned, rollAngle + QzanConst::halfPi, LengthUnit::Millimeter);
        QVERIFY_RELATIVE(turned, cna, 1e-9);
    }

    void ownMethodWithoutFinsOrArea()
    {
        CRocket rocket;
        CFinSet *none = finsAt500(rocket, trapezoidFins(0, 100, 50, 75, 50, 3));
        double xn = 0;
        double cna = 1;
        none->orvexCP(xn, cna, 0, LengthUnit::Millimeter);
        QCOMPARE(cna, 0.0);

        // A fin set whose area stays 0 returns zeros and keeps what it stored.
        CRocket other;
        CFinSet *flat = finsAt500(other, trapezoidFins(4, 0, 50, 75, 50, 3));
        flat->setOrvexCNa(5);
        flat->setOrvexXN(0.4);
        xn = 1;
        cna = 1;
        flat->orvexCP(xn, cna, 0, LengthUnit::Millimeter);
        QCOMPARE(xn, 0.0);
        QCOMPARE(cna, 0.0);
        QCOMPARE(flat->orvexCNa(), 5.0);
        QCOMPARE(flat->orvexXN(), 0.4);
    }

    void ownMethodComputesAMissingArea()
    {
        // A fin set read from a file has no area yet: the own method computes it first.
        CRocket rocket;
        CBodyTube *body = tube(50, 600);
        rocket.stage3Parts() << body;
        CFinSet *fins = trapezoidFins(4, 100, 50, 75, 50, 3, 500);
        body->attachedParts() << fins;
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Stations);
        QCOMPARE(fins->singleFinArea(), 0.0);
        double xn = 0;
        double cna = 0;
        fins->orvexCP(xn, cna, QzanConst::halfPi, LengthUnit::Millimeter);
        QCOMPARE(fins->singleFinArea(), trapezoidArea(100, 50, 75));
        QVERIFY_RELATIVE(cna, 2 * barrowman::ownMethodFinCNa(4, {100, 50, 75, 50}, 25, 50), 1e-9);
    }

    void sideProfileCountsTwoFins()
    {
        CRocket rocket;
        CFinSet *fins = finsAt500(rocket, trapezoidFins(3, 100, 50, 75, 50, 3));
        double centroid = 0;
        double area = 0;
        fins->lateralArea(centroid, area, LengthUnit::Inch);
        QCOMPARE(area, 2 * trapezoidArea(100, 50, 75));
        QVERIFY_RELATIVE(centroid, trapezoidCentroidX(100, 50, 50), 1e-12);

        CRocket other;
        CFinSet *flat = finsAt500(other, trapezoidFins(3, 0, 50, 75, 50, 3));
        flat->lateralArea(centroid, area, LengthUnit::Millimeter);
        QCOMPARE(area, 0.0);
        QCOMPARE(centroid, 0.0);
    }

    void theRocketSumsItsFinSets()
    {
        // The tube adds nothing: the rocket's Barrowman values are the fins' own.
        CRocket rocket;
        CFinSet *fins = finsAt500(rocket, trapezoidFins(4, 100, 50, 75, 50, 3));
        rocket.setCpCalcFlags(CPMethod::Barrowman);
        rocket.setRecalculate(true);
        const Barrowman expected(4, 100, 50, 75, 50, 25, 50);
        QVERIFY_RELATIVE(rocket.barrowmanCNa(1), expected.cna, 1e-12);
        QVERIFY_RELATIVE(rocket.barrowmanXN(1), 500 + expected.xf, 1e-12);
        QVERIFY(rocket.barrowmanApplicable());
        fins->setFinCount(5);
        QVERIFY(!rocket.barrowmanApplicable());
    }
};

ORVEX_TEST(TestFinSetAerodynamics)
#include "tst_FinSetAerodynamics.moc"
