/*
 * Renders small rockets and compares what the drawing holds for one part, down to single path
 * commands, with numbers worked out independently in millimetres. A builder function fills an
 * empty rocket, calls settle once the parts are in place, and returns an OutlineCase naming the
 * part and its expected shapes, with Frame turning millimetres into drawing units. The data-driven
 * test then selects the part if asked, renders the side or top view, finds the part's group in the
 * SVG tree and checks its paths, circles, label and pick registrations. Two further tests cover
 * where groups stand along the rocket and how a motor is filled and removed.
 */
#include "DrawingFixture.h"

#include "common/NoseProfiles.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CStreamer.h"
#include "components/CTransition.h"
#include "components/CTubeFinSet.h"
#include "foundation/NoseShapeProfiles.h"
#include "render2d/CRender.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"
#include "svg/QzanTspan.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace drawingtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// What the drawing of one part must hold: the paths of its group in order, what it registers for
// picking, its circles and its label. Numbers in drawing units, in the part group's frame.
struct OutlineCase
{
    // Points to a part hung in the rocket given to the builder, so that rocket must stay alive
    // while the case is checked. It is also the key for looking up the registered outlines and
    // circles.
    CRocketPart *part = nullptr;
    bool topView = false;
    bool selected = false;
    // Applies to path commands only, in drawing units: 1e-6 is a hundred-millionth of a
    // millimetre. Circles and label positions go through QCOMPARE instead.
    double tolerance = 1e-6;
    QList<QList<PathCommand>> paths;
    // How many of the paths, counted from the first, must be registered for picking. It may be
    // less than paths.size() but never more, because the check indexes both lists together.
    int outlines = 1;
    // cx, cy, r of each circle of the group.
    QList<QVector<double>> circles;
    int registeredCircles = 0;
    QString label;
    QPointF labelAt;
};

// Covers what a plain part needs. Selection, circles and label keep their empty defaults, and
// builders that expect them set them on the returned case.
OutlineCase outlineCase(CRocketPart *part, bool topView, double tolerance, const QList<QList<PathCommand>> &paths,
                        int outlines = 1)
{
    OutlineCase expected;
    expected.part = part;
    expected.topView = topView;
    expected.tolerance = tolerance;
    expected.paths = paths;
    expected.outlines = outlines;
    return expected;
}

// Builds the case's rocket and says what to expect.
using BuildCase = OutlineCase (*)(CRocket &rocket);

// The drawing's frame for a rocket whose largest diameter is extent: 100 units per millimetre, the
// axis at half of 1.05 × extent.
struct Frame
{
    double halfHeight;
    explicit Frame(double extent) : halfHeight(1.05 * extent / 2) {}
    // Takes millimetres with y measured from the axis, negative being above it. In Frame(40)
    // halfHeight is 21, so M(0, -20) becomes the point (0, 100) and the axis itself lies at y =
    // 2100.
    PathCommand M(double x, double y) const { return {'M', {100 * x, 100 * (y + halfHeight)}}; }
    PathCommand L(double x, double y) const { return {'L', {100 * x, 100 * (y + halfHeight)}}; }
    static PathCommand Z() { return {'Z', {}}; }
    QPointF at(double x, double y) const { return {100 * x, 100 * (y + halfHeight)}; }
    // A tube drawn from its front: the open rectangle of length len and diameter d around v.
    QList<PathCommand> tubeOutline(double len, double d, double v) const
    {
        // Closes by drawing back to its first corner, without a Z. The rectangle below ends with Z
        // instead; the two are different command lists, so one cannot stand in for the other in an
        // expectation.
        return {M(0, v - d / 2), L(len, v - d / 2), L(len, v + d / 2), L(0, v + d / 2), L(0, v - d / 2)};
    }
    QList<PathCommand> rectangle(double x1, double y1, double x2, double y2) const
    {
        return {M(x1, y1), L(x2, y1), L(x2, y2), L(x1, y2), Z()};
    }
};

// The reference body of every case: a tube 40 mm across, 200 mm long.
CBodyTube *referenceBody(CRocket &rocket)
{
    // The diameters 40 and 39 and the resulting radius of 20 recur as literals in the builders
    // below, for instance in the lug offset and the mass object's circle. Changing them here means
    // reworking those numbers too.
    rocket.setName(QStringLiteral("Outline test"));
    CBodyTube *body = tube(40, 39, 200, QStringLiteral("Body"));
    rocket.stage3Parts().append(body);
    return body;
}

// Returns the part with its own type, so that callers can go on to its specific setters. The name
// is read as Latin-1.
template <class Part> Part *attach(CRocketPart *holder, Part *part, const char *name)
{
    part->setName(QLatin1String(name));
    holder->attachedParts().append(part);
    return part;
}

OutlineCase conicalNose(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Outline test"));
    CNoseCone *tip = nose(NoseShape::Conical, 100, 40, QStringLiteral("Tip"));
    tip->setShoulderLen(30);
    tip->setShoulderOD(38);
    tip->setBaseExtensionLen(10);
    rocket.stage3Parts() << tip << tube(40, 39, 200, QStringLiteral("Body"));
    settle(rocket);
    // The cone ends at 100 mm, the extension of 10 brings the base to 110, and the shoulder of 30
    // runs on from there to 140. Half diameters are 20 for the base and 19 for the shoulder. All
    // of it is expected as one path, with an M starting each separate piece.
    const Frame f(40);
    // Base line, shoulder, extension, then the triangle.
    return outlineCase(tip, false, 1e-6,
            {{f.M(110, -20), f.L(110, 20),
              f.M(110, -19), f.L(140, -19), f.L(140, 19), f.L(110, 19), f.L(110, -19),
              f.M(100, -20), f.L(110, -20), f.M(100, 20), f.L(110, 20),
              f.M(0, 0), f.L(100, -20), f.L(100, 20), f.L(0, 0)}});
}

OutlineCase ogiveNose(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Outline test"));
    CNoseCone *tip = nose(NoseShape::Ogive, 100, 40, QStringLiteral("Tip"));
    rocket.stage3Parts() << tip << tube(40, 39, 200, QStringLiteral("Body"));
    settle(rocket);
    const Frame f(40);
    const double L = 100;
    // With a length of 100 the step is exactly 1, so adding it up loses nothing and the loops
    // below give 101 and 102 points. A length whose hundredth is not exact in binary could gain or
    // lose an end point.
    const double step = L / 100;
    // Limits the profile outside the nose: the extra point at x = 101 gets the full base radius of
    // 20 instead of a value from the ogive formula.
    const auto R = [L](double x) { return x > L ? 20.0 : x < 0 ? 0.0 : noseref::tangentOgive(20, L, x); };
    QList<PathCommand> path{f.M(100, -20), f.L(100, 20)};
    // Tip to base along the lower side of the drawing, then back along the upper side one step past
    // the base.
    for (double x = L; x >= 0; x -= step)
        path << f.L(x, R(x));
    for (double x = 0; x <= L + step; x += step)
        path << f.L(x, -R(x));
    return outlineCase(tip, false, 1e-4, {path});
}

OutlineCase plainTube(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    settle(rocket);
    const Frame f(40);
    return outlineCase(body, false, 1e-6, {f.tubeOutline(200, 40, 0)});
}

OutlineCase loadedMount(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    CBodyTube *mount = attach(body, tube(20, 19, 70), "Mount");
    mount->setXb(130);
    mount->setIsMotorMount(true);
    mount->applyLoadout(loadout(QStringLiteral("QX-D7"), 18, 70, 10));
    settle(rocket);
    const Frame f(40);
    // The motor reaches its overhang of 10 mm past the mount's rear end.
    const double start = 70 - (70 - 10);
    // Two paths are expected in a fixed order, the mount's tube first and the motor second, and
    // both answer clicks.
    return outlineCase(mount, false, 1e-6, {f.tubeOutline(70, 20, 0), f.rectangle(start, -9, start + 70, 9)}, 2);
}

OutlineCase transitionWithShoulders(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *neck = new CTransition;
    neck->setName(QStringLiteral("Neck"));
    neck->setShapeCode(NoseShape::Conical);
    neck->setFrontDia(40);
    neck->setRearDia(30);
    neck->setLen(50);
    neck->setFrontShoulderLen(20);
    neck->setFrontShoulderDia(39);
    neck->setRearShoulderLen(15);
    neck->setRearShoulderDia(29);
    rocket.stage3Parts() << neck << tube(30, 29, 100, QStringLiteral("Tail"));
    Q_UNUSED(body);
    settle(rocket);
    // The frame still follows the 40 mm body, while x = 0 is the front of the transition and not
    // of the rocket, because coordinates are relative to the part's group.
    const Frame f(40);
    const double L = 50;
    const double step = L / 100;
    // A cone frustum: the radius runs straight from 20 to 15 mm.
    const auto R = [L](double x) { return 20 + (15.0 - 20) * x / L; };
    QList<PathCommand> path{f.M(0, -20), f.L(0, 20), f.M(L, -15), f.L(L, 15)};
    // The upper edge comes first, then the lower one, both from front to rear. The step of 0.5 mm
    // gives 99 inner points from 0.5 to 49.5; the end point is added after the loop, so it is
    // exactly at 50.
    for (const double side : {-1.0, 1.0}) {
        path << f.M(0, side * R(0));
        for (double x = step; x < L; x += step)
            path << f.L(x, side * R(x));
        path << f.L(L, side * R(L));
    }
    // The front shoulder reaches forward into the tube ahead, hence the negative x from -20 to 0.
    // The rear one runs from 50 to 65. Half of 39 and half of 29 give the heights 19.5 and 14.5.
    path << f.M(-20, -19.5) << f.L(0, -19.5) << f.L(0, 19.5) << f.L(-20, 19.5) << f.L(-20, -19.5);
    path << f.M(50, -14.5) << f.L(65, -14.5) << f.L(65, 14.5) << f.L(50, 14.5) << f.L(50, -14.5);
    return outlineCase(neck, false, 1e-6, {path});
}

OutlineCase centeringRing(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *ring = attach(body, new CRing, "Ring");
    ring->setAutoSize(false);
    ring->setOD(39);
    ring->setID(20);
    ring->setLen(5);
    ring->setXb(100);
    settle(rocket);
    // Only the outside diameter shows; the 20 mm hole leaves no line. The station of 100 does not
    // appear either, since it belongs to the group's transform, which
    // partGroupsStandAtTheirStations checks on other parts.
    return outlineCase(ring, false, 1e-6, {Frame(40).tubeOutline(5, 39, 0)});
}

// A lug at roll angle a sits r = 20 + 3 mm off the axis: h = r sin a, v = -r cos a.
OutlineCase launchLug(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *lug = attach(body, new CLaunchLug, "Lug");
    lug->setOD(6);
    lug->setID(5);
    lug->setLen(40);
    lug->setXb(50);
    settle(rocket);
    // At roll angle 0 the lug is straight above the axis, at v = -23. It does not widen the frame,
    // which stays at 40 for the body, so its centre line has the negative y of 100 × (21 - 23) =
    // -200.
    return outlineCase(lug, false, 1e-6, {Frame(40).tubeOutline(40, 6, -23)});
}

OutlineCase turnedLugInTopView(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *lug = attach(body, new CLaunchLug, "Lug");
    lug->setOD(6);
    lug->setID(5);
    lug->setLen(40);
    lug->setXb(50);
    lug->setRadialAngle(kPi / 3);
    settle(rocket);
    // Turned by -90 degrees, (h, v) becomes (v, -h): the top view shows -h = -r sin a.
    const double h = 23 * std::sin(kPi / 3);
    OutlineCase expected = outlineCase(lug, true, 1e-6, {Frame(40).tubeOutline(40, 6, -h)});
    return expected;
}

OutlineCase sideViewOfTheTurnedLug(CRocket &rocket)
{
    // Reuses the rocket of the top view case, so both rows draw the same lug and differ only in
    // the view. Here v counts: -23 × cos 60° = -11.5 mm.
    OutlineCase top = turnedLugInTopView(rocket);
    top.topView = false;
    top.paths = {Frame(40).tubeOutline(40, 6, -23 * std::cos(kPi / 3))};
    return top;
}

OutlineCase massObject(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *mass = attach(body, new CMassObject, "Payload");
    mass->setXb(60);
    settle(rocket);
    const Frame f(40);
    // A circle of half the holder's inside diameter 39 mm: radius 39/4 mm.
    OutlineCase expected = outlineCase(mass, false, 1e-6, {{}});
    expected.circles = {{0, 100 * f.halfHeight, 100 * 39 / 4.0}};
    expected.registeredCircles = 1;
    expected.label = QStringLiteral("M");
    expected.labelAt = f.at(0, 0);
    return expected;
}

// The caller states whether the limit applies, so the flag must agree with the sizes passed in; it
// is not derived from them.
OutlineCase parachute(double diameter, double thickness, bool capped, CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *chute = attach(body, new CParachute, "Chute");
    chute->setDia(diameter);
    chute->setThickness(thickness);
    chute->setXb(20);
    settle(rocket);
    const Frame f(40);
    // Packed: a roll of 30 layers of half the canopy's diameter, at most 0.8 of the tube's 40 mm.
    const double rolled = 2 * std::sqrt(thickness * 30 * (diameter / 2) / kPi);
    const double w = capped ? 0.8 * 40 : rolled;
    // The packed length is a sixth of the canopy's diameter: 50 mm for a diameter of 300, which
    // puts the label at 25.
    const double L = diameter / 6;
    OutlineCase expected = outlineCase(chute, false, 1e-6, {f.rectangle(0, -w / 2, L, w / 2)});
    expected.label = QStringLiteral(" P ");
    expected.labelAt = f.at(L / 2, 0);
    return expected;
}

OutlineCase packedParachute(CRocket &rocket)
{
    return parachute(300, 0.05, false, rocket);
}

OutlineCase parachuteAtTheTubeLimit(CRocket &rocket)
{
    return parachute(1000, 0.5, true, rocket);
}

OutlineCase streamer(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *strips = attach(body, new CStreamer, "Streamer");
    strips->setLen(1000);
    strips->setWidth(50);
    strips->setThickness(0.05);
    strips->setStreamerCount(3);
    strips->setXb(20);
    settle(rocket);
    const Frame f(40);
    // Three strips rolled into one: a circle of their whole side area L·t·n.
    const double w = 2 * std::sqrt(1000 * 0.05 * 3 / kPi);
    OutlineCase expected = outlineCase(strips, false, 1e-6, {f.rectangle(0, -w / 2, 50, w / 2)});
    expected.label = QStringLiteral("(S)");
    expected.labelAt = f.at(25, 0);
    return expected;
}

OutlineCase tubeFins(int count, CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *fins = attach(body, new CTubeFinSet, "Tube fins");
    fins->setOD(1);
    fins->setID(0.8);
    fins->setLen(30);
    // A set holds 128 tubes at most, all drawn.
    const int held = std::min(count, CTubeFinSet::MaxTubeCount);
    // The expected warning must be announced before the set receives its count, and Qt Test fails
    // the case if it does not arrive. The text is fixed to 129, so another count above the limit
    // would need its own message.
    if (count > held)
        QTest::ignoreMessage(QtWarningMsg, "Tube fins has 129 tubes; it is given 128.");
    fins->setTubeCount(count);
    fins->setXb(170);
    settle(rocket);
    // The tubes touch the body: their axes 20.5 mm off, the drawing 40 + 2 × 1 mm across.
    const Frame f(42);
    // All tubes go into one path of five commands per tube, 640 for a full set. Their order
    // follows the index i, starting on the axis line with sin 0 = 0.
    QList<PathCommand> path;
    for (int i = 0; i < held; ++i)
        path << f.tubeOutline(30, 1, 20.5 * std::sin(2 * kPi * i / held));
    // The centres' sines are kept to 5 decimals: up to 1e-5 of 20.5 mm off.
    return outlineCase(fins, false, 0.03, {path});
}

// A selected pod shows where it hangs: a circle of 10 mm and a cross over its axis.
OutlineCase selectedPod(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *pod = attach(body, new CExternalPod, "Pod");
    pod->setAutoCalcRadialDistance(false);
    pod->setAutoCalcRadialAngle(false);
    pod->setRadialLoc(15);
    pod->setXb(50);
    settle(rocket);
    const Frame f(40);
    // The cross is drawn around the pod's axis at -15 mm, 5 mm to each side. Neither it nor the
    // circle is registered for picking, hence 0 outlines and the default of 0 registered circles.
    OutlineCase expected = outlineCase(pod, false, 1e-6, {{f.M(0, -10), f.L(0, -20), f.M(5, -15), f.L(-5, -15), f.Z()}}, 0);
    expected.selected = true;
    expected.circles = {{0, 100 * (f.halfHeight - 15), 100 * 5.0}};
    return expected;
}

OutlineCase unselectedPod(CRocket &rocket)
{
    // Without the selection the path remains in the group but has no commands, and the circle is
    // gone altogether.
    OutlineCase expected = selectedPod(rocket);
    expected.selected = false;
    expected.paths = {{}};
    expected.circles.clear();
    return expected;
}

OutlineCase tubeFins128(CRocket &rocket)
{
    return tubeFins(128, rocket);
}

OutlineCase tubeFins129(CRocket &rocket)
{
    return tubeFins(129, rocket);
}

} // namespace

// Lets the function pointer travel through a QTest data column. It has to stand outside the
// unnamed namespace, because the macro specializes a Qt template, and before addColumn uses the
// type.
Q_DECLARE_METATYPE(BuildCase)

class TestPartOutlines : public QObject
{
    Q_OBJECT

private slots:
    // The rows carry builder functions instead of finished cases, because the expected part exists
    // only within the rocket that the test function creates for that row.
    void outlines_data()
    {
        QTest::addColumn<BuildCase>("build");
        QTest::newRow("conical nose with shoulder and extension") << &conicalNose;
        QTest::newRow("ogive nose") << &ogiveNose;
        QTest::newRow("body tube") << &plainTube;
        QTest::newRow("motor mount with its motor") << &loadedMount;
        QTest::newRow("transition with shoulders") << &transitionWithShoulders;
        QTest::newRow("centering ring") << &centeringRing;
        QTest::newRow("launch lug") << &launchLug;
        QTest::newRow("lug at 60 degrees, side view") << &sideViewOfTheTurnedLug;
        QTest::newRow("lug at 60 degrees, top view") << &turnedLugInTopView;
        QTest::newRow("mass object") << &massObject;
        QTest::newRow("parachute") << &packedParachute;
        QTest::newRow("parachute held to 0.8 of the tube") << &parachuteAtTheTubeLimit;
        QTest::newRow("three streamers") << &streamer;
        QTest::newRow("128 tube fins") << &tubeFins128;
        QTest::newRow("selected pod") << &selectedPod;
        QTest::newRow("pod") << &unselectedPod;
        QTest::newRow("129 tube fins held at 128") << &tubeFins129;
    }
    void outlines()
    {
        QFETCH(BuildCase, build);
        CRocket rocket;
        const OutlineCase expected = build(rocket);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        // Selection has to come before rendering, since the marks of a selected pod are part of
        // what is drawn.
        if (expected.selected)
            render.selectPart(expected.part);
        QzanSvg root;
        if (expected.topView)
            render.renderTopView(false, &root);
        else
            render.renderSideView(false, &root);

        auto *group = dynamic_cast<QzanGroup *>(partGroup(&root, *expected.part));
        QVERIFY(group);
        QList<QzanPath *> paths;
        QList<QzanCircle *> circles;
        QList<QzanText *> texts;
        // Sorts the children by kind while keeping their order, which the index-by-index
        // comparisons below rely on. Children of other kinds are passed over.
        for (QzanSvgBase *child : childElements(group)) {
            if (auto *path = dynamic_cast<QzanPath *>(child))
                paths << path;
            if (auto *circle = dynamic_cast<QzanCircle *>(child))
                circles << circle;
            if (auto *text = dynamic_cast<QzanText *>(child))
                texts << text;
        }
        // A failing QCOMPARE returns from the test, so comparing the sizes first keeps the
        // indexing in the loop within range.
        QCOMPARE(paths.size(), expected.paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            QString message;
            QVERIFY2(sameCommands(commands(*paths[i]), expected.paths[i], expected.tolerance, message),
                     qPrintable(QStringLiteral("path %1: %2").arg(i).arg(message)));
        }

        // Every path of the part answers clicks, each flattened for the test.
        const QList<QzanPath *> registered = render.partOutlines().value(expected.part);
        QCOMPARE(registered.size(), expected.outlines);
        for (int i = 0; i < registered.size(); ++i) {
            // The registered path must be the very object in the SVG tree, not an equal copy.
            QCOMPARE(registered[i], paths[i]);
            // Both sides must agree: a path with commands has flattened points, and an empty one,
            // such as the mass object's, has none.
            QCOMPARE(registered[i]->cachedPoints().count > 0, !expected.paths[i].isEmpty());
        }

        QCOMPARE(circles.size(), expected.circles.size());
        for (int i = 0; i < circles.size(); ++i) {
            // QCOMPARE compares doubles relative to their size, so an expected zero, as for cx in
            // these cases, must be met exactly.
            QCOMPARE(circles[i]->getCx().doubleValue(), expected.circles[i][0]);
            QCOMPARE(circles[i]->getCy().doubleValue(), expected.circles[i][1]);
            QCOMPARE(circles[i]->getR().doubleValue(), expected.circles[i][2]);
        }
        const QList<QzanSvgBase *> hitCircles = render.partCircles().value(expected.part);
        QCOMPARE(hitCircles.size(), expected.registeredCircles);
        // A registered circle must be the last one in the group, compared by identity.
        if (expected.registeredCircles)
            QCOMPARE(hitCircles.first(), static_cast<QzanSvgBase *>(circles.last()));

        QCOMPARE(texts.size(), expected.label.isEmpty() ? 0 : 1);
        if (!texts.isEmpty()) {
            QString content;
            // The label may be split over several spans, so their contents are joined before
            // comparing. The cast assumes that a text element has only QzanTspan children.
            for (QzanSvgBase *span : childElements(texts[0]))
                content += static_cast<QzanTspan *>(span)->getContent();
            QCOMPARE(content, expected.label);
            QCOMPARE(texts[0]->getX().size(), std::size_t(1));
            QCOMPARE(texts[0]->getX()[0]->doubleValue(), expected.labelAt.x());
            QCOMPARE(texts[0]->getY()[0]->doubleValue(), expected.labelAt.y());
            QCOMPARE(texts[0]->getTextAnchor(), 1);
        }
    }

    void partGroupsStandAtTheirStations()
    {
        CRocket rocket;
        CBodyTube *body = referenceBody(rocket);
        CBodyTube *mount = attach(body, tube(20, 19, 70), "Mount");
        mount->setXb(130);
        // The nose goes in front of a body that is already in the list, so settle must run after
        // this for the stations to include its length.
        rocket.stage3Parts().prepend(nose(NoseShape::Conical, 80, 40, QStringLiteral("Tip")));
        settle(rocket);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        // The tube behind an 80 mm nose, the mount 130 mm behind the tube's front.
        QCOMPARE(partGroup(&root, *body)->getTransform().toMatrix()->dx(), 8000.0);
        // The offset is measured from the rocket's front, not from the body: (80 + 130) mm × 100 =
        // 21000.
        QCOMPARE(partGroup(&root, *mount)->getTransform().toMatrix()->dx(), 21000.0);
        QCOMPARE(partGroup(&root, *rocket.stage3Parts().first())->getTransform().toMatrix()->dx(), 0.0);
    }

    void motorRectangleIsFilledWithTheMotorColour()
    {
        CRocket rocket;
        // Only the part pointer of the case is used here; its expected paths are left unread.
        OutlineCase loaded = loadedMount(rocket);
        CRenderOptions options;
        options.rgbEngine = QzanColor(QStringLiteral("rgb(150,90,40)"));
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        const QList<QzanPath *> paths = render.partOutlines().value(loaded.part);
        QCOMPARE(paths.size(), 2);
        // The mount's own outline must stay unfilled, whether its fill is unset or explicitly
        // none. Only the second path, the motor, takes the colour.
        QVERIFY(!paths[0]->getFill().hasValue() || paths[0]->getFill().isNone());
        QCOMPARE(paths[1]->getFill().toString(), QStringLiteral("rgb(150,90,40)"));

        // An empty loadout shows no motor.
        static_cast<CBodyTube *>(loaded.part)->unloadMotor(true);
        // The same renderer draws again, so this also checks that the registrations of the first
        // pass are replaced and do not pile up.
        render.renderSideView(false, &root);
        QCOMPARE(render.partOutlines().value(loaded.part).size(), 1);
    }
};

ORVEX_TEST(TestPartOutlines)
#include "tst_PartOutlines.moc"
