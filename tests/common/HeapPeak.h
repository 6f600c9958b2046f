#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QtGlobal>

#include <cstdio>

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_HEAP_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_HEAP_HOOKS 1
#endif

#ifdef ORVEX_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

// The peak of the heap the process holds while it is counted, from the address sanitizer's allocator
// hooks. Each block counts as glibc's allocator holds it in a build without the sanitizer (an 8-byte
// header, rounded up to 16 bytes, 32 at least), so that the figure is the program's own, not the
// sanitizer's with its red zones and quarantine. A block allocated before counting began and freed
// meanwhile lowers the count, so counting starts right before the code it measures.
namespace orvextest::heap {

namespace detail {

inline std::atomic<qint64> &current()
{
    static std::atomic<qint64> bytes{0};
    return bytes;
}
inline std::atomic<qint64> &peak()
{
    static std::atomic<qint64> bytes{0};
    return bytes;
}
inline std::atomic<bool> &counting()
{
    static std::atomic<bool> on{false};
    return on;
}

inline qint64 chunkBytes(std::size_t size)
{
    constexpr qint64 kHeader = 8;
    constexpr qint64 kAlignment = 16;
    constexpr qint64 kSmallest = 32;
    return qMax(kSmallest, (qint64(size) + kHeader + kAlignment - 1) / kAlignment * kAlignment);
}

#ifdef ORVEX_HEAP_HOOKS
inline void onMalloc(const volatile void *, std::size_t size)
{
    if (!counting())
        return;
    const qint64 now = current() += chunkBytes(size);
    for (qint64 top = peak(); now > top && !peak().compare_exchange_weak(top, now);) {
    }
}
inline void onFree(const volatile void *pointer)
{
    if (counting() && pointer)
        current() -= chunkBytes(__sanitizer_get_allocated_size(const_cast<const void *>(pointer)));
}
#endif

} // namespace detail

// Whether this build can count the heap.
inline bool isCounted()
{
#ifdef ORVEX_HEAP_HOOKS
    return true;
#else
    return false;
#endif
}

// Starts counting from an empty heap.
inline void startCounting()
{
#ifdef ORVEX_HEAP_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(detail::onMalloc, detail::onFree) != 0;
    Q_UNUSED(installed)
#endif
    detail::current() = 0;
    detail::peak() = 0;
    detail::counting() = true;
}

// Stops counting; the peak stays as it was.
inline void stopCounting()
{
    detail::counting() = false;
}

// The largest heap held since counting started, in bytes.
inline qint64 peakBytes()
{
    return detail::peak();
}

// Prints the peak for childPeakBytes to read.
inline void reportPeak()
{
    std::printf("heap peak: %lld bytes\n", static_cast<long long>(peakBytes()));
    std::fflush(stdout);
}

// Runs a function of a probe class of this test executable in a child process with the environment
// variable name set to value; the peak the probe reported, or -1, with the child's output in output.
inline qint64 childPeakBytes(const QString &probe, const QString &function, const QString &name,
                             const QString &value, QString &output)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--class"), probe, function});
    if (!child.waitForFinished(-1))
        return -1;
    output = QString::fromLocal8Bit(child.readAll());
    const QRegularExpressionMatch found = QRegularExpression(QStringLiteral("heap peak: (\\d+) bytes")).match(output);
    return child.exitCode() == 0 && found.hasMatch() ? found.captured(1).toLongLong() : -1;
}

} // namespace orvextest::heap
