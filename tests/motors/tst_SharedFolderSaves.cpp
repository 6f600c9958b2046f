#include "DatabaseTestSupport.h"
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/UnprivilegedUser.h"
#include "foundation/FileCommit.h"
#include "foundation/FileStamp.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "motors/COXDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A system user and its group that exist on every Debian system, and a group of no user.
constexpr uid_t kOtherUser = 1; // daemon
constexpr gid_t kOtherUsersGroup = 1; // daemon
constexpr gid_t kGroupOfNobody = 4242;

const QByteArray kDesign = "<design/>\n";
const QByteArray kSharedCatalogue = "Mfg,Part,Desc\nAlpha Tubes,AF-1,Tube one\n";
const QByteArray kSavedCatalogue = "Mfg,Part,Desc\nAlpha Tubes,AF-1,Tube one longer\n";

// The two ways a file is replaced: a save through the program's question before saving over a file
// (designs, motor files), and a catalogue's record rewritten.
const char *const kFiles[] = {"design.rkt", "BTDATA.CSV"};

// The folder the probe saves in, the answer it gives to a question, and who the question names.
const char kSharedFolderVariable[] = "ORVEX_SHARED_FOLDER";
const char kAnswerVariable[] = "ORVEX_SHARED_ANSWER";
const char kSharedLostVariable[] = "ORVEX_SHARED_LOST";
// The image of the question the probe saw.
const char kQuestionImage[] = "question.png";

const char kNeedsRoot[] = "Only root can give files to other users and groups: run the tests as root to check this.";

QString groupName(gid_t group)
{
    const struct group *entry = ::getgrgid(group);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

QString userName(uid_t user)
{
    const struct passwd *entry = ::getpwuid(user);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

struct stat statusOf(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Saves both files of the folder, answering a question with overwrite or not; whether each was saved.
QList<bool> saveBoth(const QString &folder, bool overwrite, ScriptedPrompts &prompts)
{
    prompts.answer(overwrite ? 0 : 2);
    prompts.answer(int(overwrite ? QzanPromptService::Yes : QzanPromptService::No));
    const QString design = folder + "/" + kFiles[0];
    const bool designSaved = askBeforeSavingOver(nullptr, "Orvex", design, QzanFileStamp::of(design, 1 << 24))
            == ChangedFileAnswer::Overwrite
        && saveWholeFile(design, "<design saved=\"1\"/>\n");
    COXDatabase catalogue(folder + "/" + kFiles[1]);
    catalogue.setFieldText(0, "Alpha Tubes");
    catalogue.setFieldText(1, "AF-1");
    catalogue.setFieldText(2, "Tube one longer");
    const bool catalogueSaved = catalogue.open(true) && catalogue.WriteRecord(1, true);
    return {designSaved, catalogueSaved};
}

// Puts both files into the folder with the owner, group and mode.
void prepareFiles(const QString &folder, uid_t owner, gid_t group, mode_t mode)
{
    dbtest::writeBytes(folder + "/" + kFiles[0], kDesign);
    dbtest::writeBytes(folder + "/" + kFiles[1], kSharedCatalogue);
    for (const char *name : kFiles) {
        const QByteArray path = QFile::encodeName(folder + "/" + name);
        QCOMPARE(::chown(path.constData(), owner, group), 0);
        QCOMPARE(::chmod(path.constData(), mode), 0);
    }
}

} // namespace

// Saves by an unprivileged user in a child process, on files the test prepared.
class SharedFolderSavesProbe : public QObject
{
    Q_OBJECT
private slots:
    void saveBoth()
    {
        const QString folder = QString::fromLocal8Bit(qgetenv(kSharedFolderVariable));
        const bool overwrite = qgetenv(kAnswerVariable) == "overwrite";
        const QString lost = QString::fromLocal8Bit(qgetenv(kSharedLostVariable));
        ScriptedPrompts prompts;
        const QList<bool> saved = ::saveBoth(folder, overwrite, prompts);
        const bool asked = !lost.isEmpty();
        QCOMPARE(saved, (QList<bool>{overwrite || !asked, overwrite || !asked}));
        if (!asked) {
            QVERIFY(prompts.calls().isEmpty());
            return;
        }
        QCOMPARE(prompts.texts("choice"),
                 QStringList{QString("Saving replaces the file %1/design.rkt by a file of yours that %2 can no longer "
                                     "write: you may not give it the group or the owner of the file it replaces.\n\n"
                                     "Overwrite saves it all the same. Save As\u2026 keeps it as it is and saves this "
                                     "version under another name.")
                                 .arg(folder, lost)});
        QCOMPARE(prompts.texts("question"),
                 QStringList{QString("The database file:\n\"%1/BTDATA.CSV\"\nis replaced by a file of yours that %2 "
                                     "can no longer write: you may not give it the group or the owner of the file it "
                                     "replaces.\nReplace it all the same?")
                                 .arg(folder, lost)});
        QVERIFY(prompts.texts("message").isEmpty());
    }

    // The question before saving the design, in the program's own dialog, saved as an image into the
    // folder and answered Cancel.
    void showTheQuestion()
    {
        const QString folder = QString::fromLocal8Bit(qgetenv(kSharedFolderVariable));
        QzanDialogPrompts dialogs;
        QzanPromptService *previous = QzanPromptService::install(&dialogs);
        ModalDriver answer([&folder](QDialog &box) {
            QVERIFY(box.grab().save(folder + "/" + kQuestionImage));
            box.reject();
        });
        const QString design = folder + "/" + kFiles[0];
        const ChangedFileAnswer answered = askBeforeSavingOver(nullptr, "Orvex", design, QzanFileStamp::of(design, 1 << 24));
        QzanPromptService::install(previous);
        QVERIFY(answered == ChangedFileAnswer::Cancel);
    }
};

ORVEX_TEST_PROBE(SharedFolderSavesProbe)

// A save in a folder that several users share keeps the group of the file it replaces, and its owner
// where the program may set it; where the new file would take from others the right to write it, the
// user is asked first.
class TestSharedFolderSaves : public QObject
{
    Q_OBJECT
private slots:
    // Root keeps both owner and group, and asks nothing.
    void rootKeepsTheOwnerAndTheGroup()
    {
        if (!orvextest::runsAsRoot())
            QSKIP(kNeedsRoot);
        orvextest::UnprivilegedFolder folder;
        QVERIFY(folder.isValid());
        prepareFiles(folder.path(), kOtherUser, kOtherUsersGroup, 0664);
        ScriptedPrompts prompts;
        QCOMPARE(saveBoth(folder.path(), true, prompts), (QList<bool>{true, true}));
        QCOMPARE(prompts.calls().size(), 0);
        for (const char *name : kFiles) {
            const struct stat status = statusOf(folder.filePath(name));
            QCOMPARE(status.st_uid, kOtherUser);
            QCOMPARE(status.st_gid, kOtherUsersGroup);
            QCOMPARE(status.st_mode & 07777, mode_t(0664));
        }
        QCOMPARE(dbtest::readBytes(folder.filePath(kFiles[1])), kSavedCatalogue);
    }

    // A user of the file's group saves it: the new file is the user's, in the old file's group, and
    // everyone who could write it still can (the owner through the group), so nothing is asked. Where
    // the group cannot be kept (the user is not in it), or the owner is not in the group kept, the
    // user is asked first and Cancel leaves the files as they were.
    void aUserSavesAFileOfTheGroup_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<QVector<gid_t>>("userGroups");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<uint>("newGroup");
        QTest::newRow("a member of the group") << uint(kOtherUser) << uint(kOtherUsersGroup)
                                               << QVector<gid_t>{kOtherUsersGroup} << QString() << true
                                               << uint(kOtherUsersGroup);
        const QString groupLost = "the group " + groupName(kOtherUsersGroup);
        QTest::newRow("the user's file of a group the user is not in, overwrite")
            << uint(orvextest::kUnprivilegedUid) << uint(kOtherUsersGroup) << QVector<gid_t>{} << groupLost << true
            << uint(orvextest::kUnprivilegedGid);
        QTest::newRow("the user's file of a group the user is not in, cancel")
            << uint(orvextest::kUnprivilegedUid) << uint(kOtherUsersGroup) << QVector<gid_t>{} << groupLost << false
            << uint(kOtherUsersGroup);
        QTest::newRow("an owner outside the group, overwrite")
            << uint(kOtherUser) << uint(kGroupOfNobody) << QVector<gid_t>{kGroupOfNobody}
            << "its owner " + userName(kOtherUser) << true << uint(kGroupOfNobody);
    }
    void aUserSavesAFileOfTheGroup()
    {
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(QVector<gid_t>, userGroups);
        QFETCH(QString, lost);
        QFETCH(bool, overwrite);
        QFETCH(uint, newGroup);
        if (!orvextest::runsAsRoot())
            QSKIP(kNeedsRoot);
        orvextest::UnprivilegedFolder folder;
        QVERIFY(folder.isValid());
        // A folder of the file's group that passes no group on to new files, which the group may write
        // (and others too where the user is not in the group).
        const QByteArray path = QFile::encodeName(folder.path());
        QCOMPARE(::chown(path.constData(), 0, group), 0);
        QCOMPARE(::chmod(path.constData(), userGroups.contains(group) ? 0775 : 0777), 0);
        prepareFiles(folder.path(), owner, group, 0664);
        QProcessEnvironment variables;
        variables.insert(kSharedFolderVariable, folder.path());
        variables.insert(kAnswerVariable, overwrite ? "overwrite" : "cancel");
        variables.insert(kSharedLostVariable, lost);
        QString output;
        QVERIFY2(orvextest::runProbeUnprivileged("SharedFolderSavesProbe", "saveBoth", variables, userGroups, output),
                 qPrintable(output));
        const bool saved = overwrite || lost.isEmpty();
        for (const char *name : kFiles) {
            const struct stat status = statusOf(folder.filePath(name));
            QCOMPARE(uint(status.st_uid), saved ? uint(orvextest::kUnprivilegedUid) : owner);
            QCOMPARE(uint(status.st_gid), newGroup);
            QCOMPARE(status.st_mode & 07777, mode_t(0664));
        }
        QCOMPARE(dbtest::readBytes(folder.filePath(kFiles[1])), saved ? kSavedCatalogue : kSharedCatalogue);
        QCOMPARE(dbtest::readBytes(folder.filePath(kFiles[0])), saved ? QByteArray("<design saved=\"1\"/>\n") : kDesign);
    }

    // The question before a save that others could no longer write, as the program shows it to a user
    // outside the file's group.
    void theQuestionScreenshot()
    {
        if (!orvextest::runsAsRoot())
            QSKIP(kNeedsRoot);
        orvextest::UnprivilegedFolder folder;
        QVERIFY(folder.isValid());
        QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        prepareFiles(folder.path(), orvextest::kUnprivilegedUid, kOtherUsersGroup, 0664);
        QProcessEnvironment variables;
        variables.insert(kSharedFolderVariable, folder.path());
        QString output;
        QVERIFY2(orvextest::runProbeUnprivileged("SharedFolderSavesProbe", "showTheQuestion", variables, {}, output),
                 qPrintable(output));
        const QImage shown(folder.filePath(kQuestionImage));
        QVERIFY(!shown.isNull());
        QVERIFY(orvextest::saveScreenshot(shown, "save-takes-the-right-to-write.png"));
        QCOMPARE(dbtest::readBytes(folder.filePath(kFiles[0])), kDesign);
    }
};

ORVEX_TEST(TestSharedFolderSaves)
#include "tst_SharedFolderSaves.moc"
