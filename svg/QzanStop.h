#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanNumber.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <cstdint>
#include <memory>

// The own attributes of the "stop" element, in dictionary order after the base's.
#define QZAN_STOP_ATTRIBUTES(ENTRY)                                                                                    \
    ENTRY(Attribute, Color, QzanColor, "stop-color", StopColor, m_stopColor)                                           \
    ENTRY(Attribute, Ranged, QzanRangedNumber, "stop-opacity", StopOpacity, m_stopOpacity)                             \
    ENTRY(Attribute, Length, QzanLength, "offset", Offset, m_offset)

// The "stop" element: one colour stop of a gradient; "0.5" and "50%" offsets are kept apart.
class QzanStop : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanStop();
    ~QzanStop() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Colour and opacity without value, offset 0 (set).
    void reset(bool includeBase) override;

    QZAN_STOP_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_STOP_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanStop_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
