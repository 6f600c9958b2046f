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
    bool whole = !m_drawingMatrixKnown || !m_frame || !frame || m_frameViewSize != m_viewSize
                 || m_frameZoom != documentZoom() || !m_frame->equalsContent(*frame);
    m_frame = std::move(frame);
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
    }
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
