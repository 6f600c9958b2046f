#pragma once

#include <cmath>

// The published nose-profile equations, written out independently of the program's helpers: the
// radius at x from the tip of a nose of base radius R and length L (all in one unit).
namespace noseref {

inline double cone(double R, double L, double x)
{
    return R * x / L;
}

// Tangent ogive: the circle of radius rho = (R² + L²) / (2R) tangent to the body at the base.
inline double tangentOgive(double R, double L, double x)
{
    const double rho = (R * R + L * L) / (2 * R);
    return std::sqrt(rho * rho - (L - x) * (L - x)) + R - rho;
}

inline double parabola(double R, double L, double x)
{
    return R * std::sqrt(x / L);
}

// Half ellipse with the semi-axes L (along the body) and R.
inline double ellipse(double R, double L, double x)
{
    const double fromBase = L - x;
    return R * std::sqrt(1 - fromBase * fromBase / (L * L));
}

inline double powerSeries(double R, double L, double n, double x)
{
    return R * std::pow(x / L, n);
}

inline double parabolicSeries(double R, double L, double K, double x)
{
    const double xi = x / L;
    return R * (2 * xi - K * xi * xi) / (2 - K);
}

// Haack series: C = 0 the LD-Haack (von Karman) body, C = 1/3 the LV-Haack body.
inline double haack(double R, double L, double C, double x)
{
    const double theta = std::acos(1 - 2 * x / L);
    const double s = std::sin(theta);
    return R / std::sqrt(M_PI) * std::sqrt(std::fmax(theta - std::sin(2 * theta) / 2 + C * s * s * s, 0));
}

// Secant ogive of ogive radius rho, in the usual form alpha = acos(√(L² + R²) / (2 rho)) − atan(R / L).
inline double secantOgive(double R, double L, double rho, double x)
{
    const double alpha = std::acos(std::sqrt(L * L + R * R) / (2 * rho)) - std::atan(R / L);
    const double u = rho * std::cos(alpha) - x;
    return std::sqrt(rho * rho - u * u) - rho * std::sin(alpha);
}

// The profile of a shape code 0..7 with its parameter.
inline double profile(int shape, double R, double L, double parameter, double x)
{
    switch (shape) {
    case 0:
        return cone(R, L, x);
    case 1:
        return tangentOgive(R, L, x);
    case 2:
        return parabola(R, L, x);
    case 3:
        return ellipse(R, L, x);
    case 4:
        return powerSeries(R, L, parameter, x);
    case 5:
        return parabolicSeries(R, L, parameter, x);
    case 6:
        return haack(R, L, parameter, x);
    default:
        return secantOgive(R, L, parameter, x);
    }
}

} // namespace noseref
