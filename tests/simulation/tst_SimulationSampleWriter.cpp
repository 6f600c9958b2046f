/*
 * Checks that simulation records written to a binary sample file come back bit for bit, and that
 * the four-byte count at its head stays right through closing, continuing and failed writes. The
 * tests make records with a repeatable generator, push them through the writer, then read the file
 * with a helper that knows the layout; one test also uses the program's own reader. Calling the
 * generator again with the same index gives the expected record, so no reference data is stored.
 * The count on disk stays zero from opening until close or an explicit count write, so a final
 * count can be read only after one of those.
 */
#include "common/FileSizeLimit.h"
#include "common/SampleFileBytes.h"
#include "common/TestMain.h"
#include "simulation/SIM_DATA_File.h"
#include "simulation/SimulationSampleWriter.h"

#include <QDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

QString scratchFile(const QString &name)
{
    return QDir(orvextest::scratchDir(QStringLiteral("sample-writer"))).filePath(name);
}

// Record k with values of every kind a flight can produce, signs, zeros, extremes and NaN among them.
SimulationSample varied(int k)
{
    SimulationSample sample;
    // Slot 0 rises by 0.001 per record. The other slots start as thirds, which have no exact
    // binary form, with the sign alternating by slot and the exponent spread from -100 to 99. For
    // k = 0, slot 1 is -1/3 times 2 to the power -93.
    sample.slot[0] = k * 0.001;
    for (int j = 1; j < SimulationSample::SlotCount; ++j)
        sample.slot[j] = std::ldexp((k + 1) * (j % 2 ? -1.0 : 1.0) / 3.0, (j * 7 + k) % 200 - 100);
    // The special values must be set after the loop, which would otherwise overwrite them.
    // Negative zero equals zero and NaN differs from itself under ==, so records from here have to
    // be compared by their bits.
    sample.slot[5] = -0.0;
    sample.slot[6] = std::numeric_limits<double>::denorm_min();
    sample.slot[7] = std::numeric_limits<double>::quiet_NaN();
    sample.slot[8] = -std::numeric_limits<double>::infinity();
    sample.slot[9] = std::numeric_limits<double>::max();
    return sample;
}

} // namespace

class TestSimulationSampleWriter : public QObject
{
    Q_OBJECT
private slots:
    void writtenRecordsReadBackExactly_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("buffered");
        QTest::newRow("none") << 0 << 64;
        QTest::newRow("less than the buffer") << 5 << 64;
        // 150 records through a buffer of 64 means two full buffers written during the appends and
        // 22 records left for close.
        QTest::newRow("across buffer boundaries") << 150 << 64;
        QTest::newRow("unbuffered") << 7 << 1;
    }

    void writtenRecordsReadBackExactly()
    {
        QFETCH(int, records);
        QFETCH(int, buffered);
        const QString path = scratchFile("written.tmp");
        SimulationSampleWriter writer(buffered);
        QVERIFY(writer.create(path));
        for (int k = 0; k < records; ++k)
            QVERIFY(writer.append(varied(k)));
        // The count includes records still in the buffer: with 5 records and room for 64, it is 5
        // before close has written them.
        QCOMPARE(writer.count(), records);
        QVERIFY(writer.close());
        QVERIFY(writer.errorString().isEmpty());

        // Read from the layout alone: the count, then 68 little-endian doubles per record.
        const samplefile::Contents contents = samplefile::readFile(path);
        QVERIFY(contents.readable);
        QCOMPARE(contents.count, records);
        // All rows reuse one path, so the size also shows that create discards old content. The
        // last row expects 4 + 7 * 544 = 3812 bytes where the row before it left 81604.
        QCOMPARE(QFileInfo(path).size(), 4 + qint64(records) * 544);
        for (int k = 0; k < records; ++k)
            QVERIFY2(samplefile::sameBits(contents.records[size_t(k)].data(), varied(k).slot),
                     qPrintable(QString::number(k)));

        // And through the program's reader, which must agree record by record.
        SIM_DATA_File file;
        file.setNames(path, QString());
        // Starts at a value no row expects, so a reader that leaves the count untouched fails even
        // in the row with no records.
        int count = -1;
        const SimulationSample *samples = file.allSamples(count, records, 0);
        QCOMPARE(count, records);
        for (int k = 0; k < records; ++k)
            QVERIFY(samplefile::sameBits(samples[k].slot, contents.records[size_t(k)].data()));
    }

    void theCountReadsZeroWhileTheFileIsOpen()
    {
        const QString path = scratchFile("open.tmp");
        SimulationSampleWriter writer(4);
        QVERIFY(writer.create(path));
        for (int k = 0; k < 10; ++k)
            writer.append(varied(k));
        // With room for four records, some of the ten are still buffered here. The flush brings
        // the file to its full 5444 bytes while the header stays zero, so a flight cut short
        // leaves a file whose count claims nothing.
        QVERIFY(writer.flush());
        QCOMPARE(samplefile::readFile(path).count, 0);
        QCOMPARE(QFileInfo(path).size(), 4 + 10 * 544);
        QVERIFY(writer.close());
        QCOMPARE(samplefile::readFile(path).count, 10);
    }

    void aContinuedFileKeepsItsRecordsAndAppends()
    {
        const QString path = scratchFile("continued.tmp");
        SimulationSampleWriter writer;
        QVERIFY(writer.create(path));
        for (int k = 0; k < 5; ++k)
            writer.append(varied(k));
        QVERIFY(writer.close());

        // The same writer object is reused after close. Continuing takes over the stored count in
        // memory but sets the one on disk back to zero until the next close.
        QVERIFY(writer.openToContinue(path));
        QCOMPARE(writer.count(), 5);
        QCOMPARE(samplefile::readFile(path).count, 0);
        for (int k = 5; k < 8; ++k)
            writer.append(varied(k));
        QVERIFY(writer.close());

        const samplefile::Contents contents = samplefile::readFile(path);
        QVERIFY(contents.readable);
        QCOMPARE(contents.count, 8);
        for (int k = 0; k < 8; ++k)
            QVERIFY(samplefile::sameBits(contents.records[size_t(k)].data(), varied(k).slot));
    }

    void aContinuedFileStartsAfterItsLastCountedWholeRecord_data()
    {
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("present");
        // The number kept is the smaller of the header count and the whole records present, with a
        // negative header taken as zero: 9 and 3 keep 3, 2 and 5 keep 2.
        QTest::addColumn<int>("kept");
        QTest::newRow("interrupted flight") << 0 << 4 << 0;
        QTest::newRow("negative count") << -3 << 2 << 0;
        QTest::newRow("count beyond the records") << 9 << 3 << 3;
        QTest::newRow("records beyond the count") << 2 << 5 << 2;
    }

    void aContinuedFileStartsAfterItsLastCountedWholeRecord()
    {
        QFETCH(int, header);
        QFETCH(int, present);
        QFETCH(int, kept);
        const QString path = scratchFile("continued-broken.tmp");
        QVERIFY(samplefile::writeNumberedFile(path, header, present));
        {
            // The inner block closes this handle, which puts the extra bytes on disk before the
            // writer opens the file. 100 bytes are less than one 544-byte record, so they must not
            // add to the whole records.
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(100, '\x55')); // a torn last record
        }
        SimulationSampleWriter writer;
        QVERIFY(writer.openToContinue(path));
        QCOMPARE(writer.count(), kept);
        QVERIFY(writer.append(varied(0)));
        QVERIFY(writer.close());

        const samplefile::Contents contents = samplefile::readFile(path);
        QCOMPARE(contents.count, kept + 1);
        // Proves that the leftover tail is gone, not just uncounted. For a header of 2 with 5
        // records present, the file shrinks from 2824 bytes to 4 + 3 * 544 = 1636.
        QCOMPARE(QFileInfo(path).size(), 4 + qint64(kept + 1) * 544);
        for (int k = 0; k < kept; ++k)
            QVERIFY(samplefile::sameBits(contents.records[size_t(k)].data(), samplefile::numberedRecord(k).data()));
        QVERIFY(samplefile::sameBits(contents.records[size_t(kept)].data(), varied(0).slot));
    }

    void continuingAMissingFileCreatesIt()
    {
        const QString path = scratchFile("fresh.tmp");
        // A file left by an earlier run would be continued instead of created.
        QFile::remove(path);
        SimulationSampleWriter writer;
        QVERIFY(writer.openToContinue(path));
        QCOMPARE(writer.count(), 0);
        QVERIFY(writer.close());
        QCOMPARE(QFileInfo(path).size(), 4);
        QCOMPARE(samplefile::readFile(path).count, 0);
    }

    void aFileThatCannotBeOpenedIsReported()
    {
        const QString path = scratchFile("missing-folder/out.tmp");
        SimulationSampleWriter writer;
        QVERIFY(!writer.create(path));
        QVERIFY(writer.failed());
        // The text is compared whole, including the blank at its end. After a failed create, the
        // writer also refuses appends and returns false from close.
        QCOMPARE(writer.errorString(),
                 "Cannot open simulation data file: " + path + "\nReason for failure: No such file or directory ");
        QVERIFY(!writer.append(varied(0)));
        QVERIFY(!writer.close());
    }

    void aWriteFailureIsReportedNotIgnored()
    {
        const QString path = scratchFile("full-disk.tmp");
        SimulationSampleWriter writer(8);
        QVERIFY(writer.create(path));
        bool appended = true;
        int accepted = 0;
        {
            // Room for the count and ten and a half records: the second flush of eight fails.
            const FileSizeLimit limit(4 + 10 * 544 + 272);
            QVERIFY(limit.active());
            for (int k = 0; k < 40 && appended; ++k) {
                appended = writer.append(varied(k));
                accepted += appended;
            }
        }
        QVERIFY(!appended);
        // A full buffer is written by the append that finds no room. The ninth append writes the
        // first eight records, and the seventeenth fails on the second eight, so sixteen were
        // accepted although fewer reached the disk.
        QCOMPARE(accepted, 16);
        QVERIFY(!writer.close());
        QVERIFY(writer.failed());
        QVERIFY2(writer.errorString().startsWith("Cannot write simulation data file: " + path
                                                 + "\nReason for failure: "),
                 qPrintable(writer.errorString()));
        // The count covers the records that reached the file whole.
        const samplefile::Contents contents = samplefile::readFile(path);
        QVERIFY(contents.readable);
        // Ten whole records end at byte 5444. The 272 bytes after them are half of the eleventh,
        // which must not be counted.
        QCOMPARE(contents.count, 10);
        for (int k = 0; k < 10; ++k)
            QVERIFY(samplefile::sameBits(contents.records[size_t(k)].data(), varied(k).slot));
    }

    void writeCountWritesTheCountAtOnce()
    {
        const QString path = scratchFile("counted.tmp");
        SimulationSampleWriter writer;
        QVERIFY(writer.create(path));
        for (int k = 0; k < 3; ++k)
            writer.append(varied(k));
        QVERIFY(writer.writeCount(3));
        QCOMPARE(samplefile::readFile(path).count, 3);
        // Writing the count touches the start of the file, so the next record must still land
        // behind the third one and not over the header.
        writer.append(varied(3));
        QVERIFY(writer.close());
        const samplefile::Contents contents = samplefile::readFile(path);
        QCOMPARE(contents.count, 4);
        QVERIFY(samplefile::sameBits(contents.records[3].data(), varied(3).slot));
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included here,
// after the class definition.
ORVEX_TEST(TestSimulationSampleWriter)
#include "tst_SimulationSampleWriter.moc"
