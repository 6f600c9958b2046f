// A machine of eight processors, as the picture reader sees it when this library is loaded before the C
// library: the affinity mask, the processors on line and configured. Qt's global thread pool takes its
// size from them, so the ordinary pictures' test reads with a pool of eight threads on any machine.

#define _GNU_SOURCE

#include <sched.h>
#include <string.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <dlfcn.h>

enum { kProcessors = 8 };

int sched_getaffinity(pid_t pid, size_t size, cpu_set_t *mask)
{
    (void)pid;
    memset(mask, 0, size);
    for (int cpu = 0; cpu < kProcessors && (size_t)cpu < 8 * size; ++cpu)
        CPU_SET_S(cpu, size, mask);
    return 0;
}

long sysconf(int name)
{
    if (name == _SC_NPROCESSORS_ONLN || name == _SC_NPROCESSORS_CONF)
        return kProcessors;
    static long (*next)(int);
    if (!next)
        next = (long (*)(int))dlsym(RTLD_NEXT, "sysconf");
    return next(name);
}

int get_nprocs(void)
{
    return kProcessors;
}

int get_nprocs_conf(void)
{
    return kProcessors;
}
