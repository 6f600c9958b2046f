#pragma once

#include "view3d/Render3D.h"
#include "view3d/RktConsRender.h"
#include "view3d/TextureArrivals.h"

#include <QTimer>

class CRocketPart;
class View3DHost;
class vtkObject;
class vtkProp;

// The 3-D view of a design: the view of Render3D with the scene of RktConsRender. A click on a part
// reports it (a second click within 200 ms asks for its editor), the selection is highlighted, the
// see-through mode and the trackball option switch, and the camera is kept in the design's CameraState
// after every move, so that it survives a rebuild of the scene.
class RktRender3D : public Render3D, public RktConsRender
{
    Q_OBJECT
public:
    static constexpr int PickDelayMs = 200;
    // The texture bytes a draw of the program's views loads at most: four pictures of 1024 x 1024.
    static constexpr qint64 TextureBytesPerDraw = qint64(16) << 20;

    // The view filters the events of the watched object, or its own without one. A draw puts at
    // most textureBytesPerDraw of the textures that came on their parts (at least one texture).
    RktRender3D(QObject *watched, qint64 textureBytesPerDraw);
    ~RktRender3D() override;

    // The controller that the view asks for a refresh; not owned, may be null.
    void setHost(View3DHost *host) { m_host = host; }
    // Connects the tool buttons' toggled() to trackball and opacity; either may be null.
    virtual void setControlButtons(QAbstractButton *trackballButton, QAbstractButton *opacityButton);
    virtual bool spareFlag() const { return m_spareFlag; }
    virtual void setSpareFlag(bool flag) { m_spareFlag = flag; }
    // ThreeDFlagsEdit of the rocket in editor mode, else its ThreeDFlags.
    virtual int threeDFlags() const;
    virtual bool blocksWireframeButton() const { return false; }

    void createRenderer() override;
    // The off-screen window's renderer becomes the scene's.
    void rendererCreated() override;
    // Without the design's camera the view keeps its camera to itself: it neither reads nor writes
    // the design's CameraState (a view that only frames a picture).
    void setUsesDesignCamera(bool uses) { m_usesDesignCamera = uses; }
    bool saveCamera() override;
    bool restoreCamera() override;
    bool usesTrackballStyle() const override;
    vtkRenderer *renderer() const override { return Render3D::renderer(); }
    vtkRenderWindow *renderWindow() const override { return Render3D::renderWindow(); }
    void setDisplayOptions(const CRender3DOptions &options) override;
    // The texture waits for a draw of the view, which the event loop starts at once: textures that
    // came together are put on their parts over as many draws as the bound asks.
    void textureArrived(qint64 bytes, std::function<void()> show) override;

    // The pending pick: its timer (single shot, 200 ms) and the presses counted since it started.
    const QTimer &pickTimer() const { return m_pickTimer; }
    int clickCount() const { return m_clickCount; }

public slots:
    void partTreeLostFocus();
    void partSelected(CRocketPart *part);
    void refreshDisplayAttributes();
    void setToWireFrame();
    void trackWireframeMode() override {}
    void trackSolidMode() override;
    void trackJoystickMode() override;
    void trackTrackballMode() override;
    void regenerateScene(bool fAttachToRenderer) override;
    void regenerateScene() { regenerateScene(true); }
    void toggleOpacityMode() {}
    void opacity(bool on);
    void trackball(bool on);

signals:
    void render3DPartSelected(CRocketPart *pPart, bool fEditWindow);
    void render3DNoPartSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void interactorCallback(vtkObject *caller, unsigned long eventId, void *clientData, void *callData);
    void startClickTimer();
    void pickAfterClick();
    // The actor whose part shows the prop, in view stages 1 to 3; null for none.
    RktPartActor *actorShowing(const vtkProp *prop) const;
    void refreshActors(int highlightFor, const CRocketPart *selected);
    void askForRefresh();
    // Shows the next textures that came and draws the view; a draw follows while more wait.
    void drawArrivedTextures();

    struct Picking;
    std::unique_ptr<Picking> m_picking;
    QTimer m_pickTimer;
    // Draws the view again after textures came (single shot, at once).
    QTimer m_textureRender;
    TextureArrivals m_arrivals;
    int m_clickCount = 0;
    bool m_pickPending = false;
    bool m_buttonDown = false;
    bool m_spareFlag = false;
    bool m_usesDesignCamera = true;
    QAbstractButton *m_opacityButton = nullptr;
    View3DHost *m_host = nullptr;
};
