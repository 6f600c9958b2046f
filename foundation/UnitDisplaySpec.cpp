/*
 * Keeps constant display records in arrays private to this source and looks them up by unit index.
 * tableOf pairs each array with its row count, and other code reaches the pairs through the
 * UnitDisplayTables objects. A row's position is its unit index or code, so inserting or moving a
 * row changes the record of the units after it.
 */
#include "foundation/UnitDisplaySpec.h"

#include <iterator>

namespace {

// Rows: decimals, slider step, page step, slider range min, slider range max.

const UnitDisplaySpec kLength[] = {
    {4, 0.125, 4, 0, 0},
    {2, 0.5, 5, 0, 0},
    {5, 0.25, 2, 0, 0},
    {2, 0.05, 50, 0, 0},
    {2, 0.1, 20, 0, 0},
    {2, 0.1, 20, 0, 0},
    {3, 0.01, 50, 0, 0},
    {3, 0.01, 50, 0, 0},
};

// The inch, millimeter and centimeter steps are one physical length: 0.0001 in is 0.00254 mm or
// 0.000254 cm.
const UnitDisplaySpec kFineLength[] = {
    {5, 0.0001, 10, 0, 0},
    {5, 0.00254, 10, 0, 0},
    {5, 0.25, 2, 0, 0},
    {2, 0.05, 50, 0, 0},
    {2, 0.1, 20, 0, 0},
    {2, 0.1, 20, 0, 0},
    {3, 0.000254, 10, 0, 0},
    {3, 0.01, 50, 0, 0}, // g, offered by the acceleration kind; as the length table's g
};

const UnitDisplaySpec kMass[] = {
    {4, 0.01, 10, 0, 0},
    {6, 0.1, 10, 0, 0},
    {3, 0.1, 10, 0, 0},
    {6, 0.1, 5, 0, 0},
};

const UnitDisplaySpec kAngle[] = {
    {3, 0.125, 4, 0, 0},
    {2, 0.5, 5, 0, 0},
};

const UnitDisplaySpec kVelocity[] = {
    {4, 0.125, 10, 0, 0},
    {4, 0.5, 10, 0, 0},
    {4, 0.25, 10, 0, 0},
    {4, 0.125, 10, 0, 0},
    {4, 0.125, 10, 0, 0},
};

const UnitDisplaySpec kTemperature[] = {
    {2, 0.1, 5, 0, 0},
    {2, 0.1, 5, 0, 0},
    {2, 0.1, 5, 0, 0},
};

const UnitDisplaySpec kPressure[] = {
    {3, 1, 4, 0, 0},
    {2, 0.5, 5, 0, 0},
    {2, 0.25, 2, 0, 0},
    {3, 0.05, 50, 0, 0},
    {3, 0.1, 20, 0, 0},
};

const UnitDisplaySpec kForce[] = {
    {3, 1, 5, 0, 0},
    {3, 1, 5, 0, 0},
};

// A step of 0 leaves the first four shapes without a slider scale. Rows 4 to 6 fix the range, for
// example 0.1 to 1 in row 4; row 7 has a step but no fixed range.
const UnitDisplaySpec kNoseShape[] = {
    {3, 0, 5, 0, 0},
    {3, 0, 5, 0, 0},
    {3, 0, 5, 0, 0},
    {3, 0, 5, 0, 0},
    {3, 0.01, 5, 0.1, 1},
    {3, 0.01, 5, 0.1, 1},
    {3, 0.01, 5, 0, 1},
    {3, 0.01, 5, 0, 0},
};

const UnitDisplaySpec kPlainNumber[] = {
    {3, 0.01, 5, 0, 1},
    {3, 0.01, 5, 0, 100},
};

// N is deduced from the array, so the count follows when rows are added or removed.
template<int N>
constexpr UnitDisplayTable tableOf(const UnitDisplaySpec (&rows)[N])
{
    return UnitDisplayTable{rows, N};
}

} // namespace

const UnitDisplaySpec *UnitDisplayTable::row(int unit) const
{
    return unit >= 0 && unit < count ? &rows[unit] : nullptr;
}

int UnitDisplayTable::decimals(int unit, int fallback) const
{
    const UnitDisplaySpec *spec = row(unit);
    return spec ? spec->decimals : fallback;
}

namespace UnitDisplayTables {
// The extern declarations in the header give these const objects external linkage; without that
// include they would be local to this source.
const UnitDisplayTable length = tableOf(kLength);
const UnitDisplayTable fineLength = tableOf(kFineLength);
const UnitDisplayTable mass = tableOf(kMass);
const UnitDisplayTable angle = tableOf(kAngle);
const UnitDisplayTable velocity = tableOf(kVelocity);
const UnitDisplayTable temperature = tableOf(kTemperature);
const UnitDisplayTable pressure = tableOf(kPressure);
const UnitDisplayTable force = tableOf(kForce);
const UnitDisplayTable noseShape = tableOf(kNoseShape);
const UnitDisplayTable plainNumber = tableOf(kPlainNumber);
} // namespace UnitDisplayTables
