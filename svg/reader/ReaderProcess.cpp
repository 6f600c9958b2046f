#include "svg/reader/ReaderProcess.h"

#include "pictures/PictureLimits.h"
#include "pictures/PictureMemory.h"
#include "pictures/PictureWire.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <thread>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_READER_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_READER_SANITIZED 1
#endif

namespace {

// The sizes of /proc/self/statm, in bytes: the address space and the resident part; -1 unknown.
struct ProcessSize
{
    qint64 addressSpace = -1;
    qint64 resident = -1;
};

ProcessSize processSize()
{
    ProcessSize size;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        long long pages = 0;
        long long resident = 0;
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) == 2) {
            const qint64 pageBytes = ::sysconf(_SC_PAGESIZE);
            size.addressSpace = pages * pageBytes;
            size.resident = resident * pageBytes;
        }
        std::fclose(statm);
    }
    return size;
}

[[noreturn]] void endOutOfMemory()
{
    ::_exit(PictureLimit::MemoryExitStatus);
}

// An exception no code caught: a block of memory that could not be had ends the process as the
// memory limit does; anything else ends it as it would have.
[[noreturn]] void endUncaught()
{
    try {
        if (std::current_exception())
            std::rethrow_exception(std::current_exception());
    } catch (const std::bad_alloc &) {
        endOutOfMemory();
    } catch (...) {
    }
    std::abort();
}

#ifdef ORVEX_READER_SANITIZED
// How often the watch looks at the resident size.
constexpr auto kWatchInterval = std::chrono::milliseconds(20);

void watchResidentSize(qint64 mostResident)
{
    std::thread([mostResident] {
        for (;;) {
            if (processSize().resident > mostResident)
                endOutOfMemory();
            std::this_thread::sleep_for(kWatchInterval);
        }
    }).detach();
}
#endif

bool setLimit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    return ::setrlimit(resource, &limit) == 0;
}

// Whole seconds of processor time the process has used, rounded up.
rlim_t usedSeconds()
{
    constexpr qint64 kMicroseconds = 1000 * 1000;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const qint64 used = (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * kMicroseconds
        + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    return rlim_t((used + kMicroseconds - 1) / kMicroseconds);
}

bool readExactly(int descriptor, char *data, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::read(descriptor, data + done, size_t(count - done));
        if (got > 0)
            done += got;
        else if (got == 0 || errno != EINTR)
            return false;
    }
    return true;
}

bool writeAll(int descriptor, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (put > 0)
            done += put;
        else if (put == 0 || errno != EINTR)
            return false;
    }
    return true;
}

QMutex g_messagesMutex;
QVector<PictureMessage> g_messages;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return;
    const QMutexLocker lock(&g_messagesMutex);
    if (g_messages.size() < int(PictureWire::MostMessages))
        g_messages.append({type, QByteArray(context.category ? context.category : "default"), text});
}

} // namespace

#ifdef ORVEX_READER_SANITIZED
// An allocation past the limits gives no memory, as it does without the sanitizer, and the process
// ends with its reply, so leaks are not looked for.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1:detect_leaks=0:intercept_tls_get_addr=0";
}
#endif

namespace ReaderProcess {

bool endWithParent(qint64 parent)
{
    return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && qint64(::getppid()) == parent;
}

bool takeLimits(qint64 memoryBytes, int processorSeconds)
{
    const ProcessSize now = processSize();
    const rlim_t seconds = usedSeconds() + rlim_t(processorSeconds);
    // No core file, however the system collects them.
    if (now.addressSpace < 0 || ::prctl(PR_SET_DUMPABLE, 0) != 0 || !setLimit(RLIMIT_CORE, 0, 0) || !setLimit(RLIMIT_CPU, seconds, seconds + 1)
        || !setLimit(RLIMIT_AS, rlim_t(now.addressSpace + memoryBytes), rlim_t(now.addressSpace + memoryBytes)))
        return false;
    std::set_new_handler(&endOutOfMemory);
    std::set_terminate(&endUncaught);
#ifdef ORVEX_READER_SANITIZED
    watchResidentSize(now.resident + memoryBytes);
#endif
    return true;
}

bool readRequest(qint64 mostBytes, PictureRequest &request)
{
    return PictureWire::readRequest([](char *data, qint64 count) { return readExactly(STDIN_FILENO, data, count); },
                                    mostBytes, request);
}

void keepMessages()
{
    qInstallMessageHandler(&keepMessage);
}

QVector<PictureMessage> keptMessages()
{
    const QMutexLocker lock(&g_messagesMutex);
    return g_messages;
}

QImage pictureRoom(const QSize &size, QImage::Format format)
{
    if (!PictureWire::isSentForm(format))
        return QImage();
    return PictureMemory::room(PictureMemory::ReaderHandle, size, format);
}

bool writeReply(const PictureReply &reply)
{
    // The pixels go into the program's memory before the reply that names them.
    const QImage &picture = reply.picture;
    if (PictureWire::carries(picture) && !PictureMemory::isRoom(picture)
        && !PictureMemory::put(PictureMemory::ReaderHandle, picture)) {
        PictureReply refused = reply;
        refused.picture = QImage();
        refused.reason =
            QCoreApplication::translate("ReaderProcess", "The picture cannot be written into the program's memory.");
        return writeAll(STDOUT_FILENO, PictureWire::replyHead(refused));
    }
    return writeAll(STDOUT_FILENO, PictureWire::replyHead(reply));
}

} // namespace ReaderProcess
