#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QzanColor;
class QzanFontSpec;
class QzanLength;

// A colour read from the settings with its components held within 0..1: a component out of range
// becomes the nearer end, NaN becomes 0; a colour in range, a named colour and a paint stay as read.
void holdColorInRange(QzanColor &color);

// Reads the "|"-separated text form of the drawing option records: field k is read only when the
// text has a part k; numbers that do not convert give 0; colours, fonts and lengths go to their own
// parsers, which leave a value they reject as it was.
class OptionRecordReader
{
public:
    explicit OptionRecordReader(const QString &text);

    void read(int field, uint32_t &value) const;
    void read(int field, int32_t &value) const;
    // True when the integer is not 0.
    void read(int field, bool &value) const;
    void read(int field, double &value) const;
    void read(int field, QzanColor &value) const;
    void read(int field, QzanFontSpec &value) const;
    void read(int field, QzanLength &value) const;

private:
    bool has(int field) const { return field < m_parts.size(); }

    QStringList m_parts;
};

// Builds that text form: fields joined by "|", integers in decimal, flags 0 or 1, doubles with 6
// significant digits, colours as "rgb(r,g,b)" (or "none"), fonts and lengths in their own text.
class OptionRecordWriter
{
public:
    void add(uint32_t value);
    void add(int32_t value);
    void add(bool value);
    void add(double value);
    void add(const QzanColor &value);
    void add(const QzanFontSpec &value);
    void add(const QzanLength &value);

    QString text() const { return m_fields.join(QLatin1Char('|')); }

private:
    QStringList m_fields;
};
