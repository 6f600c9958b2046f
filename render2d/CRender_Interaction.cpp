// Clicks, drags and pointer moves in the view that shows the drawing: the part under a click, the
// body tube a measurement is taken on, and the handles of the ejection charge region.

#include "render2d/CRender.h"

#include "appstate/COrvexGlobal.h"
#include "model/CRocketPart.h"
#include "svg/QzanCircle.h"
#include "svg/QzanPath.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// The handle lines of the region take the pointer this close (pixels).
constexpr float kHandleReachPx = 5;
constexpr double kNoPart = 99999999999;

// The path's flattened subpaths in view pixels, through the painted matrix of its group.
QPainterPath paintedOutline(const QzanPath &path, const QTransform &matrix)
{
    QPainterPath outline;
    outline.setFillRule(Qt::OddEvenFill);
    const QzanPathPoints &points = path.cachedPoints();
    const QVector<int32_t> &starts = points.subpathStarts;
    for (int s = 0; s + 1 < starts.size(); ++s) {
        QPolygonF polygon;
        for (int i = starts[s]; i < starts[s + 1] && i < points.count; ++i)
            polygon << matrix.map(QPointF(points.points[i]));
        if (!polygon.isEmpty())
            outline.addPolygon(polygon);
    }
    return outline;
}

// The first points of the flattened path in view pixels.
QPolygonF paintedPoints(const QzanPath &path, const QTransform &matrix)
{
    QPolygonF polygon;
    const QzanPathPoints &points = path.cachedPoints();
    for (int i = 0; i < points.count && i < points.points.size(); ++i)
        polygon << matrix.map(QPointF(points.points[i]));
    return polygon;
}

} // namespace

void CRender::lastSize(int width)
{
    m_lastViewWidth = width;
}

void CRender::refreshForZoomLevels()
{
}

void CRender::ejectCCzoomLevelChanged(int zoomLevel)
{
    m_zoomLevel = zoomLevel;
    m_zoomChangedSinceClick = true;
    m_zoomLevelSet = true;
}

void CRender::dragCompleted(QPoint startPoint, QPoint endPoint)
{
    m_dragStartX = startPoint.x();
    m_dragStartY = startPoint.y();
    m_dragEndX = endPoint.x();
    m_dragEndY = endPoint.y();
    if (theOrvexGlobal)
        theOrvexGlobal->dragDone = true;
    emit render2DPartSelected(m_selectedPart, true);
}

void CRender::mouseMoved(QPoint currentPoint)
{
    if (!theOrvexGlobal || !theOrvexGlobal->mouseTracking)
        return;
    const double x = currentPoint.x();
    int32_t handle = 0;
    if (std::abs(float(m_regionStartPx - x)) < kHandleReachPx)
        handle = 1;
    else if (std::abs(float(m_regionEndPx - x)) < kHandleReachPx)
        handle = 2;
    else if (m_zoomLevel > 1)
        handle = x < m_lastViewWidth / 2 ? 3 : 4;
    theOrvexGlobal->dragHandle = handle;
    emit render2DPartSelected(m_selectedPart, true);
}

void CRender::viewClicked(double x, double y, bool fEditWindow)
{
    if (!theOrvexGlobal || !theOrvexGlobal->option(OrvexOption::Enable2DSelect))
        return;
    const QPointF click(x, y);
    if (theOrvexGlobal->measureMode) {
        takeMeasuringClick(click);
        emit measuringClicked();
        return;
    }
    CRocketPart *best = pickAt(click);
    if (!best) {
        emit render2DNoPartSelected();
        return;
    }
    if (theOrvexGlobal->ejectionChargeMode) {
        double left = 0;
        double right = 0;
        if (tubeEnds(best, left, right)) {
            theOrvexGlobal->tubeScreenStart = left;
            theOrvexGlobal->tubeScreenEnd = right;
        }
        theOrvexGlobal->dragDone = false;
        theOrvexGlobal->mouseTracking = true;
        m_selectedPart = best;
        selectPart(best);
        m_pickClickX = int(std::lround(x));
        m_pickClickY = int(std::lround(y));
        if (!m_zoomChangedSinceClick)
            m_regionReset = true;
        m_zoomChangedSinceClick = false;
    }
    emit render2DPartSelected(best, fEditWindow);
}

// The smallest outline (by the area of its box) holding the click; circles compete with four times
// their radius, the part further aft winning a tie.
CRocketPart *CRender::pickAt(QPointF click) const
{
    CRocketPart *best = nullptr;
    double bestSize = kNoPart;
    for (auto entry = m_partOutlines.cbegin(); entry != m_partOutlines.cend(); ++entry) {
        for (const QzanPath *path : entry.value()) {
            const QzanSvgBase *group = path->getParent();
            if (!group)
                continue;
            const QPainterPath outline = paintedOutline(*path, group->runtimeMatrix());
            if (!outline.contains(click))
                continue;
            const QRectF box = outline.boundingRect();
            const double size = box.width() * box.height();
            if (size < bestSize) {
                best = entry.key();
                bestSize = size;
            }
        }
    }
    double bestStation = 0;
    for (auto entry = m_partCircles.cbegin(); entry != m_partCircles.cend(); ++entry) {
        for (const QzanSvgBase *element : entry.value()) {
            double radius = 0;
            QPointF centre;
            if (!paintedCircle(*element, centre, radius) || QLineF(centre, click).length() > radius)
                continue;
            const double size = 4 * radius;
            const double station = entry.key()->station();
            if (size <= bestSize && station >= bestStation) {
                best = entry.key();
                bestSize = size;
                bestStation = station;
            }
        }
    }
    return best;
}

// The centre and radius of a registered circle in view pixels; false without a parent.
bool CRender::paintedCircle(const QzanSvgBase &element, QPointF &centre, double &radius)
{
    const auto *circle = dynamic_cast<const QzanCircle *>(&element);
    const QzanSvgBase *group = element.getParent();
    if (!circle || !group)
        return false;
    const QTransform &matrix = group->runtimeMatrix();
    const double cx = circle->getCx().doubleValue();
    const double cy = circle->getCy().doubleValue();
    const double r = circle->getR().doubleValue();
    centre = matrix.map(QPointF(cx, cy));
    radius = QLineF(centre, matrix.map(QPointF(cx + r, cy))).length();
    return true;
}

// The front and rear of the part's own outline in pixels: from its first point, the first larger x
// is the rear; every smaller x before it moves the front.
bool CRender::tubeEnds(CRocketPart *part, double &left, double &right) const
{
    const QList<QzanPath *> paths = m_partOutlines.value(part);
    if (paths.isEmpty() || !paths.first()->getParent())
        return false;
    const QPolygonF points = paintedPoints(*paths.first(), paths.first()->getParent()->runtimeMatrix());
    if (points.size() < 2)
        return false;
    double current = points[0].x();
    right = current;
    for (int i = 1; i + 1 < points.size(); ++i) {
        const double x = points[i].x();
        if (x > current) {
            right = x;
            break;
        }
        if (x != current) {
            right = current;
            current = x;
        }
    }
    left = current;
    return right != left;
}

// The body tube under the click becomes the measured one: its outline, or its circle in the base
// view, gives the pixels of its extent; the first click starts a measurement, the second ends it.
// A click beside every body tube changes nothing; one on another tube starts again there.
void CRender::takeMeasuringClick(QPointF click)
{
    CRocketPart *tube = nullptr;
    int values[4] = {0, 0, 0, 0};
    double bestSize = kNoPart;
    if (m_baseView) {
        for (auto entry = m_partCircles.cbegin(); entry != m_partCircles.cend(); ++entry) {
            if (entry.key()->partType() != PartType::BodyTube || entry.value().isEmpty())
                continue;
            QPointF centre;
            double radius = 0;
            if (!paintedCircle(*entry.value().first(), centre, radius) || QLineF(centre, click).length() > radius
                || radius >= bestSize)
                continue;
            tube = entry.key();
            bestSize = radius;
            const int picked[4] = {int(std::lround(centre.x())), int(std::lround(centre.y())),
                                   int(std::lround(centre.x())), int(std::lround(radius))};
            std::copy(std::begin(picked), std::end(picked), values);
        }
    } else {
        for (auto entry = m_partOutlines.cbegin(); entry != m_partOutlines.cend(); ++entry) {
            if (entry.key()->partType() != PartType::BodyTube || entry.value().isEmpty())
                continue;
            bool under = false;
            for (const QzanPath *path : entry.value()) {
                if (path->getParent() && paintedOutline(*path, path->getParent()->runtimeMatrix()).contains(click))
                    under = true;
            }
            const QzanPath *own = entry.value().first();
            if (!under || !own->getParent())
                continue;
            const QPolygonF points = paintedPoints(*own, own->getParent()->runtimeMatrix());
            const QRectF box = points.boundingRect();
            if (points.size() < 3 || box.width() * box.height() >= bestSize)
                continue;
            const double x1 = points[0].x();
            const double x2 = points[1].x() != x1 ? points[1].x() : points[2].x();
            const double y1 = points[0].y();
            const double y2 = points[1].y() != y1 ? points[1].y() : points[2].y();
            if (x1 == x2)
                continue;
            tube = entry.key();
            bestSize = box.width() * box.height();
            const int picked[4] = {int(std::lround(x1)), int(std::lround(y1)), int(std::lround(x2)),
                                   int(std::lround(y2))};
            std::copy(std::begin(picked), std::end(picked), values);
        }
    }
    if (!tube)
        return;
    int32_t &state = theOrvexGlobal->measureClickState;
    if (tube->serialNo() != theOrvexGlobal->measuredPartSerial)
        state = 1;
    else
        state = state == 0 ? 1 : 2;
    theOrvexGlobal->measuredPartSerial = tube->serialNo();
    std::copy(std::begin(values), std::end(values), m_pickValues);
    m_clickX = int(std::lround(click.x()));
    m_clickY = int(std::lround(click.y()));
}
