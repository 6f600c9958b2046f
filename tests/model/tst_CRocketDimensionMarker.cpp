/*
 * Checks that a dimension marker survives being written as an XML element and read back, and that
 * its setters, comparison and units keep their rules. Markers are filled through setters or parsed
 * from bytes, then compared with isEqual or looked at attribute by attribute through Qt's own
 * reader, so a mistake shared by the writer and the parser still shows. Much turns on the type,
 * which has a number and, apart from it, a state of having no value at all.
 */
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "model/CRocketDimensionMarker.h"

#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>

namespace {

// The attributes of the first element of the bytes, by an independent reader.
QXmlStreamAttributes attributesOf(const QByteArray &bytes)
{
    // atEnd also turns true after a parse error, so malformed bytes end the loop and give an empty
    // attribute list instead of hanging the test.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.attributes();
    }
    return {};
}

} // namespace

class TestCRocketDimensionMarker : public QObject
{
    Q_OBJECT
private slots:
    void newMarkerWritesItsNumbersOnly()
    {
        const QByteArray bytes = writtenBytes(CRocketDimensionMarker());
        QVERIFY(bytes.startsWith("<DimensionMarker "));
        QVERIFY(bytes.endsWith("/>\n"));
        const QXmlStreamAttributes attributes = attributesOf(bytes);
        // The names are collected in written order, so the comparison fixes the order as well as
        // the content. Type and the texts have no value yet and are left out, while numbers are
        // written even at zero: whole ones as "0", real ones as "0.".
        QStringList written;
        for (const QXmlStreamAttribute &attribute : attributes)
            written << attribute.name() + '=' + attribute.value();
        QCOMPARE(written, (QStringList{"SerialNoRef1=0", "Ref1Index=0", "SerialNoRef2=0", "Ref2Index=0", "X1=0.",
                                       "Y1=0.", "X2=0.", "Y2=0.", "Xtext=0.", "Ytext=0.", "angle=0."}));
    }

    void everyValueReadsBack()
    {
        CRocketDimensionMarker marker;
        QCOMPARE(marker.setType("stdis"), QzanResult::Ok);
        marker.setSerialNoRef1(7);
        marker.setRef1Index(2);
        marker.setSerialNoRef2(-3);
        marker.setRef2Index(11);
        // Quotes, ampersands and angle brackets must be escaped to fit in an attribute. The line
        // break in the text below needs a character reference, since XML readers turn a bare one
        // into a space.
        marker.setMarker1(QStringLiteral("A \"top\" & <front>"));
        marker.setMarker2("B");
        marker.setX1(1.0 / 3.0);
        marker.setY1(-12.5);
        marker.setX2(1e-07);
        marker.setY2(123456789.0);
        marker.setXtext(40);
        marker.setYtext(0.5);
        marker.setAngle(30, AngleUnit::Degree);
        marker.setText(QStringLiteral("Length\n305 mm"));

        CRocketDimensionMarker read;
        QCOMPARE(readObject<CRocketDimensionMarker_ParseState>(writtenBytes(marker), "DimensionMarker", &read),
                 QzanResult::Ok);
        QVERIFY(read.isEqual(marker));
        QCOMPARE(read.type(), 4);
        QCOMPARE(read.marker1(), marker.marker1());
        QCOMPARE(read.text(), marker.text());
        // This is stricter than isEqual, which lets differences below a millionth pass: QCOMPARE
        // allows doubles only about one part in 10^12, so enough digits of 1/3 have to be written.
        QCOMPARE(read.x1(), 1.0 / 3.0);
    }

    void typeKeywords_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<int>("type");

        QTest::newRow("vert") << QByteArray("<DimensionMarker Type=\"vert\"/>") << true << 1;
        QTest::newRow("align") << QByteArray("<DimensionMarker Type=\"align\"/>") << true << 2;
        // An unknown keyword does not fail the read. The number stays 0, which is also the number
        // of "horz", so only the missing value tells the two apart.
        QTest::newRow("no keyword leaves Type without a value")
            << QByteArray("<DimensionMarker Type=\"diagonal\"/>") << false << 0;
        QTest::newRow("a number is no keyword") << QByteArray("<DimensionMarker Type=\"1\"/>") << false << 0;
    }

    void typeKeywords()
    {
        QFETCH(QByteArray, element);
        QFETCH(bool, hasValue);
        CRocketDimensionMarker marker;
        QCOMPARE(readObject<CRocketDimensionMarker_ParseState>(element, "DimensionMarker", &marker), QzanResult::Ok);
        QTEST(marker.type(), "type");
        QString text = QStringLiteral("untouched");
        // The return value says whether Type has a value, which type() cannot show. Without one,
        // the attribute must not be written again either.
        QCOMPARE(marker.elementTextByName("Type", text), hasValue);
        if (hasValue)
            QCOMPARE(attributesOf(writtenBytes(marker)).value("Type").toString(), text);
        else
            QVERIFY(!attributesOf(writtenBytes(marker)).hasAttribute("Type"));
    }

    void numericTypeOutsideTheKeywordsIsRefused()
    {
        CRocketDimensionMarker marker;
        // 3 is accepted as a number, 5 is not. A refused number or keyword leaves the earlier type
        // in place, so the marker still reads 3 after both failures.
        QCOMPARE(marker.setType(3), QzanResult::Ok);
        QCOMPARE(marker.setType(5), QzanResult::EnumUnsupported);
        QCOMPARE(marker.type(), 3);
        QCOMPARE(marker.setType("none"), QzanResult::EnumUnsupported);
        QCOMPARE(marker.type(), 3);
    }

    void equality_data()
    {
        QTest::addColumn<double>("x1Difference");
        QTest::addColumn<bool>("equal");

        // Lengths count as equal within a millionth of a millimetre: 100 and 100.0000009 are
        // equal, 100 and 100.000002 are not.
        QTest::newRow("less than a millionth of a millimetre") << 9e-7 << true;
        QTest::newRow("two millionths") << 2e-6 << false;
    }

    void equality()
    {
        QFETCH(double, x1Difference);
        CRocketDimensionMarker marker;
        marker.setX1(100);
        CRocketDimensionMarker other;
        other.setX1(100 + x1Difference);
        QTEST(marker.isEqual(other), "equal");
    }

    void typeWithAndWithoutValueDiffer()
    {
        CRocketDimensionMarker marker;
        CRocketDimensionMarker horizontal;
        // "horz" has number 0, the same as a marker whose type was never set. isEqual must
        // therefore compare the has-value state too, clone must carry it over, and resetToDefaults
        // must clear it.
        horizontal.setType("horz");
        QCOMPARE(horizontal.type(), marker.type());
        QVERIFY(!marker.isEqual(horizontal));
        std::unique_ptr<CRocketDimensionMarker> copy(horizontal.clone());
        QVERIFY(copy->isEqual(horizontal));
        copy->resetToDefaults();
        QVERIFY(copy->isEqual(marker));
    }

    void lengthsAndAnglesInDisplayUnits()
    {
        CRocketDimensionMarker marker;
        // Lengths are held in millimetres and angles in radians, and the unit argument converts on
        // the way in and out: 2.5 cm is stored as 25 and read as 0.025 m.
        marker.setX1(1, LengthUnit::Inch);
        QCOMPARE(marker.x1(), 25.4);
        marker.setYtext(2.5, LengthUnit::Centimeter);
        QCOMPARE(marker.ytext(), 25.0);
        QCOMPARE(marker.ytext(LengthUnit::Meter), 0.025);
        marker.setAngle(90, AngleUnit::Degree);
        QVERIFY_ABSOLUTE(marker.angle(), 1.5707963267948966, 1e-6);
    }

    void childElementsAreSkippedAndUnknownAttributesReported()
    {
        CRocketDimensionMarker marker;
        QStringList errors;
        // The unknown attribute stands before text, which shows that reading goes on after the
        // error is reported. The Note child is skipped with its content and adds no error of its
        // own.
        QCOMPARE(readObject<CRocketDimensionMarker_ParseState>(
                     "<DimensionMarker X2=\"12.5\" Colour=\"red\" text=\"Fin\"><Note>x</Note></DimensionMarker>",
                     "DimensionMarker", &marker, &errors),
                 QzanResult::Ok);
        QCOMPARE(errors, QStringList{"Error: 1016 Unknown element Colour for class CRocketDimensionMarker."});
        QCOMPARE(marker.x2(), 12.5);
        QCOMPARE(marker.text(), QStringLiteral("Fin"));
    }
};

ORVEX_TEST(TestCRocketDimensionMarker)
#include "tst_CRocketDimensionMarker.moc"
