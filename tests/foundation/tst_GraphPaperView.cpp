/*
 * Drives a GraphPaper widget through its coordinate mapping, margins, labels, zooming, scrolling,
 * grid, drawing, snapping and panning. Each test shows a paper of its own with showPlain(),
 * changes settings, usually calls refresh(true), and then compares getters or back buffer pixels
 * with values worked out separately. Much of the arithmetic rests on a plot kSize (200) pixels
 * wide showing 100 paper units, which gives 2 pixels per unit. Paper y grows upwards while pixel
 * rows grow downwards, so expected rows are counted back from kSize.
 */
#include "common/EventWaits.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/UnitFormat.h"
#include "foundation/widgets/GraphPaper.h"
#include "tests/foundation/GraphPaperFixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace paperfixture;

namespace {

// The paper rounds half a pixel and a little less away from zero.
int biasedRound(double value)
{
    // Adding 0.5555555 to the magnitude before floor() turns 0.45 into 1, where ordinary rounding
    // gives 0. Working on the magnitude makes negative values mirror positive ones: -20.4 becomes
    // -20.
    const double magnitude = std::floor(std::fabs(value) + 0.5555555);
    return static_cast<int>(value < 0 ? -magnitude : magnitude);
}

// Gives each kind of drawn element a colour of its own on white, so that a single pixel tells
// which element was painted there.
GraphPaperStyle probeStyle()
{
    GraphPaperStyle style;
    style.backgroundColor = Qt::white;
    style.gridColor = Qt::red;
    style.lineColor = Qt::blue;
    style.pointColor = Qt::green;
    style.selectedPointColor = Qt::magenta;
    style.selectedLineColor = Qt::cyan;
    style.labelTextColor = Qt::black;
    return style;
}

QColor pixelColour(const GraphPaper &paper, int x, int y)
{
    // Reads the paper's back buffer and not the screen, so a test sees what the latest drawing
    // left there.
    return paper.backBuffer().toImage().pixelColor(x, y);
}

// All grid lines zero + k * step, by brute force.
QVector<int> gridLines(int zero, int step)
{
    QVector<int> lines;
    // The range is far wider than the plot on purpose: with a step of 20 the lines reach 20000
    // pixels to each side of zero, so callers can filter them by the plot edges without missing
    // one.
    for (int k = -1000; k <= 1000; ++k)
        lines.append(zero + k * step);
    return lines;
}

} // namespace

class TestGraphPaperView : public QObject
{
    Q_OBJECT
private slots:
    void paperToPixel_data()
    {
        QTest::addColumn<QVector<double>>("view");
        QTest::addColumn<bool>("equalScale");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("origin of the view") << QVector<double>{0, 0, 100, 100} << true << 0.0 << 0.0;
        QTest::newRow("shifted view") << QVector<double>{-20, 10, 50, 50} << true << 7.3 << 33.1;
        // A view of 40 by 400 units on 200 pixels gives 5 and 0.5 pixels per unit. The next row
        // uses the same view with equal scales, where both axes must take 0.5 so that the whole
        // view still fits.
        QTest::newRow("unequal scales") << QVector<double>{0, 0, 40, 400} << false << 12.0 << 250.0;
        QTest::newRow("equal scales take the smaller") << QVector<double>{0, 0, 40, 400} << true << 12.0 << 250.0;
        // 0.225 units at 2 pixels per unit is 0.45 pixels, which the paper's rounding takes to
        // pixel 1 and ordinary rounding would take to 0.
        QTest::newRow("rounding bias") << QVector<double>{0, 0, 100, 100} << true << 0.225 << 0.225;
        QTest::newRow("left of the view") << QVector<double>{0, 0, 100, 100} << true << -10.2 << 120.0;
        QTest::newRow("empty view: one pixel per unit") << QVector<double>{0, 0, 0, 0} << false << 17.0 << 23.0;
    }
    void paperToPixel()
    {
        QFETCH(QVector<double>, view);
        QFETCH(bool, equalScale);
        QFETCH(double, x);
        QFETCH(double, y);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setEqualScale(equalScale);
        paper.setView(view[0], view[1], view[2], view[3]);
        paper.refresh(true);

        // A view side of 0 cannot be divided by, so the expected scale is 1 for that axis.
        double scaleX = view[2] == 0 ? 1 : kSize / view[2];
        double scaleY = view[3] == 0 ? 1 : kSize / view[3];
        if (equalScale)
            scaleX = scaleY = std::min(scaleX, scaleY);
        QCOMPARE(paper.scaleX(), scaleX);
        QCOMPARE(paper.scaleY(), scaleY);

        GPoint point(x, y);
        paper.paperToPixel(point);
        QCOMPARE(point.screenX, biasedRound((x - view[0]) * scaleX));
        // The subtraction from kSize comes after the rounding, so the bias acts on the distance
        // from the bottom edge. Rounding the finished row instead would differ by a pixel for some
        // fractions.
        QCOMPARE(point.screenY, kSize - biasedRound((y - view[1]) * scaleY));
        QCOMPARE(point.hitBox.center(), QPoint(point.screenX, point.screenY));

        // Back to paper: within half a pixel of where it was.
        GPoint back = point;
        // The biased rounding can move a point by up to about 0.556 pixels, so the tolerance is
        // 0.6 pixels converted to paper units.
        paper.pixelToPaper(back, true);
        QVERIFY_ABSOLUTE(back.x, x, 0.6 / scaleX);
        QVERIFY_ABSOLUTE(back.y, y, 0.6 / scaleY);
        // Mapping the recovered point again must give the identical pixel; otherwise a point would
        // drift each time it is converted there and back.
        paper.paperToPixel(back);
        QCOMPARE(QPoint(back.screenX, back.screenY), QPoint(point.screenX, point.screenY));
    }

    // Zoomed far in, far points stay at a bounded pixel distance and the paper still draws.
    void farPointsAtDeepZoom()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setGridStep(1e-9);
        paper.addLineAt(0, 0, 1e6, -1e6);
        paper.setView(0, 0, 1e-9, 1e-9);
        paper.refresh(true);
        GPoint far(1e6, -1e6);
        paper.paperToPixel(far);
        // At 200 / 1e-9 pixels per unit, 1e6 units come to 2e17 pixels, far beyond an int. The
        // distance is held at 100000000 instead, and y is negative, so the point lands that far
        // below the bottom edge.
        QCOMPARE(far.screenX, 100000000);
        QCOMPARE(far.screenY, kSize + 100000000);
        QCOMPARE(paper.gridPixelX(), 200);
    }

    void marginsMovePlot()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setShowYLabels(true);
        paper.setShowXLabels(true);
        paper.setXAxisLabel("time");
        paper.refresh(true);
        const QFontMetrics metrics(paper.paperStyle().labelFont);
        // The left margin is sized by the sample text "99.999" and not by the labels in view, so
        // it does not change as the view moves. The bottom margin holds two lines of text, one for
        // the grid labels and one for the axis label.
        QCOMPARE(paper.leftMargin(), metrics.horizontalAdvance("99.999"));
        QCOMPARE(paper.bottomMargin(), 2 * metrics.height());
        GPoint origin(0, 0);
        paper.paperToPixel(origin);
        // The paper origin sits in the lower left corner of the plot, so it moves right and up by
        // exactly the two margins.
        QCOMPARE(origin.screenX, paper.leftMargin());
        QCOMPARE(origin.screenY, kSize - paper.bottomMargin());
    }

    // The title line, with the y axis label at its left, lies above the plot: the top grid label and
    // the axis label do not cover each other, and a grid label at the right edge stays on the paper.
    void labelsStayClearOfEachOtherAndOnThePaper()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setTitle("Thrust curve");
        paper.setYAxisLabel("Newtons");
        paper.setXAxisLabel("Seconds");
        paper.setShowXLabels(true);
        paper.setShowYLabels(true);
        paper.setEqualScale(false);
        paper.resize(3 * kSize, kSize);
        // The numbers put labels at the awkward places: with steps of 0.5 and 5, the row for 20
        // lies on the top edge of the plot, and the column for 2.0 lies 0.02 units, less than 6
        // pixels, from the right edge. A label simply centred on that column would stick out of
        // the paper.
        paper.setView(0, 0, 2.02, 20);
        paper.setGridSteps(0.5, 5);
        paper.refresh(true);
        const QFontMetrics metrics(paper.paperStyle().labelFont);
        QCOMPARE(paper.plotRect().top(), metrics.height() * 3 / 2);
        QCOMPARE(paper.plotRect().bottom(), kSize - 1 - paper.bottomMargin());
        const QRect axisLabel(0, 0, metrics.horizontalAdvance("Newtons"), metrics.height());
        const QVector<GraphPaperLabel> yLabels = paper.yGridLabels();
        // Without this check an empty list would let the loop below pass without testing anything.
        QVERIFY(!yLabels.isEmpty());
        for (const GraphPaperLabel &label : yLabels) {
            QVERIFY2(!label.box.intersects(axisLabel), qPrintable(label.text));
            QVERIFY2(label.box.top() >= 0, qPrintable(label.text));
        }
        const QVector<GraphPaperLabel> xLabels = paper.xGridLabels();
        QCOMPARE(xLabels.last().text, QString("2.0"));
        for (const GraphPaperLabel &label : xLabels)
            QVERIFY2(paper.rect().contains(label.box), qPrintable(label.text));
    }

    void yAxisLabelBlanksAnEmptyTitle()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setYAxisLabel("thrust");
        paper.refresh(true);
        // The y axis label is drawn in the title line, so an empty title turns into a single
        // space. The left margin then takes the width of the label.
        QCOMPARE(paper.title(), QString(" "));
        QCOMPARE(paper.leftMargin(), QFontMetrics(paper.paperStyle().labelFont).horizontalAdvance("thrust"));
    }

    void zoomToFit()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setDataBounds(0, 0, 100, 50);
        paper.ZoomToFit();
        // Fitting leaves the data 95 percent of the view: 100 / 0.95 is 105.263 and 50 / 0.95 is
        // 52.632. The spare room is split evenly, so the middle of the view stays at the middle of
        // the data, (50, 25).
        QVERIFY_RELATIVE(paper.viewWidth(), 105.263157894737, 1e-12);
        QVERIFY_RELATIVE(paper.viewHeight(), 52.6315789473684, 1e-12);
        QVERIFY_ABSOLUTE(paper.originX() + paper.viewWidth() / 2, 50.0, 1e-12);
        QVERIFY_ABSOLUTE(paper.originY() + paper.viewHeight() / 2, 25.0, 1e-12);
    }

    void zoomInTwiceCentred()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setDataBounds(10, 20, 100, 50);
        paper.zoomInDefault();
        paper.zoomIn(0.9);
        // Zoom factors multiply: 0.9 * 0.9 = 0.81, so the view is 81 by 40.5 units. The 19 and 9.5
        // units cut away are shared between both sides, which moves the origin by 9.5 and 4.75.
        QVERIFY_RELATIVE(paper.zoom(), 0.81, 1e-15);
        QVERIFY_RELATIVE(paper.viewWidth(), 81.0, 1e-14);
        QVERIFY_RELATIVE(paper.viewHeight(), 40.5, 1e-14);
        QVERIFY_ABSOLUTE(paper.originX(), 10 + 9.5, 1e-12);
        QVERIFY_ABSOLUTE(paper.originY(), 20 + 4.75, 1e-12);
        paper.zoomOutDefault();
        QVERIFY_RELATIVE(paper.zoom(), 0.9, 1e-15);
    }

    // The wheel keeps the paper point under the cursor at its pixel.
    void wheelZoomsAboutCursor_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("zoom");
        QTest::newRow("in, lower left") << QPoint(50, 150) << 120 << 0.9;
        QTest::newRow("out, upper right") << QPoint(170, 30) << -120 << 1 / 0.9;
        QTest::newRow("in, centre") << QPoint(100, 100) << 120 << 0.9;
    }
    void wheelZoomsAboutCursor()
    {
        QFETCH(QPoint, pixel);
        QFETCH(int, delta);
        QFETCH(double, zoom);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setDataBounds(0, 0, 100, 100);
        // Before the wheel turns, 100 units fill 200 pixels, so half the pixel offset is the paper
        // position under the cursor.
        const double paperX = pixel.x() / 2.0;
        const double paperY = (kSize - pixel.y()) / 2.0;

        QWheelEvent wheel(QPointF(pixel), QPointF(paper.mapToGlobal(pixel)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&paper, &wheel);

        QVERIFY_RELATIVE(paper.zoom(), zoom, 1e-15);
        QVERIFY_RELATIVE(paper.viewWidth(), 100 * zoom, 1e-14);
        // For pixel (50, 150) and zoom 0.9 the view is 90 units wide and the scale 2.222. The
        // point under the cursor is (25, 25), and 50 pixels are now 22.5 units, so the origin must
        // be near 2.5 on both axes.
        const double scale = kSize / (100 * zoom);
        QVERIFY_RELATIVE(paper.scaleX(), scale, 1e-14);
        // Exactly: origin = paper point - pixel offset / new scale, within a pixel's rounding.
        QVERIFY_ABSOLUTE(paper.originX(), paperX - pixel.x() / scale, 1.2 / scale);
        QVERIFY_ABSOLUTE(paper.originY(), paperY - (kSize - pixel.y()) / scale, 1.2 / scale);
        GPoint under(paperX, paperY);
        paper.paperToPixel(under);
        QVERIFY_ABSOLUTE(under.screenX, pixel.x(), 1);
        QVERIFY_ABSOLUTE(under.screenY, pixel.y(), 1);

        // A later programmatic zoom centres again.
        paper.zoomIn(1);
        // A factor of 1 keeps the zoom and yet recentres: a view of 90 units over 100 units of
        // data starts at 5, wherever the cursor had put it.
        QVERIFY_ABSOLUTE(paper.originX(), (100 - paper.viewWidth()) / 2, 1e-12);
    }

    void autoZoomOutOncePerInterval()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setDataBounds(0, 0, 100, 100);
        paper.autoZoomOut();
        // This second call comes within the interval and must have no effect, so the zoom is 1 /
        // 0.9 after both. Once 150 ms have passed, a further call counts again and gives 1 / 0.81.
        paper.autoZoomOut();
        QVERIFY_RELATIVE(paper.zoom(), 1 / 0.9, 1e-15);
        QVERIFY(orvextest::runEventsPast(150));
        paper.autoZoomOut();
        QVERIFY_RELATIVE(paper.zoom(), 1 / 0.81, 1e-15);
    }

    void scrollBarsMoveTheOrigin()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setDataBounds(10, 20, 100, 100);
        paper.setView(0, 0, 40, 60);
        paper.horizontalScrollChanged(250);
        // A scroll value is a share, in thousandths, of the room the view can move in. With 100
        // units of data and 40 in view that room is 60, so 250 puts the origin at 10 + 15 = 25.
        QVERIFY_ABSOLUTE(paper.originX(), 10 + 0.25 * 60, 1e-12);
        // The vertical direction is reversed: 0 shows the top of the data, so the origin is at its
        // highest, 20 + (100 - 60), and 1000 brings it down to 20.
        paper.verticalScrollChanged(0);
        QVERIFY_ABSOLUTE(paper.originY(), 20 + 40.0, 1e-12);
        paper.verticalScrollChanged(1000);
        QVERIFY_ABSOLUTE(paper.originY(), 20.0, 1e-12);

        QScrollBar horizontal(Qt::Horizontal);
        QScrollBar vertical(Qt::Vertical);
        horizontal.setRange(0, 1000);
        vertical.setRange(0, 1000);
        paper.setScrollBars(&horizontal, &vertical);
        QCOMPARE(horizontal.pageStep(), 200);
        horizontal.setValue(1000);
        QVERIFY_ABSOLUTE(paper.originX(), 10 + 60.0, 1e-12);
        vertical.setValue(500);
        QVERIFY_ABSOLUTE(paper.originY(), 20 + 20.0, 1e-12);
        // The scroll bars are declared after the paper and so are destroyed before it. Detaching
        // them here keeps the paper from holding on to bars that are gone.
        paper.setScrollBars(nullptr, nullptr);
    }

    // The first column is the first multiple of the pixel step from the paper origin inside the plot.
    void alignGrid_data()
    {
        QTest::addColumn<double>("viewX");
        QTest::newRow("origin left of the plot") << 7.0;
        QTest::newRow("origin inside the plot") << -13.0;
        QTest::newRow("origin right of the plot") << -150.0;
        QTest::newRow("origin on the left edge") << 0.0;
    }
    void alignGrid()
    {
        QFETCH(double, viewX);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setGridStep(10);
        paper.setView(viewX, 0, 100, 100);
        paper.refresh(true);
        QCOMPARE(paper.gridPixelX(), 20);
        const int zero = biasedRound(-viewX * 2);
        // With the origin right of the plot, the edge that counts as inside changes sides: column
        // 0 is left out and column kSize is included. A view starting at -150 has zero at 300, so
        // the columns run from 20 to 200, while a view starting at 0 has them run from 0 to 180.
        const bool zeroRight = zero > kSize;
        int first = INT_MAX;
        int last = INT_MIN;
        for (int column : gridLines(zero, 20)) {
            if (zeroRight ? column > 0 : column >= 0)
                first = std::min(first, column);
            if (zeroRight ? column <= kSize : column < kSize)
                last = std::max(last, column);
        }
        QCOMPARE(paper.firstColumn(), first);
        QCOMPARE(paper.lastColumn(), last);
        // The columns differ from zero by whole steps, so the integer division is exact. For a
        // view starting at 7, zero is -14, the first column is 6 and its value is 20 / 20 * 10 =
        // 10.
        QCOMPARE(paper.firstColumnValue(), (first - zero) / 20 * 10.0);

        // The drawn grid: a column at the first column, background half way to the next.
        paper.setStyle(probeStyle());
        paper.refresh(true);
        // Row 105 lies between the grid rows at 100 and 120, so red there can come only from a
        // column.
        QCOMPARE(pixelColour(paper, first, 105), QColor(Qt::red));
        QCOMPARE(pixelColour(paper, first + 10, 105), QColor(Qt::white));
        QCOMPARE(pixelColour(paper, first + 20, 105), QColor(Qt::red));
    }

    void gridRowsFollowTheView()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setStyle(probeStyle());
        paper.setGridSteps(10, 25);
        paper.setView(0, -10, 100, 100);
        paper.refresh(true);
        QCOMPARE(paper.gridPixelY(), 50);
        // Rows at paper y = 0, 25, 50, 75 (and 90 is the top): pixels 180, 130, 80, 30.
        QCOMPARE(paper.firstRow(), 30);
        // Rows are counted from the top, so the first row carries the highest value and the last
        // row the lowest.
        QCOMPARE(paper.firstRowValue(), 75.0);
        QCOMPARE(paper.lastRow(), 180);
        for (int row : {180, 130, 80, 30})
            QCOMPARE(pixelColour(paper, 5, row), QColor(Qt::red));
        QCOMPARE(pixelColour(paper, 5, 155), QColor(Qt::white));

        paper.toggleShowGrid();
        // The pixel is read without another refresh(), so the toggle has to redraw the paper
        // itself.
        QCOMPARE(pixelColour(paper, 5, 130), QColor(Qt::white));
    }

    // Rows 5 pixels apart: only labels that clear the previous drawn one are kept.
    void overlappingLabelsAreSkipped()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setShowYLabels(true);
        paper.setShowXLabels(true);
        paper.setEqualScale(false);
        paper.setView(0, 0, 100, 100);
        paper.refresh(true);
        // The labels take margins away from the plot, so the scale is read after a refresh with
        // the labels switched on. Dividing 5 pixels by that scale gives the step that puts rows
        // exactly 5 pixels apart.
        const double stepY = 5 / paper.scaleY();
        paper.setGridSteps(50, stepY);
        paper.refresh(true);
        QCOMPARE(paper.gridPixelY(), 5);

        const int halfHeight = QFontMetrics(paper.paperStyle().labelFont).height() / 2;
        QVector<int> expectedRows;
        for (int row = paper.firstRow(); row <= paper.lastRow(); row += 5) {
            // The walk goes from the top row down and measures from the last label kept, not from
            // the previous row. With a font 15 pixels high, halfHeight is 7, the distance must
            // exceed 14, and every third row keeps its label.
            if (expectedRows.isEmpty() || row - expectedRows.last() > 2 * halfHeight)
                expectedRows.append(row);
        }
        const QVector<GraphPaperLabel> labels = paper.yGridLabels();
        QCOMPARE(labels.size(), expectedRows.size());
        QVERIFY(labels.size() > 1);
        for (int i = 0; i < labels.size(); ++i) {
            QCOMPARE(labels[i].box.center().y(), expectedRows[i]);
            QCOMPARE(labels[i].box.right(), paper.plotRect().left() - 3);
            if (i > 0)
                QVERIFY(!labels[i].box.intersects(labels[i - 1].box));
        }
        QString firstText;
        formatNumber(firstText, paper.firstRowValue(), 1, false);
        QCOMPARE(labels.first().text, firstText);

        // x labels: one per column, 100 pixels apart, with their values.
        const QVector<GraphPaperLabel> xLabels = paper.xGridLabels();
        QCOMPARE(xLabels.size(), 2);
        QCOMPARE(xLabels[0].text, QString("0.0"));
        QCOMPARE(xLabels[1].text, QString("50.0"));
        QCOMPARE(xLabels[1].box.top(), paper.plotRect().bottom() + 1);

        paper.toggleShowGridLabels();
        QVERIFY(paper.yGridLabels().isEmpty());
        QVERIFY(paper.xGridLabels().isEmpty());
    }

    void pointsAndLinesAreDrawn()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setStyle(probeStyle());
        paper.setShowGrid(false);
        paper.addLineAt(10, 10, 90, 10);
        paper.addPointAt(50, 50);
        paper.refresh(true);
        // Line along y = 10 (pixel row 180), point box around (100, 100).
        QCOMPARE(pixelColour(paper, 100, 180), QColor(Qt::blue));
        // The point box reaches 4 pixels to each side of its centre, so columns 96 and 104 are its
        // edges. The white centre shows that the box of an unselected point is not filled.
        QCOMPARE(pixelColour(paper, 96, 98), QColor(Qt::green));
        QCOMPARE(pixelColour(paper, 104, 102), QColor(Qt::green));
        QCOMPARE(pixelColour(paper, 100, 100), QColor(Qt::white));

        // addLineAt() has already added its two end points, so the single point is number 2,
        // counting from 0. Selecting it also paints column 95, one pixel further out.
        paper.selectPoint(2);
        QCOMPARE(pixelColour(paper, 96, 98), QColor(Qt::magenta));
        QCOMPARE(pixelColour(paper, 95, 98), QColor(Qt::magenta));
        QCOMPARE(pixelColour(paper, 100, 100), QColor(Qt::magenta)); // diagonals
        QCOMPARE(pixelColour(paper, 16, 178), QColor(Qt::green)); // unselected end point

        paper.setMode(GraphPaper::HiddenPointsMode);
        paper.refresh(true);
        QCOMPARE(pixelColour(paper, 96, 98), QColor(Qt::white));
        QCOMPARE(pixelColour(paper, 100, 180), QColor(Qt::blue));
        paper.setMode(GraphPaper::SelectMode);
        paper.toggleShowEndPoints();
        QCOMPARE(pixelColour(paper, 96, 98), QColor(Qt::white));
    }

    // Snapping with no snap step set leaves that axis as it is instead of dividing by zero.
    void snapToGrid()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setSnapToGrid(true);
        GPoint point;
        point.setScreenPos(29, 151);
        paper.pixelToPaper(point, true);
        QCOMPARE(point.x, 14.5);
        // 151 is 49 pixels above the bottom edge, which is 24.5 units.
        QCOMPARE(point.y, 24.5);
        paper.setSnapSteps(10, 2);
        paper.pixelToPaper(point, true);
        QCOMPARE(point.x, 20.0); // 1.45 steps round to 2 with the paper's bias
        QCOMPARE(point.y, 24.0); // 12.25 steps round to 12
        // The point keeps its screen position, so each call starts from the pixel again. Passing
        // false returns the unsnapped value even though snapping is switched on; it takes both the
        // setting and the argument to snap.
        paper.pixelToPaper(point, false);
        QCOMPARE(point.x, 14.5);
        paper.toggleSnapToGrid();
        paper.pixelToPaper(point, true);
        QCOMPARE(point.x, 14.5);
    }

    // Panning starts at the first move and then moves the origin by half the distance dragged.
    void panFollowsAtHalfSpeed()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        SignalLog log(&paper);
        press(paper, QPoint(100, 100));
        // This move only starts the pan, and distances count from here and not from the press. The
        // next move is therefore 20 pixels right and 30 up, and the origin goes the opposite way.
        move(paper, QPoint(120, 90));
        QVERIFY(paper.isPanning());
        move(paper, QPoint(140, 60));
        // 20 pixels right and 30 up are 10 and 15 paper units.
        QVERIFY_ABSOLUTE(paper.originX(), -0.5 * 10, 1e-12);
        QVERIFY_ABSOLUTE(paper.originY(), -0.5 * 15, 1e-12);
        release(paper, QPoint(140, 60));
        QVERIFY(!paper.isPanning());
        // Waiting lets any delayed signal arrive, so the log has to hold exactly one entry for the
        // whole drag.
        QVERIFY(orvextest::runEventsPast(300));
        QCOMPARE(log.take(), QStringList({"code 1"}));
    }

    void samplePlot()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.drawSamplePlot();
        QCOMPARE(paper.title(), QString("Sample Title"));
        QCOMPARE(paper.xAxisLabel(), QString("X-Axis"));
        QVERIFY(!paper.closed());
        QVERIFY(paper.deleteDirectly());
        const double spanX = 5 * niceGridStep(10, 5);
        const double h = 5 * niceGridStep(100, 5) / 2;
        // The small addition keeps a quotient that falls just below a whole number, through the
        // inexact 0.2, from losing a step.
        const int steps = static_cast<int>(std::floor(spanX / 0.2 + 1e-9));
        QCOMPARE(paper.lines().size(), steps);
        // One point more than lines means that neighbouring lines share an end point.
        QCOMPARE(paper.points().size(), paper.lines().size() + 1);
        for (const GPoint *point : paper.points())
            QVERIFY_ABSOLUTE(point->y, std::sin(point->x) * h + h, 1e-9);
        QVERIFY(paper.points().last()->x > spanX - 0.2);
        QVERIFY(paper.points().last()->x <= spanX);
    }

    void sampleCross()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        paper.setDataBounds(0, 0, 100, 60);
        paper.drawSampleCross();
        // Two bars and a closed ring of twelve sides whose last point meets its first.
        QCOMPARE(paper.lines().size(), 14);
        QCOMPARE(paper.points().size(), 16);
        // The first four points are the ends of the two bars. The twelve that follow form the
        // ring, each 20 units from the paper origin.
        for (int i = 4; i < 16; ++i) {
            const GPoint *point = paper.points()[i];
            QVERIFY_ABSOLUTE(std::hypot(point->x, point->y), 20.0, 1e-9);
        }
    }
};

ORVEX_TEST(TestGraphPaperView)
#include "tst_GraphPaperView.moc"
