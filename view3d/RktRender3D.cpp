#include "view3d/RktRender3D.h"

#include "app/global/COrvexGlobal.h"

#include <QAbstractButton>
#include <QColor>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

struct RktRender3D::Pipeline
{
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> window;
    vtkSmartPointer<vtkRenderer> renderer;
};

RktRender3D::RktRender3D() = default;

RktRender3D::~RktRender3D()
{
    // The renderer leaves the widget's window before the pipeline goes; the widget may be gone.
    if (m_pipeline && m_widget)
        m_pipeline->window->RemoveRenderer(m_pipeline->renderer);
}

bool RktRender3D::attachToWidget(QWidget *widget)
{
    auto *vtkWidget = qobject_cast<QVTKOpenGLNativeWidget *>(widget);
    if (!vtkWidget)
        return false;
    auto pipeline = std::make_unique<Pipeline>();
    pipeline->window = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    pipeline->renderer = vtkSmartPointer<vtkRenderer>::New();
    pipeline->window->AddRenderer(pipeline->renderer);
    vtkWidget->setRenderWindow(pipeline->window);
    m_pipeline = std::move(pipeline);
    m_widget = vtkWidget;
    refreshDisplayAttributes();
    vtkWidget->show();
    return true;
}

bool RktRender3D::isAttached() const
{
    return m_pipeline && m_widget;
}

void RktRender3D::connectToggles(QAbstractButton *trackballButton, QAbstractButton *opacityButton)
{
    if (trackballButton)
        connect(trackballButton, &QAbstractButton::toggled, this, &RktRender3D::trackball);
    if (opacityButton)
        connect(opacityButton, &QAbstractButton::toggled, this, &RktRender3D::opacity);
}

void RktRender3D::refreshDisplayAttributes()
{
    if (!isAttached())
        return;
    QColor background(Qt::white);
    if (theOrvexGlobal)
        theOrvexGlobal->render3DOptions.rgbBackground.toQColor(background);
    m_pipeline->renderer->SetBackground(background.redF(), background.greenF(), background.blueF());
    render();
}

void RktRender3D::render()
{
    if (isAttached())
        m_pipeline->window->Render();
}

void RktRender3D::regenerateScene(bool fAttachToRenderer)
{
    if (!isAttached())
        return;
    m_pipeline->renderer->RemoveAllViewProps();
    if (fAttachToRenderer)
        refreshDisplayAttributes();
}

void RktRender3D::showCameraController()
{
}

void RktRender3D::hideCameraController()
{
}

void RktRender3D::trackball(bool on)
{
    m_trackball = on;
}

void RktRender3D::opacity(bool on)
{
    m_opaque = on;
    refreshDisplayAttributes();
}
