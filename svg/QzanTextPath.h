#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanFontSpec.h"
#include "foundation/QzanKeywordAttributes.h"
#include "svg/QzanPathPoints.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"
#include "svg/QzanTextAttributes.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

class QzanTspan;

// The own attributes of the "textPath" element, in dictionary order after the base's.
#define QZAN_TEXT_PATH_ATTRIBUTES(ENTRY)                                                                               \
    ENTRY(Attribute, Length, QzanLength, "startOffset", Startoffset, m_startOffset)                                    \
    ENTRY(Attribute, Keyword, QzanMethod, "method", Method, m_method)                                                  \
    ENTRY(Attribute, Keyword, QzanSpacing, "spacing", Spacing, m_spacing)                                              \
    ENTRY(Attribute, Text, QString, "xlink:href", XlinkHref, m_xlinkHref)                                              \
    QZAN_TEXT_FONT_ATTRIBUTES(ENTRY)

// The "textPath" element: spans inside a text element whose glyphs the player lays along the path
// that xlink:href names. Its layout cache holds that path flattened by the player; the cache is no
// attribute and is neither copied nor compared.
class QzanTextPath : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanTextPath();
    ~QzanTextPath() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Texts empty, every other attribute without value (lengths 0).
    void reset(bool includeBase) override;

    // Family, sizes, stretch, style, variant and weight of the font, with their flags.
    void setFont(const QzanFontSpec &font);
    // Collapses the white space of the direct span children (see QzanWhitespaceCollapse).
    void collapseWhitespace();
    // Takes the element over as the last child.
    void appendChild(std::unique_ptr<QzanSvgBase> child);
    // A new empty span that is no text run, appended as the last child.
    QzanTspan *appendTspan();
    // Extends the last child when it is a text run, else appends a new text run holding the text.
    void appendText(const QString &text);

    // The layout cache: the named path's points and the length of the polyline up to each point.
    QzanPathPoints &layout() { return m_layout; }
    const QzanPathPoints &layout() const { return m_layout; }
    QVector<double> &distances() { return m_distances; }
    const QVector<double> &distances() const { return m_distances; }

    QZAN_TEXT_PATH_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;
    bool writesInline() const override;

private:
    QzanPathPoints m_layout;
    QVector<double> m_distances;
    QZAN_TEXT_PATH_ATTRIBUTES(QZAN_SVG_MEMBER)
};

// Every piece of character data read directly inside the text path becomes a text run of its own.
class QzanTextPath_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;

    bool setValue(const QString &name, const QString &text) override;
};
