#pragma once

#include <algorithm>

// The published ring-tail model for tests: four rows over the ratio of ring diameter to
// reference diameter, read straight between neighbouring columns.
namespace ringtailtable {

inline constexpr double kRatios[] = {1.0, 2.93, 4.08, 4.77, 10.0};
inline constexpr double kRows[4][5] = {
    {0.0, 0.639859, 1.219973, 1.137153, 0.5},
    {1.0, 0.172234, -0.276811, -0.178476, 0.7},
    {150.0, -1.021229, -86.783769, -101.05531, -150.0},
    {-96.5, 12.67139, 104.14604, 123.546993, 250.0},
};

// Row k at ratio x (1 to 10).
inline double row(int k, double x)
{
    int i = 1;
    while (i < 4 && x >= kRatios[i])
        ++i;
    const double t = (x - kRatios[i - 1]) / (kRatios[i] - kRatios[i - 1]);
    return kRows[k][i - 1] + t * (kRows[k][i] - kRows[k][i - 1]);
}

// The ring tail's normal-force slope and CP station for ring ratio r (already limited to 1.5..8),
// stage share f and a nose of slope noseCNa at noseXN. The slope is at least 1; the moment is
// divided by the slope returned.
inline void model(double r, double f, double station, double noseCNa, double noseXN, double &cna, double &xn)
{
    const double P = f * row(0, r) + row(1, r);
    const double Q = f * row(2, r) + row(3, r);
    cna = std::max(Q - noseCNa, 1.0);
    xn = station + (Q * P - noseXN * noseCNa) / cna;
}

} // namespace ringtailtable
