/*
 * Adds one before each raw system call, so failed syncs count too; the total is never reset.
 */
#include "SyncCount.h"

#include <atomic>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> syncCalls{0};

} // namespace

int synccount::calls()
{
    return syncCalls.load();
}

extern "C" int fsync(int fd)
{
    ++syncCalls;
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    ++syncCalls;
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
