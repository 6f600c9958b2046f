#pragma once

class FinCdData;
class LocationDataServer;

// The formulas of the component drag build-up, in English units: lengths in feet, areas in square
// feet, velocities in feet per second, roughness heights in feet. Every function is pure; the air
// comes in as an Air.
namespace DragBuildUp {

// The state of the air the formulas read.
struct Air
{
    double densitySlugFt3 = 0;
    double viscositySlugFtS = 0; // dynamic viscosity, slug/(ft·s) = lb·s/ft²
    double kinematicViscosityFt2S = 0;
    double speedOfSoundFtS = 0;

    // Density, both viscosities and the speed of sound all above 0.
    bool isUsable() const;
};

// The air of the location data server's last computation.
Air airOf(const LocationDataServer &server);

// Roughness height of a surface finish: 0 polished, 1 gloss paint, 2 matt, any other code unfinished.
double surfaceRoughness(int finishCode);

// ρ v L / μ; a result not above 0 (no run, no velocity) is taken as 0.001.
double reynoldsNumberAt(const Air &air, double velocityFtS, double lengthFt);
// μ Re / (ρ v): the run over which the Reynolds number reaches Re; infinite at no velocity.
double lengthForReynoldsNumber(const Air &air, double reynolds, double velocityFtS);
// 100 ν / v: the largest roughness that still counts as smooth; 1,000,000 ft at no velocity.
double admissibleRoughness(const Air &air, double velocityFtS);

// Fully rough plate: 0.032 (k / L)^0.2; 0 for a run of no length.
double roughSurfaceFriction(double lengthFt, double roughnessFt);
// Smooth turbulent plate: 1 / (1.5024 ln Re - 5.6)².
double turbulentFriction(double reynolds);
// Turbulent less the laminar part before a transition at Re 100,000: turbulent - 310 / Re.
double transitionalFriction(double reynolds);
// 1.33 / √Re over the run.
double laminarFriction(const Air &air, double velocityFtS, double lengthFt);

// Friction of a run of the body: rough or smooth turbulent by the roughness, plus the
// compressibility-free correction 0.0016 (L / D) / Re^0.4 against the reference diameter D.
double skinFriction(const Air &air, double velocityFtS, double lengthFt, double roughnessFt, double refDiameterFt);
// Both faces of a fin of one chord and thickness: rough, laminar up to Re 100,000, transitional
// behind the transition point. 0 for a chord not above 0.
double finFriction(const Air &air, double velocityFtS, double chordFt, double thicknessFt, double roughnessFt);

// Drag growth over Mach number; 1 up to Mach 0.9. The base term falls off faster above Mach 2.
double machDragFactor(double mach, bool conicalNose, bool baseTerm);

// Friction and form drag of the body against the reference area, from its skin friction Cf, with
// the cross-flow term 1.1 |sin α|³ at an angle of attack. 0 for a body of no length or a
// reference area not above 0.
double bodyDrag(double skinFrictionCf, double refDiameterFt, double stackLengthFt, double wettedAreaFt2,
                double refAreaFt2, double angleRad);
// 0.029 (db / D)³ / √Cb, from the body term Cb; 0 when Cb is not above 0 or D is 0.
double baseDrag(double baseDiameterFt, double refDiameterFt, double bodyTerm);

// Drag of rounded (1) or airfoiled (2) fin edges, per unit of the planform reference:
// C (t / c̄)² (Ct / c̄)²; 0 for square edges (see squareFinEdgesDrag), any other shape or a mean
// chord of 0.
double finEdgeDrag(int edgeShape, double thicknessFt, double averageChordFt, double tipChordFt);
// The stagnation pressure rise over the dynamic pressure, (p0 - p) / q, of air (γ 1.4) at the Mach
// number: isentropic below Mach 1, behind a normal shock above; 1 at rest.
double stagnationPressureRatio(double mach);
// Pressure drag of a blunt fin edge pair per unit of its frontal area: the leading edge
// 0.85 (p0 - p) / q cos²Γ and the trailing edge 0.12 + 0.13 M², the latter no more than a vacuum
// behind the edge, 1 / (0.7 M²).
double bluntEdgeDrag(double mach, double leadingEdgeSweepRad);
// Square-edged fins (edge shape 0) against the reference area: their frontal area N t S with the
// blunt-edge drag; 0 for other edge shapes or a reference area not above 0.
double squareFinEdgesDrag(double mach, const FinCdData &fins, double refAreaFt2);
// The sweep of equal span-mean cos² of an elliptical fin's leading edge; the ellipse spans the root
// chord and reaches the semi-span. 0 for a fin of no span or no chord.
double ellipticalLeadingEdgeSweep(double rootChordFt, double semiSpanFt);
// A fin set against the reference area: the friction of its fins (a tapered fin split where its
// chord equals the run at which the flow turns turbulent) and their rounded or airfoiled edges over
// N planform references, plus the cant drag. Square edges are not in it: see squareFinEdgesDrag.
double finSetDrag(const Air &air, double velocityFtS, const FinCdData &fins, double refAreaFt2);
// Drag of fins canted by the angle (rad), by their span over the root chord; 0 without cant.
double finCantDrag(double cantAngleRad, double semiSpanFt, double rootChordFt);
// Tube fins by their length over the stack's: n (0.64142 r² + 0.101637); 0 for tubes or a stack of
// no length.
double tubeFinDrag(int tubeCount, double tubeLengthFt, double stackLengthFt);
// A ring tail by its diameter over the body's (x) and its length over the stack's (λ): the ring
// λ P(x) + Q(x), nothing above x = 10, the first row's values below x = 1; plus the drag of its N
// fins, linear in N, against the reference area, by their edge shape.
double ringTailDrag(double diameterRatio, double lengthRatio, int finCount, double semiSpanFt, double rootChordFt,
                    double thicknessFt, int edgeShape, double refAreaFt2);
// A launch lug: the friction of its wetted area and the pressure drag 1.2 of its frontal area,
// against the reference area (above 0).
double launchLugDrag(const Air &air, double velocityFtS, double lengthFt, double wettedAreaFt2, double frontalAreaFt2,
                     double roughnessFt, double refDiameterFt, double refAreaFt2);

} // namespace DragBuildUp
