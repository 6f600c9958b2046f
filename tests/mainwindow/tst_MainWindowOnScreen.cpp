/*
 * Builds a real main window and checks, from widget state and painted pixels, that its tabs, dock,
 * tool bar and 3D pages appear. QTest runs init before each test function and cleanup after it, so
 * each one starts with a fresh global object and form. The first test grabs the window into one
 * image, maps widgets to rectangles in it and counts the colours there, so a widget that reports
 * itself visible but paints nothing still fails.
 */
#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"
#include "mainwindow/MainForm.h"
#include "view3d/View3DWidgets.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Distinct colours inside a rectangle of the picture; a blank area has one.
int colourCount(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    // Clipping keeps pixel() within the image; an area wholly outside becomes an empty rectangle,
    // the loops do not run and the count is 0.
    const QRect inside = area & image.rect();
    // Every second pixel both ways is enough: a 100 x 20 area takes 50 x 10 = 500 samples.
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

// The window must be an ancestor of the widget, as mapTo requires.
QRect areaOf(QWidget *widget, QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The platform name keeps runs on different platforms from overwriting each other's pictures, as
// in "MainWindow-offscreen.png".
QString screenshotPath(const QString &name)
{
    return QStringLiteral("%1/%2-%3.png")
        .arg(QCoreApplication::applicationDirPath(), name, QGuiApplication::platformName());
}

} // namespace

// The window as a user sees it: shown at 1280 x 800, with its screenshots left in the build folder.
class TestMainWindowOnScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_global = std::make_unique<COrvexGlobal>();
        m_form = std::make_unique<MainForm>();
        m_form->viewButtonBar->setupCombos();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Sized after the fit to the screen as it is shown: the offscreen screen is smaller.
        m_form->resize(1280, 800);
        // Delivers the pending resize and layout events, so the tests read settled geometry.
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        // The form goes first, so it lives entirely within the lifetime of the global object.
        m_form.reset();
        m_global.reset();
    }

    void tabsDockAndToolBarAreShown()
    {
        QCOMPARE(m_form->size(), QSize(1280, 800));
        const QImage picture = m_form->grab().toImage();
        QVERIFY(picture.save(screenshotPath("MainWindow")));

        QVERIFY(m_form->mainTabForm->isVisible());
        QCOMPARE(m_form->mainTabForm->count(), 8);
        QVERIFY(m_form->mainTabForm->tabBar()->isVisible());
        for (int i = 0; i < 8; ++i)
            QVERIFY(!m_form->mainTabForm->tabBar()->tabRect(i).isEmpty());
        // A flat fill gives 1 colour and a fill with a plain border 2, so at least 3 are asked
        // for.
        QVERIFY(colourCount(picture, areaOf(m_form->mainTabForm->tabBar(), m_form.get())) > 2);
        QVERIFY(colourCount(picture, areaOf(m_form->design, m_form.get())) > 2);

        QDockWidget *dock = m_form->viewDocWidget;
        QVERIFY(dock->isVisible());
        QVERIFY(dock->width() >= 385 && dock->height() >= 193);
        QVERIFY(m_form->mainTabForm->geometry().bottom() < dock->geometry().top());
        QVERIFY(m_form->viewButtonBar->isVisible());
        QVERIFY(m_form->view2DWidget->isVisible());
        QVERIFY(colourCount(picture, areaOf(m_form->viewButtonBar, m_form.get())) > 2);

        QVERIFY(m_form->toolBar->isVisible());
        int buttons = 0;
        for (QAction *action : {m_form->fileNewAction, m_form->fileOpenAction, m_form->fileSaveAction,
                                m_form->filePrintAction}) {
            // The cast passes on a null pointer for an action that is not on the bar, and the
            // check below stops there before using it.
            auto *button = qobject_cast<QToolButton *>(m_form->toolBar->widgetForAction(action));
            QVERIFY(button && button->isVisible());
            QVERIFY(colourCount(picture, areaOf(button, m_form.get())) > 2);
            ++buttons;
        }
        QCOMPARE(buttons, 4);
        QVERIFY(m_form->menubar->isVisible());
    }

    void the3DViewIsShown()
    {
        m_form->mainViewStack->setCurrentWidget(m_form->page3D);
        QCoreApplication::processEvents();
        QVERIFY(m_form->view3DWidget->isVisible());
        QVERIFY(m_form->view3DWidget->width() > 100 && m_form->view3DWidget->height() > 50);
        // The class is compared by name, so no VTK header is needed; without 3D support the size
        // and visibility checks still apply.
        if (View3DWidgets::isEnabled()) {
            QVERIFY(m_form->view3DWidget->inherits("QVTKOpenGLNativeWidget"));
            QVERIFY(m_form->split3DWidget->inherits("QVTKOpenGLNativeWidget"));
        }
        QVERIFY(m_form->grab().save(screenshotPath("MainWindow3D")));
        m_form->mainViewStack->setCurrentWidget(m_form->pageSplit);
        QCoreApplication::processEvents();
        QVERIFY(m_form->split3DWidget->isVisible());
        QVERIFY(m_form->splitTopWidget->isVisible());
        QVERIFY(m_form->grab().save(screenshotPath("MainWindowSplit")));
    }

private:
    // Declared before the form so that default destruction, which runs in reverse, also ends the
    // form first.
    std::unique_ptr<COrvexGlobal> m_global;
    std::unique_ptr<MainForm> m_form;
};

ORVEX_TEST(TestMainWindowOnScreen)
#include "tst_MainWindowOnScreen.moc"
