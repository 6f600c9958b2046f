/*
 * Models a ring as a chain of VTK filters: a flat disc, one clip for each drilled hole, an
 * extrusion to the ring's length and a triangulation. build makes the chain once and later only
 * adds the finished actor to the assembly it is given. In STL mode it writes the triangles and
 * stops before any actor is made. solid reads the same triangulation.
 */
#include "view3d/RktDrilledDiscActor.h"

#include "components/CRing.h"
#include "foundation/PlaneGeometry.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "view3d/MeshResolution.h"

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkClipPolyData.h>
#include <vtkCylinder.h>
#include <vtkDiskSource.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <vector>

namespace {

constexpr int kDiscMm = LengthUnit::Millimeter;
constexpr double kHalfTurn = 3.1415926535898;

// Half the OD of a body tube; 0 for any other part or none.
double halfTubeOD(const CRocketPart *part)
{
    const auto *tube = dynamic_cast<const CBodyTube *>(part);
    return tube ? tube->od(kDiscMm) / 2 : 0.0;
}

} // namespace

// The members down to triangles are the geometry; mapper and actor stay null when the build ends
// in STL mode.
struct RktDrilledDiscActor::Pipeline
{
    vtkSmartPointer<vtkDiskSource> disk;
    std::vector<vtkSmartPointer<vtkClipPolyData>> clips;
    vtkSmartPointer<vtkLinearExtrusionFilter> extrusion;
    vtkSmartPointer<vtkTriangleFilter> triangles;
    vtkSmartPointer<vtkPolyDataMapper> mapper;
    vtkSmartPointer<vtkActor> actor;
};

RktDrilledDiscActor::RktDrilledDiscActor(CRocketPart *part, RktConsRender *scene)
    : RktPartActor(part, scene), m_pipeline(std::make_unique<Pipeline>())
{
}

// Defaulted here because the unique_ptr can delete a Pipeline only where the type is complete.
RktDrilledDiscActor::~RktDrilledDiscActor() = default;

void RktDrilledDiscActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    // The STL path and a part that is no CRing return without setBuilt, so the next call tries
    // again from the start.
    if (!isBuilt()) {
        auto *ring = dynamic_cast<CRing *>(part());
        if (!ring)
            return;
        const double od = ring->od(kDiscMm), id = ring->id(kDiscMm), len = ring->len(kDiscMm);
        double y, z;
        radialPosition(y, z);
        const MeshResolution resolution = MeshResolution::of(options);
        Pipeline &p = *m_pipeline;
        p.disk = vtkSmartPointer<vtkDiskSource>::New();
        // With drilled holes the disc starts full and its openings come from the clips alone; id
        // shapes the centre only when there are none.
        p.disk->SetInnerRadius(ring->holeCount() > 0 ? 0.0 : id / 2);
        p.disk->SetOuterRadius(od / 2);
        p.disk->SetCircumferentialResolution(resolution.circumferential);
        p.disk->SetRadialResolution(resolution.radial);
        vtkAlgorithmOutput *surface = p.disk->GetOutputPort();

        // Inside a pod the holes are shifted by half the ODs of the ring's tube and the pod's tube.
        double podShift = 0;
        // Tubes of 50 and 20 mm OD give a shift of 25 + 10 = 35 mm, added to each hole's y below.
        if (const CRocketPart *pod = rocket() ? rocket()->externalPodOf(ring, true) : nullptr)
            podShift = halfTubeOD(ring->parentPart(true)) + halfTubeOD(pod->parentPart(true));
        p.clips.clear();
        DrilledHole hole;
        for (bool more = ring->firstHole(hole, kDiscMm); more; more = ring->nextHole(hole, kDiscMm)) {
            double r = 0, angle = 0, a = 0, b = 0;
            pointToPolar(hole.x, hole.y + podShift, &r, &angle, true);
            // The added half turn puts the hole on the opposite side of the disc's centre.
            polarToPoint(r, angle + kHalfTurn, &a, &b);
            auto turn = vtkSmartPointer<vtkTransform>::New();
            // A vtkCylinder runs along y, but the disc lies in the xy plane. The transform is
            // applied to the points tested: (3, 4, 0) becomes (3, 0, 4), so a centre of (a, 0, b)
            // cuts around (a, b) on the disc.
            turn->RotateX(90);
            auto cylinder = vtkSmartPointer<vtkCylinder>::New();
            cylinder->SetCenter(a, 0, b);
            cylinder->SetRadius(hole.diameter / 2);
            cylinder->SetTransform(turn);
            auto clip = vtkSmartPointer<vtkClipPolyData>::New();
            clip->SetInputConnection(surface);
            clip->SetClipFunction(cylinder);
            clip->GenerateClipScalarsOn();
            // Keeps what lies outside the cylinder, which is the disc without the hole.
            clip->InsideOutOff();
            p.clips.push_back(clip);
            // The next hole is cut from this result, so the cuts add up.
            surface = clip->GetOutputPort();
        }
        p.extrusion = vtkSmartPointer<vtkLinearExtrusionFilter>::New();
        p.extrusion->SetInputConnection(surface);
        p.extrusion->SetExtrusionTypeToNormalExtrusion();
        p.extrusion->SetVector(0, 0, 1);
        p.extrusion->SetScaleFactor(len);
        p.extrusion->CappingOn();
        p.triangles = vtkSmartPointer<vtkTriangleFilter>::New();
        p.triangles->SetInputConnection(p.extrusion->GetOutputPort());
        if (isStlMode()) {
            p.triangles->Update();
            setStlWritten(writeStlMesh(p.triangles->GetOutput()));
            return;
        }
        p.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        p.mapper->SetInputConnection(p.extrusion->GetOutputPort());
        // The clips leave their distance values as scalars, which would otherwise colour the
        // surface in place of the material.
        p.mapper->ScalarVisibilityOff();
        p.actor = vtkSmartPointer<vtkActor>::New();
        p.actor->SetMapper(p.mapper);
        p.actor->RotateY(-90);
        // The turn by -90 degrees points the extrusion towards -x, so the actor sits at the far
        // end: station 100 and length 5 put it at 105, and the ring covers 100 to 105.
        p.actor->SetPosition(station() + len, y, z);
        applyMaterial(p.actor);
        setBuilt(true);
    }
    if (assembly && m_pipeline->actor)
        assembly->AddPart(m_pipeline->actor);
}

void RktDrilledDiscActor::detach(vtkAssembly *assembly)
{
    if (assembly && m_pipeline->actor)
        assembly->RemovePart(m_pipeline->actor);
}

vtkActor *RktDrilledDiscActor::actor() const
{
    return m_pipeline->actor;
}

// The result belongs to the filter and is replaced when a later build makes a new one.
vtkPolyData *RktDrilledDiscActor::solid() const
{
    if (!m_pipeline->triangles)
        return nullptr;
    m_pipeline->triangles->Update();
    return m_pipeline->triangles->GetOutput();
}
