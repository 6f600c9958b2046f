/*
 * Converts between preserveAspectRatio text and one integer that combines an x alignment, a y
 * alignment and a meet or slice bit. The same keyword tables serve both directions: parse and
 * keywordToValue look up bits by name, format looks up names by bit. A value without alignment
 * bits stands for "none".
 */
#include "svg/QzanPreserveAspectRatio.h"

#include "foundation/QzanErrors.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

struct AspectBit
{
    const char *name;
    int32_t bit;
};

const AspectBit kModes[] = {{"meet", QzanPreserveAspectRatio::Meet}, {"slice", QzanPreserveAspectRatio::Slice}};
const AspectBit kXAlignments[] = {{"xMin", QzanPreserveAspectRatio::XMin},
                                  {"xMid", QzanPreserveAspectRatio::XMid},
                                  {"xMax", QzanPreserveAspectRatio::XMax}};
const AspectBit kYAlignments[] = {{"YMin", QzanPreserveAspectRatio::YMin},
                                  {"YMid", QzanPreserveAspectRatio::YMid},
                                  {"YMax", QzanPreserveAspectRatio::YMax}};

using Aspect = QzanPreserveAspectRatio;
constexpr int32_t kXBits = Aspect::XMin | Aspect::XMid | Aspect::XMax;
constexpr int32_t kYBits = Aspect::YMin | Aspect::YMid | Aspect::YMax;
constexpr int32_t kModeBits = Aspect::Meet | Aspect::Slice;

const QLatin1String kNone("none");

// The match is exact and case-sensitive. On a miss bit stays untouched, so several tables can be
// tried in turn on one output.
template <std::size_t N> bool findBit(const AspectBit (&bits)[N], const QString &text, int32_t &bit)
{
    const auto found = std::find_if(std::begin(bits), std::end(bits),
                                    [&text](const AspectBit &b) { return text == QLatin1String(b.name); });
    if (found == std::end(bits))
        return false;
    bit = found->bit;
    return true;
}

// The name of the first bit of the table that the value holds, or null.
template <std::size_t N> const char *firstName(const AspectBit (&bits)[N], int32_t value)
{
    const auto found =
        std::find_if(std::begin(bits), std::end(bits), [value](const AspectBit &b) { return value & b.bit; });
    return found == std::end(bits) ? nullptr : found->name;
}

// At most one bit of the mask.
bool atMostOne(int32_t value, int32_t mask)
{
    // Masking with the value less one clears the lowest set bit: 6 & 5 leaves 4, so two bits fail,
    // while 4 & 3 and zero pass.
    const int32_t bits = value & mask;
    return (bits & (bits - 1)) == 0;
}

} // namespace

QzanPreserveAspectRatio::QzanPreserveAspectRatio() : QzanBaseEnumAttribute(XMid | YMid | Meet)
{
}

// A value with an alignment on one axis only passes here, though format refuses it.
bool QzanPreserveAspectRatio::isValueSupported(int32_t value) const
{
    return (value & ~(kXBits | kYBits | kModeBits)) == 0 && atMostOne(value, kXBits) && atMostOne(value, kYBits)
        && atMostOne(value, kModeBits);
}

// Takes a single keyword such as "xMid"; the combined "xMidYMid" is in no table and gives false.
bool QzanPreserveAspectRatio::keywordToValue(const QString &text, int32_t &value) const
{
    return findBit(kModes, text, value) || findBit(kXAlignments, text, value) || findBit(kYAlignments, text, value);
}

int32_t QzanPreserveAspectRatio::format(QString &text) const
{
    const int32_t value = enumValue();
    const char *x = firstName(kXAlignments, value);
    const char *y = firstName(kYAlignments, value);
    // Both axes or neither must be set; on this error text keeps its old content.
    if (!x != !y)
        return QzanResult::InvalidAspectRatio;
    QString formatted = x ? QLatin1String(x) + QLatin1String(y) : QString(kNone);
    // Slice is written even after "none", but meet is not, so "none meet" comes back as "none".
    if (value & Slice)
        formatted += QLatin1String(" slice");
    else if ((value & Meet) && x)
        formatted += QLatin1String(" meet");
    text = formatted;
    return QzanResult::Ok;
}

int32_t QzanPreserveAspectRatio::parse(const QString &text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList parts = text.split(whitespace, Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return QzanResult::InvalidAspectRatio;

    // Meet holds when there is no second word. A mode word replaces the whole value, so "slice"
    // does not leave the meet bit set beside its own.
    int32_t value = Meet;
    if (parts.size() == 2 && !findBit(kModes, parts.at(1), value))
        return QzanResult::InvalidAspectRatio;
    const QString &align = parts.at(0);
    if (align != kNone) {
        int32_t x = 0;
        int32_t y = 0;
        // Four characters go to each axis: "xMaxYMin" splits into "xMax" and "YMin".
        if (align.size() != 8 || !findBit(kXAlignments, align.left(4), x) || !findBit(kYAlignments, align.mid(4), y))
            return QzanResult::InvalidAspectRatio;
        value |= x | y;
    }
    // Whatever error the setter gives, the caller sees the one aspect ratio code.
    return setEnumValue(value) == QzanResult::Ok ? QzanResult::Ok : QzanResult::InvalidAspectRatio;
}
