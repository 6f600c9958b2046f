/*
 * Starts the built program in a child process on the X server, and also drives the controller and
 * main window inside the test process. The child-process tests poll the window titles through
 * XWindows, answer a question by closing its window, and then judge the exit code and the files
 * left in the scratch folder. The in-process tests share one course through ControllerFixture:
 * settings are removed, the controller starts, a design is read, and the answer No is laid down
 * before fileExit. Tests that need the X server skip themselves on other Qt platforms.
 */
#include "common/EventWaits.h"
#include "ControllerFixture.h"
#include "ProgramHome.h"
#include "XWindows.h"

#include "appwidgets/ViewControlButtonBar.h"
#include "design/CRocketPartTree.h"
#include "foundation/QzanConfigFile.h"

#include "appstate/OrvexRefresh.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QClipboard>
#include <QOpenGLWidget>
#include <QSet>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

namespace {

// Also bounds the whole run of the clipboard peer, not just the wait for a window.
constexpr int kStartTimeoutMs = 120000;
constexpr int kExitTimeoutMs = 120000;

// Distinct colours of the picture, sampled every third pixel; a blank view has one.
int colourCount(const QImage &image)
{
    // A set keeps each colour once, so its size is the count. A 1280 x 800 picture gives 427 x 267
    // = 114,009 samples; a null image gives 0, which fails the "> 20" checks just as a blank view
    // does.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

// The platform name is part of the file name, for instance OrvexWithDesign-xcb.png, so runs on
// different platforms do not overwrite each other's pictures.
QString screenshotPath(const QString &name)
{
    return QStringLiteral("%1/%2-%3.png")
        .arg(QCoreApplication::applicationDirPath(), name, QGuiApplication::platformName());
}

} // namespace

// The program as a user starts it: on the X server, with a home of its own, with and without a design
// named on the command line; and the window with a reference design open, left as a screenshot in the
// build folder.
class TestProgramOnScreen : public QObject
{
    Q_OBJECT
private slots:
    // The empty design stands for a start without an argument. The row name also goes into the
    // scratch folder's name, so the two rows do not share a home.
    void theProgramShowsItsWindowOpensTheDesignAndExits_data()
    {
        QTest::addColumn<QString>("design");
        QTest::newRow("untitled") << QString();
        QTest::newRow("design") << "two_stage_boattail.rkt";
    }
    void theProgramShowsItsWindowOpensTheDesignAndExits()
    {
        QFETCH(QString, design);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("The program runs on the X server (the app_onscreen test).");
        // Opened after the skip, so a platform without an X server is skipped and does not fail on
        // the connection.
        XWindows windows;
        QVERIFY2(windows.isConnected(), "no X server");

        const QString home = orvextest::scratchDir(QStringLiteral("program-%1").arg(QTest::currentDataTag()));
        QProcessEnvironment environment = programHome(home);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // The child must start with its 3-D view, whatever the environment handed down says.
        environment.remove("ORVEX_NO_3D_VIEW");
        // The GL driver is unloaded before the leak check runs, so its allocations cannot be told
        // from ours: like every test on the X server, the program runs without the leak check.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0");

        QStringList arguments;
        QString title = QStringLiteral("Orvex Pro - Untitled");
        QString path;
        // The design is copied into the scratch home so that its path is known: it is expected in
        // the title, as the first recent file, and its folder as the last open folder.
        if (!design.isEmpty()) {
            path = home + "/designs/" + design;
            QDir().mkpath(home + "/designs");
            QVERIFY(QFile::copy(ControllerFixture::design(design), path));
            arguments << path;
            title = QStringLiteral("Orvex Pro - %1").arg(path);
        }

        QProcess program;
        program.setProcessEnvironment(environment);
        // Standard output goes straight to the test's own output. Standard error stays in the
        // QProcess, to be searched for sanitizer reports once the program has ended.
        program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        program.setReadChannel(QProcess::StandardError);
        program.start(builtProgram(), arguments);
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

        // A fresh home is offered the start-up database merge once; closing the question answers No. The
        // motor update is not offered while the online motor database has no address.
        const QString offer = QStringLiteral("Auto Database Update");
        // One deadline covers both the appearance of the question and its disappearance.
        const QDeadlineTimer offerDeadline(kStartTimeoutMs);
        // The wait also ends when the program does, so a crash at start fails at once and not
        // after two minutes. qWait runs the event loop, which is how the QProcess learns of that
        // exit.
        while (!windows.shownTitles().contains(offer) && !offerDeadline.hasExpired()
               && program.state() == QProcess::Running)
            QTest::qWait(100);
        // The titles on screen go into the failure text, which shows where a program stopped that
        // never asked.
        QVERIFY2(windows.requestClose(offer), qPrintable(windows.shownTitles().join(" | ")));
        // Closing is a request to another process, so the question may stay listed for a while
        // after it.
        while (windows.shownTitles().contains(offer) && !offerDeadline.hasExpired()
               && program.state() == QProcess::Running)
            QTest::qWait(100);

        // The main window gets a deadline of its own, whatever time the question took.
        const QDeadlineTimer deadline(kStartTimeoutMs);
        while (!windows.shownTitles().contains(title) && !deadline.hasExpired()
               && program.state() == QProcess::Running)
            QTest::qWait(100);
        // Read once, so that the checks below and their failure texts speak of the same moment.
        const QStringList shown = windows.shownTitles();
        // Reading empties the buffer, so this part is kept and joined with what arrives up to the
        // exit.
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(shown.contains(title), qPrintable(QStringLiteral("Shown: %1\n%2").arg(shown.join(" | "), errors)));
        QVERIFY2(!shown.contains("Auto engine update") && !shown.contains("Auto Engine Update"),
                 qPrintable(shown.join(" | ")));

        // The window is closed as a user would close it. Killing the process would skip the exit
        // that is checked here and the settings read afterwards.
        QVERIFY(windows.requestClose(title));
        QVERIFY(program.waitForFinished(kExitTimeoutMs));
        const QString exitErrors = errors + QString::fromLocal8Bit(program.readAllStandardError());
        // The text is searched besides the exit code, because the undefined behaviour sanitizer by
        // default prints "runtime error" and lets the program go on to a normal exit.
        QVERIFY2(!exitErrors.contains("Sanitizer") && !exitErrors.contains("runtime error"), qPrintable(exitErrors));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        // Read after the program has ended, so the values are those it left on disk.
        QzanConfigFile settings(home + "/data/AmbrixComponents/Orvex_11/OrvexSettings.dat");
        QVERIFY(settings.load());
        QString geometry;
        QVERIFY(settings.getString("ApplicationScreens", "MainForm", QString(), geometry));
        // The stored geometry is one text of four fields separated by commas; their values depend
        // on the screen and are not checked.
        QCOMPARE(geometry.split(',').size(), 4);
        // Both the variable and the default are true, so the false expected below has to come from
        // the file: the No given to the question was saved.
        bool autoDatabaseUpdate = true;
        QVERIFY(settings.getBool("DatabaseMerger", "EnableAutoDatabaseUpdate", true, autoDatabaseUpdate));
        QVERIFY(!autoDatabaseUpdate);
        // Starts at true for the same reason: the false must have been stored.
        bool warned = true;
        QVERIFY(settings.getBool("AutoEngineUpdate", "aeu_tcoAlreadyWarnedForEngineUpdate", true, warned));
        QVERIFY(!warned);
        if (!path.isEmpty()) {
            QString recent;
            QVERIFY(settings.getString("MRU", "MRUList", QString(), recent));
            // The recent files are one text separated by '|', with the file just opened in front.
            QCOMPARE(recent.section('|', 0, 0), path);
            QString folder;
            QVERIFY(settings.getString("UI", "LastFileOpenPath", QString(), folder));
            QCOMPARE(folder, home + "/designs");
        }
    }

    // Without a home folder the program says so and does not start, writing nothing.
    void withoutAHomeTheProgramRefusesToStart()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("The program runs on the X server (the app_onscreen test).");
        XWindows windows;
        QVERIFY2(windows.isConnected(), "no X server");
        const QString scratch = orvextest::scratchDir(QStringLiteral("no-home"));
        // Leftovers of an earlier run would show up in the folder listing at the end.
        QDir(scratch).removeRecursively();
        QDir().mkpath(scratch + "/runtime");
        // Owner-only access (0700) is what the XDG base directory specification asks of
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(scratch + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Built from the system environment and not by programHome, because this program must have
        // no home at all.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("HOME");
        environment.insert("XDG_RUNTIME_DIR", scratch + "/runtime");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        program.start(builtProgram(), QStringList());
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        const QString box = QStringLiteral("Orvex");
        const QDeadlineTimer deadline(kStartTimeoutMs);
        // The list is searched for the exact title, so "Orvex Pro - Untitled" does not count as
        // the message box "Orvex".
        while (!windows.shownTitles().contains(box) && !deadline.hasExpired() && program.state() == QProcess::Running)
            QTest::qWait(100);
        QVERIFY2(windows.shownTitles().contains(box), qPrintable(windows.shownTitles().join(" | ")));
        QVERIFY(!windows.shownTitles().contains(QStringLiteral("Orvex Pro - Untitled")));
        QVERIFY(windows.requestClose(box));
        QVERIFY(program.waitForFinished(kExitTimeoutMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1 tells a refusal from both a crash and a successful run.
        QCOMPARE(program.exitCode(), 1);
        // Apart from the runtime folder made above, nothing may have appeared in the scratch
        // folder; what lies inside runtime is not looked at.
        QCOMPARE(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"runtime"});
    }

    // A part copied in one program pastes in another through the X clipboard: this program copies,
    // a second one (TestClipboardPeer) pastes and lists its parts.
    void aCopyPastesInAnotherProgram()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("The clipboard between programs is the X server's (the app_onscreen test).");
        ControllerFixture f;
        // Removed before the start and again at the end, so the test neither depends on earlier
        // settings nor leaves its own behind.
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design("two_stage_boattail.rkt"));
        OrvexMainWindow &window = f.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainTabForm->setCurrentWidget(window.components);
        CRocketPart *tube = nullptr;
        // The loop has no break, so the last body tube of the list is the one copied.
        for (CRocketPart *part : f.rocket().stage3Parts()) {
            if (part->partType() == PartType::BodyTube)
                tube = part;
        }
        QVERIFY(tube);
        QVERIFY(window.rocket_comp_tree->selectNode(0, tube));
        QApplication::setActiveWindow(&window);
        window.rocket_comp_tree->setFocus();
        // Focus arrives through window system events, so it is waited for before the copy is
        // triggered.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(window.rocket_comp_tree),
                                  orvextest::kEventWaitMs);
        window.editCopyAction->trigger();
        QVERIFY(QGuiApplication::clipboard()->text().contains("<StageParts>"));

        // This program keeps serving the clipboard while the other one pastes.
        const QString output = orvextest::scratchDir("clipboard-peer") + "/parts.txt";
        // A list left by an earlier run must not pass for the peer's answer.
        QFile::remove(output);
        QProcess peer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVEX_CLIPBOARD_PEER_OUT", output);
        peer.setProcessEnvironment(environment);
        peer.setProcessChannelMode(QProcess::MergedChannels);
        // The peer is this same test executable, told to run another test class.
        peer.start(QCoreApplication::applicationFilePath(), {"--class", "TestClipboardPeer"});
        QVERIFY2(peer.waitForStarted(), qPrintable(peer.errorString()));
        // QTRY keeps the event loop running. The X server does not store the clipboard: its owner
        // has to answer the request, so a blocking waitForFinished here would leave the peer
        // without data.
        QTRY_VERIFY_WITH_TIMEOUT(peer.state() == QProcess::NotRunning, kStartTimeoutMs);
        const QString log = QString::fromLocal8Bit(peer.readAll());
        QVERIFY2(peer.exitStatus() == QProcess::NormalExit && peer.exitCode() == 0, qPrintable(log));
        QFile file(output);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(log));
        // The peer writes one part name per line; blank lines are dropped.
        const QStringList names = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(names.contains(tube->name()), qPrintable(names.join(" | ")));

        // Given before fileExit, so that a question asked on the way out is answered No.
        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }

    // The shipped two-stage example in the main window: the README's picture (docs/images/main-window.png).
    void aReferenceDesignOnScreen()
    {
        // No skip here: the picture is taken on any platform, and the file name tells which.
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        const QString design = QFileInfo(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/two_stage.rkt")).absoluteFilePath();
        controller.fileRead(design);
        // The test does not call show() itself; the window is expected to become visible after
        // this step.
        controller.startupProcess();
        // A fixed size keeps the screenshots of different runs comparable.
        f.window().resize(1280, 800);
        QTRY_VERIFY_WITH_TIMEOUT(f.window().isVisible(), orvextest::kEventWaitMs);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        QCoreApplication::processEvents();
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - %1").arg(design));
        QVERIFY(f.window().grab().save(screenshotPath("OrvexWithDesign")));
        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }

    // A reference design in the main window's 3-D view and in the split view, left as screenshots.
    void aReferenceDesignIn3D()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("The 3-D views need the X server (the app_onscreen test).");
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design("two_stage_boattail.rkt"));
        controller.startupProcess();
        f.window().resize(1280, 800);
        QTRY_VERIFY_WITH_TIMEOUT(f.window().isVisible(), orvextest::kEventWaitMs);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        controller.viewAs_3D();
        QCoreApplication::processEvents();
        // The cast gives null if the member is not an OpenGL widget, which the check below turns
        // into a plain failure.
        auto *view = qobject_cast<QOpenGLWidget *>(f.window().view3DWidget);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), orvextest::kEventWaitMs);
        QVERIFY(!f.rocket().cameraState().isEmpty());
        const QImage picture = view->grabFramebuffer();
        // A view that drew nothing has one colour, so more than 20 shows that a shaded picture was
        // drawn without tying the test to exact pixels.
        QVERIFY(colourCount(picture) > 20);
        QVERIFY(f.window().grab().save(screenshotPath("Orvex3DView")));

        // The view bar's camera button opens the camera dialog over the 3-D view.
        QToolButton *cameraButton = f.window().viewButtonBar->cameraController;
        QVERIFY(cameraButton->isVisible());
        QTest::mouseClick(cameraButton, Qt::LeftButton);
        // Found by object name among the view's descendants. That the test gets here at all shows
        // that the click returns while the dialog is open; a dialog run with exec() would block
        // it.
        auto *cameraDialog = view->findChild<QDialog *>("CameraDlg_gui");
        QVERIFY(cameraDialog);
        QVERIFY(QTest::qWaitForWindowExposed(cameraDialog));
        QCOMPARE(cameraDialog->windowTitle(), QString("Camera controller"));
        QVERIFY(cameraDialog->grab().save(screenshotPath("OrvexCameraDialog")));
        QTest::mouseClick(cameraDialog->findChild<QPushButton *>("advancedMode"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(cameraDialog->grab().save(screenshotPath("OrvexCameraDialogAdvanced")));
        QTest::mouseClick(cameraDialog->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        // Checked without a wait, so the button has to hide the dialog within the click itself.
        QVERIFY(!cameraDialog->isVisible());

        // The view type is set on the rocket, and the forced redraw then brings the window into
        // line with it.
        f.rocket().setViewType(OX::ViewSplit);
        controller.forceRefresh(OX::Refresh_Redraw);
        QCoreApplication::processEvents();
        auto *split = qobject_cast<QOpenGLWidget *>(f.window().split3DWidget);
        QVERIFY(split);
        QTRY_VERIFY_WITH_TIMEOUT(split->isVisible(), orvextest::kEventWaitMs);
        QVERIFY(colourCount(split->grabFramebuffer()) > 20);
        QVERIFY(f.window().grab().save(screenshotPath("OrvexSplitView")));
        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file.
ORVEX_TEST(TestProgramOnScreen)
#include "tst_ProgramOnScreen.moc"
