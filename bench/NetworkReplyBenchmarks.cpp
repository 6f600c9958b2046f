// Memory of large network replies, from a server on a thread of its own that makes the body as it goes
// out: installers of 50 and 400 MB downloaded to a file, and an online motor database reply of a
// gigabyte, refused at its 32 MB limit. The counter "peakAboveStartMB" is the process's peak resident size during
// the transfer above its resident size before it (goal: a few MB for the installer, the limit and a few
// MB for the refused reply, whatever the body's size).

#include "BenchMemory.h"
#include "app/QzanDownload.h"
#include "appstate/COrvexGlobal.h"
#include "dbtools/TCOInterface.h"
#include "dbtools/TCOSearchRequest.h"
#include "tests/common/StreamingHttpServer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using BenchMemory::kMegabyte;
using BenchMemory::resetPeak;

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
        const qint64 start = BenchMemory::residentKilobytes();
        if (download.downloadFile(server.url() + "/installer.exe", folder.filePath("installer.exe")) != 0) {
            state.SkipWithError(qPrintable(download.errorText()));
            return;
        }
        peakAboveStart = qMax(peakAboveStart, (BenchMemory::peakResidentKilobytes() - start) / 1024.0);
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
        const qint64 start = BenchMemory::residentKilobytes();
        TCOSearchRequest request;
        client.search(request);
        if (!client.failureText().startsWith(QLatin1String("reply too large"))) {
            state.SkipWithError("The reply was not refused as too large.");
            return;
        }
        peakAboveStart = qMax(peakAboveStart, (BenchMemory::peakResidentKilobytes() - start) / 1024.0);
    }
    state.counters["peakAboveStartMB"] = peakAboveStart;
}
BENCHMARK(refuseLargeMotorDatabaseReply)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
