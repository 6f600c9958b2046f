/*
 * Writes a small tree of records as XML to a file and to a byte array, reads both back and
 * compares them with the original. The same awkward text is put into several fields and levels, so
 * escaping is exercised in each place where a record stores text. Where xmllint is used, it judges
 * the written file independently of the reader under test. The last tests feed in broken or
 * unknown content and check the result code, the message and what was still read.
 */
#include "TestRecord.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"

#include <QFile>
#include <QTest>

namespace {

// Builds three levels: the record, two children, and one grandchild under the first child.
// Dividing the length by three gives the child a number such as 25 / 3, which has no finite
// decimal form, so the written digits matter.
TestRecord sampleRecord(const QString &awkward, double length)
{
    TestRecord record;
    record.label = awkward;
    record.name = awkward;
    record.length = length;
    record.count = -7;
    record.flag = true;
    record.notes = QStringLiteral("first line\n") + awkward;
    // The reference is last used before the second child is added, so it need not stay valid
    // across that call.
    TestRecord &child = record.addRecord();
    child.label = QStringLiteral("child ") + awkward;
    child.name = QStringLiteral("inner");
    child.length = length / 3;
    child.addRecord().name = awkward;
    record.addRecord().notes = awkward;
    return record;
}

} // namespace

class TestQzanXmlPersistence : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("awkward");
        QTest::addColumn<double>("length");

        QTest::newRow("plain") << "Alpha 3" << 25.0;
        QTest::newRow("ampersand") << "Tom & Jerry" << 0.1;
        QTest::newRow("markup") << "<b>bold</b> a<b" << -1.5;
        QTest::newRow("quotes") << "5\" tube 'big'" << 1234567.0;
        // A CDATA section ends at the first "]]>", so a text containing that sequence cannot be
        // put into one section unchanged.
        QTest::newRow("CDATA end") << "x]]>y]]>" << 1e-05;
        QTest::newRow("CDATA end alone") << "]]>" << 1e300;
        QTest::newRow("backslash") << "C:\\rockets\\a.rkt" << 3.141592653589793;
        QTest::newRow("non-ASCII") << QString::fromUtf8("Düsenjäger ø Ω 火箭 🚀") << 2.5e-300;
        // Spaces at both ends must survive. The tab is harder: an XML reader turns a raw tab in an
        // attribute into a space, and the label is an attribute, so the tab has to be written as a
        // character reference.
        QTest::newRow("spaces and tabs") << "  two\tcolumns  " << 0.0;
    }
    void roundTrip()
    {
        QFETCH(QString, awkward);
        QFETCH(double, length);
        const TestRecord original = sampleRecord(awkward, length);

        const QString path = orvextest::scratchDir("persistence") + "/record.xml";
        TestRecord_File writer(path);
        QCOMPARE(writer.write(&original), QzanResult::Ok);
        TestRecord fromFile;
        TestRecord_File reader(path);
        QCOMPARE(reader.read(&fromFile), QzanResult::Ok);
        QVERIFY2(fromFile == original, qPrintable(reader.errorString()));

        QByteArray bytes;
        // The writing stream is a temporary and is gone at the end of this statement, before the
        // reading stream opens the same bytes.
        TestRecord_Stream(&bytes, QIODevice::WriteOnly).writeTo(&original);
        TestRecord fromStream;
        TestRecord_Stream stream(&bytes, QIODevice::ReadOnly);
        QCOMPARE(stream.readFrom(&fromStream), QzanResult::Ok);
        QVERIFY(fromStream == original);

        // The round trips are checked before this line, so they do not depend on xmllint.
        REQUIRE_TOOL(xmllint, "xmllint");
        const QString complaint = orvextest::xmllintComplaint(xmllint, path);
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }

    void writtenFilesPassXmllint()
    {
        REQUIRE_TOOL(xmllint, "xmllint");
        const QString path = orvextest::scratchDir("persistence") + "/lint.xml";
        const TestRecord record = sampleRecord(QStringLiteral("a&b<c>\"d]]>e"), 1e-05);
        QCOMPARE(TestRecord_File(path).write(&record), QzanResult::Ok);
        const QString complaint = orvextest::xmllintComplaint(xmllint, path);
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }

    void fileAndStreamWriteTheSameText()
    {
        const QString path = orvextest::scratchDir("persistence") + "/same.xml";
        const TestRecord record = sampleRecord(QStringLiteral("x"), 2);
        QCOMPARE(TestRecord_File(path).write(&record), QzanResult::Ok);
        QByteArray streamed;
        TestRecord_Stream(&streamed, QIODevice::WriteOnly).writeTo(&record);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The two texts differ by the XML declaration alone, which the file has and the stream
        // lacks.
        QCOMPARE(file.readAll(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + streamed);
    }

    void readFailures()
    {
        TestRecord record;
        TestRecord_File missing(orvextest::scratchDir("persistence") + "/missing.xml");
        QCOMPARE(missing.read(&record), QzanResult::FileIO);
        QVERIFY(!missing.errorString().isEmpty());
        // The null pointer is reported although the file is missing as well, and its message
        // replaces the one from the read before.
        QCOMPARE(missing.read(nullptr), QzanResult::NullPointer);
        QCOMPARE(missing.errorString(), QString("NULL Pointer value. Possible logic error."));

        // "many" cannot be read as a whole number. The report names the element and quotes the
        // content, so the fault can be found in a large document.
        QByteArray bytes("<Record><Name>n</Name><Count>many</Count></Record>");
        TestRecord_Stream stream(&bytes, QIODevice::ReadOnly);
        QCOMPARE(stream.readFrom(&record), QzanResult::XmlParse);
        QCOMPARE(stream.errorString(),
                 QString("Failed to parse the XML content:\nError: 1014 on Element: Count\nContent: many\n"));
    }

    void unknownChildElementsAreSkipped()
    {
        // The unknown element holds a Name of its own. If skipping covered only the outer tag, the
        // record's name would become "x"; the Count after it shows that reading resumes at the
        // right level.
        QByteArray bytes("<Record Label=\"l\"><Name>n</Name><Future a=\"1\"><Name>x</Name></Future>"
                         "<Count>3</Count></Record>");
        TestRecord record;
        TestRecord_Stream stream(&bytes, QIODevice::ReadOnly);
        QCOMPARE(stream.readFrom(&record), QzanResult::Ok);
        QCOMPARE(record.name, QString("n"));
        QCOMPARE(record.count, 3);
        QCOMPARE(record.label, QString("l"));
    }
};

ORVEX_TEST(TestQzanXmlPersistence)
#include "tst_QzanXmlPersistence.moc"
