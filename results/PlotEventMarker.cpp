/*
 * Shifts a marker's label sideways before Qwt draws it. The amount is worked out from plain
 * numbers, apart from the painting.
 */
#include "results/PlotEventMarker.h"

#include <qwt_text.h>

#include <QPainter>

#include <algorithm>

double PlotEventMarker::labelShift(Qt::Alignment alignment, double lineX, double labelWidth, double spacing,
                                   double penWidth, const QRectF &canvas)
{
    const bool leftOfLine = alignment & Qt::AlignLeft;
    // A label centred on its line stays put.
    if (!leftOfLine && !(alignment & Qt::AlignRight))
        return 0;
    // The label's left edge on either side of the line.
    const double gap = spacing + penWidth / 2;
    const double onLeft = lineX - gap - labelWidth;
    const double onRight = lineX + gap;
    const auto fits = [&](double left) { return left >= canvas.left() && left + labelWidth <= canvas.right(); };
    const double own = leftOfLine ? onLeft : onRight;
    const double other = leftOfLine ? onRight : onLeft;
    double left = own;
    // On a canvas from 0 to 100, with the line at 90, a label 30 wide and a gap of 3, the right
    // side would need 93 to 123. The left, 57 to 87, fits, so the shift is -36.
    if (!fits(own))
        left = fits(other) ? other : std::max(canvas.left(), std::min(own, canvas.right() - labelWidth));
    return left - own;
}

void PlotEventMarker::drawLabel(QPainter *painter, const QRectF &canvasRect, const QPointF &position) const
{
    const double width = label().textSize(painter->font()).width();
    const double shift =
        labelShift(labelAlignment(), position.x(), width, spacing(), linePen().widthF(), canvasRect);
    QwtPlotMarker::drawLabel(painter, canvasRect, position + QPointF(shift, 0));
}
