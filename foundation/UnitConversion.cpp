/*
 * Converts values between units given as integer indexes. Most conversions look up one factor by
 * source row and target column, multiply, and round once at the end. Area and moment of inertia
 * apply the length factor twice, while Mach, standard gravity and temperature go through a common
 * middle unit. An index outside its table raises no error: that factor is simply left out.
 */
#include "foundation/UnitConversion.h"

#include "foundation/NumericHelpers.h"

namespace {

// Factor tables [from][to]: the exact literals, truncated decimals and all; not reciprocals of each other.

const double kLengthFactors[7][7] = {
    {1, 25.4, 0.083333, 0.0254, 1.578282575758e-05, 2.54e-05, 2.54},
    {0.039370079, 1, 0.0032808399, 0.001, 6.213711931818e-07, 1e-06, 0.1},
    {12, 304.8, 1, 0.3048, 0.000189393, 0.0003048, 30.48},
    {39.370079, 1000, 3.2808399, 1, 0.00062137119, 0.001, 100},
    {63360, 1609344, 5280, 1609.344, 1, 1.609344, 160934.4},
    {39370.0788, 1000000, 3280.8399, 1000, 0.62137119, 1, 100000},
    {0.39370079, 10, 0.032808399, 0.01, 6.2137119e-06, 1e-05, 1},
};

// Rows and columns follow the same unit order, which the 1s on the diagonal show; moving a unit
// means moving both its row and its column. Example: 2 from unit 1 to unit 0 is 2 * 16 = 32.
const double kMassFactors[4][4] = {
    {1, 0.0625, 28.349523, 0.028349523},
    {16, 1, 453.59237, 0.45359237},
    {0.035273962, 0.0022046226, 1, 0.001},
    {35.273962, 2.2046226, 1000, 1},
};

// Units 0..3; Mach goes through metres per second.
const double kVelocityFactors[4][4] = {
    {1, 0.68181818, 0.3048, 1.09728},
    {1.466666, 1, 0.447039998, 1.609344},
    {3.2808399, 2.2369363, 1, 3.6},
    {0.9113, 0.62137119, 0.277777, 1},
};

const double kDensityFactors[3][3] = {
    {1, 16.018463, 0.016018463},
    {0.062427961, 1, 0.001},
    {62.427961, 1000, 1},
};

const double kLinearDensityFactors[3][3] = {
    {1, 10, 0.89595856},
    {0.1, 1, 0.089595856},
    {1.116123049, 11.16123049, 1},
};

const double kSurfaceDensityFactors[2][2] = {
    {1, 0.227573491},
    {4.3941849, 1},
};

const double kForceFactors[2][2] = {
    {1, 0.2248089431},
    {4.448222, 1},
};

// Both directions of a pair are separate entries, so a changed factor needs its counterpart
// changed too, here [3][4] and [4][3].
const double kPressureFactors[5][5] = {
    {1, 1000, 100000, 750.062, 29.53},
    {0.001, 1, 100, 0.750062, 0.02953},
    {1e-05, 0.01, 1, 0.00750062, 0.0002953},
    {0.00133322, 1.33322, 133.322, 1, 0.039370079},
    {0.0338639, 33.8639, 3386.39, 25.4, 1},
};

// Unit indexes arrive as plain ints, so this check is what keeps a lookup inside its table.
template<int N>
bool isUnit(int index)
{
    return index >= 0 && index < N;
}

// Multiplies by table[from][to] when both are units of the table and differ.
template<int N>
double applyFactor(const double (&table)[N][N], double value, int from, int to)
{
    if (isUnit<N>(from) && isUnit<N>(to) && from != to)
        return value * table[from][to];
    return value;
}

// N is deduced from the table, so the range check follows the table's declared size. Rounding
// comes after the factor, and also when no factor was applied.
template<int N>
double convertByTable(const double (&table)[N][N], double value, int from, int to, int decimals)
{
    return roundToDecimals(applyFactor(table, value, from, to), decimals);
}

const int kMach = VelocityUnit::Mach;
const int kGee = LengthUnit::Gee;
const int kMeter = LengthUnit::Meter;

} // namespace

double convertLength(double value, int from, int to, int decimals)
{
    return convertByTable(kLengthFactors, value, from, to, decimals);
}

double convertAcceleration(double value, int from, int to, int decimals)
{
    // Without standard gravity on either side only the length part of the unit changes, the time
    // part being the same, so the length factors serve.
    if (from != kGee && to != kGee)
        return convertLength(value, from, to, decimals);
    if (from == to)
        return value;
    if (to == kGee) {
        // Metres per second squared is the middle unit, because standardGravity is expressed in
        // it. It stays unrounded, so only the final result loses digits.
        const double metersPerSecond2 = applyFactor(kLengthFactors, value, from, kMeter);
        return roundToDecimals(metersPerSecond2 / UnitConstant::standardGravity, decimals);
    }
    const double metersPerSecond2 = value * UnitConstant::standardGravity;
    // When the target is the metre, applyFactor sees equal units and leaves the product as it is.
    return roundToDecimals(applyFactor(kLengthFactors, metersPerSecond2, kMeter, to), decimals);
}

double convertArea(double value, int from, int to, int decimals)
{
    // An area scales with the square of the length factor: 2 from unit 2 to unit 0 is 2 * 12 * 12
    // = 288.
    return roundToDecimals(applyFactor(kLengthFactors, applyFactor(kLengthFactors, value, from, to), from, to),
                           decimals);
}

double convertMass(double value, int from, int to, int decimals)
{
    return convertByTable(kMassFactors, value, from, to, decimals);
}

double convertVelocity(double value, int from, int to, int decimals)
{
    // Mach has no row in the velocity table, so it must be handled before the lookup. The nested
    // call has metres per second in Mach's place, so it reaches the table and recursion ends after
    // one level.
    if (from == kMach || to == kMach) {
        if (from == to)
            return value;
        if (from == kMach)
            return convertVelocity(value * UnitConstant::speedOfSound, VelocityUnit::MeterPerSecond, to, -1);
        return convertVelocity(value, from, VelocityUnit::MeterPerSecond, -1) / UnitConstant::speedOfSound;
    }
    return convertByTable(kVelocityFactors, value, from, to, decimals);
}

double convertAngle(double value, int from, int to, int decimals)
{
    if (from == AngleUnit::Degree && to == AngleUnit::Radian)
        value *= UnitConstant::degreesToRadians;
    else if (from == AngleUnit::Radian && to == AngleUnit::Degree)
        value *= UnitConstant::radiansToDegrees;
    // Any pair other than degree to radian or back, equal units included, is only rounded.
    return roundToDecimals(value, decimals);
}

double convertTemperature(double value, int from, int to, int decimals)
{
    using namespace UnitConstant;
    if (from == to)
        return roundToDecimals(value, decimals);
    // Celsius is the middle unit: the source is brought to it first, then taken on to the target.
    double celsius;
    if (from == TemperatureUnit::Celsius) {
        celsius = value;
    } else if (from == TemperatureUnit::Kelvin) {
        celsius = value - kelvinOffset;
    } else {
        // A source that is neither Celsius nor Kelvin is read as Fahrenheit. The offset must come
        // off before scaling, and on the way back it is added after scaling.
        celsius = (value - fahrenheitOffset) * fahrenheitToCelsius;
        if (to == TemperatureUnit::Kelvin)
            return roundToDecimals(celsius + kelvinOffset, decimals);
    }
    if (to == TemperatureUnit::Fahrenheit)
        return roundToDecimals(celsius * celsiusToFahrenheit + fahrenheitOffset, decimals);
    if (to == TemperatureUnit::Kelvin)
        return roundToDecimals(celsius + kelvinOffset, decimals);
    // A target that is neither Fahrenheit nor Kelvin gets Celsius.
    return roundToDecimals(celsius, decimals);
}

double convertForce(double value, int from, int to, int decimals)
{
    return convertByTable(kForceFactors, value, from, to, decimals);
}

double convertPressure(double value, int from, int to, int decimals)
{
    return convertByTable(kPressureFactors, value, from, to, decimals);
}

double convertDensity(double value, int from, int to, int decimals)
{
    return convertByTable(kDensityFactors, value, from, to, decimals);
}

double convertLinearDensity(double value, int from, int to, int decimals)
{
    return convertByTable(kLinearDensityFactors, value, from, to, decimals);
}

double convertSurfaceDensity(double value, int from, int to, int decimals)
{
    return convertByTable(kSurfaceDensityFactors, value, from, to, decimals);
}

double convertMomentOfInertia(double value, int massFrom, int lengthFrom, int massTo, int lengthTo, int decimals)
{
    // The value is mass times length squared, so the mass factor applies once and the length
    // factor twice. Mass unit 1 to 0 with length unit 2 to 0 takes 1 to 16, then 192, then 2304.
    // Rounding waits until all three are applied.
    const double mass = applyFactor(kMassFactors, value, massFrom, massTo);
    const double area = applyFactor(kLengthFactors, applyFactor(kLengthFactors, mass, lengthFrom, lengthTo),
                                    lengthFrom, lengthTo);
    return roundToDecimals(area, decimals);
}
