// CFinSet: centre of pressure and normal-force slope by the Barrowman equations and the own
// method, and the side-profile area of the cut-out method.

#include "components/CFinSet.h"

#include "foundation/KeywordNames.h"
#include "foundation/NumericHelpers.h"
#include "model/CRocket.h"

#include <cmath>

namespace {

// The fin count whose body interference is halved in the Barrowman equations.
constexpr int kHalvedInterferenceFins = 6;

// Centre of pressure of a fin from its root leading edge (Barrowman), in the unit of the lengths:
// at 0.288 of the root chord for an elliptical planform, else on the mean aerodynamic chord.
double finCentreOfPressure(int32_t shapeCode, double Cr, double Ct, double Xs)
{
    if (shapeCode == FinShape::Elliptical)
        return 0.288 * Cr;
    return Xs / 3 * (Cr + 2 * Ct) / (Cr + Ct) + ((Cr + Ct) - Cr * Ct / (Cr + Ct)) / 6;
}

} // namespace

void CFinSet::barrowmanCP(double &xn, double &cna, int unit)
{
    const double Cr = rootChord(unit);
    const double Ct = tipChord(unit);
    const double S = semiSpan(unit);
    const double d = rocket() ? rocket()->frontDiameter(unit) : 0;
    xn = 0;
    cna = 0;
    if (Cr + Ct > 0 && d > 0 && Cr > 0) {
        const double R = bodyRadius(unit);
        // R / (S + R), 0 for a fin of no span on no body.
        const double interference = S + R > 0 ? R / (S + R) : 0;
        const double K = 1 + (m_finCount == kHalvedInterferenceFins ? interference / 2 : interference);
        const double q = m_shapeCode == FinShape::Elliptical ? std::sqrt(1 + 1.623 * square(S / Cr))
                                                             : std::sqrt(1 + square(2 * midChordLen(unit) / (Cr + Ct)));
        xn = station(unit) + finCentreOfPressure(m_shapeCode, Cr, Ct, sweepDistance(unit));
        cna = 4 * m_finCount * square(S / d) / (1 + q) * K;
    }
    setBarrowmanCNa(cna);
    setBarrowmanXN(convertLength(xn, unit, LengthUnit::Meter, -1));
}

void CFinSet::orvexCP(double &xn, double &cna, double angle, int unit)
{
    xn = 0;
    cna = 0;
    if (m_singleFinArea <= 0 && m_rootChord != 0 && m_semiSpan != 0) {
        setRecalculate(true);
        calculateMass(false);
    }
    if (m_singleFinArea <= 0)
        return;
    const double Cr = rootChord(unit);
    const double Ct = tipChord(unit);
    const double s = effectiveSpan(unit);
    const double d = rocket() ? rocket()->frontDiameter(unit) : 0;
    const double R = rootRadius(unit);
    if (Cr != 0)
        m_taperRatio = Ct / Cr;
    if (s > 0 && d > 0) {
        const double tau = R / (R + s);
        const double K = m_finCount >= kHalvedInterferenceFins ? 1 + R / (2 * (R + s)) : 1 + tau;
        const double k2 = 1.2004 * tau + 0.7809 * tau * tau;
        xn = station(unit)
            + (partType() == PartType::FinSet ? finCentreOfPressure(m_shapeCode, Cr, Ct, sweepDistance(unit))
                                               : quarterChord(unit));
        const double x = m_aspectRatio * midChordLen(unit) / s;
        const double oneFin = 8 * square(s / d) * (K + k2) / (1 + std::sqrt(1 + x * x));
        m_orvexCNaPerFin = oneFin;
        // Each fin weighted by the sine of its angle to the plane of the angle of attack.
        const double step = m_finCount > 0 ? QzanConst::twoPi / m_finCount : 0;
        for (int i = 0; i < m_finCount; ++i) {
            const double finAngle = radialAngle() + i * step;
            cna += std::fabs(std::cos(angle - finAngle - QzanConst::halfPi)) * oneFin;
        }
        const double radialCP = Cr + Ct > 0 ? s / 3 * (Cr + 2 * Ct) / (Cr + Ct) : 0;
        m_orvexRadialXNPerFin = toMm(R + radialCP, unit);
    }
    setOrvexXN(convertLength(xn, unit, LengthUnit::Meter, -1));
    setOrvexCNa(cna);
}

double CFinSet::rootRadius(int unit) const
{
    const CRocketPart *parent = parentPart(true);
    if (!parent || parent->partType() != PartType::ExternalPod)
        return bodyRadius(unit);
    double y = 0;
    double z = 0;
    rocket()->radialOffsetOf(parent, y, z, unit);
    return std::sqrt(y * y + z * z);
}

double CFinSet::orvexRollRadiusPerFin(int unit) const
{
    // A trapezoid of chords Cr to Ct over the span s from the radius R: with η along the span,
    // ∫c dη = s(Cr + Ct)/2, ∫c·η dη = s²(Cr + 2Ct)/6, ∫c·η² dη = s³(Cr + 3Ct)/12.
    const double Cr = rootChord(unit);
    const double Ct = tipChord(unit);
    const double s = effectiveSpan(unit);
    const double R = rootRadius(unit);
    const double area = s * (Cr + Ct) / 2;
    if (area <= 0)
        return 0;
    const double first = s * s * (Cr + 2 * Ct) / 6;
    const double second = s * s * s * (Cr + 3 * Ct) / 12;
    return std::sqrt(R * R + (2 * R * first + second) / area);
}

void CFinSet::lateralArea(double &centroid, double &area, int)
{
    if (m_singleFinArea <= 0 && m_rootChord != 0 && m_semiSpan != 0) {
        setRecalculate(true);
        calculateMass(false);
    }
    area = 2 * m_singleFinArea;
    centroid = area != 0 ? m_singleFinCentroidX : 0;
}
