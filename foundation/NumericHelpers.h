#pragma once

// Rounding, tolerant comparison and small numeric helpers on plain doubles.

#include <limits>

// The truncated constants every geometry and mass-property formula uses; results depend on these digits.
namespace QzanConst {
constexpr double pi = 3.1415926535898;
constexpr double twoPi = 6.2831853071796;
constexpr double halfPi = 1.5707963267949;
constexpr double threeHalvesPi = 4.7123889803847;
constexpr double thirdPi = 1.0471975511966;
constexpr double twoThirdsPi = 2.0943951023932;
constexpr double quarterPi = 0.78539816339745;
constexpr double invSqrt2 = 0.707;  // 1/sqrt(2) in gyration formulas
constexpr double invSqrt12 = 0.289; // 1/sqrt(12) in gyration formulas
} // namespace QzanConst

// Flags of compareRounded.
namespace CompareFlag {
enum : int { OrEqual = 1, NotEqual = 2, Greater = 4, Less = 8 };
}

// Rounds half away from zero with a bias of 0.5555555 of the last kept unit; counts above 7 act as 7,
// negative counts leave x unchanged, and so does a value too large to have decimals.
double roundToDecimals(double x, int decimals);

// A bearing (degrees) within [0, 360) as it reads with the given decimals (roundToDecimals): one that
// would read 360 is due north, 0. The value is not rounded otherwise.
double bearingWithinCircle(double degrees, int decimals);

// Compares a and b after rounding both to the given decimals; flags of CompareFlag
// (OrEqual with Greater: >=, OrEqual with Less: <=, OrEqual alone: ==, NotEqual: !=, Greater: >, else <).
bool compareRounded(double a, int flags, double b, int decimals);

// True when abs(a - b) is strictly below the tolerance.
bool nearlyEqual(double a, double b, double tolerance);

double roundedCos(double angle); // cos rounded to 6 decimals
double roundedSin(double angle); // sin rounded to 6 decimals
double squareRoot(double x);
double square(double x);
double powerOf(double a, double b); // a^b for a > 0, else -1
double sqrtRatio(double a, double b); // sqrt(a / b), 0 when b is 0

// A double as an int, truncated toward zero and held within [low, high]: the one way a stored or
// typed double becomes an integer, since a cast of a value outside the int range is undefined.
// NaN counts as 0 (held within the range too).
int boundedInt(double value, int low = std::numeric_limits<int>::min(), int high = std::numeric_limits<int>::max());

// Linear interpolation of y at x in a table of ascending xs; clamps to the first and last row outside
// the table. Writes nothing for an empty table.
void interpolateTable(const double *xs, const double *ys, int count, double x, double *y);
