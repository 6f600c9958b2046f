/*
 * Exports rocket parts to STL files, reads the files back with a reader of its own, and checks the
 * geometry found there; it also drives the dialog that asks for the export's resolution. The
 * helpers build parts with known dimensions, and readStl passes its facets to closedness, volumeOf
 * and boxOf, so the expected figures come from plain geometry and not from the exporter. Parts
 * that belong in a tube are attached to the one in StlScene first, while nose cones and
 * transitions are mostly exported loose. The dialog tests share the settings in m_global, which is
 * made anew for each run of a test, and they queue a callback before opening the modal dialog
 * because that call does not return until the dialog closes.
 */
#include "PartDesigns.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/CRender3DOptions.h"
#include "common/LanguageSetting.h"
#include "common/ModalDriver.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CFinSet.h"
#include "components/CSubAssembly.h"
#include "foundation/KeywordNames.h"
#include "foundation/QzanNumberText.h"
#include "view3d/CExportSTLDlg.h"
#include "view3d/ExportPartStl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

using namespace partdesign;

namespace {

using Vertex = std::array<double, 3>;
using Facet = std::array<Vertex, 3>;

// An STL file as read here from the format alone: binary when its size is 84 + 50 × the count
// at byte 80, ASCII ("vertex x y z" lines) otherwise.
struct StlFile
{
    bool binary = false;
    QVector<Facet> facets;
};

// A file that cannot be opened gives an empty StlFile, which closedness then reports as "no
// facets". A binary file must pass both the size test and the test for a leading "solid"; whatever
// fails either is parsed as text.
StlFile readStl(const QString &path)
{
    QFile file(path);
    StlFile stl;
    if (!file.open(QIODevice::ReadOnly))
        return stl;
    const QByteArray bytes = file.readAll();
    if (bytes.size() >= 84) {
        uint32_t count = 0;
        // The count is put together byte by byte with the lowest byte first, as binary STL stores
        // it, so bytes 2C 01 00 00 give 300 facets.
        for (int i = 0; i < 4; ++i)
            count |= uint32_t(static_cast<unsigned char>(bytes[80 + i])) << (8 * i);
        // The product is taken in 64 bits because an ASCII file has ordinary text at byte 80. Four
        // spaces there read as a count of 538976288, and 50 times that would wrap in 32 bits and
        // could match the size by accident.
        if (qint64(bytes.size()) == 84 + 50 * qint64(count) && !bytes.startsWith("solid")) {
            stl.binary = true;
            for (uint32_t f = 0; f < count; ++f) {
                Facet facet;
                for (int v = 0; v < 3; ++v) {
                    for (int c = 0; c < 3; ++c) {
                        float value;
                        // A record has 12 bytes of normal, three corners of 12 bytes and 2 bytes
                        // of attributes. The z of corner 1 in facet 2 is therefore at 84 + 100 +
                        // 12 + 12 + 8 = 216. The float is copied out because that address need not
                        // be aligned; its bytes are taken in the machine's own order, so this
                        // expects a little-endian host.
                        std::memcpy(&value, bytes.constData() + 84 + 50 * f + 12 + 12 * v + 4 * c, 4);
                        facet[v][c] = value;
                    }
                }
                stl.facets << facet;
            }
            return stl;
        }
    }
    const QList<QByteArray> lines = bytes.split('\n');
    Facet facet;
    int corner = 0;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() != 4 || words[0] != "vertex")
            continue;
        facet[corner] = {words[1].toDouble(), words[2].toDouble(), words[3].toDouble()};
        // Corners are grouped by their order alone, without looking at the "facet" and "endfacet"
        // lines. One or two corners left over at the end are dropped.
        if (++corner == 3) {
            stl.facets << facet;
            corner = 0;
        }
    }
    return stl;
}

// The enclosed volume by the divergence theorem.
double volumeOf(const StlFile &stl)
{
    // Each term is the determinant of the three corners, six times the signed volume of the
    // tetrahedron they form with the origin. For a closed surface the parts outside the solid
    // cancel, so its position does not matter. Taking the absolute value at the end accepts facets
    // that all wind inwards, but mixed winding would cancel volume and give a wrong figure.
    double sum = 0;
    for (const Facet &f : stl.facets) {
        const Vertex &a = f[0], &b = f[1], &c = f[2];
        sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return std::fabs(sum) / 6;
}

// The box: min x, max x, min y, max y, min z, max z.
std::array<double, 6> boxOf(const StlFile &stl)
{
    // The start values are inverted so that the first corner replaces them. With no facets they
    // stay inverted, which is why closedness turns an empty file away before it asks for the box.
    std::array<double, 6> box = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
    for (const Facet &f : stl.facets) {
        for (const Vertex &v : f) {
            for (int c = 0; c < 3; ++c) {
                box[2 * c] = std::min(box[2 * c], v[c]);
                box[2 * c + 1] = std::max(box[2 * c + 1], v[c]);
            }
        }
    }
    return box;
}

// Empty when, after welding corners closer than 1e-6 × the box's size, every facet has three
// corners and every edge belongs to exactly two facets; else what is wrong.
QString closedness(const StlFile &stl)
{
    if (stl.facets.isEmpty())
        return QStringLiteral("no facets");
    const std::array<double, 6> box = boxOf(stl);
    const double size = std::hypot(box[1] - box[0], box[3] - box[2], box[5] - box[4]);
    // The weld distance follows the part's size. A cone of diameter 40 and length 100 has a box
    // diagonal of about 115, so corners up to about 0.000115 apart count as one. This absorbs the
    // rounding of coordinates written as text or as 32-bit floats.
    const double weld = 1e-6 * size;
    std::map<std::array<long long, 3>, int> cells;
    QVector<Vertex> points;
    // Gives a corner the index of a point already met within the weld distance, or adds it as a
    // new point. The grid limits the search to 27 cells; the distance is still measured, since two
    // points in neighbouring cells can be farther apart than the weld.
    const auto idOf = [&](const Vertex &v) {
        const std::array<long long, 3> cell = {std::llround(v[0] / weld), std::llround(v[1] / weld),
                                               std::llround(v[2] / weld)};
        // A point within the weld distance may sit in a neighbouring cell.
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find({cell[0] + dx, cell[1] + dy, cell[2] + dz});
                    if (found != cells.end()) {
                        const Vertex &p = points[found->second];
                        if (std::hypot(p[0] - v[0], p[1] - v[1], p[2] - v[2]) <= weld)
                            return found->second;
                    }
                }
        // The id is the index the append on the next line will fill, so the size has to be read
        // before the point is added.
        cells[cell] = points.size();
        points << v;
        return points.size() - 1;
    };
    std::map<std::pair<int, int>, int> edges;
    for (const Facet &f : stl.facets) {
        const int ids[3] = {idOf(f[0]), idOf(f[1]), idOf(f[2])};
        if (ids[0] == ids[1] || ids[1] == ids[2] || ids[0] == ids[2])
            return QStringLiteral("a facet with two corners in one point");
        // Ordering the two ids makes an edge the same key from either side: 3 to 7 in one facet
        // and 7 to 3 in its neighbour both count for (3, 7). The direction is lost by this, so the
        // check says nothing about consistent winding.
        for (int e = 0; e < 3; ++e)
            ++edges[std::minmax(ids[e], ids[(e + 1) % 3])];
    }
    int open = 0;
    // A count of 1 is a hole's rim, and 3 or more means that surfaces meet along one edge; both
    // are reported as open.
    for (const auto &edge : edges)
        open += edge.second != 2;
    return open ? QStringLiteral("%1 of %2 edges not shared by two facets").arg(open).arg(edges.size()) : QString();
}

// The area of a regular N-gon over that of its circle.
double stlPolygonShare(int n)
{
    // The N-gon has the area n/2 × r² × sin(2π/n), and dividing by π r² cancels the radius. For n
    // = 48 the share is about 0.9971, for n = 15 about 0.9710, so a coarse turn loses nearly 3 %
    // of the round volume.
    return n * std::sin(2 * kPi / n) / (2 * kPi);
}

// The four resolutions are plain ints in the order curve, filter, radial, circumferential, so
// swapped arguments compile unnoticed. Fields not set here keep the defaults of CRender3DOptions.
CRender3DOptions options(bool internals, int curve, int filter, int radial, int circumferential)
{
    CRender3DOptions o;
    o.renderInternals = internals;
    o.extrusionCurveResolution = curve;
    o.extrusionFilterResolution = filter;
    o.radialResolution = radial;
    o.circumferentialResolution = circumferential;
    return o;
}

// A centering ring whose holes are given, not searched.
class HoledRing : public CRing
{
public:
    // The list is walked with one cursor: firstHole rewinds it and nextHole moves it on, returning
    // false at the end and leaving the caller's hole untouched. The unit asked for is ignored, so
    // the numbers come back just as they were given.
    explicit HoledRing(const QList<DrilledHole> &holes) : m_holes(holes) {}
    bool firstHole(DrilledHole &hole, int unit) override
    {
        m_next = 0;
        return nextHole(hole, unit);
    }
    bool nextHole(DrilledHole &hole, int) override
    {
        if (m_next >= m_holes.size())
            return false;
        hole = m_holes[m_next++];
        return true;
    }
    int holeCount() const override { return m_holes.size(); }

private:
    QList<DrilledHole> m_holes;
    int m_next = 0;
};

// Returns a part made with new that the caller has to place; the tests here attach it to the tube
// of an StlScene. An inner diameter of 0 is what they pass for a solid bulkhead.
CRing *ring(int usage, double od, double id, double len)
{
    auto *part = new CRing;
    part->setUsageCode(usage);
    part->setAutoSize(false);
    part->setOD(od);
    part->setID(id);
    part->setLen(len);
    return part;
}

// The front and rear diameters must differ, as the length of the full cone is divided by their
// difference. The shoulder diameters are 2 below the ends they sit on, and the volumes expected
// for 40 to 20 count on the resulting 38 and 18.
CTransition *transition(double front, double rear, double len, double frontShoulder, double rearShoulder)
{
    auto *part = new CTransition;
    part->setShapeCode(0);
    part->setFrontDia(front);
    part->setRearDia(rear);
    part->setLen(len);
    // The cone the transition is cut from.
    const double cone = len * std::max(front, rear) / std::fabs(front - rear);
    // For 40 to 20 over 30 the full cone is 30 × 40 / 20 = 60 long. The offset is then 60 - 30 =
    // 30, the piece cut off at the tip, where the cone has reached a diameter of 20.
    part->setEquivNoseLen(cone);
    part->setEquivNoseOffset(cone - len);
    part->setFrontShoulderLen(frontShoulder);
    part->setFrontShoulderDia(front - 2);
    part->setRearShoulderLen(rearShoulder);
    part->setRearShoulderDia(rear - 2);
    part->setCoreDia(0);
    return part;
}

// The dimensions are repeated as numbers in the tests: 5400 for the volume of one fin, and 60 × 40
// × 3 for its box. The tab is set to zero so that it adds nothing to either.
CFinSet *trapezoidFins(int count)
{
    auto *fins = new CFinSet;
    fins->setFinCount(count);
    fins->setShapeCode(FinShape::Trapezoid);
    fins->setTipShapeCode(0);
    fins->setRootChord(60);
    fins->setTipChord(30);
    fins->setSemiSpan(40);
    fins->setSweepDistance(20);
    fins->setThickness(3);
    fins->setTabLength(0);
    fins->setTabDepth(0);
    fins->setXb(200);
    return fins;
}

// A rocket of a nose cone and a tube of OD 40 that holds the attached parts.
struct StlScene
{
    CRocket rocket;
    CBodyTube *body = tube(40, 39, 300);

    explicit StlScene(const CRocketPartList &attached)
    {
        // The parts have to be in the tube, and the tube in the rocket, before settle runs over
        // the finished design.
        body->attachedParts() << attached;
        rocket.stage3Parts() << cone(40, 100) << body;
        settle(rocket);
    }
};

using PartMaker = CRocketPart *(*)();

QString screenshotPath(const QString &name)
{
    // The folder sits beside the test program, not in the working directory. Making it again when
    // it exists does no harm.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

} // namespace

// Lets the options travel through a QTest data column and QFETCH. The macro specialises a Qt
// template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CRender3DOptions)

class TestPartStlExport : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before every test function and again for each data row, so settings stored
    // by one row do not reach the next.
    void init() { m_global = std::make_unique<COrvexGlobal>(); }
    void cleanup() { m_global.reset(); }

    // Every part is a closed solid whose volume is that of its polygonal cross-section.
    void partsAreClosedSolidsOfTheirVolume_data()
    {
        // The kind selects the part in the switch of the test below and must be kept in step with
        // it. A volume of -1 marks rows for which just the closed surface is checked; their
        // tolerance is not used.
        QTest::addColumn<int>("kind");
        QTest::addColumn<CRender3DOptions>("settings");
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("tolerance");
        const int n = 48;
        const double share = stlPolygonShare(n);
        // Conical nose cone 100 long, base radius 20: a pyramid over an n-gon.
        const double coneVolume = share * kPi * 20 * 20 * 100 / 3;
        QTest::newRow("cone, no internals") << 0 << options(false, 10, n, 5, n) << coneVolume << 0.005;
        QTest::newRow("cone, internals") << 0 << options(true, 10, n, 5, n) << coneVolume << 0.005;
        // Ogive with a shoulder 30 long of OD 38: the shoulder's cylinder adds to the body.
        QTest::newRow("ogive with shoulder") << 1 << options(true, 60, n, 5, n) << -1.0 << 0.0;
        QTest::newRow("ogive without internals") << 1 << options(false, 60, n, 5, n) << -1.0 << 0.0;
        // Transition 40 to 20 over 30: a frustum.
        const double frustum = share * kPi * 30 / 3 * (20 * 20 + 20 * 10 + 10 * 10);
        QTest::newRow("transition, no internals") << 2 << options(false, 10, n, 5, n) << frustum << 0.005;
        // With shoulders 10 long of diameters 38 and 18.
        const double shoulders = share * kPi * 10 * (19 * 19 + 9 * 9);
        // The frustum is about 21928 and the two shoulders add about 13846. Shown and hidden
        // shoulders thus differ far beyond the tolerance of 0.5 %, and a setting that was ignored
        // would fail one of the two rows.
        QTest::newRow("transition with shoulders") << 3 << options(true, 10, n, 5, n) << frustum + shoulders << 0.005;
        QTest::newRow("transition, shoulders hidden") << 3 << options(false, 10, n, 5, n) << frustum << 0.005;
        // Bulkhead OD 39, 10 long.
        QTest::newRow("bulkhead") << 4 << options(true, 10, n, 5, n) << share * kPi * 19.5 * 19.5 * 10 << 0.005;
        // Engine block OD 39 with a bore of 20.
        QTest::newRow("engine block") << 5 << options(true, 10, n, 5, n) << -1.0 << 0.0;
        // Centering ring with two holes.
        QTest::newRow("centering ring") << 6 << options(true, 10, n, 5, n) << -1.0 << 0.0;
        // One trapezoidal fin: (60 + 30) / 2 × 40 × 3.
        QTest::newRow("fin set") << 7 << options(true, 10, n, 5, n) << 5400.0 << 0.005;
    }

    void partsAreClosedSolidsOfTheirVolume()
    {
        QFETCH(int, kind);
        QFETCH(CRender3DOptions, settings);
        QFETCH(double, volume);
        QFETCH(double, tolerance);
        // Both formats are tried on a part built afresh in each pass, so nothing the first export
        // may leave in the part can affect the second.
        for (const bool binary : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("part.stl"));
            // Kinds 0 to 3 fill the owning pointer and are exported without a rocket. The others
            // set the raw pointer and are attached to a scene below, which must live until the
            // export is done.
            CRocketPart *part = nullptr;
            std::unique_ptr<CRocketPart> loose;
            std::unique_ptr<StlScene> scene;
            switch (kind) {
            case 0:
                loose.reset(cone(40, 100));
                break;
            case 1: {
                auto *nose = cone(40, 100);
                nose->setShapeCode(1);
                nose->setShoulderLen(30);
                nose->setShoulderOD(38);
                loose.reset(nose);
                break;
            }
            case 2:
                loose.reset(transition(40, 20, 30, 0, 0));
                break;
            case 3:
                loose.reset(transition(40, 20, 30, 10, 10));
                break;
            case 4:
                part = ring(RingUsage::Bulkhead, 39, 0, 10);
                break;
            case 5:
                part = ring(RingUsage::EngineBlock, 39, 20, 10);
                break;
            case 6: {
                auto *holed = new HoledRing({{8, 5, 6}, {-8, 5, 6}});
                holed->setUsageCode(RingUsage::CenteringRing);
                holed->setAutoSize(false);
                holed->setOD(39);
                holed->setLen(10);
                part = holed;
                break;
            }
            default:
                part = trapezoidFins(4);
                break;
            }
            if (loose)
                part = loose.get();
            else
                scene = std::make_unique<StlScene>(CRocketPartList{part});
            QVERIFY(exportPartSTL(part, path, settings, binary));
            const StlFile stl = readStl(path);
            // The format is recognised from the bytes alone, so this also requires a binary header
            // that does not begin with "solid" and a facet count that fits the file's size.
            QCOMPARE(stl.binary, binary);
            const QString problem = closedness(stl);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            if (volume > 0) {
                QVERIFY2(std::fabs(volumeOf(stl) / volume - 1) < tolerance,
                         qPrintable(QStringLiteral("volume %1 against %2").arg(volumeOf(stl)).arg(volume)));
            }
        }
    }

    // The curve resolution samples the profile, the filter resolution the turn.
    void coneVolumeFollowsTheTurnResolution_data()
    {
        QTest::addColumn<int>("filter");
        QTest::newRow("15") << 15;
        QTest::newRow("30") << 30;
        QTest::newRow("200") << 200;
    }

    void coneVolumeFollowsTheTurnResolution()
    {
        QFETCH(int, filter);
        QTemporaryDir dir;
        std::unique_ptr<CNoseCone> nose(cone(30, 80));
        const QString path = dir.filePath(QStringLiteral("cone.stl"));
        QVERIFY(exportPartSTL(nose.get(), path, options(false, 5, filter, 5, 10), false));
        // The filter value differs from the 5, 5 and 10 given for the other resolutions. With 15
        // the expected volume is about 18303, while a turn of 10 steps would give about 17634, so
        // using the wrong setting goes beyond the 0.5 % allowed. The sides are straight, so the 5
        // steps along the profile cost no volume.
        const double expected = stlPolygonShare(filter) * kPi * 15 * 15 * 80 / 3;
        QVERIFY(std::fabs(volumeOf(readStl(path)) / expected - 1) < 0.005);
    }

    void finSetGivesOneFin()
    {
        QTemporaryDir dir;
        CFinSet *fins = trapezoidFins(4);
        StlScene scene({fins});
        const QString path = dir.filePath(QStringLiteral("fins.stl"));
        QVERIFY(exportPartSTL(fins, path, CRender3DOptions(), false));
        // The part has four fins, yet the box must be that of a single flat one: chord along x,
        // span along y, thickness along z. Fins set around a tube would reach farther in y and z.
        const std::array<double, 6> box = boxOf(readStl(path));
        // Root chord 60 (with the sweep the tip ends at 50), span 40, thickness 3.
        QVERIFY(std::fabs(box[1] - box[0] - 60) < 1e-3);
        QVERIFY(std::fabs(box[3] - box[2] - 40) < 1e-3);
        QVERIFY(std::fabs(box[5] - box[4] - 3) < 1e-3);
    }

    // The ASCII template is the same file under every language setting, and lands where named in a
    // folder of Japanese letters.
    void asciiTemplateIsTheSameInEveryLanguage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("language");
        for (const char *language : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "tr_TR.UTF-8"}) {
            QTest::addRow("nose cone %s", language) << 0 << QByteArray(language);
            QTest::addRow("ring %s", language) << 1 << QByteArray(language);
            QTest::addRow("fin set %s", language) << 2 << QByteArray(language);
        }
    }
    void asciiTemplateIsTheSameInEveryLanguage()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, language);
        CRocketPart *part = kind == 0 ? static_cast<CRocketPart *>(cone(40, 100))
                            : kind == 1 ? static_cast<CRocketPart *>(ring(RingUsage::Bulkhead, 39, 0, 10))
                                        : static_cast<CRocketPart *>(trapezoidFins(3));
        StlScene scene({part});
        const FileNamesInUtf8 utf8;
        QTemporaryDir dir;
        const QString inC = dir.filePath(QStringLiteral("c.stl"));
        {
            // The inner braces end this setting once the reference file is written, before the
            // language under test is set.
            const LanguageSetting c(LC_ALL, "C");
            QVERIFY(exportPartSTL(part, inC, CRender3DOptions(), false));
        }
        const QByteArray expected = orvextest::fileBytes(inC);
        QVERIFY(expected.startsWith("solid"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("日本")));
        const QString named = dir.filePath(QStringLiteral("日本/ロケット.stl"));
        {
            SET_LANGUAGE_OR_SKIP(setting, LC_ALL, language.constData());
            // LC_ALL also covers the number format, with a decimal comma in German for example, so
            // this call has to follow the language setting and not precede it.
            useCNumbersInTheCLibrary();
            QVERIFY(exportPartSTL(part, named, CRender3DOptions(), false));
        }
        // The two files have different names, so equal bytes also mean that the content does not
        // depend on the file's name.
        QCOMPARE(orvextest::fileBytes(named), expected);
        // A Japanese name converted wrongly would leave a further entry here, beside the folder
        // made above.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"c.stl", "日本"}));
    }

    void failedWriteReturnsFalse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("nose cone") << 0;
        QTest::newRow("ring") << 1;
        QTest::newRow("fin set") << 2;
    }

    void failedWriteReturnsFalse()
    {
        QFETCH(int, kind);
        CRocketPart *part = kind == 0 ? static_cast<CRocketPart *>(cone(40, 100))
                            : kind == 1 ? static_cast<CRocketPart *>(ring(RingUsage::Bulkhead, 39, 0, 10))
                                        : static_cast<CRocketPart *>(trapezoidFins(3));
        StlScene scene({part});
        QString reason;
        // The failure has to come back as false together with the system's own text in the
        // optional last argument, which the other tests leave out.
        QVERIFY(!exportPartSTL(part, QStringLiteral("/nonexistent-folder/part.stl"), CRender3DOptions(), false, &reason));
        QCOMPARE(reason, QStringLiteral("No such file or directory"));
    }

    void partWithoutActorWritesNothing()
    {
        QTemporaryDir dir;
        CSubAssembly group;
        const QString path = dir.filePath(QStringLiteral("group.stl"));
        QVERIFY(!exportPartSTL(&group, path, CRender3DOptions(), false));
        // The refusal must come before the file is created; an empty file left behind would fail
        // here.
        QVERIFY(!QFile::exists(path));
    }

    void presetsWriteTheirValues_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("values"); // curve, filter, radial, circumferential
        QTest::newRow("low") << "vtkLowResBtn" << QStringList{"5", "15", "5", "10"};
        QTest::newRow("medium") << "vtkMedResBtn" << QStringList{"10", "30", "10", "20"};
        QTest::newRow("high") << "vtkHighResBtn" << QStringList{"30", "90", "30", "60"};
        QTest::newRow("very high") << "vtkSTLResBtn" << QStringList{"100", "200", "90", "200"};
    }

    void presetsWriteTheirValues()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, values);
        CExportSTLDlg dialog;
        // The button is looked up by its object name, so the strings in the data rows must match
        // the names in the dialog. The click runs its handler directly, without the dialog being
        // shown.
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(QStringList({dialog.vtknExtrusionCurveResolutionEdit->text(), dialog.vtknExtrusionFilterResolutionEdit->text(),
                              dialog.vtknRadialResolutionEdit->text(), dialog.vtknCircumferentialResolutionEdit->text()}),
                 values);
    }

    void missingSettingsGiveTheDefaults()
    {
        QTemporaryDir folder;
        // The new folder is empty, so the settings file named next does not exist. Folder and file
        // name must be set before readSettings, and the dialog has to load the values before it
        // shows them. The expected 200, 300, 200, 200 match none of the four presets.
        m_global->userDataFolder = folder.path() + "/";
        m_global->setSettingsFile(QStringLiteral("OrvexSettings.dat"));
        m_global->readSettings();
        CExportSTLDlg dialog;
        dialog.loadSettings();
        dialog.showSettings();
        QCOMPARE(dialog.vtknExtrusionCurveResolutionEdit->text(), QStringLiteral("200"));
        QCOMPARE(dialog.vtknExtrusionFilterResolutionEdit->text(), QStringLiteral("300"));
        QCOMPARE(dialog.vtknRadialResolutionEdit->text(), QStringLiteral("200"));
        QCOMPARE(dialog.vtknCircumferentialResolutionEdit->text(), QStringLiteral("200"));
        QVERIFY(dialog.vtkfRenderInternals->isChecked());
        QVERIFY(!dialog.vtkSTLBinaryFormat->isChecked());
    }

    void okStoresTheSettingsAndCancelNothing()
    {
        // The stored values, the caller's options and the high preset all differ in the four
        // resolutions, so the comparisons below can tell which of them was used.
        storeStlSettings(true, 20, 40, 30, 50, false);
        CRender3DOptions chosen = options(true, 1, 2, 3, 4);
        bool binary = false;
        // The driver must exist before askResolution is called, since that call blocks in the
        // dialog and the callback makes the clicks that end it.
        ModalDriver highResolution([](QDialog &dialog) {
            auto &stl = static_cast<CExportSTLDlg &>(dialog);
            stl.vtkHighResBtn->click();
            stl.vtkfRenderInternals->setChecked(false);
            stl.vtkSTLBinaryFormat->setChecked(true);
            stl.grab().save(screenshotPath(QStringLiteral("stl-export-dialog.png")));
            stl.buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(CExportSTLDlg::askResolution(nullptr, chosen, binary));
        QVERIFY(binary);
        QCOMPARE(QVector<int>({chosen.renderInternals, chosen.extrusionCurveResolution, chosen.extrusionFilterResolution,
                               chosen.radialResolution, chosen.circumferentialResolution}),
                 QVector<int>({0, 30, 90, 30, 60}));
        QCOMPARE(storedStlSettings(), QVector<int>({0, 30, 90, 30, 60, 1}));

        ModalDriver lowResolution([](QDialog &dialog) {
            auto &stl = static_cast<CExportSTLDlg &>(dialog);
            stl.vtkLowResBtn->click();
            stl.vtkSTLBinaryFormat->setChecked(false);
            stl.buttonBox->button(QDialogButtonBox::Cancel)->click();
        });
        // The flag starts as true while the callback clears the box, so a cancelled dialog that
        // still wrote its result would be noticed. The stored values must remain those of the
        // earlier OK.
        bool binaryAfterCancel = true;
        CRender3DOptions untouched = options(true, 1, 2, 3, 4);
        QVERIFY(!CExportSTLDlg::askResolution(nullptr, untouched, binaryAfterCancel));
        QVERIFY(binaryAfterCancel);
        QCOMPARE(untouched.extrusionCurveResolution, 1);
        QCOMPARE(storedStlSettings(), QVector<int>({0, 30, 90, 30, 60, 1}));
    }

    void okRechecksEveryField_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty curve") << "vtknExtrusionCurveResolutionEdit" << "";
        QTest::newRow("curve 1") << "vtknExtrusionCurveResolutionEdit" << "1";
        QTest::newRow("filter 2") << "vtknExtrusionFilterResolutionEdit" << "2";
        QTest::newRow("radial empty") << "vtknRadialResolutionEdit" << "";
        QTest::newRow("circumferential 1") << "vtknCircumferentialResolutionEdit" << "1";
    }

    // The validators let intermediate text through; OK does not.
    void okRechecksEveryField()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        storeStlSettings(true, 20, 40, 30, 50, false);
        ScriptedPrompts prompts;
        bool stayedOpen = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto &stl = static_cast<CExportSTLDlg &>(dialog);
            // setText bypasses the field's validator, so the bad text is certain to be in the
            // field when OK is pressed.
            stl.findChild<QLineEdit *>(edit)->setText(text);
            stl.buttonBox->button(QDialogButtonBox::Ok)->click();
            // Visibility must be read before the second OK, which closes the dialog. The medium
            // preset replaces the bad text in between; without it OK would be refused again and
            // askResolution would not return.
            stayedOpen = stl.isVisible();
            stl.useMedRes();
            stl.buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        CRender3DOptions chosen;
        bool binary = false;
        QVERIFY(CExportSTLDlg::askResolution(nullptr, chosen, binary));
        QVERIFY(stayedOpen);
        QCOMPARE(prompts.texts(QStringLiteral("message")).size(), 1);
        // The four numbers are the medium preset's, while the leading 1 and the final 0 are the
        // internals and format stored at the start, which the preset leaves alone.
        QCOMPARE(storedStlSettings(), QVector<int>({1, 10, 30, 10, 20, 0}));
    }

    // "1,5" and "1 000" stay as typed when a resolution field is left, never 150 or 1000, and OK
    // refuses them.
    void wholeNumbersKeepWhatIsTyped_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        for (const char *edit : {"vtknExtrusionCurveResolutionEdit", "vtknExtrusionFilterResolutionEdit",
                                 "vtknRadialResolutionEdit", "vtknCircumferentialResolutionEdit"})
            for (const char *text : {"1,5", "1 000"})
                QTest::addRow("%s %s", edit, text) << edit << text;
    }
    void wholeNumbersKeepWhatIsTyped()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        storeStlSettings(true, 20, 40, 30, 50, false);
        ScriptedPrompts prompts;
        QString left;
        bool stayedOpen = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto &stl = static_cast<CExportSTLDlg &>(dialog);
            // The window must be active before the field can take the focus, and without the focus
            // there would be no leaving of the field to test.
            QApplication::setActiveWindow(&stl);
            QVERIFY(QTest::qWaitForWindowActive(&stl));
            auto *field = stl.findChild<QLineEdit *>(edit);
            field->setFocus();
            QVERIFY(field->hasFocus());
            // Selecting the loaded value makes the typed text replace it; otherwise "1,5" would be
            // added to the 20 already there. Typing by key, unlike setText, sends each character
            // through the validator.
            field->selectAll();
            QTest::keyClicks(field, text);
            field->clearFocus();
            // The text is read after the focus has gone, when any tidying on leaving the field
            // would have happened, and before OK can touch it.
            left = field->text();
            stl.buttonBox->button(QDialogButtonBox::Ok)->click();
            stayedOpen = stl.isVisible();
            // OK has been refused, so the dialog is closed here to let askResolution return, with
            // false.
            stl.reject();
        });
        CRender3DOptions chosen;
        bool binary = false;
        QVERIFY(!CExportSTLDlg::askResolution(nullptr, chosen, binary));
        QCOMPARE(left, text);
        QVERIFY(stayedOpen);
        QCOMPARE(prompts.texts(QStringLiteral("message")).size(), 1);
        QCOMPARE(storedStlSettings(), QVector<int>({1, 20, 40, 30, 50, 0}));
    }

private:
    void storeStlSettings(bool internals, int curve, int filter, int radial, int circumferential, bool binary)
    {
        m_global->stlRenderInternals = internals;
        m_global->stlExtrusionCurveResolution = curve;
        m_global->stlExtrusionFilterResolution = filter;
        m_global->stlRadialResolution = radial;
        m_global->stlCircumferentialResolution = circumferential;
        m_global->stlBinaryFormat = binary;
    }

    // Lists the values in the order of storeStlSettings' arguments, with the two flags as 0 or 1,
    // so one comparison covers the whole set.
    QVector<int> storedStlSettings() const
    {
        return {m_global->stlRenderInternals, m_global->stlExtrusionCurveResolution, m_global->stlExtrusionFilterResolution,
                m_global->stlRadialResolution, m_global->stlCircumferentialResolution, m_global->stlBinaryFormat};
    }

    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestPartStlExport)
#include "tst_PartStlExport.moc"
