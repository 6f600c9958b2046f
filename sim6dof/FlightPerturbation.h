#pragma once

#include "sim6dof/FlightInputs.h"

#include <QString>

#include <vector>

class QzanRandom;

// The random changes of a perturbed flight: each body's mass properties, coefficients, fin cant,
// motors and recovery devices, then the launch guide and the wind, drawn in a fixed order from one
// generator so that a seed repeats a series. What was drawn is kept for the landing-point records.

// A value spread evenly over [0, 1].
double uniformDraw(QzanRandom &random);
// A standard normal value by Marsaglia's polar method; 0 when no pair of draws falls inside the unit
// circle within a bounded number of tries.
double gaussianDraw(QzanRandom &random);

// What one body's perturbation drew (relative changes are fractions).
struct BodyPerturbation
{
    double massChange = 0;
    double inertiaXXChange = 0; // about the axis
    double inertiaYYChange = 0; // across it, in both transverse axes
    double cgChangeCal = 0;
    double dragChange = 0;
    double normalForceChange = 0;
    double cpChangeCal = 0;
    // Per fin set: serial and cant change (deg), all joined by "|".
    QString finText;
    // Per motor: mount serial, ignition failure, catastrophic failure, impulse change, propellant
    // change, thrust tilt and tilt direction (rad), joined by "|"; the motors joined by "/".
    QString motorText;
    // Per recovery device: part serial, trigger failure, opening failure, all joined by "|".
    QString recoveryText;
};

// What the perturbation of the launch conditions drew.
struct ConditionsPerturbation
{
    double azimuthChangeDeg = 0;
    double elevationChangeDeg = 0;
    // Per wind row: speed change (as flown) and direction change, all joined by "|".
    QString windText;
};

class FlightPerturbation
{
public:
    // Draws from random, which must outlive the perturbation.
    explicit FlightPerturbation(QzanRandom &random);

    // Before a series: room for the thrust curves that perturbed motors fly with, so that no flight
    // allocates one.
    void prepare(const StageBody *bodies, int bodyCount);

    // Changes body k. Its mass change applies to the mass of its own stage, the body's mass less
    // carriedMassKg, the bodies above it that it carries; that stage keeps, whatever the draw, the
    // propellant its motors may burn and the pods it drops, and a share of the rest, so that no body
    // is left without mass once they are gone. A motor that fails to ignite loses its thrust curve;
    // a catastrophic failure replaces the curve by a spike of 250 times the motor's total impulse per
    // second over 2 ms; an impulse change scales the curve. The replacement curves stay valid until
    // the next call for the same body.
    BodyPerturbation perturbBody(int k, StageBody &stage, const LaunchUncertainties &spreads,
                                 double carriedMassKg = 0);
    // Changes the guide's direction and every wind row of a flight's conditions; a wind speed drawn
    // below zero is zero.
    ConditionsPerturbation perturbConditions(LaunchConditions &conditions, const LaunchUncertainties &spreads);

private:
    void perturbFinSets(FlightBody &body, const LaunchUncertainties &spreads, BodyPerturbation &log);
    void perturbMotors(int k, FlightBody &body, const LaunchUncertainties &spreads, BodyPerturbation &log);
    void perturbRecoveryDevices(StageBody &stage, const LaunchUncertainties &spreads, BodyPerturbation &log);
    static void perturbOwnMass(StageBody &stage, double massChange, double carriedMassKg);
    ThrustCurve &replacementCurve(int k, int motor);

    QzanRandom &m_random;
    // One replacement curve per motor slot of every body; filled in place, never shared.
    std::vector<ThrustCurve> m_curves;
};
