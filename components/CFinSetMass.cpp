// CFinSet: mass, centre of gravity, planform area, span and aspect ratio, surfaces and radii of
// gyration of the set.

#include "components/CFinSet.h"

#include "components/FinAirfoil.h"
#include "components/FinPlanGeometry.h"
#include "foundation/KeywordNames.h"
#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/PolygonGeometry.h"
#include "foundation/SolidGeometry.h"

#include <algorithm>
#include <cmath>

using FinPlanGeometry::flatPoints;
using FinPlanGeometry::polygonAreaAndCentroid;

namespace {

constexpr double kMm2PerM2 = 1e6;
constexpr double kMm3PerM3 = 1e9;
constexpr double kMmPerM = 1000;

// Two rounded edges take (1 - π/4) t²/2 each per unit of span from a square-edged fin.
constexpr double kRoundedEdgeLoss = 0.2146;
// 3π, of the centroid distance 4r/(3π) of a semicircle of radius r.
constexpr double kThreePi = 9.4247779607694;

// An open lower and a closed upper limit, as fractions of the chord: 0.1499 itself is refused,
// while 0.15 and 0.5 pass.
constexpr double kLocMaxThickLow = 0.1499;
constexpr double kLocMaxThickHigh = 0.5;
constexpr double kLocMaxThickDefault = 0.25;

// The radius of gyration of a polygon's plane figure about its centroid.
double planGyration(const QVector<QPointF> &points)
{
    // The helper takes the coordinates as one run of doubles but is given the number of points,
    // not of doubles.
    const std::vector<double> flat = flatPoints(points);
    return polygonSectionProperties(flat.data(), points.size());
}

// An elliptical fin of thickness t with rounded edges: the flat core and a semicircular rim swept
// along the half ellipse (Ramanujan's perimeter), all lengths in one unit.
double roundedEllipticalVolume(double rootChord, double span, double t)
{
    const double r = t / 2;
    // The core is the half ellipse drawn in by the rim radius r, so chord 60, span 40 and t 4 give
    // r = 2, a = 28 and b = 38. The clamps keep a fin smaller than its own edge rounding from
    // getting a negative core.
    const double a = std::max(0.0, (rootChord - t) / 2);
    const double b = std::max(0.0, span - r);
    // The rim's volume is its semicircular section times the path of that section's centroid
    // (Pappus), so the half perimeter is taken on the core ellipse widened by c, not on the core
    // or the outer edge.
    const double c = 4 * t * 0.5 / kThreePi;
    const double ar = a + c;
    const double br = b + c;
    const double halfPerimeter = QzanConst::halfPi * (3 * (ar + br) - std::sqrt((3 * ar + br) * (ar + 3 * br)));
    return QzanConst::halfPi * a * b * t + QzanConst::pi * r * r / 2 * halfPerimeter;
}

} // namespace

double CFinSet::sectionMaxThicknessLocation() const
{
    // An out-of-range location is replaced only for the calculation; the stored value stays as
    // entered.
    return m_locMaxThick > kLocMaxThickLow && m_locMaxThick <= kLocMaxThickHigh ? m_locMaxThick
                                                                                : kLocMaxThickDefault;
}

// Emptying the outline along with the figures keeps a fin without chord or span from showing the
// geometry of an earlier calculation.
void CFinSet::clearMassResults()
{
    setCalcMass(0);
    setCalcCG(0);
    for (double *value : {&m_singleFinArea, &m_singleFinCentroidX, &m_singleFinCentroidY, &m_effectiveSpan,
                          &m_aspectRatio, &m_xExtent, &m_xMin, &m_xMax, &m_yMin, &m_yMax})
        *value = 0;
    m_outline.clear();
    m_tabOutline.clear();
    m_rootLeadingEdgeIndex = -1;
}

double CFinSet::measureOutline(QPointF &centroid)
{
    const std::vector<double> flat = flatPoints(m_outline);
    pointsBoundingBox(flat.data(), m_outline.size(), &m_xMin, &m_xMax, &m_yMin, &m_yMax);
    // The y values count from the rocket axis, so the span is the height of the box and not YMax.
    // It includes whatever the root gains by following the body.
    m_effectiveSpan = std::fabs(m_yMax - m_yMin);
    const double areaMm2 = polygonAreaAndCentroid(m_outline, centroid);
    m_singleFinArea = areaMm2;
    // A span of 50 mm over 2500 mm² gives 1; an outline of no area gives 0 instead of a division
    // by zero.
    m_aspectRatio = areaMm2 > 0 ? square(m_effectiveSpan) / areaMm2 : 0;
    updateMidChordLen();
    return areaMm2;
}

bool CFinSet::finishMassCalculation(double areaMm2)
{
    const double areaM2 = areaMm2 / kMm2PerM2;
    setWettedSurface(2 * areaM2);
    // Both faces of all the fins, whereas the wetted surface above counts one fin: 5000 mm² and
    // three fins give 0.01 m² wetted and 0.03 m² painted.
    setPaintedSurface(m_finCount * 2 * areaM2);
    recalculateAttached();
    return CRocketPart::calculateMass(false);
}

double CFinSet::finMaterialMassKg(double volumeMm3, double areaMm2, double lengthMm) const
{
    return materialMassKg(volumeMm3 / kMm3PerM3, areaMm2 / kMm2PerM2, lengthMm / kMmPerM);
}

void CFinSet::storeGyrationRadii(double finKg, double tabKg, double finGyrationMm, double tabGyrationMm,
                                 double tabDistanceMm)
{
    const double totalKg = finKg + tabKg;
    // Squared radii are averaged by mass about the fin's centroid, which is why only the tab
    // carries a distance term. Without mass the radius is 0.
    const double transverseMm2 = totalKg != 0 ? ((square(tabDistanceMm) + square(tabGyrationMm)) * tabKg
                                                 + square(finGyrationMm) * finKg)
            / totalKg
                                              : 0;
    setTransverseGyrationRadius(std::sqrt(std::max(0.0, transverseMm2)) / kMmPerM);
    const bool trapezoid = m_rootChord + m_tipChord > 0;
    setAxialGyrationRadius(trapezoid ? trapezoidPlanGyration(m_rootChord, m_tipChord, m_semiSpan) / kMmPerM : 0);
}

// The two outputs stay 0 except for a trapezoidal airfoil fin. That branch divides by the root
// chord, so callers must make sure it is positive, as calculateMass does.
double CFinSet::finVolume(double areaMm2, double spanMm, double &shiftMm, double &rootSectionMm2) const
{
    const double t = m_thickness;
    shiftMm = 0;
    rootSectionMm2 = 0;
    // For 2500 mm², t = 3 and a span of 50 this is 7500 - 0.2146 × 9 × 50, about 7403 mm³. The
    // clamp catches thick, narrow fins whose edge loss would exceed the plate.
    if (m_tipShapeCode == FinEdge::Rounded && m_shapeCode == FinShape::Trapezoid)
        return std::max(0.0, t * areaMm2 - kRoundedEdgeLoss * t * t * spanMm);
    if (m_tipShapeCode == FinEdge::Rounded && m_shapeCode == FinShape::Elliptical)
        return roundedEllipticalVolume(m_rootChord, spanMm, t);
    if (m_tipShapeCode == FinEdge::Airfoil && m_shapeCode == FinShape::Trapezoid) {
        const QVector<QPointF> section = FinAirfoil::trapezoidSection(sectionMaxThicknessLocation());
        // Without constant thickness the section shrinks with the chord: t = 3 on chords of 50 and
        // 25 leaves 1.5 at the tip.
        const double tipThickness = m_useConstThickness ? t : t * m_tipChord / m_rootChord;
        QVector<QPointF> root = section;
        for (QPointF &point : root)
            point = QPointF(point.x() * m_rootChord, point.y() * t / FinAirfoil::TableThickness);
        QPointF rootCentroid;
        rootSectionMm2 = polygonAreaAndCentroid(root, rootCentroid);
        // Positive when the section's centroid lies ahead of mid-chord; the caller subtracts it to
        // move the CG forward.
        shiftMm = m_rootChord / 2 - rootCentroid.x();
        return FinAirfoil::trapezoidFinVolume(section, m_rootChord, m_tipChord, t, tipThickness, spanMm);
    }
    if (m_tipShapeCode == FinEdge::Airfoil && m_shapeCode == FinShape::Elliptical)
        return FinAirfoil::ellipticalFinVolume(m_rootChord, t, spanMm, m_useConstThickness);
    // Square edges, and any shape or edge code not handled above, count as a flat plate.
    return t * areaMm2;
}

void CFinSet::computeMassAndCG(const QPointF &centroid, double areaMm2, bool alsoInertia)
{
    double shiftMm = 0;
    double rootSectionMm2 = 0;
    const double volumeMm3 = finVolume(areaMm2, m_effectiveSpan, shiftMm, rootSectionMm2);
    const double finKg = finMaterialMassKg(volumeMm3, areaMm2, m_rootChord);
    const double finsKg = m_finCount * finKg;
    const bool airfoilPlanform = m_tipShapeCode == FinEdge::Airfoil
        && (m_shapeCode == FinShape::Trapezoid || m_shapeCode == FinShape::Elliptical);
    QPointF fin = centroid;
    if (airfoilPlanform)
        fin.rx() -= shiftMm;

    double tabKg = 0;
    double tabGyrationMm = 0;
    double tabDistanceMm = 0;
    QPointF set = fin;
    bool massless = false;
    if (hasTab() && m_tabOutline.size() >= 3) {
        QPointF tab;
        const double tabAreaMm2 = polygonAreaAndCentroid(m_tabOutline, tab);
        // A tab along the whole root of an airfoil fin has the root's section.
        const bool rootSectionTab = m_tabLength == m_rootChord && m_tabOffset == 0 && airfoilPlanform;
        // The root section is an area across the span, so it is multiplied by the depth; the tab's
        // own polygon is a side view and takes the thickness.
        const double tabVolumeMm3 = rootSectionTab ? rootSectionMm2 * m_tabDepth : tabAreaMm2 * m_thickness;
        tabKg = finMaterialMassKg(tabVolumeMm3, tabAreaMm2, m_tabLength);
        const double tabsKg = m_finCount * tabKg;
        const double totalKg = finsKg + tabsKg;
        // A material without density would otherwise divide by zero below; the CG then becomes 0.
        massless = !(totalKg > 0);
        set = massless ? QPointF(0, 0) : (fin * finsKg + tab * tabsKg) / totalKg;
        tabGyrationMm = planGyration(m_tabOutline);
        const QPointF shiftedTab = rootSectionTab ? tab - QPointF(shiftMm, 0) : tab;
        tabDistanceMm = pointDistance(fin.x(), fin.y(), shiftedTab.x(), shiftedTab.y());
        setCalcMass(totalKg, MassUnit::Kilogram);
    } else {
        setCalcMass(finsKg, MassUnit::Kilogram);
    }
    const double pivot = m_cantPivotPoint;
    // Canting turns the fin about its pivot, which shortens axial distances from it by the cosine:
    // pivot 20, centroid 50 and a cant of 60 degrees give 35. The absolute value makes either
    // direction of cant count alike.
    const double xCG = massless ? 0 : pivot + std::fabs(std::cos(m_cantAngle)) * (set.x() - pivot);
    // From here the stored centroid is the set's CG, tab and cant included, and no longer the
    // planform centroid; lateralArea hands out this value.
    m_singleFinCentroidX = xCG;
    m_singleFinCentroidY = set.y();
    setCalcCG(xCG);
    if (alsoInertia)
        storeGyrationRadii(finKg, tabKg, planGyration(m_outline), tabGyrationMm, tabDistanceMm);
}

bool CFinSet::calculateMass(bool alsoInertia)
{
    // With nothing to recalculate the stored geometry and radii stay, even when inertia is asked
    // for.
    if (!recalculate())
        return CRocketPart::calculateMass(false);
    clearMassResults();
    double areaMm2 = 0;
    if (m_rootChord > 0 && m_semiSpan > 0) {
        // The order matters: the outline must exist before it is measured, and the mass step reads
        // the effective span that measuring stores.
        buildOutline();
        QPointF centroid;
        areaMm2 = measureOutline(centroid);
        if (m_thickness > 0)
            computeMassAndCG(centroid, areaMm2, alsoInertia);
    }
    // Run even for a fin without area, so that its surfaces become 0 and the attached parts are
    // still recalculated.
    return finishMassCalculation(areaMm2);
}
