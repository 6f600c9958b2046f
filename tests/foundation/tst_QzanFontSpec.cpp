/*
 * Checks a font specification's text form of seven comma-separated fields (family, size, size
 * adjustment, stretch, style, variant, weight) and its conversion to and from QFont. Text goes in
 * through parse and comes back through toString; toQFont and fromQFont carry members to and from a
 * font, with a painter supplying resolution, height and line height where a size depends on them.
 * Much of the checking concerns what must stay as it was: the members after a failed parse, and
 * the font's size or weight where the specification holds nothing usable for it.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanFontSpec.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// 96 dots per inch is 3779.53 dots per metre; QImage reports it rounded to 96.
constexpr int kDotsPerMetre96 = 3780;

// A failed parse only warns and the specification is returned as parse left it, so the caller's
// own comparisons have to catch the error. QCOMPARE cannot stand here: on failure it returns
// without a value, which this return type does not allow.
QzanFontSpec fontSpecFrom(const QString &text)
{
    QzanFontSpec fontSpec;
    const int32_t code = fontSpec.parse(text);
    if (code != 0)
        qWarning("parse of %s gave %d", qPrintable(text), code);
    return fontSpec;
}

} // namespace

// QTest runs a slot once for each row added by the slot of the same name ending in _data, and
// QFETCH reads the columns by name and type, so a column renamed or retyped has to change in both.
class TestQzanFontSpec : public QObject
{
    Q_OBJECT
private slots:
    void defaultText()
    {
        const QzanFontSpec fontSpec;
        QCOMPARE(fontSpec.toString(), QString("-,-,-,-,-,-,-"));
        QzanFontSpec read;
        // Set first to show that "-" in the first field clears the family. In the other fields "-"
        // keeps the member.
        read.setFamily("Sans");
        QCOMPARE(read.parse(fontSpec.toString()), 0);
        QVERIFY(read == fontSpec);
    }

    void fromBoldItalicFont()
    {
        QFont font("Orbital Sans", 12, QFont::Bold, true);
        QzanFontSpec fontSpec;
        fontSpec.fromQFont(font);
        // fromQFont leaves the size adjustment, stretch and variant unset, hence their "-".
        QCOMPARE(fontSpec.toString(), QString("Orbital Sans,12pt,-,-,italic,-,bold"));
        QzanFontSpec read;
        QCOMPARE(read.parse(fontSpec.toString()), 0);
        QVERIFY(read == fontSpec);
    }

    void textRoundTrip_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "DejaVu Serif" << "DejaVu Serif,10mm,-,condensed,-,small-caps,900";
        // "-" stands for the empty family, so a family that really is "-" needs the backslash
        // given in the "dash" row.
        QTest::newRow("empty") << "" << "-,10mm,-,condensed,-,small-caps,900";
        QTest::newRow("comma") << "Sans, Bold" << "Sans\\, Bold,10mm,-,condensed,-,small-caps,900";
        QTest::newRow("dash") << "-" << "\\-,10mm,-,condensed,-,small-caps,900";
        // Without the C++ escapes the family is A\B, and its text is A\\B\, so backslash and comma
        // each gain a backslash; the comma after that ends the field.
        QTest::newRow("backslash") << "A\\B," << "A\\\\B\\,,10mm,-,condensed,-,small-caps,900";
    }
    void textRoundTrip()
    {
        QFETCH(QString, family);
        QFETCH(QString, written);
        QzanFontSpec fontSpec;
        fontSpec.setFamily(family);
        fontSpec.size().setValueWithUnit(10, QzanCoordinate::UnitMm);
        QCOMPARE(fontSpec.stretch().parse("condensed"), 0);
        QCOMPARE(fontSpec.variant().parse("small-caps"), 0);
        QCOMPARE(fontSpec.weight().parse("900"), 0);
        QCOMPARE(fontSpec.toString(), written);

        QzanFontSpec read;
        // A family left over from before would show in the "empty" row, where the text's "-" has
        // to replace "Other" with nothing.
        read.setFamily("Other");
        QCOMPARE(read.parse(written), 0);
        QCOMPARE(read.family(), family);
        QVERIFY(read == fontSpec);
    }

    void parseFields()
    {
        // Nine fields: the two past the weight are ignored without an error.
        const QzanFontSpec fontSpec = fontSpecFrom("Arial,1.5pc,0.5,ultra-expanded,oblique,normal,lighter,ignored,too");
        QCOMPARE(fontSpec.family(), QString("Arial"));
        QCOMPARE(fontSpec.size().toString(), QString("1.5pc"));
        QCOMPARE(fontSpec.sizeAdjust().toString(), QString("0.5"));
        QCOMPARE(fontSpec.stretch().enumValue(), 10);
        QCOMPARE(fontSpec.style().enumValue(), 2);
        QCOMPARE(fontSpec.variant().enumValue(), 0);
        // Value 0 alone would not prove that "normal" was read, so hasValue is asked as well.
        QVERIFY(fontSpec.variant().hasValue());
        QCOMPARE(fontSpec.weight().enumValue(), 3);

        // Fields that are missing, "-" or empty keep their members.
        QzanFontSpec partial = fontSpec;
        QCOMPARE(partial.parse("Courier,-,,semi-condensed"), 0);
        QCOMPARE(partial.family(), QString("Courier"));
        QCOMPARE(partial.size().toString(), QString("1.5pc"));
        QCOMPARE(partial.stretch().enumValue(), 6);
        QCOMPARE(partial.weight().enumValue(), 3);

        // A text from before empty families were written as "-".
        const QzanFontSpec old = fontSpecFrom(",12pt,-,-,italic,-,bold");
        QCOMPARE(old.family(), QString());
        QCOMPARE(old.size().toString(), QString("12pt"));
        QCOMPARE(old.style().enumValue(), 1);
        QCOMPARE(old.weight().enumValue(), 1);

        QzanFontSpec empty = fontSpec;
        // An empty text keeps even the family, unlike a "-" in the first field.
        QCOMPARE(empty.parse(""), 0);
        QVERIFY(empty == fontSpec);
    }

    void parseFailureChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        // Each row starts with a valid family and fails in a later field, so a parse that stored
        // fields as it read them would already have replaced "Times" by "Arial".
        QTest::newRow("bad size") << "Arial,12qq" << 1020;
        QTest::newRow("bad size adjustment") << "Arial,12pt,wide" << 1020;
        QTest::newRow("bad stretch") << "Arial,12pt,-,squashed" << 1032;
        QTest::newRow("bad style") << "Arial,-,-,-,slanted" << 1032;
        // Keywords are case-sensitive: "bold" is one, "Bold" is not. This row fails in the last
        // field, after six acceptable ones.
        QTest::newRow("bad weight") << "Arial,-,-,-,-,-,Bold" << 1032;
    }
    void parseFailureChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QzanFontSpec fontSpec = fontSpecFrom("Times,9pt,-,-,italic,-,bold");
        const QzanFontSpec before = fontSpec;
        QCOMPARE(fontSpec.parse(text), code);
        QVERIFY(fontSpec == before);
    }

    void toQFontSizesOnADevice_data()
    {
        QTest::addColumn<QString>("size");
        // QFont holds its size either in pixels or in points and reports -1 for the other, so each
        // row expects -1 in one of the two columns.
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<double>("pointSize");
        // Pixel sizes at 96 dpi on a 300 x 200 image, truncated: 10 mm = 37.795 px.
        QTest::newRow("mm") << "10mm" << int(10 / 25.4 * 96) << -1.0;
        QTest::newRow("cm") << "1cm" << int(1 / 2.54 * 96) << -1.0;
        QTest::newRow("in") << "0.5in" << 48 << -1.0;
        // Taken of the image's height: 10 % of 200 is 20, where the width would give 30.
        QTest::newRow("percent of height") << "10%" << 20 << -1.0;
        QTest::newRow("px") << "20.9px" << 20 << -1.0;
        QTest::newRow("plain number") << "7" << 7 << -1.0;
        QTest::newRow("pt") << "12pt" << -1 << 12.0;
        // A pica is 12 points, so 1.5pc is 18 points; point sizes go to the font as points and
        // need no resolution.
        QTest::newRow("pc") << "1.5pc" << -1 << 18.0;
    }
    void toQFontSizesOnADevice()
    {
        QFETCH(QString, size);
        QFETCH(int, pixelSize);
        QFETCH(double, pointSize);
        QImage image(300, 200, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMetre96);
        image.setDotsPerMeterY(kDotsPerMetre96);
        QPainter painter(&image);
        // The millimetre, centimetre and inch rows are worked out for 96 dpi, so a device
        // reporting another resolution fails here and not in a puzzling size.
        QCOMPARE(painter.device()->logicalDpiY(), 96);

        QzanFontSpec fontSpec;
        QCOMPARE(fontSpec.size().parse(size), 0);
        QFont font;
        font.setPointSize(30);
        fontSpec.toQFont(font, &painter);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.pointSizeF(), pointSize);
    }

    void toQFontEmIsTheLineHeight()
    {
        QImage image(100, 100, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMetre96);
        image.setDotsPerMeterY(kDotsPerMetre96);
        QPainter painter(&image);
        QFont base;
        base.setPixelSize(20);
        painter.setFont(base);
        // One em is the line height of the painter's font on this image, not its 20 pixel size and
        // not taken from the font being filled in.
        const int lineHeight = QFontMetrics(painter.font(), &image).height();
        QzanFontSpec fontSpec;
        QCOMPARE(fontSpec.size().parse("1.5em"), 0);
        QFont font;
        fontSpec.toQFont(font, &painter);
        QCOMPARE(font.pixelSize(), int(1.5 * lineHeight));
    }

    void toQFontWithoutDevice_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<double>("pointSize");
        // With no painter there is no resolution or height to convert by, so the bare number
        // counts as pixels.
        QTest::newRow("mm taken as pixels") << "10mm" << 10 << -1.0;
        QTest::newRow("percent taken as pixels") << "50%" << 50 << -1.0;
        QTest::newRow("pc") << "1.5pc" << -1 << 18.0;
        QTest::newRow("zero keeps the size") << "0px" << -1 << 30.0;
        // Truncation makes 0.4 a 0, which is no usable pixel size, so the font keeps its 30
        // points.
        QTest::newRow("below a pixel keeps the size") << "0.4px" << -1 << 30.0;
        QTest::newRow("negative points keep the size") << "-3pt" << -1 << 30.0;
        // 1e30 does not fit an int, and converting it would be undefined in C++, so the range has
        // to be checked before the conversion.
        QTest::newRow("huge keeps the size") << "1e30px" << -1 << 30.0;
    }
    void toQFontWithoutDevice()
    {
        QFETCH(QString, size);
        QFETCH(int, pixelSize);
        QFETCH(double, pointSize);
        QzanFontSpec fontSpec;
        QCOMPARE(fontSpec.size().parse(size), 0);
        QFont font;
        font.setPointSize(30);
        fontSpec.toQFont(font);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.pointSizeF(), pointSize);

        QFont untouched;
        untouched.setPointSize(30);
        // A specification with no size set leaves the font's size alone.
        QzanFontSpec().toQFont(untouched);
        QCOMPARE(untouched.pointSizeF(), 30.0);
    }

    void toQFontFamilyAndStyle()
    {
        QFont font("Keep", 10);
        font.setItalic(true);
        QzanFontSpec fontSpec;
        // The unset family keeps "Keep", but the unset style does not keep the italic: the font
        // comes out as StyleNormal.
        fontSpec.toQFont(font);
        QCOMPARE(font.family(), QString("Keep"));
        QCOMPARE(font.style(), QFont::StyleNormal);

        fontSpec.setFamily("Serif Two");
        QCOMPARE(fontSpec.style().parse("italic"), 0);
        fontSpec.toQFont(font);
        QCOMPARE(font.family(), QString("Serif Two"));
        QCOMPARE(font.style(), QFont::StyleItalic);

        // Oblique leaves the font's style as it is.
        QCOMPARE(fontSpec.style().parse("oblique"), 0);
        fontSpec.toQFont(font);
        QCOMPARE(font.style(), QFont::StyleItalic);
        QCOMPARE(fontSpec.style().parse("normal"), 0);
        fontSpec.toQFont(font);
        QCOMPARE(font.style(), QFont::StyleNormal);
    }

    void toQFontWeight_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("result");
        // 57 is none of the five weights the keywords lead to (25, 50, 63, 75, 87), so a weight
        // left untouched cannot pass for a converted one.
        const int any = 57;
        QTest::newRow("normal") << "normal" << any << 50;
        QTest::newRow("300") << "300" << any << 50;
        QTest::newRow("400") << "400" << any << 50;
        QTest::newRow("bold") << "bold" << any << 75;
        QTest::newRow("700") << "700" << any << 75;
        QTest::newRow("800") << "800" << any << 75;
        QTest::newRow("100") << "100" << any << 25;
        QTest::newRow("200") << "200" << any << 25;
        QTest::newRow("500") << "500" << any << 63;
        QTest::newRow("600") << "600" << any << 63;
        QTest::newRow("900") << "900" << any << 87;
        // "bolder" and "lighter" move the font's own weight one step along 25, 50, 63, 75, 87 and
        // stop at the ends. From 50, "bolder" gives 63 and "lighter" gives 25.
        QTest::newRow("bolder from 25") << "bolder" << 25 << 50;
        QTest::newRow("bolder from 50") << "bolder" << 50 << 63;
        QTest::newRow("bolder from 63") << "bolder" << 63 << 75;
        QTest::newRow("bolder from 75") << "bolder" << 75 << 87;
        QTest::newRow("bolder from 87") << "bolder" << 87 << 87;
        // A start that is not on those steps has no neighbour to move to and is kept.
        QTest::newRow("bolder from 57") << "bolder" << 57 << 57;
        QTest::newRow("lighter from 50") << "lighter" << 50 << 25;
        QTest::newRow("lighter from 63") << "lighter" << 63 << 50;
        QTest::newRow("lighter from 75") << "lighter" << 75 << 63;
        QTest::newRow("lighter from 87") << "lighter" << 87 << 75;
        QTest::newRow("lighter from 25") << "lighter" << 25 << 25;
        QTest::newRow("inherit keeps") << "inherit" << 63 << 63;
        QTest::newRow("no value keeps") << "" << 63 << 63;
    }
    void toQFontWeight()
    {
        QFETCH(QString, weight);
        QFETCH(int, start);
        QFETCH(int, result);
        QzanFontSpec fontSpec;
        // The empty text stands for a weight that was never set, so it is not parsed.
        if (!weight.isEmpty())
            QCOMPARE(fontSpec.weight().parse(weight), 0);
        QFont font;
        font.setWeight(start);
        fontSpec.toQFont(font);
        QCOMPARE(font.weight(), result);
    }

    void fromQFontWeight_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("keyword");
        // Several keywords share one font weight, so the way back is not exact: "100" and "200"
        // both become 25, and 25 is read back as "100".
        QTest::newRow("25") << 25 << "100";
        QTest::newRow("50") << 50 << "normal";
        QTest::newRow("63") << 63 << "500";
        QTest::newRow("75") << 75 << "bold";
        QTest::newRow("87") << 87 << "900";
        QTest::newRow("57 keeps") << 57 << "lighter";
        QTest::newRow("81 keeps") << 81 << "lighter";
    }
    void fromQFontWeight()
    {
        QFETCH(int, platform);
        QFETCH(QString, keyword);
        QzanFontSpec fontSpec;
        // No font weight is written as "lighter", so finding it afterwards shows that fromQFont
        // left the weight alone.
        QCOMPARE(fontSpec.weight().parse("lighter"), 0);
        QFont font;
        font.setWeight(platform);
        fontSpec.fromQFont(font);
        QString written;
        QCOMPARE(fontSpec.weight().format(written), 0);
        QCOMPARE(written, keyword);
    }

    void fromQFontSizedInPixels()
    {
        QFont font("Pix");
        font.setPixelSize(14);
        QzanFontSpec fontSpec;
        fontSpec.fromQFont(font);
        QCOMPARE(fontSpec.size().toString(), QString("14px"));
        QCOMPARE(fontSpec.style().enumValue(), 0);
        // An upright font stores "normal" as a set value, not as an absent one.
        QVERIFY(fontSpec.style().hasValue());

        QFont back;
        fontSpec.toQFont(back);
        QCOMPARE(back.pixelSize(), 14);
    }

    void fontRoundTrip()
    {
        // DemiBold is 63, which becomes "500" and then 63 again; a weight off the five steps would
        // not survive the trip.
        QFont font("Round Trip", 11, QFont::DemiBold, false);
        QzanFontSpec fontSpec;
        fontSpec.fromQFont(font);
        QFont back;
        fontSpec.toQFont(back);
        QCOMPARE(back.family(), font.family());
        QCOMPARE(back.pointSizeF(), font.pointSizeF());
        QCOMPARE(back.weight(), font.weight());
        QCOMPARE(back.italic(), font.italic());
    }

    void equality()
    {
        const QzanFontSpec a = fontSpecFrom("A,12pt,-,-,italic,-,bold");
        // Sizes compare with a tolerance: a difference of 0.00005 still counts as equal.
        QVERIFY(a == fontSpecFrom("A,12.00005pt,-,-,italic,-,bold"));
        QVERIFY(a != fontSpecFrom("B,12pt,-,-,italic,-,bold"));
        QVERIFY(a != fontSpecFrom("A,12pt,-,-,italic,-,900"));
        // The number is the same and only the unit differs, which is enough to make them unequal.
        QVERIFY(a != fontSpecFrom("A,12mm,-,-,italic,-,bold"));
        QVERIFY(a != fontSpecFrom("A,12pt,1,-,italic,-,bold"));
        QzanFontSpec copy(a);
        QVERIFY(copy == a);
        copy = fontSpecFrom("C");
        QVERIFY(copy != a);
    }
};

ORVEX_TEST(TestQzanFontSpec)
#include "tst_QzanFontSpec.moc"
