#include "common/TestMain.h"

#include "view3d/vtkCustomOBJExporter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSmartPointer.h>

namespace {

// An actor showing the points as one polygon, or as one triangle strip.
vtkSmartPointer<vtkActor> actorOf(const QList<QVector<double>> &points, bool strip, bool textured)
{
    auto coordinates = vtkSmartPointer<vtkPoints>::New();
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    cells->InsertNextCell(points.size());
    for (int i = 0; i < points.size(); ++i) {
        coordinates->InsertNextPoint(points[i][0], points[i][1], points[i][2]);
        cells->InsertCellPoint(i);
    }
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(coordinates);
    if (strip)
        data->SetStrips(cells);
    else
        data->SetPolys(cells);
    if (textured) {
        auto uv = vtkSmartPointer<vtkFloatArray>::New();
        uv->SetNumberOfComponents(2);
        for (int i = 0; i < points.size(); ++i)
            uv->InsertNextTuple2(i % 2, i / 2);
        data->GetPointData()->SetTCoords(uv);
    }
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputData(data);
    auto actor = vtkSmartPointer<vtkActor>::New();
    actor->SetMapper(mapper);
    return actor;
}

const QList<QVector<double>> kQuad{{0, 0, 0}, {400, 0, 0}, {400, 400, 0}, {0, 400, 0}};

QStringList linesStarting(const QByteArray &text, const char *prefix)
{
    QStringList lines;
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(prefix))
            lines << QString::fromLatin1(line);
    return lines;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The OBJ/MTL writer on actors made in the test; nothing is rendered.
class TestCustomObjExporter : public QObject
{
    Q_OBJECT
private slots:
    // A quad with normals: four vertices placed for the visualiser, four normals, one face; the next
    // actor's material and vertices count on.
    void quadsNumberTheirVerticesAndMaterials()
    {
        QTemporaryDir dir;
        auto actors = vtkSmartPointer<vtkActorCollection>::New();
        actors->AddItem(actorOf(kQuad, false, false));
        actors->AddItem(actorOf(kQuad, false, false));
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath("model.final.obj").toLatin1().constData());
        const double centre[3] = {200, 200, 0};
        exporter->writeActors(actors, centre);
        const QByteArray obj = contents(dir.filePath("model.obj"));
        QVERIFY(obj.contains("mtllib model.mtl\n"));
        const QStringList vertices = linesStarting(obj, "v ");
        QCOMPARE(vertices.size(), 8);
        // (x, y, z) -> (0.0025 y, -0.0025 (x - cx), 0.0025 z): the second corner (400, 0, 0).
        const QStringList second = vertices[1].split(' ');
        QVERIFY(qAbs(second[1].toDouble() - 0.0) < 1e-9);
        QVERIFY(qAbs(second[2].toDouble() - (-0.5)) < 1e-9);
        QCOMPARE(linesStarting(obj, "vn ").size(), 8);
        QCOMPARE(linesStarting(obj, "f "), (QStringList{"f 1//1 2//2 3//3 4//4", "f 5//5 6//6 7//7 8//8"}));
        QCOMPARE(linesStarting(obj, "usemtl "), (QStringList{"usemtl mtl1", "usemtl mtl5"}));
        QCOMPARE(linesStarting(contents(dir.filePath("model.mtl")), "newmtl "),
                 (QStringList{"newmtl mtl1", "newmtl mtl5"}));
    }

    // Texture coordinates get numbers of their own; an actor without them leaves them counting on.
    void textureCoordinatesCountSeparately()
    {
        QTemporaryDir dir;
        auto actors = vtkSmartPointer<vtkActorCollection>::New();
        actors->AddItem(actorOf(kQuad, false, true));
        actors->AddItem(actorOf(kQuad, false, false));
        actors->AddItem(actorOf(kQuad, false, true));
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath("model.obj").toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        exporter->writeActors(actors, centre);
        const QStringList faces = linesStarting(contents(dir.filePath("model.obj")), "f ");
        QCOMPARE(faces, (QStringList{"f 1/1/1 2/2/2 3/3/3 4/4/4", "f 5//5 6//6 7//7 8//8",
                                     "f 9/5/9 10/6/10 11/7/11 12/8/12"}));
    }

    // A strip of five points gives the triangles 1 2 3, 3 2 4 and 3 4 5.
    void stripsBecomeTriangles()
    {
        QTemporaryDir dir;
        auto actors = vtkSmartPointer<vtkActorCollection>::New();
        actors->AddItem(actorOf({{0, 0, 0}, {0, 100, 0}, {100, 0, 0}, {100, 100, 0}, {200, 0, 0}}, true, false));
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath("strip.obj").toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        exporter->writeActors(actors, centre);
        QCOMPARE(linesStarting(contents(dir.filePath("strip.obj")), "f "),
                 (QStringList{"f 1//1 2//2 3//3", "f 3//3 2//2 4//4", "f 3//3 4//4 5//5"}));
    }

    // Invisible actors contribute nothing, not even a material.
    void invisibleActorsAreLeftOut()
    {
        QTemporaryDir dir;
        auto actors = vtkSmartPointer<vtkActorCollection>::New();
        auto hidden = actorOf(kQuad, false, false);
        hidden->VisibilityOff();
        actors->AddItem(hidden);
        actors->AddItem(actorOf(kQuad, false, false));
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath("model.obj").toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        exporter->writeActors(actors, centre);
        QCOMPARE(linesStarting(contents(dir.filePath("model.mtl")), "newmtl "), QStringList{"newmtl mtl1"});
        QCOMPARE(linesStarting(contents(dir.filePath("model.obj")), "v ").size(), 4);
    }
};

ORVEX_TEST(TestCustomObjExporter)
#include "tst_CustomObjExporter.moc"
