/*
 * Computes the radius of nose shapes at a distance from the tip, and the volume of some of them by
 * summing thin slices. Each shell volume wraps its profile in a lambda for slicedVolume, and the
 * solid volumes are shells with a wall of 0. slicedVolume answers 0 for a zero diameter or length
 * before a profile can divide by it.
 */
#include "foundation/NoseShapeProfiles.h"

#include "foundation/NumericHelpers.h"
#include "foundation/SolidGeometry.h"

#include <cmath>

namespace {

const int kVolumeSlices = 1000;

// Sum of kVolumeSlices frustums between the profile radii; the last slice ends exactly at L.
template<typename RadiusAt>
double slicedVolume(double D, double L, double wall, RadiusAt radiusAt)
{
    if (D == 0 || L == 0)
        return 0;
    const double dx = L / kVolumeSlices;
    double volume = 0;
    double previous = radiusAt(0.0);
    for (int i = 1; i <= kVolumeSlices; ++i) {
        // i * dx can round to slightly more than L at the last step, where the acos of
        // haackRadiusAt could turn into NaN and spoil the whole sum.
        const double r = radiusAt(i == kVolumeSlices ? L : i * dx);
        volume += wall == 0 ? frustumVolume(previous, r, dx) : hollowFrustumVolume(previous, r, dx, wall);
        previous = r;
    }
    return volume;
}

} // namespace

double ogiveRadiusAt(double D, double L, double x)
{
    // Radius of the arc that runs parallel to the axis at the base. D = 2 and L = 3 give rho = 4.5
    // + 0.5 = 5, so the profile is sqrt(25 - 9) - 4 = 0 at the tip and 5 - 4 = 1 at the base.
    const double rho = L * L / D + D * 0.25;
    return std::sqrt(rho * rho - square(L - x)) + (D / 2 - rho);
}

double parabolaRadiusAt(double D, double L, double x)
{
    return std::sqrt(L - (L - x)) * (D / 2 / std::sqrt(L));
}

double ellipticalRadiusAt(double D, double L, double x)
{
    // Also covers L = 0, where x can only be 0 and the division below would be 0 / 0.
    if (x == 0)
        return 0;
    return std::sqrt(1 - square(L - x) / (L * L)) * (D / 2);
}

double powerSeriesRadiusAt(double D, double L, double n, double x)
{
    return std::pow(x / L, n) * (D / 2);
}

double parabolicSeriesRadiusAt(double D, double L, double K, double x)
{
    // K = 0 gives a straight cone; K = 1 gives a fuller curve, with 0.75 of the base radius at
    // half length instead of 0.5.
    const double xi = x / L;
    return (2 * xi - K * xi * xi) * (D / 2) / (2 - K);
}

double haackRadiusAt(double D, double L, double C, double x)
{
    // t runs from 0 at the tip to pi at the base, where the sine terms vanish and the radius comes
    // to D / 2 whatever C is.
    const double t = std::acos(1 - 2 * x / L);
    const double s = std::sin(t);
    return (1 / std::sqrt(QzanConst::pi) * (D / 2)) * std::sqrt(t - std::sin(2 * t) / 2 + C * s * s * s);
}

double secantOgiveRadiusAt(double D, double L, double rho, double x)
{
    if (L == 0 || rho == 0)
        return 0;
    const double R = D / 2;
    const double chordRatio = std::sqrt(R * R + L * L) / (2 * rho);
    // Half the chord from tip to base must not exceed rho. The negated test also stops a NaN
    // ratio.
    if (!(chordRatio <= 1))
        return 0;
    // With the tip at the origin the circle's centre is (rho * cos(alpha), rho * sin(alpha)): D =
    // 2, L = 3 and rho = 5 put it at (3, -4), which is the tangent ogive.
    const double alpha = std::atan(R / L) - std::acos(chordRatio);
    const double q = rho * rho - square(x - rho * std::cos(alpha));
    if (q < 0)
        return 0;
    return std::sin(alpha) * rho + std::sqrt(q);
}

double powerSeriesShellVolume(double D, double L, double n, double wall)
{
    return slicedVolume(D, L, wall, [&](double x) { return powerSeriesRadiusAt(D, L, n, x); });
}

double parabolicSeriesShellVolume(double D, double L, double K, double wall)
{
    return slicedVolume(D, L, wall, [&](double x) { return parabolicSeriesRadiusAt(D, L, K, x); });
}

double haackSeriesShellVolume(double D, double L, double C, double wall)
{
    return slicedVolume(D, L, wall, [&](double x) { return haackRadiusAt(D, L, C, x); });
}

double secantOgiveShellVolume(double D, double L, double rho, double wall)
{
    return slicedVolume(D, L, wall, [&](double x) { return secantOgiveRadiusAt(D, L, rho, x); });
}

double powerSeriesVolume(double D, double L, double n)
{
    return powerSeriesShellVolume(D, L, n, 0);
}

double parabolicSeriesVolume(double D, double L, double K)
{
    return parabolicSeriesShellVolume(D, L, K, 0);
}

double haackSeriesVolume(double D, double L, double C)
{
    return haackSeriesShellVolume(D, L, C, 0);
}

double secantOgiveVolume(double D, double L, double rho)
{
    return secantOgiveShellVolume(D, L, rho, 0);
}
