#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace orvextest {

// A file that another program appends to while it is read: the bytes are appended once a reader has
// read from it the first time, that is after it opened the file and found its size. A reader that
// kept to the size it found reads none of them. The watch ends with the object.
class GrowingFile
{
public:
    GrowingFile(const QString &path, const QByteArray &appended) : m_path(QFile::encodeName(path)), m_appended(appended)
    {
        m_watch = ::inotify_init1(IN_CLOEXEC);
        if (m_watch >= 0 && ::inotify_add_watch(m_watch, m_path.constData(), IN_ACCESS) >= 0)
            m_thread = std::thread([this] { appendOnFirstRead(); });
    }
    ~GrowingFile()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_watch >= 0)
            ::close(m_watch);
    }
    GrowingFile(const GrowingFile &) = delete;
    GrowingFile &operator=(const GrowingFile &) = delete;

    bool isWatching() const { return m_thread.joinable(); }
    // Whether the bytes were appended: the file was read while it was watched.
    bool grew() const { return m_grew; }

private:
    void appendOnFirstRead()
    {
        pollfd watched{m_watch, POLLIN, 0};
        while (!m_stop) {
            if (::poll(&watched, 1, 20) <= 0)
                continue;
            char events[4096];
            if (::read(m_watch, events, sizeof events) <= 0)
                continue;
            const int file = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (file < 0)
                return;
            m_grew = ::write(file, m_appended.constData(), size_t(m_appended.size())) == m_appended.size();
            ::close(file);
            return;
        }
    }

    QByteArray m_path;
    QByteArray m_appended;
    int m_watch = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_grew{false};
};

} // namespace orvextest
