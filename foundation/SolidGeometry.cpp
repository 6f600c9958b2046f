/*
 * Evaluates closed formulas for simple solids and shells; each result depends on the arguments
 * alone, so calls can come in any order. Diameters are halved to radii before use, while the
 * frustum functions take radii directly. The frustum's volume, centre of gravity and gyration
 * share the factor a^2 + ab + b^2, and its transverse gyration also builds on its axial gyration
 * and centre of gravity.
 */
#include "foundation/SolidGeometry.h"

#include "foundation/NumericHelpers.h"

#include <cmath>

using QzanConst::pi;

namespace {

// a^2 + ab + b^2, the frustum's volume factor.
double frustumSum(double a, double b)
{
    return a * b + b * b + a * a;
}

// Axial k^2 = 0.3 (b^5 - a^5) / (b^3 - a^3), in factored form so that equal radii give the cylinder's R^2 / 2.
double frustumAxialGyrationSquared(double a, double b)
{
    const double denominator = frustumSum(a, b);
    // The sum is 0 when both radii are 0, and the division would then be 0 / 0.
    if (denominator == 0)
        return 0;
    const double numerator = b * b * b * b + b * b * b * a + b * b * a * a + b * a * a * a + a * a * a * a;
    return 0.3 * numerator / denominator;
}

} // namespace

double circleArea(double d)
{
    return square(d / 2) * pi;
}

double cylinderVolume(double d, double L)
{
    return square(d / 2) * pi * L;
}

double cylinderCG(double, double L)
{
    return L * 0.5;
}

double cylinderAxialGyration(double d)
{
    return d * 0.5 * QzanConst::invSqrt2;
}

double cylinderTransverseGyration(double d, double L)
{
    // k^2 = (3R^2 + L^2) / 12: d = 4 and L = 6 give (12 + 36) / 12 = 4, so the result is 2.
    return std::sqrt(3 * square(d / 2) + L * L) * QzanConst::invSqrt12;
}

double tubeVolume(double OD, double ID, double L)
{
    return (square(OD / 2) - square(ID / 2)) * (L * pi);
}

double tubeCG(double, double, double L)
{
    return L * 0.5;
}

double tubeAxialGyration(double OD, double ID)
{
    return std::sqrt(square(ID / 2) + square(OD / 2)) * QzanConst::invSqrt2;
}

double tubeTransverseGyration(double OD, double ID, double L)
{
    return std::sqrt(3 * (square(ID / 2) + square(OD / 2)) + L * L) * QzanConst::invSqrt12;
}

double tubeLateralArea(double d, double, double L)
{
    return d * pi * L;
}

double tubeSurfaceArea(double OD, double ID, double L)
{
    return ID * pi * L + OD * pi * L + (pi * square(OD / 2) - pi * square(ID / 2));
}

double coneVolume(double d, double L)
{
    return square(d / 2) * pi * L / 3;
}

double paraboloidVolume(double d, double L)
{
    return square(d / 2) * pi * L * 0.5;
}

double halfEllipsoidVolume(double d, double L)
{
    return square(d / 2) * (L * QzanConst::twoThirdsPi);
}

double ogiveVolume(double d, double L)
{
    if (d == 0 || L == 0)
        return 0;
    const double R = d / 2;
    // Radius of the arc that meets the base tangentially, (L^2 / R + R) / 2. With d = 2 and L = 1
    // it is 1, rho - R becomes 0 and the volume is the half sphere's 2/3 pi.
    const double rho = (square(2 * L) / (4 * R) + R) * 0.5;
    return ((rho * rho - L * L / 3) * L - std::asin(L / rho) * rho * rho * (rho - R)) * pi;
}

double frustumVolume(double a, double b, double L)
{
    return frustumSum(a, b) * (L * QzanConst::thirdPi);
}

double frustumCG(double a, double b, double L)
{
    const double denominator = frustumSum(a, b);
    if (denominator == 0)
        return L * 0.5;
    // With a = 0 this is L / 4, with b = 0 it is 3L / 4: a cone measured from its base and from
    // its tip.
    return (2 * a * b + b * b + 3 * a * a) / denominator * (L * 0.25);
}

double frustumGyration(double a, double b, double)
{
    return std::sqrt(frustumAxialGyrationSquared(a, b));
}

double frustumMassProperties(double a, double b, double L)
{
    const double sum = frustumSum(a, b);
    if (sum == 0)
        return 0;
    // Second moment about the b end, per unit volume, plus the disks' own transverse part, moved to the CG.
    const double aboutEnd = L * L / 10 * (3 * a * b + b * b + 6 * a * a) / sum;
    const double xcg = frustumCG(a, b, L);
    // Subtracting xcg^2 is the parallel-axis shift. For a = b = R the terms are L^2 / 3 + R^2 / 4
    // - L^2 / 4, the cylinder's R^2 / 4 + L^2 / 12.
    return std::sqrt(aboutEnd + frustumAxialGyrationSquared(a, b) * 0.5 - xcg * xcg);
}

double frustumLateralArea(double a, double b, double h)
{
    return std::sqrt(square(b - a) + h * h) * ((a + b) * pi);
}

double hollowFrustumVolume(double a, double b, double L, double wall)
{
    const double nudgedB = a == b ? b + 0.01 : b;
    // Turns the wall's thickness across the surface into a radial one, which grows with the slope:
    // a = 10, b = 13, L = 4 and wall = 4 give sqrt(9 + 16) = 5.
    const double offset = std::sqrt(square(wall * (nudgedB - a) / L) + wall * wall);
    // A negative inner radius would be squared into a hollow that is not there, so it stops at 0.
    const double innerA = std::fmax(a - offset, 0);
    const double innerB = std::fmax(nudgedB - offset, 0);
    return frustumSum(a, b) * (L * QzanConst::thirdPi) - frustumSum(innerA, innerB) * (L * QzanConst::thirdPi);
}

double trapezoidCentroid(double a, double b, double h)
{
    if (a + b == 0)
        return h * 0.5;
    return (2 * a + b) / (a + b) * (h / 3);
}

double trapezoidGyration(double a, double b, double h)
{
    // For a = b the spread is 0.5 too, so two zero radii give the thin rod's h^2 / 12.
    const double spread = a + b == 0 ? 0.5 : 2 * a * b / square(a + b);
    return std::sqrt((spread + 1) * (h * h / 18) + (a * a + b * b) * 0.25);
}

double trapezoidPlanGyration(double a, double b, double h)
{
    if (a + b == 0)
        return 0;
    return std::sqrt(2 * (a * a + 4 * a * b + b * b)) / (6 * (a + b)) * h;
}

double halfRatio(double a, double b, double c)
{
    return a * 0.5 / b * c;
}

double diagonalAt45(double a, double b)
{
    // The sine is 1 / sqrt(2), so equal radii R give R.
    return std::sqrt(a * a + b * b) * std::sin(QzanConst::quarterPi);
}

double pointMassInertia(double m, double a, double b)
{
    return (a * a + b * b) * m;
}
