#pragma once

#include "FlightDesigns.h"
#include "components/CFinSet.h"
#include "model/CBodyTube.h"

#include <QList>

#include <algorithm>

// An independent account of a design's stacks for the checks: every part as a point mass with its
// radii of gyration, every motor as a solid cylinder, summed about the nose with the parallel-axis
// theorem. Metres, kilograms, seconds.
namespace stackreference {

inline double sq(double x)
{
    return x * x;
}

// Stage index 0 flies kLarge, the others kSmall.
inline const flightdesigns::Motor &motorOf(int stageIndex)
{
    return stageIndex == 0 ? flightdesigns::kLarge : flightdesigns::kSmall;
}

// The motor's mass while it burns from ignition at 0: the propellant burns off linearly.
inline double burningMotorKg(const flightdesigns::Motor &motor, double t)
{
    const double burnt = std::clamp(t / motor.burnTime, 0.0, 1.0);
    return (motor.loadedG - motor.propellantG * burnt) / 1000;
}

struct Point
{
    double kg;
    double x;  // along the body axis from the nose
    double y;  // off the axis
    double kt; // transverse radius of gyration
    double ka; // axial radius of gyration
};

inline void addParts(const CRocketPartList &list, QList<Point> &points)
{
    for (const CRocketPart *part : list) {
        const double station = part->station() / 1000;
        if (const auto *fins = dynamic_cast<const CFinSet *>(part)) {
            // The set's mass, at the centroid of one fin.
            points.append({part->mass(MassUnit::Kilogram), station + fins->singleFinCentroidX() / 1000,
                           fins->singleFinCentroidY() / 1000, part->transverseGyrationRadius(),
                           part->axialGyrationRadius()});
        } else {
            points.append({part->mass(MassUnit::Kilogram), station + part->cg(LengthUnit::Millimeter) / 1000,
                           part->radialLoc() / 1000, part->transverseGyrationRadius(), part->axialGyrationRadius()});
        }
        addParts(part->attachedParts(), points);
    }
}

// The parts of the stages from stage index first up to the upper stage.
inline QList<Point> structure(CRocket &rocket, int first)
{
    QList<Point> points;
    for (int stageIndex = first; stageIndex <= 2; ++stageIndex)
        addParts(rocket.stagePartsByIndex(stageIndex), points);
    return points;
}

// The CG station of the stage's motor in its first mount.
inline double motorStation(CRocket &rocket, int stageIndex)
{
    const CBodyTube *mount = flightdesigns::mounts(rocket, stageIndex).first();
    const flightdesigns::Motor &motor = motorOf(stageIndex);
    return (mount->station() + mount->len() - (motor.length - mount->engineOverhang()) + motor.length / 2) / 1000;
}

inline Point motorPoint(CRocket &rocket, int stageIndex, double kg)
{
    const flightdesigns::Motor &motor = motorOf(stageIndex);
    const double r = motor.diameter / 2000;
    const double length = motor.length / 1000;
    return {kg, motorStation(rocket, stageIndex), 0, std::sqrt((3 * r * r + length * length) / 12),
            std::sqrt(r * r / 2)};
}

inline double mass(const QList<Point> &points)
{
    double kg = 0;
    for (const Point &p : points)
        kg += p.kg;
    return kg;
}

inline double cg(const QList<Point> &points)
{
    double moment = 0;
    for (const Point &p : points)
        moment += p.kg * p.x;
    return moment / mass(points);
}

inline double transverseInertia(const QList<Point> &points, double x)
{
    double inertia = 0;
    for (const Point &p : points)
        inertia += p.kg * (sq(p.x - x) + sq(p.y) + sq(p.kt));
    return inertia;
}

inline double axialInertia(const QList<Point> &points)
{
    double inertia = 0;
    for (const Point &p : points)
        inertia += p.kg * sq(p.ka);
    return inertia;
}

} // namespace stackreference
