/*
 * Checks how the view box, the aspect ratio, the point and the point list turn text into values
 * and back. Table-driven slots feed one text per row to a parser and compare the result code as
 * well as the values left behind, because what survives a failed parse differs between the types.
 * Further slots write values out and read them again, so that parser and formatter stay in step.
 * The rest fix the tolerance of equality, the bit layout of the aspect ratio and the appending
 * clone of point lists.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/Qzan2DPointArray.h"
#include "svg/QzanPreserveAspectRatio.h"
#include "svg/QzanQuadBase.h"

#include <QTest>

class TestQzanGeometryTypes : public QObject
{
    Q_OBJECT
private slots:
    void viewBoxParse_data()
    {
        // QFETCH finds a column by its name and needs exactly this type, so a change here has to
        // be repeated in viewBoxParse.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<double>>("numbers");
        QTest::addColumn<bool>("set");
        const QList<double> box{0, 0, 100, 50};
        QTest::newRow("spaces") << "0 0 100 50" << 0 << box << true;
        QTest::newRow("commas") << "0,0,100,50" << 0 << box << true;
        QTest::newRow("commas and spaces") << "0, 0, 100, 50" << 0 << box << true;
        QTest::newRow("tabs and line breaks") << "0\t0\n100 50" << 0 << box << true;
        // No separator is needed where a sign starts the next number: "-5-5" gives -5 and -5. A
        // fraction may also lack its leading zero.
        QTest::newRow("signs separate numbers") << "-5-5 1e2 .5" << 0 << QList<double>{-5, -5, 100, 0.5} << true;
        // Fewer than four numbers are accepted; the missing height stays 0 and the box still
        // counts as set.
        QTest::newRow("three numbers") << "0 0 100" << 0 << QList<double>{0, 0, 100, 0} << true;
        QTest::newRow("empty") << "" << 0 << QList<double>{0, 0, 0, 0} << true;
        // A fifth number refuses the whole text: even the first four are not taken over, and the
        // box stays unset.
        QTest::newRow("five numbers") << "0 0 1 2 3" << int(QzanResult::TooManyParameters) << QList<double>{0, 0, 0, 0}
                                      << false;
        QTest::newRow("not a number") << "0 a 1 2" << int(QzanResult::InvalidNumber) << QList<double>{0, 0, 0, 0}
                                      << false;
        // 1e999 is beyond the range of a double and has to be an error, not infinity.
        QTest::newRow("overflow") << "0 0 1e999 2" << int(QzanResult::InvalidNumber) << QList<double>{0, 0, 0, 0}
                                  << false;
    }
    void viewBoxParse()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QList<double>, numbers);
        QFETCH(bool, set);
        QzanQuadBase box;
        QCOMPARE(box.parse(text), result);
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // argument separators.
        QCOMPARE((QList<double>{box.getX(), box.getY(), box.getWidth(), box.getHeight()}), numbers);
        QCOMPARE(box.isValueSet(), set);
    }

    void viewBoxFailureKeepsTheOldBox()
    {
        QzanQuadBase box;
        // The old values are nonzero so that a partial write would show: the text below begins
        // with a valid 0, which must not replace the 1 in x.
        box.setAll(1, 2, 3, 4);
        QCOMPARE(box.parse("0 a 1 2"), int(QzanResult::InvalidNumber));
        QCOMPARE((QList<double>{box.getX(), box.getY(), box.getWidth(), box.getHeight()}),
                 (QList<double>{1, 2, 3, 4}));
    }

    void viewBoxFormat()
    {
        QzanQuadBase box;
        box.setAll(0, 0, 210.5, 297);
        QString text;
        QCOMPARE(box.format(text), 0);
        QCOMPARE(text, QString("0 0 210.5 297"));

        // These values need many digits. Written with only six, 123456789.125 would come back as
        // 123457000 and fail the comparison.
        box.setAll(1e-7, 123456789.125, -0.1, 1.0 / 3);
        box.format(text);
        QzanQuadBase read;
        QCOMPARE(read.parse(text), 0);
        QCOMPARE(read.getX(), 1e-7);
        QCOMPARE(read.getY(), 123456789.125);
        QCOMPARE(read.getWidth(), -0.1);
        QCOMPARE(read.getHeight(), 1.0 / 3);
    }

    void viewBoxEquality()
    {
        QzanQuadBase a;
        QzanQuadBase b;
        a.setAll(0, 0, 100, 50);
        // Equality has a tolerance: a width off by 0.00005 still matches, one off by 0.0002 does
        // not.
        b.setAll(0, 0, 100.00005, 50);
        QVERIFY(a.equals(b));
        b.setAll(0, 0, 100.0002, 50);
        QVERIFY(!a.equals(b));
        QzanQuadBase unset;
        // An unset box differs from a set one but equals another unset box.
        QVERIFY(!unset.equals(a) && unset.equals(QzanQuadBase()));
    }

    void aspectRatioParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");
        const int error = QzanResult::InvalidAspectRatio;
        // Each hex digit is one choice: the lowest is 1 for meet and 2 for slice, the middle is x
        // and the highest y, with 1 for min, 2 for mid and 4 for max. So "xMaxYMin slice" is
        // 0x142. Rows that fail expect this initial value to remain.
        const int initial = 0x221;
        QTest::newRow("mid mid meet") << "xMidYMid meet" << 0 << 0x221 << "xMidYMid meet";
        QTest::newRow("outer spaces") << " xMaxYMin slice " << 0 << 0x142 << "xMaxYMin slice";
        QTest::newRow("two spaces") << "xMaxYMin  meet" << 0 << 0x141 << "xMaxYMin meet";
        QTest::newRow("any white space") << "xMinYMax\t\tslice" << 0 << 0x412 << "xMinYMax slice";
        // A missing second word means meet, and the formatter then writes it out, so the text does
        // not come back as it was given.
        QTest::newRow("meet by default") << "xMidYMid" << 0 << 0x221 << "xMidYMid meet";
        // With none, both alignment digits are 0. Meet is left out when written, while slice in
        // the next row is kept.
        QTest::newRow("none") << "none" << 0 << 0x001 << "none";
        QTest::newRow("none slice") << "none slice" << 0 << 0x002 << "none slice";
        QTest::newRow("lower case") << "xmidymid meet" << error << initial << "xMidYMid meet";
        QTest::newRow("unknown mode") << "xMidYMid fit" << error << initial << "xMidYMid meet";
        QTest::newRow("three words") << "xMidYMid meet slice" << error << initial << "xMidYMid meet";
        // An alignment needs both halves, x before y, in exactly this letter case.
        QTest::newRow("half an alignment") << "xMid meet" << error << initial << "xMidYMid meet";
        QTest::newRow("y part first") << "YMidxMid meet" << error << initial << "xMidYMid meet";
        QTest::newRow("empty") << "" << error << initial << "xMidYMid meet";
    }
    void aspectRatioParse()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(int, value);
        QFETCH(QString, written);
        QzanPreserveAspectRatio aspect;
        QCOMPARE(aspect.parse(text), result);
        QCOMPARE(aspect.enumValue(), value);
        QCOMPARE(aspect.isValueSet(), result == 0);
        QString formatted;
        QCOMPARE(aspect.format(formatted), 0);
        QCOMPARE(formatted, written);
        // Rows that failed to parse take part too: their object still writes its initial value,
        // which has to be readable.
        QzanPreserveAspectRatio reread;
        QCOMPARE(reread.parse(formatted), 0);
        QCOMPARE(reread.enumValue(), value);
    }

    void aspectRatioBits()
    {
        QzanPreserveAspectRatio aspect;
        QCOMPARE(aspect.enumValue(), 0x221);
        QVERIFY(aspect.isMeet() && aspect.isXMid() && aspect.isYMid());
        QVERIFY(!aspect.isSlice() && !aspect.isXMin() && !aspect.isYMin());

        // A digit may hold one bit at most: 0x003 would be meet and slice at once, 0x030 xMin with
        // xMid, 0x300 YMin with YMid.
        QVERIFY(!aspect.isValueSupported(0x003));
        QVERIFY(!aspect.isValueSupported(0x030));
        QVERIFY(!aspect.isValueSupported(0x300));
        QVERIFY(aspect.isValueSupported(0));
        QVERIFY(aspect.isValueSupported(0x441));
        QCOMPARE(aspect.setEnumValue(0x030), int(QzanResult::EnumUnsupported));

        int32_t bit = 0;
        // Half an alignment is a keyword of its own here, giving just its bit: YMax is 0x400, or
        // 1024.
        QVERIFY(aspect.keywordToValue("YMax", bit) && bit == 1024);
        QVERIFY(aspect.keywordToValue("slice", bit) && bit == 2);
        QVERIFY(!aspect.keywordToValue("ymax", bit));

        // No digit holds two bits, so 0x021 is accepted, yet it has an x part without a y part and
        // cannot be written as text. A successful set therefore does not promise a successful
        // format.
        QCOMPARE(aspect.setEnumValue(0x021), 0);
        QString text;
        QCOMPARE(aspect.format(text), int(QzanResult::InvalidAspectRatio));
    }

    void pointParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const int error = QzanResult::InvalidPoint;
        QTest::newRow("comma") << "3,4" << 0 << 3.0 << 4.0;
        QTest::newRow("space, as written") << "3 4" << 0 << 3.0 << 4.0;
        // A comma before the first number is skipped, not read as a missing x.
        QTest::newRow("leading comma") << ",3,4" << 0 << 3.0 << 4.0;
        QTest::newRow("exponents") << "-1.5e3,2E-2" << 0 << -1500.0 << 0.02;
        // The 7 and 8 in the failing rows are the starting coordinates from pointParse; change
        // them in both places together.
        QTest::newRow("one number") << "3" << error << 7.0 << 8.0;
        QTest::newRow("three numbers") << "3,4,5" << error << 7.0 << 8.0;
        QTest::newRow("not a number") << "3,a" << error << 7.0 << 8.0;
    }
    void pointParse()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(double, x);
        QFETCH(double, y);
        Qzan2DPoint point(7, 8);
        QCOMPARE(point.parse(text), result);
        QCOMPARE(point.x(), x);
        QCOMPARE(point.y(), y);
    }

    void pointFormat()
    {
        const Qzan2DPoint point(3, 4.5);
        QString text = "at ";
        // With true the point is added after the existing text; with false, below, it replaces
        // that text.
        point.format(text, true);
        QCOMPARE(text, QString("at 3 4.5"));
        point.format(text, false);
        QCOMPARE(text, QString("3 4.5"));
        Qzan2DPoint read;
        QCOMPARE(read.parse(text), 0);
        QVERIFY(read.equals(point));
    }

    void pointListParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<double>>("coordinates");
        const int error = QzanResult::InvalidPoint;
        QTest::newRow("pairs with commas") << "10,20 30,40" << 0 << QList<double>{10, 20, 30, 40};
        QTest::newRow("all spaces") << " 10 20\n30 40 " << 0 << QList<double>{10, 20, 30, 40};
        QTest::newRow("all commas") << "10,20,30,40" << 0 << QList<double>{10, 20, 30, 40};
        // The minus ends the 1 and starts the y, so this reads as the points 1,-2 and 30,-0.5.
        QTest::newRow("signs and exponents") << "1-2 3e1,-.5" << 0 << QList<double>{1, -2, 30, -0.5};
        QTest::newRow("empty") << "" << 0 << QList<double>{};
        // Unlike the view box, a failed list keeps the points completed before the error; 5,6
        // after it is never reached.
        QTest::newRow("bad point keeps the ones before") << "1,2 3,x 5,6" << error << QList<double>{1, 2};
        QTest::newRow("odd count") << "1,2 3,4 5" << error << QList<double>{1, 2, 3, 4};
    }
    void pointListParse()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QList<double>, coordinates);
        Qzan2DPointArray points;
        // This point has to be gone in each row, the failing ones included: parsing discards the
        // old list even when the new text is bad.
        points.append(Qzan2DPoint(99, 99));
        QCOMPARE(points.parse(text), result);
        QList<double> read;
        for (const Qzan2DPoint &point : points.points())
            read << point.x() << point.y();
        QCOMPARE(read, coordinates);
    }

    void pointListReadsBackWhatItWrites()
    {
        Qzan2DPointArray points;
        points.append(Qzan2DPoint(1, 2));
        points.append(Qzan2DPoint(-3.25, 1e-6));
        points.append(Qzan2DPoint(1234567.5, 0));
        QString text;
        QCOMPARE(points.format(text), 0);
        // Within a list a comma joins x and y and a space parts the points, whereas a single point
        // is written with a space.
        QCOMPARE(text.section(' ', 0, 0), QString("1,2"));
        Qzan2DPointArray read;
        QCOMPARE(read.parse(text), 0);
        QVERIFY(read.equals(points));
        QCOMPARE(read.points().at(1).y(), 1e-6);
        QCOMPARE(read.points().at(2).x(), 1234567.5);
    }

    void pointListCloneAppends()
    {
        Qzan2DPointArray source;
        source.parse("1,2 3,4");
        Qzan2DPointArray target;
        target.parse("9,9");
        // Cloning a bare list appends, 1 + 2 = 3 points, whereas cloning a whole polyline replaces
        // the points of its target.
        QCOMPARE(source.clone(&target), &target);
        QCOMPARE(target.points().size(), std::size_t(3));
        // A list cloned into itself doubles once, from 2 points to 4, and must not keep reading
        // what it has just added.
        source.clone(&source);
        QCOMPARE(source.points().size(), std::size_t(4));
        QVERIFY(!source.equals(target));
    }
};

ORVEX_TEST(TestQzanGeometryTypes)
#include "tst_QzanGeometryTypes.moc"
