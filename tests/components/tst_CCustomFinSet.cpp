/*
 * Checks a fin set whose outline is a free list of points: its validation, the trapezoid and mass
 * derived from the points, its grid settings, and its trips through text, XML, copies and a
 * database record. Plans are written as plain point lists; setPlan turns them into the heap points
 * a fin set holds, and planOf turns those back for comparison. Tests of derived values place the
 * fins on a tube in a rocket and settle it first, since the chords, areas and masses they read
 * come from that calculation. Lengths are in millimetres unless a unit is named.
 */
#include "FinDesign.h"
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CCustomFinSet.h"
#include "foundation/NumericHelpers.h"
#include "model/CDesignSettings.h"
#include "motors/CPartsDatabase.h"

#include <QFile>
#include <QTest>

#include <cmath>

using namespace findesign;

namespace {

// The order matters: entry i must be the element with index kFinSetElements + i, and
// aNewCustomFinSet checks this in both directions.
const char *const kOwnElements[] = {
    "AverageChord",      "EffectiveTipChord",     "PointList",     "AutoCalcGridStepX", "GridStepCountX",
    "UseAbsoluteGridStepsX", "GridStepSizeX",     "SnapToSizeX",   "AutoCalcGridStepY", "GridStepCountY",
    "UseAbsoluteGridStepsY", "GridStepSizeY",     "SnapToSizeY",
};
// The first index of a custom fin set's own elements, 86. The thirteen names above therefore take
// 86 to 98.
constexpr int kFinSetElements = 51 + 35;

using Plan = QList<QPointF>;

// The trapezoid of root chord 60 and span 40 with a tip chord of 40 at a sweep of 20.
const Plan kFourPoints{{60, 0}, {60, 40}, {20, 40}, {0, 0}};

// Makes new points and gives them up to the set through adoptPoints, so callers have nothing to
// delete.
void setPlan(CCustomFinSet &fins, const Plan &plan)
{
    QList<GPoint *> points;
    for (const QPointF &point : plan)
        points << new GPoint(point.x(), point.y());
    fins.adoptPoints(points);
}

// Copies the points by value, so that two sets can be compared by coordinates and not by pointers.
Plan planOf(const CCustomFinSet &fins)
{
    Plan plan;
    for (const GPoint *point : fins.pointList())
        plan << QPointF(point->x, point->y);
    return plan;
}

// n points over the trailing edge, a round tip and the leading edge of a fin of root chord 80:
// a convex plan.
Plan roundPlan(int n)
{
    // n must be at least 2 because the step divides by n - 1. With n = 3 the points are (80, 0),
    // (40, 50) and (0, 0), up to rounding of the sine.
    Plan plan;
    for (int i = 0; i < n; ++i) {
        const double angle = M_PI * i / (n - 1);
        plan << QPointF(40 + 40 * std::cos(angle), 50 * std::sin(angle));
    }
    return plan;
}

// Drops the first non-empty line of the text and returns the rest, one message each. A part with
// no error text gives an empty list.
QStringList messageTexts(const CRocketPart &part)
{
    QString text;
    part.validationErrorText(text);
    return text.split('\n', Qt::SkipEmptyParts).mid(1);
}

// Custom fins with the plan and thickness 3 mm at 200 mm on a 50 mm tube; the rocket is settled.
CCustomFinSet *customFinsOnTube(CRocket &rocket, const Plan &plan, int count = 3)
{
    // A diameter of 50 puts the fin root 25 mm from the axis, an offset that comes back in the
    // expected heights. The sizes are set before settle so that the calculation sees them. The
    // returned fins sit in the rocket's tree, so use them only while the rocket lives.
    CBodyTube *body = tube(50, 600);
    rocket.stage3Parts() << body;
    auto *fins = new CCustomFinSet;
    setPlan(*fins, plan);
    fins->setFinCount(count);
    fins->setThickness(3);
    fins->setDensity(160);
    fins->setMaterial(QStringLiteral("Balsa"));
    fins->setXb(200);
    body->attachedParts() << fins;
    settle(rocket);
    return fins;
}

// Each test function gets a folder of its own, so tests do not share records, and Truncate removes
// what an earlier run left. The file is closed when it goes out of scope, before the caller opens
// the path.
QString freshFinDatabase(const QByteArray &content)
{
    const QString folder = orvextest::scratchDir(
        QStringLiteral("custom-fin-records/%1").arg(QLatin1String(QTest::currentTestFunction())));
    const QString path = folder + "/CFDATA.CSV";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

} // namespace

class TestCCustomFinSet : public QObject
{
    Q_OBJECT
private slots:
    void aNewCustomFinSet()
    {
        CCustomFinSet fins;
        QCOMPARE(fins.name(), QString("Custom Fin set"));
        QCOMPARE(fins.finCount(), 3);
        QCOMPARE(fins.shapeCode(), 2);
        QVERIFY(fins.pointList().isEmpty());
        for (int i = 0; i < int(std::size(kOwnElements)); ++i) {
            // Looks up the name by index and then the index by name, so a shifted or swapped
            // element fails at least one of the two.
            QCOMPARE(fins.elementName(kFinSetElements + i), kOwnElements[i]);
            QCOMPARE(fins.elementIndex(kOwnElements[i]), kFinSetElements + i);
        }
        // Fixed steps in every unit: 10 mm with a snap of 5 mm, half inches with a snap of a quarter.
        const CCustomFinSet::GridSettings mm = fins.gridSettings(CCustomFinSet::AxisY, LengthUnit::Millimeter);
        QCOMPARE(mm.autoStep, false);
        QCOMPARE(mm.stepCount, 10);
        QCOMPARE(mm.absoluteSteps, false);
        QCOMPARE(mm.stepSize, 10.0);
        QCOMPARE(mm.snapSize, 5.0);
        QCOMPARE(fins.gridSettings(CCustomFinSet::AxisX, LengthUnit::Inch).snapSize, 0.25);
        QCOMPARE(fins.gridSettings(CCustomFinSet::AxisX, LengthUnit::Mile).stepSize, 0.00018939);

        QString text;
        QVERIFY(fins.elementTextByName("GridStepSizeX", text));
        // One value per unit, seven in all, in a fixed unit order; the mile step checked above is
        // the fifth.
        QCOMPARE(text, QString("0.5,10,0.5,0.5,0.00018939,0.001,1"));
        QVERIFY(fins.elementTextByName("AutoCalcGridStepY", text));
        QCOMPARE(text, QString("0,0,0,0,0,0,0"));

        // A reset switches every unit to automatic absolute steps of no size.
        setPlan(fins, kFourPoints);
        // The points set just before give the reset something to remove. The result differs from a
        // newly built set: both flags are on and the sizes are zero, while the step count is 10 in
        // both.
        fins.resetToDefaults(true);
        QVERIFY(fins.pointList().isEmpty());
        for (int axis : {CCustomFinSet::AxisX, CCustomFinSet::AxisY}) {
            for (int unit = 0; unit < CCustomFinSet::GridUnitCount; ++unit) {
                const CCustomFinSet::GridSettings grid = fins.gridSettings(axis, unit);
                QVERIFY(grid.autoStep && grid.absoluteSteps);
                QCOMPARE(grid.stepCount, 10);
                QCOMPARE(grid.stepSize, 0.0);
                QCOMPARE(grid.snapSize, 0.0);
            }
        }
        QCOMPARE(fins.partType(), int(PartType::CustomFinSet));
    }

    void planValidation_data()
    {
        QTest::addColumn<Plan>("plan");
        QTest::addColumn<bool>("uncrossed");
        QTest::addColumn<QStringList>("messages");
        const QString crossed = "The fin plan contains one or more crossed lines.";
        QTest::newRow("triangle") << Plan{{60, 0}, {30, 40}, {0, 0}} << true << QStringList();
        QTest::newRow("four points") << kFourPoints << true << QStringList();
        // The edges (60, 0) to (0, 40) and (60, 40) to (0, 0) meet at (30, 20).
        QTest::newRow("bow-tie") << Plan{{60, 0}, {0, 40}, {60, 40}, {0, 0}} << false << QStringList{crossed};
        // The edge from (60, 30) to (-10, 40) meets the last edge, from (30, 50) to (0, 0), near
        // (21.3, 35.5). This shows that edges which are not neighbours are compared, including the
        // closing one at the front.
        QTest::newRow("trailing edge crossing the leading edge")
            << Plan{{60, 0}, {60, 30}, {-10, 40}, {30, 50}, {0, 0}} << false << QStringList{crossed};
        QTest::newRow("128 points") << roundPlan(128) << true << QStringList();
        // One point over the limit: 128 points pass without a message and 129 give one, though the
        // plan itself stays uncrossed.
        QTest::newRow("129 points") << roundPlan(129) << true
                                    << QStringList{"A fin plan can only contain 128 data points."};
        QTest::newRow("two points") << Plan{{60, 0}, {0, 0}} << true
                                    << QStringList{"The fin plan must contain at least 3 points."};
        // Both messages are expected, the root edge first. The two-point plan above gets only the
        // second one, because its root edge is 60 long.
        QTest::newRow("no points") << Plan() << true
                                   << QStringList{"The root edge of the fin plan must be greater than zero.",
                                                  "The fin plan must contain at least 3 points."};
        // First and last point coincide, which makes the root edge zero although the three points
        // are enough. The shared point does not count as a crossing.
        QTest::newRow("root edge of no length") << Plan{{0, 0}, {30, 40}, {0, 0}} << true
                                                << QStringList{
                                                       "The root edge of the fin plan must be greater than zero."};
    }
    void planValidation()
    {
        QFETCH(Plan, plan);
        QFETCH(bool, uncrossed);
        QFETCH(QStringList, messages);
        CCustomFinSet fins;
        setPlan(fins, plan);
        QCOMPARE(fins.hasNoCrossedEdges(), uncrossed);
        // The fin set's own checks see the equivalent trapezoid of the last mass calculation.
        fins.setMaterial(QStringLiteral("Balsa"));
        // Set by hand because no mass calculation runs in this test. Left at nothing, they could
        // add messages that have no bearing on the plan.
        fins.setRootChord(60);
        fins.setSemiSpan(40);
        fins.setThickness(3);
        QCOMPARE(fins.validate(), messages.isEmpty());
        QCOMPARE(messageTexts(fins), messages);
    }

    void airfoilMessageOnce()
    {
        CCustomFinSet fins;
        setPlan(fins, kFourPoints);
        fins.setMaterial(QStringLiteral("Balsa"));
        fins.setRootChord(60);
        fins.setSemiSpan(40);
        fins.setTipShapeCode(2);
        // Outside the allowed 0.15 to 0.5. The thickness is also left unset, so exactly two
        // messages are expected and a repeated airfoil message would fail the comparison.
        fins.setLocMaxThick(0.7);
        QVERIFY(!fins.validate());
        QCOMPARE(messageTexts(fins), QStringList({"The thickness must be greater than zero.",
                                                  "The location of maximum thickness must be between 0.15 to 0.5 "
                                                  "only."}));
        // Validation reports the value and leaves it as it was; it does not pull it into range.
        QCOMPARE(fins.locMaxThick(), 0.7);
    }

    void theFourPointPlan()
    {
        CRocket rocket;
        CCustomFinSet *fins = customFinsOnTube(rocket, kFourPoints);
        QCOMPARE(fins->rootChord(), 60.0);
        QCOMPARE(fins->semiSpan(), 40.0);
        QCOMPARE(fins->axialLength(LengthUnit::Millimeter), 60.0);
        QCOMPARE(fins->axialExtent(LengthUnit::Millimeter), 60.0);
        QVERIFY(fins->validate());
        // The chord falls from 60 at the root to 40 at the tip: its mean is 50, and the mean of the
        // local quarter-chord points, y/2 + (60 - y/2)/4, is 15 + 3/8 of the mean height 20.
        QCOMPARE(fins->averageChord(), 50.0);
        QCOMPARE(fins->quarterChord(), 22.5);
        // The centroid construction does not give the plan back. The plan's centroid is
        // (104/3, 56/3); the line from (0, 0) through it less half the mean chord, (29/3, 56/3),
        // meets the tip line y = 40 at x = 145/7, and the line from (60, 0) through it plus half the
        // mean chord, (179/3, 56/3), at x = 415/7: a tip chord of 270/7 = 38.5714. The line from
        // (30, 0) through the centroid meets the tip at x = 40, less half the tip chord gives a
        // sweep of 145/7 = 20.7143. Rounded to 2 decimals: 38.57 and 20.71.
        QCOMPARE(fins->tipChord(), 38.57);
        QCOMPARE(fins->sweepDistance(), 20.71);
        QVERIFY_RELATIVE(fins->effectiveTipChord(), 270.0 / 7, 1e-12);
        // Runs from the middle of the root, x = 30, to the middle of the tip. It uses the rounded
        // chord and sweep: 38.57 / 2 + 20.71 = 39.995, so the length is hypot(40, 9.995), about
        // 41.23.
        QVERIFY_RELATIVE(fins->midChordLen(),
                         std::hypot(40, fins->tipChord() / 2 + fins->sweepDistance() - 30), 1e-12);
        // Area, span and centre of the plan 25 mm above the axis.
        QVERIFY_RELATIVE(fins->singleFinArea(), 2000, 1e-12);
        QCOMPARE(fins->effectiveSpan(), 40.0);
        QCOMPARE(fins->xExtent(), 60.0);
        // Span squared over the area of one fin: 1600 / 2000 = 0.8.
        QVERIFY_RELATIVE(fins->aspectRatio(), 40.0 * 40 / 2000, 1e-12);
        // The centroid is that of the real plan with its tip of 40, 104/3 = 34.67, and not that of
        // the equivalent trapezoid with its tip of 38.57.
        QVERIFY_RELATIVE(fins->calcCG(), trapezoidCentroidX(60, 40, 20), 1e-12);
        QVERIFY_RELATIVE(fins->singleFinCentroidY(), 25 + trapezoidCentroidY(60, 40, 40), 1e-12);
        // Three fins of 3 mm by 2000 mm² are 18000 mm³; at 160 kg/m³ that is 2.88 g. The factor
        // 1e-9 turns mm³ into m³ and 1000 turns kilograms into grams.
        QVERIFY_RELATIVE(fins->calcMass(), 3 * 3 * 2000 * 1e-9 * 160 * 1000, 1e-12);
        QCOMPARE(fins->outline().size(), 4);
        // Outline heights count from the tube's axis: 40 + 25 = 65.
        QCOMPARE(fins->outline()[1], QPointF(60, 65));
    }

    void ownMethodPlacesTheCentreOnTheQuarterChord()
    {
        CRocket rocket;
        CCustomFinSet *fins = customFinsOnTube(rocket, kFourPoints);
        double xn = 0;
        double cna = 0;
        fins->orvexCP(xn, cna, QzanConst::halfPi, LengthUnit::Millimeter);
        // The fins start at 200 and their quarter chord lies 22.5 behind that, as in
        // theFourPointPlan.
        QCOMPARE(xn, 200 + 22.5);
        QVERIFY(cna > 0);
        double centroid = 0;
        double area = 0;
        fins->lateralArea(centroid, area, LengthUnit::Millimeter);
        // Twice the 2000 mm² of a single fin, although the set has three fins.
        QVERIFY_RELATIVE(area, 4000, 1e-12);
    }

    void noPoints()
    {
        CCustomFinSet fins;
        // Gives trailingEdgeLine something to fall back on: with no points the line stands at the
        // root chord, from (45, 0) to (45, 1). The axial length does not use it and stays 0.
        fins.setRootChord(45);
        QString text;
        QVERIFY(!fins.elementTextByName("PointList", text));
        // Without points the element is left out of the XML altogether and not written empty.
        QVERIFY(!writtenBytes(fins).contains("<PointList>"));
        QPointF tip;
        QPointF root;
        fins.trailingEdgeLine(tip, root, LengthUnit::Millimeter);
        QCOMPARE(root, QPointF(45, 0));
        QCOMPARE(tip, QPointF(45, 1));
        QCOMPARE(fins.axialLength(LengthUnit::Millimeter), 0.0);
        fins.setThickness(3);
        // This set is in no rocket, so nothing settles it. The test raises the flag and then calls
        // the calculation itself; with no outline the mass and areas must come out as zero.
        fins.setRecalculate(true);
        fins.calculateMass(true);
        QCOMPARE(fins.calcMass(), 0.0);
        QCOMPARE(fins.singleFinArea(), 0.0);
        QCOMPARE(fins.wettedSurface(), 0.0);
        QVERIFY(fins.outline().isEmpty());
    }

    void pointListTexts()
    {
        CCustomFinSet fins;
        setPlan(fins, {{60, 0}, {45.5, 40.25}, {0, 0}});
        QString text;
        QVERIFY(fins.elementTextByName("PointList", text));
        // A comma separates x from y and a bar ends each point, the last one included.
        QCOMPARE(text, QString("60,0|45.5,40.25|0,0|"));
        const QByteArray xml = writtenBytes(fins);
        QVERIFY(xml.contains("<CustomFinSet>"));
        QVERIFY(xml.contains("<PointList>60,0|45.5,40.25|0,0|</PointList>"));
        CCustomFinSet read;
        QStringList errors;
        QCOMPARE(readObject<CCustomFinSet_ParseState>(xml, "CustomFinSet", &read, &errors), QzanResult::Ok);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // Compared before the points themselves, so a lost or doubled point shows up as a count.
        QCOMPARE(read.pointList().size(), 3);
        QCOMPARE(planOf(read), planOf(fins));
        QVERIFY(read.isEqual(fins));
        // Reading replaces the points; a piece without a comma is the origin.
        QCOMPARE(read.setElementTextByName("PointList", "1,2|bad|"), QzanResult::Ok);
        QCOMPARE(planOf(read), Plan({{1, 2}, {0, 0}}));
    }

    void pointsFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Plan>("plan");
        QTest::newRow("two points, each with a bar") << "10,20|30.5,40|" << Plan{{10, 20}, {30.5, 40}};
        // The closing bar is optional, and spaces around the numbers are ignored.
        QTest::newRow("last point without a bar") << "10,20| 30 , 40" << Plan{{10, 20}, {30, 40}};
        // A piece with nothing before its comma adds no point, not even one with x = 0.
        QTest::newRow("piece starting with a comma") << ",5|1,2|" << Plan{{1, 2}};
        // Without a comma the one number serves as both x and y. This fits the piece "bad" in
        // pointListTexts, which reads as 0 for both.
        QTest::newRow("number alone") << "7|" << Plan{{7, 7}};
        QTest::newRow("empty text keeps the points") << "" << Plan{{9, 9}};
    }
    void pointsFromText()
    {
        QFETCH(QString, text);
        QFETCH(Plan, plan);
        CCustomFinSet fins;
        // A point already in the set, so the rows can tell replacing from appending, and the empty
        // text can be seen to change nothing.
        fins.appendPoint(9, 9);
        fins.setPointsFromText(text);
        QCOMPARE(planOf(fins), plan);
    }

    void pointsInOtherUnits()
    {
        CCustomFinSet fins;
        // These points stay with the test: setPointsInUnits converts their values for the set, and
        // the test deletes them at the end.
        QList<GPoint *> inches{new GPoint(2, 1), new GPoint(0, 0)};
        QVERIFY(fins.setPointsInUnits(inches, LengthUnit::Inch));
        QCOMPARE(planOf(fins), Plan({{50.8, 25.4}, {0, 0}}));
        // The list starts with an unrelated point. A count of 2 and the values below show that it
        // is replaced and not added to.
        QList<GPoint *> out{new GPoint(5, 5)};
        QCOMPARE(fins.pointsInUnits(out, LengthUnit::Centimeter), 2);
        QCOMPARE(out[0]->x, 5.08);
        QCOMPARE(out[0]->y, 2.54);
        QCOMPARE(fins.maxPointX(), 50.8);
        // The tolerance leaves room for a rounded inch factor: with 0.039370079, 25.4 mm come to
        // 1.0000000066 in.
        QVERIFY_RELATIVE(fins.maxPointY(LengthUnit::Inch), 1.0, 1e-7);
        // Deletes the points and empties the list as well, which the last check confirms.
        CCustomFinSet::deletePoints(out);
        CCustomFinSet::deletePoints(inches);
        QVERIFY(out.isEmpty());
    }

    void gridElementTexts_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // Spaces and commas both separate values. Three values replace the first three units and
        // the other four keep their defaults.
        QTest::newRow("sizes") << QByteArray("GridStepSizeY") << "1 2,3" << "1,2,3,0.5,0.00018939,0.001,1";
        // Text that is not a number is stored as 0 for its unit; the units without a piece of text
        // are untouched.
        QTest::newRow("size not a number") << QByteArray("SnapToSizeX") << "x" << "0,5,0.1,0.1,0.00018939,0.001,1";
        QTest::newRow("counts, extra pieces ignored") << QByteArray("GridStepCountX") << "1,2,3,4,5,6,7,8"
                                                      << "1,2,3,4,5,6,7";
        // A flag is written back as 0 or 1, so the 3 becomes 1.
        QTest::newRow("flags") << QByteArray("UseAbsoluteGridStepsY") << "0,3,,0" << "0,1,0,0,0,0,0";
    }
    void gridElementTexts()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        CCustomFinSet fins;
        QCOMPARE(fins.setElementTextByName(element, text), QzanResult::Ok);
        QString written;
        QVERIFY(fins.elementTextByName(element, written));
        QCOMPARE(written, stored);
    }

    void gridSteps()
    {
        CDesignSettings global;
        // The grid calls below take no unit, so this setting decides which unit's grid they use
        // and in which unit they answer.
        global.lengthUnit = LengthUnit::Millimeter;
        CRocket rocket;
        CCustomFinSet *fins = customFinsOnTube(rocket, kFourPoints);
        double start = 0;
        double end = 0;
        // Returns the step and writes the ends of the axis into start and end; along x they cover
        // the plan, 0 to 60.
        QCOMPARE(fins->gridStepX(start, end), 10.0);
        QCOMPARE(start, 0.0);
        QCOMPARE(end, 60.0);
        QCOMPARE(fins->snapSizeX(), 5.0);
        QVERIFY(!fins->useAbsoluteGridStepX());
        // Automatic: the round step just above extent / count (40 / 10 gives 5); absolute steps end
        // count steps after the start.
        fins->setGridSettings(CCustomFinSet::AxisY, LengthUnit::Millimeter, {true, 10, true, 0, 2});
        // An extent of 40 over 10 steps would need 4, and the next round step is 5.
        QCOMPARE(fins->gridStepY(start, end), 5.0);
        // The y axis starts at the tube's surface, 25 mm from the centre, and not at zero.
        QCOMPARE(start, 25.0);
        QCOMPARE(end, 25.0 + 10 * 5);
        QVERIFY(fins->useAbsoluteGridStepY());
        QCOMPARE(fins->snapSizeY(), 2.0);
        // In inches the inch settings apply.
        global.lengthUnit = LengthUnit::Inch;
        QCOMPARE(fins->gridStepX(start, end), 0.5);
        // The same 60 mm extent in inches, about 2.3622, again with room for a rounded factor.
        QVERIFY_RELATIVE(end, 60 / 25.4, 1e-6);
    }

    void airfoilMassComesFromTheModel()
    {
        // A custom fin of the same trapezoid weighs what the trapezoidal airfoil fin does.
        CRocket trapezoidRocket;
        CBodyTube *body = tube(50, 600);
        trapezoidRocket.stage3Parts() << body;
        // Root 100, tip 50, span 75 and sweep 50, which are the same corners as the custom plan
        // below.
        CFinSet *reference = trapezoidFins(3, 100, 50, 75, 50, 3, 200);
        reference->setTipShapeCode(2);
        reference->setDensity(160);
        body->attachedParts() << reference;
        settle(trapezoidRocket);

        const Plan plan{{100, 0}, {100, 75}, {50, 75}, {0, 0}};
        CRocket rocket;
        CBodyTube *customBody = tube(50, 600);
        rocket.stage3Parts() << customBody;
        auto *fins = new CCustomFinSet;
        setPlan(*fins, plan);
        // The fin count is not set here, because a new custom set already has the three fins of
        // the reference. The position differs too, but the mass does not depend on it.
        fins->setThickness(3);
        fins->setTipShapeCode(2);
        fins->setDensity(160);
        customBody->attachedParts() << fins;
        settle(rocket);
        QVERIFY_RELATIVE(fins->calcMass(), reference->calcMass(), 1e-9);
        // Shows that the airfoil is not weighed as a flat plate. Three plates of 3 mm by 5625 mm²
        // would weigh 8.1 g, and the fins must stay below 0.8 of that, 6.48 g.
        QVERIFY(fins->calcMass() < 3 * 0.8 * 3 * trapezoidArea(100, 50, 75) * 1e-9 * 160 * 1000);
    }

    void roundedEdgesAddARim()
    {
        CRocket rocket;
        CCustomFinSet *fins = customFinsOnTube(rocket, kFourPoints);
        fins->setTipShapeCode(1);
        // The rocket was settled while the edges were still square, so the mass has to be
        // calculated again after the change of shape.
        fins->setRecalculate(true);
        fins->calculateMass(false);
        // A half-round rim of radius t/2 along the trailing edge, tip and leading edge.
        const double edges = 40 + 40 + std::hypot(20, 40);
        // The half circle of radius 1.5 has an area of 3.534 mm², and the edges are 124.72 mm
        // long, which adds 440.8 mm³ to the plate's 6000. The root edge gets no rim.
        const double volume = 3 * 2000 + M_PI / 2 * 1.5 * 1.5 * edges;
        QVERIFY_RELATIVE(fins->calcMass(), 3 * volume * 1e-9 * 160 * 1000, 1e-12);
    }

    void tabsWithoutCant()
    {
        CRocket rocket;
        CBodyTube *body = tube(50, 600);
        rocket.stage3Parts() << body;
        auto *fins = new CCustomFinSet;
        setPlan(*fins, kFourPoints);
        fins->setThickness(3);
        fins->setDensity(160);
        fins->setTabOffset(10);
        fins->setTabLength(40);
        fins->setTabDepth(10);
        // The cant is set on purpose and must not show: the expected centre and mass below are
        // those of a straight fin with its tab.
        fins->setCantAngle(1);
        fins->setCantPivotPoint(10);
        body->attachedParts() << fins;
        settle(rocket);
        // The tab runs from 10 to 50, so its 400 mm² act at 30. Weighted with the plan's 2000 mm²
        // at 34.67 this gives 33.89.
        const double x = (2000 * trapezoidCentroidX(60, 40, 20) + 400 * 30) / 2400;
        QVERIFY_RELATIVE(fins->calcCG(), x, 1e-12);
        QVERIFY_RELATIVE(fins->calcMass(), 3 * 3 * 2400 * 1e-9 * 160 * 1000, 1e-12);
    }

    void aTabAheadOfTheRootIsLeftOut()
    {
        // The plan's root starts 5 mm behind the fin's front; a tab ending 3 mm behind the front
        // finds no root above it and keeps its two bottom corners only.
        CRocket rocket;
        CBodyTube *body = tube(50, 600);
        rocket.stage3Parts() << body;
        auto *fins = new CCustomFinSet;
        setPlan(*fins, {{60, 0}, {60, 40}, {20, 40}, {5, 0}});
        fins->setThickness(3);
        fins->setDensity(160);
        fins->setTabLength(3);
        fins->setTabDepth(5);
        body->attachedParts() << fins;
        settle(rocket);
        // The tab starts at 0 because no offset is set. Its bottom lies at 25 - 5 = 20 from the
        // axis.
        QCOMPARE(fins->tabOutline(), QVector<QPointF>({{0, 20}, {3, 20}}));
        QVector<QPointF> points;
        // Four points are the bare plan, so the incomplete tab adds nothing to the joined outline.
        QCOMPARE(fins->outlineWithTab(points, LengthUnit::Millimeter), 4);
        QCOMPARE(points, fins->outline());
        // The root is only 55 long here, which gives 1900 mm² and a mass of 2.736 g without any
        // tab.
        const double area = (55 + 40) / 2.0 * 40;
        QVERIFY_RELATIVE(fins->calcMass(), 3 * 3 * area * 1e-9 * 160 * 1000, 1e-12);
    }

    void copiesAndComparison()
    {
        CCustomFinSet fins;
        setPlan(fins, kFourPoints);
        fins.setAverageChord(50);
        fins.setGridSettings(CCustomFinSet::AxisX, LengthUnit::Meter, {true, 4, true, 0.2, 0.05});
        std::unique_ptr<CRocketPart> copy(fins.clone());
        auto *copied = dynamic_cast<CCustomFinSet *>(copy.get());
        QVERIFY(copied);
        QVERIFY(copied->isEqual(fins));
        // The copy must have points of its own. With shared pointers the change below would alter
        // both sets, and they would still compare equal.
        QVERIFY(copied->pointList()[0] != fins.pointList()[0]);
        copied->pointList()[1]->y = 41;
        QVERIFY(!copied->isEqual(fins));
        copied->pointList()[1]->y = 40;
        QVERIFY(copied->isEqual(fins));
        // Only the step count differs, 5 against 4, so the grid settings take part in the
        // comparison as well.
        copied->setGridSettings(CCustomFinSet::AxisX, LengthUnit::Meter, {true, 5, true, 0.2, 0.05});
        QVERIFY(!copied->isEqual(fins));

        // A fin set with the same values is not a custom fin set.
        CFinSet plain;
        // The qualified call copies only the plain fin set's values into the target. Equality must
        // then fail from either side, whichever object is asked.
        fins.CFinSet::clone(&plain);
        QVERIFY(!plain.isEqual(fins));
        QVERIFY(!fins.isEqual(plain));
    }

    void scalingTakesThePoints()
    {
        CCustomFinSet fins;
        setPlan(fins, kFourPoints);
        fins.setThickness(3);
        QVERIFY(fins.scaleBy(0.5));
        // Both coordinates of each point are halved, and so is the thickness checked next.
        QCOMPARE(planOf(fins), Plan({{30, 0}, {30, 20}, {10, 20}, {0, 0}}));
        QCOMPARE(fins.thickness(), 1.5);
    }

    void databaseRecordRoundTrip()
    {
        const QByteArray header = "Mfg,PartNo,Desc,Units,Root,Tip,Span,Sweep,Thick,,Edge,Material,Count,Points\n";
        const QString path = freshFinDatabase(header);
        CCustomFinSet fins;
        fins.setPartMfg(QStringLiteral("Sellwick"));
        fins.setPartNo(QStringLiteral("CF-2"));
        fins.setPartDesc(QStringLiteral("Swept fins"));
        setPlan(fins, {{60, 0}, {60, 40.5}, {20, 40.5}, {0, 0}});
        fins.setRootChord(60);
        fins.setTipChord(39.5);
        fins.setSemiSpan(40.5);
        fins.setSweepDistance(20.25);
        fins.setThickness(3.2);
        // Written as the word "rounded" in the record and turned back into code 1 on reading.
        fins.setTipShapeCode(1);
        fins.setMaterial(QStringLiteral("Plywood"));
        fins.setLocMaxThick(0.3);
        CPartsDatabase database(path);
        QVERIFY(fins.writeDatabaseRecord(database));
        // Closed before the bytes are compared, so that the record has reached the file.
        database.close();
        // Skips the header, which must still be in front. In the record a bar stands between x and
        // y and a comma between points, the reverse of the PointList element, and the number of
        // points comes first.
        QCOMPARE(orvextest::fileBytes(path).mid(header.size()),
                 QByteArray("Sellwick,CF-2,Swept fins,mm,60.000000,39.500000,40.500000,20.250000,3.200000,,rounded,"
                            "Plywood,4,60|0,60|40.5,20|40.5,0|0\n"));

        CCustomFinSet read;
        // The manufacturer and the part number are given before reading, to name the record
        // wanted.
        read.setPartMfg(QStringLiteral("Sellwick"));
        read.setPartNo(QStringLiteral("CF-2"));
        // A leftover point that the read must replace: if it stayed, the plan would have five
        // points.
        read.appendPoint(1, 1);
        CPartsDatabase readBase(path);
        QVERIFY(read.readDatabaseRecord(readBase, false));
        QCOMPARE(planOf(read), planOf(fins));
        QCOMPARE(read.tipChord(), 39.5);
        QCOMPARE(read.sweepDistance(), 20.25);
        QCOMPARE(read.thickness(), 3.2);
        QCOMPARE(read.tipShapeCode(), 1);
        QCOMPARE(read.material(), QString("Plywood"));
        // The record's points say nothing of the airfoil's thickest point.
        QCOMPARE(read.locMaxThick(), 0.25);
    }
};

ORVEX_TEST(TestCCustomFinSet)
#include "tst_CCustomFinSet.moc"
