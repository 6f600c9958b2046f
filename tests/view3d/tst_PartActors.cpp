/*
 * Builds the 3D actors of rocket parts and compares their profile points, positions, areas,
 * volumes and material properties with values worked out by hand. A typical test fills a Scene
 * with parts, lets settle() lay out the rocket, builds an actor into the assembly and then reads
 * the result back from the actor or its VTK objects. The order matters: the parts have to be in
 * the rocket before settle(), and options, scene name and highlight have to be set before the
 * build that should see them. In the table-driven tests the rows carry lambdas that do this setup,
 * and the test function supplies a fresh Scene and the checks. The application-wide settings live
 * in a global object that is recreated around every test run.
 */
#include "PartDesigns.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"

#include "appstate/COrvexGlobal.h"
#include "view3d/RktBodyActors.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktDrilledDiscActor.h"
#include "view3d/RktRecoveryActors.h"

#include <QPointF>
#include <QRegularExpression>
#include <QTest>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkLODActor.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProp3DCollection.h>
#include <vtkProperty.h>

#include <functional>
#include <memory>
#include <vector>

using namespace partdesign;

namespace {

// A rocket, a scene builder of the main view and the actors built from them into one assembly.
struct Scene
{
    CRocket rocket;
    RktConsRender builder;
    CRender3DOptions options;
    vtkNew<vtkAssembly> assembly;
    // Declared last and so destroyed first: the actors hold a pointer to the builder, which
    // therefore outlives them.
    std::vector<std::unique_ptr<RktPartActor>> actors;

    // The name decides whether a selection shows: the material tests expect highlighting to act in
    // "main" and to be ignored in "preview".
    Scene() { builder.setSceneName("main"); }

    // Creates an actor for the part, builds it with the scene's current options and returns it
    // typed. The Scene keeps ownership, and the pointer stays valid when the vector grows because
    // only the unique_ptrs move. The outcome of the build is not reported here, so a caller that
    // expects a part to stay unbuilt asks isBuilt().
    template <class Actor> Actor *build(CRocketPart *part)
    {
        // The element added here is an Actor, which is what makes the static_cast of back() below
        // correct.
        actors.push_back(std::make_unique<Actor>(part, &builder));
        actors.back()->build(assembly, options);
        return static_cast<Actor *>(actors.back().get());
    }
};

using ProfileRow = std::function<RktExtrusionActor *(Scene &)>;

// What a placement row built and where the test expects it.
struct Placed
{
    // Stays null if a row built no actor; placement() checks this before it asks for bounds.
    vtkActor *actor = nullptr;
    double xMin = 0;
    double xMax = 0;
    // Compared with the position of the actor, not with the middle of its bounds.
    double yCentre = 0;
    double zCentre = 0;
};
using PlacementRow = std::function<Placed(Scene &)>;

// Sets up a body tube, the options and the scene for a material row.
using MaterialRow = std::function<void(CBodyTube &, COrvexGlobal &, Scene &)>;

// Meaningful for a closed surface of triangles, which is what vtkMassProperties integrates over.
double volume(vtkPolyData *surface)
{
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(surface);
    mass->Update();
    return mass->GetVolume();
}

double area(vtkPolyData *surface)
{
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(surface);
    mass->Update();
    return mass->GetSurfaceArea();
}

// Each ring of a sweep with N steps is a regular N-gon inscribed in the circle.
double polygonShare(int n)
{
    // The polygon has the area n/2 · R² · sin(2π/n), the circle π · R², so R cancels out. For n =
    // 40 the share is 0.99589, for n = 120 it is 0.99954.
    return n * std::sin(2 * kPi / n) / (2 * kPi);
}

// Gives the radii 20 at the base, 19 at the shoulder and 5 at the core. With the base extension
// and the shoulder the part ends at 100 + 10 + 30 = 140 mm from the tip.
CNoseCone *coneWithShoulder()
{
    CNoseCone *nose = cone(40, 100);
    nose->setBaseExtensionLen(10);
    nose->setShoulderLen(30);
    nose->setShoulderOD(38);
    nose->setConstructionType(0);
    nose->setCoreDia(10);
    nose->setCoreLen(20);
    return nose;
}

// The length of 50 covers the cone between the shoulders alone, so with them the part measures 20
// + 50 + 25 = 95 mm. The radii are 19 and 29 at the shoulders, 20 and 30 at the ends of the cone
// and 6 at the core.
CTransition *conicalTransition()
{
    auto *transition = new CTransition;
    transition->setShapeCode(0);
    transition->setFrontDia(40);
    transition->setRearDia(60);
    transition->setLen(50);
    transition->setFrontShoulderLen(20);
    transition->setFrontShoulderDia(38);
    transition->setRearShoulderLen(25);
    transition->setRearShoulderDia(58);
    transition->setConstructionType(0);
    transition->setCoreDia(12);
    return transition;
}

// A nose cone, then a tube holding the given parts.
CBodyTube *noseAndTube(Scene &scene, const CRocketPartList &attached)
{
    // The nose goes into the stage ahead of the tube, so the tube does not start at the origin of
    // the rocket and a placement that ignored the station would show. The given parts are attached
    // before settle(), which has to see the complete rocket; an empty list leaves the tube bare.
    CNoseCone *nose = cone(41.6, 120);
    CBodyTube *body = tube(41.6, 40.5, 300);
    body->attachedParts() << attached;
    scene.rocket.stage3Parts() << nose << body;
    settle(scene.rocket);
    return body;
}

} // namespace

// QTest stores column values as QVariant, so the function types of the rows need a metatype. The
// macro specialises a Qt template and has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ProfileRow)
Q_DECLARE_METATYPE(PlacementRow)
Q_DECLARE_METATYPE(MaterialRow)

class TestPartActors : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this before each test function and before each row of a table, so a row may
    // change options or isOpaque without affecting the next one. Selection is switched on because
    // the highlight rows depend on it.
    void init()
    {
        m_global = std::make_unique<COrvexGlobal>();
        m_global->setOption(OrvexOption::Enable3DSelect, true);
        m_global->setOption(OrvexOption::EnableTexture, true);
    }
    // Destroying the object here keeps two of them from existing at once: the assignment in init()
    // constructs the new one before it would release an old one.
    void cleanup() { m_global.reset(); }

    // The points are pairs of x along the axis and radius r, in the order in which the profile is
    // drawn. The lambdas run later, in profiles(), each with its own Scene.
    void profiles_data()
    {
        QTest::addColumn<ProfileRow>("make");
        QTest::addColumn<QVector<QPointF>>("points");
        QTest::addColumn<bool>("built");

        // A cone of base radius 20 and length 100: r = 20 x / 100.
        QTest::newRow("nose cone: curve of 5, base extension, shoulder, core")
            << ProfileRow([](Scene &s) {
                   // The five curve points lie at 0, 1/5, 2/5, 3/5 and the full length, so there
                   // is none at x = 80. Then the base extension runs to 110, the radius steps from
                   // 20 to 19 at the same x, the shoulder runs to 110 + 30 = 140, and the last
                   // point drops to the core radius 5.
                   CNoseCone *nose = coneWithShoulder();
                   s.rocket.stage3Parts() << nose;
                   settle(s.rocket);
                   return s.build<RktNoseConeActor>(nose);
               })
            << QVector<QPointF>{{0, 0},   {20, 4},   {40, 8},    {60, 12},  {100, 20},
                                {110, 20}, {110, 19}, {140, 19}, {140, 5}}
            << true;
        QTest::newRow("nose cone without internal surfaces ends at its base extension")
            << ProfileRow([](Scene &s) {
                   // Has to be set before build(), which receives the options. It removes the
                   // shoulder and core points, so the profile ends at radius 20 instead of
                   // returning inwards.
                   s.options.renderInternals = false;
                   CNoseCone *nose = coneWithShoulder();
                   s.rocket.stage3Parts() << nose;
                   settle(s.rocket);
                   return s.build<RktNoseConeActor>(nose);
               })
            << QVector<QPointF>{{0, 0}, {20, 4}, {40, 8}, {60, 12}, {100, 20}, {110, 20}} << true;
        QTest::newRow("hollow nose cone without shoulder closes on the axis")
            << ProfileRow([](Scene &s) {
                   // The core diameter is set, yet the last point is expected at radius 0 and not
                   // at 5.
                   CNoseCone *nose = cone(40, 100);
                   nose->setConstructionType(1);
                   nose->setCoreDia(10);
                   nose->setCoreLen(20);
                   s.rocket.stage3Parts() << nose;
                   settle(s.rocket);
                   return s.build<RktNoseConeActor>(nose);
               })
            << QVector<QPointF>{{0, 0}, {20, 4}, {40, 8}, {60, 12}, {100, 20}, {100, 0}} << true;
        QTest::newRow("a curve resolution of 600 from the settings gives the default 5")
            << ProfileRow([](Scene &s) {
                   // The options are written as text with fields separated by '|', and the field
                   // at index 1 is the curve resolution. Going through fromString() tests the path
                   // by which saved settings arrive. A curve of 600 points would not fit into a
                   // profile, which holds 512.
                   QString text = s.options.toString();
                   QStringList fields = text.split('|');
                   fields[1] = "600";
                   s.options.fromString(fields.join('|'));
                   CNoseCone *nose = cone(40, 100);
                   s.rocket.stage3Parts() << nose;
                   settle(s.rocket);
                   return s.build<RktNoseConeActor>(nose);
               })
            << QVector<QPointF>{{0, 0}, {20, 4}, {40, 8}, {60, 12}, {100, 20}, {100, 0}} << true;
        // Radius 20 at the front, 30 at the rear over 50: r = 20 + 10 x / 50.
        QTest::newRow("transition with both shoulders and a core")
            << ProfileRow([](Scene &s) {
                   // Here x starts at the front end of the front shoulder, which shifts the cone
                   // by 20. The point at x = 30 is thus 10 mm into the cone: 20 + 10 · 10 / 50 =
                   // 22. The profile starts and ends at the core radius 6.
                   CTransition *transition = conicalTransition();
                   s.rocket.stage3Parts() << cone(40, 100) << transition;
                   settle(s.rocket);
                   return s.build<RktTransitionActor>(transition);
               })
            << QVector<QPointF>{{0, 6},   {0, 19},   {20, 19},  {20, 20}, {30, 22}, {40, 24},
                                {50, 26}, {70, 30},  {70, 29},  {95, 29}, {95, 6}}
            << true;
        QTest::newRow("transition without internal surfaces starts its curve behind the shoulder")
            << ProfileRow([](Scene &s) {
                   // The profile still starts at x = 20, so the cone keeps the place it has when
                   // the shoulders are drawn.
                   s.options.renderInternals = false;
                   CTransition *transition = conicalTransition();
                   s.rocket.stage3Parts() << cone(40, 100) << transition;
                   settle(s.rocket);
                   return s.build<RktTransitionActor>(transition);
               })
            << QVector<QPointF>{{20, 20}, {30, 22}, {40, 24}, {50, 26}, {70, 30}} << true;
        QTest::newRow("body tube: front ring, wall, rear ring")
            << ProfileRow([](Scene &s) {
                   s.options.renderInternals = false; // the inner wall would take the profile over
                   CBodyTube *body = tube(41.6, 40.5, 300);
                   s.rocket.stage3Parts() << body;
                   settle(s.rocket);
                   return s.build<RktBodyTubeActor>(body);
               })
            << QVector<QPointF>{{0, 20.25}, {0, 20.8}, {300, 20.8}, {300, 20.25}} << true;
        QTest::newRow("body tube with ID equal to OD stays unbuilt")
            << ProfileRow([](Scene &s) {
                   // Equal diameters leave a wall of zero thickness. The row expects nothing to be
                   // built, so its point list is never compared.
                   CBodyTube *body = tube(41.6, 41.6, 300);
                   s.rocket.stage3Parts() << body;
                   settle(s.rocket);
                   return s.build<RktBodyTubeActor>(body);
               })
            << QVector<QPointF>{} << false;
        QTest::newRow("parachute packed to 3.97 mm: a 3.96 mm bore")
            << ProfileRow([](Scene &s) {
                   // The radii are 3.97 / 2 = 1.985 outside and 3.96 / 2 = 1.98 inside, a wall of
                   // 0.005 mm. Together with the next row this pins the limit from both sides.
                   auto *chute = new PackedParachute(3.97, 60);
                   noseAndTube(s, {chute});
                   return s.build<RktParachuteActor>(chute);
               })
            << QVector<QPointF>{{0, 1.98}, {0, 1.985}, {60, 1.985}, {60, 1.98}} << true;
        QTest::newRow("parachute packed to 3.96 mm is not drawn")
            << ProfileRow([](Scene &s) {
                   // The packed diameter equals the bore, so no wall is left and nothing is built.
                   auto *chute = new PackedParachute(3.96, 60);
                   noseAndTube(s, {chute});
                   return s.build<RktParachuteActor>(chute);
               })
            << QVector<QPointF>{} << false;
        QTest::newRow("streamer packed to 3 mm: a bore of 1.5 mm")
            << ProfileRow([](Scene &s) {
                   // Thinner than the 3.96 mm bore, but unlike the parachute it is still drawn:
                   // the bore becomes half the packed diameter, giving the radii 0.75 and 1.5. The
                   // width of the streamer becomes the length along the axis.
                   auto *streamer = new PackedStreamer(3);
                   streamer->setWidth(50);
                   noseAndTube(s, {streamer});
                   return s.build<RktStreamerActor>(streamer);
               })
            << QVector<QPointF>{{0, 0.75}, {0, 1.5}, {50, 1.5}, {50, 0.75}} << true;
        QTest::newRow("streamer packed to 5 mm: a 3.96 mm bore")
            << ProfileRow([](Scene &s) {
                   // Above 3.96 mm the fixed bore applies again: the radii are 1.98 and 2.5.
                   auto *streamer = new PackedStreamer(5);
                   streamer->setWidth(50);
                   noseAndTube(s, {streamer});
                   return s.build<RktStreamerActor>(streamer);
               })
            << QVector<QPointF>{{0, 1.98}, {0, 2.5}, {50, 2.5}, {50, 1.98}} << true;
        QTest::newRow("streamer of width 0 is not drawn")
            << ProfileRow([](Scene &s) {
                   // The width is the length of the drawn roll, so 0 leaves nothing to draw even
                   // though the diameter is valid.
                   auto *streamer = new PackedStreamer(5);
                   streamer->setWidth(0);
                   noseAndTube(s, {streamer});
                   return s.build<RktStreamerActor>(streamer);
               })
            << QVector<QPointF>{} << false;
    }

    void profiles()
    {
        QFETCH(ProfileRow, make);
        QFETCH(QVector<QPointF>, points);
        QFETCH(bool, built);
        Scene scene;
        RktExtrusionActor *actor = make(scene);
        QCOMPARE(actor->isBuilt(), built);
        // The three checks have to agree: a part that is not built has no main actor and leaves
        // the assembly empty.
        QCOMPARE(actor->mainActor() != nullptr, built);
        QCOMPARE(scene.assembly->GetParts()->GetNumberOfItems() > 0, built);
        if (!built)
            return;
        // Compared first, because the loop below reads the profile by the indices of the expected
        // points.
        QCOMPARE(actor->profileCount(), points.size());
        for (int i = 0; i < points.size(); ++i) {
            QVERIFY_ABSOLUTE(actor->profileX(i), points[i].x(), 1e-9, QString("x of point %1").arg(i));
            QVERIFY_ABSOLUTE(actor->profileR(i), points[i].y(), 1e-9, QString("r of point %1").arg(i));
        }
    }

    // The radius is a fifth of the inner diameter of the surrounding part: 24 / 5 = 4.8 in the
    // tube and 30 / 5 = 6 in the nose cone. For a transition, or with no parent at all, it is 10.
    void massObjectRadius_data()
    {
        QTest::addColumn<int>("parent");
        QTest::addColumn<double>("radius");
        QTest::newRow("body tube of ID 24") << 0 << 24.0 / 5;
        QTest::newRow("nose cone of shoulder OD 30") << 1 << 30.0 / 5;
        QTest::newRow("transition") << 2 << 10.0;
        QTest::newRow("no parent") << 3 << 10.0;
    }

    void massObjectRadius()
    {
        QFETCH(int, parent);
        QFETCH(double, radius);
        Scene scene;
        auto *mass = new CMassObject;
        if (parent == 0) {
            CBodyTube *body = tube(25, 24, 200);
            body->attachedParts() << mass;
            scene.rocket.stage3Parts() << body;
        } else if (parent == 1) {
            CNoseCone *nose = cone(40, 100);
            nose->setShoulderLen(20);
            // Differs from the base diameter of 40, so a radius wrongly taken from the base would
            // be 8 instead of 6.
            nose->setShoulderOD(30);
            nose->attachedParts() << mass;
            scene.rocket.stage3Parts() << nose;
        } else if (parent == 2) {
            CTransition *transition = conicalTransition();
            transition->attachedParts() << mass;
            scene.rocket.stage3Parts() << cone(40, 100) << transition;
        } else {
            // Placed directly in the stage, so that the mass object has no part around it.
            scene.rocket.stage3Parts() << mass;
        }
        settle(scene.rocket);
        auto *actor = scene.build<RktMassObjectActor>(mass);
        QVERIFY(actor->isBuilt());
        QCOMPARE(actor->sphereRadius(), radius);
        double bounds[6];
        actor->actor()->GetBounds(bounds);
        // The sphere of 100 × 100 facets reaches its radius within a thousandth.
        QVERIFY_RELATIVE((bounds[3] - bounds[2]) / 2, radius, 1e-3);
        // The station is the centre of the sphere, not its front end as for the tube and the ring
        // in the placement rows.
        QVERIFY_ABSOLUTE((bounds[0] + bounds[1]) / 2, mass->station(), 1e-6 * radius);
    }

    // The expected positions are read from station() inside the lambdas, after settle() has laid
    // out the rocket, so the rows test the actor against the layout and not the layout itself.
    void placement_data()
    {
        QTest::addColumn<PlacementRow>("make");

        QTest::newRow("body tube from Station to Station + Len") << PlacementRow([](Scene &s) {
            CBodyTube *body = noseAndTube(s, {});
            auto *actor = s.build<RktBodyTubeActor>(body);
            return Placed{actor->actor(), body->station(), body->station() + 300, 0, 0};
        });
        QTest::newRow("launch lug off the axis: its offset turned by 180 degrees") << PlacementRow([](Scene &s) {
            auto *lug = new CLaunchLug;
            lug->setOD(6);
            lug->setID(5);
            lug->setLen(40);
            lug->setXb(50);
            lug->setRadialLoc(24);
            // The sine and cosine of 60 degrees differ, so an actor that mixed up y and z would
            // not pass.
            lug->setRadialAngle(kPi / 3);
            noseAndTube(s, {lug});
            double y = 0, z = 0;
            s.rocket.radialOffsetOf(lug, y, z, LengthUnit::Millimeter);
            auto *actor = s.build<RktLaunchLugActor>(lug);
            // The rocket's offset (y, z) appears in the scene as (-z, -y): the two components
            // change places and signs.
            return Placed{actor->actor(), lug->station(), lug->station() + 40, -z, -y};
        });
        QTest::newRow("motor from Station + the motor offset") << PlacementRow([](Scene &s) {
            CBodyTube *mount = tube(19, 18.2, 80, 10);
            mount->setIsMotorMount(true);
            mount->engineSet()->setEngineCode("C6R");
            mount->engineSet()->engine().setDiameter(18);
            mount->engineSet()->engine().setLength(70);
            noseAndTube(s, {mount});
            mount->engineSet()->setEngineOffsetMm(7);
            // A motor is not a part of its own; its actor is built from the tube that carries the
            // engine set. With the offset of 7 it spans from 7 to 77 mm behind the station of the
            // mount.
            auto *actor = s.build<RktEngineActor>(mount);
            const double front = mount->station() + 7;
            return Placed{actor->actor(), front, front + 70, 0, 0};
        });
        QTest::newRow("transition: its front shoulder ahead of its Station") << PlacementRow([](Scene &s) {
            CTransition *transition = conicalTransition();
            s.rocket.stage3Parts() << cone(40, 100) << transition;
            settle(s.rocket);
            auto *actor = s.build<RktTransitionActor>(transition);
            // The station marks the start of the cone, so the front shoulder reaches 20 mm ahead
            // of it and the rear end lies 50 + 25 = 75 mm behind it, 95 mm in all.
            return Placed{actor->actor(), transition->station() - 20, transition->station() + 50 + 25, 0, 0};
        });
        QTest::newRow("ring from Station to Station + Len") << PlacementRow([](Scene &s) {
            auto *ring = new CRing;
            ring->setUsageCode(1);
            ring->setAutoSize(false);
            ring->setOD(40.5);
            // An inner diameter of 0 makes the ring a full disc.
            ring->setID(0);
            ring->setLen(6);
            ring->setXb(30);
            noseAndTube(s, {ring});
            auto *actor = s.build<RktDrilledDiscActor>(ring);
            return Placed{actor->actor(), ring->station(), ring->station() + 6, 0, 0};
        });
    }

    void placement()
    {
        QFETCH(PlacementRow, make);
        Scene scene;
        const Placed placed = make(scene);
        // Stops the test here if the row has no actor, before the pointer is used.
        QVERIFY(placed.actor);
        double bounds[6];
        placed.actor->GetBounds(bounds);
        // The smoothing filter moves the ends by less than a hundredth of a millimetre.
        QVERIFY_ABSOLUTE(bounds[0], placed.xMin, 0.01);
        QVERIFY_ABSOLUTE(bounds[1], placed.xMax, 0.01);
        // The axis of the part (the bounds of an odd polygon are not centred on it); the turn goes
        // through sines and cosines cut to five decimals.
        QVERIFY_ABSOLUTE(placed.actor->GetPosition()[1], placed.yCentre, 1e-3);
        QVERIFY_ABSOLUTE(placed.actor->GetPosition()[2], placed.zCentre, 1e-3);
    }

    void tubeSurfaceArea_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("display resolution 15") << 15;
        QTest::newRow("resolution 90") << 90;
    }

    // The main surface of a tube (rings and outer wall) by its area: the wall has N flat facets of
    // width 2R sin(π/N), each end ring is the difference of two regular N-gons.
    void tubeSurfaceArea()
    {
        QFETCH(int, steps);
        Scene scene;
        // Sets the number of facets around the tube, which is the N of the formula below.
        scene.options.extrusionFilterResolution = steps;
        const double R = 20.8, r = 20.25, L = 300;
        CBodyTube *body = tube(2 * R, 2 * r, L);
        scene.rocket.stage3Parts() << body;
        settle(scene.rocket);
        auto *actor = scene.build<RktBodyTubeActor>(body);
        // Each end ring has the area N/2 · sin(2π/N) · (R² - r²), so the two together lose the
        // factor 1/2. For N = 15 the facets are 8.649 mm wide, the wall has 38921 mm² and the
        // rings 138 mm², 39059 mm² in all. A round wall would have about 39207 mm², which is
        // outside the tolerance, so this row does tell the polygon from the circle.
        const double expected = steps * 2 * R * std::sin(kPi / steps) * L + steps * std::sin(2 * kPi / steps) * (R * R - r * r);
        // The smoothing filter changes the area by less than a thousandth.
        QVERIFY_RELATIVE(area(actor->mainSurface()), expected, 1e-3);
        // The inner wall belongs to a second actor and is therefore missing from the area above.
        QVERIFY(actor->secondActor());
    }

    void motorVolume()
    {
        Scene scene;
        scene.options.extrusionFilterResolution = 40;
        CBodyTube *mount = tube(25, 24.1, 100);
        mount->setIsMotorMount(true);
        mount->engineSet()->setEngineCode("D12R");
        mount->engineSet()->engine().setDiameter(24);
        mount->engineSet()->engine().setLength(70);
        scene.rocket.stage3Parts() << mount;
        settle(scene.rocket);
        auto *actor = scene.build<RktEngineActor>(mount);
        // The motor is a full cylinder of radius 12: 31667 mm³ when round, 31537 mm³ with 40
        // facets. The difference of 0.4 percent is larger than the tolerance, so the polygon
        // factor is needed.
        const double expected = kPi * 12 * 12 * 70 * polygonShare(40);
        QVERIFY_RELATIVE(volume(actor->mainSurface()), expected, 2e-3);
    }

    void ringVolume_data()
    {
        QTest::addColumn<int>("innerTubes");
        QTest::newRow("centering ring without holes: an annulus") << 0;
        QTest::newRow("centering ring with two holes") << 2;
    }

    void ringVolume()
    {
        QFETCH(int, innerTubes);
        Scene scene;
        // A fine grid is needed for the row with holes, because the clipped edges follow it and a
        // coarse one would miss the tolerance.
        scene.options.circumferentialResolution = 120;
        scene.options.radialResolution = 30;
        auto *ring = new CRing;
        ring->setUsageCode(0);
        ring->setAutoSize(false);
        ring->setOD(40.5);
        ring->setID(19);
        ring->setLen(5);
        ring->setXb(20);
        CRocketPartList attached{ring};
        if (innerTubes == 2) {
            CBodyTube *left = tube(13, 12.4, 100, 0);
            left->setRadialLoc(10);
            // The tubes lie on opposite sides of the axis, reaching from 3.5 to 16.5 mm and from 7
            // to 17 mm from it. Their holes neither overlap nor cross the rim at 20.25 mm, so the
            // two areas can simply be subtracted.
            left->setRadialAngle(kPi / 2);
            CBodyTube *right = tube(10, 9.4, 100, 0);
            right->setRadialLoc(12);
            right->setRadialAngle(3 * kPi / 2);
            attached << left << right;
        }
        noseAndTube(scene, attached);
        // Finds the tubes that pass through the ring, so it has to follow the attachment of the
        // tubes and precede the build. The count is checked on its own to tell a missed tube from
        // a badly clipped disc.
        ring->computeHoles();
        QCOMPARE(ring->holeCount(), innerTubes);
        auto *actor = scene.build<RktDrilledDiscActor>(ring);
        QVERIFY(actor->isBuilt());

        const int n = 120;
        const double Ro = 40.5 / 2, len = 5;
        double expected = 0;
        if (innerTubes == 0) {
            // The annulus between the radii 20.25 and 9.5 gives about 5021 mm³.
            expected = kPi * (Ro * Ro - 9.5 * 9.5) * len * polygonShare(n);
        } else {
            // Only the holes of the two tubes, with radii 6.5 and 5, are taken out here; the inner
            // diameter of 19 plays no part. The result is 6438 - 1056 = 5382 mm³.
            expected = kPi * Ro * Ro * len * polygonShare(n) - kPi * (6.5 * 6.5 + 5 * 5) * len;
        }
        // The clipped hole edges follow the disc's grid: within half a percent.
        QVERIFY_RELATIVE(std::fabs(volume(actor->solid())), expected, 5e-3);
    }

    // Each lambda changes a tube that material() has prepared with the simple colour model and
    // finish 0, so a row that touches neither expects specular 1 and power 75.
    void material_data()
    {
        QTest::addColumn<MaterialRow>("setUp");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("specular");
        QTest::addColumn<double>("power");

        QTest::newRow("finish 0") << MaterialRow([](CBodyTube &body, COrvexGlobal &, Scene &) {
            body.setOpacity(0.7);
            body.setFinishCode(0);
        }) << 0.7 << 1.0 << 75.0;
        QTest::newRow("finish 1") << MaterialRow([](CBodyTube &body, COrvexGlobal &, Scene &) {
            body.setFinishCode(1);
        }) << 1.0 << 0.75 << 50.0;
        QTest::newRow("finish 2") << MaterialRow([](CBodyTube &body, COrvexGlobal &, Scene &) {
            body.setFinishCode(2);
        }) << 1.0 << 0.5 << 25.0;
        QTest::newRow("finish 7") << MaterialRow([](CBodyTube &body, COrvexGlobal &, Scene &) {
            body.setFinishCode(7);
        }) << 1.0 << 0.5 << 5.0;
        QTest::newRow("own coefficients without the simple colour model")
            << MaterialRow([](CBodyTube &body, COrvexGlobal &, Scene &) {
                   body.setSimpleColorModel(false);
                   body.setSpecular(0.3);
                   body.setSpecularPower(12);
               })
            << 1.0 << 0.3 << 12.0;
        QTest::newRow("see-through") << MaterialRow([](CBodyTube &body, COrvexGlobal &global, Scene &) {
            body.setOpacity(0.7);
            // See-through replaces the part's own opacity of 0.7 by 0.2 and does not multiply the
            // two.
            global.isOpaque = true;
        }) << 0.2 << 1.0 << 75.0;
        QTest::newRow("main scene, this part selected") << MaterialRow([](CBodyTube &body, COrvexGlobal &, Scene &) {
            body.setOpacity(0.7);
            // On this tube, highlight 1 means that it is selected itself and 2 that another part
            // is. The selected part is drawn fully opaque whatever its own opacity is.
            body.setHighlight(1);
        }) << 1.0 << 1.0 << 75.0;
        QTest::newRow("main scene, another part selected")
            << MaterialRow([](CBodyTube &body, COrvexGlobal &, Scene &) { body.setHighlight(2); }) << 0.1 << 1.0
            << 75.0;
        QTest::newRow("see-through, another part selected")
            << MaterialRow([](CBodyTube &body, COrvexGlobal &global, Scene &) {
                   // Both rules apply, and the dimming to 0.1 for another selected part wins over
                   // the 0.2 of see-through.
                   global.isOpaque = true;
                   body.setHighlight(2);
               })
            << 0.1 << 1.0 << 75.0;
        QTest::newRow("another scene: selection changes nothing")
            << MaterialRow([](CBodyTube &body, COrvexGlobal &, Scene &scene) {
                   body.setOpacity(0.7);
                   body.setHighlight(2);
                   // Highlight 2 stays set, but outside the main scene the part keeps its own
                   // opacity.
                   scene.builder.setSceneName("preview");
               })
            << 0.7 << 1.0 << 75.0;
        QTest::newRow("selection switched off") << MaterialRow([](CBodyTube &body, COrvexGlobal &global, Scene &) {
            body.setOpacity(0.7);
            body.setHighlight(2);
            global.setOption(OrvexOption::Enable3DSelect, false);
        }) << 0.7 << 1.0 << 75.0;
    }

    void material()
    {
        QFETCH(MaterialRow, setUp);
        QFETCH(double, opacity);
        QFETCH(double, specular);
        QFETCH(double, power);
        Scene scene;
        CBodyTube *body = tube(41.6, 40.5, 300);
        body->setSimpleColorModel(true);
        body->setFinishCode(0);
        scene.rocket.stage3Parts() << body;
        settle(scene.rocket);
        // Runs after settle() and before the build, so the first build already sees the changed
        // part, settings and scene name.
        setUp(*body, *m_global, scene);
        auto *actor = scene.build<RktBodyTubeActor>(body);
        // Fetched once and read again after refresh(), so the test also requires that refresh()
        // changes this property and does not put a new one in its place.
        vtkProperty *property = actor->actor()->GetProperty();
        QCOMPARE(property->GetOpacity(), opacity);
        QCOMPARE(property->GetSpecular(), specular);
        QCOMPARE(property->GetSpecularPower(), power);
        // The refresh applies the same rules after a change of selection.
        body->setHighlight(0);
        actor->refresh();
        // Without a highlight only see-through or the part's own opacity remain. In the row that
        // combines see-through with another selected part the value goes from 0.1 to 0.2.
        QCOMPARE(property->GetOpacity(), m_global->isOpaque ? 0.2 : body->opacity());
    }

    void colours_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QVector<double>>("ambient");
        QTest::addColumn<QVector<double>>("specular");
        // Both flags are true here, and the white specular colour shows that the simple model
        // takes precedence over the single colour.
        QTest::newRow("simple colour model: white highlights, ambient of the colour")
            << true << true << QVector<double>{0.2, 0.4, 0.6} << QVector<double>{1, 1, 1};
        QTest::newRow("single colour: every colour the diffuse one")
            << false << true << QVector<double>{0.2, 0.4, 0.6} << QVector<double>{0.2, 0.4, 0.6};
        QTest::newRow("own colours") << false << false << QVector<double>{0, 1, 0} << QVector<double>{1, 0, 1};
    }

    void colours()
    {
        QFETCH(bool, simple);
        QFETCH(bool, single);
        QFETCH(QVector<double>, ambient);
        QFETCH(QVector<double>, specular);
        Scene scene;
        CBodyTube *body = tube(41.6, 40.5, 300);
        body->setSimpleColorModel(simple);
        body->setUseSingleColor(single);
        // Chosen to give round fractions: 51 / 255 = 0.2, 102 / 255 = 0.4 and 153 / 255 = 0.6. The
        // ambient and specular colours differ from it in each channel, so a colour taken from the
        // wrong source is noticed.
        body->setDiffuseColor(QzanColor("rgb(51,102,153)"));
        body->setAmbientColor(QzanColor("rgb(0,255,0)"));
        body->setSpecularColor(QzanColor("rgb(255,0,255)"));
        scene.rocket.stage3Parts() << body;
        settle(scene.rocket);
        vtkProperty *property = scene.build<RktBodyTubeActor>(body)->actor()->GetProperty();
        const double *diffuse = property->GetDiffuseColor();
        const double *ambientColor = property->GetAmbientColor();
        const double *specularColor = property->GetSpecularColor();
        const double expectedDiffuse[3] = {0.2, 0.4, 0.6};
        for (int i = 0; i < 3; ++i) {
            QVERIFY_ABSOLUTE(diffuse[i], expectedDiffuse[i], 1e-9);
            QVERIFY_ABSOLUTE(ambientColor[i], ambient[i], 1e-9);
            QVERIFY_ABSOLUTE(specularColor[i], specular[i], 1e-9);
        }
    }

    void motorMaterial()
    {
        Scene scene;
        // The motor takes its colour from the options, while its specular value is that of the
        // tube around it.
        scene.options.rgbEngineColor = QzanColor("rgb(255,0,0)");
        m_global->isOpaque = true;
        CBodyTube *mount = tube(25, 24.1, 100);
        mount->setIsMotorMount(true);
        mount->setSpecular(0.4);
        mount->engineSet()->setEngineCode("D12R");
        mount->engineSet()->engine().setDiameter(24);
        mount->engineSet()->engine().setLength(70);
        scene.rocket.stage3Parts() << mount;
        settle(scene.rocket);
        auto *motor = scene.build<RktEngineActor>(mount);
        vtkProperty *property = motor->actor()->GetProperty();
        QCOMPARE(property->GetColor()[0], 1.0);
        QCOMPARE(property->GetColor()[1], 0.0);
        QCOMPARE(property->GetSpecular(), 0.4);
        QCOMPARE(property->GetOpacity(), 1.0); // see-through leaves motors opaque
        // What is selected is the mount, not the motor inside it, so the same highlight that makes
        // a tube opaque dims its motor to 0.1.
        mount->setHighlight(1);
        motor->refresh();
        QCOMPARE(property->GetOpacity(), 0.1);
        // The highlight is still 1, but the new scene name makes the next refresh() ignore it and
        // the motor becomes opaque again.
        scene.builder.setSceneName("preview");
        motor->refresh();
        QCOMPARE(property->GetOpacity(), 1.0);
    }

    void levelOfDetailActors()
    {
        Scene scene;
        CBodyTube *body = tube(41.6, 40.5, 300);
        scene.rocket.stage3Parts() << body;
        settle(scene.rocket);
        QVERIFY(vtkLODActor::SafeDownCast(scene.build<RktBodyTubeActor>(body)->actor()));
        scene.options.useLODActors = false;
        auto *plain = scene.build<RktBodyTubeActor>(body);
        QVERIFY(!vtkLODActor::SafeDownCast(plain->actor()));
        // SafeDownCast also returns null for a null pointer, so this makes sure that a plain actor
        // really exists.
        QVERIFY(plain->actor());
    }

    void secondBuildAddsTheSameActors()
    {
        Scene scene;
        CBodyTube *body = noseAndTube(scene, {});
        auto *actor = scene.build<RktBodyTubeActor>(body);
        vtkPolyData *surface = actor->mainSurface();
        vtkNew<vtkAssembly> other;
        actor->build(other, scene.options);
        // The same surface pointer shows that the second build reuses the existing geometry and
        // merely adds the actors to the other assembly.
        QCOMPARE(actor->mainSurface(), surface);
        QVERIFY(other->GetParts()->IsItemPresent(actor->actor()));
        QVERIFY(other->GetParts()->IsItemPresent(actor->secondActor()));
        // Exactly the main and the second actor, so nothing was added twice; detach() has to
        // remove both of them.
        QCOMPARE(other->GetParts()->GetNumberOfItems(), 2);
        actor->detach(other);
        QCOMPARE(other->GetParts()->GetNumberOfItems(), 0);
    }

    void fullProfileRefusesPoints()
    {
        RktExtrusionActor actor;
        for (int i = 0; i < RktExtrusionActor::MaxProfilePoints; ++i)
            QVERIFY(actor.addProfilePoint(i, 1));
        // A refused point leaves the stored ones as they are, but it is remembered: extruding
        // fails afterwards instead of drawing a profile cut short.
        QVERIFY(!actor.addProfilePoint(600, 1));
        QCOMPARE(actor.profileCount(), RktExtrusionActor::MaxProfilePoints);
        CRender3DOptions options;
        // Has to come before the call that warns. QTest also fails the test if the expected
        // message does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("holds more than 512 points"));
        QVERIFY(!actor.extrudeProfile(options));
        QVERIFY(!actor.mainActor());
        // Also forgets the refused point, so the actor can be used again. Two points are enough
        // for a surface, here a cylinder wall of radius 1.
        actor.clearProfile();
        QVERIFY(actor.addProfilePoint(0, 1));
        QVERIFY(actor.addProfilePoint(1, 1));
        QVERIFY(actor.extrudeProfile(options));
    }

    void ringInAPodWithoutTubeBuilds()
    {
        Scene scene;
        auto *ring = new CRing;
        ring->setUsageCode(2);
        ring->setAutoSize(false);
        ring->setOD(20);
        ring->setID(8);
        ring->setLen(4);
        // Neither the pod nor the transition that carries it is a body tube, so the ring has to be
        // built without a surrounding tube.
        auto *pod = new CExternalPod;
        pod->attachedParts() << ring;
        CTransition *transition = conicalTransition();
        transition->attachedParts() << pod;
        scene.rocket.stage3Parts() << cone(40, 100) << transition;
        settle(scene.rocket);
        auto *actor = scene.build<RktDrilledDiscActor>(ring);
        QVERIFY(actor->isBuilt());
        // Checked besides isBuilt() because a disc without cells would be invisible.
        QVERIFY(actor->solid()->GetNumberOfCells() > 0);
    }

    void planeNormalIsTheUnitCrossProduct()
    {
        // The edges run along the axes so that two components of the normal are exactly zero;
        // QCOMPARE is relative and would not accept a tiny rounding error against 0.0.
        const double a[3] = {1, 1, 1}, b[3] = {3, 1, 1}, c[3] = {1, 1, 5};
        const std::array<double, 3> n = planeNormal(a, b, c);
        // u = (2, 0, 0), v = (0, 0, 4): u × v = (0, -8, 0).
        QCOMPARE(n[0], 0.0);
        // The length 8 is divided out. The sign depends on the order of the points: exchanging b
        // and c would give +1.
        QCOMPARE(n[1], -1.0);
        QCOMPARE(n[2], 0.0);
    }

private:
    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestPartActors)
#include "tst_PartActors.moc"
