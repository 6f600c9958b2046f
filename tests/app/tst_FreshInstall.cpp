#include "ControllerFixture.h"
#include "ProgramHome.h"
#include "common/ModalDriver.h"

#include "motors/CEngineDatabase.h"

#include <QAction>
#include <QDialog>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QProcess>
#include <QTest>

namespace {

// The install root of the built program: the data beside it.
QString programRoot()
{
    return builtProgramFolder();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList shippedFiles(const QString &root)
{
    return QDir(root + "data").entryList({"*.oxe", "*.CSV", "*.dat"}, QDir::Files, QDir::Name);
}

QStringList exampleFiles(const QString &root)
{
    return QDir(root + "data/examples").entryList({"*.rkt"}, QDir::Files, QDir::Name);
}

// A copy of the installation's data files, so that the bundle the upgrade packs stays out of the
// build folder.
QString copyOfInstallation(const QString &folder)
{
    QDir().mkpath(folder + "/data");
    QDir().mkpath(folder + "/DataImport");
    for (const QString &name : shippedFiles(programRoot()))
        QFile::copy(programRoot() + "data/" + name, folder + "/data/" + name);
    QDir().mkpath(folder + "/data/examples");
    for (const QString &name : exampleFiles(programRoot()))
        QFile::copy(programRoot() + "data/examples/" + name, folder + "/data/examples/" + name);
    QFile::copy(programRoot() + "orvexpro.version", folder + "/orvexpro.version");
    return folder + QLatin1Char('/');
}

int shippedMotorCount(const QString &root)
{
    CEngineDatabase motors;
    motors.loadFolder(root + "data", nullptr);
    return motors.engineCount();
}

// The texts of the messages shown since the first calls.
QStringList messagesSince(const ScriptedPrompts &prompts, int first)
{
    QStringList texts;
    for (int i = first; i < prompts.calls().size(); ++i)
        if (prompts.calls().at(i).kind == QLatin1String("message"))
            texts.append(prompts.calls().at(i).text);
    return texts;
}

} // namespace

// What a new user gets: the first start fills the data folder from the installation, the motor
// check passes, a second start leaves the user's databases alone; an installed program finds its data.
class TestFreshInstall : public QObject
{
    Q_OBJECT
private slots:
    void theFirstStartCopiesTheDataAndTheSecondKeepsTheUsersDatabases()
    {
        ControllerFixture f;
        f.global->installRoot = copyOfInstallation(orvextest::scratchDir("fresh-install"));
        QDir(f.global->userDataFolder).removeRecursively();
        ScriptedUpdateController &controller = f.start();
        controller.startupProcess();

        const QString data = f.global->userDataFolder + "Data/";
        const QStringList shipped = shippedFiles(f.global->installRoot);
        QVERIFY(shipped.size() >= 18);
        for (const QString &name : shipped)
            QVERIFY2(bytesOf(data + name) == bytesOf(f.global->installRoot + "data/" + name), qPrintable(name));
        QVERIFY(QFileInfo(f.global->userDataFolder + "orvexpro.version").isFile());
        // The examples are the first designs of the user's designs folder, where File > Open starts.
        const QString designs = f.global->userDataFolder + "designs/";
        const QStringList examples = exampleFiles(f.global->installRoot);
        QVERIFY(examples.size() >= 3);
        for (const QString &name : examples)
            QVERIFY2(bytesOf(designs + name) == bytesOf(f.global->installRoot + "data/examples/" + name), qPrintable(name));
        QVERIFY2(f.prompts.calls().isEmpty(), qPrintable(f.prompts.texts("message").join("\n")));
        f.prompts.cancel();
        controller.fileOpen();
        QCOMPARE(f.prompts.calls().last().text, f.global->userDataFolder + "designs");
        // The collection holds every shipped motor.
        QVERIFY(f.global->engineDatabase());
        QCOMPARE(f.global->engineDatabase()->engineCount(), shippedMotorCount(f.global->installRoot));

        // Prepare for launch on an example passes the motor check without a question.
        controller.fileRead(programRoot() + "data/examples/starter_single_stage.rkt");
        QCOMPARE(controller.lastFileResult(), 0);
        ModalDriver driver([](QDialog &setUp) { setUp.reject(); });
        f.window().findChild<QAction *>("simulationPrepare_for_launchAction")->trigger();
        for (const ScriptedPrompts::Call &call : f.prompts.calls())
            QVERIFY2(!call.text.contains("No engine data"), qPrintable(call.text));

        // The user edits one database and removes another; the next start copies neither again.
        {
            QFile materials(data + "MATERIAL.CSV");
            QVERIFY(materials.open(QIODevice::Append));
            materials.write("Home-made foam,kg/m3,30.000000,,,,Y\n");
        }
        const QByteArray edited = bytesOf(data + "MATERIAL.CSV");
        QVERIFY(QFile::remove(data + "BTDATA.CSV"));
        QVERIFY(QFile::remove(data + "Tallowmere.oxe"));
        controller.startupProcess();
        QCOMPARE(bytesOf(data + "MATERIAL.CSV"), edited);
        QVERIFY(!QFileInfo::exists(data + "BTDATA.CSV"));
        QVERIFY(!QFileInfo::exists(data + "Tallowmere.oxe"));
    }

    // Restore defaults of the "No engine data" question copies the installation's motor files and
    // says how many.
    void restoreDefaultsCopiesTheInstalledMotors()
    {
        ControllerFixture f;
        f.global->installRoot = copyOfInstallation(orvextest::scratchDir("restore-motors"));
        ScriptedUpdateController &controller = f.start();
        controller.fileRead(programRoot() + "data/examples/starter_single_stage.rkt");
        f.global->setEngineDatabase(std::make_unique<CEngineDatabase>());
        QDir(f.global->userDataFolder + "Data").removeRecursively();
        const int first = f.prompts.calls().size();
        f.prompts.answer(0); // Restore defaults

        QVERIFY(controller.motorsLoadedCheck());

        const QStringList motorFiles = QDir(f.global->installRoot + "data").entryList({"*.oxe"}, QDir::Files);
        QVERIFY(motorFiles.size() >= 2);
        for (const QString &name : motorFiles)
            QVERIFY2(QFileInfo(f.global->userDataFolder + "Data/" + name).isFile(), qPrintable(name));
        QCOMPARE(f.global->engineDatabase()->engineCount(), shippedMotorCount(f.global->installRoot));
        const QStringList messages = messagesSince(f.prompts, first);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first(), QString("%1 engine file(s) restored to\n%2")
                                       .arg(motorFiles.size())
                                       .arg(f.global->userDataFolder + "Data"));
    }

    void restoreDefaultsSaysWhyNothingWasCopied()
    {
        ControllerFixture f;
        const QString empty = orvextest::scratchDir("restore-nothing");
        QDir(empty).removeRecursively();
        QDir().mkpath(empty + "/data");
        f.global->installRoot = empty + "/";
        ScriptedUpdateController &controller = f.start();
        controller.fileRead(programRoot() + "data/examples/starter_single_stage.rkt");
        f.global->setEngineDatabase(std::make_unique<CEngineDatabase>());
        QDir(f.global->userDataFolder + "Data").removeRecursively();
        const int first = f.prompts.calls().size();
        f.prompts.answer(0);

        QVERIFY(!controller.motorsLoadedCheck());

        QCOMPARE(messagesSince(f.prompts, first),
                 QStringList{"No engine files were restored: the installation holds none in\n" + empty + "/data"});
    }

    // cmake --install of this build into a fresh prefix: both programs are installed; the installed
    // orvex starts on a fresh home and copies the installation's data into the user's data folder.
    void anInstalledProgramFindsItsData()
    {
        const QString prefix = orvextest::scratchDir("install-prefix");
        QDir(prefix).removeRecursively();
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(ORVEX_CMAKE_COMMAND),
                      {"--install", QStringLiteral(ORVEX_BUILD_DIR), "--prefix", prefix});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
        const QString program = prefix + "/program/orvex";
        QVERIFY(QFileInfo(program).isExecutable());
        // The motor data editor beside it, under the same root with its motor files and help pages.
        QVERIFY(QFileInfo(prefix + "/program/tarvel").isExecutable());
        QVERIFY(QFileInfo(prefix + "/data/Tallowmere.oxe").isFile());
        QCOMPARE(shippedFiles(prefix + "/"), shippedFiles(programRoot()));
        QVERIFY(QFileInfo(prefix + "/orvexpro.version").isFile());
        QVERIFY(QFileInfo(prefix + "/DataImport").isDir());
        QVERIFY(QFileInfo(prefix + "/data/examples/dual_deploy_high_power.rkt").isFile());
        // The help pages that the help commands of both programs open.
        for (const char *page : {"index.htm", "overview1.htm", "Introduction.htm"})
            QVERIFY2(QFileInfo(prefix + "/Doc/html-orvex/" + page).isFile(), page);
        // The KML report's marker pictures, beside the built program and in the installation.
        for (const char *picture : {"launch.png", "nominal-highlight.png", "uncertainty.png"}) {
            QVERIFY2(QFileInfo(programRoot() + "data/kml/" + picture).isFile(), picture);
            QVERIFY2(QFileInfo(prefix + "/data/kml/" + picture).isFile(), picture);
        }

        const QString home = orvextest::scratchDir("install-home");
        QProcessEnvironment environment = programHome(home);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ORVEX_NO_3D_VIEW", "1");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        QProcess orvex;
        orvex.setProcessEnvironment(environment);
        orvex.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        orvex.start(program, QStringList());
        QVERIFY2(orvex.waitForStarted(), qPrintable(orvex.errorString()));
        const QString userData = home + "/data/AmbrixComponents/Orvex_11/";
        const QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(userData + "orvexpro.version") && !deadline.hasExpired()
               && orvex.state() == QProcess::Running)
            QTest::qWait(100);
        const bool running = orvex.state() == QProcess::Running;
        orvex.kill();
        orvex.waitForFinished();
        QVERIFY(running);
        // Start-up notes go to the log, not to the terminal.
        const QByteArray errors = orvex.readAllStandardError();
        QVERIFY2(!errors.contains("orvex.controller allocated"), errors.constData());
        bool logged = false;
        for (QDirIterator it(home, QDir::Files, QDirIterator::Subdirectories); it.hasNext() && !logged;)
            logged = bytesOf(it.next()).contains("orvex.controller allocated");
        QVERIFY(logged);
        QVERIFY(QFileInfo(userData + "orvexpro.version").isFile());
        for (const QString &name : shippedFiles(prefix + "/"))
            QVERIFY2(bytesOf(userData + "Data/" + name) == bytesOf(prefix + "/data/" + name), qPrintable(name));
    }
};

ORVEX_TEST(TestFreshInstall)
#include "tst_FreshInstall.moc"
