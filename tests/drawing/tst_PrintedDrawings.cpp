#include "appstate/COrvexGlobal.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "drawing/CPrintQueue.h"
#include "foundation/UnitConversion.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"

#include <QHash>
#include <QImage>
#include <QtMath>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString testDesignPath(const QString &name)
{
    return QStringLiteral(ORVEX_TEST_DATA "/designs/") + name;
}

constexpr double kMarginMm = 20;
constexpr double kPointsPerMm = 72 / 25.4;
// The page images are made at two pixels a point.
constexpr int kImageDotsPerInch = 144;
constexpr double kPixelsPerPoint = kImageDotsPerInch / 72.0;

// The ink of a pixel: anything but white paper.
bool inked(QRgb pixel)
{
    return qRed(pixel) < 235 || qGreen(pixel) < 235 || qBlue(pixel) < 235;
}

// The inked pixels of the band between the two rectangles (page points), as "x,y" of the first few.
QStringList inkBetween(const QImage &page, const QRectF &outerPt, const QRectF &innerPt)
{
    QStringList found;
    const QRect outer =
        QRect(QPoint(qCeil(outerPt.left() * kPixelsPerPoint), qCeil(outerPt.top() * kPixelsPerPoint)),
              QPoint(qFloor(outerPt.right() * kPixelsPerPoint), qFloor(outerPt.bottom() * kPixelsPerPoint)))
            .intersected(page.rect());
    const QRectF inner(innerPt.topLeft() * kPixelsPerPoint, innerPt.size() * kPixelsPerPoint);
    for (int y = outer.top(); y <= outer.bottom() && found.size() < 5; ++y)
        for (int x = outer.left(); x <= outer.right() && found.size() < 5; ++x)
            if (!inner.contains(QPointF(x + 0.5, y + 0.5)) && inked(page.pixel(x, y)))
                found.append(QStringLiteral("%1,%2").arg(x / kPixelsPerPoint, 0, 'f', 1).arg(y / kPixelsPerPoint, 0, 'f', 1));
    return found;
}

// Prints a report's text as the print jobs do.
struct ReportJob : CPrintJob_Text
{
    using CPrintJob_Text::printHtml;
};

// The printer writes the whole page into the PDF file.
void printToPdf(QPrinter &printer, const QString &pdf)
{
    printer.setFullPage(true);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
}

} // namespace

// A printed drawing holds its text block and the rocket inside the frame of its page, clear of
// the frame line.
class TestPrintedDrawings : public QObject
{
    Q_OBJECT

private slots:
    // A row of a list written over two lines (as the parts list writes a part's description) is
    // printed on one page: both its lines on the page where it starts.
    void twoLineRowsAreNotSplitByAPage()
    {
        REQUIRE_TOOL(pdftotext, "pdftotext");
        COrvexGlobal global;
        global.marginSize = kMarginMm;
        // Parts of two rows each and, every third part, a row of one line, so that the pages end at
        // changing places within the parts.
        QString html = QStringLiteral("<html><h2>Sustainer parts</h2>");
        const int rows = 120;
        for (int row = 0; row < rows; row += 2) {
            html += QStringLiteral("<h3>Part%1</h3><ul type=\"disc\">\n").arg(row);
            for (int item = row; item < row + 2; ++item)
                html += QStringLiteral("<li>Upper%1 line<br>Lower%1 line</li>\n").arg(item);
            if (row % 3 == 0)
                html += QStringLiteral("<li>NOTE: one line.</li>\n");
            html += QStringLiteral("</ul><br>");
        }
        html += QStringLiteral("</html>\n");
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printToPdf(printer, pdf);
        CPrintContext context;
        context.printer = &printer;
        QVERIFY(ReportJob::printHtml(context, html));

        QList<orvextest::PdfWord> words;
        QList<QSizeF> pages;
        QVERIFY(orvextest::pdfWords(pdftotext, pdf, words, &pages));
        QVERIFY(pages.size() > 2);
        // The words shown: below the top margin and above the page's number (the page's clip leaves
        // the lines of a block beyond it in the file, unseen).
        QHash<int, double> numberTop;
        for (const orvextest::PdfWord &word : qAsConst(words))
            if (word.text == QString::number(word.page + 1))
                numberTop.insert(word.page, word.box.top());
        QCOMPARE(numberTop.size(), pages.size());
        const double margin = kMarginMm * kPointsPerMm;
        QHash<QString, int> pageOf;
        for (const orvextest::PdfWord &word : qAsConst(words))
            if (word.box.top() >= margin - 0.5 && word.box.bottom() <= numberTop.value(word.page))
                pageOf.insert(word.text, word.page);
        QStringList split;
        for (int row = 0; row < rows; ++row) {
            const QString upper = QStringLiteral("Upper%1").arg(row);
            const QString lower = QStringLiteral("Lower%1").arg(row);
            QVERIFY2(pageOf.contains(upper) && pageOf.contains(lower), qPrintable(upper));
            if (pageOf.value(upper) != pageOf.value(lower))
                split << upper;
        }
        QVERIFY2(split.isEmpty(), qPrintable(split.join(QLatin1Char(' '))));
    }

    void textAndRocketStayInsideTheFrame_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<bool>("textBlock");
        for (const char *design : {"single_stage_three_fins.rkt", "three_stage_pod_ring_tail.rkt"})
            for (const auto &view : {std::pair{"side", 0}, std::pair{"base", 1}, std::pair{"top", 3}})
                for (const auto &unit : {std::pair{"in", LengthUnit::Inch}, std::pair{"mm", LengthUnit::Millimeter}})
                    QTest::addRow("%s %s %s", design, view.first, unit.first)
                        << QString::fromLatin1(design) << view.second << int(unit.second) << true;
        // The nose tip alone at the left.
        QTest::newRow("single_stage_three_fins.rkt side without text")
            << QStringLiteral("single_stage_three_fins.rkt") << 0 << int(LengthUnit::Millimeter) << false;
    }
    void textAndRocketStayInsideTheFrame()
    {
        QFETCH(QString, design);
        QFETCH(int, view);
        QFETCH(int, lengthUnit);
        QFETCH(bool, textBlock);
        REQUIRE_TOOL(pdftotext, "pdftotext");
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        COrvexGlobal global;
        global.marginSize = kMarginMm;
        global.lengthUnit = lengthUnit;
        if (!textBlock)
            global.renderOptions.sideViewItems &= ~uint32_t(CRenderOptions::TextBlock);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(testDesignPath(design), errorText), 0);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("drawing.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printToPdf(printer, pdf);
        CPrintContext context;
        context.printer = &printer;
        context.rocket = &document.rocket();
        QVERIFY(CPrintJob_Drawing(document.rocket().stageCount(), view).print(context));

        QList<orvextest::PdfWord> words;
        QList<QSizeF> pages;
        QVERIFY(orvextest::pdfWords(pdftotext, pdf, words, &pages));
        QCOMPARE(pages.size(), 1);
        // The frame is the page less the margin; the text block stands well inside it.
        const double margin = kMarginMm * kPointsPerMm;
        const QRectF frame = QRectF(QPointF(0, 0), pages.first()).adjusted(margin, margin, -margin, -margin);
        const QRectF inside = frame.adjusted(2, 2, -2, -2);
        QVERIFY(words.size() > (textBlock ? 10 : 0));
        for (const orvextest::PdfWord &word : qAsConst(words))
            QVERIFY2(inside.contains(word.box), qPrintable(QStringLiteral("\"%1\" at %2,%3-%4,%5 outside %6,%7-%8,%9")
                                                               .arg(word.text)
                                                               .arg(word.box.left())
                                                               .arg(word.box.top())
                                                               .arg(word.box.right())
                                                               .arg(word.box.bottom())
                                                               .arg(inside.left())
                                                               .arg(inside.top())
                                                               .arg(inside.right())
                                                               .arg(inside.bottom())));

        // Nothing is drawn on or just inside the frame line but the line itself, nothing beyond it.
        const QImage page = orvextest::pdfPageImage(pdftoppm, pdf, kImageDotsPerInch);
        QVERIFY(!page.isNull());
        orvextest::saveScreenshot(page, QStringLiteral("printed-drawing-%1.png")
                                            .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        const QStringList nearFrame = inkBetween(page, frame.adjusted(1.5, 1.5, -1.5, -1.5), frame.adjusted(6, 6, -6, -6));
        QVERIFY2(nearFrame.isEmpty(), qPrintable(nearFrame.join(QStringLiteral(" "))));
        const QStringList beyondFrame =
            inkBetween(page, QRectF(QPointF(0, 0), pages.first()), frame.adjusted(-1.5, -1.5, 1.5, 1.5));
        QVERIFY2(beyondFrame.isEmpty(), qPrintable(beyondFrame.join(QStringLiteral(" "))));
    }
};

ORVEX_TEST(TestPrintedDrawings)
#include "tst_PrintedDrawings.moc"
