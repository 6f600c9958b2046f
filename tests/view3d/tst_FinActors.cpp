/*
 * Checks that fin sets, ring tails and tube fins become the right actors in a VTK assembly: their
 * number, direction, position and tilt, and the outcome for impossible or excessive input. Each
 * test makes a part, hangs it in a FinScene, which settles the rocket, and then builds an actor
 * against the scene's builder and assembly. Expected places are asked of the part after settling,
 * for example through station(), and compared with the bounds or positions of the actors.
 */
#include "PartDesigns.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"

#include "appstate/COrvexGlobal.h"
#include "components/CFinSet.h"
#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktExtrusionActor.h"
#include "view3d/RktFinActors.h"
#include "view3d/RktWing.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProp3DCollection.h>

#include <cmath>
#include <memory>

using namespace partdesign;

namespace {

constexpr double kThickness = 3;

// The root runs from x = 0 to 60 and the tip from 20 to 50, so the root alone sets the extent
// along x. The tab sizes are zeroed so that the fin is its planform and nothing more. The caller
// has to attach the returned part to a tube.
CFinSet *trapezoidFins(int count, double radialAngleDegrees = 0)
{
    auto *fins = new CFinSet;
    fins->setFinCount(count);
    fins->setShapeCode(0);
    fins->setTipShapeCode(0);
    fins->setRootChord(60);
    fins->setTipChord(30);
    fins->setSemiSpan(40);
    fins->setSweepDistance(20);
    fins->setThickness(kThickness);
    fins->setRadialAngle(radialAngleDegrees, AngleUnit::Degree);
    fins->setTabLength(0);
    fins->setTabDepth(0);
    fins->setXb(200);
    return fins;
}

// Equal chords without sweep make each fin a rectangle. The ring tests rely on the OD of 110,
// hence a radius of 55, on the length of 40 and on an ID below the OD.
CRingTail *ringTail(int count, double radialAngleDegrees = 0)
{
    auto *tail = new CRingTail;
    tail->setFinCount(count);
    tail->setShapeCode(0);
    tail->setRootChord(50);
    tail->setTipChord(50);
    tail->setSemiSpan(30);
    tail->setSweepDistance(0);
    tail->setThickness(kThickness);
    tail->setRadialAngle(radialAngleDegrees, AngleUnit::Degree);
    tail->setOD(110);
    tail->setID(106);
    tail->setLen(40);
    tail->setXb(250);
    return tail;
}

// A rocket of a nose cone and a tube of OD 40 that holds the parts.
struct FinScene
{
    CRocket rocket;
    RktConsRender builder;
    CRender3DOptions options;
    vtkNew<vtkAssembly> assembly;
    CBodyTube *body = tube(40, 39, 300);

    // The parts go on the body and the body on the stage before settle runs, so settle sees the
    // finished tree. A test that changes a part later works without a second settle.
    explicit FinScene(const CRocketPartList &attached)
    {
        builder.setSceneName("main");
        body->attachedParts() << attached;
        rocket.stage3Parts() << cone(40, 100) << body;
        settle(rocket);
    }
};

// The direction (degrees, 0..360) in which the actor stands from the rocket axis, seen along x.
double directionOf(vtkActor *actor)
{
    // VTK orders bounds as minimum and maximum of x, then y, then z, so this is the angle of the
    // box centre in the y-z plane. A centre at y = 0, z = -10 gives -90, returned as 270.
    double bounds[6];
    actor->GetBounds(bounds);
    const double angle = std::atan2((bounds[4] + bounds[5]) / 2, (bounds[2] + bounds[3]) / 2) * 180 / kPi;
    return angle < 0 ? angle + 360 : angle;
}

// fmod keeps the sign of its first argument, hence the second step: -270 stays -270 and then
// becomes 90, while 390 becomes 30.
double normalised(double degrees)
{
    degrees = std::fmod(degrees, 360);
    return degrees < 0 ? degrees + 360 : degrees;
}

// The z of the mesh point nearest the leading edge (smallest x).
double leadingEdgeZ(vtkPolyData *mesh)
{
    // The strict comparison below keeps the first of several points with equal x; a mesh without
    // points gives 0.
    double best[3] = {1e9, 0, 0};
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        double p[3];
        mesh->GetPoint(i, p);
        if (p[0] < best[0])
            std::copy(p, p + 3, best);
    }
    return best[2];
}

} // namespace

class TestFinActors : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row, so no row sees
    // global state left by another.
    void init() { m_global = std::make_unique<COrvexGlobal>(); }
    void cleanup() { m_global.reset(); }

    void finsAroundTheBody_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("radialAngle");
        QTest::newRow("4 fins at 0") << 4 << 0.0;
        QTest::newRow("3 fins from 30 degrees") << 3 << 30.0;
    }

    // Fin i stands at −(φ + i · 360/n) about the axis; a ring tail's fins the other way round.
    void finsAroundTheBody()
    {
        QFETCH(int, count);
        QFETCH(double, radialAngle);
        CFinSet *fins = trapezoidFins(count, radialAngle);
        CRingTail *tail = ringTail(count, radialAngle);
        FinScene scene({fins, tail});
        RktFinSetActor finActor(fins, &scene.builder);
        finActor.build(scene.assembly, scene.options);
        RktRingTailActor tailActor(tail, &scene.builder);
        tailActor.build(scene.assembly, scene.options);
        QCOMPARE(finActor.finCount(), count);
        QCOMPARE(tailActor.finCount(), count);
        for (int i = 0; i < count; ++i) {
            const double step = 360.0 / count;
            // For 3 fins from 30 degrees the fin set is expected at 330, 210 and 90, the ring tail
            // at 30, 150 and 270.
            QVERIFY_ABSOLUTE(directionOf(finActor.finActor(i)), normalised(-(radialAngle + i * step)), 0.5,
                             QString("fin %1").arg(i));
            QVERIFY_ABSOLUTE(directionOf(tailActor.finActor(i)), normalised(radialAngle + i * step), 0.5,
                             QString("ring tail fin %1").arg(i));
        }
        double bounds[6];
        finActor.finActor(0)->GetBounds(bounds);
        // Turning a fin about the rocket axis leaves its x extent alone, so fin 0 can stand for
        // the others: the root chord of 60 starts at the station.
        QVERIFY_ABSOLUTE(bounds[0], fins->station(), 1e-3);
        QVERIFY_ABSOLUTE(bounds[1], fins->station() + 60, 1e-3);
        // count fins, count ring tail fins, the ring tube and its inner wall.
        QCOMPARE(scene.assembly->GetParts()->GetNumberOfItems(), 2 * count + 1);
        finActor.detach(scene.assembly);
        tailActor.detach(scene.assembly);
        QCOMPARE(scene.assembly->GetParts()->GetNumberOfItems(), 0);
    }

    void cantTurnsTheFins_data()
    {
        QTest::addColumn<double>("cant");
        QTest::addColumn<bool>("leadingEdgeUp");
        QTest::newRow("cant -10: a turn of 10") << -10.0 << true;
        QTest::newRow("cant 10: a turn of 350") << 10.0 << false;
    }

    // A turn by a positive angle about y through the pivot lifts the leading edge, ahead of the
    // pivot, above the middle of the thickness.
    void cantTurnsTheFins()
    {
        QFETCH(double, cant);
        QFETCH(bool, leadingEdgeUp);
        CFinSet *fins = trapezoidFins(4);
        fins->setCantAngle(cant, AngleUnit::Degree);
        fins->setCantPivotPoint(30);
        FinScene scene({fins});
        RktFinSetActor actor(fins, &scene.builder);
        actor.build(scene.assembly, scene.options);
        // The untilted mesh runs from z = 0 to 3, so taking off 1.5 measures the lift from the
        // middle plane, in which the pivot lies.
        const double lift = leadingEdgeZ(actor.fin(0).mesh()) - kThickness / 2;
        // The foremost corner of the root, 30 ahead of the pivot and half a thickness off the middle.
        const double a = 10 * kPi / 180;
        // 30 · sin 10° - 1.5 · cos 10° is 5.209 - 1.477 = 3.732. With the front raised the lower
        // corner is the foremost one, hence the subtraction; turned the other way it is the upper
        // corner, and the lift is -3.732.
        QVERIFY_ABSOLUTE(std::fabs(lift), 30 * std::sin(a) - kThickness / 2 * std::cos(a), 1e-4);
        QCOMPARE(lift > 0, leadingEdgeUp);
    }

    void bodyOffsetMovesTheFins()
    {
        CFinSet *fins = trapezoidFins(3);
        CBodyTube *pod = tube(30, 29, 150, 50);
        pod->setRadialLoc(45);
        pod->setRadialAngle(kPi / 3);
        pod->attachedParts() << fins;
        fins->setXb(20);
        FinScene scene({pod});
        double offY = 0, offZ = 0;
        scene.rocket.radialOffsetOf(fins, offY, offZ, LengthUnit::Millimeter);
        // Guards the checks below, which would show nothing about the pod if its offset were near
        // zero.
        QVERIFY(std::hypot(offY, offZ) > 40);
        RktFinSetActor actor(fins, &scene.builder);
        actor.build(scene.assembly, scene.options);
        for (int i = 0; i < 3; ++i) {
            // The three fins are held to one position, since they differ by their turn. The
            // offsets change axis and sign on the way into the view: offY = 10 and offZ = 20 would
            // ask for y = -20 and z = -10 - 1.5 = -11.5.
            const double *position = actor.finActor(i)->GetPosition();
            QVERIFY_ABSOLUTE(position[0], fins->station(), 1e-9);
            // Sines and cosines of the half turn are cut to five decimals.
            QVERIFY_ABSOLUTE(position[1], -offZ, 1e-3);
            QVERIFY_ABSOLUTE(position[2], -offY - kThickness / 2, 1e-3);
        }
    }

    void finCounts_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("built");
        // The part holds no more than the actor shows.
        QTest::newRow("40 fins show 32") << 40 << 32;
        QTest::newRow("no fins") << 0 << 0;
    }

    void finCounts()
    {
        QFETCH(int, asked);
        QFETCH(int, built);
        // Qt Test fails a test whose announced message never comes, so the warning is announced
        // just for the row above the limit, and before the part receives its count.
        if (asked > RktFinSetActor::MaxFins)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has 40 fins; it is given 32"));
        CFinSet *fins = trapezoidFins(asked);
        FinScene scene({fins});
        RktFinSetActor actor(fins, &scene.builder);
        actor.build(scene.assembly, scene.options);
        QCOMPARE(actor.finCount(), built);
        QCOMPARE(scene.assembly->GetParts()->GetNumberOfItems(), built);
    }

    void ringTailOfManyFins()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has 40 fins; it is given 32"));
        CRingTail *tail = ringTail(40);
        FinScene scene({tail});
        RktRingTailActor actor(tail, &scene.builder);
        actor.build(scene.assembly, scene.options);
        QCOMPARE(actor.finCount(), 32);
        QVERIFY(actor.isBuilt());
    }

    void ringTailRing()
    {
        CRingTail *tail = ringTail(4);
        FinScene scene({tail});
        RktRingTailActor actor(tail, &scene.builder);
        actor.build(scene.assembly, scene.options);
        double bounds[6];
        // The highest y of a 15-gon depends on how it is turned: a corner on top gives 55, a flat
        // side 55 · cos 12° = 53.80. The check below accepts that range.
        actor.ring().mainActor()->GetBounds(bounds);
        QVERIFY_ABSOLUTE(bounds[0], tail->station(), 0.01);
        QVERIFY_ABSOLUTE(bounds[1], tail->station() + 40, 0.01);
        // The ring's outside is a 15-gon of radius 55 about the axis.
        QVERIFY(bounds[3] <= 55 + 1e-4 && bounds[3] >= 55 * std::cos(kPi / 15));
        // The ring tail's fins are square whatever the part says.
        tail->setTipShapeCode(1);
        tail->setCantAngle(5, AngleUnit::Degree);
        RktRingTailActor again(tail, &scene.builder);
        // Without an assembly the meshes are still made. The first actor keeps the mesh it built
        // before the part changed, so the two can be compared.
        again.build(nullptr, scene.options);
        actor.fin(0).mesh()->GetBounds(bounds);
        double bounds2[6];
        again.fin(0).mesh()->GetBounds(bounds2);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(bounds2[i], bounds[i]);
    }

    void ringTailWithoutRingIsLeftOut()
    {
        CRingTail *tail = ringTail(4);
        // An ID of 120 in an OD of 110 leaves no wall, and the fins are then dropped together with
        // the ring.
        tail->setID(120);
        FinScene scene({tail});
        RktRingTailActor actor(tail, &scene.builder);
        actor.build(scene.assembly, scene.options);
        QVERIFY(!actor.isBuilt());
        QCOMPARE(scene.assembly->GetParts()->GetNumberOfItems(), 0);
    }

    void stlModeWritesOneFin()
    {
        QTemporaryDir dir;
        CFinSet *fins = trapezoidFins(4);
        FinScene scene({fins});
        RktFinSetActor actor(fins, &scene.builder);
        // The file name has to be set before build, which then writes the mesh to the file and
        // adds nothing to the assembly.
        actor.setStlFileName(dir.filePath("fins.stl"));
        actor.build(scene.assembly, scene.options);
        QVERIFY(QFile::exists(dir.filePath("fins.stl")));
        QVERIFY(actor.stlWritten());
        QVERIFY(!actor.isBuilt());
        QCOMPARE(actor.finCount(), 0);
        QCOMPARE(scene.assembly->GetParts()->GetNumberOfItems(), 0);
        QVERIFY(!actor.fin(0).actor());
    }

    void tubeFins_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("id");
        QTest::addColumn<int>("built");
        QTest::newRow("six tubes") << 6 << 17.0 << 6;
        // An ID of 20 exceeds the OD of 18, so none of the six tubes has a wall.
        QTest::newRow("every tube impossible") << 6 << 20.0 << 0;
        QTest::newRow("129 tubes show 128") << 129 << 17.0 << 128;
    }

    void tubeFins()
    {
        QFETCH(int, count);
        QFETCH(double, id);
        QFETCH(int, built);
        auto *tubes = new CTubeFinSet;
        tubes->setOD(18);
        tubes->setLen(80);
        tubes->setRadialLoc(29);
        tubes->setRadialAngle(kPi / 7);
        tubes->setXb(150);
        FinScene scene({tubes});
        // The part holds no more than the actor shows.
        if (count > RktTubeFinSetActor::MaxTubes)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has 129 tubes; it is given 128"));
        tubes->setTubeCount(count);
        tubes->setID(id);
        RktTubeFinSetActor actor(tubes, &scene.builder);
        actor.build(scene.assembly, scene.options);
        QCOMPARE(actor.tubeCount(), built);
        QCOMPARE(scene.assembly->GetParts()->GetNumberOfItems(), built);
        QVector<QPointF> centres;
        tubes->tubeCentres(centres, LengthUnit::Millimeter);
        // Running to the number built means the impossible row checks no tube and the row of 129
        // stops at 128. A centre of x = 29, y = 0 is expected at y = 0, z = -29 in the view.
        for (int i = 0; i < built; ++i) {
            const double *position = actor.tube(i).mainActor()->GetPosition();
            QCOMPARE(position[0], tubes->station());
            QCOMPARE(position[1], -centres[i].y());
            QCOMPARE(position[2], -centres[i].x());
        }
    }

private:
    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestFinActors)
#include "tst_FinActors.moc"
