/*
 * Stands in for the process's write: each call goes on to the next definition, and while a file is
 * watched the bytes are also kept in a list. watch sets the path and empties the list, write fills
 * it, and writes returns a copy under the same mutex.
 */
#include "FileWriteLog.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

char g_path[PATH_MAX];
std::atomic<bool> g_watching{false};
std::mutex g_mutex;
QList<QByteArray> g_writes;

// Whether the descriptor is open on the watched file, by the link /proc/self/fd/<fd>.
bool watched(int fd)
{
    char link[32] = "/proc/self/fd/";
    char digits[12];
    int count = 0;
    // Digits come out last first, so 10 is stored as 0, 1 and copied back reversed; descriptor 0
    // still gives one digit.
    for (unsigned int rest = static_cast<unsigned int>(fd); count == 0 || rest > 0; rest /= 10)
        digits[count++] = static_cast<char>('0' + rest % 10);
    size_t end = std::strlen(link);
    while (count > 0)
        link[end++] = digits[--count];
    link[end] = '\0';
    char target[PATH_MAX];
    // The link's text arrives without a terminator, hence the byte held back.
    const long length = ::syscall(SYS_readlinkat, AT_FDCWD, link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return std::strcmp(target, g_path) == 0;
}

} // namespace

void filewrites::watch(const QString &path)
{
    g_watching.store(false);
    // The descriptor's link shows a resolved path, so the watched one must be resolved too.
    const QByteArray bytes = QFileInfo(path).canonicalFilePath().toLocal8Bit();
    std::strncpy(g_path, bytes.constData(), sizeof g_path - 1);
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_writes.clear();
    g_watching.store(true);
}

void filewrites::stop()
{
    g_watching.store(false);
}

QList<QByteArray> filewrites::writes()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_writes;
}

extern "C" ssize_t write(int fd, const void *buffer, size_t size)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static std::atomic<Write> next{nullptr};
    if (!next.load())
        next.store(reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write")));
    const ssize_t written = next.load()(fd, buffer, size);
    // Looking up the descriptor can change errno, which the caller must see as the real write left
    // it.
    const int error = errno;
    if (g_watching.load() && fd >= 0 && watched(fd)) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_writes.append(QByteArray(static_cast<const char *>(buffer), static_cast<int>(size)));
    }
    errno = error;
    return written;
}
