/*
 * Rounds, compares, bounds and interpolates plain doubles. roundToDecimals is the base of the
 * bearing, comparison and sine and cosine helpers, so a change to its bias shifts the results of
 * them all. The helpers keep no state, and several answer a fixed value where the plain formula is
 * undefined.
 */
#include "foundation/NumericHelpers.h"

#include <cmath>

namespace {

const double kDecimalScales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0, 10000000.0};
// The last index of kDecimalScales; the two must change together.
const int kMaxDecimals = 7;
const double kRoundingBias = 0.5555555;

} // namespace

double roundToDecimals(double x, int decimals)
{
    if (decimals < 0)
        return x;
    const double scale = kDecimalScales[decimals > kMaxDecimals ? kMaxDecimals : decimals];
    // The bias is more than half a unit, so a remainder of about 0.4444445 already rounds up:
    // 2.445 at one decimal becomes 2.50055..., which is cut to 2.5.
    const double bias = kRoundingBias / scale;
    const double shifted = x >= 0 ? x + bias : x - bias;
    const double scaled = shifted * scale;
    // So large that it has no decimals: scaling it would only overflow.
    if (!std::isfinite(scaled))
        return x;
    return std::trunc(scaled) / scale;
}

double bearingWithinCircle(double degrees, int decimals)
{
    constexpr double fullCircle = 360;
    double bearing = std::fmod(degrees, fullCircle);
    if (bearing < 0)
        bearing += fullCircle;
    // 359.97 at one decimal would read 360.0 and becomes 0; so does a tiny negative angle that the
    // addition above lifted to 360 itself.
    return roundToDecimals(bearing, decimals) >= fullCircle ? 0 : bearing;
}

int boundedInt(double value, int low, int high)
{
    // NaN would fail both range checks below and reach the cast.
    if (std::isnan(value))
        value = 0;
    // Compared as doubles, which hold every int exactly.
    if (value <= low)
        return low;
    if (value >= high)
        return high;
    return static_cast<int>(value);
}

bool compareRounded(double a, int flags, double b, int decimals)
{
    const double ra = roundToDecimals(a, decimals);
    const double rb = roundToDecimals(b, decimals);
    // OrEqual is looked at first, so NotEqual has no effect beside it. At one decimal 1.04 and 1.0
    // both round to 1.0: equal, and not greater.
    if (flags & CompareFlag::OrEqual) {
        if (flags & CompareFlag::Greater)
            return ra >= rb;
        if (flags & CompareFlag::Less)
            return ra <= rb;
        return ra == rb;
    }
    if (flags & CompareFlag::NotEqual)
        return ra != rb;
    if (flags & CompareFlag::Greater)
        return ra > rb;
    return ra < rb;
}

bool nearlyEqual(double a, double b, double tolerance)
{
    return tolerance > std::fabs(a - b);
}

double roundedCos(double angle)
{
    return roundToDecimals(std::cos(angle), 6);
}

double roundedSin(double angle)
{
    return roundToDecimals(std::sin(angle), 6);
}

double squareRoot(double x)
{
    return std::sqrt(x);
}

double square(double x)
{
    return x * x;
}

double powerOf(double a, double b)
{
    // The logarithm needs a positive a. The -1 cannot be mistaken for a power, since exp is never
    // negative.
    return a > 0 ? std::exp(std::log(a) * b) : -1.0;
}

double sqrtRatio(double a, double b)
{
    return b == 0 ? 0.0 : std::sqrt(a / b);
}

void interpolateTable(const double *xs, const double *ys, int count, double x, double *y)
{
    if (count <= 0)
        return;
    // i becomes the first row whose x lies above the given one, so xs[i - 1] <= x < xs[i] and
    // repeated xs never cause a division by zero. With xs 0, 10, 20 and ys 0, 100, 140, x = 15
    // stops at i = 2 and gives 100 + 4 * 5 = 120.
    int i = 0;
    while (i < count && !(x < xs[i]))
        ++i;
    if (i == 0)
        *y = ys[0];
    else if (i == count)
        *y = ys[count - 1];
    else
        *y = ys[i - 1] + (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]) * (x - xs[i - 1]);
}
