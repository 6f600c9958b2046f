/*
 * Builds the text of a value in a chosen display unit. The quantity functions convert without
 * rounding, pick the decimals and pass both to formatConverted, which writes label, number and
 * unit in that order. Rounding therefore happens once, in formatNumber. Latitude and longitude
 * texts and grid steps are computed separately and share nothing with that path.
 */
#include "foundation/UnitFormat.h"

#include "foundation/UnitConversion.h"
#include "foundation/UnitDisplaySpec.h"
#include "foundation/UnitNames.h"

#include <cmath>

namespace {

const int kDefaultDecimals = 3;

void startLabel(QString &text, const QString &label)
{
    // Replaces what text held before, even for an empty label, so the parts appended later start
    // from a known state.
    text = label.isEmpty() ? QString() : QStringLiteral("%1: ").arg(label);
}

// Writes "label: value[ unit]" after the value has been converted.
void formatConverted(QString &text, double converted, int decimals, const QString &label, bool withUnit,
                     UnitNameFunction unitName, int unit)
{
    startLabel(text, label);
    formatNumber(text, converted, decimals, true);
    if (withUnit) {
        // The name function overwrites the string it is given, so the name needs its own string;
        // passing text would lose the label and number.
        QString name;
        text += QLatin1Char(' ') + unitName(name, unit, false);
    }
}

QString hemisphereText(double absolute, QChar hemisphere, bool dms)
{
    // The 6 counts significant digits, not decimals: 123.456789 gives 123.457.
    if (!dms)
        return QStringLiteral("%1 %2").arg(QString::number(absolute, 'g', 6)).arg(hemisphere);
    // Rounding the total before splitting lets seconds carry over: 10.99999 degrees is 39599.964
    // s, rounds to 39600 and reads 11° 0' 0". Rounding the seconds last would show 60. Likewise
    // 12.5125 gives 45045 s, which splits into 12° 30' 45".
    const double totalSeconds = std::round(absolute * 3600);
    const double degrees = std::floor(totalSeconds / 3600);
    const double minutes = std::floor((totalSeconds - degrees * 3600) / 60);
    const double seconds = totalSeconds - degrees * 3600 - minutes * 60;
    return QString::number(degrees, 'f', 0) + QChar(0xB0) + QLatin1Char(' ') + QString::number(minutes, 'f', 0)
           + QLatin1String("' ") + QString::number(seconds, 'f', 0) + QLatin1String("\" ") + hemisphere;
}

} // namespace

void formatNumber(QString &text, double value, int decimals, bool append)
{
    QString number = QString::number(value, 'f', decimals);
    // A value that rounds to zero has no sign: -0.00001 reads 0.0000, not -0.0000.
    if (number.startsWith(QLatin1Char('-')) && number.toDouble() == 0)
        number.remove(0, 1);
    if (append)
        text += number;
    else
        text = number;
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return;
    const int missing = decimals - (text.size() - point - 1);
    if (missing > 0)
        text += QString(missing, QLatin1Char('0'));
}

void formatLength(QString &text, double value, int from, int to, const QString &label, bool withUnit)
{
    // The -1 keeps the converted value unrounded: 100 mm in inches is 3.93700..., written with the
    // inch row's 4 decimals as 3.9370.
    formatConverted(text, convertLength(value, from, to, -1), UnitDisplayTables::length.decimals(to, kDefaultDecimals),
                    label, withUnit, lengthUnitName, to);
}

void formatMass(QString &text, double value, int from, int to, const QString &label, bool withUnit)
{
    formatConverted(text, convertMass(value, from, to, -1), UnitDisplayTables::mass.decimals(to, kDefaultDecimals),
                    label, withUnit, massUnitName, to);
}

void formatForce(QString &text, double value, int from, int to, const QString &label, bool withUnit)
{
    formatConverted(text, convertForce(value, from, to, -1), UnitDisplayTables::force.decimals(to, kDefaultDecimals),
                    label, withUnit, forceUnitName, to);
}

void formatVelocity(QString &text, double value, int from, int to, const QString &label, bool withUnit)
{
    formatConverted(text, convertVelocity(value, from, to, -1),
                    UnitDisplayTables::velocity.decimals(to, kDefaultDecimals), label, withUnit, velocityUnitName, to);
}

// Uses the fixed default instead of a display table, so feet per second squared get 3 decimals
// here, although the table of the acceleration kind gives unit 2 five.
void formatAcceleration(QString &text, double value, int from, int to, const QString &label, bool withUnit)
{
    formatConverted(text, convertAcceleration(value, from, to, -1), kDefaultDecimals, label, withUnit,
                    accelerationUnitName, to);
}

void formatAngle(QString &text, double value, int from, int to, const QString &label, bool withUnit)
{
    formatConverted(text, convertAngle(value, from, to, -1), kDefaultDecimals, label, withUnit, angleUnitName, to);
}

void formatTemperature(QString &text, double value, int from, int to, const QString &label, bool withUnit)
{
    formatConverted(text, convertTemperature(value, from, to, -1), kDefaultDecimals, label, withUnit,
                    temperatureUnitName, to);
}

void formatValue(QString &text, double value, const QString &unitText, const QString &label, int decimals)
{
    startLabel(text, label);
    formatNumber(text, value, decimals < 0 ? kDefaultDecimals : decimals, true);
    // Tests for null, not empty: an empty but non-null unit text still adds the blank.
    if (!unitText.isNull())
        text += QLatin1Char(' ') + unitText;
}

void formatLatLong(QString &text, double longitude, double latitude, bool dms)
{
    // The letters are taken from the signs before fabs removes them; zero counts as north and
    // east.
    const QChar north = latitude < 0 ? QLatin1Char('S') : QLatin1Char('N');
    const QChar east = longitude < 0 ? QLatin1Char('W') : QLatin1Char('E');
    text = QStringLiteral("%1 , %2")
               .arg(hemisphereText(std::fabs(latitude), north, dms))
               .arg(hemisphereText(std::fabs(longitude), east, dms));
}

// Tries the multiples at the power of ten below the step, then at the one above, in rising order,
// so the first hit is the smallest. Range 60 with count 20 gives 3, and 5 is returned; range 70
// with count 10 gives 7, and only the next power offers 10. The comparison is strict, so an exact
// 20 becomes 25.
double niceGridStep(double range, int count)
{
    if (range == 0 || count <= 0)
        return 0;
    const double step = range / count;
    const double exponent = std::log10(step);
    const double multiples[] = {1, 2, 2.5, 5};
    for (const double power : {std::floor(exponent), std::ceil(exponent)}) {
        for (const double multiple : multiples) {
            const double candidate = multiple * std::pow(10.0, power);
            if (candidate > step)
                return candidate;
        }
    }
    // Reached when no candidate compares greater, as for a negative range, whose logarithm is NaN.
    return step;
}
