/*
 * Reads the process's memory figures from Linux's /proc and reports how far a benchmark raises
 * them. measurePeak resets the peak, notes the resident size, runs the work and compares, once for
 * each iteration.
 */
#include "BenchMemory.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

namespace {

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
qint64 statusKilobytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon makes the key match whole. From "VmRSS:   2048 kB" the trimmed rest is "2048
        // kB", and its first word gives 2048.
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

bool BenchMemory::resetPeak()
{
    // Memory freed earlier but still resident would be reused unseen.
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

qint64 BenchMemory::residentKilobytes()
{
    return statusKilobytes("VmRSS");
}

qint64 BenchMemory::peakResidentKilobytes()
{
    return statusKilobytes("VmHWM");
}

void BenchMemory::measurePeak(benchmark::State &state, const std::function<QString()> &run)
{
    double peakAboveStart = 0;
    for (auto _ : state) {
        if (!resetPeak()) {
            state.SkipWithError("The peak resident size cannot be reset.");
            return;
        }
        const qint64 start = residentKilobytes();
        const QString error = run();
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        // Kilobytes to megabytes: a rise of 2048 counts as 2. The largest iteration is kept, not
        // the mean.
        peakAboveStart = qMax(peakAboveStart, (peakResidentKilobytes() - start) / 1024.0);
    }
    state.counters["peakAboveStartMB"] = peakAboveStart;
}
