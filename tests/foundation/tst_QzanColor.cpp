/*
 * Checks a colour that holds red, green and blue or one of the paints none, currentColor and
 * url(...). Text is parsed into it, written back in numbered styles, compared within a tolerance
 * and turned into HSV and back. The expected values come from outside the class: the SVG keyword
 * list, Qt's own colours and separate HSV formulas. Components read from text may lie beyond 0 to
 * 1 and are kept so, while the setters and the rgb() and hex texts clamp them.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanErrors.h"

#include <QColor>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// The colour keywords of the SVG 1.1 recommendation, in the order of its list.
const char *const kSvgColorKeywords[] = {
    "aliceblue", "antiquewhite", "aqua", "aquamarine", "azure", "beige", "bisque", "black",
    "blanchedalmond", "blue", "blueviolet", "brown", "burlywood", "cadetblue", "chartreuse",
    "chocolate", "coral", "cornflowerblue", "cornsilk", "crimson", "cyan", "darkblue", "darkcyan",
    "darkgoldenrod", "darkgray", "darkgreen", "darkgrey", "darkkhaki", "darkmagenta",
    "darkolivegreen", "darkorange", "darkorchid", "darkred", "darksalmon", "darkseagreen",
    "darkslateblue", "darkslategray", "darkslategrey", "darkturquoise", "darkviolet", "deeppink",
    "deepskyblue", "dimgray", "dimgrey", "dodgerblue", "firebrick", "floralwhite", "forestgreen",
    "fuchsia", "gainsboro", "ghostwhite", "gold", "goldenrod", "gray", "grey", "green",
    "greenyellow", "honeydew", "hotpink", "indianred", "indigo", "ivory", "khaki", "lavender",
    "lavenderblush", "lawngreen", "lemonchiffon", "lightblue", "lightcoral", "lightcyan",
    "lightgoldenrodyellow", "lightgray", "lightgreen", "lightgrey", "lightpink", "lightsalmon",
    "lightseagreen", "lightskyblue", "lightslategray", "lightslategrey", "lightsteelblue",
    "lightyellow", "lime", "limegreen", "linen", "magenta", "maroon", "mediumaquamarine",
    "mediumblue", "mediumorchid", "mediumpurple", "mediumseagreen", "mediumslateblue",
    "mediumspringgreen", "mediumturquoise", "mediumvioletred", "midnightblue", "mintcream",
    "mistyrose", "moccasin", "navajowhite", "navy", "oldlace", "olive", "olivedrab", "orange",
    "orangered", "orchid", "palegoldenrod", "palegreen", "paleturquoise", "palevioletred",
    "papayawhip", "peachpuff", "peru", "pink", "plum", "powderblue", "purple", "red", "rosybrown",
    "royalblue", "saddlebrown", "salmon", "sandybrown", "seagreen", "seashell", "sienna", "silver",
    "skyblue", "slateblue", "slategray", "slategrey", "snow", "springgreen", "steelblue", "tan",
    "teal", "thistle", "tomato", "turquoise", "violet", "wheat", "white", "whitesmoke", "yellow",
    "yellowgreen",
};

// Reads the components as fractions of 1 without clamping, which is why a row may expect 300 /
// 255.0.
void expectComponents(const QzanColor &color, double red, double green, double blue)
{
    double r, g, b;
    color.getRgbF(r, g, b);
    QVERIFY_ABSOLUTE(r, red, 1e-9, "red");
    QVERIFY_ABSOLUTE(g, green, 1e-9, "green");
    QVERIFY_ABSOLUTE(b, blue, 1e-9, "blue");
}

// Hexcone RGB -> HSV in the formulation of Python's colorsys, hue in degrees.
void referenceHsv(double r, double g, double b, double &h, double &s, double &v)
{
    const double maxc = std::max({r, g, b});
    const double minc = std::min({r, g, b});
    v = maxc;
    // Grey, black and white have no hue. Leaving here also keeps the divisions below from meeting
    // a zero difference, or a zero maximum for black.
    if (minc == maxc) {
        h = 0;
        s = 0;
        return;
    }
    s = (maxc - minc) / maxc;
    const double rc = (maxc - r) / (maxc - minc);
    const double gc = (maxc - g) / (maxc - minc);
    const double bc = (maxc - b) / (maxc - minc);
    // The largest component picks the third of the colour circle, with centres at 0, 2 and 4
    // sixths. For cornflowerblue blue is largest, so h = 4 + 88 / 137 - 1 = 3.642, or 218.5
    // degrees.
    if (r == maxc)
        h = bc - gc;
    else if (g == maxc)
        h = 2.0 + rc - bc;
    else
        h = 4.0 + gc - rc;
    // Adding 1 before the remainder keeps the hue from going negative. For (1, 0, 0.5) h is -0.5,
    // which becomes 0.9167 of a turn, or 330 degrees.
    h = std::fmod(h / 6.0 + 1.0, 1.0) * 360.0;
}

// HSV -> RGB by the closed form f(n) = v - v s max(0, min(k, 4 - k, 1)), k = (n + h / 60) mod 6.
double referenceChannel(int n, double h, double s, double v)
{
    // Folds the sum into 0 to 6, so hues beyond one turn work: h = 405 with n = 5 gives 11.75 and
    // then 5.75, the same as h = 45. The second remainder covers a negative first one.
    const double k = std::fmod(std::fmod(n + h / 60.0, 6.0) + 6.0, 6.0);
    // n is 5 for red, 3 for green and 1 for blue. At h = 60 with s = v = 1 the three k are 0, 4
    // and 2, giving 1, 1 and 0, which is yellow.
    return v - v * s * std::max(0.0, std::min({k, 4.0 - k, 1.0}));
}

} // namespace

class TestQzanColor : public QObject
{
    Q_OBJECT
private slots:
    void namedColorTable()
    {
        QStringList expected;
        for (const char *name : kSvgColorKeywords)
            expected << name;
        // Guards the list above against a lost or doubled entry before the table is held against
        // it.
        QCOMPARE(expected.size(), 147);
        // The two names outside SVG sit right after lightblue. The second insertion looks up the
        // first, so their order matters.
        expected.insert(expected.indexOf("lightblue") + 1, "zellightblue");
        expected.insert(expected.indexOf("zellightblue") + 1, "lightbrown");

        QStringList names;
        // The table ends with an entry whose name is null; there is no separate count.
        for (const QzanNamedColor *entry = QzanColor::namedColors(); entry->name; ++entry)
            names << entry->name;
        QCOMPARE(names.size(), 149);
        // Compares the order as well as the content.
        QCOMPARE(names, expected);
    }

    void namedColorsMatchTheKeywordValues()
    {
        // Qt's SVG colour keywords are an outside copy of the same published values.
        for (const QzanNamedColor *entry = QzanColor::namedColors(); entry->name; ++entry) {
            const QString name = entry->name;
            // These two are not SVG keywords, so Qt has no value to compare with.
            if (name == "zellightblue" || name == "lightbrown")
                continue;
            const QColor reference(name);
            QVERIFY2(reference.isValid(), entry->name);
            QzanColor color;
            QCOMPARE(color.parse(name), 0);
            int r, g, b;
            color.getRgb(r, g, b);
            QVERIFY2(r == reference.red() && g == reference.green() && b == reference.blue(), entry->name);
        }
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::addColumn<QString>("name");
        // Each digit of the short form is doubled, so 8 stands for 88 hexadecimal, which is 136.
        const double x88 = 136 / 255.0;
        QTest::newRow("short hex") << "#f80" << 0 << 1.0 << x88 << 0.0 << "";
        QTest::newRow("long hex") << "#FF8800" << 0 << 1.0 << x88 << 0.0 << "";
        QTest::newRow("rgb percent") << "rgb(100%,50%,0%)" << 0 << 1.0 << 0.5 << 0.0 << "";
        QTest::newRow("rgb integers") << "rgb(255, 128, 0)" << 0 << 1.0 << 128 / 255.0 << 0.0 << "";
        // Parsing does not clamp; the excess only disappears in the outputs that clamp.
        QTest::newRow("rgb above range kept") << "rgb(300,0,0)" << 0 << 300 / 255.0 << 0.0 << 0.0 << "";
        QTest::newRow("bars") << "0.5|0.25|1" << 0 << 0.5 << 0.25 << 1.0 << "";
        QTest::newRow("bars exponent") << "5e-1|0|1" << 0 << 0.5 << 0.0 << 1.0 << "";
        QTest::newRow("commas 255") << "255,0,0" << 0 << 1.0 << 0.0 << 0.0 << "";
        // With commas the scale depends on the values. Here no part is above 1, so the parts are
        // fractions and the colour is white; in the next row the 2 makes it a list out of 255.
        QTest::newRow("one is a fraction") << "1,1,1" << 0 << 1.0 << 1.0 << 1.0 << "";
        QTest::newRow("two is out of 255") << "2,0,0" << 0 << 2 / 255.0 << 0.0 << 0.0 << "";
        QTest::newRow("name") << "red" << 0 << 1.0 << 0.0 << 0.0 << "red";
        QTest::newRow("cornflowerblue") << "cornflowerblue" << 0 << 100 / 255.0 << 149 / 255.0 << 237 / 255.0
                                        << "cornflowerblue";
        QTest::newRow("zellightblue") << "zellightblue" << 0 << 202 / 255.0 << 240 / 255.0 << 1.0
                                      << "zellightblue";
        QTest::newRow("lightbrown") << "lightbrown" << 0 << 201 / 255.0 << 153 / 255.0 << 87 / 255.0
                                    << "lightbrown";

        QTest::newRow("hex of four digits") << "#f800" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("hash alone") << "#" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("hex not hexadecimal") << "#ggg" << 1022 << 0.0 << 0.0 << 0.0 << "";
        // It has the length of a six-digit colour, and a number conversion of each pair would
        // accept +f, so the characters themselves have to be checked.
        QTest::newRow("hex with sign") << "#+f+f+f" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("hash inside") << "red#" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("rgb two numbers") << "rgb(255,128)" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("rgb word") << "rgb(255,x,0)" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("rgb unclosed") << "rgb(255,128,0" << 1022 << 0.0 << 0.0 << 0.0 << "";
        // Once the empty part is dropped only two numbers are left, and three are needed.
        QTest::newRow("empty part dropped") << "0.5,,1" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("four parts") << "0|0|0|0" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("parts not numbers") << "a,b,c" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("capital name") << "Red" << 1022 << 0.0 << 0.0 << 0.0 << "";
        // Blanks around a name are not trimmed.
        QTest::newRow("name with space") << " red" << 1022 << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("empty") << "" << 1022 << 0.0 << 0.0 << 0.0 << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        QFETCH(QString, name);

        if (code == 0) {
            QzanColor color;
            QCOMPARE(color.parse(text), 0);
            QVERIFY(color.hasValue());
            expectComponents(color, red, green, blue);
            QCOMPARE(color.name(), name);
            // A plain colour must not also count as one of the paints.
            QVERIFY(!color.isNone() && !color.isCurrentColor() && !color.isUrl());
            return;
        }
        // A failed parse changes nothing, whatever the colour held.
        for (const char *before : {"currentColor", "none", "url(#g)", "teal"}) {
            // Each kind of content takes its turn as the earlier state, since a parser that clears
            // one of them before failing would only show with that kind.
            QzanColor color(QString::fromLatin1(before));
            const QzanColor copy(color);
            QCOMPARE(color.parse(text), code);
            QVERIFY(color.equalsColor(copy));
            QCOMPARE(color.name(), copy.name());
            // Equality ignores small differences, and names too when one is missing, so name and
            // text are compared as well.
            QCOMPARE(color.toString(), copy.toString());
        }
        QzanColor unset;
        QCOMPARE(unset.parse(text), code);
        // A failure must not mark an unset colour as set.
        QVERIFY(!unset.hasValue());
    }

    // One object goes through the kinds in turn: each successful parse must clear the marks of the
    // kind before it.
    void paints()
    {
        QzanColor color("currentColor");
        QVERIFY(color.isCurrentColor() && color.hasValue());
        QCOMPARE(color.parse("url(#grad) red"), 0);
        QVERIFY(color.isUrl() && !color.isCurrentColor());
        // The text after the brackets is kept as part of the url text.
        QCOMPARE(color.urlText(), QString("url(#grad) red"));
        QCOMPARE(color.parse("none"), 0);
        QVERIFY(color.isNone() && !color.isUrl());
        QCOMPARE(color.parse("red"), 0);
        QVERIFY(!color.isNone() && !color.isUrl() && !color.isCurrentColor());
        QString written;
        QVERIFY(color.formatText(written));
        QCOMPARE(written, QString("red"));
    }

    void format_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("written");
        QTest::newRow("name rgb") << "red" << 1 << true << "rgb(255,0,0)";
        // Each percentage has three decimals and is padded to at least six characters, which is
        // where the blank before 0.000 comes from; 100.000 is longer and gets none.
        QTest::newRow("name percent") << "red" << 2 << true << "rgb(100.000%, 0.000%, 0.000%)";
        QTest::newRow("name hex") << "red" << 3 << true << "#FF0000";
        QTest::newRow("name name") << "red" << 4 << true << "red";
        QTest::newRow("name fractions") << "red" << 5 << true << "1|0|0";
        QTest::newRow("name default") << "red" << 6 << true << "red";
        // A style outside 1 to 6 still reports success, but writes an empty text.
        QTest::newRow("unknown style") << "red" << 7 << true << "";
        QTest::newRow("style zero") << "red" << 0 << true << "";
        // The name style without a name is the failing case: it returns false and leaves the
        // output alone. The default style falls back to rgb() instead.
        QTest::newRow("no name for style 4") << "rgb(255,128,0)" << 4 << false << "unchanged";
        QTest::newRow("default without name") << "rgb(255,128,0)" << 6 << true << "rgb(255,128,0)";
        // Enough digits are written for 128 / 255 to be read back as the same double.
        QTest::newRow("fractions of 128") << "rgb(255,128,0)" << 5 << true << "1|0.5019607843137255|0";
        QTest::newRow("hex upper case") << "#abcdef" << 3 << true << "#ABCDEF";
        QTest::newRow("white percent") << "white" << 2 << true << "rgb(100.000%,100.000%,100.000%)";
        QTest::newRow("black percent") << "black" << 2 << true << "rgb( 0.000%, 0.000%, 0.000%)";
        QTest::newRow("hex clamps") << "rgb(300,0,0)" << 3 << true << "#FF0000";
        QTest::newRow("rgb clamps") << "rgb(300,-40,0)" << 1 << true << "rgb(255,0,0)";
        // 1e100 does not fit an int, so the clamp has to come before the conversion.
        QTest::newRow("rgb of huge components") << "1e100|-1e100|0.5" << 1 << true << "rgb(255,0,128)";
        // The fraction style does not clamp: 510 / 255 is 2 and -255 / 255 is -1.
        QTest::newRow("fractions keep what was read") << "rgb(510,-255,0)" << 5 << true << "2|-1|0";
        // 0.5 * 255 = 127.5, which rounds up to 128.
        QTest::newRow("rounding half up") << "0.5|0.5|0.5" << 1 << true << "rgb(128,128,128)";
        // The paints have no components to write, so each style gives their own text, even 0 and
        // 7, which leave a plain colour empty.
        for (int style = 0; style <= 7; ++style) {
            QTest::addRow("none style %d", style) << "none" << style << true << "none";
            QTest::addRow("currentColor style %d", style) << "currentColor" << style << true << "currentColor";
            QTest::addRow("url style %d", style) << "url(#a)" << style << true << "url(#a)";
        }
    }
    void format()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QFETCH(bool, result);
        QFETCH(QString, written);
        const QzanColor color(text);
        // Preset to tell a text left alone from one that was emptied.
        QString out = "unchanged";
        QCOMPARE(color.format(style, out), result);
        QCOMPARE(out, written);
    }

    // SVG files name a colour only by the keywords of SVG; the names of our own go as rgb().
    void svgText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("keyword") << "cornflowerblue" << "cornflowerblue";
        // The name is known when reading but is not an SVG keyword, so the components are written.
        QTest::newRow("own name") << "lightbrown" << "rgb(201,153,87)";
        QTest::newRow("other own name") << "zellightblue" << "rgb(202,240,255)";
        QTest::newRow("no name") << "rgb(1,2,3)" << "rgb(1,2,3)";
        QTest::newRow("none") << "none" << "none";
    }
    void svgText()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QString out;
        QVERIFY(QzanColor(text).formatSvgText(out));
        QCOMPARE(out, written);
    }

    void writtenTextsReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("named") << "cornflowerblue";
        QTest::newRow("odd fractions") << "0.1|0.3333333333333333|0.7";
        QTest::newRow("integers") << "rgb(1,254,77)";
        QTest::newRow("extra name") << "lightbrown";
    }
    void writtenTextsReadBack()
    {
        QFETCH(QString, text);
        const QzanColor color(text);
        const QzanColor fromFractions(color.toString(QzanColor::StyleFraction));
        QVERIFY(fromFractions.equalsColor(color));
        double r1, g1, b1, r2, g2, b2;
        color.getRgbF(r1, g1, b1);
        fromFractions.getRgbF(r2, g2, b2);
        // Exact comparison on purpose: the fraction style must lose nothing.
        QVERIFY(r1 == r2 && g1 == g2 && b1 == b2);

        // Three decimals of a percentage are off by at most 0.000005 as a fraction, which the
        // tolerance of equalsColor absorbs.
        QVERIFY(QzanColor(color.toString(QzanColor::StylePercent)).equalsColor(color));
        int r, g, b;
        color.getRgb(r, g, b);
        // These styles can keep only whole steps of 255, so the integers are compared. A component
        // of 0.1 is 25.5 steps and cannot come back exactly.
        for (int style : {int(QzanColor::StyleRgb), int(QzanColor::StyleHex), int(QzanColor::StyleDefault)}) {
            int rr, gg, bb;
            QzanColor(color.toString(style)).getRgb(rr, gg, bb);
            QVERIFY(rr == r && gg == g && bb == b);
        }
    }

    void equality()
    {
        // Names count only when both colours have one.
        QVERIFY(!QzanColor("aqua").equalsColor(QzanColor("cyan")));
        // The hex colour has no name, so only the components count. Equality therefore does not
        // chain: aqua and cyan may both equal #00FFFF without equalling each other.
        QVERIFY(QzanColor("aqua").equalsColor(QzanColor("#00FFFF")));
        QVERIFY(QzanColor("#00FFFF").equalsColor(QzanColor("aqua")));
        // A difference of 0.0002 in one component counts; the 0.00005 below does not.
        QVERIFY(QzanColor("0.5|0.5|0.5") != QzanColor("0.5|0.5|0.5002"));
        QVERIFY(!(QzanColor("0.5|0.5|0.5") != QzanColor("0.5|0.5|0.50005")));
        QVERIFY(QzanColor("url(#a)") != QzanColor("url(#b)"));
        QVERIFY(QzanColor("none") != QzanColor("black"));
        // An unset colour is not the same as black, even though neither has any light in it.
        QVERIFY(QzanColor() != QzanColor("black"));
        QzanColor copy;
        copy = QzanColor("url(#a)");
        QVERIFY(copy.equalsColor(QzanColor("url(#a)")));
    }

    void setters()
    {
        QzanColor color("currentColor");
        // Unlike parse, the setter clamps: 300 becomes 255 and -5 becomes 0. It also ends the
        // currentColor state.
        color.setRgb(300, -5, 128);
        QVERIFY(!color.isCurrentColor());
        expectComponents(color, 1, 0, 128 / 255.0);

        color.parse("url(#g)");
        color.setRgbF(0.25, 2, -1);
        QVERIFY(!color.isUrl());
        expectComponents(color, 0.25, 1, 0);
        // 0.25 * 255 = 63.75 is written as 64.
        QCOMPARE(color.toString(), QString("rgb(64,255,0)"));

        color.parse("red");
        color.setNone();
        QVERIFY(color.isNone());
        // The hex style would have no digits to show for it, so the word is written.
        QCOMPARE(color.toString(QzanColor::StyleHex), QString("none"));

        QzanColor white("white");
        white.setNoneIfWhite();
        QVERIFY(white.isNone());
        // One step off in a single component is enough to stay a colour.
        QzanColor nearWhite("rgb(255,255,254)");
        nearWhite.setNoneIfWhite();
        QVERIFY(!nearWhite.isNone());

        QColor qcolor;
        QzanColor("rgb(300,128,-20)").toQColor(qcolor);
        QVERIFY(qcolor.isValid());
        // The components are clamped on the way, and the result is fully opaque.
        QCOMPARE(qcolor, QColor(255, 128, 0, 255));
    }

    void toHsvAgreesWithHexcone()
    {
        int checked = 0;
        for (int ri = 0; ri <= 8; ++ri)
            for (int gi = 0; gi <= 8; ++gi)
                for (int bi = 0; bi <= 8; ++bi) {
                    // Eighths are exact in binary, so equal components really compare equal and
                    // the grey cases are recognised without a tolerance.
                    const double r = ri / 8.0, g = gi / 8.0, b = bi / 8.0;
                    QzanColor color;
                    color.setRgbF(r, g, b);
                    double h, s, v, rh, rs, rv;
                    color.toHsv(h, s, v);
                    referenceHsv(r, g, b, rh, rs, rv);
                    QVERIFY_ABSOLUTE(v, rv, 1e-12, "value");
                    QVERIFY_ABSOLUTE(s, rs, 1e-12, "saturation");
                    // The reference gives greys the hue 0, while toHsv marks the missing hue with
                    // -1, so the two are not compared with each other.
                    if (rs == 0)
                        QCOMPARE(h, -1.0); // grey: no hue
                    else
                        QVERIFY_ABSOLUTE(h, rh, 1e-9, QString("hue of %1 %2 %3").arg(r).arg(g).arg(b));
                    ++checked;
                }
        // 9 * 9 * 9 combinations, which confirms that the loops went through the whole grid.
        QCOMPARE(checked, 729);

        // cornflowerblue (100, 149, 237): hue 240 - 60 * 49 / 137 degrees.
        double h, s, v;
        QzanColor("cornflowerblue").toHsv(h, s, v);
        // 137 is 237 - 100, the spread of the components, and 49 is 149 - 100, the lead of green
        // over red that pulls the hue from blue towards green.
        QVERIFY_ABSOLUTE(h, (240 - 60 * 49.0 / 137), 1e-9);
        QVERIFY_ABSOLUTE(s, 137 / 237.0, 1e-12);
        QVERIFY_ABSOLUTE(v, 237 / 255.0, 1e-12);
    }

    void setHsvAgreesWithHexcone()
    {
        // The last hues lie outside one turn and must wrap: -30 is 330, 405 is 45 and 720 is 0.
        for (double h : {0.0, 15.0, 59.9, 60.0, 90.0, 120.0, 180.0, 210.0, 240.0, 300.0, 330.0, 359.0, 360.0,
                         -30.0, 405.0, 720.0})
            for (double s : {0.0, 0.3, 1.0})
                for (double v : {0.0, 0.5, 1.0}) {
                    // Starts from a named colour so that a name left over from before would show
                    // in the check below.
                    QzanColor color("red");
                    color.setHsv(h, s, v);
                    expectComponents(color, referenceChannel(5, h, s, v), referenceChannel(3, h, s, v),
                                     referenceChannel(1, h, s, v));
                    QVERIFY(color.name().isEmpty());
                    QVERIFY(color.hasValue());
                }
        // Round trip through HSV.
        QzanColor color("cornflowerblue");
        double h, s, v;
        color.toHsv(h, s, v);
        QzanColor back;
        back.setHsv(h, s, v);
        // The result has no name, so this compares the components only, within the tolerance.
        QVERIFY(back.equalsColor(color));
        // Without a name the default style writes rgb(), and the whole numbers have survived the
        // trip.
        QCOMPARE(back.toString(QzanColor::StyleDefault), QString("rgb(100,149,237)"));
    }
};

ORVEX_TEST(TestQzanColor)
#include "tst_QzanColor.moc"
