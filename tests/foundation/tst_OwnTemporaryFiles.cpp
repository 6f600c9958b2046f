#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/OwnTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The time a run started, and files last written before and after it.
const QDateTime kStart(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
const QDateTime kBefore = kStart.addSecs(-3600);
const QDateTime kAfter = kStart.addSecs(60);

bool writtenAt(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x\n") == 2 && file.flush()
        && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// What a stopped program leaves beside the files it was replacing goes at the next start; the user's
// files of like names stay.
class TestOwnTemporaryFiles : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheProgramsOwnStaleFilesGo_data()
    {
        QTest::addColumn<QStringList>("beside"); // files of the folder, written before
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a database rewrite's") << QStringList{"BTDATA.CSV"} << "BTDATA.TMP" << true << true;
        QTest::newRow("beside a .csv") << QStringList{"mylist.csv"} << "mylist.TMP" << true << true;
        QTest::newRow("beside a .dat") << QStringList{"EngineVendors.dat"} << "EngineVendors.TMP" << true << true;
        QTest::newRow("written in this run") << QStringList{"NCDATA.CSV"} << "NCDATA.TMP" << false << false;
        QTest::newRow("no database of its name") << QStringList{"BTDATA.CSV"} << "NOTES.TMP" << true << false;
        QTest::newRow("beside another kind of file") << QStringList{"NOTES.txt"} << "NOTES.TMP" << true << false;
        QTest::newRow("a longer name") << QStringList{"BTDATA.CSV"} << "BTDATA.TMP.txt" << true << false;
        QTest::newRow("lower case") << QStringList{"BTDATA.CSV"} << "BTDATA.tmp" << true << false;
        QTest::newRow("a save's") << QStringList{"rocket.rkt"} << "rocket.rkt.qWeRtY" << true << true;
        QTest::newRow("a save's, in this run") << QStringList{"rocket.rkt"} << "rocket.rkt.qWeRtY" << false << false;
        QTest::newRow("a word in lower case") << QStringList{"rocket.rkt"} << "rocket.rkt.backup" << true << false;
        QTest::newRow("a word in capitals") << QStringList{"rocket.rkt"} << "rocket.rkt.BACKUP" << true << false;
        QTest::newRow("a capitalised word") << QStringList{"rocket.rkt"} << "rocket.rkt.Backup" << true << false;
        QTest::newRow("letters and digits") << QStringList{"rocket.rkt"} << "rocket.rkt.Copy02" << true << false;
        QTest::newRow("no file of its name") << QStringList{"other.rkt"} << "rocket.rkt.qWeRtY" << true << false;
        QTest::newRow("a replacement") << QStringList{} << "SIM_SPLASH.csv.orvex-new" << true << true;
        QTest::newRow("a kept old file") << QStringList{} << "model.obj.orvex-kept" << true << true;
        QTest::newRow("a kept old file, in this run") << QStringList{} << "model.obj.orvex-kept" << false << false;
    }
    void onlyTheProgramsOwnStaleFilesGo()
    {
        QFETCH(QStringList, beside);
        QFETCH(QString, name);
        QFETCH(bool, before);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        for (const QString &file : beside)
            QVERIFY(writtenAt(dir.filePath(file), kBefore));
        QVERIFY(writtenAt(dir.filePath(name), before ? kBefore : kAfter));
        const QStringList gone = OwnTemporaryFiles::removeStale(dir.path(), kStart);
        QCOMPARE(gone, removed ? QStringList{name} : QStringList());
        QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
        for (const QString &file : beside)
            QVERIFY(QFile::exists(dir.filePath(file)));
    }

    // Folders and links of such names stay, and so do the files a link points to.
    void foldersAndLinksStay()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(writtenAt(dir.filePath("BTDATA.CSV"), kBefore));
        QVERIFY(QDir(dir.path()).mkdir("BTDATA.TMP"));
        const QString target = elsewhere.filePath("kept");
        QVERIFY(writtenAt(target, kBefore));
        QVERIFY(QFile::link(target, dir.filePath("model.obj.orvex-kept")));
        QCOMPARE(OwnTemporaryFiles::removeStale(dir.path(), kStart), QStringList());
        QVERIFY(QFileInfo(dir.filePath("BTDATA.TMP")).isDir());
        QVERIFY(QFileInfo(dir.filePath("model.obj.orvex-kept")).isSymLink());
        QVERIFY(QFile::exists(target));
    }
};

ORVEX_TEST(TestOwnTemporaryFiles)
#include "tst_OwnTemporaryFiles.moc"
