#pragma once

#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>

#include <QColor>
#include <QString>

#include <array>

class QwtScaleWidget;

// A Qwt plot with four left axes: index 0 is Qwt's own left axis, indices 1-3 are scale widgets of
// our own placed further left, each autoscaled from its curves, titled and coloured on its own.
// All left axes share the pixel span of the canvas. Carries the zoom requests of the plot windows.
class AmbrixPlot : public QwtPlot
{
    Q_OBJECT
public:
    static constexpr int LeftAxisCount = 4;

    explicit AmbrixPlot(QWidget *parent = nullptr);
    ~AmbrixPlot() override;

    // The scale widget of a left axis, null outside 0..3.
    QwtScaleWidget *leftAxisWidget(int index) const;
    void setLeftAxisTitle(int index, const QString &title, const QColor &color);
    QString leftAxisTitle(int index) const;
    void setLeftAxisVisible(int index, bool visible);
    bool isLeftAxisVisible(int index) const;
    // Fixes the interval of a left axis (autoscaling of it stops) or lets it follow its curves again.
    void setLeftAxisScale(int index, double minimum, double maximum);
    void setLeftAxisAutoScale(int index);
    QwtInterval leftAxisInterval(int index) const;
    // The canvas map of a left axis.
    QwtScaleMap leftAxisMap(int index) const;
    // The canvas map of the left axis a curve is drawn on.
    QwtScaleMap curveYMap(const QwtPlotCurve *curve) const;

    void replot() override;
    void updateLayout() override;

signals:
    void zoomRequest(int zoom);

public slots:
    void zoomIn();
    void zoomOut();
    void zoomBase();

private:
    struct ExtraAxis
    {
        QwtScaleWidget *widget = nullptr; // child of the plot
        QwtInterval interval{0.0, 1000.0};
        bool autoScale = true;
        bool visible = false;
    };

    ExtraAxis *extraAxis(int index);
    const ExtraAxis *extraAxis(int index) const;
    void updateExtraScale(int index);
    int extraAxesWidth() const;
    void placeExtraAxes();

    std::array<ExtraAxis, LeftAxisCount - 1> m_extra;
    int m_baseLeftMargin = 0;
};

// A curve drawn on one of the plot's left axes; its item type stays that of a plot curve.
class AmbrixPlotCurve : public QwtPlotCurve
{
public:
    AmbrixPlotCurve(const QString &title, int leftAxis);

    int leftAxis() const { return m_leftAxis; }

    // Draws with the scale of its own axis over the pixel span of the left-axis map given, so the
    // curve sits right on screen and in a print layout alike.
    void drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap, const QRectF &canvasRect,
                    int from, int to) const override;

private:
    int m_leftAxis;
};
