/*
 * Builds the airfoil solids of a fin from tables of section rows on a unit chord, 0.05 thick and
 * centred on z = 0. The trapezoidal and elliptical constructions loft an outer section to a root
 * section in table units and let one transform bring x and z to millimetres; y is in millimetres
 * throughout. The free-form construction instead cuts a slab of the outline with planes laid along
 * the section. Each leaves its solid in collector, where the tab either continues the root section
 * or joins as a solid of its own.
 */
#include "view3d/AirfoilSections.h"
#include "view3d/RktWingPipeline.h"

#include <vtkCellArray.h>
#include <vtkClipClosedSurface.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPoints.h>
#include <vtkReverseSense.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

using FinGeometry::Fin;
using FinGeometry::Point3;

namespace {

using Section = std::vector<Point3>;

// These measures belong to the section rows and must change together with them. The half thickness
// also lifts a section from -0.025..0.025 to 0..0.05.
constexpr double kTableThickness = 0.05;
constexpr double kHalfTableThickness = 0.025;
constexpr double kTableThickestX = 0.35;
constexpr double kFullLengthTabTolerance = 0.1;
// The ellipse runs from point 0 at the root trailing edge over the tip at 18 to the root leading
// edge at 36, so further tab corners begin at 37.
constexpr int kAirfoilEllipseRootLeadingEdge = 36;
constexpr int kAirfoilEllipseTip = 18;
constexpr int kEllipseUpperRows = 49;
constexpr double kSlabMargin = 0.01;

Section sectionOf(const std::vector<AirfoilSections::Row> &rows, double y)
{
    Section section;
    for (const AirfoilSections::Row &row : rows)
        section.push_back({row.x, y, row.z});
    return section;
}

// Works on a copy, so the caller can still loft its own section to the lowered one.
Section lowered(Section section, double depth)
{
    for (Point3 &point : section)
        point[1] -= depth;
    return section;
}

// The sections' own collector: the strips and caps of a loft, scaled to the fin afterwards.
class Loft
{
public:
    Loft() : m_append(vtkSmartPointer<vtkAppendPolyData>::New()) {}

    // One quadrilateral per pair of rows: (first i, first i + 1, second i + 1, second i).
    void addStrips(const Section &first, const Section &second)
    {
        // The shorter section sets the number of strips. Writing i + 1 < rows keeps an empty
        // section from underflowing the unsigned count.
        const size_t rows = std::min(first.size(), second.size());
        for (size_t i = 0; i + 1 < rows; ++i)
            m_append->AddInputData(FinGeometry::polygon({first[i], first[i + 1], second[i + 1], second[i]}));
    }
    void addCap(const Section &section) { m_append->AddInputData(FinGeometry::polygon(section)); }

    // The loft scaled to the root chord across x and to the thickness across z.
    vtkSmartPointer<vtkTransformPolyDataFilter> scaled(double rootChord, double thickness)
    {
        // For a thickness of 3 the z factor is 3 / 0.05 = 60, which turns heights 0..0.05 into
        // 0..3 mm. y keeps the factor 1 because the sections already carry it in millimetres.
        auto scale = vtkSmartPointer<vtkTransform>::New();
        scale->Scale(rootChord, 1, std::fabs(thickness / kTableThickness));
        auto filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
        filter->SetTransform(scale);
        filter->SetInputConnection(m_append->GetOutputPort());
        filter->Update();
        return filter;
    }

private:
    vtkSmartPointer<vtkAppendPolyData> m_append;
};

// A tab that runs the whole root within 0.1 mm and starts at the leading edge extends the root section.
bool isFullLengthTab(const Fin &fin, double rootChord)
{
    return fin.hasTab() && fin.tabOffset == 0 && std::fabs(fin.tabLength - rootChord) < kFullLengthTabTolerance;
}

} // namespace

void RktWing::Pipeline::addTrapezoidalAirfoil(const Fin &fin)
{
    Section tip = sectionOf(AirfoilSections::standard(), fin.y(1));
    Section root = sectionOf(AirfoilSections::standard(), fin.y(0));
    // The thickest row moves from 0.35 to the location of the maximum thickness.
    const double shift = (fin.locationOfMaxThickness - kTableThickestX) / kTableThickestX;
    // A row moves in proportion to its height. For a location of 0.5, shift is 0.15 / 0.35 = 0.43
    // and the thickest row goes from 0.35 to 0.5, while rows at z = 0 stay. This must come before
    // the taper and the lift, since w reads the table's own z; tip and root share one table, so
    // one w serves both.
    for (size_t i = 0; i < tip.size(); ++i) {
        const float w = std::fabs(float(tip[i][2]) / float(kHalfTableThickness));
        tip[i][0] += tip[i][0] * shift * w;
        root[i][0] += root[i][0] * shift * w;
    }
    // Both values are in root chords. With a root from 0 to 100 and a tip from 40 to 90, ratio is
    // 0.5 and sweep 0.4, so a tip row at x = 1 becomes 0.9 and is scaled to 90.
    const double rootChord = std::fabs(fin.x(3) - fin.x(0));
    const double ratio = std::fabs(fin.x(1) - fin.x(2)) / rootChord;
    const double sweep = (fin.x(2) - fin.x(3)) / (fin.x(0) - fin.x(3));
    // The taper precedes the lift so that the tip thins evenly about the mid-thickness: a ratio of
    // 0.5 gives 0.0125..0.0375, not 0..0.025.
    for (size_t i = 0; i < tip.size(); ++i) {
        tip[i][0] *= ratio;
        if (!fin.constantThickness)
            tip[i][2] *= ratio;
        tip[i][2] += kHalfTableThickness;
        root[i][2] += kHalfTableThickness;
        tip[i][0] += sweep;
    }
    Loft loft;
    loft.addStrips(tip, root);
    loft.addCap(tip);
    const bool fullLengthTab = isFullLengthTab(fin, rootChord);
    // The cap moves to the tab's lower end here; one left at the root would be a wall inside the
    // solid.
    if (fullLengthTab) {
        const Section extended = lowered(root, fin.tabDepth);
        loft.addStrips(root, extended);
        loft.addCap(extended);
    } else {
        loft.addCap(root);
    }
    sectionScale = loft.scaled(rootChord, fin.t);
    collector->AddInputConnection(sectionScale->GetOutputPort());
    // A tab at offset 0 shares the root leading edge, point 3, as its first corner; otherwise its
    // corners start behind the planform's four points.
    if (fin.hasTab() && !fullLengthTab)
        addTabSlab(fin, fin.tabOffset == 0 ? 3 : 4);
}

void RktWing::Pipeline::addEllipticalAirfoil(const Fin &fin)
{
    const double y0 = fin.y(0), y18 = fin.y(kAirfoilEllipseTip);
    Section edge = sectionOf(AirfoilSections::fineEdge(), y0);
    Section root = sectionOf(AirfoilSections::fineRoot(), y0);
    // One index walks both tables, so their rows must match. A row at x = 0.1 has the cosine -0.8
    // and the sine 0.6 and stands at 60% of the fin's height; x = 0.5 reaches the tip. The clamp
    // keeps acos defined for an x slightly outside 0..1.
    for (size_t i = 0; i < edge.size(); ++i) {
        if (!fin.constantThickness)
            edge[i][2] *= 0.1;
        edge[i][2] += kHalfTableThickness;
        root[i][2] += kHalfTableThickness;
        // The height of the elliptical edge above the chord point.
        edge[i][1] = std::sin(std::acos(std::clamp(2 * (edge[i][0] - 0.5), -1.0, 1.0))) * (y18 - y0) + y0;
    }
    Loft loft;
    loft.addStrips(edge, root);
    // The edge is closed by its upper and its lower half against the mid-thickness.
    Section upperCap = edge, lowerCap = edge;
    for (size_t i = 0; i < edge.size(); ++i) {
        if (int(i) < kEllipseUpperRows)
            lowerCap[i][2] = kHalfTableThickness;
        else
            upperCap[i][2] = kHalfTableThickness;
    }
    loft.addCap(upperCap);
    loft.addCap(lowerCap);
    const double rootChord = std::fabs(fin.x(kAirfoilEllipseRootLeadingEdge) - fin.x(0));
    const bool fullLengthTab = isFullLengthTab(fin, rootChord);
    if (fullLengthTab) {
        const Section extended = lowered(root, fin.tabDepth);
        loft.addStrips(root, extended);
        loft.addCap(extended);
    } else {
        loft.addCap(root);
    }
    sectionScale = loft.scaled(rootChord, fin.t);
    collector->AddInputConnection(sectionScale->GetOutputPort());
    if (fin.hasTab() && !fullLengthTab)
        addTabSlab(fin, fin.tabOffset == 0 ? kAirfoilEllipseRootLeadingEdge : kAirfoilEllipseRootLeadingEdge + 1);
}

void RktWing::Pipeline::addFreeFormAirfoil(const Fin &fin)
{
    const bool hasTab = fin.tabLength > 0 && fin.tabDepth > 0;
    const bool rootTab = hasTab && fin.tabLength == fin.x(0) && fin.tabOffset == 0;
    int count = fin.count();
    // Drops the tab's corners from the outline. A corner that falls on a root end is not repeated
    // there, so a tab over the whole root adds two points, one touching a single end three, and
    // one inside the root four.
    if (hasTab) {
        const float x0 = float(fin.x(0));
        if (fin.tabOffset == 0)
            count = std::fabs(float(fin.tabLength) - x0) < 0.1f ? count - 2 : count - 3;
        else
            count = std::fabs(float(fin.tabLength + fin.tabOffset) - x0) < 0.1f ? count - 3 : count - 4;
    }
    double xMin = fin.x(0), xMax = fin.x(0), yMax = fin.y(0);
    // The prism touches both faces of a slab of thickness t along a line, where the cut would leave
    // slivers and cracks; a slab a little thicker than the prism gives the same solid, closed.
    const double margin = fin.t * kSlabMargin;
    std::vector<Point3> finPoints;
    for (int i = 0; i < count; ++i) {
        xMin = std::min(xMin, fin.x(i));
        xMax = std::max(xMax, fin.x(i));
        yMax = std::max(yMax, fin.y(i));
        finPoints.push_back({fin.x(i), fin.y(i), -margin});
    }
    outline = FinGeometry::polygon(finPoints);
    slab = FinGeometry::extrusion(outline, {0, 0, 1}, fin.t + 2 * margin);

    // Two sections across the fin's x range and thickness, at its top and at its root.
    Section a = sectionOf(AirfoilSections::freeForm(), yMax);
    Section b = sectionOf(AirfoilSections::freeForm(), fin.y(0));
    // The chord spans the whole outline, not just the root, so points overhanging the root still
    // lie within the section.
    const float chord = std::fabs(float(xMin) - float(xMax));
    const float k = std::fabs(float(fin.t) / float(kTableThickness));
    for (Section *section : {&a, &b}) {
        for (Point3 &point : *section) {
            point[2] = (point[2] + kHalfTableThickness) * k;
            point[0] = point[0] * chord + xMin;
        }
    }
    // The faces of the airfoil prism along y, their normals pointing into it.
    auto planes = vtkSmartPointer<vtkPlaneCollection>::New();
    // Two neighbouring rows and the root section give one plane by a cross product. Coinciding
    // rows give a zero vector, which has no direction and is passed over.
    for (size_t j = 0; j + 1 < a.size(); ++j) {
        const double u[3] = {a[j + 1][0] - a[j][0], a[j + 1][1] - a[j][1], a[j + 1][2] - a[j][2]};
        const double v[3] = {b[j + 1][0] - a[j][0], b[j + 1][1] - a[j][1], b[j + 1][2] - a[j][2]};
        double normal[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        if (length == 0)
            continue;
        auto plane = vtkSmartPointer<vtkPlane>::New();
        plane->SetOrigin(a[j][0], (b[j][1] + a[j][1]) / 2, a[j][2]);
        plane->SetNormal(normal[0] / length, normal[1] / length, normal[2] / length);
        planes->AddItem(plane);
    }
    // The clip keeps what lies on the positive side of every plane and closes the cuts, so the
    // order of the rows, which sets the normals' direction, matters.
    auto clip = vtkSmartPointer<vtkClipClosedSurface>::New();
    clip->SetInputConnection(slab->GetOutputPort());
    clip->SetClippingPlanes(planes);
    clip->Update();
    auto clean = vtkSmartPointer<vtkCleanPolyData>::New();
    clean->SetInputConnection(clip->GetOutputPort());
    clean->Update();
    auto reverse = vtkSmartPointer<vtkReverseSense>::New();
    reverse->SetInputConnection(clean->GetOutputPort());
    reverse->Update();
    // Replaces the former collector, while the other two constructions add to the existing one.
    // The tab joins after the reversal, so only the fin's cells are turned.
    collector = vtkSmartPointer<vtkAppendPolyData>::New();
    collector->AddInputConnection(reverse->GetOutputPort());
    collector->Update();

    const double y0 = fin.y(0);
    if (hasTab && !rootTab) {
        const double o = fin.tabOffset, l = fin.tabLength, d = fin.tabDepth;
        outline = FinGeometry::polygon({{o, y0, 0}, {o + l, y0, 0}, {o + l, y0 - d, 0}, {o, y0 - d, 0}});
        slab = FinGeometry::extrusion(outline, {0, 0, 1}, fin.t);
        collector->AddInputConnection(slab->GetOutputPort());
    } else if (rootTab) {
        // Fits the section to the root: with xMin 0, a root of 100 and a chord of 125, f is 0.8
        // and a row at 125 returns to 100.
        const double f = fin.tabLength / chord;
        for (Point3 &point : b)
            point[0] *= f;
        outline = FinGeometry::polygon(b);
        slab = FinGeometry::extrusion(outline, {0, -1, 0}, fin.tabDepth);
        collector->AddInputConnection(slab->GetOutputPort());
    }
}
