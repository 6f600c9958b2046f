#include "FolderLockWatch.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <utility>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QMutex g_mutex;
bool g_watching = false;
dev_t g_folderDevice = 0;
ino_t g_folderNode = 0;
QStringList g_files;
QStringList g_calls;

bool isWatchedFolder(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && status.st_dev == g_folderDevice && status.st_ino == g_folderNode;
}

void record(int fd, bool taken)
{
    QMutexLocker lock(&g_mutex);
    if (!g_watching || !isWatchedFolder(fd))
        return;
    QString call = taken ? QStringLiteral("taken:") : QStringLiteral("given back:");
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
    const int result = static_cast<int>(::syscall(SYS_flock, fd, operation));
    if (result == 0 && (operation & LOCK_EX))
        record(fd, true);
    return result;
}
