/*
 * Counts the processors in the calling thread's affinity mask, or takes Qt's thread count when
 * that query fails.
 */
#include "foundation/ProcessorCount.h"

#include <QThread>

#include <algorithm>

#include <sched.h>

int usableProcessorCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, QThread::idealThreadCount());
}
