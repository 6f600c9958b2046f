#pragma once

// One tile of a printed drawing: its rectangle in viewBox units and its 1-based place in the grid.
struct QzanPrintPage
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    int row = 1;
    int column = 1;
};
