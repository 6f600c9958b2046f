/*
 * Turns air data, speed and part dimensions into drag coefficients, most of them against a
 * reference area the caller supplies. Reynolds number, transition run and admissible roughness
 * come first. The friction formulas choose between rough, laminar and turbulent flow from them,
 * and the body, fin and lug functions scale that friction by area and add pressure terms. Nothing
 * is kept between calls, so the order of calls is free, but lengths must be in feet and all terms
 * of one sum must share the same reference area. Square fin edges and Mach growth are separate
 * functions, which finSetDrag does not apply.
 */
#include "simulation/DragBuildUp.h"

#include "foundation/NumericHelpers.h"
#include "simulation/LocationDataServer.h"
#include "simulation/StageDragData.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace DragBuildUp {
namespace {

// The Reynolds number of the laminar-to-turbulent transition.
constexpr double kTransitionReynolds = 100000;
// Roughness heights (ft) of finish codes 0 to 2; any other code is unfinished.
constexpr double kFinishRoughnessFt[] = {8.333333333333334e-6, 4.1666666666666665e-5, 8.333333333333333e-5};
constexpr double kUnfinishedRoughnessFt = 6.666666666666666e-4;

// The ring-tail curves over the diameter ratio: the ring's drag P per length ratio and Q.
constexpr double kRingRatio[] = {1.0, 2.93, 4.08, 4.777, 10.0};
// Row i of this table and of kRingBase belongs to row i of kRingRatio, so the three arrays must
// keep the same length and order.
constexpr double kRingPerLength[] = {3.0, 4.717786, 4.95452, 4.586682, 1.0};
constexpr double kRingBase[] = {1.0, 1.146967, 1.709692, 2.933179, 14.0};
constexpr int kRingRows = static_cast<int>(std::size(kRingRatio));

// The thickness factor of a fin's turbulent friction, τ the thickness over the chord.
double thicknessFactor(double tau)
{
    // For τ = 0.1 this gives 1 + 0.2 + 0.006 = 1.206; the fourth-power term matters only for thick
    // sections.
    return 1 + 2 * tau + 60 * tau * tau * tau * tau;
}

} // namespace

bool Air::isUsable() const
{
    // The formulas divide by these values or by products of them. A NaN fails the comparisons too,
    // so it also counts as unusable.
    return densitySlugFt3 > 0 && viscositySlugFtS > 0 && kinematicViscosityFt2S > 0 && speedOfSoundFtS > 0;
}

// Copies the values, so the result does not follow a later computation of the server; call it
// again after each change of height.
Air airOf(const LocationDataServer &server)
{
    Air air;
    air.densitySlugFt3 = server.densityImperial();
    air.viscositySlugFtS = server.dynamicViscosityImperial();
    air.kinematicViscosityFt2S = server.kinematicViscosityImperial();
    air.speedOfSoundFtS = server.speedOfSoundImperial();
    return air;
}

double surfaceRoughness(int finishCode)
{
    // The range is tested before the table is indexed, so a negative or unknown code never reads
    // outside it.
    const bool known = finishCode >= 0 && finishCode < static_cast<int>(std::size(kFinishRoughnessFt));
    return known ? kFinishRoughnessFt[finishCode] : kUnfinishedRoughnessFt;
}

double reynoldsNumberAt(const Air &air, double velocityFtS, double lengthFt)
{
    const double reynolds = air.densitySlugFt3 * velocityFtS * lengthFt / air.viscositySlugFtS;
    // The floor keeps the divisions by Re and √Re, and the logarithm, finite at rest. Written as
    // "> 0", the test also catches a NaN from 0 / 0.
    return reynolds > 0 ? reynolds : 0.001;
}

double lengthForReynoldsNumber(const Air &air, double reynolds, double velocityFtS)
{
    const double momentum = air.densitySlugFt3 * velocityFtS;
    // Infinity lets finSetDrag's comparison with the chords fail by itself, so a fin at rest is
    // never split.
    return momentum > 0 ? air.viscositySlugFtS * reynolds / momentum : std::numeric_limits<double>::infinity();
}

double admissibleRoughness(const Air &air, double velocityFtS)
{
    return velocityFtS > 0 ? 100 * air.kinematicViscosityFt2S / velocityFtS : 1000000;
}

double roughSurfaceFriction(double lengthFt, double roughnessFt)
{
    return lengthFt > 0 && roughnessFt > 0 ? 0.032 * powerOf(roughnessFt / lengthFt, 0.2) : 0;
}

double turbulentFriction(double reynolds)
{
    const double root = 1.5024 * std::log(reynolds) - 5.6;
    return 1 / (root * root);
}

double transitionalFriction(double reynolds)
{
    // The constant 310 joins the curves at transition: at Re 100,000 the turbulent 0.00731 less
    // 0.0031 is 0.00421, and laminarFriction gives 0.00421 as well.
    return turbulentFriction(reynolds) - 310 / reynolds;
}

double laminarFriction(const Air &air, double velocityFtS, double lengthFt)
{
    return 1.33 / std::sqrt(reynoldsNumberAt(air, velocityFtS, lengthFt));
}

double skinFriction(const Air &air, double velocityFtS, double lengthFt, double roughnessFt, double refDiameterFt)
{
    const double reynolds = reynoldsNumberAt(air, velocityFtS, lengthFt);
    // The rough formula does not depend on Reynolds number; the correction added below does, and
    // it applies to both cases.
    const double friction = roughnessFt > admissibleRoughness(air, velocityFtS)
        ? roughSurfaceFriction(lengthFt, roughnessFt)
        : turbulentFriction(reynolds);
    const double slenderness = refDiameterFt > 0 ? lengthFt / refDiameterFt : 0;
    return friction + 0.0016 * slenderness / powerOf(reynolds, 0.4);
}

double finFriction(const Air &air, double velocityFtS, double chordFt, double thicknessFt, double roughnessFt)
{
    // The chord is a divisor below, so this must come before τ is formed.
    if (!(chordFt > 0))
        return 0;
    const double tau = thicknessFt / chordFt;
    if (roughnessFt > admissibleRoughness(air, velocityFtS))
        return 2 * roughSurfaceFriction(chordFt, roughnessFt) * thicknessFactor(tau);
    const double reynolds = reynoldsNumberAt(air, velocityFtS, chordFt);
    // The factor 2 counts both faces. The τ² term is added once and does not shrink with Reynolds
    // number.
    const double laminar = 2 * laminarFriction(air, velocityFtS, chordFt) * (1 + tau) + tau * tau;
    if (reynolds <= kTransitionReynolds)
        return laminar;
    // Beyond this test Re exceeds 100,000, so the transition run is shorter than the chord and
    // both weights are positive. At Re 400,000 it is a quarter of the chord: the result is 3/4
    // turbulent and 1/4 laminar.
    const double transition = lengthForReynoldsNumber(air, kTransitionReynolds, velocityFtS);
    const double turbulent = 2 * transitionalFriction(reynolds) * thicknessFactor(tau);
    return (turbulent * (chordFt - transition) + transition * laminar) / chordFt;
}

double machDragFactor(double mach, bool conicalNose, bool baseTerm)
{
    if (mach <= 0.9)
        return 1;
    // The conical branches nearly meet at Mach 1.05: 1 + 35.5 × 0.0225 = 1.799 against 1.27 + 0.53
    // = 1.80. The others meet at Mach 1.2, near 2.30.
    if (conicalNose) {
        if (mach < 1.05)
            return 1 + 35.5 * (mach - 0.9) * (mach - 0.9);
        // This must precede the exponential return, which would otherwise take the base term above
        // Mach 2 as well.
        if (baseTerm && mach > 2)
            return 2 / (0.391 * mach * mach);
        return 1.27 + 0.53 * std::exp(-5.2 * (mach - 1.05));
    }
    if (mach <= 1.2)
        return 1 + 4.88 * powerOf(mach - 0.9, 1.1);
    if (baseTerm && mach > 2)
        return 2 / (0.25 * mach * mach);
    return 2 + 0.3 * std::exp(-5.75 * (mach - 1.2));
}

double bodyDrag(double skinFrictionCf, double refDiameterFt, double stackLengthFt, double wettedAreaFt2,
                double refAreaFt2, double angleRad)
{
    if (!(stackLengthFt > 0) || !(refAreaFt2 > 0))
        return 0;
    const double ratio = refDiameterFt / stackLengthFt;
    // A diameter of 1/20 of the length gives 1 + 0.0168 + 0.0009, about 1.018. The ratio is
    // checked so that the fractional power gets only a positive base.
    const double formFactor = 1 + (ratio > 0 ? 1.5 * powerOf(ratio, 1.5) : 0) + 7 * ratio * ratio * ratio;
    const double drag = formFactor * skinFrictionCf * 1.02 * wettedAreaFt2 / refAreaFt2;
    if (angleRad == 0)
        return drag;
    // The absolute value makes the term the same for either sign of the angle; at 0.1 rad it adds
    // about 0.0011.
    const double crossFlow = std::fabs(std::sin(angleRad));
    return drag + 1.1 * crossFlow * crossFlow * crossFlow;
}

double baseDrag(double baseDiameterFt, double refDiameterFt, double bodyTerm)
{
    if (!(bodyTerm > 0) || refDiameterFt == 0)
        return 0;
    // With equal diameters and a body term of 0.25 the result is 0.029 / 0.5 = 0.058: a lower body
    // drag gives a higher base drag.
    const double ratio = baseDiameterFt / refDiameterFt;
    return 0.029 * ratio * ratio * ratio / std::sqrt(bodyTerm);
}

double finEdgeDrag(int edgeShape, double thicknessFt, double averageChordFt, double tipChordFt)
{
    // Square edges have a drag of their own, on their frontal area.
    static constexpr double kEdgeCoefficient[] = {0, -0.002, -0.0015};
    if (edgeShape < 0 || edgeShape >= static_cast<int>(std::size(kEdgeCoefficient)) || !(averageChordFt > 0))
        return 0;
    // The coefficients are negative, so shaped edges reduce the fin's drag slightly. A pointed
    // tip, with a tip chord of 0, gets no reduction.
    const double thickness = thicknessFt / averageChordFt;
    const double tip = tipChordFt / averageChordFt;
    return kEdgeCoefficient[edgeShape] * thickness * thickness * tip * tip;
}

double stagnationPressureRatio(double mach)
{
    if (!(mach > 0))
        return 1;
    const double m2 = mach * mach;
    // Below Mach 0.001 the general formula would subtract two nearly equal numbers and lose
    // digits, so the first terms of its series are used.
    if (m2 < 1e-6)
        return 1 + m2 / 4;
    double stagnationOverStatic = std::pow(1 + 0.2 * m2, 3.5);
    // Both formulas give 1.2^3.5 = 1.893 at Mach 1, so the returned ratio passes through 1.276
    // without a jump.
    if (mach > 1) {
        // Rayleigh's pitot formula: the total pressure behind the normal shock.
        stagnationOverStatic = std::pow(1.2 * m2, 3.5) * std::pow(2.4 / (2.8 * m2 - 0.4), 2.5);
    }
    return (stagnationOverStatic - 1) / (0.7 * m2);
}

double bluntEdgeDrag(double mach, double leadingEdgeSweepRad)
{
    const double cosine = std::cos(leadingEdgeSweepRad);
    const double leading = 0.85 * stagnationPressureRatio(mach) * cosine * cosine;
    double trailing = 0.12 + 0.13 * mach * mach;
    // The vacuum limit takes over near Mach 1.7. At Mach 0 it would divide by zero, hence the
    // condition.
    if (mach > 0)
        trailing = std::min(trailing, 1 / (0.7 * mach * mach));
    return leading + trailing;
}

double squareFinEdgesDrag(double mach, const FinCdData &fins, double refAreaFt2)
{
    // finSetDrag gives square edges no edge term, so adding this result to it does not count them
    // twice.
    if (fins.edgeShape != 0 || !(refAreaFt2 > 0))
        return 0;
    const double frontalAreaFt2 = fins.finCount * fins.thicknessFt * fins.semiSpanFt;
    return frontalAreaFt2 * bluntEdgeDrag(mach, fins.leadingEdgeSweepRad) / refAreaFt2;
}

double ellipticalLeadingEdgeSweep(double rootChordFt, double semiSpanFt)
{
    if (!(rootChordFt > 0) || !(semiSpanFt > 0))
        return 0;
    // With u = y / S and k = Cr / 2S the edge's cos² is (1 - u²) / (1 - m u²), m = 1 - k²; its
    // mean over u from 0 to 1 is 1/m - (1 - m)/m × I, I = ∫ du / (1 - m u²).
    const double k = rootChordFt / (2 * semiSpanFt);
    const double m = 1 - k * k;
    // The closed form divides by m, which is 0 when the root chord is twice the semi-span. Near
    // there the series 2/3 + 2m/15 replaces it; at m = 0 the sweep is about 35.3°.
    double meanCos2 = 2.0 / 3 + 2 * m / 15;
    if (std::fabs(m) >= 1e-4) {
        const double root = std::sqrt(std::fabs(m));
        // A negative m, from a root chord longer than twice the semi-span, turns the integral into
        // an arctangent.
        const double integral = m > 0 ? std::atanh(root) / root : std::atan(root) / root;
        meanCos2 = 1 / m - (1 - m) / m * integral;
    }
    // Clamping keeps rounding errors from pushing the square root or the arc cosine out of its
    // domain.
    return std::acos(std::sqrt(std::clamp(meanCos2, 0.0, 1.0)));
}

double finSetDrag(const Air &air, double velocityFtS, const FinCdData &fins, double refAreaFt2)
{
    if (!(refAreaFt2 > 0))
        return 0;
    const double root = fins.rootChordFt;
    const double tip = fins.tipChordFt;
    const double thickness = fins.thicknessFt;
    const double roughness = surfaceRoughness(fins.finish);
    const double transition = lengthForReynoldsNumber(air, kTransitionReynolds, velocityFtS);
    const bool tapered = fins.planformShape == 0 && root != tip;
    // Taking the minimum and maximum also covers a fin whose tip chord is longer than its root
    // chord.
    const bool turnsOnTheFin = std::min(root, tip) <= transition && transition <= std::max(root, tip);
    double friction = finFriction(air, velocityFtS, fins.averageChordFt, thickness, roughness);
    // A rough fin is not split because finFriction uses no transition point for it. Other
    // planforms keep the friction of their mean chord.
    if (tapered && turnsOnTheFin && roughness <= admissibleRoughness(air, velocityFtS)) {
        // The inner strip, whose chords exceed the transition run, and the outer strip.
        const double split = (root - transition) * fins.semiSpanFt / (root - tip);
        // With root 0.5, tip 0.2, transition 0.3 and semi-span 0.3 ft, the split lies 0.2 ft out.
        // The strips have mean chords of 0.4 and 0.25 ft and areas of 0.08 and 0.025 ft², which
        // weight their frictions.
        const double innerChord = (root + transition) / 2;
        const double innerArea = split * innerChord;
        const double outerChord = (transition + tip) / 2;
        const double outerArea = (fins.semiSpanFt - split) * outerChord;
        // A fin without span has no strip area to divide by and keeps the mean-chord friction.
        if (innerArea + outerArea > 0) {
            friction = (finFriction(air, velocityFtS, innerChord, thickness, roughness) * innerArea
                        + finFriction(air, velocityFtS, outerChord, thickness, roughness) * outerArea)
                / (innerArea + outerArea);
        }
    }
    const double edges = finEdgeDrag(fins.edgeShape, thickness, fins.averageChordFt, tip);
    const double planform = fins.finCount * fins.planformReferenceFt2 / refAreaFt2;
    // The cant drag is added as it stands, not scaled by the fin count or planform ratio.
    return (edges + friction) * planform + finCantDrag(fins.cantAngleRad, fins.semiSpanFt, root);
}

double finCantDrag(double cantAngleRad, double semiSpanFt, double rootChordFt)
{
    if (cantAngleRad == 0)
        return 0;
    const double spanRatio = rootChordFt > 0 ? semiSpanFt / rootChordFt : 1;
    // Very short spans get a larger factor: a span ratio of 0.05 gives 2 × 0.75 = 1.5.
    const double factor = spanRatio < 0.1 ? 2 * (1 - 5 * spanRatio) : 1.17;
    double angle = std::fabs(cantAngleRad);
    if (angle > QzanConst::threeHalvesPi)
        angle -= QzanConst::threeHalvesPi;
    else if (angle > QzanConst::pi)
        angle -= QzanConst::pi;
    else if (angle > QzanConst::halfPi)
        angle -= QzanConst::halfPi;
    const double sine = std::fabs(std::sin(angle));
    return angle >= QzanConst::quarterPi ? factor * sine : 2 * factor * sine * sine;
}

double tubeFinDrag(int tubeCount, double tubeLengthFt, double stackLengthFt)
{
    if (!(tubeLengthFt > 0) || !(stackLengthFt > 0))
        return 0;
    const double ratio = tubeLengthFt / stackLengthFt;
    // Six tubes a fifth as long as the stack give 6 × (0.0257 + 0.1016), about 0.76.
    return tubeCount * (0.64142 * ratio * ratio + 0.101637);
}

double ringTailDrag(double diameterRatio, double lengthRatio, int finCount, double semiSpanFt, double rootChordFt,
                    double thicknessFt, int edgeShape, double refAreaFt2)
{
    double perLength = 0;
    double base = 0;
    // At a ratio of 10 or more both values stay 0, so only the fins contribute.
    if (diameterRatio < kRingRatio[kRingRows - 1]) {
        interpolateTable(kRingRatio, kRingPerLength, kRingRows, diameterRatio, &perLength);
        interpolateTable(kRingRatio, kRingBase, kRingRows, diameterRatio, &base);
    }
    const double ring = lengthRatio * perLength + base;
    if (!(refAreaFt2 > 0) || !(rootChordFt > 0))
        return ring;
    // With a thickness of 0.04 of the root chord this is 0.02, or 0.035 for square edges.
    // Airfoiled edges take a flat 0.01 whatever the thickness.
    double edge = 0.5 * thicknessFt / rootChordFt;
    if (edgeShape == 0)
        edge = 0.875 * thicknessFt / rootChordFt;
    else if (edgeShape == 2)
        edge = 0.01;
    return ring + finCount * (semiSpanFt * rootChordFt / refAreaFt2) * edge;
}

double launchLugDrag(const Air &air, double velocityFtS, double lengthFt, double wettedAreaFt2, double frontalAreaFt2,
                     double roughnessFt, double refDiameterFt, double refAreaFt2)
{
    if (!(refAreaFt2 > 0))
        return 0;
    // The Reynolds number uses the lug's own length, while the slenderness correction divides that
    // length by the reference diameter.
    const double friction = skinFriction(air, velocityFtS, lengthFt, roughnessFt, refDiameterFt);
    return (wettedAreaFt2 * friction + 1.2 * frontalAreaFt2) / refAreaFt2;
}

} // namespace DragBuildUp
