// What the picture benchmarks share: reading a picture file anew at each iteration through the program's
// reading, and the processor time of the readers, the ended child processes.
#pragma once

#include "svg/PictureFile.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace picturereads {

// Moves the file's time of change, so that it is read anew.
inline void touch(const QString &path)
{
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
}

// Processor time of the ended child processes, in milliseconds.
inline double childrenCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &time) { return double(time.tv_sec) * 1000.0 + double(time.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Each iteration reads the file anew, its time of change moved first (untimed).
inline void readAnewEachIteration(benchmark::State &state, const QString &path, qint64 boundPixels)
{
    for (auto _ : state) {
        state.PauseTiming();
        touch(path);
        state.ResumeTiming();
        QString reason;
        const QImage picture = readPictureFile(path, boundPixels, reason);
        if (picture.isNull()) {
            state.SkipWithError(qPrintable(reason));
            break;
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}

} // namespace picturereads
