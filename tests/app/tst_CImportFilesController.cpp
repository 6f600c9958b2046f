/*
 * Drives the import of motor files from the choice in the file dialog to the files in the data
 * folder and the report shown at the end. Most tests script the prompts, call importFiles() and
 * then compare three things: the returned count, the HTML report and the files on disk. One test
 * runs the program's own dialogs instead. The fixture builds a temporary user folder with an empty
 * "Data" folder, and a separate download folder with one RASP and one XML file, anew for each
 * test.
 */
#include "UpdateFixture.h"
#include "app/CImportEnginesController.h"
#include "appstate/COrvexGlobal.h"
#include "common/ModalDriver.h"
#include "common/MotorFileSamples.h"
#include "common/OutsideTools.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "motors/CEngineDatabase.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegExp>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

using updatefixture::readFile;
using updatefixture::writeFile;

namespace {

// Whether a pattern of the file dialog's filter, such as "Engines (*.eng *.ENG)", takes the name as
// a file dialog that tells letter cases apart does.
bool filterTakes(const QString &filter, const QString &name)
{
    // "Engines (*.eng *.ENG)" yields the two patterns "*.eng" and "*.ENG". A filter without
    // parentheses gives mid() a length of -1, which means the whole text.
    const int open = filter.indexOf('(');
    const QStringList patterns = filter.mid(open + 1, filter.indexOf(')') - open - 1).split(' ', Qt::SkipEmptyParts);
    for (const QString &pattern : patterns) {
        // The pattern must cover the whole name with its letter case, so "*.eng" does not take
        // "K10.ENG"; that needs a pattern of its own.
        if (QRegExp(pattern, Qt::CaseSensitive, QRegExp::Wildcard).exactMatch(name))
            return true;
    }
    return false;
}

} // namespace

class TestCImportFilesController : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The controllers are not handed this object, yet the folders they use lie under its
    // userDataFolder, so it has to exist before an import starts.
    std::unique_ptr<COrvexGlobal> m_global;
    QString m_source;
    QString m_data;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(orvextest::scratchDir("import") + "/XXXXXX");
        m_global = std::make_unique<COrvexGlobal>();
        // The slash at the end matters: folder names such as "Data" are appended to this text
        // directly.
        m_global->userDataFolder = m_dir->path() + "/user/";
        m_source = m_dir->path() + "/downloads";
        m_data = m_global->userDataFolder + "Data";
        QDir().mkpath(m_data);
        writeFile(m_source + "/a.eng", motorsamples::kRasp);
        writeFile(m_source + "/b.oxe", motorsamples::kXml);
    }
    // The global object goes first, while the folder its path points to still exists.
    void cleanup()
    {
        m_global.reset();
        m_dir.reset();
    }

    // Pins the exact texts of the motor import. The base class on its own carries no texts, so
    // whatever a user sees comes from the derived controller.
    void motorFileTexts()
    {
        CImportEnginesController controller;
        QCOMPARE(controller.kind(), int(CImportFilesController::EngineFiles));
        QCOMPARE(controller.title(), QString("Orvex - Import engine files"));
        QCOMPARE(controller.heading(), QString("Engine file import"));
        QCOMPARE(controller.fileFilter(), QString("Engines (*.eng *.ENG *.oxe *.OXE *.edx *.EDX)"));
        QCOMPARE(controller.sourceFolder(), QString("./DataImport"));
        QCOMPARE(controller.destinationFolder(), QString("./Data"));
        // The base class can be created by itself and then has the kind Plain.
        CImportFilesController plain;
        QCOMPARE(plain.kind(), int(CImportFilesController::Plain));
        QVERIFY(plain.title().isEmpty() && plain.fileFilter().isEmpty() && plain.destinationFolder().isEmpty());
    }

    // The file dialog offers a file of every format the motor collection reads, in the two letter
    // cases the formats are mostly written in.
    void theFilterOffersEveryFormatThatIsRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("RASP") << "k10.eng" << motorsamples::kRasp;
        QTest::newRow("RASP, upper case") << "K10.ENG" << motorsamples::kRasp;
        QTest::newRow("XML") << "k20.oxe" << motorsamples::kXml;
        QTest::newRow("XML, upper case") << "K20.OXE" << motorsamples::kXml;
        QTest::newRow("ALT4") << "k30.edx" << motorsamples::alt4();
        QTest::newRow("ALT4, upper case") << "K30.EDX" << motorsamples::alt4();
    }

    // Sends the same file through the motor reader and through the filter, so a format the reader
    // knows but the dialog hides makes the test fail.
    void theFilterOffersEveryFormatThatIsRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        writeFile(m_source + "/" + name, bytes);
        CEngineDatabase motors;
        motors.setFileName(m_source + "/" + name);
        QVERIFY2(motors.load(false), qPrintable(motors.lastError()));
        // Loading without an error is not enough, as a file may hold no motor; each sample holds
        // exactly one.
        QCOMPARE(motors.engineCount(), 1);
        QVERIFY2(filterTakes(CImportEnginesController().fileFilter(), name), qPrintable(name));
    }

    // The program's own file dialog lists the motor files of every format in the import folder, and
    // no other file.
    void theFileDialogListsEveryFormat()
    {
        // The folder is filled before the import starts, because the dialog lists it as soon as it
        // opens.
        const QString source = m_global->userDataFolder + "DataImport";
        writeFile(source + "/k10.eng", motorsamples::kRasp);
        writeFile(source + "/k20.OXE", motorsamples::kXml);
        writeFile(source + "/k30.edx", motorsamples::alt4());
        writeFile(source + "/notes.txt", "no motor");
        QStringList listed;
        // The dialog blocks importFiles(), so the driver has to be in place beforehand; its
        // function runs while the dialog is open.
        ModalDriver fileDialog = ModalDriver::on<QFileDialog>([&](QFileDialog &files) {
            auto *model = files.findChild<QFileSystemModel *>();
            QVERIFY(model);
            const QModelIndex folder = model->index(source);
            // The model reads folders in the background. The spy is made before the rows are
            // counted, so a load that ends in between is not missed.
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            QVERIFY(model->rowCount(folder) > 0 || loaded.wait());
            // These are the rows left after the dialog's name filter, which is why "notes.txt"
            // must be absent from them.
            for (int row = 0; row < model->rowCount(folder); ++row)
                listed << model->index(row, 0, folder).data().toString();
            QVERIFY(orvextest::saveScreenshot(files.grab().toImage(), QStringLiteral("engine-import-dialog.png")));
            // Without this the dialog would stay open and importFiles() would not return.
            files.reject();
        });
        // A cancelled import still ends with a message, so a second driver has to close that one.
        ModalDriver summary([](QDialog &box) { box.reject(); });
        QzanDialogPrompts dialogs;
        // The real dialogs replace the installed prompt service for this one call. The earlier
        // service is put back afterwards, since dialogs ends with this function.
        QzanPromptService *previous = QzanPromptService::install(&dialogs);
        CImportEnginesController().importFiles(nullptr);
        QzanPromptService::install(previous);
        // The model's own order is not under test, so the names are sorted before they are
        // compared.
        listed.sort();
        QCOMPARE(listed, (QStringList{"k10.eng", "k20.OXE", "k30.edx"}));
    }

    void twoFilesAreCopiedAndListed()
    {
        ScriptedPrompts prompts;
        // The scripted answer stands for the user's choice of both files in the file dialog.
        prompts.answer(QStringList{m_source + "/a.eng", m_source + "/b.oxe"});
        CImportEnginesController controller;
        QWidget window;
        QCOMPARE(controller.importFiles(&window), 2);

        // One call asks for the files, the other shows the summary.
        QCOMPARE(prompts.calls().size(), 2);
        const ScriptedPrompts::Call ask = prompts.calls()[0];
        QCOMPARE(ask.kind, QString("openFileNames"));
        QCOMPARE(ask.parent, &window);
        QCOMPARE(ask.title, QString("Orvex - Import engine files"));
        // The dialog starts in "DataImport" under the user's folder, though the files chosen here
        // come from another one. The report must name the folder they really came from.
        QCOMPARE(ask.text, m_global->userDataFolder + "DataImport");
        QCOMPARE(ask.initial.toString(), QString("Engines (*.eng *.ENG *.oxe *.OXE *.edx *.EDX)"));

        // Files appear in the order they were chosen. The text is compared whole, including the
        // doubled closing tag at its end.
        const QString expected = "<h1>Engine file import</h1><p>From: <b>" + m_source + "</b><br>To: <b>" + m_data
            + "</b><br>Files:<br><b>a.eng</b><br><b>b.oxe</b><br><p>Total copied: 2</p></p>";
        QCOMPARE(controller.report(), expected);
        const ScriptedPrompts::Call summary = prompts.calls()[1];
        QCOMPARE(summary.kind, QString("message"));
        QCOMPARE(summary.initial.toInt(), int(QzanPromptService::Information));
        QCOMPARE(summary.title, QString("Orvex - Import engine files"));
        QCOMPARE(summary.text, expected);
        QCOMPARE(readFile(m_data + "/a.eng"), readFile(m_source + "/a.eng"));
        QCOMPARE(readFile(m_data + "/b.oxe"), motorsamples::kXml);
    }

    // Folder and file names are shown as written, markup and all: the summary is rich text.
    void namesAreShownAsText()
    {
        // The name holds "&amp;" literally. Put into the report unescaped, it would show as "&"
        // and the "<u>" would vanish.
        const QString folder = m_dir->path() + "/<u>downloads&amp;";
        const QString name = "<i>K10&amp;<img src=\"k.png\">.eng";
        writeFile(folder + "/" + name, motorsamples::kRasp);
        ScriptedPrompts prompts;
        prompts.answer(QStringList{folder + "/" + name});
        CImportEnginesController controller;
        QCOMPARE(controller.importFiles(nullptr), 1);
        // Rendering the report and reading it back as plain text gives what a user sees. The names
        // come through unchanged only if they were escaped.
        QTextDocument shown;
        shown.setHtml(controller.report());
        QCOMPARE(shown.toPlainText(), "Engine file import\nFrom: " + folder + "\nTo: " + m_data + "\nFiles:\n" + name
                                          + "\n\nTotal copied: 1");
        QCOMPARE(readFile(m_data + "/" + name), motorsamples::kRasp);
    }

    // A motor file of the user's own that has the name of an imported one stays byte for byte: the
    // import is kept beside it under the name with "_2" (or the next count free), as downloads keep
    // theirs, and the report says which. The same bytes under the same name are not copied again.
    void aUsersFileOfTheSameNameStays_data()
    {
        QTest::addColumn<QStringList>("usersFiles");
        QTest::addColumn<bool>("throughALink");
        QTest::addColumn<bool>("sameBytes");
        QTest::addColumn<QString>("keptAs");
        QTest::newRow("other bytes") << QStringList{"a.eng"} << false << false << "a_2.eng";
        // "a_2.eng" is taken, and "A_3.ENG" blocks the count 3 although its letters differ in
        // case, so "a_4.eng" is the first free name.
        QTest::newRow("the first count taken")
            << QStringList{"a.eng", "a_2.eng", "A_3.ENG"} << false << false << "a_4.eng";
        // The user's entry is a symbolic link. Writing through it would change a file outside the
        // data folder.
        QTest::newRow("a link to a file elsewhere") << QStringList{"a.eng"} << true << false << "a_2.eng";
        // An empty keptAs means that nothing is copied.
        QTest::newRow("the same bytes") << QStringList{"a.eng"} << false << true << QString();
    }
    void aUsersFileOfTheSameNameStays()
    {
        QFETCH(QStringList, usersFiles);
        QFETCH(bool, throughALink);
        QFETCH(bool, sameBytes);
        QFETCH(QString, keptAs);
        // Either the very bytes init() wrote to the source file, or a text with the file's name in
        // it, so that a mix-up between two of the user's files shows too.
        const auto usersBytes = [&](const QString &name) {
            return sameBytes ? motorsamples::kRasp : QByteArray("; the user's own motor file " + name.toUtf8() + "\n");
        };
        const QString outside = m_dir->path() + "/elsewhere/a.eng";
        for (const QString &name : usersFiles) {
            if (throughALink && name == "a.eng") {
                writeFile(outside, usersBytes(name));
                QVERIFY(QFile::link(outside, m_data + "/a.eng"));
            } else {
                writeFile(m_data + "/" + name, usersBytes(name));
            }
        }
        ScriptedPrompts prompts;
        prompts.answer(QStringList{m_source + "/a.eng"});
        CImportEnginesController controller;
        // The count covers only files really copied: 0 for the same bytes, otherwise 1.
        QCOMPARE(controller.importFiles(nullptr), keptAs.isEmpty() ? 0 : 1);

        for (const QString &name : usersFiles)
            QCOMPARE(readFile(m_data + "/" + name), usersBytes(name));
        if (throughALink) {
            // The link must still be a link and its target unchanged; replacing the link by a
            // plain file would also be a loss.
            QVERIFY(QFileInfo(m_data + "/a.eng").isSymLink());
            QCOMPARE(readFile(outside), usersBytes("a.eng"));
        }
        // Grows into the complete list of names expected in the data folder: the user's files plus
        // the one the import was kept as.
        QStringList expectedFiles = usersFiles;
        QString listed;
        if (keptAs.isEmpty()) {
            listed = "<b>No engine files imported.</b><br><br><p>Already in the destination folder:<br><b>a.eng</b>"
                     "<br></p>";
        } else {
            QCOMPARE(readFile(m_data + "/" + keptAs), motorsamples::kRasp);
            expectedFiles << keptAs;
            listed = "Files:<br><b>a.eng</b> as <b>" + keptAs
                + "</b>: a file of that name is there already and stays as it was.<br><p>Total copied: 1</p>";
        }
        QVERIFY2(controller.report().contains(listed), qPrintable(controller.report()));
        expectedFiles.sort();
        // Comparing the full listing, hidden entries and broken links included, also catches
        // temporary files left behind by the copy.
        QCOMPARE(QDir(m_data).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), expectedFiles);
        // The summary is the last prompt. It is a warning when nothing was copied and plain
        // information otherwise.
        QCOMPARE(prompts.calls().last().initial.toInt(),
                 int(keptAs.isEmpty() ? QzanPromptService::Warning : QzanPromptService::Information));
        // Shows the report in a real message box for a screenshot. The scripted prompts open no
        // window that could be captured.
        QMessageBox box(keptAs.isEmpty() ? QMessageBox::Warning : QMessageBox::Information, prompts.titles().last(),
                        prompts.calls().last().text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The row's name becomes part of the file name: "other bytes" gives
        // "engine-import-other-bytes.png".
        QVERIFY(orvextest::saveScreenshot(box.grab().toImage(),
                                          QStringLiteral("engine-import-%1.png")
                                              .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))));
    }

    // Cancelling the file dialog still leads to a summary, shown as a warning, with no folders and
    // no files in it.
    void cancelImportsNothing()
    {
        ScriptedPrompts prompts;
        prompts.cancel();
        CImportEnginesController controller;
        QCOMPARE(controller.importFiles(nullptr), 0);
        QCOMPARE(controller.report(), QString("<b>No engine files imported.</b><br><br></p>"));
        QCOMPARE(prompts.calls().last().initial.toInt(), int(QzanPromptService::Warning));
    }

    void backslashesBecomeSlashes()
    {
        ScriptedPrompts prompts;
        // The C++ text holds a single backslash. Where a backslash is an ordinary character in
        // file names, the path would point to no existing file unless it is converted.
        prompts.answer(QStringList{m_source + "\\a.eng"});
        CImportEnginesController controller;
        QCOMPARE(controller.importFiles(nullptr), 1);
        QVERIFY2(controller.report().contains("From: <b>" + m_source + "</b><br>"), qPrintable(controller.report()));
        QVERIFY(QFile::exists(m_data + "/a.eng"));
    }

    // A file chosen from the destination folder itself stays as it is and is not counted.
    void fileAlreadyInPlaceIsLeftAlone()
    {
        // Source and target are the same file here, so a copy that opened the target for writing
        // first would destroy the only data.
        writeFile(m_data + "/c.eng", "; the user's own motor\n");
        ScriptedPrompts prompts;
        prompts.answer(QStringList{m_data + "/c.eng"});
        CImportEnginesController controller;
        // The file is reported as already there, just as one with the same bytes chosen from
        // another folder is.
        QCOMPARE(controller.importFiles(nullptr), 0);
        QCOMPARE(readFile(m_data + "/c.eng"), QByteArray("; the user's own motor\n"));
        QCOMPARE(controller.report(), QString("<b>No engine files imported.</b><br><br><p>Already in the destination "
                                              "folder:<br><b>c.eng</b><br></p></p>"));
    }

    // A failed copy keeps the file that was there, is reported with its reason and not counted.
    void failedCopyIsReported()
    {
        QDir().mkpath(m_data + "/b.oxe"); // a folder where the file belongs
        ScriptedPrompts prompts;
        // One file that succeeds, one that fails at the target and one that fails at the source:
        // the import has to go on past each failure.
        prompts.answer(QStringList{m_source + "/a.eng", m_source + "/b.oxe", m_source + "/missing.eng"});
        CImportEnginesController controller;
        QCOMPARE(controller.importFiles(nullptr), 1);
        const QString report = controller.report();
        // Only the start of each entry is compared; the reason after the colon is left open.
        QVERIFY2(report.contains("Files:<br><b>a.eng</b><br><p>Total copied: 1</p><p>Not copied:<br><b>b.oxe</b>: "),
                 qPrintable(report));
        QVERIFY(report.contains("<br><b>missing.eng</b>: "));
        // One failure is enough for a warning, even though another file was copied.
        QCOMPARE(prompts.calls().last().initial.toInt(), int(QzanPromptService::Warning));
        QVERIFY(QFileInfo(m_data + "/b.oxe").isDir());
    }

    // A file the motor reader cannot read, or that holds no motor, is not copied; the report names
    // it and why.
    void filesWithoutMotorsAreNotCopied()
    {
        // Three ways to hold no motor: no bytes at all, only a comment, and XML that breaks off.
        // The first two read without an error and get the same message, the last carries the
        // parser's.
        writeFile(m_source + "/empty.eng", "");
        writeFile(m_source + "/comments.eng", "; no motor here\n");
        writeFile(m_source + "/broken.oxe", "<engine-database><engine-list><engine>");
        ScriptedPrompts prompts;
        // The good file stands between the bad ones, so a rejection must neither stop the import
        // nor spoil the next file.
        prompts.answer(QStringList{m_source + "/empty.eng", m_source + "/a.eng", m_source + "/comments.eng",
                                   m_source + "/broken.oxe"});
        CImportEnginesController controller;
        QCOMPARE(controller.importFiles(nullptr), 1);
        const QString report = controller.report();
        QVERIFY2(report.contains("<p>Total copied: 1</p>"), qPrintable(report));
        QVERIFY2(report.contains("<b>empty.eng</b>: The file holds no engine.<br>"), qPrintable(report));
        QVERIFY2(report.contains("<b>comments.eng</b>: The file holds no engine.<br>"), qPrintable(report));
        QVERIFY2(report.contains("<b>broken.oxe</b>: Failed to parse the XML content:"), qPrintable(report));
        QCOMPARE(prompts.calls().last().initial.toInt(), int(QzanPromptService::Warning));
        // Rejected files must leave nothing in the data folder, not even an empty file.
        for (const char *name : {"empty.eng", "comments.eng", "broken.oxe"})
            QVERIFY2(!QFileInfo::exists(m_data + "/" + name), name);
        QCOMPARE(readFile(m_data + "/a.eng"), motorsamples::kRasp);
    }
};

ORVEX_TEST(TestCImportFilesController)
#include "tst_CImportFilesController.moc"
