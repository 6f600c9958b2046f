/*
 * Pins down the request XML byte for byte: element order, indentation, number format and escaping.
 * Each table row pairs a function that fills a fresh request with the body expected from it. The
 * helpers run that function and the stream writer, and the test puts the XML declaration in front
 * of the body before comparing. The last test takes the other route, writing through a file, where
 * the body stands without a declaration.
 */
#include "common/TestMain.h"

#include "dbtools/TCODownloadRequest.h"
#include "dbtools/TCORequestStream.h"
#include "dbtools/TCOSearchRequest.h"
#include "foundation/UnitConversion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using SearchSetUp = std::function<void(TCOSearchRequest &)>;
using DownloadSetUp = std::function<void(TCODownloadRequest &)>;

// Starts from a new request on every call, so the output depends on the set-up function alone. The
// byte array is declared before the stream that writes to it, so it outlives the stream.
QByteArray searchBytes(const SearchSetUp &setUp)
{
    TCOSearchRequest request;
    setUp(request);
    QByteArray bytes;
    TCORequestStream stream(&bytes);
    stream.writeSearchRequest(request);
    return bytes;
}

// Download counterpart of searchBytes. A set-up that does nothing gives the document of a newly
// made request.
QByteArray downloadBytes(const DownloadSetUp &setUp)
{
    TCODownloadRequest request;
    setUp(request);
    QByteArray bytes;
    TCORequestStream stream(&bytes);
    stream.writeDownloadRequest(request);
    return bytes;
}

// Kept apart from the row bodies because it is the same for both kinds of request. The encoding
// named here is the reason why characters outside ASCII have to appear as numeric references.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"ascii\"?>\n";

} // namespace

// Lets QTest::addColumn and QFETCH carry the functions as table values. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SearchSetUp)
Q_DECLARE_METATYPE(DownloadSetUp)

// The request documents posted to the online motor database, byte for byte.
class TestTCORequests : public QObject
{
    Q_OBJECT
private slots:
    void searchRequest_data()
    {
        QTest::addColumn<SearchSetUp>("setUp");
        QTest::addColumn<QByteArray>("body");

        // Shows what a reset request still sends: empty texts and a zero diameter write no
        // element, while the result limit is back at its default of 50 and is written.
        QTest::newRow("after reset") << SearchSetUp([](TCOSearchRequest &r) {
            r.setManufacturer("Skyward");
            r.reset();
        }) << QByteArray("<search-request>\n"
                         "  <max-results>50</max-results>\n"
                         "</search-request>\n");
        // A whole number keeps its decimal point, so 18 is written as "18." and not as "18".
        QTest::newRow("integral diameter") << SearchSetUp([](TCOSearchRequest &r) {
            r.setDiameter(18, LengthUnit::Millimeter);
        }) << QByteArray("<search-request>\n"
                         "  <diameter>18.</diameter>\n"
                         "  <max-results>50</max-results>\n"
                         "</search-request>\n");
        QTest::newRow("fractional diameter") << SearchSetUp([](TCOSearchRequest &r) {
            r.setDiameter(24.5, LengthUnit::Millimeter);
        }) << QByteArray("<search-request>\n"
                         "  <diameter>24.5</diameter>\n"
                         "  <max-results>50</max-results>\n"
                         "</search-request>\n");
        // The document carries no unit, so the inch has to be converted before writing: 1 inch
        // becomes 25.4.
        QTest::newRow("one inch") << SearchSetUp([](TCOSearchRequest &r) {
            r.setDiameter(1, LengthUnit::Inch);
        }) << QByteArray("<search-request>\n"
                         "  <diameter>25.4</diameter>\n"
                         "  <max-results>50</max-results>\n"
                         "</search-request>\n");
        // 29 / 3 is 9.666666..., which is rounded to six significant digits: 9.66667.
        QTest::newRow("six digits") << SearchSetUp([](TCOSearchRequest &r) {
            r.setDiameter(29.0 / 3.0, LengthUnit::Millimeter);
        }) << QByteArray("<search-request>\n"
                         "  <diameter>9.66667</diameter>\n"
                         "  <max-results>50</max-results>\n"
                         "</search-request>\n");
        // An ampersand or a backslash puts the whole text in a CDATA section, where it stands
        // unescaped. The hyphen in A-B does not, so that text is written plainly.
        QTest::newRow("markup in CDATA") << SearchSetUp([](TCOSearchRequest &r) {
            r.setManufacturer("A&B");
            r.setDesignation("A-B");
            r.setCommonName("F\\10");
        }) << QByteArray("<search-request>\n"
                         "  <manufacturer><![CDATA[A&B]]></manufacturer>\n"
                         "  <designation>A-B</designation>\n"
                         "  <common-name><![CDATA[F\\10]]></common-name>\n"
                         "  <max-results>50</max-results>\n"
                         "</search-request>\n");
        // The setters run in exactly the reverse of the expected element order. The output
        // therefore follows the writer's own table and not the order of the calls.
        QTest::newRow("every criterion in table order") << SearchSetUp([](TCOSearchRequest &r) {
            r.setAvailability("available");
            r.setMaxResults("10000");
            r.setDataUpdatedSince("2024-02-03");
            r.setInfoUpdatedSince("2024-05-01");
            r.setHasDataFiles("true");
            r.setCertOrg("Test Board");
            r.setType("SU");
            r.setDiameter(29, LengthUnit::Millimeter);
            r.setImpulseClass("F");
            r.setCommonName("SK-F10N");
            r.setBrandName("Pebble");
            r.setDesignation("SK-F10N-4");
            r.setManufacturer("Skyward");
        }) << QByteArray("<search-request>\n"
                         "  <manufacturer>Skyward</manufacturer>\n"
                         "  <designation>SK-F10N-4</designation>\n"
                         "  <brand-name>Pebble</brand-name>\n"
                         "  <common-name>SK-F10N</common-name>\n"
                         "  <impulse-class>F</impulse-class>\n"
                         "  <diameter>29.</diameter>\n"
                         "  <type>SU</type>\n"
                         "  <cert-org>Test Board</cert-org>\n"
                         "  <has-data-files>true</has-data-files>\n"
                         "  <info-updated-since>2024-05-01</info-updated-since>\n"
                         "  <data-updated-since>2024-02-03</data-updated-since>\n"
                         "  <max-results>10000</max-results>\n"
                         "  <availability>available</availability>\n"
                         "</search-request>\n");
        // é is code point 233 and É is 201, hence &#233; and &#201;. References are not expanded
        // inside CDATA, so a text that needs them is written with entities instead, and its & and
        // < become &amp; and &lt; although an ASCII text with & would get CDATA.
        QTest::newRow("outside ASCII as references") << SearchSetUp([](TCOSearchRequest &r) {
            r.setManufacturer(QString::fromUtf8("R\u00e9sum\u00e9"));
            r.setBrandName(QString::fromUtf8("\u00c9 & <b>"));
        }) << QByteArray("<search-request>\n"
                         "  <manufacturer>R&#233;sum&#233;</manufacturer>\n"
                         "  <brand-name>&#201; &amp; &lt;b&gt;</brand-name>\n"
                         "  <max-results>50</max-results>\n"
                         "</search-request>\n");
    }

    void searchRequest()
    {
        QFETCH(SearchSetUp, setUp);
        QFETCH(QByteArray, body);
        QCOMPARE(searchBytes(setUp), QByteArray(kDeclaration) + body);
    }

    void downloadRequest_data()
    {
        QTest::addColumn<DownloadSetUp>("setUp");
        QTest::addColumn<QByteArray>("body");

        // A filled id list takes precedence: neither the single id 9 nor the format RASP reaches
        // the document. The lines of the list form are not indented, unlike those of the single id
        // form.
        QTest::newRow("one id in the list") << DownloadSetUp([](TCODownloadRequest &r) {
            r.setMotorId(9);
            r.setFormat("RASP");
            r.motorIds().append(new TCOMotorID(1203));
        }) << QByteArray("<download-request>\n"
                         "<motor-ids>\n"
                         "<id>1203</id>\n"
                         "</motor-ids>\n"
                         "</download-request>\n");
        // 77 before 12 shows that the ids keep the order in which they were appended and are not
        // sorted.
        QTest::newRow("two ids in list order") << DownloadSetUp([](TCODownloadRequest &r) {
            r.motorIds().append(new TCOMotorID(77));
            r.motorIds().append(new TCOMotorID(12));
        }) << QByteArray("<download-request>\n"
                         "<motor-ids>\n"
                         "<id>77</id>\n"
                         "<id>12</id>\n"
                         "</motor-ids>\n"
                         "</download-request>\n");
        QTest::newRow("single id") << DownloadSetUp([](TCODownloadRequest &r) { r.setMotorId(5); })
                                   << QByteArray("<download-request>\n"
                                                 "  <motor-id>5</motor-id>\n"
                                                 "</download-request>\n");
        // The empty set-up leaves the id at 0. Unlike a zero diameter in a search request, a zero
        // id is still written.
        QTest::newRow("single id 0 is sent") << DownloadSetUp([](TCODownloadRequest &) {})
                                             << QByteArray("<download-request>\n"
                                                           "  <motor-id>0</motor-id>\n"
                                                           "</download-request>\n");
        // The format accompanies a single id once it is set; the rows above without a format have
        // no such element.
        QTest::newRow("single id with format") << DownloadSetUp([](TCODownloadRequest &r) {
            r.setMotorId(5);
            r.setFormat("RASP");
        }) << QByteArray("<download-request>\n"
                         "  <motor-id>5</motor-id>\n"
                         "  <format>RASP</format>\n"
                         "</download-request>\n");
    }

    void downloadRequest()
    {
        QFETCH(DownloadSetUp, setUp);
        QFETCH(QByteArray, body);
        QCOMPARE(downloadBytes(setUp), QByteArray(kDeclaration) + body);
    }

    // The compact writer used through the file interface gives the same body.
    void compactWriterOfTheFileInterface()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("request.xml");
        TCOSearchRequest request;
        request.setImpulseClass("G");
        {
            // The inner scope closes and destroys the file object before the same path is opened
            // for reading, so the bytes compared are those that reached the disk.
            QzanXmlFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Returns 0 on success. The expected text starts at the root element, because this
            // route writes no XML declaration.
            QCOMPARE(request.writeCompact(file), 0);
            QVERIFY(file.close());
        }
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("<search-request>\n"
                                              "  <impulse-class>G</impulse-class>\n"
                                              "  <max-results>50</max-results>\n"
                                              "</search-request>\n"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
ORVEX_TEST(TestTCORequests)
#include "tst_TCORequests.moc"
