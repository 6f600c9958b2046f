#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace orvextest {

// A named pipe that notices whether anything opened it. A helper thread waits to open it for
// writing and closes it at once, so code that opens it for reading gets an empty pipe instead of
// waiting for ever; the opening is seen by the kernel's file events, queued before the open returns.
class WatchedPipe
{
public:
    explicit WatchedPipe(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_watching = m_made && m_events >= 0 && ::inotify_add_watch(m_events, m_path.constData(), IN_OPEN) >= 0;
        if (m_made)
            m_writer = std::thread([path = m_path] {
                const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            });
    }
    ~WatchedPipe()
    {
        release();
        if (m_events >= 0)
            ::close(m_events);
    }
    WatchedPipe(const WatchedPipe &) = delete;
    WatchedPipe &operator=(const WatchedPipe &) = delete;

    // The pipe was made and is watched.
    bool isReady() const { return m_watching; }
    // Whether anything opened the pipe so far.
    bool wasOpened() const
    {
        inotify_event event;
        return ::read(m_events, &event, sizeof event) > 0;
    }

private:
    // Opens the reading end without waiting, which lets the helper's opening end.
    void release()
    {
        if (!m_writer.joinable())
            return;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_writer.join();
        if (fd >= 0)
            ::close(fd);
    }

    QByteArray m_path;
    bool m_made = false;
    int m_events = -1;
    bool m_watching = false;
    std::thread m_writer;
};

} // namespace orvextest
