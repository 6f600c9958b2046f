#pragma once

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs an action on the next modal dialog once it is shown (polling the event loop), so that a test
// can act inside exec() and close the dialog. A dialog the action left open (a failed check returns
// early) is rejected, so that exec() returns.
//
// A driver is made before the call that opens its dialog, in that call's scope (after any QSKIP).
// When it goes out of scope before its dialog came, it waits for it, events running, at most waitMs(),
// and fails the test if it never came; its timer ends with it. Drivers alive at once take the dialogs
// in the order they were made, so a chain of dialogs gets one driver each, made before the first
// opens; a dialog already open when a driver is made is not its own.
class [[nodiscard]] ModalDriver
{
public:
    using Action = std::function<void(QDialog &)>;
    // Only ends a hang: a dialog opened from a queued event may take seconds on a loaded machine.
    static constexpr int kWaitMs = 30000;
    // kWaitMs, or the milliseconds ORVEX_MODAL_WAIT_MS names: a test of the driver itself shortens the
    // wait of a child process whose dialog never comes.
    static int waitMs();
    // How often a driver looks for its dialog, in milliseconds.
    static constexpr int kPollMs = 10;

    explicit ModalDriver(Action action, const char *file = __builtin_FILE(), int line = __builtin_LINE());
    ~ModalDriver();
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    // Waits, events running, until the action has run on its dialog, at most waitMs(); true when it has.
    bool waitForDialog();

    // A driver whose dialog must be a T: the action gets it as one, a dialog of another class fails
    // the test (and is rejected).
    template <typename T>
    static ModalDriver on(std::function<void(T &)> action, const char *file = __builtin_FILE(),
                          int line = __builtin_LINE())
    {
        return ModalDriver(
            [action = std::move(action)](QDialog &dialog) {
                auto *typed = qobject_cast<T *>(&dialog);
                QVERIFY2(typed, qPrintable(QStringLiteral("The modal dialog is a %1, not a %2")
                                               .arg(QLatin1String(dialog.metaObject()->className()),
                                                    QLatin1String(T::staticMetaObject.className()))));
                action(*typed);
            },
            file, line);
    }

private:
    void poll();

    Action m_action;
    const char *m_file;
    int m_line;
    QTimer m_timer;
    QPointer<QWidget> m_openBefore;
    bool m_acted = false;
};
