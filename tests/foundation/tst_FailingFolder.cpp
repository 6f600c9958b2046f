#include "common/TestMain.h"
#include "common/UnprivilegedUser.h"
#include "common/WriteFailure.h"
#include "foundation/FileCommit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Writes the bytes into a new file by one way a program writes; empty when written, else the
// system's reason (or "failed" where the way gives none).
using WriteWay = std::function<QString(const QString &path, const QByteArray &bytes)>;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A file descriptor for a new file, closed with the object.
struct NewFile
{
    explicit NewFile(const QString &path)
        : descriptor(::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600))
    {
    }
    ~NewFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    int descriptor;
};

// A way of the C library: the call returns how many bytes it wrote, or -1.
WriteWay systemWay(const std::function<ssize_t(int descriptor, const QByteArray &bytes)> &call)
{
    return [call](const QString &path, const QByteArray &bytes) {
        NewFile file(path);
        if (file.descriptor < 0)
            return systemError();
        const ssize_t written = call(file.descriptor, bytes);
        return written == bytes.size() ? QString() : written < 0 ? systemError() : QStringLiteral("cut short");
    };
}

// A file outside any folder a test makes full, holding the bytes; a source for the copying calls.
struct SourceFile
{
    explicit SourceFile(const QByteArray &bytes)
    {
        path = folder.filePath(QStringLiteral("source"));
        QFile file(path);
        valid = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        file.close();
        descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    }
    ~SourceFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    QTemporaryDir folder;
    QString path;
    bool valid = false;
    int descriptor = -1;
};

ssize_t byWrite(int descriptor, const QByteArray &bytes)
{
    return ::write(descriptor, bytes.constData(), size_t(bytes.size()));
}

ssize_t byWritev(int descriptor, const QByteArray &bytes)
{
    const qsizetype half = bytes.size() / 2;
    iovec parts[2] = {{const_cast<char *>(bytes.constData()), size_t(half)},
                      {const_cast<char *>(bytes.constData()) + half, size_t(bytes.size() - half)}};
    return ::writev(descriptor, parts, 2);
}

ssize_t byPwrite(int descriptor, const QByteArray &bytes)
{
    return ::pwrite(descriptor, bytes.constData(), size_t(bytes.size()), 0);
}

ssize_t bySendfile(int descriptor, const QByteArray &bytes)
{
    SourceFile source(bytes);
    return source.valid ? ::sendfile(descriptor, source.descriptor, nullptr, size_t(bytes.size())) : -1;
}

ssize_t byCopyFileRange(int descriptor, const QByteArray &bytes)
{
    SourceFile source(bytes);
    return source.valid
        ? ::copy_file_range(source.descriptor, nullptr, descriptor, nullptr, size_t(bytes.size()), 0)
        : -1;
}

// The blocks are taken first, then written.
ssize_t byPosixFallocate(int descriptor, const QByteArray &bytes)
{
    const int failure = ::posix_fallocate(descriptor, 0, bytes.size());
    errno = failure;
    return failure == 0 ? byWrite(descriptor, bytes) : -1;
}

QString byQFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    return file.write(bytes) == bytes.size() && file.flush() ? QString() : file.errorString();
}

// The program's own way: a file written beside the old one and renamed over it.
QString byCommitFile(const QString &path, const QByteArray &bytes)
{
    QzanCommitFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString reason;
    if (!writeWhole(file, bytes, &reason))
        return reason;
    return file.commit() ? QString() : file.errorString();
}

QString byQFileCopy(const QString &path, const QByteArray &bytes)
{
    SourceFile source(bytes);
    QFile copied(source.path);
    return source.valid && copied.copy(path) ? QString() : QStringLiteral("failed");
}

QString byOfstream(const QString &path, const QByteArray &bytes)
{
    std::ofstream stream(QFile::encodeName(path).constData(), std::ios::binary);
    stream.write(bytes.constData(), bytes.size());
    stream.close();
    return stream.good() ? QString() : QStringLiteral("failed");
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The kept file's new bytes, written by a writer that does not look at what its writes return.
void rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    NewFile file(path);
    if (::write(file.descriptor, bytes.constData(), size_t(bytes.size())) < 0) {
        // Ignored, as the writer under test would.
    }
}

void replaceByRename(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        file.close();
    }
    ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
}

} // namespace

Q_DECLARE_METATYPE(WriteWay)

// Uses of the full folder, run in a child process by TestFailingFolder below (some must fail), never
// in the executable's own run.
class FailingFolderProbe : public QObject
{
    Q_OBJECT
private slots:
    // A writer that ignores the failure of its writes changes the kept file: the row must fail.
    void aWriterThatIgnoresTheFailure_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("in place") << true;
        QTest::newRow("replaced by a rename") << false;
    }
    void aWriterThatIgnoresTheFailure()
    {
        QFETCH(bool, inPlace);
        orvextest::FailingFolder folder(orvextest::WriteFailure::FullFileSystem);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding(QStringLiteral("motors.oxe"), "the motors as they were\n");
        folder.arm();
        if (inPlace)
            rewriteInPlace(path, "new motors\n");
        else
            replaceByRename(path, "new motors\n");
        folder.disarm();
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // The folder is full for whoever runs the row: a user who may mount nothing included.
    void aWriteIsRefused()
    {
        orvextest::FailingFolder folder(orvextest::WriteFailure::FullFileSystem);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding(QStringLiteral("motors.oxe"), "the motors as they were\n");
        QCOMPARE(folder.whileFailing([&path] { return byCommitFile(path, "new motors\n"); }),
                 orvextest::systemReason(orvextest::WriteFailure::FullFileSystem));
        QCOMPARE(folder.changesToTheFile(), QString());
    }
};

ORVEX_TEST_PROBE(FailingFolderProbe)

// The full folder of the write-failure tests needs no right to mount: every way a program writes a
// file fails in it for want of space while it is armed, and only there and then.
class TestFailingFolder : public QObject
{
    Q_OBJECT
private slots:
    void everyWayOfWritingIsRefusedInTheFullFolderOnly_data()
    {
        QTest::addColumn<WriteWay>("way");
        QTest::addColumn<bool>("givesTheReason");
        QTest::newRow("write") << systemWay(byWrite) << true;
        QTest::newRow("writev") << systemWay(byWritev) << true;
        QTest::newRow("pwrite") << systemWay(byPwrite) << true;
        QTest::newRow("sendfile") << systemWay(bySendfile) << true;
        QTest::newRow("copy_file_range") << systemWay(byCopyFileRange) << true;
        QTest::newRow("posix_fallocate") << systemWay(byPosixFallocate) << true;
        QTest::newRow("QFile") << WriteWay(byQFile) << true;
        QTest::newRow("QzanCommitFile") << WriteWay(byCommitFile) << true;
        QTest::newRow("QFile::copy") << WriteWay(byQFileCopy) << false;
        QTest::newRow("std::ofstream") << WriteWay(byOfstream) << false;
    }
    void everyWayOfWritingIsRefusedInTheFullFolderOnly()
    {
        QFETCH(WriteWay, way);
        QFETCH(bool, givesTheReason);
        const QByteArray bytes = QByteArray("thrust curve point\n").repeated(1000);
        orvextest::FailingFolder folder(orvextest::WriteFailure::FullFileSystem);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        QTemporaryDir elsewhere;
        const QString full = folder.filePath(QStringLiteral("full"));
        const QString other = elsewhere.filePath(QStringLiteral("other"));

        folder.arm();
        const QString refusal = way(full, bytes);
        const QString besides = way(other, bytes);
        folder.disarm();
        QCOMPARE(refusal.isEmpty(), false);
        if (givesTheReason)
            QCOMPARE(refusal, orvextest::systemReason(orvextest::WriteFailure::FullFileSystem));
        QVERIFY(!QFileInfo::exists(full) || QFileInfo(full).size() == 0);
        QCOMPARE(besides, QString());
        QCOMPARE(bytesOf(other), bytes);
        // Disarmed, the folder takes the file.
        QCOMPARE(way(full, bytes), QString());
        QCOMPARE(bytesOf(full), bytes);
    }

    // A disk left some room takes that many bytes: a write of one range that passes the room writes
    // its part and says how much, as a file system that fills during a write does; the next write
    // fails for want of space; a vectored write that does not fit takes nothing.
    void aDiskWithRoomWritesItsPartThenIsFull()
    {
        orvextest::FailingFolder folder(orvextest::WriteFailure::FullFileSystem);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        folder.leaveRoom(100);
        const QByteArray bytes(70, 'x');
        NewFile file(folder.filePath(QStringLiteral("filling")));
        QVERIFY(file.descriptor >= 0);
        folder.arm();
        const ssize_t first = ::write(file.descriptor, bytes.constData(), size_t(bytes.size()));
        iovec vector{const_cast<char *>(bytes.constData()), size_t(bytes.size())};
        const ssize_t vectored = ::writev(file.descriptor, &vector, 1);
        const int vectoredError = errno;
        const ssize_t second = ::write(file.descriptor, bytes.constData(), size_t(bytes.size()));
        const ssize_t third = ::write(file.descriptor, bytes.constData(), size_t(bytes.size()));
        const int thirdError = errno;
        folder.disarm();
        QCOMPARE(first, ssize_t(70));
        QCOMPARE(vectored, ssize_t(-1));
        QCOMPARE(vectoredError, ENOSPC);
        QCOMPARE(second, ssize_t(30));
        QCOMPARE(third, ssize_t(-1));
        QCOMPARE(thirdError, ENOSPC);
        QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("filling"))).size(), qint64(100));
    }

    // The check of the write-failure rows sees a writer that ignores the failure.
    void aWriterThatIgnoresTheFailureFailsItsRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("in place") << "in place";
        QTest::newRow("replaced by a rename") << "replaced by a rename";
    }
    void aWriterThatIgnoresTheFailureFailsItsRow()
    {
        QFETCH(QString, row);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QCoreApplication::applicationFilePath(),
                    {"--class", "FailingFolderProbe", "aWriterThatIgnoresTheFailure:" + row});
        QVERIFY(probe.waitForFinished(-1));
        const QString output = QString::fromLocal8Bit(probe.readAll());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        // The file lost its bytes: "motors.oxe now holds \"\"".
        QVERIFY2(output.contains("FAIL!  : FailingFolderProbe::aWriterThatIgnoresTheFailure(" + row + ") Compared "
                                 "values are not the same\n   Actual   (folder.changesToTheFile()): ")
                     && output.contains("\"motors.oxe now holds \\\"\\\"\""),
                 qPrintable(output));
        QCOMPARE(probe.exitCode(), 1);
    }

    // As root the probe runs as the user nobody, who may mount nothing: the folder is full there too.
    void theFolderIsFullForAnUnprivilegedChild()
    {
        QString output;
        QVERIFY2(orvextest::runProbeUnprivileged("FailingFolderProbe", "aWriteIsRefused", {}, {}, output),
                 qPrintable(output));
        QVERIFY2(output.contains("PASS   : FailingFolderProbe::aWriteIsRefused()"), qPrintable(output));
    }
};

ORVEX_TEST(TestFailingFolder)
#include "tst_FailingFolder.moc"
