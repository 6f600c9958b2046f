/*
 * Runs the update client against an HTTPS server on the loopback interface. Each test starts with
 * a new temporary folder holding a local stamp of 11.0.1f7, and a server that publishes 11.0.2f8.
 * check() initialises the client and asks for the remote stamp; download tests then call
 * downloadUpdate or downloadFull, which fetch the published checksum before the installer. The
 * tests judge the result code, the error text, the files in the download folder and the requests
 * the server saw.
 */
#include "LoopbackUpdateServer.h"
#include "UpdateFixture.h"
#include "app/QzanAutoUpdate.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanErrors.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace updatefixture;

class TestQzanAutoUpdate : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The client is given this server's address, and both are renewed for each test, so the
    // request list starts empty.
    std::unique_ptr<LoopbackUpdateServer> m_server;
    std::unique_ptr<QzanAutoUpdate> m_client;
    // Folder of the installed program, which holds the local version stamp.
    QString m_program;
    QString m_downloads;

    // Without a trailing slash, since the client puts one before the program name.
    QString serverBase() const { return "https://" + m_server->host(); }

    // Initialises the client with the program folder and runs the check.
    int check(bool *available = nullptr, const QString &downloads = QString())
    {
        // The result is not looked at here: if initialising fails, checkForUpdates has to report
        // it.
        m_client->initialise(m_program, downloads.isEmpty() ? m_downloads : downloads, "orvexpro", serverBase());
        // Starts at true, so a check that fails or finds nothing must itself set it to false.
        bool found = true;
        const int result = m_client->checkForUpdates(found);
        if (available)
            *available = found;
        return result;
    }

private slots:
    // Runs before each test function and each of its data rows, so replies and limits set by one
    // do not reach the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(orvextest::scratchDir("update") + "/XXXXXX");
        m_program = m_dir->path() + "/Program";
        m_downloads = m_dir->path() + "/UpdateDownloads";
        // The client does not create the download folder; unwritableDownloadFolderFails relies on
        // that.
        QDir().mkpath(m_downloads);
        writeFile(m_program + "/orvexpro.version", stampXml(11, 0, 1, 7));
        m_server = std::make_unique<LoopbackUpdateServer>();
        // Publishes a complete release. Tests then call serve() for the one path whose reply they
        // want to differ.
        publishRelease(*m_server);
        m_client = std::make_unique<QzanAutoUpdate>();
    }
    void cleanup()
    {
        // The client goes first, then the server it talks to, and last the folder its files lie
        // in.
        m_client.reset();
        m_server.reset();
        m_dir.reset();
    }

    void missingLocalStampFailsBeforeAnyRequest()
    {
        QFile::remove(m_program + "/orvexpro.version");
        // Called directly to see its own result; check() below initialises again and shows that
        // the check reports the failure too.
        QVERIFY(!m_client->initialise(m_program, m_downloads, "orvexpro", serverBase()));
        bool available = true;
        QCOMPARE(check(&available), int(QzanResult::FileIO));
        QVERIFY(!available);
        QVERIFY2(m_client->errorMessage().contains("Expected file: " + m_program + "/orvexpro.version"),
                 qPrintable(m_client->errorMessage()));
        // Without a local version there is nothing to compare with, so the server is not asked.
        QVERIFY(m_server->requests().isEmpty());
    }

    void trailingSlashesAreRemovedOnce()
    {
        QVERIFY(m_client->initialise(m_program + "/", m_downloads + "/", "orvexpro", "https://host.example/base/"));
        QCOMPARE(m_client->localStampPath(), m_program + "/orvexpro.version");
        // The two folders lose their trailing slash, while the address keeps its own in front of
        // the one that joins the program name.
        QCOMPARE(m_client->serverFolderUrl(), QString("https://host.example/base//orvexpro"));
    }

    void newerReleaseIsFoundWithItsChangeList()
    {
        bool available = false;
        QCOMPARE(check(&available), 0);
        QVERIFY(available);
        QCOMPARE(m_client->remoteStamp().versionText(true), QString("11.0.2f8"));
        // The name is made of the program, "pc_prod" and the version of the remote stamp; the
        // update installer adds "_update" to the name of the full one.
        QCOMPARE(m_client->updateArchiveBaseName(), QString("orvexpro_pc_prod_11.0.2f8_update"));
        QCOMPARE(m_client->fullArchiveBaseName(), QString("orvexpro_pc_prod_11.0.2f8"));
        QString page;
        QVERIFY(m_client->changesPage(page));
        QCOMPARE(page, m_downloads + "/orvexpro_changes.html");
        QCOMPARE(readFile(page), kChangesPage);
        QCOMPARE(readFile(m_downloads + "/remote_orvexpro.version"), stampXml(11, 0, 2, 8));
        // The change list is asked for after the stamp, and no installer is fetched by the check
        // alone.
        QCOMPARE(m_server->requests(), QStringList({kStampPath, kChangesPath}));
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
        // The same version as the local stamp written by init.
        m_server->serve(kStampPath, stampXml(11, 0, 1, 7));
        m_client->setForceUpdate(force);
        // Starts at the opposite of the expected value, so the check has to set it in both rows.
        bool available = !force;
        QCOMPARE(check(&available), 0);
        QCOMPARE(available, force);
        QString page;
        // The change list is fetched only when there is an update to offer, so the forced row
        // makes one request more.
        QCOMPARE(m_client->changesPage(page), force);
        const QStringList expected = force ? QStringList{kStampPath, kChangesPath} : QStringList{kStampPath};
        QCOMPARE(m_server->requests(), expected);
    }

    void missingChangeListIsNoFailure()
    {
        m_server->serve(kChangesPath, "gone", 404);
        bool available = false;
        // The release still counts as found: the change list is extra information, and its 404
        // does not become the result of the check.
        QCOMPARE(check(&available), 0);
        QVERIFY(available);
        QString page;
        QVERIFY(!m_client->changesPage(page));
        QVERIFY(!QFile::exists(m_downloads + "/orvexpro_changes.html"));
    }

    void remoteStampFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QByteArray>("body");
        // A code of -1 means that any failure will do.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QByteArray stamp = stampXml(11, 0, 2, 8);
        const QString download = "Failed to download remote version information.";
        QTest::newRow("server error") << 500 << int(LoopbackUpdateServer::Complete) << QByteArray("<html>oops</html>")
                                      << int(QNetworkReply::InternalServerError) << download;
        QTest::newRow("not found") << 404 << int(LoopbackUpdateServer::Complete) << QByteArray("gone")
                                   << int(QNetworkReply::ContentNotFoundError) << download;
        // Which network error a body shorter than announced leads to is left open; it must fail
        // and leave no file.
        QTest::newRow("short body") << 200 << int(LoopbackUpdateServer::ShortBody) << stamp << -1 << download;
        // A reply that arrives whole but holds no stamp fails in the parser, with a code and a
        // message of its own.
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
        m_server->serve(kStampPath, body, status, LoopbackUpdateServer::Behaviour(behaviour));
        bool available = true;
        const int result = check(&available);
        QVERIFY(result != 0);
        if (code >= 0)
            QCOMPARE(result, code);
        // The returned code and the stored one have to agree, since callers may read either.
        QCOMPARE(m_client->errorCode(), result);
        QVERIFY2(m_client->errorMessage().startsWith(message), qPrintable(m_client->errorMessage()));
        QVERIFY(!available);
        // After a stamp that failed, the change list is not asked for.
        QCOMPARE(m_server->requests(), QStringList({kStampPath}));
        if (message.startsWith("Failed to download")) // a failed transfer leaves nothing behind
            QVERIFY(!QFile::exists(m_downloads + "/remote_orvexpro.version"));
    }

    void silentServerTimesOut()
    {
        m_server->serve(kStampPath, QByteArray(), 200, LoopbackUpdateServer::Silent);
        // Set before check(), which initialises the client again, so the limit has to survive
        // initialise. 300 ms is reported as 0.3 seconds.
        m_client->transfer().setTimeout(300);
        QCOMPARE(check(), int(QNetworkReply::TimeoutError));
        QVERIFY2(m_client->errorMessage().contains("The server sent nothing for 0.3 seconds."),
                 qPrintable(m_client->errorMessage()));
    }

    // The stamp and a checksum end at the request deadline, whatever size the server announces and
    // however the bytes trickle in; the idle time-out and the rate window are kept out of the way.
    void smallFilesEndAtTheRequestDeadline_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("stamp") << kStampPath;
        QTest::newRow("checksum") << kUpdatePath + ".sha256";
    }
    void smallFilesEndAtTheRequestDeadline()
    {
        QFETCH(QString, path);
        // Announces a megabyte, sends half of it at once and then a byte every 100 ms.
        const QByteArray body = path == kStampPath
            ? stampXml(11, 0, 2, 8)
            : checksumLine(kUpdateInstaller, "orvexpro_pc_prod_11.0.2f8_update.exe");
        // The padding is blanks after valid content, so the time the transfer takes is the reason
        // to refuse it, not what it holds.
        m_server->serve(path, body + QByteArray(1024 * 1024, ' '), 200, LoopbackUpdateServer::Trickle);
        const bool stamp = path == kStampPath;
        // A checksum is fetched by downloadUpdate, which needs a release found first. That check
        // runs before the limits below are tightened.
        if (!stamp)
            QCOMPARE(check(), 0);
        // With 60 seconds of idle time and a rate window of 600 seconds, the 300 ms deadline is
        // reached long before either.
        m_client->transfer().setTimeout(60000);
        m_client->transfer().setRateWindow(600000);
        m_client->setRequestDeadline(300);
        // Ends a transfer that would go on longer as cancelled.
        QTimer::singleShot(20000, m_client.get(), [this] { m_client->abortDownload(); });
        QCOMPARE(stamp ? check() : m_client->downloadUpdate(), int(QNetworkReply::TimeoutError));
        QVERIFY2(m_client->errorMessage().contains("The transfer did not end within 0.3 seconds."),
                 qPrintable(m_client->errorMessage()));
        // mid(9) drops the nine characters of "/orvexpro" from the server path and leaves "/" with
        // the file name.
        QVERIFY(!QFile::exists(m_downloads + (stamp ? "/remote_orvexpro.version" : path.mid(9))));
        // Without a checksum to compare with, the installer itself is not asked for.
        QVERIFY(!m_server->requests().contains(kUpdatePath));
    }

    // An installer that trickles in without announcing its size stops once less than 16 KB/s arrived
    // over the rate window, long before its deadline of the 2,000 MB limit at that rate.
    void aTricklingInstallerStopsBelowTheMinimumRate()
    {
        // Half of it at once, then a byte every 100 ms.
        m_server->serve(kUpdatePath, kUpdateInstaller, 200, LoopbackUpdateServer::TrickleUnannounced);
        // Runs under the normal limits, so just the installer download meets the short window.
        QCOMPARE(check(), 0);
        // A byte every 100 ms would not let the idle time-out expire in any case; the long value
        // makes sure that the rate is what ends the transfer.
        m_client->transfer().setTimeout(60000);
        // 16 KB/s over 0.4 seconds is about 6.4 KB, while the trickle brings about 4 bytes in that
        // time. The deadline alone would allow 2,000 MB / 16 KB/s = 128,000 seconds, more than 35
        // hours.
        m_client->transfer().setRateWindow(400);
        QTimer::singleShot(20000, m_client.get(), [this] { m_client->abortDownload(); });
        QCOMPARE(m_client->downloadUpdate(), int(QNetworkReply::TimeoutError));
        QVERIFY2(m_client->errorMessage().endsWith("The transfer was slower than 16 KB/s for 0.4 seconds."),
                 qPrintable(m_client->errorMessage()));
        QString installer;
        // A stopped download gives no installer path, even though half of the bytes had arrived.
        QVERIFY(!m_client->updateArchivePath(installer));
        QVERIFY(!QFile::exists(m_downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe"));
    }

    // The stamp, the change list and a checksum may be 4 MB; one byte more, announced or not, and
    // nothing of the reply is kept.
    void smallFilesAreBounded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<bool>("taken");
        // 4,194,304 bytes. The row with a short body sends 4,194,205 and announces 100 more,
        // 4,194,305, which is one beyond the limit.
        const int limit = 4 * 1024 * 1024;
        const int complete = LoopbackUpdateServer::Complete;
        const int unannounced = LoopbackUpdateServer::Unannounced;
        QTest::newRow("stamp at the limit") << kStampPath << limit << complete << true;
        QTest::newRow("stamp announced beyond") << kStampPath << limit + 1 << complete << false;
        // Announces 100 bytes more than it sends: only the announcement is beyond.
        QTest::newRow("stamp announced beyond, sent within")
            << kStampPath << limit - 99 << int(LoopbackUpdateServer::ShortBody) << false;
        // Without an announced size the limit can be noticed only by counting the bytes as they
        // arrive.
        QTest::newRow("stamp unannounced beyond") << kStampPath << limit + 1 << unannounced << false;
        QTest::newRow("change list beyond") << kChangesPath << limit + 1 << unannounced << false;
        QTest::newRow("checksum beyond") << kUpdatePath + ".sha256" << limit + 1 << complete << false;
    }
    void smallFilesAreBounded()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        QFETCH(int, behaviour);
        QFETCH(bool, taken);
        QByteArray body = path == kStampPath ? stampXml(11, 0, 2, 8)
            : path == kChangesPath           ? kChangesPage
                                             : checksumLine(kUpdateInstaller, "orvexpro_pc_prod_11.0.2f8_update.exe");
        // Blanks bring the reply to the exact size without spoiling its content, so at the limit
        // it is still read as a valid stamp.
        body += QByteArray(size - body.size(), ' ');
        m_server->serve(path, body, 200, LoopbackUpdateServer::Behaviour(behaviour));
        const QString saved = m_downloads + (path == kStampPath ? "/remote_orvexpro.version" : path.mid(9));
        // The checksum is fetched by the download, so the comma operator runs the check first and
        // keeps the result of downloadUpdate.
        const int result = path == kUpdatePath + ".sha256" ? (check(), m_client->downloadUpdate()) : check();
        if (taken) {
            QCOMPARE(result, 0);
            // The reply is stored as received, padding included.
            QCOMPARE(QFileInfo(saved).size(), qint64(size));
            return;
        }
        QString page;
        // A change list that is too large is treated like a missing one: the check succeeds but
        // offers no page.
        if (path == kChangesPath) {
            QCOMPARE(result, 0);
            QVERIFY(!m_client->changesPage(page));
        } else {
            // The network error code is borrowed for a reply that the client itself cut off.
            QCOMPARE(result, int(QNetworkReply::UnknownContentError));
            QVERIFY2(m_client->errorMessage().endsWith("reply too large (more than 4 MB)"),
                     qPrintable(m_client->errorMessage()));
        }
        // What had been received before the limit was passed must be gone as well.
        QVERIFY(!QFile::exists(saved));
        QVERIFY(!m_server->requests().contains(kUpdatePath));
    }

    // The version fields of the published stamp make the installers' names and addresses: a stamp whose
    // field is more than a few letters and digits, or whose version number is no whole number of 32 bits
    // (not read as the default 1), is refused by the field's name, before anything else is asked for.
    void stampFieldsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<QString>("field"); // empty: accepted
        QTest::addColumn<QString>("complaint");
        // Complaint for a field whose text is not a plain name part; it covers the release type
        // and also negative numbers.
        const QString name = "may hold only up to 10 letters and digits";
        const QString number = "is not a whole number from -2147483648 to 2147483647";
        QTest::newRow("release type up the tree") << stampXml(11, 0, 2, 8, "y/../../../../X_") << "releaseType" << name;
        QTest::newRow("release type with a backslash") << stampXml(11, 0, 2, 8, "f\\x") << "releaseType" << name;
        QTest::newRow("release type with a blank") << stampXml(11, 0, 2, 8, "f x") << "releaseType" << name;
        QTest::newRow("release type with a dot") << stampXml(11, 0, 2, 8, "f.x") << "releaseType" << name;
        QTest::newRow("release type not ASCII") << stampXml(11, 0, 2, 8, "f&#233;") << "releaseType" << name;
        QTest::newRow("release type of eleven") << stampXml(11, 0, 2, 8, "abcdefghijk") << "releaseType" << name;
        // -8 is a whole number of 32 bits, so the number check accepts it; the minus sign is
        // neither letter nor digit, hence the complaint about the name.
        QTest::newRow("negative build") << stampXml(11, 0, 2, -8) << "buildNumber" << name;
        QTest::newRow("negative major version") << stampXml(-11, 0, 2, 8) << "majorVersion" << name;
        QTest::newRow("negative minor version") << stampXml(11, 0, -2, 8) << "minorVersion2" << name;
        // "$" alone also matches before a final line feed; the whole text must match.
        QTest::newRow("release type with a trailing line feed")
            << stampXml(11, 0, 2, 8, "ab&#10;") << "releaseType" << name;
        // Ten letters alone would be accepted, so here the line feed is the sole reason for the
        // refusal.
        QTest::newRow("release type of ten and a line feed")
            << stampXml(11, 0, 2, 8, "abcdefghij&#10;") << "releaseType" << name;
        // One more than the largest 32-bit number, 2147483647. stampXmlOfTexts takes the fields as
        // texts, since such values could not be passed as int.
        QTest::newRow("build of 2^31") << stampXmlOfTexts("11", "0", "2", "2147483648") << "buildNumber" << number;
        // Notation with an exponent is refused, although it stands for the whole number 1000.
        QTest::newRow("major of 1e3") << stampXmlOfTexts("1e3", "0", "2", "8") << "majorVersion" << number;
        QTest::newRow("minor below -2^31") << stampXmlOfTexts("11", "-2147483649", "2", "8") << "minorVersion1"
                                           << number;
        QTest::newRow("minor with a fraction") << stampXmlOfTexts("11", "0", "2.5", "8") << "minorVersion2" << number;
        // An empty number is refused, whereas an empty release type is accepted below.
        QTest::newRow("empty build") << stampXmlOfTexts("11", "0", "2", "") << "buildNumber" << number;
        // Exactly ten characters, the longest release type allowed.
        QTest::newRow("release type of ten") << stampXml(11, 0, 2, 8, "Beta12345X") << "" << "";
        QTest::newRow("no release type") << stampXml(11, 0, 2, 8, "") << "" << "";
        // The largest number accepted, one below the refused 2147483648.
        QTest::newRow("build of 2^31 - 1") << stampXmlOfTexts("11", "0", "2", "2147483647") << "" << "";
    }
    void stampFieldsAreChecked()
    {
        QFETCH(QByteArray, stamp);
        QFETCH(QString, field);
        QFETCH(QString, complaint);
        m_server->serve(kStampPath, stamp);
        bool available = false;
        const int result = check(&available);
        if (field.isEmpty()) {
            QCOMPARE(result, 0);
            QVERIFY(available);
            return;
        }
        // A field that breaks the rules has its own code, apart from the XmlParse of a reply that
        // is no stamp at all.
        QCOMPARE(result, int(QzanResult::OutOfRange));
        QCOMPARE(m_client->errorMessage(), "The remote version stamp file is refused: its field " + field + " "
                                               + complaint + ".\nFile: " + m_downloads + "/remote_orvexpro.version");
        QVERIFY(!available);
        // No installer name may be made from a refused stamp.
        QCOMPARE(m_client->updateArchiveBaseName(), QString());
        // The refusal comes before the change list would be asked for.
        QCOMPARE(m_server->requests(), QStringList{kStampPath});
    }

    // A path that would not lie directly in the download folder is never written, whatever made it.
    void aFileOutsideTheDownloadFolderIsRefused()
    {
        // The slash in the program name "sub/orvexpro" turns the name of the stored stamp into
        // remote_sub/orvexpro.version, which lies one folder too deep.
        writeFile(m_program + "/sub/orvexpro.version", stampXml(11, 0, 1, 7));
        // The subfolder exists, so a write would succeed if the path were not refused.
        QDir().mkpath(m_downloads + "/remote_sub");
        // A good stamp is served, so that the server is no reason to fail either.
        m_server->serve("/sub/orvexpro/sub/orvexpro_pc.version", stampXml(11, 0, 2, 8));
        // Called directly because check() uses the fixed name "orvexpro".
        QVERIFY(m_client->initialise(m_program, m_downloads, "sub/orvexpro", serverBase()));
        bool available = true;
        QCOMPARE(m_client->checkForUpdates(available), int(QzanResult::FileIO));
        QVERIFY2(m_client->errorMessage().endsWith("The file " + m_downloads
                                                   + "/remote_sub/orvexpro.version would not lie in the download folder "
                                                   + m_downloads + "."),
                 qPrintable(m_client->errorMessage()));
        // The path is checked before the request, so nothing is sent for a file that could not be
        // stored.
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(!QFile::exists(m_downloads + "/remote_sub/orvexpro.version"));
    }

    // Only a plain name directly in the download folder is written.
    void writtenFilesLieInTheDownloadFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("a name") << "/d/UpdateDownloads/a.exe" << true;
        // Leading dots are fine as long as the whole name is not "." or "..".
        QTest::newRow("a name beginning with dots") << "/d/UpdateDownloads/..a.exe" << true;
        QTest::newRow("up the tree") << "/d/UpdateDownloads/y/../../../../X_.sha256" << false;
        QTest::newRow("the parent") << "/d/UpdateDownloads/.." << false;
        QTest::newRow("the folder") << "/d/UpdateDownloads/." << false;
        QTest::newRow("no name") << "/d/UpdateDownloads/" << false;
        QTest::newRow("a subfolder") << "/d/UpdateDownloads/sub/a.exe" << false;
        // A backslash separates folders on Windows, so it is refused on each platform.
        QTest::newRow("a backslash") << "/d/UpdateDownloads/..\\a.exe" << false;
        // Comparing just the beginning of the path would accept this one; the folder name has to
        // end where the slash follows.
        QTest::newRow("a folder of a longer name") << "/d/UpdateDownloadsX/a.exe" << false;
        QTest::newRow("elsewhere") << "/tmp/a.exe" << false;
    }
    void writtenFilesLieInTheDownloadFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        // Works on the text of the path alone: none of these folders has to exist.
        QCOMPARE(QzanAutoUpdate::liesInFolder("/d/UpdateDownloads", path), inside);
    }

    void untrustedServerIsRefused()
    {
        // The default TLS configuration holds for the whole process. With just the system's
        // certificate authorities in it, the loopback server's certificate is not accepted and the
        // handshake fails before a stamp is stored.
        QSslConfiguration untrusting = QSslConfiguration::defaultConfiguration();
        untrusting.setCaCertificates(QSslConfiguration::systemCaCertificates());
        QSslConfiguration::setDefaultConfiguration(untrusting);
        QCOMPARE(check(), int(QNetworkReply::SslHandshakeFailedError));
        QVERIFY(!QFile::exists(m_downloads + "/remote_orvexpro.version"));
    }

    void installersAreDownloadedAndVerified()
    {
        QCOMPARE(check(), 0);
        // Made after the check, so it records the progress of the downloads and not that of the
        // stamp.
        QSignalSpy progress(m_client.get(), &QzanAutoUpdate::progressChanged);
        QCOMPARE(m_client->downloadUpdate(), 0);
        QCOMPARE(m_client->downloadFull(), 0);

        QString update;
        QString full;
        QVERIFY(m_client->updateArchivePath(update));
        QVERIFY(m_client->fullArchivePath(full));
        QCOMPARE(update, m_downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe");
        QCOMPARE(full, m_downloads + "/orvexpro_pc_prod_11.0.2f8.exe");
        QCOMPARE(readFile(update), kUpdateInstaller);
        QCOMPARE(readFile(full), kFullInstaller);
        // Each checksum is requested before its installer, so the digest is known before the large
        // file arrives.
        QCOMPARE(m_server->requests(), QStringList({kStampPath, kChangesPath, kUpdatePath + ".sha256", kUpdatePath,
                                                    kFullPath + ".sha256", kFullPath}));
        QVERIFY(!progress.isEmpty());
        const QList<QVariant> last = progress.last();
        // The signal carries the bytes done, the total and a text. The full installer came last,
        // so the last signal has to show its whole size.
        QCOMPARE(last[0].toLongLong(), qint64(kFullInstaller.size()));
        // Both places are %1, so the one size fills them both.
        QCOMPARE(last[2].toString(), QString("%1 of %1 Bytes").arg(kFullInstaller.size()));
    }

    // Nothing reaches the installer path unless the whole, published file arrived.
    void failedInstallerDownloads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("behaviour");
        // A well-formed line with the digest of other content, so the comparison fails and not the
        // reading of the line.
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
        m_server->serve(path, body, status, LoopbackUpdateServer::Behaviour(behaviour));
        // The check asks for neither the checksum nor the installer, so it succeeds in each row.
        QCOMPARE(check(), 0);
        const QString target = m_downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe";
        // Put where the installer would go, to show that a failed download also removes an older
        // file that could be taken for the new one.
        writeFile(target, "an installer of an earlier check");

        const int result = m_client->downloadUpdate();
        QVERIFY(result != 0);
        QCOMPARE(m_client->errorCode(), result);
        // The text names the installer's address even when the checksum was what failed.
        QVERIFY2(m_client->errorMessage().startsWith("Failed to download update archive.\nExpected file: https://"
                                                     + m_server->host() + kUpdatePath + "\nError: ("
                                                     + QString::number(result) + ") "),
                 qPrintable(m_client->errorMessage()));
        QString installer = "unchanged";
        QVERIFY(!m_client->updateArchivePath(installer));
        // On failure the caller's variable is left as it was.
        QCOMPARE(installer, QString("unchanged"));
        QVERIFY(!QFile::exists(target));
    }

    void anInstallerThatCannotReachTheDiskIsReportedWithItsReason_data()
    {
        orvextest::addWriteFailureRows();
    }
    void anInstallerThatCannotReachTheDiskIsReportedWithItsReason()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        // Fails with the reason if this kind of write failure cannot be produced on the machine.
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        // Larger than the file's write buffer, so that the body goes to the disk while it arrives.
        const QByteArray installer = QByteArray("#!/bin/sh\necho large 11.0.2f8\n").repeated(20000);
        // The body is 30 bytes repeated 20,000 times, 600,000 bytes in all.
        m_server->serve(kUpdatePath, installer);
        // The digest matches the installer, so that the disk is the one thing left to fail.
        m_server->serve(kUpdatePath + ".sha256", checksumLine(installer, "orvexpro_pc_prod_11.0.2f8_update.exe"));
        // The check runs while the folder can still be written to; it starts to fail only around
        // the download below.
        QCOMPARE(check(nullptr, folder.path()), 0);

        const int result = folder.whileFailing([this] { return m_client->downloadUpdate(); });
        QCOMPARE(result, int(QzanResult::FileIO));
        // The checksum before the installer may already be the download that cannot reach the disk.
        const QString message = m_client->errorMessage();
        // 1006 is the number of QzanResult::FileIO. The text has to end with the system's own
        // reason, so the user learns what was wrong with the disk.
        QVERIFY2(message.contains("\nError: (1006) ") && message.endsWith(orvextest::systemReason(failure)),
                 qPrintable(message));
        QVERIFY(!QFile::exists(folder.filePath("orvexpro_pc_prod_11.0.2f8_update.exe")));
    }

    // A cancel that arrives as the checksum completes still stops the installer download.
    void cancelBetweenChecksumAndInstaller()
    {
        QCOMPARE(check(), 0);
        QzanAutoUpdate *client = m_client.get();
        // Connected after the check, so the first completed transfer it sees is the checksum. A
        // total of 0 is passed over, as done == total would hold there before anything had
        // arrived.
        connect(client, &QzanAutoUpdate::progressChanged, client, [client](qint64 done, qint64 total) {
            if (total > 0 && done == total)
                client->abortDownload();
        });
        // The checksum arrived whole, yet the cancel has to be remembered and become the result of
        // the download.
        QCOMPARE(client->downloadUpdate(), int(QNetworkReply::OperationCanceledError));
        QVERIFY(!m_server->requests().contains(kUpdatePath));
        QVERIFY(!QFile::exists(m_downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe"));
    }

    void unwritableDownloadFolderFails()
    {
        // The folder does not exist. The failure comes before a request is sent, so the target
        // file is opened before the server is asked.
        QCOMPARE(check(nullptr, m_dir->path() + "/absent"), int(QzanResult::FileIO));
        QVERIFY(m_client->errorMessage().startsWith("Failed to download remote version information."));
        QVERIFY(m_server->requests().isEmpty());
    }

    void removeOldDownloadsDeletesInstallersOnly()
    {
        // Installers of both kinds and the checksum go; other files stay, the stored remote stamp
        // among them.
        for (const char *name : {"a.exe", "b.dmg", "a.exe.sha256", "notes.txt", "remote_orvexpro.version"})
            writeFile(m_downloads + '/' + name, "x");
        // A folder whose name ends like an installer has to stay as well: the name alone does not
        // decide.
        QDir().mkpath(m_downloads + "/folder.exe");
        m_client->removeOldDownloads(m_downloads);
        QDir dir(m_downloads);
        // Sorted by name, so the comparison does not depend on the order in which the file system
        // lists them.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"folder.exe", "notes.txt", "remote_orvexpro.version"}));
    }
};

ORVEX_TEST(TestQzanAutoUpdate)
#include "tst_QzanAutoUpdate.moc"
