#pragma once

#include "common/LoopbackCertificate.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>

class QSslSocket;

// An HTTPS server on 127.0.0.1 for the update client: it serves the bodies it was given by
// request path, 404 for any other path, and records every path asked for. Its certificate is
// trusted by the default SSL configuration while the server lives.
class LoopbackUpdateServer : public QTcpServer
{
    Q_OBJECT
public:
    enum Behaviour {
        Complete,  // the whole body, then the connection closes
        ShortBody, // announces more bytes than it sends, then closes
        Trickle,   // sends the head and half the body, then a byte every 100 ms, never the last one
        Silent,    // answers nothing
        Unannounced, // the whole body without announcing its length, then the connection closes
        TrickleUnannounced, // as Trickle, without announcing the body's length
    };

    LoopbackUpdateServer();
    ~LoopbackUpdateServer() override;

    void serve(const QString &path, const QByteArray &body, int status = 200, Behaviour behaviour = Complete);
    // "127.0.0.1:<port>", the host the update settings name.
    QString host() const;
    QStringList requests() const { return m_requests; }
    // Runs the event loop until a request for the path arrived (at most timeoutMs).
    bool waitForRequest(const QString &path, int timeoutMs = 5000);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Route
    {
        QByteArray body;
        int status;
        Behaviour behaviour;
    };

    void answer(QSslSocket *socket);

    QHash<QString, Route> m_routes;
    QStringList m_requests;
    QHash<QSslSocket *, QByteArray> m_pending;
    LoopbackCertificate m_certificate;
};
