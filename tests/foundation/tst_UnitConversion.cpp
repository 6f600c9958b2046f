/*
 * Checks the unit conversion functions in two ways. One test pairs up all units in a table of
 * reference sizes and compares the converted value with the ratio of the two sizes, within 1e-4.
 * The other compares picked calls with listed results, within 1e-12, and covers rounding, unknown
 * units and the Mach and gravity cases. A unit is a plain index, so the order of the sizes in the
 * table must match the numbering the converters use. Temperature stands only in the listed rows,
 * since scales with different zero points have no single ratio.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/UnitConversion.h"

#include <QTest>
#include <QVector>

namespace {

// Exact definitions: 1 in = 25.4 mm, 1 ft = 0.3048 m, 1 mi = 1609.344 m, 1 lb = 453.59237 g,
// 1 oz = 1/16 lb, 1 lbf = 4.4482216152605 N, 1 mmHg = 133.322387415 Pa, 1 inHg = 25.4 mmHg.
const double kOunceG = 453.59237 / 16;
// Kilograms, for the density row in kg/m3. The mass row counts in grams instead, which does no
// harm because only ratios within one row are used.
const double kPoundKg = 0.45359237;
const double kFootM = 0.3048;
const double kMmHgPa = 133.322387415;

struct Quantity
{
    const char *name;
    UnitConvertFunction convert;
    // The factor between two units is unitSize[from] / unitSize[to], so the common unit cancels
    // out: inches to millimeters is 0.0254 / 0.001 = 25.4.
    QVector<double> unitSize; // each unit in one common unit
};

// The position in each list is the unit number passed to convert, so a size put in the wrong place
// makes the test expect the wrong factor. Acceleration repeats the seven length sizes and adds
// standard gravity as unit 7.
const Quantity kQuantities[] = {
    {"length", convertLength, {0.0254, 0.001, kFootM, 1, 1609.344, 1000, 0.01}},
    {"mass", convertMass, {kOunceG, 453.59237, 1, 1000}},
    {"velocity", convertVelocity, {kFootM, 1609.344 / 3600, 1, 1 / 3.6, 340.294}},
    {"density", convertDensity, {kPoundKg / (kFootM * kFootM * kFootM), 1, 1000}},
    {"linear density", convertLinearDensity, {1, 0.1, kOunceG / 25.4}},
    {"surface density", convertSurfaceDensity, {1, kOunceG / (2.54 * 2.54)}},
    {"force", convertForce, {1, 4.4482216152605}},
    {"pressure", convertPressure, {1e5, 100, 1, kMmHgPa, 25.4 * kMmHgPa}},
    {"acceleration", convertAcceleration, {0.0254, 0.001, kFootM, 1, 1609.344, 1000, 0.01, 9.80665}},
    {"angle", convertAngle, {M_PI / 180, 1}},
};

// The truncated literals (0.083333 for 1/12, 0.9113 for 0.911344, ...) stay within this of the exact factors.
const double kLiteralTolerance = 1e-4;

} // namespace

class TestUnitConversion : public QObject
{
    Q_OBJECT
private slots:
    void factorsAgreeWithDefinitions_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        for (int q = 0; q < int(std::size(kQuantities)); ++q) {
            const int units = kQuantities[q].unitSize.size();
            for (int from = 0; from < units; ++from) {
                // Pairs of a unit with itself are included and expect a factor of 1, so the seven
                // length units give 49 rows.
                for (int to = 0; to < units; ++to)
                    QTest::addRow("%s %d to %d", kQuantities[q].name, from, to) << q << from << to;
            }
        }
    }
    void factorsAgreeWithDefinitions()
    {
        QFETCH(int, quantity);
        QFETCH(int, from);
        QFETCH(int, to);
        const Quantity &q = kQuantities[quantity];
        const double exact = q.unitSize[from] / q.unitSize[to];
        // Converting 1 yields the factor itself, and -250 shows that sign and size carry through.
        // The final -1 asks for no rounding.
        QVERIFY_RELATIVE(q.convert(1, from, to, -1), exact, kLiteralTolerance);
        QVERIFY_RELATIVE(q.convert(-250, from, to, -1), -250 * exact, kLiteralTolerance);
    }

    // The conversions run here, while the rows are built. That lets one table hold functions with
    // different parameters, and the test body only has to compare two numbers.
    void listedValues_data()
    {
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("expected");
        QTest::newRow("in to mm") << convertLength(1, 0, 1, -1) << 25.4;
        QTest::newRow("in to ft, truncated") << convertLength(1, 0, 2, -1) << 0.083333;
        QTest::newRow("ft to in") << convertLength(12, 2, 0, -1) << 144.0;
        // The exact factor is 0.911344, about 4.8e-5 away, so at 1e-12 only the truncated literal
        // itself passes.
        QTest::newRow("km/h to ft/s, truncated") << convertVelocity(1, 3, 0, -1) << 0.9113;
        // Length has no unit 9; the value comes back unconverted instead of turning into zero or
        // an error.
        QTest::newRow("unit outside the table") << convertLength(1.23456, 3, 9, -1) << 1.23456;
        QTest::newRow("unit outside the table, rounded") << convertLength(1.23456, 3, 9, 2) << 1.24;
        QTest::newRow("negative unit") << convertMass(5, -1, 2, -1) << 5.0;
        QTest::newRow("rounded") << convertMass(1, 1, 2, 1) << 453.6;
        QTest::newRow("m/s2 to g") << convertAcceleration(9.80665, 3, 7, -1) << 1.0;
        QTest::newRow("g to mm/s2") << convertAcceleration(1, 7, 1, -1) << 9806.65;
        QTest::newRow("g to ft/s2") << convertAcceleration(1, 7, 2, -1) << 9.80665 * 3.2808399;
        QTest::newRow("ft/s2 to g") << convertAcceleration(32.2, 2, 7, -1) << 32.2 * 0.3048 / 9.80665;
        // Gravity to itself keeps 2.5 although zero decimals are asked for, while m/s2 to itself
        // in the next row does round, with the half going up to 3.
        QTest::newRow("g to g not rounded") << convertAcceleration(2.5, 7, 7, 0) << 2.5;
        QTest::newRow("m/s2 to m/s2 rounded") << convertAcceleration(2.5, 3, 3, 0) << 3.0;
        QTest::newRow("g rounded") << convertAcceleration(10, 3, 7, 2) << 1.02;
        // Converting from Mach ignores the decimals here and in the two later rows that start from
        // Mach: 340.294 * 3.2808399 is about 1116.45013, and all its digits are expected although
        // two decimals are asked for.
        QTest::newRow("Mach to m/s not rounded") << convertVelocity(1, 4, 2, 0) << 340.294;
        QTest::newRow("m/s to Mach") << convertVelocity(340.294, 2, 4, -1) << 1.0;
        QTest::newRow("Mach to ft/s") << convertVelocity(1, 4, 0, 2) << 340.294 * 3.2808399;
        QTest::newRow("Mach to Mach") << convertVelocity(1.23456, 4, 4, 2) << 1.23456;
        QTest::newRow("m/s to m/s rounded") << convertVelocity(2.5, 2, 2, 0) << 3.0;
        QTest::newRow("degrees to radians, truncated") << convertAngle(180, 0, 1, -1) << 3.14159274;
        QTest::newRow("radians to degrees") << convertAngle(1, 1, 0, -1) << 57.295779;
        QTest::newRow("angle rounded") << convertAngle(1, 1, 0, 1) << 57.3;
        // Units are 0 for Fahrenheit, 1 for Celsius and 2 for kelvin: (212 - 32) * 5 / 9 = 100.
        QTest::newRow("F to C") << convertTemperature(212, 0, 1, -1) << 100.0;
        QTest::newRow("C to K") << convertTemperature(0, 1, 2, -1) << 273.15;
        QTest::newRow("K to F") << convertTemperature(273.15, 2, 0, -1) << 32.0;
        QTest::newRow("F to K") << convertTemperature(-40, 0, 2, -1) << 233.15;
        QTest::newRow("C to F") << convertTemperature(-40, 1, 0, -1) << -40.0;
        QTest::newRow("K to C") << convertTemperature(300, 2, 1, -1) << 26.85;
        QTest::newRow("temperature rounded") << convertTemperature(100, 0, 1, 1) << 37.8;
        // Areas take the length unit numbers and use the factor squared: 12 * 12 = 144.
        QTest::newRow("ft2 to in2") << convertArea(1, 2, 0, -1) << 144.0;
        QTest::newRow("m2 to mm2") << convertArea(1, 3, 1, -1) << 1e6;
        QTest::newRow("area unit outside") << convertArea(3, 3, 8, -1) << 3.0;
        // The arguments are the value, the mass and length units to convert from, those to convert
        // to, and the decimals. Grams to kilograms gives 1e-3 and square millimeters to square
        // meters 1e-6, together 1e-9.
        QTest::newRow("g mm2 to kg m2") << convertMomentOfInertia(1, 2, 1, 3, 3, -1) << 1e-9;
        QTest::newRow("lb ft2 to oz in2") << convertMomentOfInertia(1, 1, 2, 0, 0, -1) << 16.0 * 144;
        QTest::newRow("moment, rounded") << convertMomentOfInertia(1, 1, 2, 3, 3, 4) << 0.0421;
        QTest::newRow("bar to mm Hg, rounded") << convertPressure(1, 0, 3, 0) << 750.0;
    }
    void listedValues()
    {
        QFETCH(double, actual);
        QFETCH(double, expected);
        QVERIFY_RELATIVE(actual, expected, 1e-12);
    }

    void constants()
    {
        QCOMPARE(UnitConstant::standardGravity, 9.80665);
        QCOMPARE(UnitConstant::speedOfSound, 340.294);
        // The angle constants are shortened decimals, so they get 1e-7: 3.14159274 for 180 degrees
        // is off by about 3e-8 of its value.
        QVERIFY_RELATIVE(UnitConstant::degreesToRadians, M_PI / 180, 1e-7);
        QVERIFY_RELATIVE(UnitConstant::radiansToDegrees, 180 / M_PI, 1e-7);
        QVERIFY_RELATIVE(UnitConstant::fahrenheitToCelsius, 5.0 / 9, 1e-15);
    }
};

ORVEX_TEST(TestUnitConversion)
#include "tst_UnitConversion.moc"
