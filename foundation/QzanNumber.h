#pragma once

#include "foundation/QzanBaseAttribute.h"

#include <QString>

#include <cstdint>

// A plain number attribute.
class QzanNumber : public QzanBaseAttribute
{
public:
    // The value is not marked set.
    QzanNumber() = default;
    explicit QzanNumber(double value) : m_value(value) {}

    void setValue(double value);
    double value() const { return m_value; }

    // 1021 for a text that is not a number, the attribute then unchanged.
    virtual int32_t parse(const QString &text);
    int32_t format(QString &text) const;
    QString toString() const;
    // Flags equal and values equal by compareDoubles.
    virtual bool equalsValue(const QzanNumber &other) const;

private:
    double m_value = 0;
};

// A number kept within a range (0 to 1: opacities).
class QzanRangedNumber : public QzanBaseAttribute
{
public:
    // Range 0 to 1, the value clamped into it (NaN becomes the minimum), not marked set.
    QzanRangedNumber() = default;
    explicit QzanRangedNumber(double value);

    // Stores the value clamped into the range and marks it set.
    void setValue(double value);
    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    virtual int32_t parseCString(const char *text);
    // As QzanNumber::parse; the parsed value is not clamped.
    virtual int32_t parse(const QString &text);
    int32_t format(QString &text) const;
    QString toString() const;
    virtual bool equalsValue(const QzanRangedNumber &other) const;

private:
    double clamped(double value) const;

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 1;
};
