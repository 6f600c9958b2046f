/*
 * Tests the preferences' data commands on real files: the backup of the data folder, the reset of
 * the motor files and the factory reset. Each test builds a PreferencesFixture, fills folders
 * under its global object's paths, queues the answer to the coming question and then either calls
 * the controller or clicks a button in the dialog. Results are read back from the disk and from
 * the prompts the fixture recorded, whose order shows how far a command got. File contents differ
 * between user and shipped copies, so the bytes tell which one survived.
 */
#include "PreferencesFixture.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanConfigFile.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Creates missing parent folders first and replaces an existing file, since WriteOnly truncates.
// Returns false when the file cannot be opened or takes fewer bytes than given.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing or unreadable file gives an empty array, so a comparison with non-empty text also
// proves that the file exists.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries and folders are listed too, so anything copied by mistake shows up. The order is
// by name, which the expected lists rely on.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The user's data folder: two motor files, a database, a hidden file and a sub-folder.
void fillDataFolder(const QString &data)
{
    writeFile(data + "/Tern_C6R.oxe", "user's own C6R");
    writeFile(data + "/Kestrel.oxe", "user's Kestrel");
    writeFile(data + "/Materials.csv", "wood,0.5");
    writeFile(data + "/.hidden", "not copied");
    writeFile(data + "/sub/inner.txt", "not copied");
}

// Fills the user's data folder, ships a C6R with the installation and presses the motor reset
// button, answering the question; the data folder.
QString resetMotors(PreferencesFixture &f, QzanPromptService::Button answer)
{
    // The folder paths in the global object end in a slash, so names are appended directly.
    const QString data = f.global->userDataFolder + "Data";
    fillDataFolder(data);
    writeFile(f.global->installRoot + "data/Tern_C6R.oxe", "shipped C6R");
    // Queued before the dialog runs, because the question comes up while the click is being
    // handled.
    f.prompts.answer(answer);
    f.run([](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
        dialog.aeu_tcoResetEngineDatabaseButton->click();
    });
    return data;
}

} // namespace

class TestPreferencesDataCommands : public QObject
{
    Q_OBJECT
private slots:
    void backupCopiesTheTopLevelFilesIntoADatedFolder()
    {
        PreferencesFixture f;
        const QString data = f.global->userDataFolder + "Data";
        fillDataFolder(data);
        ApplicationSettingsController controller(f.host);
        // The two clock readings bracket the backup, so the time in the folder name can be checked
        // without knowing it in advance.
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(controller.backupOldDataFolder(data));
        const QDateTime after = QDateTime::currentDateTime();

        const QString root = f.global->userDataFolder + "Data_Backup";
        const QStringList stamps = entries(root);
        QCOMPARE(stamps.size(), 1);
        // The name holds month, day and year, then hour, minute and second; the groups are
        // therefore reordered as 3, 1, 2 for QDate.
        const QRegularExpressionMatch stamp =
            QRegularExpression("^Data_(\\d\\d)-(\\d\\d)-(\\d{4})_(\\d\\d)-(\\d\\d)-(\\d\\d)$").match(stamps.first());
        QVERIFY2(stamp.hasMatch(), qPrintable(stamps.first()));
        const QDateTime made(QDate(stamp.captured(3).toInt(), stamp.captured(1).toInt(), stamp.captured(2).toInt()),
                             QTime(stamp.captured(4).toInt(), stamp.captured(5).toInt(), stamp.captured(6).toInt()));
        // The name has whole seconds only, so the lower bound drops its milliseconds: a backup
        // started at 10:00:07.600 is stamped 10:00:07, which would otherwise seem to be earlier
        // than its start.
        QVERIFY(made >= before.addMSecs(-before.time().msec()) && made <= after);

        const QString target = root + "/" + stamps.first();
        // The hidden file and the sub-folder are absent: only the top-level visible files are
        // copied.
        QCOMPARE(entries(target), QStringList({"Kestrel.oxe", "Materials.csv", "Tern_C6R.oxe"}));
        QCOMPARE(fileBytes(target + "/Tern_C6R.oxe"), QByteArray("user's own C6R"));
        QCOMPARE(fileBytes(target + "/Materials.csv"), QByteArray("wood,0.5"));
        QCOMPARE(f.prompts.titles(), QStringList{"Backup of Old Data"});
        QCOMPARE(f.prompts.texts("message"), QStringList{"Your older data is safely stored at:\n" + target});
    }

    void aSecondBackupInTheSameSecondReplacesTheCopies()
    {
        PreferencesFixture f;
        const QString data = f.global->userDataFolder + "Data";
        fillDataFolder(data);
        ApplicationSettingsController controller(f.host);
        // Both backups fall into one second unless the clock turns between them: then two folders.
        QVERIFY(controller.backupOldDataFolder(data));
        // Changed between the backups, so the bytes show whether the second one replaced the first
        // copy or kept it.
        writeFile(data + "/Tern_C6R.oxe", "changed C6R");
        QVERIFY(controller.backupOldDataFolder(data));
        const QString root = f.global->userDataFolder + "Data_Backup/";
        // One folder or two, the last name is the newer backup here: a stamp ending in 10-00-08
        // sorts after one ending in 10-00-07.
        const QStringList stamps = entries(root);
        QCOMPARE(fileBytes(root + stamps.last() + "/Tern_C6R.oxe"), QByteArray("changed C6R"));
    }

    void aMissingFolderIsNotBackedUp()
    {
        PreferencesFixture f;
        ApplicationSettingsController controller(f.host);
        const QString missing = f.folder.path() + "/nowhere/Data";
        QVERIFY(!controller.backupOldDataFolder(missing));
        // An empty folder name with the suffix added would end up in the working directory, so
        // that place is checked as well as the one beside the missing folder.
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + "/_Backup"));
        QVERIFY(!QFileInfo::exists(missing + "_Backup"));
        QCOMPARE(f.prompts.calls().size(), 1);
        QVERIFY(f.prompts.texts("message").first().contains(missing));
    }

    void motorResetRestoresTheShippedMotorsAfterABackup()
    {
        PreferencesFixture f;
        // With the C6R this covers each case: the C6R exists on both sides and is replaced, the
        // D12R is only shipped and is added, Kestrel is only the user's and stays. Materials.csv
        // exists on both sides but is no motor file, so the user's copy must remain.
        writeFile(f.global->installRoot + "data/Osprey_D12R.oxe", "shipped D12R");
        writeFile(f.global->installRoot + "data/Materials.csv", "shipped materials");
        const QString data = resetMotors(f, QzanPromptService::Yes);
        QCOMPARE(fileBytes(data + "/Tern_C6R.oxe"), QByteArray("shipped C6R"));
        QCOMPARE(fileBytes(data + "/Osprey_D12R.oxe"), QByteArray("shipped D12R"));
        QCOMPARE(fileBytes(data + "/Kestrel.oxe"), QByteArray("user's Kestrel"));
        QCOMPARE(fileBytes(data + "/Materials.csv"), QByteArray("wood,0.5"));
        const QString root = f.global->userDataFolder + "Data_Backup/";
        // The backup holds the user's bytes, which proves that it was taken before the shipped
        // file was copied over them.
        QCOMPARE(fileBytes(root + entries(root).first() + "/Tern_C6R.oxe"), QByteArray("user's own C6R"));
        QCOMPARE(f.prompts.titles(), QStringList({"Warning", "Backup of Old Data", "Reset default engine data"}));
        QCOMPARE(f.prompts.texts("message").last(), QString("Engine dataset has been reset to default."));
    }

    void motorResetDeclinedChangesNothing()
    {
        PreferencesFixture f;
        const QString data = resetMotors(f, QzanPromptService::No);
        QCOMPARE(fileBytes(data + "/Tern_C6R.oxe"), QByteArray("user's own C6R"));
        QVERIFY(!QFileInfo::exists(f.global->userDataFolder + "Data_Backup"));
        // The question itself is the one prompt; declining brings no further message.
        QCOMPARE(f.prompts.calls().size(), 1);
    }

    void motorResetStopsWhenTheBackupFails()
    {
        PreferencesFixture f;
        // A file where the backup folder belongs: the backup cannot be made.
        writeFile(f.global->userDataFolder + "Data_Backup", "in the way");
        const QString data = resetMotors(f, QzanPromptService::Yes);
        QCOMPARE(fileBytes(data + "/Tern_C6R.oxe"), QByteArray("user's own C6R"));
        // The list ends with the backup's message: no report of a finished reset follows, and the
        // user's motor file is untouched.
        QCOMPARE(f.prompts.titles(), QStringList({"Warning", "Backup of Old Data"}));
        QVERIFY(!f.prompts.texts("message").first().contains("safely stored"));
    }

    void motorResetOnADiskThatCannotTakeTheBytesKeepsTheUsersMotors_data()
    {
        orvextest::addWriteFailureRows();
    }
    void motorResetOnADiskThatCannotTakeTheBytesKeepsTheUsersMotors()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        PreferencesFixture f;
        // Moved to the failing folder before any path is built from it, with the slash that the
        // joins need.
        f.global->userDataFolder = folder.path() + "/";
        const QString data = f.global->userDataFolder + "Data";
        fillDataFolder(data);
        writeFile(f.global->installRoot + "data/Tern_C6R.oxe", "shipped C6R");
        f.prompts.answer(QzanPromptService::Yes);
        // The files are set up beforehand, so only the reset itself meets the write failure.
        folder.whileFailing([&f] {
            return f.run([](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
                dialog.aeu_tcoResetEngineDatabaseButton->click();
            });
        });
        QCOMPARE(fileBytes(data + "/Tern_C6R.oxe"), QByteArray("user's own C6R"));
        QVERIFY(!f.prompts.texts("message").join('\n').contains("safely stored"));
        // The user must be told the system's own reason for the failure, not just that the backup
        // failed.
        QVERIFY2(f.prompts.texts("message").join('\n').contains(orvextest::systemReason(failure)),
                 qPrintable(f.prompts.texts("message").join('\n')));
    }

    // Nothing is written to the installation's data folder here. Although the answer is Yes, no
    // backup appears, so the lack of shipped motors has to be noticed before the backup step.
    void motorResetWithoutShippedMotorsChangesNothing()
    {
        PreferencesFixture f;
        const QString data = f.global->userDataFolder + "Data";
        fillDataFolder(data);
        f.prompts.answer(QzanPromptService::Yes);
        f.run([](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.aeu_tcoResetEngineDatabaseButton->click();
        });
        QVERIFY(!QFileInfo::exists(f.global->userDataFolder + "Data_Backup"));
        QCOMPARE(f.prompts.titles(), QStringList({"Warning", "Reset default engine data"}));
        QVERIFY(f.prompts.texts("message").first().contains("nothing was changed"));
    }

    void factoryResetDeletesTheSettingsAndRestarts()
    {
        PreferencesFixture f;
        // A value other than the default of 10, written, closed and read back, proves that the
        // file really carries the setting before the reset deletes it.
        f.global->mruLimit = 3;
        f.global->writeSettings();
        QVERIFY(f.global->closeSettingsFile());
        QVERIFY(QFileInfo::exists(f.settingsPath()));
        QVERIFY(f.global->readSettings());
        QCOMPARE(f.global->mruLimit, 3);

        f.prompts.answer(QzanPromptService::Ok);
        const int result = f.run([](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // An unsaved edit that the reset must drop: afterwards the limit has to be 10, neither
            // the 3 from the file nor this 5.
            dialog.mruLimitEdit->setText("5");
            dialog.factoryReset->click();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(f.settingsPath()));
        QCOMPARE(f.global->mruLimit, 10); // the default
        QCOMPARE(f.host.restarts, 1);
        // Two prompts share the title: the question first, then the message about the restart.
        QCOMPARE(f.prompts.titles(), QStringList({"Factory Reset", "Factory Reset"}));
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"Orvex settings have been reset to default factory settings. Orvex will now restart."});
        QCOMPARE(f.prompts.calls().first().kind, QString("question"));
        QCOMPARE(f.prompts.calls().first().text, QString("Are you sure you want to reset to factory default settings? "
                                                          "Any unsaved file changes will be lost."));
    }

    void factoryResetCancelledKeepsTheSettings()
    {
        PreferencesFixture f;
        f.global->writeSettings();
        QVERIFY(f.global->closeSettingsFile());
        QVERIFY(f.global->readSettings());
        // Taken after the settings are read again, so any later difference comes from the
        // cancelled reset.
        const QByteArray file = fileBytes(f.settingsPath());
        f.prompts.answer(QzanPromptService::Cancel);
        f.run([](ApplicationSettingsController &, applicationSettingsDlg &dialog) { dialog.factoryReset->click(); });
        QCOMPARE(fileBytes(f.settingsPath()), file);
        QCOMPARE(f.host.restarts, 0);
        QCOMPARE(f.prompts.calls().size(), 1);
    }
};

ORVEX_TEST(TestPreferencesDataCommands)
#include "tst_PreferencesDataCommands.moc"
