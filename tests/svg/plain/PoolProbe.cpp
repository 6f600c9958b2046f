// A program that readies itself as the picture reader's home does, takes a reader's limits for a
// picture of the memory its argument names (MB), sets Qt's pool to work on its eight threads, each
// allocating while all eight run, as a conversion in segments does, and then takes the picture's
// memory but 16 MB (tests/svg/tst_OrdinaryPictures.cpp). Built as the reader users get is, with the
// C library's allocator:
//     orvex-pool-probe <megabytes>
// It exits with 0 when the picture's memory was had, 3 when it was not, 2 when the limits could not
// be taken or the pool did not run its eight threads at once.

#include "svg/reader/ReaderProcess.h"

#include <QByteArray>
#include <QSemaphore>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPoolThreads = 8;
constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kSlackBytes = 16 * kMegabyte;
// A bound on the wait for the pool's threads, against a probe that would hang; not a measure.
constexpr int kMostWaitMs = 60000;

} // namespace

int main(int argc, char **argv)
{
    bool read = false;
    const qint64 memoryBytes = argc == 2 ? QByteArray(argv[1]).toLongLong(&read) * kMegabyte : 0;
    if (!read || memoryBytes <= kSlackBytes)
        return 2;
    ReaderProcess::prepareHome();
    if (!ReaderProcess::takeLimits(memoryBytes, 60, ReaderProcess::size()))
        return 2;
    QThreadPool *pool = QThreadPool::globalInstance();
    QSemaphore allocated;
    QSemaphore release;
    for (int i = 0; i < kPoolThreads; ++i) {
        pool->start([&allocated, &release] {
            void *block = std::malloc(256);
            allocated.release();
            release.acquire();
            std::free(block);
        });
    }
    const bool allRan = allocated.tryAcquire(kPoolThreads, kMostWaitMs);
    void *picture = std::malloc(size_t(memoryBytes - kSlackBytes));
    if (picture)
        std::memset(picture, 1, 4096);
    release.release(kPoolThreads);
    pool->waitForDone();
    std::printf("pool threads at once: %s; picture memory: %s\n", allRan ? "8" : "fewer", picture ? "had" : "refused");
    std::free(picture);
    return !allRan ? 2 : picture ? 0 : 3;
}
