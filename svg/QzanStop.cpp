/*
 * Connects the gradient stop's attribute list to the generic attribute code, with one macro list
 * feeding the description table, the value lookup and the reset.
 */
#include "svg/QzanStop.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kStopAttributes[] = {QZAN_STOP_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanStop::staticClassInfo = {
    "stop", "QzanStop", &QzanSvgBase::staticClassInfo, kStopAttributes, int32_t(std::size(kStopAttributes))};

QzanStop::QzanStop()
{
    // False leaves out the base, which its own constructor has already set up.
    reset(false);
    setElementKind(QzanSvgElementKind::Stop);
}

QzanStop::~QzanStop() = default;

const QzanSvgClassInfo &QzanStop::classInfo() const
{
    return staticClassInfo;
}

void QzanStop::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    // One call serves three kinds of value, and the kind in the reference decides whether a zero
    // is stored or the value is left unset.
    for (const QzanSvgValueRef &value : {QZAN_STOP_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::resetToZero(value);
}

QzanSvgValueRef QzanStop::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_STOP_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanStop::newElement() const
{
    return std::make_unique<QzanStop>();
}
