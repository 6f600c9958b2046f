/*
 * Checks that the values handed out by SimulationDefaults come from the XML settings file a
 * COrvexGlobal reads, and that built-in values stand in when there is no such file. readSettings()
 * points the global at a temporary folder, writes the file if the row has one and then lets the
 * global read it. currentSettings() and outputFolder() take no argument, so the values reach them
 * through state shared with the global. The global must therefore have read its settings before
 * either is called.
 */
#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each value the tests look up differs from the one expected without a file, such as 10.5 against
// 13.1064 for the velocity, so a key that is not read shows up as a failure.
const QByteArray kSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<OrvexSettings>\n"
                             "<Simulation><Comments>Club field</Comments>"
                             "<MinCdVelocity_mps>10.5</MinCdVelocity_mps>"
                             "<OptmassTolerance>0.02</OptmassTolerance><OptmassStart_mass>40</OptmassStart_mass>"
                             "<OptmassEnd_mass>90</OptmassEnd_mass><OptmassStep_mass>5</OptmassStep_mass>"
                             "<OptmassAutoCalc>1</OptmassAutoCalc><UseLongColumnNames>0</UseLongColumnNames>"
                             "<SimDisplayList>3|4</SimDisplayList><RecMotorsDisplayList>5</RecMotorsDisplayList>"
                             "</Simulation>\n"
                             "<LaunchLocation><LocationDataBaseName>MARS</LocationDataBaseName></LaunchLocation>\n"
                             "</OrvexSettings>\n";

// The global object reads the settings file holding file (none when empty) from the folder.
bool readSettings(COrvexGlobal &global, const QTemporaryDir &folder, const QByteArray &file)
{
    // Folder and file name are set first because the file below is written to the path the global
    // itself reports. The tests expect the output folder to be this path plus "sim_output/".
    global.userDataFolder = folder.path() + "/";
    global.setSettingsFile("OrvexSettings.dat");
    if (!file.isEmpty()) {
        QFile settings(global.settingsPath());
        if (!settings.open(QIODevice::WriteOnly) || settings.write(file) != file.size())
            return false;
    }
    // This runs with or without a file, so the rows with empty content exercise the built-in
    // values through the same call.
    global.readSettings();
    return true;
}

} // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end of the file, which brings in the
// meta-object code that Qt Test uses to find the slots.
class TestGlobalSimulationSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // per row.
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
        // Declared after the folder, so it is destroyed first and the temporary folder is still
        // there while the global goes away.
        COrvexGlobal global;
        QVERIFY(readSettings(global, folder, file));

        const SimulationSettings settings = SimulationDefaults::currentSettings();
        QCOMPARE(settings.comments, comments);
        QCOMPARE(settings.minCdVelocityMps, minCdVelocity);
        QCOMPARE(settings.locationDatabaseName, database);
        QCOMPARE(SimulationDefaults::outputFolder(), folder.path() + "/sim_output/");
    }

    void theOptimalMassAndColumnSettingsComeFromTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QVector<double>>("masses");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("search");
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<bool>("longNames");
        QTest::newRow("no settings file") << QByteArray() << QVector<double>{0, 500, 25} << 0.001 << false
                                          << QStringList{"0|1|2|13|3|4|5|7|22|8", "27|2|14|13|3|12|15|8|9|10|11|16"}
                                          << true;
        QTest::newRow("settings file") << kSettings << QVector<double>{40, 90, 5} << 0.02 << true
                                       << QStringList{"3|4", "5"} << false;
    }

    void theOptimalMassAndColumnSettingsComeFromTheSettingsFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVector<double>, masses);
        QFETCH(double, tolerance);
        QFETCH(bool, search);
        QFETCH(QStringList, lists);
        QFETCH(bool, longNames);
        QTemporaryDir folder(QDir::tempPath() + "/orvex-simulation-settings-XXXXXX");
        COrvexGlobal global;
        QVERIFY(readSettings(global, folder, file));

        const SimulationSettings settings = SimulationDefaults::currentSettings();
        // The outer parentheses keep the commas inside the braces from being taken as further
        // macro arguments.
        QCOMPARE((QVector<double>{settings.optmassStartMassG, settings.optmassEndMassG, settings.optmassStepMassG}),
                 masses);
        QCOMPARE(settings.optmassTolerance, tolerance);
        QCOMPARE(settings.optmassAutoCalc, search);
        QCOMPARE((QStringList{settings.simDisplayList, settings.recMotorsDisplayList}), lists);
        QCOMPARE(settings.useLongColumnNames, longNames);
    }
};

ORVEX_TEST(TestGlobalSimulationSettings)
#include "tst_GlobalSimulationSettings.moc"
