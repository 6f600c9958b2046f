#include "common/TestMain.h"
#include "foundation/widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// A window opens whole on its screen, no larger than the screen; a form too large for it keeps the
// size its layout needs (it scrolls in place instead). The offscreen platform frames no window; the
// frames of a screen where windows are seen: tests/app/tst_WindowsOnASmallScreen.cpp.
class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void aWindowLiesOnItsScreen_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QRect>("fitted");
        const QRect room = available();
        QTest::newRow("inside, unchanged") << QPoint(40, 30) << QSize(300, 200) << true << QRect(40, 30, 300, 200);
        QTest::newRow("past the right edge")
            << QPoint(room.right() - 100, 30) << QSize(300, 200) << true
            << QRect(room.right() + 1 - 300, 30, 300, 200);
        QTest::newRow("past the bottom edge")
            << QPoint(40, room.bottom() - 10) << QSize(300, 200) << true
            << QRect(40, room.bottom() + 1 - 200, 300, 200);
        QTest::newRow("above and left") << QPoint(-50, -20) << QSize(300, 200) << true << QRect(0, 0, 300, 200);
        QTest::newRow("wider than the room, at 23, 23")
            << QPoint(23, 23) << QSize(room.width(), 200) << true << QRect(0, 23, room.width(), 200);
        QTest::newRow("larger than the screen") << QPoint(5, 5) << room.size() * 2 << true << QRect(0, 0, room.width(), room.height());
        QTest::newRow("frameless, the screen's size")
            << QPoint(-100, -100) << room.size() * 2 << false << QRect(0, 0, room.width(), room.height());
    }
    void aWindowLiesOnItsScreen()
    {
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        QFETCH(bool, framed);
        QFETCH(QRect, fitted);
        QWidget window;
        if (!framed)
            window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(size);
        window.move(position);
        fitToScreen(&window);
        QCOMPARE(QRect(window.pos(), window.size()), fitted.translated(available().topLeft()));
    }

    // The fit of the test program's own, as each program has it: a window shown is fitted.
    void aShownWindowIsFitted()
    {
        QWidget window;
        window.resize(available().size() * 2);
        window.move(available().bottomRight());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The frame, where the platform draws one, lies on the screen too.
        QCOMPARE(window.frameGeometry(), available());
    }

    void aMinimumSetOnTheWindowGivesWay()
    {
        QWidget window;
        window.setMinimumSize(available().size() * 2);
        fitToScreen(&window);
        QCOMPARE(window.minimumSize(), available().size());
    }

    // Squeezed below its layout's least size a form's widgets would lie over each other.
    void aFormLargerThanTheScreenKeepsItsLeastSize()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *tall = new QLabel(QStringLiteral("tall"), &window);
        tall->setMinimumHeight(available().height() * 2);
        column->addWidget(tall);
        window.setMinimumSize(available().size() * 3);
        fitToScreen(&window);
        QVERIFY(window.minimumHeight() >= tall->minimumHeight());
        QVERIFY(window.height() >= tall->minimumHeight());
        QVERIFY(window.minimumWidth() <= available().width());
    }

    // In place of the form, a scroll area as wide as the form and a vertical scroll bar.
    void aFormScrollsUpAndDown()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *form = new QLabel(QStringLiteral("form"), &window);
        form->setMinimumSize(400, 2000);
        column->addWidget(form);
        QScrollArea *area = scrollInPlace(form);
        QCOMPARE(area->widget(), static_cast<QWidget *>(form));
        QCOMPARE(column->indexOf(area), 0);
        QCOMPARE(area->minimumWidth(), 400 + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        QVERIFY(window.minimumSizeHint().height() < 2000);
    }
};

ORVEX_TEST(TestScreenFit)
#include "tst_ScreenFit.moc"
