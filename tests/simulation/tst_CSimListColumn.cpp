/*
 * Checks the table of columns that a list of simulations can show: their binding to simulation
 * elements, the choice and order of displayed columns, headers, cell texts, widths and the change
 * report of refresh(). A column's number is its place in the full table, and a display list is a
 * text of such numbers joined by '|'. Preferences are steered through SimulationDefaults and units
 * through FixedUnits, both set up before the code that depends on them runs. Cell tests prepare a
 * simulation, ask one column for its text and compare the text and the cell type. Two tests go to
 * the simulation itself, for the diameter and manufacturer texts that columns 1 and 28 show.
 */
#include "common/FixedUnits.h"
#include "FlightFixture.h"
#include "common/TestMain.h"
#include "model/CDesignSettings.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimListColumn.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerMile = 1609.344;

QStringList shortHeaders(const SimListColumnList &columns)
{
    QStringList headers;
    for (const SimListColumnEntry *column : columns)
        headers.append(column->shortHeader);
    return headers;
}

// Turns displayed entries back into column numbers by comparing addresses, so it works only for
// entries that belong to this set. A column displayed twice yields its number twice, and an entry
// from elsewhere yields none, which leaves the result shorter than the list.
QList<int> columnNumbers(const CSimListColumn &set, const SimListColumnList &columns)
{
    QList<int> numbers;
    for (const SimListColumnEntry *column : columns) {
        for (int i = 0; i < set.columnCount(); ++i) {
            if (set.column(i) == column)
                numbers.append(i);
        }
    }
    return numbers;
}

// What a cell test does to the simulation (and its design) before the cell is asked for.
using Setup = std::function<void(FlightFixture &)>;

// Marks the first event as deployed, at a velocity in m/s and an altitude in metres. The
// simulation must have at least one event, since first() may not be called on an empty list. The
// design rocket is set before the events are asked for.
void deployChute(FlightFixture &flight, double velocityMs, double altitudeM)
{
    flight.simulation->setDesignRocket(&flight.rocket);
    flight.simulation->simulationEvents().first()->markDeployed(3.5, velocityMs, altitudeM, 20);
}

} // namespace

// Lets a Setup travel as a column of test data. The macro specialises a Qt template, so it stands
// outside the anonymous namespace and ahead of the first addColumn<Setup>().
Q_DECLARE_METATYPE(Setup)

class TestCSimListColumn : public QObject
{
    Q_OBJECT
private slots:
    void theFullTableHoldsTwentyNineColumnsBoundToTheirElements()
    {
        SimulationDefaults defaults;
        CSimListColumn columns;
        QCOMPARE(columns.columnCount(), 29);
        CSimulation lookup;
        for (int i = 0; i < columns.columnCount(); ++i) {
            const SimListColumnEntry *column = columns.column(i);
            // A key with a leading '*' names no element of the simulation, hence the index -1. For
            // the other keys the index must lead back to the same name.
            if (column->key.startsWith('*')) {
                QCOMPARE(column->elementIndex, -1);
                continue;
            }
            QVERIFY2(column->elementIndex >= 0, qPrintable(column->key));
            QCOMPARE(QString::fromLatin1(lookup.elementName(column->elementIndex)), column->key);
            // A width of -1 means that none has been set, and no column counts as shown before a
            // display list has been applied.
            QCOMPARE(column->width, -1);
            QVERIFY(!column->shown);
        }
        // The same numbers return as cell types in cellTexts_data(): 15 for a deployment velocity,
        // 1 for a deployment altitude and 10 for column 0.
        QCOMPARE(columns.column(7)->unitCategory, 15);
        QCOMPARE(columns.column(12)->unitCategory, 1);
        QCOMPARE(columns.column(0)->unitCategory, 10);
        QCOMPARE(columns.column(1)->longHeader, QStringLiteral("Engine diameter(s) \n mm"));
    }

    void theDefaultListsDisplayTheirColumnsInOrder_data()
    {
        QTest::addColumn<bool>("mode");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("simulation list") << false
                                         << QStringList{"Sim.", "Dia.", "Res.", "Opt. delay", "Eng.",
                                                        "Alt.", "Vel.", "Vel. deploy", "V Lgd", "WC"};
        QTest::newRow("recommended motors")
            << true
            << QStringList{"SM0", "Res.", "Rec. delay", "Opt. delay", "Eng.", "Alt. deploy", "Recommended", "WC",
                           "V Lgd Safe", "90 Deg Safe", "SM Safe", "V Deploy Safe"};
    }

    void theDefaultListsDisplayTheirColumnsInOrder()
    {
        QFETCH(bool, mode);
        QFETCH(QStringList, headers);
        SimulationDefaults defaults;
        CSimListColumn columns;
        // The mode picks the list: false for the simulation list, true for the recommended motors.
        // build() alone displays nothing; the columns appear with the refresh() that follows.
        columns.build(mode);
        QVERIFY(columns.displayedColumns().isEmpty());
        bool changed = false;
        QCOMPARE(shortHeaders(columns.refresh(&changed)), headers);
        QVERIFY(changed);
        for (const SimListColumnEntry *column : columns.displayedColumns())
            QVERIFY(column->shown);
    }

    // The text is split at '|' and each part is read as a column number. A part without text
    // counts as 0, so the empty list still displays column 0. Numbers outside 0 to 28 are dropped,
    // which leaves only 2 of "40|-1|2", and repeated numbers are kept.
    void aColumnListNamesColumnsByNumber_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("empty text") << "" << QList<int>{0};
        QTest::newRow("an empty part") << "3||5" << QList<int>{3, 0, 5};
        QTest::newRow("out of range") << "40|-1|2" << QList<int>{2};
        QTest::newRow("last column, twice") << "28|28" << QList<int>{28, 28};
        QTest::newRow("one past the last") << "29" << QList<int>{};
    }

    void aColumnListNamesColumnsByNumber()
    {
        QFETCH(QString, list);
        QFETCH(QList<int>, numbers);
        SimulationDefaults defaults;
        CSimListColumn columns;
        SimListColumnList displayed;
        // The return value counts the columns taken, not the parts of the text: 1 for "40|-1|2".
        QCOMPARE(columns.setDisplayList(displayed, list), numbers.size());
        QCOMPARE(columnNumbers(columns, displayed), numbers);
    }

    // A new table starts in the mode of the simulation list, so the first call reads
    // simDisplayList. After build(true) the same call reads recMotorsDisplayList.
    void thePreferencesApplyTheListOfTheTablesMode()
    {
        SimulationDefaults defaults;
        defaults.settings.simDisplayList = QStringLiteral("4|5");
        defaults.settings.recMotorsDisplayList = QStringLiteral("6");
        CSimListColumn columns;
        QCOMPARE(columnNumbers(columns, columns.applyDisplayList()), (QList<int>{4, 5}));
        columns.build(true);
        QCOMPARE(columnNumbers(columns, columns.applyDisplayList()), (QList<int>{6}));
    }

    // The unit goes on a second line, and the long or short form applies to it as well: "Feet"
    // against "Ft.". Lengths and altitudes have separate units, so the launch CG is in inches
    // while altitudes are in feet. Columns of plain numbers or text get no second line even when
    // units are asked for.
    void headersTakeTheUnitOfTheirCategory_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("longForm");
        QTest::addColumn<bool>("withUnits");
        QTest::addColumn<QString>("header");
        QTest::newRow("altitude, long") << 4 << true << true << "Max. altitude\nFeet";
        QTest::newRow("altitude, short") << 4 << false << true << "Alt.\nFt.";
        QTest::newRow("altitude without units") << 4 << true << false << "Max. altitude";
        QTest::newRow("velocity") << 5 << false << true << "Vel.\nMPH";
        QTest::newRow("launch CG in the length unit") << 25 << true << true << "Launch CG\nInches";
        QTest::newRow("launch mass") << 24 << false << true << "M0\ng";
        QTest::newRow("a number has no unit") << 13 << true << true << "Optimal delay";
        QTest::newRow("a text has no unit") << 3 << true << true << "Engines loaded";
        QTest::newRow("deployment altitude") << 12 << false << true << "Alt. deploy\nFt.";
    }

    void headersTakeTheUnitOfTheirCategory()
    {
        QFETCH(int, column);
        QFETCH(bool, longForm);
        QFETCH(bool, withUnits);
        QFETCH(QString, header);
        SimulationDefaults defaults;
        CSimListColumn columns;
        QString text;
        QCOMPARE(columns.column(column)->headerText(text, longForm, withUnits), 0);
        QCOMPARE(text, header);
    }

    void aColumnOfAnUnknownKeyIsEmptyWithTheAccelerationHeader()
    {
        SimulationDefaults defaults;
        CSimListColumn columns;
        CSimulation lookup;
        // The two added columns take the next free numbers, 29 and 30. An unknown key without '*'
        // falls to unit category 0, whose header line is "gee", while a '*' key that is not
        // recognised gets -1.
        columns.addColumn(29, lookup, QStringLiteral("NoSuchElement"), QStringLiteral("Nothing"), QStringLiteral("No"));
        columns.addColumn(30, lookup, QStringLiteral("*OTHER"), QStringLiteral("Other"), QStringLiteral("Oth."));
        QCOMPARE(columns.columnCount(), 31);
        const SimListColumnEntry *unknown = columns.column(29);
        QCOMPARE(unknown->elementIndex, -1);
        QCOMPARE(unknown->unitCategory, 0);
        QString text;
        unknown->headerText(text, false, true);
        QCOMPARE(text, QStringLiteral("No\ngee"));
        QCOMPARE(columns.column(30)->unitCategory, -1);
        // Preset so that an output left untouched would fail: the cell of an unknown element must
        // clear the text and set the type to 0.
        int cellType = 99;
        text = QStringLiteral("stale");
        unknown->valueText(lookup, text, &cellType);
        QCOMPARE(text, QString());
        QCOMPARE(cellType, 0);
    }

    void cellTexts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cellType");

        // With more than one delay the cells that hold for a single delay show "*". The deployment
        // and the weathercocking verdict are set as well, so that columns 7, 12 and 8 would have
        // something else to show if the count were ignored.
        const Setup twoDelays = [](FlightFixture &flight) {
            flight.simulation->setMultiDelayCount(2);
            deployChute(flight, 12, 150);
            flight.simulation->setWeatherCocking(1);
        };
        for (int column : {7, 12, 8, 9, 10, 11, 16})
            QTest::addRow("two delays, column %d", column) << column << twoDelays << "*" << 13;

        const Setup nothing = [](FlightFixture &) {};
        // A cell without a value takes type 13 and not the type of its column, which is 15 for the
        // velocity and 1 for the altitude.
        QTest::newRow("no deployment velocity") << 7 << nothing << "n/a" << 13;
        QTest::newRow("no deployment altitude") << 12 << nothing << "n/a" << 13;
        const Setup deployed = [](FlightFixture &flight) { deployChute(flight, 12.5, 150); };
        QTest::newRow("deployment velocity, m/s")
            << 7 << deployed << QString::number(12.5, 'f', 2) << 15;
        // Deployment cells are not padded to eight characters as the maximum altitude and velocity
        // are. The word "feet" in the row's name is what makes cellTexts() switch the altitude
        // unit.
        QTest::newRow("deployment altitude in feet, not right-aligned")
            << 12 << deployed << QString::number(150 / kMetresPerFoot, 'f', 2) << 1;

        // The three verdict columns share one code: 0 is not known, 1 is Safe and 2 is Unsafe. The
        // lambdas copy verdict because they run later, in cellTexts(), when the loop variable no
        // longer exists.
        for (int verdict : {0, 1, 2}) {
            const QString text = verdict == 0 ? "n/a" : verdict == 1 ? "Safe" : "Unsafe";
            const Setup weather = [verdict](FlightFixture &flight) { flight.simulation->setWeatherCocking(verdict); };
            QTest::addRow("weathercocking %d", verdict) << 8 << weather << text << 7;
            const Setup guide = [verdict](FlightFixture &flight) { flight.simulation->setVelocityGuideSafe(verdict); };
            QTest::addRow("guide velocity %d", verdict) << 9 << guide << text << 10;
            const Setup deploy = [verdict](FlightFixture &flight) {
                flight.simulation->setVelocityDeploySafe(verdict);
            };
            QTest::addRow("deployment velocity verdict %d", verdict) << 16 << deploy << text << 13;
        }
        QTest::newRow("ninety degrees, no true index") << 10 << nothing << "Safe" << 10;
        QTest::newRow("ninety degrees, true index")
            << 10 << Setup([](FlightFixture &flight) { flight.simulation->setTrueIndex(true); }) << "Unsafe" << 10;
        // A margin of exactly 0 still reads Safe; -0.01 is already Unsafe.
        QTest::newRow("static margin 0") << 11 << Setup([](FlightFixture &flight) { flight.simulation->setSM0(0); })
                                         << "Safe" << 10;
        QTest::newRow("static margin below 0")
            << 11 << Setup([](FlightFixture &flight) { flight.simulation->setSM0(-0.01); }) << "Unsafe" << 10;
        // NaN compares false with everything, so a rule worded as "below 0 is Unsafe" would show
        // it as Safe. The margin has to be found at or above 0 to pass.
        QTest::newRow("static margin not a number")
            << 11
            << Setup([](FlightFixture &flight) {
                   flight.simulation->setSM0(std::numeric_limits<double>::quiet_NaN());
               })
            << "Unsafe" << 10;
        // A flight's recommended delay, one of its sustainer motor's.
        // The motor's own delays, or these.
        const auto recommending = [](bool ownDelays, QVector<int32_t> delays, QVector<bool> plugged) {
            // delays and plugged run in parallel, one flag for each delay. They are captured by
            // value, since the setup outlives this call and runs in cellTexts().
            return Setup([ownDelays, delays, plugged](FlightFixture &flight) {
                if (!ownDelays)
                    flight.simulation->stage3Engines().first()->engine().setDelays(delays, plugged);
                flight.simulation->setOptimalDelay(5.25);
                flight.simulation->computeRecommendedDelay(5.25);
            });
        };
        QTest::newRow("recommended delay") << 14 << recommending(true, {}, {}) << "4.00" << 10;
        // This row and the next have the same delay of 0; only the flag separates "0.00" from
        // "Plugged". A recommended 0 must also not be taken for a missing recommendation, which
        // reads "n/a".
        QTest::newRow("recommended delay of 0") << 14 << recommending(false, {0}, {false}) << "0.00" << 10;
        QTest::newRow("recommended plugged") << 14 << recommending(false, {0}, {true}) << "Plugged" << 10;
        QTest::newRow("no delays to recommend") << 14 << recommending(false, {}, {}) << "n/a" << 10;
        QTest::newRow("no recommended delay") << 14 << nothing << "n/a" << 10;
        // Column 15 follows the flag that setNinetyDegDanger() sets: true reads Recommended, and a
        // simulation where it was not set reads Not Recommended.
        QTest::newRow("recommended") << 15
                                     << Setup([](FlightFixture &flight) { flight.simulation->setNinetyDegDanger(true); })
                                     << "Recommended" << 10;
        QTest::newRow("not recommended") << 15 << nothing << "Not Recommended" << 10;

        QTest::newRow("final state") << 2 << Setup([](FlightFixture &flight) { flight.simulation->setFinalState(5); })
                                     << "5." << 10;
        // Numbers are written with two decimals and padded on the left to eight characters, so 7.5
        // gets four blanks. The next row, 12345.678, comes to exactly eight and gets none.
        QTest::newRow("altitude in metres, right-aligned")
            << 4 << Setup([](FlightFixture &flight) { flight.simulation->setMaxAltitude(7.5); }) << "    7.50" << 1;
        QTest::newRow("eight digits fill the field")
            << 4 << Setup([](FlightFixture &flight) { flight.simulation->setMaxAltitude(12345.678); }) << "12345.68"
            << 1;
        QTest::newRow("velocity in miles per hour")
            << 5 << Setup([](FlightFixture &flight) { flight.simulation->setMaxVelocity(100); })
            << QString::number(100 * 3600 / kMetresPerMile, 'f', 2).rightJustified(8) << 15;
        QTest::newRow("launch mass in grams")
            << 24 << Setup([](FlightFixture &flight) { flight.simulation->setMass0(0.25, MassUnit::Kilogram); })
            << "  250.00" << 11;
        QTest::newRow("launch CG in millimetres")
            << 25 << Setup([](FlightFixture &flight) { flight.simulation->setCG0(0.4125, LengthUnit::Meter); })
            << "  412.50" << 6;
        // 6.125 lies exactly halfway between 6.12 and 6.13. The expected text is therefore made
        // with QString::number(), so the row does not settle by hand which way a tie goes.
        QTest::newRow("a plain number") << 13
                                        << Setup([](FlightFixture &flight) { flight.simulation->setOptimalDelay(6.125); })
                                        << QString::number(6.125, 'f', 2).rightJustified(8) << 7;
        // Text cells are neither trimmed nor padded: the blanks at both ends must survive.
        QTest::newRow("a text as it stands")
            << 17 << Setup([](FlightFixture &flight) { flight.simulation->setComments(QStringLiteral(" Windy  ")); })
            << " Windy  " << 13;
        QTest::newRow("the simulation number is the table's") << 0 << nothing << "" << 10;
        QTest::newRow("diameters") << 1 << nothing << "18" << 16;
        QTest::newRow("manufacturers") << 28 << nothing << QString::fromLatin1(flightdesigns::kMaker) << 16;
    }

    void cellTexts()
    {
        QFETCH(int, column);
        QFETCH(Setup, setup);
        QFETCH(QString, text);
        QFETCH(int, cellType);
        FlightFixture flight(1);
        // The row's name chooses the units: "feet" in it changes the altitude and "miles" the
        // velocity, everything else stays metric. Renaming a row can therefore change what it
        // tests.
        SimulationDisplayUnits units = metricDisplayUnits();
        if (QByteArray(QTest::currentDataTag()).contains("feet"))
            units.altitude = LengthUnit::Foot;
        if (QByteArray(QTest::currentDataTag()).contains("miles"))
            units.velocity = VelocityUnit::MilePerHour;
        FixedUnits fixed(units);
        CDesignSettings settings;
        // The diameters row needs a motor collection to look its motor up in; without one the cell
        // would read "?".
        settings.setEngineDatabase(flightdesigns::motorCollection());
        setup(flight);
        CSimListColumn columns;
        // Neither value is a valid result, so a cell that leaves the text or the type unwritten
        // fails.
        QString out = QStringLiteral("stale");
        int type = -5;
        QCOMPARE(columns.column(column)->valueText(*flight.simulation, out, &type), 0);
        QCOMPARE(out, text);
        QCOMPARE(type, cellType);
        // The cell type is optional: a null pointer must be accepted and the text must come out
        // the same.
        QCOMPARE(columns.column(column)->valueText(*flight.simulation, out, nullptr), 0);
        QCOMPARE(out, text);
    }

    void motorDiametersAndManufacturers_data()
    {
        QTest::addColumn<QStringList>("codes"); // stage 1, 2, 3 loadouts, "" for none
        QTest::addColumn<QString>("diameters");
        QTest::addColumn<QString>("manufacturers");
        const QString small = QLatin1String(flightdesigns::kSmall.code);
        const QString large = QLatin1String(flightdesigns::kLarge.code);
        QTest::newRow("24 mm and 18 mm") << QStringList{large, "", small} << "24, 18" << "Tarnwick, Tarnwick";
        // A motor that the collection lacks keeps its place as "?". Its manufacturer is still
        // listed, because that comes from the loadout and not from the collection. A stage without
        // a loadout adds nothing, not even a separator.
        QTest::newRow("a missing motor after a found one")
            << QStringList{large, "", "TW-Z99"} << "24, ?" << "Tarnwick, Tarnwick";
        QTest::newRow("a missing motor first") << QStringList{"TW-Z99", small, small} << "?, 18, 18"
                                               << "Tarnwick, Tarnwick, Tarnwick";
        QTest::newRow("no loadouts") << QStringList{"", "", ""} << "" << "";
    }

    void motorDiametersAndManufacturers()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, diameters);
        QFETCH(QString, manufacturers);
        SimulationDefaults defaults;
        CDesignSettings settings;
        settings.setEngineDatabase(flightdesigns::motorCollection());
        CSimulation simulation;
        for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
            if (codes[stageIndex].isEmpty())
                continue;
            // Every loadout starts from the small motor and then gets the code of its row, so the
            // manufacturer is the same throughout and only the diameter depends on the code.
            CEngineSet loadout = flightdesigns::loadout(flightdesigns::kSmall, 4);
            loadout.setEngineCode(codes[stageIndex]);
            simulation.addEngineSet(stageIndex, loadout);
        }
        simulation.updateEngineDiameters();
        QCOMPARE(simulation.engineDiameters(), diameters);
        simulation.updateEngineManufacturers();
        QCOMPARE(simulation.engineManufacturers(), manufacturers);
    }

    void aManufacturerCountsOncePerLoadout()
    {
        SimulationDefaults defaults;
        CSimulation simulation;
        CEngineSet loadout = flightdesigns::loadout(flightdesigns::kSmall, 4);
        simulation.addEngineSet(2, loadout);
        // Changing the local loadout must not reach the one already added for stage index 2, so
        // addEngineSet() has to store a copy. The result runs in stage order and not in the order
        // of adding: the changed name for index 0, then the original and the changed one for index
        // 2. A name that occurs twice is listed twice.
        loadout.setEngineManufacturer(QStringLiteral("Harrowgate"));
        simulation.addEngineSet(0, loadout);
        simulation.addEngineSet(2, loadout);
        simulation.updateEngineManufacturers();
        QCOMPARE(simulation.engineManufacturers(), QStringLiteral("Harrowgate, Tarnwick, Harrowgate"));
        // Without a motor collection no diameter is known.
        simulation.updateEngineDiameters();
        QCOMPARE(simulation.engineDiameters(), QStringLiteral("?, ?, ?"));
    }

    void columnsAreFoundByEitherHeader()
    {
        SimulationDefaults defaults;
        CSimListColumn columns;
        // The long and the short header both lead to the same column number. "Altitude" is neither
        // of them and gives -1.
        QCOMPARE(columns.indexOf(QStringLiteral("Max. altitude")), 4);
        QCOMPARE(columns.indexOf(QStringLiteral("Alt.")), 4);
        QCOMPARE(columns.indexOf(QStringLiteral("SM0")), 27);
        QCOMPARE(columns.indexOf(QStringLiteral("Altitude")), -1);
    }

    void widthsOfDisplayedColumns()
    {
        SimulationDefaults defaults;
        defaults.settings.simDisplayList = QStringLiteral("4|2");
        CSimListColumn columns;
        // The change report is optional here too; a null pointer only drops it.
        columns.refresh(nullptr);
        QCOMPARE(columns.columnWidth(4), -1);
        // setColumnWidth() takes a position in the displayed list, columnWidth() a column number.
        // With "4|2", position 0 is column 4 and position 1 is column 2. Position 2 is refused
        // although column 2 is displayed. Columns not displayed, such as 3, and numbers past the
        // table give a width of -1.
        QVERIFY(!columns.setColumnWidth(-1, 50));
        QVERIFY(!columns.setColumnWidth(2, 50));
        QVERIFY(columns.setColumnWidth(0, 80));
        QVERIFY(columns.setColumnWidth(1, 40));
        QCOMPARE(columns.columnWidth(4), 80);
        QCOMPARE(columns.columnWidth(2), 40);
        QCOMPARE(columns.columnWidth(3), -1);
        QCOMPARE(columns.columnWidth(29), -1);
    }

    void refreshReportsWhatChanged()
    {
        SimulationDefaults defaults;
        // Both lists are the same on purpose: while they differ, every refresh rebuilds and
        // reports a change, and the steps with no change could not be tested.
        defaults.settings.simDisplayList = QStringLiteral("4|5");
        defaults.settings.recMotorsDisplayList = QStringLiteral("4|5");
        FixedUnits fixed(metricDisplayUnits());
        CSimListColumn columns;
        bool changed = false;
        // A reference to the set's own list, so the edits made to it below act on the set itself.
        SimListColumnList &displayed = columns.refresh(&changed);
        QVERIFY(changed);
        QCOMPARE(columnNumbers(columns, displayed), (QList<int>{4, 5}));
        // The flag is still true from the first call, so refresh() has to write false and not
        // merely leave it alone.
        columns.refresh(&changed);
        QVERIFY(!changed);

        // A unit alone: a change, the displayed list kept as it was.
        fixed.units.force = ForceUnit::PoundForce;
        // Leaves a mark in the list: a rebuild would bring column 5 back. It is still missing
        // after the change of unit and returns with the change of header form below.
        displayed.removeLast();
        columns.refresh(&changed);
        QVERIFY(changed);
        QCOMPARE(columnNumbers(columns, columns.displayedColumns()), (QList<int>{4}));
        columns.refresh(&changed);
        QVERIFY(!changed);

        defaults.settings.useLongColumnNames = false;
        columns.refresh(&changed);
        QVERIFY(changed);
        QCOMPARE(columnNumbers(columns, columns.displayedColumns()), (QList<int>{4, 5}));

        // Two different lists: every refresh rebuilds and reports a change.
        defaults.settings.recMotorsDisplayList = QStringLiteral("6");
        // The first round could report the preference that was just changed; the second, with
        // nothing changed since, shows that the report persists. Clearing the list first proves
        // that it is filled again, and with the columns of the current mode, 4 and 5, not with the
        // 6 of the other list.
        for (int i = 0; i < 2; ++i) {
            displayed.clear();
            columns.refresh(&changed);
            QVERIFY(changed);
            QCOMPARE(columnNumbers(columns, columns.displayedColumns()), (QList<int>{4, 5}));
        }
    }
};

ORVEX_TEST(TestCSimListColumn)
#include "tst_CSimListColumn.moc"
