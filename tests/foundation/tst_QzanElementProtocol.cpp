/*
 * Checks how elements described by spec tables are written to XML and read back, using the classes
 * from ProtocolSample.h. Writing goes from a sample into an in-memory stream or a file. Reading
 * goes from readDocument through a parse manager, which fills the root sample it was given and
 * collects error texts. The helpers build a nested tree, stream it, read it back and compare two
 * trees. Expected output is compared byte for byte, so a change of indentation or number format
 * fails these tests.
 */
#include "ProtocolSample.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace {

using SampleWriter = std::function<int32_t(QzanXmlStream &)>;

// The result code of writeXmlB is not passed on, so this suits samples that are expected to write
// without failure; tests of failures call writeXmlB themselves.
QByteArray streamed(const TableSample &sample)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    sample.writeXmlB(stream);
    return bytes;
}

// The bytes are taken by value because the stream wants a pointer to a modifiable array, while
// callers pass literals and constants.
int32_t readInto(ProtocolSample &sample, QByteArray bytes, QString *report = nullptr)
{
    ProtocolSample_ParseManager manager(&sample);
    QzanXmlStream stream(&bytes, QIODevice::ReadOnly);
    const int32_t result = stream.readDocument(manager, 1 << 20);
    // No errors give an empty report, and a single error appears unchanged. One error may itself
    // span two lines, so line breaks do not count errors.
    if (report)
        *report = manager.errors().join(QLatin1Char('\n'));
    return result;
}

// Fills a tree three levels deep with values that are hard to write. The label goes into an
// attribute, where <, & and quotes need escaping. The name goes into a CDATA section, which its
// "]]>" would end early if copied as it stands. The lengths 1e-05 and 1234567 would show lost
// exponents or digits.
void fillTree(ProtocolSample &sample)
{
    sample.label = QStringLiteral("a<b & \"c\"");
    sample.length = 1e-05;
    sample.count = -12;
    sample.flag = true;
    sample.name = QStringLiteral("Nose & tail ]]> end");
    sample.color = QzanColor(QStringLiteral("rgb(10,20,30)"));
    ProtocolSample &child = sample.addChild();
    child.name = QStringLiteral("child");
    child.length = 1234567.0;
    child.addChild().flag = true;
    sample.addChild().label = QStringLiteral("second");
}

// Compares the values that are written, then the children in order. Lengths must match exactly,
// without a tolerance, so the text must carry the full double. The runtime-only scratch value is
// left out, since it does not survive a round trip.
bool sameTree(const ProtocolSample &a, const ProtocolSample &b)
{
    if (a.label != b.label || a.length != b.length || a.count != b.count || a.flag != b.flag || a.name != b.name
        || !a.color.equalsColor(b.color) || a.children.size() != b.children.size())
        return false;
    // The sizes were found equal above, so the index is valid for both lists.
    for (size_t i = 0; i < a.children.size(); ++i) {
        if (!sameTree(*a.children[i], *b.children[i]))
            return false;
    }
    return true;
}

} // namespace

// Lets a QTest column hold the function type. The macro specializes a Qt template and therefore
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SampleWriter)

class TestQzanElementProtocol : public QObject
{
    Q_OBJECT
private slots:
    void specTableContinuesItsBase()
    {
        static const QzanElementSpec base[] = {
            {"A", QzanElementKind::Element, QzanValueType::Length},
            {"B", QzanElementKind::Attribute, QzanValueType::Text},
        };
        static const QzanElementSpec own[] = {
            {"C", QzanElementKind::RuntimeOnly, QzanValueType::Mass},
            {"B", QzanElementKind::Element, QzanValueType::Number},
            {"D", QzanElementKind::ChildList, QzanValueType::None},
        };
        const QzanElementSpecTable baseTable(base);
        // Base entries come first: A and B keep indexes 0 and 1, and the table's own C, B and D
        // follow as 2, 3 and 4. Indexes known for the base thus stay valid in the derived table.
        const QzanElementSpecTable table(own, &baseTable);

        QCOMPARE(table.count(), 5);
        QCOMPARE(table.baseCount(), 2);
        QCOMPARE(table.indexOf("A"), 0);
        // B occurs at 1 and at 3. The search by name returns the base entry, so the second one is
        // reached only by index, as the checks on index 3 do.
        QCOMPARE(table.indexOf("B"), 1);
        QCOMPARE(table.indexOf("C"), 2);
        QCOMPARE(table.indexOf("D"), 4);
        // Names are matched with regard to case.
        QCOMPARE(table.indexOf("d"), -1);
        QCOMPARE(table.indexOf(""), -1);
        QCOMPARE(table.name(3), "B");
        QCOMPARE(table.kind(3), int(QzanElementKind::Element));
        QCOMPARE(table.type(2), int(QzanValueType::Mass));
        // Indexes outside 0 to 4 are answered with a null name and with 0 for kind and type, so
        // callers can test the result instead of checking the range first.
        QCOMPARE(table.name(-1), nullptr);
        QCOMPARE(table.name(5), nullptr);
        QCOMPARE(table.kind(-1), 0);
        QCOMPARE(table.type(5), 0);
    }

    void writeSequence_data()
    {
        // Each row stores a function instead of a sample, so that different sample classes fit in
        // one table and every sample is built only when its row runs.
        QTest::addColumn<SampleWriter>("write");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("values, runtime-only values and a child list")
            << SampleWriter([](QzanXmlStream &stream) {
                   ProtocolSample sample;
                   sample.count = 3;
                   sample.flag = true;
                   sample.name = QStringLiteral("Nose & tail");
                   sample.color = QzanColor(QStringLiteral("blue"));
                   // Scratch is a runtime-only value: it is set here and must be absent from the
                   // expected text. The child shows what happens to untouched values: numbers and
                   // flags are written even when 0, while an empty label, name or color is left
                   // out.
                   sample.scratch = 9;
                   sample.addChild();
                   return sample.writeXmlB(stream);
               })
            << QByteArray("<Sample>\n"
                          "  <Length>25.</Length>\n"
                          "  <Count>3</Count>\n"
                          "  <Flag>1</Flag>\n"
                          "  <Name><![CDATA[Nose & tail]]></Name>\n"
                          "  <Color>blue</Color>\n"
                          "  <Children>\n"
                          "    <Sample>\n"
                          "      <Length>25.</Length>\n"
                          "      <Count>0</Count>\n"
                          "      <Flag>0</Flag>\n"
                          "      <Children>\n"
                          "      </Children>\n"
                          "    </Sample>\n"
                          "  </Children>\n"
                          "</Sample>\n");
        // The child's label goes into its start tag, after two spaces. The elements below it must
        // be indented just as in a child without attributes.
        QTest::newRow("attributes and content keep the indent of what follows")
            << SampleWriter([](QzanXmlStream &stream) {
                   ProtocolSample sample;
                   sample.addChild().label = QStringLiteral("inner");
                   return sample.writeXmlB(stream);
               })
            << QByteArray("<Sample>\n"
                          "  <Length>25.</Length>\n"
                          "  <Count>0</Count>\n"
                          "  <Flag>0</Flag>\n"
                          "  <Children>\n"
                          "    <Sample  Label=\"inner\">\n"
                          "      <Length>25.</Length>\n"
                          "      <Count>0</Count>\n"
                          "      <Flag>0</Flag>\n"
                          "      <Children>\n"
                          "      </Children>\n"
                          "    </Sample>\n"
                          "  </Children>\n"
                          "</Sample>\n");
        QTest::newRow("attributes only close an empty tag") << SampleWriter([](QzanXmlStream &stream) {
            AttributeSample sample;
            sample.id = QStringLiteral("7");
            // This value does not appear in the output and does not count as content, so the tag
            // still closes with "/>".
            sample.cache = 3;
            return sample.writeXmlB(stream);
        }) << QByteArray("<Marker  Id=\"7\"/>\n");
        // writeSequence also requires the result Ok here, so writing nothing is a success and not
        // an error.
        QTest::newRow("neither attributes nor content write nothing")
            << SampleWriter([](QzanXmlStream &stream) { return AttributeSample().writeXmlB(stream); })
            << QByteArray();
        // An empty list still writes its own pair of tags, so the holder is kept where the empty
        // marker above vanishes.
        QTest::newRow("a child list alone is content")
            << SampleWriter([](QzanXmlStream &stream) { return ListSample().writeXmlB(stream); })
            << QByteArray("<Holder>\n  <Items>\n  </Items>\n</Holder>\n");
        // Raw text starts on the line after the start tag, without indentation, and the end tag
        // follows it directly. Indenting either would add white space to the text itself.
        QTest::newRow("raw text after the attributes") << SampleWriter([](QzanXmlStream &stream) {
            TextSample sample;
            sample.kind = QStringLiteral("m");
            sample.text = QStringLiteral("motor-123");
            return sample.writeXmlB(stream);
        }) << QByteArray("<Ident  Kind=\"m\">\nmotor-123</Ident>\n");
    }
    void writeSequence()
    {
        QFETCH(SampleWriter, write);
        QFETCH(QByteArray, expected);
        QByteArray bytes;
        QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
        QCOMPARE(write(stream), QzanResult::Ok);
        QCOMPARE(bytes, expected);
    }

    void firstFailingChildDecides()
    {
        ProtocolSample sample;
        sample.addChild().name = QStringLiteral("first");
        // failWith makes this child's write return the given code. The expected bytes end after
        // the first child: nothing comes from the failing child or the third one, and the open
        // Children and Sample tags are not closed.
        sample.addChild().failWith = QzanResult::FileIO;
        sample.addChild().name = QStringLiteral("third");
        QByteArray bytes;
        QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
        QCOMPARE(sample.writeXmlB(stream), QzanResult::FileIO);
        QCOMPARE(bytes, QByteArray("<Sample>\n  <Length>25.</Length>\n  <Count>0</Count>\n  <Flag>0</Flag>\n"
                                   "  <Children>\n    <Sample>\n      <Length>25.</Length>\n      <Count>0</Count>\n"
                                   "      <Flag>0</Flag>\n      <Name>first</Name>\n      <Children>\n"
                                   "      </Children>\n    </Sample>\n"));

        // The same rule for a class whose list is its only content: the child's code is passed up
        // unchanged and the end tag of the holder is not written.
        ListSample list;
        list.items.push_back(std::make_unique<ProtocolSample>());
        list.items.back()->failWith = QzanResult::MissingElementName;
        QByteArray listBytes;
        QzanXmlStream listStream(&listBytes, QIODevice::WriteOnly);
        QCOMPARE(list.writeXmlB(listStream), QzanResult::MissingElementName);
        QVERIFY(!listBytes.contains("</Holder>"));
    }

    void failedFileWriteKeepsTheOldFile()
    {
        const QString path = orvextest::scratchDir("protocol") + "/sample.xml";
        ProtocolSample good;
        good.name = QStringLiteral("good");
        QzanXmlFile first(path);
        // writeDocument runs the callback to produce the body and hands back its result, which is
        // how it learns whether the document is complete.
        QCOMPARE(first.writeDocument([&] { return good.writeXml(first); }), QzanResult::Ok);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        ProtocolSample bad;
        // The child fails only after the root's start tag and values have been produced, so the
        // new document is already partly written when the error occurs.
        bad.addChild().failWith = QzanResult::FileIO;
        QzanXmlFile second(path);
        QCOMPARE(second.writeDocument([&] { return bad.writeXml(second); }), QzanResult::FileIO);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The earlier content must survive byte for byte, so a partial document may not replace
        // the file at this path.
        QCOMPARE(file.readAll(), before);
    }

    void treeReadsBackThroughBothWriters()
    {
        ProtocolSample original;
        fillTree(original);

        const QString path = orvextest::scratchDir("protocol") + "/tree.xml";
        QzanXmlFile file(path);
        QCOMPARE(file.writeDocument([&] { return original.writeXml(file); }), QzanResult::Ok);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray fileBytes = written.readAll();
        const QByteArray streamBytes = streamed(original);
        // The file holds the XML declaration followed by exactly the bytes of the in-memory
        // stream, which ties writeXml and writeXmlB to one format.
        QCOMPARE(fileBytes, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + streamBytes);

        ProtocolSample fromFile;
        ProtocolSample_ParseManager manager(&fromFile);
        QzanXmlFile reader(path);
        QCOMPARE(reader.readDocument(manager, 1 << 24, 1 << 20), QzanResult::Ok);
        QVERIFY(sameTree(fromFile, original));

        // Both readers get a fresh sample, so values left over from the first reading cannot hide
        // a fault in the second.
        ProtocolSample fromStream;
        QCOMPARE(readInto(fromStream, streamBytes), QzanResult::Ok);
        QVERIFY(sameTree(fromStream, original));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("errors");

        // The Count of 9 sits inside the skipped Future element and must not reach the sample,
        // whose own Count is 4. No error is recorded for skipped elements.
        QTest::newRow("unknown child elements are skipped with their sub-trees")
            << QByteArray("<Sample><Lenght>3</Lenght><Future><Count>9</Count><Deep/></Future>"
                          "<Count>4</Count></Sample>")
            << 0 << "";
        // The result is still 0 although an error is recorded, so the result code alone does not
        // show that an attribute was dropped.
        QTest::newRow("an unknown attribute is recorded and reading goes on")
            << QByteArray("<Sample Bogus=\"1\" Label=\"x\"><Count>4</Count></Sample>") << 0
            << "Error: 1016 Unknown element Bogus for class ProtocolSample.";
        QTest::newRow("a refused value stops the reading")
            << QByteArray("<Sample><Count>many</Count><Name>after</Name></Sample>") << int(QzanResult::XmlParse)
            << "Error: 1014 on Element: Count\nContent: many";
        // Child lists are stricter than elements: an unknown name directly in a Sample is skipped,
        // but here it ends the reading with an error that also names the enclosing list.
        QTest::newRow("an unknown element in a child list stops the reading")
            << QByteArray("<Sample><Children><Sample/><Sampel/></Children></Sample>") << int(QzanResult::XmlParse)
            << "Error: 1016 Unknown element \"Sampel\". Parse state element \"Children\".";
        QTest::newRow("text inside a child list is ignored")
            << QByteArray("<Sample><Children>stray<Sample/>text</Children><Count>4</Count></Sample>") << 0 << "";
    }
    void reading()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, result);
        QFETCH(QString, errors);
        ProtocolSample sample;
        QString report;
        QCOMPARE(readInto(sample, xml, &report), result);
        QCOMPARE(report, errors);
        // Each row that succeeds ends with a Count of 4, which proves that reading went on past
        // the odd part before it.
        if (result == QzanResult::Ok)
            QCOMPARE(sample.count, 4);
    }

    void runtimeOnlyValuesAreReadButReferencesAreNot()
    {
        ProtocolSample sample;
        QCOMPARE(readInto(sample, "<Sample><Scratch>2.5</Scratch><Owner>0x1234</Owner></Sample>"), QzanResult::Ok);
        // Runtime-only values are left out when writing but accepted when reading, so the two
        // directions are not symmetric.
        QCOMPARE(sample.scratch, 2.5);
        // The Owner text is passed over without an error and the pointer stays null, since an
        // address found in a document cannot refer to an object of this process.
        QCOMPARE(sample.owner, nullptr);
        QVERIFY(!streamed(sample).contains("Scratch"));
    }

    void rawTextIsTheElementsOwnText()
    {
        TextSample sample;
        // The manager also accepts a TextSample as its root, so it is not tied to the class in its
        // name.
        ProtocolSample_ParseManager manager(&sample);
        QByteArray bytes("<Ident Kind=\"m\">motor-123</Ident>");
        QzanXmlStream stream(&bytes, QIODevice::ReadOnly);
        QCOMPARE(stream.readDocument(manager, 1 << 20), QzanResult::Ok);
        QCOMPARE(sample.kind, QString("m"));
        QCOMPARE(sample.text, QString("motor-123"));
        // The index names the table entry that receives the element's own text. Counting starts at
        // 0, so 1 is the second entry.
        QCOMPARE(sample.rawTextElementIndex(), 1);
        // Raw text counts as content, which makes the writer use a separate end tag instead of
        // closing the start tag with "/>".
        QVERIFY(sample.hasContent());
    }
};

ORVEX_TEST(TestQzanElementProtocol)
#include "tst_QzanElementProtocol.moc"
