/*
 * Checks how a rocket's centre of pressure is put together: the table of fin roll angles, the
 * Barrowman sums, the roll-dependent own method and the side-profile cut-out. Test parts return
 * contributions fixed in advance, so the expected results are plain weighted means that can be
 * worked out by hand. A combination is a number of stages flown together: 1 is the front stage
 * alone, 2 adds the booster. Combination results are kept by the rocket, so tests that change a
 * part afterwards call setRecalculate(true) before asking again, while the "OfList" functions sum
 * the parts they are given.
 */
#include "DesignParts.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "model/CRocket.h"

#include <QTest>

#include <cmath>

namespace {

// Rounded to 13 decimals, about 1.4e-14 away from 2π, so it stays well inside the 1e-12 tolerance
// used for angles.
constexpr double kTwoPi = 6.2831853071796;

constexpr double kClose = 1e-9;

// A part whose contributions the test sets: Barrowman (xn mm, cna), side profile (centroid mm
// from its front, area mm²).
TestPart *contributing(int32_t type, double lenMm, double xnMm, double cna, double centroidMm = 0,
                       double areaMm2 = 0)
{
    auto *part = new TestPart(type, lenMm);
    // These two values also feed the own method as long as a test sets no orvexAt function: the
    // test without fins expects the nose at 46.6 with weight 2 from both methods.
    part->barrowmanXNMm = xnMm;
    part->barrowmanCNaValue = cna;
    part->lateralCentroidMm = centroidMm;
    part->lateralAreaMm2 = areaMm2;
    return part;
}

// Two stages: nose cone 0-100, tube 100-400 with fins, boattail 400-440; booster tube 440-740
// with fins. Contributions as a designer would see them.
struct TwoStages
{
    // Stage 3 is the front stage and stage 2 the booster, so positions run on from the list of
    // stage 3 into that of stage 2.
    CRocket rocket;
    TestPart *nose = contributing(PartType::NoseCone, 100, 46.6, 2, 66.7, 2080);
    CBodyTube *tube = bodyTube(41.6, 40.5, 300);
    // The area is for the whole set, 2 * 2400 = 4800 mm², and the centroid counts from the front
    // of the fins, not of the rocket.
    TestPart *fins = contributing(PartType::FinSet, 80, 360, 12.5, 30, 2 * 2400);
    // The negative cna lowers the total and, because the part lies behind the CP, moves the CP
    // forward.
    TestPart *tail = contributing(PartType::Transition, 40, 418, -0.6, 19, 1500);
    CBodyTube *boosterTube = bodyTube(41.6, 40.5, 300);
    TestPart *boosterFins = contributing(PartType::FinSet, 100, 690, 18, 40, 2 * 4000);
    TestPart *lug = contributing(PartType::LaunchLug, 40, 250, 0.3, 20, 200);

    TwoStages()
    {
        rocket.setStageCount(2);
        // Both sets have four fins at the same roll angles, so the angle table of combination 2
        // has four entries too, not eight.
        fins->numbers.insert("FinCount", 4);
        boosterFins->numbers.insert("FinCount", 4);
        rocket.stage3Parts() << nose << tube << tail;
        // The fins end flush with the tube base at 400 and are 80 long, so they start at 320. The
        // booster fins, 100 long with their base at 740, start at 640 in the same way.
        tube->attachedParts() << placed(fins, LocationMode::FromParentBase, 0) << lug;
        rocket.stage2Parts() << boosterTube;
        boosterTube->attachedParts() << placed(boosterFins, LocationMode::FromParentBase, 0);
    }
};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows for the slot of
// the same name without that ending.
class TestRocketCenterOfPressure : public QObject
{
    Q_OBJECT
private slots:
    void rollAnglesOfTheFins_data()
    {
        QTest::addColumn<QList<int>>("finCounts");
        QTest::addColumn<QList<double>>("angles");

        QTest::newRow("four fins") << QList<int>{4}
                                   << QList<double>{0, kTwoPi / 4, 2 * (kTwoPi / 4), 3 * (kTwoPi / 4)};
        QTest::newRow("the same set twice adds nothing")
            << QList<int>{4, 4} << QList<double>{0, kTwoPi / 4, 2 * (kTwoPi / 4), 3 * (kTwoPi / 4)};
        // Angles come out in ascending order across sets, and the 0 that both sets share is stored
        // once: 3 + 4 fins give six entries.
        QTest::newRow("three and four fins")
            << QList<int>{3, 4}
            << QList<double>{0, kTwoPi / 4, kTwoPi / 3, 2 * (kTwoPi / 4), 2 * (kTwoPi / 3), 3 * (kTwoPi / 4)};
        // A fin count of 0 is no error: addFinAngles still returns true and the table stays empty.
        QTest::newRow("no fins") << QList<int>{0} << QList<double>{};
    }
    void rollAnglesOfTheFins()
    {
        QFETCH(QList<int>, finCounts);
        QFETCH(QList<double>, angles);
        CRocketPartList owned;
        CRocketPartArray parts;
        for (int count : finCounts) {
            owned << finSet(count, 50, 80);
            parts.append(owned.last());
            // A part without fins sits between the sets to show that it adds no angle, not even 0.
            owned << new TestPart(PartType::NoseCone);
            parts.append(owned.last());
        }
        CRocketCPData table;
        QVERIFY(table.addFinAngles(parts));
        QCOMPARE(table.count(), angles.size());
        for (int i = 0; i < angles.size(); ++i)
            QVERIFY_ABSOLUTE(table.angleAt(i), angles[i], 1e-12, QString::number(i));
        // The list does not free its parts by itself, so they are deleted here, after the table's
        // last use.
        qDeleteAll(owned);
    }

    void rollAnglesStartAtTheFinSetsAngleAndAreNotWrapped()
    {
        TestPart fins(PartType::CustomFinSet);
        fins.numbers.insert("FinCount", 3);
        // The three fins lie at 3, 5.09 and 7.19 rad. The last is beyond a full turn (6.28) and
        // must stay so; wrapping it would give 0.91 and change the order.
        fins.setRadialAngle(3);
        CRocketPartArray parts;
        parts.append(&fins);
        CRocketCPData table;
        table.addFinAngles(parts);
        QCOMPARE(table.count(), 3);
        QCOMPARE(table.angleAt(0), 3.0);
        QVERIFY_ABSOLUTE(table.angleAt(2), (3 + 2 * (kTwoPi / 3)), 1e-12);
        QVERIFY(table.angleAt(2) > kTwoPi);
    }

    void angleTableIsBounded()
    {
        CRocketCPData table;
        // Inserting from 360 down to 1 makes each new angle the smallest so far, so the checks
        // below also prove the sorting.
        for (int i = 0; i < CRocketCPData::MaxAngles; ++i)
            QVERIFY(table.insertAngle(CRocketCPData::MaxAngles - i));
        QCOMPARE(table.count(), 360);
        QCOMPARE(table.angleAt(0), 1.0);
        QCOMPARE(table.angleAt(359), 360.0);
        // 17 is already in the full table, and a duplicate needs no room, so the insertion
        // succeeds. 0.5 is new and is refused.
        QVERIFY(table.insertAngle(17));
        QVERIFY(!table.insertAngle(0.5));
        QVERIFY(!table.appendAngle(0.5));
        QCOMPARE(table.count(), 360);
        TestPart manyFins(PartType::FinSet);
        // A huge fin count must end in a refusal that leaves the table as it was, not in a write
        // past its end.
        manyFins.numbers.insert("FinCount", 2e9);
        CRocketPartArray parts;
        parts.append(&manyFins);
        QVERIFY(!table.addFinAngles(parts));
        QCOMPARE(table.count(), 360);
        QCOMPARE(table.angleAt(0), 1.0);
        // The valid indexes are 0 to 359; one past the end reads as 0.
        QCOMPARE(table.angleAt(360), 0.0);

        table.clear();
        QCOMPARE(table.count(), 0);
        // appendAngle keeps the order of the calls, while insertAngle puts the value before the
        // first larger one. With 3, 1 in the table, 2 goes before the 3, giving 2, 3, 1. Sorted
        // insertion therefore relies on a table that is already sorted.
        QVERIFY(table.appendAngle(3));
        QVERIFY(table.appendAngle(1));
        QVERIFY(table.insertAngle(2));
        QCOMPARE(table.angleAt(0), 2.0);
        QCOMPARE(table.angleAt(1), 3.0);
        QCOMPARE(table.angleAt(2), 1.0);
    }

    void walkingTheTable()
    {
        CRocketCPData table;
        // On an empty table the walk does not start, values cannot be stored, and forwardMostCP
        // returns false and leaves the caller's cna alone.
        QVERIFY(!table.first());
        QCOMPARE(table.currentAngle(), 0.0);
        QVERIFY(!table.setCurrentValues(1, 1));
        double cna = 7;
        double xn = 7;
        QVERIFY(!table.forwardMostCP(cna, xn));
        QCOMPARE(cna, 7.0);
        QCOMPARE(table.minXN(), 0.0);

        // Two entries tie at 110 to fix which one wins: the earlier one, so the cna expected below
        // is 11 and not 12.
        const double xns[] = {120, 110, 110};
        for (double angle : {0.1, 0.2, 0.3})
            table.appendAngle(angle);
        int visited = 0;
        for (bool more = table.first(); more; more = table.next()) {
            QCOMPARE(table.currentAngle(), 0.1 * (visited + 1));
            QVERIFY(table.setCurrentValues(xns[visited], 10.0 + visited));
            ++visited;
        }
        QCOMPARE(visited, 3);
        // After the walk the cursor rests one past the last entry, and further calls of next() do
        // not move it.
        QCOMPARE(table.cursor(), 3);
        QVERIFY(!table.next());
        QCOMPARE(table.cursor(), 3);
        QVERIFY(table.forwardMostCP(cna, xn));
        QCOMPARE(xn, 110.0);
        QCOMPARE(cna, 11.0);
        QCOMPARE(table.minXN(), 110.0);
        QCOMPARE(table.maxXN(), 120.0);
        // Clearing drops the entries but not the extremes: maxXN() still reports 120 while xnAt(0)
        // reads 0.
        table.clear();
        QCOMPARE(table.maxXN(), 120.0);
        QCOMPARE(table.xnAt(0), 0.0);
    }

    void barrowmanSumsPerCombination()
    {
        TwoStages design;
        CRocket &rocket = design.rocket;
        rocket.setCpCalcFlags(CPMethod::Barrowman);
        // Combination 1: nose, fins and boattail (the lug is no aerodynamic part, the tube adds 0).
        const double cna1 = 2 + 12.5 - 0.6;
        // The CP is the mean of the positions weighted by cna: (93.2 + 4500 - 250.8) / 13.9 =
        // 312.40 mm.
        const double xn1 = (2 * 46.6 + 12.5 * 360 - 0.6 * 418) / cna1;
        const double cna2 = cna1 + 18;
        // xn1 * cna1 restores the undivided moment 4342.4, to which the booster fins add 12420:
        // 16762.4 / 31.9 = 525.47 mm.
        const double xn2 = (xn1 * cna1 + 18 * 690) / cna2;
        QVERIFY_CLOSE(rocket.barrowmanCNa(1), cna1, kClose);
        QVERIFY_CLOSE(rocket.barrowmanXN(1), xn1, kClose);
        QVERIFY_CLOSE(rocket.barrowmanCNa(2), cna2, kClose);
        QVERIFY_CLOSE(rocket.barrowmanXN(2), xn2, kClose);
        QVERIFY_CLOSE(rocket.barrowmanXN(2, LengthUnit::Meter), xn2 / 1000, kClose);
        // The rocket has two stages, so combination 3 has nothing to sum, and 9 is beyond any
        // stage; both give 0 rather than an error.
        QCOMPARE(rocket.barrowmanCNa(3), 0.0);
        QCOMPARE(rocket.barrowmanCNa(9), 0.0);

        double xn = 0;
        double cna = 0;
        rocket.barrowmanCPOfList(rocket.stage3Parts(), xn, cna);
        QVERIFY_CLOSE(cna, cna1, kClose);
        QVERIFY_CLOSE(xn, xn1, kClose);
        // The list sum leaves out the removed fins on the next call. The combination result is
        // asked for only after setRecalculate(true).
        design.fins->setRemoved(true);
        rocket.barrowmanCPOfList(rocket.stage3Parts(), xn, cna);
        QVERIFY_CLOSE(cna, 2 - 0.6, kClose);
        rocket.setRecalculate(true);
        QVERIFY_CLOSE(rocket.barrowmanCNa(1), 2 - 0.6, kClose);
    }

    void withoutNormalForceTheMomentStaysUndivided()
    {
        CRocket rocket;
        add(rocket.stage3Parts(), contributing(PartType::NoseCone, 100, 50, 2));
        add(rocket.stage3Parts(), contributing(PartType::Transition, 40, 120, -2));
        // 2 and -2 cancel, so there is no weight to divide by. The combination then reports the
        // bare moment, 100 - 240 = -140, while the list function reports 0; the two differ on
        // purpose in this test.
        QCOMPARE(rocket.barrowmanCNa(1), 0.0);
        QVERIFY_CLOSE(rocket.barrowmanXN(1), 2 * 50 - 2 * 120, kClose);
        double xn = 1;
        double cna = 1;
        rocket.barrowmanCPOfList(rocket.stage3Parts(), xn, cna);
        QCOMPARE(xn, 0.0);
        CRocket empty;
        QCOMPARE(empty.barrowmanXN(1), 0.0);
        QCOMPARE(empty.orvexXN(1), 0.0);
        QCOMPARE(empty.cutoutCPLocation(1), 0.0);
    }

    void ownMethodTakesTheMostForwardRollAngle()
    {
        TwoStages design;
        CRocket &rocket = design.rocket;
        // The fins' CP moves with roll: forward-most at 3π/2 for this set.
        design.fins->orvexAt = [](double angle, double &xn, double &cna) {
            xn = 360 + 5 * std::sin(angle);
            cna = 12 + std::cos(angle);
        };
        // The choice falls on the CP of the whole combination, not of the fins alone. Roll angles
        // 0, π/2, π and 3π/2 give 314.06, 315.10, 306.65 and 306.15 mm, so the last wins, with the
        // fins at 355 and a cna of 12.
        const double angle = 3 * (kTwoPi / 4);
        const double finXN = 360 + 5 * std::sin(angle);
        const double finCNa = 12 + std::cos(angle);
        const double cna1 = 2 + finCNa - 0.6;
        const double xn1 = (2 * 46.6 + finCNa * finXN - 0.6 * 418) / cna1;
        QVERIFY_CLOSE(rocket.orvexCNa(1), cna1, kClose);
        QVERIFY_CLOSE(rocket.orvexXN(1), xn1, kClose);
        const CRocketCPData *table = rocket.combinationCPData(1);
        QCOMPARE(table->count(), 4);
        QVERIFY_CLOSE(table->minXN(), xn1, kClose);
        // The nose belongs to both combinations and is asked once per roll angle in each, hence 4
        // * 2. Index 3 is the last angle of the first round.
        QCOMPARE(design.nose->orvexAngles.size(), 4 * 2);
        QVERIFY_ABSOLUTE(design.nose->orvexAngles[3], angle, 1e-12);
        QCOMPARE(rocket.combinationParts(1)->count(), 4);
        QCOMPARE(rocket.combinationParts(2)->count(), 6);
        // The booster's parts come first in the list, so index 0 is not the nose. Combinations
        // count from 1, and 0 gives a null pointer.
        QCOMPARE(rocket.combinationParts(2)->at(0), design.boosterTube);
        QCOMPARE(rocket.combinationParts(0), nullptr);

        double xn = 0;
        double cna = 0;
        // The list function does not search for the worst angle; it sums at the one it is given.
        rocket.orvexCPOfList(rocket.stage3Parts(), xn, cna, angle);
        QVERIFY_CLOSE(cna, cna1, kClose);
        QVERIFY_CLOSE(xn, xn1, kClose);
    }

    void ownMethodWithoutFinsSumsAtRollAngleZero()
    {
        CRocket rocket;
        TestPart *nose = add(rocket.stage3Parts(), contributing(PartType::NoseCone, 100, 46.6, 2));
        TestPart *pod = add(rocket.stage3Parts(), contributing(PartType::ExternalPod, 100, 300, 1));
        // The pod counts here although isAerodynamicPart() rejects its type: (93.2 + 300) / 3 =
        // 131.07 mm.
        QVERIFY_CLOSE(rocket.orvexCNa(1), 3, kClose);
        QVERIFY_CLOSE(rocket.orvexXN(1), (2 * 46.6 + 300) / 3, kClose);
        // One entry per part shows two things: an empty angle table still leads to one sum at
        // angle 0, and asking for cna and then xn does not sum twice.
        QCOMPARE(nose->orvexAngles, QList<double>{0.0});
        QCOMPARE(pod->orvexAngles, QList<double>{0.0});
        QCOMPARE(rocket.combinationCPData(1)->count(), 0);
    }

    void cutoutSideProfile_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("finsCount");

        // The flag says whether fin areas belong to the profile. Body tubes count in all three
        // rows.
        QTest::newRow("own method: nose cones, tubes and transitions") << int(CPMethod::Orvex) << false;
        QTest::newRow("cut-out method: every aerodynamic part") << int(CPMethod::Cutout) << true;
        QTest::newRow("Barrowman: every aerodynamic part") << int(CPMethod::Barrowman) << true;
    }
    void cutoutSideProfile()
    {
        QFETCH(int, method);
        QFETCH(bool, finsCount);
        TwoStages design;
        CRocket &rocket = design.rocket;
        rocket.setCpCalcFlags(method);
        // Stations: nose 0, tube 100, fins 320, boattail 400; booster tube 440, fins 640.
        struct Area
        {
            double position;
            double area;
        };
        // A tube's profile is the rectangle diameter * length, 41.6 * 300 = 12480 mm², with its
        // centroid halfway. Without fins the area is 16060 mm² and the centroid 242.04 mm.
        QList<Area> areas{{66.7, 2080}, {100 + 150, 41.6 * 300}, {400 + 19, 1500}};
        if (finsCount)
            areas << Area{320 + 30, 4800};
        double area = 0;
        double moment = 0;
        for (const Area &entry : areas) {
            area += entry.area;
            moment += entry.position * entry.area;
        }
        QVERIFY_CLOSE(rocket.cutoutArea(1), area, kClose);
        // Areas scale with the square of the length unit, so mm² to cm² divides by 100, not 10.
        QVERIFY_CLOSE(rocket.cutoutArea(1, LengthUnit::Centimeter), area / 100, kClose);
        QVERIFY_CLOSE(rocket.cutoutCPLocation(1), moment / area, kClose);
        areas << Area{440 + 150, 41.6 * 300};
        if (finsCount)
            areas << Area{640 + 40, 8000};
        area = 0;
        moment = 0;
        for (const Area &entry : areas) {
            area += entry.area;
            moment += entry.position * entry.area;
        }
        QVERIFY_CLOSE(rocket.cutoutArea(2), area, kClose);
        QVERIFY_CLOSE(rocket.cutoutCPLocation(2), moment / area, kClose);
    }

    void cutoutOfAList()
    {
        TwoStages design;
        CRocket &rocket = design.rocket;
        rocket.RecalculateData();
        double centroid = 0;
        double area = 0;
        // With false, body tubes and the parts attached to them are left out. Nose and boattail
        // remain: 3580 mm² with the centroid at 214.31 mm, measured from the rocket's front.
        rocket.cutoutCPOfList(rocket.stage3Parts(), centroid, area, false);
        QVERIFY_CLOSE(area, 2080 + 1500, kClose);
        QVERIFY_CLOSE(centroid, (66.7 * 2080 + 419 * 1500) / (2080 + 1500), kClose);
        rocket.cutoutCPOfList(rocket.stage3Parts(), centroid, area, true);
        // The tube and its first level: fins (aerodynamic) but not the lug.
        const double all = 2080 + 41.6 * 300 + 4800 + 1500;
        QVERIFY_CLOSE(area, all, kClose);
        QVERIFY_CLOSE(centroid, (66.7 * 2080 + 250 * 41.6 * 300 + 350 * 4800 + 419 * 1500) / all, kClose);
        // An empty list overwrites both outputs with 0, so the values from the call before do not
        // linger.
        rocket.cutoutCPOfList(CRocketPartList(), centroid, area, true);
        QCOMPARE(area, 0.0);
        QCOMPARE(centroid, 0.0);
        design.fins->setRemoved(true);
        rocket.cutoutCPOfList(rocket.stage3Parts(), centroid, area, true);
        QVERIFY_CLOSE(area, all - 4800, kClose);
    }

    void sumsSeeTheGeometryOfTheSamePass()
    {
        // A part whose contribution depends on the stage length and the largest diameter, as
        // ring tails and nose cones do: the first pass already sees the current geometry.
        CRocket rocket;
        add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        TestPart *tail = add(rocket.stage3Parts(), contributing(PartType::RingTail, 50, 0, 1, 0, 0));
        // The part asks the rocket for its geometry while the rocket is summing, so lengths and
        // diameters must be ready before any contribution is read.
        tail->orvexAt = [&rocket](double, double &xn, double &cna) {
            xn = rocket.calculatedStageLength(1);
            cna = rocket.maxDiaWithoutFins();
        };
        // The tube adds no normal force, so the tail alone sets the result: 300 + 50 = 350 mm,
        // weighted by 41.6.
        QCOMPARE(rocket.orvexXN(1), 350.0);
        QCOMPARE(rocket.orvexCNa(1), 41.6);
        // A second pass must change nothing. Had the first one summed with outdated geometry, the
        // copy taken here would differ from the recalculated rocket.
        std::unique_ptr<CRocket> first(rocket.clone());
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        QVERIFY(rocket.isEqual(*first));
    }

    void coefficientsAt90DegreesAreNeutralForNow()
    {
        TwoStages design;
        CRocket &rocket = design.rocket;
        // Both reference settings are given values to show that the results at 90 degrees stay 0
        // regardless.
        rocket.setStaticMarginRef(2);
        rocket.setUserRefDiameter(41.6);
        QCOMPARE(rocket.orvexCNa90(1), 0.0);
        QCOMPARE(rocket.orvexXN90(2), 0.0);
        QCOMPARE(rocket.cna3().count(), 0);
    }

    void barrowmanApplies_data()
    {
        QTest::addColumn<QList<int>>("finCounts");
        QTest::addColumn<QList<double>>("rollAngles");
        QTest::addColumn<bool>("applies");

        QTest::newRow("no fins") << QList<int>{} << QList<double>{} << true;
        // A roll angle other than 0 is no obstacle by itself; what rules the method out is a
        // second set at a different angle, as in the last row.
        QTest::newRow("three fins") << QList<int>{3} << QList<double>{0.3} << true;
        QTest::newRow("four and six fins in line") << QList<int>{4, 6} << QList<double>{0, 0} << true;
        QTest::newRow("five fins") << QList<int>{5} << QList<double>{0} << false;
        QTest::newRow("two fins") << QList<int>{2} << QList<double>{0} << false;
        QTest::newRow("sets at two roll angles") << QList<int>{4, 4} << QList<double>{0, 0.5} << false;
    }
    void barrowmanApplies()
    {
        QFETCH(QList<int>, finCounts);
        QFETCH(QList<double>, rollAngles);
        QFETCH(bool, applies);
        CRocket rocket;
        rocket.setStageCount(2);
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        CBodyTube *booster = add(rocket.stage2Parts(), bodyTube(41.6, 40.5, 300));
        for (int i = 0; i < finCounts.size(); ++i) {
            // The second set goes on the booster, so the check has to look across stages and not
            // just within one.
            CBodyTube *holder = i == 0 ? tube : booster;
            add(holder->attachedParts(), finSet(finCounts[i], 50, 80))->setRadialAngle(rollAngles[i]);
        }
        QCOMPARE(rocket.barrowmanApplicable(), applies);
        rocket.setCpCalcFlags(CPMethod::Barrowman);
        rocket.setCpSimFlags(CPMethod::Cutout);
        // The return value tells whether flags were changed. If Barrowman does not apply, both the
        // calculation and the simulation flags fall back to the own method, even where the cut-out
        // method was chosen.
        QCOMPARE(rocket.enforceApplicableCPMethod(), !applies);
        QCOMPARE(rocket.cpCalcFlags(), applies ? int(CPMethod::Barrowman) : int(CPMethod::Orvex));
        QCOMPARE(rocket.cpSimFlags(), applies ? int(CPMethod::Cutout) : int(CPMethod::Orvex));
        // Repeating the call finds nothing left to change, whichever way the first one went.
        QVERIFY(!rocket.enforceApplicableCPMethod());
    }

    void fullTablesHoldEveryDegree()
    {
        TwoStages design;
        CRocket &rocket = design.rocket;
        design.fins->orvexAt = [](double angle, double &xn, double &cna) {
            xn = 360 + 5 * std::sin(angle);
            cna = 12;
        };
        rocket.RecalculateData();
        // The full tables have one entry per degree whatever the fin count, unlike the combination
        // table, which holds the fins' own angles.
        rocket.computeFullCPTables();
        const CRocketCPData *table = rocket.fullCPData(1);
        QCOMPARE(table->count(), 360);
        for (int degree : {0, 1, 90, 271, 359}) {
            const double angle = degree * M_PI / 180;
            QVERIFY_ABSOLUTE(table->angleAt(degree), angle, 1e-12);
            const double finXN = 360 + 5 * std::sin(angle);
            const double expected = (2 * 46.6 + 12 * finXN - 0.6 * 418) / (2 + 12 - 0.6);
            QVERIFY_ABSOLUTE(table->xnAt(degree), expected, 1e-9);
            QVERIFY_CLOSE(table->cnaAt(degree), 13.4, kClose);
        }
        // The sine reaches -1 and 1 at 270 and 90 degrees, which are both entries, so the extremes
        // are exact: 306.15 and 315.10 mm.
        QVERIFY_ABSOLUTE(table->minXN(), (2 * 46.6 + 12 * 355 - 0.6 * 418) / 13.4, 1e-9);
        QVERIFY_ABSOLUTE(table->maxXN(), (2 * 46.6 + 12 * 365 - 0.6 * 418) / 13.4, 1e-9);
        QCOMPARE(rocket.fullCPData(2)->count(), 360);
        QCOMPARE(rocket.fullCPData(3)->count(), 0);
    }

    void aerodynamicPartTypes()
    {
        CRocket rocket;
        for (int32_t type : {PartType::NoseCone, PartType::Transition, PartType::FinSet, PartType::CustomFinSet,
                             PartType::TubeFinSet, PartType::RingTail})
            QVERIFY(rocket.isAerodynamicPart(std::make_unique<TestPart>(type).get()));
        // Body tubes are not aerodynamic parts in this sense, so the cut-out sums have to include
        // them separately.
        for (int32_t type : {PartType::BodyTube, PartType::LaunchLug, PartType::ExternalPod, PartType::Ring})
            QVERIFY(!rocket.isAerodynamicPart(std::make_unique<TestPart>(type).get()));
        QVERIFY(!rocket.isAerodynamicPart(nullptr));
        QVERIFY(rocket.hasCPCalcFlag(CPMethod::Orvex));
        // A new rocket starts with the own method alone. Methods are bit flags, and a mask of the
        // two others matches nothing.
        QVERIFY(!rocket.hasCPCalcFlag(CPMethod::Barrowman | CPMethod::Cutout));
    }
};

// The .moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
ORVEX_TEST(TestRocketCenterOfPressure)
#include "tst_RocketCenterOfPressure.moc"
