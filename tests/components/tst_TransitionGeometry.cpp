/*
 * Compares what CTransition computes with closed formulas for frustums, tubes and disks: mass,
 * centre of gravity, gyration radii, normal force, side area, diameters and template pages. A test
 * sets the dimensions, calls recalculate() or updates a whole rocket, and then reads the results;
 * diameters and curved outlines need findEquivalentNose() instead. Positions count from the front
 * of the body unless a station is set, so a front shoulder lies at negative positions. Tolerances
 * are wide where the body is summed in slices and narrow where plain cylinders or exact formulas
 * are involved.
 */
#include "TemplateInspection.h"
#include "common/BarrowmanReference.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"
#include "components/CTransition.h"
#include "model/CRocket.h"
#include "svg/QzanGroup.h"

#include <QTest>

#include <cmath>

namespace {

constexpr int kMm = LengthUnit::Millimeter;

// Returns a pointer to the transition it was given, not a new one, so that the call can stand
// directly inside an append.
CTransition *makeConical(CTransition &transition, double front, double rear, double len)
{
    transition.setFrontDia(front);
    transition.setRearDia(rear);
    transition.setLen(len);
    return &transition;
}

// The flag is raised before the mass is calculated, so that the values read afterwards follow the
// dimensions just set.
void recalculate(CRocketPart &part)
{
    part.setRecalculate(true);
    part.calculateMass(true);
}

// Volume of a cylinder from its diameter, not its radius. Millimetres in give mm³ out: diameter 40
// and length 10 make about 12566.
double disk(double d, double l)
{
    return M_PI * d * d / 4 * l;
}

// Volume of a conical frustum of end radii r1 and r2 over h, and its centroid from the r1 end.
double frustum(double r1, double r2, double h)
{
    // For radii 20 and 12.5 over 50 the sum in brackets is 806.25 and the volume about 42215 mm³.
    // Equal radii give a plain cylinder.
    return M_PI * h * (r1 * r1 + r1 * r2 + r2 * r2) / 3;
}
double frustumCentroid(double r1, double r2, double h)
{
    // For the same frustum this is 50 * 1368.75 / 3225, about 21.22: ahead of the middle, as the
    // front end is wider. At least one radius has to be above 0, because the sum is a divisor.
    return h * (r1 * r1 + 2 * r1 * r2 + 3 * r2 * r2) / (4 * (r1 * r1 + r1 * r2 + r2 * r2));
}

// A rocket whose front diameter is that of its nose cone.
struct NosedRocket
{
    CRocket rocket;
    CNoseCone *nose = new CNoseCone;

    // The nose is there to set the rocket's reference diameter. Its length of 100 is a starting
    // value that a test may replace before the stations are computed.
    explicit NosedRocket(double noseDia)
    {
        nose->setBaseDia(noseDia);
        nose->setLen(100);
        rocket.stage3Parts().append(nose);
    }
};

} // namespace

class TestTransitionGeometry : public QObject
{
    Q_OBJECT
private slots:
    void solidConicalTransitionWithShoulders()
    {
        CTransition transition;
        makeConical(transition, 40, 25, 50);
        transition.setFrontShoulderLen(10);
        transition.setFrontShoulderDia(40);
        transition.setRearShoulderLen(10);
        transition.setRearShoulderDia(25);
        transition.setDensity(1000);
        recalculate(transition);
        // Positions from the front of the body: the front shoulder lies ahead of it.
        const double front = disk(40, 10);
        const double body = frustum(20, 12.5, 50);
        const double rear = disk(25, 10);
        const double volume = front + body + rear;
        // The front shoulder's centre is 5 mm ahead of the body and the rear one's 5 mm behind its
        // end at 50. The weighted mean is about 18.48 mm.
        const double cg = (front * -5 + body * frustumCentroid(20, 12.5, 50) + rear * (50 + 5)) / volume;
        // At a density of 1000 kg/m³ one mm³ weighs a thousandth of a gram, hence the factor; the
        // total is about 59.69 g. The tolerance allows for a body summed in slices.
        QVERIFY_RELATIVE(transition.calcMass(), volume * 1e-3, 2e-4);
        QVERIFY_RELATIVE(transition.calcCG(), cg, 2e-4);
        // The body's side: π (r1 + r2) s with the slant s; the last slice's side is not counted.
        QVERIFY_RELATIVE(transition.wettedSurface(), M_PI * (0.02 + 0.0125) * std::hypot(0.0075, 0.05), 2e-3);

        // The mass properties themselves count from the front of the front shoulder.
        double cgFromShoulder = 0;
        double volumeMm3 = 0;
        double surface = 0;
        transition.massProperties(cgFromShoulder, volumeMm3, surface, kMm);
        // The two origins differ by the length of the front shoulder, 10 mm. A test without a
        // front shoulder would not notice a mix-up.
        QVERIFY_RELATIVE(cgFromShoulder, cg + 10, 2e-4);
        QVERIFY_RELATIVE(volumeMm3, volume, 2e-4);
    }

    void aCoreRunsThroughShouldersAndBody()
    {
        CTransition transition;
        makeConical(transition, 40, 25, 50);
        transition.setFrontShoulderLen(10);
        transition.setFrontShoulderDia(40);
        transition.setRearShoulderLen(20);
        transition.setRearShoulderDia(25);
        transition.setCoreDia(6);
        transition.setDensity(1000);
        recalculate(transition);
        // Pairs of volume and centre position. The core is a negative volume running from -10 to
        // 70, the full 10 + 50 + 20 = 80 mm, so its centre is at 30; the rear shoulder's centre is
        // at 50 + 10 = 60.
        const double pieces[][2] = {
            {disk(40, 10), -5}, {frustum(20, 12.5, 50), frustumCentroid(20, 12.5, 50)}, {disk(25, 20), 60},
            {-disk(6, 80), 30}};
        double volume = 0;
        double moment = 0;
        for (const auto &piece : pieces) {
            volume += piece[0];
            // First moment about the body's front; the core's negative volume takes its share away
            // here as well.
            moment += piece[0] * piece[1];
        }
        QVERIFY_RELATIVE(transition.calcMass(), volume * 1e-3, 2e-4);
        QVERIFY_RELATIVE(transition.calcCG(), moment / volume, 2e-4);
    }

    void hollowRearShoulderIsClosedAtItsRearEnd()
    {
        // Without a body only the shoulder counts: a tube of 22 mm closed by a 2 mm cap at its rear.
        CTransition transition;
        // A body length of 0 puts the rear shoulder's front at position 0, so positions in this
        // test count from there.
        makeConical(transition, 40, 25, 0);
        transition.setConstructionType(1);
        transition.setWallThickness(2);
        transition.setRearShoulderLen(24);
        transition.setRearShoulderDia(25);
        transition.setDensity(1000);
        recalculate(transition);
        // The wall of 2 mm is taken off both sides, which leaves a bore of 21. The tube's centre
        // is at 11 and the cap's at 22 + 1 = 23.
        const double tube = disk(25, 22) - disk(21, 22);
        const double cap = disk(25, 2);
        const double volume = tube + cap;
        const double cg = (tube * 11 + cap * 23) / volume;
        // No body slices are involved, so the result has to be exact up to rounding: about 4.161
        // g, centred at 13.83 mm.
        QVERIFY_RELATIVE(transition.calcMass(), volume * 1e-3, 1e-9);
        QVERIFY_RELATIVE(transition.calcCG(), cg, 1e-9);
        // Radii of gyration about that CG (metres): tube and disk about their own centres, moved.
        const double ro = 0.0125;
        const double ri = 0.0105;
        // Inertia of tube and cap about a crosswise axis, each moved to the common centre by the
        // square of its distance. Volumes stay in mm³ while lengths are in metres; that is sound
        // because the sum is divided by the total volume below.
        const double inertia = tube * ((3 * (ro * ro + ri * ri) + 0.022 * 0.022) / 12 + std::pow((cg - 11) / 1000, 2))
            + cap * ((3 * ro * ro + 0.002 * 0.002) / 12 + std::pow((cg - 23) / 1000, 2));
        // Both pieces lie on the long axis, so no shift term is needed here.
        const double axial = tube * (ro * ro + ri * ri) / 2 + cap * ro * ro / 2;
        QVERIFY_RELATIVE(transition.transverseGyrationRadius(), std::sqrt(inertia / volume), 5e-3);
        QVERIFY_RELATIVE(transition.axialGyrationRadius(), std::sqrt(axial / volume), 5e-3);
    }

    // The mirror image of the rear shoulder: the cap sits at the front and the tube's centre is at
    // 2 + 11 = 13 from the shoulder's front. The result is negative, about -14.88, because the
    // whole shoulder lies ahead of the body.
    void hollowFrontShoulderIsClosedAtItsFrontEnd()
    {
        CTransition transition;
        makeConical(transition, 40, 25, 0);
        transition.setConstructionType(1);
        transition.setWallThickness(2);
        transition.setFrontShoulderLen(24);
        transition.setFrontShoulderDia(40);
        transition.setDensity(1000);
        recalculate(transition);
        const double cap = disk(40, 2);
        // The bore is 40 - 2 * 2 = 36.
        const double tube = disk(40, 22) - disk(36, 22);
        const double volume = cap + tube;
        // From the front of the body, 24 mm behind the shoulder's front.
        const double cg = (cap * (1 - 24) + tube * (13 - 24)) / volume;
        QVERIFY_RELATIVE(transition.calcMass(), volume * 1e-3, 1e-9);
        QVERIFY_RELATIVE(transition.calcCG(), cg, 1e-9);
    }

    void barrowmanConicalTransition_data()
    {
        QTest::addColumn<double>("front");
        QTest::addColumn<double>("rear");
        QTest::addColumn<double>("reference");
        // With equal front and reference diameters the slope is 2 * (0.390625 - 1) = -1.21875,
        // centred 23.08 mm behind the front.
        QTest::newRow("boattail") << 40.0 << 25.0 << 40.0;
        // A widening body gives a positive slope: 2 * (2.56 - 1) = 3.12.
        QTest::newRow("shoulder") << 25.0 << 40.0 << 25.0;
        // The reference comes from the nose, not from the transition itself, so dividing by 66²
        // shrinks the slope to about -0.448.
        QTest::newRow("boattail on a wider nose") << 40.0 << 25.0 << 66.0;
        // A front diameter of 0 makes a full cone: slope 2, centred at two thirds of the length.
        QTest::newRow("from a point") << 0.0 << 30.0 << 30.0;
    }
    void barrowmanConicalTransition()
    {
        QFETCH(double, front);
        QFETCH(double, rear);
        QFETCH(double, reference);
        NosedRocket design(reference);
        auto *transition = new CTransition;
        design.rocket.stage3Parts().append(makeConical(*transition, front, rear, 50));
        // No update of the rocket runs in this test, so the link to the rocket and the station are
        // set by hand. Without the rocket there would be no reference diameter.
        transition->setRocket(&design.rocket);
        // A station that is not 0 shows that the centre is reported from the rocket's origin: 320
        // plus the distance behind the transition's front.
        transition->setStation(320);
        recalculate(*transition);
        double xn = 0;
        double cna = 0;
        transition->barrowmanCP(xn, cna, kMm);
        // Barrowman's conical transition: CNa = 2[(d_r/d)² − (d_f/d)²] at
        // X = L/3 [1 + (1 − d_f/d_r) / (1 − (d_f/d_r)²)] behind its front.
        const double expectedCna = barrowman::transitionCNa(front, rear, reference);
        const double expectedX = barrowman::transitionXN(front, rear, 50);
        QVERIFY_RELATIVE(cna, expectedCna, 5e-4);
        QVERIFY_RELATIVE(xn, 320 + expectedX, 1e-4);
        // The stored slope has no unit and must equal the one just returned; the stored position
        // below is in metres, hence the division by 1000.
        QCOMPARE(transition->barrowmanCNa(), cna);
        QVERIFY_RELATIVE(transition->barrowmanXN(), xn / 1000, 1e-12);
        // For a narrowing body the slope is negative and the centre lies ahead of the middle at
        // 25, as the diameter is larger there.
        if (front > rear) {
            QVERIFY(cna < 0);
            QVERIFY(expectedX < 25);
        }
        double ownXn = 0;
        double ownCna = 0;
        // Asked in metres this time, so the position is a thousandth of xn while the slope is
        // unchanged.
        transition->orvexCP(ownXn, ownCna, 1.0, LengthUnit::Meter);
        QVERIFY_RELATIVE(ownXn, xn / 1000, 1e-9);
        QVERIFY_RELATIVE(ownCna, cna, 1e-9);
        QVERIFY_RELATIVE(transition->orvexXN(), xn / 1000, 1e-9);
    }

    // A transition outside a rocket has no reference diameter to divide by. The slope must then be
    // 0 and the position fall back to the part's own station.
    void noReferenceDiameterGivesNoContribution()
    {
        CTransition transition;
        makeConical(transition, 40, 25, 50);
        transition.setStation(100);
        recalculate(transition);
        double xn = 0;
        // Starts at 1 so that a slope left unwritten would fail the check.
        double cna = 1;
        transition.barrowmanCP(xn, cna, kMm);
        QCOMPARE(cna, 0.0);
        QCOMPARE(xn, 100.0);
    }

    void rocketSumsWithARealNoseAndTransition()
    {
        // A cone on a tube of its diameter: only the nose and the boattail carry normal force.
        NosedRocket design(40);
        design.nose->setLen(120);
        auto *transition = new CTransition;
        design.rocket.stage3Parts().append(makeConical(*transition, 40, 25, 50));
        // The nose's length is set before this call, as the stations step places the transition
        // behind it, at 120.
        design.rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Stations | UpdateStep::Recalculate);
        // Marks the rocket itself as well, so that the sums read below are computed from the
        // updated parts.
        design.rocket.setRecalculate(true);
        QCOMPARE(transition->station(), 120.0);
        const double noseX = 0.666 * 120;
        const double transitionCna = barrowman::transitionCNa(40, 25, 40);
        const double transitionX = 120 + barrowman::transitionXN(40, 25, 50);
        // The nose contributes 2 and the transition -1.21875, which leaves 0.78125. Dividing by
        // such a small sum magnifies errors in the centre, which works out at about -18.6 mm,
        // ahead of the nose tip.
        QVERIFY_RELATIVE(design.rocket.barrowmanCNa(1), 2 + transitionCna, 5e-4);
        // The slopes nearly cancel, so the sum's centre is sensitive: 0.3 %.
        QVERIFY_RELATIVE(design.rocket.barrowmanXN(1, kMm),
                         (2 * noseX + transitionCna * transitionX) / (2 + transitionCna), 3e-3);
        // The side profile sums areas in mm²: the nose's triangle and the transition's trapezoid.
        const double noseArea = 40 * 120 / 2.0;
        // Nose and transition contribute 2400 and 1625 mm². Their centroids are at 80, two thirds
        // of the nose's length, and at 120 + 23.08.
        const double transitionArea = (40 + 25) / 2.0 * 50;
        const double transitionCentroid = 120 + 50 * (40 + 2 * 25) / (3.0 * (40 + 25));
        QVERIFY_RELATIVE(design.rocket.cutoutArea(1, kMm), noseArea + transitionArea, 1e-9);
        QVERIFY_RELATIVE(design.rocket.cutoutCPLocation(1, kMm),
                         (noseArea * 80 + transitionArea * transitionCentroid) / (noseArea + transitionArea), 1e-9);
    }

    void sideProfileIsTheTrapezoidWhateverTheShape_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("conical") << 0;
        QTest::newRow("ogive") << 1;
    }
    void sideProfileIsTheTrapezoidWhateverTheShape()
    {
        QFETCH(int, shape);
        CTransition transition;
        makeConical(transition, 40, 25, 50);
        transition.setShapeCode(shape);
        // The shoulder is long enough to show up at once if it were counted: neither the area nor
        // the origin of the centroid may include it.
        transition.setFrontShoulderLen(30);
        transition.setFrontShoulderDia(38);
        double centroid = 0;
        double area = 0;
        transition.lateralArea(centroid, area, LengthUnit::Centimeter);
        // In centimetres the trapezoid has sides 4 and 2.5 over a length of 5, which is 16.25 cm²
        // with its centroid at about 2.31.
        QVERIFY_RELATIVE(area, (4.0 + 2.5) / 2 * 5, 1e-9);
        QVERIFY_RELATIVE(centroid, 5 * (4.0 + 2 * 2.5) / (3 * (4.0 + 2.5)), 1e-9);
    }

    // The core diameter counts for a solid body alone. The hollow row sets a core of 6 too, yet
    // expects 29.5 from the wall thickness.
    void innerAndOuterDiameters_data()
    {
        QTest::addColumn<int>("construction");
        QTest::addColumn<double>("coreDia");
        QTest::addColumn<double>("inner");
        QTest::newRow("solid without core") << 0 << 0.0 << 0.0;
        QTest::newRow("solid with core") << 0 << 6.0 << 6.0;
        // Hollow: 2 (r(x) − t), r(25) = 16.25 mm.
        QTest::newRow("hollow") << 1 << 6.0 << 2 * (16.25 - 1.5);
    }
    void innerAndOuterDiameters()
    {
        QFETCH(int, construction);
        QFETCH(double, coreDia);
        QFETCH(double, inner);
        CTransition transition;
        makeConical(transition, 40, 25, 50);
        transition.setConstructionType(construction);
        transition.setWallThickness(1.5);
        transition.setCoreDia(coreDia);
        // There is no recalculation here, so the profile is prepared by hand before the diameters
        // are asked for; the test stops if that fails.
        QVERIFY(transition.findEquivalentNose());
        QVERIFY_ABSOLUTE(transition.outerDiameterAt(25, kMm), 32.5, 0.002);
        QVERIFY_ABSOLUTE(transition.innerDiameterAt(25, kMm), inner, 0.002);
        // The unit applies to the distance passed in and to the diameter returned, so the expected
        // value and the tolerance shrink tenfold together.
        QVERIFY_ABSOLUTE(transition.innerDiameterAt(2.5, LengthUnit::Centimeter), inner / 10, 0.0002);
    }

    void shroudPattern()
    {
        // A hollow cone 40 → 25 mm over 50 mm rolls up from a ring sector of radii 134.82 and
        // 84.27 mm and angle 0.932 rad.
        CTransition transition;
        makeConical(transition, 40, 25, 50);
        transition.setConstructionType(1);
        transition.setWallThickness(1);
        transition.setTemplateUnits(7);
        std::unique_ptr<QzanSvg> page = transition.createTemplateSvg();
        QVERIFY(page);
        // A hollow cone without shoulders is drawn as a flat pattern, and the side view must then
        // be absent.
        QVERIFY(templatepage::pathById(*page, "shroud"));
        QVERIFY(!templatepage::pathById(*page, "TransSideView"));
        // Independently: the apex lies 50 · 40 / 15 mm ahead of the large end; the slant lengths
        // are the radii, and the large end's circumference spans the outer arc.
        const double apex = 50 * 40.0 / 15;
        // Similar triangles place the apex at 50 * 40 / (40 - 25) = 133.33 mm from the large end.
        // The angle below is the large end's circumference of 125.66 divided by the outer radius.
        const double outer = std::hypot(apex, 20);
        const double inner = std::hypot(apex - 50, 12.5);
        const double angle = 2 * M_PI * 20 / outer;
        QVERIFY_ABSOLUTE(outer, 134.82, 0.01);
        QVERIFY_ABSOLUTE(inner, 84.27, 0.01);
        QVERIFY_ABSOLUTE(angle, 0.932, 0.001);
        // The pattern spans the apex to the outer arc's end at angle 0, and up to its other end.
        QVERIFY_RELATIVE(page->getWidth().doubleValue(), outer, 1e-9);
        // The pattern starts at angle 0 and opens by less than a quarter turn, so its height is
        // that of the outer arc's far end, about 108.2 mm.
        QVERIFY_RELATIVE(page->getHeight().doubleValue(), outer * std::sin(angle), 1e-9);

        const QzanPath *lines = templatepage::pathById(*page, "center");
        QVERIFY(lines);
        const QList<templatepage::SubPath> radials = templatepage::subPaths(*lines);
        // Both lines start at the apex. The first runs to the inner arc's end at the full angle
        // and the second to its start at angle 0.
        QCOMPARE(radials.size(), 2);
        const QLineF toInnerCorner(radials[0].points[0], radials[0].points[1]);
        const QLineF toInnerStart(radials[1].points[0], radials[1].points[1]);
        QVERIFY_RELATIVE(toInnerCorner.length() / 100, inner, 1e-4);
        QVERIFY_RELATIVE(toInnerStart.length() / 100, inner, 1e-9);
        // QLineF::angleTo() gives degrees, counted counter-clockwise, so the order of the two
        // lines matters and the result is converted to radians.
        QVERIFY_RELATIVE(toInnerStart.angleTo(toInnerCorner) * M_PI / 180, angle, 1e-4);

        const QList<templatepage::SubPath> outline = templatepage::subPaths(*templatepage::pathById(*page, "shroud"));
        QCOMPARE(outline.size(), 1);
        QVERIFY(outline[0].closed);
        // The sum comes to 402 points. Points 1 to 200 belong to the outer arc, which the loop
        // below confirms by their distance from the apex.
        QCOMPARE(outline[0].points.size(), 1 + 200 + 2 + 199);
        const QPointF apexPoint = radials[0].points[0];
        for (int i = 1; i <= 200; ++i)
            QVERIFY_RELATIVE(QLineF(apexPoint, outline[0].points[i]).length() / 100, outer, 1e-9);
        const auto *debug = dynamic_cast<const QzanGroup *>(templatepage::elementById(*page, "DebugGroup"));
        QVERIFY(debug);
        QVERIFY(debug->getStroke().equalsColor(QzanColor(QStringLiteral("black"))));

        QString error;
        REQUIRE_TOOL(rsvgConvert, "rsvg-convert");
        const QImage image =
            templatepage::rendered(rsvgConvert, *page, orvextest::scratchDir("shroud"), 254, error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        // At 254 dots per inch a millimetre is ten pixels, so the image is about 1348 wide; one
        // pixel is allowed for rounding.
        QVERIFY_ABSOLUTE(image.width(), outer * 10, 1);
    }

    // Rows for which the side view is expected in place of the flat pattern. The block sizes are
    // the point counts of the closed outlines, from front shoulder to rear shoulder, with a
    // missing shoulder leaving no block.
    void sideViewPages_data()
    {
        QTest::addColumn<int>("construction");
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("frontShoulder");
        QTest::addColumn<double>("rearShoulder");
        QTest::addColumn<double>("rear");
        QTest::addColumn<QList<int>>("blockSizes");
        // The front shoulder is enough to rule out the flat pattern, although the body is a hollow
        // cone. Straight-sided blocks have 4 points.
        QTest::newRow("hollow cone with a front shoulder") << 1 << 0 << 10.0 << 0.0 << 25.0 << QList<int>{4, 4};
        QTest::newRow("solid cone without shoulders") << 0 << 0 << 0.0 << 0.0 << 25.0 << QList<int>{4};
        // The curved body needs 402 points, while its shoulders stay plain rectangles.
        QTest::newRow("ogive with both shoulders") << 0 << 1 << 10.0 << 15.0 << 25.0 << QList<int>{4, 402, 4};
        // Equal diameters have no apex to unroll from, so the page falls back to the side view.
        QTest::newRow("hollow cone of equal diameters") << 1 << 0 << 0.0 << 0.0 << 40.0 << QList<int>{4};
    }
    void sideViewPages()
    {
        QFETCH(int, construction);
        QFETCH(int, shape);
        QFETCH(double, frontShoulder);
        QFETCH(double, rearShoulder);
        QFETCH(double, rear);
        QFETCH(QList<int>, blockSizes);
        CTransition transition;
        makeConical(transition, 40, rear, 50);
        transition.setShapeCode(shape);
        transition.setConstructionType(construction);
        transition.setWallThickness(1);
        transition.setFrontShoulderLen(frontShoulder);
        transition.setFrontShoulderDia(38);
        transition.setRearShoulderLen(rearShoulder);
        // Both shoulders are narrower than the front diameter of 40, so the page height checked
        // below depends on the body alone.
        transition.setRearShoulderDia(rear - 1);
        transition.setTemplateUnits(7);
        // Prepares the profile that a curved outline is drawn from, since this test does not
        // recalculate.
        transition.findEquivalentNose();
        std::unique_ptr<QzanSvg> page = transition.createTemplateSvg();
        QVERIFY(page);
        QVERIFY(!templatepage::pathById(*page, "shroud"));
        const QzanPath *side = templatepage::pathById(*page, "TransSideView");
        QVERIFY(side);
        QList<int> sizes;
        for (const templatepage::SubPath &block : templatepage::subPaths(*side)) {
            QVERIFY(block.closed);
            sizes << block.points.size();
        }
        QCOMPARE(sizes, blockSizes);
        // Unlike the side area, the page includes the shoulders: the ogive row gives 10 + 50 + 15
        // = 75 mm.
        const double length = frontShoulder + 50 + rearShoulder;
        QVERIFY_RELATIVE(page->getWidth().doubleValue(), length, 1e-9);
        QVERIFY_RELATIVE(page->getHeight().doubleValue(), 40, 1e-6);
        const QzanPath *axis = templatepage::pathById(*page, "axismarker");
        QVERIFY(axis);
        QVERIFY(axis->getFill().isNone());
        const QList<templatepage::SubPath> axisLine = templatepage::subPaths(*axis);
        QCOMPARE(axisLine.size(), 1);
        // The axis runs the full length at half the page height: 40 / 2 = 20 mm, or 2000 units.
        QCOMPARE(axisLine[0].points, (QVector<QPointF>{{0, 2000}, {length * 100, 2000}}));
    }

    // With equal ends the apex distance would be divided by 40 - 40 = 0, so the pattern function
    // has to return null; callers must be ready for that.
    void noShroudForEqualDiameters()
    {
        CTransition transition;
        makeConical(transition, 40, 40, 50);
        transition.setConstructionType(1);
        QVERIFY(!transition.createShroudTemplateSvg());
    }
};

ORVEX_TEST(TestTransitionGeometry)
#include "tst_TransitionGeometry.moc"
