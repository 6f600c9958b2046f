#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QTimer>

// The progress of a run as it comes from the worker thread its flights fly on: the latest values
// are kept and handed to the GUI thread at most about 30 times a second, so that a fast series
// does not flood the event queue.
class RunProgressRelay : public QObject
{
    Q_OBJECT

public:
    explicit RunProgressRelay(QObject *parent = nullptr);

    // Called on any thread.
    void keepState(int state);
    void keepCounters(double timeS, double velocityMs, double altitudeM, double rangeM);
    void keepRunsCompleted(int n);

    // Starts the clock of a simulation's series.
    void restartClock();
    // Hands on what is pending (GUI thread).
    void flush();

signals:
    void stateReached(int state);
    void countersChanged(double timeS, double velocityMs, double altitudeM, double rangeM);
    // n flights of the series have finished after elapsedS seconds of the series.
    void runsCompleted(int n, double elapsedS);

private:
    // Called with the mutex held.
    void handOnSoonIfQuiet();

    struct Pending
    {
        bool hasState = false;
        int state = 0;
        bool hasCounters = false;
        double counters[4] = {0, 0, 0, 0};
        bool hasRuns = false;
        int runs = 0;
        double elapsedS = 0;
    };

    QMutex m_mutex;
    Pending m_pending;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceHandOn;
    bool m_handOnPosted = false;
    QTimer m_timer;
};
