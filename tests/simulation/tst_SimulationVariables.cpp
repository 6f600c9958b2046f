/*
 * Checks the table that gives each sample slot its names, and the functions that convert slot
 * values to display units and label them. The names are compared with two lists written out here,
 * and the conversions with factors stated independently of the program's own. The table is shared
 * by all tests and can be changed at run time, so tests that depend on the standard names rebuild
 * it. The unit tests use two sets, the default one and a metric one.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "simulation/SimulationVariables.h"

#include <QTest>

namespace {

// The two name lists of the flight variables as the flight engine's text output names them.
const char kLongNames[] =
    "Time, Longitude, Latitude, Alt ASL, Distance, Direction, Alt AGL, Body azimuth, Body elevation, Roll angle, "
    "Absolute velocity, Relative velocity, Air velocity, Yaw rate, Pitch rate, Roll rate, Gamma, Heading, Mach, AOA, "
    "Cd, Cn, Cp, CG, Stability margin, Q, Drag, Normal, Mass, Mdot, Total thrust, Propellant mass, State mask, "
    "x Acceleration, y Acceleration, z Acceleration, x Position, y Position, z Position, Wind direction, Wind speed, "
    "Cross wind x, Cross wind y, Cross wind z";
// Position in the list is the slot number, so the order must not change. No name may contain a
// comma followed by a blank, because the test splits the list there.
const char kShortNames[] = "Time, Lon., Lat., Z ASL, Dist, Dir, Z AGL, Body Az., Body El., Roll, AbsVel, RelVel, "
                           "AirVel, YawRt, PitRt, RolRt, Gamma, Headg, Mach, AOA, Cd, Cn, Cp, Cg, StMa, Q, Drag, "
                           "Normal, Mass, Mdot, Ttot, Prop. mass, SM, x Accel, y Accel, z Accel, x Pos, y Pos, z Pos, "
                           "W Dir., Ws, CW x, CW y, CW z";

// Length and altitude use different units here, as do velocity and wind speed, so a slot that
// follows the wrong setting gives a wrong number or label. Force is in newtons in the default set
// too.
SimulationDisplayUnits metricUnits()
{
    SimulationDisplayUnits units;
    units.length = LengthUnit::Centimeter;
    units.altitude = LengthUnit::Meter;
    units.velocity = VelocityUnit::KilometerPerHour;
    units.windSpeed = VelocityUnit::MeterPerSecond;
    units.acceleration = LengthUnit::Meter;
    units.mass = MassUnit::Kilogram;
    units.force = ForceUnit::Newton;
    return units;
}

} // namespace

class TestSimulationVariables : public QObject
{
    Q_OBJECT
private slots:
    void theTableNamesEverySlotOfTheFlightEngine()
    {
        const QStringList longNames = QString(kLongNames).split(", ");
        const QStringList shortNames = QString(kShortNames).split(", ");
        QCOMPARE(longNames.size(), kSimulationVariableSlots);
        QCOMPARE(shortNames.size(), kSimulationVariableSlots);
        // Puts the standard names back first, so the result does not depend on changes made to the
        // shared table before this test.
        buildSimulationVariableTable();
        QCOMPARE(simulationVariableCount(), 44);
        for (int i = 0; i < kSimulationVariableSlots; ++i) {
            QCOMPARE(simulationVariable(i).longName, longNames[i]);
            QCOMPARE(simulationVariableShortName(i), shortNames[i]);
            QCOMPARE(simulationVariableKey(i), longNames[i]);
            QCOMPARE(QString(simulationVariableInfo(i)->shortName), shortNames[i]);
        }
        // The info lookup returns a null pointer outside slots 0 to 43, so callers must test it
        // before use.
        QVERIFY(!simulationVariableInfo(44));
        QVERIFY(!simulationVariableInfo(-1));
        // The long and short names of slot 23 differ only in case, so the comparison must not
        // ignore it.
        QCOMPARE(simulationVariableKey(23), "CG");
        QCOMPARE(simulationVariableShortName(23), "Cg");
        // 68 slots of 8 bytes each, although only the first 44 have names.
        QCOMPARE(simulationSampleSize(), 544);
    }

    void entriesOutsideTheVariablesAreEmpty()
    {
        QVERIFY(simulationVariable(44).longName.isEmpty());
        QVERIFY(simulationVariable(68).longName.isEmpty());
        QVERIFY(simulationVariable(-1).shortName.isEmpty());
        // The table has 68 entries, 0 to 67, so setting entry 68 must be ignored rather than write
        // past the end.
        setSimulationVariable(68, "Outside", "Out");
        QVERIFY(simulationVariable(68).longName.isEmpty());
    }

    void aKeyDropsSurroundingBlanksAndARebuildRestoresTheNames()
    {
        // The key is the long name without its outer blanks, so a lookup still finds "Distance"
        // when the name was set with padding.
        setSimulationVariable(4, "  Distance ", "Dist");
        QCOMPARE(simulationVariableKey(4), "Distance");
        // Slot 50 has no standard name but lies within the 68 entries, so it can be set. The
        // rebuild must bring the number of variables back to 44.
        setSimulationVariable(50, "Spare", "Sp");
        QCOMPARE(simulationVariable(50).longName, "Spare");
        buildSimulationVariableTable();
        QCOMPARE(simulationVariable(4).longName, "Distance");
        QCOMPARE(simulationVariableCount(), 44);
    }

    void slotsConvertIntoTheirDisplayUnits_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("expected");
        // Independent factors: 1 ft = 0.3048 m, 1 in = 0.0254 m, 1 mph = 0.44704 m/s,
        // 1 lbf = 4.4482216152605 N, g = 9.80665 m/s². Rounded slots keep three decimals.
        QTest::newRow("altitude in feet") << 3 << false << 1000.0 << 1000 / 0.3048;
        QTest::newRow("distance in metres") << 4 << true << 1234.5 << 1234.5;
        // 10 / 0.44704 is 22.36936, stored as 22.369. The difference is about 1.6e-5 relative, far
        // above the tolerance of 1e-7, so leaving out the rounding would fail.
        QTest::newRow("velocity in mph, 3 decimals") << 10 << false << 10.0 << 22.369;
        QTest::newRow("velocity in km/h") << 11 << true << 10.0 << 36.0;
        QTest::newRow("cp in inches") << 22 << false << 0.5 << 0.5 / 0.0254;
        QTest::newRow("cg in centimetres") << 23 << true << 0.5 << 50.0;
        QTest::newRow("drag in newtons") << 26 << false << 3.25 << 3.25;
        QTest::newRow("mass in grams") << 28 << false << 1.5 << 1500.0;
        // 0.0125 lies halfway between two values with three decimals and is expected to go up to
        // 0.013, not to the even 0.012.
        QTest::newRow("propellant in kilograms") << 31 << true << 0.0125 << 0.013;
        QTest::newRow("acceleration in gees") << 33 << false << 2 * 9.80665 << 2.0;
        QTest::newRow("acceleration in m/s²") << 35 << true << 12.5 << 12.5;
        QTest::newRow("position in feet, 3 decimals") << 36 << false << 100.0 << 328.084;
        QTest::newRow("wind speed in mph") << 40 << false << 4.4704 << 10.0;
        QTest::newRow("time unchanged") << 0 << false << 12.5 << 12.5;
        QTest::newRow("longitude unchanged") << 1 << false << -105.25 << -105.25;
        // The mask is a set of bits, 73 = 64 + 8 + 1, so scaling or rounding it would change its
        // meaning.
        QTest::newRow("state mask unchanged") << 32 << false << 73.0 << 73.0;
        // The cross wind slots keep their stored value, although the wind speed in slot 40 is
        // converted.
        QTest::newRow("cross wind unchanged") << 43 << false << 0.125 << 0.125;
    }

    void slotsConvertIntoTheirDisplayUnits()
    {
        QFETCH(int, slot);
        QFETCH(bool, metric);
        QFETCH(double, stored);
        QFETCH(double, expected);
        const SimulationDisplayUnits units = metric ? metricUnits() : SimulationDisplayUnits();
        SimulationSample sample{};
        sample.slot[slot] = stored;
        // A slot beyond the 44 variables gets the same value, to show that the conversion leaves
        // it alone.
        sample.slot[50] = stored;
        convertSampleToDisplayUnits(sample, units);
        // The conversion tables hold truncated factors: equal within 1e-7 relative.
        QVERIFY_RELATIVE(sample.slot[slot], expected, 1e-7);
        QCOMPARE(sample.slot[50], stored);
        // Converting one value and converting the whole sample must agree. QCOMPARE on doubles
        // allows only about 1e-12 relative, so both have to use the same factor and the same
        // rounding.
        QCOMPARE(simulationVariableToDisplay(slot, stored, units), sample.slot[slot]);
    }

    void unitLabelsFollowTheDisplayUnits_data()
    {
        QTest::addColumn<int>("slot");
        // This column holds the labels of the default set, which is not imperial throughout: mass
        // is in grams and drag in newtons.
        QTest::addColumn<QString>("imperial");
        QTest::addColumn<QString>("metric");
        QTest::newRow("time") << 0 << "Sec." << "Sec.";
        QTest::newRow("latitude") << 2 << "Deg." << "Deg.";
        QTest::newRow("altitude") << 3 << "Feet" << "Meters";
        QTest::newRow("roll angle") << 9 << "" << "";
        QTest::newRow("velocity") << 10 << "Miles / Hour" << "Kilometers / Hour";
        QTest::newRow("yaw rate") << 13 << "Deg./S" << "Deg./S";
        QTest::newRow("cp") << 22 << "Inches" << "Centimeters";
        QTest::newRow("drag") << 26 << "Newtons" << "Newtons";
        QTest::newRow("mass") << 28 << "Grams" << "Kilograms";
        QTest::newRow("state mask") << 32 << "" << "";
        QTest::newRow("acceleration") << 33 << "Gees" << "Meters/sec/sec";
        QTest::newRow("position") << 38 << "Feet" << "Meters";
        QTest::newRow("wind direction") << 39 << "Deg." << "Deg.";
        QTest::newRow("wind speed") << 40 << "Miles / Hour" << "Meters / Sec";
        // Slot 44 has no variable but is a valid index, so its label is empty rather than an
        // error.
        QTest::newRow("beyond the variables") << 44 << "" << "";
    }

    void unitLabelsFollowTheDisplayUnits()
    {
        QFETCH(int, slot);
        QFETCH(QString, imperial);
        QFETCH(QString, metric);
        QCOMPARE(simulationVariableUnitLabel(slot, SimulationDisplayUnits()), imperial);
        QCOMPARE(simulationVariableUnitLabel(slot, metricUnits()), metric);
        const QStringList labels = simulationVariableUnitLabels(metricUnits());
        // The list covers all 68 slots, not just the 44 named ones, so it can be indexed with any
        // slot of a sample.
        QCOMPARE(labels.size(), 68);
        QCOMPARE(labels[slot], metric);
    }
};

ORVEX_TEST(TestSimulationVariables)
#include "tst_SimulationVariables.moc"
