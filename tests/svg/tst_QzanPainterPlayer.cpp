/*
 * Paints small SVG drawings into in-memory images and checks the resulting pixels, either against
 * colours and rectangles worked out by hand or against a reference picture drawn with a plain
 * QPainter. Most cases pass a fragment of markup through readSvg and render, then probe single
 * pixels or reduce the picture to the bounds or the amount of its ink. Cases that change a tree
 * between paints, count resolved styles or keep one player for several paints hold the tree or the
 * player themselves. Text is measured with the local font, so its references are drawn at run time
 * with the same family and pixel size instead of being stored.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanDefs.h"
#include "svg/QzanGroup.h"
#include "svg/QzanMarker.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanPath.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"
#include "svg/QzanUse.h"

#include "SvgDocumentReader.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The root tag is left open here and readSvg closes it, so a test body holds just the inner
// elements. The xlink namespace has to be declared for the xlink:href attributes in those bodies
// to be well formed.
const QByteArray kHeader("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>");
const QString kFamily("DejaVu Sans");

// Turns a body into a tree the caller owns. A body that does not read ends the whole run through
// qFatal, because the QVERIFY macros return without a value and cannot stand in a function that
// returns something.
std::unique_ptr<QzanSvg> readSvg(const QByteArray &body)
{
    auto root = std::make_unique<QzanSvg>();
    SvgDocumentReader reader;
    if (reader.read(kHeader + body + "</svg>", *root) != 0)
        qFatal("test document does not read: %s", qPrintable(reader.report));
    // Parent links are set from the root down once the tree is complete, with the root itself
    // having no parent. Cases that look at getParent or at inherited styles depend on this step.
    root->setParentRecursive(nullptr);
    return root;
}

QImage blank(const QSize &size)
{
    // A new QImage holds undefined pixels, so the fill is what makes untouched places compare as
    // white.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Paints a tree the caller keeps, with a player made for this one call. Whatever still shows in a
// second render of the same tree therefore comes from the tree and not from an earlier player.
QImage render(QzanSvg &root, const QSize &size = QSize(200, 120))
{
    QImage image = blank(size);
    QPainter painter(&image);
    QzanPainterPlayer player(&painter);
    if (player.paintElement(&root, DrawingPaintBound) != 0)
        qFatal("painting failed");
    return image;
}

// The tree lives just for this call. Tests that look at the tree after painting use the overload
// above with a root of their own.
QImage render(const QByteArray &body, const QSize &size = QSize(200, 120))
{
    auto root = readSvg(body);
    return render(*root, size);
}

// The same scene drawn directly with a painter set up as the player sets it up.
QImage drawn(const QSize &size, const std::function<void(QPainter &)> &draw)
{
    QImage image = blank(size);
    QPainter painter(&image);
    // The hints are set before the callback runs, so the reference has the same hard edges as the
    // player's picture and their bounds can be compared to the pixel.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    draw(painter);
    return image;
}

QFont font(int pixelSize)
{
    QFont font(kFamily);
    // A pixel size does not depend on the resolution of the device, so the font is equally large
    // on every image.
    font.setPixelSize(pixelSize);
    return font;
}

// Compares channel by channel, with the tolerance included, and ignores alpha. Half opaque red on
// white works out at 127.5 in green and blue, so a result of 127 or 128 matches an expected 127.
bool same(QRgb pixel, const QColor &expected, int tolerance = 2)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance
        && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return QString("rgb(%1,%2,%3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

bool dark(QRgb pixel)
{
    // qGray weighs the channels 11, 16 and 5 in 32. Pure red gives 87 and pure blue 39, which
    // count as ink, while yellow gives 215 and does not. Tests that must notice light colours use
    // painted instead.
    return qGray(pixel) < 128;
}

bool painted(QRgb pixel)
{
    // Exact comparison: a pixel one step away from white already counts, which makes this the
    // stricter choice for showing that nothing was drawn.
    return pixel != qRgb(255, 255, 255);
}

// The smallest rectangle holding every pixel the predicate picks.
QRect inkBounds(const QImage &image, bool (*pick)(QRgb) = dark)
{
    // A null rectangle united with another gives the other, so the first hit starts the bounds.
    // With no hit the result stays null, which callers test with isNull.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (pick(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int countInk(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += dark(image.pixel(x, y));
    }
    return count;
}

// Compares the four edges separately, so a shift and a change of size are both held to the
// tolerance. Two null rectangles count as near, which is why a caller may have to rule out an
// empty picture first.
bool nearRect(const QRect &a, const QRect &b, int tolerance)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.right() - b.right()) <= tolerance
        && std::abs(a.top() - b.top()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

QString describe(const QRect &r)
{
    // Both corners are inclusive, as QRect counts them: a rectangle at (10, 50) of size 141 x 1
    // reads (10,50)-(150,50).
    return QString("(%1,%2)-(%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

QByteArray textAttributes(int size)
{
    // The values stand in single quotes to match the markup around them, and the result has no
    // leading or trailing space, so the caller adds its own separators.
    return "font-family='" + kFamily.toLatin1() + "' font-size='" + QByteArray::number(size) + "'";
}

} // namespace

// Qt Test runs each private slot as a case; a slot whose name ends in _data fills the table its
// namesake is run over, one run per row. The columns are fetched by name, so the names in both
// slots have to agree.
class TestQzanPainterPlayer : public QObject
{
    Q_OBJECT
private slots:
    // Each row is a body, one pixel to look at and the colour it must have. Many rows come in
    // pairs that share a probe and differ in one attribute, so the difference in colour can be put
    // down to that attribute.
    void pixelProbes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<QColor>("expected");
        // The tag stays open so that a row can add its attributes and the closing slash. The
        // rectangle covers x from 10 to 49 and y from 10 to 29, which puts (30, 20) at its centre.
        const QByteArray rect("<rect x='10' y='10' width='40' height='20' ");
        QTest::newRow("fill at the centre") << rect + "fill='#ff0000'/>" << QPoint(30, 20) << QColor(Qt::red);
        QTest::newRow("outside stays white") << rect + "fill='#ff0000'/>" << QPoint(5, 5) << QColor(Qt::white);
        QTest::newRow("no fill anywhere is black") << rect + "/>" << QPoint(30, 20) << QColor(Qt::black);
        QTest::newRow("current colour without colour is black")
            << rect + "fill='currentColor'/>" << QPoint(30, 20) << QColor(Qt::black);
        QTest::newRow("inherited fill") << "<g fill='blue'>" + rect + "/></g>" << QPoint(30, 20) << QColor(Qt::blue);
        // The stroke of 4 is centred on the edge and reaches 2 inward, so the centre, 10 away from
        // the nearest edge, is out of its reach.
        QTest::newRow("fill none leaves the inside")
            << rect + "fill='none' stroke='blue' stroke-width='4'/>" << QPoint(30, 20) << QColor(Qt::white);
        QTest::newRow("stroke on the edge")
            << rect + "fill='none' stroke='blue' stroke-width='4'/>" << QPoint(10, 20) << QColor(Qt::blue);
        // Over white, red keeps 255 and the other channels become 0.5 * 255 = 127.5.
        QTest::newRow("half opaque fill") << rect + "fill='red' fill-opacity='0.5'/>" << QPoint(30, 20)
                                          << QColor(255, 127, 127);
        // Opacities outside 0..1 in a file are held at its ends.
        QTest::newRow("fill opacity beyond one") << rect + "fill='red' fill-opacity='1e308'/>" << QPoint(30, 20)
                                                 << QColor(Qt::red);
        QTest::newRow("negative fill opacity") << rect + "fill='red' fill-opacity='-1'/>" << QPoint(30, 20)
                                               << QColor(Qt::white);
        // Both stops go past 1 with the same colour, so the expected red does not depend on where
        // along the gradient the probe lies.
        QTest::newRow("stop opacity beyond one")
            << "<defs><linearGradient id='g'><stop offset='0' stop-color='red' stop-opacity='1e308'/>"
               "<stop offset='1' stop-color='red' stop-opacity='2147483648'/></linearGradient></defs>" +
                   rect + "fill='url(#g)'/>"
            << QPoint(30, 20) << QColor(Qt::red);
        QTest::newRow("missing gradient falls back to black")
            << rect + "fill='url(#nothing)'/>" << QPoint(30, 20) << QColor(Qt::black);
        // A corner rounded by 5 (ry taken from rx) leaves the corner pixel out.
        QTest::newRow("rx alone rounds both ways")
            << QByteArray("<rect x='10' y='10' width='40' height='40' rx='5' fill='red' stroke='none'/>")
            << QPoint(10, 10)
            << QColor(Qt::white);
        // The counterpart of the row before: without rx the same pixel is red, which shows that
        // the probe does lie inside the rectangle.
        QTest::newRow("square corner")
            << QByteArray("<rect x='10' y='10' width='40' height='40' fill='red' stroke='none'/>")
                                       << QPoint(10, 10)
                                       << QColor(Qt::red);
        // The SVG colour lime is (0, 255, 0), the value Qt calls green, so the two names agree
        // here.
        QTest::newRow("circle") << QByteArray("<circle cx='50' cy='50' r='20' fill='lime'/>") << QPoint(50, 50)
                                << QColor(Qt::green);
        // The probe is 16 away from the centre both ways, about 22.6 in a straight line. That is
        // beyond the radius of 20 yet within the circle's box, so a filled box would fail here.
        QTest::newRow("outside the circle") << QByteArray("<circle cx='50' cy='50' r='20' fill='lime'/>")
                                            << QPoint(34, 34) << QColor(Qt::white);
        QTest::newRow("polygon filled") << QByteArray("<polygon points='10,10 90,10 50,60' fill='red'/>")
                                        << QPoint(50, 30) << QColor(Qt::red);
        // The probe lies 50 to the right of the centre, within rx = 60 but far beyond ry = 10, so
        // swapped radii would leave it white.
        QTest::newRow("ellipse") << QByteArray("<ellipse cx='100' cy='50' rx='60' ry='10' fill='blue'/>")
                                 << QPoint(150, 50) << QColor(Qt::blue);
        // Square cap by default: a 10 wide line reaches 5 past its end.
        QTest::newRow("square cap by default")
            << QByteArray("<line x1='50' y1='50' x2='150' y2='50' stroke='black' stroke-width='10'/>")
            << QPoint(47, 50) << QColor(Qt::black);
        // With a butt cap the line begins at x = 50, so the pixel at 47 that the square cap covers
        // stays white.
        QTest::newRow("butt cap")
            << QByteArray("<line x1='50' y1='50' x2='150' y2='50' stroke='black' stroke-width='10' "
                          "stroke-linecap='butt'/>")
            << QPoint(47, 50) << QColor(Qt::white);
        // Round join by default: the corner of a right angle reaches 5 beyond its vertex, a mitre 7.
        QTest::newRow("round join by default")
            << QByteArray("<polyline points='50,100 100,50 150,100' fill='none' stroke='black' stroke-width='10'/>")
            << QPoint(100, 44) << QColor(Qt::white);
        // The vertex is at y = 50: a round join ends at 45 and a mitre at about 43. Row 44 lies
        // between the two and tells them apart.
        QTest::newRow("mitre join")
            << QByteArray("<polyline points='50,100 100,50 150,100' fill='none' stroke='black' stroke-width='10' "
                          "stroke-linejoin='miter'/>")
            << QPoint(100, 44) << QColor(Qt::black);
        // Numbers beyond int: boxes keep their edges in range, steps along paths never overflow.
        QTest::newRow("circle far larger than the canvas")
            << QByteArray("<circle cx='100' cy='60' r='1e10' fill='red'/>") << QPoint(100, 60) << QColor(Qt::red);
        // The box runs from 1e9 to 3e9, past the largest int of 2147483647. An edge that wrapped
        // to a negative number could spread the box over the canvas, which has to stay white.
        QTest::newRow("circle whose box passes the int range")
            << QByteArray("<circle cx='2e9' cy='60' r='1e9' fill='red'/>") << QPoint(100, 60) << QColor(Qt::white);
        QTest::newRow("ellipse whose box passes the int range")
            << QByteArray("<ellipse cx='2e9' cy='60' rx='1e9' ry='10' fill='red'/>") << QPoint(100, 60)
            << QColor(Qt::white);
        QTest::newRow("rect covering the canvas from far away")
            << QByteArray("<rect x='-1e10' y='-1e10' width='2e10' height='2e10' fill='red'/>") << QPoint(100, 60)
            << QColor(Qt::red);
        // The left edge fits an int but the right one, 2e9 + 2e9 = 4e9, does not.
        QTest::newRow("rect passing the int range")
            << QByteArray("<rect x='2e9' y='0' width='2e9' height='100' fill='red'/>") << QPoint(100, 60)
            << QColor(Qt::white);
        // Both ends lie outside the int range and the visible part is a tiny piece in the middle,
        // so the line has to be cut to the range without losing its height.
        QTest::newRow("line across the int range")
            << QByteArray("<line x1='-3e9' y1='60' x2='3e9' y2='60' stroke='black' stroke-width='4'/>")
            << QPoint(100, 60) << QColor(Qt::black);
        // The marker has no reference point of its own, so its square spans (100, 60) to (110, 70)
        // from the middle vertex and the probe is its centre. Both segments run to the right,
        // which keeps the square unturned.
        QTest::newRow("marker between segments across the int range")
            << QByteArray("<defs><marker id='m' markerWidth='10' markerHeight='10' markerUnits='userSpaceOnUse' "
                          "orient='auto'><rect width='10' height='10' fill='red'/></marker></defs>"
                          "<path d='M -3e9 60 L 100 60 L 3e9 60' fill='none' stroke='black' marker-mid='url(#m)'/>")
            << QPoint(105, 65) << QColor(Qt::red);
        // The text starts at the beginning of the path, 3e9 to the left, so none of it belongs on
        // the canvas.
        QTest::newRow("text along a path across the int range")
            << QByteArray("<defs><path id='p' d='M -3e9 60 L 3e9 60'/></defs><text font-size='16'>"
                          "<textPath xlink:href='#p'>Path</textPath></text>")
            << QPoint(100, 60) << QColor(Qt::white);
        QTest::newRow("font size beyond the int range")
            << QByteArray("<text x='10' y='60' font-size='1e12'>A</text>") << QPoint(5, 5) << QColor(Qt::white);
    }

    void pixelProbes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QPoint, probe);
        QFETCH(QColor, expected);
        const QImage image = render(body);
        // The message carries the colour found, since the comparison by itself would report just
        // true or false.
        QVERIFY2(same(image.pixel(probe), expected), qPrintable(describe(image.pixel(probe))));
    }

    void aRectWithoutAreaDrawsNothing()
    {
        // The stroke is set as well, because a width of 0 has to suppress the outline along with
        // the fill.
        const QImage image = render("<rect x='10' y='10' width='0' height='20' fill='red' stroke='red'/>");
        QVERIFY(inkBounds(image, painted).isNull());
    }

    void theDefaultPenIsOnePixelWide()
    {
        const QImage image = render("<line x1='10' y1='50' x2='150' y2='50'/>");
        // Both end pixels are inked, hence 150 - 10 + 1 = 141.
        QCOMPARE(inkBounds(image), QRect(10, 50, 141, 1));
    }

    // A stroke width is scaled once, by the drawing's matrix: 4 user units at scale 2 are 8 pixels.
    void strokeWidthIsScaledOnce()
    {
        // The viewBox of 100 shown at 200 gives the scale of 2. The butt cap keeps the ends from
        // adding to the length, so 80 units become exactly 160 pixels; a width scaled twice would
        // give a height of 16.
        const QImage image = render("<svg width='200' height='200' viewBox='0 0 100 100'>"
                                    "<line x1='10' y1='50' x2='90' y2='50' stroke='black' stroke-width='4' "
                                    "stroke-linecap='butt'/></svg>",
                                    QSize(200, 200));
        QCOMPARE(inkBounds(image).height(), 8);
        QCOMPARE(inkBounds(image).width(), 160);
    }

    void aMarkedGroupGivesAWideCosmeticPen()
    {
        auto root = readSvg("<svg width='200' height='200' viewBox='0 0 100 100'><g id='g'>"
                            "<line x1='10' y1='50' x2='90' y2='50' stroke='black'/></g></svg>");
        // The first step down is the nested svg and the second is the group. The flag goes on the
        // group while the ink measured is that of the line inside it, so the mark has to take
        // effect on the children.
        root->getChildren().front()->getChildren().front()->setRuntimeFlag(true);
        const QImage image = render(*root, QSize(200, 200));
        // Counted in image pixels although the drawing is scaled by 2: a cosmetic pen keeps its
        // width under the matrix.
        QCOMPARE(inkBounds(image).height(), 5);
    }

    // The paths of a group that set no style of their own take the pen and brush resolved for the
    // first of them: the picture is the one of paths that each carry the group's style, resolved
    // once per group; a gradient's box is each path's own, resolved per path.
    void pathsTakeTheirGroupsStyleOnce_data()
    {
        QTest::addColumn<QStringList>("groupStyles");
        // The expected count is one per group, except for the gradient row: its one group has four
        // paths, each with a box of its own, so its style is resolved 4 times.
        QTest::addColumn<int>("resolvedOnce");
        QTest::newRow("strokes, widths and fills")
            << QStringList{"stroke='blue' stroke-width='3' fill='none'",
                           "stroke='red' stroke-dasharray='18,6' stroke-linecap='butt' stroke-linejoin='bevel' fill='yellow'",
                           "stroke='green' stroke-opacity='0.5' fill='black' fill-opacity='0.25'"}
            << 3;
        QTest::newRow("the current colour") << QStringList{"color='purple' stroke='currentColor' fill='none'"} << 1;
        QTest::newRow("a gradient") << QStringList{"stroke='black' fill='url(#shade)'"} << 4;
        QTest::newRow("opacity") << QStringList{"stroke='navy' fill='orange' opacity='0.4'", "stroke='navy'"} << 2;
    }
    void pathsTakeTheirGroupsStyleOnce()
    {
        QFETCH(QStringList, groupStyles);
        QFETCH(int, resolvedOnce);
        const QByteArray defs("<defs><linearGradient id='shade'><stop offset='0' stop-color='red'/>"
                              "<stop offset='1' stop-color='blue'/></linearGradient></defs>");
        // Two documents with the same groups and paths in the same places. In the first the style
        // sits on the group, in the second on each path, so a difference between the pictures can
        // come just from the way styles are found.
        QByteArray inherited = defs;
        QByteArray carried = defs;
        for (int group = 0; group < groupStyles.size(); ++group) {
            const QByteArray style = groupStyles[group].toLatin1();
            inherited += "<g " + style + ">";
            carried += "<g>";
            for (int path = 0; path < 4; ++path) {
                // Paths start at x = 10, 55, 100 and 145 and are 30 wide; groups start at y = 10,
                // 45 and 80 and are 20 high. The gaps of 15 keep even translucent shapes from
                // painting over each other, and the last row ends at 100, within the canvas of
                // 120.
                const QByteArray d = QStringLiteral("M %1 %2 h 30 v 20 h -30 z").arg(10 + 45 * path).arg(10 + 35 * group).toLatin1();
                inherited += "<path d='" + d + "'/>";
                carried += "<path d='" + d + "' " + style + "/>";
            }
            inherited += "</g>";
            carried += "</g>";
        }
        const QSize size(200, 120);
        // Does the work of render with a player of its own, because the count has to be read from
        // the player before it goes out of scope. A new player per document also keeps the two
        // counts apart.
        const auto paint = [&size](const QByteArray &body, qint64 &resolved) {
            auto root = readSvg(body);
            QImage image = blank(size);
            QPainter painter(&image);
            QzanPainterPlayer player(&painter);
            if (player.paintElement(root.get(), DrawingPaintBound) != 0)
                qFatal("painting failed");
            resolved = player.stylesResolved();
            return image;
        };
        qint64 resolvedInherited = 0;
        qint64 resolvedCarried = 0;
        const QImage inheritedImage = paint(inherited, resolvedInherited);
        const QImage carriedImage = paint(carried, resolvedCarried);
        // Two blank pictures would compare equal, so there has to be some ink before the
        // comparison means anything.
        QVERIFY(countInk(inheritedImage) > 0);
        QCOMPARE(inheritedImage, carriedImage);
        // With its own attributes each path is resolved by itself: three groups of four give 12.
        // The conversion to qint64 is needed because QCOMPARE wants both sides to have one type.
        QCOMPARE(resolvedCarried, qint64(4 * groupStyles.size()));
        QCOMPARE(resolvedInherited, qint64(resolvedOnce));
    }

    void dashes_data()
    {
        QTest::addColumn<QString>("dashes");
        // Tells whether the pattern must leave gaps in the line. The last row has a dash pattern
        // too but expects a line without gaps.
        QTest::addColumn<bool>("gaps");
        QTest::newRow("18,6 is dashed") << "18,6" << true;
        QTest::newRow("3 is dotted") << "3" << true;
        QTest::newRow("10,5 is solid") << "10,5" << false;
    }

    void dashes()
    {
        QFETCH(QString, dashes);
        QFETCH(bool, gaps);
        const QImage image = render("<line x1='10' y1='50' x2='190' y2='50' stroke='black' stroke-width='2' "
                                    "stroke-dasharray='"
                                    + dashes.toLatin1() + "'/>");
        int white = 0;
        // Looks along the middle row of the line and skips two pixels at either end, so that the
        // caps and the exact end of the line do not matter. The count of white pixels is weighed
        // against 20 rather than 0.
        for (int x = 12; x < 188; ++x)
            white += !dark(image.pixel(x, 50));
        QCOMPARE(white > 20, gaps);
    }

    void noStrokeStaysUndashed()
    {
        // The dash pattern must not bring a pen back where the stroke is none.
        const QImage image = render("<line x1='10' y1='50' x2='190' y2='50' stroke='none' stroke-dasharray='18,6'/>");
        QVERIFY(inkBounds(image, painted).isNull());
    }

    // Stops red at 0 and blue at 1 across the rect (10, 10, 100, 50): at x the colour is
    // (1 - t) red + t blue with t = (x + 0.5 - 10) / 100.
    void linearGradients_data()
    {
        // The rows are different spellings of one gradient, so a single formula in the test serves
        // them all. In the user space row x1 = 10 and x2 = 110 are the edges of the rectangle, and
        // in the last row g has no stops and takes those of base.
        QTest::addColumn<QByteArray>("gradient");
        QTest::newRow("defaults: left to right, plain offsets")
            << QByteArray("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
                          "<stop offset='1' stop-color='blue'/></linearGradient>");
        QTest::newRow("percent offsets and coordinates")
            << QByteArray("<linearGradient id='g' x1='0%' x2='100%'><stop offset='0%' stop-color='red'/>"
                          "<stop offset='100%' stop-color='blue'/></linearGradient>");
        QTest::newRow("fractions of the box") << QByteArray(
            "<linearGradient id='g' x1='0' x2='1'><stop offset='0' stop-color='red'/>"
            "<stop offset='1' stop-color='blue'/></linearGradient>");
        QTest::newRow("user space") << QByteArray(
            "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='10' x2='110'>"
            "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>");
        QTest::newRow("stops of the referenced gradient")
            << QByteArray("<linearGradient id='base'><stop offset='0' stop-color='red'/>"
                          "<stop offset='1' stop-color='blue'/></linearGradient>"
                          "<linearGradient id='g' xlink:href='#base'/>");
    }

    void linearGradients()
    {
        QFETCH(QByteArray, gradient);
        const QImage image =
            render("<defs>" + gradient + "</defs><rect x='10' y='10' width='100' height='50' fill='url(#g)'/>");
        // The rectangle covers x from 10 to 109, so the probes run from near one edge to near the
        // other. At x = 11, t is 0.015 and the expected colour (251, 0, 4).
        for (const int x : {11, 35, 60, 85, 108}) {
            const double t = (x + 0.5 - 10) / 100;
            const QColor expected(int(255 * (1 - t) + 0.5), 0, int(255 * t + 0.5));
            // One pixel changes red and blue by about 2.55, so a tolerance of 8 allows the
            // gradient to be off by some three pixels.
            QVERIFY2(same(image.pixel(x, 35), expected, 8), qPrintable(QString::number(x) + ": " +
                                                                       describe(image.pixel(x, 35))));
        }
    }

    void aPlainHalfOffsetIsTheMiddle()
    {
        const QImage image = render("<defs><linearGradient id='g'><stop offset='0' stop-color='red'/>"
                                    "<stop offset='0.5' stop-color='lime'/><stop offset='1' stop-color='blue'/>"
                                    "</linearGradient></defs><rect x='10' y='10' width='100' height='50' "
                                    "fill='url(#g)'/>");
        // At x = 60, t is 0.505, just past the lime stop. Were 0.5 taken for half a percent, lime
        // would sit at the left edge and the probe would be about half way to blue, near (0, 127,
        // 128).
        QVERIFY2(same(image.pixel(60, 35), QColor(0, 255, 0), 8), qPrintable(describe(image.pixel(60, 35))));
    }

    void markers_data()
    {
        // The pixel inside has to be red, and the one outside, on the other side of the tip or
        // beyond the tail, must not be. Together they fix both the place and the direction of the
        // arrow.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        // The arrow fills the 10 x 10 box behind its tip, which sits on the marked vertex.
        QTest::newRow("end") << QByteArray("<path d='M 20 50 L 100 50' stroke='black' marker-end='url(#arrow)'/>")
                             << QPoint(95, 50) << QPoint(105, 50);
        // The path ends at (20, 50) heading left, so the arrow's body lies to the right of its
        // tip, from 20 to 30. An arrow that did not turn would cover 15 instead of 25.
        QTest::newRow("end of a reversed path turns round")
            << QByteArray("<path d='M 100 50 L 20 50' stroke='black' marker-end='url(#arrow)'/>") << QPoint(25, 50)
            << QPoint(15, 50);
        // The path runs upward from y = 80, so the body hangs below its start, from 80 to 90. The
        // pixel at 75 lies on the stroke itself, which is black.
        QTest::newRow("start points along the first segment")
            << QByteArray("<path d='M 100 80 L 100 20' stroke='black' marker-start='url(#arrow)'/>")
            << QPoint(100, 85) << QPoint(100, 75);
        // At a right-angle vertex the arrow points along the bisector, down-right at 45 degrees.
        QTest::newRow("mid on the bisector")
            << QByteArray("<path d='M 20 20 L 60 20 L 60 60' fill='none' stroke='black' marker-mid='url(#arrow)'/>")
            << QPoint(56, 16) << QPoint(64, 24);
        QTest::newRow("inherited from the group")
            << QByteArray("<g marker-end='url(#arrow)'><path d='M 20 50 L 100 50' stroke='black'/></g>")
            << QPoint(95, 50) << QPoint(105, 50);
        // This marker is measured in stroke widths: 10 * 2 = 20, so it covers x from 80 to 100 and
        // holds 85. Scaled by the 7 that its own shape carries, it would be 70 long and would
        // wrongly reach 75.
        QTest::newRow("scaled by the stroke width")
            << QByteArray("<path d='M 20 50 L 100 50' stroke='black' stroke-width='2' marker-end='url(#wide)'/>")
            << QPoint(85, 50) << QPoint(75, 50);
    }

    void markers()
    {
        QFETCH(QByteArray, path);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        // refX and refY name the tip of the arrow at (10, 5), which puts the tip on the vertex.
        // The viewBox and the marker size are both 10, so for arrow one marker unit is one user
        // unit.
        const QByteArray defs(
            "<defs><marker id='arrow' viewBox='0 0 10 10' refX='10' refY='5' markerWidth='10' markerHeight='10' "
            "markerUnits='userSpaceOnUse' orient='auto'><path d='M 0 0 L 10 5 L 0 10 z' fill='red' stroke='none'/>"
            "</marker><marker id='wide' viewBox='0 0 10 10' refX='10' refY='5' markerWidth='10' markerHeight='10' "
            "orient='auto'><path d='M 0 0 L 10 5 L 0 10 z' fill='red' stroke='none' stroke-width='7'/>"
            "</marker></defs>");
        const QImage image = render(defs + path);
        QVERIFY2(same(image.pixel(inside), Qt::red), qPrintable(describe(image.pixel(inside))));
        QVERIFY2(!same(image.pixel(outside), Qt::red), qPrintable(describe(image.pixel(outside))));
    }

    void onlyPathsDrawMarkers()
    {
        const QImage image = render("<defs><marker id='m' markerWidth='10' markerHeight='10' "
                                    "markerUnits='userSpaceOnUse'><rect width='10' height='10' fill='red'/></marker>"
                                    "</defs><line x1='20' y1='50' x2='100' y2='50' stroke='black' "
                                    "marker-end='url(#m)'/>");
        // The marker has no reference point, so on a path its square would span (100, 50) to (110,
        // 60). The probe is the centre of that place.
        QVERIFY(!same(image.pixel(105, 55), Qt::red));
    }

    // Two open triangles side by side: the space between them is no part of either.
    void subpathsAreFilledApart()
    {
        const QImage image = render("<path d='M 10 10 L 50 10 L 30 40 M 60 40 L 100 40 L 80 10' fill='red' "
                                    "stroke='none'/>");
        QVERIFY(same(image.pixel(30, 20), Qt::red));
        QVERIFY(same(image.pixel(80, 30), Qt::red));
        // Joined into one outline, the two shapes would fill row 30 from about x = 37 to 93, which
        // includes 55.
        QVERIFY2(same(image.pixel(55, 30), Qt::white), qPrintable(describe(image.pixel(55, 30))));
    }

    void ringsKeepTheirHoles()
    {
        // Both rings run the same way round, so counting windings would give 2 in the middle and
        // fill it. The white centre calls for the even-odd rule.
        const QImage image = render("<path d='M 10 10 H 90 V 90 H 10 Z M 30 30 H 70 V 70 H 30 Z' fill='red'/>",
                                    QSize(100, 100));
        QVERIFY(same(image.pixel(20, 50), Qt::red));
        QVERIFY(same(image.pixel(50, 50), Qt::white));
    }

    void useDrawsItsTargetAndLeavesItAsItWas()
    {
        auto root = readSvg("<defs id='d'><rect id='r' class='own' width='10' height='10'/></defs>"
                            "<g fill='red'><use id='u' xlink:href='#r' x='30' y='40'/></g>"
                            "<use xlink:href='#r' x='60' y='40' class='other'/>");
        // Borrowed pointers into the tree that root owns. They stay usable after painting because
        // render takes this root by reference.
        QzanSvgBase *defs = root->getChildren().front().get();
        QzanSvgBase *target = defs->getChildren().front().get();
        const QImage image = render(*root);
        // The target inherits the fill of the use's group while it is drawn there.
        QVERIFY2(same(image.pixel(35, 45), Qt::red), qPrintable(describe(image.pixel(35, 45))));
        // The second use stands outside the red group, so the same rectangle falls back to black
        // here. The white pixel at (5, 5) shows that the target is not painted at its own place
        // inside defs.
        QVERIFY(same(image.pixel(65, 45), Qt::black));
        QVERIFY(same(image.pixel(5, 5), Qt::white));
        // Checked after both uses have been painted, so a parent or class that was replaced during
        // either of them and not put back would show.
        QCOMPARE(target->getParent(), defs);
        QCOMPARE(target->getClass(), QString("own"));
    }

    // A group drawn by two uses inherits from each use in turn: what a painting of the tree found for
    // its parts under one use does not hold under the other.
    void aGroupUsedTwiceInheritsFromEachUse()
    {
        auto root = readSvg("<defs><g id='t'><rect width='10' height='10'/></g></defs>"
                            "<g fill='red'><use xlink:href='#t' x='30' y='40'/></g>"
                            "<use xlink:href='#t' x='60' y='40'/>");
        // The use in the red group comes first in the document. A fill remembered from it would
        // turn the second square red, where no fill applies and black is due.
        const QImage image = render(*root);
        QVERIFY2(same(image.pixel(35, 45), Qt::red), qPrintable(describe(image.pixel(35, 45))));
        QVERIFY2(same(image.pixel(65, 45), Qt::black), qPrintable(describe(image.pixel(65, 45))));
    }

    // A tree painted again after a change of a group's style paints the new style.
    void aTreePaintedAgainShowsItsChangedStyle()
    {
        auto root = readSvg("<g id='g' fill='red'><rect width='10' height='10'/></g>");
        QVERIFY(same(render(*root).pixel(5, 5), Qt::red));
        // The change is made on the group while the ink is that of the rectangle below it. Each
        // render has its own player, so a stale red could come just from something kept in the
        // tree.
        root->getChildren().front()->setFill(QzanColor(QStringLiteral("blue")));
        QVERIFY(same(render(*root).pixel(5, 5), Qt::blue));
    }

    void aUseThatReachesItselfStops()
    {
        auto root = readSvg("<defs><g id='a'><rect width='10' height='10' fill='red'/><use xlink:href='#a' x='5'/>"
                            "</g></defs><use xlink:href='#a' x='20' y='20'/>");
        // Returning at all is half of the check, since following the reference without end would
        // never get here. The outer use puts the square at 20 to 30, so the part before the
        // repetition still has to be drawn.
        const QImage image = render(*root);
        QVERIFY(same(image.pixel(25, 25), Qt::red));
    }

    void imagesArePlacedInTheirBox()
    {
        const QString file = orvextest::scratchDir("player-image") + "/red.png";
        QImage picture(100, 50, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // A picture that could not be written would later look like a placement error, so the save
        // is checked first.
        QVERIFY(picture.save(file));
        const QByteArray href = file.toUtf8();
        // The box reaches x = 210, past the default width of 200, which is why a larger canvas is
        // asked for.
        const QImage image = render("<image x='10' y='20' width='200' height='200' xlink:href='" + href + "'/>",
                                    QSize(250, 250));
        // A 100 x 50 picture in a 200 x 200 box, aspect kept: 200 x 100 from its top left.
        QCOMPARE(inkBounds(image, painted), QRect(10, 20, 200, 100));
        QVERIFY(same(image.pixel(110, 70), Qt::red));
    }

    void paintingWithoutAPainterFails()
    {
        QzanSvg root;
        QzanPainterPlayer player;
        // The cast gives both sides of QCOMPARE the same type, since paintElement reports its
        // result as a number.
        QCOMPARE(player.paintElement(&root, DrawingPaintBound), int32_t(QzanResult::NullPainter));
    }

    // Rebuilding a drawing between two paints leaves the player nothing of the old tree.
    void repaintingARebuiltDocument()
    {
        auto root = readSvg("<defs id='d' fill='blue'><marker id='m' markerWidth='10' markerHeight='10' "
                            "markerUnits='userSpaceOnUse'><rect width='10' height='10' fill='red'/></marker></defs>"
                            "<path d='M 20 50 L 100 50' stroke='black' marker-end='url(#m)'/>");
        QImage image = blank(QSize(200, 120));
        QPainter painter(&image);
        QzanPainterPlayer player(&painter);
        QCOMPARE(player.paintElement(root.get(), DrawingPaintBound), 0);
        // The defs element's fill comes first for every element, the marker's square included.
        QVERIFY2(same(image.pixel(105, 55), Qt::blue), qPrintable(describe(image.pixel(105, 55))));

        // The new tree uses the id m again for another marker. Anything the player still held from
        // the first paint under that name would lead to the old element.
        root->clear(true);
        QzanDefs *defs = new QzanDefs;
        // The child list takes over the plain pointer, and the local name stays valid as a
        // borrowed one while root lives. The same goes for the marker and its square below.
        root->getChildren().emplace_back(defs);
        auto *marker = new QzanMarker;
        marker->setId("m");
        marker->setMarkerunits(1);
        marker->setMarkerwidth(10);
        marker->setMarkerheight(10);
        defs->getChildren().emplace_back(marker);
        auto *square = new QzanRect;
        marker->getChildren().emplace_back(square);
        square->setWidth(10);
        square->setHeight(10);
        square->setFill(QzanColor("lime"));
        QzanPath *path = root->createPath();
        path->moveTo(20, 90, true);
        path->lineTo(100, 90, true);
        path->setMarkerEnd("url(#m)");
        // Done last, because the nodes were put straight into the child lists: a call made earlier
        // could not reach the nodes added after it.
        root->setParentRecursive(nullptr);

        // The first picture has to go before the second paint. The path has moved from row 50 to
        // row 90, so the marker is now looked for at (105, 95).
        image.fill(Qt::white);
        player.setPainter(&painter);
        QCOMPARE(player.paintElement(root.get(), DrawingPaintBound), 0);
        QVERIFY2(same(image.pixel(105, 95), Qt::green), qPrintable(describe(image.pixel(105, 95))));
    }

    // ---- Text ----------------------------------------------------------------------------------

    void textAnchors_data()
    {
        QTest::addColumn<QString>("anchor");
        // The part of the text's width that lies to the left of x = 100.
        QTest::addColumn<double>("share");
        QTest::newRow("start") << "start" << 0.0;
        QTest::newRow("middle") << "middle" << 0.5;
        QTest::newRow("end") << "end" << 1.0;
    }

    void textAnchors()
    {
        QFETCH(QString, anchor);
        QFETCH(double, share);
        const QString content("WHAT");
        const QImage image = render("<text x='100' y='50' " + textAttributes(20) + " text-anchor='"
                                    + anchor.toLatin1() + "'>" + content.toLatin1() + "</text>");
        const double width = QFontMetricsF(font(20)).horizontalAdvance(content);
        // The tiny addition keeps an exact half from falling below it through floating point
        // error. With a width of 61 and the middle anchor, 100 - 30.5 = 69.5 goes to 70 even if it
        // is computed a hair too small.
        const QPoint origin(qRound(100 - share * width + 1e-9), 50);
        const QImage expected = drawn(image.size(), [&](QPainter &p) {
            p.setFont(font(20));
            p.drawText(origin, content);
        });
        QVERIFY2(nearRect(inkBounds(image), inkBounds(expected), 1),
                 qPrintable(describe(inkBounds(image)) + " vs " + describe(inkBounds(expected))));
    }

    // One paint measures the same run in two sizes: each ends at its own anchor.
    void aRunRepeatedInAnotherSizeEndsAtItsAnchor()
    {
        const QString content("WHAT");
        // The two texts share string, family and anchor and differ in size and height alone. A
        // width remembered for the string without its size would start the large run too far right
        // and push its end past 150.
        const QImage image = render("<text x='150' y='40' " + textAttributes(16) + " text-anchor='end'>"
                                    + content.toLatin1() + "</text><text x='150' y='100' " + textAttributes(40)
                                    + " text-anchor='end'>" + content.toLatin1() + "</text>");
        const QImage expected = drawn(image.size(), [&](QPainter &p) {
            for (const int size : {16, 40}) {
                p.setFont(font(size));
                const double width = QFontMetricsF(font(size)).horizontalAdvance(content);
                p.drawText(QPoint(qRound(150 - width + 1e-9), size == 16 ? 40 : 100), content);
            }
        });
        // The baselines at 40 and 100 put one run in each half of the picture. Without the split,
        // the bounds would be ruled by the large run and hide an error in the small one.
        const QRect small(0, 0, image.width(), 60);
        const QRect large(0, 60, image.width(), 60);
        for (const QRect &band : {small, large}) {
            const QRect actualInk = inkBounds(image.copy(band));
            const QRect expectedInk = inkBounds(expected.copy(band));
            QVERIFY2(nearRect(actualInk, expectedInk, 1), qPrintable(describe(actualInk) + " vs " + describe(expectedInk)));
        }
    }

    void glyphsAtTheirOwnX()
    {
        // Three positions for four letters: D has none of its own and follows C by the advance of
        // C.
        const QImage image =
            render("<text " + textAttributes(20) + "><tspan x='10 60 110' y='50'>ABCD</tspan></text>");
        const QFontMetricsF metrics(font(20));
        const QImage expected = drawn(image.size(), [&](QPainter &p) {
            p.setFont(font(20));
            p.drawText(QPointF(10, 50), "A");
            p.drawText(QPointF(60, 50), "B");
            p.drawText(QPointF(110, 50), "C");
            p.drawText(QPointF(110 + metrics.horizontalAdvance("C"), 50), "D");
        });
        QVERIFY2(nearRect(inkBounds(image), inkBounds(expected), 1),
                 qPrintable(describe(inkBounds(image)) + " vs " + describe(inkBounds(expected))));
        // The bounds speak mainly for the outer letters A and D, so the amount of ink is compared
        // as well, within a thirtieth of the expected count, to notice a missing B or C.
        QVERIFY_ABSOLUTE(countInk(image), countInk(expected), countInk(expected) / 30);
    }

    // The line splitter gives every line, the first included, a dy of one em.
    void linesOfTheSplitter()
    {
        QzanSvg root;
        QzanText *text = root.createText();
        text->setFontFamily(kFamily);
        text->setFontSize(20);
        // With a font size of 20 the baselines are 20 + 20 = 40 and 40 + 20 = 60. Both are whole
        // pixels, so the bounds and the ink count can be compared exactly.
        text->setText(10, 20, "AB\nC");
        const QImage image = render(root);
        const QImage expected = drawn(image.size(), [&](QPainter &p) {
            p.setFont(font(20));
            p.drawText(QPointF(10, 40), "AB");
            p.drawText(QPointF(10, 60), "C");
        });
        QCOMPARE(inkBounds(image), inkBounds(expected));
        QCOMPARE(countInk(image), countInk(expected));
    }

    // A run is never stretched: scaled by 2 in y only it is drawn in a font twice the size.
    void aRunFollowsTheVerticalScale()
    {
        // The position follows the matrix, (10, 30) to (10, 60), and the size 10 becomes 20 in
        // both directions. A stretched run would keep the narrower width of the small font.
        const QImage image = render("<g transform='scale(1,2)'><text x='10' y='30' " + textAttributes(10)
                                    + ">WIDE</text></g>");
        const QImage expected = drawn(image.size(), [&](QPainter &p) {
            p.setFont(font(20));
            p.drawText(QPointF(10, 60), "WIDE");
        });
        QCOMPARE(inkBounds(image), inkBounds(expected));
    }

    void glyphsFollowAPath_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("offset");
        // Where the first glyph stands and the direction the text runs in. Degrees grow clockwise
        // because y points down, so 90 leads down the canvas.
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<double>("degrees");
        QTest::newRow("along a line") << QByteArray("M 20 80 L 190 80") << QByteArray() << QPointF(20, 80) << 0.0;
        QTest::newRow("down a line") << QByteArray("M 60 10 L 60 110") << QByteArray() << QPointF(60, 10) << 90.0;
        QTest::newRow("from an offset") << QByteArray("M 0 80 L 190 80") << QByteArray(" startOffset='20'")
                                        << QPointF(20, 80) << 0.0;
    }

    void glyphsFollowAPath()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, offset);
        QFETCH(QPointF, start);
        QFETCH(double, degrees);
        const QImage image = render("<defs><path id='p' d='" + path + "'/></defs><text " + textAttributes(16)
                                    + "><textPath xlink:href='#p'" + offset + ">Path</textPath></text>");
        const QFontMetricsF metrics(font(16));
        const QImage expected = drawn(image.size(), [&](QPainter &p) {
            p.setFont(font(16));
            // Glyphs are set one at a time, each moved along by the advances of those before it.
            // For the row going down, the second glyph stands at (60, 10 + advance of P).
            double distance = 0;
            for (const QChar glyph : QString("Path")) {
                // Translate and rotate add to the current matrix, so it is put back after each
                // glyph; otherwise the next one would start from the turned position.
                const QTransform saved = p.worldTransform();
                const double radians = degrees * 3.14159265358979323846 / 180;
                p.translate(start + distance * QPointF(std::cos(radians), std::sin(radians)));
                p.rotate(degrees);
                p.drawText(QPointF(0, 0), QString(glyph));
                p.setWorldTransform(saved);
                distance += metrics.horizontalAdvance(QString(glyph));
            }
        });
        // Needed because two empty pictures have equal null bounds and would pass the comparison
        // that follows.
        QVERIFY(!inkBounds(image).isNull());
        QVERIFY2(nearRect(inkBounds(image), inkBounds(expected), 1),
                 qPrintable(describe(inkBounds(image)) + " vs " + describe(inkBounds(expected))));
    }

    void textReferencesTakeTheFirstSpan()
    {
        // The source carries no font attributes, so the expected size of 20 has to come from the
        // text that refers to it. Sitting in defs, the source adds no ink of its own.
        const QImage image = render("<defs><text id='source'><tspan>Hi</tspan></text></defs><text x='30' y='50' "
                                    + textAttributes(20) + "><tref xlink:href='#source'/></text>");
        const QImage expected = drawn(image.size(), [&](QPainter &p) {
            p.setFont(font(20));
            p.drawText(QPointF(30, 50), "Hi");
        });
        QCOMPARE(inkBounds(image), inkBounds(expected));
    }

    // Text read after a span nested in a span is drawn, in document order.
    void nestedSpansAreDrawn()
    {
        const QImage image = render("<text x='10' y='50' " + textAttributes(20)
                                    + "><tspan>AB<tspan>CD</tspan>EF</tspan></text>");
        const QImage expected = drawn(image.size(), [&](QPainter &p) {
            p.setFont(font(20));
            p.drawText(QPointF(10, 50), "ABCDEF");
        });
        // The reference draws six letters as one string while the markup splits them into three
        // pieces, so the edges get 2 pixels of leeway instead of 1.
        QVERIFY2(nearRect(inkBounds(image), inkBounds(expected), 2),
                 qPrintable(describe(inkBounds(image)) + " vs " + describe(inkBounds(expected))));
    }

    void textIsDrawnInTheFillColour()
    {
        const QImage image = render("<text x='10' y='50' " + textAttributes(30) + " fill='blue' stroke='red'>"
                                    "IIII</text>");
        const QRect ink = inkBounds(image, painted);
        QVERIFY(!ink.isNull());
        for (int x = ink.left(); x <= ink.right(); ++x) {
            for (int y = ink.top(); y <= ink.bottom(); ++y) {
                const QRgb pixel = image.pixel(x, y);
                // White, pure blue and mixtures of the two such as (128, 128, 255) all have no
                // more red than blue. A red outline would break this at its first pixel.
                QVERIFY2(qRed(pixel) <= qBlue(pixel), qPrintable(describe(pixel)));
            }
        }
    }

    // Text without a font size takes one ex, the device font's height times the zoom: it keeps its
    // size from one paint to the next.
    void zoomedTextKeepsItsSizeAcrossPaints()
    {
        auto root = readSvg("<text x='5' y='40' font-family='" + kFamily.toLatin1() + "'>Size</text>");
        QzanNumber scale;
        scale.setValue(2);
        root->setCurrentscale(scale);
        QImage first = blank(QSize(300, 120));
        QImage second = first;
        // One player serves both paints while each image gets its own painter, so a font size
        // carried over could sit just in the player. Were the zoomed size taken as the base of the
        // next paint, the second text would be twice as large.
        QzanPainterPlayer player;
        for (QImage *image : {&first, &second}) {
            // The painter ends with each turn of the loop, so the player is given the new one
            // before it paints and the images are free to be read afterwards.
            QPainter painter(image);
            player.setPainter(&painter);
            QCOMPARE(player.paintElement(root.get(), DrawingPaintBound), 0);
        }
        QVERIFY(!inkBounds(first).isNull());
        QCOMPARE(inkBounds(second), inkBounds(first));
    }

    void boldHasMoreInk()
    {
        const QByteArray text("<text x='10' y='50' " + textAttributes(20) + " font-weight='");
        const int normal = countInk(render(text + "normal'>Weight</text>"));
        const int bold = countInk(render(text + "bold'>Weight</text>"));
        // The same word in the same size, so the weight alone makes the difference, and bold has
        // to bring at least 15 percent more ink.
        QVERIFY2(bold > normal * 1.15, qPrintable(QString("%1 vs %2").arg(bold).arg(normal)));
    }

    // A run is placed by its anchor point only: a rotation of the text leaves it upright.
    void runsStayUpright()
    {
        // The rotation turns about the anchor (100, 60), which therefore stays where it is. A run
        // that turned with it would be taller than wide.
        const QImage image = render("<text x='100' y='60' transform='rotate(90 100 60)' " + textAttributes(20)
                                    + ">Upright</text>");
        const QRect ink = inkBounds(image);
        QVERIFY(ink.width() > ink.height());
    }
};

// The moc output is included after the class because Q_OBJECT stands in a source file here, and
// the generated definitions need the complete class above them.
ORVEX_TEST(TestQzanPainterPlayer)
#include "tst_QzanPainterPlayer.moc"
