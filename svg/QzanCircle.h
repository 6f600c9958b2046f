#pragma once

#include "foundation/QzanCoordinate.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <QString>

#include <cstdint>
#include <memory>

// The own attributes of the "circle" element, in dictionary order after the base's.
#define QZAN_CIRCLE_ATTRIBUTES(ENTRY) \
    ENTRY(Attribute, Length, QzanCoordinate, "cx", Cx, m_cx) \
    ENTRY(Attribute, Length, QzanCoordinate, "cy", Cy, m_cy) \
    ENTRY(Attribute, Length, QzanLength, "r", R, m_r)

// The "circle" element: a circle about a centre.
class QzanCircle : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanCircle();
    ~QzanCircle() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Coordinates and lengths become 0 (set).
    void reset(bool includeBase) override;

    QZAN_CIRCLE_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_CIRCLE_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanCircle_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
