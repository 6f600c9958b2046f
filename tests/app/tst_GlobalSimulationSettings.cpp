/*
 * Writes a settings file into a temporary user data folder, reads it through a COrvexGlobal object
 * and checks what SimulationDefaults then hands out. The checks do not ask the object itself, so
 * they show that its read reaches code that is given no reference to it. The folder and the file
 * name have to be set before settingsPath() and readSettings() are used.
 */
#include "app/global/COrvexGlobal.h"
#include "common/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each value differs from the one the row without a file expects, 10.5 against 13.1064 and MARS
// against EARTH, so a read that did nothing would fail.
const QByteArray kSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<OrvexSettings>\n"
                             "<Simulation><Comments>Club field</Comments>"
                             "<MinCdVelocity_mps>10.5</MinCdVelocity_mps></Simulation>\n"
                             "<LaunchLocation><LocationDataBaseName>MARS</LocationDataBaseName></LaunchLocation>\n"
                             "</OrvexSettings>\n";

} // namespace

class TestGlobalSimulationSettings : public QObject
{
    Q_OBJECT
private slots:
    void simulationsReadTheSettingsFileThroughTheGlobalObject_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<double>("minCdVelocity");
        QTest::addColumn<QString>("database");
        QTest::newRow("no settings file") << QByteArray() << "" << 13.1064 << "EARTH";
        QTest::newRow("settings file") << kSettings << "Club field" << 10.5 << "MARS";
    }

    void simulationsReadTheSettingsFileThroughTheGlobalObject()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, comments);
        QFETCH(double, minCdVelocity);
        QFETCH(QString, database);
        QTemporaryDir folder(QDir::tempPath() + "/orvex-simulation-settings-XXXXXX");
        COrvexGlobal global;
        global.userDataFolder = folder.path() + "/";
        global.setSettingsFile("OrvexSettings.dat");
        if (!file.isEmpty()) {
            // The QFile ends with this block, which flushes and closes the file before
            // readSettings() opens it.
            QFile settings(global.settingsPath());
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write(file);
        }
        global.readSettings();

        const SimulationSettings settings = SimulationDefaults::currentSettings();
        QCOMPARE(settings.comments, comments);
        QCOMPARE(settings.minCdVelocityMps, minCdVelocity);
        QCOMPARE(settings.locationDatabaseName, database);
        // Both rows expect the same folder: it follows userDataFolder, not the file.
        QCOMPARE(SimulationDefaults::outputFolder(), folder.path() + "/sim_output/");
    }
};

ORVEX_TEST(TestGlobalSimulationSettings)
#include "tst_GlobalSimulationSettings.moc"
