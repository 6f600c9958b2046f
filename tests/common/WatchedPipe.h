#pragma once

#include <QFile>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace orvextest {

// A named pipe that notices whether anything opened it, and on which no opening for reading waits.
// A helper thread opens it for writing whenever something opens it for reading and closes it at
// once, so each reader gets an empty pipe instead of waiting for ever: code that should not open the
// pipe but does fails its test at once rather than hanging it. Openings are seen by the kernel's file
// events, queued before the open returns.
class WatchedPipe
{
public:
    explicit WatchedPipe(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        const bool made = ::mkfifo(name.constData(), 0600) == 0;
        // The pipe is opened through a handle of its own: code under test may remove or replace the name.
        m_node = made ? ::open(name.constData(), O_PATH | O_CLOEXEC) : -1;
        m_reopened = "/proc/self/fd/" + QByteArray::number(m_node);
        m_events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_closes = ::inotify_init1(IN_CLOEXEC);
        m_watching = m_node >= 0 && m_events >= 0 && ::inotify_add_watch(m_events, name.constData(), IN_OPEN) >= 0;
        if (m_watching && m_closes >= 0 && ::inotify_add_watch(m_closes, name.constData(), IN_CLOSE_NOWRITE) >= 0)
            m_writer = std::thread([this] { serveReaders(); });
    }
    ~WatchedPipe()
    {
        release();
        for (int handle : {m_events, m_closes, m_node}) {
            if (handle >= 0)
                ::close(handle);
        }
    }
    WatchedPipe(const WatchedPipe &) = delete;
    WatchedPipe &operator=(const WatchedPipe &) = delete;

    // The pipe was made and is watched.
    bool isReady() const { return m_watching && m_writer.joinable(); }
    // Whether anything opened the pipe so far.
    bool wasOpened() const
    {
        inotify_event event;
        return ::read(m_events, &event, sizeof event) > 0;
    }

private:
    // Each turn waits for a reader (the open returns once one came), lets it see the end of the
    // pipe, and waits until a reader closed it before opening again.
    void serveReaders()
    {
        while (!m_ending) {
            const int fd = ::open(m_reopened.constData(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            if (m_ending)
                break;
            alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
            if (::read(m_closes, event, sizeof event) < 0 && errno != EINTR)
                break;
        }
    }

    // Ends the helper: a reading end held open lets its opening return, one opened and closed ends
    // its wait for a close.
    void release()
    {
        if (!m_writer.joinable())
            return;
        m_ending = true;
        const int held = ::open(m_reopened.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int closed = ::open(m_reopened.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (closed >= 0)
            ::close(closed);
        m_writer.join();
        if (held >= 0)
            ::close(held);
    }

    int m_node = -1;
    QByteArray m_reopened;
    int m_events = -1;
    int m_closes = -1;
    bool m_watching = false;
    std::atomic<bool> m_ending{false};
    std::thread m_writer;
};

} // namespace orvextest
