/*
 * Checks how a rocket model sums mass and centre of gravity over stages, parts, motors and
 * recovery devices, and when it refreshes its stored totals. Each expected sum is worked out by
 * hand: tubeMassG() gives tube masses, Mass entries tie them to a stage and a position, and
 * sumOf() reduces a list to one total to compare with the model. Stage numbers run from the nose
 * down, so number 1 is stage3Parts(), 2 is stage2Parts() and 3 is stage1Parts(). Combinations 1 to
 * 3 mean the stack of stages 1 to n, or with the burnt-out flag stage n by itself. A changed part
 * mass does not refresh the stored totals, so tests call setRecalculate(true) before reading them
 * again.
 */
#include "DesignParts.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "model/CMotorMountCursor.h"
#include "model/CRocket.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// Lives at namespace level because a Qt message handler is a plain function pointer and cannot
// carry state. It outlasts a single test, so a test must clear it before recording.
QStringList g_messages;

// Drops the type and context, so a message of any category is recorded and unexpected output shows
// up in the count as well.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages.append(text);
}

// Mass (g) of a tube of bulk density rho (kg/m³) with dimensions in mm.
double tubeMassG(double odMm, double idMm, double lenMm, double rho)
{
    // Dividing by 2000 turns a diameter in mm into a radius in m, dividing by 1000 turns the
    // length into m, and the last factor turns kg into g. A 24.8/24.1 mm tube of 70 mm at 1000
    // kg/m³ comes to about 1.88 g.
    return rho * M_PI * (std::pow(odMm / 2000, 2) - std::pow(idMm / 2000, 2)) * (lenMm / 1000) * 1000;
}

// One mass of a design: the stage number holding it, its mass (g) and CG from the nose tip (mm).
struct Mass
{
    // Counted from the nose down, so 1 is the sustainer held in stage3Parts().
    int stage;
    double massG;
    double cgMm;
};

// Sum of the masses of the given stages; CG 0 without mass.
void sumOf(const QList<Mass> &masses, const QList<int> &stages, double &massG, double &cgMm)
{
    // Both outputs are overwritten, never added to. The two loaded motors of ThreeStageMasses show
    // the sum: 24 g at 475 mm and 60 g at 1000 mm give a moment of 71400, a mass of 84 g and a CG
    // of 850 mm.
    double moment = 0;
    massG = 0;
    for (const Mass &mass : masses) {
        if (stages.contains(mass.stage)) {
            massG += mass.massG;
            moment += mass.massG * mass.cgMm;
        }
    }
    // The test for zero keeps an empty selection from dividing 0 by 0 and yielding NaN.
    cgMm = massG != 0 ? moment / massG : 0;
}

// Tolerance for comparing hand sums with model sums, which may add the same terms in another order
// and round differently.
constexpr double kClose = 1e-9;

// Three stages of paper tubes: a nose cone, a tube with a motor mount and a payload mass;
// a booster tube with a ring; a lowest booster tube with its own mount.
struct ThreeStageMasses
{
    // parts() computes its masses from these same constants, while the stations there are plain
    // numbers that have to be changed by hand along with any tube length.
    static constexpr double od = 41.6, id = 40.5, rho = 700, mountRho = 1000;

    CRocket rocket;
    // These pointers stay available so that tests can change single parts after the constructor
    // has placed them in the rocket's lists.
    TestPart *nose = noseCone(120, od);
    CBodyTube *tube1 = bodyTube(od, id, 380);
    // Offset 0 from the parent's base puts the rear ends flush: tube 1 ends at 120 + 380 = 500, so
    // this 70 mm mount starts at 430. The ring and the lower mount get their stations the same
    // way, 800 - 5 = 795 and 1050 - 100 = 950.
    CBodyTube *mount1 = placed(bodyTube(24.8, 24.1, 70), LocationMode::FromParentBase, 0);
    CMassObject *payload = new CMassObject;
    CBodyTube *tube2 = bodyTube(od, id, 300);
    TestPart *ring = placed(new TestPart(PartType::Ring, 5), LocationMode::FromParentBase, 0);
    CBodyTube *tube3 = bodyTube(od, id, 250);
    CBodyTube *mount3 = placed(bodyTube(24.8, 24.1, 100), LocationMode::FromParentBase, 0);

    ThreeStageMasses()
    {
        rocket.setStageCount(3);
        nose->setCalcMass(30);
        nose->setCalcCG(80);
        payload->setKnownMass(15);
        // Measured from the front of tube 1, which starts at 120, hence the station of 170 in
        // parts().
        payload->setXb(50);
        ring->setCalcMass(4);
        ring->setCalcCG(2.5);
        for (CBodyTube *tube : {tube1, tube2, tube3})
            tube->setDensity(rho);
        for (CBodyTube *mount : {mount1, mount3}) {
            mount->setDensity(mountRho);
            mount->setIsMotorMount(true);
        }
        // The numbering of the lists runs opposite to the stage numbers used in Mass:
        // stage3Parts() is the front stage, number 1, and stage1Parts() is the lowest, number 3.
        rocket.stage3Parts() << nose << tube1;
        tube1->attachedParts() << mount1 << payload;
        rocket.stage2Parts() << tube2;
        tube2->attachedParts() << ring;
        rocket.stage1Parts() << tube3;
        tube3->attachedParts() << mount3;
        // Runs after the tree is complete and the densities are set, so that owners are assigned
        // and the recalculation covers the whole design.
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate);
        // Motors: 24 g loaded and 13 g burnt out at 45 mm; 60 g and 35 g at 50 mm.
        mount1->setEngineMass(24);
        // Motor CGs are relative to the front of their mount; the hand lists add the mount's
        // station, giving 430 + 45 = 475 here and 950 + 50 = 1000 for the lower motor.
        mount1->setEngineCG(45);
        mount1->setEmptyEngineMass(13);
        mount1->setEmptyEngineCG(45);
        mount3->setEngineMass(60);
        mount3->setEngineCG(50);
        mount3->setEmptyEngineMass(35);
        mount3->setEmptyEngineCG(50);
        // The motors went in after the recalculation above. Marking the totals stale makes the
        // first calculatedMass() or calculatedCG() include them, and several tests rely on this
        // without calling RecalculateData().
        rocket.setRecalculate(true);
    }

    // The parts by hand: stations nose 0, tube 1 120, mount 1 430, payload 170, tube 2 500,
    // ring 795, tube 3 800, mount 3 950.
    QList<Mass> parts() const
    {
        // Each CG is the part's station plus its own CG, which for a tube is half its length: tube
        // 1 gives 120 + 190 = 310. Motors are left out so that a test can add the loaded or the
        // burnt-out set.
        return {{1, 30, 80},
                {1, tubeMassG(od, id, 380, rho), 120 + 190},
                {1, tubeMassG(24.8, 24.1, 70, mountRho), 430 + 35},
                {1, 15, 170},
                {2, tubeMassG(od, id, 300, rho), 500 + 150},
                {2, 4, 795 + 2.5},
                {3, tubeMassG(od, id, 250, rho), 800 + 125},
                {3, tubeMassG(24.8, 24.1, 100, mountRho), 950 + 50}};
    }
    // Must match the motor values set in the constructor. The middle stage has no motor, so number
    // 2 is absent from both lists.
    QList<Mass> loadedMotors() const { return {{1, 24, 430 + 45}, {3, 60, 950 + 50}}; }
    QList<Mass> burntOutMotors() const { return {{1, 13, 430 + 45}, {3, 35, 950 + 50}}; }
};

} // namespace

// Each test builds its own rocket, so the slots can run in any order. Qt Test pairs a slot with
// the one of the same name ending in _data and runs it once per row.
class TestRocketMass : public QObject
{
    Q_OBJECT
private slots:
    // The stages column lists what the hand sum includes. Combination 3 covers stages 1 to 3 with
    // Sum, but only stage 3 with BurntOut. Passing no flags must equal Sum, and a combination
    // outside 1 to 3 must fall back to the sustainer.
    void massAndCGOfStages_data()
    {
        QTest::addColumn<int>("combination");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QList<int>>("stages");
        QTest::addColumn<bool>("partsCount");
        QTest::addColumn<bool>("burntOut");

        QTest::newRow("sustainer") << 1 << int(MassFlag::Sum) << QList<int>{1} << true << false;
        QTest::newRow("two stages") << 2 << int(MassFlag::Sum) << QList<int>{1, 2} << true << false;
        QTest::newRow("three stages") << 3 << int(MassFlag::Sum) << QList<int>{1, 2, 3} << true << false;
        QTest::newRow("no flags") << 3 << 0 << QList<int>{1, 2, 3} << true << false;
        QTest::newRow("sustainer alone, burnt out") << 1 << int(MassFlag::BurntOut) << QList<int>{1} << true << true;
        QTest::newRow("middle stage alone") << 2 << int(MassFlag::BurntOut) << QList<int>{2} << true << true;
        QTest::newRow("lowest stage alone") << 3 << int(MassFlag::BurntOut) << QList<int>{3} << true << true;
        // With partsCount false only the motors are expected: 24 g and 60 g, together 84 g at 850
        // mm.
        QTest::newRow("motors of the stack") << 3 << int(MassFlag::MotorsOnly) << QList<int>{1, 2, 3} << false
                                             << false;
        QTest::newRow("unknown combination is the sustainer") << 7 << int(MassFlag::Sum) << QList<int>{1} << true
                                                               << false;
    }
    // Starts from the motor list the row asks for, adds the parts unless only motors count, and
    // lets sumOf() pick the stages.
    void massAndCGOfStages()
    {
        QFETCH(int, combination);
        QFETCH(int, flags);
        QFETCH(QList<int>, stages);
        QFETCH(bool, partsCount);
        QFETCH(bool, burntOut);
        ThreeStageMasses design;
        design.rocket.RecalculateData();
        QList<Mass> masses = burntOut ? design.burntOutMotors() : design.loadedMotors();
        if (partsCount)
            masses += design.parts();
        double expectedMass = 0;
        double expectedCG = 0;
        sumOf(masses, stages, expectedMass, expectedCG);

        // No expected value is negative, so an output that massAndCG() failed to write would be
        // noticed.
        double cg = -1;
        double mass = -1;
        design.rocket.massAndCG(combination, cg, mass, flags);
        QVERIFY_CLOSE(mass, expectedMass, kClose);
        QVERIFY_CLOSE(cg, expectedCG, kClose);
    }

    // Reads the stored totals without an explicit RecalculateData(): the fixture left them marked
    // stale, so the first getter has to trigger the work. The stored values include loaded motors.
    void recalculationStoresEveryCombination()
    {
        ThreeStageMasses design;
        CRocket &rocket = design.rocket;
        const QList<Mass> masses = design.parts() + design.loadedMotors();
        for (int combination = 1; combination <= 3; ++combination) {
            // Builds the stack from the nose down: combination 2 gives stages 1 and 2.
            QList<int> stages;
            for (int stage = 1; stage <= combination; ++stage)
                stages << stage;
            double mass = 0;
            double cg = 0;
            sumOf(masses, stages, mass, cg);
            QVERIFY_CLOSE(rocket.calculatedMass(combination), mass, kClose);
            QVERIFY_CLOSE(rocket.calculatedMass(combination, MassUnit::Kilogram), mass / 1000, kClose);
            QVERIFY_CLOSE(rocket.calculatedCG(combination), cg, kClose);
            QVERIFY_ABSOLUTE(rocket.calculatedCG(combination, LengthUnit::Inch), cg / 25.4, 1e-6);
        }
        // Indexes on both sides of the valid range 1 to 3 must return 0 rather than a neighbouring
        // value.
        QCOMPARE(rocket.calculatedMass(0), 0.0);
        QCOMPARE(rocket.calculatedMass(4), 0.0);
        QCOMPARE(rocket.calculatedCG(-1), 0.0);
    }

    // Sums below stage level still report the CG from the nose tip, not from the front of the part
    // or list.
    void listAndPartSums()
    {
        ThreeStageMasses design;
        CRocket &rocket = design.rocket;
        rocket.RecalculateData();
        double cg = 0;
        double mass = 0;
        rocket.massAndCGOfPart(design.mount1, cg, mass, MassFlag::Sum);
        const double mountMass = tubeMassG(24.8, 24.1, 70, ThreeStageMasses::mountRho);
        QVERIFY_CLOSE(mass, mountMass + 24, kClose);
        // The mount tube's centre lies at 430 + 35 = 465 and its motor's CG at 430 + 45 = 475; the
        // result is their average weighted by mass.
        QVERIFY_CLOSE(cg, (mountMass * (430 + 35) + 24 * (430 + 45)) / (mountMass + 24), kClose);
        // Both flags together leave out the tube's own mass and take the burnt-out motor, leaving
        // 13 g at 475 mm.
        rocket.massAndCGOfPart(design.mount1, cg, mass, MassFlag::MotorsOnly | MassFlag::BurntOut);
        QVERIFY_CLOSE(mass, 13, kClose);
        QVERIFY_CLOSE(cg, 430 + 45, kClose);
        // The list also holds the 15 g payload, which must not count as a motor.
        rocket.massAndCGOfList(design.tube1->attachedParts(), cg, mass, MassFlag::MotorsOnly);
        QVERIFY_CLOSE(mass, 24, kClose);
        // The variables still hold the preceding results, so this also shows that an empty list
        // overwrites both with 0.
        rocket.massAndCGOfList(CRocketPartList(), cg, mass, MassFlag::Sum);
        QCOMPARE(mass, 0.0);
        QCOMPARE(cg, 0.0);
    }

    // A motor CG without a positive mass must not move the total. If the -3 g were counted, the
    // burnt-out case would give 7 g at (10 * 50 - 3 * 80) / 7, about 37 mm, instead of 10 g at 50
    // mm.
    void motorsWithoutMassAddNothing()
    {
        CRocket rocket;
        CBodyTube *mount = add(rocket.stage3Parts(), bodyTube(24.8, 24.1, 100));
        mount->setIsMotorMount(true);
        mount->setCalcMass(10);
        mount->setCalcCG(50);
        mount->setEngineCG(80);
        mount->setEmptyEngineMass(-3);
        mount->setEmptyEngineCG(80);
        double cg = 0;
        double mass = 0;
        rocket.massAndCG(1, cg, mass, MassFlag::Sum);
        QCOMPARE(mass, 10.0);
        QCOMPARE(cg, 50.0);
        rocket.massAndCG(1, cg, mass, MassFlag::BurntOut);
        QCOMPARE(mass, 10.0);
        QCOMPARE(cg, 50.0);
    }

    // Both rows use the same three motors; only the expected motor mass differs.
    void clusterOfMotors_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("burntOut");

        QTest::newRow("loaded") << int(MassFlag::Sum) << false;
        QTest::newRow("burnt out") << int(MassFlag::BurntOut) << true;
    }
    // Takes motor masses from applied engine sets instead of setting them on the mounts, so motor
    // length and overhang decide where the motors sit.
    void clusterOfMotors()
    {
        QFETCH(int, flags);
        QFETCH(bool, burntOut);
        // A 300 mm airframe at station 100 holding three 70 mm mounts flush with its rear end:
        // a central TW-D12R and two TW-C6R with 10 mm overhang; a centering ring of 6 g near the front
        // of the mounts.
        CRocket rocket;
        TestPart *nose = add(rocket.stage3Parts(), noseCone(100, 41.6));
        nose->setCalcMass(25);
        nose->setCalcCG(70);
        CBodyTube *airframe = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        airframe->setDensity(700);
        int32_t serialNo = 0;
        QList<CBodyTube *> mounts;
        for (int i = 0; i < 3; ++i) {
            // Flush with the airframe's rear end at station 400, so each mount starts at 330.
            CBodyTube *mount = add(airframe->attachedParts(),
                                   placed(bodyTube(24.8, 24.1, 70), LocationMode::FromParentBase, 0));
            mount->setIsMotorMount(true);
            mount->setDensity(1000);
            // The first mount sits on the axis; the other two are 13 mm off it at angles of π and
            // 2π, on opposite sides. The offsets do not enter the hand sum, which works along the
            // axis alone.
            mount->setRadialLoc(i == 0 ? 0 : 13);
            mount->setRadialAngle(i * M_PI);
            // Gives the mounts numbers 1, 2 and 3. applyEngineSet() matches an engine set to its
            // mount by this number, so it must be set before the sets below are applied.
            mount->setSerialNo(++serialNo);
            mounts << mount;
        }
        // Placed 235 mm behind the airframe's front at 100, so its station is 335, 5 mm behind the
        // front of the mounts.
        TestPart *ring = add(airframe->attachedParts(), placed(new TestPart(PartType::Ring, 5), 0, 235));
        ring->setCalcMass(6);
        ring->setCalcCG(2.5);
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::InsideTubes | UpdateStep::Recalculate);
        CEngineSet central = motorLoadout("TW-D12R", 70, 44, 21, 10);
        central.setMountSerialNo(1);
        QVERIFY(rocket.applyEngineSet(central));
        for (int32_t outer : {2, 3}) {
            CEngineSet side = motorLoadout("TW-C6R", 70, 24, 11, 10);
            side.setMountSerialNo(outer);
            QVERIFY(rocket.applyEngineSet(side));
        }
        rocket.setRecalculate(true);
        rocket.RecalculateData();

        // By hand: mounts at 100 + 300 - 70 = 330, motors from 330 + 70 + 10 - 70 = 340.
        const double mountMass = tubeMassG(24.8, 24.1, 70, 1000);
        QList<Mass> masses{{1, 25, 70},
                           {1, tubeMassG(41.6, 40.5, 300, 700), 100 + 150},
                           {1, 3 * mountMass, 330 + 35},
                           {1, 6, 335 + 2.5}};
        // Burnt out, each motor weighs its loaded mass less its propellant: 44 - 21 = 23 g for the
        // central one and 24 - 11 = 13 g for each outer one. The CG stays at 340 + 35 = 375 in
        // both states.
        if (burntOut)
            masses << Mass{1, 44 - 21, 340 + 35} << Mass{1, 2 * (24 - 11), 340 + 35};
        else
            masses << Mass{1, 44, 340 + 35} << Mass{1, 2 * 24.0, 340 + 35};
        double mass = 0;
        double cg = 0;
        sumOf(masses, {1}, mass, cg);
        double actualCG = 0;
        double actualMass = 0;
        rocket.massAndCG(1, actualCG, actualMass, flags);
        QVERIFY_CLOSE(actualMass, mass, kClose);
        QVERIFY_CLOSE(actualCG, cg, kClose);
        QCOMPARE(mounts[0]->loadout(), QString("[TW-D12R]"));
        // The last mount must hold the set addressed to number 3, so the two equal outer motors
        // are told apart by serial number.
        QCOMPARE(mounts[2]->engineSet()->mountSerialNo(), 3);
    }

    // Follows motors through loading, removal and restoring. The tubes are given no mass, so the
    // totals are the motors alone: 24 + 44 = 68 g loaded, 0 g after removal and 68 g again once
    // restored.
    void motorsAreTakenOutOfTheDesignAndPutBack()
    {
        CRocket rocket;
        rocket.setStageCount(2);
        CBodyTube *airframe = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        CBodyTube *mount = add(airframe->attachedParts(), bodyTube(24.8, 24.1, 70));
        mount->setIsMotorMount(true);
        mount->setSerialNo(4);
        CBodyTube *booster = add(rocket.stage2Parts(), bodyTube(24.8, 24.1, 200));
        booster->setIsMotorMount(true);
        booster->setSerialNo(5);
        rocket.updateParts(UpdateStep::AssignOwner);
        QVERIFY(!rocket.anyMotorLoaded());
        CEngineSet upper = motorLoadout("TW-C6R", 70, 24, 11, 10);
        upper.setMountSerialNo(4);
        CEngineSet lower = motorLoadout("TW-D12R", 70, 44, 21, 0);
        lower.setMountSerialNo(5);
        QVERIFY(rocket.applyEngineSet(upper));
        QVERIFY(rocket.applyEngineSet(lower));
        // No mount carries number 99, so the call must report failure.
        upper.setMountSerialNo(99);
        QVERIFY(!rocket.applyEngineSet(upper));
        QVERIFY(rocket.anyMotorLoaded());
        rocket.setRecalculate(true);
        QCOMPARE(rocket.calculatedMass(2), 24.0 + 44);

        rocket.removeMotorsAndRecalculate();
        QCOMPARE(rocket.calculatedMass(2), 0.0);
        QVERIFY(!rocket.anyMotorLoaded());
        rocket.restoreMotorsAndRecalculate();
        QCOMPARE(rocket.calculatedMass(2), 24.0 + 44);
        // The mount sits at the airframe's front; the motor's front 10 mm into it.
        QCOMPARE(rocket.calculatedCG(1), 10.0 + 35);

        // Motors of a stage that is not flown count as loaded too.
        rocket.setStageCount(1);
        // Empties the sustainer's mount, which leaves the booster's motor as the only one loaded,
        // in a stage now above the stage count.
        mount->unloadMotor(true);
        QVERIFY(rocket.anyMotorLoaded());
    }

    // The cursor returns the engine sets of a stage's mounts in list order, including mounts
    // nested in another tube, and then null.
    void walkingTheMountsOfAStage()
    {
        CRocket rocket;
        rocket.setStageCount(2);
        CBodyTube *airframe = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        QList<CBodyTube *> mounts;
        for (int i = 0; i < 2; ++i) {
            mounts << add(airframe->attachedParts(), bodyTube(24.8, 24.1, 70));
            mounts.last()->setIsMotorMount(true);
        }
        // Not marked as a motor mount, so the walk must pass over it.
        add(airframe->attachedParts(), bodyTube(18, 17, 70));
        CMotorMountCursor cursor;
        QCOMPARE(cursor.firstEngineSet(rocket, 1), mounts[0]->engineSet());
        QCOMPARE(cursor.nextEngineSet(), mounts[1]->engineSet());
        QCOMPARE(cursor.nextEngineSet(), nullptr);
        // Asking again past the end must keep returning null instead of starting over.
        QCOMPARE(cursor.nextEngineSet(), nullptr);
        // Stage 2 has no parts. Starting there also resets the cursor, which must not fall back to
        // the mounts of stage 1.
        QCOMPARE(cursor.firstEngineSet(rocket, 2), nullptr);
        QCOMPARE(cursor.nextEngineSet(), nullptr);
    }

    // Entered masses and CGs describe the stages without motors, and the motors are added on top.
    // For the sustainer, 100 g at 300 mm and 50 g at 420 mm give 150 g at 340 mm.
    void enteredMasses_data()
    {
        QTest::addColumn<int>("combination");
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("mass");
        QTest::addColumn<double>("cg");

        // Entered: stage 3 100 g at 300 mm, stage 2 80 g, stage 1 120 g; the stack of 3 and 2
        // at 400 mm, of all three at 600 mm; stage 2 alone at 650 mm, stage 1 alone at 900 mm.
        // A 50 g motor (30 g burnt out) sits 20 mm behind its tube's station 400 in stage 3,
        // a 70 g motor (40 g burnt out) at 950 in stage 1.
        QTest::newRow("sustainer") << 1 << int(MassFlag::Sum) << 150.0 << (100.0 * 300 + 50 * 420) / 150;
        QTest::newRow("two stages") << 2 << int(MassFlag::Sum) << 230.0 << (180.0 * 400 + 50 * 420) / 230;
        QTest::newRow("three stages") << 3 << int(MassFlag::Sum) << 420.0
                                      << (300.0 * 600 + 50 * 420 + 70 * 950) / 420;
        QTest::newRow("sustainer alone") << 1 << int(MassFlag::BurntOut) << 130.0 << (100.0 * 300 + 30 * 420) / 130;
        // The entered stack CG of 400 mm does not apply to a stage by itself. Stage 2 has no
        // motor, so its entered 80 g at 650 mm comes back unchanged.
        QTest::newRow("middle stage alone uses its own CG") << 2 << int(MassFlag::BurntOut) << 80.0 << 650.0;
        QTest::newRow("lowest stage alone uses its own CG") << 3 << int(MassFlag::BurntOut) << 160.0
                                                            << (120.0 * 900 + 40 * 950) / 160;
    }
    // Gives some tubes computed masses that differ from the entered ones, to show that entered
    // values win while motors still come from the parts.
    void enteredMasses()
    {
        QFETCH(int, combination);
        QFETCH(int, flags);
        QFETCH(double, mass);
        QFETCH(double, cg);
        CRocket rocket;
        rocket.setStageCount(3);
        rocket.setUseKnownMass(true);
        // 0.1 kg is the 100 g of the expected rows, so the unit conversion is checked along the
        // way.
        rocket.setStage3Mass(0.1, MassUnit::Kilogram);
        rocket.setStage3CG(300);
        rocket.setStage2Mass(80);
        rocket.setStage1Mass(120);
        rocket.setStage32CG(400);
        rocket.setStage321CG(600);
        rocket.setStage2CGAlone(650);
        rocket.setStage1CGAlone(900);
        add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 400));
        CBodyTube *mount = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        // Must be ignored: counting these 500 g, or the 77 g of the middle stage below, would
        // break every row they belong to.
        mount->setCalcMass(500);
        mount->setEngineMass(50);
        mount->setEngineCG(20);
        mount->setEmptyEngineMass(30);
        mount->setEmptyEngineCG(20);
        add(rocket.stage2Parts(), bodyTube(41.6, 40.5, 250))->setCalcMass(77);
        CBodyTube *lowMount = add(rocket.stage1Parts(), bodyTube(41.6, 40.5, 200));
        lowMount->setEngineMass(70);
        lowMount->setEmptyEngineMass(40);
        // The motor positions depend on stations, so these are brought up to date before the sums.
        // The lower tube starts at 400 + 300 + 250 = 950.
        rocket.updateParts(UpdateStep::Stations);
        QCOMPARE(lowMount->station(), 950.0);

        double actualCG = 0;
        double actualMass = 0;
        rocket.massAndCG(combination, actualCG, actualMass, flags);
        QVERIFY_CLOSE(actualMass, mass, kClose);
        QVERIFY_CLOSE(actualCG, cg, kClose);
    }

    // Removing tube 1 also takes out its mount, the motor in it and the payload, leaving the 30 g
    // nose at 80 mm. With skipping switched off, the whole tree counts again.
    void removedPartsAndTheirTreesAreLeftOut()
    {
        ThreeStageMasses design;
        CRocket &rocket = design.rocket;
        design.tube1->setRemoved(true);
        const double tube1 = tubeMassG(41.6, 40.5, 380, ThreeStageMasses::rho);
        const double mount1 = tubeMassG(24.8, 24.1, 70, ThreeStageMasses::mountRho);
        QVERIFY_CLOSE(rocket.calculatedMass(1), 30.0, kClose);
        QCOMPARE(rocket.calculatedCG(1), 80.0);
        rocket.setSkipRemovedParts(false);
        rocket.setRecalculate(true);
        QVERIFY_CLOSE(rocket.calculatedMass(1), 30 + tube1 + mount1 + 15 + 24, kClose);
    }

    // A device carries what belongs to its own unit: the pod it sits in, or else its whole stage
    // including pods. Motors count as burnt out. The chutes, the pod and the group are given no
    // mass, so they do not appear in the sums.
    void whatARecoveryDeviceCarries()
    {
        CRocket rocket;
        rocket.setStageCount(3);
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        tube->setCalcMass(50);
        tube->setCalcCG(150);
        auto *pod = add(tube->attachedParts(), placed(new TestPart(PartType::ExternalPod, 100), 0, 100));
        auto *group = add(pod->attachedParts(), new TestPart(PartType::SubAssembly));
        CBodyTube *podTube = add(group->attachedParts(), bodyTube(24.8, 24.1, 100));
        podTube->setCalcMass(20);
        podTube->setCalcCG(50);
        podTube->setEngineMass(30);
        podTube->setEmptyEngineMass(10);
        podTube->setEmptyEngineCG(80);
        auto *podChute = add(podTube->attachedParts(), new TestPart(PartType::Parachute));
        auto *sustainerChute = add(tube->attachedParts(), new TestPart(PartType::Parachute));
        CBodyTube *middle = add(rocket.stage2Parts(), bodyTube(41.6, 40.5, 200));
        middle->setCalcMass(40);
        middle->setCalcCG(100);
        auto *middleChute = add(middle->attachedParts(), new TestPart(PartType::Streamer));
        CBodyTube *lowest = add(rocket.stage1Parts(), bodyTube(41.6, 40.5, 100));
        lowest->setCalcMass(25);
        lowest->setCalcCG(50);
        auto *looseChute = add(rocket.stage1Parts(), new TestPart(PartType::Parachute));
        rocket.RecalculateData();

        double cg = 0;
        double mass = 0;
        // Pod at station 100 holding the tube (and its burnt-out motor) at the same station.
        rocket.massAndCGCarriedBy(podChute, cg, mass);
        QVERIFY_CLOSE(mass, 20 + 10, kClose);
        // The pod tube's CG is at 150 mm and its burnt-out motor's at 180 mm, so (20 * 150 + 10 *
        // 180) / 30 = 160 mm.
        QVERIFY_CLOSE(cg, (20 * (100 + 50) + 10 * (100 + 80)) / 30.0, kClose);
        rocket.massAndCGCarriedBy(sustainerChute, cg, mass);
        // The sustainer's 50 g tube plus the pod's 20 g tube and 10 g burnt-out motor; the loaded
        // 30 g would give 100 g.
        QVERIFY_CLOSE(mass, 50 + 20 + 10, kClose);
        rocket.massAndCGCarriedBy(middleChute, cg, mass);
        QVERIFY_CLOSE(mass, 40, kClose);
        QVERIFY_CLOSE(cg, 300 + 100, kClose);
        // This chute sits directly in the stage's list, not inside a tube, and still carries the
        // whole stage, whose tube starts at 300 + 200 = 500.
        rocket.massAndCGCarriedBy(looseChute, cg, mass);
        QVERIFY_CLOSE(mass, 25, kClose);
        QVERIFY_CLOSE(cg, 500 + 50, kClose);
    }

    // A new rocket starts out marked stale, and the first read of a total clears the mark. After
    // that, a changed part stays invisible until setRecalculate(true).
    void recalculationIsLazy()
    {
        CRocket rocket;
        QVERIFY(rocket.recalculate());
        QCOMPARE(rocket.calculatedMass(1), 0.0);
        QVERIFY(!rocket.recalculate());
        for (const char *element : {"CalculatedMass", "CalculatedCG", "BarromanXN", "BarrowmanCNa", "OrvexXN",
                                    "OrvexCNa", "CutoutCPLoc", "CutoutCPForce"}) {
            QString text;
            QVERIFY(rocket.elementTextByName(element, text));
            QCOMPARE(text, QString("0,0,0,0"));
        }

        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        tube->setCalcMass(50);
        // Still the old total, although the tube now weighs 50 g: neither adding a part nor
        // setting its mass marks the rocket stale.
        QCOMPARE(rocket.calculatedMass(1), 0.0);
        rocket.setRecalculate(true);
        QCOMPARE(rocket.calculatedMass(1), 50.0);
    }

    // Runs the same recalculation twice, first with the logging category at its default and then
    // with debug output on, and expects exactly one line from the second run.
    void recalculationTimeGoesToTheLogOnlyWhenAskedFor()
    {
        CRocket rocket;
        add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        rocket.updateParts(UpdateStep::AssignOwner);
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        rocket.updateParts(UpdateStep::Recalculate);
        // Copied here because the second run appends to the same list.
        const QStringList quiet = g_messages;
        QLoggingCategory::setFilterRules(QStringLiteral("orvex.model.recalculation.debug=true"));
        rocket.updateParts(UpdateStep::Recalculate);
        // The filter rules and the message handler are global, so both are put back before the
        // checks: a failing check returns from the test at once and would leave them in place for
        // later tests.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);

        QVERIFY2(quiet.isEmpty(), qPrintable(quiet.join('\n')));
        // Comes before first() is called below, which needs a list that is not empty.
        QCOMPARE(g_messages.size(), 1);
        const QRegularExpressionMatch line =
            QRegularExpression(R"(^CRocket::RecalculateData\(\) - (\d+\.\d{6}) s$)").match(g_messages.first());
        QVERIFY2(line.hasMatch(), qPrintable(g_messages.first()));
        // A clock finer than a millisecond: even this small design takes a measurable time.
        QVERIFY(line.captured(1).toDouble() > 0);
    }

    // With a stage count of 1, recalculation leaves the totals of combinations 2 and 3 as they
    // were. A count above three still computes combination 3.
    void combinationsAboveTheStageCountKeepTheirValues()
    {
        ThreeStageMasses design;
        CRocket &rocket = design.rocket;
        const double two = rocket.calculatedMass(2);
        const double three = rocket.calculatedMass(3);
        // Read before the masses are overwritten, because the last check swaps this share of the
        // old total for the new 2000 g.
        const double boosters = design.tube2->calcMass() + design.tube3->calcMass();
        rocket.setStageCount(1);
        design.tube2->setCalcMass(1000);
        design.tube3->setCalcMass(1000);
        rocket.setRecalculate(true);
        QCOMPARE(rocket.calculatedMass(2), two);
        QCOMPARE(rocket.calculatedMass(3), three);
        rocket.setStageCount(5);
        rocket.setRecalculate(true);
        QVERIFY_CLOSE(rocket.calculatedMass(3), three - boosters + 2000, kClose);
    }

    // The clone is taken after the first run and so holds its results. A recalculation that built
    // on its own earlier output would make the two rockets differ.
    void recalculatingTwiceGivesTheSameNumbers()
    {
        ThreeStageMasses design;
        CRocket &rocket = design.rocket;
        rocket.RecalculateData();
        std::unique_ptr<CRocket> first(rocket.clone());
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        QVERIFY(rocket.isEqual(*first));
    }

    // Parts without dimensions or mass invite divisions by zero. The design is checked with
    // computed and with entered masses, and a rocket with three empty stages is checked as well.
    void noNaNInANewOrPartlyFilledDesign()
    {
        CRocket rocket;
        rocket.setStageCount(3);
        rocket.setUseKnownMass(false);
        add(rocket.stage3Parts(), new TestPart(PartType::NoseCone));
        CBodyTube *tube = add(rocket.stage3Parts(), new CBodyTube);
        CBodyTube *mount = add(tube->attachedParts(), new CBodyTube);
        mount->setIsMotorMount(true);
        add(tube->attachedParts(), new CMassObject);
        add(rocket.stage2Parts(), new CBodyTube);
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::InsideTubes | UpdateStep::Recalculate
                           | UpdateStep::WithInertia);
        // Reads numeric elements as text and tests each entry of a comma-separated list, since one
        // bad combination can hide among good ones. It captures the rocket by reference, so the
        // second call sees the recalculated state.
        const auto allFinite = [&rocket]() {
            for (int index = 0; index < rocket.elementCount(); ++index) {
                QString text;
                if (rocket.elementType(index) != QzanValueType::Number || !rocket.elementTextAt(index, text))
                    continue;
                for (const QString &value : text.split(','))
                    if (!std::isfinite(value.toDouble()))
                        return false;
            }
            return std::isfinite(rocket.maxDiaWithFins()) && std::isfinite(rocket.maxLenWithFins());
        };
        QVERIFY(allFinite());
        rocket.setUseKnownMass(true);
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        QVERIFY(allFinite());
        CRocket empty;
        empty.setStageCount(3);
        empty.RecalculateData();
        QVERIFY(std::isfinite(empty.calculatedCG(3)));
        for (CRocketPart *part : {static_cast<CRocketPart *>(tube), static_cast<CRocketPart *>(mount)})
            QVERIFY(std::isfinite(part->calcCG()) && std::isfinite(part->transverseGyrationRadius()));
    }

    // The return value tells whether a part's mass changed. The first call returns false because
    // the fixture has already brought the tube masses in line with their densities.
    void partMassesAreRecomputedOnRequest()
    {
        ThreeStageMasses design;
        CRocket &rocket = design.rocket;
        QVERIFY(!rocket.recalculatePartMasses(PartSelection::BodyTubes));
        design.tube2->setDensity(1400);
        QVERIFY(rocket.recalculatePartMasses(PartSelection::BodyTubes));
        QVERIFY_CLOSE(design.tube2->calcMass(), tubeMassG(41.6, 40.5, 300, 1400), kClose);
        design.tube3->setDensity(1400);
        rocket.setStageCount(2);
        // Tube 3 has a new density, but with two stages its stage is not flown, so nothing counts
        // as changed.
        QVERIFY(!rocket.recalculatePartMasses(PartSelection::BodyTubes));
        // A NaN mass must be reported as a change. The nose is not a body tube, so the call has to
        // select all parts.
        design.nose->setCalcMass(std::nan(""));
        QVERIFY(rocket.recalculatePartMasses(PartSelection::All));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output for this file has to be included
// here, after the class definition, or the test would not link.
ORVEX_TEST(TestRocketMass)
#include "tst_RocketMass.moc"
