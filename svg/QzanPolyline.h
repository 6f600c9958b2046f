#pragma once

#include "svg/Qzan2DPointArray.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <QString>

#include <cstdint>
#include <memory>

// The own attributes of the "polyline" element, in dictionary order after the base's.
#define QZAN_POLYLINE_ATTRIBUTES(ENTRY) \
    ENTRY(Attribute, Points, Qzan2DPointArray, "points", Points, m_points)      \
    ENTRY(Attribute, Text, QString, "marker-start", MarkerStart, m_markerStart) \
    ENTRY(Attribute, Text, QString, "marker-mid", MarkerMid, m_markerMid)       \
    ENTRY(Attribute, Text, QString, "marker-end", MarkerEnd, m_markerEnd)

// The "polyline" element: an open line through a list of points, with markers.
class QzanPolyline : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanPolyline();
    ~QzanPolyline() override;

    const QzanSvgClassInfo &classInfo() const override;
    // No points, markers empty.
    void reset(bool includeBase) override;

    QZAN_POLYLINE_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_POLYLINE_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanPolyline_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
