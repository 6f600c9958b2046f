#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

class AmbrixPlot;
class QPrinter;
class QwtPlotCurve;
class QwtPlotGrid;
class QwtPlotMarker;
class SeriesData;
class UIComboBoxValue;

// One curve of a left axis, as the plot windows describe it before it is built.
struct PlotCurveSpec
{
    PlotCurveSpec();
    ~PlotCurveSpec();

    QColor color;
    QString title;
    int symbol = -1;        // symbol style, -1 none
    QSize symbolSize{6, 6}; // pixels
    int penStyle = 1;       // Qt pen style
    QwtPlotCurve *curve = nullptr; // owned by the plot once attached
    std::unique_ptr<SeriesData> data;
};

// A left axis and up to five curves on it.
struct PlotAxisCurveSet
{
    static constexpr int CurveCount = 5;

    // Curve j takes the (index + j) mod 12-th of Qt's twelve plain colours.
    void setIndex(int setIndex);

    int index = -1;
    QColor axisColor{Qt::black};
    QString axisTitle;
    int namingCurve = 0;
    bool namedAfterCurve = true;
    std::array<PlotCurveSpec, CurveCount> curves;
};

// Builds a plot from a title, a legend position, an X axis title, up to four Y axes with their
// curves and vertical markers: attaches the Qwt items, a grid, wheel zoom and panning to a plot,
// and prints it.
class QwtPlotManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int SetCount = 4;

    QwtPlotManager();
    ~QwtPlotManager() override;

    void setTitle(const QString &title) { m_title = title; }
    // -1 no legend, else 0 left, 1 right, 2 bottom, 3 top.
    void setLegendPosition(int position) { m_legendPosition = position; }
    void setXAxisTitle(const QString &title) { m_xAxisTitle = title; }
    // The title of set i's left axis in black, in place of its naming curve's title.
    void setLeftAxisTitle(int set, const QString &title);

    // Curve 0 of set i, or curve j of set i; a set above 3 or a curve above 4 is ignored.
    void setCurveTitle(int set, const QString &title) { setCurveTitle(set, 0, title); }
    void setCurveTitle(int set, int curve, const QString &title);
    void setCurveColor(int set, const QColor &color) { setCurveColor(set, 0, color); }
    void setCurveColor(int set, int curve, const QColor &color);
    void setCurvePenStyle(int set, int style) { setCurvePenStyle(set, 0, style); }
    void setCurvePenStyle(int set, int curve, int style);
    // An empty size keeps the curve's size.
    void setCurveSymbol(int set, int symbol, const QSize &size) { setCurveSymbol(set, 0, symbol, size); }
    void setCurveSymbol(int set, int curve, int symbol, const QSize &size);
    // Creates the curve with a copy of the data when it does not exist yet; the data stays the caller's.
    void setCurveData(int set, const SeriesData *data) { setCurveData(set, 0, data); }
    void setCurveData(int set, int curve, const SeriesData *data);
    // The manager owns the marker; null is ignored.
    void addMarker(QwtPlotMarker *marker);

    // Builds the plot's items; a null plot removes the curves.
    void attachToPlot(AmbrixPlot *plot);
    // Removes and deletes the curves, the markers and every other item of the attached plot.
    void clearCurves();
    // Renders the attached plot, or a temporary plot built from this manager, onto the printer;
    // false when the printer could not be painted on.
    bool printTo(QPrinter *printer);

    void fillLegendPositions(UIComboBoxValue *binder) const;
    void fillLineStyles(UIComboBoxValue *binder) const;
    void fillSymbols(UIComboBoxValue *binder) const;

    bool eventFilter(QObject *object, QEvent *event) override;

    QString title() const { return m_title; }
    int legendPosition() const { return m_legendPosition; }
    QString xAxisTitle() const { return m_xAxisTitle; }
    const PlotAxisCurveSet &curveSet(int set) const { return m_sets.at(size_t(set)); }
    const QList<QwtPlotMarker *> &markers() const { return m_markers; }
    AmbrixPlot *plot() const { return m_plot; }
    QwtPlotGrid *grid() const { return m_grid; }

private:
    PlotCurveSpec *spec(int set, int curve);
    void createCurve(int set, int curve, const SeriesData *data);
    void attachCurves(PlotAxisCurveSet &set);
    void removeCurves(PlotAxisCurveSet &set);
    void deleteMarkers();
    void attachGrid();
    void installInteraction();
    bool renderTo(QPrinter *printer, AmbrixPlot *plot) const;
    void forgetPlot();

    QString m_title;
    int m_legendPosition = 3;
    QString m_xAxisTitle;
    std::array<PlotAxisCurveSet, SetCount> m_sets;
    QList<QwtPlotMarker *> m_markers;
    AmbrixPlot *m_plot = nullptr;
    QwtPlotGrid *m_grid = nullptr;
    QMetaObject::Connection m_plotDestroyed;
    int m_overrideCursors = 0; // override cursors this manager set and has not restored
};
