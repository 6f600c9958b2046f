#include "view3d/View3DWidget.h"

#include <QMouseEvent>

View3DWidget::View3DWidget(QWidget *parent) : QVTKOpenGLNativeWidget(parent)
{
}

bool View3DWidget::event(QEvent *event)
{
    // The interactor moves the camera first; then the view reads it.
    const bool handled = QVTKOpenGLNativeWidget::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        emit mouseEvent(static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    return handled;
}
