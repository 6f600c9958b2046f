#include "ControllerFixture.h"
#include "common/ModalDriver.h"
#include "common/WriteFailure.h"

#include "dbtools/CEngineDatabaseSelectorDlg.h"
#include "motors/CEngineDatabase.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kMotorText = "; invented test motor\n"
                              "OX-R 18 70 5 0.0100 0.0200 Orvex_Test\n"
                              "0.10 6.0\n0.50 5.0\n0.90 0.0\n";

// Bytes of no text file, with a marker that a message quoting them would show.
const QByteArray kGarbage = QByteArray("\x7fQXZV\x01\x02 garbage\x00\x00\xff\xfe\x1b[2J\x90\x9d\n\x05", 24);

QString motorScreenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    return QStringLiteral("%1/%2-%3.png").arg(folder, name, QGuiApplication::platformName());
}

QStringList itemTexts(const QDialog &dialog, const char *list)
{
    QStringList texts;
    const auto *widget = dialog.findChild<QListWidget *>(list);
    for (int row = 0; widget && row < widget->count(); ++row)
        texts << widget->item(row)->text();
    return texts;
}

QStringList motorCodes(const COrvexGlobal &global)
{
    QStringList codes;
    if (global.engineDatabase()) {
        for (const CEngine *engine : global.engineDatabase()->engines())
            codes << engine->code();
    }
    return codes;
}

// The program with a motor folder of the test holding one motor file, not selected.
struct MotorCommandFixture : ControllerFixture
{
    QTemporaryDir motors;
    QString motorFile;

    MotorCommandFixture()
    {
        removeSettings();
        start();
        motorFile = motors.filePath("invented.eng");
        orvextest::putFileBytes(motorFile, kMotorText);
        global->engineFilePath = motors.path();
        global->engineFileList = motors.filePath("absent.eng");
        global->openDatabases();
    }
    ~MotorCommandFixture() { removeSettings(); }

    void reloadEngineData() { window().findChild<QAction *>("fileReloadEnginesAction")->trigger(); }
    // Reloads with every file of the folder selected.
    void reloadEveryFile()
    {
        ModalDriver driver([](QDialog &dialog) {
            dialog.findChild<QAbstractButton *>("addAllBtn")->click();
            dialog.findChild<QAbstractButton *>("buttonOk")->click();
        });
        reloadEngineData();
    }
};

} // namespace

// File > Reload engine data and the motor data selector in the running program.
class TestMotorDataCommands : public QObject
{
    Q_OBJECT
private slots:
    void theProgramInstallsTheMotorDataSelector()
    {
        MotorCommandFixture f;
        QVERIFY(f.global->engineUpdateSelectorInstalled());
    }

    // OK stores the selection and reloads the motors; Cancel changes nothing.
    void reloadEngineDataOpensTheSelector_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void reloadEngineDataOpensTheSelector()
    {
        QFETCH(bool, ok);
        MotorCommandFixture f;
        QVERIFY(!motorCodes(*f.global).contains("OX-R"));
        QString title;
        ModalDriver driver([&](QDialog &dialog) {
            title = dialog.windowTitle();
            dialog.findChild<QAbstractButton *>("addAllBtn")->click();
            dialog.findChild<QAbstractButton *>(ok ? "buttonOk" : "buttonCancel")->click();
        });
        f.reloadEngineData();
        QCOMPARE(title, QString("Orvex engine data selection"));
        QCOMPARE(f.global->engineFileList, ok ? QFileInfo(f.motorFile).absoluteFilePath() : f.motors.filePath("absent.eng"));
        QCOMPARE(motorCodes(*f.global).contains("OX-R"), ok);
        QCOMPARE(f.prompts.calls().size(), 0);
    }

    // A selected file that is no motor file is named in a message box with the reader's message,
    // and it does not stay selected; the other files load.
    void aFileThatIsNoMotorFileIsReportedAndLeftUnselected()
    {
        MotorCommandFixture f;
        const QString broken = f.motors.filePath("notes.eng");
        orvextest::putFileBytes(broken, "These are notes about a launch day, not motors.\n");
        f.reloadEveryFile();
        QCOMPARE(f.prompts.calls().size(), 1);
        const ScriptedPrompts::Call &call = f.prompts.calls().first();
        QCOMPARE(call.initial.toInt(), int(QzanPromptService::Warning));
        const QString path = QDir::toNativeSeparators(QFileInfo(broken).absoluteFilePath());
        QVERIFY2(call.text.startsWith("These engine files could not be read and are no longer selected:\n\n" + path
                                      + ":\nError reading the engine database."),
                 qPrintable(call.text));
        QCOMPARE(f.global->engineFileList, QFileInfo(f.motorFile).absoluteFilePath());
        QVERIFY(motorCodes(*f.global).contains("OX-R"));
    }

    // A file of no text is named by its path; none of its bytes reach the message.
    void aFileOfNoTextIsNamedWithoutItsBytes()
    {
        MotorCommandFixture f;
        const QString garbage = f.motors.filePath("garbage.eng");
        orvextest::putFileBytes(garbage, kGarbage);
        f.reloadEveryFile();
        QCOMPARE(f.prompts.calls().size(), 1);
        const QString text = f.prompts.calls().first().text;
        const QString path = QDir::toNativeSeparators(QFileInfo(garbage).absoluteFilePath());
        QVERIFY2(text.contains(path + ":\n"), qPrintable(text));
        QVERIFY2(!text.contains("QXZV") && !text.contains("garbage\n"), qPrintable(text));
        for (const QChar c : text)
            QVERIFY2(c == '\n' || (c.isPrint() && c.unicode() < 0x7f), qPrintable(text));
        QVERIFY(motorCodes(*f.global).contains("OX-R"));

        QMessageBox box(QMessageBox::Warning, "Orvex", text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.grab().save(motorScreenshotPath("ReloadEngineDataWarning")));
    }

    // Two thousand files of no motor data with long names are named in a short warning: the first
    // three with their reasons, long file names cut in their middle, the rest counted, in a box that fits the
    // screen; every one of them is left unselected.
    void thousandsOfUnreadableFilesAreNamedInAShortWarning()
    {
        constexpr int kFiles = 2000;
        MotorCommandFixture f;
        for (int i = 0; i < kFiles; ++i)
            orvextest::putFileBytes(f.motors.filePath(QString(200, QLatin1Char('G')) + QStringLiteral("%1.eng").arg(i, 4, 10, QLatin1Char('0'))), kGarbage);
        f.reloadEveryFile();
        QCOMPARE(f.prompts.calls().size(), 1);
        const QString text = f.prompts.calls().first().text;
        QVERIFY2(text.endsWith(QStringLiteral("and %1 more").arg(kFiles - 3)), qPrintable(text));
        QVERIFY2(text.size() < 2000, qPrintable(QString::number(text.size())));
        QCOMPARE(text.count(QStringLiteral(".eng:\n")), 3);
        QVERIFY2(text.contains(QStringLiteral("/") + QString(18, QLatin1Char('G')) + QStringLiteral("...") + QString(11, QLatin1Char('G')) + QStringLiteral("0000.eng:\n")),
                 qPrintable(text));
        QCOMPARE(f.global->engineFileList, QFileInfo(f.motorFile).absoluteFilePath());
        QVERIFY(motorCodes(*f.global).contains("OX-R"));

        QMessageBox box(QMessageBox::Warning, "Orvex", text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.grab().save(motorScreenshotPath("ManyUnreadableEngineFilesWarning")));
        const QSize screen = box.screen()->availableGeometry().size();
        QVERIFY2(box.width() <= screen.width() && box.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
    }

    // The files the warning names stay out of the selection at the next reload, also when they were
    // all that was selected and the next choice is empty (which selects every file of the folder).
    void filesThatCouldNotBeReadAreNotSelectedAgain_data()
    {
        QTest::addColumn<bool>("withMotorFile");
        QTest::newRow("the unreadable file alone") << false;
        QTest::newRow("with a motor file") << true;
    }
    void filesThatCouldNotBeReadAreNotSelectedAgain()
    {
        QFETCH(bool, withMotorFile);
        MotorCommandFixture f;
        orvextest::putFileBytes(f.motors.filePath("garbage.eng"), kGarbage);
        ModalDriver choose([withMotorFile](QDialog &dialog) {
            auto *available = dialog.findChild<QListWidget *>("availableEngineFilesListbox");
            for (int row = 0; row < available->count(); ++row)
                available->item(row)->setSelected(available->item(row)->text() == "garbage.eng"
                                                  || (withMotorFile && available->item(row)->text() == "invented.eng"));
            dialog.findChild<QAbstractButton *>("addSelectedBtn")->click();
            dialog.findChild<QAbstractButton *>("buttonOk")->click();
        });
        f.reloadEngineData();
        QCOMPARE(f.prompts.calls().size(), 1);
        QVERIFY(!f.global->engineFileList.contains("garbage.eng"));

        QStringList selected;
        QStringList available;
        ModalDriver look([&](QDialog &dialog) {
            selected = itemTexts(dialog, "engineFilesListListBox");
            available = itemTexts(dialog, "availableEngineFilesListbox");
            if (withMotorFile)
                QVERIFY(dialog.grab().save(motorScreenshotPath("SelectedEngineFilesAfterWarning")));
            dialog.findChild<QAbstractButton *>("buttonOk")->click();
        });
        f.reloadEngineData();
        QCOMPARE(selected, withMotorFile ? QStringList{"invented.eng"} : QStringList{});
        QVERIFY(available.contains("garbage.eng"));
        QCOMPARE(f.prompts.calls().size(), 1);
        // An empty choice selects every other file of the folder.
        QCOMPARE(f.global->engineFileList, QFileInfo(f.motorFile).absoluteFilePath());
        QVERIFY(motorCodes(*f.global).contains("OX-R"));
    }

    // When the files the warning names were all that was selected, the stored choice selects no file:
    // the next start, with no failed load to go by, does not select them again with every other file.
    void aChoiceOfUnreadableFilesOnlyKeepsThemUnselectedAtTheNextStart()
    {
        MotorCommandFixture f;
        orvextest::putFileBytes(f.motors.filePath("garbage.eng"), kGarbage);
        ModalDriver driver([](QDialog &dialog) {
            auto *available = dialog.findChild<QListWidget *>("availableEngineFilesListbox");
            for (int row = 0; row < available->count(); ++row)
                available->item(row)->setSelected(available->item(row)->text() == "garbage.eng");
            dialog.findChild<QAbstractButton *>("addSelectedBtn")->click();
            dialog.findChild<QAbstractButton *>("buttonOk")->click();
        });
        f.reloadEngineData();
        QCOMPARE(f.prompts.calls().size(), 1);
        f.global->engineDatabase()->loadFiles({});
        f.global->reloadEngines();
        QVERIFY2(!f.global->engineFileList.contains("garbage.eng"), qPrintable(f.global->engineFileList));
        QVERIFY(f.global->engineDatabase()->failedFiles().isEmpty());
        QVERIFY(motorCodes(*f.global).isEmpty());
    }

    // Import files reaches the program's motor file import.
    void importFilesRunsTheMotorFileImport()
    {
        MotorCommandFixture f;
        f.prompts.cancel();
        ModalDriver driver([&](QDialog &dialog) {
            dialog.findChild<QAbstractButton *>("importFilesBtn")->click();
            dialog.reject();
        });
        f.reloadEngineData();
        QVERIFY(!f.prompts.calls().isEmpty());
        QCOMPARE(f.prompts.calls().first().kind, QString("openFileNames"));
        QCOMPARE(f.prompts.calls().first().text, f.global->userDataFolder + "DataImport");
    }
};

ORVEX_TEST(TestMotorDataCommands)
#include "tst_MotorDataCommands.moc"
