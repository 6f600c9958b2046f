/*
 * Checks the grid that edits a polynomial record: binding, typing, adding rows and removing them.
 * BoundTable fills a record with numbers that differ from cell to cell and binds a table to it;
 * the cases then act on the table and read the record back. The record has 25 entries while the
 * grid shows 24, so the last entry serves as a sentinel that no grid action may touch. Rows in use
 * are those below the record's count, and just their cells are enabled.
 */
#include "appwidgets/CPolynomialTable.h"
#include "common/EventWaits.h"
#include "common/TestMain.h"
#include "foundation/widgets/UIEditValue.h"
#include "model/CPolynomialData.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// Row i in use holds X = i + 0.5, A = 10 i + 1, B = 100 i + 2, C = 1000 i + 3, so every number is
// unique; the rows beyond are 0, except the 25th entry, which no grid shows.
void fillRows(CPolynomialData &data, int rows)
{
    for (int i = 0; i < rows; ++i)
        data.setRow(i, i + 0.5, 10 * i + 1, 100 * i + 2, 1000 * i + 3);
    // The sentinel is entry 24, with 24.5, 241, 2402 and 24003. It lies outside the count set
    // below, so it is never a row in use.
    const int last = CPolynomialData::RowCount - 1;
    data.setRow(last, last + 0.5, 10 * last + 1, 100 * last + 2, 1000 * last + 3);
    data.setCount(rows);
}

QVector<double> rowOf(const CPolynomialData &data, int row)
{
    double x = 0, a = 0, b = 0, c = 0;
    data.row(row, x, a, b, c);
    return {x, a, b, c};
}

// Must follow the same formula as fillRows. Row 3, for instance, is 3.5, 31, 302, 3003, so a row
// found elsewhere can be told by its numbers.
QVector<double> originalRow(int i)
{
    return {i + 0.5, 10.0 * i + 1, 100.0 * i + 2, 1000.0 * i + 3};
}

// Gives null when the cell holds no line edit, so callers need a bound table and a row and column
// inside the grid.
QLineEdit *cell(CPolynomialTable &table, int row, int column)
{
    return qobject_cast<QLineEdit *>(table.cellWidget(row, column));
}

// A row counts when all its cells are enabled; one disabled cell leaves it out.
int enabledRows(CPolynomialTable &table)
{
    int rows = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        bool enabled = true;
        for (int column = 0; column < table.columnCount(); ++column)
            enabled = enabled && cell(table, row, column)->isEnabled();
        rows += enabled;
    }
    return rows;
}

struct BoundTable
{
    explicit BoundTable(int rows, bool xyOnly = false)
    {
        fillRows(data, rows);
        // Has to precede the binding, which builds two or four columns according to this flag.
        data.setUseXYOnly(xyOnly);
        table.setPolynomialData(&data, binders);
    }
    // Declared before the table so that it is destroyed after it, since the table is given its
    // address.
    CPolynomialData data;
    CPolynomialTable table;
    UIDataMapList binders;
};

} // namespace

class TestCPolynomialTable : public QObject
{
    Q_OBJECT
private slots:
    void gridFollowsTheRecord_data()
    {
        QTest::addColumn<bool>("xyOnly");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("four columns") << false << QStringList{"Mach", "A", "B", "C"};
        QTest::newRow("x and y only") << true << QStringList{"Mach", "A"};
    }
    void gridFollowsTheRecord()
    {
        QFETCH(bool, xyOnly);
        QFETCH(QStringList, headers);
        BoundTable bound(3, xyOnly);
        QCOMPARE(bound.table.rowCount(), 24);
        QCOMPARE(bound.table.columnCount(), headers.size());
        for (int column = 0; column < headers.size(); ++column)
            QCOMPARE(bound.table.horizontalHeaderItem(column)->text(), headers.at(column));
        // One binder per cell: 24 rows make 96 with four columns and 48 with two, disabled rows
        // included.
        QCOMPARE(bound.binders.size(), 24 * headers.size());
        QCOMPARE(enabledRows(bound.table), 3);
        QVERIFY(!cell(bound.table, 3, 0)->isEnabled());
        QCOMPARE(bound.table.settingsSection(), QString("CPolynomialTable"));
    }

    // Numbers are shown with six significant digits, so 1234567 turns to exponent form. The row
    // and col properties let an edit field tell its place in the grid.
    void cellsShowTheirNumbers()
    {
        CPolynomialData data;
        data.setRow(0, 0.123456789, 1234567.0, -0.5, 2);
        data.setCount(1);
        CPolynomialTable table;
        UIDataMapList binders;
        table.setPolynomialData(&data, binders);
        QCOMPARE(cell(table, 0, 0)->text(), QString("0.123457"));
        QCOMPARE(cell(table, 0, 1)->text(), QString("1.23457e+06"));
        QCOMPARE(cell(table, 0, 2)->text(), QString("-0.5"));
        QCOMPARE(cell(table, 0, 0)->property("row").toInt(), 0);
        QCOMPARE(cell(table, 23, 3)->property("col").toInt(), 3);
    }

    void aNullRecordBindsNothing()
    {
        CPolynomialTable table;
        UIDataMapList binders;
        table.setPolynomialData(nullptr, binders);
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(binders.isEmpty());
        // Both row actions must cope with a table that has no record.
        table.appendNewRow();
        table.removeCurrentRow();
        QCOMPARE(table.rowCount(), 0);
    }

    void aTypedNumberIsInTheRecordAtOnce()
    {
        BoundTable bound(2);
        QLineEdit *edit = cell(bound.table, 1, 2);
        edit->setText("7.25");
        // setText does not send editingFinished, so the test emits it as leaving the field would.
        // B of row 1 changes from 102 to 7.25, and A beside it keeps 11.
        emit edit->editingFinished();
        QCOMPARE(rowOf(bound.data, 1).at(2), 7.25);
        QCOMPARE(rowOf(bound.data, 1).at(1), 11.0);
    }

    void focusMakesTheCellCurrent()
    {
        BoundTable bound(4);
        bound.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bound.table));
        // Focus needs an active window and may arrive later through the event loop, so the next
        // check polls instead of comparing at once.
        bound.table.activateWindow();
        cell(bound.table, 2, 3)->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(bound.table.currentRow(), 2, orvextest::kEventWaitMs);
        QCOMPARE(bound.table.currentColumn(), 3);
    }

    void appendOpensTheNextRow()
    {
        BoundTable bound(3);
        bound.table.appendNewRow();
        QCOMPARE(bound.data.count(), 4);
        QCOMPARE(enabledRows(bound.table), 4);
        QCOMPARE(bound.table.currentRow(), 3);
        QCOMPARE(bound.table.currentColumn(), 0);
    }

    // The limit is the 24 rows of the grid, not the 25 entries of the record: a further append
    // neither raises the count nor clears the sentinel.
    void appendStopsAt24Rows()
    {
        BoundTable bound(24);
        bound.table.appendNewRow();
        QCOMPARE(bound.data.count(), 24);
        QCOMPARE(enabledRows(bound.table), 24);
        QCOMPARE(rowOf(bound.data, 24), originalRow(24));
    }

    void removingTheOnlyRowZeroesIt()
    {
        BoundTable bound(1);
        bound.table.setCurrentCell(0, 1);
        bound.table.removeCurrentRow();
        QCOMPARE(bound.data.count(), 0);
        QCOMPARE(rowOf(bound.data, 0), QVector<double>({0, 0, 0, 0}));
        QCOMPARE(enabledRows(bound.table), 0);
    }

    // Rows 3 and 4 move to 2 and 3, the freed row 4 is zeroed, and the count drops to 4. The
    // current cell keeps its row and column, so it now stands on the row that moved up.
    void removingAMiddleRowMovesTheRestUp_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expectedColumn");
        QTest::newRow("Mach column") << 0 << 0;
        QTest::newRow("third column") << 2 << 2;
    }
    void removingAMiddleRowMovesTheRestUp()
    {
        QFETCH(int, column);
        QFETCH(int, expectedColumn);
        BoundTable bound(5);
        bound.table.setCurrentCell(2, column);
        bound.table.removeCurrentRow();
        QCOMPARE(bound.data.count(), 4);
        QCOMPARE(rowOf(bound.data, 0), originalRow(0));
        QCOMPARE(rowOf(bound.data, 1), originalRow(1));
        QCOMPARE(rowOf(bound.data, 2), originalRow(3));
        QCOMPARE(rowOf(bound.data, 3), originalRow(4));
        QCOMPARE(rowOf(bound.data, 4), QVector<double>({0, 0, 0, 0}));
        // The 25th entry is never shown, so never moved.
        QCOMPARE(rowOf(bound.data, 24), originalRow(24));
        QCOMPARE(enabledRows(bound.table), 4);
        QCOMPARE(bound.table.currentRow(), 2);
        QCOMPARE(bound.table.currentColumn(), expectedColumn);
        // The Mach cell of a moved row reads 3.5 with three decimals, unlike the six-digit form of
        // a freshly bound cell.
        QCOMPARE(cell(bound.table, 2, 0)->text(), QString("3.500"));
    }

    // With no row left to move up, the selection goes from row 4 to row 3 and keeps its column,
    // staying on a row in use.
    void removingTheLastRowSelectsTheOneAbove()
    {
        BoundTable bound(5);
        bound.table.setCurrentCell(4, 1);
        bound.table.removeCurrentRow();
        QCOMPARE(bound.data.count(), 4);
        QCOMPARE(rowOf(bound.data, 4), QVector<double>({0, 0, 0, 0}));
        QCOMPARE(rowOf(bound.data, 3), originalRow(3));
        QCOMPARE(enabledRows(bound.table), 4);
        QCOMPARE(bound.table.currentRow(), 3);
        QCOMPARE(bound.table.currentColumn(), 1);
    }

    void removingARowNotInUseChangesNothing()
    {
        BoundTable bound(3);
        // Row 10 exists in the grid but lies past the count of 3, so there is nothing to remove.
        bound.table.setCurrentCell(10, 0);
        bound.table.removeCurrentRow();
        QCOMPARE(bound.data.count(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(rowOf(bound.data, row), originalRow(row));
        QCOMPARE(enabledRows(bound.table), 3);
    }

    void removingWithoutACurrentRowChangesNothing()
    {
        BoundTable bound(3);
        // Row and column -1 clear the current cell, and currentRow() is then -1, which must not be
        // used as an index into the record.
        bound.table.setCurrentCell(-1, -1);
        bound.table.removeCurrentRow();
        QCOMPARE(bound.data.count(), 3);
    }
};

ORVEX_TEST(TestCPolynomialTable)
#include "tst_CPolynomialTable.moc"
