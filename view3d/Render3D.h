#pragma once

#include "appstate/CRender3DOptions.h"
#include "view3d/CameraViewState.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

class CameraController;
class CameraDlg;
class QAbstractButton;
class QMouseEvent;
class QStackedWidget;
class QWidget;
class QzanLightSet;
class vtkCamera;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;

// A 3-D view without a window of its own: one renderer in the render window of a VTK widget (adopted
// from a form or made in a widget stack) or of an off-screen window, a light set, the camera record
// and its text, and camera slots that move the camera through the toolkit's joystick style by
// synthetic mouse presses held at fixed offsets from the window centre. GUI thread only.
class Render3D : public QObject
{
    Q_OBJECT
public:
    // The view filters the events of the watched object, or its own without one.
    explicit Render3D(QObject *watched = nullptr);
    ~Render3D() override;

    // Removes the owned light set's lights from the renderer and deletes it; a set of another owner
    // is left alone.
    virtual void releaseOwnedLights();
    virtual void setIntegerOption(int value) { m_integerOption = value; }
    virtual int integerOption() const { return m_integerOption; }
    // Turns the toolkit's warning display off, once.
    virtual void suppressToolkitWarnings();
    // Makes a VTK widget in the stack, adds it, writes its index and renders into it.
    virtual bool connectToWidgetStack(QStackedWidget *stack, int *index);
    // Renders into the widget from now on; false, changing nothing, for a widget that is no VTK widget.
    virtual bool attachToWidget(QWidget *widget);
    virtual void setRenderSize(int width, int height);
    virtual void startRendering();
    // A renderer in a window of its own of the size, not shown (image and model export).
    virtual bool setupOffscreen(int width, int height);
    // Lights the renderer with the light set, an empty one (the default studio light) when there is
    // none yet.
    virtual void createDefaultLights();
    virtual void rendererCreated() {}
    virtual void createRenderer();
    // Borrowed; null before a widget or an off-screen window.
    virtual vtkRenderer *renderer() const;
    virtual vtkRenderWindow *renderWindow() const;
    // The widget's interactor without the toolkit's one-key commands; null without a widget.
    virtual vtkRenderWindowInteractor *interactor() const;
    // Frames every visible prop, then saves the camera.
    virtual void resetCameraAndSave();
    virtual void setDisplayOptions(const CRender3DOptions &options);
    const CRender3DOptions &viewDisplayOptions() const { return m_displayOptions; }
    virtual void setRenderGeometry(const QRect &rectangle);
    virtual void setRenderGeometry(int x, int y, int width, int height);
    // Captures the active camera into the camera record; false without one.
    virtual bool saveCamera();
    // Applies the valid camera record (but its distance, roll and steps) to the camera.
    virtual bool restoreCamera();
    virtual void extensionHook(int) {}
    // The camera buttons switch to the joystick style while they are held.
    virtual bool usesTrackballStyle() const { return false; }

    // The light set (owned when the view made it): applied while lighting is enabled.
    QzanLightSet *lightSet() const { return m_lightSet; }
    void addLights();
    // Takes the set's lights out of the renderer; with forget, also drops the set (deleting it when owned).
    void removeLights(bool forget);
    void setLightingEnabled(bool enabled) { m_lightingEnabled = enabled; }
    vtkCamera *activeCamera() const;
    // 'j'/'t': joystick/trackball style; 'r': frame everything and save the camera; other characters
    // go to the interactor as a key press.
    void sendInteractorKey(char key);

    CameraViewState &cameraViewState() { return m_cameraState; }
    QWidget *widget() const { return m_widget; }
    // The window whose widgets the view consults; not owned.
    void setMainWindow(QWidget *window) { m_hostWindow = window; }
    QWidget *mainWindow() const { return m_hostWindow; }
    CameraController *cameraController() const { return m_cameraController; }
    // The camera dialog is open on the screen.
    bool isCameraDialogVisible() const;
    // The camera dialog was hidden by the view (the owner shows it again on its return to the view).
    bool wasCameraControllerHidden() const { return m_controllerHidden; }

public slots:
    void showCameraController();
    void showModalCameraController();
    void hideCameraController();
    void setCameraPosition();
    virtual void reRender();
    virtual void resetBackground();
    void zoomInDown();
    void zoomInUp();
    void zoomOutDown();
    void zoomOutUp();
    void resetDown();
    void resetUp();
    void panLeftDown();
    void panLeftUp();
    void panRightDown();
    void panRightUp();
    void panUpDown();
    void panUpUp();
    void panDownDown();
    void panDownUp();
    void azimuthLeftDown();
    void azimuthLeftUp();
    void azimuthRightDown();
    void azimuthRightUp();
    void elevationUpDown();
    void elevationUpUp();
    void elevationDownDown();
    void elevationDownUp();
    void rotateLeftDown();
    void rotateLeftUp();
    void rotateRightDown();
    void rotateRightUp();
    void trackball(bool on);
    void wireframe(bool on);
    virtual void cameraToDefault();
    void trackCameraMovement();
    virtual void trackWireframeMode() {}
    virtual void trackSolidMode() {}
    virtual void trackJoystickMode() {}
    virtual void trackTrackballMode() {}
    void deltaDolly();
    void deltaRoll();
    void deltaAzimuth();
    void deltaElevation();
    void setAbsRoll();
    void setAbsDistance();

signals:
    void changedToWireframeMode();
    void changedToSolidMode();
    void changedToJoystickMode();
    void changedToTrackballMode();
    void cameraPositionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The camera record as the base class keeps it, without a derived view's design.
    bool restoreBaseCamera();
    QAbstractButton *trackballButton() const { return m_trackballButton; }
    void setTrackballButton(QAbstractButton *button) { m_trackballButton = button; }

private:
    struct Scene;
    enum class Button { Left, Right };
    enum class Modifier { None, Shift, Control };
    // A synthetic press or release at the offset from the window centre.
    void pressAt(int dx, int dy, Button button, Modifier modifier);
    void releaseAt(int dx, int dy, Button button, Modifier modifier);
    void setCursorFor(const QMouseEvent &event);
    // Resets, connects, binds and fills the new camera controller.
    void prepareCameraController();
    void connectCameraDialog(const CameraDlg &dialog);
    void dropCameraController();
    // The camera dialog is shown with its advanced pages.
    bool isAdvancedDialogVisible() const;
    // Reads the dialog's fields into the record, then moves the active camera by them.
    void moveCameraBy(void (*move)(vtkCamera &, const CameraViewState &));
    struct HoldButton
    {
        QAbstractButton *button;
        void (Render3D::*down)();
        void (Render3D::*up)();
    };
    struct ClickButton
    {
        QAbstractButton *button;
        void (Render3D::*slot)();
    };
    void adoptWidgetWindow();

    std::unique_ptr<Scene> m_scene;
    QzanLightSet *m_lightSet = nullptr;
    bool m_ownsLightSet = false;
    int m_integerOption = 1;
    CameraViewState m_cameraState;
    CRender3DOptions m_displayOptions;
    int m_buttonStep = 100;
    CameraController *m_cameraController = nullptr;
    bool m_controllerHidden = false;
    QWidget *m_hostWindow = nullptr;
    bool m_warningsSuppressed = false;
    QStackedWidget *m_stack = nullptr;
    int *m_stackIndex = nullptr;
    QPointer<QWidget> m_widget;
    int m_renderWidth = 0;
    int m_renderHeight = 0;
    QAbstractButton *m_trackballButton = nullptr;
    bool m_lightingEnabled = true;
};
