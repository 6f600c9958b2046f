#pragma once

#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

// The process's resident size from /proc/self/status, for the benchmarks that report memory.
namespace BenchMemory {

constexpr qint64 kMegabyte = 1024 * 1024;

// Starts a new peak: freed memory goes back to the system and the peak resident size becomes the
// present one. False when it cannot.
bool resetPeak();
// The resident size now, and its peak since the last reset, in kilobytes; -1 when unknown.
qint64 residentKilobytes();
qint64 peakResidentKilobytes();

// The iterations of the benchmark, each measured from a fresh peak: the largest rise of the peak
// resident size while run runs goes into "peakAboveStartMB". run gives an error text, empty when
// it did what it should.
void measurePeak(benchmark::State &state, const std::function<QString()> &run);

} // namespace BenchMemory
