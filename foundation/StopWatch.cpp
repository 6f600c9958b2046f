/*
 * Times back-to-back intervals from one mark: restart() and report() both end the current interval
 * through takeInterval(), which also opens the next.
 */
#include "foundation/StopWatch.h"

#include <QDebug>

StopWatch::StopWatch(const QString &name)
    : m_name(name)
{
}

StopWatch::~StopWatch() = default;

void StopWatch::start()
{
    m_mark.start();
    m_elapsedMs = 0;
}

qint64 StopWatch::takeInterval()
{
    if (!m_mark.isValid()) {
        m_mark.start();
        return 0;
    }
    return m_mark.restart();
}

qint64 StopWatch::restart()
{
    m_elapsedMs = takeInterval();
    return m_elapsedMs;
}

double StopWatch::elapsedSeconds() const
{
    return m_elapsedMs / 1000.0;
}

// Seconds are not padded: 65005 ms reads 1:5.005 (65005).
QString StopWatch::reportText(const QString &label, qint64 ms)
{
    // Milliseconds are padded to three digits, so 1005 ms reads 0:1.005 and not 0:1.5.
    return QStringLiteral("%1 Elapsed: %2:%3.%4 (%5)")
        .arg(label)
        .arg(ms / 60000)
        .arg(ms / 1000 % 60)
        .arg(ms % 1000, 3, 10, QLatin1Char('0'))
        .arg(ms);
}

void StopWatch::report(const QString &label)
{
    m_elapsedMs = takeInterval();
    qDebug().noquote() << m_name + QLatin1Char(' ') + reportText(label, m_elapsedMs);
    // Marks again after the debug line is written, so the time spent logging stays out of the next
    // interval.
    m_mark.start();
    m_elapsedMs = 0;
}
