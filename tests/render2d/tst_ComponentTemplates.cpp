/*
 * Runs the CSV template writers on nose cones, fin sets, rings and a transition, and compares
 * their output with literal text or with geometry worked out here. Most tests build a part with
 * the small factories below, pass it through templateBytes(), which picks the writer by part type
 * and writes into a memory buffer, and check the bytes or the rows cut out by rowsAfter(). The
 * last tests call writeComponentTemplate() for real files, or a writer on a device that cannot be
 * written. The profile tests share the global templateExportResolution, the step between rows; no
 * test restores it, so a test that depends on the step sets it before writing.
 */
#include "common/NoseProfiles.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CFinSet.h"
#include "components/CNoseCone.h"
#include "components/CRing.h"
#include "components/CTransition.h"
#include "foundation/KeywordNames.h"
#include "foundation/NoseShapeProfiles.h"
#include "model/CBodyTube.h"
#include "render2d/ComponentExport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

// Lets QTest carry a list of holes as a table column and QFETCH read it back. The declaration has
// to stay outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<DrilledHole>)

namespace {

// QTest checks the type of each streamed value against its column, so plain int lets these go into
// the int column "unit" without a cast.
constexpr int kMm = LengthUnit::Millimeter;
constexpr int kInch = LengthUnit::Inch;
const double kPi = std::acos(-1.0);

// A centering ring whose holes are given, not searched.
class HoledRing : public CRing
{
public:
    // Keeps its own copy, so a temporary list, such as the empty one in the header test, may be
    // passed.
    explicit HoledRing(const QList<DrilledHole> &holes) : m_holes(holes) {}
    // Rewinds before handing out the first hole, so the list can be walked more than once.
    bool firstHole(DrilledHole &hole, int unit) override
    {
        m_next = 0;
        return nextHole(hole, unit);
    }
    // Returns false at the end of the list and then leaves hole untouched. The unit is ignored:
    // the holes come out exactly as the test gave them, which is why the rows with holes are
    // written in millimetres.
    bool nextHole(DrilledHole &hole, int) override
    {
        if (m_next >= m_holes.size())
            return false;
        hole = m_holes[m_next++];
        return true;
    }
    // Deliberately unequal to the length of every list used here. The expected lines count 2, 1 or
    // 0 holes, so a writer that printed this number instead of counting the holes it walks would
    // fail.
    int holeCount() const override { return 7; }

private:
    QList<DrilledHole> m_holes;
    int m_next = 0;
};

// Fills the fields that header() spells out as fixed text. The two must be changed together, and
// the material also appears inside the expected ring lines.
void label(CRocketPart &part, const QString &name)
{
    part.setName(name);
    part.setPartMfg(QStringLiteral("Pellwick Hobby"));
    part.setPartNo(QStringLiteral("PW-12"));
    part.setPartDesc(QStringLiteral("Blank"));
    part.setMaterial(QStringLiteral("Birch ply"));
}

// The name goes in as it should appear in the file, so a caller expecting CSV quotes passes them
// already added. All three words are filled in by one arg() call, so a percent sign followed by a
// digit in a name would not be replaced in turn.
QString header(const QString &word, const QString &name, const QString &unit)
{
    return QStringLiteral("Component,%1\nName,%2\nManufacturer,Pellwick Hobby\nPart No.,PW-12\nPart Desc.,Blank\n"
                          "Units,%3\nMaterial,Birch ply\n")
        .arg(word, name, unit);
}

// What the part's writer puts into a buffer; "<failed: reason>" when it returns false.
QByteArray templateBytes(CRocketPart &part, int unit)
{
    std::unique_ptr<ComponentExportBase> writer = ComponentExportBase::create(part.partType());
    // A marker instead of a crash: the comparison in the test then fails with readable text.
    if (!writer)
        return "<no writer>";
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The bytes written before the failure follow the reason, so a failed comparison shows how far
    // the writer came.
    if (!writer->writeData(&buffer, &part, unit))
        return "<failed: " + writer->errorText().toUtf8() + ">" + buffer.data();
    return buffer.data();
}

// Sizes are in millimetres. With shoulder and extension at 0 the profile ends at len; an extension
// moves the last row to len + extension. The caller owns the part and lends it to the writer.
std::unique_ptr<CNoseCone> noseCone(int shape, double baseDia, double len, double extension = 0)
{
    auto part = std::make_unique<CNoseCone>();
    label(*part, QStringLiteral("Nose"));
    part->setShapeCode(shape);
    part->setBaseDia(baseDia);
    part->setLen(len);
    part->setShoulderLen(0);
    part->setBaseExtensionLen(extension);
    return part;
}

// Sizes are in millimetres. The count of 4 and the thickness of 3.175 reappear in the expected fin
// header. The tab is zeroed here, so a test that wants one sets it afterwards.
std::unique_ptr<CFinSet> fins(int shape, double root, double tip, double span, double sweep)
{
    auto part = std::make_unique<CFinSet>();
    label(*part, QStringLiteral("Fins"));
    part->setShapeCode(shape);
    part->setFinCount(4);
    part->setRootChord(root);
    part->setTipChord(tip);
    part->setSemiSpan(span);
    part->setSweepDistance(sweep);
    part->setThickness(3.175);
    part->setTabLength(0);
    part->setTabDepth(0);
    return part;
}

// The rows of a CSV text after the line that starts with columns, split at commas.
QList<QStringList> rowsAfter(const QByteArray &bytes, const QString &columns)
{
    // Splitting leaves empty pieces after the last newline and for the blank line that closes a
    // fin outline; the loop drops them. "X,Y\n1,2\n\n" gives one row, and a text without the
    // columns line gives none.
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QList<QStringList> rows;
    bool inside = false;
    for (const QString &line : lines) {
        if (inside && !line.isEmpty())
            rows << line.split(QLatin1Char(','));
        // Set after the line has been looked at, so the columns line itself does not become a row.
        inside = inside || line == columns;
    }
    return rows;
}

// The radius of the circle through three points, from the cross product (independent of Heron).
double circleRadius(double x0, double y0, double x1, double y1, double x2, double y2)
{
    // The radius is abc / (4 · area), and the cross product is already twice the area. For (0, 0),
    // (4, 0) and (0, 3) the sides are 4, 3 and 5 and twiceArea is 12, giving 60 / 24 = 2.5, half
    // the hypotenuse. Points on one line have no area and no finite radius, so callers must pass a
    // real corner.
    const double a = std::hypot(x1 - x0, y1 - y0);
    const double b = std::hypot(x2 - x0, y2 - y0);
    const double c = std::hypot(x2 - x1, y2 - y1);
    const double twiceArea = std::fabs((x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0));
    return a * b * c / (2 * twiceArea);
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and the suffix _data, and
// fetches the columns by name and type. Renaming a slot or a column therefore means changing both
// halves.
class TestComponentTemplates : public QObject
{
    Q_OBJECT

private slots:
    void headerNamesUnitAndQuotesFields_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // Length, material, outer diameter, number of holes, then an empty hole list after the
        // last comma. The inch row divides the same sizes by 25.4: 12.7 becomes 0.5 and 66.04
        // becomes 2.6.
        const QByteArray tail = "12.7,Birch ply,66.04,0,\n";
        QTest::newRow("mm") << kMm << QStringLiteral("Aft ring")
                            << (header("RING", "Aft ring", "mm").toUtf8() + tail);
        QTest::newRow("inches") << kInch << QStringLiteral("Aft ring")
                                << (header("RING", "Aft ring", "In.").toUtf8() + "0.5,Birch ply,2.6,0,\n");
        // A field with a comma or a quote is wrapped in quotes and its inner quotes are doubled,
        // so the file holds "Ring, aft ""main""" as one field.
        QTest::newRow("comma and quote") << kMm << QStringLiteral("Ring, aft \"main\"")
                                         << (header("RING", "\"Ring, aft \"\"main\"\"\"", "mm").toUtf8() + tail);
        // The expected bytes are UTF-8. A writer that went through Latin-1 would lose these
        // letters.
        QTest::newRow("outside Latin-1") << kMm << QStringLiteral("Pierścień Ωmega")
                                         << (header("RING", QStringLiteral("Pierścień Ωmega"), "mm").toUtf8() + tail);
    }

    void headerNamesUnitAndQuotesFields()
    {
        QFETCH(int, unit);
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        HoledRing ring({});
        label(ring, name);
        ring.setUsageCode(RingUsage::CenteringRing);
        ring.setLen(12.7);
        ring.setOD(66.04);
        QCOMPARE(templateBytes(ring, unit), expected);
    }

    // The word and the writer are separate answers: a body tube has a word of its own but no
    // writer, a launch lug has neither, and both kinds of fin set share FINS.
    void headerWordsFollowThePartType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("hasWriter");
        QTest::newRow("nose cone") << int(PartType::NoseCone) << "NOSECONE" << true;
        QTest::newRow("transition") << int(PartType::Transition) << "TRANSITION" << true;
        QTest::newRow("fin set") << int(PartType::FinSet) << "FINS" << true;
        QTest::newRow("free-form fin set") << int(PartType::CustomFinSet) << "FINS" << true;
        QTest::newRow("ring") << int(PartType::Ring) << "RING" << true;
        QTest::newRow("body tube") << int(PartType::BodyTube) << "BODYTUBE" << false;
        QTest::newRow("launch lug") << int(PartType::LaunchLug) << "UNSUPPORTED" << false;
    }

    void headerWordsFollowThePartType()
    {
        QFETCH(int, type);
        QFETCH(QString, word);
        QFETCH(bool, hasWriter);
        QCOMPARE(ComponentExportBase::headerWord(type), word);
        QCOMPARE(bool(ComponentExportBase::create(type)), hasWriter);
    }

    void trapezoidFinsListTheirCornersInOrder_data()
    {
        QTest::addColumn<double>("tabLength");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray head = header("FINS", "Fins", "mm").toUtf8() + "Thickness,3.175000000000\nFin Count,4\n";
        // Starts at the root trailing edge and runs over the tip to the root leading edge. With
        // root 80, tip 40, span 50 and sweep 30, the tip lies from x = 30 to 30 + 40 = 70 at y =
        // 50. The first point is not repeated at the end.
        const QByteArray corners = "80.0000000000000,0.0000000000000\n"
                                   "70.0000000000000,50.0000000000000\n"
                                   "30.0000000000000,50.0000000000000\n"
                                   "0.0000000000000,0.0000000000000\n";
        QTest::newRow("no tab") << 0.0 << (head + "Data Points,4\nX,Y\n" + corners + "\n");
        // The tab adds four points below the root line: from offset 20 to 20 + 40 = 60, at a depth
        // of 10, hence y = -10. They come after the root leading edge, and the count rises from 4
        // to 8.
        QTest::newRow("tab") << 40.0
                             << (head + "Data Points,8\nX,Y\n" + corners
                                 + "20.0000000000000,0.0000000000000\n20.0000000000000,-10.0000000000000\n"
                                   "60.0000000000000,-10.0000000000000\n60.0000000000000,0.0000000000000\n\n");
    }

    void trapezoidFinsListTheirCornersInOrder()
    {
        QFETCH(double, tabLength);
        QFETCH(QByteArray, expected);
        auto set = fins(FinShape::Trapezoid, 80, 40, 50, 30);
        // Offset and depth are set in both rows, so in the "no tab" row a length of 0 alone has to
        // keep the tab out.
        set->setTabOffset(20);
        set->setTabLength(tabLength);
        set->setTabDepth(10);
        QCOMPARE(templateBytes(*set, kMm), expected);
    }

    // 180 degrees in steps of 5 make 36 intervals and so 37 points, from the root trailing edge
    // (80, 0) over the top (40, 50) at row 18 to the root leading edge (0, 0).
    void ellipticalFinsGiveThirtySevenPointsOfTheEllipse()
    {
        auto set = fins(FinShape::Elliptical, 80, 0, 50, 0);
        const QByteArray bytes = templateBytes(*set, kMm);
        QVERIFY2(bytes.contains("Data Points,37\nX,Y\n"), bytes.constData());
        QVERIFY(bytes.endsWith("\n\n"));
        const QList<QStringList> rows = rowsAfter(bytes, QStringLiteral("X,Y"));
        QCOMPARE(rows.size(), 37);
        for (int i = 0; i < 37; ++i) {
            const double angle = i * 5 * kPi / 180;
            // Half the root chord, the sines and cosines rounded to 5 decimals.
            QVERIFY(std::fabs(rows[i][0].toDouble() - 40 * (1 + std::cos(angle))) < 1e-3);
            // Rounding a sine to 5 decimals shifts it by at most 0.000005, which a span of 50
            // turns into 0.00025, well inside the tolerance.
            QVERIFY(std::fabs(rows[i][1].toDouble() - 50 * std::sin(angle)) < 1e-3);
        }
    }

    void noseProfileEndsAtTheBase_data()
    {
        QTest::addColumn<double>("len");
        QTest::addColumn<double>("step");
        QTest::addColumn<QByteArray>("rows");
        // In floating point 0.3 / 0.1 comes out just below 3 and 3 * 0.1 just above 0.3. Cutting
        // the quotient down would lose the base row, and stepping past it could add a second one;
        // exactly four rows are expected.
        QTest::newRow("0.3 by 0.1") << 0.3 << 0.1
                                    << QByteArray("0.000000000000000,0.000000000000000,0.000000000000000\n"
                                                  "0.100000000000000,1.000000000000000,0.000000000000000\n"
                                                  "0.200000000000000,2.000000000000000,0.000000000000000\n"
                                                  "0.300000000000000,3.000000000000000,0.000000000000000\n");
        QTest::newRow("30 by 10") << 30.0 << 10.0
                                  << QByteArray("0.000000000000000,0.000000000000000,0.000000000000000\n"
                                                "10.000000000000000,1.000000000000000,0.000000000000000\n"
                                                "20.000000000000000,2.000000000000000,0.000000000000000\n"
                                                "30.000000000000000,3.000000000000000,0.000000000000000\n");
        // The last step is shortened to land on the base. The radius grows as 3 · x / 25, so x =
        // 10 gives 1.2 and x = 20 gives 2.4.
        QTest::newRow("25 by 10") << 25.0 << 10.0
                                  << QByteArray("0.000000000000000,0.000000000000000,0.000000000000000\n"
                                                "10.000000000000000,1.200000000000000,0.000000000000000\n"
                                                "20.000000000000000,2.400000000000000,0.000000000000000\n"
                                                "25.000000000000000,3.000000000000000,0.000000000000000\n");
        // A nose without length still gets its first row, and just that one, instead of a division
        // by zero or a repeated point.
        QTest::newRow("length 0") << 0.0 << 10.0 << QByteArray("0.000000000000000,0.000000000000000,0.000000000000000\n");
    }

    // A cone is straight: its interior rows hold 0 as the radius of curvature.
    void noseProfileEndsAtTheBase()
    {
        QFETCH(double, len);
        QFETCH(double, step);
        QFETCH(QByteArray, rows);
        templateExportResolution = step;
        // A base diameter of 6 makes the last radius 3 in the rows with a length.
        auto cone = noseCone(NoseShape::Conical, 6, len);
        QCOMPARE(templateBytes(*cone, kMm), header("NOSECONE", "Nose", "mm").toUtf8() + "X,Z,R\n" + rows);
    }

    void baseExtensionAddsTheBaseRadius()
    {
        templateExportResolution = 10;
        auto cone = noseCone(NoseShape::Conical, 10, 20, 5);
        const QList<QStringList> rows = rowsAfter(templateBytes(*cone, kMm), QStringLiteral("X,Z,R"));
        // Rows at 0, 10 and 20 along the cone, then one at 20 + 5 = 25 for the end of the
        // extension, which keeps the base radius of 5.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[3], QStringList({"25.000000000000000", "5.000000000000000", "0.000000000000000"}));
        // The corner at the base: the circle through (10, 2.5), (20, 5) and (25, 5).
        QVERIFY(std::fabs(rows[2][2].toDouble() - circleRadius(10, 2.5, 20, 5, 25, 5)) < 1e-9);
        // The tip, this point and the base lie on one straight line, so no circle passes through
        // them and the writer puts 0.
        QCOMPARE(rows[1][2], QStringLiteral("0.000000000000000"));
    }

    // Every three points of a tangent ogive lie on its circle of radius (R² + L²) / (2R).
    void ogiveCurvatureIsTheOgiveRadius_data()
    {
        // The circle radii these sizes give are 260 for the slender nose, 48.75 for the blunt one
        // and 262.25 for the fine step.
        QTest::addColumn<double>("baseDia");
        QTest::addColumn<double>("len");
        QTest::addColumn<double>("step");
        QTest::newRow("slender") << 40.0 << 100.0 << 1.0;
        QTest::newRow("blunt") << 60.0 << 45.0 << 0.5;
        QTest::newRow("fine step") << 25.0 << 80.0 << 0.01;
    }

    void ogiveCurvatureIsTheOgiveRadius()
    {
        QFETCH(double, baseDia);
        QFETCH(double, len);
        QFETCH(double, step);
        templateExportResolution = step;
        auto ogive = noseCone(NoseShape::Ogive, baseDia, len);
        const QList<QStringList> rows = rowsAfter(templateBytes(*ogive, kMm), QStringLiteral("X,Z,R"));
        const double R = baseDia / 2;
        const double rho = (R * R + len * len) / (2 * R);
        // A partial last step counts as a whole row, and the tip adds one more: 100 / 1 gives 101
        // rows. Taking off 1e-9 keeps a quotient that rounding left just above a whole number from
        // adding a row.
        QCOMPARE(rows.size(), int(std::ceil(len / step - 1e-9)) + 1);
        // The first and last rows lack a neighbour on one side, so there are no three points for a
        // circle and the column holds 0.
        QCOMPARE(rows.first()[2].toDouble(), 0.0);
        QCOMPARE(rows.last()[2].toDouble(), 0.0);
        // Three points one step apart fix the circle to within rounding of the printed coordinates,
        // which grows as the step shrinks.
        const double tolerance = rho * 1e-12 * (rho / step) * (rho / step);
        // Skips the two end rows, whose curvature is 0. The tolerance is about 0.00002 for the
        // slender nose but about 0.18 for the fine step, where rho / step is 26225; the floor of
        // 1e-9 · rho only matters when rho / step is below about 32.
        for (int i = 1; i + 1 < rows.size(); ++i) {
            const double x = rows[i][0].toDouble();
            QVERIFY(std::fabs(rows[i][1].toDouble() - noseref::tangentOgive(R, len, x)) < 1e-9);
            QVERIFY2(std::fabs(rows[i][2].toDouble() - rho) < std::max(tolerance, 1e-9 * rho),
                     qPrintable(QStringLiteral("row %1: %2 against %3").arg(i).arg(rows[i][2]).arg(rho)));
        }
    }

    void transitionRowsFollowTheProfile()
    {
        templateExportResolution = 10;
        CTransition transition;
        label(transition, QStringLiteral("Reducer"));
        transition.setShapeCode(NoseShape::Conical);
        transition.setFrontDia(40);
        transition.setRearDia(20);
        transition.setLen(25);
        // The cone of which the transition is a slice: 50 long, the narrow end 25 from its tip.
        transition.setEquivNoseLen(50);
        transition.setEquivNoseOffset(25);
        // The full cone narrows by 20 / 50 = 0.4 per millimetre, so from the front radius of 20
        // the rows fall to 16 at 10, 12 at 20 and 10 at the rear end. The last agrees with the
        // rear diameter of 20. Transitions have no curvature column.
        QCOMPARE(templateBytes(transition, kMm), header("TRANSITION", "Reducer", "mm").toUtf8()
                                                     + "X,R\n"
                                                       "0.000000000000000,20.000000000000000\n"
                                                       "10.000000000000000,16.000000000000000\n"
                                                       "20.000000000000000,12.000000000000000\n"
                                                       "25.000000000000000,10.000000000000000\n");
    }

    void tooFineAResolutionIsRefused_data()
    {
        QTest::addColumn<double>("step");
        // A length of 1000 divided by a step of 0.0001.
        QTest::newRow("ten million rows") << 1e-4;
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
    }

    void tooFineAResolutionIsRefused()
    {
        QFETCH(double, step);
        templateExportResolution = step;
        auto cone = noseCone(NoseShape::Ogive, 40, 1000);
        CTransition transition;
        transition.setFrontDia(40);
        transition.setRearDia(20);
        transition.setLen(1000);
        // Both profile writers must refuse. The casts give the two pointers one type, which the
        // braced list needs.
        for (CRocketPart *part : {static_cast<CRocketPart *>(cone.get()), static_cast<CRocketPart *>(&transition)}) {
            std::unique_ptr<ComponentExportBase> writer = ComponentExportBase::create(part->partType());
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            // Called directly and not through templateBytes(), so that the result, the reason and
            // the buffer can be checked apart. The buffer must stay empty: the refusal has to come
            // before even the header is written.
            QVERIFY(!writer->writeData(&buffer, part, kMm));
            QVERIFY(!writer->errorText().isEmpty());
            QVERIFY(buffer.data().isEmpty());
        }
    }

    void ringLineHoldsEveryHoleWritten_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<QList<DrilledHole>>("holes");
        QTest::addColumn<QByteArray>("line");
        // A hole is given by x, y and a third value and written as distance|angle|third value, the
        // angle in radians. (20, 15) lies 25 from the centre at 0.6435; its mirror image (-20, 15)
        // has the same distance at pi - 0.6435 = 2.4981. An arctangent of y / x alone would
        // confuse the quadrants.
        QTest::newRow("mirrored holes")
            << int(RingUsage::CenteringRing) << QList<DrilledHole>{{20, 15, 18}, {-20, 15, 18}}
            << QByteArray("12.7,Birch ply,66.04,2,25.000000000000|0.643501108793|18.000000000000,"
                          "25.000000000000|2.498091544797|18.000000000000\n");
        // Angles run from 0 upwards, so straight down is 3/2 pi = 4.712 and not -pi/2.
        QTest::newRow("below the axis") << int(RingUsage::CenteringRing) << QList<DrilledHole>{{0, -10, 5.5}}
                                        << QByteArray("12.7,Birch ply,66.04,1,10.000000000000|4.712388980385|5.500000000000\n");
        QTest::newRow("no holes") << int(RingUsage::CenteringRing) << QList<DrilledHole>{}
                                  << QByteArray("12.7,Birch ply,66.04,0,\n");
    }

    void ringLineHoldsEveryHoleWritten()
    {
        QFETCH(int, usage);
        QFETCH(QList<DrilledHole>, holes);
        QFETCH(QByteArray, line);
        HoledRing ring(holes);
        label(ring, QStringLiteral("Ring"));
        ring.setUsageCode(usage);
        ring.setLen(12.7);
        ring.setOD(66.04);
        QCOMPARE(templateBytes(ring, kMm), header("RING", "Ring", "mm").toUtf8() + line);
    }

    // Rings other than centering rings have their bore as their one hole, and say so in the count.
    void boreIsCountedAsAHole_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<double>("id");
        QTest::addColumn<QByteArray>("line");
        // The bore is written as a hole at the centre: distance 0, angle 0 and the inner diameter
        // of 20. The bulkhead has an inner diameter of 0, so it counts no hole and its list stays
        // empty.
        QTest::newRow("engine block") << int(RingUsage::EngineBlock) << 20.0
                                      << QByteArray("12.7,Birch ply,66.04,1,0.000000000000|0.000000000000|20.000000000000\n");
        QTest::newRow("bulkhead") << int(RingUsage::Bulkhead) << 0.0 << QByteArray("12.7,Birch ply,66.04,0,\n");
    }

    void boreIsCountedAsAHole()
    {
        QFETCH(int, usage);
        QFETCH(double, id);
        QFETCH(QByteArray, line);
        CRing ring;
        label(ring, QStringLiteral("Ring"));
        ring.setUsageCode(usage);
        ring.setAutoSize(false);
        ring.setLen(12.7);
        ring.setOD(66.04);
        ring.setID(id);
        QCOMPARE(templateBytes(ring, kMm), header("RING", "Ring", "mm").toUtf8() + line);
    }

    void templateFileIsWrittenWhole()
    {
        QTemporaryDir dir;
        templateExportResolution = 10;
        auto cone = noseCone(NoseShape::Conical, 10, 30);
        const QString path = dir.filePath(QStringLiteral("nose.csv"));
        // Filled beforehand to show that a successful write clears an old message.
        QString error = QStringLiteral("stale");
        QVERIFY(writeComponentTemplate(path, cone.get(), kMm, &error));
        QVERIFY(error.isEmpty());
        // The file has to match, byte for byte, what the writer puts into a buffer for the same
        // part and step.
        QCOMPARE(orvextest::fileBytes(path), templateBytes(*cone, kMm));
    }

    void partWithoutTemplateGetsNoFile()
    {
        QTemporaryDir dir;
        CBodyTube tube;
        const QString path = dir.filePath(QStringLiteral("tube.csv"));
        QString error;
        QVERIFY(!writeComponentTemplate(path, &tube, kMm, &error));
        QVERIFY(!error.isEmpty());
        // The refusal must not leave an empty file behind.
        QVERIFY(!QFile::exists(path));
    }

    void failedWriteIsReported_data()
    {
        orvextest::addWriteFailureRows();
    }

    // The old file stays whole when the new one cannot be written.
    void failedWriteIsReported()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        // Stops with the helper's reason where this kind of failure cannot be produced, since the
        // checks below would then prove nothing.
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding(QStringLiteral("fins.csv"), "kept");
        auto set = fins(FinShape::Elliptical, 80, 0, 50, 0);
        QString error;
        // The result is carried out of the lambda and checked afterwards: a QVERIFY inside it
        // would return from the lambda and not from the test.
        const bool written = folder.whileFailing([&] { return writeComponentTemplate(path, set.get(), kMm, &error); });
        QVERIFY(!written);
        // The message has to contain the system's own reason, not just say that writing failed.
        QVERIFY2(error.contains(orvextest::systemReason(failure)), qPrintable(error));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    void readOnlyDeviceFailsTheWriter()
    {
        templateExportResolution = 10;
        auto cone = noseCone(NoseShape::Conical, 10, 30);
        QBuffer buffer;
        buffer.open(QIODevice::ReadOnly);
        NoseConeExport writer;
        // Must come before the write, because it announces the warning that Qt prints for it. The
        // test also fails if that warning never arrives.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        QVERIFY(!writer.writeData(&buffer, cone.get(), kMm));
        QVERIFY(!writer.errorText().isEmpty());
    }
};

ORVEX_TEST(TestComponentTemplates)
#include "tst_ComponentTemplates.moc"
