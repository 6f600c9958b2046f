#include "svg/reader/ReaderProcess.h"

#include "pictures/PictureLimits.h"
#include "pictures/PictureMemory.h"
#include "pictures/PictureWire.h"
#include "svg/PictureFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Qt works on a large picture in segments on its global pool of threads and waits for them (a colour
// transform, a conversion, a smooth scaling): the reader gives the pool the threads of an eight-processor
// machine, whatever this one has, on small stacks, and allows their stacks beside its memory.
constexpr int kPoolThreads = 8;
constexpr int kPoolStackBytes = 1024 * 1024;
// What a thread takes beside its stack: its guard page and thread-local storage, with room to spare.
constexpr qint64 kThreadBesidesStackBytes = 256 * 1024;

// The home's sizes in /proc/self/statm, opened before it is confined.
int g_statm = -1;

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

// The largest resident size of the process so far, in bytes (a copy's counts from the size it was
// copied at).
qint64 largestResident()
{
    constexpr qint64 kKilobyte = 1024;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * kKilobyte;
}

void watchResidentSize(qint64 mostResident)
{
    std::thread([mostResident] {
        for (;;) {
            if (largestResident() > mostResident)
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

void prepareHome()
{
    ::mallopt(M_ARENA_MAX, 1);
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(kPoolThreads);
    pool->setStackSize(kPoolStackBytes);
    std::set_new_handler(&endOutOfMemory);
    std::set_terminate(&endUncaught);
    g_statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
}

Size size()
{
    Size size;
    char text[128] = {};
    const ssize_t got = g_statm < 0 ? -1 : ::pread(g_statm, text, sizeof text - 1, 0);
    if (got <= 0)
        return size;
    // "pages resident shared …", in pages; read in place.
    const QByteArray line = QByteArray::fromRawData(text, int(got));
    const int pagesEnd = line.indexOf(' ');
    const int residentEnd = line.indexOf(' ', pagesEnd + 1);
    bool pagesRead = false;
    bool residentRead = false;
    const qint64 pages = QByteArray::fromRawData(text, std::max(pagesEnd, 0)).toLongLong(&pagesRead);
    const qint64 resident = QByteArray::fromRawData(text + pagesEnd + 1, std::max(residentEnd - pagesEnd - 1, 0))
                                .toLongLong(&residentRead);
    if (pagesEnd > 0 && pagesRead && residentRead) {
        const qint64 pageBytes = ::sysconf(_SC_PAGESIZE);
        size.addressSpace = pages * pageBytes;
        size.resident = resident * pageBytes;
    }
    return size;
}

int threadCount()
{
    const int stat = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    char text[1024] = {};
    const ssize_t got = stat < 0 ? -1 : ::read(stat, text, sizeof text - 1);
    if (stat >= 0)
        ::close(stat);
    // "id (name) state parent …": the thread count is the 18th field after the name.
    const QByteArray line = QByteArray::fromRawData(text, int(std::max<ssize_t>(got, 0)));
    const int nameEnd = line.lastIndexOf(')');
    constexpr int kThreadsField = 17;
    bool read = false;
    const int threads = line.mid(nameEnd + 2).split(' ').value(kThreadsField).toInt(&read);
    return nameEnd > 0 && read ? threads : -1;
}

bool takeLimits(qint64 memoryBytes, int processorSeconds, const Size &start)
{
    const qint64 threads = kPoolThreads * (kPoolStackBytes + kThreadBesidesStackBytes);
    const rlim_t seconds = usedSeconds() + rlim_t(processorSeconds);
    const rlim_t addressSpace = rlim_t(start.addressSpace + memoryBytes + threads);
    // No core file, however the system collects them.
    if (start.addressSpace < 0 || ::prctl(PR_SET_DUMPABLE, 0) != 0 || !setLimit(RLIMIT_CORE, 0, 0)
        || !setLimit(RLIMIT_CPU, seconds, seconds + 1) || !setLimit(RLIMIT_AS, addressSpace, addressSpace))
        return false;
#ifdef ORVEX_READER_SANITIZED
    watchResidentSize(start.resident + memoryBytes);
#endif
    return true;
}

qint64 pictureMemoryBytes()
{
    struct stat status;
    return ::fstat(PictureMemory::ReaderHandle, &status) == 0 ? qint64(status.st_size) : -1;
}

bool readRequest(qint64 mostBytes, PictureRequest &request)
{
    qint64 count = 0;
    return PictureWire::readRequest([](char *data, qint64 read) { return readExactly(STDIN_FILENO, data, read); },
                                    mostBytes, request, count)
        && SealedBytes::map(SealedBytes::ReaderHandle, count, request.bytes);
}

PictureAnswer askFile(const PictureAsk &ask)
{
    static QMutex asking;
    const QMutexLocker lock(&asking);
    PictureAnswer answer;
    const qint64 mostBytes = PictureLimit::mostFileBytes(std::clamp<qint64>(ask.maxPixels, 0, MostPicturePixels));
    QByteArray asked;
    if (!PictureWire::askOf(ask, asked, answer.reason))
        return answer;
    if (!writeAll(STDOUT_FILENO, asked)
        || !PictureWire::readAnswer([](char *data, qint64 count) { return readExactly(STDIN_FILENO, data, count); },
                                    mostBytes, answer)) {
        answer = PictureAnswer();
        answer.reason = QCoreApplication::translate("ReaderProcess", "The program gave no answer for the file.");
    }
    return answer;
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
        refused.lasting = false;
        refused.reason =
            QCoreApplication::translate("ReaderProcess", "The picture cannot be written into the program's memory.");
        return writeAll(STDOUT_FILENO, PictureWire::replyHead(refused));
    }
    return writeAll(STDOUT_FILENO, PictureWire::replyHead(reply));
}

} // namespace ReaderProcess
