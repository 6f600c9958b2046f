/*
 * Implements the circle element on top of QzanSvgBase. One attribute list, expanded with different
 * macros, yields the description table, the values to reset and the lookup by index, so an
 * attribute added to the list reaches all three.
 */
#include "svg/QzanCircle.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kCircleAttributes[] = {QZAN_CIRCLE_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanCircle::staticClassInfo = {
    "circle", "QzanCircle", &QzanSvgBase::staticClassInfo, kCircleAttributes, int32_t(std::size(kCircleAttributes))};

QzanCircle::QzanCircle()
{
    reset(false);
    setElementKind(QzanSvgElementKind::Circle);
}

QzanCircle::~QzanCircle() = default;

const QzanSvgClassInfo &QzanCircle::classInfo() const
{
    return staticClassInfo;
}

void QzanCircle::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    // Zeroing, not clearing: a new circle has cx, cy and r set to 0 rather than left without
    // value.
    for (const QzanSvgValueRef &value : {QZAN_CIRCLE_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::resetToZero(value);
}

QzanSvgValueRef QzanCircle::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_CIRCLE_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanCircle::newElement() const
{
    return std::make_unique<QzanCircle>();
}
