#pragma once

// Radius profiles and volumes of the nose and transition shapes. D is the base diameter, L the length,
// x the distance from the tip (0 <= x <= L); the shape parameter comes before x where a shape has one.

// Shape codes; their names and keywords are in KeywordNames.h.
namespace NoseShape {
enum : int {
    Conical = 0,         // profile halfRatio(D, L, x)
    Ogive = 1,           // tangent ogive
    Parabolic = 2,
    Elliptical = 3,
    PowerSeries = 4,     // parameter: exponent n
    ParabolicSeries = 5, // parameter: K
    SearsHaack = 6,      // parameter: C
    SecantOgive = 7,     // parameter: ogive radius rho
    Count = 8
};
}

double ogiveRadiusAt(double D, double L, double x);
double parabolaRadiusAt(double D, double L, double x);
double ellipticalRadiusAt(double D, double L, double x);
double powerSeriesRadiusAt(double D, double L, double n, double x);
double parabolicSeriesRadiusAt(double D, double L, double K, double x);
double haackRadiusAt(double D, double L, double C, double x);
// 0 where the circle of radius rho cannot pass through tip and base.
double secantOgiveRadiusAt(double D, double L, double rho, double x);

// Volumes by 1000 frustum slices; a wall thickness of 0 means a solid body, otherwise the shell's
// volume with the wall measured across the surface.
double powerSeriesShellVolume(double D, double L, double n, double wall);
double parabolicSeriesShellVolume(double D, double L, double K, double wall);
double haackSeriesShellVolume(double D, double L, double C, double wall);
double secantOgiveShellVolume(double D, double L, double rho, double wall);

double powerSeriesVolume(double D, double L, double n);
double parabolicSeriesVolume(double D, double L, double K);
double haackSeriesVolume(double D, double L, double C);
double secantOgiveVolume(double D, double L, double rho);
