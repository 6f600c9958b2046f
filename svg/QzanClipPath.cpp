/*
 * Implements the clipPath element: its class description, its reset and its lookup of attributes
 * by index. The constructor puts a new element into the reset state and then marks its kind.
 */
#include "svg/QzanClipPath.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kClipPathAttributes[] = {QZAN_CLIP_PATH_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanClipPath::staticClassInfo = {
    "clipPath", "QzanClipPath", &QzanSvgBase::staticClassInfo, kClipPathAttributes,
    int32_t(std::size(kClipPathAttributes))};

QzanClipPath::QzanClipPath()
{
    // The base part has already been built by its own constructor, so the reset is limited to the
    // attributes of this class.
    reset(false);
    setElementKind(QzanSvgElementKind::ClipPath);
}

QzanClipPath::~QzanClipPath() = default;

const QzanSvgClassInfo &QzanClipPath::classInfo() const
{
    return staticClassInfo;
}

void QzanClipPath::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_CLIP_PATH_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

QzanSvgValueRef QzanClipPath::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_CLIP_PATH_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanClipPath::newElement() const
{
    return std::make_unique<QzanClipPath>();
}
