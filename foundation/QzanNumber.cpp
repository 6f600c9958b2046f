/*
 * Keeps two kinds of number attribute and converts them through parseNumberText and
 * formatNumberText. Setting or successfully parsing a value marks it set; constructing one does
 * not. Equality takes the base's equals() as well as the values.
 */
#include "foundation/QzanNumber.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"

#include <cmath>

void QzanNumber::setValue(double value)
{
    m_value = value;
    setValueSet(true);
}

int32_t QzanNumber::parse(const QString &text)
{
    double number = 0;
    // Read into a local, so a refused text changes neither the value nor its mark.
    if (!parseNumberText(text, number))
        return QzanResult::InvalidNumber;
    setValue(number);
    return QzanResult::Ok;
}

int32_t QzanNumber::format(QString &text) const
{
    text = formatNumberText(m_value);
    return QzanResult::Ok;
}

QString QzanNumber::toString() const
{
    QString text;
    format(text);
    return text;
}

bool QzanNumber::equalsValue(const QzanNumber &other) const
{
    return equals(other) && compareDoubles(m_value, other.m_value) == 0;
}

QzanRangedNumber::QzanRangedNumber(double value)
{
    // Done in the body because the range members, declared after m_value, get their defaults later
    // than it.
    m_value = clamped(value);
}

void QzanRangedNumber::setValue(double value)
{
    m_value = clamped(value);
    setValueSet(true);
}

int32_t QzanRangedNumber::parseCString(const char *text)
{
    return parse(QString::fromUtf8(text));
}

int32_t QzanRangedNumber::parse(const QString &text)
{
    double number = 0;
    if (!parseNumberText(text, number))
        return QzanResult::InvalidNumber;
    // Bypasses clamped(): "1.5" gives 1.5 here, while setValue(1.5) gives 1.
    m_value = number;
    setValueSet(true);
    return QzanResult::Ok;
}

int32_t QzanRangedNumber::format(QString &text) const
{
    text = formatNumberText(m_value);
    return QzanResult::Ok;
}

QString QzanRangedNumber::toString() const
{
    QString text;
    format(text);
    return text;
}

bool QzanRangedNumber::equalsValue(const QzanRangedNumber &other) const
{
    return equals(other) && compareDoubles(m_value, other.m_value) == 0;
}

double QzanRangedNumber::clamped(double value) const
{
    // NaN fails every comparison, so untested it would pass both bounds.
    if (std::isnan(value) || m_minimum > value)
        return m_minimum;
    if (value > m_maximum)
        return m_maximum;
    return value;
}
