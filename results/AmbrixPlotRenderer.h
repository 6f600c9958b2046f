#pragma once

#include <qwt_plot_renderer.h>

#include <QRectF>

// Qwt's renderer, with the plot's further left axes laid out and painted left of axis 0.
class AmbrixPlotRenderer : public QwtPlotRenderer
{
public:
    void render(QwtPlot *plot, QPainter *painter, const QRectF &plotRect) const override;

protected:
    void renderCanvas(const QwtPlot *plot, QPainter *painter, const QRectF &canvasRect,
                      const QwtScaleMap *maps) const override;
};
