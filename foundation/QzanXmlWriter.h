#pragma once

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <limits>

// The line-oriented XML writer shared by QzanXmlFile and QzanXmlStream: one element per line,
// two spaces of indent per depth level up to MaxIndentLevels (deeper lines are indented as that
// level, so that a deep file is not written with the square of its depth in blanks), attributes
// gathered on the start-tag line and wrapped at 80 characters, text with markup characters inside CDATA.
//
// The depth step of a tag operation is the number of levels by which the element's children
// are indented; an element with children is writeStartTag(name, 1) ... writeEndTag(name, 1),
// one with attributes only writeStartTagOpen(name, 1), attributes, closeEmptyTag(name, 1).
class QzanXmlWriter : public QTextStream
{
public:
    static constexpr int32_t MaxIndentLevels = 32;

    ~QzanXmlWriter() override;

    virtual int32_t writeText(const QString &value);
    virtual int32_t writeStartTagOpen(const QString &name, int32_t depthStep);
    virtual int32_t closeStartTag(const QString &name, int32_t depthStep);
    virtual int32_t closeEmptyTag(const QString &name, int32_t depthStep);
    virtual int32_t writeStartTag(const QString &name, int32_t depthStep);
    virtual int32_t writeEndTag(const QString &name, int32_t depthStep);
    virtual int32_t writeTextElement(const QString &name, const QString &value);
    virtual int32_t writeAttribute(const QString &name, const QString &value);
    // The same for a name of Latin-1 text, such as an element table's.
    int32_t writeAttribute(QLatin1String name, const QString &value);
    virtual int32_t writeIndent();
    // Appends the text unchanged; negative when the output has failed.
    virtual int32_t writeRaw(const QString &text) = 0;

    // "<?xml version="1.0" encoding="..."?>" naming the stream's codec.
    int32_t writeXmlDeclaration();

    // The longest text an element's value or an attribute's takes as it is written (in CDATA,
    // escaped), so that no reader's bound refuses what was written: a longer one fails the write with
    // 1031 and the error text "A text of %1 characters is longer than the %2 the file may hold.". No
    // bound until one is set.
    void setMostWrittenText(int length) { m_mostWrittenText = length; }

    // Inline mode writes tags without indentation and line breaks, so that nothing is added to the
    // text of mixed content.
    void setInline(bool on) { m_inline = on; }
    bool isInline() const { return m_inline; }

    int32_t depth() const { return m_depth; }
    void setDepth(int32_t depth) { m_depth = depth; }

    // The error text that the last read or write left.
    QString errorString() const { return m_errorText; }

    // Text wrapped in CDATA when it holds a markup character; "]]>" is split across two sections.
    static QString textForm(const QString &value);
    // Attribute value with & < > " and the white-space controls as character references.
    static QString escapeAttribute(const QString &value);

protected:
    QzanXmlWriter();
    QzanXmlWriter(QByteArray *array, QIODevice::OpenMode mode);
    void setErrorString(const QString &text) { m_errorText = text; }
    bool outputFailed() const { return status() == QTextStream::WriteFailed; }

private:
    int32_t refuseLongText(int length);
    int32_t closeTag(const QString &name, int32_t depthStep, QLatin1String ending);
    // open, name and close, with a line end when endsLine outside inline mode.
    const QString &tagText(QLatin1String open, const QString &name, QLatin1String close, bool endsLine = false);
    // Puts the attribute on the pending start tag, first writing out a line the attribute would take
    // past the line length.
    template <typename Name> int32_t appendAttribute(Name name, const QString &value);

    int32_t m_depth = 0;
    // The start tag's attributes not yet written, and the room a tag's text is made in.
    QString m_pendingStartTag;
    QString m_tag;
    QString m_errorText;
    bool m_inline = false;
    int m_mostWrittenText = std::numeric_limits<int>::max();
};
