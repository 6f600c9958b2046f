/*
 * Counts path calls by defining the C functions themselves and passing each on as a raw system
 * call, since calling the library function of the same name would come back here. watch and stop
 * switch the counting through the folder length alone.
 */
#include "PathCallCount.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

char g_folder[PATH_MAX];
std::atomic<size_t> g_folderLength{0}; // 0: nothing watched
std::atomic<int> g_pathCalls{0};

void count(const char *path)
{
    const size_t length = g_folderLength.load();
    // The character after the prefix must end a path component: with /tmp/a watched, /tmp/a and
    // /tmp/a/x count, but /tmp/ab does not.
    if (length > 0 && path && std::strncmp(path, g_folder, length) == 0
        && (path[length] == '/' || path[length] == '\0'))
        ++g_pathCalls;
}

} // namespace

void pathcalls::watch(const QString &folder)
{
    // Counting is off while the folder bytes change; the new length is stored last.
    g_folderLength.store(0);
    const QByteArray bytes = folder.toLocal8Bit();
    std::strncpy(g_folder, bytes.constData(), sizeof g_folder - 1);
    g_pathCalls.store(0);
    g_folderLength.store(std::strlen(g_folder));
}

void pathcalls::stop()
{
    g_folderLength.store(0);
}

int pathcalls::calls()
{
    return g_pathCalls.load();
}

extern "C" int statx(int directory, const char *path, int flags, unsigned int mask, struct statx *buffer) noexcept
{
    count(path);
    return static_cast<int>(::syscall(SYS_statx, directory, path, flags, mask, buffer));
}

extern "C" int access(const char *path, int mode) noexcept
{
    count(path);
    return static_cast<int>(::syscall(SYS_access, path, mode));
}

extern "C" int renameat2(int fromDirectory, const char *from, int toDirectory, const char *to, unsigned int flags) noexcept
{
    count(from);
    return static_cast<int>(::syscall(SYS_renameat2, fromDirectory, from, toDirectory, to, flags));
}

extern "C" int unlink(const char *path) noexcept
{
    count(path);
    return static_cast<int>(::syscall(SYS_unlink, path));
}
