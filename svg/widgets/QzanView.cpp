/*
 * Shows the held SVG document in a widget, either through a cached pixmap or by painting it
 * straight on the widget. Zooming and dragging write a scale and a translation into the document's
 * root, mark the cache stale and ask for an update; paintEvent then draws the document again. The
 * translation is built from a zoom anchor plus the pan gathered by finished drags, so the mouse
 * handlers and applyZoom share that state and must agree on its units.
 */
#include "svg/widgets/QzanView.h"

#include "svg/QzanSvg.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Drag and move traces, off unless the category is enabled.
Q_LOGGING_CATEGORY(lcView, "orvex.svg.view", QtInfoMsg)

// The delay after a double click's release before presses count again.
constexpr int kDoubleClickRearmMs = 200;

} // namespace

QzanView::QzanView(QWidget *parent, const char *name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    // With the attribute set Qt does not erase the background before a paint, as the cached pixmap
    // covers it.
    setAttribute(Qt::WA_OpaquePaintEvent, m_cacheDrawing);
}

QzanView::~QzanView() = default;

void QzanView::setCacheDrawing(bool on)
{
    // Set before markStale, which marks nothing while caching is off: a pixmap left from an
    // earlier caching spell is thus redrawn before it is shown.
    m_cacheDrawing = on;
    setAttribute(Qt::WA_OpaquePaintEvent, on);
    markStale();
    update();
}

int32_t QzanView::readFile(const QString &fileName)
{
    const int32_t result = QzanGL::readFile(fileName);
    markStale();
    update();
    return result;
}

QzanSvg *QzanView::newDocument()
{
    QzanSvg *root = QzanGL::newDocument();
    // The new root takes the view's size of this moment; resizeEvent does not change it later.
    root->setWidth(width());
    root->setHeight(height());
    markStale();
    update();
    return root;
}

void QzanView::redraw()
{
    markStale();
    update();
}

// Repaints only part of the cached picture through the callback. True means the cache is up to
// date, false that a full redraw was scheduled instead and the callback was not called. The cache
// must be current and of the right size, since everything outside the region is kept as it is.
bool QzanView::redrawRegion(const QRegion &region, const std::function<void(QPainter &)> &paintRegion)
{
    const QSize size = m_lastSize.isEmpty() ? this->size() : m_lastSize;
    if (!m_cacheDrawing || m_cacheStale || m_cache.size() != size || !document()) {
        redraw();
        return false;
    }
    // In a 100 by 100 view, a 20 by 20 region at (90, 90) shrinks to 10 by 10; one wholly outside
    // needs no work.
    const QRegion damaged = region.intersected(QRect(QPoint(0, 0), size));
    if (damaged.isEmpty())
        return true;
    QPainter painter(&m_cache);
    painter.setClipRegion(damaged);
    // The clip set above limits the fill, so pixels of the bounding rectangle outside the damaged
    // region keep their drawing.
    painter.fillRect(damaged.boundingRect(), Qt::white);
    painter.setFont(font());
    paintRegion(painter);
    painter.end();
    update(damaged);
    return true;
}

void QzanView::markStale()
{
    if (m_cacheDrawing)
        m_cacheStale = true;
}

// ---- Painting -----------------------------------------------------------------------------------

void QzanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_cacheDrawing && document()) {
        if (m_cacheStale) {
            // Until the first resize event m_lastSize may be empty, and the widget's own size
            // serves.
            const QSize size = m_lastSize.isEmpty() ? this->size() : m_lastSize;
            // The picture of the same size is painted over: its memory is not given back and taken
            // again for every paint.
            if (m_cache.size() != size)
                m_cache = QPixmap(size);
            m_cache.fill(Qt::white);
            QPainter cachePainter(&m_cache);
            cachePainter.setFont(font());
            paint(&cachePainter, DrawingPaintBound);
            cachePainter.end();
            // Cleared whatever paint returned: a drawing stopped at its bound is shown as far as
            // it got, not tried again at each paint event.
            m_cacheStale = false;
        }
        painter.drawPixmap(0, 0, m_cache);
        return;
    }
    // Reached with caching off or with no document; in the latter case paint returns at once and
    // the white stays.
    painter.fillRect(QRect(QPoint(0, 0), m_lastSize), Qt::white);
    paint(&painter, DrawingPaintBound);
}

void QzanView::resizeEvent(QResizeEvent *event)
{
    if (event->size() != m_lastSize) {
        m_cacheStale = true;
        m_lastSize = event->size();
    }
    emit lastSize(event->size().width());
}

// ---- Zoom ---------------------------------------------------------------------------------------

void QzanView::ZoomIn()
{
    stepZoom(+1);
}

void QzanView::ZoomOut()
{
    stepZoom(-1);
}

void QzanView::ZoomOriginal()
{
    // At a zoom of 1 applyZoom also drops the translation and the pan, so this undoes drags as
    // well.
    m_zoomLevel = 1;
    applyZoom(0, 0);
}

// A zoom below 1 is kept but not applied.
void QzanView::stepZoom(int step)
{
    QzanSvg *root = document();
    if (!root)
        return;
    // Steps from the scale in the root, not from m_zoomLevel. With no scale set, a step down gives
    // 0, which applyZoom does not write, so the next step up still starts from 1 and gives 2.
    const QzanNumber scale = root->getCurrentscale();
    m_zoomLevel = (scale.hasValue() ? scale.value() : 1) + step;
    applyZoom(0, 0);
}

// Writes the zoom and the translation that keeps the zoom anchor in place into the root.
void QzanView::applyZoom(double px, double py)
{
    QzanSvg *root = document();
    if (!root)
        return;
    if (m_zoomLevel >= 1) {
        QzanNumber scale = root->getCurrentscale();
        const double previous = scale.value();
        scale.setValue(m_zoomLevel);
        const double c = m_zoomLevel;
        QzanNumber translateX = root->getCurrentxtranslate();
        QzanNumber translateY = root->getCurrentytranslate();
        // At the original size the scale is marked unset, which makes mouseMoveEvent leave the
        // drawing in place, and the next zoom takes a fresh anchor.
        if (c == 1) {
            m_translateX = m_translateY = m_panX = m_panY = 0;
            scale.setValueSet(false);
            translateX = QzanNumber(0);
            translateY = QzanNumber(0);
            m_zoomed = false;
        } else {
            if (!m_zoomed) {
                m_zoomAnchorX = px;
                m_zoomAnchorY = py;
            }
            const double e = c - 1;
            // The anchor is the point that scaling leaves in place. When the pointer has moved, ax
            // is the drawing's point under it, and px becomes the anchor that keeps that point
            // there; for steps of one, f equals the previous scale. Without a pan, going from 2 to
            // 3 at x = 160 with the anchor at 100 gives ax = 100 + 60 / 2 = 130 and px = 130 - 30
            // / 2 = 115.
            if (m_zoomAnchorX != px) {
                const double f = c > previous ? e : c + 1;
                const double ax = m_zoomAnchorX + (px - m_zoomAnchorX) / f;
                const double ay = m_zoomAnchorY + (py - m_zoomAnchorY) / f;
                px = ax - (px - ax) / e;
                py = ay - (py - ay) / e;
            }
            m_zoomAnchorX = px;
            m_zoomAnchorY = py;
            // Solves c * (p + t) = p for the translation t, in units before scaling, then adds the
            // pan. Zooming to 2 at x = 100 gives -50, and 2 * (100 - 50) is 100 again.
            m_translateX = -(px / c) * e + m_panX;
            m_translateY = -(py / c) * e + m_panY;
            translateX.setValue(m_translateX);
            translateY.setValue(m_translateY);
            m_zoomed = true;
        }
        root->setCurrentscale(scale);
        root->setCurrentxtranslate(translateX);
        root->setCurrentytranslate(translateY);
        emit zoomLevelChanged(int(m_zoomLevel));
    }
    markStale();
    update();
}

void QzanView::wheelEvent(QWheelEvent *event)
{
    // Held at 1 or above, unlike stepZoom, so turning the wheel down at 1 applies the original
    // size again.
    if (event->angleDelta().y() < 0)
        m_zoomLevel = std::max(1.0, m_zoomLevel - 1);
    else
        m_zoomLevel += 1;
    applyZoom(event->position().x(), event->position().y());
}

// ---- Keys and menu ------------------------------------------------------------------------------

void QzanView::keyPressEvent(QKeyEvent *event)
{
    // While Control is held a drag still sends its signals but neither moves the drawing nor adds
    // to the pan.
    if (m_interactive && document() && event->key() == Qt::Key_Control)
        m_controlHeld = true;
    QWidget::keyPressEvent(event);
}

void QzanView::keyReleaseEvent(QKeyEvent *event)
{
    if (m_interactive && document()) {
        switch (event->key()) {
        case Qt::Key_Control:
            m_controlHeld = false;
            break;
        case Qt::Key_Plus:
            stepZoom(+1);
            break;
        case Qt::Key_Minus:
            stepZoom(-1);
            break;
        default:
            break;
        }
    }
    QWidget::keyReleaseEvent(event);
}

void QzanView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_interactive)
        return;
    QMenu menu(this);
    menu.addAction(tr("Zoom in"), this, &QzanView::ZoomIn, QKeySequence(QStringLiteral("+")));
    menu.addAction(tr("Zoom out"), this, &QzanView::ZoomOut, QKeySequence(QStringLiteral("-")));
    menu.addAction(tr("Zoom original"), this, &QzanView::ZoomOriginal, QKeySequence(QStringLiteral(".")));
    menu.exec(event->globalPos());
}

// QWidget's own focus handlers ask for an update; the empty ones here and below spare a repaint
// when the focus changes.
void QzanView::focusInEvent(QFocusEvent *)
{
}

void QzanView::focusOutEvent(QFocusEvent *)
{
}

// ---- Mouse --------------------------------------------------------------------------------------

void QzanView::mousePressEvent(QMouseEvent *event)
{
    // Presses are ignored from a double click until shortly after its release, so they start no
    // drag.
    if (m_doubleClickSeen)
        return;
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressPoint = event->pos();
        // Zeroed so that a release without a move in between finds no delta of an earlier drag to
        // add to the pan.
        m_dragDeltaX = m_dragDeltaY = 0;
        qCDebug(lcView, "*** QzanView start drag operation: x = %d, y = %d", m_pressPoint.x(), m_pressPoint.y());
    }
    emit isMouseTrackingOn(false);
}

void QzanView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->pos();
    qCDebug(lcView, "QzanView mouse at x = %d, y = %d", position.x(), position.y());
    if (m_dragging) {
        QzanSvg *root = document();
        if (root && root->getCurrentscale().hasValue()) {
            // Measured from the press point, not from the last move, and added to the m_translateX
            // the drag began with, so moves do not pile up. At zoom 2, going from x = 100 to 140
            // gives 20.
            m_dragDeltaX = -((m_pressPoint.x() - position.x()) / m_zoomLevel);
            m_dragDeltaY = -((m_pressPoint.y() - position.y()) / m_zoomLevel);
            const double x = m_translateX + m_dragDeltaX;
            const double y = m_translateY + m_dragDeltaY;
            qCDebug(lcView, "QzanView move x = %d, y= %d, dx = %f , dy = %f", position.x(), position.y(), x, y);
            if (!m_controlHeld) {
                QzanNumber translateX;
                QzanNumber translateY;
                translateX.setValue(x);
                translateY.setValue(y);
                root->setCurrentxtranslate(translateX);
                root->setCurrentytranslate(translateY);
            }
            markStale();
            update();
        }
        // Sent at each move with the button held, and again on a release away from the press
        // point, so receivers must not take it for the end of a drag.
        emit dragCompleted(m_pressPoint, position);
    }
    emit mouseMoved(position);
}

void QzanView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_doubleClickSeen) {
            // The view is the timer's context, so the callback does not run once the view is
            // destroyed.
            QTimer::singleShot(kDoubleClickRearmMs, this, [this] {
                m_clickArmed = true;
                m_doubleClickSeen = false;
            });
        }
        const QPoint position = event->pos();
        if (position == m_pressPoint)
            emit viewClicked(position.x(), position.y(), false);
        if (m_dragging) {
            if (position != m_pressPoint) {
                m_releasePoint = position;
                emit dragCompleted(m_pressPoint, m_releasePoint);
                // Only a drag that moved the drawing adds to the pan.
                if (m_zoomLevel > 1 && !m_controlHeld) {
                    // applyZoom computes the translation afresh from the anchor; without this sum
                    // the next zoom would lose the drag.
                    m_panX += m_dragDeltaX;
                    m_panY += m_dragDeltaY;
                }
            }
            m_dragging = false;
        }
        // Takes over what the root now holds as the starting point of the next drag.
        if (const QzanSvg *root = document()) {
            if (root->getCurrentxtranslate().hasValue())
                m_translateX = root->getCurrentxtranslate().value();
            if (root->getCurrentytranslate().hasValue())
                m_translateY = root->getCurrentytranslate().value();
        }
    }
    emit isMouseTrackingOn(true);
}

void QzanView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_doubleClickSeen = true;
    // One double click is reported until the timer started at the release arms it again.
    if (m_clickArmed) {
        m_clickArmed = false;
        emit viewClicked(event->pos().x(), event->pos().y(), true);
    }
}

void QzanView::finishDrag(QMouseEvent *event)
{
    emit dragCompleted(m_pressPoint, event->pos());
}
