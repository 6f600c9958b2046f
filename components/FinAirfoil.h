#pragma once

#include <QPointF>
#include <QVector>

// The airfoil sections of fins with airfoil edges and the fin volumes built from them. Section
// points are (x, z) as fractions of the chord, for a section 0.05 chords thick; lengths of the
// volume functions are in any one unit.
namespace FinAirfoil {

// Thickness of the tabulated sections as a fraction of the chord.
constexpr double TableThickness = 0.05;
// Where the trapezoidal fins' section is thickest, as a fraction of the chord.
constexpr double TableMaxThicknessLocation = 0.35;
// Points of the upper surface of the trapezoidal fins' section, leading to trailing edge.
constexpr int UpperSurfacePoints = 18;

// The trapezoidal fins' closed section of 35 points (the upper surface from the leading edge to
// the trailing edge, the lower surface back) with its thickest point moved to the location.
QVector<QPointF> trapezoidSection(double maxThicknessLocation);

// The area of a section of trapezoidSection scaled to the chord and thickness: twice the area
// between its upper surface and the chord line.
double sectionArea(const QVector<QPointF> &section, double chord, double thickness);

// A trapezoidal fin in 100 spanwise slices, chord and thickness changing linearly from the root
// to the tip: the sum of the slices' section areas times span / 100.
double trapezoidFinVolume(const QVector<QPointF> &section, double rootChord, double tipChord, double rootThickness,
                          double tipThickness, double span);

// The elliptical fins' half-section of 47 upper-surface points from x 0.003 to 0.995.
const QVector<QPointF> &ellipticalHalfSection();

// An elliptical fin: the root section, and a tip section one tenth as thick unless the thickness
// is constant, averaged and taken over the elliptical span at each point of the chord.
double ellipticalFinVolume(double rootChord, double thickness, double span, bool constThickness);

// A fin of any planform polygon (x along the body, y from the root, the closed polygon of the
// points in order) in 100 spanwise slices from its lowest to its highest point: every chord where
// a slice crosses the polygon contributes the section area of that chord, the thickness scaling
// with the chord over rootChord unless it is constant (or rootChord is not positive).
double planformFinVolume(const QVector<QPointF> &section, const QVector<QPointF> &polygon, double thickness,
                         double rootChord, bool constThickness);

} // namespace FinAirfoil
