#include "LoopbackUpdateServer.h"
#include "UpdateFixture.h"
#include "app/QzanAutoUpdate.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace updatefixture;

class TestQzanAutoUpdate : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_downloads;

    QString serverBase(const LoopbackUpdateServer &server) const { return "https://" + server.host(); }

    // An installed 11.0.1f7.
    void initialise(QzanAutoUpdate &client, const LoopbackUpdateServer &server)
    {
        QVERIFY(client.initialise(m_program, m_downloads, "orvexpro", serverBase(server)));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(orvextest::scratchDir("update") + "/XXXXXX");
        m_program = m_dir->path() + "/Program";
        m_downloads = m_dir->path() + "/UpdateDownloads";
        QDir().mkpath(m_downloads);
        writeFile(m_program + "/orvexpro.version", stampXml(11, 0, 1, 7));
    }

    void missingLocalStampFailsBeforeAnyRequest()
    {
        LoopbackUpdateServer server;
        publishRelease(server);
        QFile::remove(m_program + "/orvexpro.version");
        QzanAutoUpdate client;
        QVERIFY(!client.initialise(m_program, m_downloads, "orvexpro", serverBase(server)));
        bool available = true;
        QCOMPARE(client.checkForUpdates(available), int(QzanResult::FileIO));
        QVERIFY(!available);
        QVERIFY2(client.errorMessage().contains("Expected file: " + m_program + "/orvexpro.version"),
                 qPrintable(client.errorMessage()));
        QVERIFY(server.requests().isEmpty());
    }

    void trailingSlashesAreRemovedOnce()
    {
        QzanAutoUpdate client;
        QVERIFY(client.initialise(m_program + "/", m_downloads + "/", "orvexpro", "https://host.example/base/"));
        QCOMPARE(client.localStampPath(), m_program + "/orvexpro.version");
        QCOMPARE(client.serverFolderUrl(), QString("https://host.example/base//orvexpro"));
    }

    void newerReleaseIsFoundWithItsChangeList()
    {
        LoopbackUpdateServer server;
        publishRelease(server);
        QzanAutoUpdate client;
        initialise(client, server);
        bool available = false;
        QCOMPARE(client.checkForUpdates(available), 0);
        QVERIFY(available);
        QCOMPARE(client.remoteStamp().versionText(true), QString("11.0.2f8"));
        QCOMPARE(client.updateArchiveBaseName(), QString("orvexpro_pc_prod_11.0.2f8_update"));
        QCOMPARE(client.fullArchiveBaseName(), QString("orvexpro_pc_prod_11.0.2f8"));
        QString page;
        QVERIFY(client.changesPage(page));
        QCOMPARE(page, m_downloads + "/orvexpro_changes.html");
        QCOMPARE(readFile(page), kChangesPage);
        QCOMPARE(readFile(m_downloads + "/remote_orvexpro.version"), stampXml(11, 0, 2, 8));
        QCOMPARE(server.requests(), QStringList({kStampPath, kChangesPath}));
    }

    void equalReleaseIsNoUpdateUnlessForced_data()
    {
        QTest::addColumn<bool>("force");
        QTest::newRow("not forced") << false;
        QTest::newRow("forced") << true;
    }
    void equalReleaseIsNoUpdateUnlessForced()
    {
        QFETCH(bool, force);
        LoopbackUpdateServer server;
        publishRelease(server);
        server.serve(kStampPath, stampXml(11, 0, 1, 7));
        QzanAutoUpdate client;
        client.setForceUpdate(force);
        initialise(client, server);
        bool available = !force;
        QCOMPARE(client.checkForUpdates(available), 0);
        QCOMPARE(available, force);
        QString page;
        QCOMPARE(client.changesPage(page), force);
        const QStringList expected = force ? QStringList{kStampPath, kChangesPath} : QStringList{kStampPath};
        QCOMPARE(server.requests(), expected);
    }

    void missingChangeListIsNoFailure()
    {
        LoopbackUpdateServer server;
        server.serve(kStampPath, stampXml(11, 0, 2, 8));
        QzanAutoUpdate client;
        initialise(client, server);
        bool available = false;
        QCOMPARE(client.checkForUpdates(available), 0);
        QVERIFY(available);
        QString page;
        QVERIFY(!client.changesPage(page));
        QVERIFY(!QFile::exists(m_downloads + "/orvexpro_changes.html"));
    }

    void remoteStampFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QByteArray stamp = stampXml(11, 0, 2, 8);
        const QString download = "Failed to download remote version information.";
        QTest::newRow("server error") << 500 << int(LoopbackUpdateServer::Complete) << QByteArray("<html>oops</html>")
                                      << int(QNetworkReply::InternalServerError) << download;
        QTest::newRow("not found") << 404 << int(LoopbackUpdateServer::Complete) << QByteArray("gone")
                                   << int(QNetworkReply::ContentNotFoundError) << download;
        QTest::newRow("short body") << 200 << int(LoopbackUpdateServer::ShortBody) << stamp << -1 << download;
        QTest::newRow("not a stamp") << 200 << int(LoopbackUpdateServer::Complete) << QByteArray("<html/>")
                                     << int(QzanResult::XmlParse) << "Unable to parse the remote version stamp file.";
    }
    void remoteStampFailures()
    {
        QFETCH(int, status);
        QFETCH(int, behaviour);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, message);
        LoopbackUpdateServer server;
        publishRelease(server);
        server.serve(kStampPath, body, status, LoopbackUpdateServer::Behaviour(behaviour));
        QzanAutoUpdate client;
        initialise(client, server);
        bool available = true;
        const int result = client.checkForUpdates(available);
        QVERIFY(result != 0);
        if (code >= 0)
            QCOMPARE(result, code);
        QCOMPARE(client.errorCode(), result);
        QVERIFY2(client.errorMessage().startsWith(message), qPrintable(client.errorMessage()));
        QVERIFY(!available);
        QCOMPARE(server.requests(), QStringList({kStampPath}));
        if (message.startsWith("Failed to download")) // a failed transfer leaves nothing behind
            QVERIFY(!QFile::exists(m_downloads + "/remote_orvexpro.version"));
    }

    void silentServerTimesOut()
    {
        LoopbackUpdateServer server;
        server.serve(kStampPath, QByteArray(), 200, LoopbackUpdateServer::Silent);
        QzanAutoUpdate client;
        client.transfer().setTimeout(300);
        initialise(client, server);
        bool available = true;
        QCOMPARE(client.checkForUpdates(available), int(QNetworkReply::TimeoutError));
        QVERIFY2(client.errorMessage().contains("The server sent nothing for 0.3 seconds."),
                 qPrintable(client.errorMessage()));
    }

    void untrustedServerIsRefused()
    {
        const QSslConfiguration untrusting = QSslConfiguration::defaultConfiguration();
        LoopbackUpdateServer server;
        publishRelease(server);
        QSslConfiguration::setDefaultConfiguration(untrusting);
        QzanAutoUpdate client;
        initialise(client, server);
        bool available = true;
        QCOMPARE(client.checkForUpdates(available), int(QNetworkReply::SslHandshakeFailedError));
        QVERIFY(!QFile::exists(m_downloads + "/remote_orvexpro.version"));
    }

    void installersAreDownloadedAndVerified()
    {
        LoopbackUpdateServer server;
        publishRelease(server);
        QzanAutoUpdate client;
        initialise(client, server);
        bool available = false;
        QCOMPARE(client.checkForUpdates(available), 0);
        QSignalSpy progress(&client, &QzanAutoUpdate::progressChanged);
        QCOMPARE(client.downloadUpdate(), 0);
        QCOMPARE(client.downloadFull(), 0);

        QString update;
        QString full;
        QVERIFY(client.updateArchivePath(update));
        QVERIFY(client.fullArchivePath(full));
        QCOMPARE(update, m_downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe");
        QCOMPARE(full, m_downloads + "/orvexpro_pc_prod_11.0.2f8.exe");
        QCOMPARE(readFile(update), kUpdateInstaller);
        QCOMPARE(readFile(full), kFullInstaller);
        QCOMPARE(server.requests(), QStringList({kStampPath, kChangesPath, kUpdatePath + ".sha256", kUpdatePath,
                                                 kFullPath + ".sha256", kFullPath}));
        QVERIFY(!progress.isEmpty());
        const QList<QVariant> last = progress.last();
        QCOMPARE(last[0].toLongLong(), qint64(kFullInstaller.size()));
        QCOMPARE(last[2].toString(), QString("%1 of %1 Bytes").arg(kFullInstaller.size()));
    }

    // Nothing reaches the installer path unless the whole, published file arrived.
    void failedInstallerDownloads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("behaviour");
        const QByteArray wrongDigest = checksumLine("something else", "orvexpro_pc_prod_11.0.2f8_update.exe");
        QTest::newRow("no published checksum") << kUpdatePath + ".sha256" << QByteArray("missing") << 404
                                               << int(LoopbackUpdateServer::Complete);
        QTest::newRow("checksum without digest") << kUpdatePath + ".sha256" << QByteArray("to be published\n")
                                                 << 200 << int(LoopbackUpdateServer::Complete);
        QTest::newRow("checksum mismatch") << kUpdatePath + ".sha256" << wrongDigest << 200
                                           << int(LoopbackUpdateServer::Complete);
        QTest::newRow("installer missing") << kUpdatePath << QByteArray("<html>404</html>") << 404
                                           << int(LoopbackUpdateServer::Complete);
        QTest::newRow("installer refused") << kUpdatePath << QByteArray("<html>403</html>") << 403
                                           << int(LoopbackUpdateServer::Complete);
        QTest::newRow("installer cut short") << kUpdatePath << kUpdateInstaller << 200
                                             << int(LoopbackUpdateServer::ShortBody);
    }
    void failedInstallerDownloads()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, behaviour);
        LoopbackUpdateServer server;
        publishRelease(server);
        server.serve(path, body, status, LoopbackUpdateServer::Behaviour(behaviour));
        QzanAutoUpdate client;
        initialise(client, server);
        bool available = false;
        QCOMPARE(client.checkForUpdates(available), 0);
        const QString target = m_downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe";
        writeFile(target, "an installer of an earlier check");

        const int result = client.downloadUpdate();
        QVERIFY(result != 0);
        QCOMPARE(client.errorCode(), result);
        QVERIFY2(client.errorMessage().startsWith("Failed to download update archive.\nExpected file: https://"
                                                  + server.host() + kUpdatePath + "\nError: ("
                                                  + QString::number(result) + ") "),
                 qPrintable(client.errorMessage()));
        QString installer = "unchanged";
        QVERIFY(!client.updateArchivePath(installer));
        QCOMPARE(installer, QString("unchanged"));
        QVERIFY(!QFile::exists(target));
    }

    // A cancel that arrives as the checksum completes still stops the installer download.
    void cancelBetweenChecksumAndInstaller()
    {
        LoopbackUpdateServer server;
        publishRelease(server);
        QzanAutoUpdate client;
        initialise(client, server);
        bool available = false;
        QCOMPARE(client.checkForUpdates(available), 0);
        connect(&client, &QzanAutoUpdate::progressChanged, &client, [&](qint64 done, qint64 total) {
            if (total > 0 && done == total)
                client.abortDownload();
        });
        QCOMPARE(client.downloadUpdate(), int(QNetworkReply::OperationCanceledError));
        QVERIFY(!server.requests().contains(kUpdatePath));
        QVERIFY(!QFile::exists(m_downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe"));
    }

    void unwritableDownloadFolderFails()
    {
        LoopbackUpdateServer server;
        publishRelease(server);
        QzanAutoUpdate client;
        QVERIFY(client.initialise(m_program, m_dir->path() + "/absent", "orvexpro", serverBase(server)));
        bool available = true;
        QCOMPARE(client.checkForUpdates(available), int(QzanResult::FileIO));
        QVERIFY(client.errorMessage().startsWith("Failed to download remote version information."));
        QVERIFY(server.requests().isEmpty());
    }

    void removeOldDownloadsDeletesInstallersOnly()
    {
        for (const char *name : {"a.exe", "b.dmg", "a.exe.sha256", "notes.txt", "remote_orvexpro.version"})
            writeFile(m_downloads + '/' + name, "x");
        QDir().mkpath(m_downloads + "/folder.exe");
        QzanAutoUpdate client;
        client.removeOldDownloads(m_downloads);
        QDir dir(m_downloads);
        QCOMPARE(dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"folder.exe", "notes.txt", "remote_orvexpro.version"}));
    }
};

ORVEX_TEST(TestQzanAutoUpdate)
#include "tst_QzanAutoUpdate.moc"
