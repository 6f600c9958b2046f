/*
 * Checks what happens when a detachable pod leaves the rocket in flight: the stage blocks lose its
 * share, the pod gets a simulation and rocket of its own, and its sample file joins the carrier's
 * records with those of its own flight. PodFixture drives this with engine doubles: flyParent
 * writes the carrier's file and calls releasePod, flyPod notes what the pod's simulation was given
 * and writes a second file. Numbered markers in the records let the tests tell which file each
 * merged record came from. Other tests cover unreadable or cut files, runs that end early, and the
 * return of the pod to the design afterwards.
 */
#include "FlightFixture.h"
#include "common/SampleFileBytes.h"
#include "common/FileSizeLimit.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "motors/CEngineSet.h"

#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <functional>

namespace {

using samplefile::Record;

// Both delays differ from 0, so a pod flight that sees 0 for them shows that the release has
// changed its copy of the loadout.
constexpr double kPodIgnitionDelay = 0.5;
constexpr double kPodEjectionDelay = 4;
// The pod's records continue from this time, later than the parent's, whose default 40 records end
// at 1.95 s.
constexpr double kReleaseTime = 6.1;

// Record k of the parent's flight (marker 1000 + k), or of the pod's own (marker 2000 + k).
Record parentRecord(int k)
{
    // The braces set the remaining slots to zero, which the bitwise comparisons of whole records
    // rely on. Record 3 has the time 0.15 s and the marker 1003.
    Record record{};
    record[0] = k * 0.05;
    record[1] = 1000 + k;
    return record;
}

Record podRecord(int k)
{
    Record record{};
    // Times run on from the release: record 2 has 6.2 s and the marker 2002.
    record[0] = kReleaseTime + k * 0.05;
    record[1] = 2000 + k;
    return record;
}

// from shifts the numbering as well as the times: records(3, parentRecord, 2) gives 0.1, 0.15 and
// 0.2 s with the markers 1002 to 1004.
std::vector<Record> records(int count, Record (*make)(int), int from = 0)
{
    std::vector<Record> list;
    for (int k = 0; k < count; ++k)
        list.push_back(make(from + k));
    return list;
}

// The values are copied out of the loadout, so they can be compared after the pod's flight. The
// delays and the overhang start at -1, which a test cannot take for an expected 0.
struct LoadoutSeen
{
    QString code;
    QString maker;
    int32_t mount = 0;
    double ignitionDelay = -1;
    double ejectionDelay = -1;
    double overhangMm = -1;
};

// What a pod's flight saw of its simulation and rocket.
struct PodFlight
{
    double siteAltitudeM = -1;
    int32_t perturbedFlights = -1;
    double massSpread = -1;
    double windMs = -1;
    double samplesPerSecond = -1;
    int flights = -1;
    bool continued = false;
    bool text = false;
    int32_t flags = -1;
    const CFlightEngine *parentEngine = nullptr;
    QList<LoadoutSeen> loadouts;
    QList<int32_t> eventSerials;
    // Held only to compare addresses with the design's parts, not to be read through.
    QList<const CRocketPart *> parts;
    int partCount = 0;
};

// A design with a detachable pod on a stage, whose simulation flies the pod's motor, flown by
// engine doubles: the parent's flight writes its records and releases the pod, a pod's flight
// records what it saw and writes records of its own.
struct PodFixture
{
    explicit PodFixture(int stages, int podStage = 2)
        : flight(stages)
    {
        // The hook equips the engines made from here on, which is how the pod's engine, created
        // inside the release, gets its flight. It captures this fixture's address, so the fixture
        // has to stay where it was built.
        FlightEngineDouble::install([this](FlightEngineDouble &engine) {
            engine.flights = [this, &engine](CSimulation &simulation) {
                // continuedFlight tells a pod's simulation from the parent's; the parent is given
                // its flight separately below.
                if (simulation.definition().continuedFlight)
                    flyPod(simulation, engine);
            };
        });
        pod = flightdesigns::addPod(flight.rocket, podStage, true, true);
        CEngineSet loadout = flightdesigns::loadout(flightdesigns::kSmall, kPodEjectionDelay, kPodIgnitionDelay);
        // The loadout has to name the tube inside the pod. Tied to another mount, the motor would
        // not leave with the pod.
        loadout.setMountSerialNo(flightdesigns::podMount(*pod)->serialNo());
        flight.simulation->addEngineSet(podStage, loadout);
        podBlock = podStage;
        // The design's engine gets flyParent directly, the function that writes the carrier's file
        // and releases the pod.
        flight.engine().flights = [this](CSimulation &simulation) { flyParent(simulation); };
    }

    void flyParent(CSimulation &simulation)
    {
        FlightEngineDouble &engine = *FlightEngineDouble::of(simulation);
        // Set before the release, because these two decide which of the parent's files the pod's
        // records are taken from.
        engine.bodies = bodies;
        engine.current = current;
        // The carrier's file is written before the pod is released, so its records are there when
        // the release needs them.
        if (writeParentFile)
            writeParentFile(simulation);
        else
            samplefile::writeBytes(simulation.outputFiles().nominalSamples.fileName(),
                                   samplefile::fileBytes(parentCount, records(parentCount, parentRecord)));
        // As the engine does: the item leaves its block with its drop time set.
        CSimulationDroppedItemList &items = simulation.stageBlock(podBlock).droppedItems;
        for (int i = 0; i < items.size(); ++i) {
            if (items[i]->itemType() != CSimulationDroppedItem::PodRelease)
                continue;
            // The item is taken out of the block before it is handed over, so block and simulation
            // do not both hold it. Taking it shortens the list, and the loop ends with it.
            CSimulationDroppedItem *item = items.takeAt(i);
            item->setDropTime(kReleaseTime);
            releaseResult = simulation.releasePod(item);
            // Noted at once, because the end of the run puts the pod back into the design and a
            // later look would find it present.
            podRemovedAfterRelease = pod->removed();
            break;
        }
        if (afterRelease)
            afterRelease(simulation);
    }

    void flyPod(CSimulation &simulation, FlightEngineDouble &engine)
    {
        PodFlight seen;
        const SimulationDefinition &definition = simulation.definition();
        seen.siteAltitudeM = definition.launchAltitudeM;
        seen.perturbedFlights = definition.nsims;
        seen.massSpread = definition.uncertainties.values[UncertaintySet::Mass];
        // An empty wind table counts as no wind, and its first entry is not read.
        seen.windMs = definition.windTable.count() > 0 ? definition.windTable.speedMs[0] : 0;
        seen.samplesPerSecond = definition.samplesPerSecond;
        // This is the count of the pod's own engine, not that of the parent.
        seen.flights = engine.flightCount;
        seen.continued = simulation.definition().continuedFlight;
        seen.text = simulation.definition().saveSimAsText;
        seen.flags = simulation.definition().calculationFlags;
        seen.parentEngine = engine.continuedFrom;
        for (const CEngineSet *loadout : simulation.stage3Engines())
            seen.loadouts.append({loadout->engineCode(), loadout->engineManufacturer(), loadout->mountSerialNo(),
                                  loadout->ignitionDelay(), loadout->ejectionDelay(),
                                  loadout->overhangIn(LengthUnit::Millimeter)});
        // The rocket comes from the pod's run context, so events and parts below are those of the
        // rocket that carries on, not of the design.
        CRocket *podRocket = simulation.runContext().rocket;
        for (const CSimulationEvent *event : podRocket->simulationEventList())
            seen.eventSerials.append(event->partSerialNo());
        CRocketPartList parts;
        podRocket->collectPartsToList(podRocket->stage3Parts(), parts, -1);
        for (const CRocketPart *part : parts)
            seen.parts.append(part);
        seen.partCount = parts.size();
        pods.append(seen);
        // Runs while the pod is in flight, the moment at which a change to the design's own parts
        // would be visible.
        if (designMountDuringPodFlight)
            designMountDuringPodFlight();
        // A header count of -1 means the true number of records; any other value makes a header
        // that disagrees with the file's contents.
        samplefile::writeBytes(simulation.outputFiles().nominalSamples.fileName(),
                               samplefile::fileBytes(podHeaderCount < 0 ? podCount : podHeaderCount,
                                                     records(podCount, podRecord)));
    }

    CSimulation &podSimulation(int i = 0) const { return *flight.simulation->podSimulations().at(size_t(i)); }
    samplefile::Contents podFile(int i = 0) const
    {
        return samplefile::readFile(podSimulation(i).outputFiles().nominalSamples.fileName());
    }

    // Declared first and so destroyed last, after the hooks and lists that the tests fill.
    FlightFixture flight;
    CExternalPod *pod = nullptr;
    int podBlock = 2;
    int bodies = 1;
    int current = 0;
    int parentCount = 40;
    int podCount = 25;
    int podHeaderCount = -1;
    // Starts at 99 so that a release that never took place cannot pass for the 0 of a successful
    // one.
    int releaseResult = 99;
    bool podRemovedAfterRelease = false;
    std::function<void(CSimulation &)> writeParentFile;
    std::function<void(CSimulation &)> afterRelease;
    std::function<void()> designMountDuringPodFlight;
    QList<PodFlight> pods;
};

// The values a release computes again, and those it keeps, of one block.
struct BlockValues
{
    // A failed comparison names a value by its place in the first list, counted from 0: value 0 is
    // motorMass, 3 is structureMass and 9 is liftoffMass.
    explicit BlockValues(const SimulationStage &stage)
        : again{stage.motorMass,   stage.burntMotorMass, stage.stackMotorMass, stage.structureMass,
                stage.structureCG, stage.cp,             stage.cna,            stage.cutoutCP,
                stage.cutoutArea,  stage.liftoffMass,    stage.separatedMass}
        , kept{stage.burnoutTime, stage.referenceArea, stage.stackLength, stage.frontDiameter, stage.referenceDiameter}
    {
    }
    QVector<double> again;
    QVector<double> kept;
};

// Stops at the first difference and describes it in report, which stays untouched when all agree.
// expected has to be at least as long as actual, as two BlockValues lists are.
bool sameValues(const QVector<double> &actual, const QVector<double> &expected, QString &report)
{
    for (int i = 0; i < actual.size(); ++i) {
        if (!closeTo(actual[i], expected[i])) {
            report = QStringLiteral("value %1: %2, expected %3").arg(i).arg(actual[i], 0, 'g', 12).arg(expected[i], 0, 'g', 12);
            return false;
        }
    }
    return true;
}

} // namespace

class TestPodRelease : public QObject
{
    Q_OBJECT
private slots:
    void anItemOfNoPartReturnsMinusOneAndChangesNoBlock()
    {
        PodFixture fixture(1);
        QCOMPARE(fixture.flight.prepare(), 0);
        const BlockValues before(fixture.flight.block(2));
        auto *item = new CSimulationDroppedItem;
        item->setItemType(CSimulationDroppedItem::PodRelease);
        // A serial number that no part has, so the release finds nothing to detach.
        item->setPartSerialNo(99999);
        QCOMPARE(fixture.flight.simulation->releasePod(item), -1);
        const BlockValues after(fixture.flight.block(2));
        QCOMPARE(after.again, before.again);
        // Even after a failed release the simulation holds the item in its list, so the test does
        // not delete it.
        QVERIFY(fixture.flight.simulation->dropItems().contains(item));
        QVERIFY(fixture.flight.simulation->podSimulations().empty());
        QVERIFY(!fixture.pod->removed());
        // The flight was only prepared, never run, so the test has to end it itself.
        fixture.flight.simulation->finishRun();
    }

    void theBlocksAreThoseOfTheDesignWithoutThePod_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("podStage");
        QTest::newRow("one stage") << 1 << 2;
        QTest::newRow("two stages, pod on the upper stage") << 2 << 2;
        QTest::newRow("three stages, pod on the second") << 3 << 1;
    }

    void theBlocksAreThoseOfTheDesignWithoutThePod()
    {
        QFETCH(int, stages);
        QFETCH(int, podStage);
        // The same design never carrying the pod, prepared.
        FlightFixture reference(stages);
        // The release is right when it leaves the masses and aerodynamic values this design has
        // without ever having carried a pod.
        QCOMPARE(reference.prepare(), 0);

        PodFixture fixture(stages, podStage);
        QCOMPARE(fixture.flight.prepare(), 0);
        QList<BlockValues> prepared;
        // All blocks are added in order, so the list can be indexed by block number further down.
        for (int block = 0; block < CSimulation::StageBlockCount; ++block)
            prepared.append(BlockValues(fixture.flight.block(block)));
        // The pod's motor counts while the pod is on.
        COMPARE_CLOSE(fixture.flight.block(podStage).motorMass - reference.block(podStage).motorMass,
                      flightdesigns::kSmall.loadedG / 1000);

        CSimulationDroppedItemList &items = fixture.flight.block(podStage).droppedItems;
        // Relies on the pod's release being the last item of the block, which the next line
        // confirms.
        CSimulationDroppedItem *release = items.takeLast();
        QCOMPARE(release->itemType(), int(CSimulationDroppedItem::PodRelease));
        QCOMPARE(fixture.flight.simulation->releasePod(release), 0);
        QVERIFY(fixture.pod->removed());

        QList<int> present;
        // One stage uses block 2 only, two stages blocks 1, 2 and 4, and three stages blocks 0 to
        // 4. Blocks a design does not have are not compared.
        for (int block = 3 - stages; block <= 2; ++block)
            present.append(block);
        if (stages >= 3)
            present.append(3);
        if (stages >= 2)
            present.append(4);
        for (int block : present) {
            const BlockValues released(fixture.flight.block(block));
            const BlockValues without(reference.block(block));
            QString report;
            QVERIFY2(sameValues(released.again, without.again, report),
                     qPrintable(QStringLiteral("block %1, %2").arg(block).arg(report)));
            // These values are compared with the block's own state before the release and not with
            // the reference: burnout time, areas, lengths and diameters do not change when the pod
            // leaves. Being untouched, they have to match exactly.
            QCOMPARE(released.kept, prepared[block].kept);
        }
        // finishRun gives the pod back to the design, as the check after it shows.
        fixture.flight.simulation->finishRun();
        QVERIFY(!fixture.pod->removed());
    }

    void thePodFliesOnWithItsOwnMotorAndEvents()
    {
        PodFixture fixture(1);
        CBodyTube *designMount = flightdesigns::podMount(*fixture.pod);
        const int32_t streamerSerial = designMount->attachedParts().first()->serialNo();
        // The parent's definition and the application's default one, each its own.
        SimulationDefinition &parent = fixture.flight.simulation->definition();
        // Every value set here differs from its counterpart in the defaults below, so what the
        // pod's flight reports shows which of the two definitions it was given.
        parent.launchAltitudeM = 1234;
        parent.nsims = 2;
        parent.uncertainties.values[UncertaintySet::Mass] = 3;
        parent.windTable.setCount(1);
        parent.windTable.speedMs[0] = 6;
        parent.samplesPerSecond = 400;
        SimulationDefinition &defaults = fixture.flight.defaults.defaultLaunchDefinition();
        defaults.launchAltitudeM = 777;
        defaults.nsims = 7;
        defaults.uncertainties.values[UncertaintySet::Mass] = 9;
        defaults.windTable.setCount(1);
        defaults.windTable.speedMs[0] = 2;
        defaults.samplesPerSecond = 250;
        // False and 6 are set on purpose, since the pod's definition has to replace both: its
        // flight must see text output on and the flags at 1.
        defaults.saveSimAsText = false;
        defaults.calculationFlags = 6;
        QCOMPARE(fixture.flight.run(), 0);
        QCOMPARE(fixture.releaseResult, 0);
        QVERIFY(fixture.podRemovedAfterRelease);
        QCOMPARE(fixture.pods.size(), 1);
        // The parent flies its nominal flight and the 2 perturbed ones of its definition, 3 in
        // all, yet only one pod flight is recorded.
        QCOMPARE(fixture.flight.engine().flightCount, 3);
        const PodFlight &seen = fixture.pods.first();
        // The application's defaults with the run flag, the text output and the flags set ...
        QVERIFY(seen.continued);
        QVERIFY(seen.text);
        QCOMPARE(seen.flags, 1);
        QCOMPARE(seen.siteAltitudeM, 777.0);
        // The pod's definition still holds 7 runs, although the check below finds that it flies
        // just once.
        QCOMPARE(seen.perturbedFlights, 7);
        QCOMPARE(seen.massSpread, 9.0);
        QCOMPARE(seen.windMs, 2.0);
        QCOMPARE(seen.samplesPerSecond, 250.0);
        // ... flown once, on from the parent's flight, whatever the count of runs it holds.
        QCOMPARE(seen.flights, 1);
        QCOMPARE(seen.parentEngine, static_cast<const CFlightEngine *>(&fixture.flight.engine()));

        // One loadout, of the pod's mount, igniting and ejecting at once.
        QCOMPARE(seen.loadouts.size(), 1);
        const LoadoutSeen &loadout = seen.loadouts.first();
        QCOMPARE(loadout.code, QLatin1String(flightdesigns::kSmall.code));
        QCOMPARE(loadout.maker, QLatin1String(flightdesigns::kMaker));
        QCOMPARE(loadout.mount, designMount->serialNo());
        QCOMPARE(loadout.ignitionDelay, 0.0);
        QCOMPARE(loadout.ejectionDelay, 0.0);
        QCOMPARE(loadout.overhangMm, 10.0);

        // Copies of the pod's contents, with the recovery event of its streamer only.
        QCOMPARE(seen.partCount, 2);
        // The count alone would not tell copies from originals, so the design's mount must not be
        // among the parts.
        QVERIFY(!seen.parts.contains(designMount));
        // Copied parts keep their serial numbers, so the streamer's event can be found by the
        // number it has in the design.
        QCOMPARE(seen.eventSerials, QList<int32_t>{streamerSerial});

        QCOMPARE(fixture.flight.simulation->podSimulations().size(), size_t(1));
        QCOMPARE(fixture.flight.simulation->podRockets().size(), size_t(1));
        QVERIFY(fixture.podSimulation().outputFiles().nominalSamples.fileName().endsWith(QLatin1String("pod.tmp")));
        QVERIFY(!fixture.pod->removed());
    }

    void thePodsSampleFileHoldsTheParentsRecordsThenItsOwn_data()
    {
        QTest::addColumn<int>("parentCount");
        QTest::addColumn<int>("podCount");
        QTest::addColumn<int>("podHeaderCount");
        QTest::addColumn<int>("expectedParent");
        QTest::newRow("both") << 40 << 25 << -1 << 40;
        // The 100 bytes are a 4-byte header and 96 more, too few for one record of 544 bytes,
        // although the header claims 3 records.
        QTest::newRow("a parent file of 100 bytes holds no records") << 0 << 25 << -1 << 0;
        QTest::newRow("a parent of one record") << 1 << 3 << -1 << 1;
        // The header says 1000 but the file holds 7 records; the merged file must count the 7 that
        // exist.
        QTest::newRow("a pod header counting more than the file holds") << 5 << 7 << 1000 << 5;
    }

    void thePodsSampleFileHoldsTheParentsRecordsThenItsOwn()
    {
        QFETCH(int, parentCount);
        QFETCH(int, podCount);
        QFETCH(int, podHeaderCount);
        QFETCH(int, expectedParent);
        ScriptedPrompts prompts;
        PodFixture fixture(1);
        fixture.parentCount = parentCount;
        fixture.podCount = podCount;
        fixture.podHeaderCount = podHeaderCount;
        if (parentCount == 0) {
            // Replaces the default writer, which would produce a well-formed file with a count of
            // 0 and not the short one this row needs.
            fixture.writeParentFile = [](CSimulation &simulation) {
                QByteArray bytes = samplefile::fileBytes(3, {});
                bytes.append(QByteArray(96, '\0'));
                samplefile::writeBytes(simulation.outputFiles().nominalSamples.fileName(), bytes);
            };
        }
        QCOMPARE(fixture.flight.run(), 0);

        const samplefile::Contents merged = fixture.podFile();
        QVERIFY(merged.readable);
        QCOMPARE(merged.count, expectedParent + podCount);
        // The whole of the parent's records come first and the pod's follow, in their own order.
        const std::vector<Record> expected = [&] {
            std::vector<Record> list = records(expectedParent, parentRecord);
            for (const Record &record : records(podCount, podRecord))
                list.push_back(record);
            return list;
        }();
        // Records are compared bit by bit, since merging copies them and should change nothing,
        // not even the last digit.
        for (int k = 0; k < merged.count; ++k)
            QVERIFY2(samplefile::sameBits(merged.records[size_t(k)].data(), expected[size_t(k)].data()),
                     qPrintable(QString::number(k)));
        // A 4-byte header and 544 bytes for each record: 40 + 25 records make 35,364 bytes. This
        // rules out leftover bytes after the last record.
        QCOMPARE(QFileInfo(fixture.podSimulation().outputFiles().nominalSamples.fileName()).size(),
                 4 + qint64(merged.count) * 544);
    }

    void aParentHeaderCountingMoreThanItsFileGivesTheRecordsItHolds()
    {
        PodFixture fixture(1);
        fixture.writeParentFile = [](CSimulation &simulation) {
            // The header claims 500000 records for a file of 6. The merged file gets these 6 and
            // the pod's 2.
            samplefile::writeBytes(simulation.outputFiles().nominalSamples.fileName(),
                                   samplefile::fileBytes(500000, records(6, parentRecord)));
        };
        fixture.podCount = 2;
        ScriptedPrompts prompts;
        QCOMPARE(fixture.flight.run(), 0);
        QCOMPARE(fixture.podFile().count, 8);
    }

    void anUnreadableParentFileGivesNoParentRecords()
    {
        PodFixture fixture(1);
        QString parentFile;
        fixture.writeParentFile = [&parentFile](CSimulation &simulation) {
            parentFile = simulation.outputFiles().nominalSamples.fileName();
            // The file is gone before the release, and its path is kept because the message has to
            // name it. The run still ends with 0 and the pod keeps its own records.
            QFile::remove(parentFile);
        };
        fixture.podCount = 4;
        ScriptedPrompts prompts;
        QCOMPARE(fixture.flight.run(), 0);
        const samplefile::Contents merged = fixture.podFile();
        QCOMPARE(merged.count, 4);
        QVERIFY(samplefile::sameBits(merged.records[0].data(), podRecord(0).data()));
        QVERIFY(!prompts.calls().isEmpty());
        const ScriptedPrompts::Call &call = prompts.calls().first();
        QCOMPARE(call.title, QStringLiteral("Orvex simulation"));
        // Only the start is compared, as the reason that follows comes from the operating system.
        QVERIFY2(call.text.startsWith(QStringLiteral("Cannot open simulation data file: %1\nReason for failure: ").arg(parentFile)),
                 qPrintable(call.text));
        QVERIFY(call.text.endsWith(QLatin1Char(' ')));
    }

    // The parent's records (21,764 bytes with the header) and the pod's (54,400) fit under the limit
    // on their own; the merged file (76,164) is cut inside the pod's records.
    void aMergedFileCutShortKeepsThePodsOwnFile()
    {
        PodFixture fixture(1);
        fixture.parentCount = 40;
        fixture.podCount = 100;
        ScriptedPrompts prompts;
        {
            // The limit holds only within these braces, so reading the file and comparing it below
            // are not affected. At 70,000 bytes the merged file breaks off in the 89th of the
            // pod's records.
            FileSizeLimit limit(70000);
            QVERIFY(limit.active());
            QCOMPARE(fixture.flight.run(), 0);
        }
        const QString podPath = fixture.podSimulation().outputFiles().nominalSamples.fileName();
        QFile podFile(podPath);
        QVERIFY(podFile.open(QIODevice::ReadOnly));
        // The pod's file must be whole and byte for byte as its flight wrote it: a merge that
        // fails may not replace or shorten it.
        QCOMPARE(podFile.readAll(), samplefile::fileBytes(100, records(100, podRecord)));
        QCOMPARE(prompts.calls().size(), 1);
        const ScriptedPrompts::Call &call = prompts.calls().first();
        QCOMPARE(call.title, QStringLiteral("Orvex simulation"));
        QCOMPARE(call.text, QStringLiteral("Cannot write simulation data file: %1\nReason for failure: %2 ")
                                .arg(podPath, QString::fromLocal8Bit(std::strerror(EFBIG))));
    }

    void theParentsRecordsComeFromTheFileOfTheFlyingBody_data()
    {
        QTest::addColumn<int>("bodies");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("stageFiles"); // stage sample files 1 and 2 written
        QTest::addColumn<int>("marker");      // 1000 nominal, 3000 stage file 1, 4000 stage file 2
        // The last body, number bodies - 1, takes its records from the nominal file even when
        // stage files exist.
        QTest::newRow("the upper stage") << 2 << 1 << true << 1000;
        QTest::newRow("the first booster, its file written") << 2 << 0 << true << 3000;
        QTest::newRow("the first booster, no file of its own") << 2 << 0 << false << 1000;
        // A lower body uses the stage file with its own number: body 1 reads stageSamples[1],
        // whose markers start at 4000.
        QTest::newRow("the second of three, its file written") << 3 << 1 << true << 4000;
        QTest::newRow("the second of three, no file of its own") << 3 << 1 << false << 1000;
        QTest::newRow("the first of three") << 3 << 0 << true << 3000;
        // Body 0 is also the last one here, so the nominal file is used in spite of the stage
        // files.
        QTest::newRow("a single body") << 1 << 0 << true << 1000;
    }

    void theParentsRecordsComeFromTheFileOfTheFlyingBody()
    {
        QFETCH(int, bodies);
        QFETCH(int, current);
        QFETCH(bool, stageFiles);
        QFETCH(int, marker);
        PodFixture fixture(1);
        fixture.bodies = bodies;
        fixture.current = current;
        fixture.writeParentFile = [stageFiles](CSimulation &simulation) {
            // Shifts the markers so each file can be recognised: with 3000, record 2 changes from
            // 1002 to 3002. The times stay the same in all files and start at 0, so no nominal
            // record comes before a stage file's first.
            const auto write = [](const QString &path, double marker) {
                std::vector<Record> list = records(3, parentRecord);
                for (Record &record : list)
                    record[1] += marker - 1000;
                samplefile::writeBytes(path, samplefile::fileBytes(3, list));
            };
            SimulationOutputFiles &files = simulation.outputFiles();
            write(files.nominalSamples.fileName(), 1000);
            if (stageFiles) {
                write(files.stageSamples[0].fileName(), 3000);
                write(files.stageSamples[1].fileName(), 4000);
            }
        };
        fixture.podCount = 1;
        QCOMPARE(fixture.flight.run(), 0);
        const samplefile::Contents merged = fixture.podFile();
        QCOMPARE(merged.count, 4);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(merged.records[size_t(k)][1], double(marker + k));
        // The pod's single record comes after the three of its carrier.
        QCOMPARE(merged.records[3][1], 2000.0);
    }

    // A lower body's stage sample file holds its flight from its separation on; up to it the body
    // flew in the stack, whose records the nominal file holds. A stack that never separated has no
    // record in its stage file. The pod's file starts with its carrier's whole flight either way:
    // the nominal file's four records (0 to 0.15 s), or its two before the separation at 0.1 s and
    // then the stage file's three.
    void aPodOfALowerBodyTakesItsCarriersWholeFlight_data()
    {
        QTest::addColumn<int>("bodies");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("separatedRecords"); // in the body's stage file, from 0.1 s on
        QTest::addColumn<QVector<double>>("markers");
        const QVector<double> stack{1000, 1001, 1002, 1003};
        QTest::newRow("the first booster of two, never separated") << 2 << 0 << 0 << stack;
        QTest::newRow("the second of three, never separated") << 3 << 1 << 0 << stack;
        // The nominal records at 0 and 0.05 s lie before the separation. From 0.1 s on the stage
        // file takes over, so 1002 and 1003 are not repeated.
        QTest::newRow("the first booster of two, separated")
            << 2 << 0 << 3 << QVector<double>{1000, 1001, 3000, 3001, 3002};
        QTest::newRow("the second of three, separated")
            << 3 << 1 << 3 << QVector<double>{1000, 1001, 4000, 4001, 4002};
    }
    void aPodOfALowerBodyTakesItsCarriersWholeFlight()
    {
        QFETCH(int, bodies);
        QFETCH(int, current);
        QFETCH(int, separatedRecords);
        QFETCH(QVector<double>, markers);
        PodFixture fixture(1);
        fixture.bodies = bodies;
        fixture.current = current;
        fixture.writeParentFile = [&](CSimulation &simulation) {
            SimulationOutputFiles &files = simulation.outputFiles();
            samplefile::writeBytes(files.nominalSamples.fileName(), samplefile::fileBytes(4, records(4, parentRecord)));
            // Numbering from 2 starts the times at 0.1 s. The markers are then moved so that 1002
            // becomes 3000 for the first body and 4000 for the second.
            std::vector<Record> separated = records(separatedRecords, parentRecord, 2);
            for (Record &record : separated)
                record[1] += (current == 0 ? 3000 : 4000) - 1002;
            // Both stage files are written, the other body's with a header that counts 0, so an
            // existing but empty file is covered as well.
            for (int i = 0; i < 2; ++i)
                samplefile::writeBytes(files.stageSamples[i].fileName(),
                                       samplefile::fileBytes(i == current ? separatedRecords : 0,
                                                             i == current ? separated : std::vector<Record>()));
        };
        fixture.podCount = 1;
        QCOMPARE(fixture.flight.run(), 0);
        const samplefile::Contents merged = fixture.podFile();
        QCOMPARE(merged.count, markers.size() + 1);
        for (int k = 0; k < markers.size(); ++k)
            QCOMPARE(merged.records[size_t(k)][1], markers[k]);
        QCOMPARE(merged.records.back()[1], 2000.0);
    }

    void aPodOfAFirstBoosterTakesTheBoostersRecords()
    {
        // Unlike the tests above, the design really has two stages and the pod sits on the lower
        // one, so its release item is found in block 1.
        PodFixture fixture(2, 1);
        fixture.bodies = 2;
        fixture.current = 0;
        fixture.writeParentFile = [](CSimulation &simulation) {
            // The booster's records begin at 0 s, so none of the nominal file's two precede them:
            // 5 of the booster and 2 of the pod make 7.
            std::vector<Record> booster = records(5, parentRecord);
            for (Record &record : booster)
                record[1] += 2000;
            samplefile::writeBytes(simulation.outputFiles().stageSamples[0].fileName(),
                                   samplefile::fileBytes(5, booster));
            samplefile::writeBytes(simulation.outputFiles().nominalSamples.fileName(),
                                   samplefile::fileBytes(2, records(2, parentRecord)));
        };
        fixture.podCount = 2;
        QCOMPARE(fixture.flight.run(), 0);
        QCOMPARE(fixture.releaseResult, 0);
        const samplefile::Contents merged = fixture.podFile();
        QCOMPARE(merged.count, 7);
        QCOMPARE(merged.records[0][1], 3000.0);
        QCOMPARE(merged.records[4][1], 3004.0);
        QCOMPARE(merged.records[5][1], 2000.0);
    }

    void thePodFliesFromCopiesAndTheDesignStaysAsItWas()
    {
        PodFixture fixture(1);
        CBodyTube *designMount = flightdesigns::podMount(*fixture.pod);
        // Three sets of delays are in play: 6 and 0.3 s in the design, 4 and 0.5 s in the run's
        // loadout and 0 for both in the pod's flight. Each has to stay with its owner.
        CEngineSet designLoadout = flightdesigns::loadout(flightdesigns::kSmall, 6, 0.3);
        designMount->applyLoadout(designLoadout);
        // The motor was just put into the design, so the mass and centre of gravity are worked out
        // anew before they serve as the baseline.
        fixture.flight.rocket.setRecalculate(true);
        const double massBefore = fixture.flight.rocket.calculatedMass(1, MassUnit::Gram);
        const double cgBefore = fixture.flight.rocket.calculatedCG(1, LengthUnit::Millimeter);
        int checks = 0;
        fixture.designMountDuringPodFlight = [&]() {
            // A QCOMPARE that fails in here leaves only the lambda, and a hook that is never
            // called would check nothing. The counter shows that it ran.
            ++checks;
            QCOMPARE(designMount->engineSet()->ejectionDelay(), 6.0);
            QCOMPARE(designMount->engineSet()->ignitionDelay(), 0.3);
        };
        QCOMPARE(fixture.flight.run(), 0);
        QVERIFY(checks > 0);
        QVERIFY(!fixture.pod->removed());
        QCOMPARE(designMount->engineSet()->ejectionDelay(), 6.0);
        QCOMPARE(designMount->engineSet()->ignitionDelay(), 0.3);
        QVERIFY(closeTo(fixture.flight.rocket.calculatedMass(1, MassUnit::Gram), massBefore));
        QVERIFY(closeTo(fixture.flight.rocket.calculatedCG(1, LengthUnit::Millimeter), cgBefore));
        // The run's loadout of the pod keeps its delays.
        QCOMPARE(fixture.flight.simulation->stage3Engines().last()->ejectionDelay(), kPodEjectionDelay);
    }

    void aRunEndingEarlyGivesThePodBack()
    {
        PodFixture fixture(1);
        // The run is cancelled inside the parent's flight, after the pod has been taken off.
        // Ending early must still put it back, or the design would stay without its pod.
        fixture.afterRelease = [](CSimulation &simulation) { simulation.cancelSimulation(); };
        const double massBefore = fixture.flight.rocket.calculatedMass(1, MassUnit::Gram);
        QCOMPARE(fixture.flight.run(), int(CSimulation::StoppedByUser));
        QVERIFY(fixture.podRemovedAfterRelease);
        QVERIFY(!fixture.pod->removed());
        QVERIFY(closeTo(fixture.flight.rocket.calculatedMass(1, MassUnit::Gram), massBefore));
    }

    void podsOfEveryRunStayUntilTheSimulationGoes()
    {
        PodFixture fixture(1);
        QCOMPARE(fixture.flight.run(), 0);
        QCOMPARE(fixture.flight.run(), 0);
        // The pods of the first run are kept when the second begins, so their simulations and
        // sample files add up.
        QCOMPARE(fixture.flight.simulation->podSimulations().size(), size_t(2));
        QCOMPARE(fixture.flight.simulation->podRockets().size(), size_t(2));
        // The paths are copied now, because the pod simulations that know them go away with the
        // parent simulation below.
        const QString first = fixture.podSimulation(0).outputFiles().nominalSamples.fileName();
        const QString second = fixture.podSimulation(1).outputFiles().nominalSamples.fileName();
        QVERIFY(first != second);
        QVERIFY(QFile::exists(first));
        // Destroying the simulation destroys its pods as well, and their temporary files have to
        // disappear with them.
        fixture.flight.simulation.reset();
        QVERIFY(!QFile::exists(first));
        QVERIFY(!QFile::exists(second));
    }
};

ORVEX_TEST(TestPodRelease)
#include "tst_PodRelease.moc"
