#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanFontSpec.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"
#include "svg/QzanTextAttributes.h"
#include "svg/QzanWhitespaceCollapse.h"

#include <QString>

#include <cstdint>
#include <memory>

class QzanTextPath;
class QzanTspan;

// The own attributes of the "text" element, in dictionary order after the base's.
#define QZAN_TEXT_ATTRIBUTES(ENTRY)                                                                                    \
    QZAN_TEXT_POSITION_ATTRIBUTES(ENTRY)                                                                               \
    QZAN_TEXT_FONT_ATTRIBUTES(ENTRY)

// The "text" element: positioning lists and text properties, with all its character data in span
// children (text runs for character data read inside it, one span per line from the line splitter).
class QzanText : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanText();
    ~QzanText() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Lists emptied, texts empty, every other attribute without value (lengths 0).
    void reset(bool includeBase) override;

    // Family, sizes, stretch, style, variant and weight of the font, with their flags.
    void setFont(const QzanFontSpec &font);
    // One step of collapseWhitespace: the node when it is a span, then its children at any depth.
    // Returns the node's child count.
    int32_t collapseWhitespaceIn(QzanSvgBase *node);
    // Collapses the white space of every span in the element, in document order (see
    // QzanWhitespaceCollapse); the player runs it before it measures and paints the text.
    void collapseWhitespace();
    // Appends x and y, in user units, to the x and y lists.
    void addPosition(double x, double y);
    // Puts the text at (x, y) in user units: the element's position lists become that point and the
    // line splitter runs without y. Returns the number of lines.
    int32_t setText(double x, double y, const QString &text);
    // The line splitter: one new span per line of the text (split at line feeds, empty lines kept),
    // each with x, y when useY is set, a dy of 1em and the line as content. Returns the number of
    // lines.
    int32_t setTextAt(const QzanCoordinate &x, const QzanCoordinate &y, const QString &text, bool useY);
    // Takes the element over as the last child.
    void appendChild(std::unique_ptr<QzanSvgBase> child);
    // A new empty span that is no text run, appended as the last child.
    QzanTspan *appendTspan();
    // Extends the last child when it is a text run, else appends a new text run holding the text.
    void appendText(const QString &text);
    // A new text path on href holding the text as a text run, appended as the last child.
    QzanTextPath *appendTextPath(const QString &href, const QString &text);

    QZAN_TEXT_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;
    bool writesInline() const override;

private:
    QZAN_TEXT_ATTRIBUTES(QZAN_SVG_MEMBER)
    QzanWhitespaceCollapse m_collapse;
};

// Every piece of character data read directly inside the text becomes a text run of its own.
class QzanText_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;

    bool setValue(const QString &name, const QString &text) override;
};
