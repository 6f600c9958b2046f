/*
 * Checks the XML text, nesting depth and result codes produced through one writer interface with
 * two back ends, a stream over a byte array and a file. The golden rows are scripts against the
 * shared interface, so the same calls are replayed on both back ends and must give the same bytes
 * and final depth. Later tests use the back ends directly for missing names, raw writes and
 * refused writes. Whole documents go through writeDocument, which takes the content as a callback
 * and must leave an existing file as it was when the callback or the writing fails.
 */
#include "common/FileSizeLimit.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"

#include <QFile>
#include <QTest>

#include <functional>

using WriterScript = std::function<void(QzanXmlWriter &)>;
// Lets QTest carry a script in a data column and fetch it back. The macro has to stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(WriterScript)

namespace {

// The array is declared before the stream that points to it, so it outlives the stream. It is read
// while the stream still exists, so the text must have reached it by then without a separate
// close.
QByteArray writtenByStream(const WriterScript &script, int &depthAfter)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    script(stream);
    depthAfter = stream.depth();
    return bytes;
}

// The file can be read back only after close has succeeded. A failed open or close comes back as a
// short text in place of the XML, so the byte comparison in goldenOutput fails with a readable
// reason.
QByteArray writtenByFile(const WriterScript &script, int &depthAfter)
{
    const QString path = orvextest::scratchDir("writer") + "/golden.xml";
    QzanXmlFile file(path);
    file.setCodec("UTF-8");
    if (!file.open(QIODevice::WriteOnly))
        return "cannot open";
    script(file);
    // Taken before close, so it is the depth the script left behind. When open fails it stays
    // unset, which does no harm because the caller compares the bytes first.
    depthAfter = file.depth();
    if (!file.close())
        return "cannot close";
    QFile written(path);
    written.open(QIODevice::ReadOnly);
    return written.readAll();
}

// Gives name="fill...", which is valueLength + 4 characters long. The expression starts with a
// QByteArray so that each + joins text instead of adding a char to a pointer.
QByteArray attribute(char name, char fill, int valueLength)
{
    return QByteArray(1, name) + "=\"" + QByteArray(valueLength, fill) + "\"";
}

// An element e with the attributes a (10 characters of value) and b (the given value length).
WriterScript twoAttributes(int secondValueLength)
{
    // The length is captured by value because the script runs long after twoAttributes has
    // returned. Attribute a takes 14 characters, b takes the given length + 4, and the space
    // between them one more.
    return [secondValueLength](QzanXmlWriter &w) {
        w.writeStartTagOpen("e", 1);
        w.writeAttribute("a", QString(10, 'x'));
        w.writeAttribute("b", QString(secondValueLength, 'y'));
        w.closeEmptyTag("e", 1);
    };
}

WriterScript textElement(const QString &value)
{
    return [value](QzanXmlWriter &w) { w.writeTextElement("t", value); };
}

} // namespace

class TestQzanXmlWriter : public QObject
{
    Q_OBJECT
private slots:
    // A row holds the calls, the exact bytes and the depth left at the end. A level of depth is
    // two spaces of indent, and the last argument of the tag calls is the step by which they
    // change the depth.
    void goldenOutput_data()
    {
        QTest::addColumn<WriterScript>("script");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("depthAfter");

        QTest::newRow("children indented one level")
            << WriterScript([](QzanXmlWriter &w) {
                   w.writeStartTag("a", 1);
                   w.writeTextElement("b", "1");
                   w.writeStartTag("c", 1);
                   w.writeTextElement("d", "2");
                   w.writeEndTag("c", 1);
                   w.writeEndTag("a", 1);
               })
            << QByteArray("<a>\n  <b>1</b>\n  <c>\n    <d>2</d>\n  </c>\n</a>\n") << 0;
        QTest::newRow("empty element with attributes at depth 1")
            << WriterScript([](QzanXmlWriter &w) {
                   w.setDepth(1);
                   w.writeStartTagOpen("rect", 1);
                   w.writeAttribute("x", "1");
                   w.writeAttribute("y", "2");
                   w.closeEmptyTag("rect", 1);
               })
            << QByteArray("  <rect  x=\"1\" y=\"2\"/>\n") << 1;
        // The opening call already raises the depth from 0 to 1, and closing the start tag with
        // step 1 takes it back to 0. The child is therefore not indented, and the end tag brings
        // the depth to -1. A caller that wants indented children has to close with another step.
        QTest::newRow("closing the start tag with step 1 loses a level")
            << WriterScript([](QzanXmlWriter &w) {
                   w.writeStartTagOpen("g", 1);
                   w.writeAttribute("id", "a");
                   w.closeStartTag("g", 1);
                   w.writeTextElement("c", "v");
                   w.writeEndTag("g", 1);
                   w.writeTextElement("after", "w");
               })
            << QByteArray("<g  id=\"a\">\n<c>v</c>\n</g>\n<after>w</after>\n") << -1;
        // The depth is still counted in inline mode: it goes 1, 2, 1 for the text start tag, up to
        // 2 and back for both tspan elements, and to 0 at the end tag. No line break follows the
        // end tag either, so the next element continues on the same line.
        QTest::newRow("inline mode adds no indent and no line breaks")
            << WriterScript([](QzanXmlWriter &w) {
                   w.setDepth(1);
                   w.setInline(true);
                   w.writeStartTagOpen("text", 1);
                   w.writeAttribute("x", "1");
                   w.closeStartTag("text", 1);
                   w.writeStartTag("tspan", 1);
                   w.writeText("a b");
                   w.writeEndTag("tspan", 1);
                   w.writeStartTagOpen("tspan", 1);
                   w.closeEmptyTag("tspan", 1);
                   w.writeTextElement("desc", "c");
                   w.writeEndTag("text", 1);
                   w.setInline(false);
                   w.writeTextElement("after", "d");
               })
            << QByteArray("<text  x=\"1\"><tspan>a b</tspan><tspan />"
                          "<desc>c</desc></text><after>d</after>\n")
            << 0;
        QTest::newRow("indent of depth 3")
            << WriterScript([](QzanXmlWriter &w) {
                   w.setDepth(3);
                   w.writeIndent();
               })
            << QByteArray("      ") << 3;
        // 32 levels of two spaces make 64. Only the written indent is capped; the depth itself
        // stays 5000, so end tags still count back correctly.
        QTest::newRow("indent held at 32 levels")
            << WriterScript([](QzanXmlWriter &w) {
                   w.setDepth(5000);
                   w.writeIndent();
               })
            << QByteArray(64, ' ') << 5000;
        // A negative depth, such as the -1 left by the row on closing with step 1, is kept as it
        // is and written as no indent.
        QTest::newRow("no indent below zero")
            << WriterScript([](QzanXmlWriter &w) {
                   w.setDepth(-2);
                   w.writeIndent();
                   w.writeTextElement("t", "v");
               })
            << QByteArray("<t>v</t>\n") << -2;
        // The result is Ok although nothing is written, so callers can't tell a skipped element
        // from a written one by the code.
        QTest::newRow("empty text element writes nothing, not even the indent")
            << WriterScript([](QzanXmlWriter &w) {
                   w.setDepth(2);
                   // QCOMPARE returns from the lambda only, which is why scripts return void. The
                   // failure is still recorded for the row.
                   QCOMPARE(w.writeTextElement("t", ""), QzanResult::Ok);
               })
            << QByteArray() << 2;

        // The limit counts the attributes and the space between them, not the tag name: 14 + 1 +
        // 65 = 80. The first space after the name belongs to the tag, the second separates the
        // attribute.
        QTest::newRow("attributes of exactly 80 stay on the line")
            << twoAttributes(61) << QByteArray("<e  " + attribute('a', 'x', 10) + " " + attribute('b', 'y', 61) + "/>\n")
            << 0;
        // One more character in b gives 14 + 1 + 66 = 81, so a line break replaces the space
        // before b.
        QTest::newRow("attributes of 81 break the line")
            << twoAttributes(62)
            << QByteArray("<e  " + attribute('a', 'x', 10) + "\n" + attribute('b', 'y', 62) + "/>\n") << 0;
        // Attribute a alone is 84 characters, so the break comes even before the first attribute.
        // That line is then already full, and b needs a break as well.
        QTest::newRow("one long attribute goes alone on the next line")
            << WriterScript([](QzanXmlWriter &w) {
                   w.writeStartTagOpen("e", 1);
                   w.writeAttribute("a", QString(80, 'x'));
                   w.writeAttribute("b", "1");
                   w.closeStartTag("e", 1);
               })
            << QByteArray("<e \n" + attribute('a', 'x', 80) + "\nb=\"1\">\n") << 0;

        QTest::newRow("ampersand in CDATA") << textElement("a&b") << QByteArray("<t><![CDATA[a&b]]></t>\n") << 0;
        QTest::newRow("backslash in CDATA") << textElement("C:\\x") << QByteArray("<t><![CDATA[C:\\x]]></t>\n") << 0;
        QTest::newRow("greater-than in CDATA") << textElement("a>b") << QByteArray("<t><![CDATA[a>b]]></t>\n") << 0;
        QTest::newRow("less-than in CDATA") << textElement("a<b") << QByteArray("<t><![CDATA[a<b]]></t>\n") << 0;
        QTest::newRow("double quote in CDATA") << textElement("5\"") << QByteArray("<t><![CDATA[5\"]]></t>\n") << 0;
        QTest::newRow("apostrophe written plain") << textElement("it's") << QByteArray("<t>it's</t>\n") << 0;
        // The sequence ]]> would end the section early, so it is cut after ]]: the first section
        // holds a]] and the second starts with >b. A parser joins both back to a]]>b.
        QTest::newRow("CDATA end split across two sections")
            << textElement("a]]>b") << QByteArray("<t><![CDATA[a]]]]><![CDATA[>b]]></t>\n") << 0;
        // Tab and line feed are written as character references because an XML parser turns the
        // plain characters into spaces inside an attribute value. The apostrophe may stay, since
        // the values are enclosed in double quotes.
        QTest::newRow("attribute value escaped")
            << WriterScript([](QzanXmlWriter &w) {
                   w.writeStartTagOpen("e", 1);
                   w.writeAttribute("v", "a&b<c>d\"e'f\tg\nh");
                   w.closeEmptyTag("e", 1);
               })
            << QByteArray("<e  v=\"a&amp;b&lt;c&gt;d&quot;e'f&#9;g&#10;h\"/>\n") << 0;
        // A hex escape takes in all hex digits that follow it, so editing the expected bytes needs
        // care. Here s, a space and < end the escapes.
        QTest::newRow("non-ASCII as UTF-8")
            << textElement(QString::fromUtf8("Düse ø 火")) << QByteArray("<t>D\xc3\xbcse \xc3\xb8 \xe7\x81\xab</t>\n") << 0;
    }
    // Runs the script on a new writer of each kind, so no depth or inline setting passes from one
    // run to the other.
    void goldenOutput()
    {
        QFETCH(WriterScript, script);
        QFETCH(QByteArray, expected);
        QFETCH(int, depthAfter);
        int depth = 0;
        QCOMPARE(writtenByStream(script, depth), expected);
        QCOMPARE(depth, depthAfter);
        QCOMPARE(writtenByFile(script, depth), expected);
        QCOMPARE(depth, depthAfter);
    }

    // A missing name is refused before any state changes: no bytes, no depth step. An empty and a
    // null string count alike.
    void missingNamesChangeNothing()
    {
        QByteArray bytes;
        QzanXmlStream w(&bytes, QIODevice::WriteOnly);
        QCOMPARE(w.writeStartTag("", 1), QzanResult::MissingElementName);
        QCOMPARE(w.writeStartTagOpen(QString(), 1), QzanResult::MissingElementName);
        QCOMPARE(w.writeEndTag("", 1), QzanResult::MissingElementName);
        QCOMPARE(w.writeTextElement("", "v"), QzanResult::MissingElementName);
        QCOMPARE(w.depth(), 0);
        QVERIFY(bytes.isEmpty());

        QCOMPARE(w.writeStartTagOpen("e", 1), QzanResult::Ok);
        QCOMPARE(w.writeAttribute("", "v"), QzanResult::MissingElementName);
        QCOMPARE(w.writeAttribute("x", "1"), QzanResult::Ok);
        // A nameless close drops the pending attributes and keeps the depth.
        QCOMPARE(w.closeStartTag("", 1), QzanResult::MissingElementName);
        // Still 1 from writeStartTagOpen, so the element can be closed again with its proper name.
        // That close writes no x="1", because the nameless close has already dropped it.
        QCOMPARE(w.depth(), 1);
        QCOMPARE(w.closeEmptyTag("e", 1), QzanResult::Ok);
        QCOMPARE(bytes, QByteArray("<e />\n"));
    }

    // The two back ends report success differently: the stream returns a count and the file
    // returns 0. Code that works on the shared interface can't treat a non-zero result as an
    // error, nor 0 as nothing written.
    void writeRawResults()
    {
        QByteArray bytes;
        QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
        // Counts characters, not bytes: é takes two bytes in UTF-8, yet the result is 4.
        QCOMPARE(stream.writeRaw(QString::fromUtf8("abcé")), 4);
        QCOMPARE(stream.writeRaw(""), 0);

        QzanXmlFile file(orvextest::scratchDir("writer") + "/raw.xml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.writeRaw("abcd"), 0);
        QVERIFY(file.close());
    }

    void documentStartsWithDeclaration()
    {
        const QString path = orvextest::scratchDir("writer") + "/document.xml";
        QzanXmlFile file(path);
        // No setCodec, open or close is needed around writeDocument. The file is read back while
        // the writer still exists, so the document has to be complete on disk when the call
        // returns.
        QCOMPARE(file.writeDocument([&file] { return file.writeTextElement("Root", "v"); }), QzanResult::Ok);
        QVERIFY(file.errorString().isEmpty());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>v</Root>\n"));
    }

    // The parent folders don't exist, so the open fails. The callback must not run then, as it
    // would write to a file that isn't open.
    void unopenableFileGives1006WithReason()
    {
        QzanXmlFile file(orvextest::scratchDir("writer") + "/no/such/folder/x.xml");
        bool modelCalled = false;
        const int32_t result = file.writeDocument([&modelCalled] {
            modelCalled = true;
            return QzanResult::Ok;
        });
        QCOMPARE(result, QzanResult::FileIO);
        QVERIFY(!modelCalled);
        QVERIFY(!file.errorString().isEmpty());
    }

    void failedModelKeepsOldFile()
    {
        const QString path = orvextest::scratchDir("writer") + "/keep.xml";
        writeFile(path, "old design");
        QzanXmlFile file(path);
        const int32_t result = file.writeDocument([&file] {
            file.writeStartTag("Root", 1);
            // The callback's return value is what makes the document fail. The start tag written
            // just before must not reach the old file.
            return file.writeTextElement("", "lost");
        });
        QCOMPARE(result, QzanResult::MissingElementName);
        QCOMPARE(file.errorString(), QzanErrors::message(QzanResult::MissingElementName));
        QCOMPARE(readFile(path), QByteArray("old design"));
    }

    void writeErrorGives1006AndKeepsOldFile()
    {
        const QString path = orvextest::scratchDir("writer") + "/full.xml";
        writeFile(path, "old design");
        QzanXmlFile file(path);
        int32_t result = QzanResult::Ok;
        {
            // The limit lives only in this inner block, so it is gone before the results are
            // compared and the old file is read.
            const FileSizeLimit limit(4096);
            result = file.writeDocument([&file] {
                file.writeStartTag("Root", 1);
                // A line takes 56 characters with indent and line feed, so 2000 of them come to
                // about 112,000, far past 4096. The loop ends at the first write that reports an
                // error.
                for (int i = 0; i < 2000 && file.writeTextElement("Line", QString(40, 'x')) == QzanResult::Ok; ++i) {
                }
                return file.writeEndTag("Root", 1);
            });
        }
        QCOMPARE(result, QzanResult::FileIO);
        QVERIFY(!file.errorString().isEmpty());
        QCOMPARE(readFile(path), QByteArray("old design"));
    }

    // The result is checked inside each script, because a script returns nothing to the test.
    void failedWritesAreReported_data()
    {
        QTest::addColumn<WriterScript>("script");
        QTest::newRow("indent") << WriterScript([](QzanXmlWriter &w) {
            // At depth 0 there would be no indent to write, and so no write that could fail.
            w.setDepth(2);
            QCOMPARE(w.writeIndent(), QzanResult::FileIO);
        });
        QTest::newRow("start tag") << WriterScript([](QzanXmlWriter &w) {
            QCOMPARE(w.writeStartTag("e", 1), QzanResult::FileIO);
        });
        QTest::newRow("indented end tag") << WriterScript([](QzanXmlWriter &w) {
            // The end tag steps down to 1 before it indents, so a depth of 2 still leaves an
            // indent, and that is the first write to be refused.
            w.setDepth(2);
            QCOMPARE(w.writeEndTag("e", 1), QzanResult::FileIO);
        });
        QTest::newRow("text") << WriterScript([](QzanXmlWriter &w) {
            QCOMPARE(w.writeText("v"), QzanResult::FileIO);
        });
    }
    void failedWritesAreReported()
    {
        QFETCH(WriterScript, script);
        // A stream over an array opened for reading refuses every write.
        QByteArray bytes;
        QzanXmlStream stream(&bytes, QIODevice::ReadOnly);
        script(stream);
        QVERIFY(bytes.isEmpty());
    }

    void smallDocumentKeepsTheOldFileWhenItsBytesCannotReachTheDisk_data()
    {
        orvextest::addWriteFailureRows();
    }
    void smallDocumentKeepsTheOldFileWhenItsBytesCannotReachTheDisk()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        // Where the failure can't be set up, the test fails with the reason instead of passing
        // unchecked.
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        QzanXmlFile file(folder.fileHolding("small.xml", "old design"));
        // A few hundred bytes stay in the file's buffer until the commit.
        const int32_t result = folder.whileFailing(
            [&file] { return file.writeDocument([&file] { return file.writeTextElement("Root", QString(300, 'v')); }); });
        QCOMPARE(result, QzanResult::FileIO);
        QCOMPARE(file.errorString(), orvextest::systemReason(failure));
        // The changes are compared as text, so a mismatch shows what happened to the file.
        QCOMPARE(folder.changesToTheFile(), QString());
    }

private:
    // Stands under private, not private slots, or QTest would run it as a test. A QVERIFY that
    // fails here leaves only this helper, though the test is marked as failed. The bytes are
    // flushed when the QFile goes out of scope.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An unreadable file gives a text of its own, so it can't be mistaken for an empty one.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }
};

ORVEX_TEST(TestQzanXmlWriter)
#include "tst_QzanXmlWriter.moc"
