/*
 * Checks how tables sorted by grid value are filled and read: single values by linear
 * interpolation, and rows of three coefficients evaluated as a quadratic or as a power of a sine.
 * The lookups also have fixed answers off the grid, where the last entry is held above it and an
 * empty table gives zero. The tables are small, of fixed capacity, and built afresh for each
 * check.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelGridTable.h"

#include <QTest>
#include <QVector>

#include <cmath>

namespace {

// Indexes values by the size of grid, so values must be at least as long.
GridTable1 linearTable(const QVector<double> &grid, const QVector<double> &values)
{
    GridTable1 table;
    for (int i = 0; i < grid.size(); ++i)
        table.appendPoint(grid[i], values[i]);
    return table;
}

} // namespace

class TestKernelGridTable : public QObject
{
    Q_OBJECT
private slots:
    void linear_data()
    {
        QTest::addColumn<QVector<double>>("grid");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        const QVector<double> grid{1, 2, 4};
        const QVector<double> values{10, 20, 0};
        QTest::newRow("empty") << QVector<double>() << QVector<double>() << 3.0 << 0.0;
        QTest::newRow("one point below") << QVector<double>{5} << QVector<double>{7} << -3.0 << 7.0;
        QTest::newRow("one point at") << QVector<double>{5} << QVector<double>{7} << 5.0 << 7.0;
        QTest::newRow("one point above") << QVector<double>{5} << QVector<double>{7} << 50.0 << 7.0;
        QTest::newRow("at the first point") << grid << values << 1.0 << 10.0;
        QTest::newRow("inside the first interval") << grid << values << 1.5 << 15.0;
        QTest::newRow("inside the second interval") << grid << values << 3.0 << 10.0;
        QTest::newRow("at the last point") << grid << values << 4.0 << 0.0;
        // The first interval rises 10 per unit, so one unit below the grid gives 10 − 10 = 0, and
        // two units give -10.
        QTest::newRow("below: extrapolated along the first interval") << grid << values << 0.0 << 0.0;
        QTest::newRow("far below") << grid << values << -1.0 << -10.0;
        // Carrying on the last slope of -10 per unit would give -50 at 9; the value at 4 is held
        // instead.
        QTest::newRow("above: the last value held") << grid << values << 9.0 << 0.0;
        // An interval of zero width has no slope to divide out, so the answer is (4 + 8) / 2 = 6.
        QTest::newRow("equal neighbouring grid values: the mean")
            << QVector<double>{2, 2, 3} << QVector<double>{4, 8, 0} << 2.0 << 6.0;
        QTest::newRow("below two equal first grid values: the mean")
            << QVector<double>{2, 2, 3} << QVector<double>{4, 8, 0} << 1.0 << 6.0;
    }
    void linear()
    {
        QFETCH(QVector<double>, grid);
        QFETCH(QVector<double>, values);
        QFETCH(double, x);
        QFETCH(double, expected);
        QVERIFY_ABSOLUTE(lookupLinear(linearTable(grid, values), x), expected, 1e-12);
    }

    void twentyFourPointsIsTheLargestTable()
    {
        GridTable1 table;
        for (int i = 0; i < kGridMaxPoints; ++i)
            QVERIFY(table.appendPoint(i, 2.0 * i));
        // A full table refuses a further point by returning false, and the checks below show its
        // contents unchanged.
        QVERIFY(!table.appendPoint(100, 1));
        QCOMPARE(table.pointCount(), 24);
        // The grid array has an entry beyond the last point, and it holds infinity even when the
        // table is full.
        QVERIFY(std::isinf(table.grid[24]));
        QCOMPARE(lookupLinear(table, 23.0), 46.0);
        QCOMPARE(lookupLinear(table, 30.0), 46.0);
        QVERIFY(!table.setRow(25, 1, 1));
        QVERIFY(!table.setRow(-1, 1, 1));
    }

    void quadraticRows()
    {
        // Each row is a grid value followed by c0, c1 and c2 of c0 + c1·t + c2·t². The lookup
        // takes the place on the grid first, then t.
        GridTable3 table;
        table.appendPoint(0, 1, 2, 3);  // 1 + 2t + 3t²
        table.appendPoint(2, 3, 0, -1); // 3 − t²
        const double t = 0.5;
        QVERIFY_ABSOLUTE(lookupQuadratic(table, 0, t), 1 + 2 * t + 3 * t * t, 1e-12);
        const double f0 = 1 + 2 * t + 3 * t * t;
        const double f1 = 3 - t * t;
        QVERIFY_ABSOLUTE(lookupQuadratic(table, 0.5, t), f0 + (f1 - f0) * 0.25, 1e-12);
        QVERIFY_ABSOLUTE(lookupQuadratic(table, 5, t), f1, 1e-12);
    }

    void sinePowerRows()
    {
        GridTable3 table;
        table.appendPoint(0, 0.5, 2, 2);
        table.appendPoint(1, 0.7, 2, 2);
        // The rounded degree factor is deliberate to keep: π/180 in full would shift the expected
        // value by about 2.5e-8, far beyond the 1e-12 allowed. At 30 degrees the row gives 0.5 +
        // 2·0.25 = 1.
        const double s = std::sin(30 * 0.017453293);
        QVERIFY_ABSOLUTE(lookupSinePower(table, 0, 30), 0.5 + 2 * s * s, 1e-12);
        // At zero degrees the sine term vanishes, leaving the mean of 0.5 and 0.7.
        QVERIFY_ABSOLUTE(lookupSinePower(table, 0.5, 0), 0.6, 1e-12);
        QVERIFY_ABSOLUTE(lookupSinePower(table, 3, 90), 2.7, 1e-9);
    }

    void emptyCoefficientTablesGiveZero()
    {
        GridTable3 table;
        QCOMPARE(lookupQuadratic(table, 0.3, 0.1), 0.0);
        QCOMPARE(lookupSinePower(table, 0.3, 10), 0.0);
    }
};

ORVEX_TEST(TestKernelGridTable)
#include "tst_KernelGridTable.moc"
