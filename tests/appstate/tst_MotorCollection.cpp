/*
 * Checks how COrvexGlobal gathers motor files from its Data folder into one collection and how the
 * automatic motor update adds to it. MotorFolder gives each test a global on a temporary folder;
 * the test writes motor files there, calls openDatabases() and looks at the motors, the file list
 * and the diameters. The update tests set a selector factory in place of the online search, script
 * the answers to prompts, run autoEngineUpdate() or forceAutoEngineUpdate(), and compare the
 * calls, the messages and the stored date. Two tables cover the rules underneath: when two motors
 * count as the same, and when an update is due.
 */
#include "appstate/COrvexGlobal.h"
#include "appstate/EngineUpdateSchedule.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// RASP motors: code diameter(mm) length(mm) delays propellant(kg) loaded(kg) maker, then the curve.
const QByteArray kMotorA = "OX-A 18 70 3-5 0.0062 0.0198 Orvex_Test\n"
                          "0.05 9.0\n0.20 11.5\n0.50 4.2\n1.00 3.9\n1.20 0.0\n";
// Built from kMotorA, which must stay defined above it: objects of one source file are initialised
// in the order of their definitions. OX-A comes before OX-H here, and the order expected in the
// tests depends on it.
const QByteArray kFirstFile = "; first file\n" + kMotorA
                              + "OX-H 10.5 45 2 0.0020 0.0060 Orvex_Test\n"
                                "0.10 3.0\n0.40 2.0\n0.60 0.0\n";
const char kThirdFile[] = "OX-M 14 50 0 0.0030 0.0080 Orvex_Test\n"
                          "0.10 4.0\n0.50 3.0\n0.80 0.0\n";
// The one motor of exactly 13 mm, used beside the 14 mm OX-M to show that both fall under one
// listed size.
const char kThirteenMillimetre[] = "OX-T 13 45 3 0.0025 0.0070 Orvex_Test\n"
                                   "0.10 3.5\n0.40 2.5\n0.70 0.0\n";

// The path starts from the source folder the build passes in, so the test finds the data whatever
// its working directory.
const QString kShippedData = QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");

// A short write counts as a failure too. The file is closed when the function returns, so the
// content can be read straight afterwards.
bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keeps the order of the collection, which shows which of two equal motors was dropped.
QStringList codes(const CEngineDatabase &engines)
{
    QStringList list;
    for (const CEngine *engine : engines.engines())
        list.append(engine->code());
    return list;
}

// A global whose data folder holds the motor files.
struct MotorFolder
{
    // Declared before the global, so the folder outlives it.
    QTemporaryDir home{QDir::tempPath() + "/orvex-motors-XXXXXX"};
    COrvexGlobal global;

    MotorFolder()
    {
        global.userDataFolder = home.path() + "/";
        // The Data folder has to exist before a test writes into it, since opening a QFile creates
        // no directories.
        QDir(home.path()).mkpath("Data");
        // The settings file of this folder: the update writes it.
        global.setSettingsFile("OrvexSettings.dat");
        global.readSettings();
        // An address of a service; the default names none (see unconfiguredServiceIsNeitherOfferedNorRun).
        global.onlineMotorDatabaseURL = QStringLiteral("http://127.0.0.1:9");
    }

    QString data(const QString &name) const { return home.path() + "/Data/" + name; }
};

// Writes the motors of a RASP text into an XML motor file, the first one with the comment.
bool writeXmlMotors(const QString &path, const QByteArray &rasp, const QString &comment)
{
    // The text is loaded from a temporary file beside the target. It ends in ".eng" like the other
    // text files, so it must be gone before the test opens the folder, or its motors would be
    // loaded as well.
    const QString textPath = path + ".source.eng";
    if (!writeFileBytes(textPath, rasp))
        return false;
    CEngineDatabase engines;
    engines.setFileName(textPath);
    const bool read = engines.load(false);
    // Removed before the result is looked at, so a failed load leaves nothing behind either.
    QFile::remove(textPath);
    if (!read)
        return false;
    // The comment marks this copy of the motor, so a test can tell it from an equal one in another
    // file. The text must hold at least one motor, because first() needs a list that is not empty.
    engines.engines().first()->setComments(comment);
    // The new name makes save() write to the XML path and not back to the text file.
    engines.setFileName(path);
    return engines.save();
}

// A selector factory that counts the selectors asked for and makes none.
void countSelectors(COrvexGlobal &global, int &created)
{
    // The lambda holds the counter by reference, so the caller's variable must stay alive for as
    // long as the global may ask for a selector. The empty pointer it returns means no selector is
    // there to search.
    global.setEngineUpdateSelectorFactory([&created] {
        ++created;
        return std::unique_ptr<EngineUpdateSelector>();
    });
}

// The selector of the automatic motor update, scripted.
class FakeSelector : public EngineUpdateSelector
{
public:
    // Holds both what the selector is to answer and what it was asked. It lives in the test,
    // because the selector itself is handed over in a unique_ptr and may be gone when the test
    // looks at the calls.
    struct Script
    {
        // The defaults describe a search that works and finds nothing; a test changes just what it
        // needs.
        bool searchSucceeds = true;
        bool downloadSucceeds = true;
        int found = 0;
        QString downloadPath;   // written by the download
        QByteArray downloadText;
        QStringList calls;
        QStringList log;
        bool engineUpdateRunningAtDownload = false;
        QStringList savedFiles;
        QStringList unsavedMotors;
        QString exchangeFailure;
    };

    explicit FakeSelector(Script &script) : m_script(script) {}

    void showDownloadProgress(const QString &title) override { m_script.calls << "show " + title; }
    bool autoEngineUpdate_StartSearch() override
    {
        m_script.calls << "search";
        return m_script.searchSucceeds;
    }
    int autoEngineUpdate_PrepareSearchResult() override
    {
        m_script.calls << "prepare";
        return m_script.found;
    }
    void logInformation(const QString &text) override { m_script.log << text; }
    bool autoEngineUpdate_StartDownload() override
    {
        m_script.calls << "download";
        // Notes the flag at the moment of the download, since it is false again once the update
        // has returned. It is read through the program-wide pointer because the selector is given
        // no global.
        m_script.engineUpdateRunningAtDownload = theOrvexGlobal->engineUpdateRunning;
        // Puts a real file into the folder, so the loading that follows works on it as on a
        // downloaded one.
        writeFileBytes(m_script.downloadPath, m_script.downloadText);
        return m_script.downloadSucceeds;
    }
    void refreshFileLists() override { m_script.calls << "refresh"; }
    void hideDownloadProgress() override { m_script.calls << "hide"; }
    QStringList savedFiles() const override { return m_script.savedFiles; }
    QStringList unsavedMotors() const override { return m_script.unsavedMotors; }
    QString exchangeFailure() const override { return m_script.exchangeFailure; }

private:
    Script &m_script;
};

} // namespace

class TestMotorCollection : public QObject
{
    Q_OBJECT
private slots:
    // The names start with a, b and c to fix the order of loading. The first file gives OX-A and
    // OX-H; the second holds OX-A again, which drops the earlier one and takes its place after
    // OX-H, then OX-T; the third adds OX-M. That makes H, A, T, M.
    void loadsAFolderKeepingTheLastOfSameMotors()
    {
        MotorFolder f;
        QVERIFY(writeFileBytes(f.data("a_first.eng"), kFirstFile));
        QVERIFY(writeXmlMotors(f.data("b_second.oxe"), kMotorA + kThirteenMillimetre, "second file"));
        QVERIFY(writeFileBytes(f.data("c_third.eng"), kThirdFile));
        QVERIFY(writeFileBytes(f.data("notes.txt"), "not a motor file"));

        QVERIFY(f.global.openDatabases());
        QVERIFY(f.global.engineDatabase());
        QCOMPARE(codes(*f.global.engineDatabase()), (QStringList{"OX-H", "OX-A", "OX-T", "OX-M"}));
        // The comment shows that the OX-A kept is the one of the second file.
        QCOMPARE(f.global.engineDatabase()->engines().at(1)->comments(), QString("second file"));
        // The list was empty before, so the files of the folder were taken and their full paths
        // entered, joined by "|". notes.txt is not among them.
        QCOMPARE(f.global.engineFileList,
                 f.data("a_first.eng") + "|" + f.data("b_second.oxe") + "|" + f.data("c_third.eng"));

        // Sizes are whole tenths of a millimetre, sorted and listed once: 10.5 becomes 105 and 18
        // becomes 180. OX-T with 13 mm and OX-M with 14 mm share the entry 130.
        QCOMPARE(f.global.motorDiameters, (QList<int>{105, 130, 180}));
        QStringList texts{"first"};
        f.global.engineSizeTexts(texts);
        // The texts are added after what the list already holds. Whole sizes lose the decimal and
        // get a blank in front.
        QCOMPARE(texts, (QStringList{"first", "10.5", " 13", " 18"}));
        QCOMPARE(f.global.engineSize(0), 10.5);
        // Three sizes have the indexes 0 to 2, so 3 is one past the end; there and below zero the
        // text is empty.
        QCOMPARE(f.global.engineSizeText(3), QString());
        QCOMPARE(f.global.engineSizeText(-1), QString());
        QString stored;
        // The sizes are also stored among the settings, as the same tenths joined by commas.
        f.global.readString("Design", "EngineSizes", QString(), stored);
        QCOMPARE(stored, QString("105,130,180"));
    }

    void selectedFilesOnly()
    {
        MotorFolder f;
        QVERIFY(writeFileBytes(f.data("a_first.eng"), kFirstFile));
        QVERIFY(writeFileBytes(f.data("c_third.eng"), kThirdFile));
        // A list that is already filled limits the loading to its files, so the motors of
        // a_first.eng stay out although the file is in the folder.
        f.global.engineFileList = f.data("c_third.eng");
        f.global.openDatabases();
        QCOMPARE(codes(*f.global.engineDatabase()), QStringList{"OX-M"});
        // The only motor is 14 mm wide, yet the size listed is 13 mm.
        QCOMPARE(f.global.motorDiameters, QList<int>{130});
    }

    // A diameter beyond the integers, far beyond any motor's, is refused with its file, so no
    // undefined size is listed.
    void aMotorDiameterBeyondTheIntegers()
    {
        MotorFolder f;
        // 1e308 is still a finite double, so the line parses as a number, but its tenths of a
        // millimetre fit no int.
        QVERIFY(writeFileBytes(f.data("wide.eng"), "OX-W 1e308 50 0 0.0030 0.0080 Orvex_Test\n"
                                               "0.10 4.0\n0.50 3.0\n0.80 0.0\n"));
        f.global.engineFileList = f.data("wide.eng");
        f.global.openDatabases();
        // The collection exists and is empty: a refused file is noted among the failed ones and
        // does not stop the opening.
        QCOMPARE(codes(*f.global.engineDatabase()), QStringList());
        QCOMPARE(f.global.engineDatabase()->failedFiles(), QStringList{f.data("wide.eng")});
        QVERIFY(f.global.motorDiameters.isEmpty());
    }

    // The field is an index into the switch of sameMotorTest(), and the change is added to that
    // value of the second motor; -1 changes none. Each row differs from the first motor in one
    // respect, so a failure points at one part of the comparison.
    void sameMotorTest_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("same");
        const QString maker = "Orvex Test";
        const QString code = "OX-C6-3";
        QTest::newRow("identical") << -1 << 0.0 << maker << code << true;
        // 18.0004 against 18 still counts as equal, while the next row with 18.01 does not.
        QTest::newRow("diameter below the third decimal") << 0 << 0.0004 << maker << code << true;
        QTest::newRow("diameter") << 0 << 0.01 << maker << code << false;
        QTest::newRow("length") << 1 << 0.1 << maker << code << false;
        QTest::newRow("burn time") << 2 << 0.01 << maker << code << false;
        QTest::newRow("total impulse") << 3 << 0.01 << maker << code << false;
        QTest::newRow("average thrust") << 4 << 0.01 << maker << code << false;
        // Comparisons such as "greater than" are false for a NaN, so a check that only looks for
        // too large a difference would call these motors the same.
        QTest::newRow("diameter not a number") << 0 << qQNaN() << maker << code << false;
        // The delay at the end of the code counts, whereas the next row shows that upper and lower
        // case do not.
        QTest::newRow("another delay of the code") << -1 << 0.0 << maker << "OX-C6-5" << false;
        QTest::newRow("the code in small letters") << -1 << 0.0 << maker << "ox-c6-3" << true;
        QTest::newRow("another maker") << -1 << 0.0 << "Yarrowby Works" << code << false;
        // Differs from "Orvex Test" in both the blank and the capitals, and neither makes it
        // another maker.
        QTest::newRow("the maker without its blank") << -1 << 0.0 << "orvextest" << code << true;
    }
    void sameMotorTest()
    {
        QFETCH(int, field);
        QFETCH(double, change);
        QFETCH(QString, maker);
        QFETCH(QString, code);
        QFETCH(bool, same);
        CEngine a;
        a.setManufacturer("Orvex Test");
        a.setCode("OX-C6-3");
        a.setDiameter(18);
        a.setLength(70);
        a.setBurnTime(1.2);
        a.setTotalImpulse(5.0);
        a.setAverageThrust(5.0 / 1.2);
        // Starts as a full copy, so nothing but the row's own change can separate the two.
        CEngine b(a);
        b.setManufacturer(maker);
        b.setCode(code);
        switch (field) {
        case 0: b.setDiameter(18 + change); break;
        case 1: b.setLength(70 + change); break;
        case 2: b.setBurnTime(1.2 + change); break;
        case 3: b.setTotalImpulse(5.0 + change); break;
        case 4: b.setAverageThrust(5.0 / 1.2 + change); break;
        default: break;
        }
        QCOMPARE(COrvexGlobal::isSameMotor(a, b), same);
        // The answer must not depend on which motor comes first, because loading may meet equal
        // motors in either order.
        QCOMPARE(COrvexGlobal::isSameMotor(b, a), same);
    }

    // A user's motors listed once per delay with one curve, and another maker's with the same numbers,
    // beside the shipped files: each is a motor of its own and can be chosen. The same user file twice
    // still gives each motor once.
    void motorsThatOnlyLookAlikeAreKept()
    {
        MotorFolder f;
        int shipped = 0;
        for (const QString &name : QDir(kShippedData).entryList({"*.oxe"}, QDir::Files)) {
            QVERIFY(QFile::copy(kShippedData + name, f.data(name)));
            QFile file(f.data(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Counts the motors in the raw text, independently of the loader under test. The blank
            // after the name keeps longer element names from being counted.
            shipped += file.readAll().count("<engine ");
        }
        // Without this, a missing data folder would give an empty loop and the test would go on
        // without any shipped motors.
        QVERIFY(shipped > 0);
        const QByteArray curve = "0.04 8.0\n0.25 14.2\n0.60 5.1\n1.60 4.9\n1.75 0.0\n";
        // Three motors with the same numbers and curve: two differ in the delay, both in code and
        // in delay field, and the third in maker and code.
        const QByteArray user = "ZC6-3 18 70 3 0.0108 0.0243 Orvex_Test\n" + curve
            + "ZC6-5 18 70 5 0.0108 0.0243 Orvex_Test\n" + curve + "YC6-3 18 70 3 0.0108 0.0243 Yarrowby_Works\n"
            + curve;
        QVERIFY(writeFileBytes(f.data("user.eng"), user));
        QVERIFY(writeFileBytes(f.data("user-copy.eng"), user));

        f.global.openDatabases();
        CEngineDatabase &collection = *f.global.engineDatabase();
        // The two user files hold six entries, of which three remain. The sum also requires that
        // no shipped motor is dropped as a repeat of another.
        QCOMPARE(collection.engineCount(), shipped + 3);
        CEngine chosen;
        for (const char *code : {"ZC6-3", "ZC6-5"}) {
            // The file writes the maker as Orvex_Test, because blanks separate the fields of a
            // RASP line; the loaded motor is found under the name with a blank.
            QVERIFY2(collection.findEngine(code, "Orvex Test", chosen), code);
            QCOMPARE(chosen.code(), QString(code));
            QCOMPARE(chosen.manufacturer(), QString("Orvex Test"));
        }
        QVERIFY(collection.findEngine("YC6-3", "Yarrowby Works", chosen));
        QCOMPARE(chosen.delays(), QVector<int32_t>{3});
    }

    void vendorAliases()
    {
        MotorFolder f;
        // A line is a name, one tab and aliases separated by commas. Blanks around them are
        // trimmed and empty aliases are skipped, so the first line gives OT, Orvex_Test and OXT.
        // The line without a tab and the one with two tabs add nothing, which is why OXT stays
        // with Orvex Test. The last line takes OT over, since a later line wins.
        QVERIFY(writeFileBytes(f.data("EngineVendors.dat"), "Orvex Test\tOT, Orvex_Test ,,OXT\n"
                                                       "broken line without tab\n"
                                                       "Other\tOXT\textra\n"
                                                       " Zephyr Motors \t ZM \n"
                                                       "Later Name\tOT\n"));
        // Entered before the opening to show that reading the file adds to the aliases already
        // there and does not clear them.
        f.global.manufacturerAliases.insert("kept", "Earlier");
        f.global.openDatabases();
        const QHash<QString, QString> expected{{"OT", "Later Name"},  {"Orvex_Test", "Orvex Test"},
                                               {"OXT", "Orvex Test"}, {"ZM", "Zephyr Motors"},
                                               {"kept", "Earlier"}};
        QCOMPARE(f.global.manufacturerAliases, expected);
    }

    void missingVendorFileGivesNoAliases()
    {
        MotorFolder f;
        f.global.openDatabases();
        QVERIFY(f.global.manufacturerAliases.isEmpty());
        // The path is set even though no file is there, and the missing file leaves the aliases
        // empty.
        QCOMPARE(f.global.engineDatabase()->manufacturers().fileName(), f.data("EngineVendors.dat"));
    }

    void materialDatabaseFollowsTheOptions()
    {
        MotorFolder f;
        // Option and file name must be set before openDatabases(), which takes both over into the
        // material database.
        f.global.setOption(OrvexOption::UseOnlyRocketryMaterials, false);
        f.global.databaseNames["MaterialsDatabase"] = "MINE.CSV";
        f.global.openDatabases();
        QCOMPARE(f.global.materialDatabase.fileName(), f.data("MINE.CSV"));
        QVERIFY(!f.global.materialDatabase.rocketryOnly());
    }

    // The last date plus the period decides whether the update is due and how many days are left.
    // The next date is counted from today instead: for the row "month, days to go", January 10
    // plus a month is February 10, ten days ahead, while the next check is a month after January
    // 31.
    void schedule_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("due");
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<QString>("next");
        // The last day of January in a leap year, so adding months has to stop at the end of
        // shorter ones: one month gives February 29 and three give April 30.
        const QDate today(2024, 1, 31);
        QTest::newRow("day, updated today") << 0 << today << false << 1 << "02-01-2024";
        QTest::newRow("day, updated yesterday") << 0 << today.addDays(-1) << true << 0 << "02-01-2024";
        QTest::newRow("week, six days ago") << 1 << today.addDays(-6) << false << 1 << "02-07-2024";
        QTest::newRow("week, seven days ago") << 1 << today.addDays(-7) << true << 0 << "02-07-2024";
        QTest::newRow("month, from the last day of a month") << 2 << QDate(2023, 12, 31) << true << 0 << "02-29-2024";
        QTest::newRow("month, days to go") << 2 << QDate(2024, 1, 10) << false << 10 << "02-29-2024";
        QTest::newRow("three months") << 3 << QDate(2023, 11, 1) << false << 1 << "04-30-2024";
        QTest::newRow("six months") << 4 << QDate(2023, 7, 31) << true << 0 << "07-31-2024";
        QTest::newRow("year") << 5 << QDate(2023, 2, 1) << false << 1 << "01-31-2025";
        // An invalid date makes the update due at once instead of blocking it.
        QTest::newRow("unreadable date") << 2 << QDate() << true << 0 << "02-29-2024";
        // A code outside 0 to 5 has no period, so the update is due whatever the last date is, and
        // there is no next date to show.
        QTest::newRow("no period") << 7 << today << true << 0 << "";
    }
    void schedule()
    {
        QFETCH(int, code);
        QFETCH(QDate, last);
        QFETCH(bool, due);
        QFETCH(int, daysLeft);
        QFETCH(QString, next);
        // Today is passed in, so the rows hold on whatever day the test runs.
        const EngineUpdateSchedule schedule = engineUpdateSchedule(last, code, QDate(2024, 1, 31));
        QCOMPARE(schedule.isDue(), due);
        QCOMPARE(schedule.daysLeft, daysLeft);
        QCOMPARE(schedule.nextCheckText, next);
    }

    void updateNotDueDoesNothing()
    {
        MotorFolder f;
        f.global.openDatabases();
        int created = 0;
        countSelectors(f.global, created);
        // Code 0 means daily, and with today's date as the last one a day is left. The stored date
        // has the year first, unlike the one shown in messages.
        f.global.aeu_tcoAutoEngineUpdateFrequency = 0;
        f.global.aeu_tcoLastEngineUpdatedDate = QDate::currentDate().toString("yyyy-MM-dd");
        ScriptedPrompts prompts;
        f.global.autoEngineUpdate();
        QCOMPARE(created, 0);
        QVERIFY(prompts.calls().isEmpty());
        QVERIFY(!f.global.engineUpdateRunning);
    }

    // While the address is the reserved default, the update neither asks nor runs; asked for from the
    // preferences, it says which setting names the address.
    void unconfiguredServiceIsNeitherOfferedNorRun()
    {
        MotorFolder f;
        f.global.onlineMotorDatabaseURL = "http://motors.orvex.invalid";
        f.global.openDatabases();
        int created = 0;
        countSelectors(f.global, created);
        ScriptedPrompts prompts;
        f.global.autoEngineUpdate();
        QVERIFY(prompts.calls().isEmpty());
        QCOMPARE(created, 0);
        // The warning was not shown, so it must not be marked as shown, and the check stays on for
        // when an address is set.
        QVERIFY(!f.global.aeu_tcoAlreadyWarnedForEngineUpdate);
        QVERIFY(f.global.aeu_tcoEnableAutoEngineUpdateCheck);

        // The forced call differs in that someone asked for it, so it answers with a message,
        // though it still makes no selector and leaves the date alone.
        f.global.forceAutoEngineUpdate();
        QCOMPARE(created, 0);
        QCOMPARE(prompts.titles(), QStringList{"Auto Engine Update"});
        const QString text = prompts.texts("message").value(0);
        QVERIFY2(text.contains("\"OnlineMotorDatabaseURL\"") && text.contains("\"EngineDatabase\""), qPrintable(text));
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QString("2000-01-01"));
        QVERIFY(!f.global.engineUpdateRunning);
    }

    void declinedWarningTurnsTheUpdateOff()
    {
        MotorFolder f;
        f.global.openDatabases();
        int created = 0;
        countSelectors(f.global, created);
        ScriptedPrompts prompts;
        // The answer is queued before the call, because the update asks its question while it
        // runs.
        prompts.answer(QzanPromptService::No);
        f.global.forceAutoEngineUpdate();
        QCOMPARE(prompts.titles(), QStringList{"Auto engine update"});
        QVERIFY(prompts.texts("question").first().startsWith("Auto engine update started.\nEngine files will be"));
        QCOMPARE(created, 0);
        // A refusal is an answer: the warning counts as given and the automatic check is switched
        // off. Compare anUnansweredWarningRecordsNothing(), where both stay as they were.
        QVERIFY(f.global.aeu_tcoAlreadyWarnedForEngineUpdate);
        QVERIFY(!f.global.aeu_tcoEnableAutoEngineUpdateCheck);
        QVERIFY(!f.global.engineUpdateRunning);
        // The forced call must take its own flag back, or the next automatic check would be
        // treated as forced too.
        QVERIFY(!f.global.forceEngineUpdate);
        // The date that stands as long as no update was completed; other tests use it the same way
        // to show that nothing was recorded.
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QString("2000-01-01"));
    }

    // A warning closed unanswered, as where no one sees windows, records nothing and downloads nothing.
    void anUnansweredWarningRecordsNothing()
    {
        MotorFolder f;
        f.global.openDatabases();
        int created = 0;
        countSelectors(f.global, created);
        ScriptedPrompts prompts;
        prompts.answer(QzanPromptService::NoButton);
        f.global.forceAutoEngineUpdate();
        QCOMPARE(prompts.titles(), QStringList{"Auto engine update"});
        QCOMPARE(created, 0);
        QVERIFY(!f.global.aeu_tcoAlreadyWarnedForEngineUpdate);
        QVERIFY(f.global.aeu_tcoEnableAutoEngineUpdateCheck);
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QString("2000-01-01"));
    }

    // A failed search keeps the date; the message names the reason when the exchange gave one.
    void failedSearchKeepsTheDate_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("no reason") << QString()
                                   << "Auto engine update check failed: the online engine database could not be "
                                      "searched.";
        QTest::newRow("reply too large") << "reply too large (more than 32 MB)"
                                         << "Auto engine update check failed: the online engine database could "
                                            "not be searched: reply too large (more than 32 MB).";
    }
    void failedSearchKeepsTheDate()
    {
        QFETCH(QString, reason);
        QFETCH(QString, firstLine);
        MotorFolder f;
        f.global.openDatabases();
        FakeSelector::Script script;
        // Just the search fails, so the calls compared below show where the update stops.
        script.searchSucceeds = false;
        script.exchangeFailure = reason;
        // The factory makes a new selector for each request, all writing into the one script,
        // which it holds by reference.
        f.global.setEngineUpdateSelectorFactory([&] { return std::make_unique<FakeSelector>(script); });
        // With the warning marked as given, the closing message is the only prompt to expect.
        f.global.aeu_tcoAlreadyWarnedForEngineUpdate = true;
        ScriptedPrompts prompts;
        f.global.autoEngineUpdate();
        // After the failed search there is no preparing and no download, but the progress display
        // is still hidden.
        QCOMPARE(script.calls, (QStringList{"show Auto Engine Update", "search", "hide"}));
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QString("2000-01-01"));
        QCOMPARE(prompts.titles(), QStringList{"Auto Engine Update"});
        // The two rows differ in the first line alone: a reason follows after a colon, and without
        // one the sentence just ends.
        QCOMPARE(prompts.texts("message"),
                 QStringList{firstLine + "\nThe check will be repeated at the next start."});
        QVERIFY(!f.global.engineUpdateRunning);
    }

    void emptySearchAdvancesTheDate()
    {
        MotorFolder f;
        QVERIFY(writeFileBytes(f.data("a_first.eng"), kFirstFile));
        f.global.openDatabases();
        FakeSelector::Script script;
        f.global.setEngineUpdateSelectorFactory([&] { return std::make_unique<FakeSelector>(script); });
        // Code 7 has no period, so the update is due at once and the message below ends without a
        // date.
        f.global.aeu_tcoAutoEngineUpdateFrequency = 7;
        ScriptedPrompts prompts;
        // The warning has not been given yet, so the update asks first; Yes lets it go on to the
        // search.
        prompts.answer(QzanPromptService::Yes);
        f.global.autoEngineUpdate();
        // Nothing was found, so there is no download and no refresh. The check still counts as
        // done and the date moves to today, unlike after a failed search.
        QCOMPARE(script.calls, (QStringList{"show Auto Engine Update", "search", "prepare", "hide"}));
        QCOMPARE(script.log, QStringList{"Auto engine update process completed."});
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(prompts.texts("message"),
                 QStringList{"Auto engine update check completed.\n0 new engines were updated in engine database.\n"
                             "Next engine update check will occur on: "});
        // The motors are still there once and in the order of their file.
        QCOMPARE(codes(*f.global.engineDatabase()), (QStringList{"OX-A", "OX-H"}));
        QVERIFY(f.global.aeu_tcoEnableAutoEngineUpdateCheck);
    }

    void downloadedMotorsAreLoadedAndCounted()
    {
        MotorFolder f;
        QVERIFY(writeFileBytes(f.data("a_first.eng"), kFirstFile));
        f.global.openDatabases();
        FakeSelector::Script script;
        // Two motors are announced and written, but the collection grows from two to three,
        // because OX-A was there already. The message therefore counts one new motor.
        script.found = 2;
        script.downloadPath = f.data("downloaded.eng");
        // OX-A again: the same motor, kept once, from the file loaded last.
        script.downloadText = QByteArray(kThirteenMillimetre) + kMotorA;
        script.savedFiles = QStringList{"downloaded.eng"};
        f.global.setEngineUpdateSelectorFactory([&] { return std::make_unique<FakeSelector>(script); });
        f.global.aeu_tcoAlreadyWarnedForEngineUpdate = true;
        // Code 1 means weekly; with the last date still at its old default, the update is due
        // without being forced.
        f.global.aeu_tcoAutoEngineUpdateFrequency = 1;
        ScriptedPrompts prompts;
        f.global.autoEngineUpdate();

        // The file lists are refreshed after the download and before the progress display is
        // hidden.
        QCOMPARE(script.calls,
                 (QStringList{"show Auto Engine Update", "search", "prepare", "download", "refresh", "hide"}));
        // The flag is set while the download runs and cleared again by the time the update
        // returns.
        QVERIFY(script.engineUpdateRunningAtDownload);
        QVERIFY(!f.global.engineUpdateRunning);
        QCOMPARE(script.log.first(), QString("Downloading process started... \n2 engines to be downloaded..."));
        // OX-A now stands last: the entry from a_first.eng gave way to the one in the file loaded
        // later, which the next line confirms by its path.
        QCOMPARE(codes(*f.global.engineDatabase()), (QStringList{"OX-H", "OX-T", "OX-A"}));
        QCOMPARE(f.global.engineDatabase()->engines().at(2)->fileSpec(), f.data("downloaded.eng"));
        QVERIFY(f.global.engineFileList.contains(f.data("downloaded.eng")));
        // The 13 mm of OX-T is added to the sizes the first file gave, so the sizes are worked out
        // again after the update.
        QCOMPARE(f.global.motorDiameters, (QList<int>{105, 130, 180}));
        // The next check is seven days from today, not from the stored date, and is shown with the
        // month first.
        const QString next = QDate::currentDate().addDays(7).toString("MM-dd-yyyy");
        QCOMPARE(prompts.texts("message"),
                 QStringList{"Auto engine update check completed.\n1 new engines were updated in engine database.\n"
                             "Next engine update check will occur on: " + next
                             + "\n\nEngine files written (1): downloaded.eng"});
    }

    // The closing message names the files written and the motors not written, twenty of each at most,
    // each in at most 200 characters.
    void theSummaryNamesTheFiles()
    {
        MotorFolder f;
        f.global.openDatabases();
        FakeSelector::Script script;
        // 25 written files and one motor not written make up the 26 found.
        script.found = 26;
        script.downloadPath = f.data("downloaded.eng");
        script.downloadText = kMotorA;
        for (int i = 1; i <= 25; ++i)
            script.savedFiles << QString("Acme_F%1.eng").arg(i);
        // Far longer than one entry may be: with its first five characters the text runs to 305
        // before the reason even begins.
        script.unsavedMotors << "Acme " + QString(300, 'K') + " (motor 7): File name too long";
        f.global.setEngineUpdateSelectorFactory([&] { return std::make_unique<FakeSelector>(script); });
        f.global.aeu_tcoAlreadyWarnedForEngineUpdate = true;
        ScriptedPrompts prompts;
        f.global.forceAutoEngineUpdate();

        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty << QString("Acme_F%1.eng").arg(i);
        // Of 25 names 20 are shown and the rest becomes "and 5 more". The long entry keeps 200
        // characters, which are "Acme " and 195 times K, and the three dots come on top of these.
        const QString expected = "\n\nEngine files written (25): " + twenty.join(", ") + ", and 5 more"
            + "\n\nEngines not written (1):\nAcme " + QString(200 - 5, 'K') + "...";
        const QString message = prompts.texts("message").value(0);
        // Only the end is compared, because the lines before it hold the count and the date of the
        // next check.
        QVERIFY2(message.endsWith(expected), qPrintable(message));
        // A motor that could not be written does not hold the date back.
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QDate::currentDate().toString("yyyy-MM-dd"));
    }
};

ORVEX_TEST(TestMotorCollection)
#include "tst_MotorCollection.moc"
