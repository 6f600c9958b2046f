/*
 * Checks CFileCopier on real files: copies chosen by a pattern, failures gathered over several
 * calls, and a target that must survive a failed write. Each test works in a temporary folder that
 * init() makes anew. The copier keeps its processed paths and error text from call to call, and
 * the tests read them after copying.
 */
#include "UpdateFixture.h"
#include "app/CFileCopier.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"

#include <QTemporaryDir>
#include <QTest>

using updatefixture::readFile;
using updatefixture::writeFile;

namespace {
// Above every file the tests copy.
constexpr qint64 kBound = 1 << 20;
} // namespace

class TestCFileCopier : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(orvextest::scratchDir("copier") + "/XXXXXX"); }

    void patternCopiesMatchingFilesByName()
    {
        const QString from = m_dir->path() + "/from";
        const QString to = m_dir->path() + "/to";
        // The names differ in letter case and are not written in order: the lower-case pattern
        // must also take "a.OXE", and the processed paths must come out sorted.
        for (const char *name : {"b.oxe", "a.OXE", "c.csv"})
            writeFile(from + '/' + name, name);
        // A folder whose name fits the pattern must not be taken for a file.
        QDir().mkpath(from + "/d.oxe");
        QDir().mkpath(to);
        CFileCopier copier;
        QCOMPARE(copier.copy(from + "/*.oxe", to, kBound), 0);
        QCOMPARE(copier.processedPaths(), QStringList({to + "/a.OXE", to + "/b.oxe"}));
        QCOMPARE(readFile(to + "/a.OXE"), QByteArray("a.OXE"));
        QVERIFY(!QFile::exists(to + "/c.csv"));
        QVERIFY(!copier.hasError());
        // A null source does nothing and keeps the two paths of the call before.
        QCOMPARE(copier.copy(QString(), to, kBound), 0);
        QCOMPARE(copier.processedPaths().size(), 2);
    }

    void failuresAreCollected()
    {
        const QString to = m_dir->path() + "/to";
        // A folder occupies the target's name, so the file cannot be created there.
        QDir().mkpath(to + "/busy.dat");
        writeFile(m_dir->path() + "/busy.dat", "new");
        CFileCopier copier;
        // Both calls return 0 although they fail; the failure shows only in hasError() and
        // errorText().
        QCOMPARE(copier.copy(m_dir->path() + "/absent.dat", to, kBound), 0);
        QCOMPARE(copier.copy(m_dir->path() + "/busy.dat", to, kBound), 0);
        QVERIFY(copier.hasError());
        const QStringList lines = copier.errorText().split('\n');
        // Each failure takes three lines, so the second one starts at index 3.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QString("File I/O error."));
        QCOMPARE(lines[1], m_dir->path() + "/absent.dat");
        QCOMPARE(lines[3], QString("File creation failure."));
        QCOMPARE(lines[4], to + "/busy.dat");
        // Targets are listed even when their copy failed.
        QCOMPARE(copier.processedPaths(), QStringList({to + "/absent.dat", to + "/busy.dat"}));
    }

    void aCopyThatCannotReachTheDiskKeepsTheOldFile_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aCopyThatCannotReachTheDiskKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        folder.fileHolding("motors.oxe", "old motors");
        writeFile(m_dir->path() + "/motors.oxe", "new motors");
        CFileCopier copier;
        // The failure holds only while the copy runs, so the files can be prepared before it and
        // compared after it.
        QCOMPARE(folder.whileFailing([&] { return copier.copyFile(m_dir->path() + "/motors.oxe", folder.path(), kBound); }),
                 CFileCopier::Failed);
        QCOMPARE(copier.lastFailure(), orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
    }
};

ORVEX_TEST(TestCFileCopier)
#include "tst_CFileCopier.moc"
