#include "sim6dof/RunHandOff.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QThreadPool>

void runWhileEventsFlow(const std::function<void()> &work)
{
    QEventLoop loop;
    QSemaphore ended;
    // A pooled thread saves starting one for every run.
    QThreadPool::globalInstance()->start([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        ended.release();
    });
    loop.exec();
    ended.acquire();
}
