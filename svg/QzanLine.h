#pragma once

#include "foundation/QzanCoordinate.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <QString>

#include <cstdint>
#include <memory>

// The own attributes of the "line" element, in dictionary order after the base's.
#define QZAN_LINE_ATTRIBUTES(ENTRY) \
    ENTRY(Attribute, Length, QzanCoordinate, "x1", X1, m_x1)                    \
    ENTRY(Attribute, Length, QzanCoordinate, "y1", Y1, m_y1)                    \
    ENTRY(Attribute, Length, QzanCoordinate, "x2", X2, m_x2)                    \
    ENTRY(Attribute, Length, QzanCoordinate, "y2", Y2, m_y2)                    \
    ENTRY(Attribute, Text, QString, "marker-start", MarkerStart, m_markerStart) \
    ENTRY(Attribute, Text, QString, "marker-mid", MarkerMid, m_markerMid)       \
    ENTRY(Attribute, Text, QString, "marker-end", MarkerEnd, m_markerEnd)

// The "line" element: a straight line between two points, with markers.
class QzanLine : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanLine();
    ~QzanLine() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Coordinates become 0 (set), markers empty.
    void reset(bool includeBase) override;

    QZAN_LINE_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_LINE_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanLine_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
