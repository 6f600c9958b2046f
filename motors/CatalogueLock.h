#pragma once

#include <QString>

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
