/*
 * Supplies what the actors of all part kinds share: turning the part's material into VTK
 * properties, finding the y and z of an off-axis part, and writing a mesh as an STL solid. The
 * base build and detach do nothing and the base actor is null, so a derived class brings its own
 * geometry and calls these helpers from its build and refresh. For STL output the mesh is first
 * reduced to sound triangles and then given to a writer set up from the stored file name and
 * binary flag.
 */
#include "view3d/RktPartActor.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/PlaneGeometry.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "view3d/RktConsRender.h"
#include "view3d/View3DLog.h"

#include <QFile>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkLODActor.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkTriangle.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

constexpr double kHalfTurn = 3.1415926535898;
constexpr int kPartMm = LengthUnit::Millimeter;

// The setters are overloaded in VTK; the type of this parameter picks the version taking three
// doubles.
void setColor(vtkProperty *property, void (vtkProperty::*set)(double, double, double), const QzanColor &color)
{
    double red, green, blue;
    color.getRgbF(red, green, blue);
    (property->*set)(red, green, blue);
}

struct Finish
{
    double specular;
    double power;
};

// Specular coefficient and power of the simple colour model by finish code; the last for any other.
constexpr Finish kFinishes[] = {{1.0, 75.0}, {0.75, 50.0}, {0.5, 25.0}, {0.5, 5.0}};

Finish finishOf(int code)
{
    // Codes 0 to 2 have their own entry; 3, negative and larger codes share the last one.
    return code >= 0 && code < 3 ? kFinishes[code] : kFinishes[3];
}

} // namespace

// The order of the points sets the direction: (0,0,0), (1,0,0), (0,2,0) give the product (0,0,2)
// and the normal (0,0,1), and swapping the last two gives (0,0,-1).
std::array<double, 3> planeNormal(const double p1[3], const double p2[3], const double p3[3])
{
    const double u[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double v[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    std::array<double, 3> n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Points on one line, or coinciding, have a zero product; it is returned as the zero vector
    // instead of being divided by 0.
    if (length > 0) {
        for (double &component : n)
            component /= length;
    }
    return n;
}

RktPartActor::RktPartActor(CRocketPart *part, RktConsRender *scene) : m_part(part), m_scene(scene)
{
}

RktPartActor::~RktPartActor() = default;

CRocket *RktPartActor::rocket() const
{
    return m_part ? m_part->rocket() : nullptr;
}

void RktPartActor::build(vtkAssembly *, const CRender3DOptions &)
{
}

void RktPartActor::detach(vtkAssembly *)
{
}

double RktPartActor::station() const
{
    return m_part ? m_part->station(kPartMm) : 0.0;
}

// While this stays null, the inherited refresh changes nothing and the inherited showsProp matches
// nothing.
vtkActor *RktPartActor::actor() const
{
    return nullptr;
}

vtkActor *RktPartActor::newActor(const CRender3DOptions &options)
{
    if (options.useLODActors)
        return vtkLODActor::New();
    return vtkActor::New();
}

void RktPartActor::applyMaterial(vtkActor *actor)
{
    if (!m_part || !actor)
        return;
    vtkProperty *property = actor->GetProperty();
    QzanColor base = m_part->diffuseColor();
    QzanColor ambient = m_part->ambientColor();
    QzanColor specular = m_part->specularColor();
    bool singleColor = m_part->useSingleColor();
    double diffuseCoefficient = m_part->diffuse();
    double ambientCoefficient = m_part->ambient();
    double specularCoefficient = m_part->specular();
    double specularPower = m_part->specularPower();
    if (m_part->simpleColorModel()) {
        QString texturePath;
        // The image is multiplied by the surface colour, so a part whose texture file is found
        // gets a white base to keep the image's own colours.
        if (m_part->findTextureFile(texturePath))
            base.setRgbF(1, 1, 1);
        ambient = base;
        specular.setRgbF(1, 1, 1);
        diffuseCoefficient = 1.0;
        ambientCoefficient = 0.0;
        const Finish finish = finishOf(m_part->finishCode());
        specularCoefficient = finish.specular;
        specularPower = finish.power;
        // The highlight is white whatever the base colour, so the separate colour setters below
        // have to run even for a part marked as single-coloured.
        singleColor = false;
    } else if (singleColor) {
        ambient = base;
        specular = base;
    }
    // SetColor sets the diffuse, ambient and specular colours together, so the separate ones must
    // follow it or they would be overwritten.
    setColor(property, &vtkProperty::SetColor, base);
    if (!singleColor) {
        setColor(property, &vtkProperty::SetDiffuseColor, base);
        setColor(property, &vtkProperty::SetAmbientColor, ambient);
        setColor(property, &vtkProperty::SetSpecularColor, specular);
    }
    property->SetDiffuse(diffuseCoefficient);
    property->SetAmbient(ambientCoefficient);
    property->SetSpecular(specularCoefficient);
    property->SetSpecularPower(specularPower);

    // Despite its name, isOpaque being set makes the parts see-through here, at opacity 0.2.
    const bool seeThrough = theOrvexGlobal && theOrvexGlobal->isOpaque;
    double opacity = seeThrough ? 0.2 : m_part->opacity();
    const bool selecting = theDesignSettings && theDesignSettings->option(OrvexOption::Enable3DSelect);
    // Comes last because a highlight overrides both the part's opacity and the see-through mode: 1
    // shows the part solid, any other non-zero value fades it to 0.1, and 0 changes nothing.
    // Scenes not named "main" ignore highlights.
    if (selecting && m_scene && m_scene->sceneName() == QLatin1String("main") && m_part->highlight() != 0)
        opacity = m_part->highlight() == 1 ? 1.0 : 0.1;
    property->SetOpacity(opacity);
}

void RktPartActor::refresh()
{
    applyMaterial(actor());
}

bool RktPartActor::showsProp(const vtkProp *prop) const
{
    // The test of prop keeps a null prop from matching a null actor.
    return prop && prop == actor();
}

void RktPartActor::radialPosition(double &y, double &z) const
{
    // Set first, so that a part without a rocket is placed on the axis.
    y = z = 0;
    const CRocket *owner = rocket();
    if (!owner || !m_part)
        return;
    double u = 0, v = 0;
    owner->radialOffsetOf(m_part, u, v, kPartMm);
    double r = 0, angle = 0;
    pointToPolar(u, v, &r, &angle, true);
    double turnedU = 0, turnedV = 0;
    // The half turn negates both offsets, and the assignments below swap the axes: an offset of u
    // = 3, v = 4 gives y = -4, z = -3.
    polarToPoint(r, angle + kHalfTurn, &turnedU, &turnedV);
    y = turnedV;
    z = turnedU;
}

vtkSTLWriter *RktPartActor::setupStlWriter() const
{
    vtkSTLWriter *writer = vtkSTLWriter::New();
    // The encoded name is a temporary that lasts for this statement only; the writer keeps its own
    // copy.
    writer->SetFileName(QFile::encodeName(m_stlFileName).constData());
    if (m_stlBinary)
        writer->SetFileTypeToBinary();
    else
        writer->SetFileTypeToASCII();
    return writer;
}

namespace {

// The triangles of the mesh whose area is above rounding of its size: a solid without slivers.
vtkSmartPointer<vtkPolyData> solidFacets(vtkPolyData *mesh)
{
    // Merging points can collapse a polygon to a line. The cleaner then emits it as a line, which
    // the triangle filter drops, so the cleaning has to come before the triangulation.
    auto clean = vtkSmartPointer<vtkCleanPolyData>::New();
    clean->SetInputData(mesh);
    clean->PointMergingOn();
    clean->ConvertPolysToLinesOn();
    auto triangles = vtkSmartPointer<vtkTriangleFilter>::New();
    triangles->SetInputConnection(clean->GetOutputPort());
    triangles->PassLinesOff();
    triangles->PassVertsOff();
    triangles->Update();
    vtkPolyData *cleaned = triangles->GetOutput();
    const double size = cleaned->GetLength();
    // The limit grows with the square of the bounding box diagonal, so it suits small and large
    // parts alike: a diagonal of 100 mm gives 1e-10 square mm.
    const double smallest = 1e-14 * size * size;
    auto polys = vtkSmartPointer<vtkCellArray>::New();
    auto ids = vtkSmartPointer<vtkIdList>::New();
    double p0[3], p1[3], p2[3];
    for (vtkIdType cell = 0; cell < cleaned->GetNumberOfCells(); ++cell) {
        cleaned->GetCellPoints(cell, ids);
        if (ids->GetNumberOfIds() != 3)
            continue;
        cleaned->GetPoint(ids->GetId(0), p0);
        cleaned->GetPoint(ids->GetId(1), p1);
        cleaned->GetPoint(ids->GetId(2), p2);
        if (vtkTriangle::TriangleArea(p0, p1, p2) > smallest)
            polys->InsertNextCell(ids);
    }
    auto solid = vtkSmartPointer<vtkPolyData>::New();
    // All cleaned points are kept, even those of dropped triangles, because the cells refer to
    // them by index.
    solid->SetPoints(cleaned->GetPoints());
    solid->SetPolys(polys);
    return solid;
}

} // namespace

bool RktPartActor::writeStlMesh(vtkPolyData *mesh) const
{
    vtkSmartPointer<vtkSTLWriter> writer;
    // New already holds one reference. TakeReference adopts it, where a plain assignment would add
    // a second and the writer would never be freed.
    writer.TakeReference(setupStlWriter());
    writer->SetInputData(solidFacets(mesh));
    // Both the return value and the error code must report success; otherwise the failure is
    // logged.
    if (writer->Write() == 1 && writer->GetErrorCode() == 0)
        return true;
    qCWarning(lcView3d).noquote() << QStringLiteral("The STL file %1 could not be written (error %2).")
                                         .arg(m_stlFileName)
                                         .arg(writer->GetErrorCode());
    return false;
}
