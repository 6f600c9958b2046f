#pragma once

#include <QString>

#include <cstdint>

// A row of the path command table.
struct QzanPathCommand
{
    const char *absolute;     // upper-case letter, null for the end row
    const char *relative;     // lower-case letter
    const char *description;
    int32_t parameterCount;   // numbers per repetition of the command
    const char *parameterKinds; // one letter per parameter: f coordinate, F number, B flag
};

// The SVG path commands in index order: M L Z H V C S Q T A, then the end row.
namespace QzanPathCommandTable {
enum : int32_t {
    MoveTo = 0,
    LineTo = 1,
    ClosePath = 2,
    HorizontalLineTo = 3,
    VerticalLineTo = 4,
    CurveTo = 5,
    SmoothCurveTo = 6,
    QuadraticCurveTo = 7,
    SmoothQuadraticCurveTo = 8,
    ArcTo = 9,
    Unspecified = 10,
};
constexpr int32_t CommandCount = 10;

// The row of a command index 0-10; the end row for any other index.
const QzanPathCommand &command(int32_t index);
}

// All command letters, absolute then relative for each command: "MmLlZzHhVvCcSsQqTtAa".
QString pathCommandLetters();
// Finds the command whose absolute or relative letter is the whole token (case-sensitive).
bool lookupPathCommand(const QString &token, int32_t &index, bool &absolute);
