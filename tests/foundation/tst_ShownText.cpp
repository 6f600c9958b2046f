#include "common/HandedMarkup.h"
#include "common/HostileMarkup.h"
#include "common/LaidOutText.h"
#include "common/MarkupTexts.h"
#include "common/ShapedText.h"
#include "common/TestMain.h"
#include "common/VisualOrder.h"

#include "foundation/QzanNoResourceDocument.h"
#include "foundation/ShownText.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <limits>

// The text a widget that guesses rich text is given: shown as written, or as the program's document.
class TestShownText : public QObject
{
    Q_OBJECT
private slots:
    // Texts of files and servers, and texts with line breaks, runs of blanks and an escaped bracket, read
    // as written by a label that guesses.
    void aWrittenTextIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts())
            QTest::addRow("%s", markup.name) << markup.text;
        QTest::newRow("two lines after markup") << "<b>Wrenfield</b> Starter\nCN and CP Vs. Angle of attack";
        QTest::newRow("blanks and a tab") << "<i>a</i>  b\tc ";
        QTest::newRow("an escaped bracket") << "Kestrel &lt;K&gt; motors";
        QTest::newRow("comparisons") << "a < b > c";
        QTest::newRow("a document's start") << "<!DOCTYPE html><html><body>x</body></html>";
    }
    void aWrittenTextIsShownAsWritten()
    {
        QFETCH(QString, text);
        markuptexts::watchedPictureOpened();
        QCOMPARE(markuptexts::shownAs(shownText(text, TextKind::Written, ShownLength::Line)), text);
        QLabel label(shownText(text, TextKind::Written, ShownLength::Line));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCOMPARE(markuptexts::redPixels(label.grab().toImage()), 0);
        QVERIFY(!markuptexts::watchedPictureOpened());
    }

    // Given as they are, the texts of files and servers are markup to a label: the red picture is drawn,
    // the watched one read.
    void theTextsAreMarkupToALabel_data()
    {
        QTest::addColumn<QString>("text");
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts())
            QTest::addRow("%s", markup.name) << markup.text;
    }
    void theTextsAreMarkupToALabel()
    {
        QFETCH(QString, text);
        markuptexts::watchedPictureOpened();
        QVERIFY(markuptexts::shownAs(text) != text);
        QLabel label(text);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        const int red = markuptexts::redPixels(label.grab().toImage());
        QCOMPARE(red > 0, QByteArray(QTest::currentDataTag()) == "a picture");
        QCOMPARE(markuptexts::watchedPictureOpened(), QByteArray(QTest::currentDataTag()) == "a watched picture");
    }

    // A text Qt takes as plain text stays as it is.
    void aPlainTextStaysAsItIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a name") << "Wrenfield Starter";
        QTest::newRow("a comparison") << "mass < 5 g";
        QTest::newRow("two lines") << "Wrenfield Starter\nCN and CP Vs. Angle of attack";
        QTest::newRow("a tag on the second line") << "Wrenfield\n<b>Starter</b>";
        QTest::newRow("empty") << "";
    }
    void aPlainTextStaysAsItIs()
    {
        QFETCH(QString, text);
        QCOMPARE(shownText(text, TextKind::Written, ShownLength::Line), text);
    }

    // The program's document, and the markup of a server, is taken as rich text, also where it begins
    // with text.
    void aDocumentIsRichText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        for (const auto &[name, kind] : {std::pair("document", TextKind::Document), std::pair("markup", TextKind::Markup)}) {
            QTest::addRow("%s, begins with a tag", name) << int(kind) << "<h1>Kestrel</h1><p>1.2</p>" << "Kestrel\n1.2";
            QTest::addRow("%s, begins with text", name)
                << int(kind) << "Copyright &copy; Ambrix<br>1.2" << QString::fromUtf8("Copyright © Ambrix\n1.2");
        }
    }
    void aDocumentIsRichText()
    {
        QFETCH(int, kind);
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QVERIFY(Qt::mightBeRichText(shownText(html, TextKind(kind), ShownLength::MessageDocument)));
        QCOMPARE(markuptexts::shownAs(shownText(html, TextKind(kind), ShownLength::MessageDocument)), shown);
    }

    // The markup of a server is brought to a few elements before Qt reads it: paragraphs, breaks,
    // headings, lists, bold, italic and underlined text and links; a table's rows are lines of text,
    // their cells three blanks apart (two of them no-break spaces). Sizes, styles, pictures, style
    // sheets, scripts and comments are left out, their texts kept, and blanks are joined as Qt joins
    // them. What Qt reads names no other element and no attribute but a link's address.
    void aServersMarkupIsBroughtToAFewElements_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a heading and a list") << "<h2>Orvex 11.0.2</h2><ul><li>Faster fin flutter check</li></ul>"
                                              << "Orvex 11.0.2\nFaster fin flutter check";
        QTest::newRow("sizes and styles")
            << "<p style=\"font-size:200px\"><font size=7><span style=\"color:red\">Kestrel</span></font> <big>Dart</big></p>"
            << "Kestrel Dart";
        QTest::newRow("a picture") << "<img src=\"" + markuptexts::watchedPictureUrl() + "\" width=99999>Kestrel" << "Kestrel";
        QTest::newRow("a title, a style sheet, a script and a comment")
            << "<title>Orvex</title><style>p{font-size:90px}</style><script>x < y</script><!-- <p>no --><p>Kestrel</p>"
            << "Kestrel";
        QTest::newRow("a table") << "<table border=9 cellpadding=500><tr><th>Motor</th><th>Delay</th></tr>"
                                    "<tr><td colspan=9>OX-C5</td><td rowspan=2>5</td></tr></table>"
                                 << "Motor   Delay\nOX-C5   5"; // a no-break space reads as a blank
        QTest::newRow("references") << "&lt;b&gt; &amp; &#x4B;&#101;&copy; &unknown; &#0; &#1114112; & x &#0000000000075;"
                                    << QString::fromUtf8("<b> & Ke© &unknown; \uFFFD \uFFFD & x K");
        QTest::newRow("blanks between tags") << "<p>  Kestrel \n <b> Dart </b>  </p>\n<p>\tWrenfield</p>"
                                             << "Kestrel Dart\nWrenfield";
        QTest::newRow("comparisons") << "a < b > c" << "a < b > c";
        // A line may break after each 32 letters of a longer word, at a zero-width space.
        const QString w32(32, QLatin1Char('w'));
        const QString mark(QChar(0x0301));
        QTest::newRow("a long word") << "<p>" + w32 + "<b>" + w32 + "</b>" + QString(20, 'w') + " " + w32 + "w"
                                     << w32 + QChar(0x200B) + w32 + QChar(0x200B) + QString(20, 'w') + " " + w32 + QChar(0x200B) + "w";
        QTest::newRow("a long word with marks") << (QString("w") + mark).repeated(33)
                                                << (QString("w") + mark).repeated(32) + QChar(0x200B) + "w" + mark;
        QTest::newRow("a tag the markup ends in") << "Kestrel<b class=\"x" << "Kestrel";
        QTest::newRow("capitals") << "<P>Kestrel<BR>Dart</P>" << "Kestrel\nDart";
        QTest::newRow("quotes and divisions") << "<blockquote>Kestrel</blockquote><div><div>Dart</div></div>"
                                              << "Kestrel\nDart";
        QTest::newRow("a link") << "<a href='https://updates.invalid/notes?a=\"1\"&amp;b=2' style=\"font-size:90px\">notes</a>"
                                << "notes";
    }
    void aServersMarkupIsBroughtToAFewElements()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        markuptexts::watchedPictureOpened();
        const QString markup = shownText(html, TextKind::Markup, ShownLength::Document);
        QzanNoResourceDocument document;
        document.setHtml(markup);
        QCOMPARE(document.toPlainText(), shown);
        static const QRegularExpression tag(QStringLiteral("<(/?)([^ >]*)([^>]*)>"));
        static const QRegularExpression fewElements(QStringLiteral("p|div|h[1-6]|ul|ol|li|br|b|i|u|a"));
        for (auto match = tag.globalMatch(markup); match.hasNext();) {
            const QRegularExpressionMatch element = match.next();
            QVERIFY2(fewElements.match(element.captured(2), 0, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchoredMatchOption).capturedLength() == element.captured(2).size(),
                     qPrintable(element.captured(0)));
            QVERIFY2(element.captured(3).isEmpty() || (element.captured(2) == "a" && element.captured(3).startsWith(" href=\"")),
                     qPrintable(element.captured(0)));
        }
        QVERIFY(!markuptexts::watchedPictureOpened());
    }

    // A link's address reaches Qt as the address it is, whatever quotes and brackets it holds: the
    // link's text is an anchor to it, in no other format than the link's.
    void aLinksAddressReachesQtWhole_data()
    {
        QTest::addColumn<QString>("href");
        QTest::newRow("a double quote and a style") << "https://updates.invalid/x\" style=\"font-size:900px";
        QTest::newRow("a bracket") << "https://updates.invalid/<b>notes</b>";
        QTest::newRow("an ampersand") << "https://updates.invalid/notes?a=1&b=2";
    }
    void aLinksAddressReachesQtWhole()
    {
        QFETCH(QString, href);
        const QString html = "<a href='" + QString(href).replace("&", "&amp;") + "'>notes</a>";
        QzanNoResourceDocument document;
        document.setHtml(shownText(html, TextKind::Markup, ShownLength::Document));
        QCOMPARE(document.toPlainText(), QStringLiteral("notes"));
        const QTextBlock block = document.begin();
        QVERIFY(block.begin() != block.end());
        const QTextCharFormat format = block.begin().fragment().charFormat();
        QVERIFY(format.isAnchor());
        QCOMPARE(QUrl::fromPercentEncoding(format.anchorHref().toUtf8()), href);
        QVERIFY2(!format.hasProperty(QTextFormat::FontPixelSize) && !format.hasProperty(QTextFormat::FontPointSize),
                 qPrintable(document.toHtml()));
    }

    // A text longer than its bound keeps its start and says how long the whole was; a written text
    // that begins with markup is still shown as written. Within the bound it stays as it is.
    void aLongTextIsCut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bound");
        QTest::addColumn<QString>("kept"); // what is shown before the note; the whole text when not cut
        const QString words = QString("Kestrel motors wait. ").repeated(200); // 4200 characters
        QTest::newRow("plain, within the bound") << int(TextKind::Plain) << words << 4200 << words;
        QTest::newRow("plain, one longer") << int(TextKind::Plain) << words << 4199 << words.left(4199);
        QTest::newRow("written, cut") << int(TextKind::Written) << words << 1000 << words.left(1000);
        QTest::newRow("written markup, cut") << int(TextKind::Written) << "<b>" + words << 1000
                                             << QString("<b>" + words).left(1000);
        // A pair of surrogates (a character beyond 16 bits) is not split.
        const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // U+1D11E
        QTest::newRow("surrogates at the cut") << int(TextKind::Plain) << "ab" + clef + "cd" << 3 << "ab";
        // Lines count too: a bound of 100 characters keeps 100 / 20 = 5 line breaks.
        const QString lines = QString("a\n").repeated(50);
        QTest::newRow("lines, cut") << int(TextKind::Plain) << lines << 100 << QString("a\n").repeated(5) + "a";
        QTest::newRow("lines, within") << int(TextKind::Plain) << QString("a\n").repeated(5) << 100
                                       << QString("a\n").repeated(5);
    }
    void aLongTextIsCut()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, bound);
        QFETCH(QString, kept);
        showsKept(TextKind(kind), text, TextBound{bound, ShownLength::MarksPerLetter}, kept);
    }

    // A long document keeps what the start of its markup shows, and a last paragraph says it was cut:
    // outside a table or a list it was cut in, and also where the cut falls inside a comment or a style
    // sheet, which show nothing. What it lays out stays within the bound.
    void aLongDocumentIsCut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("start"); // of what the document shows
        const QString items = QString("<li>Faster fin flutter check</li>\n").repeated(2000);
        const QString table = "<table>" + QString("<tr><td>impulse-class</td><td>K</td></tr>\n").repeated(2000) + "</table>";
        for (const auto &[name, kind] : {std::pair("document", TextKind::Document), std::pair("markup", TextKind::Markup)}) {
            QTest::addRow("%s, one paragraph", name) << int(kind) << "<p>" + QString("Kestrel motors wait. ").repeated(3000) + "</p>"
                                                     << "Kestrel motors wait. Kestrel";
            QTest::addRow("%s, a long list", name) << int(kind) << "<h2>Orvex 11.0.2</h2><ul>" + items + "</ul>"
                                                   << "Orvex 11.0.2\nFaster fin flutter check\n";
            QTest::addRow("%s, a long table", name)
                << int(kind) << table
                // A document's table begins after an empty paragraph; markup's rows are lines.
                << (kind == TextKind::Document ? "\nimpulse-class\nK\n" : "impulse-class   K\nimpulse-class   K\n");
            QTest::addRow("%s, an endless comment", name) << int(kind) << "<p>Kestrel</p><!-- " + QString("x").repeated(60000)
                                                          << "Kestrel";
            QTest::addRow("%s, an endless style sheet", name)
                << int(kind) << "<p>Kestrel</p><style>" + QString("p{}").repeated(20000) << "Kestrel";
        }
    }
    void aLongDocumentIsCut()
    {
        QFETCH(int, kind);
        QFETCH(QString, html);
        QFETCH(QString, start);
        const int bound = 16000;
        const QString shown = shownText(html, TextKind(kind), TextBound{bound, ShownLength::MarksPerLetter});
        QVERIFY(Qt::mightBeRichText(shown));
        QTextDocument document;
        document.setHtml(shown);
        // The characters of the markup kept, and those of the note.
        QVERIFY2(document.characterCount() <= bound + 100, qPrintable(QString::number(document.characterCount())));
        const QString read = document.toPlainText();
        QVERIFY2(read.startsWith(start), qPrintable(read.left(200)));
        QVERIFY2(read.endsWith(QString::fromUtf8("… (cut: the whole text holds %1 characters)").arg(html.size())),
                 qPrintable(read.right(200)));
        // The note is a paragraph of the document itself, in no table or list.
        const QTextBlock last = document.lastBlock();
        QVERIFY(!last.textList());
        QVERIFY(!QTextCursor(last).currentTable());
    }

    // A bound past the largest of shown texts, in characters or in marks on a letter, is none: the
    // text is kept to nothing, saying so, in every kind; the largest keeps a text it holds whole.
    void aBoundPastTheLargestIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("marks");
        QTest::addColumn<bool>("refused");
        for (const auto &[name, kind] : {std::pair("written", TextKind::Written), std::pair("plain", TextKind::Plain),
                                         std::pair("document", TextKind::Document), std::pair("markup", TextKind::Markup)}) {
            QTest::addRow("%s, the largest", name) << int(kind) << 32000 << 8 << false;
            QTest::addRow("%s, a character past the largest", name) << int(kind) << 32001 << 8 << true;
            QTest::addRow("%s, the largest number of characters", name)
                << int(kind) << std::numeric_limits<int>::max() << 8 << true;
            QTest::addRow("%s, a mark past the largest", name) << int(kind) << 1000 << 9 << true;
            QTest::addRow("%s, the largest number of marks", name)
                << int(kind) << 1000 << std::numeric_limits<int>::max() << true;
            QTest::addRow("%s, a negative bound", name) << int(kind) << -1 << 8 << true;
        }
    }
    void aBoundPastTheLargestIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(int, characters);
        QFETCH(int, marks);
        QFETCH(bool, refused);
        const QString text = QStringLiteral("Apogee of the Zephyr Dart");
        const QString shown = shownText(text, TextKind(kind), TextBound{characters, marks});
        QCOMPARE(shown.contains(QLatin1String("Zephyr")), !refused);
        QCOMPARE(shown.contains(cutNote(int(text.size()))), refused);
    }

    // A document within its bound is set as it is.
    void aShortDocumentStaysAsItIs()
    {
        const QString html = "<h2>Orvex 11.0.2</h2><ul><li>Faster fin flutter check</li></ul>";
        QCOMPARE(shownText(html, TextKind::Document, TextBound{int(html.size()), ShownLength::MarksPerLetter}), html);
    }

    // A letter keeps as many combining marks and joiners as the bound allows; the rest are left out and
    // the text says it was cut. Each letter counts afresh; marks before the first letter count as one
    // letter's. Within the bound the text stays as it is.
    void marksAreBoundedOnEachLetter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("marks");
        QTest::addColumn<QString>("kept"); // what is shown before the note; the whole text when not cut
        const QString acute(QChar(0x0301));
        const QString dotBelow(QChar(0x0323));
        const QString joiner(QChar(0x200D));
        const QString enclosingCircle(QChar(0x20DD));
        const QString vowelSign(QChar(0x093F)); // a spacing mark of Devanagari
        const QString selector = QString::fromUtf8("\xF3\xA0\x84\x80"); // U+E0100, a mark of two halves
        QTest::newRow("Vietnamese, within") << int(TextKind::Plain) << "Vi" + dotBelow + acute + "t" << 2
                                            << "Vi" + dotBelow + acute + "t";
        QTest::newRow("999,000 on one letter") << int(TextKind::Plain) << "a" + acute.repeated(999000) + "b" << 8
                                               << "a" + acute.repeated(8) + "b";
        const QString softHyphen(QChar(0x00AD));
        QTest::newRow("5,000 soft hyphens on one letter") << int(TextKind::Plain) << "a" + softHyphen.repeated(5000) + "b" << 8
                                                          << "a" + softHyphen.repeated(8) + "b";
        QTest::newRow("each letter afresh") << int(TextKind::Plain) << "a" + acute.repeated(5) + "e" + acute.repeated(5)
                                            << 3 << "a" + acute.repeated(3) + "e" + acute.repeated(3);
        QTest::newRow("joiners between marks") << int(TextKind::Plain) << "a" + (acute + joiner).repeated(10) << 4
                                               << "a" + acute + joiner + acute + joiner;
        QTest::newRow("enclosing and spacing marks") << int(TextKind::Plain)
                                                     << "k" + enclosingCircle.repeated(3) + "s" + vowelSign.repeated(3)
                                                     << 2 << "k" + enclosingCircle.repeated(2) + "s" + vowelSign.repeated(2);
        QTest::newRow("marks of two halves") << int(TextKind::Plain) << "a" + selector.repeated(5) << 2
                                             << "a" + selector.repeated(2);
        QTest::newRow("marks before any letter") << int(TextKind::Plain) << acute.repeated(20) + "a" << 1 << acute + "a";
        QTest::newRow("written, cut") << int(TextKind::Written) << "<b>" + acute.repeated(50) << 8
                                      << "<b>" + acute.repeated(8);
        // A direction control is no mark: after a letter's eight marks it keeps the name whole, and the
        // marks after it are counted afresh.
        const QString named = "a" + acute.repeated(8) + QChar(0x202E) + "Kestrel Dart" ;
        QTest::newRow("an override after eight marks") << int(TextKind::Plain) << named << 8 << named;
        for (const ushort control : {0x200E, 0x200F, 0x061C, 0x202A, 0x202C, 0x2066, 0x2069}) {
            const QString text = "a" + acute.repeated(8) + QChar(control) + acute.repeated(8) + "b";
            QTest::addRow("U+%04X after eight marks", control) << int(TextKind::Plain) << text << 8 << text;
        }
        // The override left open is closed before the note.
        QTest::newRow("an override between marks, written") << int(TextKind::Written)
                                                             << "<b>" + acute.repeated(8) + QChar(0x202E) + acute.repeated(9)
                                                             << 8 << "<b>" + acute.repeated(8) + QChar(0x202E) + acute.repeated(8) + QChar(0x202C);
    }
    void marksAreBoundedOnEachLetter()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, marks);
        QFETCH(QString, kept);
        showsKept(TextKind(kind), text, TextBound{ShownLength::Line.characters, marks}, kept);
    }

    // A document's marks are bounded as a text's; in markup, marks and joiners written as references
    // too, by number or by name.
    void aDocumentsMarksAreBounded_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("mark");
        const QString acute(QChar(0x0301));
        QTest::newRow("document") << int(TextKind::Document) << "<p>a" + acute.repeated(5000) + "</p>" << acute;
        QTest::newRow("markup") << int(TextKind::Markup) << "<p>a" + acute.repeated(5000) + "</p>" << acute;
        QTest::newRow("markup, by number") << int(TextKind::Markup) << "<p>a" + QString("&#769;").repeated(5000) + "</p>" << acute;
        QTest::newRow("markup, by name") << int(TextKind::Markup) << "<p>a" + QString("&zwj;").repeated(5000) + "</p>"
                                         << QString(QChar(0x200D));
    }
    void aDocumentsMarksAreBounded()
    {
        QFETCH(int, kind);
        QFETCH(QString, html);
        QFETCH(QString, mark);
        QTextDocument document;
        document.setHtml(shownText(html, TextKind(kind), TextBound{ShownLength::Document.characters, 8}));
        const QString read = document.toPlainText();
        QVERIFY2(read.startsWith("a" + mark.repeated(8) + QString::fromUtf8("\n…")), qPrintable(read.left(40)));
    }

    // A document of a server or a file, however its markup nests, is laid out within a bound of its
    // structure: no table nested in a table nested past the bound, no block indented past it, and no
    // more blocks than the bound's characters allow; its text is still there to read. The layout's
    // work is counted in the characters the shaper is handed.
    void aDocumentIsLaidOutWithinItsStructure_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text"); // shown, in order
        QTest::addColumn<bool>("reduced");
        const QString item = "Faster fin flutter check";
        QString tables = "<h2>Orvex 11.0.2</h2>";
        for (int level = 0; level < 28; ++level)
            tables += "<table border=1><tr><td>";
        tables += "<b>" + item + "</b> for the Kestrel and the Wrenfield Starter";
        QTest::newRow("28 nested tables") << tables << "Orvex 11.0.2\n" + item << true;
        QString lists;
        while (lists.size() < 32000)
            lists += "<ul><li>" + item;
        QTest::newRow("nested lists") << lists << item + "\n" + item << true;
        QString quotes;
        while (quotes.size() < 32000)
            quotes += "<blockquote>" + item;
        QTest::newRow("nested quotes") << quotes << item + "\n" + item << true;
        const QString row = "<tr>" + QString("<td>K</td>").repeated(10) + "</tr>";
        QTest::newRow("10,000 cells") << "<table>" + row.repeated(1000) + "</table>" << "K\nK\nK" << true;
        QTest::newRow("a table in a table")
            << "<table><tr><td><table><tr><td>" + item + "</td></tr></table></td></tr></table>" << item << false;
        QTest::newRow("a list in a list") << "<ul><li>Kestrel<ul><li>" + item + "</li></ul></li></ul>"
                                          << "Kestrel\n" + item << false;
        // A margin of 40 pixels is a level of indentation.
        QTest::newRow("a margin of 8 levels") << "<p style=\"margin-left:320px\">" + item + "</p>" << item << false;
        QTest::newRow("a margin just past 8 levels") << "<p style=\"margin-left:360px\">" + item + "</p>" << item
                                                     << true;
        QTest::newRow("a right margin just past 8 levels") << "<p style=\"margin-right:360px\">" + item + "</p>"
                                                           << item << true;
        QString quotes9;
        for (int level = 0; level < 9; ++level)
            quotes9 += "<blockquote>";
        QTest::newRow("9 quotes in each other") << quotes9 + item << item << true;
    }
    void aDocumentIsLaidOutWithinItsStructure()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(bool, reduced);
        const TextBound bound = ShownLength::Document;
        const QString shown = shownText(html, TextKind::Document, bound);
        QzanNoResourceDocument document;
        document.setHtml(shown);
        const laidout::Nesting nesting = laidout::nestingOf(document);
        QVERIFY2(nesting.tables <= 3, qPrintable(QString::number(nesting.tables)));
        QVERIFY2(nesting.indents <= 8, qPrintable(QString::number(nesting.indents)));
        // The blocks the bound's characters allow, one for every 20, and the note's.
        QVERIFY2(document.blockCount() <= bound.characters / 20 + 1, qPrintable(QString::number(document.blockCount())));
        QVERIFY2(document.toPlainText().contains(text), qPrintable(document.toPlainText().left(200)));
        QCOMPARE(shown == html, !reduced);
        // Laid out at the change list's width, each character is shaped a few times at most.
        const shaped::Count count(20 * document.characterCount() + 10000);
        document.setTextWidth(560);
        QVERIFY(document.documentLayout()->documentSize().height() > 0);
        QVERIFY2(count.characters() <= 4 * document.characterCount() + 1000,
                 qPrintable(QStringLiteral("%1 shaped for %2").arg(count.characters()).arg(document.characterCount())));
    }

    // A cut text closes every embedding, override and isolate it leaves open before its note, so
    // that the note reads in its own order, left to right; the text stays within its bound.
    void theCutNoteReadsInItsOwnOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const QChar rlo(0x202E), rle(0x202B), rli(0x2067), pdf(0x202C), pdi(0x2069);
        for (const auto &[name, kind] : {std::pair("plain", TextKind::Plain), std::pair("written", TextKind::Written)}) {
            QTest::addRow("%s, 100,000 overrides", name) << int(kind) << QString(100000, rlo) + "x";
            QTest::addRow("%s, 100,000 embeddings", name) << int(kind) << QString(100000, rle) + "x";
            QTest::addRow("%s, 100,000 isolates", name) << int(kind) << QString(100000, rli) + "x";
            QTest::addRow("%s, isolates and overrides", name) << int(kind) << (QString(rli) + rlo).repeated(50000) + "x";
            QTest::addRow("%s, overrides in an isolate", name)
                << int(kind) << "Kestrel " + QString(rli) + QString(3000, rlo) + "Dart";
            QTest::addRow("%s, an override after closed ones", name)
                << int(kind) << (QString(rlo) + "ab" + pdf + QString(rli) + "cd" + pdi).repeated(100) + rlo + QString(2000, 'e');
            QTest::addRow("%s, a name past the bound", name) << int(kind) << QString(3000, 'k');
        }
    }
    void theCutNoteReadsInItsOwnOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        const TextBound bound = ShownLength::Line;
        const QString shown = shownText(text, TextKind(kind), bound);
        const QString note = cutNote(int(text.size()));
        QVERIFY2(shown.endsWith(note), qPrintable(shown.right(80)));
        QVERIFY2(shown.size() - note.size() <= bound.characters, qPrintable(QString::number(shown.size())));
        QString why;
        QVERIFY2(visualorder::readsLeftToRight(shown, int(shown.size() - note.size()), int(shown.size()), why), qPrintable(why));
    }

    // A change list of a server, however its markup nests, spans or repeats, costs Qt no more work
    // than the plain text of its length: the markup Qt's rich-text reading is handed (in shownText
    // and then by the view) holds no table cell, and no more characters; the view's document holds
    // no more characters than the plain text's, and no more blocks than its lines may be (one for
    // every 20 characters kept); laid out at the change list's width, the shaper is handed no more.
    void aChangeListCostsTheWorkOfPlainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text"); // shown, in order
        for (const hostilemarkup::Shape &shape : hostilemarkup::shapes())
            QTest::newRow(shape.name) << shape.markup << shape.text;
    }
    void aChangeListCostsTheWorkOfPlainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        const TextBound bound = ShownLength::Document;
        const ChangeListWork plain = changeListWork(hostilemarkup::plainText(int(html.size())), bound);
        const ChangeListWork shape = changeListWork(html, bound);
        QCOMPARE(shape.cells, 0);
        const auto within = [](const char *what, qint64 work, qint64 plainWork) {
            return QStringLiteral("%1: %2, the plain text of its length %3").arg(what).arg(work).arg(plainWork).toUtf8();
        };
        QVERIFY2(shape.handed <= 1.2 * plain.handed, within("markup handed", shape.handed, plain.handed).constData());
        QVERIFY2(shape.laidOut.characters <= 1.2 * plain.laidOut.characters,
                 within("characters laid out", shape.laidOut.characters, plain.laidOut.characters).constData());
        const int kept = std::min(int(html.size()), bound.characters);
        QVERIFY2(shape.laidOut.blocks <= kept / 20 + 1, within("blocks", shape.laidOut.blocks, kept / 20 + 1).constData());
        // A break is a line as a paragraph is: the note's paragraph is the one line past the bound.
        QVERIFY2(shape.laidOut.lines <= kept / 20 + 1,
                 qPrintable(QStringLiteral("%1 lines, the bound %2").arg(shape.laidOut.lines).arg(kept / 20 + 1)));
        QVERIFY2(shape.shaped <= 1.2 * plain.shaped, within("characters shaped", shape.shaped, plain.shaped).constData());
        QVERIFY2(shape.nesting.tables == 0 && shape.nesting.indents <= 8,
                 qPrintable(QStringLiteral("tables %1 deep, indented %2 levels").arg(shape.nesting.tables).arg(shape.nesting.indents)));
        QVERIFY2(shape.laidOut.shown.contains(text), qPrintable(shape.laidOut.shown.left(200)));
    }

private:
    // What a change list costs Qt, shown as the update manager shows it: the markup handed to Qt's
    // rich-text reading and the table cells in it, the view's document, and the characters shaped as
    // it is laid out at the view's width.
    struct ChangeListWork
    {
        qint64 handed = 0;
        qint64 cells = 0;
        laidout::Work laidOut;
        laidout::Nesting nesting;
        qint64 shaped = 0;
    };
    static ChangeListWork changeListWork(const QString &html, TextBound bound)
    {
        ChangeListWork work;
        QzanNoResourceDocument document;
        {
            const handed::Count count(0);
            document.setHtml(shownText(html, TextKind::Markup, bound));
            work.handed = count.characters();
            work.cells = count.cells();
        }
        work.laidOut = laidout::ofDocument(document);
        work.nesting = laidout::nestingOf(document);
        const shaped::Count count(20 * document.characterCount() + 10000);
        document.setTextWidth(560);
        document.documentLayout()->documentSize();
        work.shaped = count.characters();
        return work;
    }

    // The text shown within the bound, as a widget reads it: what is kept, then the note of the
    // whole's size; the text itself when it is kept whole.
    static void showsKept(TextKind kind, const QString &text, TextBound bound, const QString &kept)
    {
        const QString shown = shownText(text, kind, bound);
        const QString read = kind == TextKind::Plain ? shown : markuptexts::shownAs(shown);
        if (kept == text) {
            QCOMPARE(read, text);
            return;
        }
        QCOMPARE(read, kept + QString::fromUtf8("… (cut: the whole text holds %1 characters)").arg(text.size()));
    }
};

ORVEX_TEST(TestShownText)
#include "tst_ShownText.moc"
