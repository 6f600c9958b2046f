/*
 * Tracks what a drawing pass over an SVG tree needs at the element it has reached: coordinate
 * system, unit sizes, resolved style and text position. Entering an element may push a state whose
 * matrix already contains its parents', and the returned flag tells leaveElement whether to pop
 * it. Style queries ask the defs override, the class rule, the element and then its parents, and
 * the parent walk can be kept in a cascade. Text states form a second stack, with text chunks
 * recorded while measuring and stepped through while drawing. References are looked up in a table
 * of ids that points into the tree.
 */
#include "svg/QzanPlayerBase.h"

#include "foundation/QzanErrors.h"
#include "svg/QzanCircle.h"
#include "svg/QzanEllipse.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanMarker.h"
#include "svg/QzanPath.h"
#include "svg/QzanPathGeometry.h"
#include "svg/QzanPolygon.h"
#include "svg/QzanPreserveAspectRatio.h"
#include "svg/QzanQuadBase.h"
#include "svg/QzanRect.h"
#include "svg/QzanStyle.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgMember.h"
#include "svg/QzanText.h"
#include "svg/QzanTextPath.h"
#include "svg/QzanTransforms.h"
#include "svg/QzanTref.h"
#include "svg/QzanTspan.h"
#include "svg/QzanUse.h"

#include <algorithm>
#include <initializer_list>

namespace {

namespace ElementKind = QzanSvgElementKind;

bool present(const QzanBaseAttribute &attribute)
{
    return attribute.hasValue();
}

bool present(const QString &text)
{
    return !text.isEmpty();
}

bool present(const QzanDashArray &dashes)
{
    return !dashes.empty();
}

// Which elements of the parent chain may give a property.
enum class Chain { AnyElement, FontHolders, MarkerHolders };

// Kinds outside the list are passed over and do not end the walk: a font-family set on a textPath
// is ignored, yet the text around it is still asked.
bool givesProperty(Chain chain, int32_t kind)
{
    switch (chain) {
    case Chain::FontHolders:
        return kind == ElementKind::Group || kind == ElementKind::Svg || kind == ElementKind::Text
            || kind == ElementKind::Tspan;
    case Chain::MarkerHolders:
        return kind == ElementKind::Group || kind == ElementKind::Line || kind == ElementKind::Path
            || kind == ElementKind::Polygon || kind == ElementKind::Polyline || kind == ElementKind::Svg;
    case Chain::AnyElement:
        break;
    }
    return true;
}

// The first of the names that the holder has with a value, copied into out.
template <typename T, typename Holder>
bool takeProperty(const Holder &holder, std::initializer_list<const char *> names, T &out)
{
    // The order of the names is their priority within one holder: with opacity and fill-opacity
    // both set, opacity is copied. A value that is absent or empty counts as not given, and out
    // keeps its content when nothing is found.
    for (const char *name : names) {
        const T *value = QzanSvgMember::find<T>(holder, name);
        if (value && present(*value)) {
            out = *value;
            return true;
        }
    }
    return false;
}

const QzanKeywordAttribute *keyword(const QzanSvgBase &element, const char *name)
{
    return QzanSvgMember::find<QzanKeywordAttribute>(element, name);
}

// The holder has one of the properties.
template <typename T, typename Holder> bool holdsProperty(const Holder &holder, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const T *value = QzanSvgMember::find<T>(holder, name);
        if (value && present(*value))
            return true;
    }
    return false;
}

// The properties the cascade keeps, one slot each.
enum Slot { ColorSlot, FillSlot, StrokeSlot, FillOpacitySlot, StrokeOpacitySlot, StrokeWidthSlot, LinecapSlot,
            LinejoinSlot, DasharraySlot, FontFamilySlot, FontSizeSlot, FontStyleSlot, FontWeightSlot,
            MarkerStartSlot, MarkerMidSlot, MarkerEndSlot };

using Cascade = QzanPlayerBase::Cascade;
// A slot is both an index into givers and the number of a bit in a 32-bit mask. MarkerEndSlot is
// 15, so at least 16 givers are needed; a slot added behind it would escape this check.
static_assert(MarkerEndSlot < int(std::tuple_size_v<decltype(QzanPlayerBase::CascadeNode::givers)>),
              "a cascade node keeps every slot");

// The node of the chain from the node up that gives the property, null when none does; kept in the
// cascade when there is one.
template <typename T>
const QzanSvgBase *givingNode(const QzanSvgBase *node, std::initializer_list<const char *> names, Chain chain,
                              Cascade *cascade, int slot)
{
    if (!node)
        return nullptr;
    const uint32_t bit = 1u << slot;
    // The pointer stays in use while the recursion below adds entries for the parents, so Cascade
    // has to be a container whose insertions leave references to its elements valid.
    QzanPlayerBase::CascadeNode *kept = cascade ? &(*cascade)[node] : nullptr;
    // A null giver is a kept answer too, so the bit and not the pointer tells whether the question
    // was already asked.
    if (kept && (kept->known & bit))
        return kept->givers[size_t(slot)];
    // The recursion leaves its answer at each node it passes, so siblings find it at their common
    // parent. The node is kept, not the value: a changed value on the giver is still seen, but
    // adding or removing a property along the chain needs keepCascade to clear the answers.
    const QzanSvgBase *giver = givesProperty(chain, node->elementKind()) && holdsProperty<T>(*node, names)
        ? node
        : givingNode<T>(node->getParent(), names, chain, cascade, slot);
    if (kept) {
        kept->known |= bit;
        kept->givers[size_t(slot)] = giver;
    }
    return giver;
}

// The cascade: the style override, the class rule, then the element and its parents.
template <typename T>
bool resolveProperty(const QzanSvgBase *styleOverride, const QzanStyle *classStyle, const QzanSvgBase &element,
                     std::initializer_list<const char *> names, T &out, Chain chain, Cascade *cascade, int slot)
{
    if (styleOverride && takeProperty(*styleOverride, names, out))
        return true;
    if (classStyle && takeProperty(*classStyle, names, out))
        return true;
    if (givesProperty(chain, element.elementKind()) && takeProperty(element, names, out))
        return true;
    // The element's own value is read afresh above, and the kept walk starts at its parent. The
    // giver passed the same test that takeProperty makes, so the value is found there again.
    const QzanSvgBase *giver = givingNode<T>(element.getParent(), names, chain, cascade, slot);
    return giver && takeProperty(*giver, names, out);
}

} // namespace

QzanPlayerBase::QzanPlayerBase() = default;

QzanPlayerBase::~QzanPlayerBase() = default;

// ---- States -------------------------------------------------------------------------------------

std::unique_ptr<QzanPlayerState> QzanPlayerBase::pushState(const QzanSvg *root)
{
    // Builds a state without pushing it; the caller finishes the matrix and hands it to the other
    // overload. Margin and zoom are applied while the stack is still empty, that is for the
    // outermost svg, and reach nested elements through their parents' matrices.
    auto state = std::make_unique<QzanPlayerState>();
    if (root && m_stateStack.empty()) {
        if (m_marginX != 0 || m_marginY != 0)
            state->matrix.translate(m_marginX, m_marginY);
        m_zoomScale = root->getCurrentscale();
        m_zoomX = root->getCurrentxtranslate();
        m_zoomY = root->getCurrentytranslate();
        // QTransform puts a later call in front of the earlier ones, so points are panned first
        // and then scaled, and the margin stays unscaled. With margin 5, scale 2 and x translation
        // 10, x = 0 lands at (0 + 10) * 2 + 5 = 25.
        QTransform zoom;
        if (m_zoomScale.hasValue())
            zoom.scale(m_zoomScale.value(), m_zoomScale.value());
        if (m_zoomX.hasValue())
            zoom.translate(m_zoomX.value(), 0);
        if (m_zoomY.hasValue())
            zoom.translate(0, m_zoomY.value());
        m_exSize = zoomedFontHeight();
        state->matrix = zoom * state->matrix;
    }
    // Qt multiplies row vectors, so the local matrix stands on the left to act first. The product
    // holds the whole chain, which lets leaveElement restore the outer system by just popping.
    if (const QzanPlayerState *parent = currentState())
        state->matrix = state->matrix * parent->matrix;
    return state;
}

void QzanPlayerBase::pushState(std::unique_ptr<QzanPlayerState> state)
{
    m_stateStack.push_back(std::move(state));
}

QzanPlayerState *QzanPlayerBase::currentState() const
{
    return m_stateStack.empty() ? nullptr : m_stateStack.back().get();
}

double QzanPlayerBase::currentScale() const
{
    return m_zoomScale.hasValue() ? m_zoomScale.value() : 0;
}

void QzanPlayerBase::setDevice(double dpiX, double dpiY, double width, double height, double fontHeight)
{
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    // The margin is taken off both sides: a width of 800 with a margin of 10 leaves 780.
    // setMargins does not recompute this, so the margins have to be set first.
    m_deviceWidth = width - 2 * m_marginX;
    m_deviceHeight = height - 2 * m_marginY;
    m_fontHeight = fontHeight;
    m_exSize = zoomedFontHeight();
}

void QzanPlayerBase::setMargins(double marginX, double marginY)
{
    m_marginX = marginX;
    m_marginY = marginY;
}

// One ex follows the zoom: the device font's height times the zoom, 0 while the drawing is not zoomed.
// It is recomputed, never multiplied again, so repeated paints keep one size.
double QzanPlayerBase::zoomedFontHeight() const
{
    return m_zoomScale.hasValue() ? m_fontHeight * m_zoomScale.value() : 0;
}

// ---- Units --------------------------------------------------------------------------------------

double QzanPlayerBase::toUserUnits(int32_t unit, double value, double dpi, double percentBase) const
{
    switch (unit) {
    case QzanCoordinate::UnitPercent:
        return value == 0 ? 0 : value / 100 * percentBase;
    case QzanCoordinate::UnitEm:
        return m_emSize * value;
    case QzanCoordinate::UnitEx:
        return m_exSize * value;
    default:
        return QzanCoordinate::absoluteUnitPixels(unit, value, dpi);
    }
}

double QzanPlayerBase::toUserX(const QzanCoordinate &length) const
{
    return toUserUnits(length.unit(), length.doubleValue(), m_dpiX, m_percentWidth);
}

double QzanPlayerBase::toUserY(const QzanCoordinate &length) const
{
    return toUserUnits(length.unit(), length.doubleValue(), m_dpiY, m_percentHeight);
}

double QzanPlayerBase::toUserLength(const QzanCoordinate &length) const
{
    // Lengths with no direction of their own, such as a radius, use the horizontal dpi and percent
    // base: 10% with a base width of 400 is 40, whatever the height.
    return toUserX(length);
}

// ---- Entering and leaving elements --------------------------------------------------------------

bool QzanPlayerBase::enterElement(QzanSvgBase &element)
{
    // The result says whether a state was pushed and belongs in the matching leaveElement call.
    // False also covers an element without a transform, which is drawn in the current coordinate
    // system.
    switch (element.elementKind()) {
    case ElementKind::Svg:
        if (auto *svg = dynamic_cast<QzanSvg *>(&element))
            return enterSvg(*svg);
        return false;
    case ElementKind::Group:
        // The size is converted before the assignment, so a font size in em refers to the em in
        // force so far: 2em while the em is 10 makes it 20.
        if (auto *group = dynamic_cast<QzanGroup *>(&element); group && group->getFontSize().hasValue())
            m_emSize = toUserY(group->getFontSize());
        return pushTransformed(element);
    case ElementKind::Text:
        if (auto *text = dynamic_cast<QzanText *>(&element); text && text->getFontSize().hasValue())
            m_emSize = toUserY(text->getFontSize());
        return pushTransformed(element);
    case ElementKind::Use:
        if (auto *use = dynamic_cast<QzanUse *>(&element))
            return enterUse(*use);
        return false;
    case ElementKind::Image:
        placeImage(element);
        return pushTransformed(element);
    case ElementKind::Circle:
    case ElementKind::Ellipse:
    case ElementKind::Line:
    case ElementKind::Path:
    case ElementKind::Polygon:
    case ElementKind::Polyline:
    case ElementKind::Rect:
    case ElementKind::Symbol:
        return pushTransformed(element);
    default:
        return false;
    }
}

// The viewport of an svg element: the device, or the element's width and height, with its viewBox
// fitted in; a nested svg places its viewport at its x and y. At the root, percentages refer to the
// device.
bool QzanPlayerBase::enterSvg(QzanSvg &svg)
{
    const bool nested = !m_stateStack.empty();
    if (!nested) {
        m_percentWidth = m_deviceWidth;
        m_percentHeight = m_deviceHeight;
    }
    double width = m_deviceWidth;
    double height = m_deviceHeight;
    // The conversion runs before the assignment, so a width of 50% counts against the outer base,
    // and its result becomes the base for what follows: 50% of 800 gives 400.
    if (svg.getWidth().hasValue())
        m_percentWidth = width = toUserLength(svg.getWidth());
    if (svg.getHeight().hasValue())
        m_percentHeight = height = toUserY(svg.getHeight());
    if (svg.getFontSize().hasValue())
        m_emSize = toUserY(svg.getFontSize());
    const QzanQuadBase &viewBox = *QzanSvgMember::find<QzanQuadBase>(svg, "viewBox");
    // Inside a viewBox, percentages refer to its own units. This has to follow the conversion of
    // width and height, which are measured in the surrounding units.
    if (viewBox.hasValue()) {
        m_percentWidth = viewBox.getWidth();
        m_percentHeight = viewBox.getHeight();
    }
    // The steps below each go in front of the matrix, so points pass them from last to first: the
    // svg's transform, the viewBox fit, the offset of a nested svg, and finally the parents or, at
    // the root, zoom and margin.
    std::unique_ptr<QzanPlayerState> state = pushState(&svg);
    if (nested)
        state->matrix.translate(svg.getX().hasValue() ? toUserX(svg.getX()) : 0,
                                svg.getY().hasValue() ? toUserY(svg.getY()) : 0);
    setViewport(*state, width, height, viewBox, *QzanSvgMember::find<QzanPreserveAspectRatio>(svg, "preserveAspectRatio"));
    if (!svg.getTransform().items().empty())
        applyTransforms(*state, svg.getTransform());
    pushState(std::move(state));
    return true;
}

bool QzanPlayerBase::pushTransformed(const QzanSvgBase &element)
{
    if (!element.getTransform().hasValue())
        return false;
    std::unique_ptr<QzanPlayerState> state = pushState();
    applyTransforms(*state, element.getTransform());
    pushState(std::move(state));
    return true;
}

// A use element draws its target under its transform list, moved by its x and y.
bool QzanPlayerBase::enterUse(const QzanUse &use)
{
    if (!use.getX().hasValue() && !use.getY().hasValue() && !use.getTransform().hasValue())
        return false;
    std::unique_ptr<QzanPlayerState> state = pushState();
    applyTransforms(*state, use.getTransform());
    // Translating after the transform list makes the offset act first: x = 10 under a scale of 2
    // moves the target by 20.
    state->matrix.translate(use.getX().hasValue() ? toUserX(use.getX()) : 0,
                            use.getY().hasValue() ? toUserY(use.getY()) : 0);
    pushState(std::move(state));
    return true;
}

bool QzanPlayerBase::leaveElement(bool pushed)
{
    // Popping for an element that pushed nothing would remove an ancestor's state and shift
    // whatever is still to be drawn under it.
    if (!pushed || m_stateStack.empty())
        return false;
    m_stateStack.pop_back();
    return true;
}

void QzanPlayerBase::placeImage(QzanSvgBase &element) const
{
    auto *image = dynamic_cast<QzanImage *>(&element);
    if (!image)
        return;
    const double width = image->getWidth().hasValue() ? toUserLength(image->getWidth()) : 0;
    const double height = image->getHeight().hasValue() ? toUserY(image->getHeight()) : 0;
    if (!image->loadPicture(width, height))
        return;
    QTransform placement;
    fitViewBox(placement, width, height, image->intrinsicBox(),
               *QzanSvgMember::find<QzanPreserveAspectRatio>(*image, "preserveAspectRatio"));
    image->placePicture(placement);
}

// ---- Viewports and transforms -------------------------------------------------------------------

void QzanPlayerBase::setViewport(QzanPlayerState &state, double width, double height, const QzanQuadBase &viewBox,
                                 const QzanPreserveAspectRatio &aspect) const
{
    if (viewBox.hasValue())
        fitViewBox(state.matrix, width, height, viewBox, aspect);
}

void QzanPlayerBase::fitViewBox(QTransform &matrix, double width, double height, const QzanQuadBase &viewBox,
                                const QzanPreserveAspectRatio &aspect) const
{
    const double vx = viewBox.getX();
    const double vy = viewBox.getY();
    const double vw = viewBox.getWidth();
    const double vh = viewBox.getHeight();
    // This check and the next keep the divisions below from a zero divisor; a viewBox without area
    // leaves the matrix as it was.
    if (vw <= 0 || vh <= 0)
        return;
    // A viewport without area shows nothing.
    if (width <= 0 || height <= 0) {
        matrix.scale(0, 0);
        return;
    }
    const double sx = width / vw;
    const double sy = height / vh;
    const double viewBoxAspect = vw / vh;
    const double viewportAspect = width / height;
    const int32_t value = aspect.hasValue() ? aspect.enumValue() : QzanPreserveAspectRatio().enumValue();
    using Bits = QzanPreserveAspectRatio;
    constexpr int32_t alignmentBits = Bits::XMin | Bits::XMid | Bits::XMax | Bits::YMin | Bits::YMid | Bits::YMax;
    // No alignment bit means that each axis is stretched on its own to fill the viewport, without
    // keeping the proportions.
    if ((value & alignmentBits) == 0) {
        matrix.scale(sx, sy);
        matrix.translate(-vx, -vy);
        return;
    }
    const bool meet = value & Bits::Meet;
    // Meet takes the smaller of the two scales so that everything fits, slice the larger so that
    // the viewport is filled. A 100 by 100 viewBox in a 200 by 100 viewport is scaled by height
    // (1) for meet and by width (2) for slice.
    const bool byHeight = (viewBoxAspect < viewportAspect && meet) || (viewBoxAspect >= viewportAspect && !meet);
    double tx = -vx;
    double ty = -vy;
    if (byHeight) {
        matrix.scale(sy, sy);
        // The viewBox width less the viewport width in viewBox units: negative for free space,
        // positive for a part cut off. The example under meet gives 100 - 100 * 200 / 100 = -100,
        // so XMid shifts by +50 and centres the box. With neither XMid nor XMin, the full
        // difference brings the right edges together.
        const double extra = vw - vh * width / height;
        if (value & Bits::XMid)
            tx -= extra / 2;
        else if (!(value & Bits::XMin))
            tx -= extra;
    } else {
        matrix.scale(sx, sx);
        // The same for the other axis: under slice the example gives 100 - 100 * 100 / 200 = 50,
        // and YMid shifts by -25, cutting equal strips off top and bottom.
        const double extra = vh - vw * height / width;
        if (value & Bits::YMid)
            ty -= extra / 2;
        else if (!(value & Bits::YMin))
            ty -= extra;
    }
    matrix.translate(tx, ty);
}

void QzanPlayerBase::applyTransforms(QzanPlayerState &state, const QzanTransforms &transforms) const
{
    if (const std::optional<QTransform> matrix = transforms.toMatrix())
        state.matrix = *matrix * state.matrix;
}

bool QzanPlayerBase::enterMarker(const QzanMarker &marker, const QPoint &from, const QPoint &to, const QPoint *third,
                                 const QPoint &at)
{
    // Later steps act first on the marker's points: the reference point goes to the origin, then
    // come the viewBox fit, the stroke width scale and the rotation, and last the move to the
    // vertex. Another order would turn or scale the marker about the wrong point.
    std::unique_ptr<QzanPlayerState> state = pushState();
    state->matrix.translate(at.x(), at.y());
    const QzanKeywordAttribute &orient = *keyword(marker, "orient");
    if (orient.hasValue()) {
        // A number is used as the angle itself; otherwise the marker follows the segment from-to,
        // or the halfway direction when a third point is given. Without orient it is not turned.
        double degrees = 0;
        if (orient.enumValue() == QzanBaseEnumAttribute::NumberOverride)
            degrees = orient.number();
        else
            degrees = third ? QzanPathGeometry::bisectorAngleDegrees(from, to, *third)
                            : QzanPathGeometry::lineAngleDegrees(from, to);
        if (degrees != 0)
            state->matrix.rotate(degrees);
    }
    constexpr int32_t strokeWidthUnits = 0;
    // Uses the width that resolveStrokeWidth stored last, so that has to be called for the marked
    // element before its markers are entered. Under a stroke width of 2, a viewBox fitted into the
    // default size of 3 covers 6 units.
    if (keyword(marker, "markerUnits")->enumValue() == strokeWidthUnits)
        state->matrix.scale(m_strokeWidth.doubleValue(), m_strokeWidth.doubleValue());
    const double width = marker.getMarkerwidth().hasValue() ? toUserLength(marker.getMarkerwidth()) : 3;
    const double height = marker.getMarkerheight().hasValue() ? toUserY(marker.getMarkerheight()) : 3;
    setViewport(*state, width, height, *QzanSvgMember::find<QzanQuadBase>(marker, "viewBox"),
                *QzanSvgMember::find<QzanPreserveAspectRatio>(marker, "preserveAspectRatio"));
    if (marker.getRefx().hasValue() || marker.getRefy().hasValue())
        state->matrix.translate(marker.getRefx().hasValue() ? -toUserX(marker.getRefx()) : 0,
                                marker.getRefy().hasValue() ? -toUserY(marker.getRefy()) : 0);
    pushState(std::move(state));
    return true;
}

// ---- Id table -----------------------------------------------------------------------------------

int32_t QzanPlayerBase::registerDefs(QzanSvgBase *defs)
{
    if (!defs)
        return QzanResult::NullDefs;
    // The defs element itself serves as the override that the resolvers ask first; with several
    // defs, the one registered last is in force.
    m_styleOverride = defs;
    int32_t result = QzanResult::Ok;
    // Keeps the first problem while the loop goes on, so one child without an id does not stop the
    // others from being registered.
    const auto note = [&result](int32_t code) {
        if (result == QzanResult::Ok)
            result = code;
    };
    // Direct children alone are entered, and the first holder of an id keeps it. The table holds
    // plain pointers, so forgetReferences must run before the tree is destroyed.
    for (const auto &child : defs->getChildren()) {
        const QString id = child->getId();
        if (id.isEmpty())
            note(QzanResult::EmptyDefsId);
        else if (m_idTable.contains(id))
            note(QzanResult::DuplicateDefsId);
        else
            m_idTable.insert(id, child.get());
    }
    return result;
}

int32_t QzanPlayerBase::registerMarker(QzanSvgBase *marker)
{
    // An empty or already taken id is skipped without an error code, unlike in registerDefs.
    if (marker && !marker->getId().isEmpty() && !m_idTable.contains(marker->getId()))
        m_idTable.insert(marker->getId(), marker);
    return QzanResult::Ok;
}

void QzanPlayerBase::forgetReferences()
{
    // The table, the override and the text states point into the element tree. With the index back
    // at -1, the first beginChunk of a drawing pass lands on chunk 0. The kept cascade is cleared
    // by keepCascade, not here.
    m_idTable.clear();
    m_styleOverride = nullptr;
    m_textStack.clear();
    m_chunkList.clear();
    m_chunkIndex = -1;
}

QzanMarker *QzanPlayerBase::findMarker(const QString &reference) const
{
    // parseUrlReference works in place, hence the copy: url(#a) becomes a. An unknown id gives
    // null from the table, and the kind is checked so that a reference to some other element
    // counts as not found.
    QString id = reference;
    QzanPathGeometry::parseUrlReference(id);
    QzanSvgBase *element = m_idTable.value(id);
    return element && element->elementKind() == ElementKind::Marker ? dynamic_cast<QzanMarker *>(element) : nullptr;
}

QzanSvgBase *QzanPlayerBase::findGradient(const QString &reference) const
{
    QString id = reference;
    QzanPathGeometry::parseUrlReference(id);
    QzanSvgBase *element = m_idTable.value(id);
    if (!element)
        return nullptr;
    const int32_t kind = element->elementKind();
    return kind == ElementKind::LinearGradient || kind == ElementKind::RadialGradient ? element : nullptr;
}

namespace {

// The element a reference of the form "#id" names, the "#" optional.
QzanSvgBase *lookupHref(const QHash<QString, QzanSvgBase *> &table, QString href)
{
    if (href.startsWith(QLatin1Char('#')))
        href.remove(0, 1);
    return href.isEmpty() ? nullptr : table.value(href);
}

} // namespace

QzanSvgBase *QzanPlayerBase::findUseTarget(const QzanUse &use) const
{
    return lookupHref(m_idTable, use.getXlinkHref());
}

QzanPath *QzanPlayerBase::findTextPathTarget(const QzanTextPath &textPath) const
{
    QzanSvgBase *element = lookupHref(m_idTable, textPath.getXlinkHref());
    return element && element->elementKind() == ElementKind::Path ? dynamic_cast<QzanPath *>(element) : nullptr;
}

QzanText *QzanPlayerBase::findTrefTarget(const QzanTref &tref) const
{
    QzanSvgBase *element = lookupHref(m_idTable, tref.getXlinkHref());
    return element && element->elementKind() == ElementKind::Text ? dynamic_cast<QzanText *>(element) : nullptr;
}

// ---- Style cascade ------------------------------------------------------------------------------

void QzanPlayerBase::keepCascade(bool on)
{
    // Clears on both switches, and also when the setting is unchanged, so a call with true drops
    // kept answers after the tree or its styles changed.
    m_keepCascade = on;
    m_cascade.clear();
    ++m_cascadeGeneration;
}

QzanPlayerBase::Cascade *QzanPlayerBase::cascade() const
{
    return m_keepCascade ? &m_cascade : nullptr;
}

const QzanStyle *QzanPlayerBase::findClassStyle(const QzanSvgBase &element) const
{
    if (element.getClass().isEmpty())
        return nullptr;
    // The nearest node with a matching rule wins, beginning with the element itself. The element
    // is passed along because the rule is sought for it, not for the node being asked.
    for (const QzanSvgBase *node = &element; node; node = node->getParent()) {
        if (const QzanStyle *style = node->findClassStyle(&element))
            return style;
    }
    return nullptr;
}

bool QzanPlayerBase::resolveColor(const QzanSvgBase &element, QzanColor &color) const
{
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"color"}, color, Chain::AnyElement, cascade(), ColorSlot);
}

namespace {

// A paint of currentColor takes the resolved "color"; none found, or currentColor again, is no paint.
bool resolvePaint(const QzanPlayerBase &player, bool found, const QzanSvgBase &element, QzanColor &paint)
{
    if (!found || !paint.isCurrentColor())
        return found;
    // The colour is resolved from the drawn element, not from the one that gave the paint: a
    // currentColor inherited from a group takes the color set on the shape inside it.
    QzanColor color;
    if (!player.resolveColor(element, color) || color.isCurrentColor()) {
        paint = QzanColor();
        return false;
    }
    paint = color;
    return true;
}

} // namespace

bool QzanPlayerBase::resolveFill(const QzanSvgBase &element, QzanColor &fill) const
{
    const bool found =
        resolveProperty(m_styleOverride, findClassStyle(element), element, {"fill"}, fill, Chain::AnyElement, cascade(), FillSlot);
    return resolvePaint(*this, found, element, fill);
}

bool QzanPlayerBase::resolveStroke(const QzanSvgBase &element, QzanColor &stroke) const
{
    const bool found =
        resolveProperty(m_styleOverride, findClassStyle(element), element, {"stroke"}, stroke, Chain::AnyElement, cascade(), StrokeSlot);
    return resolvePaint(*this, found, element, stroke);
}

bool QzanPlayerBase::resolveFillOpacity(const QzanSvgBase &element, QzanRangedNumber &opacity) const
{
    // Opacity beats fill-opacity on one element, but the nearest element with either of them wins:
    // a shape's own fill-opacity is taken before the opacity of its group.
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"opacity", "fill-opacity"}, opacity,
                           Chain::AnyElement, cascade(), FillOpacitySlot);
}

bool QzanPlayerBase::resolveStrokeOpacity(const QzanSvgBase &element, QzanRangedNumber &opacity) const
{
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"opacity", "stroke-opacity"},
                           opacity, Chain::AnyElement, cascade(), StrokeOpacitySlot);
}

bool QzanPlayerBase::resolveStrokeWidth(const QzanSvgBase &element, QzanLength &width)
{
    const bool found = resolveProperty(m_styleOverride, findClassStyle(element), element, {"stroke-width"}, width,
                                       Chain::AnyElement, cascade(), StrokeWidthSlot);
    // Stored for enterMarker, which scales by it. Without the fallback to 1, the width of an
    // earlier element would scale the next markers. The caller's width stays untouched when
    // nothing is found.
    m_strokeWidth = found ? width : QzanLength(1);
    return found;
}

bool QzanPlayerBase::resolveStrokeLinecap(const QzanSvgBase &element, QzanStroke_linecap &cap) const
{
    // The template takes the type it looks up from out, so the reference makes it search for the
    // keyword base class instead of the concrete type.
    QzanKeywordAttribute &out = cap;
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"stroke-linecap"}, out,
                           Chain::AnyElement, cascade(), LinecapSlot);
}

bool QzanPlayerBase::resolveStrokeLinejoin(const QzanSvgBase &element, QzanStroke_linejoin &join) const
{
    QzanKeywordAttribute &out = join;
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"stroke-linejoin"}, out,
                           Chain::AnyElement, cascade(), LinejoinSlot);
}

bool QzanPlayerBase::resolveStrokeDasharray(const QzanSvgBase &element, QzanDashArray &dashes) const
{
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"stroke-dasharray"}, dashes,
                           Chain::AnyElement, cascade(), DasharraySlot);
}

bool QzanPlayerBase::resolveFontFamily(const QzanSvgBase &element, QString &family) const
{
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"font-family"}, family,
                           Chain::FontHolders, cascade(), FontFamilySlot);
}

bool QzanPlayerBase::resolveFontSize(const QzanSvgBase &element, QzanLength &size) const
{
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"font-size"}, size,
                           Chain::FontHolders, cascade(), FontSizeSlot);
}

bool QzanPlayerBase::resolveFontStyle(const QzanSvgBase &element, QzanFont_style &style) const
{
    QzanKeywordAttribute &out = style;
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"font-style"}, out,
                           Chain::FontHolders, cascade(), FontStyleSlot);
}

bool QzanPlayerBase::resolveFontWeight(const QzanSvgBase &element, QzanFont_weight &weight) const
{
    QzanKeywordAttribute &out = weight;
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"font-weight"}, out,
                           Chain::FontHolders, cascade(), FontWeightSlot);
}

bool QzanPlayerBase::resolveMarkerStart(const QzanSvgBase &element, QString &reference) const
{
    // A circle or rect is not among the marker holders, so its own marker-start is passed over,
    // while a value on a group around it is still returned.
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"marker-start"}, reference,
                           Chain::MarkerHolders, cascade(), MarkerStartSlot);
}

bool QzanPlayerBase::resolveMarkerMid(const QzanSvgBase &element, QString &reference) const
{
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"marker-mid"}, reference,
                           Chain::MarkerHolders, cascade(), MarkerMidSlot);
}

bool QzanPlayerBase::resolveMarkerEnd(const QzanSvgBase &element, QString &reference) const
{
    return resolveProperty(m_styleOverride, findClassStyle(element), element, {"marker-end"}, reference,
                           Chain::MarkerHolders, cascade(), MarkerEndSlot);
}

// ---- Bounds -------------------------------------------------------------------------------------

bool QzanPlayerBase::elementBounds(const QzanSvgBase &element, QRectF &rect) const
{
    // The box is in the element's own user units, before its transform. Line, path, polyline and
    // text give false like the other kinds not listed, and rect then keeps its old value.
    switch (element.elementKind()) {
    case ElementKind::Circle:
        if (auto *circle = dynamic_cast<const QzanCircle *>(&element)) {
            const double r = toUserLength(circle->getR());
            rect = QRectF(toUserX(circle->getCx()) - r, toUserY(circle->getCy()) - r, 2 * r, 2 * r);
            return true;
        }
        return false;
    case ElementKind::Ellipse:
        if (auto *ellipse = dynamic_cast<const QzanEllipse *>(&element)) {
            const double rx = toUserLength(ellipse->getRx());
            const double ry = toUserY(ellipse->getRy());
            rect = QRectF(toUserX(ellipse->getCx()) - rx, toUserY(ellipse->getCy()) - ry, 2 * rx, 2 * ry);
            return true;
        }
        return false;
    case ElementKind::Polygon:
        if (auto *polygon = dynamic_cast<const QzanPolygon *>(&element)) {
            const auto &points = polygon->getPoints().points();
            // For an empty list minmax_element returns end iterators, which must not be
            // dereferenced.
            if (points.empty())
                return false;
            // x and y are searched separately, so a corner may combine two points: (0, 5) and (10,
            // 0) give the box from (0, 0) to (10, 5).
            const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                          [](const auto &a, const auto &b) { return a.x() < b.x(); });
            const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                          [](const auto &a, const auto &b) { return a.y() < b.y(); });
            rect = QRectF(QPointF(minX->x(), minY->y()), QPointF(maxX->x(), maxY->y()));
            return true;
        }
        return false;
    case ElementKind::Rect:
        if (auto *box = dynamic_cast<const QzanRect *>(&element)) {
            const double width = toUserLength(box->getWidth());
            const double height = toUserY(box->getHeight());
            if (width <= 0 || height <= 0)
                return false;
            rect = QRectF(toUserX(box->getX()), toUserY(box->getY()), width, height);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---- Paths --------------------------------------------------------------------------------------

int32_t QzanPlayerBase::pathToPolygons(const QzanPath &path, QzanPathPoints &out)
{
    return QzanPathGeometry::flattenPath(*path.getD(), out);
}

int32_t QzanPlayerBase::pathToPolygons(QzanPath &path)
{
    return pathToPolygons(path, path.cachedPoints());
}

int32_t QzanPlayerBase::flattenIntoCache(QzanPath &path)
{
    return QzanPathGeometry::flattenPath(*path.getD(), path.cachedPoints());
}

// ---- Text layout --------------------------------------------------------------------------------

QzanTextState *QzanPlayerBase::currentTextState() const
{
    return m_textStack.empty() ? nullptr : m_textStack.back().get();
}

QzanTextState *QzanPlayerBase::pushTextState(std::unique_ptr<QzanTextState> state)
{
    m_textStack.push_back(std::move(state));
    return m_textStack.back().get();
}

void QzanPlayerBase::popTextState()
{
    if (!m_textStack.empty())
        m_textStack.pop_back();
}

QzanTextState *QzanPlayerBase::enterText(const QzanText &text)
{
    auto state = std::make_unique<QzanTextState>();
    state->textElement = &text;
    state->xList = &text.getX();
    state->yList = &text.getY();
    state->dxList = &text.getDx();
    state->dyList = &text.getDy();
    static_cast<QzanKeywordAttribute &>(state->baselineShift) = *keyword(text, "baseline-shift");
    const QzanKeywordAttribute &anchor = *keyword(text, "text-anchor");
    // Without its own text-anchor the text takes that of the enclosing text state, which is still
    // on top because the new state is pushed at the end.
    if (anchor.hasValue())
        static_cast<QzanKeywordAttribute &>(state->textAnchor) = anchor;
    else if (const QzanTextState *enclosing = currentTextState())
        state->textAnchor = enclosing->textAnchor;
    return pushTextState(std::move(state));
}

// A state for a span: its lists and baseline-shift, the position taken over from the enclosing state.
std::unique_ptr<QzanTextState> QzanPlayerBase::newSpanState(const QzanSvgBase &span) const
{
    auto state = std::make_unique<QzanTextState>();
    static_cast<QzanKeywordAttribute &>(state->baselineShift) = *keyword(span, "baseline-shift");
    // The running position is copied, so the span carries on where the enclosing text stands, and
    // changes made in the span's state do not reach the enclosing one by themselves. This must
    // come before pushTextState, while the enclosing state is still on top.
    if (const QzanTextState *enclosing = currentTextState()) {
        state->pathDistance = enclosing->pathDistance;
        state->x = enclosing->x;
        state->y = enclosing->y;
        state->dxTotal = enclosing->dxTotal;
        state->dyTotal = enclosing->dyTotal;
    }
    return state;
}

QzanTextState *QzanPlayerBase::enterTref(const QzanTref &tref)
{
    std::unique_ptr<QzanTextState> state = newSpanState(tref);
    state->trefElement = &tref;
    state->xList = &tref.getX();
    state->yList = &tref.getY();
    state->dxList = &tref.getDx();
    state->dyList = &tref.getDy();
    return pushTextState(std::move(state));
}

QzanTextState *QzanPlayerBase::enterTspan(const QzanTspan &tspan)
{
    std::unique_ptr<QzanTextState> state = newSpanState(tspan);
    state->tspanElement = &tspan;
    state->xList = &tspan.getX();
    state->yList = &tspan.getY();
    state->dxList = &tspan.getDx();
    state->dyList = &tspan.getDy();
    // Only a direct textPath parent puts the glyphs on a path; a tspan nested one level deeper
    // gets no textPathElement here.
    const QzanSvgBase *parent = tspan.getParent();
    if (parent && parent->elementKind() == ElementKind::TextPath)
        state->textPathElement = dynamic_cast<const QzanTextPath *>(parent);
    if (const QzanTextState *enclosing = currentTextState())
        state->textAnchor = enclosing->textAnchor;
    return pushTextState(std::move(state));
}

bool QzanPlayerBase::pointOnTextPath(const QzanTextState &state, double distance, double &x, double &y,
                                     double &angle) const
{
    // Needs a state with a textPathElement whose layout and distances are already computed. False
    // means that the distance lies outside the path or that the path has fewer than two points.
    const QzanTextPath &path = *state.textPathElement;
    return QzanPathGeometry::pointAtDistance(path.layout().points, path.distances(), path.layout().count, distance, x,
                                             y, angle);
}

void QzanPlayerBase::beginChunk(bool newY)
{
    // The measuring pass records the chunks and the drawing pass steps through the same list, so
    // both have to ask for glyph positions in the same order.
    if (testFlags(MeasuringText))
        m_chunkList.push_back({true, newY, 0});
    else
        ++m_chunkIndex;
}

bool QzanPlayerBase::firstGlyphPosition(double distance, double &x, double &y, double &angle)
{
    QzanTextState *state = currentTextState();
    if (!state)
        return false;
    const bool onPath = state->textPathElement != nullptr;
    // x and y come in with the running position. On a path they are replaced by the point at
    // distance; after that, list entries override or shift them.
    bool xSet = onPath && pointOnTextPath(*state, distance, x, y, angle);
    bool ySet = xSet;
    // The list heads are used once per state; a later call just reports whether the text is on a
    // path.
    if (state->started)
        return onPath;
    state->started = true;
    bool several = false;
    const auto first = [&several](const auto *list, int &index) {
        if (!list || list->empty())
            return false;
        // Marks entry 0 as used, so nextGlyphPosition goes on from entry 1.
        index = 1;
        several = several || list->size() > 1;
        return true;
    };
    if (first(state->xList, state->xIndex)) {
        x = toUserX(*state->xList->front());
        xSet = true;
    }
    if (first(state->yList, state->yIndex)) {
        y = toUserY(*state->yList->front());
        ySet = true;
    }
    if (first(state->dxList, state->dxIndex)) {
        // On a path the point is computed anew from the distance, so offsets are summed in dxTotal
        // and added again for later glyphs; off the path x itself carries them. Entries 2 and 3 on
        // a path shift the first glyph by 2 and the following ones by 5.
        double d = toUserLength(*state->dxList->front());
        if (onPath)
            state->dxTotal = d += state->dxTotal;
        x += d;
    }
    if (first(state->dyList, state->dyIndex)) {
        double d = 0;
        if (onPath)
            state->dyTotal = d = toUserY(*state->dyList->front()) + state->dyTotal;
        else
            d = toUserLength(*state->dyList->front());
        y += d;
    }
    // A text element begins a chunk even without an x, so that anchoring has one to work on; a
    // span off a path and without an x goes on with the chunk before it.
    if (state->textElement)
        xSet = true;
    if (xSet)
        beginChunk(ySet);
    return onPath || several;
}

bool QzanPlayerBase::nextGlyphPosition(double distance, double &x, double &y, double &angle)
{
    QzanTextState *state = currentTextState();
    if (!state)
        return false;
    const bool onPath = state->textPathElement != nullptr;
    bool xSet = onPath && pointOnTextPath(*state, distance, x, y, angle);
    bool ySet = xSet;
    bool listed = false;
    const auto next = [&listed](const auto *list, int &index) -> decltype(list->front().get()) {
        if (!list || index >= int(list->size()))
            return nullptr;
        listed = true;
        return (*list)[index++].get();
    };
    if (const QzanCoordinate *entry = next(state->xList, state->xIndex)) {
        x = toUserX(*entry);
        xSet = true;
    }
    if (const QzanCoordinate *entry = next(state->yList, state->yIndex)) {
        y = toUserY(*entry);
        ySet = true;
    }
    if (const QzanLength *entry = next(state->dxList, state->dxIndex)) {
        double d = toUserX(*entry);
        if (onPath)
            state->dxTotal = d += state->dxTotal;
        x += d;
    } else if (onPath) {
        // No new offset, yet the sum so far still applies, because the path point does not contain
        // it.
        x += state->dxTotal;
    }
    if (const QzanLength *entry = next(state->dyList, state->dyIndex)) {
        double d = toUserY(*entry);
        if (onPath)
            state->dyTotal = d += state->dyTotal;
        y += d;
    } else if (onPath) {
        y += state->dyTotal;
    }
    if (xSet)
        beginChunk(ySet);
    // False means that x and y are unchanged, so the glyph can simply follow the one before it.
    return listed || onPath;
}

double QzanPlayerBase::anchorX(double x)
{
    const QzanTextState *state = currentTextState();
    // The widths come from the measuring pass, which must have filled the chunks before the text
    // is drawn.
    if (!state || !state->textAnchor.hasValue())
        return x;
    constexpr int32_t middle = 1;
    constexpr int32_t end = 2;
    const int32_t anchor = state->textAnchor.enumValue();
    if (anchor != middle && anchor != end)
        return x;
    // The chunk begun last, up to the next chunk that starts at a new x.
    const int count = int(m_chunkList.size());
    const int first = std::max(m_chunkIndex, 0);
    double width = 0;
    for (int i = first; i < count; ++i) {
        width += m_chunkList[i].width;
        const bool nextNewX = i + 1 < count && m_chunkList[i + 1].newX;
        if ((m_chunkList[i].newX && nextNewX) || (i > first && m_chunkList[i].newX))
            break;
    }
    // A chunk 30 wide at x = 100 starts at 70 for end and at 85 for middle.
    return anchor == end ? x - width : x - width / 2;
}

void QzanPlayerBase::addMeasuredWidth(double width)
{
    // The width goes to the chunk begun last; one measured before there is a chunk is dropped.
    if (!m_chunkList.empty())
        m_chunkList.back().width += width;
}

double QzanPlayerBase::baselineShiftY(double y) const
{
    const QzanTextState *state = currentTextState();
    if (!state || !state->baselineShift.hasValue())
        return y;
    constexpr int32_t sub = 1;
    constexpr int32_t super = 2;
    const QzanBaseline_shift &shift = state->baselineShift;
    // y points down, so raising subtracts. With a line height of 20, super gives y - 10 and sub
    // gives y + 5.
    switch (shift.enumValue()) {
    case super:
        return y - state->lineHeight * 0.5;
    case sub:
        return y + state->lineHeight * 0.25;
    case QzanBaseEnumAttribute::LengthOverride:
        // A percentage refers to the line height, not to the percent base that toUserY would use:
        // 50% of 20 raises the text by 10.
        if (shift.length().unit() == QzanCoordinate::UnitPercent)
            return y - shift.length().doubleValue() / 100 * state->lineHeight;
        return y - toUserY(shift.length());
    default:
        return y;
    }
}
