/*
 * Gives the polygon element its own name, kind and class record, while the polyline's storage,
 * reset and attribute lookup serve it unchanged.
 */
#include "svg/QzanPolygon.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kPolygonAttributes[] = {QZAN_POLYLINE_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanPolygon::staticClassInfo = {
    "polygon", "QzanPolygon", &QzanSvgBase::staticClassInfo, kPolygonAttributes,
    int32_t(std::size(kPolygonAttributes))};

QzanPolygon::QzanPolygon()
{
    // The polyline constructor has already run and set its own kind, so this has to come after it.
    setElementKind(QzanSvgElementKind::Polygon);
}

QzanPolygon::~QzanPolygon() = default;

const QzanSvgClassInfo &QzanPolygon::classInfo() const
{
    return staticClassInfo;
}

std::unique_ptr<QzanSvgBase> QzanPolygon::newElement() const
{
    return std::make_unique<QzanPolygon>();
}
