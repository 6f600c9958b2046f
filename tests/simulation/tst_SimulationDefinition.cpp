/*
 * Checks how a simulation definition turns its settings into text and back, copies them, and puts
 * its loadouts into a rocket. The reading tests fill the target with known values first, so that a
 * field the reader skipped can be told from one it set to 0. The loading tests pair a rocket whose
 * mounts carry fixed serial numbers with a definition whose loadouts name those numbers. The texts
 * are lists separated by bars, and a bad field ends the reading in most of the cases shown without
 * undoing what was read before it.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "simulation/SimulationDefinition.h"

#include <QTest>

#include <memory>

namespace {

using Values = QVector<double>;

// Copies the plain array into a QVector, so that a data column can hold the expected values and
// one comparison covers the whole set.
Values uncertaintyValues(const UncertaintySet &set)
{
    return Values(std::begin(set.values), std::end(set.values));
}

// The 9 marks a value the reader left alone: a cleared or badly read field shows 0 instead.
UncertaintySet uncertaintiesOfNine()
{
    UncertaintySet set;
    std::fill(std::begin(set.values), std::end(set.values), 9.0);
    return set;
}

// A wind table whose rows hold 100 + row, 200 + row and 300 + row.
WindTable numberedWindTable()
{
    WindTable table;
    for (int i = 0; i < WindTable::MaxRows; ++i) {
        table.altitudeM[i] = 100 + i;
        table.speedMs[i] = 200 + i;
        table.directionDeg[i] = 300 + i;
    }
    // A count of 1 differs from the 0 that a count without a number gives, so the tests can tell
    // an untouched count from one read as 0. The rows past the count are filled as well, to show
    // when they are overwritten.
    table.setCount(1);
    return table;
}

// Row i as "altitude/speed/direction".
QString rowText(const WindTable &table, int i)
{
    return QStringLiteral("%1/%2/%3").arg(table.altitudeM[i]).arg(table.speedMs[i]).arg(table.directionDeg[i]);
}

// The caller owns the loadout. The mount is named by serial number alone, so the tube need not
// exist when the loadout is made.
CEngineSet *loadout(const QString &code, int32_t mountSerialNo)
{
    auto *engineSet = new CEngineSet;
    engineSet->setEngineCode(code);
    engineSet->setEngineManufacturer(QStringLiteral("Acme"));
    engineSet->setMountSerialNo(mountSerialNo);
    return engineSet;
}

CBodyTube *mount(int32_t serialNo)
{
    auto *tube = new CBodyTube;
    tube->setOD(25);
    tube->setID(24);
    tube->setLen(100);
    tube->setIsMotorMount(true);
    tube->setSerialNo(serialNo);
    return tube;
}

// A two-stage rocket: the sustainer's mount has serial number 5, the booster's 7.
struct TwoMountRocket
{
    // The members are initialised before this body runs, so both tubes exist when they are
    // appended. With two stages the sustainer lies in the stage 3 list and the booster in the
    // stage 2 list; stage 1 stays empty. The owners are assigned last, when the parts are in their
    // lists.
    TwoMountRocket()
    {
        rocket.setStageCount(2);
        rocket.stage3Parts().append(sustainerMount);
        rocket.stage2Parts().append(boosterMount);
        rocket.updateParts(UpdateStep::AssignOwner);
    }

    CRocket rocket;
    CBodyTube *sustainerMount = mount(5);
    CBodyTube *boosterMount = mount(7);
};

// The definition's lists own nothing; the test deletes what it put there.
struct DefinitionWithLoadouts
{
    DefinitionWithLoadouts()
    {
        definition.stage3Engines = {loadout("C6R", 5)};
        definition.stage2Engines = {loadout("D12R", 7)};
    }
    // Deletes what is still in the two lists at the end. A test that takes a loadout out must
    // delete it itself, and a test must not put a loadout in that something else deletes.
    ~DefinitionWithLoadouts()
    {
        qDeleteAll(definition.stage3Engines);
        qDeleteAll(definition.stage2Engines);
    }

    SimulationDefinition definition;
};

} // namespace

class TestSimulationDefinition : public QObject
{
    Q_OBJECT
private slots:
    void newDefinitionGivesEmptyTexts()
    {
        const SimulationDefinition definition;
        QString uncertainties;
        definition.uncertainties.toString(uncertainties);
        // Eighteen values take seventeen separators; this text has no bar at its end, unlike the
        // launch site's.
        QCOMPARE(uncertainties, QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"));
        // The old content shows that toString replaces the text and does not append to it.
        QString wind = QStringLiteral("old");
        definition.windTable.toString(wind);
        QCOMPARE(wind, QStringLiteral("0"));
        QString site;
        definition.launchSiteToString(site);
        QCOMPARE(site, QStringLiteral("0|0|0|0|0|0.000000000000000|0.000000000000000|"));
    }

    void newDefinitionHoldsItsDefaults()
    {
        const SimulationDefinition definition;
        QCOMPARE(definition.calculationFlags, 1);
        QCOMPARE(definition.simulationType, 4);
        QCOMPARE(definition.nsims, 10);
        // 36 inches of 25.4 mm are 914.4 mm.
        QCOMPARE(definition.launchGuideLenMm, 36 * 25.4);
        QCOMPARE(definition.maxSimTimS, 3600.0);
        QCOMPARE(definition.locationDataServerName, QStringLiteral("earth"));
        QCOMPARE(definition.booster1Staging.testType(0), 28u);
    }

    void uncertaintyReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Values>("values");

        const Values nines(18, 9.0);
        // The expected values are the fields read, followed by the nines that were there before:
        // 1, 2, 3 and then fifteen nines.
        QTest::newRow("three fields set three values") << "1|2|3" << Values{1, 2, 3} + nines.mid(3);
        QTest::newRow("the empty text clears all") << "" << Values(18, 0.0);
        // The x stores 0 in the second value and stops the reader, so the third value keeps its 9
        // although a valid 3 follows in the text.
        QTest::newRow("a bad field gives 0 and ends the reading") << "1|x|3" << Values{1, 0} + nines.mid(2);
        // Dropping empty fields moves later ones forward: the 5 stands third in the text but lands
        // in the first value.
        QTest::newRow("empty fields are dropped") << "||5||" << Values{5} + nines.mid(1);
        QTest::newRow("exponents and blanks") << " 1e-05 |2.5" << Values{1e-05, 2.5} + nines.mid(2);
        // The 19 and 20 have no place in the array; the reader must stop at its end and not write
        // past it.
        QTest::newRow("fields after the eighteenth are ignored")
            << "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20"
            << Values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    }

    void uncertaintyReading()
    {
        QFETCH(QString, text);
        UncertaintySet set = uncertaintiesOfNine();
        set.fromString(text);
        QTEST(uncertaintyValues(set), "values");
    }

    void uncertaintyTextReadsBack()
    {
        UncertaintySet set;
        // Sevenths of changing sign, 1/7, -2/7, 3/7 and so on, have mostly no finite decimal form,
        // so they read back equal only if the text carries enough digits.
        for (int i = 0; i < UncertaintySet::Count; ++i)
            set.values[i] = (i + 1) / 7.0 * (i % 2 ? -1 : 1);
        // Seven digits before the point: Qt's default of six significant digits would write
        // 1.23457e+06 and lose the last one.
        set.values[UncertaintySet::WindVelocityMs] = 1234567.0;
        QString text;
        set.toString(text);
        QCOMPARE(text.count(QLatin1Char('|')), 17);
        UncertaintySet read;
        read.fromString(text);
        QCOMPARE(uncertaintyValues(read), uncertaintyValues(set));
    }

    void windTableText()
    {
        WindTable table;
        table.setCount(2);
        table.altitudeM[1] = 300;
        table.speedMs[0] = 2.5;
        table.speedMs[1] = 6;
        table.directionDeg[0] = 90;
        table.directionDeg[1] = 135;
        QString text;
        table.toString(text);
        // The count comes first, then altitude, speed and direction row by row. Row 0 had no
        // altitude set and gives 0, hence 0|2.5|90 and then 300|6|135.
        QCOMPARE(text, QStringLiteral("2|0|2.5|90|300|6|135"));

        WindTable read;
        read.fromString(text);
        QCOMPARE(read.count(), 2);
        QCOMPARE(rowText(read, 0), QStringLiteral("0/2.5/90"));
        QCOMPARE(rowText(read, 1), QStringLiteral("300/6/135"));
    }

    void windTableReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("rows");

        const QStringList untouched{"100/200/300", "101/201/301", "102/202/302"};
        // Two fields follow the count, which is no whole row, so even the count of 2 is not taken
        // and the old 1 stands.
        QTest::newRow("fields after the count not in threes change nothing") << "2|0|1" << 1 << untouched;
        // The count is taken at its word: it becomes 3 although the text fills one row, and rows 1
        // and 2 keep what they held.
        QTest::newRow("fewer rows than the count") << "3|0|1|2" << 3
                                                   << QStringList{"0/1/2", "101/201/301", "102/202/302"};
        // The text has a count field that reads as 0 and no fields after it. None is a multiple of
        // three, so the count is stored, unlike in the row with two fields too many.
        QTest::newRow("a count that is no number") << "abc" << 0 << untouched;
        // Once the empty fields are dropped nothing is left, not even a count, so the table stays
        // as it is.
        QTest::newRow("only separators change nothing") << "|||" << 1 << untouched;
        // The direction x becomes 0 and ends the reading, so 4, 5 and 6 never reach row 1. The
        // count of 3 has been stored by then.
        QTest::newRow("a bad direction ends the reading")
            << "3|1|2|x|4|5|6" << 3 << QStringList{"1/2/0", "101/201/301", "102/202/302"};
        // Here the bad field becomes 0 too, but the reading goes on: row 0 gets its speed and
        // direction, and row 1 is read as 4/5/6.
        QTest::newRow("a bad altitude alone does not") << "2|x|2|3|4|5|6" << 2
                                                       << QStringList{"0/2/3", "4/5/6", "102/202/302"};
        QTest::newRow("a count above the table's rows is limited to them")
            << "30|7|8|9" << WindTable::MaxRows << QStringList{"7/8/9", "101/201/301", "102/202/302"};
        QTest::newRow("a negative count is none") << "-4|7|8|9" << 0 << untouched;
    }

    void windTableReading()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        WindTable table = numberedWindTable();
        table.fromString(text);
        QTEST(table.count(), "count");
        // Compares the first three rows whatever the count is, so that a write past the count
        // shows as well.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rowText(table, i), rows[i]);
    }

    void windTableCountIsLimitedWhereverItIsSet()
    {
        WindTable table;
        table.setCount(26);
        QCOMPARE(table.count(), WindTable::MaxRows);
        table.setCount(-1);
        QCOMPARE(table.count(), 0);
    }

    void launchSiteText()
    {
        SimulationDefinition definition;
        definition.launchAltitudeM = 300;
        definition.launchLandingAltitudeM = 0;
        definition.launchHumidityPercent = 50;
        definition.launchTemperatureC = 15;
        definition.launchBarometerMmHg = 760;
        definition.launchLatitudeDeg = 43.5;
        definition.launchLongitudeDeg = -71.5;
        QString text;
        definition.launchSiteToString(text);
        // The order is altitude, landing altitude, humidity, temperature, barometer, latitude,
        // longitude. The coordinates carry fifteen decimals and a bar closes the text.
        QCOMPARE(text, QStringLiteral("300|0|50|15|760|43.500000000000000|-71.500000000000000|"));
    }

    void launchSiteTextKeepsTheCoordinates()
    {
        SimulationDefinition definition;
        definition.launchAltitudeM = 1234.5678;
        definition.launchTemperatureC = -12.25;
        definition.launchLatitudeDeg = 43.123456789012345;
        definition.launchLongitudeDeg = -71.987654321098765;
        QString text;
        definition.launchSiteToString(text);

        SimulationDefinition read;
        read.launchSiteFromString(text);
        QCOMPARE(read.launchAltitudeM, 1234.5678);
        QCOMPARE(read.launchTemperatureC, -12.25);
        // Rounding to fifteen decimals moves a value by at most 5e-16, while doubles near 43 lie
        // about 7e-15 apart, so the tolerance of 1e-14 is met with room to spare.
        QVERIFY_ABSOLUTE(read.launchLatitudeDeg, 43.123456789012345, 1e-14);
        QVERIFY_ABSOLUTE(read.launchLongitudeDeg, -71.987654321098765, 1e-14);
    }

    void launchSiteReadingStopsAtABadField()
    {
        SimulationDefinition definition;
        definition.launchTemperatureC = 20;
        definition.launchLatitudeDeg = 10;
        // Altitude and landing altitude are read, the x sets the humidity to 0, and the reading
        // stops there, so temperature and latitude keep the 20 and 10 set above.
        definition.launchSiteFromString(QStringLiteral("1|2|x|4|5|6|7"));
        QCOMPARE(definition.launchAltitudeM, 1.0);
        QCOMPARE(definition.launchLandingAltitudeM, 2.0);
        QCOMPARE(definition.launchHumidityPercent, 0.0);
        QCOMPARE(definition.launchTemperatureC, 20.0);
        QCOMPARE(definition.launchLatitudeDeg, 10.0);

        // An empty text changes nothing here, whereas it clears the values of an UncertaintySet.
        definition.launchSiteFromString(QString());
        QCOMPARE(definition.launchAltitudeM, 1.0);
    }

    void copySettingsLeavesTheListsAlone()
    {
        DefinitionWithLoadouts target;
        CSimulationEvent event;
        target.definition.simulationEvents = {&event};
        // Belongs to the target's own state like its lists: the copy must leave it as it is.
        target.definition.continuedFlight = true;

        SimulationDefinition source;
        source.nsims = 3;
        source.launchAltitudeM = 1400;
        source.locationDataServerName = QStringLiteral("moon");
        source.windTable.fromString(QStringLiteral("1|10|4|270"));
        source.uncertainties.values[UncertaintySet::CATO] = 0.02;
        source.booster1Staging.setTestType(0, 24);
        source.saveSimAsText = true;

        // The call returns the target itself and not a copy, which comparing the addresses proves.
        QCOMPARE(&target.definition.copySettingsFrom(source), &target.definition);
        const SimulationDefinition &copy = target.definition;
        QCOMPARE(copy.nsims, 3);
        QCOMPARE(copy.launchAltitudeM, 1400.0);
        QCOMPARE(copy.locationDataServerName, QStringLiteral("moon"));
        QCOMPARE(copy.windTable.count(), 1);
        QCOMPARE(rowText(copy.windTable, 0), QStringLiteral("10/4/270"));
        QCOMPARE(copy.uncertainties.values[UncertaintySet::CATO], 0.02);
        QCOMPARE(copy.booster1Staging.testType(0), 24u);
        QVERIFY(copy.saveSimAsText);
        QCOMPARE(copy.simulationEvents, CSimulationEventList{&event});
        QCOMPARE(copy.stage3Engines.size(), 1);
        QCOMPARE(copy.stage2Engines.size(), 1);
        QVERIFY(copy.continuedFlight);
        // The event was declared after the target and is destroyed before it, so the list must let
        // go of it first.
        target.definition.simulationEvents.clear();
    }

    void stageIndexNamesItsList()
    {
        SimulationDefinition definition;
        QCOMPARE(&definition.engineSetsOfStage(0), &definition.stage1Engines);
        QCOMPARE(&definition.engineSetsOfStage(1), &definition.stage2Engines);
        QCOMPARE(&definition.engineSetsOfStage(2), &definition.stage3Engines);
        // An index above the last stage gives the list of stage 3.
        QCOMPARE(&definition.engineSetsOfStage(7), &definition.stage3Engines);
    }

    void loadingOneMountsLoadouts()
    {
        TwoMountRocket design;
        DefinitionWithLoadouts loaded;
        // The serial number 7 selects the booster's loadout; the sustainer's, for mount 5, is
        // passed over and its mount stays empty.
        QVERIFY(loaded.definition.loadEnginesIntoRocket(design.rocket, 7));
        QCOMPARE(design.boosterMount->engineSet()->engineCode(), QStringLiteral("D12R"));
        QVERIFY(!design.sustainerMount->hasMotor());
    }

    void loadingAnUnknownMountLoadsNothingAndUnloadsNothing()
    {
        TwoMountRocket design;
        // The loadout is deleted at the end of this statement, so the mount must hold a copy of
        // its own for the later comparison to work.
        design.rocket.applyEngineSet(*std::unique_ptr<CEngineSet>(loadout("B4R", 5)));
        DefinitionWithLoadouts loaded;
        QVERIFY(!loaded.definition.loadEnginesIntoRocket(design.rocket, 99));
        QCOMPARE(design.sustainerMount->engineSet()->engineCode(), QStringLiteral("B4R"));
    }

    void loadingEveryMountUnloadsFirst()
    {
        TwoMountRocket design;
        design.rocket.applyEngineSet(*std::unique_ptr<CEngineSet>(loadout("B4R", 7)));
        DefinitionWithLoadouts loaded;
        // takeFirst() removes the pointer from the list, so that the destructor does not delete
        // the loadout a second time.
        delete loaded.definition.stage2Engines.takeFirst();
        // -1 stands for every mount. The booster's mount held a B4R and no longer has a loadout in
        // the definition, so it ends up empty only because the mounts are unloaded before the new
        // loadouts go in.
        QVERIFY(loaded.definition.loadEnginesIntoRocket(design.rocket, -1));
        QCOMPARE(design.sustainerMount->engineSet()->engineCode(), QStringLiteral("C6R"));
        QVERIFY(!design.boosterMount->hasMotor());
    }

    void stageDelayGoesToTheStagesFirstLoadout()
    {
        TwoMountRocket design;
        DefinitionWithLoadouts loaded;
        // Stage index 2 names the stage 3 list. The delay must arrive both in the saved loadout
        // and in the sustainer's mount, although no loading call was made before.
        QVERIFY(loaded.definition.setStageDelay(design.rocket, 2, 6));
        QCOMPARE(loaded.definition.stage3Engines.first()->ejectionDelay(), 6.0);
        QCOMPARE(design.sustainerMount->engineSet()->ejectionDelay(), 6.0);

        // Stage index 0 has no loadout to carry the delay, which is reported as false.
        QVERIFY(!loaded.definition.setStageDelay(design.rocket, 0, 4));
    }
};

ORVEX_TEST(TestSimulationDefinition)
#include "tst_SimulationDefinition.moc"
