/*
 * Turns unit indices into translated names, and unit texts back into indices. The tables are the
 * common ground: a row's position is the unit index that conversions and display records use as
 * well, so rows must not be reordered. Name functions read one row, while the parsers compare a
 * text with the translated rows and, for lengths and masses, also accept numbers and a fixed word
 * list. Parsers report an unknown text as -1.
 */
#include "foundation/UnitNames.h"

#include "foundation/NameTable.h"

#include <iterator>

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction and leaves it untranslated; the
// translation is looked up when a name is requested. Each pair holds the long name first, then the
// short one.
const NamePair kLengthNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Inches"), QT_TRANSLATE_NOOP("QObject", "In.")},
    {QT_TRANSLATE_NOOP("QObject", "Millimeters"), QT_TRANSLATE_NOOP("QObject", "mm")},
    {QT_TRANSLATE_NOOP("QObject", "Feet"), QT_TRANSLATE_NOOP("QObject", "Ft.")},
    {QT_TRANSLATE_NOOP("QObject", "Meters"), QT_TRANSLATE_NOOP("QObject", "m")},
    {QT_TRANSLATE_NOOP("QObject", "Miles"), QT_TRANSLATE_NOOP("QObject", "Mi.")},
    {QT_TRANSLATE_NOOP("QObject", "Kilometers"), QT_TRANSLATE_NOOP("QObject", "km")},
    {QT_TRANSLATE_NOOP("QObject", "Centimeters"), QT_TRANSLATE_NOOP("QObject", "cm")},
    {QT_TRANSLATE_NOOP("QObject", "Gees"), QT_TRANSLATE_NOOP("QObject", "gee")},
};

// A suffix for the length names, so acceleration needs no table of its own: unit 2 reads
// "Feet/sec/sec" or "Ft./s/s" untranslated.
const NamePair kPerSecondSquared = {QT_TRANSLATE_NOOP("QObject", "/sec/sec"), QT_TRANSLATE_NOOP("QObject", "/s/s")};

const NamePair kMassNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Ounces"), QT_TRANSLATE_NOOP("QObject", "Oz.")},
    {QT_TRANSLATE_NOOP("QObject", "Pounds"), QT_TRANSLATE_NOOP("QObject", "Lb.")},
    {QT_TRANSLATE_NOOP("QObject", "Grams"), QT_TRANSLATE_NOOP("QObject", "g")},
    {QT_TRANSLATE_NOOP("QObject", "Kilograms"), QT_TRANSLATE_NOOP("QObject", "kg")},
};

const NamePair kVelocityNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Feet / Sec"), QT_TRANSLATE_NOOP("QObject", "ft/s")},
    {QT_TRANSLATE_NOOP("QObject", "Miles / Hour"), QT_TRANSLATE_NOOP("QObject", "MPH")},
    {QT_TRANSLATE_NOOP("QObject", "Meters / Sec"), QT_TRANSLATE_NOOP("QObject", "m/s")},
    {QT_TRANSLATE_NOOP("QObject", "Kilometers / Hour"), QT_TRANSLATE_NOOP("QObject", "KPH")},
    {QT_TRANSLATE_NOOP("QObject", "Mach number"), QT_TRANSLATE_NOOP("QObject", "Mach")},
};

const NamePair kAngleNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Degrees"), QT_TRANSLATE_NOOP("QObject", "Deg.")},
    {QT_TRANSLATE_NOOP("QObject", "Radians"), QT_TRANSLATE_NOOP("QObject", "Rad.")},
};

const NamePair kTemperatureNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Degrees Fahrenheit"), QT_TRANSLATE_NOOP("QObject", "Deg. F")},
    {QT_TRANSLATE_NOOP("QObject", "Degrees Centigrade"), QT_TRANSLATE_NOOP("QObject", "Deg. C")},
    {QT_TRANSLATE_NOOP("QObject", "Degrees Kelvin"), QT_TRANSLATE_NOOP("QObject", "Deg. K")},
};

const NamePair kForceNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Newtons"), QT_TRANSLATE_NOOP("QObject", "N")},
    {QT_TRANSLATE_NOOP("QObject", "Pounds force"), QT_TRANSLATE_NOOP("QObject", "Lbf.")},
};

const NamePair kPressureNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Bars"), QT_TRANSLATE_NOOP("QObject", "Bar")},
    {QT_TRANSLATE_NOOP("QObject", "Millibars"), QT_TRANSLATE_NOOP("QObject", "MB")},
    {QT_TRANSLATE_NOOP("QObject", "Pascals"), QT_TRANSLATE_NOOP("QObject", "Pa")},
    {QT_TRANSLATE_NOOP("QObject", "Millimeters Hg"), QT_TRANSLATE_NOOP("QObject", "mm Hg")},
    {QT_TRANSLATE_NOOP("QObject", "Inches Hg"), QT_TRANSLATE_NOOP("QObject", "In. Hg")},
};

const NamePair kDensityNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Pounds per cubic foot"), QT_TRANSLATE_NOOP("QObject", "lb/ft3")},
    {QT_TRANSLATE_NOOP("QObject", "Kilograms per cubic meter"), QT_TRANSLATE_NOOP("QObject", "kg/m3")},
    {QT_TRANSLATE_NOOP("QObject", "Grams per cubic centimeter"), QT_TRANSLATE_NOOP("QObject", "g/cm3")},
};

const NamePair kLinearDensityNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Grams per millimeter"), QT_TRANSLATE_NOOP("QObject", "g/mm")},
    {QT_TRANSLATE_NOOP("QObject", "Grams per cenimeter"), QT_TRANSLATE_NOOP("QObject", "g/cm")},
    {QT_TRANSLATE_NOOP("QObject", "Ounces per inch"), QT_TRANSLATE_NOOP("QObject", "oz/in")},
};

const NamePair kSurfaceDensityNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Grams per square centimeter"), QT_TRANSLATE_NOOP("QObject", "g/cm2")},
    {QT_TRANSLATE_NOOP("QObject", "Ounces per square inch"), QT_TRANSLATE_NOOP("QObject", "oz/in2")},
};

// This numbering is separate from LengthUnit: millimeters are 7 here but 1 there, and inches 8
// instead of 0. An index of one must not be passed to functions of the other.
const NamePair kSvgLengthNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Unknown"), QT_TRANSLATE_NOOP("QObject", "Unk.")},
    {QT_TRANSLATE_NOOP("QObject", "User units"), QT_TRANSLATE_NOOP("QObject", "User")},
    {QT_TRANSLATE_NOOP("QObject", "Percent"), QT_TRANSLATE_NOOP("QObject", "%")},
    {QT_TRANSLATE_NOOP("QObject", "Font size"), QT_TRANSLATE_NOOP("QObject", "Font H.")},
    {QT_TRANSLATE_NOOP("QObject", "Font x size"), QT_TRANSLATE_NOOP("QObject", "X H.")},
    {QT_TRANSLATE_NOOP("QObject", "Pixels"), QT_TRANSLATE_NOOP("QObject", "Pix.")},
    {QT_TRANSLATE_NOOP("QObject", "Centimeters"), QT_TRANSLATE_NOOP("QObject", "cm")},
    {QT_TRANSLATE_NOOP("QObject", "Millimeters"), QT_TRANSLATE_NOOP("QObject", "mm")},
    {QT_TRANSLATE_NOOP("QObject", "Inches"), QT_TRANSLATE_NOOP("QObject", "In.")},
    {QT_TRANSLATE_NOOP("QObject", "Points"), QT_TRANSLATE_NOOP("QObject", "Pt.")},
    {QT_TRANSLATE_NOOP("QObject", "Picas"), QT_TRANSLATE_NOOP("QObject", "Pic.")},
};

// Lower-case words the unit parsers accept after the names, in the order they are tried.
struct UnitWord
{
    // Has to be lower case, since unitByWord lowers only the text it compares.
    const char *word;
    int unit;
};

// The system words choose one unit each: "us" and "sae" mean inches, "metric" millimeters. These
// words are not translated, so they work in any interface language.
const UnitWord kLengthWords[] = {
    {"in", 0}, {"in.", 0}, {"mm", 1}, {"cm", 6}, {"ft", 2}, {"ft.", 2},
    {"m", 3},  {"us", 0},  {"sae", 0}, {"metric", 1},
};

// Here the same system words choose other units: "us" and "sae" give ounces, "metric" grams.
const UnitWord kMassWords[] = {
    {"oz.", 0}, {"oz", 0}, {"ounces", 0}, {"#", 1},     {"lb", 1},  {"lbs.", 1},     {"us", 0},
    {"sae", 0}, {"metric", 2}, {"grams", 2}, {"g", 2}, {"kg", 3}, {"kiligrams", 3},
};

const int kParsedLengthUnits = 7; // the table's units; "Gees" is not a length

// The unit whose long or short name equals text ignoring case, or -1.
template<int N>
int unitByName(const NamePair (&names)[N], int count, const QString &text)
{
    // Capped at the table size, so a count that is too large cannot read past the rows.
    const int looked = qMin(count, N);
    // The names lie flat, two per unit: the long name of unit i at 2 * i, the short one at 2 * i +
    // 1. The pointer is used after this statement, which relies on translatedNames returning a
    // container that lives on.
    const QString *translated = translatedNames(names, looked).constData();
    for (int i = 0; i < looked; ++i) {
        if (text.compare(translated[2 * i], Qt::CaseInsensitive) == 0
            || text.compare(translated[2 * i + 1], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

template<int N>
int unitByWord(const UnitWord (&words)[N], const QString &text)
{
    const QString lower = text.toLower();
    for (const UnitWord &entry : words) {
        if (lower == QLatin1String(entry.word))
            return entry.unit;
    }
    return -1;
}

int unitByNumber(const QString &text, int count)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // The range is checked as well as ok, because toInt accepts a sign: "-1" converts but is no
    // unit. Text such as "2.5" or an empty string fails the conversion itself.
    return ok && number >= 0 && number < count ? number : -1;
}

// A density unit matches by its translated short or long name or its literal short name.
template<int N>
int densityUnitByName(const NamePair (&names)[N], const QString &text)
{
    // Unlike unitByName this compares case-sensitively. The literal short name is accepted too, so
    // "kg/m3" is recognized even when the current language translates it differently.
    const QString *translated = translatedNames(names, N).constData();
    for (int i = 0; i < N; ++i) {
        if (text == translated[2 * i + 1] || text == translated[2 * i] || text == QLatin1String(names[i].shortName))
            return i;
    }
    return -1;
}

} // namespace

QString &lengthUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kLengthNames, text, index, longName);
}

QString &accelerationUnitName(QString &text, int index, bool longName)
{
    // An index outside the list leaves text empty, and then no suffix is added, so callers still
    // get an empty name. Unit 7 is already an acceleration and stays without the suffix.
    lengthUnitName(text, index, longName);
    if (!text.isEmpty() && index != 7)
        text += translatedName(longName ? kPerSecondSquared.longName : kPerSecondSquared.shortName);
    return text;
}

QString &massUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kMassNames, text, index, longName);
}

QString &velocityUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kVelocityNames, text, index, longName);
}

QString &angleUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kAngleNames, text, index, longName);
}

QString &temperatureUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kTemperatureNames, text, index, longName);
}

QString &forceUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kForceNames, text, index, longName);
}

QString &pressureUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kPressureNames, text, index, longName);
}

QString &densityUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kDensityNames, text, index, longName);
}

QString &linearDensityUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kLinearDensityNames, text, index, longName);
}

QString &surfaceDensityUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kSurfaceDensityNames, text, index, longName);
}

QString &svgLengthUnitName(QString &text, int index, bool longName)
{
    return nameFromTable(kSvgLengthNames, text, index, longName);
}

QString &momentOfInertiaUnitName(QString &text, int massIndex, int lengthIndex, bool longName)
{
    // Both names are written by functions that overwrite their string, so the length name goes
    // into its own. Mass 2 with length 1 gives "g-mm^2" in the short form.
    QString length;
    massUnitName(text, massIndex, longName);
    text += QLatin1Char('-') + lengthUnitName(length, lengthIndex, longName) + QLatin1String("^2");
    return text;
}

// Tries number, then name, then word, each only while nothing has matched: "1" gives millimeters,
// "FEET" matches a long name as 2, and "metric" is found last as 1. The limit of 7 units applies
// to numbers and names alike, so both "7" and "Gees" end as -1.
int parseLengthUnit(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    int unit = unitByNumber(text, kParsedLengthUnits);
    if (unit < 0)
        unit = unitByName(kLengthNames, kParsedLengthUnits, text);
    if (unit < 0)
        unit = unitByWord(kLengthWords, text);
    return unit;
}

// Numbers come last here, yet no listed word is a numeral, so "3" still falls through to
// kilograms. "4" is past the table and gives -1.
int parseMassUnit(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const int massUnits = int(std::size(kMassNames));
    int unit = unitByName(kMassNames, massUnits, text);
    if (unit < 0)
        unit = unitByWord(kMassWords, text);
    if (unit < 0)
        unit = unitByNumber(text, massUnits);
    return unit;
}

bool parseDensityUnit(const QString &text, int &densityKind, int &unit)
{
    // kinds and units run in parallel, so an entry added to one needs its partner in the other and
    // a larger loop bound. The first match wins: "g/cm2" is unknown as bulk, matches surface row 0
    // and gives Surface with unit 0.
    const int kinds[] = {DensityKind::Bulk, DensityKind::Surface, DensityKind::Linear};
    const int units[] = {densityUnitByName(kDensityNames, text), densityUnitByName(kSurfaceDensityNames, text),
                         densityUnitByName(kLinearDensityNames, text)};
    for (int i = 0; i < 3; ++i) {
        if (units[i] >= 0) {
            densityKind = kinds[i];
            unit = units[i];
            return true;
        }
    }
    densityKind = DensityKind::None;
    unit = -1;
    return false;
}

// Compares against the output of the name function itself, so it also serves names put together at
// run time, such as accelerations. count limits the unit index, not the number of offered units:
// the length kind offers 4 units, but centimeters are index 6, so a count of 4 would never find
// them.
int unitIndexFromName(UnitNameFunction unitName, int count, const QString &text)
{
    if (!unitName)
        return -1;
    for (int unit = 0; unit < count; ++unit) {
        QString name;
        // One string serves both calls because || finishes the short-name comparison before the
        // long name overwrites it.
        if (unitName(name, unit, false) == text || unitName(name, unit, true) == text)
            return unit;
    }
    return -1;
}
