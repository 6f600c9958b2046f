/*
 * Builds the "use" element's attribute table, its reset and its lookup by index from the one list
 * QZAN_USE_ATTRIBUTES, so an attribute added there reaches all three in the same order.
 */
#include "svg/QzanUse.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kUseAttributes[] = {QZAN_USE_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanUse::staticClassInfo = {
    "use", "QzanUse", &QzanSvgBase::staticClassInfo, kUseAttributes, int32_t(std::size(kUseAttributes))};

QzanUse::QzanUse()
{
    // Resets the own attributes alone; the base part keeps what its own constructor gave it.
    reset(false);
    setElementKind(QzanSvgElementKind::Use);
}

QzanUse::~QzanUse() = default;

const QzanSvgClassInfo &QzanUse::classInfo() const
{
    return staticClassInfo;
}

void QzanUse::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_USE_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::resetToZero(value);
}

QzanSvgValueRef QzanUse::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_USE_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanUse::newElement() const
{
    return std::make_unique<QzanUse>();
}
