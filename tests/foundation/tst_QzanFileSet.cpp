#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/OwnTemporaryFiles.h"
#include "foundation/QzanFileSet.h"

#include <QDir>
#include <QFileDevice>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace {

// Renames onto this path fail once the given number of them went through, as they do onto a path that
// has become busy; every other rename is the system's.
QByteArray failingRenameTarget;
int renamesBeforeFailing = 0;
// Renames onto names that begin so fail at once, as they do where no further name can be made.
QByteArray failingRenamePrefix;

QStringList fileNames(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Commits a set that replaces first.csv and second.csv of the folder, the second's name taken by a
// folder meanwhile: the commit fails, and putting the first back fails too, as does every rename onto
// a lasting name of it when asked. reason: the commit's.
void commitFailingToPutTheFirstBack(const QTemporaryDir &dir, bool noLastingName, QString &reason)
{
    const QString first = dir.filePath("first.csv");
    const QString second = dir.filePath("second.csv");
    QVERIFY(orvextest::putFileBytes(first, "old first\n"));
    QVERIFY(orvextest::putFileBytes(second, "old second\n"));
    QzanFileSet set;
    QVERIFY(set.write(first, "new first\n"));
    QVERIFY(set.write(second, "new second\n"));
    QVERIFY(QFile::remove(second));
    QVERIFY(QDir(dir.path()).mkpath("second.csv/inside"));
    failingRenameTarget = QFile::encodeName(first);
    renamesBeforeFailing = 1;
    if (noLastingName)
        failingRenamePrefix = QFile::encodeName(first + ".orvex-kept-");
    QString failedPath;
    const bool committed = set.commit(&failedPath, &reason);
    failingRenameTarget.clear();
    failingRenamePrefix.clear();
    QVERIFY(!committed);
    QCOMPARE(failedPath, second);
}

} // namespace

extern "C" int rename(const char *from, const char *to) noexcept
{
    if (!failingRenameTarget.isEmpty() && failingRenameTarget == to && renamesBeforeFailing-- <= 0) {
        errno = EBUSY;
        return -1;
    }
    if (!failingRenamePrefix.isEmpty() && QByteArray(to).startsWith(failingRenamePrefix)) {
        errno = ENOSPC;
        return -1;
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

// Files replaced together: all of them or none.
class TestQzanFileSet : public QObject
{
    Q_OBJECT
private slots:
    // New and replaced files are in place, the files to go are gone, and nothing else is left; a
    // temporary file that a stopped commit left behind does not stand in the way (the start-up's
    // sweep removes it).
    void aCommitPutsEveryFileInPlace()
    {
        QTemporaryDir dir;
        QVERIFY(orvextest::putFileBytes(dir.filePath("model.obj"), "old model\n"));
        QVERIFY(orvextest::putFileBytes(dir.filePath("model.mtl"), "old materials\n"));
        QVERIFY(orvextest::putFileBytes(dir.filePath("old.png"), "old picture\n"));
        const QString leftBehind = dir.filePath("model.obj.orvex-tmp-1eft0ver");
        QVERIFY(OwnTemporaryFiles::isTemporaryName(QFileInfo(leftBehind).fileName()));
        QVERIFY(orvextest::putFileBytes(leftBehind, "left behind\n"));
        QzanFileSet set;
        QVERIFY(set.write(dir.filePath("model.obj"), "new model\n"));
        QVERIFY(set.write(dir.filePath("model.mtl"), "new materials\n"));
        QVERIFY(set.write(dir.filePath("model.png"), "new picture\n"));
        set.removeOnCommit(dir.filePath("old.png"));
        QString failedPath;
        QString reason;
        QVERIFY2(set.commit(&failedPath, &reason), qPrintable(failedPath + ": " + reason));
        QCOMPARE(fileNames(dir), QStringList({"model.mtl", "model.obj", "model.obj.orvex-tmp-1eft0ver", "model.png"}));
        QCOMPARE(orvextest::fileBytes(leftBehind), QByteArray("left behind\n"));
        QCOMPARE(orvextest::fileBytes(dir.filePath("model.obj")), QByteArray("new model\n"));
        QCOMPARE(orvextest::fileBytes(dir.filePath("model.mtl")), QByteArray("new materials\n"));
        QCOMPARE(orvextest::fileBytes(dir.filePath("model.png")), QByteArray("new picture\n"));
    }

    // The second of three renames fails (a folder has taken its file's name): the first file, already
    // replaced, gets its old content back, the file that was new goes, the third is not touched and
    // the file to go stays.
    void aRenameThatFailsPartWayPutsTheOldFilesBack()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.csv");
        const QString fresh = dir.filePath("fresh.csv");
        const QString second = dir.filePath("second.csv");
        const QString third = dir.filePath("third.csv");
        const QString going = dir.filePath("going.csv");
        QVERIFY(orvextest::putFileBytes(first, "old first\n"));
        QVERIFY(orvextest::putFileBytes(second, "old second\n"));
        QVERIFY(orvextest::putFileBytes(third, "old third\n"));
        QVERIFY(orvextest::putFileBytes(going, "old going\n"));
        QzanFileSet set;
        QVERIFY(set.write(first, "new first\n"));
        QVERIFY(set.write(fresh, "new fresh\n"));
        QVERIFY(set.write(second, "new second\n"));
        QVERIFY(set.write(third, "new third\n"));
        set.removeOnCommit(going);
        QVERIFY(QFile::remove(second));
        QVERIFY(QDir(dir.path()).mkpath("second.csv/inside"));
        QString failedPath;
        QString reason;
        QVERIFY(!set.commit(&failedPath, &reason));
        QCOMPARE(failedPath, second);
        QVERIFY(!reason.isEmpty());
        QCOMPARE(orvextest::fileBytes(first), QByteArray("old first\n"));
        QCOMPARE(orvextest::fileBytes(third), QByteArray("old third\n"));
        QCOMPARE(orvextest::fileBytes(going), QByteArray("old going\n"));
        QVERIFY(QFileInfo(second).isDir());
        QCOMPARE(fileNames(dir), QStringList({"first.csv", "going.csv", "second.csv", "third.csv"}));
    }

    // An old file that cannot be put back after a failed commit is kept under a name that the next
    // start's sweep of temporary files does not take, and the reason names it.
    void anOldFileThatCannotBePutBackIsKeptUnderALastingName()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.csv");
        QString reason;
        commitFailingToPutTheFirstBack(dir, false, reason);
        if (QTest::currentTestFailed())
            return;
        const QRegularExpressionMatch kept =
            QRegularExpression("\nThe old file (.*) could not be put back \\((.*)\\); it is kept as (.*)\\.$").match(reason);
        QVERIFY2(kept.hasMatch(), qPrintable(reason));
        QCOMPARE(kept.captured(1), first);
        QCOMPARE(kept.captured(2), QString::fromLocal8Bit(std::strerror(EBUSY)));
        const QString keptPath = kept.captured(3);
        QCOMPARE(QFileInfo(keptPath).path(), dir.path());
        QCOMPARE(orvextest::fileBytes(keptPath), QByteArray("old first\n"));
        QCOMPARE(orvextest::fileBytes(first), QByteArray("new first\n"));
        QFile keptFile(keptPath);
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        const QDateTime before(QDate(2024, 6, 1), QTime(11, 0), Qt::UTC);
        QVERIFY(keptFile.setFileTime(before, QFileDevice::FileModificationTime));
        keptFile.close();
        QCOMPARE(OwnTemporaryFiles::removeStale(dir.path(), before.addSecs(3600)), QStringList());
        QCOMPARE(orvextest::fileBytes(keptPath), QByteArray("old first\n"));
        QCOMPARE(fileNames(dir), QStringList({"first.csv", QFileInfo(keptPath).fileName(), "second.csv"}));
    }

    // An old file that can be neither put back nor kept under a lasting name: the reason says that its
    // content cannot be kept, and where it is until the next start's sweep takes it.
    void anOldFileThatCannotBeKeptIsNamedAsLostAtTheNextStart()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.csv");
        QString reason;
        commitFailingToPutTheFirstBack(dir, true, reason);
        if (QTest::currentTestFailed())
            return;
        const QRegularExpressionMatch lost =
            QRegularExpression("\nThe old file (.*) could not be put back \\((.*)\\), and its old content could not "
                               "be kept under a lasting name \\((.*)\\): it is in (.*) only until the program next "
                               "starts\\.$")
                .match(reason);
        QVERIFY2(lost.hasMatch(), qPrintable(reason));
        QCOMPARE(lost.captured(1), first);
        QCOMPARE(lost.captured(2), QString::fromLocal8Bit(std::strerror(EBUSY)));
        QCOMPARE(lost.captured(3), QString::fromLocal8Bit(std::strerror(ENOSPC)));
        const QString temporary = lost.captured(4);
        QVERIFY(OwnTemporaryFiles::isTemporaryName(QFileInfo(temporary).fileName()));
        QCOMPARE(orvextest::fileBytes(temporary), QByteArray("old first\n"));
        QVERIFY(!reason.contains("it is kept as"));
    }

    // A file whose bytes cannot reach the disk: no old file changes and nothing is left beside it.
    void aFileThatCannotBeCompletedChangesNothing_data() { orvextest::addWriteFailureRows(); }
    void aFileThatCannotBeCompletedChangesNothing()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding("model.obj", "old model\n");
        QzanFileSet set;
        QString failedPath;
        QString reason;
        const bool committed = folder.whileFailing([&] {
            return set.write(path, QByteArray(300, 'v')) && set.write(folder.filePath("model.mtl"), "m\n")
                && set.commit(&failedPath, &reason);
        });
        QVERIFY(!committed);
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // A file to go that is read-only stops the commit, as a read-only file to replace does, root's too:
    // the commit names it and why, and no file changes.
    void aReadOnlyFileToGoChangesNothing()
    {
        QTemporaryDir dir;
        const QString model = dir.filePath("model.obj");
        const QString going = dir.filePath("old.png");
        QVERIFY(orvextest::putFileBytes(model, "old model\n"));
        QVERIFY(orvextest::putFileBytes(going, "old picture\n"));
        QVERIFY(QFile::setPermissions(going, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QzanFileSet set;
        QVERIFY(set.write(model, "new model\n"));
        QVERIFY(set.write(dir.filePath("model.png"), "new picture\n"));
        set.removeOnCommit(going);
        QString failedPath;
        QString reason;
        QVERIFY(!set.commit(&failedPath, &reason));
        QCOMPARE(failedPath, going);
        QCOMPARE(reason, QStringLiteral("Permission denied: the file is read-only"));
        QCOMPARE(fileNames(dir), QStringList({"model.obj", "old.png"}));
        QCOMPARE(orvextest::fileBytes(model), QByteArray("old model\n"));
        QCOMPARE(orvextest::fileBytes(going), QByteArray("old picture\n"));
    }

    // A set given up, or destroyed before its commit, changes nothing.
    void aSetNotCommittedChangesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(orvextest::putFileBytes(dir.filePath("model.obj"), "old model\n"));
        {
            QzanFileSet set;
            QVERIFY(set.write(dir.filePath("model.obj"), "new model\n"));
            QVERIFY(set.write(dir.filePath("model.mtl"), "new materials\n"));
            set.removeOnCommit(dir.filePath("model.obj"));
            QVERIFY(set.writes(dir.filePath("model.mtl")));
            set.discard();
            QVERIFY(!set.writes(dir.filePath("model.mtl")));
            QVERIFY(set.write(dir.filePath("model.mtl"), "newer materials\n"));
        }
        QCOMPARE(fileNames(dir), QStringList({"model.obj"}));
        QCOMPARE(orvextest::fileBytes(dir.filePath("model.obj")), QByteArray("old model\n"));
    }
};

ORVEX_TEST(TestQzanFileSet)
#include "tst_QzanFileSet.moc"
