#pragma once

#include <cmath>

// The steady descent of a drag area, computed apart from the program: v = sqrt(2mg / (rho Cd A)).
namespace RecoveryFormulas {

constexpr double kGravity = 9.80665;     // m/s2
constexpr double kAirDensity = 1.225014; // kg/m3
constexpr double kPi = 3.14159265358979323846;

// One canopy of diameter d (m): a circle, or a regular polygon of n sides inside that circle.
inline double canopyAreaM2(double diameterM, int sides)
{
    const double r = diameterM / 2;
    return sides == 0 ? kPi * r * r : sides / 2.0 * r * r * std::sin(2 * kPi / sides);
}

inline double descentRateMs(double massG, double cd, double areaM2)
{
    return std::sqrt(2 * massG / 1000 * kGravity / (kAirDensity * cd * areaM2));
}

} // namespace RecoveryFormulas
