/*
 * Prints drawings through QzanPainterPlayer to real PDF files and checks them from outside:
 * pdfinfo counts the pages, pdftotext reads the captions and pdftoppm turns pages into images
 * whose pixels are probed. The helpers make PDF points, device pixels and image pixels agree, and
 * repeat the player's tile arithmetic to predict where edges and marks must lie. A printing test
 * sets up its printer first, since sizes taken from it depend on paper and resolution, then builds
 * the drawing, prints, and opens the file last. The tiling tests need no PDF and ask the player
 * for its page layout on a QImage.
 */
#include "common/NumericCheck.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// A PDF printer at 72 dpi without page margins: one device pixel is one PDF point, so pdftoppm at
// 72 dpi shows the pages pixel for pixel.
void setUp(QPrinter &printer, const QString &file, int dpi = 72)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // With zero page margins width() and height() cover the whole sheet, so the only margin in
    // play is the one passed to print.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setResolution(dpi);
}

// Returns the program's standard output, or a null string when it does not start, runs longer than
// 60 seconds or exits with a code other than 0.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the number from the "Pages:" line of pdfinfo. If the tool fails, its output is empty, no
// line matches and the result is -1, which no expected count equals.
int pageCount(const QString &pdf)
{
    const QString info = run("pdfinfo", {pdf});
    for (const QString &line : info.split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QString pageText(const QString &pdf, int page)
{
    // pdftotext ends a page with a form feed and may break lines; simplified() strips and joins
    // these, so a caption compares as one line and a blank page as empty text.
    return run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"}).simplified();
}

QImage pageImage(const QString &pdf, int page)
{
    const QString prefix = pdf + QString("-page%1").arg(page);
    // With -singlefile pdftoppm adds no page number to the name, so the image is found at exactly
    // prefix + ".png", beside the PDF. If it was not written, the returned image is null.
    run("pdftoppm", {"-r", "72", "-png", "-singlefile", "-f", QString::number(page), "-l", QString::number(page), pdf,
                     prefix});
    return QImage(prefix + ".png");
}

// Some pixel within two of (x, y) is dark: a line of the registration marks.
bool darkNear(const QImage &image, double x, double y)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p(int(std::floor(x)) + dx, int(std::floor(y)) + dy);
            // The limit of 200 lets the yellow test rects pass as light: qGray of (255, 255, 0) is
            // (255 * 11 + 255 * 16) / 32 = 215. Pixels outside the image are skipped, so probing
            // near a page edge is allowed.
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 200)
                return true;
        }
    }
    return false;
}

// The height the player reserves for the caption: the "Wj^" box of the painter's font.
int captionHeight(QPaintDevice &device)
{
    // Measuring against the device gives the height in that device's own pixels, so the helper
    // serves the printers and the QImage alike.
    return QFontMetrics(QFont(), &device).boundingRect("Wj^").height();
}

// Sizes in points, which are also device pixels at 72 dpi. a4Layout fills the fields by position,
// so their order matters.
struct Layout
{
    double margin;
    double pageWidth;
    double pageHeight;
};

// The printable tile of a 72 dpi A4 page with a 10 mm margin, in points: the page less the margins,
// 2 points, and the caption height below.
Layout a4Layout(QPrinter &printer)
{
    const double margin = 72 * 10 / 25.4;
    const int text = captionHeight(printer);
    // The printer must have gone through setUp before this. For the width, A4 gives 595 - 2 *
    // 28.35 - 2, about 536.3 points.
    return {margin, printer.width() - 2 * margin - 2, printer.height() - 2 * margin - (text + 2)};
}

std::unique_ptr<QzanSvg> drawing(double width, double height)
{
    auto root = std::make_unique<QzanSvg>();
    root->setWidth(width);
    root->setHeight(height);
    // The viewBox repeats the width and height, so one user unit is one unit of the drawing's size
    // and no extra scale enters the expected positions.
    root->setViewbox(0, 0, width, height);
    return root;
}

QzanRect *addRect(QzanSvg &root, double x, double y, double width, double height, const char *fill)
{
    QzanRect *rect = root.createRect();
    rect->setX(x);
    rect->setY(y);
    rect->setWidth(width);
    rect->setHeight(height);
    rect->setFill(QzanColor(QString::fromLatin1(fill)));
    // Without a stroke the rect has no outline that darkNear could take for a registration mark.
    rect->setStroke(QzanColor(QStringLiteral("none")));
    return rect;
}

} // namespace

class TestQzanPrinting : public QObject
{
    Q_OBJECT
private slots:
    // A drawing 2.5 pages wide and 1.2 pages high prints on 3 columns in 2 rows.
    void tilesAreCaptionedAndMarked()
    {
        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        REQUIRE_TOOL(pdftotext, "pdftotext");
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        const QString pdf = orvextest::scratchDir("print") + "/tiles.pdf";
        QPrinter printer;
        setUp(printer, pdf);
        const Layout layout = a4Layout(printer);
        auto root = drawing(2.5 * layout.pageWidth, 1.2 * layout.pageHeight);
        root->setDesc("Drawing");
        addRect(*root, 0, 0, 20, 20, "yellow");
        // Counted before printing, so that anything print adds to the drawing and leaves there
        // shows up in the comparison below.
        const std::size_t children = root->getChildren().size();

        QzanPainterPlayer player;
        QCOMPARE(player.print(&printer, root.get(), 10, DrawingPaintBound), 6);

        // The file is complete when print returns, and the drawing is as it was.
        QCOMPARE(pageCount(pdf), 6);
        QCOMPARE(root->getChildren().size(), children);
        QVERIFY(!root->getTransform().hasValue());

        // Pages run row by row from the left, so row 2, column 2 of 3 columns is page 1 * 3 + 2 =
        // 5.
        QCOMPARE(pageText(pdf, 5), QString("Drawing Row: 2, Col: 2, Page 5 of 6"));
        QCOMPARE(pageText(pdf, 1), QString("Drawing Row: 1, Col: 1, Page 1 of 6"));

        const double m = layout.margin;
        // The marks are 6.35 mm, or 72 * 6.35 / 25.4 = 18 points long. The checks probe their
        // middle, 9 points from the corner.
        const double mark = 72 * 6.35 / 25.4;
        const double pw = layout.pageWidth;
        const double ph = layout.pageHeight;
        struct Tile
        {
            int page;
            double width;
            double height;
        };
        // The last column holds the remaining 0.5 of a page and the last row the remaining 0.2.
        // The marks of such tiles must sit at the edge of the drawing's part, not at the edge of
        // the full tile.
        const Tile tiles[] = {{1, pw, ph}, {3, 0.5 * pw, ph}, {5, pw, 0.2 * ph}, {6, 0.5 * pw, 0.2 * ph}};
        for (const Tile &tile : tiles) {
            const QImage image = pageImage(pdf, tile.page);
            QVERIFY(!image.isNull());
            const double left = m;
            const double top = m;
            const double right = m + tile.width;
            const double bottom = m + tile.height;
            const QString where = QString("page %1").arg(tile.page);
            QVERIFY2(darkNear(image, left, top + mark / 2), qPrintable(where));
            QVERIFY2(darkNear(image, left + mark / 2, top), qPrintable(where));
            QVERIFY2(darkNear(image, right, top + mark / 2), qPrintable(where));
            QVERIFY2(darkNear(image, right - mark / 2, bottom), qPrintable(where));
            QVERIFY2(darkNear(image, left, bottom - mark / 2), qPrintable(where));
            // Nothing in the middle of a tile's edge.
            QVERIFY2(!darkNear(image, left + tile.width / 2, top), qPrintable(where));
        }
        // The drawing's origin lies at the corner of the first tile, 10 mm in from the page edges.
        const QImage first = pageImage(pdf, 1);
        // Yellow has no blue and paper has full blue. With m = 28.35 the first probe is at 33,
        // inside the 20 point rect, and the next one at 25, still in the margin.
        QVERIFY(qBlue(first.pixel(int(m) + 5, int(m) + 5)) < 100);
        QVERIFY(qBlue(first.pixel(int(m) - 3, int(m) + 5)) > 200);
    }

    // The same player prints a rebuilt drawing again: nothing of the first print is left to reach.
    void printingARebuiltDrawingAgain()
    {
        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        const QString folder = orvextest::scratchDir("print");
        QzanPainterPlayer player;
        QPrinter first;
        setUp(first, folder + "/first.pdf");
        const Layout layout = a4Layout(first);
        auto root = drawing(1.5 * layout.pageWidth, 0.5 * layout.pageHeight);
        addRect(*root, 0, 0, 20, 20, "yellow");
        QCOMPARE(player.print(&first, root.get(), 10, DrawingPaintBound), 2);

        // The first print's elements go away here while the player lives on. Size and viewBox are
        // then set together again, as drawing() does, because the new drawing is 2.5 pages wide
        // instead of 1.5.
        root->clear(true);
        root->setWidth(2.5 * layout.pageWidth);
        root->setHeight(0.5 * layout.pageHeight);
        root->setViewbox(0, 0, 2.5 * layout.pageWidth, 0.5 * layout.pageHeight);
        addRect(*root, 0, 0, 20, 20, "yellow");
        QPrinter second;
        setUp(second, folder + "/second.pdf");
        QCOMPARE(player.print(&second, root.get(), 10, DrawingPaintBound), 3);
        QCOMPARE(pageCount(folder + "/second.pdf"), 3);
        QCOMPARE(root->getChildren().size(), std::size_t(1));
        // Page 3 holds the last half tile, so its right edge lies at half a page width. 9 points
        // down is the middle of an 18 point mark, and the yellow rect is on page 1, so only a mark
        // can be dark here.
        QVERIFY(darkNear(pageImage(folder + "/second.pdf", 3), layout.margin + 0.5 * layout.pageWidth,
                         layout.margin + 9));
    }

    void aDrawingThatFitsHasNoMarks()
    {
        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        REQUIRE_TOOL(pdftotext, "pdftotext");
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        const QString pdf = orvextest::scratchDir("print") + "/single.pdf";
        QPrinter printer;
        setUp(printer, pdf);
        auto root = drawing(200, 100);
        addRect(*root, 0, 0, 200, 100, "yellow");
        QzanPainterPlayer player;
        QCOMPARE(player.print(&printer, root.get(), 10, DrawingPaintBound), 1);
        QCOMPARE(pageCount(pdf), 1);
        // Without a description the caption falls back to a fixed name, and a single page gets no
        // row and column.
        QCOMPARE(pageText(pdf, 1), QString("Unknown svg drawing Page 1 of 1"));
        const QImage image = pageImage(pdf, 1);
        // Only the upper three quarters are scanned, because the caption's dark text stands below
        // the tile. The yellow rect has a gray value of 215 and passes.
        for (int y = 0; y < image.height() * 3 / 4; ++y) {
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(qGray(image.pixel(x, y)) >= 200, qPrintable(QString("%1, %2").arg(x).arg(y)));
        }
    }

    void captionsCanBeSwitchedOff()
    {
        REQUIRE_TOOL(pdftotext, "pdftotext");
        const QString pdf = orvextest::scratchDir("print") + "/quiet.pdf";
        QPrinter printer;
        setUp(printer, pdf);
        auto root = drawing(200, 100);
        // The description gives a caption something to show, so the empty page text below comes
        // from the switch.
        root->setDesc("Drawing");
        QzanPainterPlayer player;
        player.setPrintPageCaption(false);
        QCOMPARE(player.print(&printer, root.get(), 0, DrawingPaintBound), 1);
        QCOMPARE(pageText(pdf, 1), QString());
    }

    // 10 mm of margin at 600 dpi are 600 x 10 / 25.4 = 236.2 device pixels, still 10 mm on paper.
    void marginsFollowThePrinterResolution()
    {
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        const QString pdf = orvextest::scratchDir("print") + "/fine.pdf";
        QPrinter printer;
        setUp(printer, pdf, 600);
        auto root = drawing(600, 600);
        addRect(*root, 0, 0, 60, 60, "blue");
        QzanPainterPlayer player;
        QCOMPARE(player.print(&printer, root.get(), 10, DrawingPaintBound), 1);
        const QImage image = pageImage(pdf, 1);
        const double edge = 72 * 10 / 25.4;
        // Had the margin stayed 28.35 device pixels at 600 dpi, it would be only 3.4 points on
        // paper and the rect would end near 10.6. This probe at 30 would then find white.
        const QRgb inside = image.pixel(int(edge) + 2, int(edge) + 2);
        QVERIFY(qBlue(inside) > 200 && qRed(inside) < 60);
        QVERIFY(qRed(image.pixel(int(edge) - 2, int(edge) + 2)) > 200);
        // 60 device pixels at 600 dpi are 7.2 points.
        QVERIFY(qRed(image.pixel(int(edge + 7.2) + 2, int(edge) + 2)) > 200);
    }

    void anUnwritableFilePrintsNothing()
    {
        QPrinter printer;
        setUp(printer, "/nonexistent-folder/x.pdf");
        auto root = drawing(200, 100);
        QzanPainterPlayer player;
        // Must be announced before print runs. Qt Test also fails the test if the warning never
        // comes, so this line checks that the painter really failed to begin.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QCOMPARE(player.print(&printer, root.get(), 10, DrawingPaintBound), 0);
        QVERIFY(!QFile::exists("/nonexistent-folder/x.pdf"));
    }

    // Layouts on an image device of 402 x 302 pixels with the caption height t below: tiles of
    // 400 x (300 - t) viewBox units when the viewBox maps one unit to one pixel.
    void tiling_data()
    {
        QTest::addColumn<QRectF>("viewBox");
        QTest::addColumn<double>("columns");
        QTest::addColumn<double>("rows");
        QTest::addColumn<int>("pages");
        // A viewBox with a size of its own wins over the columns and rows values, which tiling()
        // then leaves unused. Rows with a zero size have it computed from those two columns.
        QTest::newRow("fits") << QRectF(0, 0, 100, 100) << 0.25 << 0.3 << 1;
        QTest::newRow("2.5 by 1.2") << QRectF(0, 0, 0, 0) << 2.5 << 1.2 << 6;
        // A drawing that ends exactly on a tile edge must not get an empty fourth page.
        QTest::newRow("exact multiple") << QRectF(0, 0, 0, 0) << 3.0 << 1.0 << 3;
        QTest::newRow("origin away from 0") << QRectF(1000, -500, 0, 0) << 2.5 << 1.2 << 6;
        // More than 10000 tiles are no print.
        QTest::newRow("100 by 100") << QRectF(0, 0, 0, 0) << 100.0 << 100.0 << 10000;
        QTest::newRow("101 by 100") << QRectF(0, 0, 0, 0) << 101.0 << 100.0 << 0;
        // Far more columns than an int can hold (about 2.1e9) must also give 0 pages, not a
        // wrapped count.
        QTest::newRow("beyond the int range") << QRectF(0, 0, 0, 0) << 1e12 << 1.0 << 0;
    }

    void tiling()
    {
        QFETCH(QRectF, viewBox);
        QFETCH(double, columns);
        QFETCH(double, rows);
        QFETCH(int, pages);
        QImage device(402, 302, QImage::Format_RGB32);
        QPainter painter(&device);
        QzanPainterPlayer player(&painter);
        const double pw = 400;
        // The width loses 2 pixels (402 - 2 = 400), the height 2 more than the caption height. No
        // margin is taken off here, unlike in print.
        const double ph = 302 - (captionHeight(device) + 2);
        const double vw = viewBox.width() > 0 ? viewBox.width() : columns * pw;
        const double vh = viewBox.height() > 0 ? viewBox.height() : rows * ph;
        QzanSvg root;
        root.setWidth(vw);
        root.setHeight(vh);
        root.setViewbox(viewBox.x(), viewBox.y(), vw, vh);
        QCOMPARE(player.layoutPages(root), pages);
        QCOMPARE(player.pageWidth(), pw);
        QCOMPARE(player.pageHeight(), ph);
        const auto &tiles = player.pages();
        QCOMPARE(int(tiles.size()), pages);
        if (pages == 0)
            return;
        double area = 0;
        for (const QzanPrintPage &tile : tiles) {
            QVERIFY(tile.width > 0 && tile.height > 0);
            // Rows and columns count from 1. With the viewBox at x = 1000 the tile in column 2
            // starts at 1000 + 400 = 1400. A single page has to start at the viewBox origin
            // itself.
            QCOMPARE(tile.x, viewBox.x() + (tile.column - 1) * (pages == 1 ? 0 : pw));
            QCOMPARE(tile.y, viewBox.y() + (tile.row - 1) * (pages == 1 ? 0 : ph));
            area += tile.width * tile.height;
        }
        // Together with the positions above, an equal total area shows that the tiles cover the
        // drawing without overlap or gap.
        QVERIFY_RELATIVE(area, vw * vh, 1e-6);
        if (pages == 6) {
            QCOMPARE(tiles[2].width, 0.5 * pw);
            // Index 5 is row 2, column 3. Its height is what is left of 1.2 * ph after one full
            // tile, which rounding can move off 0.2 * ph, hence the absolute tolerance.
            QVERIFY_ABSOLUTE(tiles[5].height, 0.2 * ph, 1e-9);
            QCOMPARE(tiles[4].row, 2);
            QCOMPARE(tiles[4].column, 2);
        }
    }

    void aPageWithoutRoomGivesNoTiles()
    {
        // Taking 2 pixels off a width of 2 leaves nothing for a tile, and the caption makes the
        // height negative.
        QImage device(2, 2, QImage::Format_RGB32);
        QPainter painter(&device);
        QzanPainterPlayer player(&painter);
        auto root = drawing(100, 100);
        QCOMPARE(player.layoutPages(*root), 0);
        QVERIFY(player.pages().empty());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below, after
// the class.
ORVEX_TEST(TestQzanPrinting)
#include "tst_QzanPrinting.moc"
