#pragma once

#include <QList>
#include <QSet>
#include <QUrl>
#include <QtGlobal>

// The TCP connections an exchange over the network opens. Qt's network layer reads the head of a
// reply on a thread of its own, a byte at a time for as long as bytes keep coming, and sees an abort
// only once the head ended: a head that never ends keeps its connection open, and the memory it takes
// growing, after the reply was aborted and deleted. A client notes the connections of the process as
// its exchange starts and, when it gives the exchange up, shuts down the connections opened since to
// the exchange's ports: the read sees the connection end, and the network layer closes it.
// The connections are those /proc shows; where there is none, nothing is shut down.
class ExchangeConnections
{
public:
    // Notes the connections the process holds now.
    ExchangeConnections();

    // Shuts down, for reading and writing, each connection to the port of one of the addresses (80 for
    // http, 443 for https unless they name one) that the process opened since it was made; the number
    // shut down.
    int shutDown(const QList<QUrl> &addresses) const;

private:
    QSet<quint64> m_before; // the identities (inodes) of the process's sockets
};
