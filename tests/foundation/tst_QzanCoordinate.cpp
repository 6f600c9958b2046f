/*
 * Checks how a number with an optional unit suffix is parsed, written back, stored and compared.
 * Qt Test runs each private slot as a test, and a slot that has a partner ending in _data runs
 * once for each row of that table. Rows are fetched by column name, so names and types must agree
 * between the two slots. Objects are built inside the slots, so no state passes from one test to
 * the next.
 */
#include "common/TestMain.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanErrors.h"

#include <QTest>

#include <memory>

class TestQzanCoordinate : public QObject
{
    Q_OBJECT
private slots:
    void parseAndFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Raw indexes rather than enumerators are listed here, so renumbering the units fails
        // these rows even if parsing and writing still agree with each other.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("written");
        QTest::newRow("percent") << "50%" << 50.0 << 2 << "50%";
        QTest::newRow("em") << "1.5em" << 1.5 << 3 << "1.5em";
        QTest::newRow("ex") << "1ex" << 1.0 << 4 << "1ex";
        QTest::newRow("px negative") << "-3.25px" << -3.25 << 5 << "-3.25px";
        QTest::newRow("cm with exponent") << "1e-05cm" << 1e-05 << 6 << "1e-05cm";
        QTest::newRow("mm") << "12.5mm" << 12.5 << 7 << "12.5mm";
        QTest::newRow("space before in") << "2 in" << 2.0 << 8 << "2in";
        // The exponent is worked out before writing: 2.5E3 becomes 2500 and comes back as 2500pt,
        // whereas 1e-05 above keeps its exponent form.
        QTest::newRow("capital exponent pt") << "2.5E3pt" << 2500.0 << 9 << "2500pt";
        QTest::newRow("trailing point pc") << "4.pc" << 4.0 << 10 << "4pc";
        QTest::newRow("plain number") << "10" << 10.0 << 1 << "10";
        QTest::newRow("leading point") << "+.5" << 0.5 << 1 << "0.5";
        QTest::newRow("white space around") << "  7mm" << 7.0 << 7 << "7mm";
        // Seven digits are one more than the default precision of QString::number, which would
        // give 1.23457e+06.
        QTest::newRow("large plain") << "1234567" << 1234567.0 << 1 << "1234567";
        // The first e belongs to the number and the second starts the unit: 2e1 is 20, and em
        // remains.
        QTest::newRow("exponent before em") << "2e1em" << 20.0 << 3 << "20em";
    }
    void parseAndFormat()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, unit);
        QFETCH(QString, written);
        QzanCoordinate coordinate;
        QCOMPARE(coordinate.parse(text), 0);
        QVERIFY(coordinate.hasValue());
        QCOMPARE(coordinate.doubleValue(), value);
        QCOMPARE(coordinate.unit(), unit);
        QCOMPARE(coordinate.toString(), written);
        // The written form may differ from the input, as "2 in" becomes "2in", so it is parsed
        // again to show that it means the same coordinate.
        QzanCoordinate again;
        QCOMPARE(again.parse(written), 0);
        QVERIFY(again.equalsCoordinate(coordinate));
    }

    void parseFailureChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unit alone") << "px";
        // With the percent sign taken as the unit, "1em" is left over and is not a number.
        QTest::newRow("percent searched before em") << "1em%";
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "abc";
        QTest::newRow("two points") << "1.2.3mm";
        // C's strtod accepts inf, nan and 0x10, so these rows hold the parser to plain decimal
        // numbers. 1e999 is well formed but exceeds the range of a double.
        QTest::newRow("infinity") << "inf";
        QTest::newRow("not a number") << "nan";
        QTest::newRow("overflow") << "1e999";
        QTest::newRow("hexadecimal") << "0x10";
        QTest::newRow("decimal comma") << "1,5mm";
        QTest::newRow("unit before number") << "mm5";
    }
    void parseFailureChangesNothing()
    {
        QFETCH(QString, text);
        // Starting from 5 mm instead of the defaults makes a partial update visible, whether the
        // value or the unit was overwritten before the failure.
        QzanCoordinate coordinate(5, QzanCoordinate::UnitMm);
        QCOMPARE(coordinate.parse(text), int(QzanResult::InvalidCoordinate));
        QCOMPARE(coordinate.doubleValue(), 5.0);
        QCOMPARE(coordinate.unit(), int(QzanCoordinate::UnitMm));

        // The second entry point takes UTF-8 bytes. Starting unset shows that a failed parse does
        // not set the value flag either.
        QzanLength unset;
        QCOMPARE(unset.parseCString(text.toUtf8().constData()), int(QzanResult::InvalidCoordinate));
        QVERIFY(!unset.hasValue());
    }

    void writtenNumbersReadBackEqual_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("third") << 1.0 / 3.0;
        QTest::newRow("tiny") << 2.0 / 3.0 * 1e-5;
        QTest::newRow("many digits") << 123456.789012345;
        QTest::newRow("huge") << 6.02214076e23;
        QTest::newRow("negative") << -0.1;
    }
    void writtenNumbersReadBackEqual()
    {
        QFETCH(double, value);
        for (int unit = 0; unit < QzanCoordinate::UnitCount; ++unit) {
            QzanLength length(value, unit);
            QzanLength read;
            QCOMPARE(read.parse(length.toString()), 0);
            // QCOMPARE allows doubles a relative error of about 1e-12. The absolute tolerance of
            // compareDoubles would be too coarse here, since the tiny value, about 6.7e-06, lies
            // below it.
            QCOMPARE(read.doubleValue(), value);
            // Text written with index 0 cannot be told from a plain number, so it reads back as
            // index 1.
            QCOMPARE(read.unit(), unit == 0 ? 1 : unit);
        }
    }

    void constructionAndSetters()
    {
        QzanCoordinate unset;
        QVERIFY(!unset.hasValue());
        QCOMPARE(unset.unit(), 1);
        QCOMPARE(unset.toString(), QString("0"));

        QzanCoordinate coordinate(3);
        QVERIFY(coordinate.hasValue());
        QCOMPARE(coordinate.unit(), 1);

        // The setters return true to report a problem, hence the negated checks. The three calls
        // differ in the unit they leave: the given one, the present one (6cm), or index 1 again
        // (7).
        QVERIFY(!coordinate.setValueWithUnit(4, QzanCoordinate::UnitCm));
        QCOMPARE(coordinate.toString(), QString("4cm"));
        QVERIFY(!coordinate.setValueKeepingUnit(6));
        QCOMPARE(coordinate.toString(), QString("6cm"));
        QVERIFY(!coordinate.setValue(7));
        QCOMPARE(coordinate.toString(), QString("7"));

        // An index outside the unit table is refused.
        QVERIFY(coordinate.setValueWithUnit(8, 11));
        QVERIFY(coordinate.setValueWithUnit(8, -1));
        // A refused unit leaves the old value in place, unlike an out-of-range value, which is
        // stored and only reported.
        QCOMPARE(coordinate.toString(), QString("7"));
        QCOMPARE(QzanCoordinate::unitName(11), QString());
    }

    void outOfRangeFlag()
    {
        // A coordinate declares no limit; a length declares the minimum 0 and still stores the value.
        QzanCoordinate coordinate;
        QVERIFY(!coordinate.setValue(-5));
        QzanLength length;
        QVERIFY(!length.setValue(0));
        // This is below the minimum 0 by only 0.00005, within the comparison tolerance, so it is
        // not reported; -2 is.
        QVERIFY(!length.setValue(-0.00005));
        QVERIFY(length.setValueWithUnit(-2, QzanCoordinate::UnitMm));
        QCOMPARE(length.toString(), QString("-2mm"));
    }

    void singlePrecisionValue()
    {
        QzanCoordinate coordinate(0.1);
        // The value is kept as a double and narrowed only by value(). 0.1 has no exact binary
        // form, so the float and the double differ.
        QCOMPARE(coordinate.value(), 0.1f);
        QVERIFY(double(coordinate.value()) != 0.1);
        QCOMPARE(coordinate.doubleValue(), 0.1);
    }

    void equality()
    {
        const QzanCoordinate a(2, QzanCoordinate::UnitMm);
        QVERIFY(a.equalsCoordinate(QzanCoordinate(2.00005, QzanCoordinate::UnitMm)));
        QVERIFY(!a.equalsCoordinate(QzanCoordinate(2.0002, QzanCoordinate::UnitMm)));
        // Units must match as well as numbers.
        QVERIFY(!a.equalsCoordinate(QzanCoordinate(2, QzanCoordinate::UnitCm)));

        QzanCoordinate unsetTwin(2, QzanCoordinate::UnitMm);
        // Number and unit still match, so only the cleared flag can make the two unequal.
        unsetTwin.setValueSet(false);
        QVERIFY(!a.equalsCoordinate(unsetTwin));

        // A length declares a minimum that a coordinate does not.
        QVERIFY(!a.equalsCoordinate(QzanLength(2, QzanCoordinate::UnitMm)));
        QzanLength length(2, QzanCoordinate::UnitMm);
        QVERIFY(length.equalsLength(QzanLength(2.00005, QzanCoordinate::UnitMm)));

        QzanLength copy(length);
        QVERIFY(copy.equalsLength(length));
        QzanCoordinate assigned;
        assigned = a;
        QVERIFY(assigned.equalsCoordinate(a));
    }

    void compareDoublesTolerance_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("equal") << 1.0 << 1.0 << 0;
        QTest::newRow("half tolerance above") << 1.0 << 1.00005 << 0;
        QTest::newRow("half tolerance below") << 1.0 << 0.99995 << 0;
        QTest::newRow("twice tolerance above") << 1.0 << 1.0002 << -1;
        QTest::newRow("twice tolerance below") << 1.0 << 0.9998 << 1;
        // The tolerance is absolute and does not grow with the operands: a difference of 1 counts
        // even at 1e9. A result of -1 means that the first operand is smaller.
        QTest::newRow("large") << 1e9 << 1e9 + 1 << -1;
    }
    void compareDoublesTolerance()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, result);
        QCOMPARE(compareDoubles(a, b), result);
    }

    void baseCloneCopiesFlags()
    {
        QzanBaseAttribute attribute;
        attribute.setValueSet(true);
        // Without a target, cloneInto() returns a new object that the caller must delete.
        std::unique_ptr<QzanBaseAttribute> clone(attribute.cloneInto());
        QVERIFY(clone->hasValue());
        QVERIFY(clone->equals(attribute));

        QzanBaseAttribute target;
        target.setDefaultFlag(true);
        // Given a target, it returns that same object and overwrites its flags, so the default
        // flag set just before is cleared again.
        QCOMPARE(attribute.cloneInto(&target), &target);
        QVERIFY(!target.defaultFlag());

        QzanBaseAttribute defaulted;
        defaulted.setDefaultFlag(true);
        // The default flag alone makes hasValue() true, yet equals() still tells such an attribute
        // from one whose value was set.
        QVERIFY(defaulted.hasValue());
        QVERIFY(!defaulted.equals(attribute));
    }
};

ORVEX_TEST(TestQzanCoordinate)
#include "tst_QzanCoordinate.moc"
