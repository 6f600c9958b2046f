/*
 * Interpolates grid tables by one shared interval search; each lookup passes it a lambda that
 * turns a row into a value, so rows are evaluated first and blended afterwards.
 */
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

// The interval rule of the lookups, with the value of a row.
template <typename RowValue>
double interpolateRows(const double *grid, double x, RowValue rowValue)
{
    int i = 1;
    if (x > grid[0]) {
        // An x exactly on a grid point ends its interval: x = 2 on 1, 2, 3 uses rows 0 and 1.
        while (i < kGridRows - 1 && !(x <= grid[i]))
            ++i;
    }
    const double lowerGrid = grid[i - 1];
    const double f0 = rowValue(i - 1);
    double upperGrid = grid[i];
    double f1 = 0;
    if (std::isinf(upperGrid)) {
        f1 = f0;
        // Any finite bound serves here, since equal f0 and f1 leave no slope.
        upperGrid = 2 * x;
    } else {
        f1 = rowValue(i);
    }
    // Avoids dividing by zero, as when the first two points coincide and x is not above them.
    if (upperGrid == lowerGrid)
        return (f0 + f1) / 2;
    // Points (1, 10) and (2, 14) extend to 6 at x = 0.
    return f0 + (f1 - f0) * (x - lowerGrid) / (upperGrid - lowerGrid);
}

} // namespace

double lookupLinear(const GridTable1 &table, double x)
{
    if (table.isEmpty())
        return 0;
    return interpolateRows(table.grid, x, [&table](int row) { return table.values[0][row]; });
}

double lookupQuadratic(const GridTable3 &table, double x, double t)
{
    if (table.isEmpty())
        return 0;
    return interpolateRows(table.grid, x, [&table, t](int row) {
        return table.values[0][row] + table.values[1][row] * t + table.values[2][row] * t * t;
    });
}

double lookupSinePower(const GridTable3 &table, double x, double angleDeg)
{
    if (table.isEmpty())
        return 0;
    const double sine = std::sin(angleDeg * UnitConstant::degreesToRadians);
    return interpolateRows(table.grid, x, [&table, sine](int row) {
        return table.values[0][row] + table.values[1][row] * power(sine, table.values[2][row]);
    });
}
