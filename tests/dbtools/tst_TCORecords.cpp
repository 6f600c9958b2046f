/*
 * Exercises the search and download records in memory, with no XML read and no file opened. A test
 * builds records, sets values through typed setters or by element name, and compares getters, HTML
 * text or file name parts with literals. Apart from the criterion helper the tests share nothing,
 * so they do not depend on their order. Functions with the _data suffix supply the rows that Qt
 * Test feeds, one at a time, to the test of the same name.
 */
#include "common/TestMain.h"

#include "dbtools/TCODownloadRequest.h"
#include "dbtools/TCODownloadResult.h"
#include "dbtools/TCOSearchRequest.h"
#include "dbtools/TCOSearchResponse.h"
#include "foundation/UnitConversion.h"

#include <QTest>

#include <memory>

namespace {

// Allocated on the heap because the criterion list holds pointers. Callers append the result to a
// list and do not delete it themselves.
TCOCriterion *criterion(const QString &name, const QString &value, int matches, const QString &error)
{
    auto *c = new TCOCriterion;
    c->setName(name);
    c->setValue(value);
    c->setMatches(matches);
    c->setError(error);
    return c;
}

} // namespace

// The records of the online exchanges and the search statistics page.
class TestTCORecords : public QObject
{
    Q_OBJECT
private slots:
    void emptyResponseSummary()
    {
        TCOSearchResponse response;
        // The old text proves that the summary replaces its target and does not append to it.
        QString html = "old";
        response.htmlSummary(html);
        QCOMPARE(html, QString("<html>\n"
                               "<p><b>0 engines matched your criteria.</b></p><br><table>\n"
                               "</table>\n"
                               "</html>\n"));
    }

    void summaryWithErrorAndCriteria()
    {
        TCOSearchResponse response;
        // Two blank results are enough, because the headline counts the entries of the result
        // list. The criteria total is set to 12 so that a headline taken from it would not read 2.
        response.results().append(new TCOSearchResult);
        response.results().append(new TCOSearchResult);
        response.setError("Too <many> criteria");
        response.criteria().setMatches(12);
        // The texts carry <, >, & and quotes to show that names, values and errors are all
        // escaped. The empty error still gets its cell, which then holds just the two padding
        // spaces.
        response.criteria().criterionList().append(criterion("<b>class</b>", "F & G", 40, ""));
        response.criteria().criterionList().append(criterion("type", "rocket", 0, "unknown \"type\""));
        QString html;
        response.htmlSummary(html);
        QCOMPARE(html, QString("<html>\n"
                               "<p><b>2 engines matched your criteria.</b></p><br>"
                               "<p>Error: Too &lt;many&gt; criteria</p>"
                               "<table>\n"
                               "<tr>\n"
                               "<td> &lt;b&gt;class&lt;/b&gt; </td><td> F &amp; G </td><td> Matched: 40</td><td>  </td>"
                               "</tr>\n"
                               "<tr>\n"
                               "<td> type </td><td> rocket </td><td> Matched: 0</td><td> unknown &quot;type&quot; </td>"
                               "</tr>\n"
                               "</table>\n"
                               "</html>\n"));
    }

    void setDiameterInInchesStoresMillimetres()
    {
        TCOSearchRequest request;
        // The value goes in as 1 inch and is kept as 25.4 mm. Both the getter and the text of the
        // diameter element must show the millimetres, since that text has no unit.
        request.setDiameter(1, LengthUnit::Inch);
        QCOMPARE(request.diameter(LengthUnit::Millimeter), 25.4);
        QString text;
        QVERIFY(request.elementTextByName("diameter", text));
        QCOMPARE(text, QString("25.4"));
        TCOSearchResult result;
        result.setDiameter(1, LengthUnit::Inch);
        QCOMPARE(result.diameter(LengthUnit::Millimeter), 25.4);
    }

    void thrustsConvertTotalImpulseAndBurnTimeDoNot()
    {
        TCOSearchResult result;
        result.setAvgThrust(10, ForceUnit::PoundForce);
        // The tolerance also pins the conversion factor: 10 pounds-force must give 44.48222 N to
        // within 0.000001. A factor of 4.4482216 would give 44.482216, about 0.000004 off, and
        // fail.
        QVERIFY(qAbs(result.avgThrust(ForceUnit::Newton) - 44.48222) < 1e-6);
        // Setting by element name takes text, turns it into a number and returns 0 on success.
        // These two getters take no unit, so the numbers come back as they were given.
        QCOMPARE(result.setElementTextByName("tot-impulse-ns", "21.5"), 0);
        QCOMPARE(result.setElementTextByName("burn-time-s", "2.1"), 0);
        QCOMPARE(result.totalImpulse(), 21.5);
        QCOMPARE(result.burnTime(), 2.1);
    }

    void resetOfASearchRequest()
    {
        TCOSearchRequest request;
        request.setManufacturer("Skyward");
        request.setDiameter(29, LengthUnit::Millimeter);
        // A value other than the default, so that the 50 seen after reset() must come from the
        // reset. The other fields go back to empty text and zero.
        request.setMaxResults("10000");
        request.reset();
        QCOMPARE(request.manufacturer(), QString());
        QCOMPARE(request.diameter(LengthUnit::Millimeter), 0.0);
        QCOMPARE(request.maxResults(), QString("50"));
    }

    void cloneDeepCopiesTheIds()
    {
        auto request = std::make_unique<TCODownloadRequest>();
        request->motorIds().append(new TCOMotorID(3));
        request->motorIds().append(new TCOMotorID(4));
        std::unique_ptr<TCODownloadRequest> copy(request->clone());
        QVERIFY(copy->equals(*request));
        QVERIFY(copy->motorIds().first() != request->motorIds().first());
        // Destroys the copy before the original's ids are read again. If the two lists shared
        // their ids, the original would now hold dangling pointers.
        copy.reset();
        QCOMPARE(request->motorIds().size(), 2);
        QCOMPARE(request->motorIds().at(1)->id(), 4);
        std::unique_ptr<TCODownloadRequest> other(request->clone());
        // Changes 4 to 5 in the second copy alone, which shows that equals() compares the id
        // values in the lists and not just their sizes.
        other->motorIds().last()->setId(5);
        QVERIFY(!other->equals(*request));
    }

    void equalsUsesAMillionth_data()
    {
        QTest::addColumn<double>("difference");
        QTest::addColumn<bool>("equal");
        // The rows lie on either side of the limit: 29 against 29.0000009 counts as equal, 29
        // against 29.000002 does not.
        QTest::newRow("below") << 0.9e-6 << true;
        QTest::newRow("above") << 2e-6 << false;
    }

    void equalsUsesAMillionth()
    {
        QFETCH(double, difference);
        QFETCH(bool, equal);
        TCOSearchResult a;
        TCOSearchResult b;
        a.setDiameter(29, LengthUnit::Millimeter);
        b.setDiameter(29 + difference, LengthUnit::Millimeter);
        QCOMPARE(a.equals(b), equal);
    }

    void fileExtension_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("extension");
        QTest::newRow("CompuRoc") << "CompuRoc" << ".compuroc";
        QTest::newRow("ALT4") << "ALT4" << ".edx";
        QTest::newRow("RASP") << "RASP" << ".eng";
        QTest::newRow("Orvex") << "Orvex" << ".oxe";
        // Format names are matched by case, so "rasp" gets the fallback extension and not .eng.
        QTest::newRow("lower case") << "rasp" << ".unknown_engine_type";
        QTest::newRow("other") << "Skyward" << ".unknown_engine_type";
    }

    void fileExtension()
    {
        QFETCH(QString, format);
        QFETCH(QString, extension);
        TCODownloadResult result;
        result.setFormat(format);
        QString text;
        result.fileExtension(text);
        QCOMPARE(text, extension);
    }

    void fileBaseNameKeepsTheTexts()
    {
        TCOSearchResult result;
        result.setDesignation("F10N/4");
        QString name = "old";
        result.fileBaseName(name);
        // The underscore stays even when the manufacturer is empty, and the slash of the
        // designation is passed through unchanged.
        QCOMPARE(name, QString("_F10N/4"));
        result.setManufacturer("Skyward");
        result.fileBaseName(name);
        QCOMPARE(name, QString("Skyward_F10N/4"));
    }

    void findResultTakesTheFirst()
    {
        TCOSearchResponse response;
        for (int id : {4, 7, 7}) {
            auto *result = new TCOSearchResult;
            result->setMotorId(id);
            // The designation records the position in the list, read before the append: "0" for id
            // 4, then "1" and "2" for the two results with id 7. Finding "1" therefore proves that
            // the first match wins.
            result->setDesignation(QString::number(response.results().size()));
            response.results().append(result);
        }
        QCOMPARE(response.findResult(7)->designation(), QString("1"));
        QVERIFY(!response.findResult(5));
    }

    void unknownNamesOfTheTable()
    {
        TCOSearchResult result;
        QCOMPARE(result.elementIndex("colour"), -1);
        QCOMPARE(result.setElementTextByName("colour", "red"), 1016);
        // A failed lookup returns false and must leave the caller's text as it was.
        QString text = "kept";
        QVERIFY(!result.elementTextByName("colour", text));
        QCOMPARE(text, QString("kept"));
    }
};

ORVEX_TEST(TestTCORecords)
#include "tst_TCORecords.moc"
