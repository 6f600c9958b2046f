#pragma once

#include "common/HeapPeak.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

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
    QByteArray text = head;
    const auto motorHead = [xml](int n) {
        return xml ? QStringLiteral("<engine mfg=\"OX\" code=\"OX-%1\" dia=\"18\" len=\"70\" initWt=\"20\" propWt=\"10\" "
                                    "delays=\"3\"><data>\n")
                         .arg(n)
                         .toLatin1()
                   : QStringLiteral("OX-%1 18 70 3 0.01 0.02 OX\n").arg(n).toLatin1();
    };
    const auto point = [xml](double t, int thrust) {
        const QByteArray time = QByteArray::number(t, 'f', 4);
        return xml ? "<eng-data t=\"" + time + "\" f=\"" + QByteArray::number(thrust) + "\"/>\n"
                   : time + ' ' + QByteArray::number(thrust) + '\n';
    };
    const QByteArray motorTail = xml ? "</data></engine>\n" : "";
    if (onePoint) {
        text += motorHead(1);
        const int most = kind == MotorFileKind::MostPoints ? 19900 : INT_MAX;
        for (int i = 1; i <= most; ++i) {
            const QByteArray line = point(i * 0.0001, 5);
            if (text.size() + line.size() > room)
                break;
            text += line;
        }
    } else {
        const int pointsEach = kind == MotorFileKind::MostMotors ? 48 : 2;
        const int most = kind == MotorFileKind::MostMotors ? 10000 : INT_MAX;
        for (int n = 1; n <= most; ++n) {
            QByteArray motor = motorHead(n);
            for (int i = 1; i < pointsEach; ++i)
                motor += point(i * 0.01, n % 100000 + i);
            motor += point(pointsEach * 0.01, 0) + motorTail;
            if (text.size() + motor.size() > room)
                break;
            text += motor;
        }
    }
    text += tail;
    return file.write(text) == text.size() ? text.size() : -1;
}

// The rows of a memory test: "kind" and "name", one for each kind of file.
inline void addMotorFileRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("dense points") << int(MotorFileKind::DensePointsAtTheLimit) << "points.eng";
    QTest::newRow("small motors") << int(MotorFileKind::SmallMotorsAtTheLimit) << "motors.eng";
    QTest::newRow("XML points") << int(MotorFileKind::XmlPointsAtTheLimit) << "points.oxe";
    QTest::newRow("XML motors") << int(MotorFileKind::XmlMotorsAtTheLimit) << "motors.oxe";
    QTest::newRow("most points") << int(MotorFileKind::MostPoints) << "most-points.eng";
    QTest::newRow("most motors") << int(MotorFileKind::MostMotors) << "most-motors.eng";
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
