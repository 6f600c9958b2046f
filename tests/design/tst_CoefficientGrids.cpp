/*
 * Clicks the computation switches and the table buttons of the design form and checks the rocket's
 * coefficient tables and the grids that show them. Most tests set up the model directly, call
 * refreshBoundValues() to bring the form in line, click, and read the tables back through
 * column(). Which tables a click may touch depends on the stage count and, for the fill buttons,
 * on the current tab page. A table's count() tells how many of its rows are in use.
 */
#include "DesignFixture.h"
#include "appwidgets/CPolynomialTable.h"
#include "common/TestMain.h"
#include "model/CBodyTube.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// The Mach numbers at which the coefficient server samples a design.
const QVector<double> kMachGrid = {0.01, 0.2, 0.5, 0.6, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05,
                                   1.1,  1.2, 2.0, 2.05, 2.1, 2.15, 3.0, 4.0, 100.0};

// Reads one value from each row in use: 0 gives x, 1 gives a, 2 gives b and any other number gives
// c. Rows past count() are left out, so the result can be compared with a whole list.
QVector<double> column(const CPolynomialData &table, int which)
{
    QVector<double> values;
    for (int row = 0; row < table.count(); ++row) {
        double x = 0, a = 0, b = 0, c = 0;
        table.row(row, x, a, b, c);
        values << (which == 0 ? x : which == 1 ? a : which == 2 ? b : c);
    }
    return values;
}

// A sustainer of a nose cone and a tube, and a booster tube, so that the server has a body.
void buildTwoStageDesign(CRocket &rocket)
{
    // Two stages make the combinations "3" and "32" present, while "321" stays absent; the tests
    // rely on that split.
    rocket.setStageCount(2);
    CRocketPart *nose = rocket.createPart(PartType::NoseCone, true);
    nose->setElementTextByName("BaseDia", "41.6");
    nose->setElementTextByName("Len", "120");
    rocket.stage3Parts().append(nose);
    auto *tube = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
    tube->setOD(41.6);
    tube->setLen(300);
    rocket.stage3Parts().append(tube);
    auto *booster = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
    booster->setOD(41.6);
    booster->setLen(200);
    rocket.stage2Parts().append(booster);
}

// A real click, so a switch changes state with each call: a second click on the same one turns it
// on again. A missing button names itself in the failure, but only this helper returns early.
void click(DesignFixture &f, const char *button)
{
    auto *found = f.form->findChild<QAbstractButton *>(button);
    QVERIFY2(found, button);
    found->click();
}

} // namespace

class TestCoefficientGrids : public QObject
{
    Q_OBJECT
private slots:
    // Switching the drag computation off fills the empty drag tables of the stage combinations
    // present, and leaves the others.
    void switchingTheDragComputationOffFillsEmptyTables()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildTwoStageDesign(rocket);
        f.controller->refreshBoundValues();

        click(f, "rocket_procalculatecd");
        QVERIFY(!rocket.proCalculateCD());
        // These four are the drag and drag-base tables of the two combinations present; each gets
        // the 19 points of kMachGrid.
        for (CPolynomialData *table : {&rocket.cd3(), &rocket.cd32(), &rocket.cb3(), &rocket.cb32()}) {
            QCOMPARE(table->count(), 19);
            QCOMPARE(column(*table, 0), kMachGrid);
        }
        for (CPolynomialData *table : {&rocket.cd3(), &rocket.cd32()}) {
            // Columns b and c hold 2.0 throughout. Column a is not compared here.
            QCOMPARE(column(*table, 2), QVector<double>(19, 2.0));
            QCOMPARE(column(*table, 3), QVector<double>(19, 2.0));
        }
        // The absent combination stays empty, and so does the normal-force table, which has a
        // switch of its own.
        QCOMPARE(rocket.cd321().count(), 0);
        QCOMPARE(rocket.cb321().count(), 0);
        QCOMPARE(rocket.cna3().count(), 0);
        auto *grid = f.form->findChild<CPolynomialTable *>("rocket_cdtable32");
        // With 19 rows filled, row 18 is the last one open for input and row 19 the first one
        // closed. isEnabledTo(grid) looks only at the states below the grid, so a disabled parent
        // of the grid does not matter.
        QVERIFY(qobject_cast<QLineEdit *>(grid->cellWidget(18, 0))->isEnabledTo(grid));
        QVERIFY(!qobject_cast<QLineEdit *>(grid->cellWidget(19, 0))->isEnabledTo(grid));
        QCOMPARE(qobject_cast<QLineEdit *>(grid->cellWidget(18, 0))->text().toDouble(), 100.0);
        QVERIFY(f.host.refreshes.isEmpty());

        // Switching it on again changes no table.
        const CPolynomialData before = rocket.cd3();
        // Compared with a copy taken just before, so the filled values have to survive the switch.
        click(f, "rocket_procalculatecd");
        QVERIFY(rocket.proCalculateCD());
        QVERIFY(rocket.cd3().isEqual(before));
    }

    void typedRowsAreKept()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildTwoStageDesign(rocket);
        rocket.cd3().setRow(0, 0.1, 0.45, 0, 0);
        rocket.cd3().setRow(1, 0.5, 0.5, 0, 0);
        rocket.cd3().setRow(2, 0.9, 0.62, 0, 0);
        // setRow() calls alone are not relied on for the length: the count states that three rows
        // are in use.
        rocket.cd3().setCount(3);
        f.controller->refreshBoundValues();

        click(f, "rocket_procalculatecd");
        QCOMPARE(column(rocket.cd3(), 0), (QVector<double>{0.1, 0.5, 0.9}));
        QCOMPARE(column(rocket.cd3(), 1), (QVector<double>{0.45, 0.5, 0.62}));
        // The decision is made for each table: cd3 holds rows and is kept, while the empty cb3 and
        // cd32 are filled in the same click.
        QCOMPARE(rocket.cb3().count(), 19);
        QCOMPARE(rocket.cd32().count(), 19);
    }

    // With one stage only the tables of "3" are filled; the normal-force switch fills CNa and CP.
    void switchingTheNormalForceComputationOffFillsItsTables()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildTwoStageDesign(rocket);
        // The booster stays in its list; only the stage count drops, and that alone has to keep
        // the "32" tables empty.
        rocket.setStageCount(1);
        f.controller->refreshBoundValues();

        click(f, "rocket_procalculatecna");
        QVERIFY(!rocket.proCalculateCN());
        QCOMPARE(rocket.cna3().count(), 19);
        QCOMPARE(rocket.cp3().count(), 19);
        QCOMPARE(column(rocket.cna3(), 0), kMachGrid);
        QCOMPARE(column(rocket.cna3(), 1), QVector<double>(19, 0.0));
        QCOMPARE(rocket.cna32().count(), 0);
        QCOMPARE(rocket.cp32().count(), 0);
        // The drag tables are empty too, yet this switch must leave them so.
        QCOMPARE(rocket.cd3().count(), 0);
    }

    // The fill button fills the grid of the current page, whatever it held.
    void theFillButtonReplacesTheCurrentPagesTable()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildTwoStageDesign(rocket);
        // A single row at 0.3, which is not in kMachGrid: if it were kept, the count would be 20
        // and not 19.
        rocket.cd32().setRow(0, 0.3, 0.7, 1, 1);
        rocket.cd32().setCount(1);
        f.controller->refreshBoundValues();
        f.controller->refreshStageCountFeedback();
        auto *tabs = f.form->findChild<QTabWidget *>("cdTabWidget");
        tabs->setCurrentWidget(f.form->findChild<QWidget *>("cdTabPage32"));

        click(f, "rocket_fillCdTableButton32");
        QCOMPARE(rocket.cd32().count(), 19);
        QCOMPARE(column(rocket.cd32(), 0), kMachGrid);
        QCOMPARE(rocket.cd3().count(), 0);

        // Any fill button of the coefficient fills the current page.
        tabs->setCurrentWidget(f.form->findChild<QWidget *>("cdTabPage3"));
        // The button belongs to "32" but the page shown is that of "3", so cb3 is the table to be
        // filled and cb32 stays empty.
        click(f, "rocket_fillCbTableButton32");
        QCOMPARE(rocket.cb3().count(), 19);
        QCOMPARE(rocket.cb32().count(), 0);
        QCOMPARE(rocket.cb321().count(), 0);
    }

    // The drag-base grids show two columns, the others four.
    void theColumnsOfEachGrid_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("columns");
        // Three combinations with four tables each give twelve rows of data.
        for (const char *combination : {"3", "32", "321"}) {
            QTest::newRow(qPrintable(QString("Cd %1").arg(combination))) << QString("rocket_cdtable") + combination << 4;
            QTest::newRow(qPrintable(QString("Cb %1").arg(combination))) << QString("rocket_cbtable") + combination << 2;
            QTest::newRow(qPrintable(QString("CNa %1").arg(combination)))
                << QString("rocket_cnatable") + combination << 4;
            QTest::newRow(qPrintable(QString("CP %1").arg(combination))) << QString("rocket_cptable") + combination << 4;
        }
    }
    void theColumnsOfEachGrid()
    {
        QFETCH(QString, grid);
        QFETCH(int, columns);
        DesignFixture f;
        auto *table = f.form->findChild<CPolynomialTable *>(grid);
        QVERIFY(table);
        QCOMPARE(table->columnCount(), columns);
        QCOMPARE(table->rowCount(), 24);
    }

    // Add stops at 24 rows; remove takes the current row out and moves the rows below up.
    void addAndRemoveRows()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        f.controller->refreshBoundValues();
        // Six presses more than the grid has rows, so the last ones must change nothing.
        for (int press = 0; press < 30; ++press)
            click(f, "rocket_addCNaTableButton3");
        QCOMPARE(rocket.cna3().count(), 24);

        for (int row = 0; row < 3; ++row)
            rocket.cna3().setRow(row, row + 0.5, row + 1.0, 0, 0);
        // Cuts the 24 added rows back to the three just written, with x values 0.5, 1.5 and 2.5.
        rocket.cna3().setCount(3);
        auto *grid = f.form->findChild<CPolynomialTable *>("rocket_cnatable3");
        // The table was changed behind the grid's back, so its rows are brought up to date before
        // one is selected.
        grid->refreshRowStates();
        // Makes row 1 the current one: 1.5 with its 2.0 goes, and the row of 2.5 and 3.0 moves up
        // into its place.
        grid->setCurrentCell(1, 0);
        click(f, "rocket_removeCNaTableButton3");
        QCOMPARE(rocket.cna3().count(), 2);
        QCOMPARE(column(rocket.cna3(), 0), (QVector<double>{0.5, 2.5}));
        QCOMPARE(column(rocket.cna3(), 1), (QVector<double>{1.0, 3.0}));
    }

    // A refresh of the views refreshes the row states of the grids of the combinations present.
    void aRedrawRefreshesTheRowStates()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        rocket.setStageCount(2);
        f.controller->refreshBoundValues();
        rocket.cp32().setRow(0, 0.5, 1, 0, 0);
        rocket.cp32().setCount(1);
        // The absent combination gets the same row, so its grid differs only in not being
        // refreshed.
        rocket.cp321().setRow(0, 0.5, 1, 0, 0);
        rocket.cp321().setCount(1);
        f.controller->handleRefresh(0x1);
        const auto firstCellEnabled = [&f](const char *name) {
            auto *grid = f.form->findChild<CPolynomialTable *>(name);
            return qobject_cast<QLineEdit *>(grid->cellWidget(0, 0))->isEnabledTo(grid);
        };
        QVERIFY(firstCellEnabled("rocket_cptable32"));
        // The table has a row, but with two stages its grid is passed over and its first cell
        // stays closed.
        QVERIFY(!firstCellEnabled("rocket_cptable321"));
    }
};

ORVEX_TEST(TestCoefficientGrids)
#include "tst_CoefficientGrids.moc"
