#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "svg/QzanPreserveAspectRatio.h"
#include "svg/QzanQuadBase.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <cstdint>
#include <memory>

// The own attributes of the "marker" element, in dictionary order after the base's.
#define QZAN_MARKER_ATTRIBUTES(ENTRY)                                                                                  \
    ENTRY(Attribute, Length, QzanCoordinate, "refX", Refx, m_refX)                                                     \
    ENTRY(Attribute, Length, QzanCoordinate, "refY", Refy, m_refY)                                                     \
    ENTRY(Attribute, Length, QzanLength, "markerWidth", Markerwidth, m_markerWidth)                                    \
    ENTRY(Attribute, Length, QzanLength, "markerHeight", Markerheight, m_markerHeight)                                 \
    ENTRY(Attribute, Keyword, QzanMarkerUnits, "markerUnits", Markerunits, m_markerUnits)                              \
    ENTRY(Attribute, ViewBox, QzanQuadBase, "viewBox", Viewbox, m_viewBox)                                             \
    ENTRY(Attribute, Keyword, QzanPreserveAspectRatio, "preserveAspectRatio", Preserveaspectratio,                     \
          m_preserveAspectRatio)                                                                                       \
    ENTRY(Attribute, Keyword, QzanOrient, "orient", Orient, m_orient)

// The "marker" element: the graphic drawn at the vertices of a shape that names it in marker-start,
// marker-mid or marker-end; its children are its content.
class QzanMarker : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanMarker();
    ~QzanMarker() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Reference point and box 0 (set), the others without value.
    void reset(bool includeBase) override;

    QZAN_MARKER_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_MARKER_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanMarker_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
