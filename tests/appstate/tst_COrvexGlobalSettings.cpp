/*
 * Follows the settings from the file through COrvexGlobal's members and back to the file, each
 * test on a temporary folder or a bare object. readSettings loads the file into an in-memory
 * object and fills the members, writeSettings and writeFlightProfileOptions put members back into
 * that object, and closeSettingsFile saves it and lets it go. The tests compare key texts or raw
 * bytes on disk, and also cover missing, damaged and unwritable files, the typed readers and
 * writers, and the curve styles, which are shared by the whole process and need the variable table
 * first.
 */
#include "appstate/COrvexGlobal.h"
#include "appstate/GraphCurveStyle.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanConfigFile.h"
#include "simulation/SimulationDefinition.h"
#include "simulation/SimulationVariables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using KeyTexts = QMap<QPair<QString, QString>, QString>;

// The texts of every key of the sections in a settings file.
KeyTexts readKeyTexts(const QString &path, const QStringList &sections)
{
    // A file that cannot be loaded gives an empty map, so the callers' checks for keys or counts
    // fail instead of passing on nothing.
    QzanConfigFile file(path);
    if (!file.load())
        return {};
    KeyTexts texts;
    for (const QString &section : sections) {
        for (const QString &key : file.keys(section)) {
            QString value;
            file.getString(section, key, QString(), value);
            texts.insert({section, key}, value);
        }
    }
    return texts;
}

// The expected default texts, one "section<TAB>key<TAB>text" line each.
KeyTexts expectedDefaults()
{
    QFile file(QStringLiteral(ORVEX_TEST_DATA "/settings/defaults.tsv"));
    // Missing test data also ends in an empty map; the count of 393 in
    // firstStartWritesEveryDefault then reports it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    KeyTexts texts;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#'))
            continue;
        const QStringList parts = line.split('\t');
        // The section and key must be present, but value(2) gives an empty text when the third
        // field is missing, so a default that is empty needs no trailing tab.
        texts.insert({parts.at(0), parts.at(1)}, parts.value(2));
    }
    return texts;
}

QStringList sectionsOf(const KeyTexts &texts)
{
    QStringList sections;
    // The map is sorted by section and then by key, so the sections come out in sorted order, each
    // listed once however many keys it has.
    for (auto it = texts.keyBegin(); it != texts.keyEnd(); ++it) {
        if (!sections.contains(it->first))
            sections.append(it->first);
    }
    return sections;
}

// A global whose user data folder is a fresh folder; the settings file lies there.
struct Fixture
{
    // Declared before the global so that it is destroyed after it: the folder still exists while
    // the global's destructor runs.
    QTemporaryDir folder{QDir::tempPath() + "/orvex-settings-XXXXXX"};
    std::unique_ptr<COrvexGlobal> global = std::make_unique<COrvexGlobal>();

    Fixture()
    {
        // The trailing slash is needed because the file name is appended to this text as it
        // stands, as settingsFileName shows.
        global->userDataFolder = folder.path() + "/";
        global->installRoot = folder.path() + "/install/";
        global->setSettingsFile("OrvexSettings.dat");
    }

    QString path() const { return folder.path() + "/OrvexSettings.dat"; }

    // A new global on the same folder, as at the next start.
    void restart()
    {
        // The old object has to go first. Assigning the new one directly would construct it while
        // the old one still lived, and the old destructor would then run last, although
        // destruction is what clears the process-wide pointers.
        global.reset();
        global = std::make_unique<COrvexGlobal>();
        global->userDataFolder = folder.path() + "/";
        global->setSettingsFile("OrvexSettings.dat");
    }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure too. The file is closed when the local object goes out of
    // scope, so the bytes are in place before the caller reads the settings.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestCOrvexGlobalSettings : public QObject
{
    Q_OBJECT
private slots:
    void firstStartWritesEveryDefault()
    {
        Fixture f;
        // A missing file is no error for the return value. The two flags tell the cases apart:
        // load failed and not found means a first start, load failed but found means a damaged
        // file.
        QVERIFY(f.global->readSettings());
        QVERIFY(f.global->settingsLoadFailed());
        QVERIFY(!f.global->settingsFileFound());
        QVERIFY(!QFile::exists(f.path()));
        QVERIFY(!QFile::exists(f.path() + ".bak"));

        f.global->writeSettings();
        // The flight profile section is not part of writeSettings; it appears only after its own
        // writer has run, so a complete file needs both calls before the close.
        QVERIFY(!f.global->settings()->hasSection("FlightProfile"));
        f.global->writeFlightProfileOptions();
        QVERIFY(f.global->closeSettingsFile());
        // A successful close drops the in-memory object. After a failed one it stays, see
        // failedSaveKeepsTheObject.
        QCOMPARE(f.global->settings(), nullptr);

        const KeyTexts expected = expectedDefaults();
        QCOMPARE(expected.size(), 393);
        KeyTexts written = readKeyTexts(f.path(), sectionsOf(expected));
        // This text depends on the temporary folder, so it cannot stand in the data file. take
        // removes it from the map, as it does below for the site's texts, which keeps the size
        // comparison at the end exact.
        QCOMPARE(written.take({"EngineDatabase", "EngineFilePath"}), f.folder.path() + "/Data");

        // The site's texts are those of an empty wind table, no uncertainties and no staging events.
        const QString site = "EARTH_LaunchConditions";
        QString text;
        WindTable().toString(text);
        QCOMPARE(written.take({site, "LaunchWindTable"}), text);
        text.clear();
        UncertaintySet().toString(text);
        QCOMPARE(written.take({site, "LaunchUncertainties"}), text);
        CSimulationEvent cleared;
        // Reading an empty text gives the cleared event, whose written form is what both booster
        // keys must hold.
        cleared.fromSettingsString(QString());
        cleared.toSettingsString(text);
        QCOMPARE(written.take({site, "Booster1Staging"}), text);
        QCOMPARE(written.take({site, "Booster2Staging"}), text);
        // The fallback text names the section and key, so a missing key shows up by name in the
        // failure message and cannot be mistaken for an empty value.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(written.value(it.key(), "<absent " + it.key().first + "/" + it.key().second + ">"), it.value());
        // The loop finds missing or wrong keys only; the size finds keys that were written in
        // these sections but are not in the list.
        QCOMPARE(written.size(), expected.size());
    }

    void defaultsReadBackIdentical()
    {
        Fixture f;
        f.global->readSettings();
        f.global->writeSettings();
        QVERIFY(f.global->closeSettingsFile());
        // Whole bytes are compared, not just key texts, so the order and layout of the file must
        // also survive a load and a save without changes.
        const QByteArray first = fileBytes(f.path());

        f.restart();
        QVERIFY(f.global->readSettings());
        QVERIFY(!f.global->settingsLoadFailed());
        QVERIFY(f.global->settingsFileFound());
        f.global->writeSettings();
        QVERIFY(f.global->closeSettingsFile());
        QCOMPARE(fileBytes(f.path()), first);
    }

    void defaultMembers()
    {
        Fixture f;
        // There is no file in the fresh folder, so the values below are the defaults that
        // readSettings itself puts into the members.
        f.global->readSettings();
        COrvexGlobal &g = *f.global;
        QCOMPARE(g.minStableVelocity, 13.411);
        QCOMPARE(g.engineOverhang, 12.7);
        QCOMPARE(g.simDisplayList, QString("0|1|2|13|3|4|5|7|22|8"));
        QCOMPARE(g.altitudeUnit, 2);
        QCOMPARE(g.lengthUnit, 0);
        QVERIFY(g.cameraTrackBall);
        QVERIFY(!g.isOpaque);
        QCOMPARE(g.graphPaper[COrvexGlobal::PaperCentimeters].pageSize, 50);
        QCOMPARE(g.graphPaper[COrvexGlobal::PaperMeters].gridSize, 0.01);
        QCOMPARE(g.databaseName("LightDatabase"), QString("GLIGHTS.DBS"));
        QCOMPARE(g.databaseNames.size(), 24);
        QCOMPARE(g.fplanGridLabelFont.family(), QString("System"));
        QCOMPARE(g.fplanGridLabelFont.pointSize(), 10);
        QCOMPARE(g.plotOptions.markerLineWidth, -4);
        QCOMPARE(g.plotOptions.ejectionColor.toString(), QString("rgb(0,128,255)"));
        QCOMPARE(g.flightProfile.spriteAngleStep, 0.0872665);
        QCOMPARE(g.flightProfile.defaultSpritePath, QString("./media"));
        QCOMPARE(g.templateRegistrationColor.toString(), QString("rgb(255,0,0)"));
        QCOMPARE(g.renderOptions.toString(), CRenderOptions().toString());
        QCOMPARE(g.locationDataBaseName, QString("EARTH"));
        QCOMPARE(g.mruLimit, 10);
        QCOMPARE(g.aeu_tcoLastEngineUpdatedDate, QString("2000-01-01"));
        QCOMPARE(g.finPivotRatio, 0.5);
        QVERIFY(g.option(OrvexOption::UseOnlyRocketryMaterials));
        QVERIFY(g.option(OrvexOption::PrintTempTubes));
        QVERIFY(!g.option(OrvexOption::PrintPlacementDrawingTubeFinsAndRingTails));
    }

    void completeFileFillsEveryMember()
    {
        Fixture f;
        const QString fixture = QStringLiteral(ORVEX_TEST_DATA "/settings/complete.dat");
        QVERIFY(QFile::copy(fixture, f.path()));
        QVERIFY(f.global->readSettings());
        QVERIFY(!f.global->settingsLoadFailed());

        // What was read must come back from the members alone.
        f.global->settings()->clear();
        // Since the object was emptied, a key can reach the new file only if a member held its
        // value and a writer put it back.
        f.global->writeSettings();
        f.global->writeFlightProfileOptions();
        QVERIFY(f.global->closeSettingsFile());

        const KeyTexts stored =
            readKeyTexts(fixture, sectionsOf(expectedDefaults()) << "FlightProfile" << "TESTSITE_LaunchConditions");
        const KeyTexts defaults = expectedDefaults();
        KeyTexts written = readKeyTexts(f.path(), sectionsOf(stored));
        // This option is written as 0 whatever the file held, and AllowGlideCP is not written at
        // all, so the loop below has to pass over both.
        QCOMPARE(written.take({"Options", "AllowMultipleEdits"}), QString("0"));
        QVERIFY(!written.contains({"Options", "AllowGlideCP"}));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            if (it.key().second == "AllowGlideCP" || it.key().second == "AllowMultipleEdits")
                continue;
            // The stored file keeps its launch conditions under another site name than the
            // defaults do, so the section is mapped first: TESTSITE_LaunchConditions is looked up
            // as EARTH_LaunchConditions.
            const QString defaultSection = QString(it.key().first).replace("TESTSITE", "EARTH");
            // This guards the test data. A stored text equal to the default would let a member
            // that was never read pass unnoticed, so a new key in the file needs a value that
            // differs.
            QVERIFY2(it.value() != defaults.value({defaultSection, it.key().second}), qPrintable(it.key().second));
            QCOMPARE(written.value(it.key(), "<absent " + it.key().first + "/" + it.key().second + ">"), it.value());
        }
        // Two fewer than stored: AllowMultipleEdits was taken out of the map above and
        // AllowGlideCP was never written.
        QCOMPARE(written.size(), stored.size() - 2);
    }

    void completeFileSpotChecks()
    {
        Fixture f;
        QVERIFY(QFile::copy(QStringLiteral(ORVEX_TEST_DATA "/settings/complete.dat"), f.path()));
        f.global->readSettings();
        const COrvexGlobal &g = *f.global;
        QCOMPARE(g.comments, QString::fromUtf8("Custom Comments \u00e9\u4e2d"));
        // QRect takes both corners as inside the rectangle, so this one is 291 wide (300 - 10 + 1)
        // and 381 high.
        QCOMPARE(g.componentDialogRect, QRect(QPoint(10, 20), QPoint(300, 400)));
        QCOMPARE(g.titleFont.family(), QString("Serif"));
        QCOMPARE(g.titleFont.pointSize(), 12);
        QCOMPARE(g.renderOptions.sideViewItems, 255u);
        QCOMPARE(g.exportRender3DOptions.imageWidth, 800);
        QCOMPARE(g.plotOptions.apogeeColor.toString(QzanColor::StyleFraction), QString("0.2|0.4|0.6"));
        QCOMPARE(g.flightProfile.n2DMaxSamples, 3003);
        QVERIFY(g.option(OrvexOption::AllowGlideCP));
        QVERIFY(!g.option(OrvexOption::AllowMultipleEdits));
        QVERIFY(!g.option(OrvexOption::UseOnlyRocketryMaterials));
        QCOMPARE(g.engineFilePath, QString::fromUtf8("/motors \u00e9/folder"));
    }

    void glideOptionSurvivesInTheLoadedFile()
    {
        Fixture f;
        QVERIFY(writeFile(f.path(), "<?xml version=\"1.0\"?><OrvexSettings><Options><AllowGlideCP>yes</AllowGlideCP>"
                                    "<AllowMultipleEdits>1</AllowMultipleEdits></Options></OrvexSettings>"));
        f.global->readSettings();
        QVERIFY(f.global->option(OrvexOption::AllowGlideCP));
        QVERIFY(!f.global->option(OrvexOption::AllowMultipleEdits));
        // The changed member does not reach the file, because writeSettings leaves this key alone.
        // The loaded text "yes" stays in the in-memory object and is saved again with it.
        f.global->setOption(OrvexOption::AllowGlideCP, false);
        f.global->writeSettings();
        QVERIFY(f.global->closeSettingsFile());
        const KeyTexts written = readKeyTexts(f.path(), {"Options"});
        QCOMPARE(written.value({"Options", "AllowGlideCP"}), QString("yes"));
        // Here the opposite holds: the stored 1 was read as false and is replaced by 0.
        QCOMPARE(written.value({"Options", "AllowMultipleEdits"}), QString("0"));
    }

    void transitionTemplateKeyIsOption15Only()
    {
        Fixture f;
        QVERIFY(writeFile(f.path(), "<?xml version=\"1.0\"?><OrvexSettings><Options><PrintTempTans>0</PrintTempTans>"
                                    "</Options></OrvexSettings>"));
        f.global->readSettings();
        // A second global without a file supplies the defaults to compare with. Both have finished
        // reading before the loop, and the loop asks each object directly instead of going through
        // the process-wide pointers.
        Fixture reference;
        reference.global->readSettings();
        for (int index = 0; index < CDesignSettings::OptionCount; ++index) {
            // Only the one option named in the file may differ. If its key also switched a
            // neighbouring option, the comparison at that index would fail.
            const bool expected = index == OrvexOption::PrintTempTans ? false : reference.global->option(index);
            QCOMPARE(f.global->option(index), expected);
        }
    }

    void damagedFileIsKeptAndReset()
    {
        Fixture f;
        // The text breaks off inside a closing tag, after a complete value of 3. That value must
        // not be used: the page is expected to be 0 below.
        const QByteArray damaged = "<?xml version=\"1.0\"?><OrvexSettings><UI><ActiveSettingsPage>3</Active";
        QVERIFY(writeFile(f.path(), damaged));
        QVERIFY(f.global->readSettings());
        QVERIFY(f.global->settingsLoadFailed());
        QVERIFY(f.global->settingsFileFound());
        QCOMPARE(fileBytes(f.path() + ".bak"), damaged);
        QCOMPARE(f.global->activeSettingsPage, 0);

        f.global->mruLimit = 4;
        // The reset brings the members back to their defaults, here mruLimit from 4 to 10, and
        // leaves the flags as on a first start. It writes no new file and leaves the kept copy as
        // it was.
        QVERIFY(f.global->factoryReset());
        QVERIFY(!QFile::exists(f.path()));
        QVERIFY(f.global->settingsLoadFailed());
        QVERIFY(!f.global->settingsFileFound());
        QCOMPARE(f.global->mruLimit, 10);
        QCOMPARE(fileBytes(f.path() + ".bak"), damaged);

        f.global->writeSettings();
        // Only this close creates a file under the normal name again, now holding the default
        // limit.
        QVERIFY(f.global->closeSettingsFile());
        QCOMPARE(readKeyTexts(f.path(), {"MRU"}).value({"MRU", "MRULimit"}), QString("10"));
    }

    // Putting the file aside writes no byte: it is kept whole where no write would succeed.
    void aDamagedFileIsKeptWhereNothingCanBeWritten_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aDamagedFileIsKeptWhereNothingCanBeWritten()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        // The damaged file has to be in place before the failure is switched on, since creating it
        // needs a working folder.
        folder.fileHolding("OrvexSettings.dat", "not xml at all");
        COrvexGlobal global;
        global.userDataFolder = folder.path() + "/";
        global.installRoot = folder.path() + "/install/";
        global.setSettingsFile("OrvexSettings.dat");
        // Only the read runs under the failure; the checks afterwards look at the folder in its
        // normal state.
        folder.whileFailing([&global] { return global.readSettings(); });
        QVERIFY(global.settingsLoadFailed());
        QCOMPARE(global.keptSettingsPath(), folder.filePath("OrvexSettings.dat.bak"));
        // The list must hold this single name, which shows that the original name is gone and that
        // no partial file was left beside the kept one.
        QCOMPARE(folder.fileNames(), QStringList{"OrvexSettings.dat.bak"});
        QCOMPARE(fileBytes(folder.filePath("OrvexSettings.dat.bak")), QByteArray("not xml at all"));
    }

    // An earlier kept file keeps its name and bytes; the newer one is kept under a name of its own.
    void anEarlierKeptFileStays()
    {
        Fixture f;
        QVERIFY(writeFile(f.path() + ".bak", "kept before"));
        QVERIFY(writeFile(f.path(), "not xml either"));
        f.global->readSettings();
        const QString kept = f.global->keptSettingsPath();
        // Only the start of the name is fixed, so the test asks the object for the path instead of
        // building it.
        QVERIFY2(QFileInfo(kept).fileName().startsWith("OrvexSettings.dat.orvex-kept-"), qPrintable(kept));
        QCOMPARE(fileBytes(kept), QByteArray("not xml either"));
        QCOMPARE(fileBytes(f.path() + ".bak"), QByteArray("kept before"));
    }

    void declinedResetOverwritesOnlyAfterTheCopy()
    {
        Fixture f;
        const QByteArray damaged = "not xml at all";
        QVERIFY(writeFile(f.path(), damaged));
        f.global->readSettings();
        // Writing without a reset is allowed after a failed load. It fills a new file from the
        // default members, while the damaged bytes already lie under the .bak name.
        f.global->writeSettings();
        QVERIFY(f.global->closeSettingsFile());
        QCOMPARE(fileBytes(f.path() + ".bak"), damaged);
        // Finding the key also proves that the new file can be loaded, because readKeyTexts
        // returns nothing for a file that cannot be.
        QVERIFY(readKeyTexts(f.path(), {"MRU"}).contains({"MRU", "MRUList"}));
    }

    void secondReadUsesTheObjectInMemory()
    {
        Fixture f;
        QVERIFY(writeFile(f.path(), "<?xml version=\"1.0\"?><OrvexSettings><MRU><MRULimit>5</MRULimit></MRU>"
                                    "</OrvexSettings>"));
        f.global->readSettings();
        QVERIFY(writeFile(f.path(), "<?xml version=\"1.0\"?><OrvexSettings><MRU><MRULimit>6</MRULimit></MRU>"
                                    "</OrvexSettings>"));
        // The zero shows that the second read really fills the member again. It must become 5 from
        // the object in memory, not 6 from the changed file and not stay 0.
        f.global->mruLimit = 0;
        f.global->readSettings();
        QCOMPARE(f.global->mruLimit, 5);
        QVERIFY(!f.global->settingsLoadFailed());
        // The second read opened no file, so the found flag is false even though one exists on
        // disk.
        QVERIFY(!f.global->settingsFileFound());
    }

    void firstExitCreatesTheDataFolder()
    {
        Fixture f;
        // Neither of the two nested folders exists yet, so saving must create the whole path and
        // not just its last part.
        f.global->userDataFolder = f.folder.path() + "/AmbrixComponents/Orvex_11/";
        f.global->setSettingsFile("OrvexSettings.dat");
        f.global->readSettings();
        f.global->writeSettings();
        QVERIFY(f.global->closeSettingsFile());
        QVERIFY(QFile::exists(f.folder.path() + "/AmbrixComponents/Orvex_11/OrvexSettings.dat"));
    }

    void failedSaveKeepsTheObject()
    {
        Fixture f;
        // A folder takes the place of the settings file, so the file can be neither loaded nor
        // replaced.
        QVERIFY(QDir(f.folder.path()).mkdir("OrvexSettings.dat"));
        f.global->readSettings();
        f.global->writeSettings();
        QVERIFY(!f.global->closeSettingsFile());
        // The object must outlive the failed save, as it still holds the settings that did not
        // reach the disk.
        QVERIFY(f.global->settings() != nullptr);
    }

    void withoutSettingsObjectReadersGiveDefaults()
    {
        COrvexGlobal global;
        int32_t number = 5;
        // Without an in-memory object the reader still assigns the default, so the 5 is
        // overwritten and not left standing.
        global.readInt("MRU", "MRULimit", 10, number);
        QCOMPARE(number, 10);
        // The write is dropped and does not create an object, so the close below has nothing to
        // save and reports success.
        global.writeInt("MRU", "MRULimit", 3);
        QCOMPARE(global.settings(), nullptr);
        QVERIFY(global.closeSettingsFile());
    }

    void settingsFileName()
    {
        COrvexGlobal global;
        global.userDataFolder = "/home/pilot/.local/share/AmbrixComponents/Orvex_11/";
        const QString initial = global.settingsPath();
        // An empty name is ignored, and the path stays what it was before the call.
        global.setSettingsFile(QString());
        QCOMPARE(global.settingsPath(), initial);
        global.setSettingsFile("OrvexSettings.dat");
        QCOMPARE(global.settingsPath(), global.userDataFolder + "OrvexSettings.dat");
        QVERIFY(!global.takeOneShotFlag());
        QVERIFY(!global.takeOneShotFlag());
    }

    void textIsUtf8()
    {
        Fixture f;
        f.global->readSettings();
        f.global->comments = QString();
        const QString recent = QString::fromUtf8("/home/pilot/\u0420\u0430\u043a\u0435\u0442\u0430/m\u00f6we.rkt");
        f.global->mruList = recent;
        f.global->writeSettings();
        QVERIFY(f.global->closeSettingsFile());
        // The path is searched for as raw UTF-8 bytes, so writing the Cyrillic letters or the
        // umlaut as character references would fail here.
        QVERIFY(fileBytes(f.path()).contains(recent.toUtf8()));
        // The comments were set to an empty text; the key must still be written rather than left
        // out.
        QVERIFY(readKeyTexts(f.path(), {"Simulation"}).contains({"Simulation", "Comments"}));
        f.restart();
        f.global->readSettings();
        QCOMPARE(f.global->mruList, recent);
    }

    void typedReaders_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("TRUE") << "TRUE" << true << 0 << 0.0;
        QTest::newRow("Yes") << "Yes" << true << 0 << 0.0;
        QTest::newRow("y") << "y" << true << 0 << 0.0;
        QTest::newRow("1") << "1" << true << 1 << 1.0;
        QTest::newRow("no") << "no" << false << 0 << 0.0;
        // The words accepted as true are few: "on" is not one of them and reads as false.
        QTest::newRow("on") << "on" << false << 0 << 0.0;
        QTest::newRow("empty") << "" << false << 0 << 0.0;
        QTest::newRow("number") << "-42" << false << -42 << -42.0;
        // The integer reader does not cut a number short. Texts such as "1e-05" and "2.5" are not
        // whole numbers and give 0, not 1 or 2.
        QTest::newRow("exponent") << "1e-05" << false << 0 << 1e-05;
        QTest::newRow("decimal") << "2.5" << false << 0 << 2.5;
    }
    void typedReaders()
    {
        QFETCH(QString, stored);
        QFETCH(bool, flag);
        QFETCH(int, number);
        QFETCH(double, value);
        Fixture f;
        f.global->readSettings();
        f.global->writeString("Test", "Key", stored);
        // The members and the defaults start with values that no row expects. A key that is
        // present but unreadable must give false or 0, so falling back to the default or leaving
        // the member alone would be noticed.
        bool readFlag = !flag;
        int32_t readNumber = 99;
        double readValue = 99;
        f.global->readBool("Test", "Key", !flag, readFlag);
        f.global->readInt("Test", "Key", 99, readNumber);
        f.global->readDouble("Test", "Key", 99, readValue);
        QCOMPARE(readFlag, flag);
        QCOMPARE(readNumber, number);
        QCOMPARE(readValue, value);
    }

    void doublesKeepSixSignificantDigits()
    {
        Fixture f;
        f.global->readSettings();
        double value = 0;
        // Even a default is rounded to six significant digits, so an absent key gives the same
        // value as one that was written and read back: 2/3 becomes 0.666667.
        f.global->readDouble("Test", "Absent", 2.0 / 3.0, value);
        QCOMPARE(value, 0.666667);
        f.global->writeDouble("Test", "Written", 12345.678);
        f.global->readDouble("Test", "Written", 0, value);
        QCOMPARE(value, 12345.7);
        // The number has 15 significant digits. Both the writer and the reader must be given 15,
        // since either of them would otherwise cut it to six.
        f.global->writeDouble("Test", "Coordinate", -122.123456789012, 15);
        f.global->readDouble("Test", "Coordinate", 0, value, 15);
        QCOMPARE(value, -122.123456789012);
    }

    void rectangles_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("four") << "5 6 105 206" << QRect(QPoint(5, 6), QPoint(105, 206));
        // Anything but exactly four whole numbers gives both corners at 0,0. Because QRect counts
        // both corners as inside, that is a rectangle of one pixel and not an empty one.
        QTest::newRow("three") << "5 6 105" << QRect(QPoint(0, 0), QPoint(0, 0));
        QTest::newRow("five") << "1 2 3 4 5" << QRect(QPoint(0, 0), QPoint(0, 0));
        QTest::newRow("not a number") << "1 2 x 4" << QRect(QPoint(0, 0), QPoint(0, 0));
    }
    void rectangles()
    {
        QFETCH(QString, stored);
        QFETCH(QRect, expected);
        Fixture f;
        f.global->readSettings();
        f.global->writeString("UI", "Rect", stored);
        // A start value that matches no row shows that bad text overwrites the member instead of
        // keeping it.
        QRect rect(1, 1, 50, 50);
        f.global->readRect("UI", "Rect", rect);
        QCOMPARE(rect, expected);
        f.global->writeRect("UI", "Copy", QRect(QPoint(5, 6), QPoint(105, 206)));
        QString text;
        f.global->readString("UI", "Copy", QString(), text);
        QCOMPARE(text, QString("5 6 105 206"));
    }

    void colours_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << "orangered" << "rgb(255,69,0)";
        QTest::newRow("rgb") << "rgb(1,2,3)" << "rgb(1,2,3)";
        QTest::newRow("hex") << "#0a0b0c" << "rgb(10,11,12)";
        // Fractions are scaled by 255 and rounded: 0.5 gives 127.5 and so 128.
        QTest::newRow("fractions") << "1|0.5|0" << "rgb(255,128,0)";
        QTest::newRow("unreadable gives the default") << "no colour" << "rgb(0,0,255)";
        QTest::newRow("empty keeps the member") << "" << "rgb(0,128,0)";
    }
    void colours()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        Fixture f;
        f.global->readSettings();
        f.global->writeString("Test", "Colour", stored);
        // The member starts green and the default is blue, so the result tells the two fallbacks
        // apart: unreadable text gives the default, while an empty text leaves the member as it
        // was.
        QzanColor color("green");
        f.global->readColor("Test", "Colour", "blue", color);
        QCOMPARE(color.toString(), expected);
    }

    // Components out of range are read as the nearest valid ones, in colour keys and in the colours
    // of option records, which are written with them.
    void coloursOutOfRangeAreSavedValid()
    {
        Fixture f;
        QVERIFY(writeFile(f.path(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvexSettings>\n"
                                    "<PlotColors><Apogee>1e100|-1e100|1e100</Apogee></PlotColors>\n"
                                    "<Render2D><Options>1023|1023|rgb(1e100,-1e100,0)</Options></Render2D>\n"
                                    "<Render3D><Options>1|5|15|5|10|rgb(-1e100,1e100,-1e100)</Options></Render3D>\n"
                                    "</OrvexSettings>\n"));
        QVERIFY(f.global->readSettings());
        f.global->writeSettings();
        f.restart();
        QVERIFY(f.global->readSettings());
        QzanColor apogee;
        f.global->readColor("PlotColors", "Apogee", "black", apogee);
        // Too large a value becomes 1 and a negative one 0, so 1e100|-1e100|1e100 reads as 1|0|1.
        QCOMPARE(apogee.toString(QzanColor::StyleFraction), QString("1|0|1"));
        // The colour is the third field of the 2D record and the sixth of the 3D one, which makes
        // the section indexes 2 and 5. Its components are held to 0 to 255.
        QCOMPARE(f.global->renderOptions.toString().section('|', 2, 2), QString("rgb(255,0,0)"));
        QCOMPARE(f.global->render3DOptions.toString().section('|', 5, 5), QString("rgb(0,255,0)"));
    }

    void coloursAreWrittenAsFractions()
    {
        Fixture f;
        f.global->readSettings();
        f.global->writeColor("Test", "Colour", QzanColor("rgb(255,0,51)"));
        QString text;
        f.global->readString("Test", "Colour", QString(), text);
        // The components are divided by 255, so 51 is written as 0.2.
        QCOMPARE(text, QString("1|0|0.2"));
    }

    void fontsAndLists()
    {
        Fixture f;
        f.global->readSettings();
        QFont font("Serif", 20);
        f.global->writeString("Test", "Font", "");
        // An empty font text gives the default font with its own size, so the 20 points do not
        // survive. This differs from readColor, where an empty text keeps the member.
        f.global->readFont("Test", "Font", "System", font);
        QCOMPARE(font.family(), QString("System"));
        QCOMPARE(font.pointSize(), 10);

        QzanFontSpec fontSpec;
        fontSpec.parse("Serif,12pt");
        f.global->readFontSpec("Test", "Absent", "System", fontSpec);
        QCOMPARE(fontSpec.family(), QString("System"));
        f.global->writeFontSpec("Test", "Spec", fontSpec);
        QzanFontSpec read;
        f.global->readFontSpec("Test", "Spec", "Other", read);
        QCOMPARE(read, fontSpec);

        QList<int> list{9};
        f.global->writeIntList("Design", "EngineSizes", {130, 180, 240});
        f.global->readIntList("Design", "EngineSizes", list);
        QCOMPARE(list, (QList<int>{130, 180, 240}));
        // An absent key empties the list; the sizes read just before must not remain.
        f.global->readIntList("Design", "Absent", list);
        QVERIFY(list.isEmpty());

        QzanLength length(3.0, QzanCoordinate::UnitMm);
        f.global->writeString("Test", "Length", "bad");
        // Unreadable text gives the default together with its unit, so the result is in inches
        // although the member was in millimetres.
        f.global->readLength("Test", "Length", QzanLength(1.5, QzanCoordinate::UnitIn), length);
        QCOMPARE(length.toString(), QString("1.5in"));
    }

    void curveStylesNeedTheVariableTable()
    {
        Fixture f;
        f.global->readSettings();
        // The styles belong to the process and not to the fixture, so what other tests left in
        // them is cleared first.
        for (GraphCurveStyle &style : graphCurveStyles())
            style = GraphCurveStyle();
        // The variable table also lasts for the whole process and may already be built. Only when
        // it is not can the first half be checked: reading the styles then changes nothing, and
        // the 3 stays.
        if (simulationVariableCount() == 0) {
            graphCurveStyles()[0].symbol = 3;
            f.global->readCurveStyles();
            QCOMPARE(graphCurveStyles()[0].symbol, 3);
            buildSimulationVariableTable();
        }
        f.global->readCurveStyles();
        QStringList shown;
        for (int i = 0; i < simulationVariableCount(); ++i) {
            if (graphCurveStyles()[i].shown)
                shown << QString::number(i);
        }
        QCOMPARE(shown, (QStringList{"0", "4", "10", "14"}));
        QVERIFY(graphCurveStyles()[0].xAxis);
        QCOMPARE(graphCurveStyles()[4].color.toString(), QString("rgb(255,69,0)"));
        QCOMPARE(graphCurveStyles()[10].color.toString(), QString("rgb(0,128,0)"));
        QCOMPARE(graphCurveStyles()[14].color.toString(), QString("rgb(0,0,255)"));

        // The style at index 7 is stored under the body azimuth key. The first field of its text
        // is the shown flag, which is why the expected text starts with 1.
        graphCurveStyles()[7].shown = true;
        f.global->writePlotOptions();
        QString text;
        f.global->readString("SimPlot", "PlotBodyazimuth", QString(), text);
        QCOMPARE(text, QString("1,0,0,0,0,1,6,-1"));
        f.global->readString("SimPlot", "PlotTime", QString(), text);
        // The second field is 1 here because this curve is the x axis.
        QCOMPARE(text, QString("1,1,0,0,0,1,6,-1"));
    }
    // Settings written before the curve styles were read (a quit during the start-up) keep the
    // styles the file holds; once read, the styles are written.
    void curveStylesNotReadAreKept()
    {
        Fixture f;
        f.global->readSettings();
        if (simulationVariableCount() == 0)
            buildSimulationVariableTable();
        const QString shownBodyAzimuth = QStringLiteral("1,0,0,0,0,1,6,-1");
        f.global->writeString("SimPlot", "PlotBodyazimuth", shownBodyAzimuth);
        // The styles in memory now say hidden while the file's text says shown, so a write that
        // took them from memory would be noticed.
        for (GraphCurveStyle &style : graphCurveStyles())
            style = GraphCurveStyle();
        f.global->writePlotOptions();
        QString text;
        f.global->readString("SimPlot", "PlotBodyazimuth", QString(), text);
        QCOMPARE(text, shownBodyAzimuth);

        // From here on the styles in memory come from the file, so the next writePlotOptions is
        // expected to store them.
        f.global->readCurveStyles();
        QVERIFY(graphCurveStyles()[7].shown);
        graphCurveStyles()[7].shown = false;
        f.global->writePlotOptions();
        f.global->readString("SimPlot", "PlotBodyazimuth", QString(), text);
        // Only the first field is checked, because it alone carries the change from shown to
        // hidden.
        QVERIFY2(text.startsWith(QLatin1String("0,")), qPrintable(text));
    }
};

ORVEX_TEST(TestCOrvexGlobalSettings)
#include "tst_COrvexGlobalSettings.moc"
