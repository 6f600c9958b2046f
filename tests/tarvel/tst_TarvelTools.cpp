/*
 * Drives Tarvel's sorting, manufacturer renaming and file splitting through the real dialogs, then
 * checks the table, the database, the recorded prompts and the files on disk. A modal dialog holds
 * its caller until it closes, so the driver or watcher that presses its buttons, the queued prompt
 * answers and the polling timers must be in place before the action or FileSplit is called. What a
 * callback sees is kept in locals of the test and compared once the call has returned. The usual
 * start is a Fixture, which opens a small generated motor file and points the split at a folder of
 * its own.
 */
#include "TarvelTestSupport.h"
#include "common/EventWaits.h"
#include "common/MarkupTexts.h"
#include "common/ScriptedPrompts.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "tarvel/CEngineDatabaseSortDlg.h"
#include "tarvel/CFileSplitDlg.h"
#include "tarvel/CReplaceFilesController.h"
#include "tarvel/CReplaceFilesDlg.h"
#include "tarvel/CReplaceMfgName.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>

#include <algorithm>

using namespace tarveltest;

namespace {

// Motors with the codes given, by the made-up maker.
QByteArray motorsWithCodes(const QStringList &codes)
{
    // Joins one motor per code, in the order given and with repeats kept, so {"A", "A", "B"} makes
    // a file of three motors. Apart from the code the motors are alike, which is why the tests
    // tell them apart by code.
    QByteArray text;
    for (const QString &code : codes)
        text += raspMotor(code, 10, 20, {{0.1, 8.0}, {0.6, 4.0}, {1.0, 0.0}});
    return text;
}

// Reads the first column from the top row down, so comparisons see the order on screen and not the
// order in the database. The cells must be filled, since item() gives null for an empty one.
QStringList tableCodes(const MainScreen &window)
{
    QStringList codes;
    for (int row = 0; row < window.m_EngineTable->rowCount(); ++row)
        codes << window.m_EngineTable->item(row, 0)->text();
    return codes;
}

// Accepts the split dialog as it is.
ModalDriver acceptSplitDialog()
{
    // The caller has to keep the returned driver in a named variable until the split is over; as
    // an unnamed temporary it would be gone before FileSplit opens the dialog.
    return ModalDriver([](QDialog &dialog) {
        auto *split = qobject_cast<CFileSplitDlg *>(&dialog);
        // A failed QVERIFY returns from the lambda, not from the test, so the cast below is not
        // used on some other dialog.
        QVERIFY(split);
        split->buttonOk->click();
    });
}

// Prompts that note how many files a folder held at each message.
class PromptsWatchingAFolder : public ScriptedPrompts
{
public:
    explicit PromptsWatchingAFolder(const QString &folder) : m_folder(folder) {}
    void message(QObject *parent, Severity severity, const QString &title, const QString &text) override
    {
        // The folder is read anew at each call and before the message is passed on, so the number
        // is the state at the moment the user would see the text. Messages and documents share one
        // list, which keeps their order; questions add nothing to it.
        filesAtMessages << QDir(m_folder).entryList(QDir::Files).size();
        ScriptedPrompts::message(parent, severity, title, text);
    }
    void document(QObject *parent, Severity severity, const QString &title, const QString &html) override
    {
        filesAtMessages << QDir(m_folder).entryList(QDir::Files).size();
        ScriptedPrompts::document(parent, severity, title, html);
    }
    // One entry for each message or document, oldest first. A warning shown before a split of 5
    // motors and the report after it give {0, 5}.
    QList<int> filesAtMessages;

private:
    QString m_folder;
};

// The text with the slashes of its file addresses written as %2F, as a file name may hold them.
QString withoutSlashesInFileUrls(QString text)
{
    // Works on the first file address in the text and expects a single quote to close it; a text
    // without an address comes back unchanged. The path /a/b.png after the two slashes becomes
    // file:%2Fa%2Fb.png. The slashes have to go because the split turns a slash in a code or maker
    // into a hyphen, which would change the address under test.
    const int from = text.indexOf(QLatin1String("file://"));
    if (from < 0)
        return text;
    const int to = text.indexOf(QLatin1Char('\''), from);
    const QString path = text.mid(from + 7, to - from - 7);
    // The path is copied first because QString::replace changes the string it is called on, and
    // path is const.
    return text.replace(from, to - from, QStringLiteral("file:") + QString(path).replace('/', QLatin1String("%2F")));
}

} // namespace

// Sorting the motors, renaming their manufacturer and splitting the file.
class TestTarvelTools : public QObject
{
    Q_OBJECT

    // An editor with the motors open, the split settings set to write Orvex files into a fresh folder.
    struct Fixture
    {
        // Opens the file first and sets the split settings afterwards, so a test can still change
        // single settings before it splits. With no prefix, no first delimiter and no maker, motor
        // "A" is written as "A.oxe"; the second delimiter has no effect while the maker is left
        // out.
        explicit Fixture(const QStringList &codes)
        {
            folder = freshDir("tools");
            QVERIFY(editor->openFile(writeFile(folder + "/motors.eng", motorsWithCodes(codes))));
            // A folder apart from the one with motors.eng, so that a listing of it shows what the
            // split wrote and nothing else.
            output = freshDir("split");
            editor->splitOutputPath = output;
            editor->splitPrefix.clear();
            editor->splitDelimiter1.clear();
            editor->splitIncludeManufacturer = false;
            editor->splitDelimiter2 = QStringLiteral("_");
            editor->splitFileType = 1;
        }
        // Members are built in the order declared and destroyed in reverse, so the prompts are
        // there before the editor and outlast it. Keep this order.
        ScriptedPrompts prompts;
        Editor editor;
        QString folder;
        QString output;
    };

private slots:
    void theSortDialogShowsTheFilesSettings()
    {
        Fixture f({"C6R-5", "1/2A3R-4"});
        QStringList keys;
        ModalDriver driver([&keys](QDialog &dialog) {
            auto *sort = qobject_cast<CEngineDatabaseSortDlg *>(&dialog);
            QCOMPARE(sort->windowTitle(), QStringLiteral("Tarvel - Sort database"));
            QCOMPARE(sort->primarySortKeyCombo->currentText(), QStringLiteral("None"));
            QCOMPARE(sort->secondarySortKeyCombo->currentText(), QStringLiteral("None"));
            QVERIFY(sort->ascendingOrderCheck->isChecked());
            for (int i = 0; i < sort->primarySortKeyCombo->count(); ++i)
                keys << sort->primarySortKeyCombo->itemText(i);
            QVERIFY(screenshot(sort, QStringLiteral("CEngineDatabaseSortDlg")));
            // The dialog must be closed here, or the trigger below would not return. Cancel also
            // lets the test show that opening the dialog leaves the order of the motors alone.
            sort->cancelButton->click();
        });
        f.editor.window->editSortAction->trigger();
        // Had the dialog not opened, the list would be empty and fail here. The size is checked
        // before the entries are read, since at() needs a valid index.
        QCOMPARE(keys.size(), 15);
        QCOMPARE(keys.at(2), QStringLiteral("Engine code"));
        QCOMPARE(keys.at(13), QStringLiteral("Specific impules"));
        QCOMPARE(tableCodes(*f.editor.window), (QStringList{"C6R-5", "1/2A3R-4"}));
    }

    void sortingByCodeOrdersTheTable()
    {
        Fixture f({"C6R-5", "1/2A3R-4", "B4R-4", "1/4A3R-3"});
        ModalDriver driver([](QDialog &dialog) {
            auto *sort = qobject_cast<CEngineDatabaseSortDlg *>(&dialog);
            // Entry 2 is "Engine code", as the test of the dialog's settings shows.
            sort->primarySortKeyCombo->setCurrentIndex(2);
            sort->okButton->click();
        });
        f.editor.window->editSortAction->trigger();
        // This is not plain text order: as text "1/2A3R-4" would come before "1/4A3R-3", yet the
        // quarter A motor has to come before the half A.
        QCOMPARE(tableCodes(*f.editor.window), (QStringList{"1/4A3R-3", "1/2A3R-4", "B4R-4", "C6R-5"}));
        // The selection does not follow the motor that was open before, C6R-5. After a sort the
        // first row is current and its motor is the working one, and the two have to agree.
        QCOMPARE(f.editor->workingEngine()->code(), QStringLiteral("1/4A3R-3"));
        QCOMPARE(f.editor.window->m_EngineTable->currentRow(), 0);
        QVERIFY(f.editor->isFileChanged());
    }

    void okWithoutAFirstKeyKeepsTheDialogOpen()
    {
        Fixture f({"B", "A"});
        // Starts at -1 so that a callback that never ran differs from one that saw no message,
        // which would give 0.
        int messagesWhileOpen = -1;
        ModalDriver driver([&](QDialog &dialog) {
            auto *sort = qobject_cast<CEngineDatabaseSortDlg *>(&dialog);
            sort->secondarySortKeyCombo->setCurrentIndex(4);
            sort->ascendingOrderCheck->setChecked(false);
            sort->okButton->click();
            // Counted while the dialog is still open, which proves that the message came from OK
            // and not from the Cancel below.
            messagesWhileOpen = f.prompts.texts("message").size();
            QVERIFY(sort->isVisible());
            // The settings already hold the choice until Cancel puts the old ones back.
            QCOMPARE(f.editor->database()->secondarySortKey, int(CEngine::Dia));
            sort->cancelButton->click();
        });
        f.editor.window->editSortAction->trigger();
        QCOMPARE(messagesWhileOpen, 1);
        QCOMPARE(f.prompts.titles(), QStringList{QStringLiteral("Tarvel sort")});
        QCOMPARE(f.prompts.texts("message").first(),
                 QStringLiteral("In order to sort the engine records\nyou must select a primary sort key."));
        // Both settings changed in the dialog are back to what they were: no second key, held as
        // -1, and ascending order. The motors keep their order too, so the refused OK sorted
        // nothing.
        QCOMPARE(f.editor->database()->secondarySortKey, -1);
        QVERIFY(f.editor->database()->sortAscending);
        QCOMPARE(tableCodes(*f.editor.window), (QStringList{"B", "A"}));
    }

    void sortingKeepsEditsInThePanes()
    {
        Fixture f({"B", "A"});
        // The first motor, B, is the working one, and its new code stands in the pane without
        // having been stored by the test. The sort has to take it over first: B becomes Z and goes
        // behind A. A lost edit would give A, B instead.
        f.editor.window->engCodeEdit->setText(QStringLiteral("Z"));
        ModalDriver driver([](QDialog &dialog) {
            auto *sort = qobject_cast<CEngineDatabaseSortDlg *>(&dialog);
            sort->primarySortKeyCombo->setCurrentIndex(2);
            sort->okButton->click();
        });
        f.editor.window->editSortAction->trigger();
        QCOMPARE(tableCodes(*f.editor.window), (QStringList{"A", "Z"}));
    }

    void renamingNeedsTwoMotors()
    {
        Fixture f({"A"});
        int dialogs = 0;
        {
            // The watcher rejects a dialog that should not appear, so a failure shows as a count
            // of 1 and not as a test that hangs.
            ModalWatcher<CReplaceMfgName> watcher([&dialogs](CReplaceMfgName *dialog) {
                ++dialogs;
                dialog->reject();
            });
            f.editor.window->editReplaceManufacturerAction->trigger();
            // Gives a dialog opened late, from the event loop, time to appear. It has to run
            // inside this block, while the watcher still exists.
            QVERIFY(orvextest::runEventsPast(50));
        }
        QCOMPARE(dialogs, 0);
        QVERIFY(f.prompts.calls().isEmpty());
    }

    void renamingGivesEveryMotorTheChosenName()
    {
        Fixture f({"A", "B", "C", "D", "E"});
        // One row in the middle is selected to show that renaming reaches the whole file and not
        // just the selected motor.
        f.editor.window->m_EngineTable->selectRow(2);
        ModalDriver driver([](QDialog &dialog) {
            auto *rename = qobject_cast<CReplaceMfgName *>(&dialog);
            QCOMPARE(rename->windowTitle(), QStringLiteral("Tarvel - Change names"));
            QCOMPARE(rename->NewMfgNameCombo->count(), 3);
            rename->NewMfgNameCombo->setCurrentIndex(1);
            QVERIFY(screenshot(rename, QStringLiteral("CReplaceMfgName")));
            rename->buttonOk->click();
        });
        f.editor.window->editReplaceManufacturerAction->trigger();
        for (const CEngine *motor : f.editor->database()->engines())
            QCOMPARE(motor->manufacturer(), QStringLiteral("Emberhollow Rocket Works"));
        // The motor being edited and the box that shows it are checked apart from the database,
        // because a name left stale there would be seen by the user even with the database right.
        QCOMPARE(f.editor->workingEngine()->manufacturer(), QStringLiteral("Emberhollow Rocket Works"));
        QCOMPARE(f.editor.window->engMfgCombo->currentText(), QStringLiteral("Emberhollow Rocket Works"));
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{QStringLiteral("Changed 5 manufacturer names\nto \"Emberhollow Rocket Works\"")});
    }

    // A blank line of the vendor file offers no empty name; without any name, OK renames nothing and
    // says so. The message counts the motors whose name changed.
    void renamingOffersNoEmptyName_data()
    {
        QTest::addColumn<QByteArray>("vendors");
        QTest::addColumn<QStringList>("offered");
        // Holds both kinds of blank line, an empty one and one with just a tab. The single maker
        // line offers two entries, the plain name and the name with its code in brackets; the
        // first line is a heading and offers none.
        QTest::newRow("a blank line among makers") << QByteArray("Code\tNames\n\nQFA\tQuillfeather\n\t\n")
                                                   << QStringList{"Quillfeather", "   [QFA] Quillfeather"};
        QTest::newRow("only blank lines") << QByteArray("Code\tNames\n\n\t\n") << QStringList{};
    }
    void renamingOffersNoEmptyName()
    {
        QFETCH(QByteArray, vendors);
        QFETCH(QStringList, offered);
        Fixture f({"A", "B", "C"});
        // The file is written after the editor was made and its motors opened, and the dialog
        // still has to offer the names in it.
        const QString vendorFile = TarvelPaths::userDataPath() + "Data/EngineVendors.dat";
        QDir().mkpath(QFileInfo(vendorFile).path());
        writeFile(vendorFile, vendors);
        f.editor.window->m_EngineTable->selectRow(1);
        QStringList items;
        ModalDriver driver([&items](QDialog &dialog) {
            auto *rename = qobject_cast<CReplaceMfgName *>(&dialog);
            for (int i = 0; i < rename->NewMfgNameCombo->count(); ++i)
                items << rename->NewMfgNameCombo->itemText(i);
            rename->buttonOk->click();
        });
        f.editor.window->editReplaceManufacturerAction->trigger();
        // Removed before the comparisons, since a failing QCOMPARE leaves the test at once and the
        // file would then change the names offered to later tests.
        QFile::remove(vendorFile);
        QCOMPARE(items, offered);
        // With nothing offered the motors keep the maker they were made with. Otherwise OK takes
        // the first entry, the plain name without the bracketed code.
        const QString expectedMaker = offered.isEmpty() ? "Orvex Test" : "Quillfeather";
        for (const CEngine *motor : f.editor->database()->engines())
            QCOMPARE(motor->manufacturer(), expectedMaker);
        QCOMPARE(f.editor->workingEngine()->manufacturer(), expectedMaker);
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{offered.isEmpty() ? "No manufacturer name was chosen, so no engine was renamed."
                                               : "Changed 3 manufacturer names\nto \"Quillfeather\""});
    }

    void renamingCountsTheNamesChanged()
    {
        Fixture f({"A", "B", "C", "D"});
        // Two of the four motors already bear the name that OK will pick, so 4 - 2 = 2 names
        // change and the message must say 2, not 4.
        f.editor->database()->engines().at(1)->setManufacturer("Tallowmere Propulsion");
        f.editor->database()->engines().at(3)->setManufacturer("Tallowmere Propulsion");
        ModalDriver driver([](QDialog &dialog) { qobject_cast<CReplaceMfgName *>(&dialog)->buttonOk->click(); });
        f.editor.window->editReplaceManufacturerAction->trigger();
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"Changed 2 manufacturer names\nto \"Tallowmere Propulsion\""});
    }

    void renamingCancelledOrUntouched()
    {
        Fixture f({"A", "B"});
        ModalDriver driver([](QDialog &dialog) { qobject_cast<CReplaceMfgName *>(&dialog)->buttonCancel->click(); });
        f.editor.window->editReplaceManufacturerAction->trigger();
        // Cancel leaves the name alone and says nothing. The same motors then go through the
        // second run, so the change seen at the end comes from OK.
        QCOMPARE(f.editor->database()->engines().at(1)->manufacturer(), QStringLiteral("Orvex Test"));
        QVERIFY(f.prompts.calls().isEmpty());
        // OK without a choice takes the first name of the list.
        ModalDriver next([](QDialog &dialog) { qobject_cast<CReplaceMfgName *>(&dialog)->buttonOk->click(); });
        f.editor.window->editReplaceManufacturerAction->trigger();
        QCOMPARE(f.editor->database()->engines().at(1)->manufacturer(), QStringLiteral("Tallowmere Propulsion"));
    }

    // The names are built as prefix, first delimiter, maker, second delimiter, code and extension,
    // with type 0 giving .eng and 1 giving .oxe. Without the maker its delimiter goes too: "X",
    // "-" and "TW-C6R" give "X-TW-C6R.oxe". The first delimiter stays even when the prefix is
    // empty. A slash in the maker or code becomes a hyphen, as it would otherwise split the name
    // into folders.
    void splitFileNames_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("delimiter1");
        QTest::addColumn<bool>("withMaker");
        QTest::addColumn<QString>("delimiter2");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("maker and code") << "" << "" << true << "_" << 0 << "Ambrix" << "TW-C6R" << "Ambrix_TW-C6R.eng";
        QTest::newRow("prefix, no maker") << "X" << "-" << false << "_" << 1 << "Ambrix" << "TW-C6R" << "X-TW-C6R.oxe";
        QTest::newRow("a first delimiter without prefix") << "" << "_" << true << "_" << 1 << "Ambrix" << "TW-C6R"
                                                          << "_Ambrix_TW-C6R.oxe";
        QTest::newRow("a slash in the code") << "" << "" << false << "" << 1 << "M" << "TW-1/2A3R" << "TW-1-2A3R.oxe";
        QTest::newRow("a slash in the maker") << "" << "" << true << "_" << 0 << "Emberhollow/Quillfeather" << "EH-G80N"
                                              << "Emberhollow-Quillfeather_EH-G80N.eng";
        QTest::newRow("no code") << "P" << "" << true << "" << 0 << "M" << "" << "PM.eng";
    }

    void splitFileNames()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, delimiter1);
        QFETCH(bool, withMaker);
        QFETCH(QString, delimiter2);
        QFETCH(int, type);
        QFETCH(QString, maker);
        QFETCH(QString, code);
        QFETCH(QString, name);
        // A controller with no file open will do, because the name comes from the five settings
        // and the two arguments.
        TarvelController controller;
        controller.splitPrefix = prefix;
        controller.splitDelimiter1 = delimiter1;
        controller.splitIncludeManufacturer = withMaker;
        controller.splitDelimiter2 = delimiter2;
        controller.splitFileType = type;
        QCOMPARE(controller.splitFileName(maker, code), name);
    }

    void theSplitDialogShowsAnExampleAndCancelRestores()
    {
        Fixture f({"A", "B"});
        // The fixture leaves the maker out and writes .oxe; both are changed here so that the
        // example shows a maker, a delimiter and the other extension.
        f.editor->splitIncludeManufacturer = true;
        f.editor->splitFileType = 0;
        QString example;
        QString typedExample;
        ModalDriver driver([&](QDialog &dialog) {
            auto *split = qobject_cast<CFileSplitDlg *>(&dialog);
            QCOMPARE(split->windowTitle(), QStringLiteral("Tarvel - File split"));
            QCOMPARE(split->fileToSplitEdit->text(), f.folder + QStringLiteral("/motors.eng"));
            example = split->exampleFileName->text();
            split->prefixEdit->setFocus();
            QTest::keyClicks(split->prefixEdit, QStringLiteral("Q"));
            // Read right after the key and before any button, so the example has to follow the
            // typing. It is built from a sample maker and code, not from the open motors A and B.
            typedExample = split->exampleFileName->text();
            QVERIFY(screenshot(split, QStringLiteral("CFileSplitDlg")));
            split->buttonCancel->click();
        });
        f.editor.window->fileSplitAction->trigger();
        QCOMPARE(example, QStringLiteral("\"Ambrix_C6.eng\""));
        QCOMPARE(typedExample, QStringLiteral("\"QAmbrix_C6.eng\""));
        // The typed Q must not outlive Cancel, and no file may have been written.
        QVERIFY(f.editor->splitPrefix.isEmpty());
        QCOMPARE(f.editor->splitFileType, 0);
        QVERIFY(QDir(f.output).isEmpty());
    }

    void splittingWritesOneFilePerMotor()
    {
        Fixture f({"A1", "B2", "C3"});
        // Typed into the pane and not stored by the test; the split has to take it over first, or
        // the first file would be A1.oxe.
        f.editor.window->engCodeEdit->setText(QStringLiteral("A1X"));
        ModalDriver splitDialog = acceptSplitDialog();
        QVERIFY(f.editor->FileSplit());
        QCOMPARE(QDir(f.output).entryList(QDir::Files), (QStringList{"A1X.oxe", "B2.oxe", "C3.oxe"}));
        // Reads a file back through the database's own loader, so the test covers its content and
        // not just its name.
        CEngineDatabase written(f.output + QStringLiteral("/B2.oxe"));
        QVERIFY(written.load(false));
        QCOMPARE(written.engineCount(), 1);
        const CEngine &motor = *written.engines().at(0);
        QCOMPARE(motor.code(), QStringLiteral("B2"));
        // Three points were given, and the loaded curve has four: one more stands at index 0,
        // ahead of them. The first given point, with thrust 8.0, is therefore at index 1.
        QCOMPARE(motor.points().size(), 4);
        QCOMPARE(motor.pointAt(1)->thrust(), 8.0);
        CEngineDatabase first(f.output + QStringLiteral("/A1X.oxe"));
        QVERIFY(first.load(false));
        QCOMPARE(first.engines().at(0)->code(), QStringLiteral("A1X"));
        QCOMPARE(f.prompts.titles(), QStringList{QStringLiteral("Tarvel file split")});
        QCOMPARE(f.prompts.texts("message"), QStringList{QStringLiteral("File split complete.\n3 files written.")});
    }

    void splittingNeedsTwoMotors_data()
    {
        QTest::addColumn<int>("motors");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << 0 << "You cannot split an empty engine data file.";
        QTest::newRow("one") << 1 << "Splitting an engine data file that contains\nonly one engine is not allowed.";
    }

    void splittingNeedsTwoMotors()
    {
        QFETCH(int, motors);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Editor editor;
        // For the row with no motors no file is opened, so the split meets an editor without any.
        if (motors > 0)
            QVERIFY(editor->openFile(writeFile(freshDir("splitone") + "/motors.eng", motorsWithCodes({"A"}))));
        int dialogs = 0;
        {
            ModalWatcher<CFileSplitDlg> watcher([&dialogs](CFileSplitDlg *dialog) {
                ++dialogs;
                dialog->reject();
            });
            // A refused split returns false. One that began returns true even if it was stopped or
            // wrote nothing, as the tests below show.
            QVERIFY(!editor->FileSplit());
            QVERIFY(orvextest::runEventsPast(30));
        }
        QCOMPARE(dialogs, 0);
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Tarvel - File split")});
        QCOMPARE(prompts.texts("message"), QStringList{message});
    }

    void noToAllWritesNothingAndAsksOnce()
    {
        Fixture f({"A", "B", "C"});
        // Each name the split will use is already taken, so each motor would bring up the question
        // if the first answer were not remembered.
        for (const char *name : {"A.oxe", "B.oxe", "C.oxe"})
            writeFile(f.output + '/' + name, "kept");
        ModalDriver splitDialog = acceptSplitDialog();
        QString asked;
        // Two dialogs open in one call: the driver above accepts the split dialog, and this
        // watcher answers the question about replacing.
        ModalWatcher<CReplaceFilesDlg> watcher([&asked](CReplaceFilesDlg *dialog) {
            asked = dialog->nameEdit->text();
            QVERIFY(screenshot(dialog, QStringLiteral("CReplaceFilesDlg")));
            dialog->noAllButton->click();
        });
        QVERIFY(f.editor->FileSplit());
        QCOMPARE(watcher.count(), 1);
        // The question names the file without its folder. That it was the first file, and asked
        // once, shows that the answer covered B and C as well.
        QCOMPARE(asked, QStringLiteral("A.oxe"));
        for (const char *name : {"A.oxe", "B.oxe", "C.oxe"})
            QCOMPARE(readFile(f.output + '/' + name), QByteArray("kept"));
        QCOMPARE(f.prompts.texts("message"), QStringList{QStringLiteral("File split complete.\n0 files written.")});
    }

    // Two motors of one maker and code get two files, the second numbered; nothing is asked, and the
    // report counts the files there are.
    void aNameGivenTwiceGetsANumberedFile()
    {
        Fixture f({"A", "A", "B"});
        // The two motors share maker and code, so this comment is the one thing that tells which
        // of them went into which file.
        f.editor->database()->engines().at(1)->setComments(QStringLiteral("the second A"));
        ModalDriver splitDialog = acceptSplitDialog();
        // Were the question asked after all, it would be closed with No to All and show up in the
        // count below; the test would not hang.
        ModalWatcher<CReplaceFilesDlg> watcher([](CReplaceFilesDlg *dialog) { dialog->noAllButton->click(); });
        QVERIFY(f.editor->FileSplit());
        QCOMPARE(watcher.count(), 0);
        const QStringList files = QDir(f.output).entryList(QDir::Files);
        // The listing is sorted by name, and a space sorts before a dot, so the numbered file
        // comes first although it belongs to the second motor.
        QCOMPARE(files, (QStringList{"A (2).oxe", "A.oxe", "B.oxe"}));
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{QStringLiteral("File split complete.\n%1 files written.").arg(files.size())});
        CEngineDatabase second(f.output + QStringLiteral("/A (2).oxe"));
        QVERIFY(second.load(false));
        QCOMPARE(second.engines().at(0)->comments(), QStringLiteral("the second A"));
        CEngineDatabase first(f.output + QStringLiteral("/A.oxe"));
        QVERIFY(first.load(false));
        QCOMPARE(first.engines().at(0)->comments(), QString());
    }

    // Split into RASP files, motors with data RASP cannot hold are named once, in the warning Save As
    // shows, before anything is written; into XML files nothing is lost and nothing is said.
    void splittingIntoRaspFilesWarnsOnceBeforeWriting_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("extension");
        QTest::newRow("RASP") << 0 << ".eng";
        QTest::newRow("XML") << 1 << ".oxe";
    }
    void splittingIntoRaspFilesWarnsOnceBeforeWriting()
    {
        QFETCH(int, type);
        QFETCH(QString, extension);
        const QString shipped = QStringLiteral(ORVEX_TEST_SOURCE "/../../data/Tallowmere.oxe");
        // Counts the engine elements in the shipped file itself, so the test holds when motors are
        // added to it. The space after the word keeps out longer element names that begin the same
        // way.
        const int motors = readFile(shipped).count("<engine ");
        // A file with a single motor would be refused by the split, and the test would then show
        // nothing.
        QVERIFY(motors > 1);
        const QString output = freshDir("splitrasp");
        PromptsWatchingAFolder prompts(output);
        Editor editor;
        QVERIFY(editor->openFile(shipped));
        editor->splitOutputPath = output;
        editor->splitFileType = type;
        ModalDriver splitDialog = acceptSplitDialog();
        QVERIFY(editor->FileSplit());
        const QStringList messages = prompts.texts("message");
        // The naming settings are left as the editor has them, so the files are counted by
        // extension and not looked up by name.
        QCOMPARE(QDir(output).entryList({"*" + extension}, QDir::Files).size(), motors);
        QCOMPARE(messages.last(), QStringLiteral("File split complete.\n%1 files written.").arg(motors));
        if (type == 1) {
            QCOMPARE(messages.size(), 1);
            return;
        }
        QCOMPARE(messages.size(), 2);
        // The first message came with the folder still empty and the second with every file in
        // place, which proves that the warning precedes the writing.
        QCOMPARE(prompts.filesAtMessages, (QList<int>{0, motors}));
        QVERIFY2(messages.first().startsWith("<p>All of the engines in this file contain data that is not supported "
                                             "by the RASP/wRASP file format."),
                 qPrintable(messages.first()));
        QVERIFY(messages.first().contains("<li>Engine type other than \"Unspecified\"</li>"));
        QCOMPARE(prompts.calls().first().title, QStringLiteral("Tarvel"));
    }

    void cancellingBeforeTheThirdOfFiveSavesTwo()
    {
        Fixture f({"A", "B", "C", "D", "E"});
        ModalDriver splitDialog = acceptSplitDialog();
        QTimer canceller;
        // FileSplit does not return until it is done, so the cancelling has to come from inside
        // it. A timer with interval 0 fires whenever the split lets events run, and looks at the
        // progress window each time.
        QObject::connect(&canceller, &QTimer::timeout, [&f]() {
            auto *progress = f.editor.window->findChild<QProgressDialog *>();
            // The window is null until the split has made it. At value 2 the second file is the
            // one being dealt with; it is still saved, and the loop stops before the third, which
            // leaves A and B.
            if (progress && progress->value() == 2)
                progress->cancel();
        });
        canceller.start(0);
        QVERIFY(f.editor->FileSplit());
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{QStringLiteral("File split stopped at your request.\n2 files out of 5 files saved.")});
        QCOMPARE(QDir(f.output).entryList(QDir::Files), (QStringList{"A.oxe", "B.oxe"}));
    }

    void cancellingTheReplaceQuestionStops()
    {
        Fixture f({"A", "B", "C"});
        writeFile(f.output + "/B.oxe", "kept");
        ModalDriver splitDialog = acceptSplitDialog();
        // A.oxe is written without a question, B.oxe exists and brings one up, and closing it ends
        // the split: 1 of 3 saved, the old B.oxe untouched and C never reached.
        ModalWatcher<CReplaceFilesDlg> watcher([](CReplaceFilesDlg *dialog) { dialog->reject(); });
        QVERIFY(f.editor->FileSplit());
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{QStringLiteral("File split stopped at your request.\n1 files out of 3 files saved.")});
        QCOMPARE(readFile(f.output + "/B.oxe"), QByteArray("kept"));
        QVERIFY(!QFile::exists(f.output + "/C.oxe"));
    }

    void anUnwritableFolderAsksWhetherToGoOn()
    {
        Fixture f({"A", "B", "C"});
        // The folder does not exist, so writing fails for each motor tried.
        f.editor->splitOutputPath = f.output + QStringLiteral("/missing/folder");
        ModalDriver splitDialog = acceptSplitDialog();
        // Answers are used in the order queued. Yes after the failure of A goes on to B, and No
        // after that of B stops before C, hence two questions and 0 of 3 files. The report names
        // errors as the reason, unlike the one for a split the user cancelled.
        f.prompts.answer(QzanPromptService::Yes);
        f.prompts.answer(QzanPromptService::No);
        QVERIFY(f.editor->FileSplit());
        QCOMPARE(f.prompts.texts("question").size(), 2);
        QCOMPARE(f.prompts.titles().first(), QStringLiteral("Tarvel error"));
        QVERIFY(f.prompts.texts("question").first().endsWith(QStringLiteral("\nDo you wish to continue ?")));
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{QStringLiteral("File split stopped due to errors.\n0 files out of 3 files saved.")});
    }

    // With no folder of the settings the split asks for one, starting at the open file's folder, and
    // keeps it; cancelled, it writes nothing, not even into the working folder.
    void withoutAnyFolderTheSplitAsksForOne_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a folder chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void withoutAnyFolderTheSplitAsksForOne()
    {
        QFETCH(bool, chosen);
        Fixture f({"A", "B"});
        f.editor->splitOutputPath.clear();
        // Makes sure that no remembered folder can serve as the starting point, so the one asked
        // for below has to come from the open file.
        QVERIFY(f.editor->lastSaveAsFolder().isEmpty() && f.editor->lastOpenFolder().isEmpty());
        const QString working = freshDir("working");
        // The current folder belongs to the whole process. It is put back right after the split
        // and before the comparisons, so that a failing one cannot leave later tests in the wrong
        // folder.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working));
        // With no answer queued the prompt counts as cancelled, and FileSplit then returns false.
        if (chosen)
            f.prompts.answer(f.output);
        ModalDriver splitDialog = acceptSplitDialog();
        const bool split = f.editor->FileSplit();
        QDir::setCurrent(previous);
        QCOMPARE(split, chosen);
        QCOMPARE(f.prompts.texts("existingDirectory"), QStringList{f.folder});
        QVERIFY(QDir(working).isEmpty());
        QCOMPARE(QDir(f.output).entryList(QDir::Files), chosen ? (QStringList{"A.oxe", "B.oxe"}) : QStringList());
        // The chosen folder is stored in the settings for the next split; after a cancel the
        // setting stays empty.
        QCOMPARE(f.editor->splitOutputPath, chosen ? f.output : QString());
    }

    void theReplaceQuestionAnswers()
    {
        CReplaceFilesController question;
        // Pairs the object name of each button with the code exec must return. The buttons are
        // found by these names, so renaming one in the dialog breaks the test. Cancel gives Abort,
        // not QMessageBox::Cancel.
        const QList<std::pair<const char *, int>> answers = {{"yesButton", QMessageBox::Yes},
                                                             {"yesAllButton", QMessageBox::YesToAll},
                                                             {"noButton", QMessageBox::No},
                                                             {"noAllButton", QMessageBox::NoToAll},
                                                             {"cancelButton", QMessageBox::Abort}};
        for (const auto &[button, code] : answers) {
            // The name is captured as a new variable because a structured binding cannot be
            // captured directly before C++20.
            ModalDriver driver([button = button](QDialog &dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace files"));
                dialog.findChild<QPushButton *>(QLatin1String(button))->click();
            });
            QCOMPARE(question.exec(nullptr, QStringLiteral("a.oxe")), code);
        }
        // Escape must count as Cancel, so that closing the dialog by key stops the split and does
        // not pass for a No.
        ModalDriver next([](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(question.exec(nullptr, QStringLiteral("a.oxe")), int(QMessageBox::Abort));
    }

    // The progress window of a split names each file as written, whatever markup the motor's code or
    // maker begins with.
    void theProgressWindowNamesTheFilesAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("maker");
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts()) {
            // Each text is tried in the code and in the maker, as either can stand at the start of
            // a file name. The row's name also goes into the name of the screenshot.
            QTest::addRow("%s in the code", markup.name) << withoutSlashesInFileUrls(markup.text) << false;
            QTest::addRow("%s in the maker", markup.name) << withoutSlashesInFileUrls(markup.text) << true;
        }
    }
    void theProgressWindowNamesTheFilesAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(bool, maker);
        Fixture f({"A", "B", "C"});
        // The motor in the middle carries the text; its neighbours keep plain codes, so their
        // files can be recognised and set aside later.
        CEngine &named = *f.editor->database()->engines().at(1);
        if (maker) {
            // The fixture leaves the maker out of the names, so without this the text would not
            // reach the label.
            f.editor->splitIncludeManufacturer = true;
            named.setManufacturer(text);
        } else {
            named.setCode(text);
        }
        ModalDriver splitDialog = acceptSplitDialog();
        // The label as shown while the file of the second motor is written.
        QString label;
        bool asWritten = false;
        QString why;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&]() {
            auto *progress = f.editor.window->findChild<QProgressDialog *>();
            auto *shown = progress ? progress->findChild<QLabel *>() : nullptr;
            // Testing shown first also covers a missing progress window, since shown is null in
            // that case and value() is not called. Once label is filled the later ticks do
            // nothing, so the label is taken once, at the second file.
            if (!shown || !label.isEmpty() || progress->value() != 2)
                return;
            // Both the text and the label's format are needed: the same string shows differently
            // as plain text and as rich text, and what counts is what the user reads.
            label = markuptexts::shownAs(shown->text(), shown->textFormat());
            asWritten = markuptexts::showsAsWritten(*shown, label, why);
            orvextest::saveScreenshot(progress->grab().toImage(),
                                      QStringLiteral("split-progress-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
        });
        markuptexts::watchedPictureOpened();
        watcher.start(0);
        QVERIFY(f.editor->FileSplit());
        QStringList names = QDir(f.output).entryList(QDir::Files);
        // Three files also mean that the odd name could be written at all and did not fall
        // together with another.
        QCOMPARE(names.size(), 3);
        // The files of the first and the third motor.
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const QString &name) { return name.endsWith("A.oxe") || name.endsWith("C.oxe"); }),
                    names.end());
        QCOMPARE(names.size(), 1);
        // Starts out false, so this also fails if the timer never caught the label.
        QVERIFY2(asWritten, qPrintable(why));
        // The expected name is read from the disk, so the label has to match the file really
        // written, including any character the split replaced.
        QCOMPARE(label, "Writing: " + names.first());
    }
};

// The test class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included below the class; without it the program would not link.
ORVEX_TEST(TestTarvelTools)
#include "tst_TarvelTools.moc"
