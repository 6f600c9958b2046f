#pragma once

#include "foundation/QzanBaseAttribute.h"

#include <QString>

#include <cstdint>

// A number with an SVG length unit ("12.5mm", "50%", "3").
class QzanCoordinate : public QzanBaseAttribute
{
public:
    // Unit indices, those of the SVG 1.1 length unit types.
    enum Unit : int32_t {
        UnitUnknown = 0,
        UnitNumber = 1,
        UnitPercent = 2,
        UnitEm = 3,
        UnitEx = 4,
        UnitPx = 5,
        UnitCm = 6,
        UnitMm = 7,
        UnitIn = 8,
        UnitPt = 9,
        UnitPc = 10,
    };
    static constexpr int32_t DefaultUnit = UnitNumber;
    static constexpr int32_t UnitCount = 11;

    // Limit flags.
    enum : uint32_t { MinimumDeclared = 0x1, MaximumDeclared = 0x2 };

    // Value 0 in the default unit, not set.
    QzanCoordinate() = default;
    // Value in the default unit, set.
    explicit QzanCoordinate(double value);
    // Value and unit, set.
    QzanCoordinate(double value, int32_t unit);

    // The unit's text: empty for units 0 and 1 and for an index outside the table.
    static QString unitName(int32_t unit);
    // A value of an absolute unit (cm, mm, in, pt, pc) in pixels at the resolution; the value of any
    // other unit as it stands.
    static double absoluteUnitPixels(int32_t unit, double value, double dotsPerInch);

    // The setters mark the value set and return the out-of-range flag: true when the value is
    // below a declared minimum or above a declared maximum (the value is stored all the same).
    bool setValue(double value);
    // An index outside the unit table is refused: nothing changes and the result is true.
    bool setValueWithUnit(double value, int32_t unit);
    bool setValueKeepingUnit(double value);

    // The value in single precision.
    float value() const { return static_cast<float>(m_value); }
    double doubleValue() const { return m_value; }
    int32_t unit() const { return m_unit; }
    // The unit field itself, for a form that lets the user choose the unit of this value.
    int32_t *unitVariable() { return &m_unit; }

    // The value followed by the unit's name, no space between: "12.5mm", "3".
    int32_t format(QString &text) const;
    QString toString() const;

    virtual int32_t parseCString(const char *text);
    // "<number><unit>"; 1020 for any other text, the attribute then unchanged.
    virtual int32_t parse(const QString &text);
    // Flags, units and limit flags equal; value, minimum and maximum equal by compareDoubles.
    virtual bool equalsCoordinate(const QzanCoordinate &other) const;

protected:
    void declareMinimum(double minimum)
    {
        m_limitFlags |= MinimumDeclared;
        m_minimum = minimum;
    }

private:
    bool isOutOfRange(double value) const;

    int32_t m_unit = DefaultUnit;
    double m_value = 0;
    uint32_t m_limitFlags = 0;
    double m_minimum = 0;
    double m_maximum = 0;
};

// A coordinate that declares the minimum 0 (a declaration only: negative values are kept).
class QzanLength : public QzanCoordinate
{
public:
    QzanLength() { declareMinimum(0); }
    explicit QzanLength(double value);
    QzanLength(double value, int32_t unit);

    virtual bool equalsLength(const QzanLength &other) const;
};
