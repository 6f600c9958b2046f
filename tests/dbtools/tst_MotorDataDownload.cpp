/*
 * Drives the motor download of the selector dialog against a scripted server and scripted prompts,
 * then compares the files, prompts and list entries that result. Each dialog test first serves a
 * search reply and a download reply and queues the answers to the save prompts; only then does it
 * open the dialog, where a driver clicks through search, selection and download. The naming rules
 * are tested without a dialog, by table rows passed straight to MotorFileNames with the motor id
 * 7. A failing write and the progress window have tests of their own.
 */
#include "SelectorFixture.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "dbtools/MotorFileNames.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kMotorDataSearchPath = QStringLiteral("/servlets/search");
const QString kMotorDataDownloadPath = QStringLiteral("/servlets/download");

// Runs a search and downloads every result in the selector's dialog.
void searchAndDownloadAll(CEngineDatabaseSelectorController &selector, QStringList *available = nullptr)
{
    // The driver has to exist before execDialog() below, since its lambda does the clicking while
    // the dialog is open. The steps run without waiting in between, so the search click must have
    // filled the result list by the time selectAll() runs; otherwise nothing would be selected for
    // the download.
    ModalDriver driver([&selector, available](QDialog &) {
        CEngineDatabaseSelectorDlg &form = *selector.dialog();
        form.tcoStartSearchButton->click();
        form.searchResultsList->selectAll();
        form.tcoDownloadEnginesButton->click();
        if (available)
            *available = listTexts(*form.availableEngineFilesListbox);
    });
    selector.execDialog(nullptr);
}

} // namespace

// The downloaded motor data written as motor files, the automatic motor update and the progress
// window.
class TestMotorDataDownload : public QObject
{
    Q_OBJECT
private slots:
    // One file per motor, by the order Orvex, ALT4, RASP; other formats are not written.
    void oneFilePerMotorInTheFormatOrder()
    {
        SelectorFixture f;
        f.server.serve(kMotorDataSearchPath, searchReply({{11, "Acme", "F10N/4", "29", ""},
                                                          {12, "Zenith", "G5N", "24", ""},
                                                          {13, "Other", "H1N", "38", ""}}));
        // Motor 11 comes in two formats with RASP listed first, so a choice by reply order would
        // write "rasp of 11"; the format order makes it Orvex. Motor 12 has ALT4 only, and motor
        // 13 only a format that is not written.
        f.server.serve(kMotorDataDownloadPath, downloadReply({{11, "RASP", "rasp of 11"},
                                                              {11, "Orvex", "oxe of 11"},
                                                              {12, "ALT4", "edx of 12"},
                                                              {13, "CompuRoc", "compuroc of 13"}}));
        // The answers are queued in the order the motors are saved, one for each motor that gets a
        // file. Motor 13 must not ask, so it has no answer here.
        f.prompts.answer(f.motor("Acme_F10N_by_4.oxe"));
        f.prompts.answer(f.motor("Zenith_G5N.edx"));
        CEngineDatabaseSelectorController selector;
        QStringList available;
        searchAndDownloadAll(selector, &available);

        // Two prompts in all: motor 11 asks once although it has two formats, and motor 13 not at
        // all.
        QCOMPARE(f.prompts.texts("saveFileName"),
                 (QStringList{f.motor("Acme_F10N_by_4.oxe"), f.motor("Zenith_G5N.edx")}));
        QStringList filters;
        for (const ScriptedPrompts::Call &call : f.prompts.calls()) {
            if (call.kind == "saveFileName")
                filters << call.title + " | " + call.initial.toString();
        }
        QCOMPARE(filters, (QStringList{"Save engine data | Orvex engine ( *.oxe )", "Save engine data | ALT4 engine ( *.edx )"}));
        // The whole folder is listed, so a stray file of motor 13 or a second format of motor 11
        // would fail here. QDir sorts by name ignoring case, which puts "TCO_DOWNLOAD_" before
        // "TCO_DOWNLOADED": "_" sorts before a lower-case "e".
        QCOMPARE(QDir(f.motors.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 (QStringList{"Acme_F10N_by_4.oxe", "TCO_DOWNLOAD_REQUEST.xml", "TCO_DOWNLOAD_RESPONSE.xml",
                              "TCO_DOWNLOADED_ENGINES.txt", "TCO_SEARCH_REQUEST.xml", "TCO_SEARCH_RESPONSE.xml",
                              "Zenith_G5N.edx"}));
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_F10N_by_4.oxe")), QByteArray("oxe of 11"));
        QCOMPARE(orvextest::fileBytes(f.motor("Zenith_G5N.edx")), QByteArray("edx of 12"));
        // The list box offers the two motor files but none of the TCO_ files that lie in the same
        // folder.
        QCOMPARE(available, (QStringList{"Acme_F10N_by_4.oxe", "Zenith_G5N.edx"}));
    }

    // The motor is offered as Orvex and as RASP. Cancelling the Orvex prompt gives up the motor as
    // a whole: there is no second prompt for RASP, and neither an .oxe nor an .eng file appears.
    void cancellingTheFirstFormatWritesNothingForTheMotor()
    {
        SelectorFixture f;
        f.server.serve(kMotorDataSearchPath, searchReply({{11, "Acme", "F10N/4", "29", ""}}));
        f.server.serve(kMotorDataDownloadPath, downloadReply({{11, "RASP", "rasp of 11"}, {11, "Orvex", "oxe of 11"}}));
        f.prompts.cancel();
        CEngineDatabaseSelectorController selector;
        searchAndDownloadAll(selector);
        QCOMPARE(f.prompts.texts("saveFileName").size(), 1);
        QCOMPARE(QDir(f.motors.path()).entryList({"*.oxe", "*.eng"}, QDir::Files), QStringList());
    }

    // Names from the service keep letters, digits, blank, "-", "_" and "."; "/" reads "_by_"; a leading
    // dot reads "_" and a name without letters or digits "motor_<id>"; a device name gets a "_".
    void fileNamesAreSafe_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "Acme_F10N/4" << "Acme_F10N_by_4";
        QTest::newRow("several slashes") << "Acme_F1/2/3" << "Acme_F1_by_2_by_3";
        // Only "/" becomes "_by_"; a backslash or a colon becomes a single "_".
        QTest::newRow("backslash and colon") << "Acme_G5N\\7:x" << "Acme_G5N_7_x";
        // Both dots at the start are replaced, giving "__", then each "/" gives "_by_". The second
        // pair of dots is no longer at the start and stays.
        QTest::newRow("up the tree") << "../../x" << "___by_.._by_x";
        QTest::newRow("kept") << "Zénith Motors_K-1.5" << "Zénith Motors_K-1.5";
        QTest::newRow("empty") << "" << "motor_7";
        QTest::newRow("dot") << "." << "motor_7";
        QTest::newRow("dot dot") << ".." << "motor_7";
        // "_" is a permitted character but neither a letter nor a digit, so a name made of the
        // joining "_" alone still falls back to the id.
        QTest::newRow("empty maker and designation") << "_" << "motor_7";
        QTest::newRow("maker of two dots") << ".._" << "motor_7";
        QTest::newRow("dots, blanks and dashes") << ". -_-" << "motor_7";
        QTest::newRow("hidden maker") << ".Acme_F10N" << "_Acme_F10N";
        QTest::newRow("dots inside") << "Acme_F10N..5" << "Acme_F10N..5";
        // Each character is replaced by itself and runs are not merged: "*?" gives two
        // underscores.
        QTest::newRow("control characters") << "A\tB\nC*?" << "A_B_C__";
        // Names Windows keeps for devices, in any letter case and whatever follows the first dot or
        // trails the name in blanks, get a "_" after them.
        QTest::newRow("console") << "CON" << "CON_";
        QTest::newRow("null device, small letters") << "nul" << "nul_";
        QTest::newRow("printer") << "Prn" << "Prn_";
        QTest::newRow("auxiliary") << "AUX" << "AUX_";
        QTest::newRow("first serial port") << "COM1" << "COM1_";
        QTest::newRow("ninth printer port") << "lpt9" << "lpt9_";
        // 0xb9 is the superscript one, which Windows also accepts as the digit of a port name.
        QTest::newRow("serial port of a superscript digit") << QString("COM") + QChar(0xb9) << QString("COM") + QChar(0xb9) + "_";
        // The part before the first dot decides, so the "_" goes in front of that dot; at the end
        // of the name it would leave "CON" as the device part.
        QTest::newRow("maker of a device name and a dot") << "CON._F10N" << "CON_._F10N";
        // The blanks are ignored when the name is matched but kept in the result, with the "_"
        // placed after them.
        QTest::newRow("device name, blanks and a dot") << "AUX  .x" << "AUX  _.x";
        QTest::newRow("longer than a device name") << "CONSOLE_F10N" << "CONSOLE_F10N";
        QTest::newRow("device name after the maker") << "Acme_NUL" << "Acme_NUL";
        // Port names have a single digit, so "COM10" is an ordinary name.
        QTest::newRow("port ten") << "COM10" << "COM10";
    }
    void fileNamesAreSafe()
    {
        QFETCH(QString, base);
        QFETCH(QString, name);
        QCOMPARE(MotorFileNames::safeBaseName(base, 7), name);
    }

    // A name fits in 120 bytes of UTF-8 with its suffix and extension; a taken name gets the motor id,
    // then a count. An entry of the folder is taken unless known to hold this motor (7).
    void fileNamesAreShortAndUnique_data()
    {
        QTest::addColumn<QStringList>("folder");
        QTest::addColumn<QStringList>("earlier"); // names earlier motors of the download took
        QTest::addColumn<QStringList>("known");   // "<name>:<motor id>" of the entries known to hold a motor
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("name");
        const QString longName = QString(300, 'K');
        const QString accents = QString(200, QChar(0xe9));    // two bytes each
        // 50 characters look short, but they take 150 bytes and so exceed the limit, which counts
        // bytes.
        const QString hanzi = QString(50, QChar(0x4e2d));      // three bytes each
        const QStringList none;
        const QStringList twoFiles{"Acme_F10N.eng", "Acme_F10N_7.eng"};
        QTest::newRow("free") << none << none << none << "Acme_F10N" << "Acme_F10N.eng";
        QTest::newRow("taken in the download") << none << QStringList{"Acme_F10N.eng"} << none << "Acme_F10N"
                                               << "Acme_F10N_7.eng";
        QTest::newRow("taken in the folder, other case") << QStringList{"ACME_f10n.eng"} << none << none << "Acme_F10N"
                                                         << "Acme_F10N_7.eng";
        // The plain name and the one with the id are both in the folder and neither is known to be
        // this motor's, so a count follows the id, starting at 2.
        QTest::newRow("user's file of the suffixed name") << twoFiles << none << none << "Acme_F10N"
                                                          << "Acme_F10N_7_2.eng";
        // The same folder as in the row before, but the record gives "Acme_F10N_7.eng" to motor 7,
        // so that name is used again. The plain name stays taken.
        QTest::newRow("own file of an earlier download")
            << twoFiles << none << QStringList{"Acme_F10N_7.eng:7"} << "Acme_F10N" << "Acme_F10N_7.eng";
        QTest::newRow("another motor's file of an earlier download")
            << twoFiles << none << QStringList{"Acme_F10N_7.eng:77"} << "Acme_F10N" << "Acme_F10N_7_2.eng";
        QTest::newRow("own file under the plain name")
            << QStringList{"Acme_F10N.eng"} << none << QStringList{"Acme_F10N.eng:7"} << "Acme_F10N" << "Acme_F10N.eng";
        // The record vouches for its exact name only: a file of another letter case is the user's.
        QTest::newRow("own file recorded in another letter case")
            << QStringList{"Acme_F10N.eng"} << none << QStringList{"acme_f10n.eng:7"} << "Acme_F10N" << "Acme_F10N_7.eng";
        QTest::newRow("own file beside a user's of another letter case")
            << QStringList{"Acme_F10N.eng", "acme_f10n.eng"} << none << QStringList{"Acme_F10N.eng:7"} << "Acme_F10N"
            << "Acme_F10N.eng";
        // A name taken during the same download stays taken even if the record gives it to this
        // motor; otherwise the later file would replace the earlier one.
        QTest::newRow("own file taken in the download")
            << QStringList{"Acme_F10N.eng"} << QStringList{"Acme_F10N.eng"} << QStringList{"Acme_F10N.eng:7"}
            << "Acme_F10N" << "Acme_F10N_7.eng";
        QTest::newRow("suffixed name taken in the download")
            << none << QStringList{"Acme_F10N.eng", "Acme_F10N_7.eng"} << none << "Acme_F10N" << "Acme_F10N_7_2.eng";
        QTest::newRow("other extension is free") << QStringList{"Acme_F10N.oxe"} << none << none << "Acme_F10N"
                                                 << "Acme_F10N.eng";
        // ".eng" takes 4 of the 120 bytes, which leaves 116 for the name.
        QTest::newRow("long") << none << none << none << longName << QString(120 - 4, 'K') + ".eng";
        // The suffix counts as well: "_7.eng" is 6 bytes, so the name is cut to 114 and the suffix
        // stays whole.
        QTest::newRow("long, taken") << none << QStringList{QString(116, 'K') + ".eng"} << none << longName
                                     << QString(120 - 6, 'K') + "_7.eng";
        QTest::newRow("two-byte letters") << none << none << none << accents << QString(116 / 2, QChar(0xe9)) + ".eng";
        // 116 / 3 is 38 whole characters, or 114 bytes. With ".eng" that makes 118: the cut falls
        // between characters, never inside one, even if bytes are left over.
        QTest::newRow("three-byte letters") << none << none << none << hanzi
                                            << QString(116 / 3, QChar(0x4e2d)) + ".eng";
    }
    void fileNamesAreShortAndUnique()
    {
        QFETCH(QStringList, folder);
        QFETCH(QStringList, earlier);
        QFETCH(QStringList, known);
        QFETCH(QString, base);
        QFETCH(QString, name);
        QHash<QString, int32_t> motorsByFile;
        // An entry such as "Acme_F10N_7.eng:77" splits at the colon into the file name and the
        // motor id 77.
        for (const QString &entry : known)
            motorsByFile.insert(entry.section(':', 0, 0), entry.section(':', 1).toInt());
        MotorFileNames names(folder, motorsByFile);
        // The earlier names must be taken before the proposal is asked for, as it has to avoid
        // them.
        for (const QString &taken : earlier)
            names.take(taken);
        const QString proposal = names.proposal(base, 7, ".eng");
        QCOMPARE(proposal, name);
        QVERIFY(proposal.toUtf8().size() <= 120);
    }

    // A write that fails warns with the file and the reason and leaves the old file as it was.
    void aFailedWriteKeepsTheOldFile_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aFailedWriteKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        SelectorFixture f;
        f.global.engineFilePath = folder.path();
        // The old file holds 64 times "o" and the download brings 8192 times "n", so even a partly
        // written file differs from the old one.
        const QString path = folder.fileHolding("Acme_F10N_by_4.oxe", QByteArray(64, 'o'));
        f.server.serve(kMotorDataSearchPath, searchReply({{11, "Acme", "F10N/4", "29", ""}}));
        f.server.serve(kMotorDataDownloadPath, downloadReply({{11, "Orvex", QByteArray(8192, 'n')}}));
        f.prompts.answer(path);
        CEngineDatabaseSelectorController selector;
        ModalDriver driver([&](QDialog &) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            selector.client().setCopyFolder(QString());
            form.tcoStartSearchButton->click();
            form.searchResultsList->selectAll();
            // Only the download click runs while the folder fails; the search before it works
            // normally, so the failure meets the motor file's write.
            folder.whileFailing([&] {
                form.tcoDownloadEnginesButton->click();
                return true;
            });
        });
        selector.execDialog(nullptr);
        QCOMPARE(folder.changesToTheFile(), QString());
        // filter() keeps the messages that contain the path, so a count of one shows both that the
        // warning names the file and that it is not repeated.
        const QStringList warnings = f.prompts.texts("message").filter(path);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(orvextest::systemReason(failure)), qPrintable(warnings.first()));
        QCOMPARE(f.prompts.titles().last(), QString("Engine file save"));
    }

    // Messages are shown literally: read as markup, the second one would lose its tags in
    // toPlainText(). After clearing, the next message starts on the first line with no blank line
    // before it. The cancel button emits abortRequested once, which the spy sees because it is
    // connected before the click.
    void theProgressWindowShowsOneLinePerMessage()
    {
        CDownloadProgressController progress;
        QSignalSpy aborts(&progress, &CDownloadProgressController::abortRequested);
        progress.showDialog(nullptr);
        progress.appendProgress("first");
        progress.appendProgress("<b>not bold</b> & <i>plain</i>");
        QCOMPARE(progress.dialog()->progressEdit->toPlainText(), QString("first\n<b>not bold</b> & <i>plain</i>"));
        progress.clearProgressDisplay();
        progress.appendProgress("again");
        QCOMPARE(progress.dialog()->progressEdit->toPlainText(), QString("again"));
        QCOMPARE(progress.dialog()->windowTitle(), QString("Dialog"));
        QCOMPARE(progress.dialog()->size(), QSize(400, 500));
        progress.dialog()->cancelButton->click();
        QCOMPARE(aborts.count(), 1);
        progress.hideDialog();
        QVERIFY(!progress.dialog()->isVisible());
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the output of moc for it must be included at
// the end, after the class is defined.
ORVEX_TEST(TestMotorDataDownload)
#include "tst_MotorDataDownload.moc"
