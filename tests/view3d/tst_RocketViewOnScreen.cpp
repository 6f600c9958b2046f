/*
 * Drives the rocket view in a real window and checks what comes back: picked parts, the camera,
 * the interaction style, lights, opacity, textures and the note about parts left out. Each test
 * builds a ShownDesign, which owns the rocket, the widget and the view, waits for the window to be
 * exposed, and builds the scene where it needs one. The application state has to exist before
 * that, so init() makes it with known options and cleanup() drops it after the test. A pick ends
 * through a timer of the view, so the picking tests wait before they count signals. Some tests
 * also save the frame as a screenshot.
 */
#include "LightFixtures.h"
#include "PartDesigns.h"
#include "common/EventWaits.h"
#include "common/NumericCheck.h"
#include "common/StoppedReaders.h"
#include "common/TestMain.h"

#include "appstate/COrvexGlobal.h"
#include "components/CFinSet.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanTexture.h"
#include "foundation/UnitConversion.h"
#include "view3d/CameraController.h"
#include "view3d/CameraDlg.h"
#include "view3d/RktFinActors.h"
#include "view3d/RktPartActor.h"
#include "view3d/RktRender3D.h"
#include "view3d/View3DHost.h"
#include "view3d/View3DWidgets.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QSet>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCamera.h>
#include <vtkInteractorObserver.h>
#include <vtkLightCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace partdesign;

namespace {

// Counts the refreshes the view asks for.
class RecordingHost : public View3DHost
{
public:
    // The masks are kept in call order, so a test can check how often a refresh was asked for as
    // well as its mask: two style switches leave {1, 1}.
    void handleRefresh(int nMask) override { masks << nMask; }
    QList<int> masks;
};

// A rocket view on the screen showing a design of a nose cone and a tube (and what a row adds).
struct ShownDesign
{
    // The view is given this object's address. Members are destroyed in reverse order, so the view
    // and the widget are gone before the rocket.
    CRocket rocket;
    // A plain pointer to the tube that the constructor puts into the rocket; the tests compare the
    // picked part with it and look up its actor by it.
    CBodyTube *body = tube(40, 39, 300);
    std::unique_ptr<QWidget> widget;
    std::unique_ptr<RktRender3D> view;
    RecordingHost host;

    explicit ShownDesign(const CRocketPartList &attached = {})
    {
        body->attachedParts() << attached;
        // The stage starts with the tube alone. A test that wants a nose cone prepends one and
        // calls settle() again, as aRocketOnScreen() does.
        rocket.stage3Parts() << body;
        settle(rocket);
        widget.reset(View3DWidgets::create());
        widget->resize(640, 360);
        widget->show();
        view = std::make_unique<RktRender3D>(nullptr, RktRender3D::TextureBytesPerDraw);
        view->setSceneName("main");
        view->setRocket(&rocket);
        view->setHost(&host);
        // Attached last, so the view already has its scene name, rocket and host when it gets a
        // window.
        view->attachToWidget(widget.get());
        // The spy listens from before the first click, so a timeout that fires while QTest is
        // still handling events is recorded and waitForPick() can count it.
        picks = std::make_unique<QSignalSpy>(&view->pickTimer(), &QTimer::timeout);
    }

    // Gives false when the window is not exposed within QTest's default time. The tests check it
    // before they click or read pixels.
    bool exposed() { return QTest::qWaitForWindowExposed(widget.get()); }
    // At 640 x 360 this is (320, 180), the point the picking tests click to hit the tube.
    QPoint centre() const { return QPoint(widget->width() / 2, widget->height() / 2); }

    // Waits for the pending pick to end; false when no pick was pending. A pick that ended while
    // the test's own events were handled counts too.
    bool waitForPick() { return !picks->isEmpty() || (view->pickTimer().isActive() && picks->wait(2000)); }

    // A move delivered at once: QTest's move goes through the X server and may arrive after the pick.
    void moveTo(const QPoint &at)
    {
        // Carries the same point in widget and in global coordinates. No button is held, because
        // the click before it has already been released.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent() returns only after the widget has handled the event and does not take it
        // over, so it can live on the stack and reaches the view while the pick is pending.
        QCoreApplication::sendEvent(widget.get(), &move);
    }

    // Declared after the view, and so destroyed before it: the spy watches a timer that belongs to
    // the view.
    std::unique_ptr<QSignalSpy> picks;
};

// Degrees between two directions.
double angleBetween(const double *a, const double *b)
{
    // The vectors need not have unit length, since the dot product is divided by both lengths, but
    // neither may be zero. For (0, 0, -1) and (1, 0, 0) the dot product is 0 and the result 90.
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    // Rounding can lift the cosine of two equal directions just above 1, where acos gives NaN; the
    // clamp keeps it in range.
    return std::acos(std::clamp(dot / (la * lb), -1.0, 1.0)) * 180 / M_PI;
}

// Finds the line edit by its object name, which must exist in the dialog because findChild() gives
// null otherwise. The new text replaces the old one whole, and the tests then press a button to
// apply it.
void type(CameraDlg &dialog, const char *edit, const QString &text)
{
    dialog.findChild<QLineEdit *>(QString::fromLatin1(edit))->setText(text);
}

// The class name tells which VTK style is active without a cast, and QCOMPARE compares such
// strings by content. The interactor must already have a style.
const char *styleOf(vtkRenderWindowInteractor *interactor)
{
    return interactor->GetInteractorStyle()->GetClassName();
}

} // namespace

// Lets a QVariant hold a part pointer, so that a spy can store the signal's argument and
// value<CRocketPart *>() can read it back.
Q_DECLARE_METATYPE(CRocketPart *)

// The rocket view on the X server (xvfb-run): picking, camera and options; skipped elsewhere.
class TestRocketViewOnScreen : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy looks up the argument types when it is made, so the pointer type has to be
    // registered before the first spy.
    void initTestCase() { qRegisterMetaType<CRocketPart *>(); }

    void init()
    {
        // Stands before the state is made, so m_global stays empty when a test is skipped.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("OpenGL views need the X server (xvfb-run)");
        // Made anew for each test and each data row, so an option changed by one, such as the inch
        // unit, does not reach the next.
        m_global = std::make_unique<COrvexGlobal>();
        m_global->setOption(OrvexOption::Enable3DSelect, true);
        // Starting values that tests count on: holdingTheAzimuthButtonTurnsTheCamera() expects the
        // trackball style before it presses, and seeThroughSwitch() expects an unchecked opacity
        // button.
        m_global->cameraTrackBall = true;
        m_global->isOpaque = false;
    }
    void cleanup() { m_global.reset(); }

    // The columns selected and nothingSelected are expected signal counts. The column editWindow
    // is the expected second argument of the part signal and is looked at only in rows that select
    // a part.
    void picking_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("selectionOn");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("editWindow");
        QTest::addColumn<int>("nothingSelected");
        QTest::newRow("one press: the tube") << 1 << false << false << true << 1 << false << 0;
        QTest::newRow("two presses: the tube's editor") << 2 << false << false << true << 1 << true << 0;
        // A move after the press cancels the pick: neither signal comes. This differs from the
        // background row, where the pick runs and reports once that no part was hit.
        QTest::newRow("press and move: nothing") << 1 << true << false << true << 0 << false << 0;
        QTest::newRow("background: no part") << 1 << false << true << true << 0 << false << 1;
        // With the option off no pick is started at all, so waitForPick() has to return false in
        // this row.
        QTest::newRow("selection switched off: nothing") << 1 << false << false << false << 0 << false << 0;
    }

    void picking()
    {
        QFETCH(int, clicks);
        QFETCH(bool, moved);
        QFETCH(bool, background);
        QFETCH(bool, selectionOn);
        QFETCH(int, selected);
        QFETCH(bool, editWindow);
        QFETCH(int, nothingSelected);
        // Replaces the value set by init(), and does so before the view exists.
        m_global->setOption(OrvexOption::Enable3DSelect, selectionOn);
        ShownDesign shown;
        QVERIFY(shown.exposed());
        // Without a built scene there would be no tube under the click.
        shown.view->regenerateScene(true);
        QSignalSpy parts(shown.view.get(), &RktRender3D::render3DPartSelected);
        QSignalSpy none(shown.view.get(), &RktRender3D::render3DNoPartSelected);
        // The point (10, 10) is near the upper left corner, away from the rocket. The centre hits
        // the tube because a new design is framed around the middle of what shows.
        const QPoint at = background ? QPoint(10, 10) : shown.centre();
        // Two clicks must join into one pick: the row with two presses expects a single signal
        // with the editor flag set, not two signals.
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(shown.widget.get(), Qt::LeftButton, Qt::NoModifier, at);
        if (moved)
            shown.moveTo(at + QPoint(30, 5));
        // Also checks the option: true means that a pick was pending or has ended, false that none
        // was started.
        QCOMPARE(shown.waitForPick(), selectionOn);
        QCOMPARE(parts.count(), selected);
        if (selected) {
            QCOMPARE(parts[0][0].value<CRocketPart *>(), static_cast<CRocketPart *>(shown.body));
            QCOMPARE(parts[0][1].toBool(), editWindow);
        }
        QCOMPARE(none.count(), nothingSelected);
        // The count has to be back at zero whatever the pick found, or the next single press would
        // pass for a second one.
        QCOMPARE(shown.view->clickCount(), 0);
    }

    // Clicks one fin and expects the whole fin set, since the fins are drawn by separate VTK
    // actors but belong to one part of the design.
    void aFinReportsItsFinSet()
    {
        auto *fins = new CFinSet;
        fins->setFinCount(4);
        fins->setRootChord(80);
        fins->setTipChord(60);
        fins->setSemiSpan(150);
        fins->setSweepDistance(20);
        fins->setThickness(4);
        fins->setXb(100);
        ShownDesign shown({fins});
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        // The middle of the first fin, projected by the camera onto the widget.
        vtkActor *fin = nullptr;
        // View stage 1 is the upper stage, which the rocket keeps in stage3Parts(): the two
        // numberings run in opposite directions. The cast below holds because the actor's part is
        // the CFinSet itself.
        for (const auto &actor : shown.view->stageActors(1)) {
            if (actor->part() == fins)
                fin = static_cast<RktFinSetActor *>(actor.get())->finActor(0);
        }
        QVERIFY(fin);
        double bounds[6];
        fin->GetBounds(bounds);
        vtkRenderer *renderer = shown.view->renderer();
        // The scene is drawn and waiting events are handled first, so that the projection uses the
        // camera and the window size that are on the screen.
        shown.view->reRender();
        QCoreApplication::processEvents();
        // The middle of the fin's bounding box as a homogeneous point, with 1 as its fourth
        // coordinate.
        renderer->SetWorldPoint((bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2, 1);
        renderer->WorldToDisplay();
        const double *display = renderer->GetDisplayPoint();
        const double scale = shown.widget->devicePixelRatioF();
        // VTK counts physical pixels from the bottom left, Qt logical ones from the top left. At a
        // ratio of 1 and a height of 360, a display y of 100 becomes 260.
        const QPoint at(int(display[0] / scale), shown.widget->height() - int(display[1] / scale));
        QSignalSpy parts(shown.view.get(), &RktRender3D::render3DPartSelected);
        QTest::mouseClick(shown.widget.get(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(shown.waitForPick());
        QCOMPARE(parts.count(), 1);
        QCOMPARE(parts[0][0].value<CRocketPart *>(), static_cast<CRocketPart *>(fins));
    }

    // A design without a camera is framed whole: focal point in the middle of what shows, looking
    // along −z with y up; the camera goes into CameraState.
    void newDesignIsFramed()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        // The framing is for designs without a camera, so the state must be empty before the scene
        // is built.
        QVERIFY(shown.rocket.cameraState().isEmpty());
        shown.view->regenerateScene(true);
        vtkCamera *camera = shown.view->activeCamera();
        double bounds[6];
        // The bounds come as low and high for x, y and z in turn, so axis i uses entries 2i and 2i
        // + 1. With x from 0 to 300 the focal point's x is 150.
        shown.view->renderer()->ComputeVisiblePropBounds(bounds);
        for (int i = 0; i < 3; ++i)
            QVERIFY_ABSOLUTE(camera->GetFocalPoint()[i], (bounds[2 * i] + bounds[2 * i + 1]) / 2, 1e-6);
        const double *direction = camera->GetDirectionOfProjection();
        QVERIFY_ABSOLUTE(direction[2], -1.0, 1e-9);
        QVERIFY_ABSOLUTE(camera->GetViewUp()[1], 1.0, 1e-9);
        QVERIFY(shown.rocket.cameraState().startsWith("CSV1|1|"));
    }

    void movedCameraSurvivesARebuild()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        vtkCamera *camera = shown.view->activeCamera();
        // Both turns swing the camera about its focal point, so the position changes while the
        // focal point and the distance stay.
        camera->Azimuth(40);
        camera->Elevation(15);
        double moved[3];
        // Copied into an array of its own, because the call without an argument returns a pointer
        // into the camera, whose values change with it.
        camera->GetPosition(moved);
        // The camera was turned directly through VTK, so the turn is put into the design before
        // the scene is built again.
        QVERIFY(shown.view->saveCamera());
        shown.view->regenerateScene(true);
        camera = shown.view->activeCamera();
        // The stored text keeps six significant digits, so a position can come back slightly
        // rounded. The tolerance is a thousandth of the value, but at least 0.001.
        for (int i = 0; i < 3; ++i)
            QVERIFY_ABSOLUTE(camera->GetPosition()[i], moved[i], 1e-3 * std::max(1.0, std::fabs(moved[i])));
    }

    void restoreLeavesDistanceAndRoll()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        // The text gives a distance of 9999 and a roll of 45, while its position and focal point
        // lie 800 apart and its view up is y. The distance of 800 and roll of 0 checked below can
        // therefore come only from the vectors.
        shown.rocket.setCameraState("CSV1|1|100,0,0|100,0,800|0,1,0|1,5000|25|3|9999|45|1|1|1|1");
        QVERIFY(shown.view->restoreCamera());
        vtkCamera *camera = shown.view->activeCamera();
        QCOMPARE(camera->GetPosition()[2], 800.0);
        QCOMPARE(camera->GetFocalPoint()[0], 100.0);
        QCOMPARE(camera->GetViewAngle(), 25.0);
        QCOMPARE(camera->GetEyeAngle(), 3.0);
        QVERIFY_ABSOLUTE(camera->GetDistance(), 800.0, 1e-9);
        QVERIFY_ABSOLUTE(camera->GetRoll(), 0.0, 1e-9);
    }

    void cameraToDefault()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        // Turned away first, so the checks would fail if cameraToDefault() left the camera where
        // it is.
        shown.view->activeCamera()->Azimuth(70);
        shown.view->cameraToDefault();
        vtkCamera *camera = shown.view->activeCamera();
        double bounds[6];
        shown.view->renderer()->ComputeVisiblePropBounds(bounds);
        QVERIFY_ABSOLUTE(camera->GetFocalPoint()[0], (bounds[0] + bounds[1]) / 2, 1e-6);
        QVERIFY(camera->GetPosition()[2] > camera->GetFocalPoint()[2]);
        QVERIFY_ABSOLUTE(camera->GetDirectionOfProjection()[2], -1.0, 1e-9);
        QVERIFY_ABSOLUTE(camera->GetViewUp()[1], 1.0, 1e-9);

        // Without an interactor the camera stays where the default puts it.
        RktRender3D offscreen(nullptr, RktRender3D::TextureBytesPerDraw);
        offscreen.setRocket(&shown.rocket);
        QVERIFY(offscreen.setupOffscreen(320, 200));
        offscreen.regenerateScene(true);
        offscreen.cameraToDefault();
        double offBounds[6];
        offscreen.renderer()->ComputeVisiblePropBounds(offBounds);
        const double xc = offBounds[0] + (offBounds[1] - offBounds[0]) * 0.5;
        vtkCamera *plain = offscreen.activeCamera();
        // Only x follows the bounds here. The focal point's y of 0 and the camera's z of 1000 are
        // fixed values, unlike on the screen, where the design is framed whole.
        QCOMPARE(plain->GetFocalPoint()[0], xc);
        QCOMPARE(plain->GetFocalPoint()[1], 0.0);
        QCOMPARE(plain->GetPosition()[2], 1000.0);
        QCOMPARE(plain->GetViewUp()[1], 1.0);
    }

    void trackballOptionSwitchesTheStyle()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        // The trackball is on at the start, so this call is a real change. Each call sets the
        // interactor's style and the stored option and asks the host for one refresh, hence the
        // two masks at the end.
        shown.view->trackball(false);
        QCOMPARE(styleOf(shown.view->interactor()), "vtkInteractorStyleJoystickCamera");
        QVERIFY(!m_global->cameraTrackBall);
        shown.view->trackball(true);
        QCOMPARE(styleOf(shown.view->interactor()), "vtkInteractorStyleTrackballCamera");
        QCOMPARE(shown.host.masks, (QList<int>{1, 1}));
    }

    // The solid switch clears the wireframe bit of the flags the view shows (the editor's in editor
    // mode); switching wireframe on changes nothing, and the toolkit's own 'w' never turns the
    // parts to wire frames.
    void solidSwitch_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::newRow("main view") << false;
        QTest::newRow("editor preview") << true;
    }
    void solidSwitch()
    {
        QFETCH(bool, editor);
        ShownDesign shown;
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        RktPartActor *tubeActor = shown.view->actorForPart(shown.body);
        QVERIFY(tubeActor);
        shown.view->setEditorMode(editor);
        // The lowest bit is the wireframe one: 0b101 becomes 0b100 and 0b011 becomes 0b010. Both
        // sets start with it on, so clearing the wrong set would show.
        shown.rocket.setThreeDFlags(0b101);
        shown.rocket.setThreeDFlagsEdit(0b011);
        QSignalSpy solid(shown.view.get(), &Render3D::changedToSolidMode);
        shown.view->wireframe(true);
        QCOMPARE(solid.count(), 0);
        QCOMPARE(shown.rocket.threeDFlags(), 0b101);
        QCOMPARE(shown.rocket.threeDFlagsEdit(), 0b011);
        shown.view->wireframe(false);
        QCOMPARE(solid.count(), 1);
        QCOMPARE(shown.rocket.threeDFlags(), editor ? 0b101 : 0b100);
        QCOMPARE(shown.rocket.threeDFlagsEdit(), editor ? 0b010 : 0b011);
        // VTK's interactor styles take this key as a switch to wire frames. It is sent through the
        // widget, the way a user's key arrives.
        QTest::keyClick(shown.widget.get(), Qt::Key_W);
        QCOMPARE(tubeActor->actor()->GetProperty()->GetRepresentation(), VTK_SURFACE);
    }

    void seeThroughSwitch()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        QToolButton trackballButton, opacityButton;
        // A button that is not checkable ignores setChecked(), so without these calls the switch
        // below would do nothing.
        trackballButton.setCheckable(true);
        opacityButton.setCheckable(true);
        shown.view->setControlButtons(&trackballButton, &opacityButton);
        shown.view->regenerateScene(true);
        QVERIFY(!opacityButton.isChecked());
        // No click is needed: the change of the checked state alone makes the view act.
        opacityButton.setChecked(true);
        // The option reads the other way round from its name: true makes the parts see-through,
        // with an opacity of 0.2.
        QVERIFY(m_global->isOpaque);
        QCOMPARE(shown.view->actorForPart(shown.body)->actor()->GetProperty()->GetOpacity(), 0.2);
        // Building the scene asks for no refresh, so the one mask comes from the opacity switch.
        QCOMPARE(shown.host.masks, QList<int>{1});
    }

    void lightsHook()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        vtkRenderer *renderer = shown.view->renderer();
        // The default studio light: key, fill, head and two back lights.
        QCOMPARE(renderer->GetLights()->GetNumberOfItems(), 5);
        QzanLightSet *set = shown.view->lightSet();
        QVERIFY(set);
        // With false the lights leave the renderer but the set object stays. It is emptied too:
        // one light added afterwards makes one in the renderer, not six.
        shown.view->removeLights(false);
        QCOMPARE(renderer->GetLights()->GetNumberOfItems(), 0);
        QCOMPARE(shown.view->lightSet(), set);
        set->addLight(nullptr)->setIntensity(0.5);
        shown.view->addLights();
        QCOMPARE(renderer->GetLights()->GetNumberOfItems(), 1);
        // With true the set itself goes as well, so the pointer taken above must not be used from
        // here on.
        shown.view->removeLights(true);
        QVERIFY(!shown.view->lightSet());
        QCOMPARE(renderer->GetLights()->GetNumberOfItems(), 0);
    }

    void pickingWithTheCameraDialogOpen()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        shown.view->showCameraController();
        QVERIFY(shown.view->isCameraDialogVisible());
        QSignalSpy parts(shown.view.get(), &RktRender3D::render3DPartSelected);
        QSignalSpy none(shown.view.get(), &RktRender3D::render3DNoPartSelected);
        // The same click selects the tube in picking(). While the camera dialog is open it must
        // report neither a part nor an empty background.
        QTest::mouseClick(shown.widget.get(), Qt::LeftButton, Qt::NoModifier, shown.centre());
        // waitForPick() would return at once when no pick is pending, so events are run for a
        // while to let a late signal show itself.
        QVERIFY(orvextest::runEventsPast(250));
        QCOMPARE(parts.count(), 0);
        QCOMPARE(none.count(), 0);
    }

    // With inches, typed position, focal point and view up become the camera in millimetres.
    void setPositionAppliesTypedValues()
    {
        // Set before the view and the dialog are made, so that the typed numbers are taken as
        // inches.
        m_global->lengthUnit = LengthUnit::Inch;
        ShownDesign shown;
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        shown.view->showCameraController();
        CameraController *controller = shown.view->cameraController();
        CameraDlg &dialog = *controller->dialog();
        // Not applied while the advanced pages are closed.
        type(dialog, "positionXEdit", "10");
        QTest::mouseClick(dialog.setAbsolutePosition, Qt::LeftButton);
        QVERIFY(shown.view->activeCamera()->GetPosition()[0] != 254.0);
        // From here on the same button applies the typed values.
        QTest::mouseClick(dialog.advancedMode, Qt::LeftButton);
        const char *const edits[9] = {"positionXEdit", "positionYEdit", "positionZEdit",
                                      "focalpointXEdit", "focalpointYEdit", "focalpointZEdit",
                                      "viewupXEdit", "viewupYEdit", "viewupZEdit"};
        // In the order of the edits: position, focal point, view up. The view up is a direction,
        // so the check expects 1 for it and not 25.4.
        const char *const typed[9] = {"10", "0", "40", "4", "0", "0", "0", "1", "0"};
        for (int i = 0; i < 9; ++i)
            type(dialog, edits[i], QString::fromLatin1(typed[i]));
        QTest::mouseClick(dialog.setAbsolutePosition, Qt::LeftButton);
        vtkCamera *camera = shown.view->activeCamera();
        // The typed 10, 0 and 40 inches times 25.4; the focal point's 4 inches become 101.6 in the
        // same way.
        const double position[3] = {254, 0, 1016};
        for (int i = 0; i < 3; ++i)
            QVERIFY_ABSOLUTE(camera->GetPosition()[i], position[i], 1e-9);
        QVERIFY_ABSOLUTE(camera->GetFocalPoint()[0], 101.6, 1e-9);
        QVERIFY_ABSOLUTE(camera->GetViewUp()[1], 1.0, 1e-9);
        // The camera moved by the pad shows in the open dialog, in inches.
        shown.view->activeCamera()->SetPosition(127, 0, 1016);
        // Copies the camera into the dialog, converting back: 127 millimetres read as 5 inches.
        shown.view->trackCameraMovement();
        QCOMPARE(dialog.findChild<QLineEdit *>("positionXEdit")->text().toDouble(), 5.0);
    }

    // The relative steps turn, raise, roll and dolly the camera by the typed amounts.
    void relativeSteps_data()
    {
        // The edit and button columns are object names looked up in the dialog. The button name
        // also chooses which check relativeSteps() makes.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("value");
        QTest::newRow("azimuth") << "relAzimuthEdit" << "relAzimuthBtn" << "30";
        QTest::newRow("elevation") << "relElevationEdit" << "relElevationBtn" << "20";
        QTest::newRow("roll") << "relRollEdit" << "relRollBtn" << "25";
        QTest::newRow("dolly") << "relDollyEdit" << "relDollyBtn" << "2";
    }

    void relativeSteps()
    {
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, value);
        ShownDesign shown;
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        shown.view->showCameraController();
        CameraDlg &dialog = *shown.view->cameraController()->dialog();
        QTest::mouseClick(dialog.advancedMode, Qt::LeftButton);
        vtkCamera *camera = shown.view->activeCamera();
        double before[3], up[3];
        // Copied before the step, so the old directions can be compared with the camera's new
        // ones.
        camera->GetDirectionOfProjection(before);
        camera->GetViewUp(up);
        const double distance = camera->GetDistance();
        dialog.findChild<QLineEdit *>(edit)->setText(value);
        // Looked up by the base class, so the lookup works for whatever kind of button the dialog
        // uses.
        QTest::mouseClick(dialog.findChild<QAbstractButton *>(button), Qt::LeftButton);
        const double amount = value.toDouble();
        if (button == "relDollyBtn") {
            // A factor above 1 moves toward the focal point: the distance is divided by it.
            QVERIFY_ABSOLUTE(camera->GetDistance(), distance / amount, 1e-6 * distance);
        } else if (button == "relRollBtn") {
            // A roll turns the view up about the line of sight, so the angle between the old and
            // the new view up is the typed 25 degrees.
            QVERIFY_ABSOLUTE(angleBetween(up, camera->GetViewUp()), amount, 1e-6);
            QVERIFY_ABSOLUTE(camera->GetDistance(), distance, 1e-6 * distance);
        } else {
            // Azimuth and elevation turn the line of sight itself. The angle equals the typed
            // amount because the framed camera starts with its view up at right angles to that
            // line.
            QVERIFY_ABSOLUTE(angleBetween(before, camera->GetDirectionOfProjection()), amount, 1e-6);
            QVERIFY_ABSOLUTE(camera->GetDistance(), distance, 1e-6 * distance);
        }
    }

    // Holding the azimuth button turns the camera about the focal point in the joystick style; the
    // trackball style is back after the release.
    void holdingTheAzimuthButtonTurnsTheCamera()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        QCOMPARE(styleOf(shown.view->interactor()), "vtkInteractorStyleTrackballCamera");
        shown.view->showCameraController();
        CameraDlg &dialog = *shown.view->cameraController()->dialog();
        vtkCamera *camera = shown.view->activeCamera();
        double before[3], focal[3];
        camera->GetDirectionOfProjection(before);
        camera->GetFocalPoint(focal);
        const double distance = camera->GetDistance();
        // A press without a release, since the camera turns only for as long as the button is
        // held. The press alone already changes the style.
        QTest::mousePress(dialog.cameraAzimuthLeft, Qt::LeftButton);
        QCOMPARE(styleOf(shown.view->interactor()), "vtkInteractorStyleJoystickCamera");
        // Held until the camera has turned by more than a degree, however slowly its timer comes.
        QTRY_VERIFY_WITH_TIMEOUT(angleBetween(before, shown.view->activeCamera()->GetDirectionOfProjection()) > 1,
                                 60000);
        QTest::mouseRelease(dialog.cameraAzimuthLeft, Qt::LeftButton);
        camera = shown.view->activeCamera();
        QVERIFY(angleBetween(before, camera->GetDirectionOfProjection()) > 1);
        // The turn has to be an orbit: the focal point and the distance stay the same within a
        // millionth of the distance.
        for (int i = 0; i < 3; ++i)
            QVERIFY_ABSOLUTE(camera->GetFocalPoint()[i], focal[i], 1e-6 * distance);
        QVERIFY_ABSOLUTE(camera->GetDistance(), distance, 1e-6 * distance);
        QCOMPARE(styleOf(shown.view->interactor()), "vtkInteractorStyleTrackballCamera");
        // The turn went into the design.
        QVERIFY(shown.rocket.cameraState().startsWith("CSV1|1|"));
        CameraViewState stored;
        // Read back from the text, which holds rounded numbers, hence the wider tolerance of a
        // thousandth of the distance.
        stored.fromText(shown.rocket.cameraState());
        QVERIFY_ABSOLUTE(stored.position[0], camera->GetPosition()[0], 1e-3 * distance);
    }

    void aRocketOnScreen()
    {
        auto *fins = new CFinSet;
        fins->setFinCount(3);
        fins->setRootChord(70);
        fins->setTipChord(35);
        fins->setSemiSpan(45);
        fins->setSweepDistance(30);
        fins->setThickness(3);
        fins->setXb(220);
        ShownDesign shown({fins});
        // The constructor has already settled the design without the cone, so settle() has to run
        // again after the cone is put in front of the tube.
        shown.rocket.stage3Parts().prepend(cone(40, 120));
        settle(shown.rocket);
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        shown.view->activeCamera()->Azimuth(-30);
        shown.view->activeCamera()->Elevation(20);
        shown.view->reRender();
        // The cast relies on View3DWidgets::create() making this kind of widget; a plain QWidget
        // has no grabFramebuffer().
        auto *vtkWidget = static_cast<QVTKOpenGLNativeWidget *>(shown.widget.get());
        const QImage picture = vtkWidget->grabFramebuffer();
        QVERIFY(picture.save(lightfixture::screenshotFolder() + "/rocket-view.png"));
        QSet<QRgb> colours;
        // Every third pixel each way is enough: at 640 x 360 that is 214 x 120 = 25680 samples. A
        // picture filled with one flat colour would leave a single entry in the set.
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                colours.insert(picture.pixel(x, y));
        QVERIFY(colours.size() > 20);
    }

    // The view of a design whose texture's reader is stopped is drawn at once, the tube plain; when the
    // picture comes the view draws itself again, unasked, with the texture.
    void aTextureThatComesIsDrawn()
    {
        // Switched on before the scene is built, since the build is what asks for the texture.
        m_global->setOption(OrvexOption::EnableTexture, true);
        QTemporaryDir dir;
        QImage green(32, 32, QImage::Format_RGB32);
        green.fill(QColor(20, 210, 40));
        QVERIFY(green.save(dir.filePath("green.png")));
        ShownDesign shown;
        // The texture names only "green.png", so the design's file name supplies the folder. The
        // design file itself is not written.
        shown.rocket.setFileName(dir.filePath("design.rkt"));
        shown.body->setSimpleColorModel(true);
        // A grey with equal parts of red, green and blue, so the plain tube adds nothing to the
        // green count.
        shown.body->setDiffuseColor(QzanColor("rgb(200,200,200)"));
        QzanTexture texture;
        texture.setFile("green.png");
        shown.body->setTexture(texture);
        QVERIFY(shown.exposed());
        int renders = 0;
        vtkNew<vtkCallbackCommand> counter;
        counter->SetClientData(&renders);
        // A lambda without captures turns into the plain function pointer VTK takes, which is why
        // the counter travels as client data.
        counter->SetCallback([](vtkObject *, unsigned long, void *count, void *) { ++*static_cast<int *>(count); });
        shown.view->renderWindow()->AddObserver(vtkCommand::EndEvent, counter);
        auto *vtkWidget = static_cast<QVTKOpenGLNativeWidget *>(shown.widget.get());
        // Counts sampled pixels whose green is more than 60 above both red and blue. The picture's
        // colour passes with 210 against 20 and 40.
        const auto greenPixels = [vtkWidget] {
            const QImage picture = vtkWidget->grabFramebuffer();
            int count = 0;
            for (int y = 0; y < picture.height(); y += 2)
                for (int x = 0; x < picture.width(); x += 2) {
                    const QColor pixel = picture.pixelColor(x, y);
                    count += pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 60 ? 1 : 0;
                }
            return count;
        };
        {
            // The texture cannot be read while this object lives. The end of the block lets the
            // reading go on.
            orvextest::StoppedReaders readers;
            shown.view->regenerateScene(true);
            QCOMPARE(shown.view->pendingTextures(), 1);
            QCOMPARE(greenPixels(), 0);
        }
        // Taken before the event loop runs again. No redraw is asked for below, so a higher count
        // shows that the view drew by itself.
        const int rendersBefore = renders;
        QTRY_COMPARE_WITH_TIMEOUT(shown.view->pendingTextures(), 0, 60000);
        // Waited for separately, because the pending count can reach zero before the new frame is
        // drawn.
        QTRY_VERIFY(renders > rendersBefore);
        QVERIFY(vtkWidget->grabFramebuffer().save(lightfixture::screenshotFolder() + "/rocket-view-texture-came.png"));
        QVERIFY2(greenPixels() > 500, qPrintable(QString::number(greenPixels())));
    }

    // Textures that come together are put on their parts over several draws, none loading more than
    // the view's bound of bytes, and every one is shown in the end.
    void texturesThatComeTogetherAreAllDrawn()
    {
        ShownDesign shown;
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        shown.view->reRender();
        struct Draws
        {
            int shown = 0;
            int shownAtLastDraw = 0;
            int mostInOneDraw = 0;
            int count = 0;
        } draws;
        vtkNew<vtkCallbackCommand> counter;
        counter->SetClientData(&draws);
        counter->SetCallback([](vtkObject *, unsigned long, void *data, void *) {
            auto *d = static_cast<Draws *>(data);
            ++d->count;
            // The difference is the number of textures put on since the previous draw began, so
            // the maximum is the largest batch.
            d->mostInOneDraw = std::max(d->mostInOneDraw, d->shown - d->shownAtLastDraw);
            d->shownAtLastDraw = d->shown;
        });
        shown.view->renderWindow()->AddObserver(vtkCommand::StartEvent, counter);
        // Four pictures of 1024 x 1024 fill one draw's bound.
        constexpr int kTextures = 11;
        // Each picture takes a quarter of the bound, so four fill a draw and eleven go as 4, 4 and
        // 3. That is why at least three draws are expected.
        constexpr qint64 kBytes = RktRender3D::TextureBytesPerDraw / 4;
        for (int i = 0; i < kTextures; ++i)
            shown.view->textureArrived(kBytes, [&draws] { ++draws.shown; });
        // textureArrived() only queues: nothing is put on before the event loop gets its turn.
        QCOMPARE(draws.shown, 0);
        QTRY_COMPARE(draws.shown, kTextures);
        QVERIFY(draws.count >= 3);
        QCOMPARE(draws.mostInOneDraw, 4);
    }

    // A design of more parts than the view draws: the view names its bound in red in a corner.
    void aDesignPastTheBoundOnScreen()
    {
        CRocketPartList tubes;
        // These tubes hang on the body and already fill the bound. The body and the cone come on
        // top, which makes the bound plus 2 parts to show.
        for (int n = 0; n < RktConsRender::MostDrawnParts; ++n)
            tubes << tube(0, 0, 0);
        ShownDesign shown(tubes);
        shown.rocket.stage3Parts().prepend(cone(40, 120));
        settle(shown.rocket);
        QVERIFY(shown.exposed());
        shown.view->regenerateScene(true);
        shown.view->reRender();
        QCOMPARE(shown.view->drawnPartCount(), RktConsRender::MostDrawnParts);
        QCOMPARE(shown.view->shownPartCount(), RktConsRender::MostDrawnParts + 2);
        auto *vtkWidget = static_cast<QVTKOpenGLNativeWidget *>(shown.widget.get());
        const QImage picture = vtkWidget->grabFramebuffer();
        QVERIFY(picture.save(lightfixture::screenshotFolder() + "/rocket-view-parts-left-out.png"));
        // The note's red shows in the lower left corner.
        int red = 0;
        // Image rows count from the top, so the last 40 are the lowest. A pixel counts with red
        // above 200 and green below 80.
        for (int y = picture.height() - 40; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 2; ++x)
                red += qRed(picture.pixel(x, y)) > 200 && qGreen(picture.pixel(x, y)) < 80 ? 1 : 0;
        QVERIFY2(red > 50, qPrintable(QString::number(red)));
    }

private:
    // Filled by init() and emptied by cleanup(), so it outlives the ShownDesign in the body of a
    // test.
    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestRocketViewOnScreen)
#include "tst_RocketViewOnScreen.moc"
