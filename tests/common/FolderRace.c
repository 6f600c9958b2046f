// The folder race of FolderRace.h. mkdir is looked up as the next definition after this library, as
// FullDisk.c looks up the write calls.

#define _GNU_SOURCE

#include "FolderRace.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char g_path[PATH_MAX];
static int g_armed;
static int g_ran;
static enum OrvexRaceEntry g_entry;

void orvex_folder_race_arm(const char *path, enum OrvexRaceEntry entry)
{
    // Switching off first keeps new mkdir calls from reading the path while it is rewritten; the
    // release store of 1 at the end publishes path and entry together.
    __atomic_store_n(&g_armed, 0, __ATOMIC_RELEASE);
    // The last byte is never written and stays zero, so even an overlong path ends in a
    // terminator.
    strncpy(g_path, path, sizeof g_path - 1);
    g_entry = entry;
    __atomic_store_n(&g_ran, 0, __ATOMIC_RELEASE);
    __atomic_store_n(&g_armed, 1, __ATOMIC_RELEASE);
}

void orvex_folder_race_disarm(void)
{
    __atomic_store_n(&g_armed, 0, __ATOMIC_RELEASE);
}

int orvex_folder_race_ran(void)
{
    return __atomic_load_n(&g_ran, __ATOMIC_ACQUIRE);
}

int mkdir(const char *path, mode_t mode)
{
    static __typeof__(&mkdir) real_mkdir;
    if (!__atomic_load_n(&real_mkdir, __ATOMIC_ACQUIRE))
        __atomic_store_n(&real_mkdir, (__typeof__(&mkdir))dlsym(RTLD_NEXT, "mkdir"), __ATOMIC_RELEASE);
    if (!real_mkdir) {
        errno = ENOSYS;
        return -1;
    }
    // The exchange from 1 to 0 lets only one thread claim an arming, so a second mkdir of the same
    // path passes straight through.
    int armed = 1;
    if (__atomic_load_n(&g_armed, __ATOMIC_ACQUIRE) && strcmp(path, g_path) == 0
        && __atomic_compare_exchange_n(&g_armed, &armed, 0, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
        if (g_entry == OrvexRaceFolder) {
            real_mkdir(path, 0755);
        } else {
            const int file = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (file >= 0) {
                (void)!write(file, "taken", 5);
                close(file);
            }
        }
        __atomic_store_n(&g_ran, 1, __ATOMIC_RELEASE);
    }
    // Once an entry has been planted, this call fails with EEXIST, just as it would after a lost
    // race.
    return real_mkdir(path, mode);
}
