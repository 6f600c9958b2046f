#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanFontSpec.h"
#include "foundation/QzanKeywordAttributes.h"
#include "foundation/QzanNumber.h"
#include "svg/QzanAPI.h"
#include "svg/QzanContainerAttributes.h"
#include "svg/QzanPreserveAspectRatio.h"
#include "svg/QzanQuadBase.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <cstdint>
#include <memory>

// The own attributes of the "svg" element, in dictionary order after the base's. "desc" and
// "version" are written as child text elements; the current zoom and pan are never written.
#define QZAN_SVG_ATTRIBUTES(ENTRY)                                                                                     \
    ENTRY(Attribute, Length, QzanCoordinate, "x", X, m_x)                                                              \
    ENTRY(Attribute, Length, QzanCoordinate, "y", Y, m_y)                                                              \
    ENTRY(Attribute, Length, QzanLength, "width", Width, m_width)                                                      \
    ENTRY(Attribute, Length, QzanLength, "height", Height, m_height)                                                   \
    ENTRY(Attribute, ViewBox, QzanQuadBase, "viewBox", Viewbox, m_viewBox)                                             \
    ENTRY(Attribute, Keyword, QzanPreserveAspectRatio, "preserveAspectRatio", Preserveaspectratio,                     \
          m_preserveAspectRatio)                                                                                       \
    ENTRY(Attribute, Keyword, QzanZoomAndPan, "zoomAndPan", Zoomandpan, m_zoomAndPan)                                  \
    ENTRY(ChildText, Text, QString, "desc", Desc, m_desc)                                                              \
    ENTRY(ChildText, Text, QString, "version", Version, m_version)                                                     \
    ENTRY(Attribute, Text, QString, "baseProfile", Baseprofile, m_baseProfile)                                         \
    QZAN_CONTAINER_ATTRIBUTES(ENTRY)                                                                                   \
    ENTRY(RuntimeOnly, Number, QzanNumber, "currentScale", Currentscale, m_currentScale)                               \
    ENTRY(RuntimeOnly, Number, QzanNumber, "currentXTranslate", Currentxtranslate, m_currentXTranslate)                \
    ENTRY(RuntimeOnly, Number, QzanNumber, "currentYTranslate", Currentytranslate, m_currentYTranslate)

// The "svg" element: the root of every drawing and SVG file, or a nested viewport. It carries the
// viewport geometry, the description and version written as child elements, the inheritable font,
// text and paint properties, and the current zoom and pan of a view. Children are created under it
// through the builder.
class QzanSvg : public QzanSvgBase, public QzanAPI
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    // Every own attribute empty, without value and 0, except the zoom, which is 1 without value as
    // after a reset; clear or reset before building a drawing.
    QzanSvg();
    ~QzanSvg() override;

    const QzanSvgClassInfo &classInfo() const override;
    // x, y, width and height 0 (set), version "1.1", zoom 1 and pan 0 (without value), every other
    // attribute empty or without value.
    void reset(bool includeBase) override;

    // Family, sizes, stretch, style, variant and weight of the font, with their flags.
    void setFont(const QzanFontSpec &font);
    // reset(true); with keepView the current zoom and pan survive it.
    void clear(bool keepView);

    QZAN_SVG_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    // Zoom 1, pan 0, none of them set.
    void resetView();

    QZAN_SVG_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanSvg_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
