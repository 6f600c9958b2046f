#pragma once

#include "foundation/UnitConversion.h"

// The model stores lengths in mm, masses in g and angles in rad. These convert a stored value to
// the unit asked for, and a value in that unit back to the stored one, unrounded.

inline double fromMm(double mm, int unit)
{
    return convertLength(mm, LengthUnit::Millimeter, unit, -1);
}

inline double toMm(double value, int unit)
{
    return convertLength(value, unit, LengthUnit::Millimeter, -1);
}

inline double fromGram(double g, int unit)
{
    return convertMass(g, MassUnit::Gram, unit, -1);
}

inline double toGram(double value, int unit)
{
    return convertMass(value, unit, MassUnit::Gram, -1);
}

inline double fromRad(double rad, int unit)
{
    return convertAngle(rad, AngleUnit::Radian, unit, -1);
}

inline double toRad(double value, int unit)
{
    return convertAngle(value, unit, AngleUnit::Radian, -1);
}
