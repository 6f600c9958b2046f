/*
 * Drives the SVG widgets QzanGL and QzanView: loading and painting documents, zooming, panning,
 * and the signals sent on the way. Helpers send synthetic wheel and mouse events straight to the
 * widget, so their effects can be checked as soon as the call returns. ShownView gives the
 * interaction tests a visible view with one small red square, and they judge the result by the
 * zoom factor, the scale and translation stored on the root element, recorded signals, or pixels
 * of a grabbed image. Signal spies are created after the view is shown, so they record just what
 * the test itself causes.
 */
#include "common/EventWaits.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/widgets/QzanGL.h"
#include "svg/widgets/QzanView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

const QString kMarkers = QStringLiteral(ORVEX_TEST_DATA "/svg/markers.svg");

// The delta goes in as the vertical angle, where 120 is one notch of a common mouse wheel and a
// negative value turns the other way.
void wheel(QWidget &widget, const QPoint &position, int delta)
{
    QWheelEvent event(position, widget.mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// A left-button event: the button that changed and the buttons held after it.
void mouse(QWidget &widget, QEvent::Type type, const QPoint &position)
{
    // Qt reports no changed button for a move, although the left one is still held, and no held
    // button once it has been released.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget &widget, const QPoint &position)
{
    mouse(widget, QEvent::MouseButtonPress, position);
    mouse(widget, QEvent::MouseButtonRelease, position);
}

// Qt delivers a double click as press, release, double-click, release, so the first half is an
// ordinary click that the view sees as well.
void doubleClick(QWidget &widget, const QPoint &position)
{
    click(widget, position);
    mouse(widget, QEvent::MouseButtonDblClick, position);
    mouse(widget, QEvent::MouseButtonRelease, position);
}

// One move event covers the whole distance, so a test can expect exactly one mouse-move report for
// a drag.
void drag(QWidget &widget, const QPoint &from, const QPoint &to)
{
    mouse(widget, QEvent::MouseButtonPress, from);
    mouse(widget, QEvent::MouseMove, to);
    mouse(widget, QEvent::MouseButtonRelease, to);
}

// A view of 200 x 150 pixels showing a document sized to it with a red 4 x 4 square at (100, 100).
struct ShownView
{
    ShownView()
    {
        // The size must be set before newDocument(), which takes the document's width and height
        // from the view.
        view.resize(200, 150);
        view.show();
        // qFatal ends the program. A QVERIFY here would merely leave the constructor, and the test
        // would carry on with a half-built view.
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the view is not shown");
        QzanSvg *root = view.newDocument();
        QzanRect *square = root->createRect();
        square->setX(100);
        square->setY(100);
        square->setWidth(4);
        square->setHeight(4);
        square->setFill(QzanColor(QStringLiteral("red")));
        // Without a stroke the red area ends exactly at the square's sides, from 100 to 104, which
        // the pixel checks depend on.
        square->setStroke(QzanColor(QStringLiteral("none")));
        // The view paints from a cached picture, so elements added after newDocument() show up
        // once it is redrawn.
        view.redraw();
    }

    // Renders the widget anew on each call and wants pure red, so the tests pick pixels inside or
    // clearly outside the square, not on its border.
    bool isRed(int x, int y) { return view.grab().toImage().pixelColor(x, y) == QColor(Qt::red); }

    // Asks the view each time, so the result follows a document that has been replaced. A document
    // must exist, which the constructor sees to.
    QzanSvg &root() { return *view.document(); }

    QzanView view;
};

} // namespace

class TestQzanView : public QObject
{
    Q_OBJECT
private slots:
    void paintNeedsADocumentAndAPainter()
    {
        QzanGL holder;
        QImage image(10, 10, QImage::Format_RGB32);
        // Declared after the image so that it is destroyed first; a painter must not outlive the
        // device it paints on.
        QPainter painter(&image);
        // The cast gives both sides of QCOMPARE the same type, which the macro requires.
        QCOMPARE(holder.paint(&painter, DrawingPaintBound), int32_t(QzanResult::MissingSvgRoot));
        QzanSvg *root = holder.newDocument();
        QCOMPARE(holder.document(), root);
        QVERIFY(root->getChildren().empty());
        QCOMPARE(holder.paint(nullptr, DrawingPaintBound), int32_t(QzanResult::NullPainter));
        QCOMPARE(holder.paint(&painter, DrawingPaintBound), 0);
    }

    void readingLinksTheTree()
    {
        QzanGL holder;
        QCOMPARE(holder.readFile(kMarkers), 0);
        QCOMPARE(holder.fileName(), kMarkers);
        QzanSvg *root = holder.document();
        QVERIFY(root);
        // Keeps the loop below from passing without having compared anything.
        QVERIFY(!root->getChildren().empty());
        for (const auto &child : root->getChildren()) {
            QCOMPARE(child->getParent(), root);
            for (const auto &grandChild : child->getChildren())
                QCOMPARE(grandChild->getParent(), child.get());
        }
    }

    void aFailedReadKeepsTheDrawing()
    {
        // The rect element is never closed, so the text is not well-formed XML and reading it has
        // to fail.
        const QString broken = orvextest::scratchDir("view") + "/broken.svg";
        {
            // The inner block closes the file, and so flushes it, before it is read back.
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<svg><rect></svg>");
        }
        QzanGL holder;
        QCOMPARE(holder.readFile(kMarkers), 0);
        QzanSvg *kept = holder.document();
        QVERIFY(holder.readFile(broken) != 0);
        QVERIFY(!holder.errorText().isEmpty());
        // Comparing pointers shows that the very same document object is still held, not an equal
        // one that was read again.
        QCOMPARE(holder.document(), kept);
        QCOMPARE(holder.fileName(), kMarkers);
        QCOMPARE(holder.readFile(orvextest::scratchDir("view") + "/missing.svg"), int32_t(QzanResult::FileIO));
        QCOMPARE(holder.document(), kept);
    }

    void openingAsksForAFile()
    {
        ScriptedPrompts prompts;
        QzanGL holder;
        prompts.cancel();
        // Cancelling counts as success, so 0 comes back either way and the document tells the two
        // outcomes apart.
        QCOMPARE(holder.openFile(), 0);
        QVERIFY(!holder.document());
        prompts.answer(kMarkers);
        QCOMPARE(holder.openFile(), 0);
        QVERIFY(holder.document());
        QCOMPARE(prompts.titles(), (QStringList{"Select an svg file to open.", "Select an svg file to open."}));
        QCOMPARE(prompts.calls().front().initial.toString(), QString("Svg graphics(*.svg *.SVG)"));
    }

    void aNewDocumentFitsTheView()
    {
        // The view is never shown here; its size alone is enough for a new document.
        QzanView view;
        view.resize(320, 240);
        QzanSvg *root = view.newDocument();
        QCOMPARE(root->getWidth().doubleValue(), 320.0);
        QCOMPARE(root->getHeight().doubleValue(), 240.0);
    }

    void wheelSteps()
    {
        ShownView shown;
        QSignalSpy levels(&shown.view, &QzanView::zoomLevelChanged);
        // Each notch adds or takes away 1, so the levels run 2, 3, 2, 1 and then 1 again.
        wheel(shown.view, QPoint(0, 0), 120);
        wheel(shown.view, QPoint(0, 0), 120);
        QCOMPARE(shown.view.zoomFactor(), 3.0);
        QCOMPARE(shown.root().getCurrentscale().value(), 3.0);
        wheel(shown.view, QPoint(0, 0), -120);
        QCOMPARE(shown.view.zoomFactor(), 2.0);
        wheel(shown.view, QPoint(0, 0), -120);
        wheel(shown.view, QPoint(0, 0), -120);
        QCOMPARE(shown.view.zoomFactor(), 1.0);
        // The fifth notch cannot go below 1 but is still reported, hence five signals for three
        // changes of direction-independent level values.
        QCOMPARE(levels.size(), 5);
        QCOMPARE(levels.at(1).at(0).toInt(), 3);
        QCOMPARE(levels.at(4).at(0).toInt(), 1);
    }

    // Zooming by 2 about (100, 100) keeps that point and doubles distances from it.
    void zoomKeepsTheWheelPosition()
    {
        ShownView shown;
        QVERIFY(shown.isRed(101, 101));
        QVERIFY(!shown.isRed(106, 106));
        wheel(shown.view, QPoint(100, 100), 120);
        QCOMPARE(shown.view.zoomFactor(), 2.0);
        QVERIFY(shown.isRed(101, 101));
        QVERIFY(shown.isRed(106, 106));
        // At zoom 2 the square spans 100 to 108 on both axes, so 106 has become red while 99 and
        // 109 lie just outside.
        QVERIFY(!shown.isRed(99, 99));
        QVERIFY(!shown.isRed(109, 109));
    }

    void zoomOriginalRemovesTheZoom()
    {
        ShownView shown;
        shown.view.ZoomIn();
        QVERIFY(shown.root().getCurrentscale().hasValue());
        QVERIFY(shown.root().getCurrentxtranslate().hasValue());
        shown.view.ZoomOriginal();
        QCOMPARE(shown.view.zoomFactor(), 1.0);
        // The scale and translation are removed from the root, not set to 1 and 0, so the document
        // is back to having no zoom values.
        QVERIFY(!shown.root().getCurrentscale().hasValue());
        QVERIFY(!shown.root().getCurrentxtranslate().hasValue());
        QVERIFY(!shown.root().getCurrentytranslate().hasValue());
        QVERIFY(shown.isRed(101, 101));
        QVERIFY(!shown.isRed(106, 106));
    }

    // Unlike the wheel, ZoomOut() lets the factor drop from 1 to 0, but then neither changes the
    // document nor sends a signal. The next ZoomIn() leads to 2.
    void zoomingOutBelowOneIsNotApplied()
    {
        ShownView shown;
        QSignalSpy levels(&shown.view, &QzanView::zoomLevelChanged);
        shown.view.ZoomOut();
        QCOMPARE(shown.view.zoomFactor(), 0.0);
        QVERIFY(!shown.root().getCurrentscale().hasValue());
        QVERIFY(levels.isEmpty());
        shown.view.ZoomIn();
        QCOMPARE(shown.view.zoomFactor(), 2.0);
    }

    void zoomKeys()
    {
        ShownView shown;
        // Zooming happens on the key's release, so no press is sent.
        QTest::keyRelease(&shown.view, Qt::Key_Plus);
        QCOMPARE(shown.view.zoomFactor(), 2.0);
        QTest::keyRelease(&shown.view, Qt::Key_Minus);
        QCOMPARE(shown.view.zoomFactor(), 1.0);
        shown.view.setInteractive(false);
        QTest::keyRelease(&shown.view, Qt::Key_Plus);
        QCOMPARE(shown.view.zoomFactor(), 1.0);
    }

    void contextMenuZooms()
    {
        ShownView shown;
        QStringList texts;
        // The open menu runs its own event loop inside sendEvent(), so whatever operates it has to
        // be scheduled beforehand.
        QTimer::singleShot(0, [&texts] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions())
                texts << action->text() + " " + action->shortcut().toString();
            // The first action zooms in, which gives the factor 2 checked below. Closing the menu
            // ends its loop and lets sendEvent() return.
            menu->actions().front()->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), shown.view.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&shown.view, &event);
        QCOMPARE(texts, (QStringList{"Zoom in +", "Zoom out -", "Zoom original ."}));
        QCOMPARE(shown.view.zoomFactor(), 2.0);

        shown.view.setInteractive(false);
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            opened = QApplication::activePopupWidget() != nullptr;
            // Closing an unexpected menu lets the test fail instead of hanging in the menu's loop.
            if (opened)
                QApplication::activePopupWidget()->close();
        });
        QApplication::sendEvent(&shown.view, &event);
        // With no menu there is no inner loop to fire the timer. Events must run here so that it
        // has looked for a popup before the check, and while the captured flag still exists.
        QVERIFY(orvextest::runEventsPast(10));
        QVERIFY(!opened);
    }

    void aClickIsReported()
    {
        ShownView shown;
        QSignalSpy clicks(&shown.view, &QzanView::viewClicked);
        QSignalSpy drags(&shown.view, &QzanView::dragCompleted);
        QSignalSpy tracking(&shown.view, &QzanView::isMouseTrackingOn);
        click(shown.view, QPoint(30, 40));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.at(0), (QList<QVariant>{30.0, 40.0, false}));
        QVERIFY(drags.isEmpty());
        // Tracking is switched off and on again within a single click.
        QCOMPARE(tracking.size(), 2);
        QCOMPARE(tracking.at(0).at(0).toBool(), false);
        QCOMPARE(tracking.at(1).at(0).toBool(), true);
    }

    void aDoubleClickIsReportedOnce()
    {
        ShownView shown;
        QSignalSpy clicks(&shown.view, &QzanView::viewClicked);
        // The third argument of viewClicked marks a double click; as a bool it adds 0 or 1 to the
        // count.
        const auto doubles = [&clicks] {
            int count = 0;
            for (const QList<QVariant> &call : clicks)
                count += call.at(2).toBool();
            return count;
        };
        doubleClick(shown.view, QPoint(30, 40));
        QCOMPARE(doubles(), 1);
        QCOMPARE(clicks.at(1), (QList<QVariant>{30.0, 40.0, true}));
        // A second double click straight after the first is not reported as one. Once more than
        // 300 ms have passed, the next one is.
        doubleClick(shown.view, QPoint(30, 40));
        QCOMPARE(doubles(), 1);
        QVERIFY(orvextest::runEventsPast(300));
        doubleClick(shown.view, QPoint(30, 40));
        QCOMPARE(doubles(), 2);
    }

    // At zoom 2 a drag of (20, 10) pixels moves the drawing by (10, 5) units of the unzoomed view.
    void draggingPansTheZoomedDrawing()
    {
        ShownView shown;
        shown.view.ZoomIn();
        // ZoomIn() has already stored a translation of its own, so the drag is measured from these
        // values and not from 0.
        const double x0 = shown.root().getCurrentxtranslate().value();
        const double y0 = shown.root().getCurrentytranslate().value();
        QSignalSpy drags(&shown.view, &QzanView::dragCompleted);
        QSignalSpy moves(&shown.view, &QzanView::mouseMoved);
        drag(shown.view, QPoint(50, 50), QPoint(70, 60));
        QCOMPARE(shown.root().getCurrentxtranslate().value(), x0 + 10);
        QCOMPARE(shown.root().getCurrentytranslate().value(), y0 + 5);
        QCOMPARE(drags.size(), 2);
        QCOMPARE(drags.last(), (QList<QVariant>{QPoint(50, 50), QPoint(70, 60)}));
        QCOMPARE(moves.size(), 1);
        // The square at (100, 100) is drawn 2 x (100 + 10) = 220 pixels in: out of the view.
        QVERIFY(!shown.isRed(101, 101));
    }

    void controlDragDoesNotPan()
    {
        ShownView shown;
        shown.view.ZoomIn();
        const double x0 = shown.root().getCurrentxtranslate().value();
        QSignalSpy drags(&shown.view, &QzanView::dragCompleted);
        // The helper's mouse events carry no modifier, so the key events around the drag are what
        // tells that Control is down.
        QTest::keyPress(&shown.view, Qt::Key_Control);
        drag(shown.view, QPoint(50, 50), QPoint(70, 60));
        QTest::keyRelease(&shown.view, Qt::Key_Control);
        // The drag is still reported as usual; just the panning is left out.
        QCOMPARE(drags.size(), 2);
        QCOMPARE(shown.root().getCurrentxtranslate().value(), x0);
        // Nor does it move the drawing at the next zoom step.
        shown.view.ZoomIn();
        QCOMPARE(shown.root().getCurrentxtranslate().value(), x0);
    }

    void draggingAtZoomOneDoesNotPan()
    {
        ShownView shown;
        QSignalSpy drags(&shown.view, &QzanView::dragCompleted);
        drag(shown.view, QPoint(50, 50), QPoint(70, 60));
        QCOMPARE(drags.size(), 2);
        // No translation is written at all, not even 0, while the drag itself is still reported.
        QVERIFY(!shown.root().getCurrentxtranslate().hasValue());
        QVERIFY(shown.isRed(101, 101));
    }

    void resizingReportsTheWidth()
    {
        ShownView shown;
        QSignalSpy sizes(&shown.view, &QzanView::lastSize);
        shown.view.resize(240, 150);
        // The resize event may arrive later through the event loop, so the check waits for it.
        QTRY_COMPARE_WITH_TIMEOUT(sizes.size(), 1, orvextest::kEventWaitMs);
        QCOMPARE(sizes.at(0).at(0).toInt(), 240);
    }

    void paintingWithoutTheCache()
    {
        ShownView shown;
        shown.view.setCacheDrawing(false);
        // Qt does not clear the background of a widget with this attribute, so it has to be off
        // when the widget may leave pixels unpainted.
        QVERIFY(!shown.view.testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(shown.isRed(101, 101));
        QVERIFY(!shown.isRed(50, 50));
    }

    void redrawShowsAChangedDocument()
    {
        ShownView shown;
        QVERIFY(shown.isRed(101, 101));
        shown.root().clearChildren();
        // Still red although the square is gone from the document: the cached picture stays in use
        // until redraw().
        QVERIFY(shown.isRed(101, 101));
        shown.view.redraw();
        QVERIFY(!shown.isRed(101, 101));
    }

    void aReadDocumentIsShown()
    {
        ShownView shown;
        // No redraw() follows, because reading a file refreshes the shown picture by itself.
        QCOMPARE(shown.view.readFile(kMarkers), 0);
        QVERIFY(!shown.isRed(101, 101));
        QVERIFY(shown.view.grab().toImage().pixelColor(50, 20) != QColor(Qt::white));
    }
};

ORVEX_TEST(TestQzanView)
#include "tst_QzanView.moc"
