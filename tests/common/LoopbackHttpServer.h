#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>

#include <memory>

class LoopbackCertificate;
class QTcpSocket;

// A plain HTTP server on 127.0.0.1 for the clients of outside services: it answers each request path
// with the replies it was given, in turn (the last one again once the others are used), 404 for a
// path it was given nothing for, and records the method, path and body of every request. Made with a
// certificate folder it is an HTTPS server, with the certificate of LoopbackCertificate.h.
class LoopbackHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    enum Behaviour {
        Complete, // the whole body, then the connection closes
        Slow,     // the head and half the body, then a byte every 100 ms, never the last one
        Silent,   // reads the request and answers nothing
        Unannounced, // the whole body without announcing its length, then the connection closes
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QByteArray body;
    };

    // With a certificate folder, an HTTPS server.
    explicit LoopbackHttpServer(const QString &certificateFolder = QString());
    ~LoopbackHttpServer() override;

    void serve(const QString &path, const QByteArray &body, int status = 200, Behaviour behaviour = Complete);
    // Answers the path with a redirection of the status (301, 302, 303, 307, 308) to the location, an
    // address or a path.
    void redirect(const QString &path, const QString &location, int status = 302);
    // "http://127.0.0.1:<port>" ("https://" with a certificate), without a trailing "/".
    QString url() const;
    const QList<Request> &requests() const { return m_requests; }
    // Runs the event loop until that many requests arrived (at most timeoutMs).
    bool waitForRequests(int count, int timeoutMs = 5000);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Route
    {
        QByteArray body;
        int status;
        Behaviour behaviour;
        QByteArray location; // of a redirection
    };

    void receive(QTcpSocket *socket);
    Route nextRoute(const QString &path);

    QHash<QString, QList<Route>> m_routes;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
    std::unique_ptr<LoopbackCertificate> m_certificate;
};
