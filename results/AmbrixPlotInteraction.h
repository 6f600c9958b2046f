#pragma once

#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>

#include <QObject>
#include <QPoint>

class AmbrixPlot;
class QwtPlotCurve;

// Wheel zoom about the centre of every axis, by 1.2 per wheel step of 120, never beyond the view
// as attached (scale 1); also the zoom buttons' steps.
class AmbrixPlotMagnifier : public QwtPlotMagnifier
{
    Q_OBJECT
public:
    explicit AmbrixPlotMagnifier(QWidget *canvas);

    // 1 = the plot as attached; smaller values are zoomed in.
    double scale() const { return m_scale; }

signals:
    void currentScale(double scale);

public slots:
    // >= 1 zooms in by 0.8, < 0 out by 1.2 (at most back to scale 1), 0 back to scale 1.
    void zoomManual(int scope);

protected:
    void widgetWheelEvent(QWheelEvent *event) override;
    // Qwt's rescale of its own axes, and the plot's further left axes the same way.
    void rescale(double factor) override;

private:
    double m_scale = 1.0;
};

// Drags the view with any held mouse button, following the pointer live; keeps what the pans moved
// on every axis so that a return to the base zoom also undoes them, whatever the canvas size is by
// then (tick labels of another width resize it).
class AmbrixPlotPanner : public QwtPlotPanner
{
    Q_OBJECT
public:
    explicit AmbrixPlotPanner(QWidget *canvas);

    double totalX() const { return m_totalX; }
    double totalY() const { return m_totalY; }
    double scale() const { return m_scale; }

    bool eventFilter(QObject *object, QEvent *event) override;

public slots:
    // Flag 0 (back to the base zoom) pans back by the totals.
    void restore(int flag);
    void currentScale(double currentScale);
    void moveCanvas(int dx, int dy) override;

private:
    // Shifts every axis by value, the built-in axes first, then left axes 1-3.
    void shiftAxes(const double (&shift)[7]);

    double m_totalX = 0.0; // pixels times the scale of each pan step
    double m_totalY = 0.0;
    double m_scale = 1.0;
    double m_moved[7] = {}; // scale values the pans moved each axis by
};

// Selects the curve point nearest to a click on the canvas, within 10 pixels.
class AmbrixCanvasPicker : public QObject
{
    Q_OBJECT
public:
    explicit AmbrixCanvasPicker(AmbrixPlot *plot);

    bool eventFilter(QObject *object, QEvent *event) override;

    QwtPlotCurve *selectedCurve() const { return m_selectedCurve; }
    int selectedPoint() const { return m_selectedPoint; }

signals:
    // The point's index and the number of plot items after the chosen curve.
    void pointSelected(int ndx, int nCurrentList);

private:
    void select(const QPoint &position);

    AmbrixPlot *m_plot;
    QwtPlotCurve *m_selectedCurve = nullptr;
    int m_selectedPoint = -1;
};
