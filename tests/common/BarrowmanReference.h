#pragma once

#include <cmath>

// Barrowman's equations and the trapezoid's plane geometry in their published forms, as an
// independent reference for the program's centre of pressure. All lengths in one unit; normal-force
// slopes per radian against the reference diameter d.
namespace barrowman {

// A trapezoidal fin: root chord Cr along the body from (0, 0) to (Cr, 0), tip chord Ct at span S
// from (Xs, S) to (Xs + Ct, S).
struct Trapezoid
{
    double Cr;
    double Ct;
    double S;
    double Xs;
};

inline double area(const Trapezoid &fin)
{
    return (fin.Cr + fin.Ct) / 2 * fin.S;
}

// The centroid, from the root leading edge and from the root.
inline double centroidX(const Trapezoid &fin)
{
    const double Cr = fin.Cr;
    const double Ct = fin.Ct;
    return (Cr * Cr + Cr * Ct + Ct * Ct + fin.Xs * (Cr + 2 * Ct)) / (3 * (Cr + Ct));
}

inline double centroidY(const Trapezoid &fin)
{
    return fin.S * (fin.Cr + 2 * fin.Ct) / (3 * (fin.Cr + fin.Ct));
}

// The mid-chord line from (Cr/2, 0) to (Xs + Ct/2, S).
inline double midChordLength(const Trapezoid &fin)
{
    return std::hypot(fin.S, fin.Xs + fin.Ct / 2 - fin.Cr / 2);
}

// N fins alone, their mid-chord line Lf long.
inline double finsCNa(int N, const Trapezoid &fin, double Lf, double d)
{
    return 4 * N * std::pow(fin.S / d, 2) / (1 + std::sqrt(1 + std::pow(2 * Lf / (fin.Cr + fin.Ct), 2)));
}

// The fin-body interference factor 1 + R / (S + R) on a body of radius R; share 1/2 halves the
// body term (six fins, tube fins).
inline double interference(double R, double S, double share = 1)
{
    return 1 + share * R / (S + R);
}

// The fins' centre of pressure behind the root leading edge.
inline double finXN(const Trapezoid &fin)
{
    const double Cr = fin.Cr;
    const double Ct = fin.Ct;
    return fin.Xs * (Cr + 2 * Ct) / (3 * (Cr + Ct)) + ((Cr + Ct) - Cr * Ct / (Cr + Ct)) / 6;
}

// The program's own method: the slope of one of N fins of span s and plan area A, its mid-chord
// line Lf long, on a body of radius R; with tau = R / (R + s), the body factor 1 + tau (1 + tau / 2
// from six fins on), the second factor 1.2004 tau + 0.7809 tau² and the aspect ratio s² / A.
inline double ownMethodFinCNa(int N, double s, double A, double Lf, double R, double d)
{
    const double tau = R / (R + s);
    const double K = N >= 6 ? 1 + R / (2 * (R + s)) : 1 + tau;
    const double k2 = 1.2004 * tau + 0.7809 * tau * tau;
    const double x = s * s / A * Lf / s;
    return 8 * std::pow(s / d, 2) * (K + k2) / (1 + std::sqrt(1 + x * x));
}

inline double ownMethodFinCNa(int N, const Trapezoid &fin, double R, double d)
{
    return ownMethodFinCNa(N, fin.S, area(fin), midChordLength(fin), R, d);
}

// The weight of a fin at roll angle theta when the plane of the angle of attack lies at phi: the
// sine of the angle between them.
inline double ownMethodFinWeight(double phi, double theta)
{
    return std::fabs(std::sin(phi - theta));
}

// A nose cone's slope; its centre of pressure is 2/3 of a cone's length behind the tip, and
// L - V/A for other shapes of volume V and base area A.
constexpr double kNoseCNa = 2;

inline double coneXN(double L)
{
    return 2 * L / 3;
}

inline double noseXN(double L, double volume, double baseDia)
{
    return L - volume / (M_PI * baseDia * baseDia / 4);
}

// A conical transition from the diameter df to dr over L: negative where it narrows; its centre of
// pressure from its front.
inline double transitionCNa(double df, double dr, double d)
{
    return 2 * (std::pow(dr / d, 2) - std::pow(df / d, 2));
}

inline double transitionXN(double df, double dr, double L)
{
    const double ratio = df / dr;
    return L / 3 * (1 + (1 - ratio) / (1 - ratio * ratio));
}

} // namespace barrowman
