// What a composition that keeps its parts changed in the view: the boxes of the part groups it made,
// restyled, moved, reordered or dropped, when the rest of the document is what it was; and a paint
// that passes over the part groups the damage does not reach.

#include "render2d/CRender.h"

#include "model/CRocketPart.h"
#include "svg/QzanGroup.h"
#include "svg/QzanSvg.h"

#include <algorithm>
#include <cmath>

namespace {

// The frame's elements that show the design's figures: the heading (mass, CG, CP) and the markers.
const QStringList kFigureIds = {QStringLiteral("textBlock1"), QStringLiteral("CG"), QStringLiteral("CPWorstCase"),
                                QStringLiteral("barrowmanCP"), QStringLiteral("orvexCP"), QStringLiteral("cuoutCP")};

// The element without the descendants that show the design's figures.
void takeOutFigures(QzanSvgBase &element)
{
    QzanSvgChildList &children = element.getChildren();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const std::unique_ptr<QzanSvgBase> &child) {
                                      return kFigureIds.contains(child->getId());
                                  }),
                   children.end());
    for (std::unique_ptr<QzanSvgBase> &child : children)
        takeOutFigures(*child);
}

// Past this many boxes the region costs more than painting the whole view.
constexpr int kMostDamagedBoxes = 256;
// The pen of a part selected in the 3-D view (5 pixels) and the antialiasing around it.
constexpr double kPenReachPx = 6;

} // namespace

double CRender::partStationX(const CRocketPart *part) const
{
    return m_baseView ? 0 : toDrawingX(part->station());
}

QTransform CRender::documentZoom() const
{
    if (!m_document)
        return QTransform();
    const QzanNumber scale = m_document->getCurrentscale();
    const QzanNumber x = m_document->getCurrentxtranslate();
    const QzanNumber y = m_document->getCurrentytranslate();
    const double factor = scale.hasValue() ? scale.value() : 1;
    return QTransform(factor, 0, 0, factor, x.hasValue() ? x.value() : 0, y.hasValue() ? y.value() : 0);
}

double CRender::damageMargin() const
{
    if (m_options.useDefaultPen)
        return kPenReachPx;
    // The wide pen of a part selected in the 3-D view is a hundred pen widths of the drawing's units.
    const double unitsPerPixel = std::max(std::abs(m_drawingMatrix.m11()), std::abs(m_drawingMatrix.m22()));
    return kPenReachPx + 50 * std::abs(m_options.penWidth.doubleValue()) * unitsPerPixel;
}

void CRender::damageBox(const KeptGroup &kept)
{
    if (!m_drawingMatrixKnown || kept.box.isNull())
        return;
    m_damagedBoxes.append((QTransform::fromTranslate(kept.stationX, 0) * m_drawingMatrix).mapRect(kept.box));
}

void CRender::noteMarker(double x)
{
    double size = 0;
    double half = 0;
    markerSize(size, half);
    m_figures.markerXs.append(toDrawingLength(x));
    m_figures.markerReach = std::max(m_figures.markerReach, toDrawingLength(size));
}

bool CRender::damageFigures(QRegion &region, double margin) const
{
    if (m_figures.headingBox.isNull() || m_frameFigures.headingBox.isNull())
        return false;
    const QRectF view(QPointF(0, 0), QSizeF(m_viewSize));
    for (const Figures *figures : {&m_frameFigures, &m_figures}) {
        region += figures->headingBox.adjusted(-margin, -margin, margin, margin).toAlignedRect();
        const double reach = figures->markerReach;
        for (const double x : figures->markerXs) {
            const QRectF band(x - reach, -1e9, 2 * reach, 2e9);
            const QRectF inView = m_drawingMatrix.mapRect(band).adjusted(-margin, 0, margin, 0) & view;
            region += inView.toAlignedRect();
        }
    }
    return true;
}

void CRender::withPartGroupsOut(const std::function<bool(const KeptGroup &)> &takenOut,
                                const std::function<void()> &action)
{
    if (!m_keptDrawingGroup) {
        action();
        return;
    }
    QzanSvgChildList &children = m_keptDrawingGroup->getChildren();
    QzanSvgChildList all = std::move(children);
    children.clear();
    children.reserve(all.size());
    for (std::unique_ptr<QzanSvgBase> &child : all) {
        const auto found = m_keptGroupParts.constFind(child.get());
        if (found == m_keptGroupParts.constEnd() || !takenOut(m_keptGroups.at(found.value())))
            children.push_back(std::move(child));
    }
    action();
    auto left = children.begin();
    for (std::unique_ptr<QzanSvgBase> &child : all) {
        if (!child)
            child = std::move(*left++);
    }
    children = std::move(all);
}

void CRender::noteDamage()
{
    // The rest of the document: the text block, the drawing's place and view box, the grid and the
    // markers, at the view's size and zoom.
    std::unique_ptr<QzanSvgBase> frame;
    withPartGroupsOut([](const KeptGroup &) { return true; }, [&] { frame.reset(m_document->clone()); });
    std::unique_ptr<QzanSvgBase> withoutFigures(frame ? frame->clone() : nullptr);
    if (withoutFigures)
        takeOutFigures(*withoutFigures);
    bool whole = !m_drawingMatrixKnown || !m_frame || !frame || m_frameViewSize != m_viewSize
                 || m_frameZoom != documentZoom();
    // A frame that changed only in the figures it shows: the places of the figures are damaged.
    const bool figuresChanged = !whole && !m_frame->equalsContent(*frame);
    whole = whole
            || (figuresChanged
                && !(m_frameWithoutFigures && withoutFigures && m_frameWithoutFigures->equalsContent(*withoutFigures)));
    m_frame = std::move(frame);
    m_frameWithoutFigures = std::move(withoutFigures);
    m_frameViewSize = m_viewSize;
    m_frameZoom = documentZoom();
    const int penUnit = m_options.penWidth.unit();
    whole = whole || (!m_options.useDefaultPen && penUnit != QzanCoordinate::UnitNumber
                      && penUnit != QzanCoordinate::UnitUnknown);
    whole = whole || m_damagedBoxes.size() > kMostDamagedBoxes;
    QRegion region;
    if (!whole) {
        const double margin = damageMargin();
        for (const QRectF &box : std::as_const(m_damagedBoxes))
            region += box.adjusted(-margin, -margin, margin, margin).toAlignedRect();
        whole = figuresChanged && !damageFigures(region, margin);
    }
    m_frameFigures = m_figures;
    m_damagedBoxes.clear();
    m_damagedWhole = whole;
    m_damagedRegion = region;
}

void CRender::paintWithin(const QRegion &region, const std::function<void()> &paint)
{
    if (m_damagedWhole || !m_drawingMatrixKnown) {
        paint();
        return;
    }
    const double margin = damageMargin();
    withPartGroupsOut(
        [&](const KeptGroup &kept) {
            if (kept.changed || kept.box.isNull())
                return false;
            const QRectF box = (QTransform::fromTranslate(kept.stationX, 0) * m_drawingMatrix).mapRect(kept.box);
            return !region.intersects(box.adjusted(-margin, -margin, margin, margin).toAlignedRect());
        },
        paint);
}
