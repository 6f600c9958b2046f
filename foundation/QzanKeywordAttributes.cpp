/*
 * Gives a large family of enumerated attributes their behaviour from one constant table, with a
 * row for each class holding its keywords, accepted overrides and starting value. A class name is
 * turned into a row index at compile time, and its constructors hand that row to the shared base,
 * which keeps a pointer to it. Parsing, formatting and validity checks then search that row, so
 * the generated classes contain no logic of their own. The rows must stand in the same order as
 * the class list in the header, which compile-time assertions enforce.
 */
#include "foundation/QzanKeywordAttributes.h"

#include "foundation/QzanErrors.h"

#include <iterator>

namespace {

// Keywords in comparison order with their values, accepted override kinds, initial value.
constexpr QzanKeywordTable kKeywordTables[] = {
    {"QzanAlignment_baseline",
     {{"baseline", 0}, {"top", 1}, {"before-edge", 2}, {"text-top", 3}, {"text-before-edge", 4},
      {"middle", 5}, {"bottom", 6}, {"after-edge", 7}, {"text-bottom", 8}, {"text-after-edge", 9},
      {"ideographic", 10}, {"lower", 11}, {"hanging", 12}, {"mathematical", 13}},
     AcceptsInherit,
     0},
    {"QzanBaseline_shift",
     {{"baseline", 0}, {"sub", 1}, {"super", 2}, {"LengthOverride", 0x20000000}},
     AcceptsInherit | AcceptsLength,
     0},
    {"QzanClip_path",
     {{"uri", 0x40000000}, {"none", 1}},
     AcceptsInherit | AcceptsUrl,
     QzanBaseEnumAttribute::Inherit},
    {"QzanClip_rule",
     {{"nonzero", 0}, {"evenodd", 1}},
     AcceptsInherit,
     QzanBaseEnumAttribute::Inherit},
    {"QzanColor_interpolation",
     {{"auto", 0}, {"sRGB", 1}, {"linearRGB", 2}},
     AcceptsInherit,
     0},
    {"QzanColor_rendering",
     {{"auto", 0}, {"optimizeSpeed", 1}, {"optimizeQuality", 2}},
     AcceptsInherit,
     0},
    {"QzanDimensionType",
     {{"horz", 0}, {"vert", 1}, {"align", 2}, {"stoff", 3}, {"stdis", 4}},
     0,
     0},
    {"QzanDirection",
     {{"ltr", 0}, {"rtl", 1}},
     AcceptsInherit,
     0},
    {"QzanDisplay",
     {{"inline", 0}, {"block", 1}, {"list-item", 2}, {"run-in", 3}, {"compact", 4}, {"marker", 5},
      {"table", 6}, {"inline-table", 7}, {"table-row-group", 8}, {"table-header-group", 9},
      {"table-footer-group", 10}, {"table-row", 11}, {"table-column-group", 12}, {"table-column", 13},
      {"table-cell", 14}, {"table-caption", 15}, {"none", 16}},
     AcceptsInherit,
     16},
    {"QzanDominant_baseline",
     {{"auto", 0}, {"autosense-script", 1}, {"no-change", 2}, {"reset", 3}, {"ideographic", 4}, {"lower", 5},
      {"hanging", 6}, {"mathematical", 7}},
     AcceptsInherit,
     0},
    {"QzanFill_rule",
     {{"nonzero", 0}, {"evenodd", 1}},
     AcceptsInherit,
     0},
    {"QzanFont_stretch",
     {{"normal", 0}, {"wider", 1}, {"narrower", 2}, {"ultra-condensed", 3}, {"extra-condensed", 4},
      {"condensed", 5}, {"semi-condensed", 6}, {"semi-expanded", 7}, {"expanded", 8}, {"extra-expanded", 9},
      {"ultra-expanded", 10}},
     AcceptsInherit,
     0},
    {"QzanFont_style",
     {{"normal", 0}, {"italic", 1}, {"oblique", 2}},
     AcceptsInherit,
     0},
    {"QzanFont_variant",
     {{"normal", 0}, {"small-caps", 1}},
     AcceptsInherit,
     0},
    {"QzanFont_weight",
     {{"normal", 0}, {"bold", 1}, {"bolder", 2}, {"lighter", 3}, {"100", 4}, {"200", 5}, {"300", 6},
      {"400", 7}, {"500", 8}, {"600", 9}, {"700", 10}, {"800", 11}, {"900", 12}},
     AcceptsInherit,
     0},
    {"QzanGlyph_orientation_horizontal",
     {{"NumberOverride", 0x30000000}},
     AcceptsInherit | AcceptsNumber,
     QzanBaseEnumAttribute::NumberOverride},
    {"QzanGlyph_orientation_vertical",
     {{"auto", 0}, {"LengthOverride", 0x30000000}},
     AcceptsInherit | AcceptsNumber,
     0},
    {"QzanGradientUnits",
     {{"userSpaceOnUse", 0}, {"objectBoundingBox", 1}},
     0,
     0},
    {"QzanImage_rendering",
     {{"auto", 0}, {"optimizeSpeed", 1}, {"optimizeQuality", 2}},
     AcceptsInherit,
     0},
    {"QzanKerning",
     {{"auto", 0}, {"LengthOverride", 0x20000000}},
     AcceptsInherit | AcceptsLength,
     0},
    {"QzanLengthAdjust",
     {{"spacing", 0}, {"spacingAndGlyphs", 1}},
     0,
     0},
    {"QzanLetter_spacing",
     {{"normal", 0}, {"LengthOverride", 0x20000000}},
     AcceptsInherit | AcceptsLength,
     0},
    {"QzanMarkerUnits",
     {{"strokeWidth", 0}, {"userSpaceOnUse", 1}},
     0,
     0},
    {"QzanMethod",
     {{"align", 0}, {"stretch", 1}},
     0,
     0},
    {"QzanOrient",
     {{"auto", 0}, {"NumberOverride", 0x30000000}},
     AcceptsNumber,
     0},
    {"QzanPointer_events",
     {{"visiblePainted", 0}, {"visibleFill", 1}, {"visibleStroke", 2}, {"visible", 3}, {"painted", 4},
      {"fill", 5}, {"stroke", 6}, {"all", 7}, {"none", 8}},
     AcceptsInherit,
     QzanBaseEnumAttribute::Inherit},
    {"QzanShape_rendering",
     {{"auto", 0}, {"optimizeSpeed", 1}, {"crispEdges", 2}, {"geometricPrecision", 3}},
     AcceptsInherit,
     0},
    {"QzanSpacing",
     {{"exact", 0}, {"auto", 1}},
     0,
     0},
    {"QzanSpreadMethod",
     {{"pad", 0}, {"reflect", 1}, {"repeat", 2}},
     0,
     0},
    {"QzanStroke_linecap",
     {{"butt", 0}, {"round", 1}, {"square", 2}},
     AcceptsInherit,
     0},
    {"QzanStroke_linejoin",
     {{"miter", 0}, {"round", 1}, {"bevel", 2}},
     AcceptsInherit,
     0},
    {"QzanText_anchor",
     {{"start", 0}, {"middle", 1}, {"end", 2}},
     AcceptsInherit,
     0},
    {"QzanText_decoration",
     {{"none", 1}, {"underline", 2}, {"overline", 4}, {"line-through", 8}, {"blink", 16}},
     AcceptsInherit,
     1},
    {"QzanText_rendering",
     {{"auto", 0}, {"optimizeSpeed", 1}, {"optimizeLegibility", 2}, {"geometricPrecision", 3}},
     AcceptsInherit,
     0},
    {"QzanUnicode_bidi",
     {{"normal", 0}, {"embed", 1}, {"bidi-override", 2}},
     AcceptsInherit,
     0},
    {"QzanVisibility",
     {{"visible", 0}, {"hidden", 1}},
     AcceptsInherit,
     0},
    {"QzanWord_spacing",
     {{"normal", 0}, {"LengthOverride", 0x20000000}},
     AcceptsInherit | AcceptsLength,
     0},
    {"QzanWriting_mode",
     {{"lr-tb", 0}, {"rl-tb", 1}, {"tb-rl", 2}, {"lr", 3}, {"rl", 4}, {"tb", 5}},
     AcceptsInherit,
     0},
    {"QzanZoomAndPan",
     {{"magnify", 0}, {"disable", 1}},
     0,
     0},
    {"QzanclipPathUnits",
     {{"userSpaceOnUse", 0}, {"objectBoundingBox", 1}},
     0,
     0},
};

// Each enumerator is the position of its class in QZAN_KEYWORD_CLASSES and is used as the index
// into kKeywordTables, so QzanAlignment_baselineIndex is 0 and QzanBaseline_shiftIndex is 1. The
// count falls out as the last enumerator.
enum KeywordClassIndex {
#define QZAN_KEYWORD_INDEX(Name) Name##Index,
    QZAN_KEYWORD_CLASSES(QZAN_KEYWORD_INDEX)
#undef QZAN_KEYWORD_INDEX
    KeywordClassCount
};
// Catches a row added without its class or the reverse. Two swapped rows keep the count equal and
// are caught by the name check in QZAN_DEFINE_KEYWORD_CLASS instead.
static_assert(std::size(kKeywordTables) == KeywordClassCount, "one table row per keyword class");

// String equality usable in a static_assert, where strcmp is not guaranteed to be. Both pointers
// must be non-null and null-terminated.
constexpr bool sameText(const char *a, const char *b)
{
    // Stops at the first difference or at the end of a, so neither pointer runs past its
    // terminator. The final comparison is then true only if both ended together: "QzanClip_path"
    // against "QzanClip_rule" stops at 'p' and 'r' and gives false.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

} // namespace

// The table pointer is left out because the row belongs to the object's class. Assigning through
// base references from a QzanFill_rule to a QzanFont_style must leave the target reading its codes
// as font styles, so 1 means "italic" there and not "evenodd".
QzanKeywordAttribute &QzanKeywordAttribute::operator=(const QzanKeywordAttribute &other)
{
    QzanBaseEnumAttribute::operator=(other);
    return *this;
}

bool QzanKeywordAttribute::isValueSupported(int32_t value) const
{
    // Pairs each override code with the accepts bit that permits it. A new override kind needs an
    // entry here, or its code passes only where a row also lists it among the keywords.
    static const struct
    {
        int32_t code;
        int32_t accepts;
    } kOverrideKinds[] = {
        {Inherit, AcceptsInherit},
        {LengthOverride, AcceptsLength},
        {NumberOverride, AcceptsNumber},
        {UrlOverride, AcceptsUrl},
    };
    for (const auto &kind : kOverrideKinds) {
        if (value == kind.code && (m_table->accepts & kind.accepts))
            return true;
    }
    // Also reached by an override code whose bit is not set, which is then supported only if the
    // row lists that same code as a keyword.
    return findValue(value) != nullptr;
}

// The match is exact and case-sensitive, with no trimming: for QzanFont_weight "bold" gives 1,
// while "Bold" fails. On failure value is left untouched. Lengths, numbers and URLs are not
// interpreted here, even where the class accepts them.
bool QzanKeywordAttribute::keywordToValue(const QString &text, int32_t &value) const
{
    for (const QzanKeyword &keyword : m_table->keywords) {
        // Unused entries of the fixed array are zero-filled, so a null text marks the end. Without
        // this stop, an empty text would equal such an entry and be read as value 0. QzanDisplay
        // fills all 17 entries and ends at the array bound instead.
        if (!keyword.text)
            break;
        if (text == QLatin1String(keyword.text)) {
            value = keyword.value;
            return true;
        }
    }
    // Classes without the bit, such as QzanSpreadMethod and QzanOrient, reject "inherit" like any
    // unknown word.
    if ((m_table->accepts & AcceptsInherit) && text == QLatin1String("inherit")) {
        value = Inherit;
        return true;
    }
    return false;
}

// The base class gets the first say, and any result other than EnumNoFormat, success or error, is
// final. Only EnumNoFormat leads to the keyword lookup: a QzanStroke_linecap of 2 then becomes
// "square", and a code with no keyword returns EnumNoFormat again.
int32_t QzanKeywordAttribute::format(QString &text) const
{
    const int32_t code = QzanBaseEnumAttribute::format(text);
    if (code != QzanResult::EnumNoFormat)
        return code;
    const QzanKeyword *keyword = findValue(enumValue());
    if (!keyword)
        return QzanResult::EnumNoFormat;
    text = QLatin1String(keyword->text);
    return QzanResult::Ok;
}

// Compares whole codes, not bits: a QzanText_decoration value of 6 matches neither "underline" (2)
// nor "overline" (4). The pointer returned refers to the constant table and stays valid for the
// whole run.
const QzanKeyword *QzanKeywordAttribute::findValue(int32_t value) const
{
    for (const QzanKeyword &keyword : m_table->keywords) {
        // A zero-filled entry has value 0, so without this stop a class with no keyword for 0,
        // such as QzanClip_path, would return an entry with a null text.
        if (!keyword.text)
            break;
        if (keyword.value == value)
            return &keyword;
    }
    return nullptr;
}

// Defines the constructors and destructor of one class and checks that its index leads to the row
// bearing its name. With the QzanClip_rule and QzanFill_rule rows swapped, for instance, a default
// QzanFill_rule would start as Inherit instead of 0. The value constructor does not test its
// argument against the row.
#define QZAN_DEFINE_KEYWORD_CLASS(Name)                                                            \
    static_assert(sameText(kKeywordTables[Name##Index].className, #Name), "table row of " #Name);  \
    Name::Name() : QzanKeywordAttribute(kKeywordTables[Name##Index], kKeywordTables[Name##Index].initialValue) \
    {                                                                                              \
    }                                                                                              \
    Name::Name(int32_t value) : QzanKeywordAttribute(kKeywordTables[Name##Index], value)           \
    {                                                                                              \
    }                                                                                              \
    Name::~Name() = default;
// Adding a class takes a name in the header's list and a row at the same position in
// kKeywordTables; the declaration, index and definitions follow from the list.
QZAN_KEYWORD_CLASSES(QZAN_DEFINE_KEYWORD_CLASS)
#undef QZAN_DEFINE_KEYWORD_CLASS
