/*
 * Tests the report viewer by driving its dialog, its save command and its print command, with
 * scripted answers standing in for a user. Each test builds its own fixture, so settings, files
 * and recorded prompts start fresh in a temporary folder. Answers are queued before the command
 * runs and are used up in the order the prompts appear. Afterwards the test reads the recorded
 * calls, the files on disk and the stored last folder. Qt Test runs the private slots as tests,
 * and a slot with a matching _data function runs once per row of that table.
 */
#include "appstate/COrvexGlobal.h"
#include "common/OutsideTools.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/CReportGen.h"
#include "foundation/QzanConfigFile.h"
#include "results/CTextReportController.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// A report with a heading, a list and a name holding markup characters.
QString sampleReport()
{
    CReportGen report;
    report.document += QLatin1String("<html>");
    // The heading is given as plain text. The save test expects it in the file as "&lt;Nine&gt;
    // &amp; Co", and the print test expects "<Nine> & Co" on the page, so both need these exact
    // characters.
    report.addTag("h1", QStringLiteral("Kestrel <Nine> & Co - Simulation results"), true);
    report.beginList(0);
    for (int i = 1; i <= 3; ++i)
        report.addTag("li", QStringLiteral("Line %1 of the report").arg(i), true);
    report.endList();
    report.document += QLatin1String("</html>\n");
    return report.document;
}

// The settings in a fresh folder, scripted prompts and a viewer showing the sample report.
struct ViewerFixture
{
    // The members already exist when this body runs, so it only fills them in. The user folder and
    // the settings file name are set before readSettings, and the report is handed over last.
    ViewerFixture()
    {
        global.userDataFolder = folder.path() + QStringLiteral("/user/");
        // Only the path is set here; the folder is not created. Tests that need the installation
        // folder, or a designs folder in it, make it themselves. The closing slash lets them
        // append a name directly.
        global.installRoot = folder.path() + QStringLiteral("/install/");
        QDir().mkpath(global.userDataFolder);
        global.setSettingsFile(QStringLiteral("OrvexSettings.dat"));
        global.readSettings();
        viewer.setReportHtml(sampleReport());
    }

    QString path(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }
    // The default passed is an empty string, so an empty result is what tests expect when no save
    // has stored a folder.
    QString lastFolder() const
    {
        QString value;
        global.settings()->getString(QStringLiteral("UI"), QStringLiteral("LastReportSaveAsPath"), QString(), value);
        return value;
    }

    // Order matters here: members are destroyed in reverse, so the viewer goes first and the
    // temporary folder, which holds the settings file, is removed last.
    QTemporaryDir folder;
    COrvexGlobal global;
    ScriptedPrompts prompts;
    CTextReportController viewer{nullptr, "CTRPT", true};
};

// A file that cannot be opened gives the marker "<missing>" instead of an empty array, so a failed
// comparison tells a missing file from an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The report viewer: its buttons, saving as HTML and printing through the print dialog.
class TestCTextReportController : public QObject
{
    Q_OBJECT
private slots:
    void theButtonsStandBesideOk()
    {
        ViewerFixture f;
        CTextReport &d = *f.viewer.dialog;
        QCOMPARE(d.objectName(), QString("CTextReport_gui"));
        QCOMPARE(d.windowTitle(), QString("Orvex - simulation details."));
        QCOMPARE(d.exportButton->text(), QString("Export..."));
        QCOMPARE(d.exportButton->toolTip(), QString("Export the report to disk."));
        QCOMPARE(d.printButton->text(), QString("Print..."));
        QCOMPARE(d.buttonOk->text(), QString("&OK"));
        QVERIFY(d.buttonOk->isDefault());
        QCOMPARE(d.hboxLayout->count(), 4);
        // spacerItem() returns null for an item that holds a widget, so this checks that the row
        // starts with a spacer, followed by the three buttons in order.
        QVERIFY(d.hboxLayout->itemAt(0)->spacerItem());
        QCOMPARE(d.hboxLayout->itemAt(1)->widget(), d.exportButton);
        QCOMPARE(d.hboxLayout->itemAt(2)->widget(), d.printButton);
        QCOMPARE(d.hboxLayout->itemAt(3)->widget(), d.buttonOk);
    }

    void okAcceptsAndClosingRejects_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("result");
        // The enum values are cast to int because the column is declared as int and exec() returns
        // one.
        QTest::newRow("OK") << true << int(QDialog::Accepted);
        QTest::newRow("window closed") << false << int(QDialog::Rejected);
    }
    void okAcceptsAndClosingRejects()
    {
        QFETCH(bool, ok);
        QFETCH(int, result);
        ViewerFixture f;
        // exec() blocks until the dialog finishes, so the click or close must be queued
        // beforehand. The zero timer fires once the dialog's own event loop runs. Capturing f by
        // reference works because exec() returns before f leaves scope.
        QTimer::singleShot(0, [&f, ok] {
            if (ok)
                QTest::mouseClick(f.viewer.dialog->buttonOk, Qt::LeftButton);
            else
                f.viewer.dialog->close();
        });
        QCOMPARE(f.viewer.exec(), result);
    }

    void theButtonsRunTheirCommands()
    {
        ViewerFixture f;
        QTest::mouseClick(f.viewer.dialog->exportButton, Qt::LeftButton);
        QTest::mouseClick(f.viewer.dialog->printButton, Qt::LeftButton);
        // Calls are recorded in the order of the clicks, so index 0 belongs to Export and index 1
        // to Print.
        QCOMPARE(f.prompts.calls().size(), 2);
        QCOMPARE(f.prompts.calls().at(0).kind, QString("saveFileName"));
        QCOMPARE(f.prompts.calls().at(1).kind, QString("printSetup"));
        QCOMPARE(f.prompts.calls().at(1).parent, f.viewer.dialog);
    }

    void theSavedNameGetsItsExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // Only the part after the last slash decides: "v1.2/report" has no dot in its name and
        // becomes "v1.2/report.html", while "v1.2/report.old" keeps its extension. A final dot is
        // not doubled.
        QTest::newRow("no dot") << "report" << "report.html";
        QTest::newRow("a final dot") << "report." << "report.html";
        QTest::newRow("htm kept") << "report.htm" << "report.htm";
        QTest::newRow("a dot in the folder only") << "v1.2/report" << "v1.2/report.html";
        QTest::newRow("a dot in the folder and the name") << "v1.2/report.old" << "v1.2/report.old";
    }
    void theSavedNameGetsItsExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        ViewerFixture f;
        QDir().mkpath(f.path("v1.2"));
        f.prompts.answer(f.path(typed));
        f.viewer.saveReport();
        // If the report went to another name, contents() returns "<missing>" and the failure
        // message shows it.
        const QByteArray html = contents(f.path(saved));
        QVERIFY2(html.contains("Kestrel &lt;Nine&gt; &amp; Co - Simulation results"), html.constData());
        QVERIFY(html.contains("Line 3 of the report"));
        // The expected file must be the only one in its folder, so a second copy under the typed
        // name would fail. The settings live in the user subfolder and QDir::Files leaves folders
        // out, so they do not count.
        QCOMPARE(QDir(f.path(QFileInfo(saved).path())).entryList(QDir::Files), QStringList{QFileInfo(saved).fileName()});
        QCOMPARE(f.lastFolder(), QFileInfo(f.path(saved)).path());
        const ScriptedPrompts::Call &call = f.prompts.calls().first();
        QCOMPARE(call.title, QString("Save"));
        QCOMPARE(call.initial.toString(), QString("Report (*.html)"));
        QCOMPARE(call.parent, f.viewer.dialog);
        QCOMPARE(f.prompts.calls().size(), 1);
    }

    void theDialogStartsInTheDesignsFolderThenInTheLastOne()
    {
        ViewerFixture f;
        QVERIFY(QDir().mkpath(f.global.installRoot + "designs"));
        f.prompts.answer(f.path("first"));
        f.viewer.saveReport();
        QDir().mkpath(f.path("later"));
        f.prompts.answer(f.path("later/second"));
        f.viewer.saveReport();
        // The third dialog is cancelled because it is opened only to record where it starts, which
        // should be the folder of the second save.
        f.prompts.cancel();
        f.viewer.saveReport();
        QCOMPARE(f.prompts.texts("saveFileName"),
                 QStringList({f.global.installRoot + "designs", f.folder.path(), f.path("later")}));
    }

    // The dialog opens in a folder that is there, with no name proposed: without a designs folder in
    // the installation, in the installation's folder; the last folder since removed, in the folder that
    // held it.
    void theDialogStartsInAFolderThatIsThere_data()
    {
        QTest::addColumn<QString>("lastFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no designs folder in the installation") << QString() << "install";
        // Neither "gone" nor "gone/deeper" is created, so the nearest folder that exists is the
        // fixture's own, written as ".". The installation folder exists in this row too, so the
        // result also shows that the stored folder takes precedence.
        QTest::newRow("the last folder removed") << "gone/deeper" << ".";
    }
    void theDialogStartsInAFolderThatIsThere()
    {
        QFETCH(QString, lastFolder);
        QFETCH(QString, expected);
        ViewerFixture f;
        QVERIFY(QDir().mkpath(f.global.installRoot));
        if (!lastFolder.isEmpty())
            f.global.settings()->setString(QStringLiteral("UI"), QStringLiteral("LastReportSaveAsPath"), f.path(lastFolder));
        f.prompts.cancel();
        f.viewer.saveReport();
        // value(0) gives an empty string when no dialog was opened, so the comparison fails
        // instead of reading past the end of the list.
        const QString start = f.prompts.texts("saveFileName").value(0);
        // cleanPath removes the trailing "/." that the "." row produces.
        QCOMPARE(start, QDir::cleanPath(f.path(expected)));
        QVERIFY(QFileInfo(start).isDir());
    }

    void aCancelledSaveWritesNothing()
    {
        ViewerFixture f;
        f.prompts.cancel();
        f.viewer.saveReport();
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(f.lastFolder(), QString());
    }

    void anExistingFileIsReplacedOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes") << int(QzanPromptService::Yes) << true;
        QTest::newRow("no") << int(QzanPromptService::No) << false;
        QTest::newRow("cancel") << int(QzanPromptService::Cancel) << false;
    }
    void anExistingFileIsReplacedOnlyOnYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        ViewerFixture f;
        QDir().mkpath(f.path("old"));
        const QString file = f.path("old/kept.html");
        QVERIFY(orvextest::putFileBytes(file, "earlier report"));
        // The stored folder is first set to one that differs from the file's folder, so the last
        // check can tell an updated setting from one left alone.
        f.global.settings()->setString(QStringLiteral("UI"), QStringLiteral("LastReportSaveAsPath"), f.path("elsewhere"));
        f.prompts.answer(file);
        // The first answer goes to the file dialog and the second to the question about replacing,
        // which is why the question is call 1 below.
        f.prompts.answer(answer);
        f.viewer.saveReport();
        QCOMPARE(f.prompts.texts("question"), QStringList{"Replace file:\n" + file});
        QCOMPARE(f.prompts.calls().at(1).title, QString("Orvex"));
        QCOMPARE(contents(file).contains("Kestrel"), replaced);
        if (!replaced)
            QCOMPARE(contents(file), QByteArray("earlier report"));
        QCOMPARE(f.lastFolder(), replaced ? f.path("old") : f.path("elsewhere"));
    }

    void aFileThatCannotBeOpenedIsReported()
    {
        ViewerFixture f;
        const QString file = f.path("missing/folder/report.html");
        f.prompts.answer(file);
        f.viewer.saveReport();
        const QStringList messages = f.prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("Cannot open report file: " + file + "\nReason for failure: "),
                 qPrintable(messages.first()));
        // The reason itself is not compared here, only the text before it and the space that ends
        // the message.
        QVERIFY(messages.first().endsWith(' '));
        QVERIFY(!QFile::exists(file));
    }

    void aFailedWriteKeepsTheOldFile_data() { orvextest::addWriteFailureRows(); }
    void aFailedWriteKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString file = folder.fileHolding("report.html", "earlier report");
        // The fixture has its own temporary folder, apart from the failing one, and is set up
        // before the failure begins; only the save runs inside whileFailing.
        ViewerFixture f;
        f.prompts.answer(file);
        // The target already exists, so the replace question must be answered Yes for the save to
        // reach the write at all.
        f.prompts.answer(int(QzanPromptService::Yes));
        folder.whileFailing([&f] {
            f.viewer.saveReport();
            return 0;
        });
        QCOMPARE(folder.changesToTheFile(), QString());
        const QStringList messages = f.prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first(), "Cannot write the report file: " + file + "\nReason for failure: "
                                       + orvextest::systemReason(failure) + " ");
    }

    void theSavedFileIsValidHtml()
    {
        REQUIRE_TOOL(xmllint, "xmllint");
        ViewerFixture f;
        f.prompts.answer(f.path("valid"));
        f.viewer.saveReport();
        QString output;
        // --noout keeps xmllint from echoing the document, so what remains is its messages. The
        // output must be empty, which makes warnings fail the test as well as errors.
        QVERIFY2(orvextest::runTool(xmllint, {"--html", "--noout", f.path("valid.html")}, output), qPrintable(output));
        QCOMPARE(output, QString());
    }

    void printingWritesTheReportWithHalfInchMargins()
    {
        REQUIRE_TOOL(pdftotext, "pdftotext");
        ViewerFixture f;
        const QString pdf = f.path("printed.pdf");
        f.prompts.answer(pdf);
        f.viewer.print();
        QCOMPARE(f.prompts.texts("message"), QStringList());
        QCOMPARE(f.prompts.titles(), QStringList{"Print"});
        QString text;
        QVERIFY2(orvextest::runTool(pdftotext, {pdf, "-"}, text), qPrintable(text));
        // Line breaks and runs of spaces become single spaces, so a heading wrapped on the page
        // still matches.
        text = text.simplified();
        QVERIFY2(text.contains("Kestrel <Nine> & Co - Simulation results"), qPrintable(text));
        QVERIFY(text.contains("Line 3 of the report"));
        // Every word lies inside the half-inch (36 point) margins, the first close to them.
        QString boxes;
        QVERIFY(orvextest::runTool(pdftotext, {"-bbox", pdf, "-"}, boxes));
        QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\""));
        // Both minimums start far too large, so if no word is matched they stay at 1e9 and the
        // upper bounds below fail.
        double left = 1e9;
        double top = 1e9;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            left = std::min(left, m.captured(1).toDouble());
            top = std::min(top, m.captured(2).toDouble());
        }
        // Half an inch is 0.5 * 72 = 36 points. The lower bound catches a margin that is too
        // small, and the upper bound one that is too large, such as a full inch at 72.
        QVERIFY2(left >= 36 && left < 42, qPrintable(QString::number(left)));
        QVERIFY2(top >= 36 && top < 60, qPrintable(QString::number(top)));
    }

    void aCancelledPrintDialogPrintsNothing()
    {
        ViewerFixture f;
        f.prompts.cancel();
        f.viewer.print();
        // The printed file would have been named by the dialog's answer, so cancelling leaves
        // neither a file nor a message.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(f.prompts.texts("message"), QStringList());
    }

    void aPrinterThatCannotBePaintedOnIsReported()
    {
        ViewerFixture f;
        // The parent folders are not created, so the PDF cannot be opened for writing; the message
        // must carry both the path and the system's reason.
        f.prompts.answer(f.path("missing/folder/printed.pdf"));
        f.viewer.print();
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"The report could not be printed.\nThe file " + f.path("missing/folder/printed.pdf")
                             + " is not written: No such file or directory"});
    }
};

// The class is declared with Q_OBJECT in a source file, so its generated moc code has to be
// included here, after the full definition.
ORVEX_TEST(TestCTextReportController)
#include "tst_CTextReportController.moc"
