#include "common/TestMain.h"

#include "foundation/ExchangeConnections.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

// A bound on a wait for a connection; it only ends a hang.
constexpr int kWaitMs = 10000;

struct Connection
{
    std::unique_ptr<QTcpSocket> client = std::make_unique<QTcpSocket>();
    QTcpSocket *server = nullptr; // the listening server's end
};

Connection connectTo(QTcpServer &listening)
{
    Connection connection;
    connection.client->connectToHost(QHostAddress::LocalHost, listening.serverPort());
    if (connection.client->waitForConnected(kWaitMs) && listening.waitForNewConnection(kWaitMs))
        connection.server = listening.nextPendingConnection();
    return connection;
}

// Whether the server's end saw the connection end.
bool ended(Connection &connection)
{
    return connection.server->state() != QAbstractSocket::ConnectedState
        || connection.server->waitForDisconnected(kWaitMs);
}

} // namespace

// The connections an exchange opened, told from the others of the process.
class TestExchangeConnections : public QObject
{
    Q_OBJECT
private slots:
    // Only a connection opened since the exchange began, to the port of its address, is shut down: its
    // other end sees it end, while one opened before and one to another port go on.
    void onlyTheExchangesConnectionsAreShutDown()
    {
        QTcpServer service;
        QTcpServer other;
        QVERIFY(service.listen(QHostAddress::LocalHost));
        QVERIFY(other.listen(QHostAddress::LocalHost));
        Connection before = connectTo(service);
        const ExchangeConnections exchange;
        Connection opened = connectTo(service);
        Connection elsewhere = connectTo(other);
        QVERIFY(before.server && opened.server && elsewhere.server);

        const QUrl address(QStringLiteral("http://127.0.0.1:%1/servlets/search").arg(service.serverPort()));
        QCOMPARE(exchange.shutDown({address}), 1);
        QVERIFY(ended(opened));
        QCOMPARE(before.server->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(elsewhere.server->state(), QAbstractSocket::ConnectedState);
        QVERIFY(!before.server->waitForDisconnected(100));
        QVERIFY(!elsewhere.server->waitForDisconnected(100));
    }
};

ORVEX_TEST(TestExchangeConnections)
#include "tst_ExchangeConnections.moc"
