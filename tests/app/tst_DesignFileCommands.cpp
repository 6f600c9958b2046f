/*
 * Drives the design controller's file commands and checks what they leave behind in the design,
 * the window title, the recent-files list, the settings and the files on disk. A typical test
 * starts a controller fixture, reads a scratch copy of a reference design, queues the replies to
 * the coming dialogs in f.prompts, calls a command and then compares the recorded prompts and the
 * resulting state. Replies must be queued before the command, in the order its dialogs come,
 * because the command runs through its dialogs before it returns. The helpers in the unnamed
 * namespace make the scratch files, among them designs edited as text to hold values that the
 * program warns about. Settings outlive a fixture on disk, so init() removes them before each
 * test.
 */
#include "common/EventWaits.h"
#include "ControllerFixture.h"
#include "common/StaleTemporaries.h"
#include "SimulationFixture.h"

#include "design/CRocketDesignController.h"
#include "foundation/QzanConfigFile.h"
#include "model/COrvexDoc.h"
#include "model/CSimulationEvent.h"
#include "simulation/CSimulation.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kQuestionTitle = QStringLiteral("Orvex - Save changes?");

// Gives a path in the one scratch folder that the tests here share. The same name gives the same
// path in another test, so a test that needs a file to be absent must remove it first.
QString scratchFile(const QString &name)
{
    return orvextest::scratchDir(QStringLiteral("designs")) + QLatin1Char('/') + name;
}

// A copy of a reference design in the scratch folder, so that saving never touches the original.
QString copyOfDesign(const QString &name, const QString &copyName)
{
    // The old copy goes first because QFile::copy() refuses to overwrite an existing file. The
    // copy also takes over the permissions of its source, so owner write access is set explicitly;
    // with a read-only reference the tests that save over their copy would otherwise fail.
    const QString path = scratchFile(copyName);
    QFile::remove(path);
    QFile::copy(ControllerFixture::design(name), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A copy of a reference design in the scratch folder, hand-edited: after the anchor, the first text
// of each pair becomes the second. Empty when the reference holds no such text or the copy cannot be
// written.
QString editedCopyOfDesign(const QString &name, const QString &copyName, const QString &anchor,
                           const QList<QPair<QString, QString>> &edits)
{
    // The file is edited as text, not through the design classes, so that it can hold values which
    // a part's own setters might not let through. The reference is opened for reading and the
    // result goes to a path of its own.
    QFile original(ControllerFixture::design(name));
    if (!original.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(original.readAll());
    const int at = text.indexOf(anchor);
    for (const auto &edit : edits) {
        const int found = at < 0 ? -1 : text.indexOf(edit.first, at);
        if (found < 0)
            return QString();
        text.replace(found, edit.first.size(), edit.second);
    }
    const QString path = scratchFile(copyName);
    QFile copy(path);
    // An open that fails and a write of nothing both give the empty path, so callers have one
    // check, QVERIFY(!path.isEmpty()), before they read the file.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(text.toUtf8()) <= 0)
        return QString();
    return path;
}

// Shorthand for a single edit; it wraps the two texts in a list of one pair and has the same empty
// result on failure.
QString editedCopyOfDesign(const QString &name, const QString &copyName, const QString &anchor, const QString &from,
                           const QString &to)
{
    return editedCopyOfDesign(name, copyName, anchor, {{from, to}});
}

// The warning box of the text as the program shows it, and whether it fits the screen; a screenshot
// of it goes to the test program's screenshots folder.
bool warningBoxFitsTheScreen(const QString &text, const QString &screenshot)
{
    // The box is shown without exec(), which would block the test until somebody closed it. Its
    // size counts after the window is exposed, since the layout of the text is settled by then; a
    // window that is not exposed in time counts as not fitting.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvex"), text);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
        return false;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // The platform name is part of the file name, so runs on different Qt platforms keep separate
    // pictures. The result of save() is not part of the answer: the function judges the size
    // alone.
    box.grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, screenshot, QGuiApplication::platformName()));
    // The available geometry leaves out areas such as task bars, so it is the room a window really
    // has. Width and height must both fit, and an equal size still counts as fitting.
    const QSize screen = box.screen()->availableGeometry().size();
    return box.width() <= screen.width() && box.height() <= screen.height();
}

// A reference design with count launch lugs of no length added to its body tube, each with a long
// name of its own: parts their editor refuses.
QString designWithRefusedParts(const QString &copyName, int count, int nameLength)
{
    // Works on the text of the reference: it cuts out the first launch lug, makes count changed
    // copies of it and inserts them right behind the original, which stays as it was. The changes
    // depend on the exact texts of that lug: its name, serial number 5 and length 40.
    QFile original(ControllerFixture::design("single_stage_three_fins.rkt"));
    if (!original.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(original.readAll());
    const int start = text.indexOf(QStringLiteral("<LaunchLug>"));
    // The end lies behind the closing tag and its line feed, so a cut piece is a complete element
    // that ends its own line and copies can be joined without a separator.
    const int end = text.indexOf(QStringLiteral("</LaunchLug>")) + int(qstrlen("</LaunchLug>\n"));
    if (start < 0 || end < start)
        return QString();
    const QString lug = text.mid(start, end - start);
    QString lugs;
    // replace() changes the string in place, hence the fresh QString(lug) in each round; lug
    // itself must keep its original texts for the next one. Serial numbers run from 100, so 1000
    // lugs take 100 to 1099. The index at the end keeps the names apart: with a name length of 3
    // the first two are "LLL 0" and "LLL 1".
    for (int i = 0; i < count; ++i) {
        lugs += QString(lug)
                    .replace(QStringLiteral("<Name>Launch lug</Name>"),
                             QStringLiteral("<Name>%1 %2</Name>").arg(QString(nameLength, QLatin1Char('L'))).arg(i))
                    .replace(QStringLiteral("<SerialNo>5</SerialNo>"), QStringLiteral("<SerialNo>%1</SerialNo>").arg(100 + i))
                    .replace(QStringLiteral("<Len>40.</Len>"), QStringLiteral("<Len>0.</Len>"));
    }
    // The cut started at the tag, behind its indentation, so the spaces put the first copy in line
    // with the original. The other copies start at the margin, which makes no difference to an XML
    // reader.
    text.insert(end, QStringLiteral("            ") + lugs);
    const QString path = scratchFile(copyName);
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(text.toUtf8()) <= 0)
        return QString();
    return path;
}

// A new design that was never saved gets the parts of a reference design.
bool giveUnnamedDesignParts(COrvexController &controller)
{
    // Loads the reference into a document of its own and hands its rocket to the controller's
    // document, so the controller never opens a file. The file name must be cleared after
    // setRocket(): the rocket brings the name of the reference along, and with it the design would
    // count as one that has a file.
    COrvexDoc source;
    QString error;
    if (source.loadFile(ControllerFixture::design("tube_fins.rkt"), error) != 0)
        return false;
    controller.document()->setRocket(source.rocket());
    controller.document()->rocket().setFileName(QString());
    return true;
}

// The list is stored as one string with '|' between the paths, newest first. Empty parts are
// skipped, so an empty string gives an empty list and value(0) an empty path instead of an entry
// without a name.
QStringList recentFiles(const COrvexGlobal &global)
{
    return global.mruList.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

} // namespace

// New, Open, Save, Save As, Recent and Exit with the unsaved-changes question.
class TestDesignFileCommands : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each data row. Without it
    // the recent files and last folders written by one test would decide what the next one sees.
    // The fixture lives just for this call.
    void init()
    {
        ControllerFixture cleaner;
        cleaner.removeSettings();
    }
    void aNewDesignIsUntitledAndAsksNothing()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.updateMainform();
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - Untitled"));
        QVERIFY(!controller.hasUnsavedChanges());
        // With nothing to save the answer is Yes without a question. Callers can therefore treat
        // Yes as "go on", whether or not the user was asked; the empty call list shows that no
        // dialog was involved.
        QCOMPARE(controller.askToSaveChanges(), int(QzanPromptService::Yes));
        QVERIFY(f.prompts.calls().isEmpty());
    }

    // Opening a design kept outside the program's folders removes the temporary files a stopped program
    // of ours left beside it, and nothing else.
    void openingADesignRemovesOurStaleTemporariesBesideIt()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        // This test has a folder of its own, so files laid beside the design by this test do not
        // mix with the scratch designs of the others.
        const QString path = orvextest::scratchDir(QStringLiteral("stale beside a design")) + "/kept.rkt";
        QFile::remove(path);
        QVERIFY(QFile::copy(ControllerFixture::design("two_stage_boattail.rkt"), path));
        // The leftovers must be in place before fileRead(), since reading is what removes them.
        // isLaidOut() guards the result: had the files never been created, their absence
        // afterwards would prove nothing.
        const orvextest::StaleTemporaries left(path);
        QVERIFY(left.isLaidOut());
        controller.fileRead(path);
        QCOMPARE(controller.lastFileResult(), 0);
        QVERIFY2(left.wrongNames().isEmpty(), qPrintable(left.wrongNames().join(", ")));
    }

    // Goes through the file dialog, where most other tests call fileRead() directly. One opened
    // path has to turn up in the controller, the title, the rocket, the recent list and the
    // remembered folder.
    void openingADesignNamesItEverywhere()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString path = copyOfDesign("two_stage_boattail.rkt", "opened.rkt");
        f.prompts.answer(path);
        controller.fileOpen();

        QCOMPARE(f.prompts.texts("openFileName").size(), 1);
        QCOMPARE(f.prompts.titles().first(), QString("Select a design file to open."));
        QCOMPARE(controller.lastFileResult(), 0);
        QCOMPARE(controller.designFileName(), path);
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - %1").arg(path));
        QCOMPARE(f.rocket().fileName(), path);
        QCOMPARE(f.rocket().stageCount(), 2);
        QCOMPARE(recentFiles(*f.global).value(0), path);
        QString folder;
        // The folder is stored without the file name. The default passed here is empty, so a
        // setting that was never written fails the comparison that follows.
        f.global->settings()->getString("UI", "LastFileOpenPath", QString(), folder);
        QCOMPARE(folder, QFileInfo(path).absolutePath());
        // As read, the design has nothing to save.
        QVERIFY(!controller.hasUnsavedChanges());
        QCOMPARE(controller.askToSaveChanges(), int(QzanPromptService::Yes));
    }

    // The 3-D view writes its camera into the design after every move; that alone asks nothing.
    void aCameraMoveIsNoUnsavedChange()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(copyOfDesign("two_stage_boattail.rkt", "camera.rkt"));
        QCOMPARE(controller.lastFileResult(), 0);
        const QString before = f.rocket().cameraState();
        // The state is written straight into the rocket, as the view would do it. The rename below
        // is the counter-check: it shows that changes are still noticed after a camera move, and
        // the last line that the camera state really did change, so the first checks did not pass
        // for want of a difference.
        f.rocket().setCameraState("CSV1|1|150,0,0|150,0,900|0,1,0|1,2000|30|2|900|0|1|1|1|1");
        QVERIFY(!controller.hasUnsavedChanges());
        QCOMPARE(controller.askToSaveChanges(), int(QzanPromptService::Yes));
        QVERIFY(f.prompts.calls().isEmpty());
        f.rocket().stage3Parts().first()->setName("Renamed");
        QVERIFY(controller.hasUnsavedChanges());
        QVERIFY(f.rocket().cameraState() != before);
    }

    // The open dialog starts in the open design's folder, else the last folder a design came
    // from, else the user's designs folder (where the first start puts the examples), else the
    // user's documents; never with a name typed in.
    void theOpenDialogStartsInTheDesignsFolderElseTheLastElseTheDocuments()
    {
        // The order of the steps matters. The two fallbacks can be seen only while no design has
        // been read, because fileRead() leaves a last folder that comes before them. So the
        // designs folder is tried first, then deleted to reach the documents folder, and the
        // scratch copy is read after that.
        const QString path = copyOfDesign("tube_fins.rkt", "start.rkt");
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        const QString designs = f.global->userDataFolder + QStringLiteral("designs");
        QVERIFY(QFileInfo(designs).isDir());
        // A cancelled dialog is enough here: the start folder is recorded as the text of the call,
        // and cancelling opens nothing, so it cannot influence the next step.
        f.prompts.cancel();
        controller.fileOpen();
        QCOMPARE(f.prompts.calls().last().kind, QString("openFileName"));
        QCOMPARE(f.prompts.calls().last().text, designs);
        QVERIFY(QDir(designs).removeRecursively());
        f.prompts.cancel();
        controller.fileOpen();
        QCOMPARE(f.prompts.calls().last().text, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        controller.fileRead(path);
        f.prompts.cancel();
        controller.fileOpen();
        QCOMPARE(f.prompts.calls().last().text, QFileInfo(path).path());
        // A new design has no folder: the last one a design came from.
        controller.fileNew();
        f.prompts.cancel();
        controller.fileOpen();
        QCOMPARE(f.prompts.calls().last().text, QFileInfo(path).path());
    }

    // The design is edited first, so a command that asked about changes before showing its dialog
    // would be caught: exactly one call is expected, the file dialog itself.
    void cancellingTheOpenDialogChangesNothing()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(copyOfDesign("tube_fins.rkt", "kept.rkt"));
        f.rocket().setName("edited");
        // clone() gives a snapshot to compare with, taken after the edit and before the command.
        // The unique_ptr frees it at the end of the test.
        std::unique_ptr<COrvexDoc> before(controller.document()->clone());

        f.prompts.cancel();
        controller.fileOpen();
        QVERIFY(controller.document()->isEqual(*before));
        QCOMPARE(f.prompts.calls().size(), 1);
    }

    // The path is chosen first and the question comes second, so the replies are queued in that
    // order. Cancel must stop the command after a file was already picked.
    void cancelAtTheQuestionKeepsTheDesignUntouched()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString first = copyOfDesign("tube_fins.rkt", "first.rkt");
        controller.fileRead(first);
        f.rocket().setName("edited");
        std::unique_ptr<COrvexDoc> before(controller.document()->clone());

        f.prompts.answer(copyOfDesign("two_stage_boattail.rkt", "second.rkt"));
        f.prompts.answer(QzanPromptService::Cancel);
        controller.fileOpen();

        QCOMPARE(f.prompts.texts("question"),
                 QStringList{
                     QString("You have made changes to the file %1. Do you want to save your changes?").arg(first)});
        QCOMPARE(f.prompts.calls().last().title, kQuestionTitle);
        QVERIFY(controller.document()->isEqual(*before));
        QCOMPARE(controller.designFileName(), first);
        QCOMPARE(f.rocket().name(), QString("edited"));
        // Comparing the bytes of the copy with the reference shows that the edited design was not
        // written to disk on the way. The name "edited" lives in memory alone.
        QFile original(ControllerFixture::design("tube_fins.rkt"));
        QFile copy(first);
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
    }

    // A design without a file name is asked about in other words than one with a path. The first
    // half also shows that fileNew() on an unchanged design replaces it at once and drops the
    // parts.
    void aNewDesignWithPartsIsAskedAboutAsNew()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(copyOfDesign("tube_fins.rkt", "template.rkt"));
        controller.fileNew(); // nothing changed: no question
        QVERIFY(f.prompts.texts("question").isEmpty());
        QCOMPARE(controller.designFileName(), QString());
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - Untitled"));
        QVERIFY(f.rocket().stagePartsByIndex(2).isEmpty());

        QVERIFY(giveUnnamedDesignParts(controller));
        f.prompts.answer(QzanPromptService::Cancel);
        controller.fileNew();
        QCOMPARE(f.prompts.texts("question"),
                 QStringList{"You have made changes to the new design file. Do you want to save your changes?"});
        // Cancel leaves the parts in place. The same call without the question, a few lines above,
        // had emptied this list.
        QVERIFY(!f.rocket().stagePartsByIndex(2).isEmpty());
    }

    // The suffix is compared without regard to case and kept as typed, so "UPPER.RKT" stays. A
    // different suffix is not replaced but gets the design suffix behind it: "design.txt" becomes
    // "design.txt.rkt".
    void saveAsAppendsTheSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix") << "plain" << "plain.rkt";
        QTest::newRow("lower case") << "lower.rkt" << "lower.rkt";
        QTest::newRow("upper case") << "UPPER.RKT" << "UPPER.RKT";
        QTest::newRow("mixed case") << "mixed.Rkt" << "mixed.Rkt";
        QTest::newRow("other suffix") << "design.txt" << "design.txt.rkt";
    }
    void saveAsAppendsTheSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(copyOfDesign("tube_fins.rkt", "source.rkt"));
        const QString target = scratchFile(saved);
        // The target with its final suffix is removed, not the typed name. If it were left from an
        // earlier run, Save As would ask about replacing it, and no reply is queued for that
        // question.
        QFile::remove(target);
        f.prompts.answer(scratchFile(typed));
        controller.fileSaveAs();

        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(controller.designFileName(), target);
        QCOMPARE(f.rocket().fileName(), target);
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - %1").arg(target));
        QCOMPARE(recentFiles(*f.global).value(0), target);
        QVERIFY(!controller.hasUnsavedChanges());
        QString folder;
        f.global->settings()->getString("UI", "LastFileSaveAsPath", QString(), folder);
        QCOMPARE(folder, QFileInfo(target).absolutePath());

        // A second document reads the file back, so the check rests on what is on disk and not on
        // the controller's memory.
        COrvexDoc reread;
        QString error;
        QCOMPARE(reread.loadFile(target, error), 0);
        QCOMPARE(reread.fileVersion(), 4);
        QCOMPARE(reread.rocket().name(), f.rocket().name());
    }

    // The button travels through the data table as an int and is turned back into a Button for the
    // reply. No and Cancel have the same outcome here: the file stays and the design keeps its old
    // name.
    void saveAsOntoAFileAsksBeforeReplacingIt_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes") << int(QzanPromptService::Yes) << true;
        QTest::newRow("no") << int(QzanPromptService::No) << false;
        QTest::newRow("cancel") << int(QzanPromptService::Cancel) << false;
    }
    void saveAsOntoAFileAsksBeforeReplacingIt()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString source = copyOfDesign("tube_fins.rkt", "mine.rkt");
        controller.fileRead(source);
        const QString target = scratchFile("taken.rkt");
        QFile::remove(target);
        {
            // The inner block closes the file before the command runs. Without it the text could
            // still sit in the buffer of the open QFile when the controller looks at the target.
            QFile other(target);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("someone else's file");
        }
        f.prompts.answer(target);
        f.prompts.answer(QzanPromptService::Button(answer));
        controller.fileSaveAs();

        QCOMPARE(f.prompts.texts("question"), QStringList{QString("Replace file:\n%1").arg(target)});
        QCOMPARE(f.prompts.calls().last().title, QString("Orvex"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The content decides whether the file was replaced: any other content than the text
        // written above counts as replaced. The design's name must follow the same answer, the
        // target on Yes and the source otherwise.
        QCOMPARE(file.readAll() != "someone else's file", replaced);
        QCOMPARE(controller.designFileName(), replaced ? target : source);
    }

    // Both commands refuse before a dialog for the name appears, hence the count of 0 for
    // saveFileName and the lack of queued replies.
    void anEmptyDesignIsNotSaved()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileSave();
        controller.fileSaveAs();
        QCOMPARE(f.prompts.texts("message"),
                 QStringList({"You cannot save an empty design file.", "You cannot save an empty design file."}));
        QCOMPARE(f.prompts.titles(), QStringList({"Orvex", "Orvex"}));
        QCOMPARE(f.prompts.calls().first().parent, static_cast<QObject *>(&f.window()));
        QCOMPARE(f.prompts.texts("saveFileName").size(), 0);
    }

    // fileSave() on a design without a name takes the way of Save As. The old target is removed so
    // that the name dialog is the one prompt to be answered.
    void saveWithoutANameAsksForOne()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        QVERIFY(giveUnnamedDesignParts(controller));
        const QString target = scratchFile("named.rkt");
        QFile::remove(target);
        f.prompts.answer(target);
        controller.fileSave();
        QCOMPARE(f.prompts.texts("saveFileName").size(), 1);
        QCOMPARE(f.prompts.titles().first(), QString("Save the orvex design file"));
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(controller.designFileName(), target);
    }

    // The design is edited and the question is answered with No, which gives up saving but not the
    // design: it may be replaced only once the new file has been read. After the failure the
    // edited design is therefore still there, still unsaved and under its old name.
    void aFailedReadShowsTheReadersMessageAndKeepsTheDesign()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString kept = copyOfDesign("tube_fins.rkt", "current.rkt");
        controller.fileRead(kept);
        f.rocket().setName("edited");
        std::unique_ptr<COrvexDoc> before(controller.document()->clone());
        const QString missing = scratchFile("gone.rkt");
        QFile::remove(missing);
        // The recent list is set by hand after fileRead(kept), which writes to the list itself.
        // The absent file stands first, and the failed read has to take that entry out and leave
        // the other: "gone|current" becomes "current".
        f.global->mruList = missing + "|" + kept;

        f.prompts.answer(QzanPromptService::No);
        controller.fileRead(missing);

        QCOMPARE(f.prompts.texts("message"),
                 QStringList{QString("Cannot read the file:\n%1\nNo such file or directory").arg(missing)});
        QCOMPARE(f.prompts.calls().last().title, QString("Orvex"));
        QCOMPARE(f.prompts.calls().last().parent, nullptr);
        // 1006 is the result for a file that cannot be opened; the broken file in the next test
        // gives 1015. The caller can tell the two apart by number, while the user sees the text.
        QCOMPARE(controller.lastFileResult(), 1006);
        QCOMPARE(recentFiles(*f.global), QStringList{kept});
        QVERIFY(controller.document()->isEqual(*before));
        QCOMPARE(controller.designFileName(), kept);
        QCOMPARE(f.window().windowTitle(), QString("Orvex Pro - %1").arg(kept));
        QVERIFY(controller.hasUnsavedChanges());
    }

    // The file breaks off inside open elements. A separate document reads it first to get the
    // parser's own wording, so the expected message is built from that report and does not depend
    // on the exact text of the XML library.
    void aBrokenFileShowsTheParsersReport()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString broken = scratchFile("broken.rkt");
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvexDocument><DesignInformation>");
        }
        COrvexDoc probe;
        QString report;
        QCOMPARE(probe.loadFile(broken, report), 1015);
        QVERIFY(!report.isEmpty());
        controller.fileRead(broken);
        QCOMPARE(f.prompts.texts("message"), QStringList{QString("Cannot read the file:\n%1\n%2").arg(broken, report)});
        // No design had been opened before, so the name must still be empty: a file that failed to
        // parse does not lend its name to the design.
        QCOMPARE(controller.designFileName(), QString());
    }

    void aFailedSaveKeepsTheDesignUnsaved()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString path = copyOfDesign("tube_fins.rkt", "locked.rkt");
        controller.fileRead(path);
        f.rocket().setName("edited");
        // A folder that does not exist cannot take the file.
        const QString target = orvextest::scratchDir("locked") + "/missing/design.rkt";
        // Taken after fileRead(), so the list already holds the open design; the failed target
        // must not be added to it.
        const QStringList recentBefore = recentFiles(*f.global);

        f.prompts.answer(target);
        controller.fileSaveAs();

        QCOMPARE(f.prompts.texts("message").size(), 1);
        // The beginning of the message is fixed, and what follows it is the reason for the
        // failure, which is left open here. So the text is compared with startsWith().
        QVERIFY(f.prompts.texts("message").first().startsWith(QString("Cannot save the file: \n%1\n").arg(target)));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(controller.designFileName(), path);
        QCOMPARE(recentFiles(*f.global), recentBefore);
        QVERIFY(controller.hasUnsavedChanges());
        QVERIFY(controller.lastFileResult() != 0);
    }

    // The reply of askToSaveChanges() tells the caller whether it may go on. A Yes from the user
    // that ends in a cancelled name dialog comes back as Cancel; if it came back as Yes, the
    // caller would throw away a design that was never saved.
    void theQuestionAnswersYesOnlyAfterASuccessfulSave()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        QVERIFY(giveUnnamedDesignParts(controller));

        // Yes, then the Save As dialog is cancelled: nothing was saved.
        f.prompts.answer(QzanPromptService::Yes);
        f.prompts.cancel();
        QCOMPARE(controller.askToSaveChanges(), int(QzanPromptService::Cancel));
        QVERIFY(controller.hasUnsavedChanges());

        // Yes, and the save succeeds.
        const QString target = scratchFile("answered.rkt");
        QFile::remove(target);
        // Two replies again: Yes to the question, then the path for the name dialog, which appears
        // because the design has no name yet.
        f.prompts.answer(QzanPromptService::Yes);
        f.prompts.answer(target);
        QCOMPARE(controller.askToSaveChanges(), int(QzanPromptService::Yes));
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(!controller.hasUnsavedChanges());
    }

    // The save fails because the folder does not exist, and the exit has to stop there. A recorded
    // exit code or a null settings pointer would show that the shutdown had begun.
    void exitAfterAFailedSaveKeepsRunning()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        QVERIFY(giveUnnamedDesignParts(controller));

        f.prompts.answer(QzanPromptService::Yes);
        f.prompts.answer(orvextest::scratchDir("exit") + "/missing/design.rkt");
        controller.fileExit();

        QCOMPARE(f.prompts.texts("message").size(), 1);
        QVERIFY(f.platform.exitCodes.isEmpty());
        QVERIFY(f.global->settings());
        QVERIFY(controller.hasUnsavedChanges());
    }

    void exitWithoutSavingWritesTheSettings()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString path = copyOfDesign("tube_fins.rkt", "unsaved.rkt");
        controller.fileRead(path);
        // The time stamp is taken before the edit and compared after the exit: answering No must
        // leave the design file unwritten.
        const QDateTime written = QFileInfo(path).lastModified();
        f.rocket().setName("edited");
        f.window().move(40, 50);
        f.window().resize(1300, 900);

        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();

        QCOMPARE(f.platform.exitCodes, QList<int>{0});
        // A completed exit releases the settings object, so the values below are read from the
        // file through a QzanConfigFile of their own.
        QCOMPARE(f.global->settings(), nullptr);
        QCOMPARE(QFileInfo(path).lastModified(), written);
        QzanConfigFile stored(f.settingsPath());
        QVERIFY(stored.load());
        QString geometry;
        QVERIFY(stored.getString("ApplicationScreens", "MainForm", QString(), geometry));
        // section() counts fields from 0, so fields 2 and 3 are width and height: "40,50,1300,900"
        // gives "1300,900". The position in fields 0 and 1 is not compared.
        QCOMPARE(geometry.section(',', 2, 3), QString("1300,900"));
        QString recent;
        QVERIFY(stored.getString("MRU", "MRUList", QString(), recent));
        QCOMPARE(recent.section('|', 0, 0), path);
        QString folder;
        QVERIFY(stored.getString("UI", "LastFileOpenPath", QString(), folder));
        QCOMPARE(folder, QFileInfo(path).absolutePath());
    }

    void cancelAtExitKeepsTheProgramRunning()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(copyOfDesign("tube_fins.rkt", "stay.rkt"));
        f.rocket().setName("edited");
        f.prompts.answer(QzanPromptService::Cancel);
        controller.fileExit();
        QVERIFY(f.platform.exitCodes.isEmpty());
        QVERIFY(f.global->settings());
        // init() removed the settings file and a completed exit writes it. Its absence therefore
        // shows that the cancelled exit did not get as far as storing anything.
        QVERIFY(!QFileInfo::exists(f.settingsPath()));
    }

    // A design whose part breaks its editor's rules (a body tube of length 0) opens with a message
    // naming the part, and every run refuses with it until the part is mended. A refused launch adds
    // no simulation and no table row.
    void aPartItsEditorRefusesIsNamedOnOpeningAndStopsRuns()
    {
        // The motors are loaded before the design because the loadout below takes its manufacturer
        // from the engine database, and a launch needs a motor.
        SimulationFixture f;
        QVERIFY(f.loadMotors());
        const QString path = editedCopyOfDesign("single_stage_three_fins.rkt", "zero_length_tube.rkt",
                                                "<Name>Body tube</Name>", "<Len>400.</Len>", "<Len>0.</Len>");
        QVERIFY(!path.isEmpty());

        const QString refusal = QStringLiteral("Body tube: The length must be greater than zero.");
        f.controller->fileRead(path);
        // The part does not make the read fail: the result is 0 and the design is open, with one
        // message beside it. That is what lets the user mend the part in the program.
        QCOMPARE(f.controller->lastFileResult(), 0);
        QCOMPARE(f.prompts.texts("message").size(), 1);
        QVERIFY2(f.prompts.texts("message").first().contains(refusal), qPrintable(f.prompts.texts("message").first()));
        // The pointer belongs to the open design and is used again below to mend the tube. It
        // holds as long as no other design is read in between.
        CBodyTube *body = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), "Body tube");
        QVERIFY(body && body->len() == 0);

        // The mount gets a motor before the first launch, so the length of the tube is the one
        // thing changed between the refused launch and the flight that succeeds.
        CBodyTube *mount = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), "Motor mount");
        CEngineSet loadout;
        loadout.setEngineCode("OX-D6");
        loadout.setEngineManufacturer(f.global->engineDatabase()->engines().first()->manufacturer());
        loadout.setEjectionDelay(5);
        QVERIFY(mount && mount->applyLoadout(loadout));
        // Launch returns when the run has ended; a refusal is shown from the event loop after it.
        const auto launch = [&f] { f.window().findChild<QAction *>("simulationLaunchAction")->trigger(); };
        const int simulations = f.controller->document()->simulations().size();
        const int rows = f.window().simulation_list->rowCount();
        launch();
        // The message is waited for, since it comes from the event loop after launch() has
        // returned. The count goes from 1, the warning on opening, to 2. Simulations and rows are
        // compared after that, when the refusal is complete.
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.texts("message").size(), 2, orvextest::kEventWaitMs);
        QVERIFY2(f.prompts.texts("message").last().contains(refusal), qPrintable(f.prompts.texts("message").last()));
        QCOMPARE(f.controller->document()->simulations().size(), simulations);
        QCOMPARE(f.window().simulation_list->rowCount(), rows);

        // Mending the length in memory is enough: the next launch checks the part anew. It adds
        // one simulation and one row, and the message count stays at 2.
        body->setLen(400);
        launch();
        QCOMPARE(f.controller->document()->simulations().size(), simulations + 1);
        QCOMPARE(f.window().simulation_list->rowCount(), rows + 1);
        auto *flown = dynamic_cast<CSimulation *>(f.controller->document()->simulations().last());
        QVERIFY(flown && flown->haveLiftoff());
        QCOMPARE(f.prompts.texts("message").size(), 2);
    }

    // A hand-edited design holding what a part cannot be opens with it named: a fin set of 100
    // fins, held at the 32 a fin set holds; a tangent ogive shorter than its radius, which makes no
    // point (L/D 0.1: a tip 19.97 mm wide of 20.8), refused as its editor refuses it.
    void aHandEditedPartIsNamedOnOpening_data()
    {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QStringList>("edits"); // from, to, from, to ...
        QTest::addColumn<QString>("named");
        QTest::newRow("100 fins") << "<FinSet>" << QStringList{"<FinCount>3</FinCount>", "<FinCount>100</FinCount>"}
                                  << "Fins has 100 fins; it is given 32.";
        // The numbers of this row: L/D 0.1 with a length of 4.16 means a diameter of 41.6 and a
        // radius of 20.8. The arc of a tangent ogive then has the radius (20.8² + 4.16²) / 41.6 =
        // 10.816, and at the tip the outline is still √(10.816² − 4.16²) + 20.8 − 10.816 = 19.97
        // from the axis.
        QTest::newRow("ogive L/D 0.1")
            << "<NoseCone>" << QStringList{"<Len>100.</Len>", "<Len>4.16</Len>", "<ShapeCode>0</ShapeCode>",
                                           "<ShapeCode>1</ShapeCode>"}
            << "Nose cone: A tangent ogive must be at least as long as its radius.";
    }

    void aHandEditedPartIsNamedOnOpening()
    {
        QFETCH(QString, anchor);
        QFETCH(QStringList, edits);
        QFETCH(QString, named);
        ControllerFixture f;
        f.start();
        QList<QPair<QString, QString>> pairs;
        // The flat list is read in steps of two. The condition i + 1 < size keeps edits[i + 1] in
        // range; the four texts of the ogive row give pairs at i = 0 and i = 2.
        for (int i = 0; i + 1 < edits.size(); i += 2)
            pairs.append({edits[i], edits[i + 1]});
        const QString path = editedCopyOfDesign("single_stage_three_fins.rkt", "hand_edited.rkt", anchor, pairs);
        QVERIFY(!path.isEmpty());
        f.controller->fileRead(path);
        QCOMPARE(f.controller->lastFileResult(), 0);
        const QStringList messages = f.prompts.texts("message");
        // The count is checked before first() is called, as first() on an empty list is not
        // allowed.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(named), qPrintable(messages.first()));
        // The box as the user sees it.
        QMessageBox box(QMessageBox::Warning, f.prompts.calls().first().title, messages.first());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        // The tag becomes part of a file name, so each run of other characters turns into one
        // underscore: "ogive L/D 0.1" gives "ogive_L_D_0_1". The slash would otherwise be taken as
        // a folder.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        QVERIFY(box.grab().save(folder + QStringLiteral("/OpenedDesignNames-") + tag + QStringLiteral(".png")));
    }

    // A hand-edited design whose parachute (S/N 6) became S/N 16 keeps the event of part 6: it
    // deploys nothing, and opening the design says so.
    void aRecoveryEventWithoutItsDeviceIsNamedOnOpening()
    {
        ControllerFixture f;
        f.start();
        // The parachute gets the new serial number and the event keeps the old one. The two are
        // linked by that number alone, so nothing in the file answers to 6 any more.
        const QString path = editedCopyOfDesign("single_stage_three_fins.rkt", "event_without_device.rkt",
                                                "<Parachute>", "<SerialNo>6</SerialNo>", "<SerialNo>16</SerialNo>");
        QVERIFY(!path.isEmpty());

        // The reference is read first without a message. This shows that the warning after the
        // second read comes from the changed serial number and not from something the reference
        // always had.
        f.controller->fileRead(ControllerFixture::design("single_stage_three_fins.rkt"));
        QVERIFY(f.prompts.texts("message").isEmpty());
        f.controller->fileRead(path);
        QCOMPARE(f.controller->lastFileResult(), 0);
        QCOMPARE(f.prompts.texts("message").size(), 1);
        const QString message = f.prompts.texts("message").first();
        QVERIFY2(message.contains(QStringLiteral("The design's events: the event of part S/N 6")), qPrintable(message));
        // The message is about the number the event looks for. The new number of the parachute
        // must not appear, as a parachute without an event is not what is reported.
        QVERIFY2(!message.contains(QStringLiteral("S/N 16")), qPrintable(message));
    }

    // A serial number of an event that is no whole number is named as the file writes it.
    void aSerialNumberThatIsNoNumberIsNamedAsWritten_data()
    {
        QTest::addColumn<QString>("serial");
        // Four ways to miss a whole number in range: a value far too large, "nan", 2147483648,
        // which is one more than a signed 32-bit integer holds, and a hexadecimal spelling. The
        // text serves as row name and value alike.
        for (const char *serial : {"1e308", "nan", "2147483648", "0x10"})
            QTest::newRow(serial) << serial;
    }
    void aSerialNumberThatIsNoNumberIsNamedAsWritten()
    {
        QFETCH(QString, serial);
        ControllerFixture f;
        f.start();
        const QString path = editedCopyOfDesign("single_stage_three_fins.rkt", "event_serial_text.rkt",
                                                "<SimulationEvent>", "<PartSerialNo>6</PartSerialNo>",
                                                "<PartSerialNo>" + serial + "</PartSerialNo>");
        QVERIFY(!path.isEmpty());
        f.controller->fileRead(path);
        QCOMPARE(f.prompts.texts("message").size(), 1);
        const QString message = f.prompts.texts("message").first();
        // The line feed behind the serial number makes the match cover the whole text: a number
        // cut short or rewritten on the way would not be followed by the end of the line at this
        // place.
        QVERIFY2(message.contains("The design's events: the event of part S/N " + serial + "\n"), qPrintable(message));
    }

    // A design of a thousand parts its editors refuse and two thousand events without their device, all
    // with long names, opens with two short warnings: the first five of each named, names shortened,
    // the rest counted, in boxes that fit the screen.
    void thousandsOfLongNamedItemsAreNamedInShortWarnings()
    {
        // The sizes give 1000 refused parts and 200 × 10 = 2000 events. The first file holds the
        // parts; the simulations are added through the document classes and the whole is saved to
        // a second file, which the controller then opens.
        constexpr int kParts = 1000;
        constexpr int kSimulations = 200;
        constexpr int kEventsEach = 10;
        const QString built = designWithRefusedParts("many_items_parts.rkt", kParts, 1000);
        QVERIFY(!built.isEmpty());
        COrvexDoc document;
        QString error;
        QCOMPARE(document.loadFile(built, error), 0);
        for (int i = 0; i < kSimulations; ++i) {
            auto *simulation = new CSimulation;
            simulation->setSimulationName(QString(10000, QLatin1Char('S')) + QString::number(i));
            for (int e = 0; e < kEventsEach; ++e) {
                auto *event = new CSimulationEvent;
                // The events ask for parts 9000 to 9009. The added lugs end at serial number 1099,
                // so these numbers find no device among them.
                event->setPartSerialNo(9000 + e);
                simulation->simulationEvents().append(event);
            }
            document.addSimulation(simulation);
        }
        const QString path = scratchFile("many_items.rkt");
        QCOMPARE(document.saveFile(path, error), 0);

        ControllerFixture f;
        f.start();
        f.controller->fileRead(path);
        QCOMPARE(f.controller->lastFileResult(), 0);
        const QStringList messages = f.prompts.texts("message");
        // This check must come before the table below, which calls at(0) and at(1); on a shorter
        // list at() would stop the test program.
        QCOMPARE(messages.size(), 2);
        // Five items named, then the count of the rest; each name shows at most 60 characters.
        const struct
        {
            QString text;
            int items;
            const char *screenshot;
        } warnings[] = {{messages.at(0), kParts, "ManyRefusedPartsWarning"},
                        {messages.at(1), kSimulations * kEventsEach, "ManyEventsWithoutDeviceWarning"}};
        for (const auto &warning : warnings) {
            // Five items are named and the rest is a number: 1000 − 5 = 995 parts and 2000 − 5 =
            // 1995 events.
            QVERIFY2(warning.text.contains(QStringLiteral("and %1 more").arg(warning.items - 5)), qPrintable(warning.text));
            QVERIFY2(warning.text.size() < 2000, qPrintable(QString::number(warning.text.size())));
            // A run of 61 equal letters would mean a name longer than the limit. The two checks
            // behind the loop look for exactly 60 letters followed by dots, so together they pin
            // the cut to 60 from both sides.
            QVERIFY(!warning.text.contains(QString(61, QLatin1Char('L'))) && !warning.text.contains(QString(61, QLatin1Char('S'))));
            QVERIFY(warningBoxFitsTheScreen(warning.text, warning.screenshot));
        }
        QVERIFY2(messages.at(0).contains(QString(60, QLatin1Char('L')) + QStringLiteral("...: The length")), qPrintable(messages.at(0)));
        QVERIFY2(messages.at(1).contains(QStringLiteral("Simulation \"") + QString(60, QLatin1Char('S')) + QStringLiteral("...\": the event of part S/N 9000")),
                 qPrintable(messages.at(1)));
    }

    // Deleting a recovery device in the design takes its events with it, from the design and from
    // its simulations: saved and opened again, the design names none.
    void deletingARecoveryDeviceLeavesNoEventOfIt()
    {
        SimulationFixture f;
        // With the option off the delete button removes the part without asking, so no reply has
        // to be queued.
        f.global->setOption(OrvexOption::PromptOnDelete, false);
        const QString path = copyOfDesign("single_stage_three_fins.rkt", "delete_device.rkt");
        f.controller->fileRead(path);
        CRocket &rocket = f.rocket();
        CRocketPartList devices;
        rocket.collectPartsToList(rocket.stage3Parts(), devices, PartSelection::RecoveryDevices);
        QCOMPARE(devices.size(), 1);
        CRocketPart *chute = devices.first();
        QCOMPARE(chute->serialNo(), 6);
        auto *simulation = new CSimulation;
        auto *event = new CSimulationEvent;
        // The event is tied to the parachute by the serial number 6 checked above. Now two places
        // refer to the device, the rocket's own event list and the list of this simulation, and
        // the deletion has to clear both.
        event->setPartSerialNo(6);
        simulation->simulationEvents().append(event);
        f.controller->document()->addSimulation(simulation);
        QCOMPARE(rocket.simulationEventList().size(), 1);

        // The deletion goes through the window as a user would do it. The tree is refreshed first
        // so that it holds a node for the parachute; selectNode() must find that node before the
        // button is clicked, as the button acts on the selection.
        f.window().mainTabForm->setCurrentWidget(f.window().components);
        f.controller->designController()->refreshComponentTree();
        QVERIFY(f.window().rocket_comp_tree->selectNode(0, chute));
        f.window().findChild<QAbstractButton *>("comp_delete")->click();
        // The list is emptied before it is filled again, so it no longer holds the pointer to the
        // deleted part.
        devices.clear();
        rocket.collectPartsToList(rocket.stage3Parts(), devices, PartSelection::RecoveryDevices);
        QVERIFY(devices.isEmpty());
        QVERIFY(rocket.simulationEventList().isEmpty());
        QVERIFY(simulation->simulationEvents().isEmpty());

        // No reply is needed, since the design has a name. Reading the saved file again repeats
        // the check for events without a device; an event left behind would bring up its message.
        f.controller->fileSave();
        QVERIFY(!f.controller->hasUnsavedChanges());
        f.controller->fileRead(path);
        QCOMPARE(f.controller->lastFileResult(), 0);
        QVERIFY2(f.prompts.texts("message").isEmpty(), qPrintable(f.prompts.texts("message").join('|')));
    }

    void theRecentFilesMenuOpensItsEntries()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString first = copyOfDesign("tube_fins.rkt", "recent1.rkt");
        const QString second = copyOfDesign("two_stage_boattail.rkt", "recent2.rkt");
        controller.fileRead(first);
        controller.fileRead(second);
        // The entries are made when the menu is about to show. The test raises that signal itself
        // instead of opening the menu, and has to do so before it asks for the actions.
        emit f.window().fileOpenRecentMenu->aboutToShow();
        const QList<QAction *> entries = f.window().fileOpenRecentMenu->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0)->text(), second);
        QCOMPARE(entries.at(1)->text(), first);
        // Triggering the older entry opens that design through the same command as a click. The
        // call with a null action afterwards must change nothing, so the name stays that of the
        // first design.
        entries.at(1)->trigger();
        QCOMPARE(controller.designFileName(), first);
        controller.fileOpenRecent(nullptr);
        QCOMPARE(controller.designFileName(), first);
    }

    // Builds events whose type is set but whose first test is the cleared one, saves them with a
    // document of its own and lets the controller read the file. Reading fills in the tests that
    // follow from the type, with the event's time or altitude as the limit.
    void eventsReadWithoutATestGetTheTestOfTheirType()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        COrvexDoc document;
        QString error;
        QCOMPARE(document.loadFile(ControllerFixture::design("two_stage_boattail.rkt"), error), 0);
        QCOMPARE(document.rocket().stageCount(), 2);
        auto *simulation = new CSimulation;
        // (Type, deploy time s, deploy altitude m) of each event; every first test is the cleared one.
        const struct { uint32_t type; double time; double altitude; } events[] = {
            {EventType::AtSeparation, 0, 0}, {EventType::AtTime, 4.5, 0}, {EventType::TimeAfterApogee, 2.5, 0},
            {EventType::AtApogee, 0, 0}, {EventType::AltitudeAfterApogee, 0, 150}, {EventType::None, 0, 0}};
        CSimulationEventList list;
        for (const auto &e : events) {
            auto *event = new CSimulationEvent;
            event->setType(e.type);
            event->setDeplyTime(e.time);
            event->setDeployAltitude(e.altitude);
            event->setTestType(0, EventTest::DeployNow);
            list.append(event);
        }
        simulation->setSimulationEvents(list);
        simulation->booster2Staging().setTestType(0, EventTest::DeployNow);
        simulation->booster1Staging().setTestType(0, EventTest::DeployNow);
        document.addSimulation(simulation);
        const QString path = scratchFile("events.rkt");
        QCOMPARE(document.saveFile(path, error), 0);

        controller.fileRead(path);
        QCOMPARE(controller.document()->simulations().size(), 1);
        auto *read = dynamic_cast<CSimulation *>(controller.document()->simulations().first());
        QVERIFY(read);
        const CSimulationEventList &completed = read->simulationEvents();
        QCOMPARE(completed.size(), 6);
        QCOMPARE(completed[0]->testType(0), uint32_t(EventTest::Separation));
        // A fixed time becomes one test: flight time greater than 4.5.
        QCOMPARE(completed[1]->testType(0), uint32_t(EventTest::Time));
        QCOMPARE(completed[1]->testCondition(0), uint32_t(EventCondition::Greater));
        QCOMPARE(completed[1]->testValueTime(0), 4.5);
        // An event after apogee needs two tests in order: apogee first, then more than 2.5 s since
        // that test was met. The altitude event further down has the same shape, with the altitude
        // less than 150 m as its second test, so that it acts on the way down.
        QCOMPARE(completed[2]->testType(0), uint32_t(EventTest::Apogee));
        QCOMPARE(completed[2]->testType(1), uint32_t(EventTest::TimeAfterPreviousTest));
        QCOMPARE(completed[2]->testCondition(1), uint32_t(EventCondition::Greater));
        QCOMPARE(completed[2]->testValueTime(1), 2.5);
        QCOMPARE(completed[3]->testType(0), uint32_t(EventTest::Apogee));
        QCOMPARE(completed[4]->testType(0), uint32_t(EventTest::Apogee));
        QCOMPARE(completed[4]->testType(1), uint32_t(EventTest::Altitude));
        QCOMPARE(completed[4]->testCondition(1), uint32_t(EventCondition::Less));
        QCOMPARE(completed[4]->testValueAltitude(1), 150.0);
        // An event without a type has no test to derive and keeps the one it was written with.
        QCOMPARE(completed[5]->testType(0), uint32_t(EventTest::DeployNow));
        // Two stages: the staging event of stage 2 is completed, that of stage 1 is not.
        QCOMPARE(read->booster2Staging().testType(0), uint32_t(EventTest::Separation));
        QCOMPARE(read->booster1Staging().testType(0), uint32_t(EventTest::DeployNow));
        // Completing the tests changes the design after it was read, yet it must not count as an
        // edit by the user, or such a file would bring up the question right after opening.
        QVERIFY(!controller.hasUnsavedChanges());
    }

    void addingASimulationIsAnUnsavedChange()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(copyOfDesign("tube_fins.rkt", "sims.rkt"));
        QVERIFY(!controller.hasUnsavedChanges());
        controller.document()->addSimulation(new CSimulation);
        QVERIFY(controller.hasUnsavedChanges());
    }

    // The exit is not refused: it waits for the end of the operation.
    void aLongOperationRefusesCommandsThatReplaceTheDesign()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString path = copyOfDesign("tube_fins.rkt", "busy.rkt");
        controller.fileRead(path);
        std::unique_ptr<COrvexDoc> before(controller.document()->clone());
        {
            // The controller is busy for the lifetime of this object, so the inner block marks the
            // length of the operation. Its text ends up in the refusal shown to the user.
            COrvexController::LongOperation run(controller, "the simulation run");
            QVERIFY(controller.isBusy());
            controller.fileNew();
            controller.fileRead(copyOfDesign("two_stage_boattail.rkt", "other.rkt"));
            controller.fileDropOpen(copyOfDesign("two_stage_boattail.rkt", "other.rkt"));
            controller.fileExit();
            // Running the event loop while the operation still lasts gives a waiting exit the
            // chance to come too early; the empty list of exit codes shows that it did not.
            QCoreApplication::processEvents();
            QVERIFY(f.platform.exitCodes.isEmpty());
        }
        QVERIFY(!controller.isBusy());
        const QString refusal("Orvex is busy with the simulation run.\n"
                              "Please wait until it has finished and try again.");
        // Three refusals for the three commands that would replace the design: new, read and drop.
        // The exit adds no fourth one.
        QCOMPARE(f.prompts.texts("message"), QStringList({refusal, refusal, refusal}));
        QVERIFY(controller.document()->isEqual(*before));
        QCOMPARE(controller.designFileName(), path);
        // The operation ended with the block above, and the exit asked for during it now follows
        // from the event loop, so it is waited for and not compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.exitCodes, QList<int>{0}, orvextest::kEventWaitMs);
        QVERIFY(controller.document()->isEqual(*before));
    }
};

// The class uses Q_OBJECT and is defined in a source file, so the output of moc has to be included
// here, behind the class definition it refers to.
ORVEX_TEST(TestDesignFileCommands)
#include "tst_DesignFileCommands.moc"
