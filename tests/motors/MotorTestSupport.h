#pragma once

#include "motors/CEngine.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>

namespace motortest {

// A motor with the given (time, thrust) points, masses in grams and length in mm, derived values
// computed.
inline void fillMotor(CEngine &motor, const QList<QPointF> &curve, double propellantG = 10, double initialG = 20,
                      double lengthMm = 70)
{
    motor.setPropellantMass(propellantG);
    motor.setInitialMass(initialG);
    motor.setLength(lengthMm);
    for (const QPointF &p : curve)
        motor.appendPoint(p.x(), p.y());
    motor.computeDerivedValues();
}

// The exact integral of the straight lines through the points over [t1, t2]; zero outside them.
inline double exactImpulse(const QList<QPointF> &curve, double t1, double t2)
{
    double sum = 0;
    for (int i = 0; i + 1 < curve.size(); ++i) {
        const QPointF a = curve.at(i);
        const QPointF b = curve.at(i + 1);
        const double lo = std::max(a.x(), t1);
        const double hi = std::min(b.x(), t2);
        if (hi <= lo)
            continue;
        const auto thrust = [&](double t) { return a.y() + (b.y() - a.y()) * (t - a.x()) / (b.x() - a.x()); };
        sum += (thrust(lo) + thrust(hi)) * (hi - lo) / 2;
    }
    return sum;
}

} // namespace motortest
