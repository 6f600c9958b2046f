/*
 * Checks that windows fit a small screen, in two processes. In the test itself,
 * verifyOnASmallScreen() starts an X server and runs the same executable again on it, limited to
 * one probe class, then judges the child by its exit and its printed totals. Inside that child,
 * windowsOfCommand() runs a command, catches the windows it opens with a timer and passes them to
 * verifyWindowFitsItsScreen(). Failures there are recorded by Qt Test in the child and so reach
 * the parent through its output.
 */
#include "SmallScreen.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QSet>
#include <QTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

namespace orvextest {
namespace {

// Only end a hang: the server starts in a second, a probe under the sanitizers may take minutes on a
// loaded machine.
constexpr int kServerStartMs = 60000;
constexpr int kProbeMs = 15 * 60 * 1000;
constexpr int kWindowMs = 60000;
// Both the interval at which new windows are looked for and the step of the final wait.
constexpr int kPollMs = 10;

// The windows a user meets: not menus, tool tips and other pop-ups.
QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
            windows.insert(widget);
    }
    return windows;
}

bool insideAScrollingArea(const QWidget *widget, const QWidget *window)
{
    // Starts at the parent and stops before the window, so a window that is itself a scrolling
    // area does not exempt its buttons.
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(parent))
            return true;
    }
    return false;
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

} // namespace

void verifyOnASmallScreen(const char *probe, const char *file, int line)
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
        const char *message = "Xvfb is not installed (scripts/install-deps installs xvfb)";
        // qFail() and qSkip() only record the result and do not leave this function, hence the
        // return below.
        if (qEnvironmentVariableIsSet("CI"))
            QTest::qFail(message, file, line);
        else
            QTest::qSkip(message, file, line);
        return;
    }
    // The server chooses a free display itself and writes its number once it takes connections.
    QProcess xvfb;
    // The 1 after -displayfd is the server's standard output, which is the pipe read below.
    xvfb.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(kSmallScreen.width()).arg(kSmallScreen.height()),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray display;
    // The number may come in pieces, so reading goes on to the line's end. The wait also returns
    // false when the server exits early, which ends the loop without the full timeout.
    while (!display.endsWith('\n') && xvfb.waitForReadyRead(kServerStartMs))
        display += xvfb.readAllStandardOutput();
    display = display.trimmed();
    if (display.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Xvfb did not start: %1").arg(QString::fromLocal8Bit(xvfb.readAllStandardError()))),
                     file, line);
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A display number of 99 becomes ":99".
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    // Set explicitly so that the child opens real X windows even when the parent runs on another
    // platform plugin.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The 3-D views are not what is measured; without OpenGL they are plain widgets.
    environment.insert(QStringLiteral("ORVEX_NO_3D_VIEW"), QStringLiteral("1"));
    // Replaces inherited options. Leaks do not fail the probe, while a memory error aborts it and
    // so shows as a crash in the exit status below.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this very executable again, so the probe class has to be built into it.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--class"), QString::fromLatin1(probe)});
    const bool finished = child.waitForFinished(kProbeMs);
    if (!finished)
        child.kill();
    const QString output = QString::fromLocal8Bit(child.readAll());
    // Only now, since the child needs the server for as long as it runs.
    xvfb.terminate();
    xvfb.waitForFinished(kServerStartMs);
    // The exit code alone would let skipped functions pass, so the totals line is read as well.
    // The leading space matters: without it, "10 failed" would match too.
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
        || !output.contains(QStringLiteral(" 0 failed, 0 skipped")))
        QTest::qFail(qPrintable(QStringLiteral("On a %1 x %2 screen:\n%3")
                                    .arg(kSmallScreen.width()).arg(kSmallScreen.height()).arg(output)),
                     file, line);
}

QStringList windowsOfCommand(const std::function<void()> &command, const QString &name, const QStringList &nextButtons,
                             int expected)
{
    // Windows already open before the command are not its windows and are left alone.
    QSet<QWidget *> seen = shownWindows();
    QStringList titles;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *window : shownWindows()) {
            if (seen.contains(window))
                continue;
            // Marked at once, since a window whose button is clicked can stay open behind the next
            // one and would otherwise be checked again on a later tick.
            seen.insert(window);
            // A window made later at the same address is another one.
            QObject::connect(window, &QObject::destroyed, &poll, [&seen, window] { seen.remove(window); });
            // Lets pending layout and paint events be handled before the window is measured and
            // grabbed.
            QCoreApplication::processEvents();
            titles << window->windowTitle();
            const int number = titles.size();
            verifyWindowFitsItsScreen(*window, number == 1 ? name : QStringLiteral("%1-%2").arg(name).arg(number));
            // The second window uses the second name, and so on. If there is no name left or no
            // such button, the window is closed instead, so that a modal one does not hold up the
            // command.
            auto *next = number <= nextButtons.size() ? window->findChild<QAbstractButton *>(nextButtons.at(number - 1))
                                                     : nullptr;
            // Clicked from the event loop: the next window's own loop then runs this poll too.
            if (next)
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
            else if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
        }
    });
    // Started before the command because a modal dialog keeps command() from returning; the timer
    // fires inside the dialog's own event loop.
    poll.start(kPollMs);
    command();
    // Covers windows that appear after the command has returned. When time runs out, the titles
    // found so far are returned, fewer than expected.
    const QDeadlineTimer failSafe(kWindowMs);
    while (titles.size() < expected && !failSafe.hasExpired())
        QTest::qWait(kPollMs);
    return titles;
}

bool onTheSmallScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().size() == kSmallScreen;
}

void verifyWindowFitsItsScreen(QWidget &window, const QString &name, const char *file, int line)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/small-screen");
    QDir().mkpath(folder);
    // The picture is saved before the checks, so it is there for a window that fails them. The
    // checks stop at the first failure.
    if (!QTest::qVerify(window.grab().save(QStringLiteral("%1/%2.png").arg(folder, name)), "grab", "", file, line))
        return;
    // The available geometry leaves out space reserved by panels, and the frame includes the title
    // bar and borders.
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (!QTest::qVerify(room.contains(frame), "room.contains(frame)",
                        qPrintable(QStringLiteral("%1: the window's frame is %2 on a screen of %3")
                                       .arg(name, rectText(frame), rectText(room))),
                        file, line))
        return;
    // A window can be forced below what its layout needs: with a least size of 900 x 800, one of
    // 900 x 740 fits the screen but fails here.
    const QSize least = window.minimumSizeHint();
    if (!QTest::qVerify(least.width() <= window.width() && least.height() <= window.height(), "least size",
                        qPrintable(QStringLiteral("%1: %2 x %3 lays out its form in no less than %4 x %5")
                                       .arg(name).arg(window.width()).arg(window.height())
                                       .arg(least.width()).arg(least.height())),
                        file, line))
        return;
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        // findChildren() also finds buttons of child dialogs, which have a window of their own.
        // Those in a scrolling area may lie outside, as scrolling can reach them.
        if (!button->isVisible() || button->window() != &window || insideAScrollingArea(button, &window))
            continue;
        // In the window's coordinates: a button 80 wide at x = 980 ends at 1060 and fails in a
        // window 1024 wide.
        const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
        if (!QTest::qVerify(window.rect().contains(place), "window.rect().contains(place)",
                            qPrintable(QStringLiteral("%1: the button %2 \"%3\" lies at %4 in a window of %5 x %6")
                                           .arg(name, button->objectName(), button->text(), rectText(place))
                                           .arg(window.width()).arg(window.height())),
                            file, line))
            return;
    }
}

} // namespace orvextest
