#pragma once

#include <QWidget>

class CRender;
class CRocket;
class MainForm;
class QzanView;
class RktRender3D;
class View3DHost;

// Drives the split-screen page of the main window: a 2-D drawing of its own draws the side, top and
// base views of the rocket into the page's three 2-D views, and a 3-D view of its own shows the
// scene in the page's 3-D widget, whenever the refresh broadcast arrives while the split screen is
// the rocket's current view. Never shown: a parentless widget only for the broadcast.
class CRocketSplitViewController : public QWidget
{
    Q_OBJECT
public:
    CRocketSplitViewController();
    // Deletes the 3-D view, then the 2-D drawing.
    ~CRocketSplitViewController() override;

    // The page's widgets, set by the controller before createViews; not owned.
    QzanView *sideView = nullptr;
    QzanView *topView = nullptr;
    QzanView *baseView = nullptr;
    QWidget *view3DWidget = nullptr;

    // The window whose tool bar and widgets the views use, and the rocket they show; not owned.
    void setMainWindow(MainForm *window) { m_mainWindow = window; }
    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    // The controller that the 3-D view asks for a refresh after its options changed; not owned.
    void setHost(View3DHost *host) { m_host = host; }

    // Creates the owned views that do not exist yet.
    void createViews();

    CRender *render() const { return m_render; }
    RktRender3D *render3D() const { return m_render3D; }

public slots:
    // Redraws the split page when it is the rocket's current view: 0x1 rebuilds the 3-D scene and
    // draws the 2-D views, 0x2 draws the 2-D views. The broadcast recalculated the rocket before
    // (COrvexController::recalculateForRefresh).
    void handleRefresh(int nMask);

private:
    MainForm *m_mainWindow = nullptr;
    CRocket *m_rocket = nullptr;
    CRender *m_render = nullptr;       // owned
    RktRender3D *m_render3D = nullptr; // owned
    View3DHost *m_host = nullptr;
    bool m_refreshing = false;
};
