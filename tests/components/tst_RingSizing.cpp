/*
 * Builds a small one-stage rocket and checks what a CRing takes from the parts around it: its
 * outer diameter, its bore and the holes drilled for inner tubes. Parts are created on the heap,
 * streamed into the stage list or into another part's attached parts, and then reached through raw
 * pointers. Sizing tests run updateParts with owner assignment and recalculation together; the
 * hole tests assign owners alone and call computeHoles() directly, so the ring keeps the outer
 * diameter the test gave it. Either way the owner step has to come before the ring can be asked
 * about its neighbours. Expected values are worked out from the dimensions in Airframe.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"
#include "components/CRing.h"
#include "components/CTransition.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <QTest>
#include <QVector>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

CBodyTube *tube(double od, double id, double len, const QString &name = QString())
{
    auto *part = new CBodyTube;
    part->setOD(od);
    part->setID(id);
    part->setLen(len);
    part->setName(name);
    return part;
}

// The length is fixed at 3, so a ring whose front lies at station 200 ends at 203; the hole rows
// depend on that. Sizes default to 0 for tests in which the ring has to find them itself.
CRing *ring(int usage, int mode, double xb, double od = 0, double id = 0)
{
    auto *part = new CRing;
    part->setUsageCode(usage);
    part->setLocationMode(mode);
    part->setXb(xb);
    part->setOD(od);
    part->setID(id);
    part->setLen(3);
    return part;
}

// A one-stage airframe: nose cone [0, 100), tube A [100, 300) of ID 40.5, a conical transition
// [300, 360) from 41.6 to 24.8 (hollow with a 1.2 wall, or solid without core) and tube C
// [360, 510) of ID 24.1.
struct Airframe
{
    CRocket rocket;
    CNoseCone *nose = new CNoseCone;
    CBodyTube *tubeA = tube(41.6, 40.5, 200, QStringLiteral("A"));
    CTransition *transition = new CTransition;
    CBodyTube *tubeC = tube(24.8, 24.1, 150, QStringLiteral("C"));

    explicit Airframe(bool hollowTransition = true)
    {
        nose->setLen(100);
        nose->setBaseDia(41.6);
        transition->setFrontDia(41.6);
        transition->setRearDia(24.8);
        transition->setLen(60);
        transition->setShapeCode(0);
        // Type 1 makes the body hollow, and then the wall thickness below counts; type 0 makes it
        // solid, and as no core diameter is set there is no bore to fit into.
        transition->setConstructionType(hollowTransition ? 1 : 0);
        transition->setWallThickness(1.2);
        // The order of this list gives the stations: lengths 100, 200, 60 and 150 put the part
        // fronts at 0, 100, 300 and 360.
        rocket.stage3Parts() << nose << tubeA << transition << tubeC;
    }
    // UpdateStep::Stations is not requested here, so the sizes have to come out right without that
    // step.
    void recalculate() { rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate); }
};

// Inside diameter of the hollow conical transition at a distance from its front.
double transitionInside(double distance)
{
    // The radius falls linearly from 20.8 to 12.4 over 60 mm, and the wall is taken off along the
    // radius, not square to the slope. At distance 0 this gives 2 * (20.8 - 1.2) = 39.2, and at 30
    // it gives 2 * (16.6 - 1.2) = 30.8.
    const double radius = 41.6 / 2 - (41.6 - 24.8) / 2 * distance / 60;
    return 2 * (radius - 1.2);
}

// One inner tube of a hole test. Its xb counts from the front of the tube it is attached to, and
// its angle is in radians.
struct InnerTube
{
    double od;
    double xb;
    double len;
    double radialLoc;
    double angle;
    // Attached to the previous inner tube instead of tube A.
    bool nested;
};

struct Hole
{
    double x;
    double y;
    double diameter;
};

// The centre of a part at a radial distance and angle, as the rocket places it.
Hole holeAt(double radialLoc, double angle, double diameter)
{
    // The quarter turn makes angle 0 point to negative y: a radial distance of 15 gives (0, -15)
    // at angle 0, (15, 0) at a quarter turn and (0, 15) at half a turn.
    return {radialLoc * std::cos(angle - kPi / 2), radialLoc * std::sin(angle - kPi / 2), diameter};
}

// Walks the ring's holes in its own order; firstHole() restarts the walk and a false return ends
// it, so a ring without holes gives an empty list.
QVector<Hole> holesOf(CRing &part)
{
    QVector<Hole> holes;
    DrilledHole hole;
    for (bool more = part.firstHole(hole, LengthUnit::Millimeter); more;
         more = part.nextHole(hole, LengthUnit::Millimeter))
        holes.append({hole.x, hole.y, hole.diameter});
    return holes;
}

// Compares position by position, so the same holes in another order do not match. The size test
// comes first to keep the indexing in range, and the tolerance absorbs rounding such as a cosine
// of a quarter turn that is not exactly 0.
bool sameHoles(const QVector<Hole> &actual, const QVector<Hole> &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        if (std::fabs(actual[i].x - expected[i].x) > 1e-9 || std::fabs(actual[i].y - expected[i].y) > 1e-9
            || std::fabs(actual[i].diameter - expected[i].diameter) > 1e-9)
            return false;
    }
    return true;
}

} // namespace

// QFETCH and addColumn need these types registered with Qt, and the macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<InnerTube>)
Q_DECLARE_METATYPE(QVector<Hole>)

class TestRingSizing : public QObject
{
    Q_OBJECT
private slots:
    void sizesItselfFromItsNeighbours_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("xb");
        QTest::addColumn<bool>("hollowTransition");
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        using namespace RingUsage;
        // The enumerators are copied into ints because the column holds an int and the stream
        // operator has to match the column's type exactly.
        const int front = LocationMode::FromParentFront;
        const int tip = LocationMode::FromNoseTip;
        const int base = LocationMode::FromParentBase;
        // A ring starting with OD 12 and ID 6.
        QTest::newRow("bulkhead in tube A") << int(Bulkhead) << "A" << front << 50.0 << true << 40.5 << 6.0;
        // Measured from the base with offset 0, the ring still belongs to tube A and takes 40.5,
        // not the 39.2 at the transition's front.
        QTest::newRow("engine block at the base of tube A") << int(EngineBlock) << "A" << base << 0.0 << true << 40.5
                                                            << 6.0;
        // The ring's front lies at 100 + 200 = 300, where tube A ends and the transition begins.
        // The part that begins there wins, so the expected diameter is 39.2.
        QTest::newRow("coupler at tube A's back station") << int(TubeCoupler) << "A" << front << 200.0 << true
                                                          << transitionInside(0) << 6.0;
        // Station 100 + 230 = 330 is 30 mm into the transition, where the inside diameter is 30.8,
        // although the ring is attached to tube A.
        QTest::newRow("bulkhead inside the transition") << int(Bulkhead) << "A" << front << 230.0 << true
                                                        << transitionInside(30) << 6.0;
        // The same station 330, given directly from the nose tip; the parent's own station must
        // not be added again.
        QTest::newRow("bulkhead placed from the nose tip") << int(Bulkhead) << "A" << tip << 330.0 << true
                                                           << transitionInside(30) << 6.0;
        // A solid body without core has no inside diameter to offer, so the ring keeps its 12.
        QTest::newRow("solid transition without core") << int(Bulkhead) << "A" << front << 230.0 << false << 12.0
                                                       << 6.0;
        QTest::newRow("engine block in tube C") << int(EngineBlock) << "C" << front << 10.0 << true << 24.1 << 6.0;
        // Station 360 + 400 = 760 lies past the end of the rocket at 510. With nothing to fit
        // into, both sizes stay.
        QTest::newRow("behind every part") << int(Bulkhead) << "C" << front << 400.0 << true << 12.0 << 6.0;
        QTest::newRow("inside the nose cone") << int(Bulkhead) << "nose" << front << 50.0 << true << 12.0 << 6.0;
        // A sleeve fits around its tube: the bore takes tube C's outer diameter of 24.8, while the
        // outer diameter is left as it was.
        QTest::newRow("sleeve on tube C") << int(Sleeve) << "C" << front << 10.0 << true << 12.0 << 24.8;
        QTest::newRow("sleeve on the nose cone") << int(Sleeve) << "nose" << front << 50.0 << true << 12.0 << 6.0;
        QTest::newRow("unknown usage") << 7 << "A" << front << 50.0 << true << 12.0 << 6.0;
        // An empty parent name reaches the last branch of the test, which puts the ring straight
        // into the stage list, where it has no tube to fit.
        QTest::newRow("in the stage list") << int(Bulkhead) << "" << front << 0.0 << true << 12.0 << 6.0;
    }
    void sizesItselfFromItsNeighbours()
    {
        QFETCH(int, usage);
        QFETCH(QString, parent);
        QFETCH(int, mode);
        QFETCH(double, xb);
        QFETCH(bool, hollowTransition);
        QFETCH(double, od);
        QFETCH(double, id);
        Airframe airframe(hollowTransition);
        // Starting from 12 and 6, which differ from the diameters in the airframe, makes an
        // untouched size easy to tell from one that was found.
        CRing *part = ring(usage, mode, xb, 12, 6);
        if (parent == "A")
            airframe.tubeA->attachedParts() << part;
        else if (parent == "C")
            airframe.tubeC->attachedParts() << part;
        else if (parent == "nose")
            airframe.nose->attachedParts() << part;
        else
            airframe.rocket.stage3Parts() << part;
        // The first recalculation of a loaded design: no station has been computed yet.
        airframe.recalculate();
        // The expected outer diameter may come from the cone formula, so it gets a tolerance; the
        // expected bore is a plain number in the table.
        QVERIFY_ABSOLUTE(part->od(), od, 0.005);
        QCOMPARE(part->id(), id);
        QCOMPARE(part->holeCount(), 0);
    }

    void turnedOffItKeepsItsSizes()
    {
        Airframe airframe;
        CRing *part = ring(RingUsage::CenteringRing, LocationMode::FromParentFront, 50, 12, 6);
        part->setAutoSize(false);
        // The narrow tube is a candidate for a hole. With automatic sizing off, the ring must
        // ignore both it and tube A's bore.
        airframe.tubeA->attachedParts() << part << tube(10, 9, 100);
        airframe.recalculate();
        QCOMPARE(part->od(), 12.0);
        QCOMPARE(part->id(), 6.0);
        QCOMPARE(part->holeCount(), 0);
    }

    // A centering ring starting without sizes needs two passes: the first gives it the outer
    // diameter 40.5 but no hole, and the second, starting from that diameter, finds the hole.
    // Callers that need the holes of an unsized ring have to recalculate twice.
    void aNewCenteringRingFindsItsHoleAtTheSecondRecalculation()
    {
        Airframe airframe;
        CRing *part = ring(RingUsage::CenteringRing, LocationMode::FromParentFront, 150);
        part->setDensity(700);
        CBodyTube *mount = tube(18, 17.4, 70);
        mount->setXb(130);
        // The ring spans stations 250 to 253 and the mount 230 to 300, so the mount passes right
        // through it.
        airframe.tubeA->attachedParts() << part << mount;

        airframe.recalculate();
        QCOMPARE(part->od(), 40.5);
        QCOMPARE(part->holeCount(), 0);
        QCOMPARE(part->id(), 0.0);

        airframe.recalculate();
        QCOMPARE(part->holeCount(), 1);
        QVERIFY(sameHoles(holesOf(*part), {{0, 0, 18}}));
        // A single hole on the axis also becomes the ring's bore.
        QCOMPARE(part->id(), 18.0);
        // Radii and length are in metres and the density in kg/m³; the last factor turns kilograms
        // into grams, giving about 2.17 g.
        const double massG = 700 * kPi * (std::pow(0.02025, 2) - std::pow(0.009, 2)) * 0.003 * 1000;
        QVERIFY_ABSOLUTE(part->calcMass(), massG, 1e-9);
        // The centre of gravity is half the length of 3, counted from the ring's front.
        QCOMPARE(part->calcCG(), 1.5);
    }

    // Rows differ in whether a tube's axis falls inside the ring, whether it is narrower than the
    // ring and whether its length reaches stations 200 to 203. In the row with four tubes they
    // span 190 to 210, 100 to 150, 100 to 300 and 250 to 290, so the first and third give holes.
    void findsTheHolesOfTheInnerTubes_data()
    {
        QTest::addColumn<QVector<InnerTube>>("tubes");
        QTest::addColumn<QVector<Hole>>("holes");
        // The ring of OD 40.5 spans stations 200 to 203; tube A begins at 100.
        QTest::newRow("one on the axis") << QVector<InnerTube>{{18, 50, 120, 0, 0, false}}
                                         << QVector<Hole>{{0, 0, 18}};
        // Two tubes sharing an axis give one hole, as wide as the wider tube.
        QTest::newRow("two on one axis")
            << QVector<InnerTube>{{18, 50, 120, 0, 0, false}, {24.1, 0, 200, 0, 0, false}}
            << QVector<Hole>{{0, 0, 24.1}};
        QTest::newRow("two off the axis")
            << QVector<InnerTube>{{18, 50, 120, 15, kPi / 2, false}, {13, 50, 120, 15, 3 * kPi / 2, false}}
            << QVector<Hole>{holeAt(15, kPi / 2, 18), holeAt(15, 3 * kPi / 2, 13)};
        // The tube's axis has to lie strictly inside the rim, whose radius is 40.5 / 2 = 20.25. At
        // 20.2 in the next row it counts, although a tube of diameter 10 then reaches past the
        // edge.
        QTest::newRow("axis on the rim") << QVector<InnerTube>{{10, 50, 120, 20.25, 0, false}} << QVector<Hole>{};
        QTest::newRow("axis just inside the rim") << QVector<InnerTube>{{10, 50, 120, 20.2, 0, false}}
                                                  << QVector<Hole>{holeAt(20.2, 0, 10)};
        // A hole has to be narrower than the ring; one of equal width would leave no material.
        QTest::newRow("as wide as the ring") << QVector<InnerTube>{{40.5, 50, 120, 0, 0, false}} << QVector<Hole>{};
        // This tube spans 100 to 200 and just touches the ring's front. Touching counts, at the
        // back end as well, where a tube begins at 203.
        QTest::newRow("ends where the ring begins") << QVector<InnerTube>{{18, 0, 100, 0, 0, false}}
                                                    << QVector<Hole>{{0, 0, 18}};
        QTest::newRow("ends before the ring") << QVector<InnerTube>{{18, 0, 99.9, 0, 0, false}} << QVector<Hole>{};
        QTest::newRow("begins where the ring ends") << QVector<InnerTube>{{18, 103, 50, 0, 0, false}}
                                                    << QVector<Hole>{{0, 0, 18}};
        QTest::newRow("begins behind the ring") << QVector<InnerTube>{{18, 103.1, 50, 0, 0, false}}
                                                << QVector<Hole>{};
        // The holes come in the design's order, whatever the tubes' places along the rocket.
        QTest::newRow("a short tube before a long one")
            << QVector<InnerTube>{{10, 90, 20, 12, 0, false}, {13, 0, 50, 12, kPi / 2, false},
                                  {12, 0, 200, 12, kPi, false}, {11, 150, 40, 12, 3 * kPi / 2, false}}
            << QVector<Hole>{holeAt(12, 0, 10), holeAt(12, kPi, 12)};
        // The outer tube gets no hole, but the search still goes on to the tube inside it, which
        // spans stations 150 to 270.
        QTest::newRow("nested in a tube too wide for a hole")
            << QVector<InnerTube>{{40.5, 0, 200, 0, 0, false}, {24.1, 50, 120, 5, kPi, true}}
            << QVector<Hole>{holeAt(5, kPi, 24.1)};
    }
    void findsTheHolesOfTheInnerTubes()
    {
        QFETCH(QVector<InnerTube>, tubes);
        QFETCH(QVector<Hole>, holes);
        Airframe airframe;
        CRing *part = ring(RingUsage::CenteringRing, LocationMode::FromParentFront, 100, 40.5);
        airframe.tubeA->attachedParts() << part;
        // Still null for the first row entry, so the first tube of a row must not be marked as
        // nested.
        CBodyTube *previous = nullptr;
        for (const InnerTube &spec : tubes) {
            CBodyTube *inner = tube(spec.od, spec.od - 0.6, spec.len);
            inner->setXb(spec.xb);
            inner->setRadialLoc(spec.radialLoc);
            inner->setRadialAngle(spec.angle);
            (spec.nested ? previous : airframe.tubeA)->attachedParts() << inner;
            previous = inner;
        }
        // Owners are needed before computeHoles() can look from the ring to its siblings.
        // Recalculation is left out so that the given diameter of 40.5 stands.
        airframe.rocket.updateParts(UpdateStep::AssignOwner);
        part->computeHoles();
        QCOMPARE(part->holeCount(), holes.size());
        QVERIFY(sameHoles(holesOf(*part), holes));
        QCOMPARE(part->refusedHoleCount(), 0);
    }

    // Hole positions are in the body's coordinates, so the expected centre is (30, 0). The tube on
    // the body axis lies 30 mm from the ring's centre, beyond its radius of 20.25, and must not
    // give a hole.
    void anOffAxisRingFindsTheTubesAroundItsOwnCentre()
    {
        Airframe airframe;
        // A ring 30 mm off the axis, with one tube through its centre and one on the body axis.
        CBodyTube *pod = tube(41.6, 40.5, 200);
        pod->setRadialLoc(30);
        pod->setRadialAngle(kPi / 2);
        airframe.tubeA->attachedParts() << pod;
        CRing *part = ring(RingUsage::CenteringRing, LocationMode::FromParentFront, 100, 40.5);
        pod->attachedParts() << part << tube(18, 17.4, 200);
        airframe.tubeA->attachedParts() << tube(18, 17.4, 200);
        airframe.rocket.updateParts(UpdateStep::AssignOwner);
        part->computeHoles();
        QVERIFY(sameHoles(holesOf(*part), {holeAt(30, kPi / 2, 18)}));
    }

    void moreTubesThanHolesAreRefused()
    {
        Airframe airframe;
        CRing *part = ring(RingUsage::CenteringRing, LocationMode::FromParentFront, 100, 40.5);
        // Material and density are filled in because validate() is expected to report a single
        // entry, the one about the holes.
        part->setMaterial(QStringLiteral("Plywood"));
        part->setDensity(600);
        airframe.tubeA->attachedParts() << part;
        // Two tubes beyond the limit, so that the refused count is exactly 2. They are spread
        // evenly over a circle of radius 15, where no two share an axis and merge into one hole.
        const int tubes = CRing::MaxHoles + 2;
        for (int i = 0; i < tubes; ++i) {
            CBodyTube *inner = tube(1, 0.5, 300);
            inner->setRadialLoc(15);
            inner->setRadialAngle(2 * kPi * i / tubes);
            airframe.tubeA->attachedParts() << inner;
        }
        airframe.rocket.updateParts(UpdateStep::AssignOwner);
        part->computeHoles();
        QCOMPARE(part->holeCount(), CRing::MaxHoles);
        QCOMPARE(part->refusedHoleCount(), 2);
        QVERIFY(!part->validate());
        QCOMPARE(part->validationErrors().entries().size(), 1);
        QCOMPARE(part->validationErrors().entries()[0].elementName, QString("ID"));
        QVERIFY(part->validationErrors().entries()[0].message.startsWith("2 inner tubes"));
        // The holes kept are the first ones found, in order.
        const QVector<Hole> holes = holesOf(*part);
        QCOMPARE(holes.size(), CRing::MaxHoles);
        // Tubes were attached in order of angle, so the last hole kept has index MaxHoles - 1 and
        // the two refused ones are the last two attached.
        QVERIFY(sameHoles({holes.last()}, {holeAt(15, 2 * kPi * (CRing::MaxHoles - 1) / tubes, 1)}));
    }
};

// Q_OBJECT is used in a source file here, so the generated moc code has to be included after the
// class.
ORVEX_TEST(TestRingSizing)
#include "tst_RingSizing.moc"
