/*
 * Holds the SVG path commands as one constant table, searched by letter to get an index and an
 * absolute flag, and read by index to get a command's parameter count and kinds.
 */
#include "svg/QzanPathCommandTable.h"

#include <iterator>

namespace {

// Row position is the command index, so the order must match the enum in the header. The kinds
// string needs one letter per parameter, because path data indexes it by position to find flags.
const QzanPathCommand kCommands[] = {
    {"M", "m", "Move to", 2, "ff"},
    {"L", "l", "Line to absolute", 2, "ff"},
    {"Z", "z", "Close path", 0, ""},
    {"H", "h", "Horizontal line to", 1, "f"},
    {"V", "v", "Vertical line to", 1, "f"},
    {"C", "c", "Cubic Bezier Curve to", 6, "ffffff"},
    {"S", "s", "Smooth Cubic Bezier Curve to", 4, "ffff"},
    {"Q", "q", "Quadratic Bezier Curve to", 4, "ffff"},
    {"T", "t", "Smooth Quadratic Bezier Curve to", 2, "ff"},
    {"A", "a", "Elliptical arc curve to", 7, "FFFBBff"},
    {nullptr, nullptr, "Unspecified command", 0, ""},
};

static_assert(std::size(kCommands) == QzanPathCommandTable::CommandCount + 1);

} // namespace

const QzanPathCommand &QzanPathCommandTable::command(int32_t index)
{
    if (index < 0 || index >= CommandCount)
        return kCommands[Unspecified];
    return kCommands[index];
}

QString pathCommandLetters()
{
    QString letters;
    for (int32_t i = 0; i < QzanPathCommandTable::CommandCount; ++i)
        letters += QLatin1String(kCommands[i].absolute) + QLatin1String(kCommands[i].relative);
    return letters;
}

// Without a match, index and absolute keep the caller's values. The loop ends before the end row,
// whose letters are null.
bool lookupPathCommand(const QString &token, int32_t &index, bool &absolute)
{
    for (int32_t i = 0; i < QzanPathCommandTable::CommandCount; ++i) {
        if (token == QLatin1String(kCommands[i].absolute) || token == QLatin1String(kCommands[i].relative)) {
            index = i;
            absolute = token == QLatin1String(kCommands[i].absolute);
            return true;
        }
    }
    return false;
}
