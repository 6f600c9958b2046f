/*
 * Sweeps a profile of radius and axial position around the axis into surfaces. The profile is a
 * shared buffer: addProfilePoint fills it, extrudeProfile or extrudePlainSurface turns it into the
 * main or the second surface, and clearProfile empties it for the next one. placeActors and
 * addActorsTo then work on the actors made so far. The main surface appears plain at first; its
 * texture is asked for at the end of extrudeProfile and may come later through a callback, which
 * swaps the mapper.
 */
#include "view3d/RktExtrusionActor.h"

#include "model/CRocketPart.h"
#include "view3d/MeshResolution.h"
#include "view3d/PartTexture.h"
#include "view3d/RktConsRender.h"
#include "view3d/View3DLog.h"

#include <QImage>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkCellArray.h>
#include <vtkImageImport.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkProperty.h>
#include <vtkRotationalExtrusionFilter.h>
#include <vtkSmartPointer.h>
#include <vtkSmoothPolyDataFilter.h>
#include <vtkTexture.h>
#include <vtkTextureMapToCylinder.h>
#include <vtkTransformTextureCoords.h>
#include <vtkTriangleFilter.h>

// Two chains side by side: the main one is triangulated, smoothed and can carry a texture, the
// second is the bare sweep. Smart pointers stay null until their step has run, which the methods
// below use to tell what exists.
struct RktExtrusionActor::Pipeline
{
    // The sweep of a profile: points, one poly-line and the rotational extrusion.
    struct Sweep
    {
        vtkSmartPointer<vtkPoints> points;
        vtkSmartPointer<vtkCellArray> lines;
        vtkSmartPointer<vtkPolyData> polyData;
        vtkSmartPointer<vtkRotationalExtrusionFilter> extrusion;

        // Copies the profile into new VTK objects, so clearing or refilling the buffer afterwards
        // does not change a surface already made. The radius goes to x and the axial position to
        // z, as the filter sweeps around the z axis.
        void make(const double (*profile)[2], int count, int resolution)
        {
            points = vtkSmartPointer<vtkPoints>::New();
            points->SetDataTypeToFloat();
            points->Allocate(count, 1000);
            lines = vtkSmartPointer<vtkCellArray>::New();
            lines->AllocateEstimate(1, count);
            // Announces the number of points in the line; exactly that many InsertCellPoint calls
            // have to follow.
            lines->InsertNextCell(count);
            for (int i = 0; i < count; ++i) {
                lines->InsertCellPoint(points->InsertNextPoint(profile[i][0], 0.0, profile[i][1]));
            }
            polyData = vtkSmartPointer<vtkPolyData>::New();
            polyData->SetPoints(points);
            polyData->SetLines(lines);
            extrusion = vtkSmartPointer<vtkRotationalExtrusionFilter>::New();
            extrusion->SetInputData(polyData);
            extrusion->SetResolution(resolution);
        }
    };

    Sweep main;
    vtkSmartPointer<vtkTriangleFilter> triangles;
    vtkSmartPointer<vtkSmoothPolyDataFilter> smooth;
    vtkSmartPointer<vtkPolyDataNormals> normals;
    vtkSmartPointer<vtkPolyDataMapper> mapper;
    vtkSmartPointer<vtkActor> mainActor;

    Sweep second;
    vtkSmartPointer<vtkPolyDataMapper> secondMapper;
    vtkSmartPointer<vtkActor> secondActor;

    PartTexture::SharedCanvas canvas;
    vtkSmartPointer<vtkTexture> texture;
    vtkSmartPointer<vtkTextureMapToCylinder> textureMap;
    vtkSmartPointer<vtkTransformTextureCoords> textureCoordinates;
    vtkSmartPointer<vtkPolyDataMapper> texturedMapper;

    // Ended with each build, so that a texture asked for by an earlier one is not shown.
    std::shared_ptr<char> lifetime;

    // The textured mapper of the main actor, with the part's texture of the painted canvas.
    void showTexture(const CRocketPart &part, const PartTexture::SharedCanvas &painted)
    {
        canvas = painted;
        // TakeReference adopts the reference that comes with the pointer and adds none of its own;
        // a plain assignment would leave one too many.
        texture.TakeReference(PartTexture::sharedTexture(canvas.get(), PartTexture::surfaceSettings(part.texture())));
        textureMap = vtkSmartPointer<vtkTextureMapToCylinder>::New();
        // Reads the smoothed surface with its normals, so extrudeProfile must have got that far
        // before a texture can be shown.
        textureMap->SetInputConnection(normals->GetOutputPort());
        textureMap->AutomaticCylinderGenerationOn();
        textureCoordinates = vtkSmartPointer<vtkTransformTextureCoords>::New();
        textureCoordinates->SetInputConnection(textureMap->GetOutputPort());
        PartTexture::applySettings(part.texture(), textureMap, textureCoordinates);
        texturedMapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        texturedMapper->SetInputConnection(textureCoordinates->GetOutputPort());
        // Replaces the plain mapper on the same actor, so its position and its place in the
        // assembly stay as they are.
        mainActor->SetMapper(texturedMapper);
        mainActor->GetProperty()->SetTexture("mytexture", texture);
    }

    // Asks for the part's texture while the main actor shows the part plain: it shows the texture
    // when its picture comes, at once where the picture is kept, else later, and the scene draws again.
    void askTexture(RktExtrusionActor &owner)
    {
        RktConsRender *scene = owner.scene();
        if (!owner.part() || !scene)
            return;
        // The callback holds plain pointers to this pipeline and its owner. This weak pointer
        // tells it whether they still exist and still belong to the same build.
        const std::weak_ptr<char> alive = lifetime;
        // True only while askTexture is running, which tells an immediate answer from a later one.
        // It is shared because the callback can outlive this function.
        const auto asking = std::make_shared<bool>(true);
        double redF, greenF, blueF;
        owner.part()->diffuseColor().getRgbF(redF, greenF, blueF);
        // The canvas is painted with the part's diffuse colour as its base. The conversion cuts
        // off fractions: 0.5 * 255 = 127.5 becomes 127.
        const PartTexture::Painting painting{PartTexture::Canvas::Surface, owner.part()->texture().rotate,
                                             QColor(int(redF * 255), int(greenF * 255), int(blueF * 255), 255)};
        PartTexture::askTexture(scene->pictures(), *owner.part(), painting,
                                [this, &owner, alive, asking, scene](const PartTexture::SharedCanvas &canvas, const QString &path,
                                                                     const QString &reason) {
                                    // The lifetime has to be tested first: once it has expired,
                                    // owner may be gone and must not be touched.
                                    if (alive.expired() || !owner.part())
                                        return;
                                    if (!canvas) {
                                        qCWarning(lcView3d).noquote()
                                            << QStringLiteral("The texture image %1 of %2 cannot be read (%3); the part is shown without it.")
                                                   .arg(path, owner.part()->name(), reason);
                                        return;
                                    }
                                    if (*asking) {
                                        showTexture(*owner.part(), canvas);
                                        return;
                                    }
                                    // A late texture goes through the scene, which decides when to
                                    // show it.
                                    scene->textureArrived(RktConsRender::canvasBytes(canvas.get()),
                                                          [this, &owner, alive, canvas] {
                                                              // Tested again, since the scene may run this step
                                                              // well after the answer came, and the actor may have
                                                              // been deleted or rebuilt in between.
                                                              if (!alive.expired() && owner.part())
                                                                  showTexture(*owner.part(), canvas);
                                                          });
                                });
        *asking = false;
    }

    // The texture's settings again: the texture of the part's settings (a shared one is not changed),
    // the seam and the coordinates. The image is not painted again.
    void applyTextureSettings(const QzanTexture &settings)
    {
        // A null result leaves the present texture in place. A new one is set under the same name
        // as in showTexture, so it takes the place of the old one.
        if (vtkTexture *other = PartTexture::retextured(texture, PartTexture::surfaceSettings(settings))) {
            texture.TakeReference(other);
            mainActor->GetProperty()->SetTexture("mytexture", texture);
        }
        PartTexture::applySettings(settings, textureMap, textureCoordinates);
    }
};

RktExtrusionActor::RktExtrusionActor() : RktExtrusionActor(nullptr, nullptr)
{
}

RktExtrusionActor::RktExtrusionActor(CRocketPart *part, RktConsRender *scene)
    : RktPartActor(part, scene), m_pipeline(std::make_unique<Pipeline>())
{
}

// Destroying the pipeline also drops its lifetime, so texture answers still to come find it
// expired.
RktExtrusionActor::~RktExtrusionActor() = default;

// Makes no geometry of its own; it only adds the actors that already exist.
void RktExtrusionActor::build(vtkAssembly *assembly, const CRender3DOptions &)
{
    addActorsTo(assembly);
}

void RktExtrusionActor::addActorsTo(vtkAssembly *assembly)
{
    if (!assembly)
        return;
    if (m_pipeline->mainActor)
        assembly->AddPart(m_pipeline->mainActor);
    if (m_pipeline->secondActor)
        assembly->AddPart(m_pipeline->secondActor);
}

// The actors themselves are kept and can be added to another assembly.
void RktExtrusionActor::detach(vtkAssembly *assembly)
{
    if (!assembly)
        return;
    if (m_pipeline->mainActor)
        assembly->RemovePart(m_pipeline->mainActor);
    if (m_pipeline->secondActor)
        assembly->RemovePart(m_pipeline->secondActor);
}

// Brings changed colours and texture settings to the existing actors without sweeping the profile
// again. The second surface has no texture, so it gets the material alone.
void RktExtrusionActor::refresh()
{
    if (m_pipeline->mainActor) {
        applyMaterial(m_pipeline->mainActor);
        if (part())
            m_pipeline->applyTextureSettings(part()->texture());
    }
    if (m_pipeline->secondActor)
        applyMaterial(m_pipeline->secondActor);
}

bool RktExtrusionActor::showsProp(const vtkProp *prop) const
{
    // The null test is needed because a missing second actor is null too and would otherwise match
    // a null prop.
    return prop && (prop == m_pipeline->mainActor.Get() || prop == m_pipeline->secondActor.Get());
}

// Takes the axial position first but stores the radius first, as the sweep expects: (30, 12) is
// kept as {12, 30}. A point too many is refused, and the overflow mark stays until clearProfile.
bool RktExtrusionActor::addProfilePoint(double x, double r)
{
    if (m_count >= MaxProfilePoints) {
        m_overflow = true;
        return false;
    }
    m_profile[m_count][0] = r;
    m_profile[m_count][1] = x;
    ++m_count;
    return true;
}

void RktExtrusionActor::clearProfile()
{
    // Resetting the count is enough; old values beyond it are not read.
    m_count = 0;
    m_overflow = false;
}

// Returns true once the main actor stands or, in STL mode, once the mesh is written; in that mode
// no actor is made.
bool RktExtrusionActor::extrudeProfile(const CRender3DOptions &options)
{
    // A cut-off profile would show a wrong shape, so the whole part is refused.
    if (m_overflow) {
        qCWarning(lcView3d).noquote() << QStringLiteral("The profile of %1 holds more than %2 points; the part is not shown.")
                                             .arg(part() ? part()->name() : QString())
                                             .arg(MaxProfilePoints);
        return false;
    }
    Pipeline &p = *m_pipeline;
    p.main.make(m_profile, m_count, MeshResolution::of(options).filter);
    p.triangles = vtkSmartPointer<vtkTriangleFilter>::New();
    p.triangles->SetInputConnection(p.main.extrusion->GetOutputPort());
    // A file for fabrication keeps the true profile: no smoothing moves its edges.
    if (isStlMode()) {
        // The writer reads the output directly, so the filters have to run first.
        p.triangles->Update();
        setStlWritten(writeStlMesh(p.triangles->GetOutput()));
        return stlWritten();
    }
    p.smooth = vtkSmartPointer<vtkSmoothPolyDataFilter>::New();
    p.smooth->SetInputConnection(p.triangles->GetOutputPort());
    p.smooth->SetNumberOfIterations(15);
    // A small factor over few passes evens out the mesh while hardly moving its points; open
    // borders are held fixed.
    p.smooth->SetRelaxationFactor(0.01);
    p.smooth->FeatureEdgeSmoothingOn();
    p.smooth->BoundarySmoothingOff();
    p.smooth->Update();
    // Normals follow the smoothing because it moves the points they are computed from.
    p.normals = vtkSmartPointer<vtkPolyDataNormals>::New();
    p.normals->SetInputConnection(p.smooth->GetOutputPort());
    p.normals->ComputePointNormalsOn();
    p.normals->ComputeCellNormalsOn();
    p.normals->Update();
    p.mainActor.TakeReference(newActor(options));
    p.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    p.mapper->SetInputConnection(p.normals->GetOutputPort());
    p.mainActor->SetMapper(p.mapper);
    // Turns the sweep axis z onto the scene's x axis: the profile point (12, 0, 30) comes to lie
    // at (30, 0, -12).
    p.mainActor->RotateY(90);
    applyMaterial(p.mainActor);
    // A new token expires the one of the previous build. It must be set before askTexture, which
    // takes its weak pointer from it, and that call comes last because a kept picture is shown at
    // once and needs the normals and the actor.
    p.lifetime = std::make_shared<char>();
    p.askTexture(*this);
    return true;
}

// Uses whatever the profile buffer holds now, so the main profile has to be cleared and the new
// points added beforehand. The sweep goes to the mapper without smoothing, computed normals or
// texture.
bool RktExtrusionActor::extrudePlainSurface(const CRender3DOptions &options)
{
    if (m_overflow)
        return false;
    Pipeline &p = *m_pipeline;
    p.second.make(m_profile, m_count, MeshResolution::of(options).filter);
    p.secondActor.TakeReference(newActor(options));
    p.secondMapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    p.secondMapper->SetInputConnection(p.second.extrusion->GetOutputPort());
    p.secondActor->SetMapper(p.secondMapper);
    p.secondActor->RotateY(90);
    applyMaterial(p.secondActor);
    return true;
}

// With second off, a second actor keeps its own position.
void RktExtrusionActor::placeActors(double x, double y, double z, bool second)
{
    if (m_pipeline->mainActor)
        m_pipeline->mainActor->SetPosition(x, y, z);
    if (second && m_pipeline->secondActor)
        m_pipeline->secondActor->SetPosition(x, y, z);
}

vtkActor *RktExtrusionActor::mainActor() const
{
    return m_pipeline->mainActor;
}

vtkActor *RktExtrusionActor::secondActor() const
{
    return m_pipeline->secondActor;
}

// No update is needed, as extrudeProfile has already run the normals filter; null while that
// filter has not been made.
vtkPolyData *RktExtrusionActor::mainSurface() const
{
    return m_pipeline->normals ? m_pipeline->normals->GetOutput() : nullptr;
}

vtkPolyData *RktExtrusionActor::secondSurface() const
{
    if (!m_pipeline->second.extrusion)
        return nullptr;
    // Nothing has run this sweep before the first drawing, so a reader that comes earlier would
    // find it empty.
    m_pipeline->second.extrusion->Update();
    return m_pipeline->second.extrusion->GetOutput();
}

// Null until a picture has come and showTexture has run; the same holds for the two accessors
// below.
vtkTexture *RktExtrusionActor::texture() const
{
    return m_pipeline->texture;
}

vtkTextureMapToCylinder *RktExtrusionActor::textureMap() const
{
    return m_pipeline->textureMap;
}

vtkTransformTextureCoords *RktExtrusionActor::textureCoordinates() const
{
    return m_pipeline->textureCoordinates;
}
