/*
 * Translates between component codes and their names through static tables. A code is the row
 * number in its name table, and the name functions look the row up directly. The parsers share
 * parseKeyword, which tries the text as a number first, then walks a match table in order and
 * finally returns the caller's default. A new keyword therefore needs a name row, a matching enum
 * value and entries in the match table.
 */
#include "foundation/KeywordNames.h"

#include "foundation/NameTable.h"
#include "foundation/NoseShapeProfiles.h"

#include <iterator>

namespace {

// Long and short names are the same here, and the row order must follow the NoseShape codes.
const NamePair kNoseShapeNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Conical"), QT_TRANSLATE_NOOP("QObject", "Conical")},
    {QT_TRANSLATE_NOOP("QObject", "Ogive"), QT_TRANSLATE_NOOP("QObject", "Ogive")},
    {QT_TRANSLATE_NOOP("QObject", "Parabolic"), QT_TRANSLATE_NOOP("QObject", "Parabolic")},
    {QT_TRANSLATE_NOOP("QObject", "Elliptical"), QT_TRANSLATE_NOOP("QObject", "Elliptical")},
    {QT_TRANSLATE_NOOP("QObject", "Power series"), QT_TRANSLATE_NOOP("QObject", "Power series")},
    {QT_TRANSLATE_NOOP("QObject", "Parabolic series"), QT_TRANSLATE_NOOP("QObject", "Parabolic series")},
    {QT_TRANSLATE_NOOP("QObject", "Sears-Haack (Von Karmen)"), QT_TRANSLATE_NOOP("QObject", "Sears-Haack (Von Karmen)")},
    {QT_TRANSLATE_NOOP("QObject", "Secant ogive"), QT_TRANSLATE_NOOP("QObject", "Secant ogive")},
};
// Catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(kNoseShapeNames) == NoseShape::Count, "one name per shape code");

// Rows follow the FinShape enum. The abbreviations are not parser words: "Ellip." read back by
// parseFinShape gives the default, not Elliptical.
const NamePair kFinShapeNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Trapezoid"), QT_TRANSLATE_NOOP("QObject", "Trap.")},
    {QT_TRANSLATE_NOOP("QObject", "Elliptical"), QT_TRANSLATE_NOOP("QObject", "Ellip.")},
    {QT_TRANSLATE_NOOP("QObject", "Custom"), QT_TRANSLATE_NOOP("QObject", "Cust.")},
};

// Rows follow the FinEdge enum; inserting one in the middle would change the meaning of numbers
// already stored.
const NamePair kFinEdgeNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Square"), QT_TRANSLATE_NOOP("QObject", "Sq.")},
    {QT_TRANSLATE_NOOP("QObject", "Rounded"), QT_TRANSLATE_NOOP("QObject", "Rnd.")},
    {QT_TRANSLATE_NOOP("QObject", "Airfoil"), QT_TRANSLATE_NOOP("QObject", "Air.")},
    {QT_TRANSLATE_NOOP("QObject", "Unspecified"), QT_TRANSLATE_NOOP("QObject", "Uns.")},
};

const NamePair kMassObjectTypeNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "General"), QT_TRANSLATE_NOOP("QObject", "Gen.")},
    {QT_TRANSLATE_NOOP("QObject", "Shock cord"), QT_TRANSLATE_NOOP("QObject", "Sh.")},
};

// These short names do read back, since "S" and "H" in lower case are words of
// kSolidHollowMatches.
const NamePair kSolidHollowNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Solid"), QT_TRANSLATE_NOOP("QObject", "S")},
    {QT_TRANSLATE_NOOP("QObject", "Hollow"), QT_TRANSLATE_NOOP("QObject", "H")},
};

const NamePair kMeasureTypeNames[] = {
    {QT_TRANSLATE_NOOP("QObject", "Angle"), QT_TRANSLATE_NOOP("QObject", "Ang.")},
    {QT_TRANSLATE_NOOP("QObject", "Distance"), QT_TRANSLATE_NOOP("QObject", "Dist.")},
};

// One comparison of a keyword parser, tried in table order: a null word stands for the index's
// translated long name, compared exactly; a word is compared with the lower-cased text.
struct KeywordMatch
{
    // Used to index the name table without a check, so it must be a valid row.
    int index;
    // Must be written in lower case, as a capital could never equal the lower-cased text.
    const char *lowerWord;
};

// The translated names of all eight shapes come before the words. Shape 7 has no word, so it is
// reached only by its number or its translated name.
const KeywordMatch kNoseShapeMatches[] = {
    {0, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}, {5, nullptr}, {6, nullptr}, {7, nullptr},
    {1, "o"}, {1, "ogive"}, {0, "c"}, {0, "cone"}, {2, "p"}, {2, "parabolic"}, {3, "e"}, {3, "elliptical"},
    {4, "ps"}, {4, "power-series"}, {5, "pbs"}, {5, "parabolic-series"}, {6, "sh"}, {6, "sears-haack"},
};

const KeywordMatch kFinShapeMatches[] = {
    {0, nullptr}, {0, "t"}, {0, "trapezoid"},
    {1, nullptr}, {1, "e"}, {1, "elliptical"},
    {2, nullptr}, {2, "c"}, {2, "custom"},
};

// Several words may lead to one code: "round", "rounded" and "r" all give 1.
const KeywordMatch kFinEdgeMatches[] = {
    {0, nullptr}, {0, "square"}, {0, "s"},
    {1, nullptr}, {1, "round"}, {1, "rounded"}, {1, "r"},
    {2, nullptr}, {2, "airfoil"}, {2, "streamlined"}, {2, "a"},
    {3, nullptr}, {3, "unspecified"}, {3, "u"},
};

const KeywordMatch kMassObjectTypeMatches[] = {
    {0, nullptr}, {0, "general"}, {0, "g"},
    {1, nullptr}, {1, "shock cord"}, {1, "shock"}, {1, "s"},
};

const KeywordMatch kSolidHollowMatches[] = {
    {0, nullptr}, {0, "s"}, {0, "solid"},
    {1, nullptr}, {1, "h"}, {1, "hollow"},
};

// Distance is tried before Angle, though its code is the higher one; the order would matter only
// if two entries matched the same text.
const KeywordMatch kMeasureTypeMatches[] = {
    {1, nullptr}, {1, "distance"}, {1, "d"},
    {0, nullptr}, {0, "angle"}, {0, "a"},
};

// N and M come from the arrays, so the accepted number range grows with the name table.
template<int N, int M>
int parseKeyword(const QString &text, const NamePair (&names)[N], const KeywordMatch (&matches)[M], int fallback)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // For fin shapes, "2" returns 2 at once, while "3" is out of range, matches no word and ends
    // at the fallback.
    if (ok && number >= 0 && number < N)
        return number;
    const QString lower = text.toLower();
    // Long names are case-sensitive and words are not: with untranslated names "Power series"
    // gives 4, "POWER-SERIES" gives 4 through its word, but "power series" matches neither and
    // falls back.
    for (const KeywordMatch &match : matches) {
        const bool matched = match.lowerWord ? lower == QLatin1String(match.lowerWord)
                                             : text == translatedName(names[match.index].longName);
        if (matched)
            return match.index;
    }
    return fallback;
}

} // namespace

QString &noseShapeName(QString &text, int index, bool)
{
    // Passes true because the table has no separate abbreviations to choose.
    return nameFromTable(kNoseShapeNames, text, index, true);
}

QString &finShapeName(QString &text, int index, bool longName)
{
    return nameFromTable(kFinShapeNames, text, index, longName);
}

QString &finEdgeName(QString &text, int index, bool longName)
{
    return nameFromTable(kFinEdgeNames, text, index, longName);
}

QString &massObjectTypeName(QString &text, int index, bool longName)
{
    return nameFromTable(kMassObjectTypeNames, text, index, longName);
}

QString &solidHollowName(QString &text, int index, bool longName)
{
    return nameFromTable(kSolidHollowNames, text, index, longName);
}

QString &measureTypeName(QString &text, int index, bool longName)
{
    return nameFromTable(kMeasureTypeNames, text, index, longName);
}

int parseNoseShape(const QString &text)
{
    return parseKeyword(text, kNoseShapeNames, kNoseShapeMatches, NoseShape::Conical);
}

int parseFinShape(const QString &text)
{
    return parseKeyword(text, kFinShapeNames, kFinShapeMatches, FinShape::Trapezoid);
}

int parseFinEdge(const QString &text)
{
    // "Streamlined" gives 2, the Airfoil code, while an unknown word stays recognisable as
    // Unspecified.
    return parseKeyword(text, kFinEdgeNames, kFinEdgeMatches, FinEdge::Unspecified);
}

int parseMassObjectType(const QString &text)
{
    return parseKeyword(text, kMassObjectTypeNames, kMassObjectTypeMatches, MassObjectType::General);
}

int parseSolidHollow(const QString &text)
{
    return parseKeyword(text, kSolidHollowNames, kSolidHollowMatches, SolidHollow::Solid);
}

int parseMeasureType(const QString &text)
{
    // Text "0" gives Angle by number, although Distance is the default.
    return parseKeyword(text, kMeasureTypeNames, kMeasureTypeMatches, MeasureType::Distance);
}
