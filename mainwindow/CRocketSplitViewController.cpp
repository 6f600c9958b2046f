/*
 * Keeps the split page drawn with a 3-D view and a 2-D drawing of its own. The page's widgets, the
 * window, the rocket and the host must be set before the views are created, because they are
 * handed on at that moment only. After that, refresh masks drive the drawing, and a size change of
 * a 2-D view comes back as a light redraw.
 */
#include "mainwindow/CRocketSplitViewController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "mainwindow/MainForm.h"
#include "model/CRocket.h"
#include "render2d/CRender.h"
#include "svg/widgets/QzanView.h"
#include "view3d/RktRender3D.h"

#include <QDebug>

CRocketSplitViewController::CRocketSplitViewController()
    : QWidget(nullptr)
{
}

CRocketSplitViewController::~CRocketSplitViewController()
{
    delete m_render3D;
    delete m_render;
}

void CRocketSplitViewController::createViews()
{
    if (!m_render3D) {
        m_render3D = new RktRender3D(nullptr, RktRender3D::TextureBytesPerDraw);
        m_render3D->setMainWindow(m_mainWindow);
        m_render3D->setRocket(m_rocket);
        m_render3D->setHost(m_host);
        m_render3D->attachToWidget(view3DWidget);
        if (m_mainWindow)
            m_render3D->setControlButtons(m_mainWindow->viewButtonBar->cameraTrackballToggle,
                                          m_mainWindow->viewButtonBar->viewOpacityToggle);
    }
    if (!m_render) {
        m_render = theOrvexGlobal ? new CRender(m_rocket, theOrvexGlobal->renderOptions, theOrvexGlobal->lengthUnit,
                                                theOrvexGlobal->massUnit)
                                  : new CRender(m_rocket, CRenderOptions(), 0, 2);
        for (QzanView *view : {sideView, topView, baseView}) {
            if (!view)
                continue;
            view->newDocument();
            // The drawings are laid out for their views' sizes.
            connect(view, &QzanView::lastSize, this, [this] { handleRefresh(OX::Refresh_LightRedraw); });
        }
    }
}

void CRocketSplitViewController::handleRefresh(int nMask)
{
    if (!m_rocket || m_rocket->viewType() != OX::ViewSplit)
        return;
    // Views report their size to this same slot, so a size change during a redraw would start a
    // second one inside the first. Each return after the flag is set must clear it, or later
    // refreshes would be skipped.
    if (m_refreshing) {
        qDebug() << "CRocketSplitViewController::handleRefresh() - Already in progress. Skipping this request.";
        return;
    }
    m_refreshing = true;
    // The full redraw is tested first and includes the light one: mask 3 rebuilds the scene and
    // draws the 2-D views once, mask 2 only draws them, and mask 4 does nothing.
    if (nMask & OX::Refresh_Redraw) {
        if (m_render3D)
            m_render3D->regenerateScene(true);
    } else if (!(nMask & OX::Refresh_LightRedraw)) {
        m_refreshing = false;
        return;
    }
    if (m_render) {
        if (baseView) {
            // Fitting comes before drawing, since the drawing is laid out for the size of its
            // view.
            m_render->fitToView(baseView);
            m_render->renderBaseView(0, baseView->document());
        }
        if (sideView) {
            m_render->fitToView(sideView);
            m_render->renderSideView(0, sideView->document());
        }
        if (topView) {
            m_render->fitToView(topView);
            m_render->renderTopView(0, topView->document());
        }
    }
    for (QzanView *view : {sideView, topView, baseView}) {
        if (view)
            view->redraw();
    }
    m_refreshing = false;
}
