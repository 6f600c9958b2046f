/*
 * Holds one sample of a motor's curve as four numbers and exposes them in two ways. The element
 * table, through ownMember, reaches them by index for generic work such as comparison, while the
 * accessors convert between a caller's unit and the stored newtons, grams and millimetres.
 */
#include "motors/CEngineDataPoint.h"

#include "foundation/QzanElementSpecTable.h"

namespace {

// The row order is the index order that ownMember switches on, so a row moved or inserted here
// needs the same change there.
const QzanElementSpec kDataPointElements[] = {
    {"t", QzanElementKind::Attribute, QzanValueType::Number},
    {"f", QzanElementKind::Attribute, QzanValueType::Force},
    {"m", QzanElementKind::Attribute, QzanValueType::Mass},
    {"cg", QzanElementKind::Attribute, QzanValueType::Length},
};

} // namespace

const char *const CEngineDataPoint::kXmlName = "eng-data";

const QzanElementSpecTable &CEngineDataPoint::specTable()
{
    static const QzanElementSpecTable table(kDataPointElements);
    return table;
}

CEngineDataPoint::CEngineDataPoint(double t, double f, double m, double cg) : m_t(t), m_f(f), m_m(m), m_cg(cg)
{
}

QzanElementMember CEngineDataPoint::ownMember(int index) const
{
    // The const is cast away so that this const method can hand out pointers through which the
    // members can also be written.
    auto *self = const_cast<CEngineDataPoint *>(this);
    switch (index) {
    case 0:
        return &self->m_t;
    case 1:
        return &self->m_f;
    case 2:
        return &self->m_m;
    case 3:
        return &self->m_cg;
    default:
        return {};
    }
}

void CEngineDataPoint::clear()
{
    *this = CEngineDataPoint();
}

CEngineDataPoint *CEngineDataPoint::clone(CEngineDataPoint *target) const
{
    // A point created here belongs to the caller.
    if (!target)
        target = new CEngineDataPoint;
    *target = *this;
    return target;
}

bool CEngineDataPoint::equals(const CEngineDataPoint &other) const
{
    return ownElementsEqual(other);
}

double CEngineDataPoint::thrust(int unit) const
{
    return convertForce(m_f, ForceUnit::Newton, unit, -1);
}

void CEngineDataPoint::setThrust(double value, int unit)
{
    m_f = convertForce(value, unit, ForceUnit::Newton, -1);
}

double CEngineDataPoint::mass(int unit) const
{
    return convertMass(m_m, MassUnit::Gram, unit, -1);
}

void CEngineDataPoint::setMass(double value, int unit)
{
    m_m = convertMass(value, unit, MassUnit::Gram, -1);
}

double CEngineDataPoint::cg(int unit) const
{
    return convertLength(m_cg, LengthUnit::Millimeter, unit, -1);
}

void CEngineDataPoint::setCG(double value, int unit)
{
    m_cg = convertLength(value, unit, LengthUnit::Millimeter, -1);
}
