/*
 * Replaces flock and nanosleep for the process to log exclusive locks and unlocks on one folder
 * and to add up the waits for them. flock reports an attempt, makes the system call and records
 * the result; nanosleep counts sleeps while the thread's last attempt stands refused. The log and
 * the total are shared under g_mutex, while the refusal and its sleeps belong to a thread.
 */
#include "FolderLockWatch.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <utility>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

QMutex g_mutex;
bool g_watching = false;
dev_t g_folderDevice = 0;
ino_t g_folderNode = 0;
QStringList g_files;
QStringList g_calls;
qint64 g_waitedNs = 0;

// Whether this thread's last attempt at the watched lock found it held, and what it has slept since.
thread_local bool t_refused = false;
thread_local qint64 t_sleptNs = 0;

// Compares device and inode, so any descriptor of the folder matches, whatever path opened it. The
// caller holds g_mutex.
bool isWatchedFolder(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && status.st_dev == g_folderDevice && status.st_ino == g_folderNode;
}

// An attempt at the lock on fd begins: the sleeps since a refused attempt were a wait for it.
bool beginAttempt(int fd)
{
    QMutexLocker lock(&g_mutex);
    if (!g_watching || !isWatchedFolder(fd))
        return false;
    // Two sleeps of 10 ms after a refusal add 20000000 ns here, which waitedMs() gives as 20.
    // Sleeps with no further attempt are not counted.
    if (t_refused)
        g_waitedNs += t_sleptNs;
    t_sleptNs = 0;
    return true;
}

void record(int fd, bool taken)
{
    QMutexLocker lock(&g_mutex);
    if (!g_watching || !isWatchedFolder(fd))
        return;
    QString call = taken ? QStringLiteral("taken:") : QStringLiteral("given back:");
    // Runs under g_mutex, so sizesOf() must not lock it: a QMutex is not recursive.
    for (const qint64 bytes : folderlocks::sizesOf(g_files))
        call += QLatin1Char(' ') + QString::number(bytes);
    g_calls << call;
}

} // namespace

void folderlocks::watch(const QString &folder, const QStringList &files)
{
    QMutexLocker lock(&g_mutex);
    struct stat status;
    g_watching = ::stat(QFile::encodeName(folder).constData(), &status) == 0;
    g_folderDevice = status.st_dev;
    g_folderNode = status.st_ino;
    g_files = files;
    g_calls.clear();
    g_waitedNs = 0;
}

void folderlocks::stop()
{
    QMutexLocker lock(&g_mutex);
    g_watching = false;
}

QStringList folderlocks::take()
{
    QMutexLocker lock(&g_mutex);
    return std::exchange(g_calls, {});
}

double folderlocks::waitedMs()
{
    QMutexLocker lock(&g_mutex);
    return g_waitedNs / 1e6;
}

QVector<qint64> folderlocks::sizesOf(const QStringList &files)
{
    QVector<qint64> sizes;
    for (const QString &file : files) {
        struct stat status;
        sizes.append(::lstat(QFile::encodeName(file).constData(), &status) == 0 ? qint64(status.st_size) : -1);
    }
    return sizes;
}

extern "C" int flock(int fd, int operation)
{
    // Recorded while the lock is still held as it is given back, and once it holds as it is taken.
    if (operation & LOCK_UN)
        record(fd, false);
    const bool attempt = (operation & LOCK_EX) && beginAttempt(fd);
    // A direct system call, since calling flock() here would call this function again.
    const int result = static_cast<int>(::syscall(SYS_flock, fd, operation));
    const int error = errno;
    if (attempt)
        t_refused = result != 0 && error == EWOULDBLOCK;
    if (result == 0 && (operation & LOCK_EX))
        record(fd, true);
    // record() makes calls that can change errno, so the caller gets back the value of the lock
    // call.
    errno = error;
    return result;
}

extern "C" int nanosleep(const struct timespec *asked, struct timespec *left)
{
    const int result = static_cast<int>(::syscall(SYS_nanosleep, asked, left));
    const int error = errno;
    if (t_refused && asked) {
        qint64 sleptNs = qint64(asked->tv_sec) * 1000000000 + asked->tv_nsec;
        // An interrupted sleep counts for the part slept: 5 ms asked with 2 ms left adds 3 ms.
        if (result != 0 && error == EINTR && left)
            sleptNs -= qint64(left->tv_sec) * 1000000000 + left->tv_nsec;
        t_sleptNs += sleptNs;
    }
    errno = error;
    return result;
}
