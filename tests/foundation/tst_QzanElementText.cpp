/*
 * Checks how element values become text and are read back, for numbers, flags, colours and
 * textures. The first slots call the conversions for a single type, mostly with rows from a data
 * function. The later ones wrap pointers to variables in QzanElementMember and go through format,
 * parse, equal and assign, which act by the kind of member. One rule runs through them: text that
 * cannot be read leaves the target's value as it was.
 */
#include "common/TestMain.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanTexture.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>

class TestQzanElementText : public QObject
{
    Q_OBJECT
private slots:
    // Each row is used in both directions: the value must give the text, and the text must read
    // back as the value.
    void doubleText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("integral gets a point") << 25.0 << "25.";
        QTest::newRow("zero") << 0.0 << "0.";
        QTest::newRow("negative integral") << -3.0 << "-3.";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("millimetres") << 25.4 << "25.4";
        QTest::newRow("seven digits kept") << 1234567.0 << "1234567.";
        QTest::newRow("eight digits kept") << 12345.678 << "12345.678";
        QTest::newRow("small exponent") << 1e-05 << "1e-05";
        // A text with an exponent gets no closing point. 1000000 is written "1e+06", while 1234567
        // stays in digits and ends in a point.
        QTest::newRow("large exponent") << 1e+06 << "1e+06";
        // The sum is not the double nearest to 0.3, so a shorter text would read back as another
        // value.
        QTest::newRow("inexact sum") << 0.1 + 0.2 << "0.30000000000000004";
    }
    void doubleText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QzanElementText::fromDouble(value), text);
        // No row has the value -999, so a reading that left the variable untouched would fail.
        double read = -999;
        QzanElementText::toDouble(text, read);
        QCOMPARE(read, value);
    }

    void doublesReadBackExactly()
    {
        // The fixed seed makes a failure repeatable with the same standard library.
        std::mt19937_64 generator(20240611);
        std::uniform_real_distribution<double> mantissa(-10, 10);
        std::uniform_int_distribution<int> exponent(-300, 300);
        for (int i = 0; i < 2000; ++i) {
            // Scaling by powers of two spreads the values of both signs over many magnitudes, up
            // to about 10 times 2^300, far from overflow.
            const double value = std::ldexp(mantissa(generator), exponent(generator));
            double read = 0;
            QzanElementText::toDouble(QzanElementText::fromDouble(value), read);
            // Compared with == because QCOMPARE lets doubles differ slightly, which would hide a
            // lost last digit.
            QVERIFY2(read == value, qPrintable(QzanElementText::fromDouble(value)));
        }
    }

    void doubleReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");

        // The point after the exponent is ignored, so such a text still gives 0.00001.
        QTest::newRow("exponent with a point from an old file") << "1e-05." << 1e-05;
        QTest::newRow("upper-case exponent") << "2.5E+03" << 2500.0;
        QTest::newRow("blanks around") << " 12.5 " << 12.5;
        QTest::newRow("not a number keeps the value") << "abc" << 7.0;
        QTest::newRow("empty keeps the value") << "" << 7.0;
        QTest::newRow("comma decimal keeps the value") << "2,5" << 7.0;
        QTest::newRow("nan keeps the value") << "nan" << 7.0;
        QTest::newRow("infinity keeps the value") << "inf" << 7.0;
        // 1e400 is beyond the largest double, about 1.8e308, and must not come back as infinity.
        QTest::newRow("overflow keeps the value") << "1e400" << 7.0;
    }
    void doubleReading()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // The rows that expect 7.0 are those whose text is rejected, as this starting value then
        // stays.
        double value = 7.0;
        QzanElementText::toDouble(text, value);
        QCOMPARE(value, expected);
    }

    void integerAndFlagReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("flag");

        QTest::newRow("one") << "1" << 1 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("two") << "2" << 2 << true;
        QTest::newRow("negative") << "-4" << -4 << true;
        // 99 is the value the integer starts with, so it marks a rejected text. The flag has no
        // old value to keep and is false for the same texts.
        QTest::newRow("true is no number") << "true" << 99 << false;
        QTest::newRow("fraction is no integer") << "1.5" << 99 << false;
        QTest::newRow("hexadecimal is no decimal") << "0x10" << 99 << false;
        // This is 2^32, whose low 32 bits are zero: a reading that cut it down would give 0
        // instead of keeping 99.
        QTest::newRow("beyond 32 bits") << "4294967296" << 99 << false;
    }
    void integerAndFlagReading()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(bool, flag);
        int32_t value = 99;
        QzanElementText::toInt(text, value);
        QCOMPARE(value, integer);
        QCOMPARE(QzanElementText::toBool(text), flag);
    }

    void membersGiveTheirTexts()
    {
        double number = 25;
        int32_t integer = -7;
        bool flag = true;
        QString emptyText;
        QString name = QStringLiteral("Tube");
        QzanColor unset;
        QzanColor named(QStringLiteral("blue"));
        QzanColor mixed;
        mixed.setRgb(10, 20, 30);
        QzanTexture texture;
        int list = 0;
        void *rocket = nullptr;

        // A member without text returns false and leaves "before" in place. A reference differs:
        // it returns true and gives an empty text.
        const struct
        {
            QzanElementMember member;
            bool gives;
            QString text;
        } cases[] = {
            {&number, true, "25."},
            {&integer, true, "-7"},
            {&flag, true, "1"},
            {&emptyText, false, "before"},
            {&name, true, "Tube"},
            {&unset, false, "before"},
            {&named, true, "blue"},
            {&mixed, true, "rgb(10,20,30)"},
            {&texture, true, "file=()|position=(0,0,0)|origin=(0.5,0.5,0.5)|scale=(1,1,1)|repeat=(1)|"
                             "interpolate=(0)|flipr=(0)|flips=(0)|flipt=(0)|preventseam=(1)|rotate=(0)"},
            {QzanChildListMember{&list}, false, "before"},
            {QzanReferenceMember{&rocket}, true, ""},
            {std::monostate(), false, "before"},
        };
        for (const auto &row : cases) {
            QString text = QStringLiteral("before");
            QCOMPARE(QzanElementText::format(row.member, text), row.gives);
            QCOMPARE(text, row.text);
        }
    }

    void membersTakeTheirTexts()
    {
        QzanColor color(QStringLiteral("blue"));
        // An unreadable colour is still answered with Ok, so the result code does not tell whether
        // the colour changed.
        QCOMPARE(QzanElementText::parse(&color, "no colour"), QzanResult::Ok);
        QCOMPARE(color.name(), QString("blue"));
        QCOMPARE(QzanElementText::parse(&color, "#ff0000"), QzanResult::Ok);
        int red = 0, green = 0, blue = 0;
        color.getRgb(red, green, blue);
        QCOMPARE(QList<int>({red, green, blue}), QList<int>({255, 0, 0}));

        QzanTexture texture;
        QCOMPARE(QzanElementText::parse(&texture, "rotate=(90)"), QzanResult::Ok);
        QCOMPARE(texture.rotate, 90.0);

        // Any non-null address will do here. Parsing a reference accepts the text but leaves the
        // pointer alone.
        void *rocket = &texture;
        QCOMPARE(QzanElementText::parse(QzanReferenceMember{&rocket}, "anything"), QzanResult::Ok);
        QCOMPARE(rocket, static_cast<void *>(&texture));
    }

    void copyAndCompareMembers()
    {
        double a = 1.0, b = 1.0 + 5e-7, c = 1.0 + 2e-6;
        QVERIFY(QzanElementText::equal(&a, &b));
        QVERIFY(!QzanElementText::equal(&a, &c));
        int32_t i = 3;
        // Members of different types are never converted for a comparison: they are unequal, and
        // assign between them below changes nothing.
        QVERIFY(!QzanElementText::equal(&a, &i));

        QString from = QStringLiteral("x"), to;
        QzanElementText::assign(&to, &from);
        QCOMPARE(to, QString("x"));
        QzanElementText::assign(&i, &from);
        QCOMPARE(i, 3);
    }
};

ORVEX_TEST(TestQzanElementText)
#include "tst_QzanElementText.moc"
