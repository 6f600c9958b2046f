/*
 * Draws curves against up to four left axes that share one canvas. Qwt runs axis 0, while the
 * interval, tick scale and place of the others are kept in m_extra and worked out here. A replot
 * first refreshes the extra intervals, then lets Qwt draw, and each AmbrixPlotCurve asks the plot
 * for its axis interval while drawing. Layout goes the other way round: a left margin is reserved,
 * Qwt lays out its own parts, and the extra axes are then placed from the resulting canvas
 * position.
 */
#include "results/AmbrixPlot.h"

#include "foundation/ShownText.h"

#include <qwt_plot_canvas.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace {

// Gap between two neighbouring left axes, pixels.
constexpr int kAxisSpacing = 2;

// Axis numbers in the form the tables show (1356.55, 0.25, 1000), whatever the language setting.
class NumberScaleDraw : public QwtScaleDraw
{
public:
    // The default format keeps six significant digits, so 1234567 is shown as 1.23457e+06.
    QwtText label(double value) const override { return QLocale::c().toString(value); }
};

// Flushes after the line so that it appears at once even when stdout is a pipe.
void writeLine(const char *text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

AmbrixPlot::AmbrixPlot(QWidget *parent)
    : QwtPlot(parent)
{
    // Taken before any room is reserved for extra axes; updateLayout adds their width to this
    // value and so never accumulates it.
    m_baseLeftMargin = contentsMargins().left();
    for (ExtraAxis &axis : m_extra) {
        // The plot is the parent and deletes the widget, so the destructor has nothing to free.
        axis.widget = new QwtScaleWidget(QwtScaleDraw::LeftScale, this);
        axis.widget->setScaleDraw(new NumberScaleDraw);
        // The name Qwt gives its own left axis widget, so style rules and lookups by that name
        // match the extra axes too.
        axis.widget->setObjectName(QStringLiteral("QwtPlotAxisYLeft"));
        axis.widget->setFont(axisWidget(yLeft)->font());
        axis.widget->setMargin(axisWidget(yLeft)->margin());
        axis.widget->hide();
    }
    // Gives the widgets a tick scale before the first replot. Without curves this is 0 to 1000.
    for (int index = 1; index < LeftAxisCount; ++index)
        updateExtraScale(index);
    // An axis takes ownership of its scale draw, hence a new object for each.
    for (int axis = 0; axis < axisCnt; ++axis)
        setAxisScaleDraw(axis, new NumberScaleDraw);
}

AmbrixPlot::~AmbrixPlot() = default;

// Maps indices 1..3 to m_extra[0..2]. Null for 0 as well as for anything out of range, so callers
// deal with axis 0 first.
AmbrixPlot::ExtraAxis *AmbrixPlot::extraAxis(int index)
{
    return index >= 1 && index < LeftAxisCount ? &m_extra[size_t(index - 1)] : nullptr;
}

const AmbrixPlot::ExtraAxis *AmbrixPlot::extraAxis(int index) const
{
    return index >= 1 && index < LeftAxisCount ? &m_extra[size_t(index - 1)] : nullptr;
}

QwtScaleWidget *AmbrixPlot::leftAxisWidget(int index) const
{
    if (index == 0)
        return const_cast<QwtScaleWidget *>(axisWidget(yLeft));
    const ExtraAxis *axis = extraAxis(index);
    return axis ? axis->widget : nullptr;
}

void AmbrixPlot::setLeftAxisTitle(int index, const QString &title, const QColor &color)
{
    QwtText text(shownText(title, TextKind::Written, ShownLength::Line));
    // Colours the title; the tick labels keep the widget's own colour.
    text.setColor(color);
    if (index == 0)
        setAxisTitle(yLeft, text);
    else if (ExtraAxis *axis = extraAxis(index))
        axis->widget->setTitle(text);
}

// Returns the title as shown, after shownText has worked on it, and an empty string for an index
// outside 0..3.
QString AmbrixPlot::leftAxisTitle(int index) const
{
    const QwtScaleWidget *widget = leftAxisWidget(index);
    return widget ? widget->title().text() : QString();
}

void AmbrixPlot::setLeftAxisVisible(int index, bool visible)
{
    if (index == 0) {
        enableAxis(yLeft, visible);
        return;
    }
    ExtraAxis *axis = extraAxis(index);
    // Leaving early on an unchanged state saves a layout pass.
    if (!axis || axis->visible == visible)
        return;
    // Kept apart from the widget's own visibility, which is false for as long as the plot window
    // is not on screen. The width and placement code goes by this flag.
    axis->visible = visible;
    axis->widget->setVisible(visible);
    // The left margin depends on which extra axes are visible, so it has to be worked out again.
    updateLayout();
}

bool AmbrixPlot::isLeftAxisVisible(int index) const
{
    if (index == 0)
        return axisEnabled(yLeft);
    const ExtraAxis *axis = extraAxis(index);
    return axis && axis->visible;
}

void AmbrixPlot::setLeftAxisScale(int index, double minimum, double maximum)
{
    if (index == 0) {
        setAxisScale(yLeft, minimum, maximum);
        return;
    }
    ExtraAxis *axis = extraAxis(index);
    if (!axis)
        return;
    // Has to be cleared before updateExtraScale, which would otherwise replace the new interval
    // with the bounds of the curves.
    axis->autoScale = false;
    axis->interval = QwtInterval(minimum, maximum);
    updateExtraScale(index);
    // With auto replot off the curves keep their old position until the caller replots; zooming
    // and panning use this to change several axes in one go.
    if (autoReplot())
        replot();
}

// For an extra axis this just sets the flag. The interval is recomputed by the next replot, and
// until then leftAxisInterval returns the old one.
void AmbrixPlot::setLeftAxisAutoScale(int index)
{
    if (index == 0) {
        setAxisAutoScale(yLeft);
        return;
    }
    if (ExtraAxis *axis = extraAxis(index))
        axis->autoScale = true;
    if (autoReplot())
        replot();
}

QwtInterval AmbrixPlot::leftAxisInterval(int index) const
{
    if (index == 0)
        return axisScaleDiv(yLeft).interval();
    const ExtraAxis *axis = extraAxis(index);
    return axis ? axis->interval : QwtInterval();
}

// Keeps the pixel span of axis 0 and swaps in the interval of the requested axis. With a canvas
// 400 pixels high, 500 on an axis of 0 to 1000 lands at pixel 200, the same height as 50 on an
// axis 0 of 0 to 100.
QwtScaleMap AmbrixPlot::leftAxisMap(int index) const
{
    QwtScaleMap map = canvasMap(yLeft);
    if (index != 0) {
        const QwtInterval interval = leftAxisInterval(index);
        map.setScaleInterval(interval.minValue(), interval.maxValue());
    }
    return map;
}

// Curves of other classes have no extra axis and use the Qwt axis they are attached to.
QwtScaleMap AmbrixPlot::curveYMap(const QwtPlotCurve *curve) const
{
    if (const auto *own = dynamic_cast<const AmbrixPlotCurve *>(curve))
        return leftAxisMap(own->leftAxis());
    return canvasMap(curve->yAxis());
}

// The interval of an autoscaled extra axis comes from the bounds of its visible curves, rounded
// by the linear scale engine the way Qwt rounds its own axes.
void AmbrixPlot::updateExtraScale(int index)
{
    // The index must be 1..3, since the result is used unchecked; callers loop over that range or
    // test it first.
    ExtraAxis *axis = extraAxis(index);
    QwtLinearScaleEngine engine;
    // Tick limits come from axis 0, so they need to be set just once for all left axes.
    const int maxMajor = axisMaxMajor(yLeft);
    const int maxMinor = axisMaxMinor(yLeft);
    // Stays 0 for a fixed interval, which leaves the choice of step to divideScale.
    double step = 0.0;
    if (axis->autoScale) {
        QwtInterval bounds;
        for (QwtPlotItem *item : itemList(QwtPlotItem::Rtti_PlotCurve)) {
            const auto *curve = dynamic_cast<const AmbrixPlotCurve *>(item);
            // Hidden and empty curves do not count, so hiding a curve can change its axis at the
            // next replot.
            if (curve && curve->leftAxis() == index && curve->isVisible() && curve->dataSize() > 0) {
                const QRectF rect = curve->boundingRect();
                // The rectangle is in plot values, not pixels, so top is the smallest y and bottom
                // the largest.
                bounds |= QwtInterval(rect.top(), rect.bottom());
            }
        }
        double minimum = bounds.isValid() ? bounds.minValue() : 0.0;
        double maximum = bounds.isValid() ? bounds.maxValue() : 1000.0;
        // Rounds both bounds outward in place and sets the step: with at most 8 major steps, 3 to
        // 97 becomes 0 to 100 in steps of 20.
        engine.autoScale(maxMajor, minimum, maximum, step);
        axis->interval = QwtInterval(minimum, maximum);
    }
    axis->widget->setScaleDiv(
        engine.divideScale(axis->interval.minValue(), axis->interval.maxValue(), maxMajor, maxMinor, step));
}

// The intervals must be current before Qwt draws, because the curves read them from inside
// drawSeries.
void AmbrixPlot::replot()
{
    for (int index = 1; index < LeftAxisCount; ++index)
        updateExtraScale(index);
    QwtPlot::replot();
}

// Has to add up the same widths and gaps that placeExtraAxes uses: visible axes 40 and 50 wide
// need 40 + 2 + 50 + 2 = 94 pixels.
int AmbrixPlot::extraAxesWidth() const
{
    int width = 0;
    for (const ExtraAxis &axis : m_extra)
        if (axis.visible)
            width += axis.widget->minimumSizeHint().width() + kAxisSpacing;
    return width;
}

// Qwt lays out its own axes inside the contents rectangle; the extra axes take a left margin.
void AmbrixPlot::updateLayout()
{
    QMargins margins = contentsMargins();
    const int wanted = m_baseLeftMargin + extraAxesWidth();
    // Set on a change alone, because new margins can themselves bring on another layout pass.
    if (margins.left() != wanted) {
        margins.setLeft(wanted);
        setContentsMargins(margins);
    }
    // Qwt goes first: placeExtraAxes reads the canvas position and map that this call settles.
    QwtPlot::updateLayout();
    placeExtraAxes();
}

// Axis 1 stands next to axis 0, axis 2 left of axis 1, and so on; each spans the canvas height.
void AmbrixPlot::placeExtraAxes()
{
    const QwtScaleMap map = canvasMap(yLeft);
    // The map's pixels are relative to the canvas, so its y is added. Its p1 belongs to the lower
    // bound and normally lies at the bottom, hence min and max.
    const int canvasTop = canvas()->y() + qRound(std::min(map.p1(), map.p2()));
    const int canvasBottom = canvas()->y() + qRound(std::max(map.p1(), map.p2()));
    int right = contentsRect().left();
    for (ExtraAxis &axis : m_extra) {
        if (!axis.visible)
            continue;
        int start = 0;
        int end = 0;
        // The end labels stick out past the scale. The widget is made taller by these distances so
        // that its ticks still line up with the canvas.
        axis.widget->getBorderDistHint(start, end);
        const int width = axis.widget->minimumSizeHint().width();
        // Moves leftwards from the contents edge: with that at 100 and widths 40 and 50, the axes
        // start at x 58 and 6. Hidden axes leave no gap.
        right -= kAxisSpacing;
        axis.widget->setGeometry(right - width, canvasTop - start, width, canvasBottom - canvasTop + start + end);
        right -= width;
    }
}

// Leaves the view as it is and just sends the request. The values 1, -1 and 0 are those
// AmbrixPlotMagnifier::zoomManual takes.
void AmbrixPlot::zoomIn()
{
    writeLine("Zooming In (Plot)");
    emit zoomRequest(1);
}

void AmbrixPlot::zoomOut()
{
    emit zoomRequest(-1);
}

// The value 0 is also the flag on which AmbrixPlotPanner::restore undoes the pans.
void AmbrixPlot::zoomBase()
{
    emit zoomRequest(0);
}

AmbrixPlotCurve::AmbrixPlotCurve(const QString &title, int leftAxis)
    : QwtPlotCurve(title)
    , m_leftAxis(leftAxis)
{
    // Qwt's autoscaling knows only axis 0; the plot scales the others itself.
    setItemAttribute(QwtPlotItem::AutoScale, leftAxis == 0);
}

void AmbrixPlotCurve::drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                 const QRectF &canvasRect, int from, int to) const
{
    const auto *owner = dynamic_cast<const AmbrixPlot *>(plot());
    // Axis 0 already matches the map passed in, and a plot of another class has no extra intervals
    // to ask for.
    if (m_leftAxis == 0 || !owner) {
        QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    QwtScaleMap map = yMap;
    const QwtInterval interval = owner->leftAxisInterval(m_leftAxis);
    map.setScaleInterval(interval.minValue(), interval.maxValue());
    QwtPlotCurve::drawSeries(painter, xMap, map, canvasRect, from, to);
}
