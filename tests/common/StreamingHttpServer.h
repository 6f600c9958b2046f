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
// large body is held. It counts the body bytes the connection took. Or it answers with a head that
// never ends: the status line, then header bytes of the given size and nothing more, the connection
// left open; it then counts the header bytes taken.
class StreamingHttpServer : public QThread
{
public:
    enum class Head {
        Complete,     // the head ends, and the body follows
        EndlessLine,  // one header line that never ends
        EndlessLines, // header lines, never the blank line that ends them
    };

    // announced: the head gives the body's length.
    StreamingHttpServer(const QByteArray &prefix, qint64 size, bool announced);
    // A head that never ends, of that many bytes after the status line.
    StreamingHttpServer(Head head, qint64 size);
    ~StreamingHttpServer() override;

    // "http://127.0.0.1:<port>", without a trailing "/".
    QString url() const;
    qint64 sentBytes() const;
    // Blocks until the connection took at least that many body bytes, at most timeoutMs; whether it did.
    bool waitUntilSent(qint64 bytes, int timeoutMs) const;
    // Blocks until a connection was made and the client closed every connection, at most timeoutMs;
    // whether it did.
    bool waitUntilClosed(int timeoutMs) const;

protected:
    void run() override;

private:
    // Writes while the connection's buffer is low; closes once the whole body went out.
    void pump(QTcpSocket *socket, qint64 &offset) const;
    void countWritten(qint64 bytes, qint64 &headLeft);
    void noteConnections(int change);
    // The bytes of the reply at the offset, a chunk at most.
    QByteArray chunkAt(qint64 offset) const;

    const QByteArray m_prefix;
    const qint64 m_size;
    const bool m_announced;
    const Head m_head = Head::Complete;
    quint16 m_port = 0;
    QSemaphore m_listening;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_sentChanged;
    qint64 m_sent = 0;
    int m_connections = 0; // made so far
    int m_open = 0;
};

// A client's deadline where the test is not about the deadline: it only ends a hang, however slow the
// machine.
constexpr int kHangBoundMs = 10 * 60 * 1000;

// A head that never ends, in the time a test takes: far more than a client takes in that time.
constexpr qint64 kEndlessHeadBytes = qint64(4) * 1024 * 1024 * 1024;

// Checks that a client that gave up an exchange with the server ended it: the connection is closed
// (a wait that only ends a hang), and for a second after that the server hands out no byte more and
// the heap grows by less than 1 MB. Empty when so, else what went on.
QString whatGoesOnAfterGivingUp(const StreamingHttpServer &server);

