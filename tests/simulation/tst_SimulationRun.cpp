/*
 * Drives a whole simulation run and checks its result code, its error text, the files it touches
 * and the state it leaves. FlightFixture supplies the rocket, the motors and the settings, and a
 * FlightEngineDouble takes the place of the flight engine. The double's flights callback is called
 * in mid-run, where a test can look at the prepared stages or cancel. run() clears the run state
 * at its end, so tests that look at the stage blocks afterwards call prepare() instead. The source
 * of random seeds is static, so tests that replace it put it back through a scope guard.
 */
#include "FlightFixture.h"
#include "common/BarrowmanReference.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/UnprivilegedUser.h"
#include "components/CFinSet.h"
#include "model/COrvexDoc.h"
#include "model/PartTreeWalk.h"
#include "motors/CEngineSet.h"
#include "simulation/LocationDataServer.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

// With the element type declared, Qt can carry a QVector<FailedFlight> in a test data column.
Q_DECLARE_METATYPE(FailedFlight)

namespace {

// Every file and folder below path, with size and modification time.
QStringList treeOf(const QString &path)
{
    QStringList entries;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The iterator stands before an entry until next() is called, so this must come before
        // fileInfo().
        it.next();
        const QFileInfo info = it.fileInfo();
        // Size and time are part of the entry, so a file rewritten under its old name shows as a
        // change. Sub-folders are listed too, and their times can betray a file created in them
        // and deleted again.
        entries.append(QStringLiteral("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(
            info.lastModified().toMSecsSinceEpoch()));
    }
    // QDirIterator promises no order, so two listings compare equal only when sorted.
    entries.sort();
    return entries;
}

// A simulation whose launch site cannot be had.
class SiteLessSimulation : public CSimulation
{
public:
    // Failing here stands for a launch site that cannot be loaded; the run is expected to turn it
    // into LocationServerFailed.
    bool createLocationDataServer() override { return false; }
};

// Gives an empty array when the file cannot be opened, so a caller checks first that the file was
// written.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSimulationRun : public QObject
{
    Q_OBJECT
private slots:
    void runResults_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("result");
        // Tells whether the engine was started once. It is true for a cancel and for a failed
        // engine file although the result is not 0, since both arise during the flights; the other
        // failures come before the engine starts.
        QTest::addColumn<bool>("flown");
        QTest::newRow("a flight") << "flight" << 0 << true;
        QTest::newRow("user drag tables without rows") << "empty Cd32" << 7 << false;
        QTest::newRow("a motor the collection lacks") << "motor missing" << 1 << false;
        QTest::newRow("a mount gone, no free tube of its diameter") << "mount gone" << 4 << false;
        QTest::newRow("a read-only output folder") << "read-only" << 2 << false;
        QTest::newRow("the output folder cannot take files") << "folder blocked" << 2 << false;
        QTest::newRow("cancelled during the flights") << "cancelled" << 5 << true;
        QTest::newRow("an output file of the engine failed") << "engine output" << 2 << true;
        QTest::newRow("no flight engine") << "no engine" << 9 << false;
        QTest::newRow("no stage with a motor") << "no motors" << 1 << false;
        QTest::newRow("a body tube of length 0") << "zero-length tube" << 11 << false;
        QTest::newRow("fins canted 90 degrees") << "fins across the flow" << 11 << false;
        QTest::newRow("a longitude off the earth") << "longitude 400" << 12 << false;
        QTest::newRow("a latitude past the pole") << "latitude -90.5" << 12 << false;
        QTest::newRow("air of 20 K") << "temperature 20 K" << 12 << false;
    }

    // Each scenario spoils one thing in an otherwise flyable two-stage fixture, then one run is
    // made. The checks after it apply to groups of scenarios, so a new row needs both its branch
    // here and a look at the conditions further down.
    void runResults()
    {
        QFETCH(QString, scenario);
        QFETCH(int, result);
        QFETCH(bool, flown);
        // Root writes into a folder whatever its permissions.
        if (scenario == "read-only") {
            RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT();
        }
        FlightFixture flight(2);
        CSimulation &simulation = *flight.simulation;
        if (scenario == "empty Cd32") {
            flight.rocket.setProCalculateCD(false);
            flight.rocket.cd3().setCount(3);
        } else if (scenario == "motor missing") {
            simulation.stage2Engines().first()->setEngineCode(QStringLiteral("TW-Z99"));
        } else if (scenario == "mount gone") {
            // No part has the serial number 999, so the loadout finds no mount by its number.
            simulation.stage3Engines().first()->setMountSerialNo(999);
            // Changes the diameter of the mount left free, so that it cannot stand in for the one
            // the loadout names.
            flightdesigns::mounts(flight.rocket, 2).first()->setMotorDia(24);
        } else if (scenario == "folder blocked") {
            // A plain file occupies the path that is then given as the output folder, so the
            // folder can neither be made nor written into. Unlike the permissions of the read-only
            // scenario, this holds for root as well.
            QFile blocker(flight.folder.filePath("blocked"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            flight.defaults.settings.outputFolder = blocker.fileName() + QLatin1Char('/');
        } else if (scenario == "read-only") {
            const QString readOnly = flight.folder.filePath("read-only");
            QVERIFY(QDir().mkpath(readOnly));
            QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Tries the folder before the run: if a file could be created in it after all, the
            // scenario would prove nothing, and the test says so here.
            QVERIFY2(!QFile(readOnly + "/probe").open(QIODevice::WriteOnly),
                     "Folder permissions do not bind the user the tests run as");
            flight.defaults.settings.outputFolder = readOnly + QLatin1Char('/');
        } else if (scenario == "cancelled") {
            // The engine calls this during the flights, so the cancel arrives in mid-run as a
            // user's would.
            flight.engine().flights = [](CSimulation &flown) { flown.cancelSimulation(); };
        } else if (scenario == "engine output") {
            flight.engine().result = CSimulation::OutputFilesFailed;
        } else if (scenario == "no engine") {
            // With the double taken out the simulation has no engine, which is why the engine is
            // looked up again after the run instead of being taken from the fixture.
            FlightEngineDouble::uninstall();
        } else if (scenario == "no motors") {
            simulation.setStage2Engines({});
            simulation.setStage3Engines({});
        } else if (scenario == "zero-length tube") {
            // The mount itself lies inside a body tube; its parent is the tube that gets the
            // length 0, and the message names it as Body 3.
            static_cast<CBodyTube *>(flightdesigns::mounts(flight.rocket, 2).first()->parentPart(false))->setLen(0);
        } else if (scenario == "fins across the flow") {
            parttree::forEach(flight.rocket.stage3Parts(), [](CRocketPart *part) {
                if (auto *fins = dynamic_cast<CFinSet *>(part))
                    fins->setCantAngle(90, AngleUnit::Degree);
            });
        } else if (scenario == "longitude 400") {
            simulation.definition().launchLongitudeDeg = 400;
        } else if (scenario == "latitude -90.5") {
            simulation.definition().launchLatitudeDeg = -90.5;
        } else if (scenario == "temperature 20 K") {
            // 20 K are -253.15 degrees Celsius, the number the refusal text must show.
            simulation.definition().launchTemperatureC = 20 - 273.15;
        }
        // Taken after the scenario has made its own files and folders, so that a difference later
        // can only come from the run.
        const QStringList before = treeOf(flight.folder.path());

        QCOMPARE(flight.run(), result);
        // The cast gives null when no engine is installed, and the next check then counts the
        // flight as not flown.
        FlightEngineDouble *used = dynamic_cast<FlightEngineDouble *>(simulation.flightEngine());
        QCOMPARE(used && used->runs == 1, flown);
        QCOMPARE(simulation.hasNominalSampleData(), result == 0);
        QString text;
        // A result other than 0 must have a text. For 0 there is none, so the second half of the
        // condition carries the check.
        QVERIFY(simulation.errorText(result, text) || result == 0);
        if (result == 0) {
            // The nominal flight comes on top of the nsims perturbed ones: 10 perturbed flights
            // make 11.
            QCOMPARE(used->flightCount, simulation.definition().nsims + 1);
            QVERIFY(QFile::exists(simulation.outputFiles().nominalSamples.fileName()));
        }
        const bool unwritable = scenario == "folder blocked" || scenario == "read-only";
        // These failures are found before anything is written, so the folder must be the same to
        // the entry, including sizes and times.
        if (scenario == "empty Cd32" || scenario == "no engine" || scenario == "zero-length tube" || unwritable
            || result == CSimulation::RefusedLaunchConditions)
            QCOMPARE(treeOf(flight.folder.path()), before);
        // The launch checks name the field and its value.
        const QString refusal = QStringLiteral("Launch conditions of this simulation are outside their ranges; it can "
                                               "be run when they are mended in its set-up:\n");
        if (scenario == "longitude 400")
            QCOMPARE(text, refusal + "Longitude: 400 Deg. is outside its range, -180 to 180 Deg.");
        if (scenario == "latitude -90.5")
            QCOMPARE(text, refusal + "Latitude: -90.5 Deg. is outside its range, -90 to 90 Deg.");
        if (scenario == "temperature 20 K")
            QCOMPARE(text, refusal + "Temperature: -253.15 Deg. C is outside its range, -40 to 100 Deg. C");
        // The design checks name the part and the rule it breaks.
        if (scenario == "zero-length tube")
            QCOMPARE(text, QStringLiteral("The design has parts whose values their editors refuse; a simulation can be "
                                          "run when they are mended:\nBody 3: The length must be greater than zero.\n"));
        if (scenario == "fins across the flow")
            QVERIFY2(text.startsWith(QStringLiteral("The design has parts whose values their editors refuse"))
                         && text.contains(QStringLiteral(": The fin cant angle must lie between -89.99 and 89.99 "
                                                         "degrees.\n")),
                     qPrintable(text));
        if (unwritable)
            QVERIFY2(text.startsWith("Unable to create simulation output files.\nError details:\n")
                         && text.size() > 55,
                     qPrintable(text));
    }

    // Makes two runs with one simulation and one engine, since a cancel is remembered in both and
    // has to be cleared in both before the second run.
    void aCancelStopsOnlyTheRunItWasMadeIn()
    {
        FlightFixture flight(1);
        // The nominal flight was complete when the cancel came: the series still is not.
        flight.engine().flights = [](CSimulation &flown) {
            flown.outputFiles().nominalSamples.setFlightDataComplete(true);
            flown.cancelSimulation();
        };
        QCOMPARE(flight.run(), int(CSimulation::StoppedByUser));
        // The run takes back the completeness the flight had reported, so that the data of a
        // cancelled series are not offered as a full result.
        QVERIFY(!flight.simulation->outputFiles().nominalSamples.flightDataComplete());
        // Without a callback the second run flies through, so an abort in it could only be left
        // over from the first.
        flight.engine().flights = nullptr;
        QCOMPARE(flight.run(), 0);
        QVERIFY(!flight.simulation->userAbort());
        QVERIFY(!flight.engine().isCancelled());
        QVERIFY(flight.simulation->hasNominalSampleData());
    }

    void aSampleFileNameTakenByAFolderFailsTheRunAndTouchesNothingElse()
    {
        FlightFixture flight(1);
        flight.simulation->setGuid(QStringLiteral("{taken}"));
        // A folder already bears the name of the nominal sample file, so that file cannot be
        // opened for writing even though the output folder itself is writable.
        QVERIFY(QDir(flight.folder.path()).mkdir(QStringLiteral("SIM_NOMINAL_{taken}.tmp")));
        const QStringList before = treeOf(flight.folder.path());
        QCOMPARE(flight.run(), int(CSimulation::OutputFilesFailed));
        // The files are tried before the engine starts, so no flight is computed that could not be
        // recorded.
        QCOMPARE(flight.engine().runs, 0);
        QCOMPARE(treeOf(flight.folder.path()), before);
    }

    // A stored identity is kept only as a braced GUID; any other text gets a new one, so that every
    // output file of the run lies directly in the output folder.
    void aStoredIdentityIsKeptOnlyAsABracedGuid_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("climbing out") << "x/../../y" << false;
        QTest::newRow("absolute path") << "/abs/y" << false;
        QTest::newRow("backslashes") << "..\\y" << false;
        QTest::newRow("sub-folder") << "a/b" << false;
        QTest::newRow("braces around a word") << "{taken}" << false;
        QTest::newRow("GUID without braces") << "0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5b" << false;
        QTest::newRow("a group too short") << "{0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5}" << false;
        QTest::newRow("not hexadecimal") << "{0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5g}" << false;
        QTest::newRow("braced GUID") << "{0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5b}" << true;
        QTest::newRow("braced GUID in capitals") << "{0B5B9A2E-5D1C-4F7E-9A61-6C1D2E3F4A5B}" << true;
        // An end-of-text sign that also matches before a closing line feed would let this row
        // through; the identity must end with its brace.
        QTest::newRow("braced GUID and a line feed") << "{0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5b}\n" << false;
        QTest::newRow("braced GUID and a line break") << "{0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5b}\r\n" << false;
    }
    void aStoredIdentityIsKeptOnlyAsABracedGuid()
    {
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        FlightFixture flight(1);
        const QString output = flight.folder.path() + "/sim_output/";
        flight.defaults.settings.outputFolder = output;
        // The call reports success for a refused text too. The refusal shows in guid(), which then
        // differs from the stored text, and in refusedGuid().
        QCOMPARE(flight.simulation->setElementTextByName("GUID", stored), 0);
        QCOMPARE(flight.simulation->guid() == stored, kept);
        // Uses \A and \z rather than ^ and $, because $ also matches before a line feed at the
        // end, which is just what two of the rows contain.
        static const QRegularExpression braced("\\A\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}\\z",
                                               QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(braced.match(flight.simulation->guid()).hasMatch(), qPrintable(flight.simulation->guid()));
        // The refused text is kept to be reported, and the value is empty when the stored identity
        // was good.
        QCOMPARE(flight.simulation->refusedGuid(), kept ? QString() : stored);

        // Builds the names without a run, which is enough to see where the files would lie.
        QVERIFY(flight.simulation->buildOutputFileNames());
        const SimulationOutputFiles &files = flight.simulation->outputFiles();
        QStringList names{files.nominalSamples.fileName(), files.nominalSamples.textFileName(),
                          files.splashHeader.fileName(), files.splashSite.fileName(), files.gpxReport, files.kmlReport};
        for (int i = 0; i < 3; ++i)
            names << files.stageSamples[i].fileName() << files.stageSamples[i].textFileName()
                  << files.splashPattern[i].fileName();
        for (const QString &name : names) {
            // cleanPath() resolves the dots, so a name that climbs out and back in is judged by
            // where it really ends.
            QCOMPARE(QDir::cleanPath(QFileInfo(name).absolutePath()), QDir::cleanPath(output));
            // Where the backslash is no separator it would pass the folder check as part of the
            // name, so it is looked for by itself.
            QVERIFY2(!QFileInfo(name).fileName().contains('\\'), qPrintable(name));
        }
    }

    // Names that would leave the output folder are not built: the run fails without writing or
    // removing anything, though the folders the path climbs through exist.
    void anIdentityThatWouldLeaveTheFolderFailsTheRun_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::newRow("climbing out") << "x/../../y";
        QTest::newRow("into a folder") << "x/y";
        QTest::newRow("backslashes") << "..\\y";
    }
    void anIdentityThatWouldLeaveTheFolderFailsTheRun()
    {
        QFETCH(QString, identity);
        FlightFixture flight(1);
        const QString output = flight.folder.path() + "/sim_output/";
        flight.defaults.settings.outputFolder = output;
        // With this folder in place the path can be followed: sim_output/SIM_NOMINAL_x/../../y.tmp
        // would end beside sim_output, outside the output folder. Without it the open would fail
        // for want of the folder, and the test would prove nothing.
        QVERIFY(QDir().mkpath(output + "SIM_NOMINAL_x"));
        // The same for the text twin, whose name begins with the design's name.
        QVERIFY(QDir().mkpath(output + "name_NOMINAL_x"));
        // setGuid() takes the text as it is, unlike setElementTextByName(), so the bad identity
        // reaches the building of the names.
        flight.simulation->setGuid(identity);
        const QStringList before = treeOf(flight.folder.path());
        QCOMPARE(flight.run(), int(CSimulation::OutputFilesFailed));
        QCOMPARE(flight.engine().runs, 0);
        QCOMPARE(treeOf(flight.folder.path()), before);
        // Refusing means that no name is stored, so a later release has no path to delete.
        QVERIFY(!flight.simulation->outputFiles().nominalSamples.isNamed());
        QString message;
        QVERIFY(flight.simulation->errorText(CSimulation::OutputFilesFailed, message));
        // The text names the identity, so that the user can see what stopped the run.
        QVERIFY2(message.contains(identity), qPrintable(message));
    }

    void aSiteThatCannotBeHadFliesNothing()
    {
        FlightFixture flight(1);
        // Stands in for the fixture's own simulation, which is not flown here; the rocket and the
        // motor collection are the fixture's.
        SiteLessSimulation simulation;
        simulation.setStage3Engines({new CEngineSet(flightdesigns::loadout(flightdesigns::kSmall, 6))});
        // The loadout was made without regard to this rocket, so it has to be tied to the
        // sustainer's mount. Otherwise the run might stop at the mount and never ask for the site.
        simulation.stage3Engines().first()->setMountSerialNo(flightdesigns::mounts(flight.rocket, 2).first()->serialNo());
        QCOMPARE(simulation.run({&simulation, &flight.rocket, flight.motors.get()}),
                 int(CSimulation::LocationServerFailed));
        QCOMPARE(FlightEngineDouble::of(simulation)->runs, 0);
        QString text;
        QVERIFY(simulation.errorText(CSimulation::LocationServerFailed, text));
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1
                           << "Unable to locate the engine associated with this simulation. Please create a new "
                              "simulation based on the current rocket design.";
        QTest::newRow("2") << 2 << "Unable to create simulation output files.\nError details:\nDisk full";
        QTest::newRow("3") << 3
                           << "A numeric overflow was detected. The simulation has been halted. Please check you "
                              "input data for errors.";
        QTest::newRow("4") << 4
                           << "Unable to locate the motor mount associated with this simulation. Please create a "
                              "new simulation based on the current rocket design.";
        QTest::newRow("5") << 5 << "Simulation stopped at your request.";
        QTest::newRow("6") << 6 << "Unable to allocate data for the specified Wind Model.";
        QTest::newRow("7") << 7
                           << "You have specified Cd override for this design with invalid Cd values. You must "
                              "specify valid Cd data in order to run the simulation.";
    }

    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        CSimulation simulation;
        simulation.setErrorDetail(QStringLiteral("Disk full"));
        // An empty detail must not wipe out the one before it: the text for code 2 still has to
        // end with Disk full.
        simulation.setErrorDetail(QString());
        // Shows that errorText() replaces the text; the opposite case, a code without a text, is
        // tested further down.
        QString message = QStringLiteral("untouched");
        QVERIFY(simulation.errorText(code, message));
        QCOMPARE(message, text);
    }

    void failedRunsAreNamedWithTheirCount_data()
    {
        QTest::addColumn<QVector<FailedFlight>>("failures");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nominalData");
        // Thirteen runs failed but two are described, so the text adds 13 - 2 = 11 more. In each
        // entry come the run number, the stage and whether it was flying dropped: 1 is the booster
        // and 2 the sustainer.
        QTest::newRow("perturbed runs") << QVector<FailedFlight>{{7, 1, true}, {12, 2, false}} << 13
                                        << "A numeric overflow was detected in 13 of the 21 runs of the series. The "
                                           "other runs were flown and recorded.\n"
                                           "Run 7: Booster, dropped at its separation, ran out of mass.\n"
                                           "Run 12: Sustainer ran out of mass.\n"
                                           "11 more runs failed.\n"
                                           "Please check you input data for errors."
                                        << true;
        // Run 0 is the nominal one. Stage 1 that has not been dropped is the whole stack of the
        // two-stage rocket, hence the rocket and not Booster. Since run 0 failed, no nominal data
        // remain.
        QTest::newRow("the nominal run") << QVector<FailedFlight>{{0, 1, false}} << 1
                                         << "A numeric overflow was detected in 1 of the 21 runs of the series. The "
                                            "other runs were flown and recorded.\n"
                                            "The nominal run: the rocket ran out of mass.\n"
                                            "Please check you input data for errors."
                                         << false;
        // The fourth value of an entry gives the cause; the entries above leave it out and are
        // reported as out of mass.
        const FailedFlight::Cause drag = FailedFlight::StepTooLongForDrag;
        QTest::newRow("a step too long for the drag")
            << QVector<FailedFlight>{{0, 2, false, drag}, {3, 1, true, drag}} << 2
            << "A numeric overflow was detected in 2 of the 21 runs of the series. The other runs were flown and "
               "recorded.\n"
               "The nominal run: Sustainer was slowed by its drag faster than the time step could follow.\n"
               "Run 3: Booster, dropped at its separation, was slowed by its drag faster than the time step could "
               "follow.\n"
               "Please check you input data for errors."
            << false;
        const FailedFlight::Cause rotation = FailedFlight::StepTooLongForRotation;
        const FailedFlight::Cause energy = FailedFlight::GainedEnergy;
        QTest::newRow("a step too long for the rotation, and energy no force gives")
            << QVector<FailedFlight>{{0, 2, false, rotation}, {5, 2, false, energy}} << 2
            << "A numeric overflow was detected in 2 of the 21 runs of the series. The other runs were flown and "
               "recorded.\n"
               "The nominal run: Sustainer turned faster than the time step could follow.\n"
               "Run 5: Sustainer gained more speed than its motor and its weight could give it: the time step was "
               "too long for its motion.\n"
               "Please check you input data for errors."
            << false;
    }

    void failedRunsAreNamedWithTheirCount()
    {
        QFETCH(QVector<FailedFlight>, failures);
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(bool, nominalData);
        FlightFixture flight(2);
        // 20 perturbed runs and the nominal one make the 21 that the texts speak of.
        flight.simulation->definition().nsims = 20;
        FlightEngineDouble &engine = flight.engine();
        // The engine double returns this as its result and hands over the failures below; the
        // simulation has to put them into words.
        engine.result = CSimulation::NumericOverflow;
        engine.failures = failures;
        engine.failureCount = count;
        QCOMPARE(flight.run(), int(CSimulation::NumericOverflow));
        QString message;
        QVERIFY(flight.simulation->errorText(CSimulation::NumericOverflow, message));
        QCOMPARE(message, text);
        // The nominal flight's data stand when only later runs failed.
        QCOMPARE(flight.simulation->hasNominalSampleData(), nominalData);

        // A run without failures says nothing of the last one's.
        engine.result = 0;
        engine.failures.clear();
        engine.failureCount = 0;
        QCOMPARE(flight.run(), 0);
        // The overflow is reported again, now with an empty list of failures. The short text must
        // come back, with no run named from the first series.
        engine.result = CSimulation::NumericOverflow;
        QCOMPARE(flight.run(), int(CSimulation::NumericOverflow));
        QVERIFY(flight.simulation->errorText(CSimulation::NumericOverflow, message));
        QVERIFY(message.startsWith(QStringLiteral("A numeric overflow was detected. The simulation has been halted.")));
    }

    void codesWithoutATextLeaveTheTextAlone()
    {
        CSimulation simulation;
        QString message = QStringLiteral("untouched");
        QVERIFY(!simulation.errorText(0, message));
        // RefusedLaunchConditions is the highest code with a text, so the next number is the first
        // unknown one.
        QVERIFY(!simulation.errorText(CSimulation::RefusedLaunchConditions + 1, message));
        QCOMPARE(message, QStringLiteral("untouched"));
    }

    void anIdentityIsMadeOnceAndKept()
    {
        FlightFixture flight(1);
        // A new simulation has no identity; the first run makes it before it names its files.
        QVERIFY(flight.simulation->guid().isEmpty());
        QCOMPARE(flight.run(), 0);
        const QString identity = flight.simulation->guid();
        QVERIFY(!QUuid(identity).isNull());
        QVERIFY(flight.simulation->outputFiles().nominalSamples.fileName().contains(identity));
        QCOMPARE(flight.run(), 0);
        // Were a new identity made for each run, the file names would change with it and the old
        // files would be left behind.
        QCOMPARE(flight.simulation->guid(), identity);
    }

    void theFlightStartsWithTheLowestStageThatHasAMotor_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<bool>("firstStageMotor");
        QTest::addColumn<int>("curStage");
        // Stages are counted from 0 with the sustainer at 2, so one stage starts at 2, two at 1
        // and three at 0.
        QTest::newRow("one stage") << 1 << true << 2;
        QTest::newRow("two stages") << 2 << true << 1;
        QTest::newRow("three stages") << 3 << true << 0;
        // Stage 1 has no motor to lift off with, so the flight starts one stage higher, at 1.
        QTest::newRow("three stages, stage 1 without a motor") << 3 << false << 1;
    }

    void theFlightStartsWithTheLowestStageThatHasAMotor()
    {
        QFETCH(int, stages);
        QFETCH(bool, firstStageMotor);
        QFETCH(int, curStage);
        FlightFixture flight(stages);
        if (!firstStageMotor)
            flight.simulation->setStage1Engines({});
        int flownFrom = -1;
        // The current stage is read while the engine runs, as it is the value the flight starts
        // from that matters.
        flight.engine().flights = [&flownFrom](CSimulation &simulation) { flownFrom = simulation.curStage(); };
        QCOMPARE(flight.run(), 0);
        QCOMPARE(flownFrom, curStage);
    }

    void theEngineFindsTheStackPreparedAndTheLaunchValuesSet()
    {
        FlightFixture flight(2);
        // Selects the Barrowman method, so that centre of pressure and normal force slope can be
        // worked out by hand below.
        flight.rocket.setCpSimFlags(CPMethod::Barrowman);
        SimulationStage seen;
        int motors = 0;
        flight.engine().flights = [&seen, &motors](CSimulation &simulation) {
            // A copy is taken during the flight, because the run empties its blocks when it ends.
            // The motors are counted here too, while the block still refers to the loadouts being
            // flown.
            seen = simulation.stageBlock(-1);
            motors = seen.motors().size();
        };
        QCOMPARE(flight.run(), 0);
        CSimulation &simulation = *flight.simulation;
        QCOMPARE(motors, 1);
        COMPARE_CLOSE(simulation.mass0(MassUnit::Kilogram), seen.liftoffMass);
        // The stack summed here: a solid balsa cone with its shoulder, paper tubes, balsa fins, the
        // payload and chute of known mass, two loaded motors.
        const double pi = 3.14159265358979323846;
        // Wall area times length in cubic millimetres, times 700e-6 g per cubic millimetre. The
        // 300 mm tube gives pi / 4 * (41.6² - 40.5²) * 300 * 700e-6, about 14.9 g.
        const auto tubeG = [pi](double od, double id, double len) { return pi / 4 * (od * od - id * id) * len * 700e-6; };
        // A third of base area times height for the cone and a full cylinder for the shoulder, at
        // 160e-6 g per cubic millimetre: about 13.4 g.
        const double noseG = (pi * 20.8 * 20.8 * 100 / 3 + pi * 20.25 * 20.25 * 30) * 160e-6;
        // Number, thickness, mean chord and span. The mean chord of 70 and 35 is 52.5, which gives
        // 23625 and 34650 cubic millimetres, together about 9.3 g.
        const double finsG = (3 * 3 * 52.5 * 50 + 4 * 3 * 52.5 * 55) * 160e-6;
        const double stackG = noseG + tubeG(41.6, 40.5, 300) + tubeG(41.6, 40.5, 250) + 2 * tubeG(19.6, 18.7, 100)
            + finsG + 30 + 20 + 2 * flightdesigns::kSmall.loadedG;
        COMPARE_CLOSE(simulation.mass0(MassUnit::Gram), stackG);
        // Barrowman: the cone's 2 at two thirds of its length, each fin set at the base of its tube.
        const double d = 41.6;
        const barrowman::Trapezoid upperFin{70, 35, 50, 35};
        const barrowman::Trapezoid lowerFin{70, 35, 55, 35};
        const double upperCNa = barrowman::interference(d / 2, upperFin.S)
            * barrowman::finsCNa(3, upperFin, barrowman::midChordLength(upperFin), d);
        const double lowerCNa = barrowman::interference(d / 2, lowerFin.S)
            * barrowman::finsCNa(4, lowerFin, barrowman::midChordLength(lowerFin), d);
        const double cna = 2 + upperCNa + lowerCNa;
        // The mean of the three centres, weighted by their slopes. The upper fins begin at 100 +
        // 300 - 70 = 330 mm, the cone and the tube less the root chord, and the lower ones at 100
        // + 300 + 250 - 70 = 580 mm.
        const double xnMm = (2 * 100 * 2.0 / 3 + upperCNa * (330 + barrowman::finXN(upperFin))
                             + lowerCNa * (580 + barrowman::finXN(lowerFin)))
            / cna;
        const double massKg = seen.liftoffMass;
        // Starts with the moment of the structure; the loop adds a moment for each motor, and the
        // division by the lift-off mass below gives the centre of gravity.
        double momentKgM = seen.structureCG * seen.structureMass;
        const QList<CBodyTube *> lower = flightdesigns::mounts(flight.rocket, 1);
        const QList<CBodyTube *> upper = flightdesigns::mounts(flight.rocket, 2);
        for (const CBodyTube *mount : {lower.first(), upper.first()}) {
            const double lengthMm = flightdesigns::kSmall.length;
            // The motor's front end lies its length less the overhang ahead of the tube's rear
            // end, and its centre half a length behind that. For instance, a 70 mm motor standing
            // out 5 mm from a tube that ends at 400 begins at 335 and has its centre at 370.
            const double stationM = (mount->station() + mount->len() - (lengthMm - mount->engineOverhang()) + lengthMm / 2) / 1000;
            momentKgM += stationM * flightdesigns::kSmall.loadedG / 1000;
        }
        const double cgM = momentKgM / massKg;
        COMPARE_CLOSE(simulation.cg0(LengthUnit::Meter), cgM);
        // The program keeps its part stations and fin centres to the thousandth of a millimetre.
        QVERIFY2(closeTo(simulation.cp0(LengthUnit::Millimeter), xnMm, 1e-4),
                 qPrintable(QString("CP0 %1 mm, expected %2").arg(simulation.cp0(LengthUnit::Millimeter)).arg(xnMm)));
        QVERIFY2(closeTo(simulation.cna0(), cna, 1e-4),
                 qPrintable(QString("CNA0 %1, expected %2").arg(simulation.cna0()).arg(cna)));
        // The margin is the distance from the centre of gravity back to the centre of pressure in
        // reference diameters, positive when the centre of pressure lies behind.
        COMPARE_CLOSE(simulation.sm0(), (seen.cp - cgM) / seen.referenceDiameter);
        QVERIFY(simulation.sm0() > 0);
        QVERIFY(simulation.lateralMOI0() > 0);
        QVERIFY(simulation.radialMOI0() > 0);
        // The drag evaluation's lowest velocity: 13.1064 m/s is 43 ft/s (by the factor 3.2808399).
        QVERIFY(std::fabs(simulation.minCdVelocity() - 43) < 1e-6);
        QVERIFY(simulation.locationDataServer());
    }

    void staticMarginFollowsTheReferenceDiameter()
    {
        FlightFixture flight(1);
        CSimulation &simulation = *flight.simulation;
        QCOMPARE(flight.prepare(), 0);
        // The launch values are worked out for the current stage, so it has to be the one whose
        // block is altered below.
        simulation.setCurStage(2);
        SimulationStage &stage = flight.block(2);
        double cgM = 0;
        // Time 0 gives the centre of gravity with full motors, as it is at launch.
        simulation.stageMassTerm(2, 0, &cgM);

        // Puts the centre of pressure 20.8 mm ahead of the centre of gravity, so the margin must
        // come out negative and not as a bare distance. With a reference diameter of 0.0416 m it
        // would be -0.5.
        stage.cp = cgM - 0.0208;
        simulation.computeLaunchValues();
        COMPARE_CLOSE(simulation.sm0(), -0.0208 / stage.referenceDiameter);
        QVERIFY(simulation.sm0() < 0);

        // A diameter of 0 must give a margin of 0 and not a division by zero.
        stage.referenceDiameter = 0;
        simulation.computeLaunchValues();
        QCOMPARE(simulation.sm0(), 0.0);
    }

    void centreOfPressureAndNormalForceSlopeByAngleAndMach_data()
    {
        QTest::addColumn<double>("mach");
        QTest::addColumn<double>("angleDeg");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<double>("towardCutout");
        QTest::newRow("standing") << 0.0 << 0.0 << 1.0 << 0.0;
        // Up to here the slope is not corrected: sqrt(1 - 0.3²) would be about 0.954, but the
        // divisor stays 1.
        QTest::newRow("Mach 0.3") << 0.3 << 0.0 << 1.0 << 0.0;
        // The divisor is sqrt(1 - M²): 0.8 at Mach 0.6 and 0.6 at Mach 0.8.
        QTest::newRow("Mach 0.6") << 0.6 << 0.0 << 0.8 << 0.0;
        QTest::newRow("Mach 0.8") << 0.8 << 0.0 << 0.6 << 0.0;
        // Beyond Mach 1 the root would have no real value; the divisor stays at the 0.6 it had at
        // Mach 0.8.
        QTest::newRow("Mach 2") << 2.0 << 0.0 << 0.6 << 0.0;
        // The shift towards the cutout centre goes with the sine of the angle: 0.5 at 30 degrees
        // and 1 at 90, with the sign of the angle left out.
        QTest::newRow("30 degrees") << 0.0 << 30.0 << 1.0 << 0.5;
        QTest::newRow("90 degrees") << 0.0 << 90.0 << 1.0 << 1.0;
        QTest::newRow("-90 degrees") << 0.0 << -90.0 << 1.0 << 1.0;
    }

    void centreOfPressureAndNormalForceSlopeByAngleAndMach()
    {
        QFETCH(double, mach);
        QFETCH(double, angleDeg);
        QFETCH(double, divisor);
        QFETCH(double, towardCutout);
        FlightFixture flight(1);
        CSimulation &simulation = *flight.simulation;
        QCOMPARE(flight.prepare(), 0);
        QVERIFY(simulation.createLocationDataServer());
        // The air is worked out for height 0 first, since the speed of sound is read from that
        // result.
        simulation.locationDataServer()->computeAtHeight(0);
        const double speedOfSound = simulation.locationDataServer()->speedOfSound();
        QVERIFY(speedOfSound > 300);
        const SimulationStage &stage = flight.block(2);
        // If the two centres fell together, the shift with the angle could not be seen.
        QVERIFY(stage.cutoutCP != stage.cp);
        double cp = 0;
        double cna = 0;
        // The function wants a speed and radians, so the Mach number is turned into a speed with
        // the same speed of sound the simulation uses.
        simulation.stageCPAndCNa(2, mach * speedOfSound, angleDeg * 3.14159265358979323846 / 180, cp, cna);
        COMPARE_CLOSE(cp, stage.cp + towardCutout * (stage.cutoutCP - stage.cp));
        COMPARE_CLOSE(cna, stage.cna / divisor);
    }

    void eventTimes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("time");
        // Code 0 gives -1 whatever time is passed, while an unknown code such as 9 gives 0.
        QTest::newRow("none") << 0 << -1.0;
        QTest::newRow("the given time") << 1 << 4.5;
        QTest::newRow("free flight") << 2 << 0.25;
        QTest::newRow("maximum velocity") << 3 << 1.5;
        QTest::newRow("maximum acceleration") << 4 << 0.125;
        QTest::newRow("burnout") << 5 << 1.75;
        QTest::newRow("apogee") << 6 << 7.5;
        QTest::newRow("upper stage deployment") << 7 << 9.0;
        QTest::newRow("unknown") << 9 << 0.0;
    }

    void eventTimes()
    {
        QFETCH(int, code);
        QFETCH(double, time);
        CSimulation simulation;
        simulation.setTimeToFreeFlight(0.25);
        simulation.setTimeToMaxVelocity(1.5);
        simulation.setTimeToMaxAcceleration(0.125);
        simulation.setTimeToBurnout(1.75);
        simulation.setTimeToApogee(7.5);
        // The upper stage deployment is taken from block 2, the sustainer's.
        simulation.timeToDeployment()[2] = 9;
        // The 4.5 is passed with each code but counts with code 1 alone; the others return the
        // times set above, each of them different.
        QCOMPARE(simulation.eventTime(code, 4.5), time);
    }

    void theFirstDeployedEventIsBoundToItsDevice()
    {
        FlightFixture flight(2);
        CSimulation &simulation = *flight.simulation;
        CRocketPartList chutes;
        flight.rocket.collectPartsToList(flight.rocket.stage3Parts(), chutes, PartSelection::RecoveryDevices);
        QCOMPARE(chutes.size(), 1);
        // This event belongs to the sustainer because it carries the serial number of the chute in
        // the stage 3 parts.
        auto *sustainer = new CSimulationEvent;
        sustainer->setPartSerialNo(chutes.first()->serialNo());
        sustainer->markDeployed(8, 20, 150, 30);
        // Stands second in the list but deployed at 3 against the sustainer's 8, so taking the
        // first entry of the list would give the wrong answer.
        auto *booster = new CSimulationEvent;
        booster->setPartSerialNo(flightdesigns::mounts(flight.rocket, 1).first()->serialNo());
        booster->markDeployed(3, 25, 90, 10);
        // Has never been deployed and must be passed over in the search.
        auto *pending = new CSimulationEvent;
        simulation.setSimulationEvents({sustainer, booster, pending});
        // The events know their devices by serial number, so the rocket must be set before they
        // can be asked for their stage.
        simulation.setDesignRocket(&flight.rocket);

        QCOMPARE(simulation.firstDeployedEvent(false), booster);
        QCOMPARE(simulation.firstDeployedEvent(true), sustainer);
        QVERIFY(sustainer->isSustainerEvent());
        QCOMPARE(booster->stageIndex(), 1);

        // With its deployment cleared the sustainer's event no longer counts, and the booster's
        // must not be returned in its place.
        sustainer->clearDeployment();
        QCOMPARE(simulation.firstDeployedEvent(true), nullptr);
    }

    void resultsAreResetForASeries()
    {
        CSimulation simulation;
        // Each value is set to something other than its reset state, so that the checks below
        // cannot pass by chance.
        simulation.setFinalState(1);
        simulation.setHaveLanded(true);
        simulation.setMaxAltitude(300);
        simulation.setAltitudeAtApogee(299);
        simulation.setDirectionAtLanding(1.5, AngleUnit::Radian);
        simulation.setTimeToApogee(7);
        simulation.deploymentType()[2] = 4;
        simulation.stageEjectTime()[2] = 7.6;
        simulation.resetResults();
        QCOMPARE(simulation.finalState(), 5);
        QVERIFY(!simulation.haveLanded());
        QCOMPARE(simulation.maxAltitude(), 0.0);
        QCOMPARE(simulation.altitudeAtApogee(), 0.0);
        QCOMPARE(simulation.minLaunchGuideLen(LengthUnit::Millimeter), -1.0);
        // The landing direction and the time to apogee are not among the values reset; they keep
        // what they had.
        QCOMPARE(simulation.directionAtLanding(AngleUnit::Radian), 1.5);
        QCOMPARE(simulation.timeToApogee(), 7.0);
        // The values set above sit in block 2, but the reset has to reach each block.
        for (int block = 0; block < CSimulation::StageBlockCount; ++block) {
            QCOMPARE(simulation.deploymentType()[block], 32);
            QCOMPARE(simulation.stageEjectTime()[block], -1.0);
            QCOMPARE(simulation.stageSeparationTime()[block], 0.0);
            QCOMPARE(simulation.timeToDeployment()[block], 0.0);
        }
    }

    void aFinishedRunLeavesNoRunStateAndGivesReleasedPodsBack()
    {
        FlightFixture flight(2);
        // The mount plays the part of a released pod. The pointer stays good after the run because
        // the rocket still holds the part.
        CRocketPart *released = flightdesigns::mounts(flight.rocket, 2).first();
        flight.engine().flights = [released](CSimulation &simulation) {
            // Does what an engine does on releasing a pod: it notes the part in the block's
            // dropped items and marks it as removed. The run must undo the mark from that note.
            auto *item = new CSimulationDroppedItem;
            item->setItemType(CSimulationDroppedItem::PodRelease);
            item->setPartSerialNo(released->serialNo());
            simulation.stageBlock(2).droppedItems.append(item);
            released->setRemoved(true);
            // QVERIFY leaves only this callback when it fails; the failure is recorded and the run
            // itself goes on.
            QVERIFY(simulation.windModel());
            QVERIFY(!simulation.stageBlock(2).stageParts.isEmpty());
            // During the run the block refers to loadouts of the run's own, so that what is drawn
            // or changed in flight does not reach the saved ones.
            QVERIFY(simulation.stageBlock(2).engineSets != &simulation.stage3Engines());
        };
        QCOMPARE(flight.run(), 0);
        QVERIFY(!released->removed());
        QVERIFY(!flight.simulation->windModel());
        for (int block = 0; block < CSimulation::StageBlockCount; ++block) {
            const SimulationStage &stage = flight.block(block);
            QVERIFY(stage.droppedItems.isEmpty());
            QVERIFY(stage.stageParts.isEmpty());
            QVERIFY(stage.externalParts.isEmpty());
            QVERIFY(stage.events.isEmpty());
        }
        // Afterwards the blocks refer to the saved lists again. Block 4 shares the list of stage
        // 2, so more than one block can depend on the same loadouts.
        QCOMPARE(flight.block(2).engineSets, &flight.simulation->stage3Engines());
        QCOMPARE(flight.block(4).engineSets, &flight.simulation->stage2Engines());
        QVERIFY(flight.simulation->dropItems().isEmpty());
    }

    void randomLaunchConditions_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<double>("probability");
        QTest::addColumn<bool>("misfire");
        QTest::addColumn<int>("mask");
        QTest::newRow("never") << 0 << 0.0 << false << 0;
        QTest::newRow("always") << 0 << 1.0 << true << 3;
        // The preset outranks the probability: even at 1 no motor misfires.
        QTest::newRow("switched off by the preset") << 1 << 1.0 << false << 0;
    }

    void randomLaunchConditions()
    {
        QFETCH(int, preset);
        QFETCH(double, probability);
        QFETCH(bool, misfire);
        QFETCH(int, mask);
        FlightFixture flight(3);
        SimulationDefinition &definition = flight.simulation->definition();
        definition.launchUseRandomConditions = true;
        definition.launchEngineMisfirePreset = preset;
        definition.launchEngineMisfirePercent = probability;
        definition.launchVariableIgnitionDelay = true;
        definition.launchVariableIgnitionDelaySec = 0.5;
        // Both bits are set beforehand, so that the rows expecting 0 prove that the preparation
        // clears the state of an earlier run.
        flight.simulation->setCompStateMask(3);
        QCOMPARE(flight.prepare(), 0);
        QCOMPARE(flight.simulation->compStateMask(), mask);
        for (int block = 0; block <= 2; ++block) {
            const CEngineSet *flown = flight.block(block).motors().first();
            QCOMPARE(flown->misfires(), misfire);
            QVERIFY(flown->ignitionJitter() >= 0 && flown->ignitionJitter() <= 0.5);
            // The burnout is the drawn delay plus the burn time: a delay of 0.2 s and a burn of
            // 1.5 s would give 1.7 s. The fixed ignition delay of these loadouts is 0.
            COMPARE_CLOSE(flight.block(block).burnoutTime,
                          flown->ignitionJitter() + flown->engine().burnTime());
            // The draw goes into the flown copies; the saved loadouts must show no trace of it.
            const CEngineSet *saved = flight.simulation->stageEngineSets(block).first();
            QVERIFY(!saved->misfires());
            QCOMPARE(saved->ignitionJitter(), 0.0);
            QCOMPARE(saved->ignitionDelay(), 0.0);
        }
    }

    // A stage of two motors, each misfiring at even odds: the simulation says that some motor misfired
    // when either did, and that every motor did only when both did. The seeds give each case.
    void oneMisfireOfTwoMotorsIsNotEveryMotor()
    {
        FlightFixture flight(1);
        CBodyTube *extra = flightdesigns::addMount(flight.rocket, 2, 18);
        CEngineSet second(flightdesigns::loadout(flightdesigns::kSmall, 6));
        second.setMountSerialNo(extra->serialNo());
        flight.simulation->addEngineSet(2, second);
        SimulationDefinition &definition = flight.simulation->definition();
        definition.launchUseRandomConditions = true;
        definition.launchEngineMisfirePreset = 0;
        definition.launchEngineMisfirePercent = 0.5;
        // Restores the seed source even if a check ends the test early, as it would otherwise stay
        // fixed for later tests.
        const auto clockSeed = qScopeGuard([] { CSimulation::setRandomSeedSource({}); });
        QSet<int> seen;
        for (uint32_t seed = 1; seed <= 64; ++seed) {
            // The seed decides the draw, so a failing case can be repeated from the seed named in
            // the message.
            CSimulation::setRandomSeedSource([seed] { return seed; });
            QCOMPARE(flight.prepare(), 0);
            const CEngineSetList &flown = flight.block(2).motors();
            QCOMPARE(flown.size(), 2);
            const int misfires = int(flown[0]->misfires()) + int(flown[1]->misfires());
            // No misfire gives 0, one gives the bit for some motor alone, and two give both bits.
            const int expected = (misfires > 0 ? CSimulation::SomeMotorMisfires : 0)
                                 | (misfires == 2 ? CSimulation::EveryMotorMisfires : 0);
            QVERIFY2(flight.simulation->compStateMask() == expected,
                     qPrintable(QStringLiteral("seed %1: %2 of 2 motors misfired, the state says %3")
                                    .arg(seed).arg(misfires).arg(flight.simulation->compStateMask())));
            seen.insert(misfires);
        }
        // Proves that the 64 seeds did bring none, one and two misfires; otherwise a case could go
        // untested without notice.
        QCOMPARE(seen, (QSet<int>{0, 1, 2}));
    }

    // A stage of one motor beside a mount emptied as the set-up's Clear selected does, every motor
    // sure to misfire and to light late: the emptied mount draws neither, and the one motor that
    // misfired is every motor of the simulation.
    void anEmptiedMountDrawsNoMisfire()
    {
        FlightFixture flight(1);
        CBodyTube *extra = flightdesigns::addMount(flight.rocket, 2, 18);
        CEngineSet second(flightdesigns::loadout(flightdesigns::kSmall, 6));
        second.setMountSerialNo(extra->serialNo());
        // An empty manufacturer and code make the loadout empty while its mount number stays, so
        // it is still listed among the stage's motors below.
        second.setEngineManufacturer(QString());
        second.setEngineCode(QString());
        flight.simulation->addEngineSet(2, second);
        SimulationDefinition &definition = flight.simulation->definition();
        definition.launchUseRandomConditions = true;
        definition.launchEngineMisfirePreset = 0;
        definition.launchEngineMisfirePercent = 1;
        definition.launchVariableIgnitionDelay = true;
        definition.launchVariableIgnitionDelaySec = 0.5;
        QCOMPARE(flight.prepare(), 0);
        const CEngineSetList &flown = flight.block(2).motors();
        // The emptied loadout is still counted here, so the state must compare misfires with the
        // loaded motors and not with the size of this list: one of one, not one of two.
        QCOMPARE(flown.size(), 2);
        QVERIFY(flown[0]->misfires());
        QVERIFY(flown[1]->isEmpty());
        QVERIFY(!flown[1]->misfires());
        QCOMPARE(flown[1]->ignitionJitter(), 0.0);
        QCOMPARE(flight.simulation->compStateMask(),
                 int(CSimulation::SomeMotorMisfires | CSimulation::EveryMotorMisfires));
    }

    void aRunWithRandomConditionsLeavesTheSavedDesignAsItWas()
    {
        FlightFixture flight(2);
        COrvexDoc document;
        flightdesigns::build(document.rocket(), 2);
        // The simulation belongs to the document's rocket and not to the fixture's, because the
        // document is what gets saved and compared.
        CSimulation *simulation = createSimulationForRocket(document.rocket());
        document.addSimulation(simulation);
        SimulationDefinition &definition = simulation->definition();
        definition.launchUseRandomConditions = true;
        definition.launchEngineMisfirePercent = 1;
        definition.launchVariableIgnitionDelay = true;
        definition.launchVariableIgnitionDelaySec = 2;
        // Both runs draw from one seed, whatever the clock says between them.
        CSimulation::setRandomSeedSource([] { return 4711u; });
        const auto clockSeed = qScopeGuard([] { CSimulation::setRandomSeedSource({}); });
        const SimulationRunContext context{simulation, &document.rocket(), flight.motors.get()};
        bool misfired = false;
        // The misfire is read during the flight; after it the block refers to the saved loadouts,
        // which show none.
        FlightEngineDouble::of(*simulation)->flights = [&misfired](CSimulation &flown) {
            misfired = flown.stageBlock(-1).motors().first()->misfires();
        };
        QCOMPARE(simulation->run(context), 0);
        // Makes sure the random conditions were at work, without which two equal files would say
        // little.
        QVERIFY(misfired);
        QString error;
        const QString first = flight.folder.filePath("first.rkt");
        // The first file is written after one run and the second after two, both under the same
        // seed. A drawn delay added to the saved one would grow from run to run and make the files
        // differ.
        QCOMPARE(document.saveFile(first, error), 0);

        QCOMPARE(simulation->run(context), 0);
        const QString second = flight.folder.filePath("second.rkt");
        QCOMPARE(document.saveFile(second, error), 0);
        QCOMPARE(readBytes(second), readBytes(first));
        // The comparison of the files finds what changes between the runs; this check also finds a
        // delay that was written once and then stayed the same.
        QCOMPARE(simulation->stage3Engines().first()->ignitionDelay(), 0.0);
    }
};

ORVEX_TEST(TestSimulationRun)
#include "tst_SimulationRun.moc"
