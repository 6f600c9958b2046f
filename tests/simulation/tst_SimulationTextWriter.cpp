/*
 * Checks the conversion of simulation samples to lines of text and the files built from those
 * lines. Single lines are compared with what printf produces in the C locale, and whole files with
 * a header followed by the expected lines. Opening an existing file continues it, so tests that
 * need a fresh start delete the file first or use create. Write errors are provoked with a file
 * size limit and must show up in the return values and the error text.
 */
#include "common/FileSizeLimit.h"
#include "common/TestMain.h"
#include "simulation/SimulationTextWriter.h"
#include "simulation/SimulationVariables.h"

#include <QDir>
#include <QTest>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

QString scratchTextFile(const QString &name)
{
    return QDir(orvextest::scratchDir(QStringLiteral("text-writer"))).filePath(name);
}

// Fills all slots with one value, then overwrites slot 32, which holds the state mask and is
// printed as tags rather than as a number.
SimulationSample filled(double value, double stateMask)
{
    SimulationSample sample;
    for (double &slot : sample.slot)
        slot = value;
    sample.slot[32] = stateMask;
    return sample;
}

// The line as printf writes it in the C locale, slot by slot.
QByteArray printfLine(const SimulationSample &sample, const QByteArray &tags)
{
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // The string returned by setlocale may be overwritten by the next call, so it is copied before
    // the locale changes. Without the copy the old locale could not be restored reliably.
    const QByteArray saved(previous ? previous : "C");
    std::setlocale(LC_NUMERIC, "C");
    QByteArray line;
    // The longest field is -DBL_MAX: a sign, 309 digits, a point, 15 decimals and a comma make 327
    // characters, so 512 is enough.
    std::vector<char> field(512);
    for (int i = 0; i < 44; ++i) {
        if (i == 32) {
            // The comma is written even when there are no tags, which keeps the later columns in
            // place.
            line += tags + ',';
            continue;
        }
        // The width of 15 matters only for inf and nan, which are padded with blanks on the right;
        // a finite number with 15 decimals has at least 17 characters. The comma also follows the
        // last field, so data lines end in a comma while the header does not.
        std::snprintf(field.data(), field.size(), "%-15.15f,", sample.slot[i]);
        line += field.data();
    }
    std::setlocale(LC_NUMERIC, saved.constData());
    return line + '\n';
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives empty text, which then fails the comparison with the
    // expected header.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char kLongHeader[] =
    "Time,Longitude,Latitude,Alt ASL,Distance,Direction,Alt AGL,Body azimuth,Body elevation,Roll angle,"
    "Absolute velocity,Relative velocity,Air velocity,Yaw rate,Pitch rate,Roll rate,Gamma,Heading,Mach,AOA,Cd,Cn,"
    "Cp,CG,Stability margin,Q,Drag,Normal,Mass,Mdot,Total thrust,Propellant mass,State mask,x Acceleration,"
    "y Acceleration,z Acceleration,x Position,y Position,z Position,Wind direction,Wind speed,Cross wind x,"
    "Cross wind y,Cross wind z\n";

} // namespace

class TestSimulationTextWriter : public QObject
{
    Q_OBJECT
private slots:
    void fieldsAreFifteenDecimalsWithAPoint_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("one and a half") << 1.5 << QByteArray("1.500000000000000,");
        QTest::newRow("negative") << -0.25 << QByteArray("-0.250000000000000,");
        QTest::newRow("zero") << 0.0 << QByteArray("0.000000000000000,");
        QTest::newRow("rounded") << 2.0 / 3.0 << QByteArray("0.666666666666667,");
        // The digits after .789 belong to the nearest double, so the writer must print the exact
        // binary value and not a shortened one.
        QTest::newRow("large") << 123456.789 << QByteArray("123456.789000000004307,");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QByteArray("inf            ,");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("nan            ,");
    }

    void fieldsAreFifteenDecimalsWithAPoint()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, field);
        const QByteArray line = SimulationTextWriter::formatLine(filled(value, 0));
        QVERIFY(line.startsWith(field + field));
        // 43 and not 44, because slot 32 has a zero mask and leaves only its comma.
        QCOMPARE(line.count(field), 43);
    }

    void theStateMaskIsWrittenAsTags_data()
    {
        QTest::addColumn<double>("mask");
        QTest::addColumn<QByteArray>("tags");
        // From 1 to 64 the bits stand for S, B2, B1, F, Str, Par and Smk. Each tag but Smk brings
        // its own bar, so 7 gives S|B2|B1| with a bar at the end, and 73 = 1 + 8 + 64 gives
        // S|F|Smk with none.
        QTest::newRow("none") << 0.0 << QByteArray();
        QTest::newRow("lowest stage flying") << 7.0 << QByteArray("S|B2|B1|");
        QTest::newRow("sustainer under thrust") << double(1 | 0x48) << QByteArray("S|F|Smk");
        QTest::newRow("spent booster with streamer") << double(2 | 0x10) << QByteArray("B2|Str|");
        QTest::newRow("every bit") << 127.0 << QByteArray("S|B2|B1|F|Str|Par|Smk");
        // Converting NaN or 1e300 to an integer is undefined in C++, so such masks have to be
        // caught before the conversion. They give no tags, and neither does -1, although as an
        // integer it has all bits set.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray();
        QTest::newRow("huge") << 1e300 << QByteArray();
        QTest::newRow("negative") << -1.0 << QByteArray();
    }

    void theStateMaskIsWrittenAsTags()
    {
        QFETCH(double, mask);
        QFETCH(QByteArray, tags);
        SimulationSample sample = filled(0, mask);
        // Each column gets its own value, from -20 in slot 0 to 28.375 in slot 43, so exchanged or
        // shifted columns show up.
        for (int i = 0; i < 44; ++i)
            if (i != 32)
                sample.slot[i] = i * 1.125 - 20;
        QCOMPARE(SimulationTextWriter::formatLine(sample), printfLine(sample, tags));
    }

    void extremeValuesNeitherOverflowNorStop()
    {
        SimulationSample sample = filled(DBL_MAX, 0);
        sample.slot[1] = -DBL_MAX;
        sample.slot[2] = 1e300;
        sample.slot[3] = -std::numeric_limits<double>::infinity();
        sample.slot[4] = DBL_MIN;
        const QByteArray line = SimulationTextWriter::formatLine(sample);
        QCOMPARE(line, printfLine(sample, QByteArray()));
        // Forty of the fields hold plus or minus DBL_MAX and take at least 326 characters each,
        // which alone makes 13040.
        QVERIFY(line.size() > 13000);

        const QString path = scratchTextFile("extreme.csv");
        QFile::remove(path);
        // The line is far longer than the 1024 given here, so the writer must cope with a line
        // that does not fit its buffer, and the short line after it must follow in order.
        SimulationTextWriter writer(1024);
        QVERIFY(writer.open(path));
        QVERIFY(writer.append(sample));
        QVERIFY(writer.append(filled(1, 1)));
        QVERIFY(writer.close());
        QCOMPARE(fileText(path), kLongHeader + line + SimulationTextWriter::formatLine(filled(1, 1)));
    }

    void aContinuedFileGetsOneHeader_data()
    {
        QTest::addColumn<int>("names");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("long names") << int(SimulationTextWriter::Names::Long) << "," << QByteArray(kLongHeader);
        // The chosen separator applies to the header only. The expected data lines come from
        // formatLine and keep their commas even when the names are joined by semicolons.
        QByteArray shortHeader;
        for (int i = 0; i < 44; ++i)
            shortHeader += simulationVariableShortName(i).toUtf8() + (i < 43 ? "; " : "\n");
        QTest::newRow("short names") << int(SimulationTextWriter::Names::Short) << "; " << shortHeader;
    }

    void aContinuedFileGetsOneHeader()
    {
        QFETCH(int, names);
        QFETCH(QString, separator);
        QFETCH(QByteArray, header);
        QCOMPARE(header.count('\n'), 1);
        const QString path = scratchTextFile("twin.csv");
        QFile::remove(path);
        // The test table carries the enum as an int, so that Qt Test needs no metatype for it.
        const auto nameKind = static_cast<SimulationTextWriter::Names>(names);
        SimulationTextWriter writer;
        QVERIFY(writer.open(path, nameKind, separator));
        QVERIFY(writer.append(filled(1, 1)));
        QVERIFY(writer.close());
        // A part drop closes the file; the next output step continues it.
        QVERIFY(writer.open(path, nameKind, separator));
        QVERIFY(writer.append(filled(2, 2)));
        QVERIFY(writer.close());
        QCOMPARE(fileText(path), header + SimulationTextWriter::formatLine(filled(1, 1))
                                     + SimulationTextWriter::formatLine(filled(2, 2)));
    }

    void aCreatedFileLosesWhatItHeld()
    {
        const QString path = scratchTextFile("recreated.csv");
        SimulationTextWriter writer;
        QVERIFY(writer.open(path));
        QVERIFY(writer.append(filled(1, 1)));
        QVERIFY(writer.close());
        // Unlike open, create empties an existing file and writes a new header, so neither the
        // first line nor anything from an earlier run may remain.
        QVERIFY(writer.create(path));
        QVERIFY(writer.append(filled(2, 2)));
        QVERIFY(writer.close());
        QCOMPARE(fileText(path), QByteArray(kLongHeader) + SimulationTextWriter::formatLine(filled(2, 2)));
    }

    void aFileThatCannotBeOpenedIsReported()
    {
        const QString path = scratchTextFile("missing-folder/twin.csv");
        SimulationTextWriter writer;
        QVERIFY(!writer.open(path));
        QCOMPARE(writer.errorString(),
                 "Cannot open simulation text file: " + path + "\nReason for failure: No such file or directory ");
        QVERIFY(!writer.append(filled(0, 0)));
    }

    void aWriteFailureIsReportedNotIgnored()
    {
        const QString path = scratchTextFile("full-disk.csv");
        QFile::remove(path);
        // The 200 lines come to more than 160000 bytes, well over the 65536 given here. An append
        // therefore has to write before the loop ends, and that write runs into the limit of 2000
        // bytes.
        SimulationTextWriter writer(1 << 16);
        QVERIFY(writer.open(path));
        bool appended = true;
        {
            const FileSizeLimit limit(2000);
            QVERIFY(limit.active());
            for (int k = 0; k < 200 && appended; ++k)
                appended = writer.append(filled(k, 0));
        }
        QVERIFY(!appended);
        QVERIFY(!writer.close());
        // Only the start is compared, since the reason that follows comes from the system.
        QVERIFY2(writer.errorString().startsWith("Cannot write simulation text file: " + path
                                                 + "\nReason for failure: "),
                 qPrintable(writer.errorString()));
    }
};

ORVEX_TEST(TestSimulationTextWriter)
#include "tst_SimulationTextWriter.moc"
