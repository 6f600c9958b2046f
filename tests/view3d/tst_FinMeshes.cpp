/*
 * Builds fin meshes straight from an outline and a few numbers, in square, rounded and airfoil
 * profiles, and compares their volume, bounds and thickness with values worked out from the
 * outline. The helpers make outlines as lists of corner points, x along the chord and y away from
 * the body, and measure a finished mesh or a table of section rows. Tests of the shape call
 * buildMesh with a null owner; the STL tests pass a fin set actor, which supplies the file name.
 * The volume of a free-form airfoil is also read from the global object.
 */
#include "common/NumericCheck.h"
#include "common/Shoelace.h"
#include "common/TestMain.h"

#include "appstate/COrvexGlobal.h"
#include "components/CFinSet.h"
#include "view3d/AirfoilSections.h"
#include "view3d/RktFinActors.h"
#include "view3d/RktWing.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <vtkActor.h>
#include <vtkLODActor.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLReader.h>

#include <cmath>
#include <memory>

namespace {

using Outline = QVector<QPointF>;

// One data row of squareFinVolume. The tab is described twice: its corners are part of the
// outline, and its length, depth and offset are passed to buildMesh as well, so the two must
// agree.
struct FinShape
{
    Outline outline;
    int planform = RktWing::Trapezoidal;
    double tabLength = 0;
    double tabDepth = 0;
    double tabOffset = 0;
};

// Root chord 60 at the body radius 20, span 40, tip chord 30 at a sweep of 20.
Outline trapezoid(double rootY = 20)
{
    // The corners run from the rear end of the root over the tip to the front end of the root. The
    // area is (60 + 30) / 2 · 40 = 1800.
    return {{60, rootY}, {50, rootY + 40}, {20, rootY + 40}, {0, rootY}};
}

// The 37 points of the half ellipse of chord Cr and span S on the root at height b.
Outline ellipse(double Cr, double S, double b)
{
    Outline points;
    // Steps of 5 degrees from the rear to the front end of the root: k = 0 gives (Cr, b), k = 18
    // the tip (Cr/2, b + S), k = 36 gives (0, b).
    for (int k = 0; k <= 36; ++k) {
        const double g = 5 * k * M_PI / 180;
        points << QPointF(Cr / 2 + Cr / 2 * std::cos(g), b + S * std::sin(g));
    }
    return points;
}

// A tab of length L and depth D at offset O along the root at height b, as the fin outline carries it.
Outline withTab(Outline outline, double O, double L, double D, double b)
{
    // The outline ends at (0, b), so at offset 0 this point would repeat its last corner. Offset
    // 10, length 30, depth 8 at height 20 append (10, 20), (10, 12), (40, 12) and (40, 20), and
    // the outline then closes along the root to its first corner.
    if (O != 0)
        outline << QPointF(O, b);
    outline << QPointF(O, b - D) << QPointF(O + L, b - D) << QPointF(O + L, b);
    return outline;
}

// Volume of the closed mesh, its faces first oriented consistently.
double meshVolume(vtkPolyData *mesh)
{
    // vtkMassProperties sums signed contributions of the faces, which cancel wrongly unless the
    // faces agree in orientation.
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputData(mesh);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputConnection(normals->GetOutputPort());
    mass->Update();
    return mass->GetVolume();
}

// z extent (max − min) of the mesh points whose y lies within 1e-6 of the height.
double thicknessAt(vtkPolyData *mesh, double y, double *xOfThickest = nullptr)
{
    // If no point lies at the height, the result is -2e9, which fails any comparison with a real
    // thickness. The x reported is that of the highest z, not of the widest gap, and the first
    // point wins a tie.
    double low = 1e9, high = -1e9, best = -1e9;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        double p[3];
        mesh->GetPoint(i, p);
        if (std::fabs(p[1] - y) > 1e-4)
            continue;
        low = std::min(low, p[2]);
        high = std::max(high, p[2]);
        if (xOfThickest && p[2] > best) {
            best = p[2];
            *xOfThickest = p[0];
        }
    }
    return high - low;
}

// The shoelace area of the Part's section rows: the upper rows mirrored below.
double sectionArea(const std::vector<AirfoilSections::Row> &rows)
{
    Outline points;
    for (const AirfoilSections::Row &row : rows)
        points << QPointF(row.x, row.z);
    return shoelace(points);
}

} // namespace

// Needed for FinShape to serve as a data column. The macro specialises a Qt template and therefore
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(FinShape)

class TestFinMeshes : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_global = std::make_unique<COrvexGlobal>(); }
    void cleanup() { m_global.reset(); }

    void sectionTables()
    {
        QCOMPARE(AirfoilSections::standard().size(), size_t(35));
        QCOMPARE(AirfoilSections::freeForm().size(), size_t(37));
        QCOMPARE(AirfoilSections::fineEdge().size(), size_t(97));
        QCOMPARE(AirfoilSections::fineRoot().size(), size_t(97));
        for (const auto *rows : {&AirfoilSections::standard(), &AirfoilSections::freeForm(), &AirfoilSections::fineEdge()}) {
            QCOMPARE(rows->front().x, rows->back().x);
            QCOMPARE(rows->front().z, rows->back().z);
            const size_t middle = rows->size() / 2;
            // Row i of the upper side pairs with row size - 1 - i of the lower: in the table of
            // 35, row 0 with row 34. The middle row, 17, has no partner and is left out.
            for (size_t i = 0; i < middle; ++i) {
                QCOMPARE((*rows)[i].x, (*rows)[rows->size() - 1 - i].x);
                QCOMPARE((*rows)[i].z, -(*rows)[rows->size() - 1 - i].z);
            }
        }
        // Rows 46 and 47 (x = 0.99 and 0.995) tell the variants apart.
        QCOMPARE(AirfoilSections::fineEdge()[46].z, 0.0003);
        QCOMPARE(AirfoilSections::fineRoot()[46].z, 0.0006);
        QCOMPARE(AirfoilSections::fineEdge()[47].z, 0.0001);
        QCOMPARE(AirfoilSections::fineRoot()[47].z, 0.0003);
        QCOMPARE(AirfoilSections::fineRoot()[4].x, 0.012);
        QCOMPARE(AirfoilSections::standard()[4].x, 0.0125);
        // Areas of the unit-chord sections, from the rows as the Part lists them.
        QVERIFY_ABSOLUTE(sectionArea(AirfoilSections::standard()), 0.0334785, 1e-7);
        QVERIFY_ABSOLUTE(sectionArea(AirfoilSections::freeForm()), 0.0336285, 1e-7);
    }

    void squareFinVolume_data()
    {
        QTest::addColumn<FinShape>("shape");
        QTest::addColumn<double>("thickness");
        QTest::newRow("trapezoid") << FinShape{trapezoid()} << 3.0;
        QTest::newRow("trapezoid with a tab at offset 10")
            << FinShape{withTab(trapezoid(), 10, 30, 8, 20), RktWing::Trapezoidal, 30, 8, 10} << 3.0;
        QTest::newRow("trapezoid with a tab at offset 0")
            << FinShape{withTab(trapezoid(), 0, 40, 8, 20), RktWing::Trapezoidal, 40, 8, 0} << 3.0;
        QTest::newRow("delta: tip chord 0") << FinShape{{{60, 20}, {50, 60}, {0, 20}}} << 2.0;
        QTest::newRow("37-point ellipse, chord 1, span 1") << FinShape{ellipse(1, 1, 0), RktWing::Elliptical} << 0.02;
        QTest::newRow("ellipse with a tab")
            << FinShape{withTab(ellipse(80, 50, 15), 20, 40, 6, 15), RktWing::Elliptical, 40, 6, 20} << 2.5;
        QTest::newRow("free-form") << FinShape{{{70, 10}, {65, 30}, {40, 55}, {30, 52}, {0, 10}}, RktWing::FreeForm} << 4.0;
        QTest::newRow("free-form with a tab")
            << FinShape{withTab({{70, 10}, {65, 30}, {40, 55}, {0, 10}}, 15, 40, 7, 10), RktWing::FreeForm, 40, 7, 15}
            << 4.0;
    }

    // A square-edged fin is its outline's slab: volume = outline area × t, z from 0 to t.
    void squareFinVolume()
    {
        QFETCH(FinShape, shape);
        QFETCH(double, thickness);
        RktWing wing;
        CRender3DOptions options;
        QVERIFY(wing.buildMesh(nullptr, shape.outline, thickness, RktWing::Square, shape.planform, 0, 0, shape.tabLength,
                               shape.tabDepth, shape.tabOffset, false, 0.35, options));
        vtkPolyData *mesh = wing.mesh();
        const double area = shoelace(shape.outline);
        // The plain trapezoid gives 1800 · 3 = 5400. Its tab at offset 10 adds 30 · 8 = 240 to the
        // area, which makes 6120.
        QVERIFY_RELATIVE(meshVolume(mesh), area * thickness, 1e-5);
        double bounds[6];
        mesh->GetBounds(bounds);
        QVERIFY_ABSOLUTE(bounds[4], 0.0, 1e-6);
        QVERIFY_ABSOLUTE(bounds[5], thickness, 1e-6);
    }

    // The polygon consists of 36 triangles of 5 degrees about the middle of the root, so its area
    // is 0.5 · 1 · 18 · sin 5° = 0.784402, against 0.785398 for the true curve.
    void ellipseOutlineArea()
    {
        // The 37-point polygon, a little short of the true half ellipse π/4.
        QVERIFY_ABSOLUTE(shoelace(ellipse(1, 1, 0)), 0.784402, 1e-6);
    }

    // The slab stops t/2 short of each edge; the edge cylinders of radius t/2 (30-gons) restore the
    // chord; each cylinder adds its section 15 sin 12° (t/2)² per unit of span.
    void roundedTrapezoid_data()
    {
        QTest::addColumn<double>("tabLength");
        QTest::addColumn<double>("tabDepth");
        QTest::newRow("without tab") << 0.0 << 0.0;
        QTest::newRow("tab of depth 0: no tab slab") << 30.0 << 0.0;
        QTest::newRow("with tab") << 30.0 << 8.0;
    }

    void roundedTrapezoid()
    {
        QFETCH(double, tabLength);
        QFETCH(double, tabDepth);
        const double t = 4, span = 40;
        Outline outline = trapezoid();
        if (tabLength * tabDepth > 0)
            outline = withTab(outline, 10, tabLength, tabDepth, 20);
        RktWing wing;
        CRender3DOptions options;
        QVERIFY(wing.buildMesh(nullptr, outline, t, RktWing::Rounded, RktWing::Trapezoidal, 0, 0, tabLength, tabDepth, 10,
                               false, 0.35, options));
        vtkPolyData *mesh = wing.mesh();
        double bounds[6];
        mesh->GetBounds(bounds);
        // A 30-gon of radius 2 has its flat sides at 2 · cos 6° = 1.989, so an edge may fall about
        // 0.011 short of the chord; the tolerance of 0.02 allows for it.
        QVERIFY_ABSOLUTE(bounds[0], 0.0, 0.02);
        QVERIFY_ABSOLUTE(bounds[1], 60.0, 0.02);
        const Outline shortened{{60 - t / 2, 20}, {50 - t / 2, 60}, {20 + t / 2, 60}, {0 + t / 2, 20}};
        // The slab has chords 56 and 26, so 1640 · 4 = 6560. Each cylinder has the section 3.1187
        // · 4 = 12.475, and two of them over the span of 40 add 997.98, in total 7557.98. A
        // cylinder counts in full although half of it lies inside the slab, because the volumes of
        // overlapping closed parts add up. The tab brings another 30 · 8 · 4 = 960.
        double expected = shoelace(shortened) * t + 2 * 15 * std::sin(12 * M_PI / 180) * (t / 2) * (t / 2) * span;
        if (tabLength * tabDepth > 0)
            expected += tabLength * tabDepth * t;
        QVERIFY_RELATIVE(meshVolume(mesh), expected, 1e-4);
        // Compares two truths: the mesh reaches clearly below the root exactly when there is a
        // tab, whose lower edge lies at 12.
        QCOMPARE(bounds[2] < 20 - 1, tabLength * tabDepth > 0);
    }

    void threeCornerTrapezoidEveryEdge_data()
    {
        QTest::addColumn<int>("profile");
        QTest::newRow("square") << int(RktWing::Square);
        QTest::newRow("rounded") << int(RktWing::Rounded);
        QTest::newRow("airfoil") << int(RktWing::Airfoil);
    }

    void threeCornerTrapezoidEveryEdge()
    {
        QFETCH(int, profile);
        // The tip is a single corner, so a profile must cope with a tip chord of 0 and an outline
        // of three points instead of four.
        const Outline delta{{60, 20}, {50, 60}, {0, 20}};
        RktWing wing;
        CRender3DOptions options;
        QVERIFY(wing.buildMesh(nullptr, delta, 2, profile, RktWing::Trapezoidal, 0, 0, 0, 0, 0, false, 0.35, options));
        QVERIFY(wing.actor());
        QVERIFY(wing.mesh()->GetNumberOfCells() > 0);
    }

    void tooShortOutlineIsSquare()
    {
        // The first 20 of the 37 points end just past the tip, so the front half of the edge is
        // missing. The build then still succeeds but falls back to the square slab over these
        // points, closed by a straight line from the last point to the first.
        const Outline partOfAnEllipse = ellipse(80, 50, 15).mid(0, 20);
        RktWing wing;
        CRender3DOptions options;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("too short for their edges"));
        QVERIFY(wing.buildMesh(nullptr, partOfAnEllipse, 3, RktWing::Rounded, RktWing::Elliptical, 0, 0, 0, 0, 0, false,
                               0.35, options));
        QVERIFY_RELATIVE(meshVolume(wing.mesh()), shoelace(partOfAnEllipse) * 3, 1e-5);
    }

    // A rectangle of chord c cut to the free-form section: (table area / 0.05) · c · t · span.
    void freeFormAirfoilVolume()
    {
        const double c = 80, s = 50, t = 5;
        const Outline rectangle{{c, 10}, {c, 10 + s}, {0, 10 + s}, {0, 10}};
        RktWing wing;
        CRender3DOptions options;
        // Cleared first, so that the value checked further down can come only from this build.
        m_global->customFinAirfoilVolume = 0;
        QVERIFY(wing.buildMesh(nullptr, rectangle, t, RktWing::Airfoil, RktWing::FreeForm, 360, 0, 0, 0, 0, false, 0.35,
                               options));
        // Dividing by 0.05, the full thickness of the tabulated section, scales it to thickness 1:
        // 0.0336285 / 0.05 = 0.67257. Times 80 · 5 · 50 = 20000 this gives 13451.4.
        const double expected = sectionArea(AirfoilSections::freeForm()) / 0.05 * c * t * s;
        QVERIFY_ABSOLUTE(expected / (c * t * s), 0.67257, 1e-5);
        QVERIFY_RELATIVE(meshVolume(wing.mesh()), expected, 1e-4);
        // The published volume is in cubic metres, the mesh in cubic millimetres: 13451.4 becomes
        // 1.34514e-5.
        QVERIFY_RELATIVE(m_global->customFinAirfoilVolume, expected * 1e-9, 1e-4);
        // Its thickest point lies at 0.35 of the chord.
        double thickestX = 0;
        thicknessAt(wing.mesh(), 10 + s, &thickestX);
        QVERIFY_ABSOLUTE(thickestX, 0.35 * c, 1e-3);
    }

    void otherFinsLeaveThePublishedVolume()
    {
        // A marker value that no build would produce here: a trapezoidal airfoil has to leave the
        // published volume as it finds it.
        m_global->customFinAirfoilVolume = 1.5;
        RktWing wing;
        CRender3DOptions options;
        wing.buildMesh(nullptr, trapezoid(), 3, RktWing::Airfoil, RktWing::Trapezoidal, 0, 0, 0, 0, 0, false, 0.35, options);
        QCOMPARE(m_global->customFinAirfoilVolume, 1.5);
    }

    void trapezoidalAirfoilSections_data()
    {
        QTest::addColumn<bool>("constant");
        QTest::addColumn<double>("location");
        QTest::newRow("tapering, thickest at 0.35") << false << 0.35;
        QTest::newRow("tapering, thickest at 0.5") << false << 0.5;
        QTest::newRow("constant thickness, thickest at 0.25") << true << 0.25;
    }

    void trapezoidalAirfoilSections()
    {
        QFETCH(bool, constant);
        QFETCH(double, location);
        const double t = 4, rootY = 20, tipY = 60;
        RktWing wing;
        CRender3DOptions options;
        QVERIFY(wing.buildMesh(nullptr, trapezoid(rootY), t, RktWing::Airfoil, RktWing::Trapezoidal, 0, 0, 0, 0, 0, constant,
                               location, options));
        vtkPolyData *mesh = wing.mesh();
        // A tapering fin shrinks in thickness with its chord, from 4 at the root to 4 · 0.5 = 2 at
        // the tip; a constant one stays at 4. The thickest point of the root is expected at 0.35 ·
        // 60 = 21, 0.5 · 60 = 30 or 0.25 · 60 = 15.
        const double ratio = 30.0 / 60.0; // tip chord over root chord
        double thickestX = 0;
        QVERIFY_ABSOLUTE(thicknessAt(mesh, rootY, &thickestX), t, 1e-5);
        QVERIFY_ABSOLUTE(thickestX, location * 60, 1e-4);
        QVERIFY_ABSOLUTE(thicknessAt(mesh, tipY), constant ? t : t * ratio, 1e-5);
        double bounds[6];
        mesh->GetBounds(bounds);
        QVERIFY_ABSOLUTE(bounds[0], 0.0, 1e-5);
        QVERIFY_ABSOLUTE(bounds[1], 60.0, 1e-5);
        QVERIFY_ABSOLUTE(bounds[4], constant ? 0.0 : 0.0, 1e-5);
    }

    void ellipticalAirfoilEdgeIsATenth()
    {
        const double t = 5, Cr = 80, span = 50, b = 15;
        RktWing wing;
        CRender3DOptions options;
        QVERIFY(wing.buildMesh(nullptr, ellipse(Cr, span, b), t, RktWing::Airfoil, RktWing::Elliptical, 0, 0, 0, 0, 0, false,
                               0.35, options));
        vtkPolyData *mesh = wing.mesh();
        // At mid-chord (row x = 0.5, ordinate 0.023) the edge reaches the tip of the span.
        const double rootAtMid = 2 * 0.023 / 0.05 * t;
        QVERIFY_ABSOLUTE(thicknessAt(mesh, b), t, 1e-5);
        // rootAtMid is 2 · 0.023 / 0.05 · 5 = 4.6, so the edge is expected to be 0.46 thick.
        // Mid-chord is the place to look because the outline reaches the full span there.
        QVERIFY_ABSOLUTE(thicknessAt(mesh, b + span), rootAtMid / 10, 1e-4);
    }

    void roundedFreeFormStaysOutsideTheBody()
    {
        const Outline shape{{70, 10}, {65, 30}, {40, 55}, {0, 10}};
        RktWing wing;
        CRender3DOptions options;
        QVERIFY(wing.buildMesh(nullptr, shape, 4, RktWing::Rounded, RktWing::FreeForm, 0, 0, 0, 0, 0, false, 0.35, options));
        double bounds[6];
        wing.mesh()->GetBounds(bounds);
        QVERIFY_ABSOLUTE(bounds[2], 10.0, 1e-3);
        // Here the rounding is added outside the outline instead of being taken from it: the top
        // corner at 55 grows by half the thickness, 2. The root keeps its height of 10, so nothing
        // enters the body.
        QVERIFY_ABSOLUTE(bounds[3], 55.0 + 2, 0.05);
        // The slab alone is 1762.5 · 4 = 7050; the rounding must add to that.
        QVERIFY(meshVolume(wing.mesh()) > shoelace(shape) * 4);
    }

    void levelOfDetailActorIsTheActor()
    {
        RktWing wing;
        CRender3DOptions options;
        wing.buildMesh(nullptr, trapezoid(), 3, RktWing::Square, RktWing::Trapezoidal, 0, 0, 0, 0, 0, false, 0.35, options);
        QVERIFY(wing.lodActor());
        QCOMPARE(wing.actor(), static_cast<vtkActor *>(wing.lodActor()));
        // The same wing is built a second time, so this also shows that the level-of-detail actor
        // of the first build does not survive.
        options.useLODActors = false;
        wing.buildMesh(nullptr, trapezoid(), 3, RktWing::Square, RktWing::Trapezoidal, 0, 0, 0, 0, 0, false, 0.35, options);
        QVERIFY(!wing.lodActor());
        QVERIFY(wing.actor());
    }

    void stlFileInTheFinsOwnFrame_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("ASCII") << false;
        QTest::newRow("binary") << true;
    }

    // Written without the cant, whatever the texture; in the format asked for; no actor.
    void stlFileInTheFinsOwnFrame()
    {
        QFETCH(bool, binary);
        QTemporaryDir dir;
        CFinSet fins;
        // The owner only carries the file name and the format; its own build is not called. The
        // fin set is declared first and so outlives the actor that points to it.
        RktFinSetActor owner(&fins, nullptr);
        owner.setStlFileName(dir.filePath("fin.stl"));
        owner.setStlBinary(binary);
        RktWing wing;
        CRender3DOptions options;
        QVERIFY(wing.buildMesh(&owner, trapezoid(), 3, RktWing::Rounded, RktWing::Trapezoidal, 330, 30, 0, 0, 0, false,
                               0.35, options));
        QVERIFY(!wing.actor());
        QFile file(dir.filePath("fin.stl"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An ASCII STL file begins with the word solid. The comparison works both ways, so a
        // binary file must not begin with it.
        QCOMPARE(bytes.startsWith("solid"), !binary);
        vtkNew<vtkSTLReader> reader;
        reader->SetFileName(file.fileName().toUtf8().constData());
        reader->Update();
        double bounds[6];
        reader->GetOutput()->GetBounds(bounds);
        // The values 330 and 30 passed to buildMesh ask for a tilt. A turn of 330 degrees would
        // spread the chord of 60 over about 30 in z, so an extent of 0 to 3 shows that the file
        // holds the flat fin.
        QVERIFY_ABSOLUTE(bounds[4], 0.0, 1e-4);
        QVERIFY_ABSOLUTE(bounds[5], 3.0, 1e-4);
        QVERIFY_ABSOLUTE(bounds[0], 0.0, 0.02);
        QVERIFY(reader->GetOutput()->GetNumberOfCells() > 0);
    }

    void failedStlWriteIsReported()
    {
        CFinSet fins;
        RktFinSetActor owner(&fins, nullptr);
        // The folder does not exist, so the writer cannot open the file. buildMesh must then both
        // warn and return false.
        owner.setStlFileName("/nonexistent-folder/fin.stl");
        RktWing wing;
        CRender3DOptions options;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        QVERIFY(!wing.buildMesh(&owner, trapezoid(), 3, RktWing::Square, RktWing::Trapezoidal, 0, 0, 0, 0, 0, false, 0.35,
                                options));
    }

private:
    // Made anew for each test and data row, so a volume published by one test cannot reach the
    // next.
    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestFinMeshes)
#include "tst_FinMeshes.moc"
