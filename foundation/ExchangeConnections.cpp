#include "foundation/ExchangeConnections.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>

#include <sys/socket.h>

namespace {

const char *const kConnectionTables[] = {"/proc/self/net/tcp", "/proc/self/net/tcp6"};
const char kListening[] = "0A"; // the state of a listening socket in those tables

// The process's open sockets: the inode of each, with a file descriptor open on it.
QHash<quint64, int> ownSockets()
{
    QHash<quint64, int> sockets;
    const QString folder = QStringLiteral("/proc/self/fd");
    const QStringList handles = QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &handle : handles) {
        const QByteArray target = QFile::encodeName(QFile::symLinkTarget(folder + QLatin1Char('/') + handle));
        const int open = target.indexOf("socket:[");
        if (open < 0 || !target.endsWith(']'))
            continue;
        bool read = false;
        const quint64 inode = target.mid(open + 8, target.size() - open - 9).toULongLong(&read);
        if (read)
            sockets.insert(inode, handle.toInt());
    }
    return sockets;
}

// The inodes of the TCP sockets, listening ones aside, whose remote port is one of the ports.
QSet<quint64> connectionsTo(const QList<quint16> &ports)
{
    QSet<quint64> inodes;
    for (const char *table : kConnectionTables) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the column names
        while (!file.atEnd()) {
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ...
            const QList<QByteArray> columns = file.readLine().simplified().split(' ');
            if (columns.size() < 10 || columns.at(3) == kListening)
                continue;
            const QByteArray remote = columns.at(2);
            const quint16 port = quint16(remote.mid(remote.indexOf(':') + 1).toUInt(nullptr, 16));
            if (ports.contains(port))
                inodes.insert(columns.at(9).toULongLong());
        }
    }
    return inodes;
}

} // namespace

ExchangeConnections::ExchangeConnections()
{
    const QHash<quint64, int> sockets = ownSockets();
    for (auto it = sockets.cbegin(); it != sockets.cend(); ++it)
        m_before.insert(it.key());
}

int ExchangeConnections::shutDown(const QList<QUrl> &addresses) const
{
    QList<quint16> ports;
    for (const QUrl &address : addresses)
        ports << quint16(address.port(address.scheme() == QLatin1String("https") ? 443 : 80));
    const QSet<quint64> connections = connectionsTo(ports);
    const QHash<quint64, int> sockets = ownSockets();
    int count = 0;
    for (auto it = sockets.cbegin(); it != sockets.cend(); ++it) {
        if (!m_before.contains(it.key()) && connections.contains(it.key()) && ::shutdown(it.value(), SHUT_RDWR) == 0)
            ++count;
    }
    return count;
}
