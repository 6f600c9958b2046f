#pragma once

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace orvextest {

// A read-only stream of a head followed by one byte repeated for ever (or up to a length), made as
// it is read: a document of gigabytes that takes no room. It counts the bytes read from it.
class GeneratedStream : public QIODevice
{
public:
    GeneratedStream(const QByteArray &head, char repeated, qint64 length = -1)
        : m_head(head), m_repeated(repeated), m_length(length)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesRead() const { return m_read; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_length >= 0)
            maxSize = std::min(maxSize, m_length - m_read);
        qint64 given = 0;
        if (m_read < m_head.size()) {
            given = std::min<qint64>(maxSize, m_head.size() - m_read);
            std::memcpy(data, m_head.constData() + m_read, size_t(given));
        }
        std::memset(data + given, m_repeated, size_t(maxSize - given));
        m_read += maxSize;
        return maxSize > 0 || m_length < 0 ? maxSize : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    char m_repeated;
    qint64 m_length;
    qint64 m_read = 0;
};

} // namespace orvextest
