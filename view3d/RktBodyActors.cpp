/*
 * Turns rocket parts into VTK actors placed in a shared assembly. Most of the build methods list
 * profile points, each an axial position and a radius, have the base class extrude them around the
 * axis, and place the result at the part's station and radial position; the mass object uses a
 * sphere mesh from the scene instead. The built flag is set last, so a part that fails a check or
 * an extrusion adds nothing and is tried again on the next call. Once it is set, later calls skip
 * the geometry and just add the existing actors to the given assembly.
 */
#include "view3d/RktBodyActors.h"

#include "appstate/CRender3DOptions.h"
#include "components/CLaunchLug.h"
#include "components/CNoseCone.h"
#include "components/CTransition.h"
#include "model/CBodyTube.h"
#include "view3d/MeshResolution.h"
#include "view3d/RktConsRender.h"

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>

namespace {

// Part dimensions are read in this unit, so profile points, stations and offsets can be added
// together without conversion.
constexpr int kMm = LengthUnit::Millimeter;

// The profile of a tube wall of the diameters and length: front ring, outer wall, rear ring.
void addTubeProfile(RktExtrusionActor &actor, double od, double id, double len)
{
    // Points add up in the actor, so the old profile has to go first. The order runs along the
    // outside: od 20, id 18, len 100 gives (0,9), (0,10), (100,10), (100,9), with no point pair
    // along the bore.
    actor.clearProfile();
    actor.addProfilePoint(0, id / 2);
    actor.addProfilePoint(0, od / 2);
    actor.addProfilePoint(len, od / 2);
    actor.addProfilePoint(len, id / 2);
}

bool isValidTube(double od, double id, double len)
{
    // An inner diameter equal to the outer one is refused because the wall would have no
    // thickness; an inner diameter of 0 passes.
    return id < od && len > 0;
}

} // namespace

RktBodyTubeActor::RktBodyTubeActor(CRocketPart *part, RktConsRender *scene) : RktExtrusionActor(part, scene)
{
}

void RktBodyTubeActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        const auto *tube = dynamic_cast<const CBodyTube *>(part());
        if (!tube || !isValidTube(tube->od(kMm), tube->id(kMm), tube->len(kMm)))
            return;
        const double od = tube->od(kMm), id = tube->id(kMm), len = tube->len(kMm);
        addTubeProfile(*this, od, id, len);
        if (!extrudeProfile(options))
            return;
        double y, z;
        radialPosition(y, z);
        placeActors(station(), y, z, false);
        // The bore is a second surface with its own profile, walked the other way round: down the
        // front ring, along the inner wall, up the rear ring. It comes after the outer wall has
        // been placed, because clearing the profile discards the wall's points.
        if (options.renderInternals) {
            clearProfile();
            addProfilePoint(0, od / 2);
            addProfilePoint(0, id / 2);
            addProfilePoint(len, id / 2);
            addProfilePoint(len, od / 2);
            extrudePlainSurface(options);
            placeActors(station(), y, z, true);
        }
        setBuilt(true);
    }
    addActorsTo(assembly);
}

RktLaunchLugActor::RktLaunchLugActor(CRocketPart *part, RktConsRender *scene) : RktExtrusionActor(part, scene)
{
}

void RktLaunchLugActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        const auto *lug = dynamic_cast<const CLaunchLug *>(part());
        if (!lug || !isValidTube(lug->od(kMm), lug->id(kMm), lug->len(kMm)))
            return;
        addTubeProfile(*this, lug->od(kMm), lug->id(kMm), lug->len(kMm));
        if (!extrudeProfile(options))
            return;
        double y, z;
        radialPosition(y, z);
        placeActors(station(), y, z, false);
        setBuilt(true);
    }
    addActorsTo(assembly);
}

RktNoseConeActor::RktNoseConeActor(CRocketPart *part, RktConsRender *scene) : RktExtrusionActor(part, scene)
{
}

void RktNoseConeActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        const auto *nose = dynamic_cast<const CNoseCone *>(part());
        if (!nose)
            return;
        const double baseDia = nose->baseDia(kMm), len = nose->len(kMm);
        if (baseDia <= 0 || len <= 0)
            return;
        const int n = MeshResolution::of(options).curve;
        const double step = len / n;
        clearProfile();
        // Stops at n - 2 and lets the exact end point follow, which gives n points in all. With
        // len 100 and n 10 the points lie at 0, 10 and so on to 80, then at 100, so the last
        // segment spans two steps.
        for (int i = 0; i <= n - 2; ++i)
            addProfilePoint(i * step, nose->profileRadius(baseDia, len, i * step));
        addProfilePoint(len, nose->profileRadius(baseDia, len, len));
        // The base plane lies behind the curved part by the extension. The extra point is added
        // for a positive length only, since otherwise it would repeat the end of the curve.
        const double base = len + nose->baseExtensionLen(kMm);
        if (nose->baseExtensionLen(kMm) > 0)
            addProfilePoint(base, baseDia / 2);
        // Internals take precedence over STL mode. With base 105, shoulder length 20 and shoulder
        // diameter 18, the profile steps to (105,9), runs to (125,9) and closes there towards the
        // core radius, or towards 0 for a nose that is not cored.
        if (options.renderInternals) {
            const double shoulderLen = nose->shoulderLen(kMm);
            if (shoulderLen > 0) {
                addProfilePoint(base, nose->shoulderOD(kMm) / 2);
                addProfilePoint(base + shoulderLen, nose->shoulderOD(kMm) / 2);
            }
            const bool cored = nose->constructionType() == 0 && nose->coreDia(kMm) > 0 && nose->coreLen(kMm) > 0;
            addProfilePoint(base + shoulderLen, closingRadius(cored ? nose->coreDia(kMm) / 2 : 0.0));
        } else if (isStlMode()) {
            // Without internals, an STL model gets a flat disc down to the axis to close the base.
            addProfilePoint(base, 0);
        }
        if (!extrudeProfile(options))
            return;
        // A nose cone without a parent is not moved and stays where the extrusion put it.
        if (part()->parentPart(true)) {
            double y, z;
            radialPosition(y, z);
            placeActors(station(), y, z, false);
        }
        setBuilt(true);
    }
    addActorsTo(assembly);
}

RktTransitionActor::RktTransitionActor(CRocketPart *part, RktConsRender *scene) : RktExtrusionActor(part, scene)
{
}

void RktTransitionActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        const auto *transition = dynamic_cast<const CTransition *>(part());
        if (!transition)
            return;
        const double front = transition->frontDia(kMm), rear = transition->rearDia(kMm), len = transition->len(kMm);
        if (front <= 0 || len <= 0 || rear <= 0)
            return;
        const double frontShoulderLen = transition->frontShoulderLen(kMm);
        const double frontShoulderDia = transition->frontShoulderDia(kMm);
        const double rearShoulderLen = transition->rearShoulderLen(kMm);
        const double rearShoulderDia = transition->rearShoulderDia(kMm);
        const bool cored = transition->constructionType() == 0 && transition->coreDia(kMm) > 0;
        const double core = cored ? transition->coreDia(kMm) / 2 : 0.0;
        clearProfile();
        // Axial position 0 is the front of the front shoulder, and the transition's own body
        // starts at frontShoulderLen even when no shoulder is drawn.
        if (options.renderInternals && frontShoulderLen > 0 && frontShoulderDia > 0) {
            addProfilePoint(0, closingRadius(core));
            addProfilePoint(0, frontShoulderDia / 2);
            addProfilePoint(frontShoulderLen, frontShoulderDia / 2);
        } else if (isStlMode()) {
            addProfilePoint(frontShoulderLen, 0);
        }
        const int n = MeshResolution::of(options).curve;
        const double step = len / n;
        for (int i = 0; i <= n - 2; ++i)
            addProfilePoint(frontShoulderLen + i * step, transition->radiusAt(i * step, kMm));
        addProfilePoint(frontShoulderLen + len, transition->radiusAt(len, kMm));
        if (options.renderInternals) {
            const double end = frontShoulderLen + len;
            if (rearShoulderLen > 0 && rearShoulderDia > 0) {
                addProfilePoint(end, rearShoulderDia / 2);
                addProfilePoint(end + rearShoulderLen, rearShoulderDia / 2);
            }
            // Closes the rear at the shoulder's end; with a rear shoulder length of 0 this is the
            // rear face of the body itself.
            addProfilePoint(end + rearShoulderLen, closingRadius(core));
        } else if (isStlMode()) {
            addProfilePoint(frontShoulderLen + len, 0);
        }
        if (!extrudeProfile(options))
            return;
        double y = 0, z = 0;
        if (part()->parentPart(true))
            radialPosition(y, z);
        // Moves the profile forward by the front shoulder so that the body, not the shoulder,
        // starts at the station. With station 300 and a shoulder of 20, the origin goes to 280 and
        // the body's first point lands on 300.
        placeActors(station() - frontShoulderLen, y, z, false);
        setBuilt(true);
    }
    addActorsTo(assembly);
}

// Holds the VTK smart pointers; both are null until the first successful build.
struct RktMassObjectActor::Sphere
{
    vtkSmartPointer<vtkPolyDataMapper> mapper;
    vtkSmartPointer<vtkActor> actor;
};

RktMassObjectActor::RktMassObjectActor(CRocketPart *part, RktConsRender *scene)
    : RktExtrusionActor(part, scene), m_sphere(std::make_unique<Sphere>())
{
}

// Defaulted here, where Sphere is a complete type, as the owning pointer needs that to delete it.
RktMassObjectActor::~RktMassObjectActor() = default;

double RktMassObjectActor::sphereRadius() const
{
    double diameter = 0;
    const CRocketPart *parent = part() ? part()->parentPart(true) : nullptr;
    if (const auto *nose = dynamic_cast<const CNoseCone *>(parent))
        diameter = nose->shoulderOD(kMm);
    else if (const auto *tube = dynamic_cast<const CBodyTube *>(parent))
        diameter = tube->id(kMm);
    // A tube with a 50 mm bore gives a radius of 10. The same 10 mm is the fallback for a parent
    // of another kind, no parent, or a diameter of 0.
    return diameter != 0 ? diameter / 5 : 10.0;
}

void RktMassObjectActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        if (!part() || !scene())
            return;
        double y, z;
        radialPosition(y, z);
        Sphere &s = *m_sphere;
        s.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        s.mapper->SetInputData(scene()->sphereOfRadius(sphereRadius()));
        // Takes over the reference that newActor hands out; a plain assignment would add a second
        // one and the actor would never be freed.
        s.actor.TakeReference(newActor(options));
        s.actor->SetMapper(s.mapper);
        s.actor->RotateY(45);
        s.actor->SetPosition(station(), y, z);
        applyMaterial(s.actor);
        setBuilt(true);
    }
    if (assembly && m_sphere->actor)
        assembly->AddPart(m_sphere->actor);
}

void RktMassObjectActor::detach(vtkAssembly *assembly)
{
    // The actor leaves the assembly but stays owned here, so a later build can add it again
    // without remaking it.
    if (assembly && m_sphere->actor)
        assembly->RemovePart(m_sphere->actor);
}

vtkActor *RktMassObjectActor::actor() const
{
    return m_sphere->actor;
}

void RktMassObjectActor::refresh()
{
    applyMaterial(m_sphere->actor);
}

// The part passed on is the mount tube, not the motor; position and surface properties come from
// it.
RktEngineActor::RktEngineActor(CRocketPart *mountTube, RktConsRender *scene) : RktExtrusionActor(mountTube, scene)
{
}

void RktEngineActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    // Copied on every call, before the built check, because applyMaterial has no options argument
    // and reads the colour from these members.
    m_hasOptions = true;
    m_motorColor = options.rgbEngineColor;
    if (!isBuilt()) {
        const auto *tube = dynamic_cast<const CBodyTube *>(part());
        if (!tube || !isValidTube(tube->od(kMm), tube->id(kMm), tube->len(kMm)))
            return;
        const CEngine &motor = tube->engineSet()->engine();
        const double d = motor.diameterIn(kMm), len = motor.lengthIn(kMm);
        // Starts and ends on the axis, so the motor is a solid cylinder with both ends closed:
        // diameter 24 and length 70 give (0,0), (0,12), (70,12), (70,0).
        clearProfile();
        addProfilePoint(0, 0);
        addProfilePoint(0, d / 2);
        addProfilePoint(len, d / 2);
        addProfilePoint(len, 0);
        if (!extrudeProfile(options))
            return;
        double y, z;
        radialPosition(y, z);
        placeActors(station() + tube->engineSet()->engineOffsetMm(), y, z, false);
        setBuilt(true);
        applyMaterial(mainActor());
    }
    addActorsTo(assembly);
}

void RktEngineActor::applyMaterial(vtkActor *actor)
{
    const CRocketPart *tube = part();
    if (!tube || !actor)
        return;
    vtkProperty *property = actor->GetProperty();
    // Stays black until a build has supplied the options.
    double red = 0, green = 0, blue = 0;
    if (m_hasOptions)
        m_motorColor.getRgbF(red, green, blue);
    property->SetColor(red, green, blue);
    property->SetSpecular(tube->specular());
    property->SetSpecularPower(tube->specularPower());
    property->SetAmbient(tube->ambient());
    property->SetDiffuse(tube->diffuse());
    // A highlighted mount tube makes its motor nearly transparent, but just in the scene named
    // main. Opacity is written in both cases, so the motor turns opaque again once the highlight
    // is gone and the material is reapplied.
    const bool dimmed = tube->highlight() != 0 && scene() && scene()->sceneName() == QLatin1String("main");
    property->SetOpacity(dimmed ? 0.1 : 1.0);
}
