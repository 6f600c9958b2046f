/*
 * Checks the text built for numbers, values with units and map coordinates, and the grid step
 * picked for a range. The formatters write into a string that the caller passes in, and
 * formatNumber either replaces its content or appends to it. The labelled formatters convert first
 * and then show the decimals that belong to the target unit, so the expected texts depend on the
 * conversion factors as well as on the layout. Coordinates are checked both as degrees, minutes
 * and seconds and as decimal degrees.
 */
#include "common/TestMain.h"
#include "foundation/UnitFormat.h"

#include <QLocale>
#include <QTest>

namespace {

// Given as a code point, so the expected text does not depend on the encoding of the source file.
const QChar kDegree(0xB0);

// Builds the expected text for one coordinate. Numbers are not padded, so 8 seconds appear as 8
// and not as 08.
QString dms(int degrees, int minutes, int seconds, char hemisphere)
{
    return QString::number(degrees) + kDegree + ' ' + QString::number(minutes) + "' " + QString::number(seconds)
           + "\" " + QLatin1Char(hemisphere);
}

} // namespace

class TestUnitFormat : public QObject
{
    Q_OBJECT
private slots:
    // The test slots bear the names of the functions they test, so the calls need the leading ::
    // to reach the free function instead of the slot itself.
    void formatNumber()
    {
        QString text = "old";
        ::formatNumber(text, 2.5, 3, false);
        QCOMPARE(text, QString("2.500"));
        // With true as the last argument the existing text stays in front of the number; with
        // false, as above, it is replaced.
        text = "x = ";
        ::formatNumber(text, 2.5, 3, true);
        QCOMPARE(text, QString("x = 2.500"));
        ::formatNumber(text, -7.25, 0, false);
        QCOMPARE(text, QString("-7"));
        ::formatNumber(text, 1234567.125, 2, false);
        // 1234567.125 is exact in binary, so this is a true tie and pins that the half goes up to
        // .13. It also shows that large values get neither group separators nor an exponent.
        QCOMPARE(text, QString("1234567.13"));
    }

    // A value that rounds to zero shows no sign; one that does not keeps it.
    void aValueRoundingToZeroHasNoSign_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a hair below zero") << -0.00004 << 4 << "0.0000";
        QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
        QTest::newRow("below zero at the last decimal") << -0.00006 << 4 << "-0.0001";
        QTest::newRow("a whole number below zero") << -0.4 << 0 << "0";
        QTest::newRow("below zero") << -1.5 << 1 << "-1.5";
    }

    void aValueRoundingToZeroHasNoSign()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        // The prefix makes the number start in the middle of the string, so dropping the sign has
        // to work there too and must leave the earlier text alone.
        QString text = QStringLiteral("v ");
        ::formatNumber(text, value, decimals, true);
        QFETCH(QString, expected);
        QCOMPARE(text, QStringLiteral("v ") + expected);
    }

    void numbersIgnoreTheUserLocale()
    {
        // Holds the current default locale. Under the German one a locale-aware formatter would
        // write 1.234,50 or 1234,50.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QString text;
        ::formatNumber(text, 1234.5, 2, false);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the German locale set for the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(text, QString("1234.50"));
    }

    void labelledValues_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // One string serves all the calls below. Each row stores a copy of it, so the next call
        // may overwrite it. The arguments after the value are the unit it is in, the unit to show,
        // the label and whether to add the unit name.
        QString t;
        formatLength(t, 25.4, 1, 0, "Length", true);
        QTest::newRow("length") << t << "Length: 1.0000 In.";
        formatLength(t, 25.4, 1, 0, "", true);
        QTest::newRow("empty label") << t << "1.0000 In.";
        formatLength(t, 25.4, 1, 0, QString(), false);
        QTest::newRow("null label, no unit") << t << "1.0000";
        // The decimals come from the target unit: meters show two, feet in the next case five.
        formatLength(t, 1500, 1, 3, "Altitude", true);
        QTest::newRow("mm to m") << t << "Altitude: 1.50 m";
        formatLength(t, 304.8, 1, 2, "", true);
        QTest::newRow("mm to ft") << t << "1.00000 Ft.";
        // An unknown target unit leaves the value unconverted and shows three decimals.
        formatLength(t, 25.4, 1, 9, "", false);
        QTest::newRow("unknown length unit") << t << "25.400";
        formatMass(t, 453.59237, 2, 1, "Mass", true);
        QTest::newRow("g to lb") << t << "Mass: 1.000000 Lb.";
        formatMass(t, 56.699046, 2, 0, "", true);
        QTest::newRow("g to oz") << t << "2.0000 Oz.";
        // 1 N = 1 / 4.448222 lbf = 0.2248089 lbf, shown with the three decimals of pounds force.
        formatForce(t, 10, 0, 1, "Thrust", true);
        QTest::newRow("N to lbf") << t << "Thrust: 2.248 Lbf.";
        formatForce(t, 10, 1, 1, "", false);
        QTest::newRow("same force unit") << t << "10.000";
        formatVelocity(t, 340.294, 2, 4, "", true);
        QTest::newRow("m/s to Mach") << t << "1.0000 Mach";
        formatVelocity(t, 10, 2, 0, "V", true);
        QTest::newRow("m/s to ft/s") << t << "V: 32.8084 ft/s";
        formatAcceleration(t, 9.80665, 3, 7, "", true);
        QTest::newRow("m/s2 to g") << t << "1.000 gee";
        formatAcceleration(t, 1, 3, 2, "Accel", true);
        QTest::newRow("m/s2 to ft/s2") << t << "Accel: 3.281 Ft./s/s";
        formatAngle(t, 3.14159265, 1, 0, "", true);
        QTest::newRow("rad to deg") << t << "180.000 Deg.";
        formatTemperature(t, 100, 1, 0, "T", true);
        QTest::newRow("C to F") << t << "T: 212.000 Deg. F";
        formatValue(t, 2.5, "N", "Thrust", 2);
        QTest::newRow("value") << t << "Thrust: 2.50 N";
        // A null unit text drops the separating space as well, and -1 decimals falls back to
        // three.
        formatValue(t, 2.5, QString(), "", -1);
        QTest::newRow("value, default decimals, no unit") << t << "2.500";
        formatValue(t, 2.5, "", "", 1);
        QTest::newRow("value, empty unit text") << t << "2.5 ";
    }
    void labelledValues()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Longitude is passed first, but the text puts latitude first. The sign turns into the letter,
    // with zero counting as N or E.
    void formatLatLong_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<bool>("asDms");
        QTest::addColumn<QString>("expected");
        QTest::newRow("north west") << -122.25 << 45.5 << true << dms(45, 30, 0, 'N') + " , " + dms(122, 15, 0, 'W');
        QTest::newRow("decimal") << -122.25 << 45.5 << false << "45.5 N , 122.25 W";
        // 0.8688 * 60 = 52.128 minutes and 0.128 * 60 = 7.68 seconds, rounded to 8. For the
        // longitude, 0.2093 * 60 = 12.558 and 0.558 * 60 = 33.48, rounded to 33.
        QTest::newRow("south east") << 151.2093 << -33.8688 << true
                                    << dms(33, 52, 8, 'S') + " , " + dms(151, 12, 33, 'E');
        QTest::newRow("0.7 degree is 42 minutes") << 0.7 << 0.7 << true << dms(0, 42, 0, 'N') + " , " + dms(0, 42, 0, 'E');
        // In binary 2.3 - 2 lies slightly below 0.3, so times 60 it falls just short of 18.
        // Cutting off there would give 17 minutes and 60 seconds.
        QTest::newRow("whole minutes stay whole") << -12.35 << 2.3 << true
                                                  << dms(2, 18, 0, 'N') + " , " + dms(12, 21, 0, 'W');
        // 0.99999999 degree is 3599.99996 seconds, which rounds to 3600 and must carry through the
        // minutes into 11 degrees.
        QTest::newRow("seconds carry into degrees") << 10.99999999 << 0.0 << true
                                                    << dms(0, 0, 0, 'N') + " , " + dms(11, 0, 0, 'E');
        QTest::newRow("six significant digits") << 122.123456 << 0.0 << false << "0 N , 122.123 E";
    }
    void formatLatLong()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(bool, asDms);
        QFETCH(QString, expected);
        QString text;
        ::formatLatLong(text, longitude, latitude, asDms);
        QCOMPARE(text, expected);
    }

    // In these rows the step is the next 1, 2 or 5 times a power of ten strictly above range /
    // count: 7 / 10 = 0.7 gives 1, but 10 / 10 = 1 gives 2, and 100 / 4 = 25 gives 50. A zero
    // range or a count of zero or less gives 0.
    void niceGridStep_data()
    {
        QTest::addColumn<double>("range");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("step");
        QTest::newRow("7 / 10") << 7.0 << 10 << 1.0;
        QTest::newRow("10 / 10") << 10.0 << 10 << 2.0;
        QTest::newRow("100 / 4") << 100.0 << 4 << 50.0;
        QTest::newRow("3 / 4") << 3.0 << 4 << 1.0;
        QTest::newRow("1000 / 3") << 1000.0 << 3 << 500.0;
        QTest::newRow("0.03 / 10") << 0.03 << 10 << 0.005;
        QTest::newRow("no range") << 0.0 << 5 << 0.0;
        QTest::newRow("no count") << 5.0 << 0 << 0.0;
        QTest::newRow("negative count") << 5.0 << -2 << 0.0;
    }
    void niceGridStep()
    {
        QFETCH(double, range);
        QFETCH(int, count);
        QFETCH(double, step);
        // QCOMPARE compares doubles with a small relative tolerance, so a step such as 0.005 need
        // not match to the last bit.
        QCOMPARE(::niceGridStep(range, count), step);
    }
};

ORVEX_TEST(TestUnitFormat)
#include "tst_UnitFormat.moc"
