/*
 * Checks the free number helpers (rounding, bounding to an int, rounded comparison, small math and
 * table lookup) against literal results. For the tabled tests QTest runs the _data slot first,
 * then calls the slot of the same name once per row, where QFETCH reads the columns by name. The
 * other slots hold their few cases inline. The slots share no state, so each can run alone and in
 * any order.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/NumericHelpers.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestNumericHelpers : public QObject
{
    Q_OBJECT
private slots:
    void roundToDecimals_data()
    {
        // QTest checks each streamed value against its column's type, so a double has to be
        // written 2.0, not 2.
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.675 up") << 2.675 << 2 << 2.68;
        // Scaled by 100 this is 14.45. The remainder 0.45 is below one half yet goes up to 15, so
        // plain rounding to nearest would fail here.
        QTest::newRow("0.1445 up by the bias") << 0.1445 << 2 << 0.15;
        QTest::newRow("negative away from zero") << -0.1445 << 2 << -0.15;
        QTest::newRow("remainder 0.44 down") << 0.1244 << 2 << 0.12;
        QTest::newRow("remainder 0.445 up, not half") << 0.12445 << 2 << 0.13;
        // This row and the next enclose the threshold: a remainder of 0.4444 still goes down,
        // 0.4445 goes up.
        QTest::newRow("no decimals, remainder 0.4444") << 2.4444 << 0 << 2.0;
        QTest::newRow("no decimals, remainder 0.4445") << 2.4445 << 0 << 3.0;
        // A negative count of decimals means no rounding at all, not rounding to tens.
        QTest::newRow("-1 leaves") << 1.23456789 << -1 << 1.23456789;
        QTest::newRow("-5 leaves") << -1.23456789 << -5 << -1.23456789;
        // The count of decimals is capped at 7: 11234567.89 goes to 11234568, the same result as
        // in the next row.
        QTest::newRow("9 acts as 7") << 1.123456789 << 9 << 1.1234568;
        QTest::newRow("7 decimals") << 1.123456789 << 7 << 1.1234568;
        QTest::newRow("zero") << 0.0 << 3 << 0.0;
        QTest::newRow("large with 7 decimals") << 500000.1234567 << 7 << 500000.1234567;
        // The whole part exceeds 2147483647, so a helper going through a 32-bit int would fail.
        QTest::newRow("beyond 32-bit") << 3.0e9 + 0.7 << 0 << 3.0e9 + 1;
        QTest::newRow("beyond 32-bit negative") << -3.0e9 - 0.2 << 0 << -3.0e9;
        // Scaled by 10^7 this is 1e22, past the 64-bit integer top of about 9.2e18.
        QTest::newRow("beyond 64-bit scaled") << 1.0e15 << 7 << 1.0e15;
        // Above 2^53 every double is whole: rounding leaves it, even where scaling would overflow.
        QTest::newRow("1e308 with 3 decimals") << 1e308 << 3 << 1e308;
        QTest::newRow("-1e308 with 7 decimals") << -1e308 << 7 << -1e308;
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << 1
                                        << std::numeric_limits<double>::max();
    }
    void roundToDecimals()
    {
        QFETCH(double, x);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        // The leading :: is needed: inside the class the plain name finds this slot, which takes
        // no arguments.
        QCOMPARE(::roundToDecimals(x, decimals), expected);
    }

    // The value is cut toward zero and held in low to high. Converting an out-of-range double to
    // int is undefined in C++, so the bounds have to act before the conversion; casting first and
    // clamping afterwards is not enough.
    void boundedInt_data()
    {
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        constexpr double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("expected");
        QTest::newRow("truncated up to zero") << 2.9 << least << most << 2;
        QTest::newRow("negative truncated toward zero") << -2.9 << least << most << -2;
        QTest::newRow("2e300 at the int top") << 2e300 << least << most << most;
        QTest::newRow("1e308") << 1e308 << least << most << most;
        QTest::newRow("-1e308 at the int bottom") << -1e308 << least << most << least;
        QTest::newRow("infinity") << inf << least << most << most;
        QTest::newRow("minus infinity") << -inf << least << most << least;
        QTest::newRow("NaN as 0") << std::nan("") << least << most << 0;
        // NaN becomes 0 first and is then bounded like any number, so the range 8 to 15 gives 8.
        QTest::newRow("NaN as 0 held in range") << std::nan("") << 8 << 15 << 8;
        QTest::newRow("just past the int top") << 2147483648.0 << least << most << most;
        QTest::newRow("int top itself") << 2147483647.0 << least << most << most;
        QTest::newRow("1e9 fits an int") << 1e9 << least << most << 1000000000;
        QTest::newRow("1e9 above a count's range") << 1e9 << 0 << 32 << 32;
        QTest::newRow("2^31 above a count's range") << 2147483648.0 << 0 << 32 << 32;
        QTest::newRow("2^31 - 1 above a count's range") << 2147483647.0 << 0 << 32 << 32;
        QTest::newRow("NaN as 0 in a count's range") << std::nan("") << 0 << 32 << 0;
        QTest::newRow("negative below a count's range") << -5.0 << 0 << 32 << 0;
        QTest::newRow("just below the int bottom") << -2147483649.0 << least << most << least;
        // Cut, not rounded: rounding to nearest could give 2147483647.
        QTest::newRow("just below the int top") << 2147483646.5 << least << most << 2147483646;
        QTest::newRow("above a range") << 1e10 << 8 << 15 << 15;
        QTest::newRow("below a range") << 1.0 << 8 << 15 << 8;
        QTest::newRow("inside a range") << 12.7 << 8 << 15 << 12;
    }
    void boundedInt()
    {
        QFETCH(double, value);
        QFETCH(int, low);
        QFETCH(int, high);
        // QTEST reads the "expected" column itself, hence no QFETCH for it.
        QTEST(::boundedInt(value, low, high), "expected");
    }

    // Both sides are rounded to two decimals before the comparison: 1.004 counts as 1.00 and 1.006
    // as 1.01. Flags of 0 mean less than, and OrEqual alone means equal.
    void compareRounded_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("expected");
        // The cast gives the int that the flags column requires.
        QTest::newRow("equal after rounding") << 1.004 << int(CompareFlag::OrEqual) << 1.0 << true;
        QTest::newRow("not-equal after rounding") << 1.004 << int(CompareFlag::NotEqual) << 1.0 << false;
        QTest::newRow("differ after rounding") << 1.006 << int(CompareFlag::NotEqual) << 1.0 << true;
        QTest::newRow(">= equal") << 1.0 << (CompareFlag::OrEqual | CompareFlag::Greater) << 1.004 << true;
        QTest::newRow(">= less") << 0.99 << (CompareFlag::OrEqual | CompareFlag::Greater) << 1.0 << false;
        QTest::newRow("<= equal") << 1.004 << (CompareFlag::OrEqual | CompareFlag::Less) << 1.0 << true;
        QTest::newRow("> equal") << 1.004 << int(CompareFlag::Greater) << 1.0 << false;
        QTest::newRow("> greater") << 1.01 << int(CompareFlag::Greater) << 1.0 << true;
        QTest::newRow("< by default") << 1.0 << 0 << 1.006 << true;
        QTest::newRow("< equal") << 1.0 << 0 << 1.004 << false;
    }
    void compareRounded()
    {
        QFETCH(double, a);
        QFETCH(int, flags);
        QFETCH(double, b);
        QFETCH(bool, expected);
        QCOMPARE(::compareRounded(a, flags, b, 2), expected);
    }

    void smallHelpers()
    {
        QVERIFY(nearlyEqual(1.0, 1.4, 0.5));
        QVERIFY(!nearlyEqual(1.0, 1.5, 0.5)); // strict
        QCOMPARE(roundedCos(QzanConst::thirdPi), 0.5);
        QCOMPARE(roundedSin(-M_PI / 6), -0.5);
        QCOMPARE(roundedCos(0.001), 1.0); // 0.9999995 rounds up
        // sin(1) is 0.84147098..., so this match needs rounding to six decimals.
        QCOMPARE(roundedSin(1.0), 0.841471);
        QCOMPARE(powerOf(2, 10), 1024.0);
        QCOMPARE(powerOf(9, 0.5), 3.0);
        // A base of zero or below gives -1, even where the power exists, as 0 squared does.
        QCOMPARE(powerOf(0, 2), -1.0);
        QCOMPARE(powerOf(-8, 1.0 / 3), -1.0);
        QCOMPARE(sqrtRatio(8, 2), 2.0);
        // A zero divisor gives 0 rather than infinity.
        QCOMPARE(sqrtRatio(1, 0), 0.0);
        QCOMPARE(squareRoot(2.25), 1.5);
        QCOMPARE(square(-3.0), 9.0);
    }

    void truncatedConstants()
    {
        // Each constant is scaled up or down to pi, which scales its error too: quarterPi times 4
        // has to be within 1e-12, so quarterPi itself within 2.5e-13.
        const double constants[] = {QzanConst::pi, QzanConst::twoPi / 2, QzanConst::halfPi * 2,
                                    QzanConst::threeHalvesPi * 2 / 3, QzanConst::thirdPi * 3,
                                    QzanConst::twoThirdsPi * 1.5, QzanConst::quarterPi * 4};
        for (double value : constants)
            QVERIFY_ABSOLUTE(value, M_PI, 1e-12);
        // These two are held to 1e-3 only, so code using them can't count on more than about three
        // decimals.
        QVERIFY_ABSOLUTE(QzanConst::invSqrt2, 1 / std::sqrt(2.0), 1e-3);
        QVERIFY_ABSOLUTE(QzanConst::invSqrt12, 1 / std::sqrt(12.0), 1e-3);
    }

    void interpolateTable_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // Table (0, 10), (1, 20), (3, 0).
        QTest::newRow("inside the first interval") << 0.5 << 15.0;
        // The rows are unevenly spaced: 20 + (0 - 20) * (2 - 1) / (3 - 1) = 10.
        QTest::newRow("inside the second interval") << 2.0 << 10.0;
        QTest::newRow("on a row") << 1.0 << 20.0;
        QTest::newRow("on the first row") << 0.0 << 10.0;
        QTest::newRow("below clamps to the first") << -1.0 << 10.0;
        // QCOMPARE's tolerance for doubles is relative, so an expected 0.0 is matched by exact
        // zero only.
        QTest::newRow("on the last row") << 3.0 << 0.0;
        QTest::newRow("above clamps to the last") << 5.0 << 0.0;
    }
    void interpolateTable()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        const double xs[] = {0, 1, 3};
        const double ys[] = {10, 20, 0};
        // No row expects -99, so a call that leaves y unwritten fails.
        double y = -99;
        ::interpolateTable(xs, ys, 3, x, &y);
        QCOMPARE(y, expected);
    }

    void interpolateDegenerateTables()
    {
        const double xs[] = {2};
        const double ys[] = {7};
        double y = -99;
        ::interpolateTable(xs, ys, 0, 1.0, &y);
        QCOMPARE(y, -99.0); // empty: untouched
        ::interpolateTable(xs, ys, 1, 1.0, &y);
        QCOMPARE(y, 7.0);
        // Reset, or the 7 from the call before would hide a call that writes nothing. The single
        // row is now tried from above (3 > 2) after from below (1 < 2).
        y = -99;
        ::interpolateTable(xs, ys, 1, 3.0, &y);
        QCOMPARE(y, 7.0);
    }
};

// The moc include has to stay below the class: Q_OBJECT is used in a .cpp file, and the generated
// code needs the full class definition.
ORVEX_TEST(TestNumericHelpers)
#include "tst_NumericHelpers.moc"
