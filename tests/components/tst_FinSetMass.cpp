#include "FinDesign.h"
#include "common/NumericCheck.h"
#include "common/Shoelace.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "components/FinAirfoil.h"

#include <QTest>

#include <cmath>

using namespace findesign;

namespace {

constexpr double kMm3ToM3 = 1e-9;

// Fins on a 50 mm tube (radius 25 mm); the rocket is settled.
CFinSet *finsOnTube(CRocket &rocket, CFinSet *fins)
{
    CBodyTube *body = tube(50, 600);
    rocket.stage3Parts() << body;
    fins->setXb(200);
    body->attachedParts() << fins;
    settle(rocket);
    return fins;
}

// The airfoil section of the trapezoidal fins at a chord and thickness.
QVector<QPointF> scaledSection(double location, double chord, double thickness)
{
    QVector<QPointF> section = FinAirfoil::trapezoidSection(location);
    for (QPointF &point : section)
        point = QPointF(point.x() * chord, point.y() * thickness / 0.05);
    return section;
}

} // namespace

class TestFinSetMass : public QObject
{
    Q_OBJECT
private slots:
    void flatTrapezoidalFins_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("massG");
        // Three fins of root chord 100, tip chord 50, span 75, sweep 50 and thickness 3 mm.
        const double area = trapezoidArea(100, 50, 75);
        const double slab = 3 * area * kMm3ToM3;
        QTest::newRow("square, balsa") << 0 << 0 << 160.0 << 3 * slab * 160 * 1000;
        // Two rounded edges take (1 - pi/4) t^2 / 2 each per unit of span.
        const double rounded = (3 * area - (1 - M_PI / 4) * 9 * 75) * kMm3ToM3;
        QVERIFY_RELATIVE(rounded, slab - 0.2146 * 9 * 75 * kMm3ToM3, 1e-5);
        QTest::newRow("rounded, plywood") << 1 << 0 << 630.0 << 3 * rounded * 630 * 1000;
        // A sheet of 0.05 g/cm2 weighs the planform area of every fin.
        QTest::newRow("sheet") << 0 << 1 << 0.05 << 3 * area / 100 * 0.05;
        QTest::newRow("no density") << 0 << 0 << 0.0 << 0.0;
    }
    void flatTrapezoidalFins()
    {
        QFETCH(int, edge);
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(double, massG);
        CRocket rocket;
        CFinSet *fins = trapezoidFins(3, 100, 50, 75, 50, 3);
        fins->setTipShapeCode(edge);
        fins->setDensityType(densityType);
        fins->setDensity(density);
        finsOnTube(rocket, fins);
        QVERIFY_RELATIVE(fins->calcMass(), massG, 2e-4);
        if (massG == 0)
            QCOMPARE(fins->calcMass(), 0.0);
        // The set's centre is the planform's centroid, R above the axis.
        QVERIFY_RELATIVE(fins->calcCG(), trapezoidCentroidX(100, 50, 50), 1e-12);
        QCOMPARE(fins->singleFinCentroidX(), fins->calcCG());
        QVERIFY_RELATIVE(fins->singleFinCentroidY(), 25 + trapezoidCentroidY(100, 50, 75), 1e-12);
        const double area = trapezoidArea(100, 50, 75);
        QVERIFY_RELATIVE(fins->singleFinArea(), area, 1e-12);
        QCOMPARE(fins->effectiveSpan(), 75.0);
        QVERIFY_RELATIVE(fins->aspectRatio(), 75.0 * 75 / area, 1e-12);
        QVERIFY_RELATIVE(fins->midChordLen(), std::hypot(75, 25), 1e-12);
        QVERIFY_RELATIVE(fins->wettedSurface(), 2 * area * 1e-6, 1e-12);
        QVERIFY_RELATIVE(fins->paintedSurface(), 3 * 2 * area * 1e-6, 1e-12);
        QCOMPARE(fins->xMin(), 0.0);
        QCOMPARE(fins->xMax(), 100.0);
        QCOMPARE(fins->yMin(), 25.0);
        QCOMPARE(fins->yMax(), 100.0);
        // The rocket weighs the set at its station.
        QVERIFY_RELATIVE(rocket.calculatedMass(1), rocket.stage3Parts()[0]->calcMass() + fins->calcMass(), 1e-12);
    }

    void airfoilSectionTable()
    {
        const QVector<QPointF> section = FinAirfoil::trapezoidSection(0.35);
        QCOMPARE(section.size(), 35);
        QCOMPARE(section[11], QPointF(0.35, 0.025));
        QCOMPARE(section[17], QPointF(1, 0));
        // The lower surface mirrors the upper one back to the leading edge.
        for (int i = 18; i < 35; ++i)
            QCOMPARE(section[i], QPointF(section[34 - i].x(), -section[34 - i].y()));
        // Moved to half chord, the thickest point lies there; the ends stay.
        const QVector<QPointF> moved = FinAirfoil::trapezoidSection(0.5);
        QCOMPARE(moved[11], QPointF(0.5, 0.025));
        QCOMPARE(moved[0], QPointF(0, 0));
        QCOMPARE(moved[17], QPointF(1, 0));
        QCOMPARE(moved[23], QPointF(0.5, -0.025));
        // The section's area from its upper surface equals the whole polygon's.
        QVERIFY_RELATIVE(FinAirfoil::sectionArea(section, 80, 4), shoelace(scaledSection(0.35, 80, 4)), 1e-12);
        QVERIFY_RELATIVE(FinAirfoil::sectionArea(moved, 80, 4), shoelace(scaledSection(0.5, 80, 4)), 1e-12);
    }

    void airfoilRectangularFins_data()
    {
        QTest::addColumn<double>("location");
        QTest::addColumn<double>("sectionLocation");
        QTest::newRow("thickest at 0.35") << 0.35 << 0.35;
        QTest::newRow("thickest at half chord") << 0.5 << 0.5;
        // Outside the valid range the section keeps its thickest point at a quarter chord.
        QTest::newRow("out of range") << 0.6 << 0.25;
    }
    void airfoilRectangularFins()
    {
        QFETCH(double, location);
        QFETCH(double, sectionLocation);
        CRocket rocket;
        CFinSet *fins = trapezoidFins(4, 80, 80, 50, 0, 4);
        fins->setTipShapeCode(2);
        fins->setUseConstThickness(1);
        fins->setLocMaxThick(location);
        fins->setDensity(600);
        finsOnTube(rocket, fins);
        QPointF sectionCentroid;
        const double sectionArea = shoelace(scaledSection(sectionLocation, 80, 4), &sectionCentroid);
        // A prism of the section along the span; its centre lies over the section's centroid.
        QVERIFY_RELATIVE(fins->calcMass(), 4 * sectionArea * 50 * kMm3ToM3 * 600 * 1000, 1e-9);
        QVERIFY_RELATIVE(fins->calcCG(), sectionCentroid.x(), 1e-9);
        QCOMPARE(fins->locMaxThick(), location);
    }

    void airfoilTaperedFins()
    {
        // Chord and thickness both fall from the root to the tip, so the section of chord c has the
        // area A1 c^2 t / Cr (A1 that of chord 1 and thickness 1). The fin is cut into 100 slices
        // of a 100th of the span, each as thick as the section at its root end, f = j / 100 of the
        // span out: c_j = Cr - (Cr - Ct) f. A new fin set is thickest at a quarter chord.
        CRocket rocket;
        CFinSet *fins = trapezoidFins(3, 100, 50, 75, 50, 4);
        fins->setTipShapeCode(2);
        fins->setDensity(1000);
        finsOnTube(rocket, fins);
        QCOMPARE(fins->locMaxThick(), 0.25);
        const double unitSection = shoelace(scaledSection(0.25, 1, 1));
        double volume = 0;
        for (int j = 0; j < 100; ++j) {
            const double chord = 100 - 50 * j / 100.0;
            volume += unitSection * chord * chord * 4 / 100 * 75 / 100;
        }
        // The mean of c_j² is 5870.875 mm², 0.64 % above the integral's (Cr² + Cr Ct + Ct²) / 3.
        QVERIFY_RELATIVE(volume, unitSection * 4 / 100 * 75 * 5870.875, 1e-12);
        QVERIFY_RELATIVE(fins->calcMass(), 3 * volume * kMm3ToM3 * 1000 * 1000, 1e-12);
    }

    void ellipticalFinsWithRoundedEdges()
    {
        // A slab of the ellipse less (1 - pi/4) t^2 / 2 per unit of the half perimeter (Ramanujan's)
        // for the rounding of both sides.
        const double Cr = 80;
        const double S = 60;
        const double t = 3;
        const double a = Cr / 2;
        const double rim = M_PI / 2 * (3 * (a + S) - std::sqrt((3 * a + S) * (a + 3 * S)));
        const double volume = t * M_PI * Cr * S / 4 - (1 - M_PI / 4) * t * t / 2 * rim;
        CRocket rocket;
        CFinSet *fins = trapezoidFins(1, Cr, 0, S, 0, t);
        fins->setShapeCode(1);
        fins->setTipShapeCode(1);
        fins->setDensity(1000);
        finsOnTube(rocket, fins);
        QVERIFY_RELATIVE(fins->calcMass(), volume * kMm3ToM3 * 1000 * 1000, 0.005);
        QCOMPARE(fins->midChordLen(), 60.0);
    }

    void ellipticalAirfoilFins()
    {
        const QVector<QPointF> &half = FinAirfoil::ellipticalHalfSection();
        QCOMPARE(half.size(), 47);
        QCOMPARE(half.first(), QPointF(0.003, 0.003));
        QCOMPARE(half[17], QPointF(0.35, 0.025));
        QCOMPARE(half.last(), QPointF(0.995, 0.0001));
        // Of constant thickness: the section's thickness (twice the half-section, closed at both
        // ends) times the span of the ellipse over the chord, 2 S sqrt(f (1 - f)), integrated.
        const double Cr = 80;
        const double S = 60;
        const double t = 3;
        QVector<QPointF> closed = half;
        closed.prepend(QPointF(0, 0));
        closed.append(QPointF(1, 0));
        const int steps = 20000;
        double volume = 0;
        for (int k = 0; k < steps; ++k) {
            const double f = (k + 0.5) / steps;
            int j = 0;
            while (closed[j + 1].x() < f)
                ++j;
            const double z = closed[j].y()
                + (closed[j + 1].y() - closed[j].y()) * (f - closed[j].x()) / (closed[j + 1].x() - closed[j].x());
            volume += 2 * z * t / 0.05 * 2 * S * std::sqrt(f * (1 - f)) * Cr / steps;
        }
        CRocket rocket;
        CFinSet *fins = trapezoidFins(2, Cr, 0, S, 0, t);
        fins->setShapeCode(1);
        fins->setTipShapeCode(2);
        fins->setUseConstThickness(1);
        fins->setDensity(1000);
        finsOnTube(rocket, fins);
        QVERIFY_RELATIVE(fins->calcMass(), 2 * volume * kMm3ToM3 * 1000 * 1000, 0.01);
        // Thinning to a tenth at the tip averages 0.55 of the root's thickness.
        const double constantMass = fins->calcMass();
        fins->setUseConstThickness(0);
        fins->setRecalculate(true);
        fins->calculateMass(false);
        QVERIFY_RELATIVE(fins->calcMass(), 0.55 * constantMass, 1e-12);
        // No chordwise shift of the centre for the elliptical planform.
        QVERIFY_ABSOLUTE(fins->calcCG(), 40, 1e-3);
    }

    void cant_data()
    {
        QTest::addColumn<double>("cantDegrees");
        QTest::addColumn<double>("share");
        // The centre moves towards the pivot by |cos(cant)|.
        QTest::newRow("none") << 0.0 << 1.0;
        QTest::newRow("60 degrees") << 60.0 << 0.5;
        QTest::newRow("90 degrees") << 90.0 << 0.0;
    }
    void cant()
    {
        QFETCH(double, cantDegrees);
        QFETCH(double, share);
        CRocket rocket;
        CFinSet *fins = trapezoidFins(4, 100, 50, 75, 50, 3);
        fins->setDensity(160);
        fins->setCantAngle(cantDegrees, AngleUnit::Degree);
        fins->setCantPivotPoint(30);
        finsOnTube(rocket, fins);
        const double centroid = trapezoidCentroidX(100, 50, 50);
        // The degree converts with the program's 0.017453293 rad.
        QVERIFY_ABSOLUTE(fins->calcCG(), 30 + share * (centroid - 30), 1e-5);
    }

    void tabs_data()
    {
        QTest::addColumn<double>("depth");
        QTest::addColumn<double>("tabArea");
        QTest::newRow("a tab of 40 by 10") << 10.0 << 400.0;
        QTest::newRow("a tab without depth") << 0.0 << 0.0;
    }
    void tabs()
    {
        QFETCH(double, depth);
        QFETCH(double, tabArea);
        CRocket rocket;
        CFinSet *fins = trapezoidFins(3, 100, 50, 75, 50, 3);
        fins->setDensity(160);
        fins->setTabOffset(10);
        fins->setTabLength(40);
        fins->setTabDepth(depth);
        finsOnTube(rocket, fins);
        const double area = trapezoidArea(100, 50, 75);
        QVERIFY_RELATIVE(fins->calcMass(), 3 * 3 * (area + tabArea) * kMm3ToM3 * 160 * 1000, 1e-12);
        // The tab's centroid lies at (30, 20): 10 + 40/2 along, 25 - 10/2 from the axis.
        const double x = (area * trapezoidCentroidX(100, 50, 50) + tabArea * 30) / (area + tabArea);
        const double y = (area * (25 + trapezoidCentroidY(100, 50, 75)) + tabArea * 20) / (area + tabArea);
        QVERIFY_RELATIVE(fins->calcCG(), x, 1e-12);
        QVERIFY_RELATIVE(fins->singleFinCentroidY(), y, 1e-12);
        // The surfaces are the planform's.
        QVERIFY_RELATIVE(fins->wettedSurface(), 2 * area * 1e-6, 1e-12);
    }

    void radiiOfGyration()
    {
        // A rectangular fin of 80 by 50 mm: its polar radius about the centroid is
        // sqrt((80^2 + 50^2) / 12), and about an axis along the chord 50 / sqrt(12).
        CRocket rocket;
        CFinSet *fins = trapezoidFins(4, 80, 80, 50, 0, 3);
        fins->setDensity(160);
        finsOnTube(rocket, fins);
        QVERIFY_RELATIVE(fins->transverseGyrationRadius(), std::sqrt((80.0 * 80 + 50 * 50) / 12) / 1000, 1e-9);
        QVERIFY_RELATIVE(fins->axialGyrationRadius(), 50 / std::sqrt(12.0) / 1000, 1e-9);
    }

    void missingSizes_data()
    {
        QTest::addColumn<double>("rootChord");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasArea");
        QTest::newRow("no root chord") << 0.0 << 3.0 << 3 << false;
        QTest::newRow("no thickness") << 100.0 << 0.0 << 3 << true;
        QTest::newRow("no fins") << 100.0 << 3.0 << 0 << true;
    }
    void missingSizes()
    {
        QFETCH(double, rootChord);
        QFETCH(double, thickness);
        QFETCH(int, count);
        QFETCH(bool, hasArea);
        CRocket rocket;
        CFinSet *fins = trapezoidFins(count, rootChord, 50, 75, 50, thickness);
        fins->setDensity(160);
        finsOnTube(rocket, fins);
        QCOMPARE(fins->calcMass(), 0.0);
        const double area = hasArea ? trapezoidArea(100, 50, 75) : 0;
        QCOMPARE(fins->paintedSurface(), count * 2 * area * 1e-6);
        QCOMPARE(fins->singleFinArea(), area);
        QCOMPARE(fins->wettedSurface(), 2 * area * 1e-6);
        QCOMPARE(fins->outline().isEmpty(), !hasArea);
        QCOMPARE(fins->effectiveSpan(), hasArea ? 75.0 : 0.0);
        for (double value : {fins->calcCG(), fins->aspectRatio(), fins->transverseGyrationRadius(),
                             fins->axialGyrationRadius(), rocket.calculatedCG(1), rocket.orvexXN(1),
                             rocket.orvexCNa(1), rocket.barrowmanXN(1)})
            QVERIFY(std::isfinite(value));
    }

    void aPartNotMarkedKeepsItsValues()
    {
        CRocket rocket;
        CFinSet *fins = finsOnTube(rocket, trapezoidFins(3, 100, 50, 75, 50, 3));
        fins->setDensity(160);
        const double area = fins->singleFinArea();
        fins->setCalcMass(12);
        fins->setRootChord(10);
        QVERIFY(!fins->calculateMass(false));
        QCOMPARE(fins->calcMass(), 12.0);
        QCOMPARE(fins->singleFinArea(), area);
        fins->setRecalculate(true);
        QVERIFY(fins->calculateMass(false));
        QVERIFY(!fins->recalculate());
        QVERIFY(fins->singleFinArea() < area);
    }
};

ORVEX_TEST(TestFinSetMass)
#include "tst_FinSetMass.moc"
