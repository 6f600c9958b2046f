/*
 * Exercises SIM_DATA_File, which reads, writes and deletes files of flight samples, on files made
 * on the spot. A file is a 4-byte record count followed by 544-byte records whose slots are
 * computed from the record number, so records can be recognised by content. Two read routes are
 * compared: the whole file (readAll, allSamples) and a time window (readWindow, samplesBetween),
 * which differ in thinning, unit conversion and their answer for an empty file. ScriptedPrompts
 * collects the messages shown, and FixedUnits sets the display units that window reads convert to.
 */
#include "common/FixedUnits.h"
#include "common/SampleFileBytes.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "simulation/SIM_DATA_File.h"

#include <QDir>
#include <QTest>

#include <limits>

namespace {

// The same name gives the same path on each call, so writing a name again replaces the earlier
// file. The reread and growth tests depend on that.
QString scratchFile(const QString &name)
{
    return QDir(orvextest::scratchDir(QStringLiteral("sample-files"))).filePath(name);
}

// A named reader of a fresh file holding records 0..records-1 (times k * 0.5 s) under header count.
QString numberedFile(const QString &name, int32_t count, int records)
{
    const QString path = scratchFile(name);
    // The header count and the number of records may differ on purpose, as in a count of 0 over 5
    // records. A file that cannot be written ends the program, because the checks that follow
    // would mean nothing.
    if (!samplefile::writeNumberedFile(path, count, records))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Works back from content to record numbers, which shows which records a thinned read picked:
// 3001.25 gives 3. It needs slot 1 unconverted, which holds under any display units used here.
QList<int> recordNumbers(const SIM_DATA_File &file)
{
    // Slot 1 of record k holds k * 1000 + 1.25.
    QList<int> numbers;
    for (int i = 0; i < file.count(); ++i)
        numbers.append(int((file.records()[i].slot[1] - 1.25) / 1000.0));
    return numbers;
}

// Expected record numbers of an evenly thinned read: arithmetic(0, 2, 5) is 0, 2, 4, 6, 8.
QList<int> arithmetic(int first, int step, int count)
{
    QList<int> numbers;
    for (int k = 0; k < count; ++k)
        numbers.append(first + k * step);
    return numbers;
}

// Display units that convert no slot: every quantity shown in its stored unit.
SimulationDisplayUnits storedUnits()
{
    SimulationDisplayUnits units;
    units.length = units.altitude = LengthUnit::Meter;
    units.velocity = units.windSpeed = VelocityUnit::MeterPerSecond;
    units.acceleration = LengthUnit::Meter;
    units.mass = MassUnit::Kilogram;
    units.force = ForceUnit::Newton;
    return units;
}

// The factor tables truncate their decimals (3.2808399 ft per m): close within 1e-7 relative.
bool nearTruncated(double actual, double expected)
{
    // The tolerance is relative, so an expected value of 0 would demand an exact 0.
    return qAbs(actual - expected) <= 1e-7 * qAbs(expected);
}

// Builds the full text, since the tests compare whole messages. Both figures are bytes of the part
// being read: the 4-byte header if that is cut short, otherwise the records without the header.
QString shortReadMessage(const QString &path, qint64 expected, qint64 read)
{
    return QStringLiteral("Unable to read simulation data from file: %1.\n"
                          "%2 bytes were expected and only %3 were read.\n"
                          "The following error was encountered:The file ends before the records it counts.\n")
        .arg(path)
        .arg(expected)
        .arg(read);
}

} // namespace

class TestSIM_DATA_File : public QObject
{
    Q_OBJECT
private slots:
    void wholeFileReadThinsToTheMaximum_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("maxSamples");
        QTest::addColumn<QList<int>>("expected");
        // The step is the smallest whose integer quotient fits the maximum: 10 / 2 = 5 is too
        // many, 10 / 3 = 3 fits. Three records are then read, so record 9 is left out although it
        // lies on the step.
        QTest::newRow("10 records, at most 4") << 10 << 4 << QList<int>{0, 3, 6};
        QTest::newRow("10 records, at most 10") << 10 << 10 << arithmetic(0, 1, 10);
        QTest::newRow("10 records, at most 9") << 10 << 9 << arithmetic(0, 2, 5);
        QTest::newRow("10 records, at most 1") << 10 << 1 << QList<int>{0};
        QTest::newRow("5 records, at most 100") << 5 << 100 << arithmetic(0, 1, 5);
        QTest::newRow("at most 0") << 10 << 0 << QList<int>{};
        QTest::newRow("negative maximum") << 10 << -3 << QList<int>{};
        // The step stops at 100, so more records than the maximum come back.
        QTest::newRow("step limit") << 1000 << 3 << arithmetic(0, 100, 10);
    }

    void wholeFileReadThinsToTheMaximum()
    {
        QFETCH(int, records);
        QFETCH(int, maxSamples);
        QFETCH(QList<int>, expected);
        SIM_DATA_File file;
        file.setNames(numberedFile("thin.tmp", records, records), QString());
        // Starts at a value no read returns, so a count left unwritten would show.
        int count = -1;
        const SimulationSample *samples = file.allSamples(count, maxSamples, 0);
        // A maximum of 0 or less still gives a pointer, with a count of 0. A null pointer is the
        // answer for a file without samples.
        QVERIFY(samples);
        QCOMPARE(count, expected.size());
        QCOMPARE(recordNumbers(file), expected);
        for (int i = 0; i < count; ++i)
            QVERIFY(samplefile::sameBits(samples[i].slot, samplefile::numberedRecord(expected[i]).data()));
    }

    // Same rule as the whole-file read but with no ceiling on the step: for 1000 records and a
    // maximum of 3, 1000 / 250 = 4 is too many and 1000 / 251 = 3 fits, hence 0, 251, 502.
    void windowReadOfTheWholeFileThinsWithoutLimit_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("maxSamples");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("10 records, at most 4") << 10 << 4 << QList<int>{0, 3, 6};
        QTest::newRow("1000 records, at most 3") << 1000 << 3 << QList<int>{0, 251, 502};
        QTest::newRow("at most 0") << 10 << 0 << QList<int>{};
        QTest::newRow("one record") << 1 << 5 << QList<int>{0};
    }

    void windowReadOfTheWholeFileThinsWithoutLimit()
    {
        QFETCH(int, records);
        QFETCH(int, maxSamples);
        QFETCH(QList<int>, expected);
        // A window read converts to the display units, so they are set to the stored ones before
        // raw values are compared.
        const FixedUnits units(storedUnits());
        SIM_DATA_File file;
        file.setNames(numberedFile("window.tmp", records, records), QString());
        // An end of 1e12 s lies far beyond the last sample and so selects the whole file.
        QVERIFY(file.readWindow(0, 1e12, maxSamples));
        QCOMPARE(recordNumbers(file), expected);
    }

    void aQuarterMillionRecordsThinToTheirLimits()
    {
        const int records = 250000;
        const FixedUnits units(storedUnits());
        SIM_DATA_File file;
        file.setNames(numberedFile("long-flight.tmp", records, records), QString());

        int count = 0;
        // 1000 samples would need a step of 250, but this route stops at 100 and returns 250000 /
        // 100 = 2500, more than was asked for. The caller must go by count, not by its own
        // maximum.
        QVERIFY(file.allSamples(count, 1000, 0));
        QCOMPARE(file.step(), 100);
        QCOMPARE(count, 2500);
        QCOMPARE(recordNumbers(file), arithmetic(0, 100, 2500));

        // The window read replaces the samples held from the call above instead of reusing them,
        // and reaches the full step of 250.
        QVERIFY(file.samplesBetween(0, 1e12, 1000, 0));
        QCOMPARE(file.step(), 250);
        QCOMPARE(file.count(), 1000);
        QCOMPARE(recordNumbers(file), arithmetic(0, 250, 1000));
    }

    void windowReadsTheRecordsBetweenTwoTimes()
    {
        // Times 0, 0.5, 1.0, ...: 2 s is record 4, 4 s record 8.
        SIM_DATA_File file;
        file.setNames(numberedFile("between.tmp", 20, 20), QString());
        const FixedUnits units(storedUnits());
        // Both ends belong to the window: records 4 to 8 are five samples.
        QVERIFY(file.samplesBetween(2.0, 4.0, 100, 0));
        QCOMPARE(recordNumbers(file), arithmetic(4, 1, 5));
        QCOMPARE(file.windowFirst(), 4);
        QCOMPARE(file.windowLast(), 8);

        // A start at or after the end gives the whole file.
        QVERIFY(file.readWindow(4.0, 2.0, 100));
        QCOMPARE(recordNumbers(file), arithmetic(0, 1, 20));
    }

    void windowReadConvertsOnceAndKeepsAWindowAlreadyHeld()
    {
        SIM_DATA_File file;
        file.setNames(numberedFile("converted.tmp", 20, 20), QString());
        SimulationDisplayUnits feet = storedUnits();
        feet.altitude = LengthUnit::Foot;
        const FixedUnits units(feet);
        // Slot 3 (altitude above sea level, m) of record 4: 4003.25 m = 4003.25 / 0.3048 ft.
        const double feetOfRecord4 = 4003.25 / 0.3048;
        QVERIFY(file.readWindow(2.0, 4.0, 100));
        const double converted = file.records()[0].slot[3];
        QVERIFY(nearTruncated(converted, feetOfRecord4));
        // False here means that nothing was read because the window is already held, not that the
        // read failed. A second conversion would multiply the altitude by 3.28 again, which the
        // comparison with the first value would reveal.
        QVERIFY(!file.readWindow(2.0, 4.0, 100));
        QCOMPARE(file.count(), 5);
        QCOMPARE(file.records()[0].slot[3], converted);
        // Slot 1 (longitude) is not a converted quantity.
        QCOMPARE(file.records()[0].slot[1], 4001.25);
    }

    void wholeFileReadConvertsOnlyWhenAsked()
    {
        SimulationDisplayUnits feet = storedUnits();
        feet.altitude = LengthUnit::Foot;
        const FixedUnits units(feet);
        SIM_DATA_File file;
        file.setNames(numberedFile("convert-flag.tmp", 3, 3), QString());
        int count = 0;
        // Flags of 0 leave the values as stored, even with feet as the display unit.
        QCOMPARE(file.allSamples(count, 10, 0)[2].slot[3], 2003.25);
        // ReleaseFirst is needed along with ConvertUnits: without it the buffer from the call
        // above would be kept, with its altitudes in metres.
        QVERIFY(nearTruncated(
            file.allSamples(count, 10, SIM_DATA_File::ReleaseFirst | SIM_DATA_File::ConvertUnits)[2].slot[3],
            2003.25 / 0.3048));
    }

    void indexOfTimeFindsTheRecord_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<QList<int>>("accepted");
        // Ten records at 0, 0.5, ..., 4.5 s.
        QTest::newRow("negative") << -1.0 << QList<int>{0};
        QTest::newRow("first") << 0.0 << QList<int>{0};
        QTest::newRow("exact") << 3.0 << QList<int>{6};
        QTest::newRow("last") << 4.5 << QList<int>{9};
        // With a time index either neighbour is accepted for a time between two samples, so
        // callers must not count on rounding in one direction.
        QTest::newRow("between 3 and 3.5") << 3.2 << QList<int>{6, 7};
        QTest::newRow("between 0.5 and 1") << 0.7 << QList<int>{1, 2};
        QTest::newRow("beyond the end") << 100.0 << QList<int>{9};
    }

    void indexOfTimeFindsTheRecord()
    {
        QFETCH(double, time);
        QFETCH(QList<int>, accepted);
        const FixedUnits units(storedUnits());
        SIM_DATA_File file;
        file.setNames(numberedFile("index.tmp", 10, 10), QString());
        QVERIFY(file.readWindow(0, 1e12, 100)); // builds the time index
        const int index = file.indexOfTime(time);
        QVERIFY2(accepted.contains(index), qPrintable(QString::number(index)));
    }

    // After readAll() alone there is no time index, and the lookup goes through the samples held.
    // It then gives the first record at or after the time: 1.2 s yields record 3 at 1.5 s. Times
    // outside the flight yield the first or last record.
    void indexOfTimeWithoutATimeIndexSearchesTheBuffer_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("expected");
        QTest::newRow("negative") << -2.0 << 0;
        QTest::newRow("exact") << 1.5 << 3;
        QTest::newRow("between") << 1.2 << 3;
        QTest::newRow("beyond") << 9.0 << 9;
    }

    void indexOfTimeWithoutATimeIndexSearchesTheBuffer()
    {
        QFETCH(double, time);
        QFETCH(int, expected);
        SIM_DATA_File file;
        QCOMPARE(file.indexOfTime(time), 0); // nothing read
        file.setNames(numberedFile("buffer-index.tmp", 10, 10), QString());
        QVERIFY(file.readAll(0, 100));
        QCOMPARE(file.indexOfTime(time), expected);
    }

    void aFileOfAnInterruptedFlightReadsAsEmpty()
    {
        ScriptedPrompts prompts;
        SIM_DATA_File file;
        // Five records lie behind a header count of 0; the count decides, and the records are
        // ignored without a message.
        file.setNames(numberedFile("interrupted.tmp", 0, 5), QString());
        int count = -1;
        // The two routes answer differently for an empty file: the whole-file read returns null,
        // the window read reports success with no records.
        QVERIFY(!file.allSamples(count, 100, 0));
        QCOMPARE(count, 0);
        QVERIFY(file.readWindow(0, 1e12, 100));
        QCOMPARE(file.count(), 0);
        QVERIFY(prompts.calls().isEmpty());
    }

    void aNegativeCountReadsAsEmpty()
    {
        ScriptedPrompts prompts;
        SIM_DATA_File file;
        // A count below zero is handled like 0, again without a message, although two records
        // follow it.
        file.setNames(numberedFile("negative.tmp", -7, 2), QString());
        QVERIFY(!file.readAll(0, 100));
        QVERIFY(file.readWindow(0, 1e12, 100));
        QCOMPARE(file.count(), 0);
        QVERIFY(prompts.calls().isEmpty());
    }

    void aBrokenFileGivesAnErrorAndOnlyWholeRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // -1 stands for a header that could not be read, as opposed to 0 for a readable header
        // with no whole record behind it. The window read fails on the first and succeeds on the
        // second.
        QTest::addColumn<int>("records");
        QTest::addColumn<qint64>("expectedBytes");
        QTest::addColumn<qint64>("readBytes");
        std::vector<samplefile::Record> six;
        for (int k = 0; k < 6; ++k)
            six.push_back(samplefile::numberedRecord(k));
        // 272 bytes are half a record. They count in the bytes reported, 6 * 544 + 272 = 3536 of
        // 5440, but must not appear as a seventh sample.
        const QByteArray sixAndAHalf = samplefile::fileBytes(10, six) + QByteArray(272, '\x7f');
        QTest::newRow("empty") << QByteArray() << -1 << qint64(4) << qint64(0);
        // The length is given explicitly because the second byte is zero and would otherwise end
        // the string.
        QTest::newRow("half a header") << QByteArray("\x05\x00", 2) << -1 << qint64(4) << qint64(2);
        QTest::newRow("truncated") << sixAndAHalf << 6 << qint64(10 * 544) << qint64(6 * 544 + 272);
        // The expected size is 2147483647 * 544 = 1168231103968 bytes, so it has to be worked out
        // in 64 bits. The read must return the three records present rather than fail on reserving
        // room for the announced number.
        QTest::newRow("count beyond every allocation")
            << samplefile::fileBytes(std::numeric_limits<int32_t>::max(), {six[0], six[1], six[2]}) << 3
            << qint64(std::numeric_limits<int32_t>::max()) * 544 << qint64(3 * 544);
        QTest::newRow("count without records") << samplefile::fileBytes(3, {}) << 0 << qint64(3 * 544) << qint64(0);
    }

    void aBrokenFileGivesAnErrorAndOnlyWholeRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, records);
        QFETCH(qint64, expectedBytes);
        QFETCH(qint64, readBytes);
        const QString path = scratchFile("broken.tmp");
        QVERIFY(samplefile::writeBytes(path, bytes));
        const FixedUnits units(storedUnits());
        const QString expectedMessage = shortReadMessage(path, expectedBytes, readBytes);

        // Each route gets a new reader and a new record of prompts, so each has to show the
        // message exactly once.
        for (const bool window : {false, true}) {
            ScriptedPrompts prompts;
            SIM_DATA_File file;
            file.setNames(path, QString());
            const bool read = window ? file.readWindow(0, 1e12, 100) : file.readAll(0, 100);
            QCOMPARE(prompts.texts("message"), QStringList{expectedMessage});
            QCOMPARE(prompts.titles(), QStringList{"Orvex simulation"});
            // Whole records are delivered even though an error was shown. Without one, the
            // whole-file read fails, while the window read still succeeds if the header was
            // readable.
            if (records > 0 || (window && records == 0)) {
                QVERIFY(read);
                QCOMPARE(file.count(), records);
                QCOMPARE(recordNumbers(file), arithmetic(0, 1, records));
            } else {
                QVERIFY(!read);
                QCOMPARE(file.count(), 0);
            }
            // A short file keeps its name, unlike one that cannot be opened.
            QVERIFY(file.isNamed());
        }
    }

    void aFileThatCannotBeOpenedIsReportedOnce()
    {
        ScriptedPrompts prompts;
        const QString path = scratchFile("never-written.tmp");
        SIM_DATA_File file;
        file.setNames(path, scratchFile("never-written.csv"));
        int count = -1;
        QVERIFY(!file.allSamples(count, 100, 0));
        QCOMPARE(count, 0);
        QCOMPARE(prompts.texts("message"), QStringList{"Cannot open simulation data file: " + path
                                                       + "\nReason for failure: No such file or directory "});
        // The failed open forgets both names. That is why the window read below returns null
        // without a second message, and the number of prompts stays at 1.
        QVERIFY(!file.isNamed());
        QVERIFY(file.fileName().isEmpty());
        QVERIFY(!file.samplesBetween(0, 1e12, 100, 0));
        QCOMPARE(prompts.calls().size(), 1);
    }

    // Without a name each read gives null or false and shows nothing, as no file was expected yet.
    void anUnnamedFileReadsNothing()
    {
        ScriptedPrompts prompts;
        SIM_DATA_File file;
        int count = -1;
        QVERIFY(!file.allSamples(count, 100, 1));
        QVERIFY(!file.readWindow(0, 1, 100));
        QVERIFY(!file.readAll(0, 100));
        QVERIFY(prompts.calls().isEmpty());
    }

    void releasingFirstReadsTheFileAgain()
    {
        const QString path = numberedFile("reread.tmp", 3, 3);
        SIM_DATA_File file;
        file.setNames(path, QString());
        int count = 0;
        QVERIFY(file.allSamples(count, 100, 0));
        QCOMPARE(count, 3);
        // Replaces the file on disk under the same path while the reader still holds its three
        // samples.
        numberedFile("reread.tmp", 5, 5);
        file.allSamples(count, 100, 0);
        QCOMPARE(count, 3); // the buffer is kept
        file.allSamples(count, 100, SIM_DATA_File::ReleaseFirst);
        QCOMPARE(count, 5);
    }

    void aFileThatGrewIsIndexedAgain()
    {
        const FixedUnits units(storedUnits());
        SIM_DATA_File file;
        file.setNames(numberedFile("grown.tmp", 3, 3), QString());
        QVERIFY(file.readWindow(0, 1e12, 100));
        numberedFile("grown.tmp", 8, 8);
        // The whole-file read notices the new count of 8. The window read after it must then
        // rebuild the time index made for three records, or the later samples could not be found.
        QVERIFY(file.readAll(0, 100));
        QCOMPARE(file.totalCount(), 8);
        QVERIFY(file.readWindow(0, 1e12, 100));
        QCOMPARE(recordNumbers(file), arithmetic(0, 1, 8));
        // 3.5 s is record 7; the index of the former file ended at record 2.
        QCOMPARE(file.indexOfTime(3.5), 7);
    }

    // Three files may go: the data file, the .csv with the same base name, and the text file given
    // as second name. The rows settle when the .csv counts as a sibling, which takes a dot inside
    // the file name, after its first character.
    void closeRemoveDeletesTheFileItsSiblingAndItsTextTwin_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("tmp file") << "remove" << "SIM_NOMINAL_x.tmp"
                                  << QStringList{"SIM_NOMINAL_x.tmp", "SIM_NOMINAL_x.csv", "Rocket_NOMINAL_x.csv"}
                                  << QStringList{"SIM_NOMINAL_y.csv"};
        QTest::newRow("no dot") << "remove" << "SIMFILE"
                                << QStringList{"SIMFILE", "Rocket_NOMINAL_x.csv"} << QStringList{"SIMFILE.csv"};
        // Cutting the whole path at its last dot would turn remove.d/SIMFILE into remove.csv, so a
        // file of that name is placed one folder up and must survive.
        QTest::newRow("dot in the folder only") << "remove.d" << "SIMFILE"
                                                << QStringList{"SIMFILE", "Rocket_NOMINAL_x.csv"}
                                                << QStringList{"../remove.csv"};
        QTest::newRow("dot first") << "remove" << ".tmp" << QStringList{".tmp", "Rocket_NOMINAL_x.csv"}
                                   << QStringList{".csv"};
    }

    void closeRemoveDeletesTheFileItsSiblingAndItsTextTwin()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, kept);
        const QDir dir(orvextest::scratchDir(folder));
        // Files to be kept are created as well; otherwise their survival could not be checked.
        for (const QString &file : deleted + kept)
            QVERIFY(samplefile::writeNumberedFile(dir.filePath(file), 1, 1));
        SIM_DATA_File file;
        file.setNames(dir.filePath(name), dir.filePath("Rocket_NOMINAL_x.csv"));
        file.setFlightDataComplete(true);
        QVERIFY(file.readAll(0, 10));

        // With false the samples are released, but the file and its name stay, so it could be read
        // again.
        file.closeRemove(false);
        QVERIFY(!file.records());
        QVERIFY(file.isNamed());
        QVERIFY(QFile::exists(dir.filePath(name)));

        file.closeRemove(true);
        for (const QString &gone : deleted)
            QVERIFY2(!QFile::exists(dir.filePath(gone)), qPrintable(gone));
        for (const QString &stays : kept) {
            QVERIFY2(QFile::exists(dir.filePath(stays)), qPrintable(stays));
            // Rows share folders, so the survivors are cleared away and the next row starts
            // without them.
            QFile::remove(dir.filePath(stays));
        }
        QVERIFY(!file.isNamed());
        QVERIFY(!file.flightDataComplete());
        // The path can still be asked for after deletion although isNamed() is false. A failed
        // open differs: it empties fileName() too.
        QCOMPARE(file.fileName(), dir.filePath(name));
        QVERIFY(!file.readAll(0, 10));
    }

    void openForWriteCreatesAnEmptyFile()
    {
        SIM_DATA_File file;
        // Starts from a file with four records, so the final size of 4 bytes shows that opening
        // for writing dropped the old content and left the header alone.
        const QString path = numberedFile("created.tmp", 4, 4);
        file.setNames(path, QString());
        QString error;
        QVERIFY(file.openForWrite(error));
        // The count goes in between opening and closing.
        QVERIFY(file.writeCount(0));
        QVERIFY(file.closeWrite(error));
        QVERIFY(error.isEmpty());
        const samplefile::Contents contents = samplefile::readFile(path);
        QVERIFY(contents.readable);
        QCOMPARE(contents.count, 0);
        QCOMPARE(QFileInfo(path).size(), 4);
    }

    void openForWriteFailureForgetsTheNames()
    {
        SIM_DATA_File file;
        // The folder does not exist, so the open fails. The reason comes back through error, and
        // the reader ends without a name, as after a failed read.
        const QString path = scratchFile("no-such-folder/created.tmp");
        file.setNames(path, QString());
        QString error;
        QVERIFY(!file.openForWrite(error));
        QCOMPARE(error,
                 "Cannot open simulation data file: " + path + "\nReason for failure: No such file or directory ");
        QVERIFY(!file.isNamed());
        QVERIFY(file.fileName().isEmpty());
    }

    void thinningStepIsTheSmallestThatKeepsTheMaximum_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("maxSamples");
        QTest::addColumn<int>("maxStep");
        QTest::addColumn<int>("step");
        QTest::newRow("fits") << 10 << 10 << 100 << 1;
        QTest::newRow("10 by 4") << 10 << 4 << 100 << 3;
        QTest::newRow("capped") << 250000 << 1000 << 100 << 100;
        QTest::newRow("uncapped") << 250000 << 1000 << std::numeric_limits<int>::max() << 250;
        // 2147483647 / 1073741823 is still 2, so the next step, 1073741824, is the smallest that
        // leaves one record. The row checks the rule at the edge of the int range.
        QTest::newRow("one") << std::numeric_limits<int>::max() << 1 << std::numeric_limits<int>::max()
                             << 1073741824;
        // A maximum of 0 cannot be met by thinning and must not lead to a division by zero; the
        // step is then 1.
        QTest::newRow("none") << 10 << 0 << 100 << 1;
    }

    void thinningStepIsTheSmallestThatKeepsTheMaximum()
    {
        QFETCH(int, records);
        QFETCH(int, maxSamples);
        QFETCH(int, maxStep);
        QFETCH(int, step);
        QCOMPARE(sampleThinningStep(records, maxSamples, maxStep), step);
        // Independently: the loop of unit steps the rule describes, where it is short enough to run.
        if (maxSamples >= 1 && records / maxSamples <= 1000) {
            int expected = 1;
            while (records / expected > maxSamples && expected < maxStep)
                ++expected;
            // The loop counts up from 1: for 10 records and a maximum of 4 it tries 10, 5, 3 and
            // stops at step 3. The condition above leaves out the row with a maximum of 0, which
            // would divide by zero, and the one that would need a billion turns.
            QCOMPARE(step, expected);
        }
    }
};

ORVEX_TEST(TestSIM_DATA_File)
#include "tst_SIM_DATA_File.moc"
