/*
 * Checks how a simulation ties its motor loadouts to the mount tubes of a rocket, how it lists
 * them as text and how a new simulation is made from the motors loaded in a design. A
 * FlightFixture supplies the rocket and a simulation; the mount tests set the run context, call
 * resolveMotorMounts and then read the mount and the motor position back from the loadouts.
 * Positions are worked out in millimetres from the nose side and compared in metres.
 */
#include "FlightFixture.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "motors/CEngineSet.h"

#include <QTest>

namespace {

using Serials = QList<int>;

// Serial numbers: 1.. the design's own mounts of the stage, 2.. the extra ones, 0 a deleted mount.
int32_t serialOf(FlightFixture &flight, int stageIndex, int which)
{
    // The number is one-based: 1 reads mounts[0]. A number past the end would give a null pointer
    // here, so a row may name only mounts it has added. 9999 is meant as a serial number that no
    // part of the design carries.
    const QList<CBodyTube *> mounts = flightdesigns::mounts(flight.rocket, stageIndex);
    return which == 0 ? 9999 : mounts.value(which - 1)->serialNo();
}

} // namespace

class TestMotorMounts : public QObject
{
    Q_OBJECT
private slots:
    void aMotorSitsItsOverhangBehindItsMount()
    {
        FlightFixture flight(1);
        CEngineSet &loadout = *flight.simulation->stage3Engines().first();
        loadout.setOverhang(15);
        // The context brings the rocket and the motor database, so it is set before the mounts are
        // resolved.
        flight.simulation->setRunContext(flight.context());
        QCOMPARE(flight.simulation->resolveMotorMounts(), 0);
        // Stage index 2 is the upper stage whatever the number of stages, so a one-stage design
        // has its mount here.
        const CBodyTube *mount = flightdesigns::mounts(flight.rocket, 2).first();
        // 70 mm long, its aft end 15 mm behind the mount's: its CG 35 mm ahead of that end.
        const double expectedM = (mount->station() + mount->len() + 15 - 35) / 1000;
        QVERIFY(closeTo(loadout.engineCGStationM(), expectedM));
        QVERIFY(closeTo(loadout.engineLengthM(), 0.070));
        QCOMPARE(loadout.engine().initialMassIn(), flightdesigns::kSmall.loadedG);
        QVERIFY(!loadout.isInDetachablePod());
    }

    void lostMountsAreReplacedWithinTheirStage_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<double>("extraMount"); // diameter of an extra mount in the loadouts' stage, 0 none
        QTest::addColumn<double>("otherStageMount"); // diameter of an extra mount in stage 2, 0 none
        QTest::addColumn<Serials>("given"); // the upper stage's loadouts, by serialOf
        QTest::addColumn<int>("result");
        QTest::addColumn<Serials>("taken");
        // The first loadout keeps mount 1; the second names a mount that is gone and moves to the
        // extra 18 mm tube, mount 2.
        QTest::newRow("to the first free tube") << 1 << 18.0 << 0.0 << Serials{1, 0} << 0 << Serials{1, 2};
        QTest::newRow("never two on one tube") << 1 << 18.0 << 0.0 << Serials{0, 0} << 0 << Serials{1, 2};
        // When no tube is left, resolveMotorMounts returns 4. The empty list then skips the loop
        // that checks the mounts taken.
        QTest::newRow("the only tube is taken") << 1 << 0.0 << 0.0 << Serials{1, 0} << 4 << Serials{};
        QTest::newRow("a tube of another diameter") << 1 << 24.0 << 0.0 << Serials{1, 0} << 4 << Serials{};
        // The free 18 mm tube sits in stage index 1 while the loadouts belong to index 2, so it
        // does not count.
        QTest::newRow("never a tube of another stage") << 2 << 0.0 << 18.0 << Serials{1, 0} << 4 << Serials{};
    }

    void lostMountsAreReplacedWithinTheirStage()
    {
        QFETCH(int, stages);
        QFETCH(double, extraMount);
        QFETCH(double, otherStageMount);
        QFETCH(Serials, given);
        QFETCH(int, result);
        QFETCH(Serials, taken);
        FlightFixture flight(stages);
        // The tubes are added before the serial numbers are looked up, because serialOf reads the
        // rocket's current mounts.
        if (extraMount > 0)
            flightdesigns::addMount(flight.rocket, 2, extraMount);
        if (otherStageMount > 0)
            flightdesigns::addMount(flight.rocket, 1, otherStageMount);
        CEngineSetList loadouts;
        for (int which : given) {
            auto *loadout = new CEngineSet(flightdesigns::loadout(flightdesigns::kSmall, 6));
            loadout->setMountSerialNo(serialOf(flight, 2, which));
            loadouts.append(loadout);
        }
        // The simulation works on these same loadout objects, so the mounts it picks can be read
        // through the local list afterwards.
        flight.simulation->setStage3Engines(loadouts);
        flight.simulation->setRunContext(flight.context());

        QCOMPARE(flight.simulation->resolveMotorMounts(), result);
        for (int i = 0; i < taken.size(); ++i) {
            const int32_t serial = serialOf(flight, 2, taken[i]);
            QCOMPARE(loadouts[i]->mountSerialNo(), serial);
            const CRocketPart *mount = flight.rocket.findBySerialNo(serial);
            // The loadouts keep an overhang of 10 mm, and 35 mm is half the motor's length. A tube
            // at 300 mm that is 75 mm long gives (300 + 75 + 10 - 35) / 1000 = 0.35 m.
            const double expectedM = (mount->station() + mount->axialLength(LengthUnit::Millimeter) + 10 - 35) / 1000;
            QVERIFY(closeTo(loadouts[i]->engineCGStationM(), expectedM));
        }
    }

    void loadoutsAreListedAsText()
    {
        FlightFixture flight(3);
        QString text = QStringLiteral("Loadouts: ");
        // The text is appended to what the string holds and the return value counts the loadouts.
        // Each stage gets one pair of brackets, the lowest stage first; false leaves the maker
        // out.
        QCOMPARE(flight.simulation->engineSetsText(text, false), 3);
        QCOMPARE(text, QStringLiteral("Loadouts: [TW-E15-0] [TW-C7-0] [TW-C7-6] "));
        // A delay of -2 marks a plugged motor, written "Plugged" with the maker's name and "P" in
        // the short form used for simulation names. A second loadout in a stage joins the same
        // brackets after a comma.
        flight.simulation->addEngineSet(2, flightdesigns::loadout(flightdesigns::kSmall, -2));
        text.clear();
        QCOMPARE(flight.simulation->engineSetsText(text, true), 4);
        QCOMPARE(text, QStringLiteral("[Tarnwick TW-E15-0] [Tarnwick TW-C7-0] [Tarnwick TW-C7-6, Tarnwick TW-C7-Plugged] "));

        CSimulation empty;
        text = QStringLiteral("unchanged");
        // Without loadouts nothing is appended, not even an empty pair of brackets.
        QCOMPARE(empty.engineSetsText(text, true), 0);
        QCOMPARE(text, QStringLiteral("unchanged"));
    }

    void aNewSimulationFliesTheMotorsLoadedInTheDesign()
    {
        FlightFixture flight(2);
        flight.defaults.settings.comments = QStringLiteral("Club launch");
        // The sustainer's motor is changed in the design before the simulation is made, so the
        // name shows which motors were picked up.
        flightdesigns::mounts(flight.rocket, 2).first()->applyLoadout(flightdesigns::loadout(flightdesigns::kSmall, -2));
        std::unique_ptr<CSimulation> simulation(createSimulationForRocket(flight.rocket));
        QVERIFY(simulation);
        QCOMPARE(simulation->simulationName(), QStringLiteral("[TW-C7-0] [TW-C7-P] "));
        QCOMPARE(simulation->comments(), QStringLiteral("Club launch"));
        QCOMPARE(simulation->stage2Engines().size(), 1);
        QCOMPARE(simulation->stage3Engines().size(), 1);
        QVERIFY(simulation->stage1Engines().isEmpty());
        const CBodyTube *mount = flightdesigns::mounts(flight.rocket, 1).first();
        QCOMPARE(simulation->stage2Engines().first()->mountSerialNo(), mount->serialNo());
        // Different pointers show that the simulation has a copy of the design's loadout; the
        // events below are checked the same way.
        QVERIFY(simulation->stage2Engines().first() != mount->engineSet());
        QCOMPARE(simulation->simulationEvents().size(), flight.rocket.simulationEventList().size());
        QVERIFY(simulation->simulationEvents().first() != flight.rocket.simulationEventList().first());
        // Block 4 points at the simulation's own stage 2 list, not at a copy, so a change to that
        // list is seen through the block.
        QCOMPARE(simulation->stageBlock(4).engineSets, &simulation->stage2Engines());
    }

    void aDesignWithoutMotorsGetsNoSimulation()
    {
        FlightFixture flight(1);
        flightdesigns::mounts(flight.rocket, 2).first()->unloadMotor(true);
        // The prompts have to be in place before the call, which reports the lack of motors in a
        // message and returns null.
        ScriptedPrompts prompts;
        QCOMPARE(createSimulationForRocket(flight.rocket), nullptr);
        QCOMPARE(prompts.titles(), QStringList{"Simulation"});
        QCOMPARE(prompts.texts("message"),
                 QStringList{"You must select one or more engines before a simulation can be run."});
    }
};

ORVEX_TEST(TestMotorMounts)
#include "tst_MotorMounts.moc"
