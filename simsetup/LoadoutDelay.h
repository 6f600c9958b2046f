#pragma once

#include <QString>

// Ejection delay values of a motor loadout as the set-up forms show and read them: -2 plugged, -1
// not set, 0 or more seconds.
namespace LoadoutDelay {

constexpr double Plugged = -2;
constexpr double NotSet = -1;
// The value of a delay list's "Custom" entry; it stands for no delay and is never stored.
constexpr double Custom = -3;

// "Plugged" (either case), a number of 0 or more, or the codes -1 and -2; false, leaving seconds
// alone, for any other text.
bool parse(const QString &text, double &seconds);
// The delay in its shortest number form ("5", "4.5").
QString text(double seconds);
// Delays within a microsecond are the same.
bool same(double a, double b);

} // namespace LoadoutDelay
