#include "common/HeavyPictures.h"
#include "common/RaisedWarnings.h"
#include "common/TestMain.h"
#include "common/UnhurriedReader.h"
#include "foundation/QzanErrors.h"
#include "svg/PictureFile.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanSvg.h"
#include "svg/SvgPicture.h"
#include "svg/widgets/QzanGL.h"

#include "CountingDevice.h"
#include "SvgDocumentReader.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace orvextest::heavypictures;

namespace {

std::unique_ptr<QzanSvg> readDocument(const QByteArray &document)
{
    auto root = std::make_unique<QzanSvg>();
    SvgDocumentReader reader;
    if (reader.read(document, *root) != 0)
        qFatal("test document does not read: %s", qPrintable(reader.report));
    root->setParentRecursive(nullptr);
    return root;
}

// A document of the body under a root of 100 x 100.
std::unique_ptr<QzanSvg> readBody(const QByteArray &body)
{
    return readDocument(svgHeader(100) + body + "</svg>");
}

QString tooManyElements(qint64 bound)
{
    return QStringLiteral("The drawing draws more than %1 elements, the most that are drawn.").arg(bound);
}

QString tooMuchArea(double bound)
{
    return QStringLiteral("The drawing covers its area more than %1 times, the most that is painted.").arg(bound);
}

struct Paint
{
    int32_t result;
    QString refusal;
    long long draws;
};

// The document painted on a counting device of the size within the bound.
Paint paintCounted(QzanSvg &root, int side, const QzanPaintBound &bound)
{
    CountingDevice device(side, side);
    QPainter painter(&device);
    QzanPainterPlayer player(&painter);
    const int32_t result = player.paintElement(&root, bound);
    painter.end();
    return {result, player.refusal(), device.draws()};
}

bool putBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

constexpr qint64 kManyElements = 1000000000;
constexpr double kMuchArea = 1e9;

} // namespace

// The SVG player counts its work as it does it: each element it draws, each time a use draws it
// again, and the area of the device it paints; past either bound the paint stops, refused and named,
// having done no more than the bound.
class TestPaintWork : public QObject
{
    Q_OBJECT
private slots:
    // Uses nested ten to a level multiply the rectangles drawn tenfold a level; the paint stops after
    // the bound's elements, however many the uses would draw.
    void nestedUsesStopAtTheBound_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<qint64>("bound");
        QTest::newRow("five levels, 100000 rectangles, to 1000 elements") << 5 << qint64(1000);
        QTest::newRow("eight levels, 100 million rectangles, to 1000 elements") << 8 << qint64(1000);
    }
    void nestedUsesStopAtTheBound()
    {
        QFETCH(int, levels);
        QFETCH(qint64, bound);
        auto root = readDocument(nestedUses(levels));
        const Paint paint = paintCounted(*root, 64, {bound, kMuchArea});
        QCOMPARE(paint.result, int32_t(QzanResult::OutOfRange));
        QCOMPARE(paint.refusal, tooManyElements(bound));
        QVERIFY2(paint.draws > 0 && paint.draws <= bound, qPrintable(QString::number(paint.draws)));
    }

    // Rectangles that each cover the whole device: as many are drawn as the bound covers the device,
    // the next one is refused.
    void translucentCoversStopAtTheBound_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("coverage");
        QTest::newRow("100 on 64 x 64 to 10 covers") << 100 << 64 << 10.0;
        QTest::newRow("9990 on 4096 x 4096 to an SVG picture's bound") << 9990 << 4096 << SvgPicture::PaintBound.mostCoverage;
    }
    void translucentCoversStopAtTheBound()
    {
        QFETCH(int, count);
        QFETCH(int, side);
        QFETCH(double, coverage);
        auto root = readDocument(translucentRectangles(count, side));
        const Paint paint = paintCounted(*root, side, {kManyElements, coverage});
        QCOMPARE(paint.result, int32_t(QzanResult::OutOfRange));
        QCOMPARE(paint.refusal, tooMuchArea(coverage));
        QCOMPARE(paint.draws, (long long)coverage);
    }

    // Every kind of element the player draws counts, and a use counts with what it draws: a paint of
    // just the elements it draws passes, one element fewer is refused. Counted by hand: the root, then
    // each element entered.
    void everyElementDrawnCounts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("elements");
        QTest::newRow("three rectangles") << QByteArray("<rect width='10' height='10'/>").repeated(3) << qint64(4);
        QTest::newRow("each basic shape")
            << QByteArray("<circle cx='5' cy='5' r='4'/><ellipse cx='5' cy='5' rx='4' ry='2'/>"
                          "<line x1='0' y1='0' x2='9' y2='9'/><polyline points='0,0 5,5 9,0'/>"
                          "<polygon points='0,0 5,5 9,0'/>")
            << qint64(6);
        QTest::newRow("a path") << QByteArray("<path d='M 0 0 L 10 10 L 20 0 Z'/>") << qint64(2);
        QTest::newRow("a group of two") << QByteArray("<g><rect width='5' height='5'/><rect width='5' height='5'/></g>")
                                        << qint64(4);
        // The root, the defs and two uses each with the rectangle it draws.
        QTest::newRow("a rectangle used twice")
            << QByteArray("<defs><rect id='r' width='5' height='5'/></defs><use xlink:href='#r'/><use xlink:href='#r'/>")
            << qint64(6);
        // The marker's rectangle counts where the path places it.
        QTest::newRow("a marker's content")
            << QByteArray("<defs><marker id='m' markerWidth='4' markerHeight='4'><rect width='4' height='4'/></marker>"
                          "</defs><path d='M 0 0 L 10 10' marker-end='url(#m)'/>")
            << qint64(4);
        QTest::newRow("a nested svg") << QByteArray("<svg width='50' height='50'><rect width='5' height='5'/></svg>")
                                      << qint64(3);
        QTest::newRow("an image") << QByteArray("<image width='10' height='10'/>") << qint64(2);
    }
    void everyElementDrawnCounts()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, elements);
        auto root = readBody(body);
        const Paint within = paintCounted(*root, 100, {elements, kMuchArea});
        QCOMPARE(within.result, int32_t(QzanResult::Ok));
        QCOMPARE(within.refusal, QString());
        const Paint past = paintCounted(*root, 100, {elements - 1, kMuchArea});
        QCOMPARE(past.result, int32_t(QzanResult::OutOfRange));
        QCOMPARE(past.refusal, tooManyElements(elements - 1));
    }

    // The area each kind of drawing covers of a device of 100 x 100, reckoned by hand: a fill its box,
    // an outline its length by the pen's width, a picture its rectangle, each within the device and
    // through the element's transform. Within a bound just above it the paint passes, just below
    // it is refused.
    void everyAreaPaintedCounts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("pixels");
        QTest::newRow("a rectangle's fill") << QByteArray("<rect x='10' y='10' width='50' height='20' stroke='none'/>")
                                            << 50.0 * 20;
        QTest::newRow("a fill partly outside the device")
            << QByteArray("<rect x='-50' y='0' width='100' height='100' stroke='none'/>") << 50.0 * 100;
        QTest::newRow("a scaled fill")
            << QByteArray("<g transform='scale(2)'><rect width='10' height='10' stroke='none'/></g>") << 20.0 * 20;
        QTest::newRow("a circle's box") << QByteArray("<circle cx='50' cy='50' r='10' stroke='none'/>") << 20.0 * 20;
        QTest::newRow("a path's box") << QByteArray("<path d='M 10 10 H 60 V 40 H 10 Z' stroke='none'/>")
                                      << 50.0 * 30;
        QTest::newRow("a line's length by its width")
            << QByteArray("<line x1='10' y1='50' x2='90' y2='50' stroke='black' stroke-width='2'/>") << 80.0 * 2;
        QTest::newRow("an outline without fill")
            << QByteArray("<rect x='10' y='10' width='50' height='20' fill='none' stroke='black' stroke-width='2'/>")
            << 2 * (50.0 + 20) * 2;
        QTest::newRow("a polyline's length")
            << QByteArray("<polyline points='10,10 40,50 70,10' fill='none' stroke='black' stroke-width='3'/>")
            << 2 * 50.0 * 3;
        QTest::newRow("an outline wholly outside the device")
            << QByteArray("<line x1='200' y1='50' x2='300' y2='50' stroke='black' stroke-width='2'/>") << 0.0;
        // A box past every number covers the device, cut to it; one of no number covers the whole device.
        QTest::newRow("a fill scaled past every number")
            << QByteArray("<g transform='scale(1e300)'><rect width='1e10' height='1e10' stroke='none'/></g>")
            << 100.0 * 100;
        QTest::newRow("a fill scaled to no number")
            << QByteArray("<g transform='scale(1e300)'><g transform='scale(1e300)'>"
                          "<rect width='10' height='10' stroke='none'/></g></g>")
            << 100.0 * 100;
    }
    void everyAreaPaintedCounts()
    {
        QFETCH(QByteArray, body);
        QFETCH(double, pixels);
        auto root = readBody(body);
        const double devicePixels = 100 * 100;
        const double above = (pixels + 0.5) / devicePixels;
        const Paint within = paintCounted(*root, 100, {kManyElements, above});
        QCOMPARE(within.result, int32_t(QzanResult::Ok));
        if (pixels == 0)
            return;
        const double below = (pixels - 0.5) / devicePixels;
        const Paint past = paintCounted(*root, 100, {kManyElements, below});
        QCOMPARE(past.result, int32_t(QzanResult::OutOfRange));
        QCOMPARE(past.refusal, tooMuchArea(below));
        QCOMPARE(past.draws, 0LL);
    }

    // A picture and a text cover some of the device too.
    void picturesAndTextsCover()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("inside.png"));
        QImage inside(40, 30, QImage::Format_RGB32);
        inside.fill(Qt::darkGreen);
        QVERIFY(inside.save(picture));
        auto root = readBody("<image width='40' height='30' xlink:href='" + picture.toUtf8() + "'/>");
        QCOMPARE(paintCounted(*root, 100, {kManyElements, 40 * 30.5 / 10000}).result, int32_t(QzanResult::Ok));
        QCOMPARE(paintCounted(*root, 100, {kManyElements, 40 * 29.5 / 10000}).result, int32_t(QzanResult::OutOfRange));
        auto text = readBody("<text x='10' y='50' font-size='20'>Lodestar</text>");
        const Paint paint = paintCounted(*text, 100, {kManyElements, 1e-6});
        QCOMPARE(paint.result, int32_t(QzanResult::OutOfRange));
        QCOMPARE(paint.draws, 0LL);
    }

    // A print stops at the first page past the bound and prints nothing, also when the pages after it
    // are within the bound: each page's work is counted afresh.
    void aPrintPastTheBoundPrintsNothing_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<qint64>("elements");
        QTest::addColumn<double>("coverage");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("one page past the elements") << nestedUses(5) << qint64(1000) << kMuchArea << tooManyElements(1000);
        // A4 at 72 dpi: 595 x 842 points; the drawing is two pages across, 60 rectangles of 400 x 300
        // cover the first page 14 times and miss the second.
        const QByteArray rect = "<rect width='400' height='300' fill='#c03020' stroke='none'/>";
        const QByteArray twoPages = "<svg xmlns='http://www.w3.org/2000/svg' width='900' height='300'>"
                                    + rect.repeated(60) + "</svg>";
        QTest::newRow("the first of two pages past the area") << twoPages << kManyElements << 10.0 << tooMuchArea(10);
    }
    void aPrintPastTheBoundPrintsNothing()
    {
        QFETCH(QByteArray, document);
        QFETCH(qint64, elements);
        QFETCH(double, coverage);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("refused.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer.setResolution(72);
        auto root = readDocument(document);
        QzanPainterPlayer player;
        QCOMPARE(player.print(&printer, root.get(), 10, {elements, coverage}), 0);
        QCOMPARE(player.refusal(), refusal);
    }

    // The drawing view shows what was painted before the bound and warns of it once for a document.
    void theDrawingViewWarnsOnceOfAPaintStoppedShort()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("uses.svg"));
        QVERIFY(putBytes(path, nestedUses(5)));
        QzanGL holder;
        QCOMPARE(holder.readFile(path), 0);
        CountingDevice device(64, 64);
        QPainter painter(&device);
        int32_t first = 0;
        int32_t second = 0;
        const QStringList warnings = orvextest::warningsOf([&] {
            first = holder.paint(&painter, {1000, kMuchArea});
            second = holder.paint(&painter, {1000, kMuchArea});
        });
        QCOMPARE(first, int32_t(QzanResult::OutOfRange));
        QCOMPARE(second, int32_t(QzanResult::OutOfRange));
        QCOMPARE(warnings, QStringList{QStringLiteral("The drawing is shown only in part: ") + tooManyElements(1000)});
        QVERIFY(device.draws() > 0);
    }

    // An SVG picture of a file whose drawing passes its bound is refused, named.
    void anSvgPicturePastItsWorkIsRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("refusal");
        // Groups that draw nothing are no less work: eight levels visit 100 million of them.
        QTest::newRow("nested uses of an empty group")
            << nestedUses(8, 10, false) << tooManyElements(SvgPicture::PaintBound.mostElements);
        QTest::newRow("translucent covers") << translucentRectangles(9990, 4096)
                                            << tooMuchArea(SvgPicture::PaintBound.mostCoverage);
    }
    void anSvgPicturePastItsWorkIsRefused()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texture.svg"));
        QVERIFY(putBytes(path, document));
        const orvextest::UnhurriedReader unhurried;
        QString reason;
        QVERIFY(readPictureFile(path, qint64(4096) * 4096, reason).isNull());
        QCOMPARE(reason, refusal);
    }
};

ORVEX_TEST(TestPaintWork)
#include "tst_PaintWork.moc"
