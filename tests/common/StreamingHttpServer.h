#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QWaitCondition>

class QTcpSocket;

// A plain HTTP server on 127.0.0.1 on a thread of its own. It answers every request with status 200
// and a body of the given size made as it goes (the prefix, then blanks), written as fast as the
// connection takes it; so the caller's thread may block while the body goes out, and no copy of a
// large body is held. It counts the body bytes the connection took.
class StreamingHttpServer : public QThread
{
public:
    // announced: the head gives the body's length.
    StreamingHttpServer(const QByteArray &prefix, qint64 size, bool announced);
    ~StreamingHttpServer() override;

    // "http://127.0.0.1:<port>", without a trailing "/".
    QString url() const;
    qint64 sentBytes() const;
    // Blocks until the connection took at least that many body bytes, at most timeoutMs; whether it did.
    bool waitUntilSent(qint64 bytes, int timeoutMs) const;

protected:
    void run() override;

private:
    // Writes while the connection's buffer is low; closes once the whole body went out.
    void pump(QTcpSocket *socket, qint64 &offset) const;
    void countWritten(qint64 bytes, qint64 &headLeft);

    const QByteArray m_prefix;
    const qint64 m_size;
    const bool m_announced;
    quint16 m_port = 0;
    QSemaphore m_listening;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_sentChanged;
    qint64 m_sent = 0;
};
