#include "app/QzanDownload.h"
#include "common/StreamingHttpServer.h"
#include "common/TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {

// A bound for a wait that ends as soon as the server has sent enough; only a server that stopped waits
// it out.
constexpr int kOfferWaitMs = 30000;

} // namespace

// One download into a file, against a server of the test on its own thread.
class TestQzanDownload : public QObject
{
    Q_OBJECT
private slots:
    // While the caller's thread is busy, a body that comes fast waits in the connection: the reply holds
    // at most its read buffer unread while the body arrives. As the reply ends, the network layer hands on
    // at once what the connection still held, which on a busy machine reached 9.5 MB; an unbounded
    // reply holds what came while the caller was held, half the body. The file gets it whole.
    void aLargeBodyWaitsInTheConnection_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced") << true;
        QTest::newRow("unannounced") << false;
    }
    void aLargeBodyWaitsInTheConnection()
    {
        QFETCH(bool, announced);
        const qint64 size = 48 * 1024 * 1024;
        StreamingHttpServer server("#!/bin/sh\n", size, announced);
        QTemporaryDir folder(orvextest::scratchDir("download") + "/XXXXXX");
        const QString path = folder.filePath("orvexpro_pc_prod_11.0.2f8.exe");
        QzanDownload download;
        // At the first bytes the caller's thread is held until the connection took more than the reply may
        // hold unread, then while half the body goes out, a second at most: a bounded reply stops taking
        // it, an unbounded one holds it.
        bool held = false;
        bool offeredMore = false;
        qint64 sentWhileHeld = 0;
        connect(&download, &QzanDownload::progressChanged, this, [&](qint64 done) {
            if (held || done == 0)
                return;
            held = true;
            offeredMore = server.waitUntilSent(2 * QzanDownload::ReadBufferBytes, kOfferWaitMs);
            sentWhileHeld = server.sentBytes();
            server.waitUntilSent(size / 2, 1000);
        });
        QCOMPARE(download.downloadFile(server.url() + "/orvexpro_pc_prod_11.0.2f8.exe", path), 0);
        QVERIFY(held);
        QVERIFY2(offeredMore, qPrintable(QString("the server sent only %1 bytes while the reply was not read")
                                             .arg(sentWhileHeld)));
        QCOMPARE(QFileInfo(path).size(), size);
        QVERIFY2(download.peakBufferedBytes() > 0 && download.peakBufferedBytes() <= size / 4,
                 qPrintable(QString::number(download.peakBufferedBytes())));
    }

    // A download given up while the head of the reply never ends is over when it returns: its connection
    // is closed, and while the server would go on sending, nothing more is taken and the heap does not
    // grow. A second download then runs as the first. The download waits for bytes until a stretch of
    // the head went out, then half a second, so that it gives up a connection made however slowly.
    void aDownloadGivenUpEndsItsConnection_data()
    {
        QTest::addColumn<int>("head");
        QTest::newRow("one header line without end") << int(StreamingHttpServer::Head::EndlessLine);
        QTest::newRow("header lines without end") << int(StreamingHttpServer::Head::EndlessLines);
    }
    void aDownloadGivenUpEndsItsConnection()
    {
        QFETCH(int, head);
        QTemporaryDir folder(orvextest::scratchDir("download") + "/XXXXXX");
        QzanDownload download;
        for (int turn = 0; turn < 2; ++turn) {
            StreamingHttpServer server(StreamingHttpServer::Head(head), kEndlessHeadBytes);
            download.setTimeout(kHangBoundMs);
            QTimer headWentOut;
            connect(&headWentOut, &QTimer::timeout, this, [&] {
                if (server.sentBytes() > 256 * 1024) {
                    headWentOut.stop();
                    download.setTimeout(500);
                }
            });
            headWentOut.start(5);
            QCOMPARE(download.downloadFile(server.url() + "/update.version", folder.filePath("update.version")),
                     int(QNetworkReply::TimeoutError));
            QCOMPARE(download.errorText(), QString("The server sent nothing for 0.5 seconds."));
            const QString goesOn = whatGoesOnAfterGivingUp(server);
            QVERIFY2(goesOn.isEmpty(), qPrintable(goesOn));
        }
        QVERIFY(!QFile::exists(folder.filePath("update.version")));
    }
};

ORVEX_TEST(TestQzanDownload)
#include "tst_QzanDownload.moc"
