#include "results/AmbrixPlotRenderer.h"

#include "results/AmbrixPlot.h"

#include <qwt_plot_layout.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kAxisSpacing = 2;

// Layout width of the visible further left axes.
int extraAxesWidth(const AmbrixPlot &plot)
{
    int width = 0;
    for (int index = 1; index < AmbrixPlot::LeftAxisCount; ++index)
        if (plot.isLeftAxisVisible(index))
            width += plot.leftAxisWidget(index)->minimumSizeHint().width() + kAxisSpacing;
    return width;
}

void paintLeftScale(QPainter *painter, QwtScaleWidget *widget, const QRectF &rect)
{
    QwtScaleDraw *draw = const_cast<QwtScaleDraw *>(widget->scaleDraw());
    const QPointF oldPosition = draw->pos();
    const double oldLength = draw->length();
    draw->move(rect.right() - 1.0 - widget->margin(), rect.top());
    draw->setLength(rect.height());
    QPalette palette = widget->palette();
    palette.setCurrentColorGroup(QPalette::Active);
    painter->save();
    draw->draw(painter, palette);
    painter->restore();
    draw->move(oldPosition);
    draw->setLength(oldLength);
    painter->save();
    widget->drawTitle(painter, QwtScaleDraw::LeftScale, rect);
    painter->restore();
}

} // namespace

// With the background kept, Qwt leaves out the plot's contents margins, which hold the further
// axes; without it the room is made here.
void AmbrixPlotRenderer::render(QwtPlot *plot, QPainter *painter, const QRectF &plotRect) const
{
    QRectF rect = plotRect;
    auto *owner = qobject_cast<AmbrixPlot *>(plot);
    // The room of the further axes follows their labels as they are now.
    if (owner)
        owner->updateLayout();
    if (owner && testDiscardFlag(DiscardBackground) && painter->device()) {
        const double toDevice = double(painter->device()->logicalDpiX()) / plot->logicalDpiX();
        rect.setLeft(rect.left() + extraAxesWidth(*owner) * toDevice);
    }
    QwtPlotRenderer::render(plot, painter, rect);
}

// Qwt paints the canvas before the scales: where axis 0 goes comes from the layout of this render.
void AmbrixPlotRenderer::renderCanvas(const QwtPlot *plot, QPainter *painter, const QRectF &canvasRect,
                                      const QwtScaleMap *maps) const
{
    QwtPlotRenderer::renderCanvas(plot, painter, canvasRect, maps);
    const auto *owner = qobject_cast<const AmbrixPlot *>(plot);
    if (!owner)
        return;
    const QwtScaleMap &map = maps[QwtPlot::yLeft];
    const double top = std::min(map.p1(), map.p2());
    const double height = std::abs(map.p1() - map.p2());
    const QRectF leftScale = plot->plotLayout()->scaleRect(QwtPlot::yLeft);
    double right = plot->axisEnabled(QwtPlot::yLeft) && leftScale.isValid() ? leftScale.left() : canvasRect.left();
    for (int index = 1; index < AmbrixPlot::LeftAxisCount; ++index) {
        if (!owner->isLeftAxisVisible(index))
            continue;
        QwtScaleWidget *widget = owner->leftAxisWidget(index);
        const int width = widget->minimumSizeHint().width();
        right -= kAxisSpacing;
        paintLeftScale(painter, widget, QRectF(right - width, top, width, height));
        right -= width;
    }
}
