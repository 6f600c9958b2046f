#pragma once

#include <QString>

// Number text of attribute values: the SVG number grammar, read and written in the C locale.

// Reads "[+|-](digits[.digits]|.digits)[(e|E)[+|-]digits]" with white space around it.
// Returns false, leaving value untouched, for any other text and for a result that is not finite.
bool parseNumberText(const QString &text, double &value);

// The shortest general form that reads back to the same double ("0.5", "1e-05", "1234567").
QString formatNumberText(double value);

// value x 10^powerOfTen as the shortest text of value with its decimal point moved (7.59 and -3
// give "0.00759"); parseScaledNumberText with -powerOfTen reads it back to value exactly.
QString formatScaledNumberText(double value, int powerOfTen);

// Reads a text of parseNumberText as its number times 10^powerOfTen, scaled in decimal before it is
// rounded to a double ("0.00759" and 3 give the double of 7.59, which 0.00759 * 1000 is not).
bool parseScaledNumberText(const QString &text, int powerOfTen, double &value);

// Sets the number form of the C library (LC_NUMERIC) to C, keeping the rest of the language setting:
// the 3-D toolkit's writers print with it. Each program calls it right after making its application
// object, which takes the language setting from the environment.
void useCNumbersInTheCLibrary();
