/*
 * Builds the surface of a fin as a chain of VTK filters and ends it in an actor or an STL file. An
 * outline in the x-y plane is extruded along z to the thickness, edge and tab pieces are appended,
 * and the joined surface is cleaned, cut into triangles and turned by the cant. Every build
 * replaces the contents of the one Pipeline object, from which the accessors read. A texture may
 * come long after the build; it is then put into the chain between the triangles and the cant,
 * provided that the build it was asked for still stands.
 */
#include "view3d/RktWingPipeline.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/CRender3DOptions.h"
#include "model/CRocketPart.h"
#include "view3d/PartTexture.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktPartActor.h"
#include "view3d/View3DLog.h"

#include <QImage>

#include <vtkCellArray.h>
#include <vtkClipClosedSurface.h>
#include <vtkEllipseArcSource.h>
#include <vtkLineSource.h>
#include <vtkMassProperties.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPoints.h>
#include <vtkPolyDataNormals.h>
#include <vtkProperty.h>
#include <vtkReverseSense.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>

#include <cmath>

using FinGeometry::Fin;
using FinGeometry::Point3;

namespace {

const double kPi = std::acos(-1.0);
// The count and the step belong together: 30 points of 12 degrees make 360, a full circle without
// a repeated end point.
constexpr int kEdgeCirclePoints = 30;
constexpr double kEdgeCircleStepDegrees = 12;
constexpr int kEdgeTubeSides = 50;
constexpr int kEdgeArcResolution = 80;
// An elliptical outline has points 0 to 36 along its curve, so 18 is the middle one, at the tip,
// and 36 the far end of the root. The construction reads these indices directly.
constexpr int kEllipseTip = 18;
constexpr int kEllipseRootLeadingEdge = 36;
constexpr int kEllipsePoints = 37;

// Outline points the tab adds after the root leading edge: its four corners, of which the first
// coincides with the root leading edge (and was removed as a repeated point) at offset 0.
int tabPointCount(const Fin &fin)
{
    if (!fin.hasTab())
        return 0;
    return fin.tabOffset == 0 ? 3 : 4;
}

// The points of a free-form outline that belong to the fin proper, the tab left out.
int freeFormFinPointCount(const Fin &fin)
{
    // The count drops by the corners the tab adds. Corners that coincide with fin points were not
    // added, which makes the drop smaller.
    const int n = fin.count();
    if (!(fin.tabLength > 0 && fin.tabDepth > 0))
        return n;
    // Point 0 is the trailing end of the root, and a tab that reaches it within 0.1 shares that
    // corner. With x0 = 50, a tab at offset 0 takes 2 points off when it is 50 long and 3 when it
    // is 30 long; at offset 10 it takes off 3 when it is 40 long, else 4.
    const float x0 = float(fin.x(0));
    if (fin.tabOffset == 0)
        return std::fabs(float(fin.tabLength) - x0) < 0.1f ? n - 2 : n - 3;
    return std::fabs(float(fin.tabLength + fin.tabOffset) - x0) < 0.1f ? n - 3 : n - 4;
}

// Whether the outline holds every point the construction reads.
bool hasEnoughPoints(const Fin &fin, int profile, int planform)
{
    // Trapezoidal and elliptical edges and their tabs are read by fixed index, so a shorter
    // outline would be read past its end. A trapezoid needs 4 points, 7 with a tab at offset 0 and
    // 8 with a tab elsewhere; an ellipse needs 37, 40 or 41.
    const int tabPoints = tabPointCount(fin);
    switch (profile) {
    case RktWing::Rounded:
        if (planform == RktWing::FreeForm)
            return fin.count() >= 3;
        return fin.count() >= (planform == RktWing::Elliptical ? kEllipsePoints : 4) + tabPoints;
    case RktWing::Airfoil:
        if (planform == RktWing::FreeForm)
            return freeFormFinPointCount(fin) >= 3;
        return fin.count() >= (planform == RktWing::Elliptical ? kEllipsePoints : 4) + tabPoints;
    default:
        return fin.count() >= 3;
    }
}

Point3 unitVector(double x, double y, double &length)
{
    length = std::hypot(x, y);
    // A zero length gives a zero vector instead of a division by zero; the extrusion along it then
    // has no extent.
    return length > 0 ? Point3{x / length, y / length, 0} : Point3{0, 0, 0};
}

// A circle section of radius r about the centre in the x-z plane at height y: 30 points, 12° apart.
std::vector<Point3> edgeCircle(double cx, double y, double cz, double r, double sign)
{
    std::vector<Point3> points;
    for (int k = 1; k <= kEdgeCirclePoints; ++k) {
        const double a = k * kEdgeCircleStepDegrees * kPi / 180;
        // A sign of -1 starts the circle on the opposite side but keeps its sense of rotation, so
        // it does not turn the faces round.
        points.push_back({cx + sign * r * std::cos(a), y, cz + sign * r * std::sin(a)});
    }
    return points;
}

// Flips the point order of the cells, which is the filter's default, and leaves normals alone. It
// serves pieces whose faces wind against those of the others before they are joined.
vtkSmartPointer<vtkReverseSense> reversed(vtkAlgorithmOutput *input)
{
    auto reverse = vtkSmartPointer<vtkReverseSense>::New();
    reverse->SetInputConnection(input);
    reverse->Update();
    return reverse;
}

QString partName(const RktPartActor *owner)
{
    return owner && owner->part() ? owner->part()->name() : QString();
}

// The warning of a texture that is not read, naming its file, the fins' part and why.
void warnOfTexture(const QString &path, const RktPartActor *owner, const QString &reason)
{
    qCWarning(lcView3d).noquote() << QStringLiteral("The texture image %1 of %2 cannot be read (%3); the fins are shown without it.")
                                         .arg(path, partName(owner), reason);
}

} // namespace

namespace FinGeometry {

vtkSmartPointer<vtkPolyData> polygon(const std::vector<Point3> &points)
{
    // A corner repeated by the next one (or the last by the first) would spoil the triangulation.
    std::vector<Point3> corners;
    // Only neighbouring repeats are dropped, here and at the closing end below: A, A, B, C, A
    // becomes A, B, C.
    for (const Point3 &point : points) {
        if (corners.empty() || point != corners.back())
            corners.push_back(point);
    }
    while (corners.size() > 1 && corners.back() == corners.front())
        corners.pop_back();
    auto data = vtkSmartPointer<vtkPolyData>::New();
    // A section shrunk to a point or a line (a tip of chord 0) encloses nothing.
    if (corners.size() < 3)
        return data;
    auto vtkPointSet = vtkSmartPointer<vtkPoints>::New();
    vtkPointSet->Allocate(static_cast<vtkIdType>(corners.size()), 1000);
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    // The cell is announced with its number of corners, so exactly that many points must be
    // inserted after it.
    cells->InsertNextCell(static_cast<int>(corners.size()));
    for (const Point3 &point : corners)
        cells->InsertCellPoint(vtkPointSet->InsertNextPoint(point.data()));
    data->SetPoints(vtkPointSet);
    data->SetPolys(cells);
    return data;
}

// Sweeps the input from its place to scale times direction and closes both ends. Callers give
// either a unit direction and a length, or +z and the thickness. The filter is run at once, so its
// output is ready to be joined.
vtkSmartPointer<vtkLinearExtrusionFilter> extrusion(vtkPolyData *input, const Point3 &direction, double scale)
{
    auto extrude = vtkSmartPointer<vtkLinearExtrusionFilter>::New();
    extrude->SetInputData(input);
    extrude->SetExtrusionTypeToVectorExtrusion();
    extrude->SetVector(direction[0], direction[1], direction[2]);
    extrude->SetScaleFactor(scale);
    extrude->CappingOn();
    extrude->Update();
    return extrude;
}

} // namespace FinGeometry

// Takes four consecutive outline points as the tab's corners. At tab offset 0 the root leading
// edge is itself the first corner, so callers then start one index earlier. The outline must reach
// firstCorner + 3, which hasEnoughPoints has checked for rounded profiles.
void RktWing::Pipeline::addTabSlab(const Fin &fin, int firstCorner)
{
    std::vector<Point3> corners;
    for (int i = firstCorner; i < firstCorner + 4; ++i)
        corners.push_back({fin.x(i), fin.y(i), 0});
    collector->AddInputConnection(FinGeometry::extrusion(FinGeometry::polygon(corners), {0, 0, 1}, fin.t)->GetOutputPort());
}

RktWing::RktWing() : m_pipeline(std::make_unique<Pipeline>())
{
}

RktWing::~RktWing() = default;

void RktWing::buildFlat(const QVector<QPointF> &points, double depth, const QVector<int> &triangles,
                        const CRender3DOptions &options)
{
    *m_pipeline = Pipeline();
    // Resetting the contents also drops the lifetime token, so textures still on their way for an
    // earlier build are ignored. The Pipeline object itself stays at its address, which their
    // callbacks rely on.
    Pipeline &p = *m_pipeline;
    auto vtkPointSet = vtkSmartPointer<vtkPoints>::New();
    vtkPointSet->SetDataTypeToFloat();
    vtkPointSet->Allocate(points.size(), 1000);
    for (const QPointF &point : points)
        vtkPointSet->InsertNextPoint(point.x(), point.y(), 0);
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    // The indices are read in threes and a remainder is left out: 7 indices give 2 triangles.
    for (int i = 0; i + 2 < triangles.size(); i += 3) {
        const vtkIdType ids[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        cells->InsertNextCell(3, ids);
    }
    p.outline = vtkSmartPointer<vtkPolyData>::New();
    p.outline->SetPoints(vtkPointSet);
    p.outline->SetPolys(cells);
    p.slab = FinGeometry::extrusion(p.outline, {0, 0, 1}, depth);
    p.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    p.mapper->SetInputConnection(p.slab->GetOutputPort());
    // The LOD actor is held under both names, so lodActor() is null when a plain actor was made.
    if (options.useLODActors) {
        p.lodActor = vtkSmartPointer<vtkLODActor>::New();
        p.actor = p.lodActor;
    } else {
        p.actor = vtkSmartPointer<vtkActor>::New();
    }
    p.actor->SetMapper(p.mapper);
}

// Returns false when the outline has fewer than three points or the STL file is not written. An
// outline too short for its profile is not a failure: it is built square. The earlier pipeline is
// gone in each case.
bool RktWing::buildMesh(const RktPartActor *owner, const QVector<QPointF> &outline, double thickness, int profile,
                        int planform, double cantRotation, double cantPivot, double tabLength, double tabDepth,
                        double tabOffset, bool constantThickness, double locationOfMaxThickness,
                        const CRender3DOptions &options)
{
    *m_pipeline = Pipeline();
    Pipeline &p = *m_pipeline;
    Fin fin;
    for (const QPointF &point : outline)
        fin.points.push_back({point.x(), point.y()});
    fin.t = thickness;
    fin.tabLength = tabLength;
    fin.tabDepth = tabDepth;
    fin.tabOffset = tabOffset;
    fin.constantThickness = constantThickness;
    fin.locationOfMaxThickness = locationOfMaxThickness;

    // A trapezoid with tip chord 0 has three corners: its two tip corners coincide.
    if (planform == Trapezoidal && fin.count() - tabPointCount(fin) == 3)
        fin.points.insert(fin.points.begin() + 1, fin.points[1]);
    if (profile != Rounded && profile != Airfoil)
        profile = Square;
    if (fin.count() < 3) {
        qCWarning(lcView3d).noquote() << QStringLiteral("The fins of %1 have no outline; they are not shown.").arg(partName(owner));
        return false;
    }
    if (!hasEnoughPoints(fin, profile, planform)) {
        qCWarning(lcView3d).noquote()
            << QStringLiteral("The outline of the fins of %1 is too short for their edges; they are shown square.")
                   .arg(partName(owner));
        profile = Square;
    }
    // Counted only now, because a trapezoid with tip chord 0 has had its tip corner doubled above;
    // the fixed indices below need that fourth point.
    const int n = fin.count();
    const double t = fin.t;

    // Stage 1: the outline polygon and its slab; rounded edges stop the slab half a thickness short.
    std::vector<Point3> slabPoints;
    for (int i = 0; i < n; ++i)
        slabPoints.push_back({fin.x(i), fin.y(i), 0});
    if (profile == Rounded && planform != FreeForm) {
        slabPoints[0][0] -= t / 2;
        slabPoints[1][0] -= t / 2;
        slabPoints[2][0] += t / 2;
        slabPoints[3][0] += t / 2;
        // On a tip narrower than the thickness the two insets would cross: with x of 40 and 38 and
        // t = 3 they give 38.5 and 39.5. Both corners go to the middle, 39, and polygon() then
        // drops the repeated one.
        if (planform == Trapezoidal && fin.x(1) - fin.x(2) < t)
            slabPoints[1][0] = slabPoints[2][0] = (fin.x(1) + fin.x(2)) / 2;
    }
    // These are copies taken after the inset, so the rounded edges are centred on the slab's
    // shortened sides, and they remain when the tab points are cut off.
    const Point3 A = slabPoints[0], B = slabPoints[1], C = slabPoints[2];
    // The remainder keeps the index inside an outline of three points, where it gives point 0.
    const Point3 D = n >= kEllipsePoints ? slabPoints[kEllipseRootLeadingEdge] : slabPoints[3 % n];
    // Rounded edges add the tab as a slab of its own, so the planform's slab leaves it out.
    if (profile == Rounded && planform == Trapezoidal)
        slabPoints.resize(4);
    p.outline = FinGeometry::polygon(slabPoints);
    // The outline carries no normals, so the filter sweeps along its default vector, +z. It is not
    // run yet, because a rounded elliptical fin still exchanges its input below.
    p.slab = vtkSmartPointer<vtkLinearExtrusionFilter>::New();
    p.slab->SetInputData(p.outline);
    p.slab->SetScaleFactor(t);
    p.slab->CappingOn();
    p.collector = vtkSmartPointer<vtkAppendPolyData>::New();
    // Trapezoidal and elliptical airfoils leave the flat slab out and rest on what their own
    // methods add; a free-form airfoil keeps it.
    if (!(profile == Airfoil && planform != FreeForm))
        p.collector->AddInputConnection(p.slab->GetOutputPort());

    // Stage 2: the edges.
    if (profile == Rounded && planform == Trapezoidal) {
        double leLength = 0, teLength = 0;
        const Point3 leDirection = unitVector(C[0] - D[0], C[1] - D[1], leLength);
        const Point3 teDirection = unitVector(-(B[0] - A[0]), -(B[1] - A[1]), teLength);
        // Centre height and radius are both t / 2, so the cylinder fills z from 0 to t, flush with
        // the slab. With the leading edge at x = 0 and t = 4, the slab starts at 2 and the
        // cylinder reaches back to 0.
        auto leadingEdge = FinGeometry::extrusion(FinGeometry::polygon(edgeCircle(D[0], D[1], t / 2, t / 2, -1)),
                                                  leDirection, leLength);
        // This edge is swept from root to tip, the trailing one from tip to root. Their faces
        // therefore wind in opposite ways, and one of them has to be reversed.
        p.collector->AddInputConnection(reversed(leadingEdge->GetOutputPort())->GetOutputPort());
        p.collector->Update();
        auto trailingEdge = FinGeometry::extrusion(FinGeometry::polygon(edgeCircle(B[0], C[1], t / 2, t / 2, 1)),
                                                   teDirection, teLength);
        p.collector->AddInputConnection(trailingEdge->GetOutputPort());
        if (fin.hasTab())
            p.addTabSlab(fin, fin.tabOffset == 0 ? 3 : 4);
    } else if (profile == Rounded && planform == Elliptical) {
        const double x36 = fin.x(kEllipseRootLeadingEdge);
        const double y0 = fin.y(0), y18 = fin.y(kEllipseTip);
        // A[0] already lies t / 2 inside the root. For a root from 0 to 100 and t = 4, A[0] is 98,
        // the half chord 48 and the centre 50: the arc runs from 2 to 98 and the tube of radius 2
        // around it reaches 0 and 100.
        const double halfChord = (A[0] - t / 2 - x36) / 2;
        const double centreX = (A[0] + x36 + t / 2) / 2;
        auto arc = vtkSmartPointer<vtkEllipseArcSource>::New();
        arc->SetCenter(centreX, y0, t / 2);
        arc->SetNormal(0, 0, 1);
        arc->SetMajorRadiusVector(halfChord, 0, 0);
        // The ratio gives the arc's height over its half chord. The height is t / 2 short, so that
        // the tube's outside ends at the tip: a fin 60 high with t = 4 has an arc 58 high.
        arc->SetRatio((y18 - t / 2 - y0) / halfChord);
        arc->SetStartAngle(0);
        arc->SetSegmentAngle(180);
        arc->SetResolution(kEdgeArcResolution);
        auto tube = vtkSmartPointer<vtkTubeFilter>::New();
        tube->SetInputConnection(arc->GetOutputPort());
        tube->SetRadius(t / 2);
        tube->SetNumberOfSides(kEdgeTubeSides);
        tube->CappingOn();
        tube->Update();
        p.collector->AddInputConnection(tube->GetOutputPort());
        // The slab gets the same half ellipse as the tube's centre line, in 61 points 3 degrees
        // apart, so its rim ends inside the tube. It replaces the outline of stage 1, tab points
        // included, which is why the tab follows as a slab of its own.
        std::vector<Point3> inset;
        for (int k = 0; k <= 60; ++k) {
            const double theta = k * kPi / 60;
            inset.push_back({halfChord * std::cos(theta) + centreX, (y18 - t / 2 - y0) * std::sin(theta) + y0, 0});
        }
        p.outline = FinGeometry::polygon(inset);
        p.slab->SetInputData(p.outline);
        if (fin.hasTab())
            p.addTabSlab(fin, fin.tabOffset == 0 ? kEllipseRootLeadingEdge : kEllipsePoints);
    } else if (profile == Rounded && planform == FreeForm) {
        auto path = vtkSmartPointer<vtkPoints>::New();
        // With point 1 above the root, this extra point lies below it, as does the one added at
        // the end of a fin without a tab. The tube thus runs on past the root, where the plane
        // cuts it.
        path->InsertNextPoint(-fin.x(1), -fin.y(1), t / 2);
        for (int i = 0; i < n; ++i)
            path->InsertNextPoint(fin.x(i), fin.y(i), t / 2);
        if (!fin.hasTab())
            path->InsertNextPoint(fin.x(1), -fin.y(1), t / 2);
        auto line = vtkSmartPointer<vtkLineSource>::New();
        line->SetPoints(path);
        auto tube = vtkSmartPointer<vtkTubeFilter>::New();
        tube->SetInputConnection(line->GetOutputPort());
        tube->SetRadius(t / 2);
        tube->SetNumberOfSides(kEdgeTubeSides);
        tube->CappingOn();
        tube->Update();
        auto root = vtkSmartPointer<vtkPlane>::New();
        root->SetOrigin((fin.x(n - 1) + fin.x(0)) / 2, (fin.y(n - 1) + fin.y(0)) / 2, 0);
        // The side the normal points to is kept, so what lies below the root's height is cut away;
        // the filter closes the cut.
        root->SetNormal(0, 1, 0);
        auto planes = vtkSmartPointer<vtkPlaneCollection>::New();
        planes->AddItem(root);
        auto clip = vtkSmartPointer<vtkClipClosedSurface>::New();
        clip->SetInputConnection(tube->GetOutputPort());
        clip->SetClippingPlanes(planes);
        clip->Update();
        p.collector->AddInputConnection(reversed(clip->GetOutputPort())->GetOutputPort());
    } else if (profile == Airfoil) {
        if (planform == Trapezoidal)
            p.addTrapezoidalAirfoil(fin);
        else if (planform == Elliptical)
            p.addEllipticalAirfoil(fin);
        else
            p.addFreeFormAirfoil(fin);
    }

    // Stage 3: one outward-facing, cleaned surface, turned by the cant about x = pivot.
    p.collector->Update();
    auto outward = vtkSmartPointer<vtkReverseSense>::New();
    outward->SetInputConnection(p.collector->GetOutputPort());
    outward->ReverseCellsOn();
    outward->ReverseNormalsOn();
    // Joins points that coincide where the appended pieces meet, so later filters see shared
    // points.
    p.clean = vtkSmartPointer<vtkCleanPolyData>::New();
    p.clean->SetInputConnection(outward->GetOutputPort());
    p.clean->Update();
    QString texturePath;
    const CRocketPart *part = owner ? owner->part() : nullptr;
    const bool textured = part && part->findTextureFile(texturePath);
    auto cantTurn = vtkSmartPointer<vtkTransform>::New();
    // The transforms act on a point in reverse order: it moves to the pivot's origin, turns about
    // y and moves back. The pivot line stays in place; with a rotation of 90, a point 10 beyond
    // the pivot in x at z = t / 2 ends at the pivot's x and z = t / 2 - 10.
    cantTurn->Translate(cantPivot, fin.y(n - 1), t / 2);
    cantTurn->RotateY(cantRotation);
    cantTurn->Translate(-cantPivot, -fin.y(n - 1), -t / 2);
    p.cant = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    p.cant->SetTransform(cantTurn);
    p.triangles = vtkSmartPointer<vtkTriangleFilter>::New();

    // Stage 4: the STL file, or the actor.
    if (owner && owner->isStlMode()) {
        // The STL mesh is taken ahead of the cant filter, so it is written without the turn. No
        // actor is made and the pipeline is emptied afterwards, so actor() and mesh() then give
        // null.
        p.triangles->SetInputConnection(p.clean->GetOutputPort());
        auto normals = vtkSmartPointer<vtkPolyDataNormals>::New();
        normals->SetInputConnection(p.triangles->GetOutputPort());
        normals->ComputePointNormalsOn();
        normals->ComputeCellNormalsOn();
        normals->Update();
        const bool written = owner->writeStlMesh(normals->GetOutput());
        *m_pipeline = Pipeline();
        return written;
    }
    // A textured fin is cut into triangles first and turned last, so that texture coordinates can
    // be worked out on the unturned fin. A plain one is turned first.
    if (textured) {
        p.triangles->SetInputConnection(p.clean->GetOutputPort());
    } else {
        p.cant->SetInputConnection(p.clean->GetOutputPort());
        p.triangles->SetInputConnection(p.cant->GetOutputPort());
    }
    p.triangles->Update();
    // The volume is measured on triangles, which the mass filter needs, and a turn by the cant
    // does not change it. Each such build overwrites the global value; a mesh volume of 20000 is
    // stored as 2e-5.
    if (profile == Airfoil && planform == FreeForm && theOrvexGlobal) {
        auto normals = vtkSmartPointer<vtkPolyDataNormals>::New();
        normals->SetInputConnection(p.triangles->GetOutputPort());
        normals->ComputePointNormalsOn();
        normals->ComputeCellNormalsOn();
        auto mass = vtkSmartPointer<vtkMassProperties>::New();
        mass->SetInputConnection(normals->GetOutputPort());
        mass->Update();
        theOrvexGlobal->customFinAirfoilVolume = mass->GetVolume() * 1e-9;
    }
    if (options.useLODActors) {
        p.lodActor = vtkSmartPointer<vtkLODActor>::New();
        p.actor = p.lodActor;
    } else {
        p.actor = vtkSmartPointer<vtkActor>::New();
    }
    p.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    if (textured) {
        // The fin shows plain until its texture comes.
        p.cant->SetInputConnection(p.triangles->GetOutputPort());
        p.cant->Update();
        p.mapper->SetInputConnection(p.cant->GetOutputPort());
    } else {
        p.mapper->SetInputConnection(p.triangles->GetOutputPort());
    }
    p.actor->SetMapper(p.mapper);
    // The token must exist before askTexture, which takes a weak reference to it. It ends with the
    // next build or with this object.
    p.lifetime = std::make_shared<char>();
    askTexture(owner);
    return true;
}

// Asks for the part's painted picture and leaves the answer to a callback, which may run during
// the call or after it. Without a part or a scene nothing is asked.
void RktWing::askTexture(const RktPartActor *owner)
{
    const CRocketPart *part = owner ? owner->part() : nullptr;
    RktConsRender *scene = owner ? owner->scene() : nullptr;
    if (!part || !scene)
        return;
    Pipeline &p = *m_pipeline;
    const std::weak_ptr<char> alive = p.lifetime;
    // Tells the two cases apart: an answer during the call is shown at once as part of the build,
    // a later one is handed to the scene to wait for a draw. It is shared because the callback can
    // outlive this function.
    const auto asking = std::make_shared<bool>(true);
    double red, green, blue;
    part->diffuseColor().getRgbF(red, green, blue);
    const PartTexture::Painting painting{PartTexture::Canvas::Fin, part->texture().rotate,
                                         QColor(int(red * 255), int(green * 255), int(blue * 255), 255)};
    PartTexture::askTexture(scene->pictures(), *part, painting,
                            [&p, owner, alive, asking, scene](const PartTexture::SharedCanvas &canvas, const QString &path,
                                                              const QString &reason) {
                                // The token is tested first, since the pipeline and the owner may
                                // be used only while the build stands.
                                if (alive.expired() || !owner->part())
                                    return;
                                if (!canvas) {
                                    // A null canvas means that the picture could not be read; the
                                    // fin keeps its plain surface.
                                    warnOfTexture(path, owner, reason);
                                    return;
                                }
                                if (*asking) {
                                    p.showTexture(*owner->part(), canvas);
                                    return;
                                }
                                scene->textureArrived(RktConsRender::canvasBytes(canvas.get()),
                                                      [&p, owner, alive, canvas] {
                                                          // Tested again, because the fin may be rebuilt or
                                                          // removed between the picture's arrival and the draw
                                                          // that shows it.
                                                          if (!alive.expired() && owner->part())
                                                              p.showTexture(*owner->part(), canvas);
                                                      });
                            });
    *asking = false;
}

// Leads the triangles through the texture mapping into the cant filter. The mapper of a textured
// fin already reads from the cant, so neither it nor the actor has to be replaced.
void RktWing::Pipeline::showTexture(const CRocketPart &part, const PartTexture::SharedCanvas &painted)
{
    canvas = painted;
    // TakeReference takes over the reference the call hands out; an ordinary assignment would add
    // another and the texture would never be released.
    texture.TakeReference(
        PartTexture::sharedTexture(canvas.get(), {part.texture().interpolate != 0, part.texture().repeat != 0, false}));
    textureMap = vtkSmartPointer<vtkTextureMapToPlane>::New();
    textureMap->SetInputConnection(triangles->GetOutputPort());
    textureCoordinates = vtkSmartPointer<vtkTransformTextureCoords>::New();
    textureCoordinates->SetInputConnection(textureMap->GetOutputPort());
    PartTexture::applySettings(part.texture(), nullptr, textureCoordinates);
    // Replaces the direct link from the triangles that buildMesh made for the plain fin.
    cant->SetInputConnection(textureCoordinates->GetOutputPort());
    cant->Update();
    actor->GetProperty()->SetTexture("mytexture", texture);
}

vtkActor *RktWing::actor() const
{
    return m_pipeline->actor;
}

vtkLODActor *RktWing::lodActor() const
{
    return m_pipeline->lodActor;
}

// Runs the chain before handing out its result, so a texture's coordinates are included once it
// has come. The mesh belongs to the pipeline and must not be kept across a build; it is null
// before the first one and after a failed one.
vtkPolyData *RktWing::mesh() const
{
    if (!m_pipeline->mapper)
        return nullptr;
    m_pipeline->mapper->Update();
    return m_pipeline->mapper->GetInput();
}

void RktWing::retexture(bool interpolate, bool repeat)
{
    Pipeline &p = *m_pipeline;
    // A null answer leaves the present texture in place. Otherwise the new one is set under the
    // same name as in showTexture, so it takes the old one's place instead of joining it.
    if (vtkTexture *other = PartTexture::retextured(p.texture, {interpolate, repeat, false})) {
        p.texture.TakeReference(other);
        p.actor->GetProperty()->SetTexture("mytexture", p.texture);
    }
}

// Null until a picture has been shown, and again after each new build until its own comes; the
// same holds for textureCoordinates().
vtkTexture *RktWing::texture() const
{
    return m_pipeline->texture;
}

vtkTransformTextureCoords *RktWing::textureCoordinates() const
{
    return m_pipeline->textureCoordinates;
}
