#pragma once

#include "common/HeapPeak.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <climits>
#include <cstring>

// Motor files of the invented maker "OX" for the memory bounds of the motor file readers: files that
// fill the motor file size limit of 32 MB with as many curve points, or as many small motors, as fit,
// and the largest files within the readers' counts of motors and points.
namespace orvextest {

enum class MotorFileKind {
    DensePointsAtTheLimit, // one RASP motor whose curve fills the size limit
    SmallMotorsAtTheLimit, // RASP motors of two curve points each, as many as fit the size limit
    XmlPointsAtTheLimit,   // the same as DensePointsAtTheLimit, as XML
    XmlMotorsAtTheLimit,   // the same as SmallMotorsAtTheLimit, as XML
    MostPoints,            // one RASP motor of 19,900 curve points
    MostMotors,            // 10,000 RASP motors of 48 curve points each
};

constexpr qint64 kMotorFileLimitBytes = 32 * 1024 * 1024;

namespace detail {

// Text put together without an allocation per number: writing 32 MB of curve points one number at a
// time through temporary strings takes most of a memory test's time in the sanitizer build.
struct Line
{
    char text[4096];
    int size = 0;

    void add(const char *part)
    {
        while (*part)
            text[size++] = *part++;
    }
    void add(const QByteArray &part)
    {
        std::memcpy(text + size, part.constData(), size_t(part.size()));
        size += part.size();
    }
    void addDigits(qint64 value, int leastDigits = 1)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 || count < leastDigits);
        while (count > 0)
            text[size++] = digits[--count];
    }
    // A curve point at the time in ten-thousandths of a second, written with four decimals.
    void addPoint(bool xml, qint64 tenThousandths, int thrust)
    {
        add(xml ? "<eng-data t=\"" : "");
        addDigits(tenThousandths / 10000);
        add(".");
        addDigits(tenThousandths % 10000, 4);
        add(xml ? "\" f=\"" : " ");
        addDigits(thrust);
        add(xml ? "\"/>\n" : "\n");
    }
    void addMotorHead(bool xml, int n)
    {
        add(xml ? "<engine mfg=\"OX\" code=\"OX-" : "OX-");
        addDigits(n);
        add(xml ? "\" dia=\"18\" len=\"70\" initWt=\"20\" propWt=\"10\" delays=\"3\"><data>\n"
                : " 18 70 3 0.01 0.02 OX\n");
    }
};

} // namespace detail

// Writes the file; its size in bytes, or -1 when it cannot be written.
inline qint64 writeMotorFile(const QString &path, MotorFileKind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    const bool xml = kind == MotorFileKind::XmlPointsAtTheLimit || kind == MotorFileKind::XmlMotorsAtTheLimit;
    const bool onePoint = kind == MotorFileKind::DensePointsAtTheLimit || kind == MotorFileKind::XmlPointsAtTheLimit
        || kind == MotorFileKind::MostPoints;
    const QByteArray head = xml ? "<engine-database>\n<engine-list>\n" : "";
    const QByteArray tail = xml ? (onePoint ? "<eng-data t=\"999\" f=\"0\"/>\n</data></engine>\n</engine-list>\n</engine-database>\n"
                                            : "</engine-list>\n</engine-database>\n")
                                : (onePoint ? "999 0\n" : "");
    const qint64 room = kMotorFileLimitBytes - tail.size();
    QByteArray text;
    text.reserve(int(kMotorFileLimitBytes));
    text += head;
    detail::Line line;
    const auto addIfRoom = [&]() {
        const bool fits = text.size() + line.size <= room;
        if (fits)
            text.append(line.text, line.size);
        line.size = 0;
        return fits;
    };
    if (onePoint) {
        line.addMotorHead(xml, 1);
        addIfRoom();
        const int most = kind == MotorFileKind::MostPoints ? 19900 : INT_MAX;
        // At i × 0.0001 s.
        for (int i = 1; i <= most; ++i) {
            line.addPoint(xml, i, 5);
            if (!addIfRoom())
                break;
        }
    } else {
        const int pointsEach = kind == MotorFileKind::MostMotors ? 48 : 2;
        const int most = kind == MotorFileKind::MostMotors ? 10000 : INT_MAX;
        for (int n = 1; n <= most; ++n) {
            line.addMotorHead(xml, n);
            // At i × 0.01 s.
            for (int i = 1; i < pointsEach; ++i)
                line.addPoint(xml, i * 100, n % 100000 + i);
            line.addPoint(xml, pointsEach * 100, 0);
            line.add(xml ? "</data></engine>\n" : "");
            if (!addIfRoom())
                break;
        }
    }
    text += tail;
    return file.write(text) == text.size() ? text.size() : -1;
}

// The groups of rows of a memory test, each taken by a test function of its own so that each stays
// short: the files that fill the size limit with points, those that fill it with motors, and the
// largest files within the counts.
enum class MotorFileRows { PointsAtTheLimit, MotorsAtTheLimit, MostWithinTheCounts };

// The rows of the group: "kind" and "name", one for each kind of file.
inline void addMotorFileRows(MotorFileRows rows)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    switch (rows) {
    case MotorFileRows::PointsAtTheLimit:
        QTest::newRow("dense points") << int(MotorFileKind::DensePointsAtTheLimit) << "points.eng";
        QTest::newRow("XML points") << int(MotorFileKind::XmlPointsAtTheLimit) << "points.oxe";
        break;
    case MotorFileRows::MotorsAtTheLimit:
        QTest::newRow("small motors") << int(MotorFileKind::SmallMotorsAtTheLimit) << "motors.eng";
        QTest::newRow("XML motors") << int(MotorFileKind::XmlMotorsAtTheLimit) << "motors.oxe";
        break;
    case MotorFileRows::MostWithinTheCounts:
        QTest::newRow("most points") << int(MotorFileKind::MostPoints) << "most-points.eng";
        QTest::newRow("most motors") << int(MotorFileKind::MostMotors) << "most-motors.eng";
        break;
    }
}

// Writes the row's file into the folder and has the probe's function read it in a child process, the
// file's path in the environment variable; the heap peak must stay within four times the size limit.
inline void verifyMotorFilePeak(const QString &folder, const QString &probe, const QString &function,
                                const char *variable)
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    if (!heap::isCounted())
        QSKIP("This build cannot count the heap.");
    const QString path = folder + QLatin1Char('/') + name;
    QVERIFY(writeMotorFile(path, MotorFileKind(kind)) > 0);
    QString output;
    const qint64 peak = heap::childPeakBytes(probe, function, QLatin1String(variable), path, output);
    QFile::remove(path);
    QVERIFY2(peak >= 0, qPrintable(output));
    qInfo("heap peak: %lld MB", peak >> 20);
    QVERIFY2(peak <= 4 * kMotorFileLimitBytes, qPrintable(QStringLiteral("%1 MB").arg(peak >> 20)));
}

} // namespace orvextest
