#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

// What a process leaves that outlives a call: processes it started that still exist (running or not
// collected), handles it holds open and memory it maps of a file in memory (memfd).
namespace orvextest {

struct ProcessTraces
{
    int children = 0;
    int handles = 0;
    int memoryFileMaps = 0;
};

// The processes whose parent is this one, from their /proc/<id>/stat ("id (name) state parent ...").
inline int childProcessCount()
{
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    int count = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        entry.toLongLong(&isProcess);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self)
            ++count;
    }
    return count;
}

// The mappings of this process of a file that lives in memory only, from /proc/self/maps.
inline int memoryFileMapCount()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    return int(maps.readAll().count("/memfd:"));
}

inline ProcessTraces processTraces()
{
    ProcessTraces traces;
    traces.children = childProcessCount();
    traces.handles = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
    traces.memoryFileMaps = memoryFileMapCount();
    return traces;
}

} // namespace orvextest
