/*
 * Accepts TLS connections on a loopback port, gathers each request until its head is complete and
 * writes the reply stored for its path. incomingConnection() starts the encryption and passes the
 * decrypted bytes to answer(), which keeps unfinished requests per socket in m_pending. All of it
 * runs on the event loop, so a test must let that loop turn, as waitForRequest() does.
 */
#include "LoopbackUpdateServer.h"

#include <QSslSocket>
#include <QTest>
#include <QTimer>

LoopbackUpdateServer::LoopbackUpdateServer() : m_certificate(QStringLiteral(ORVEX_TEST_DATA "/update"))
{
    // No port is given, so the system picks a free one; host() reads it back.
    if (!listen(QHostAddress::LocalHost))
        qFatal("the loopback server cannot listen: %s", qPrintable(errorString()));
}

LoopbackUpdateServer::~LoopbackUpdateServer()
{
    close();
}

void LoopbackUpdateServer::serve(const QString &path, const QByteArray &body, int status, Behaviour behaviour)
{
    m_routes.insert(path, Route{body, status, behaviour});
}

QString LoopbackUpdateServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

bool LoopbackUpdateServer::waitForRequest(const QString &path, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_requests.contains(path); }, timeoutMs);
}

void LoopbackUpdateServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { answer(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        m_pending.remove(socket);
        socket->deleteLater();
    });
    m_certificate.startServerEncryption(*socket);
}

void LoopbackUpdateServer::answer(QSslSocket *socket)
{
    // The head may arrive in pieces. They add up here until the blank line that ends it has come.
    QByteArray &request = m_pending[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    // "GET /a HTTP/1.1" gives "/a" as value(1). The parts are copies, so they outlast the entry
    // removed next, which request refers to.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    m_pending.remove(socket);
    const QString path = QString::fromUtf8(requestLine.value(1));
    // Recorded before the behaviour is looked at, so waitForRequest() also sees requests that stay
    // unanswered.
    m_requests.append(path);

    const Route route = m_routes.value(path, Route{"not found", 404, Complete});
    if (route.behaviour == Silent)
        return;
    const qint64 announced = route.body.size() + (route.behaviour == ShortBody ? 100 : 0);
    const bool unannounced = route.behaviour == Unannounced || route.behaviour == TrickleUnannounced;
    const QByteArray length =
        unannounced ? QByteArray() : "Content-Length: " + QByteArray::number(announced) + "\r\n";
    QByteArray reply = QByteArray("HTTP/1.1 ") + QByteArray::number(route.status) + " Status\r\n" + length
        + "Connection: close\r\n\r\n";
    if (route.behaviour == Trickle || route.behaviour == TrickleUnannounced) {
        const QByteArray body = route.body;
        // A body of 10 bytes goes out as 5, then 4 single bytes; the check on sent + 1 holds back
        // the tenth.
        int sent = body.size() / 2;
        socket->write(reply + body.left(sent));
        // As a child of the socket the timer ends with it.
        auto *trickle = new QTimer(socket);
        connect(trickle, &QTimer::timeout, socket, [socket, trickle, body, sent]() mutable {
            if (sent + 1 < body.size())
                socket->write(body.mid(sent++, 1));
            else
                trickle->stop();
        });
        trickle->start(100);
        return;
    }
    socket->write(reply + route.body);
    // Closes only after the bytes still waiting have been written.
    socket->disconnectFromHost();
}
