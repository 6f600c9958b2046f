/*
 * Drives the Tarvel motor editor through its file commands and checks what ends up on disk, in the
 * editor and in the prompts. A typical test writes motor files into a folder made for it, queues
 * the answers the dialogs will receive, runs a command such as FileSaveAs(), then reads the files
 * back with readMotors() and compares them with sameMotors(). Answers have to be queued before the
 * command that asks for them, in the order in which it asks. Refusals are checked from three
 * sides: the message, the bytes of the file, and the name, motors and changed flag the editor
 * still holds.
 */
#include "common/LanguageSetting.h"
#include "common/OutsideTools.h"
#include "common/ScriptedPrompts.h"
#include "common/StaleTemporaries.h"
#include "common/WatchedPipe.h"
#include "TarvelTestSupport.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

using namespace tarveltest;

namespace {

// The two filters a scripted Save As answer can carry as its second entry, after the path. The
// filter supplies the extension when the typed name brings none that can be written.
const QString kRaspFilter = QStringLiteral("RASP (*.eng)");
const QString kOrvexFilter = QStringLiteral("Orvex (*.oxe)");

// Motors read straight from a file, without the editor.
std::unique_ptr<CEngineDatabase> readMotors(const QString &path)
{
    // The name has to be set before load(), which takes no path. The caller owns the database, and
    // pointers to its motors are good only as long as it lives.
    auto motors = std::make_unique<CEngineDatabase>();
    motors->setFileName(path);
    motors->load(false);
    return motors;
}

// The same motors, whichever file they were read from.
bool sameMotors(const CEngineDatabase &a, const CEngineDatabase &b)
{
    // Unequal counts end the comparison here, so the loop below can use one index for both lists.
    if (a.engineCount() != b.engineCount())
        return false;
    // Motors are paired by position, so the same motors in another order count as different. Two
    // databases without motors count as the same.
    for (int i = 0; i < a.engineCount(); ++i) {
        // Values the files do not hold: where a motor was read from, its derived empty mass.
        CEngine first(*a.engines().at(i));
        // The file name and the empty mass are blanked on copies, because the databases are const
        // and one of them may be the one open in the editor.
        CEngine second(*b.engines().at(i));
        for (CEngine *motor : {&first, &second}) {
            motor->setFileSpec(QString());
            motor->setEmptyMass(0);
        }
        if (!first.equals(second))
            return false;
    }
    return true;
}

// One line of the fixed columns of the read-only format: tag, label, value.
QByteArray edxLine(int tag, const char *label, const QByteArray &value)
{
    // edxLine(7, "Diameter", "0.708661") gives " 7", two blanks, "Diameter" filled up to 14
    // characters, one blank, the value and a CR LF, so the value starts after 19 characters. The
    // negative width is what puts the filling on the right. A label longer than 14 would not be
    // cut and would push the value out of its column. The value is joined on after arg() has run,
    // so a percent sign in it stays as it is.
    return QStringLiteral("%1  %2 ").arg(tag, 2).arg(QLatin1String(label), -14).toLatin1() + value + "\r\n";
}

// An Orvex file of the folder holding two motors first read from a RASP file; its path, empty when
// it could not be written.
QString orvexFileOfTwoMotors(const QString &folder)
{
    // The motors go through a RASP file first, so they hold the values a real reader gives them.
    CEngineDatabase motors;
    motors.setFileName(folder + "/start.eng");
    writeFile(motors.fileName(), raspMotors(2));
    motors.load(false);
    // Saving under the new name leaves start.eng beside motors.oxe.
    // aReadOnlyMotorFileIsNotSavedOver() lists the folder and expects both.
    motors.setFileName(folder + "/motors.oxe");
    return motors.save() ? motors.fileName() : QString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table of rows for
// the slot of the same name without that ending. A failed QVERIFY or QCOMPARE returns from the
// function at once, so cleanup that must happen belongs in destructors. The drop() helper stands
// outside the slots so that it is not run as a test.
class TestTarvelFiles : public QObject
{
    Q_OBJECT

private slots:
    // Save As starts in the open file's folder with its name, not in the program's folder.
    // Opening a motor file removes the temporary files a stopped program of ours left beside it, and
    // nothing else.
    void openingAMotorFileRemovesOurStaleTemporariesBesideIt()
    {
        const QString path = writeFile(freshDir("stale beside motors") + "/motors.eng", raspMotors(1));
        // The leftovers are laid out beside the motor file before the editor exists, so whatever
        // changes among them afterwards comes from opening the file.
        const orvextest::StaleTemporaries left(path);
        QVERIFY(left.isLaidOut());
        ScriptedPrompts prompts;
        Editor editor(true);
        QVERIFY(editor->openFile(path));
        // The names that are not as expected go into the failure text, so a failing run shows
        // which files they were.
        QVERIFY2(left.wrongNames().isEmpty(), qPrintable(left.wrongNames().join(", ")));
    }

    void saveAsStartsInTheOpenFilesFolder()
    {
        const QString folder = freshDir("saveas-start");
        const QString source = writeFile(folder + "/motors.eng", raspMotors(1));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(source));
        // The dialog is cancelled, so nothing is written; the call is recorded all the same, and
        // its text is the path the dialog started with.
        prompts.cancel();
        editor->FileSaveAs();
        QCOMPARE(prompts.calls().last().text, source);
    }

    void saveAsOrvexReopensEqualMotors()
    {
        const QString folder = freshDir("saveas");
        const QString source = writeFile(folder + "/motors.eng", raspMotors(3));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(source));
        // The typed name has no extension, so ".oxe" in the expected name can only come from the
        // filter.
        prompts.answer(QStringList{folder + "/motors", kOrvexFilter});
        editor->FileSaveAs();

        const QString saved = folder + "/motors.oxe";
        QVERIFY(QFile::exists(saved));
        // After a save under a new name the editor works on that new file: its name, the window
        // title, the changed flag and the remembered folder all have to follow.
        QCOMPARE(editor->database()->fileName(), saved);
        QCOMPARE(editor.window->windowTitle(), QStringLiteral("Tarvel - ") + saved);
        QVERIFY(!editor->isFileChanged());
        // Both sides are read from disk again, so motors that are right only in the editor's
        // memory do not pass.
        QVERIFY(sameMotors(*readMotors(saved), *readMotors(source)));
        QCOMPARE(editor->lastSaveAsFolder(), folder);

        // Opened again in the editor, the file holds the same motors.
        QVERIFY(editor->openFile(saved));
        QCOMPARE(editor->database()->engineCount(), 3);
        // The comparison with the first file closes the circle: RASP to editor, editor to Orvex,
        // and Orvex back to the editor without a change in the motors.
        QVERIFY(sameMotors(*editor->database(), *readMotors(source)));
    }

    // A typed extension of a format that can be written chooses the format; the filter's extension is
    // added only when none is typed, and takes the place of the read-only one.
    void saveAsTakesTheExtensionOfTheFilter_data()
    {
        // "typed" and "written" are paths relative to the test's folder; "written" is the file
        // that must exist afterwards.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow(".oxe typed under the RASP filter") << "motors.oxe" << kRaspFilter << "motors.oxe";
        // The extension is recognised whatever its case, and the name on disk keeps the capitals
        // as typed.
        QTest::newRow(".ENG typed under the Orvex filter") << "motors.ENG" << kOrvexFilter << "motors.ENG";
        QTest::newRow("Orvex, no extension") << "motors" << kOrvexFilter << "motors.oxe";
        QTest::newRow("RASP, no extension") << "motors" << kRaspFilter << "motors.eng";
        // The editor reads .edx but does not write it, so the extension is replaced: the result is
        // "motors.oxe" and not "motors.edx.oxe".
        QTest::newRow("the read-only .edx typed") << "motors.edx" << kOrvexFilter << "motors.oxe";
        // The last dot of this path lies in the folder name. Looking for the extension in the
        // whole path would find "2/motors" there and miss that the name has none.
        QTest::newRow("a dot in a folder name") << "v1.2/motors" << kOrvexFilter << "v1.2/motors.oxe";
        // ".v2" names no motor format, so it counts as part of the name and the filter's extension
        // is added behind it.
        QTest::newRow("an unknown extension stays") << "motors.v2" << kRaspFilter << "motors.v2.eng";
        QTest::newRow("a name beyond Latin-1") << QStringLiteral("Ракеты-ω") << kOrvexFilter
                                                << QStringLiteral("Ракеты-ω.oxe");
    }

    void saveAsTakesTheExtensionOfTheFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        const QString folder = freshDir("extension");
        // The folder is made for every row, though a single row saves into it, because a Save As
        // into a missing folder fails.
        QDir(folder).mkpath(QStringLiteral("v1.2"));
        const QString source = writeFile(folder + "/source.eng", raspMotors(2));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(source));
        prompts.answer(QStringList{folder + '/' + typed, filter});
        editor->FileSaveAs();
        const QString path = folder + '/' + written;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(editor->database()->fileName(), path);
        QVERIFY(sameMotors(*readMotors(path), *readMotors(source)));
        // These names would appear if the path were cut at the dot of "v1.2" and an extension put
        // in its place.
        QVERIFY(!QFile::exists(folder + "/v1.eng") && !QFile::exists(folder + "/v1.oxe"));
    }

    // Saved as "renamed.oxe" while the first filter, RASP, is chosen: the file is written in the Orvex
    // format under the typed name, mass and CG curves and the motor type kept, with no RASP warning.
    void saveAsKeepsTheTypedOrvexFormat()
    {
        const QString folder = freshDir("typed-format");
        const QString rasp = writeFile(folder + "/plain.eng", raspMotors(2));
        std::unique_ptr<CEngineDatabase> motors = readMotors(rasp);
        // The motors get a type and a mass curve of their own, two things a RASP file cannot hold.
        // Had the RASP filter won over the typed name, they would be lost or a warning would
        // appear, and the checks below would notice either.
        for (CEngine *motor : motors->engines()) {
            motor->setTypeValue(CEngine_type::Reloadable);
            motor->setAutoCalcMass(false);
        }
        motors->setFileName(folder + "/source.oxe");
        QVERIFY(motors->save());
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(folder + "/source.oxe"));
        // The path and the filter contradict each other on purpose; the typed ".oxe" has to win.
        prompts.answer(QStringList{folder + "/renamed.oxe", kRaspFilter});
        editor->FileSaveAs();
        QCOMPARE(editor->database()->fileName(), folder + "/renamed.oxe");
        QVERIFY(!QFile::exists(folder + "/renamed.eng"));
        // An empty list means that no message came up at all, so neither a loss warning nor an
        // error was shown.
        QCOMPARE(prompts.texts("message"), QStringList());
        const std::unique_ptr<CEngineDatabase> saved = readMotors(folder + "/renamed.oxe");
        QVERIFY(sameMotors(*saved, *motors));
        // The type is also checked by its value, so the test does not rest on equals() taking it
        // into account.
        QCOMPARE(saved->engines().first()->typeValue(), int32_t(CEngine_type::Reloadable));
    }

    void saveAsAsksBeforeReplacingAFile()
    {
        const QString folder = freshDir("replace");
        const QString source = writeFile(folder + "/motors.eng", raspMotors(2));
        // The target holds another motor count and another name prefix than the source, so a file
        // that was replaced cannot be mistaken for one that was left alone.
        const QByteArray other = raspMotors(1, QStringLiteral("OLD"));
        const QString target = writeFile(folder + "/target.eng", other);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(source));
        prompts.answer(QStringList{target, kRaspFilter});
        // Answers are used up in the order given: the path goes to the file dialog, the No to the
        // question about replacing.
        prompts.answer(QzanPromptService::No);
        editor->FileSaveAs();
        QCOMPARE(prompts.texts("question").last(),
                 QStringLiteral("The file: %1.\nAlready exisits, do you want to replace it ?").arg(target));
        // After a No the target keeps its bytes and the editor stays on its old file, so the next
        // Save does not go to the target.
        QCOMPARE(readFile(target), other);
        QCOMPARE(editor->database()->fileName(), source);

        // The second round runs in the same editor, which also shows that a refused replacement
        // does not stand in the way of a later one.
        prompts.answer(QStringList{target, kRaspFilter});
        prompts.answer(QzanPromptService::Yes);
        editor->FileSaveAs();
        QVERIFY(sameMotors(*readMotors(target), *readMotors(source)));
    }

    void failedSaveAsKeepsTheOldName()
    {
        const QString folder = freshDir("failedsaveas");
        const QString source = writeFile(folder + "/motors.eng", raspMotors(1));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(source));
        // The folder does not exist, so the dialog gives a valid-looking path and the failure
        // comes only at writing.
        prompts.answer(QStringList{folder + "/missing-folder/motors", kOrvexFilter});
        editor->FileSaveAs();
        // If the new name were taken over before the write succeeded, the editor would stand on a
        // file that does not exist, and the title would name it.
        QCOMPARE(editor->database()->fileName(), source);
        QCOMPARE(prompts.titles().last(), QStringLiteral("Tarvel"));
        QCOMPARE(editor.window->windowTitle(), QStringLiteral("Tarvel - ") + source);
    }

    void saveWritesTheFileInItsOwnFormat()
    {
        const QString source = orvexFileOfTwoMotors(freshDir("save"));
        QVERIFY(!source.isEmpty());
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(source));
        editor->workingEngine()->setComments(QStringLiteral("changed"));
        // The edit was made on the working engine, so it is stored before the changed flag is
        // read.
        editor->storeEngineEdits();
        QVERIFY(editor->isFileChanged());
        editor->FileSave();
        QVERIFY(!editor->isFileChanged());
        QCOMPARE(readMotors(source)->engines().at(0)->comments(), QStringLiteral("changed"));
        // The Orvex format holds the whole motor, so unlike a RASP file it gives no reason for a
        // warning, and a plain Save asks nothing.
        QVERIFY(prompts.calls().isEmpty());
    }

    // A maker and a designation of the file longer than a line, or with more marks on a letter than
    // a line shows, are shown cut in the motor table and the maker's box, saying so; a save after an
    // edit of another field writes them back as the file held them.
    void longNamesAreShownCutAndSavedWhole_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("code");
        // The maker is 7 + 5000 = 5007 characters long and the code 3 + 3000 = 3003; these are the
        // counts the note on the cut text must give.
        QTest::newRow("letters") << QStringLiteral("Lindel ") + QString(5000, QLatin1Char('K'))
                                 << QStringLiteral("E9-") + QString(3000, QLatin1Char('W'));
        // This maker counts 1 + 3000 + 8 = 3009 characters, nearly all of them accents on the
        // first letter. The code has only 42 characters, so its length alone gives no cause to cut
        // it; the 40 marks on one letter do.
        QTest::newRow("marks") << QLatin1Char('a') + QString(3000, QChar(0x0301)) + QStringLiteral(" Rockets")
                               << QLatin1Char('E') + QString(40, QChar(0x0308)) + QStringLiteral("9");
    }
    void longNamesAreShownCutAndSavedWhole()
    {
        QFETCH(QString, maker);
        QFETCH(QString, code);
        const QString folder = freshDir("longnames");
        CEngineDatabase motors;
        motors.setFileName(folder + "/start.eng");
        writeFile(motors.fileName(), raspMotors(2));
        motors.load(false);
        // The long names are set on the motor in memory and saved as Orvex, so the file the editor
        // opens holds them whole.
        motors.engines().at(0)->setManufacturer(maker);
        motors.engines().at(0)->setCode(code);
        motors.setFileName(folder + "/motors.oxe");
        QVERIFY(motors.save());
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(motors.fileName()));
        // Selecting the first row brings its motor into the panes, from which the maker's box is
        // read next.
        editor.window->m_EngineTable->selectRow(0);
        const QString makerShown = editor.window->engMfgCombo->currentText();
        const QTableWidgetItem *row = editor.window->m_EngineTable->item(0, 0);
        QVERIFY(row);
        // The number is the length of the whole text and not of the part shown, so the user can
        // tell how much is hidden.
        const QString note = QStringLiteral("(cut: the whole text holds %1 characters)");
        QVERIFY2(makerShown.endsWith(note.arg(maker.size())), qPrintable(makerShown.right(60)));
        QVERIFY2(row->text().endsWith(note.arg(code.size())), qPrintable(row->text().right(60)));
        QVERIFY2(row->toolTip().contains(note.arg(code.size())), qPrintable(row->toolTip()));
        // The fields show the cut names from their start.
        QCOMPARE(editor.window->engCodeEdit->cursorPosition(), 0);
        QVERIFY(editor.window->engMfgCombo->lineEdit());
        QCOMPARE(editor.window->engMfgCombo->lineEdit()->cursorPosition(), 0);
        // Pending layout and paint events are handled first, so the picture shows the window in
        // its final state.
        QCoreApplication::processEvents();
        QVERIFY(orvextest::saveScreenshot(editor.window->grab().toImage(),
                                          QStringLiteral("tarvel-long-names-%1.png").arg(QTest::currentDataTag())));
        // The comment is typed into the pane and not stored by hand, so FileSave() has to collect
        // the panes itself. That is the moment when a cut name shown in a field could overwrite
        // the whole one.
        editor.window->commentsEdit->setPlainText(QStringLiteral("changed"));
        editor->FileSave();
        QVERIFY(!editor->isFileChanged());
        // The database is kept in a variable because "saved" refers to a motor it owns.
        const std::unique_ptr<CEngineDatabase> read = readMotors(motors.fileName());
        const CEngine &saved = *read->engines().at(0);
        QCOMPARE(saved.comments(), QStringLiteral("changed"));
        // The lengths are compared first, since a wrong number is easy to read in a failure. The
        // texts go through QVERIFY, which does not print their thousands of characters.
        QCOMPARE(saved.manufacturer().size(), maker.size());
        QVERIFY(saved.manufacturer() == maker);
        QVERIFY(saved.code() == code);
        QVERIFY(prompts.calls().isEmpty());
    }

    // Under every language setting a number field takes only the form 29.5: a save with any other
    // text in a field is refused, naming the field, and the file stays as it was.
    void aFieldThatHoldsNoNumberRefusesTheSave_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("typed");
        // A value of -1 marks a text that must be refused; a positive value is the diameter the
        // saved file must give back.
        QTest::addColumn<double>("savedMm");
        // The C setting writes decimals with a point and the German one with a comma, so a field
        // that followed the language would treat these texts differently in the two.
        for (const char *language : {"C", "de_DE.UTF-8"}) {
            // Each of these can be read as a number somewhere: "1,250" is 1250 with a thousands
            // separator or 1.25 with a decimal comma. Because the meaning depends on the reader,
            // the field has to refuse instead of choosing one.
            for (const char *text : {"25,4", "1,250", "29,5", "1.250,5"})
                QTest::addRow("%s %s", text, language) << QByteArray(language) << QString::fromLatin1(text) << -1.0;
            QTest::addRow("9.5 %s", language) << QByteArray(language) << "9.5" << 9.5;
            QTest::addRow("12 %s", language) << QByteArray(language) << "12" << 12.0;
        }
    }
    void aFieldThatHoldsNoNumberRefusesTheSave()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, typed);
        QFETCH(double, savedMm);
        // The language is set before the editor is built, so its fields are created, filled and
        // read under it.
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, language.constData());
        const QString source = orvexFileOfTwoMotors(freshDir("typed"));
        QVERIFY(!source.isEmpty());
        const QByteArray before = readFile(source);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(source));
        QLineEdit *edit = editor.window->diameterEdit;
        // The old value is selected so that the first key replaces it; otherwise the typed text
        // would be added to it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // Typing alone does not end an edit, so the signal that normally follows Enter or leaving
        // the field is sent by hand.
        emit edit->editingFinished();
        editor->FileSave();
        // The text stays as typed, refused or not, so the user can correct it instead of finding
        // it changed.
        QCOMPARE(edit->text(), typed);
        // Rows with a good number end here: no prompt may have come up, and the file must hold the
        // value. What follows is for refused texts only.
        if (savedMm > 0) {
            QVERIFY(prompts.calls().isEmpty());
            QCOMPARE(readMotors(source)->engines().at(0)->diameterIn(), savedMm);
            return;
        }
        // For "25,4" the text starts with: Diameter: "25,4" is not a number. The message box puts
        // a line before it, while the field's tooltip carries it alone.
        const QString refusal = QStringLiteral("Diameter: \"%1\" is not a number (numbers are written as 1250.5, "
                                               "with a point and without thousands separators).").arg(typed);
        QCOMPARE(prompts.texts("message"), QStringList{"The file was not saved:\n" + refusal});
        // The bytes are compared, not the motors, so even a rewrite with equal content would be
        // noticed.
        QCOMPARE(readFile(source), before);
        QCOMPARE(edit->toolTip(), refusal);
    }

    // Started before the main program ever ran, the editor reads the motors installed with it, but no
    // command writes among them: Save, Save As over the file or beside it, and a split into their
    // folder are refused, and the installed files stay as they were.
    void theInstalledMotorsAreReadButNeverWritten_data()
    {
        QTest::addColumn<QString>("command");
        // "target" is the name given to Save As; it stays empty for the commands that take none.
        QTest::addColumn<QString>("target");
        QTest::newRow("Save") << "save" << "";
        QTest::newRow("Save As over the file") << "save as" << "Tallowmere.eng";
        QTest::newRow("Save As beside it") << "save as" << "Copy.oxe";
        QTest::newRow("Split into its folder") << "split" << "";
    }
    void theInstalledMotorsAreReadButNeverWritten()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        ScriptedPrompts prompts;
        Editor editor;
        // Locals are destroyed in reverse order, so the data folder made below is removed while
        // the install root is still held.
        const HeldInstallRoot held(editor->installRootPath());
        const QString shipped = editor->installRootPath() + QStringLiteral("data");
        // The folder must not be there yet. This stops the test before the removal below is set
        // up, so a folder that holds real motors is never deleted by it.
        QVERIFY(!QDir(shipped).exists());
        QVERIFY(QDir().mkpath(shipped));
        // The destructor removes the folder also when a check fails and returns early; a folder
        // left behind would make the next run stop at the check above.
        const struct Removal
        {
            QString folder;
            ~Removal() { QDir(folder).removeRecursively(); }
        } removal{shipped};
        const QByteArray bytes = raspMotors(2);
        const QString path = writeFile(shipped + "/Tallowmere.eng", bytes);
        QVERIFY(editor->openFile(path));
        editor->workingEngine()->setComments(QStringLiteral("changed"));
        editor->storeEngineEdits();
        // Each command takes its own way to the disk, so each has to make the check for the
        // installed folder.
        if (command == "save") {
            editor->FileSave();
        } else if (command == "save as") {
            prompts.answer(QStringList{shipped + "/" + target, target.endsWith(".oxe") ? kOrvexFilter : kRaspFilter});
            // The user agrees to any question about replacing, so a file left as it was is owed to
            // the refusal and not to a No.
            prompts.answer(int(QzanPromptService::Yes));
            editor->FileSaveAs();
        } else {
            editor->splitOutputPath = shipped;
            // The split dialog is modal and runs inside FileSplit(), so the driver that accepts it
            // has to be in place before the call.
            ModalDriver driver([](QDialog &dialog) { dialog.accept(); });
            editor->FileSplit();
        }
        QCOMPARE(readFile(path), bytes);
        // The listing shows that no copy, split part or temporary file was left beside the
        // installed file.
        QCOMPARE(QDir(shipped).entryList(QDir::Files), QStringList{"Tallowmere.eng"});
        const QStringList messages = prompts.texts("message");
        QVERIFY2(!messages.isEmpty(), qPrintable(prompts.titles().join(", ")));
        // The message names what could not be written: the open file for Save, the folder for a
        // split, and the chosen path for Save As. The last message is taken, as others may come
        // before it.
        QCOMPARE(messages.last(),
                 QStringLiteral("%1 lies among the motor files installed with Orvex, which stay as they are.\nSave "
                                "into a folder of your own (File > Save As).")
                     .arg(command == "save" ? path : command == "split" ? shipped : shipped + "/" + target));
        QCOMPARE(editor->database()->fileName(), path);
        // The edit is still marked as unsaved, so the user can save it into another folder as the
        // message advises.
        QVERIFY(editor->isFileChanged());
        // One picture is enough, because the messages of the commands differ only in the path.
        if (command == "save") {
            QMessageBox box(QMessageBox::Warning, prompts.titles().last(), messages.last());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            screenshot(&box, QStringLiteral("installed-motors-not-written"));
        }
    }

    // A motor file made read-only is not saved over, also where the system would let the editor write
    // it (as root), and the message says why.
    void aReadOnlyMotorFileIsNotSavedOver()
    {
        const QString source = orvexFileOfTwoMotors(freshDir("readonly"));
        QVERIFY(!source.isEmpty());
        // The permissions are taken away after the file was written and before the editor opens
        // it. Reading stays allowed, so opening succeeds and only the save meets the block.
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = readFile(source);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(source));
        editor->workingEngine()->setComments(QStringLiteral("changed"));
        editor->storeEngineEdits();
        editor->FileSave();
        QCOMPARE(readFile(source), before);
        QVERIFY(editor->isFileChanged());
        // The list is compared as a whole, so a second message would fail the test as well.
        QCOMPARE(prompts.texts("message"),
                 QStringList{QStringLiteral("Unable to write engine data file:\n%1\nError: Permission denied: the "
                                            "file is read-only")
                                 .arg(source)});
        // Both files come from orvexFileOfTwoMotors(), in the sorted order entryList() gives; a
        // temporary file from the attempted save would show up as a third. The extra parentheses
        // keep the comma of the list from splitting the macro's arguments.
        QCOMPARE(QDir(QFileInfo(source).path()).entryList(QDir::Files), (QStringList{"motors.oxe", "start.eng"}));
    }

    void savingAReadOnlyFormatIsRefused()
    {
        const QString folder = freshDir("edx");
        // One complete motor in the fixed columns, with a curve of two points that ends at thrust
        // 0, so the file opens and only the save can fail.
        const QByteArray bytes = edxLine(1, "Engine code", "TW-C6R") + edxLine(3, "Manufacturer", "Tallowmere")
                                 + edxLine(7, "Diameter", "0.708661") + edxLine(8, "Length", "2.75")
                                 + edxLine(9, "Mass units", "g") + edxLine(11, "Propellant", "10.8")
                                 + edxLine(12, "Initial mass", "24.1") + edxLine(20, "Data point", "0.15 12.5")
                                 + edxLine(20, "Data point", "1.85 0");
        const QString path = writeFile(folder + "/motors.edx", bytes);
        ScriptedPrompts prompts;
        // Collects the exit codes the editor asks for, which lets the last check see whether
        // safeExit() went through.
        RecordingPlatform platform;
        Editor editor;
        QVERIFY(editor->openFile(path));
        QCOMPARE(editor->database()->engineCount(), 1);
        editor->workingEngine()->setCode(QStringLiteral("TW-C6R-X"));
        editor->storeEngineEdits();
        editor->FileSave();
        QCOMPARE(readFile(path), bytes);
        QVERIFY(editor->isFileChanged());
        QCOMPARE(prompts.texts("message").size(), 1);
        // The message has to point to the way out: Save As, which can write the motors in another
        // format.
        QVERIFY(prompts.texts("message").first().contains(QStringLiteral("Save As")));

        // Saving from the exit question fails in the same way, so the program keeps running.
        prompts.answer(QzanPromptService::Yes);
        editor->safeExit();
        // An empty list means no exit was requested. Leaving after a failed save would throw the
        // edit away that the user had just asked to keep.
        QVERIFY(platform.exitCodes.isEmpty());
    }

    void failedOpenKeepsTheOpenFile()
    {
        const QString folder = freshDir("failedopen");
        const QString good = writeFile(folder + "/good.eng", raspMotors(2));
        // The text breaks off inside a tag, so the reader fails after it has already begun on the
        // file.
        const QString broken = writeFile(folder + "/broken.oxe", "<engine-database><engine");
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(good));
        QVERIFY(!editor->openFile(broken));
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Tarvel")});
        // Name, motors, title and table are all checked, because a file read straight into the
        // open database could leave some of them replaced and others not.
        QCOMPARE(editor->database()->fileName(), good);
        QCOMPARE(editor->database()->engineCount(), 2);
        QCOMPARE(editor.window->windowTitle(), QStringLiteral("Tarvel - ") + good);
        QCOMPARE(editor.window->m_EngineTable->rowCount(), 2);
    }

    void nothingOpenAfterAFirstFailedOpen()
    {
        ScriptedPrompts prompts;
        Editor editor;
        // The folder exists and the file does not, so there is no earlier file for the editor to
        // fall back on.
        QVERIFY(!editor->openFile(freshDir("none") + "/missing.eng"));
        QVERIFY(!editor->database());
        QCOMPARE(editor.window->windowTitle(), QStringLiteral("Tarvel - Untitled"));
        editor->FileSave();
        editor->FileSaveAs();
        // The single prompt is the error of the failed open. With no database, Save and Save As
        // return without asking or reporting anything.
        QCOMPARE(prompts.calls().size(), 1);
    }

    void appendAddsRowsAndKeepsTheSelection()
    {
        const QString folder = freshDir("append");
        const QString first = writeFile(folder + "/two.eng", raspMotors(2));
        // Another prefix tells the appended motors from those already there.
        const QString second = writeFile(folder + "/three.eng", raspMotors(3, QStringLiteral("AP")));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(first));
        QVERIFY(!editor->isFileChanged());
        prompts.answer(second);
        editor->FileAppend();
        QTableWidget *table = editor.window->m_EngineTable;
        // Two motors and three appended ones make five rows, so row 4 is the last and must be
        // AP-3, the third motor of the second file.
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->item(4, 0)->text(), QStringLiteral("AP-3"));
        QCOMPARE(editor->database()->engineCount(), 5);
        // The table was filled anew or extended, but the user's place must not move: the first row
        // and its motor TV-1 stay in the panes.
        QCOMPARE(table->currentRow(), 0);
        QCOMPARE(editor->workingEngine()->code(), QStringLiteral("TV-1"));
        // Appending changes the open file's content, though nothing was written yet, so the flag
        // has to ask for a save.
        QVERIFY(editor->isFileChanged());
        QCOMPARE(editor->lastOpenFolder(), folder);
    }

    // A file past the size limit is named with the limit and appends nothing.
    void appendingAFilePastTheSizeLimitIsRefused()
    {
        const QString folder = freshDir("appendhuge");
        const QString first = writeFile(folder + "/two.eng", raspMotors(2));
        const QString huge = writeOversizedFile(folder + "/huge.oxe");
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(first));
        prompts.answer(huge);
        editor->FileAppend();
        QCOMPARE(prompts.texts(QStringLiteral("message")), QStringList{oversizedRefusal(huge)});
        QCOMPARE(editor->database()->engineCount(), 2);
        QCOMPARE(editor.window->m_EngineTable->rowCount(), 2);
        // A refused append changes nothing, so it must not make the editor ask about saving later.
        QVERIFY(!editor->isFileChanged());
    }

    // A motor with a number out of its bounds is refused on opening, naming the line and the value;
    // the file open before stays.
    // A file the editor does not read is named in the refusal, before the reader's reason; the open
    // file stays.
    void anUnreadFileIsNamed_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The maker is given through an entity declared in the file itself. The file is refused
        // for it, and the reason must quote the entity's name.
        const QByteArray entities = "<!DOCTYPE engine-database [<!ENTITY maker \"OX\">]>\n"
                                    "<engine-database><engine-list><engine code=\"OX-D6\" mfg=\"&maker;\"/>"
                                    "</engine-list></engine-database>\n";
        // The header and the first point are good, and the third line is no pair of numbers, so
        // the refusal has to quote that line.
        const QByteArray broken = "OX-D6 24 70 3 0.0125 0.0435 OX\n0.1 8\nnot a point\n";
        // Both files are tried with both actions, which gives four rows, since opening and
        // appending must name the file alike.
        for (const bool append : {false, true}) {
            const char *action = append ? "append" : "open";
            QTest::addRow("%s, entities", action) << append << "entities.oxe" << entities << "\"maker\"";
            QTest::addRow("%s, broken RASP", action) << append << "broken.eng" << broken << "not a point";
        }
    }
    void anUnreadFileIsNamed()
    {
        QFETCH(bool, append);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString folder = freshDir("unread");
        const QString first = writeFile(folder + "/two.eng", raspMotors(2));
        const QString path = writeFile(folder + QLatin1Char('/') + name, content);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(first));
        // The functions behind the commands are called directly with the path, so no dialog answer
        // is needed, and both report failure by returning false.
        QVERIFY(!(append ? editor->appendFile(path) : editor->openFile(path)));
        const QStringList messages = prompts.texts(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        // The path stands on a line of its own before the reason, so the user knows which file is
        // meant even when the reason gives only a line.
        QVERIFY2(messages.first().startsWith(path + ":\n"), qPrintable(messages.first()));
        QVERIFY2(messages.first().contains(reason), qPrintable(messages.first()));
        QCOMPARE(editor->database()->fileName(), first);
        QCOMPARE(editor->database()->engineCount(), 2);
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvel"), messages.first());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The row name becomes part of a file name: "open, broken RASP" turns into
        // "open-broken-RASP". The comma with its blank is replaced first; the other way round the
        // comma would stay.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-');
        QVERIFY(screenshot(&box, QStringLiteral("UnreadFile-") + tag));
    }

    void aMotorOutOfItsBoundsIsRefusedOnOpening_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("named");
        // "inf" is a word number parsers accept, so it must be caught by the bounds and not by the
        // parsing. It stands in the fourth line, counting the header as the first.
        QTest::newRow("RASP") << "inf.eng" << QByteArray("OX-D6 24 70 3 0.0125 0.0435 OX\n0.1 8\n0.5 6\ninf 0\n")
                              << "Line 4 \"inf 0\"";
        // The line is quoted with its leading blank, just as it stands in the fixed columns.
        QTest::newRow("read-only format")
            << "nan.edx"
            << QByteArray(" 1  Engine code    OX-D6\r\n 7  Diameter       nan\r\n20  Data point     0.5 6\r\n")
            << "Line 2 \" 7  Diameter       nan\"";
        QTest::newRow("XML") << "thrust.oxe"
                             << QByteArray("<engine-database><engine-list>\n<engine code=\"OX-D6\" mfg=\"OX\"><data>\n"
                                           "<eng-data t=\"0.5\" f=\"-6\"/>\n<eng-data t=\"1\" f=\"0\"/>\n</data></engine>"
                                           "</engine-list></engine-database>\n")
                             << "Line 3 of the file.";
    }
    void aMotorOutOfItsBoundsIsRefusedOnOpening()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, named);
        const QString folder = freshDir("bounds");
        const QString first = writeFile(folder + "/two.eng", raspMotors(2));
        const QString path = writeFile(folder + QLatin1Char('/') + name, content);
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(first));
        QVERIFY(!editor->openFile(path));
        const QStringList messages = prompts.texts(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        // The motor's designation must be named as well, because a file can hold many motors and a
        // line number alone is hard to match to one.
        QVERIFY2(messages.first().contains(named) && messages.first().contains("OX-D6"), qPrintable(messages.first()));
        QCOMPARE(editor->database()->fileName(), first);
        QCOMPARE(editor->database()->engineCount(), 2);
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvel"), messages.first());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(screenshot(&box, QStringLiteral("MotorOutOfBounds-") + QTest::currentDataTag()));
    }

    // A named pipe chosen to open or append is named as no plain file, without being opened: the
    // editor does not wait for a program to write into it, and the open file stays.
    void aPipeIsRefusedWithoutBeingOpened_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("name");
        // The rows cover both commands and several extensions, one in capitals, because the check
        // has to come before a reader is chosen by extension.
        QTest::newRow("open, RASP") << false << "pipe.eng";
        QTest::newRow("open, XML") << false << "pipe.oxe";
        QTest::newRow("append, read-only format") << true << "pipe.edx";
        QTest::newRow("append, XML") << true << "pipe.OXE";
    }
    void aPipeIsRefusedWithoutBeingOpened()
    {
        QFETCH(bool, append);
        QFETCH(QString, name);
        const QString folder = freshDir("pipe");
        const QString first = writeFile(folder + "/two.eng", raspMotors(2));
        const QString path = folder + QLatin1Char('/') + name;
        // Opening a named pipe for reading normally waits until some program opens it for writing.
        // An editor that tried would hang here, so the pipe also keeps watch on whether it was
        // opened.
        orvextest::WatchedPipe pipe(path);
        QVERIFY(pipe.isReady());
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(first));
        // The path is answered to the file dialog, so the test goes through the whole command as a
        // user would.
        prompts.answer(path);
        if (append)
            editor->FileAppend();
        else
            editor->FileOpen();
        // This is checked apart from the message, since an editor could open the pipe, give up and
        // still show the right text.
        QVERIFY(!pipe.wasOpened());
        QCOMPARE(prompts.texts(QStringLiteral("message")),
                 QStringList{QStringLiteral("Unable to read engine data file:\n%1\nError: It is not a plain file.")
                                 .arg(path)});
        QCOMPARE(editor->database()->fileName(), first);
        QCOMPARE(editor.window->m_EngineTable->rowCount(), 2);
        QVERIFY(!editor->isFileChanged());
    }

    void appendingToAFileWithoutMotorsKeepsTheAppendedMotors()
    {
        const QString folder = freshDir("appendempty");
        const QString empty = folder + "/empty.oxe";
        {
            // An empty database is saved to get a valid file without motors. The braces end its
            // life before the editor opens the file.
            CEngineDatabase none(empty);
            QVERIFY(none.save());
        }
        const QString more = writeFile(folder + "/two.eng", raspMotors(2));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(empty));
        QCOMPARE(editor->database()->engineCount(), 0);
        QVERIFY(editor->appendFile(more));
        editor->FileSave();
        // The file must hold just the appended motors in their order, with no blank motor put in
        // front for the empty start.
        QVERIFY(sameMotors(*readMotors(empty), *readMotors(more)));
    }

    void openWithChangesAsksAndCancelKeepsTheFile()
    {
        const QString folder = freshDir("openask");
        const QString first = writeFile(folder + "/first.eng", raspMotors(2));
        const QString other = freshDir("openask-other");
        const QString second = writeFile(other + "/second.eng", raspMotors(1));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(first));
        // The edit is not stored by hand, so FileOpen() itself has to notice that the working
        // engine differs.
        editor->workingEngine()->setCode(QStringLiteral("EDITED"));
        // FileOpen() asks for the file first and about the changes afterwards, so the path is
        // queued before the Cancel.
        prompts.answer(second);
        prompts.answer(QzanPromptService::Cancel);
        editor->FileOpen();
        QCOMPARE(prompts.texts("question"),
                 QStringList{QStringLiteral("You have made changes to the file %1. Do you want to save your "
                                            "changes?")
                                 .arg(first)});
        QCOMPARE(editor->database()->fileName(), first);
        // The folder of the chosen file is remembered even though the open was cancelled after it.
        QCOMPARE(editor->lastOpenFolder(), other);
        QVERIFY(editor->isFileChanged());
    }

    void newAsksBeforeEmptyingAChangedFile()
    {
        const QString path = writeFile(freshDir("new") + "/motors.eng", raspMotors(2));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        editor->workingEngine()->setCode(QStringLiteral("EDITED"));
        // No means going on without saving, so the edit is dropped and the file is closed; Cancel
        // would have kept both.
        prompts.answer(QzanPromptService::No);
        editor->FileNew();
        QCOMPARE(prompts.titles(), QStringList{QStringLiteral("Save changes? - Tarvel")});
        QCOMPARE(editor->database()->engineCount(), 0);
        // The new database exists but has no name, which is why the title says "Untitled" and a
        // later save cannot fall on the old file.
        QVERIFY(editor->database()->isFileNameEmpty());
        QCOMPARE(editor.window->m_EngineTable->rowCount(), 0);
        QCOMPARE(editor.window->windowTitle(), QStringLiteral("Tarvel - Untitled"));
        // With no row left there is nothing to delete, so the button has to be off.
        QVERIFY(!editor.window->m_DeleteEngineButton->isEnabled());
    }

    // The warning counts the motors a RASP file cannot hold and lists what of them it loses. A long curve
    // is no loss: 1,000 points save and read back.
    void raspWarningCountsTheMotorsItCannotHold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("changedMotors");
        // An empty "lost" means that no warning may appear and the file must read back equal.
        QTest::addColumn<QString>("lost");
        QTest::newRow("plain motors") << "" << 0 << "";
        QTest::newRow("own mass curve") << "mass" << 1 << "Custom mass burn curves.";
        QTest::newRow("own CG curve") << "cg" << 1 << "Custom CG curves.";
        QTest::newRow("1,000 points") << "points" << 1 << "";
        QTest::newRow("throat diameter") << "throat" << 1
                                         << "Nozzle throat diameter or nozzle exit diameter specified.";
        QTest::newRow("exit diameter") << "exit" << 1 << "Nozzle throat diameter or nozzle exit diameter specified.";
        QTest::newRow("a type") << "type" << 1 << "Engine type other than \"Unspecified\"";
        // The same change on all three motors, because the warning then says "All of the engines"
        // instead of giving a count.
        QTest::newRow("every motor") << "type" << 3 << "Engine type other than \"Unspecified\"";
        QTest::newRow("a maker holding _") << "maker_" << 1
                                           << "Manufacturer names holding \"_\" or a tab (read back as a blank).";
        QTest::newRow("no maker") << "no maker" << 1 << "An empty manufacturer name (written as \"MFG?\").";
        QTest::newRow("comment lines with blanks at an end")
            << "comments" << 1 << "Blanks at the ends of comment lines and empty lines before the first.";
        QTest::newRow("no delays") << "nodelays" << 1 << "No ejection delays (written as the delay 0).";
    }

    void raspWarningCountsTheMotorsItCannotHold()
    {
        QFETCH(QString, change);
        QFETCH(int, changedMotors);
        QFETCH(QString, lost);
        const QString path = writeFile(freshDir("raspwarning") + "/motors.eng", raspMotors(3));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        for (int i = 0; i < changedMotors; ++i) {
            // The first motor is the one in the panes.
            CEngine &motor = i == 0 ? *editor->workingEngine() : *editor->database()->engines().at(i);
            if (change == "mass")
                motor.setAutoCalcMass(false);
            else if (change == "cg")
                motor.setAutoCalcCG(false);
            else if (change == "throat")
                motor.setThroatDiameter(3);
            else if (change == "exit")
                motor.setExitDiameter(9);
            else if (change == "type")
                motor.setTypeValue(2);
            else if (change == "maker_")
                motor.setManufacturer(QStringLiteral("Acme_Rockets"));
            else if (change == "no maker")
                motor.setManufacturer(QString());
            else if (change == "nodelays")
                motor.setDelays({});
            else if (change == "comments")
                motor.setComments(QStringLiteral("  indented\nline with a blank at its end "));
            else if (change == "points") {
                // The burn time is read before the points are cleared, since afterwards there is
                // no last point to ask.
                const double last = motor.points().last()->time();
                motor.clearPoints();
                // The times run evenly from 0 for p = 0 to the old end for p = 999. Thrust is 0 at
                // both ends and runs from 1 to 7 between them: p = 6 gives 7 and p = 7 gives 1
                // again, so neighbouring points differ and a dropped one would show.
                for (int p = 0; p < 1000; ++p)
                    motor.appendPoint(last * p / 999.0, p == 0 || p == 999 ? 0.0 : 1.0 + p % 7);
                motor.recompute();
            }
        }
        // The values were set on the motors and not typed, so the panes are brought up to date
        // before FileSave() runs.
        editor->refreshPanes();
        // A copy from before the save, so the file is compared with what went in and not with what
        // the editor holds afterwards.
        const CEngine saved(*editor->workingEngine());
        editor->FileSave();
        const QStringList messages = prompts.texts("message");
        if (lost.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
            const std::unique_ptr<CEngineDatabase> copy = readMotors(path);
            // The sizes are compared first, which keeps the loop below from asking for a point the
            // file does not have.
            QCOMPARE(copy->engines().at(0)->points().size(), saved.points().size());
            for (int i = 0; i < saved.points().size(); ++i)
                QVERIFY(copy->engines().at(0)->pointAt(i)->equals(*saved.pointAt(i)));
            return;
        }
        QCOMPARE(messages.size(), 1);
        const QString expectedStart =
            changedMotors == 3 ? QStringLiteral("<p>All of the engines in this file contain data")
                               : QStringLiteral("<p>%1 out of 3 engines in this file contain data").arg(changedMotors);
        QVERIFY2(messages.first().startsWith(expectedStart), qPrintable(messages.first()));
        // The list is matched with its opening and closing tags, so the expected loss must be the
        // only one named.
        QVERIFY2(messages.first().contains("<ul><li>" + lost + "</li></ul>"), qPrintable(messages.first()));
        QVERIFY(messages.first().endsWith(QStringLiteral("in the Orvex (.oxe) format.</p>")));
        // Pictures are taken of three cases only: the text for all motors, and two losses with
        // longer explanations.
        if (changedMotors == 3 || change == "maker_" || change == "nodelays") {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvel"), messages.first());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY(screenshot(&box, QStringLiteral("RaspWarning-") + change));
        }
    }

    void dropOpensTheFirstLocalFile()
    {
        const QString folder = freshDir("drop");
        const QString first = writeFile(folder + "/first.eng", raspMotors(1, QStringLiteral("DR")));
        const QString second = writeFile(folder + "/second.eng", raspMotors(2));
        const QString third = writeFile(folder + "/third.eng", raspMotors(3));
        ScriptedPrompts prompts;
        Editor editor;
        // The web address stands first and must be passed over rather than end the search. The
        // three files hold one, two and three motors, so the count also tells which of them was
        // opened.
        drop(editor.window.get(), {QUrl(QStringLiteral("https://example.invalid/motors.eng")),
                                   QUrl::fromLocalFile(first), QUrl::fromLocalFile(second),
                                   QUrl::fromLocalFile(third)});
        QVERIFY(editor->database());
        QCOMPARE(editor->database()->fileName(), first);
        QCOMPARE(editor->database()->engineCount(), 1);
    }

    void dropLooksAtTheFirst32AddressesOnly()
    {
        const QString local = writeFile(freshDir("drop33") + "/motors.eng", raspMotors(1));
        QList<QUrl> urls;
        // These 32 web addresses use up the limit, so the local file added after them is the 33rd
        // and must not be found. With 31 of them it would be the last one looked at.
        for (int i = 0; i < 32; ++i)
            urls.append(QUrl(QStringLiteral("https://example.invalid/%1.eng").arg(i)));
        urls.append(QUrl::fromLocalFile(local));
        ScriptedPrompts prompts;
        Editor editor;
        drop(editor.window.get(), urls);
        QVERIFY(!editor->database());
    }

    void dragWithoutAddressesIsRefused()
    {
        Editor editor;
        QMimeData text;
        // The text reads like a file name but comes as plain text, not as an address, so the
        // window must not take it.
        text.setText(QStringLiteral("motors.eng"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.window.get(), &enter);
        QVERIFY(!enter.isAccepted());
        QMimeData files;
        // The file need not exist: entering the window decides only on the kind of addresses, and
        // the file matters at the drop.
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/motors.eng"))});
        QDragEnterEvent enterFiles(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.window.get(), &enterFiles);
        QVERIFY(enterFiles.isAccepted());
        // The accepted drag is ended by leaving the window, so the window is not destroyed in the
        // middle of one.
        QDragLeaveEvent leave;
        QApplication::sendEvent(editor.window.get(), &leave);
    }

private:
    // Drags the addresses over the window and drops them there.
    static void drop(QWidget *window, const QList<QUrl> &urls)
    {
        // The events keep only a pointer to the data, so it has to live until both have been
        // handled.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        // A drop follows only an accepted drag, as in real use. A failure here returns from this
        // helper alone: the test is marked as failed, but its remaining lines still run.
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
};

// The moc file included below holds the meta-object code that Q_OBJECT needs. It is included here
// because the class is defined in a source file, and Qt Test finds the test slots through it.
ORVEX_TEST(TestTarvelFiles)
#include "tst_TarvelFiles.moc"
