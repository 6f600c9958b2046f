#include "foundation/QzanXmlWriter.h"

#include "foundation/QzanErrors.h"

#include <QTextCodec>

#include <algorithm>
#include <bitset>
#include <iterator>

namespace {

// A start-tag line carries attributes up to this many characters before it wraps.
constexpr int kAttributeLineLength = 80;

// Characters that put a text value into a CDATA section.
const QString kMarkupCharacters = QStringLiteral("&\\><\"");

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

// Whether the character is one of kAttributeEscapes.
bool isEscaped(QChar c)
{
    static const std::bitset<128> escaped = [] {
        std::bitset<128> characters;
        for (const Escape &e : kAttributeEscapes)
            characters.set(e.character.unicode());
        return characters;
    }();
    return c.unicode() < escaped.size() && escaped.test(c.unicode());
}

bool holdsMarkup(const QString &value)
{
    for (const QChar c : kMarkupCharacters) {
        if (value.contains(c))
            return true;
    }
    return false;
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
    split.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[%1]]>").arg(split);
}

QString QzanXmlWriter::escapeAttribute(const QString &value)
{
    // Most values (numbers, names) hold none of the characters and are written as they are.
    const QChar *first = std::find_if(value.constBegin(), value.constEnd(), isEscaped);
    if (first == value.constEnd())
        return value;
    QString text;
    text.reserve(value.size() + 8);
    text.append(value.constData(), int(first - value.constBegin()));
    for (const QChar *c = first; c != value.constEnd(); ++c) {
        const Escape *escape = std::find_if(std::begin(kAttributeEscapes), std::end(kAttributeEscapes),
                                            [c](const Escape &e) { return e.character == *c; });
        if (escape != std::end(kAttributeEscapes))
            text += QLatin1String(escape->reference);
        else
            text += *c;
    }
    return text;
}

int32_t QzanXmlWriter::writeText(const QString &value)
{
    if (value.isEmpty())
        return QzanResult::Ok;
    return writeRaw(textForm(value)) < 0 ? QzanResult::FileIO : QzanResult::Ok;
}

int32_t QzanXmlWriter::writeStartTagOpen(const QString &name, int32_t depthStep)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    if (const int32_t result = writeIndent())
        return result;
    if (writeRaw(QStringLiteral("<%1 ").arg(name)) < 0)
        return QzanResult::FileIO;
    m_depth += depthStep;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::closeStartTag(const QString &name, int32_t depthStep)
{
    return closeTag(name, depthStep, QLatin1Char('>') + lineEnd());
}

int32_t QzanXmlWriter::closeEmptyTag(const QString &name, int32_t depthStep)
{
    return closeTag(name, depthStep, QStringLiteral("/>") + lineEnd());
}

int32_t QzanXmlWriter::closeTag(const QString &name, int32_t depthStep, const QString &ending)
{
    if (name.isEmpty()) {
        m_pendingStartTag.clear();
        return QzanResult::MissingElementName;
    }
    m_depth -= depthStep;
    m_pendingStartTag += ending;
    if (writeRaw(m_pendingStartTag) < 0)
        return QzanResult::FileIO;
    m_pendingStartTag.clear();
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::writeStartTag(const QString &name, int32_t depthStep)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    if (const int32_t result = writeIndent())
        return result;
    if (writeRaw(QStringLiteral("<%1>").arg(name) + lineEnd()) < 0)
        return QzanResult::FileIO;
    m_depth += depthStep;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::writeEndTag(const QString &name, int32_t depthStep)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    m_depth -= depthStep;
    if (const int32_t result = writeIndent())
        return result;
    if (writeRaw(QStringLiteral("</%1>").arg(name) + lineEnd()) < 0)
        return QzanResult::FileIO;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::writeTextElement(const QString &name, const QString &value)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    if (value.isEmpty())
        return QzanResult::Ok;
    if (const int32_t result = writeIndent())
        return result;
    if (writeRaw(QStringLiteral("<%1>").arg(name)) < 0)
        return QzanResult::FileIO;
    if (const int32_t result = writeText(value))
        return result;
    if (writeRaw(QStringLiteral("</%1>").arg(name) + lineEnd()) < 0)
        return QzanResult::FileIO;
    return QzanResult::Ok;
}

int32_t QzanXmlWriter::writeAttribute(const QString &name, const QString &value)
{
    if (name.isEmpty())
        return QzanResult::MissingElementName;
    const QString attribute = name + QStringLiteral("=\"") + escapeAttribute(value) + QLatin1Char('"');
    if (m_pendingStartTag.size() + attribute.size() <= kAttributeLineLength) {
        m_pendingStartTag += QLatin1Char(' ') + attribute;
        return QzanResult::Ok;
    }
    m_pendingStartTag += QLatin1Char('\n');
    const int32_t written = writeRaw(m_pendingStartTag);
    m_pendingStartTag = attribute;
    return written < 0 ? QzanResult::FileIO : QzanResult::Ok;
}

int32_t QzanXmlWriter::writeIndent()
{
    if (m_depth > 0 && !m_inline && writeRaw(m_indentUnit.repeated(std::min(m_depth, MaxIndentLevels))) < 0)
        return QzanResult::FileIO;
    return QzanResult::Ok;
}

QString QzanXmlWriter::lineEnd() const
{
    return m_inline ? QString() : QStringLiteral("\n");
}

int32_t QzanXmlWriter::writeXmlDeclaration()
{
    const QString encoding = QString::fromLatin1(codec()->name());
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(encoding);
    return writeRaw(declaration) < 0 ? QzanResult::FileIO : QzanResult::Ok;
}
