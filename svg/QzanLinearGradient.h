#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"
#include "svg/QzanTransforms.h"

#include <cstdint>
#include <memory>

// The own attributes of the "linearGradient" element, in dictionary order after the base's.
#define QZAN_LINEAR_GRADIENT_ATTRIBUTES(ENTRY)                                                                         \
    ENTRY(Attribute, Keyword, QzanGradientUnits, "gradientUnits", Gradientunits, m_gradientUnits)                      \
    ENTRY(Attribute, Transforms, QzanTransforms, "gradientTransform", TransformList, m_gradientTransform)              \
    ENTRY(Attribute, Length, QzanCoordinate, "x1", X1, m_x1)                                                           \
    ENTRY(Attribute, Length, QzanCoordinate, "y1", Y1, m_y1)                                                           \
    ENTRY(Attribute, Length, QzanCoordinate, "x2", X2, m_x2)                                                           \
    ENTRY(Attribute, Length, QzanCoordinate, "y2", Y2, m_y2)                                                           \
    ENTRY(Attribute, Keyword, QzanSpreadMethod, "spreadMethod", Spreadmethod, m_spreadMethod)                          \
    ENTRY(Attribute, Text, QString, "xlink:href", XlinkHref, m_xlinkHref)

// The "linearGradient" element: a paint server whose stops are its children. It stores its values and
// its xlink:href reference as read; the player applies defaults and follows references.
class QzanLinearGradient : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanLinearGradient();
    ~QzanLinearGradient() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Every attribute without value (coordinates 0), no reference.
    void reset(bool includeBase) override;
    // Also takes the old name of the gradient transform, "transform-list".
    int32_t attributeIndex(const char *name) const override;

    QZAN_LINEAR_GRADIENT_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_LINEAR_GRADIENT_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanLinearGradient_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
