#pragma once

#include "foundation/QzanFontSpec.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"
#include "svg/QzanTextAttributes.h"

#include <QString>

#include <cstdint>
#include <memory>

// The own attributes of the "tref" element, in dictionary order after the base's: the text block
// with the content, which the player fills and which is never written, and the reference.
#define QZAN_TREF_ATTRIBUTES(ENTRY)                                                                                    \
    QZAN_TEXT_POSITION_ATTRIBUTES(ENTRY)                                                                               \
    ENTRY(RuntimeOnly, Text, QString, "content", Content, m_content)                                                   \
    ENTRY(Attribute, Text, QString, "xlink:href", XlinkHref, m_xlinkHref)                                              \
    QZAN_TEXT_FONT_ATTRIBUTES(ENTRY)

// The "tref" element: text taken from the element its xlink:href names. It holds no character data
// of its own in a file; the player copies the text into its content before painting.
class QzanTref : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanTref();
    ~QzanTref() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Lists emptied, texts empty, every other attribute without value (lengths 0).
    void reset(bool includeBase) override;

    // Family, sizes, stretch, style, variant and weight of the font, with their flags.
    void setFont(const QzanFontSpec &font);

    QZAN_TREF_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;
    bool writesInline() const override;

private:
    QZAN_TREF_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanTref_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
