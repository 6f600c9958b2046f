/*
 * Checks the motor chooser table against the fixture's motors: which rows the filters let through,
 * how the cells are written in the user's units, and which motor a row selects. A test sets units,
 * filters or aliases on the fixture's global object first and builds a CEngineTable afterwards,
 * because the table fills its rows from those settings during construction. Later changes, such as
 * a mount diameter, are followed by refresh(). Expected cell texts are computed from the fixture's
 * metric values, and rows are looked up by motor code, so these checks do not depend on the row
 * order.
 */
#include "MotorFixture.h"
#include "common/TestMain.h"
#include "foundation/UnitConversion.h"
#include "simsetup/CEngineTable.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// Exact unit definitions, independent of the program's conversion tables.
constexpr double kMillimetresPerInch = 25.4;
// Newtons are divided by this to get pounds force, so 10 N becomes about 2.248.
constexpr double kNewtonsPerPoundForce = 4.4482216152605;

// Reads the texts from the top row down, in the order the table shows them. Callers that do not
// test the order have to sort the result before comparing it.
QStringList column(const CEngineTable &table, int col)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << table.item(row, col)->text();
    return texts;
}

// Matches the shown code exactly, including case, and returns the first hit. The result is -1 when
// no row has the code, for instance because a filter left the motor out.
int rowOf(const CEngineTable &table, const QString &code)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, CEngineTable::CodeColumn)->text() == code)
            return row;
    }
    return -1;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the test
// of the same name, and init() and cleanup() run around each of those rows.
class TestCEngineTable : public QObject
{
    Q_OBJECT
private slots:
    // A new fixture for each data row keeps the filters and units set by one row from reaching the
    // next. It has to exist before a table is built.
    void init() { m_fixture = std::make_unique<MotorFixture>(); }
    // The tables are locals of the tests, so they are already gone when the fixture is destroyed
    // here.
    void cleanup() { m_fixture.reset(); }

    // The two rows together cover both length units and both force units. The factors turn the
    // fixture's millimetres and newtons into the shown unit. Impulse and thrust share one factor
    // because impulse is force times seconds, and seconds are not converted.
    void theCellsInTheUsersUnits_data()
    {
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<int>("forceUnit");
        QTest::addColumn<QString>("lengthHeader");
        QTest::addColumn<QString>("impulseHeader");
        QTest::addColumn<QString>("thrustHeader");
        QTest::addColumn<double>("lengthPerMm");
        QTest::addColumn<int>("lengthDecimals");
        QTest::addColumn<double>("forcePerNewton");
        QTest::newRow("inches, newtons") << int(LengthUnit::Inch) << int(ForceUnit::Newton) << "Length\nIn."
                                         << "Total impulse\nN-Sec." << "Average thrust\nNewtons"
                                         << 1 / kMillimetresPerInch << 4 << 1.0;
        QTest::newRow("millimetres, pounds") << int(LengthUnit::Millimeter) << int(ForceUnit::PoundForce)
                                             << "Length\nmm" << "Total impulse\nLbf.-Sec."
                                             << "Average thrust\nPounds force" << 1.0 << 2
                                             << 1 / kNewtonsPerPoundForce;
    }
    void theCellsInTheUsersUnits()
    {
        QFETCH(int, lengthUnit);
        QFETCH(int, forceUnit);
        QFETCH(QString, lengthHeader);
        QFETCH(QString, impulseHeader);
        QFETCH(QString, thrustHeader);
        QFETCH(double, lengthPerMm);
        QFETCH(int, lengthDecimals);
        QFETCH(double, forcePerNewton);
        m_fixture->global->lengthUnit = lengthUnit;
        m_fixture->global->forceUnit = forceUnit;
        // Mode 2 shows every diameter, so the row count can be compared with the whole fixture.
        m_fixture->global->engineDiameterFilter = 2;
        CEngineTable table;
        QCOMPARE(table.columnCount(), 7);
        QCOMPARE(table.headerLabels().mid(0, 3), QStringList({"Mfg.\nname", "Engine\ncode", "Diameter\nmm"}));
        QCOMPARE(table.headerLabels().value(3), lengthHeader);
        QCOMPARE(table.headerLabels().value(4), QString("Burn\nSec."));
        QCOMPARE(table.headerLabels().value(5), impulseHeader);
        QCOMPARE(table.headerLabels().value(6), thrustHeader);
        QCOMPARE(table.rowCount(), int(std::size(kFixtureMotors)));
        for (const FixtureMotor &motor : kFixtureMotors) {
            const int row = rowOf(table, motor.code);
            QVERIFY(row >= 0);
            auto cell = [&](int col) { return table.item(row, col)->text(); };
            // A positive field width in arg() pads on the left with spaces, which aligns the
            // numbers to the right. A diameter of 24 becomes "24.00" with seven spaces before it.
            QCOMPARE(cell(CEngineTable::DiameterColumn), QString("%1").arg(QString::number(motor.diameterMm, 'f', 2), 12));
            // The number of decimals depends on the unit: 70 mm reads "2.7559" in inches and
            // "70.00" in millimetres, each padded to 12 characters.
            QCOMPARE(cell(CEngineTable::LengthColumn),
                     QString("%1").arg(QString::number(motor.lengthMm * lengthPerMm, 'f', lengthDecimals), 12));
            QCOMPARE(cell(CEngineTable::BurnColumn), QString("%1").arg(QString::number(motor.burnS, 'f', 2), 12));
            QCOMPARE(cell(CEngineTable::ImpulseColumn),
                     QString("%1").arg(QString::number(motor.impulseNs * forcePerNewton, 'f', 3), 15));
            QCOMPARE(cell(CEngineTable::ThrustColumn),
                     QString("%1").arg(QString::number(motor.thrustN * forcePerNewton, 'f', 3), 15));
        }
        QVERIFY(table.editTriggers() == QAbstractItemView::NoEditTriggers);
        QVERIFY(table.verticalHeader()->isHidden());
        QCOMPARE(table.settingsSection(), QString("CEngineTable"));
    }

    // Mode 0 keeps motors of exactly the mount's diameter, mode 1 also keeps smaller ones, and
    // mode 2 ignores the mount. A mount of 0 switches the filter off even in mode 0, so the last
    // row expects the same six codes as "all".
    void theDiameterFilter_data()
    {
        QTest::addColumn<double>("mountMm");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("equal") << 24.0 << 0 << QStringList({"D12R", "E30N", "H40N"});
        QTest::newRow("equal or smaller") << 18.0 << 1 << QStringList({"C6R", "A10R", "T2"});
        QTest::newRow("all") << 18.0 << 2 << QStringList({"C6R", "D12R", "A10R", "T2", "E30N", "H40N"});
        QTest::newRow("no mount diameter") << 0.0 << 0 << QStringList({"C6R", "D12R", "A10R", "T2", "E30N", "H40N"});
    }
    void theDiameterFilter()
    {
        QFETCH(double, mountMm);
        QFETCH(int, mode);
        QFETCH(QStringList, codes);
        m_fixture->global->engineDiameterFilter = mode;
        CEngineTable table;
        table.setMountDiameter(mountMm);
        // The spy is attached after setMountDiameter(), so the count covers refresh() alone, which
        // must announce the new content exactly once.
        QSignalSpy changed(&table, &CEngineTable::tableContentChanged);
        table.refresh();
        QCOMPARE(changed.count(), 1);
        QStringList shown = column(table, CEngineTable::CodeColumn);
        std::sort(shown.begin(), shown.end());
        std::sort(codes.begin(), codes.end());
        QCOMPARE(shown, codes);
    }

    // "All", type 0 and an empty search each let everything through. The filters combine: the only
    // hybrid, H40N, is Lindel's, so Korvo with type 4 leaves no row. The lower-case "d" finds
    // D12R, so the search ignores case. Write the expected codes in sorted order, because the test
    // sorts only the shown ones.
    void theOtherFilters_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("a maker") << "Lindel" << 0 << "" << QStringList({"E30N", "H40N", "T2"});
        QTest::newRow("every maker") << "All" << 0 << "" << QStringList({"A10R", "C6R", "D12R", "E30N", "H40N", "T2"});
        QTest::newRow("hybrid") << "All" << 4 << "" << QStringList({"H40N"});
        QTest::newRow("code search") << "All" << 0 << "d" << QStringList({"D12R"});
        QTest::newRow("nothing") << "Korvo" << 4 << "" << QStringList();
    }
    void theOtherFilters()
    {
        QFETCH(QString, maker);
        QFETCH(int, type);
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        COrvexGlobal &global = *m_fixture->global;
        global.engineDiameterFilter = 2;
        global.engineMfgFilter = maker;
        global.engineTypeFilter = type;
        global.engineSearchCode = search;
        CEngineTable table;
        QStringList shown = column(table, CEngineTable::CodeColumn);
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, codes);
        // The list of makers does not shrink with the filters. It is the same even in the row that
        // shows no motor.
        QCOMPARE(table.manufacturerNames(), QStringList({"All", "Korvo", "Lindel"}));
    }

    // A click on the header orders the diameters by value although the cells are texts.
    void sortingByDiameterIsNumeric()
    {
        m_fixture->global->engineDiameterFilter = 2;
        CEngineTable table;
        table.resize(800, 300);
        table.show();
        // The section positions used below come from the header's layout, and the click needs a
        // window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QHeaderView *header = table.horizontalHeader();
        // The middle of the section is clicked because a press near its edge would start resizing
        // the column instead of sorting.
        const QPoint middle(header->sectionViewportPosition(CEngineTable::DiameterColumn)
                                + header->sectionSize(CEngineTable::DiameterColumn) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
        QStringList diameters;
        // Only neighbouring equal diameters are merged. A run of 24, 18, 24 would leave three
        // entries and fail, so the comparison proves both the order and the grouping.
        for (const QString &text : column(table, CEngineTable::DiameterColumn)) {
            if (diameters.isEmpty() || diameters.last() != text.trimmed())
                diameters << text.trimmed();
        }
        QCOMPARE(diameters, QStringList({"6.00", "13.00", "18.00", "24.00"}));
    }

    // The application's map changes the manufacturer shown, never the motor record.
    void anAliasedManufacturerIsShownByItsMappedName()
    {
        COrvexGlobal &global = *m_fixture->global;
        global.engineDiameterFilter = 2;
        global.manufacturerAliases.insert("Lindel", "Lindel Aerospace");
        CEngineTable table;
        // A click looks the motor up in this collection, so it has to be set before
        // engineClicked() is called.
        table.setEngineDatabase(global.engineDatabase());
        const int row = rowOf(table, "E30N");
        QCOMPARE(table.item(row, CEngineTable::MfgColumn)->text(), QString("Lindel Aerospace"));
        for (const CEngine *engine : global.engineDatabase()->engines()) {
            if (engine->code() == "E30N")
                QCOMPARE(engine->manufacturer(), QString("Lindel"));
        }
        QSignalSpy selected(&table, &CEngineTable::engineSelected);
        table.engineClicked(row, CEngineTable::MfgColumn);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(table.selectedEngine().code(), QString("E30N"));
        QCOMPARE(table.selectedEngine().manufacturer(), QString("Lindel"));
        // selectMotor() takes the maker's name from the motor record, not the alias shown in the
        // cell, and makes the matching row current.
        QVERIFY(table.selectMotor("Lindel", "E30N"));
        QCOMPARE(table.currentRow(), row);
    }

    void aMotorMissingFromTheCollectionClearsTheSelection()
    {
        m_fixture->global->engineDiameterFilter = 2;
        CEngineTable table;
        table.setEngineDatabase(m_fixture->global->engineDatabase());
        table.engineClicked(rowOf(table, "C6R"), 0);
        QCOMPARE(table.selectedEngine().code(), QString("C6R"));
        CEngineDatabase other;
        table.setEngineDatabase(&other);
        // Attached only now, so the signal from the successful click on C6R is not counted.
        QSignalSpy selected(&table, &CEngineTable::engineSelected);
        table.engineClicked(rowOf(table, "D12R"), 0);
        QCOMPARE(selected.count(), 0);
        // The failed lookup must also drop C6R, which was selected before, rather than leave it
        // standing.
        QVERIFY(table.selectedEngine().code().isEmpty());
        QVERIFY(!table.selectMotor("Korvo", "Z99"));
    }

    // A motor file's maker of a million letters and designation of a letter with 999,000 combining
    // marks show cut in the chooser's row, saying so; the row still selects the motor by its names.
    void aMotorsLongNamesAreShownCut()
    {
        m_fixture->global->engineDiameterFilter = 2;
        const QString maker(1000000, QLatin1Char('K'));
        // The combining marks all attach to the one letter, so a cut that counted visible
        // characters would find nothing to shorten.
        const QString code = QLatin1Char('a') + QString(999000, QChar(0x0301));
        auto *engine = new CEngine;
        engine->setManufacturer(maker);
        engine->setCode(code);
        engine->setDiameter(24);
        engine->setLength(70);
        engine->setBurnTime(1.65);
        engine->setTotalImpulse(20);
        engine->setAverageThrust(12.1);
        engine->setDelays({3, 5});
        engine->setTypeValue(CEngine_type::SingleUse);
        auto motors = std::make_unique<CEngineDatabase>();
        motors->setEngines({engine});
        // The global object takes over the collection. This has to happen before the table is
        // built, since the table is expected to hold the single new motor.
        m_fixture->global->setEngineDatabase(std::move(motors));
        CEngineTable table;
        table.setEngineDatabase(m_fixture->global->engineDatabase());
        QCOMPARE(table.rowCount(), 1);
        for (const int column : {int(CEngineTable::MfgColumn), int(CEngineTable::CodeColumn)}) {
            // size() counts UTF-16 units, so the combining marks count as well. A failure prints
            // only the last 60 characters instead of a text of a million.
            const QString shown = table.item(0, column)->text();
            QVERIFY2(shown.size() <= 1100 && shown.contains("(cut: the whole text holds"), qPrintable(shown.right(60)));
        }
        table.engineClicked(0, CEngineTable::CodeColumn);
        QCOMPARE(table.selectedEngine().code(), code);
        QVERIFY(table.selectMotor(maker, code));
    }

private:
    std::unique_ptr<MotorFixture> m_fixture;
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
ORVEX_TEST(TestCEngineTable)
#include "tst_CEngineTable.moc"
