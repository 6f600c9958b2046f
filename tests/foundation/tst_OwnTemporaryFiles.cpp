#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/FileCommit.h"
#include "foundation/OwnTemporaryFiles.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanFileSet.h"
#include "foundation/QzanXmlFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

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

QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The files of the folder other than the one named.
QStringList othersThan(const QString &folder, const QString &name)
{
    QStringList files = filesOf(folder);
    files.removeAll(name);
    return files;
}

// Writes a file of the folder by one of the program's ways; from inside the write, before it is in
// place, it hands on the names of the folder's files but the one written.
using OwnWrite = std::function<bool(const QString &folder, QStringList &namesWhileWriting)>;

// Writes the named file of the folder by one of the program's ways, and runs the step between the
// last byte written and the file's commit; true when the file was committed.
using WriteAround = std::function<bool(const QString &path, const QByteArray &bytes, const std::function<void()> &between)>;

} // namespace

Q_DECLARE_METATYPE(OwnWrite)
Q_DECLARE_METATYPE(WriteAround)

namespace {

// The column "write" with a row for each way the program writes a whole file.
void addFileWrites()
{
    QTest::addColumn<OwnWrite>("write");
    QTest::newRow("a whole file committed") << OwnWrite([](const QString &folder, QStringList &names) {
        QzanCommitFile file(folder + "/design.rkt");
        const bool written = file.open(QIODevice::WriteOnly) && writeWhole(file, "<design/>\n");
        names = othersThan(folder, "design.rkt");
        return written && commitSaveFile(file);
    });
    QTest::newRow("an XML document") << OwnWrite([](const QString &folder, QStringList &names) {
        QzanXmlFile file(folder + "/motors.oxe");
        return file.writeDocument([&] {
            names = othersThan(folder, "motors.oxe");
            return int32_t(QzanResult::Ok);
        }) == QzanResult::Ok;
    });
    QTest::newRow("a set of files") << OwnWrite([](const QString &folder, QStringList &names) {
        QzanFileSet set;
        const bool written = set.write(folder + "/model.obj", "o\n");
        names = othersThan(folder, "model.obj");
        return written && set.commit();
    });
    QTest::newRow("a file a writer names with its ending") << OwnWrite([](const QString &folder, QStringList &names) {
        QzanCommitPath output(folder + "/scene.rib", ".rib");
        const bool written = output.open() && orvextest::putFileBytes(output.writerFileName(), "scene\n");
        names = othersThan(folder, "scene.rib");
        return written && output.commit();
    });
}

} // namespace

// What a stopped program leaves beside the files it was replacing goes at the next start; the user's
// files, whatever their names, stay.
class TestOwnTemporaryFiles : public QObject
{
    Q_OBJECT
private slots:
    // Names a person gives files, many of them like the temporary names of this program or of other
    // programs; all stay, old or new.
    void theUsersFilesStay()
    {
        const QStringList names{
            "mydesign.rkt", "mydesign.rkt.myCopy", "rocket.rkt", "rocket.rkt.bAckup", "rocket.rkt.qWeRtY",
            "rocket.rkt.backup", "rocket.rkt.BACKUP", "rocket.rkt.Backup", "rocket.rkt.Copy02", "BTDATA.CSV",
            "BTDATA.TMP", "BTDATA.BAK", "NOTES.tmp", "SIM_SPLASH.csv.orvex-new", "model.obj.orvex-kept",
            "plan.rkt.orvex-tmp", "plan.rkt.orvex-tmp-", "plan.rkt.orvex-tmp-abc", "plan.rkt.orvex-tmp-abcdefghi",
            "plan.rkt.orvex-tmp-ABCDEFGH", "plan.rkt.orvex-tmp-abcd efg", "plan.rkt.orvex-tmp-abcdefg_",
            "plan.rkt.orvex_tmp_abcdefgh", "plan.orvex-tmp-abcdefgh.rkt", ".orvex-tmp-abcdefgh", "~rocket.rkt",
            "rocket.rkt~", "#rocket.rkt#", ".rocket.rkt.swp"};
        QTemporaryDir dir;
        for (const QString &name : names)
            QVERIFY2(writtenAt(dir.filePath(name), kBefore), qPrintable(name));
        QCOMPARE(OwnTemporaryFiles::removeStale(dir.path(), kStart), QStringList());
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(filesOf(dir.path()), sorted);
    }

    // Each way the program writes a file leaves, while it writes, a file of the one marked form beside
    // it; a file of that name left by a stopped run goes at the next start, a file of it written in
    // this run stays, and the files beside stay.
    void theProgramsOwnLeftoversGo_data()
    {
        addFileWrites();
        QTest::newRow("a database rewrite") << OwnWrite([](const QString &folder, QStringList &names) {
            QString backup;
            QString temp;
            OwnTemporaryFiles::databaseRewriteNames(folder + "/BTDATA.CSV", backup, temp);
            names = QStringList{QFileInfo(temp).fileName()};
            return backup == folder + "/BTDATA.BAK";
        });
    }
    void theProgramsOwnLeftoversGo()
    {
        QFETCH(OwnWrite, write);
        QTemporaryDir dir;
        QStringList names;
        QVERIFY(write(dir.path(), names));
        QCOMPARE(names.size(), 1);
        const QString leftover = names.first();
        QVERIFY2(OwnTemporaryFiles::isTemporaryName(leftover), qPrintable(leftover));
        QTemporaryDir later;
        const QString ownBefore = leftover;
        const QString ownInThisRun = QString(leftover).replace(leftover.size() - 1, 1, leftover.endsWith('0') ? "1" : "0");
        QVERIFY(writtenAt(later.filePath(ownBefore), kBefore));
        QVERIFY(writtenAt(later.filePath(ownInThisRun), kAfter));
        QVERIFY(writtenAt(later.filePath("design.rkt"), kBefore));
        QCOMPARE(OwnTemporaryFiles::removeStale(later.path(), kStart), QStringList{ownBefore});
        QStringList kept{"design.rkt", ownInThisRun};
        kept.sort();
        QCOMPARE(filesOf(later.path()), kept);
    }

    // A folder of the user's (a design saved elsewhere, an export) is swept by the program's first save
    // into it: what a stopped program left there beside any file goes, what a running program writes
    // (in use, or written since this program started) and the user's own files stay.
    void leftoversBesideAUsersFileGoAtTheNextSave_data()
    {
        addFileWrites();
    }
    void leftoversBesideAUsersFileGoAtTheNextSave()
    {
        QFETCH(OwnWrite, write);
        QTemporaryDir dir;
        const QStringList stale{"design.rkt.orvex-tmp-k1lled00", "motors.oxe.orvex-tmp-k1lled01",
                                "model.obj.orvex-tmp-k1lled02", "scene.rib.orvex-tmp-k1lled03.rib",
                                "export.csv.orvex-tmp-k1lled04"};
        const QStringList stay{"design.rkt.orvex-tmp-inuse000", "design.rkt.orvex-tmp-running0",
                               "design.rkt.orvex-kept-k1lled05", "design.rkt.orvex-tmp-K1LLED06", "notes.txt"};
        for (const QString &name : stale + stay)
            QVERIFY2(writtenAt(dir.filePath(name), kBefore), qPrintable(name));
        // A program that started before this one writes a file now.
        QVERIFY(writtenAt(dir.filePath("design.rkt.orvex-tmp-running0"), QDateTime::currentDateTimeUtc()));
        OwnTemporaryFiles::InUse inUse;
        inUse.mark(dir.filePath("design.rkt.orvex-tmp-inuse000"));
        QStringList names;
        QVERIFY(write(dir.path(), names));
        for (const QString &name : stale)
            QVERIFY2(!QFile::exists(dir.filePath(name)), qPrintable(name));
        for (const QString &name : stay)
            QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    }

    // A program killed while it wrote a file beside a user's file leaves its temporary file there: a
    // later save into that folder takes it once it is a minute old, however many saves of this
    // program went there before.
    void aKilledWritersLeftoverGoesAtALaterSave()
    {
        QTemporaryDir dir;
        const QString design = dir.filePath("design.rkt");
        QVERIFY(saveWholeFile(design, "<first/>\n"));
        QProcess killed;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVEX_TEST_KILLED_WRITER_FILE", design);
        killed.setProcessEnvironment(environment);
        killed.setProcessChannelMode(QProcess::MergedChannels);
        killed.start(QCoreApplication::applicationFilePath(), {"--class", "KilledWriterProbe", "writeAndDie"});
        QVERIFY(killed.waitForFinished(-1));
        QVERIFY2(killed.exitStatus() == QProcess::CrashExit, killed.readAll().constData());
        const QStringList left = othersThan(dir.path(), "design.rkt");
        QCOMPARE(left.size(), 1);
        QVERIFY2(OwnTemporaryFiles::isTemporaryName(left.first()), qPrintable(left.first()));
        QVERIFY(writtenAt(dir.filePath(left.first()), QDateTime::currentDateTimeUtc().addSecs(-120)));
        QVERIFY(saveWholeFile(design, "<second/>\n"));
        QCOMPARE(filesOf(dir.path()), QStringList{"design.rkt"});
        QCOMPARE(orvextest::fileBytes(design), QByteArray("<second/>\n"));
    }

    // A leftover dated a day ahead (written before the clock was set back) goes too: no program
    // running now wrote it. One written since the start stays.
    void aLeftoverDatedInTheFutureGoes()
    {
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString ahead = "plan.rkt.orvex-tmp-ahead000";
        const QString recent = "plan.rkt.orvex-tmp-recent00";
        QVERIFY(writtenAt(dir.filePath(ahead), now.addDays(1)));
        QVERIFY(writtenAt(dir.filePath(recent), now.addSecs(-60)));
        QCOMPARE(OwnTemporaryFiles::removeStale(dir.path(), now.addSecs(-3600)), QStringList{ahead});
        QCOMPARE(filesOf(dir.path()), QStringList{recent});
    }

    // A program that starts while another writes a file finds the other's temporary file, even one
    // whose time says it is old: it stays, and the write then puts it in place.
    void aTemporaryFileBeingWrittenStays_data()
    {
        QTest::addColumn<WriteAround>("write");
        QTest::newRow("a commit file") << WriteAround([](const QString &path, const QByteArray &bytes,
                                                         const std::function<void()> &between) {
            QzanCommitFile file(path);
            const bool written = file.open(QIODevice::WriteOnly) && writeWhole(file, bytes) && file.flush();
            between();
            return written && commitSaveFile(file);
        });
        QTest::newRow("a completed commit file") << WriteAround([](const QString &path, const QByteArray &bytes,
                                                                   const std::function<void()> &between) {
            QzanCommitFile file(path);
            const bool written = file.open(QIODevice::WriteOnly) && writeWhole(file, bytes) && completeSaveFile(file);
            between();
            return written && commitSaveFile(file);
        });
        QTest::newRow("a file of a set") << WriteAround([](const QString &path, const QByteArray &bytes,
                                                           const std::function<void()> &between) {
            QzanFileSet set;
            const bool written = set.write(path, bytes);
            between();
            return written && set.commit();
        });
        QTest::newRow("an XML document") << WriteAround([](const QString &path, const QByteArray &bytes,
                                                           const std::function<void()> &between) {
            QzanXmlFile file(path);
            return file.writeDocument([&] {
                const int32_t result = file.writeRaw(QString::fromUtf8(bytes));
                between();
                return result == 0 ? int32_t(QzanResult::Ok) : int32_t(QzanResult::FileIO);
            }) == QzanResult::Ok;
        });
    }
    void aTemporaryFileBeingWrittenStays()
    {
        QFETCH(WriteAround, write);
        QTemporaryDir dir;
        const QString path = dir.filePath("design.rkt");
        QVERIFY(orvextest::putFileBytes(path, "<old/>\n"));
        QStringList temporaries;
        QStringList removed;
        const bool committed = write(path, "<new/>\n", [&] {
            temporaries = othersThan(dir.path(), "design.rkt");
            for (const QString &name : qAsConst(temporaries)) {
                QFile file(dir.filePath(name));
                if (file.open(QIODevice::ReadOnly))
                    file.setFileTime(kBefore, QFileDevice::FileModificationTime);
            }
            removed = OwnTemporaryFiles::removeStale(dir.path(), kStart);
        });
        QCOMPARE(temporaries.size(), 1);
        QVERIFY2(OwnTemporaryFiles::isTemporaryName(temporaries.first()), qPrintable(temporaries.first()));
        QCOMPARE(removed, QStringList());
        QVERIFY(committed);
        QVERIFY(orvextest::fileBytes(path).endsWith("<new/>\n"));
        QCOMPARE(filesOf(dir.path()), QStringList{"design.rkt"});
    }

    // Two temporary names of one file differ.
    void temporaryNamesAreNew()
    {
        const QString first = OwnTemporaryFiles::temporaryName("/data/BTDATA.CSV");
        QVERIFY(first.startsWith("/data/BTDATA.CSV.orvex-tmp-"));
        QVERIFY(OwnTemporaryFiles::isTemporaryName(QFileInfo(first).fileName()));
        QVERIFY(first != OwnTemporaryFiles::temporaryName("/data/BTDATA.CSV"));
    }

    // Folders and links of such names stay, and so do the files a link points to.
    void foldersAndLinksStay()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(QDir(dir.path()).mkdir("BTDATA.CSV.orvex-tmp-0123abcd"));
        const QString target = elsewhere.filePath("kept");
        QVERIFY(writtenAt(target, kBefore));
        QVERIFY(QFile::link(target, dir.filePath("model.obj.orvex-tmp-0123abcd")));
        QCOMPARE(OwnTemporaryFiles::removeStale(dir.path(), kStart), QStringList());
        QVERIFY(QFileInfo(dir.filePath("BTDATA.CSV.orvex-tmp-0123abcd")).isDir());
        QVERIFY(QFileInfo(dir.filePath("model.obj.orvex-tmp-0123abcd")).isSymLink());
        QVERIFY(QFile::exists(target));
    }
};

// A program writing a file beside a user's file that is killed before the file is in place.
class KilledWriterProbe : public QObject
{
    Q_OBJECT
private slots:
    void writeAndDie()
    {
        QzanCommitFile file(qEnvironmentVariable("ORVEX_TEST_KILLED_WRITER_FILE"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(writeWhole(file, "<half"));
        QVERIFY(file.flush());
        ::raise(SIGKILL);
    }
};

ORVEX_TEST(TestOwnTemporaryFiles)
ORVEX_TEST_PROBE(KilledWriterProbe)
#include "tst_OwnTemporaryFiles.moc"
