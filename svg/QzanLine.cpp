/*
 * Describes the line element to the shared attribute machinery. One attribute list expands into
 * the descriptor table, the reset loop and the lookup by index, so all three keep the same order.
 */
#include "svg/QzanLine.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kLineAttributes[] = {QZAN_LINE_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanLine::staticClassInfo = {
    "line", "QzanLine", &QzanSvgBase::staticClassInfo, kLineAttributes, int32_t(std::size(kLineAttributes))};

QzanLine::QzanLine()
{
    // The base part is constructed before this body runs, so the line's own values are enough
    // here.
    reset(false);
    setElementKind(QzanSvgElementKind::Line);
}

QzanLine::~QzanLine() = default;

const QzanSvgClassInfo &QzanLine::classInfo() const
{
    return staticClassInfo;
}

void QzanLine::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_LINE_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::resetToZero(value);
}

QzanSvgValueRef QzanLine::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_LINE_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanLine::newElement() const
{
    return std::make_unique<QzanLine>();
}
