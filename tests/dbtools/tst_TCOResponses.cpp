/*
 * Feeds XML held in memory to the search and download response streams and checks the records they
 * fill. The describe functions flatten a response into lines of text, so one string per row states
 * what should have been read. Rows also give the return code: 0 for a completed read, 1015 for
 * malformed XML or an element that is not accepted where it stands. Records are compared after
 * failures too, because results read before the error stay in the response. The last test follows
 * a motor file from base64 text back to its bytes.
 */
#include "common/TestMain.h"

#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCOResponse_Stream.h"
#include "dbtools/TCOSearchResponse.h"
#include "foundation/UnitConversion.h"

#include <QStringList>
#include <QTest>

namespace {

// What a search response holds, one line per record.
QString describe(const TCOSearchResponse &response)
{
    QStringList lines;
    lines << QStringLiteral("error=%1").arg(response.error());
    lines << QStringLiteral("criteria matches=%1").arg(response.criteria().matches());
    // The two-string arg() fills %1 and %2 together, and each later call fills the lowest marker
    // left. The order of the calls is therefore the order of the fields.
    for (const TCOCriterion *c : response.criteria().criterionList())
        lines << QStringLiteral("criterion %1|%2|%3|%4").arg(c->name(), c->value()).arg(c->matches()).arg(c->error());
    for (const TCOSearchResult *r : response.results()) {
        // Asks for millimetres and newtons explicitly, so the lines do not depend on the unit the
        // record uses inside. Fields the document did not set show as 0 or as nothing between the
        // bars.
        lines << QStringLiteral("result %1|%2|%3|%4 mm|%5 N|%6 N|%7 Ns|%8 s|%9")
                     .arg(r->motorId())
                     .arg(r->manufacturer(), r->designation())
                     .arg(r->diameter(LengthUnit::Millimeter))
                     .arg(r->avgThrust(ForceUnit::Newton))
                     .arg(r->maxThrust(ForceUnit::Newton))
                     .arg(r->totalImpulse())
                     .arg(r->burnTime())
                     .arg(r->dataFiles());
    }
    return lines.join('\n');
}

// Leaves out the data of a result; base64WithLineBreaksDecodesToTheFile compares that separately.
QString describe(const TCODownloadResponse &response)
{
    QStringList lines;
    lines << QStringLiteral("error=%1").arg(response.error());
    for (const TCODownloadResult *r : response.results())
        lines << QStringLiteral("result %1|%2|%3|%4").arg(r->motorId()).arg(r->simfileId()).arg(r->format(), r->source());
    return lines.join('\n');
}

// An invented RASP file and its base64 text (encoded outside this program), broken into lines.
const QByteArray kMotorFile = "; Skyward Test Motors, invented\nF10N 29 124 4-6-8 0.0399 0.0855 SKW\n0.05 18.2\n"
                              "0.50 11.6\n2.10 0.0\n;\n";
// The full lines are 19 characters long, which is not a multiple of four, so the breaks fall
// inside base64 groups. Decoding each line by itself would fail; the breaks have to be dropped
// first. Without them 132 characters remain, which give the 99 bytes of the file.
const char kMotorFileBase64Lines[] = "OyBTa3l3YXJkIFRlc3Q\n"
                                     "gTW90b3JzLCBpbnZlbn\n"
                                     "RlZApGMTBOIDI5IDEyN\n"
                                     "CA0LTYtOCAwLjAzOTkg\n"
                                     "MC4wODU1IFNLVwowLjA\n"
                                     "1IDE4LjIKMC41MCAxMS\n"
                                     "42CjIuMTAgMC4wCjsK";

} // namespace

// The online motor database's responses read into records.
class TestTCOResponses : public QObject
{
    Q_OBJECT
private slots:
    void searchResponse_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("records");

        // Keeps the two kinds of count apart: 12 belongs to the criteria as a whole, 40 and 0 to
        // single criteria. The second criterion puts its error first and adds an unknown remark,
        // so child order must not matter and the remark must be skipped.
        QTest::newRow("criteria echo with counts")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<search-response>\n"
                          " <criteria>\n  <matches>12</matches>\n"
                          "  <criterion><name>impulse-class</name><value>F</value><matches>40</matches></criterion>\n"
                          "  <criterion><error>unknown type</error><name>type</name><value>rocket</value>"
                          "<matches>0</matches><remark>skipped</remark></criterion>\n"
                          " </criteria>\n <results/>\n</search-response>\n")
            << 0
            << QString("error=\ncriteria matches=12\ncriterion impulse-class|F|40|\ncriterion type|rocket|0|unknown type");
        // An error text sent by the database is ordinary content, so the read still returns 0. A
        // missing results element simply gives no results.
        QTest::newRow("no results element") << QByteArray("<search-response><error>No motors</error></search-response>")
                                            << 0 << QString("error=No motors\ncriteria matches=0");
        // The first result has its id as an attribute, the second as a child element, and both set
        // the same field. The second also gives its designation twice: G8N replaces G7N, so the
        // last one counts.
        QTest::newRow("results in document order, values as attributes too")
            << QByteArray("<search-response><results>\n"
                          "<result motor-id=\"7\"><manufacturer>Skyward</manufacturer>"
                          "<designation>SK-F10N-4</designation><diameter>29</diameter><avg-thrust-n>10.2</avg-thrust-n><max-thrust-n>18.2</max-thrust-n>"
                          "<tot-impulse-ns>21.5</tot-impulse-ns><burn-time-s>2.1</burn-time-s><data-files>3</data-files>"
                          "</result>\n"
                          "<result><motor-id>8</motor-id><designation>G7N</designation><diameter>24.5</diameter>"
                          "<designation>G8N</designation></result>\n"
                          "</results></search-response>")
            << 0
            << QString("error=\ncriteria matches=0\nresult 7|Skyward|SK-F10N-4|29 mm|10.2 N|18.2 N|21.5 Ns|2.1 s|3\n"
                       "result 8||G8N|24.5 mm|0 N|0 N|0 Ns|0 s|0");
        // Directly inside results an unknown element ends the read. Result 3 came before it and
        // stays; result 5 comes after it and is never reached.
        QTest::newRow("motor inside results fails, records so far kept")
            << QByteArray("<search-response><results><result><motor-id>3</motor-id></result>"
                          "<motor><motor-id>4</motor-id></motor><result><motor-id>5</motor-id></result>"
                          "</results></search-response>")
            << 1015 << QString("error=\ncriteria matches=0\nresult 3|||0 mm|0 N|0 N|0 Ns|0 s|0");
        // Inside a result or the root an unknown element is skipped with everything in it. The id
        // 99 must not overwrite 3, and the results inside advert must not add a record.
        QTest::newRow("unknown child skipped with its content")
            << QByteArray("<search-response><results><result><motor-id>3</motor-id>"
                          "<comment><motor-id>99</motor-id>text</comment><designation>E9N</designation>"
                          "</result></results><advert><results><result/></results></advert></search-response>")
            << 0 << QString("error=\ncriteria matches=0\nresult 3||E9N|0 mm|0 N|0 N|0 Ns|0 s|0");
        // Text that is not a number leaves the field at 0 and does not fail the read.
        QTest::newRow("letters in motor-id keep 0")
            << QByteArray("<search-response><results><result><motor-id>abc</motor-id><diameter>wide</diameter>"
                          "</result></results></search-response>")
            << 0 << QString("error=\ncriteria matches=0\nresult 0|||0 mm|0 N|0 N|0 Ns|0 s|0");
        // Unlike an unknown element directly inside results, an unknown attribute does not stop
        // the read: the code is 0 and the id that follows is stored.
        QTest::newRow("unknown attribute is reported and reading goes on")
            << QByteArray("<search-response><results><result colour=\"red\"><motor-id>6</motor-id></result>"
                          "</results></search-response>")
            << 0 << QString("error=\ncriteria matches=0\nresult 6|||0 mm|0 N|0 N|0 Ns|0 s|0");
        QTest::newRow("wrong root") << QByteArray("<download-response><results/></download-response>") << 1015
                                    << QString("error=\ncriteria matches=0");
        QTest::newRow("root compared by case") << QByteArray("<Search-Response/>") << 1015
                                               << QString("error=\ncriteria matches=0");
        // The error element is never closed, so its text "cut" does not reach the record.
        QTest::newRow("malformed") << QByteArray("<search-response><error>cut") << 1015
                                   << QString("error=\ncriteria matches=0");
        // The byte E9 is é in Latin-1 but is not valid UTF-8 in this place, so the row passes only
        // if the declared encoding is followed.
        QTest::newRow("Latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                        "<search-response><error>caf\xe9</error></search-response>")
                                          << 0 << QString::fromUtf8("error=caf\u00e9\ncriteria matches=0");
    }

    void searchResponse()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, code);
        QFETCH(QString, records);
        TCOSearchResponse response;
        TCOSearchResponse_Stream stream(&document, QIODevice::ReadOnly);
        QCOMPARE(stream.read(&response), code);
        QCOMPARE(describe(response), records);
        // Ties the message to the code: the error string is empty exactly when the read returned
        // 0.
        QCOMPARE(stream.errorString().isEmpty(), code == 0);
    }

    void downloadResponse_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("records");

        // Motor id 7 occurs twice with different simfile ids. Both results are kept, in document
        // order, and not merged by motor. A missing source leaves the end of the line empty.
        QTest::newRow("three results in document order")
            << QByteArray("<download-response><results>"
                          "<result><motor-id>7</motor-id><simfile-id>70</simfile-id><format>RASP</format>"
                          "<source>cert</source></result>"
                          "<result><motor-id>7</motor-id><simfile-id>71</simfile-id><format>Orvex</format></result>"
                          "<result><motor-id>8</motor-id><simfile-id>80</simfile-id><format>ALT4</format></result>"
                          "</results></download-response>")
            << 0 << QString("error=\nresult 7|70|RASP|cert\nresult 7|71|Orvex|\nresult 8|80|ALT4|");
        QTest::newRow("error text alone") << QByteArray("<download-response><error>busy</error></download-response>")
                                          << 0 << QString("error=busy");
        QTest::newRow("search root refused") << QByteArray("<search-response/>") << 1015 << QString("error=");
        // The same rule as for searches: a foreign element among the results gives 1015, and the
        // result before it remains, with its unset simfile id shown as 0.
        QTest::newRow("other element inside results")
            << QByteArray("<download-response><results><result><motor-id>1</motor-id></result><file/>"
                          "</results></download-response>")
            << 1015 << QString("error=\nresult 1|0||");
    }

    void downloadResponse()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, code);
        QFETCH(QString, records);
        TCODownloadResponse response;
        TCODownloadResponse_Stream stream(&document, QIODevice::ReadOnly);
        QCOMPARE(stream.read(&response), code);
        QCOMPARE(describe(response), records);
    }

    void failedParseReportsTheElement()
    {
        QByteArray document("<search-response><results><motor/></results></search-response>");
        TCOSearchResponse response;
        TCOSearchResponse_Stream stream(&document, QIODevice::ReadOnly);
        QCOMPARE(stream.read(&response), 1015);
        // Searches for the sentence within the message, so other text may surround it. The
        // sentence names both the offending element and the element it was found in.
        QVERIFY2(stream.errorString().contains("Unknown element \"motor\". Parse state element \"results\"."),
                 qPrintable(stream.errorString()));
    }

    void readWithoutTargetIs1047()
    {
        QByteArray document("<search-response/>");
        TCOSearchResponse_Stream search(&document, QIODevice::ReadOnly);
        // A null target is reported with a code of its own, 1047, even though the document itself
        // has an accepted root for this stream.
        QCOMPARE(search.read(nullptr), 1047);
        QVERIFY(!search.errorString().isEmpty());
        TCODownloadResponse_Stream download(&document, QIODevice::ReadOnly);
        QCOMPARE(download.read(nullptr), 1047);
    }

    void base64WithLineBreaksDecodesToTheFile()
    {
        QByteArray document = QByteArray("<download-response><results><result><motor-id>7</motor-id>"
                                         "<format>RASP</format><data>\n")
            + kMotorFileBase64Lines + "\n</data></result></results></download-response>";
        TCODownloadResponse response;
        TCODownloadResponse_Stream stream(&document, QIODevice::ReadOnly);
        QCOMPARE(stream.read(&response), 0);
        // QCOMPARE leaves the test when it fails, so first() below is not called on an empty list.
        QCOMPARE(response.results().size(), 1);
        // The old content shows that decodedData() replaces what the array held. The data element
        // also begins and ends with a line break, which must not end up in the file.
        QByteArray bytes("old content");
        QVERIFY(response.results().first()->decodedData(bytes));
        QCOMPARE(bytes, kMotorFile);
    }
};

ORVEX_TEST(TestTCOResponses)
#include "tst_TCOResponses.moc"
