#include "common/TestMain.h"
#include "common/LoopbackHttpServer.h"
#include "common/StreamingHttpServer.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/TCODownloadRequest.h"
#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCOInterface.h"
#include "dbtools/TCORequestStream.h"
#include "dbtools/TCOSearchRequest.h"
#include "dbtools/TCOSearchResponse.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QByteArray kSearchReply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<search-response><results><result><motor-id>11</motor-id>"
                                "<designation>SK-F10N-4</designation></result></results></search-response>\n";
const QByteArray kSecondSearchReply = "<search-response><results><result><motor-id>12</motor-id></result>"
                                      "<result><motor-id>13</motor-id></result></results></search-response>";
const QByteArray kDownloadReply = "<download-response><results><result><motor-id>11</motor-id>"
                                  "<format>RASP</format><data>Zm9v</data></result></results></download-response>";

// How a test gives an exchange up.
enum class GivenUp { AtTheDeadline, Cancelled, ClientDestroyed };

// Everything the client reports, in order: log lines as they are, signals by name.
class Recorder : public QObject
{
public:
    explicit Recorder(TCOInterface &client)
    {
        connect(&client, &TCOInterface::logInformation, this, [this](const QString &text) { events << text; });
        connect(&client, &TCOInterface::logError, this, [this](const QString &text) { events << "ERROR " + text; });
        connect(&client, &TCOInterface::searchResponseReady, this, [this] { events << "<searchResponseReady>"; });
        connect(&client, &TCOInterface::downloadResponseReady, this, [this] { events << "<downloadResponseReady>"; });
        connect(&client, &TCOInterface::downloadEnded, this, [this] { events << "<downloadEnded>"; });
    }
    QStringList events;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray requestBytes(const TCOSearchRequest &request)
{
    QByteArray bytes;
    TCORequestStream stream(&bytes);
    stream.writeSearchRequest(request);
    return bytes;
}

// A server, the application's setting pointing at it, and a client made after that.
struct ClientFixture
{
    LoopbackHttpServer server;
    COrvexGlobal global;
    std::unique_ptr<TCOInterface> client;
    std::unique_ptr<Recorder> recorder;

    // An https server where asked for.
    explicit ClientFixture(bool https = false)
        : server(https ? QStringLiteral(ORVEX_TEST_DATA "/update") : QString())
    {
        global.onlineMotorDatabaseURL = server.url();
        client = std::make_unique<TCOInterface>();
        recorder = std::make_unique<Recorder>(*client);
    }

    // The log of a failed search; reason: the error line the client adds before the code, if any.
    QStringList failureLog(int code, const QString &reason = QString()) const
    {
        QStringList log{"Searching for engine data...", "Sending request",
                        "QUrl: " + server.url() + "/servlets/search",
                        "Asking the online motor database for the motors that match the search"};
        if (!reason.isEmpty())
            log << "ERROR " + reason;
        return log << QString("Error Code:%1").arg(code) << "requestFinished id = 0, error = 1" << "done error = 1"
                   << "<downloadEnded>"
                   << QString("Connecting to Host: %1, Port: %2").arg(server.url()).arg(server.serverPort());
    }

    // Aborts the running exchange after the seconds, so that a client that would wait for ever ends
    // as cancelled.
    void abortAfter(int seconds)
    {
        QTimer::singleShot(seconds * 1000, client.get(), [this] { client->abort(); });
    }
};

} // namespace

// The online motor database client against a server of the test on 127.0.0.1.
class TestTCOInterface : public QObject
{
    Q_OBJECT
private slots:
    void searchPostsTheRequestAndReadsTheReply()
    {
        ClientFixture f;
        QTemporaryDir copies;
        f.client->setCopyFolder(copies.path());
        f.server.serve("/servlets/search", kSearchReply);
        TCOSearchRequest request;
        request.setManufacturer("Skyward");
        request.setDiameter(29, 1);

        QVERIFY(f.client->search(request));

        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.requests().at(0).method, QByteArray("POST"));
        QCOMPARE(f.server.requests().at(0).path, QString("/servlets/search"));
        const QByteArray sent = requestBytes(request);
        QCOMPARE(f.server.requests().at(0).body, sent);
        QCOMPARE(fileBytes(copies.filePath("TCO_SEARCH_REQUEST.xml")), sent);
        QCOMPARE(fileBytes(copies.filePath("TCO_SEARCH_RESPONSE.xml")), kSearchReply);

        const QStringList expected{"Searching for engine data...", "Sending request",
                                   "QUrl: " + f.server.url() + "/servlets/search",
                                   "Asking the online motor database for the motors that match the search",
                                   "requestFinished id = 0, error = 0",
                                   "<searchResponseReady>", "done error = 0", "<downloadEnded>",
                                   QString("Connecting to Host: %1, Port: %2").arg(f.server.url()).arg(f.server.serverPort())};
        QCOMPARE(f.recorder->events, expected);
        QVERIFY(f.client->searchResponse());
        QCOMPARE(f.client->searchResponse()->results().size(), 1);
        QCOMPARE(f.client->searchResponse()->results().at(0)->designation(), QString("SK-F10N-4"));
        QVERIFY(!f.client->downloadResponse());
    }

    void withoutCopyFolderNoFilesAreWritten()
    {
        ClientFixture f;
        QTemporaryDir folder;
        // The tests find their data from the executable's folder.
        const auto back = qScopeGuard([current = QDir::currentPath()] { QDir::setCurrent(current); });
        QVERIFY(QDir::setCurrent(folder.path()));
        f.server.serve("/servlets/search", kSearchReply);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(f.client->searchResponse());
    }

    void downloadPostsTheListForm()
    {
        ClientFixture f;
        QTemporaryDir copies;
        f.client->setCopyFolder(copies.path());
        f.server.serve("/servlets/download", kDownloadReply);
        TCODownloadRequest request;
        request.motorIds().append(new TCOMotorID(11));
        request.motorIds().append(new TCOMotorID(14));

        QVERIFY(f.client->download(request));

        QCOMPARE(f.server.requests().at(0).path, QString("/servlets/download"));
        const QByteArray expectedBody = "<?xml version=\"1.0\" encoding=\"ascii\"?>\n<download-request>\n<motor-ids>\n"
                                        "<id>11</id>\n<id>14</id>\n</motor-ids>\n</download-request>\n";
        QCOMPARE(f.server.requests().at(0).body, expectedBody);
        QCOMPARE(fileBytes(copies.filePath("TCO_DOWNLOAD_REQUEST.xml")), expectedBody);
        QCOMPARE(fileBytes(copies.filePath("TCO_DOWNLOAD_RESPONSE.xml")), kDownloadReply);
        QCOMPARE(f.recorder->events.first(), QString("Downloading engine data..."));
        QVERIFY(f.recorder->events.contains("<downloadResponseReady>"));
        QCOMPARE(f.client->downloadResponse()->results().size(), 1);
    }

    void twoSearchesReplaceTheFirstResponse()
    {
        ClientFixture f;
        f.server.serve("/servlets/search", kSearchReply);
        f.server.serve("/servlets/search", kSecondSearchReply);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QCOMPARE(f.client->searchResponse()->results().size(), 1);
        QVERIFY(f.client->search(request));
        QCOMPARE(f.client->searchResponse()->results().size(), 2);
        QCOMPARE(f.client->searchResponse()->results().at(1)->motorId(), 13);
    }

    void downloadReplyOfTheWrongKind()
    {
        ClientFixture f;
        f.server.serve("/servlets/download", kSearchReply);
        TCODownloadRequest request;
        request.setMotorId(11);
        QVERIFY(f.client->download(request));
        QVERIFY(!f.recorder->events.contains("<downloadResponseReady>"));
        QVERIFY(f.recorder->events.contains("<downloadEnded>"));
        QVERIFY(f.client->downloadResponse());
        QVERIFY(f.client->downloadResponse()->results().isEmpty());
    }

    void abortDuringASlowReplyKeepsThePreviousResponse()
    {
        ClientFixture f;
        f.server.serve("/servlets/search", kSearchReply);
        f.server.serve("/servlets/search", kSecondSearchReply, 200, LoopbackHttpServer::Slow);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        TCOSearchResponse *previous = f.client->searchResponse();
        f.recorder->events.clear();

        // The abort comes while the client waits: after the server received the request.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (f.server.requests().size() == 2)
                f.client->abort();
        });
        poll.start(20);
        QVERIFY(f.client->search(request));

        QCOMPARE(f.recorder->events, f.failureLog(5));
        QCOMPARE(f.client->searchResponse(), previous);
        QCOMPARE(previous->results().size(), 1);
    }

    void silentServerEndsAfterTheTimeOut()
    {
        ClientFixture f;
        f.server.serve("/servlets/search", QByteArray(), 200, LoopbackHttpServer::Silent);
        f.client->setTimeout(300);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QCOMPARE(f.recorder->events, f.failureLog(4, "Error: the reply did not end within 0.3 seconds."));
        QVERIFY(!f.client->searchResponse());
    }

    // A reply that ended before the deadline is no time-out, however long a window the user opened
    // meanwhile keeps the exchange's caller waiting: the deadline counts the reply's own reading.
    void aWindowOpenMeanwhileDoesNotCountTowardsTheDeadline()
    {
        ClientFixture f;
        f.server.serve("/servlets/search", kSearchReply);
        const int deadlineMs = 3000;
        f.client->setTimeout(deadlineMs);
        // As the request goes out, a window is opened over the exchange and stays open a second past the
        // deadline; the reply ends while it is open.
        bool opened = false;
        QObject::connect(f.client.get(), &TCOInterface::logInformation, [&](const QString &line) {
            if (!line.startsWith("Asking the online motor database"))
                return;
            QTimer::singleShot(0, [&] {
                opened = true;
                QDialog window;
                QTimer::singleShot(deadlineMs + 1000, &window, &QDialog::accept);
                window.exec();
            });
        });
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QVERIFY(opened);
        QCOMPARE(f.client->failureText(), QString());
        QVERIFY(f.client->searchResponse());
        QCOMPARE(f.client->searchResponse()->results().size(), 1);
    }

    // A server that keeps sending a byte now and then is given up at the deadline all the same.
    void tricklingReplyEndsAtTheDeadline()
    {
        ClientFixture f;
        // Half of it comes at once, the rest a byte every 100 ms: over three minutes.
        f.server.serve("/servlets/search", kSearchReply + QByteArray(4000, ' '), 200, LoopbackHttpServer::Slow);
        f.client->setTimeout(500);
        f.abortAfter(20);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QCOMPARE(f.recorder->events, f.failureLog(4, "Error: the reply did not end within 0.5 seconds."));
        QVERIFY(!f.client->searchResponse());
    }

    // A client reads replies of up to 32 MB.
    void theReplyLimitIs32MB() { QCOMPARE(TCOInterface().replyLimit(), qint64(32 * 1024 * 1024)); }

    // Up to its limit a reply is read; one byte more, announced or not, and nothing of it is kept.
    // Here the limit is 1 MB: a reply of 32 MB takes its time on a loaded machine.
    void replySizeIsBounded_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<bool>("taken");
        const int limit = 1024 * 1024;
        QTest::newRow("at the limit") << limit << int(LoopbackHttpServer::Complete) << true;
        // Announced whole, sent half and then a byte now and then: only the announcement ends it early.
        QTest::newRow("announced beyond") << limit + 1 << int(LoopbackHttpServer::Slow) << false;
        QTest::newRow("unannounced beyond") << limit + 1 << int(LoopbackHttpServer::Unannounced) << false;
    }
    void replySizeIsBounded()
    {
        QFETCH(int, size);
        QFETCH(int, behaviour);
        QFETCH(bool, taken);
        ClientFixture f;
        QTemporaryDir copies;
        f.client->setCopyFolder(copies.path());
        f.client->setReplyLimit(1024 * 1024);
        f.client->setTimeout(kHangBoundMs);
        QByteArray reply = kSearchReply;
        reply += QByteArray(size - reply.size(), ' ');
        f.server.serve("/servlets/search", reply, 200, LoopbackHttpServer::Behaviour(behaviour));
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        if (taken) {
            QVERIFY(f.client->searchResponse());
            QCOMPARE(f.client->searchResponse()->results().size(), 1);
            QCOMPARE(QFileInfo(copies.filePath("TCO_SEARCH_RESPONSE.xml")).size(), qint64(size));
            return;
        }
        QCOMPARE(f.recorder->events,
                 f.failureLog(299, "Error: reply too large (more than 1 MB); nothing of it was kept."));
        QVERIFY(!f.client->searchResponse());
        QVERIFY(!QFile::exists(copies.filePath("TCO_SEARCH_RESPONSE.xml")));
    }

    // A reply far beyond the limit stops being read one byte past it: however fast it comes while the
    // caller's thread is busy, the network layer holds a few megabytes of it unread at most (the read
    // buffer, and as the reply ends what its own buffer of that size still holds).
    void aLargeReplyIsNotHeldInMemory()
    {
        // A gigabyte, made as it goes out, without announcing its length.
        StreamingHttpServer server(kSearchReply, qint64(1024) * 1024 * 1024, false);
        COrvexGlobal global;
        global.onlineMotorDatabaseURL = server.url();
        TCOInterface client;
        client.setTimeout(kHangBoundMs);
        // Once the reply began, the caller's thread is held until the connection took more than the reply
        // may hold unread (a wait that ends as soon as it has), then while 48 MB go out, for a second at
        // most: a bounded reply stops taking them, an unbounded one holds them.
        bool held = false;
        bool offeredMore = false;
        qint64 sentWhileHeld = 0;
        QTimer hold;
        QObject::connect(&hold, &QTimer::timeout, [&] {
            if (held || server.sentBytes() == 0)
                return;
            held = true;
            offeredMore = server.waitUntilSent(2 * TCOInterface::ReadBufferBytes, kHangBoundMs);
            sentWhileHeld = server.sentBytes();
            server.waitUntilSent(48 * 1024 * 1024, 1000);
        });
        hold.start(5);
        TCOSearchRequest request;
        QVERIFY(client.search(request));
        QVERIFY(held);
        QVERIFY2(offeredMore, qPrintable(QString("the server sent only %1 bytes while the reply was not read")
                                             .arg(sentWhileHeld)));
        QCOMPARE(client.failureText(), QString("reply too large (more than 32 MB)"));
        QVERIFY(!client.searchResponse());
        QVERIFY2(client.peakBufferedBytes() <= 4 * TCOInterface::ReadBufferBytes,
                 qPrintable(QString::number(client.peakBufferedBytes())));
    }

    // An exchange given up at its deadline, cancelled or ended by the client's destruction while the head
    // of the reply never ends is over when the failure is reported (or the destroyed client's call has
    // returned): its connection is closed, and while the server would go on sending, nothing more is
    // taken and the heap does not grow.
    void anExchangeGivenUpEndsItsConnection_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("end");
        const int endless = int(StreamingHttpServer::Head::EndlessLine);
        QTest::newRow("one header line without end") << endless << int(GivenUp::AtTheDeadline);
        QTest::newRow("header lines without end") << int(StreamingHttpServer::Head::EndlessLines)
                                                  << int(GivenUp::AtTheDeadline);
        QTest::newRow("cancelled") << endless << int(GivenUp::Cancelled);
        QTest::newRow("client destroyed") << endless << int(GivenUp::ClientDestroyed);
    }
    void anExchangeGivenUpEndsItsConnection()
    {
        QFETCH(int, head);
        QFETCH(int, end);
        const GivenUp givenUp = GivenUp(end);
        StreamingHttpServer server(StreamingHttpServer::Head(head), kEndlessHeadBytes);
        COrvexGlobal global;
        global.onlineMotorDatabaseURL = server.url();
        auto client = std::make_unique<TCOInterface>();
        TCOInterface *const exchanging = client.get();
        // Once a stretch of the head went out: cancelled, destroyed, or given a deadline half a second
        // away, so that a connection made however slowly is given up.
        client->setTimeout(kHangBoundMs);
        QTimer giveUp;
        QObject::connect(&giveUp, &QTimer::timeout, [&] {
            if (!client || server.sentBytes() <= 256 * 1024)
                return;
            giveUp.stop();
            if (givenUp == GivenUp::Cancelled)
                client->abort();
            else if (givenUp == GivenUp::ClientDestroyed)
                client.reset();
            else
                client->setTimeout(500);
        });
        giveUp.start(5);
        TCOSearchRequest request;
        QVERIFY(exchanging->search(request));
        if (givenUp == GivenUp::ClientDestroyed)
            QVERIFY(!client);
        else
            QCOMPARE(client->failureText(), givenUp == GivenUp::Cancelled
                                                ? QString("Operation canceled")
                                                : QString("the reply did not end within 0.5 seconds"));
        const QString goesOn = whatGoesOnAfterGivingUp(server);
        QVERIFY2(goesOn.isEmpty(), qPrintable(goesOn));
    }

    // The words of a failure are kept for the user.
    void theFailureIsNamed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QString>("words");
        QTest::newRow("success") << 200 << int(LoopbackHttpServer::Complete) << QString();
        QTest::newRow("time-out") << 200 << int(LoopbackHttpServer::Silent)
                                  << "the reply did not end within 0.3 seconds";
        QTest::newRow("server error") << 500 << int(LoopbackHttpServer::Complete) << "server replied: Status";
    }
    void theFailureIsNamed()
    {
        QFETCH(int, status);
        QFETCH(int, behaviour);
        QFETCH(QString, words);
        ClientFixture f;
        f.server.serve("/servlets/search", kSearchReply, status, LoopbackHttpServer::Behaviour(behaviour));
        f.client->setTimeout(300);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        if (words.isEmpty())
            QCOMPARE(f.client->failureText(), QString());
        else
            QVERIFY2(f.client->failureText().endsWith(words), qPrintable(f.client->failureText()));
    }

    // A redirection back to an address of the exchange ends it at once, named as too many redirects.
    void aRedirectLoopIsNamed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("twoAddresses");
        for (const int status : {301, 302, 303, 307, 308}) {
            QTest::addRow("%d to itself", status) << status << false;
            QTest::addRow("%d between two addresses", status) << status << true;
        }
    }
    void aRedirectLoopIsNamed()
    {
        QFETCH(int, status);
        QFETCH(bool, twoAddresses);
        ClientFixture f;
        if (twoAddresses) {
            f.server.redirect("/servlets/search", "/elsewhere", status);
            f.server.redirect("/elsewhere", f.server.url() + "/servlets/search", status);
        } else {
            f.server.redirect("/servlets/search", "/servlets/search", status);
        }
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QCOMPARE(f.client->failureText(), QString("too many redirects"));
        QVERIFY(!f.client->searchResponse());
        QCOMPARE(f.server.requests().size(), twoAddresses ? 2 : 1);
    }

    // A redirection to an address not yet visited is followed and its reply taken.
    void aRedirectToANewAddressIsFollowed_data()
    {
        QTest::addColumn<int>("status");
        for (const int status : {301, 302, 307, 308})
            QTest::addRow("%d", status) << status;
    }
    void aRedirectToANewAddressIsFollowed()
    {
        QFETCH(int, status);
        ClientFixture f;
        f.server.redirect("/servlets/search", "/moved/search", status);
        f.server.serve("/moved/search", kSearchReply);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QCOMPARE(f.client->failureText(), QString());
        QVERIFY(f.client->searchResponse());
        QCOMPARE(f.server.requests().size(), 2);
    }

    // From an https address a redirect is followed to another https address only: one to http is
    // refused as less safe, and the plain server is never asked.
    void anHttpsExchangeFollowsRedirectsToHttpsOnly_data()
    {
        QTest::addColumn<bool>("toHttps");
        QTest::newRow("to https") << true;
        QTest::newRow("to http") << false;
    }
    void anHttpsExchangeFollowsRedirectsToHttpsOnly()
    {
        QFETCH(bool, toHttps);
        ClientFixture f(true);
        QVERIFY(f.server.url().startsWith("https://"));
        LoopbackHttpServer plain;
        plain.serve("/moved/search", kSearchReply);
        f.server.serve("/moved/search", kSearchReply);
        f.server.redirect("/servlets/search", (toHttps ? f.server.url() : plain.url()) + "/moved/search", 307);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QVERIFY(plain.requests().isEmpty());
        if (toHttps) {
            QCOMPARE(f.client->failureText(), QString());
            QVERIFY(f.client->searchResponse());
            QCOMPARE(f.server.requests().size(), 2);
            return;
        }
        QCOMPARE(f.client->failureText(), QString("a redirect to an address less safe than the one asked"));
        QVERIFY(!f.client->searchResponse());
        QCOMPARE(f.server.requests().size(), 1);
    }

    void errorStatusIsAFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("404") << 404 << 203;
        QTest::newRow("500") << 500 << 401;
    }

    void errorStatusIsAFailure()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        ClientFixture f;
        QTemporaryDir copies;
        f.client->setCopyFolder(copies.path());
        f.server.serve("/servlets/search", kSearchReply, status);
        TCOSearchRequest request;
        QVERIFY(f.client->search(request));
        QCOMPARE(f.recorder->events, f.failureLog(code));
        QVERIFY(!f.client->searchResponse());
        QVERIFY(!QFile::exists(copies.filePath("TCO_SEARCH_RESPONSE.xml")));
    }

    void secondSearchDuringAnExchangeIsRefused()
    {
        ClientFixture f;
        f.server.serve("/servlets/search", kSearchReply, 200, LoopbackHttpServer::Slow);
        TCOSearchRequest request;
        bool secondResult = true;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (f.server.requests().size() != 1 || !poll.isActive())
                return;
            poll.stop();
            secondResult = f.client->search(request);
            f.client->abort();
        });
        poll.start(20);
        QVERIFY(f.client->search(request));
        QVERIFY(!secondResult);
        QCOMPARE(f.server.requests().size(), 1);
        QVERIFY(f.recorder->events.contains("ERROR An exchange with the online motor database is still running."));
        QCOMPARE(f.recorder->events.count("<downloadEnded>"), 1);
    }

    void abortWithoutAnExchangeDoesNothing()
    {
        ClientFixture f;
        f.client->abort();
        QVERIFY(f.recorder->events.isEmpty());
    }

    void unconfiguredServerFailsAtOnce()
    {
        COrvexGlobal global;
        global.onlineMotorDatabaseURL = "http://motors.orvex.invalid";
        TCOInterface client;
        client.setTimeout(5000);
        Recorder recorder(client);
        TCOSearchRequest request;
        QVERIFY(client.search(request));
        QVERIFY(recorder.events.contains("done error = 1"));
        QCOMPARE(recorder.events.last(), QString("Connecting to Host: http://motors.orvex.invalid, Port: 80"));
    }

    void portOfTheSetting()
    {
        COrvexGlobal global;
        global.onlineMotorDatabaseURL = "http://127.0.0.1:8123";
        TCOInterface client;
        QCOMPARE(client.port(), 8123);
        QCOMPARE(client.server(), QString("http://127.0.0.1:8123"));
    }

    void destroyedDuringAnExchange()
    {
        ClientFixture f;
        f.server.serve("/servlets/search", kSearchReply, 200, LoopbackHttpServer::Slow);
        TCOSearchRequest request;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (f.server.requests().size() == 1 && f.client) {
                f.recorder.reset();
                f.client.reset();
            }
        });
        poll.start(20);
        TCOInterface *client = f.client.get();
        QVERIFY(client->search(request));
        QVERIFY(!f.client);
    }
};

ORVEX_TEST(TestTCOInterface)
#include "tst_TCOInterface.moc"
