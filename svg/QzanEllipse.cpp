/*
 * Implements the ellipse element: two centre coordinates and two radii added to the attributes of
 * QzanSvgBase. Constructing one sets these four to 0 and then records the element kind.
 */
#include "svg/QzanEllipse.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kEllipseAttributes[] = {QZAN_ELLIPSE_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanEllipse::staticClassInfo = {
    "ellipse", "QzanEllipse", &QzanSvgBase::staticClassInfo, kEllipseAttributes,
    int32_t(std::size(kEllipseAttributes))};

QzanEllipse::QzanEllipse()
{
    reset(false);
    setElementKind(QzanSvgElementKind::Ellipse);
}

QzanEllipse::~QzanEllipse() = default;

const QzanSvgClassInfo &QzanEllipse::classInfo() const
{
    return staticClassInfo;
}

void QzanEllipse::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_ELLIPSE_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::resetToZero(value);
}

QzanSvgValueRef QzanEllipse::attributeValue(int32_t index)
{
    // The index counts the base's attributes first and then this list, in the order of
    // kEllipseAttributes; reordering the macro's entries shifts table and values together.
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_ELLIPSE_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanEllipse::newElement() const
{
    return std::make_unique<QzanEllipse>();
}
