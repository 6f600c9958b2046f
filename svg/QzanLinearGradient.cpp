/*
 * Holds a linear gradient's attributes as they were read. One list expands into the descriptor
 * table, the reset loop and the lookup by index, so an attribute has the same place in all three.
 */
#include "svg/QzanLinearGradient.h"

#include "svg/QzanGradientTransform.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kLinearGradientAttributes[] = {QZAN_LINEAR_GRADIENT_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanLinearGradient::staticClassInfo = {
    "linearGradient", "QzanLinearGradient", &QzanSvgBase::staticClassInfo, kLinearGradientAttributes,
    int32_t(std::size(kLinearGradientAttributes))};

QzanLinearGradient::QzanLinearGradient()
{
    reset(false);
    setElementKind(QzanSvgElementKind::LinearGradient);
}

QzanLinearGradient::~QzanLinearGradient() = default;

const QzanSvgClassInfo &QzanLinearGradient::classInfo() const
{
    return staticClassInfo;
}

void QzanLinearGradient::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    // Clearing leaves the coordinates without a value, unlike the zeros a line gets. The player's
    // makeGradientBrush tests hasValue() to decide between this gradient, the one it names and the
    // default.
    for (const QzanSvgValueRef &value : {QZAN_LINEAR_GRADIENT_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

int32_t QzanLinearGradient::attributeIndex(const char *name) const
{
    return QzanGradientTransform::indexOf(classInfo(), name);
}

QzanSvgValueRef QzanLinearGradient::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_LINEAR_GRADIENT_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanLinearGradient::newElement() const
{
    return std::make_unique<QzanLinearGradient>();
}
