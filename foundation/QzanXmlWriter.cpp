/*
 * Writes XML piece by piece through writeRaw(), which the derived class supplies and whose
 * negative answer becomes FileIO here. A start tag with attributes takes three steps:
 * writeStartTagOpen() writes the name, writeAttribute() gathers on m_pendingStartTag, and
 * closeStartTag() or closeEmptyTag() writes what is pending with the ending. The operations share
 * m_depth, from which writeIndent() makes the blanks, so the depth steps of opening and closing
 * calls have to balance. Texts and attribute values are measured in the form they are written in
 * and refused with OutOfRange past m_mostWrittenText.
 */
#include "foundation/QzanXmlWriter.h"

#include "foundation/QzanErrors.h"

#include <QCoreApplication>
#include <QTextCodec>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// A start-tag line carries attributes up to this many characters before it wraps.
constexpr int kAttributeLineLength = 80;

// Characters that put a text value into a CDATA section.
const QString kCdataCharacters = QStringLiteral("&\\><\"");

struct Escape
{
    QChar character;
    const char *reference;
};

// Characters that an attribute value cannot hold as they are.
const Escape kAttributeEscapes[] = {
    {QLatin1Char('&'), "&amp;"},   {QLatin1Char('<'), "&lt;"},   {QLatin1Char('>'), "&gt;"},
    {QLatin1Char('"'), "&quot;"},  {QLatin1Char('\t'), "&#9;"},  {QLatin1Char('\n'), "&#10;"},
    {QLatin1Char('\r'), "&#13;"},
};

// The reference of each character that an attribute value cannot hold, by its code; null for any
// other character below 128.
const char *const *attributeEscapes()
{
    struct References
    {
        const char *of[128] = {};
    };
    static const References references = [] {
        References table;
        for (const Escape &e : kAttributeEscapes)
            table.of[e.character.unicode()] = e.reference;
        return table;
    }();
    return references.of;
}

// The value's characters compared as numbers: a call per character would take most of the time.
void appendEscaped(QString &text, const QString &value)
{
    const char *const *const escapes = attributeEscapes();
    const ushort *const begin = reinterpret_cast<const ushort *>(value.constData());
    const ushort *const end = begin + value.size();
    const ushort *plain = begin;
    for (const ushort *c = begin; c != end; ++c) {
        // The test against 128 comes first because the table has no entry beyond 127.
        if (*c >= 128 || !escapes[*c])
            continue;
        // The plain run before the character goes in as one piece: a<b appends "a", then the
        // reference and, after the loop, "b".
        text.append(reinterpret_cast<const QChar *>(plain), int(c - plain));
        text += QLatin1String(escapes[*c]);
        plain = c + 1;
    }
    text.append(reinterpret_cast<const QChar *>(plain), int(end - plain));
}

bool holdsMarkup(const QString &value)
{
    for (const QChar c : kCdataCharacters) {
        if (value.contains(c))
            return true;
    }
    return false;
}

// The indent of each depth, made once: two blanks a level.
const QString &indentOf(int levels)
{
    // One entry more than MaxIndentLevels, since 0 is a level too; the caller has to keep `levels`
    // within 0 to 32.
    static const std::array<QString, QzanXmlWriter::MaxIndentLevels + 1> indents = [] {
        std::array<QString, QzanXmlWriter::MaxIndentLevels + 1> texts;
        for (std::size_t level = 0; level < texts.size(); ++level)
            texts[level] = QString(int(2 * level), QLatin1Char(' '));
        return texts;
    }();
    return indents[std::size_t(levels)];
}

} // namespace

QzanXmlWriter::QzanXmlWriter() = default;

QzanXmlWriter::QzanXmlWriter(QByteArray *array, QIODevice::OpenMode mode) : QTextStream(array, mode)
{
}

QzanXmlWriter::~QzanXmlWriter() = default;

QString QzanXmlWriter::textForm(const QString &value)
{
    if (!holdsMarkup(value))
        return value;
    QString split = value;
    // A "]]>" in the value would end the section early: a]]>b becomes one section ending in "a]]"
    // and a next one starting with ">b".
    split.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[%1]]>").arg(split);
}

QString QzanXmlWriter::escapeAttribute(const QString &value)
{
    QString text;
    appendEscaped(text, value);
    return text;
}

int32_t QzanXmlWriter::writeText(const QString &value)
{
    if (value.isEmpty())
        return QzanResult::Ok;
    const QString form = textForm(value);
    // The written form counts, not the value: a&b has 3 characters but 15 with the 9 and 3 of its
    // CDATA marks.
    if (form.size() > m_mostWrittenText)
        return refuseLongText(form.size());
    return writeRaw(form) < 0 ? QzanResult::FileIO : QzanResult::Ok;
}

int32_t QzanXmlWriter::refuseLongText(int length)
{
    setErrorString(
        QCoreApplication::translate("QObject", "A text of %1 characters is longer than the %2 the file may hold.")
            .arg(length)
            .arg(m_mostWrittenText));
    return QzanResult::OutOfRange;
}

// The reference is to m_tag, which the next call and a wrapping attribute overwrite, so the text
// has to be written before either.
const QString &QzanXmlWriter::tagText(QLatin1String open, const QString &name, QLatin1String close, bool endsLine)
{
    // Made in place: the room stays for the next tag.
    m_tag.truncate(0);
    m_tag += open;
    m_tag += name;
    m_tag += close;
    if (endsLine && !m_inline)
        m_tag += QLatin1Char('\n');
    return m_tag;
}

int32_t QzanXmlWriter::writeStartTagOpen(const QString &name, int32_t depthStep)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    if (const int32_t result = writeIndent())
        return result;
    // Until closeStartTag() or closeEmptyTag() only attributes may follow, or other output would
    // land inside the tag.
    if (writeRaw(tagText(QLatin1String("<"), name, QLatin1String(" "))) < 0)
        return QzanResult::FileIO;
    m_depth += depthStep;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::closeStartTag(const QString &name, int32_t depthStep)
{
    return closeTag(name, depthStep, QLatin1String(">"));
}

int32_t QzanXmlWriter::closeEmptyTag(const QString &name, int32_t depthStep)
{
    return closeTag(name, depthStep, QLatin1String("/>"));
}

int32_t QzanXmlWriter::closeTag(const QString &name, int32_t depthStep, QLatin1String ending)
{
    if (name.isEmpty()) {
        // The attributes gathered are dropped here too, or they would show up in the next start
        // tag.
        m_pendingStartTag.truncate(0);
        return QzanResult::MissingElementName;
    }
    // Takes back the step of writeStartTagOpen(); a step of 0 leaves the depth raised for
    // children, for writeEndTag() to lower.
    m_depth -= depthStep;
    m_pendingStartTag += ending;
    if (!m_inline)
        m_pendingStartTag += QLatin1Char('\n');
    const bool written = writeRaw(m_pendingStartTag) >= 0;
    m_pendingStartTag.truncate(0);
    return written ? QzanResult::Ok : QzanResult::FileIO;
}

int32_t QzanXmlWriter::writeStartTag(const QString &name, int32_t depthStep)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    if (const int32_t result = writeIndent())
        return result;
    if (writeRaw(tagText(QLatin1String("<"), name, QLatin1String(">"), true)) < 0)
        return QzanResult::FileIO;
    m_depth += depthStep;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::writeEndTag(const QString &name, int32_t depthStep)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    // Lowered before the indent, so that the end tag stands under its start tag and not under the
    // children.
    m_depth -= depthStep;
    if (const int32_t result = writeIndent())
        return result;
    if (writeRaw(tagText(QLatin1String("</"), name, QLatin1String(">"), true)) < 0)
        return QzanResult::FileIO;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::writeTextElement(const QString &name, const QString &value)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    // An empty value leaves out the whole element, tags included.
    if (value.isEmpty())
        return QzanResult::Ok;
    if (const int32_t result = writeIndent())
        return result;
    if (writeRaw(tagText(QLatin1String("<"), name, QLatin1String(">"))) < 0)
        return QzanResult::FileIO;
    if (const int32_t result = writeText(value))
        return result;
    if (writeRaw(tagText(QLatin1String("</"), name, QLatin1String(">"), true)) < 0)
        return QzanResult::FileIO;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::writeAttribute(const QString &name, const QString &value)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    return appendAttribute(name, value);
}

int32_t QzanXmlWriter::writeAttribute(QLatin1String name, const QString &value)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    return appendAttribute(name, value);
}

template <typename Name> int32_t QzanXmlWriter::appendAttribute(Name name, const QString &value)
{
    // name="value", put in place after a blank on the pending start tag.
    const int start = m_pendingStartTag.size();
    m_pendingStartTag += QLatin1Char(' ');
    m_pendingStartTag += name;
    m_pendingStartTag += QLatin1String("=\"");
    const int valueStart = m_pendingStartTag.size();
    appendEscaped(m_pendingStartTag, value);
    // Only the escaped value counts, without name and quotes. A refused attribute is taken off
    // again from its blank on, so the pending tag stays as it was.
    if (m_pendingStartTag.size() - valueStart > m_mostWrittenText) {
        const int length = m_pendingStartTag.size() - valueStart;
        m_pendingStartTag.truncate(start);
        return refuseLongText(length);
    }
    m_pendingStartTag += QLatin1Char('"');
    // Only the attributes count, not the indent or the tag name, and one character is taken off
    // for the leading blank: 60 pending and an attribute of 25 with its blank make 84, so the 60
    // go out with a line break and 24 start the next line.
    if (m_pendingStartTag.size() - 1 <= kAttributeLineLength)
        return QzanResult::Ok;
    // Past the line: the line so far is written, and the attribute, without its blank, starts the next.
    m_tag = m_pendingStartTag.mid(start + 1);
    m_pendingStartTag.truncate(start);
    m_pendingStartTag += QLatin1Char('\n');
    const int32_t written = writeRaw(m_pendingStartTag);
    // The swap leaves the attribute pending even when the write failed.
    std::swap(m_pendingStartTag, m_tag);
    return written < 0 ? QzanResult::FileIO : QzanResult::Ok;
}

int32_t QzanXmlWriter::writeIndent()
{
    // A depth of 40 gives the 64 blanks of level 32; a zero or negative depth gives none, which
    // keeps the index of indentOf() in range.
    if (m_depth > 0 && !m_inline && writeRaw(indentOf(std::min(m_depth, MaxIndentLevels))) < 0)
        return QzanResult::FileIO;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::writeXmlDeclaration()
{
    // The codec has to be set before this call, so that the name given is that of the text that
    // follows.
    const QString encoding = QString::fromLatin1(codec()->name());
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(encoding);
    return writeRaw(declaration) < 0 ? QzanResult::FileIO : QzanResult::Ok;
}
