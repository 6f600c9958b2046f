/*
 * Checks how SimListColumnSet turns a display list, column numbers joined by "|", into marked
 * columns, and how it finds columns by name. The constructor flag picks which of two lists in the
 * global object a set works on. The tests write those lists through the fixture and then read the
 * outcome from the set.
 */
#include "PreferencesFixture.h"

#include "common/TestMain.h"
#include "mainwindow/SimListColumnSet.h"

#include <QTest>

// The preferences' view of the simulation tables' own columns. Column numbers of the full list:
// 0 "Simulation" / "Sim.", 4 "Max. altitude" / "Alt.", 24 "Launch mass" / "M0".
class TestSimListColumnSet : public QObject
{
    Q_OBJECT
private slots:
    void eachTableEditsItsOwnDisplayList_data()
    {
        QTest::addColumn<bool>("recommendedMotors");
        QTest::newRow("simulation list") << false;
        QTest::newRow("recommended motors") << true;
    }

    void eachTableEditsItsOwnDisplayList()
    {
        QFETCH(bool, recommendedMotors);
        PreferencesFixture f;
        // The two lists differ in content and order, so a mix-up shows; "24|0" must come back as
        // 24, 0 and not sorted.
        f.global->simDisplayList = QStringLiteral("0|4");
        f.global->recMotorsDisplayList = QStringLiteral("24|0");
        SimListColumnSet columns(recommendedMotors);
        QString *expectedText = recommendedMotors ? &f.global->recMotorsDisplayList : &f.global->simDisplayList;
        // Compares addresses: the set must hand out the setting itself, and a copy with equal text
        // would fail.
        QCOMPARE(columns.displayList(), expectedText);
        QCOMPARE(columns.displayedColumns(), recommendedMotors ? (QList<int>{24, 0}) : (QList<int>{0, 4}));
    }

    void columnsLeftOutLoseTheirMark()
    {
        PreferencesFixture f;
        f.global->simDisplayList = QStringLiteral("0|4|24");
        SimListColumnSet columns(false);
        QVERIFY(columns.isDisplayed(24));
        f.global->simDisplayList = QStringLiteral("4");
        // Changing the text alone is not enough here; this call brings the marks in line, and
        // those of 0 and 24 must go rather than add up with the new list.
        columns.applyDisplayList();
        QCOMPARE(columns.displayedColumns(), QList<int>{4});
        QVERIFY(columns.isDisplayed(4));
        QVERIFY(!columns.isDisplayed(0));
        QVERIFY(!columns.isDisplayed(24));
        columns.clearDisplayed(4);
        QVERIFY(!columns.isDisplayed(4));
    }

    void columnsAreListedAndFoundByEitherName_data()
    {
        QTest::addColumn<bool>("longNames");
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << false << "M0";
        QTest::newRow("long") << true << "Launch mass";
    }

    void columnsAreListedAndFoundByEitherName()
    {
        QFETCH(bool, longNames);
        QFETCH(QString, name);
        PreferencesFixture f;
        f.global->useLongColumnNames = longNames;
        SimListColumnSet columns(false);
        QCOMPARE(columns.columnCount(), 29);
        QCOMPARE(columns.columnName(24), name);
        // Both names are found whichever kind is being displayed.
        QCOMPARE(columns.indexOf(QStringLiteral("M0")), 24);
        QCOMPARE(columns.indexOf(QStringLiteral("Launch mass")), 24);
        QCOMPARE(columns.indexOf(QStringLiteral("no such column")), -1);
        // With 29 columns the numbers run from 0 to 28, so 29 is the first one out of range and
        // gives an empty name.
        QCOMPARE(columns.columnName(29), QString());
    }
};

ORVEX_TEST(TestSimListColumnSet)
#include "tst_SimListColumnSet.moc"
