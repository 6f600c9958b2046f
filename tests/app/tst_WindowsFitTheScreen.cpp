#include "common/TestMain.h"
#include "mainwindow/applicationSettingsDlg.h"
#include "simsetup/C6DOFPrepDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The room of a 1024 x 768 screen for a window, its frame and title bar set aside.
constexpr QSize kSmallScreenRoom(1024 - 16, 768 - 28);

using WindowFactory = std::function<QWidget *()>;

} // namespace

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
        QTest::newRow("preferences") << WindowFactory([] { return new applicationSettingsDlg; }) << "buttonOk";
        QTest::newRow("prepare for launch") << WindowFactory([] { return new C6DOFPrepDlg; }) << "okButton";
    }
    void windowsFitASmallScreen()
    {
        QFETCH(WindowFactory, make);
        QFETCH(QString, buttons);
        std::unique_ptr<QWidget> window(make());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        QVERIFY2(least.width() <= kSmallScreenRoom.width() && least.height() <= kSmallScreenRoom.height(),
                 qPrintable(QStringLiteral("at least %1 x %2").arg(least.width()).arg(least.height())));
        const QSize room = window->screen()->availableGeometry().size();
        QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                .arg(window->width()).arg(window->height()).arg(room.width()).arg(room.height())));
        window->resize(kSmallScreenRoom.boundedTo(window->maximumSize()));
        QCoreApplication::processEvents();
        auto *button = window->findChild<QWidget *>(buttons);
        QVERIFY(button && button->isVisible());
        const QRect place(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        QVERIFY(window->rect().contains(place));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        QVERIFY(window->grab().save(QStringLiteral("%1/%2-1024x768.png")
                                        .arg(folder, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))));
    }
};

ORVEX_TEST(TestWindowsFitTheScreen)
#include "tst_WindowsFitTheScreen.moc"
