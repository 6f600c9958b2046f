/*
 * Builds two designs part by part, turns each part into its actor, and draws the result in a real
 * OpenGL window on the X server. Each test settles the rocket first, then builds the actors into
 * one shared assembly, and only then opens a View and adds the assembly to its renderer. The View
 * frames the model, saves a screenshot and returns the picture, whose number of colours tells a
 * drawn model from a blank view. The parts, the builder and the assembly are declared before the
 * View and so outlast it.
 */
#include "LightFixtures.h"
#include "PartDesigns.h"
#include "common/TestMain.h"

#include "appstate/COrvexGlobal.h"
#include "components/CFinSet.h"
#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "foundation/QzanTexture.h"
#include "view3d/RktBodyActors.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktDrilledDiscActor.h"
#include "view3d/RktFinActors.h"
#include "view3d/RktRecoveryActors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkAssembly.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <memory>
#include <vector>

using namespace partdesign;

namespace {

// Distinct colours of the picture, sampled every second pixel; a blank view has one.
int colourCount(const QImage &image)
{
    // A null image has no rows and gives 0, so a failed grab also falls short of the callers'
    // limit. A 900 by 360 picture gives 450 by 180 samples.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

// Rings of colour along the tube, so that the texture shows.
QImage bandImage()
{
    QImage image(64, 16, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QColor bands[] = {QColor(220, 40, 40), QColor(250, 250, 250), QColor(30, 30, 30), QColor(250, 250, 250)};
    // A new QImage holds undefined pixels, so the bands have to cover it all: four of 16 make up
    // the width of 64, the third running from x = 32 to 47.
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * 16, 0, 16, 16, bands[i]);
    return image;
}

// A VTK widget on the screen with a renderer lit by the default studio light.
struct View
{
    QVTKOpenGLNativeWidget widget;
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    QzanLightSet lights;

    View()
    {
        // The widget takes the window before anything is drawn, since it is the widget that
        // provides the OpenGL context the window renders with.
        widget.setRenderWindow(window);
        window->AddRenderer(renderer);
        renderer->SetBackground(0.75, 0.85, 0.95);
        lights.applyToRenderer(renderer);
        widget.resize(900, 360);
        widget.show();
    }

    // Meant to be called once for each View: ResetCamera() keeps the direction and the view angle,
    // so a second call would turn and zoom further from where the first one ended.
    QImage picture(const QString &name)
    {
        renderer->ResetCamera();
        renderer->GetActiveCamera()->Azimuth(-25);
        renderer->GetActiveCamera()->Elevation(20);
        // Zoom narrows the view angle, here from VTK's default 30 degrees to 12.5, so that a long
        // thin rocket fills more of the wide window.
        renderer->GetActiveCamera()->Zoom(2.4);
        // Has to follow the camera moves: the near and far planes still fit the earlier position,
        // and parts of the model could be cut off.
        renderer->ResetCameraClippingRange();
        window->Render();
        // Lets the widget handle the events the render has raised before its framebuffer is read.
        QCoreApplication::processEvents();
        const QImage image = widget.grabFramebuffer();
        image.save(lightfixture::screenshotFolder() + "/" + name + ".png");
        return image;
    }
};

} // namespace

// Pictures of the 3-D view on the X server (xvfb-run); skipped on other platforms.
class TestView3DOnScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("OpenGL pictures need the X server (xvfb-run)");
        m_global = std::make_unique<COrvexGlobal>();
        // Textures have to be switched on before the actors are built, as the upper tube is there
        // to show one.
        m_global->setOption(OrvexOption::EnableTexture, true);
    }
    void cleanup() { m_global.reset(); }

    void bodiesOfADesign()
    {
        QTemporaryDir dir;
        QVERIFY(bandImage().save(dir.filePath("bands.png")));
        CRocket rocket;
        // The picture lies beside the design, where textures are looked up.
        rocket.setFileName(dir.filePath("design.rkt"));
        CNoseCone *nose = cone(41.6, 120);
        // The shoulder's 40.5 is the second diameter given to the upper tube, so the cone plugs
        // into it.
        nose->setShoulderLen(30);
        nose->setShoulderOD(40.5);
        CBodyTube *upper = tube(41.6, 40.5, 250);
        QzanTexture texture;
        texture.setFile(dir.filePath("bands.png"));
        upper->setTexture(texture);
        auto *chute = new CParachute;
        chute->setDia(450);
        chute->setThickness(0.05);
        chute->setXb(40);
        auto *mass = new CMassObject;
        mass->setXb(180);
        upper->attachedParts() << chute << mass;
        CTransition *transition = new CTransition;
        transition->setShapeCode(0);
        // The transition's ends take the diameters of the tubes it joins, 41.6 in front and 66
        // behind, so the outline has no step.
        transition->setFrontDia(41.6);
        transition->setRearDia(66);
        transition->setLen(60);
        CBodyTube *lower = tube(66, 64.8, 280);
        // The lower tube is see-through so that the ring and the motor mount inside it show in the
        // picture.
        lower->setOpacity(0.45);
        auto *lug = new CLaunchLug;
        lug->setOD(8);
        lug->setID(6.4);
        lug->setLen(60);
        lug->setXb(100);
        // Half the tube's 66 plus half the lug's 8 is 33 + 4 = 37, which puts the lug's axis where
        // the lug just touches the tube.
        lug->setRadialLoc(37);
        lug->setRadialAngle(kPi / 2);
        auto *ring = new CRing;
        ring->setUsageCode(0);
        ring->setAutoSize(false);
        // The ring fills the gap between the two tubes: 64.8 is the lower tube's inner diameter
        // and 25 the mount's outer one.
        ring->setOD(64.8);
        ring->setID(25);
        ring->setLen(8);
        ring->setXb(200);
        CBodyTube *mount = tube(25, 24.1, 120, 150);
        mount->setIsMotorMount(true);
        mount->engineSet()->setEngineCode("E20N");
        // The engine's size is given by hand: a diameter of 24 goes into the mount's 24.1, and a
        // length of 95 into its 120.
        mount->engineSet()->engine().setDiameter(24);
        mount->engineSet()->engine().setLength(95);
        lower->attachedParts() << lug << ring << mount;
        nose->setDiffuseColor(QzanColor("rgb(235,235,235)"));
        transition->setDiffuseColor(QzanColor("rgb(150,150,160)"));
        lower->setDiffuseColor(QzanColor("rgb(240,200,40)"));
        lug->setDiffuseColor(QzanColor("rgb(40,40,40)"));
        ring->setDiffuseColor(QzanColor("rgb(150,90,40)"));
        mount->setDiffuseColor(QzanColor("rgb(90,140,200)"));
        rocket.stage3Parts() << nose << upper << transition << lower;
        rocket.setFileName(dir.filePath("design.rkt"));
        settle(rocket);
        // Runs after settle() and before the ring's actor is built, so the holes belong to the
        // settled design and are there to be drawn.
        ring->computeHoles();

        RktConsRender builder;
        builder.setSceneName("main");
        CRender3DOptions options;
        options.extrusionFilterResolution = 48;
        options.extrusionCurveResolution = 30;
        options.circumferentialResolution = 60;
        options.radialResolution = 10;
        vtkNew<vtkAssembly> assembly;
        // The actors are given plain pointers to the parts and to the builder, which are declared
        // earlier and so are destroyed after them.
        std::vector<std::unique_ptr<RktPartActor>> actors;
        actors.push_back(std::make_unique<RktNoseConeActor>(nose, &builder));
        actors.push_back(std::make_unique<RktBodyTubeActor>(upper, &builder));
        actors.push_back(std::make_unique<RktParachuteActor>(chute, &builder));
        actors.push_back(std::make_unique<RktMassObjectActor>(mass, &builder));
        actors.push_back(std::make_unique<RktTransitionActor>(transition, &builder));
        actors.push_back(std::make_unique<RktBodyTubeActor>(lower, &builder));
        actors.push_back(std::make_unique<RktLaunchLugActor>(lug, &builder));
        actors.push_back(std::make_unique<RktDrilledDiscActor>(ring, &builder));
        actors.push_back(std::make_unique<RktBodyTubeActor>(mount, &builder));
        actors.push_back(std::make_unique<RktEngineActor>(mount, &builder));
        for (auto &actor : actors) {
            actor->build(assembly, options);
            // The part's name is the message, since a failure inside the loop would not otherwise
            // tell which actor was not built.
            QVERIFY2(actor->isBuilt(), qPrintable(actor->part()->name()));
        }
        // Textures can arrive after build() has returned, so the picture waits for them; otherwise
        // the upper tube could be drawn without its bands.
        builder.awaitTextures();

        View view;
        // The widget has no OpenGL context until it is shown, so nothing is rendered before the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&view.widget));
        view.renderer->AddViewProp(assembly);
        const QImage picture = view.picture("bodies");
        // A blank view gives one colour, and flat unlit parts would give about one each; shading
        // spreads every part over many tones, so 50 is passed only by a lit model.
        QVERIFY(colourCount(picture) > 50);
    }

    void finsOfADesign()
    {
        CRocket rocket;
        CNoseCone *nose = cone(50, 150);
        nose->setDiffuseColor(QzanColor("rgb(235,235,235)"));
        CBodyTube *front = tube(50, 49, 250);
        front->setDiffuseColor(QzanColor("rgb(60,110,200)"));
        auto *canards = new CFinSet;
        canards->setFinCount(4);
        canards->setShapeCode(1);
        canards->setTipShapeCode(1);
        canards->setRootChord(60);
        canards->setSemiSpan(35);
        canards->setThickness(3);
        canards->setXb(30);
        // With four fins 90 degrees apart, a start at 45 puts them at 45, 135, 225 and 315
        // degrees.
        canards->setRadialAngle(45, AngleUnit::Degree);
        canards->setDiffuseColor(QzanColor("rgb(230,120,40)"));
        front->attachedParts() << canards;
        CBodyTube *rear = tube(50, 49, 300);
        rear->setDiffuseColor(QzanColor("rgb(240,240,240)"));
        auto *fins = new CFinSet;
        fins->setFinCount(3);
        fins->setShapeCode(0);
        fins->setTipShapeCode(2);
        fins->setRootChord(110);
        fins->setTipChord(45);
        fins->setSemiSpan(70);
        fins->setSweepDistance(55);
        fins->setThickness(5);
        fins->setLocMaxThick(0.35);
        fins->setTabLength(60);
        fins->setTabDepth(12);
        fins->setTabOffset(25);
        fins->setCantAngle(4, AngleUnit::Degree);
        // Half the root chord of 110, so the canted fin turns about the middle of its root.
        fins->setCantPivotPoint(55);
        fins->setXb(180);
        fins->setDiffuseColor(QzanColor("rgb(200,40,40)"));
        auto *tubes = new CTubeFinSet;
        tubes->setOD(20);
        tubes->setID(18.5);
        tubes->setLen(70);
        tubes->setTubeCount(6);
        // The body's radius of 25 plus the tube fin's 10 gives 35, so the tubes touch the body.
        // Six of them stand 60 degrees apart with centres 35 from each other, which leaves 15
        // between neighbours 20 wide.
        tubes->setRadialLoc(35);
        tubes->setXb(60);
        tubes->setDiffuseColor(QzanColor("rgb(90,180,90)"));
        rear->attachedParts() << fins << tubes;
        CBodyTube *tailTube = tube(50, 49, 120);
        auto *tail = new CRingTail;
        tail->setFinCount(4);
        tail->setRootChord(60);
        tail->setTipChord(60);
        tail->setSemiSpan(25);
        tail->setThickness(2.5);
        tail->setOD(104);
        // The tube's radius of 25 plus the fins' span of 25 is 50, half of this inner diameter, so
        // the fins end at the ring.
        tail->setID(100);
        tail->setLen(50);
        tail->setXb(60);
        tail->setDiffuseColor(QzanColor("rgb(120,60,160)"));
        tailTube->attachedParts() << tail;
        rocket.stage3Parts() << nose << front << rear << tailTube;
        settle(rocket);
        // The count is given again after settle(), so the actor is built with six tubes whatever
        // settling did to it.
        tubes->setTubeCount(6);

        RktConsRender builder;
        builder.setSceneName("main");
        CRender3DOptions options;
        options.extrusionFilterResolution = 48;
        options.extrusionCurveResolution = 30;
        vtkNew<vtkAssembly> assembly;
        std::vector<std::unique_ptr<RktPartActor>> actors;
        actors.push_back(std::make_unique<RktNoseConeActor>(nose, &builder));
        actors.push_back(std::make_unique<RktBodyTubeActor>(front, &builder));
        actors.push_back(std::make_unique<RktFinSetActor>(canards, &builder));
        actors.push_back(std::make_unique<RktBodyTubeActor>(rear, &builder));
        actors.push_back(std::make_unique<RktFinSetActor>(fins, &builder));
        actors.push_back(std::make_unique<RktTubeFinSetActor>(tubes, &builder));
        actors.push_back(std::make_unique<RktBodyTubeActor>(tailTube, &builder));
        actors.push_back(std::make_unique<RktRingTailActor>(tail, &builder));
        // No part here has a picture on it, so unlike in bodiesOfADesign() there are no textures
        // to wait for after the loop.
        for (auto &actor : actors) {
            actor->build(assembly, options);
            QVERIFY2(actor->isBuilt(), qPrintable(actor->part()->name()));
        }

        View view;
        QVERIFY(QTest::qWaitForWindowExposed(&view.widget));
        view.renderer->AddViewProp(assembly);
        const QImage picture = view.picture("fins");
        QVERIFY(colourCount(picture) > 50);
    }

private:
    // Made in init() and dropped in cleanup(), so an option set for one test does not reach the
    // next.
    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestView3DOnScreen)
#include "tst_View3DOnScreen.moc"
