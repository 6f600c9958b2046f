/*
 * Checks the base view, the rocket drawn along its axis, by comparing the circles and paths in one
 * part's group with geometry worked out by hand. Each build function fills an empty rocket,
 * settles it and returns a BaseCase naming the part and what its group must hold;
 * circlesOfTheParts renders the rocket and compares. Expected values are millimetres from the
 * rocket's axis, with y growing downwards, while the drawing uses 100 units per millimetre and has
 * the axis at the centre of the view. A last test loads a cluster design and matches the holes in
 * its centering ring to the motor mounts.
 */
#include "DrawingFixture.h"

#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CLaunchLug.h"
#include "components/CNoseCone.h"
#include "components/CRing.h"
#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "foundation/NoseShapeProfiles.h"
#include "model/COrvexDoc.h"
#include "render2d/CRender.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace drawingtest;

namespace {

// A circle the base view must hold: centre and diameter (mm) and its fill.
struct Circle
{
    double x;
    double y;
    double diameter;
    // Empty when the colour is not checked.
    QString fill;
};

// What one part leaves in the base view: its circles in order, which of them answer clicks, the
// commands of its path and whether it is drawn selected.
struct BaseCase
{
    // Points into the rocket given to the build function, so it is valid only while that rocket
    // lives.
    CRocketPart *part = nullptr;
    // The width in mm that the view is sized for; 40 is the diameter of the reference body.
    double extent = 40;
    QList<Circle> circles;
    // Indices into circles, in the order in which the renderer records them.
    QList<int> hitCircles;
    // When empty, the paths of the group are not compared at all.
    QList<QList<PathCommand>> paths;
    // Makes the test select the part before rendering.
    bool selected = false;
};

using BuildCase = BaseCase (*)(CRocket &rocket);

BaseCase baseCase(CRocketPart *part, const QList<Circle> &circles, const QList<int> &hitCircles)
{
    BaseCase expected;
    expected.part = part;
    expected.circles = circles;
    expected.hitCircles = hitCircles;
    return expected;
}

// The 40 mm tube gives the default extent, so a case changes extent only when its part widens the
// view.
CBodyTube *referenceBody(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Base test"));
    CBodyTube *body = tube(40, 39, 200, QStringLiteral("Body"));
    rocket.stage3Parts().append(body);
    return body;
}

// The name becomes part of the group id that partGroup looks for. The part comes back with its own
// type, so callers can go on to its specific setters.
template <class Part> Part *attach(CRocketPart *holder, Part *part, const char *name)
{
    part->setName(QLatin1String(name));
    holder->attachedParts().append(part);
    return part;
}

BaseCase loadedMount(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    CBodyTube *mount = attach(body, tube(20, 19, 70), "Mount");
    // 130 + 70 = 200 mm, so the mount ends flush with the rear of the body.
    mount->setXb(130);
    mount->setIsMotorMount(true);
    mount->applyLoadout(loadout(QStringLiteral("QX-D7"), 18, 70, 10));
    settle(rocket);
    // The motor disc under the tube's circles; the outside circle answers clicks.
    return baseCase(mount, {{0, 0, 18, "rgb(150,90,40)"}, {0, 0, 20, ""}, {0, 0, 19, ""}}, {1});
}

// With a shoulder, the shoulder's circle at index 1 answers clicks and the base circle does not;
// without one, the base circle does.
BaseCase noseWithShoulder(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Base test"));
    CNoseCone *tip = nose(NoseShape::Conical, 80, 40, QStringLiteral("Tip"));
    tip->setShoulderLen(20);
    tip->setShoulderOD(39);
    rocket.stage3Parts() << tip << tube(40, 39, 200, QStringLiteral("Body"));
    settle(rocket);
    return baseCase(tip, {{0, 0, 40, ""}, {0, 0, 39, ""}}, {1});
}

BaseCase noseWithoutShoulder(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Base test"));
    CNoseCone *tip = nose(NoseShape::Conical, 80, 40, QStringLiteral("Tip"));
    rocket.stage3Parts() << tip << tube(40, 39, 200, QStringLiteral("Body"));
    settle(rocket);
    return baseCase(tip, {{0, 0, 40, ""}}, {0});
}

// A lug at roll angle 0 sits 20 + 3 mm above the axis.
BaseCase lug(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *part = attach(body, new CLaunchLug, "Lug");
    part->setOD(6);
    part->setID(5);
    part->setLen(40);
    settle(rocket);
    // Upwards is negative y, so the 23 mm above the axis become -23.
    return baseCase(part, {{0, -23, 6, ""}, {0, -23, 5, ""}}, {0});
}

BaseCase ring(int usage, double id, CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *part = attach(body, new CRing, "Ring");
    part->setUsageCode(usage);
    // Automatic sizing is off so that the diameters set below are the ones drawn.
    part->setAutoSize(false);
    part->setOD(39);
    part->setID(id);
    part->setLen(3);
    part->setXb(50);
    settle(rocket);
    QList<Circle> circles{{0, 0, 39, ""}};
    // A ring without a bore, such as the bulkhead, must leave a single circle and not a second one
    // of diameter 0.
    if (id > 0)
        circles << Circle{0, 0, id, ""};
    return baseCase(part, circles, {0});
}

BaseCase bulkhead(CRocket &rocket)
{
    return ring(RingUsage::Bulkhead, 0, rocket);
}

BaseCase engineBlock(CRocket &rocket)
{
    return ring(RingUsage::EngineBlock, 12, rocket);
}

// A centering ring in a pod shows its inside diameter; the pod hangs 40 mm above the rocket's axis.
BaseCase ringInAPod(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *pod = attach(body, new CExternalPod, "Pod");
    // With both automatic placements off, the pod stays at the distance set here and at roll angle
    // 0, straight above the axis.
    pod->setAutoCalcRadialDistance(false);
    pod->setAutoCalcRadialAngle(false);
    pod->setRadialLoc(40);
    CBodyTube *podTube = attach(pod, tube(20, 19, 100), "Pod tube");
    auto *part = attach(podTube, new CRing, "Ring");
    part->setUsageCode(RingUsage::CenteringRing);
    part->setAutoSize(false);
    part->setOD(19);
    part->setID(8);
    part->setLen(3);
    part->setXb(10);
    settle(rocket);
    // Outside a pod the ring would show only its (here no) drilled holes.
    BaseCase expected = baseCase(part, {{0, -40, 19, ""}, {0, -40, 8, ""}}, {0});
    // The tube and pod reach 40 + 10 mm from the axis.
    expected.extent = 100;
    return expected;
}

BaseCase tubeFins(int count, CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *fins = attach(body, new CTubeFinSet, "Tube fins");
    fins->setOD(1);
    fins->setID(0.8);
    fins->setLen(30);
    // A set holds 128 tubes at most, all drawn.
    const int held = std::min(count, CTubeFinSet::MaxTubeCount);
    // The expected warning has to be registered before setTubeCount causes it. Its text is fixed,
    // so it fits a count of 129 and no other.
    if (count > held)
        QTest::ignoreMessage(QtWarningMsg, "Tube fins has 129 tubes; it is given 128.");
    fins->setTubeCount(count);
    fins->setXb(170);
    settle(rocket);
    BaseCase expected = baseCase(fins, {}, {});
    // The tubes lie outside the 20 mm body radius, so the view spans 2 * (20 + 1) = 42 mm.
    expected.extent = 42;
    // Every tube 20.5 mm off the axis; their outside circles answer clicks.
    for (int i = 0; i < held; ++i) {
        // The first tube is on the positive x axis. The division uses the number of tubes held, so
        // 129 requested tubes are spaced as 128.
        const double angle = 2 * M_PI * i / held;
        expected.circles << Circle{20.5 * std::cos(angle), 20.5 * std::sin(angle), 1, ""}
                         << Circle{20.5 * std::cos(angle), 20.5 * std::sin(angle), 0.8, ""};
        // Each tube adds two circles, outside then inside, so tube 3 has its outside circle at
        // index 6.
        expected.hitCircles << 2 * i;
    }
    return expected;
}

BaseCase tubeFins128(CRocket &rocket)
{
    return tubeFins(128, rocket);
}

BaseCase tubeFins129(CRocket &rocket)
{
    return tubeFins(129, rocket);
}

// A pod without parts is drawn as a 30 mm circle with a cross through its centre, and none of it
// answers clicks. The circle reaches 25 mm from the axis, yet the extent stays at the body's 40
// mm.
BaseCase emptySelectedPod(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *pod = attach(body, new CExternalPod, "Pod");
    pod->setAutoCalcRadialDistance(false);
    pod->setAutoCalcRadialAngle(false);
    pod->setRadialLoc(10);
    settle(rocket);
    BaseCase expected = baseCase(pod, {{0, -10, 30, ""}}, {});
    expected.selected = true;
    // Half the view is 1.05 * 40 / 2 = 21 mm. The lower end of the cross, (0, 5), therefore lies
    // at (2100, 2600) in drawing units.
    const auto at = [](double x, double y) { return QVector<double>{100 * (x + 21), 100 * (y + 21)}; };
    expected.paths = {{{'M', at(0, 5)}, {'L', at(0, -25)}, {'M', at(15, -10)}, {'L', at(-15, -10)}}};
    return expected;
}

BaseCase ringTail(CRocket &rocket)
{
    CBodyTube *body = referenceBody(rocket);
    auto *tail = attach(body, new CRingTail, "Tail");
    tail->setOD(80);
    tail->setID(78);
    tail->setLen(40);
    tail->setFinCount(3);
    tail->setThickness(2);
    tail->setXb(160);
    settle(rocket);
    BaseCase expected = baseCase(tail, {{0, 0, 80, ""}, {0, 0, 78, ""}}, {0});
    // The tail's 80 mm outside diameter is wider than the body and sets the size of the view.
    expected.extent = 80;
    return expected;
}

} // namespace

// Lets the function pointer travel through QVariant as a column of test data. It specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(BuildCase)

class TestBaseView : public QObject
{
    Q_OBJECT

private slots:
    void circlesOfTheParts_data()
    {
        QTest::addColumn<BuildCase>("build");
        QTest::newRow("loaded motor mount") << &loadedMount;
        QTest::newRow("nose cone with shoulder") << &noseWithShoulder;
        QTest::newRow("nose cone") << &noseWithoutShoulder;
        QTest::newRow("launch lug") << &lug;
        QTest::newRow("bulkhead without bore") << &bulkhead;
        QTest::newRow("engine block") << &engineBlock;
        QTest::newRow("centering ring in a pod") << &ringInAPod;
        QTest::newRow("128 tube fins") << &tubeFins128;
        QTest::newRow("129 tube fins held at 128") << &tubeFins129;
        QTest::newRow("empty selected pod") << &emptySelectedPod;
        QTest::newRow("ring tail") << &ringTail;
    }
    void circlesOfTheParts()
    {
        QFETCH(BuildCase, build);
        CRocket rocket;
        // The design must be complete and settled before the renderer is created and draws it.
        const BaseCase expected = build(rocket);
        CRenderOptions options;
        // The same colour that loadedMount expects for its motor disc.
        options.rgbEngine = QzanColor(QStringLiteral("rgb(150,90,40)"));
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        if (expected.selected)
            render.selectPart(expected.part);
        QzanSvg root;
        render.renderBaseView(false, &root);

        auto *group = dynamic_cast<QzanGroup *>(partGroup(&root, *expected.part));
        QVERIFY(group);
        // The circles are compared in the coordinates of the view, which a transform on the group
        // would shift.
        QVERIFY(!group->getTransform().hasValue());
        QList<QzanCircle *> circles;
        QList<QzanPath *> paths;
        for (QzanSvgBase *child : childElements(group)) {
            if (auto *circle = dynamic_cast<QzanCircle *>(child))
                circles << circle;
            else if (auto *path = dynamic_cast<QzanPath *>(child))
                paths << path;
        }
        // The axis at the centre of a view 1.05 times the extent wide and high. Tube-fin centres keep
        // their sines to 5 decimals.
        const double centre = 1.05 * expected.extent / 2;
        // A failed comparison leaves the test here, so the loop below can index both lists.
        QCOMPARE(circles.size(), expected.circles.size());
        for (int i = 0; i < circles.size(); ++i) {
            const Circle &c = expected.circles[i];
            // For the ring in a pod the centre is 1.05 * 100 / 2 = 52.5 mm, so y = -40 is expected
            // at 100 * 12.5 = 1250. The margin of 0.05 units covers the rounded sines: 2050 units
            // times 0.000005 is about 0.01.
            QVERIFY2(std::abs(circles[i]->getCx().doubleValue() - 100 * (c.x + centre)) < 0.05, qPrintable(QString::number(i)));
            QVERIFY2(std::abs(circles[i]->getCy().doubleValue() - 100 * (c.y + centre)) < 0.05, qPrintable(QString::number(i)));
            QCOMPARE(circles[i]->getR().doubleValue(), 100 * c.diameter / 2);
            if (!c.fill.isEmpty()) {
                QCOMPARE(circles[i]->getFill().toString(), c.fill);
                QCOMPARE(circles[i]->getStroke().toString(), c.fill);
            }
        }
        // These are compared as pointers and in order: the renderer must have recorded the very
        // elements in the drawing. For the empty pod both lists are empty.
        QList<QzanSvgBase *> hits;
        for (int index : expected.hitCircles)
            hits << circles[index];
        QCOMPARE(render.partCircles().value(expected.part), hits);
        if (!expected.paths.isEmpty()) {
            QCOMPARE(paths.size(), expected.paths.size());
            for (int i = 0; i < paths.size(); ++i) {
                QString message;
                QVERIFY2(sameCommands(commands(*paths[i]), expected.paths[i], 1e-6, message), qPrintable(message));
            }
        }
    }

    // The holes of the cluster's centering rings are where the mounts pass through them.
    void centeringRingsShowTheirDrilledHoles()
    {
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/cluster_mount.rkt"), errorText), 0);
        CRocket &rocket = document.rocket();
        CRing *ring = nullptr;
        QList<QPointF> mounts;
        double mountOD = 0;
        // A std::function, because the lambda calls itself by name to go down into attached parts.
        std::function<void(const CRocketPartList &)> walk = [&](const CRocketPartList &parts) {
            for (CRocketPart *part : parts) {
                // Keeps the first ring met; later ones do not replace it.
                if (auto *found = dynamic_cast<CRing *>(part); found && !ring)
                    ring = found;
                if (auto *mount = dynamic_cast<CBodyTube *>(part); mount && mount->isMotorMount()) {
                    double h = 0;
                    double v = 0;
                    rocket.radialOffsetOf(mount, h, v, LengthUnit::Millimeter);
                    mounts << QPointF(h, v);
                    // The last mount met sets the diameter, so the check relies on all mounts of
                    // the cluster being the same size.
                    mountOD = mount->od();
                }
                walk(part->attachedParts());
            }
        };
        walk(rocket.stage3Parts());
        QVERIFY(ring);
        QCOMPARE(mounts.size(), 3);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderBaseView(false, &root);

        QList<QzanCircle *> circles;
        // The cast has no check at run time and holds only while the ring's group contains nothing
        // but circles.
        for (QzanSvgBase *child : childElements(partGroup(&root, *ring)))
            circles << static_cast<QzanCircle *>(child);
        // The outside circle, then one hole per mount of the mount's diameter.
        QCOMPARE(circles.size(), 4);
        // The view is sized by the largest diameter including fins, as the extent is in the cases
        // above.
        const double centre = 100 * 1.05 * rocket.maxDiaWithFins() / 2;
        // Only the outside circle answers clicks; the holes do not.
        QCOMPARE(render.partCircles().value(ring), QList<QzanSvgBase *>{circles[0]});
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(circles[i]->getR().doubleValue(), 100 * mountOD / 2);
            // Takes the drawing position back to millimetres from the axis, the form in which
            // radialOffsetOf gave the mounts.
            const QPointF hole((circles[i]->getCx().doubleValue() - centre) / 100,
                               (circles[i]->getCy().doubleValue() - centre) / 100);
            // The holes may come in any order, so each is accepted if some mount lies within 0.001
            // mm of it.
            QVERIFY2(std::any_of(mounts.begin(), mounts.end(),
                                 [&](const QPointF &m) { return QLineF(m, hole).length() < 1e-3; }),
                     qPrintable(QStringLiteral("a hole at %1, %2").arg(hole.x()).arg(hole.y())));
        }
    }
};

ORVEX_TEST(TestBaseView)
#include "tst_BaseView.moc"
