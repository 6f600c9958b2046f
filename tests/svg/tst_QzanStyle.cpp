/*
 * Checks how style text becomes attributes, and how QzanStyle holds them. The same "style"
 * attribute takes two kinds of text: declarations without braces go straight into the element's
 * own attributes, while a sheet with braces is kept as text and parsed into one QzanStyle for each
 * class. findClassStyle then looks such a style up by an element's class name. The later tests
 * treat QzanStyle by itself: what is set at the start, what is written, and what reset, clone and
 * comparison do. Values are mostly read back as text, so that unset attributes can be told from
 * set ones.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlStream.h"
#include "svg/QzanStyle.h"
#include "svg/QzanSvgBase.h"

#include <QTest>

namespace {

template <typename Dictionary> QString textOf(const Dictionary &dictionary, const char *name)
{
    QString text;
    return dictionary.attributeTextByName(name, text) ? text : QString("<none>");
}

template <typename Dictionary> QByteArray written(const Dictionary &dictionary)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    dictionary.writeXmlB(stream);
    return bytes;
}

// Names come in the iteration order of styles(), and the tests compare them as ordered lists.
QStringList classNames(const QzanSvgBase &element)
{
    QStringList names;
    for (const auto &entry : element.styles())
        names << entry.first;
    return names;
}

} // namespace

class TestQzanStyle : public QObject
{
    Q_OBJECT
private slots:
    void inlineDeclarationsSetTheElementsAttributes()
    {
        QzanSvgBase element;
        QCOMPARE(element.setAttributeTextByName("style", "fill:#FF0000; stroke-width:2"), 0);
        QVERIFY(element.getFill().equalsColor(QzanColor("#ff0000")));
        QCOMPARE(textOf(element, "stroke-width"), QString("2"));
        // Inline text is used up by the parsing: its values live on as attributes, and no style
        // text is stored or written, so nothing is stated twice in the output.
        QVERIFY(element.getStyle().isEmpty());
        QVERIFY(element.styles().empty());
        const QByteArray xml = written(element);
        QVERIFY(!xml.contains("style="));
        QVERIFY(xml.contains(" fill=\"rgb(255,0,0)\" "));
    }

    void inlineValuesKeepTheirCase()
    {
        QzanSvgBase element;
        element.setAttributeTextByName(
            "style", "shape-rendering: crispEdges;clip-path :url(#ClipA) ; color-interpolation:linearRGB;");
        // The enum getters return numbers, here 2 for both words. The id in url(#ClipA) is
        // case-sensitive too, so only names and blanks may be normalised, not the values.
        QCOMPARE(element.getShapeRendering(), 2);
        QCOMPARE(element.getColorInterpolation(), 2);
        QCOMPARE(textOf(element, "clip-path"), QString("url(#ClipA)"));
    }

    void badInlineDeclarationsAreDropped()
    {
        QzanSvgBase element;
        // Covers an unknown name, a missing name, a missing colon and an empty part. One valid
        // declaration stands among them to show that parsing goes on after a bad one, and the
        // result stays 0. The names "-" and "parent" must not reach the child list or the parent
        // link.
        QCOMPARE(element.setAttributeTextByName("style", "nonsense:1; :x; fill ; opacity:0.5;; -:y; parent:z"), 0);
        QCOMPARE(textOf(element, "opacity"), QString("0.5"));
        QCOMPARE(textOf(element, "fill"), QString("<none>"));
        QVERIFY(element.getChildren().empty());
        QCOMPARE(element.getParent(), nullptr);
    }

    void styleSheetMakesClassStyles()
    {
        QzanSvgBase element;
        const QString sheet = ".a {fill:red;} .b {stroke:blue;}";
        QCOMPARE(element.setAttributeTextByName("style", sheet), 0);
        // Unlike inline declarations, a sheet stays available as text and is written back
        // unchanged. Its rules fill the class styles only, so the element's own fill stays unset.
        QCOMPARE(element.getStyle(), sheet);
        QVERIFY(written(element).contains("style=\".a {fill:red;} .b {stroke:blue;}\""));
        QCOMPARE(classNames(element), (QStringList{"a", "b"}));
        const QzanStyle &a = *element.styles().at("a");
        const QzanStyle &b = *element.styles().at("b");
        QCOMPARE(a.getId(), QString("a"));
        QCOMPARE(textOf(a, "fill"), QString("red"));
        QCOMPARE(textOf(a, "stroke"), QString("<none>"));
        QCOMPARE(textOf(b, "stroke"), QString("blue"));
        QCOMPARE(textOf(element, "fill"), QString("<none>"));
    }

    void styleSheetDeclarations_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("classes");
        // The last two columns describe only the first class in the list; for further classes just
        // the name is compared.
        QTest::addColumn<QString>("fillOfFirst");
        QTest::addColumn<QString>("widthOfFirst");
        QTest::newRow("blanks around colons") << ".a { fill: red; stroke-width: 2px }" << QStringList{"a"} << "red"
                                              << "2px";
        QTest::newRow("line breaks") << ".a\n{\n  fill:red;\n  stroke-width:3\n}\n" << QStringList{"a"} << "red"
                                     << "3";
        QTest::newRow("selector list") << ".c, .d { fill: blue }" << QStringList{"c", "d"} << "blue" << "<none>";
        QTest::newRow("other selectors are skipped")
            << "rect { fill: red } .c { stroke-width: 1 } #x { fill: blue }" << QStringList{"c"} << "<none>" << "1";
        QTest::newRow("comments") << "/* .x {fill:red} */ .y {fill:blue} /* end */" << QStringList{"y"} << "blue"
                                  << "<none>";
        // The end of the text closes an open rule, so its declarations still count.
        QTest::newRow("unclosed rule") << ".z {fill:red" << QStringList{"z"} << "red" << "<none>";
        // The skip has to match nested braces. Stopping at the first closing one would leave a
        // stray brace in front of .q, and looking inside would create .p.
        QTest::newRow("at-rule skipped whole") << "@media print { .p {fill:red} } .q {fill:lime}"
                                               << QStringList{"q"} << "lime" << "<none>";
        QTest::newRow("names beyond ASCII") << ".größe {fill:red}" << QStringList{"größe"} << "red" << "<none>";
        QTest::newRow("values keep their case") << ".k {fill:url(#GradA)}" << QStringList{"k"} << "url(#GradA)"
                                                << "<none>";
    }
    void styleSheetDeclarations()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, classes);
        QFETCH(QString, fillOfFirst);
        QFETCH(QString, widthOfFirst);
        QzanSvgBase element;
        QCOMPARE(element.parseStyleSheet(sheet), 0);
        // A mismatch ends the test here, so the lookup below runs only when the class exists.
        QCOMPARE(classNames(element), classes);
        const QzanStyle &first = *element.styles().at(classes.first());
        QCOMPARE(textOf(first, "fill"), fillOfFirst);
        QCOMPARE(textOf(first, "stroke-width"), widthOfFirst);
    }

    void aSecondSheetAddsToAnExistingClass()
    {
        QzanSvgBase element;
        element.setAttributeTextByName("style", ".a {fill:red}");
        const QzanStyle *before = element.styles().at("a").get();
        element.setAttributeTextByName("style", ".a {opacity:0.5} .b {fill:blue}");
        // The existing style is extended in place, so a pointer taken earlier still refers to it.
        // The new opacity joins the old fill instead of replacing the whole rule.
        QCOMPARE(element.styles().at("a").get(), before);
        QCOMPARE(textOf(*before, "fill"), QString("red"));
        QCOMPARE(textOf(*before, "opacity"), QString("0.5"));
        QCOMPARE(element.styles().size(), std::size_t(2));
    }

    void textWithoutBracesIsNoSheet()
    {
        QzanSvgBase element;
        // Called directly, parseStyleSheet does not fall back to inline declarations; it makes no
        // class and still returns 0. The choice between the two forms belongs to the "style"
        // attribute.
        QCOMPARE(element.parseStyleSheet("fill:red"), 0);
        QVERIFY(element.styles().empty());
    }

    void findClassStyle()
    {
        QzanSvgBase root;
        root.parseStyleSheet(".axis {stroke:black}");
        QzanSvgBase element;
        // An element without a class and a null element both give null. The element need not be a
        // child of root, since only its class name is used, and that is matched with case.
        QCOMPARE(root.findClassStyle(&element), nullptr);
        QCOMPARE(root.findClassStyle(nullptr), nullptr);
        element.setClass("axis");
        QCOMPARE(root.findClassStyle(&element), root.styles().at("axis").get());
        element.setClass("Axis");
        QCOMPARE(root.findClassStyle(&element), nullptr);
    }

    void newStyleHasOnlyItsName()
    {
        const QzanStyle style("axis");
        QCOMPARE(style.getId(), QString("axis"));
        QString text;
        for (int i = 0; i < style.attributeCount(); ++i) {
            const QByteArray name = style.attributeName(i);
            // These two have a text from the start; for the others attributeTextAt must return
            // false.
            const bool expected = name == "id" || name == "externalResourcesRequired";
            QCOMPARE(style.attributeTextAt(i, text), expected);
        }
        QCOMPARE(QzanStyle().getId(), QString("noname"));
        QVERIFY(!style.hasContent());
        QCOMPARE(style.rawTextAttributeIndex(), -1);
    }

    void styleWritesAnEmptyElement()
    {
        QzanStyle style("axis");
        QCOMPARE(style.setAttributeTextByName("fill", "red"), 0);
        QCOMPARE(style.setAttributeTextByName("stroke-width", "2"), 0);
        // Transform is refused here, although QzanSvgBase elements take it.
        QCOMPARE(style.setAttributeTextByName("transform", "scale(2)"), int(QzanResult::UnknownElement));
        // Unset attributes are left out. As hasContent() is false, the element closes itself
        // instead of getting an end tag.
        QCOMPARE(written(style),
                 QByteArray("<-  id=\"axis\" externalResourcesRequired=\"0\" fill=\"red\" stroke-width=\"2\"/>\n"));
    }

    void styleProperties()
    {
        QzanStyle style;
        style.setAttributeTextByName("font-weight", "bold");
        QCOMPARE(style.getFontWeight(), 1);
        style.setAttributeTextByName("font-weight", "normal");
        QCOMPARE(style.getFontWeight(), 0);
        style.setAttributeTextByName("externalResourcesRequired", "yes");
        QCOMPARE(textOf(style, "externalResourcesRequired"), QString("0"));
        style.setAttributeTextByName("stroke-dasharray", "4,2");
        QCOMPARE(textOf(style, "stroke-dasharray"), QString("4,2"));
        style.setAttributeTextByName("stroke-dasharray", "");
        // Empty text gives a list with one 0, not an empty list.
        QCOMPARE(style.getStrokeDasharray(), QzanDashArray{0});
        // The three numbers are red, blue, green in that order, so the 1 in the middle comes back
        // as blue.
        style.setStroke(0, 1, 0);
        double red, green, blue;
        style.getStroke().getRgbF(red, green, blue);
        QCOMPARE(blue, 1.0);
        QCOMPARE(green, 0.0);
    }

    void resetKeepsValuesButUnsetsThem()
    {
        QzanStyle style("axis");
        style.setAttributeTextByName("fill", "red");
        style.setAttributeTextByName("font-size", "12pt");
        style.setAttributeTextByName("font-family", "Serif");
        style.reset();
        QCOMPARE(style.getId(), QString("noname"));
        QCOMPARE(textOf(style, "fill"), QString("<none>"));
        // The colour keeps its old name after a reset and is merely marked as unset, so the name
        // alone does not tell whether a fill applies. Numbers and strings do go back to 0 and
        // empty.
        QCOMPARE(style.getFill().name(), QString("red"));
        QCOMPARE(style.getFontSize().doubleValue(), 0.0);
        QCOMPARE(style.getFontFamily(), QString());
    }

    void cloneAndCompare()
    {
        QzanStyle style("axis");
        style.setAttributeTextByName("fill", "red");
        style.setAttributeTextByName("stroke-dasharray", "5,3");
        style.setAttributeTextByName("text-anchor", "middle");
        // Without a target clone() returns a new object that the caller owns; with one it fills
        // that object and returns its address.
        std::unique_ptr<QzanStyle> copy(style.clone());
        QVERIFY(style.equals(*copy));
        QCOMPARE(copy->getId(), QString("axis"));
        copy->setAttributeTextByName("text-anchor", "end");
        QVERIFY(!style.equals(*copy));
        QzanStyle target;
        QCOMPARE(style.clone(&target), &target);
        QVERIFY(target.equals(style));
        // The getter hands out a reference, so this changes target itself: 5,3,1 against 5,3.
        target.getStrokeDasharray().push_back(1);
        QVERIFY(!target.equals(style));
    }
};

ORVEX_TEST(TestQzanStyle)
#include "tst_QzanStyle.moc"
