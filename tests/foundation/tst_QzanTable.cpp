/*
 * Drives the table widget through real header clicks, key presses and paints, and through a
 * settings file, then reads the cells back as text. Most cases start from the same four rows,
 * whose fill order is unsorted in every column, so a sort that ran and one that did not give
 * different texts. Saving and restoring go through a settings object: the table writes widths,
 * sort column and direction into it, and a restored sort is held until it is applied by a separate
 * call.
 */
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/widgets/QzanTable.h"

#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Rows of three columns: a name, a number and a second number.
void fill(QzanTable &table)
{
    // Each column sorts the rows differently: ascending, the names come out as a, b, c, d by
    // column 0, as a, b, d, c by column 1 and as c, d, b, a by column 2. Numbers within a column
    // have equal digit counts, so text order and number order agree.
    const QStringList names{"b", "c", "a", "d"};
    const QStringList first{"2", "4", "1", "3"};
    const QStringList second{"30", "10", "40", "20"};
    table.setColumnCount(3);
    // The cells must exist before setItem is called. Sorting must still be off too, since a sorted
    // table may move a row as soon as one of its items is set, and the next item would land in
    // another row.
    table.setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row) {
        table.setItem(row, 0, new QTableWidgetItem(names[row]));
        table.setItem(row, 1, new QTableWidgetItem(first[row]));
        table.setItem(row, 2, new QTableWidgetItem(second[row]));
    }
}

// Every cell of the column needs an item, because the pointer from item() is used without a check.
QStringList columnTexts(const QzanTable &table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << table.item(row, column)->text();
    return texts;
}

// The click goes to the header's viewport, and the point is in that viewport's coordinates: a
// section starting at 200 and 100 wide is hit at x = 250. The section must be laid out and
// visible, so callers resize and show the table first.
void clickHeader(QzanTable &table, int column)
{
    QHeaderView *header = table.horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

QString tableScratchFile(const QString &name)
{
    return orvextest::scratchDir("table") + "/" + name;
}

} // namespace

class TestQzanTable : public QObject
{
    Q_OBJECT
private slots:
    void headerClicksSortAndReverse()
    {
        QzanTable table;
        fill(table);
        table.setSortingEnabled(true);
        table.resize(400, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        const QStringList up{"10", "20", "30", "40"};
        const QStringList down{"40", "30", "20", "10"};
        clickHeader(table, 2);
        QCOMPARE(columnTexts(table, 2), up);
        QCOMPARE(table.sortColumn(), 2);
        QVERIFY(table.isAscending());
        // A second click on the same column reverses the order and a third reverses it back. A
        // click on another column starts ascending there.
        clickHeader(table, 2);
        QCOMPARE(columnTexts(table, 2), down);
        QVERIFY(!table.isAscending());
        QCOMPARE(table.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        clickHeader(table, 2);
        QCOMPARE(columnTexts(table, 2), up);
        clickHeader(table, 0);
        QCOMPARE(columnTexts(table, 0), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(table.sortColumn(), 0);
        QVERIFY(table.isAscending());
        QCOMPARE(table.horizontalHeader()->sortIndicatorSection(), 0);
    }

    void headerClickWithoutSortingChangesNothing()
    {
        QzanTable table;
        fill(table);
        table.resize(400, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        clickHeader(table, 1);
        QCOMPARE(columnTexts(table, 1), QStringList({"2", "4", "1", "3"}));
        // -1 stands for no sort column.
        QCOMPARE(table.sortColumn(), -1);
    }

    void restoreReadsWidthsAndIgnoresBadEntries()
    {
        QzanConfigFile settings(tableScratchFile("restore.dat"));
        // The blank middle entry keeps column 1 at its present width and is reported as -1 by
        // restoredWidths. The sort column "x" is no number, so it leaves the table unsorted.
        settings.setString("QzanTable", "ColWidth", "100,,80");
        settings.setString("QzanTable", "SortCol", "x");
        QzanTable table;
        fill(table);
        const int middle = table.columnWidth(1);
        table.restoreSettings(&settings);
        QCOMPARE(table.columnWidth(0), 100);
        QCOMPARE(table.columnWidth(1), middle);
        QCOMPARE(table.columnWidth(2), 80);
        QCOMPARE(table.restoredWidths(), QList<int>({100, -1, 80}));
        QCOMPARE(table.sortColumn(), -1);
        QVERIFY(table.isAscending());
        // A null settings pointer is accepted by both calls; the test only needs them to return.
        table.restoreSettings(nullptr);
        table.saveSettings(nullptr);
    }

    void sortAndWidthsComeBackFromASettingsFile()
    {
        const QString path = tableScratchFile("roundtrip.dat");
        {
            QzanTable table;
            table.setSettingsSection("MotorTable");
            fill(table);
            table.setSortingEnabled(true);
            table.setColumnWidth(0, 50);
            table.setColumnWidth(1, 60);
            table.setColumnWidth(2, 70);
            // The first call sorts column 1 ascending and the second turns it to descending, which
            // is the state to be saved.
            table.columnClicked(1);
            table.columnClicked(1);
            QzanConfigFile settings(path);
            table.saveSettings(&settings);
            // saveSettings only fills the settings object; the file is written here. The block
            // then ends the first table's life, so the second can get its state from the file
            // alone.
            QVERIFY(settings.save());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("<ColWidth>50,60,70</ColWidth>"));
        QVERIFY(text.contains("<SortCol>1</SortCol>"));

        QzanConfigFile settings(path);
        QVERIFY(settings.load());
        QzanTable table;
        table.setSettingsSection("MotorTable");
        fill(table);
        table.restoreSettings(&settings);
        QCOMPARE(table.columnWidth(0), 50);
        QCOMPARE(table.columnWidth(1), 60);
        QCOMPARE(table.columnWidth(2), 70);
        QCOMPARE(table.sortColumn(), 1);
        QVERIFY(!table.isAscending());
        // The restored sort waits for applyRestoredSort.
        QCOMPARE(columnTexts(table, 1), QStringList({"2", "4", "1", "3"}));
        // An announced message that does not arrive fails the test, so these two lines also check
        // that the call logs its start and end.
        QTest::ignoreMessage(QtDebugMsg, "QzanTable::applyRestoredSort() - Start");
        QTest::ignoreMessage(QtDebugMsg, "QzanTable::applyRestoredSort() - End");
        table.applyRestoredSort();
        QVERIFY(table.isSortRestored());
        QCOMPARE(columnTexts(table, 1), QStringList({"4", "3", "2", "1"}));
        // Only once: a later call leaves the order.
        table.sortItems(0, Qt::AscendingOrder);
        // Had the restored sort run again, column 1 descending would give the names as c, d, b, a.
        table.applyRestoredSort();
        QCOMPARE(columnTexts(table, 0), QStringList({"a", "b", "c", "d"}));
    }

    void unsortedRestoreOnlyLogs()
    {
        QzanTable table;
        fill(table);
        QTest::ignoreMessage(QtDebugMsg, "QzanTable::applyRestoredSort() - Start");
        QTest::ignoreMessage(QtDebugMsg, "QzanTable::applyRestoredSort() - End");
        table.applyRestoredSort();
        QCOMPARE(columnTexts(table, 0), QStringList({"b", "c", "a", "d"}));
    }

    void tableWithoutColumnsSavesEmptyWidths()
    {
        QzanConfigFile settings(tableScratchFile("empty.dat"));
        QzanTable table;
        table.saveSettings(&settings);
        // The start value, the default and the expected empty text all differ, so a key that was
        // not saved cannot pass for one saved empty. In the same way ascending starts and defaults
        // to false.
        QString widths = "unset";
        QVERIFY(settings.getString("QzanTable", "ColWidth", "missing", widths));
        QVERIFY(widths.isEmpty());
        bool ascending = false;
        QVERIFY(settings.getBool("QzanTable", "Asc", false, ascending));
        QVERIFY(ascending);
    }

    void headerLabelsAreSetByIndex()
    {
        QzanTable table;
        table.setColumnCount(3);
        table.setHeaderLabel(0, "Name");
        // An index beyond the labels set so far appends: with one label present, index 5 becomes
        // position 1. An index already in use replaces its label.
        table.setHeaderLabel(5, "Mass");
        table.setHeaderLabel(0, "Motor");
        QCOMPARE(table.headerLabels(), QStringList({"Motor", "Mass"}));
        QCOMPARE(table.horizontalHeaderItem(1)->text(), QString("Mass"));
    }

    void deleteKeyAsksForDeletion()
    {
        QzanTable table;
        fill(table);
        QSignalSpy requested(&table, &QzanTable::deleteRequested);
        QTest::keyClick(&table, Qt::Key_Delete);
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(requested.count(), 1);
    }

    void rowIsSelectedAtTheNextPaint()
    {
        QzanTable table;
        fill(table);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.resize(400, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.selectRowAtNextPaint(2);
        QVERIFY(table.selectedItems().isEmpty());
        // repaint() paints before it returns, while update() would only queue a paint and the
        // check below would come too early. Three selected items are the three cells of row 2.
        table.viewport()->repaint();
        QCOMPARE(table.selectedItems().size(), 3);
        QCOMPARE(table.selectedItems().first()->row(), 2);
    }
};

ORVEX_TEST(TestQzanTable)
#include "tst_QzanTable.moc"
