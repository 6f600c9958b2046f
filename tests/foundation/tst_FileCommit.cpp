#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/FileCommit.h"
#include "SyncCount.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Writes a whole file, maybe beside others; true when every write succeeded.
using WholeFileWrite = std::function<bool(const QString &path)>;
Q_DECLARE_METATYPE(WholeFileWrite)

// Whole files written in place of others: a file replaced without syncs is there complete or not
// at all; a committed file is forced to the disk once.
class TestFileCommit : public QObject
{
    Q_OBJECT
private slots:
    void aReplacedFileHoldsTheNewBytesAndNothingIsLeftBeside()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("table.csv");
        QVERIFY(orvextest::putFileBytes(path, "old,header\n1,2\n"));
        QString reason;
        QVERIFY(replaceWholeFile(path, "new,header\n", &reason));
        QCOMPARE(orvextest::fileBytes(path), QByteArray("new,header\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"table.csv"});
        // A file that did not exist is created.
        QVERIFY(replaceWholeFile(dir.filePath("fresh.csv"), "a\n", &reason));
        QCOMPARE(orvextest::fileBytes(dir.filePath("fresh.csv")), QByteArray("a\n"));
    }

    // A table made anew for the records of a run stays open for them: what is appended follows the
    // new bytes in the new file, while the old file is gone whole (a reader that held it open keeps
    // reading the old bytes) and nothing is left beside; the open table is no temporary file in use.
    void aReplacedFileKeptOpenTakesTheAppends()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("table.csv");
        QVERIFY(orvextest::putFileBytes(path, "old,header\n1,2\n3,4\n"));
        QFile reader(path);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QFile table;
        QString reason;
        QVERIFY(replaceWholeFileToAppend(table, path, "new,header\n", &reason));
        QVERIFY(table.isOpen());
        QCOMPARE(table.write("5,6\n"), qint64(4));
        QCOMPARE(orvextest::fileBytes(path), QByteArray("new,header\n5,6\n"));
        QCOMPARE(reader.readAll(), QByteArray("old,header\n1,2\n3,4\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"table.csv"});
        // Another writer's appends are followed, never written over.
        QFile otherWriter(path);
        QVERIFY(otherWriter.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
        QCOMPARE(otherWriter.write("7,8\n"), qint64(4));
        QCOMPARE(table.write("9,10\n"), qint64(5));
        QCOMPARE(orvextest::fileBytes(path), QByteArray("new,header\n5,6\n7,8\n9,10\n"));
        const int other = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
        table.close();
        QCOMPARE(orvextest::fileBytes(path), QByteArray("new,header\n5,6\n7,8\n9,10\n"));
    }

    void aReplacementThatCannotBeWrittenKeepsTheOldFile_data() { orvextest::addWriteFailureRows(); }
    void aReplacementThatCannotBeWrittenKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding("table.csv", "old,header\n1,2\n");
        QString reason;
        QVERIFY(!folder.whileFailing([&] { return replaceWholeFile(path, QByteArray(300, 'v'), &reason); }));
        QCOMPARE(reason, orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // A link is written through: it stays a link and the file it names takes the bytes, whether the
    // file was there or not, and a chain of links is followed to its end.
    void aLinkIsWrittenThrough_data()
    {
        QTest::addColumn<WholeFileWrite>("write");
        QTest::newRow("saveWholeFile") << WholeFileWrite([](const QString &path) {
            return saveWholeFile(path, "new\n");
        });
        QTest::newRow("replaceWholeFile") << WholeFileWrite([](const QString &path) {
            return replaceWholeFile(path, "new\n");
        });
    }
    void aLinkIsWrittenThrough()
    {
        QFETCH(WholeFileWrite, write);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("real.csv");
        QVERIFY(orvextest::putFileBytes(target, "old\n"));
        QVERIFY(QFile::link(target, dir.filePath("middle.csv")));
        QVERIFY(QFile::link(dir.filePath("middle.csv"), dir.filePath("table.csv")));
        QVERIFY(write(dir.filePath("table.csv")));
        QVERIFY(QFileInfo(dir.filePath("table.csv")).isSymLink());
        QVERIFY(QFileInfo(dir.filePath("middle.csv")).isSymLink());
        QCOMPARE(orvextest::fileBytes(target), QByteArray("new\n"));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"real.csv"});
        // A link to a file not yet there makes that file.
        const QString missing = elsewhere.filePath("missing.csv");
        QVERIFY(QFile::link(missing, dir.filePath("fresh.csv")));
        QVERIFY(write(dir.filePath("fresh.csv")));
        QVERIFY(QFileInfo(dir.filePath("fresh.csv")).isSymLink());
        QCOMPARE(orvextest::fileBytes(missing), QByteArray("new\n"));
    }

    // The new file keeps the old one's permissions; the temporary file is gone whether the write was
    // committed, cancelled or dropped.
    void aCommittedFileKeepsItsPermissionsAndLeavesNothingBeside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("design.rkt");
        QVERIFY(orvextest::putFileBytes(path, "old\n"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        {
            QzanCommitFile dropped(path);
            QVERIFY(dropped.open(QIODevice::WriteOnly));
            QVERIFY(writeWhole(dropped, "dropped\n"));
        }
        QzanCommitFile cancelled(path);
        QVERIFY(cancelled.open(QIODevice::WriteOnly));
        QVERIFY(writeWhole(cancelled, "cancelled\n"));
        cancelled.cancelWriting();
        QVERIFY(!cancelled.commit());
        QCOMPARE(orvextest::fileBytes(path), QByteArray("old\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"design.rkt"});
        QVERIFY(saveWholeFile(path, "new\n"));
        QCOMPARE(orvextest::fileBytes(path), QByteArray("new\n"));
        // Owner, group and others (not the flags of the user running this).
        const QFile::Permissions kept(0x7077);
        QCOMPARE(QFile::permissions(path) & kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"design.rkt"});
    }

    // What is not a regular file is not replaced: a folder, a named pipe.
    void onlyARegularFileIsReplaced()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
        const QString pipe = dir.filePath("pipe.csv");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const QString &path : {dir.filePath("folder.csv"), pipe}) {
            QString reason;
            QVERIFY(!saveWholeFile(path, "new\n", &reason));
            QVERIFY(!reason.isEmpty());
        }
        QVERIFY(QFileInfo(dir.filePath("folder.csv")).isDir());
        QVERIFY(!QFileInfo(pipe).isFile() && QFileInfo::exists(pipe));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{"pipe.csv"});
    }

    // The calls that force a file to the disk, counted around each way of writing a whole file.
    void syncsPerWrite_data()
    {
        QTest::addColumn<WholeFileWrite>("write");
        QTest::addColumn<int>("syncs");
        QTest::newRow("commitSaveFile") << WholeFileWrite([](const QString &path) {
            QzanCommitFile file(path);
            return file.open(QIODevice::WriteOnly) && writeWhole(file, "a,b\n1,2\n") && commitSaveFile(file);
        }) << 1;
        QTest::newRow("saveWholeFile") << WholeFileWrite([](const QString &path) {
            return saveWholeFile(path, "a,b\n");
        }) << 1;
        QTest::newRow("three files committed") << WholeFileWrite([](const QString &path) {
            return saveWholeFile(path, "1\n") && saveWholeFile(path + ".second", "2\n")
                && saveWholeFile(path + ".third", "3\n");
        }) << 3;
        QTest::newRow("replaceWholeFile") << WholeFileWrite([](const QString &path) {
            return replaceWholeFile(path, "a,b\n");
        }) << 0;
    }
    void syncsPerWrite()
    {
        QFETCH(WholeFileWrite, write);
        QFETCH(int, syncs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("table.csv");
        QVERIFY(orvextest::putFileBytes(path, "old\n"));
        const int before = synccount::calls();
        QVERIFY(write(path));
        QCOMPARE(synccount::calls() - before, syncs);
    }
};

ORVEX_TEST(TestFileCommit)
#include "tst_FileCommit.moc"
