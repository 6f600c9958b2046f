/*
 * Runs the program's start inside the test process, then its exits, its factory reset and its
 * help, and checks what each leaves behind. What would reach outside the process is caught on the
 * way: ScriptedPrompts gives the queued answers and keeps the texts shown, and RecordingPlatform
 * keeps exit codes, restarts and opened pages in lists, so an exit returns to the test. Where a
 * test uses them they are declared before the program object, so they are in place while it starts
 * and outlive it. The settings file is shared state too, and is removed before each test.
 */
#include "common/EventWaits.h"
#include "common/ScriptedPrompts.h"
#include "common/WatchedPipe.h"
#include "TarvelTestSupport.h"
#include "foundation/QzanConfigFile.h"
#include "motors/CEngineDatabase.h"
#include "tarvel/TarvelStartup.h"

#include <QScreen>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QWhatsThis>

using namespace tarveltest;

// Start-up, the ways out of the program, the factory reset and help.
// The size a window opens at for the size asked: no smaller than its layout needs (its widgets
// would lie over each other) and no larger than its screen's room, its frame set aside.
static QSize openedAt(const QWidget &window, const QSize &asked)
{
    // frameGeometry() includes the title bar and borders and size() does not, so their difference
    // is the frame. With 1920 by 1080 available and a frame of 2 by 30, the window itself has room
    // for 1918 by 1050.
    const QSize room = window.screen()->availableGeometry().size() - (window.frameGeometry().size() - window.size());
    // The size is first raised to the minimum, then cut to the room. Asked for 774 by 681 with a
    // minimum of 800 by 500 and room for 1000 by 600, the result is 800 by 600. The room is raised
    // to the minimum as well, so on a screen too small for the layout the minimum wins.
    return asked.expandedTo(window.minimumSizeHint()).boundedTo(room.expandedTo(window.minimumSizeHint()));
}

// Tests of the start use Started, which goes through startTarvel() with a list of arguments. Tests
// of the exits, the reset and help use Editor and call the controller or trigger the window's
// actions directly.
class TestTarvelStartup : public QObject
{
    Q_OBJECT

    // Runs the program's start-up with the arguments; the window is deleted before the controller.
    struct Started
    {
        // The controller is made by its member initializer before this body runs, so it can be
        // passed by reference here. The window comes back as a plain pointer, which the unique_ptr
        // takes over.
        explicit Started(const QStringList &arguments)
        {
            window.reset(startTarvel(*controller, *qApp, arguments));
        }
        // Left alone, the members would be destroyed in this same order, but after this body and
        // so after the log. The two resets make sure that neither destructor runs once QzanLog is
        // gone.
        ~Started()
        {
            window.reset();
            controller.reset();
            QzanLog::destroy();
        }
        std::unique_ptr<TarvelController> controller = std::make_unique<TarvelController>();
        std::unique_ptr<MainScreen> window;
    };

private slots:
    // Stored settings would change the window size, the splitter and the messages of a start.
    // Tests that need them write them after this has run.
    void init() { QFile::remove(settingsPath()); }

    void commandLineMotorFileOpensBeforeTheEventLoop_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opened");
        // The rows mix upper and lower case, since the extension has to be recognised in either.
        QTest::newRow("motors.eng") << "motors.eng" << true;
        QTest::newRow("motors.OXE") << "motors.OXE" << true;
        QTest::newRow("motors.Eng") << "motors.Eng" << true;
        QTest::newRow("motors.oXe") << "motors.oXe" << true;
    }

    void commandLineMotorFileOpensBeforeTheEventLoop()
    {
        QFETCH(QString, name);
        QFETCH(bool, opened);
        const QString folder = freshDir("commandline");
        QByteArray bytes = raspMotors(2);
        // The second format needs real content, so the RASP text is loaded and saved again under a
        // name ending in .oxe. The resulting bytes are then written under the row's own name,
        // which leaves the case of the extension as the thing under test.
        if (name.endsWith(QLatin1String("oxe"), Qt::CaseInsensitive)) {
            CEngineDatabase motors;
            motors.setFileName(writeFile(folder + "/rasp.eng", bytes));
            motors.load(false);
            motors.setFileName(folder + "/xml.oxe");
            QVERIFY(motors.save());
            bytes = readFile(motors.fileName());
        }
        const QString path = writeFile(folder + '/' + name, bytes);
        ScriptedPrompts prompts;
        // As in argv, the first argument is the program's name and the file comes second.
        Started program({QStringLiteral("tarvel"), path});
        if (!opened) {
            QVERIFY(!program.controller->database());
            return;
        }
        // Nothing has run the event loop since the start returned, so a database here means that
        // the file was opened during the start itself and not by a deferred step.
        QVERIFY(program.controller->database());
        QCOMPARE(program.controller->database()->engineCount(), 2);
        QCOMPARE(program.window->windowTitle(), QStringLiteral("Tarvel - ") + path);
        QCOMPARE(program.window->m_EngineTable->rowCount(), 2);
        QVERIFY(program.window->isVisible());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Orvex_11"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("AmbrixComponents"));
    }

    // A name of no motor file format is named with its extension and the extensions the editor
    // opens; the editor starts with nothing open.
    void aNameOfNoMotorFormatIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const QString extensions = QStringLiteral(".eng, .oxe, .edx");
        QTest::newRow("text file") << "motors.txt"
                                   << QStringLiteral("Its extension \".txt\" is not one of an engine file: %1.")
                                          .arg(extensions);
        // The last extension decides: "motors.eng.bak" is refused for .bak although .eng stands in
        // its name.
        QTest::newRow("backup copy") << "motors.eng.bak"
                                     << QStringLiteral("Its extension \".bak\" is not one of an engine file: %1.")
                                            .arg(extensions);
        QTest::newRow("no extension") << "motors"
                                      << QStringLiteral("Its name has no extension; an engine file's is one of %1.")
                                             .arg(extensions);
    }

    void aNameOfNoMotorFormatIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // The content is a valid motor file in each row, so the refusal can only come from the
        // name.
        const QString path = writeFile(freshDir("noformat") + '/' + name, raspMotors(1));
        ScriptedPrompts prompts;
        Started program({QStringLiteral("tarvel"), path});
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Tarvel")});
        // arg() with both values fills the two places in one pass, so a percent sign followed by a
        // digit in the path is not taken for another place to fill. Comparing whole lists also
        // proves that there was just one message.
        QCOMPARE(prompts.texts(QStringLiteral("message")),
                 QStringList{QStringLiteral("Unable to read engine data file:\n%1\nError: %2").arg(path, reason)});
        QVERIFY(!program.controller->database());
        QVERIFY(program.window->isVisible());
        // The scripted prompt has recorded the text, and a real box is built from it for the
        // picture. The row's tag goes into the picture's name so that the rows do not overwrite
        // each other.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvel"), prompts.texts(QStringLiteral("message")).first());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(screenshot(&box, QStringLiteral("NoMotorFormat-") + QTest::currentDataTag()));
    }

    // A settings file the editor cannot read is kept aside whole, and the start says so: which file,
    // why it was not read and where it is kept, as the main program says it.
    void anUnreadSettingsFileIsNamedWhereItIsKept()
    {
        // The XML stops inside its third open element, so the parser has to give up on it.
        const QByteArray damaged = "<TarvelSettings><MainFrame><TopPanelSize>12";
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        QFile::remove(settingsPath() + ".bak");
        QVERIFY(writeFile(settingsPath(), damaged) == settingsPath());
        // The message comes while the program starts, so the prompts must be installed before
        // Started is built.
        ScriptedPrompts prompts;
        {
            Started program({QStringLiteral("tarvel")});
            QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Tarvel")});
            QCOMPARE(prompts.texts(QStringLiteral("message")),
                     QStringList{QStringLiteral("The settings file %1 was not read: %2\nIt is kept, as it was, as %3.")
                                     .arg(settingsPath(), "ConfigFile - Could not parse the input file.",
                                          settingsPath() + ".bak")});
            QVERIFY(program.window->isVisible());
        }
        // Read after the program has been torn down, so that anything its end does to the settings
        // is covered too: the copy must still hold the damaged bytes unchanged.
        QCOMPARE(readFile(settingsPath() + ".bak"), damaged);
        QFile::remove(settingsPath() + ".bak");
    }

    // A file past the size limit is named with the limit; the editor starts with nothing open.
    void aMotorFilePastTheSizeLimitIsNamedAndTheEditorStarts()
    {
        const QString path = writeOversizedFile(freshDir("oversized") + "/huge.eng");
        ScriptedPrompts prompts;
        Started program({QStringLiteral("tarvel"), path});
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Tarvel")});
        QCOMPARE(prompts.texts(QStringLiteral("message")), QStringList{oversizedRefusal(path)});
        QVERIFY(!program.controller->database());
        QVERIFY(program.window->isVisible());
        // The title is set by a step that waits for the event loop, so the macro keeps processing
        // events until it appears or the time is up.
        QTRY_COMPARE_WITH_TIMEOUT(program.window->windowTitle(), QStringLiteral("Tarvel - Untitled"),
                                  orvextest::kEventWaitMs);
    }

    // A named pipe on the command line is named as no plain file without being opened; the editor
    // starts with nothing open.
    void aPipeOnTheCommandLineIsNamedAndTheEditorStarts()
    {
        // Opening a named pipe for reading normally blocks until something opens it for writing. A
        // start that tried to open it could hang, so the kind of file has to be found out first.
        const QString path = freshDir("pipe") + "/pipe.eng";
        orvextest::WatchedPipe pipe(path);
        QVERIFY(pipe.isReady());
        ScriptedPrompts prompts;
        Started program({QStringLiteral("tarvel"), path});
        // Asked after the start has finished, so an attempt at any point of it would show.
        QVERIFY(!pipe.wasOpened());
        QCOMPARE(prompts.texts(QStringLiteral("message")),
                 QStringList{QStringLiteral("Unable to read engine data file:\n%1\nError: It is not a plain file.")
                                 .arg(path)});
        QVERIFY(!program.controller->database());
        QVERIFY(program.window->isVisible());
    }

    void theDeferredStepSetsTheTitle()
    {
        Started program({QStringLiteral("tarvel")});
        // The title is overwritten after the start has returned. If the start had already set the
        // final title and left nothing for the event loop, this text would stay and the wait below
        // would run out.
        program.window->setWindowTitle(QStringLiteral("Tarvel"));
        QTRY_COMPARE_WITH_TIMEOUT(program.window->windowTitle(), QStringLiteral("Tarvel - Untitled"),
                                  orvextest::kEventWaitMs);
    }

    void aFirstRunKeepsTheFormSize()
    {
        Started program({QStringLiteral("tarvel")});
        // There is no settings file, so the window takes the size of its form, 774 by 681, unless
        // the layout or the screen calls for another.
        QCOMPARE(program.window->size(), openedAt(*program.window, QSize(774, 681)));
    }

    void theRememberedGeometryIsRestored()
    {
        {
            useProgramNames();
            QzanConfigFile settings(settingsPath(), QStringLiteral("TarvelSettings"));
            // The values go straight into the file without an editor. 760 by 585 is not the form's
            // own size, so a start that ignored the file would normally be noticed.
            settings.setWindowGeometry(QStringLiteral("MainFrame"), QPoint(10, 10), QSize(760, 585));
            settings.setInt(QStringLiteral("MainFrame"), QStringLiteral("TopPanelSize"), 200);
            settings.setInt(QStringLiteral("MainFrame"), QStringLiteral("BotPanelSize"), 300);
            QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
            QVERIFY(settings.save());
        }
        Started program({QStringLiteral("tarvel")});
        QCOMPARE(program.window->size(), openedAt(*program.window, QSize(760, 585)));
        // The splitter takes the stored sizes as a window of that size would.
        MainScreen reference;
        reference.resize(760, 585);
        reference.show();
        // 200 and 300 make 500, less than the window's 760, so the splitter scales them and the
        // stored numbers cannot be compared directly. A second window of the same size does the
        // same sum. It is shown first so that its layout is settled when the sizes are set.
        reference.horzSplitter->setSizes({200, 300});
        QCOMPARE(program.window->horzSplitter->sizes(), reference.horzSplitter->sizes());
        // If an untouched window had the same sizes, the comparison above would hold even with
        // nothing restored. This rules that out.
        QVERIFY(program.window->horzSplitter->sizes() != MainScreen().horzSplitter->sizes());
    }

    void panelSizesOfMinusOneLeaveTheSplitter()
    {
        {
            useProgramNames();
            QzanConfigFile settings(settingsPath(), QStringLiteral("TarvelSettings"));
            settings.setWindowGeometry(QStringLiteral("MainFrame"), QPoint(30, 40), QSize(774, 681));
            QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
            QVERIFY(settings.save());
        }
        QList<int> formSizes;
        {
            Started plain({QStringLiteral("tarvel")});
            formSizes = plain.window->horzSplitter->sizes();
        }
        Started program({QStringLiteral("tarvel")});
        // The file holds a window geometry but no panel sizes, and -1 is what the controller
        // reports for a size that was not stored. It must not be handed to the splitter as if it
        // were a width.
        QCOMPARE(program.controller->topPanelSize(), -1);
        QCOMPARE(program.window->horzSplitter->sizes(), formSizes);
    }

    void exitWithChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("exits");
        // An exit is expected for each answer but Cancel, and the motor file changes only for Yes.
        QTest::newRow("Cancel keeps running") << int(QzanPromptService::Cancel) << false;
        QTest::newRow("No exits without saving") << int(QzanPromptService::No) << true;
        QTest::newRow("Yes saves and exits") << int(QzanPromptService::Yes) << true;
    }

    void exitWithChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, exits);
        const QString path = writeFile(freshDir("exit") + "/motors.eng", raspMotors(2));
        const QByteArray before = readFile(path);
        ScriptedPrompts prompts;
        RecordingPlatform platform;
        Editor editor(true);
        QVERIFY(editor->openFile(path));
        // The edit goes through the working engine and is not saved, which is what makes the exit
        // ask.
        editor->workingEngine()->setComments(QStringLiteral("edited"));
        prompts.answer(answer);
        editor->safeExit();
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Save changes? - Tarvel")});
        // The recorded exit lets the test go on, so a program that kept running shows as an empty
        // list. Cancel gives no exit code, No and Yes give a single 0.
        QCOMPARE(platform.exitCodes, exits ? QList<int>{0} : QList<int>{});
        // The settings file did not exist before, so its presence tells whether the exit got as
        // far as writing it. After Cancel it must still be missing.
        QCOMPARE(QFile::exists(settingsPath()), exits);
        // The bytes must be the same for Cancel and No and differ for Yes, so the saved comment
        // has to be in the file.
        QCOMPARE(readFile(path) == before, answer != int(QzanPromptService::Yes));
    }

    void exitWithoutChangesAsksNothing()
    {
        ScriptedPrompts prompts;
        RecordingPlatform platform;
        Editor editor(true);
        // With nothing changed there is no question, yet the settings are written just as on an
        // exit that asks.
        editor->safeExit();
        QVERIFY(prompts.calls().isEmpty());
        QCOMPARE(platform.exitCodes, QList<int>{0});
        QVERIFY(QFile::exists(settingsPath()));
    }

    // Settings the exit cannot write (a folder holds the file's name) are named in one box, with why;
    // the editor still exits.
    void settingsNotWrittenAtTheExitAreNamed()
    {
        ScriptedPrompts prompts;
        RecordingPlatform platform;
        {
            Editor editor(true);
            // Making a folder below the settings path turns the path itself into a folder, which
            // cannot be written as a file. It is done after the editor has started, so the start
            // does not meet it.
            QVERIFY(QDir().mkpath(settingsPath() + "/held"));
            editor->safeExit();
        }
        const QStringList messages = prompts.texts(QStringLiteral("message"));
        // This must come before the checks: init() removes a file but not a folder, so one left
        // behind by a failed check would upset the tests that follow.
        QDir(settingsPath()).removeRecursively();
        QCOMPARE(platform.exitCodes, QList<int>{0});
        QCOMPARE(messages.size(), 1);
        const QString start = QStringLiteral("The settings could not be written to the file:\n%1\n").arg(settingsPath());
        // The reason comes after the fixed text and may differ between systems, so it is only
        // required to be there.
        QVERIFY2(messages.first().startsWith(start) && messages.first().size() > start.size(), qPrintable(messages.first()));
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Tarvel")});
    }

    void closingTheWindowAsksLikeExit()
    {
        const QString path = writeFile(freshDir("close") + "/motors.eng", raspMotors(1));
        ScriptedPrompts prompts;
        RecordingPlatform platform;
        Editor editor(true);
        QVERIFY(editor->openFile(path));
        editor->workingEngine()->setComments(QStringLiteral("edited"));
        prompts.answer(QzanPromptService::Cancel);
        // close() returns false when the window refuses its close event, and that is how Cancel
        // reaches the caller.
        QVERIFY(!editor.window->close());
        QVERIFY(editor.window->isVisible());
        QVERIFY(platform.exitCodes.isEmpty());

        // The change is still unsaved, so the second attempt asks again and needs an answer of its
        // own.
        prompts.answer(QzanPromptService::No);
        QVERIFY(editor.window->close());
        QCOMPARE(platform.exitCodes, QList<int>{0});
        QVERIFY(QFile::exists(settingsPath()));
    }

    void factoryResetDeletesTheSettingsAndRestarts()
    {
        ScriptedPrompts prompts;
        RecordingPlatform platform;
        Editor editor(true);
        // The file has to exist first, or its absence after the reset would prove nothing.
        QVERIFY(editor->saveSettings());
        QVERIFY(QFile::exists(settingsPath()));
        prompts.answer(QzanPromptService::Yes);
        editor->ResetToDefaults();
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Factory Reset")});
        QVERIFY(!QFile::exists(settingsPath()));
        QCOMPARE(platform.exitCodes, QList<int>{0});
        // The restarted program gets the files it was given, not its own path, which it would read as a
        // motor file.
        const QStringList arguments = QCoreApplication::arguments();
        // An entry holds the program followed by its arguments. For a start as "tool a" it must be
        // "tool", "a"; passing on the whole argument list would give "tool", "tool", "a".
        QCOMPARE(platform.started, QList<QStringList>{QStringList{arguments.first()} + arguments.mid(1)});
        QVERIFY(!platform.started.first().mid(1).contains(arguments.first()));
    }

    void factoryResetAsksAboutUnsavedMotors()
    {
        const QString path = writeFile(freshDir("reset") + "/motors.eng", raspMotors(1));
        ScriptedPrompts prompts;
        RecordingPlatform platform;
        Editor editor(true);
        QVERIFY(editor->saveSettings());
        QVERIFY(editor->openFile(path));
        editor->workingEngine()->setComments(QStringLiteral("edited"));
        // The answers are used in the order they are queued: Yes to the reset, then Cancel to the
        // question about unsaved motors.
        prompts.answer(QzanPromptService::Yes);
        prompts.answer(QzanPromptService::Cancel);
        editor->ResetToDefaults();
        QCOMPARE(prompts.titles(), (QStringList{QStringLiteral("Factory Reset"), QStringLiteral("Save changes? - Tarvel")}));
        // The second question can still stop the reset, so the settings may be deleted only after
        // it has been answered. Otherwise a cancelled reset would already have lost them.
        QVERIFY(QFile::exists(settingsPath()));
        QVERIFY(platform.started.isEmpty());
        QVERIFY(platform.exitCodes.isEmpty());
    }

    void factoryResetNeedsYes()
    {
        ScriptedPrompts prompts;
        RecordingPlatform platform;
        Editor editor(true);
        QVERIFY(editor->saveSettings());
        prompts.answer(QzanPromptService::No);
        editor->ResetToDefaults();
        // Refusing the first question ends the reset there: the file stays and no restart is
        // recorded.
        QVERIFY(QFile::exists(settingsPath()));
        QVERIFY(platform.started.isEmpty());
    }

    void helpOpensTheStandardPagesWhenDocIsMissing()
    {
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        Editor editor;
        // The root path ends with its separator, so folder names are joined to it directly here
        // and in the tests below.
        const QString root = editor->installRootPath();
        const HeldInstallRoot held(root);
        const QString standard = root + QStringLiteral("doc-STANDARD/html-orvex");
        // A Doc folder already present could answer the request and hide whether the standard
        // pages are found.
        QVERIFY(!QDir(root + QStringLiteral("Doc")).exists());
        QVERIFY(QDir().mkpath(standard));
        writeFile(standard + QStringLiteral("/index.htm"), "<html></html>");
        editor->helpIndex();
        editor->helpContents();
        // Both help calls are over, so the folder can go. It is removed ahead of the comparisons,
        // since a failed one would end the test and leave it in the install root.
        QDir(root + QStringLiteral("doc-STANDARD")).removeRecursively();
        // The contents page is in neither folder: it is named, not opened.
        QCOMPARE(platform.opened, (QList<QUrl>{QUrl::fromLocalFile(standard + QStringLiteral("/index.htm"))}));
        // Two pages were asked for and one was opened, so exactly one message must remain for the
        // other.
        QCOMPARE(prompts.texts(QStringLiteral("message")).size(), 1);
    }

    void helpPrefersTheDocFolder()
    {
        RecordingPlatform platform;
        Editor editor;
        const QString root = editor->installRootPath();
        const HeldInstallRoot held(root);
        const QString doc = root + QStringLiteral("Doc/html-orvex");
        QVERIFY(QDir().mkpath(doc));
        writeFile(doc + QStringLiteral("/Introduction.htm"), "<html></html>");
        editor->helpContents();
        QDir(root + QStringLiteral("Doc")).removeRecursively();
        QCOMPARE(platform.opened, QList<QUrl>{QUrl::fromLocalFile(doc + QStringLiteral("/Introduction.htm"))});
    }

    // A page that is not installed is named in a box, where it belongs.
    void aMissingHelpPageIsNamed()
    {
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        Editor editor;
        const QString root = editor->installRootPath();
        const HeldInstallRoot held(root);
        QVERIFY(!QDir(root + QStringLiteral("Doc")).exists());
        editor->helpContents();
        QVERIFY(platform.opened.isEmpty());
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Tarvel")});
        // The message gives the path below Doc, the folder where a page is expected first, and not
        // the one below doc-STANDARD.
        QCOMPARE(prompts.texts(QStringLiteral("message")),
                 QStringList{QStringLiteral("This help page is not installed:\n%1Doc/html-orvex/Introduction.htm").arg(root)});
    }

    void whatsThisEntersItsMode()
    {
        Editor editor;
        editor.window->whatsThisAction->trigger();
        QVERIFY(QWhatsThis::inWhatsThisMode());
        // The mode belongs to the whole application and would catch the next click, so it is left
        // again before another test runs.
        QWhatsThis::leaveWhatsThisMode();
    }

    void aboutShowsTheVersion()
    {
        Editor editor;
        QString text;
        // The dialog blocks trigger() until it closes, so the handler reads it meanwhile and keeps
        // the text in a variable outside. The click on OK at its end lets trigger() return.
        ModalDriver driver([&text](QDialog &dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("CAboutTarvelDlg_gui"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("About Ambrix Tarvel"));
            text = dialog.findChild<QTextEdit *>(QStringLiteral("aboutInfo"))->toPlainText();
            QVERIFY(screenshot(&dialog, QStringLiteral("CAboutTarvelDlg")));
            dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        editor.window->helpAboutAction->trigger();
        // The expected texts come from TarvelVersion and not from fixed strings, so a new version
        // number needs no change here.
        const TarvelVersion version;
        QVERIFY2(text.contains(QStringLiteral("Version information")), qPrintable(text));
        QVERIFY(text.contains(version.productName));
        QVERIFY(text.contains(QStringLiteral("Version: ") + version.versionText));
        QVERIFY(text.contains(version.year) && text.contains(version.makerName));
        QVERIFY(text.contains(version.buildText));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the code moc generates for it is included
// below, where the class is already complete.
ORVEX_TEST(TestTarvelStartup)
#include "tst_TarvelStartup.moc"
