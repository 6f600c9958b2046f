/*
 * Checks the scene builder without a window: which parts get actors, how these are spread over the
 * view stages, what ends up in the renderer, and how the camera state becomes text and is read
 * back. The scene tests fill a rocket, set its stage counts, hand it to a RktConsRender, call
 * regenerateScene() and then count actors, assemblies and props. Several give no renderer, because
 * actors are built without one. View stage 1 shows the rocket's stage3Parts() and view stage 2 its
 * stage2Parts(), so the numbers run in opposite directions. The application state is made before
 * each test and dropped after it.
 */
#include "PartDesigns.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"

#include "appstate/COrvexGlobal.h"
#include "components/CSubAssembly.h"
#include "view3d/CameraViewState.h"
#include "view3d/RktBodyActors.h"
#include "view3d/RktConsRender.h"

#include <QTest>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkNew.h>
#include <vtkProp3DCollection.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>

#include <memory>

using namespace partdesign;

namespace {

// A design of the given number of stages, a nose cone and a tube in the upper stage and one tube
// in each booster.
struct StagedDesign
{
    CRocket rocket;
    CBodyTube *upper = tube(40, 39, 300);

    explicit StagedDesign(int stages)
    {
        rocket.stage3Parts() << cone(40, 100) << upper;
        // Stages fill from the top down: a second stage goes into stage2Parts() and a third into
        // stage1Parts().
        if (stages >= 2)
            rocket.stage2Parts() << tube(40, 39, 200);
        if (stages >= 3)
            rocket.stage1Parts() << tube(40, 39, 150);
        // Sets how many stages the design has. How many are shown is a separate number, which the
        // tests set afterwards.
        rocket.setStageCount(stages);
        settle(rocket);
    }
};

// Adds up the actors of the view stages, which count from 1. This counts part and engine actors,
// not the VTK actors inside them.
int actorCount(const RktConsRender &scene)
{
    int count = 0;
    for (int stage = 1; stage <= RktConsRender::MaxViewStages; ++stage)
        count += int(scene.stageActors(stage).size());
    return count;
}

// An assembly counts as one prop however many actors it holds.
int propCount(vtkRenderer *renderer)
{
    return renderer->GetViewProps()->GetNumberOfItems();
}

} // namespace

class TestSceneBuilder : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_global = std::make_unique<COrvexGlobal>(); }
    void cleanup() { m_global.reset(); }

    void stagesShown_data()
    {
        // The cone and the upper tube make 2 actors and each booster tube 1. The number of
        // assemblies follows the stages asked for, not those the design has: one stage with three
        // asked gives three.
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("viewStages");
        QTest::addColumn<QVector<int>>("actorsPerStage");
        QTest::addColumn<int>("assemblies");
        QTest::newRow("two stages, one shown") << 2 << 1 << QVector<int>{2, 0, 0} << 1;
        QTest::newRow("two stages, two shown") << 2 << 2 << QVector<int>{2, 1, 0} << 2;
        QTest::newRow("two stages, three asked: a third empty assembly") << 2 << 3 << QVector<int>{2, 1, 0} << 3;
        QTest::newRow("three stages, three shown") << 3 << 3 << QVector<int>{2, 1, 1} << 3;
        QTest::newRow("one stage, three asked") << 1 << 3 << QVector<int>{2, 0, 0} << 3;
    }

    void stagesShown()
    {
        QFETCH(int, stages);
        QFETCH(int, viewStages);
        QFETCH(QVector<int>, actorsPerStage);
        QFETCH(int, assemblies);
        StagedDesign design(stages);
        design.rocket.setViewStageCount(viewStages);
        RktConsRender scene;
        scene.setRocket(&design.rocket);
        vtkNew<vtkRenderer> renderer;
        scene.setRenderer(renderer);
        scene.regenerateScene(true);
        for (int stage = 1; stage <= 3; ++stage)
            QCOMPARE(int(scene.stageActors(stage).size()), actorsPerStage[stage - 1]);
        int made = 0;
        // stageAssembly() gives null for a stage that is not shown, so this counts the assemblies
        // that were made.
        for (int stage = 1; stage <= 3; ++stage)
            made += scene.stageAssembly(stage) ? 1 : 0;
        QCOMPARE(made, assemblies);
        // Each assembly is in the renderer, and nothing else is, as no part was left out.
        QCOMPARE(propCount(renderer), assemblies);
    }

    // A scene draws at most its bound of parts, whatever the design's size, in build order (the upper
    // stage first, a part before its attached parts); past the bound it names it in a text of its own.
    void aSceneDrawsAtMostItsBound_data()
    {
        QTest::addColumn<int>("upper");   // tubes in the upper stage, each holding a mass object
        QTest::addColumn<int>("booster"); // tubes in the booster
        QTest::addColumn<QVector<int>>("drawnPerStage");
        QTest::addColumn<QString>("note"); // empty: every part drawn
        const int bound = RktConsRender::MostDrawnParts;
        // An upper tube counts twice, once for itself and once for its mass object, so half the
        // bound in tubes fills it exactly.
        QTest::newRow("at the bound") << bound / 2 << 0 << QVector<int>{bound, 0} << QString();
        // One more tube makes two more parts, and these two are left out. QString::arg() replaces
        // both places of %1 with the one value.
        QTest::newRow("past the bound in the upper stage")
            << bound / 2 + 1 << 0 << QVector<int>{bound, 0}
            << QString("The 3-D view shows %1 of the %2 parts of the design: it draws at most %1.").arg(bound).arg(bound + 2);
        // One tube fewer leaves room for 2 of the 5 booster tubes: the bound less 2, plus 5, makes
        // the bound plus 3 parts in all.
        QTest::newRow("past the bound in the booster")
            << bound / 2 - 1 << 5 << QVector<int>{bound - 2, 2}
            << QString("The 3-D view shows %1 of the %2 parts of the design: it draws at most %1.").arg(bound).arg(bound + 3);
    }
    void aSceneDrawsAtMostItsBound()
    {
        QFETCH(int, upper);
        QFETCH(int, booster);
        QFETCH(QVector<int>, drawnPerStage);
        QFETCH(QString, note);
        // Tubes without a size: actors made, no geometry built.
        CRocket rocket;
        for (int n = 0; n < upper; ++n) {
            CBodyTube *holder = tube(0, 0, 0);
            holder->attachedParts() << new CMassObject;
            rocket.stage3Parts() << holder;
        }
        for (int n = 0; n < booster; ++n)
            rocket.stage2Parts() << tube(0, 0, 0);
        rocket.setStageCount(2);
        // Two stages are shown even in rows without booster tubes, so two assemblies are expected
        // in each row.
        rocket.setViewStageCount(2);
        RktConsRender scene;
        scene.setRocket(&rocket);
        vtkNew<vtkRenderer> renderer;
        scene.setRenderer(renderer);
        scene.regenerateScene(true);
        for (int stage = 1; stage <= 2; ++stage)
            QCOMPARE(int(scene.stageActors(stage).size()), drawnPerStage[stage - 1]);
        QCOMPARE(scene.drawnPartCount(), drawnPerStage[0] + drawnPerStage[1]);
        QCOMPARE(scene.shownPartCount(), 2 * upper + booster);
        QCOMPARE(scene.partsLeftOutText(), note);
        // The stage assemblies, and the note when parts were left out.
        QCOMPARE(propCount(renderer), 2 + (note.isEmpty() ? 0 : 1));
        // Built again, the scene holds as much as before.
        scene.regenerateScene(true);
        // The count and the note must start afresh with each build, or the second one would add to
        // the first.
        QCOMPARE(scene.drawnPartCount(), drawnPerStage[0] + drawnPerStage[1]);
        QCOMPARE(propCount(renderer), 2 + (note.isEmpty() ? 0 : 1));
    }

    void editorModeShowsTheEditorStageCount()
    {
        StagedDesign design(3);
        design.rocket.setViewStageCount(3);
        // The two counts differ on purpose: 3 for the main view, 1 for the editor. In editor mode
        // only the cone and the upper tube get actors.
        design.rocket.setViewStageCountEdit(1);
        RktConsRender scene;
        scene.setRocket(&design.rocket);
        scene.setEditorMode(true);
        scene.regenerateScene(false);
        QCOMPARE(scene.stageCount(), 1);
        QCOMPARE(actorCount(scene), 2);
    }

    void removedPartHidesItsSubtree()
    {
        StagedDesign design(1);
        auto *inner = tube(20, 19, 100);
        inner->attachedParts() << new CMassObject;
        design.upper->attachedParts() << inner << new CMassObject;
        settle(design.rocket);
        // Only the inner tube is marked. Its mass object is not, so the missing actor shows that
        // the whole subtree is passed over.
        inner->setRemoved(true);
        RktConsRender scene;
        scene.setRocket(&design.rocket);
        scene.regenerateScene(false);
        // Nose cone, tube, the tube's own mass object; not the inner tube nor its mass object.
        QCOMPARE(actorCount(scene), 3);
        QVERIFY(!scene.actorForPart(inner));
        QVERIFY(!scene.actorForPart(inner->attachedParts()[0]));
    }

    void motorFollowsItsTube()
    {
        StagedDesign design(1);
        CBodyTube *mount = tube(19, 18, 70);
        mount->setIsMotorMount(true);
        CBodyTube *emptyMount = tube(19, 18, 70);
        emptyMount->setIsMotorMount(true);
        design.upper->attachedParts() << mount << emptyMount;
        settle(design.rocket);
        // Only the first mount gets an engine code, so one engine actor is expected. With the
        // cone, the upper tube and the two mounts that makes 5.
        mount->engineSet()->setEngineCode("C6R");
        RktConsRender scene;
        scene.setRocket(&design.rocket);
        scene.regenerateScene(false);
        const auto &actors = scene.stageActors(1);
        QCOMPARE(int(actors.size()), 5);
        QCOMPARE(actors[2]->part(), static_cast<CRocketPart *>(mount));
        QVERIFY(dynamic_cast<RktEngineActor *>(actors[3].get()));
        // The engine's actor comes directly after its tube's and reports that tube as its part.
        QCOMPARE(actors[3]->part(), static_cast<CRocketPart *>(mount));
        QCOMPARE(actors[4]->part(), static_cast<CRocketPart *>(emptyMount));
    }

    void subAssemblyHasNoActorButItsPartsDo()
    {
        StagedDesign design(1);
        auto *group = new CSubAssembly;
        auto *inner = tube(20, 19, 100);
        group->attachedParts() << inner;
        design.upper->attachedParts() << group;
        settle(design.rocket);
        RktConsRender scene;
        scene.setRocket(&design.rocket);
        scene.regenerateScene(false);
        // The group gets no actor, yet its attached parts are still visited: cone, upper tube and
        // inner tube make 3.
        QVERIFY(!scene.actorForPart(group));
        QVERIFY(scene.actorForPart(inner));
        QCOMPARE(actorCount(scene), 3);
    }

    void noRocketTextOnce()
    {
        CRocket rocket;
        settle(rocket);
        RktConsRender scene;
        scene.setRocket(&rocket);
        vtkNew<vtkRenderer> renderer;
        scene.setRenderer(renderer);
        scene.regenerateScene(true);
        // Built twice, so a text that stayed from the first build would be counted here.
        scene.regenerateScene(true);
        // The text and the empty upper stage's assembly.
        QCOMPARE(propCount(renderer), 2);
        int texts = 0;
        vtkPropCollection *props = renderer->GetViewProps();
        props->InitTraversal();
        // GetNextProp() gives null at the end. An assembly is no vtkActor, so the cast leaves it
        // out and only the text is counted.
        while (vtkProp *prop = props->GetNextProp())
            texts += vtkActor::SafeDownCast(prop) ? 1 : 0;
        QCOMPARE(texts, 1);
    }

    void actorsBuildWithoutARenderer()
    {
        StagedDesign design(2);
        design.rocket.setViewStageCount(2);
        RktConsRender scene;
        scene.setRocket(&design.rocket);
        scene.regenerateScene(true);
        QVERIFY(scene.stageAssembly(1));
        // The tube brings two VTK actors, so the assembly holds more items than stageActors()
        // lists.
        QCOMPARE(scene.stageAssembly(1)->GetParts()->GetNumberOfItems(), 3); // nose cone, tube and its inner wall
        vtkNew<vtkAssembly> replacement;
        scene.setStageAssembly(2, replacement);
        QCOMPARE(scene.stageAssembly(2), replacement.Get());
    }

    void hiddenStagePartHasNoActor()
    {
        StagedDesign design(2);
        // The booster stays in the design but is not shown, so looking up its tube gives null.
        design.rocket.setViewStageCount(1);
        RktConsRender scene;
        scene.setRocket(&design.rocket);
        scene.regenerateScene(false);
        QVERIFY(scene.actorForPart(design.upper));
        QVERIFY(!scene.actorForPart(design.rocket.stage2Parts()[0]));
    }

    void factoryByTypeCode()
    {
        RktConsRender scene;
        auto *pod = new CExternalPod;
        // A pod has no actor of its own, so null is a regular result that callers have to expect.
        // The scene needs neither a rocket nor a renderer for this.
        QVERIFY(!scene.createPartActor(pod));
        // The pod was never put into a design, so the test deletes it itself.
        delete pod;
        CBodyTube body;
        // The cast checks the actor's real class. The actor is a temporary that ends with the
        // statement, before the part does.
        QVERIFY(dynamic_cast<RktBodyTubeActor *>(scene.createPartActor(&body).get()));
        CMassObject mass;
        QVERIFY(dynamic_cast<RktMassObjectActor *>(scene.createPartActor(&mass).get()));
    }

    void cameraText()
    {
        CameraViewState state;
        state.valid = true;
        // Chosen to show the rounding to six significant digits: 1234.5678 is written as 1234.57,
        // while -12.5 stays as it is.
        const double focal[3] = {150, 0, 0}, position[3] = {150, -12.5, 1234.5678}, up[3] = {0, 1, 0};
        std::copy(focal, focal + 3, state.focalPoint);
        std::copy(position, position + 3, state.position);
        std::copy(up, up + 3, state.viewUp);
        state.clippingRange[0] = 0.001;
        state.clippingRange[1] = 2500;
        state.viewAngle = 30;
        state.eyeAngle = 2;
        state.distance = 1234.5678;
        state.roll = -90;
        state.dollyStep = 1.5;
        state.rollStep = 10;
        state.azimuthStep = 15;
        state.elevationStep = 5;
        // After the tag and the valid flag come focal point, position, view up, clipping range,
        // view angle, eye angle, distance, roll, and the dolly, roll, azimuth and elevation steps.
        // The focal point stands before the position.
        QCOMPARE(state.toText(),
                 QString("CSV1|1|150,0,0|150,-12.5,1234.57|0,1,0|0.001,2500|30|2|1234.57|-90|1.5|10|15|5"));
    }

    void cameraTextRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Negative numbers expected here and in the next columns are the ones cameraTextRead()
        // sets beforehand: they mean that the text left the field alone.
        QTest::addColumn<QVector<double>>("focal");
        QTest::addColumn<QVector<double>>("clipping");
        QTest::addColumn<double>("roll");
        QTest::newRow("complete") << "CSV1|1|1,2,3|4,5,6|0,0,1|7,8|30|2|9|10|2|3|4|5" << true
                                  << QVector<double>{1, 2, 3} << QVector<double>{7, 8} << 10.0;
        // Surplus numbers are ignored, and the text may end after the roll, without the steps.
        QTest::newRow("four numbers in a vector: the first three")
            << "CSV1|1|1,2,3,4|4,5,6|0,0,1|7,8,9|30|2|9|10" << true << QVector<double>{1, 2, 3}
            << QVector<double>{7, 8} << 10.0;
        // Each number is read by itself: "x" leaves the first value at -1, while 2 and 3 are still
        // taken.
        QTest::newRow("a part that is no number keeps its value")
            << "CSV1|1|x,2,3|4,5,6|0,0,1|7,8|30|2|9|roll" << true << QVector<double>{-1, 2, 3}
            << QVector<double>{7, 8} << -7.0;
        QTest::newRow("another tag: not valid, nothing else changes")
            << "CSV2|1|1,2,3|4,5,6|0,0,1|7,8|30|2|9|10" << false << QVector<double>{-1, -2, -3}
            << QVector<double>{-4, -5} << -7.0;
        QTest::newRow("empty text") << "" << false << QVector<double>{-1, -2, -3} << QVector<double>{-4, -5} << -7.0;
    }

    void cameraTextRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QVector<double>, focal);
        QFETCH(QVector<double>, clipping);
        QFETCH(double, roll);
        CameraViewState state;
        // Starts as true, so a row that expects false shows that fromText() cleared it.
        state.valid = true;
        state.focalPoint[0] = -1;
        state.focalPoint[1] = -2;
        state.focalPoint[2] = -3;
        state.clippingRange[0] = -4;
        state.clippingRange[1] = -5;
        state.roll = -7;
        state.dollyStep = 1.25;
        state.azimuthStep = 8;
        state.fromText(text);
        QCOMPARE(state.valid, valid);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(state.focalPoint[i], focal[i]);
        QCOMPARE(state.clippingRange[0], clipping[0]);
        QCOMPARE(state.clippingRange[1], clipping[1]);
        QCOMPARE(state.roll, roll);
        // The steps are never read back.
        QCOMPARE(state.dollyStep, 1.25);
        QCOMPARE(state.azimuthStep, 8.0);
    }

private:
    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestSceneBuilder)
#include "tst_SceneBuilder.moc"
