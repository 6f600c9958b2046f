/*
 * Drives one VTK renderer, in a QVTKOpenGLNativeWidget or in an offscreen window, together with
 * its lights, its camera and the camera dialog. Attaching a widget or calling setupOffscreen()
 * makes the renderer, then sets background and lights and draws the first frame; before that, much
 * of the rest returns early. The dialog's motion buttons compute no camera path: they send made-up
 * mouse events to the interactor, whose style moves the camera. m_cameraState links camera and
 * dialog: saveCamera() fills it, restoreBaseCamera() applies it, and the controller is bound to
 * it.
 */
#include "view3d/Render3D.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/RegularFile.h"
#include "view3d/CameraController.h"
#include "view3d/CameraDlg.h"
#include "view3d/QzanLightSet.h"
#include "view3d/View3DImages.h"
#include "view3d/View3DLog.h"

#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStackedWidget>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkInteractorStyleJoystickCamera.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

namespace {

// Cursors of the mouse by button, modifier and quadrant: upper and lower half.
struct CursorPair
{
    const char *upper;
    const char *lower;
};
const CursorPair kZoomCursors = {":/images/camera_zoom_in.png", ":/images/camera_zoom_out.png"};
const CursorPair kSpinCursors = {":/images/camera_rotate_left.png", ":/images/camera_rotate_right.png"};
// The index is the half of the widget under the mouse, 0 for left and 1 for right; the pair then
// holds the images for the upper and the lower half.
const CursorPair kPanCursors[2] = {{":/images/camera_pan_nw.png", ":/images/camera_pan_sw.png"},
                                   {":/images/camera_pan_ne.png", ":/images/camera_pan_se.png"}};
const CursorPair kTurnCursors[2] = {{":/images/camera_rotate_nw.png", ":/images/camera_rotate_sw.png"},
                                    {":/images/camera_rotate_ne.png", ":/images/camera_rotate_se.png"}};

} // namespace

// Both pointers stay null until a widget is adopted or setupOffscreen() runs, which is why the
// methods test them before use.
struct Render3D::Scene
{
    vtkSmartPointer<vtkRenderer> renderer;
    vtkSmartPointer<vtkRenderWindow> window;
};

Render3D::Render3D(QObject *watched) : m_scene(std::make_unique<Scene>())
{
    initView3DImages();
    // Without the global object the view keeps the options it was constructed with, until
    // setDisplayOptions() is called.
    if (theOrvexGlobal)
        m_displayOptions.copyFrom(theOrvexGlobal->render3DOptions);
    // The view owns an empty light set from the start; it lights with the default studio light.
    m_lightSet = new QzanLightSet;
    m_ownsLightSet = true;
    (watched ? watched : this)->installEventFilter(this);
}

Render3D::~Render3D()
{
    dropCameraController();
    releaseOwnedLights();
    // The renderer leaves a widget's window, which may outlive the view.
    if (m_scene->window && m_scene->renderer)
        m_scene->window->RemoveRenderer(m_scene->renderer);
}

// Takes the view's own set off the renderer and deletes it. A set owned elsewhere is left as it
// is, on the renderer too.
void Render3D::releaseOwnedLights()
{
    if (!m_lightSet || !m_ownsLightSet)
        return;
    m_lightSet->removeFromRenderer(m_scene->renderer);
    delete m_lightSet;
    m_lightSet = nullptr;
    m_ownsLightSet = false;
}

void Render3D::suppressToolkitWarnings()
{
    if (m_warningsSuppressed)
        return;
    // This switch is VTK's own and covers the whole process, not this view alone. The flag keeps a
    // repeated call from turning the warnings off again after other code has turned them on.
    vtkObject::GlobalWarningDisplayOff();
    m_warningsSuppressed = true;
}

bool Render3D::connectToWidgetStack(QStackedWidget *stack, int *index)
{
    if (!stack)
        return false;
    qCDebug(lcView3d) << "Render3D - Connect to widget stack";
    m_stack = stack;
    m_stackIndex = index;
    // The stack is the widget's parent and deletes it; the view keeps only a plain pointer.
    auto *vtkWidget = new QVTKOpenGLNativeWidget(stack);
    vtkWidget->installEventFilter(this);
    const int added = stack->addWidget(vtkWidget);
    if (index)
        *index = added;
    vtkWidget->resize(stack->size());
    vtkWidget->show();
    // Has to be set before the window is adopted: createRenderer() takes the window from m_widget,
    // and startRendering() leaves the window's size alone when there is a widget.
    m_widget = vtkWidget;
    adoptWidgetWindow();
    return true;
}

bool Render3D::attachToWidget(QWidget *widget)
{
    // The cast gives null for a null widget as well, so a missing widget and one of another kind
    // are both turned away before anything is changed.
    if (!qobject_cast<QVTKOpenGLNativeWidget *>(widget))
        return false;
    m_widget = widget;
    widget->installEventFilter(this);
    widget->show();
    adoptWidgetWindow();
    return true;
}

// The order counts. Background and lights need the renderer that createRenderer() makes, and
// createDefaultLights() ends by drawing, so the background has to be set before it.
void Render3D::adoptWidgetWindow()
{
    suppressToolkitWarnings();
    createRenderer();
    startRendering();
    resetBackground();
    createDefaultLights();
}

void Render3D::createRenderer()
{
    auto *vtkWidget = qobject_cast<QVTKOpenGLNativeWidget *>(m_widget);
    if (!vtkWidget)
        return;
    // On a second attach the former renderer has to leave its window before the pointers are
    // replaced, or that window would go on drawing it.
    if (m_scene->window && m_scene->renderer)
        m_scene->window->RemoveRenderer(m_scene->renderer);
    m_scene->renderer = vtkSmartPointer<vtkRenderer>::New();
    // The window is the widget's; the smart pointer only shares it by a reference count, so it can
    // outlive the widget's own hold on it.
    m_scene->window = vtkWidget->renderWindow();
    m_scene->window->SetLineSmoothing(1);
    m_scene->window->SetPointSmoothing(1);
    m_scene->window->SetPolygonSmoothing(1);
    m_scene->window->AddRenderer(m_scene->renderer);
    m_scene->renderer->ResetCamera();
}

void Render3D::setRenderSize(int width, int height)
{
    m_renderWidth = width;
    m_renderHeight = height;
}

void Render3D::startRendering()
{
    // The widget's window keeps its own observers and size; the sample count comes from the widget's
    // surface format (View3DWidgets::setDefaultFormat).
    qCDebug(lcView3d) << "Render 3D - startRendering system";
    if (!m_scene->window)
        return;
    m_scene->window->SetLineSmoothing(1);
    // Only a window without a widget is sized here. With width and height both 0 it keeps the size
    // it has; 800 and 600 would be applied.
    if (!m_widget && (m_renderWidth != 0 || m_renderHeight != 0))
        m_scene->window->SetSize(m_renderWidth, m_renderHeight);
}

bool Render3D::setupOffscreen(int width, int height)
{
    suppressToolkitWarnings();
    if (m_scene->window && m_scene->renderer)
        m_scene->window->RemoveRenderer(m_scene->renderer);
    m_scene->renderer = vtkSmartPointer<vtkRenderer>::New();
    m_scene->window = vtkSmartPointer<vtkRenderWindow>::New();
    // Set before the first Render() in createDefaultLights(), so that no window comes up on the
    // screen.
    m_scene->window->SetOffScreenRendering(1);
    m_scene->window->AddRenderer(m_scene->renderer);
    // Called with the renderer already in its window, but before background, lights and the first
    // frame.
    rendererCreated();
    resetBackground();
    m_scene->window->SetLineSmoothing(1);
    m_scene->window->SetSize(width, height);
    createDefaultLights();
    return true;
}

void Render3D::createDefaultLights()
{
    // The constructor makes a set, so one is missing only after the view has let go of it, as
    // removeLights(true) does.
    if (!m_lightSet) {
        m_lightSet = new QzanLightSet;
        m_ownsLightSet = true;
    }
    addLights();
    reRender();
}

vtkRenderer *Render3D::renderer() const
{
    return m_scene->renderer;
}

vtkRenderWindow *Render3D::renderWindow() const
{
    return m_scene->window;
}

vtkRenderWindowInteractor *Render3D::interactor() const
{
    auto *vtkWidget = qobject_cast<QVTKOpenGLNativeWidget *>(m_widget);
    // Null in offscreen use too, as there is no widget to ask; callers have to test for it.
    vtkRenderWindowInteractor *interactor = vtkWidget ? vtkWidget->interactor() : nullptr;
    // The toolkit's one-key commands (wireframe, stereo, quit) never run.
    if (interactor)
        interactor->RemoveObservers(vtkCommand::CharEvent);
    return interactor;
}

void Render3D::resetCameraAndSave()
{
    if (m_scene->renderer) {
        m_scene->renderer->ResetCamera();
        m_scene->renderer->ResetCameraClippingRange();
    }
    // Saved after the reset, so that a later restoreCamera() comes back to the view of the whole
    // scene.
    saveCamera();
}

void Render3D::setDisplayOptions(const CRender3DOptions &options)
{
    m_displayOptions.copyFrom(options);
}

void Render3D::setRenderGeometry(const QRect &rectangle)
{
    if (!m_scene->window)
        return;
    // Without an interactor the size is skipped, but the position below is still set.
    if (vtkRenderWindowInteractor *iren = interactor())
        iren->UpdateSize(rectangle.width(), rectangle.height());
    m_scene->window->SetPosition(rectangle.x(), rectangle.y());
}

void Render3D::setRenderGeometry(int x, int y, int width, int height)
{
    setRenderGeometry(QRect(x, y, width, height));
}

// Copies the active camera into m_cameraState. Without a renderer it returns false and leaves the
// state, and its valid mark, as they were.
bool Render3D::saveCamera()
{
    vtkCamera *camera = activeCamera();
    if (!camera)
        return false;
    CameraViewState &s = m_cameraState;
    camera->GetPosition(s.position);
    camera->GetFocalPoint(s.focalPoint);
    camera->GetViewUp(s.viewUp);
    s.viewAngle = camera->GetViewAngle();
    s.eyeAngle = camera->GetEyeAngle();
    camera->GetClippingRange(s.clippingRange);
    s.distance = camera->GetDistance();
    s.roll = camera->GetRoll();
    s.valid = true;
    return true;
}

bool Render3D::restoreCamera()
{
    return restoreBaseCamera();
}

// Puts the saved state back on the active camera. Returns false, with the camera untouched, when
// nothing valid was saved or there is no renderer.
bool Render3D::restoreBaseCamera()
{
    vtkCamera *camera = activeCamera();
    if (!m_cameraState.valid || !camera)
        return false;
    const CameraViewState &s = m_cameraState;
    // Distance and roll are not set, because they follow from these three: a position of (0, 0,
    // 10) with the focal point at the origin is already a distance of 10.
    camera->SetPosition(s.position[0], s.position[1], s.position[2]);
    camera->SetFocalPoint(s.focalPoint[0], s.focalPoint[1], s.focalPoint[2]);
    camera->SetViewUp(s.viewUp[0], s.viewUp[1], s.viewUp[2]);
    camera->SetViewAngle(s.viewAngle);
    camera->SetEyeAngle(s.eyeAngle);
    camera->SetClippingRange(s.clippingRange[0], s.clippingRange[1]);
    camera->ComputeViewPlaneNormal();
    // Makes the view-up vector square to the line of sight: looking along z, (0, 1, 1) becomes (0,
    // 1, 0).
    camera->OrthogonalizeViewUp();
    // Replaces the saved clipping range by one that fits what is visible now, since the scene may
    // have changed after saving. With nothing visible the saved range stays.
    m_scene->renderer->ResetCameraClippingRange();
    // A scene light first in the renderer follows the camera; lights placed relative to the camera
    // (the studio lights) keep their places.
    vtkLightCollection *lights = m_scene->renderer->GetLights();
    // The collection keeps its own place in the list; without the restart GetNextItem() would go
    // on from wherever the last walk stopped.
    lights->InitTraversal();
    if (vtkLight *first = lights->GetNextItem(); first && first->LightTypeIsSceneLight()) {
        first->SetPosition(s.position[0], s.position[1], s.position[2]);
        first->SetFocalPoint(s.focalPoint[0], s.focalPoint[1], s.focalPoint[2]);
    }
    return true;
}

void Render3D::addLights()
{
    if (m_lightSet && m_lightingEnabled && m_scene->renderer)
        m_lightSet->applyToRenderer(m_scene->renderer);
}

// Takes the lights off the renderer. Without forget the set is kept and addLights() can put it
// back; with forget the view gives it up, deleting it only if it is the owner.
void Render3D::removeLights(bool forget)
{
    if (!m_lightSet)
        return;
    if (m_scene->renderer)
        m_lightSet->removeFromRenderer(m_scene->renderer);
    if (!forget)
        return;
    if (m_ownsLightSet)
        delete m_lightSet;
    m_ownsLightSet = false;
    m_lightSet = nullptr;
}

// VTK makes a camera when the renderer has none, so a null result means that there is no renderer.
vtkCamera *Render3D::activeCamera() const
{
    return m_scene->renderer ? m_scene->renderer->GetActiveCamera() : nullptr;
}

// Carries out a one-letter command in either case. J and T change the style and R resets the view
// directly, because the toolkit's own handling of typed characters is removed; other keys go out
// as key events.
void Render3D::sendInteractorKey(char key)
{
    vtkRenderWindowInteractor *iren = interactor();
    if (!iren)
        return;
    switch (key) {
    case 'j':
    case 'J':
        iren->SetInteractorStyle(vtkSmartPointer<vtkInteractorStyleJoystickCamera>::New());
        // A style adds its own observers as it is set, the one for characters among them, so the
        // removal done in interactor() has to be repeated.
        iren->RemoveObservers(vtkCommand::CharEvent);
        return;
    case 't':
    case 'T':
        iren->SetInteractorStyle(vtkSmartPointer<vtkInteractorStyleTrackballCamera>::New());
        iren->RemoveObservers(vtkCommand::CharEvent);
        return;
    case 'r':
    case 'R':
        if (m_scene->renderer)
            m_scene->renderer->ResetCamera();
        reRender();
        // Comes after the reset, so that the state describes the new view and not the one before
        // it.
        saveCamera();
        return;
    default:
        break;
    }
    // Stops only the keys sent as events; J, T and R above work with a disabled interactor too.
    if (!iren->GetEnabled())
        return;
    iren->SetKeyEventInformation(0, 0, key, 1, nullptr);
    iren->InvokeEvent(vtkCommand::KeyPressEvent);
    iren->InvokeEvent(vtkCommand::CharEvent);
    iren->SetKeyEventInformation(0, 0, key, 1, nullptr);
    iren->InvokeEvent(vtkCommand::KeyReleaseEvent);
    emit cameraPositionChanged();
}

void Render3D::reRender()
{
    if (!m_scene->window)
        return;
    m_scene->window->SetLineSmoothing(1);
    m_scene->window->Render();
}

void Render3D::resetBackground()
{
    if (!m_scene->renderer)
        return;
    double red, green, blue;
    // The parts come as fractions from 0 to 1, the range that SetBackground() takes.
    m_displayOptions.rgbBackground.getRgbF(red, green, blue);
    m_scene->renderer->SetBackground(red, green, blue);
}

// Begins a motion as if a mouse button went down at an offset from the middle of the window. The
// joystick style keeps the camera moving until the matching releaseAt(), its direction and rate
// given by that offset.
void Render3D::pressAt(int dx, int dy, Button button, Modifier modifier)
{
    vtkRenderWindowInteractor *iren = interactor();
    if (!iren || !m_scene->window)
        return;
    // A trackball style moves the camera only as the mouse moves, so a held button would do
    // nothing. The joystick style takes over until releaseAt(), which asks usesTrackballStyle()
    // again: the answer must not change with this swap, or the trackball would not come back.
    if (usesTrackballStyle())
        sendInteractorKey('J');
    const int *size = m_scene->window->GetSize();
    // The offset counts downwards as in Qt, while VTK counts up from the bottom. In a window of
    // 800 by 600, an offset of (0, -100) is (400, 200) from the top and becomes y = 600 - 200 - 1
    // = 399, above the middle.
    iren->SetEventInformationFlipY(size[0] / 2 + dx, size[1] / 2 + dy, modifier == Modifier::Control,
                                   modifier == Modifier::Shift);
    iren->InvokeEvent(button == Button::Left ? vtkCommand::LeftButtonPressEvent : vtkCommand::RightButtonPressEvent);
    emit cameraPositionChanged();
}

void Render3D::releaseAt(int dx, int dy, Button button, Modifier modifier)
{
    vtkRenderWindowInteractor *iren = interactor();
    if (!iren || !m_scene->window)
        return;
    const int *size = m_scene->window->GetSize();
    iren->SetEventInformationFlipY(size[0] / 2 + dx, size[1] / 2 + dy, modifier == Modifier::Control,
                                   modifier == Modifier::Shift);
    // Sent before the style is changed back, because the style that took the press has to see the
    // release to end its motion.
    iren->InvokeEvent(button == Button::Left ? vtkCommand::LeftButtonReleaseEvent
                                             : vtkCommand::RightButtonReleaseEvent);
    emit cameraPositionChanged();
    if (usesTrackballStyle())
        sendInteractorKey('T');
}

void Render3D::zoomInDown()
{
    // The right button dollies the camera in VTK's camera styles: a point above the middle goes
    // in, one below it, as in zoomOutDown(), goes out.
    pressAt(0, -m_buttonStep, Button::Right, Modifier::None);
}

void Render3D::zoomInUp()
{
    vtkRenderWindowInteractor *iren = interactor();
    if (iren && iren->GetEnabled())
        releaseAt(0, -m_buttonStep, Button::Right, Modifier::None);
}

void Render3D::zoomOutDown()
{
    pressAt(0, m_buttonStep, Button::Right, Modifier::None);
}

void Render3D::zoomOutUp()
{
    vtkRenderWindowInteractor *iren = interactor();
    if (iren && iren->GetEnabled())
        releaseAt(0, m_buttonStep, Button::Right, Modifier::None);
}

void Render3D::resetDown()
{
    sendInteractorKey('R');
}

// Empty because the reset is finished on the press; the button table in connectCameraDialog()
// still needs a release method for its row.
void Render3D::resetUp()
{
}

void Render3D::panLeftDown()
{
    // The left button with shift pans. The four pan methods differ only in the side of the middle
    // on which the point lies, and a release uses the same offset as its press.
    pressAt(-m_buttonStep, 0, Button::Left, Modifier::Shift);
}

void Render3D::panLeftUp()
{
    releaseAt(-m_buttonStep, 0, Button::Left, Modifier::Shift);
}

void Render3D::panRightDown()
{
    pressAt(m_buttonStep, 0, Button::Left, Modifier::Shift);
}

void Render3D::panRightUp()
{
    releaseAt(m_buttonStep, 0, Button::Left, Modifier::Shift);
}

void Render3D::panUpDown()
{
    pressAt(0, -m_buttonStep, Button::Left, Modifier::Shift);
}

void Render3D::panUpUp()
{
    releaseAt(0, -m_buttonStep, Button::Left, Modifier::Shift);
}

void Render3D::panDownDown()
{
    pressAt(0, m_buttonStep, Button::Left, Modifier::Shift);
}

void Render3D::panDownUp()
{
    releaseAt(0, m_buttonStep, Button::Left, Modifier::Shift);
}

void Render3D::azimuthLeftDown()
{
    // The left button without a modifier turns the camera around the focal point: an offset to the
    // side changes the azimuth, an offset up or down the elevation.
    pressAt(-m_buttonStep, 0, Button::Left, Modifier::None);
}

void Render3D::azimuthLeftUp()
{
    releaseAt(-m_buttonStep, 0, Button::Left, Modifier::None);
}

void Render3D::azimuthRightDown()
{
    pressAt(m_buttonStep, 0, Button::Left, Modifier::None);
}

void Render3D::azimuthRightUp()
{
    releaseAt(m_buttonStep, 0, Button::Left, Modifier::None);
}

void Render3D::elevationUpDown()
{
    pressAt(0, -m_buttonStep, Button::Left, Modifier::None);
}

void Render3D::elevationUpUp()
{
    releaseAt(0, -m_buttonStep, Button::Left, Modifier::None);
}

void Render3D::elevationDownDown()
{
    pressAt(0, m_buttonStep, Button::Left, Modifier::None);
}

void Render3D::elevationDownUp()
{
    releaseAt(0, m_buttonStep, Button::Left, Modifier::None);
}

void Render3D::rotateLeftDown()
{
    // The left button with control spins the view about the line of sight, faster the further the
    // point is from the middle, so a fifth of the step is used. A step of 100 gives 20; a step
    // below 5 is cut to 0 and gives no spin.
    pressAt(0, -int(m_buttonStep * 0.2), Button::Left, Modifier::Control);
}

void Render3D::rotateLeftUp()
{
    releaseAt(0, -int(m_buttonStep * 0.2), Button::Left, Modifier::Control);
}

void Render3D::rotateRightDown()
{
    pressAt(0, int(m_buttonStep * 0.2), Button::Left, Modifier::Control);
}

void Render3D::rotateRightUp()
{
    releaseAt(0, int(m_buttonStep * 0.2), Button::Left, Modifier::Control);
}

void Render3D::trackball(bool on)
{
    sendInteractorKey(on ? 'T' : 'J');
    if (on)
        emit changedToTrackballMode();
    else
        emit changedToJoystickMode();
}

// A request to turn wireframe on is ignored; only turning it off sends the key and the signal.
void Render3D::wireframe(bool on)
{
    if (on)
        return;
    sendInteractorKey('S');
    emit changedToSolidMode();
}

// Looks at the scene from the front with a new camera, then lets the reset choose the distance.
// Does nothing while the scene is empty.
void Render3D::cameraToDefault()
{
    if (!m_scene->renderer)
        return;
    double bounds[6];
    m_scene->renderer->ComputeVisiblePropBounds(bounds);
    // With nothing visible VTK reports a lower bound of 1 and an upper of -1, so the difference is
    // -2.
    if (bounds[1] - bounds[0] < 0)
        return;
    vtkCamera *camera = m_scene->renderer->MakeCamera();
    m_scene->renderer->SetActiveCamera(camera);
    // Gives up the reference that MakeCamera() handed over. The renderer holds its own since
    // SetActiveCamera(), so the pointer stays good below.
    camera->Delete();
    // The middle of the scene in x only: bounds of 200 and 600 give 400. Y and z aim at 0.
    const double xc = bounds[0] + (bounds[1] - bounds[0]) * 0.5;
    camera->SetFocalPoint(xc, 0, 0);
    camera->SetPosition(xc, 0, 1000);
    camera->SetViewUp(0, 1, 0);
    // The reset keeps the direction of view and moves the camera until the scene fits, so the 1000
    // above only decides the side it looks from. It also draws and saves the state.
    sendInteractorKey('R');
}

bool Render3D::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Returning true ends the event here, so the widget does not get the wireframe key.
        if (text == QLatin1String("w") || text == QLatin1String("W"))
            return true;
        // Switches the style here because the interactor no longer answers typed characters; the
        // event still goes on to the widget.
        if (text == QLatin1String("t") || text == QLatin1String("T"))
            sendInteractorKey('T');
    } else if (event->type() == QEvent::MouseMove && m_widget) {
        // setCursorFor() uses m_widget without a test of its own, so the condition above has to
        // stay.
        setCursorFor(*static_cast<QMouseEvent *>(event));
    }
    return QObject::eventFilter(watched, event);
}

// Picks the cursor by what a drag would do. The right button goes before control, and control
// before shift. In a widget of 800 by 600, the mouse at (100, 500) is in the left and lower half:
// without button or modifier it gets camera_rotate_sw, with shift camera_pan_sw.
void Render3D::setCursorFor(const QMouseEvent &event)
{
    const bool leftHalf = event.pos().x() < m_widget->width() / 2;
    const bool lowerHalf = event.pos().y() >= m_widget->height() / 2;
    CursorPair pair = kTurnCursors[leftHalf ? 0 : 1];
    if (event.buttons() & Qt::RightButton)
        pair = kZoomCursors;
    else if (event.modifiers() & Qt::ControlModifier)
        pair = kSpinCursors;
    else if (event.modifiers() & Qt::ShiftModifier)
        pair = kPanCursors[leftHalf ? 0 : 1];
    m_widget->setCursor(QCursor(resourcePixmap(lowerHalf ? pair.lower : pair.upper)));
}

// --- The camera dialog

bool Render3D::isCameraDialogVisible() const
{
    return m_cameraController && m_cameraController->dialog() && m_cameraController->dialog()->isVisible();
}

bool Render3D::isAdvancedDialogVisible() const
{
    return isCameraDialogVisible() && m_cameraController->isAdvanced();
}

// Makes a new controller ready to show; m_cameraController must be set. The state is saved before
// updateDialog(), so that the dialog opens with the camera as it is now.
void Render3D::prepareCameraController()
{
    m_cameraController->resetAdvancedMode();
    connectCameraDialog(*m_cameraController->dialog());
    m_cameraController->bindValues(m_cameraState);
    saveCamera();
    m_cameraController->updateDialog();
}

void Render3D::connectCameraDialog(const CameraDlg &dialog)
{
    const HoldButton holdButtons[] = {
        {dialog.cameraZoomIn, &Render3D::zoomInDown, &Render3D::zoomInUp},
        {dialog.cameraZoomOut, &Render3D::zoomOutDown, &Render3D::zoomOutUp},
        {dialog.cameraReset, &Render3D::resetDown, &Render3D::resetUp},
        {dialog.cameraPanLeft, &Render3D::panLeftDown, &Render3D::panLeftUp},
        {dialog.cameraPanRight, &Render3D::panRightDown, &Render3D::panRightUp},
        {dialog.cameraPanUp, &Render3D::panUpDown, &Render3D::panUpUp},
        {dialog.cameraPanDown, &Render3D::panDownDown, &Render3D::panDownUp},
        {dialog.cameraAzimuthLeft, &Render3D::azimuthLeftDown, &Render3D::azimuthLeftUp},
        {dialog.cameraAzimuthRight, &Render3D::azimuthRightDown, &Render3D::azimuthRightUp},
        {dialog.cameraElevationUp, &Render3D::elevationUpDown, &Render3D::elevationUpUp},
        {dialog.cameraElevationDown, &Render3D::elevationDownDown, &Render3D::elevationDownUp},
        {dialog.cameraRotateLeft, &Render3D::rotateLeftDown, &Render3D::rotateLeftUp},
        {dialog.cameraRotateRight, &Render3D::rotateRightDown, &Render3D::rotateRightUp},
    };
    // The press starts a motion that goes on by itself and the release ends it, so both signals
    // have to be connected.
    for (const HoldButton &hold : holdButtons) {
        connect(hold.button, &QAbstractButton::pressed, this, hold.down);
        connect(hold.button, &QAbstractButton::released, this, hold.up);
    }
    const ClickButton clickButtons[] = {
        {dialog.restoreDefaultCamera, &Render3D::cameraToDefault},
        {dialog.setAbsolutePosition, &Render3D::setCameraPosition},
        {dialog.rollBtn, &Render3D::setAbsRoll},
        {dialog.distanceBtn, &Render3D::setAbsDistance},
        {dialog.relDollyBtn, &Render3D::deltaDolly},
        {dialog.relRollBtn, &Render3D::deltaRoll},
        {dialog.relAzimuthBtn, &Render3D::deltaAzimuth},
        {dialog.relElevationBtn, &Render3D::deltaElevation},
    };
    for (const ClickButton &click : clickButtons)
        connect(click.button, &QAbstractButton::clicked, this, click.slot);
}

void Render3D::showCameraController()
{
    m_controllerHidden = false;
    // A controller that is still there is only shown again; preparing it a second time would
    // connect its buttons twice, and each click would then act twice.
    if (!m_cameraController) {
        m_cameraController = new CameraController(m_widget);
        prepareCameraController();
    }
    m_cameraController->show();
}

void Render3D::showModalCameraController()
{
    m_controllerHidden = false;
    CameraController modal(m_widget, "modalcc", true);
    CameraController *previous = m_cameraController;
    // The slots work through m_cameraController, so the modal one stands in for the usual one
    // while exec() runs. The former pointer has to be back before modal is destroyed at the end of
    // the method.
    m_cameraController = &modal;
    prepareCameraController();
    modal.exec();
    m_cameraController = previous;
}

// Closes and deletes the controller, but only if its dialog is visible; otherwise both the
// controller and m_controllerHidden stay as they are. The next showCameraController() makes a new
// one.
void Render3D::hideCameraController()
{
    if (!isCameraDialogVisible())
        return;
    m_cameraController->hide();
    delete m_cameraController;
    m_cameraController = nullptr;
    m_controllerHidden = true;
}

void Render3D::dropCameraController()
{
    delete m_cameraController;
    m_cameraController = nullptr;
}

// Moves the camera to the values typed in the advanced dialog. If they cannot be read, the camera
// stays where it is.
void Render3D::setCameraPosition()
{
    if (!isAdvancedDialogVisible())
        return;
    m_cameraController->bindValues(m_cameraState);
    if (!m_cameraController->readDialog())
        return;
    // The values came from the dialog and perhaps not from a save, and restoreBaseCamera() refuses
    // a state without this mark.
    m_cameraState.valid = true;
    restoreBaseCamera();
    reRender();
}

// Keeps the state in step with the camera even when no dialog is open; the fields are refreshed
// only in the advanced dialog.
void Render3D::trackCameraMovement()
{
    saveCamera();
    if (!isAdvancedDialogVisible())
        return;
    m_cameraController->bindValues(m_cameraState);
    m_cameraController->updateDialog();
}

// Shared course of the buttons that change the camera by a typed value: read the dialog, apply the
// move, fit the clipping range, draw. The move is a plain function pointer, so the lambdas passed
// in can capture nothing and get camera and state as arguments.
void Render3D::moveCameraBy(void (*move)(vtkCamera &, const CameraViewState &))
{
    vtkCamera *camera = activeCamera();
    if (!camera || !m_cameraController || !m_cameraController->readDialog())
        return;
    move(*camera, m_cameraState);
    // Fitted after the move, as the range of the former place could cut off parts of the scene.
    if (m_scene->renderer)
        m_scene->renderer->ResetCameraClippingRange();
    reRender();
}

void Render3D::deltaDolly()
{
    // The step is a factor that divides the distance to the focal point: 2 brings a camera at 10
    // to 5, and 0.5 takes it to 20.
    moveCameraBy([](vtkCamera &camera, const CameraViewState &s) { camera.Dolly(s.dollyStep); });
}

void Render3D::deltaRoll()
{
    // Adds to the present roll, in degrees: a step of 10 turns 30 into 40, where setAbsRoll() with
    // 10 would give 10.
    moveCameraBy([](vtkCamera &camera, const CameraViewState &s) { camera.Roll(s.rollStep); });
}

void Render3D::deltaAzimuth()
{
    moveCameraBy([](vtkCamera &camera, const CameraViewState &s) { camera.Azimuth(s.azimuthStep); });
}

void Render3D::deltaElevation()
{
    moveCameraBy([](vtkCamera &camera, const CameraViewState &s) {
        camera.Elevation(s.elevationStep);
        // Elevation() leaves the view-up vector as it is, so repeated steps would bring the line
        // of sight ever closer to it. Azimuth() turns about that vector and needs no such
        // correction.
        camera.OrthogonalizeViewUp();
    });
}

void Render3D::setAbsRoll()
{
    moveCameraBy([](vtkCamera &camera, const CameraViewState &s) { camera.SetRoll(s.roll); });
}

void Render3D::setAbsDistance()
{
    moveCameraBy([](vtkCamera &camera, const CameraViewState &s) {
        // VTK needs a positive distance, so other values leave the camera alone. The focal point
        // moves, not the camera: with the camera at z = 10 looking at 0, a distance of 4 puts the
        // focal point at 6.
        if (s.distance > 0)
            camera.SetDistance(s.distance);
    });
}
