#include "sim6dof/KernelGridTable.h"

#include "sim6dof/KernelVector.h"

#include <cmath>

namespace {

// base^n, with the common whole powers of the drag tables multiplied out.
double power(double base, double n)
{
    if (n == 2)
        return base * base;
    if (n == 1)
        return base;
    return std::pow(base, n);
}

} // namespace

double lookupSinePower(const GridTable3 &table, double x, double angleDeg)
{
    if (table.isEmpty())
        return 0;
    const double sine = std::sin(angleDeg * UnitConstant::degreesToRadians);
    return gridtable::interpolateRows(table.grid, x, [&table, sine](int row) {
        return table.values[0][row] + table.values[1][row] * power(sine, table.values[2][row]);
    });
}
