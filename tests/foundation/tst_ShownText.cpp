#include "common/MarkupTexts.h"
#include "common/TestMain.h"

#include "foundation/ShownText.h"

#include <QLabel>
#include <QTest>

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
        QCOMPARE(markuptexts::shownAs(shownText(text)), text);
        QLabel label(shownText(text));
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
        QCOMPARE(shownText(text), text);
    }

    // The program's document is taken as rich text, also where it begins with text.
    void aDocumentIsRichText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::newRow("begins with a tag") << "<h1>Kestrel</h1><p>1.2</p>" << "Kestrel\n1.2";
        QTest::newRow("begins with text") << "Copyright &copy; Ambrix<br>1.2" << QString::fromUtf8("Copyright © Ambrix\n1.2");
    }
    void aDocumentIsRichText()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QVERIFY(Qt::mightBeRichText(shownText(html, TextKind::Document)));
        QCOMPARE(markuptexts::shownAs(shownText(html, TextKind::Document)), shown);
    }
};

ORVEX_TEST(TestShownText)
#include "tst_ShownText.moc"
