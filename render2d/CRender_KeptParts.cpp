// The drawing of a window keeps the groups it composed for the parts: each part is sketched first (its
// outline's points taken into a key and a box, nothing made), a part whose key is the one of its kept
// group gets that group back, moved and restyled, and only the others are composed anew. Parts under
// a pixel of the view whose pixel another part covers already are left out.

#include "render2d/CRender.h"

#include "appstate/COrvexGlobal.h"
#include "model/CRocketPart.h"
#include "svg/QzanGroup.h"
#include "svg/QzanSvg.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

// --- Sketches

void CRender::PartSketch::add(quint64 word)
{
    // A multiply and shift mix per word: any change of a word changes the key.
    key = (key ^ word) * 0x9E3779B97F4A7C15ull;
    key ^= key >> 29;
}

void CRender::PartSketch::add(double value)
{
    quint64 word = 0;
    std::memcpy(&word, &value, sizeof word);
    add(word);
}

void CRender::PartSketch::add(const QString &text)
{
    add(quint64(uint(text.size())) << 32 | qHash(text));
}

void CRender::PartSketch::add(const QzanColor &color)
{
    add(color.toString());
}

void CRender::PartSketch::point(double x, double y)
{
    add(x);
    add(y);
    reach(x, y, 0, 0);
}

void CRender::PartSketch::reach(double x, double y, double halfWidth, double halfHeight)
{
    add(x);
    add(y);
    left = std::min(left, x - halfWidth);
    right = std::max(right, x + halfWidth);
    top = std::min(top, y - halfHeight);
    bottom = std::max(bottom, y + halfHeight);
}

QRectF CRender::PartSketch::bounds() const
{
    if (!(left <= right && top <= bottom))
        return QRectF();
    return QRectF(QPointF(left, top), QPointF(right, bottom)).translated(shiftX, shiftY);
}

bool CRender::keepsPartsNow() const
{
    // The overlays of the calculator and of the measurement change what they record as they draw.
    const bool overlays = theOrvexGlobal && (theOrvexGlobal->ejectionChargeMode || theOrvexGlobal->measureMode);
    return m_keepsParts && !m_forFile && !overlays;
}

quint64 CRender::sketchPart(CRocketPart *part, QRectF &box)
{
    PartSketch sketch;
    sketch.add(quint64(uint32_t(part->partType())));
    m_sketch = &sketch;
    m_partGroup = nullptr;
    m_currentPath = nullptr;
    m_currentText = nullptr;
    if (m_baseView)
        drawPartBase(part);
    else
        drawPartSideOrTop(part);
    m_sketch = nullptr;
    box = sketch.bounds();
    return sketch.key;
}

void CRender::sketchShownParts(const std::vector<CRocketPart *> &shown)
{
    struct Sketched
    {
        CRocketPart *part;
        quint64 key;
        QRectF box;
    };
    std::vector<Sketched> sketches;
    sketches.reserve(shown.size());
    const double margin = toDrawingLength(LeftMarginMm);
    m_sketchBoxes.reserve(int(shown.size()));
    for (CRocketPart *part : shown) {
        QRectF box;
        const quint64 key = sketchPart(part, box);
        m_sketchBoxes.insert(part, box);
        if (!box.isNull())
            box.translate(margin + (m_baseView ? 0 : toDrawingX(part->station())), 0);
        sketches.push_back({part, key, box});
    }
    // The sketches registered nothing worth keeping.
    m_partOutlines.clear();
    m_partCircles.clear();

    const double scale = pixelsPerDrawingUnit();
    std::unordered_set<quint64> covered;
    // A part a pixel wide or high is drawn; a smaller one only in a pixel no part before it took.
    const auto takesItsPixel = [&](const QRectF &box) {
        if (scale <= 0 || box.width() * scale >= 1 || box.height() * scale >= 1)
            return true;
        const QPointF centre = box.center() * scale;
        const auto column = quint64(uint32_t(int32_t(std::floor(qBound(-2e9, centre.x(), 2e9)))));
        const auto row = quint64(uint32_t(int32_t(std::floor(qBound(-2e9, centre.y(), 2e9)))));
        return covered.insert(column << 32 | row).second;
    };
    m_partKeys.reserve(int(shown.size()));
    // A part with nothing to draw (a sub-assembly, a pod not selected) shows as it is, without a group.
    int empty = 0;
    // The selected parts first, each drawn whatever its size.
    for (const Sketched &sketch : sketches) {
        if (sketch.box.isNull()) {
            ++empty;
        } else if (isPartSelected(sketch.part) || isSelectedIn3D(sketch.part)) {
            takesItsPixel(sketch.box);
            m_partKeys.insert(sketch.part, sketch.key);
        }
    }
    for (const Sketched &sketch : sketches) {
        if (!sketch.box.isNull() && !m_partKeys.contains(sketch.part) && takesItsPixel(sketch.box))
            m_partKeys.insert(sketch.part, sketch.key);
    }
    m_drawnParts = int(m_partKeys.size()) + empty;
}

void CRender::sketchDrawnParts(const std::vector<CRocketPart *> &shown)
{
    m_partKeys.reserve(m_drawnParts);
    for (CRocketPart *part : shown) {
        if (!m_boundReached || m_partsToDraw.contains(part)) {
            QRectF box;
            m_partKeys.insert(part, sketchPart(part, box));
            m_sketchBoxes.insert(part, box);
        }
    }
    m_partOutlines.clear();
    m_partCircles.clear();
}

// --- Groups kept and made

void CRender::drawPart(CRocketPart *part)
{
    if (m_keepingParts && drawKeptGroup(part))
        return;
    QzanGroup *group = createPartGroup(part, true);
    if (m_baseView)
        drawPartBase(part);
    else
        drawPartSideOrTop(part);
    ++m_composedParts;
    if (!m_keepingParts || !group)
        return;
    KeptGroup &kept = m_keptGroups[part];
    // The group it replaces leaves its place.
    if (kept.owned)
        damageBox(kept);
    kept = KeptGroup();
    kept.box = m_sketchBoxes.value(part);
    kept.stationX = partStationX(part);
    kept.key = m_partKeys.value(part);
    kept.group = group;
    kept.hasOutlines = m_partOutlines.contains(part);
    kept.outlines = m_partOutlines.value(part);
    kept.hasCircles = m_partCircles.contains(part);
    kept.circles = m_partCircles.value(part);
    kept.used = true;
}

bool CRender::drawKeptGroup(CRocketPart *part)
{
    const auto found = m_keptGroups.find(part);
    if (found == m_keptGroups.end() || !found->second.owned || found->second.key != m_partKeys.value(part)
        || !m_drawingGroup)
        return false;
    KeptGroup &kept = found->second;
    auto *group = static_cast<QzanGroup *>(kept.owned.get());
    group->setParent(m_drawingGroup);
    m_drawingGroup->getChildren().push_back(std::move(kept.owned));
    m_partGroup = group;
    group->setId(partGroupId(*part));
    const QzanColor stroke = group->getStroke();
    const QzanLength strokeWidth = group->getStrokeWidth();
    const bool widePen = group->getRuntimeFlag();
    stylePartGroup(part, *group, true);
    const double stationX = partStationX(part);
    kept.changed = stroke != group->getStroke() || !strokeWidth.equalsLength(group->getStrokeWidth())
                   || strokeWidth.hasValue() != group->getStrokeWidth().hasValue()
                   || widePen != group->getRuntimeFlag() || stationX != kept.stationX;
    if (kept.changed)
        damageBox(kept);
    kept.stationX = stationX;
    kept.box = m_sketchBoxes.value(part);
    if (kept.hasOutlines)
        m_partOutlines.insert(part, kept.outlines);
    if (kept.hasCircles)
        m_partCircles.insert(part, kept.circles);
    kept.used = true;
    return true;
}

void CRender::takeKeptGroups()
{
    m_drawingMatrixKnown = m_keptDrawingGroup && m_keptIn == m_document;
    m_damagedBoxes.clear();
    if (!m_keptDrawingGroup)
        return;
    if (m_keptIn == m_document) {
        m_drawingMatrix = m_keptDrawingGroup->runtimeMatrix();
        QzanSvgChildList &children = m_keptDrawingGroup->getChildren();
        for (std::unique_ptr<QzanSvgBase> &child : children) {
            const auto found = m_keptGroupParts.constFind(child.get());
            if (found == m_keptGroupParts.constEnd())
                continue;
            child->setParent(nullptr);
            m_keptGroups[found.value()].owned = std::move(child);
        }
        children.erase(std::remove(children.begin(), children.end(), nullptr), children.end());
    } else {
        // Composed into another document since: the groups are that document's.
        for (auto kept = m_keptGroups.begin(); kept != m_keptGroups.end();)
            kept = kept->second.owned ? std::next(kept) : m_keptGroups.erase(kept);
    }
    m_keptGroupParts.clear();
    m_keptDrawingGroup = nullptr;
    m_keptIn = nullptr;
}

void CRender::keepGroupsDrawn()
{
    for (auto kept = m_keptGroups.begin(); kept != m_keptGroups.end();) {
        if (!kept->second.used) {
            damageBox(kept->second);
            kept = m_keptGroups.erase(kept);
            continue;
        }
        kept->second.used = false;
        m_keptGroupParts.insert(kept->second.group, kept->first);
        ++kept;
    }
    m_keptDrawingGroup = m_drawingGroup;
    m_keptIn = m_document;
    if (!m_drawingGroup)
        return;
    // The view keeps the picture it painted last until it paints this drawing: damage is placed by
    // that picture's matrix.
    if (m_drawingMatrixKnown)
        m_drawingGroup->setRuntimeMatrix(m_drawingMatrix);
    // A group drawn before one that came before it is reordered; a group changed is drawn anew.
    int index = 0;
    int latestBefore = -1;
    for (const std::unique_ptr<QzanSvgBase> &child : m_drawingGroup->getChildren()) {
        const auto found = m_keptGroupParts.constFind(child.get());
        if (found == m_keptGroupParts.constEnd())
            continue;
        KeptGroup &kept = m_keptGroups[found.value()];
        if (kept.index >= 0 && kept.index < latestBefore)
            kept.changed = true;
        latestBefore = std::max(latestBefore, kept.index);
        kept.index = index++;
        if (kept.changed)
            damageBox(kept);
    }
}

CRocketPartList CRender::partsDrawnSelected() const
{
    CRocketPartList parts;
    if (!m_keptDrawingGroup)
        return parts;
    for (const auto &kept : m_keptGroups) {
        const QzanGroup &group = *kept.second.group;
        const bool widePen = group.getRuntimeFlag() || group.getStrokeWidth().hasValue();
        const bool ownColour = hasSelection() && group.getStroke() != m_options.rgbHighlight;
        if (widePen || ownColour)
            parts.append(const_cast<CRocketPart *>(kept.first));
    }
    return parts;
}
