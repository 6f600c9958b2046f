#pragma once

#include <cmath>
#include <limits>

// Grid tables of the flight engine: a grid column of 25 doubles (ascending, ended by the first
// +infinity, so at most 24 points) and ValueColumns columns of 25 values, one row per grid point.
// Plain data: a table copies with its owner and never allocates.

constexpr int kGridRows = 25;
constexpr int kGridMaxPoints = kGridRows - 1;

template <int ValueColumns>
struct GridTable
{
    static_assert(ValueColumns >= 1 && ValueColumns <= 3, "one to three value columns");

    double grid[kGridRows];
    double values[ValueColumns][kGridRows];

    GridTable() { clear(); }

    // Every grid entry +infinity and every value 0: an empty table.
    void clear()
    {
        for (int row = 0; row < kGridRows; ++row) {
            grid[row] = std::numeric_limits<double>::infinity();
            for (int column = 0; column < ValueColumns; ++column)
                values[column][row] = 0;
        }
    }

    // Writes one row (the closing row too); false, and nothing written, for a row outside the table.
    bool setRow(int row, double gridValue, double v0, double v1 = 0, double v2 = 0)
    {
        if (row < 0 || row >= kGridRows)
            return false;
        grid[row] = gridValue;
        const double given[3] = {v0, v1, v2};
        for (int column = 0; column < ValueColumns; ++column)
            values[column][row] = given[column];
        return true;
    }

    // Appends a point after the last one; false when the table already holds 24 points or the grid
    // value is not finite (the terminator slot stays free).
    bool appendPoint(double gridValue, double v0, double v1 = 0, double v2 = 0)
    {
        const int row = pointCount();
        if (row >= kGridMaxPoints || !std::isfinite(gridValue))
            return false;
        return setRow(row, gridValue, v0, v1, v2);
    }

    // Points before the first +infinity of the grid.
    int pointCount() const
    {
        int count = 0;
        while (count < kGridRows && !std::isinf(grid[count]))
            ++count;
        return count;
    }

    bool isEmpty() const { return std::isinf(grid[0]); }
};

using GridTable1 = GridTable<1>;
using GridTable3 = GridTable<3>;

// The lookups share one interval rule: below the first point the first interval is extended,
// beyond the last point (or with one point) the last row's value holds, equal grid values give the
// mean of their two rows. They are compiled with the engine alone, so that every program that links
// it calls the engine's own copy.

// The value at x; 0 for an empty table.
double lookupLinear(const GridTable1 &table, double x);

// a + b·sin(angleDeg)^n at x, with the columns a, b, n; 0 for an empty table.
double lookupSinePower(const GridTable3 &table, double x, double angleDeg);

// c0 + c1·t + c2·t² at x, with the columns c0, c1, c2; 0 for an empty table.
double lookupQuadratic(const GridTable3 &table, double x, double t);
