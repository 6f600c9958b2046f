/*
 * Drives the simulation progress window, alone and through its controller, and checks its unit
 * labels, its place above a parent window, how it answers attempts to close it, and its look in a
 * saved picture. Where flicker matters, an event filter is attached after the window is exposed,
 * so the opening show is not counted but a later show or hide is. Focus changes are also emitted
 * by hand rather than left to the desktop.
 */
#include "FormContract.h"
#include "common/TestMain.h"
#include "simsetup/CSimulationProgressController.h"
#include "simsetup/csimulationprogressdlg.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// Counts the show and hide events a widget receives.
class ShowHideCounter : public QObject
{
public:
    // Counting starts here, so build the counter once the widget is already shown.
    explicit ShowHideCounter(QWidget *watched) { watched->installEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        // False lets the event go on to the widget, so watching does not change how it shows or
        // hides.
        return false;
    }
};

void announceFocusWindow(QWindow *window)
{
    // Emits the signal by name, as though the desktop had moved the focus. On failure QVERIFY
    // returns from this helper, not from the calling test, which is marked failed but runs on.
    QVERIFY(QMetaObject::invokeMethod(qGuiApp, "focusWindowChanged", Q_ARG(QWindow *, window)));
}

} // namespace

class TestProgressWindow : public QObject
{
    Q_OBJECT
private slots:
    void theUnitLabelsHoldPlaceholders()
    {
        csimulationprogressdlg dialog;
        QCOMPARE(dialog.velocityUnits->text(), QString("Vunits"));
        QCOMPARE(dialog.altitudeUnits->text(), QString("Aunits"));
        QCOMPARE(dialog.rangeUnits->text(), QString("Runits"));
    }

    // A tool window of the main window stays above it; focus changes, also to no window at all,
    // neither hide nor show it again.
    void staysAboveTheMainWindowWithoutFlicker()
    {
        QWidget mainWindow;
        mainWindow.resize(640, 480);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        CSimulationProgressController progress(&mainWindow, "simprogress");
        csimulationprogressdlg *dialog = progress.dialog();
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        ShowHideCounter counter(dialog);

        QApplication::setActiveWindow(&mainWindow);
        mainWindow.activateWindow();
        announceFocusWindow(mainWindow.windowHandle());
        announceFocusWindow(nullptr);
        // Work queued by the focus changes runs here; without it a delayed hide or show would come
        // after the counts are read.
        QCoreApplication::processEvents();

        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowType(), Qt::Tool);
        QCOMPARE(dialog->parentWidget(), &mainWindow);
        // Being a tool window with a parent keeps it above; the hint would raise it over other
        // programs' windows too.
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(counter.shows, 0);
        QCOMPARE(counter.hides, 0);
    }

    void theApplicationStateChangesNothing()
    {
        csimulationprogressdlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Qt::WindowFlags flags = dialog.windowFlags();
        ShowHideCounter counter(&dialog);
        dialog.doStaysOnTopFlagProcessing(Qt::ApplicationInactive);
        dialog.windowFocusChanged(nullptr);
        // Changing the flags of a shown widget hides it in Qt, so flags and counts are checked
        // together.
        QCOMPARE(dialog.windowFlags(), flags);
        QCOMPARE(counter.shows + counter.hides, 0);
    }

    // Escape and the window's close button ask to stop, as Cancel does, and leave the window open.
    void escapeAndTheCloseButtonAskToStop()
    {
        QWidget parent;
        CSimulationProgressController progress(&parent, "simprogress");
        QSignalSpy aborts(&progress, &CSimulationProgressController::abortRequested);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(progress.dialog()));
        QTest::keyClick(progress.dialog(), Qt::Key_Escape);
        QCOMPARE(aborts.count(), 1);
        QVERIFY(progress.dialog()->isVisible());
        // close() returns false when the close event is refused. The refusal asks to stop once
        // more, which makes two requests with the one from Escape.
        QVERIFY(!progress.dialog()->close());
        QCOMPARE(aborts.count(), 2);
        QVERIFY(progress.dialog()->isVisible());
        // The series' end still closes it.
        progress.dialog()->reject();
        QVERIFY(!progress.dialog()->isVisible());
        QCOMPARE(aborts.count(), 2);
    }

    void screenshot()
    {
        QWidget mainWindow;
        CSimulationProgressController progress(&mainWindow, "simprogress");
        progress.setSimCountMax(4);
        progress.setSimCount(2);
        progress.setUncertaintyRunMax(10);
        progress.setUncertaintyCount(3);
        progress.setEstimatedTime("00:00:12");
        progress.setStatus("Burnout");
        progress.setValues("2.3100", "88.4", "131", "12");
        progress.setVelocityUnits("Meters / Sec.");
        progress.setAltitudeUnits("Meters");
        progress.setRangeUnits("Meters");
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(progress.dialog()));
        QVERIFY(progress.dialog()->grab().save(screenshotFolder() + "/csimulationprogressdlg.png"));
    }
};

ORVEX_TEST(TestProgressWindow)
#include "tst_ProgressWindow.moc"
