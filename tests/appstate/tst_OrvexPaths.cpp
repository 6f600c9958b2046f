/*
 * Checks how the program finds its folders: the install root from the program's folder, the user
 * data folder from the application names, and data files from both the user folder and an optional
 * database path. The path cases set the folders of a COrvexGlobal by hand, so their results do not
 * depend on the machine. The user data case instead calls resolvePaths and compares with the real
 * home folder.
 */
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "common/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

class TestOrvexPaths : public QObject
{
    Q_OBJECT
private slots:
    // The last folder is dropped when its whole name, in any case, is one of the known program or
    // build folders. Otherwise it stays, so /opt/myprogram is its own root. The result ends in a
    // slash either way, since file names are appended to it directly.
    void installRoot_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("root");
        QTest::newRow("Program") << "/opt/orvex/Program" << "/opt/orvex/";
        QTest::newRow("PROGRAM") << "/opt/orvex/PROGRAM" << "/opt/orvex/";
        QTest::newRow("release") << "/src/orvex/build/release" << "/src/orvex/build/";
        QTest::newRow("Debug") << "/src/orvex/build/Debug" << "/src/orvex/build/";
        QTest::newRow("tarvel") << "/opt/orvex/tarvel" << "/opt/orvex/";
        QTest::newRow("other name") << "/opt/orvex/bin" << "/opt/orvex/bin/";
        QTest::newRow("name containing program") << "/opt/myprogram" << "/opt/myprogram/";
    }
    void installRoot()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, root);
        QCOMPARE(installRootOf(programFolder), root);
    }

    // installRootPath fills in its argument only when that is empty, so a root set earlier
    // survives the call.
    void installRootKeepsAGivenPath()
    {
        QString path = "/given/";
        installRootPath(path);
        QCOMPARE(path, QString("/given/"));
        path.clear();
        installRootPath(path);
        QCOMPARE(path, installRootOf(QCoreApplication::applicationDirPath()));
    }

    void userDataFolderFollowsTheApplicationNames()
    {
        // The two names belong to the whole process. They are put back before the checks, because
        // a failing check returns from the function at once and would leave the changed names to
        // later tests.
        const QString organisation = QCoreApplication::organizationName();
        const QString application = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName("AmbrixComponents");
        QCoreApplication::setApplicationName("Orvex_11");
        COrvexGlobal global;
        global.resolvePaths();
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationName(application);

        QVERIFY2(global.userDataFolder.endsWith("/AmbrixComponents/Orvex_11/"), qPrintable(global.userDataFolder));
        QVERIFY(global.userDataFolder.startsWith(QDir::homePath()));
        QVERIFY(global.userDataFolder.startsWith(qEnvironmentVariable("HOME")));
        QVERIFY(global.installRoot.endsWith('/'));
    }

    // Only a leading "./" marks a path as relative to a folder, and the folder replaces those two
    // characters. An absolute path, a backslash form and a lone dot pass through unchanged.
    void relativePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("root");
        QTest::newRow("settings file") << "./OrvexSettings.dat" << "/home/u/data/OrvexSettings.dat"
                                       << "/opt/orvex/OrvexSettings.dat";
        QTest::newRow("absolute") << "/tmp/x.csv" << "/tmp/x.csv" << "/tmp/x.csv";
        QTest::newRow("backslash form") << ".\\OrvexSettings.dat" << ".\\OrvexSettings.dat" << ".\\OrvexSettings.dat";
        QTest::newRow("dot only") << "." << "." << ".";
    }
    void relativePaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, data);
        QFETCH(QString, root);
        COrvexGlobal global;
        global.userDataFolder = "/home/u/data/";
        global.installRoot = "/opt/orvex/";
        QString resolved = path;
        global.resolveDataPath(resolved);
        QCOMPARE(resolved, data);
        // The resolving calls rewrite their argument, so the second one needs the original path
        // again.
        resolved = path;
        global.resolveRootPath(resolved);
        QCOMPARE(resolved, root);
    }

    // The database path counts only while the overload option is on. A missing end slash is added,
    // "./" is resolved against the user data folder, and an empty path falls back to Data there.
    // An empty name yields the folder itself with its slash.
    void databaseFolder_data()
    {
        QTest::addColumn<bool>("overload");
        QTest::addColumn<QString>("databasePath");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << false << "./Data" << "MATERIAL.CSV" << "/home/u/data/Data/MATERIAL.CSV";
        QTest::newRow("path ignored without the option") << false << "/srv/db" << "MATERIAL.CSV"
                                                         << "/home/u/data/Data/MATERIAL.CSV";
        QTest::newRow("absolute without slash") << true << "/srv/db" << "MATERIAL.CSV" << "/srv/db/MATERIAL.CSV";
        QTest::newRow("relative") << true << "./Shared/" << "BTDATA.CSV" << "/home/u/data/Shared/BTDATA.CSV";
        QTest::newRow("empty path") << true << "" << "BTDATA.CSV" << "/home/u/data/Data/BTDATA.CSV";
        QTest::newRow("folder itself") << false << "./Data" << "" << "/home/u/data/Data/";
    }
    void databaseFolder()
    {
        QFETCH(bool, overload);
        QFETCH(QString, databasePath);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        COrvexGlobal global;
        global.userDataFolder = "/home/u/data/";
        global.databasePath = databasePath;
        global.setOption(OrvexOption::AllowDatabasePathOverload, overload);
        QCOMPARE(global.dataFilePath(name), expected);
    }
};

ORVEX_TEST(TestOrvexPaths)
#include "tst_OrvexPaths.moc"
