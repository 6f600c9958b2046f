/*
 * Table-driven checks of how QzanNumber and QzanRangedNumber parse, print, clamp and compare. A
 * method ending in _data builds rows, and Qt Test runs the test of the same name once for each
 * row, with QFETCH reading the columns by name. A number is a value plus a flag that says whether
 * it has been set, and the tests follow both: setValue and a successful parse turn the flag on,
 * construction does not.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanNumber.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestQzanNumber : public QObject
{
    Q_OBJECT
private slots:
    // Code 0 marks text that parses, 1021 text that is refused. The value of a refused row is 7,
    // the number parse() starts with, so such a row checks that a failed parse leaves the value
    // alone.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "3.5" << 0 << 3.5;
        QTest::newRow("white space") << " 42 " << 0 << 42.0;
        QTest::newRow("exponent") << "1e-3" << 0 << 0.001;
        QTest::newRow("signed exponent") << "-2.5E+2" << 0 << -250.0;
        QTest::newRow("leading point") << "-.5" << 0 << -0.5;
        QTest::newRow("trailing point") << "25." << 0 << 25.0;
        QTest::newRow("word") << "abc" << 1021 << 7.0;
        QTest::newRow("empty") << "" << 1021 << 7.0;
        QTest::newRow("unit") << "12px" << 1021 << 7.0;
        QTest::newRow("nan") << "nan" << 1021 << 7.0;
        QTest::newRow("infinity") << "inf" << 1021 << 7.0;
        QTest::newRow("overflow") << "1e400" << 1021 << 7.0;
        QTest::newRow("exponent without digits") << "1e" << 1021 << 7.0;
        QTest::newRow("decimal comma") << "3,5" << 1021 << 7.0;
        QTest::newRow("tabs and line ends around") << "\t\v7\r\n" << 0 << 7.0;
        // The literal is split before the 8 because a hex escape takes in all the hex digits that
        // follow: in one literal, \xA0 and 8 would read as \xA08.
        QTest::newRow("no-break spaces around") << QString::fromUtf8("\xC2\xA0" "8\xC2\xA0") << 1021 << 7.0;
        QTest::newRow("trailing point, exponent") << "5.e2" << 0 << 500.0;
        QTest::newRow("plus sign") << "+.25" << 0 << 0.25;
        QTest::newRow("point alone") << "." << 1021 << 7.0;
        QTest::newRow("sign alone") << "-" << 1021 << 7.0;
        QTest::newRow("point and exponent") << ".e5" << 1021 << 7.0;
        QTest::newRow("two signs") << "+-1" << 1021 << 7.0;
        QTest::newRow("signed exponent without digits") << "1e+" << 1021 << 7.0;
        QTest::newRow("two points") << "1.2.3" << 1021 << 7.0;
        QTest::newRow("blank inside") << "1 2" << 1021 << 7.0;
        QTest::newRow("digit outside ASCII") << QString::fromUtf8("\xD9\xA3") << 1021 << 7.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(double, value);

        QzanNumber number(7);
        QCOMPARE(number.parse(text), code);
        QCOMPARE(number.value(), value);
        QCOMPARE(number.hasValue(), code == 0);

        // The same row goes to the ranged number as UTF-8. 0.25 lies inside 0 to 1, so setValue
        // keeps it, and the flag it turns on is cleared again so that a failed parse can be seen
        // to leave it off. Rows such as 42 show that parsing may pass the maximum of 1.
        QzanRangedNumber ranged;
        ranged.setValue(0.25);
        ranged.setValueSet(false);
        QCOMPARE(ranged.parseCString(text.toUtf8().constData()), code);
        QCOMPARE(ranged.value(), code == 0 ? value : 0.25);
        QCOMPARE(ranged.hasValue(), code == 0);
    }

    void formatReadsBack_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("integral") << 3.0 << "3";
        QTest::newRow("small") << 0.00001 << "1e-05";
        QTest::newRow("third") << 1.0 / 3.0 << "0.3333333333333333";
    }
    void formatReadsBack()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QzanNumber number;
        number.setValue(value);
        // QCOMPARE is exact for the text but allows doubles a small relative difference.
        QCOMPARE(number.toString(), text);
        QzanNumber read;
        QCOMPARE(read.parse(text), 0);
        QCOMPARE(read.value(), value);
        QVERIFY(read.equalsValue(number));
    }

    void numberIsUnsetUntilAssigned()
    {
        QzanNumber number(4);
        QVERIFY(!number.hasValue());
        number.setValue(4);
        QVERIFY(number.hasValue());
        QzanNumber copy;
        copy = number;
        QVERIFY(copy.equalsValue(number));
        // Both hold 4, but the temporary was never set, so they differ. A number 0.00005 away
        // counts as equal once its flag is on.
        QVERIFY(!number.equalsValue(QzanNumber(4)));
        QzanNumber near(4.00005);
        near.setValueSet(true);
        QVERIFY(number.equalsValue(near));
    }

    void rangedNumberClamps_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("held");
        QTest::newRow("above") << 1.5 << 1.0;
        QTest::newRow("below") << -0.2 << 0.0;
        QTest::newRow("inside") << 0.4 << 0.4;
        QTest::newRow("far above") << 2.0 << 1.0;
        // Comparisons with NaN are false, so a clamp made only of less-than and greater-than tests
        // would let it through; the minimum is expected instead.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    void rangedNumberClamps()
    {
        QFETCH(double, given);
        QFETCH(double, held);
        const QzanRangedNumber constructed(given);
        QCOMPARE(constructed.value(), held);
        QVERIFY(!constructed.hasValue());

        QzanRangedNumber set;
        set.setValue(given);
        QCOMPARE(set.value(), held);
        QVERIFY(set.hasValue());
        QCOMPARE(set.minimum(), 0.0);
        QCOMPARE(set.maximum(), 1.0);
    }

    void rangedNumberParseIsNotClamped()
    {
        QzanRangedNumber ranged;
        QCOMPARE(ranged.parse("2"), 0);
        QCOMPARE(ranged.value(), 2.0);
        QVERIFY(ranged.hasValue());
        QCOMPARE(ranged.toString(), QString("2"));

        QzanRangedNumber copy;
        copy = ranged;
        QVERIFY(copy.equalsValue(ranged));
        QVERIFY(!copy.equalsValue(QzanRangedNumber(1)));
    }
};

ORVEX_TEST(TestQzanNumber)
#include "tst_QzanNumber.moc"
