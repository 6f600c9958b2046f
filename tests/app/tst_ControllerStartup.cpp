/*
 * Runs the program's start-up and update paths through a controller whose update answers can be
 * scripted, with the prompts recorded instead of shown. A test sets the stage first, with files in
 * the data folder, global settings and prepared prompt answers, then starts the controller and
 * calls a start-up step or triggers a menu action. Results are read from the global settings
 * object, the recorded prompts and the disk. Order matters: what the start itself acts on has to
 * be in place before the fixture's start, and a prompt's answer before the call that asks.
 * Settings that only later steps read are changed after the start.
 */
#include "ControllerFixture.h"
#include "UpdateFixture.h"

#include "app/COXUpdateDlg.h"
#include "app/ProgramStartup.h"
#include "common/EventWaits.h"
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/WriteFailure.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanLog.h"
#include "motors/CEngineDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

using UpdateCheck = ScriptedUpdateController::UpdateCheck;

namespace {

// A started controller whose update check is the program's own, asking the server for a newer
// release than an installed 11.0.1f7.
ScriptedUpdateController &startWithUpdateServer(ControllerFixture &f, const LoopbackUpdateServer &server)
{
    // The start comes first, so the switch to the real check and the settings below apply to the
    // checks a test makes afterwards, not to the start itself.
    ScriptedUpdateController &controller = f.start();
    controller.realUpdateCheck = true;
    // The slash is part of the value, since the stamp's file name is appended directly to it.
    const QString installRoot = orvextest::scratchDir("installed") + QLatin1Char('/');
    updatefixture::writeFile(installRoot + "orvexpro.version", updatefixture::stampXml(11, 0, 1, 7));
    f.global->installRoot = installRoot;
    f.global->updateDownloadURL = server.host();
    return controller;
}

// A user data folder of its own in the scratch folder, with the folders the program makes there; empty
// when one of them could not be made.
QString userDataFolderIn(ControllerFixture &f, const QString &name)
{
    // The setting gets a trailing slash and the returned path has none, so callers append "/name"
    // to the result. They call this before starting the controller, so that the start already
    // works in this folder.
    const QString folder = orvextest::scratchDir(name);
    f.global->userDataFolder = folder + QLatin1Char('/');
    for (const char *made : {"Data", "DataImport", "sim_output", "UpdateDownloads", "designs", "logs"}) {
        // mkpath also succeeds for a folder that already exists, so an empty result means a real
        // failure. Callers test for it, because QVERIFY returns without a value and cannot be used
        // in a function that returns a string.
        if (!QDir(folder).mkpath(QString::fromLatin1(made)))
            return QString();
    }
    return folder;
}

} // namespace

// The delayed start-up: the update check and its date, the damaged settings file, the design named on
// the command line, and the installer left for the end of the program.
class TestControllerStartup : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row, so settings
    // saved by one row do not reach the next.
    void init()
    {
        // This fixture is never started. It serves to remove the settings and is gone before the
        // test builds its own.
        ControllerFixture cleaner;
        cleaner.removeSettings();
    }

    void aSecondInitialiseBuildsNothing()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        // The pointers are taken before the second call. A rebuilt window or document would
        // replace them, and the comparisons below would notice.
        OrvexMainWindow *window = controller.mainWindow();
        COrvexDoc *document = controller.document();
        controller.initialise();
        QCOMPARE(controller.mainWindow(), window);
        QCOMPARE(controller.document(), document);
    }

    // The rows fix three rules: a negative interval switches the check off, an interval of 0 makes
    // it due even right after a check, and otherwise it is due once the full number of days has
    // passed. Six and seven days against an interval of 7 sit on either side of that limit.
    void theUpdateCheckRunsWhenDue_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("daysAgo"); // -1: never checked
        QTest::addColumn<bool>("due");
        QTest::newRow("never checked") << 1 << -1 << true;
        QTest::newRow("interval 0") << 0 << 0 << true;
        QTest::newRow("checked today, weekly") << 7 << 0 << false;
        QTest::newRow("six days ago, weekly") << 7 << 6 << false;
        QTest::newRow("seven days ago, weekly") << 7 << 7 << true;
        QTest::newRow("a year ago, never") << -1 << 365 << false;
        // A negative interval wins over a missing date, which would otherwise make the check due.
        QTest::newRow("never checked, never") << -1 << -1 << false;
    }
    void theUpdateCheckRunsWhenDue()
    {
        QFETCH(int, days);
        QFETCH(int, daysAgo);
        QFETCH(bool, due);
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        // The extra minute does two jobs. It puts the seven-day row clearly past its limit, and in
        // the row with interval 0 it makes the old date at least 60 seconds old, so a date left
        // unchanged fails the freshness test below.
        const QString last = daysAgo < 0
                                 ? QString()
                                 : QDateTime::currentDateTime().addDays(-daysAgo).addSecs(-60).toString(Qt::TextDate);
        f.global->daysBetweenUpdateChecks = days;
        f.global->lastUpdateCheckDate = last;
        // The scripted answer lets the test count checks without a server.
        controller.nextUpdateCheck = UpdateCheck::NoUpdate;
        controller.autoUpdateCheck();
        QCOMPARE(controller.updateChecks, due ? 1 : 0);
        if (due) {
            const QDateTime stored = QDateTime::fromString(f.global->lastUpdateCheckDate, Qt::TextDate);
            QVERIFY(stored.isValid());
            // The text form keeps whole seconds only, so the new date is compared within a window
            // and not for equality.
            QVERIFY(qAbs(stored.secsTo(QDateTime::currentDateTime())) < 60);
        } else {
            // A check that was not due must leave the date alone. Moving it forward at each start
            // would put the next check off again and again.
            QCOMPARE(f.global->lastUpdateCheckDate, last);
        }
        // The start-up's check is silent.
        QVERIFY(f.prompts.calls().isEmpty());
    }

    void aCheckThatCouldNotBeMadeIsDueAgain()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        f.global->daysBetweenUpdateChecks = 7;
        f.global->lastUpdateCheckDate.clear();
        // NotChecked stands for an attempt that gave no answer. The date stays empty, so the
        // second call below runs the check again although the interval is 7 days; with a date
        // stored, the count would stay at 1.
        controller.nextUpdateCheck = UpdateCheck::NotChecked;
        controller.autoUpdateCheck();
        QCOMPARE(controller.updateChecks, 1);
        QCOMPARE(f.global->lastUpdateCheckDate, QString());
        controller.autoUpdateCheck();
        QCOMPARE(controller.updateChecks, 2);
    }

    void aChosenInstallerWaitsForTheEndOfTheProgram()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        controller.nextUpdateCheck = UpdateCheck::Installer;
        controller.nextInstaller = "/tmp/orvex-update.run";
        // True is returned when an installer was chosen. The installer is only noted as pending
        // here; starting it is a separate step that takes place after the program. The message
        // appears even though the second argument is true, which silences the no-update case in
        // the next test.
        QVERIFY(controller.runUpdateCheck(QString(), true));
        QVERIFY(f.global->installerPending());
        QCOMPARE(*f.global->pendingInstallerPath(), QString("/tmp/orvex-update.run"));
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"The following installer has been downloaded:\n/tmp/orvex-update.run\nYou must exit Orvex "
                             "in order to install these updates.\n\nWhen you close Orvex the installer will start."});
        QCOMPARE(f.prompts.titles(), QStringList{"Orvex Update"});
    }

    void noUpdateAsksForTheIntervalOnlyWhenAsked()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        controller.nextUpdateCheck = UpdateCheck::NoUpdate;
        // With true as the second argument, finding no update returns false and shows nothing, as
        // the automatic check needs.
        QVERIFY(!controller.runUpdateCheck(QString(), true));
        QVERIFY(f.prompts.calls().isEmpty());

        // The answer is queued before the trigger, because the prompt is asked and answered while
        // the action runs. The 30 then becomes the new interval.
        f.prompts.answer(30);
        f.window().helpCheckForUpdatesAction->trigger();
        QCOMPARE(f.prompts.texts("integerInput"),
                 QStringList{"No updates are available at this time.\n\nEnter the number of days until the next\n"
                             "automatic update check:"});
        QCOMPARE(f.global->daysBetweenUpdateChecks, 30);
        QVERIFY(!f.global->installerPending());
    }

    // While the services' addresses are the reserved defaults, the start-up neither offers nor runs the
    // motor update and checks for no update; asked for from the Help menu, the check names the setting.
    void theStartUpAsksNothingOfServicesWithoutAnAddress()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        f.global->updateDownloadURL = "updates.ambrixcomponents.example";
        f.global->onlineMotorDatabaseURL = "http://motors.orvex.invalid";
        // The motor update check is switched on and, below, the update date is emptied, so both
        // would be due. That leaves the addresses as the reason why nothing runs.
        f.global->aeu_tcoEnableAutoEngineUpdateCheck = true;
        f.global->lastUpdateCheckDate.clear();
        controller.nextUpdateCheck = UpdateCheck::NoUpdate;
        controller.startupProcess();
        QCOMPARE(controller.updateChecks, 0);
        QVERIFY(f.prompts.calls().isEmpty());
        // The skipped motor update also leaves its switches untouched, so it can still be offered
        // once an address is set.
        QVERIFY(f.global->aeu_tcoEnableAutoEngineUpdateCheck);
        QVERIFY(!f.global->aeu_tcoAlreadyWarnedForEngineUpdate);
        QCOMPARE(f.global->lastUpdateCheckDate, QString());

        f.window().helpCheckForUpdatesAction->trigger();
        QCOMPARE(controller.updateChecks, 0);
        QCOMPARE(f.prompts.titles(), QStringList{"Orvex Update"});
        // value(0) gives an empty string when there was no message, so the test fails with a
        // readable result instead of reading past the end of the list.
        const QString text = f.prompts.texts("message").value(0);
        QVERIFY2(text.contains("\"UpdateDownloadURL\"") && text.contains("\"Updates\""), qPrintable(text));
    }

    // Help > Check for updates asks the update server and, with a newer release published, opens the
    // update manager window; the installer downloaded and chosen there starts after the program.
    void theHelpMenuCheckOpensTheUpdateWindow()
    {
        using namespace updatefixture;
        // The server is declared before the fixture and therefore destroyed after it, so it
        // outlives the controller that talks to it.
        LoopbackUpdateServer server;
        publishRelease(server);
        ControllerFixture f;
        startWithUpdateServer(f, server);
        f.global->forceUpdateDownload = false;
        bool windowShown = false;
        // The driver has to exist before the action is triggered, since the modal dialog holds up
        // that call until it is closed. The handler works on the dialog from inside that wait.
        ModalDriver driver([&](QDialog &dialog) {
            // The cast gives null for any other dialog. The flag then stays false and the test
            // fails after the trigger, not inside the handler, where QVERIFY would only leave the
            // lambda.
            auto *window = qobject_cast<COXUpdateDlg *>(&dialog);
            windowShown = window != nullptr;
            if (!window)
                return;
            // The download comes first, since the install button chooses the file it fetched.
            QTest::mouseClick(window->downloadUpdateBtn, Qt::LeftButton);
            QTest::mouseClick(window->installUpdateBtn, Qt::LeftButton);
        });
        f.window().helpCheckForUpdatesAction->trigger();
        QVERIFY(windowShown);
        // resolveDataPath changes its argument in place, turning the relative folder into the one
        // under the user data.
        QString downloads = QStringLiteral("./UpdateDownloads");
        f.global->resolveDataPath(downloads);
        const QString installer = downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe";
        QVERIFY(f.global->installerPending());
        QCOMPARE(*f.global->pendingInstallerPath(), installer);
        // Comparing the bytes shows that the file is the published installer and not merely a file
        // with the right name.
        QCOMPARE(readFile(installer), kUpdateInstaller);
        QCOMPARE(f.prompts.texts("message").size(), 1);
        QVERIFY(f.prompts.texts("message").first().contains(installer));
    }

    // A check the server cannot answer says why, from the Help menu; the start-up's check says nothing.
    void aCheckThatFailsNamesItsReason()
    {
        using namespace updatefixture;
        LoopbackUpdateServer server;
        // The server answers, but with an error status and a page that is no version stamp. The
        // check must report a failed download and not treat the page as a version.
        server.serve(kStampPath, "<html>maintenance</html>", 503);
        ControllerFixture f;
        ScriptedUpdateController &controller = startWithUpdateServer(f, server);
        // The same failure is met twice: first through the silent form, which only returns false,
        // then through the menu, which must give the reason.
        QVERIFY(!controller.runUpdateCheck(QString(), true));
        QVERIFY(f.prompts.calls().isEmpty());
        f.window().helpCheckForUpdatesAction->trigger();
        const QString text = f.prompts.texts("message").value(0);
        QVERIFY2(text.startsWith("Orvex could not check for updates.\nFailed to download remote version information."),
                 qPrintable(text));
        QVERIFY(!f.global->installerPending());
    }

    // The start-up deletes the installers an earlier run downloaded, and nothing else of the folder.
    void theStartUpRemovesOldInstallers()
    {
        ControllerFixture f;
        QString downloads = QStringLiteral("./UpdateDownloads");
        // The folder is resolved and filled before the start, because the removal under test
        // happens during it.
        f.global->resolveDataPath(downloads);
        // An installer, its checksum file and an installer of another kind must all go. The
        // version file kept beside them shows that the folder is not simply emptied.
        const QStringList installers = {"orvexpro_pc_prod_11.0.1f7.exe", "orvexpro_pc_prod_11.0.1f7.exe.sha256",
                                        "orvexpro_mac.dmg"};
        const QString kept = QStringLiteral("remote_orvexpro.version");
        for (const QString &name : installers + QStringList{kept})
            updatefixture::writeFile(downloads + QLatin1Char('/') + name, "x");
        f.start();
        for (const QString &name : installers)
            QVERIFY2(!QFile::exists(downloads + QLatin1Char('/') + name), qPrintable(name));
        QVERIFY(QFile::exists(downloads + QLatin1Char('/') + kept));
    }

    // The start-up removes the temporary files an earlier run left in the user data, database,
    // designs, log, simulation output and import folders, and keeps the user's files of like names,
    // whatever their letters.
    void theStartUpRemovesTheTemporaryFilesOfAnEarlierRun()
    {
        ControllerFixture f;
        const QString home = f.global->userDataFolder;
        // The names to be removed share the marker ".orvex-tmp-" followed by eight letters or
        // digits, after file names in both upper and lower case.
        const QStringList removed = {"Data/XTDATA.CSV.orvex-tmp-a1b2c3d4", "designs/mine.rkt.orvex-tmp-0000zzzz",
                                     "notes.csv.orvex-tmp-q1w2e3r4", "designs/gone.rkt.orvex-tmp-k9k9k9k9",
                                     "logs/logsettings.cfg.orvex-tmp-l0g5l0g5",
                                     "sim_output/SIM_SPLASH.KML.orvex-tmp-s1m0ut00",
                                     "DataImport/BTDATA.CSV.orvex-tmp-1mp0rt00"};
        // The kept names come close to the pattern: other endings, a .TMP extension, a
        // random-looking suffix without the marker, and ".orvex-new". The removed names are
        // appended so that one loop creates and checks both kinds.
        const QStringList files = QStringList{"Data/XTDATA.CSV", "Data/XTDATA.TMP", "Data/XTDATA.TMP.txt",
                                              "Data/NOTES.TMP", "designs/mine.rkt", "designs/mine.rkt.aBcDeF",
                                              "designs/mine.rkt.myCopy", "designs/mine.rkt.backup", "notes.csv",
                                              "notes.TMP", "notes.csv.orvex-new", "rocket.rkt.bAckup"}
            + removed;
        // Kept and removed files get the same old date, so age cannot tell them apart and the name
        // has to decide.
        const QDateTime earlier(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        for (const QString &name : files) {
            QDir().mkpath(QFileInfo(home + name).path());
            QFile file(home + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.setFileTime(earlier, QFileDevice::FileModificationTime));
        }
        f.start();
        for (const QString &name : files) {
            // The != works as an exclusive or: a file must either exist or be on the removed list.
            // For example, designs/mine.rkt exists and is not listed, so true != false passes; a
            // leftover still on disk gives true != true and fails.
            QVERIFY2(QFile::exists(home + name) != removed.contains(name), qPrintable(name));
            // Clears away the kept files, so they do not stay behind in the data folder. For a
            // file already removed the call merely returns false.
            QFile::remove(home + name);
        }
    }

    void theInstallerStartsAfterTheProgramWhenItExists()
    {
        ControllerFixture f;
        const QString installer = orvextest::scratchDir("downloads") + "/setup.run";
        {
            // The inner block closes the file before the installer is started.
            QFile file(installer);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        f.global->setPendingInstaller(installer);
        QVERIFY(ProgramStartup::startPendingInstaller(*f.global));
        QCOMPARE(f.platform.started, QList<QStringList>{QStringList{installer}});

        // Two refusals follow: a pending path whose file is gone, then an empty path. The count of
        // started programs must still be 1 after both.
        QFile::remove(installer);
        QVERIFY(!ProgramStartup::startPendingInstaller(*f.global));
        f.global->setPendingInstaller(QString());
        QVERIFY(!ProgramStartup::startPendingInstaller(*f.global));
        QCOMPARE(f.platform.started.size(), 1);
    }

    void theDesignOfTheCommandLineOpensAfterTheStart()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        const QString path = ControllerFixture::design("two_stage_boattail.rkt");
        // The file is only noted here; startupProcess opens it. Its name is cleared afterwards, so
        // a later pass does not open the design again.
        controller.setCommandLineFile(path);
        controller.startupProcess();
        QCOMPARE(controller.designFileName(), path);
        QCOMPARE(controller.commandLineFile(), QString());
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - %1").arg(path));
    }

    void aMissingCommandLineDesignIsNamedInTheReadMessage()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        // The scratch folder exists and only the file is absent, so the read fails on the file
        // itself.
        const QString path = orvextest::scratchDir("none") + "/absent.rkt";
        controller.setCommandLineFile(path);
        controller.startupProcess();
        // A failed read must not leave the missing path as the current design, or a later save
        // could go there. The title stays Untitled for the same reason.
        QCOMPARE(controller.designFileName(), QString());
        const QStringList messages = f.prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("Cannot read the file:\n" + path + "\n"), qPrintable(messages.first()));
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - Untitled"));
    }

    // A motor file one byte past the size limit is named with the limit in one warning and left
    // unselected; the motors of the other files load and the program starts.
    void aMotorFilePastTheSizeLimitIsNamedAndTheProgramStarts()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        const QString folder = orvextest::scratchDir("oversized-motors");
        const QString motors = folder + "/invented.eng";
        // A small valid motor with an invented code, so finding exactly that code in the database
        // later proves that this file was loaded.
        orvextest::putFileBytes(motors, "OX-R 18 70 5 0.0100 0.0200 Orvex_Test\n0.10 6.0\n0.50 5.0\n0.90 0.0\n");
        const QString huge = folder + "/huge.eng";
        QFile sparse(huge);
        // resize sets the length without writing the content: 32 * 1024 * 1024 + 1 = 33554433
        // bytes, the smallest size that breaks the limit.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(32 * 1024 * 1024 + 1));
        sparse.close();
        f.global->engineFilePath = folder;
        // With the list empty, the motor files can only come from the folder set above.
        f.global->engineFileList.clear();
        controller.startupProcess();

        QCOMPARE(f.prompts.titles(), QStringList{"Orvex"});
        const QString text = f.prompts.texts("message").value(0);
        QVERIFY2(text.startsWith("These engine files could not be read and are no longer selected:\n\n"), qPrintable(text));
        // The path must occur exactly once, so one bad file is not reported repeatedly within the
        // message.
        QVERIFY2(text.count(QDir::toNativeSeparators(huge)) == 1, qPrintable(text));
        QVERIFY2(text.contains("The file is larger than 32 MB, the most that is read."), qPrintable(text));
        // Only the readable file remains in the list, under its absolute path, so the next start
        // does not meet the oversized one again.
        QCOMPARE(f.global->engineFileList, QFileInfo(motors).absoluteFilePath());
        QStringList codes;
        for (const CEngine *engine : f.global->engineDatabase()->engines())
            codes << engine->code();
        QCOMPARE(codes, QStringList{"OX-R"});
        // The window may be shown only after further events have been handled, so this waits for
        // it instead of testing once.
        QTRY_VERIFY_WITH_TIMEOUT(f.window().isVisible(), orvextest::kEventWaitMs);
    }

    void theStartUpKeepsTheMaterialsPreference()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        // Checks the starting value first; without it, an option that was off all along would be
        // mistaken for one that start-up had changed.
        QVERIFY(f.global->option(OrvexOption::UseOnlyRocketryMaterials));
        controller.startupProcess();
        QVERIFY(f.global->option(OrvexOption::UseOnlyRocketryMaterials));
    }

    void theStartUpShowsTheWindowsTabs()
    {
        ControllerFixture f;
        ScriptedUpdateController &controller = f.start();
        controller.startupProcess();
        QCOMPARE(f.window().mainTabForm->currentIndex(), 0);
        // An index of -1 means the page is not in the tab bar, although the page object itself
        // still exists.
        QCOMPARE(f.window().mainTabForm->indexOf(f.window().CdOverride), -1);
        QVERIFY(!f.window().cdTabWidget->tabIcon(f.window().cdTabWidget->indexOf(f.window().cdTabPage32)).isNull());
        for (const char *folder : {"Data", "DataImport", "sim_output", "UpdateDownloads"})
            QVERIFY2(QFileInfo(f.global->userDataFolder + folder).isDir(), folder);
    }

    // A settings file the program could not read, damaged or past its bound, is put aside whole before
    // the reset or the exit writes anything; the box after No says why it was not read and where it is.
    // In a folder that lets nobody change it (made read-only: root too is refused) it cannot be put
    // aside, and then nothing is written over it in that run.
    // Where the program speaks of the log, it also says why the log could not be rotated.
    void theSettingsMessageSaysWhyTheLogCannotBeRotated()
    {
        ControllerFixture f;
        const QString folder = orvextest::scratchDir(QStringLiteral("unread settings, log not rotated"));
        f.global->userDataFolder = folder + QLatin1Char('/');
        // The last entry makes a folder with the name the rotated log would take, so the rotation
        // is bound to fail.
        for (const char *made : {"Data", "DataImport", "sim_output", "UpdateDownloads", "designs", "logs/orvex.log.1"})
            QVERIFY(QDir(folder).mkpath(made));
        const QString logs = folder + "/logs";
        QzanConfigFile settings(logs + "/logsettings.cfg", "LogSettings");
        settings.setString("config", "filePrefix", "orvex");
        settings.setString("config", "maxLogFileSize", "100");
        QVERIFY(settings.save());
        // 95 characters and the newline make 96, just under the limit of 100 set above. The line
        // written next takes the log past it and triggers the rotation.
        QVERIFY(orvextest::putFileBytes(logs + "/orvex.log", QByteArray(95, 'c') + "\n"));
        QzanLog *log = QzanLog::create(logs, "orvex", "", true);
        log->logTrace("a line past the bound");
        // The reason is taken from the log itself and expected word for word in the message below,
        // so the test does not depend on the system's wording.
        const QString failure = log->rotationFailure();
        QVERIFY(failure.contains(logs + "/orvex.log.1"));
        const QString path = folder + "/OrvexSettings.dat";
        // The settings are cut off in the middle of a tag. That makes the start ask about a reset,
        // and the answer No leads to the message that mentions the log.
        QVERIFY(orvextest::putFileBytes(path, "<OrvexSettings><damaged"));
        f.prompts.answer(QzanPromptService::No);
        ScriptedUpdateController &controller = f.start();
        const QStringList messages = f.prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        const QString start = QString("Look at the latest log file in: %1logs\nfor information on your global settings "
                                      "file errors.\n%2\n\nThe file was not read: ")
                                  .arg(f.global->userDataFolder, failure);
        QVERIFY2(messages.first().startsWith(start), qPrintable(messages.first()));
        controller.fileExit();
        // The log was created by this test and is shared by the program, so it is destroyed only
        // after the exit has finished with it.
        QzanLog::destroy();
    }

    // A component defaults file the program could not read is put aside whole and named once, at the
    // start: the box says why it was not read and where it is kept; the exit writes the defaults anew
    // and says nothing more.
    void anUnreadComponentDefaultsFileIsNamedOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        const QString unparsed = QStringLiteral("ConfigFile - Could not parse the input file.");
        QTest::newRow("truncated") << QByteArray("<OrvexComponentDefaults><NoseCone><Mat") << false << unparsed;
        QTest::newRow("zeros") << QByteArray(64, '\0') << false << unparsed;
        // The %1 in the reason is filled with the path in the test, as the path depends on the
        // row's own folder.
        QTest::newRow("a folder") << QByteArray() << true
                                  << QStringLiteral("ConfigFile - Unable to read %1: It is not a plain file.");
    }
    void anUnreadComponentDefaultsFileIsNamedOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        ControllerFixture f;
        // The row's name is part of the folder name, so the rows do not find each other's files or
        // .bak copies.
        const QString data = userDataFolderIn(f, QStringLiteral("unread defaults/%1").arg(QTest::currentDataTag()));
        QVERIFY(!data.isEmpty());
        const QString path = data + "/RocketPartDefaults.dat";
        if (folder)
            QVERIFY(QDir(data).mkpath("RocketPartDefaults.dat"));
        else
            QVERIFY(orvextest::putFileBytes(path, bytes));
        ScriptedUpdateController &controller = f.start();
        // The reason gets its path first, then the finished text goes in as %2. The first argument
        // fills both places marked %1.
        const QStringList expected{QString("The component defaults file %1 was not read: %2\nIt is kept, as it was, as "
                                           "%1.bak.\nNew parts start from the program's own values.")
                                       .arg(path, reason.arg(path))};
        QCOMPARE(f.prompts.texts("message"), expected);
        if (folder)
            QVERIFY(QFileInfo(path + ".bak").isDir());
        else
            QCOMPARE(orvextest::fileBytes(path + ".bak"), bytes);
        controller.fileExit();
        // Comparing with the same list again shows that the exit added no message.
        QCOMPARE(f.prompts.texts("message"), expected);
        QzanConfigFile written(path, "OrvexComponentDefaults");
        // Loading succeeds only if the exit wrote a well-formed file in the place of the unread
        // one.
        QVERIFY(written.load());
    }

    // A folder in the settings file's place is named at the start, not first at the exit; it stays.
    void aFolderInTheSettingsFilesPlaceIsNamedAtTheStart()
    {
        ControllerFixture f;
        const QString data = userDataFolderIn(f, QStringLiteral("settings folder"));
        QVERIFY(!data.isEmpty());
        const QString path = data + "/OrvexSettings.dat";
        // The inner folder makes it possible to see afterwards that the folder was neither emptied
        // nor replaced.
        QVERIFY(QDir(data).mkpath("OrvexSettings.dat/inside"));
        f.start();
        // No reset is offered, since a reset could not be written to this path either. A plain
        // message takes the place of the question.
        QCOMPARE(f.prompts.texts("question"), QStringList());
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{QString("The Orvex global settings file %1 is no file the settings can be read from or "
                                     "written to:\nConfigFile - Unable to read %1: It is not a plain file.\nThis run "
                                     "uses the default settings, and they cannot be saved there.")
                                 .arg(path)});
        QVERIFY(QFileInfo(path + "/inside").isDir());
    }

    void aSettingsFileThatWasNotReadIsKeptWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("folderReadOnly");
        const QByteArray damaged = "<OrvexSettings><UI><MRU>";
        // A file the program wrote, with a long comment: valid, but past the 32 MB that are read.
        const QByteArray large = "<?xml version=\"1.0\"?>\n<OrvexSettings>\n<MRU>\n<MRULimit>5</MRULimit>\n</MRU>\n<!--"
            + QByteArray(33 * 1024 * 1024, 'x') + "-->\n</OrvexSettings>\n";
        const struct
        {
            const char *name;
            QByteArray bytes;
            QString reason;
        } files[] = {
            {"damaged", damaged, "ConfigFile - Could not parse the input file."},
            {"past its bound", large,
             "ConfigFile - Unable to read %1: The file is larger than 32 MB, the most that is read."},
        };
        for (const auto &file : files) {
            // Two files, two folder states and two answers give eight rows, with names such as
            // "damaged, read-only folder, No".
            for (const bool readOnly : {false, true}) {
                for (const int answer : {int(QzanPromptService::Yes), int(QzanPromptService::No)})
                    QTest::addRow("%s, %s, %s", file.name, readOnly ? "read-only folder" : "kept",
                                  answer == QzanPromptService::Yes ? "Yes" : "No")
                        << file.bytes << file.reason << answer << readOnly;
            }
        }
    }
    void aSettingsFileThatWasNotReadIsKeptWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QFETCH(int, answer);
        QFETCH(bool, folderReadOnly);
        // The digest is compared instead of the content, which keeps a failure's output short for
        // the large file.
        const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
        ControllerFixture f;
        const QString folder = userDataFolderIn(f, QStringLiteral("unread/%1").arg(QTest::currentDataTag()));
        QVERIFY(!folder.isEmpty());
        const QString path = folder + "/OrvexSettings.dat";
        QVERIFY(orvextest::putFileBytes(path, bytes));
        // The original permissions are remembered so that the folder can be opened again at the
        // end. It is made read-only only after the file is inside, since nothing can be added to
        // it then.
        const QFile::Permissions writable = QFileInfo(folder).permissions();
        if (folderReadOnly)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        f.prompts.answer(QzanPromptService::Button(answer));
        ScriptedUpdateController &controller = f.start();
        QCOMPARE(f.prompts.texts("question"),
                 QStringList{QString("The Orvex global settings file: \"%1\"\nIs likely damaged. Do you wish to reset "
                                     "to safe default settings ?")
                                 .arg(path)});
        // This sentence depends only on the folder: a .bak copy is named where one could be made,
        // otherwise the refusal and its result.
        const QString where =
            folderReadOnly ? QString("It could not be put aside (Permission denied: the folder %1 is read-only), so no "
                                     "settings are written over it in this run.")
                                 .arg(folder)
                           : QString("It is kept, as it was, as %1.bak.").arg(path);
        // The expected message depends on both choices. No always brings one with the reason; Yes
        // brings one only if the folder is read-only, since the reset could not be carried out.
        // Yes in a writable folder leaves the list empty.
        QStringList messages;
        if (answer == QzanPromptService::No)
            messages << QString("Look at the latest log file in: %1logs\nfor information on your global settings file "
                                "errors.\n\nThe file was not read: %2\n%3")
                            .arg(f.global->userDataFolder, reason.arg(path), where);
        else if (folderReadOnly)
            messages << QString("The settings file %1 is left as it is, and this run uses the default settings.\n%2")
                            .arg(path, where);
        QCOMPARE(f.prompts.texts("message"), messages);
        // The default of 10 holds in all rows, also where the large file says 5, so nothing was
        // taken from a file that was refused.
        QCOMPARE(f.global->mruLimit, 10);
        if (!messages.isEmpty()) {
            // Shows the recorded text in a real message box for a picture. The box has to be
            // exposed before it is grabbed. Each run of spaces and commas in the row's name
            // becomes one dash: "damaged, kept, No" gives "damaged-kept-No".
            QMessageBox box(QMessageBox::Information, f.prompts.titles().last(), messages.first());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY(orvextest::saveScreenshot(
                box.grab().toImage(), QStringLiteral("unread-settings-%1.png")
                                          .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[ ,]+"), "-"))));
        }

        // The exit has to run while the folder is still read-only, as its refusal to write is part
        // of the test. The permissions are restored before the checks, so a failed check does not
        // leave a locked folder behind.
        controller.fileExit();
        QFile::setPermissions(folder, writable);
        if (folderReadOnly) {
            // mid skips the messages already seen at the start, so only what the exit added is
            // compared.
            QCOMPARE(f.prompts.texts("message").mid(messages.size()),
                     QStringList{QString("The settings could not be written to the file:\n%1\nThe file %1 was not read "
                                         "and could not be put aside: nothing is written over it.")
                                     .arg(path)});
            QCOMPARE(QCryptographicHash::hash(orvextest::fileBytes(path), QCryptographicHash::Md5), md5);
            // No .bak may exist here, since the file could not be put aside and the messages said
            // so.
            QVERIFY(!QFile::exists(path + ".bak"));
        } else {
            QCOMPARE(QCryptographicHash::hash(orvextest::fileBytes(path + ".bak"), QCryptographicHash::Md5), md5);
            // The exit wrote the defaults in the file's place.
            QzanConfigFile written(path);
            QVERIFY(written.load());
            QVERIFY(written.hasSection("MRU"));
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included here, after the class it refers to.
ORVEX_TEST(TestControllerStartup)
#include "tst_ControllerStartup.moc"
