#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

class QSslSocket;

// The throw-away certificate and key of the HTTPS servers the tests run on 127.0.0.1
// ("loopback.crt" and "loopback.key" of the folder, tests/data/update/), trusted by the default SSL
// configuration while the object lives.
class LoopbackCertificate
{
public:
    explicit LoopbackCertificate(const QString &folder);
    ~LoopbackCertificate();
    LoopbackCertificate(const LoopbackCertificate &) = delete;
    LoopbackCertificate &operator=(const LoopbackCertificate &) = delete;

    // Makes the socket, of a connection the server took, the server's end of a TLS connection.
    void startServerEncryption(QSslSocket &socket) const;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    QSslConfiguration m_previousDefault;
};
