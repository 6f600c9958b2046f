/*
 * Polls in slices of at most 1,000,000 ms and starts again with the time then left, so a long
 * deadline fits poll's int and a signal does not lengthen the wait.
 */
#include "pictures/HandleWait.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>

bool awaitHandle(int handle, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{handle, events, 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        // A deadline that never passes leaves -1, which poll takes as no timeout.
        const int ready = ::poll(&entry, 1, int(std::min<qint64>(left, 1000 * 1000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}
