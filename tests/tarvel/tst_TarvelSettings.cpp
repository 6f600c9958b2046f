/*
 * Takes the editor's settings through a real file on disk: a test stores values at settingsPath()
 * or leaves the file out, builds an Editor and compares what it reports. The tests share that one
 * path, so the file is cleared before each of them and stored values are written before the Editor
 * that reads them is built. Round trips use two editors, the first in an inner scope that ends
 * before the second starts, so a value can reach the second only by way of the file. Tests that
 * pass false to Editor call loadSettings() themselves and check its result; those that pass true
 * read the values without that call.
 */
#include "common/ScriptedPrompts.h"
#include "TarvelTestSupport.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/widgets/GraphPaperStyle.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "tarvel/EngineDisplayUnits.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace tarveltest;

// The settings file "TarvelSettings.dat" and the unit records kept in it.
class TestTarvelSettings : public QObject
{
    Q_OBJECT

    static void writeSettings(const std::function<void(QzanConfigFile &)> &fill)
    {
        // The caller's function fills the settings in memory; they reach the disk in the save()
        // below. An Editor built before this call would not have seen them at its start.
        QzanConfigFile settings(settingsPath(), QStringLiteral("TarvelSettings"));
        fill(settings);
        // The folder of the settings file may not exist yet on a fresh home. mkpath() makes the
        // missing parents and also succeeds when the folder is already there.
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        QVERIFY(settings.save());
    }

private slots:
    // Qt Test runs this before each test function and before each data row, so no row sees the
    // settings of the one before. The result is ignored because the file is often absent.
    void init() { QFile::remove(settingsPath()); }

    void aMissingFileLeavesTheDefaults()
    {
        Editor editor(false);
        QVERIFY(!editor->loadSettings());
        // Units are held as an index into the list of their own quantity, so equal numbers do not
        // mean equal units: in the tests below 3 is the kilogram in the mass list, while 6 is the
        // centimetre for the centre of gravity.
        QCOMPARE(editor->thrustGraphUnit(), 0);
        QCOMPARE(editor->massCurveUnit(), 2);
        QCOMPARE(editor->cgCurveUnit(), 1);
        QVERIFY(editor->lastOpenFolder().isEmpty());
        QVERIFY(editor->warnRaspFormat());
        QCOMPARE(editor->splitDelimiter1, QStringLiteral("_"));
        QCOMPARE(editor->splitFileType, 1);
        QCOMPARE(editor->displayUnits().unit(EngineDisplayUnits::Diameter), 1);
        QCOMPARE(editor->displayUnits().unit(EngineDisplayUnits::InitMass), 2);
        QCOMPARE(editor->pointUnits().unit(DataPointDisplayUnits::Cg), 1);
        QPoint position;
        QSize size;
        // A default QSize is -1 by -1, which isValid() refuses. An invalid size is therefore how
        // the caller learns that no window geometry was stored.
        editor->mainWindowGeometry(position, size);
        QVERIFY(!size.isValid());
    }

    // A settings file the editor could not read is kept, whole, before its exit writes the settings.
    void aDamagedFileIsKeptBeforeTheSettingsAreWritten()
    {
        // The text breaks off with three elements still open, so it cannot be parsed as XML,
        // although the 12 in it looks like a usable value.
        const QByteArray damaged = "<TarvelSettings><MainFrame><TopPanelSize>12";
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        // A copy left by an earlier run would let the comparison below succeed without this run
        // having kept anything.
        QFile::remove(settingsPath() + ".bak");
        QVERIFY(writeFile(settingsPath(), damaged) == settingsPath());
        {
            // The order matters: the load fails first, then the save writes to the same path. The
            // damaged bytes have to be copied aside before that write, or they are lost.
            Editor editor(false);
            QVERIFY(!editor->loadSettings());
            QVERIFY(editor->saveSettings());
        }
        QCOMPARE(readFile(settingsPath() + ".bak"), damaged);
        // The new file must parse again, which shows that the save replaced the damaged text and
        // did not just leave it in place.
        QzanConfigFile written(settingsPath(), QStringLiteral("TarvelSettings"));
        QVERIFY(written.load());
        QFile::remove(settingsPath() + ".bak");
    }

    // The values set here differ from the defaults where a test above names them, such as 0 for
    // the diameter unit against 1 and "-" for the first delimiter against "_". A setting that was
    // not stored would come back as its default and fail.
    void settingsRoundTrip()
    {
        QList<int> panels;
        QRect frame;
        {
            ScriptedPrompts prompts;
            Editor editor(true);
            editor->displayUnits().unit(EngineDisplayUnits::Diameter) = 0;
            editor->displayUnits().unit(EngineDisplayUnits::PropMass) = 3;
            editor->displayUnits().unit(EngineDisplayUnits::TotalImpulse) = 1;
            editor->pointUnits().unit(DataPointDisplayUnits::Cg) = 6;
            // The space and the Greek letter check that the path survives the encoding of the
            // file.
            editor->splitOutputPath = QStringLiteral("/tmp/split ω");
            editor->splitPrefix = QStringLiteral("X");
            editor->splitDelimiter1 = QStringLiteral("-");
            editor->splitIncludeManufacturer = false;
            // A delimiter may be blank. Its key is still expected in the file below, and it has to
            // come back blank and not as a default.
            editor->splitDelimiter2 = QString();
            editor->splitFileType = 0;
            editor.window->move(20, 30);
            editor.window->resize(760, 520);
            // The geometry is read back from the window because the window system may not grant
            // the numbers asked for. pos() includes the window frame while size() leaves it out,
            // and the stored text is expected in just these terms.
            frame = QRect(editor.window->pos(), editor.window->size());
            editor.window->horzSplitter->setSizes({100, 300});
            // The splitter shares its real width out in the ratio asked and respects minimum
            // sizes, so 100 and 300 are seldom what it ends up with. The sizes it reports are the
            // ones to compare.
            panels = editor.window->horzSplitter->sizes();
            QVERIFY(editor->saveSettings());
        }
        const QByteArray text = readFile(settingsPath());
        // A key renamed in both the save and the load would still pass a round trip but lose the
        // values in files users already have. The names are therefore looked for in the text
        // itself.
        for (const char *key : {"MainFrame", "TopPanelSize", "BotPanelSize", "ThrustDataDialog", "Diameter_Units",
                                "EmptyMass_Units", "Thrust_Units", "CG_Units", "GraphPaperThrustUnits",
                                "GraphPaperMassUnits", "GraphPaperCGUnits", "WarnRASPFormat", "Path", "Prefix",
                                "Delimiter1", "IncludeMfg", "Delimiter2", "FileType"})
            QVERIFY2(text.contains(QByteArray("<") + key + ">"), key);
        // No motor file was opened in this editor, so there is no folder to remember and the key
        // is left out.
        QVERIFY(!text.contains("LastFileOpenPath"));
        QVERIFY(text.contains("<IncludeMfg>0</IncludeMfg>"));
        // Units are stored by name and not by index: the 6 set above is written as "cm".
        QVERIFY(text.contains("<CG_Units>cm</CG_Units>"));
        // The order is x, y, width, height. A window at 20,30 of 760 by 520 gives "20,30,760,520".
        QVERIFY(text.contains(QStringLiteral("<MainFrame>%1,%2,%3,%4</MainFrame>")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .toUtf8()));

        Editor editor(true);
        QCOMPARE(editor->displayUnits().unit(EngineDisplayUnits::Diameter), 0);
        QCOMPARE(editor->displayUnits().unit(EngineDisplayUnits::PropMass), 3);
        QCOMPARE(editor->displayUnits().unit(EngineDisplayUnits::TotalImpulse), 1);
        QCOMPARE(editor->pointUnits().unit(DataPointDisplayUnits::Cg), 6);
        QCOMPARE(editor->splitOutputPath, QStringLiteral("/tmp/split ω"));
        QCOMPARE(editor->splitPrefix, QStringLiteral("X"));
        QCOMPARE(editor->splitDelimiter1, QStringLiteral("-"));
        QCOMPARE(editor->splitIncludeManufacturer, false);
        QCOMPARE(editor->splitDelimiter2, QString());
        QCOMPARE(editor->splitFileType, 0);
        QPoint position;
        QSize size;
        editor->mainWindowGeometry(position, size);
        // Read back fitted to the desktop.
        QVERIFY(size.width() > 0 && size.height() > 0);
        QCOMPARE(editor->topPanelSize(), panels.first());
        QCOMPARE(editor->bottomPanelSize(), panels.last());
    }

    void foldersAreRememberedAfterOpenAndSaveAs()
    {
        const QString folder = freshDir("folders");
        const QString path = writeFile(folder + "/motors.eng", raspMotors(1));
        {
            ScriptedPrompts prompts;
            Editor editor(true);
            // Answers are queued before the call that asks, since the dialog is answered while
            // FileOpen() runs. The save dialog takes a pair, the file name and the chosen filter.
            prompts.answer(path);
            editor->FileOpen();
            prompts.answer(QStringList{folder + "/copy", QStringLiteral("Orvex (*.oxe)")});
            editor->FileSaveAs();
            QVERIFY(editor->saveSettings());
        }
        Editor editor(true);
        QCOMPARE(editor->lastOpenFolder(), folder);
        QCOMPARE(editor->lastSaveAsFolder(), folder);
    }

    void graphUnitsAreReadByName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("unit");
        QTest::newRow("cm") << "cm" << 6;
        QTest::newRow("Centimeters") << "Centimeters" << 6;
        QTest::newRow("In.") << "In." << 0;
        // Names are matched with their case, so "CM" is not "cm". A name that matches nothing
        // gives 1, the default unit, just as "parsec" does.
        QTest::newRow("CM names nothing") << "CM" << 1;
        QTest::newRow("no length") << "parsec" << 1;
    }

    void graphUnitsAreReadByName()
    {
        QFETCH(QString, stored);
        QFETCH(int, unit);
        // The graph's unit and the data point's unit are separate records in separate sections.
        // The same name goes into both, and both must read it alike.
        writeSettings([&](QzanConfigFile &s) {
            s.setString(QStringLiteral("AdvancedData"), QStringLiteral("GraphPaperCGUnits"), stored);
            s.setString(QStringLiteral("CEngineDataPoint"), QStringLiteral("CG_Units"), stored);
        });
        Editor editor(false);
        QVERIFY(editor->loadSettings());
        QCOMPARE(editor->cgCurveUnit(), unit);
        QCOMPARE(editor->pointUnits().unit(DataPointDisplayUnits::Cg), unit);
    }

    void missingPathKeysStartInTheDataFolder()
    {
        // One unrelated key is enough for the file to exist and load. The path keys are then
        // missing from a file that was read, which gives the data folder, whereas with no file at
        // all the last folder stays empty.
        writeSettings([](QzanConfigFile &s) { s.setInt(QStringLiteral("MainFrame"), QStringLiteral("TopPanelSize"), 5); });
        ScriptedPrompts prompts;
        Editor editor(true);
        const QString data = editor->userDataPath() + QStringLiteral("Data");
        QCOMPARE(editor->lastOpenFolder(), data);
        QCOMPARE(editor->splitOutputPath, data);
        editor->FileOpen();
        QCOMPARE(prompts.calls().first().text, data);
    }

    // A first Open or Append starts where the motor files are: in the user's data folder once the
    // main program has made it, on a fresh home in the installation's shipped motors.
    void aFirstOpenStartsWhereTheMotorsAre_data()
    {
        QTest::addColumn<bool>("userFolder");
        QTest::addColumn<bool>("append");
        QTest::newRow("fresh home") << false << false;
        QTest::newRow("fresh home, append") << false << true;
        QTest::newRow("data folder made") << true << false;
    }
    void aFirstOpenStartsWhereTheMotorsAre()
    {
        QFETCH(bool, userFolder);
        QFETCH(bool, append);
        ScriptedPrompts prompts;
        Editor editor(true);
        const HeldInstallRoot held(editor->installRootPath());
        const QString shipped = editor->installRootPath() + QStringLiteral("data");
        const QString user = editor->userDataPath() + QStringLiteral("Data");
        // Both folders are removed with all their contents further down, so they must not exist
        // beforehand. A folder already there would also decide the result before the row has set
        // anything up.
        QVERIFY(!QDir(shipped).exists() && !QDir(user).exists());
        QVERIFY(QDir().mkpath(shipped));
        // The shipped folder exists in each row. With the user's folder made as well, the row
        // shows which of the two wins.
        if (userFolder)
            QVERIFY(QDir().mkpath(user));
        if (append) {
            editor->FileNew();
            editor->FileAppend();
        } else {
            editor->FileOpen();
        }
        // The folders go before the comparisons, because a failed QCOMPARE returns from the test
        // at once and would leave them for the next row.
        QDir(shipped).removeRecursively();
        QDir(user).removeRecursively();
        QCOMPARE(prompts.calls().size(), 1);
        QCOMPARE(prompts.calls().first().title, append ? QStringLiteral("Choose an engine file to append")
                                                       : QStringLiteral("Choose an engine file to open"));
        QCOMPARE(prompts.calls().first().text, userFolder ? user : shipped);
    }

    // On a fresh home the Open dialog lists the shipped motors; one opened shows its comments, which
    // say the motor is invented.
    void aFreshHomeOpensAShippedMotor()
    {
        Editor editor(true);
        const HeldInstallRoot held(editor->installRootPath());
        const QString shipped = editor->installRootPath() + QStringLiteral("data");
        const QString file = shipped + QStringLiteral("/Tallowmere.oxe");
        QVERIFY(QDir().mkpath(shipped));
        QVERIFY(QFile::copy(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/Tallowmere.oxe"), file));
        QString folder;
        bool listed = false;
        // The handler has to be in place before FileOpen(), which does not return while its dialog
        // is open. It notes what it saw in the two variables above, and the checks follow once the
        // dialog is gone.
        ModalDriver driver([&](QDialog &dialog) {
            // Another dialog, or the dialog in another folder, is closed: the checks below fail.
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            folder = files ? files->directory().absolutePath() : QString();
            if (folder != shipped) {
                dialog.reject();
                return;
            }
            auto *model = files->findChild<QFileSystemModel *>();
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            // The model reads a folder on a thread of its own, so the rows may be there already or
            // arrive with directoryLoaded. wait() runs only when there are none yet, and gives
            // false if the signal does not come in time.
            listed = model->rowCount(model->index(shipped)) > 0 || loaded.wait();
            screenshot(files, QStringLiteral("open-dialog-fresh-home"));
            // Typed as a user would: selectFile() leaves the name out once the name field has focus.
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QFileInfo(file).fileName());
            dialog.accept();
        });
        // The program's own file dialog, not a scripted answer.
        QzanDialogPrompts dialogs;
        // install() hands back the service it replaces. That one is put back right after the call,
        // since the new one is a local object and the installed pointer must not outlive it.
        QzanPromptService *previous = QzanPromptService::install(&dialogs);
        editor->FileOpen();
        QzanPromptService::install(previous);
        screenshot(editor.window.get(), QStringLiteral("shipped-motor-opened"));
        const QString comments = editor.window->commentsEdit->toPlainText();
        QDir(shipped).removeRecursively();
        QCOMPARE(folder, shipped);
        QVERIFY(listed);
        QVERIFY2(comments.contains(QStringLiteral("invented motor")), qPrintable(comments));
    }

    void theGraphStyleIsReadFromItsSection()
    {
        writeSettings([](QzanConfigFile &s) {
            // A colour is stored as red, green and blue in decimal, joined by hyphens.
            s.setString(QStringLiteral("GraphPaperStyle"), QStringLiteral("rgbGrid"), QStringLiteral("10-20-30"));
        });
        Editor editor(true);
        QCOMPARE(editor->graphStyle()->gridColor, QColor(10, 20, 30));
    }

    void unitRecordsReadNamesOfTheirQuantity_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("unit");
        QTest::newRow("long mass name") << "InitMass_Units" << "Kilograms" << int(EngineDisplayUnits::InitMass) << 3;
        QTest::newRow("short force name") << "TotalImpulse_Units" << "Lbf." << int(EngineDisplayUnits::TotalImpulse)
                                          << 1;
        // "kg" is a known name, but of a mass. Read for a length it counts as no name at all, and
        // the diameter keeps its default of 1.
        QTest::newRow("a mass name for a length") << "Diameter_Units" << "kg" << int(EngineDisplayUnits::Diameter)
                                                  << 1;
        QTest::newRow("empty mass") << "EmptyMass_Units" << "Oz." << int(EngineDisplayUnits::EmptyMass) << 0;
    }

    void unitRecordsReadNamesOfTheirQuantity()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, entry);
        QFETCH(int, unit);
        QzanConfigFile settings(QString(), QStringLiteral("TarvelSettings"));
        settings.setString(QStringLiteral("CEngine"), key, stored);
        EngineDisplayUnits units;
        QVERIFY(units.load(settings));
        QCOMPARE(units.unit(entry), unit);
        QzanConfigFile written(QString(), QStringLiteral("TarvelSettings"));
        QVERIFY(units.save(written));
        // One key was loaded, yet the save writes a key for each unit, so the ones left at their
        // defaults are stored too.
        QCOMPARE(written.keys(QStringLiteral("CEngine")).size(), EngineDisplayUnits::kCount);
        EngineDisplayUnits again;
        again.load(written);
        // Each index is compared, which catches a unit whose written name cannot be read back: it
        // would return as its default.
        for (int i = 0; i < EngineDisplayUnits::kCount; ++i)
            QCOMPARE(again.unit(i), units.unit(i));
    }
};

ORVEX_TEST(TestTarvelSettings)
#include "tst_TarvelSettings.moc"
