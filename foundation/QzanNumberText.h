#pragma once

#include <QString>

// Number text of attribute values: the SVG number grammar, read and written in the C locale.

// Reads "[+|-](digits[.digits]|.digits)[(e|E)[+|-]digits]" with white space around it.
// Returns false, leaving value untouched, for any other text and for a result that is not finite.
bool parseNumberText(const QString &text, double &value);

// The shortest general form that reads back to the same double ("0.5", "1e-05", "1234567").
QString formatNumberText(double value);
