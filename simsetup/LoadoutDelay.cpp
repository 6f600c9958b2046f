/*
 * Converts delay texts to seconds and back, with Plugged and NotSet as the only negative values
 * accepted.
 */
#include "simsetup/LoadoutDelay.h"

#include "foundation/QzanNumberText.h"

#include <cmath>

namespace LoadoutDelay {

bool parse(const QString &text, double &seconds)
{
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("Plugged") || trimmed == QLatin1String("plugged")) {
        seconds = Plugged;
        return true;
    }
    double value = 0;
    if (!parseNumberText(trimmed, value) || !std::isfinite(value))
        return false;
    if (value < 0 && !same(value, Plugged) && !same(value, NotSet))
        return false;
    // Rounding removes the 1e-6 tolerance from a negative marker. On failure seconds keeps its
    // earlier value.
    seconds = value < 0 ? std::round(value) : value;
    return true;
}

QString text(double seconds)
{
    // Six significant digits: 3.14159265 becomes 3.14159.
    return QString::number(seconds, 'g', 6);
}

bool same(double a, double b)
{
    return std::abs(a - b) <= 1e-6;
}

} // namespace LoadoutDelay
