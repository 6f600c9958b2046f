#pragma once

#include <QtGlobal>

// The characters Qt's text layout hands the shaper, counted as it shapes them: every text a widget, a
// painter or a font's measure lays out goes through it (in pieces of at most 4,096 characters), each
// time it is laid out. A test states its budget in them, never in seconds.
namespace shaped {

// Counts from its making to its end. Past `ceiling` characters the shaper is no longer called (Qt
// draws a missing glyph), so that a test of a text that reaches the shaper whole fails at once
// instead of holding the machine for minutes.
class Count
{
public:
    explicit Count(qint64 ceiling);
    ~Count();
    Count(const Count &) = delete;
    Count &operator=(const Count &) = delete;

    // Characters shaped, and the most shaped at once.
    qint64 characters() const;
    qint64 longest() const;
};

} // namespace shaped
