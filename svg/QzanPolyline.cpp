/*
 * Describes the polyline element to the attribute machinery. One macro list expands into the info
 * table, the values that reset clears and the lookup by index, so an attribute added to the list
 * reaches all three.
 */
#include "svg/QzanPolyline.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kPolylineAttributes[] = {QZAN_POLYLINE_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanPolyline::staticClassInfo = {
    "polyline", "QzanPolyline", &QzanSvgBase::staticClassInfo, kPolylineAttributes,
    int32_t(std::size(kPolylineAttributes))};

QzanPolyline::QzanPolyline()
{
    // Inside a constructor this virtual call stays at this class, even while a polygon is being
    // built; false leaves the base part alone.
    reset(false);
    setElementKind(QzanSvgElementKind::Polyline);
}

QzanPolyline::~QzanPolyline() = default;

const QzanSvgClassInfo &QzanPolyline::classInfo() const
{
    return staticClassInfo;
}

void QzanPolyline::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_POLYLINE_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::resetToZero(value);
}

QzanSvgValueRef QzanPolyline::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_POLYLINE_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanPolyline::newElement() const
{
    return std::make_unique<QzanPolyline>();
}
