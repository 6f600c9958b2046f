/*
 * Checks that a simulation's stored engine loadouts are brought back in line with a rocket whose
 * motor mounts have changed. Each data row builds a fresh flight, applies one named change to the
 * design or the loadouts, spoils the cached mount data, then reconciles and compares the return
 * value, the message text and which mount each loadout ends up naming. Mounts and loadouts are
 * matched by serial number, per stage. A separate test covers the values copied into a loadout
 * created for a new mount.
 */
#include "FlightFixture.h"
#include "common/TestMain.h"
#include "model/CDesignSettings.h"
#include "motors/CEngineSet.h"

#include <QTest>

namespace {

// These texts are compared character for character, line breaks included. This one ends in a
// single newline, while the two below end in a blank line.
const char kNotFound[] =
    "The following engine could not be located in the database:\nManufacturer: Tarnwick\nEngine code:  TW-Z99.\n";
const char kRemoved[] = "The motor mount for engine:\nManufacturer: Tarnwick\nEngine code:  TW-C7\nis no longer part of "
                        "this rocket.\nThis motor mount reference has been removed.\n\n";
const char kAdded[] = "%1 new motor mount(s) were found in the current design.\nThese have been added to the "
                      "simulation.\n\n";

// Takes a motor mount out of the design.
void deleteMount(CRocket &rocket, CBodyTube *mount)
{
    // The list must drop the pointer before the delete, or the rocket would keep a dangling mount.
    // The caller's pointer is dead afterwards.
    rocket.listContaining(mount)->removeOne(mount);
    delete mount;
}

// The stage's loadouts by the mount they name, as an index into the stage's mounts (-1 none).
QList<int> mountIndexes(FlightFixture &flight, int stageIndex)
{
    const QList<CBodyTube *> mounts = flightdesigns::mounts(flight.rocket, stageIndex);
    QList<int> indexes;
    for (const CEngineSet *loadout : flight.simulation->stageEngineSets(stageIndex)) {
        // Stays -1 when the loadout names a serial number that no mount of this stage has, so a
        // stale reference shows up in the comparison instead of being skipped.
        int index = -1;
        for (int i = 0; i < mounts.size(); ++i) {
            if (mounts[i]->serialNo() == loadout->mountSerialNo())
                index = i;
        }
        indexes.append(index);
    }
    return indexes;
}

} // namespace

class TestReconcileLoadouts : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row, so each flight is built
    // with new settings and the motor collection in place.
    void init()
    {
        m_settings = std::make_unique<CDesignSettings>();
        m_settings->setEngineDatabase(flightdesigns::motorCollection());
    }

    void cleanup() { m_settings.reset(); }

    void loadoutsFollowTheDesign_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("upper");  // the upper stage's loadouts by mount index
        QTest::addColumn<QList<int>>("second"); // stage 2's
        // Every finding a loadout added for a new mount: a note, not a fault.
        QTest::addColumn<bool>("onlyAdded");
        QTest::newRow("design and simulation agree") << 1 << "" << true << "" << QList<int>{0} << QList<int>{} << true;
        // The loadout stays on its mount: an unknown motor is reported but not removed.
        QTest::newRow("a motor missing from the collection")
            << 1 << "motor missing" << false << kNotFound << QList<int>{0} << QList<int>{} << false;
        QTest::newRow("a deleted mount, another free of its diameter")
            << 1 << "moved" << true << "" << QList<int>{0} << QList<int>{} << true;
        QTest::newRow("a deleted mount, none free") << 1 << "deleted" << false << kRemoved << QList<int>{}
                                                    << QList<int>{} << false;
        // The free mount can take only one of the two, so one loadout survives at index 0 and the
        // other is reported as removed.
        QTest::newRow("two lost loadouts, one free mount")
            << 1 << "two lost" << false << kRemoved << QList<int>{0} << QList<int>{} << false;
        // The free mount is in stage index 1 and the lost loadout in index 2, so the loadout is
        // dropped. The new mount then gets its own loadout, giving one removal followed by one
        // addition in the message.
        QTest::newRow("never a mount of another stage")
            << 2 << "other stage" << false << QString(kRemoved) + QString(kAdded).arg(1) << QList<int>{}
            << QList<int>{0, 1} << false;
        QTest::newRow("a mount added") << 1 << "added" << false << QString(kAdded).arg(1) << QList<int>{0, 1}
                                       << QList<int>{} << true;
        QTest::newRow("no loadouts at all") << 3 << "none" << false << QString(kAdded).arg(3) << QList<int>{0}
                                            << QList<int>{0} << true;
    }

    void loadoutsFollowTheDesign()
    {
        QFETCH(int, stages);
        QFETCH(QString, change);
        QFETCH(bool, result);
        QFETCH(QString, message);
        QFETCH(QList<int>, upper);
        QFETCH(QList<int>, second);
        QFETCH(bool, onlyAdded);
        FlightFixture flight(stages);
        CSimulation &simulation = *flight.simulation;
        CRocket &rocket = flight.rocket;
        // Fetched before any change, so it is the original mount even in rows that add a second
        // one to the same stage.
        CBodyTube *mount = flightdesigns::mounts(rocket, 2).first();
        if (change == "motor missing") {
            simulation.stage3Engines().first()->setEngineCode(QStringLiteral("TW-Z99"));
        } else if (change == "moved") {
            // Added before the deletion; once the old mount is gone, this one moves to index 0,
            // which is what the row expects.
            flightdesigns::addMount(rocket, 2, 18);
            deleteMount(rocket, mount);
        } else if (change == "deleted") {
            deleteMount(rocket, mount);
        } else if (change == "two lost") {
            simulation.addEngineSet(2, *simulation.stage3Engines().first());
            flightdesigns::addMount(rocket, 2, 18);
            deleteMount(rocket, mount);
        } else if (change == "other stage") {
            flightdesigns::addMount(rocket, 1, 18);
            deleteMount(rocket, mount);
        } else if (change == "added") {
            flightdesigns::addMount(rocket, 2, 18)->applyLoadout(flightdesigns::loadout(flightdesigns::kSmall, 4));
        } else if (change == "none") {
            simulation.setStage1Engines({});
            simulation.setStage2Engines({});
            simulation.setStage3Engines({});
        }
        for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
            for (CEngineSet *loadout : simulation.stageEngineSets(stageIndex)) {
                // Spoils the values that mirror the mount, so the comparisons below pass only if
                // reconciling rewrites them, even for loadouts whose mount did not change.
                loadout->setMountDescription(QStringLiteral("stale"));
                loadout->setEngineDiameter(0);
            }
        }

        QString text = QStringLiteral("old text");
        // Starts as the opposite of the expected value, so the call has to write the flag. The old
        // text likewise has to be replaced, with an empty string when nothing is found.
        bool noted = !onlyAdded;
        // The result is false in every row that expects a message, including those where loadouts
        // were merely added.
        QCOMPARE(simulation.definition().reconcileEngineSets(rocket, text, &noted), result);
        QCOMPARE(text, message);
        QCOMPARE(noted, onlyAdded);
        QCOMPARE(mountIndexes(flight, 2), upper);
        QCOMPARE(mountIndexes(flight, 1), second);
        for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
            const QList<CBodyTube *> mounts = flightdesigns::mounts(rocket, stageIndex);
            for (const CEngineSet *loadout : simulation.stageEngineSets(stageIndex)) {
                const CBodyTube *held = nullptr;
                for (const CBodyTube *candidate : mounts) {
                    if (candidate->serialNo() == loadout->mountSerialNo())
                        held = candidate;
                }
                // Ends the test here if no mount matches, before the null pointer is read below.
                QVERIFY(held);
                QCOMPARE(loadout->engineDiameterIn(), held->motorDia());
                QCOMPARE(loadout->mountDescription(), held->mountDescription());
            }
            // Every mount of the stage has its loadout.
            QCOMPARE(simulation.stageEngineSets(stageIndex).size(), mounts.size());
        }
    }

    void aLoadoutAddedForANewMountCopiesTheMountsMotor()
    {
        FlightFixture flight(1);
        CBodyTube *added = flightdesigns::addMount(flight.rocket, 2, 18);
        CEngineSet loaded = flightdesigns::loadout(flightdesigns::kSmall, 4, 0.25);
        loaded.setOverhang(12);
        added->applyLoadout(loaded);
        // The return value counts the loadouts added: the fixture's own mount already has one, so
        // only the new mount counts.
        QCOMPARE(flight.simulation->definition().updateMountEngineSets(flight.rocket), 1);
        const CEngineSet *loadout = flight.simulation->stage3Engines().last();
        QCOMPARE(loadout->engineCode(), QStringLiteral("TW-C7"));
        QCOMPARE(loadout->ejectionDelay(), 4.0);
        QCOMPARE(loadout->ignitionDelay(), 0.25);
        QCOMPARE(loadout->mountSerialNo(), added->serialNo());
        QCOMPARE(loadout->mountDescription(), added->mountDescription());
        // Built from the diameter, engine code, ejection delay and ignition delay: 18.0, TW-C7, 4
        // and 0.25.
        QCOMPARE(loadout->mountDescription(), QStringLiteral("18.0 mm - TW-C7-4-0.25"));
        QCOMPARE(loadout->engineDiameterIn(), 18.0);
        QCOMPARE(loadout->overhangIn(), 12.0);
        // A second run finds every mount covered and adds nothing, so repeated calls do not pile
        // up duplicates.
        QCOMPARE(flight.simulation->definition().updateMountEngineSets(flight.rocket), 0);
    }

private:
    std::unique_ptr<CDesignSettings> m_settings;
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
ORVEX_TEST(TestReconcileLoadouts)
#include "tst_ReconcileLoadouts.moc"
