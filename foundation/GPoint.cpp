/*
 * Keeps an editable point's paper coordinates apart from its pixel position, and sets the two on
 * separate paths: setPosition works on x and y under the axis locks, setScreenPos on the pixel and
 * the hit box. contains() reads only the hit box, so it answers for the last setScreenPos.
 * toString and fromString carry x and y alone, with a dot as decimal sign and a comma between the
 * numbers.
 */
#include "foundation/GPoint.h"

#include "foundation/NumericHelpers.h"

#include <QLocale>

#include <cmath>

namespace {

const int kHitBoxHalfSize = 4;
const double kCoordinateTolerance = 1e-6;
const double kSamePointTolerance = 0.00254;

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The number of the text, or nothing when it is not a finite number.
bool readNumber(const QString &text, double *value)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    ok = ok && std::isfinite(number);
    *value = ok ? number : 0.0;
    return ok;
}

} // namespace

GPoint::GPoint() = default;

GPoint::GPoint(double x, double y)
    : x(x)
    , y(y)
{
    setBox();
}

// The default QRect holds no pixel, so contains() is false for a copy until its own setScreenPos
// runs.
GPoint::GPoint(const GPoint &other)
    : x(other.x)
    , y(other.y)
    , screenX(other.screenX)
    , screenY(other.screenY)
    , flagA(other.flagA)
    , lockX(other.lockX)
    , lockY(other.lockY)
    , flagB(other.flagB)
    , lockedX(other.lockedX)
    , lockedY(other.lockedY)
    , boxX1(other.boxX1)
    , boxX2(other.boxX2)
    , boxY1(other.boxY1)
    , boxY2(other.boxY2)
{
}

GPoint &GPoint::operator=(const GPoint &other)
{
    x = other.x;
    y = other.y;
    screenX = other.screenX;
    screenY = other.screenY;
    flagA = other.flagA;
    lockX = other.lockX;
    lockY = other.lockY;
    flagB = other.flagB;
    lockedX = other.lockedX;
    lockedY = other.lockedY;
    grabX = other.grabX;
    grabY = other.grabY;
    grabScreenX = other.grabScreenX;
    grabScreenY = other.grabScreenY;
    hitBox = other.hitBox;
    return *this;
}

bool GPoint::operator==(const GPoint &other) const
{
    return nearlyEqual(lockedX, other.lockedX, kCoordinateTolerance)
           && nearlyEqual(lockedY, other.lockedY, kCoordinateTolerance)
           && nearlyEqual(x, other.x, kCoordinateTolerance) && nearlyEqual(y, other.y, kCoordinateTolerance)
           && flagA == other.flagA && lockX == other.lockX && lockY == other.lockY && flagB == other.flagB
           && grabX == other.grabX && grabY == other.grabY && grabScreenX == other.grabScreenX
           && grabScreenY == other.grabScreenY && screenX == other.screenX && screenY == other.screenY
           && hitBox == other.hitBox;
}

bool GPoint::isSamePoint(const GPoint &other) const
{
    return nearlyEqual(x, other.x, kSamePointTolerance) && nearlyEqual(y, other.y, kSamePointTolerance);
}

bool GPoint::contains(const QPoint &pixel) const
{
    return hitBox.contains(pixel);
}

void GPoint::setScreenPos(int px, int py)
{
    screenX = px;
    screenY = py;
    // QRect counts both corners as inside: px = 100 covers 96 to 104, which is 9 pixels.
    hitBox = QRect(QPoint(px - kHitBoxHalfSize, py - kHitBoxHalfSize),
                   QPoint(px + kHitBoxHalfSize, py + kHitBoxHalfSize));
}

void GPoint::setPosition(double newX, double newY, bool force)
{
    // A forced move leaves lockedX alone: with lockedX = 2, a forced 5 gives x = 5, and the next
    // unforced call returns x to 2.
    x = !force && lockX ? lockedX : newX;
    y = !force && lockY ? lockedY : newY;
    setBox();
}

void GPoint::setLockX(bool on)
{
    lockX = on;
    if (on)
        lockedX = x;
}

void GPoint::setLockY(bool on)
{
    lockY = on;
    if (on)
        lockedY = y;
}

// The caller owns the result, which is a plain GPoint even when made from a derived object.
GPoint *GPoint::clone() const
{
    return new GPoint(*this);
}

QString GPoint::toString() const
{
    return QStringLiteral("%1,%2").arg(numberText(x), numberText(y));
}

void GPoint::fromString(const QString &text)
{
    // The first comma splits the text, so "1,2,3" leaves "2,3" for y, which is no number.
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return;
    if (readNumber(text.left(comma), &x))
        readNumber(text.mid(comma + 1), &y);
}

// Both x edges coincide one unit left of the point: x = 3 gives 2 and 2. The member defaults hold
// the same result for (0, 0).
void GPoint::setBox()
{
    boxX1 = boxX2 = x - 1;
    boxY1 = boxY2 = y;
}
