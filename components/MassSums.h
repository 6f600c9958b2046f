#pragma once

#include "foundation/SolidGeometry.h"

#include <cmath>

// Running sums over the pieces of a component: volume, first moment of volume about the component's
// origin, and the second moments about a transverse axis through a reference point and about the body
// axis. Each piece brings its own radii of gyration, about its centroid and about the axis.
struct MassSums
{
    double volume = 0;
    double moment = 0;
    double transverse = 0;
    double axial = 0;

    // A piece of volume v with its centroid at c, about the reference point ref.
    void add(double v, double c, double kTransverse = 0, double kAxial = 0, double ref = 0)
    {
        volume += v;
        moment += v * c;
        transverse += pointMassInertia(v, kTransverse, ref - c);
        axial += pointMassInertia(v, kAxial, 0);
    }
    // A hole: the piece taken away.
    void subtract(double v, double c, double kTransverse = 0, double kAxial = 0, double ref = 0)
    {
        add(-v, c, kTransverse, kAxial, ref);
    }
    // The radius of gyration of a second-moment sum over the given volume; 0 without volume.
    static double gyrationRadius(double inertia, double totalVolume)
    {
        return totalVolume > 0 && inertia > 0 ? std::sqrt(inertia / totalVolume) : 0;
    }
};
