/*
 * Drives vtkCustomOBJExporter with small actors built in memory and judges it by the OBJ, MTL and
 * PNG files it leaves in a temporary folder. The helpers at the top build geometry and textures,
 * gather actors into a collection and read the results back as lines, pixels or parsed references.
 * A test sets the file prefix first, then calls writeActors, and only then reads files or
 * errorText. The early tests pin exact numbering and names, the middle ones textures, and the
 * later ones failed writes. The last compares the geometry through two independent readers.
 */
#include "common/TestMain.h"

#include "common/WriteFailure.h"
#include "view3d/vtkCustomOBJExporter.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkOBJReader.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>

#include <random>

using Actors = QVector<vtkSmartPointer<vtkActor>>;
// addColumn and QFETCH find a column's type through Qt's meta-type system, so the actor list is
// declared to it here, at global scope and ahead of the tests that use it as a column.
Q_DECLARE_METATYPE(Actors)

namespace {

// Picks which of vtkPolyData's four cell arrays receives the points. Being a scoped enum it never
// converts to bool by itself, which keeps calls to the two actorOf overloads unambiguous.
enum class Cell { Polygon, Strip, Line, Vertex };

// An actor showing the points as one cell of the kind.
vtkSmartPointer<vtkActor> actorOf(const QList<QVector<double>> &points, Cell kind, bool textured)
{
    auto coordinates = vtkSmartPointer<vtkPoints>::New();
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    // The count given here must equal the number of InsertCellPoint calls that follow. The one
    // cell uses each point once and in list order, so point i of the list has id i, and the first
    // actor's vertices are expected in the OBJ as i + 1.
    cells->InsertNextCell(points.size());
    for (int i = 0; i < points.size(); ++i) {
        coordinates->InsertNextPoint(points[i][0], points[i][1], points[i][2]);
        cells->InsertCellPoint(i);
    }
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(coordinates);
    switch (kind) {
    case Cell::Polygon: data->SetPolys(cells); break;
    case Cell::Strip: data->SetStrips(cells); break;
    case Cell::Line: data->SetLines(cells); break;
    case Cell::Vertex: data->SetVerts(cells); break;
    }
    if (textured) {
        // Coordinates run in a zigzag through integer remainder and division: points 0 to 3 get
        // (0,0), (1,0), (0,1), (1,1), and with six points v reaches 2. The tests look at how these
        // entries are numbered, not at their values. Normals are not set here, so the ones
        // expected for polygons and strips have to come from the exporter.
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

// Shorthand for the tests that need only surfaces: true gives a strip, false a polygon. Lines and
// vertices need the overload taking a Cell.
vtkSmartPointer<vtkActor> actorOf(const QList<QVector<double>> &points, bool strip, bool textured)
{
    return actorOf(points, strip ? Cell::Strip : Cell::Polygon, textured);
}

// A 400 by 400 square in the plane z = 0, starting at the origin. With a centre x of 200 it is
// placed symmetrically, from -0.5 to 0.5 on the second axis, because 0.0025 * 200 = 0.5.
const QList<QVector<double>> kQuad{{0, 0, 0}, {400, 0, 0}, {400, 400, 0}, {0, 400, 0}};

// Returns the matching lines in file order without their newline. The prefix should include the
// following space: "v " keeps "vn" and "vt" lines out. The empty piece after a final newline
// matches no prefix used here.
QStringList linesStarting(const QByteArray &text, const char *prefix)
{
    QStringList lines;
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(prefix))
            lines << QString::fromLatin1(line);
    return lines;
}

// A file that cannot be opened reads as empty, the same as an empty file. A comparison of two
// results therefore proves something only if another check shows that at least one of them has
// content.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order of the list, on which the expected numbers depend. The collection holds its own
// reference to each actor, so actors created inside the call expression stay alive as long as the
// collection does.
vtkSmartPointer<vtkActorCollection> collectionOf(const Actors &actors)
{
    auto collection = vtkSmartPointer<vtkActorCollection>::New();
    for (const auto &actor : actors)
        collection->AddItem(actor);
    return collection;
}

// An image one pixel wide and two high, the lower pixel first as VTK stores rows.
vtkSmartPointer<vtkTexture> textureOf(const QColor &lower, const QColor &upper)
{
    // Row 0 is the bottom row in VTK while QImage counts from the top, so a picture written
    // unflipped shows the upper colour at pixel (0, 0) and a flipped one shows the lower colour.
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(1, 2, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    const QColor colours[2] = {lower, upper};
    for (int y = 0; y < 2; ++y) {
        auto *pixel = static_cast<unsigned char *>(image->GetScalarPointer(0, y, 0));
        pixel[0] = uchar(colours[y].red());
        pixel[1] = uchar(colours[y].green());
        pixel[2] = uchar(colours[y].blue());
    }
    auto texture = vtkSmartPointer<vtkTexture>::New();
    texture->SetInputData(image);
    return texture;
}

// A square image of seeded noise, whose PNG form cannot be small.
vtkSmartPointer<vtkTexture> noiseTexture(int side)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(side, side, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    auto *bytes = static_cast<unsigned char *>(image->GetScalarPointer());
    // The fixed seed gives the same bytes on every run, so the size of the PNG does not vary
    // between runs. Each byte is the low eight bits of one generator value; a side of 64 fills 64
    // * 64 * 3 = 12288 bytes, which noise keeps from compressing noticeably.
    std::mt19937 generator(7);
    for (int i = 0; i < side * side * 3; ++i)
        bytes[i] = uchar(generator());
    auto texture = vtkSmartPointer<vtkTexture>::New();
    texture->SetInputData(image);
    return texture;
}

// The top pixel of a PNG file as an image viewer shows it.
QColor topPixel(const QString &path)
{
    // An unreadable or absent picture gives an invalid QColor, which equals none of the colours
    // the tests expect, so a missing file fails the comparison instead of reading a pixel from a
    // null image.
    const QImage image(path);
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

// The points and element references of an OBJ text, read line by line on their own.
struct ObjContents
{
    QVector<QVector<double>> vertices;
    QStringList badReferences; // references beyond the elements written before them
};

// Walks the text once, counting elements as they appear, and checks each reference against the
// counts reached at that point. A "v" line must carry three numbers, since its words are indexed
// without a length check.
ObjContents parseObj(const QByteArray &text)
{
    ObjContents parsed;
    int counts[3] = {0, 0, 0}; // vertices, texture coordinates, normals so far
    for (const QByteArray &line : text.split('\n')) {
        // simplified() drops the trailing space that line and point elements carry, which would
        // otherwise give an empty last word and a false bad reference. An empty line still splits
        // into one empty word, so first() is valid.
        const QList<QByteArray> words = line.simplified().split(' ');
        const QByteArray &kind = words.first();
        if (kind == "v") {
            parsed.vertices << QVector<double>{words[1].toDouble(), words[2].toDouble(), words[3].toDouble()};
            ++counts[0];
        } else if (kind == "vt") {
            ++counts[1];
        } else if (kind == "vn") {
            ++counts[2];
        } else if (kind == "f" || kind == "l" || kind == "p") {
            for (int w = 1; w < words.size(); ++w) {
                const QList<QByteArray> numbers = words[w].split('/');
                // Position in the reference selects the counter: 0 for the vertex, 1 for the
                // texture coordinate, 2 for the normal. "4//1" splits into "4", "" and "1", so it
                // needs four vertices and one normal so far.
                for (int k = 0; k < numbers.size() && k < 3; ++k) {
                    // Only the texture and normal places may be empty. An empty vertex place goes
                    // on to toInt, which gives 0 and so counts as bad.
                    if (k > 0 && numbers[k].isEmpty())
                        continue;
                    const int number = numbers[k].toInt();
                    // OBJ numbers start at 1. Zero, text that is not a number and negative
                    // relative references all fall below that and are reported. A line is added
                    // once per bad number, so it can appear several times.
                    if (number < 1 || number > counts[k])
                        parsed.badReferences << QString::fromLatin1(line);
                }
            }
        }
    }
    return parsed;
}

// The source bounds as the writer must place them: (0.0025 y, -0.0025 (x - cx), 0.0025 z).
QVector<double> placedBounds(const double source[6], double centreX)
{
    // The second axis is negated, so the largest source x gives the minimum and the two ends swap
    // places. With x from 100 to 300 and centreX 0 the axis runs from -0.75 to -0.25; unswapped,
    // the pair would be in the wrong order for VTK's min, max layout.
    return {0.0025 * source[2], 0.0025 * source[3], -0.0025 * (source[1] - centreX),
            -0.0025 * (source[0] - centreX), 0.0025 * source[4], 0.0025 * source[5]};
}

bool boundsMatch(const double *bounds, const QVector<double> &expected)
{
    // The tolerance is absolute and leaves room for rounding in the decimal text and in
    // single-precision points, while staying far below the 0.0025 that one source unit becomes.
    for (int i = 0; i < 6; ++i)
        if (qAbs(bounds[i] - expected[i]) > 1e-5)
            return false;
    return true;
}

// Three points that do not lie on one straight line, used both as a polyline and as loose
// vertices. Three rather than four makes the next actor start at vertex 4, so its vertex numbers
// differ from its normal numbers.
const QList<QVector<double>> kLine{{0, 0, 0}, {100, 50, 0}, {200, 0, 10}};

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
        exporter->SetFilePrefix(dir.filePath("model.obj").toLatin1().constData());
        // Centre x of 200 moves the corner at x = 400 to -0.0025 * (400 - 200) = -0.5, the value
        // checked below.
        const double centre[3] = {200, 200, 0};
        exporter->writeActors(actors, centre);
        const QByteArray obj = contents(dir.filePath("model.obj"));
        QVERIFY(obj.contains("mtllib model.mtl\n"));
        const QStringList vertices = linesStarting(obj, "v ");
        // The size check above has to come first, because it stops the test before a missing line
        // is indexed. Word 0 is the "v", so the coordinates start at word 1.
        QCOMPARE(vertices.size(), 8);
        // (x, y, z) -> (0.0025 y, -0.0025 (x - cx), 0.0025 z): the second corner (400, 0, 0).
        const QStringList second = vertices[1].split(' ');
        QVERIFY(qAbs(second[1].toDouble() - 0.0) < 1e-9);
        QVERIFY(qAbs(second[2].toDouble() - (-0.5)) < 1e-9);
        QCOMPARE(linesStarting(obj, "vn ").size(), 8);
        QCOMPARE(linesStarting(obj, "f "), (QStringList{"f 1//1 2//2 3//3 4//4", "f 5//5 6//6 7//7 8//8"}));
        // The expected material number equals the actor's first vertex number: the first quad
        // takes vertices 1 to 4, so the second one's material is mtl5 and not mtl2. Texture file
        // names in later tests follow the same numbers.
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
        // The middle actor uses vertices and normals 5 to 8 but no texture coordinates. The third
        // therefore starts at vertex 9 and normal 9 but at texture coordinate 5, giving 9/5/9.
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
        // The second triangle is listed as 3 2 4, not 2 3 4. Neighbouring triangles of a strip
        // alternate in direction, so swapping two corners of every other one keeps all faces
        // turned the same way.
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
        // The hidden actor goes in first on purpose. If it were counted at all, the visible quad
        // would begin at vertex 5 and its material would no longer be mtl1.
        actors->AddItem(hidden);
        actors->AddItem(actorOf(kQuad, false, false));
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath("model.obj").toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        exporter->writeActors(actors, centre);
        QCOMPARE(linesStarting(contents(dir.filePath("model.mtl")), "newmtl "), QStringList{"newmtl mtl1"});
        QCOMPARE(linesStarting(contents(dir.filePath("model.obj")), "v ").size(), 4);
    }

    // A model written over an older, longer one holds exactly what a fresh write gives.
    void aLongerOldModelLeavesNoTail()
    {
        QTemporaryDir fresh;
        QTemporaryDir used;
        // The planted files are far longer than a one-quad model, so writing over their start
        // without dropping the rest would leave a run of x at the end and break the comparison
        // with the fresh folder.
        QVERIFY(orvextest::putFileBytes(used.filePath("model.obj"), QByteArray(100000, 'x')));
        QVERIFY(orvextest::putFileBytes(used.filePath("model.mtl"), QByteArray(100000, 'x')));
        const double centre[3] = {200, 200, 0};
        for (QTemporaryDir *dir : {&fresh, &used}) {
            auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
            exporter->SetFilePrefix(dir->filePath("model.obj").toLatin1().constData());
            QVERIFY(exporter->writeActors(collectionOf({actorOf(kQuad, Cell::Polygon, false)}), centre));
            QCOMPARE(exporter->errorText(), QString());
        }
        // The exact listing also shows that no temporary or extra file remains beside the model
        // after a successful export.
        QCOMPARE(QDir(fresh.path()).entryList(QDir::Files), (QStringList{"model.mtl", "model.obj"}));
        QCOMPARE(contents(used.filePath("model.obj")), contents(fresh.filePath("model.obj")));
        QCOMPARE(contents(used.filePath("model.mtl")), contents(fresh.filePath("model.mtl")));
        // The equality checks above would also pass for two models cut short in the same way;
        // requiring the final face line rules that out.
        QVERIFY(contents(fresh.filePath("model.obj")).endsWith("f 1//1 2//2 3//3 4//4\n"));
    }

    // The model takes the prefix's name without its ".obj" or ".mtl", whatever dots it holds; models of
    // a shorter name in the folder stay as they were.
    void aModelIsNamedAfterTheWholePrefix_data()
    {
        // Qt Test calls the function with the _data suffix first and then runs the test of the
        // same name once per row. QFETCH finds columns by name, so the names and types here must
        // match those fetched there.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("model");
        QTest::newRow("two dots") << "model.final.obj" << "model.final";
        QTest::newRow("materials named") << "model.final.mtl" << "model.final";
        QTest::newRow("extension in capitals") << "rocket.v2.OBJ" << "rocket.v2";
        QTest::newRow("no extension") << "rocket.v2" << "rocket.v2";
    }
    void aModelIsNamedAfterTheWholePrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, model);
        QTemporaryDir dir;
        // These are the names that cutting the prefix at its first dot would produce:
        // model.final.obj would become model.obj, and rocket.v2 would become rocket.obj. Their
        // unchanged contents at the end show that the cut was not made there.
        QVERIFY(orvextest::putFileBytes(dir.filePath("model.obj"), "older\n"));
        QVERIFY(orvextest::putFileBytes(dir.filePath("rocket.obj"), "older\n"));
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath(prefix).toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        QVERIFY(exporter->writeActors(collectionOf({actorOf(kQuad, Cell::Polygon, false)}), centre));
        QStringList files{"model.obj", "rocket.obj", model + ".mtl", model + ".obj"};
        files.sort();
        // The full listing pins the exact file names, including a lower-case .obj when the prefix
        // ended in .OBJ, and shows that nothing else was created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);
        QVERIFY(contents(dir.filePath(model + ".obj")).contains("mtllib " + model.toLatin1() + ".mtl\n"));
        QCOMPARE(contents(dir.filePath("model.obj")), QByteArray("older\n"));
        QCOMPARE(contents(dir.filePath("rocket.obj")), QByteArray("older\n"));
    }

    void elementsNameTheirOwnNumbers_data()
    {
        QTest::addColumn<Actors>("actors");
        QTest::addColumn<QStringList>("elements");
        // Lines take vertices 1 to 3 but bring no normals, so the quad after them pairs vertex 4
        // with normal 1. The trailing space in the "l" and "p" strings is part of the expected
        // text, as the comparison is exact.
        QTest::newRow("lines before a quad with normals")
            << Actors{actorOf(kLine, Cell::Line, false), actorOf(kQuad, Cell::Polygon, false)}
            << QStringList{"l 1 2 3 ", "f 4//1 5//2 6//3 7//4"};
        QTest::newRow("points before a textured quad")
            << Actors{actorOf(kLine, Cell::Vertex, false), actorOf(kQuad, Cell::Polygon, true)}
            << QStringList{"p 1 2 3 ", "f 4/1/1 5/2/2 6/3/3 7/4/4"};
        QTest::newRow("textured lines after a quad")
            << Actors{actorOf(kQuad, Cell::Polygon, false), actorOf(kLine, Cell::Line, true)}
            << QStringList{"f 1//1 2//2 3//3 4//4", "l 5/1 6/2 7/3 "};
    }

    // Vertices, texture coordinates and normals are numbered apart: an actor without normals or
    // texture coordinates moves only the vertex numbers.
    void elementsNameTheirOwnNumbers()
    {
        QFETCH(Actors, actors);
        QFETCH(QStringList, elements);
        QTemporaryDir dir;
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath("model.obj").toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        QVERIFY(exporter->writeActors(collectionOf(actors), centre));
        const QByteArray obj = contents(dir.filePath("model.obj"));
        QStringList written;
        for (const QByteArray &line : obj.split('\n'))
            if (line.startsWith("f ") || line.startsWith("l ") || line.startsWith("p "))
                written << QString::fromLatin1(line);
        QCOMPARE(written, elements);
        // An independent check beside the literal strings: every number must also refer to an
        // element already written above it in the file.
        QCOMPARE(parseObj(obj).badReferences, QStringList());
    }

    // Each model's textures carry its name, so a second model in the same folder keeps the first
    // one's picture.
    void texturesCarryTheModelName()
    {
        QTemporaryDir dir;
        // One exporter writes both models, so the numbering has to start afresh with each
        // writeActors call: both pictures are expected as texture1.
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->setExportFlag(false);
        const double centre[3] = {0, 0, 0};
        const QStringList names{"first", "second"};
        const QColor tops[2] = {QColor(Qt::red), QColor(Qt::green)};
        for (int i = 0; i < 2; ++i) {
            auto actor = actorOf(kQuad, Cell::Polygon, true);
            actor->SetTexture(textureOf(Qt::black, tops[i]));
            exporter->SetFilePrefix(dir.filePath(names[i] + ".obj").toLatin1().constData());
            QVERIFY(exporter->writeActors(collectionOf({actor}), centre));
        }
        // The files are read only after both exports. Checking the first model inside the writing
        // loop would miss a second export replacing its picture.
        for (int i = 0; i < 2; ++i) {
            const QString texture = names[i] + "_texture1.png";
            QCOMPARE(linesStarting(contents(dir.filePath(names[i] + ".mtl")), "map_Kd "), QStringList{"map_Kd " + texture});
            QCOMPARE(topPixel(dir.filePath(texture)), tops[i]);
        }
    }

    void onlyPropertyTexturesAreFlipped_data()
    {
        QTest::addColumn<bool>("exportFlag");
        QTest::addColumn<bool>("flipped");
        QTest::newRow("visualiser models") << true << true;
        QTest::newRow("3-D model export") << false << false;
    }

    // A texture from the property's textures, the last by name, is turned upside down when the
    // export flag asks for it; the next model's own texture is written as it is.
    void onlyPropertyTexturesAreFlipped()
    {
        QFETCH(bool, exportFlag);
        QFETCH(bool, flipped);
        QTemporaryDir dir;
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->setExportFlag(exportFlag);
        const double centre[3] = {0, 0, 0};

        auto first = actorOf(kQuad, Cell::Polygon, true);
        auto albedo = textureOf(Qt::black, Qt::white);
        // vtkProperty refuses an albedoTex that is not marked as sRGB, so without this line the
        // property would hold only normalTex and the expected file name would not come about.
        albedo->UseSRGBColorSpaceOn();
        first->GetProperty()->SetTexture("albedoTex", albedo);
        first->GetProperty()->SetTexture("normalTex", textureOf(Qt::red, Qt::blue));
        exporter->SetFilePrefix(dir.filePath("first.obj").toLatin1().constData());
        QVERIFY(exporter->writeActors(collectionOf({first}), centre));
        // The file name carries albedoTex while the pixel check expects normalTex's colours, red
        // below and blue above. Flipped, red is on top; unflipped, blue. Black or white there
        // would mean that the albedo picture was written instead.
        QCOMPARE(linesStarting(contents(dir.filePath("first.mtl")), "map_Kd "),
                 QStringList{"map_Kd first_albedoTex_1.png"});
        QCOMPARE(topPixel(dir.filePath("first_albedoTex_1.png")), flipped ? QColor(Qt::red) : QColor(Qt::blue));

        auto second = actorOf(kQuad, Cell::Polygon, true);
        second->SetTexture(textureOf(Qt::green, Qt::yellow));
        exporter->SetFilePrefix(dir.filePath("second.obj").toLatin1().constData());
        QVERIFY(exporter->writeActors(collectionOf({second}), centre));
        // Yellow is the upper colour, expected in both rows. As the same exporter wrote the
        // flipped picture before, this also shows that the flip does not carry over to an actor's
        // own texture.
        QCOMPARE(topPixel(dir.filePath("second_texture1.png")), QColor(Qt::yellow));
    }

    void aFileThatCannotBeWrittenStopsTheExport_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("blockerIsFile");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("failedFile");
        // Each row blocks a different output. A path below a plain file cannot be created, and a
        // folder already holding the wanted name cannot be replaced by a file. The failedFile
        // column is the path that the message must contain.
        QTest::newRow("folder is a file") << "models" << true << "models/model.obj" << "models/model.obj";
        QTest::newRow("material name taken by a folder") << "model.mtl" << false << "model.obj" << "model.mtl";
        QTest::newRow("texture name taken by a folder") << "model_texture1.png" << false << "model.obj"
                                                        << "model_texture1.png";
    }

    // A file that cannot be written ends the export with a message naming it; the old model stays.
    void aFileThatCannotBeWrittenStopsTheExport()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, blockerIsFile);
        QFETCH(QString, prefix);
        QFETCH(QString, failedFile);
        QTemporaryDir dir;
        if (blockerIsFile)
            QVERIFY(orvextest::putFileBytes(dir.filePath(blocker), "not a folder\n"));
        else
            QVERIFY(QDir(dir.path()).mkdir(blocker));
        QVERIFY(orvextest::putFileBytes(dir.filePath("model.obj"), "old model\n"));
        auto actor = actorOf(kQuad, Cell::Polygon, true);
        // The actor needs a texture so that the row blocking model_texture1.png has a picture to
        // fail on; the other rows do not depend on it.
        actor->SetTexture(textureOf(Qt::black, Qt::white));
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath(prefix).toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        QVERIFY(!exporter->writeActors(collectionOf({actor}), centre));
        // The message is compared in the platform's own separator style, since filePath() returns
        // forward slashes on every system.
        QVERIFY2(exporter->errorText().contains(QDir::toNativeSeparators(dir.filePath(failedFile))),
                 qPrintable(exporter->errorText()));
        QCOMPARE(orvextest::fileBytes(dir.filePath("model.obj")), QByteArray("old model\n"));
    }

    void aWriteThatCannotReachTheDiskKeepsTheOldModel_data() { orvextest::addWriteFailureRows(); }

    // Bytes that cannot reach the disk fail the export with the system's reason; the old model stays.
    void aWriteThatCannotReachTheDiskKeepsTheOldModel()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        folder.fileHolding("model.obj", "old model\n");
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(folder.filePath("model.obj").toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        // Built before the failing stretch, so that only the export itself runs inside
        // whileFailing.
        auto actors = collectionOf({actorOf(kQuad, Cell::Polygon, false)});
        QVERIFY(!folder.whileFailing([&] { return exporter->writeActors(actors, centre); }));
        const QString text = exporter->errorText();
        // Either file may be the one named, so the test does not depend on the order in which the
        // exporter writes the model and its materials.
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder.filePath("model.obj")))
                     || text.contains(QDir::toNativeSeparators(folder.filePath("model.mtl"))),
                 qPrintable(text));
        QVERIFY2(text.contains(orvextest::systemReason(failure)), qPrintable(text));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // The model's first texture can be written, its second one cannot: no file of the old model
    // changes, the first texture included.
    void aModelThatCannotBeCompletedReplacesNoFile()
    {
        QTemporaryDir dir;
        const QMap<QString, QByteArray> old{
            {"model.obj", "old model\n"}, {"model.mtl", "old materials\n"}, {"model_texture1.png", "old texture\n"}};
        for (auto file = old.cbegin(); file != old.cend(); ++file)
            QVERIFY(orvextest::putFileBytes(dir.filePath(file.key()), file.value()));
        auto small = actorOf(kQuad, Cell::Polygon, true);
        small->SetTexture(textureOf(Qt::black, Qt::white));
        auto large = actorOf(kQuad, Cell::Polygon, true);
        large->SetTexture(noiseTexture(64));
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath("model.obj").toLatin1().constData());
        const double centre[3] = {0, 0, 0};
        // Declared outside the block so that the result outlives the limit. Starting at true means
        // the check below passes only if writeActors really returned false.
        bool written = true;
        {
            // Room for the model, its materials and the first texture, not for the second texture's
            // many thousand bytes of noise.
            const FileSizeLimit limit(4096);
            QVERIFY(limit.active());
            written = exporter->writeActors(collectionOf({small, large}), centre);
        }
        QVERIFY(!written);
        // The second quad starts at vertex 5, hence texture5. Naming that file shows that the
        // export got past the small texture before it failed.
        QVERIFY2(exporter->errorText().contains(QDir::toNativeSeparators(dir.filePath("model_texture5.png"))),
                 qPrintable(exporter->errorText()));
        // QMap returns its keys sorted, which matches the directory's order by name: "model."
        // comes before "model_". An equal list also means that neither the second texture nor a
        // temporary file stayed behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(old.keys()));
        for (auto file = old.cbegin(); file != old.cend(); ++file)
            QCOMPARE(orvextest::fileBytes(dir.filePath(file.key())), file.value());
    }

    void readersFindTheSourceGeometry_data()
    {
        QTest::addColumn<Actors>("actors");
        QTest::addColumn<double>("centreX");
        const QList<QVector<double>> base{{100, -50, 20}, {300, -50, 20}, {300, 150, 20}, {100, 150, 20}};
        const QList<QVector<double>> zigzag{{-80, 10, 0},  {-60, 90, 30},  {-20, 5, 60},
                                            {10, 120, 90}, {70, -30, 120}, {90, 60, 150}};
        QList<QVector<double>> shifted = kQuad;
        for (QVector<double> &point : shifted)
            point = {point[0] + 700, point[1] - 300, point[2] + 250};
        // The bases are off the origin on each axis, so a missing offset or a swapped axis shows
        // in the bounds. With centre 200, x from 100 to 300 becomes -0.25 to 0.25; the textured
        // row's centre of 0 leaves it off-centre.
        QTest::newRow("quad") << Actors{actorOf(base, Cell::Polygon, false)} << 200.0;
        QTest::newRow("textured quad") << Actors{actorOf(base, Cell::Polygon, true)} << 0.0;
        QTest::newRow("strip") << Actors{actorOf(zigzag, Cell::Strip, false)} << 5.0;
        // The quads together span x from 0 to 1100, so a centre of 550 gives -1.375 to 1.375 on
        // the second axis. Bounds taken from only one actor could not match.
        QTest::newRow("two quads") << Actors{actorOf(kQuad, Cell::Polygon, false), actorOf(shifted, Cell::Polygon, false)}
                                   << 550.0;
    }

    // The written OBJ, read by VTK's reader and by the parser above, holds the source's points placed
    // for the visualiser, and every face names elements that exist.
    void readersFindTheSourceGeometry()
    {
        QFETCH(Actors, actors);
        QFETCH(double, centreX);
        vtkIdType pointCount = 0;
        // Each minimum starts huge and each maximum hugely negative, so the first actor's bounds
        // replace them and later ones can only widen the box.
        double source[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
        for (const auto &actor : actors) {
            vtkDataSet *data = actor->GetMapper()->GetInput();
            pointCount += data->GetNumberOfPoints();
            const double *b = data->GetBounds();
            for (int i = 0; i < 6; i += 2) {
                source[i] = qMin(source[i], b[i]);
                source[i + 1] = qMax(source[i + 1], b[i + 1]);
            }
        }
        const QVector<double> expected = placedBounds(source, centreX);

        QTemporaryDir dir;
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(dir.filePath("model.obj").toLatin1().constData());
        // Only x of the centre may affect the result. The y and z values are large on purpose:
        // subtracting either would move the model by 0.0025 * 1000 = 2.5, far beyond the
        // tolerance.
        const double centre[3] = {centreX, -1000, 1000};
        QVERIFY(exporter->writeActors(collectionOf(actors), centre));

        auto reader = vtkSmartPointer<vtkOBJReader>::New();
        reader->SetFileName(dir.filePath("model.obj").toLocal8Bit().constData());
        reader->Update();
        // The point count is checked as well as the bounds, because bounds alone would not reveal
        // a missing or repeated interior point of the zigzag strip.
        QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), pointCount);
        QVERIFY(boundsMatch(reader->GetOutput()->GetBounds(), expected));

        const ObjContents parsed = parseObj(contents(dir.filePath("model.obj")));
        QCOMPARE(parsed.vertices.size(), int(pointCount));
        QCOMPARE(parsed.badReferences, QStringList());
        double bounds[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
        for (const QVector<double> &v : parsed.vertices)
            for (int k = 0; k < 3; ++k) {
                bounds[2 * k] = qMin(bounds[2 * k], v[k]);
                bounds[2 * k + 1] = qMax(bounds[2 * k + 1], v[k]);
            }
        QVERIFY(boundsMatch(bounds, expected));
    }
};

// A Q_OBJECT class defined in a source file needs its moc output included after the definition, as
// happens directly below. Without that include the class's meta-object code would be missing at
// link time.
ORVEX_TEST(TestCustomObjExporter)
#include "tst_CustomObjExporter.moc"
