/*
 * Collects titles, colours, curve data and markers for a plot, then puts them on an AmbrixPlot or
 * prints them. Curves are described first and built when their data arrives, so titles, colours
 * and styles must be set before the data; markers are added before attaching. Once attached, the
 * plot owns curves, markers and grid, and the pointers here are cleared if it is destroyed first.
 * Without a plot this class deletes them itself.
 */
#include "results/QwtPlotManager.h"

#include "foundation/ShownText.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "results/AmbrixPlot.h"
#include "results/AmbrixPlotInteraction.h"
#include "results/AmbrixPlotRenderer.h"
#include "results/SeriesData.h"

#include <qwt_legend.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// Default curve colours, taken in turn by set and curve number.
const Qt::GlobalColor kCurveColors[] = {Qt::red,      Qt::green,     Qt::blue,        Qt::cyan,
                                        Qt::magenta,  Qt::yellow,    Qt::darkRed,     Qt::darkGreen,
                                        Qt::darkBlue, Qt::darkCyan,  Qt::darkMagenta, Qt::darkYellow};

struct ComboItem
{
    const char *text;
    int value;
};

// -1 stands for no legend; the other values are cast to QwtPlot::LegendPosition and must match it.
const ComboItem kLegendPositions[] = {{"No legend", -1}, {"Left", 0}, {"Right", 1}, {"Bottom", 2}, {"Top", 3}};

// Cast to Qt::PenStyle when a curve is built, so the numbers must match that enum.
const ComboItem kLineStyles[] = {{"None", 0},     {"Solid", 1},    {"Dashed", 2},
                                 {"Dots", 3},     {"Dash dot", 4}, {"Dash dot dot", 5}};

// Cast to QwtSymbol::Style, where -1 is no symbol.
const ComboItem kSymbols[] = {{"None", -1},     {"Ellipse", 0},  {"Rect", 1},       {"Diamond", 2},
                              {"Triangle", 3},  {"DTriangle", 4}, {"UTriangle", 5}, {"LTriangle", 6},
                              {"RTriangle", 7}, {"Cross", 8},     {"XCross", 9},    {"HLine", 10},
                              {"VLine", 11},    {"Star1", 12},    {"Star2", 13},    {"Hexagon", 14}};

// A null binder is ignored. The texts are translated here, when the list is filled.
template<size_t N>
void fillCombo(UIComboBoxValue *binder, const ComboItem (&items)[N])
{
    if (!binder)
        return;
    for (const ComboItem &item : items)
        binder->addIntItem(QwtPlotManager::tr(item.text), item.value);
}

} // namespace

// Defined here, where SeriesData is a complete type that its smart pointer can delete.
PlotCurveSpec::PlotCurveSpec() = default;
PlotCurveSpec::~PlotCurveSpec() = default;

void PlotAxisCurveSet::setIndex(int setIndex)
{
    index = setIndex;
    // The 12 is the length of kCurveColors: a sum of 13 wraps to entry 1, green.
    for (int j = 0; j < CurveCount; ++j)
        curves[size_t(j)].color = QColor(kCurveColors[(setIndex + j) % 12]);
}

QwtPlotManager::QwtPlotManager()
{
    for (int i = 0; i < SetCount; ++i)
        m_sets[size_t(i)].setIndex(i);
}

QwtPlotManager::~QwtPlotManager()
{
    // Each cursor still set by eventFilter() is taken back, or the application would keep showing
    // a hand.
    for (; m_overrideCursors > 0; --m_overrideCursors)
        QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    // With a plot attached the curves and markers belong to it and are left alone.
    if (!m_plot) {
        for (PlotAxisCurveSet &set : m_sets)
            removeCurves(set);
        deleteMarkers();
    }
}

// Null for a number out of range, which makes the setters ignore such a call.
PlotCurveSpec *QwtPlotManager::spec(int set, int curve)
{
    if (set < 0 || set >= SetCount || curve < 0 || curve >= PlotAxisCurveSet::CurveCount)
        return nullptr;
    return &m_sets[size_t(set)].curves[size_t(curve)];
}

void QwtPlotManager::setLeftAxisTitle(int set, const QString &title)
{
    if (set < 0 || set >= SetCount)
        return;
    PlotAxisCurveSet &axis = m_sets[size_t(set)];
    axis.axisTitle = title;
    axis.axisColor = Qt::black;
    // An explicit title wins: attachCurves() no longer names the axis after a curve.
    axis.namedAfterCurve = false;
}

void QwtPlotManager::setCurveTitle(int set, int curve, const QString &title)
{
    if (PlotCurveSpec *entry = spec(set, curve))
        entry->title = title;
}

void QwtPlotManager::setCurveColor(int set, int curve, const QColor &color)
{
    if (PlotCurveSpec *entry = spec(set, curve))
        entry->color = color;
}

void QwtPlotManager::setCurvePenStyle(int set, int curve, int style)
{
    if (PlotCurveSpec *entry = spec(set, curve))
        entry->penStyle = style;
}

void QwtPlotManager::setCurveSymbol(int set, int curve, int symbol, const QSize &size)
{
    PlotCurveSpec *entry = spec(set, curve);
    if (!entry)
        return;
    entry->symbol = symbol;
    // An empty size keeps the one set before.
    if (!size.isEmpty())
        entry->symbolSize = size;
}

void QwtPlotManager::setCurveData(int set, int curve, const SeriesData *data)
{
    if (spec(set, curve) && data)
        createCurve(set, curve, data);
}

// The numbers must be valid, as they are not checked here. The first data wins: a curve that
// exists keeps its data until it is removed.
void QwtPlotManager::createCurve(int set, int curve, const SeriesData *data)
{
    PlotCurveSpec &entry = *spec(set, curve);
    if (entry.curve)
        return;
    auto *plotCurve = new AmbrixPlotCurve(shownText(entry.title, TextKind::Written, ShownLength::Line), set);
    plotCurve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    // The curve takes ownership of the symbol.
    plotCurve->setSymbol(new QwtSymbol(QwtSymbol::Style(entry.symbol), QBrush(entry.color), QPen(entry.color),
                                       entry.symbolSize));
    plotCurve->setPen(QPen(QBrush(entry.color), 1.0, Qt::PenStyle(entry.penStyle)));
    entry.curve = plotCurve;
    // Copied, so the caller's data may go away after the call.
    entry.data.reset(data->copy());
}

// Takes the marker over; it appears on the plot at the next attachToPlot().
void QwtPlotManager::addMarker(QwtPlotMarker *marker)
{
    if (marker)
        m_markers.append(marker);
}

void QwtPlotManager::attachToPlot(AmbrixPlot *plot)
{
    // Null lets go of the plot: the curves and their data are deleted, while the markers stay in
    // the list.
    if (!plot) {
        disconnect(m_plotDestroyed);
        m_plot = nullptr;
        for (PlotAxisCurveSet &set : m_sets)
            removeCurves(set);
        return;
    }
    m_plot = plot;
    // A plot keeps the zoom and pan helpers of its first attach.
    const bool firstAttach = !plot->canvas()->findChild<AmbrixPlotMagnifier *>();
    if (firstAttach)
        plot->canvas()->installEventFilter(this);
    // The link to an earlier plot is cut first, or its destruction would clear the pointers that
    // now belong to this one.
    disconnect(m_plotDestroyed);
    m_plotDestroyed = connect(plot, &QObject::destroyed, this, &QwtPlotManager::forgetPlot);

    plot->setTitle(shownText(m_title, TextKind::Written, ShownLength::Line));
    if (m_legendPosition == -1)
        plot->insertLegend(nullptr);
    else
        plot->insertLegend(new QwtLegend, QwtPlot::LegendPosition(m_legendPosition));
    plot->setAxisTitle(QwtPlot::xBottom, shownText(m_xAxisTitle, TextKind::Written, ShownLength::Line));

    // All left axis titles are blanked first; attachCurves() then names the axes that are in use,
    // and those still without a title are hidden below.
    for (int index = 0; index < AmbrixPlot::LeftAxisCount; ++index)
        plot->setLeftAxisTitle(index, QString(), Qt::black);
    for (PlotAxisCurveSet &set : m_sets)
        attachCurves(set);
    attachGrid();
    for (QwtPlotMarker *marker : qAsConst(m_markers))
        marker->attach(plot);

    plot->setAxisAutoScale(QwtPlot::xBottom);
    for (int index = 0; index < AmbrixPlot::LeftAxisCount; ++index) {
        plot->setLeftAxisAutoScale(index);
        plot->setLeftAxisVisible(index, !plot->leftAxisTitle(index).isEmpty());
    }
    plot->enableAxis(QwtPlot::yRight, false);
    plot->enableAxis(QwtPlot::xTop, false);
    plot->setAutoReplot(true);
    // This creates the magnifier by which a later attach recognises that the plot already has its
    // helpers.
    if (firstAttach)
        installInteraction();
    plot->replot();
}

// The plot deleted its items: curves, grid and markers are gone with it.
void QwtPlotManager::forgetPlot()
{
    // Only the pointers are cleared, since deleting the items here would free them a second time.
    // The data copies are kept.
    for (PlotAxisCurveSet &set : m_sets)
        for (PlotCurveSpec &entry : set.curves)
            entry.curve = nullptr;
    m_markers.clear();
    m_grid = nullptr;
    m_plot = nullptr;
}

void QwtPlotManager::attachCurves(PlotAxisCurveSet &set)
{
    for (int j = 0; j < PlotAxisCurveSet::CurveCount; ++j) {
        PlotCurveSpec &entry = set.curves[size_t(j)];
        if (!entry.curve)
            continue;
        entry.curve->attach(m_plot);
        QVector<QPointF> points;
        // A curve without data is attached with no points.
        const size_t count = entry.data ? entry.data->size() : 0;
        points.reserve(int(count));
        for (size_t k = 0; k < count; ++k)
            points.append(entry.data->sample(k));
        entry.curve->setSamples(points);
        // The naming curve lends the axis both its title and its colour.
        if (set.namedAfterCurve && j == set.namingCurve)
            m_plot->setLeftAxisTitle(set.index, entry.title, entry.color);
    }
    if (!set.namedAfterCurve)
        m_plot->setLeftAxisTitle(set.index, set.axisTitle, set.axisColor);
}

void QwtPlotManager::attachGrid()
{
    // Made anew at each attach and owned by the plot from then on. A pen width of 0 draws a line
    // one pixel wide at any scale.
    m_grid = new QwtPlotGrid;
    m_grid->enableXMin(true);
    m_grid->setMajorPen(QPen(QBrush(Qt::white), 0, Qt::DotLine));
    m_grid->setMinorPen(QPen(QBrush(Qt::gray), 0, Qt::DotLine));
    m_grid->attach(m_plot);
}

void QwtPlotManager::installInteraction()
{
    auto *magnifier = new AmbrixPlotMagnifier(m_plot->canvas());
    // No mouse button zooms, which leaves dragging to the panner.
    magnifier->setMouseButton(Qt::NoButton);
    connect(m_plot, &AmbrixPlot::zoomRequest, magnifier, &AmbrixPlotMagnifier::zoomManual);
    auto *panner = new AmbrixPlotPanner(m_plot->canvas());
    connect(magnifier, &AmbrixPlotMagnifier::currentScale, panner, &AmbrixPlotPanner::currentScale);
    connect(m_plot, &AmbrixPlot::zoomRequest, panner, &AmbrixPlotPanner::restore);
}

// Frees the curves and their data copies, after which createCurve() can build them again.
void QwtPlotManager::removeCurves(PlotAxisCurveSet &set)
{
    for (PlotCurveSpec &entry : set.curves) {
        if (entry.curve) {
            entry.curve->detach();
            delete entry.curve;
            entry.curve = nullptr;
        }
        entry.data.reset();
    }
}

void QwtPlotManager::deleteMarkers()
{
    qDeleteAll(m_markers);
    m_markers.clear();
}

void QwtPlotManager::clearCurves()
{
    for (PlotAxisCurveSet &set : m_sets)
        removeCurves(set);
    deleteMarkers();
    if (!m_plot)
        return;
    // Curves and markers are already gone and their pointers cleared, so this deletes what is left
    // on the plot, the grid included.
    m_plot->detachItems(QwtPlotItem::Rtti_PlotItem, true);
    m_grid = nullptr;
}

bool QwtPlotManager::printTo(QPrinter *printer)
{
    if (!printer)
        return false;
    if (m_plot)
        return renderTo(printer, m_plot);

    // Without an attached plot a temporary one of 800 by 600 is filled and printed in landscape;
    // the printer's own orientation and page mode are put back afterwards.
    AmbrixPlot plot;
    plot.resize(800, 600);
    attachToPlot(&plot);
    const QPrinter::Orientation orientation = printer->orientation();
    const bool fullPage = printer->fullPage();
    printer->setOrientation(QPrinter::Landscape);
    printer->setFullPage(false);
    const bool printed = renderTo(printer, &plot);
    printer->setOrientation(orientation);
    printer->setFullPage(fullPage);
    // Done while the temporary plot still exists. It leaves the manager without curves and
    // markers, so they must be set again before another print.
    clearCurves();
    // Cut before the temporary plot is destroyed on return, so that forgetPlot() is not called for
    // it.
    disconnect(m_plotDestroyed);
    m_plot = nullptr;
    return printed;
}

bool QwtPlotManager::renderTo(QPrinter *printer, AmbrixPlot *plot) const
{
    AmbrixPlotRenderer renderer;
    // On a greyscale printer the backgrounds are left out and the scales frame the plot.
    if (printer->colorMode() == QPrinter::GrayScale) {
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame);
        renderer.setLayoutFlag(QwtPlotRenderer::FrameWithScales);
    }
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const QRectF page(0, 0, printer->width(), printer->height());
    // Keeps the plot's proportions at full page width: 800 by 600 gives 0.75, so a page 1000 wide
    // and 1400 high is filled to 750. A lower page limits the height.
    const double aspect = plot->width() > 0 ? double(plot->height()) / plot->width() : 0.75;
    renderer.render(plot, &painter, QRectF(page.topLeft(), QSizeF(page.width(), std::min(page.height(), page.width() * aspect))));
    return painter.end();
}

void QwtPlotManager::fillLegendPositions(UIComboBoxValue *binder) const
{
    fillCombo(binder, kLegendPositions);
}

void QwtPlotManager::fillLineStyles(UIComboBoxValue *binder) const
{
    fillCombo(binder, kLineStyles);
}

void QwtPlotManager::fillSymbols(UIComboBoxValue *binder) const
{
    fillCombo(binder, kSymbols);
}

// The canvas shows a closed hand while a button is held and an open one while the pointer is over it.
bool QwtPlotManager::eventFilter(QObject *object, QEvent *event)
{
    if (!qobject_cast<QwtPlotCanvas *>(object))
        return false;
    // Override cursors form a stack: entering pushes the open hand, pressing the closed one,
    // releasing returns to the open one and leaving removes it. The counter ensures that only
    // cursors set here are taken back.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
        ++m_overrideCursors;
        break;
    case QEvent::Enter:
        QApplication::setOverrideCursor(Qt::OpenHandCursor);
        ++m_overrideCursors;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
    case QEvent::Close:
        if (m_overrideCursors > 0) {
            QApplication::restoreOverrideCursor();
            --m_overrideCursors;
        }
        break;
    default:
        return false;
    }
    QApplication::processEvents();
    // Returning false passes the event on, so the zoom and pan helpers still get it.
    return false;
}
