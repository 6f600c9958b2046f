/*
 * Checks a table of 25 rows holding X, A, B and C, of which only the first `count` rows take part
 * in interpolation. Tests fill a table with setRow and setCount, then compare interpolated or
 * evaluated results with values worked out by hand. Others send the table through its text and XML
 * forms, or through clone, reset and isEqual, and look at single cells with the helper `column`.
 * Each test builds its own tables, so the tests share no state and can run in any order.
 */
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "model/CPolynomialData.h"

#include <QTest>

#include <cmath>

namespace {

// Three used rows and junk in every row after them.
CPolynomialData threeRowTable(int32_t count)
{
    CPolynomialData table;
    // X in these rows runs from 0.3 to 2.4 and so overlaps the used range 0.5 to 2. A lookup that
    // ignored the count would pick up values near 1000 and miss the expected results clearly.
    for (int row = 3; row < CPolynomialData::RowCount; ++row)
        table.setRow(row, 0.1 * row, 1000, -1000, 1000);
    table.setRow(0, 0.5, 1, 0, 2);
    table.setRow(1, 1.0, 3, 1, 2);
    table.setRow(2, 2.0, 4, -1, 2);
    table.setCount(count);
    return table;
}

// Picks one cell out of the four that row() hands back by reference. Any name other than X, A or B
// gives C.
double column(const CPolynomialData &table, int row, char name)
{
    double x = 0, a = 0, b = 0, c = 0;
    table.row(row, x, a, b, c);
    switch (name) {
    case 'X':
        return x;
    case 'A':
        return a;
    case 'B':
        return b;
    default:
        return c;
    }
}

} // namespace

// Qt Test runs the private slots; a slot ending in _data supplies the rows for the slot of the
// same name, which runs once per row. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TestCPolynomialData : public QObject
{
    Q_OBJECT
private slots:
    void interpolation_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");

        // Rows (X, A, B, C): (0.5, 1, 0, 2), (1, 3, 1, 2), (2, 4, -1, 2).
        QTest::newRow("inside the first segment") << 3 << 0.75 << 2.0 << 0.5 << 2.0;
        QTest::newRow("on a row") << 3 << 1.0 << 3.0 << 1.0 << 2.0;
        QTest::newRow("inside the second segment") << 3 << 1.5 << 3.5 << 0.0 << 2.0;
        QTest::newRow("on the last row") << 3 << 2.0 << 4.0 << -1.0 << 2.0;
        // The first segment has slope 4 in A and 2 in B, so 0.25 below the first row A is 1 - 4 *
        // 0.25 = 0 and B is 0 - 2 * 0.25 = -0.5.
        QTest::newRow("below the first row extends the first segment") << 3 << 0.25 << 0.0 << -0.5 << 2.0;
        // One unit past X = 2 with slopes 1 and -2: A is 4 + 1 = 5 and B is -1 - 2 = -3. Values
        // are extended, not held at the last row.
        QTest::newRow("beyond the last used row extends the last segment") << 3 << 3.0 << 5.0 << -3.0 << 2.0;
        QTest::newRow("far beyond the last used row") << 3 << 50.0 << 52.0 << -97.0 << 2.0;
        // With two rows the first segment is extended: A is 3 + 4 * 0.5 = 5. Reading the third row
        // would give 3.5, as in the second-segment case above.
        QTest::newRow("two used rows: the third is not read") << 2 << 1.5 << 5.0 << 2.0 << 2.0;
        QTest::newRow("one used row gives its values") << 1 << 7.0 << 1.0 << 0.0 << 2.0;
        QTest::newRow("an empty table gives 0") << 0 << 0.75 << 0.0 << 0.0 << 0.0;
        QTest::newRow("a negative count is an empty table") << -4 << 0.75 << 0.0 << 0.0 << 0.0;
    }

    void interpolation()
    {
        QFETCH(int, count);
        QFETCH(double, x);
        const CPolynomialData table = threeRowTable(count);
        // Starting at -1 shows that the outputs are really written, even for an empty table, where
        // 0 is expected.
        double a = -1, b = -1;
        const double c = table.interpolateCoefficients(x, 123.0, a, b);
        // The comparison of doubles is relative, so an expected 0 has to be met exactly. The table
        // and x values are binary fractions, which keeps these sums free of rounding.
        QTEST(a, "a");
        QTEST(b, "b");
        QTEST(c, "c");
    }

    void rowsWithEqualAbscissaGiveTheirMean()
    {
        CPolynomialData table;
        // Equal X leaves no width to divide by, so the slope is undefined. The expected result is
        // the mean of both rows, such as (2 + 4) / 2 = 3 for A, whether x lies below, on or above
        // them.
        table.setRow(0, 1.0, 2, 10, -1);
        table.setRow(1, 1.0, 4, 20, 1);
        table.setCount(2);
        double a = 0, b = 0;
        for (double x : {0.5, 1.0, 3.0}) {
            QCOMPARE(table.interpolateCoefficients(x, 0, a, b), 0.0);
            QCOMPARE(a, 3.0);
            QCOMPARE(b, 15.0);
        }
    }

    void countBeyondTheTableUsesAllRows()
    {
        // A = 3·X in every row, so the interpolation is the line itself.
        CPolynomialData table;
        // X ends at 6 and A at 18, so x = 10 extends the line to 18 + 3 * 4 = 30.
        for (int row = 0; row < CPolynomialData::RowCount; ++row)
            table.setRow(row, 0.25 * row, 0.75 * row, 0, 0);
        table.setCount(40);
        double a = 0, b = 0;
        table.interpolateCoefficients(10.0, 0, a, b);
        QCOMPARE(a, 30.0);
        // Valid rows are 0 to RowCount - 1; setRow reports an index outside them by returning
        // false.
        QVERIFY(!table.setRow(CPolynomialData::RowCount, 1, 1, 1, 1));
        QVERIFY(!table.setRow(-1, 1, 1, 1, 1));
    }

    void evaluateAtAngle_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("aOfX");
        QTest::addColumn<double>("bOfX");
        QTest::addColumn<double>("cOfX");

        // Rows (X, A, B, C): (0.5, 1, 2, 0.5), (1, 3, 4, 1.5); the coefficients at x by hand.
        QTest::newRow("no angle of attack") << 0.75 << 0.0 << 2.0 << 3.0 << 1.0;
        QTest::newRow("right angle") << 0.75 << 1.5707963267949 << 2.0 << 3.0 << 1.0;
        // A quarter past X = 1 with slopes 4, 4 and 2: A = 3 + 1, B = 4 + 1, C = 1.5 + 0.5.
        QTest::newRow("small angle beyond the last row") << 1.25 << 0.3 << 4.0 << 5.0 << 2.0;
        // The sign of the angle carries into the linear terms but not into the squared sine: first
        // is about -0.2 + 2 * 0.0395 = -0.121.
        QTest::newRow("negative angle on the first row") << 0.5 << -0.2 << 1.0 << 2.0 << 0.5;
    }

    void evaluateAtAngle()
    {
        QFETCH(double, x);
        QFETCH(double, alpha);
        QFETCH(double, aOfX);
        QFETCH(double, bOfX);
        QFETCH(double, cOfX);
        CPolynomialData table;
        table.setRow(0, 0.5, 1, 2, 0.5);
        table.setRow(1, 1.0, 3, 4, 1.5);
        table.setCount(2);

        double first = -1, second = -1;
        const double sum = table.evaluateAtAngle(x, alpha, first, second);
        const double sineSquared = std::pow(std::sin(alpha), 2);
        // The first output is A * alpha + B * sin²(alpha), the second is C * alpha, and the return
        // value is their sum. Alpha is in radians.
        QCOMPARE(first, aOfX * alpha + bOfX * sineSquared);
        QCOMPARE(second, cOfX * alpha);
        QCOMPARE(sum, first + second);
    }

    void columnText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("firstRows");

        // The empty piece takes up no row, so 0.3 lands in row 2. The 7.0 entries here and below
        // are the prefilled value, showing rows the text did not reach.
        QTest::newRow("commas and blanks, empty pieces skipped")
            << "0.1, 0.2,,0.3" << QList<double>{0.1, 0.2, 0.3, 7.0};
        // Unlike an empty piece, an unreadable one does use up a row, so 2 goes to row 1.
        QTest::newRow("a piece that is no number gives 0") << "abc 2" << QList<double>{0.0, 2.0, 7.0, 7.0};
        QTest::newRow("exponent forms") << "1e-05,2.5E+3" << QList<double>{1e-05, 2500.0, 7.0, 7.0};
        QTest::newRow("empty text changes nothing") << "" << QList<double>{7.0, 7.0, 7.0, 7.0};
    }

    void columnText()
    {
        QFETCH(QString, text);
        QFETCH(QList<double>, firstRows);
        CPolynomialData table;
        for (int row = 0; row < CPolynomialData::RowCount; ++row)
            table.setRow(row, 7, 0, 0, 0);
        QCOMPARE(table.setElementTextByName("X-data", text), QzanResult::Ok);
        for (int row = 0; row < firstRows.size(); ++row)
            QCOMPARE(column(table, row, 'X'), firstRows[row]);
        QCOMPARE(column(table, CPolynomialData::RowCount - 1, 'X'), 7.0);
    }

    void moreThan25PiecesFillTheTableOnly()
    {
        QStringList pieces;
        // Row 24 takes the 25th piece, and 26 to 30 have no row to go to.
        for (int i = 1; i <= 30; ++i)
            pieces << QString::number(i);
        CPolynomialData table;
        table.setElementTextByName("C-data", pieces.join(','));
        QCOMPARE(column(table, 0, 'C'), 1.0);
        QCOMPARE(column(table, 24, 'C'), 25.0);
        QCOMPARE(column(table, 0, 'X'), 0.0);
    }

    void writesEveryRowAndReadsBack()
    {
        CPolynomialData table;
        table.setUseXYOnly(true);
        table.setCount(3);
        table.setRow(0, 0.1, 0.25, -1.5, 1.0 / 3.0);
        table.setRow(1, 0.8, 12345.6, 0, 2e-07);
        table.setRow(2, 1.2, 1e+06, 7, 0);

        const QByteArray bytes = writtenBytes(table);
        QVERIFY(bytes.startsWith("<PolyData  useXYOnly=\"1\" useSmoothCurveEvaluation=\"0\" count=\"3\">\n"));
        // All 25 rows are written although the count is 3: three values, 21 zeros with commas and
        // a last zero.
        QVERIFY(bytes.contains("  <X-data>0.1,0.8,1.2," + QByteArray("0,").repeated(21) + "0</X-data>\n"));
        // Four columns with 24 separators each; neither the attributes nor the numbers may add a
        // comma.
        QCOMPARE(bytes.count(','), 4 * 24);

        CPolynomialData read;
        QCOMPARE(readObject<CPolynomialData_ParseState>(bytes, "PolyData", &read), QzanResult::Ok);
        QVERIFY(read.isEqual(table));
        // isEqual lets differences of half a millionth pass, so these cells are compared again
        // more tightly. The text must carry enough digits for 1/3 to survive.
        QCOMPARE(column(read, 0, 'C'), 1.0 / 3.0);
        QCOMPARE(column(read, 2, 'A'), 1e+06);
    }

    void equality_data()
    {
        QTest::addColumn<double>("lastRowDifference");
        QTest::addColumn<int>("countDifference");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("equal");

        QTest::newRow("same") << 0.0 << 0 << false << true;
        // Together with the next row this brackets the tolerance between 5e-7 and 2e-6, and shows
        // that rows beyond the count are compared too.
        QTest::newRow("half a millionth in an unused row") << 5e-7 << 0 << false << true;
        QTest::newRow("two millionths in an unused row") << 2e-6 << 0 << false << false;
        QTest::newRow("count") << 0.0 << 1 << false << false;
        QTest::newRow("smooth-curve flag") << 0.0 << 0 << true << false;
    }

    void equality()
    {
        QFETCH(double, lastRowDifference);
        QFETCH(int, countDifference);
        QFETCH(bool, smooth);
        const CPolynomialData table = threeRowTable(3);
        CPolynomialData other = table;
        // Repeats the filler that threeRowTable puts in row 24, where X is 0.1 * 24, so the added
        // difference is the only change to the row beyond rounding.
        other.setRow(24, 2.4 + lastRowDifference, 1000, -1000, 1000);
        other.setCount(3 + countDifference);
        other.setUseSmoothCurveEvaluation(smooth);
        QTEST(table.isEqual(other), "equal");
        QTEST(other.isEqual(table), "equal");
    }

    void cloneAndResetCoverEveryField()
    {
        CPolynomialData table = threeRowTable(3);
        table.setUseSmoothCurveEvaluation(true);
        CPolynomialData copy;
        // Given a target, clone fills it and returns that same pointer; without one it returns a
        // new object that the caller must delete, hence the unique_ptr below.
        QCOMPARE(table.clone(&copy), &copy);
        QVERIFY(copy.isEqual(table));
        std::unique_ptr<CPolynomialData> fresh(table.clone());
        QVERIFY(fresh->isEqual(table));

        copy.reset();
        QVERIFY(copy.isEqual(CPolynomialData()));
        QVERIFY(!copy.useSmoothCurveEvaluation());
        QCOMPARE(copy.count(), 0);
        // This cell held 1000 before, so reset has to clear the unused rows as well.
        QCOMPARE(column(copy, 24, 'A'), 0.0);
    }

    void unknownNamesInsideTheElement()
    {
        CPolynomialData table;
        QStringList errors;
        QCOMPARE(readObject<CPolynomialData_ParseState>(
                     "<PolyData count=\"2\" D-data=\"1\"><D-data>5,6</D-data><A-data>3,4</A-data></PolyData>",
                     "PolyData", &table, &errors),
                 QzanResult::Ok);
        // The unknown element is reported once while the unknown attribute of the same name is
        // passed over silently. Reading still ends with Ok and goes on to A-data, whose second
        // value reaches row 1.
        QCOMPARE(errors, QStringList{"Error: 1016 Unknown element D-data for class CPolynomialData."});
        QCOMPARE(table.count(), 2);
        QCOMPARE(column(table, 1, 'A'), 4.0);
    }
};

ORVEX_TEST(TestCPolynomialData)
#include "tst_CPolynomialData.moc"
