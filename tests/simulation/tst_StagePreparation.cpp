/*
 * Prepares flights of one to three stages and checks what each block then holds: burnout and
 * separation times, ejection schedule, separated mass, centre of pressure and recovery events.
 * Motors, delays, pods and the pressure method are set up first, because prepare() turns them into
 * the block data the checks read. Blocks 0 to 2 are the stacks from that stage upwards, and 3 and
 * 4 are the dropped boosters of stages 0 and 1. Times in the expected values add up as ignition
 * delay, burn and ejection delay.
 */
#include "FlightFixture.h"
#include "StackReference.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "motors/CEngineSet.h"

#include <QTest>

using namespace stackreference;

namespace {

using Times = QVector<double>;

// Burn times in seconds of the two motors used here; the expected separation times are built on
// them.
constexpr double kSmallBurn = 1.6;
constexpr double kLargeBurn = 2.0;

// A pod on the upper stage's body holding a motor mount of its own, loaded into the simulation.
CExternalPod *addPodWithMotor(FlightFixture &flight, bool detachable, double ejectionDelay)
{
    CExternalPod *pod = flightdesigns::addPod(flight.rocket, 2, detachable);
    CEngineSet loadout = flightdesigns::loadout(flightdesigns::kSmall, ejectionDelay);
    // The serial number ties the motor to the pod's own mount rather than to the body's. The motor
    // set goes to the end of the sustainer's list, which is why the tests reach it with last().
    loadout.setMountSerialNo(flightdesigns::podMount(*pod)->serialNo());
    flight.simulation->addEngineSet(2, loadout);
    return pod;
}

} // namespace

class TestStagePreparation : public QObject
{
    Q_OBJECT
private slots:
    void aSingleStageFillsTheUpperBlockOnly()
    {
        FlightFixture flight(1);
        QCOMPARE(flight.prepare(), 0);
        // With one stage, neither a lower stack nor a dropped booster exists, so these blocks must
        // stay at zero with empty lists.
        for (int block : {0, 1, 3, 4}) {
            const SimulationStage &stage = flight.block(block);
            QCOMPARE(stage.liftoffMass, 0.0);
            QCOMPARE(stage.structureMass, 0.0);
            QCOMPARE(stage.burnoutTime, 0.0);
            QCOMPARE(stage.referenceArea, 0.0);
            QVERIFY(stage.droppedItems.isEmpty());
            QVERIFY(stage.stageParts.isEmpty());
        }
        // A stage that does not fly has -1 as its ejection time, which cannot be mistaken for a
        // time in flight.
        QCOMPARE(flight.simulation->stageEjectTime()[0], -1.0);
        QCOMPARE(flight.simulation->stageEjectTime()[1], -1.0);
        QVERIFY(flight.block(2).liftoffMass > 0);
        QVERIFY(!flight.block(2).stageParts.isEmpty());
    }

    void theUpperStagesEjectionSchedule_data()
    {
        // The late ignition row separates at 0.5 + 1.6 + 4 = 6.1 s. A plugged motor gets the
        // far-off time 1e12, and its delay is that time less the burn, so that burn plus delay
        // still gives 1e12.
        QTest::addColumn<double>("ejectionDelay");
        QTest::addColumn<double>("ignitionDelay");
        QTest::addColumn<double>("separation");
        QTest::addColumn<Times>("delays");
        QTest::addColumn<Times>("times");
        QTest::addColumn<int>("singleEjection");
        QTest::newRow("one delay") << 6.0 << 0.0 << kSmallBurn + 6 << Times{6} << Times{kSmallBurn + 6} << 1;
        QTest::newRow("a late ignition") << 4.0 << 0.5 << 0.5 + kSmallBurn + 4 << Times{4}
                                         << Times{0.5 + kSmallBurn + 4} << 1;
        QTest::newRow("plugged") << -2.0 << 0.0 << 1e12 << Times{1e12 - kSmallBurn} << Times{1e12} << 1;
        // Delays 0, 4 and 6: every delay but 0, and the separation after the longest.
        QTest::newRow("every delay") << -1.0 << 0.0 << kSmallBurn + 6 << Times{4, 6}
                                     << Times{kSmallBurn + 4, kSmallBurn + 6} << 0;
    }

    void theUpperStagesEjectionSchedule()
    {
        QFETCH(double, ejectionDelay);
        QFETCH(double, ignitionDelay);
        QFETCH(double, separation);
        QFETCH(Times, delays);
        QFETCH(Times, times);
        QFETCH(int, singleEjection);
        FlightFixture flight(1);
        CEngineSet &loadout = *flight.simulation->stage3Engines().first();
        // Both delays are set before prepare(), which works out the schedule from them.
        loadout.setEjectionDelay(ejectionDelay);
        loadout.setIgnitionDelay(ignitionDelay);
        QCOMPARE(flight.prepare(), 0);
        const SimulationStage &stage = flight.block(2);
        COMPARE_CLOSE(stage.burnoutTime, ignitionDelay + kSmallBurn);
        COMPARE_CLOSE(stage.separationTime(), separation);
        // A plugged motor still reports a separation time, 1e12, so hasSeparationItem is what
        // tells a real separation from none.
        QCOMPARE(stage.hasSeparationItem, ejectionDelay != CEngineSet::Plugged);
        COMPARE_CLOSE(flight.simulation->stageEjectTime()[2], separation);
        QCOMPARE(stage.singleEjection, singleEjection);
        QCOMPARE(stage.stagingFlag, 0);
        // The sizes are compared first, so the loop does not index past the end of a shorter list.
        QCOMPARE(stage.ejectionDelays.size(), delays.size());
        for (int i = 0; i < delays.size(); ++i) {
            COMPARE_CLOSE(stage.ejectionDelays[i], delays[i]);
            COMPARE_CLOSE(stage.ejectionTimes[i], times[i]);
        }
    }

    void boostersSeparateAfterTheirBurnAndDelay()
    {
        FlightFixture flight(3);
        flight.simulation->stage1Engines().first()->setEjectionDelay(-1);
        flight.simulation->stage2Engines().first()->setEjectionDelay(4);
        QCOMPARE(flight.prepare(), 0);
        // Stage 1's motor offers 3, 5 and 7 s: "every delay" separates after the longest.
        const double separations[] = {kLargeBurn + 7, kSmallBurn + 4};
        // The first booster separates at 2.0 + 7 = 9.0 s and the second at 1.6 + 4 = 5.6 s, each
        // counted from its own stage's start.
        for (int block : {0, 1}) {
            const SimulationStage &stage = flight.block(block);
            QCOMPARE(stage.droppedItems.size(), 1);
            // For a stage separation the item type is the block's index, and the part serial
            // number is 0 because no single part is named.
            QCOMPARE(stage.droppedItems.first()->itemType(), block);
            QCOMPARE(stage.droppedItems.first()->partSerialNo(), 0);
            COMPARE_CLOSE(stage.separationTime(), separations[block]);
            COMPARE_CLOSE(flight.simulation->stageEjectTime()[block], separations[block]);
            // The list of ejection times is filled for the sustainer's block; a booster carries
            // its separation as a dropped item instead.
            QVERIFY(stage.ejectionTimes.isEmpty());
        }
        QCOMPARE(flight.block(0).stagingFlag, 0);
        // "Every delay" gives 0 here although the booster separates once; a single chosen delay
        // gives 1.
        QCOMPARE(flight.block(0).singleEjection, 0);
        QCOMPARE(flight.block(1).stagingFlag, 1);
        QCOMPARE(flight.block(1).singleEjection, 1);
        // A dropped booster has nothing further to drop, so its separation time is the
        // NoSeparation value.
        for (int booster : {3, 4}) {
            QVERIFY(!flight.block(booster).hasSeparationItem);
            QCOMPARE(flight.block(booster).separationTime(), SimulationStage::NoSeparation);
        }
    }

    void separatedMassesAreWhatFallsAway()
    {
        FlightFixture flight(3);
        QCOMPARE(flight.prepare(), 0);
        const auto burntKg = [](const flightdesigns::Motor &motor) {
            return (motor.loadedG - motor.propellantG) / 1000;
        };
        // Only the stage's own parts and its burnt-out motor fall away; the stages above it are
        // not counted, unlike in the block's lift-off mass.
        for (int stageIndex : {0, 1}) {
            QList<Point> own;
            addParts(flight.rocket.stagePartsByIndex(stageIndex), own);
            COMPARE_CLOSE(flight.block(stageIndex).separatedMass, mass(own) + burntKg(motorOf(stageIndex)));
        }
        // For the sustainer, the whole remaining structure with its burnt-out motor counts as the
        // separated mass.
        COMPARE_CLOSE(flight.block(2).separatedMass, mass(structure(flight.rocket, 2)) + burntKg(flightdesigns::kSmall));
    }

    void theCentreOfPressureFollowsTheSimulationMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("Barrowman") << int(CPMethod::Barrowman);
        QTest::newRow("own method") << int(CPMethod::Orvex);
    }

    void theCentreOfPressureFollowsTheSimulationMethod()
    {
        QFETCH(int, method);
        FlightFixture flight(3);
        // The method has to be chosen before prepare(), since the blocks store the centre of
        // pressure computed there.
        flight.rocket.setCpSimFlags(method);
        QCOMPARE(flight.prepare(), 0);
        const bool barrowman = method == CPMethod::Barrowman;
        for (int block = 0; block <= 2; ++block) {
            // The rocket's functions take a number of stages counted from the top, so block 0 asks
            // for 3, block 1 for 2 and block 2 for 1.
            const int stages = 3 - block;
            const SimulationStage &stage = flight.block(block);
            COMPARE_CLOSE(stage.cp, barrowman ? flight.rocket.barrowmanXN(stages, LengthUnit::Meter)
                                              : flight.rocket.orvexXN(stages, LengthUnit::Meter));
            COMPARE_CLOSE(stage.cna, barrowman ? flight.rocket.barrowmanCNa(stages) : flight.rocket.orvexCNa(stages));
            // The cutout value is compared with the same function under both methods, so it does
            // not depend on the choice.
            COMPARE_CLOSE(stage.cutoutCP, flight.rocket.cutoutCPLocation(stages, LengthUnit::Meter));
        }
        // A booster's centre of pressure counts from its own front: its fins lie within its length.
        for (int booster : {3, 4}) {
            const SimulationStage &stage = flight.block(booster);
            QVERIFY(stage.cna > 0);
            // A position still measured from the nose would fail here: the front of block 3
            // already lies further back than that booster is long.
            QVERIFY2(stage.cp > 0 && stage.cp < stage.stackLength, qPrintable(QString::number(stage.cp)));
            QVERIFY(stage.cutoutCP > 0 && stage.cutoutCP < stage.stackLength);
        }
        if (barrowman) {
            double xnMm = 0;
            double cna = 0;
            // The list function gives its position in millimetres from the nose, so it is turned
            // into metres and the booster's front station is taken off.
            flight.rocket.barrowmanCPOfList(flight.rocket.stage1Parts(), xnMm, cna);
            COMPARE_CLOSE(flight.block(3).cp, xnMm / 1000 - flight.block(3).frontStation);
            COMPARE_CLOSE(flight.block(3).cna, cna);
        }
    }

    void eventsComeFromTheDesignAndFlyWithTheirDevicesBlock()
    {
        FlightFixture flight(3);
        CSimulation &simulation = *flight.simulation;
        // Both lists are emptied so that any event found afterwards must have been made by
        // prepare() for the design's recovery device.
        flight.rocket.setSimulationEventList({});
        simulation.setSimulationEvents({});
        QCOMPARE(flight.prepare(), 0);

        CRocketPartList chutes;
        flight.rocket.collectPartsToList(flight.rocket.stage3Parts(), chutes, PartSelection::RecoveryDevices);
        QCOMPARE(flight.rocket.simulationEventList().size(), 1);
        QCOMPARE(simulation.simulationEvents().size(), 1);
        CSimulationEvent *event = simulation.simulationEvents().first();
        // The simulation has an event object of its own, so marking it as deployed does not touch
        // the design's event. The block's list refers to that same object, as the pointer
        // comparison below shows.
        QVERIFY(event != flight.rocket.simulationEventList().first());
        QCOMPARE(event->partSerialNo(), chutes.first()->serialNo());
        QCOMPARE(flight.block(2).events, CSimulationEventList{event});
        // A flight's deployment is cleared by the next preparation.
        event->markDeployed(5, 10, 20, 30);
        // The second preparation must reset the existing event and keep the same object, neither
        // adding another nor replacing it.
        QCOMPARE(flight.prepare(), 0);
        QCOMPARE(simulation.simulationEvents(), CSimulationEventList{event});
        QVERIFY(!event->hasDeployed());
        QCOMPARE(event->deployedAtTime(), 0.0);
        for (int block : {0, 1, 3, 4})
            QVERIFY(flight.block(block).events.isEmpty());

        CSimulationEvent probe;
        const int32_t serials[] = {flightdesigns::mounts(flight.rocket, 2).first()->serialNo(),
                                   flightdesigns::mounts(flight.rocket, 1).first()->serialNo(),
                                   flightdesigns::mounts(flight.rocket, 0).first()->serialNo(), 9999};
        // A part of the sustainer belongs to block 2, while parts of stages 1 and 0 map to their
        // dropped boosters, 4 and 3, not to the stacks they start in. A serial number that no part
        // has gives -1.
        const int blocks[] = {2, 4, 3, -1};
        for (int i = 0; i < 4; ++i) {
            probe.setPartSerialNo(serials[i]);
            QCOMPARE(simulation.eventStageBlock(probe), blocks[i]);
        }
    }

    void aDetachablePodIsReleasedAfterItsMotorsLongestDelay()
    {
        FlightFixture flight(1);
        CExternalPod *pod = addPodWithMotor(flight, true, CEngineSet::EveryDelay);
        QCOMPARE(flight.prepare(), 0);
        const SimulationStage &stage = flight.block(2);
        // This flag is read after prepare(), and it is what separates this case from the fixed pod
        // further down.
        QVERIFY(flight.simulation->stage3Engines().last()->isInDetachablePod());
        // The stage's separation comes first and the pod's release second. Both fall at 1.6 + 6 =
        // 7.6 s, so the item type and the serial number tell them apart.
        QCOMPARE(stage.droppedItems.size(), 2);
        const CSimulationDroppedItem *separation = stage.droppedItems.first();
        const CSimulationDroppedItem *release = stage.droppedItems.last();
        QCOMPARE(separation->itemType(), 2);
        COMPARE_CLOSE(separation->stageTimeToEject(), kSmallBurn + 6);
        QCOMPARE(release->itemType(), int(CSimulationDroppedItem::PodRelease));
        QCOMPARE(release->partSerialNo(), pod->serialNo());
        COMPARE_CLOSE(release->stageTimeToEject(), kSmallBurn + 6);
        COMPARE_CLOSE(stage.separationTime(), kSmallBurn + 6);
    }

    void anEmptiedMountSetsNoEjection_data()
    {
        QTest::addColumn<double>("emptiedDelay");
        QTest::addColumn<bool>("inPod");
        QTest::newRow("a longer delay kept") << 6.0 << false;
        QTest::newRow("every delay kept") << -1.0 << false;
        QTest::newRow("a detachable pod's mount") << 6.0 << true;
    }

    // A mount emptied as the set-up's Clear selected does (its code and maker cleared, its delay kept,
    // as older files hold it) ejects nothing: the stage separates after the loaded motor's burn and
    // delay alone, and a pod whose mount is empty is not released.
    void anEmptiedMountSetsNoEjection()
    {
        QFETCH(double, emptiedDelay);
        QFETCH(bool, inPod);
        FlightFixture flight(1);
        // The loaded motor gets a shorter delay than the emptied mount keeps, so a mistake would
        // move the separation to a later time.
        flight.simulation->stage3Engines().first()->setEjectionDelay(4);
        if (inPod) {
            addPodWithMotor(flight, true, emptiedDelay);
        } else {
            CBodyTube *extra = flightdesigns::addMount(flight.rocket, 2, flightdesigns::kLarge.diameter);
            CEngineSet large = flightdesigns::loadout(flightdesigns::kLarge, emptiedDelay);
            large.setMountSerialNo(extra->serialNo());
            flight.simulation->addEngineSet(2, large);
        }
        // The motor set just added is the last in the list in both branches. Only its maker and
        // code are cleared, so its delay and mount number remain.
        CEngineSet &emptied = *flight.simulation->stage3Engines().last();
        emptied.setEngineManufacturer(QString());
        emptied.setEngineCode(QString());
        QCOMPARE(flight.prepare(), 0);
        const SimulationStage &stage = flight.block(2);
        // The emptied large motor would otherwise raise the burnout to 2.0 s and, with its delay
        // of 6 s, the separation to 8.0 s instead of 1.6 + 4 = 5.6 s.
        COMPARE_CLOSE(stage.burnoutTime, kSmallBurn);
        QCOMPARE(stage.droppedItems.size(), 1);
        COMPARE_CLOSE(stage.separationTime(), kSmallBurn + 4);
        COMPARE_CLOSE(flight.simulation->stageEjectTime()[2], kSmallBurn + 4);
        // This holds for the "every delay" row too: the delay left on an emptied mount does not
        // turn the stage into one with several ejections.
        QCOMPARE(stage.singleEjection, 1);
        QCOMPARE(stage.ejectionTimes.size(), 1);
        COMPARE_CLOSE(stage.ejectionTimes[0], kSmallBurn + 4);
    }

    void aPodThatStaysOnCountsWithTheStage()
    {
        FlightFixture flight(1);
        // With the body's motor plugged, the separation can only come from the motor in the pod,
        // at 1.6 + 4 = 5.6 s.
        flight.simulation->stage3Engines().first()->setEjectionDelay(CEngineSet::Plugged);
        addPodWithMotor(flight, false, 4);
        QCOMPARE(flight.prepare(), 0);
        const SimulationStage &stage = flight.block(2);
        QVERIFY(!flight.simulation->stage3Engines().last()->isInDetachablePod());
        // A fixed pod gets no release item, so the stage's separation is the only one, and the
        // pod's motor adds to the stage's motor mass.
        QCOMPARE(stage.droppedItems.size(), 1);
        COMPARE_CLOSE(stage.separationTime(), kSmallBurn + 4);
        COMPARE_CLOSE(stage.motorMass, 2 * flightdesigns::kSmall.loadedG / 1000);
    }
};

ORVEX_TEST(TestStagePreparation)
#include "tst_StagePreparation.moc"
