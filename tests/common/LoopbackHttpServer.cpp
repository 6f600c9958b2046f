/*
 * Turns each connection into a plain or TLS socket, gathers its bytes until one whole request is
 * there, then records the request and writes the next reply queued for its path. The queues are
 * filled by serve() and redirect() and used up as requests arrive. The event loop drives all of
 * this, so a test on the same thread must let it run before it expects an answer.
 */
#include "LoopbackHttpServer.h"

#include "LoopbackCertificate.h"

#include <QSslSocket>
#include <QTest>
#include <QTimer>

LoopbackHttpServer::LoopbackHttpServer(const QString &certificateFolder)
{
    if (!certificateFolder.isEmpty())
        m_certificate = std::make_unique<LoopbackCertificate>(certificateFolder);
    if (!listen(QHostAddress::LocalHost))
        qFatal("the loopback server cannot listen: %s", qPrintable(errorString()));
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    close();
}

void LoopbackHttpServer::serve(const QString &path, const QByteArray &body, int status, Behaviour behaviour)
{
    m_routes[path].append(Route{body, status, behaviour, QByteArray()});
}

void LoopbackHttpServer::redirect(const QString &path, const QString &location, int status)
{
    m_routes[path].append(Route{QByteArray(), status, Complete, location.toUtf8()});
}

QString LoopbackHttpServer::url() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_certificate ? "https" : "http").arg(serverPort());
}

bool LoopbackHttpServer::waitForRequests(int count, int timeoutMs)
{
    // Counts from the server's start, so requests that arrived before the call count too.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void LoopbackHttpServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = m_certificate ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { receive(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_pending.remove(socket);
        socket->deleteLater();
    });
    // The cast holds because the same condition made the socket a QSslSocket above.
    if (m_certificate)
        m_certificate->startServerEncryption(*static_cast<QSslSocket *>(socket));
}

LoopbackHttpServer::Route LoopbackHttpServer::nextRoute(const QString &path)
{
    QList<Route> &routes = m_routes[path];
    if (routes.isEmpty())
        return Route{"not found", 404, Complete, QByteArray()};
    // With replies A and B queued, the first request takes A and all later ones get B.
    return routes.size() > 1 ? routes.takeFirst() : routes.first();
}

void LoopbackHttpServer::receive(QTcpSocket *socket)
{
    // A connection gets one answer; whatever it sends afterwards is read and dropped.
    if (!m_pending.contains(socket) && socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray &data = m_pending[socket];
    data += socket->readAll();
    const int headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = data.left(headEnd);
    qsizetype length = 0;
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            length = trimmed.mid(15).trimmed().toLongLong();
    }
    // A head of 60 bytes with a Content-Length of 10 needs 74 bytes; until then the data stays
    // pending for the next readyRead.
    if (data.size() < headEnd + 4 + length)
        return;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    Request request{requestLine.value(0), QString::fromUtf8(requestLine.value(1)), data.mid(headEnd + 4, length)};
    // Ends the life of what "data" refers to, so the request took its copies first.
    m_pending.remove(socket);
    socket->setProperty("answered", true);
    m_requests.append(request);

    const Route route = nextRoute(request.path);
    if (route.behaviour == Silent)
        return;
    const QByteArray announced = route.behaviour == Unannounced
        ? QByteArray()
        : "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    const QByteArray redirection = route.location.isEmpty() ? QByteArray() : "Location: " + route.location + "\r\n";
    const QByteArray reply = QByteArray("HTTP/1.1 ") + QByteArray::number(route.status) + " Status\r\n" + announced
        + redirection + "Connection: close\r\n\r\n";
    if (route.behaviour == Slow) {
        // For a body of 10 bytes, 5 go with the head and 4 follow singly; the timer then stops and
        // the connection stays open.
        const QByteArray body = route.body;
        int sent = body.size() / 2;
        socket->write(reply + body.left(sent));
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
    // Closes only after the pending bytes are written; for an unannounced body this close marks
    // the end.
    socket->disconnectFromHost();
}
