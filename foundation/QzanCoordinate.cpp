/*
 * Keeps a number with the index of its length unit and turns the pair into text and back. Each
 * setter ends in setValueKeepingUnit, which stores the number and then tells whether it breaks a
 * declared limit; parse stores directly and gives a result code instead. Limits are not enforced,
 * so a caller that cares must look at the flag a setter returns.
 */
#include "foundation/QzanCoordinate.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"

namespace {

// Unit names by unit index; the parser searches them in this order.
const char *const kUnitNames[QzanCoordinate::UnitCount] = {
    "", "", "%", "em", "ex", "px", "cm", "mm", "in", "pt", "pc",
};

} // namespace

QzanCoordinate::QzanCoordinate(double value) : m_value(value)
{
    setValueSet(true);
}

QzanCoordinate::QzanCoordinate(double value, int32_t unit)
{
    // An index outside the table leaves the defaults in place: value 0 in the default unit.
    setValueWithUnit(value, unit);
}

double QzanCoordinate::absoluteUnitPixels(int32_t unit, double value, double dotsPerInch)
{
    // At 96 dots per inch, 25.4 mm, 72 pt and 6 pc each give 96, a pica counting as 12 points.
    // Percent, em and ex come back unconverted.
    switch (unit) {
    case UnitCm:
        return value / 2.54 * dotsPerInch;
    case UnitMm:
        return value / 25.4 * dotsPerInch;
    case UnitIn:
        return value * dotsPerInch;
    case UnitPt:
        return value / 72 * dotsPerInch;
    case UnitPc:
        return value * 12 / 72 * dotsPerInch;
    default:
        return value;
    }
}

QString QzanCoordinate::unitName(int32_t unit)
{
    if (unit < 0 || unit >= UnitCount)
        return QString();
    return QString::fromLatin1(kUnitNames[unit]);
}

bool QzanCoordinate::setValue(double value)
{
    return setValueWithUnit(value, DefaultUnit);
}

bool QzanCoordinate::setValueWithUnit(double value, int32_t unit)
{
    if (unit < 0 || unit >= UnitCount)
        return true;
    m_unit = unit;
    return setValueKeepingUnit(value);
}

bool QzanCoordinate::setValueKeepingUnit(double value)
{
    m_value = value;
    setValueSet(true);
    return isOutOfRange(value);
}

int32_t QzanCoordinate::format(QString &text) const
{
    text = formatNumberText(m_value) + unitName(m_unit);
    return QzanResult::Ok;
}

QString QzanCoordinate::toString() const
{
    QString text;
    format(text);
    return text;
}

int32_t QzanCoordinate::parseCString(const char *text)
{
    return parse(QString::fromUtf8(text));
}

int32_t QzanCoordinate::parse(const QString &text)
{
    int32_t unit = DefaultUnit;
    QString numberText = text;
    for (int32_t index = 0; index < UnitCount; ++index) {
        const QLatin1String name(kUnitNames[index]);
        // indexOf finds an empty name at position 0, so without this skip units 0 and 1 would
        // match every text.
        if (name.isEmpty())
            continue;
        const int at = text.indexOf(name);
        if (at >= 0) {
            unit = index;
            numberText = text.left(at);
            break;
        }
    }
    // Unit and number wait in locals until the number has been read. For "12.5mm" the unit name is
    // found at 4, which leaves "12.5" to read.
    double number = 0;
    if (!parseNumberText(numberText, number))
        return QzanResult::InvalidCoordinate;
    m_unit = unit;
    m_value = number;
    setValueSet(true);
    return QzanResult::Ok;
}

bool QzanCoordinate::equalsCoordinate(const QzanCoordinate &other) const
{
    // Units are compared without conversion, so 10 mm and 1 cm differ.
    return equals(other) && compareDoubles(m_value, other.m_value) == 0
        && compareDoubles(m_minimum, other.m_minimum) == 0 && compareDoubles(m_maximum, other.m_maximum) == 0
        && m_limitFlags == other.m_limitFlags && m_unit == other.m_unit;
}

bool QzanCoordinate::isOutOfRange(double value) const
{
    // A value equal to a limit is in range, and a limit not declared is ignored.
    return ((m_limitFlags & MinimumDeclared) && compareDoubles(value, m_minimum) < 0)
        || ((m_limitFlags & MaximumDeclared) && compareDoubles(value, m_maximum) > 0);
}

QzanLength::QzanLength(double value) : QzanCoordinate(value)
{
    declareMinimum(0);
}

QzanLength::QzanLength(double value, int32_t unit) : QzanCoordinate(value, unit)
{
    declareMinimum(0);
}

bool QzanLength::equalsLength(const QzanLength &other) const
{
    return equalsCoordinate(other);
}
