/*
 * Gathers progress values from a worker thread and passes the latest of them to the GUI thread.
 * The keep methods overwrite one pending record under the mutex; flush, run by the timer or by a
 * queued call, takes that record and emits a signal for each part that was set.
 */
#include "app/RunProgressRelay.h"

#include <QMutexLocker>

namespace {
constexpr int kHandOnIntervalMs = 33;
}

RunProgressRelay::RunProgressRelay(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    m_timer.setInterval(kHandOnIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &RunProgressRelay::flush);
    m_timer.start();
}

void RunProgressRelay::keepState(int state)
{
    QMutexLocker lock(&m_mutex);
    m_pending.hasState = true;
    m_pending.state = state;
    handOnSoonIfQuiet();
}

void RunProgressRelay::keepCounters(double timeS, double velocityMs, double altitudeM, double rangeM)
{
    QMutexLocker lock(&m_mutex);
    m_pending.hasCounters = true;
    m_pending.counters[0] = timeS;
    m_pending.counters[1] = velocityMs;
    m_pending.counters[2] = altitudeM;
    m_pending.counters[3] = rangeM;
    handOnSoonIfQuiet();
}

void RunProgressRelay::keepRunsCompleted(int n)
{
    QMutexLocker lock(&m_mutex);
    m_pending.hasRuns = true;
    m_pending.runs = n;
    // Taken here and not in flush, so that the time belongs to this count and not to the later
    // hand-on.
    m_pending.elapsedS = m_clock.nsecsElapsed() * 1e-9;
    handOnSoonIfQuiet();
}

// The first news after a quiet spell goes out at once; the timer hands on the rest.
void RunProgressRelay::handOnSoonIfQuiet()
{
    // Nothing is posted while a flush is queued or the last one was under 33 ms ago, as the next
    // flush takes these values along. Before the first flush m_sinceHandOn is invalid, so the
    // first value is posted at once.
    if (m_handOnPosted || (m_sinceHandOn.isValid() && m_sinceHandOn.elapsed() < kHandOnIntervalMs))
        return;
    m_handOnPosted = true;
    // Queued, because a direct call would lock the mutex a second time while the caller still
    // holds it.
    QMetaObject::invokeMethod(this, &RunProgressRelay::flush, Qt::QueuedConnection);
}

void RunProgressRelay::restartClock()
{
    QMutexLocker lock(&m_mutex);
    m_clock.restart();
}

void RunProgressRelay::flush()
{
    // The record is copied and emptied under the lock but emitted outside it, so a slot may call a
    // keep method without a deadlock.
    Pending pending;
    {
        QMutexLocker lock(&m_mutex);
        pending = m_pending;
        m_pending = Pending();
        m_handOnPosted = false;
        m_sinceHandOn.start();
    }
    if (pending.hasState)
        emit stateReached(pending.state);
    if (pending.hasCounters) {
        const double *c = pending.counters;
        emit countersChanged(c[0], c[1], c[2], c[3]);
    }
    if (pending.hasRuns)
        emit runsCompleted(pending.runs, pending.elapsedS);
}
