#include "ModalDriver.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// The drivers whose dialog has not come yet, oldest first.
std::vector<ModalDriver *> &waiting()
{
    static std::vector<ModalDriver *> drivers;
    return drivers;
}

// The dialogs a driver is acting on: an action may wait in an event loop of its own, and the next
// driver waits for a dialog of its own meanwhile.
std::vector<QDialog *> &actedOn()
{
    static std::vector<QDialog *> dialogs;
    return dialogs;
}

void stopWaiting(ModalDriver *driver)
{
    auto &drivers = waiting();
    drivers.erase(std::remove(drivers.begin(), drivers.end(), driver), drivers.end());
}

} // namespace

ModalDriver::ModalDriver(Action action, const char *file, int line)
    : m_action(std::move(action))
    , m_file(file)
    , m_line(line)
    , m_openBefore(QApplication::activeModalWidget())
{
    waiting().push_back(this);
    m_timer.setInterval(kPollMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

ModalDriver::~ModalDriver()
{
    // A test that failed before its dialog came needs no second failure.
    if (!m_acted && !QTest::currentTestFailed() && !waitForDialog())
        QTest::qFail("The expected modal dialog did not open", m_file, m_line);
    m_timer.stop();
    stopWaiting(this);
}

int ModalDriver::waitMs()
{
    bool isNumber = false;
    const int ms = qEnvironmentVariableIntValue("ORVEX_MODAL_WAIT_MS", &isNumber);
    return isNumber && ms > 0 ? ms : kWaitMs;
}

bool ModalDriver::waitForDialog()
{
    return QTest::qWaitFor([this] { return m_acted; }, waitMs());
}

void ModalDriver::poll()
{
    if (waiting().empty() || waiting().front() != this)
        return;
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (m_openBefore && !m_openBefore->isVisible())
        m_openBefore.clear();
    if (!dialog || !dialog->isVisible() || dialog == m_openBefore
        || std::find(actedOn().begin(), actedOn().end(), dialog) != actedOn().end())
        return;
    m_timer.stop();
    stopWaiting(this);
    m_acted = true;
    QPointer<QDialog> shown(dialog);
    actedOn().push_back(dialog);
    m_action(*dialog);
    actedOn().erase(std::find(actedOn().begin(), actedOn().end(), dialog));
    if (shown && shown->isVisible() && QApplication::activeModalWidget() == shown)
        shown->reject();
}
