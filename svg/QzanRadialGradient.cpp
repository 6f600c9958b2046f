/*
 * Connects the radial gradient's attribute list to the generic attribute code of the elements. The
 * same macro list yields the description table, the value references and the reset loop, so a new
 * row reaches them together. Lookup by name takes its own path through QzanGradientTransform.
 */
#include "svg/QzanRadialGradient.h"

#include "svg/QzanGradientTransform.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kRadialGradientAttributes[] = {QZAN_RADIAL_GRADIENT_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanRadialGradient::staticClassInfo = {
    "radialGradient", "QzanRadialGradient", &QzanSvgBase::staticClassInfo, kRadialGradientAttributes,
    int32_t(std::size(kRadialGradientAttributes))};

QzanRadialGradient::QzanRadialGradient()
{
    // The base part has just been constructed, so only the own attributes are reset here.
    reset(false);
    setElementKind(QzanSvgElementKind::RadialGradient);
}

QzanRadialGradient::~QzanRadialGradient() = default;

const QzanSvgClassInfo &QzanRadialGradient::classInfo() const
{
    return staticClassInfo;
}

void QzanRadialGradient::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    // Uses clear, not the resetToZero of the rect and stop elements, so a coordinate that was not
    // given stays distinguishable from a 0.
    for (const QzanSvgValueRef &value : {QZAN_RADIAL_GRADIENT_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

int32_t QzanRadialGradient::attributeIndex(const char *name) const
{
    return QzanGradientTransform::indexOf(classInfo(), name);
}

QzanSvgValueRef QzanRadialGradient::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_RADIAL_GRADIENT_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanRadialGradient::newElement() const
{
    return std::make_unique<QzanRadialGradient>();
}
