/*
 * Checks the tables that say how a unit is displayed and the records that describe each kind of
 * quantity. A display table gives a unit its decimals, slider step, page step and slider range. A
 * kind record ties together the units offered, their name function, their converter and such a
 * table, and some kinds lack one or more of these. The tests look up rows and records by number
 * and also check that numbers outside the known ones give null, which callers have to test for
 * before using the result.
 */
#include "common/TestMain.h"
#include "foundation/UnitKind.h"

#include <QTest>
#include <QVector>

// Needed before a table pointer can be a test column: addColumn and QFETCH work only with types
// known to the meta-type system.
Q_DECLARE_METATYPE(const UnitDisplayTable *)

namespace {

// Turns the pointer and count of a record into a vector that QCOMPARE can compare element by
// element, order included. A count of zero gives an empty vector.
QVector<int> offeredUnits(const UnitKindInfo &info)
{
    return QVector<int>(info.offeredUnits, info.offeredUnits + info.offeredCount);
}

} // namespace

class TestUnitKind : public QObject
{
    Q_OBJECT
private slots:
    void displayTables_data()
    {
        QTest::addColumn<const UnitDisplayTable *>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("sliderStep");
        QTest::addColumn<int>("pageStep");
        QTest::addColumn<double>("rangeMin");
        QTest::addColumn<double>("rangeMax");
        using namespace UnitDisplayTables;
        // The numbers after the table are its row count, the unit looked up, and then the
        // decimals, slider step, page step and slider range expected for that unit.
        QTest::newRow("inches") << &length << 8 << 0 << 4 << 0.125 << 4 << 0.0 << 0.0;
        QTest::newRow("feet") << &length << 8 << 2 << 5 << 0.25 << 2 << 0.0 << 0.0;
        // The same unit number can have different settings in different tables, so the fine length
        // rows are checked apart from those of plain length.
        QTest::newRow("fine mm") << &fineLength << 8 << 1 << 5 << 0.00254 << 10 << 0.0 << 0.0;
        QTest::newRow("fine cm") << &fineLength << 8 << 6 << 3 << 0.000254 << 10 << 0.0 << 0.0;
        QTest::newRow("fine g") << &fineLength << 8 << 7 << 3 << 0.01 << 50 << 0.0 << 0.0;
        QTest::newRow("pounds") << &mass << 4 << 1 << 6 << 0.1 << 10 << 0.0 << 0.0;
        QTest::newRow("radians") << &angle << 2 << 1 << 2 << 0.5 << 5 << 0.0 << 0.0;
        QTest::newRow("Mach") << &velocity << 5 << 4 << 4 << 0.125 << 10 << 0.0 << 0.0;
        QTest::newRow("kelvin") << &temperature << 3 << 2 << 2 << 0.1 << 5 << 0.0 << 0.0;
        QTest::newRow("bar") << &pressure << 5 << 0 << 3 << 1.0 << 4 << 0.0 << 0.0;
        QTest::newRow("lbf") << &force << 2 << 1 << 3 << 1.0 << 5 << 0.0 << 0.0;
        QTest::newRow("conical") << &noseShape << 8 << 0 << 3 << 0.0 << 5 << 0.0 << 0.0;
        QTest::newRow("power series") << &noseShape << 8 << 4 << 3 << 0.01 << 5 << 0.1 << 1.0;
        QTest::newRow("Sears-Haack") << &noseShape << 8 << 6 << 3 << 0.01 << 5 << 0.0 << 1.0;
        // The table has a row for unit 7 although the nose shape kind offers only units 0 to 6, so
        // the row count and the offered count are separate things.
        QTest::newRow("secant ogive") << &noseShape << 8 << 7 << 3 << 0.01 << 5 << 0.0 << 0.0;
        QTest::newRow("plain number 1") << &plainNumber << 2 << 1 << 3 << 0.01 << 5 << 0.0 << 100.0;
    }
    void displayTables()
    {
        QFETCH(const UnitDisplayTable *, table);
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(int, decimals);
        QFETCH(double, sliderStep);
        QFETCH(int, pageStep);
        QFETCH(double, rangeMin);
        QFETCH(double, rangeMax);
        QCOMPARE(table->count, rows);
        const UnitDisplaySpec *spec = table->row(row);
        // Must come before the fields are read: a failing QVERIFY leaves the function, so a null
        // row is not dereferenced below.
        QVERIFY(spec);
        QCOMPARE(spec->decimals, decimals);
        QCOMPARE(spec->sliderStep, sliderStep);
        QCOMPARE(spec->pageStep, pageStep);
        QCOMPARE(spec->sliderRangeMin, rangeMin);
        QCOMPARE(spec->sliderRangeMax, rangeMax);
        // Valid rows run from 0 to count - 1. With 8 rows, both 8 and -1 must give null.
        QVERIFY(!table->row(rows));
        QVERIFY(!table->row(-1));
        // The second argument is the fallback for a unit without a row. 7 is used because none of
        // the rows above expects seven decimals, so the fallback cannot be mistaken for a stored
        // value.
        QCOMPARE(table->decimals(rows, 7), 7);
        QCOMPARE(table->decimals(row, 7), decimals);
    }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<int>>("offered");
        QTest::addColumn<QString>("firstUnitName");
        // The cast matters because the column is declared as int and QTest does not accept a value
        // of another type for it.
        QTest::newRow("length") << int(UnitKind::Length) << QVector<int>{0, 1, 2, 6} << "In.";
        QTest::newRow("fine length") << int(UnitKind::FineLength) << QVector<int>{0, 1, 2, 6} << "In.";
        // The offered units are a chosen order and not a sorted range. Feet come first here, so
        // the expected first name is that of unit 2.
        QTest::newRow("distance") << int(UnitKind::Distance) << QVector<int>{2, 4, 3} << "Ft.";
        QTest::newRow("mass") << int(UnitKind::Mass) << QVector<int>{0, 1, 2, 3} << "Oz.";
        QTest::newRow("velocity") << int(UnitKind::Velocity) << QVector<int>{0, 1, 2, 3, 4} << "ft/s";
        QTest::newRow("temperature") << int(UnitKind::Temperature) << QVector<int>{0, 1, 2} << "Deg. F";
        QTest::newRow("pressure") << int(UnitKind::Pressure) << QVector<int>{0, 1, 2, 3, 4} << "Bar";
        QTest::newRow("acceleration") << int(UnitKind::Acceleration) << QVector<int>{0, 2, 4, 6, 3, 5, 7}
                                      << "In./s/s";
        QTest::newRow("angle") << int(UnitKind::Angle) << QVector<int>{0, 1} << "Deg.";
        QTest::newRow("force") << int(UnitKind::Force) << QVector<int>{0, 1} << "N";
        QTest::newRow("svg length") << int(UnitKind::SvgLength) << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                    << "Unk.";
        QTest::newRow("nose shape") << int(UnitKind::NoseShapeParameter) << QVector<int>{0, 1, 2, 3, 4, 5, 6}
                                    << "Conical";
        // These two kinds have records but offer no units, and so expect no name.
        QTest::newRow("plain number") << int(UnitKind::PlainNumber) << QVector<int>{} << QString();
        QTest::newRow("none") << int(UnitKind::None) << QVector<int>{} << QString();
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QVector<int>, offered);
        QFETCH(QString, firstUnitName);
        const UnitKindInfo *info = unitKindInfo(kind);
        QVERIFY(info);
        // Catches a lookup that returns the record of another kind.
        QCOMPARE(info->kind, kind);
        QCOMPARE(offeredUnits(*info), offered);
        // A kind that offers no units must have no name function either, since first() needs a
        // vector that is not empty.
        if (info->unitName) {
            QString name;
            QCOMPARE(info->unitName(name, offered.first(), false), firstUnitName);
        }
        // Every offered unit of a kind with display records has its record.
        if (info->display) {
            for (int unit : offered)
                QVERIFY2(info->displaySpec(unit), qPrintable(QString::number(unit)));
        }
    }

    void kindsSelectTheirQuantity()
    {
        // The same number means different units in different kinds: 4 is Mach for velocity and the
        // mile for distance. The result therefore shows which converter the record holds.
        QCOMPARE(unitKindInfo(UnitKind::Velocity)->convert(1, 4, 2, -1), 340.294);
        QCOMPARE(unitKindInfo(UnitKind::Distance)->convert(1, 4, 3, -1), 1609.344);
        QCOMPARE(unitKindInfo(UnitKind::Acceleration)->convert(1, 7, 3, -1), 9.80665);
        QCOMPARE(unitKindInfo(UnitKind::Acceleration)->displaySpec(7)->decimals, 3);
        QCOMPARE(unitKindInfo(UnitKind::Distance)->displaySpec(4)->decimals, 2);
        QVERIFY(!unitKindInfo(UnitKind::SvgLength)->convert);
        // Asking for display settings must answer null for this kind, so callers can ask without
        // knowing whether the kind has any.
        QVERIFY(!unitKindInfo(UnitKind::SvgLength)->displaySpec(0));
        QVERIFY(!unitKindInfo(UnitKind::NoseShapeParameter)->convert);
        QCOMPARE(unitKindInfo(UnitKind::NoseShapeParameter)->displaySpec(5)->sliderRangeMin, 0.1);
        QVERIFY(!unitKindInfo(UnitKind::None)->display);
    }

    // Kind numbers are not contiguous, so a range check cannot tell whether one is valid. An
    // unknown number gives null, unlike UnitKind::None, which has a record of its own.
    void kindsThatSelectNothing()
    {
        for (int kind : {-1, 0, 1, 2, 15, 16, 17, 19, 20, 21, 22, 23, 25, 100})
            QVERIFY2(!unitKindInfo(kind), qPrintable(QString::number(kind)));
    }
};

ORVEX_TEST(TestUnitKind)
#include "tst_UnitKind.moc"
