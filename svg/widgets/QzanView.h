#pragma once

#include "svg/widgets/QzanGL.h"

#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <functional>

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;

// The widget that shows a drawing: it paints its document (through a cached picture by default),
// zooms with the wheel, the + and - keys and a context menu, pans the zoomed drawing by dragging, and
// reports clicks, drags and mouse moves in widget pixels.
class QzanView : public QWidget, public QzanGL
{
    Q_OBJECT
public:
    // The name becomes the object name.
    explicit QzanView(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~QzanView() override;

    // As QzanGL, then repaints.
    int32_t readFile(const QString &fileName) override;
    // A new empty document sized to the widget.
    QzanSvg *newDocument() override;
    // Paints the document again after it was changed.
    void redraw();
    // Paints only the region (widget pixels) of the kept picture again, with the paint function on a
    // painter clipped to it and filled white there, and shows it. Without a kept picture of the view's
    // size the whole document is painted again, at the next paint; false then.
    bool redrawRegion(const QRegion &region, const std::function<void(QPainter &)> &paintRegion);

    // 1 when not zoomed, n after n - 1 zoom steps in.
    double zoomFactor() const { return m_zoomLevel; }
    void setZoomFactor(double factor) { m_zoomLevel = factor; }
    // The context menu and the zoom keys are offered only while interactive (the default).
    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool on) { m_interactive = on; }
    // Makes the next double click reported.
    void armDoubleClick() { m_clickArmed = true; }
    // Whether the drawing is painted through the cached picture (the default).
    bool cacheDrawing() const { return m_cacheDrawing; }
    void setCacheDrawing(bool on);

public slots:
    void ZoomIn();
    void ZoomOut();
    void ZoomOriginal();

signals:
    void viewClicked(double x, double y, bool fEditWindow);
    void zoomLevelChanged(int level);
    void dragCompleted(QPoint startPoint, QPoint endPoint);
    void mouseMoved(QPoint currentPoint);
    void isMouseTrackingOn(bool isMouseTrackingOn);
    void lastSize(int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Reports the drag from the press point to the event's position.
    virtual void finishDrag(QMouseEvent *event);

private:
    void stepZoom(int step);
    void applyZoom(double px, double py);
    void markStale();

    bool m_cacheDrawing = true;
    QPixmap m_cache;
    bool m_cacheStale = true;
    QSize m_lastSize;
    bool m_interactive = true;
    bool m_dragging = false;
    bool m_controlHeld = false;
    QPoint m_pressPoint;
    QPoint m_releasePoint;
    double m_translateX = 0;
    double m_translateY = 0;
    bool m_clickArmed = true;
    bool m_doubleClickSeen = false;
    double m_zoomLevel = 1;
    bool m_zoomed = false;
    double m_zoomAnchorX = 0;
    double m_zoomAnchorY = 0;
    double m_dragDeltaX = 0;
    double m_dragDeltaY = 0;
    double m_panX = 0;
    double m_panY = 0;
};
