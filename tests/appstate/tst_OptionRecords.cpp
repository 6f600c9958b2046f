/*
 * Checks the text form of three option records: render options and 3D options, whose fields are
 * joined by bars, and graph curve styles, whose fields are joined by commas. The default texts are
 * written out by hand, so a changed default, field order or number format fails against a fixed
 * string. Other cases read short, overlong or malformed text, write it back and compare, and use
 * copyFrom to see what a copy carries. The last two work on the one curve style table shared by
 * the whole process.
 */
#include "appstate/CRender3DOptions.h"
#include "appstate/CRenderOptions.h"
#include "appstate/GraphCurveStyle.h"
#include "common/TestMain.h"

#include <QTest>

namespace {

// The default record written out field by field from the colour names' RGB values.
const QString kDefaultRenderText = QStringLiteral(
    "1023|1023|rgb(255,255,255)|rgb(128,128,128)|rgb(0,0,0)|rgb(0,0,0)|rgb(0,0,255)|rgb(255,0,0)|rgb(0,128,0)|"
    "arial,14pt,-,-,-,-,-|2|1|1|640|480|24|1|75|rgb(0,0,0)|rgb(0,0,0)|rgb(0,128,0)|rgb(255,0,0)|rgb(0,128,0)|"
    "rgb(0,128,0)|arial,14pt,-,-,-,-,bold|rgb(201,153,87)|1|0.5|0.2|1|0.174533");

const QString kDefault3DText = QStringLiteral("1|5|15|5|10|rgb(202,240,255)|1|640|480|24|75|rgb(201,153,87)|1");

} // namespace

class TestOptionRecords : public QObject
{
    Q_OBJECT
private slots:
    // toString also stores its result in the text member, so the second comparison depends on the
    // first call. The default holds 31 fields, hence 30 bars, and FieldCount has to grow with the
    // text.
    void renderOptionsDefaultText()
    {
        CRenderOptions options;
        QCOMPARE(options.toString(), kDefaultRenderText);
        QCOMPARE(options.text, kDefaultRenderText);
        QCOMPARE(kDefaultRenderText.count('|'), CRenderOptions::FieldCount - 1);
    }

    // Fields are read by position, and those the text does not reach keep their defaults. The last
    // field shows which happened: 0.17453293 is the built-in default, while 0.174533 was read from
    // text that carries six digits.
    void renderOptionsReadLeadingFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("side");
        QTest::addColumn<uint>("base");
        QTest::addColumn<double>("deltaAngle");
        QTest::newRow("one field") << "255" << 255u << 1023u << 0.17453293;
        // The first 10 characters, "1023|1023|", become "7||", so the second field is present but
        // empty and reads as 0 instead of keeping 1023. The later fields stay in their places.
        QTest::newRow("empty second field") << QString(kDefaultRenderText).replace(0, 10, "7||") << 7u << 0u << 0.174533;
        QTest::newRow("bad number") << "x|12" << 0u << 12u << 0.17453293;
        QTest::newRow("extra parts ignored") << kDefaultRenderText + "|99|98" << 1023u << 1023u << 0.174533;
    }
    void renderOptionsReadLeadingFields()
    {
        QFETCH(QString, text);
        QFETCH(uint, side);
        QFETCH(uint, base);
        QFETCH(double, deltaAngle);
        CRenderOptions options;
        options.fromString(text);
        QCOMPARE(options.sideViewItems, side);
        QCOMPARE(options.baseViewItems, base);
        QCOMPARE(options.sGraphDeltaAngle, deltaAngle);
        QCOMPARE(options.imageWidth, 640);
    }

    // Uses values unlike the defaults, so a field lost in writing or reading shows up in the
    // second record.
    void renderOptionsRoundTrip()
    {
        CRenderOptions edited;
        edited.sideViewItems = CRenderOptions::TextBlock | CRenderOptions::CP90Marker;
        edited.rgbBackground.parse("#102030");
        edited.renderTextFont.parse("Serif,12pt");
        edited.penWidth.parse("0.5mm");
        edited.useDefaultPen = false;
        edited.sGraphOpacity = 0.75;
        edited.enableAntiAlias = false;
        edited.quality = -1;
        CRenderOptions read;
        read.fromString(edited.toString());
        // The text member of the edited record is current here because toString was called on it
        // just above.
        QCOMPARE(read.toString(), edited.text);
        QCOMPARE(read.sideViewItems, 0x4001u);
        QCOMPARE(read.rgbBackground.toString(), QString("rgb(16,32,48)"));
        QCOMPARE(read.penWidth.toString(), QString("0.5mm"));
        QVERIFY(!read.useDefaultPen);
        QCOMPARE(read.quality, -1);

        CRenderOptions copy;
        copy.copyFrom(edited);
        QCOMPARE(copy.toString(), edited.toString());
    }

    // Non-default values in every checked position catch swapped fields. A colour given by name is
    // accepted but written back as numbers: "red" becomes rgb(255,0,0).
    void render3DOptionsText()
    {
        CRender3DOptions options;
        QCOMPARE(options.toString(), kDefault3DText);

        CRender3DOptions read;
        read.fromString("0|30|90|5|10|rgb(0,0,0)|0|800|600|32|90|red|0");
        QVERIFY(!read.renderInternals);
        QCOMPARE(read.extrusionCurveResolution, 30);
        QCOMPARE(read.extrusionFilterResolution, 90);
        QVERIFY(!read.useLODActors);
        QCOMPARE(read.imageWidth, 800);
        QCOMPARE(read.rgbEngineColor.toString(), QString("rgb(255,0,0)"));
        QVERIFY(!read.autoAdjustCamera);

        CRender3DOptions copy;
        copy.copyFrom(read);
        QCOMPARE(copy.toString(), read.toString());
    }

    // The eight parts are shown, x axis, red, green, blue, line style, symbol size and symbol.
    // Channel and unit text are not among them, so a style read from text has channel -1 and no
    // unit.
    void curveStyleText()
    {
        GraphCurveStyle style;
        QCOMPARE(style.toString(), QString("0,0,0,0,0,1,6,-1"));

        style.shown = true;
        style.xAxis = true;
        style.color.setRgbF(1, 0, 0.5);
        style.lineStyle = 2;
        style.symbol = 0;
        style.channel = 7;
        style.unitText = "ft";
        QCOMPARE(style.toString(), QString("1,1,1,0,0.5,2,6,0"));

        GraphCurveStyle read;
        read.fromString(style.toString());
        QCOMPARE(read.toString(), style.toString());
        QCOMPARE(read.channel, -1);
        QCOMPARE(read.unitText, QString());

        // copyFrom differs from the text form: it carries the channel over, but leaves the
        // target's own unit text alone.
        GraphCurveStyle copy;
        copy.unitText = "m";
        copy.copyFrom(style);
        QCOMPARE(copy.channel, 7);
        QCOMPARE(copy.unitText, QString("m"));
    }

    // Missing trailing parts keep what the style held before. A flag is true for exactly "1", a
    // number that does not parse becomes 0, and the colour changes when all three components are
    // there: four parts give just red and green, so 0,0.2,0.4 stays.
    void curveStyleReadsWhatIsThere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two parts") << "1,0" << "1,0,0,0.2,0.4,3,4,5";
        QTest::newRow("only 1 is true") << "true,01,1,1,1" << "0,0,1,1,1,3,4,5";
        QTest::newRow("four parts keep the colour") << "1,1,1,1" << "1,1,0,0.2,0.4,3,4,5";
        // Empty text still counts as one empty part, which is not "1", so the shown flag goes from
        // true to false while the rest stays.
        QTest::newRow("empty") << "" << "0,0,0,0.2,0.4,3,4,5";
        QTest::newRow("nine parts") << "1,0,1,1,1,2,3,4,9" << "1,0,1,1,1,2,3,4";
        QTest::newRow("bad numbers") << "1,1,x,0,1,y,6,z" << "1,1,0,0,1,0,6,0";
    }
    void curveStyleReadsWhatIsThere()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        GraphCurveStyle style;
        style.shown = true;
        style.color.setRgbF(0, 0.2, 0.4);
        style.lineStyle = 3;
        style.symbolSize = 4;
        style.symbol = 5;
        style.fromString(text);
        QCOMPARE(style.toString(), expected);
    }

    // Comparing addresses proves that the function hands out the same table on each call, not a
    // copy.
    void curveStyleTableHasOneStylePerSampleSlot()
    {
        QCOMPARE(int(graphCurveStyles().size()), 68);
        QCOMPARE(&graphCurveStyles(), &graphCurveStyles());
    }

    // The axis titles of the plots name each variable's display unit, or its own unit.
    void curveStylesTakeTheUnitTextsOfTheDisplayUnits()
    {
        SimulationDisplayUnits units;
        units.altitude = LengthUnit::Meter;
        units.force = ForceUnit::Newton;
        fillGraphCurveUnitTexts(units);
        QCOMPARE(graphCurveStyles()[0].unitText, QStringLiteral("Sec."));    // time
        QCOMPARE(graphCurveStyles()[3].unitText, QStringLiteral("Meters"));  // altitude above sea level
        QCOMPARE(graphCurveStyles()[26].unitText, QStringLiteral("Newtons")); // drag
        QCOMPARE(graphCurveStyles()[18].unitText, QString());                // Mach
        QCOMPARE(graphCurveStyles()[60].unitText, QString());                // beyond the variables
        // A second fill must replace the text of the first, as happens when the user changes
        // units.
        units.altitude = LengthUnit::Foot;
        fillGraphCurveUnitTexts(units);
        QCOMPARE(graphCurveStyles()[3].unitText, QStringLiteral("Feet"));
        // The table outlives this test, so the unit texts are emptied again for whatever uses it
        // next.
        for (GraphCurveStyle &style : graphCurveStyles())
            style.unitText.clear();
    }
};

ORVEX_TEST(TestOptionRecords)
#include "tst_OptionRecords.moc"
