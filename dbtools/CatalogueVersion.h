#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One version of a catalogue file: whether it exists, its size, time of last change, file number
// and a digest of its bytes. Two versions differ when the file was replaced, written or removed in
// between, even within one tick of the file system's clock.
struct CatalogueVersion
{
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray digest;

    // The version the path names now (links followed). A file that is not a regular one is not read.
    static CatalogueVersion of(const QString &path);
    bool operator==(const CatalogueVersion &other) const;
    bool operator!=(const CatalogueVersion &other) const { return !(*this == other); }
};

// An exclusive lock on a catalogue file while it lives, so that two programs, or two windows, that
// check a catalogue's version and then replace it do both in turn. Every writer that replaces the
// file by a rename takes it first; a lock taken on a file that was meanwhile replaced is taken
// again on the new one. A missing file is not locked.
class CatalogueLock
{
public:
    explicit CatalogueLock(const QString &path);
    ~CatalogueLock();
    CatalogueLock(const CatalogueLock &) = delete;
    CatalogueLock &operator=(const CatalogueLock &) = delete;

private:
    int m_descriptor = -1;
};
