#include "ControllerFixture.h"
#include "common/ModalDriver.h"
#include "common/WriteFailure.h"

#include "dbtools/CEngineDatabaseSelectorDlg.h"
#include "motors/CEngineDatabase.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kMotorText = "; invented test motor\n"
                              "OX-R 18 70 5 0.0100 0.0200 Orvex_Test\n"
                              "0.10 6.0\n0.50 5.0\n0.90 0.0\n";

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
        ModalDriver driver([](QDialog &dialog) {
            dialog.findChild<QAbstractButton *>("addAllBtn")->click();
            dialog.findChild<QAbstractButton *>("buttonOk")->click();
        });
        f.reloadEngineData();
        QCOMPARE(f.prompts.calls().size(), 1);
        const ScriptedPrompts::Call &call = f.prompts.calls().first();
        QCOMPARE(call.initial.toInt(), int(QzanPromptService::Warning));
        const QString path = QDir::toNativeSeparators(QFileInfo(broken).absoluteFilePath());
        QVERIFY2(call.text.startsWith(path + ":\nError reading the engine database."), qPrintable(call.text));
        QCOMPARE(f.global->engineFileList, QFileInfo(f.motorFile).absoluteFilePath());
        QVERIFY(motorCodes(*f.global).contains("OX-R"));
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
