/*
 * Replaces fstat for the program it is linked into, so that chosen files report the same inode
 * number and times and differ only in their device number. The files are recognised by their real
 * device and inode.
 */
#include "FileIdentitySeam.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Twin
{
    dev_t device;
    ino_t node;
};

QMutex g_mutex;
QVector<Twin> g_twins;

constexpr ino_t kTwinNode = 7;
constexpr time_t kTwinTimeS = 1000000000;

} // namespace

void fileidentity::makeTwins(const QStringList &files)
{
    QMutexLocker lock(&g_mutex);
    g_twins.clear();
    for (const QString &file : files) {
        struct stat status;
        if (::stat(QFile::encodeName(file).constData(), &status) == 0)
            g_twins.append({status.st_dev, status.st_ino});
    }
}

void fileidentity::stop()
{
    QMutexLocker lock(&g_mutex);
    g_twins.clear();
}

extern "C" int fstat(int fd, struct stat *status)
{
    // Calls the kernel directly, since calling fstat by name would end up here again.
    const int result = static_cast<int>(::syscall(SYS_fstat, fd, status));
    if (result != 0)
        return result;
    QMutexLocker lock(&g_mutex);
    for (int i = 0; i < g_twins.size(); ++i) {
        if (g_twins[i].device == status->st_dev && g_twins[i].node == status->st_ino) {
            // The index keeps the devices apart: the first two files get 0x7e570000 and
            // 0x7e570001.
            status->st_dev = dev_t(0x7e570000 + i);
            status->st_ino = kTwinNode;
            status->st_mtim = {kTwinTimeS, 0};
            status->st_ctim = {kTwinTimeS, 0};
            break;
        }
    }
    return result;
}
