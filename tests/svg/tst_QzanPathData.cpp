/*
 * Checks the path data model: the command table, parsing text into runs, formatting runs back to
 * text, building runs by hand, and reading them with a cursor. A run is one command with all its
 * parameter groups, so "L1 2 3 4" is a single item. The table-driven slots take their rows from
 * the slot of the same name ending in _data, which QtTest calls first. The formatted text is the
 * usual yardstick, and it is also parsed again to show that nothing is lost.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanPathCommandTable.h"
#include "svg/QzanPathData.h"

#include <QTest>

namespace {

QString formatted(const QzanPathData &data)
{
    // The old content shows that format() replaces the text; if it appended, "stale" would turn up
    // in every comparison.
    QString text = "stale";
    data.format(text);
    return text;
}

QList<double> parameters(const QzanPathListItem &item)
{
    QList<double> values;
    for (const QzanNumber &number : item.parameters())
        values << number.value();
    return values;
}

} // namespace

class TestQzanPathData : public QObject
{
    Q_OBJECT
private slots:
    void commandTable()
    {
        // Letters come in pairs, absolute first, so the command index is the position halved: "A"
        // at 18 gives 9, and "h" at 7 gives 3, with the odd position marking it relative.
        QCOMPARE(pathCommandLetters(), QString("MmLlZzHhVvCcSsQqTtAa"));
        int32_t index = -1;
        bool absolute = false;
        QVERIFY(lookupPathCommand("A", index, absolute) && index == 9 && absolute);
        QVERIFY(lookupPathCommand("h", index, absolute) && index == 3 && !absolute);
        QVERIFY(!lookupPathCommand("X", index, absolute));
        QVERIFY(!lookupPathCommand("MM", index, absolute));
        QCOMPARE(QzanPathCommandTable::command(9).parameterCount, 7);
        // One character for each of the seven parameters. The two B entries, at positions 3 and 4,
        // are the arc flags.
        QCOMPARE(QByteArray(QzanPathCommandTable::command(9).parameterKinds), QByteArray("FFFBBff"));
        // Index 10, just past the arc entry, still yields an entry: one with a description but no
        // command letters.
        QCOMPARE(QByteArray(QzanPathCommandTable::command(10).description), QByteArray("Unspecified command"));
        QCOMPARE(QzanPathCommandTable::command(10).absolute, nullptr);
    }

    void parseAndFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("items");
        // The formatter writes a space after each number and none after Z, which is why the
        // expected texts end in a space unless they end in Z.
        QTest::newRow("one move") << "M10 20" << "M10 20 " << 1;
        QTest::newRow("commands separate runs") << "M0 0L10 0H20V5Z" << "M0 0 L10 0 H20 V5 Z" << 5;
        QTest::newRow("repeated pairs stay one run") << "m 1,2 3,4" << "m1 2 3 4 " << 1;
        QTest::newRow("implicit repetition") << "L 1 2 3 4" << "L1 2 3 4 " << 1;
        QTest::newRow("arc flags") << "M0,0 A5,5 0 1 0 10 10" << "M0 0 A5 5 0 1 0 10 10 " << 2;
        // A sign or a second decimal point starts a new number: "10-20" is 10 and -20, and "1.5.5"
        // is 1.5 and .5.
        QTest::newRow("signs and points separate numbers") << "M10-20L1.5.5" << "M10 -20 L1.5 0.5 " << 2;
        QTest::newRow("curves") << "M0 0C1 2 3 4 5 6S7 8 9 10Q1 1 2 2T3 3"
                                << "M0 0 C1 2 3 4 5 6 S7 8 9 10 Q1 1 2 2 T3 3 " << 5;
        // An arc flag is a single digit, so "01.5" splits into the flags 0 and 1 and the number
        // .5.
        QTest::newRow("compact flags") << "a1 1 0 01.5 1" << "a1 1 0 0 1 0.5 1 " << 1;
        // After the rotation 0, "1110" gives the flags 1 and 1 and then the x value 10. Reading it
        // as one number would leave the arc short.
        QTest::newRow("flags run into the end point") << "A1 1 0 1110 10" << "A1 1 0 1 1 10 10 " << 1;
        QTest::newRow("white space around") << " \n M 1 2 z \t" << "M1 2 z" << 2;
    }
    void parseAndFormat()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(int, items);
        QzanPathData data;
        QCOMPARE(data.parse(text), 0);
        QCOMPARE(int(data.items().size()), items);
        QCOMPARE(formatted(data), written);
        QVERIFY(data.isValueSet());

        // The written form must also be valid input that yields the same runs.
        QzanPathData reread;
        QCOMPARE(reread.parse(written), 0);
        QVERIFY(reread.equals(data));
    }

    void runContents()
    {
        QzanPathData data;
        QCOMPARE(data.parse("m 1,2 3,4"), 0);
        const QzanPathListItem &item = *data.items().front();
        QCOMPARE(item.command(), int32_t(QzanPathCommandTable::MoveTo));
        QVERIFY(item.isRelative());
        QCOMPARE(parameters(item), (QList<double>{1, 2, 3, 4}));
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        const int parameter = QzanResult::InvalidPathParameter;
        const int count = QzanResult::InvalidParameterCount;
        QTest::newRow("number before any command") << "10 20 L 1 2" << parameter;
        QTest::newRow("odd line numbers") << "L 1 2 3" << count;
        // Close takes no parameters, so a number after it is a count error, whereas a number
        // before any command is a parameter error.
        QTest::newRow("number after close") << "Z 5" << count;
        QTest::newRow("number after a closed run") << "M 0 0 Z 5" << count;
        QTest::newRow("command without numbers") << "M 0 0 L" << count;
        QTest::newRow("arc short of its seven") << "M0 0 A 5 5 0 1 0 10" << count;
        QTest::newRow("unknown letter") << "M 0 0 X 1 1" << parameter;
        QTest::newRow("lone sign") << "M 0 0 L +" << parameter;
        QTest::newRow("lone point") << "M . 1" << parameter;
        // The exponent is beyond the range of a double, and the number is refused rather than read
        // as infinity.
        QTest::newRow("overflowing number") << "M 1e999 0" << parameter;
    }
    void parseErrors()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        // Each text is tried on empty and on filled data. A failure adds no runs at all, not even
        // the good ones before the error, and leaves the data unset if it was unset.
        QzanPathData fresh;
        QCOMPARE(fresh.parse(text), result);
        QVERIFY(fresh.items().empty());
        QVERIFY(!fresh.isValueSet());

        QzanPathData held;
        QCOMPARE(held.parse("M1 1 L2 2"), 0);
        QCOMPARE(held.parse(text), result);
        QCOMPARE(formatted(held), QString("M1 1 L2 2 "));
    }

    void parseAppends()
    {
        QzanPathData data;
        QCOMPARE(data.parse("M1 1 L2 2"), 0);
        // Blank and empty texts succeed and add nothing.
        QCOMPARE(data.parse("   "), 0);
        QCOMPARE(data.parse(""), 0);
        // A later parse starts its own run, so "L3 3" is a third item although the last run is
        // also an absolute line.
        QCOMPARE(data.parse("L3 3"), 0);
        QCOMPARE(formatted(data), QString("M1 1 L2 2 L3 3 "));
        QCOMPARE(data.items().size(), std::size_t(3));
    }

    void numbersReadBackExactly()
    {
        // Six significant digits would turn 1234567 into 1.23457e+06, so the formatter has to
        // write enough digits for each value to come back. The six values make three whole pairs,
        // as the parser requires of a line.
        const QList<double> values{1e-5, 2e6, 1234567.0, -0.000123456789, 1.0 / 3, 123456789012.5};
        QzanPathData data;
        int32_t result = 0;
        QzanPathListItem *item = data.appendCommand(QzanPathCommandTable::LineTo, true, result);
        for (const double value : values)
            item->appendParameter(value);
        QzanPathData reread;
        QCOMPARE(reread.parse(formatted(data)), 0);
        QCOMPARE(parameters(*reread.items().front()), values);
    }

    void flagPositionsWriteZeroOrOne()
    {
        QzanPathData data;
        int32_t result = 0;
        QzanPathListItem *arc = data.appendCommand(QzanPathCommandTable::ArcTo, true, result);
        // Two arcs in one run, so flags sit at positions 3, 4, 10 and 11. Anything but zero is
        // written as 1: 2.5 and -1 become 1, while the zeros stay 0.
        for (const double value : {5.0, 5.0, 0.0, 2.5, 0.0, 10.0, 10.0, 1.0, 2.0, 3.0, 0.0, -1.0, 4.0, 5.0})
            arc->appendParameter(value);
        QCOMPARE(formatted(data), QString("A5 5 0 1 0 10 10 1 2 3 0 1 4 5 "));
    }

    void appendCommand()
    {
        QzanPathData data;
        int32_t result = -1;
        QzanPathListItem *first = data.appendCommand(QzanPathCommandTable::LineTo, true, result);
        QVERIFY(first && result == 0 && data.isValueSet());
        // The same command in the same mode returns the existing run, ready for more parameters; a
        // change to relative opens a new one.
        QCOMPARE(data.appendCommand(QzanPathCommandTable::LineTo, true, result), first);
        QzanPathListItem *relative = data.appendCommand(QzanPathCommandTable::LineTo, false, result);
        QVERIFY(relative != first);
        // A refused command gives a null pointer and an error in result, and the number of runs
        // stays at two.
        QCOMPARE(data.appendCommand(QzanPathCommandTable::Unspecified, true, result), nullptr);
        QCOMPARE(result, int32_t(QzanResult::InvalidPathCommand));
        QCOMPARE(data.appendCommand(12, true, result), nullptr);
        QCOMPARE(data.items().size(), std::size_t(2));
    }

    void cursorReaders()
    {
        QzanPathData data;
        QCOMPARE(data.parse("L1 2 3 4 M 5 6 7 8 9 10 11 12 13 14"), 0);
        const QzanPathListItem &line = *data.items()[0];
        double x = 0, y = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
        // The first... readers start again at the beginning of the run and the next... readers go
        // on from the cursor, which moves even though the item is const.
        QVERIFY(line.firstPoint(x, y) && x == 1 && y == 2);
        QVERIFY(line.nextPoint(x, y) && x == 3 && y == 4);
        QVERIFY(!line.nextPoint(x, y));
        QVERIFY(line.firstValue(x) && x == 1);

        const QzanPathListItem &move = *data.items()[1];
        QVERIFY(move.firstThreePoints(x, y, x2, y2, x3, y3) && x3 == 9 && y3 == 10);
        // Six numbers are needed but only 11 to 14 are left, so two points are consumed before the
        // third fails.
        QVERIFY(!move.nextThreePoints(x, y, x2, y2, x3, y3));
        // The two points read before the failure stay read.
        QVERIFY(!move.nextValue(x));
        QVERIFY(move.firstTwoPoints(x, y, x2, y2) && y2 == 8);

        QzanPathData three;
        three.parse("L1 2 3 4");
        int32_t result = 0;
        // The run from the parse is extended, so it now holds 1 2 3 4 5, an odd count that the
        // parser itself would refuse.
        QzanPathListItem *item = three.appendCommand(QzanPathCommandTable::LineTo, true, result);
        item->appendParameter(5);
        QVERIFY(item->firstTwoPoints(x, y, x2, y2));
        // With one number left the point fails without consuming it, which is why nextValue can
        // still return 5.
        QVERIFY(!item->nextPoint(x, y));
        QVERIFY(item->nextValue(x) && x == 5);

        QzanPathData arcs;
        arcs.parse("A1 2 3 1 0 6 7 8 9 10 0 1 11 12");
        double rx, ry, rotation, large, sweep;
        QVERIFY(arcs.items()[0]->firstArc(rx, ry, rotation, large, sweep, x, y));
        QCOMPARE((QList<double>{rx, ry, rotation, large, sweep, x, y}), (QList<double>{1, 2, 3, 1, 0, 6, 7}));
        QVERIFY(arcs.items()[0]->nextArc(rx, ry, rotation, large, sweep, x, y) && y == 12);
        QVERIFY(!arcs.items()[0]->nextArc(rx, ry, rotation, large, sweep, x, y));
    }

    void equality()
    {
        QzanPathData a;
        QzanPathData b;
        a.parse("M0 0 L1 1");
        // The difference of 0.00005 lies within the tolerance of equals(). The default flag set
        // below does not count either, but the mode of a command and the number of runs do.
        b.parse("M0 0 L1.00005 1");
        QVERIFY(a.equals(b));
        b.setDefaultFlag(true);
        QVERIFY(a.equals(b));
        QzanPathData relative;
        relative.parse("M0 0 l1 1");
        QVERIFY(!a.equals(relative));
        QzanPathData longer;
        longer.parse("M0 0 L1 1 Z");
        QVERIFY(!a.equals(longer));
    }

    void copiesAreIndependent()
    {
        QzanPathData source;
        source.parse("M0 0 L1 1");
        QzanPathData assigned;
        assigned = source;
        QzanPathData constructed(source);
        int32_t result = 0;
        // The 9 joins the existing line run of the source. Copies that shared their runs would
        // show it too.
        source.appendCommand(QzanPathCommandTable::LineTo, true, result)->appendParameter(9);
        QCOMPARE(formatted(assigned), QString("M0 0 L1 1 "));
        QCOMPARE(formatted(constructed), QString("M0 0 L1 1 "));
        QVERIFY(assigned.isValueSet());

        QzanPathData target;
        target.parse("Z");
        // copyInto a given target appends to its runs and leaves its value-set mark alone, so the
        // mark is still false afterwards.
        target.setValueSet(false);
        QCOMPARE(source.copyInto(&target), &target);
        QCOMPARE(formatted(target), QString("ZM0 0 L1 1 9 "));
        QVERIFY(!target.isValueSet());
        // Without a target a new object is made, and the caller owns it.
        std::unique_ptr<QzanPathData> made(source.copyInto());
        QVERIFY(made->equals(source));
        // Copying onto itself must append only the runs present at the start: two become four, and
        // the loop must not chase its own additions.
        source.copyInto(&source);
        QCOMPARE(source.items().size(), std::size_t(4));
    }
};

ORVEX_TEST(TestQzanPathData)
#include "tst_QzanPathData.moc"
