#pragma once

#include "foundation/QzanCoordinate.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <cstdint>
#include <memory>

// The own attributes of the "use" element, in dictionary order after the base's.
#define QZAN_USE_ATTRIBUTES(ENTRY)                                                                                     \
    ENTRY(Attribute, Length, QzanCoordinate, "x", X, m_x)                                                              \
    ENTRY(Attribute, Length, QzanCoordinate, "y", Y, m_y)                                                              \
    ENTRY(Attribute, Length, QzanLength, "width", Width, m_width)                                                      \
    ENTRY(Attribute, Length, QzanLength, "height", Height, m_height)                                                   \
    ENTRY(Attribute, Text, QString, "xlink:href", XlinkHref, m_xlinkHref)

// The "use" element: draws the element its xlink:href names ("#" and an id); it keeps the reference
// as text and never looks the target up.
class QzanUse : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanUse();
    ~QzanUse() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Coordinates and lengths 0 (set), no reference.
    void reset(bool includeBase) override;

    QZAN_USE_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_USE_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanUse_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
