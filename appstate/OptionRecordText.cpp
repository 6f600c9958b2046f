/*
 * Reads and writes the single fields of the "|"-separated option records. The reader splits the
 * text once and then serves fields by position, while the writer collects field texts in the order
 * of the add calls and joins them on request. The overload chosen by the value's type decides the
 * text form, so a field must keep its type for saved texts to be read the same way.
 */
#include "appstate/OptionRecordText.h"

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanFontSpec.h"

void holdColorInRange(QzanColor &color)
{
    double red = 0;
    double green = 0;
    double blue = 0;
    color.getRgbF(red, green, blue);
    // NaN fails both comparisons and so counts as out of range.
    const auto inRange = [](double component) { return component >= 0 && component <= 1; };
    // Written back only when a component is out of range, since setting components would replace a
    // colour that was read by name.
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        color.setRgbF(red, green, blue);
}

// An empty text still gives one empty part, so field 0 is read from it, a number becoming 0, while
// later fields keep their values.
OptionRecordReader::OptionRecordReader(const QString &text) : m_parts(text.split(QLatin1Char('|')))
{
}

void OptionRecordReader::read(int field, uint32_t &value) const
{
    // A negative number does not convert to unsigned, so "-1" gives 0.
    if (has(field))
        value = m_parts.at(field).toUInt();
}

void OptionRecordReader::read(int field, int32_t &value) const
{
    if (has(field))
        value = m_parts.at(field).toInt();
}

void OptionRecordReader::read(int field, bool &value) const
{
    // "2" gives true; a word such as "true" does not convert and gives false.
    if (has(field))
        value = m_parts.at(field).toInt() != 0;
}

void OptionRecordReader::read(int field, double &value) const
{
    if (has(field))
        value = m_parts.at(field).toDouble();
}

void OptionRecordReader::read(int field, QzanColor &value) const
{
    if (!has(field))
        return;
    // A rejected text leaves the earlier colour in place, and the range check then runs on that
    // one.
    value.parse(m_parts.at(field));
    holdColorInRange(value);
}

void OptionRecordReader::read(int field, QzanFontSpec &value) const
{
    if (has(field))
        value.parse(m_parts.at(field));
}

void OptionRecordReader::read(int field, QzanLength &value) const
{
    if (has(field))
        value.parse(m_parts.at(field));
}

void OptionRecordWriter::add(uint32_t value)
{
    m_fields.append(QString::number(value));
}

void OptionRecordWriter::add(int32_t value)
{
    m_fields.append(QString::number(value));
}

void OptionRecordWriter::add(bool value)
{
    m_fields.append(value ? QStringLiteral("1") : QStringLiteral("0"));
}

void OptionRecordWriter::add(double value)
{
    m_fields.append(QString::number(value, 'g', 6));
}

void OptionRecordWriter::add(const QzanColor &value)
{
    m_fields.append(value.toString(QzanColor::StyleRgb));
}

void OptionRecordWriter::add(const QzanFontSpec &value)
{
    // Nothing is escaped here, so a field's text must not contain "|", or every later field would
    // be read one place off.
    m_fields.append(value.toString());
}

void OptionRecordWriter::add(const QzanLength &value)
{
    m_fields.append(value.toString());
}
