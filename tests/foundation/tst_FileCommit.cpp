#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/FileCommit.h"
#include "SyncCount.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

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

    void aReplacementThatCannotBeWrittenKeepsTheOldFile_data() { orvextest::addWriteFailureRows(); }
    void aReplacementThatCannotBeWrittenKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        if (!folder.isAvailable())
            QSKIP(qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding("table.csv", "old,header\n1,2\n");
        QString reason;
        QVERIFY(!folder.whileFailing([&] { return replaceWholeFile(path, QByteArray(300, 'v'), &reason); }));
        QCOMPARE(reason, orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // The calls that force a file to the disk, counted around each way of writing a whole file.
    void syncsPerWrite_data()
    {
        QTest::addColumn<WholeFileWrite>("write");
        QTest::addColumn<int>("syncs");
        QTest::newRow("commitSaveFile") << WholeFileWrite([](const QString &path) {
            QSaveFile file(path);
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
