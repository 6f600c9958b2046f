/*
 * Serves a response of a chosen size from a thread of its own, making the bytes as they are needed
 * instead of holding them all. run() accepts connections and answers once a request's head is
 * complete; from then on pump() refills the socket whenever bytes have left it. The counters of
 * sent bytes and connections are shared with the test's thread under m_mutex, and m_sentChanged
 * wakes the waiting methods when either changes. whatGoesOnAfterGivingUp() uses them to see
 * whether a client has really stopped.
 */
#include "StreamingHttpServer.h"
#include "HeapPeak.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;
// Refilling stops at this much unsent data, so with one last chunk of 64 KB a socket holds less
// than 320 KB, whatever the response's size.
constexpr qint64 kLowWaterBytes = 256 * 1024;

// A header line of 64 bytes, for the head without end.
const QByteArray kHeaderLine = "X-Padding: " + QByteArray(51, 'a') + "\r\n";

} // namespace

StreamingHttpServer::StreamingHttpServer(const QByteArray &prefix, qint64 size, bool announced)
    : m_prefix(prefix), m_size(size), m_announced(announced)
{
    start();
    // Waits until run() has tried to listen, so that m_port is settled before it is read here and
    // in url().
    m_listening.acquire();
    if (m_port == 0)
        qFatal("the streaming server cannot listen");
}

StreamingHttpServer::StreamingHttpServer(Head head, qint64 size)
    : m_prefix(head == Head::EndlessLine ? QByteArray("X-Padding: ") : QByteArray()), m_size(size), m_announced(false),
      m_head(head)
{
    start();
    m_listening.acquire();
    if (m_port == 0)
        qFatal("the streaming server cannot listen");
}

StreamingHttpServer::~StreamingHttpServer()
{
    // The thread uses this object's members, so it must have ended before they are destroyed.
    quit();
    wait();
}

QString StreamingHttpServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

qint64 StreamingHttpServer::sentBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_sent;
}

bool StreamingHttpServer::waitUntilSent(qint64 bytes, int timeoutMs) const
{
    // One deadline for the whole wait: wake-ups that do not meet the condition, such as a change
    // in connections, do not extend it.
    const QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_sent < bytes) {
        if (!m_sentChanged.wait(&m_mutex, deadline))
            return m_sent >= bytes;
    }
    return true;
}

bool StreamingHttpServer::waitUntilClosed(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    // Having no open connection is not enough, as that also holds before the first client arrives.
    while (m_connections == 0 || m_open > 0) {
        if (!m_sentChanged.wait(&m_mutex, deadline))
            return m_connections > 0 && m_open == 0;
    }
    return true;
}

void StreamingHttpServer::noteConnections(int change)
{
    QMutexLocker lock(&m_mutex);
    m_open += change;
    // Counts arrivals only: a change of -1 lowers m_open but adds 0 here.
    m_connections += qMax(change, 0);
    m_sentChanged.wakeAll();
}

QByteArray StreamingHttpServer::chunkAt(qint64 offset) const
{
    // Needs an offset below m_size. For a size of 100,000 the chunk at 0 has 65,536 bytes and the
    // one at 65,536 the remaining 34,464.
    QByteArray chunk(int(qMin(kChunkBytes, m_size - offset)), m_head == Head::EndlessLine ? 'a' : ' ');
    if (m_head == Head::EndlessLines) {
        // Indexed by the position in the whole stream, so a header line continues correctly across
        // chunks.
        for (int i = 0; i < chunk.size(); ++i)
            chunk[i] = kHeaderLine.at(int((offset + i) % kHeaderLine.size()));
    } else if (offset < m_prefix.size()) {
        // The prefix counts as part of m_size and may span several chunks; replacing equal lengths
        // keeps the chunk's size.
        const QByteArray part = m_prefix.mid(int(offset), chunk.size());
        chunk.replace(0, part.size(), part);
    }
    return chunk;
}

void StreamingHttpServer::countWritten(qint64 bytes, qint64 &headLeft)
{
    // The head is written first, so it is taken off first: with 60 head bytes left, a report of
    // 100 adds 40 to m_sent.
    const qint64 head = qMin(bytes, headLeft);
    headLeft -= head;
    QMutexLocker lock(&m_mutex);
    m_sent += bytes - head;
    m_sentChanged.wakeAll();
}

void StreamingHttpServer::pump(QTcpSocket *socket, qint64 &offset) const
{
    while (offset < m_size && socket->bytesToWrite() < kLowWaterBytes) {
        const QByteArray chunk = chunkAt(offset);
        offset += chunk.size();
        socket->write(chunk);
    }
    // A head without end leaves the connection open.
    if (offset == m_size && socket->bytesToWrite() == 0 && m_head == Head::Complete)
        socket->disconnectFromHost();
}

void StreamingHttpServer::run()
{
    QTcpServer server;
    if (server.listen(QHostAddress::LocalHost))
        m_port = server.serverPort();
    // Released even when listening failed; otherwise the constructor would wait forever instead of
    // reporting it.
    m_listening.release();
    // Connected without a context object, so the handler runs in this thread. The QThread object
    // itself belongs to the thread that created it.
    QObject::connect(&server, &QTcpServer::newConnection, [this, &server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            // State of one connection, shared by its handlers and freed with them.
            auto request = std::make_shared<QByteArray>();
            auto offset = std::make_shared<qint64>(-1); // -1 until the request's head arrived
            auto headLeft = std::make_shared<qint64>(0);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, offset, headLeft] {
                *request += socket->readAll();
                // The request may arrive in pieces; once the answer has begun, further input
                // starts no second one.
                if (*offset >= 0 || !request->contains("\r\n\r\n"))
                    return;
                const QByteArray length = m_announced ? "Content-Length: " + QByteArray::number(m_size) + "\r\n"
                                                      : QByteArray();
                // The endless kinds get only the status line here, with no blank line, so that
                // what pump() sends still belongs to the head.
                const QByteArray head = m_head != Head::Complete
                    ? QByteArray("HTTP/1.1 200 OK\r\n")
                    : "HTTP/1.1 200 OK\r\n" + length + "Connection: close\r\n\r\n";
                *headLeft = head.size();
                *offset = 0;
                socket->write(head);
                pump(socket, *offset);
            });
            noteConnections(1);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { noteConnections(-1); });
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, offset, headLeft](qint64 bytes) {
                countWritten(bytes, *headLeft);
                pump(socket, *offset);
            });
        }
    });
    exec();
}

QString whatGoesOnAfterGivingUp(const StreamingHttpServer &server)
{
    constexpr int kCloseWaitMs = 10000;
    constexpr int kAfterwardsMs = 1000;
    if (!server.waitUntilClosed(kCloseWaitMs))
        return QStringLiteral("the connection stays open");
    // Taken after the connection closed, so a single further byte, for instance to a new
    // connection, counts as going on.
    const qint64 taken = server.sentBytes();
    orvextest::heap::startCounting();
    const bool tookMore = server.waitUntilSent(taken + 1, kAfterwardsMs);
    orvextest::heap::stopCounting();
    if (tookMore)
        return QStringLiteral("%1 bytes more taken").arg(server.sentBytes() - taken);
    if (orvextest::heap::peakBytes() >= 1024 * 1024)
        return QStringLiteral("the heap grew by %1 bytes").arg(orvextest::heap::peakBytes());
    // An empty string means that nothing went on: no byte was sent and the measured heap peak
    // stayed below 1 MiB.
    return QString();
}

