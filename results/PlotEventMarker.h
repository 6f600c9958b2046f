#pragma once

#include <qwt_plot_marker.h>

#include <QRectF>

// A vertical event marker whose label stays in the canvas: it goes to the other side of its line
// when its own side has no room for it, and over the line, against the canvas edge, when neither
// side has; a label wider than the canvas starts at the canvas's left edge.
class PlotEventMarker : public QwtPlotMarker
{
public:
    // How far the label moves along x from where the alignment puts it.
    static double labelShift(Qt::Alignment alignment, double lineX, double labelWidth, double spacing,
                             double penWidth, const QRectF &canvas);

protected:
    void drawLabel(QPainter *painter, const QRectF &canvasRect, const QPointF &position) const override;
};
