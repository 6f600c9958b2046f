// What the ejection charge calculator and the measuring tool draw over a body tube: the region to
// pressurize with its handle lines, and the measured points with their distance.

#include "render2d/CRender.h"

#include "appstate/COrvexGlobal.h"
#include "model/CBodyTube.h"
#include "svg/QzanGroup.h"
#include "svg/QzanLine.h"
#include "svg/QzanPath.h"

#include <cmath>

namespace {

// The serial number that no tube has.
constexpr double kNoTube = 999999.999999;
// A drag on a half of the view moves a region end by this share of the drag's width.
constexpr double kHalfViewDragShare = 0.02;
// The mark of a measured point: a circle of this diameter and a cross as wide (mm).
constexpr double kMarkDiameterMm = 5;
constexpr double kRegionOpacity = 0.4;

} // namespace

void CRender::drawBodyTubeOverlays(CRocketPart *part)
{
    if (!theOrvexGlobal)
        return;
    if (theOrvexGlobal->ejectionChargeMode && !m_baseView)
        drawPressurizedRegion(part);
    if (theOrvexGlobal->measureMode && part->serialNo() == theOrvexGlobal->measuredPartSerial) {
        if (m_baseView)
            drawBaseMeasurement(part);
        else
            drawSideMeasurement(part);
    }
}

void CRender::drawPressurizedRegion(CRocketPart *part)
{
    COrvexGlobal &global = *theOrvexGlobal;
    const auto *tube = static_cast<const CBodyTube *>(part);
    const double L = tube->len();
    if (isPartSelected(part)) {
        global.pressurizedTubeSerial = part->serialNo();
        double h = 0;
        double v = 0;
        partOffset(part, h, v);
        const double y1 = v - tube->id() / 2;
        const double y2 = v + tube->id() / 2;
        QzanPath *region = newPartPath();
        if (region) {
            region->setFill(QzanColor(QStringLiteral("lightgray")));
            QzanRangedNumber opacity;
            opacity.setValue(kRegionOpacity);
            region->setFillOpacity(opacity);
        }
        const double w = global.tubeScreenEnd - global.tubeScreenStart;
        applyRegionDrag(w);
        if (m_regionReset) {
            m_regionStartFraction = 0;
            m_regionEndFraction = 1;
            m_regionStartMm = 0;
            m_regionEndMm = L;
            pathRectangle(0, y1, L, y2);
            m_regionStartPx = global.tubeScreenStart;
            m_regionEndPx = global.tubeScreenEnd;
        } else {
            m_regionStartMm = m_regionStartFraction * L;
            m_regionEndMm = m_regionEndFraction * L;
            pathRectangle(m_regionStartMm, y1, m_regionEndMm, y2);
            m_regionStartPx = m_regionStartFraction * w + global.tubeScreenStart;
            m_regionEndPx = m_regionEndFraction * w + global.tubeScreenStart;
        }
        registerOutline(part, region);
    } else {
        global.pressurizedTubeSerial = kNoTube;
    }
    // A tube of no length keeps the previous share.
    if (L > 0)
        global.pressurizedFraction = std::abs(float((m_regionEndMm - m_regionStartMm) / L));
    emit refreshForEjectCC();
}

// A completed drag moves the line it grabbed to where it ended, or, on a half of the zoomed view, the
// nearer end by a small share of the drag. Without the tube's extent in pixels nothing moves.
void CRender::applyRegionDrag(double w)
{
    COrvexGlobal &global = *theOrvexGlobal;
    if (!global.dragDone)
        return;
    const int32_t handle = global.dragHandle;
    if (handle == 1 || handle == 2) {
        m_regionReset = false;
        if (w != 0) {
            const double fraction = (m_dragEndX - global.tubeScreenStart) / w;
            (handle == 1 ? m_regionStartFraction : m_regionEndFraction) = fraction;
        }
        global.dragDone = false;
    } else if (!global.panZoomEnabled && m_zoomLevelSet) {
        m_regionReset = false;
        if (w != 0) {
            const double step = (m_dragEndX - m_dragStartX) / w * kHalfViewDragShare;
            if (handle == 3)
                m_regionStartFraction += step;
            else if (handle == 4)
                m_regionEndFraction += step;
        }
        global.dragDone = false;
    }
}

// A point measured on a tube, as shares of its length and diameter from its front on its axis.
bool CRender::measuredShares(QPointF &shares) const
{
    const double width = std::abs(float(m_pickValues[2] - m_pickValues[0]));
    const double height = std::abs(float(m_pickValues[3] - m_pickValues[1]));
    if (width == 0 || height == 0)
        return false;
    const double middle = std::abs(float(m_pickValues[1] + m_pickValues[3])) / 2;
    shares = QPointF((m_clickX - m_pickValues[0]) / width, (m_clickY - middle) / height);
    return true;
}

void CRender::drawMeasuringMark(QPointF point)
{
    addCircle(point.x(), point.y(), kMarkDiameterMm, false);
    const double a = kMarkDiameterMm;
    pathMoveTo(point.x() - a, point.y() - a);
    pathLineTo(point.x() + a, point.y() + a);
    pathMoveTo(point.x() - a, point.y() + a);
    pathLineTo(point.x() + a, point.y() - a);
}

void CRender::drawSideMeasurement(CRocketPart *part)
{
    COrvexGlobal &global = *theOrvexGlobal;
    const auto *tube = static_cast<const CBodyTube *>(part);
    const double L = tube->len();
    const double D = tube->od();
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    const auto at = [&](QPointF shares) { return QPointF(shares.x() * L, v + shares.y() * D); };
    newPartPath();
    if (global.measureClickState == 1) {
        measuredShares(m_measureFirst);
        drawMeasuringMark(at(m_measureFirst));
        global.measureText = QString::fromLatin1(COrvexGlobal::MeasuredDistancePrefix);
    } else if (global.measureClickState == 2) {
        drawMeasuringMark(at(m_measureFirst));
        measuredShares(m_measureSecond);
        pathSegment(at(m_measureFirst).x(), at(m_measureFirst).y(), at(m_measureSecond).x(), at(m_measureSecond).y());
        drawMeasuringMark(at(m_measureSecond));
        global.measureClickState = 0;
        const double along = std::abs(float(m_measureFirst.x() - m_measureSecond.x())) * L;
        const double across = std::abs(float(m_measureFirst.y() - m_measureSecond.y())) * D;
        global.measureText = QString::number(std::sqrt(along * along + across * across), 'g', 6);
    }
}

// In the base view the click's offset from the circle's centre, in radii of the outside circle,
// gives the point in millimetres.
void CRender::drawBaseMeasurement(CRocketPart *part)
{
    COrvexGlobal &global = *theOrvexGlobal;
    const auto *tube = static_cast<const CBodyTube *>(part);
    const double radiusMm = tube->od() / 2;
    const double radiusPx = m_pickValues[3];
    double h = 0;
    double v = 0;
    partOffset(part, h, v);
    const auto clicked = [&](QPointF &point) {
        if (radiusPx > 0)
            point = QPointF(h + (m_clickX - m_pickValues[0]) / radiusPx * radiusMm,
                            v + (m_clickY - m_pickValues[1]) / radiusPx * radiusMm);
    };
    const auto mark = [this](QPointF point) {
        addCircle(point.x(), point.y(), kMarkDiameterMm, false);
        if (!m_partGroup)
            return;
        const double a = kMarkDiameterMm;
        m_partGroup->createLineBetween(toDrawingX(point.x() - a), toDrawingY(point.y() - a), toDrawingX(point.x() + a),
                                       toDrawingY(point.y() + a));
        m_partGroup->createLineBetween(toDrawingX(point.x() - a), toDrawingY(point.y() + a), toDrawingX(point.x() + a),
                                       toDrawingY(point.y() - a));
    };
    if (global.measureClickState == 1) {
        clicked(m_measureFirst);
        mark(m_measureFirst);
        global.measureText = QString::fromLatin1(COrvexGlobal::MeasuredDistancePrefix);
    } else if (global.measureClickState == 2) {
        mark(m_measureFirst);
        clicked(m_measureSecond);
        mark(m_measureSecond);
        global.measureClickState = 0;
        const double dx = std::abs(float(m_measureFirst.x() - m_measureSecond.x()));
        const double dy = std::abs(float(m_measureFirst.y() - m_measureSecond.y()));
        global.measureText = QString::number(std::sqrt(dx * dx + dy * dy), 'g', 6);
    }
}
