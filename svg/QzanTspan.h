#pragma once

#include "foundation/QzanFontSpec.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"
#include "svg/QzanTextAttributes.h"

#include <QString>

#include <cstdint>
#include <memory>

// The own attributes of the "tspan" element, in dictionary order after the base's: the text block
// with the content, written as the element's character data.
#define QZAN_TSPAN_ATTRIBUTES(ENTRY)                                                                                   \
    QZAN_TEXT_POSITION_ATTRIBUTES(ENTRY)                                                                               \
    ENTRY(CharacterData, Text, QString, "content", Content, m_content)                                                 \
    QZAN_TEXT_FONT_ATTRIBUTES(ENTRY)

// The "tspan" element: a piece of text inside a text element or text path. Character data met
// directly inside those becomes a span that is a text run; spans read from tspan elements and made
// by the line splitter are not.
class QzanTspan : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    // An empty span that is no text run.
    QzanTspan();
    // A text run holding the text.
    explicit QzanTspan(const QString &text);
    QzanTspan(const char *) = delete;
    ~QzanTspan() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Lists emptied, texts empty, every other attribute without value (lengths 0).
    void reset(bool includeBase) override;

    // A new span that is no text run, appended to the parent's children.
    static QzanTspan *appendTo(QzanSvgBase &parent);
    // Appends the text to the parent's last child when that is a text run, else appends a new text
    // run holding it.
    static void appendTextTo(QzanSvgBase &parent, const QString &text);

    bool isTextRun() const { return m_textRun; }
    // Family, sizes, stretch, style, variant and weight of the font, with their flags.
    void setFont(const QzanFontSpec &font);

    QZAN_TSPAN_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;
    bool writesInline() const override;

private:
    // Not copied by clone, nor compared.
    bool m_textRun = false;
    QZAN_TSPAN_ATTRIBUTES(QZAN_SVG_MEMBER)
};

// Character data inside the span replaces its content; character data after a child element
// becomes a text run appended to the span's children, so that none of it is lost.
class QzanTspan_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;

    bool setValue(const QString &name, const QString &text) override;
};
