#pragma once

#include <QString>

// Texts of values for reports, tables and status lines. Numbers are written in the C locale.

// The value with exactly decimals decimals, replacing text or appended to it; a value that rounds to
// zero is written without a sign.
void formatNumber(QString &text, double value, int decimals, bool append);

// "label: " (nothing for an empty label), the value converted from one unit to another with the
// target unit's display decimals (3 for acceleration, angle and temperature) and, with withUnit, a
// blank and the target unit's short name.
void formatLength(QString &text, double value, int from, int to, const QString &label, bool withUnit);
void formatMass(QString &text, double value, int from, int to, const QString &label, bool withUnit);
void formatForce(QString &text, double value, int from, int to, const QString &label, bool withUnit);
void formatVelocity(QString &text, double value, int from, int to, const QString &label, bool withUnit);
void formatAcceleration(QString &text, double value, int from, int to, const QString &label, bool withUnit);
void formatAngle(QString &text, double value, int from, int to, const QString &label, bool withUnit);
void formatTemperature(QString &text, double value, int from, int to, const QString &label, bool withUnit);

// "label: ", the value with decimals decimals (3 for -1) and, unless unitText is null, a blank and it.
void formatValue(QString &text, double value, const QString &unitText, const QString &label, int decimals);

// "latitude , longitude" in degrees with hemisphere letters; with dms as degrees, minutes and whole
// seconds (rounded), otherwise as decimal degrees.
void formatLatLong(QString &text, double longitude, double latitude, bool dms);

// A round grid step (1, 2, 2.5 or 5 times a power of ten) just above range / count; 0 for no range.
double niceGridStep(double range, int count);
