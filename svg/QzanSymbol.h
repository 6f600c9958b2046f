#pragma once

#include "foundation/QzanFontSpec.h"
#include "svg/QzanAPI.h"
#include "svg/QzanContainerAttributes.h"
#include "svg/QzanPreserveAspectRatio.h"
#include "svg/QzanQuadBase.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <cstdint>
#include <memory>

// The own attributes of the "symbol" element, in dictionary order after the base's.
#define QZAN_SYMBOL_ATTRIBUTES(ENTRY)                                                                                  \
    QZAN_CONTAINER_ATTRIBUTES(ENTRY)                                                                                   \
    ENTRY(Attribute, ViewBox, QzanQuadBase, "viewBox", Viewbox, m_viewBox)                                             \
    ENTRY(Attribute, Keyword, QzanPreserveAspectRatio, "preserveAspectRatio", Preserveaspectratio,                     \
          m_preserveAspectRatio)

// The "symbol" element: a template of elements with its own view box; the player draws none of it.
// Children can be created under it through the builder.
class QzanSymbol : public QzanSvgBase, public QzanAPI
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanSymbol();
    ~QzanSymbol() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Texts empty, every other attribute without value (font sizes 0).
    void reset(bool includeBase) override;

    // Family, sizes, stretch, style, variant and weight of the font, with their flags.
    void setFont(const QzanFontSpec &font);

    QZAN_SYMBOL_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_SYMBOL_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanSymbol_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
