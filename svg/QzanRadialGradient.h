#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"
#include "svg/QzanTransforms.h"

#include <cstdint>
#include <memory>

// The own attributes of the "radialGradient" element, in dictionary order after the base's.
#define QZAN_RADIAL_GRADIENT_ATTRIBUTES(ENTRY)                                                                         \
    ENTRY(Attribute, Keyword, QzanGradientUnits, "gradientUnits", Gradientunits, m_gradientUnits)                      \
    ENTRY(Attribute, Transforms, QzanTransforms, "gradientTransform", TransformList, m_gradientTransform)              \
    ENTRY(Attribute, Length, QzanCoordinate, "cx", Cx, m_cx)                                                           \
    ENTRY(Attribute, Length, QzanCoordinate, "cy", Cy, m_cy)                                                           \
    ENTRY(Attribute, Length, QzanLength, "r", R, m_r)                                                                  \
    ENTRY(Attribute, Length, QzanCoordinate, "fx", Fx, m_fx)                                                           \
    ENTRY(Attribute, Length, QzanCoordinate, "fy", Fy, m_fy)                                                           \
    ENTRY(Attribute, Keyword, QzanSpreadMethod, "spreadMethod", Spreadmethod, m_spreadMethod)                          \
    ENTRY(Attribute, Text, QString, "xlink:href", XlinkHref, m_xlinkHref)

// The "radialGradient" element: a paint server whose stops are its children. It stores its values and
// its xlink:href reference as read; the player applies defaults and follows references.
class QzanRadialGradient : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanRadialGradient();
    ~QzanRadialGradient() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Every attribute without value (coordinates 0), no reference.
    void reset(bool includeBase) override;
    // Also takes the old name of the gradient transform, "transform-list".
    int32_t attributeIndex(const char *name) const override;

    QZAN_RADIAL_GRADIENT_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_RADIAL_GRADIENT_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanRadialGradient_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
