#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class CRocket;
class CRocketPart;
class QAbstractButton;
class QWidget;

// The 3-D view of a rocket in a VTK widget of a window: a renderer with the background colour of
// the 3-D options, whose scene is rebuilt from the rocket on request. The scene holds no part actors
// yet (they come with the scene builder), and there is no camera controller window yet.
class RktRender3D : public QObject
{
    Q_OBJECT
public:
    RktRender3D();
    ~RktRender3D() override;

    void setName(const QString &name) { setObjectName(name); }
    // The window whose widgets the view consults; not owned.
    void setMainWindow(QWidget *window) { m_mainWindow = window; }
    QWidget *mainWindow() const { return m_mainWindow; }
    // The rocket the scene shows; not owned.
    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    CRocket *rocket() const { return m_rocket; }

    // Renders into the widget from now on and shows it; false, changing nothing, when the widget is
    // no VTK widget (the 3-D views are disabled).
    bool attachToWidget(QWidget *widget);
    bool isAttached() const;
    // Connects toggled(bool) of the buttons to trackball and opacity; a null button is skipped.
    void connectToggles(QAbstractButton *trackballButton, QAbstractButton *opacityButton);
    // Applies colours, opacity and selection again and renders, without rebuilding the scene.
    void refreshDisplayAttributes();
    void render();

    // The camera controller window; there is none yet, so it is never visible.
    void showCameraController();
    void hideCameraController();
    bool isCameraControllerVisible() const { return false; }

    bool trackballMode() const { return m_trackball; }
    bool opaque() const { return m_opaque; }

public slots:
    // Clears the scene and builds it again from the rocket; with fAttachToRenderer it is rendered.
    void regenerateScene(bool fAttachToRenderer);
    void trackball(bool on);
    void opacity(bool on);

signals:
    void render3DPartSelected(CRocketPart *part, bool fEditWindow);
    void render3DNoPartSelected();

private:
    struct Pipeline;

    std::unique_ptr<Pipeline> m_pipeline;
    QPointer<QWidget> m_widget;
    QWidget *m_mainWindow = nullptr;
    CRocket *m_rocket = nullptr;
    bool m_trackball = true;
    bool m_opaque = true;
};
