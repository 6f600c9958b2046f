// The full disk of FullDisk.h. Each call is looked up as the next definition after this library
// (dlsym with RTLD_NEXT): the C library's, or the address sanitizer's when the test executable holds
// its runtime, whose own interceptors find this library the same way.

#define _GNU_SOURCE

#include "FullDisk.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// The reflink requests of linux/fs.h, which would share a file's blocks without writing them.
#define CLONE_REQUEST 0x40049409UL       // FICLONE
#define CLONE_RANGE_REQUEST 0x4020940dUL // FICLONERANGE
#define DEDUPE_RANGE_REQUEST 0xc0189436UL // FIDEDUPERANGE

static char g_folder[PATH_MAX];
static size_t g_folderLength;
static int g_armed;
// The bytes the disk still takes before it is full; -1: none.
static long long g_room = -1;

// The next definition of the named function, found once.
#define REAL(name)                                                                             \
    static __typeof__(&name) real_##name;                                                      \
    if (!__atomic_load_n(&real_##name, __ATOMIC_ACQUIRE)) {                                    \
        __typeof__(&name) found = (__typeof__(&name))dlsym(RTLD_NEXT, #name);                  \
        __atomic_store_n(&real_##name, found, __ATOMIC_RELEASE);                               \
    }                                                                                          \
    if (!real_##name) {                                                                        \
        errno = ENOSYS;                                                                        \
        return -1;                                                                             \
    }

int orvex_full_disk_arm(const char *folder)
{
    return orvex_full_disk_arm_with_room(folder, 0);
}

int orvex_full_disk_arm_with_room(const char *folder, size_t room)
{
    char resolved[PATH_MAX];
    if (!realpath(folder, resolved))
        return errno;
    __atomic_store_n(&g_armed, 0, __ATOMIC_RELEASE);
    strcpy(g_folder, resolved);
    g_folderLength = strlen(resolved);
    __atomic_store_n(&g_room, room > (size_t)LLONG_MAX ? LLONG_MAX : (long long)room, __ATOMIC_RELEASE);
    __atomic_store_n(&g_armed, 1, __ATOMIC_RELEASE);
    return 0;
}

void orvex_full_disk_disarm(void)
{
    __atomic_store_n(&g_armed, 0, __ATOMIC_RELEASE);
}

// Whether the descriptor is a file under the armed folder (a removed or unnamed one included, which
// the kernel names "<folder>/<name> (deleted)").
static int isFull(int descriptor)
{
    if (!__atomic_load_n(&g_armed, __ATOMIC_ACQUIRE) || descriptor < 0)
        return 0;
    char link[40];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return 0;
    target[length] = '\0';
    return (size_t)length > g_folderLength && strncmp(target, g_folder, g_folderLength) == 0
        && target[g_folderLength] == '/';
}

// The bytes of the call that the disk takes, taken from its room: count, or fewer as the disk fills.
static size_t taken(size_t count)
{
    long long room = __atomic_load_n(&g_room, __ATOMIC_ACQUIRE);
    for (;;) {
        const size_t bytes = room <= 0 ? 0 : (size_t)room < count ? (size_t)room : count;
        if (bytes == 0 || __atomic_compare_exchange_n(&g_room, &room, room - (long long)bytes, 0, __ATOMIC_ACQ_REL,
                                                      __ATOMIC_ACQUIRE))
            return bytes;
    }
}

// A call that would add bytes to a file of the full folder: nothing is written. Only calls of one
// range (write, pwrite) take a part of the room; the others take their bytes whole or not at all.
static int refused(int descriptor, size_t bytes)
{
    if (bytes == 0 || !isFull(descriptor))
        return 0;
    if (__atomic_load_n(&g_room, __ATOMIC_ACQUIRE) >= (long long)bytes && taken(bytes) == bytes)
        return 0;
    errno = ENOSPC;
    return 1;
}

// The bytes of a write of one range that the disk takes: all of them outside the folder, as many as
// fit the room inside it (a file system that fills in the middle of a write writes part of it), none
// (errno ENOSPC) when it is full.
static size_t accepted(int descriptor, size_t count)
{
    if (count == 0 || !isFull(descriptor))
        return count;
    const size_t bytes = taken(count);
    if (bytes == 0)
        errno = ENOSPC;
    return bytes;
}

static size_t totalOf(const struct iovec *vector, int count)
{
    size_t total = 0;
    for (int i = 0; vector && i < count; ++i)
        total += vector[i].iov_len;
    return total;
}

ssize_t write(int descriptor, const void *bytes, size_t count)
{
    REAL(write)
    const size_t part = accepted(descriptor, count);
    return part == 0 && count > 0 ? -1 : real_write(descriptor, bytes, part);
}

ssize_t writev(int descriptor, const struct iovec *vector, int count)
{
    REAL(writev)
    return refused(descriptor, totalOf(vector, count)) ? -1 : real_writev(descriptor, vector, count);
}

ssize_t pwrite(int descriptor, const void *bytes, size_t count, off_t offset)
{
    REAL(pwrite)
    const size_t part = accepted(descriptor, count);
    return part == 0 && count > 0 ? -1 : real_pwrite(descriptor, bytes, part, offset);
}

ssize_t pwrite64(int descriptor, const void *bytes, size_t count, off64_t offset)
{
    REAL(pwrite64)
    const size_t part = accepted(descriptor, count);
    return part == 0 && count > 0 ? -1 : real_pwrite64(descriptor, bytes, part, offset);
}

ssize_t pwritev(int descriptor, const struct iovec *vector, int count, off_t offset)
{
    REAL(pwritev)
    return refused(descriptor, totalOf(vector, count)) ? -1 : real_pwritev(descriptor, vector, count, offset);
}

ssize_t pwritev64(int descriptor, const struct iovec *vector, int count, off64_t offset)
{
    REAL(pwritev64)
    return refused(descriptor, totalOf(vector, count)) ? -1 : real_pwritev64(descriptor, vector, count, offset);
}

ssize_t pwritev2(int descriptor, const struct iovec *vector, int count, off_t offset, int flags)
{
    REAL(pwritev2)
    return refused(descriptor, totalOf(vector, count)) ? -1
                                                        : real_pwritev2(descriptor, vector, count, offset, flags);
}

ssize_t pwritev64v2(int descriptor, const struct iovec *vector, int count, off64_t offset, int flags)
{
    REAL(pwritev64v2)
    return refused(descriptor, totalOf(vector, count)) ? -1
                                                        : real_pwritev64v2(descriptor, vector, count, offset, flags);
}

ssize_t sendfile(int target, int source, off_t *offset, size_t count)
{
    REAL(sendfile)
    return refused(target, count) ? -1 : real_sendfile(target, source, offset, count);
}

ssize_t sendfile64(int target, int source, off64_t *offset, size_t count)
{
    REAL(sendfile64)
    return refused(target, count) ? -1 : real_sendfile64(target, source, offset, count);
}

ssize_t copy_file_range(int source, off64_t *sourceOffset, int target, off64_t *targetOffset, size_t count,
                        unsigned int flags)
{
    REAL(copy_file_range)
    return refused(target, count) ? -1
                                  : real_copy_file_range(source, sourceOffset, target, targetOffset, count, flags);
}

ssize_t splice(int source, off64_t *sourceOffset, int target, off64_t *targetOffset, size_t count, unsigned int flags)
{
    REAL(splice)
    return refused(target, count) ? -1 : real_splice(source, sourceOffset, target, targetOffset, count, flags);
}

int fallocate(int descriptor, int mode, off_t offset, off_t length)
{
    REAL(fallocate)
    return refused(descriptor, (size_t)length) ? -1 : real_fallocate(descriptor, mode, offset, length);
}

int fallocate64(int descriptor, int mode, off64_t offset, off64_t length)
{
    REAL(fallocate64)
    return refused(descriptor, (size_t)length) ? -1 : real_fallocate64(descriptor, mode, offset, length);
}

// posix_fallocate returns its error instead of setting errno.
int posix_fallocate(int descriptor, off_t offset, off_t length)
{
    REAL(posix_fallocate)
    return refused(descriptor, (size_t)length) ? ENOSPC : real_posix_fallocate(descriptor, offset, length);
}

int posix_fallocate64(int descriptor, off64_t offset, off64_t length)
{
    REAL(posix_fallocate64)
    return refused(descriptor, (size_t)length) ? ENOSPC : real_posix_fallocate64(descriptor, offset, length);
}

int ioctl(int descriptor, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    REAL(ioctl)
    const int sharing = request == CLONE_REQUEST || request == CLONE_RANGE_REQUEST || request == DEDUPE_RANGE_REQUEST;
    return sharing && refused(descriptor, 1) ? -1 : real_ioctl(descriptor, request, argument);
}
