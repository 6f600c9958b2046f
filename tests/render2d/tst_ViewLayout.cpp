#include "DrawingFixture.h"

#include "common/PixelBoxes.h"
#include "common/TestMain.h"
#include "common/VisualOrder.h"
#include "model/COrvexDoc.h"
#include "render2d/CRender.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanSvg.h"
#include "svg/QzanTspan.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>

namespace {

using namespace pixelboxes;
using drawingtest::findById;

QString designPath(const QString &name)
{
    return QStringLiteral(ORVEX_TEST_DATA "/designs/") + name;
}

constexpr double kDotsPerInch = 96;

// Text in red, outlines in blue, the stability grid in green, on white, without antialiasing.
CRenderOptions layoutOptions(uint32_t items)
{
    CRenderOptions options;
    options.sideViewItems = items;
    options.baseViewItems = items | CRenderOptions::BaseViewWithFins;
    options.rgbBackground = QzanColor(QStringLiteral("#ffffff"));
    options.rgbNormalText = QzanColor(QStringLiteral("#ff0000"));
    options.rgbDrawing = QzanColor(QStringLiteral("#0000ff"));
    options.rgbSGraphGrid = QzanColor(QStringLiteral("#00c000"));
    options.rgbSGraphCG = QzanColor(QStringLiteral("#000000"));
    options.rgbSGraphXNStable = QzanColor(QStringLiteral("#000000"));
    options.rgbSGraphXNUnstable = QzanColor(QStringLiteral("#000000"));
    options.sGraphGridOpacity = 1;
    options.sGraphOpacity = 1;
    options.enableAntiAlias = false;
    return options;
}

// The view as a view widget paints it: the document composed for the view's size, painted on a
// device of that size at 96 dots per inch.
QImage paintView(CRender &render, bool baseView, const QSize &size, bool fitToView = true)
{
    render.setViewSize(fitToView ? size : QSize(), kDotsPerInch);
    QzanSvg document;
    if (baseView)
        render.renderBaseView(false, &document);
    else
        render.renderSideView(false, &document);
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(kDotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    QzanPainterPlayer player(&painter);
    player.paintElement(&document, DrawingPaintBound);
    painter.end();
    QzanPainterPlayer::setAntialiasing(true);
    return image;
}

void saveScreenshot(const QImage &image, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name);
}

} // namespace

// A drawing in a view of any shape: the text block whole at the top left, the rocket beside or
// below it in the room left, and the stability graph's labels inside the view.
class TestViewLayout : public QObject
{
    Q_OBJECT

private slots:
    void theRocketFillsTheRoomTheTextBlockLeaves_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<bool>("baseView");
        QTest::newRow("wide-low side") << QSize(1100, 120) << false;
        QTest::newRow("lower than the text side") << QSize(1100, 70) << false;
        QTest::newRow("tall-narrow side") << QSize(360, 700) << false;
        QTest::newRow("square side") << QSize(800, 800) << false;
        QTest::newRow("wide-low base") << QSize(1100, 160) << true;
        QTest::newRow("tall-narrow base") << QSize(300, 640) << true;
        QTest::newRow("square base") << QSize(500, 500) << true;
    }
    void theRocketFillsTheRoomTheTextBlockLeaves()
    {
        QFETCH(QSize, view);
        QFETCH(bool, baseView);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(designPath(QStringLiteral("three_stage_pod_ring_tail.rkt")), errorText), 0);
        CRocket &rocket = document.rocket();
        rocket.setViewStageCount(rocket.stageCount());
        const uint32_t items =
            CRenderOptions::TextBlock | CRenderOptions::Dimensions | CRenderOptions::Mass | CRenderOptions::Loadout;
        CRender render(&rocket, layoutOptions(items), LengthUnit::Millimeter, MassUnit::Gram);

        // The text block whole, in a view far larger than it.
        const QRect wholeText = boxOf(paintView(render, baseView, QSize(3000, 3000), false), reddish);
        QVERIFY(!wholeText.isEmpty());

        const QImage image = paintView(render, baseView, view);
        saveScreenshot(image, QStringLiteral("layout-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
        const QRect text = boxOf(image, reddish);
        const QRect rocketBox = boxOf(image, bluish);
        QVERIFY(!text.isEmpty());
        QVERIFY(!rocketBox.isEmpty());
        QVERIFY2(!text.intersects(rocketBox),
                 qPrintable(QStringLiteral("text %1 over the rocket %2").arg(describe(text), describe(rocketBox))));

        // Nothing of the rocket reaches the view's edges.
        const QRect inner = QRect(QPoint(0, 0), view).adjusted(1, 1, -1, -1);
        QVERIFY(inner.contains(rocketBox));
        // The text block is whole: clear of the view's edges, as large as in the large view when it
        // fits, else smaller with its proportions kept.
        QVERIFY2(inner.contains(text), qPrintable(QStringLiteral("text %1 reaches the edge").arg(describe(text))));
        if (wholeText.right() < view.width() - 1 && wholeText.bottom() < view.height() - 1) {
            QVERIFY2(std::abs(text.width() - wholeText.width()) <= 2 && std::abs(text.height() - wholeText.height()) <= 2,
                     qPrintable(QStringLiteral("%1x%2 instead of %3x%4")
                                    .arg(text.width()).arg(text.height()).arg(wholeText.width()).arg(wholeText.height())));
        } else {
            const double aspect = double(text.width()) / text.height();
            const double wholeAspect = double(wholeText.width()) / wholeText.height();
            QVERIFY2(std::abs(aspect / wholeAspect - 1) < 0.06, qPrintable(QString::number(aspect / wholeAspect)));
        }

        // The rocket is drawn as large as the better room allows: below the text block or right
        // of it, the drawing's box 1.05 times the rocket's length (base view: span) and span.
        const double span = rocket.maxDiaWithFins();
        const double along = baseView ? span : rocket.maxXExtent() - rocket.minXExtent();
        const double boxWidth = 1.05 * along;
        const double boxHeight = 1.05 * span;
        auto scaleIn = [&](double width, double height) { return std::min(width / boxWidth, height / boxHeight); };
        const double pixelsPerMm = std::max(scaleIn(view.width(), view.height() - text.bottom() - 1),
                                            scaleIn(view.width() - text.right() - 1, view.height()));
        const double drawnMm = rocketBox.width() / pixelsPerMm;
        QVERIFY2(drawnMm > 0.85 * along && drawnMm < 1.05 * along,
                 qPrintable(QStringLiteral("%1 mm drawn for %2 mm").arg(drawnMm).arg(along)));
    }

    // Drawn without a view (an SVG export), the base view keeps to the corner away from the text
    // block: on outputs whose spare room beside or above the drawing holds the text block, the two
    // do not meet.
    void withoutAViewTheBaseViewKeepsOffTheTextBlock_data()
    {
        QTest::addColumn<QSize>("output");
        QTest::newRow("wide") << QSize(1200, 420);
        QTest::newRow("tall") << QSize(720, 840);
    }
    void withoutAViewTheBaseViewKeepsOffTheTextBlock()
    {
        QFETCH(QSize, output);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(designPath(QStringLiteral("three_stage_pod_ring_tail.rkt")), errorText), 0);
        CRocket &rocket = document.rocket();
        rocket.setViewStageCount(rocket.stageCount());
        const uint32_t items = CRenderOptions::TextBlock | CRenderOptions::Dimensions | CRenderOptions::Mass
                               | CRenderOptions::Loadout | CRenderOptions::StabilityGraph;
        CRender render(&rocket, layoutOptions(items), LengthUnit::Millimeter, MassUnit::Gram);
        const QImage image = paintView(render, true, output, false);
        saveScreenshot(image, QStringLiteral("unfitted-base-%1.png")
                                  .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
        const QRect text = boxOf(image, reddish);
        const QRect rocketBox = boxOf(image, bluish);
        QVERIFY(!text.isEmpty());
        QVERIFY(!rocketBox.isEmpty());
        QVERIFY2(!text.intersects(rocketBox),
                 qPrintable(QStringLiteral("text %1 over the rocket %2").arg(describe(text), describe(rocketBox))));
    }

    // A long name heads the view cut once, to the view's width, its note naming the characters of the
    // whole name; the drawing keeps the scale it has under a short name. Without a view (an export) the
    // name and its note are kept to a line's bound, which the player then draws as it is.
    // A name of letters outside the Basic Multilingual Plane, each a pair of UTF-16 units, is cut between
    // two letters: a script M, wider than the box a lone half of a pair is measured as, in views whose
    // widths step over more than a letter's width, so that the widest start that fits ends in a half
    // at some of them.
    void aLongNameIsCutOnceToTheView_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("design");
        QTest::addColumn<uint>("items");
        QTest::addColumn<QString>("words");
        const QString single = QStringLiteral("single_stage_three_fins.rkt");
        const uint heading = CRenderOptions::TextBlock | CRenderOptions::Dimensions | CRenderOptions::Mass;
        const QString latin = QStringLiteral("KestrelDart WrenfieldStarter ");
        const uint wide = 0x1D4DC;
        const QString astral = QString::fromUcs4(&wide, 1);
        QTest::newRow("2,000 characters") << 2000 << QSize(900, 500) << single << heading << latin;
        QTest::newRow("800,000 characters") << 800000 << QSize(900, 500) << single << heading << latin;
        QTest::newRow("2,000 characters, narrow") << 2000 << QSize(420, 700) << single << heading << latin;
        for (int width = 700; width < 740; width += 2)
            QTest::addRow("2,000 units outside the BMP, %d wide", width)
                << 2000 << QSize(width, 500) << single << heading << astral;
        // The side view of a main window of 1008 x 720 pixels: wide and low, under the design's pages,
        // its heading of five lines as the main window draws it.
        const uint mainWindowHeading = heading | CRenderOptions::StabilityData | CRenderOptions::Loadout;
        QTest::newRow("3,000 characters, main window") << 3000 << QSize(972, 105)
                                                       << QStringLiteral("two_stage_boattail.rkt")
                                                       << mainWindowHeading << latin;
    }
    void aLongNameIsCutOnceToTheView()
    {
        QFETCH(int, characters);
        QFETCH(QSize, view);
        QFETCH(QString, design);
        QFETCH(uint, items);
        QFETCH(QString, words);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(designPath(design), errorText), 0);
        CRocket &rocket = document.rocket();
        rocket.setViewStageCount(rocket.stageCount());
        CRender render(&rocket, layoutOptions(items), LengthUnit::Millimeter, MassUnit::Gram);
        rocket.setName(QStringLiteral("Kestrel Dart"));
        const QImage shortName = paintView(render, false, view);
        const QString name = words.repeated(characters / int(words.size()) + 1).left(characters);
        rocket.setName(name);
        const QImage longName = paintView(render, false, view);
        saveScreenshot(longName, QStringLiteral("long-name-%1.png")
                                     .arg(QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-')));
        const QRect drawn = boxOf(longName, bluish);
        const QRect drawnUnderShortName = boxOf(shortName, bluish);
        QVERIFY(!drawn.isEmpty());
        QVERIFY2(std::abs(drawn.width() - drawnUnderShortName.width()) <= 1
                     && std::abs(drawn.height() - drawnUnderShortName.height()) <= 1,
                 qPrintable(QStringLiteral("%1 under the long name, %2 under a short one")
                                .arg(describe(drawn), describe(drawnUnderShortName))));
        // The heading whole in the view, in the letters of the short name's heading.
        const QRect inner = QRect(QPoint(0, 0), view).adjusted(1, 1, -1, -1);
        const QRect heading = boxOf(longName, reddish);
        const QRect headingOfShortName = boxOf(shortName, reddish);
        QVERIFY2(inner.contains(heading), qPrintable(describe(heading)));
        QVERIFY2(std::abs(heading.height() - headingOfShortName.height()) <= 2,
                 qPrintable(QStringLiteral("%1 under the long name, %2 under a short one")
                                .arg(describe(heading), describe(headingOfShortName))));
        const QString note = QStringLiteral("… (cut: the whole text holds %1 characters)").arg(characters);
        for (const QSize fitted : {view, QSize()}) {
            render.setViewSize(fitted, kDotsPerInch);
            QzanSvg drawing;
            render.renderSideView(false, &drawing);
            QzanSvgBase *header = findById(&drawing, QStringLiteral("header"));
            QVERIFY(header && !header->getChildren().empty());
            const auto *title = static_cast<QzanTspan *>(header->getChildren().front()->getChildren().front().get());
            const QString line = title->getContent();
            QVERIFY2(line.endsWith(note), qPrintable(line.right(80)));
            const QString kept = line.left(line.size() - note.size());
            QVERIFY2(name.startsWith(kept), qPrintable(line.left(80)));
            QVERIFY2(kept.isEmpty() || !kept.back().isHighSurrogate(), qPrintable(line.left(80)));
            QVERIFY2(line.size() <= 1000, qPrintable(QString::number(line.size())));
        }
    }

    // A name that leaves a right-to-left override open heads the view cut, its note after the override
    // closed: the note reads in its own order, cut to the view's width or to a line's bound.
    void theHeadingsNoteReadsInItsOwnOrder_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::newRow("in a view") << QSize(900, 500);
        QTest::newRow("without a view") << QSize();
    }
    void theHeadingsNoteReadsInItsOwnOrder()
    {
        QFETCH(QSize, view);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(designPath(QStringLiteral("single_stage_three_fins.rkt")), errorText), 0);
        CRocket &rocket = document.rocket();
        CRender render(&rocket, layoutOptions(CRenderOptions::TextBlock), LengthUnit::Millimeter, MassUnit::Gram);
        const QString name = QStringLiteral("Kestrel ") + QChar(0x202E) + QStringLiteral("Dart Wrenfield Starter ").repeated(100);
        rocket.setName(name);
        render.setViewSize(view, kDotsPerInch);
        QzanSvg drawing;
        render.renderSideView(false, &drawing);
        QzanSvgBase *header = findById(&drawing, QStringLiteral("header"));
        QVERIFY(header && !header->getChildren().empty());
        const QString line = static_cast<QzanTspan *>(header->getChildren().front()->getChildren().front().get())->getContent();
        const QString note = QStringLiteral("… (cut: the whole text holds %1 characters)").arg(name.size());
        QVERIFY2(line.endsWith(note), qPrintable(line.right(80)));
        QString why;
        QVERIFY2(visualorder::readsLeftToRight(line, int(line.size() - note.size()), int(line.size()), why), qPrintable(why));
    }

    void theStabilityGraphLabelsLieInsideTheView_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::newRow("square") << QSize(400, 400);
        QTest::newRow("wide") << QSize(700, 300);
        QTest::newRow("tall") << QSize(300, 600);
    }
    void theStabilityGraphLabelsLieInsideTheView()
    {
        QFETCH(QSize, view);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(designPath(QStringLiteral("single_stage_three_fins.rkt")), errorText), 0);
        const uint32_t items = CRenderOptions::StabilityGraph | CRenderOptions::StabilityGraphGrid;
        CRender render(&document.rocket(), layoutOptions(items), LengthUnit::Millimeter, MassUnit::Gram);
        // As the stability analysis shows it: fitted to the whole view.
        const QImage image = paintView(render, true, view, false);
        saveScreenshot(image, QStringLiteral("stability-labels-%1.png").arg(QLatin1String(QTest::currentDataTag())));
        // The grid and its labels, half a label's height off the edges at the least; the labels
        // are some 10 pixels high here.
        const QRect grid = boxOf(image, greenish);
        QVERIFY(!grid.isEmpty());
        const int margin = 4;
        const QRect inner = QRect(QPoint(0, 0), view).adjusted(margin, margin, -margin, -margin);
        QVERIFY2(inner.contains(grid), qPrintable(QStringLiteral("grid %1,%2 %3x%4 in %5x%6")
                                                      .arg(grid.x()).arg(grid.y()).arg(grid.width())
                                                      .arg(grid.height()).arg(view.width()).arg(view.height())));
    }
};

ORVEX_TEST(TestViewLayout)
#include "tst_ViewLayout.moc"
