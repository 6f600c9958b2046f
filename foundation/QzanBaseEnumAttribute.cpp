/*
 * Stores a keyword, length, number or url reference, with m_value telling which of them is
 * current. Setters and parse ask the virtual isValueSupported and keywordToValue what is allowed,
 * store the payload, then set the code and the value-set flag. This base refuses every code and
 * keyword, so it accepts values only through a class that overrides those two.
 */
#include "foundation/QzanBaseEnumAttribute.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"

#include <cmath>

namespace {

// "url(#a)" gives "#a"; any other text is already a reference.
QString urlReference(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The 5 is the four characters of "url(" plus the closing bracket: "url(#a)" has 7 characters,
    // so 2 are taken from position 4.
    if (trimmed.startsWith(QLatin1String("url(")) && trimmed.endsWith(QLatin1Char(')')))
        return trimmed.mid(4, trimmed.size() - 5).trimmed();
    return trimmed;
}

} // namespace

QzanBaseAttribute *QzanBaseEnumAttribute::cloneInto(QzanBaseAttribute *target) const
{
    QzanBaseEnumAttribute *keyword = nullptr;
    // An object created here is of this base class: it carries the copied value, but its own
    // setters refuse every code.
    if (!target)
        keyword = new QzanBaseEnumAttribute;
    else if (!(keyword = dynamic_cast<QzanBaseEnumAttribute *>(target)))
        return nullptr;
    // The value-set flag is not copied, so a new clone answers false to isValueSet even when the
    // source had a value.
    keyword->m_value = m_value;
    keyword->m_length = m_length;
    keyword->m_number = m_number;
    keyword->m_url = m_url;
    return keyword;
}

bool QzanBaseEnumAttribute::isValueSupported(int32_t) const
{
    return false;
}

bool QzanBaseEnumAttribute::keywordToValue(const QString &, int32_t &) const
{
    return false;
}

int32_t QzanBaseEnumAttribute::setLength(const QzanLength &length)
{
    if (!isValueSupported(LengthOverride))
        return QzanResult::EnumNoLength;
    m_length = length;
    m_value = LengthOverride;
    setValueSet(true);
    return QzanResult::Ok;
}

int32_t QzanBaseEnumAttribute::setEnumValue(int32_t value)
{
    if (!isValueSupported(value))
        return QzanResult::EnumUnsupported;
    m_value = value;
    setValueSet(true);
    return QzanResult::Ok;
}

int32_t QzanBaseEnumAttribute::setNumber(double number)
{
    if (!isValueSupported(NumberOverride))
        return QzanResult::EnumNoNumber;
    // Support is tested first, so a class without numbers reports EnumNoNumber even for NaN.
    if (!std::isfinite(number))
        return QzanResult::InvalidNumber;
    m_number = number;
    m_value = NumberOverride;
    setValueSet(true);
    return QzanResult::Ok;
}

int32_t QzanBaseEnumAttribute::setUrlCString(const char *url)
{
    return setUrl(QString::fromUtf8(url));
}

int32_t QzanBaseEnumAttribute::setUrl(const QString &url)
{
    if (!isValueSupported(UrlOverride))
        return QzanResult::EnumNoUrl;
    m_url = urlReference(url);
    m_value = UrlOverride;
    setValueSet(true);
    return QzanResult::Ok;
}

QString QzanBaseEnumAttribute::url() const
{
    return m_url;
}

int32_t QzanBaseEnumAttribute::format(QString &text) const
{
    switch (m_value) {
    case Inherit:
        text = QStringLiteral("inherit");
        return QzanResult::Ok;
    case LengthOverride:
        return m_length.format(text);
    case NumberOverride:
        text = formatNumberText(m_number);
        return QzanResult::Ok;
    case UrlOverride:
        text = QStringLiteral("url(%1)").arg(m_url);
        return QzanResult::Ok;
    default:
        // Only an overriding class knows the words for its own codes; text is left as it was.
        return QzanResult::EnumNoFormat;
    }
}

int32_t QzanBaseEnumAttribute::parse(const QString &text)
{
    int32_t keyword = 0;
    // Keywords come first, so a word the class knows is never tried as a length, number or url.
    if (keywordToValue(text, keyword)) {
        m_value = keyword;
        setValueSet(true);
        return QzanResult::Ok;
    }
    // The branch depends on what the class supports, not on how the text looks. A class that
    // supports both lengths and numbers reads "5" as a length, and a failure there does not fall
    // through to the number branch.
    if (isValueSupported(LengthOverride)) {
        const int32_t code = m_length.parse(text);
        if (code != QzanResult::Ok)
            return code;
        m_value = LengthOverride;
    } else if (isValueSupported(NumberOverride)) {
        if (!parseNumberText(text, m_number))
            return QzanResult::InvalidNumber;
        m_value = NumberOverride;
    } else if (isValueSupported(UrlOverride)) {
        const QString reference = urlReference(text);
        if (reference.isEmpty())
            return QzanResult::EnumUnsupported;
        m_url = reference;
        m_value = UrlOverride;
    } else {
        return QzanResult::EnumUnsupported;
    }
    setValueSet(true);
    return QzanResult::Ok;
}

bool QzanBaseEnumAttribute::equalsEnum(const QzanBaseEnumAttribute &other) const
{
    // Every payload takes part, whichever one m_value selects; numbers match within 0.0001.
    return equals(other) && m_value == other.m_value && compareDoubles(m_number, other.m_number) == 0
        && m_length.equalsLength(other.m_length) && m_url == other.m_url;
}
