/*
 * Checks which files a simulation writes, how they are named, which of them a release or a removal
 * deletes, and which sample file a request reads. simulationOutputNames() works out the names as
 * plain text; SimulationOutputFiles takes them once through buildNames() and keeps them until its
 * sample files are released with removal. The deletion tests create an empty file under each name
 * and then list what is left. The last tests cover the output folder's place and the clearing of
 * leftovers from it.
 */
#include "common/SampleFileBytes.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "simulation/SimulationOutputFiles.h"

#include <QDir>
#include <QSet>
#include <QTest>

namespace {

// The folder need not exist: the tests that use it compare names and open no file.
const QString kFolder = QStringLiteral("/data/sim_output/");
const QString kGuid = QStringLiteral("{0f8e7a1c-2b3d-4e5f-8a9b-0c1d2e3f4a5b}");

// Gives the fifteen names in a fixed order, six single files and then sample, text and landing
// pattern for each of the three stages. The lists of surviving files below follow this order.
QStringList allNames(const SimulationOutputNames &names)
{
    QStringList list{names.nominalSample, names.nominalText, names.splashHeader, names.splashSite,
                     names.gpxReport, names.kmlReport};
    for (int i = 0; i < 3; ++i)
        list << names.stageSample[i] << names.stageText[i] << names.splashPattern[i];
    return list;
}

// Opening for writing creates the file empty, and the QFile closes it on leaving the function.
void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// Keeps the order of the given paths and returns bare file names, so that the expected lists need
// no scratch folder in them.
QStringList existing(const QStringList &paths)
{
    QStringList present;
    for (const QString &path : paths)
        if (QFile::exists(path))
            present << QFileInfo(path).fileName();
    return present;
}

} // namespace

class TestSimulationOutputFiles : public QObject
{
    Q_OBJECT
private slots:
    void namesJoinFolderDesignIdentityAndPodMark_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("pod");
        QTest::addColumn<QStringList>("expected");
        // nominal sample, its text, stage 2 sample, its text, splash header, site, pattern 3, GPX, KML
        const QString u = "_" + kGuid;
        // Only the last suffix is cut, so My.Rocket.rkt gives My.Rocket. The design's own folder
        // plays no part in the names. The raw sample files carry the identity alone; the tables
        // and reports carry the design name too.
        QTest::newRow("design with dots")
            << "/home/flyer/designs/My.Rocket.rkt" << kGuid << false
            << QStringList{"SIM_NOMINAL" + u + ".tmp", "My.Rocket_NOMINAL" + u + ".csv",
                           "SIM_STAGE_2" + u + ".tmp", "My.Rocket_STAGE_2" + u + ".csv",
                           "My.Rocket_SPLASH_HDR" + u + ".csv", "My.Rocket_SPLASH_SITE" + u + ".csv",
                           "My.Rocket_SPLASH_3" + u + ".csv", "My.Rocket_SPLASH" + u + ".gpx",
                           "My.Rocket_SPLASH" + u + ".kml"};
        QTest::newRow("design without a dot")
            << "Rocket" << kGuid << false
            << QStringList{"SIM_NOMINAL" + u + ".tmp", "Rocket_NOMINAL" + u + ".csv", "SIM_STAGE_2" + u + ".tmp",
                           "Rocket_STAGE_2" + u + ".csv", "Rocket_SPLASH_HDR" + u + ".csv",
                           "Rocket_SPLASH_SITE" + u + ".csv", "Rocket_SPLASH_3" + u + ".csv",
                           "Rocket_SPLASH" + u + ".gpx", "Rocket_SPLASH" + u + ".kml"};
        // A backslash separates folders as well, on whatever platform the test runs:
        // C:\Designs\Old.rkt gives Old.
        QTest::newRow("design saved elsewhere")
            << "C:\\Designs\\Old.rkt" << kGuid << false
            << QStringList{"SIM_NOMINAL" + u + ".tmp", "Old_NOMINAL" + u + ".csv", "SIM_STAGE_2" + u + ".tmp",
                           "Old_STAGE_2" + u + ".csv", "Old_SPLASH_HDR" + u + ".csv", "Old_SPLASH_SITE" + u + ".csv",
                           "Old_SPLASH_3" + u + ".csv", "Old_SPLASH" + u + ".gpx", "Old_SPLASH" + u + ".kml"};
        // Without a design the name part is empty and the names begin with the underscore.
        QTest::newRow("no design")
            << "" << kGuid << false
            << QStringList{"SIM_NOMINAL" + u + ".tmp", "_NOMINAL" + u + ".csv", "SIM_STAGE_2" + u + ".tmp",
                           "_STAGE_2" + u + ".csv", "_SPLASH_HDR" + u + ".csv", "_SPLASH_SITE" + u + ".csv",
                           "_SPLASH_3" + u + ".csv", "_SPLASH" + u + ".gpx", "_SPLASH" + u + ".kml"};
        // An empty identity leaves its underscore in place, as in R_NOMINAL_.csv.
        QTest::newRow("never run") << "R.rkt" << "" << false
                                   << QStringList{"SIM_NOMINAL_.tmp", "R_NOMINAL_.csv", "SIM_STAGE_2_.tmp",
                                                  "R_STAGE_2_.csv", "R_SPLASH_HDR_.csv", "R_SPLASH_SITE_.csv",
                                                  "R_SPLASH_3_.csv", "R_SPLASH_.gpx", "R_SPLASH_.kml"};
        // The pod mark follows the identity in the nominal sample file and its text twin. The
        // stage, landing and report names stay as they are without a pod.
        QTest::newRow("pod") << "R.rkt" << kGuid << true
                             << QStringList{"SIM_NOMINAL" + u + "pod.tmp", "R_NOMINAL" + u + "pod.csv",
                                            "SIM_STAGE_2" + u + ".tmp", "R_STAGE_2" + u + ".csv",
                                            "R_SPLASH_HDR" + u + ".csv", "R_SPLASH_SITE" + u + ".csv",
                                            "R_SPLASH_3" + u + ".csv", "R_SPLASH" + u + ".gpx",
                                            "R_SPLASH" + u + ".kml"};
    }

    void namesJoinFolderDesignIdentityAndPodMark()
    {
        QFETCH(QString, design);
        QFETCH(QString, identity);
        QFETCH(bool, pod);
        QFETCH(QStringList, expected);
        const SimulationOutputNames names = simulationOutputNames(kFolder, design, identity, pod);
        const QStringList actual{names.nominalSample, names.nominalText,    names.stageSample[1],
                                 names.stageText[1],  names.splashHeader,   names.splashSite,
                                 names.splashPattern[2], names.gpxReport, names.kmlReport};
        QStringList withFolder;
        for (const QString &name : expected)
            withFolder << kFolder + name;
        // The folder is put directly before each name with nothing between, so a folder has to be
        // passed with its closing slash.
        QCOMPARE(actual, withFolder);
        QCOMPARE(names.stageSample[0], kFolder + "SIM_STAGE_1_" + identity + ".tmp");
        QVERIFY(names.splashPattern[0].endsWith("_SPLASH_1_" + identity + ".csv"));
    }

    void twoSimulationsOfOneDesignShareNoFile()
    {
        const QStringList first = allNames(simulationOutputNames(kFolder, "Same.rkt", kGuid, false));
        const QStringList second =
            allNames(simulationOutputNames(kFolder, "Same.rkt", "{11111111-2222-3333-4444-555555555555}", false));
        // A set drops duplicates, so 30 entries prove both that the two simulations share no name
        // and that the fifteen names of each differ among themselves.
        QSet<QString> every;
        for (const QString &name : first + second)
            every.insert(name);
        QCOMPARE(every.size(), 2 * 15);
    }

    void namesAreBuiltOnceUntilTheSampleFilesAreRemoved()
    {
        const QString folder = orvextest::scratchDir("named") + "/";
        SimulationOutputFiles files;
        QVERIFY(!files.nominalSamples.isNamed());
        QVERIFY(files.buildNames(folder, "First.rkt", "{a}", false));
        QCOMPARE(files.nominalSamples.fileName(), folder + "SIM_NOMINAL_{a}.tmp");
        QCOMPARE(files.nominalSamples.textFileName(), folder + "First_NOMINAL_{a}.csv");
        QCOMPARE(files.stageSamples[2].fileName(), folder + "SIM_STAGE_3_{a}.tmp");
        QCOMPARE(files.stageSamples[2].textFileName(), folder + "First_STAGE_3_{a}.csv");
        QVERIFY(files.stageSamples[0].isNamed());
        QCOMPARE(files.splashHeader.fileName(), folder + "First_SPLASH_HDR_{a}.csv");
        QCOMPARE(files.splashSite.fileName(), folder + "First_SPLASH_SITE_{a}.csv");
        QCOMPARE(files.splashPattern[1].fileName(), folder + "First_SPLASH_2_{a}.csv");
        QCOMPARE(files.kmlReport, folder + "First_SPLASH_{a}.kml");

        // With names in place the call still succeeds but ignores the new design, identity and pod
        // mark.
        QVERIFY(files.buildNames(folder, "Renamed.rkt", "{b}", true));
        QCOMPARE(files.nominalSamples.textFileName(), folder + "First_NOMINAL_{a}.csv");
        // A release without removal keeps the names, so the next buildNames() changes nothing
        // either.
        files.releaseDataFiles(false);
        QVERIFY(files.buildNames(folder, "Renamed.rkt", "{b}", true));
        QCOMPARE(files.nominalSamples.textFileName(), folder + "First_NOMINAL_{a}.csv");
        // A release with removal forgets the names, and the next call takes the new ones.
        files.releaseDataFiles(true);
        QVERIFY(files.buildNames(folder, "Renamed.rkt", "{b}", true));
        QCOMPARE(files.nominalSamples.fileName(), folder + "SIM_NOMINAL_{b}pod.tmp");
        QCOMPARE(files.nominalSamples.textFileName(), folder + "Renamed_NOMINAL_{b}pod.csv");
        QCOMPARE(files.gpxReport, folder + "Renamed_SPLASH_{b}.gpx");
    }

    void releasingWithRemovalDeletesSampleFilesAndTextTwinsOnly()
    {
        const QString folder = orvextest::scratchDir("released") + "/";
        SimulationOutputFiles files;
        files.buildNames(folder, "R.rkt", "{c}", false);
        const SimulationOutputNames names = simulationOutputNames(folder, "R.rkt", "{c}", false);
        const QStringList all = allNames(names);
        for (const QString &path : all)
            touch(path);
        files.releaseDataFiles(false);
        // Nothing may be gone after a release without removal. This also proves that each file was
        // created, without which the next check would mean little.
        QCOMPARE(existing(all).size(), all.size());
        files.releaseDataFiles(true);
        // The eight sample files and text twins are gone; the landing tables and the two reports
        // are results in their own right and stay.
        QCOMPARE(existing(all), (QStringList{"R_SPLASH_HDR_{c}.csv", "R_SPLASH_SITE_{c}.csv", "R_SPLASH_{c}.gpx",
                                             "R_SPLASH_{c}.kml", "R_SPLASH_1_{c}.csv", "R_SPLASH_2_{c}.csv",
                                             "R_SPLASH_3_{c}.csv"}));
        QVERIFY(!files.nominalSamples.isNamed());
        QVERIFY(!files.stageSamples[2].isNamed());
    }

    void removingLandingFilesLeavesTheSampleFiles()
    {
        const QString folder = orvextest::scratchDir("landing") + "/";
        SimulationOutputFiles files;
        files.buildNames(folder, "R.rkt", "{d}", false);
        const QStringList all = allNames(simulationOutputNames(folder, "R.rkt", "{d}", false));
        for (const QString &path : all)
            touch(path);
        files.removeLandingFiles();
        // The reverse of a release with removal: the landing tables and reports go, and the eight
        // sample files and text twins stay.
        QCOMPARE(existing(all), (QStringList{"SIM_NOMINAL_{d}.tmp", "R_NOMINAL_{d}.csv", "SIM_STAGE_1_{d}.tmp",
                                             "R_STAGE_1_{d}.csv", "SIM_STAGE_2_{d}.tmp", "R_STAGE_2_{d}.csv",
                                             "SIM_STAGE_3_{d}.tmp", "R_STAGE_3_{d}.csv"}));
    }

    void removingLandingFilesWithoutReportNamesDeletesTheDatabases()
    {
        const QString folder = orvextest::scratchDir("landing-no-reports") + "/";
        SimulationOutputFiles files;
        files.buildNames(folder, "R.rkt", "{e}", false);
        // With the two names cleared the removal has no path for the reports, so their files
        // outlast it while the landing tables are deleted as usual.
        files.gpxReport.clear();
        files.kmlReport.clear();
        const SimulationOutputNames names = simulationOutputNames(folder, "R.rkt", "{e}", false);
        const QStringList all = allNames(names);
        for (const QString &path : all)
            touch(path);
        files.removeLandingFiles();
        QVERIFY(!QFile::exists(names.splashHeader));
        QVERIFY(!QFile::exists(names.splashPattern[2]));
        QVERIFY(QFile::exists(names.gpxReport));
        QVERIFY(QFile::exists(names.kmlReport));
    }

    void theFlagsChooseTheSampleFile_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("records");
        // The record counts 3, 1 and 2 tell the nominal file, stage file 1 and stage file 2 apart.
        // The bit 2 for converted values does not change the choice: 4 and 4 + 2 both give stage
        // file 1.
        QTest::newRow("nominal") << 0 << 3;
        QTest::newRow("nominal, converted") << 2 << 3;
        QTest::newRow("stage file 1") << 4 << 1;
        QTest::newRow("first booster, converted") << 6 << 1;
        QTest::newRow("stage file 2") << 8 << 2;
        QTest::newRow("second booster, converted") << 10 << 2;
        // 4 + 8 asks for both stage files at once; the first one wins.
        QTest::newRow("both stage flags") << 12 << 1;
    }

    void theFlagsChooseTheSampleFile()
    {
        QFETCH(int, flags);
        QFETCH(int, records);
        const QString folder = orvextest::scratchDir("chosen") + "/";
        SimulationOutputFiles files;
        files.buildNames(folder, "R.rkt", "{f}", false);
        // Each file gets as many records as no other has, so the number read back says which file
        // was opened.
        QVERIFY(samplefile::writeNumberedFile(files.nominalSamples.fileName(), 3, 3));
        QVERIFY(samplefile::writeNumberedFile(files.stageSamples[0].fileName(), 1, 1));
        QVERIFY(samplefile::writeNumberedFile(files.stageSamples[1].fileName(), 2, 2));
        int count = -1;
        QVERIFY(files.allSamples(count, 100, flags));
        QCOMPARE(count, records);
        // The window up to 1e12 takes in the whole file. The extra flag must not disturb the
        // choice of file, which the count below checks.
        QVERIFY(files.samplesBetween(0, 1e12, 100, flags | SIM_DATA_File::ReleaseFirst));
        QCOMPARE(files.sampleFile(flags).count(), records);
    }

    void missingDataGiveAnInternalError_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("all samples") << false;
        QTest::newRow("samples between") << true;
    }

    void missingDataGiveAnInternalError()
    {
        QFETCH(bool, window);
        ScriptedPrompts prompts;
        SimulationOutputFiles files;
        int count = -1;
        // No names were built, so there is no file to read. Both ways of asking must return null
        // rather than fail on the missing file.
        const SimulationSample *samples = window ? files.samplesBetween(0, 1, 100, SimulationOutputFiles::StageFile1)
                                                 : files.allSamples(count, 100, SimulationOutputFiles::StageFile1);
        QVERIFY(!samples);
        // One message per request, and no second one from deeper down. The two blanks before the
        // last word belong to the text compared.
        QCOMPARE(prompts.texts("message"),
                 QStringList{"INTERNAL ERROR: No simulation data available for the requested  simulation."});
        QCOMPARE(prompts.titles(), QStringList{"Orvex simulation"});
    }

    void theOutputFolderIsUnderTheDataFolder()
    {
        QCOMPARE(simulationOutputFolderPath(), "./sim_output/");
    }

    void cleaningRemovesLeftoverSampleAndTableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("tmp") << "SIM_NOMINAL_x.tmp" << true;
        QTest::newRow("TMP") << "OLD.TMP" << true;
        QTest::newRow("csv") << "R_SPLASH_SITE_x.csv" << true;
        QTest::newRow("CSV") << "R_NOMINAL.CSV" << true;
        // The suffix counts in all small or all capital letters; mixed spellings such as Tmp and
        // Csv are left alone.
        QTest::newRow("Tmp") << "mixed.Tmp" << false;
        QTest::newRow("Csv") << "mixed.Csv" << false;
        QTest::newRow("gpx") << "R_SPLASH_x.gpx" << false;
        QTest::newRow("kml") << "R_SPLASH_x.kml" << false;
        // The suffix must end the name, so a .tmp in its middle does not count.
        QTest::newRow("tmp inside the name") << "notes.tmp.txt" << false;
        QTest::newRow("no suffix") << "tmp" << false;
    }

    void cleaningRemovesLeftoverSampleAndTableFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        const QDir folder(orvextest::scratchDir("sim_output"));
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A folder with a matching name shows that the cleaning takes files and not folders.
        QVERIFY(folder.mkpath("kept.tmp"));
        cleanSimOutputFolder(folder.path() + "/");
        QCOMPARE(!QFile::exists(folder.filePath(name)), removed);
        QVERIFY(QFileInfo(folder.filePath("kept.tmp")).isDir());
        // Removes the file in the rows where the cleaning rightly kept it, so that a row does not
        // leave it behind.
        QFile::remove(folder.filePath(name));
    }

    void cleaningAMissingFolderDoesNothing()
    {
        cleanSimOutputFolder(orvextest::scratchDir("x") + "/no-such-folder/");
        // The cleaning must not create the folder it was asked to clear.
        QVERIFY(!QFileInfo::exists(orvextest::scratchDir("x") + "/no-such-folder"));
    }
};

ORVEX_TEST(TestSimulationOutputFiles)
#include "tst_SimulationOutputFiles.moc"
