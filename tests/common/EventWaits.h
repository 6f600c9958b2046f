#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>

namespace orvextest {

// The bound of a wait for an event (QTRY_..._WITH_TIMEOUT, a dialog, a process): it only ends a hang,
// however slow the machine.
constexpr int kEventWaitMs = 2 * 60 * 1000;

// Runs events until a timer started now, due in ms milliseconds, has fired. Timers fire in the order
// they are due, so every timer due sooner has fired too, however slow the machine: a plain wait of ms
// may end, after a stall, without a pass of the event loop past its end. The bound only ends a hang.
inline bool runEventsPast(int ms)
{
    bool fired = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&fired] { fired = true; });
    timer.start(ms);
    return QTest::qWaitFor([&fired] { return fired; }, ms + kEventWaitMs);
}

} // namespace orvextest
