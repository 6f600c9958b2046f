/*
 * Holds every keyword attribute class against a table of its keywords, values, override kinds,
 * "inherit" and initial value. The macro list of classes yields a map from class name to factory;
 * the table's rows pick their factory by name, and each row then drives one run of the same
 * checks. Attributes are built afresh for most steps, because whether a value is set is itself
 * checked. A class added to the macro list needs a row here, and the expected count raised.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanKeywordAttributes.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The forty keyword classes as the attribute table lists them: keywords with values in comparison
// order, override kinds, whether "inherit" is accepted, initial value.
struct KeywordClassRow
{
    const char *className;
    // Read by keywordsOf as a quoted keyword, one space and a decimal or 0x value; anything not of
    // that shape is skipped without notice.
    const char *keywords;
    // "none", or the kind of value the class takes besides its keywords: "length", "number" or
    // "url", looked up by substring.
    const char *overrides;
    // Only the exact text "yes" counts as accepting "inherit".
    const char *inherit;
    // A decimal value, "inherit" or "number override (0)". Any other text would go through toInt
    // and be expected as 0.
    const char *initial;
};

// The order of the rows does not matter, as the names are sorted before they are compared. A class
// name has to match its C++ name letter for letter, since the factory is found by it.
const KeywordClassRow kRows[] = {
    {"QzanAlignment_baseline",
     "\"baseline\" 0, \"top\" 1, \"before-edge\" 2, \"text-top\" 3, \"text-before-edge\" 4, "
     "\"middle\" 5, \"bottom\" 6, \"after-edge\" 7, \"text-bottom\" 8, \"text-after-edge\" 9, "
     "\"ideographic\" 10, \"lower\" 11, \"hanging\" 12, \"mathematical\" 13", "none", "yes", "0"},
    {"QzanBaseline_shift",
     "\"baseline\" 0, \"sub\" 1, \"super\" 2, \"LengthOverride\" 0x20000000", "length", "yes", "0"},
    {"QzanClip_path", "\"uri\" 0x40000000, \"none\" 1", "url", "yes", "inherit"},
    {"QzanClip_rule", "\"nonzero\" 0, \"evenodd\" 1", "none", "yes", "inherit"},
    {"QzanColor_interpolation", "\"auto\" 0, \"sRGB\" 1, \"linearRGB\" 2", "none", "yes", "0"},
    {"QzanColor_rendering", "\"auto\" 0, \"optimizeSpeed\" 1, \"optimizeQuality\" 2", "none", "yes", "0"},
    {"QzanDimensionType",
     "\"horz\" 0, \"vert\" 1, \"align\" 2, \"stoff\" 3, \"stdis\" 4", "none", "no", "0"},
    {"QzanDirection", "\"ltr\" 0, \"rtl\" 1", "none", "yes", "0"},
    {"QzanDisplay",
     "\"inline\" 0, \"block\" 1, \"list-item\" 2, \"run-in\" 3, \"compact\" 4, \"marker\" 5, "
     "\"table\" 6, \"inline-table\" 7, \"table-row-group\" 8, \"table-header-group\" 9, "
     "\"table-footer-group\" 10, \"table-row\" 11, \"table-column-group\" 12, \"table-column\" 13, "
     "\"table-cell\" 14, \"table-caption\" 15, \"none\" 16", "none", "yes", "16"},
    {"QzanDominant_baseline",
     "\"auto\" 0, \"autosense-script\" 1, \"no-change\" 2, \"reset\" 3, \"ideographic\" 4, "
     "\"lower\" 5, \"hanging\" 6, \"mathematical\" 7", "none", "yes", "0"},
    {"QzanFill_rule", "\"nonzero\" 0, \"evenodd\" 1", "none", "yes", "0"},
    {"QzanFont_stretch",
     "\"normal\" 0, \"wider\" 1, \"narrower\" 2, \"ultra-condensed\" 3, \"extra-condensed\" 4, "
     "\"condensed\" 5, \"semi-condensed\" 6, \"semi-expanded\" 7, \"expanded\" 8, "
     "\"extra-expanded\" 9, \"ultra-expanded\" 10", "none", "yes", "0"},
    {"QzanFont_style", "\"normal\" 0, \"italic\" 1, \"oblique\" 2", "none", "yes", "0"},
    {"QzanFont_variant", "\"normal\" 0, \"small-caps\" 1", "none", "yes", "0"},
    {"QzanFont_weight",
     "\"normal\" 0, \"bold\" 1, \"bolder\" 2, \"lighter\" 3, \"100\" 4, \"200\" 5, \"300\" 6, "
     "\"400\" 7, \"500\" 8, \"600\" 9, \"700\" 10, \"800\" 11, \"900\" 12", "none", "yes", "0"},
    {"QzanGlyph_orientation_horizontal",
     "\"NumberOverride\" 0x30000000", "number", "yes", "number override (0)"},
    {"QzanGlyph_orientation_vertical", "\"auto\" 0, \"LengthOverride\" 0x30000000", "number", "yes", "0"},
    {"QzanGradientUnits", "\"userSpaceOnUse\" 0, \"objectBoundingBox\" 1", "none", "no", "0"},
    {"QzanImage_rendering", "\"auto\" 0, \"optimizeSpeed\" 1, \"optimizeQuality\" 2", "none", "yes", "0"},
    {"QzanKerning", "\"auto\" 0, \"LengthOverride\" 0x20000000", "length", "yes", "0"},
    {"QzanLengthAdjust", "\"spacing\" 0, \"spacingAndGlyphs\" 1", "none", "no", "0"},
    {"QzanLetter_spacing", "\"normal\" 0, \"LengthOverride\" 0x20000000", "length", "yes", "0"},
    {"QzanMarkerUnits", "\"strokeWidth\" 0, \"userSpaceOnUse\" 1", "none", "no", "0"},
    {"QzanMethod", "\"align\" 0, \"stretch\" 1", "none", "no", "0"},
    {"QzanOrient", "\"auto\" 0, \"NumberOverride\" 0x30000000", "number", "no", "0"},
    {"QzanPointer_events",
     "\"visiblePainted\" 0, \"visibleFill\" 1, \"visibleStroke\" 2, \"visible\" 3, \"painted\" 4, "
     "\"fill\" 5, \"stroke\" 6, \"all\" 7, \"none\" 8", "none", "yes", "inherit"},
    {"QzanShape_rendering",
     "\"auto\" 0, \"optimizeSpeed\" 1, \"crispEdges\" 2, \"geometricPrecision\" 3", "none", "yes", "0"},
    {"QzanSpacing", "\"exact\" 0, \"auto\" 1", "none", "no", "0"},
    {"QzanSpreadMethod", "\"pad\" 0, \"reflect\" 1, \"repeat\" 2", "none", "no", "0"},
    {"QzanStroke_linecap", "\"butt\" 0, \"round\" 1, \"square\" 2", "none", "yes", "0"},
    {"QzanStroke_linejoin", "\"miter\" 0, \"round\" 1, \"bevel\" 2", "none", "yes", "0"},
    {"QzanText_anchor", "\"start\" 0, \"middle\" 1, \"end\" 2", "none", "yes", "0"},
    {"QzanText_decoration",
     "\"none\" 1, \"underline\" 2, \"overline\" 4, \"line-through\" 8, \"blink\" 16", "none", "yes", "1"},
    {"QzanText_rendering",
     "\"auto\" 0, \"optimizeSpeed\" 1, \"optimizeLegibility\" 2, \"geometricPrecision\" 3", "none", "yes", "0"},
    {"QzanUnicode_bidi", "\"normal\" 0, \"embed\" 1, \"bidi-override\" 2", "none", "yes", "0"},
    {"QzanVisibility", "\"visible\" 0, \"hidden\" 1", "none", "yes", "0"},
    {"QzanWord_spacing", "\"normal\" 0, \"LengthOverride\" 0x20000000", "length", "yes", "0"},
    {"QzanWriting_mode",
     "\"lr-tb\" 0, \"rl-tb\" 1, \"tb-rl\" 2, \"lr\" 3, \"rl\" 4, \"tb\" 5", "none", "yes", "0"},
    {"QzanZoomAndPan", "\"magnify\" 0, \"disable\" 1", "none", "no", "0"},
    {"QzanclipPathUnits", "\"userSpaceOnUse\" 0, \"objectBoundingBox\" 1", "none", "no", "0"},
};

using Factory = std::function<QzanKeywordAttribute *()>;

// Maps each class name to a function that makes one such attribute. The pointer returned belongs
// to the caller, who here puts it into a unique_ptr at once.
QMap<QString, Factory> factories()
{
    QMap<QString, Factory> map;
// #Name turns the class name into the text used as key, so name and type cannot drift apart.
// Inserting a key again replaces the first entry, so a class listed twice counts once.
#define ADD_FACTORY(Name) map.insert(#Name, [] { return new Name; });
    QZAN_KEYWORD_CLASSES(ADD_FACTORY)
#undef ADD_FACTORY
    return map;
}

QList<QPair<QString, int>> keywordsOf(const KeywordClassRow &row)
{
    QList<QPair<QString, int>> keywords;
    // Static, so the pattern is compiled once for all rows. The first group is the keyword without
    // its quotes, the second its value.
    static const QRegularExpression pair("\"([^\"]+)\" (0x[0-9A-Fa-f]+|[0-9]+)");
    auto it = pair.globalMatch(QString::fromLatin1(row.keywords));
    while (it.hasNext()) {
        const auto match = it.next();
        // Base 0 lets the prefix decide: "0x20000000" is read as hexadecimal and "16" as decimal.
        // The largest value listed, 0x40000000, still fits an int.
        keywords.append({match.captured(1), match.captured(2).toInt(nullptr, 0)});
    }
    return keywords;
}

// Tells the codes that stand for a carried length, number or url from plain keywords; the text
// written for such a code is not expected to be the keyword again.
bool isOverrideCode(int value)
{
    return value == QzanBaseEnumAttribute::LengthOverride || value == QzanBaseEnumAttribute::NumberOverride
        || value == QzanBaseEnumAttribute::UrlOverride;
}

// The text starts as "unchanged", so a format that writes nothing shows up in the comparison and
// does not pass for an empty result.
QString formattedWithCode(const QzanBaseEnumAttribute &attribute, int32_t *code = nullptr)
{
    QString text = "unchanged";
    const int32_t result = attribute.format(text);
    if (code)
        *code = result;
    return text;
}

} // namespace

class TestQzanKeywordAttributes : public QObject
{
    Q_OBJECT
private slots:
    void everyClassIsBuilt()
    {
        QStringList listed;
        for (const KeywordClassRow &row : kRows)
            listed << row.className;
        QCOMPARE(listed.size(), 40);
        // QMap hands out its keys sorted and without duplicates, so the table's names need sorting
        // too, and a row given twice makes the lists differ.
        QStringList built = factories().keys();
        listed.sort();
        QCOMPARE(built, listed);
    }

    void keywordClass_data()
    {
        QTest::addColumn<int>("row");
        // The row's index is passed, not the row: a column's type has to be known to Qt's
        // meta-type system, and int is. The class name labels the run.
        for (int i = 0; i < int(std::size(kRows)); ++i)
            QTest::newRow(kRows[i].className) << i;
    }

    // Takes one class through its life: unset, set by keyword and by value, "inherit", the
    // overrides, and last the refusals. The steps on one object build on each other, so a check
    // moved between them may meet another state.
    void keywordClass()
    {
        QFETCH(int, row);
        const KeywordClassRow &r = kRows[row];
        const Factory make = factories().value(r.className);
        // An unknown name gives an empty function, and calling that would throw; a misspelt row
        // fails here instead.
        QVERIFY(make);
        const QList<QPair<QString, int>> keywords = keywordsOf(r);
        QVERIFY(!keywords.isEmpty());
        const QString overrides = r.overrides;
        const bool inherit = QString(r.inherit) == "yes";
        const bool length = overrides.contains("length");
        const bool number = overrides.contains("number");
        const bool url = overrides.contains("url");

        // Initial value, not set.
        std::unique_ptr<QzanKeywordAttribute> fresh(make());
        // An unset attribute still reports its initial value, so hasValue is what tells the two
        // states apart.
        QVERIFY(!fresh->hasValue());
        const QString initial = r.initial;
        if (initial == "inherit") {
            QCOMPARE(fresh->enumValue(), int(QzanBaseEnumAttribute::Inherit));
            // The initial value is written out even though nothing was set.
            QCOMPARE(formattedWithCode(*fresh), QString("inherit"));
        } else if (initial == "number override (0)") {
            QCOMPARE(fresh->enumValue(), int(QzanBaseEnumAttribute::NumberOverride));
            // The code alone does not show which number is carried; the text "0" does.
            QCOMPARE(formattedWithCode(*fresh), QString("0"));
        } else {
            QCOMPARE(fresh->enumValue(), initial.toInt());
        }

        // Every keyword parses to its value; plain keywords write themselves back.
        for (const auto &[keyword, value] : keywords) {
            // A new attribute for each keyword, so hasValue cannot be true because of the keyword
            // before it.
            std::unique_ptr<QzanKeywordAttribute> attribute(make());
            QCOMPARE(attribute->parse(keyword), 0);
            QCOMPARE(attribute->enumValue(), value);
            QVERIFY(attribute->hasValue());
            QVERIFY(attribute->isValueSupported(value));
            if (!isOverrideCode(value))
                QCOMPARE(formattedWithCode(*attribute), keyword);

            std::unique_ptr<QzanKeywordAttribute> set(make());
            QCOMPARE(set->setEnumValue(value), 0);
            QCOMPARE(set->enumValue(), value);

            // Keywords are case-sensitive.
            if (keyword.toUpper() != keyword && !length && !number && !url) {
                // Left out are keywords without letters, such as "100", which upper case does not
                // change, and classes with an override, where the text would go on to the length,
                // number or url and give another result.
                QCOMPARE(attribute->parse(keyword.toUpper()), int(QzanResult::EnumUnsupported));
                QCOMPARE(attribute->enumValue(), value);
            }
        }

        // "inherit" exactly where the class accepts it.
        std::unique_ptr<QzanKeywordAttribute> attribute(make());
        QCOMPARE(attribute->isValueSupported(QzanBaseEnumAttribute::Inherit), inherit);
        if (inherit) {
            QCOMPARE(attribute->parse("inherit"), 0);
            QCOMPARE(attribute->enumValue(), int(QzanBaseEnumAttribute::Inherit));
            QCOMPARE(formattedWithCode(*attribute), QString("inherit"));
        } else {
            const int before = attribute->enumValue();
            // Only a failure is asked for, since the code varies: QzanOrient refuses "inherit" but
            // takes numbers, so there the text is judged as a number. setEnumValue below has one
            // code for all classes.
            QVERIFY(attribute->parse("inherit") != 0);
            QCOMPARE(attribute->enumValue(), before);
            QVERIFY(!attribute->hasValue());
            QCOMPARE(attribute->setEnumValue(QzanBaseEnumAttribute::Inherit), int(QzanResult::EnumUnsupported));
        }

        // Override kinds exactly where listed (or where a keyword names them).
        auto named = [&](int code) {
            // Goes by the value and not by the word: QzanGlyph_orientation_vertical lists
            // "LengthOverride" with 0x30000000, the value that other rows give to
            // "NumberOverride".
            for (const auto &keyword : keywords)
                if (keyword.second == code)
                    return true;
            return false;
        };
        QCOMPARE(attribute->isValueSupported(QzanBaseEnumAttribute::LengthOverride),
                 length || named(QzanBaseEnumAttribute::LengthOverride));
        QCOMPARE(attribute->isValueSupported(QzanBaseEnumAttribute::NumberOverride),
                 number || named(QzanBaseEnumAttribute::NumberOverride));
        QCOMPARE(attribute->isValueSupported(QzanBaseEnumAttribute::UrlOverride),
                 url || named(QzanBaseEnumAttribute::UrlOverride));
        // The setters go by the override column alone, and each kind has its own refusal code.
        QCOMPARE(attribute->setLength(QzanLength(2, QzanCoordinate::UnitMm)),
                 length ? 0 : int(QzanResult::EnumNoLength));
        QCOMPARE(attribute->setNumber(3), number ? 0 : int(QzanResult::EnumNoNumber));
        QCOMPARE(attribute->setUrl("#x"), url ? 0 : int(QzanResult::EnumNoUrl));

        // A value that is no keyword is refused and changes nothing.
        std::unique_ptr<QzanKeywordAttribute> other(make());
        // Doubles until no keyword has the value. QzanText_decoration lists 1, 2, 4, 8 and 16,
        // which leads to 32; QzanDirection lists 0 and 1, which leads to 2.
        int unlisted = 1;
        while (named(unlisted))
            unlisted *= 2;
        QVERIFY(!other->isValueSupported(unlisted));
        QVERIFY(!other->isValueSupported(-1));
        QCOMPARE(other->setEnumValue(unlisted), int(QzanResult::EnumUnsupported));
        QVERIFY(!other->hasValue());

        // A text that is no keyword goes to the first override kind, or is refused.
        const int32_t expected = length ? QzanResult::InvalidCoordinate
            : number                    ? QzanResult::InvalidNumber
            : url                       ? QzanResult::Ok
                                        : QzanResult::EnumUnsupported;
        // The refused setEnumValue above left this object unset, so a value found on it after this
        // line comes from parse.
        QCOMPARE(other->parse("no-such-keyword"), expected);
        // Any text will do as a url, so a misspelt keyword is no error in such a class: it is
        // stored and written back as url(...).
        if (url) {
            QCOMPARE(other->enumValue(), int(QzanBaseEnumAttribute::UrlOverride));
            QCOMPARE(formattedWithCode(*other), QString("url(no-such-keyword)"));
        } else {
            // A refused text leaves the attribute unset, not set to its initial value.
            QVERIFY(!other->hasValue());
        }
    }
};

ORVEX_TEST(TestQzanKeywordAttributes)
#include "tst_QzanKeywordAttributes.moc"
