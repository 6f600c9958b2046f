/*
 * Checks attributes that hold a keyword or, in some classes, a length, number or url in its place.
 * Text enters through parse, which returns 0 or an error code, and leaves through format, while
 * enumValue tells which kind is held. A rule that runs through the tests is that refused input
 * leaves the earlier value, or the unset state, as it was. The last slots cover cloning,
 * assignment and equality, where the value and the mark that it was set do not travel together.
 */
#include "common/TestMain.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanKeywordAttributes.h"

#include <QTest>

#include <limits>
#include <memory>

namespace {

QString formatted(const QzanBaseEnumAttribute &attribute)
{
    // Returned as it is if format writes nothing, so a refusal to format shows up in the
    // comparison.
    QString text = "unchanged";
    attribute.format(text);
    return text;
}

} // namespace

class TestQzanBaseEnumAttribute : public QObject
{
    Q_OBJECT
private slots:
    void lengthOverride_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("written");
        QTest::newRow("pixels") << "2px" << 0 << "2px";
        QTest::newRow("plain number") << "2" << 0 << "2";
        QTest::newRow("negative percent") << "-10%" << 0 << "-10%";
        // The number is stored and written afresh, so 1.5e1 comes back as 15 and the exponent is
        // gone.
        QTest::newRow("exponent") << "1.5e1pt" << 0 << "15pt";
        QTest::newRow("not a length") << "wide" << 1020 << "3mm";
        QTest::newRow("empty") << "" << 1020 << "3mm";
    }
    void lengthOverride()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, written);
        QzanKerning kerning;
        // A good value goes in first, so that the failing rows have something to keep: they expect
        // 3mm back.
        QCOMPARE(kerning.parse("3mm"), 0);
        QCOMPARE(kerning.parse(text), code);
        // Holds for the failing rows too, since the earlier length stays in force.
        QCOMPARE(kerning.enumValue(), int(QzanBaseEnumAttribute::LengthOverride));
        QCOMPARE(formatted(kerning), written);
    }

    void keywordNamingAnOverrideKeepsTheStoredValue()
    {
        QzanBaseline_shift shift;
        QCOMPARE(shift.parse("5px"), 0);
        QCOMPARE(shift.parse("sub"), 0);
        QCOMPARE(formatted(shift), QString("sub"));
        // Choosing sub did not erase the 5px, so naming the override as a keyword brings the
        // stored length back.
        QCOMPARE(shift.parse("LengthOverride"), 0);
        QCOMPARE(formatted(shift), QString("5px"));

        QzanGlyph_orientation_vertical vertical;
        QCOMPARE(vertical.parse("90"), 0);
        QCOMPARE(vertical.enumValue(), int(QzanBaseEnumAttribute::NumberOverride));
        QCOMPARE(vertical.parse("auto"), 0);
        // The word LengthOverride selects the number here, because this class holds its override
        // as a number. The stored 90 has outlived the switch to auto.
        QCOMPARE(vertical.parse("LengthOverride"), 0);
        QCOMPARE(vertical.enumValue(), int(QzanBaseEnumAttribute::NumberOverride));
        QCOMPARE(formatted(vertical), QString("90"));
    }

    void numberOverride_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("written");
        QTest::newRow("angle") << "45" << 0 << "45";
        QTest::newRow("exponent") << "1e2" << 0 << "100";
        QTest::newRow("negative fraction") << "-.5" << 0 << "-0.5";
        QTest::newRow("keyword") << "auto" << 0 << "auto";
        QTest::newRow("not a number") << "abc" << 1021 << "30";
        // Only the bare number is accepted; trailing text makes the whole input fail.
        QTest::newRow("angle with unit") << "45deg" << 1021 << "30";
        QTest::newRow("empty") << "" << 1021 << "30";
    }
    void numberOverride()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, written);
        QzanOrient orient;
        QCOMPARE(orient.parse("30"), 0);
        QCOMPARE(orient.parse(text), code);
        QCOMPARE(formatted(orient), written);
        // After a failure both the number and its kind must still be those of the earlier 30.
        if (code != 0) {
            QCOMPARE(orient.number(), 30.0);
            QCOMPARE(orient.enumValue(), int(QzanBaseEnumAttribute::NumberOverride));
        }

        // The same text on an object with no earlier value: a failure must leave it unset, not
        // half set.
        QzanOrient fresh;
        QCOMPARE(fresh.parse(text), code);
        QCOMPARE(fresh.hasValue(), code == 0);
    }

    void urlOverride_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("written");
        QTest::newRow("url form") << "url(#a)" << "#a" << "url(#a)";
        // Blanks around the text and inside the brackets are dropped.
        QTest::newRow("url form with blanks") << " url( #b ) " << "#b" << "url(#b)";
        // Without the url() wrapper the text itself is the reference, and writing adds the
        // wrapper.
        QTest::newRow("bare reference") << "#c" << "#c" << "url(#c)";
        QTest::newRow("bare id") << "clip1" << "clip1" << "url(clip1)";
    }
    void urlOverride()
    {
        QFETCH(QString, text);
        QFETCH(QString, reference);
        QFETCH(QString, written);
        QzanClip_path parsed;
        QCOMPARE(parsed.parse(text), 0);
        QCOMPARE(parsed.enumValue(), int(QzanBaseEnumAttribute::UrlOverride));
        QCOMPARE(parsed.url(), reference);
        QCOMPARE(formatted(parsed), written);

        // What was written must parse back to an equal attribute.
        QzanClip_path reread;
        QCOMPARE(reread.parse(formatted(parsed)), 0);
        QVERIFY(reread.equalsEnum(parsed));

        // The setters take the same forms as parse, so each row is sent through them as well.
        QzanClip_path set;
        QCOMPARE(set.setUrl(text), 0);
        QVERIFY(set.equalsEnum(parsed));
        QzanClip_path setFromBytes;
        // The temporary byte array lives until the end of this statement, long enough for the
        // pointer during the call.
        QCOMPARE(setFromBytes.setUrlCString(text.toUtf8().constData()), 0);
        QVERIFY(setFromBytes.equalsEnum(parsed));
    }

    void emptyUrlIsRefused()
    {
        QzanClip_path clip;
        QCOMPARE(clip.parse(""), int(QzanResult::EnumUnsupported));
        // An empty reference inside the wrapper is refused just like an empty text.
        QCOMPARE(clip.parse("url()"), int(QzanResult::EnumUnsupported));
        QVERIFY(!clip.hasValue());
        // The text an unset clip-path is written as, not a value that was stored.
        QCOMPARE(formatted(clip), QString("inherit"));
    }

    void initialTexts_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("written");
        QTest::newRow("text-decoration") << "QzanText_decoration" << "none";
        QTest::newRow("display") << "QzanDisplay" << "none";
        QTest::newRow("clip-path") << "QzanClip_path" << "inherit";
        QTest::newRow("pointer-events") << "QzanPointer_events" << "inherit";
        QTest::newRow("glyph-orientation-horizontal") << "QzanGlyph_orientation_horizontal" << "0";
        QTest::newRow("fill-rule") << "QzanFill_rule" << "nonzero";
    }
    void initialTexts()
    {
        QFETCH(QString, className);
        QFETCH(QString, written);
        std::unique_ptr<QzanBaseEnumAttribute> attribute;
// Expanded once for each class in the list: the class name is turned into text and compared with
// the row, and only a match creates an object.
#define MAKE_IF_NAMED(Name)                                                                                    \
    if (className == #Name)                                                                                    \
        attribute.reset(new Name);
        QZAN_KEYWORD_CLASSES(MAKE_IF_NAMED)
#undef MAKE_IF_NAMED
        QVERIFY(attribute);
        // Formatting works before anything is set and gives the class's initial text, while
        // hasValue stays false.
        QCOMPARE(formatted(*attribute), written);
        QVERIFY(!attribute->hasValue());
    }

    void keywordsAreExactTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value");
        QTest::newRow("bold") << "bold" << 0 << 1;
        QTest::newRow("capital Bold") << "Bold" << 1032 << 0;
        // The digits are matched as a keyword and yield its list value 10, not the number 700;
        // that is why 750 fails.
        QTest::newRow("700 is a keyword") << "700" << 0 << 10;
        QTest::newRow("750 is not") << "750" << 1032 << 0;
        // Blanks are not trimmed for keywords, unlike in the url form.
        QTest::newRow("blank around") << " bold" << 1032 << 0;
        QTest::newRow("inherit") << "inherit" << 0 << int(QzanBaseEnumAttribute::Inherit);
    }
    void keywordsAreExactTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(int, value);
        QzanFont_weight weight;
        QCOMPARE(weight.parse(text), code);
        QCOMPARE(weight.enumValue(), value);
        QCOMPARE(weight.hasValue(), code == 0);
    }

    void refusals()
    {
        QzanText_decoration decoration;
        QCOMPARE(decoration.parse("underline overline"), int(QzanResult::EnumUnsupported));
        // Combining two values gives 6, which is refused just as the two words in one text are.
        QCOMPARE(decoration.setEnumValue(2 | 4), int(QzanResult::EnumUnsupported));
        QCOMPARE(decoration.parse("line-through"), 0);
        QCOMPARE(decoration.enumValue(), 8);

        QzanSpreadMethod spread;
        // Whether inherit is allowed depends on the class: refused here, accepted by the fill rule
        // below.
        QCOMPARE(spread.parse("inherit"), int(QzanResult::EnumUnsupported));
        QzanFill_rule fill;
        QCOMPARE(fill.parse("inherit"), 0);
        QCOMPARE(formatted(fill), QString("inherit"));
        QzanDimensionType dimension;
        QCOMPARE(dimension.parse("stoff"), 0);
        QCOMPARE(dimension.enumValue(), 3);
        QCOMPARE(dimension.parse("inherit"), int(QzanResult::EnumUnsupported));
        // The refused inherit has left stoff in place.
        QCOMPARE(dimension.enumValue(), 3);

        // Override setters on classes without the kind change nothing.
        QCOMPARE(fill.setNumber(3), int(QzanResult::EnumNoNumber));
        QCOMPARE(fill.setLength(QzanLength(1)), int(QzanResult::EnumNoLength));
        QCOMPARE(fill.setUrl("#a"), int(QzanResult::EnumNoUrl));
        QCOMPARE(fill.enumValue(), int(QzanBaseEnumAttribute::Inherit));
        QCOMPARE(fill.number(), 0.0);
        QVERIFY(!fill.length().hasValue());

        QzanClip_path clip;
        QCOMPARE(clip.setEnumValue(0), int(QzanResult::EnumUnsupported));
        QzanOrient orient;
        // NaN is refused before it is stored, so the object remains unset.
        QCOMPARE(orient.setNumber(std::numeric_limits<double>::quiet_NaN()), int(QzanResult::InvalidNumber));
        QVERIFY(!orient.hasValue());
        QCOMPARE(orient.setNumber(12.5), 0);
        QCOMPARE(formatted(orient), QString("12.5"));
    }

    void baseAloneFormatsOnlyOverrides()
    {
        QzanBaseEnumAttribute base(3);
        QString text = "unchanged";
        // The plain base class has no keyword list, so the value 3 has no text; it reports that
        // and leaves the string alone.
        QCOMPARE(base.format(text), int(QzanResult::EnumNoFormat));
        QCOMPARE(text, QString("unchanged"));
        QCOMPARE(base.parse("anything"), int(QzanResult::EnumUnsupported));
        QCOMPARE(base.setEnumValue(3), int(QzanResult::EnumUnsupported));
        // Inherit is the one value tried here that the base can write by itself.
        QzanBaseEnumAttribute inherit(QzanBaseEnumAttribute::Inherit);
        QCOMPARE(inherit.format(text), 0);
        QCOMPARE(text, QString("inherit"));
    }

    void cloneAndAssign()
    {
        QzanKerning kerning;
        QCOMPARE(kerning.parse("2px"), 0);
        // The caller owns the clone, so the smart pointer deletes it.
        std::unique_ptr<QzanBaseAttribute> clone(kerning.cloneInto());
        auto *keyword = dynamic_cast<QzanBaseEnumAttribute *>(clone.get());
        QVERIFY(keyword);
        // The clone carries the kind and the length but is not marked as set.
        QVERIFY(!keyword->hasValue());
        QCOMPARE(keyword->enumValue(), int(QzanBaseEnumAttribute::LengthOverride));
        QCOMPARE(formatted(*keyword), QString("2px"));

        QzanKerning target;
        target.setDefaultFlag(true);
        QCOMPARE(kerning.cloneInto(&target), &target);
        // Cloning into an existing object keeps that object's own default flag.
        QVERIFY(target.defaultFlag() && !target.isValueSet());
        QCOMPARE(formatted(target), QString("2px"));

        QzanColor notKeyword;
        // A target that is not a keyword attribute gives a null result.
        QCOMPARE(kerning.cloneInto(&notKeyword), nullptr);

        QzanKerning assigned;
        assigned = kerning;
        QVERIFY(assigned.equalsEnum(kerning));
        // The assigned copy equals its source; the clone does not, although it is written the
        // same.
        QVERIFY(!target.equalsEnum(kerning));

        // Assigning across classes copies the value, never the keyword list.
        QzanFill_rule fill;
        QzanSpreadMethod spread;
        QCOMPARE(spread.parse("repeat"), 0);
        // The cast picks the assignment of the shared base, as the two classes are different
        // types.
        static_cast<QzanKeywordAttribute &>(fill) = spread;
        QCOMPARE(fill.enumValue(), 2);
        QCOMPARE(fill.keywordTable().className, "QzanFill_rule");
        // A keyword of the fill rule still parses, so its own list is in use.
        QCOMPARE(fill.parse("evenodd"), 0);
    }

    void equality()
    {
        QzanKerning a, b;
        QCOMPARE(a.parse("2px"), 0);
        QCOMPARE(b.parse("2.00005px"), 0);
        // The lengths differ by 0.00005 and count as equal; the 0.0002 below does not.
        QVERIFY(a.equalsEnum(b));
        QCOMPARE(b.parse("2.0002px"), 0);
        QVERIFY(!a.equalsEnum(b));
        QCOMPARE(b.parse("2mm"), 0);
        // The same number in another unit is a different length.
        QVERIFY(!a.equalsEnum(b));

        QzanClip_path c, d;
        QCOMPARE(c.parse("url(#a)"), 0);
        QCOMPARE(d.parse("url(#b)"), 0);
        QVERIFY(!c.equalsEnum(d));
        QCOMPARE(d.parse("#a"), 0);
        QVERIFY(c.equalsEnum(d));
        QzanClip_path unset;
        // Two unset attributes are equal, while a set one differs from an unset one.
        QVERIFY(unset.equalsEnum(QzanClip_path()));
        QVERIFY(!c.equalsEnum(unset));
    }
};

ORVEX_TEST(TestQzanBaseEnumAttribute)
#include "tst_QzanBaseEnumAttribute.moc"
