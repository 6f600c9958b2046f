/*
 * Handles wheel zoom, dragging and point picking on the canvas of an AmbrixPlot. Magnifier and
 * panner both work by setting fixed intervals on Qwt's axes and on the extra left axes, which ends
 * autoscaling of the axes they change; nothing here turns it back on. The magnifier keeps the zoom
 * scale and announces it by a signal, and the panner has a slot of the same name to store it. The
 * panner also sums up its shifts per axis so that they can be undone. The picker changes no axis
 * and measures in pixels through the same axis maps.
 */
#include "results/AmbrixPlotInteraction.h"

#include "results/AmbrixPlot.h"

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <QDebug>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>

namespace {

constexpr double kWheelStepFactor = 1.2;
constexpr double kWheelStep = 120.0;
// The two button steps are not inverses: one step in and one out gives 0.8 * 1.2 = 0.96, not 1.
constexpr double kButtonZoomIn = 0.8;
constexpr double kButtonZoomOut = 1.2;
constexpr double kPickRadiusPixels = 10.0;

void writeLine(const QString &text)
{
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

AmbrixPlotMagnifier::AmbrixPlotMagnifier(QWidget *canvas)
    : QwtPlotMagnifier(canvas)
{
}

void AmbrixPlotMagnifier::widgetWheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // The larger of the two movements counts, so sideways scrolling zooms too; the vertical one
    // wins a tie.
    const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    // Partial and multiple steps scale smoothly: a delta of -240 gives 1.2 squared, or 1.44, and
    // +120 gives 1 / 1.2, about 0.833. Factors below 1 zoom in.
    double factor = std::pow(kWheelStepFactor, std::abs(delta) / kWheelStep);
    if (delta > 0)
        factor = 1.0 / factor;
    // Cuts the step so that it ends exactly at scale 1: from 0.9 a factor of 1.2 would reach 1.08,
    // so 1 / 0.9 is used instead. At scale 1 the factor becomes 1 and rescale does nothing.
    if (m_scale * factor > 1.0) {
        factor = 1.0 / m_scale;
        m_scale = 1.0;
    } else {
        m_scale *= factor;
    }
    emit currentScale(m_scale);
    rescale(factor);
}

void AmbrixPlotMagnifier::zoomManual(int scope)
{
    if (scope >= 1) {
        writeLine(QStringLiteral("Plot zoomin in"));
        rescale(kButtonZoomIn);
        m_scale *= kButtonZoomIn;
    } else if (scope < 0) {
        writeLine(QStringLiteral("Plot zoomin out"));
        // The last step out is shortened in the same way: 0.8 goes to 0.96, and as 0.96 * 1.2 is
        // above 1, the next step returns to 1. m_scale must still hold the old value when rescale
        // is given its inverse.
        if (m_scale * kButtonZoomOut < 1.0) {
            rescale(kButtonZoomOut);
            m_scale *= kButtonZoomOut;
        } else {
            rescale(1.0 / m_scale);
            m_scale = 1.0;
        }
    } else {
        rescale(1.0 / m_scale);
        m_scale = 1.0;
    }
    // Sent even if the scale stayed the same.
    emit currentScale(m_scale);
}

void AmbrixPlotMagnifier::rescale(double factor)
{
    factor = std::abs(factor);
    // A factor of 1 changes nothing, and 0 would shrink the intervals to a point.
    if (factor == 1.0 || factor == 0.0)
        return;
    auto *owner = qobject_cast<AmbrixPlot *>(plot());
    // The extra axes follow the setting for Qwt's left axis, so the left axes zoom together or not
    // at all.
    if (owner && isAxisEnabled(QwtPlot::yLeft)) {
        // Holds back a replot per axis; Qwt's rescale below replots after changing its own axes.
        const bool autoReplot = owner->autoReplot();
        owner->setAutoReplot(false);
        // Hidden axes are included, so they fit the current zoom when they are shown later.
        for (int index = 1; index < AmbrixPlot::LeftAxisCount; ++index) {
            const QwtInterval interval = owner->leftAxisInterval(index);
            // The centre stays where it is: 0 to 1000 with factor 0.8 has half width 400 and
            // becomes 100 to 900.
            const double centre = interval.minValue() + interval.width() / 2;
            const double halfWidth = interval.width() / 2 * factor;
            owner->setLeftAxisScale(index, centre - halfWidth, centre + halfWidth);
        }
        owner->setAutoReplot(autoReplot);
    }
    QwtPlotMagnifier::rescale(factor);
}

AmbrixPlotPanner::AmbrixPlotPanner(QWidget *canvas)
    : QwtPlotPanner(canvas)
{
}

// Stores the scale by which moveCanvas weights its pixel totals.
void AmbrixPlotPanner::currentScale(double currentScale)
{
    m_scale = currentScale;
    writeLine(QStringLiteral("Current Scale %1").arg(currentScale));
}

void AmbrixPlotPanner::moveCanvas(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // A drag of 10 pixels at scale 0.5 adds 5, so the totals are in pixels of the unzoomed view.
    m_totalX += m_scale * dx;
    m_totalY += m_scale * dy;
    QwtPlot *owner = plot();
    if (!owner)
        return;
    // Slots 0..3 are Qwt's axes and 4..6 the left axes 1..3, the same order as in m_moved. Slots
    // of axes that do not pan stay 0.
    double shift[7] = {};
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        if (!isAxisEnabled(axis))
            continue;
        const QwtScaleMap map = owner->canvasMap(axis);
        const double lower = owner->axisScaleDiv(axis).lowerBound();
        const int pixels = axis == QwtPlot::xBottom || axis == QwtPlot::xTop ? dx : dy;
        // Finds the value that the drag brings to the lower bound's pixel. For an x axis of 0 to
        // 100 over 500 pixels, dragging 50 to the right gives -10, so the axis becomes -10 to 90
        // and the curves move right.
        shift[axis] = map.invTransform(map.transform(lower) - pixels) - lower;
    }
    auto *ambrix = qobject_cast<AmbrixPlot *>(owner);
    // The extra axes pan vertically together with Qwt's left axis, each by its own amount in scale
    // values.
    for (int index = 1; ambrix && isAxisEnabled(QwtPlot::yLeft) && index < AmbrixPlot::LeftAxisCount; ++index) {
        const QwtScaleMap map = ambrix->leftAxisMap(index);
        const double lower = ambrix->leftAxisInterval(index).minValue();
        shift[QwtPlot::axisCnt + index - 1] = map.invTransform(map.transform(lower) - dy) - lower;
    }
    // Recorded in scale values rather than pixels, so restore does not depend on the later zoom or
    // canvas size.
    for (int i = 0; i < 7; ++i)
        m_moved[i] += shift[i];
    shiftAxes(shift);
}

// Needs an attached plot; both callers check for one. Moves both bounds by the same amount, so the
// zoom is kept.
void AmbrixPlotPanner::shiftAxes(const double (&shift)[7])
{
    QwtPlot *owner = plot();
    const bool autoReplot = owner->autoReplot();
    owner->setAutoReplot(false);
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        // Skipping a zero shift also leaves an autoscaled axis autoscaled, which setting its scale
        // would end.
        if (shift[axis] == 0.0)
            continue;
        const QwtScaleDiv &div = owner->axisScaleDiv(axis);
        owner->setAxisScale(axis, div.lowerBound() + shift[axis], div.upperBound() + shift[axis]);
    }
    if (auto *ambrix = qobject_cast<AmbrixPlot *>(owner)) {
        for (int index = 1; index < AmbrixPlot::LeftAxisCount; ++index) {
            const double by = shift[QwtPlot::axisCnt + index - 1];
            if (by == 0.0)
                continue;
            const QwtInterval interval = ambrix->leftAxisInterval(index);
            ambrix->setLeftAxisScale(index, interval.minValue() + by, interval.maxValue() + by);
        }
    }
    owner->setAutoReplot(autoReplot);
    // One explicit replot for all the axes, needed as well when auto replot is off.
    owner->replot();
}

// Zooming keeps the centre of an axis, so taking back the sum of the shifts works before or after
// the zoom itself is reset.
void AmbrixPlotPanner::restore(int flag)
{
    // Other zoom requests are ignored, so the slot can receive every request.
    if (flag != 0)
        return;
    double back[7];
    for (int i = 0; i < 7; ++i)
        back[i] = -m_moved[i];
    if (plot())
        shiftAxes(back);
    // Cleared so that a second restore does not shift the axes again.
    std::fill(std::begin(m_moved), std::end(m_moved), 0.0);
    m_totalX = 0.0;
    m_totalY = 0.0;
    m_scale = 1.0;
}

// Qwt's filter, except that a move also ends the pan step and starts the next one at the pointer,
// so the curves follow the pointer while it drags.
bool AmbrixPlotPanner::eventFilter(QObject *object, QEvent *event)
{
    if (object == nullptr || object != parentWidget())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        widgetMousePressEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        widgetMouseMoveEvent(move);
        // Ending the pan here applies the distance moved so far, through moveCanvas.
        widgetMouseReleaseEvent(move);
        // A move event reports no button, and Qwt's press handler accepts just the button that is
        // set. Taking over the event's own values lets the next line start a new pan at this
        // position.
        setMouseButton(move->button(), move->modifiers());
        widgetMousePressEvent(move);
        break;
    }
    case QEvent::MouseButtonRelease:
        widgetMouseReleaseEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::KeyPress:
        widgetKeyPressEvent(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::KeyRelease:
        widgetKeyReleaseEvent(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::Paint:
        // While the panner lies over the canvas it does the painting, so the canvas's own paint
        // event is held back.
        if (isVisible())
            return true;
        break;
    default:
        break;
    }
    // The canvas still gets the event; the panner just listens in.
    return false;
}

// As a child of the plot the picker is deleted with it, so m_plot stays valid for the picker's
// lifetime.
AmbrixCanvasPicker::AmbrixCanvasPicker(AmbrixPlot *plot)
    : QObject(plot)
    , m_plot(plot)
{
    plot->canvas()->installEventFilter(this);
}

bool AmbrixCanvasPicker::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_plot->canvas() && event->type() == QEvent::MouseButtonPress) {
        select(static_cast<QMouseEvent *>(event)->pos());
        // Consumes the press of any button. Qt calls the filter installed last first, so filters
        // put on the canvas before this one do not see it.
        return true;
    }
    return QObject::eventFilter(object, event);
}

void AmbrixCanvasPicker::select(const QPoint &position)
{
    QwtPlotCurve *nearest = nullptr;
    int nearestPoint = -1;
    int nearestPosition = 0;
    double nearestDistance = 1e11;
    int count = 0;
    for (QwtPlotItem *item : m_plot->itemList()) {
        // Counts every item, hidden ones and other kinds too, because the signal reports a
        // position in the whole item list.
        ++count;
        if (item->rtti() != QwtPlotItem::Rtti_PlotCurve || !item->isVisible())
            continue;
        auto *curve = static_cast<QwtPlotCurve *>(item);
        const QwtScaleMap xMap = m_plot->canvasMap(curve->xAxis());
        // Takes the curve's own left axis; the map of axis 0 would put curves on axes 1..3 at the
        // wrong height.
        const QwtScaleMap yMap = m_plot->curveYMap(curve);
        for (size_t i = 0; i < curve->dataSize(); ++i) {
            const QPointF point = curve->sample(int(i));
            const double distance =
                std::hypot(xMap.transform(point.x()) - position.x(), yMap.transform(point.y()) - position.y());
            // Strict, so of equally near points the first one found wins.
            if (distance < nearestDistance) {
                nearest = curve;
                nearestPoint = int(i);
                nearestPosition = count;
                nearestDistance = distance;
            }
        }
    }
    // A click that hits nothing clears the earlier selection and sends no signal.
    m_selectedCurve = nullptr;
    m_selectedPoint = -1;
    // A point exactly 10 pixels away is already a miss.
    if (!nearest || nearestDistance >= kPickRadiusPixels)
        return;
    m_selectedCurve = nearest;
    m_selectedPoint = nearestPoint;
    qDebug() << "nTrueCurrentList: " << nearestPosition << " nCurrentList: " << count;
    // Counts from the end of the list: with 5 items and the curve in third place the second value
    // is 2, and 0 means the last item.
    emit pointSelected(nearestPoint, count - nearestPosition);
}
