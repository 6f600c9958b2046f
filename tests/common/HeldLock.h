#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include <sys/stat.h>

// Another writer of a file (a second window or program) that holds the file's lock (flock) while the
// code under test wants it.
namespace orvextest {

// The processes and threads waiting for a lock (flock) on the file of the inode, as the kernel lists
// them in /proc/locks; -1 when that list cannot be read.
int lockWaiters(quint64 inode);

// Whether the other writer saw the call wait for the lock, and whether its change was made.
struct HeldLockRun
{
    bool sawWaiting = false;
    bool changed = false;
};

// Runs the call on this thread while another writer, on a thread of its own, holds the lock of the
// file: the writer takes its lock (a Lock made with the path) before the call starts, waits until the
// call waits for a lock on the same file or has ended without one, then makes its change (true when
// made; no test macros there, it runs on the writer's thread) and lets the lock go.
template <typename Lock, typename Call>
HeldLockRun whileAnotherWriterHoldsTheLock(const QString &path, const std::function<bool()> &change, Call call)
{
    std::atomic<bool> locked{false};
    std::atomic<bool> callEnded{false};
    HeldLockRun run;
    std::thread writer([&] {
        Lock lock(path);
        struct stat held;
        const quint64 inode = ::stat(QFile::encodeName(path).constData(), &held) == 0 ? held.st_ino : 0;
        locked = true;
        // The deadline only bounds a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!callEnded && !(run.sawWaiting = lockWaiters(inode) > 0) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        run.changed = change();
    });
    while (!locked)
        std::this_thread::yield();
    call();
    callEnded = true;
    writer.join();
    return run;
}

// A change of another writer: the bytes written beside the file and renamed over it.
inline bool replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".other");
    QFile file(temporary);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace orvextest
