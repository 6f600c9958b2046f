#pragma once

#include <cmath>

// Mass properties of bodies of revolution by the midpoint rule over thin disks or rings, as an
// independent reference for closed forms and sliced volumes. x runs from 0 to length.
namespace revolution {

struct Properties
{
    double volume;       // solid: volume; shell: lateral area per unit slant factor
    double cg;           // from x = 0
    double axialK2;      // squared axial radius of gyration
    double transverseK2; // squared transverse radius of gyration about the CG
};

template<typename Radius>
Properties solid(Radius radius, double length, int slices = 100000)
{
    const double dx = length / slices;
    double v = 0, sx = 0, sxx = 0, sr2 = 0;
    for (int i = 0; i < slices; ++i) {
        const double x = (i + 0.5) * dx;
        const double r2 = radius(x) * radius(x);
        const double dv = M_PI * r2 * dx;
        v += dv;
        sx += x * dv;
        sxx += x * x * dv;
        sr2 += r2 * dv;
    }
    const double cg = sx / v;
    return {v, cg, sr2 / 2 / v, sr2 / 4 / v + sxx / v - cg * cg};
}

// A thin conical shell: surface elements weighted by the radius.
template<typename Radius>
Properties shell(Radius radius, double length, int slices = 100000)
{
    const double dx = length / slices;
    double w = 0, sx = 0, sxx = 0, sr2 = 0;
    for (int i = 0; i < slices; ++i) {
        const double x = (i + 0.5) * dx;
        const double r = radius(x);
        const double dw = 2 * M_PI * r * dx;
        w += dw;
        sx += x * dw;
        sxx += x * x * dw;
        sr2 += r * r * dw;
    }
    const double cg = sx / w;
    return {w, cg, sr2 / w, sr2 / 2 / w + sxx / w - cg * cg};
}

} // namespace revolution
