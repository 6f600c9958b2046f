/*
 * Holds an flock on a catalogue's current file from construction to destruction; when no lock can
 * be had, the object simply holds none.
 */
#include "motors/CatalogueLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString &path, struct stat &info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    // Inode numbers are unique only within one device, so both are compared.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

CatalogueLock::CatalogueLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A file replaced while we waited for its lock is locked again under its name.
    for (;;) {
        struct stat named;
        if (!statOf(path, named) || !S_ISREG(named.st_mode))
            return;
        // O_NONBLOCK keeps the open from hanging if the name has meanwhile become a pipe.
        const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            return;
        int locked = -1;
        do
            locked = ::flock(descriptor, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat held;
        // The lock belongs to the opened file, not to its name, so it counts only if the name
        // still leads to that file.
        if (locked == 0 && ::fstat(descriptor, &held) == 0 && statOf(path, named) && sameFile(held, named)) {
            m_descriptor = descriptor;
            return;
        }
        ::close(descriptor);
        if (locked != 0)
            return;
    }
}

CatalogueLock::~CatalogueLock()
{
    // Closing the descriptor releases the lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}
