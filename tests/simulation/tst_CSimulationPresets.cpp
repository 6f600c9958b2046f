/*
 * Checks the catalogue of preset lists for a simulation, from the entries it offers to the fields
 * that a choice fills in a SimulationDefinition. Two tables hold the expectations: one describes
 * each list, the other names the definition fields that belong to it. Data functions turn these
 * and further literal rows into test cases, and each test works on a catalogue of its own, which
 * has to be built before its lists can be read. The tests that apply a choice first fill all list
 * fields with a marker value, so that a stray write shows as well as a missing one.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "simulation/CSimulationPresets.h"
#include "simulation/SimulationDefinition.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

namespace {

// Marks every text of the context "QObject" as translated.
class BracketTranslator : public QTranslator
{
public:
    // The null string for other contexts tells Qt that this translator has no text, so the lookup
    // goes on to other translators and ends at the source text.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return qstrcmp(context, "QObject") == 0 ? QStringLiteral("[%1]").arg(QLatin1String(sourceText)) : QString();
    }
    // A QTranslator without loaded messages counts as empty, and installTranslator() reports
    // failure for an empty one. The texts here are made in translate(), so the answer has to be
    // overridden.
    bool isEmpty() const override { return false; }
};

struct ExpectedMap
{
    // Carried in the row itself, so the rows may stand in any order, unlike those of kListFields.
    int which;
    const char *title;
    // Goes with the unit of the entries: in the rows below, 0 stands with the lists in miles per
    // hour, 3 with the one in feet, 1 and 2 with values that are stored unchanged.
    int kind;
    const char *lowLabel;
    // Empty for a list whose entries hold one value; the test derives the expected hasTwoValues()
    // from it.
    const char *highLabel;
    // Includes the custom entry with identifier 99, so wind speed has 8 fixed ranges and 1 custom
    // one, 9 in all.
    int count;
};

const ExpectedMap kExpectedMaps[] = {
    {CSimulationPresets::WindSpeed, "Wind speed model", 0, "Low wind speed", "High wind speed", 9},
    {CSimulationPresets::WindTurbulence, "Wind turbulence", 2, "Frequency", "", 5},
    {CSimulationPresets::CloudCover, "Cloud cover", 1, "Low cloud cover %", "High cloud cover %", 7},
    {CSimulationPresets::ThermalStrength, "Thermal strength", 0, "Thermal rise velocity", "", 4},
    {CSimulationPresets::ModelLoss, "Model loss", 1, "Percent", "", 6},
    {CSimulationPresets::PayloadDamage, "Payload damage", 1, "Percent", "", 5},
    {CSimulationPresets::EngineMisfire, "Engine misfire", 1, "Percent", "", 4},
    {CSimulationPresets::RecoveryDeviceFailure, "Recovery device failure", 1, "Percent", "", 4},
    {CSimulationPresets::AirframeFailure, "Airframe failure", 1, "Percent", "", 4},
    {CSimulationPresets::AltitudeTrackLoss, "Altitude track loss", 1, "Percent", "", 4},
    {CSimulationPresets::ThermalPosition, "Thermall positioning", 3, "Position", "", 4},
};

// The definition fields of each list: identifier, first and second value (null: none).
struct ListFields
{
    const char *setupKey;
    // Pointers to members let one loop or one test body reach the fields of whichever list a row
    // names, in any definition.
    int32_t SimulationDefinition::*id;
    double SimulationDefinition::*first;
    // Null where the list has a single value; it must be checked before use, since going through a
    // null member pointer is undefined.
    double SimulationDefinition::*second;
};

using Definition = SimulationDefinition;

// The tests index this table with the list number, so row n must describe the list whose
// enumerator is n, and there must be a row for each number below MapCount. A new list needs its
// row at the matching position, or the tests compare the wrong fields or read past the end.
const ListFields kListFields[] = {
    {"WindPreset", &Definition::launchWindPreset, &Definition::launchWindLowSpeedMs,
     &Definition::launchWindHighSpeedMs},
    {"WindTurbulencePreset", &Definition::launchWindTurbulencePreset, &Definition::launchWindFrequency, nullptr},
    {"CloudCoverPreset", &Definition::launchCloudCoverPreset, &Definition::launchCCLow, &Definition::launchCCHigh},
    {"ThermalStrength", &Definition::launchThermalSpeedPreset, &Definition::launchThermalSpeedMs, nullptr},
    {"ModelLoss", &Definition::launchLossPreset, &Definition::launchLossPercent, nullptr},
    {"PayloadDamage", &Definition::launchPayloadDamagePreset, &Definition::launchPayloadDamagePercent, nullptr},
    {"EngineMisfire", &Definition::launchEngineMisfirePreset, &Definition::launchEngineMisfirePercent, nullptr},
    {"RecDeviceFailure", &Definition::launchRecDeviceFailurePreset, &Definition::launchRecDeviceFailurePercent,
     nullptr},
    {"AirframeFailure", &Definition::launchAirframeFailurePreset, &Definition::launchAirframeFailurePercent, nullptr},
    {"AltTrackLoss", &Definition::launchTrackLossPreset, &Definition::launchTrackLossPercent, nullptr},
    {"ThermalPosPreset", &Definition::launchThermalPosPreset, &Definition::launchThermalPosM, nullptr},
};

// Every identifier and value field of every list set to a value no entry holds.
void markEveryListField(SimulationDefinition &definition)
{
    for (const ListFields &fields : kListFields) {
        // The identifiers expected below are 1 to 8 and 99 and the values are zero or more, so -7
        // cannot be mistaken for something that apply() wrote.
        definition.*fields.id = -7;
        definition.*fields.first = -7;
        if (fields.second)
            definition.*fields.second = -7;
    }
}

} // namespace

// Qt Test calls the function ending in _data first and then runs the test of the same name once
// for each row. A failing QVERIFY or QCOMPARE returns from the test function at once, so later
// lines may rely on what was checked before them.
class TestCSimulationPresets : public QObject
{
    Q_OBJECT
private slots:
    void newCatalogueHasNoLists()
    {
        const CSimulationPresets presets;
        for (int which = 0; which < CSimulationPresets::MapCount; ++which)
            QVERIFY(!presets.map(which));
        // The numbers just outside the range on both sides must give null instead of reaching
        // beyond the lists.
        QVERIFY(!presets.map(-1));
        QVERIFY(!presets.map(CSimulationPresets::MapCount));
    }

    void listsHaveTheirTitlesKindsAndLabels_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lowLabel");
        QTest::addColumn<QString>("highLabel");
        QTest::addColumn<int>("count");
        // The values must be streamed in the order and with the types of the columns above; the
        // plain C strings become QString on the way. The title doubles as the row name.
        for (const ExpectedMap &map : kExpectedMaps)
            QTest::newRow(map.title) << map.which << map.title << map.kind << map.lowLabel << map.highLabel
                                     << map.count;
    }

    void listsHaveTheirTitlesKindsAndLabels()
    {
        QFETCH(int, which);
        QFETCH(QString, title);
        QFETCH(int, kind);
        QFETCH(QString, lowLabel);
        QFETCH(QString, highLabel);
        QFETCH(int, count);
        CSimulationPresets presets;
        QVERIFY(presets.build());
        const CSimulationPresetMap *map = presets.map(which);
        // Guards the uses of the pointer below: without the list the test ends here instead of
        // crashing.
        QVERIFY(map);
        QCOMPARE(map->title(), title);
        QCOMPARE(map->kind(), kind);
        QCOMPARE(map->lowLabel(), lowLabel);
        QCOMPARE(map->highLabel(), highLabel);
        // True for wind speed and cloud cover, the two lists with a label for the second value.
        QCOMPARE(map->hasTwoValues(), !highLabel.isEmpty());
        QCOMPARE(map->count(), count);
        QCOMPARE(map->entries().size(), count);
    }

    // Every entry in the order the lists offer them, with the texts as they are spelt.
    void entriesInListOrder_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // Both lambdas capture these by reference: list() starts a new list at position 0 and
        // row() counts on from there. The expected position therefore comes from the order of the
        // calls, and moving a row changes what is tested.
        int which = -1;
        int position = 0;
        auto list = [&which, &position](int map) {
            which = map;
            position = 0;
        };
        // A list with one value leaves out the last argument and so expects a high value of 0.
        auto row = [&which, &position](int id, const char *text, double low, double high = 0) {
            // The number and position keep the row names distinct, as in "2/0 No thermals". The
            // text is passed as an argument and not as the format, because many texts contain
            // percent signs.
            QTest::addRow("%d/%d %s", which, position, text) << which << position << id << text << low << high;
            ++position;
        };
        list(CSimulationPresets::WindSpeed);
        row(1, "No wind", 0, 0);
        // The values do not simply repeat the text: this range is labelled 0-2 but ends at 2.9,
        // just below the 3 at which the next one starts.
        row(2, "Calm  (0-2 MPH)", 0, 2.9);
        row(3, "Light (3-7 MPH)", 3, 7.9);
        row(4, "Slightly breezy (8-14 MPH)", 8, 14.9);
        row(5, "Breezy (15-25 MPH)", 15, 25);
        row(6, "Very Windy (20-30 MPH)", 20, 30);
        row(7, "Strong (30-57 MPH)", 30, 57);
        row(8, "Damaging (58.0 and higher)", 58, 100);
        row(99, "Custom speed range", 0, 0);
        list(CSimulationPresets::WindTurbulence);
        row(1, "Constant speed", 0);
        row(2, "Fairly constant speed (0.01)", 0.01);
        row(3, "Some variablility (0.04)", 0.04);
        row(4, "Very turbulent (0.09)", 0.09);
        row(99, "Custom turbulence", 0);
        list(CSimulationPresets::CloudCover);
        // Identifier 6 comes first, so an identifier must not be taken for a position. Cloud cover
        // is held as a fraction, 0.9 for 90%.
        row(6, "No thermals", 1.0, 1.0);
        row(1, "Cloudy (90-100%)", 0.9, 1.0);
        row(2, "Mostly cloudy (70-80%)", 0.7, 0.8);
        row(3, "Partly cloudy (30-60%)", 0.3, 0.69);
        row(4, "Mostly sunny  (10-30%)", 0.1, 0.3);
        row(5, "Sunny (0-10%)", 0, 0.1);
        row(99, "Custom cloud coverage", 0, 0);
        list(CSimulationPresets::ThermalStrength);
        row(1, "Low strength (3.5 MPH)", 3.5);
        row(2, "Medium strength (6 MPH)", 6);
        row(3, "High strength (13.8 MPH)", 13.8);
        row(99, "Custom strength", 0);
        list(CSimulationPresets::ModelLoss);
        row(1, "No model loss %", 0);
        row(2, "Flat land - model loss unlikely 2%", 0.02);
        row(3, "Some obsticals - Model loss more likely 25%", 0.25);
        row(4, "Many obsticals and/or blind retriever - Model loss likely 75%", 0.75);
        row(5, "All obsticals - All models that drift outside the site diameter are lost.", 1.0);
        row(99, "Custom - Model loss based on specified percentage", 0);
        list(CSimulationPresets::PayloadDamage);
        row(1, "No damage 0%", 0);
        row(2, "Soft grass or wet dirt 3%", 0.03);
        row(3, "Bare soil 10%", 0.1);
        row(4, "Concrete or rocksy surface 20%", 0.2);
        row(99, "Custom percentage", 0);
        list(CSimulationPresets::EngineMisfire);
        row(1, "No engine misfires (0%)", 0);
        row(2, "Rare engine misfires (1%)", 0.01);
        row(3, "Common engine misfires (10%)", 0.1);
        row(99, "Custom engine misfires", 0);
        list(CSimulationPresets::RecoveryDeviceFailure);
        row(1, "No recovery device failures (0%)", 0);
        row(2, "Rare recovery device failures (5%)", 0.05);
        // Holds 0 just like the entry without failures and the custom one, so only the identifier
        // tells the three apart.
        row(3, "Base recovery device failures on deployment speed", 0);
        row(99, "Custom recovery device failures", 0);
        list(CSimulationPresets::AirframeFailure);
        row(1, "No airframe failures (0%)", 0);
        row(2, "Rare airframe failures (1%)", 0.01);
        row(3, "Common airframe failures (3%)", 0.03);
        row(99, "Custom airframe failures", 0);
        list(CSimulationPresets::AltitudeTrackLoss);
        row(1, "No altitude tracking failures (0%)", 0);
        row(2, "Perfect conditions (5%)", 0.05);
        row(3, "Base altitude tracking on weather conditions", 0);
        row(99, "Custom altitude tracking failures", 0);
        list(CSimulationPresets::ThermalPosition);
        // The values of this list are in feet, and its order is 2, 3, 1, 99 by identifier.
        row(2, "Near the launch (100')", 100);
        row(3, "Far from the launch (400')", 400);
        row(1, "Random position", 0);
        row(99, "Custom position", 0);
    }

    void entriesInListOrder()
    {
        QFETCH(int, which);
        QFETCH(int, position);
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(double, low);
        QFETCH(double, high);
        CSimulationPresets presets;
        presets.build();
        const SimulationPresetEntry *entry = presets.map(which)->entries().at(position);
        QCOMPARE(entry->id, id);
        QCOMPARE(entry->text, text);
        // QCOMPARE compares doubles with a small relative tolerance, which shrinks to nothing at
        // 0, so an expected 0 must be met exactly.
        QCOMPARE(entry->low, low);
        QCOMPARE(entry->high, high);
        // Compares pointers: find() must return the very entry that stands in the list. Two
        // entries sharing an identifier would fail here for one of their rows.
        QCOMPARE(presets.map(which)->find(id), entry);
    }

    void buildingAgainGivesOneSetOfLists()
    {
        CSimulationPresets presets;
        presets.build();
        // A second build must replace the lists and not add to them: wind speed stays at 9 entries
        // instead of growing to 18.
        QVERIFY(presets.build());
        for (const ExpectedMap &map : kExpectedMaps)
            QCOMPARE(presets.map(map.which)->count(), map.count);
        // Clearing brings back the state of a catalogue that was never built, with null for each
        // list.
        presets.clear();
        for (int which = 0; which < CSimulationPresets::MapCount; ++which)
            QVERIFY(!presets.map(which));
    }

    void unknownIdentifierFindsNothing()
    {
        CSimulationPresets presets;
        presets.build();
        QVERIFY(!presets.windSpeed()->find(0));
        // Cloud cover has 7 entries, but their identifiers are 1 to 6 and 99, so 7 must find
        // nothing although it equals the count.
        QVERIFY(!presets.cloudCover()->find(7));
        QCOMPARE(presets.cloudCover()->find(6)->text, QStringLiteral("No thermals"));
    }

    // Speeds go from miles per hour to metres per second, distances from feet to metres
    // (1 mph = 0.44704 m/s and 1 ft = 0.3048 m exactly); fractions and frequencies stay.
    void storedValuesTakeTheDefinitionsUnits_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("entryValue");
        QTest::addColumn<double>("storedValue");
        // 3 * 0.44704 = 1.34112.
        QTest::newRow("3 mph") << int(CSimulationPresets::WindSpeed) << 3.0 << 1.34112;
        QTest::newRow("7.9 mph") << int(CSimulationPresets::WindSpeed) << 7.9 << 3.531616;
        QTest::newRow("2.9 mph") << int(CSimulationPresets::WindSpeed) << 2.9 << 1.296416;
        QTest::newRow("13.8 mph") << int(CSimulationPresets::ThermalStrength) << 13.8 << 6.169152;
        // 400 * 0.3048 = 121.92.
        QTest::newRow("400 ft") << int(CSimulationPresets::ThermalPosition) << 400.0 << 121.92;
        QTest::newRow("100 ft") << int(CSimulationPresets::ThermalPosition) << 100.0 << 30.48;
        QTest::newRow("10 %") << int(CSimulationPresets::PayloadDamage) << 0.1 << 0.1;
        QTest::newRow("0.09 rad/s") << int(CSimulationPresets::WindTurbulence) << 0.09 << 0.09;
        QTest::newRow("69 % cloud") << int(CSimulationPresets::CloudCover) << 0.69 << 0.69;
    }

    void storedValuesTakeTheDefinitionsUnits()
    {
        QFETCH(int, which);
        QFETCH(double, entryValue);
        QFETCH(double, storedValue);
        CSimulationPresets presets;
        presets.build();
        // The tolerance demands the exact factors: 0.447 in place of 0.44704 would be off by about
        // 9e-5 of the value. No row expects 0, which a relative comparison could not judge.
        QVERIFY_RELATIVE(presets.map(which)->storedValue(entryValue), storedValue, 1e-8);
    }

    // A choice writes its identifier and values into its own list's fields and nowhere else.
    void applyingAChoiceFillsItsListsFields_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::newRow("Light (3-7 MPH)") << int(CSimulationPresets::WindSpeed) << 3 << 1.34112 << 7.9 * 0.44704;
        // Shows that zeros are written too: both fields have to change from -7 to 0.
        QTest::newRow("No wind") << int(CSimulationPresets::WindSpeed) << 1 << 0.0 << 0.0;
        // The -7 in the last column only fills it for lists without a second value; the test does
        // not read it there.
        QTest::newRow("Some variablility") << int(CSimulationPresets::WindTurbulence) << 3 << 0.04 << -7.0;
        QTest::newRow("Partly cloudy") << int(CSimulationPresets::CloudCover) << 3 << 0.3 << 0.69;
        QTest::newRow("Low strength") << int(CSimulationPresets::ThermalStrength) << 1 << 3.5 * 0.44704 << -7.0;
        QTest::newRow("Model loss likely") << int(CSimulationPresets::ModelLoss) << 4 << 0.75 << -7.0;
        QTest::newRow("Bare soil 10%") << int(CSimulationPresets::PayloadDamage) << 3 << 0.1 << -7.0;
        QTest::newRow("Rare misfires") << int(CSimulationPresets::EngineMisfire) << 2 << 0.01 << -7.0;
        QTest::newRow("Rare recovery failures") << int(CSimulationPresets::RecoveryDeviceFailure) << 2 << 0.05
                                                << -7.0;
        QTest::newRow("Common airframe failures") << int(CSimulationPresets::AirframeFailure) << 3 << 0.03 << -7.0;
        QTest::newRow("Perfect conditions") << int(CSimulationPresets::AltitudeTrackLoss) << 2 << 0.05 << -7.0;
        QTest::newRow("Far from the launch (400')") << int(CSimulationPresets::ThermalPosition) << 3 << 121.92
                                                    << -7.0;
    }

    void applyingAChoiceFillsItsListsFields()
    {
        QFETCH(int, which);
        QFETCH(int, id);
        QFETCH(double, first);
        QFETCH(double, second);
        CSimulationPresets presets;
        presets.build();
        SimulationDefinition definition;
        // Has to come before apply(), since the checks below recognise an untouched field by its
        // -7.
        markEveryListField(definition);
        QVERIFY(presets.apply(which, id, definition));
        // Must stay a reference into the table: the loop below skips the list's own row by
        // address, and a copy would never match, so the fields just written would be expected to
        // hold -7.
        const ListFields &own = kListFields[which];
        QCOMPARE(definition.*own.id, id);
        // An absolute tolerance, because the row for no wind expects 0.
        QVERIFY_ABSOLUTE(definition.*own.first, first, 1e-7);
        if (own.second)
            QVERIFY_ABSOLUTE(definition.*own.second, second, 1e-7);
        for (const ListFields &other : kListFields) {
            if (&other == &own)
                continue;
            QCOMPARE(definition.*other.id, -7);
            QCOMPARE(definition.*other.first, -7.0);
            if (other.second)
                QCOMPARE(definition.*other.second, -7.0);
        }
        // The way back from the filled definition must lead to the same entry object that find()
        // gives for the identifier.
        QCOMPARE(presets.chosenEntry(which, definition), presets.map(which)->find(id));
        // For C strings QCOMPARE compares the characters, not the addresses.
        QCOMPARE(CSimulationPresets::setupKey(which), own.setupKey);
    }

    // The custom choice leaves the values to the user; an identifier no entry has changes nothing.
    void customAndUnknownChoicesKeepTheValues_data()
    {
        QTest::addColumn<int>("which");
        // Each list must have a key here, as it serves as the row name.
        for (int which = 0; which < CSimulationPresets::MapCount; ++which)
            QTest::newRow(CSimulationPresets::setupKey(which)) << which;
    }

    void customAndUnknownChoicesKeepTheValues()
    {
        QFETCH(int, which);
        CSimulationPresets presets;
        presets.build();
        const ListFields &fields = kListFields[which];
        SimulationDefinition definition;
        markEveryListField(definition);
        // No list has an entry 0, so the choice is refused and the identifier keeps its -7. As no
        // entry has that number either, the definition then has no chosen entry.
        QVERIFY(!presets.apply(which, 0, definition));
        QCOMPARE(definition.*fields.id, -7);
        QVERIFY(!presets.chosenEntry(which, definition));

        // The custom entry itself holds 0 and 0. If its values were copied like those of other
        // entries, the fields would change from -7 to 0 and the checks below would fail.
        QVERIFY(presets.apply(which, PresetId::Custom, definition));
        QCOMPARE(definition.*fields.id, 99);
        QCOMPARE(definition.*fields.first, -7.0);
        if (fields.second)
            QCOMPARE(definition.*fields.second, -7.0);
        QCOMPARE(presets.chosenEntry(which, definition)->id, 99);
    }

    void unbuiltCatalogueAppliesNothing()
    {
        const CSimulationPresets presets;
        SimulationDefinition definition;
        // Identifier 3 exists in the wind list once it is built, so the refusal comes from the
        // missing list alone; the field keeps the 0 of a new definition.
        QVERIFY(!presets.apply(CSimulationPresets::WindSpeed, 3, definition));
        QCOMPARE(definition.launchWindPreset, 0);
        QVERIFY(!presets.apply(CSimulationPresets::MapCount, 3, definition));
        QVERIFY(!presets.chosenEntry(-1, definition));
        // The key is asked of the class and needs no catalogue; a number past the last list gives
        // null.
        QVERIFY(!CSimulationPresets::setupKey(CSimulationPresets::MapCount));
    }

    void textsAreTranslatedWhenBuilt()
    {
        BracketTranslator translator;
        QCoreApplication::installTranslator(&translator);
        CSimulationPresets presets;
        presets.build();
        // Removed before the checks, so brackets found below prove that the texts were translated
        // and kept during build() and are not looked up when read.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(presets.windSpeed()->title(), QStringLiteral("[Wind speed model]"));
        QCOMPARE(presets.windSpeed()->highLabel(), QStringLiteral("[High wind speed]"));
        QCOMPARE(presets.thermalPosition()->entries().first()->text, QStringLiteral("[Near the launch (100')]"));
        // A label left empty has to stay so: put through this translator it would come back as a
        // bare pair of brackets.
        QVERIFY(presets.modelLoss()->highLabel().isEmpty());
    }
};

// The generated .moc is included after the class because a Q_OBJECT class defined in a source
// file, not a header, needs its meta-object code compiled along with it.
ORVEX_TEST(TestCSimulationPresets)
#include "tst_CSimulationPresets.moc"
