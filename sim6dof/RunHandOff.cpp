/*
 * Pairs a worker thread with a local event loop that the worker's end quits.
 */
#include "sim6dof/RunHandOff.h"

#include <QEventLoop>

#include <thread>

void runWhileEventsFlow(const std::function<void()> &work)
{
    QEventLoop loop;
    std::thread worker([&] {
        work();
        // Queued, so a quit posted before exec() starts is not lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}
