#pragma once

#include "foundation/QzanCoordinate.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <QString>

#include <cstdint>
#include <memory>

// The own attributes of the "rect" element, in dictionary order after the base's.
#define QZAN_RECT_ATTRIBUTES(ENTRY) \
    ENTRY(Attribute, Length, QzanCoordinate, "x", X, m_x)            \
    ENTRY(Attribute, Length, QzanCoordinate, "y", Y, m_y)            \
    ENTRY(Attribute, Length, QzanLength, "width", Width, m_width)    \
    ENTRY(Attribute, Length, QzanLength, "height", Height, m_height) \
    ENTRY(Attribute, Length, QzanLength, "rx", Rx, m_rx)             \
    ENTRY(Attribute, Length, QzanLength, "ry", Ry, m_ry)

// The "rect" element: a rectangle with optionally rounded corners.
class QzanRect : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanRect();
    ~QzanRect() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Coordinates and lengths become 0 (set).
    void reset(bool includeBase) override;

    QZAN_RECT_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_RECT_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanRect_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
