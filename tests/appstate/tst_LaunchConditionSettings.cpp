/*
 * Checks how launch conditions move between the settings file, the single SimulationDefinition
 * that COrvexGlobal holds, and new simulations. Each site has its own section, named after the
 * site with "_LaunchConditions" added, while keys such as SamplesPerSecond are shared by the sites
 * in "Simulation". LaunchFixture writes an optional settings file into a temporary folder and has
 * the global read it. The tests then switch sites, write and read back, or let a second global
 * read the same file, and compare the definition or the raw section text.
 */
#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "simulation/CSimulation.h"
#include "simulation/CSimulationPresets.h"
#include "simulation/SimulationDefinition.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two sites and the shared "Simulation" keys, as a user's settings file holds them.
const QByteArray kTwoSites = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<OrvexSettings>\n"
                             "<Simulation><SamplesPerSecond>400</SamplesPerSecond></Simulation>\n"
                             "<EARTH_LaunchConditions><NSLatitude>45.5</NSLatitude>"
                             "<GuideLen>1500</GuideLen></EARTH_LaunchConditions>\n"
                             "<DESERT_LaunchConditions><NSLatitude>35.25</NSLatitude>"
                             "<Booster1Staging>2|1|150|0|0|0|0|0|28|0|0|0|0|0|0|0|28|0|0|0|0|0|0|0</Booster1Staging>"
                             "</DESERT_LaunchConditions>\n"
                             "</OrvexSettings>\n";

// The folder is declared before the global, so it is created first and removed last; the global's
// settings file lives inside it.
struct LaunchFixture
{
    QTemporaryDir folder{QDir::tempPath() + "/orvex-launch-XXXXXX"};
    COrvexGlobal global;

    // Without text no file is written, and readSettings() then leaves the defaults of a first
    // start.
    explicit LaunchFixture(const QByteArray &settings = QByteArray())
    {
        global.userDataFolder = folder.path() + "/";
        global.setSettingsFile("OrvexSettings.dat");
        if (!settings.isEmpty()) {
            QFile file(global.settingsPath());
            if (file.open(QIODevice::WriteOnly))
                file.write(settings);
        }
        global.readSettings();
    }

    // Flattens a section into "key=value" lines so that two states of it can be compared as one
    // string. The line end after each value lets a search prove where the value stops.
    QString sectionText(const QString &section) const
    {
        QString text;
        for (const QString &key : global.settings()->keys(section)) {
            QString value;
            global.settings()->getString(section, key, QString(), value);
            text += key + "=" + value + "\n";
        }
        return text;
    }
};

} // namespace

class TestLaunchConditionSettings : public QObject
{
    Q_OBJECT
private slots:
    void defaultsOfTheFirstStart()
    {
        LaunchFixture f;
        const SimulationDefinition &d = *f.global.launchConditions();
        QCOMPARE(d.samplesPerSecond, 800.0);
        QVERIFY(d.calcResolution);
        QCOMPARE(d.simulationType, 4);
        QCOMPARE(d.launchGuideLenMm, 914.4);
        QCOMPARE(d.launchAltitudeM, 213.36);
        QCOMPARE(d.launchBarometerMmHg, 750.062);
        QCOMPARE(d.launchLatitudeDeg, 37.0);
        QCOMPARE(d.launchWindLowSpeedMs, 3.57632);
        QCOMPARE(d.launchWindPreset, 99);
        QCOMPARE(d.launchCloudCoverPreset, 6);
        QCOMPARE(d.nsims, 0);
        QCOMPARE(d.launchLossPreset, 2);
        QCOMPARE(d.launchLossPercent, 0.99);
        QCOMPARE(d.launchVariableIgnitionDelaySec, 0.08);
        QCOMPARE(d.windTable.count(), 0);
    }

    void presetsAreBuiltOnce()
    {
        LaunchFixture f;
        CSimulationPresets *presets = f.global.simulationPresets();
        QVERIFY(presets);
        // Runs over the indexes below MapCount, so a map added to the range without being built
        // makes this fail.
        for (int map = 0; map < CSimulationPresets::MapCount; ++map)
            QVERIFY(presets->map(map));
        // Compares the pointer itself: reading again or resetting must keep the same object, so
        // that pointers handed out earlier stay usable.
        f.global.readSettings();
        QCOMPARE(f.global.simulationPresets(), presets);
        QVERIFY(f.global.factoryReset());
        QCOMPARE(f.global.simulationPresets(), presets);
    }

    void theSiteChoosesTheSection()
    {
        LaunchFixture f(kTwoSites);
        // The reference is kept across the later reads, which works because readLaunchConditions()
        // refills the same object in place.
        SimulationDefinition &d = *f.global.launchConditions();
        QCOMPARE(d.launchLatitudeDeg, 45.5);
        QCOMPARE(d.launchGuideLenMm, 1500.0);
        QCOMPARE(d.samplesPerSecond, 400.0);
        // The EARTH section has no Booster1Staging, so 28 is the default test type.
        QCOMPARE(d.booster1Staging.testType(0), 28u);

        // DESERT names no GuideLen, so the length goes back to the default 914.4 and does not keep
        // the 1500 of EARTH. Its staging text starts with 2, which becomes test type 0, while the
        // shared 400 samples stay.
        f.global.readLaunchConditions("DESERT");
        QCOMPARE(d.launchLatitudeDeg, 35.25);
        QCOMPARE(d.launchGuideLenMm, 914.4);
        QCOMPARE(d.samplesPerSecond, 400.0);
        QCOMPARE(d.booster1Staging.testType(0), 2u);

        // A site without a section is no error: its conditions become the defaults, and the shared
        // sample rate still comes from the file.
        f.global.readLaunchConditions("NOWHERE");
        QCOMPARE(d.launchLatitudeDeg, 37.0);
        QCOMPARE(d.samplesPerSecond, 400.0);
        QCOMPARE(d.booster1Staging.testType(0), 28u);
    }

    void siteNamesOfAnyScript()
    {
        LaunchFixture f;
        // The name holds a letter outside ASCII and becomes part of the section's name, so the
        // latitude can be found again only if both name and section survive the file.
        f.global.locationDataBaseName = QString::fromUtf8("R\u00e9nac");
        f.global.launchConditions()->launchLatitudeDeg = 47.6625;
        f.global.writeSettings();
        // The file is closed before a second global opens the same path.
        QVERIFY(f.global.closeSettingsFile());

        COrvexGlobal next;
        next.userDataFolder = f.global.userDataFolder;
        next.setSettingsFile("OrvexSettings.dat");
        next.readSettings();
        QCOMPARE(next.locationDataBaseName, QString::fromUtf8("R\u00e9nac"));
        QCOMPARE(next.launchConditions()->launchLatitudeDeg, 47.6625);
    }

    void unstorableNameIsReported()
    {
        LaunchFixture f;
        // The expected warning must be announced before the call that causes it, and Qt Test fails
        // the test if it does not come. The blank and the apostrophe cannot stand in an XML
        // element name, which is what a section becomes.
        QTest::ignoreMessage(QtWarningMsg,
                             "The settings file cannot hold the key \"GuideLen\" of section \"Smith's Field_LaunchConditions\".");
        f.global.writeString("Smith's Field_LaunchConditions", "GuideLen", "1");
    }

    void coordinatesKeepTheirDigits()
    {
        LaunchFixture f;
        SimulationDefinition &d = *f.global.launchConditions();
        d.launchLatitudeDeg = -33.123456789012;
        d.launchLongitudeDeg = -122.123456789012;
        d.launchAltitudeM = 1234.56789012345;
        d.launchGuideLenMm = 1000.123456;
        f.global.writeLaunchConditions("EARTH");
        // Cleared so that the values compared below can only have come from the file.
        d.launchLatitudeDeg = d.launchLongitudeDeg = d.launchAltitudeM = 0;
        f.global.readLaunchConditions("EARTH");
        QCOMPARE(d.launchLatitudeDeg, -33.123456789012);
        QCOMPARE(d.launchLongitudeDeg, -122.123456789012);
        QCOMPARE(d.launchAltitudeM, 1234.56789012345);
        // The guide length is written with fewer digits than the coordinates: 1000.123456 comes
        // back as 1000.12.
        QCOMPARE(d.launchGuideLenMm, 1000.12);
    }

    void writingTwiceGivesTheSameSections()
    {
        LaunchFixture f(kTwoSites);
        // The leading 2 is the number of rows, followed by three values for each: 100, 5, 90 and
        // 500, 8.5, 180.
        f.global.launchConditions()->windTable.fromString("2|100|5|90|500|8.5|180");
        f.global.launchConditions()->uncertainties.values[UncertaintySet::Cd] = 0.05;
        f.global.writeSettings();
        const QString site = f.sectionText("EARTH_LaunchConditions");
        const QString competition = f.sectionText("CompetitionSettings");
        QVERIFY(site.contains("LaunchWindTable=2|100|5|90|500|8.5|180\n"));
        // Reading what was just written and writing it again must change nothing, so values do not
        // drift each time the program saves.
        f.global.readSettings();
        f.global.writeSettings();
        QCOMPARE(f.sectionText("EARTH_LaunchConditions"), site);
        QCOMPARE(f.sectionText("CompetitionSettings"), competition);
    }

    void newSimulationsCopyTheDefaults()
    {
        LaunchFixture f(kTwoSites);
        CSimulation simulation;
        // The simulation is given no global, yet it takes 45.5 and 1500 from the EARTH section and
        // 400 from the shared one.
        simulation.applyDefaultLaunchDefinition();
        QCOMPARE(simulation.definition().launchLatitudeDeg, 45.5);
        QCOMPARE(simulation.definition().samplesPerSecond, 400.0);
        QCOMPARE(simulation.definition().launchGuideLenMm, 1500.0);
    }
};

ORVEX_TEST(TestLaunchConditionSettings)
#include "tst_LaunchConditionSettings.moc"
