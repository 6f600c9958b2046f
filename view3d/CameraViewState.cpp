/*
 * Turns a camera record into one line of text and back. Fields are split by a bar and vector parts
 * by a comma, and fromText finds each field by its position, so the order in toText must stay as
 * it is.
 */
#include "view3d/CameraViewState.h"

#include <QStringList>

namespace {

QString number(double value)
{
    // Six digits lose precision: 1234567 becomes 1.23457e+06 and reads back as 1234570.
    return QString::number(value, 'g', 6);
}

QString vector(const double *values, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << number(values[i]);
    return parts.join(QLatin1Char(','));
}

void readNumber(const QString &text, double &value)
{
    bool ok = false;
    const double read = text.toDouble(&ok);
    if (ok)
        value = read;
}

// At most count values of the comma-separated field; each only when it converts.
void readVector(const QString &field, double *values, int count)
{
    const QStringList parts = field.split(QLatin1Char(','));
    for (int i = 0; i < count && i < parts.size(); ++i)
        readNumber(parts[i], values[i]);
}

} // namespace

const char *const CameraViewState::Tag = "CSV1";

QString CameraViewState::toText() const
{
    const QStringList fields = {
        QLatin1String(Tag),
        valid ? QStringLiteral("1") : QStringLiteral("0"),
        vector(focalPoint, 3),
        vector(position, 3),
        vector(viewUp, 3),
        vector(clippingRange, 2),
        number(viewAngle),
        number(eyeAngle),
        number(distance),
        number(roll),
        number(dollyStep),
        number(rollStep),
        number(azimuthStep),
        number(elevationStep),
    };
    return fields.join(QLatin1Char('|'));
}

void CameraViewState::fromText(const QString &text)
{
    // split gives at least one part even for an empty text, so fields[0] exists.
    const QStringList fields = text.split(QLatin1Char('|'));
    if (fields[0] != QLatin1String(Tag)) {
        valid = false;
        return;
    }
    // A missing field reads as empty, which converts to no number: "CSV1|1|0,0,5" sets valid and
    // focalPoint and keeps the rest.
    const auto field = [&fields](int index) { return index < fields.size() ? fields[index] : QString(); };
    valid = field(1).toInt() != 0;
    readVector(field(2), focalPoint, 3);
    readVector(field(3), position, 3);
    readVector(field(4), viewUp, 3);
    readVector(field(5), clippingRange, 2);
    readNumber(field(6), viewAngle);
    readNumber(field(7), eyeAngle);
    readNumber(field(8), distance);
    readNumber(field(9), roll);
}
