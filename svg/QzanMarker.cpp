/*
 * Describes the marker element to the shared attribute machinery, with one attribute list behind
 * the descriptor table, the reset loop and the lookup by index.
 */
#include "svg/QzanMarker.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kMarkerAttributes[] = {QZAN_MARKER_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanMarker::staticClassInfo = {
    "marker", "QzanMarker", &QzanSvgBase::staticClassInfo, kMarkerAttributes, int32_t(std::size(kMarkerAttributes))};

QzanMarker::QzanMarker()
{
    reset(false);
    setElementKind(QzanSvgElementKind::Marker);
}

QzanMarker::~QzanMarker() = default;

const QzanSvgClassInfo &QzanMarker::classInfo() const
{
    return staticClassInfo;
}

void QzanMarker::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_MARKER_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::resetToZero(value);
}

QzanSvgValueRef QzanMarker::attributeValue(int32_t index)
{
    // The index counts the base's attributes first and then the marker's own, so the order of the
    // list must match that of the table.
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_MARKER_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanMarker::newElement() const
{
    return std::make_unique<QzanMarker>();
}
