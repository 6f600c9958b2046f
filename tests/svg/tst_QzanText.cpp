/*
 * Checks text elements from both sides: text built through the setters and appenders, and text
 * read from markup. Spans are the common carrier: lines of a text, loose character data and the
 * content of text paths all end up as tspan children, and a flag marks those that stand for bare
 * character data. Further cases cover position lists, white space collapsing across neighbouring
 * and nested spans, and copying. The last case joins the two sides by writing a built text,
 * reading it again and comparing both the XML and the trees.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"
#include "svg/QzanTextPath.h"
#include "svg/QzanTref.h"
#include "svg/QzanTspan.h"

#include "SvgDocumentReader.h"

#include <QTest>

namespace {

QzanTspan *spanAt(QzanSvgBase &parent, std::size_t index)
{
    // An index past the end and a child of another type both give null.
    return index < parent.getChildren().size() ? dynamic_cast<QzanTspan *>(parent.getChildren()[index].get())
                                               : nullptr;
}

QStringList contents(const QzanSvgBase &parent)
{
    QStringList texts;
    for (const auto &child : parent.getChildren()) {
        // Children that are not spans are passed over and nested ones are not entered, so a text
        // path beside a span adds nothing to the list.
        if (auto *span = dynamic_cast<QzanTspan *>(child.get()))
            texts.append(span->getContent());
    }
    return texts;
}

// The text element read from a document holding one.
QzanText *readText(QzanSvg &root, const QByteArray &xml)
{
    SvgDocumentReader reader;
    // The pointer returned belongs to root, so root must outlive it. A failed read, an empty
    // document or a first child that is not a text gives null.
    if (reader.read("<svg>" + xml + "</svg>", root) != 0 || root.getChildren().empty())
        return nullptr;
    return dynamic_cast<QzanText *>(root.getChildren().front().get());
}

} // namespace

class TestQzanText : public QObject
{
    Q_OBJECT
private slots:
    void lineSplitter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("useY");
        QTest::addColumn<QStringList>("lines");
        // An empty line keeps a span of its own, so the line count matches what was typed. In the
        // same way an empty text makes one empty span, and a trailing line feed adds one more at
        // the end.
        QTest::newRow("three lines") << "a\n\nb" << false << QStringList{"a", "", "b"};
        QTest::newRow("three lines with y") << "a\n\nb" << true << QStringList{"a", "", "b"};
        QTest::newRow("empty text") << "" << false << QStringList{""};
        // Only the line feed splits; a carriage return before it stays in the content.
        QTest::newRow("carriage returns stay") << "a\r\nb" << true << QStringList{"a\r", "b"};
        QTest::newRow("trailing line feed") << "a\n" << false << QStringList{"a", ""};
    }
    void lineSplitter()
    {
        QFETCH(QString, text);
        QFETCH(bool, useY);
        QFETCH(QStringList, lines);
        QzanText element;
        element.appendText("before");
        // The return value counts the new lines only. The run added before stays in front, so
        // three lines leave four children and the loop below starts at index 1.
        QCOMPARE(element.setTextAt(QzanCoordinate(10), QzanCoordinate(20), text, useY), lines.size());
        QCOMPARE(int(element.getChildren().size()), lines.size() + 1);
        QCOMPARE(contents(element), QStringList{"before"} + lines);
        for (int i = 1; i <= lines.size(); ++i) {
            QzanTspan *span = spanAt(element, i);
            QVERIFY(!span->isTextRun());
            // Position lists are written with a space after each item, the last one included,
            // hence the trailing space here and in the other list comparisons.
            QCOMPARE(attributeText(*span, "x"), QString("10 "));
            // Each span repeats x and moves down by one em, so the lines start at the same x, one
            // below the other.
            QCOMPARE(attributeText(*span, "dy"), QString("1em "));
            QCOMPARE(span->getDy().front()->unit(), int32_t(QzanCoordinate::UnitEm));
            QCOMPARE(attributeText(*span, "y"), QString(useY ? "20 " : "<none>"));
        }
        // Only the spans get positions here; setText is the call that also positions the element
        // itself.
        QVERIFY(element.getX().empty() && element.getY().empty());
    }

    void setTextPutsTheLinesAtThePoint()
    {
        QzanText element;
        // The point is stored on the element and x is repeated on each span, while the spans get
        // no y and depend on their dy alone.
        QCOMPARE(element.setText(12.5, -4, "Nose\nTube"), 2);
        QCOMPARE(attributeText(element, "x"), QString("12.5 "));
        QCOMPARE(attributeText(element, "y"), QString("-4 "));
        QCOMPARE(contents(element), (QStringList{"Nose", "Tube"}));
        QCOMPARE(attributeText(*spanAt(element, 0), "y"), QString("<none>"));
        QCOMPARE(attributeText(*spanAt(element, 1), "x"), QString("12.5 "));

        // A second call replaces the position but appends its line, so two old spans and one new
        // one remain.
        element.setText(1, 2, "again");
        QCOMPARE(attributeText(element, "y"), QString("2 "));
        QCOMPARE(element.getChildren().size(), std::size_t(3));
    }

    void positionLists_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("result");
        // Commas and spaces both separate, and the empty pieces between them are dropped.
        QTest::newRow("commas and spaces") << QByteArray("x") << "1, 2,,3" << "1 2 3 " << 0;
        // The result reflects only how the last piece went. "1 abc 2" ends well and returns 0,
        // while "1 2 abc" ends badly and returns an error; both keep 1 and 2.
        QTest::newRow("bad piece inside is dropped") << QByteArray("x") << "1 abc 2" << "1 2 " << 0;
        QTest::newRow("bad last piece is reported")
            << QByteArray("x") << "1 2 abc" << "1 2 " << int(QzanResult::InvalidCoordinate);
        // The tab stays inside the piece, so "1\t2" is one unreadable coordinate and the list ends
        // up empty.
        QTest::newRow("tab is no separator")
            << QByteArray("y") << "1\t2" << "<none>" << int(QzanResult::InvalidCoordinate);
        QTest::newRow("empty") << QByteArray("y") << "" << "<none>" << 0;
        QTest::newRow("lengths with units") << QByteArray("dy") << "1em,2mm" << "1em 2mm " << 0;
        QTest::newRow("rotations") << QByteArray("rotate") << "45 -90.5" << "45 -90.5 " << 0;
        QTest::newRow("bad rotation") << QByteArray("rotate") << "45 x" << "45 " << int(QzanResult::InvalidNumber);
    }
    void positionLists()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(int, result);
        QzanText element;
        element.addPosition(7, 8);
        QCOMPARE(element.setAttributeTextByName(name, text), result);
        QCOMPARE(attributeText(element, name), written);

        QzanTspan span;
        QCOMPARE(span.setAttributeTextByName(name, text), result);
        QCOMPARE(attributeText(span, name), written);
    }

    void listSettersTakeTheItemsOver()
    {
        QzanText element;
        element.addPosition(1, 2);
        QzanCoordinateList items;
        items.push_back(std::make_unique<QzanCoordinate>(3));
        items.push_back(std::make_unique<QzanCoordinate>(4.5, QzanCoordinate::UnitMm));
        const QzanCoordinate *second = items[1].get();
        // The list is moved in and replaces the position set above. Comparing the address of the
        // second item shows that the same object is kept and not a copy.
        QCOMPARE(element.setX(std::move(items)), 2);
        QCOMPARE(element.getX()[1].get(), second);
        QCOMPARE(attributeText(element, "x"), QString("3 4.5mm "));
    }

    void characterDataBecomesTextRuns()
    {
        QzanSvg root;
        // The loose text on either side of the span becomes separate spans marked as text runs,
        // with their spaces kept, while the written tspan is not marked.
        QzanText *text = readText(root, "<text>Hello <tspan>big</tspan> world</text>");
        QVERIFY(text);
        QCOMPARE(contents(*text), (QStringList{"Hello ", "big", " world"}));
        QVERIFY(spanAt(*text, 0)->isTextRun());
        QVERIFY(!spanAt(*text, 1)->isTextRun());
        QVERIFY(spanAt(*text, 2)->isTextRun());
    }

    void characterDataAfterANestedSpanIsKept()
    {
        QzanSvg root;
        QzanText *text = readText(root, "<text><tspan>a<tspan>b</tspan>c</tspan></text>");
        QVERIFY(text);
        QzanTspan *outer = spanAt(*text, 0);
        // A span stores the characters before its first child in itself. The "c" after the nested
        // span can't go there without changing the order, so it becomes a text run child behind
        // "b".
        QCOMPARE(outer->getContent(), QString("a"));
        QCOMPARE(contents(*outer), (QStringList{"b", "c"}));
        QVERIFY(spanAt(*outer, 1)->isTextRun());
    }

    void whitespaceCollapsing_data()
    {
        QTest::addColumn<QStringList>("spans");
        QTest::addColumn<QStringList>("collapsed");
        QTest::newRow("space between words") << QStringList{"Hello ", "world"} << QStringList{"Hello ", "world"};
        QTest::newRow("leading space survives")
            << QStringList{"a", " b", "c"} << QStringList{"a", " b", "c"};
        // Leading spaces shrink to one, and those at the end of the whole text go completely, so "
        // x  " becomes " x".
        QTest::newRow("single span") << QStringList{"  x  "} << QStringList{" x"};
        // Line feeds at the edges vanish without leaving a space, even when they stand next to
        // one, as the last row shows.
        QTest::newRow("line feeds give no space") << QStringList{"\nHello\n"} << QStringList{"Hello"};
        // White space is joined across span borders: the space ending the first span is kept and
        // the one opening the second is dropped.
        QTest::newRow("two spaces become one") << QStringList{"a ", " b"} << QStringList{"a ", "b"};
        // Only the edges of a span are touched; the line feed and spaces between two words stay as
        // they are.
        QTest::newRow("inner white space stays") << QStringList{"a\n  b"} << QStringList{"a\n  b"};
        QTest::newRow("runs of spaces") << QStringList{" a  ", "\t b \n"} << QStringList{" a ", "b"};
        QTest::newRow("space beside a line feed") << QStringList{"\n x"} << QStringList{" x"};
    }
    void whitespaceCollapsing()
    {
        QFETCH(QStringList, spans);
        QFETCH(QStringList, collapsed);
        QzanText text;
        for (const QString &content : spans)
            text.appendTspan()->setContent(content);
        text.collapseWhitespace();
        QCOMPARE(contents(text), collapsed);

        // A text path collapses its own spans separately, and the same table must hold for it.
        QzanTextPath textPath;
        for (const QString &content : spans)
            textPath.appendTspan()->setContent(content);
        textPath.collapseWhitespace();
        QCOMPARE(contents(textPath), collapsed);
    }

    void collapsingReachesSpansAtAnyDepth()
    {
        QzanText text;
        text.appendText("Go ");
        QzanTextPath *path = text.appendTextPath("#curve", "  up ");
        path->appendTspan()->setContent(" there ");
        // This call enters nested elements but doesn't trim the end of the text. The space after
        // "Go" uses up those before "up", the one after "up" uses up the one before "there", and
        // the one after "there" stays.
        QCOMPARE(text.collapseWhitespaceIn(&text), 2);
        QCOMPARE(contents(text), QStringList{"Go "});
        QCOMPARE(contents(*path), (QStringList{"up ", "there "}));

        // The full collapse also trims the end, and it finds the last span although that sits one
        // level down, inside the path.
        text.collapseWhitespace();
        QCOMPARE(contents(*path), (QStringList{"up ", "there"}));
    }

    void textPathCollapseEndsAfterTheLastChild()
    {
        QzanTextPath path;
        path.appendTspan()->setContent("a");
        path.appendTspan()->setContent("b ");
        // The reference comes after the last span and carries no content, yet the space after "b"
        // must still be trimmed as the end of the text.
        path.appendChild(std::make_unique<QzanTref>());
        path.collapseWhitespace();
        QCOMPARE(contents(path), (QStringList{"a", "b"}));
    }

    void appendTextExtendsTheLastTextRun()
    {
        QzanText text;
        text.appendText("ab");
        // Text added right after a text run extends that run, so "ab" and "cd" share one span.
        text.appendText("cd");
        QCOMPARE(contents(text), QStringList{"abcd"});
        QCOMPARE(text.getChildren().front()->getParent(), &text);
        // The empty span is not a text run, so it ends the merging and "ef" opens a new run behind
        // it.
        text.appendTspan();
        text.appendText("ef");
        QCOMPARE(contents(text), (QStringList{"abcd", "", "ef"}));
        QVERIFY(spanAt(text, 2)->isTextRun());
    }

    void appendTextPathHoldsOneTextRun()
    {
        QzanText text;
        // The path belongs to the text; the pointer returned only gives access to it.
        QzanTextPath *path = text.appendTextPath("#curve", "along");
        QCOMPARE(text.getChildren().back().get(), path);
        QCOMPARE(path->getXlinkHref(), QString("#curve"));
        QCOMPARE(contents(*path), QStringList{"along"});
        QVERIFY(spanAt(*path, 0)->isTextRun());
        // No line break is written between the inner span and the closing tag, since on reading it
        // would count as character data.
        QCOMPARE(writtenXml(*path), QByteArray("<textPath  externalResourcesRequired=\"0\" xlink:href=\"#curve\">"
                                               "<tspan  externalResourcesRequired=\"0\">along</tspan></textPath>\n"));
    }

    void cloneIsEqualAndCopiesTheItems()
    {
        QzanText empty;
        QVERIFY(std::unique_ptr<QzanSvgBase>(empty.clone())->equals(empty));

        QzanText text;
        text.setAttributeTextByName("rotate", "10 20");
        text.setAttributeTextByName("font-weight", "bold");
        text.setText(1, 2, "a\nb");
        const std::unique_ptr<QzanSvgBase> copy(text.clone());
        QVERIFY(copy->equals(text));
        auto *textCopy = static_cast<QzanText *>(copy.get());
        // Equal values are not enough: the copy needs its own items. Otherwise setting its first
        // rotation to 11 would also change the source, which must still read "10 20 ".
        QVERIFY(textCopy->getRotate()[0].get() != text.getRotate()[0].get());
        textCopy->getRotate()[0]->setValue(11);
        QVERIFY(!copy->equals(text));
        QCOMPARE(attributeText(text, "rotate"), QString("10 20 "));
    }

    void textRunIsNotCloned()
    {
        const QzanTspan run(QString("words"));
        QVERIFY(run.isTextRun());
        const std::unique_ptr<QzanSvgBase> copy(run.clone());
        // The copy loses the text run mark but still compares equal, so equals() can't be used to
        // tell a run from an ordinary span.
        QVERIFY(!static_cast<QzanTspan *>(copy.get())->isTextRun());
        QVERIFY(copy->equals(run));
    }

    void spansWriteTheirContentOnTheTagLine_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << "big" << QByteArray("<tspan  externalResourcesRequired=\"0\">big</tspan>\n");
        // Content with markup characters goes into a CDATA section instead of being escaped.
        QTest::newRow("markup in CDATA")
            << "a<b" << QByteArray("<tspan  externalResourcesRequired=\"0\"><![CDATA[a<b]]></tspan>\n");
        // The closing tag is written even without content.
        QTest::newRow("empty") << "" << QByteArray("<tspan  externalResourcesRequired=\"0\"></tspan>\n");
        // Content stands right against the tags, because indentation or line breaks there would
        // become part of the text.
        QTest::newRow("spaces") << " a " << QByteArray("<tspan  externalResourcesRequired=\"0\"> a </tspan>\n");
    }
    void spansWriteTheirContentOnTheTagLine()
    {
        QFETCH(QString, content);
        QFETCH(QByteArray, written);
        QzanTspan span;
        span.setContent(content);
        QCOMPARE(writtenXml(span), written);

        QzanSvg root;
        SvgDocumentReader reader;
        // The text element gives the span a parent that accepts it, so the bare output can be read
        // back as a document.
        QCOMPARE(reader.read("<svg><text>" + writtenXml(span) + "</text></svg>", root), 0);
        QzanTspan *read = spanAt(*root.getChildren().front(), 0);
        QCOMPARE(read->getContent(), content);
        QVERIFY(!read->isTextRun());
        QVERIFY(read->equals(span));
    }

    void textReferenceWritesItsLinkButNotItsContent()
    {
        QzanTref reference;
        reference.setXlinkHref("#label");
        reference.setContent("from the label");
        // The content set above is left out and only the link is written. Reading is just as
        // strict: the characters inside the tref are dropped.
        QCOMPARE(writtenXml(reference),
                 QByteArray("<tref  externalResourcesRequired=\"0\" xlink:href=\"#label\"></tref>\n"));

        QzanSvg root;
        QzanText *text = readText(root, "<text><tref xlink:href=\"#label\">ignored</tref></text>");
        QVERIFY(text);
        auto *read = dynamic_cast<QzanTref *>(text->getChildren().front().get());
        QVERIFY(read);
        QCOMPARE(read->getContent(), QString());
        QCOMPARE(read->getXlinkHref(), QString("#label"));
    }

    void textPathTakesCharacterDataAndKeepsItsCacheToItself()
    {
        QzanSvg root;
        QzanText *text =
            readText(root, "<text><textPath xlink:href=\"#p\" startOffset=\"10%\">along</textPath></text>");
        QVERIFY(text);
        auto *path = dynamic_cast<QzanTextPath *>(text->getChildren().front().get());
        QVERIFY(path);
        QCOMPARE(contents(*path), QStringList{"along"});
        QVERIFY(spanAt(*path, 0)->isTextRun());
        QCOMPARE(path->getStartoffset().unit(), int32_t(QzanCoordinate::UnitPercent));

        // Filled by hand to stand in for a computed layout. The clone must start with an empty
        // one, and the comparison must ignore it, or a copy would differ from its source as soon
        // as the source had been laid out.
        path->layout().points = {QPoint(0, 0), QPoint(10, 0)};
        path->layout().count = 2;
        path->distances() = {0, 10};
        const std::unique_ptr<QzanSvgBase> copy(path->clone());
        auto *pathCopy = static_cast<QzanTextPath *>(copy.get());
        QVERIFY(pathCopy->equals(*path));
        QVERIFY(pathCopy->layout().points.isEmpty());
        QCOMPARE(pathCopy->layout().count, 0);
        QVERIFY(pathCopy->distances().isEmpty());
    }

    void writtenTextReadsBackEqual()
    {
        QzanSvg root;
        root.clear(false);
        QzanText *text = root.createText();
        text->setAttributeTextByName("text-anchor", "middle");
        // An empty middle line, spaces at the edges and an ampersand are the parts most easily
        // lost between writing and reading.
        text->setText(10, 20, "first\n\n  third & last  ");
        // The last span comes from setText and is not a text run, so this adds a separate run
        // behind it.
        text->appendText("run");
        text->appendTextPath("#curve", " on a path ");
        root.setParentRecursive(nullptr);

        const QByteArray xml = writtenXml(root);
        QzanSvg read;
        SvgDocumentReader reader;
        QCOMPARE(reader.read(xml, read), 0);
        // Parent links are set on both trees before they are compared, as the built tree had them
        // set above.
        read.setParentRecursive(nullptr);
        QCOMPARE(writtenXml(read), xml);
        QVERIFY(read.equals(root));
    }
};

ORVEX_TEST(TestQzanText)
#include "tst_QzanText.moc"
