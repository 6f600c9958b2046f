/*
 * Feeds small KML documents to CKMLReader::readPlacemarks() and checks what it takes from them,
 * what it refuses and what it says when it refuses. A test writes its document into a temporary
 * folder, reads it back by path, then compares the return value, 0 or -1, with errorText and the
 * reader's public fields. Slots ending in _data supply the rows for the slot of the same name
 * without the ending. Several refusal tests fill the numbers in beforehand, because a failed read
 * has to leave them as they were.
 */
#include "common/NestedXml.h"
#include "common/TestMain.h"
#include "simulation/CKMLReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Document carries a name of its own ahead of the placemark, so a reader that picked up the
// wrong name element would fail the name comparisons.
QString placemarkFile(const QString &placemark)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
                          "  <name>Club fields</name>\n%1</Document>\n</kml>\n")
        .arg(placemark);
}

// The name stands before the Point, as the reader takes a name only when it comes first. pointBody
// goes in as raw XML, which lets a row put altitudeMode on either side of the coordinates. Both
// markers are replaced by one arg() call, so a percent marker inside the name would not be filled
// with the body.
QString pointPlacemark(const QString &name, const QString &pointBody)
{
    return QStringLiteral("  <Placemark>\n    <name>%1</name>\n    <Point>%2</Point>\n  </Placemark>\n")
        .arg(name, pointBody);
}

} // namespace

// Most tests make their own reader, so no result carries over from one to the next. As the class
// sits in a source file with Q_OBJECT, the moc include at the end has to stay, or its meta-object
// code is not built.
class TestCKMLReader : public QObject
{
    Q_OBJECT
private:
    // Deleted with everything in it when the test object goes.
    QTemporaryDir m_dir;

    // Returns the path even if the file could not be opened; the read that follows then fails on
    // the absent file. The QFile closes, and so flushes, as the function returns, before a reader
    // opens the path.
    QString write(const QString &text)
    {
        // Counts across all tests and rows: site1.kml, site2.kml and so on, so no document
        // overwrites an earlier one.
        static int serial = 0;
        const QString path = m_dir.filePath(QStringLiteral("site%1.kml").arg(++serial));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        return path;
    }

private slots:
    // QCOMPARE allows doubles a relative error, which shrinks to nothing at 0.0, so these
    // comparisons are exact.
    void newReaderHoldsZeros()
    {
        const CKMLReader reader;
        QVERIFY(reader.name.isEmpty());
        QVERIFY(reader.errorText.isEmpty());
        QCOMPARE(reader.longitude, 0.0);
        QCOMPARE(reader.latitude, 0.0);
        QCOMPARE(reader.altitude, 0.0);
    }

    // Where a Point has no altitudeMode the reader must report clampToGround. Together the rows
    // also fix that the order of elements inside the Point does not matter.
    void readsFirstPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<bool>("hasAltitude");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QString>("mode");

        QTest::newRow("three numbers") << placemarkFile(pointPlacemark("Pad 39", "<coordinates>-80.6,28.6,0</coordinates>"))
                                       << "Pad 39" << -80.6 << 28.6 << true << 0.0 << "clampToGround";
        QTest::newRow("absolute mode after the coordinates")
            << placemarkFile(pointPlacemark(
                   "Field A", "<coordinates>-105.1,39.7,1600</coordinates><altitudeMode>absolute</altitudeMode>"))
            << "Field A" << -105.1 << 39.7 << true << 1600.0 << "absolute";
        QTest::newRow("mode before the coordinates")
            << placemarkFile(pointPlacemark(
                   "Mesa", "<altitudeMode>relativeToGround</altitudeMode><coordinates>12.5,-33.25,40</coordinates>"))
            << "Mesa" << 12.5 << -33.25 << true << 40.0 << "relativeToGround";
        // The altitude is 0 here as in the first row; hasAltitude alone tells a missing third
        // number from a written 0.
        QTest::newRow("longitude and latitude only")
            << placemarkFile(pointPlacemark("Flat", "<coordinates>7.5,46.25</coordinates>")) << "Flat" << 7.5
            << 46.25 << false << 0.0 << "clampToGround";
        QTest::newRow("indented line")
            << placemarkFile(pointPlacemark("Dry lake", "<coordinates>\n        -117.8,35.3,700\n      </coordinates>"))
            << "Dry lake" << -117.8 << 35.3 << true << 700.0 << "clampToGround";
        // Blanks also separate one tuple from the next, so the reader must not end the tuple at a
        // blank that follows a comma.
        QTest::newRow("blank after each comma")
            << placemarkFile(pointPlacemark("Hill", "<coordinates>1.5, 2.5, 3.5</coordinates>")) << "Hill" << 1.5
            << 2.5 << true << 3.5 << "clampToGround";
        // The expected name is empty: neither the later name nor that of the enclosing Document
        // may stand in for it.
        QTest::newRow("name after the point is not taken")
            << placemarkFile(QStringLiteral("<Placemark><Point><coordinates>1,2,3</coordinates></Point>"
                                            "<name>Late</name></Placemark>"))
            << "" << 1.0 << 2.0 << true << 3.0 << "clampToGround";
    }

    void readsFirstPoint()
    {
        QFETCH(QString, text);
        CKMLReader reader;
        QCOMPARE(reader.readPlacemarks(write(text)), 0);
        QVERIFY2(reader.errorText.isEmpty(), qPrintable(reader.errorText));
        QTEST(reader.name, "name");
        QTEST(reader.longitude, "longitude");
        QTEST(reader.latitude, "latitude");
        QTEST(reader.hasAltitude, "hasAltitude");
        QTEST(reader.altitude, "altitude");
        QTEST(reader.altitudeMode, "mode");
    }

    // A read that finds no usable point fails and keeps every number: the caller never moves a
    // launch site to 0, 0.
    void refusesFilesWithoutAPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // A Folder is not searched for placemarks, whereas nested Documents are, as the rows of
        // boundedReading_data() show.
        QTest::newRow("placemark in a folder")
            << placemarkFile(QStringLiteral("<Folder>%1</Folder>")
                                 .arg(pointPlacemark("Hidden", "<coordinates>1,2,3</coordinates>")))
            << "No placemark point";
        // Coordinates count only inside a Point, even when the placemark itself is where the
        // reader looks.
        QTest::newRow("line string")
            << placemarkFile(QStringLiteral("<Placemark><name>Track</name><LineString><coordinates>1,2,3 4,5,6"
                                            "</coordinates></LineString></Placemark>"))
            << "No placemark point";
        // Two or three numbers make a tuple. One or four are refused, and the message quotes the
        // text as written.
        QTest::newRow("one number") << placemarkFile(pointPlacemark("One", "<coordinates>5</coordinates>"))
                                    << "are not longitude, latitude and altitude: 5";
        QTest::newRow("four numbers") << placemarkFile(pointPlacemark("Four", "<coordinates>1,2,3,4</coordinates>"))
                                      << "are not longitude, latitude and altitude: 1,2,3,4";
        QTest::newRow("not a number") << placemarkFile(pointPlacemark("Word", "<coordinates>east,2,3</coordinates>"))
                                      << "are not longitude, latitude and altitude: east,2,3";
    }

    void refusesFilesWithoutAPoint()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        CKMLReader reader;
        // These values differ from each other and from the numbers in the rows, so a partly stored
        // tuple would show.
        reader.longitude = 10;
        reader.latitude = 20;
        reader.altitude = 30;
        const QString path = write(text);
        QCOMPARE(reader.readPlacemarks(path), -1);
        QVERIFY2(reader.errorText.contains(expected), qPrintable(reader.errorText));
        QVERIFY2(reader.errorText.contains(path), qPrintable(reader.errorText));
        // The row with one number has a placemark name ahead of its bad coordinates, so the name
        // must not be stored before the point is accepted.
        QVERIFY(reader.name.isEmpty());
        QCOMPARE(reader.longitude, 10.0);
        QCOMPARE(reader.latitude, 20.0);
        QCOMPARE(reader.altitude, 30.0);
    }

    // Sites on the earth in the air of the flight.
    void takesSitesOnTheEarth_data()
    {
        QTest::addColumn<QString>("coordinates");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("altitude");
        // The limits themselves are valid: both ends of the longitude range, the pole at -90 and
        // the altitude -5000. At the top, 85999 passes while 86000 is refused in
        // refusesSitesOffTheEarth_data().
        QTest::newRow("longitude 180") << "180,10,5" << 180.0 << 10.0 << 5.0;
        QTest::newRow("longitude -180") << "-180,10,5" << -180.0 << 10.0 << 5.0;
        QTest::newRow("poles") << "0,-90,5" << 0.0 << -90.0 << 5.0;
        QTest::newRow("lowest altitude") << "1,2,-5000" << 1.0 << 2.0 << -5000.0;
        QTest::newRow("highest altitude") << "1,2,85999" << 1.0 << 2.0 << 85999.0;
    }

    void takesSitesOnTheEarth()
    {
        QFETCH(QString, coordinates);
        CKMLReader reader;
        const QString path = write(placemarkFile(pointPlacemark("Site", "<coordinates>" + coordinates + "</coordinates>")));
        QCOMPARE(reader.readPlacemarks(path), 0);
        QTEST(reader.longitude, "longitude");
        QTEST(reader.latitude, "latitude");
        QTEST(reader.altitude, "altitude");
    }

    // Numbers that name no launch site are refused with the number as the file writes it, and the
    // reader keeps what it held.
    void refusesSitesOffTheEarth_data()
    {
        QTest::addColumn<QString>("coordinates");
        QTest::addColumn<QString>("expected");
        QTest::newRow("latitude -95") << "1,-95,0" << "The latitude -95 of KML file: ";
        // The words nan and inf are read as numbers, since the range message is expected and not
        // the one about malformed coordinates. NaN compares false with both limits, so a check for
        // "below the lowest or above the highest" would let it through.
        QTest::newRow("latitude NaN") << "1,nan,0" << "The latitude nan of KML file: ";
        QTest::newRow("latitude inf") << "1,inf,0" << "The latitude inf of KML file: ";
        QTest::newRow("latitude 1e308") << "1,1e308,0" << "The latitude 1e308 of KML file: ";
        QTest::newRow("longitude NaN") << "nan,2,0" << "The longitude nan of KML file: ";
        QTest::newRow("longitude -inf") << "-inf,2,0" << "The longitude -inf of KML file: ";
        QTest::newRow("longitude 1e308") << "1e308,2,0" << "The longitude 1e308 of KML file: ";
        // A longitude outside -180 to 180 degrees is refused as in every other place it is given.
        QTest::newRow("longitude 190") << "190,2,0" << "The longitude 190 of KML file: ";
        QTest::newRow("longitude -200.5") << "-200.5,2,0" << "The longitude -200.5 of KML file: ";
        // Nothing is wrapped: 360 and -720 would come to 0, and 190 to -170, yet each is refused.
        QTest::newRow("longitude 360") << "360,2,0" << "The longitude 360 of KML file: ";
        QTest::newRow("longitude 360.5") << "360.5,2,0" << "The longitude 360.5 of KML file: ";
        QTest::newRow("longitude -720") << "-720,2,0" << "The longitude -720 of KML file: ";
        QTest::newRow("altitude 1e9") << "1,2,1e9" << "The altitude 1e9 of KML file: ";
        QTest::newRow("altitude 1e308") << "1,2,1e308" << "The altitude 1e308 of KML file: ";
        QTest::newRow("altitude NaN") << "1,2,NaN" << "The altitude NaN of KML file: ";
        QTest::newRow("altitude just above the layers") << "1,2,86000" << "The altitude 86000 of KML file: ";
        QTest::newRow("altitude below the tables") << "1,2,-5001" << "The altitude -5001 of KML file: ";
    }

    void refusesSitesOffTheEarth()
    {
        QFETCH(QString, coordinates);
        QFETCH(QString, expected);
        CKMLReader reader;
        reader.longitude = 10;
        reader.latitude = 20;
        reader.altitude = 30;
        const QString path = write(placemarkFile(pointPlacemark("Far", "<coordinates>" + coordinates + "</coordinates>")));
        QCOMPARE(reader.readPlacemarks(path), -1);
        // The path follows directly on the expected text, which ends in "KML file: ", so the start
        // of the message is fixed to the letter.
        QVERIFY2(reader.errorText.startsWith(expected + path), qPrintable(reader.errorText));
        QVERIFY(reader.name.isEmpty());
        QCOMPARE(reader.longitude, 10.0);
        QCOMPARE(reader.latitude, 20.0);
        QCOMPARE(reader.altitude, 30.0);
        // The rows all give a third number, but the flag must not be set by a refused read.
        QVERIFY(!reader.hasAltitude);
    }

    // Deep nesting and long texts: only the first tuple is read, and a document nested deeper
    // than the reader goes is refused before it costs more than its reading.
    void boundedReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<double>("longitude");

        // The tuples after the first add about 1.2 million characters, 12 for each. The leading
        // blanks must not use up the text the reader keeps, or the first tuple would be lost.
        QByteArray tuples = "\n" + QByteArray(5000, ' ') + "-80.6,28.6,3";
        for (int i = 0; i < 100000; ++i)
            tuples += " 1.5,2.5,3.5";
        QTest::newRow("100,000 tuples after 5,000 blanks")
            << placemarkFile(pointPlacemark("Track", "<coordinates>" + tuples + "</coordinates>")).toUtf8() << ""
            << -80.6;
        // Read whole, this would be a valid tuple starting near -80.67. The refusal shows that the
        // kept text ends among the digits, before the first comma.
        const QByteArray endless = "-80." + QByteArray(5000, '6') + ",28.6,3 1,2,3";
        QTest::newRow("a first tuple longer than the kept text")
            << placemarkFile(pointPlacemark("Long", "<coordinates>" + endless + "</coordinates>")).toUtf8()
            << "are not longitude, latitude and altitude: -80.66" << 10.0;
        const QByteArray placemark = pointPlacemark("Deep", "<coordinates>7,8,9</coordinates>").toUtf8();
        // Four more levels come on top of depth: kml, Placemark, Point and coordinates. So 250
        // gives 254, within the limit of 256, and 300 gives 304, beyond it.
        const auto documents = [&placemark](int depth) {
            return "<kml>" + QByteArray("<Document>").repeated(depth) + placemark
                + QByteArray("</Document>").repeated(depth) + "</kml>";
        };
        QTest::newRow("a point 254 deep") << documents(250) << "" << 7.0;
        QTest::newRow("a point 304 deep") << documents(300) << "Elements are nested deeper than 256 levels." << 10.0;
        // Although folders are not searched, the levels inside them count, so the depth message is
        // expected and not "No placemark point".
        QTest::newRow("folders 50,000 deep")
            << orvextest::nestedXml("<kml><Document>", "<Folder>", "</Folder>", 50000, "</Document></kml>")
            << "Elements are nested deeper than 256 levels." << 10.0;
        QTest::newRow("folders nested past the stack")
            << orvextest::nestedXml("<kml>", "<Folder>", "</Folder>", orvextest::kStackBreakingDepth, "</kml>")
            << "Elements are nested deeper than 256 levels." << 10.0;
    }

    void boundedReading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        CKMLReader reader;
        reader.longitude = 10;
        // One file name serves every row and is truncated each time, so the large documents do not
        // pile up in the folder.
        const QString path = m_dir.filePath(QStringLiteral("bounded.kml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // An empty expected text marks a row that must succeed; the others must return -1 and
        // leave the longitude at 10.
        QCOMPARE(reader.readPlacemarks(path), expected.isEmpty() ? 0 : -1);
        QVERIFY2(reader.errorText.contains(expected), qPrintable(reader.errorText));
        QTEST(reader.longitude, "longitude");
    }

    void refusesFilesLargerThan64MB()
    {
        const QString path = m_dir.filePath(QStringLiteral("huge.kml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(placemarkFile(pointPlacemark("Huge", "<coordinates>1,2,3</coordinates>")).toUtf8());
        // One byte over the limit: 67,108,865. The placemark at the start is complete, so the name
        // checked below would be filled if the reader took anything before looking at the size.
        QVERIFY(file.resize(64 * 1024 * 1024 + 1));
        file.close();
        CKMLReader reader;
        QCOMPARE(reader.readPlacemarks(path), -1);
        QCOMPARE(reader.errorText,
                 "Unable to open KML file: " + path + "\nError: The file is larger than 64 MB, the most that is read.");
        QVERIFY(reader.name.isEmpty());
    }

    void notXmlGivesParserPosition()
    {
        CKMLReader reader;
        const QString path = write(QStringLiteral("<kml>\n<Document>\n</kml>\n"));
        QCOMPARE(reader.readPlacemarks(path), -1);
        QVERIFY2(reader.errorText.startsWith(QStringLiteral("Unable to parse KML file: ") + path + "\nError: "),
                 qPrintable(reader.errorText));
        QVERIFY2(reader.errorText.contains(QStringLiteral("\nLine: 3, Column: ")), qPrintable(reader.errorText));
    }

    void missingFileNamesIt()
    {
        CKMLReader reader;
        const QString path = m_dir.filePath(QStringLiteral("absent.kml"));
        QCOMPARE(reader.readPlacemarks(path), -1);
        // The reason after "Error: " comes from the system and can differ between platforms, so
        // only the text before it is compared.
        QVERIFY2(reader.errorText.startsWith(QStringLiteral("Unable to open KML file: ") + path + "\nError: "),
                 qPrintable(reader.errorText));
    }

    // One reader is used twice on purpose: the message of the failed read must be gone after the
    // good one.
    void everyReadStartsWithoutError()
    {
        CKMLReader reader;
        QCOMPARE(reader.readPlacemarks(m_dir.filePath(QStringLiteral("absent.kml"))), -1);
        QCOMPARE(reader.readPlacemarks(write(placemarkFile(pointPlacemark("B", "<coordinates>1,2</coordinates>")))), 0);
        QVERIFY(reader.errorText.isEmpty());
    }
};

ORVEX_TEST(TestCKMLReader)
#include "tst_CKMLReader.moc"
