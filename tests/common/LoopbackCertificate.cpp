/*
 * Widens the process-wide default SSL configuration by one certificate for an object's lifetime,
 * and hands the same certificate and its key to server sockets.
 */
#include "LoopbackCertificate.h"

#include <QFile>
#include <QSslSocket>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the test file %s cannot be read: %s", qPrintable(path), qPrintable(file.errorString()));
    return file.readAll();
}

} // namespace

LoopbackCertificate::LoopbackCertificate(const QString &folder)
    : m_certificate(readFile(folder + QStringLiteral("/loopback.crt"))),
      m_key(readFile(folder + QStringLiteral("/loopback.key")), QSsl::Rsa),
      m_previousDefault(QSslConfiguration::defaultConfiguration())
{
    // The default in force at construction is what the destructor puts back, so objects whose
    // lives overlap must end in reverse order.
    QSslConfiguration trusting = m_previousDefault;
    trusting.addCaCertificate(m_certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
}

LoopbackCertificate::~LoopbackCertificate()
{
    QSslConfiguration::setDefaultConfiguration(m_previousDefault);
}

void LoopbackCertificate::startServerEncryption(QSslSocket &socket) const
{
    // The handshake needs both, so they are set before it starts.
    socket.setLocalCertificate(m_certificate);
    socket.setPrivateKey(m_key);
    socket.setProtocol(QSsl::SecureProtocols);
    socket.startServerEncryption();
}
