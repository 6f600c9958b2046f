#include "app/QzanDownload.h"
#include "common/StreamingHttpServer.h"
#include "common/TestMain.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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
        // At the first bytes the caller's thread is held while half the body goes out, a second at most.
        bool held = false;
        connect(&download, &QzanDownload::progressChanged, this, [&](qint64 done) {
            if (held || done == 0)
                return;
            held = true;
            server.waitUntilSent(size / 2, 1000);
        });
        QCOMPARE(download.downloadFile(server.url() + "/orvexpro_pc_prod_11.0.2f8.exe", path), 0);
        QVERIFY(held);
        QCOMPARE(QFileInfo(path).size(), size);
        QVERIFY2(download.peakBufferedBytes() > 0 && download.peakBufferedBytes() <= size / 4,
                 qPrintable(QString::number(download.peakBufferedBytes())));
    }
};

ORVEX_TEST(TestQzanDownload)
#include "tst_QzanDownload.moc"
