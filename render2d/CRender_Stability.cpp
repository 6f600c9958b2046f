// Where the CG and CP lie: the stability line of the text block, the CP and CG markers, the guide
// grid and the polar stability graph of the base view.

#include "render2d/CRender.h"

#include "foundation/PlaneGeometry.h"
#include "foundation/UnitFormat.h"
#include "model/CRocket.h"
#include "model/CRocketCPData.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanLine.h"
#include "svg/QzanPath.h"
#include "svg/QzanText.h"
#include "svg/QzanTspan.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// CG and CP closer than this (mm) are neutral.
constexpr double kNeutralMm = 0.5;
// Margins in calibres below and above which the verdicts apply.
constexpr double kMarginalCalibres = 1;
constexpr double kOverstableCalibres = 2.5;
// Grids of more lines and graphs of more spokes are not drawn.
constexpr double kMaxGridLines = 10000;
// A full turn split into 3600 spokes is a step of 0.1 degrees; a finer step leaves the spokes out.
constexpr double kMaxSpokes = 3600;
constexpr double kFullTurn = 6.2831853071796;
// The graph's grid reaches 0.9 of its radius; its ticks are 0.1 of the CG distance long.
constexpr double kSpokeShare = 0.9;
constexpr double kTickShare = 0.1;
// The share of a text's width left of its anchor: start, middle, end.
constexpr double kAnchorShare[] = {0, 0.5, 1};

// The SVG paint value that leaves a shape unfilled, used for outlines that must let the drawing
// behind them show.
QzanColor none()
{
    return QzanColor(QStringLiteral("none"));
}

// The point at radius and angle through the shared polar conversion.
QPointF polarPoint(double radius, double angle)
{
    double x = 0;
    double y = 0;
    polarToPoint(radius, angle, &x, &y);
    return {x, y};
}

} // namespace

// Reads all CG and CP values for the same number of stages, so that text and markers agree. It
// needs a rocket and has to run before stabilityText, drawCPMarkers and drawCGIfEnabled, which use
// the stored members.
void CRender::collectStabilityData()
{
    const int n = stagesToDraw();
    m_cgX = m_rocket->calculatedCG(n);
    m_barrowmanXN = m_rocket->barrowmanXN(n);
    m_orvexXN = m_rocket->orvexXN(n);
    m_orvexXN90 = m_rocket->orvexXN90(n);
    m_cutoutXN = m_rocket->cutoutCPLocation(n);
    m_barrowmanCNa = m_rocket->barrowmanCNa(n);
    m_orvexCNa = m_rocket->orvexCNa(n);
    m_orvexCNa90 = m_rocket->orvexCNa90(n);
}

void CRender::stabilityText(QString &text)
{
    text.clear();
    if (!m_rocket || !(viewItems() & CRenderOptions::StabilityData))
        return;
    // One method supplies the line even if several are enabled: Orvex goes before Barrowman, and
    // Barrowman before Cutout. With none enabled the text stays empty.
    if (m_rocket->hasCPCalcFlag(CPMethod::Orvex))
        stabilityMarginText(text, m_cgX, m_orvexXN, m_orvexCNa, 1);
    else if (m_rocket->hasCPCalcFlag(CPMethod::Barrowman))
        stabilityMarginText(text, m_cgX, m_barrowmanXN, m_barrowmanCNa, 1);
    else if (m_rocket->hasCPCalcFlag(CPMethod::Cutout))
        stabilityMarginText(text, m_cgX, m_cutoutXN, 0, 0);
}

// Appends CG, CP and margin to the text. Lengths are shown in the user's units, but the margin is
// worked out in millimetres, so it does not depend on that choice.
void CRender::stabilityMarginText(QString &text, double cg, double cp, double, int)
{
    const double ref = m_rocket ? m_rocket->staticMarginReferenceDiameter(LengthUnit::Millimeter) : 0;
    QString part;
    formatLength(part, cg, LengthUnit::Millimeter, m_options.lengthUnits, tr("CG"), true);
    text += part + QStringLiteral(", ");
    formatLength(part, cp, LengthUnit::Millimeter, m_options.lengthUnits, tr("CP"), true);
    text += part;
    // Without a reference length there is no margin, and the line ends with the CP.
    if (ref == 0)
        return;
    // Positive when the CP lies behind the CG. With the CG at 400, the CP at 450 and a reference
    // of 25 mm, the margin is 2.00 and gets no verdict; a CP at 470 gives 2.80, which is
    // overstable.
    const double margin = (cp - cg) / ref;
    text += QStringLiteral(", Margin: %1").arg(margin, 0, 'f', 2);
    // The neutral band is tested first and in millimetres. A CP 0.3 mm behind the CG is therefore
    // neutral rather than marginal, and one 0.3 mm ahead is neutral rather than unstable.
    if (std::abs(cg - cp) <= kNeutralMm)
        text += tr(" Neutral");
    else if (cg > cp)
        text += tr(" Unstable");
    else if (margin < kMarginalCalibres)
        text += tr(" Marginal");
    else if (margin > kOverstableCalibres)
        text += tr(" Overstable");
}

// --- Markers

void CRender::drawCPMarkers()
{
    if (!(viewItems() & CRenderOptions::CPMarker) || !m_drawingGroup)
        return;
    // These tests are independent, unlike those in stabilityText, so each enabled method gets its
    // own marker inside its own named group.
    if (m_rocket->hasCPCalcFlag(CPMethod::Barrowman)) {
        m_methodGroup = m_drawingGroup->createNamedGroup(QStringLiteral("barrowmanCP"));
        drawCPMarker(m_barrowmanXN, m_options.rgbBarrowman);
    }
    if (m_rocket->hasCPCalcFlag(CPMethod::Orvex)) {
        m_methodGroup = m_drawingGroup->createNamedGroup(QStringLiteral("orvexCP"));
        drawCPMarker(m_orvexXN, m_options.rgbOrvex);
        // The worst-case marker belongs to the Orvex method alone and needs its own view item as
        // well.
        if (viewItems() & CRenderOptions::CP90Marker)
            drawCP90Marker(m_orvexXN, m_orvexXN90, m_options.rgbOrvex);
    }
    if (m_rocket->hasCPCalcFlag(CPMethod::Cutout)) {
        m_methodGroup = m_drawingGroup->createNamedGroup(QStringLiteral("cuoutCP"));
        drawCPMarker(m_cutoutXN, m_options.rgbCutout);
    }
    // Cleared so that a later drawCPMarker call falls back to the drawing group instead of the
    // last method's group.
    m_methodGroup = nullptr;
}

void CRender::drawCPMarker(double x, const QzanColor &color)
{
    QzanGroup *parent = m_methodGroup ? m_methodGroup : m_drawingGroup;
    if (!parent)
        return;
    // The group is moved to x, and the circles inside it are drawn around the local origin.
    m_partGroup = parent->createGroup();
    m_partGroup->setClass(QStringLiteral("CP"));
    translatePartGroup(x, 0);
    noteMarker(x);
    m_partGroup->setStroke(color);
    double size = 0;
    double half = 0;
    markerSize(size, half);
    addCircle(0, 0, size, false);
    // The last child is the circle just added, so this has to follow addCircle directly. The ring
    // stays open around the filled dot of half its size.
    m_partGroup->getChildren().back()->setFill(none());
    addFilledCircle(0, 0, half, color);
}

// Draws a dashed double ring at the worst-case CP and two lines running back to the normal CP,
// showing how far the two lie apart.
void CRender::drawCP90Marker(double cp, double cp90, const QzanColor &color)
{
    if (!m_drawingGroup)
        return;
    m_partGroup = m_drawingGroup->createNamedGroup(QStringLiteral("CPWorstCase"));
    translatePartGroup(cp90, 0);
    noteMarker(cp90);
    m_partGroup->setStroke(color);
    m_partGroup->setStrokeDasharray(QzanDashArray{3});
    double size = 0;
    double half = 0;
    markerSize(size, half);
    addOutlineCircle(0, 0, size, color);
    m_partGroup->getChildren().back()->setFill(none());
    addOutlineCircle(0, 0, half, color);
    m_partGroup->getChildren().back()->setFill(none());
    const double d = std::abs(cp - cp90);
    // Measured from the group's origin at cp90 and signed towards cp. With cp at 500 and cp90 at
    // 460 the lines run from 0 to +40; with the positions swapped they run to -40.
    const double xEnd = cp > cp90 ? toDrawingX(d) : toDrawingX(-d);
    // One line at half the marker's size above the axis and one as far below it.
    m_partGroup->createLineBetween(0, toDrawingY(-size / 2), xEnd, toDrawingY(-size / 2));
    m_partGroup->createLineBetween(0, toDrawingY(size / 2), xEnd, toDrawingY(size / 2));
}

void CRender::drawCGIfEnabled()
{
    if (viewItems() & CRenderOptions::CGMarker)
        drawCGMarker(m_cgX);
}

// The quartered circle: the upper-left and lower-right quarters filled.
void CRender::drawCGMarker(double x)
{
    if (!m_drawingGroup)
        return;
    m_partGroup = m_drawingGroup->createNamedGroup(QStringLiteral("CG"));
    translatePartGroup(x, 0);
    noteMarker(x);
    double size = 0;
    double half = 0;
    markerSize(size, half);
    const double r = half;
    // The fill belongs to the path, so the filled pair of quarters and the open pair each need a
    // path of their own.
    newPartPath()->setFill(m_options.rgbDrawing);
    pathMoveTo(0, 0);
    pathLineTo(-r, 0);
    pathArcTo(r, r, false, true, 0, -r);
    pathClose();
    // Closing a subpath returns the pen to its start at the centre, so the second quarter can
    // begin with a line and needs no move.
    pathLineTo(r, 0);
    pathArcTo(r, r, false, true, 0, r);
    pathClose();
    newPartPath()->setFill(none());
    pathMoveTo(0, 0);
    pathLineTo(0, r);
    pathArcTo(r, r, false, true, -r, 0);
    pathClose();
    pathLineTo(0, -r);
    pathArcTo(r, r, false, true, r, 0);
    pathClose();
}

// --- Grids

void CRender::drawGuideGrid()
{
    // Each view has its own grid setting, and only type 1 is drawn here.
    const bool shown = m_baseView ? m_rocket->showGridTypeBase() == 1 : m_rocket->showGridTypeSide() == 1;
    const double g = m_rocket->gridSpacing();
    if (!shown || !(g > 0) || !m_drawingGroup)
        return;
    // One step more than fits, so the outermost line lies beyond the edge. A half height of 45
    // with spacing 10 gives n = 5, lines up to 50 on both sides, and 11 horizontals with the axis.
    const double n = std::floor(m_halfHeight / g) + 1;
    const double m = std::floor(m_drawingWidth / (2 * g)) + 1;
    // The base view is symmetric about 0, with m lines on each side and one in the middle. The
    // side view counts from 0: a width of 120 with spacing 10 gives 13 lines.
    const double verticals = m_baseView ? 2 * m + 1 : std::floor(m_drawingWidth / g) + 1;
    // Checked while the counts are still doubles and before any group is created, so a tiny
    // spacing neither overruns the int loop counters nor leaves an empty group behind.
    if (2 * n + 1 > kMaxGridLines || verticals > kMaxGridLines)
        return;

    m_partGroup = m_drawingGroup->createNamedGroup(QStringLiteral("guideGrid"));
    m_partGroup->setFill(none());
    m_partGroup->setStroke(m_rocket->gridColor());
    m_partGroup->getStrokeWidth().setValueSet(false);
    QzanRangedNumber opacity;
    opacity.setValue(m_rocket->gridOpacity());
    m_partGroup->setOpacity(opacity);
    // All grid lines go into this single path as separate segments.
    newPartPath();

    const double top = n * g;
    const double left = m_baseView ? -m * g : 0;
    const double right = m_baseView ? m * g : m_drawingWidth;
    // Runs from the outer edge inwards and stops before 0; the axis line is drawn once, on its
    // own, and the loop below mirrors this one.
    for (int i = 0; i < n; ++i)
        pathSegment(left, top - i * g, right, top - i * g);
    pathSegment(left, 0, right, 0);
    for (int i = 0; i < n; ++i)
        pathSegment(left, -top + i * g, right, -top + i * g);
    if (m_baseView) {
        for (int i = 0; i < m; ++i)
            pathSegment(-m * g + i * g, top, -m * g + i * g, -top);
        pathSegment(0, top, 0, -top);
        for (int i = 0; i < m; ++i)
            pathSegment(m * g - i * g, top, m * g - i * g, -top);
    } else {
        for (int i = 0; i < verticals; ++i)
            pathSegment(i * g, top, i * g, -top);
    }
}

// Plots the CP for each angle in the table as a short radial tick, against a circle whose radius
// stands for the CG. Ticks that end outside the circle are stable.
void CRender::drawStabilityGraph()
{
    const int n = stagesToDraw();
    // The tables have to be computed before the one for n stages is fetched.
    m_rocket->computeFullCPTables();
    const CRocketCPData *table = m_rocket->fullCPData(n);
    if (!table || !m_drawingGroup)
        return;
    double cpMax = 0;
    // The maximum starts from the first entry rather than from 0, so a table of negative values
    // keeps its own maximum.
    for (int i = 0; i < table->count(); ++i)
        cpMax = i == 0 ? table->xnAt(i) : std::max(cpMax, table->xnAt(i));
    const double cg = m_rocket->calculatedCG(n);
    const double R = m_diameterExtent / 2;
    const double largest = std::max(cpMax, cg);
    // Scales the larger of CG and highest CP to the full radius. With CP 500, CG 400 and an extent
    // of 100, R is 50 and k is 0.1, so the CG circle has radius 40. If neither is above 0,
    // everything collapses to the centre.
    const double k = largest > 0 ? R / largest : 0;
    QzanRangedNumber gridOpacity;
    gridOpacity.setValue(m_options.sGraphGridOpacity);

    // The grid is created first, so the CG circle and the ticks are painted over it.
    if (viewItems() & CRenderOptions::StabilityGraphGrid)
        drawStabilityGrid(R * kSpokeShare, gridOpacity);

    m_partGroup = m_drawingGroup->createNamedGroup(QStringLiteral("CGReference"));
    m_partGroup->setStroke(m_options.rgbDrawing);
    m_partGroup->setOpacity(gridOpacity);
    addOutlineCircle(0, 0, 2 * cg * k, m_options.rgbSGraphCG);

    m_partGroup = m_drawingGroup->createNamedGroup(QStringLiteral("StabilityPlot"));
    QzanRangedNumber plotOpacity;
    plotOpacity.setValue(m_options.sGraphOpacity);
    m_partGroup->setOpacity(plotOpacity);
    m_currentPath = nullptr;
    bool wasStable = false;
    for (int i = 0; i < table->count(); ++i) {
        const double c = table->xnAt(i);
        // Takes a quarter turn off the table's angle; the grid labels place 0 degrees at (0,
        // -radius).
        const double angle = table->angleAt(i) - M_PI / 2;
        const bool stable = c > cg;
        // A new path starts only where the verdict changes, so neighbouring ticks of one colour
        // share a path. The first pass always creates one, since there is nothing to append to
        // yet. A CP exactly at the CG counts as unstable.
        if (i == 0 || stable != wasStable)
            newPartPath()->setStroke(stable ? m_options.rgbSGraphXNStable : m_options.rgbSGraphXNUnstable);
        wasStable = stable;
        // In the example with CG 400 and k = 0.1, a CP of 500 gives a tick from radius 46 to 50.
        const QPointF inner = polarPoint(c - kTickShare * cg, angle) * k;
        const QPointF outer = polarPoint(c, angle) * k;
        pathMoveTo(inner.x(), inner.y());
        pathLineTo(outer.x(), outer.y());
    }
}

void CRender::drawStabilityGrid(double radius, const QzanRangedNumber &opacity)
{
    m_partGroup = m_drawingGroup->createNamedGroup(QStringLiteral("stabilityGrid"));
    m_partGroup->setFill(none());
    m_partGroup->setStroke(m_options.rgbSGraphGrid);
    m_partGroup->setOpacity(opacity);
    newPartPath()->setStroke(m_options.rgbSGraphGrid);
    const double delta = m_options.sGraphDeltaAngle;
    if (delta > 0 && kFullTurn / delta <= kMaxSpokes) {
        // Each angle is computed from the index, so rounding does not build up. A step of 0.5
        // radians gives 13 spokes, the last at 6.0.
        for (int i = 0; i * delta < kFullTurn; ++i) {
            const QPointF end = polarPoint(radius, i * delta);
            pathSegment(0, 0, end.x(), end.y());
        }
    }

    m_partGroup = m_drawingGroup->createNamedGroup(QStringLiteral("gridLabels"));
    m_partGroup->setFont(m_options.dimensionTextFont);
    m_partGroup->setFontSize(toDrawingLength(m_rocket->baseDimensionHeight()));
    m_partGroup->setFontFamily(QStringLiteral("helvetica"));
    m_partGroup->setFill(m_options.rgbSGraphGrid);
    m_partGroup->setStroke(m_options.rgbSGraphGrid);
    m_partGroup->setOpacity(opacity);
    struct Label
    {
        const char *text;
        double x;
        double y;
        int anchor;
    };
    // The anchors make the side labels grow outwards: the right one starts at its point, the left
    // one ends there, and the top and bottom ones are centred.
    const Label labels[] = {
        {QT_TR_NOOP("0 Deg."), 0, -radius, 1},
        {QT_TR_NOOP("90 Deg."), radius, 0, 0},
        {QT_TR_NOOP("180 Deg."), 0, radius, 1},
        {QT_TR_NOOP("270 Deg."), -radius, 0, 2},
    };
    // The anchor is the span's; its one-span text element carries it too, for players that take
    // it from the text element only.
    const double fontSize = toDrawingLength(m_rocket->baseDimensionHeight());
    QFont font;
    m_options.dimensionTextFont.toQFont(font);
    font.setFamily(QStringLiteral("helvetica"));
    // Qt accepts only pixel sizes above 0, so a very small drawing is still measured with a size
    // of 1.
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    const QFontMetricsF metrics(font);
    QRectF labelBox;
    for (const Label &label : labels) {
        // Setting a fresh current text makes addTextSpan append to it instead of to the previous
        // label.
        m_currentText = m_partGroup->createText();
        m_currentText->setTextAnchor(label.anchor);
        const QString text = tr(label.text);
        addTextSpan(label.x, label.y, text);
        static_cast<QzanTspan *>(m_currentText->getChildren().back().get())->setTextAnchor(label.anchor);
        double x = 0;
        double y = 0;
        toDrawingPoint(label.x, label.y, x, y);
        const double width = metrics.horizontalAdvance(text);
        // The box starts left of the anchor by the share the anchor gives: a centred text 40 wide
        // begins 20 before its point.
        const double left = x + toDrawingLength(LeftMarginMm) - width * kAnchorShare[label.anchor];
        labelBox |= QRectF(left, y - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    }
    // Without this, the next addTextSpan would continue the last label.
    m_currentText = nullptr;
    // The labels lie inside the drawing, half a line from its edges.
    widenViewBox(labelBox, fontSize / 2);
}
