// Memory of large network replies, from a server on a thread of its own that makes the body as it goes
// out: an installer of 400 MB downloaded to a file, and an online motor database reply of a gigabyte,
// refused at its 32 MB limit. The counter "peakAboveStartMB" is the process's peak resident size during
// the transfer above its resident size before it (goal: a few MB for the installer, the limit and a few
// MB for the refused reply, whatever the body's size).

#include "app/QzanDownload.h"
#include "appstate/COrvexGlobal.h"
#include "dbtools/TCOInterface.h"
#include "dbtools/TCOSearchRequest.h"
#include "tests/common/StreamingHttpServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
qint64 statusKilobytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts a new peak: the peak resident size becomes the present one.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

void downloadInstaller(benchmark::State &state)
{
    const qint64 size = state.range(0) * kMegabyte;
    QTemporaryDir folder;
    double peakAboveStart = 0;
    for (auto _ : state) {
        StreamingHttpServer server("#!/bin/sh\n", size, true);
        QzanDownload download;
        if (!resetPeak()) {
            state.SkipWithError("The peak resident size cannot be reset.");
            return;
        }
        const qint64 start = statusKilobytes("VmRSS");
        if (download.downloadFile(server.url() + "/installer.exe", folder.filePath("installer.exe")) != 0) {
            state.SkipWithError(qPrintable(download.errorText()));
            return;
        }
        peakAboveStart = qMax(peakAboveStart, (statusKilobytes("VmHWM") - start) / 1024.0);
    }
    state.counters["peakAboveStartMB"] = peakAboveStart;
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(downloadInstaller)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

void refuseLargeMotorDatabaseReply(benchmark::State &state)
{
    COrvexGlobal global;
    double peakAboveStart = 0;
    for (auto _ : state) {
        StreamingHttpServer server("<search-response><results>", 1024 * kMegabyte, false);
        global.onlineMotorDatabaseURL = server.url();
        TCOInterface client;
        if (!resetPeak()) {
            state.SkipWithError("The peak resident size cannot be reset.");
            return;
        }
        const qint64 start = statusKilobytes("VmRSS");
        TCOSearchRequest request;
        client.search(request);
        if (!client.failureText().startsWith(QLatin1String("reply too large"))) {
            state.SkipWithError("The reply was not refused as too large.");
            return;
        }
        peakAboveStart = qMax(peakAboveStart, (statusKilobytes("VmHWM") - start) / 1024.0);
    }
    state.counters["peakAboveStartMB"] = peakAboveStart;
}
BENCHMARK(refuseLargeMotorDatabaseReply)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
