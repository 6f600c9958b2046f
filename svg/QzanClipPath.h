#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <cstdint>
#include <memory>

// The own attributes of the "clipPath" element, in dictionary order after the base's.
#define QZAN_CLIP_PATH_ATTRIBUTES(ENTRY)                                                                               \
    ENTRY(Attribute, Length, QzanLength, "x", X, m_x)                                                                  \
    ENTRY(Attribute, Length, QzanLength, "y", Y, m_y)                                                                  \
    ENTRY(Attribute, Length, QzanLength, "width", Width, m_width)                                                      \
    ENTRY(Attribute, Length, QzanLength, "height", Height, m_height)                                                   \
    ENTRY(Attribute, Keyword, QzanclipPathUnits, "clipPathUnits", Clippathunits, m_clipPathUnits)

// The "clipPath" element: a clipping-path definition whose children are the shapes of the clip.
class QzanClipPath : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanClipPath();
    ~QzanClipPath() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Every attribute without value (lengths 0).
    void reset(bool includeBase) override;

    QZAN_CLIP_PATH_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_CLIP_PATH_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanClipPath_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
