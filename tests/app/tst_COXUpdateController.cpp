/*
 * Runs the update check, the downloads and the choice of an installer through the controller and
 * its dialog, with a local server in place of the release host. A test first changes what the
 * server answers or what the global object holds, then creates a controller and calls
 * checkForUpdates(), because the check reads both. Results are read from three sides: the
 * controller's flags, the dialog's texts and buttons, and the server's ordered list of requests.
 * Tests that need the modal dialog set up a ModalDriver beforehand, because exec() returns only
 * once the dialog has closed.
 */
#include "LoopbackUpdateServer.h"
#include "UpdateFixture.h"
#include "app/COXUpdateController.h"
#include "app/COXUpdateDlg.h"
#include "app/QzanAutoUpdate.h"
#include "appstate/COrvexGlobal.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace updatefixture;

// QTest runs init() and cleanup() around each test function and each data row, so requests,
// downloaded files and settings do not carry over from one to the next.
class TestCOXUpdateController : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // No test passes this object to the controller, which finds it through process-wide state. It
    // therefore has to exist for as long as a controller is working.
    std::unique_ptr<COrvexGlobal> m_global;
    std::unique_ptr<LoopbackUpdateServer> m_server;
    QString m_downloads;

private slots:
    // An installed 11.0.1f7, a server publishing 11.0.2f8.
    void init()
    {
        // QTemporaryDir replaces the six X characters with random letters, so runs side by side
        // get separate folders.
        m_dir = std::make_unique<QTemporaryDir>(orvextest::scratchDir("updatedialog") + "/XXXXXX");
        m_server = std::make_unique<LoopbackUpdateServer>();
        publishRelease(*m_server);
        m_global = std::make_unique<COrvexGlobal>();
        // The closing slash matters here and in userDataFolder: file names are appended to both by
        // plain concatenation below.
        m_global->installRoot = m_dir->path() + "/Orvex/";
        m_global->userDataFolder = m_dir->path() + "/user/";
        // Host only; the https scheme is added on the controller's side, as the address in
        // failedCheckShowsTheReason() shows.
        m_global->updateDownloadURL = m_server->host();
        m_global->forceUpdateDownload = false;
        m_downloads = m_global->userDataFolder + "UpdateDownloads";
        QDir().mkpath(m_downloads);
        // The installed version is read from this stamp: the numbers 11, 0, 1 and 7 become the
        // text 11.0.1f7.
        writeFile(m_global->installRoot + "orvexpro.version", stampXml(11, 0, 1, 7));
    }
    void cleanup()
    {
        // Reverse order of init(): the global object, which refers to the host and the folder,
        // goes first, and the folder is deleted last.
        m_global.reset();
        m_server.reset();
        m_dir.reset();
    }

    void currentReleaseOffersNothing()
    {
        // Serving a path again replaces the answer set by publishRelease(), so the published
        // version now equals the installed one.
        m_server->serve(kStampPath, stampXml(11, 0, 1, 7));
        COXUpdateController controller;
        controller.checkForUpdates();
        COXUpdateDlg *dialog = controller.dialog();
        QCOMPARE(dialog->statusText->text(),
                 QString("You have Orvex version 11.0.1f7\n This is the latest version.\n"));
        QVERIFY(!controller.updateAvailable());
        QVERIFY(controller.latestVersion());
        QVERIFY(!dialog->downloadUpdateBtn->isEnabled());
        QVERIFY(!dialog->downloadFullBtn->isEnabled());
        QVERIFY(dialog->checkForUpdateBtn->isEnabled());
        // The change list is fetched only for a release that is offered, so the stamp is the
        // single request here.
        QCOMPARE(m_server->requests(), QStringList({kStampPath}));
        // The static call makes a check of its own, so it comes after the request list was
        // compared. No ModalDriver is set up: with nothing to offer it has to return without
        // opening the dialog.
        QCOMPARE(COXUpdateController::offerUpdate(nullptr).updateFound, false);
    }

    void forcedCheckOffersTheSameRelease()
    {
        m_server->serve(kStampPath, stampXml(11, 0, 1, 7));
        // Both versions are 11.0.1f7, so the comparison alone would offer nothing. The flag has to
        // be set before the check to have an effect.
        m_global->forceUpdateDownload = true;
        COXUpdateController controller;
        controller.checkForUpdates();
        QVERIFY(controller.updateAvailable());
        QCOMPARE(controller.dialog()->statusText->text(),
                 QString("Orvex version 11.0.1f7 is available\nfor download.\n"));
        QVERIFY(controller.dialog()->downloadUpdateBtn->isEnabled());
        QVERIFY(controller.dialog()->downloadFullBtn->isEnabled());
    }

    void failedCheckShowsTheReason()
    {
        m_server->serve(kStampPath, "<html>maintenance</html>", 503);
        COXUpdateController controller;
        controller.checkForUpdates();
        QVERIFY(!controller.updateAvailable());
        // Only the beginning is compared, which leaves room for error details after the address.
        QVERIFY2(controller.statusMessage().startsWith("Updates could not be downloaded.\nFailed to download remote "
                                                       "version information.\nExpected file: https://"
                                                       + m_server->host() + kStampPath),
                 qPrintable(controller.statusMessage()));
        QCOMPARE(controller.dialog()->statusText->text(), controller.statusMessage());
        QVERIFY(!controller.dialog()->downloadUpdateBtn->isEnabled());
    }

    void foundReleaseShowsItsChangeList()
    {
        COXUpdateController controller;
        controller.checkForUpdates();
        COXUpdateDlg *dialog = controller.dialog();
        QVERIFY(controller.updateAvailable());
        QVERIFY(!controller.latestVersion());
        QCOMPARE(dialog->statusText->text(), QString("Orvex version 11.0.2f8 is available\nfor download.\n"));
        QVERIFY(dialog->changeListText->toPlainText().contains("Faster fin flutter check"));
        QVERIFY(dialog->downloadUpdateBtn->isEnabled());
        QVERIFY(dialog->downloadFullBtn->isEnabled());
        QVERIFY(!dialog->installUpdateBtn->isEnabled());
        QVERIFY(!dialog->installFullBtn->isEnabled());
        // The order counts: the stamp decides whether there is a release, and only then is its
        // change list requested.
        QCOMPARE(m_server->requests(), QStringList({kStampPath, kChangesPath}));
    }

    // The change list is the server's rich text, shown without loading any picture it names: local
    // files, the program's own resources, addresses and inline data; the view shows none of them.
    void theChangeListLoadsNothing()
    {
        // The picture really exists and can be read, so a view without red cannot be explained by
        // a missing file.
        const QString picture = m_dir->path() + "/secret.png";
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(picture));
        // Three sources lead to the red picture itself: a file URL, a plain path and inline data.
        // The address on the test server would instead show up as an extra request in the final
        // comparison.
        const QStringList sources{QUrl::fromLocalFile(picture).toString(), picture,
                                  "https://" + m_server->host() + "/orvexpro/tracker.png",
                                  "data:image/png;base64," + QString::fromLatin1(readFile(picture).toBase64())};
        // The pictures are appended to the normal page, so finding its known sentence afterwards
        // proves that the page itself was still shown.
        QByteArray page = kChangesPage;
        for (const QString &source : sources)
            page += "<p><img src=\"" + source.toUtf8() + "\"> shown</p>";
        m_server->serve(kChangesPath, page);
        COXUpdateController controller;
        controller.checkForUpdates();
        COXUpdateDlg *dialog = controller.dialog();
        QVERIFY(dialog->changeListText->toPlainText().contains("Faster fin flutter check"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Grabbing the viewport tests what is drawn, not what the document contains; it covers the
        // part of the page scrolled into view.
        const QImage shown = dialog->changeListText->viewport()->grab().toImage();
        int redPixels = 0;
        for (int y = 0; y < shown.height(); ++y) {
            // Each comparison adds 0 or 1, so the sum counts pixels of exactly pure red. One 40 by
            // 30 picture drawn pixel for pixel would add 1200.
            for (int x = 0; x < shown.width(); ++x)
                redPixels += shown.pixelColor(x, y) == QColor(Qt::red);
        }
        QCOMPARE(redPixels, 0);
        QVERIFY(dialog->grab().save(QCoreApplication::applicationDirPath() + "/ChangeListWithPictures-"
                                    + QGuiApplication::platformName() + ".png"));
        QCOMPARE(m_server->requests(), QStringList({kStampPath, kChangesPath}));
    }

    void downloadsEnableTheirInstallButtons()
    {
        COXUpdateController controller;
        controller.checkForUpdates();
        COXUpdateDlg *dialog = controller.dialog();
        // The click returns only after the download has ended, so the checks can follow without
        // waiting.
        QTest::mouseClick(dialog->downloadUpdateBtn, Qt::LeftButton);
        QVERIFY(controller.updateDownloaded());
        QCOMPARE(dialog->downloadProgressText->text(), QString("Download complete."));
        QVERIFY(dialog->installUpdateBtn->isEnabled());
        QVERIFY(!dialog->installFullBtn->isEnabled());
        // The bar counts bytes, so after a complete download its value is the size of the
        // installer.
        QCOMPARE(dialog->downloadProgressbar->value(), kUpdateInstaller.size());
        QTest::mouseClick(dialog->downloadFullBtn, Qt::LeftButton);
        QVERIFY(controller.fullDownloaded());
        QVERIFY(dialog->installFullBtn->isEnabled());
        // Each installer is preceded by a request for its .sha256 file, and the two downloads do
        // not repeat the check.
        const QStringList requests = {kStampPath, kChangesPath, kUpdatePath + ".sha256", kUpdatePath,
                                      kFullPath + ".sha256", kFullPath};
        QCOMPARE(m_server->requests(), requests);

        dialog->resize(580, 673);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The platform name in the file name keeps pictures taken under different Qt platforms
        // from overwriting each other.
        const QString shot = QStringLiteral("%1/COXUpdateDlg-%2.png")
                                 .arg(QCoreApplication::applicationDirPath(), QGuiApplication::platformName());
        QVERIFY(dialog->grab().save(shot));
        dialog->hide();

        // A second press fetches nothing again.
        QTest::mouseClick(dialog->downloadFullBtn, Qt::LeftButton);
        QVERIFY(dialog->installFullBtn->isEnabled());
        QCOMPARE(m_server->requests(), requests);

        // A new check forgets the downloads.
        QTest::mouseClick(dialog->checkForUpdateBtn, Qt::LeftButton);
        QVERIFY(!dialog->installUpdateBtn->isEnabled());
        QVERIFY(!dialog->installFullBtn->isEnabled());
        QVERIFY(!controller.updateDownloaded());
    }

    void failedDownloadsKeepTheirInstallButtonsDisabled()
    {
        // The downloads fail at different steps: the update at the installer itself, the full
        // version already at its .sha256 file.
        m_server->serve(kUpdatePath, "gone", 404);
        m_server->serve(kFullPath + ".sha256", "gone", 404);
        COXUpdateController controller;
        controller.checkForUpdates();
        COXUpdateDlg *dialog = controller.dialog();
        QTest::mouseClick(dialog->downloadUpdateBtn, Qt::LeftButton);
        QVERIFY(!controller.updateDownloaded());
        QCOMPARE(dialog->downloadProgressText->text(), QString("Unable to Download"));
        QVERIFY(!dialog->installUpdateBtn->isEnabled());
        QTest::mouseClick(dialog->downloadFullBtn, Qt::LeftButton);
        QVERIFY(!controller.fullDownloaded());
        QVERIFY2(dialog->downloadProgressText->text().startsWith("Failed to download full archive.\nExpected file: "),
                 qPrintable(dialog->downloadProgressText->text()));
        QVERIFY(!dialog->installFullBtn->isEnabled());
        QVERIFY(dialog->downloadUpdateBtn->isEnabled()); // both may be tried again
        // A failed download must leave nothing under the final name, where it could be taken for a
        // complete installer.
        QVERIFY(!QFile::exists(m_downloads + "/orvexpro_pc_prod_11.0.2f8_update.exe"));
        QVERIFY(!QFile::exists(m_downloads + "/orvexpro_pc_prod_11.0.2f8.exe"));
    }

    void installButtonWithoutDownloadDiscards()
    {
        COXUpdateController controller;
        controller.checkForUpdates();
        ModalDriver driver([&controller](QDialog &dialog) {
            // The slot is called directly because its button stays disabled until a download
            // succeeds, and a click on a disabled button does nothing. Without a downloaded file
            // the dialog closes as rejected.
            controller.installFullClicked();
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(controller.exec(), int(QDialog::Rejected));
        QVERIFY(!controller.installFullSelected());
    }

    void chosenInstallerIsHandedOver_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("updates") << false;
        QTest::newRow("full version") << true;
    }
    void chosenInstallerIsHandedOver()
    {
        QFETCH(bool, full);
        // offerUpdate() creates its controller and dialog itself, so the driver has to be ready
        // beforehand and picks the dialog by its type.
        ModalDriver driver = ModalDriver::on<COXUpdateDlg>([&](COXUpdateDlg &dialog) {
            // Both installers are downloaded in both rows, so the returned path must depend on the
            // install button pressed and not on which file happens to exist.
            QTest::mouseClick(dialog.downloadUpdateBtn, Qt::LeftButton);
            QTest::mouseClick(dialog.downloadFullBtn, Qt::LeftButton);
            QTest::mouseClick(full ? dialog.installFullBtn : dialog.installUpdateBtn, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        const COXUpdateController::Offer offer = COXUpdateController::offerUpdate(nullptr);
        QVERIFY(offer.updateFound);
        const QString expected = m_downloads + (full ? "/orvexpro_pc_prod_11.0.2f8.exe"
                                                     : "/orvexpro_pc_prod_11.0.2f8_update.exe");
        QCOMPARE(offer.installerPath, expected);
        // Comparing the contents as well catches an installer saved under the other one's name.
        QCOMPARE(readFile(offer.installerPath), full ? kFullInstaller : kUpdateInstaller);
    }

    void cancelDuringADownloadSelectsNothing_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("updates") << false;
        QTest::newRow("full version") << true;
    }
    void cancelDuringADownloadSelectsNothing()
    {
        QFETCH(bool, full);
        const QString stalled = full ? kFullPath : kUpdatePath;
        // A trickled answer keeps the download running long enough for the timer below to step in.
        m_server->serve(stalled, full ? kFullInstaller : kUpdateInstaller, 200, LoopbackUpdateServer::Trickle);
        COXUpdateController controller;
        // Set only inside the timer's function. If that never gets past its condition, the value
        // stays false and the test fails after exec().
        bool checkIgnored = false;
        ModalDriver driver = ModalDriver::on<COXUpdateDlg>([&](COXUpdateDlg &dialog) {
            // Cancel once part of the installer arrived, from inside the running download.
            QTimer cancel;
            connect(&cancel, &QTimer::timeout, [&] {
                // The .sha256 request has a different path, so the first condition waits for the
                // installer's own request and the second for its first bytes.
                if (!m_server->requests().contains(stalled) || dialog.downloadProgressbar->value() <= 0)
                    return;
                // Stopped first, so that a later tick cannot cancel a second time while the
                // download is unwinding.
                cancel.stop();
                // The running download still uses this client. Finding the same pointer after
                // checkForUpdates() shows that a check in the middle of a download is ignored.
                QzanAutoUpdate *client = controller.client();
                QVERIFY(!dialog.checkForUpdateBtn->isEnabled());
                controller.checkForUpdates();
                checkIgnored = controller.client() == client;
                QTest::mouseClick(dialog.cancelBtn, Qt::LeftButton);
            });
            cancel.start(20);
            // This click blocks while the download runs its event loop, in which the timer fires.
            // The local timer therefore outlives the download and is gone when the driver's
            // function ends.
            QTest::mouseClick(full ? dialog.downloadFullBtn : dialog.downloadUpdateBtn, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        controller.checkForUpdates();
        QVERIFY(controller.updateAvailable());
        QCOMPARE(controller.exec(), int(QDialog::Rejected));
        QVERIFY(checkIgnored);
        QVERIFY(controller.cancelled());
        QVERIFY(!controller.installUpdatesSelected());
        QVERIFY(!controller.installFullSelected());
        QVERIFY(!controller.updateDownloaded());
        QVERIFY(!controller.fullDownloaded());
        QVERIFY(m_server->requests().contains(stalled));
        // The part from the last slash on is kept with its slash, because m_downloads ends without
        // one.
        QVERIFY(!QFile::exists(m_downloads + stalled.mid(stalled.lastIndexOf('/'))));
        const QString shown = controller.dialog()->downloadProgressText->text();
        // The wording depends on the kind of download and not on the cause: a cancelled download
        // shows the same text as a failed one.
        QVERIFY2(full ? shown.startsWith("Failed to download full archive.") : shown == "Unable to Download",
                 qPrintable(shown));
    }
};

ORVEX_TEST(TestCOXUpdateController)
#include "tst_COXUpdateController.moc"
