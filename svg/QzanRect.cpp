/*
 * Connects the rect's attribute list to the generic attribute code, with one macro list feeding
 * the description table, the value lookup and the reset.
 */
#include "svg/QzanRect.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kRectAttributes[] = {QZAN_RECT_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanRect::staticClassInfo = {
    "rect", "QzanRect", &QzanSvgBase::staticClassInfo, kRectAttributes, int32_t(std::size(kRectAttributes))};

QzanRect::QzanRect()
{
    // False leaves out the base, which its own constructor has already set up.
    reset(false);
    setElementKind(QzanSvgElementKind::Rect);
}

QzanRect::~QzanRect() = default;

const QzanSvgClassInfo &QzanRect::classInfo() const
{
    return staticClassInfo;
}

void QzanRect::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    // The initializer list holds references to the members, so the loop changes this object and
    // not copies.
    for (const QzanSvgValueRef &value : {QZAN_RECT_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::resetToZero(value);
}

QzanSvgValueRef QzanRect::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_RECT_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanRect::newElement() const
{
    return std::make_unique<QzanRect>();
}
