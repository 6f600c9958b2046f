#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/FileCommit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Whole files written in place of others: a file replaced without syncs is there complete or not
// at all.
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
};

ORVEX_TEST(TestFileCommit)
#include "tst_FileCommit.moc"
