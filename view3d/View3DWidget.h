#pragma once

// The OpenGL widget of the 3-D views; only the 3-D view library includes this header.

#include <QVTKOpenGLNativeWidget.h>

class QMouseEvent;

// A VTK widget that reports every mouse event in it, so that a view can keep its camera.
class View3DWidget : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit View3DWidget(QWidget *parent = nullptr);

signals:
    void mouseEvent(QMouseEvent *event);

protected:
    bool event(QEvent *event) override;
};
