#include "ControllerFixture.h"
#include "common/ModalDriver.h"
#include "common/WriteFailure.h"

#include "dbtools/COXDatabaseImportDlg.h"
#include "foundation/QzanConfigFile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kTubeHeader = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Unused,MassUnits,Mass\n";
const QByteArray kTube = "Skyward,ST-10,Tube ten,mm,24.1,25.4,457,Kraft paper,0,g,0\n";
const QByteArray kNewTube = "Pebble Works,PW-7,Tube seven,in,0.95,1,18,Kraft paper,0,g,0\n";
const char *const kStartupQuestion =
    "Do you want to auto update the database ?\nYou can turn this feature on/off in Preferences->Miscellaneous .";

// The program with a body tube file in its database folder and a delivered one in its import folder,
// both in a user data folder of the fixture's own.
struct MergeCommandFixture : ControllerFixture
{
    MergeCommandFixture()
    {
        removeSettings();
        start();
        programDataFolder = global->userDataFolder;
        global->userDataFolder = home.path() + "/";
        global->enableAutoDatabaseUpdate = true;
        QDir().mkpath(global->userDataFolder + "Data");
        QDir().mkpath(global->userDataFolder + "DataImport");
        // The data folder is up to date with the installation: the start-up copies nothing into it.
        QFile::copy(global->installRoot + "orvexpro.version", global->userDataFolder + "orvexpro.version");
        orvextest::putFileBytes(target("BTDATA.CSV"), kTubeHeader + kTube);
        orvextest::putFileBytes(delivered("BTDATA.CSV"), kTubeHeader + kTube + kNewTube);
    }
    ~MergeCommandFixture()
    {
        global->userDataFolder = programDataFolder;
        removeSettings();
    }

    QTemporaryDir home;
    QString programDataFolder;

    QString target(const QString &name) const { return global->userDataFolder + "Data/" + name; }
    QString delivered(const QString &name) const { return global->userDataFolder + "DataImport/" + name; }
    void importDatabaseFiles() { window().fileImportDatabaseFiles_Action->trigger(); }
};

} // namespace

// The merge of delivered database files from the running program: the start-up offer and
// File > Import > Database Files.
class TestDatabaseMergeCommands : public QObject
{
    Q_OBJECT
private slots:
    // The offer comes once; No switches the start-up merge off and merges nothing, Yes merges and
    // removes the delivered files.
    void theStartUpOffersTheMergeOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QzanPromptService::No);
        QTest::newRow("yes") << int(QzanPromptService::Yes);
    }
    void theStartUpOffersTheMergeOnce()
    {
        QFETCH(int, answer);
        const bool yes = answer == QzanPromptService::Yes;
        MergeCommandFixture f;
        QVERIFY(!f.global->alreadyWarnedForDatabaseMerging);
        f.prompts.answer(QzanPromptService::Button(answer));
        f.controller->startupProcess();
        QCOMPARE(f.prompts.texts("question"), QStringList{kStartupQuestion});
        QCOMPARE(f.prompts.titles(), QStringList{"Auto Database Update"});
        QVERIFY(f.global->alreadyWarnedForDatabaseMerging);
        QCOMPARE(f.global->enableAutoDatabaseUpdate, yes);
        // The answer is in the settings file at once, whatever ends the run.
        QzanConfigFile written(f.global->settingsPath());
        QVERIFY(written.load());
        bool warned = false;
        bool enabled = !yes;
        QVERIFY(written.getBool("DatabaseMerger", "AlreadyWarnedForDatabaseMerging", false, warned));
        QVERIFY(written.getBool("DatabaseMerger", "EnableAutoDatabaseUpdate", !yes, enabled));
        QVERIFY(warned);
        QCOMPARE(enabled, yes);
        QCOMPARE(orvextest::fileBytes(f.target("BTDATA.CSV")), kTubeHeader + kTube + (yes ? kNewTube : QByteArray()));
        QCOMPARE(QFileInfo::exists(f.delivered("BTDATA.CSV")), !yes);

        // Asked once: a later start-up merges without asking while the merge stays on.
        orvextest::putFileBytes(f.delivered("NCDATA.CSV"), "Mfg,PartNo,Desc,Units,Len,Dia,Param,ShoulderLen,ShoulderOD,Wall,Shape,Construction,Material,CG,"
                                                            "MassUnits,Mass,BaseExt\nSkyward,NC-1,Nose,mm,100,25.4,0,25,24.1,1,1,1,Balsa,0,g,0,0\n");
        f.controller->autoDatabaseUpdate();
        QCOMPARE(f.prompts.texts("question").size(), 1);
        QCOMPARE(QFileInfo::exists(f.target("NCDATA.CSV")), yes);
    }

    // The offer closed unanswered, as where no one sees windows, records nothing and merges nothing: the
    // next start asks again.
    void anUnansweredOfferIsAskedAgain()
    {
        MergeCommandFixture f;
        f.prompts.answer(QzanPromptService::NoButton);
        f.controller->startupProcess();
        QCOMPARE(f.prompts.texts("question"), QStringList{kStartupQuestion});
        QVERIFY(!f.global->alreadyWarnedForDatabaseMerging);
        QVERIFY(f.global->enableAutoDatabaseUpdate);
        QzanConfigFile written(f.global->settingsPath());
        bool warned = false;
        QVERIFY(!written.load() || !written.getBool("DatabaseMerger", "AlreadyWarnedForDatabaseMerging", false, warned)
                || !warned);
        QCOMPARE(orvextest::fileBytes(f.target("BTDATA.CSV")), kTubeHeader + kTube);
        QVERIFY(QFileInfo::exists(f.delivered("BTDATA.CSV")));
        f.controller->autoDatabaseUpdate();
        QCOMPARE(f.prompts.texts("question").size(), 2);
    }

    // The import merges the folders of the dialog, keeps the delivered files and shows the report.
    void theImportCommandMergesAndReports()
    {
        MergeCommandFixture f;
        QString title;
        ModalDriver driver([&](QDialog &dialog) {
            title = dialog.windowTitle();
            QTest::mouseClick(dialog.findChild<QPushButton *>("buttonOk"), Qt::LeftButton);
        });
        f.importDatabaseFiles();
        QCOMPARE(title, QString("Orvex database import"));
        QCOMPARE(orvextest::fileBytes(f.target("BTDATA.CSV")), kTubeHeader + kTube + kNewTube);
        QCOMPARE(orvextest::fileBytes(f.delivered("BTDATA.CSV")), kTubeHeader + kTube + kNewTube);
        QCOMPARE(f.prompts.titles(), QStringList{"Orvex database merge"});
        const QString report = f.prompts.texts("message").value(0);
        QVERIFY2(report.contains("BTDATA.CSV - Body tube - <b>1 record(s) added, no records changed.</b>"),
                 qPrintable(report));
        QVERIFY(report.endsWith("The merge operation completed without errors.<br>\n</p>"));
    }

    void aCancelledImportMergesNothing()
    {
        MergeCommandFixture f;
        ModalDriver driver([&](QDialog &dialog) {
            dialog.findChild<QLineEdit *>("mergeToPathEdit")->setText("/srv/elsewhere");
            QTest::mouseClick(dialog.findChild<QPushButton *>("buttonCancel"), Qt::LeftButton);
        });
        f.importDatabaseFiles();
        QCOMPARE(orvextest::fileBytes(f.target("BTDATA.CSV")), kTubeHeader + kTube);
        QCOMPARE(f.global->mergeToPath, QString("./Data"));
        QCOMPARE(f.prompts.calls().size(), 0);
    }

    // A database file that cannot be written: the failure is shown, the report names the file and
    // the file keeps its content.
    void aWriteFailureIsReported_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aWriteFailureIsReported()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        MergeCommandFixture f;
        QByteArray original = kTubeHeader;
        while (original.size() < 4096)
            original += kTube;
        folder.fileHolding("BTDATA.CSV", original);
        orvextest::putFileBytes(f.delivered("BTDATA.CSV"), kTubeHeader + kNewTube);
        f.global->mergeToPath = folder.path();
        ModalDriver driver([&](QDialog &dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton *>("buttonOk"), Qt::LeftButton);
        });
        folder.whileFailing([&] {
            f.importDatabaseFiles();
            return true;
        });
        QCOMPARE(folder.changesToTheFile(), QString());
        QCOMPARE(f.prompts.titles(), (QStringList{"Orvex", "Orvex database merge"}));
        const QString report = f.prompts.texts("message").value(1);
        QVERIFY2(report.contains("BTDATA.CSV - Body tube - <b>Not merged: the file could not be read or written"),
                 qPrintable(report));
        QVERIFY(!report.contains("completed without errors"));
    }

    // At start-up a delivered file that does not fit its database stays where it is and the report
    // names it; the fitting ones are merged and removed.
    void aRefusedFileIsNamedAtStartUp()
    {
        MergeCommandFixture f;
        f.global->alreadyWarnedForDatabaseMerging = true;
        const QByteArray refused = "Maker,Number,Desc,Units\nSkyward,NC-1,Nose,mm\n";
        orvextest::putFileBytes(f.delivered("NCDATA.CSV"), refused);
        orvextest::putFileBytes(f.target("NCDATA.CSV"), "Mfg,PartNo,Desc,Units\n");
        f.controller->autoDatabaseUpdate();
        QCOMPARE(orvextest::fileBytes(f.target("BTDATA.CSV")), kTubeHeader + kTube + kNewTube);
        QVERIFY(!QFileInfo::exists(f.delivered("BTDATA.CSV")));
        QCOMPARE(orvextest::fileBytes(f.delivered("NCDATA.CSV")), refused);
        QCOMPARE(f.prompts.titles(), QStringList{"Orvex database merge"});
        const QString report = f.prompts.texts("message").value(0);
        QVERIFY2(report.contains("NCDATA.CSV - Nose cone - <b>Refused:"), qPrintable(report));
    }

    // A clean start-up merge shows nothing.
    void aCleanStartUpMergeShowsNothing()
    {
        MergeCommandFixture f;
        f.global->alreadyWarnedForDatabaseMerging = true;
        f.controller->autoDatabaseUpdate();
        QCOMPARE(orvextest::fileBytes(f.target("BTDATA.CSV")), kTubeHeader + kTube + kNewTube);
        QCOMPARE(f.prompts.calls().size(), 0);
    }
};

ORVEX_TEST(TestDatabaseMergeCommands)
#include "tst_DatabaseMergeCommands.moc"
