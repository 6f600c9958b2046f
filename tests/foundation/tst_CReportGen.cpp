/*
 * Compares what an HTML builder appends to its public document string with exact expected text,
 * then lets QTextDocument parse a whole report with an oversized name. Each operation row carries
 * a function to run on a fresh CReportGen, so one slot serves many kinds of call. A report starts
 * with the doctype line, which clear() brings back; the html and body tags are appended to the
 * string by hand.
 */
#include "common/LaidOutText.h"
#include "common/TestMain.h"
#include "foundation/CReportGen.h"
#include "foundation/QzanColor.h"

#include <QTest>
#include <QTextDocument>

#include <functional>

namespace {

// The closing line feed counts: 63 characters of tag and the line feed make the 64 checked below.
const QString kDocType = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n");

using Operation = std::function<void(CReportGen &)>;

} // namespace

// Lets a std::function travel as a test column through QVariant; the macro has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

// The HTML builder: the golden text each operation appends after the doctype line.
class TestCReportGen : public QObject
{
    Q_OBJECT
private slots:
    void theDoctypeLineIsSixtyFourCharacters()
    {
        QCOMPARE(kDocType.size(), 64);
        CReportGen fresh;
        QCOMPARE(fresh.document, kDocType);
        fresh.document += "<html>";
        fresh.addTag("p", "x", true);
        fresh.clear();
        // Clearing leaves the doctype line, not an empty string.
        QCOMPARE(fresh.document, kDocType);
    }

    void operationsAppendTheirGoldenText_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("appended");
        const QzanColor white(QStringLiteral("white"));
        // Each lambda is wrapped in Operation because the column's type must match exactly; a bare
        // lambda has a type of its own.
        QTest::newRow("table white 70%") << Operation([white](CReportGen &r) {
            r.beginTable(white, "70%", 0, "medium", 2, 1);
        }) << "<table bg=\"#FFFFFF\" width=\"70%\" border=\"0\" cellspacing=\"2\" cellpadding=\"1\" "
              "style='font-size: medium;'>";
        QTest::newRow("table of no colour") << Operation([](CReportGen &r) {
            QzanColor none;
            none.setNone();
            r.beginTable(none, "100%", 12, "x-small", 0, 30);
        }) << "<table bg=\"none\" width=\"100%\" border=\"12\" cellspacing=\"0\" cellpadding=\"30\" "
              "style='font-size: x-small;'>";
        QTest::newRow("row") << Operation([](CReportGen &r) {
            QzanColor color;
            color.setRgb(255, 128, 10);
            r.beginRow(color);
        }) << "<tr bg=\"#FF800A\">\n";
        QTest::newRow("list 1") << Operation([](CReportGen &r) { r.beginList(1); }) << "<ul type=\"circle\">\n";
        QTest::newRow("list 2") << Operation([](CReportGen &r) { r.beginList(2); }) << "<ul type=\"square\">\n";
        // Levels other than 1 and 2, zero and a negative one among them, fall back to disc.
        for (int level : {0, 3, -1})
            QTest::addRow("list %d", level) << Operation([level](CReportGen &r) { r.beginList(level); })
                                            << "<ul type=\"disc\">\n";
        // endList() writes no line feed, so what follows stays on its line.
        QTest::newRow("end of list, then a heading on the same line") << Operation([](CReportGen &r) {
            r.endList();
            r.addTag("h2", "Next", true);
        }) << "</ul><h2>Next</h2>\n";
        // Height comes before width: 16 is the height and 24 the width.
        QTest::newRow("image") << Operation([](CReportGen &r) { r.addImage("iVBORw0=", 16, 24); })
                               << "<img src=\"data:image/png;base64, iVBORw0=\" height=\"16\" width=\"24\">";
        QTest::newRow("empty item with a line feed") << Operation([](CReportGen &r) { r.addTag("li", "", true); })
                                                     << "<li></li>\n";
        QTest::newRow("cell without a line feed") << Operation([](CReportGen &r) { r.addTag("td", "3.5", false); })
                                                  << "<td>3.5</td>";
        // A %1 in the content must come out as typed, which a later QString::arg() over the same
        // text would prevent.
        QTest::newRow("special characters are escaped, %1 kept")
            << Operation([](CReportGen &r) { r.addTag("p", "A<B & C %1", true); }) << "<p>A&lt;B &amp; C %1</p>\n";
        QTest::newRow("quotes and placeholders")
            << Operation([](CReportGen &r) { r.addTag("h1", "\"%2\" > %3", false); })
            << "<h1>&quot;%2&quot; &gt; %3</h1>";
    }
    void operationsAppendTheirGoldenText()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, appended);
        CReportGen report;
        operation(report);
        QCOMPARE(report.document, kDocType + appended);
    }

    // A report's text of a file (a design's or a part's name) is bounded before the report is laid
    // out: a name of a million letters, of a letter with 999,000 combining marks or of nested
    // right-to-left overrides keeps a document's 32,000 characters and eight marks a letter, saying so.
    void aNameIsBoundedInTheReport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("1 M letters") << QString(1000000, QLatin1Char('K'));
        QTest::newRow("999,000 marks") << QLatin1Char('a') + QString(999000, QChar(0x0301));
        // Four characters, the override and three letters, 250,000 times: a million again.
        QTest::newRow("overrides") << (QChar(0x202E) + QStringLiteral("Kes")).repeated(250000);
    }
    void aNameIsBoundedInTheReport()
    {
        QFETCH(QString, name);
        CReportGen report;
        report.document += "<html><body>";
        report.addTag("h1", name, true);
        // A short paragraph after the name shows that cutting the name does not swallow what
        // follows.
        report.addTag("p", "Kestrel", true);
        report.document += "</body></html>";
        QTextDocument document;
        document.setHtml(report.document);
        const laidout::Work work = laidout::ofDocument(document);
        QString why;
        // 33,000 leaves room over the 32,000 characters for the notice of the cut and the second
        // paragraph.
        QVERIFY2(laidout::within(work, 33000, 10, why), qPrintable(why));
        // The shown text has to give the full length of the name, not the length kept: 999,001 for
        // the row of marks.
        QCOMPARE(laidout::cutFrom(work.shown), qint64(name.size()));
        QVERIFY(work.shown.endsWith("\nKestrel"));
    }
};

ORVEX_TEST(TestCReportGen)
#include "tst_CReportGen.moc"
