/*
 * Computes the volume of fins with an airfoil section by adding up thin slices. For trapezoidal
 * and free planforms the caller first builds a section with trapezoidSection; the volume functions
 * then scale it to the local chord and thickness of each spanwise slice through sectionArea.
 * Elliptical fins use their own half-section table and are sliced along the chord instead. The
 * functions keep no changing state, so results depend on the arguments and the constant tables
 * alone.
 */
#include "components/FinAirfoil.h"


#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Upper surface of the trapezoidal fins' section; the lower surface mirrors it.
const QPointF kTrapezoidUpperSurface[] = {
    {0, 0},          {0.003, 0.003},   {0.006, 0.0045}, {0.009, 0.0055}, {0.0125, 0.0065}, {0.025, 0.0085},
    {0.05, 0.0115},  {0.075, 0.014},   {0.1, 0.016},    {0.2, 0.0215},   {0.3, 0.0245},    {0.35, 0.025},
    {0.4, 0.0245},   {0.5, 0.0235},    {0.6, 0.0205},   {0.7, 0.0165},   {0.8, 0.0115},    {1, 0},
};
static_assert(std::size(kTrapezoidUpperSurface) == FinAirfoil::UpperSurfacePoints, "18 upper-surface points");

const QPointF kEllipticalHalfSection[] = {
    {0.003, 0.003},  {0.006, 0.0045},  {0.009, 0.0055}, {0.012, 0.0065},   {0.025, 0.0085},  {0.05, 0.0115},
    {0.075, 0.014},  {0.1, 0.016},     {0.125, 0.0175}, {0.15, 0.019},     {0.175, 0.02025}, {0.2, 0.0215},
    {0.225, 0.0225}, {0.25, 0.0235},   {0.275, 0.024},  {0.3, 0.0245},     {0.325, 0.02475}, {0.35, 0.025},
    {0.375, 0.02485}, {0.4, 0.0247},   {0.425, 0.02435}, {0.45, 0.024},    {0.475, 0.0235},  {0.5, 0.023},
    {0.525, 0.0225}, {0.55, 0.022},    {0.575, 0.02125}, {0.6, 0.0205},    {0.625, 0.01975}, {0.65, 0.019},
    {0.675, 0.018},  {0.7, 0.017},     {0.725, 0.01575}, {0.75, 0.0145},   {0.775, 0.01325}, {0.8, 0.012},
    {0.825, 0.0105}, {0.85, 0.009},    {0.875, 0.0075}, {0.9, 0.006},      {0.925, 0.0045},  {0.95, 0.003},
    {0.975, 0.0015}, {0.98, 0.0012},   {0.985, 0.0009}, {0.99, 0.0003},    {0.995, 0.0001},
};
static_assert(std::size(kEllipticalHalfSection) == 47, "47 half-section points");

// The spanwise slices of a fin's volume.
constexpr int kSlices = 100;
// The tip section of an elliptical fin of tapering thickness, relative to the root section.
constexpr double kEllipticalTipThickness = 0.1;

// The lengths of the intervals where the horizontal line at y lies inside the closed polygon; an
// edge counts from its lower end up to, not including, its upper end.
QVector<double> chordsAt(const QVector<QPointF> &polygon, double y)
{
    QVector<double> crossings;
    const int count = polygon.size();
    for (int i = 0; i < count; ++i) {
        const QPointF &a = polygon[i];
        const QPointF &b = polygon[(i + 1) % count];
        // Leaving out the upper end counts a corner once where the outline passes through it,
        // which keeps the number of crossings even. A horizontal edge meets neither condition, so
        // the division below cannot be by 0.
        if ((a.y() <= y && y < b.y()) || (b.y() <= y && y < a.y()))
            crossings.append(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
    }
    std::sort(crossings.begin(), crossings.end());
    QVector<double> chords;
    // Sorted crossings pair up as entry and exit: 0, 2, 5, 9 give chords of 2 and 4, with the gap
    // from 2 to 5 outside the polygon.
    for (int i = 0; i + 1 < crossings.size(); i += 2)
        chords.append(crossings[i + 1] - crossings[i]);
    return chords;
}

} // namespace

namespace FinAirfoil {

QVector<QPointF> trapezoidSection(double maxThicknessLocation)
{
    QVector<QPointF> section(std::begin(kTrapezoidUpperSurface), std::end(kTrapezoidUpperSurface));
    // Starting at the last point but one avoids repeating the trailing edge. Going down to 0
    // repeats the leading edge and closes the outline: 18 + 17 = 35 points.
    for (int i = UpperSurfacePoints - 2; i >= 0; --i)
        section.append(QPointF(kTrapezoidUpperSurface[i].x(), -kTrapezoidUpperSurface[i].y()));
    // For a location of 0.5, move is 0.15 / 0.35. The thickest point, with |z| equal to maxZ,
    // shifts by 0.35 * move = 0.15 and lands on 0.5. Lower points shift by a smaller share, and
    // both edges stay put because their z is 0.
    const double move = (maxThicknessLocation - TableMaxThicknessLocation) / TableMaxThicknessLocation;
    const double maxZ = TableThickness / 2;
    for (QPointF &point : section)
        point.rx() += point.x() * move * std::fabs(point.y()) / maxZ;
    return section;
}

double sectionArea(const QVector<QPointF> &section, double chord, double thickness)
{
    // Only the thickness scales z: for a thickness of 3 the factor is 60, so the table's peak of
    // 0.025 becomes 1.5, half the thickness.
    const double zScale = thickness / TableThickness;
    double sum = 0;
    for (int k = 0; k + 1 < UpperSurfacePoints && k + 1 < section.size(); ++k) {
        const double x0 = section[k].x() * chord;
        const double z0 = section[k].y() * zScale;
        const double x1 = section[k + 1].x() * chord;
        const double z1 = section[k + 1].y() * zScale;
        // These cross products add up to twice the area under the upper surface, which is the
        // whole symmetric section, so there is no halving. The chord line that closes the shape
        // adds nothing, as z is 0 at both ends. Going from leading to trailing edge makes the sum
        // negative, hence the fabs on return.
        sum += x0 * z1 - x1 * z0;
    }
    return std::fabs(sum);
}

double trapezoidFinVolume(const QVector<QPointF> &section, double rootChord, double tipChord, double rootThickness,
                          double tipThickness, double span)
{
    double volume = 0;
    for (int j = 0; j < kSlices; ++j) {
        // Each slice takes the size at its root-side edge. With chords 100 and 50 the first slice
        // has 100 and the last 50.5.
        const double f = double(j) / kSlices;
        const double chord = rootChord - (rootChord - tipChord) * f;
        const double thickness = rootThickness - (rootThickness - tipThickness) * f;
        volume += sectionArea(section, chord, thickness) * span / kSlices;
    }
    return volume;
}

const QVector<QPointF> &ellipticalHalfSection()
{
    static const QVector<QPointF> section(std::begin(kEllipticalHalfSection), std::end(kEllipticalHalfSection));
    return section;
}

double ellipticalFinVolume(double rootChord, double thickness, double span, bool constThickness)
{
    const QVector<QPointF> &table = ellipticalHalfSection();
    const double zScale = thickness / TableThickness;
    // Averaging root and tip gives a tapering fin (1 + 0.1) / 2 = 0.55 of the volume of one with
    // constant thickness.
    const double tipScale = constThickness ? zScale : zScale * kEllipticalTipThickness;
    double volume = 0;
    for (int i = 0; i + 1 < table.size(); ++i) {
        // The factor is the height of an ellipse over the chord: 1 at x = 0.5, 0.6 at x = 0.1, and
        // falling to 0 towards both ends.
        const double localSpan = span * std::sin(std::acos(2 * table[i].x() - 1));
        const double rootFullThickness = 2 * std::fabs(table[i].y() * zScale);
        const double tipFullThickness = 2 * std::fabs(table[i].y() * tipScale);
        // Each strip reaches to the next table point and uses the thickness and span at its own
        // first point.
        const double width = std::fabs(table[i].x() * rootChord - table[i + 1].x() * rootChord);
        volume += (rootFullThickness + tipFullThickness) / 2 * localSpan * width;
    }
    return volume;
}

double planformFinVolume(const QVector<QPointF> &section, const QVector<QPointF> &polygon, double thickness,
                         double rootChord, bool constThickness)
{
    // Fewer than three points enclose no area, and the early return also keeps the iterators below
    // from being dereferenced for an empty polygon.
    if (polygon.size() < 3)
        return 0;
    const auto [low, high] = std::minmax_element(polygon.begin(), polygon.end(),
                                                 [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    const double bottom = low->y();
    const double height = high->y() - bottom;
    // rootChord becomes a divisor when the thickness is scaled, so a value of 0 or less falls back
    // to constant thickness.
    const bool scaled = !constThickness && rootChord > 0;
    double volume = 0;
    for (int j = 0; j < kSlices; ++j) {
        // A notched outline can give several chords at one height, and each adds its own volume. A
        // chord half as long as rootChord gets half the thickness when scaling applies.
        for (double chord : chordsAt(polygon, bottom + height * j / kSlices)) {
            const double localThickness = scaled ? thickness * chord / rootChord : thickness;
            volume += sectionArea(section, chord, localThickness) * height / kSlices;
        }
    }
    return volume;
}

} // namespace FinAirfoil
