/*
 * Exercises editing on a GraphPaper widget: simulated mouse and key events, or direct calls, go
 * in, and point positions, selection, undo depth and the order of emitted signals are checked.
 * Many tests show the paper through the fixture, draw the same square, start a SignalLog, act, and
 * compare what log.take() returns; taking also empties the log, so each comparison covers the
 * events since the last one. A log has to be created after the setup whose events should not
 * count. Slots ending in _data supply the rows for the test of the same name.
 */
#include "common/EventWaits.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/widgets/GraphPaper.h"
#include "tests/foundation/GraphPaperFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace paperfixture;

namespace {

// A closed square outline (10, 10), (60, 10), (60, 60), (10, 60), drawn.
void addSquare(GraphPaper &paper)
{
    // The corners run around the outline, so their indices are 0 to 3 in this order. Tests rely on
    // that, for example index 2 for the corner (60, 60).
    for (const QPointF &corner : {QPointF(10, 10), QPointF(60, 10), QPointF(60, 60), QPointF(10, 60)})
        paper.addPointAt(corner.x(), corner.y());
    // Joins neighbours and closes the outline, which makes four lines: 0-1, 1-2, 2-3 and 3-0. The
    // line tests count on lines()[0] being the edge from (10, 10) to (60, 10).
    paper.rebuildLines();
    paper.refresh(true);
}

// Copies the coordinates out by value, so a result stays usable after an undo has replaced the
// point objects it was read from.
QVector<QPointF> positions(const GraphPaper &paper)
{
    QVector<QPointF> result;
    for (const GPoint *point : paper.points())
        result.append(QPointF(point->x, point->y));
    return result;
}

// What addSquare leaves behind, in the same order, so an edit that was refused or undone can be
// checked with one comparison.
const QVector<QPointF> kSquare{{10, 10}, {60, 10}, {60, 60}, {10, 60}};

} // namespace

// Qt Test runs each private slot as a test of its own, once per row where a matching _data slot
// exists. The tests share no paper: each one builds its own, so their order does not matter.
class TestGraphPaperEditing : public QObject
{
    Q_OBJECT
private slots:
    void addLineAtSharesPoints()
    {
        // Two lines have four ends, but the end at (1, 1) is found again for the second line. That
        // leaves three points, and both lines hold the same pointer, so moving the shared point
        // would move both lines.
        GraphPaper paper;
        paper.addLineAt(0, 0, 1, 1);
        GLine *second = paper.addLineAt(1, 1, 2, 0);
        QCOMPARE(paper.points().size(), 3);
        QCOMPARE(paper.lines().size(), 2);
        QCOMPARE(paper.lines()[0]->p2, second->p1);
        // The extents follow the points: x runs from 0 to 2 and y from 0 to 1.
        QCOMPARE(paper.dataX(), 0.0);
        QCOMPARE(paper.dataWidth(), 2.0);
        QCOMPARE(paper.dataHeight(), 1.0);

        // Without reuse every end is new; addPoint answers the first point at the place.
        paper.clearAll();
        paper.setReusePoints(false);
        paper.addLineAt(0, 0, 1, 1);
        paper.addLineAt(1, 1, 2, 0);
        QCOMPARE(paper.points().size(), 4);
        // The list is now (0, 0), (1, 1), (1, 1), (2, 0). The call still appends, which brings the
        // count to 5, but the pointer it returns is the first match at index 1 and not the new
        // entry.
        const GPoint *found = paper.addPoint(GPoint(1, 1));
        QCOMPARE(found, paper.points()[1]);
        QCOMPARE(paper.points().size(), 5);
        // Unlike addPoint, this returns the entry it has just appended, here at index 5 after five
        // earlier points.
        const GPoint *appended = paper.addPointAt(1, 1);
        QCOMPARE(appended, paper.points()[5]);
    }

    void pointsThatAreNotNumbersAreRefused()
    {
        GraphPaper paper;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(paper.addPointAt(nan, 1), nullptr);
        // One end that is not finite is enough to refuse the whole line.
        QCOMPARE(paper.addLineAt(0, 0, 1, std::numeric_limits<double>::infinity()), nullptr);
        QCOMPARE(paper.lines().size(), 0);
        // A refused coordinate must not reach the extents either, since a NaN there would spread
        // into whatever is computed from them.
        QVERIFY(std::isfinite(paper.dataWidth()));
    }

    void rebuildLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("closed");
        // The expected lines as one flat list of point indices, p1 then p2 for each line: {0, 1,
        // 1, 2} means 0-1 and 1-2.
        QTest::addColumn<QVector<int>>("ends");
        QTest::newRow("three, closed") << 3 << true << QVector<int>{0, 1, 1, 2, 2, 0};
        QTest::newRow("three, open") << 3 << false << QVector<int>{0, 1, 1, 2};
        QTest::newRow("none") << 0 << true << QVector<int>{};
        // Closing joins the last point to the first. With a single point both are index 0, so the
        // result is one line from the point to itself.
        QTest::newRow("one, closed") << 1 << true << QVector<int>{0, 0};
    }
    void rebuildLines()
    {
        QFETCH(int, count);
        QFETCH(bool, closed);
        QFETCH(QVector<int>, ends);
        GraphPaper paper;
        paper.setClosed(closed);
        // The places are all different, (0, 0), (1, 1), (2, 4), so point reuse cannot merge them
        // and the indices stay as the rows expect.
        for (int i = 0; i < count; ++i)
            paper.addPointAt(i, i * i);
        paper.rebuildLines();
        paper.rebuildLines(); // replaces the lines of the first
        // Pointers differ from run to run, so each line end is turned into its index in the point
        // list before comparing.
        QVector<int> got;
        for (const GLine *line : paper.lines())
            got << paper.points().indexOf(line->p1) << paper.points().indexOf(line->p2);
        QCOMPARE(got, ends);
    }

    void insertPoint()
    {
        GraphPaper paper;
        paper.addPointAt(0, 0);
        paper.addPointAt(2, 0);
        // The third argument chooses between inserting before (true) and after (false) the index
        // in the fourth. Before index 1 gives the new index 1; the next call, after index 2 of the
        // three points, gives 3.
        QCOMPARE(paper.insertPoint(1, 5, true, 1), 1);
        QCOMPARE(paper.insertPoint(3, 5, false, 2), 3);
        QCOMPARE(positions(paper), QVector<QPointF>({{0, 0}, {1, 5}, {2, 0}, {3, 5}}));
        // With four points the valid indices are 0 to 3, so both 4 and -1 are refused, and a
        // refusal answers -1 and leaves the list as it was.
        QCOMPARE(paper.insertPoint(9, 9, false, 4), -1);
        QCOMPARE(paper.insertPoint(9, 9, true, -1), -1);
        QCOMPARE(paper.points().size(), 4);
    }

    void pendingSelectTakesTheMatchingPoint_data()
    {
        QTest::addColumn<bool>("reuse");
        QTest::newRow("new point") << false;
        QTest::newRow("reused point") << true;
    }
    void pendingSelectTakesTheMatchingPoint()
    {
        QFETCH(bool, reuse);
        GraphPaper paper;
        paper.setReusePoints(reuse);
        paper.addPointAt(0, 0);
        paper.addPointAt(10, 10);
        paper.addPointAt(20, 20);
        // The request waits for a later add: the point already at (10, 10) is not selected by it.
        // The 0.002 difference in x shows that the match has a tolerance.
        paper.selectWhenAdded(10.002, 10);
        // An added point that does not match leaves the request pending.
        paper.addPointAt(5, 5);
        QCOMPARE(paper.selectedPoint(), nullptr);
        GPoint *added = paper.addPointAt(10, 10);
        QCOMPARE(paper.selectedPoint(), added);
        QCOMPARE(paper.selectedIndex(), paper.points().indexOf(added));
        // With reuse the add finds the old point at index 1. Without it a fifth point is appended
        // after (0, 0), (10, 10), (20, 20) and (5, 5), so the index is 4.
        QCOMPARE(paper.selectedIndex(), reuse ? 1 : 4);
        QVERIFY(!paper.pendingSelect());
    }

    void clickHeldStillIsReportedLater()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        SignalLog log(&paper);
        press(paper, QPoint(100, 60));
        release(paper, QPoint(100, 60));
        // The code for the press comes at once, while the click itself waits for a timer. The view
        // has 2 pixels per unit with y running upwards from pixel 200, so pixel (100, 60) is (100
        // / 2, (200 - 60) / 2) = (50, 70).
        QCOMPARE(log.take(), QStringList({"code 1"}));
        QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList({"leftClick 0 50 70"}), orvextest::kEventWaitMs);
    }

    // A pan that outlasts the deferred click does not swallow the next click.
    void clickAfterLongPan()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        SignalLog log(&paper);
        press(paper, QPoint(100, 100));
        // Waiting for the second event, the deferred click, before the first move makes sure that
        // the button has been held longer than the delay.
        QTRY_COMPARE_WITH_TIMEOUT(log.events.size(), 2, orvextest::kEventWaitMs);
        move(paper, QPoint(110, 100));
        move(paper, QPoint(120, 100));
        release(paper, QPoint(120, 100));
        log.take();
        // Before the pan this pixel was (20, 80) on the paper. With the view shifted by 2.5 units
        // it reads as x = 17.5.
        press(paper, QPoint(40, 40));
        release(paper, QPoint(40, 40));
        // The pan moved the view 10 pixels at half speed: 2.5 paper units.
        QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList({"code 1", "leftClick 0 17.5 80"}), orvextest::kEventWaitMs);
    }

    void pressCodes_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("events");
        const int control = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        // With a modifier the left click is reported at once and ahead of its code, so these rows
        // need no waiting. The first number in the leftClick text is the modifier value.
        QTest::newRow("control left") << int(Qt::LeftButton) << control
                                      << QStringList{QStringLiteral("leftClick %1 30 40").arg(control), "code 5"};
        QTest::newRow("shift left") << int(Qt::LeftButton) << shift
                                    << QStringList{QStringLiteral("leftClick %1 30 40").arg(shift), "code 3"};
        QTest::newRow("right") << int(Qt::RightButton) << 0 << QStringList{"code 2"};
        QTest::newRow("shift right") << int(Qt::RightButton) << shift << QStringList{"code 4"};
        QTest::newRow("control right") << int(Qt::RightButton) << control << QStringList{"code 6"};
        // Control takes precedence over shift on the right button, so the pair gives the same code
        // as control alone.
        QTest::newRow("control shift right") << int(Qt::RightButton) << (control | shift) << QStringList{"code 6"};
    }
    void pressCodes()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(QStringList, events);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        SignalLog log(&paper);
        press(paper, pixelOf(30, 40), Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        release(paper, pixelOf(30, 40), Qt::MouseButton(button));
        QCOMPARE(log.take(), events);
    }

    void doubleClick()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        SignalLog log(&paper);
        press(paper, QPoint(50, 50));
        release(paper, QPoint(50, 50));
        QTest::mouseDClick(&paper, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        release(paper, QPoint(50, 50));
        // Only the immediate events are here. The deferred click of the first press is still to
        // come, and the double click neither cancels nor repeats it.
        QCOMPARE(log.take(), QStringList({"code 1", "code 13"}));
        QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList({"leftClick 0 25 75"}), orvextest::kEventWaitMs);
    }

    // On a point, a double click is the click that selected it: no new point is asked for.
    void aDoubleClickOnAPointIsAClick()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        SignalLog log(&paper);
        press(paper, pixelOf(60, 60));
        release(paper, pixelOf(60, 60));
        QTest::mouseDClick(&paper, Qt::LeftButton, Qt::NoModifier, pixelOf(60, 60));
        release(paper, pixelOf(60, 60));
        // Although the point is pressed again, the selection is reported once, and code 13, which
        // a double click on empty paper gives, does not appear.
        QCOMPARE(log.take(), QStringList({"code 9", "pointSelected 2"}));
        QCOMPARE(positions(paper), kSquare);
    }

    // The point keeps its offset from the cursor: pressed 2 pixels left and 1 below its centre.
    void dragAndDrop()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.setPointsMovable(true);
        SignalLog log(&paper);
        // The press lands at pixel (122, 79), while the point is drawn at (120, 80). This offset
        // of (2, -1) has to be kept until the drop.
        press(paper, pixelOf(60, 60) + QPoint(2, -1));
        QCOMPARE(log.take(), QStringList({"code 9", "pointSelected 2"}));
        QVERIFY(paper.isDragging());
        QCOMPARE(paper.selectedIndex(), 2);
        move(paper, QPoint(142, 59));
        move(paper, QPoint(152, 49));
        QVERIFY(paper.isDragging());
        release(paper, QPoint(152, 49));
        QCOMPARE(log.take(), QStringList({"pointMoved 2", "code 7"}));
        QVERIFY(!paper.isDragging());
        // The release at (152, 49) less the offset (2, -1) is (150, 50), which is (75, 75) on the
        // paper. Without the offset the point would land at (76, 75.5).
        QCOMPARE(positions(paper)[2], QPointF(75, 75));
        // A whole drag is one undo step, however many moves it took.
        QCOMPARE(paper.undoCount(), 1);

        paper.undoLastChange();
        QCOMPARE(log.take(), QStringList({"undo", "code 12"}));
        QCOMPARE(positions(paper), kSquare);
    }

    void dropHoldsLockedAxis()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.setPointsMovable(true);
        // The lock works per axis: of the drop at (80, 90) only x is taken, and y stays 60.
        paper.points()[2]->setLockY(true);
        press(paper, pixelOf(60, 60));
        move(paper, pixelOf(80, 90));
        release(paper, pixelOf(80, 90));
        QCOMPARE(positions(paper)[2], QPointF(80, 60));
    }

    // A point off the pixel grid dragged straight along one axis keeps its other coordinate to the
    // last digit; the paper names the axes the pointer moved along, none after a press that moved
    // nothing, before the drag or after it.
    void dropMovesOnlyAlongThePointersAxes_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("axes");
        QTest::addColumn<int>("clickAfter"); // the modifier of a click on the point after the drop
        QTest::newRow("down") << QPoint(0, 20) << int(Qt::Vertical) << int(Qt::ShiftModifier);
        QTest::newRow("across") << QPoint(20, 0) << int(Qt::Horizontal) << int(Qt::ControlModifier);
        QTest::newRow("both") << QPoint(20, 20) << int(Qt::Horizontal | Qt::Vertical) << int(Qt::ShiftModifier);
        QTest::newRow("both, then a control click") << QPoint(20, 20) << int(Qt::Horizontal | Qt::Vertical)
                                                    << int(Qt::ControlModifier);
    }
    void dropMovesOnlyAlongThePointersAxes()
    {
        QFETCH(QPoint, offset);
        QFETCH(int, axes);
        QFETCH(int, clickAfter);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        // 2 pixels per unit: (30.3, 40.3) lies 0.6 pixels off the grid both ways.
        const QPointF point(30.3, 40.3);
        paper.addPointAt(point.x(), point.y());
        paper.refresh(true);
        paper.setPointsMovable(true);
        // Taken from the drawn point rather than computed, because (30.3, 40.3) falls between
        // pixels and the press should start on the pixel the paper itself uses.
        const QPoint from(paper.points()[0]->screenX, paper.points()[0]->screenY);
        // A shift press selects without starting a drag, so it must leave no axes behind.
        press(paper, from, Qt::LeftButton, Qt::ShiftModifier);
        release(paper, from);
        QCOMPARE(int(paper.draggedAxes()), 0);
        press(paper, from);
        move(paper, from + offset);
        release(paper, from + offset);
        QCOMPARE(int(paper.draggedAxes()), axes);
        const QPointF moved = positions(paper)[0];
        // Down the screen is down the paper; a pixel is half a unit.
        const QPointF expected = point + QPointF(offset.x() / 2.0, -offset.y() / 2.0);
        // Along a dragged axis the result may be off by the rounding to whole pixels, and one
        // pixel is 0.5 units. An axis the pointer did not move along is compared with the starting
        // value, so a snap to the pixel grid would show up here.
        if (axes & Qt::Horizontal)
            QVERIFY2(qAbs(moved.x() - expected.x()) <= 0.5, qPrintable(QString::number(moved.x())));
        else
            QCOMPARE(moved.x(), point.x());
        if (axes & Qt::Vertical)
            QVERIFY2(qAbs(moved.y() - expected.y()) <= 0.5, qPrintable(QString::number(moved.y())));
        else
            QCOMPARE(moved.y(), point.y());

        // The point has moved, so its pixel is read again for the click.
        const QPoint at(paper.points()[0]->screenX, paper.points()[0]->screenY);
        press(paper, at, Qt::LeftButton, Qt::KeyboardModifiers(clickAfter));
        release(paper, at);
        // A click after the drop clears the axes of the finished drag, and it must not shift the
        // point to the pixel it was clicked on.
        QCOMPARE(int(paper.draggedAxes()), 0);
        QCOMPARE(positions(paper)[0], moved);
    }

    void dropThatMovesNothing_data()
    {
        QTest::addColumn<bool>("movable");
        QTest::addColumn<QPoint>("releasePixel");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<double>("zoom");
        // Dragged outside, the view zooms out a step to make room.
        QTest::newRow("outside the plot") << true << QPoint(250, 100) << QStringList{} << 1 / 0.9;
        // With points not movable the paper still reports the drop, so an owner can act on it, but
        // it changes no position and records no undo step.
        QTest::newRow("points not movable") << false << QPoint(150, 50) << QStringList{"pointMoved 2", "code 7"}
                                            << 1.0;
        // A click: released where it was pressed, off the point's centre too.
        for (const bool movable : {true, false}) {
            // addRow formats the row name, which keeps the names distinct for the two passes of
            // the loop.
            QTest::addRow("released where pressed, %s", movable ? "movable" : "not movable")
                << movable << pixelOf(60, 60) << QStringList{} << 1.0;
            QTest::addRow("released where pressed off the centre, %s", movable ? "movable" : "not movable")
                << movable << pixelOf(60, 60) + QPoint(2, -1) << QStringList{} << 1.0;
        }
    }
    void dropThatMovesNothing()
    {
        QFETCH(bool, movable);
        QFETCH(QPoint, releasePixel);
        QFETCH(QStringList, events);
        QFETCH(double, zoom);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.setPointsMovable(movable);
        // In the off-centre rows the press has to use the release pixel too, otherwise the pointer
        // would travel 2 pixels and the case would be a short drag instead of a click.
        const bool click = releasePixel == pixelOf(60, 60) + QPoint(2, -1);
        press(paper, click ? releasePixel : pixelOf(60, 60));
        // Started after the press, so the events of selecting the point are not part of the
        // expected lists.
        SignalLog log(&paper);
        move(paper, releasePixel);
        release(paper, releasePixel);
        QCOMPARE(log.take(), events);
        QCOMPARE(positions(paper), kSquare);
        QCOMPARE(paper.undoCount(), 0);
        QVERIFY(!paper.isDragging());
        QVERIFY_RELATIVE(paper.zoom(), zoom, 1e-15);
    }

    // While dragging, the back buffer shows lines from the neighbours to the cursor.
    void dragFeedback()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        GraphPaperStyle style;
        style.backgroundColor = Qt::white;
        style.lineColor = Qt::blue;
        style.selectedLineColor = Qt::red;
        paper.setStyle(style);
        // Without the grid the sampled pixels can only show the outline, the feedback lines or the
        // background.
        paper.setShowGrid(false);
        paper.setPointsMovable(true);
        addSquare(paper);
        press(paper, pixelOf(60, 60));
        move(paper, QPoint(160, 20));
        // Neighbours (60, 10) and (10, 60) sit at pixels (120, 180) and (20, 80).
        const QImage image = paper.backBuffer().toImage();
        // Each red sample is the midpoint of a feedback line: (120, 180) to (160, 20) gives (140,
        // 100), and (20, 80) to (160, 20) gives (90, 50).
        QCOMPARE(image.pixelColor(140, 100), QColor(Qt::red));
        QCOMPARE(image.pixelColor(90, 50), QColor(Qt::red));
        // Pixel (120, 150) is on the old edge from (60, 10) to (60, 60), which stays drawn in the
        // normal colour until the drop.
        QCOMPARE(image.pixelColor(120, 150), QColor(Qt::blue));
        // The drop redraws: the moved point's lines replace the feedback.
        release(paper, QPoint(160, 20));
        QCOMPARE(paper.backBuffer().toImage().pixelColor(140, 100), QColor(Qt::blue));
    }

    void cursorFollowsTheMouse()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        QSignalSpy moved(&paper, &GraphPaper::cursorMoved);
        QSignalSpy changes(&paper, &GraphPaper::graphPaperChanged);
        move(paper, QPoint(31, 47), Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        // Pixel (31, 47) is (31 / 2, (200 - 47) / 2) = (15.5, 76.5), so the position is reported
        // in paper units and is not rounded to whole ones.
        QCOMPARE(moved[0], QVariantList({15.5, 76.5}));
        QCOMPARE(changes[0], QVariantList({0}));
        QCOMPARE(paper.cursor().shape(), Qt::CrossCursor);
        move(paper, pixelOf(60, 60), Qt::NoButton);
        QCOMPARE(paper.cursor().shape(), Qt::PointingHandCursor);
        // When lines are being selected a point is no target, so the same pixel that gave the hand
        // now gives the cross.
        paper.setMode(GraphPaper::SelectLineMode);
        move(paper, pixelOf(60, 60), Qt::NoButton);
        QCOMPARE(paper.cursor().shape(), Qt::CrossCursor);
        // The plot is 200 pixels wide, so x = 230 is outside it.
        move(paper, QPoint(230, 30), Qt::NoButton);
        QCOMPARE(paper.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(moved.count(), 3);

        paper.setMode(GraphPaper::SelectMode);
        // During a drag the cursor tells whether a drop would be accepted: the move shape inside
        // the plot, the forbidden shape outside.
        press(paper, pixelOf(60, 60));
        move(paper, pixelOf(70, 70));
        QCOMPARE(paper.cursor().shape(), Qt::SizeAllCursor);
        move(paper, QPoint(230, 30));
        QCOMPARE(paper.cursor().shape(), Qt::ForbiddenCursor);
        release(paper, QPoint(230, 30));
    }

    void modifierPressSelectsWithoutDrag_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("shift") << int(Qt::ShiftModifier);
        QTest::newRow("control") << int(Qt::ControlModifier);
        QTest::newRow("alt") << int(Qt::AltModifier);
    }
    void modifierPressSelectsWithoutDrag()
    {
        QFETCH(int, modifiers);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        SignalLog log(&paper);
        press(paper, pixelOf(10, 60), Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
        // Here code 7 comes with the press itself. A plain press on a movable point holds it back
        // until the drop.
        QCOMPARE(log.take(), QStringList({"code 9", "pointSelected 3", "code 7"}));
        QVERIFY(!paper.isDragging());
        QCOMPARE(paper.selectedPoint(), paper.points()[3]);
    }

    // The selection memory holds the point's place, not the cursor's, so an owner that clears the
    // paper and adds its points again gets the same point selected.
    void selectionSurvivesOwnerRebuild()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        // The cursor is at (61.5, 8.5) on the paper, near enough to hit the corner (60, 10) but
        // not at its place, so a memory of the cursor position would differ from the point added
        // again.
        press(paper, pixelOf(60, 10) + QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
        release(paper, pixelOf(60, 10) + QPoint(3, 3));
        paper.refresh(true);
        paper.clearAll();
        // The pointer has to be dropped with the points it refers to; what survives the clearing
        // is only the remembered place.
        QCOMPARE(paper.selectedPoint(), nullptr);
        addSquare(paper);
        QCOMPARE(paper.selectedIndex(), 1);
        QCOMPARE(paper.selectedPoint(), paper.points()[1]);
    }

    void deleteKey_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("direct, Delete") << true << int(Qt::Key_Delete) << QStringList{"pointDeleted", "code 8"};
        QTest::newRow("direct, Backspace") << true << int(Qt::Key_Backspace)
                                           << QStringList{"pointDeleted", "code 8"};
        QTest::newRow("requested") << false << int(Qt::Key_Delete) << QStringList{"pointDeleteRequest 1", "code 8"};
    }
    void deleteKey()
    {
        QFETCH(bool, direct);
        QFETCH(int, key);
        QFETCH(QStringList, events);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.setDeleteDirectly(direct);
        paper.selectPoint(1);
        SignalLog log(&paper);
        QTest::keyPress(&paper, Qt::Key(key));
        // The key acts on release, so the press alone must leave the log empty.
        QVERIFY(log.events.isEmpty());
        QTest::keyRelease(&paper, Qt::Key(key));
        QCOMPARE(log.take(), events);
        if (direct) {
            QCOMPARE(positions(paper), QVector<QPointF>({{10, 10}, {60, 60}, {10, 60}}));
            QCOMPARE(paper.selectedPoint(), nullptr);
        } else {
            // The owner confirms the request.
            QCOMPARE(paper.points().size(), 4);
            // In request mode the paper only names the index. The point stays until the owner
            // removes it, and that removal records the undo step, so both modes end with the same
            // state and one step.
            QVERIFY(paper.removePoint(paper.points()[1]));
            QCOMPARE(positions(paper), QVector<QPointF>({{10, 10}, {60, 60}, {10, 60}}));
        }
        QCOMPARE(paper.lines().size(), 3);
        QCOMPARE(paper.undoCount(), 1);
        // The deleted point was the selected one, so there is nothing left to delete and the call
        // answers false.
        QVERIFY(!paper.deleteSelectedPoint());
    }

    void deleteModePress_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("remaining");
        QTest::newRow("direct") << true << false << QStringList{"pointDeleted", "code 8", "code 1"} << 3;
        QTest::newRow("requested") << false << false << QStringList{"pointDeleteRequest 3", "code 8", "code 1"}
                                   << 4;
        QTest::newRow("locked") << true << true << QStringList{"code 1"} << 4;
    }
    void deleteModePress()
    {
        QFETCH(bool, direct);
        QFETCH(bool, locked);
        QFETCH(QStringList, events);
        QFETCH(int, remaining);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.setMode(GraphPaper::DeleteMode);
        paper.setDeleteDirectly(direct);
        // A lock on one axis is enough to protect the point from deletion.
        paper.points()[3]->setLockX(locked);
        SignalLog log(&paper);
        press(paper, pixelOf(10, 60));
        release(paper, pixelOf(10, 60));
        // A point that was deleted directly must not remain as the hit point, as the pointer would
        // outlive it. When the point is kept, locked or only requested, it stays the hit point.
        QCOMPARE(paper.hitPoint(), direct && !locked ? nullptr : paper.points()[3]);
        press(paper, pixelOf(40, 40)); // empty paper: nothing in this mode
        release(paper, pixelOf(40, 40));
        QCOMPARE(log.take(), events);
        QCOMPARE(paper.points().size(), remaining);
    }

    void removePointRefusals()
    {
        GraphPaper paper;
        addSquare(paper);
        paper.points()[2]->setLockY(true);
        QVERIFY(!paper.removePoint(paper.points()[2]));
        // It has the same coordinates as the first corner but does not belong to the paper, so a
        // point is recognised by its address and not by its place.
        GPoint stranger(10, 10);
        QVERIFY(!paper.removePoint(&stranger));
        QVERIFY(!paper.removePoint(nullptr));
        // Refused removals must not leave empty steps that a later undo would use up.
        QCOMPARE(paper.undoCount(), 0);
        QCOMPARE(paper.points().size(), 4);
    }

    void undoRestoresAsNewPoints()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        // Kept for its address only. The undo replaces the points, so it is compared below and
        // never read through.
        const GPoint *before = paper.points()[0];
        paper.selectPoint(0);
        QVERIFY(paper.removePoint(paper.points()[3]));
        SignalLog log(&paper);
        paper.performUndo();
        QCOMPARE(log.take(), QStringList({"undo", "code 12"}));
        QCOMPARE(positions(paper), kSquare);
        QVERIFY(paper.points()[0] != before);
        QCOMPARE(paper.lines().size(), 4);
        QCOMPARE(paper.selectedPoint(), nullptr);
        QCOMPARE(paper.undoCount(), 0);
        // With no steps left an undo does nothing and emits nothing.
        paper.performUndo();
        QVERIFY(log.events.isEmpty());
    }

    // Rendering re-applies nothing: no selection change and no signal, even after the hit point
    // went away with an undo.
    void repeatedUndoWithRepaints()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.setPointsMovable(true);
        paper.setDeleteDirectly(true);
        // Holds the start and then the state after each drag, four entries in total. The deletion
        // further down is deliberately not added.
        QVector<QVector<QPointF>> history{positions(paper)};
        QPoint at = pixelOf(10, 10);
        // Point 0 is dragged from where the last drag left it: (10, 10) to (20, 30), then (25,
        // 30), then (30, 30).
        for (int step = 0; step < 3; ++step) {
            press(paper, at);
            at = pixelOf(20 + 5 * step, 30);
            move(paper, at);
            release(paper, at);
            paper.refresh(true);
            history.append(positions(paper));
        }
        QCOMPARE(history.last()[0], QPointF(30, 30));
        paper.selectPoint(1);
        QVERIFY(paper.deleteSelectedPoint());
        paper.refresh(true);
        move(paper, at, Qt::NoButton); // hover the moved point
        QVERIFY(paper.hitPoint());

        SignalLog log(&paper);
        // Three drags and one deletion make four undo steps for the four entries. The first undo
        // takes back the deletion and returns to the state after the third drag, and the last one
        // returns to the plain square.
        for (int i = history.size() - 1; i >= 0; --i) {
            paper.undoLastChange();
            // Each undo replaces the points, so the hit point has to be forgotten before the next
            // paint or move.
            QCOMPARE(paper.hitPoint(), nullptr);
            QCOMPARE(positions(paper), history[i]);
            paper.refresh(true);
            paper.repaint();
            move(paper, pixelOf(10, 10), Qt::NoButton);
            paper.refresh(true);
        }
        // Only selections matter here; the undo calls and the hovering send other events.
        QCOMPARE(log.take().filter("code 9"), QStringList());
        QCOMPARE(paper.undoCount(), 0);
    }

    void renderLeavesSelectionAlone()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        move(paper, pixelOf(60, 60), Qt::NoButton);
        // Hovering sets the hit point but selects nothing, and painting must not turn the one into
        // the other.
        QCOMPARE(paper.hitIndex(), 2);
        QSignalSpy changes(&paper, &GraphPaper::graphPaperChanged);
        paper.refresh(true);
        paper.repaint();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(paper.selectedPoint(), nullptr);
    }

    void undoDuringDrag()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.setPointsMovable(true);
        // Provides the step that the undo in the middle of the drag will take back. The corner
        // (60, 60) keeps its place.
        QVERIFY(paper.removePoint(paper.points()[0]));
        press(paper, pixelOf(60, 60));
        move(paper, pixelOf(70, 70));
        QVERIFY(paper.isDragging());
        // The dragged point is replaced by the undo, so the drag has to end with it. The move and
        // release that follow then belong to no drag and must neither report nor move anything.
        paper.undoLastChange();
        QVERIFY(!paper.isDragging());
        SignalLog log(&paper);
        move(paper, pixelOf(80, 80));
        release(paper, pixelOf(80, 80));
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(positions(paper), kSquare);
    }

    // Fillet of the square's corner (60, 60) with radius 10: tangent points 10 from the corner
    // (r / tan 45 degrees), arc about (50, 50).
    void chamfer()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.selectPoint(2);
        SignalLog log(&paper);
        QVERIFY(paper.chamferSelectedPoint(10, 4));
        QCOMPARE(log.take(), QStringList({"code 10", "code 7", "chamferDone"}));
        const QVector<QPointF> points = positions(paper);
        // The corner goes and four segments bring five arc points, 4 - 1 + 5 = 8. The arc takes
        // indices 2 to 6, and the old last point becomes index 7.
        QCOMPARE(points.size(), 4 - 1 + 5);
        QCOMPARE(points.mid(0, 2), kSquare.mid(0, 2));
        QCOMPARE(points.last(), kSquare.last());
        QVERIFY_ABSOLUTE(points[2].x(), 60.0, 1e-9);
        QVERIFY_ABSOLUTE(points[2].y(), 50.0, 1e-9);
        QVERIFY_ABSOLUTE(points[6].x(), 50.0, 1e-9);
        QVERIFY_ABSOLUTE(points[6].y(), 60.0, 1e-9);
        // The three inner points divide the quarter circle evenly: 1, 2 and 3 times 22.5 degrees,
        // counted from the tangent point (60, 50).
        for (int i = 3; i <= 5; ++i) {
            QVERIFY_ABSOLUTE(std::hypot(points[i].x() - 50, points[i].y() - 50), 10.0, 1e-9);
            const double angle = std::atan2(points[i].y() - 50, points[i].x() - 50);
            QVERIFY_ABSOLUTE(angle, (i - 2) * M_PI / 8, 1e-9);
        }
        QCOMPARE(paper.selectedPoint(), nullptr);
        QCOMPARE(paper.lines().size(), points.size());
        // The tangent points still touch x = 60 and y = 60, so the width stays 60 - 10 = 50.
        QCOMPARE(paper.dataWidth(), 50.0);

        paper.performUndo();
        QCOMPARE(positions(paper), kSquare);
    }

    // The arc starts next to the corner's predecessor, here the last point of the closed outline.
    void chamferFirstPointKeepsOutlineOrder()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.selectPoint(0);
        QVERIFY(paper.chamferSelectedPoint(5, 3));
        // Three segments make four arc points, which with the three remaining corners gives 7. The
        // arc stands at the front of the list, from (10, 15) on the edge coming from (10, 60) to
        // (15, 10) on the edge towards (60, 10).
        const QVector<QPointF> points = positions(paper);
        QCOMPARE(points.size(), 7);
        QVERIFY_ABSOLUTE(points[0].x(), 10.0, 1e-9);
        QVERIFY_ABSOLUTE(points[0].y(), 15.0, 1e-9);
        QVERIFY_ABSOLUTE(points[3].x(), 15.0, 1e-9);
        QVERIFY_ABSOLUTE(points[3].y(), 10.0, 1e-9);
        QCOMPARE(points.mid(4), kSquare.mid(1));
    }

    void chamferRefused_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("segments");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("one segment") << 2 << 1 << false << true;
        QTest::newRow("no selection") << -1 << 4 << false << true;
        QTest::newRow("locked corner") << 2 << 4 << true << true;
        // In an open outline the first point has one neighbour, so there is no corner to round.
        QTest::newRow("open end") << 0 << 4 << false << false;
    }
    void chamferRefused()
    {
        QFETCH(int, selected);
        QFETCH(int, segments);
        QFETCH(bool, locked);
        QFETCH(bool, closed);
        GraphPaper paper;
        paper.setClosed(closed);
        addSquare(paper);
        paper.selectPoint(selected);
        if (locked)
            paper.points()[2]->setLockX(true);
        SignalLog log(&paper);
        QVERIFY(!paper.chamferSelectedPoint(5, segments));
        // A refusal has to come before any change: no point moved, no undo step, no signal.
        QCOMPARE(positions(paper), kSquare);
        QCOMPARE(paper.undoCount(), 0);
        QVERIFY(log.events.isEmpty());
    }

    void selectLineMode()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        paper.setMode(GraphPaper::SelectLineMode);
        SignalLog log(&paper);
        // The press is 2 units, or 4 pixels, above the bottom edge, so a line is hit within a
        // tolerance.
        press(paper, pixelOf(30, 12));
        QCOMPARE(log.take(), QStringList({"code 11"}));
        QCOMPARE(paper.selectedLine(), paper.lines()[0]);
        press(paper, pixelOf(75, 75));
        QCOMPARE(log.take(), QStringList({"code 1"}));
        // A press on a point does nothing in this mode.
        press(paper, pixelOf(10, 10));
        QCOMPARE(log.take(), QStringList());
    }

    // Expected ends from the fixed end, the new length and the new direction.
    void editSelectedLine_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        // The selected line runs from (10, 10) to (60, 10).
        QTest::newRow("length moves the start") << int(GLineChange::SetLength) << 20.0 << 0.0 << QPointF(40, 10)
                                                << QPointF(60, 10);
        QTest::newRow("length moves the end") << int(GLineChange::SetLength | GLineChange::MoveEnd) << 20.0 << 0.0
                                              << QPointF(10, 10) << QPointF(30, 10);
        // The length is kept at 50, so turning the line to 90 degrees about (10, 10) puts the end
        // at (10, 60).
        QTest::newRow("angle moves the end") << int(GLineChange::SetAngle | GLineChange::MoveEnd) << 0.0 << 90.0
                                             << QPointF(10, 10) << QPointF(10, 60);
        // The angle is measured from the fixed end towards the moved one: 135 degrees at length 10
        // from (60, 10) goes about 7.07 left and 7.07 up, to (52.93, 17.07).
        QTest::newRow("length and angle") << int(GLineChange::SetLength | GLineChange::SetAngle) << 10.0 << 135.0
                                          << QPointF(60 - 10 / std::sqrt(2.0), 10 + 10 / std::sqrt(2.0))
                                          << QPointF(60, 10);
        QTest::newRow("new start") << int(GLineChange::SetStart) << 0.0 << 0.0 << QPointF(1, 2) << QPointF(60, 10);
    }
    void editSelectedLine()
    {
        QFETCH(int, flags);
        QFETCH(double, length);
        QFETCH(double, angle);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        GLineChange change;
        // No line is selected yet, so the edit is refused.
        QVERIFY(!paper.editSelectedLine(change));
        paper.setMode(GraphPaper::SelectLineMode);
        press(paper, pixelOf(30, 12));
        // Held across the edit and read afterwards, which works only because the edit changes the
        // line's points in place and does not rebuild the lines.
        GLine *line = paper.selectedLine();
        QVERIFY(line);
        change.flags = flags;
        change.length = length;
        change.angle = angle;
        // Set for every row, though only the flag SetStart makes the edit use it. The other rows
        // thereby check that it is ignored.
        change.x1 = 1;
        change.y1 = 2;
        SignalLog log(&paper);
        QVERIFY(paper.editSelectedLine(change));
        QCOMPARE(log.take(), QStringList({"code 7"}));
        // Degrees become radians through the truncated factor 0.017453293: a few millionths off.
        QVERIFY_ABSOLUTE(line->p1->x, start.x(), 1e-5);
        QVERIFY_ABSOLUTE(line->p1->y, start.y(), 1e-5);
        QVERIFY_ABSOLUTE(line->p2->x, end.x(), 1e-5);
        QVERIFY_ABSOLUTE(line->p2->y, end.y(), 1e-5);
        // A small error in the angle turns the line but does not stretch it, so the length can be
        // held to a tighter tolerance than the ends.
        if (flags & GLineChange::SetLength)
            QVERIFY_ABSOLUTE(line->length(), length, 1e-6);
    }

    void moveSelectedPoint()
    {
        GraphPaper paper;
        addSquare(paper);
        QVERIFY(!paper.moveSelectedPoint(1, 1, true));
        paper.selectPoint(1);
        // The locked x stays 60 while y takes the new 98, and the call still answers true.
        paper.points()[1]->setLockX(true);
        SignalLog log(&paper);
        QVERIFY(paper.moveSelectedPoint(99, 98, true));
        QCOMPARE(log.take(), QStringList({"code 7"}));
        QCOMPARE(positions(paper)[1], QPointF(60, 98));
        // With false as the last argument the call succeeds, but the point stays where it is.
        QVERIFY(paper.moveSelectedPoint(0, 0, false));
        QCOMPARE(positions(paper)[1], QPointF(60, 98));
    }

    void clearAllForgetsEverything()
    {
        GraphPaper paper;
        QVERIFY(showPlain(paper));
        addSquare(paper);
        // Sets a hit point by hovering, so the clearing has a hit point as well as a selection to
        // forget.
        move(paper, pixelOf(60, 60), Qt::NoButton);
        paper.selectPoint(2);
        // Records the square before it is cleared. The clearing keeps the undo history, which is
        // why the undo at the end can bring the points back.
        paper.pushUndo();
        paper.clearAll();
        QVERIFY(paper.points().isEmpty());
        QVERIFY(paper.lines().isEmpty());
        QCOMPARE(paper.selectedPoint(), nullptr);
        QCOMPARE(paper.selectedIndex(), -1);
        QCOMPARE(paper.hitPoint(), nullptr);
        paper.refresh(true);
        paper.performUndo();
        QCOMPARE(positions(paper), kSquare);
    }
};

ORVEX_TEST(TestGraphPaperEditing)
#include "tst_GraphPaperEditing.moc"
