/*
 * Writes the visible surfaces of a scene as a Wavefront OBJ model with its MTL materials and PNG
 * textures. writeScene picks the renderer and the centre of its actors, then writeActors streams
 * each actor's material, points and cells. ElementNumbers carries the numbering from actor to
 * actor, because OBJ counts elements over the whole file. Materials only name their textures; the
 * images follow once all actors are written. The files go through one file set, committed here
 * only when it is the exporter's own, and a failed step returns false with its text in
 * m_errorText.
 */
#include "view3d/vtkCustomOBJExporter.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanFileSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTextStream>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkBoundingBox.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkGeometryFilter.h>
#include <vtkImageData.h>
#include <vtkImageFlip.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkTexture.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

vtkStandardNewMacro(vtkCustomOBJExporter);

namespace {

// Applied to all three axes alike, so shapes keep their proportions and normals need no scaling.
constexpr double kScale = 0.0025;

// The model's name: the prefix's file name without its ".obj" or ".mtl", dots of its own kept.
QString modelName(const QFileInfo &prefix)
{
    // Removes one extension at most, in any letter case: "Rocket.v2.OBJ" gives "Rocket.v2" and
    // "a.mtl.obj" gives "a.mtl". A name that is nothing but the extension is kept, so the result
    // does not become empty by the cut.
    QString name = prefix.fileName();
    for (const char *extension : {".obj", ".mtl"}) {
        if (name.size() > int(qstrlen(extension)) && name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return name.left(name.size() - int(qstrlen(extension)));
    }
    return name;
}

// The cells of one kind as lists of point ids.
template<class Write> void forEachCell(vtkCellArray *cells, Write write)
{
    // The traversal position lives in the cell array itself, so write must not start another
    // traversal of the same array. The ids are to be used during the call only, as the next cell
    // may overwrite them.
    if (!cells)
        return;
    vtkIdType count = 0;
    const vtkIdType *ids = nullptr;
    for (cells->InitTraversal(); cells->GetNextCell(count, ids);)
        write(count, ids);
}

// The image as PNG bytes, turned upside down when asked; empty when it cannot be encoded.
QByteArray pngOf(vtkImageData *image, bool flip)
{
    auto writer = vtkSmartPointer<vtkPNGWriter>::New();
    if (flip) {
        auto flipped = vtkSmartPointer<vtkImageFlip>::New();
        flipped->SetInputData(image);
        // Axis 1 is y, so the rows change places and the columns stay.
        flipped->SetFilteredAxis(1);
        flipped->Update();
        writer->SetInputData(flipped->GetOutput());
    } else {
        writer->SetInputData(image);
    }
    // In memory mode the writer needs no file name and leaves the bytes in its result array. That
    // array belongs to the writer, so the bytes are copied out before it goes.
    writer->WriteToMemoryOn();
    writer->Write();
    vtkUnsignedCharArray *png = writer->GetResult();
    if (!png || png->GetNumberOfValues() == 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(png->GetPointer(0)), int(png->GetNumberOfValues()));
}

} // namespace

vtkCustomOBJExporter::vtkCustomOBJExporter() = default;

vtkCustomOBJExporter::~vtkCustomOBJExporter() = default;

// Null and an empty string are different states: m_hasPrefix tells them apart, and only null makes
// GetFilePrefix return null. The object is marked modified only when the value really changes.
void vtkCustomOBJExporter::SetFilePrefix(const char *prefix)
{
    if (!prefix) {
        if (m_hasPrefix) {
            m_hasPrefix = false;
            m_filePrefix.clear();
            Modified();
        }
        return;
    }
    if (m_hasPrefix && m_filePrefix == prefix)
        return;
    m_filePrefix = prefix;
    m_hasPrefix = true;
    Modified();
}

const char *vtkCustomOBJExporter::GetFilePrefix() const
{
    return m_hasPrefix ? m_filePrefix.c_str() : nullptr;
}

// The base class's hook has no return value, so the outcome is dropped here and a failure is left
// in m_errorText. Without a renderer, writeScene takes the one of the render window.
void vtkCustomOBJExporter::WriteData()
{
    writeScene(nullptr);
}

// Returns false in every case, so that a caller can record the text and leave in one statement.
bool vtkCustomOBJExporter::fail(const QString &text)
{
    m_errorText = text;
    return false;
}

bool vtkCustomOBJExporter::failOn(const QString &path, const QString &reason)
{
    return fail(QCoreApplication::translate("vtkCustomOBJExporter", "The file %1 could not be written: %2")
                    .arg(QDir::toNativeSeparators(path), reason));
}

bool vtkCustomOBJExporter::writeScene(vtkRenderer *renderer)
{
    m_errorText.clear();
    if (!renderer) {
        if (!RenderWindow)
            return fail(QCoreApplication::translate("vtkCustomOBJExporter", "There is no scene to write."));
        // Only a window with more than one renderer is refused here; a window with none gives a
        // null renderer and ends at the check below.
        if (RenderWindow->GetRenderers()->GetNumberOfItems() > 1) {
            vtkErrorMacro(<< "obj files only support on renderer per window.");
            return fail(QStringLiteral("obj files only support on renderer per window."));
        }
        renderer = RenderWindow->GetRenderers()->GetFirstRenderer();
    }
    if (!renderer)
        return fail(QCoreApplication::translate("vtkCustomOBJExporter", "There is no scene to write."));
    // The box takes in each actor with valid bounds, hidden ones too, although writeActor leaves
    // those out. If no actor has bounds, the centre stays at the origin.
    vtkActorCollection *actors = renderer->GetActors();
    vtkBoundingBox box;
    actors->InitTraversal();
    for (vtkActor *actor = actors->GetNextActor(); actor; actor = actors->GetNextActor()) {
        const double *bounds = actor->GetBounds();
        if (bounds && vtkMath::AreBoundsInitialized(bounds))
            box.AddBounds(bounds);
    }
    double centre[3] = {0, 0, 0};
    if (box.IsValid())
        box.GetCenter(centre);
    return writeActors(actors, centre);
}

bool vtkCustomOBJExporter::writeActors(vtkActorCollection *actors, const double centre[3])
{
    // Clears what an earlier export left, so that its textures and flip setting do not enter this
    // model.
    m_textures.clear();
    m_flipTextures = false;
    m_errorText.clear();
    if (!m_hasPrefix) {
        vtkErrorMacro(<< "Please specify file prefix to use");
        return fail(QStringLiteral("Please specify file prefix to use"));
    }
    if (!actors || actors->GetNumberOfItems() < 1) {
        vtkErrorMacro(<< "no actors found for writing .obj file.");
        return fail(QStringLiteral("no actors found for writing .obj file."));
    }
    const QFileInfo prefix(QFile::decodeName(m_filePrefix.c_str()));
    // A folder set beforehand wins over the one in the prefix; the prefix then gives only the
    // model's name.
    if (m_outputFolder.isEmpty())
        m_outputFolder = prefix.path() + QLatin1Char('/');
    const QString base = modelName(prefix);
    m_modelName = base.toStdString();
    const QString mtlName = base + QStringLiteral(".mtl");
    const QString objPath = m_outputFolder + base + QStringLiteral(".obj");
    const QString mtlPath = m_outputFolder + mtlName;
    // Nothing replaces the old model until every file of the new one is complete.
    QzanFileSet ownFiles;
    // With a set from outside, the files are only added to it, and its owner decides when to
    // commit. That lets several models appear together or not at all.
    QzanFileSet &files = m_fileSet ? *m_fileSet : ownFiles;
    QString reason;
    QFileDevice *objFile = files.open(objPath, &reason);
    if (!objFile) {
        vtkErrorMacro(<< "unable to open .obj files ");
        return failOn(objPath, reason);
    }
    QTextStream obj(objFile);
    obj << "# wavefront obj file written by the visualization toolkit\n\n\n";
    obj << "mtllib " << mtlName << "\n";
    obj << "g grp\n\n";
    QFileDevice *mtlFile = files.open(mtlPath, &reason);
    if (!mtlFile) {
        vtkErrorMacro(<< "unable to open .mtl files ");
        return failOn(mtlPath, reason);
    }
    QTextStream mtl(mtlFile);
    mtl << "# wavefront mtl file written by the visualization toolkit\n\n\n";
    ElementNumbers next;
    // An actor can stand for several paths, and the last node of each holds the prop to draw. The
    // cast gives null for a prop that is no actor, which writeActor passes over.
    actors->InitTraversal();
    for (vtkActor *actor = actors->GetNextActor(); actor; actor = actors->GetNextActor()) {
        actor->InitPathTraversal();
        for (vtkAssemblyPath *path = actor->GetNextPath(); path; path = actor->GetNextPath()) {
            auto *part = vtkActor::SafeDownCast(path->GetLastNode()->GetViewProp());
            writeActor(part, obj, mtl, next, centre);
        }
    }
    // The streams buffer their text, so a full disk may show only at the flush. Both are flushed
    // before their status is read and before the commit, which must find the complete text in the
    // files.
    obj.flush();
    mtl.flush();
    if (obj.status() != QTextStream::Ok)
        return failOn(objPath, failedWriteReason(*objFile));
    if (mtl.status() != QTextStream::Ok)
        return failOn(mtlPath, failedWriteReason(*mtlFile));
    if (!writeTextures(files))
        return false;
    QString failedPath;
    // Reached only after the model, materials and textures have all been written, so any earlier
    // failure returns without committing the exporter's own set.
    if (!m_fileSet && !ownFiles.commit(&failedPath, &reason))
        return failOn(failedPath, reason);
    return true;
}

bool vtkCustomOBJExporter::writeTextures(QzanFileSet &files)
{
    for (const auto &[name, texture] : m_textures) {
        // The source is brought up to date first, since a texture that was never drawn may not
        // have its image yet. A texture without an image is passed over and does not fail the
        // export.
        if (vtkAlgorithm *source = texture->GetInputAlgorithm())
            source->Update();
        vtkImageData *image = texture->GetInput();
        if (!image || image->GetNumberOfPoints() == 0)
            continue;
        const QString path = m_outputFolder + QString::fromStdString(name);
        // One flip setting serves all textures of the model; it is final by now because every
        // material has been written.
        const QByteArray png = pngOf(image, m_flipTextures);
        if (png.isEmpty())
            return failOn(path, QCoreApplication::translate("vtkCustomOBJExporter", "the image could not be encoded"));
        QString reason;
        if (!files.write(path, png, &reason))
            return failOn(path, reason);
    }
    return true;
}

// The map_Kd line belongs to the material opened last, so this must follow its newmtl line. Model
// "Rocket", kind "_texture" and number 25 give "Rocket_texture25.png". The name is also the key
// under which writeTextures later finds the image.
void vtkCustomOBJExporter::addTexture(const std::string &kind, int number, vtkTexture *texture, QTextStream &mtl)
{
    // The model's name leads, so models written into one folder keep their own textures.
    const std::string name = m_modelName + kind + std::to_string(number) + ".png";
    mtl << "map_Kd " << QString::fromStdString(name) << "\n\n";
    m_textures[name] = texture;
}

// The number is the actor's first vertex number, which writeActor repeats in its usemtl line;
// after an actor of 8 points the next material's number is 8 higher.
void vtkCustomOBJExporter::writeMaterial(vtkActor *actor, int number, QTextStream &mtl)
{
    vtkProperty *property = actor->GetProperty();
    const double *diffuse = property->GetDiffuseColor();
    const double *specular = property->GetSpecularColor();
    mtl << "newmtl mtl" << number << "\n";
    mtl << "Ka 0 0 0\n";
    mtl << "Kd " << diffuse[0] << " " << diffuse[1] << " " << diffuse[2] << "\n";
    mtl << "Ks " << specular[0] << " " << specular[1] << " " << specular[2] << "\n";
    mtl << "Ns " << property->GetSpecularPower() << "\n";
    mtl << "d " << property->GetOpacity() << "\n";
    mtl << "illum 3\n\n";

    // The actor's own texture takes precedence: the property's textures are not looked at, and the
    // flip setting is left alone.
    if (vtkTexture *own = actor->GetTexture()) {
        addTexture("_texture", number, own, mtl);
        return;
    }
    // The property's textures are kept by name; the last one wins over "albedoTex".
    vtkTexture *candidate = property->GetTexture("albedoTex");
    const auto &textures = property->GetAllTextures();
    // The map is sorted by name, so the last entry is the last in alphabetical order, not the one
    // set last.
    if (!textures.empty())
        candidate = textures.rbegin()->second;
    if (candidate) {
        addTexture("_albedoTex_", number, candidate, mtl);
        m_flipTextures = m_exportFlag;
    }
}

void vtkCustomOBJExporter::writeActor(vtkActor *actor, QTextStream &obj, QTextStream &mtl, ElementNumbers &next,
                                      const double centre[3])
{
    // Hidden actors and those without a mapper leave no trace in either file.
    if (!actor || !actor->GetMapper() || !actor->GetVisibility())
        return;
    writeMaterial(actor, next.vertex, mtl);
    vtkSmartPointer<vtkPolyData> data = surfaceOf(actor);
    if (!data || !data->GetPoints() || data->GetNumberOfPoints() == 0)
        return;

    // Each point is placed by the actor's matrix, centred along x only, scaled, and then turned so
    // that x runs along -y. With the centre at x = 1000, the point (1400, 40, 0) is scaled to (1,
    // 0.1, 0) and written as (0.1, -1, 0).
    auto turn = vtkSmartPointer<vtkTransform>::New();
    turn->RotateZ(-90);
    auto placement = vtkSmartPointer<vtkTransform>::New();
    placement->SetMatrix(actor->GetMatrix());
    const vtkIdType pointCount = data->GetNumberOfPoints();
    auto placed = vtkSmartPointer<vtkPoints>::New();
    placement->TransformPoints(data->GetPoints(), placed);
    for (vtkIdType i = 0; i < pointCount; ++i) {
        const double *p = placed->GetPoint(i);
        const double scaled[3] = {kScale * (p[0] - centre[0]), kScale * p[1], kScale * p[2]};
        double v[3];
        turn->TransformPoint(scaled, v);
        obj << "v " << v[0] << " " << v[1] << " " << v[2] << "\n";
    }
    vtkDataArray *normals = data->GetPointData()->GetNormals();
    vtkIdType normalCount = 0;
    if (normals) {
        // Three components must be set before the transform fills the array, as a new array has
        // one. Normals go through the placement and the turn but skip centring and scaling, which
        // do not change a direction.
        auto placedNormals = vtkSmartPointer<vtkFloatArray>::New();
        placedNormals->SetNumberOfComponents(3);
        // TransformNormals appends to the array.
        placement->TransformNormals(normals, placedNormals);
        normalCount = placedNormals->GetNumberOfTuples();
        for (vtkIdType i = 0; i < normalCount; ++i) {
            double n[3];
            turn->TransformNormal(placedNormals->GetTuple3(i), n);
            obj << "vn " << n[0] << " " << n[1] << " " << n[2] << "\n";
        }
    }
    vtkDataArray *coordinates = data->GetPointData()->GetTCoords();
    // Only the first two components are written. An actor without coordinates leaves the texture
    // number where it was, so it can fall behind the vertex number.
    if (coordinates) {
        for (vtkIdType i = 0; i < coordinates->GetNumberOfTuples(); ++i) {
            const double *t = coordinates->GetTuple(i);
            obj << "vt " << t[0] << " " << t[1] << "\n";
        }
    }
    obj << "usemtl mtl" << next.vertex << "\n";
    // The cells need the numbers at which this actor starts, so the counters move on only
    // afterwards. Moving them earlier would point the faces at the next actor's elements.
    writeCells(data, obj, next);
    next.vertex += int(pointCount);
    next.normal += int(normalCount);
    if (coordinates)
        next.texture += int(coordinates->GetNumberOfTuples());
}

vtkSmartPointer<vtkPolyData> vtkCustomOBJExporter::surfaceOf(vtkActor *actor)
{
    vtkMapper *mapper = actor->GetMapper();
    if (!mapper->GetInput())
        return nullptr;
    // Brings the mapper's input up to date, so that the export also works for a scene not drawn
    // since its last change.
    if (vtkAlgorithm *source = mapper->GetInputAlgorithm())
        source->Update();
    vtkSmartPointer<vtkPolyData> polygons = vtkPolyData::SafeDownCast(mapper->GetInput());
    if (!polygons) {
        // Other kinds of data, such as a volume grid, are reduced to their outer surface. The
        // smart pointer holds the result after the filter is gone.
        auto geometry = vtkSmartPointer<vtkGeometryFilter>::New();
        geometry->SetInputConnection(mapper->GetInputConnection(0, 0));
        geometry->Update();
        polygons = geometry->GetOutput();
    }
    auto normalsFilter = vtkSmartPointer<vtkPolyDataNormals>::New();
    normalsFilter->SetInputData(polygons);
    // Splitting would duplicate points along sharp edges to give each side its own normal; without
    // it the points stay shared.
    normalsFilter->SplittingOff();
    normalsFilter->Update();
    return normalsFilter->GetOutput();
}

void vtkCustomOBJExporter::writeCells(vtkPolyData *data, QTextStream &obj, const ElementNumbers &next)
{
    const bool hasNormals = data->GetPointData()->GetNormals();
    const bool hasCoordinates = data->GetPointData()->GetTCoords();
    // One corner of a face: vertex, texture coordinate and normal, each by its own number.
    const auto corner = [&](vtkIdType id) {
        // With the first numbers 9 for vertices, 5 for coordinates and 9 for normals, point 2
        // becomes "11/7/11". Without coordinates the middle stays empty, "11//11", so that the
        // normal is not read as a coordinate.
        const qlonglong v = id + next.vertex;
        const qlonglong t = id + next.texture;
        const qlonglong n = id + next.normal;
        if (hasNormals && hasCoordinates)
            return QStringLiteral("%1/%2/%3").arg(v).arg(t).arg(n);
        if (hasNormals)
            return QStringLiteral("%1//%2").arg(v).arg(n);
        if (hasCoordinates)
            return QStringLiteral("%1/%2").arg(v).arg(t);
        return QString::number(v);
    };
    forEachCell(data->GetVerts(), [&](vtkIdType count, const vtkIdType *ids) {
        obj << "p ";
        for (vtkIdType i = 0; i < count; ++i)
            obj << (ids[i] + next.vertex) << " ";
        obj << "\n";
    });
    forEachCell(data->GetLines(), [&](vtkIdType count, const vtkIdType *ids) {
        obj << "l ";
        for (vtkIdType i = 0; i < count; ++i) {
            obj << (ids[i] + next.vertex);
            // A line element takes a vertex and a coordinate but no normal, so corner() is not
            // used here.
            if (hasCoordinates)
                obj << "/" << (ids[i] + next.texture);
            obj << " ";
        }
        obj << "\n";
    });
    forEachCell(data->GetPolys(), [&](vtkIdType count, const vtkIdType *ids) {
        obj << "f";
        for (vtkIdType i = 0; i < count; ++i)
            obj << " " << corner(ids[i]);
        obj << "\n";
    });
    forEachCell(data->GetStrips(), [&](vtkIdType count, const vtkIdType *ids) {
        // A strip of n points gives n - 2 triangles, and fewer than three points give none. Every
        // second triangle swaps its first two points to keep the facing: points 0 1 2 3 become (0,
        // 1, 2) and (2, 1, 3).
        for (vtkIdType j = 0; j + 2 < count; ++j) {
            const vtkIdType a = j % 2 == 0 ? ids[j] : ids[j + 1];
            const vtkIdType b = j % 2 == 0 ? ids[j + 1] : ids[j];
            obj << "f " << corner(a) << " " << corner(b) << " " << corner(ids[j + 2]) << "\n";
        }
    });
}
