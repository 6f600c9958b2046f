/*
 * Checks the program's own versions of Qt widgets by showing them and looking at what comes out:
 * painted pixels, widget sizes, row heights and the moment a signal fires. Several cases wait
 * until the window is exposed, because layout and painting are not settled before that. The drop
 * case sends the drag events itself instead of moving a mouse.
 */
#include "appwidgets/AmbrixComboBox.h"
#include "appwidgets/AmbrixHeightItemDelegate.h"
#include "appwidgets/AmbrixListWidget.h"
#include "appwidgets/AmbrixTabWidget.h"
#include "common/TestMain.h"

#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <memory>

class TestAmbrixWidgets : public QObject
{
    Q_OBJECT
private slots:
    void tabWidgetUsesTheProgramsTabBar()
    {
        AmbrixTabWidget tabs;
        QVERIFY(qobject_cast<AmbrixTabBar *>(tabs.tabBar()));
        QCOMPARE(tabs.tabBar()->parentWidget(), &tabs);
    }

    void tabBarPaintsEveryTabInIndexOrder()
    {
        AmbrixTabWidget tabs;
        tabs.resize(400, 200);
        tabs.addTab(new QWidget, "First");
        tabs.addTab(new QWidget, "Second");
        tabs.addTab(new QWidget, "Third");
        tabs.setCurrentIndex(1);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QImage image = tabs.tabBar()->grab().toImage();
        QVERIFY(!image.isNull());
        // Each tab's own rectangle gets its label, left to right.
        const QRect first = tabs.tabBar()->tabRect(0);
        const QRect third = tabs.tabBar()->tabRect(2);
        // The right edge may share a pixel with the next tab's left edge but not pass it: with the
        // next tab starting at 80, a right edge of 80 passes and 81 fails.
        QVERIFY(first.right() < tabs.tabBar()->tabRect(1).left() + 1);
        QVERIFY(tabs.tabBar()->tabRect(1).right() < third.left() + 1);
        QVERIFY(paintedPixels(image, first) > 0);
        QVERIFY(paintedPixels(image, third) > 0);
    }

    void emptyTabBarPaintsNothing()
    {
        AmbrixTabBar bar;
        bar.resize(200, 30);
        QPixmap canvas(bar.size());
        canvas.fill(Qt::transparent);
        // Passing DrawChildren alone leaves out the window background, which would otherwise fill
        // the transparent canvas and be counted as painted.
        bar.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(paintedPixels(canvas.toImage(), canvas.rect()), 0);
    }

    // Each opening replaces the list view. The guarded pointer turns null once the first view is
    // deleted, and the count of one child list shows that old views do not pile up under the combo
    // box.
    void comboKeepsOneFreshNarrowListPerOpening()
    {
        AmbrixComboBox combo;
        combo.addItem("a");
        combo.addItem("b");
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QPointer<QAbstractItemView> firstView = combo.view();
        combo.hidePopup();
        combo.showPopup();
        QAbstractItemView *secondView = combo.view();
        combo.hidePopup();
        QVERIFY(firstView.isNull());
        QVERIFY(secondView);
        QCOMPARE(combo.findChildren<QListView *>().size(), 1);
        QCOMPARE(secondView->width(), AmbrixComboBox::PopupWidth);
        QCOMPARE(secondView->iconSize(), QSize(100, 100));
        // The view's parent is the popup frame, which has to be as narrow as the list inside it.
        QCOMPARE(secondView->parentWidget()->width(), AmbrixComboBox::PopupWidth);
    }

    void listAnnouncesADropOnceAfterTheListChanged()
    {
        AmbrixListWidget list;
        list.addItems({"one", "two", "three"});
        list.setDragDropMode(QAbstractItemView::DragDrop);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QStringList listAtSignal;
        int drops = 0;
        // The slot appends, so a signal sent twice would also show in the size of the collected
        // list, not just in the counter.
        connect(&list, &AmbrixListWidget::itemDropped, this, [&] {
            ++drops;
            for (int i = 0; i < list.count(); ++i)
                listAtSignal << list.item(i)->text();
        });
        // mimeData hands its result to the caller, hence the unique_ptr, which must outlive the
        // three events that point to it.
        std::unique_ptr<QMimeData> data(list.model()->mimeData({list.model()->index(0, 0)}));
        const QPoint target = list.visualItemRect(list.item(2)).center();
        QDragEnterEvent enter(target, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &enter);
        QDragMoveEvent move(target, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &move);
        // A copy leaves the dragged row in place, so three rows become four and "one" appears
        // twice. A signal sent before the insertion would have seen three.
        QDropEvent drop(target, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &drop);
        QCOMPARE(drops, 1);
        // The owner reads the list as the drop left it.
        QCOMPARE(listAtSignal.size(), 4);
        QCOMPARE(listAtSignal.count("one"), 2);
    }

    // The 40 point font would need more than 25 pixels, so the equal heights prove that the
    // delegate ignores the content. Its hint is fixed even for an invalid index.
    void everyRowIs25PixelsHigh()
    {
        QTreeWidget tree;
        // The view does not take ownership of a delegate, so the tree is also made its parent.
        tree.setItemDelegate(new AmbrixHeightItemDelegate(&tree));
        QFont big = tree.font();
        big.setPointSize(40);
        auto *tall = new QTreeWidgetItem(&tree, {"tall"});
        tall->setFont(0, big);
        new QTreeWidgetItem(&tree, {"plain"});
        tree.resize(600, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QCOMPARE(tree.visualItemRect(tall).height(), 25);
        QCOMPARE(tree.visualItemRect(tree.topLevelItem(1)).height(), 25);
        QCOMPARE(tree.itemDelegate()->sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(500, 25));
    }

private:
    // Counts pixels that are not fully transparent. Cutting the area to the image keeps pixel()
    // within bounds, and the loops include bottom() and right() because QRect's edges are
    // inclusive: a height of 30 from 0 ends at 29.
    static int paintedPixels(const QImage &image, const QRect &area)
    {
        int count = 0;
        const QRect inside = area & image.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    ++count;
            }
        }
        return count;
    }
};

ORVEX_TEST(TestAmbrixWidgets)
#include "tst_AmbrixWidgets.moc"
