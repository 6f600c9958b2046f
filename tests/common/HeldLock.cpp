/*
 * Reads the kernel's list afresh on each call, so a caller can poll it while a lock is held.
 */
#include "HeldLock.h"

#include <QList>

namespace orvextest {

int lockWaiters(quint64 inode)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    int waiters = 0;
    const QByteArray ending = ':' + QByteArray::number(inode);
    for (const QByteArray &line : locks.readAll().split('\n')) {
        // With its colon, inode 23 does not match a field ending in ":123".
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: -> FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF"
        if (fields.size() > 6 && fields.at(1) == "->" && fields.at(2) == "FLOCK" && fields.at(6).endsWith(ending))
            ++waiters;
    }
    return waiters;
}

} // namespace orvextest
