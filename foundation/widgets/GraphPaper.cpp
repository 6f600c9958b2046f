/*
 * Draws a sheet of graph paper with points and lines into an off-screen pixmap, which the paint
 * event merely copies to the screen. A full refresh lays out margins, scale and grid in that
 * order, then paints labels, grid, points and lines. Every conversion between paper units and
 * pixels uses the same origin, scale and plot rectangle. Lines, selection, hit point and grab list
 * hold bare pointers into the list of owned points, so code that removes a point must drop those
 * pointers first and rebuild the lines after. Mouse events choose between selecting, dragging,
 * deleting, panning and a delayed click, and report through signals.
 */
#include "foundation/widgets/GraphPaper.h"

#include "foundation/ChamferGeometry.h"
#include "foundation/NumericHelpers.h"
#include "foundation/ShownText.h"
#include "foundation/UnitFormat.h"

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Time a plain press on empty paper waits before it counts as a click; a pan that starts within it
// cancels the click.
const int kDeferredClickMs = 200;
const int kAutoZoomIntervalMs = 100;
const int kScrollPageStep = 200;
// Scroll bar value that stands for the far end of the travel: 500 is halfway.
const double kScrollRange = 1000.0;
// Goes to zoomOut, which divides by it: the view becomes 1 / 0.95, about 1.053 times the data,
// leaving some 2.6 percent of the data's size free on each side.
const double kFitZoomOut = 0.95;
const double kPanSpeed = 0.5;
const int kLabelGap = 3;
// Pixel offsets are held to this range so that a far zoom never overflows an int.
const int kPixelLimit = 100000000;
const double kDegreesToRadians = 0.017453293;

double round0(double value)
{
    return roundToDecimals(value, 0);
}

// Rounds down where the built-in division rounds towards zero: -7 / 2 gives -3 with a remainder,
// the signs differ, so the result is -4.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Rounds up by rounding the negated quotient down: for 7 and 2, floorDiv(-7, 2) is -4, so the
// result is 4.
qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

// The first and last grid line zero + k * step across the span low..high: from the first line at or
// after low to the last line before high, or, when zero lies beyond high, from the first line after
// low to the last line at or before high.
void gridSpan(int zero, int step, int low, int high, int *first, int *last)
{
    const qint64 z = zero;
    if (zero > high) {
        *last = static_cast<int>(z + floorDiv(high - z, step) * step);
        *first = static_cast<int>(z + (floorDiv(low - z, step) + 1) * step);
        return;
    }
    *first = static_cast<int>(z + ceilDiv(low - z, step) * step);
    *last = static_cast<int>(z + (ceilDiv(high - z, step) - 1) * step);
    if (zero < low && *last < *first)
        *last = *first;
}

QPen paperPen(const QColor &colour)
{
    return QPen(QBrush(colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QString labelText(double value, int decimals)
{
    QString text;
    formatNumber(text, value, decimals, false);
    return text;
}

} // namespace

GraphPaper::GraphPaper(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // Until the first resize event brings the real size, the parent's size serves. Without a
    // parent the buffer stays null, and render does nothing.
    if (parent)
        m_backBuffer = QPixmap(parent->size());
    // Without tracking, Qt sends move events only while a button is down; the cursor position and
    // the pointer shape over points are needed without one too.
    setMouseTracking(true);
    setAutoFillBackground(true);
    m_clickTimer.setSingleShot(true);
    m_clickTimer.setInterval(kDeferredClickMs);
    connect(&m_clickTimer, &QTimer::timeout, this, &GraphPaper::deferredClick);
}

GraphPaper::~GraphPaper()
{
    // The lines point to the points, so they go first and no line outlives its ends.
    deleteLines();
    GUndoStack::deletePoints(m_points);
}

void GraphPaper::setYAxisLabel(const QString &text)
{
    // Stores the text without redrawing. A label can change the margins, so it needs refresh(true)
    // to show properly.
    m_yAxisLabel = shownText(text, TextKind::Plain, ShownLength::Line);
}

void GraphPaper::setXAxisLabel(const QString &text)
{
    m_xAxisLabel = shownText(text, TextKind::Plain, ShownLength::Line);
}

void GraphPaper::setTitle(const QString &text)
{
    m_title = shownText(text, TextKind::Plain, ShownLength::Line);
}

// Either bar may be null. Each call connects the bar again, so a bar passed twice would run its
// handler twice per change.
void GraphPaper::setScrollBars(QScrollBar *horizontal, QScrollBar *vertical)
{
    if (horizontal) {
        horizontal->setPageStep(kScrollPageStep);
        connect(horizontal, &QScrollBar::valueChanged, this, &GraphPaper::horizontalScrollChanged);
    }
    if (vertical) {
        vertical->setPageStep(kScrollPageStep);
        connect(vertical, &QScrollBar::valueChanged, this, &GraphPaper::verticalScrollChanged);
    }
}

// ---- Steps and view ----

void GraphPaper::setSnapStep(double step)
{
    setSnapSteps(step, step);
}

// A step of 0 or less turns snapping off for its axis, as pixelToPaper rounds only to positive
// steps.
void GraphPaper::setSnapSteps(double x, double y)
{
    m_snapStepX = x;
    m_snapStepY = y;
}

void GraphPaper::setGridStep(double step)
{
    setGridSteps(step, step);
}

// Takes effect at the next layout, where alignGrid turns the steps into pixels. An axis whose step
// comes to no positive number of pixels gets neither lines nor labels.
void GraphPaper::setGridSteps(double x, double y)
{
    m_gridStepX = x;
    m_gridStepY = y;
}

// The bounds are what zooming and scrolling are measured against; changing them leaves the current
// view as it is.
void GraphPaper::setDataBounds(double x, double y, double width, double height)
{
    m_dataX = x;
    m_dataY = y;
    m_dataWidth = width;
    m_dataHeight = height;
}

// Does not compute the scale anew. Callers follow it with refresh(true), or with computeScale
// where they convert coordinates at once, as zoomIn does.
void GraphPaper::setView(double x, double y, double width, double height)
{
    m_originX = x;
    m_originY = y;
    m_viewWidth = width;
    m_viewHeight = height;
    viewChanged();
}

void GraphPaper::viewAllData()
{
    setView(m_dataX, m_dataY, m_dataWidth, m_dataHeight);
}

// The zoom adds up over calls and is the view's size as a share of the data's, so a factor below 1
// zooms in: data 100 wide at zoom 1 with factor 0.5 gives a view 50 wide, starting 25 into the
// data.
bool GraphPaper::zoomIn(double factor)
{
    m_zoom *= factor;
    const double width = m_dataWidth * m_zoom;
    const double height = m_dataHeight * m_zoom;
    double x;
    double y;
    if (m_zoomAboutCursor) {
        // The paper point under the cursor keeps its pixel.
        GPoint before(m_mousePoint);
        // The origin is found by a trial view at 0, 0. Say the cursor is at plot pixel 20 on paper
        // x 20, and the scale goes from 1 to 2, with snapping off: the point stays at paper 20,
        // the pixel now reads as 10, and the difference, 10, is the origin that puts 20 back on
        // pixel 20.
        setView(0, 0, width, height);
        // setView leaves the old scale in place, and the conversions below need the new one.
        computeScale();
        paperToPixel(m_mousePoint);
        pixelToPaper(m_mousePoint, false);
        pixelToPaper(before, true);
        x = m_mousePoint.x - before.x;
        y = m_mousePoint.y - before.y;
        // Holds for one zoom only; wheelEvent sets it anew each time.
        m_zoomAboutCursor = false;
    } else {
        // Centred on the data, not on the current view, so an earlier pan or scroll is dropped.
        x = m_dataX + (m_dataWidth - width) * 0.5;
        y = m_dataY + (m_dataHeight - height) * 0.5;
    }
    setView(x, y, width, height);
    refresh(true);
    return true;
}

// Takes the reciprocal, so the factor must not be 0, and one below 1 widens the view.
bool GraphPaper::zoomOut(double factor)
{
    return zoomIn(1 / factor);
}

void GraphPaper::ZoomToFit()
{
    // The zoom accumulates, so it has to return to 1 before the margin around the data is applied.
    m_zoom = 1;
    viewAllData();
    zoomOut(kFitZoomOut);
    refresh(true);
}

void GraphPaper::zoomInDefault()
{
    zoomIn(zoomInFactor);
}

void GraphPaper::zoomOutDefault()
{
    zoomOut(zoomOutFactor);
}

void GraphPaper::autoZoomOut()
{
    // Moves outside the plot come in quick succession during a drag; without this gate each would
    // zoom out again and the drawing would shrink out of sight. One zoom per interval gets
    // through.
    if (m_autoZoomBusy)
        return;
    m_autoZoomBusy = true;
    zoomOut(zoomOutFactor);
    // With this widget as the timer's context, the callback is dropped if the widget is destroyed
    // first.
    QTimer::singleShot(kAutoZoomIntervalMs, this, [this] { m_autoZoomBusy = false; });
}

void GraphPaper::horizontalScrollChanged(int npos)
{
    // The bar covers the part of the data that the view leaves out: data from 0, 100 wide, view 50
    // wide, value 500 gives an origin of 0.5 * 50 = 25.
    m_originX = m_dataX + npos / kScrollRange * (m_dataWidth - m_viewWidth);
    refresh(true);
}

void GraphPaper::verticalScrollChanged(int npos)
{
    // A vertical bar's value grows downwards while paper y grows upwards, so the share is
    // reversed: value 0 shows the top of the data, 1000 the bottom.
    m_originY = m_dataY + (1 - npos / kScrollRange) * (m_dataHeight - m_viewHeight);
    refresh(true);
}

// ---- Toggles ----

void GraphPaper::toggleShowGrid()
{
    m_showGrid = !m_showGrid;
    refresh(true);
}

void GraphPaper::toggleShowGridLabels()
{
    // Each axis flips on its own: if just one had labels, the other has them afterwards.
    m_showXLabels = !m_showXLabels;
    m_showYLabels = !m_showYLabels;
    refresh(true);
}

void GraphPaper::toggleShowEndPoints()
{
    m_showEndPoints = !m_showEndPoints;
    refresh(true);
}

void GraphPaper::toggleSnapToGrid()
{
    // Nothing painted depends on snapping, so no refresh is needed.
    m_snapToGrid = !m_snapToGrid;
}

void GraphPaper::undoLastChange()
{
    performUndo();
}

// ---- Layout and mapping ----

void GraphPaper::layoutPaper()
{
    // The order matters: the margins fix the plot rectangle, the scale divides that rectangle by
    // the view, and the grid is placed with the scale.
    computeMargins();
    computeScale();
    alignGrid();
    m_layoutValid = true;
}

void GraphPaper::computeMargins()
{
    const QFontMetrics metrics(m_style.labelFont);
    m_leftMargin = 0;
    m_bottomMargin = 0;
    // The margin takes the wider of the axis label and a sample value. The blank title keeps the
    // top line reserved even without a real title, since the y axis label is drawn in it; the
    // blank stays in m_title afterwards.
    if (!m_yAxisLabel.isEmpty() || m_showYLabels) {
        const int axisLabelWidth = m_yAxisLabel.isEmpty() ? 0 : metrics.horizontalAdvance(m_yAxisLabel);
        const int valueWidth = m_showYLabels ? metrics.horizontalAdvance(QStringLiteral("99.999")) : 0;
        m_leftMargin = qMax(axisLabelWidth, valueWidth);
        if (m_title.isEmpty())
            m_title = QStringLiteral(" ");
    }
    // The title line, which also holds the y axis label, lies above the plot, so that the top grid
    // label and the texts of that line do not cover each other.
    const int top = m_title.isEmpty() ? 0 : metrics.height() * 3 / 2;
    // Up to two text lines fit below the plot: the grid values right under it and the axis label
    // at the widget's bottom edge.
    if (!m_xAxisLabel.isEmpty())
        m_bottomMargin += metrics.height();
    if (m_showXLabels)
        m_bottomMargin += metrics.height();
    // A widget smaller than its margins gets an empty plot instead of one with negative size; the
    // scale may then be 0, which pixelToPaper allows for.
    m_plotRect =
        QRect(m_leftMargin, top, qMax(0, width() - m_leftMargin), qMax(0, height() - m_bottomMargin - top));
}

// Pixels per paper unit. A view without extent gets 1, which avoids dividing by zero. Equal
// scaling takes the smaller value so that both extents fit: a 400 by 200 plot over a 100 by 100
// view gives 4 and 2, and both become 2.
void GraphPaper::computeScale()
{
    m_scaleX = m_viewWidth == 0 ? 1 : m_plotRect.width() / m_viewWidth;
    m_scaleY = m_viewHeight == 0 ? 1 : m_plotRect.height() / m_viewHeight;
    if (m_equalScale)
        m_scaleX = m_scaleY = qMin(m_scaleX, m_scaleY);
}

int GraphPaper::pixelOffset(double offset) const
{
    return boundedInt(round0(offset), -kPixelLimit, kPixelLimit);
}

// Pixels count from the top, paper from the bottom: with top 20, height 200, origin 0 and scale 2,
// y = 30 lands on 20 + 200 - 60 = 160.
void GraphPaper::paperToPixel(GPoint &point) const
{
    const int px = m_plotRect.left() + pixelOffset((point.x - m_originX) * m_scaleX);
    const int py = m_plotRect.top() + m_plotRect.height() - pixelOffset((point.y - m_originY) * m_scaleY);
    point.setScreenPos(px, py);
    // Unlike the screen position, these are unrounded distances from the view's origin, without
    // the plot's offset and with y still growing upwards.
    point.boxPixelX1 = (point.boxX1 - m_originX) * m_scaleX;
    point.boxPixelX2 = (point.boxX2 - m_originX) * m_scaleX;
    point.boxPixelY1 = (point.boxY1 - m_originY) * m_scaleY;
    point.boxPixelY2 = (point.boxY2 - m_originY) * m_scaleY;
}

void GraphPaper::pixelToPaper(GPoint &point, bool snap) const
{
    // During a pan the origin changes with every move. Measuring from the origin at the start of
    // the pan keeps the frame fixed; otherwise each shift would feed back into the next one.
    const double originX = m_panning ? m_panStartOriginX : m_originX;
    const double originY = m_panning ? m_panStartOriginY : m_originY;
    const int offsetX = point.screenX - m_plotRect.left();
    const int offsetY = m_plotRect.top() + m_plotRect.height() - point.screenY;
    // Without a plot there is no scale; the point sits at the origin.
    double x = m_scaleX == 0 ? originX : originX + offsetX / m_scaleX;
    double y = m_scaleY == 0 ? originY : originY + offsetY / m_scaleY;
    // Snaps to multiples of the step counted from paper 0, not from the view's edge: step 5 takes
    // 12.4 to round(2.48) * 5 = 10.
    if (snap && m_snapToGrid) {
        if (m_snapStepX > 0)
            x = round0(x / m_snapStepX) * m_snapStepX;
        if (m_snapStepY > 0)
            y = round0(y / m_snapStepY) * m_snapStepY;
    }
    point.x = x;
    point.y = y;
}

void GraphPaper::alignGrid()
{
    m_gridPixelX = boundedInt(round0(m_scaleX * m_gridStepX), -kPixelLimit, kPixelLimit);
    m_gridPixelY = boundedInt(round0(m_scaleY * m_gridStepY), -kPixelLimit, kPixelLimit);
    GPoint zero(0, 0);
    paperToPixel(zero);
    const int right = m_plotRect.left() + m_plotRect.width();
    const int bottom = m_plotRect.top() + m_plotRect.height();
    // A spacing that rounds to 0 pixels would divide by zero in gridSpan. First and last then keep
    // their old values, so users of them must test the spacing as well.
    if (m_gridPixelX > 0) {
        gridSpan(zero.screenX, m_gridPixelX, m_plotRect.left(), right, &m_firstColumn, &m_lastColumn);
        // The first line lies a whole number of spacings from zero, so the integer division is
        // exact: first 30, zero 130 and spacing 50 give -2, which with a step of 5 is the value
        // -10.
        m_firstColumnValue = static_cast<double>((m_firstColumn - zero.screenX) / m_gridPixelX) * m_gridStepX;
    }
    if (m_gridPixelY > 0) {
        // Rows are spanned from top to bottom, so the first row bears the highest value, and the
        // subtraction below is turned round.
        gridSpan(zero.screenY, m_gridPixelY, m_plotRect.top(), bottom, &m_firstRow, &m_lastRow);
        m_firstRowValue = static_cast<double>((zero.screenY - m_firstRow) / m_gridPixelY) * m_gridStepY;
    }
}

QVector<GraphPaperLabel> GraphPaper::yGridLabels() const
{
    QVector<GraphPaperLabel> labels;
    if (!m_showGrid || !m_showYLabels || m_gridPixelY <= 0)
        return labels;
    const QFontMetrics metrics(m_style.labelFont);
    const int halfHeight = metrics.height() / 2;
    double value = m_firstRowValue;
    // Going down the paper, the pixel rises while the value falls.
    for (int row = m_firstRow; row <= m_lastRow; row += m_gridPixelY, value -= m_gridStepY) {
        const QString text = labelText(value, m_yLabelDecimals);
        const int textWidth = metrics.horizontalAdvance(text);
        const QRect box(QPoint(m_plotRect.left() - textWidth - kLabelGap, row - halfHeight),
                        QPoint(m_plotRect.left() - kLabelGap, row + halfHeight));
        // Compared with the last label kept, not the last one tried, so crowded labels thin out
        // evenly: boxes 17 pixels high on rows 10 apart keep every second one.
        if (labels.isEmpty() || !box.intersects(labels.last().box))
            labels.append({box, text});
    }
    return labels;
}

QVector<GraphPaperLabel> GraphPaper::xGridLabels() const
{
    QVector<GraphPaperLabel> labels;
    if (!m_showGrid || !m_showXLabels || m_gridPixelX <= 0)
        return labels;
    const QFontMetrics metrics(m_style.labelFont);
    const int bottom = m_plotRect.top() + m_plotRect.height();
    double value = m_firstColumnValue;
    // Left to right, pixel and value rise together. As text widths differ, how many labels are
    // left out depends on the values shown.
    for (int column = m_firstColumn; column <= m_lastColumn; column += m_gridPixelX, value += m_gridStepX) {
        const QString text = labelText(value, m_xLabelDecimals);
        const int textWidth = metrics.horizontalAdvance(text);
        // Centred on its column, but never past the paper's edges.
        const int left = qBound(0, column - textWidth / 2, qMax(0, width() - textWidth));
        const QRect box(left, bottom, textWidth, metrics.height());
        if (labels.isEmpty() || !box.intersects(labels.last().box))
            labels.append({box, text});
    }
    return labels;
}

// ---- Painting ----

void GraphPaper::refresh(bool rebuild)
{
    // Without a rebuild the existing buffer is just copied to the screen again, so changed points
    // or lines do not appear until the next rebuild.
    if (rebuild) {
        // Lets the selection survive when the points are cleared and added again:
        // applyPendingSelect selects the added point that matches the remembered one.
        m_pendingSelect = true;
        m_layoutValid = false;
        if (!m_backBuffer.isNull())
            m_backBuffer.fill(m_style.backgroundColor);
        render();
    }
    update();
}

void GraphPaper::render()
{
    // Before the widget has a size there is nothing to paint on.
    if (m_backBuffer.isNull())
        return;
    // Listeners hear of the view once margins, scale and grid agree with each other.
    if (!m_layoutValid) {
        layoutPaper();
        viewChanged();
    }
    beginPainting();
    // Later steps paint over earlier ones, so lines lie on top of points and both on top of the
    // grid.
    drawLabels();
    drawGrid();
    drawPoints();
    drawLines();
    endPainting();
    update();
}

void GraphPaper::beginPainting()
{
    m_painter = std::make_unique<QPainter>(&m_backBuffer);
    // Sets the clip region and leaves it switched off: labels lie outside the plot, while
    // drawPoints and drawLines switch it on for themselves.
    m_painter->setClipRect(m_plotRect);
    m_painter->setClipping(false);
    m_painter->setFont(m_style.labelFont);
    m_gridPen = paperPen(m_style.gridColor);
    m_pointPen = paperPen(m_style.pointColor);
    m_linePen = paperPen(m_style.lineColor);
    m_selectedLinePen = paperPen(m_style.selectedLineColor);
    m_selectedPointPen = paperPen(m_style.selectedPointColor);
    m_labelPen = paperPen(m_style.labelTextColor);
    m_painter->setBackground(QBrush(m_style.backgroundColor));
    // Each text is painted with its background filled, so nothing under it shows through.
    m_painter->setBackgroundMode(Qt::OpaqueMode);
}

void GraphPaper::endPainting()
{
    // A pixmap takes one painter at a time; this one must be gone before drawDragFeedback opens
    // its own on the same buffer.
    m_painter.reset();
}

void GraphPaper::drawLabels()
{
    m_painter->setPen(m_labelPen);
    const QRect whole = rect();
    m_painter->drawText(whole, Qt::AlignHCenter | Qt::AlignTop, m_title);
    m_painter->drawText(whole, Qt::AlignLeft | Qt::AlignTop, m_yAxisLabel);
    m_painter->drawText(whole, Qt::AlignHCenter | Qt::AlignBottom, m_xAxisLabel);
    for (const GraphPaperLabel &label : yGridLabels())
        m_painter->drawText(label.box, Qt::AlignRight | Qt::AlignVCenter, label.text);
    for (const GraphPaperLabel &label : xGridLabels())
        m_painter->drawText(label.box, Qt::AlignHCenter | Qt::AlignTop, label.text);
}

void GraphPaper::drawGrid()
{
    if (!m_showGrid)
        return;
    m_painter->setPen(m_gridPen);
    const int left = m_plotRect.left();
    const int top = m_plotRect.top();
    const int right = left + m_plotRect.width();
    const int bottom = top + m_plotRect.height();
    if (m_gridPixelX > 0) {
        // An upper bound for the loop, from the unrounded spacing: 400 pixels at 20 apart give 20,
        // plus 2 for the partly visible cells at the ends. The positive pixel spacing tested above
        // rules out dividing by 0.
        const int lines = static_cast<int>(m_plotRect.width() / std::fabs(m_scaleX * m_gridStepX)) + 2;
        for (int k = 0; k < lines; ++k) {
            // Each line is placed from its paper value, so the rounding of one spacing does not
            // add up across the plot.
            GPoint column(m_firstColumnValue + k * m_gridStepX, 0);
            paperToPixel(column);
            if (column.screenX > right)
                break;
            m_painter->drawLine(column.screenX, top, column.screenX, bottom);
        }
    }
    if (m_gridPixelY > 0) {
        const int lines = static_cast<int>(m_plotRect.height() / std::fabs(m_scaleY * m_gridStepY)) + 2;
        for (int k = 0; k < lines; ++k) {
            // The first row is the topmost, so values fall from line to line.
            GPoint row(0, m_firstRowValue - k * m_gridStepY);
            paperToPixel(row);
            if (row.screenY > bottom)
                break;
            m_painter->drawLine(left, row.screenY, right, row.screenY);
        }
    }
}

void GraphPaper::drawPoints()
{
    m_painter->setClipping(true);
    m_painter->setPen(m_pointPen);
    for (GPoint *point : qAsConst(m_points)) {
        // Needed even when points are not shown: hitTest and drawDragFeedback read the screen
        // positions left here.
        paperToPixel(*point);
        drawPoint(*point);
    }
    m_painter->setClipping(false);
}

void GraphPaper::drawPoint(const GPoint &point)
{
    if (m_mode == HiddenPointsMode || !m_showEndPoints)
        return;
    // Compared by position, not by pointer, so points lying on the same spot are all marked as
    // selected.
    const bool selected = m_selectedPoint && point.x == m_selectedPoint->x && point.y == m_selectedPoint->y;
    // The point drawn before may have left the selected pen in place, so with a selection the pen
    // is set for each point.
    if (m_selectedPoint)
        m_painter->setPen(selected ? m_selectedPointPen : m_pointPen);
    // The hit box's corners are inclusive, so its edges run from left() to right().
    const QRect &box = point.hitBox;
    m_painter->drawRect(box.left(), box.top(), box.width() - 1, box.height() - 1);
    if (selected) {
        const QRect outer = box.adjusted(-1, -1, 1, 1);
        m_painter->drawRect(outer.left(), outer.top(), outer.width() - 1, outer.height() - 1);
        m_painter->drawLine(outer.topLeft(), outer.bottomRight());
        m_painter->drawLine(outer.topRight(), outer.bottomLeft());
    }
}

void GraphPaper::drawLines()
{
    m_painter->setClipping(true);
    for (GLine *line : qAsConst(m_lines)) {
        m_painter->setPen(line == m_selectedLine || line->selected ? m_selectedLinePen : m_linePen);
        // Also maps both ends again, which updates the screen positions stored in the points
        // themselves.
        drawLineBetween(*line->p1, *line->p2);
    }
    m_painter->setClipping(false);
}

void GraphPaper::drawLineBetween(GPoint &a, GPoint &b)
{
    paperToPixel(a);
    paperToPixel(b);
    m_painter->drawLine(a.screenX, a.screenY, b.screenX, b.screenY);
}

void GraphPaper::drawSamplePlot()
{
    // Starts from an empty paper, so calling it again does not pile one sample on another.
    clearAll();
    setEqualScale(false);
    setTitle(QObject::tr("Sample Title"));
    setXAxisLabel(QObject::tr("X-Axis"));
    setYAxisLabel(QObject::tr("Y-Axis"));
    setYLabelDecimals(2);
    const double stepX = niceGridStep(10, 5);
    const double stepY = niceGridStep(100, 5);
    setDataBounds(0, 0, 5 * stepX, 5 * stepY);
    viewAllData();
    setGridSteps(stepX, stepY);
    setShowXLabels(true);
    setShowYLabels(true);
    // A sine wave of amplitude h about h, in steps of 0.2.
    const double h = 5 * stepY / 2;
    // The small addend keeps a quotient that falls just short of a whole number, such as
    // 49.9999999999, from losing the last segment.
    const int count = static_cast<int>(std::floor(5 * stepX / 0.2 + 1e-9));
    double x0 = 0;
    double y0 = h;
    for (int i = 1; i <= count; ++i) {
        const double x = i * 0.2;
        // The sine swings between -1 and 1, so y runs from 0 to 2 * h, the full height of the
        // data.
        const double y = std::sin(x) * h + h;
        addLineAt(x0, y0, x, y);
        x0 = x;
        y0 = y;
    }
    setPointsMovable(true);
    setDeleteDirectly(true);
    setClosed(false);
    refresh(true);
}

void GraphPaper::drawSampleCross()
{
    // Read before the first line is added, because placing a point can refit the data bounds.
    const double w = m_dataWidth;
    const double h = m_dataHeight;
    addLineAt(-w / 4, 0, w / 4, 0);
    addLineAt(0, -h / 4, 0, h / 4);
    // A twelve-sided ring of radius w / 5.
    const double radius = w / 5;
    const int sides = 12;
    double x0 = radius;
    double y0 = 0;
    for (int i = 1; i <= sides; ++i) {
        const double t = i * QzanConst::twoPi / sides;
        const double x = radius * std::cos(t);
        const double y = radius * std::sin(t);
        addLineAt(x0, y0, x, y);
        x0 = x;
        y0 = y;
    }
}

// ---- Points and lines ----

GPoint *GraphPaper::findPoint(double x, double y) const
{
    // When several points match, the first in the list wins.
    for (GPoint *point : m_points) {
        if (nearlyEqual(point->x, x, 1e-6) && nearlyEqual(point->y, y, 1e-6))
            return point;
    }
    return nullptr;
}

GPoint *GraphPaper::placePoint(const GPoint &point, bool returnAppended, bool fit)
{
    // A NaN or infinite coordinate would spoil the data bounds and with them the scale. Callers
    // that use the result have to check for null.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    GPoint *result = m_reusePoints ? findPoint(point.x, point.y) : nullptr;
    if (!result) {
        auto *added = new GPoint(point);
        m_points.append(added);
        // Where an older point already lies on the same spot, the search returns that one rather
        // than the new one.
        result = returnAppended ? added : findPoint(point.x, point.y);
    }
    applyPendingSelect(result);
    if (fit)
        fitDataToPoints();
    return result;
}

void GraphPaper::addPointsAt(const QVector<QPointF> &points)
{
    for (const QPointF &point : points)
        placePoint(GPoint(point.x(), point.y()), true, false);
    // Fitting scans the whole list, so it is done once at the end and not for each point.
    fitDataToPoints();
}

GPoint *GraphPaper::addPoint(const GPoint &point)
{
    return placePoint(point, false);
}

GPoint *GraphPaper::addPointAt(double x, double y)
{
    return placePoint(GPoint(x, y), true);
}

void GraphPaper::applyPendingSelect(GPoint *point)
{
    // Selects once: the first added point that matches the remembered position takes the selection
    // and clears the request.
    if (!m_pendingSelect || !m_selectionMemory.isSamePoint(*point))
        return;
    m_pendingSelect = false;
    m_selectedPoint = point;
    m_selectedIndex = m_points.indexOf(point);
}

int GraphPaper::insertPoint(double x, double y, bool before, int index)
{
    // Index 2 inserts at 2 with before set and at 3 without. A position from 0 to the list's size
    // is accepted; otherwise -1 comes back and nothing changes.
    const int position = before ? index : index + 1;
    if (position < 0 || position > m_points.size())
        return -1;
    m_points.insert(position, new GPoint(x, y));
    // Points behind the new one have moved up by one. The lines are not touched here;
    // chamferSelectedPoint rebuilds them after its last insertion.
    syncIndices();
    return position;
}

void GraphPaper::fitDataToPoints()
{
    // Without points there is no first one to start from. A single point gives bounds of 0 by 0,
    // for which computeScale falls back to a scale of 1.
    if (m_points.isEmpty()) {
        setDataBounds(0, 0, 0, 0);
        return;
    }
    double minX = m_points.first()->x;
    double maxX = minX;
    double minY = m_points.first()->y;
    double maxY = minY;
    for (const GPoint *point : qAsConst(m_points)) {
        minX = qMin(minX, point->x);
        maxX = qMax(maxX, point->x);
        minY = qMin(minY, point->y);
        maxY = qMax(maxY, point->y);
    }
    setDataBounds(minX, minY, maxX - minX, maxY - minY);
}

GLine *GraphPaper::addLine(const GPoint &a, const GPoint &b)
{
    // addPoint returns the first point at the position, so lines that meet there share it and move
    // together with it.
    GPoint *start = addPoint(a);
    GPoint *end = addPoint(b);
    if (!start || !end)
        return nullptr;
    m_lines.append(new GLine(start, end));
    return m_lines.last();
}

GLine *GraphPaper::addLineAt(double x1, double y1, double x2, double y2)
{
    // Each end is the point just appended, or an existing one when points are reused.
    GPoint *start = addPointAt(x1, y1);
    GPoint *end = addPointAt(x2, y2);
    if (!start || !end)
        return nullptr;
    m_lines.append(new GLine(start, end));
    return m_lines.last();
}

// True when two lines meet at the point; a third is ignored. On false, first may still hold the
// single line found, and second is null.
bool GraphPaper::linesAtPoint(const GPoint *point, GLine *&first, GLine *&second) const
{
    first = nullptr;
    second = nullptr;
    for (GLine *line : m_lines) {
        if (!line->hasPoint(point))
            continue;
        if (!first) {
            first = line;
        } else {
            second = line;
            return true;
        }
    }
    return false;
}

void GraphPaper::rebuildLines()
{
    // Replaces all lines by the outline that runs through the points in list order: three points
    // give 0-1 and 1-2, and 2-0 when closed. Needed after every insertion or removal, since the
    // old lines keep their old ends.
    deleteLines();
    for (int i = 1; i < m_points.size(); ++i)
        m_lines.append(new GLine(m_points[i - 1], m_points[i]));
    if (m_closed && !m_points.isEmpty())
        m_lines.append(new GLine(m_points.last(), m_points.first()));
}

void GraphPaper::deleteLines()
{
    qDeleteAll(m_lines);
    m_lines.clear();
    // The selected line was one of those just deleted.
    m_selectedLine = nullptr;
}

void GraphPaper::clearAll()
{
    deleteLines();
    // Pointers to the points are dropped before the points are deleted. The remembered selection
    // stays, so a point added later at the same place can be selected again.
    forgetAllPoints();
    GUndoStack::deletePoints(m_points);
}

// ---- Selection ----

void GraphPaper::selectPoint(int index)
{
    if (index < 0 || index >= m_points.size())
        return;
    // An index out of range changes nothing. Unlike a selection by mouse, this one does not emit
    // pointSelected.
    m_selectedPoint = m_points[index];
    m_selectionMemory = *m_selectedPoint;
    m_selectedIndex = index;
    m_selectedLine = nullptr;
    refresh(true);
}

void GraphPaper::selectWhenAdded(double x, double y)
{
    m_pendingSelect = true;
    m_selectionMemory.setPosition(x, y);
}

bool GraphPaper::hitTest(int px, int py)
{
    // Must not run during a drag, as it replaces the hit point that is being dragged;
    // mouseMoveEvent calls it only when nothing is grabbed.
    clearHit();
    const QPoint pixel(px, py);
    for (int i = 0; i < m_points.size(); ++i) {
        GPoint *point = m_points[i];
        if (!point->contains(pixel))
            continue;
        // Records both the cursor's and the point's pixel; their difference lets dropGrabbedPoint
        // keep the point's offset from the cursor.
        point->grabX = px;
        point->grabY = py;
        point->grabScreenX = point->screenX;
        point->grabScreenY = point->screenY;
        m_hitPoint = point;
        m_hitIndex = i;
        return true;
    }
    return false;
}

bool GraphPaper::selectLineAt()
{
    GLine *nearest = nullptr;
    double nearestDistance = 1e12;
    for (GLine *line : qAsConst(m_lines)) {
        double distance;
        if (line->distanceTo(m_mousePoint, distance) && distance < nearestDistance) {
            nearest = line;
            nearestDistance = distance;
        }
    }
    // A miss leaves the earlier selection as it was.
    if (!nearest)
        return false;
    // A line and a point are not selected together: picking one clears the other, here and in
    // selectHitPoint.
    m_selectedLine = nearest;
    m_selectedPoint = nullptr;
    m_selectedIndex = -1;
    nearest->update(GLine::UpdateLength | GLine::UpdateAngle);
    return true;
}

void GraphPaper::selectHitPoint()
{
    // Needs a hit point, so it may follow only a successful hitTest.
    m_selectedPoint = m_hitPoint;
    m_selectionMemory = *m_hitPoint;
    m_selectedIndex = m_hitIndex;
    m_selectedLine = nullptr;
    notifyChange(PointSelected);
    emit pointSelected(m_selectedIndex);
}

void GraphPaper::clearHit()
{
    m_hitPoint = nullptr;
    m_hitIndex = -1;
}

// The pointers are what identify the points; their indices go stale with each insertion or removal
// and are looked up again here.
void GraphPaper::syncIndices()
{
    if (m_selectedPoint)
        m_selectedIndex = m_points.indexOf(m_selectedPoint);
    if (m_hitPoint)
        m_hitIndex = m_points.indexOf(m_hitPoint);
}

// Call before deleting the point, so that hit, selection and grab list do not keep a dangling
// pointer.
void GraphPaper::forgetPoint(GPoint *point)
{
    if (m_hitPoint == point)
        clearHit();
    if (m_selectedPoint == point) {
        m_selectedPoint = nullptr;
        m_selectedIndex = -1;
    }
    m_grabList.removeAll(point);
    // A drag that has lost its point ends here; otherwise the widget would go on holding the
    // mouse.
    if (m_dragging && !m_hitPoint)
        releaseGrab();
}

void GraphPaper::forgetAllPoints()
{
    clearHit();
    m_selectedPoint = nullptr;
    m_selectedIndex = -1;
    m_grabList.clear();
    if (m_dragging)
        releaseGrab();
}

GPoint *GraphPaper::predecessor(int index) const
{
    // On a closed outline the point before index 0 is the last one; on an open one there is none.
    if (index > 0)
        return m_points[index - 1];
    return m_closed && !m_points.isEmpty() ? m_points.last() : nullptr;
}

// ---- Editing ----

bool GraphPaper::moveSelectedPoint(double x, double y, bool apply)
{
    if (!m_selectedPoint)
        return false;
    // Without apply the point stays put and the call merely reports it, which is how pressOnPoint
    // announces a press with a modifier key.
    if (apply)
        m_selectedPoint->setPosition(x, y);
    notifyChange(PointMoved);
    refresh(false);
    return true;
}

bool GraphPaper::editSelectedLine(const GLineChange &change)
{
    if (!m_selectedLine)
        return false;
    GPoint *start = m_selectedLine->p1;
    GPoint *end = m_selectedLine->p2;
    // The old ends are copied first, so that length and angle below come from the line as it was,
    // even when the same change also sets an end.
    const double a = start->x;
    const double b = start->y;
    const double c = end->x;
    const double d = end->y;
    bool acted = false;
    if (change.flags & GLineChange::SetStart) {
        start->setPosition(change.x1, change.y1);
        acted = true;
    }
    if (change.flags & GLineChange::SetEnd) {
        end->setPosition(change.x2, change.y2);
        acted = true;
    }
    if (change.flags & (GLineChange::SetLength | GLineChange::SetAngle)) {
        const bool moveEnd = change.flags & GLineChange::MoveEnd;
        GPoint *moving = moveEnd ? end : start;
        const GPoint *fixed = moveEnd ? start : end;
        // The vector runs from the fixed end to the moving one, so the angle is always seen from
        // the end that stays.
        const double dx = moveEnd ? c - a : a - c;
        const double dy = moveEnd ? d - b : b - d;
        double r = std::sqrt(dx * dx + dy * dy);
        // A line without length has no direction of its own; it is taken to point straight up.
        double t = dx == 0 ? (dy < 0 ? -QzanConst::halfPi : QzanConst::halfPi) : std::atan2(dy, dx);
        if (change.flags & GLineChange::SetLength)
            r = change.length;
        if (change.flags & GLineChange::SetAngle)
            t = change.angle * kDegreesToRadians;
        // Start (0, 0), end (3, 4), MoveEnd and a length of 10: the angle is kept, r goes from 5
        // to 10, and the end lands on (6, 8).
        moving->setPosition(fixed->x + r * std::cos(t), fixed->y + r * std::sin(t));
        acted = true;
    }
    if (!acted)
        return false;
    notifyChange(PointMoved);
    refresh(false);
    return true;
}

bool GraphPaper::chamferSelectedPoint(double radius, int segments)
{
    GPoint *corner = m_selectedPoint;
    if (segments <= 1 || !corner || corner->lockX || corner->lockY)
        return false;
    GLine *first;
    GLine *second;
    // A corner needs two lines; the end of an open outline has just one and is refused.
    if (!linesAtPoint(corner, first, second))
        return false;
    const GPoint *a = first->otherEnd(corner);
    const GPoint *b = second->otherEnd(corner);
    const int index = m_points.indexOf(corner);
    // The arc starts on the side of the corner's predecessor so that the outline keeps its order.
    if (b == predecessor(index))
        std::swap(a, b);
    QVector<QPointF> path;
    if (!chamferCorner({corner->x, corner->y}, {a->x, a->y}, {b->x, b->y}, radius, segments, &path))
        return false;

    // Saved only once the path is known to exist, so a refused chamfer leaves neither a change nor
    // an undo step.
    pushUndo();
    // Each path point goes in before the corner, which keeps the path in order: for a corner at 2
    // and three path points they take 2, 3 and 4, and the corner moves to 5, from where it is
    // removed.
    for (int i = 0; i < path.size(); ++i)
        insertPoint(path[i].x(), path[i].y(), true, index + i);
    m_points.removeOne(corner);
    forgetPoint(corner);
    delete corner;
    syncIndices();
    // Until this runs, two lines still point to the deleted corner, so nothing may paint in
    // between.
    rebuildLines();
    fitDataToPoints();
    notifyChange(CornerChamfered);
    notifyChange(PointMoved);
    emit chamferDone();
    return true;
}

bool GraphPaper::removePoint(GPoint *point)
{
    const int index = m_points.indexOf(point);
    // A null or unknown point is not in the list, so its index is -1 and the locks are never read.
    // A point locked on either axis cannot be removed.
    if (index < 0 || point->lockX || point->lockY)
        return false;
    // The saved state has to hold the point, so it is taken before the removal.
    pushUndo();
    m_points.removeAt(index);
    forgetPoint(point);
    delete point;
    syncIndices();
    rebuildLines();
    refresh(false);
    return true;
}

bool GraphPaper::deleteSelectedPoint()
{
    if (!m_selectedPoint)
        return false;
    // Here the paper removes nothing itself: it reports the index for the receiver to act on, and
    // returns false because its own list is unchanged.
    if (!m_deleteDirectly) {
        emit pointDeleteRequest(m_selectedIndex);
        notifyChange(PointDeleted);
        return false;
    }
    if (!removePoint(m_selectedPoint))
        return false;
    emit pointDeleted();
    notifyChange(PointDeleted);
    refresh(true);
    return true;
}

void GraphPaper::pushUndo()
{
    m_undoStack.push(m_points);
}

void GraphPaper::performUndo()
{
    if (m_undoStack.count() == 0)
        return;
    // Selection, hit point and lines refer to the points that pop is about to replace, so they are
    // cleared first; the lines are then rebuilt from the restored list.
    forgetAllPoints();
    deleteLines();
    m_undoStack.pop(m_points);
    rebuildLines();
    emit undo();
    notifyChange(UndoPerformed);
}

void GraphPaper::notifyChange(int code)
{
    emit graphPaperChanged(code);
}

// ---- Dragging ----

void GraphPaper::grabPoint()
{
    // Collects the far ends of the lines at the hit point; drawDragFeedback draws a line from each
    // of them to the cursor.
    for (const GLine *line : qAsConst(m_lines)) {
        if (GPoint *other = line->otherEnd(m_hitPoint))
            m_grabList.append(other);
    }
    // With the mouse grabbed, the release reaches this widget even when it happens outside, so the
    // drag can end.
    grabMouse();
    m_dragging = true;
}

void GraphPaper::releaseGrab()
{
    releaseMouse();
    m_dragging = false;
    m_grabList.clear();
}

void GraphPaper::drawDragFeedback()
{
    m_layoutValid = false;
    if (m_backBuffer.isNull())
        return;
    // Wipes the feedback lines of the previous move. The dragged point itself keeps its place
    // until it is dropped.
    m_backBuffer.fill(m_style.backgroundColor);
    // Comes before the feedback lines, as it brings the screen positions of the grabbed neighbours
    // up to date and closes its own painter.
    render();
    QPainter painter(&m_backBuffer);
    painter.setPen(paperPen(m_style.selectedLineColor));
    const QPoint mouse(m_mousePoint.screenX, m_mousePoint.screenY);
    for (const GPoint *point : qAsConst(m_grabList))
        painter.drawLine(QPoint(point->screenX, point->screenY), mouse);
    update();
}

bool GraphPaper::dropGrabbedPoint(const GPoint &mouse)
{
    if (!m_hitPoint)
        return false;
    pushUndo();
    // The point keeps its offset from the cursor.
    GPoint target;
    // Pressed at pixel 100 on a point at 102 and released at 150, the point goes to 152, not under
    // the cursor itself.
    target.setScreenPos(mouse.screenX + m_hitPoint->grabScreenX - m_hitPoint->grabX,
                        mouse.screenY + m_hitPoint->grabScreenY - m_hitPoint->grabY);
    pixelToPaper(target, true);
    // Along an axis the pointer did not move, the point keeps its place to the last digit.
    const Qt::Orientations axes = axesMoved(*m_hitPoint, mouse.screenX, mouse.screenY);
    m_hitPoint->setPosition(axes & Qt::Horizontal ? target.x : m_hitPoint->x,
                            axes & Qt::Vertical ? target.y : m_hitPoint->y);
    // False when the point is locked on both axes and so could not have moved.
    return !(m_hitPoint->lockX && m_hitPoint->lockY);
}

// ---- Mouse and keys ----

void GraphPaper::setMousePoint(const QPoint &pixel, bool snap)
{
    m_mousePoint.setScreenPos(pixel.x(), pixel.y());
    pixelToPaper(m_mousePoint, snap);
}

Qt::Orientations GraphPaper::axesMoved(const GPoint &grabbed, int px, int py)
{
    Qt::Orientations axes;
    if (px != grabbed.grabX)
        axes |= Qt::Horizontal;
    if (py != grabbed.grabY)
        axes |= Qt::Vertical;
    return axes;
}

void GraphPaper::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton) {
        // Set even for a press outside the plot, so a pan can start there too.
        m_leftDown = true;
        m_draggedAxes = {};
    }
    if (!m_plotRect.contains(event->pos()))
        return;
    setMousePoint(event->pos(), true);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->button() == Qt::LeftButton) {
        if (hitTest(event->x(), event->y()))
            pressOnPoint(modifiers);
        else
            pressOnPaper(modifiers);
    } else if (event->button() == Qt::RightButton) {
        if (modifiers & Qt::ControlModifier)
            notifyChange(ControlRightPress);
        else if (modifiers & Qt::ShiftModifier)
            notifyChange(ShiftRightPress);
        else
            notifyChange(RightPress);
    }
}

void GraphPaper::pressOnPoint(Qt::KeyboardModifiers modifiers)
{
    if (m_mode == SelectMode) {
        // A plain press starts a drag; with Shift, Ctrl or Alt the point is selected and reported
        // but not grabbed.
        const bool drag = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (drag)
            grabPoint();
        // Comes after the grab, so if a listener removes the point, forgetPoint finds the drag
        // under way and releases the mouse.
        selectHitPoint();
        if (!drag)
            moveSelectedPoint(0, 0, false);
        return;
    }
    if (m_mode != DeleteMode)
        return;
    if (m_deleteDirectly) {
        // removePoint refuses locked points, and then neither deletion signal is sent.
        if (removePoint(m_hitPoint)) {
            refresh(true);
            emit pointDeleted();
            notifyChange(PointDeleted);
        }
    } else {
        emit pointDeleteRequest(m_hitIndex);
        notifyChange(PointDeleted);
    }
    notifyChange(LeftPress);
}

void GraphPaper::pressOnPaper(Qt::KeyboardModifiers modifiers)
{
    if (m_mode == DeleteMode)
        return;
    if (modifiers & Qt::ControlModifier) {
        emit leftClick(static_cast<int>(Qt::ControlModifier), m_mousePoint.x, m_mousePoint.y);
        notifyChange(ControlLeftPress);
    } else if (modifiers & Qt::ShiftModifier) {
        emit leftClick(static_cast<int>(Qt::ShiftModifier), m_mousePoint.x, m_mousePoint.y);
        notifyChange(ShiftLeftPress);
    } else if (m_mode == SelectLineMode) {
        if (selectLineAt()) {
            refresh(false);
            notifyChange(LineSelected);
        } else {
            notifyChange(LeftPress);
        }
    } else {
        // The click is held back because the press may be the start of a pan; startPan disarms it
        // if the mouse moves before the timer fires.
        m_clickArmed = true;
        m_clickTimer.start();
        notifyChange(LeftPress);
    }
}

void GraphPaper::deferredClick()
{
    if (m_clickArmed)
        emit leftClick(0, m_mousePoint.x, m_mousePoint.y);
    // Armed again, whether the click was sent or cancelled by a pan.
    m_clickArmed = true;
}

void GraphPaper::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton) {
        m_leftDown = false;
        // Cleared before setMousePoint below, so that the cursor is read against the current
        // origin and not the one from the start of the pan.
        m_panning = false;
        unsetCursor();
    }
    const bool inside = m_plotRect.contains(event->pos());
    setMousePoint(event->pos(), true);
    bool droppedInside = false;
    if (m_dragging) {
        // Released where it was pressed: a click, which moves nothing.
        const Qt::Orientations axes = m_hitPoint ? axesMoved(*m_hitPoint, event->x(), event->y()) : Qt::Orientations();
        if (inside && axes) {
            m_draggedAxes = axes;
            // When points are not movable the paper leaves the point in place and just reports the
            // drop below.
            if (m_pointsMovable) {
                dropGrabbedPoint(m_mousePoint);
                refresh(true);
            }
            droppedInside = true;
        } else {
            // Released on the spot or outside the plot, the point keeps its position and no move
            // is reported.
            refresh(false);
        }
        releaseGrab();
    }
    // Sent after the grab is released, so that listeners run with the mouse free.
    if (droppedInside) {
        emit pointMoved(m_hitIndex);
        notifyChange(PointMoved);
    }
}

void GraphPaper::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // On a point the double click is the click that selected it, not a new point.
    if (event->button() == Qt::LeftButton && !(m_plotRect.contains(event->pos()) && hitTest(event->x(), event->y())))
        notifyChange(DoubleClick);
}

void GraphPaper::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint pixel = event->pos();
    // The first move with the left button held and no point grabbed turns the press into a pan.
    if (m_leftDown && !m_panning && !m_dragging)
        startPan(pixel);
    // Handled before the plot test, so that a pan goes on while the cursor is outside the plot.
    if (m_panning)
        followPan(pixel);

    if (!m_plotRect.contains(pixel)) {
        if (m_dragging) {
            setCursor(Qt::ForbiddenCursor);
            // Widens the view step by step, bringing paper beyond the current edge within reach of
            // the drag.
            autoZoomOut();
        } else {
            setCursor(Qt::ArrowCursor);
        }
        return;
    }
    setMousePoint(pixel, true);
    qDebug().noquote() << QStringLiteral("map %1|%2").arg(pixel.x()).arg(m_mousePoint.x);
    if (m_dragging) {
        setCursor(Qt::SizeAllCursor);
        drawDragFeedback();
    } else {
        const bool overPoint = hitTest(pixel.x(), pixel.y());
        if (overPoint)
            setCursor(m_mode == SelectMode || m_mode == DeleteMode ? Qt::PointingHandCursor : Qt::CrossCursor);
        else
            setCursor(m_panning ? Qt::ClosedHandCursor : Qt::CrossCursor);
    }
    emit cursorMoved(m_mousePoint.x, m_mousePoint.y);
    notifyChange(CursorMoved);
}

void GraphPaper::startPan(const QPoint &pixel)
{
    m_panStart.setScreenPos(pixel.x(), pixel.y());
    m_panning = true;
    m_clickArmed = false;
    // Stored before the conversion below, which reads these values because m_panning is already
    // set.
    m_panStartOriginX = m_originX;
    m_panStartOriginY = m_originY;
    pixelToPaper(m_panStart, true);
}

void GraphPaper::followPan(const QPoint &pixel)
{
    GPoint current;
    current.setScreenPos(pixel.x(), pixel.y());
    pixelToPaper(current, true);
    // Both positions are measured from the origin at the start: pressed at paper 40, now at 30,
    // with that origin at 0, the new origin is 10 * 0.5 = 5.
    m_originX = (m_panStart.x - current.x) * kPanSpeed + m_panStartOriginX;
    m_originY = (m_panStart.y - current.y) * kPanSpeed + m_panStartOriginY;
    refresh(true);
    std::fputs("drag engaged\n", stdout);
}

void GraphPaper::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const QPointF position = event->position();
    // Not snapped, so that the zoom holds the exact spot under the cursor rather than the nearest
    // snap position.
    setMousePoint(QPoint(static_cast<int>(position.x()), static_cast<int>(position.y())), false);
    m_zoomAboutCursor = true;
    const QPoint delta = event->angleDelta();
    // A sideways wheel reports its turn in x alone, so x decides when y is 0.
    if ((delta.y() != 0 ? delta.y() : delta.x()) < 0)
        zoomOut(zoomOutFactor);
    else
        zoomIn(zoomInFactor);
}

void GraphPaper::keyPressEvent(QKeyEvent *event)
{
    // Accepting the key keeps it from going on to the parent widget.
    event->accept();
}

void GraphPaper::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        deleteSelectedPoint();
}

void GraphPaper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backBuffer);
}

void GraphPaper::resizeEvent(QResizeEvent *)
{
    // A new pixmap has undefined contents; the refresh fills it with the background before
    // drawing.
    m_backBuffer = QPixmap(size());
    refresh(true);
}

// Empty on purpose of effect: QWidget's own handler schedules a repaint on a change of focus, and
// nothing drawn here depends on focus.
void GraphPaper::focusInEvent(QFocusEvent *) {}

void GraphPaper::focusOutEvent(QFocusEvent *) {}
