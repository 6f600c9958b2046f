/*
 * Draws a tree of SVG elements with a QPainter and prints one over as many pages as it needs. A
 * paint from the top starts the work count and the style cache, then walks the tree, choosing a
 * routine by element kind. Entering an element may push a state, whose matrix the painter then
 * takes, and leaving it restores the one before. Work is counted before it is drawn, and a refusal
 * stops the rest. Text is walked twice, first to measure and then to draw. Printing paints the
 * whole tree once for each tile, with the root's transform shifted to that tile.
 */
#include "svg/QzanPainterPlayer.h"

#include "foundation/QzanErrors.h"
#include "foundation/ShownText.h"
#include "svg/QzanCircle.h"
#include "svg/QzanEllipse.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanLine.h"
#include "svg/QzanLinearGradient.h"
#include "svg/QzanMarker.h"
#include "svg/QzanPath.h"
#include "svg/QzanPathGeometry.h"
#include "svg/QzanPolygon.h"
#include "svg/QzanPolyline.h"
#include "svg/QzanRect.h"
#include "svg/QzanStop.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvgMember.h"
#include "svg/QzanText.h"
#include "svg/QzanTextPath.h"
#include "svg/QzanTref.h"
#include "svg/QzanTspan.h"
#include "svg/QzanUse.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

namespace ElementKind = QzanSvgElementKind;
using QzanPathGeometry::roundToInt;

// Shared by all players and read when a painter is set, so a change does not reach a painter
// already in use.
bool s_antialiasing = false;

// Alpha of an opacity found, else opaque. A parsed opacity keeps its text's value, so it is held
// in 0..1 here (NaN as 0).
int alphaOf(bool found, const QzanRangedNumber &opacity)
{
    if (!found)
        return 255;
    const double value = std::isnan(opacity.value()) ? 0 : std::clamp(opacity.value(), 0.0, 1.0);
    // The added half rounds instead of cutting off: 0.5 gives 127.5, then 128.
    return int(value * 255 + 0.5);
}

QColor colorOf(const QzanColor &color, int alpha)
{
    int red = 0, green = 0, blue = 0;
    color.getRgb(red, green, blue);
    return QColor(red, green, blue, alpha);
}

// A stop offset or a bounding-box fraction: "50%" is a half, a plain number is the fraction itself.
double fractionOf(const QzanCoordinate &value)
{
    return value.unit() == QzanCoordinate::UnitPercent ? value.doubleValue() / 100 : value.doubleValue();
}

// Each point is rounded on its own in user units, before the world matrix applies; order, count
// and repeated points stay as they are.
QPolygon roundedPolygon(const Qzan2DPointArray &points)
{
    QPolygon polygon;
    for (const Qzan2DPoint &p : points.points())
        polygon.append(QPoint(roundToInt(p.x()), roundToInt(p.y())));
    return polygon;
}

// The length of the lines through the points, back to the first when closed.
double lengthOf(const QPoint *points, int count, bool closed)
{
    // Fewer than two points give 0. The differences are taken as doubles, so coordinates at both
    // ends of the int range do not overflow.
    double length = 0;
    for (int i = 1; i < count; ++i)
        length += std::hypot(double(points[i].x()) - points[i - 1].x(), double(points[i].y()) - points[i - 1].y());
    // With two points the way back would only retrace the one line, so it is not added.
    if (closed && count > 2)
        length += std::hypot(double(points[0].x()) - points[count - 1].x(), double(points[0].y()) - points[count - 1].y());
    return length;
}

// The smallest box holding the points; none for none.
QRectF boxOf(const QPoint *points, int count)
{
    if (count <= 0)
        return QRectF();
    QPoint least = points[0];
    QPoint most = points[0];
    for (int i = 1; i < count; ++i) {
        least = QPoint(std::min(least.x(), points[i].x()), std::min(least.y(), points[i].y()));
        most = QPoint(std::max(most.x(), points[i].x()), std::max(most.y(), points[i].y()));
    }
    // As a QRectF the width is most less least: points at 2 and 7 give 5, where a QRect built from
    // the same corners would give 6. A single point gives a box of no size.
    return QRectF(least, most);
}

// The outline of a box: an ellipse in it is no longer.
double outlineOf(const QRectF &box)
{
    // For a circle 10 across this gives 40, against a true outline of about 31.4, so the count
    // errs upwards.
    return 2 * (box.width() + box.height());
}

// The pixels of a box of the device that lie on it; no number where the box is none.
double coveredPixels(const QRectF &box, double deviceWidth, double deviceHeight)
{
    // Without this test a NaN edge would fail the comparison at the end and count as 0 pixels.
    // Returned as NaN, it makes countArea charge the whole device.
    if (std::isnan(box.left()) || std::isnan(box.top()) || std::isnan(box.right()) || std::isnan(box.bottom()))
        return std::nan("");
    // The box is cut to the device: from -10 to 30 on a device 20 wide leaves 20 - 0 = 20. A box
    // wholly outside leaves a negative side, and so 0.
    const double width = std::min(box.right(), deviceWidth) - std::max(box.left(), 0.0);
    const double height = std::min(box.bottom(), deviceHeight) - std::max(box.top(), 0.0);
    return width > 0 && height > 0 ? width * height : 0;
}

// QFont weights of the font-weight keywords that name a weight.
struct FontWeight
{
    // The value of the keyword attribute, as enumValue() returns it.
    int32_t keyword;
    int weight;
};
// Weights are on QFont's scale, where 50 is normal and 75 bold. Keywords 2 and 3 are left out
// because they depend on the current weight; fontWeight handles them before it searches here.
constexpr FontWeight kFontWeights[] = {
    {0, 50},  // normal
    {1, 75},  // bold
    {4, 25},  // 100
    {5, 25},  // 200
    {6, 50},  // 300
    {7, 50},  // 400
    {8, 63},  // 500
    {9, 63},  // 600
    {10, 75}, // 700
    {11, 75}, // 800
    {12, 87}, // 900
};
constexpr int32_t kBolder = 2;
constexpr int32_t kLighter = 3;
// The steps of bolder, in order; lighter walks them back.
constexpr int kWeightSteps[] = {25, 50, 63, 75, 87};

// Moves a weight along kWeightSteps: 50 goes to 63 with a step of 1 and to 25 with -1. A weight
// that is not in the table, or a step onto the table's end, returns the weight unchanged.
int steppedWeight(int weight, int step)
{
    const int *begin = std::begin(kWeightSteps);
    const int *end = std::end(kWeightSteps);
    const int *found = std::find(begin, end, weight);
    if (found == end)
        return weight;
    const int *target = found + step;
    if (target < begin || target >= end)
        return weight;
    return *target;
}

int fontWeight(int32_t keyword, int current)
{
    // The heaviest weight has no step above it and is returned as it is.
    if (keyword == kBolder)
        return current == 87 ? current : steppedWeight(current, 1);
    // The lightest weight is returned here, before steppedWeight would form a pointer in front of
    // its table.
    if (keyword == kLighter)
        return current == 25 ? current : steppedWeight(current, -1);
    for (const FontWeight &entry : kFontWeights) {
        if (entry.keyword == keyword)
            return entry.weight;
    }
    // A keyword that is in neither group leaves the weight as it was.
    return current;
}

// Gives the keyword attribute under its common base type, so callers can read enumValue() whatever
// the keyword set. The callers here use the result without a null test, so the name must be one
// the element declares.
const QzanKeywordAttribute *keywordOf(const QzanSvgBase &element, const char *name)
{
    return QzanSvgMember::find<QzanKeywordAttribute>(element, name);
}

} // namespace

QzanPainterPlayer::QzanPainterPlayer() : m_markColor(QStringLiteral("black"))
{
}

// Delegates first, so every member is constructed before setPainter starts to use them.
QzanPainterPlayer::QzanPainterPlayer(QPainter *painter) : QzanPainterPlayer()
{
    setPainter(painter);
}

QzanPainterPlayer::~QzanPainterPlayer()
{
    endPrint();
}

void QzanPainterPlayer::setAntialiasing(bool on)
{
    s_antialiasing = on;
}

bool QzanPainterPlayer::antialiasing()
{
    return s_antialiasing;
}

void QzanPainterPlayer::setPainter(QPainter *painter)
{
    m_painter = painter;
    // Null just detaches the painter; the resolution and size of the last device stay in force.
    if (!painter)
        return;
    const QPaintDevice *device = painter->device();
    // The last value is the line height of the font the painter has now, so a caller that wants
    // another font must set it beforehand.
    setDevice(device->logicalDpiX(), device->logicalDpiY(), device->width(), device->height(),
              painter->fontMetrics().height());
    // Elements are placed through the world matrix. drawRun turns it off for a moment and relies
    // on it being on otherwise.
    painter->setWorldMatrixEnabled(true);
    painter->setRenderHint(QPainter::Antialiasing, s_antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing, s_antialiasing);
}

// ---- States -------------------------------------------------------------------------------------

bool QzanPainterPlayer::enterElement(QzanSvgBase &element)
{
    // The base class works out the new state first, since its matrix is what both the element and
    // the painter are given below.
    const bool pushed = QzanPlayerBase::enterElement(element);
    if (const QzanPlayerState *state = currentState())
        element.setRuntimeMatrix(state->matrix);
    // The state's matrix replaces the painter's and is not multiplied into it, so it must already
    // hold the transforms of the enclosing elements.
    if (pushed && m_painter) {
        m_painter->setWorldTransform(currentState()->matrix);
        m_painter->setWorldMatrixEnabled(true);
    }
    return pushed;
}

bool QzanPainterPlayer::enterMarker(const QzanMarker &marker, const QPoint &from, const QPoint &to,
                                    const QPoint *third, const QPoint &at)
{
    // One marker can be drawn at many vertices, each with a matrix of its own, so here the matrix
    // goes to the painter and is not noted on the element as enterElement does.
    const bool pushed = QzanPlayerBase::enterMarker(marker, from, to, third, at);
    if (pushed && m_painter)
        m_painter->setWorldTransform(currentState()->matrix);
    return pushed;
}

bool QzanPainterPlayer::leaveElement(bool pushed)
{
    // The argument must be what the matching enter call returned. Once the outermost state is
    // popped there is none to restore, and the painter keeps its last matrix.
    const bool popped = QzanPlayerBase::leaveElement(pushed);
    if (popped && m_painter && currentState())
        m_painter->setWorldTransform(currentState()->matrix);
    return popped;
}

// ---- The walk -----------------------------------------------------------------------------------

int32_t QzanPainterPlayer::paintElement(QzanSvgBase *element, const QzanPaintBound &bound)
{
    if (!element)
        return QzanResult::NullPointer;
    if (!m_painter)
        return QzanResult::NullPainter;
    // A paint from the top registers its references afresh: nothing of an earlier tree is kept.
    if (currentState() || currentTextState())
        return paintNode(*element);
    // Reached when neither an element nor a text is open. A call from within a running paint has
    // already returned above, and goes on with the same work count and kept styles.
    forgetReferences();
    // Also clears the refusal of the paint before, which would otherwise stop this one at its
    // first element.
    m_work.start(bound, deviceWidth(), deviceHeight());
    m_stylesResolved = 0;
    keepCascade(true);
    const int32_t result = paintNode(*element);
    // Kept styles hold for one paint, since the tree may change before the next.
    keepCascade(false);
    // A refusal inside a marker or a text shows in no result of its own.
    return m_work.isRefused() ? int32_t(QzanResult::OutOfRange) : result;
}

int32_t QzanPainterPlayer::paintNode(QzanSvgBase &element)
{
    // Every visit counts, also of a group, of a definition or of the target of a use drawn again.
    // After a refusal each further node returns here at once, which unwinds the walk.
    if (!m_work.countElement())
        return QzanResult::OutOfRange;
    switch (element.elementKind()) {
    case ElementKind::Svg:
    case ElementKind::Group: {
        // The flag must reach leaveElement whatever the children return, or states and matrices
        // would no longer pair up.
        const bool pushed = enterElement(element);
        const int32_t result = paintChildren(element);
        leaveElement(pushed);
        return result;
    }
    // Definitions are registered for later references, and nothing under them is drawn at this
    // place.
    case ElementKind::Defs:
        registerDefs(&element);
        return QzanResult::Ok;
    case ElementKind::Marker:
        return registerMarker(&element);
    case ElementKind::Circle:
    case ElementKind::Ellipse:
    case ElementKind::Line:
    case ElementKind::Polyline:
    case ElementKind::Polygon:
    case ElementKind::Rect:
        return paintShape(element);
    case ElementKind::Image:
        return paintImage(element);
    case ElementKind::Path:
        // The kind is a stored number, so the cast confirms the class. An element whose class does
        // not fit is passed over with Ok, and its siblings are still drawn.
        if (auto *path = dynamic_cast<QzanPath *>(&element))
            return paintPath(*path);
        return QzanResult::Ok;
    case ElementKind::Text:
        if (auto *text = dynamic_cast<QzanText *>(&element))
            return paintText(*text);
        return QzanResult::Ok;
    case ElementKind::TextPath:
        if (auto *textPath = dynamic_cast<QzanTextPath *>(&element))
            return paintTextPath(*textPath);
        return QzanResult::Ok;
    case ElementKind::Tref:
    case ElementKind::Tspan:
        return paintSpan(element);
    case ElementKind::Use:
        if (auto *use = dynamic_cast<QzanUse *>(&element))
            return paintUse(*use);
        return QzanResult::Ok;
    // Kinds without a case, such as a linear gradient, draw nothing where they stand. They must
    // return Ok, because paintChildren stops at any other result.
    default:
        return QzanResult::Ok;
    }
}

int32_t QzanPainterPlayer::paintChildren(QzanSvgBase &element)
{
    // Children are painted in document order, so later ones cover earlier ones. The first result
    // other than Ok ends the loop and is passed up; no children give Ok.
    int32_t result = QzanResult::Ok;
    for (const auto &child : element.getChildren()) {
        result = paintNode(*child);
        if (result != QzanResult::Ok)
            break;
    }
    return result;
}

// ---- Shapes -------------------------------------------------------------------------------------

int32_t QzanPainterPlayer::paintShape(QzanSvgBase &element)
{
    // drawShape counts and draws with whatever pen and brush the painter holds, so they must be
    // set before it runs.
    applyStyle(element);
    const bool pushed = enterElement(element);
    const int32_t result = drawShape(element);
    leaveElement(pushed);
    return result;
}

// Each shape is counted before it is drawn: what its box, outline and brush paint.
int32_t QzanPainterPlayer::drawShape(QzanSvgBase &element)
{
    constexpr int32_t refused = QzanResult::OutOfRange;
    if (auto *circle = dynamic_cast<const QzanCircle *>(&element)) {
        const double cx = toUserX(circle->getCx());
        const double cy = toUserY(circle->getCy());
        const double r = toUserLength(circle->getR());
        // The box runs from the centre less the radius and is two radii wide: a centre of 50 and a
        // radius of 10 give 40 to 60 before rounding.
        const QRect box = QzanPathGeometry::roundedBox(cx - r, cy - r, 2 * r, 2 * r);
        if (!countShape(box, outlineOf(box), true))
            return refused;
        m_painter->drawEllipse(box);
    } else if (auto *ellipse = dynamic_cast<const QzanEllipse *>(&element)) {
        const double cx = toUserX(ellipse->getCx());
        const double cy = toUserY(ellipse->getCy());
        const double rx = toUserLength(ellipse->getRx());
        const double ry = toUserY(ellipse->getRy());
        const QRect box = QzanPathGeometry::roundedBox(cx - rx, cy - ry, 2 * rx, 2 * ry);
        if (!countShape(box, outlineOf(box), true))
            return refused;
        m_painter->drawEllipse(box);
    } else if (auto *line = dynamic_cast<const QzanLine *>(&element)) {
        const QPoint from(roundToInt(toUserX(line->getX1())), roundToInt(toUserY(line->getY1())));
        const QPoint to(roundToInt(toUserX(line->getX2())), roundToInt(toUserY(line->getY2())));
        // A line drawn to the left or upwards makes a box of negative size. Normalizing it puts
        // the edges in order, as the count needs. A line has no inside, hence false.
        if (!countShape(QRectF(from, to).normalized(), std::hypot(double(to.x()) - from.x(), double(to.y()) - from.y()),
                        false))
            return refused;
        m_painter->drawLine(from, to);
    } else if (auto *polygon = dynamic_cast<const QzanPolygon *>(&element)) {
        // A closed outline, filled with the brush and outlined with the pen.
        const QPolygon points = roundedPolygon(polygon->getPoints());
        // The closing edge is part of the length, since drawPolygon draws it.
        if (!countShape(boxOf(points.constData(), points.size()), lengthOf(points.constData(), points.size(), true), true))
            return refused;
        m_painter->drawPolygon(points);
    } else if (auto *polyline = dynamic_cast<const QzanPolyline *>(&element)) {
        const QPolygon points = roundedPolygon(polyline->getPoints());
        // The outline stays open and is counted without a fill, as drawPolyline uses the pen
        // alone.
        if (!countShape(boxOf(points.constData(), points.size()), lengthOf(points.constData(), points.size(), false),
                        false))
            return refused;
        m_painter->drawPolyline(points);
    } else if (auto *rect = dynamic_cast<const QzanRect *>(&element)) {
        const double x = toUserX(rect->getX());
        const double y = toUserY(rect->getY());
        const double width = toUserLength(rect->getWidth());
        const double height = toUserY(rect->getHeight());
        // Besides skipping an empty rect, this keeps the divisions by width and height below away
        // from zero.
        if (width > 0 && height > 0) {
            const QRect box = QzanPathGeometry::roundedBox(x, y, width, height);
            if (!countShape(box, outlineOf(box), true))
                return refused;
            // A new rect holds rx and ry of 0: a radius of 0 counts as not given, and takes the other.
            const double rx = rect->getRx().hasValue() ? toUserLength(rect->getRx()) : 0;
            const double ry = rect->getRy().hasValue() ? toUserY(rect->getRy()) : 0;
            if (rx > 0 || ry > 0) {
                // With Qt::RelativeSize a radius is a percentage of half the side. On a width of
                // 100, an rx of 10 gives 10 * 200 / 100 = 20, and 20 percent of 50 is 10 again.
                // With no ry, a height of 40 gives 50 percent of 20, also 10.
                m_painter->drawRoundedRect(box, roundToInt((rx > 0 ? rx : ry) * 200 / width),
                                           roundToInt((ry > 0 ? ry : rx) * 200 / height), Qt::RelativeSize);
            } else {
                m_painter->drawRect(box);
            }
        }
    }
    return QzanResult::Ok;
}

int32_t QzanPainterPlayer::paintImage(QzanSvgBase &element)
{
    const bool pushed = enterElement(element);
    auto *image = dynamic_cast<QzanImage *>(&element);
    // An image that is not loaded draws nothing and still returns Ok, so the rest of the drawing
    // goes on.
    if (image && image->isLoaded()) {
        const double x = image->getX().hasValue() ? toUserX(image->getX()) : 0;
        const double y = image->getY().hasValue() ? toUserY(image->getY()) : 0;
        const QPoint at(roundToInt(x), roundToInt(y));
        // The picture is drawn at its own size, one picture pixel to a user unit, and scaled by
        // the world matrix; the mapped box is therefore what it covers.
        if (!countCovered(m_painter->worldTransform().mapRect(QRectF(QRect(at, image->picture().size()))))) {
            leaveElement(pushed);
            return QzanResult::OutOfRange;
        }
        m_painter->drawPixmap(at, image->picture());
        // This must follow the draw call, which still reads the picture.
        if (!m_keepsPictures)
            image->dropPicture();
    }
    leaveElement(pushed);
    return QzanResult::Ok;
}

// ---- Paths and markers --------------------------------------------------------------------------

int32_t QzanPainterPlayer::paintPath(QzanPath &path)
{
    const bool pushed = enterElement(path);
    QzanPathPoints &cache = path.cachedPoints();
    // The points are stored on the path itself, where paintMarkers finds them again, and are
    // rebuilt at each paint.
    cache.clear();
    applyStyle(path);
    pathToPolygons(path, cache);
    const QPoint *points = cache.points.constData();
    // The pointer above was taken after pathToPolygons filled the vector. Nothing may change the
    // vector until the polylines are drawn, as that could move its data.
    if (!countPath(cache)) {
        leaveElement(pushed);
        return QzanResult::OutOfRange;
    }
    if (m_painter->brush().style() != Qt::NoBrush) {
        // Each subpath is a polygon of its own, so rings keep their holes and no edge joins them.
        QPainterPath outline;
        outline.setFillRule(Qt::OddEvenFill);
        int previous = 0;
        // Each entry is used as the end of the subpath before it, so the last entry must be the
        // end of the points. Entries 4 and 9 give points 0 to 3 and 4 to 8; a leading 0 gives an
        // empty stretch, which is skipped.
        for (int start : cache.subpathStarts) {
            if (start - previous > 1) {
                outline.addPolygon(QPolygonF(QPolygon(QVector<QPoint>(points + previous, points + start))));
                outline.closeSubpath();
            }
            previous = start;
        }
        // The outlines were closed for the fill alone. The pen draws each subpath as a polyline
        // below, so an open subpath stays open.
        m_painter->fillPath(outline, m_painter->brush());
    }
    int previous = 0;
    for (int start : cache.subpathStarts) {
        if (start > previous)
            m_painter->drawPolyline(points + previous, start - previous);
        previous = start;
    }
    // A path inside a marker gets no markers, which ends the nesting there. Two points are the
    // least that paintMarkers can take a direction from.
    if (!isPaintingMarker() && cache.count >= 2)
        paintMarkers(path);
    leaveElement(pushed);
    return QzanResult::Ok;
}

// A path's subpaths as one shape: the box of all their points, the length of all their lines.
bool QzanPainterPlayer::countPath(const QzanPathPoints &cache)
{
    const QPoint *points = cache.points.constData();
    // The count is held to the vector's real size and each end below to the count, so neither
    // lengthOf nor boxOf reads past the points.
    const int count = std::min(cache.count, int(cache.points.size()));
    double length = 0;
    int previous = 0;
    for (int start : cache.subpathStarts) {
        const int end = std::min(start, count);
        if (end > previous)
            length += lengthOf(points + previous, end - previous, false);
        // An entry lower than one before it does not move the position back, so no stretch is
        // counted twice.
        previous = std::max(previous, end);
    }
    // A path without points adds nothing to the work and passes.
    return count == 0 || countShape(boxOf(points, count), length, true);
}

void QzanPainterPlayer::paintMarkers(const QzanPath &path)
{
    const QzanPathPoints &cache = path.cachedPoints();
    const QVector<QPoint> &points = cache.points;
    const int count = cache.count;
    // Marker content resolves stroke widths of its own; every marker scales with the path's.
    const QzanLength pathStrokeWidth = strokeWidth();
    // While this is set, paintPath leaves out markers. They therefore do not nest, and a plain
    // clear at the end is enough.
    setFlags(PaintingMarker);
    QString reference;
    // The order is end, middle, start, so where markers overlap the start marker lies on top.
    if (resolveMarkerEnd(path, reference)) {
        setStrokeWidth(pathStrokeWidth);
        // The direction is that of the last line, from the last point but one to the last; the
        // marker sits on the last.
        paintMarker(findMarker(reference), points[count - 2], points[count - 1], nullptr, points[count - 1]);
    }
    if (resolveMarkerMid(path, reference)) {
        QzanMarker *marker = findMarker(reference);
        // The first and last vertex are left to the start and end markers: of four vertices, j
        // visits 1 and 2.
        for (int j = 1; j + 1 < cache.vertexIndices.size(); ++j) {
            const int vertex = cache.vertexIndices[j];
            // A middle marker needs a point before it, and an index outside the points is skipped.
            if (vertex < 1 || vertex >= count)
                continue;
            setStrokeWidth(pathStrokeWidth);
            // The entries are places in the point list, so the neighbours are the points next to
            // the vertex there. The following point is handed on too, or null when the vertex is
            // the last point.
            paintMarker(marker, points[vertex - 1], points[vertex], vertex + 1 < count ? &points[vertex + 1] : nullptr,
                        points[vertex]);
        }
    }
    if (resolveMarkerStart(path, reference)) {
        setStrokeWidth(pathStrokeWidth);
        paintMarker(findMarker(reference), points[0], points[1], nullptr, points[0]);
    }
    clearFlags(PaintingMarker);
}

void QzanPainterPlayer::paintMarker(QzanMarker *marker, const QPoint &from, const QPoint &to, const QPoint *third,
                                    const QPoint &at)
{
    // The reference may name no known marker; nothing is drawn then.
    if (!marker)
        return;
    const bool pushed = enterMarker(*marker, from, to, third, at);
    // The marker's own style is set first, and its children then replace it as they resolve
    // theirs.
    applyStyle(*marker);
    paintChildren(*marker);
    leaveElement(pushed);
}

// ---- Use ----------------------------------------------------------------------------------------

// The target is drawn as a child of the use: it inherits from the use and takes its class while it is
// painted; afterwards its own parent and class are back.
int32_t QzanPainterPlayer::paintUse(QzanUse &use)
{
    QzanSvgBase *target = findUseTarget(use);
    // A use met again while its target is being painted would go round without end, for example
    // when two groups each hold a use of the other.
    if (!target || m_activeUses.contains(&use))
        return QzanResult::Ok;
    // A target that is this use or one of its ancestors would contain its own drawing, so it is
    // passed over. The search has to come before the target is given its new parent.
    for (const QzanSvgBase *node = &use; node; node = node->getParent()) {
        if (node == target)
            return QzanResult::Ok;
    }
    const bool pushed = enterElement(use);
    // Parent and class are saved here and put back after the paint. No return may come in between,
    // or the target would stay attached to the use.
    QzanSvgBase *const parent = target->getParent();
    const QString targetClass = target->getClass();
    target->setParent(&use);
    // A use without a class leaves the target's own class in force.
    if (!use.getClass().isEmpty())
        target->setClass(use.getClass());
    m_activeUses.insert(&use);
    // Under this use the target inherits otherwise than under another: what was kept does not hold.
    keepCascade(keepsCascade());
    const int32_t result = paintNode(*target);
    m_activeUses.remove(&use);
    target->setClass(targetClass);
    target->setParent(parent);
    // Nor does what was taken under this use hold for the target in its own place.
    keepCascade(keepsCascade());
    leaveElement(pushed);
    return result;
}

// ---- Style --------------------------------------------------------------------------------------

void QzanPainterPlayer::applyStyle(const QzanSvgBase &element)
{
    const int32_t kind = element.elementKind();
    const bool text = kind == ElementKind::Text || kind == ElementKind::Tspan || kind == ElementKind::Tref;
    // Text is kept out of the shared styles: it also needs a font and a pen in the fill colour,
    // which those entries do not hold.
    if (!text && takesParentStyle(element)) {
        applyParentStyle(element);
        return;
    }
    ++m_stylesResolved;
    applyStroke(element);
    applyFill(element);
    if (text) {
        // Text is drawn in the fill colour.
        QPen pen = m_painter->pen();
        // applyFill must have run by now, as the colour is read from the brush it set.
        // applyStroke's colour is overwritten on purpose.
        pen.setColor(m_painter->brush().color());
        m_painter->setPen(pen);
        applyFont(element);
    }
}

bool QzanPainterPlayer::takesParentStyle(const QzanSvgBase &element) const
{
    // Children that set no paint style of their own inherit the same values, so the parent can
    // stand as the key to one shared result. Without a parent there is no key.
    return keepsCascade() && element.getParent() && !element.setsPaintStyle();
}

void QzanPainterPlayer::applyParentStyle(const QzanSvgBase &element)
{
    // A new generation, such as one begun around a use, makes the kept styles stale. They are
    // dropped here, at the first lookup after it.
    if (m_parentStylesGeneration != cascadeGeneration()) {
        m_parentStyles.clear();
        m_parentStylesGeneration = cascadeGeneration();
    }
    const auto kept = m_parentStyles.constFind(element.getParent());
    // The style override in force is part of the match. If it differs, the style is resolved again
    // and the new entry replaces the old one for this parent.
    if (kept != m_parentStyles.constEnd() && kept->styleOverride == styleOverride()) {
        m_painter->setPen(kept->pen);
        m_painter->setBrush(kept->brush);
        // The width is also kept in the player, where paintMarkers reads it, so restoring the pen
        // alone would scale markers by another element's stroke.
        setStrokeWidth(kept->strokeWidth);
        return;
    }
    ++m_stylesResolved;
    applyStroke(element);
    applyFill(element);
    // A brush made from a gradient can depend on the box of the element it fills, so siblings must
    // not share it.
    if (!m_fillFromReference)
        m_parentStyles.insert(element.getParent(),
                              ParentStyle{m_painter->pen(), m_painter->brush(), strokeWidth(), styleOverride()});
}

void QzanPainterPlayer::applyStroke(const QzanSvgBase &element)
{
    QPen pen = m_painter->pen();
    QzanColor stroke;
    QzanLength width;
    QzanRangedNumber opacity;
    QzanStroke_linecap cap;
    QzanStroke_linejoin join;
    QzanDashArray dashes;
    const bool hasStroke = resolveStroke(element, stroke);
    const bool hasWidth = resolveStrokeWidth(element, width);
    const bool hasOpacity = resolveStrokeOpacity(element, opacity);
    const bool hasCap = resolveStrokeLinecap(element, cap);
    const bool hasJoin = resolveStrokeLinejoin(element, join);
    const bool hasDashes = resolveStrokeDasharray(element, dashes);

    // A stroke of none turns the pen off and leaves its other settings alone.
    if (hasStroke && stroke.isNone()) {
        pen.setStyle(Qt::NoPen);
        m_painter->setPen(pen);
        return;
    }
    // The pen is carried over from the element before, which may have left it off or dashed.
    pen.setStyle(Qt::SolidLine);
    pen.setColor(hasStroke ? colorOf(stroke, alphaOf(hasOpacity, opacity)) : QColor(Qt::black));

    // Undoes the cosmetic setting that the branch for the parent's runtime flag may have left on
    // the pen.
    pen.setCosmetic(false);
    // Three cases follow: a real width, a width given as practically zero, and none given. The
    // second must turn the pen off, because Qt draws a pen of width 0 as a hairline.
    if (hasWidth && width.doubleValue() > 0.001) {
        // A stroke width belongs to neither axis, so both the resolution and the base for
        // percentages are the mean of the two: bases of 200 and 100 give 150.
        pen.setWidthF(toUserUnits(width.unit(), width.doubleValue(), (dpiX() + dpiY()) / 2,
                                  (percentWidth() + percentHeight()) / 2));
    } else if (hasWidth) {
        pen.setStyle(Qt::NoPen);
    } else if (element.getParent() && element.getParent()->getRuntimeFlag()) {
        // Being cosmetic, this width stays 5 device pixels whatever the matrix scales.
        pen.setWidth(5);
        pen.setCosmetic(true);
    } else {
        // Qt draws a width of 0 one pixel wide at any scale.
        pen.setWidth(0);
    }

    constexpr Qt::PenCapStyle kCaps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    // -1 stands for no value found. It and any value outside the table lead to the square cap, and
    // in the same way to the round join below.
    const int32_t capValue = hasCap ? cap.enumValue() : -1;
    pen.setCapStyle(capValue >= 0 && capValue < 3 ? kCaps[capValue] : Qt::SquareCap);
    constexpr Qt::PenJoinStyle kJoins[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    const int32_t joinValue = hasJoin ? join.enumValue() : -1;
    pen.setJoinStyle(joinValue >= 0 && joinValue < 3 ? kJoins[joinValue] : Qt::RoundJoin);

    // Without the test for NoPen, setting a dash style would bring back a line that was turned off
    // above. Two patterns are recognised; any other leaves the line solid.
    if (hasDashes && pen.style() != Qt::NoPen) {
        if (dashes == QzanDashArray{18, 6})
            pen.setStyle(Qt::DashLine);
        else if (dashes == QzanDashArray{3})
            pen.setStyle(Qt::DotLine);
    }
    m_painter->setPen(pen);
}

void QzanPainterPlayer::applyFill(const QzanSvgBase &element)
{
    QBrush brush = m_painter->brush();
    QzanColor fill;
    QzanRangedNumber opacity;
    const bool found = resolveFill(element, fill);
    // Written on each call, as applyParentStyle reads it right after to decide whether the style
    // may be kept.
    m_fillFromReference = found && fill.isUrl();
    // The opacity is passed by reference, so alphaOf sees what the resolve call wrote into it, in
    // whichever order the arguments are evaluated.
    const int alpha = alphaOf(resolveFillOpacity(element, opacity), opacity);
    if (!found)
        brush = QBrush(QColor(0, 0, 0, alpha));
    else if (fill.isNone())
        brush = QBrush(Qt::NoBrush);
    else if (!fill.isUrl())
        brush = QBrush(colorOf(fill, alpha));
    else if (!makeGradientBrush(element, fill.urlText(), brush))
        brush = QBrush(QColor(0, 0, 0, alpha));
    m_painter->setBrush(brush);
}

// A linear gradient brush from the gradient the reference names and the linear gradient that one
// names in turn; a radial gradient leaves the brush as it is.
bool QzanPainterPlayer::makeGradientBrush(const QzanSvgBase &element, const QString &reference,
                                          QBrush &brush) const
{
    const QzanSvgBase *found = findGradient(reference);
    // False tells applyFill that the reference leads nowhere, and it then fills with black at the
    // opacity found.
    if (!found)
        return false;
    const auto *gradient = dynamic_cast<const QzanLinearGradient *>(found);
    if (!gradient)
        return true;
    // One reference is followed and no further, so gradients that name each other cannot loop.
    const auto *base = dynamic_cast<const QzanLinearGradient *>(findGradient(gradient->getXlinkHref()));
    // An empty reference names no gradient, so whatever the lookup returned for it is dropped.
    if (gradient->getXlinkHref().isEmpty())
        base = nullptr;

    using Getter = const QzanCoordinate &(QzanLinearGradient::*)() const;
    // Takes the gradient's own coordinate, else that of the gradient it names, else the default.
    // An x2 missing in both becomes 100 percent.
    const auto coordinate = [&](Getter get, double defaultPercent) {
        if ((gradient->*get)().hasValue())
            return (gradient->*get)();
        if (base && (base->*get)().hasValue())
            return (base->*get)();
        return QzanCoordinate(defaultPercent, QzanCoordinate::UnitPercent);
    };
    const QzanCoordinate x1 = coordinate(&QzanLinearGradient::getX1, 0);
    const QzanCoordinate y1 = coordinate(&QzanLinearGradient::getY1, 0);
    const QzanCoordinate x2 = coordinate(&QzanLinearGradient::getX2, 100);
    const QzanCoordinate y2 = coordinate(&QzanLinearGradient::getY2, 0);

    constexpr int32_t userSpaceOnUse = 0;
    constexpr int32_t objectBoundingBox = 1;
    // The bounding box is the default when neither gradient gives its units.
    int32_t units = objectBoundingBox;
    if (const QzanKeywordAttribute *own = keywordOf(*gradient, "gradientUnits"); own->hasValue())
        units = own->enumValue();
    else if (base && keywordOf(*base, "gradientUnits")->hasValue())
        units = keywordOf(*base, "gradientUnits")->enumValue();

    QPointF start;
    QPointF end;
    QRectF bounds;
    if (units == userSpaceOnUse) {
        start = QPointF(toUserX(x1), toUserY(y1));
        end = QPointF(toUserX(x2), toUserY(y2));
    } else if (elementBounds(element, bounds)) {
        const auto at = [&bounds](const QzanCoordinate &x, const QzanCoordinate &y) {
            // Fractions are measured from the box's corner: with the box at x 10 and 200 wide, 50
            // percent lands at 10 + 0.5 * 200 = 110.
            return QPointF(bounds.x() + fractionOf(x) * bounds.width(), bounds.y() + fractionOf(y) * bounds.height());
        };
        start = at(x1, y1);
        end = at(x2, y2);
    }

    QLinearGradient linear(start, end);
    constexpr QGradient::Spread kSpreads[] = {QGradient::PadSpread, QGradient::ReflectSpread};
    const int32_t spread = keywordOf(*gradient, "spreadMethod")->enumValue();
    linear.setSpread(spread == 0 || spread == 1 ? kSpreads[spread] : QGradient::RepeatSpread);
    // The stops of the named gradient go in first. QGradient replaces a stop set again at the same
    // position, so there the gradient's own stop wins.
    for (const QzanSvgBase *owner : {static_cast<const QzanSvgBase *>(base), found}) {
        if (!owner)
            continue;
        for (const auto &child : owner->getChildren()) {
            const auto *stop = dynamic_cast<const QzanStop *>(child.get());
            if (!stop)
                continue;
            const QzanRangedNumber opacity = stop->getStopOpacity();
            // Qt takes positions from 0 to 1 only, so an offset of 150 percent is held at 1.
            linear.setColorAt(std::clamp(fractionOf(stop->getOffset()), 0.0, 1.0),
                              colorOf(stop->getStopColor(), alphaOf(opacity.hasValue(), opacity)));
        }
    }
    brush = QBrush(linear);
    return true;
}

void QzanPainterPlayer::applyFont(const QzanSvgBase &element)
{
    // Starting from the painter's font keeps whatever this element does not resolve, such as the
    // family.
    QFont font = m_painter->font();
    QzanLength size;
    const int pixelSize = roundToInt(resolveFontSize(element, size) ? toUserY(size) : exSize());
    // A size that rounds to nothing keeps the painter's.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    QString family;
    if (resolveFontFamily(element, family) && !family.isEmpty())
        font.setFamily(family);
    constexpr int32_t italic = 1;
    constexpr int32_t oblique = 2;
    QzanFont_style style;
    const int32_t styleValue = resolveFontStyle(element, style) ? style.enumValue() : 0;
    if (styleValue == italic)
        font.setStyle(QFont::StyleItalic);
    else if (styleValue != oblique)
        font.setStyle(QFont::StyleNormal);
    QzanFont_weight weight;
    if (resolveFontWeight(element, weight))
        font.setWeight(fontWeight(weight.enumValue(), font.weight()));
    m_painter->setFont(font);
}

// ---- Text ---------------------------------------------------------------------------------------

QzanTextState *QzanPainterPlayer::enterText(const QzanText &text)
{
    QzanTextState *state = QzanPlayerBase::enterText(text);
    // This is the height of the font the painter holds at this moment; measureText therefore
    // applies the text's style before it enters the text.
    state->lineHeight = m_painter->fontMetrics().height();
    return state;
}

QzanTextState *QzanPainterPlayer::enterTspan(const QzanTspan &tspan)
{
    QzanTextState *state = QzanPlayerBase::enterTspan(tspan);
    state->lineHeight = m_painter->fontMetrics().height();
    return state;
}

QzanTextState *QzanPainterPlayer::enterTref(const QzanTref &tref)
{
    QzanTextState *state = QzanPlayerBase::enterTref(tref);
    state->lineHeight = m_painter->fontMetrics().height();
    return state;
}

QzanTextState *QzanPainterPlayer::enterSpan(const QzanSvgBase &span)
{
    if (const auto *tspan = dynamic_cast<const QzanTspan *>(&span))
        return enterTspan(*tspan);
    if (const auto *tref = dynamic_cast<const QzanTref *>(&span))
        return enterTref(*tref);
    // Null also means that no text state was pushed, so callers may pop one only after a result
    // that is not null.
    return nullptr;
}

void QzanPainterPlayer::resolveTextReferences(QzanSvgBase &element)
{
    if (auto *textPath = dynamic_cast<QzanTextPath *>(&element)) {
        if (const QzanPath *target = findTextPathTarget(*textPath)) {
            // The path is laid out into the textPath's own storage, leaving the cached points of
            // the path itself alone.
            pathToPolygons(*target, textPath->layout());
            QzanPathGeometry::computePathDistances(textPath->layout().points, textPath->layout().count,
                                                   textPath->distances());
        }
    } else if (auto *tref = dynamic_cast<QzanTref *>(&element)) {
        const QzanText *target = findTrefTarget(*tref);
        // The content comes from the target's first child, when that is a tspan with text.
        // Otherwise the tref keeps the content it has.
        if (target && !target->getChildren().empty()) {
            const auto *span = dynamic_cast<const QzanTspan *>(target->getChildren().front().get());
            if (span && !span->getContent().isEmpty())
                tref->setContent(span->getContent());
        }
    }
    for (const auto &child : element.getChildren())
        resolveTextReferences(*child);
}

void QzanPainterPlayer::measureText(QzanText &text, double &width, double &height)
{
    // drawTextRun adds up widths only while this flag is set, and it must be cleared again before
    // the text is drawn.
    setFlags(MeasuringText);
    // Styles are inherited through the parent links, so these are renewed below the text before
    // any style is resolved.
    text.setParentRecursive(text.getParent());
    // References come before the whitespace is collapsed, so that copied content is already in
    // place for it.
    resolveTextReferences(text);
    text.collapseWhitespace();
    applyStyle(text);
    QzanTextState *state = enterText(text);
    double x0 = 0;
    double y0 = 0;
    double angle = 0;
    firstGlyphPosition(0, x0, y0, angle);
    state->x = x0;
    state->y = y0;
    double distance = 0;
    double x = x0;
    double y = y0;
    for (const auto &child : text.getChildren())
        measureSpan(*child, distance, x, y);
    // The measuring state must go before paintText enters the text again to draw it.
    popTextState();
    // The size is how far the position moved from start to end, taken as positive for text that
    // runs left or up.
    width = std::abs(x - x0);
    height = std::abs(y - y0);
    clearFlags(MeasuringText);
}

void QzanPainterPlayer::measureSpan(QzanSvgBase &element, double &distance, double &x, double &y)
{
    // An element that is no span, such as a textPath, pushes no state, and only its children are
    // measured.
    if (enterSpan(element)) {
        applyStyle(element);
        drawTextRun(true, distance, x, y);
        popTextState();
        // The end position goes to the enclosing state, so the next span starts where this one
        // stopped. The pop has to come first, or the span would write to itself.
        if (QzanTextState *enclosing = currentTextState()) {
            enclosing->pathDistance = distance;
            enclosing->x = x;
            enclosing->y = y;
        }
    }
    for (const auto &child : element.getChildren())
        measureSpan(*child, distance, x, y);
}

int32_t QzanPainterPlayer::paintText(QzanText &text)
{
    const bool pushed = enterElement(text);
    double width = 0;
    double height = 0;
    // Measuring comes first, since it also resolves references, collapses whitespace and collects
    // run widths. The returned width and height are not used here.
    measureText(text, width, height);
    QzanTextState *state = enterText(text);
    setChunkIndex(-1);
    double x = 0;
    double y = 0;
    double angle = 0;
    firstGlyphPosition(0, x, y, angle);
    state->x = x;
    state->y = y;
    for (const auto &child : text.getChildren())
        paintNode(*child);
    popTextState();
    leaveElement(pushed);
    // Done once per text, so that nothing gathered for this one carries over to the next.
    clearChunks();
    return QzanResult::Ok;
}

int32_t QzanPainterPlayer::paintTextPath(QzanTextPath &textPath)
{
    QzanTextState *state = currentTextState();
    // The offset moves the starting distance in the enclosing text's state, which the spans below
    // take over. Outside a text there is no state to move.
    if (state && textPath.getStartoffset().hasValue())
        state->pathDistance = toUserLength(textPath.getStartoffset());
    for (const auto &child : textPath.getChildren())
        paintNode(*child);
    return QzanResult::Ok;
}

// A span's own run, then the spans nested in it, in the order in which they were measured.
int32_t QzanPainterPlayer::paintSpan(QzanSvgBase &span)
{
    QzanTextState *state = enterSpan(span);
    if (!state)
        return QzanResult::Ok;
    applyStyle(span);
    double distance = 0;
    double x = 0;
    double y = 0;
    drawTextRun(false, distance, x, y);
    // Copied out now, because the state is gone after the pop.
    const double dxTotal = state->dxTotal;
    const double dyTotal = state->dyTotal;
    popTextState();
    if (QzanTextState *enclosing = currentTextState()) {
        enclosing->pathDistance = distance;
        enclosing->x = x;
        enclosing->y = y;
        // A tspan hands its shifts on to what follows it in the text; a tref passes on its
        // position alone.
        if (span.elementKind() == ElementKind::Tspan) {
            enclosing->dxTotal = dxTotal;
            enclosing->dyTotal = dyTotal;
        }
    }
    for (const auto &child : span.getChildren())
        paintNode(*child);
    return QzanResult::Ok;
}

void QzanPainterPlayer::drawTextRun(bool measureOnly, double &distance, double &x, double &y)
{
    const QzanTextState *state = currentTextState();
    if (!state)
        return;
    // The results start from the state's position, so a span without text returns a valid end
    // position. With no state they are left untouched.
    distance = state->pathDistance;
    x = state->x;
    y = state->y;
    double angle = 0;
    // A document's text, of a file too, is measured and drawn kept to a line's bound.
    QString text;
    if (state->tspanElement)
        text = shownText(state->tspanElement->getContent(), TextKind::Plain, ShownLength::Line);
    else if (state->trefElement)
        text = shownText(state->trefElement->getContent(), TextKind::Plain, ShownLength::Line);
    const bool measuring = testFlags(MeasuringText);

    // Glyphs are placed one by one as long as a place of their own is found, and the rest goes out
    // as one run. With places for two glyphs, "ABCDE" is drawn as A, B and then "CDE".
    bool perGlyph = firstGlyphPosition(distance, x, y, angle);
    int i = 0;
    while (perGlyph) {
        if (i >= text.size())
            return;
        const QString glyph = text.mid(i++, 1);
        // Measuring and drawing take their widths from the same function, so both passes reach the
        // same positions.
        const double width = advanceOf(glyph);
        if (!measureOnly)
            drawGlyph(glyph, x, y, angle);
        else if (measuring)
            addMeasuredWidth(width);
        x += width;
        distance += width;
        // Position and distance have already moved past the glyph; the call takes them by
        // reference and may set the next place itself.
        perGlyph = nextGlyphPosition(distance, x, y, angle);
    }
    // The places may end exactly with the text, which leaves no run to draw.
    if (i >= text.size())
        return;
    const QString run = text.mid(i);
    const double width = advanceOf(run);
    if (!measureOnly)
        drawRun(run, x, y);
    else if (measuring)
        addMeasuredWidth(width);
    x += width;
    distance += width;
}

uint qHash(const QzanPainterPlayer::AdvanceKey &key, uint seed)
{
    // All three parts of the key go into the hash, and equal keys hash alike, as QHash requires.
    return qHash(key.font, seed) ^ qHash(key.run, seed) ^ uint(key.dpiY);
}

double QzanPainterPlayer::advanceOf(const QString &run)
{
    // Runs of a drawing repeat from paint to paint; shaping a run costs far more than looking it up.
    constexpr int kMostKeptRuns = 4096;
    const QPaintDevice *device = m_painter->device();
    // The resolution is part of the key, because a font sized in points has other widths on
    // another device.
    AdvanceKey key{m_painter->font(), device ? device->logicalDpiY() : 0, run};
    const auto kept = m_advances.constFind(key);
    if (kept != m_advances.constEnd())
        return kept.value();
    const double advance = QFontMetricsF(key.font, device).horizontalAdvance(run);
    // A full table is emptied as a whole instead of dropping single entries: the run after the
    // 4096th clears it and is stored first.
    if (m_advances.size() >= kMostKeptRuns)
        m_advances.clear();
    m_advances.insert(std::move(key), advance);
    return advance;
}

// One glyph under the full matrix, turned to the angle of its place.
void QzanPainterPlayer::drawGlyph(const QString &glyph, double x, double y, double angle)
{
    const QTransform matrix = m_painter->worldTransform();
    // Turned any way about its place, a glyph stays within an em of it.
    const double em = QFontMetricsF(m_painter->font(), m_painter->device()).height();
    // Counted before the painter is touched, so a refused glyph leaves the matrix as it was.
    if (!countCovered(matrix.mapRect(QRectF(x - em, baselineShiftY(y) - em, 2 * em, 2 * em))))
        return;
    // Moving before turning makes the glyph rotate about its own place and not about the origin.
    m_painter->translate(x, baselineShiftY(y));
    // QPainter takes degrees, hence the factor: an angle of 1.5708 becomes about 90.
    m_painter->rotate(angle * 57.29577950560105);
    m_painter->drawText(QPointF(0, 0), glyph);
    m_painter->setWorldTransform(matrix);
}

// A run in one piece: only its anchor point is mapped, its font size follows the vertical scale of
// the matrix, and it is never rotated or stretched.
void QzanPainterPlayer::drawRun(const QString &run, double x, double y)
{
    const QPoint anchor(roundToInt(anchorX(x)), roundToInt(baselineShiftY(y)));
    const QTransform matrix = m_painter->worldTransform();
    const QFont font = m_painter->font();
    // A font set in points reports no positive pixel size, so it is worked out: 12 points at 96
    // dpi give 12 * 96 / 72 = 16 pixels.
    const double pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpiY() / 72;
    // The length of the matrix's second row is the vertical scale, also under a rotation. A scale
    // of 2 turns 12 pixels into 24.
    const int scaledSize = roundToInt(std::hypot(matrix.m21(), matrix.m22()) * pixelSize);
    if (scaledSize <= 0)
        return;
    // No glyph is wider than two of the size nor taller than one and a half.
    const QPointF at = matrix.map(QPointF(anchor));
    // The box starts one size above the baseline. A size of 10 and 5 characters count as 100 by 15
    // pixels, less what lies off the device.
    if (!countCovered(QRectF(at.x(), at.y() - scaledSize, 2.0 * scaledSize * run.size(), 1.5 * scaledSize)))
        return;
    QFont scaled = font;
    scaled.setPixelSize(scaledSize);
    // The font already carries the scale and the anchor is already mapped, so the matrix must be
    // off or both would apply twice.
    m_painter->setWorldMatrixEnabled(false);
    m_painter->setFont(scaled);
    m_painter->drawText(at, run);
    // Matrix and font are restored for the next run, which reads its scale and size from the
    // painter again.
    m_painter->setWorldMatrixEnabled(true);
    m_painter->setWorldTransform(matrix);
    m_painter->setFont(font);
}

// ---- Work ---------------------------------------------------------------------------------------

bool QzanPainterPlayer::countShape(const QRectF &box, double outlineLength, bool filled)
{
    const QTransform matrix = m_painter->worldTransform();
    const QRectF mapped = matrix.mapRect(box);
    double pixels = 0;
    // The fill is charged by the mapped bounding box, which is at least as large as the shape
    // inside it.
    if (filled && m_painter->brush().style() != Qt::NoBrush)
        pixels += coveredPixels(mapped, deviceWidth(), deviceHeight());
    const QPen pen = m_painter->pen();
    if (pen.style() != Qt::NoPen) {
        // Lengths scale by the root of the matrix's area scale; a line is a pixel wide at least.
        const double scale = std::sqrt(std::abs(matrix.determinant()));
        // A cosmetic pen keeps its width in device pixels, so it is not scaled.
        const double width = std::max(1.0, pen.isCosmetic() ? pen.widthF() : pen.widthF() * scale);
        // Half a pen width is added on each side; without it a level line would have a box of no
        // height and count as nothing.
        const QRectF reached = mapped.adjusted(-width / 2, -width / 2, width / 2, width / 2);
        pixels += std::min(outlineLength * scale * width, coveredPixels(reached, deviceWidth(), deviceHeight()));
    }
    return m_work.countArea(pixels);
}

bool QzanPainterPlayer::countCovered(const QRectF &deviceBox)
{
    return m_work.countArea(coveredPixels(deviceBox, deviceWidth(), deviceHeight()));
}

// ---- Printing -----------------------------------------------------------------------------------

namespace {

// More tiles than this are no drawing to print: the page is far too small for it.
constexpr double kMaxPrintPages = 10000;

// Tiles of the given size that cover the extent; a size that divides it exactly adds no sliver.
// Kept as a double: a drawing far larger than the page needs more tiles than an int counts.
double tileCount(double extent, double size)
{
    // The small allowance absorbs rounding: a quotient of 3.0000000001 stays 3 tiles, while 3.01
    // becomes 4. There is at least one tile.
    return std::max(1.0, std::ceil(extent / size - 1e-9));
}

} // namespace

int QzanPainterPlayer::print(QPrinter *printer, QzanSvg *root, double marginMm, const QzanPaintBound &bound)
{
    // endPrint also follows a begin that failed, since beginPrint may have left a painter behind.
    if (!printer || !root || !beginPrint(printer, marginMm)) {
        endPrint();
        return 0;
    }
    // A count of 0 means the drawing cannot be laid out; the loop is skipped and 0 returned.
    const int count = layoutPages(*root);
    const QzanTransforms transforms = root->getTransform();
    // The marks help join several sheets, so a single page gets no group and drawRegistrationMarks
    // then does nothing.
    if (count > 1)
        m_decorationsGroup = root->createNamedGroup(QStringLiteral("OX-decorations-group"));
    for (int i = 0; i < count; ++i) {
        const QzanPrintPage &page = m_pages[i];
        // The viewport maps the viewBox origin to the page corner; each tile moves there.
        root->getTransform() = transforms;
        // The shift is taken afresh from the saved transform for each tile. With the first tile at
        // x 0, one at x 100 moves the drawing by -100.
        root->getTransform().appendTranslate(m_pages.front().x - page.x, m_pages.front().y - page.y);
        // The marks are elements of the tree, so they must be in place before the root is painted.
        drawRegistrationMarks(page);
        // Each page starts its own count, so the bound holds per page and not for the whole print.
        paintElement(root, bound);
        if (m_work.isRefused())
            break;
        drawPageCaption(*root, page, i + 1);
        // Asked for between tiles only, so no blank page follows the last.
        if (i + 1 < count)
            printer->newPage();
    }
    // This clean-up also runs after a refusal, so the document gets back its transform and loses
    // the added group either way.
    root->getTransform() = transforms;
    removeDecorations(*root);
    endPrint();
    return m_work.isRefused() ? 0 : count;
}

namespace {

// The print margin in device pixels across and down.
QSizeF marginPixels(const QPrinter &printer, double marginMm)
{
    // Written this way round so that NaN, too, counts as no margin.
    if (!(marginMm > 0))
        return QSizeF(0, 0);
    // An inch has 25.4 mm: a margin of 12.7 mm at 600 dpi is 300 pixels.
    return QSizeF(printer.logicalDpiX() * marginMm / 25.4, printer.logicalDpiY() * marginMm / 25.4);
}

} // namespace

QSizeF QzanPainterPlayer::printArea(const QPrinter &printer, double marginMm)
{
    const QSizeF margins = marginPixels(printer, marginMm);
    return QSizeF(printer.width() - 2 * margins.width(), printer.height() - 2 * margins.height());
}

bool QzanPainterPlayer::beginPrint(QPrinter *printer, double marginMm)
{
    endPrint();
    // This must come after endPrint, which sets the printer to null.
    m_printer = printer;
    // A painter set by the caller is used as it is. The margin is not applied then, and endPrint
    // leaves that painter open.
    if (painter())
        return painter()->isActive();
    m_printPainter = std::make_unique<QPainter>();
    if (!m_printPainter->begin(printer))
        return false;
    const QSizeF margins = marginPixels(*printer, marginMm);
    // Set before the painter, so that the device is reported with the margins already in place.
    setMargins(margins.width(), margins.height());
    setPainter(m_printPainter.get());
    return true;
}

// Ends and deletes the painter a print began, so that the printer finishes its file; the margins go
// with it.
void QzanPainterPlayer::endPrint()
{
    if (m_printPainter) {
        if (m_printPainter->isActive())
            m_printPainter->end();
        // The player must let go of the painter before it is deleted, or it would keep a pointer
        // to a dead object.
        if (painter() == m_printPainter.get())
            setPainter(nullptr);
        m_printPainter.reset();
        setMargins(0, 0);
    }
    m_printer = nullptr;
}

int QzanPainterPlayer::layoutPages(const QzanSvg &root)
{
    m_pages.clear();
    // The page less a small border and the line of the page's title.
    const double textHeight = painter() ? painter()->fontMetrics().boundingRect(QStringLiteral("Wj^")).height() : 0;
    const double printableWidth = deviceWidth() - 2;
    const double printableHeight = deviceHeight() - (textHeight + 2);
    // A root sized in percent takes that share of the printable page.
    const auto rootLength = [](const QzanLength &length, double user, double device, double printable) {
        // Without a value the whole device counts, a percentage is taken of the printable part,
        // and any other length is used as converted: 50 percent of 800 printable pixels is 400.
        if (!length.hasValue())
            return device;
        return length.unit() == QzanCoordinate::UnitPercent ? length.doubleValue() / 100 * printable : user;
    };
    const double width = rootLength(root.getWidth(), toUserLength(root.getWidth()), deviceWidth(), printableWidth);
    const double height = rootLength(root.getHeight(), toUserY(root.getHeight()), deviceHeight(), printableHeight);
    // Without a viewBox, user units are device pixels.
    double vx = 0;
    double vy = 0;
    double vw = width;
    double vh = height;
    const QzanQuadBase &viewBox = *QzanSvgMember::find<QzanQuadBase>(root, "viewBox");
    // A viewBox with no area is passed over, which leaves one user unit to a pixel.
    if (viewBox.hasValue() && viewBox.getWidth() > 0 && viewBox.getHeight() > 0) {
        vx = viewBox.getX();
        vy = viewBox.getY();
        vw = viewBox.getWidth();
        vh = viewBox.getHeight();
    }
    if (width <= 0 || height <= 0 || vw <= 0 || vh <= 0)
        return 0;
    // User units per device pixel: a viewBox 200 wide shown on 100 pixels gives 2, so a page of 98
    // printable pixels holds 196 units.
    const double sx = vw / width;
    const double sy = vh / height;
    m_pageWidth = printableWidth * sx;
    m_pageHeight = printableHeight * sy;
    const double printerDpiX = m_printer ? m_printer->logicalDpiX() : dpiX();
    const double printerDpiY = m_printer ? m_printer->logicalDpiY() : dpiY();
    // From millimetres to printer pixels to user units: 12.7 mm at 600 dpi is 300 pixels, or 600
    // units at a scale of 2.
    m_markLengthX = m_markLengthMm / 25.4 * printerDpiX * sx;
    m_markLengthY = m_markLengthMm / 25.4 * printerDpiY * sy;
    // The border and title line can use up a small device, and tileCount divides by these sizes.
    if (m_pageWidth <= 0 || m_pageHeight <= 0)
        return 0;
    // A drawing the size of the page fits it, whatever the rounding of the scale.
    constexpr double kFit = 1 - 1e-9;
    if (m_pageWidth >= vw * kFit && m_pageHeight >= vh * kFit) {
        m_pages.push_back({vx, vy, vw, vh, 1, 1});
        return 1;
    }
    const double rowCount = tileCount(vh, m_pageHeight);
    const double columnCount = tileCount(vw, m_pageWidth);
    // The test comes before the counts are turned into ints, and its negated form refuses NaN as
    // well. 100 rows of 100 still pass.
    if (!(rowCount * columnCount <= kMaxPrintPages))
        return 0;
    const int rows = int(rowCount);
    const int columns = int(columnCount);
    // Tiles go row by row from the left, which is also the order of the printed pages and their
    // numbers.
    for (int row = 1; row <= rows; ++row) {
        const double y = vy + (row - 1) * m_pageHeight;
        for (int column = 1; column <= columns; ++column) {
            const double x = vx + (column - 1) * m_pageWidth;
            // The last tile of a row or column is cut to what is left: a width of 250 on pages of
            // 100 gives 100, 100 and 50.
            m_pages.push_back({x, y, std::min(m_pageWidth, vx + vw - x), std::min(m_pageHeight, vy + vh - y), row,
                               column});
        }
    }
    return int(m_pages.size());
}

// Four corner marks of the tile, drawn with the document in its decorations group.
void QzanPainterPlayer::drawRegistrationMarks(const QzanPrintPage &page)
{
    if (!m_decorationsGroup)
        return;
    // The group is reused for every tile, so the marks of the tile before are removed first.
    m_decorationsGroup->clearChildren();
    QzanPath *path = m_decorationsGroup->createNamedPath(QStringLiteral("OX-registration-markers"));
    path->setFill(QzanColor(QStringLiteral("none")));
    path->setStroke(m_markColor);
    const double left = page.x;
    const double top = page.y;
    const double right = page.x + page.width;
    const double bottom = page.y + page.height;
    const double mx = m_markLengthX;
    const double my = m_markLengthY;
    // Each row holds the three points of one corner: the end of one arm, the corner, the end of
    // the other. At corner 0, 0 with arms of 5 these are 0, 5 then 0, 0 then 5, 0.
    const double corners[4][6] = {
        {left, top + my, left, top, left + mx, top},
        {right - mx, top, right, top, right, top + my},
        {right, bottom - my, right, bottom, right - mx, bottom},
        {left + mx, bottom, left, bottom, left, bottom - my},
    };
    for (const auto &corner : corners) {
        // Each corner starts with a move, so no line joins it to the one before.
        path->moveTo(corner[0], corner[1], true);
        path->lineTo(corner[2], corner[3], true);
        path->lineTo(corner[4], corner[5], true);
    }
}

void QzanPainterPlayer::removeDecorations(QzanSvg &root)
{
    if (!m_decorationsGroup)
        return;
    // The group is found by its address and not by its name, so an element of the document with
    // the same name stays.
    QzanSvgChildList &children = root.getChildren();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [this](const auto &child) { return child.get() == m_decorationsGroup; }),
                   children.end());
    // The group is no longer a child of the root, so the pointer must not outlast it.
    m_decorationsGroup = nullptr;
}

// The caption line at the foot of the printable area, in black.
void QzanPainterPlayer::drawPageCaption(const QzanSvg &root, const QzanPrintPage &page, int pageNumber)
{
    if (!m_captionsOn || !m_printer || !painter())
        return;
    const QString title = root.getDesc().isEmpty() ? QObject::tr("Unknown svg drawing")
                                                   : shownText(root.getDesc(), TextKind::Plain, ShownLength::Line);
    // The values go into one arg call, so a title that itself contains "%2" is not filled in by a
    // later one.
    const QString caption = m_pages.size() < 2
        ? QObject::tr("%1 Page 1 of 1").arg(title)
        : QObject::tr("%1 Row: %2, Col: %3, Page %4 of %5")
              .arg(title, QString::number(page.row), QString::number(page.column), QString::number(pageNumber),
                   QString::number(m_pages.size()));
    QPainter &p = *painter();
    const QFont font = p.font();
    const QPen pen = p.pen();
    const QTransform matrix = p.worldTransform();
    QFont captionFont;
    captionFont.setPointSize(10);
    p.setFont(captionFont);
    p.setPen(QPen(colorOf(m_markColor, 255)));
    // With no world matrix the caption is placed in device pixels, free of the drawing's scale and
    // shift.
    p.setWorldTransform(QTransform());
    const int flags = Qt::AlignHCenter | Qt::AlignBottom;
    // The box grows from a spot one pixel in size, centred across and upwards from its bottom
    // edge. A margin of 50 and a width of 1000 put the middle at 550.
    const QRectF box =
        p.boundingRect(QRectF(marginX() + deviceWidth() * 0.5, marginY() + deviceHeight(), 1, 1), flags, caption);
    p.drawText(box, flags, caption);
    // The painter goes back to its former matrix, pen and font, since the next page is painted
    // with it.
    p.setWorldTransform(matrix);
    p.setPen(pen);
    p.setFont(font);
}
