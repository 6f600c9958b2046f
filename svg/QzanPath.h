#pragma once

#include "foundation/QzanNumber.h"
#include "svg/QzanPathData.h"
#include "svg/QzanPathPoints.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <QString>

#include <cstdint>
#include <memory>

// The own attributes of the "path" element, in dictionary order after the base's.
#define QZAN_PATH_ATTRIBUTES(ENTRY)                                                                      \
    ENTRY(Attribute, Ranged, QzanRangedNumber, "pathLength", Pathlength, m_pathLength)                  \
    ENTRY(Attribute, PathData, QzanPathData, "d", D, m_d)                                               \
    ENTRY(Attribute, Text, QString, "marker-start", MarkerStart, m_markerStart)                         \
    ENTRY(Attribute, Text, QString, "marker-mid", MarkerMid, m_markerMid)                               \
    ENTRY(Attribute, Text, QString, "marker-end", MarkerEnd, m_markerEnd)

// The "path" element: an outline of path data, built from text or by the move, line, close and arc
// operations. Consecutive calls of one operation with one absolute flag extend one command run.
class QzanPath : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanPath();
    ~QzanPath() override;

    const QzanSvgClassInfo &classInfo() const override;
    // pathLength 0 (not set), no path items (the flags of d stay), markers empty.
    void reset(bool includeBase) override;

    QZAN_PATH_ATTRIBUTES(QZAN_SVG_ACCESSORS)

    int32_t moveTo(double x, double y, bool absolute);
    int32_t lineTo(double x, double y, bool absolute);
    // Always absolute, no numbers.
    int32_t closePath();
    // An elliptical arc with the x-axis rotation 0.
    int32_t arcTo(double rx, double ry, bool largeArc, bool sweep, double x, double y, bool absolute);

    // The outline the player last flattened from d; no attribute, so never copied, compared or reset.
    QzanPathPoints &cachedPoints() { return m_cachedPoints; }
    const QzanPathPoints &cachedPoints() const { return m_cachedPoints; }

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    int32_t appendCommand(int32_t command, bool absolute, std::initializer_list<double> numbers);

    QZAN_PATH_ATTRIBUTES(QZAN_SVG_MEMBER)
    QzanPathPoints m_cachedPoints;
};

class QzanPath_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
