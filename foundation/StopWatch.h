#pragma once

#include <QElapsedTimer>
#include <QString>

// Interval timer for logging how long steps take; counts from its last start, restart or report.
class StopWatch
{
public:
    explicit StopWatch(const QString &name = QString());
    virtual ~StopWatch();

    // Starts the interval; elapsed becomes 0.
    void start();
    // Ends the interval and starts the next; returns the ended interval in milliseconds.
    qint64 restart();
    // The last ended interval in seconds.
    double elapsedSeconds() const;
    // Ends the interval, logs "<name> <label> Elapsed: m:s.ms (total)" as a debug line and starts
    // the next; elapsed becomes 0.
    void report(const QString &label);

    qint64 elapsedMs() const { return m_elapsedMs; }
    QString name() const { return m_name; }

    // The report text of label and an interval of ms milliseconds.
    static QString reportText(const QString &label, qint64 ms);

private:
    // Milliseconds since the mark, which restarts; 0 for a watch never started.
    qint64 takeInterval();

    QElapsedTimer m_mark;
    qint64 m_elapsedMs = 0;
    QString m_name;
};
