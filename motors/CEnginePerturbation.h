#pragma once

#include <QString>

// One motor's perturbation in a perturbed flight, as the landing-point tables store it: the seven
// values in this order joined by "|".
class CEnginePerturbation
{
public:
    // All values 0.
    void clear();
    // Reads the first seven non-empty "|"-separated parts; stops at the first part that is not a
    // number and gives false, keeping the values read before it.
    bool fromText(const QString &text);
    // Numbers in general notation with 6 significant digits.
    QString toText() const;

    int mountSerialNo = 0;
    int ignitionFailure = 0; // not 0: the motor did not ignite
    int cato = 0;            // not 0: the motor failed catastrophically
    double totalImpulseError = 0;   // fraction
    double propellantMassError = 0; // fraction
    double thrustAlignmentError1 = 0; // tilt angle of the thrust line, rad
    double thrustAlignmentError2 = 0; // direction of the tilt, rad
};
