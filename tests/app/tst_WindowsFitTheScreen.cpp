/*
 * Shows windows for real and measures them against kSmallScreenRoom, 1008 x 740 pixels. Both
 * data-driven tests take the same course: show the window, wait until it is exposed, compare its
 * least size with the room, resize it, let the layout settle, check that controls lie inside and
 * save a screenshot. The first builds a dialog from the factory in its row; the second takes the
 * main window of a ControllerFixture. The row tags go into the screenshot names, so they have to
 * stay distinct and usable in file names.
 */
#include "ControllerFixture.h"
#include "common/TestMain.h"
#include "mainwindow/applicationSettingsDlg.h"
#include "simsetup/C6DOFPrepDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The room of a 1024 x 768 screen for a window, its frame and title bar set aside.
constexpr QSize kSmallScreenRoom(1024 - 16, 768 - 28);

using WindowFactory = std::function<QWidget *()>;

} // namespace

// Test columns hold their values by meta type, so the std::function alias is declared as one. The
// macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(WindowFactory)

// The long forms fit a 1024 x 768 screen and open no larger than the screen they are on: their pages
// scroll, their buttons in sight.
class TestWindowsFitTheScreen : public QObject
{
    Q_OBJECT
private slots:
    void windowsFitASmallScreen_data()
    {
        QTest::addColumn<WindowFactory>("make");
        QTest::addColumn<QString>("buttons");
        // The row holds a factory, not a window, so a dialog is built only when its own row runs.
        // The second column is the object name of the button that must stay in sight.
        QTest::newRow("preferences") << WindowFactory([] { return new applicationSettingsDlg; }) << "buttonOk";
        QTest::newRow("prepare for launch") << WindowFactory([] { return new C6DOFPrepDlg; }) << "okButton";
    }
    void windowsFitASmallScreen()
    {
        QFETCH(WindowFactory, make);
        QFETCH(QString, buttons);
        // The dialogs get no parent, so this pointer owns them and deletes them also when a failed
        // check returns early.
        std::unique_ptr<QWidget> window(make());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The larger of the set minimum and the layout's hint counts, per dimension: 0 x 0 with a
        // hint of 900 x 760 gives 900 x 760, which passes on width (1008) and fails on height
        // (740).
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        QVERIFY2(least.width() <= kSmallScreenRoom.width() && least.height() <= kSmallScreenRoom.height(),
                 qPrintable(QStringLiteral("at least %1 x %2").arg(least.width()).arg(least.height())));
        const QSize room = window->screen()->availableGeometry().size();
        QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                .arg(window->width()).arg(window->height()).arg(room.width()).arg(room.height())));
        // A dialog with a smaller maximum size is only taken up to that maximum.
        window->resize(kSmallScreenRoom.boundedTo(window->maximumSize()));
        QCoreApplication::processEvents();
        auto *button = window->findChild<QWidget *>(buttons);
        QVERIFY(button && button->isVisible());
        // The button may sit in nested widgets, so its corner is mapped to window coordinates. In
        // a window 740 high, a button 30 high at y 700 ends at 730 and passes; at y 720 it would
        // not.
        const QRect place(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        QVERIFY(window->rect().contains(place));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        QVERIFY(window->grab().save(QStringLiteral("%1/%2-1024x768.png")
                                        .arg(folder, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))));
    }

    // The main window fits a 1024 x 768 screen, also while a distance is measured in its drawing.
    void theMainWindowFitsASmallScreen_data()
    {
        QTest::addColumn<bool>("measuring");
        QTest::newRow("drawing") << false;
        QTest::newRow("measuring") << true;
    }
    void theMainWindowFitsASmallScreen()
    {
        QFETCH(bool, measuring);
        ControllerFixture f;
        f.start();
        OrvexMainWindow &window = f.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (measuring) {
            auto *measure = window.findChild<QPushButton *>(QStringLiteral("measureButton"));
            QVERIFY(measure && measure->isVisible());
            measure->click();
            QCoreApplication::processEvents();
            QVERIFY(window.findChild<QWidget *>(QStringLiteral("measureHelplabel"))->isVisible());
        }
        const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
        QVERIFY2(least.width() <= kSmallScreenRoom.width() && least.height() <= kSmallScreenRoom.height(),
                 qPrintable(QStringLiteral("at least %1 x %2").arg(least.width()).arg(least.height())));
        window.resize(kSmallScreenRoom);
        QCoreApplication::processEvents();
        // Qt does not shrink a widget below its minimum size, so an exact match shows that nothing
        // held the window larger.
        QCOMPARE(window.size(), kSmallScreenRoom);
        // Every control of the drawing's bar lies inside the window; the measuring help shows what its
        // room holds, cut short with "...", and is whole in its tool tip.
        const QString help = QStringLiteral("Click and draw two points between which you need to measure the distance.");
        for (QWidget *control : window.viewButtonBar->findChildren<QWidget *>()) {
            if (control->isVisible())
                QVERIFY2(window.rect().contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size())),
                         qPrintable(control->objectName()));
        }
        auto *label = window.findChild<QLabel *>(QStringLiteral("measureHelplabel"));
        // Checked in both rows: the tool tip has to hold the whole help before measuring starts,
        // too.
        QCOMPARE(label->toolTip(), help);
        if (measuring) {
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
            // U+2026 is the one-character ellipsis, so chopping one character leaves the part
            // shown, which must be the beginning of the help.
            QVERIFY2(label->text() == help
                    || (label->text().endsWith(QChar(0x2026)) && help.startsWith(label->text().chopped(1))), qPrintable(label->text() + QString::number(label->width())));
            // An ellipsis alone would pass the check above, as the empty text begins any string;
            // this asks for at least ten characters of help before it.
            QVERIFY(label->text().size() > 10);
        }
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        QVERIFY(window.grab().save(
            QStringLiteral("%1/main-window-%2-1024x768.png").arg(folder, QString::fromLatin1(QTest::currentDataTag()))));
    }
};

ORVEX_TEST(TestWindowsFitTheScreen)
#include "tst_WindowsFitTheScreen.moc"
