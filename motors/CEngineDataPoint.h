#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanElementText.h"
#include "foundation/UnitConversion.h"

class QzanElementSpecTable;

// One point of a motor's curve: time after ignition (s), thrust (N), propellant mass remaining (g)
// and the motor's centre of gravity from its forward end (mm). Written as "eng-data" with four
// attributes.
class CEngineDataPoint : public QzanElementTableOf<CEngineDataPoint>
{
public:
    static const char *const kXmlName; // "eng-data"
    static const QzanElementSpecTable &specTable();

    CEngineDataPoint() = default;
    CEngineDataPoint(double t, double f, double m, double cg);

    // All four values 0.
    void clear();
    // Copies the four values into target, or into a new point when null; returns it.
    CEngineDataPoint *clone(CEngineDataPoint *target = nullptr) const;
    // Each value within 0.000001.
    bool equals(const CEngineDataPoint &other) const;

    double time() const { return m_t; }
    void setTime(double seconds) { m_t = seconds; }
    double thrust(int unit = ForceUnit::Newton) const;
    void setThrust(double value, int unit = ForceUnit::Newton);
    double mass(int unit = MassUnit::Gram) const;
    void setMass(double value, int unit = MassUnit::Gram);
    double cg(int unit = LengthUnit::Millimeter) const;
    void setCG(double value, int unit = LengthUnit::Millimeter);

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    double m_t = 0;
    double m_f = 0;
    double m_m = 0;
    double m_cg = 0;
};
