/*
 * Checks what happens after an installation: the user's folders are created, shipped files are
 * copied into them when the version stamps call for it, and missing shipped folders come back from
 * the bundle DS.oxa. Each test works in a temporary directory of its own, with an install root and
 * a user data folder below it, whose paths reach the processor through the global object. Tests
 * lay out files first, run the processor or the bundle class, then compare files, report text and
 * prompts. The bundle tests also build or read DS.oxa byte by byte, so that its layout is checked
 * independently of the class that writes it.
 */
#include "UpdateFixture.h"
#include "app/CDataBundle.h"
#include "app/CPostInstallProcessor.h"
#include "appstate/COrvexGlobal.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using updatefixture::readFile;
using updatefixture::stampXml;
using updatefixture::writeFile;

namespace {

// The shipped files of the installation, relative to the install root, with their contents.
const QList<QPair<QString, QByteArray>> kShipped = {
    {"data/BTDATA.CSV", "tube,id,od\nBT-20,18.0,18.7\n"},
    {"data/nosecones.csv", "cone,length\nNC-5,60\n"},
    {"data/Kestrel.oxe", "<engine-database/>\n"},
    {"data/EngineVendors.dat", "KST=Kestrel Motors\n"},
    {"data/oxsites.dat", "Field A\n"},
    {"data/readme.txt", "not copied\n"},
    {"DataImport/merge.csv", "material,density\n"},
    {"data/examples/alpha.rkt", "<RocketDesign/>\n"},
};

// The bytes of a bundle entry as the format lays it out.
QByteArray bundleEntry(const QByteArray &name, const QByteArray &folder, const QByteArray &content,
                       QByteArray sizeField = QByteArray())
{
    // Null means the caller left the size out, so the true length is used; passing a text instead
    // lets a test build a header whose size is wrong.
    if (sizeField.isNull())
        sizeField = QByteArray::number(content.size());
    // Padding and cutting keep the fields at exactly 8, 80 and 80 bytes, so the content starts 168
    // bytes into the entry whatever the name is. Content "first" gets the size field "5" followed
    // by seven spaces.
    return sizeField.leftJustified(8, ' ', true) + name.leftJustified(80, ' ', true)
        + folder.leftJustified(80, ' ', true) + content;
}

// The count is written as given and not derived from the entries, so a caller has to keep both in
// step.
QByteArray bundleBytes(int32_t count, const QByteArray &entries)
{
    // The four bytes must exist before the count is stored into them; the entries then start at
    // offset 4.
    QByteArray head(4, '\0');
    qToLittleEndian(count, head.data());
    return head + entries;
}

// Every file below the folder, relative to it.
QStringList filesBelow(const QString &folder)
{
    // Empty folders leave no trace in this list, so a run that created folders but copied nothing
    // compares as empty.
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so sorting makes the list comparable. Capitals sort before
    // small letters: "DataImport/merge.csv" comes before "designs/alpha.rkt".
    files.sort();
    return files;
}

} // namespace

class TestCPostInstallProcessor : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Must exist with its paths set before a processor runs, because the processor is constructed
    // without any path.
    std::unique_ptr<COrvexGlobal> m_global;
    // This path and the user path end in a slash, since the tests append relative names to them
    // directly.
    QString m_root;
    QString m_user;

    // Fills the install root only: neither the user folder nor DS.oxa is touched, so each test
    // decides what was there before.
    void install(int major, int minor1, int minor2, int build)
    {
        writeFile(m_root + "orvexpro.version", stampXml(major, minor1, minor2, build));
        for (const auto &file : kShipped)
            writeFile(m_root + file.first, file.second);
    }

    // True only if the run succeeded without showing a prompt. Calls add up in the given prompts,
    // so reusing one object over two runs also demands that the first was silent.
    bool runProcessor(ScriptedPrompts &prompts)
    {
        CPostInstallProcessor processor;
        processor.createUserFolders();
        const bool result = processor.run();
        // The processor ends with this function, so its report is kept for the checks that follow.
        m_lastReport = processor.report();
        return result && prompts.calls().isEmpty();
    }

    // Not cleared between tests; it is meaningful only after the test itself has run a processor
    // and stored its report.
    QString m_lastReport;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(orvextest::scratchDir("postinstall") + "/XXXXXX");
        m_global = std::make_unique<COrvexGlobal>();
        m_root = m_dir->path() + "/Orvex/";
        m_user = m_dir->path() + "/user/AmbrixComponents/Orvex/";
        m_global->installRoot = m_root;
        m_global->userDataFolder = m_user;
    }
    void cleanup()
    {
        // The global object goes first, so it does not outlive the folder its paths point to.
        m_global.reset();
        m_dir.reset();
    }

    void createsTheUserFolders()
    {
        CPostInstallProcessor processor;
        QVERIFY(processor.createUserFolders());
        for (const char *name : {"Data", "DataImport", "sim_output", "UpdateDownloads", "designs"})
            QVERIFY2(QFileInfo(m_user + name).isDir(), name);
        // The log writes into "logs" when it first writes; no empty folder of another name beside it.
        QVERIFY(!QFileInfo::exists(m_user + "OrvexLog"));
        QVERIFY(processor.errorMessage().isEmpty());
    }

    void folderThatCannotBeCreatedIsNamed()
    {
        // A plain file already holds the name, so no folder can be made there. The exact message
        // expected below also shows that the other four folders are not reported.
        writeFile(m_user + "Data", "a file where the folder belongs");
        CPostInstallProcessor processor;
        QVERIFY(!processor.createUserFolders());
        QCOMPARE(processor.errorMessage(), QString("Cannot create folder: %1Data\n").arg(m_user));
    }

    // A user data folder made read-only gets none of them, root too, as it gets no file: each is named.
    void aReadOnlyUserDataFolderGetsNoFolder()
    {
        QVERIFY(QDir().mkpath(m_user));
        // Reading and entering stay allowed so that the folder can still be listed; only the right
        // to write is taken away.
        QVERIFY(QFile::setPermissions(m_user, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        CPostInstallProcessor processor;
        const bool created = processor.createUserFolders();
        const QStringList entries = QDir(m_user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Write permission returns before the checks: a failing check leaves the function at once,
        // and cleanup must still be able to delete what is inside.
        QFile::setPermissions(m_user, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!created);
        QCOMPARE(entries, QStringList());
        for (const char *name : {"Data", "DataImport", "sim_output", "UpdateDownloads", "designs"})
            QVERIFY2(processor.errorMessage().contains(QString("Cannot create folder: %1%2").arg(m_user, name)), name);
    }

    void firstInstallCopiesTheShippedData()
    {
        install(11, 0, 1, 7);
        ScriptedPrompts prompts;
        QVERIFY(runProcessor(prompts));
        // The full list also proves what is left out: readme.txt is not copied, and the example
        // design lands in "designs" and not below "Data".
        QCOMPARE(filesBelow(m_user), QStringList({"Data/BTDATA.CSV", "Data/EngineVendors.dat", "Data/Kestrel.oxe",
                                                  "Data/nosecones.csv", "Data/oxsites.dat", "DataImport/merge.csv",
                                                  "designs/alpha.rkt", "orvexpro.version"}));
        for (const auto &file : kShipped) {
            // The longer prefix has to be replaced first. Otherwise "data/examples/alpha.rkt"
            // would become "Data/examples/alpha.rkt" and the design would be sought in the wrong
            // folder.
            if (!file.first.endsWith(".txt"))
                QCOMPARE(readFile(m_user + QString(file.first).replace("data/examples/", "designs/").replace("data/", "Data/")),
                         file.second);
        }
        QCOMPARE(readFile(m_user + "orvexpro.version"), stampXml(11, 0, 1, 7));
        // Version numbers 11, 0, 1 and build 7 are shown as 11.0.1f7; with no stamp in the user
        // folder the previous version reads "None".
        QCOMPARE(m_lastReport, QString("Orvex post install processing\n\nInstalled version: 11.0.1f7\n"
                                       "Previous version: None\nInstallation updates completed.\n"
                                       "Upgrade to version 11.0.1f7 complete\n"));
        // The same run also packs the shipped data into the bundle, from which lost folders can
        // later be restored.
        QVERIFY(QFile::exists(m_root + "DS.oxa"));
    }

    void secondStartCopiesNothing()
    {
        install(11, 0, 1, 7);
        ScriptedPrompts prompts;
        QVERIFY(runProcessor(prompts));
        // Two changed files and one removed file make any copying visible: an overwrite would undo
        // the changes, and a restore would bring the removed file back.
        writeFile(m_user + "Data/Kestrel.oxe", "the user's own motors");
        writeFile(m_user + "Data/BTDATA.CSV", "the user's own tubes");
        QFile::remove(m_user + "DataImport/merge.csv");
        QVERIFY(runProcessor(prompts));
        QCOMPARE(readFile(m_user + "Data/Kestrel.oxe"), QByteArray("the user's own motors"));
        QCOMPARE(readFile(m_user + "Data/BTDATA.CSV"), QByteArray("the user's own tubes"));
        QVERIFY(!QFile::exists(m_user + "DataImport/merge.csv"));
        QVERIFY(m_lastReport.endsWith("Previous version: 11.0.1f7\nInstallation updates completed.\n"
                                      "Versions match. No upgrade required.\n"));
    }

    void upgradeKeepsTheUsersDatabases()
    {
        install(11, 0, 1, 7);
        ScriptedPrompts prompts;
        QVERIFY(runProcessor(prompts));
        writeFile(m_user + "Data/Kestrel.oxe", "the user's own motors");
        writeFile(m_user + "Data/BTDATA.CSV", "the user's own tubes");
        writeFile(m_user + "designs/alpha.rkt", "the user's changed example");
        writeFile(m_root + "data/Kestrel.oxe", "<engine-database version=\"2\"/>\n");
        writeFile(m_root + "orvexpro.version", stampXml(11, 0, 2, 1));
        QVERIFY(runProcessor(prompts));
        // An upgrade replaces the engine database with the installed one, while the tube list and
        // the example design keep the user's changes.
        QCOMPARE(readFile(m_user + "Data/Kestrel.oxe"), QByteArray("<engine-database version=\"2\"/>\n"));
        QCOMPARE(readFile(m_user + "Data/BTDATA.CSV"), QByteArray("the user's own tubes"));
        QCOMPARE(readFile(m_user + "designs/alpha.rkt"), QByteArray("the user's changed example"));
        QCOMPARE(readFile(m_user + "orvexpro.version"), stampXml(11, 0, 2, 1));
        QVERIFY(m_lastReport.endsWith("Previous version: 11.0.1f7\nInstallation updates completed.\n"
                                      "Upgrade to version 11.0.2f1 complete\n"));
    }

    void newerDataStampCopiesNothing()
    {
        install(11, 0, 1, 7);
        // The user's data is stamped 11.0.2f1 against an installed 11.0.1f7: the third number
        // decides, although the build number 1 is lower than 7.
        writeFile(m_user + "orvexpro.version", stampXml(11, 0, 2, 1));
        ScriptedPrompts prompts;
        QVERIFY(runProcessor(prompts));
        QCOMPARE(filesBelow(m_user), QStringList({"orvexpro.version"}));
        QCOMPARE(readFile(m_user + "orvexpro.version"), stampXml(11, 0, 2, 1));
    }

    // A copy that fails keeps the user's file, is reported, and leaves the data stamp alone so
    // that the next start tries again.
    void failedCopyIsReportedAndTriedAgain()
    {
        install(11, 0, 1, 7);
        QDir().mkpath(m_user + "Data/oxsites.dat"); // a folder where the file belongs
        writeFile(m_user + "Data/Kestrel.oxe", "the user's own motors");
        ScriptedPrompts prompts;
        CPostInstallProcessor processor;
        // A failed copy does not make run() return false; it shows in the prompt, in
        // reportNeeded() and in the absent stamp.
        QVERIFY(processor.run());
        QCOMPARE(prompts.calls().size(), 1);
        QCOMPARE(prompts.calls()[0].title, QString("Orvex installation update"));
        QCOMPARE(prompts.calls()[0].parent, nullptr);
        const QString report = prompts.calls()[0].text;
        QVERIFY2(report.contains("File creation failure.\n" + m_user + "Data/oxsites.dat\n"), qPrintable(report));
        QVERIFY(report.endsWith("\nUpgrade to version 11.0.1f7 failed."));
        QVERIFY(processor.reportNeeded());
        QCOMPARE(readFile(m_user + "Data/Kestrel.oxe"), QByteArray("<engine-database/>\n")); // the others copied
        QVERIFY(!QFile::exists(m_user + "orvexpro.version"));

        // With the obstacle gone the second run must finish without a prompt, which runProcessor
        // checks, and only then is the stamp written.
        QDir(m_user + "Data/oxsites.dat").removeRecursively();
        ScriptedPrompts again;
        QVERIFY(runProcessor(again));
        QCOMPARE(readFile(m_user + "Data/oxsites.dat"), QByteArray("Field A\n"));
        QCOMPARE(readFile(m_user + "orvexpro.version"), stampXml(11, 0, 1, 7));
    }

    void unreadableInstalledStampCopiesNothing()
    {
        install(11, 0, 1, 7);
        // Well-formed XML that carries no version, so the file can be read but yields no stamp.
        writeFile(m_root + "orvexpro.version", "<Version/>");
        ScriptedPrompts prompts;
        CPostInstallProcessor processor;
        processor.createUserFolders();
        QVERIFY(processor.run());
        QCOMPARE(prompts.calls().size(), 1);
        const QString report = prompts.calls()[0].text;
        QVERIFY2(report.startsWith("Orvex post install processing\n\nUnable to parse the installed version stamp "
                                   "file.\nFile: " + m_root + "orvexpro.version\nError: (1015) "),
                 qPrintable(report));
        // The two spaces are intended: the installed version is unknown, so nothing stands between
        // "version" and "failed".
        QVERIFY(report.endsWith("Previous version: None\n\nUpgrade to version  failed."));
        QVERIFY(filesBelow(m_user).isEmpty());
    }

    void missingShippedFoldersAreRestoredFromTheBundle()
    {
        install(11, 0, 1, 7);
        // The bundle must be packed while the folders still exist; they are removed only
        // afterwards.
        QVERIFY(CDataBundle(m_root).pack());
        QDir(m_root + "data").removeRecursively();
        QDir(m_root + "DataImport").removeRecursively();
        ScriptedPrompts prompts;
        QVERIFY(runProcessor(prompts));
        QCOMPARE(readFile(m_root + "data/Kestrel.oxe"), QByteArray("<engine-database/>\n"));
        QCOMPARE(readFile(m_root + "DataImport/merge.csv"), QByteArray("material,density\n"));
        // The text file is not part of the bundle, so restoring cannot bring it back.
        QVERIFY(!QFile::exists(m_root + "data/readme.txt"));
        // The user's copy shows that restoring comes before copying within one run.
        QCOMPARE(readFile(m_user + "Data/EngineVendors.dat"), QByteArray("KST=Kestrel Motors\n"));
    }

    // The bundle read by the format's own rules: its count, then each header and content.
    void packedBundleFollowsTheFormat()
    {
        install(11, 0, 1, 7);
        // 85 letters plus ".oxe" make 89 characters, more than the 80 of the name field; such a
        // file is left out, not cut. That leaves 6 entries, as readme.txt and the example design
        // are not packed either.
        const QString longName = QString(85, 'x') + ".oxe";
        writeFile(m_root + "data/" + longName, "a name longer than its field");
        QVERIFY(CDataBundle(m_root).pack());
        const QByteArray bytes = readFile(m_root + "DS.oxa");
        QCOMPARE(qFromLittleEndian<int32_t>(bytes.constData()), 6);
        QStringList entries;
        int offset = 4;
        // Each step skips a 168-byte header and its content. The first entry, merge.csv, has 17
        // bytes of content, so the second starts at 4 + 168 + 17 = 189.
        while (offset < bytes.size()) {
            const int size = bytes.mid(offset, 8).trimmed().toInt();
            const QString name = QString::fromUtf8(bytes.mid(offset + 8, 80)).trimmed();
            const QString folder = QString::fromUtf8(bytes.mid(offset + 88, 80)).trimmed();
            const QByteArray content = bytes.mid(offset + 168, size);
            QCOMPARE(content, readFile(m_root + folder + '/' + name));
            entries << folder + '/' + name;
            offset += 168 + size;
        }
        // Ending exactly at the file's length rules out both a last entry cut short and stray
        // bytes behind it.
        QCOMPARE(offset, bytes.size());
        QCOMPARE(entries, QStringList({"DataImport/merge.csv", "data/BTDATA.CSV", "data/EngineVendors.dat",
                                       "data/Kestrel.oxe", "data/nosecones.csv", "data/oxsites.dat"}));
        // The mask drops the digit for the current user, which depends on who runs the test. Left
        // are full rights for the owner, and reading and executing for group and others.
        const QFileDevice::Permissions ownerGroupOther(0x7077);
        QCOMPARE(QFile::permissions(m_root + "DS.oxa") & ownerGroupOther, QFileDevice::Permissions(0x7055));
    }

    void aBundleThatCannotReachTheDiskKeepsTheOldOne_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aBundleThatCannotReachTheDiskKeepsTheOldOne()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        // The old bundle has to be in place before writing starts to fail, as it is what must
        // survive.
        folder.fileHolding("DS.oxa", "the bundle of the last install");
        QVERIFY(!folder.whileFailing([&folder] { return CDataBundle(folder.path() + "/").pack(); }));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // A last entry larger than the write buffer goes to the disk in one write, which the limit cuts
    // short without an error of its own.
    void aBundleCutShortInsideItsLastEntryKeepsTheOldOne()
    {
        install(11, 0, 1, 7);
        // 20000 lines of 10 bytes make 200000 bytes, twice the limit set below, and the name sorts
        // behind the other data files so that this entry is packed last.
        writeFile(m_root + "data/zlast.oxe", QByteArray("<engine/>\n").repeated(20000));
        const QByteArray old = "the bundle of the last install";
        writeFile(m_root + "DS.oxa", old);
        QString reason;
        {
            // The limit holds only inside this block, so the checks after it run without it.
            FileSizeLimit limit(100000);
            QVERIFY(limit.active());
            QVERIFY(!CDataBundle(m_root).pack(&reason));
        }
        QCOMPARE(readFile(m_root + "DS.oxa"), old);
        QCOMPARE(reason, orvextest::systemReason(orvextest::WriteFailure::FileSizeLimit));
        // The exact list also shows that no half-written file is left beside the old bundle.
        QCOMPARE(QDir(m_root).entryList(QDir::Files), QStringList({"DS.oxa", "orvexpro.version"}));
    }

    void aBundleThatCannotBeWrittenIsReported()
    {
        install(11, 0, 1, 7);
        writeFile(m_root + "data/zlast.oxe", QByteArray("<engine/>\n").repeated(20000));
        ScriptedPrompts prompts;
        {
            FileSizeLimit limit(100000);
            QVERIFY(limit.active());
            CPostInstallProcessor processor;
            processor.createUserFolders();
            processor.run();
            // Taken inside the block because the processor ends there.
            m_lastReport = processor.report();
        }
        // No bundle existed before this run, so a failed write must leave none, not a partial one.
        QVERIFY(!QFile::exists(m_root + "DS.oxa"));
        QVERIFY2(m_lastReport.contains(QString("Unable to write the data bundle.\nFile: %1DS.oxa\nError: (1006) %2\n")
                                           .arg(m_root, orvextest::systemReason(orvextest::WriteFailure::FileSizeLimit))),
                 qPrintable(m_lastReport));
    }

    void bundleOf200EntriesRestoresThemAll()
    {
        QByteArray entries;
        // The number appears in both name and content, so a mix-up between entries shows, and
        // contents of different length force the reader to follow each size field.
        for (int i = 0; i < 200; ++i)
            entries += bundleEntry(QByteArray("motor") + QByteArray::number(i) + ".oxe", "data",
                                   QByteArray("<engine n=\"") + QByteArray::number(i) + "\"/>");
        writeFile(m_root + "DS.oxa", bundleBytes(200, entries));
        QVERIFY(CDataBundle(m_root).unpack());
        QCOMPARE(QDir(m_root + "data").entryList(QDir::Files).size(), 200);
        QCOMPARE(readFile(m_root + "data/motor137.oxe"), QByteArray("<engine n=\"137\"/>"));
    }

    // Names that would leave the folder are refused; nothing is written outside it.
    void craftedBundleWritesNothingOutside()
    {
        // Refused here are names with a slash or backslash, "..", an absolute path and an empty
        // name, as well as an unknown folder. "DATA" is accepted despite its case and lands in
        // "data".
        const QByteArray entries = bundleEntry("../x", "data", "escaped")
            + bundleEntry("..", "DataImport", "parent") + bundleEntry("/tmp/orvex-absolute.csv", "data", "absolute")
            + bundleEntry("sub/inner.oxe", "data", "nested") + bundleEntry("..\\win.oxe", "data", "backslash")
            + bundleEntry("", "data", "no name") + bundleEntry("good.oxe", "DATA", "kept")
            + bundleEntry("other.oxe", "Elsewhere", "other folder") + bundleEntry("merge.csv", "DataImport", "kept too");
        writeFile(m_root + "DS.oxa", bundleBytes(9, entries));
        // Refused entries do not count as failure and do not stop the reading: the ninth and last
        // entry is still written.
        QVERIFY(CDataBundle(m_root).unpack());
        // Listing from the temporary directory, one level above the install root, also catches
        // files that escaped the root.
        QCOMPARE(filesBelow(m_dir->path()), QStringList({"Orvex/DS.oxa", "Orvex/DataImport/merge.csv",
                                                         "Orvex/data/good.oxe"}));
        QVERIFY(!QFile::exists("/tmp/orvex-absolute.csv"));
        QCOMPARE(readFile(m_root + "data/good.oxe"), QByteArray("kept"));
    }

    void damagedBundleStopsAtTheDamage_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QByteArray>("rest"); // what follows the damage
        const QByteArray next = bundleEntry("c.oxe", "data", "c");
        QTest::newRow("size not a number") << bundleEntry("b.oxe", "data", "xx", "12a") << next;
        QTest::newRow("negative size") << bundleEntry("b.oxe", "data", "xx", "-1") << next;
        // The size claims far more bytes than the file has left.
        QTest::newRow("content cut short") << bundleEntry("b.oxe", "data", "xx", "99999999") << next;
        // Only 13 of the 168 header bytes are there, so nothing can follow this row's damage.
        QTest::newRow("header cut short") << QByteArray("12      b.oxe") << QByteArray();
    }
    void damagedBundleStopsAtTheDamage()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(QByteArray, rest);
        writeFile(m_root + "DS.oxa", bundleBytes(3, bundleEntry("a.oxe", "data", "first") + damaged + rest));
        QVERIFY(!CDataBundle(m_root).unpack());
        // The entry before the damage stays on disk, while "c.oxe" behind it is not written even
        // though its own bytes are intact.
        QCOMPARE(filesBelow(m_root + "data"), QStringList({"a.oxe"}));
    }
};

ORVEX_TEST(TestCPostInstallProcessor)
#include "tst_CPostInstallProcessor.moc"
